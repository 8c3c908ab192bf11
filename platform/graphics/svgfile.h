// A canvas drawing into an SVG file, so a control draws its picture with its
// own painting code; text stays text.
#pragma once

#include "core/classes.h"
#include "graphics/canvas.h"

#include <memory>
#include <string>

class TSvgFile : public TObject {
    QX_CLASS(TSvgFile)
public:
    // A picture of Width x Height pixels; raises EFCreateError "Cannot create
    // file <name>" when the file cannot be written.
    TSvgFile(const std::string& FileName, int32_t Width, int32_t Height, const std::string& Title = {});
    // Finishes the file when Finish was not called (errors are lost then).
    ~TSvgFile() override;
    TCanvas* GetCanvas() { return FCanvas.get(); }
    // Writes the rest of the file.
    void Finish();
private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    std::unique_ptr<TCanvas> FCanvas;
    std::string FFileName;
};
