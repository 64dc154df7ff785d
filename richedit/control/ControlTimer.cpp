#include "richedit/control/ControlTimer.h"

namespace {

TdxControlTimerBackendFactory& ControlTimerBackendFactory() {
  static TdxControlTimerBackendFactory factory;
  return factory;
}

}  // namespace

TdxControlTimer::TdxControlTimer(int32_t AIntervalMilliseconds) : FInterval(AIntervalMilliseconds) {
  if (ControlTimerBackendFactory()) FBackend = ControlTimerBackendFactory()(*this);
}

TdxControlTimer::~TdxControlTimer() {
  if (FBackend) FBackend->Stop();
}

void TdxControlTimer::SetBackendFactory(TdxControlTimerBackendFactory AFactory) {
  ControlTimerBackendFactory() = std::move(AFactory);
}

void TdxControlTimer::Start() {
  FEnabled = true;
  if (FBackend) FBackend->Start(FInterval);
}

void TdxControlTimer::Stop() {
  FEnabled = false;
  if (FBackend) FBackend->Stop();
}

void TdxControlTimer::Fire() {
  if (FEnabled && OnTimer) OnTimer();
}
