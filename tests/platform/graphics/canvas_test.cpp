/*
 * Draws on small in-memory bitmaps through their canvases and checks the result pixel by pixel, so
 * rasterizing rules are pinned down as exact counts and bounds. A typical case takes a white
 * bitmap, sets pen, brush or font, issues drawing calls, then counts a colour or compares the
 * bounding box of everything that is no longer white. Rectangles are half-open throughout: right
 * and bottom lie one past the last pixel. Pen position, clip and origin persist on a canvas
 * between calls, so the order of calls inside a test matters. Cases share no bitmaps and can run
 * in any order.
 */
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>

// ---------------------------------------------------------------- lines

TEST(Lines, CoverTheStartButNotTheEndInEveryDirection) {
    // The longest run, 8 steps times 5, reaches from 50 to 90 or down to 10, so no line leaves the
    // 100 x 100 bitmap and no pixel is lost to its edges.
    struct Case {
        int Dx, Dy;
    } dirs[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                // steep and shallow slopes too
                {2, 7}, {-7, 2}, {-3, -8}, {8, -3}};
    for (const Case& d : dirs) {
        for (int len : {1, 2, 5}) {
            auto b = WhiteBitmap(100, 100);
            TCanvas* c = b->GetCanvas();
            c->GetPen()->SetColor(clBlack);
            const int ex = 50 + d.Dx * len, ey = 50 + d.Dy * len;
            c->MoveTo(50, 50);
            c->LineTo(ex, ey);
            const std::string what = std::to_string(d.Dx) + "," + std::to_string(d.Dy) + " x" + std::to_string(len);
            EXPECT_EQ(b->GetPixel(50, 50), clBlack) << what;
            EXPECT_EQ(b->GetPixel(ex, ey), clWhite) << what;
            // A line lights one pixel per step along its longer axis, with the end left out. For
            // (2, 7) x5 the end is (60, 85), the distances are 10 and 35, and 35 pixels are black.
            EXPECT_EQ(CountColor(*b, clBlack), std::max(std::abs(ex - 50), std::abs(ey - 50))) << what;
            // The + 1 turns the inclusive extremes into an exclusive right and bottom. The box
            // still admits the end point, which is why that pixel needs its own check above.
            EXPECT_TRUE(Inside(InkBox(*b), TRect(std::min(50, ex), std::min(50, ey), std::max(50, ex) + 1,
                                                 std::max(50, ey) + 1)))
                << what;
            // The pen moves to the end point although that pixel stays unpainted. A following
            // LineTo then starts by painting it, which joins segments without a gap or a double
            // pixel.
            EXPECT_EQ(c->GetPenPos(), TPoint(ex, ey)) << what;
        }
    }
}

TEST(Lines, PolylineJoinsSegmentsAndSkipsTheLastPoint) {
    auto b = WhiteBitmap(20, 20);
    TCanvas* c = b->GetCanvas();
    c->Polyline({{2, 2}, {10, 2}, {10, 10}});
    EXPECT_EQ(b->GetPixel(2, 2), clBlack);
    EXPECT_EQ(b->GetPixel(10, 2), clBlack);  // start of the second segment
    EXPECT_EQ(b->GetPixel(10, 9), clBlack);
    EXPECT_EQ(b->GetPixel(10, 10), clWhite);
    // Each segment adds 8 pixels: x from 2 to 9 on row 2, then y from 2 to 9 in column 10. The
    // corner (10, 2) belongs to the second segment alone.
    EXPECT_EQ(CountColor(*b, clBlack), 16);
}

TEST(Lines, EachPenStyleDrawsItsPattern) {
    struct Case {
        TPenStyle Style;
        // The broken styles get a range instead of an exact count, so the dash lengths may change
        // a little without failing. Solid and clear leave no such room.
        int MinOn, MaxOn;  // lit pixels of a 48-pixel line
    } cases[] = {{psSolid, 48, 48}, {psDash, 30, 42}, {psDot, 20, 28}, {psDashDot, 20, 36}, {psDashDotDot, 20, 36},
                 {psClear, 0, 0}};
    for (const Case& k : cases) {
        for (bool opaque : {true, false}) {
            auto b = WhiteBitmap(60, 10);
            TCanvas* c = b->GetCanvas();
            c->GetBrush()->SetColor(clYellow);  // the background colour of the gaps
            // In transparent mode the gaps must leave the bitmap's white showing instead of the
            // brush colour.
            if (!opaque) c->SetBkMode(TRANSPARENT);
            c->GetPen()->SetColor(clRed);
            c->GetPen()->SetStyle(k.Style);
            c->MoveTo(5, 5);
            c->LineTo(53, 5);
            // One row high and 48 wide, x from 5 to 52. The end at x = 53 lies outside and is
            // checked separately below.
            const TRect line(5, 5, 53, 6);
            const int on = CountColor(*b, clRed, line);
            const int gaps = CountColor(*b, clYellow, line);
            EXPECT_GE(on, k.MinOn) << k.Style;
            EXPECT_LE(on, k.MaxOn) << k.Style;
            // This holds in opaque mode too: a clear pen must not paint its gaps in yellow, so the
            // box of drawn pixels comes out empty.
            if (k.Style == psClear) {
                EXPECT_EQ(InkBox(*b), TRect()) << "a clear pen draws nothing";
            } else if (opaque) {
                // Dashes and gaps together must fill the line with no pixel left white. With 24
                // red pixels, for instance, 24 have to be yellow.
                EXPECT_EQ(on + gaps, 48) << k.Style;
            } else {
                EXPECT_EQ(gaps, 0) << k.Style;
                EXPECT_EQ(CountColor(*b, clWhite, line), 48 - on) << k.Style;
            }
            EXPECT_EQ(b->GetPixel(53, 5), clWhite) << k.Style;
            if (k.Style != psClear) { EXPECT_TRUE(Inside(InkBox(*b), line)) << k.Style; }
        }
    }
}

TEST(Lines, StyledPenKeepsTheEndPointRuleBackwards) {
    auto b = WhiteBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetStyle(psDot);
    c->MoveTo(20, 20);
    // Drawn from high to low coordinates, the line runs from 20 down to 3, and the pixel left out
    // is now the top-left one. Hence the box below starts at 3 and ends at 21.
    c->LineTo(2, 2);
    EXPECT_EQ(b->GetPixel(20, 20), clBlack);
    EXPECT_EQ(b->GetPixel(2, 2), clWhite);
    EXPECT_TRUE(Inside(InkBox(*b), TRect(3, 3, 21, 21)));
}

// The ends are two billion apart. That difference still fits a 32-bit int, but a product of two
// such distances does not, and stepping over all the hidden pixels would take far too long. The
// line has to be cut to the bitmap without losing its slope or its dot pattern.
TEST(Lines, HugeCoordinatesDrawOnlyWhatShows) {
    auto b = WhiteBitmap(40, 40);
    TCanvas* c = b->GetCanvas();
    c->MoveTo(-1000000000, 5);
    c->LineTo(1000000000, 5);
    c->MoveTo(-1000000000, -1000000000);
    c->LineTo(1000000000, 1000000000);
    c->GetPen()->SetStyle(psDot);
    c->MoveTo(-1000000000, 30);
    c->LineTo(1000000000, 30);
    // About half of the 40 pixels are dots. The diagonal drawn above also crosses this row at (30,
    // 30) and can add one more, so the range leaves some room around 20.
    const int dots = CountColor(*b, clBlack, TRect(0, 30, 40, 31));
    EXPECT_GE(dots, 18);
    EXPECT_LE(dots, 22);
    EXPECT_EQ(b->GetPixel(0, 5), clBlack);
    EXPECT_EQ(b->GetPixel(39, 5), clBlack);
    EXPECT_EQ(b->GetPixel(20, 20), clBlack);
    // Only the top side, row 10, is counted below. The left and right sides lie far outside the
    // bitmap.
    c->DrawFocusRect(Rect(-1000000000, 10, 1000000000, 20));
    EXPECT_GT(CountColor(*b, clBlack, TRect(0, 10, 40, 11)), 10);
}

// ---------------------------------------------------------------- rectangles and shapes

TEST(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    auto b = WhiteBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetColor(clBlue);
    c->GetBrush()->SetColor(clRed);
    c->Rectangle(5, 6, 15, 20);
    EXPECT_EQ(InkBox(*b), TRect(5, 6, 15, 20));
    // The outline of a 10 x 14 rectangle: two full rows of 10, and two columns of 12 because the
    // corners are already in the rows. The fill is what remains inside, 8 x 12.
    EXPECT_EQ(CountColor(*b, clBlue), 2 * 10 + 2 * 12);
    EXPECT_EQ(CountColor(*b, clRed, TRect(6, 7, 14, 19)), 8 * 12);
    EXPECT_EQ(b->GetPixel(14, 19), clBlue);
}

TEST(Shapes, RectangleWithAClearPenFillsOnePixelShort) {
    auto b = WhiteBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetStyle(psClear);
    c->GetBrush()->SetColor(clRed);
    c->Rectangle(5, 6, 15, 20);
    // The pen's right column and bottom row are given up even when the pen is clear, so the fill
    // is 9 x 13 where the rectangle measures 10 x 14. Code that wants the full area has to use
    // FillRect or pass one more pixel each way.
    EXPECT_EQ(InkBox(*b), TRect(5, 6, 14, 19));
    EXPECT_EQ(CountColor(*b, clRed), 9 * 13);
}

TEST(Shapes, FillAndFrameCoverRightMinusOneAndBottomMinusOne) {
    auto b = WhiteBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clGreen);
    c->FillRect(Rect(2, 3, 12, 9));
    EXPECT_EQ(InkBox(*b), TRect(2, 3, 12, 9));
    EXPECT_EQ(CountColor(*b, clGreen), 60);

    c->GetBrush()->SetColor(clNavy);
    c->FrameRect(Rect(15, 15, 25, 22));
    // FrameRect paints with the brush, not the pen. The frame is 10 x 7: two rows of 10 and two
    // columns of 5 between them. The centre checked below stays white.
    EXPECT_EQ(CountColor(*b, clNavy), 2 * 10 + 2 * 5);
    EXPECT_EQ(b->GetPixel(24, 21), clNavy);
    EXPECT_EQ(b->GetPixel(20, 18), clWhite);

    auto before = CountColor(*b, clWhite);
    // The style goes last, because setting a colour on a clear brush would make it solid again.
    c->GetBrush()->SetStyle(bsClear);
    c->FillRect(Rect(0, 0, 30, 30));
    c->FrameRect(Rect(0, 0, 30, 30));
    EXPECT_EQ(CountColor(*b, clWhite), before) << "a clear brush paints nothing";
}

TEST(Shapes, PolygonIsFilledAndOutlined) {
    auto b = WhiteBitmap(40, 40);
    TCanvas* c = b->GetCanvas();
    c->GetPen()->SetColor(clBlue);
    c->GetBrush()->SetColor(clRed);
    // The last point is joined back to the first without being repeated. The long side runs along
    // x + y = 35, so (10, 10) is inside and (25, 25) is outside.
    c->Polygon({{5, 5}, {30, 5}, {5, 30}});
    EXPECT_EQ(b->GetPixel(5, 5), clBlue);
    EXPECT_EQ(b->GetPixel(30, 5), clBlue);
    EXPECT_EQ(b->GetPixel(5, 30), clBlue);
    EXPECT_EQ(b->GetPixel(10, 10), clRed);
    EXPECT_EQ(b->GetPixel(25, 25), clWhite);
    // Unlike a rectangle's right and bottom, the corner points themselves are painted. x = 30 and
    // y = 30 carry ink, and the exclusive box ends at 31.
    EXPECT_EQ(InkBox(*b), TRect(5, 5, 31, 31));
    // Exactly 276 grid points lie strictly inside this triangle. The lower bound leaves room for
    // an outline that takes a few more of them.
    EXPECT_GT(CountColor(*b, clRed), 200);

    // Without a pen only the brush shows.
    auto d = WhiteBitmap(40, 40);
    d->GetCanvas()->GetPen()->SetStyle(psClear);
    d->GetCanvas()->GetBrush()->SetColor(clRed);
    d->GetCanvas()->Polygon({{5, 5}, {30, 5}, {5, 30}});
    EXPECT_EQ(CountColor(*d, clBlue), 0);
    EXPECT_TRUE(Inside(InkBox(*d), TRect(5, 5, 31, 31)));
}

TEST(Shapes, EllipseAndRoundRectStayInsideTheirBox) {
    for (int kind = 0; kind < 2; ++kind) {
        auto b = WhiteBitmap(40, 40);
        TCanvas* c = b->GetCanvas();
        c->GetBrush()->SetColor(clRed);
        if (kind == 0) c->Ellipse(5, 8, 25, 30);
        else c->RoundRect(5, 8, 25, 30, 8, 8);
        const TRect ink = InkBox(*b);
        // The curve has to touch all four sides of the box, so a shape that is one pixel short
        // fails as surely as one that spills over.
        EXPECT_EQ(ink, TRect(5, 8, 25, 30)) << kind << " " << RectText(ink);
        EXPECT_EQ(b->GetPixel(15, 19), clRed);
        EXPECT_EQ(b->GetPixel(5, 8), clWhite) << "rounded corners";
    }
}

// ---------------------------------------------------------------- clipping

TEST(Clipping, IntersectClipRectLimitsDrawing) {
    auto b = WhiteBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clRed);
    // With no clip set, the clip rectangle is the whole bitmap.
    EXPECT_EQ(c->GetClipRect(), TRect(0, 0, 30, 30));
    IntersectClipRect(c, 5, 5, 20, 20);
    // Clips add up by intersection. The left and bottom come from this call and the top and right
    // from the one before, giving (10, 5, 20, 15).
    IntersectClipRect(c, 10, 0, 30, 15);
    EXPECT_EQ(c->GetClipRect(), TRect(10, 5, 20, 15));
    c->FillRect(Rect(0, 0, 30, 30));
    EXPECT_EQ(InkBox(*b), TRect(10, 5, 20, 15));
    // A null region removes the clip altogether. Intersecting with a larger rectangle could not
    // widen it again.
    SelectClipRgn(c, nullptr);
    c->GetBrush()->SetColor(clBlue);
    c->FillRect(Rect(0, 0, 30, 30));
    EXPECT_EQ(CountColor(*b, clBlue), 900) << "clipping off again";
}

TEST(Clipping, ASelectedRegionOutlivesItsHandleUntilReleased) {
    auto b = WhiteBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    HRGN rgn = CreateRectRgn(3, 4, 13, 9);
    // The result tells the shape of the new clip: a single rectangle is SIMPLEREGION, while a clip
    // with a hole is COMPLEXREGION.
    EXPECT_EQ(SelectClipRgn(c, rgn), SIMPLEREGION);
    EXPECT_TRUE(DeleteObject(rgn));  // the canvas keeps its own copy
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 30, 30));
    // Row 20 is below the region, which ends at 9, so this line must leave no trace. The same line
    // is repeated once the clip is gone, and then all 30 pixels appear.
    c->MoveTo(0, 20);
    c->LineTo(30, 20);
    EXPECT_EQ(InkBox(*b), TRect(3, 4, 13, 9));
    SelectClipRgn(c, nullptr);
    c->MoveTo(0, 20);
    c->LineTo(30, 20);
    EXPECT_EQ(CountColor(*b, clBlack), 30);
}

TEST(Clipping, ExcludeClipRectCutsAHole) {
    auto b = WhiteBitmap(20, 20);
    TCanvas* c = b->GetCanvas();
    // With no clip set, the hole is cut out of the full canvas: 400 pixels less 5 x 5. The hole is
    // half-open as well, so (5, 5) is protected and (10, 10) is painted.
    EXPECT_EQ(ExcludeClipRect(c, 5, 5, 10, 10), COMPLEXREGION);
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 20, 20));
    EXPECT_EQ(CountColor(*b, clWhite), 25);
    EXPECT_EQ(b->GetPixel(5, 5), clWhite);
    EXPECT_EQ(b->GetPixel(10, 10), clRed);
}

TEST(Clipping, GetClipRgnCopiesTheSetClipSoItCanBeBroughtBack) {
    auto b = WhiteBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    // GetClipRgn fills a region that already exists, so an empty one is created first. The caller
    // owns it and deletes it.
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    // Three results are told apart: 0 when no clip is set, 1 when one was copied, and -1 when the
    // canvas or the region is null.
    EXPECT_EQ(GetClipRgn(c, saved), 0) << "no clip set";
    EXPECT_EQ(GetClipRgn(c, nullptr), -1);
    EXPECT_EQ(GetClipRgn(nullptr, saved), -1);
    IntersectClipRect(c, 2, 3, 20, 25);
    ExcludeClipRect(c, 5, 5, 10, 10);
    EXPECT_EQ(GetClipRgn(c, saved), 1);
    // A narrower clip for a while, then the one before, hole and all.
    IntersectClipRect(c, 0, 0, 4, 4);
    // Selecting replaces the current clip instead of intersecting with it. Otherwise only the
    // sliver (2, 3, 4, 4) left by the narrower clip would remain.
    EXPECT_EQ(SelectClipRgn(c, saved), COMPLEXREGION);
    EXPECT_TRUE(DeleteObject(saved));
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 30, 30));
    EXPECT_EQ(InkBox(*b), TRect(2, 3, 20, 25));
    // The saved clip is 18 x 22, or 396 pixels, less the 25 of the hole.
    EXPECT_EQ(CountColor(*b, clRed), 18 * 22 - 25);
    EXPECT_EQ(b->GetPixel(5, 5), clWhite);
}

TEST(Clipping, GetClipRgnGivesCanvasCoordinatesUnderAMovedOrigin) {
    auto b = WhiteBitmap(30, 30);
    TCanvas* c = b->GetCanvas();
    OffsetViewportOrgEx(c, 10, 10);
    IntersectClipRect(c, 0, 0, 5, 5);  // (10, 10, 15, 15) on the canvas
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(c, saved), 1);
    SelectClipRgn(c, nullptr);
    // The region has to go back where it was taken from. If the origin were added a second time,
    // the clip would land at (20, 20, 25, 25).
    SelectClipRgn(c, saved);
    DeleteObject(saved);
    c->GetBrush()->SetColor(clRed);
    // With the origin at (10, 10), this rectangle covers the whole bitmap from 0 to 30, so the
    // clip alone decides what is painted.
    c->FillRect(Rect(-10, -10, 20, 20));
    EXPECT_EQ(InkBox(*b), TRect(10, 10, 15, 15));
}

// ---------------------------------------------------------------- pixels, patterns, copies

TEST(Pixels, ReadAndWrite) {
    auto b = WhiteBitmap(5, 5);
    TCanvas* c = b->GetCanvas();
    c->SetPixel(2, 3, clRed);
    EXPECT_EQ(c->GetPixel(2, 3), clRed);
    EXPECT_EQ(b->GetPixel(2, 3), clRed);
    c->SetPixel(1, 1, clBtnShadow);
    // A system colour is resolved when it is written, so reading gives its RGB value and not the
    // constant that was passed in.
    EXPECT_EQ(c->GetPixel(1, 1), ColorToRGB(clBtnShadow));
    c->SetPixel(9, 9, clRed);  // outside: nothing
    EXPECT_EQ(CountColor(*b, clRed), 1);
}

TEST(Patterns, OneBitPatternTakesTheTextAndBackgroundColours) {
    TBitmap pattern(2, 2);
    pattern.SetPixel(0, 0, clBlack);
    pattern.SetPixel(1, 1, clBlack);
    pattern.SetMonochrome(true);
    auto b = WhiteBitmap(10, 10);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clYellow);
    c->GetBrush()->SetBitmap(&pattern);
    // Black bits of the pattern take the font colour and white bits the brush colour. The pattern
    // repeats every 2 pixels: (4, 4) falls on the black bit (0, 0), and (4, 5) on the white bit
    // (0, 1).
    c->GetFont()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(CountColor(*b, clRed), 50);
    EXPECT_EQ(CountColor(*b, clYellow), 50);
    EXPECT_EQ(b->GetPixel(4, 4), clRed);
    EXPECT_EQ(b->GetPixel(4, 5), clYellow);
    // a frame painted with the pattern, as focus frames are
    auto d = WhiteBitmap(10, 10);
    TCanvas* dc = d->GetCanvas();
    dc->GetBrush()->SetBitmap(&pattern);
    dc->GetFont()->SetColor(clBlack);
    // The background colour can also be given directly on the canvas, without going through the
    // brush.
    dc->SetBkColor(clWhite);
    dc->FrameRect(Rect(0, 0, 10, 10));
    // The frame has 36 pixels, and the checkerboard makes every second one black.
    EXPECT_EQ(CountColor(*d, clBlack), 18);
}

TEST(Copies, BitBltAndCopyRectMovePixels) {
    auto src = WhiteBitmap(20, 20);
    src->GetCanvas()->GetBrush()->SetColor(clRed);
    src->GetCanvas()->FillRect(Rect(2, 2, 6, 6));
    auto dst = WhiteBitmap(20, 20);
    EXPECT_TRUE(BitBlt(dst->GetCanvas(), 10, 11, 5, 5, src->GetCanvas(), 2, 2, SRCCOPY));
    // The copied block is 5 x 5 but the red square is 4 x 4. The last row and column arrive as
    // white and do not show in the box.
    EXPECT_EQ(InkBox(*dst), TRect(10, 11, 14, 15));

    dst->GetCanvas()->CopyRect(Rect(0, 0, 8, 8), src->GetCanvas(), Rect(2, 2, 6, 6));
    EXPECT_EQ(CountColor(*dst, clRed, TRect(0, 0, 8, 8)), 64) << "stretched copy";

    // A canvas may copy onto itself, overlapping.
    TCanvas* s = src->GetCanvas();
    // Source and destination share the 2 x 2 block at (4, 4), so pixels are read and overwritten
    // by the same call.
    s->CopyRect(Rect(4, 4, 8, 8), s, Rect(2, 2, 6, 6));
    EXPECT_EQ(InkBox(*src), TRect(2, 2, 8, 8));
    // Without a bitmap or window behind the source nothing happens.
    TCanvas detached;
    EXPECT_FALSE(BitBlt(dst->GetCanvas(), 0, 0, 5, 5, &detached, 0, 0, SRCCOPY));
}

TEST(Copies, DrawAndStretchDrawBitmaps) {
    TBitmap pic(4, 3);
    pic.GetCanvas()->GetBrush()->SetColor(clBlue);
    pic.GetCanvas()->FillRect(Rect(0, 0, 4, 3));
    auto b = WhiteBitmap(30, 30);
    b->GetCanvas()->Draw(5, 6, &pic);
    EXPECT_EQ(InkBox(*b), TRect(5, 6, 9, 9));
    b->GetCanvas()->StretchDraw(Rect(10, 10, 22, 19), &pic);
    // The 4 x 3 picture grows three times in each direction, and the blue must fill the target
    // without seams.
    EXPECT_EQ(CountColor(*b, clBlue, TRect(10, 10, 22, 19)), 12 * 9);
    // A transparent bitmap leaves out its bottom-left colour.
    TBitmap masked(4, 4);
    // The other pixels stay white, including the bottom-left one at (0, 3). White therefore
    // becomes the see-through colour, and only this red pixel is copied.
    masked.SetPixel(1, 1, clRed);
    masked.SetTransparent(true);
    auto d = WhiteBitmap(10, 10);
    d->GetCanvas()->GetBrush()->SetColor(clGreen);
    d->GetCanvas()->FillRect(Rect(0, 0, 10, 10));
    d->GetCanvas()->Draw(2, 2, &masked);
    EXPECT_EQ(CountColor(*d, clRed), 1);
    EXPECT_EQ(CountColor(*d, clGreen), 99);
}

TEST(FocusRect, InvertsEveryOtherFramePixelAndUndoesItself) {
    auto b = WhiteBitmap(20, 20);
    TCanvas* c = b->GetCanvas();
    c->DrawFocusRect(Rect(2, 2, 12, 8));
    const int dots = CountColor(*b, clBlack);
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, 28);  // the frame has 28 pixels; only every other one is inverted
    EXPECT_TRUE(Inside(InkBox(*b), TRect(2, 2, 12, 8)));
    // Inverting the same pixels twice restores them, so a focus frame is removed by drawing it
    // again with the same rectangle. Nothing may paint there in between.
    c->DrawFocusRect(Rect(2, 2, 12, 8));
    EXPECT_EQ(InkBox(*b), TRect());
}

TEST(Canvas, NoTargetDrawsNothingButStillMeasures) {
    TCanvas c;
    EXPECT_FALSE(c.HandleAllocated());
    c.FillRect(Rect(0, 0, 10, 10));
    c.LineTo(5, 5);
    c.TextOut(0, 0, "abc");
    EXPECT_GT(c.TextWidth("abc"), 0);
    EXPECT_GT(c.TextHeight("abc"), 0);
    // The pen position is tracked without a target too. TextOut starts at x = 0 and leaves the pen
    // at the end of the text, so X equals the text width.
    EXPECT_EQ(c.GetPenPos().X, c.TextWidth("abc"));

    TBitmap empty;
    empty.GetCanvas()->FillRect(Rect(0, 0, 10, 10));
    empty.GetCanvas()->TextOut(0, 0, "abc");
    EXPECT_TRUE(empty.GetEmpty());
    // The canvas was already used while the bitmap had no pixels. It must pick up the new size
    // instead of staying without a target.
    empty.SetSize(3, 3);
    empty.GetCanvas()->GetBrush()->SetColor(clRed);
    empty.GetCanvas()->FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(empty.GetPixel(2, 2), clRed) << "drawing starts once there are pixels";
}

TEST(Canvas, ResizingABitmapWhileItsCanvasDrawsRetargetsIt) {
    TBitmap b(10, 10);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 5, 5));
    // The canvas pointer is held across the resize and stays usable. Old pixels keep their place,
    // and the fill below lands in an area that did not exist before.
    b.SetSize(40, 30);
    EXPECT_EQ(b.GetPixel(2, 2), clRed) << "old pixels kept";
    EXPECT_EQ(b.GetPixel(30, 20), clWhite) << "new pixels are white";
    c->FillRect(Rect(30, 20, 40, 30));
    EXPECT_EQ(b.GetPixel(39, 29), clRed);
    EXPECT_EQ(c->GetClipRect(), TRect(0, 0, 40, 30));
}

// ---------------------------------------------------------------- device state

TEST(DeviceState, AMovedOriginCarriesDrawingAndLaterClips) {
    auto b = WhiteBitmap(60, 60);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clRed);
    IntersectClipRect(c, 0, 0, 40, 40);  // set before the move: stays put
    TPoint old;
    ASSERT_TRUE(OffsetViewportOrgEx(c, 10, 20, &old));
    EXPECT_EQ(old, TPoint(0, 0));
    TPoint now;
    GetViewportOrgEx(c, now);
    EXPECT_EQ(now, TPoint(10, 20));
    c->FillRect(TRect(0, 0, 5, 5));
    EXPECT_EQ(InkBox(*b), TRect(10, 20, 15, 25));
    // Clip rectangles given now are in the moved coordinates, and the one set
    // before still limits drawing where it was.
    IntersectClipRect(c, 0, 0, 50, 12);
    c->FillRect(TRect(-10, -10, 100, 100));
    // The new clip becomes (10, 20, 60, 32) on the bitmap. Cut with the earlier (0, 0, 40, 40),
    // that leaves (10, 20, 40, 32).
    EXPECT_EQ(InkBox(*b), TRect(10, 20, 40, 32));
    // The canvas reports the same clip relative to its origin: 40 - 10 = 30 and 32 - 20 = 12.
    EXPECT_EQ(c->GetClipRect(), TRect(0, 0, 30, 12));
    c->MoveTo(0, 0);
    EXPECT_EQ(c->GetPixel(0, 0), clRed);
    EXPECT_EQ(b->GetPixel(10, 20), clRed);
}

TEST(DeviceState, RestoreBringsBackOriginAndClipsAtAnyDepth) {
    auto b = WhiteBitmap(60, 60);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clBlue);
    // SaveDC returns the depth of the saved state, counted from 1. RestoreDC takes that number, or
    // -1 for the latest save.
    EXPECT_EQ(SaveDC(c), 1);
    OffsetViewportOrgEx(c, 5, 5);
    IntersectClipRect(c, 0, 0, 10, 10);
    EXPECT_EQ(SaveDC(c), 2);
    OffsetViewportOrgEx(c, 1, 1);
    ExcludeClipRect(c, 0, 0, 2, 2);
    EXPECT_TRUE(RestoreDC(c, -1));  // back to depth 1's state: moved by (5, 5), clipped to 10 x 10
    c->FillRect(TRect(0, 0, 60, 60));
    EXPECT_EQ(InkBox(*b), TRect(5, 5, 15, 15));
    // The hole cut at the deeper level was (6, 6, 8, 8) on the bitmap. Had it survived the
    // restore, only 96 pixels would be blue.
    EXPECT_EQ(CountColor(*b, clBlue), 100);
    EXPECT_TRUE(RestoreDC(c, 1));
    EXPECT_FALSE(RestoreDC(c, 1));  // nothing saved any more
    EXPECT_FALSE(RestoreDC(c, -1));
    c->GetBrush()->SetColor(clGreen);
    c->FillRect(TRect(0, 0, 3, 3));
    // A pixel at (0, 0) shows that both the shift by (5, 5) and the clip are gone.
    EXPECT_EQ(b->GetPixel(0, 0), clGreen);
    EXPECT_EQ(b->GetPixel(5, 5), clBlue);
    // A restore to an older depth drops the newer saves.
    SaveDC(c);
    SaveDC(c);
    EXPECT_TRUE(RestoreDC(c, 1));
    EXPECT_FALSE(RestoreDC(c, 2));
}

TEST(DeviceState, TextLinesAndCopiesFollowTheMovedOrigin) {
    auto b = WhiteBitmap(80, 40);
    TCanvas* c = b->GetCanvas();
    SaveDC(c);
    OffsetViewportOrgEx(c, 30, 10);
    c->GetPen()->SetColor(clRed);
    c->MoveTo(0, 0);
    c->LineTo(10, 0);
    TRect r(0, 5, 40, 25);
    c->GetFont()->SetColor(clBlack);
    // The text rectangle moves with the origin, to (30, 15) on the bitmap. The ink is bounded only
    // at the left and top below, which does not depend on glyph sizes.
    DrawText(c, "Hi", r, DT_LEFT | DT_NOPREFIX);
    RestoreDC(c, 1);
    EXPECT_EQ(b->GetPixel(30, 10), clRed);
    EXPECT_EQ(b->GetPixel(39, 10), clRed);
    EXPECT_EQ(b->GetPixel(0, 0), clWhite);
    const TRect ink = InkBox(*b);
    EXPECT_GE(ink.Left, 30);
    EXPECT_GE(ink.Top, 10);
}

TEST(DeviceState, ACanvasDrawingOnAnotherUsesItsTargetOriginAndClips) {
    auto b = WhiteBitmap(40, 40);
    TCanvas* target = b->GetCanvas();
    target->GetBrush()->SetColor(clYellow);
    target->FillRect(TRect(0, 0, 2, 2));  // the target's painter is active now
    OffsetViewportOrgEx(target, 10, 10);
    IntersectClipRect(target, 0, 0, 5, 5);
    TCanvas other;
    other.GetBrush()->SetColor(clRed);
    other.GetPen()->SetColor(clBlue);
    EXPECT_FALSE(other.HandleAllocated());
    other.DrawOn(target);
    EXPECT_TRUE(other.HandleAllocated());
    // The target's clip, (10, 10, 15, 15) on the bitmap, cuts this 20 x 20 fill down to 25 pixels.
    // The blue line then recolours three of them, so the sum of both colours stays 25.
    other.FillRect(TRect(0, 0, 20, 20));
    other.MoveTo(0, 0);
    other.LineTo(3, 0);
    // Ends the borrowing, so the target paints with its own brush again.
    other.DrawOn(nullptr);
    EXPECT_EQ(InkBox(*b), TRect(0, 0, 15, 15));
    EXPECT_EQ(CountColor(*b, clRed) + CountColor(*b, clBlue), 25);
    EXPECT_EQ(b->GetPixel(10, 10), clBlue);
    // The target draws with its own objects again.
    target->FillRect(TRect(4, 4, 5, 5));
    EXPECT_EQ(b->GetPixel(14, 14), clYellow);
    other.FillRect(TRect(0, 0, 40, 40));  // back to no target of its own
    EXPECT_EQ(CountColor(*b, clRed) + CountColor(*b, clBlue), 24);
}

TEST(Clipping, AnEmptyClipDrawsNothingEvenAfterClippingWasOff) {
    auto b = WhiteBitmap(50, 50);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clRed);
    // The second round starts after a restore has switched clipping off, which must not make the
    // next empty clip count as no clip.
    for (int round = 0; round < 2; ++round) {
        SaveDC(c);
        // An empty clip hides everything, while no clip hides nothing. Mixing them up would turn
        // all 2500 pixels red.
        IntersectClipRect(c, 0, 0, 0, 0);
        c->FillRect(TRect(0, 0, 50, 50));
        TRect r(0, 0, 50, 50);
        DrawText(c, "text", r, DT_LEFT);
        RestoreDC(c, -1);
        c->FillRect(TRect(0, 0, 1, 1));  // unclipped again
        EXPECT_EQ(CountColor(*b, clRed), 1) << round;
    }
    // A text rectangle outside the clip shows nothing either.
    IntersectClipRect(c, 0, 0, 10, 10);
    TRect away(20, 20, 50, 50);
    c->GetFont()->SetColor(clBlue);
    DrawText(c, "WWWW", away, DT_LEFT);
    // The single red pixel from the rounds above is still the only ink, since the text rectangle
    // starts at 20 and the clip ends at 10.
    EXPECT_EQ(InkBox(*b), TRect(0, 0, 1, 1));
}
