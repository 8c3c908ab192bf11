// Page geometry, self-sizing, the border and the drawing of the pages.
#include "qxcalendar.h"

#include <algorithm>

namespace {
// Gives only the horizontal part of a DrawText format; PaintTitles and PaintDates add DT_VCENTER
// and DT_SINGLELINE. A value other than left or right justify centres the text.
uint32_t AlignmentFlags(TAlignment A) {
    switch (A) {
    case taLeftJustify: return DT_LEFT;
    case taRightJustify: return DT_RIGHT;
    default: return DT_CENTER;
    }
}

// The first character of a UTF-8 string.
std::string FirstCharacter(const std::string& S) {
    // An empty name stays empty; the byte count below starts at 1 and relies on there being a
    // first byte.
    if (S.empty()) return S;
    // Continuation bytes have 10 as their top two bits, so the loop extends n over them and stops
    // at the next lead byte. For the bytes C3 A9 78, n goes from 1 to 2 and the two-byte letter is
    // kept whole.
    size_t n = 1;
    while (n < S.size() && (static_cast<unsigned char>(S[n]) & 0xC0) == 0x80) ++n;
    return S.substr(0, n);
}

// Sets width and style as well as colour because the painting methods share one canvas pen:
// PaintDates leaves it at psClear, and lines drawn after it would not show if only the colour were
// set.
void SolidPen(TCanvas* C, TColor Color) {
    TPen* pen = C->GetPen();
    pen->SetColor(Color);
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
}

// Keeps text from filling the rectangle behind its letters, so captions, titles and week numbers
// leave the background already painted there visible.
void TransparentText(TCanvas* C) {
    C->GetBrush()->SetStyle(bsClear);
    C->SetBkMode(TRANSPARENT);
}
}  // namespace

// ---------------------------------------------------------------- geometry

void TQXCalendar::CalcDimensions() {
    // The sizes depend on each other in one of two directions. Without FFixedSize the day cell is
    // derived from the client area; with it the cell size is kept and the control is resized to
    // fit. Either way the pages then fill whole cells.
    if (!FFixedSize) {
        // Integer division drops the pixels that do not make a whole cell. With one month, a
        // border of 10 and a client width of 305, (305 - 20) / 7 gives 40.
        FDayWidth = std::max(0, (GetClientWidth() - 2 * FBorderWidth * FMonthsInWidth) / (7 * FMonthsInWidth));
        FDayHeight = std::max(
            0, (GetClientHeight() - (FCaptionHeight + FTitlesHeight + 3) * FMonthsInHeight) / (6 * FMonthsInHeight));
    }
    // Rebuilds the total from whole cells: in the example above 7 * 40 + 20 is 300, so the control
    // gives up the 5 spare pixels. Computing the cell again from 300 gives 40 once more, which is
    // why the nested call settles on the same size.
    const int W = std::max(0, (7 * FDayWidth + 2 * FBorderWidth) * FMonthsInWidth);
    const int H = std::max(0, (6 * FDayHeight + FCaptionHeight + FTitlesHeight + 3) * FMonthsInHeight);
    // W is a product with FMonthsInWidth as a factor, so this division leaves no remainder; the
    // same holds for the height.
    FMonthWidth = W / FMonthsInWidth;
    FMonthHeight = H / FMonthsInHeight;
    // Resizing sends WM_SIZE back here; the nested call only recomputes.
    if (!HandleAllocated() || FSizing) return;
    FSizing = true;
    try {
        // W and H are client sizes while SetBounds takes outer ones, so the border's thickness,
        // the difference between the two, is added back.
        SetBounds(GetLeft(), GetTop(), W + (GetWidth() - GetClientWidth()), H + (GetHeight() - GetClientHeight()));
    } catch (...) {
        // Without this reset a failed resize would leave the flag set, and later calls would
        // return early and never fit the window again.
        FSizing = false;
        throw;
    }
    FSizing = false;
}

void TQXCalendar::SetFixedSize(bool Value) {
    if (Value == FFixedSize) return;
    FFixedSize = Value;
    CalcDimensions();
}

void TQXCalendar::SetDayWidth(int Value) {
    // Clamping comes before the comparison, so an out-of-range value that clamps to the current
    // width changes nothing. Unless FFixedSize is on, CalcDimensions works the width out again
    // from the client area and replaces the value stored here.
    Value = ClampSide(Value);
    if (Value == FDayWidth) return;
    FDayWidth = Value;
    CalcDimensions();
}

void TQXCalendar::SetDayHeight(int Value) {
    Value = ClampSide(Value);
    if (Value == FDayHeight) return;
    FDayHeight = Value;
    CalcDimensions();
}

void TQXCalendar::SetCaptionHeight(int Value) {
    Value = ClampSide(Value);
    if (Value == FCaptionHeight) return;
    // With FFixedSize on, a taller caption makes the control taller; otherwise the day rows give
    // up the height.
    FCaptionHeight = Value;
    CalcDimensions();
}

void TQXCalendar::SetTitlesHeight(int Value) {
    Value = ClampSide(Value);
    if (Value == FTitlesHeight) return;
    FTitlesHeight = Value;
    CalcDimensions();
}

void TQXCalendar::SetBorderWidth(int Value) {
    FBorderWidth = ClampSide(Value);
    CalcDimensions();
    // The left edge of the day columns and the week number strip depend on the border width, so
    // the pages are redrawn even if the control's size comes out the same.
    Invalidate();
}

void TQXCalendar::WMSize(TMessage& Message) {
    // Runs before the inherited handler, so whatever that does already sees the new cell and page
    // sizes.
    CalcDimensions();
    TCustomControl::WMSize(Message);
}

// ---------------------------------------------------------------- plain writers

#define QX_REPAINTING_WRITER(Name, Type, Field) \
    void TQXCalendar::Set##Name(Type Value) {   \
        if (Value == Field) return;             \
        Field = Value;                          \
        Invalidate();                           \
    }

// These writers skip CalcDimensions because none of their fields enters the geometry. Setting the
// value a field already has causes no repaint.
QX_REPAINTING_WRITER(ShowLines, bool, FShowLines)
QX_REPAINTING_WRITER(LinesColor, TColor, FLinesColor)
QX_REPAINTING_WRITER(ShowDividers, bool, FShowDividers)
QX_REPAINTING_WRITER(DividersColor, TColor, FDividersColor)
QX_REPAINTING_WRITER(ShowToday, bool, FShowToday)
QX_REPAINTING_WRITER(TodayColor, TColor, FTodayColor)
QX_REPAINTING_WRITER(DayAlignment, TAlignment, FDayAlignment)
QX_REPAINTING_WRITER(PrevMonthColor, TColor, FPrevMonthColor)
QX_REPAINTING_WRITER(NextMonthColor, TColor, FNextMonthColor)
QX_REPAINTING_WRITER(CaptionsColor, TColor, FCaptionsColor)
QX_REPAINTING_WRITER(TitlesColor, TColor, FTitlesColor)
QX_REPAINTING_WRITER(SelectionColor, TColor, FSelectionColor)
QX_REPAINTING_WRITER(SelectionTextColor, TColor, FSelectionTextColor)
QX_REPAINTING_WRITER(FlatLook, bool, FFlatLook)
QX_REPAINTING_WRITER(PrevMonthButton, bool, FPrevMonthButton)
QX_REPAINTING_WRITER(NextMonthButton, bool, FNextMonthButton)
QX_REPAINTING_WRITER(CustomCellsDraw, bool, FCustomCellsDraw)
QX_REPAINTING_WRITER(CustomCaptionsDraw, bool, FCustomCaptionsDraw)
QX_REPAINTING_WRITER(CustomTitlesDraw, bool, FCustomTitlesDraw)

#undef QX_REPAINTING_WRITER

void TQXCalendar::SetWeekNumbersFont(TFont* Value) { FWeekNumbersFont->Assign(Value); }

// A repaint is enough here: cell and page sizes are not computed from the font.
void TQXCalendar::MyFontChanged(TObject*) { Invalidate(); }

// ---------------------------------------------------------------- border

void TQXCalendar::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    // The border is a window style that CreateParams chooses, so the window is recreated to apply
    // it.
    RecreateWnd();
}

void TQXCalendar::SetFlatBorder(bool Value) {
    if (Value == FFlatBorder) return;
    if (Value) {
        // With Ctl3D off and a single border, CreateParams picks WS_BORDER, which reserves the
        // thin non-client frame that WMNCPaint draws over. Turning the flat border off leaves both
        // of these settings as they are.
        SetCtl3D(false);
        FBorderStyle = bsSingle;
    }
    FFlatBorder = Value;
    RecreateWnd();
}

void TQXCalendar::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::CMCtl3DChanged(Message);
    // GetCtl3D decides between the sunken client edge and the plain border in CreateParams, so a
    // change needs a new window.
    RecreateWnd();
}

void TQXCalendar::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) {
        if (NewStyleControls && GetCtl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

void TQXCalendar::WMNCPaint(TMessage& Message) {
    // The border is drawn on the same surface as the client area: the client
    // canvas must let go of it first, or the border's drawing is refused.
    GetCanvas()->ReleaseDevice();
    if (!FFlatBorder) {
        TCustomControl::WMNCPaint(Message);
        return;
    }
    TCanvas* c = GetWindowCanvas(this);
    if (!c) return;
    // Window coordinates, with the origin at the outer corner, so the frame falls on the border
    // and not on the client area.
    TRect r(0, 0, GetWidth(), GetHeight());
    DrawEdge(c, r, BDR_SUNKENOUTER, BF_RECT);
    ReleaseWindowCanvas(this, c);
}

// ---------------------------------------------------------------- painting

namespace {

// The page, its lines and the other months' days default to fixed colours;
// under the host's palette those defaults are the system colours they stand
// for.
TColor PageColor(TColor C) { return HostDefault(C, clWhite, clWindow); }
TColor InkColor(TColor C) { return HostDefault(C, clBlack, clWindowText); }
TColor FaintColor(TColor C) { return HostDefault(C, clSilver, clGrayText); }

}  // namespace

void TQXCalendar::Paint() {
    TCanvas* c = GetCanvas();
    // The order is back to front: background, pages, then buttons. In the flat look the captions
    // fill the area under the arrows, so buttons drawn earlier would be covered. The brush style
    // is set again because earlier drawing can leave it clear.
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(PageColor(GetColor()));
    c->FillRect(GetClientRect());
    PaintMonths();
    PaintPrevMonthButton();
    PaintNextMonthButton();
}

void TQXCalendar::PaintMonths() {
    for (int r = 0; r < FMonthsInHeight; ++r)
        for (int c = 0; c < FMonthsInWidth; ++c) {
            PaintCaption(c, r);
            PaintTitles(c, r);
            PaintMonth(c, r);
            PaintDividers(c, r);
        }
}

void TQXCalendar::PaintMonth(int ACol, int ARow) {
    PaintDates(ACol, ARow);
    PaintWeekNumbers(ACol, ARow);
}

void TQXCalendar::DrawFlatFrame(const TRect& R) {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(R);
    SolidPen(c, clBtnHighlight);
    c->MoveTo(R.Right - 1, R.Top);
    c->LineTo(R.Left, R.Top);
    c->LineTo(R.Left, R.Bottom - 1);
    // LineTo goes on from the current point, the bottom left corner, so changing only the colour
    // here draws the other two sides as the shadow.
    c->GetPen()->SetColor(clBtnShadow);
    c->LineTo(R.Right - 1, R.Bottom - 1);
    c->LineTo(R.Right - 1, R.Top);
}

void TQXCalendar::PaintCaption(int ACol, int ARow) {
    TCanvas* c = GetCanvas();
    const TQXMonthData& page = MonthData(ACol, ARow);
    TRect R(ACol * FMonthWidth, ARow * FMonthHeight, (ACol + 1) * FMonthWidth, ARow * FMonthHeight + FCaptionHeight);
    // A handler replaces the whole caption and gets its full rectangle, including the part under
    // the month buttons, which Paint still draws on top afterwards.
    if (FCustomCaptionsDraw && FOnCaptionDraw) {
        FOnCaptionDraw(this, page.Month, page.Year, c, R);
        return;
    }
    SolidPen(c, cl3DDkShadow);
    c->GetPen()->SetWidth(0);
    if (FFlatLook) {
        DrawFlatFrame(R);
        // This line lies on the last pixel row of the page above; for the top row of pages it is
        // at -1, outside the client area. The pen still has the shadow colour DrawFlatFrame left
        // in it.
        c->MoveTo(R.Left, R.Top - 1);
        c->LineTo(R.Right, R.Top - 1);
    } else {
        // Neighbouring captions overlap by one pixel; the last column takes it back below. With
        // two 200-pixel pages, captions 20 high and both buttons shown, the first top caption
        // spans 20 to 201 and the second 200 to 381.
        R.Right += 1;
        c->MoveTo(R.Left, R.Top - 1);
        c->LineTo(R.Right, R.Top - 1);
        const bool lastColumn = ACol == FMonthsInWidth - 1;
        if (lastColumn) R.Right -= 1;
        if (FPrevMonthButton && ACol == 0 && ARow == 0) R.Left += FCaptionHeight;
        if (FNextMonthButton && lastColumn && ARow == 0) R.Right = R.Right - FCaptionHeight + 1;
        // DFCS_ADJUSTRECT shrinks R to the inside of the button, and the text below is centred in
        // what is left.
        DrawFrameControl(c, R, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT);
    }
    c->SetFont(GetFont());
    c->GetFont()->SetColor(HostDefault(FCaptionsColor, clBlack, clBtnText));
    TransparentText(c);
    // Months count from 1 and the name array from 0, so month 3 reads entry 2.
    const std::string text = FormatSettings().LongMonthNames[page.Month - 1] + " " + IntToStr(page.Year);
    DrawText(c, text, R, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_RTLREADING);
}

void TQXCalendar::PaintTitles(int ACol, int ARow) {
    TCanvas* c = GetCanvas();
    const TQXMonthData& page = MonthData(ACol, ARow);
    const uint32_t format = AlignmentFlags(FDayAlignment) | DT_VCENTER | DT_SINGLELINE;
    c->SetFont(GetFont());
    c->GetFont()->SetColor(InkColor(FTitlesColor));
    TransparentText(c);
    const bool custom = FCustomTitlesDraw && FOnTitleDraw;
    const int top = ARow * FMonthHeight + FCaptionHeight;
    for (int i = 0; i < 7; ++i) {
        const int left = ACol * FMonthWidth + FBorderWidth + i * FDayWidth;
        TRect R(left, top, left + FDayWidth, top + FTitlesHeight);
        // Turns a column into a day number from 1 to 7, starting at the week's first day. If
        // FWeekDayInEffect converts to 1, column 0 gives 2 and column 6 gives (6 + 1) % 7 + 1 = 1.
        const int d = (i + int(FWeekDayInEffect)) % 7 + 1;
        if (custom) FOnTitleDraw(this, page.Month, page.Year, d, c, R);
        else DrawText(c, FirstCharacter(FormatSettings().ShortDayNames[d - 1]), R, format);
    }
    if (FShowLines) {
        SolidPen(c, InkColor(FLinesColor));
        // The bottom pixel row of the titles strip. The vertical line of PaintWeekNumbers starts
        // on the same row, one pixel to the left of this one, so the two join in a corner.
        const int y = top + FTitlesHeight - 1;
        c->MoveTo(ACol * FMonthWidth + FBorderWidth - 1, y);
        c->LineTo((ACol + 1) * FMonthWidth - FBorderWidth, y);
    }
}

void TQXCalendar::PaintDates(int ACol, int ARow) {
    TCanvas* c = GetCanvas();
    const TQXMonthData& page = MonthData(ACol, ARow);
    const bool custom = FCustomCellsDraw && FOnCellDraw;
    c->SetFont(GetFont());
    c->GetPen()->SetColor(PageColor(GetColor()));
    c->GetPen()->SetStyle(psClear);
    c->GetBrush()->SetStyle(bsClear);
    const uint32_t format = AlignmentFlags(FDayAlignment) | DT_VCENTER | DT_SINGLELINE;
    // Read from the control's font, since the canvas font's colour changes from cell to cell.
    const TColor textColor = GetFont()->GetColor();
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 7; ++i) {
            // Days is indexed by column first, then by week row.
            const TQXCDayCell& cell = page.Days[i][j];
            if (!(cell.Flags & dcShown)) continue;
            TRect R = DayCellRect(ACol, ARow, i, j);
            const bool marked = cell.Flags & dcMarked;
            // Bold is added or removed for each drawn cell, because the canvas font carries over
            // and a marked day would otherwise make the days after it bold.
            TFontStyles style = c->GetFont()->GetStyle();
            if (marked) style.Include(fsBold);
            else style.Exclude(fsBold);
            c->GetFont()->SetStyle(style);
            const bool selected = IsDaySelected(cell.Date);
            if (selected) {
                c->GetBrush()->SetColor(FSelectionColor);
                c->GetFont()->SetColor(FSelectionTextColor);
            } else {
                c->GetFont()->SetColor(textColor);
                c->GetBrush()->SetColor(PageColor(GetColor()));
            }
            bool inMonth = true;
            // Comes after the selection colours and overrides the text colour, so a selected day
            // of a neighbouring month keeps its own text colour on the selection background.
            if (cell.Flags & dcPrevMonth) {
                c->GetFont()->SetColor(FaintColor(FPrevMonthColor));
                inMonth = false;
            } else if (cell.Flags & dcNextMonth) {
                c->GetFont()->SetColor(FaintColor(FNextMonthColor));
                inMonth = false;
            }
            if (custom) {
                // The handler gets the full cell with font and brush colours already chosen. The
                // fill, the number and the today frame are then left to it.
                FOnCellDraw(this, cell.Date, selected, marked, inMonth, c, R);
                continue;
            }
            if (selected) c->FillRect(R);
            InflateRect(R, -2, -2);
            // The text is taken by its length, held to 0 to 3 bytes; a negative length draws
            // nothing.
            DrawText(c, std::string(cell.Text, size_t(std::clamp(cell.TextLength, 0, 3))), R, format);
            if ((cell.Flags & dcToday) && FShowToday) {
                SolidPen(c, FTodayColor);
                // Rectangle also fills with the brush; a clear one leaves the number and the
                // selection visible inside the frame.
                c->GetBrush()->SetStyle(bsClear);
                // Undoes the 2-pixel inset made for the text, so the frame follows the cell's
                // edge: a cell from 40 to 80 has its text in 42 to 78 and its frame at 40 to 80
                // again.
                c->Rectangle(R.Left - 2, R.Top - 2, R.Right + 2, R.Bottom + 2);
                // Puts back the clear pen set before the loop, so the cells after today start from
                // the same state.
                c->GetPen()->SetStyle(psClear);
            }
        }
}

void TQXCalendar::PaintWeekNumbers(int ACol, int ARow) {
    if (!FShowWeekNumbers) return;
    TCanvas* c = GetCanvas();
    const TQXMonthData& page = MonthData(ACol, ARow);
    c->SetFont(FWeekNumbersFont.get());
    TransparentText(c);
    const int left = ACol * FMonthWidth;
    for (int j = 0; j < 6; ++j) {
        const int top = ARow * FMonthHeight + FCaptionHeight + FTitlesHeight + j * FDayHeight + 3;
        // The right edge stops short of the vertical line at FBorderWidth - 2. With days 20 high,
        // the first number occupies 3 to 19 of its row.
        TRect R(left, top, left + FBorderWidth - 3, top + FDayHeight - 4);
        DrawText(c, page.WeekNumbers[j], R, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    if (FShowLines) {
        SolidPen(c, InkColor(FLinesColor));
        const int x = left + FBorderWidth - 2;
        c->MoveTo(x, ARow * FMonthHeight + FCaptionHeight + FTitlesHeight - 1);
        c->LineTo(x, (ARow + 1) * FMonthHeight - 1);
    }
}

void TQXCalendar::PaintDividers(int ACol, int ARow) {
    if (!FShowDividers) return;
    TCanvas* c = GetCanvas();
    SolidPen(c, HostDefault(FDividersColor, clSilver, clBtnShadow));
    // The first pixel column after this page. The divider starts below the caption, so it does not
    // cut through the caption strip.
    const int x = (ACol + 1) * FMonthWidth;
    c->MoveTo(x, ARow * FMonthHeight + FCaptionHeight);
    c->LineTo(x, (ARow + 1) * FMonthHeight);
}

void TQXCalendar::PaintPrevMonthButton() {
    if (!FPrevMonthButton) return;
    if (FFlatLook) {
        // Keeps the arrow clear of the frame: with a caption height of 20 the square runs from 2
        // to 16.
        DrawLeftArrow(GetCanvas(), TRect(2, 2, FCaptionHeight - 4, FCaptionHeight - 4), clBtnText);
    } else {
        // Starting at -1 puts the button's outer top and left edges outside the client area.
        TRect R(-1, -1, FCaptionHeight, FCaptionHeight);
        DrawFrameControl(GetCanvas(), R, DFC_SCROLL, DFCS_SCROLLLEFT);
    }
}

void TQXCalendar::PaintNextMonthButton() {
    if (!FNextMonthButton) return;
    const int cw = GetClientWidth();
    if (FFlatLook) {
        // The same square measured from the right edge: a client width of 300 and a caption height
        // of 20 give 282 to 296, 14 pixels wide like the left one.
        DrawRightArrow(GetCanvas(), TRect(cw - FCaptionHeight + 2, 2, cw - 4, FCaptionHeight - 4), clBtnText);
    } else {
        TRect R(cw - FCaptionHeight, -1, cw, FCaptionHeight);
        DrawFrameControl(GetCanvas(), R, DFC_SCROLL, DFCS_SCROLLRIGHT);
    }
}

void TQXCalendar::DrawLeftArrow(TCanvas* ACanvas, const TRect& R, TColor AColor) {
    SolidPen(ACanvas, AColor);
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(AColor);
    // A quarter of the width is the side margin and an eighth of the height trims the base. For a
    // square from 2 to 16, q is 3 and h is 14: the tip is at (5, 9) and the base at x 11, from y 3
    // to 15.
    const int q = (R.Right - R.Left) / 4, h = R.Bottom - R.Top;
    ACanvas->Polygon({TPoint(R.Left + q, (R.Top + R.Bottom) / 2), TPoint(R.Right - q - 2, R.Top + h / 8),
                      TPoint(R.Right - q - 2, R.Bottom - h / 8)});
}

void TQXCalendar::DrawRightArrow(TCanvas* ACanvas, const TRect& R, TColor AColor) {
    SolidPen(ACanvas, AColor);
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(AColor);
    // Mirrors DrawLeftArrow with the same margins: for 282 to 296 the tip is at x 293 and the base
    // at x 287.
    const int q = (R.Right - R.Left) / 4, h = R.Bottom - R.Top;
    ACanvas->Polygon({TPoint(R.Right - q, (R.Top + R.Bottom) / 2), TPoint(R.Left + q + 2, R.Top + h / 8),
                      TPoint(R.Left + q + 2, R.Bottom - h / 8)});
}
