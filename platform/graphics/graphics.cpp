/*
 * Maps colours, fonts, pens, brushes, bitmaps and pictures of a form library onto Qt. Colours are
 * plain numbers, where a negative value names a system colour that is looked up at the time of
 * use, either in a fixed table or in a copy of the host palette. Setters store a value and report
 * through OnChange when something differs. A bitmap owns one 32-bit QImage, and its canvas paints
 * straight into it, so code that replaces or edits pixels first ends the canvas's painter. Loaders
 * decode and check a picture completely before they touch the one already held. The last part
 * publishes the properties for streaming.
 */
#include "graphics/graphics.h"

#include "core/resources.h"
#include "core/streams.h"
#include "graphics/canvas.h"
#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPalette>
#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QImageReader>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------- colours

namespace {

// The classic system colours, so pictures do not depend on the desktop.
constexpr uint32_t kSysColors[] = {
    RGB(0xC0, 0xC0, 0xC0),  // scroll bar
    RGB(0x00, 0x80, 0x80),  // background
    RGB(0x00, 0x00, 0x80),  // active caption
    RGB(0x80, 0x80, 0x80),  // inactive caption
    RGB(0xC0, 0xC0, 0xC0),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x00, 0x00, 0x00),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0xFF, 0xFF, 0xFF),  // caption text
    RGB(0xC0, 0xC0, 0xC0),  // active border
    RGB(0xC0, 0xC0, 0xC0),  // inactive border
    RGB(0x80, 0x80, 0x80),  // application workspace
    RGB(0x00, 0x00, 0x80),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xC0, 0xC0, 0xC0),  // button face
    RGB(0x80, 0x80, 0x80),  // button shadow
    RGB(0x80, 0x80, 0x80),  // grey text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0xC0, 0xC0, 0xC0),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x00, 0x00, 0x00),  // 3-D dark shadow
    RGB(0xDF, 0xDF, 0xDF),  // 3-D light
    RGB(0x00, 0x00, 0x00),  // info text
    RGB(0xFF, 0xFF, 0xE1),  // info background
    RGB(0x00, 0x00, 0x00),  // unused
    RGB(0x00, 0x00, 0xFF),  // hot light
    RGB(0x10, 0x84, 0xD0),  // gradient active caption
    RGB(0xB5, 0xB5, 0xB5),  // gradient inactive caption
};

// Pairs a colour value with its identifier. The table is searched from the front in both
// directions, so its order decides which name a shared value gets.
struct ColorName {
    TColor Value;
    const char* Name;
};

// First name wins when two share a value (clSilver before clLtGray).
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"}, {clWhite, "clWhite"}, {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"}, {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"}, {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"}, {clHotLight, "clHotLight"},
    {clNone, "clNone"}, {clDefault, "clDefault"},
};

// Rounds the way the platform's MulDiv does: halves away from zero.
int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator) {
    // The product is formed in 64 bits, so two large 32-bit factors cannot overflow it. Negative
    // products are negated, rounded and negated back: -5 * 1 / 2 gives -((5 + 1) / 2) = -3, where
    // plain integer division would give -2. Denominator must be positive.
    int64_t p = int64_t(Number) * Numerator;
    int64_t half = Denominator / 2;
    return int32_t(p >= 0 ? (p + half) / Denominator : -((-p + half) / Denominator));
}

}  // namespace

namespace {

// Sizes both the palette copy and the range check in GetSysColor, so a colour added to kSysColors
// extends all of them together.
constexpr size_t kSysColorCount = std::size(kSysColors);
// Selects which of the two tables GetSysColor reads. It is atomic because painting threads read it
// while another thread may switch it.
std::atomic<int> gSysColorSource{scsClassicTable};
// Read by painting in any thread, written on the GUI thread.
std::array<std::atomic<uint32_t>, kSysColorCount> gPaletteColors;

// The palette role of each system colour (docs/palette.md); entries without
// a role keep the classic value.
struct TPaletteRole {
    // Position in kSysColors. RefreshSysColors uses it without a range check, so it must stay
    // below kSysColorCount.
    int Index;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};
// The order of the rows does not matter, since each carries its own index. Several system colours
// may share one role, as both active caption colours do with Highlight.
constexpr TPaletteRole kPaletteRoles[] = {
    {COLOR_SCROLLBAR, QPalette::Active, QPalette::Button},
    {COLOR_BACKGROUND, QPalette::Active, QPalette::Window},
    {COLOR_ACTIVECAPTION, QPalette::Active, QPalette::Highlight},
    {COLOR_INACTIVECAPTION, QPalette::Inactive, QPalette::Mid},
    {COLOR_MENU, QPalette::Active, QPalette::Window},
    {COLOR_WINDOW, QPalette::Active, QPalette::Base},
    {COLOR_WINDOWFRAME, QPalette::Active, QPalette::Shadow},
    {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
    {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
    {COLOR_CAPTIONTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_ACTIVEBORDER, QPalette::Active, QPalette::Button},
    {COLOR_INACTIVEBORDER, QPalette::Inactive, QPalette::Button},
    {COLOR_APPWORKSPACE, QPalette::Active, QPalette::Dark},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
    {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
    {COLOR_INACTIVECAPTIONTEXT, QPalette::Disabled, QPalette::WindowText},
    {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
    {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
    {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
    {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
    {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase},
    {COLOR_HOTLIGHT, QPalette::Active, QPalette::Link},
    {COLOR_GRADIENTACTIVECAPTION, QPalette::Active, QPalette::Highlight},
    {COLOR_GRADIENTINACTIVECAPTION, QPalette::Inactive, QPalette::Mid},
};

}  // namespace

// Fills the palette copy in two passes: the classic values first, then the host's colour for each
// entry that has a role. It must be called again after the host palette changes, because
// GetSysColor reads only the copy.
void RefreshSysColors() {
    for (size_t i = 0; i < kSysColorCount; ++i) gPaletteColors[i].store(kSysColors[i]);
    // Without a QGuiApplication there is no palette to ask, so the table stays wholly classic. The
    // cast also gives null when no application object exists.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const QPalette palette = QGuiApplication::palette();
    for (const TPaletteRole& r : kPaletteRoles) {
        const QColor c = palette.color(r.Group, r.Role);
        // Only red, green and blue are kept; the alpha of a palette colour is dropped.
        gPaletteColors[size_t(r.Index)].store(RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())));
    }
}

// The copy is filled before the source is switched. The other way round, a thread painting in
// between could take colours from a table that was never filled, which holds zeros, that is black.
void SetSysColorSource(TSysColorSource Source) {
    if (Source == scsHostPalette) RefreshSysColors();
    gSysColorSource.store(Source);
}

TSysColorSource GetSysColorSource() { return TSysColorSource(gSysColorSource.load()); }

// Returns 0, which is black, for an index outside the table. Relaxed loads are enough because each
// entry is a complete colour by itself and guards no other data.
uint32_t GetSysColor(int index) {
    if (index < 0 || index >= int(kSysColorCount)) return 0;
    if (gSysColorSource.load(std::memory_order_relaxed) == scsHostPalette)
        return gPaletteColors[size_t(index)].load(std::memory_order_relaxed);
    return kSysColors[index];
}

// A system colour has its sign bit set and its index in the low byte: 0x8000000F gives index 15,
// the button face, which is RGB(0xC0, 0xC0, 0xC0) in the classic table. Values of zero and above
// are returned unchanged. The result depends on the current source, so code that keeps it will not
// follow a later switch.
int32_t ColorToRGB(TColor Color) {
    if (Color < 0) return int32_t(GetSysColor(Color & 0xFF));
    return Color;
}

// Compares the raw value and does not resolve system colours, so a system colour keeps its own
// name even when it looks the same as a plain one. Ident is left alone when nothing matches.
bool ColorToIdent(TColor Color, std::string& Ident) {
    for (const ColorName& c : kColorNames)
        if (c.Value == Color) {
            Ident = c.Name;
            return true;
        }
    return false;
}

// The reverse search ignores letter case through SameText. Color is written only on success, which
// is why StringToColor can pass an uninitialised variable.
bool IdentToColor(const std::string& Ident, TColor& Color) {
    for (const ColorName& c : kColorNames)
        if (SameText(Ident, c.Name)) {
            Color = c.Value;
            return true;
        }
    return false;
}

std::string ColorToString(TColor Color) {
    std::string s;
    if (ColorToIdent(Color, s)) return s;
    // The cast to uint32_t comes before the widening to 64 bits, so a negative colour is not
    // sign-extended: -2 is written as $FFFFFFFE, in eight digits.
    return "$" + IntToHex(int64_t(uint32_t(Color)), 8);
}

// Names are tried first, with surrounding blanks removed. Anything else goes to StrToInt, whose
// handling of bad text therefore decides what an unknown name does.
TColor StringToColor(const std::string& S) {
    TColor c;
    if (IdentToColor(Trim(S), c)) return c;
    return StrToInt(S);
}

// Decodes the bytes as UTF-8 and, if any part is malformed, decodes the whole text again as
// Windows-1252. The two are never mixed within one string: the bytes 63 61 66 E9 are not valid
// UTF-8, so all four are taken singly and give "café".
QString ToQString(std::string_view Bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when its result is converted to a QString, so hasError tells
    // something only after this assignment.
    QString text = utf8(QByteArrayView(Bytes.data(), qsizetype(Bytes.size())));
    if (!utf8.hasError()) return text;
    // The characters Windows-1252 puts where Latin-1 has its C1 controls.
    static const char16_t kC1[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // In a single-byte encoding each byte becomes exactly one UTF-16 unit, so the length is known
    // beforehand and the loop can write through a raw pointer.
    text.resize(qsizetype(Bytes.size()));
    QChar* out = text.data();
    // Only 0x80 to 0x9F need the table; every other byte equals its code point. Byte 0x80 takes
    // entry 0, the euro sign U+20AC, and 0xE9 passes through as U+00E9.
    for (unsigned char b : Bytes) *out++ = QChar(b >= 0x80 && b < 0xA0 ? kC1[b - 0x80] : char16_t(b));
    return text;
}

// Resolves system colours first, so the QColor is a snapshot of the colour in force now.
QColor ToQColor(TColor Color) {
    uint32_t c = uint32_t(ColorToRGB(Color));
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Drops alpha and yields a plain colour. A system colour that went through ToQColor does not come
// back as a system colour.
TColor FromQColor(const QColor& Color) {
    return TColor(RGB(uint8_t(Color.red()), uint8_t(Color.green()), uint8_t(Color.blue())));
}

// ---------------------------------------------------------------- graphics objects

void TGraphicsObject::Changed() {
    // The sender passed on is this object. Setters call this after the last field is stored, so a
    // handler that reads the object sees its new state.
    if (OnChange) OnChange(this);
}

const char* DefaultFontName() { return "MS Sans Serif"; }
int32_t DefaultFontHeight() { return -11; }

// The handle is a shared pointer to a constant copy of the record. Later changes to LogFont do not
// reach it, and it is freed with its last holder.
HFONT CreateFontIndirect(const TLogFont& LogFont) { return std::make_shared<const TLogFont>(LogFont); }

TFont::TFont() : FName(DefaultFontName()), FHeight(DefaultFontHeight()) {}

// Copies all attributes, the escapement included, and notifies once even if nothing differs. The
// OnChange handler is not copied, so each font keeps its own listener.
void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        FName = f->FName;
        FHeight = f->FHeight;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FCharset = f->FCharset;
        FPitch = f->FPitch;
        FEscapement = f->FEscapement;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// Changing a face attribute makes a new logical font, which has no escapement;
// the colour is not part of the logical font and keeps it.
void TFont::SetName(const std::string& Value) {
    // An empty name is ignored. A repeated name is ignored only when the font is not rotated;
    // otherwise the call goes on in order to clear the escapement. The other face setters follow
    // the same rule.
    if (Value.empty() || (Value == FName && FEscapement == 0)) return;
    FName = Value;
    FEscapement = 0;
    Changed();
}

void TFont::SetHeight(int32_t Value) {
    // The value is clamped before the comparison, so repeating an out-of-range height does not
    // notify again.
    Value = ClampSide(Value);
    if (Value == FHeight && FEscapement == 0) return;
    FHeight = Value;
    FEscapement = 0;
    Changed();
}

// Converts pixels to points with the sign turned, so the usual negative heights give positive
// sizes: at 96 pixels per inch, -11 becomes (11 * 72 + 48) / 96 = 8. A positive height, which
// counts the cell, gives a negative size.
int32_t TFont::GetSize() const { return -MulDiv(FHeight, 72, GetPixelsPerInch()); }

void TFont::SetSize(int32_t Value) {
    // The inverse of GetSize: 8 points at 96 pixels per inch give (8 * 96 + 36) / 72 = 11, stored
    // as -11. Clamping first bounds the value before it is scaled, and SetHeight clamps the result
    // again.
    SetHeight(-MulDiv(ClampSide(Value), GetPixelsPerInch(), 72));
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle && FEscapement == 0) return;
    FStyle = Value;
    FEscapement = 0;
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TFont::SetCharset(TFontCharset Value) {
    if (Value == FCharset && FEscapement == 0) return;
    FCharset = Value;
    FEscapement = 0;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch && FEscapement == 0) return;
    FPitch = Value;
    FEscapement = 0;
    Changed();
}

// Builds a new record at each call, so a handle already given out does not follow later changes to
// the font. The colour is not included, and the weight is reduced to normal or bold.
HFONT TFont::GetHandle() const {
    TLogFont lf;
    lf.lfHeight = FHeight;
    lf.lfEscapement = FEscapement;
    lf.lfOrientation = FEscapement;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
    lf.lfPitchAndFamily = uint8_t(FPitch == fpFixed ? 1 : FPitch == fpVariable ? 2 : 0);
    lf.lfFaceName = FName;
    return CreateFontIndirect(lf);
}

// Takes over a logical font by writing the fields directly rather than through the setters. Those
// would clear the escapement and notify once for each attribute; here it is kept and one
// notification follows at the end. A null handle changes nothing, and FColor is left as it was.
void TFont::SetHandle(HFONT Handle) {
    if (!Handle) return;
    const TLogFont& lf = *Handle;
    if (!lf.lfFaceName.empty()) FName = lf.lfFaceName;
    // Zero in a logical font asks for a default height, so it is replaced by a real one and
    // FHeight does not become zero here.
    FHeight = lf.lfHeight != 0 ? ClampSide(lf.lfHeight) : DefaultFontHeight();
    TFontStyles s;
    // A weight from 600 up counts as bold. The exact weight is lost: GetHandle writes it back as
    // FW_BOLD.
    if (lf.lfWeight >= 600) s.Include(fsBold);
    if (lf.lfItalic) s.Include(fsItalic);
    if (lf.lfUnderline) s.Include(fsUnderline);
    if (lf.lfStrikeOut) s.Include(fsStrikeOut);
    FStyle = s;
    FCharset = lf.lfCharSet;
    // The low two bits hold the pitch and the higher ones the family, which is ignored. The values
    // 0 and 3 both become fpDefault.
    switch (lf.lfPitchAndFamily & 3) {
        case 1: FPitch = fpFixed; break;
        case 2: FPitch = fpVariable; break;
        default: FPitch = fpDefault; break;
    }
    FEscapement = lf.lfEscapement;
    Changed();
}

// Covers the same attributes that Assign copies. A new attribute has to be added to both, or fonts
// that differ will compare as equal.
bool TFont::SameAs(const TFont& Other) const {
    return FName == Other.FName && FHeight == Other.FHeight && FStyle == Other.FStyle && FColor == Other.FColor &&
           FCharset == Other.FCharset && FPitch == Other.FPitch && FEscapement == Other.FEscapement;
}

// Builds a Qt font with its size in pixels, so the result does not depend on the screen's
// resolution. Colour, character set and escapement are not carried over, so a caller that draws
// with it must apply these itself.
QFont ToQFont(const TFont& Font) {
    QFont f(QString::fromStdString(Font.GetName()));
    int32_t h = Font.GetHeight();
    int px;
    // A negative height gives the character size directly, so -11 becomes 11 pixels. A positive
    // one is a cell height and is scaled down: 16 gives 12.8, rounded to 13.
    if (h < 0) px = -h;
    else if (h > 0) px = int(std::lround(h * 0.8));  // a cell height includes the internal leading
    else px = -DefaultFontHeight();
    // Qt accepts only pixel sizes above zero, and a cell height of 0.8 pixel or less could
    // otherwise round too low.
    f.setPixelSize(std::max(1, px));
    TFontStyles s = Font.GetStyle();
    f.setBold(s.Contains(fsBold));
    f.setItalic(s.Contains(fsItalic));
    f.setUnderline(s.Contains(fsUnderline));
    f.setStrikeOut(s.Contains(fsStrikeOut));
    if (Font.GetPitch() == fpFixed) f.setFixedPitch(true);
    return f;
}

// Goes through a logical font and SetHandle, so Font changes in one step with one notification.
// The colour survives because SetHandle does not touch it, and the character set because it is
// copied from Font, as a QFont has none.
void FromQFont(const QFont& QtFont, TFont& Font) {
    TLogFont lf;
    lf.lfFaceName = QtFont.family().toStdString();
    int px = QtFont.pixelSize();
    // pixelSize is -1 for a font that was set in points, so the pixels are worked out: 9 points at
    // 96 pixels per inch give 12.
    if (px <= 0) px = int(std::lround(QtFont.pointSizeF() * Font.GetPixelsPerInch() / 72.0));
    lf.lfHeight = -std::max(1, px);
    lf.lfWeight = QtFont.bold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = QtFont.italic();
    lf.lfUnderline = QtFont.underline();
    lf.lfStrikeOut = QtFont.strikeOut();
    lf.lfCharSet = Font.GetCharset();
    lf.lfPitchAndFamily = QtFont.fixedPitch() ? 1 : 0;
    Font.SetHandle(CreateFontIndirect(lf));
}

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TPen::SetWidth(int32_t Value) {
    // Clamped before the comparison: a negative width on a pen of width 0 becomes 0 and causes no
    // notification.
    Value = std::clamp(Value, 0, kMaxWindowSide);
    if (Value == FWidth) return;
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value) {
    if (Value == FMode) return;
    FMode = Value;
    Changed();
}

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

// The pattern bitmap is copied, not shared, so later changes to the source brush or its
// destruction do not affect this one.
void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        FColor = b->FColor;
        FStyle = b->FStyle;
        if (b->FBitmap) {
            auto copy = std::make_unique<TBitmap>();
            copy->Assign(b->FBitmap.get());
            FBitmap = std::move(copy);
        } else {
            FBitmap.reset();
        }
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// Giving a clear brush a colour makes it solid, as on the original platform;
// drawing code relies on that when it picks a fill colour after a clear brush.
void TBrush::SetColor(TColor Value) {
    // Setting the same colour is not a repeat when the brush is clear, because the style still has
    // to become solid.
    if (Value == FColor && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
    // A brush with a pattern bitmap goes on even when the style is the same, since choosing a
    // style is also what removes the pattern.
    if (Value == FStyle && !FBitmap) return;
    FStyle = Value;
    FBitmap.reset();
    Changed();
}

// Stores a private copy, so the caller keeps ownership of Value. A null or empty bitmap removes
// the pattern and leaves the style as it is. This notifies at every call, without comparing the
// pictures.
void TBrush::SetBitmap(TBitmap* Value) {
    if (Value && !Value->GetEmpty()) {
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(Value);
        FBitmap = std::move(copy);
        FStyle = bsSolid;
    } else {
        FBitmap.reset();
    }
    Changed();
}

// ---------------------------------------------------------------- graphics

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

// Opens the file so that others may read but not write it during the load. The format is the one
// the class's LoadFromStream reads; TBitmap reads BMP here and has LoadFromImageFile for other
// kinds.
void TGraphic::LoadFromFile(const std::string& FileName) {
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f);
}

// The file is created before SaveToStream runs. An empty TBitmap writes nothing, so saving one
// leaves a file without content.
void TGraphic::SaveToFile(const std::string& FileName) {
    TFileStream f(FileName, fmCreate);
    SaveToStream(&f);
}

// ---------------------------------------------------------------- bitmaps

namespace {

constexpr int kMaxBitmapSide = kMaxWindowSide;
// 67,108,864 pixels, for example 8192 by 8192, which take 256 MB at four bytes a pixel. This
// applies besides the limit on each side.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;
// A run-length coded picture is refused when it claims more pixels than its
// coded bytes can honestly describe: a run covers at most 255 pixels in two
// bytes, so real pictures stay near 128 pixels a byte, while a few bytes of
// skips and line ends could otherwise claim millions of pixels to decode.
constexpr int64_t kMaxRlePixelsPerByte = 256;
// Small pictures pass whatever their coding.
constexpr int64_t kFreeRlePixels = 64 * 64;

const char* const SInvalidBitmap = "Bitmap image is not valid";

// A side of zero or less gives a null image, the form in which an empty bitmap is held. Other
// images start white, because QImage leaves new pixels uninitialised.
QImage NewImage(int32_t Width, int32_t Height) {
    if (Width <= 0 || Height <= 0) return QImage();
    QImage img(Width, Height, QImage::Format_RGB32);
    if (img.isNull()) throw EInvalidGraphic(SInvalidBitmap);  // out of memory
    img.fill(Qt::white);
    return img;
}

// Opaque 32-bit pixels; translucent ones are laid over white.
QImage ToBitmapFormat(const QImage& Src) {
    // An image already in the right format is returned as a QImage copy that shares its pixels. Qt
    // separates the two when one is written through its non-const methods.
    if (Src.format() == QImage::Format_RGB32) return Src;
    if (!Src.hasAlphaChannel()) return Src.convertToFormat(QImage::Format_RGB32);
    QImage dst(Src.size(), QImage::Format_RGB32);
    dst.fill(Qt::white);
    QPainter p(&dst);
    p.drawImage(0, 0, Src);
    p.end();
    return dst;
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Assembled byte by byte, so the result depends neither on the host's byte order nor on alignment.
// Each byte is widened first, because shifting a promoted int by 24 could reach its sign bit.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

TPixelFormat FormatOfBitCount(int Bits) {
    switch (Bits) {
        case 1: return pf1bit;
        case 4: return pf4bit;
        case 8: return pf8bit;
        case 16: return pf16bit;
        case 24: return pf24bit;
        case 32: return pf32bit;
        default: return pfDevice;
    }
}

// Checks the info header of a complete BMP file image held in Data; returns
// its bit count. Anything the decoder should not be trusted with is refused
// here, before it allocates: a corrupt header as an invalid graphic, a
// picture that would decode far beyond its bytes, or beyond the pixel budget
// of the read, with the read error.
int CheckBmpInfo(const QByteArray& Data) {
    const auto* d = reinterpret_cast<const uint8_t*>(Data.constData());
    const int64_t size = Data.size();
    // The 14-byte file header and the four bytes that tell the info header's size must be there
    // before anything is read at offset 14.
    if (size < 14 + 4) throw EInvalidGraphic(SInvalidBitmap);
    uint32_t infoSize = Le32(d + 14);
    int64_t width, height;
    int bits, planes;
    uint32_t compression = 0;
    // The 12-byte header has unsigned 16-bit sides and no compression field, so compression stays
    // 0. The larger headers have signed 32-bit sides and share the layout of the fields read here.
    if (infoSize == 12) {
        if (size < 14 + 12) throw EInvalidGraphic(SInvalidBitmap);
        width = Le16(d + 18);
        height = Le16(d + 20);
        planes = Le16(d + 22);
        bits = Le16(d + 24);
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 ||
               infoSize == 124) {
        if (size < 14 + int64_t(infoSize)) throw EInvalidGraphic(SInvalidBitmap);
        width = int32_t(Le32(d + 18));
        height = int32_t(Le32(d + 22));
        planes = Le16(d + 26);
        bits = Le16(d + 28);
        compression = Le32(d + 30);
    } else {
        throw EInvalidGraphic(SInvalidBitmap);
    }
    // A negative height means that the rows are stored from the top down. In 64 bits even the
    // smallest 32-bit value can be negated.
    if (height < 0) height = -height;
    // The sides are tested one by one before they are multiplied, so the product is formed only
    // from small positive values.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        width * height > kMaxBitmapPixels || planes != 1)
        throw EInvalidGraphic(SInvalidBitmap);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw EInvalidGraphic(SInvalidBitmap);
    if (compression > 3) throw EInvalidGraphic(SInvalidBitmap);
    uint32_t offBits = Le32(d + 10);
    // The pixels must begin after both headers and not beyond the data. Later lines rely on this
    // when they take size - offBits as the number of pixel bytes.
    if (offBits < 14 + infoSize || offBits > size) throw EInvalidGraphic(SInvalidBitmap);
    const int64_t pixels = width * height;
    if (compression == 0 || compression == 3) {
        // Uncompressed rows must all be there.
        int64_t stride = ((width * bits + 31) / 32) * 4;
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4
        // gives 16 bytes. The row count times this must fit behind offBits.
        if (offBits + stride * height > size) throw EInvalidGraphic(SInvalidBitmap);
    } else if (pixels > kFreeRlePixels && pixels > (size - offBits) * kMaxRlePixelsPerByte) {
        throw EReadError(SysConsts::SReadError);
    }
    // Charged last, so a picture refused by the checks above takes nothing from the budget.
    TPixelBudget::Take(pixels);
    return bits;
}

}  // namespace

// The image is held on the heap by its own pointer, so &FImage->Image keeps its address while its
// content is replaced. The canvas device is given that address.
TBitmap::TBitmap() : FImage(std::make_unique<TBitmapImage>()) {}

TBitmap::TBitmap(int32_t Width, int32_t Height) : TBitmap() { SetSize(Width, Height); }

// The canvas is detached from the image and destroyed while FImage still exists, so it cannot
// reach pixels that are already gone.
TBitmap::~TBitmap() {
    if (FCanvas) {
        FCanvas->Device().Retarget(nullptr);
        FCanvas.reset();
    }
}

// Ends painting but keeps the canvas object, so pointers obtained from GetCanvas stay valid. It
// must run before the pixels are replaced or written directly.
void TBitmap::ReleaseCanvasDevice() {
    if (FCanvas) FCanvas->Device().End();
}

// A null source empties the bitmap but leaves its transparency settings. Assigning a bitmap to
// itself does nothing, and a picture is assigned through the bitmap it holds.
void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        ReleaseCanvasDevice();
        FImage->Image = QImage();
        FImage->Format = pfDevice;
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        ReleaseCanvasDevice();
        // A picture held for drawing elsewhere keeps its own format; ours are
        // opaque 32-bit.
        FImage->Image = ToBitmapFormat(b->FImage->Image);
        FImage->Format = b->FImage->Format;
        FTransparent = b->FTransparent;
        FTransparentColor = b->FTransparentColor;
        Changed();
        return;
    }
    if (auto* pic = dynamic_cast<TPicture*>(Source)) {
        Assign(pic->GetBitmap());
        return;
    }
    TGraphic::Assign(Source);
}

bool TBitmap::GetEmpty() const { return FImage->Image.isNull() || FImage->Image.width() == 0 || FImage->Image.height() == 0; }
int32_t TBitmap::GetWidth() const { return FImage->Image.isNull() ? 0 : FImage->Image.width(); }
int32_t TBitmap::GetHeight() const { return FImage->Image.isNull() ? 0 : FImage->Image.height(); }
void TBitmap::SetWidth(int32_t Value) { SetSize(Value, GetHeight()); }
void TBitmap::SetHeight(int32_t Value) { SetSize(GetWidth(), Value); }

// Keeps the old pixels at the top left, cuts off what no longer fits and leaves new area white.
// Negative sides count as 0, and if either side is 0 the image becomes null, so both sides then
// read as 0.
void TBitmap::SetSize(int32_t Width, int32_t Height) {
    Width = std::max(0, Width);
    Height = std::max(0, Height);
    if (Width == GetWidth() && Height == GetHeight()) return;
    if (Width > kMaxBitmapSide || Height > kMaxBitmapSide || int64_t(Width) * Height > kMaxBitmapPixels)
        throw EInvalidGraphic(SInvalidBitmap);
    // The painter must let go of the old pixels before they are replaced.
    ReleaseCanvasDevice();
    QImage img;
    if (Width > 0 && Height > 0) {
        // The new image is complete before FImage changes, so if the allocation throws, the old
        // picture is still there.
        img = NewImage(Width, Height);
        if (!GetEmpty()) {
            QPainter p(&img);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, FImage->Image);
        }
    }
    FImage->Image = img;
    if (FCanvas) FCanvas->Device().Retarget(&FImage->Image);
    Changed();
}

// The canvas is made on first use and belongs to the bitmap, so callers must not delete it or keep
// it longer than the bitmap. Drawing on it is reported as a change of the bitmap.
TCanvas* TBitmap::GetCanvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->Device().Retarget(&FImage->Image);
        FCanvas->OnChange = [this](TObject*) { Changed(); };
    }
    return FCanvas.get();
}

TPixelFormat TBitmap::GetPixelFormat() const { return FImage->Format; }

// The format is mostly a label, since the pixels remain 32-bit whatever it says. Only pf1bit
// alters them, and leaving it later does not bring the colours back.
void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == FImage->Format) return;
    ReleaseCanvasDevice();
    if (Value == pf1bit && !GetEmpty()) {
        // Two colours: dark pixels black, light ones white.
        QImage& img = FImage->Image;
        for (int y = 0; y < img.height(); ++y) {
            // Treating a row as QRgb values relies on the image having 32-bit pixels, which
            // ToBitmapFormat and NewImage ensure.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qGray(line[x]) < 128 ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    FImage->Format = Value;
    Changed();
}

void TBitmap::SetMonochrome(bool Value) {
    // Turning monochrome off acts only on a pf1bit bitmap; other formats are kept.
    if (Value) SetPixelFormat(pf1bit);
    else if (GetPixelFormat() == pf1bit) SetPixelFormat(pfDevice);
}

// Reads exactly the number of bytes the file header states, so a picture may stand in the middle
// of a longer stream, which is then left just behind it. Every check and the decoding come before
// the first change to the bitmap, so a failed load keeps the old picture, though the stream has
// moved.
void TBitmap::LoadFromStream(TStream* Stream) {
    uint8_t header[14];
    Stream->ReadBuffer(header, 14);
    uint32_t fileSize = Le32(header + 2);
    // The smallest size allowed is 26 bytes, a file header and the shortest info header. Comparing
    // the stated size with what remains in the stream comes before the buffer is allocated, so a
    // false size cannot cause a large allocation.
    if (header[0] != 'B' || header[1] != 'M' || fileSize < 14 + 12 || int64_t(fileSize) - 14 > Stream->Remaining())
        throw EReadError(SysConsts::SReadError);
    // Larger than the largest picture we accept, headers and palette included.
    if (fileSize > 14 + 124 + 1024 + uint32_t(kMaxBitmapPixels) * 4 + 4 * kMaxBitmapSide)
        throw EInvalidGraphic(SInvalidBitmap);
    QByteArray data(int(fileSize), Qt::Uninitialized);
    std::memcpy(data.data(), header, 14);
    Stream->ReadBuffer(data.data() + 14, int32_t(fileSize - 14));
    int bits = CheckBmpInfo(data);
    QImage img;
    {
        QBuffer buf(&data);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, "BMP");
        reader.setAutoTransform(false);
        if (!reader.read(&img)) img = QImage();
    }
    if (img.isNull()) throw EInvalidGraphic(SInvalidBitmap);
    QImage converted = ToBitmapFormat(img);
    if (converted.isNull()) throw EInvalidGraphic(SInvalidBitmap);
    ReleaseCanvasDevice();
    FImage->Image = std::move(converted);
    // The format is taken from the header, because the decoded image has been converted to 32 bits
    // and no longer tells it.
    FImage->Format = FormatOfBitCount(bits);
    if (FCanvas) FCanvas->Device().Retarget(&FImage->Image);
    Changed();
}

// Writes an uncompressed 24-bit BMP whatever GetPixelFormat says, so a saved pf1bit bitmap loads
// again as pf24bit. An empty bitmap writes no bytes at all.
void TBitmap::SaveToStream(TStream* Stream) {
    if (GetEmpty()) return;
    const QImage& img = FImage->Image;
    const int w = img.width(), h = img.height();
    // Rounds the row up to a multiple of four: 5 pixels need 15 bytes, and (15 + 3) & ~3 gives 16.
    // The padding bytes are zero because the buffer starts zeroed.
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * uint32_t(h);
    const uint32_t fileSize = 14 + 40 + imageSize;
    std::vector<uint8_t> out(fileSize, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, fileSize);
    Put32(p + 10, 14 + 40);
    Put32(p + 14, 40);
    Put32(p + 18, uint32_t(w));
    Put32(p + 22, uint32_t(h));
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 30, 0);  // BI_RGB
    Put32(p + 34, imageSize);
    Put32(p + 38, 3780);  // 96 pixels per inch
    Put32(p + 42, 3780);
    for (int y = 0; y < h; ++y) {
        // A positive height in the header means that the bottom row comes first, so file row 0 is
        // taken from image row h - 1. Each pixel is stored as blue, green, red.
        const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(h - 1 - y));
        uint8_t* row = p + 54 + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            row[3 * x] = uint8_t(qBlue(src[x]));
            row[3 * x + 1] = uint8_t(qGreen(src[x]));
            row[3 * x + 2] = uint8_t(qRed(src[x]));
        }
    }
    Stream->WriteBuffer(out.data(), int32_t(out.size()));
}

// The reader recognises the kind of picture, so this is not limited to BMP. The size it reports is
// checked before the pixels are decoded, and the bitmap changes only after decoding has succeeded.
void TBitmap::LoadFromImageFile(const std::string& FileName) {
    QFile f(QString::fromStdString(FileName));
    if (!f.open(QIODevice::ReadOnly)) throw EFOpenError("Cannot open file " + FileName);
    QImageReader reader(&f);
    QSize sz = reader.size();
    if (sz.isValid() && (sz.width() > kMaxBitmapSide || sz.height() > kMaxBitmapSide ||
                         int64_t(sz.width()) * sz.height() > kMaxBitmapPixels))
        throw EInvalidGraphic(SInvalidBitmap);
    QImage img;
    if (!reader.read(&img) || img.isNull()) throw EInvalidGraphic(SInvalidBitmap);
    ReleaseCanvasDevice();
    FImage->Image = ToBitmapFormat(img);
    FImage->Format = img.depth() == 1 ? pf1bit : pfDevice;
    if (FCanvas) FCanvas->Device().Retarget(&FImage->Image);
    Changed();
}

// Returns false both for an empty bitmap and when writing fails; it does not throw for either.
bool TBitmap::SaveToPNG(const std::string& FileName) {
    if (GetEmpty()) return false;
    return FImage->Image.save(QString::fromStdString(FileName), "PNG");
}

void TBitmap::LoadFromResourceName(const std::string& ResName) {
    std::string data = LoadResourceData(ResName);
    // A resource that starts with "BM" goes through LoadFromStream and so through the header
    // checks and the pixel budget. Other data is left to Qt to recognise.
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        TMemoryStream m;
        m.WriteBuffer(data.data(), int32_t(data.size()));
        m.SetPosition(0);
        LoadFromStream(&m);
        return;
    }
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(data.data()), int(data.size())) || img.isNull())
        throw EInvalidGraphic(SInvalidBitmap);
    ReleaseCanvasDevice();
    FImage->Image = ToBitmapFormat(img);
    // The depth is read from the image as decoded, since the converted copy always has 32 bits.
    FImage->Format = img.depth() == 1 ? pf1bit : pfDevice;
    if (FCanvas) FCanvas->Device().Retarget(&FImage->Image);
    Changed();
}

// Returns -1 for a point outside the picture or for an empty bitmap. A pixel read from the image
// is never negative as a colour, so the two cannot be confused.
TColor TBitmap::GetPixel(int32_t X, int32_t Y) const {
    const QImage& img = FImage->Image;
    if (img.isNull() || X < 0 || Y < 0 || X >= img.width() || Y >= img.height()) return -1;
    return FromQColor(QColor(img.pixel(X, Y)));
}

// Points outside are ignored without a notification. Each successful call ends the canvas's
// painter and raises OnChange, so work on many pixels is cheaper through Image().
void TBitmap::SetPixel(int32_t X, int32_t Y, TColor Color) {
    QImage& img = FImage->Image;
    if (img.isNull() || X < 0 || Y < 0 || X >= img.width() || Y >= img.height()) return;
    ReleaseCanvasDevice();
    img.setPixel(X, Y, ToQColor(Color).rgb());
    Changed();
}

TBitmapImage& TBitmap::Image() {
    // Whoever changes the pixels directly must not race an open painter.
    ReleaseCanvasDevice();
    // The caller gets the live image, and nothing here raises OnChange for what it then writes.
    // Drawing on the canvas again while still writing would bring back the overlap that the
    // release prevents.
    return *FImage;
}

const TBitmapImage& TBitmap::Image() const { return *FImage; }

void TBitmap::Changed() { TGraphic::Changed(); }

// Uses the non-const Image(), so fetching the image ends the canvas's painter even when the caller
// only reads.
QImage& BitmapQImage(TBitmap* Bitmap) { return Bitmap->Image().Image; }

// ---------------------------------------------------------------- pictures

TPicture::TPicture() : FBitmap(std::make_unique<TBitmap>()) {
    // Every change of the inner bitmap is passed on with the picture as sender, which is why
    // Assign and LoadFromFile below do not notify themselves. The handler is looked up at each
    // call, so it may be set later.
    FBitmap->OnChange = [this](TObject*) {
        if (OnChange) OnChange(this);
    };
}

TPicture::~TPicture() = default;

// Copies into the existing bitmap instead of replacing it, so a pointer from GetBitmap and the
// handler set in the constructor stay valid.
void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        FBitmap->Assign(nullptr);
        return;
    }
    if (auto* p = dynamic_cast<TPicture*>(Source)) {
        FBitmap->Assign(p->FBitmap.get());
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        FBitmap->Assign(b);
        return;
    }
    TPersistent::Assign(Source);
}

TBitmap* TPicture::GetBitmap() { return FBitmap.get(); }
void TPicture::LoadFromFile(const std::string& FileName) { FBitmap->LoadFromImageFile(FileName); }
int32_t TPicture::GetWidth() const { return FBitmap->GetWidth(); }
int32_t TPicture::GetHeight() const { return FBitmap->GetHeight(); }

// ---------------------------------------------------------------- published properties

namespace {
// Character sets by name, as form files write them.
const std::pair<int64_t, const char*> kCharsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},     {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"}, {ARABIC_CHARSET, "ARABIC_CHARSET"},   {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
};
// Returns false and leaves Ident alone for a character set without a name in the table.
// IdentToCharset does the same in reverse, ignoring letter case.
bool CharsetToIdent(int64_t Value, std::string& Ident) {
    for (auto& [v, n] : kCharsets)
        if (v == Value) {
            Ident = n;
            return true;
        }
    return false;
}
bool IdentToCharset(const std::string& Ident, int64_t& Value) {
    for (auto& [v, n] : kCharsets)
        if (SameText(Ident, n)) {
            Value = v;
            return true;
        }
    return false;
}
}  // namespace

QX_PUBLISHED(TGraphicsObject, TPersistent) {}
QX_PUBLISHED(TGraphic, TPersistent) {}
QX_PUBLISHED(TBitmap, TGraphic) {}
QX_PUBLISHED(TPicture, TPersistent) {}

// No defaults: owners give their fonts their own starting values, so a font
// written always reads back the same. Size follows from Height.
QX_PUBLISHED(TFont, TGraphicsObject) {
    // Values are set through the ordinary setters, so range limits and change notifications apply
    // to them as well. The escapement is not published.
    P.Int("Charset", &TFont::GetCharset, &TFont::SetCharset);
    P.IntIdents(CharsetToIdent, IdentToCharset);
    P.Color("Color", &TFont::GetColor, &TFont::SetColor);
    P.Int("Height", &TFont::GetHeight, &TFont::SetHeight).Pixels();
    P.String("Name", &TFont::GetName, &TFont::SetName);
    // Pitch is the exception here, as it is given fpDefault as a default.
    P.Enum("Pitch", {"fpDefault", "fpVariable", "fpFixed"}, &TFont::GetPitch, &TFont::SetPitch, fpDefault);
    P.Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::GetStyle, &TFont::SetStyle);
}

QX_PUBLISHED(TPen, TGraphicsObject) {
    P.Color("Color", &TPen::GetColor, &TPen::SetColor, clBlack);
    P.Enum("Mode",
           {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
            "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"},
           &TPen::GetMode, &TPen::SetMode, pmCopy);
    P.Enum("Style", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"},
           &TPen::GetStyle, &TPen::SetStyle, psSolid);
    P.Int("Width", &TPen::GetWidth, &TPen::SetWidth, 1).Pixels();
}

QX_PUBLISHED(TBrush, TGraphicsObject) {
    // Color stands before Style. SetColor turns a clear brush solid, so a colour set after bsClear
    // would lose the clear style. The pattern bitmap is not published.
    P.Color("Color", &TBrush::GetColor, &TBrush::SetColor, clWhite);
    P.Enum("Style", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
                     "bsDiagCross"},
           &TBrush::GetStyle, &TBrush::SetStyle, bsSolid);
}
