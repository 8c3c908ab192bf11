// The drawing floor (graphics/), above filer/: colours, fonts, pens, brushes,
// bitmaps, the canvas with its pixel rules, image lists and the printer.
//
// This header: colours, fonts, pens, brushes and bitmaps.
#pragma once

#include "core/classes.h"
#include "filer/filer.h"

#include <cstdint>
#include <memory>
#include <string>

class TCanvas;
class TStream;

// ---------------------------------------------------------------- colours

constexpr TColor SysColor(int index) { return TColor(0x80000000u | uint32_t(index)); }

enum {
    COLOR_SCROLLBAR = 0, COLOR_BACKGROUND, COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_MENU,
    COLOR_WINDOW, COLOR_WINDOWFRAME, COLOR_MENUTEXT, COLOR_WINDOWTEXT, COLOR_CAPTIONTEXT,
    COLOR_ACTIVEBORDER, COLOR_INACTIVEBORDER, COLOR_APPWORKSPACE, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
    COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_GRAYTEXT, COLOR_BTNTEXT, COLOR_INACTIVECAPTIONTEXT,
    COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_INFOTEXT, COLOR_INFOBK,
    COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION,
    COLOR_ENDCOLORS = COLOR_GRADIENTINACTIVECAPTION
};

inline constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR);
inline constexpr TColor clBackground = SysColor(COLOR_BACKGROUND);
inline constexpr TColor clActiveCaption = SysColor(COLOR_ACTIVECAPTION);
inline constexpr TColor clInactiveCaption = SysColor(COLOR_INACTIVECAPTION);
inline constexpr TColor clMenu = SysColor(COLOR_MENU);
inline constexpr TColor clWindow = SysColor(COLOR_WINDOW);
inline constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
inline constexpr TColor clMenuText = SysColor(COLOR_MENUTEXT);
inline constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
inline constexpr TColor clCaptionText = SysColor(COLOR_CAPTIONTEXT);
inline constexpr TColor clActiveBorder = SysColor(COLOR_ACTIVEBORDER);
inline constexpr TColor clInactiveBorder = SysColor(COLOR_INACTIVEBORDER);
inline constexpr TColor clAppWorkSpace = SysColor(COLOR_APPWORKSPACE);
inline constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
inline constexpr TColor clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT);
inline constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
inline constexpr TColor cl3DDkShadow = SysColor(COLOR_3DDKSHADOW);
inline constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);
inline constexpr TColor clInfoText = SysColor(COLOR_INFOTEXT);
inline constexpr TColor clInfoBk = SysColor(COLOR_INFOBK);
inline constexpr TColor clHotLight = SysColor(COLOR_HOTLIGHT);

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr uint32_t RGB(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
inline constexpr uint8_t GetRValue(uint32_t c) { return uint8_t(c); }
inline constexpr uint8_t GetGValue(uint32_t c) { return uint8_t(c >> 8); }
inline constexpr uint8_t GetBValue(uint32_t c) { return uint8_t(c >> 16); }

// Where system colours take their RGB values from: the fixed classic table
// (stand-alone programs, so pictures are deterministic) or the application's
// QPalette (programs that host the platform in their own QApplication, so
// the controls follow the host's light, dark or branded look). Only the
// resolved values change: colours stored in streams and form files stay
// system colours. The palette roles are listed in docs/palette.md.
enum TSysColorSource { scsClassicTable, scsHostPalette };
void SetSysColorSource(TSysColorSource Source);
TSysColorSource GetSysColorSource();
// A control's fixed default colour that stands where a system colour
// belongs (a white page, black lines, silver captions): drawn as that system
// colour while the host's palette resolves system colours, as itself
// otherwise. The property keeps its value, so form files and streams store
// what they always did; a colour other than the default is drawn as it is.
inline TColor HostDefault(TColor Value, TColor FixedDefault, TColor SystemColor) {
    return Value == FixedDefault && GetSysColorSource() == scsHostPalette ? SystemColor : Value;
}
// Takes the application's palette again after it changed; the windows
// repaint themselves on that change.
void RefreshSysColors();

// The RGB value (0x00BBGGRR) of a system colour index, from the current source.
uint32_t GetSysColor(int index);
// Resolves a system colour to its RGB value; RGB colours pass through.
int32_t ColorToRGB(TColor Color);
// Names ("clBtnFace") and their values, for form files.
bool ColorToIdent(TColor Color, std::string& Ident);
bool IdentToColor(const std::string& Ident, TColor& Color);
// A name when the colour has one, else "$00BBGGRR".
std::string ColorToString(TColor Color);
// Raises EConvertError for text that is neither a name nor a number.
TColor StringToColor(const std::string& S);

// ---------------------------------------------------------------- graphics objects

class TGraphicsObject : public TPersistent {
    QX_CLASS(TGraphicsObject)
public:
    TNotifyEvent OnChange;
protected:
    virtual void Changed();
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset HEBREW_CHARSET = 177;
inline constexpr TFontCharset ARABIC_CHARSET = 178;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;

// A logical font as the window system describes one.
struct TLogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;   // tenths of a degree, counter-clockwise
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;       // 0 = default, 400 normal, 700 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = DEFAULT_CHARSET;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;
};
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr uint8_t OUT_CHARACTER_PRECIS = 2;

// A created logical font; freed when the last holder lets go.
using HFONT = std::shared_ptr<const TLogFont>;
HFONT CreateFontIndirect(const TLogFont& LogFont);

class TFont : public TGraphicsObject {
    QX_CLASS(TFont)
public:
    TFont();
    void Assign(TPersistent* Source) override;

    const std::string& GetName() const { return FName; }
    void SetName(const std::string& Value);
    // Negative: character height in pixels; positive: cell height.
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value);
    // Points at 96 pixels per inch.
    int32_t GetSize() const;
    void SetSize(int32_t Value);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    // Tenths of a degree; set through a logical font handle (900 runs upward).
    int32_t GetEscapement() const { return FEscapement; }
    int32_t GetPixelsPerInch() const { return 96; }

    // The logical font these attributes describe, and the reverse: adopting a
    // created logical font, escapement included.
    HFONT GetHandle() const;
    void SetHandle(HFONT Handle);

    bool SameAs(const TFont& Other) const;
private:
    std::string FName;
    int32_t FHeight;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    int32_t FEscapement = 0;
};

// The platform's default font: "MS Sans Serif", height -11.
const char* DefaultFontName();
int32_t DefaultFontHeight();

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
                pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };

class TPen : public TGraphicsObject {
    QX_CLASS(TPen)
public:
    void Assign(TPersistent* Source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    // 0 and 1 both draw one pixel wide.
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value);
    TPenStyle GetStyle() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TPenMode GetMode() const { return FMode; }
    void SetMode(TPenMode Value);
private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

class TBitmap;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
    QX_CLASS(TBrush)
public:
    TBrush();
    ~TBrush() override;
    void Assign(TPersistent* Source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // A pattern brush: a copy of the bitmap is kept; none returns to a plain
    // brush. A one-bit pattern paints its black pixels in the canvas's text
    // colour and its white pixels in the background colour.
    TBitmap* GetBitmap() const { return FBitmap.get(); }
    void SetBitmap(TBitmap* Value);
private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    std::unique_ptr<TBitmap> FBitmap;
};

// ---------------------------------------------------------------- graphics

class TGraphic : public TPersistent {
    QX_CLASS(TGraphic)
public:
    virtual bool GetEmpty() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);
    TNotifyEvent OnChange;
protected:
    virtual void Changed();
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

struct TBitmapImage;  // the pixels, private to the platform

// A picture with a canvas of its own. Saved and loaded as a complete BMP file
// image whose length follows from its own headers, so a bitmap embedded in a
// larger stream is read exactly to its end.
class TBitmap : public TGraphic {
    QX_CLASS(TBitmap)
public:
    TBitmap();
    TBitmap(int32_t Width, int32_t Height);
    ~TBitmap() override;
    void Assign(TPersistent* Source) override;

    bool GetEmpty() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    void SetWidth(int32_t Value);
    void SetHeight(int32_t Value);
    void SetSize(int32_t Width, int32_t Height);
    TCanvas* GetCanvas();
    TPixelFormat GetPixelFormat() const;
    void SetPixelFormat(TPixelFormat Value);
    bool GetMonochrome() const { return GetPixelFormat() == pf1bit; }
    void SetMonochrome(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    TColor GetTransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(TColor Value) { FTransparentColor = Value; }

    // Raises EReadError for a short stream and EInvalidGraphic for a corrupt
    // image; the bitmap keeps its picture then.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // Any format the platform's image codecs know (BMP, PNG, ...).
    void LoadFromImageFile(const std::string& FileName);
    // PNG, for looking at pictures.
    bool SaveToPNG(const std::string& FileName);
    // Named bitmap resource compiled into the program.
    void LoadFromResourceName(const std::string& ResName);

    // Pixel access without a canvas.
    TColor GetPixel(int32_t X, int32_t Y) const;
    void SetPixel(int32_t X, int32_t Y, TColor Color);

    TBitmapImage& Image();
    const TBitmapImage& Image() const;
protected:
    void Changed() override;
private:
    void ReleaseCanvasDevice();
    std::unique_ptr<TBitmapImage> FImage;
    std::unique_ptr<TCanvas> FCanvas;
    bool FTransparent = false;
    TColor FTransparentColor = clDefault;
};

// A graphic of any kind loaded from a file, for picture dialogs and images.
class TPicture : public TPersistent {
    QX_CLASS(TPicture)
public:
    TPicture();
    ~TPicture() override;
    void Assign(TPersistent* Source) override;
    TBitmap* GetBitmap();
    TGraphic* GetGraphic() const { return FBitmap.get(); }
    void LoadFromFile(const std::string& FileName);
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    TNotifyEvent OnChange;
private:
    std::unique_ptr<TBitmap> FBitmap;
};

// ---------------------------------------------------------------- colour properties

template <class T>
template <class G, class S>
TPublished<T>& TPublished<T>::Color(const char* Name, G Get, S Set, std::optional<TColor> Default) {
    Int(Name, Get, Set, Default ? std::optional<int64_t>(int64_t(*Default)) : std::nullopt);
    TPropInfo& p = FProps.Props.back();
    p.IntToIdent = [](int64_t v, std::string& s) { return ColorToIdent(TColor(v), s); };
    p.IdentToInt = [](const std::string& s, int64_t& v) {
        TColor c;
        if (!IdentToColor(s, c)) return false;
        v = c;
        return true;
    };
    return *this;
}
