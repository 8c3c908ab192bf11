/*
 * Draws classic 3D edges, frames and button faces on small bitmaps and probes single pixels for
 * the expected colours. The drawing calls take a rectangle they may shrink to the area left
 * inside, so both the pixels and the returned rectangle are checked. System colours are resolved
 * to RGB before comparing, because the bitmap holds plain colours. A red or white background shows
 * where nothing was painted.
 */
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

// Colour of a pixel as a system colour's RGB value.
TColor Sys(TColor c) { return ColorToRGB(c); }

}  // namespace

TEST(Edges, ClassicColoursOfEachKind) {
    struct Case {
        uint32_t Edge;
        // An edge is two rings, each one pixel wide. TL is the colour of a ring's top and left
        // sides, BR that of its bottom and right sides.
        TColor OuterTL, OuterBR, InnerTL, InnerBR;
    } cases[] = {
        {EDGE_RAISED, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
        {EDGE_SUNKEN, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
        {EDGE_ETCHED, clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow},
        {EDGE_BUMP, cl3DLight, cl3DDkShadow, cl3DDkShadow, cl3DLight},
    };
    for (const Case& k : cases) {
        auto b = WhiteBitmap(30, 30);
        b->GetCanvas()->GetBrush()->SetColor(clRed);
        b->GetCanvas()->FillRect(Rect(0, 0, 30, 30));
        TRect r(5, 5, 25, 20);
        // The rectangle covers x 5 to 24 and y 5 to 19. The outer ring is therefore probed at 5,
        // 24 and 19, and the inner one a pixel further in, at 6, 23 and 18.
        DrawEdge(b->GetCanvas(), r, k.Edge, BF_RECT);
        EXPECT_EQ(r, TRect(5, 5, 25, 20)) << "no BF_ADJUST";
        EXPECT_EQ(b->GetPixel(10, 5), Sys(k.OuterTL)) << k.Edge;
        EXPECT_EQ(b->GetPixel(5, 10), Sys(k.OuterTL)) << k.Edge;
        EXPECT_EQ(b->GetPixel(10, 19), Sys(k.OuterBR)) << k.Edge;
        EXPECT_EQ(b->GetPixel(24, 10), Sys(k.OuterBR)) << k.Edge;
        EXPECT_EQ(b->GetPixel(24, 19), Sys(k.OuterBR)) << k.Edge;
        EXPECT_EQ(b->GetPixel(10, 6), Sys(k.InnerTL)) << k.Edge;
        EXPECT_EQ(b->GetPixel(6, 10), Sys(k.InnerTL)) << k.Edge;
        EXPECT_EQ(b->GetPixel(10, 18), Sys(k.InnerBR)) << k.Edge;
        EXPECT_EQ(b->GetPixel(23, 10), Sys(k.InnerBR)) << k.Edge;
        EXPECT_EQ(b->GetPixel(10, 10), clRed) << "no BF_MIDDLE: the inside stays";
        // The strip above the edge is 30 x 5 and the one to its right is 5 x 30, so both hold 150
        // red pixels if nothing spilled out.
        EXPECT_EQ(CountColor(*b, clRed, TRect(0, 0, 30, 5)), 150) << "nothing outside";
        EXPECT_EQ(CountColor(*b, clRed, TRect(25, 0, 30, 30)), 150) << "nothing outside";
    }
}

TEST(Edges, SidesMiddleAdjustFlatAndMono) {
    auto b = WhiteBitmap(30, 30);
    TRect r(5, 5, 25, 25);
    DrawEdge(b->GetCanvas(), r, EDGE_SUNKEN, BF_TOP | BF_LEFT | BF_MIDDLE | BF_ADJUST);
    // Only the sides that are drawn shrink the rectangle. Left and top move in by two rings, while
    // right and bottom stay at 25. The middle fill therefore reaches (24, 24).
    EXPECT_EQ(r, TRect(7, 7, 25, 25));
    EXPECT_EQ(b->GetPixel(24, 24), Sys(clBtnFace)) << "middle filled";
    EXPECT_EQ(b->GetPixel(24, 5), Sys(clBtnShadow)) << "top row runs to the right edge";

    auto f = WhiteBitmap(30, 30);
    TRect fr(2, 2, 12, 12);
    DrawEdge(f->GetCanvas(), fr, BDR_OUTER, BF_RECT | BF_FLAT | BF_ADJUST);
    // An outer edge alone is one ring, so the rectangle shrinks by 1 on each side and not by 2.
    EXPECT_EQ(fr, TRect(3, 3, 11, 11));
    // A ring around 10 x 10 has 4 x 10 - 4 = 36 pixels. Flat draws all of them in one colour,
    // without a light and a dark side.
    EXPECT_EQ(CountColor(*f, Sys(clBtnShadow)), 36);
    EXPECT_EQ(InkBox(*f), TRect(2, 2, 12, 12));

    auto m = WhiteBitmap(30, 30);
    TRect mr(2, 2, 12, 12);
    DrawEdge(m->GetCanvas(), mr, BDR_RAISEDOUTER, BF_RECT | BF_MONO);
    EXPECT_EQ(CountColor(*m, Sys(clWindowFrame)), 36);

    // The bitmap is reused because only the rectangle matters here: one ring takes 1 from each
    // side.
    TRect sunken(0, 0, 20, 20);
    DrawEdge(m->GetCanvas(), sunken, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    EXPECT_EQ(sunken, TRect(1, 1, 19, 19));
}

TEST(Frame3D, TopAndBottomColoursShrinkTheRectangle) {
    auto b = WhiteBitmap(20, 20);
    TRect r(2, 2, 12, 10);
    Frame3D(b->GetCanvas(), r, clRed, clBlue, 2);
    // The width of 2 is taken from each side, so 10 x 8 becomes 6 x 4.
    EXPECT_EQ(r, TRect(4, 4, 10, 8));
    EXPECT_EQ(InkBox(*b), TRect(2, 2, 12, 10));
    // The two colours meet in these corners, and which one wins is part of the look. Drawing the
    // sides in another order would swap them.
    EXPECT_EQ(b->GetPixel(2, 9), clRed) << "bottom-left corner is the top colour";
    EXPECT_EQ(b->GetPixel(11, 2), clBlue) << "top-right corner is the bottom colour";
    EXPECT_EQ(b->GetPixel(11, 9), clBlue);
    EXPECT_EQ(b->GetPixel(6, 6), clWhite);
}

TEST(FrameControls, StayInsideAndDrawTheirArrow) {
    struct Case {
        uint32_t Type, State;
        const char* What;
    } cases[] = {
        {DFC_SCROLL, DFCS_SCROLLUP, "up"},
        {DFC_SCROLL, DFCS_SCROLLDOWN, "down"},
        {DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_FLAT, "left flat"},
        {DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED, "right pushed"},
        {DFC_SCROLL, DFCS_SCROLLUP | DFCS_FLAT | DFCS_PUSHED, "up flat pushed"},
        {DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE, "down inactive"},
        {DFC_BUTTON, DFCS_BUTTONPUSH, "push"},
        {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, "push pushed"},
        {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT, "push flat"},
    };
    for (const Case& k : cases) {
        // A square, a tiny 7 x 6 and a wide 40 x 16 rectangle. The tiny one leaves just 3 x 2
        // pixels inside the border, and the arrow must still show there.
        for (TRect r : {TRect(10, 10, 26, 26), TRect(4, 6, 11, 12), TRect(20, 20, 60, 36)}) {
            auto b = WhiteBitmap(70, 50);
            b->GetCanvas()->GetBrush()->SetColor(clRed);
            b->GetCanvas()->FillRect(Rect(0, 0, 70, 50));
            // The call may change its rectangle, so it gets a copy and the checks below use the
            // original.
            TRect rr = r;
            EXPECT_TRUE(DrawFrameControl(b->GetCanvas(), rr, k.Type, k.State));
            // Red must survive exactly outside the control. For the 16 x 16 case that is 3500 -
            // 256 = 3244 pixels.
            EXPECT_EQ(CountColor(*b, clRed), 70 * 50 - r.Width() * r.Height()) << k.What << RectText(r);
            EXPECT_EQ(CountColor(*b, clRed, r), 0) << k.What << " the face covers the rectangle";
            const bool arrow = k.Type == DFC_SCROLL && !(k.State & DFCS_INACTIVE);
            TRect inner = r;
            // The dark shadow of a raised edge is black as well. Leaving out the two border rings
            // keeps it from being counted as part of the arrow.
            InflateRect(inner, -2, -2);
            if (k.State & DFCS_INACTIVE) { EXPECT_EQ(CountColor(*b, clBlack, inner), 0) << k.What; }
            if (arrow) { EXPECT_GT(CountColor(*b, clBlack, inner), 0) << k.What; }
            if (k.State & DFCS_FLAT) {
                EXPECT_EQ(b->GetPixel(r.Left, r.Top), Sys(clBtnShadow)) << k.What;
                EXPECT_EQ(b->GetPixel(r.Right - 1, r.Bottom - 1), Sys(clBtnShadow)) << k.What;
            }
        }
    }
}

TEST(FrameControls, ArrowIsCentredAndPushedMovesIt) {
    // Draws one scroll button and returns the box around its black pixels. Callers pass DFCS_FLAT,
    // since the black shadow line of a raised button would otherwise be measured along with the
    // arrow.
    auto arrowBox = [](uint32_t State) {
        auto b = WhiteBitmap(40, 40);
        TRect r(0, 0, 16, 16);
        DrawFrameControl(b->GetCanvas(), r, DFC_SCROLL, State);
        // Everything that is not black turns white in the mask, so the grey face and border do not
        // count as ink.
        TBitmap mask(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) mask.SetPixel(x, y, b->GetPixel(x, y) == clBlack ? clBlack : clWhite);
        return InkBox(mask);
    };
    const TRect up = arrowBox(DFCS_SCROLLUP | DFCS_FLAT);
    // The centre may be off by one pixel, because an arrow with an odd width cannot sit exactly in
    // the middle of 16.
    EXPECT_NEAR((up.Left + up.Right) / 2.0, 8, 1);
    EXPECT_NEAR((up.Top + up.Bottom) / 2.0, 8, 1);
    EXPECT_GT(up.Width(), up.Height()) << "an up arrow is wider than tall";
    const TRect left = arrowBox(DFCS_SCROLLLEFT | DFCS_FLAT);
    EXPECT_GT(left.Height(), left.Width());
    const TRect pushed = arrowBox(DFCS_SCROLLUP | DFCS_FLAT | DFCS_PUSHED);
    // A pushed button moves its arrow one pixel right and down, which gives the impression of
    // being pressed in.
    EXPECT_EQ(pushed.Left, up.Left + 1);
    EXPECT_EQ(pushed.Top, up.Top + 1);
}

TEST(FrameControls, RaisedButtonLookAndAdjust) {
    auto b = WhiteBitmap(30, 30);
    TRect r(0, 0, 20, 20);
    DrawFrameControl(b->GetCanvas(), r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    // The adjusted rectangle is the face inside both rings, 2 pixels in on each side. The pixels
    // below follow the same order of colours as a raised edge.
    EXPECT_EQ(r, TRect(2, 2, 18, 18));
    EXPECT_EQ(b->GetPixel(5, 0), Sys(cl3DLight));
    EXPECT_EQ(b->GetPixel(5, 1), Sys(clBtnHighlight));
    EXPECT_EQ(b->GetPixel(5, 19), Sys(cl3DDkShadow));
    EXPECT_EQ(b->GetPixel(5, 18), Sys(clBtnShadow));
    EXPECT_EQ(b->GetPixel(10, 10), Sys(clBtnFace));
}
