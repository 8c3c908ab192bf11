// A number field with up and down arrows.
#pragma once

#include "windows/controls.h"

#include <string>

// An integer edit over the platform's native spin box. MinValue and MaxValue
// bound Value, except when both are 0: then any integer goes. OnChange fires
// on every change of the text, whether the user types or steps it or code
// sets Value or Text.
class TSpinEdit : public TWinControl {
    QX_CLASS(TSpinEdit)
public:
    explicit TSpinEdit(TComponent* AOwner);
    ~TSpinEdit() override;

    int32_t GetMinValue() const { return FMinValue; }
    void SetMinValue(int32_t Value);
    int32_t GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(int32_t Value);
    // The text as a number, held within the limits; MinValue while the text
    // is not a number.
    int32_t GetValue() const;
    void SetValue(int32_t Value);
    int32_t GetIncrement() const { return FIncrement; }
    void SetIncrement(int32_t Value);
    // Off: the arrows still step the value but the text cannot be typed.
    bool GetEditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value);
    void SelectAll();

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DestroyWnd() override;
    std::string GetTextBuf() const override;
    void SetTextBuf(const std::string& Value) override;
    void CMEnter(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    virtual void Change();
    bool HasLimits() const { return FMinValue != 0 || FMaxValue != 0; }
    int32_t CheckValue(int64_t Value) const;

private:
    void* Native() const;
    void ApplyRange();
    int32_t FMinValue = 0;
    int32_t FMaxValue = 0;
    int32_t FIncrement = 1;
    bool FEditorEnabled = true;
    bool FSyncing = false;
    std::string FReported;  // the text the last change reported
    TNotifyEvent FOnChange;
};
