#include "richedit/view/BackgroundFormatter.h"

#include <algorithm>
#include <limits>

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

bool TdxBackgroundFormatter::HasWork() const {
  return std::any_of(FCommands.begin(), FCommands.end(), [](bool ASet) { return ASet; });
}

void TdxBackgroundFormatter::WorkerLoop() {
  std::unique_lock lock(FMutex);
  while (true) {
    // The worker takes the baton for one unit of work at a time, only while there is work and no
    // UI thread asks for it; an idle worker holds nothing, so the UI thread takes the baton
    // without waking it.
    FWorkerIdle = true;
    FChanged.wait(lock, [&] { return FTerminate || (FBatonFree && FUiWaiting == 0 && HasWork()); });
    FWorkerIdle = false;
    if (FTerminate) break;
    // The UI thread works in bursts (a keystroke's command, its layout, its paint, one bracket
    // after another): the worker starts a unit only once the UI thread has left it alone for a
    // moment, so that a burst never waits for a unit begun between two of its brackets.
    const auto quietUntil = FLastResume + QuietPeriod;
    if (std::chrono::steady_clock::now() < quietUntil) {
      FChanged.wait_until(lock, quietUntil, [&] { return FTerminate; });
      continue;
    }
    // The lowest command wins: secondary, then primary layout.
    const bool secondary = FCommands[static_cast<size_t>(TCommand::PerformSecondaryLayout)];
    FBatonFree = false;
    lock.unlock();
    try {
      if (secondary)
        ExecutePerformSecondaryLayout(1);
      else
        PerformPrimaryLayoutCore();
    } catch (...) {
      lock.lock();
      FWorkerFailure = std::current_exception();
      FBatonFree = true;
      break;
    }
    lock.lock();
    FBatonFree = true;
    if (FUiWaiting > 0) FChanged.notify_all();
  }
  // Every way out leaves the baton free and the formatting to the UI thread.
  FStopped = true;
  FChanged.notify_all();
}

bool TdxBackgroundFormatter::SuspendWorkThread() {
  if (++FThreadSuspendCount > 1) return false;
  std::unique_lock lock(FMutex);
  if (!FBatonFree) {
    ++FUiWaiting;
    FChanged.wait(lock, [&] { return FBatonFree; });
    --FUiWaiting;
  }
  FBatonFree = false;
  return true;
}

void TdxBackgroundFormatter::ResumeWorkThread() {
  if (FThreadSuspendCount <= 0) return;
  if (--FThreadSuspendCount > 0) return;
  bool wake = false;
  {
    std::lock_guard lock(FMutex);
    FBatonFree = true;
    FLastResume = std::chrono::steady_clock::now();
    // A worker waiting out the quiet moment looks again by itself.
    wake = FWorkerIdle && HasWork();
  }
  if (wake) FChanged.notify_all();
}

void TdxBackgroundFormatter::SetCommand(TCommand ACommand) {
  bool wake = false;
  {
    std::lock_guard lock(FMutex);
    FCommands[static_cast<size_t>(ACommand)] = true;
    // Inside a UI bracket the worker could not act on it; the bracket's end wakes it.
    wake = FBatonFree && FWorkerIdle;
  }
  if (wake) FChanged.notify_all();
}

void TdxBackgroundFormatter::ResetCommand(TCommand ACommand) {
  std::lock_guard lock(FMutex);
  FCommands[static_cast<size_t>(ACommand)] = false;
}

void TdxBackgroundFormatter::SetPerformPrimaryLayoutUntil(TdxPositionPredicate APredicate) {
  FPerformPrimaryLayoutUntil = std::move(APredicate);
}

void TdxBackgroundFormatter::PerformPrimaryLayoutCore() {
  const int32_t pages = FSteps.PageCount();
  ++FLayoutChangeCount;
  const bool finished = FSteps.FormatNextRow();
  FCurrentPosition = FSteps.CurrentLogPosition();
  // A page finished (the next one begun, or the document laid out to its end) still waits for its
  // final formatting, which places its boxes on their rows: until then it would be shown, hit
  // and measured with every box on one line. Whoever renders next does that page first.
  if (finished || FSteps.PageCount() != pages) InvalidateSecondaryLayout();
  if (!finished) return;
  ResetCommand(TCommand::PerformPrimaryLayout);
  FPrimaryLayoutComplete = true;
  FSecondaryLayoutEnd = FSteps.LastPageEndLogPosition();
}

void TdxBackgroundFormatter::ExecutePerformSecondaryLayout(int32_t AMaxPages) {
  // A pending secondary request drives primary layout on until the predicate holds outside a
  // table.
  const bool until = FPerformPrimaryLayoutUntil ? FPerformPrimaryLayoutUntil(FCurrentPosition)
                                                : DefaultPredicate(FCurrentPosition);
  if (FPrimaryLayoutComplete || (until && !FSteps.IsInsideTable()))
    PerformSecondaryLayoutPass(AMaxPages);
  else
    PerformPrimaryLayoutCore();
}

void TdxBackgroundFormatter::PerformSecondaryLayoutPass(int32_t AMaxPages) {
  ++FLayoutChangeCount;
  if (!FSteps.PerformSecondaryLayout(FSecondaryLayoutStart, FSecondaryLayoutEnd, AMaxPages)) return;
  std::lock_guard lock(FMutex);
  FSecondaryLayoutComplete = true;
  FCommands[static_cast<size_t>(TCommand::PerformSecondaryLayout)] = false;
}

bool TdxBackgroundFormatter::ShouldResetPrimaryLayout(int32_t AFrom, int32_t ATo) const {
  const int32_t reached = std::max(FCurrentPosition, FSteps.LaidOutUpTo());
  return !(reached < AFrom && reached < ATo);
}

void TdxBackgroundFormatter::InvalidateSecondaryLayout() {
  ++FLayoutChangeCount;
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
  if (AResetType != TdxDocumentLayoutResetType::None) ++FLayoutChangeCount;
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
  ++FLayoutChangeCount;
  FSecondaryLayoutStart = AFrom;
  FSecondaryLayoutEnd = ATo;
}

void TdxBackgroundFormatter::ResetSecondaryFormattingForPage(int32_t APageIndex) {
  ++FLayoutChangeCount;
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
    ExecutePerformSecondaryLayout(std::numeric_limits<int32_t>::max());
  }
}

void TdxBackgroundFormatter::FormatForRendering() {
  WaitForSecondaryLayoutComplete();
  if (FResetSecondaryLayoutFromPage >= 0) {
    ++FLayoutChangeCount;
    FSteps.PerformPendingSecondaryLayout();
    FResetSecondaryLayoutFromPage = -1;
  }
}

void TdxBackgroundFormatter::BeginDocumentRendering(TdxPositionPredicate APerformPrimaryLayoutUntil,
                                                    bool AFormatWhileHeld) {
  SuspendWorkThread();
  if (AlreadySuspended()) {
    if (!AFormatWhileHeld) return;
    TdxPositionPredicate outer = std::move(FPerformPrimaryLayoutUntil);
    try {
      FPerformPrimaryLayoutUntil = std::move(APerformPrimaryLayoutUntil);
      FormatForRendering();
    } catch (...) {
      FPerformPrimaryLayoutUntil = std::move(outer);
      ResumeWorkThread();
      throw;
    }
    FPerformPrimaryLayoutUntil = std::move(outer);
    return;
  }
  try {
    FPerformPrimaryLayoutUntil = std::move(APerformPrimaryLayoutUntil);
    FormatForRendering();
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
  // Lays out until the layout has passed the position, then the widened secondary pass; also
  // inside a bracket that holds the layout still, whose owner asked for the wait.
  BeginDocumentRendering([ALogPosition](int32_t APosition) { return ALogPosition < APosition; }, true);
  TdxResumeOnExit resume(*this);
  UpdateSecondaryPositions(oldStart, oldEnd);
  NotifyDocumentChanged(oldStart, oldEnd, TdxDocumentLayoutResetType::SecondaryLayout);
  if (FThreadSuspendCount == 1) FPerformPrimaryLayoutUntil = nullptr;
}
