// A test form that reads a form file and records what its handlers hear.
#pragma once

#include "controltest.h"
#include "filer/filer.h"
#include "stdctrls/comctrls.h"
#include "windows/dragdrop.h"
#include "windows/forms.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

// The constructor binds each handler under a name, so form text can hook events up by that name,
// and the binding has to be done before the text is read. LoadForm keeps that order by creating
// the form first.
class TStdForm : public TForm {
    QX_CLASS(TStdForm)
public:
    explicit TStdForm(TComponent* AOwner) : TForm(AOwner) {
        BindMethod("Note", &TStdForm::Note);
        BindMethod("ListChange", &TStdForm::ListChange);
        BindMethod("ListSelect", &TStdForm::ListSelect);
        BindMethod("ListMouseDown", &TStdForm::ListMouseDown);
        BindMethod("DirStartDrag", &TStdForm::DirStartDrag);
        BindMethod("BoxPaint", &TStdForm::BoxPaint);
    }
    std::vector<std::string> Log;
    std::function<void(TObject*)> OnBoxPaint;
    std::function<void(TDragObject*&)> OnDirStartDrag;

    static std::string NameOf(TObject* O) {
        if (auto* c = dynamic_cast<TComponent*>(O)) return c->GetName();
        return "?";
    }
    void Note(TObject* Sender) { Log.push_back(NameOf(Sender)); }
    // Change indexes kinds directly, so the table must stay in the order of the enum's values. A
    // missing item or an empty selection is written as "-", as in "change A state selected=-".
    void ListChange(TObject* Sender, TListItem* Item, TItemChange Change) {
        static const char* kinds[] = {"text", "image", "state"};
        auto* lv = static_cast<TListView*>(Sender);
        TListItem* sel = lv->GetSelected();
        Log.push_back("change " + (Item ? Item->GetCaption() : std::string("-")) + " " + kinds[Change] +
                      " selected=" + (sel ? sel->GetCaption() : std::string("-")));
    }
    void ListSelect(TObject*, TListItem* Item, bool Selected) {
        Log.push_back("select " + Item->GetCaption() + (Selected ? " on" : " off"));
    }
    void ListMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
        auto* lv = static_cast<TListView*>(Sender);
        TListItem* at = lv->GetItemAt(X, Y);
        Log.push_back("down " + (at ? at->GetCaption() : std::string("nothing")));
    }
    // DragObject is passed by reference so that the callback can put in an object of its own. With
    // no callback set it stays as the caller passed it.
    void DirStartDrag(TObject*, TDragObject*& DragObject) {
        if (OnDirStartDrag) OnDirStartDrag(DragObject);
    }
    void BoxPaint(TObject* Sender) {
        if (OnBoxPaint) OnBoxPaint(Sender);
    }
};

// A shown form read from Body (the lines between the form's own header and end).
inline TOwned<TStdForm> LoadForm(const std::string& Body) {
    // Body goes in just before the closing "end", so its last line needs its own line break.
    TOwned<TStdForm> f(CreateForm<TStdForm>(nullptr));
    f->SetPosition(poDesigned);
    ReadComponentText(f.get(), "object StdForm: TStdForm\n  Left = 100\n  Top = 100\n  Width = 480\n"
                               "  Height = 360\n" + Body + "end\n");
    f->Show();
    return f;
}

// The cast of a null pointer is null too, so a missing name and a component of the wrong type both
// throw, and callers need no check.
template <class T> T* Find(TComponent* Root, const std::string& Name) {
    auto* c = dynamic_cast<T*>(Root->FindComponent(Name));
    if (!c) throw Exception("no " + Name);
    return c;
}

// Button is the one that changed, Buttons those held once the event has happened. sendEvent
// delivers before it returns, so the event can live on the stack and a test can check the effects
// at once.
inline void QtMouse(QWidget* W, QEvent::Type Type, QPoint P, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
    QMouseEvent e(Type, QPointF(P), QPointF(W->mapToGlobal(P)), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

inline void QtClick(QWidget* W, QPoint P) {
    QtMouse(W, QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton);
    QtMouse(W, QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton);
}
