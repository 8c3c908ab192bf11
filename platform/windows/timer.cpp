// The timer component: fires OnTimer every Interval milliseconds while enabled.
#include "windows/timer.h"

#include "windows/windowimpl.h"

#include <QTimer>

struct TTimer::Impl {
    QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {
    // Timer() is virtual, so a timeout reaches an override; its exceptions are reported here
    // instead of unwinding through Qt's event loop.
    QObject::connect(&FImpl->Timer, &QTimer::timeout, [this] { ReportExceptions([this] { Timer(); }); });
}

TTimer::~TTimer() { FImpl->Timer.stop(); }

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // Stopping first covers the case where a condition below fails. Any change restarts the wait:
    // a new handler set 900 ms into a 1000 ms interval waits another full 1000.
    FImpl->Timer.stop();
    if (FEnabled && FInterval > 0 && FOnTimer && !IsDesigning()) FImpl->Timer.start(int(FInterval));
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

bool TTimer::IsRunning() const { return FImpl->Timer.isActive(); }

// Works even while disabled, and a handler's exception reaches the caller.
void TTimer::Fire() { Timer(); }

void TTimer::Timer() {
    if (FOnTimer) FOnTimer(this);
}
