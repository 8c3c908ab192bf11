// Sizes and coordinates at the limits: form files refuse geometry values out
// of range, setters hold them to it, arithmetic on them does not overflow,
// and a window of the largest size costs no more than what can be seen of it.
#include "controltest.h"
#include "filer/filer.h"
#include "stdctrls/extctrls.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::string InPanel(const std::string& Line) {
    return "object Form1: TForm\n  object Panel1: TPanel\n    Left = 8\n    " + Line + "\n  end\nend\n";
}

}  // namespace

TEST(GeometryLimits, FormFileValuesOutOfRangeAreRefusedNamingPropertyAndLine) {
    const struct {
        std::string Line;
        std::string Message;
    } cases[] = {
        {"Width = 2147483647", "Line 4: Error reading Panel1.Width: 2147483647 is out of range (-32767..32767)"},
        {"Left = -2147483648", "Line 4: Error reading Panel1.Left: -2147483648 is out of range (-32767..32767)"},
        {"Top = 40000", "Line 4: Error reading Panel1.Top: 40000 is out of range (-32767..32767)"},
        {"Font.Height = -2147483648",
         "Line 4: Error reading Panel1.Font.Height: -2147483648 is out of range (-32767..32767)"},
        {"Constraints.MaxWidth = 2147483647",
         "Line 4: Error reading Panel1.Constraints.MaxWidth: 2147483647 is out of range (-32767..32767)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TOwned<TForm> form(CreateForm<TForm>(nullptr));
        try {
            ReadComponentText(form.get(), InPanel(c.Line));
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // The limits themselves are accepted.
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    ReadComponentText(form.get(), InPanel("Width = 32767\n    Font.Height = -32767"));
    auto* panel = static_cast<TPanel*>(form->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetWidth(), 32767);
    EXPECT_EQ(panel->GetFont()->GetHeight(), -32767);
}

TEST(GeometryLimits, SettersHoldValuesToTheLimits) {
    auto h = Host<TPanel>(100, 50);
    TPanel* p = h.Control;
    p->SetBounds(INT_MIN, INT_MAX, INT_MAX, INT_MIN);
    EXPECT_EQ(p->GetBoundsRect(), TRect(-kMaxWindowSide, kMaxWindowSide, 0, kMaxWindowSide));
    p->SetBounds(0, 0, 10, 10);
    p->SetClientSize(INT_MAX, INT_MAX);
    EXPECT_EQ(p->GetWidth(), kMaxWindowSide);
    EXPECT_EQ(p->GetHeight(), kMaxWindowSide);
    h.Form->SetClientSize(INT_MAX, 100);
    EXPECT_EQ(h.Form->GetWidth(), kMaxWindowSide);

    TFont f;
    f.SetHeight(INT_MIN);
    EXPECT_EQ(f.GetHeight(), -kMaxWindowSide);
    f.SetSize(INT_MAX);
    EXPECT_EQ(f.GetHeight(), -kMaxWindowSide);

    EXPECT_EQ(Bounds(INT_MAX - 5, INT_MIN + 5, 100, -100), TRect(INT_MAX - 5, INT_MIN + 5, kMaxCoord, -kMaxCoord));
}

// Rectangles from anywhere (a handler's, a far-away item's) reach the window
// system without overflow.
TEST(GeometryLimits, ExtremeRectanglesInvalidateAndPaint) {
    auto h = Host<TPanel>(100, 50);
    TRect all(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    h->InvalidateRect(&all, true);
    h->Update();
    TCanvas* c = GetWindowCanvas(h.Control);
    ASSERT_NE(c, nullptr);
    c->GetBrush()->SetColor(clRed);
    c->FillRect(all);
    EXPECT_EQ(c->GetPixel(50, 25), ColorToRGB(clRed));
    ReleaseWindowCanvas(h.Control, c);
}

// A window of the largest size on a small form: its surface is made when it
// is first drawn and covers only what can be seen, not 32767 x 32767 pixels.
TEST(GeometryLimits, SurfaceOfAHugeWindowCoversOnlyTheVisiblePart) {
    auto h = Host<TPanel>(100, 50);
    TPanel* p = h.Control;
    p->SetBounds(0, 0, INT_MAX, INT_MAX);
    EXPECT_EQ(p->GetWidth(), kMaxWindowSide);
    EXPECT_TRUE(IsRectEmpty(p->GetSurfaceRect()));  // nothing drawn since the resize
    p->Repaint();
    TRect s = p->GetSurfaceRect();
    EXPECT_EQ(s.TopLeft(), TPoint(0, 0));
    EXPECT_GT(s.Width(), 0);
    EXPECT_LE(s.Width(), h.Form->GetClientWidth());
    EXPECT_LE(s.Height(), h.Form->GetClientHeight());

    // Moved so that its far corner shows: the surface follows what is seen.
    p->SetBounds(-kMaxWindowSide + 60, -kMaxWindowSide + 40, kMaxWindowSide, kMaxWindowSide);
    p->Repaint();
    EXPECT_EQ(p->GetSurfaceRect(), TRect(kMaxWindowSide - 60, kMaxWindowSide - 40, kMaxWindowSide, kMaxWindowSide));

    // Back to a normal size, the whole window is drawn as before.
    p->SetBounds(10, 10, 100, 50);
    std::unique_ptr<TBitmap> b = Grab(p);
    EXPECT_EQ(b->GetWidth(), p->GetClientWidth());
    EXPECT_EQ(b->GetPixel(50, 25), ColorToRGB(p->GetColor()));
}
