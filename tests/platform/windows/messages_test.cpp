// Posted messages, window timers, scroll bars, borders and client sizes,
// alignment and painting.
#include "recorder.h"

#include <QApplication>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

using V = std::vector<std::string>;

TEST(PostedMessages, RunAfterTheHandlerThatPostedThemReturns) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    r->SetOnClick([r](TObject*) {
        PostMessage(r, WM_USER + 100, 1, 0);
        PostMessage(r, WM_USER + 100, 2, 0);
        r->Log.push_back("handler done");
    });
    // The click handler runs inside the release below, so both messages have been posted by the
    // time InputMouseUp returns, yet neither may have been delivered.
    InputMouseDown(r, 5, 5);
    InputMouseUp(r, 5, 5);
    EXPECT_FALSE(r->Has("posted 1"));
    Pump();
    auto done = std::find(r->Log.begin(), r->Log.end(), "handler done");
    auto p1 = std::find(r->Log.begin(), r->Log.end(), "posted 1");
    auto p2 = std::find(r->Log.begin(), r->Log.end(), "posted 2");
    // Finding the second message is enough here. The strict comparisons after it can hold only if
    // the handler's line and the first message are in the log too.
    ASSERT_NE(p2, r->Log.end());
    EXPECT_LT(done, p1);
    EXPECT_LT(p1, p2);
}

TEST(PostedMessages, DroppedWhenTheControlGoesAwayFirst) {
    TRecorderForm f;
    auto* victim = f.Add("Victim", 0, 0, 10, 10);
    int delivered = 0;
    EXPECT_TRUE(PostMessage(victim, WM_USER + 100, 1, 0));
    victim->SetOnClick([&](TObject*) { ++delivered; });
    // The message is accepted while the control lives and is still waiting when the control is
    // freed, so Pump finds it without a receiver.
    FreeObject(victim);
    Pump();  // must not reach freed memory
    EXPECT_EQ(delivered, 0);
}

TEST(PostedMessages, WindowlessControlRefusesPosts) {
    TOwned<TRecorder> r(new TRecorder(nullptr));
    // Without a parent the control has no window yet. Posting and starting a timer must then
    // report failure.
    EXPECT_FALSE(r->HandleAllocated());
    EXPECT_FALSE(PostMessage(r.get(), WM_USER + 100, 1, 0));
    EXPECT_FALSE(SetTimer(r.get(), 1, 10));
}

TEST(WindowTimers, EachIdentifierArrivesAsItsOwnMessage) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    EXPECT_TRUE(SetTimer(r, 1, 5));
    EXPECT_TRUE(SetTimer(r, 2, 5));
    // Far longer than the 5 ms intervals, so both timers get time to fire.
    Application->ProcessMessagesFor(60);
    EXPECT_TRUE(r->Has("timer 1"));
    EXPECT_TRUE(r->Has("timer 2"));
    EXPECT_TRUE(KillTimer(r, 1));
    EXPECT_FALSE(KillTimer(r, 1));   // not running any more: nothing happens
    EXPECT_FALSE(KillTimer(r, 77));  // never ran
    // Timer 1 has left lines already; without clearing them the check that it stays silent would
    // fail.
    r->Clear();
    Application->ProcessMessagesFor(40);
    EXPECT_FALSE(r->Has("timer 1"));
    EXPECT_TRUE(r->Has("timer 2"));
    KillTimer(r, 2);
}

TEST(ScrollBars, ARangeThatDoesNotFitShowsTheBarAndShrinksTheClientArea) {
    TRecorderForm f(100, 80);
    TRecorder* r = f.Rec;
    EXPECT_EQ(r->GetClientWidth(), 100);
    r->Clear();
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 20;
    si.nPos = 95;  // clamped to the last page
    // With values 0 to 99 and a page of 20 the last position is 99 - 20 + 1 = 80, so the 95 asked
    // for comes back as 80.
    EXPECT_EQ(SetScrollInfo(r, SB_VERT, si, true), 80);
    EXPECT_EQ(r->GetClientWidth(), 100 - GetSystemMetrics(SM_CXVSCROLL));
    // Exactly one resize is reported. The bar takes 16 of the 100 pixels of width and the height
    // stays as it was.
    EXPECT_EQ(r->Log, (V{"size 84x80"}));
    TScrollInfo got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(r, SB_VERT, got));
    EXPECT_EQ(got.nPos, 80);
    EXPECT_EQ(got.nPage, 20u);
    EXPECT_EQ(GetScrollPos(r, SB_VERT), 80);
    // A range that fits hides the bar again.
    si.nMax = 10;
    SetScrollInfo(r, SB_VERT, si, true);
    EXPECT_EQ(r->GetClientWidth(), 100);
}

TEST(ScrollBars, TheUsersActionsArriveAsScrollCodes) {
    TRecorderForm f(100, 80);
    TRecorder* r = f.Rec;
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMax = 99;
    si.nPage = 20;
    si.nPos = 10;
    SetScrollInfo(r, SB_VERT, si, true);
    auto* w = static_cast<QWidget*>(r->NativeWidget());
    // The Qt bar is looked up after the range was set, because it is the one that range brings
    // into view.
    QScrollBar* bar = w->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    r->Clear();
    struct Case {
        QAbstractSlider::SliderAction action;
        // All six start from position 10 with a page of 20 and a last position of 80. A page
        // forward gives 30; a page back would give -10 and is held at 0. The first number is the
        // Windows scroll code, the second the position proposed.
        std::string expected;
    } cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, "vscroll 1 11"}, {QAbstractSlider::SliderSingleStepSub, "vscroll 0 9"},
        {QAbstractSlider::SliderPageStepAdd, "vscroll 3 30"},   {QAbstractSlider::SliderPageStepSub, "vscroll 2 0"},
        {QAbstractSlider::SliderToMinimum, "vscroll 6 0"},      {QAbstractSlider::SliderToMaximum, "vscroll 7 80"},
    };
    for (const auto& c : cases) {
        r->Clear();
        // Acts on the Qt bar as the user would. The control must get one message with the proposed
        // position and nothing more.
        bar->triggerAction(c.action);
        ASSERT_EQ(r->Log.size(), 1u);
        EXPECT_EQ(r->Log[0], c.expected);
        // The window decides: the position stays until it sets one.
        EXPECT_EQ(GetScrollPos(r, SB_VERT), 10);
    }
}

TEST(Borders, ClientAreaAndEdgePixels) {
    struct Case {
        uint32_t style, exStyle;
        int border;
    } cases[] = {{0, 0, 0}, {WS_BORDER, 0, 1}, {0, WS_EX_CLIENTEDGE, 2}};
    for (const auto& c : cases) {
        TRecorderForm f;
        TRecorder* r = f.Rec;
        r->ExtraStyle = c.style;
        r->ExtraExStyle = c.exStyle;
        // The extra styles are applied when the window is made, so it has to be made again after
        // they change.
        r->RecreateWnd();
        // The border takes its width on both sides: an edge of 2 leaves 96 x 76 of 100 x 80.
        EXPECT_EQ(r->GetClientWidth(), 100 - 2 * c.border);
        EXPECT_EQ(r->GetClientHeight(), 80 - 2 * c.border);
        TPoint origin = r->ClientToScreen(TPoint(0, 0));
        TPoint outer = r->GetParent()->ClientToScreen(TPoint(r->GetLeft(), r->GetTop()));
        // Client coordinates start inside the border, so the client origin lies one border width
        // to the right of the control's own left edge.
        EXPECT_EQ(origin.X - outer.X, c.border);
        TBitmap whole;
        // Paints the whole window, border included, so pixel 0,0 is the outer corner and 99,79 the
        // last one.
        r->PaintWindowTo(&whole);
        if (c.border == 1) {
            EXPECT_EQ(whole.GetPixel(0, 0), ColorToRGB(clWindowFrame));
            EXPECT_EQ(whole.GetPixel(99, 79), ColorToRGB(clWindowFrame));
        } else if (c.border == 2) {
            // Row 40 is halfway down, away from the corners where the light and dark edges meet.
            EXPECT_EQ(whole.GetPixel(0, 40), ColorToRGB(clBtnShadow));   // outer top-left: shadow
            EXPECT_EQ(whole.GetPixel(99, 40), ColorToRGB(clBtnHighlight)); // outer bottom-right: highlight
            EXPECT_EQ(whole.GetPixel(1, 40), ColorToRGB(cl3DDkShadow));
        }
        EXPECT_EQ(whole.GetPixel(50, 40), ColorToRGB(clWhite));  // the client area is the control's own
    }
}

TEST(Alignment, AlignedChildrenShareTheClientArea) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    form->SetClientSize(300, 200);
    // The form owns each control made here. The sizes passed in matter only across the aligned
    // side, such as the height of a top control; the rest comes from the alignment.
    auto make = [&](TAlign a, int w, int h) {
        auto* c = new TRecorder(form.get());
        c->SetBounds(0, 0, w, h);
        c->SetParent(form.get());
        c->SetAlign(a);
        return c;
    };
    TRecorder* top = make(alTop, 10, 30);
    TRecorder* left = make(alLeft, 40, 10);
    TRecorder* bottom = make(alBottom, 10, 20);
    TRecorder* client = make(alClient, 5, 5);
    EXPECT_EQ(top->GetBoundsRect(), TRect(0, 0, 300, 30));
    // Top and bottom controls get the full width even though the left one was aligned before the
    // bottom one. Left then fills the height between them, 30 to 180, and the client control takes
    // what remains.
    EXPECT_EQ(bottom->GetBoundsRect(), TRect(0, 180, 300, 200));
    EXPECT_EQ(left->GetBoundsRect(), TRect(0, 30, 40, 180));
    EXPECT_EQ(client->GetBoundsRect(), TRect(40, 30, 300, 180));
    form->SetClientSize(400, 300);
    // The larger form moves the bottom strip to 280 and stretches the client control up to it.
    EXPECT_EQ(client->GetBoundsRect(), TRect(40, 30, 400, 280));
    // Changing one control's size must lay out its siblings again: the client control's left edge
    // moves from 40 to 60.
    left->SetWidth(60);
    EXPECT_EQ(client->GetBoundsRect(), TRect(60, 30, 400, 280));
}

TEST(Alignment, TurningFromASideToTheTopTurnsTheControlAndKeepsTheSiblingsRoom) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    form->SetClientSize(300, 200);
    auto* strip = new TRecorder(form.get());
    strip->SetParent(form.get());
    strip->SetBounds(0, 0, 4, 200);
    strip->SetAlign(alLeft);
    auto* client = new TRecorder(form.get());
    client->SetParent(form.get());
    client->SetAlign(alClient);
    EXPECT_EQ(client->GetBoundsRect(), TRect(4, 0, 300, 200));
    // Going from a side to the top swaps the sizes, so the strip stays 4 thick. Had it kept its
    // height of 200, it would have covered the whole client area and left its sibling no room.
    strip->SetAlign(alTop);
    EXPECT_EQ(strip->GetBoundsRect(), TRect(0, 0, 300, 4));
    EXPECT_EQ(client->GetBoundsRect(), TRect(0, 4, 300, 200));
    strip->SetAlign(alBottom);  // top to bottom: no turn
    EXPECT_EQ(strip->GetBoundsRect(), TRect(0, 196, 300, 200));
    // From bottom to right the strip turns back: 4 wide and 200 high, at the right edge.
    strip->SetAlign(alRight);
    EXPECT_EQ(strip->GetBoundsRect(), TRect(296, 0, 300, 200));
    EXPECT_EQ(client->GetBoundsRect(), TRect(0, 0, 296, 200));
}

TEST(Anchors, RightAndBottomAnchorsFollowTheParent) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    form->SetClientSize(300, 200);
    auto* c = new TRecorder(form.get());
    c->SetParent(form.get());
    c->SetBounds(250, 150, 40, 40);
    c->SetAnchors({akRight, akBottom});
    auto* s = new TRecorder(form.get());
    s->SetParent(form.get());
    s->SetBounds(10, 10, 100, 20);
    s->SetAnchors({akLeft, akTop, akRight});
    form->SetClientSize(400, 250);
    // Without the left and top anchors the control keeps its size and its distance of 10 from the
    // right and bottom edges: 400 - 10 = 390 and 250 - 10 = 240.
    EXPECT_EQ(c->GetBoundsRect(), TRect(350, 200, 390, 240));
    // Anchored on both sides, it stretches: the gap of 190 to the right edge stays, so the right
    // side goes from 110 to 210.
    EXPECT_EQ(s->GetBoundsRect(), TRect(10, 10, 210, 30));
}

TEST(Painting, InvalidatedAreaIsRepaintedAndUpdatePaintsAtOnce) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    auto first = Grab(r);
    EXPECT_EQ(first->GetPixel(10, 10), ColorToRGB(clWhite));
    r->Fill = clRed;
    // Counted after the first Grab, so earlier paints don't enter the comparison.
    int before = r->Paints;
    // Only marks the area; the paint happens in Update, before that call returns.
    r->Invalidate();
    r->Update();
    EXPECT_EQ(r->Paints, before + 1);
    r->Update();  // nothing invalid: no paint
    EXPECT_EQ(r->Paints, before + 1);
    auto second = Grab(r);
    EXPECT_EQ(second->GetPixel(10, 10), ColorToRGB(clRed));
}

namespace {
// Horizontal bands 10 pixels high, red and blue, shifted by Offset.
class TBands : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Offset = 0;
    TRect LastClip;
protected:
    void Paint() override {
        // Paint draws every row regardless, so the clip rectangle is what tells how much the
        // window asked to have repainted.
        LastClip = GetCanvas()->GetClipRect();
        for (int y = 0; y < GetClientHeight(); ++y) {
            // Offset 0 makes rows 0 to 9 red; offset 10 makes the same rows blue.
            GetCanvas()->GetBrush()->SetColor(((y + Offset) / 10) % 2 ? clBlue : clRed);
            GetCanvas()->FillRect(TRect(0, y, GetClientWidth(), y + 1));
        }
    }
};
}  // namespace

TEST(ScrollWindow, MovesThePixelsAndRepaintsOnlyTheUncoveredStrip) {
    auto h = Host<TBands>(60, 50);
    TBands* b = h.Control;
    // Fills the surface with the unshifted bands, so that there are pixels to move.
    Grab(b);
    // Has to change before the scroll is painted: the uncovered strip is drawn with the new offset
    // and must join the rows that moved.
    b->Offset = 10;
    ScrollWindow(b, 0, -10, nullptr, nullptr);
    b->Update();
    // Rows 10 to 49 move up to 0 to 39, which leaves rows 40 to 49 to paint over the full width of
    // 60.
    EXPECT_EQ(b->LastClip, TRect(0, 40, 60, 50));  // only the strip the move uncovered
    // The surface now shows the bands as a full paint with the new offset would.
    TCanvas* c = GetWindowCanvas(b);
    ASSERT_NE(c, nullptr);
    for (int y = 0; y < 50; ++y)
        EXPECT_EQ(c->GetPixel(30, y), ColorToRGB(((y + 10) / 10) % 2 ? clBlue : clRed)) << y;
    ReleaseWindowCanvas(b, c);
}

namespace {
// A checker of 7 x 5 cells in four colours, shifted by (OffsetX, OffsetY).
class TChecks : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int OffsetX = 0, OffsetY = 0;
    static TColor At(int X, int Y) {
        const TColor colours[] = {clRed, clBlue, clLime, clYellow};
        // The added 700 and 500 keep the dividends positive for small negative shifts, where
        // integer division would round towards zero and make a double-width cell. They are whole
        // cells, and 100 + 2 * 100 is a multiple of 4, so the colours stay the same: X = -1 gives
        // 99 + 200 = 299, and 299 % 4 = 3, yellow.
        return colours[((X + 700) / 7 + 2 * ((Y + 500) / 5)) % 4];
    }
protected:
    void Paint() override {
        for (int y = 0; y < GetClientHeight(); ++y)
            for (int x = 0; x < GetClientWidth(); ++x)
                GetCanvas()->SetPixel(x, y, At(x + OffsetX, y + OffsetY));
    }
};

// How many pixels of the window's Width x Height corner are not the checker
// shifted by (ShiftX, ShiftY).
int Misplaced(TChecks* C, int Width, int Height, int ShiftX, int ShiftY) {
    TCanvas* canvas = GetWindowCanvas(C);
    // A window without a surface counts as wrong in every pixel, so a test that expects 0 fails
    // instead of passing with nothing compared.
    if (!canvas) return Width * Height;
    int wrong = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            wrong += canvas->GetPixel(x, y) != ColorToRGB(TChecks::At(x + ShiftX, y + ShiftY));
    ReleaseWindowCanvas(C, canvas);
    return wrong;
}
}  // namespace

TEST(ScrollWindow, EveryDirectionMovesEveryPixelOnce) {
    // Each direction alone, then two diagonal moves, which uncover a strip on two sides at once:
    // 6,-4 leaves 6 columns on the left and 4 rows at the bottom.
    const std::pair<int, int> moves[] = {{0, 10}, {0, -10}, {8, 0}, {-8, 0}, {6, -4}, {-5, 3}};
    for (const auto& [dx, dy] : moves) {
        SCOPED_TRACE(testing::Message() << dx << "," << dy);
        auto h = Host<TChecks>(60, 50);
        TChecks* c = h.Control;
        Grab(c);
        // After a move right by dx, column x shows what was at x - dx, so the checker's shift is
        // the move with its sign reversed.
        c->OffsetX = -dx;
        c->OffsetY = -dy;
        ScrollWindow(c, dx, dy, nullptr, nullptr);
        c->Update();
        EXPECT_EQ(Misplaced(c, 60, 50, -dx, -dy), 0);
    }
}

TEST(ScrollWindow, WhatComesFromBeyondTheVisiblePartIsPaintedAnew) {
    // 120 wide, its right 70 beyond the form's client: its surface holds the left 50.
    auto form = MakeTestForm(100, 80);
    auto* c = new TChecks(form.get());
    c->SetParent(form.get());
    c->SetBounds(50, 10, 120, 50);
    form->Show();
    // Paints the unshifted checker first, so the surface holds old pixels to move.
    c->Update();
    c->OffsetX = 20;
    // Columns 20 to 49 move to 0 to 29. Columns 30 to 49 would come from 50 to 69, which the
    // surface never held, so they must be painted and not copied.
    ScrollWindow(c, -20, 0, nullptr, nullptr);
    c->Update();
    EXPECT_EQ(Misplaced(c, 50, 50, 20, 0), 0);
}

TEST(Painting, PaintOnRunsThePaintWithTheCanvasDrawingOnAnotherOne) {
    TRecorderForm f(40, 30);
    TRecorder* r = f.Rec;
    r->Fill = clRed;
    // Finishes any waiting paint, so that the count taken next rises by PaintOn alone.
    r->Update();
    const int before = r->Paints;
    TBitmap page(100, 80);
    TCanvas* target = page.GetCanvas();
    SaveDC(target);
    OffsetViewportOrgEx(target, 20, 10);
    // Given in coordinates already moved by 20,10, so on the page the clip covers columns 20 to 49
    // and rows 10 to 59.
    IntersectClipRect(target, 0, 0, 30, 50);
    r->PaintOn(target);
    // -1 returns to the state saved last, undoing both the moved origin and the clip.
    RestoreDC(target, -1);
    EXPECT_EQ(r->Paints, before + 1);
    // The paint filled the client rectangle (40 x 30) from the moved origin,
    // cut by the clip.
    EXPECT_EQ(page.GetPixel(20, 10), clRed);
    // The last pixel inside both limits: the clip ends after column 49, the client height of 30
    // after row 39. The white pixels checked next lie just past these edges.
    EXPECT_EQ(page.GetPixel(49, 39), clRed);
    EXPECT_EQ(page.GetPixel(50, 10), clWhite);
    EXPECT_EQ(page.GetPixel(19, 10), clWhite);
    EXPECT_EQ(page.GetPixel(20, 40), clWhite);
    // The canvas is the window's again.
    EXPECT_EQ(r->GetCanvas()->GetDrawingOn(), nullptr);
    r->Fill = clBlue;
    // A new paint in another colour must reach the window's own surface, not the page.
    auto shot = Grab(r);
    EXPECT_EQ(shot->GetPixel(5, 5), clBlue);
}

TEST(Painting, AWindowPaintAskedForDuringPaintOnWaitsAndAnErrorGivesTheCanvasBack) {
    struct TThrower : TRecorder {
        using TRecorder::TRecorder;
        bool Throw = false;
        bool RefreshInside = false;
        void Paint() override {
            if (RefreshInside) {
                // Cleared before Refresh, so a nested paint could not ask for another one without
                // end.
                RefreshInside = false;
                Refresh();  // the window's own paint must not land on the target
            }
            TRecorder::Paint();
            // Thrown after the base has painted, so the error leaves PaintOn while the canvas is
            // still directed at the target.
            if (Throw) throw EInvalidOperation("paint");
        }
    };
    TRecorderForm f;
    auto* t = new TThrower(f.Form.get());
    t->SetParent(f.Form.get());
    t->SetBounds(0, 0, 20, 20);
    t->Fill = clLime;
    t->Update();
    TBitmap page(50, 50);
    t->RefreshInside = true;
    const int before = t->Paints;
    t->PaintOn(page.GetCanvas());
    // One paint only: the refresh asked for inside has not run yet.
    EXPECT_EQ(t->Paints, before + 1);
    int lime = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) lime += page.GetPixel(x, y) == clLime;
    // 20 x 20 pixels, the control's whole area and nothing beyond it on the page.
    EXPECT_EQ(lime, 400);
    // The waiting window paint runs here, while Throw is still false.
    Pump();
    t->Throw = true;
    EXPECT_THROW(t->PaintOn(page.GetCanvas()), EInvalidOperation);
    // The canvas must be given back on the way out of an error too, or later window paints would
    // go to the page.
    EXPECT_EQ(t->GetCanvas()->GetDrawingOn(), nullptr);
    t->Throw = false;
    t->Fill = clNavy;
    EXPECT_EQ(Grab(t)->GetPixel(3, 3), clNavy);
}

TEST(ScrollBars, TheLeftScrollBarStyleMovesTheVerticalBarAndTheClientArea) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left" : "right");
        TRecorderForm f(100, 80);
        TRecorder* r = f.Rec;
        r->ExtraExStyle = left ? WS_EX_LEFTSCROLLBAR : 0;
        r->RecreateWnd();
        TScrollInfo si;
        si.fMask = SIF_ALL;
        si.nMax = 199;
        si.nPage = 50;
        // A range of 200 with a page of 50 does not fit, so both bars show and the vertical one
        // takes width from the client area.
        SetScrollInfo(r, SB_VERT, si, true);
        SetScrollInfo(r, SB_HORZ, si, true);
        const int sb = GetSystemMetrics(SM_CXVSCROLL);
        EXPECT_EQ(r->GetClientWidth(), 100 - sb);
        TPoint origin = r->ClientToScreen(TPoint(0, 0));
        TPoint outer = r->GetParent()->ClientToScreen(TPoint(r->GetLeft(), r->GetTop()));
        // A bar on the left pushes the client origin to the right by its own width; on the right
        // it leaves the origin alone.
        EXPECT_EQ(origin.X - outer.X, left ? sb : 0);
        auto* w = static_cast<QWidget*>(r->NativeWidget());
        for (QScrollBar* bar : w->findChildren<QScrollBar*>()) {
            // The horizontal bar keeps clear of the corner, so it starts after the vertical bar
            // when that is on the left.
            if (bar->orientation() == Qt::Vertical) EXPECT_EQ(bar->geometry().left(), left ? 0 : 100 - sb);
            else EXPECT_EQ(bar->geometry().left(), left ? sb : 0);
        }
        r->Fill = clRed;
        TBitmap whole;
        r->PaintWindowTo(&whole);
        EXPECT_EQ(whole.GetPixel(left ? sb : 0, 10), clRed);
        // The last client column: 99 when the bar is on the left, otherwise the one just before
        // the bar.
        EXPECT_EQ(whole.GetPixel(left ? 99 : 100 - sb - 1, 10), clRed);
    }
}

TEST(ScrollBars, ARangeAsWideAsInt32StaysExact) {
    TRecorderForm f(100, 80);
    TRecorder* r = f.Rec;
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = INT32_MAX;
    si.nPage = 81;
    si.nPos = INT32_MAX;  // clamped to the last page
    // The last position is INT32_MAX - 81 + 1. The range holds 2^31 values, one more than an
    // int32_t can count, so the arithmetic needs a wider type to stay exact.
    EXPECT_EQ(SetScrollInfo(r, SB_VERT, si, true), INT32_MAX - 80);
    EXPECT_EQ(r->GetClientWidth(), 100 - GetSystemMetrics(SM_CXVSCROLL));
    si.nMin = -10;
    // Read as a signed number this page would be -1. Taken as unsigned it exceeds the 2^31 + 10
    // values from -10 to INT32_MAX, so the bar goes away.
    si.nPage = 0xFFFFFFFFu;  // a page longer than the range covers it all
    SetScrollInfo(r, SB_VERT, si, true);
    EXPECT_EQ(r->GetClientWidth(), 100);
}
