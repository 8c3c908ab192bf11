/*
 * Keeps a list of equally sized ARGB pictures, one TBitmap each, and draws them on a canvas either
 * as they are or greyed. Whatever comes in, be it a bitmap, a strip, a resource or a form-file
 * stream, is cut or padded to FWidth by FHeight by FitPicture before it joins FImages, so the
 * drawing code need not check picture sizes. Edits end in Change, which tells the registered links
 * and then OnChange, or merely notes the change while an update is open. Links and lists point at
 * each other, so whichever goes first has to detach itself from the other.
 */
#include "graphics/imagelist.h"

#include "core/resources.h"
#include "core/streams.h"
#include "filer/filer.h"
#include "graphics/canvas.h"
#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>

// ---------------------------------------------------------------- change links

TChangeLink::~TChangeLink() {
    // Without this the list would keep a pointer to a dead link and call it at its next change.
    if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    if (OnChange) OnChange(FSender);
}

// ---------------------------------------------------------------- image lists

namespace {

// Upper bound for either side, shared by the constructor, the setters and the stream check.
constexpr int kMaxImageSide = 32767;
// Taken low byte first, the bytes are 51 58 49 4C, which spell the tag.
constexpr uint32_t kStreamMagic = 0x4C495851;  // "QXIL"
constexpr int32_t kStreamVersion = 1;

// A picture of the list's size: transparent where nothing of Src lands.
QImage FitPicture(const QImage& Src, int Width, int Height, int SrcX = 0) {
    // ApplyMask and AddMasked walk scan lines as QRgb, which relies on this 32-bit format.
    QImage pic(Width, Height, QImage::Format_ARGB32);
    pic.fill(Qt::transparent);
    if (!Src.isNull()) {
        QPainter p(&pic);
        // Source mode copies colour and alpha as they are instead of blending them with the
        // cleared picture.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Nothing is scaled: a larger source is cropped, and a smaller one leaves the rest
        // transparent.
        p.drawImage(QPoint(0, 0), Src, QRect(SrcX, 0, Width, Height));
    }
    return pic;
}

// Mask pixels that are not black stay transparent.
void ApplyMask(QImage& Pic, const QImage& Mask, int MaskX = 0) {
    for (int y = 0; y < Pic.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(Pic.scanLine(y));
        for (int x = 0; x < Pic.width(); ++x) {
            const int mx = x + MaskX;
            // Only the colour bits of the mask count, not its alpha. Picture pixels lying beyond
            // the mask's edge are kept.
            if (mx < Mask.width() && y < Mask.height() && (Mask.pixel(mx, y) & 0xFFFFFF) != 0) line[x] = 0;
        }
    }
}

// The classic disabled look: the picture's dark parts embossed in the button
// shadow colour over a highlight-coloured copy one pixel lower right.
QImage Greyed(const QImage& Pic) {
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    const QRgb light = ToQColor(clBtnHighlight).rgb();
    QImage out(Pic.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    auto dark = [&](int x, int y) {
        // Positions outside the picture count as not dark, so the x - 1, y - 1 lookup works in the
        // first row and column.
        if (x < 0 || y < 0 || x >= Pic.width() || y >= Pic.height()) return false;
        QRgb c = Pic.pixel(x, y);
        return qAlpha(c) >= 128 && qGray(c) < 192;
    };
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // The shadow wins over the highlight. A lone black pixel at (3,3) gives shadow at
            // (3,3) and light at (4,4), but if (4,4) is dark too it becomes shadow.
            if (dark(x, y)) out.setPixel(x, y, shadow);
            else if (dark(x - 1, y - 1)) out.setPixel(x, y, light);
        }
    return out;
}

// The caller owns the result; here it goes straight into a unique_ptr in FImages.
TBitmap* NewPicture(QImage Image) {
    auto* b = new TBitmap();
    b->Image().Image = std::move(Image);
    return b;
}

}  // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(TComponent* AOwner, int32_t Width, int32_t Height) : TComponent(AOwner) {
    // The lower bound of 1 matters beyond drawing, as strips are divided by FWidth to count their
    // pictures.
    FWidth = std::clamp(Width, 1, kMaxImageSide);
    FHeight = std::clamp(Height, 1, kMaxImageSide);
}

TCustomImageList::~TCustomImageList() {
    // Clients hear of the removal only after this list's members are gone:
    // from now on they may let go, but must not reach into the list.
    Destroying();
    // Once its sender is null, a link destroyed later no longer calls back into this list.
    for (TChangeLink* link : FClients) link->SetSender(nullptr);
    FClients.clear();
}

void TCustomImageList::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TCustomImageList*>(Source)) {
        // Without this test, clearing FImages below would empty the source as well.
        if (src == this) return;
        FWidth = src->FWidth;
        FHeight = src->FHeight;
        FImages.clear();
        // Each picture gets a TBitmap of its own. The QImage inside shares its pixels until one
        // side writes to them.
        for (const auto& pic : src->FImages) FImages.emplace_back(NewPicture(std::as_const(*pic).Image().Image));
        Change();
        return;
    }
    TComponent::Assign(Source);
}

// A new size empties the list, as the pictures no longer fit.
void TCustomImageList::SetWidth(int32_t Value) {
    Value = std::clamp(Value, 1, kMaxImageSide);
    // The comparison follows the clamp, so setting 0 on a list of width 1 changes nothing and
    // keeps the pictures.
    if (Value == FWidth) return;
    FWidth = Value;
    FImages.clear();
    Change();
}

void TCustomImageList::SetHeight(int32_t Value) {
    Value = std::clamp(Value, 1, kMaxImageSide);
    if (Value == FHeight) return;
    FHeight = Value;
    FImages.clear();
    Change();
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    // No Image still adds an entry, a wholly transparent one, so the index returned is valid.
    const QImage src = Image ? std::as_const(*Image).Image().Image : QImage();
    QImage pic = FitPicture(src, FWidth, FHeight);
    if (Mask && !Mask->GetEmpty()) ApplyMask(pic, std::as_const(*Mask).Image().Image);
    FImages.emplace_back(NewPicture(std::move(pic)));
    Change();
    return GetCount() - 1;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    const QImage src = Image ? std::as_const(*Image).Image().Image : QImage();
    QImage pic = FitPicture(src, FWidth, FHeight);
    // QRgb holds red in the high byte, unlike TColor's 0x00BBGGRR, so the key is converted before
    // comparing. Alpha is masked off on both sides.
    const QRgb key = ToQColor(MaskColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < pic.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < pic.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    FImages.emplace_back(NewPicture(std::move(pic)));
    Change();
    return GetCount() - 1;
}

int TCustomImageList::AddStrip(TBitmap* Strip, TBitmap* Mask) {
    if (!Strip || Strip->GetEmpty()) return -1;
    const QImage& src = std::as_const(*Strip).Image().Image;
    // Leftover columns are dropped: a strip 40 wide with FWidth 16 gives 2 pictures and ignores
    // the last 8 columns. A strip narrower than one picture still gives one, padded on the right.
    const int n = std::max(1, src.width() / FWidth);
    const int first = GetCount();
    for (int i = 0; i < n; ++i) {
        QImage pic = FitPicture(src, FWidth, FHeight, i * FWidth);
        // The mask is read at the same offset as the strip, so it must be laid out in the same
        // columns.
        if (Mask && !Mask->GetEmpty()) ApplyMask(pic, std::as_const(*Mask).Image().Image, i * FWidth);
        FImages.emplace_back(NewPicture(std::move(pic)));
    }
    // One notification covers the whole strip.
    Change();
    return first;
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
    // Replace and Delete raise on a bad index, whereas Draw and GetBitmap quietly do nothing.
    if (Index < 0 || Index >= GetCount()) throw EListError(Format(SysConsts::SListIndexError, {int64_t(Index)}));
    const QImage src = Image ? std::as_const(*Image).Image().Image : QImage();
    QImage pic = FitPicture(src, FWidth, FHeight);
    if (Mask && !Mask->GetEmpty()) ApplyMask(pic, std::as_const(*Mask).Image().Image);
    FImages[size_t(Index)].reset(NewPicture(std::move(pic)));
    Change();
}

void TCustomImageList::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) throw EListError(Format(SysConsts::SListIndexError, {int64_t(Index)}));
    // Later pictures move down by one: after deleting 1, the former picture 2 answers to index 1.
    FImages.erase(FImages.begin() + Index);
    Change();
}

void TCustomImageList::Clear() {
    if (FImages.empty()) return;
    FImages.clear();
    Change();
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    if (!Image || Index < 0 || Index >= GetCount()) return;
    Image->SetSize(FWidth, FHeight);
    TCanvas* c = Image->GetCanvas();
    // Wipes what the bitmap held before, which could otherwise show through the transparent parts
    // of the picture.
    c->FillRect(Rect(0, 0, FWidth, FHeight));
    Draw(c, 0, 0, Index, true);
}

void TCustomImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, bool Enabled) {
    if (!Canvas || Index < 0 || Index >= GetCount()) return;
    QPainter* p = CanvasImpl::Begin(Canvas);
    if (!p) return;
    const QImage& pic = std::as_const(*FImages[size_t(Index)]).Image().Image;
    if (Enabled) p->drawImage(QPoint(X, Y), pic);
    else p->drawImage(QPoint(X, Y), Greyed(pic));
    // Reports the drawn area to the canvas, since the painting above went straight to the painter
    // and not through a canvas method.
    CanvasImpl::Touched(Canvas, QRect(X, Y, FWidth, FHeight));
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    if (!Value) return;
    // A link belongs to one list at a time. It must leave the old list before SetSender, because
    // UnRegisterChanges ignores a link whose sender is another list.
    if (Value->GetSender() && Value->GetSender() != this) Value->GetSender()->UnRegisterChanges(Value);
    Value->SetSender(this);
    // Registering the same link twice leaves a single entry, so it hears each change once.
    if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    // A link that is not this list's is none of its business: among them
    // every client the list let go of when its own destruction began, after
    // which its members may be gone. A list whose owner is being torn down
    // is still whole, and forgets the link like any other time.
    if (!Value || Value->GetSender() != this) return;
    Value->SetSender(nullptr);
    std::erase(FClients, Value);
}

void TCustomImageList::BeginUpdate() { ++FUpdateCount; }

void TCustomImageList::EndUpdate() {
    // Updates nest, and only the outermost end notifies: Begin, Begin, Add, Add, End, End gives
    // one Change. A surplus EndUpdate is ignored and the count never drops below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) {
        FChanged = false;
        Change();
    }
}

void TCustomImageList::Change() {
    if (FUpdateCount > 0) {
        FChanged = true;
        return;
    }
    // A client may unregister (or go away) while it hears the change.
    std::vector<TChangeLink*> clients = FClients;
    // The loop runs over a copy, and each pointer is looked up in the live list before use. A link
    // destroyed by an earlier client has unregistered itself, so it is skipped and not
    // dereferenced.
    for (TChangeLink* link : clients)
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- form files

// "Bitmap": "QXIL", version, width, height, count, then each picture as a
// 32-bit length and that many bytes of PNG.
void TCustomImageList::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // The last argument keeps an empty list from writing a block at all.
    Filer->DefineBinaryProperty(
        "Bitmap", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, GetCount() > 0);
}

// Everything is read into locals first and the members are set only at the end, so a stream that
// fails halfway leaves the list as it was.
void TCustomImageList::ReadData(TStream* Stream) {
    auto bad = [] { throw EReadError(SysConsts::SReadError); };
    TPixelBudget pictures;
    if (Stream->ReadUInt32() != kStreamMagic) bad();
    if (Stream->ReadInt32() != kStreamVersion) bad();
    const int32_t w = Stream->ReadInt32();
    const int32_t h = Stream->ReadInt32();
    const int32_t n = Stream->ReadInt32();
    // The area limit is 2^24 pixels: 4096 by 4096 just passes, 4096 by 4097 does not.
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide || int64_t(w) * h > (int64_t(1) << 24)) bad();
    // Every picture takes at least its length word.
    if (n < 0 || int64_t(n) * 4 > Stream->Remaining()) bad();
    std::vector<std::unique_ptr<TBitmap>> images;
    images.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        std::string bytes = Stream->ReadLString();
        // fromRawData does not copy, so this string must outlive the buffer and reader that use
        // it.
        QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
        QBuffer buf(&data);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, "PNG");
        // The size is asked for before the pixels are decoded, so an oversized picture is refused
        // without being unpacked. Smaller ones are accepted and padded below.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > w || size.height() > h) bad();
        TPixelBudget::Take(int64_t(w) * h);
        QImage img;
        if (!reader.read(&img) || img.isNull()) bad();
        images.emplace_back(NewPicture(FitPicture(img.convertToFormat(QImage::Format_ARGB32), w, h)));
    }
    FWidth = w;
    FHeight = h;
    FImages = std::move(images);
    Change();
}

// The order and widths of these fields must match ReadData, which accepts only the current version
// number.
void TCustomImageList::WriteData(TStream* Stream) {
    Stream->WriteUInt32(kStreamMagic);
    Stream->WriteInt32(kStreamVersion);
    Stream->WriteInt32(FWidth);
    Stream->WriteInt32(FHeight);
    Stream->WriteInt32(GetCount());
    for (const auto& pic : FImages) {
        QByteArray data;
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        std::as_const(*pic).Image().Image.save(&buf, "PNG");
        // The explicit length is needed because PNG data contains zero bytes.
        Stream->WriteLString(std::string(data.constData(), size_t(data.size())));
    }
}

// A strip of pictures from a named resource; its alpha channel, or else the
// colour of its bottom-left pixel, marks what is transparent.
void TCustomImageList::SetResourceName(const std::string& Value) {
    FResourceName = Value;
    // An empty name is stored but leaves the present pictures alone.
    if (Value.empty()) return;
    std::string data = LoadResourceData(Value);
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(data.data()), int(data.size())) || img.isNull())
        throw EInvalidGraphic("Bitmap image is not valid");
    // The key colour is used only when the image has no alpha channel; otherwise the image's own
    // transparency stands.
    if (!img.hasAlphaChannel()) {
        img = img.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = img.pixel(0, img.height() - 1) & 0xFFFFFF;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
        }
    } else {
        img = img.convertToFormat(QImage::Format_ARGB32);
    }
    BeginUpdate();
    FImages.clear();
    const int n = std::max(1, img.width() / FWidth);
    for (int i = 0; i < n; ++i) FImages.emplace_back(NewPicture(FitPicture(img, FWidth, FHeight, i * FWidth)));
    // FImages was edited directly, without Change, so the flag is set by hand to make EndUpdate
    // notify. Inside an outer update it stays pending until that one ends.
    FChanged = true;
    EndUpdate();
}

// ---------------------------------------------------------------- published properties

// The size comes before the resource, which is cut into pictures of that size.
QX_PUBLISHED(TCustomImageList, TComponent) {
    // Setting a different height or width empties the list, so doing it after ResourceName would
    // throw away the pictures just loaded.
    P.Int("Height", &TCustomImageList::GetHeight, &TCustomImageList::SetHeight, 16).Pixels();
    P.Int("Width", &TCustomImageList::GetWidth, &TCustomImageList::SetWidth, 16).Pixels();
    P.String("ResourceName", &TCustomImageList::GetResourceName, &TCustomImageList::SetResourceName, "");
    P.Event(
        "OnChange", [](TCustomImageList* L) { return L->OnChange; },
        [](TCustomImageList* L, TNotifyEvent E) { L->OnChange = std::move(E); });
}

QX_PUBLISHED(TImageList, TCustomImageList) {}
