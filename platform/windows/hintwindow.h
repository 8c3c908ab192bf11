// The hint window that shows a control's hint.
#pragma once

#include "windows/controls.h"

#include <string>

class THintWindow : public TCustomControl {
    QX_CLASS(THintWindow)
public:
    explicit THintWindow(TComponent* AOwner);
    // The rectangle (at the origin) a hint text needs, at most MaxWidth wide.
    virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
    // Shows the hint topmost at Rect (screen coordinates) without taking the
    // focus or activating it.
    virtual void ActivateHint(TRect Rect, const std::string& AHint);
    virtual void ActivateHintData(TRect Rect, const std::string& AHint, void* AData);
    void ReleaseHandle();
    bool IsHintShowing();
protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WMNCPaint(TMessage& Message) override;
};
