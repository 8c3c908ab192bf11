// The printer: a canvas on PDF pages, so a control prints with its own
// drawing code.
#pragma once

#include "core/classes.h"
#include "graphics/canvas.h"

#include <memory>
#include <string>

class TPrinter : public TObject {
    QX_CLASS(TPrinter)
public:
    TPrinter();
    ~TPrinter() override;

    // Starts a document on its first page; raises EPrinter when one is
    // already being printed or the output file cannot be written.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Drops the document being printed and its file.
    void Abort();
    bool GetPrinting() const { return FPrinting; }
    bool GetAborted() const { return FAborted; }
    int GetPageNumber() const { return FPageNumber; }

    // Draws on the current page; coordinates are device pixels.
    TCanvas* GetCanvas() { return FCanvas.get(); }
    int32_t GetPageWidth() const;
    int32_t GetPageHeight() const;
    // Device pixels per inch.
    int32_t GetResolution() const { return FPictureWidth > 0 ? 72 : 300; }
    // Pages as big as a picture of Width x Height pixels, a pixel a point and
    // no margins, for a drawing exported as one page; 0 x 0 goes back to A4.
    // Takes effect at the next BeginDoc.
    void SetPictureSize(int32_t Width, int32_t Height);

    const std::string& GetTitle() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    // The PDF file the document goes to; empty: the title (or "Document")
    // with ".pdf" in the user's documents folder.
    const std::string& GetOutputFileName() const { return FOutputFileName; }
    void SetOutputFileName(const std::string& Value) { FOutputFileName = Value; }
private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    std::unique_ptr<TCanvas> FCanvas;
    std::string FTitle;
    std::string FOutputFileName;
    std::string FFileInUse;
    bool FPrinting = false;
    bool FAborted = false;
    int FPageNumber = 0;
    int32_t FPictureWidth = 0;
    int32_t FPictureHeight = 0;
};

QX_DECLARE_EXCEPTION(EPrinter, Exception)

// The process-wide printer.
TPrinter* Printer();
