// System colours from the host's palette: the table of roles, switching back
// to the classic table, colours that stay system colours, and the controls
// repainted readable under a dark palette.
#include "controltest.h"
#include "qxbar.h"
#include "qxcalendar.h"
#include "qxcontactstable.h"
#include "qxtimeview.h"
#include "qxtreeview.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

uint32_t Rgb(const QColor& C) { return RGB(uint8_t(C.red()), uint8_t(C.green()), uint8_t(C.blue())); }

// A dark palette of the kind Qt programs set with the Fusion style.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    p.setColor(QPalette::Text, QColor(235, 235, 235));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Light, QColor(90, 90, 96));
    p.setColor(QPalette::Midlight, QColor(75, 75, 80));
    p.setColor(QPalette::Mid, QColor(50, 50, 54));
    p.setColor(QPalette::Dark, QColor(35, 35, 38));
    p.setColor(QPalette::Shadow, QColor(10, 10, 10));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 40));
    p.setColor(QPalette::ToolTipText, QColor(240, 240, 240));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    return p;
}

// The application under another palette for one test, the controls reading it.
struct DarkPaletteFixture : ::testing::Test {
    QPalette Saved = QGuiApplication::palette();
    TSysColorSource SavedSource = GetSysColorSource();
    void SetUp() override {
        SetSysColorSource(scsHostPalette);
        QApplication::setPalette(DarkPalette());
    }
    void TearDown() override {
        QApplication::setPalette(Saved);
        SetSysColorSource(SavedSource);
    }
};

// Relative luminance and contrast ratio, as accessibility guidelines measure them.
double Luminance(uint32_t C) {
    auto ch = [](uint8_t v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(GetRValue(C)) + 0.7152 * ch(GetGValue(C)) + 0.0722 * ch(GetBValue(C));
}
double Contrast(uint32_t A, uint32_t B) {
    double a = Luminance(A), b = Luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The most common colour of R (the background) and the strongest contrast
// any pixel there makes with it (the text).
struct TReading {
    uint32_t Background = 0;
    double Contrast = 0;
};
TReading Read(TBitmap* B, const TRect& R) {
    std::map<uint32_t, int> counts;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) ++counts[uint32_t(B->GetPixel(x, y)) & 0xFFFFFF];
    TReading r;
    int best = 0;
    for (auto [c, n] : counts)
        if (n > best) best = n, r.Background = c;
    for (auto [c, n] : counts) r.Contrast = std::max(r.Contrast, Contrast(c, r.Background));
    return r;
}

int CountExactly(TBitmap* B, uint32_t Rgb) {
    int n = 0;
    for (int y = 0; y < B->GetHeight(); ++y)
        for (int x = 0; x < B->GetWidth(); ++x) n += (uint32_t(B->GetPixel(x, y)) & 0xFFFFFF) == Rgb;
    return n;
}

}  // namespace

TEST_F(DarkPaletteFixture, SystemColoursResolveByTheTableOfRoles) {
    const QPalette p = DarkPalette();
    struct Case {
        TColor Color;
        QColor Want;
    };
    const Case cases[] = {
        {clBtnFace, p.color(QPalette::Button)},          {clWindow, p.color(QPalette::Base)},
        {clWindowText, p.color(QPalette::Text)},         {clHighlight, p.color(QPalette::Highlight)},
        {clHighlightText, p.color(QPalette::HighlightedText)}, {clBtnShadow, p.color(QPalette::Dark)},
        {clBtnHighlight, p.color(QPalette::Light)},      {cl3DDkShadow, p.color(QPalette::Shadow)},
        {clInfoBk, p.color(QPalette::ToolTipBase)},      {clInfoText, p.color(QPalette::ToolTipText)},
        {clGrayText, p.color(QPalette::Disabled, QPalette::Text)}, {clBtnText, p.color(QPalette::ButtonText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ColorToString(c.Color));
        EXPECT_EQ(uint32_t(ColorToRGB(c.Color)), Rgb(c.Want));
        // Stored and named as the system colour it is, never as its RGB.
        EXPECT_EQ(ColorToString(c.Color).substr(0, 2), "cl");
    }
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    // One call goes back to the classic table, whatever the palette.
    SetSysColorSource(scsClassicTable);
    EXPECT_EQ(uint32_t(ColorToRGB(clBtnFace)), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(uint32_t(ColorToRGB(clWindow)), RGB(0xFF, 0xFF, 0xFF));
    SetSysColorSource(scsHostPalette);
    EXPECT_EQ(uint32_t(ColorToRGB(clWindow)), Rgb(p.color(QPalette::Base)));
}

TEST_F(DarkPaletteFixture, ControlsRepaintWhenThePaletteChanges) {
    auto h = Host<TQXTimeView>(300, 200);
    h->SetDateRange(EncodeDate(2027, 1, 4), 1);
    QApplication::setPalette(Saved);
    Pump();
    // The day caption is filled with the button face.
    const TPoint face(h->GetDay(0)->Left + 3, 3);
    auto before = Grab(h.Control);
    EXPECT_EQ(uint32_t(before->GetPixel(face.X, face.Y)) & 0xFFFFFF, uint32_t(ColorToRGB(clBtnFace)));
    QApplication::setPalette(DarkPalette());
    Pump();
    auto after = Grab(h.Control);
    EXPECT_EQ(uint32_t(after->GetPixel(face.X, face.Y)) & 0xFFFFFF, Rgb(DarkPalette().color(QPalette::Button)))
        << SavePng(after.get(), "palette-planner-after");
}

// Each control with its defaults, the calendar's white page and the contacts
// table's silver captions included: those fixed defaults are drawn in the
// palette's colours they stand for.
TEST_F(DarkPaletteFixture, ControlsStayReadableAndLeaveNoClassicGrey) {
    const TDateTime day = EncodeDate(2027, 1, 4);
    struct Case {
        const char* Name;
        std::function<TWinControl*(TForm*)> Make;
        // A label and the background around it.
        std::function<TRect(TWinControl*)> Label;
    };
    const Case cases[] = {
        {"bar",
         [](TForm* f) {
             auto* b = new TQXBar(f);
             b->SetParent(f);
             b->SetBounds(10, 10, 160, 240);
             b->GetGroups()->Add("Mail")->GetItems()->Add("Inbox", 0);
             b->GetGroups()->Add("Notes");
             return b;
         },
         [](TWinControl* c) { return TRect(0, 0, c->GetClientWidth(), 20); }},
        {"planner",
         [day](TForm* f) {
             auto* v = new TQXTimeView(f);
             v->SetParent(f);
             v->SetBounds(10, 10, 300, 300);
             v->SetDateRange(day, 1);
             return v;
         },
         [](TWinControl* c) {
             auto* v = static_cast<TQXTimeView*>(c);
             TQXTimeviewDay* d = v->GetDay(0);
             return TRect(d->Left + 1, 1, d->Left + d->Width - 1, v->GetCaptionHeight() - 2);
         }},
        {"tree chart",
         [](TForm* f) {
             auto* t = new TQXTreeView(f);
             t->SetParent(f);
             t->SetBounds(10, 10, 300, 200);
             t->GetItems()->AddChild(nullptr, "Root");
             return t;
         },
         [](TWinControl* c) { return static_cast<TQXTreeView*>(c)->GetItems()->GetFirstNode()->DisplayRect(false); }},
        {"calendar caption",
         [day](TForm* f) {
             auto* k = new TQXCalendar(f);
             k->SetParent(f);
             k->SetBounds(10, 10, 300, 220);
             k->SetShowDividers(true);
             k->GotoDate(day);
             return k;
         },
         [](TWinControl* c) {
             auto* k = static_cast<TQXCalendar*>(c);
             return TRect(k->GetCaptionHeight(), 1, k->GetMonthWidth() - k->GetCaptionHeight(),
                          k->GetCaptionHeight() - 1);
         }},
        // A day of the month on the page; the other months' days beside it
        // are there too.
        {"calendar day",
         [day](TForm* f) {
             auto* k = new TQXCalendar(f);
             k->SetParent(f);
             k->SetBounds(10, 10, 300, 220);
             k->GotoDate(day);
             return k;
         },
         [](TWinControl* c) { return static_cast<TQXCalendar*>(c)->DayCellRect(0, 0, 3, 2); }},
        {"contacts caption",
         [](TForm* f) {
             auto* t = new TQXContactsTable(f);
             t->SetParent(f);
             t->SetBounds(10, 10, 300, 200);
             t->SetShowDividers(true);
             for (const char* name : {"Adams", "Baker"}) t->GetItems()->Add(name)->GetSubItems()->Add("Phone=555");
             return t;
         },
         [](TWinControl* c) {
             auto* t = static_cast<TQXContactsTable*>(c);
             TRect r = t->GetItemClientRect(t->GetItems()->GetItemFromIndex(1));
             return TRect(r.Left, r.Top, r.Right, r.Top + t->GetCaptionHeight());
         }},
        {"contacts line",
         [](TForm* f) {
             auto* t = new TQXContactsTable(f);
             t->SetParent(f);
             t->SetBounds(10, 10, 300, 200);
             t->GetItems()->Add("Adams")->GetSubItems()->Add("Phone=555-0100");
             return t;
         },
         [](TWinControl* c) {
             auto* t = static_cast<TQXContactsTable*>(c);
             TRect r = t->GetItemClientRect(t->GetItems()->GetItemFromIndex(0));
             return TRect(r.Left, r.Top + t->GetCaptionHeight(), r.Right, r.Bottom);
         }},
    };
    const uint32_t classicFace = RGB(0xC0, 0xC0, 0xC0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TOwned<TForm> form = MakeTestForm(400, 360);
        TWinControl* control = c.Make(form.get());
        Pump();
        auto shot = Grab(control);
        const std::string png = SavePng(shot.get(), std::string("palette-dark-") + c.Name);
        EXPECT_EQ(CountExactly(shot.get(), classicFace), 0) << png;
        TRect label = c.Label(control);
        ASSERT_GT(label.Width(), 0);
        ASSERT_GT(label.Height(), 0);
        TReading r = Read(shot.get(), label);
        EXPECT_GE(r.Contrast, 4.5) << png;
    }
}
