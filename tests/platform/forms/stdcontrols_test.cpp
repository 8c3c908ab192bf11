// Standard controls read from a form file and driven through their events.
#include "controltest.h"
#include "filer/filer.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/toolbar.h"
#include "stdctrls/stdctrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
using V = std::vector<std::string>;

// The form most of these tests drive. The constructor ties the names in kForm to fields and
// handlers, and the fields stay null until the text is read. Each handler adds one line to Log, so
// a test can check which events fired, in what order and how often.
class TPanelForm : public TForm {
public:
    explicit TPanelForm(TComponent* AOwner) : TForm(AOwner) {
        BindField("Info", Info);
        BindField("Go", Go);
        BindField("Flat", Flat);
        BindField("Choice", Choice);
        BindField("Kind", Kind);
        BindField("Bar", Bar);
        BindField("Swatch", Swatch);
        BindField("Title", Title);
        BindMethod("GoClick", &TPanelForm::GoClick);
        BindMethod("FlatClick", &TPanelForm::FlatClick);
        BindMethod("ChoiceChange", &TPanelForm::ChoiceChange);
        BindMethod("KindClick", &TPanelForm::KindClick);
        BindMethod("SwatchClick", &TPanelForm::SwatchClick);
    }
    TPanel* Info = nullptr;
    TButton* Go = nullptr;
    TCheckBox* Flat = nullptr;
    TComboBox* Choice = nullptr;
    TRadioGroup* Kind = nullptr;
    TScrollBar* Bar = nullptr;
    TPanel* Swatch = nullptr;
    TLabel* Title = nullptr;
    V Log;
    void GoClick(TObject*) { Log.push_back("go"); }
    // Reads the box while the event runs, so the entry shows whether the new state was already in
    // place when OnClick fired.
    void FlatClick(TObject*) { Log.push_back(std::string("flat ") + (Flat->GetChecked() ? "on" : "off")); }
    void ChoiceChange(TObject*) { Log.push_back("choice " + IntToStr(Choice->GetItemIndex())); }
    void KindClick(TObject*) { Log.push_back("kind " + IntToStr(Kind->GetItemIndex())); }
    void SwatchClick(TObject*) { Log.push_back("swatch"); }
};

// ItemIndex of the radio group comes before its Items.Strings, so index 0 arrives while there are
// no buttons yet and has to be kept until they exist. Info gives a width of 392, which its alTop
// alignment overrides. Go is the default button, which the Enter test relies on.
const char* kForm = R"(object PanelForm: TPanelForm
  Left = 100
  Top = 100
  Width = 400
  Height = 300
  Caption = 'Controls'
  object Info: TPanel
    Left = 0
    Top = 0
    Width = 392
    Height = 120
    Align = alTop
    BevelOuter = bvNone
    Caption = ''
    object Title: TLabel
      Left = 8
      Top = 4
      Width = 100
      Height = 13
      Caption = '&Settings'
    end
    object Go: TButton
      Left = 8
      Top = 24
      Caption = '&Go'
      Default = True
      OnClick = GoClick
    end
    object Flat: TCheckBox
      Left = 100
      Top = 24
      Caption = 'Flat border'
      OnClick = FlatClick
    end
    object Choice: TComboBox
      Left = 8
      Top = 60
      Style = csDropDownList
      Items.Strings = (
        'None'
        'Linear'
        'Accelerate')
      OnChange = ChoiceChange
    end
    object Swatch: TPanel
      Left = 200
      Top = 60
      Width = 20
      Height = 20
      Cursor = crHandPoint
      BevelOuter = bvLowered
      Color = clRed
      OnClick = SwatchClick
    end
  end
  object Kind: TRadioGroup
    Left = 8
    Top = 130
    Width = 185
    Height = 61
    Caption = ' Alignment '
    ItemIndex = 0
    Items.Strings = (
      'Vertical'
      'Horizontal')
    OnClick = KindClick
  end
  object Bar: TScrollBar
    Left = 200
    Top = 130
    Max = 50
  end
end
)";

// Reads the form before showing it, so that each test starts with a visible form whose controls
// are laid out. The returned holder owns the form and has to stay alive as long as the field
// pointers are used.
TOwned<TPanelForm> MakeForm() {
    TOwned<TPanelForm> f(new TPanelForm(nullptr));
    f->ReadFormText(kForm);
    f->Show();
    return f;
}
}  // namespace

TEST(StandardControls, ReadFromAFormFileWithParentsAndProperties) {
    auto f = MakeForm();
    ASSERT_NE(f->Go, nullptr);
    EXPECT_EQ(f->Go->GetParent(), f->Info);
    EXPECT_EQ(f->Info->GetParent(), f.get());
    // The top alignment stretches the panel to the client width and keeps only the height of 120
    // from the form text.
    EXPECT_EQ(f->Info->GetBoundsRect(), TRect(0, 0, f->GetClientWidth(), 120));  // aligned to the top
    EXPECT_EQ(f->Kind->ButtonCount(), 2);
    EXPECT_TRUE(f->Kind->Buttons(0)->GetChecked());
    EXPECT_EQ(f->Choice->GetItems()->Count(), 3);
    // The form text gives the combo box no ItemIndex, so nothing is selected; the radio group gets
    // its first button checked from ItemIndex = 0.
    EXPECT_EQ(f->Choice->GetItemIndex(), -1);
    EXPECT_EQ(f->Bar->GetMax(), 50);
    EXPECT_EQ(f->Title->GetCaption(), "&Settings");
    EXPECT_TRUE(f->Log.empty());  // nothing fired while loading
    // Written back out, the nesting survives.
    std::string text = WriteComponentText(f.get());
    // Four spaces of indent mean two levels of nesting: Info is written at two within the form,
    // and Go at four within Info.
    EXPECT_NE(text.find("    object Go: TButton"), std::string::npos) << text;
}

TEST(StandardControls, ClicksChangesAndDialogKeys) {
    auto f = MakeForm();
    // The click starts at the Qt widget, so this covers the way from Qt's signal back to the
    // control's OnClick.
    static_cast<QPushButton*>(f->Go->NativeWidget())->click();
    EXPECT_EQ(f->Log, (V{"go"}));
    f->Log.clear();
    static_cast<QCheckBox*>(f->Flat->NativeWidget())->click();
    EXPECT_TRUE(f->Flat->GetChecked());
    f->Flat->SetChecked(false);  // from code it clicks too
    EXPECT_EQ(f->Log, (V{"flat on", "flat off"}));
    f->Log.clear();
    f->Choice->SetItemIndex(1);  // code: no OnChange
    EXPECT_TRUE(f->Log.empty());
    auto* combo = static_cast<QComboBox*>(f->Choice->NativeWidget());
    // Qt emits activated only when a user picks an entry, not when code changes the index. The
    // test therefore sets the index and then emits the signal itself; the single log entry shows
    // that only the signal leads to OnChange.
    combo->setCurrentIndex(2);  // what the user's pick does
    emit combo->activated(2);
    EXPECT_EQ(f->Log, (V{"choice 2"}));
    EXPECT_EQ(f->Choice->GetText(), "Accelerate");
    f->Log.clear();
    // Enter goes to the default button of the form.
    f->Flat->SetFocus();
    // The check box has the focus, but Go has Default = True and receives the Enter. The log holds
    // only "go", so the key did not toggle the check box as well.
    InputKey(f->Flat, VK_RETURN, {}, "\r");
    EXPECT_EQ(f->Log, (V{"go"}));
}

TEST(StandardControls, RadioGroupAndPanelSwatch) {
    auto f = MakeForm();
    // Unlike the combo box, the radio group fires its event when code sets the index. Checking
    // button 1 also has to clear button 0.
    f->Kind->SetItemIndex(1);
    EXPECT_EQ(f->Log, (V{"kind 1"}));
    EXPECT_FALSE(f->Kind->Buttons(0)->GetChecked());
    f->Log.clear();
    InputMouseDown(f->Swatch, 5, 5);
    InputMouseUp(f->Swatch, 5, 5);
    EXPECT_EQ(f->Log, (V{"swatch"}));
    EXPECT_EQ(f->Swatch->GetCursor(), crHandPoint);
    auto bmp = Grab(f->Swatch);
    // The swatch is 20 by 20, so (10, 10) lies in its fill and (0, 0) on the bevel's top left
    // edge, which is the dark side when the bevel is lowered.
    EXPECT_EQ(bmp->GetPixel(10, 10), ColorToRGB(clRed));
    EXPECT_EQ(bmp->GetPixel(0, 0), ColorToRGB(clBtnShadow));  // lowered bevel
}

TEST(StandardControls, LabelSizesItselfToItsText) {
    auto f = MakeForm();
    TLabel* l = f->Title;
    int w = l->GetWidth();
    // The width is compared with the one measured before, not with a fixed number, because it
    // depends on the font in use.
    l->SetCaption("&Settings and more settings");
    EXPECT_GT(l->GetWidth(), w);
    auto bmp = Grab(f->Info);
    // The accelerator is not drawn as an ampersand: the text begins at the label's left.
    bool ink = false;
    // Looks at the label's first four pixel columns over its full height. The label is a child of
    // Info, so its position can be used directly in the picture of Info, and any pixel that
    // differs from the panel's face colour counts as text.
    for (int x = l->GetLeft(); x < l->GetLeft() + 4; ++x)
        for (int y = l->GetTop(); y < l->GetTop() + l->GetHeight(); ++y)
            if (bmp->GetPixel(x, y) != ColorToRGB(clBtnFace)) ink = true;
    EXPECT_TRUE(ink);
}

TEST(Splitter, ResizesTheAlignedControlAndOnCanResizeMaySnap) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    form->SetClientSize(400, 300);
    form->Show();
    auto* left = new TPanel(form.get());
    left->SetParent(form.get());
    left->SetWidth(90);
    left->SetAlign(alLeft);
    auto* split = new TSplitter(form.get());
    split->SetParent(form.get());
    // Both the panel and the splitter align left. A left of 90, the panel's width, places the
    // splitter just after the panel it is to resize.
    split->SetLeft(90);
    split->SetWidth(4);
    split->SetAlign(alLeft);
    split->SetMinSize(50);
    // With rsUpdate the panel changes during the drag, so the widths can be checked after each
    // move without releasing the button.
    split->SetResizeStyle(rsUpdate);
    // With snapping off, a drag below the minimum stops at 50 instead of closing the panel.
    split->SetAutoSnap(false);
    auto* rest = new TPanel(form.get());
    rest->SetParent(form.get());
    rest->SetAlign(alClient);
    EXPECT_EQ(split->GetLeft(), 90);
    InputMouseDown(split, 1, 10);
    // Positions are relative to the splitter. It was grabbed at x = 1 and the mouse is now at 31,
    // so the panel grows by 30, from 90 to 120.
    InputMouseMove(split, 31, 10, {ssLeft});  // live: 30 pixels wider
    EXPECT_EQ(left->GetWidth(), 120);
    EXPECT_EQ(split->GetLeft(), 120);
    // The splitter has moved to 120 by now, so -100 is 101 pixels left of the grab point. That
    // would leave the panel 19 wide, and the minimum raises it to 50.
    InputMouseMove(split, -100, 10, {ssLeft});  // never below the minimum
    EXPECT_EQ(left->GetWidth(), 50);
    // Snapping to multiples of 25 through OnCanResize.
    split->SetOnCanResize([](TObject*, int& NewSize, bool& Accept) {
        // Adding 12 before the integer division rounds to the nearest multiple of 25. The move
        // below asks for 166: 166 + 12 is 178, 178 / 25 is 7, and 7 * 25 is 175.
        NewSize = (NewSize + 12) / 25 * 25;
        Accept = true;
    });
    // The splitter shifts with every move, so the target is given in form coordinates and
    // converted. With the splitter at 50, x = 167 becomes 117, and less the grab offset of 1 the
    // new size is 166.
    TPoint p = split->ScreenToClient(form->ClientToScreen(TPoint(167, 10)));
    InputMouseMove(split, p.X, p.Y, {ssLeft});
    EXPECT_EQ(left->GetWidth(), 175);
    InputMouseUp(split, p.X, p.Y);
    // The client-aligned panel starts where the splitter ends: 175 for the left panel plus the
    // splitter's width of 4.
    EXPECT_EQ(rest->GetLeft(), 175 + 4);
}

// One look: native widgets take the platform's system colours and the forms'
// font, and the focused button, check box or radio button shows the dotted
// focus rectangle round its caption.
TEST(StdLook, NativeWidgetsShareTheSystemColoursAndFont) {
    const QPalette pal = QApplication::palette();
    // QColor's rgb() carries alpha in its top byte, so the mask leaves just red, green and blue.
    // The order is Qt's, with blue lowest, which makes 0x000080 a dark blue.
    EXPECT_EQ(uint32_t(pal.color(QPalette::Window).rgb() & 0xFFFFFF), uint32_t(0xC0C0C0));  // clBtnFace
    EXPECT_EQ(uint32_t(pal.color(QPalette::Highlight).rgb() & 0xFFFFFF), uint32_t(0x000080));  // clHighlight
    // A negative font height gives the character height in pixels, so its negation is what Qt
    // calls the pixel size.
    EXPECT_EQ(QApplication::font().pixelSize(), -DefaultFontHeight());
}

TEST(StdLook, TheFocusedButtonShowsADottedRectangle) {
    auto form = MakeTestForm(300, 120);
    // This edit takes the focus away before each "plain" picture. It sits at y = 90, below the
    // last button, which ends at 86.
    auto* other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(10, 90, 60, 20);
    std::vector<TWinControl*> buttons = {new TButton(form.get()), new TCheckBox(form.get()), new TRadioButton(form.get())};
    int y = 5;
    for (TWinControl* b : buttons) {
        b->SetParent(form.get());
        b->SetBounds(10, y, 120, 25);
        b->SetText("Caption");
        y += 28;
    }
    // A focus mark shows in the active window, as the window system makes a shown form.
    static_cast<QWidget*>(form->NativeWidget())->activateWindow();
    Pump();
    for (TWinControl* b : buttons) {
        SCOPED_TRACE(b->ClassName());
        other->SetFocus();
        auto plain = Grab(b);
        b->SetFocus();
        ASSERT_TRUE(b->Focused());
        auto focused = Grab(b);
        // The pixels the focus mark changed: a rectangle, drawn dotted.
        TRect box(b->GetWidth(), b->GetHeight(), 0, 0);
        // The box starts inside out, with its left and top at the far edges and its right and
        // bottom at 0, so the first differing pixel sets all four sides. Right and bottom are
        // exclusive: a single change at (3, 4) gives the box 3, 4, 5 for left, top and bottom, and
        // 4 for right. If nothing differs, the box stays empty and the check below fails.
        for (int py = 0; py < b->GetHeight(); ++py)
            for (int px = 0; px < b->GetWidth(); ++px)
                if (plain->GetPixel(px, py) != focused->GetPixel(px, py)) {
                    box.Left = std::min(box.Left, px);
                    box.Top = std::min(box.Top, py);
                    box.Right = std::max(box.Right, px + 1);
                    box.Bottom = std::max(box.Bottom, py + 1);
                }
        ASSERT_FALSE(IsRectEmpty(box)) << "no focus mark";
        int changed = 0, same = 0;
        // Only the top edge is walked. A dotted line changes some of its pixels and leaves others
        // alone, while a solid one would leave "same" at 0.
        for (int px = box.Left; px < box.Right; ++px)
            (plain->GetPixel(px, box.Top) != focused->GetPixel(px, box.Top) ? changed : same)++;
        EXPECT_GT(changed, 4);
        EXPECT_GT(same, 4);  // dotted, not solid
    }
}

// A disabled control draws as the classic look does: grey text, and a grey
// background in an edit, whatever font colour and colour the control has.
TEST(StdLook, DisabledControlsDrawGreyed) {
    auto form = MakeTestForm(300, 200);
    auto* button = new TButton(form.get());
    auto* box = new TCheckBox(form.get());
    auto* edit = new TEdit(form.get());
    auto* flat = new TEdit(form.get());
    flat->SetCtl3D(false);  // a flat border: drawn by a style of its own
    std::vector<TWinControl*> controls = {button, box, edit, flat};
    int y = 5;
    for (TWinControl* c : controls) {
        c->SetParent(form.get());
        c->SetBounds(10, y, 120, 25);
        c->SetText("Delete item");
        y += 30;
    }
    Pump();
    const TRect inside(20, 8, 100, 18);
    for (TWinControl* c : controls) {
        SCOPED_TRACE(std::string(c->ClassName()) + (c == flat ? " flat" : ""));
        const bool isEdit = dynamic_cast<TEdit*>(c) != nullptr;
        c->SetEnabled(true);
        auto on = Grab(c);
        EXPECT_GT(CountNear(on.get(), inside, clWindowText, 0x30), 10);
        if (isEdit) {
            EXPECT_GT(CountNear(on.get(), inside, clWindow, 0), 200);
        }
        c->SetEnabled(false);
        auto off = Grab(c);
        EXPECT_EQ(CountNear(off.get(), inside, clWindowText, 0x30), 0) << SavePng(off.get(), "disabled");
        EXPECT_GT(CountNear(off.get(), inside, clGrayText, 0x20), 10) << SavePng(off.get(), "disabled");
        if (isEdit) {
            EXPECT_EQ(CountNear(off.get(), inside, clWindow, 0), 0) << SavePng(off.get(), "disabled");
            EXPECT_GT(CountNear(off.get(), inside, clBtnFace, 0), 200);
        }
        // A colour set later does not bring the enabled look back.
        c->GetFont()->SetColor(clBlack);
        auto still = Grab(c);
        EXPECT_EQ(CountNear(still.get(), inside, clWindowText, 0x30), 0) << SavePng(still.get(), "disabled-recoloured");
    }
}

// A real click of the window system on a radio button or check box checks it
// and reaches the control's click, as a click through the message path does.
TEST(StdControls, RealClicksOnNativeButtons) {
    auto form = MakeTestForm(300, 120);
    static_cast<QWidget*>(form->NativeWidget())->activateWindow();
    auto* radio = new TRadioButton(form.get());
    radio->SetParent(form.get());
    radio->SetBounds(10, 10, 120, 20);
    radio->SetCaption("Horizontal");
    auto* box = new TCheckBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(10, 40, 120, 20);
    box->SetCaption("Flat");
    // Both controls share the counter. Two in the end, with both controls checked, means that no
    // click was reported twice on its way through Qt and the control.
    int clicks = 0;
    radio->SetOnClick([&](TObject*) { ++clicks; });
    box->SetOnClick([&](TObject*) { ++clicks; });
    for (TWinControl* c : std::vector<TWinControl*>{radio, box}) {
        auto* w = static_cast<QWidget*>(c->NativeWidget());
        const QPoint local(110, 10);  // far right of the caption, still inside the button
        const QPoint global = w->mapToGlobal(local);
        // The last button argument is the set of buttons held once the event has happened. That is
        // why the move has none, the press has the left one, and the release names the left button
        // as its cause but holds none.
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the events can live on the stack and the
        // results can be checked right after the loop.
        QApplication::sendEvent(w, &move);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    EXPECT_TRUE(radio->GetChecked());
    EXPECT_TRUE(box->GetChecked());
    EXPECT_EQ(clicks, 2);
}

// A multi-line edit takes Enter, but Tab moves on unless it wants tabs.
TEST(StdControls, TabLeavesAMemoThatWantsNoTabs) {
    auto form = MakeTestForm(300, 120);
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(10, 10, 120, 60);
    // The edit is made after the memo on the same form, which makes it the next stop when Tab
    // leaves the memo.
    auto* next = new TEdit(form.get());
    next->SetParent(form.get());
    next->SetBounds(10, 80, 120, 20);
    memo->SetFocus();
    InputKey(memo, VK_TAB);
    EXPECT_TRUE(next->Focused());
    // With WantTabs on, the same key belongs to the memo as text, so the focus must stay where it
    // is.
    memo->SetWantTabs(true);
    memo->SetFocus();
    InputKey(memo, VK_TAB);
    EXPECT_TRUE(memo->Focused());
}

// ---------------------------------------------------------------- hints

namespace {
// The pointer moved by the window system over a control's window.
void RealMove(TWinControl* Window, int X, int Y) {
    auto* w = static_cast<QWidget*>(Window->NativeWidget());
    const QPoint local(X, Y), global = w->mapToGlobal(local);
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}
std::string HintShown() {
    THintWindow* h = Application->GetHintWindow();
    return h && h->IsHintShowing() ? h->GetCaption() : std::string("(none)");
}
}  // namespace

// The pointer resting on a standard control shows its hint after the
// application's pause: on a check box's own window, on a tool bar's button,
// and on a radio group's buttons, which show the group's hint.
TEST(StdHints, StandardControlsShowTheirHintAfterTheApplicationsPause) {
    auto form = MakeTestForm(300, 200);
    static_cast<QWidget*>(form->NativeWidget())->activateWindow();
    auto* box = new TCheckBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(10, 10, 120, 20);
    box->SetCaption("Default drawing");
    box->SetHint("Enable or disable default drawing");
    box->SetShowHint(true);
    auto* bar = new TToolBar(form.get());
    bar->SetParent(form.get());
    bar->SetShowHint(true);
    auto* button = new TToolButton(form.get());
    button->SetParent(bar);
    button->SetHint("Open a new events file");
    auto* group = new TRadioGroup(form.get());
    group->SetParent(form.get());
    group->SetBounds(10, 100, 150, 70);
    group->GetItems()->Add("Simple");
    group->GetItems()->Add("Shadow");
    group->SetHint("Change the style of the node");
    group->SetShowHint(true);  // after its buttons were made
    Pump();
    ASSERT_GT(group->ControlCount(), 1);
    auto* radio = dynamic_cast<TWinControl*>(group->Controls(1));
    ASSERT_NE(radio, nullptr);

    const int pause = Application->GetHintPause();
    Application->SetHintPause(30);
    struct TCase {
        TWinControl* Window;
        TPoint At;
        std::string Hint;
    };
    const std::vector<TCase> cases = {
        {box, TPoint(20, 10), box->GetHint()},
        {bar, TPoint(button->GetLeft() + 5, button->GetTop() + 5), button->GetHint()},
        {radio, TPoint(10, 5), group->GetHint()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Hint);
        RealMove(c.Window, c.At.X, c.At.Y);
        EXPECT_EQ(HintShown(), "(none)");  // not before the pause
        Application->ProcessMessagesFor(150);
        EXPECT_EQ(HintShown(), c.Hint);
        // Its window holds the whole line below the text's top margin.
        THintWindow* h = Application->GetHintWindow();
        ASSERT_NE(h, nullptr);
        h->GetCanvas()->SetFont(h->GetFont());
        EXPECT_GE(h->GetClientHeight(), 2 + h->GetCanvas()->TextHeight(c.Hint));
        RealMove(c.Window, c.At.X + 1, c.At.Y);  // a small move keeps it
        EXPECT_EQ(HintShown(), c.Hint);
        Application->CancelHint();
    }
    Application->SetHintPause(pause);
}
