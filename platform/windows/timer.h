// The timer component.
#pragma once

#include "core/classes.h"

#include <cstdint>
#include <memory>

class TTimer : public TComponent {
    QX_CLASS(TTimer)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    uint32_t GetInterval() const { return FInterval; }
    void SetInterval(uint32_t Value);
    TNotifyEvent GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);
    // Fires the timer as if its interval had elapsed (tests).
    void Fire();
    // False even for an enabled timer if its interval is zero, it has no handler or it is being
    // designed.
    bool IsRunning() const;
    void Loaded() override;
protected:
    virtual void Timer();
private:
    // Must follow every change to FEnabled, FInterval or FOnTimer, or the Qt timer keeps its old
    // state.
    void UpdateTimer();
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    // On from the start, yet nothing runs until a handler is set.
    bool FEnabled = true;
    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
};
