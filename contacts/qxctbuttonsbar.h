// The alphabet buttons bar: a strip of push buttons labelled with letter
// groups (and a digits button) beside a contacts table, like the thumb index
// of a card file. A click selects the table's first card of the button's
// first letter.
#pragma once

#include "core/classes.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "qxcontactstable.h"
#include "windows/controls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Scoped: the group bar's alignment uses the same value names.
enum class TQXCTBarAlignment { baHorizontal, baVertical };
extern const std::vector<std::string> TQXCTBarAlignmentNames;

using TQXCTButtonClickEvent = std::function<void(TObject* Sender, int ButtonIndex, std::string ButtonCaption)>;

struct TQXCTButton {
    TRect Rect;
    std::string Caption;
};

class TQXCTButtonsBar : public TCustomControl {
    QX_CLASS(TQXCTButtonsBar)
public:
    static constexpr int MaxButtons = 27;

    explicit TQXCTButtonsBar(TComponent* AOwner);
    ~TQXCTButtonsBar() override;
    bool DescribeAccessible(TAccessNode& Root) override;

    // Published properties.
    TQXCTBarAlignment GetBarAlignment() const { return FBarAlignment; }
    void SetBarAlignment(TQXCTBarAlignment Value);
    int GetButtonWidth() const { return FButtonWidth; }
    // At least 6.
    void SetButtonWidth(int Value);
    int GetButtonHeight() const { return FButtonHeight; }
    // At least 6.
    void SetButtonHeight(int Value);
    int GetBorderWidth() const { return FBorderWidth; }
    // At least 0.
    void SetBorderWidth(int Value);
    TColor GetButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor Value);
    bool GetShow123Button() const { return FShow123Button; }
    void SetShow123Button(bool Value);
    TQXContactsTable* GetContactsTable() const { return FContactsTable; }
    void SetContactsTable(TQXContactsTable* Value);
    TQXCTButtonClickEvent GetOnButtonClick() const { return FOnButtonClick; }
    void SetOnButtonClick(TQXCTButtonClickEvent Value) { FOnButtonClick = std::move(Value); }

    // The buttons in use.
    int GetButtonCount() const { return FButtonCount; }
    const TQXCTButton& GetButton(int Index) const { return FButtons.at(size_t(Index)); }
    // Mouse tracking: a left press started on button PressedIndex, drawn
    // pressed while ButtonDown.
    bool GetTracking() const { return FTracking; }
    int GetPressedIndex() const { return FPressedIndex; }
    bool GetButtonDown() const { return FButtonDown; }

    // Lays the buttons out and gives them their captions; ends any tracking.
    void CreateButtons();
    void DrawButton(int Index, bool Pressed);

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    void Paint() override;
    void PaintButtons();
    void Resize() override;

private:
    void Rebuild();

    std::array<TQXCTButton, MaxButtons> FButtons;
    int FButtonCount = 0;
    bool FTracking = false;
    int FPressedIndex = -1;
    bool FButtonDown = false;
    TQXCTBarAlignment FBarAlignment = TQXCTBarAlignment::baVertical;
    int FButtonWidth = 30;
    int FButtonHeight = 20;
    int FBorderWidth = 5;
    TColor FButtonColor = clBtnFace;
    bool FShow123Button = true;
    TQXContactsTable* FContactsTable = nullptr;
    TQXCTButtonClickEvent FOnButtonClick;
};
