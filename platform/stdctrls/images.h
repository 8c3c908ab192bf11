// Pictures and paint boxes on their parent's surface.
#pragma once

#include "windows/controls.h"

#include <memory>

// Shows a picture: at its top-left corner, centred, or stretched over the
// control. AutoSize makes the control as large as the picture; Transparent
// leaves the pixels of the picture's transparent colour (its bottom-left
// pixel's) unpainted.
class TImage : public TGraphicControl {
    QX_CLASS(TImage)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* GetPicture() { return FPicture.get(); }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool Value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // Where the picture lands in client coordinates.
    TRect DestRect();
protected:
    void Paint() override;
    void Loaded() override;
private:
    class TImagePicture;
    void PictureChanged();
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FAutoSize = false;
    bool FTransparent = false;
};

// A surface the program draws on in OnPaint, with the control's Canvas.
class TPaintBox : public TGraphicControl {
    QX_CLASS(TPaintBox)
public:
    explicit TPaintBox(TComponent* AOwner);
    TNotifyEvent GetOnPaint() const { return FOnPaint; }
    void SetOnPaint(TNotifyEvent Value) { FOnPaint = std::move(Value); }
protected:
    void Paint() override;
private:
    TNotifyEvent FOnPaint;
};
