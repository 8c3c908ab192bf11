#include "stdctrls/inplaceedit.h"

#include "windows/forms.h"

namespace {
uint32_t gLastSerial = 0;
}  // namespace

TInplaceEdit::TInplaceEdit(TWinControl* AHost) : TCustomEdit(AHost), FHost(AHost), FSerial(++gLastSerial) {
    if (FSerial == 0) FSerial = ++gLastSerial;  // 0 means "any editor"
    SetTabStop(false);
    SetAutoSize(false);
    SetParentCtl3D(false);
    SetCtl3D(false);
    // The host's teardown reaches the editor even when it is not the host
    // that frees it (it may be busy then).
    if (FHost) FHost->FreeNotification(this);
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomEdit::Notification(AComponent, Operation);
    if (Operation != opRemove || !FHost || AComponent != FHost) return;
    if (GetHandlingKey()) LeaveHost();
    else FHost = nullptr;
}

void TInplaceEdit::LeaveHost() {
    TWinControl* host = FHost;
    FHost = nullptr;
    FClosed = true;
    if (host && Owner() == host) host->RemoveComponent(this);
    Hide();
    // Its window becomes one of its own, so that the host's going takes
    // nothing from under the handler still running.
    if (HandleAllocated()) SetParentWindow(this, nullptr);
    SetParent(nullptr);
}

void TInplaceEdit::PostClose(bool Accept) {
    if (FHost) PostMessage(FHost, WM_INPLACECLOSE, Accept ? 1 : 0, intptr_t(FSerial));
}

void TInplaceEdit::Release(TInplaceEdit* Editor) {
    if (!Editor) return;
    if (!Editor->GetHandlingKey()) {
        FreeObject(Editor);
        return;
    }
    // Closed from inside its own handling: out of sight now, freed once that
    // handling has returned.
    Editor->FClosed = true;
    if (Editor->FHost && Editor->FHost->IsDestroying()) Editor->LeaveHost();
    else Editor->Hide();
}

void TInplaceEdit::WndProc(TMessage& Message) {
    if (Message.Msg == WM_INPLACEFREE) {
        if (FClosed && !GetHandlingKey()) FreeObject(this);
        return;
    }
    struct TBusy {
        TInplaceEdit* Editor;
        explicit TBusy(TInplaceEdit* E) : Editor(E) { ++Editor->FBusy; }
        ~TBusy() {
            if (--Editor->FBusy > 0 || !Editor->FClosed) return;
            // Its host is gone: nobody else frees it, and nothing of the
            // editor is touched past this point.
            if (!Editor->FHost) FreeObject(Editor);
            else PostMessage(Editor, WM_INPLACEFREE, 0, 0);
        }
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;
    } busy(this);
    if (Message.Msg == WM_SETFOCUS && FHost) {
        // The host stays the focused control of its form; handing the focus
        // over to the editor itself would make the host exit.
        if (TCustomForm* form = GetParentForm()) {
            if (!form->SetFocusedControl(FHost)) return;
            Dispatch(Message);
            return;
        }
    }
    TCustomEdit::WndProc(Message);
}
