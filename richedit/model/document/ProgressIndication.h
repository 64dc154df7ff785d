#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/core/UiThreadQueue.h"

class TdxServiceManager;

// What the host shows for a long operation; registered by the host, or by nobody.
class IdxProgressIndicationService {
 public:
  virtual ~IdxProgressIndicationService() = default;
  virtual void Begin(const String& ADisplayName, int32_t AMinProgress, int32_t ACurrentProgress,
                     int32_t AMaxProgress) = 0;
  virtual void End() = 0;
  virtual void SetProgress(int32_t ACurrentProgress) = 0;
};

class IdxRichEditProgressIndicationService : public IdxProgressIndicationService {
 public:
  virtual void SuspendProgressIndication() = 0;
  virtual void ResumeProgressIndication() = 0;
};

// Forwards to the host's service unless the engine has suspended progress display (nested).
class TdxRichEditProgressIndicationService : public IdxRichEditProgressIndicationService {
 public:
  explicit TdxRichEditProgressIndicationService(TdxServiceManager* AProvider) : FProvider(AProvider) {}
  void Begin(const String& ADisplayName, int32_t AMinProgress, int32_t ACurrentProgress,
             int32_t AMaxProgress) override;
  void End() override;
  void SetProgress(int32_t ACurrentProgress) override;
  void SuspendProgressIndication() override { ++FSuspendCount; }
  void ResumeProgressIndication() override { --FSuspendCount; }
  virtual bool IsProgressIndicationSuspended() const { return FSuspendCount != 0; }

 private:
  std::shared_ptr<IdxProgressIndicationService> Service() const;

  TdxServiceManager* FProvider;  // not owned
  int32_t FSuspendCount = 0;
};

enum class TdxProgressIndicationState : uint8_t { Unknown = 0, Allowed = 1, Forbidden = 2 };

// Turns an operation's own progress numbers into percent and shows them only when the operation
// turns out to be long: not before half a second, not when it is past 30 % by then, and not more
// often than every 50 ms.
class TdxProgressIndication : public IdxProgressIndicationService {
 public:
  // AClock gives the time in days; the wall clock when empty.
  explicit TdxProgressIndication(TdxServiceManager* AProvider, std::function<double()> AClock = {});

  void Begin(const String& ADisplayName, int32_t AMinProgress, int32_t ACurrentProgress,
             int32_t AMaxProgress) override;
  void SetProgress(int32_t ACurrentProgress) override;
  void End() override;

  // The time in days from here on; the wall clock when empty.
  void SetClock(std::function<double()> AClock) { FClock = std::move(AClock); }
  // The clock of the indications made from now on without one of their own (the importers'), for
  // tests of a whole program's load; empty: the wall clock.
  static void SetDefaultClock(std::function<double()> AClock);
  TdxProgressIndicationState IndicationState() const { return FIndicationState; }
  int32_t NormalizedProgress() const { return FNormalizedProgress; }

 protected:
  virtual void BeginIndication();
  virtual void UpdateIndication();
  virtual std::shared_ptr<IdxProgressIndicationService> GetProgressIndicationService() const;
  // Percent of the range, clamped to 0..100 for values outside it.
  virtual int32_t NormalizeProgress(int32_t AValue) const;

 private:
  double Now() const;

  int32_t FProgressLimit = 30;
  TdxServiceManager* FProvider;  // not owned
  std::function<double()> FClock;
  double FIndicationTime = 0;
  String FDisplayName;
  int32_t FMinProgress = 0;
  int32_t FProgressRange = 1;
  int32_t FNormalizedProgress = 0;
  TdxProgressIndicationState FIndicationState = TdxProgressIndicationState::Unknown;
};

// A procedure and the object it belongs to; equal when both are the same objects.
struct TdxOwnedProcedure {
  const void* Owner = nullptr;
  std::shared_ptr<std::function<void()>> ProcedureRef;
  bool operator==(const TdxOwnedProcedure& AOther) const {
    return Owner == AOther.Owner && ProcedureRef == AOther.ProcedureRef;
  }
};

class TdxBackgroundThreadUIUpdater {
 public:
  virtual ~TdxBackgroundThreadUIUpdater() = default;
  virtual void UpdateUI(const void* AOwner, std::shared_ptr<std::function<void()>> AProcedure) = 0;
  virtual void UpdateUI(const TdxOwnedProcedure& AUpdate) { UpdateUI(AUpdate.Owner, AUpdate.ProcedureRef); }
};

// Posts to the UI-thread queue; callable from any thread.
class TdxBeginInvokeBackgroundThreadUIUpdater : public TdxBackgroundThreadUIUpdater {
 public:
  explicit TdxBeginInvokeBackgroundThreadUIUpdater(
      platform::UiThreadQueue& AQueue = platform::UiThreadQueue::Default())
      : FQueue(&AQueue) {}
  using TdxBackgroundThreadUIUpdater::UpdateUI;
  void UpdateUI(const void* AOwner, std::shared_ptr<std::function<void()>> AProcedure) override;

 private:
  platform::UiThreadQueue* FQueue;  // not owned
};

// Collects requests until there is a window to post them to; a repeated request moves to the end.
// Pending requests are released, not run, when the updater goes. Not locked: one thread at a time.
class TdxDeferredBackgroundThreadUIUpdater : public TdxBackgroundThreadUIUpdater {
 public:
  void UpdateUI(const void* AOwner, std::shared_ptr<std::function<void()>> AProcedure) override;
  // Only the begin-invoke updater takes the records it replays; here it is the caller's error.
  void UpdateUI(const TdxOwnedProcedure&) override { throw platform::AbstractException(); }
  const std::vector<TdxOwnedProcedure>& Updates() const { return FUpdates; }

 private:
  std::vector<TdxOwnedProcedure> FUpdates;
};
