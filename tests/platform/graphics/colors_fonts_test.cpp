/*
 * Checks the values that drawing code relies on without drawing anything: system colours and their
 * names, font sizes and handles, brush patterns and system metrics. Most cases walk a table of
 * inputs and expected values and put the failing entry in the message. Colours go from a name or
 * number to a TColor, and from there to RGB or back to text. Fonts and brushes are changed through
 * their setters, and copies are checked to be independent of their source.
 */
#include "graphics/canvas.h"
#include "graphics/graphics.h"

#include <gtest/gtest.h>

// ---------------------------------------------------------------- colours

TEST(Colors, SystemColoursResolveFromTheClassicTable) {
    struct Case {
        TColor Color;
        uint32_t Rgb;  // 0xRRGGBB
    } cases[] = {
        {clScrollBar, 0xC0C0C0},   {clBackground, 0x008080},   {clActiveCaption, 0x000080},
        {clWindow, 0xFFFFFF},      {clWindowFrame, 0x000000},  {clWindowText, 0x000000},
        {clHighlight, 0x000080},   {clHighlightText, 0xFFFFFF}, {clBtnFace, 0xC0C0C0},
        {clBtnShadow, 0x808080},   {clGrayText, 0x808080},     {clBtnText, 0x000000},
        {clBtnHighlight, 0xFFFFFF}, {cl3DDkShadow, 0x000000},  {cl3DLight, 0xDFDFDF},
        {clInfoText, 0x000000},    {clInfoBk, 0xFFFFE1},       {clHotLight, 0x0000FF},
        {SysColor(COLOR_GRADIENTACTIVECAPTION), 0x1084D0}, {SysColor(COLOR_GRADIENTINACTIVECAPTION), 0xB5B5B5},
    };
    for (const Case& c : cases) {
        // RGB puts red in the lowest byte, the reverse of the table's notation, so the bytes are
        // picked apart first. 0x1084D0 in the table becomes 0xD08410 as a colour value.
        const uint32_t bgr = RGB(uint8_t(c.Rgb >> 16), uint8_t(c.Rgb >> 8), uint8_t(c.Rgb));
        EXPECT_EQ(uint32_t(ColorToRGB(c.Color)), bgr) << ColorToString(c.Color);
    }
    // A system colour is the top bit plus an index, here 15. ColorToRGB looks such values up,
    // while plain colours like the two below pass through unchanged.
    EXPECT_EQ(clBtnFace, TColor(0x8000000F));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
}

TEST(Colors, NamesGoBothWays) {
    const char* names[] = {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple", "clTeal", "clGray",
                           "clSilver", "clRed", "clLime", "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite",
                           "clMoneyGreen", "clSkyBlue", "clCream", "clMedGray", "clScrollBar", "clBackground",
                           "clActiveCaption", "clInactiveCaption", "clMenu", "clWindow", "clWindowFrame",
                           "clMenuText", "clWindowText", "clCaptionText", "clActiveBorder", "clInactiveBorder",
                           "clAppWorkSpace", "clHighlight", "clHighlightText", "clBtnFace", "clBtnShadow",
                           "clGrayText", "clBtnText", "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow",
                           "cl3DLight", "clInfoText", "clInfoBk", "clHotLight", "clNone", "clDefault"};
    for (const char* n : names) {
        TColor c;
        // The lookup has to succeed before the colour is used, so a failure ends the test here
        // instead of comparing an unset value.
        ASSERT_TRUE(IdentToColor(n, c)) << n;
        std::string back;
        ASSERT_TRUE(ColorToIdent(c, back)) << n;
        // Going back from the value must give the same spelling, so two names in this list cannot
        // share a value. An alias would come back under another name.
        EXPECT_EQ(back, n);
        EXPECT_EQ(StringToColor(n), c);
    }
    // Aliases read, and write under the first name.
    TColor c;
    ASSERT_TRUE(IdentToColor("clLtGray", c));
    EXPECT_EQ(ColorToString(c), "clSilver");
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
}

TEST(Colors, NumbersAndBadText) {
    // Colours without a name are written as a dollar sign and eight hex digits, padded with zeros.
    // Reading such text gives the same value again.
    EXPECT_EQ(ColorToString(0x00123456), "$00123456");
    EXPECT_EQ(StringToColor("$00123456"), 0x123456);
    // Decimal text works too: 255 fills only the lowest byte, which is red.
    EXPECT_EQ(StringToColor("255"), clRed);
    // System colours are negative as signed numbers: -2147483648 + 15 = -2147483633, the same bits
    // as 0x8000000F.
    EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);
    EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
    EXPECT_THROW(StringToColor(""), EConvertError);
    // G is not a hex digit. The valid digits before it must not be accepted as a shorter number.
    EXPECT_THROW(StringToColor("$12G"), EConvertError);
}

// ---------------------------------------------------------------- fonts

TEST(Fonts, DefaultsAndSizeHeightConversion) {
    TFont f;
    EXPECT_EQ(f.GetName(), "MS Sans Serif");
    EXPECT_EQ(f.GetHeight(), -11);
    EXPECT_EQ(f.GetSize(), 8);
    EXPECT_EQ(f.GetColor(), clWindowText);
    EXPECT_TRUE(f.GetStyle().Empty());
    struct Case {
        // The height is the size times 96 / 72, rounded and negated: 8 gives 10.67, so -11, and 14
        // gives 18.67, so -19. Going back, 11 x 72 / 96 is 8.25, which rounds to 8 again, so no
        // size in this table drifts when set and read.
        int Size, Height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {24, -32}};
    for (const Case& c : cases) {
        f.SetSize(c.Size);
        EXPECT_EQ(f.GetHeight(), c.Height) << c.Size;
        EXPECT_EQ(f.GetSize(), c.Size) << c.Size;
    }
}

TEST(Fonts, ChangeNotificationAndAssign) {
    TFont f;
    int changes = 0;
    // The handler refers to the local font and counter, both of which outlive the calls below. It
    // expects the font itself as the sender.
    f.OnChange = [&](TObject* s) {
        EXPECT_EQ(s, &f);
        ++changes;
    };
    f.SetName("Arial");
    f.SetHeight(-13);
    f.SetStyle({fsBold});
    f.SetColor(clRed);
    f.SetColor(clRed);  // unchanged: no notification
    // Five setter calls give four notifications, because setting the colour it already has is not
    // a change.
    EXPECT_EQ(changes, 4);
    TFont g;
    g.Assign(&f);
    EXPECT_TRUE(g.SameAs(f));
    EXPECT_EQ(g.GetName(), "Arial");
    EXPECT_TRUE(g.GetStyle().Contains(fsBold));
}

TEST(Fonts, LogicalFontHandleAdoptsItsAttributes) {
    struct Case {
        // Bold is a yes or no in the font style, so the weight is cut at 600: 599 is still regular
        // and 600 is bold.
        int Weight;
        bool Bold;
    } weights[] = {{0, false}, {400, false}, {599, false}, {600, true}, {700, true}};
    for (const Case& c : weights) {
        TLogFont lf;
        lf.lfHeight = -15;
        lf.lfWeight = c.Weight;
        lf.lfItalic = 1;
        lf.lfStrikeOut = 1;
        // The escapement is in tenths of a degree, so 900 is a quarter turn.
        lf.lfEscapement = 900;
        lf.lfCharSet = RUSSIAN_CHARSET;
        lf.lfFaceName = "Tahoma";
        TFont f;
        // Setting a handle works backwards from the usual setters: name, height, style, character
        // set and rotation are all read out of the logical font. Underline was not set there and
        // must stay off.
        f.SetHandle(CreateFontIndirect(lf));
        EXPECT_EQ(f.GetStyle().Contains(fsBold), c.Bold) << c.Weight;
        EXPECT_TRUE(f.GetStyle().Contains(fsItalic));
        EXPECT_TRUE(f.GetStyle().Contains(fsStrikeOut));
        EXPECT_FALSE(f.GetStyle().Contains(fsUnderline));
        EXPECT_EQ(f.GetHeight(), -15);
        EXPECT_EQ(f.GetName(), "Tahoma");
        EXPECT_EQ(f.GetCharset(), RUSSIAN_CHARSET);
        EXPECT_EQ(f.GetEscapement(), 900);
    }
}

TEST(Fonts, ColourKeepsTheRotationAndAFaceChangeDropsIt) {
    TFont f;
    TLogFont lf;
    lf.lfHeight = -11;
    lf.lfEscapement = 900;
    f.SetHandle(CreateFontIndirect(lf));
    // The colour is not part of the logical font, so changing it leaves the rotation alone.
    f.SetColor(clBlue);
    EXPECT_EQ(f.GetEscapement(), 900);
    TFont g;
    g.Assign(&f);
    EXPECT_EQ(g.GetEscapement(), 900);
    // Height is part of the logical font, and changing it resets the rotation to 0, both in the
    // font and in its handle. The copy taken earlier keeps 900, so the two fonts do not affect
    // each other.
    f.SetHeight(-12);
    EXPECT_EQ(f.GetEscapement(), 0);
    EXPECT_EQ(f.GetHandle()->lfEscapement, 0);
    EXPECT_EQ(g.GetHandle()->lfEscapement, 900);
}

// ---------------------------------------------------------------- pens and brushes

TEST(Brushes, AColourMakesAClearBrushSolidAndPatternsAreCopies) {
    TBrush b;
    b.SetStyle(bsClear);
    // Giving a clear brush a colour makes it solid. Code that wants a coloured brush to paint
    // nothing has to set the clear style after the colour.
    b.SetColor(clRed);
    EXPECT_EQ(b.GetStyle(), bsSolid);
    TBitmap pattern(8, 8);
    // The brush takes its own copy, so the caller keeps ownership of the bitmap and may change it.
    // Resizing the original to 2 x 2 below leaves the brush's pattern 8 wide.
    b.SetBitmap(&pattern);
    ASSERT_NE(b.GetBitmap(), nullptr);
    EXPECT_NE(b.GetBitmap(), &pattern);
    pattern.SetSize(2, 2);
    EXPECT_EQ(b.GetBitmap()->GetWidth(), 8);
    TBrush c;
    // Assigning a brush duplicates the pattern again, so neither brush depends on the other's
    // lifetime.
    c.Assign(&b);
    ASSERT_NE(c.GetBitmap(), nullptr);
    EXPECT_NE(c.GetBitmap(), b.GetBitmap());
    b.SetBitmap(nullptr);
    EXPECT_EQ(b.GetBitmap(), nullptr);
}

TEST(Metrics, SystemMetrics) {
    struct Case {
        // These are fixed numbers that layout code can count on. The screen size depends on where
        // the test runs, so it is only required to be positive below.
        int Index, Value;
    } cases[] = {{SM_CXVSCROLL, 16}, {SM_CYVSCROLL, 16}, {SM_CXHSCROLL, 16}, {SM_CYHSCROLL, 16},
                 {SM_CXEDGE, 2},     {SM_CYEDGE, 2},     {SM_CXBORDER, 1},   {SM_CYBORDER, 1},
                 {SM_CXDRAG, 4},     {SM_CYDRAG, 4},     {SM_CYCAPTION, 19}, {SM_CXICON, 32},
                 {SM_CXCURSOR, 32}};
    for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.Index), c.Value) << c.Index;
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
}
