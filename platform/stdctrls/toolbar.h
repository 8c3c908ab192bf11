// Tool bars of flat buttons showing pictures of an image list.
#pragma once

#include "windows/controls.h"

class TCustomImageList;
// Incomplete here although a unique_ptr holds one, so the bar's constructor and destructor are
// defined in toolbar.cpp, where imagelist.h is included.
class TChangeLink;
class TToolBar;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// Holds its own state but takes flat look, captions and pictures from the parent bar when
// painting.
class TToolButton : public TGraphicControl {
    QX_CLASS(TToolButton)
public:
    explicit TToolButton(TComponent* AOwner);
    TToolButtonStyle GetStyle() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value);
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    bool GetGrouped() const { return FGrouped; }
    // Only stores the flag: buttons already down stay down until a later SetDown(true) or click on
    // a grouped button.
    void SetGrouped(bool Value) { FGrouped = Value; }
    TToolBar* GetToolBar() const;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
protected:
    void Paint() override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
private:
    TToolButtonStyle FStyle = tbsButton;
    int FImageIndex = -1;
    bool FDown = false;
    bool FGrouped = false;
    // Pointer is over the button; also decides whether a flat, enabled button gets a raised frame.
    bool FHot = false;
    // Set by a left press on an enabled button that is neither separator nor divider, and cleared
    // in MouseUp.
    bool FPressed = false;
};

// Lays its buttons out from left to right, ButtonWidth × ButtonHeight each
// (separators take ButtonWidth / 3).
class TToolBar : public TCustomControl {
    QX_CLASS(TToolBar)
public:
    explicit TToolBar(TComponent* AOwner);
    ~TToolBar() override;
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    int GetButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int GetButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value);
    bool GetShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    int ButtonCount() const;
    TToolButton* Buttons(int Index) const;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
protected:
    void Paint() override;
private:
    // Not owned; reset to null in Notification when the list is removed.
    TCustomImageList* FImages = nullptr;
    // Owned by the bar, while the picture list is given the raw pointer, hence the unregistering
    // in the destructor.
    std::unique_ptr<TChangeLink> FImageLink;
    bool FFlat = false;
    // Buttons get this size at each layout, so bounds set on a single visible button don't last,
    // except that its Left decides its place in the row.
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    bool FShowCaptions = false;
};
