// Renders every primitive on one page and leaves it as a PNG to look at.
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "graphics/imagelist.h"
#include "pixels.h"
#include "testsupport.h"

#include <gtest/gtest.h>

// The checks at the end cover only the saved file and two pixels; the rest is for the eye. Pen,
// brush, font and clip region carry over from one block to the next, so a block that changes them
// has to leave what the next one needs.
TEST(Sampler, EveryPrimitiveOnOnePage) {
    TBitmap page(640, 400);
    TCanvas* c = page.GetCanvas();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, 640, 400));

    // lines in eight directions and each pen style
    const TPoint dirs[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    // Every line starts at (60, 60) and runs 40 pixels along each axis it uses, so {1, -1} ends at
    // (100, 20). The black start point is checked at the end.
    for (const TPoint& d : dirs) {
        c->MoveTo(60, 60);
        c->LineTo(60 + d.X * 40, 60 + d.Y * 40);
    }
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    int y = 20;
    for (TPenStyle s : styles) {
        c->GetPen()->SetStyle(s);
        c->GetPen()->SetColor(clNavy);
        c->MoveTo(120, y);
        c->LineTo(260, y);
        y += 8;
    }
    // The shapes below are outlined with this pen, so the last dashed navy style must not carry
    // over.
    c->GetPen()->SetStyle(psSolid);
    c->GetPen()->SetColor(clBlack);

    // shapes
    c->GetBrush()->SetColor(clYellow);
    c->Rectangle(280, 10, 340, 50);
    c->GetBrush()->SetColor(clAqua);
    c->Ellipse(350, 10, 410, 50);
    c->GetBrush()->SetColor(clLime);
    c->RoundRect(420, 10, 480, 50, 12, 12);
    c->GetBrush()->SetColor(clRed);
    c->Polygon({{500, 50}, {530, 10}, {560, 50}});
    c->GetBrush()->SetColor(clBlue);
    c->FrameRect(Rect(570, 10, 630, 50));
    c->DrawFocusRect(Rect(575, 15, 625, 45));

    // text
    c->GetBrush()->SetColor(clWindow);
    c->TextOut(120, 70, "TextOut on a window-coloured cell");
    c->GetBrush()->SetStyle(bsClear);
    TRect r(120, 90, 260, 110);
    DrawText(c, "A single line cut with an ellipsis at its end", r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    c->FrameRect(r);
    c->GetBrush()->SetStyle(bsClear);
    TRect wrap(280, 70, 420, 130);
    DrawText(c, "Word-broken text inside a box, with edit-control breaking and an ellipsis when it does not all fit",
             wrap, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_CENTER);
    c->GetBrush()->SetColor(clBlack);
    c->FrameRect(wrap);
    // Back to a clear brush, or the next text would get a black cell behind it.
    c->GetBrush()->SetStyle(bsClear);
    TRect pre(430, 70, 630, 90);
    DrawText(c, "&File and && prefix", pre, DT_SINGLELINE);
    TLogFont lf;
    // A negative height asks for a character height of 13 rather than a cell height. The
    // escapement counts tenths of a degree, so 900 turns the text by 90 degrees.
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    lf.lfEscapement = 900;
    lf.lfFaceName = "Arial";
    TFont saved;
    // SetHandle replaces the canvas font's settings, so a copy is kept to put back after the
    // rotated caption.
    saved.Assign(c->GetFont());
    c->GetFont()->SetHandle(CreateFontIndirect(lf));
    c->TextOut(20, 390, "Rotated caption");
    c->SetFont(&saved);

    // edges and frame controls
    int x = 120;
    for (uint32_t edge : {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP, BDR_SUNKENOUTER}) {
        TRect e(x, 150, x + 50, 190);
        DrawEdge(c, e, edge, BF_RECT | BF_MIDDLE);
        x += 60;
    }
    // After five edges in steps of 60, x is 420, so the flat one takes the sixth place in the row.
    TRect flat(x, 150, x + 50, 190);
    DrawEdge(c, flat, BDR_OUTER, BF_RECT | BF_FLAT);
    x = 120;
    for (uint32_t st : {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT | DFCS_FLAT, DFCS_SCROLLRIGHT | DFCS_PUSHED,
                        DFCS_SCROLLUP | DFCS_INACTIVE}) {
        TRect f(x, 210, x + 16, 226);
        DrawFrameControl(c, f, DFC_SCROLL, st);
        x += 24;
    }
    // x carries on from the scroll buttons: 120 + 5 * 24 = 240. Three push buttons in steps of 70
    // then leave 450 for the Frame3D box.
    for (uint32_t st : {DFCS_BUTTONPUSH, DFCS_BUTTONPUSH | DFCS_PUSHED, DFCS_BUTTONPUSH | DFCS_FLAT}) {
        TRect f(x, 205, x + 60, 230);
        DrawFrameControl(c, f, DFC_BUTTON, st);
        x += 70;
    }
    TRect f3(x, 205, x + 60, 230);
    Frame3D(c, f3, clBtnHighlight, clBtnShadow, 2);

    // bitmaps, image lists, clipping
    TBitmap pic(24, 24);
    pic.GetCanvas()->GetBrush()->SetColor(clTeal);
    pic.GetCanvas()->Ellipse(0, 0, 24, 24);
    c->Draw(120, 250, &pic);
    c->StretchDraw(Rect(150, 250, 198, 298), &pic);
    TImageList images(nullptr, 24, 24);
    // White is the key colour, so the corners around the teal ellipse become transparent.
    images.AddMasked(&pic, clWhite);
    images.Draw(c, 210, 250, 0, true);
    images.Draw(c, 240, 250, 0, false);
    HRGN rgn = CreateRectRgn(280, 250, 330, 280);
    SelectClipRgn(c, rgn);
    // Selecting a clip region copies it, so the handle can be deleted while the clip is still in
    // force.
    DeleteObject(rgn);
    c->GetBrush()->SetColor(clFuchsia);
    c->Ellipse(270, 240, 340, 300);
    // Lifts the clip. Otherwise the copy below, which lands at x 350, would fall outside the
    // region that ends at 330.
    SelectClipRgn(c, nullptr);
    BitBlt(c, 350, 250, 60, 50, c, 270, 240, SRCCOPY);

    const std::string file = TestOutputDir() + "/graphics_sampler.png";
    ASSERT_TRUE(page.SaveToPNG(file)) << file;
    EXPECT_EQ(page.GetPixel(60, 60), clBlack);
    // System colours are symbolic values, so clBtnFace is resolved before it is compared with a
    // stored pixel.
    EXPECT_EQ(page.GetPixel(5, 5), ColorToRGB(clBtnFace));
}
