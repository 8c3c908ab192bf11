// Hosting controls in an offscreen form and driving them like a user does.
#pragma once

#include "graphics/graphics.h"
#include "windows/controls.h"
#include "windows/forms.h"

#include <cstdlib>
#include <memory>
#include <string>

struct TFreeDeleter {
    void operator()(TObject* o) const { FreeObject(o); }
};
template <class T> using TOwned = std::unique_ptr<T, TFreeDeleter>;

// A form created the application's way; freed with FreeObject.
TOwned<TForm> MakeTestForm(int ClientWidth = 400, int ClientHeight = 300);

// A control of class T on a fresh form, with the given client size.
template <class T>
struct THosted {
    TOwned<TForm> Form;
    T* Control = nullptr;
    T* operator->() const { return Control; }
};

template <class T>
THosted<T> Host(int ClientWidth, int ClientHeight, int Left = 10, int Top = 10) {
    THosted<T> h;
    h.Form = MakeTestForm(ClientWidth + 2 * Left + 40, ClientHeight + 2 * Top + 40);
    h.Control = new T(h.Form.get());
    h.Control->SetParent(h.Form.get());
    h.Control->SetLeft(Left);
    h.Control->SetTop(Top);
    h.Control->SetClientSize(ClientWidth, ClientHeight);
    return h;
}

// The client area rendered now, as a bitmap.
std::unique_ptr<TBitmap> Grab(TWinControl* Control);
// Saves a bitmap under the test output folder and returns the file's path.
std::string SavePng(TBitmap* Bitmap, const std::string& Name);
// Delivers a window timer message as if the timer had elapsed.
void FireTimer(TWinControl* Control, uintptr_t Identifier);
// Runs posted messages and pending events.
void Pump();

// Pixels in R within Tolerance of Color on every channel: text is drawn
// smoothed, so its colour shows in the pixels the glyphs cover most.
inline int CountNear(TBitmap* B, const TRect& R, TColor Color, int Tolerance = 0x50) {
    const uint32_t want = uint32_t(ColorToRGB(Color));
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) {
            const uint32_t got = uint32_t(B->GetPixel(x, y));
            bool near = true;
            for (int shift = 0; shift < 24; shift += 8)
                near = near && std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= Tolerance;
            n += near ? 1 : 0;
        }
    return n;
}
