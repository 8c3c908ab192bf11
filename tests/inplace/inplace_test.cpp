// What the in-place editor guarantees alike for the group bar, the planner,
// the tree chart and the contacts table: handlers that free the control from
// inside the editor's handling, the edited object deleted under the editor,
// a second edit opened from the first one's end event, stale close requests,
// and presses of every button while the editor is open.
#include "controltest.h"
#include "qxbar.h"
#include "qxcontactstable.h"
#include "qxtimeview.h"
#include "qxtreeview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// One control with two texts to edit, A and B, as the shared cases see it.
struct TTarget {
    virtual ~TTarget() = default;
    virtual TWinControl* Make(TForm* Form) = 0;
    virtual bool OpenA() = 0;
    virtual bool OpenB() = 0;
    virtual void DeleteA() = 0;
    virtual std::string TextA() = 0;
    virtual std::string TextB() = 0;
    // The control's event that hears of an accepted edit.
    virtual void OnAccepted(std::function<void()> Handler) = 0;
    virtual TInplaceEdit* Editor() = 0;
    // Whether an edit may be opened from inside that event.
    virtual bool OpensFromTheEndEvent() const { return true; }
};

struct TBarTarget : TTarget {
    TQXBar* Bar = nullptr;
    TQXBarItem *A = nullptr, *B = nullptr;
    TWinControl* Make(TForm* Form) override {
        Bar = new TQXBar(Form);
        Bar->SetParent(Form);
        Bar->SetBounds(10, 10, 160, 260);
        TQXBarItems* items = Bar->GetGroups()->Add("Group")->GetItems();
        A = items->Add("a", 0);
        B = items->Add("b", 1);
        return Bar;
    }
    bool OpenA() override { return Bar->EditItem(A); }
    bool OpenB() override { return Bar->EditItem(B); }
    void DeleteA() override { A->Delete(); }
    std::string TextA() override { return A->GetCaption(); }
    std::string TextB() override { return B->GetCaption(); }
    void OnAccepted(std::function<void()> Handler) override {
        Bar->SetOnEditedItem([Handler](TObject*, TQXBarItem*, std::string&) { Handler(); });
    }
    TInplaceEdit* Editor() override { return Bar->GetEditor(); }
};

struct TPlannerTarget : TTarget {
    static constexpr TDateTime kDay = 45000;
    TQXTimeView* View = nullptr;
    TQXTimeViewItem *A = nullptr, *B = nullptr;
    TWinControl* Make(TForm* Form) override {
        View = new TQXTimeView(Form);
        View->SetParent(Form);
        View->SetBounds(10, 10, 300, 400);
        View->SetDateRange(kDay, 1);
        A = View->GetItems()->Add("a", kDay + 9.0 / 24, kDay + 10.0 / 24, false);
        B = View->GetItems()->Add("b", kDay + 11.0 / 24, kDay + 12.0 / 24, false);
        View->ScrollInView(A, View->GetDay(0));
        return View;
    }
    bool OpenA() override { return View->EditItem(A, View->GetDay(0)); }
    bool OpenB() override { return View->EditItem(B, View->GetDay(0)); }
    void DeleteA() override { A->Delete(); }
    std::string TextA() override { return A->GetCaption(); }
    std::string TextB() override { return B->GetCaption(); }
    void OnAccepted(std::function<void()> Handler) override {
        View->SetOnEditedItem([Handler](TObject*, TQXTimeViewItem*, std::string&) { Handler(); });
    }
    TInplaceEdit* Editor() override { return View->GetEditor(); }
};

struct TTreeTarget : TTarget {
    TQXTreeView* Tree = nullptr;
    TQXTreeNode *A = nullptr, *B = nullptr;
    TWinControl* Make(TForm* Form) override {
        Tree = new TQXTreeView(Form);
        Tree->SetParent(Form);
        Tree->SetBounds(10, 10, 300, 300);
        A = Tree->GetItems()->AddChild(nullptr, "a");
        B = Tree->GetItems()->AddChild(nullptr, "b");
        return Tree;
    }
    bool OpenA() override { return A->EditText(); }
    bool OpenB() override { return B->EditText(); }
    void DeleteA() override { A->Delete(); }
    std::string TextA() override { return A->GetText(); }
    std::string TextB() override { return B->GetText(); }
    void OnAccepted(std::function<void()> Handler) override {
        Tree->SetOnEdited([Handler](TObject*, TQXTreeNode*, std::string&) { Handler(); });
    }
    TInplaceEdit* Editor() override { return Tree->GetEditor(); }
    // The edit being stored is the only one while OnEdited runs.
    bool OpensFromTheEndEvent() const override { return false; }
};

struct TContactsTarget : TTarget {
    TQXContactsTable* Table = nullptr;
    TQXContactsTableItem *A = nullptr, *B = nullptr;
    TWinControl* Make(TForm* Form) override {
        Table = new TQXContactsTable(Form);
        Table->SetParent(Form);
        Table->SetBounds(10, 10, 348, 200);
        A = Table->GetItems()->Add("Ann");
        A->GetSubItems()->Add("Tel=a");
        A->Update();
        B = Table->GetItems()->Add("Bob");
        B->GetSubItems()->Add("Tel=b");
        B->Update();
        return Table;
    }
    bool OpenA() override { return A->EditSubItem(0); }
    bool OpenB() override { return B->EditSubItem(0); }
    void DeleteA() override { A->Delete(); }
    std::string TextA() override { return A->GetSubItems()->Get(0); }
    std::string TextB() override { return B->GetSubItems()->Get(0); }
    void OnAccepted(std::function<void()> Handler) override {
        Table->SetOnEditedSubItem([Handler](TObject*, TQXContactsTableItem*, int, std::string&) { Handler(); });
    }
    TInplaceEdit* Editor() override { return Table->GetEditor(); }
    bool OpensFromTheEndEvent() const override { return false; }
};

struct TTargetCase {
    const char* Name;
    std::function<std::unique_ptr<TTarget>()> New;
    // How the controls store a value: the contacts table keeps a pair's name.
    std::string (*Stored)(const std::string& Typed, char Which);
};

// Names the control in test output, not its bytes.
void PrintTo(const TTargetCase& Case, std::ostream* Out) { *Out << Case.Name; }

std::string Plain(const std::string& Typed, char) { return Typed; }
std::string Pair(const std::string& Typed, char) { return "Tel=" + Typed; }

const TTargetCase kTargets[] = {
    {"Bar", [] { return std::unique_ptr<TTarget>(new TBarTarget); }, Plain},
    {"Planner", [] { return std::unique_ptr<TTarget>(new TPlannerTarget); }, Plain},
    {"TreeChart", [] { return std::unique_ptr<TTarget>(new TTreeTarget); }, Plain},
    {"ContactsTable", [] { return std::unique_ptr<TTarget>(new TContactsTarget); }, Pair},
};

class InplaceEditor : public ::testing::TestWithParam<TTargetCase> {
public:
    TOwned<TForm> Form = MakeTestForm(520, 460);
    std::unique_ptr<TTarget> T = GetParam().New();
    TWinControl* Control = T->Make(Form.get());
    TEdit* Other = nullptr;

    void SetUp() override {
        Form->Show();
        Other = new TEdit(Form.get());
        Other->SetParent(Form.get());
        Other->SetBounds(380, 10, 100, 24);
        Control->SetFocus();
    }
    // Frees the control the way a handler does; the test hears of it.
    void FreeControl() {
        FreeObject(Control);
        Control = nullptr;
    }
    void Type(const std::string& Text) {
        T->Editor()->SetText(Text);
        T->Editor()->SelectAll();
    }
    void Enter() { InputKey(T->Editor(), VK_RETURN, {}, "\r"); }
    void Escape() { InputKey(T->Editor(), VK_ESCAPE, {}, "\x1b"); }
    // The widget Qt gives a press at the middle of the editor.
    QWidget* EditorWidget() {
        auto* w = static_cast<QWidget*>(T->Editor()->NativeWidget());
        QWidget* inner = w->childAt(w->width() / 2, w->height() / 2);
        return inner ? inner : w;
    }
};

// ---------------------------------------------------------------- the control freed from inside a handler

struct TFreeCase {
    const char* Name;
    std::function<void(InplaceEditor&, std::function<void()>)> Arm;  // where the handler goes
    std::function<void(InplaceEditor&)> Act;                          // what the user does
};

TEST_P(InplaceEditor, TheControlFreedFromInsideEachHandlerLeavesNothingBehind) {
    const TFreeCase cases[] = {
        {"a key the form previews",
         [](InplaceEditor& F, std::function<void()> H) {
             F.Form->SetKeyPreview(true);
             F.Form->SetOnKeyDown([H](TObject*, uint16_t& Key, TShiftState) {
                 if (Key == 'X') H();
             });
         },
         [](InplaceEditor& F) { InputKey(F.T->Editor(), 'X', {}, "x"); }},
        {"Enter, previewed by the form",
         [](InplaceEditor& F, std::function<void()> H) {
             F.Form->SetKeyPreview(true);
             F.Form->SetOnKeyDown([H](TObject*, uint16_t& Key, TShiftState) {
                 if (Key == VK_RETURN) H();
             });
         },
         [](InplaceEditor& F) { F.Enter(); }},
        {"Escape, previewed by the form",
         [](InplaceEditor& F, std::function<void()> H) {
             F.Form->SetKeyPreview(true);
             F.Form->SetOnKeyDown([H](TObject*, uint16_t& Key, TShiftState) {
                 if (Key == VK_ESCAPE) H();
             });
         },
         [](InplaceEditor& F) { F.Escape(); }},
        {"the accepted edit's event", [](InplaceEditor& F, std::function<void()> H) { F.T->OnAccepted(H); },
         [](InplaceEditor& F) { F.Enter(); }},
        {"focus moving to another control",
         [](InplaceEditor& F, std::function<void()> H) { F.Control->SetOnExit([H](TObject*) { H(); }); },
         [](InplaceEditor& F) { F.Other->SetFocus(); }},
    };
    for (const TFreeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!Control) {
            T = GetParam().New();
            Control = T->Make(Form.get());
            Control->SetFocus();
        }
        Form->SetKeyPreview(false);
        Form->SetOnKeyDown(nullptr);
        ASSERT_TRUE(T->OpenA());
        c.Arm(*this, [this] { FreeControl(); });
        c.Act(*this);
        Pump();
        Pump();
        EXPECT_EQ(Control, nullptr);
        // What is left on the form still works.
        Other->SetFocus();
        InputKey(Other, 'Y', {}, "y");
        EXPECT_EQ(Other->GetText().back(), 'y');
    }
    Form->SetOnKeyDown(nullptr);
}

// ---------------------------------------------------------------- the edited object deleted

TEST_P(InplaceEditor, TheEditedObjectDeletedUnderTheEditorClosesItAndTheNextEditWorks) {
    ASSERT_TRUE(T->OpenA());
    Type("typed");
    InputKey(T->Editor(), 'Z', {}, "z");  // a key whose handling is still to be pumped
    T->DeleteA();
    EXPECT_EQ(T->Editor(), nullptr);
    Pump();
    EXPECT_EQ(T->Editor(), nullptr);
    ASSERT_TRUE(T->OpenB());
    Type("B2");
    Enter();
    Pump();
    EXPECT_EQ(T->Editor(), nullptr);
    EXPECT_EQ(T->TextB(), GetParam().Stored("B2", 'b'));
}

// ---------------------------------------------------------------- a second edit from the end event

TEST_P(InplaceEditor, ASecondEditOpenedFromTheEndEventKeepsTheFirstText) {
    bool opened = false;
    T->OnAccepted([&] {
        // Told before or after the closing editor has gone, as each control's order has it.
        TInplaceEdit* closing = T->Editor();
        opened = T->OpenB() && T->Editor() && T->Editor() != closing;
    });
    ASSERT_TRUE(T->OpenA());
    Type("A2");
    Enter();
    Pump();
    EXPECT_EQ(T->TextA(), GetParam().Stored("A2", 'a'));
    EXPECT_EQ(opened, T->OpensFromTheEndEvent());
    if (T->OpensFromTheEndEvent()) {
        ASSERT_NE(T->Editor(), nullptr);
        EXPECT_TRUE(T->Editor()->GetVisible());
        // The second edit is a whole one: it keeps and stores its own text.
        T->OnAccepted([] {});
        Type("B2");
        Enter();
        Pump();
        EXPECT_EQ(T->TextB(), GetParam().Stored("B2", 'b'));
    } else {
        EXPECT_EQ(T->Editor(), nullptr);
    }
    EXPECT_EQ(T->Editor(), nullptr);
}

// ---------------------------------------------------------------- stale close requests

TEST_P(InplaceEditor, ACloseRequestOfAnEditorThatHasGoneClosesNothing) {
    ASSERT_TRUE(T->OpenA());
    const uint32_t first = T->Editor()->GetSerial();
    Escape();
    Pump();
    ASSERT_TRUE(T->OpenB());
    TInplaceEdit* second = T->Editor();
    EXPECT_NE(second->GetSerial(), first);
    PostMessage(Control, WM_INPLACECLOSE, 1, intptr_t(first));
    Pump();
    EXPECT_EQ(T->Editor(), second);
    Type("B2");
    Enter();
    Pump();
    EXPECT_EQ(T->Editor(), nullptr);
    EXPECT_EQ(T->TextB(), GetParam().Stored("B2", 'b'));
}

// ---------------------------------------------------------------- presses while the editor is open

TEST_P(InplaceEditor, APressOfAnyButtonWhileTheEditorIsOpenNeverTouchesAFreedWindow) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(button));
        if (!T->Editor()) {
            ASSERT_TRUE(T->OpenA());
        }
        // On the editor itself, as Qt delivers it: the press, the context
        // menu a right press brings, the release.
        QPointer<QWidget> target = EditorWidget();
        const QPoint local(target->width() / 2, target->height() / 2), global = target->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), button, button, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        ASSERT_FALSE(target.isNull());
        if (button == Qt::RightButton) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, local, global);
            QApplication::sendEvent(target, &menu);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        Pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Either the editor is still there and shown, or its window has gone.
        if (T->Editor()) EXPECT_TRUE(T->Editor()->GetVisible());
        else EXPECT_TRUE(target.isNull());
    }
    // A left press on the control away from the editor ends the edit.
    if (!T->Editor()) {
        ASSERT_TRUE(T->OpenA());
    }
    const TPoint away(Control->GetClientWidth() - 3, Control->GetClientHeight() - 3);
    InputMouseDown(Control, away.X, away.Y);
    InputMouseUp(Control, away.X, away.Y);
    Pump();
    EXPECT_EQ(T->Editor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Controls, InplaceEditor, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TTargetCase>& I) { return std::string(I.param.Name); });

}  // namespace
