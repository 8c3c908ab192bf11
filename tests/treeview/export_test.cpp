// Pictures of the whole chart: SVG read back as XML and by another renderer,
// PNG against the chart's own printing, PDF pages, and the errors.
#include "graphics/printers.h"
#include "testsupport.h"
#include "treeviewtest.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Parentheses hold a node's children and spaces separate siblings, so this is eight nodes under
// two roots. The caption list below names the same nodes and must change together with it.
const char* kOutline = "Root(Alpha Beta(Gamma Delta) Omega) Epsilon(Zeta)";
const std::vector<std::string> kCaptions = {"Root", "Alpha", "Beta", "Gamma", "Delta", "Omega", "Epsilon", "Zeta"};

// The chart starts fully open: the loop visits the root nodes and expands each with its whole
// subtree. The exports draw shown nodes only, so the caption checks depend on this.
TOwned<TQXTreeView> Chart() {
    TOwned<TQXTreeView> tree = MakeTree(kOutline);
    for (TQXTreeNode* r = tree->GetItems()->GetFirstNode(); r; r = r->GetNextSibling()) r->Expand(true);
    return tree;
}

std::string Out(const std::string& Name) { return TestOutputDir() + "/" + Name; }

// The text elements of an SVG file by their content; empty when it is not XML.
std::map<std::string, int> SvgTexts(const std::string& Path, QSize& Size, QString& Error) {
    QFile f(QString::fromStdString(Path));
    std::map<std::string, int> texts;
    if (!f.open(QIODevice::ReadOnly)) { Error = "cannot open"; return texts; }
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"svg") {
            Size = QSize(xml.attributes().value("width").toString().remove("mm").toDouble(),
                         xml.attributes().value("height").toString().remove("mm").toDouble());
        } else if (xml.name() == u"text") {
            // Text inside nested elements such as tspan belongs to the caption too; without
            // IncludeChildElements the reader would report an error on them. Counting instead of
            // collecting lets a caption drawn twice show up as 2.
            ++texts[xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString()];
        }
    }
    // Error is written only on failure, so the caller's string has to be empty beforehand for
    // isEmpty to mean success.
    if (xml.hasError()) Error = xml.errorString();
    return texts;
}

TEST(TreeExport, SvgHoldsEveryExpandedNodeAsText) {
    auto tree = Chart();
    tree->SetDefaultDrawing(false);
    // With default drawing off, the captions come from this handler alone. Writing another text
    // for Gamma proves that the export calls it.
    tree->SetOnDrawNode([&](TObject*, TQXTreeNode* Node, const TRect& R) {
        tree->GetCanvas()->TextOut(R.Left, R.Top, Node->GetText() == "Gamma" ? "custom-mark" : Node->GetText());
    });
    const std::string path = Out("tree-export.svg");
    tree->ExportToSVG(path);
    QSize size;
    QString error;
    std::map<std::string, int> texts = SvgTexts(path, size, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The index operator adds a missing caption with count 0, so an absent Gamma compares equal to
    // 0 instead of failing.
    for (const std::string& c : kCaptions) EXPECT_EQ(texts[c], c == "Gamma" ? 0 : 1) << c;
    EXPECT_EQ(texts["custom-mark"], 1);

    // Collapsed children are not in the picture.
    tree->SetDefaultDrawing(true);
    Find(tree->GetItems(), "Beta")->Collapse(false);
    tree->ExportToSVG(path);
    // The assignment replaces the whole map, including the zero entry made for Gamma above, so
    // count can test for absence below.
    texts = SvgTexts(path, size, error);
    EXPECT_EQ(texts["Beta"], 1);
    EXPECT_EQ(texts.count("Gamma"), 0u);
    EXPECT_EQ(texts.count("custom-mark"), 0u);
    EXPECT_EQ(texts["Zeta"], 1);
}

TEST(TreeExport, AnotherRendererDrawsTheSvgAtTheChartsSize) {
    auto tree = Chart();
    const std::string svg = Out("tree-rsvg.svg"), png = Out("tree-rsvg.png");
    tree->ExportToSVG(svg);
    const TPoint extent = tree->GetChartExtent();
    // The test needs rsvg-convert on the search path; a missing program or a failed conversion
    // gives a nonzero result and ends the test here.
    ASSERT_EQ(std::system(("rsvg-convert -o " + png + " " + svg).c_str()), 0);
    QImage img(QString::fromStdString(png));
    EXPECT_EQ(img.width(), extent.X);
    EXPECT_EQ(img.height(), extent.Y);
}

TEST(TreeExport, PngIsWhatPrintToDrawsAtTheChartsSize) {
    auto tree = Chart();
    tree->SetDefaultDrawing(false);
    tree->SetOnDrawNode([&](TObject*, TQXTreeNode* Node, const TRect& R) {
        // The brush is set for each node because the red from Delta would otherwise fill the nodes
        // drawn after it.
        tree->GetCanvas()->GetBrush()->SetColor(clWhite);
        tree->GetCanvas()->Rectangle(R.Left, R.Top, R.Right, R.Bottom);
        if (Node->GetText() != "Delta") return;
        tree->GetCanvas()->GetBrush()->SetColor(clRed);
        tree->GetCanvas()->FillRect(TRect(R.Left + 2, R.Top + 2, R.Left + 8, R.Top + 8));
    });
    const TPoint extent = tree->GetChartExtent();
    const std::string path = Out("tree-export.png");
    tree->ExportToPNG(path);
    TBitmap page(extent.X, extent.Y);
    // Passing the chart's own extent, node sizes, spacings and font height makes PrintTo draw at
    // scale 1, so the bitmap can be compared with the PNG pixel by pixel.
    tree->PrintTo(page.GetCanvas(), 0, 0, extent.X, extent.Y, tree->GetNodeWidth(), tree->GetNodeHeight(),
                  tree->GetHorzSpacing(), tree->GetVertSpacing(), tree->GetButtonSize(), tree->GetFont()->GetHeight());
    QImage img(QString::fromStdString(path));
    ASSERT_EQ(img.width(), extent.X);
    ASSERT_EQ(img.height(), extent.Y);
    int differ = 0, red = 0;
    for (int y = 0; y < extent.Y; ++y)
        for (int x = 0; x < extent.X; ++x) {
            QRgb p = img.pixel(x, y);
            // QRgb keeps red in the high colour byte and TColor in the low one, so the channels
            // are reassembled: pure red becomes 0x0000FF, which is clRed.
            TColor c = TColor(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
            if (c != page.GetPixel(x, y)) ++differ;
            if (c == clRed) ++red;
        }
    EXPECT_EQ(differ, 0);
    // FillRect leaves out the right and bottom edges, so the mark from 2 to 8 covers 6 by 6
    // pixels, which makes 36.
    EXPECT_EQ(red, 36);  // the custom drawing is in the picture

    for (double scale : {0.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        tree->ExportToPNG(path, scale);
        QImage s(QString::fromStdString(path));
        // Two pixels of the extent do not scale. A width of 202 is expected as 200 * 0.5 + 2 = 102
        // at half size and as 602 at three times the size, give or take one for rounding.
        EXPECT_NEAR(s.width(), (extent.X - 2) * scale + 2, 1);
        EXPECT_NEAR(s.height(), (extent.Y - 2) * scale + 2, 1);
    }
}

TEST(TreeExport, PdfIsOnePageOfTheChartsProportions) {
    auto tree = Chart();
    const std::string path = Out("tree-export.pdf");
    tree->ExportToPDF(path);
    const TPoint extent = tree->GetChartExtent();
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pdf = QString::fromLatin1(f.readAll());
    // The class after Page keeps the "/Type /Pages" node of the page tree from being counted as a
    // page.
    EXPECT_EQ(pdf.count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
    QRegularExpressionMatch box =
        QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)").match(pdf);
    ASSERT_TRUE(box.hasMatch());
    // The page box and the chart's extent need not share a unit, so only the ratio of width to
    // height is compared.
    EXPECT_NEAR(box.captured(1).toDouble() / box.captured(2).toDouble(), double(extent.X) / extent.Y, 0.01);
    // The process-wide printer keeps its A4 pages.
    EXPECT_GT(Printer()->GetPageHeight(), Printer()->GetPageWidth());
}

TEST(TreeExport, BadTargetsAndScalesRaise) {
    auto tree = Chart();
    const std::string nowhere = Out("no-such-folder/chart");
    EXPECT_THROW(tree->ExportToSVG(nowhere + ".svg"), EFCreateError);
    EXPECT_THROW(tree->ExportToPNG(nowhere + ".png"), EFCreateError);
    EXPECT_THROW(tree->ExportToPDF(nowhere + ".pdf"), EPrinter);
    // The target is writable here, so only the scale can raise. NaN needs its own case because it
    // fails every ordered comparison, and a plain test for "zero or less" would let it pass.
    for (double scale : {0.0, -1.0, std::nan(""), 1e9})
        EXPECT_THROW(tree->ExportToPNG(Out("tree-bad.png"), scale), EInvalidGraphic) << scale;
    // The chart is whole afterwards.
    EXPECT_EQ(Outline(tree->GetItems()), kOutline);
}

}  // namespace
