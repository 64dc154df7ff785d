#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class TdxControlTimer;

// What makes a control timer tick: the window's message loop in a program, nothing in the
// headless tests, which call Fire themselves.
class IdxControlTimerBackend {
 public:
  virtual ~IdxControlTimerBackend() = default;
  virtual void Start(int32_t AIntervalMilliseconds) = 0;
  virtual void Stop() = 0;
};

using TdxControlTimerBackendFactory =
    std::function<std::unique_ptr<IdxControlTimerBackend>(TdxControlTimer&)>;

// A UI-thread timer of the control's input handlers (the click series, auto-scrolling). It is
// toolkit-free: the program installs a backend factory once; without one the timer only keeps
// its enabled state, so the state machines can be driven tick by tick.
class TdxControlTimer {
 public:
  explicit TdxControlTimer(int32_t AIntervalMilliseconds = 100);
  ~TdxControlTimer();
  TdxControlTimer(const TdxControlTimer&) = delete;
  TdxControlTimer& operator=(const TdxControlTimer&) = delete;

  static void SetBackendFactory(TdxControlTimerBackendFactory AFactory);

  int32_t Interval() const { return FInterval; }
  void SetInterval(int32_t AValue) { FInterval = AValue; }
  bool Enabled() const { return FEnabled; }
  // Each start begins a full period.
  void Start();
  void Stop();
  // One tick: calls OnTimer while the timer is enabled.
  void Fire();

  std::function<void()> OnTimer;

 private:
  int32_t FInterval;
  bool FEnabled = false;
  std::unique_ptr<IdxControlTimerBackend> FBackend;
};
