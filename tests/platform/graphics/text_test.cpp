/*
 * Checks text drawing and measuring on a canvas by painting onto white bitmaps and reading the
 * pixels back. A test sets brush, font or background mode first, calls TextOut, DrawText or
 * TextRect, then compares the box of non-white pixels, a colour count or a whole second bitmap
 * with what it expects. Many expected sizes come from the canvas's own TextWidth and TextHeight,
 * taken with the font in force at that moment, so they follow whatever font is installed. Bitmaps
 * are built afresh for each test; the count of shaped characters outlives them, so the long-text
 * tests compare two readings of it.
 */
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

// Plain ASCII, so one byte is one character and a test may cut it at any byte. It holds no
// ampersand or line break, which leaves wrapping and shortening to the rectangle's width alone.
const std::string kLong = "The quick brown fox jumps over the lazy dog and keeps running far away";
// Three bytes long, so stripping it from a shortened string takes kEllipsis.size() bytes, not one.
const std::string kEllipsis = "\xE2\x80\xA6";

// The size test must come first: the sizes are unsigned, and a 2-byte s with a 3-byte tail would
// otherwise wrap round to a huge start position.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// ---------------------------------------------------------------- TextOut

TEST(TextOut, DrawsInItsCellAndMovesThePen) {
    auto b = WhiteBitmap(200, 40);
    TCanvas* c = b->GetCanvas();
    // With a clear brush the cell is not filled, so the ink box below measures the glyphs alone.
    c->GetBrush()->SetStyle(bsClear);
    const int w = c->TextWidth("Hello"), h = c->TextHeight("Hello");
    EXPECT_EQ(c->TextExtent("Hello"), (TSize{w, h}));
    EXPECT_GE(h, 11);
    c->TextOut(10, 5, "Hello");
    const TRect ink = InkBox(*b);
    // A blank bitmap fails here too: its ink box is all zero, and a left edge of 0 lies outside a
    // cell starting at 10.
    EXPECT_TRUE(Inside(ink, TRect(10, 5, 10 + w, 5 + h))) << RectText(ink);
    EXPECT_GT(ink.Width(), w / 2);
    // The pen moves right by the measured width and stays at the top of the cell, ready for the
    // next piece of text on the same line.
    EXPECT_EQ(c->GetPenPos(), TPoint(10 + w, 5));
}

TEST(TextOut, BackgroundFollowsTheBrushAndTheBackgroundMode) {
    struct Case {
        const char* What;
        TBrushStyle Style;
        bool Transparent;  // SetBkMode after choosing the brush
        bool Filled;
    } cases[] = {{"solid brush", bsSolid, false, true},
                 {"clear brush", bsClear, false, false},
                 {"solid brush, transparent mode", bsSolid, true, false}};
    for (const Case& k : cases) {
        auto b = WhiteBitmap(100, 30);
        TCanvas* c = b->GetCanvas();
        c->GetBrush()->SetColor(clYellow);
        c->GetBrush()->SetStyle(k.Style);
        // Choosing the brush style already sets the background mode, so the third case has to call
        // SetBkMode afterwards to get a solid brush with no fill.
        EXPECT_EQ(c->GetBkMode(), k.Style == bsClear ? TRANSPARENT : OPAQUE) << k.What;
        if (k.Transparent) c->SetBkMode(TRANSPARENT);
        c->GetFont()->SetColor(clRed);
        c->TextOut(4, 3, "Wall");
        const int w = c->TextWidth("Wall"), h = c->TextHeight("Wall");
        if (k.Filled) {
            // The fill covers the whole cell, so the box matches it exactly even where the glyphs
            // stop short of its edges.
            EXPECT_EQ(InkBox(*b), TRect(4, 3, 4 + w, 3 + h)) << k.What;
            EXPECT_EQ(b->GetPixel(4, 3), clYellow) << k.What;
        } else {
            EXPECT_EQ(CountColor(*b, clYellow), 0) << k.What;
        }
        const int all = b->GetWidth() * b->GetHeight();
        // Pixels neither white nor yellow belong to the glyphs, including edge pixels blended
        // between colours, which a count of pure red would miss.
        EXPECT_GT(all - CountColor(*b, clWhite) - CountColor(*b, clYellow), 5) << k.What << ": glyphs drawn";
    }
}

TEST(TextOut, RotatedFontRunsUpwardInsideItsStrip) {
    auto b = WhiteBitmap(60, 200);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetStyle(bsClear);
    const std::string text = "M          ";  // ink only at the start
    // Measured before the rotated font is selected, so w is the length along the line and h the
    // height across it.
    const int w = c->TextWidth(text), h = c->TextHeight(text), mw = c->TextWidth("M");
    TLogFont lf;
    lf.lfHeight = c->GetFont()->GetHeight();
    // Angles are in tenths of a degree, counter-clockwise: 900 is a quarter turn, so text that ran
    // right now runs up.
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    lf.lfFaceName = c->GetFont()->GetName();
    c->GetFont()->SetHandle(CreateFontIndirect(lf));
    c->TextOut(20, 150, text);
    const TRect ink = InkBox(*b);
    // The turned cell starts at (20, 150) and swaps its sides: h pixels to the right and w pixels
    // up.
    EXPECT_TRUE(Inside(ink, TRect(20, 150 - w, 20 + h, 150))) << RectText(ink);
    // The first character sits at the bottom: the text runs upward.
    EXPECT_GE(ink.Top, 150 - mw - 2) << RectText(ink);
    EXPECT_GT(ink.Height(), mw / 2);
    EXPECT_LT(ink.Width(), h + 1);
}

// ---------------------------------------------------------------- DrawText

TEST(DrawText, CalculateRectangleMeasuresWithoutDrawing) {
    auto b = WhiteBitmap(300, 100);
    TCanvas* c = b->GetCanvas();
    const int h = c->TextHeight("x");
    TRect r(10, 10, 20, 20);
    // The 10 by 10 rectangle is too small for the text; measuring keeps its top left corner and
    // moves the right and bottom edges out to fit.
    EXPECT_EQ(DrawText(c, "Hello world", r, DT_CALCRECT | DT_SINGLELINE), h);
    EXPECT_EQ(r, TRect(10, 10, 10 + c->TextWidth("Hello world"), 10 + h));

    r = TRect(0, 0, 5, 5);
    // Both "\n" and "\r\n" end a line without adding width, giving three lines as wide as the
    // longest, "ccc".
    EXPECT_EQ(DrawText(c, "a\nbb\r\nccc", r, DT_CALCRECT), 3 * h);
    EXPECT_EQ(r, TRect(0, 0, c->TextWidth("ccc"), 3 * h));

    r = TRect(0, 0, 80, 5);
    const int height = DrawText(c, kLong, r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(r.Right, 80) << "a word-broken measure keeps the width";
    // More than two line heights and a whole multiple of h means at least three full lines. Top is
    // 0, so Bottom equals the returned height.
    EXPECT_GT(height, 2 * h);
    EXPECT_EQ(height % h, 0);
    EXPECT_EQ(r.Bottom, height);
    EXPECT_EQ(InkBox(*b), TRect()) << "nothing drawn";
}

TEST(DrawText, EndEllipsisShortensAndModifyStringHandsItBack) {
    auto b = WhiteBitmap(300, 40);
    TCanvas* c = b->GetCanvas();
    TRect r(10, 5, 90, 25);
    std::string shown;
    DrawText(c, kLong, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX, &shown);
    EXPECT_TRUE(EndsWith(shown, kEllipsis)) << shown;
    EXPECT_LT(shown.size(), kLong.size());
    // Without its ellipsis, the shown text must be an unaltered start of the original.
    EXPECT_EQ(kLong.compare(0, shown.size() - kEllipsis.size(), shown, 0, shown.size() - kEllipsis.size()), 0);
    // The limit is the rectangle's width, 90 - 10 = 80, and it includes the ellipsis.
    EXPECT_LE(c->TextWidth(shown), 80);
    EXPECT_TRUE(Inside(InkBox(*b), r));

    // Measuring with the same flags gives the shortened text's size.
    TRect m(0, 0, 80, 20);
    std::string measured;
    DrawText(c, kLong, m, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX, &measured);
    EXPECT_EQ(measured, shown);
    EXPECT_EQ(m.Right, c->TextWidth(shown));

    // Text that fits comes back unchanged.
    std::string fits;
    TRect wide(0, 0, 300, 20);
    DrawText(c, "Short", wide, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT, &fits);
    EXPECT_EQ(fits, "Short");
}

TEST(DrawText, ClipsToItsRectangleUnlessToldNot) {
    for (bool noclip : {false, true}) {
        auto b = WhiteBitmap(300, 40);
        TCanvas* c = b->GetCanvas();
        TRect r(10, 5, 60, 25);
        DrawText(c, kLong, r, DT_SINGLELINE | (noclip ? DT_NOCLIP : 0));
        const TRect ink = InkBox(*b);
        // The rectangle ends at 60, so ink beyond 100 can only come from text running past it.
        if (noclip) { EXPECT_GT(ink.Right, 100); }
        else { EXPECT_TRUE(Inside(ink, r)) << RectText(ink); }
    }
}

TEST(DrawText, AlignmentAndVerticalCentre) {
    struct Case {
        uint32_t Flags;
        const char* What;
    } cases[] = {{DT_LEFT, "left"}, {DT_CENTER, "centre"}, {DT_RIGHT, "right"}};
    for (const Case& k : cases) {
        auto b = WhiteBitmap(200, 60);
        TCanvas* c = b->GetCanvas();
        TRect r(20, 0, 180, 60);
        DrawText(c, "HHHH", r, k.Flags | DT_SINGLELINE | DT_VCENTER);
        const TRect ink = InkBox(*b);
        const int w = c->TextWidth("HHHH");
        // The flags are compared whole, not masked, because DT_LEFT is zero and no bit test could
        // detect it.
        if (k.Flags == DT_LEFT) { EXPECT_NEAR(ink.Left, 20, 2) << k.What; }
        // The rectangle's middle is (20 + 180) / 2 = 100 across and 60 / 2 = 30 down. The
        // tolerances allow for the blank margins glyphs have inside their cells.
        if (k.Flags == DT_CENTER) { EXPECT_NEAR((ink.Left + ink.Right) / 2, 100, 2) << k.What; }
        if (k.Flags == DT_RIGHT) { EXPECT_NEAR(ink.Right, 180, 2) << k.What; }
        EXPECT_NEAR(ink.Right - ink.Left, w, 3) << k.What;
        EXPECT_NEAR((ink.Top + ink.Bottom) / 2, 30, 3) << k.What;
    }
}

TEST(DrawText, WordBreakWrapsInsideTheWidth) {
    auto b = WhiteBitmap(200, 200);
    TCanvas* c = b->GetCanvas();
    const int h = c->TextHeight("x");
    TRect r(10, 10, 90, 190);
    const int height = DrawText(c, kLong, r, DT_WORDBREAK);
    const TRect ink = InkBox(*b);
    EXPECT_TRUE(Inside(ink, r)) << RectText(ink);
    // Two lines of height h cannot hold ink taller than 2 * h, so the text must have wrapped onto
    // a third.
    EXPECT_GT(ink.Height(), 2 * h);
    EXPECT_GE(height, 3 * h);
}

TEST(DrawText, EditControlBreaksLongWordsAndHidesAPartlyVisibleLastLine) {
    const std::string word = "Supercalifragilisticexpialidocious";
    {
        auto b = WhiteBitmap(200, 100);
        TCanvas* c = b->GetCanvas();
        TRect r(10, 10, 50, 90);
        // DT_NOCLIP matters here: with clipping on, ink would stop at 50 whether or not the word
        // was broken.
        DrawText(c, word, r, DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP);
        const TRect ink = InkBox(*b);
        EXPECT_LE(ink.Right, 50) << "broken between characters";
        EXPECT_GT(ink.Height(), c->TextHeight(word));
    }
    {
        auto b = WhiteBitmap(200, 100);
        TCanvas* c = b->GetCanvas();
        TRect r(10, 10, 50, 90);
        DrawText(c, word, r, DT_WORDBREAK | DT_NOCLIP);
        EXPECT_GT(InkBox(*b).Right, 50) << "without edit-control breaking the word overflows";
    }
    for (bool edit : {true, false}) {
        auto b = WhiteBitmap(200, 100);
        TCanvas* c = b->GetCanvas();
        const int h = c->TextHeight("x");
        // Room for two and a half lines: with h = 16 the bottom is 10 + 32 + 8 = 50, so the third
        // line starts at 42 and is cut.
        TRect r(10, 10, 110, 10 + 2 * h + h / 2);
        DrawText(c, kLong, r, DT_WORDBREAK | (edit ? DT_EDITCONTROL : 0));
        const TRect ink = InkBox(*b);
        if (edit) { EXPECT_LE(ink.Bottom, 10 + 2 * h) << "two whole lines only"; }
        else { EXPECT_GT(ink.Bottom, 10 + 2 * h) << "the third line shows in part"; }
    }
}

TEST(DrawText, WordBrokenTextEndsWithAnEllipsisWhenSomeRemains) {
    auto b = WhiteBitmap(200, 100);
    TCanvas* c = b->GetCanvas();
    const int h = c->TextHeight("x");
    // Exactly two lines high, too little for the whole text, so the ellipsis has to close the
    // second line.
    TRect r(10, 10, 110, 10 + 2 * h);
    std::string shown;
    DrawText(c, kLong, r, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_MODIFYSTRING, &shown);
    EXPECT_TRUE(EndsWith(shown, kEllipsis)) << shown;
    EXPECT_LT(shown.size(), kLong.size());
    EXPECT_TRUE(Inside(InkBox(*b), r)) << RectText(InkBox(*b)) << " in " << RectText(r);
}

TEST(DrawText, PrefixCharacters) {
    auto b = WhiteBitmap(200, 40);
    TCanvas* c = b->GetCanvas();
    TRect r(0, 0, 10, 10);
    DrawText(c, "a&&b", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Right, c->TextWidth("a&b"));
    // Measuring overwrites the rectangle, so it is reset before each call to keep one result from
    // feeding the next.
    r = TRect(0, 0, 10, 10);
    DrawText(c, "a&&b", r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.Right, c->TextWidth("a&&b"));
    r = TRect(0, 0, 10, 10);
    DrawText(c, "&File", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Right, c->TextWidth("File"));

    // "&F" underlines the F: ink reaches below the baseline of a word without descenders.
    TRect plain(10, 5, 190, 35);
    DrawText(c, "File", plain, DT_SINGLELINE | DT_NOPREFIX);
    const TRect plainInk = InkBox(*b);
    auto u = WhiteBitmap(200, 40);
    DrawText(u->GetCanvas(), "&File", plain, DT_SINGLELINE);
    const TRect underlined = InkBox(*u);
    EXPECT_GT(underlined.Bottom, plainInk.Bottom);
    // The marker takes no room: dropping the ampersand leaves the word starting at the same pixel.
    EXPECT_EQ(underlined.Left, plainInk.Left);
}

TEST(DrawText, OpaqueBackgroundAndRightToLeft) {
    for (bool opaque : {true, false}) {
        auto b = WhiteBitmap(200, 30);
        TCanvas* c = b->GetCanvas();
        c->GetBrush()->SetColor(clYellow);
        if (!opaque) c->SetBkMode(TRANSPARENT);
        TRect r(10, 5, 190, 25);
        DrawText(c, "Hello", r, DT_SINGLELINE | DT_RIGHT | DT_RTLREADING);
        // No mode is set in the opaque case, so this also checks that a canvas starts out filling
        // behind its text.
        EXPECT_EQ(CountColor(*b, clYellow) > 0, opaque);
        EXPECT_NEAR(InkBox(*b).Right, 190, 2);
    }
}

// Right-to-left reading reorders right-to-left scripts only: shortened Latin
// text keeps its ellipsis trailing, shortened Hebrew text shows it on the left.
TEST(DrawText, RightToLeftReadingKeepsLatinTextInItsOwnOrder) {
    auto draw = [](const std::string& Text, uint32_t Extra) {
        auto b = WhiteBitmap(120, 30);
        TRect r(10, 5, 70, 25);
        DrawText(b->GetCanvas(), Text, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | Extra);
        return b;
    };
    // Sizes are read from A alone, so both bitmaps must be equally large; draw makes them all 120
    // by 30.
    auto same = [](TBitmap& A, TBitmap& B) {
        for (int y = 0; y < A.GetHeight(); ++y)
            for (int x = 0; x < A.GetWidth(); ++x)
                if (A.GetPixel(x, y) != B.GetPixel(x, y)) return false;
        return true;
    };
    auto ltr = draw("September 1998", 0), rtl = draw("September 1998", DT_RTLREADING);
    EXPECT_TRUE(same(*ltr, *rtl));
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    auto hl = draw(hebrew, 0), hr = draw(hebrew, DT_RTLREADING);
    EXPECT_FALSE(same(*hl, *hr));
}

// A canvas painting with a few fonts in turn keeps measuring each one right.
TEST(DrawText, MeasuresFollowTheFontThroughSwitches) {
    auto b = WhiteBitmap(300, 100);
    TCanvas* c = b->GetCanvas();
    TFont small, large;
    small.SetHeight(-11);
    large.SetHeight(-24);
    // Returns a word's width and the wrapped height at a fixed width of 120, so both single-line
    // and word-break measuring are checked for each font.
    auto measure = [&](TFont* f) {
        c->SetFont(f);
        TRect r(0, 0, 120, 0);
        DrawText(c, kLong, r, DT_CALCRECT | DT_WORDBREAK);
        return std::make_pair(c->TextWidth("Hello"), r.Bottom);
    };
    auto s1 = measure(&small);
    auto l1 = measure(&large);
    EXPECT_GT(l1.first, s1.first);
    EXPECT_GT(l1.second, s1.second);
    // Alternating the fonts makes a width remembered from one font show up as a wrong result for
    // the other.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(measure(&small), s1);
        EXPECT_EQ(measure(&large), l1);
    }
    // A font changed in place is measured afresh.
    c->SetFont(&small);
    int before = c->TextWidth("Hello");
    c->GetFont()->SetHeight(-30);
    EXPECT_GT(c->TextWidth("Hello"), before);
    // The ellipsis still leaves the longest start that fits.
    c->SetFont(&small);
    std::string cut;
    TRect r(0, 0, 80, 40);
    DrawText(c, kLong, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, &cut);
    ASSERT_TRUE(EndsWith(cut, kEllipsis));
    EXPECT_LE(c->TextWidth(cut), 80);
    // One more character of the original plus the ellipsis must overflow. If cut were "The qui"
    // and an ellipsis, 10 bytes, then 10 - 3 + 1 = 8 bytes give "The quic" and an ellipsis.
    std::string longer = kLong.substr(0, cut.size() - kEllipsis.size() + 1) + kEllipsis;
    EXPECT_GT(c->TextWidth(longer), 80);
}

// ---------------------------------------------------------------- long text

namespace {

// Piece repeated to at least Bytes bytes.
std::string Repeated(const std::string& Piece, size_t Bytes) {
    // Whole pieces only, so the result may run over by less than one piece: "ab" to 3 bytes gives
    // 4. Piece must not be empty, or the length would never grow.
    std::string s;
    s.reserve(Bytes + Piece.size());
    while (s.size() < Bytes) s += Piece;
    return s;
}

// Compares pixel by pixel over A's size, so both bitmaps must have the same dimensions.
bool SamePicture(TBitmap& A, TBitmap& B) {
    for (int y = 0; y < A.GetHeight(); ++y)
        for (int x = 0; x < A.GetWidth(); ++x)
            if (A.GetCanvas()->GetPixel(x, y) != B.GetCanvas()->GetPixel(x, y)) return false;
    return true;
}

}  // namespace

// A huge text is laid out only as far as its rectangle shows it: it draws
// what its first few kilobytes draw, shaping no more than those.
TEST(DrawText, HugeTextCostsWhatItsRectangleShows) {
    struct Case {
        const char* What;
        std::string Piece;
        uint32_t Format;
    } cases[] = {
        {"one line, centred, ellipsis", "Label ", DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX},
        {"one line, clipped", "Label ", DT_SINGLELINE},
        {"lines, centred, ellipsis", "node label\r\n", DT_CENTER | DT_END_ELLIPSIS},
        {"one long line, centred, ellipsis", "x", DT_CENTER | DT_END_ELLIPSIS},
        {"word-broken words", "word & more ", DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING},
        {"word-broken, one word", "w", DT_WORDBREAK},
        {"edit control breaking", "edit", DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_MODIFYSTRING},
    };
    // 4 MiB for the full text and 8192 bytes for the start. The pieces are ASCII, so cutting there
    // never splits a character, though it may split a piece: "Label " ends in "La".
    constexpr size_t kHuge = 4 << 20, kStart = 8 << 10;
    for (const Case& k : cases) {
        const std::string huge = Repeated(k.Piece, kHuge), start = huge.substr(0, kStart);
        auto expected = WhiteBitmap(200, 60), got = WhiteBitmap(200, 60);
        // DrawText takes the rectangle by reference and may change it, so each call gets its own
        // copy.
        TRect r1(10, 5, 150, 50), r2 = r1;
        std::string shortened1, shortened2;
        DrawText(expected->GetCanvas(), start, r1, k.Format, &shortened1);
        // Read after the short text is drawn, so the difference covers the huge text alone.
        const uint64_t before = TextCharactersShaped();
        DrawText(got->GetCanvas(), huge, r2, k.Format, &shortened2);
        // The limit is 65536 characters, a 64th of the 4 MiB text, so shaping all of it would fail
        // by a wide margin.
        EXPECT_LT(TextCharactersShaped() - before, 64u << 10) << k.What;
        EXPECT_TRUE(SamePicture(*expected, *got)) << k.What;
        if (k.Format & DT_MODIFYSTRING) { EXPECT_EQ(shortened1, shortened2) << k.What; }
        // Two blank bitmaps would also match, so this makes sure something was drawn.
        EXPECT_NE(InkBox(*got), TRect()) << k.What;
    }
}

TEST(TextRect, HugeTextCostsWhatItsRectangleShows) {
    const std::string huge = Repeated("Label ", 4 << 20);
    auto expected = WhiteBitmap(200, 30), got = WhiteBitmap(200, 30);
    // The text starts at (12, 6), just inside the rectangle's corner at (10, 5), and the rectangle
    // limits what shows. Only the first 8192 bytes go into the reference picture.
    expected->GetCanvas()->TextRect(TRect(10, 5, 150, 25), 12, 6, huge.substr(0, 8 << 10));
    const uint64_t before = TextCharactersShaped();
    got->GetCanvas()->TextRect(TRect(10, 5, 150, 25), 12, 6, huge);
    EXPECT_LT(TextCharactersShaped() - before, 64u << 10);
    EXPECT_TRUE(SamePicture(*expected, *got));
}
