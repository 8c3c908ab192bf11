// Properties and events every control publishes: input method settings and
// the docking, wheel and constrained-resize events that form files keep.
#include "filer/filer.h"
#include "recorder.h"
#include "windows/dragdrop.h"

#include <gtest/gtest.h>

namespace {
// The empty bodies only give the form methods that events can point at. Each signature has to
// match the event it is bound to in form text: Handler for OnDockDrop, Wheel for OnMouseWheel and
// Limits for OnConstrainedResize.
class TPublishForm : public TForm {
public:
    using TForm::TForm;
    void Handler(TObject*, TDragDockObject*, int, int) {}
    void Wheel(TObject*, TShiftState, int, TPoint, bool&) {}
    void Limits(TObject*, int&, int&, int&, int&) {}
};
}  // namespace

TEST(Published, ImeSettingsAndDockingEventsRoundTripThroughFormFiles) {
    TOwned<TPublishForm> form(CreateForm<TPublishForm>(nullptr));
    form->BindMethod("Handler", &TPublishForm::Handler);
    form->BindMethod("Wheel", &TPublishForm::Wheel);
    form->BindMethod("Limits", &TPublishForm::Limits);
    auto* c = new TRecorder(form.get());
    c->SetName("Rec");
    c->SetParent(form.get());
    EXPECT_EQ(c->GetImeMode(), imDontCare);
    EXPECT_EQ(c->GetImeName(), "");
    std::string plain = WriteComponentText(form.get());
    EXPECT_EQ(plain.find("ImeMode"), std::string::npos);  // defaults are not written
    EXPECT_EQ(plain.find("ImeName"), std::string::npos);

    // None of these events has a handler yet, so the lookup shows that they are published even
    // when unassigned. The ASSERT stops the test before a null TPropInfo is read.
    for (const char* name : {"OnConstrainedResize", "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp",
                             "OnStartDock", "OnEndDock", "OnDockDrop", "OnDockOver", "OnGetSiteInfo", "OnUnDock"}) {
        const TPropInfo* p = GetPropInfo(c, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->Kind, pkEvent) << name;
    }

    std::string text = "object Rec: TCustomControl\n"
                       "  ImeMode = imClose\n"
                       "  ImeName = 'Pinyin'\n"
                       "  OnConstrainedResize = Limits\n"
                       "  OnDockDrop = Handler\n"
                       "  OnMouseWheel = Wheel\n"
                       "end\n";
    TOwned<TPublishForm> other(CreateForm<TPublishForm>(nullptr));
    // Handler names in form text are resolved on the form being read, so this second form needs
    // its own bindings, made before ReadComponentText runs.
    other->BindMethod("Handler", &TPublishForm::Handler);
    other->BindMethod("Wheel", &TPublishForm::Wheel);
    other->BindMethod("Limits", &TPublishForm::Limits);
    // The fragment is nested inside a form object, which makes the form the owner of Rec and lets
    // FindComponent find it.
    ReadComponentText(other.get(), "object Other: TPublishForm\n" + text + "end\n");
    auto* read = dynamic_cast<TWinControl*>(other->FindComponent("Rec"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetImeMode(), imClose);
    EXPECT_EQ(read->GetImeName(), "Pinyin");
    EXPECT_TRUE(bool(read->GetOnDockDrop()));
    EXPECT_TRUE(bool(read->GetOnMouseWheel()));
    std::string back = WriteComponentText(other.get());
    EXPECT_NE(back.find("ImeMode = imClose"), std::string::npos);
    EXPECT_NE(back.find("ImeName = 'Pinyin'"), std::string::npos);
    EXPECT_NE(back.find("OnDockDrop = Handler"), std::string::npos);
    EXPECT_NE(back.find("OnConstrainedResize = Limits"), std::string::npos);
}

TEST(Published, ConstrainedResizeMayMoveTheLimitsOfOneChange) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    r->GetConstraints()->MinWidth = 50;
    std::vector<int> seen;
    // With a stored minimum of 50 and a request of 10 by 200, the handler raises the minimum width
    // to 60, lifts the maximum width with 0 and caps the height at 70. The result is 60 by 70.
    r->SetOnConstrainedResize([&](TObject*, int& MinW, int&, int& MaxW, int& MaxH) {
        seen.push_back(MinW);
        MinW = 60;
        MaxW = 0;
        MaxH = 70;
    });
    r->SetBounds(0, 0, 10, 200);
    EXPECT_EQ(r->GetWidth(), 60);
    EXPECT_EQ(r->GetHeight(), 70);
    ASSERT_FALSE(seen.empty());
    // The last call still receives 50, not the 60 written by the handler, because each change
    // starts from the stored limits.
    EXPECT_EQ(seen.back(), 50);
    EXPECT_EQ(r->GetConstraints()->MinWidth, 50);  // the stored limits stay
}
