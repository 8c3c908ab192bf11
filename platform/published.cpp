// Published properties of the platform classes outside the controls.
#include "filer.h"
#include "graphics.h"
#include "imagelist.h"

// The name travels in the object header of a form file, not as a property.
QX_PUBLISHED(TComponent, TPersistent) {
    P.Int("Tag", &TComponent::GetTag, &TComponent::SetTag, 0);
}

namespace {
// Character sets by name, as form files write them.
const std::pair<int64_t, const char*> kCharsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},     {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"}, {ARABIC_CHARSET, "ARABIC_CHARSET"},   {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
};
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

// No defaults: owners give their fonts their own starting values, so a font
// written always reads back the same. Size follows from Height.
QX_PUBLISHED(TFont, TGraphicsObject) {
    P.Int("Charset", &TFont::GetCharset, &TFont::SetCharset);
    P.IntIdents(CharsetToIdent, IdentToCharset);
    P.Color("Color", &TFont::GetColor, &TFont::SetColor);
    P.Int("Height", &TFont::GetHeight, &TFont::SetHeight);
    P.String("Name", &TFont::GetName, &TFont::SetName);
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
    P.Int("Width", &TPen::GetWidth, &TPen::SetWidth, 1);
}

QX_PUBLISHED(TBrush, TGraphicsObject) {
    P.Color("Color", &TBrush::GetColor, &TBrush::SetColor, clWhite);
    P.Enum("Style", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
                     "bsDiagCross"},
           &TBrush::GetStyle, &TBrush::SetStyle, bsSolid);
}

// The size comes before the resource, which is cut into pictures of that size.
QX_PUBLISHED(TCustomImageList, TComponent) {
    P.Int("Height", &TCustomImageList::GetHeight, &TCustomImageList::SetHeight, 16);
    P.Int("Width", &TCustomImageList::GetWidth, &TCustomImageList::SetWidth, 16);
    P.String("ResourceName", &TCustomImageList::GetResourceName, &TCustomImageList::SetResourceName, "");
    P.Event(
        "OnChange", [](TCustomImageList* L) { return L->OnChange; },
        [](TCustomImageList* L, TNotifyEvent E) { L->OnChange = std::move(E); });
}

QX_PUBLISHED(TImageList, TCustomImageList) {}
