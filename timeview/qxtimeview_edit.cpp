// In-place editing of item captions: the editor, opening and closing it,
// and the private message that closes it once its key handling is over.
#include "qxtimeview.h"
#include "windows/dragdrop.h"
#include "windows/forms.h"

#include <algorithm>
#include <utility>

namespace {

// The height of a line of Font. The view's canvas keeps the metrics of the
// font it last drew with, most often the view's own: asked there, a new
// editor measures nothing.
int LineHeightOf(TCanvas* Canvas, TFont* Font) {
    if (Canvas && Canvas->GetFont()->SameAs(*Font)) return Canvas->TextHeight("Wg");
    TCanvas measure;
    measure.SetFont(Font);
    return measure.TextHeight("Wg");
}

}  // namespace

// ---------------------------------------------------------------- the view's side

bool TQXTimeView::CanEdit(TQXTimeViewItem* Item) {
    bool canEdit = true;
    if (FOnEditingItem) FOnEditingItem(this, Item, canEdit);
    return canEdit;
}

bool TQXTimeView::EditItem(TQXTimeViewItem* Item, TQXTimeviewDay* Day) {
    HideItemEditor(true);
    // Only this view's items, on a day it shows, with a window to edit in.
    if (!Item || Item == FEditedItem || !Owns(Item) || !Day || Day->GetView() != this || Day->GetIndex() < 0 ||
        !Day->Contains(Item) || !HandleAllocated())
        return false;
    TWatch watch(this, Item, Day);
    if (!CanEdit(Item) || !watch.Item || !watch.Day || !watch.Day->Contains(Item)) return false;
    ScrollInView(Item, Day);
    FEditedItem = Item;
    auto* editor = new TQXTVEditor(this);
    FEditor = editor;
    editor->SetColor(Item->GetAllDay() ? FAllDayItemSelectionColor : Item->GetColor());
    editor->SetFont(GetFont());
    TRect r = EditorRect(Item, Day);
    // A handler may have deleted the item, which closed this editor.
    if (FEditor != editor || !watch.Item || !watch.Day) return false;
    FEditorDay = watch.Day;
    editor->SetBounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
    editor->SetText(Item->GetCaption());
    editor->SetParent(this);
    if (editor->CanFocus()) editor->SetFocus();
    FEditing = FEditor == editor;
    return FEditing;
}

TRect TQXTimeView::EditorRect(TQXTimeViewItem* Item, TQXTimeviewDay* Day) {
    TRect r = Day->GetItemRect(Item);
    if (!Item->GetAllDay()) {
        const int g = GetGridTop(), h = GetClientHeight();
        r.Top = std::max(r.Top, g);
        r.Bottom = std::min(r.Bottom, h);
        // A short item still shows a whole line of its text: the editor
        // grows downward, and up only where the grid ends. The flat editor's
        // frame and text margin take a pixel each on both sides.
        const int line = LineHeightOf(GetCanvas(), GetFont()) + 4;
        if (r.Top < r.Bottom && r.Bottom - r.Top < line) {
            r.Bottom = std::min(r.Top + line, h);
            r.Top = std::max(g, std::min(r.Top, r.Bottom - line));
        }
    }
    if (FCustomEditing && FOnGetEditRect) FOnGetEditRect(this, Day, Item, r);
    return r;
}

void TQXTimeView::FollowEditor() {
    if (!FEditor || !FEditedItem || !FEditorDay || FPlacingEditor || !HandleAllocated()) return;
    struct TPlacing {
        bool& Flag;
        explicit TPlacing(bool& F) : Flag(F) { Flag = true; }
        ~TPlacing() { Flag = false; }
    } placing(FPlacingEditor);
    TQXTVEditor* editor = FEditor;
    TRect r = EditorRect(FEditedItem, FEditorDay);
    // The placement handler may have closed the editor.
    if (FEditor != editor) return;
    const int w = std::max(0, r.Width()), h = std::max(0, r.Height());
    if (editor->GetLeft() != r.Left || editor->GetTop() != r.Top || editor->GetWidth() != w || editor->GetHeight() != h)
        editor->SetBounds(r.Left, r.Top, w, h);
}

void TQXTimeView::HideItemEditor(bool Accept) {
    FEditing = false;
    FEditorDay = nullptr;
    if (!FEditor) return;
    std::string text = FEditor->GetText();
    TInplaceEdit::Release(std::exchange(FEditor, nullptr));
    TQXTimeViewItem* edited = FEditedItem;
    TWatch watch(this, edited, nullptr);
    if (Accept) {
        if (watch.Item && FOnEditedItem) {
            TQXTVEditedItemEvent handler = FOnEditedItem;  // outlives a handler that frees the view
            handler(this, watch.Item, text);
            if (!watch.ViewAlive()) return;
        }
        // The handler may delete the item; one that opens another editor
        // (the next item's) still has this item keep its text.
        if (watch.Item) {
            watch.Item->SetCaption(text);
            watch.Item->CreatedOnType = false;
        }
    } else if (watch.Item && watch.Item->CreatedOnType) {
        // A new item never accepted goes again.
        FEditedItem = nullptr;
        watch.Item->Delete();
    }
    if (watch.Item && FEditedItem == watch.Item) FEditedItem = nullptr;
    Invalidate();
}

void TQXTimeView::CloseEditor() {
    FEditing = false;
    FEditorDay = nullptr;
    if (FEditor) TInplaceEdit::Release(std::exchange(FEditor, nullptr));
    FEditedItem = nullptr;
}

void TQXTimeView::ItemColorChanged(TQXTimeViewItem* Item) {
    // An all-day item's editor keeps the selection colour.
    if (FEditor && FEditedItem == Item && !Item->GetAllDay()) FEditor->SetColor(Item->GetColor());
}

void TQXTimeView::WndProc(TMessage& Message) {
    if (Message.Msg == WM_QXTVHIDEEDITOR) {
        // A request from an editor that has been replaced since closes nothing.
        if (FEditor && FEditor->IsFor(Message)) HideItemEditor(Message.WParam != 0);
        return;
    }
    if (Message.Msg == WM_QXTVCANCELDRAG) {
        auto* object = dynamic_cast<TQXTimeViewItemDragObject*>(CurrentDragObject());
        if (object && !object->GetItem()) CancelDrag();
        return;
    }
    TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------- the editor

TQXTVEditor::TQXTVEditor(TComponent* AOwner) : TInplaceEdit(dynamic_cast<TWinControl*>(AOwner)) {
    if (TQXTimeView* view = View()) {
        SetImeMode(view->GetImeMode());
        SetImeName(view->GetImeName());
    }
}

TQXTimeView* TQXTVEditor::View() const { return dynamic_cast<TQXTimeView*>(GetHost()); }

void TQXTVEditor::CreateParams(TCreateParams& Params) {
    TInplaceEdit::CreateParams(Params);
    TQXTimeView* view = View();
    if (view && view->UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
    // Long captions wrap inside the item.
    Params.Style |= ES_MULTILINE;
    Params.Style &= ~ES_AUTOHSCROLL;
    if (view && view->GetEditedItem() && view->GetEditedItem()->GetAllDay()) Params.Style |= ES_CENTER;
}

void TQXTVEditor::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        PostClose(false);
        Key = 0;
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TQXTVEditor::KeyPress(char& Key) {
    TQXTimeView* view = View();
    if (Key == '\r' || Key == '\n') {
        PostClose(true);
        Key = 0;
    }
    TInplaceEdit::KeyPress(Key);
    // The application sees the keys typed into the editor as the view's.
    if (view && view->GetOnKeyPress()) view->GetOnKeyPress()(view, Key);
}

// The edit control's own answer: Enter, Escape and the arrows stay here
// instead of reaching the form's default and cancel buttons.
void TQXTVEditor::WMGetDlgCode(TMessage& Message) { TInplaceEdit::WMGetDlgCode(Message); }
