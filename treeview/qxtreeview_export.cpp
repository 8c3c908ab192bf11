// Pictures of the whole chart: SVG, PDF and PNG, each drawn by the chart's
// own printing code on a canvas the platform points at the file.
#include "qxtreeview.h"

#include "graphics/printers.h"
#include "graphics/svgfile.h"

#include <cmath>

namespace {

// A bitmap this large would not fit in memory on an ordinary machine.
constexpr double kMaxPixels = double(int64_t(1) << 28);
// Coordinates stay far from the 32-bit limit, scaled or not.
constexpr double kMaxSide = 1 << 24;

int32_t Scaled(int32_t Value, double Scale) { return int32_t(std::lround(Value * Scale)); }

void CheckScale(double Scale) {
    if (!std::isfinite(Scale) || Scale <= 0 || Scale > 64) throw EInvalidGraphic("Invalid picture scale");
}

}  // namespace

TPoint TQXTreeView::GetChartExtent(double Scale) {
    CheckScale(Scale);
    CalcSubTreesPos();
    // The print frame takes a pixel each side at any scale.
    const double w = (double(GetTreeWidth()) + 2.0 * GetHorzSpacing()) * Scale + 2;
    const double h = (double(GetTreeHeight()) + 2.0 * GetVertSpacing()) * Scale + 2;
    if (w > kMaxSide || h > kMaxSide) throw EInvalidGraphic("The picture is too large");
    return TPoint(int32_t(std::lround(w)), int32_t(std::lround(h)));
}

void TQXTreeView::DrawChart(TCanvas* Canvas, int32_t Width, int32_t Height, double Scale) {
    PrintTo(Canvas, 0, 0, Width, Height, Scaled(GetNodeWidth(), Scale), Scaled(GetNodeHeight(), Scale),
            Scaled(GetHorzSpacing(), Scale), Scaled(GetVertSpacing(), Scale), Scaled(GetButtonSize(), Scale),
            Scaled(GetFont()->GetHeight(), Scale));
}

void TQXTreeView::ExportToSVG(const std::string& FileName) {
    const TPoint size = GetChartExtent();
    TSvgFile file(FileName, size.X, size.Y, GetName());
    DrawChart(file.GetCanvas(), size.X, size.Y, 1.0);
    file.Finish();
}

void TQXTreeView::ExportToPDF(const std::string& FileName) {
    const TPoint size = GetChartExtent();
    TPrinter printer;
    printer.SetOutputFileName(FileName);
    printer.SetTitle(GetName());
    printer.SetPictureSize(size.X, size.Y);
    printer.BeginDoc();
    try {
        DrawChart(printer.GetCanvas(), size.X, size.Y, 1.0);
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

void TQXTreeView::ExportToPNG(const std::string& FileName, double Scale) {
    const TPoint size = GetChartExtent(Scale);
    if (double(size.X) * size.Y > kMaxPixels) throw EInvalidGraphic("The picture is too large");
    TBitmap bitmap;
    bitmap.SetSize(size.X, size.Y);
    DrawChart(bitmap.GetCanvas(), size.X, size.Y, Scale);
    if (!bitmap.SaveToPNG(FileName)) throw EFCreateError("Cannot create file " + FileName);
}
