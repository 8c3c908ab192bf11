// A control that records what reaches it, in order.
#pragma once

#include "controltest.h"
#include "windows/controls.h"
#include "windows/forms.h"

#include <string>
#include <vector>

// The logging overrides call the inherited method first and append their line afterwards, so
// anything logged from inside the inherited call comes earlier in Log. Tests compare these strings
// exactly, so changing a format breaks them.
class TRecorder : public TCustomControl {
public:
    explicit TRecorder(TComponent* AOwner) : TCustomControl(AOwner) {}
    std::vector<std::string> Log;
    TColor Fill = clWhite;
    // These bits are merged in by CreateParams, so they must be set before the window is created
    // to have an effect.
    uint32_t ExtraStyle = 0, ExtraExStyle = 0;

    void Clear() { Log.clear(); }
    bool Has(const std::string& s) const { return std::find(Log.begin(), Log.end(), s) != Log.end(); }

    void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
        TCustomControl::MouseDown(B, S, X, Y);
        Log.push_back(Format("down %d %d,%d%s", {int64_t(B), int64_t(X), int64_t(Y),
                                                  std::string(S.Contains(ssDouble) ? " double" : "")}));
    }
    void MouseMove(TShiftState S, int X, int Y) override {
        TCustomControl::MouseMove(S, X, Y);
        Log.push_back(Format("move %d,%d%s", {int64_t(X), int64_t(Y), std::string(S.Contains(ssLeft) ? " left" : "")}));
    }
    void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override {
        TCustomControl::MouseUp(B, S, X, Y);
        Log.push_back(Format("up %d %d,%d", {int64_t(B), int64_t(X), int64_t(Y)}));
    }
    void Click() override {
        TCustomControl::Click();
        Log.push_back("click");
    }
    void DblClick() override {
        TCustomControl::DblClick();
        Log.push_back("dblclick");
    }
    void WndProc(TMessage& M) override {
        // This private message is logged with its WParam and goes no further. A test can post it
        // to see when queued messages are delivered.
        if (M.Msg == WM_USER + 100) {
            Log.push_back(Format("posted %d", {int64_t(M.WParam)}));
            return;
        }
        TCustomControl::WndProc(M);
    }
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override {
        TCustomControl::DragOver(Source, X, Y, State, Accept);
        // The table is indexed by State, so its order has to follow the values of TDragState.
        static const char* names[] = {"enter", "leave", "move"};
        Log.push_back(Format("drag %s %d,%d", {std::string(names[State]), int64_t(X), int64_t(Y)}));
        // AcceptDrops has the last word: it replaces whatever the inherited call or an event
        // handler put in Accept.
        Accept = AcceptDrops;
    }
    void DragDrop(TObject* Source, int X, int Y) override {
        TCustomControl::DragDrop(Source, X, Y);
        Log.push_back(Format("drop %d,%d", {int64_t(X), int64_t(Y)}));
        DropSource = Source;
    }
    void DoEndDrag(TObject* Target, int X, int Y) override {
        TCustomControl::DoEndDrag(Target, X, Y);
        // The cast assumes that a target is a component, since its name is read. A drag that ends
        // over nothing logs "end none".
        Log.push_back(std::string("end ") + (Target ? static_cast<TComponent*>(Target)->GetName() : "none"));
    }
    bool AcceptDrops = true;
    TObject* DropSource = nullptr;

protected:
    void CreateParams(TCreateParams& P) override {
        TCustomControl::CreateParams(P);
        P.Style |= ExtraStyle;
        P.ExStyle |= ExtraExStyle;
    }
    void Paint() override {
        // The whole client area gets one colour, so a test can check any pixel against Fill.
        // Painting is counted in Paints and not logged, which keeps repaints out of comparisons of
        // Log.
        GetCanvas()->GetBrush()->SetColor(Fill);
        GetCanvas()->FillRect(GetClientRect());
        ++Paints;
    }
    void WMTimer(TMessage& M) override {
        TCustomControl::WMTimer(M);
        Log.push_back(Format("timer %d", {int64_t(M.WParam)}));
    }
    void WMSize(TMessage& M) override {
        TCustomControl::WMSize(M);
        // The new size comes packed in LParam, with X as the width and Y as the height: 60 by 70
        // logs "size 60x70".
        TPoint p = PointFromLParam(M.LParam);
        Log.push_back(Format("size %dx%d", {int64_t(p.X), int64_t(p.Y)}));
    }
    void WMVScroll(TMessage& M) override {
        TCustomControl::WMVScroll(M);
        Log.push_back(Format("vscroll %d %d", {int64_t(LoWord(M.WParam)), int64_t(HiWord(M.WParam))}));
    }
    void WMCaptureChanged(TMessage& M) override {
        TCustomControl::WMCaptureChanged(M);
        Log.push_back("capturechanged");
    }
    void CMMouseLeave(TMessage& M) override {
        TCustomControl::CMMouseLeave(M);
        Log.push_back("leave");
    }
    void WMSetFocus(TMessage& M) override {
        TCustomControl::WMSetFocus(M);
        // WParam carries a pointer to the control losing the focus, not a window handle. Zero
        // means there was none.
        auto* other = reinterpret_cast<TComponent*>(M.WParam);
        Log.push_back("setfocus from " + (other ? other->GetName() : std::string("none")));
    }
    void WMKillFocus(TMessage& M) override {
        TCustomControl::WMKillFocus(M);
        auto* other = reinterpret_cast<TComponent*>(M.WParam);
        Log.push_back("killfocus to " + (other ? other->GetName() : std::string("none")));
    }
public:
    int Paints = 0;
};

// A recorder on a form; the form is freed with the fixture.
struct TRecorderForm {
    TOwned<TForm> Form;
    // The form owns the recorder, so this pointer must not be freed separately and is valid only
    // while Form lives.
    TRecorder* Rec;
    explicit TRecorderForm(int W = 100, int H = 80) {
        Form.reset(CreateForm<TForm>(nullptr));
        Form->SetBounds(50, 60, 300, 260);
        Form->Show();
        Rec = Add("Rec", 10, 10, W, H);
    }
    TRecorder* Add(const std::string& Name, int L, int T, int W, int H) {
        auto* r = new TRecorder(Form.get());
        r->SetName(Name);
        r->SetParent(Form.get());
        r->SetBounds(L, T, W, H);
        // Parenting and sizing can already log lines such as "size 100x80". Clearing last lets
        // each test begin with an empty Log.
        r->Clear();
        return r;
    }
};
