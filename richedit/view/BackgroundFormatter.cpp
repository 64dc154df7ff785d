#include "richedit/view/BackgroundFormatter.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace {

// Gives the baton back however a bracketed wait ends.
class TdxResumeOnExit {
 public:
  explicit TdxResumeOnExit(TdxBackgroundFormatter& AFormatter) : FFormatter(AFormatter) {}
  ~TdxResumeOnExit() { FFormatter.ResumeWorkThread(); }
  TdxResumeOnExit(const TdxResumeOnExit&) = delete;
  TdxResumeOnExit& operator=(const TdxResumeOnExit&) = delete;

 private:
  TdxBackgroundFormatter& FFormatter;
};

}  // namespace

TdxBackgroundFormatter::TdxBackgroundFormatter(IdxBackgroundLayoutSteps& ASteps) : FSteps(ASteps) {
  InvalidatePrimaryLayout();
  InvalidateSecondaryLayout();
}

TdxBackgroundFormatter::~TdxBackgroundFormatter() {
  {
    std::lock_guard lock(FMutex);
    FTerminate = true;
    FCommands[static_cast<size_t>(TCommand::Shutdown)] = true;
  }
  FChanged.notify_all();
  // The worker ends after at most the unit of work it is doing.
  if (FWorkThread.joinable()) FWorkThread.join();
}

void TdxBackgroundFormatter::Start() {
  std::lock_guard lock(FMutex);
  if (FStarted) return;
  FStarted = true;
  FWorkThread = std::thread([this] { WorkerLoop(); });
}

bool TdxBackgroundFormatter::WorkerStopped() const {
  std::lock_guard lock(FMutex);
  return FStopped;
}

std::exception_ptr TdxBackgroundFormatter::WorkerFailure() const {
  std::lock_guard lock(FMutex);
  return FWorkerFailure;
}

void TdxBackgroundFormatter::WorkerLoop() {
  std::unique_lock lock(FMutex);
  bool holdsBaton = false;
  while (true) {
    // A UI thread that asked for the baton gets it before the worker takes it again.
    FChanged.wait(lock, [&] {
      return FTerminate || FCommands[static_cast<size_t>(TCommand::Shutdown)] ||
             (FBatonFree && FUiWaiting == 0);
    });
    if (FTerminate || FCommands[static_cast<size_t>(TCommand::Shutdown)]) break;
    FBatonFree = false;
    holdsBaton = true;
    FChanged.wait(lock, [&] {
      return FTerminate || std::any_of(FCommands.begin(), FCommands.end(), [](bool ASet) { return ASet; });
    });
    if (FTerminate) break;
    // The lowest command wins: shutdown, then secondary, then primary layout.
    const auto command =
        static_cast<TCommand>(std::find(FCommands.begin(), FCommands.end(), true) - FCommands.begin());
    if (command == TCommand::Shutdown) break;
    if (command != TCommand::None) {
      lock.unlock();
      try {
        if (command == TCommand::PerformSecondaryLayout)
          ExecutePerformSecondaryLayout();
        else
          PerformPrimaryLayoutCore();
      } catch (...) {
        lock.lock();
        FWorkerFailure = std::current_exception();
        break;
      }
      lock.lock();
    }
    FBatonFree = true;
    holdsBaton = false;
    FChanged.notify_all();
  }
  // Every way out hands the baton back and leaves the formatting to the UI thread.
  if (holdsBaton) FBatonFree = true;
  FStopped = true;
  FChanged.notify_all();
}

bool TdxBackgroundFormatter::SuspendWorkThread() {
  if (++FThreadSuspendCount > 1) return false;
  std::unique_lock lock(FMutex);
  ++FUiWaiting;
  // Wakes a worker that waits for a command while holding the baton.
  FCommands[static_cast<size_t>(TCommand::None)] = true;
  FChanged.notify_all();
  FChanged.wait(lock, [&] { return FBatonFree; });
  FBatonFree = false;
  --FUiWaiting;
  FCommands[static_cast<size_t>(TCommand::None)] = false;
  return true;
}

void TdxBackgroundFormatter::ResumeWorkThread() {
  if (FThreadSuspendCount <= 0) return;
  if (--FThreadSuspendCount > 0) return;
  {
    std::lock_guard lock(FMutex);
    FBatonFree = true;
  }
  FChanged.notify_all();
}

void TdxBackgroundFormatter::SetCommand(TCommand ACommand) {
  {
    std::lock_guard lock(FMutex);
    FCommands[static_cast<size_t>(ACommand)] = true;
  }
  FChanged.notify_all();
}

void TdxBackgroundFormatter::ResetCommand(TCommand ACommand) {
  std::lock_guard lock(FMutex);
  FCommands[static_cast<size_t>(ACommand)] = false;
}

void TdxBackgroundFormatter::SetPerformPrimaryLayoutUntil(TdxPositionPredicate APredicate) {
  FPerformPrimaryLayoutUntil = std::move(APredicate);
}

void TdxBackgroundFormatter::PerformPrimaryLayoutCore() {
  const bool finished = FSteps.FormatNextRow();
  FCurrentPosition = FSteps.CurrentLogPosition();
  if (!finished) return;
  ResetCommand(TCommand::PerformPrimaryLayout);
  FPrimaryLayoutComplete = true;
  FSecondaryLayoutEnd = FSteps.LastPageEndLogPosition();
}

void TdxBackgroundFormatter::ExecutePerformSecondaryLayout() {
  // A pending secondary request drives primary layout on until the predicate holds outside a
  // table.
  const bool until = FPerformPrimaryLayoutUntil ? FPerformPrimaryLayoutUntil(FCurrentPosition)
                                                : DefaultPredicate(FCurrentPosition);
  if (FPrimaryLayoutComplete || (until && !FSteps.IsInsideTable()))
    PerformSecondaryLayoutPass();
  else
    PerformPrimaryLayoutCore();
}

void TdxBackgroundFormatter::PerformSecondaryLayoutPass() {
  FSteps.PerformSecondaryLayout(FSecondaryLayoutStart, FSecondaryLayoutEnd);
  std::lock_guard lock(FMutex);
  FSecondaryLayoutComplete = true;
  FCommands[static_cast<size_t>(TCommand::PerformSecondaryLayout)] = false;
}

bool TdxBackgroundFormatter::ShouldResetPrimaryLayout(int32_t AFrom, int32_t ATo) const {
  const int32_t reached = std::max(FCurrentPosition, FSteps.LaidOutUpTo());
  return !(reached < AFrom && reached < ATo);
}

void TdxBackgroundFormatter::InvalidateSecondaryLayout() {
  {
    std::lock_guard lock(FMutex);
    FSecondaryLayoutComplete = false;
  }
  SetCommand(TCommand::PerformSecondaryLayout);
}

void TdxBackgroundFormatter::InvalidatePrimaryLayout() {
  FSteps.RestartPrimaryLayout();
  FCurrentPosition = -1;
  FPrimaryLayoutComplete = false;
  SetCommand(TCommand::PerformPrimaryLayout);
}

void TdxBackgroundFormatter::InvalidatePrimaryLayoutFrom(int32_t AFrom) {
  FCurrentPosition = FSteps.RestartPrimaryLayoutFrom(AFrom);
  FPrimaryLayoutComplete = false;
  SetCommand(TCommand::PerformPrimaryLayout);
}

void TdxBackgroundFormatter::NotifyDocumentChanged(int32_t AFrom, int32_t ATo,
                                                   TdxDocumentLayoutResetType AResetType) {
  switch (AResetType) {
    case TdxDocumentLayoutResetType::None:
      return;
    case TdxDocumentLayoutResetType::SecondaryLayout:
      InvalidateSecondaryLayout();
      return;
    case TdxDocumentLayoutResetType::AllPrimaryLayout:
      InvalidateSecondaryLayout();
      InvalidatePrimaryLayout();
      return;
    case TdxDocumentLayoutResetType::PrimaryLayoutFormPosition:
      InvalidateSecondaryLayout();
      // A change ahead of the layout needs no restart: the layout reaches it anyway.
      if (ShouldResetPrimaryLayout(AFrom, ATo)) InvalidatePrimaryLayoutFrom(AFrom);
      return;
  }
  throw platform::OutOfRangeException(u"Range check error");
}

void TdxBackgroundFormatter::UpdateSecondaryPositions(int32_t AFrom, int32_t ATo) {
  FSecondaryLayoutStart = AFrom;
  FSecondaryLayoutEnd = ATo;
}

void TdxBackgroundFormatter::ResetSecondaryFormattingForPage(int32_t APageIndex) {
  FResetSecondaryLayoutFromPage =
      FResetSecondaryLayoutFromPage < 0 ? APageIndex : std::min(FResetSecondaryLayoutFromPage, APageIndex);
}

void TdxBackgroundFormatter::WaitForSecondaryLayoutComplete() {
  // The caller holds the baton and would only wait while the worker formats, so it formats
  // itself: handing the work over costs two thread switches a row and the caller's time alike.
  while (true) {
    {
      std::lock_guard lock(FMutex);
      if (FSecondaryLayoutComplete) return;
    }
    ExecutePerformSecondaryLayout();
  }
}

void TdxBackgroundFormatter::BeginDocumentRendering(TdxPositionPredicate APerformPrimaryLayoutUntil) {
  SuspendWorkThread();
  if (AlreadySuspended()) return;
  try {
    FPerformPrimaryLayoutUntil = std::move(APerformPrimaryLayoutUntil);
    WaitForSecondaryLayoutComplete();
    if (FResetSecondaryLayoutFromPage >= 0) {
      FSteps.PerformPendingSecondaryLayout();
      FResetSecondaryLayoutFromPage = -1;
    }
  } catch (...) {
    FPerformPrimaryLayoutUntil = nullptr;
    ResumeWorkThread();
    throw;
  }
}

void TdxBackgroundFormatter::EndDocumentRendering() {
  if (FThreadSuspendCount == 1) FPerformPrimaryLayoutUntil = nullptr;
  ResumeWorkThread();
}

void TdxBackgroundFormatter::WaitForPrimaryLayoutComplete() {
  BeginDocumentUpdate();
  TdxResumeOnExit resume(*this);
  while (!FPrimaryLayoutComplete) PerformPrimaryLayoutCore();
}

void TdxBackgroundFormatter::WaitForPrimaryLayoutReachesLogPosition(int32_t ALogPosition) {
  BeginDocumentUpdate();
  TdxResumeOnExit resume(*this);
  while ((ALogPosition >= FCurrentPosition || FSteps.IsInsideTable()) && !FPrimaryLayoutComplete)
    PerformPrimaryLayoutCore();
}

void TdxBackgroundFormatter::WaitForPrimaryLayoutReachesPreferredPage(int32_t APreferredPageIndex) {
  BeginDocumentUpdate();
  TdxResumeOnExit resume(*this);
  while ((APreferredPageIndex >= FSteps.PageCount() - 1 || FSteps.IsInsideTable()) && !FPrimaryLayoutComplete)
    PerformPrimaryLayoutCore();
}

void TdxBackgroundFormatter::WaitForSecondaryLayoutReachesPosition(int32_t ALogPosition) {
  int32_t oldStart = 0;
  int32_t oldEnd = 0;
  {
    BeginDocumentUpdate();
    TdxResumeOnExit resume(*this);
    oldStart = FSecondaryLayoutStart;
    oldEnd = FSecondaryLayoutEnd;
    const int32_t start = std::min(ALogPosition, FSecondaryLayoutStart);
    const int32_t end = std::max(ALogPosition, FSecondaryLayoutEnd);
    UpdateSecondaryPositions(start, end);
    NotifyDocumentChanged(start, end, TdxDocumentLayoutResetType::SecondaryLayout);
  }
  // Lays out until the layout has passed the position, then the widened secondary pass.
  BeginDocumentRendering([ALogPosition](int32_t APosition) { return ALogPosition < APosition; });
  TdxResumeOnExit resume(*this);
  UpdateSecondaryPositions(oldStart, oldEnd);
  NotifyDocumentChanged(oldStart, oldEnd, TdxDocumentLayoutResetType::SecondaryLayout);
  if (FThreadSuspendCount == 1) FPerformPrimaryLayoutUntil = nullptr;
}
