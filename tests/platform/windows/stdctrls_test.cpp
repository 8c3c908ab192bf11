// Edits, the owner-drawn list box and the hint window.
#include "recorder.h"
#include "stdctrls/stdctrls.h"

#include <QApplication>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <utility>

using V = std::vector<std::string>;

namespace {
// An edit whose key handling and window style the tests steer through public fields. Keys can be
// stopped at three stages: the key code in KeyDown, the single character in KeyPress, and the
// whole text in KeyPressText. Multi and Centre are read only in CreateParams, so the tests set
// them before giving the edit a parent.
class TTestEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
    bool Multi = false, Centre = false;
    uint16_t SwallowKey = 0;
    char SwallowChar = 0;
    std::string SwallowText;
    // When set, Return posts a message to this control instead of reaching the edit. The pointer
    // is only borrowed.
    TWinControl* PostTo = nullptr;
    void KeyDown(uint16_t& Key, TShiftState Shift) override {
        // Key is passed by reference, so zeroing it tells the caller that the key is used up. With
        // SwallowKey left at 0, a key code of 0 matches too and skips the inherited handler.
        if (Key == SwallowKey) {
            Key = 0;
            return;
        }
        TCustomEdit::KeyDown(Key, Shift);
    }
    void KeyPress(char& Key) override {
        if (PostTo && Key == '\r') {
            // Posted, not sent: the receiver frees this edit, and that must wait until the edit's
            // own key handling has returned.
            PostMessage(PostTo, WM_USER + 100, 1, 0);
            Key = 0;
        }
        if (Key == SwallowChar) Key = 0;
        TCustomEdit::KeyPress(Key);
    }
    void KeyPressText(std::string& Text) override {
        if (Text == SwallowText) Text.clear();
        TCustomEdit::KeyPressText(Text);
    }
protected:
    void CreateParams(TCreateParams& P) override {
        TCustomEdit::CreateParams(P);
        // The inherited call comes first because this edits the style it filled in. ES_AUTOHSCROLL
        // has to go, since a multi-line edit that has it scrolls sideways instead of wrapping at
        // words.
        if (Multi) P.Style = (P.Style & ~ES_AUTOHSCROLL) | ES_MULTILINE;
        if (Centre) P.Style |= ES_CENTER;
    }
};

// Frees the edit when the close message it posted arrives.
class TEditHost : public TRecorder {
public:
    using TRecorder::TRecorder;
    TTestEdit* Edit = nullptr;
    void WndProc(TMessage& M) override {
        // The check on Edit makes a second close message, arriving after the edit is gone, go to
        // the inherited handler instead of freeing twice.
        if (M.Msg == WM_USER + 100 && Edit) {
            FreeAndNil(Edit);
            Log.push_back("closed");
            return;
        }
        TRecorder::WndProc(M);
    }
};
}  // namespace

TEST(Edit, TypingChangesTheTextAndFiresOnChangeEachTime) {
    TRecorderForm f;
    auto* e = new TTestEdit(f.Form.get());
    e->SetParent(f.Form.get());
    int changes = 0;
    e->SetOnChange([&](TObject*) { ++changes; });
    e->SetFocus();
    // The key code is the same for both cases of a letter; the text in the last argument decides
    // what is typed, here "H" and then "i".
    InputKey(e, 'H', {ssShift}, "H");
    InputKey(e, 'I', {}, "i");
    EXPECT_EQ(e->GetText(), "Hi");
    EXPECT_EQ(changes, 2);
    e->SetText("by code");
    // Replacing the whole text from code counts as one change, however many characters differ: 2
    // from typing plus 1.
    EXPECT_EQ(changes, 3);
    e->SelectAll();
    EXPECT_EQ(e->GetSelLength(), 7);
    EXPECT_EQ(e->GetSelStart(), 0);
}

TEST(Edit, AHandlerThatRaisesIsReportedWhenTypedAndRaisesToWhoSetTheText) {
    // Typing: the error is shown where Qt called in, without unwinding
    // through Qt's frames (the sanitizer build sees what they would leak).
    TRecorderForm f;
    auto* e = new TTestEdit(f.Form.get());
    e->SetParent(f.Form.get());
    e->SetOnChange([](TObject*) { throw EConvertError("'x' is not a valid integer value"); });
    V reported;
    // The old handler is kept and put back at the end, because the new one refers to the local
    // list of reports and must not outlive it.
    auto saved = std::exchange(Application->OnException, [&](TObject*, const std::exception& E) {
        reported.push_back(E.what());
    });
    e->SetFocus();
    InputKey(e, 'X', {}, "x");
    // The character stays although the handler threw: the text has already changed when OnChange
    // runs.
    EXPECT_EQ(e->GetText(), "x");
    EXPECT_EQ(reported, V{"'x' is not a valid integer value"});
    // Code setting the text hears the error itself.
    EXPECT_THROW(e->SetText("y"), EConvertError);
    EXPECT_EQ(e->GetText(), "y");
    // Still one report, so the error from SetText went to its caller alone and not to
    // Application->OnException as well.
    EXPECT_EQ(reported.size(), 1u);
    Application->OnException = std::move(saved);
}

TEST(Edit, SwallowedKeysNeverReachTheEdit) {
    TRecorderForm f;
    auto* e = new TTestEdit(f.Form.get());
    e->SetParent(f.Form.get());
    e->SetFocus();
    // Stopped at the character stage: "x" is dropped, while "y" passes because it does not match.
    e->SwallowChar = 'x';
    InputKey(e, 'X', {}, "x");
    InputKey(e, 'Y', {}, "y");
    EXPECT_EQ(e->GetText(), "y");
    // Stopped one stage earlier, at the key code. If Backspace got through, the text would be
    // empty instead of "y".
    e->SwallowKey = VK_BACK;
    InputKey(e, VK_BACK, {}, "\b");
    EXPECT_EQ(e->GetText(), "y");
}

TEST(Edit, MultiLineWrapsWordsAndCentres) {
    TRecorderForm f;
    auto* e = new TTestEdit(f.Form.get());
    e->Multi = true;
    e->Centre = true;
    e->SetParent(f.Form.get());
    e->SetBounds(0, 0, 80, 100);
    e->SetText("several short words that cannot fit on one line");
    auto* w = static_cast<QTextEdit*>(e->NativeWidget());
    ASSERT_NE(w, nullptr);
    // The document lays itself out for a given width, so the width is set by hand; the line count
    // then doesn't depend on the window having been shown.
    w->document()->setTextWidth(w->viewport()->width());
    QTextBlock block = w->document()->firstBlock();
    EXPECT_GT(block.layout()->lineCount(), 2);
    EXPECT_EQ(w->document()->defaultTextOption().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // Wrapped text leaves nothing to scroll to sideways, which matches the style without
    // ES_AUTOHSCROLL.
    EXPECT_EQ(w->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Flat (no 3-D look), sunken and borderless multi-line edits, by pixels.
TEST(Edit, MultiLineBordersFlatSunkenOrNone) {
    TRecorderForm f;
    // Builds an edit with the given look and returns two pixels at half height: the leftmost one,
    // where a border would be, and the middle one, which is plain background. The edit is freed
    // before returning, so each look starts afresh.
    auto look = [&](bool Ctl3D, TBorderStyle Border) {
        auto* e = new TTestEdit(f.Form.get());
        e->Multi = true;
        // Detached from the parent's setting first, so that the value set next is the edit's own.
        e->SetParentCtl3D(false);
        e->SetCtl3D(Ctl3D);
        e->SetBorderStyle(Border);
        e->SetColor(clYellow);
        e->SetParent(f.Form.get());
        e->SetBounds(0, 0, 60, 40);
        auto* w = static_cast<QWidget*>(e->NativeWidget());
        QImage img = w->grab().toImage();
        std::pair<QRgb, QRgb> px(img.pixel(0, 20), img.pixel(30, 20));
        FreeObject(e);
        return px;
    };
    const uint32_t rgb = uint32_t(ColorToRGB(clWindowFrame));
    // The two colour layouts differ: a TColor keeps red in its lowest byte, a QRgb in bits 16 to
    // 23. Pure red is 0x0000FF in one and 0xFFFF0000 in the other, so the channels are taken apart
    // and put together again.
    const QRgb yellow = qRgb(255, 255, 0), frame = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    auto flat = look(false, bsSingle);
    EXPECT_EQ(flat.first, frame);  // a thin line in the window-frame colour
    EXPECT_EQ(flat.second, yellow);
    auto none = look(false, bsNone);
    EXPECT_EQ(none.first, yellow);  // no border at all
    auto sunken = look(true, bsSingle);
    // The exact shade belongs to the widget style, so the test only rules out the background and
    // the flat frame's colour.
    EXPECT_NE(sunken.first, yellow);
    EXPECT_NE(sunken.first, frame);  // the style's sunken panel
}

// The flat multi-line frame is drawn in the window-frame colour, not in the
// text's: from the window's making on and after a change of font.
TEST(Edit, MultiLineFlatFrameKeepsTheFrameColourWhateverTheTextColour) {
    TRecorderForm f;
    auto* e = new TTestEdit(f.Form.get());
    e->Multi = true;
    e->SetParentCtl3D(false);
    e->SetCtl3D(false);
    e->SetColor(clYellow);
    // Red before the window exists and blue afterwards: a frame that followed the text colour
    // would fail the first or the second pixel check.
    e->GetFont()->SetColor(clRed);
    e->SetParent(f.Form.get());
    e->SetBounds(0, 0, 60, 40);
    const uint32_t rgb = uint32_t(ColorToRGB(clWindowFrame));
    const QRgb frame = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    auto* w = static_cast<QWidget*>(e->NativeWidget());
    EXPECT_EQ(w->grab().toImage().pixel(0, 20), frame);
    e->GetFont()->SetColor(clBlue);
    EXPECT_EQ(w->grab().toImage().pixel(0, 20), frame);
}

TEST(Edit, ClosedFromAMessageItsOwnKeyHandlingPosted) {
    TRecorderForm f;
    auto* host = f.Add("Host", 150, 10, 100, 100);
    TEditHost* h = new TEditHost(f.Form.get());
    h->SetParent(f.Form.get());
    h->Edit = new TTestEdit(f.Form.get());
    h->Edit->SetParent(h);
    // The host is both the edit's parent and the receiver of its message, so pressing Return leads
    // to the edit being freed by its own parent.
    h->Edit->PostTo = h;
    h->Edit->SetFocus();
    InputKey(h->Edit, VK_RETURN, {}, "\r");
    EXPECT_NE(h->Edit, nullptr);  // still there while its key handling ran
    // Delivers the posted message; the host's WndProc then frees the edit, sets the pointer to
    // null and logs "closed".
    Pump();
    EXPECT_EQ(h->Edit, nullptr);
    EXPECT_TRUE(h->Has("closed"));
    (void)host;
}

// A press whose handler frees the control it lands on: Qt goes on with the
// same receiver (the edit's viewport) for the context menu and the release.
TEST(Edit, FreedByItsOwnPressTakesNothingMoreFromQtAndGoesOnceQtIsDone) {
    TRecorderForm f;
    auto* e = new TTestEdit(f.Form.get());
    e->Multi = true;
    e->SetParent(f.Form.get());
    e->SetBounds(120, 10, 120, 80);
    e->SetText("caption");
    e->SetFocus();
    // The handler captures the variable itself, so the press both frees the edit and sets e to
    // null. The loop relies on that null to know that it needs a new edit.
    e->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { FreeAndNil(e); });
    auto* edit = static_cast<QTextEdit*>(e->NativeWidget());
    // A QPointer becomes null by itself when the widget is destroyed, which lets the test tell a
    // hidden viewport from a deleted one.
    QPointer<QWidget> viewport = edit->viewport();
    // Both points are worked out once, while the viewport exists. They hold for the second round
    // because the new edit gets the same bounds.
    const QPoint local(20, 20), global = viewport->mapToGlobal(local);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        SCOPED_TRACE(button == Qt::RightButton ? "right" : "left");
        if (!e) {
            e = new TTestEdit(f.Form.get());
            e->Multi = true;
            e->SetParent(f.Form.get());
            e->SetBounds(120, 10, 120, 80);
            e->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { FreeAndNil(e); });
            viewport = static_cast<QTextEdit*>(e->NativeWidget())->viewport();
        }
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), button, button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        EXPECT_EQ(e, nullptr);
        // An assertion that ends the test, since the events below are sent to this very widget.
        ASSERT_FALSE(viewport.isNull());  // still Qt's receiver
        EXPECT_FALSE(viewport->isVisible());
        QContextMenuEvent menu(QContextMenuEvent::Mouse, local, global);
        QApplication::sendEvent(viewport, &menu);
        // For a release Qt expects the buttons still held down, hence NoButton, where the press
        // names the button itself.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu of a window that has gone
        // Deferred deletions wait for control to return to an event loop. Asking for this event
        // type by name carries them out here, and only then may the viewport be gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(viewport.isNull());
    }
}

// Text the user leaves alone comes back as it was given, whatever the native
// edit makes of it: bytes of an 8-bit code page (shown as Windows-1252) and
// line breaks of another convention.
TEST(Edit, TextTheUserDidNotChangeComesBackByteForByte) {
    // Given is what the code sets, Shown what the native edit displays. A lone byte E9 is not
    // valid UTF-8, so it is shown as the Windows-1252 letter é; the pair C3 A9 is valid and is
    // shown as the same letter.
    struct TCase {
        const char* Name;
        bool Multi;
        std::string Given;
        QString Shown;
    } cases[] = {
        {"Latin-1 letters", false, "caf\xe9 \xfc", QString::fromUtf8("caf\xc3\xa9 \xc3\xbc")},
        {"Windows-1252 punctuation", false, "\x93quoted\x94 \x80", QString::fromUtf8("\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac")},
        {"UTF-8 as it is", false, "caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9")},
        {"a multi-line edit's line breaks", true, "one\r\ntwo", QStringLiteral("one\ntwo")},
    };
    TRecorderForm f;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* e = new TTestEdit(f.Form.get());
        e->Multi = c.Multi;
        e->SetParent(f.Form.get());
        e->SetText(c.Given);
        QString shown = c.Multi ? static_cast<QTextEdit*>(e->NativeWidget())->toPlainText()
                                : static_cast<QLineEdit*>(e->NativeWidget())->text();
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(e->GetText(), c.Given);
        e->SetFocus();
        // In a multi-line edit End alone stops at the end of the current line, so Ctrl+End is
        // needed to put the "X" after the whole text.
        InputKey(e, VK_END, c.Multi ? TShiftState{ssCtrl} : TShiftState{});
        InputKey(e, 'X', {ssShift}, "X");
        // One typed character gives up the original bytes of the whole text: E9 comes back as C3
        // A9, and "\r\n" as "\n".
        EXPECT_EQ(e->GetText(), (c.Shown + "X").toStdString());  // changed: what the user sees
        FreeObject(e);
    }
}

TEST(Keys, AnEditTakesCharactersBeyondAsciiUnlessItsControlSwallowsThem) {
    TRecorderForm f;
    auto* e = new TTestEdit(f.Form.get());
    e->SetParent(f.Form.get());
    e->SetFocus();
    e->SwallowText = "\xC3\xBC";  // ü
    // No key code goes with this character, only its two UTF-8 bytes. They don't fit the single
    // char of KeyPress, so KeyPressText is where it is swallowed.
    InputKey(e, 0, {}, "\xC3\xBC");
    InputKey(e, 'C', {ssShift}, "C");
    InputKey(e, 'A', {}, "a");
    InputKey(e, 'F', {}, "f");
    InputKey(e, 0, {}, "\xC3\xA9");
    EXPECT_EQ(e->GetText(), "Caf\xC3\xA9");
}

TEST(ListBox, FollowsAButtonPressedElsewhere) {
    TRecorderForm f;
    auto* list = new TListBox(f.Form.get());
    list->SetParent(f.Form.get());
    list->SetBounds(150, 10, 100, 6 * 16 + 4);
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(16);
    for (const char* s : {"a", "b", "c", "d", "e", "f"}) list->GetItems()->Add(s);
    std::vector<std::string> ups;
    list->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int X, int Y) {
        ups.push_back(Format("%d,%d", {int64_t(X), int64_t(Y)}));
    });
    // The button goes down on another control, then the list box takes over.
    InputMouseDown(f.Rec, 10, 10);
    PostMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    Pump();
    EXPECT_EQ(GetCaptureControl(), list);
    EXPECT_EQ(list->GetItemIndex(), 0);
    // Moves still come from where the button went down.
    TPoint p = f.Rec->ScreenToClient(list->ClientToScreen(TPoint(20, 3 * 16 + 5)));
    // The point is row 3 of the list (y = 3 * 16 + 5 = 53, and 53 / 16 gives 3), converted through
    // the screen into the coordinates of the control that first got the press.
    InputMouseMove(f.Rec, p.X, p.Y, {ssLeft});
    EXPECT_EQ(list->GetItemIndex(), 3);
    InputMouseMove(f.Rec, p.X, p.Y + 500, {ssLeft});  // far below: the last item
    EXPECT_EQ(list->GetItemIndex(), 5);
    InputMouseUp(f.Rec, p.X, p.Y);
    // The release is reported in the list box's own coordinates, although it was sent to the other
    // control.
    EXPECT_EQ(ups, (V{"20,53"}));
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST(ListBox, OwnerDrawingGetsEveryVisibleItemWithItsState) {
    // A height of 48 holds exactly three rows of 16 pixels, so the fourth item must not be drawn.
    auto h = Host<TListBox>(100, 48);
    TListBox* list = h.Control;
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(16);
    for (const char* s : {"zero", "one", "two", "three"}) list->GetItems()->Add(s);
    list->SetItemIndex(1);
    std::vector<std::string> drawn;
    list->SetOnDrawItem([&](TWinControl*, int Index, TRect R, TOwnerDrawState State) {
        drawn.push_back(Format("%d %d %s", {int64_t(Index), int64_t(R.Top),
                                            std::string(State.Contains(odSelected) ? "selected" : "plain")}));
        // Fills with whatever brush the list box has set up; the handler picks no colour, so the
        // pixels below show the list's choice.
        list->GetCanvas()->FillRect(R);
    });
    auto bmp = Grab(list);
    EXPECT_EQ(drawn, (V{"0 0 plain", "1 16 selected", "2 32 plain"}));
    EXPECT_EQ(bmp->GetPixel(50, 20), ColorToRGB(clHighlight));  // the brush was prepared for the state
    EXPECT_EQ(bmp->GetPixel(50, 4), ColorToRGB(clWindow));
    EXPECT_EQ(list->ItemAtPos(TPoint(5, 40), true), 2);
    // y = 60 would fall in row 3 (48 to 63), and item "three" exists, but the point lies below the
    // 48-pixel client area.
    EXPECT_EQ(list->ItemAtPos(TPoint(5, 60), true), -1);
}

TEST(HintWindow, AShortHintIsAsWideAsItsTextNotAsTheMaximum) {
    TRecorderForm f;
    THintWindow* hint = new THintWindow(f.Form.get());
    const int text = hint->GetCanvas()->TextWidth("Align Tops");
    TRect r = hint->CalcHintRect(300, "Align Tops", nullptr);
    // The 6 is the room the hint adds to the text's width, on top of the maximum passed in.
    EXPECT_EQ(r.Width(), text + 6);
    // A word wider than the maximum widens the rectangle to it.
    TRect narrow = hint->CalcHintRect(10, "Align Tops", nullptr);
    EXPECT_EQ(narrow.Width(), std::max(hint->GetCanvas()->TextWidth("Align"), hint->GetCanvas()->TextWidth("Tops")) + 6);
}

TEST(HintWindow, MeasuresAndShowsWithoutTakingTheFocus) {
    TRecorderForm f;
    f.Rec->SetFocus();
    THintWindow* hint = new THintWindow(f.Form.get());
    TRect r = hint->CalcHintRect(100, "A fairly long hint text that has to wrap", nullptr);
    EXPECT_EQ(r.Left, 0);
    EXPECT_LE(r.Right, 100 + 6);
    EXPECT_GT(r.Bottom, 2 * hint->GetCanvas()->TextHeight("W"));  // wrapped onto lines
    OffsetRect(r, 200, 150);
    hint->ActivateHint(r, "A fairly long hint text that has to wrap");
    EXPECT_TRUE(hint->IsHintShowing());
    EXPECT_EQ(hint->GetBoundsRect(), r);
    EXPECT_TRUE(f.Rec->Focused());
    // Placed inside the screen even when asked for a place beyond it.
    TRect off(Screen->GetWidth() - 10, 0, Screen->GetWidth() + 50, 20);
    // The rectangle asked for ends 50 pixels past the right edge of the screen, so the window has
    // to be moved or cut to fit.
    hint->ActivateHint(off, "x");
    EXPECT_LE(hint->GetBoundsRect().Right, Screen->GetWidth());
    hint->ReleaseHandle();
    EXPECT_FALSE(hint->IsHintShowing());
}
