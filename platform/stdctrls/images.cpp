/*
 * Draws a bitmap or a program's own painting on the parent's surface. A change to the picture
 * arrives through its OnChange in PictureChanged, which passes on transparency, resizes the
 * control under AutoSize and asks for a repaint; Paint then places the bitmap by DestRect. In form
 * files the pixels travel as one binary property, written when they differ from the ancestor's.
 */
#include "stdctrls/images.h"

#include "core/streams.h"
#include "filer/filer.h"

#include <cstring>

// The image's picture, with its pixels in form files as "Picture.Data": the
// BMP image of the bitmap.
class TImage::TImagePicture : public TPicture {
public:
    void DefineProperties(TFiler* Filer) override {
        TPicture::DefineProperties(Filer);
        bool hasData;
        if (auto* ancestor = dynamic_cast<TPicture*>(Filer->GetAncestor())) hasData = !SamePicture(ancestor);
        else hasData = !GetBitmap()->GetEmpty();
        Filer->DefineBinaryProperty(
            "Data",
            [this](TStream* s) {
                // An empty stream stands for a cleared picture: the writer below puts out no bytes
                // when an inherited picture was removed.
                if (s->GetSize() == 0) Assign(nullptr);
                else GetBitmap()->LoadFromStream(s);
            },
            [this](TStream* s) {
                if (!GetBitmap()->GetEmpty()) GetBitmap()->SaveToStream(s);
            },
            hasData);
    }
private:
    // Compares the saved BMP bytes; an empty bitmap counts as zero bytes, and memcmp is skipped
    // when both are empty.
    bool SamePicture(TPicture* Other) {
        TMemoryStream a, b;
        if (!GetBitmap()->GetEmpty()) GetBitmap()->SaveToStream(&a);
        if (!Other->GetBitmap()->GetEmpty()) Other->GetBitmap()->SaveToStream(&b);
        return a.GetSize() == b.GetSize() &&
               (a.GetSize() == 0 || std::memcmp(a.Memory(), b.Memory(), size_t(a.GetSize())) == 0);
    }
};

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TImagePicture>()) {
    FControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

// The handler captures this, so it is dropped before the picture is destroyed.
TImage::~TImage() { FPicture->OnChange = nullptr; }

void TImage::PictureChanged() {
    TBitmap* b = FPicture->GetBitmap();
    b->SetTransparent(FTransparent);
    // While loading, the size is left alone; Loaded calls this again once the properties are in.
    if (FAutoSize && !b->GetEmpty() && !IsLoading()) SetBounds(FLeft, FTop, b->GetWidth(), b->GetHeight());
    Invalidate();
}

// Stretch wins over Center. A 45 by 25 picture centred in a 105 by 105 client gives x = 30, y = 40
// and the rectangle (30, 40, 75, 65). A larger picture gets negative offsets, so it overhangs both
// sides.
TRect TImage::DestRect() {
    int w = FPicture->GetWidth(), h = FPicture->GetHeight();
    TRect client = GetClientRect();
    if (FStretch) return client;
    if (FCenter) {
        int x = (client.Width() - w) / 2, y = (client.Height() - h) / 2;
        return TRect(x, y, x + w, y + h);
    }
    return TRect(0, 0, w, h);
}

void TImage::Paint() {
    TCanvas* c = GetCanvas();
    TBitmap* b = FPicture->GetBitmap();
    if (b->GetEmpty()) return;
    if (FStretch) c->StretchDraw(DestRect(), b);
    else c->Draw(DestRect().Left, DestRect().Top, b);
}

void TImage::Loaded() {
    TGraphicControl::Loaded();
    PictureChanged();
}

void TImage::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    Invalidate();
}

// Turning it off keeps the present size.
void TImage::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    PictureChanged();
}

void TImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    PictureChanged();
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    if (FOnPaint) FOnPaint(this);
}

QX_PUBLISHED(TImage, TGraphicControl) {
    P.Bool("AutoSize", &TImage::GetAutoSize, &TImage::SetAutoSize, false);
    P.Bool("Center", &TImage::GetCenter, &TImage::SetCenter, false);
    P.Object("Picture", &TImage::GetPicture);
    P.Bool("Stretch", &TImage::GetStretch, &TImage::SetStretch, false);
    P.Bool("Transparent", &TImage::GetTransparent, &TImage::SetTransparent, false);
}

QX_PUBLISHED(TPaintBox, TGraphicControl) {
    P.Event("OnPaint", &TPaintBox::GetOnPaint, &TPaintBox::SetOnPaint);
}
