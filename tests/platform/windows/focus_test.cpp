// Focus hand-over and refusal, tab order, keys and dialog keys, modal forms.
#include "core/threads.h"
#include "recorder.h"
#include "windows/qxwidget.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

using V = std::vector<std::string>;

namespace {
// A form that refuses the focus for one control.
class TPickyForm : public TForm {
public:
    using TForm::TForm;
    // Null refuses nothing.
    TWinControl* Refuse = nullptr;
    bool SetFocusedControl(TWinControl* Control) override {
        // Returns without calling the base, so the form's active control stays as it was. The test
        // for null lets a call that clears the focus through even when Refuse is null.
        if (Control && Control == Refuse) return false;
        return TForm::SetFocusedControl(Control);
    }
};

// Each override calls the base first, then logs, then swallows by setting the key to 0. The
// control's event handlers therefore see a key even if it is swallowed here.
class TKeyRecorder : public TRecorder {
public:
    using TRecorder::TRecorder;
    uint16_t SwallowKey = 0;
    char SwallowChar = 0;
    bool WantArrows = false;
    void KeyDown(uint16_t& Key, TShiftState Shift) override {
        TRecorder::KeyDown(Key, Shift);
        Log.push_back(Format("keydown %d", {int64_t(Key)}));
        if (Key == SwallowKey) Key = 0;
    }
    void KeyPress(char& Key) override {
        TRecorder::KeyPress(Key);
        // The step through uint8_t keeps characters above 127 positive in the log, where char is
        // signed.
        Log.push_back(Format("keypress %d", {int64_t(uint8_t(Key))}));
        if (Key == SwallowChar) Key = 0;
    }
protected:
    void CMWantSpecialKey(TMessage& M) override {
        TRecorder::CMWantSpecialKey(M);
        // The arrow keys have consecutive codes, left 37 to down 40, so a range test covers the
        // four. A result of 1 claims the key for the control before the form can use it as a
        // dialog key.
        if (WantArrows && M.WParam >= VK_LEFT && M.WParam <= VK_DOWN) M.Result = 1;
    }
};
}  // namespace

TEST(Focus, HandOverNamesTheOtherWindowAndFiresEnterAndExit) {
    TRecorderForm f;
    TRecorder* a = f.Rec;
    TRecorder* b = f.Add("B", 150, 10, 50, 50);
    V events;
    a->SetOnExit([&](TObject*) { events.push_back("exit A"); });
    b->SetOnEnter([&](TObject*) { events.push_back("enter B"); });
    a->SetFocus();
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(f.Form->GetActiveControl(), a);
    // Drops what taking the focus logged, so that the comparison below sees the hand-over alone.
    a->Clear();
    b->SetFocus();
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(a->Log, (V{"killfocus to B"}));
    EXPECT_EQ(b->Log, (V{"setfocus from Rec"}));
    // The old control is left before the new one is entered.
    EXPECT_EQ(events, (V{"exit A", "enter B"}));
    EXPECT_EQ(f.Form->GetActiveControl(), b);
}

TEST(Focus, AFormMayRefuseAndTheFocusMessageIsDropped) {
    TOwned<TPickyForm> form(CreateForm<TPickyForm>(nullptr));
    auto* a = new TRecorder(form.get());
    a->SetName("A");
    a->SetParent(form.get());
    auto* b = new TRecorder(form.get());
    b->SetName("B");
    b->SetParent(form.get());
    a->SetFocus();
    // Set after A has the focus, so that there is something to keep when B is refused.
    form->Refuse = b;
    b->SetFocus();
    EXPECT_FALSE(b->Has("setfocus from A"));
    EXPECT_EQ(form->GetActiveControl(), a);
}

TEST(Focus, TabMovesInTabOrderAndShiftTabBack) {
    TRecorderForm f;
    TRecorder* a = f.Rec;
    TRecorder* b = f.Add("B", 150, 10, 20, 20);
    TRecorder* c = f.Add("C", 180, 10, 20, 20);
    TRecorder* skipped = f.Add("D", 210, 10, 20, 20);
    for (TRecorder* r : {a, b, c}) r->SetTabStop(true);
    // Moves C to the front and shifts the others back: C, A, B, D.
    c->SetTabOrder(0);  // C, A, B (D has no tab stop)
    c->SetFocus();
    InputKey(c, VK_TAB);
    EXPECT_TRUE(a->Focused());
    InputKey(a, VK_TAB);
    EXPECT_TRUE(b->Focused());
    InputKey(b, VK_TAB);
    EXPECT_TRUE(c->Focused());  // wraps around, past D
    InputKey(c, VK_TAB, {ssShift});
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(skipped->Focused());
}

TEST(Focus, AFreedOrRecreatedWindowLeavesTheTabList) {
    TRecorderForm f;
    TRecorder* a = f.Rec;
    TRecorder* b = f.Add("B", 150, 10, 20, 20);
    TRecorder* c = f.Add("C", 180, 10, 20, 20);
    for (TRecorder* r : {a, b, c}) r->SetTabStop(true);
    // The new window must take the old one's place in the list, neither lost nor entered twice.
    // The freed C must be gone, or the list would hand out a dangling pointer.
    b->RecreateWnd();
    FreeObject(c);
    std::vector<TWinControl*> list;
    f.Form->GetTabOrderList(list);
    EXPECT_EQ(list, (std::vector<TWinControl*>{a, b}));
    b->SetFocus();
    InputKey(b, VK_TAB);
    EXPECT_TRUE(a->Focused());
    InputKey(a, VK_TAB, {ssShift});
    EXPECT_TRUE(b->Focused());
}

// TabOrder is kept in each control rather than searched for: after any mix of
// adding, removing, freeing, reparenting and moving, it must still be the
// control's place among its parent's own windows in the tab list.
TEST(Focus, TabOrderFollowsEveryChangeToTheTabList) {
    // Plays 600 random changes on twelve controls and two parents, applies each one to a plain
    // vector model as well, and compares the two after every step.
    TRecorderForm f;
    TRecorder* panel = f.Rec;
    // The panel is a parent and also a child of the form, so it takes the first place in the
    // form's model and keeps taking part in the ordering there.
    std::vector<TWinControl*> parents{f.Form.get(), panel};
    std::vector<TRecorder*> pool;
    for (int i = 0; i < 12; ++i) pool.push_back(f.Add("P" + std::to_string(i), 0, 0, 5, 5));
    // What each parent's tab list should hold, moved the way SetTabOrder moves.
    std::vector<std::vector<TWinControl*>> model{{panel}, {}};
    for (TRecorder* r : pool) model[0].push_back(r);
    // A control is in at most one of the two lists, so erasing from both spares the search for its
    // parent.
    auto remove = [&](TRecorder* r) {
        for (auto& m : model) std::erase(m, static_cast<TWinControl*>(r));
    };
    auto check = [&](int step) {
        for (size_t p = 0; p < parents.size(); ++p) {
            // The form's tab list also holds the windows inside the panel, so it is narrowed to
            // the parent's own children before it is compared.
            std::vector<TWinControl*> all, own;
            parents[p]->GetTabOrderList(all);
            for (TWinControl* c : all)
                if (c->GetParent() == parents[p]) own.push_back(c);
            ASSERT_EQ(own, model[p]) << "step " << step;
            for (size_t i = 0; i < own.size(); ++i) ASSERT_EQ(own[i]->GetTabOrder(), int(i)) << "step " << step;
        }
        for (TRecorder* r : pool) {
            if (!r->GetParent()) {
                // Without a parent there is no list to have a place in, which -1 stands for.
                ASSERT_EQ(r->GetTabOrder(), -1) << "step " << step;
            }
        }
    };
    // A fixed seed gives the same sequence in each run, so the step named in a failure can be
    // reached again.
    std::mt19937 rng(45);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int step = 0; step < 600; ++step) {
        TRecorder* r = pool[size_t(pick(int(pool.size())))];
        switch (pick(5)) {
            case 0: {  // (re)parent, then order it at once, as a form being read does
                const size_t p = size_t(pick(2));
                // Setting the same parent again is skipped; the model would move the control to
                // the end for it.
                if (r->GetParent() == parents[p]) break;
                remove(r);
                r->SetParent(parents[p]);
                model[p].push_back(r);
                if (pick(2)) {
                    // The control is already in the list, so the position is valid. After the
                    // erase below the list is one shorter, and the highest value, size - 1, then
                    // means its end.
                    const int to = pick(int(model[p].size()));
                    r->SetTabOrder(to);
                    std::erase(model[p], static_cast<TWinControl*>(r));
                    model[p].insert(model[p].begin() + to, r);
                }
                break;
            }
            case 1:
                remove(r);
                r->SetParent(nullptr);
                break;
            case 2:
            case 3: {  // move, out-of-range values included
                // With a pool of 12 this gives -2 to 13, so values below and above any list occur.
                const int to = pick(int(pool.size()) + 4) - 2;
                r->SetTabOrder(to);
                for (auto& m : model) {
                    auto at = std::find(m.begin(), m.end(), static_cast<TWinControl*>(r));
                    // A control without a parent is in neither list, so SetTabOrder must have no
                    // effect on it; check then expects -1.
                    if (at == m.end()) continue;
                    m.erase(at);
                    // Clamped after the erase, to the shortened list: among four windows a
                    // position of 13 becomes 3, the last, and -2 becomes 0.
                    m.insert(m.begin() + std::clamp(to, 0, int(m.size())), r);
                }
                break;
            }
            case 4: {  // freed: its place goes to a new control at the end of the form's list
                // Taken out of the model first, while the pointer is still valid. The replacement
                // takes over the slot in the pool, which keeps its size at 12, and the step number
                // keeps the names distinct.
                remove(r);
                FreeObject(r);
                auto* fresh = f.Add("N" + std::to_string(step), 0, 0, 5, 5);
                *std::find(pool.begin(), pool.end(), r) = fresh;
                model[0].push_back(fresh);
                break;
            }
        }
        check(step);
    }
}

TEST(Keys, KeyDownAndKeyPressCanSwallow) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    auto* k = new TKeyRecorder(form.get());
    k->SetParent(form.get());
    V typed;
    k->SetOnKeyPress([&](TObject*, char& c) { typed.push_back(std::string(1, c)); });
    k->SetFocus();
    // The last argument is the text the key produces; it is what arrives as a key press.
    InputKey(k, 'A', {}, "a");
    EXPECT_EQ(typed, (V{"a"}));
    k->SwallowChar = 'b';
    InputKey(k, 'B', {}, "b");
    EXPECT_TRUE(k->Has("keypress 98"));
    // The event handler ran before the override swallowed the character, and
    // the control saw the key first.
    EXPECT_EQ(typed, (V{"a", "b"}));
}

TEST(Keys, ArrowsGoToTheFormUnlessTheControlWantsThem) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    auto* k = new TKeyRecorder(form.get());
    k->SetParent(form.get());
    k->SetFocus();
    InputKey(k, VK_LEFT);
    // An arrow the control does not claim is offered as a dialog key first. With nothing on the
    // form to move to, it still reaches the control as a key down.
    EXPECT_TRUE(k->Has("keydown 37"));  // no one took it as a dialog key
    k->Clear();
    k->WantArrows = true;
    InputKey(k, VK_DOWN);
    EXPECT_EQ(k->Log, (V{"keydown 40"}));
}

TEST(ModalForms, ShowModalReturnsTheResultThatClosedIt) {
    struct Case {
        TModalResult set;
        bool close;
        TModalResult expected;
    } cases[] = {{mrOk, false, mrOk}, {mrYes, false, mrYes}, {mrNone, true, mrCancel}};
    for (const auto& c : cases) {
        TOwned<TForm> form(CreateForm<TForm>(nullptr));
        TTimer timer(nullptr);
        timer.SetInterval(10);
        TForm* fp = form.get();
        // ShowModal does not return until the form closes, so the timer has to be set up before it
        // and fires inside its loop.
        timer.SetOnTimer([&](TObject*) {
            // Switched off first, so that it acts once even if the form takes longer than another
            // 10 ms to close.
            timer.SetEnabled(false);
            if (c.close) fp->Close();
            else fp->SetModalResult(c.set);
        });
        EXPECT_EQ(form->ShowModal(), c.expected);
        EXPECT_FALSE(form->GetVisible());
    }
}

// The modal loop sleeps until something happens; a worker thread's
// synchronised call is such a thing and wakes it.
TEST(ModalForms, AThreadsSynchronisedCallWakesTheWaitingLoop) {
    class TCloser : public TThread {
    public:
        // Created suspended: the base is built before Form is set, and Execute reads Form. Start
        // releases it when the object is complete.
        explicit TCloser(TForm* F) : TThread(true), Form(F) {}
        TForm* Form;
    protected:
        void Execute() override {
            // Gives the modal loop time to fall asleep, so that the call has to wake it and does
            // not merely find it busy.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // The lambda runs on the main thread, where the form may be touched.
            Synchronize([this] { Form->SetModalResult(mrOk); });
        }
    };
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    TCloser closer(form.get());
    closer.Start();
    EXPECT_EQ(form->ShowModal(), mrOk);
    // The thread has to be finished before closer and the form it points to are destroyed.
    closer.WaitFor();
}

TEST(Forms, ClientSizeAndFrame) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    form->SetBounds(192, 107, 530, 553);
    TRect frame = form->FrameMetrics();
    EXPECT_EQ(form->GetClientWidth(), 530 - frame.Left - frame.Right);
    EXPECT_EQ(form->GetClientHeight(), 553 - frame.Top - frame.Bottom);
    form->SetClientSize(200, 100);
    EXPECT_EQ(form->GetWidth(), 200 + frame.Left + frame.Right);
    // Setting the client size keeps the top left corner, so the client area still starts at 192,
    // 107 plus the frame.
    EXPECT_EQ(form->ClientToScreen(TPoint(0, 0)), TPoint(192 + frame.Left, 107 + frame.Top));
    // The centring is checked after Show, when the position setting has taken the place of the
    // bounds given above.
    form->SetPosition(poScreenCenter);
    form->Show();
    EXPECT_EQ(form->GetLeft(), (Screen->GetWidth() - form->GetWidth()) / 2);
    EXPECT_EQ(Screen->GetActiveForm(), form.get());
}

TEST(Forms, TheWindowKeepsToTheSizeConstraints) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    form->GetConstraints()->MinWidth = 300;
    form->GetConstraints()->MinHeight = 200;
    form->GetConstraints()->MaxWidth = 700;
    form->SetBounds(50, 50, 400, 300);
    form->Show();
    const TRect frame = form->FrameMetrics();
    const int fw = frame.Left + frame.Right, fh = frame.Top + frame.Bottom;
    auto* w = static_cast<QWidget*>(form->NativeWidget());
    // The constraints are for the whole form and Qt's limits for the area inside the frame, so the
    // frame is taken off. MaxHeight was not set, which leaves Qt's own maximum in place.
    EXPECT_EQ(w->minimumSize(), QSize(300 - fw, 200 - fh));
    EXPECT_EQ(w->maximumSize(), QSize(700 - fw, QWIDGETSIZE_MAX));
    // The window system resizing it cannot go past them.
    w->resize(10, 10);
    // The native window stops at its minimum, and adding the frame back gives the constraint
    // exactly.
    EXPECT_EQ(form->GetWidth(), 300);
    EXPECT_EQ(form->GetHeight(), 200);
    form->GetConstraints()->MinWidth = 0;
    // With MinWidth lifted, 250 is taken as it is, and the native minimum follows to 0.
    form->SetBounds(50, 50, 250, 300);
    EXPECT_EQ(w->minimumSize(), QSize(0, 200 - fh));
    EXPECT_EQ(form->GetWidth(), 250);
}

TEST(Forms, ABorderThatDoesNotSizeFixesTheWindowSize) {
    for (const TFormBorderStyle style : {bsSingle, bsDialog, bsToolWindow, bsSizeable}) {
        SCOPED_TRACE(int(style));
        TOwned<TForm> form(CreateForm<TForm>(nullptr));
        form->SetBorderStyle(style);
        form->SetBounds(50, 50, 400, 300);
        form->Show();
        auto* w = static_cast<QWidget*>(form->NativeWidget());
        // The window system resizing it: only a sizeable border follows.
        w->resize(200, 150);
        // Compares two truths: a width still at 400 must go with a style other than bsSizeable,
        // and a changed one with bsSizeable.
        EXPECT_EQ(form->GetWidth() == 400, style != bsSizeable);
        // The program still sizes it.
        form->SetBounds(50, 50, 500, 350);
        // The fixed size holds against the window system only, so SetBounds has to move the native
        // limits along with the size.
        EXPECT_EQ(form->GetWidth(), 500);
        EXPECT_EQ(form->GetHeight(), 350);
    }
}

// The windows on a form being freed go with the form's own window; none
// outlives the form, and a control taken off the form as it goes gets a live
// window on its new parent.
TEST(Forms, FreeingAFormFreesEveryWindowOnIt) {
    TRecorderForm other;
    auto* form = CreateForm<TForm>(nullptr);
    form->Show();
    // Owner and parent are given apart: the owner frees the control, the parent holds its window.
    auto add = [](TComponent* Owner, TWinControl* Parent) {
        auto* r = new TRecorder(Owner);
        r->SetParent(Parent);
        r->SetBounds(5, 5, 40, 30);
        return r;
    };
    TRecorder* panel = add(form, form);
    TRecorder* inner = add(form, panel);
    TRecorder* sibling = add(form, form);
    // Has no owner but this TOwned, so it outlives the form although its window sits on it.
    TOwned<TRecorder> moved(add(nullptr, form));
    // Runs while the form is being destroyed, which is the latest moment at which the control can
    // be taken off it.
    form->SetOnDestroy([&](TObject*) { moved->SetParent(other.Form.get()); });
    // A QPointer turns null when its widget is destroyed, so the windows can be asked about after
    // the form is gone. The moved control's old window is among them: it goes too, and a new one
    // is made on the other form.
    std::vector<QPointer<QWidget>> windows{QXWidget(panel), QXWidget(inner), QXWidget(sibling), QXWidget(moved.get())};

    TRecorder* alone = add(form, form);
    QPointer<QWidget> aloneWindow = QXWidget(alone);
    FreeObject(alone);
    EXPECT_TRUE(aloneWindow.isNull());  // its parent stays: it goes at once

    FreeObject(form);
    for (const QPointer<QWidget>& w : windows) EXPECT_TRUE(w.isNull());
    ASSERT_NE(QXWidget(moved.get()), nullptr);
    EXPECT_EQ(QXWidget(moved.get())->parentWidget(), QXWidget(other.Form.get()));
    const int paints = moved->Paints;
    // The new window must really paint and not just exist; the count is compared with the one
    // before, as moving may have painted already.
    moved->Repaint();
    EXPECT_GT(moved->Paints, paints);
}

TEST(Forms, OnCreateOnShowOnDestroyInOrder) {
    V events;
    struct TEventForm : TForm {
        using TForm::TForm;
        V* Events = nullptr;
    };
    // Built with plain new so that the handlers are in place before AfterConstruction, which is
    // what raises OnCreate.
    TEventForm* f = new TEventForm(nullptr);
    f->Events = &events;
    f->SetOnCreate([&](TObject*) { events.push_back("create"); });
    f->SetOnShow([&](TObject*) { events.push_back("show"); });
    f->SetOnDestroy([&](TObject*) { events.push_back("destroy"); });
    f->AfterConstruction();
    f->Show();
    FreeObject(f);
    EXPECT_EQ(events, (V{"create", "show", "destroy"}));
}
