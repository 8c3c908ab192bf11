/*
 * Builds offscreen forms for tests, renders controls into bitmaps and delivers timer and posted
 * messages on demand.
 */
#include "controltest.h"
#include "testsupport.h"

TOwned<TForm> MakeTestForm(int ClientWidth, int ClientHeight) {
    TOwned<TForm> f(CreateForm<TForm>(nullptr));
    // poDesigned keeps the form at the bounds given next. The client size is set after them, so it
    // decides the final size.
    f->SetPosition(poDesigned);
    f->SetBounds(100, 100, 100, 100);
    f->SetClientSize(ClientWidth, ClientHeight);
    f->Show();
    return f;
}

std::unique_ptr<TBitmap> Grab(TWinControl* Control) {
    auto b = std::make_unique<TBitmap>();
    Control->PaintTo(b.get());
    return b;
}

std::string SavePng(TBitmap* Bitmap, const std::string& Name) {
    std::string path = TestOutputDir() + "/" + Name + ".png";
    Bitmap->SaveToPNG(path);
    return path;
}

void FireTimer(TWinControl* Control, uintptr_t Identifier) { Control->Perform(WM_TIMER, Identifier, 0); }

void Pump() { ProcessPostedMessages(); }
