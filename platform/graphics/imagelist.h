// Image lists: equally sized pictures drawn by index, with change links.
#pragma once

#include "core/classes.h"
#include "graphics/graphics.h"

#include <vector>

class TCanvas;
class TCustomImageList;

// A client's subscription to an image list's changes.
class TChangeLink : public TObject {
    QX_CLASS(TChangeLink)
public:
    ~TChangeLink() override;
    TCustomImageList* GetSender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }
    virtual void Change();
    TNotifyEvent OnChange;
private:
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
    QX_CLASS(TCustomImageList)
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(TComponent* AOwner, int32_t Width, int32_t Height);
    ~TCustomImageList() override;
    void Assign(TPersistent* Source) override;

    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value);
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value);
    int GetCount() const { return int(FImages.size()); }

    // Adds the picture (cut or padded to the list's size); pixels where Mask is
    // white, or outside the picture, stay transparent. Returns the index.
    int Add(TBitmap* Image, TBitmap* Mask = nullptr);
    // Pixels of MaskColor become transparent.
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // Cuts a strip of pictures into Width-wide images.
    int AddStrip(TBitmap* Strip, TBitmap* Mask = nullptr);
    void Replace(int Index, TBitmap* Image, TBitmap* Mask = nullptr);
    void Delete(int Index);
    void Clear();
    // Copies picture Index (transparent pixels become Color of the bitmap's brush).
    void GetBitmap(int Index, TBitmap* Image);

    // Draws picture Index with its top-left corner at (X, Y); a disabled
    // picture is drawn greyed. An index the list does not hold draws nothing.
    void Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, bool Enabled = true);

    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);
    void BeginUpdate();
    void EndUpdate();
    TNotifyEvent OnChange;

    // Binary property "Bitmap": the pictures as PNG images.
    void DefineProperties(TFiler* Filer) override;
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);
    // Loads a strip from a named bitmap resource (cut into Width-wide pictures).
    const std::string& GetResourceName() const { return FResourceName; }
    void SetResourceName(const std::string& Value);
protected:
    virtual void Change();
private:
    struct Picture;
    int32_t FWidth = 16;
    int32_t FHeight = 16;
    std::vector<std::unique_ptr<TBitmap>> FImages;  // 32-bit with alpha
    std::vector<TChangeLink*> FClients;
    int FUpdateCount = 0;
    bool FChanged = false;
    std::string FResourceName;
};

class TImageList : public TCustomImageList {
    QX_CLASS(TImageList)
public:
    using TCustomImageList::TCustomImageList;
};
