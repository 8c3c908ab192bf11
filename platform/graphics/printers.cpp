/*
 * Prints by pointing an ordinary canvas at a PDF writer, so drawing code needs no special path for
 * paper. Starting a document picks the file and page layout, creates the writer, retargets the
 * canvas to it and starts painting; ending or aborting detaches the canvas first and then destroys
 * the writer. The printing flag guards this order: pages can be added only between start and end.
 */
#include "graphics/printers.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>

struct TPrinter::Impl {
    std::unique_ptr<QPdfWriter> Writer;
};

TPrinter::TPrinter() : FImpl(std::make_unique<Impl>()), FCanvas(std::make_unique<TCanvas>()) {}

TPrinter::~TPrinter() {
    // An open document is finished so its pages reach the file; exceptions stop here because one
    // leaving a destructor would terminate the program.
    if (FPrinting) {
        try {
            EndDoc();
        } catch (...) {
        }
    }
}

namespace {

// Shared by the page measurements and BeginDoc, so callers lay out against the same A4 area.
QPageLayout PageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

}  // namespace

int32_t TPrinter::GetPageWidth() const {
    return FPictureWidth > 0 ? FPictureWidth : PageLayout().paintRectPixels(GetResolution()).width();
}

int32_t TPrinter::GetPageHeight() const {
    // Testing the width is enough, because SetPictureSize stores both sides or neither: 800 x 0
    // becomes 0 x 0.
    return FPictureWidth > 0 ? FPictureHeight : PageLayout().paintRectPixels(GetResolution()).height();
}

void TPrinter::SetPictureSize(int32_t Width, int32_t Height) {
    const bool on = Width > 0 && Height > 0;
    FPictureWidth = on ? Width : 0;
    FPictureHeight = on ? Height : 0;
}

void TPrinter::BeginDoc() {
    if (FPrinting) throw EPrinter("Printing in progress");
    std::string file = FOutputFileName;
    if (file.empty()) {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (dir.isEmpty()) dir = QDir::homePath();
        file = QDir(dir).filePath(QString::fromStdString((FTitle.empty() ? std::string("Document") : FTitle) + ".pdf"))
                   .toStdString();
    }
    auto writer = std::make_unique<QPdfWriter>(QString::fromStdString(file));
    writer->setResolution(GetResolution());
    // An 800 x 600 picture gives a page of 800 x 600 points, and at 72 pixels per inch each pixel
    // covers one point.
    if (FPictureWidth > 0)
        writer->setPageLayout(QPageLayout(QPageSize(QSizeF(FPictureWidth, FPictureHeight), QPageSize::Point,
                                                    QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    else
        writer->setPageLayout(PageLayout());
    writer->setTitle(QString::fromStdString(FTitle));
    writer->setCreator("QXComponents");
    FImpl->Writer = std::move(writer);
    FCanvas->Device().Retarget(FImpl->Writer.get());
    // Begin the painter now: an unwritable file shows here.
    if (!CanvasImpl::Begin(FCanvas.get())) {
        FCanvas->Device().Retarget(nullptr);
        FImpl->Writer.reset();
        throw EPrinter("Cannot create file " + file);
    }
    // Kept apart from FOutputFileName, which may be changed during printing, so Abort deletes the
    // file actually opened.
    FFileInUse = file;
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
}

void TPrinter::NewPage() {
    if (!FPrinting) throw EPrinter("Printer is not currently printing");
    CanvasImpl::Begin(FCanvas.get());
    FImpl->Writer->newPage();
    ++FPageNumber;
}

void TPrinter::EndDoc() {
    if (!FPrinting) throw EPrinter("Printer is not currently printing");
    // Ending the painter writes the file.
    FCanvas->Device().Retarget(nullptr);
    FImpl->Writer.reset();
    FPrinting = false;
    FPageNumber = 0;
}

void TPrinter::Abort() {
    if (!FPrinting) return;
    FCanvas->Device().Retarget(nullptr);
    FImpl->Writer.reset();
    // Removed only after the writer is gone, since destroying it may still touch the file.
    QFile::remove(QString::fromStdString(FFileInUse));
    FPrinting = false;
    FAborted = true;
    FPageNumber = 0;
}

TPrinter* Printer() {
    // Built on the first call and owned here, so callers must not delete it.
    static TPrinter printer;
    return &printer;
}
