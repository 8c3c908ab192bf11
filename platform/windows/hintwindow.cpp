// The hint window: a topmost tool window that shows a hint text without
// taking the focus.
#include "windows/hintwindow.h"

// Shows a hint text in a small popup window. Measuring gives a size at the origin; activation
// takes a screen rectangle, keeps the text as the caption and shows the window, and painting reads
// the caption back. Measuring and painting use the same font and wrapping flags, so lines break
// alike.
THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clInfoBk);
    GetCanvas()->GetFont()->Assign(GetFont());
    GetFont()->SetColor(clInfoText);
    TControl::SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Assigned rather than or-ed in, so the styles the base class chose are dropped.
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WindowClassStyle |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
    TRect r(0, 0, MaxWidth, 0);
    GetCanvas()->SetFont(GetFont());
    DrawText(GetCanvas(), AHint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
    // Paint starts the text 2 pixels in, so a text of 100 by 13 needs 106 by 17.
    r.Right += 6;
    r.Bottom += 4;  // the border and the text's top margin, so no line is cut
    return r;
}

void THintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
    SetCaption(AHint);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Left and top are corrected last, so an oversized hint keeps its beginning visible: 1200 wide
    // on a 1000 screen moves to -200, then back to 0.
    if (Rect.Bottom > sh) OffsetRect(Rect, 0, sh - Rect.Bottom);
    if (Rect.Right > sw) OffsetRect(Rect, sw - Rect.Right, 0);
    if (Rect.Left < 0) OffsetRect(Rect, -Rect.Left, 0);
    if (Rect.Top < 0) OffsetRect(Rect, 0, -Rect.Top);
    HandleNeeded();
    SetWindowPos(this, HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    TControl::SetVisible(true);
    Invalidate();
}

void THintWindow::ActivateHintData(TRect Rect, const std::string& AHint, void*) { ActivateHint(Rect, AHint); }

void THintWindow::ReleaseHandle() {
    TControl::SetVisible(false);
    DestroyHandle();
}

bool THintWindow::IsHintShowing() { return IsWindowVisible(this); }

void THintWindow::Paint() {
    TRect r = GetClientRect();
    r.Left += 2;
    r.Top += 2;
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    c->GetFont()->SetColor(clInfoText);
    c->SetBkMode(TRANSPARENT);
    DrawText(c, GetCaption(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DrawTextBiDiModeFlagsReadingOnly());
}

void THintWindow::WMNCPaint(TMessage&) {
    // This canvas covers the whole window, border included, and must be released after drawing.
    TCanvas* c = GetWindowCanvas(this);
    if (!c) return;
    TRect r(0, 0, GetWidth(), GetHeight());
    DrawEdge(c, r, BDR_RAISEDOUTER, BF_RECT);
    ReleaseWindowCanvas(this, c);
}
