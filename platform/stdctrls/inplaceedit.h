// The in-place editor: an edit opened over part of an owner-drawn control to
// change one of its texts where it is shown.
#pragma once

#include "stdctrls/stdctrls.h"

#include <cstdint>

// Posted by an in-place editor to its control to end the edit once the key
// that asked has been handled: WParam 1 keeps the text, 0 drops it; LParam
// is the serial of the editor that asked, 0 for whichever editor is open.
inline constexpr uint32_t WM_INPLACECLOSE = WM_USER + 100;

// An edit owned and parented by the control it edits for (its host). It
// holds what every such editor needs, so that each control only says what
// its keys mean and what becomes of the text:
// - a serial, so that a close request from an editor that has been replaced
//   since closes nothing;
// - closing from inside its own handling of a message (a key, a press): it is
//   hidden at once and freed once that handling has returned;
// - the host, not the editor, stays its form's focused control;
// - a host freed while the editor is busy: the editor lets go of it and
//   frees itself once it is done.
class TInplaceEdit : public TCustomEdit {
    QX_CLASS(TInplaceEdit)
public:
    explicit TInplaceEdit(TWinControl* AHost);
    ~TInplaceEdit() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The control it edits for; none once that has gone.
    TWinControl* GetHost() const { return FHost; }
    // Tells this editor's requests from those of an editor before it.
    uint32_t GetSerial() const { return FSerial; }
    // True while the editor handles a message; it outlives that.
    bool GetHandlingKey() const { return FBusy > 0; }
    bool GetClosed() const { return FClosed; }

    // Asks the host, through its message queue, to end this edit.
    void PostClose(bool Accept);
    // Whether a close request that reached the host is this editor's own.
    bool IsFor(const TMessage& Message) const {
        return Message.LParam == 0 || uintptr_t(Message.LParam) == FSerial;
    }

    // Ends an editor: freed at once, or, while it is busy, hidden now and
    // freed once its handling has returned. Nothing when Editor is null.
    static void Release(TInplaceEdit* Editor);

private:
    static constexpr uint32_t WM_INPLACEFREE = WM_USER + 101;
    // The host is going while the editor is busy: it leaves the host (its
    // owner, parent and window) and goes on its own.
    void LeaveHost();
    TWinControl* FHost;
    uint32_t FSerial;
    int FBusy = 0;
    bool FClosed = false;
};
