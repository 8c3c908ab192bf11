/*
 * Tests geometry properties along two paths: text handed to the form reader, and a direct setter
 * call on a control that holds data. Both paths are compared with one expected value, worked out
 * from the hostile size and the property's range. A fresh form is made for each path of each
 * value, so no size carries over to the next. Painting follows on both paths and scrolling on the
 * setter's, where an overflow in layout arithmetic would show.
 */
#include "limitstest.h"

#include "filer/filer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void ScrollEverywhere(TWinControl* C) {
    // The far end comes first so that the line and page steps up have room to move; the top does
    // the same for the steps down.
    for (int code : {SB_BOTTOM, SB_LINEUP, SB_PAGEUP, SB_TOP, SB_LINEDOWN, SB_PAGEDOWN}) {
        C->Perform(WM_VSCROLL, code, 0);
        C->Perform(WM_HSCROLL, code, 0);
    }
    Pump();
}

}  // namespace

void ExpectGeometryHeldToTheWindowSide(const std::string& ClassName, const std::vector<TGeometryProperty>& Props,
                                       const std::function<TWinControl*(TForm*)>& MakeWithData) {
    for (const TGeometryProperty& p : Props) {
        for (int64_t v : kHostileSizes) {
            const std::string value = std::to_string(v);
            SCOPED_TRACE(ClassName + "." + p.Name + " = " + value);
            const bool inRange = v >= -kMaxWindowSide && v <= kMaxWindowSide;
            // INT32_MAX ends as p.Max and INT32_MIN as p.Min, whatever the range.
            const int64_t held = std::clamp<int64_t>(ClampSide(v), p.Min, p.Max);

            TOwned<TForm> read = MakeTestForm(300, 200);
            try {
                ReadComponentText(read.get(), "object Form1: TForm\n  object Control1: " + ClassName + "\n    " +
                                                  p.Name + " = " + value + "\n  end\nend\n");
                EXPECT_TRUE(inRange) << "read without an error";
                TComponent* c = read->FindComponent("Control1");
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(GetPropInfo(c, p.Name)->GetOrd(c), held);
                Grab(read.get());
            } catch (const EReadError& e) {
                EXPECT_FALSE(inRange) << e.Message();
                EXPECT_EQ(e.Message(), "Line 3: Error reading Control1." + p.Name + ": " + value +
                                           " is out of range (-32767..32767)");
            }

            TOwned<TForm> host = MakeTestForm(300, 200);
            TWinControl* c = MakeWithData(host.get());
            const TPropInfo* info = GetPropInfo(c, p.Name);
            ASSERT_NE(info, nullptr);
            info->SetOrd(c, v);
            EXPECT_EQ(info->GetOrd(c), held);
            Grab(c);
            ScrollEverywhere(c);
            Grab(c);
        }
    }
}
