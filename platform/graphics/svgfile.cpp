#include "graphics/svgfile.h"

#include "graphics/canvasimpl.h"
#include "graphics/qtplatform.h"

#include <QFile>
#include <QSvgGenerator>

struct TSvgFile::Impl {
    QSvgGenerator Generator;
};

TSvgFile::TSvgFile(const std::string& FileName, int32_t Width, int32_t Height, const std::string& Title)
    : FImpl(std::make_unique<Impl>()), FCanvas(std::make_unique<TCanvas>()), FFileName(FileName) {
    // Qt's generator opens the file only when painting begins and says
    // nothing when it cannot: try the file first.
    {
        QFile probe(QString::fromStdString(FileName));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EFCreateError("Cannot create file " + FileName);
    }
    QSvgGenerator& g = FImpl->Generator;
    g.setFileName(QString::fromStdString(FileName));
    g.setSize(QSize(Width, Height));
    g.setViewBox(QRect(0, 0, Width, Height));
    g.setResolution(96);
    g.setTitle(QString::fromStdString(Title));
    FCanvas->Device().Retarget(&g);
    if (!CanvasImpl::Begin(FCanvas.get())) {
        FCanvas->Device().Retarget(nullptr);
        throw EFCreateError("Cannot create file " + FileName);
    }
}

TSvgFile::~TSvgFile() {
    try {
        Finish();
    } catch (...) {
    }
}

void TSvgFile::Finish() {
    // Ending the painter writes the file's end.
    FCanvas->Device().Retarget(nullptr);
}
