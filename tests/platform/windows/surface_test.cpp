// The window surface: every canvas that draws on it lets go of its painter
// before the surface is replaced (the window resized) or goes away.
#include "controltest.h"
#include "stdctrls/extctrls.h"

#include <gtest/gtest.h>

namespace {

class TFilled : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
protected:
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(clRed);
        GetCanvas()->FillRect(GetClientRect());
    }
};

}  // namespace

TEST(WindowSurface, ResizingAfterAChildWithoutAWindowPaintedIsSafe) {
    for (bool inPanel : {false, true}) {
        SCOPED_TRACE(inPanel ? "in a panel" : "on the form");
        auto form = MakeTestForm(300, 200);
        TWinControl* parent = form.get();
        if (inPanel) {
            auto* panel = new TPanel(form.get());
            panel->SetParent(form.get());
            panel->SetAlign(alClient);
            parent = panel;
        }
        auto* child = new TFilled(form.get());
        child->SetParent(parent);
        child->SetBounds(10, 10, 40, 40);
        for (TSize size : {TSize{400, 300}, TSize{120, 90}, TSize{500, 260}}) {
            parent->PaintHandler();  // the child's canvas holds the surface's painter now
            form->SetClientSize(size.cx, size.cy);
            Pump();
            parent->PaintHandler();
            EXPECT_EQ(Grab(parent)->GetPixel(20, 20), clRed);
        }
    }
}
