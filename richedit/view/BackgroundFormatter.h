#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// How much layout a change invalidates.
enum class TdxDocumentLayoutResetType : uint8_t {
  None = 0,
  SecondaryLayout = 1,
  AllPrimaryLayout = 2,
  PrimaryLayoutFormPosition = 3
};

// The layout work the background formatter schedules, in small units: one row of primary layout
// at a time, one secondary pass over a range of pages. Positions are log positions of the main
// piece table. Called only by the thread that holds the formatter's baton.
class IdxBackgroundLayoutSteps {
 public:
  virtual ~IdxBackgroundLayoutSteps() = default;
  // Lays out the next row; true once the whole document is laid out.
  virtual bool FormatNextRow() = 0;
  // Where primary layout has got to: -1 before the first row.
  virtual int32_t CurrentLogPosition() const = 0;
  // The last position whose change touches layout that exists already: at least where primary
  // layout has got to, more when the steps keep laid-out text beyond it (a paragraph measured
  // whole, pages kept aside after an edit, frames and objects a restart placed ahead of it).
  virtual int32_t LaidOutUpTo() const { return CurrentLogPosition(); }
  // True while the row formatter is inside a table (its rows are placed only as a whole).
  virtual bool IsInsideTable() const = 0;
  virtual int32_t PageCount() const = 0;
  // Primary layout starts again from the start of the document.
  virtual void RestartPrimaryLayout() = 0;
  // Primary layout starts again from the paragraph that holds ALogPosition; answers the start
  // of that paragraph.
  virtual int32_t RestartPrimaryLayoutFrom(int32_t ALogPosition) = 0;
  // The last log position of the last page laid out.
  virtual int32_t LastPageEndLogPosition() const = 0;
  // Secondary formatting of the pages from the one that holds AFrom to the one that holds ATo,
  // skipping pages already done, AMaxPages of them at the most; whether none is left to do.
  virtual bool PerformSecondaryLayout(int32_t AFrom, int32_t ATo, int32_t AMaxPages) = 0;
  // Secondary formatting of every formatted page not yet done, in order.
  virtual void PerformPendingSecondaryLayout() = 0;
};

// Keeps the main document laid out on a worker thread while the UI thread takes the layout
// only as far as it needs. Exactly one of the two threads formats at a time: it holds the baton,
// the worker for one unit of work, the UI thread from SuspendWorkThread to ResumeWorkThread.
// The worker takes it only while there is work and the UI thread has left it for QuietPeriod.
// A worker that fails (a layout step throws) hands the baton back and stops for good; from then
// on every wait formats on the UI thread, so no wait can hang. A formatter never started formats
// on the UI thread too.
class TdxBackgroundFormatter {
 public:
  // The work pending, by priority (the worker ends on its own flag).
  enum class TCommand : uint8_t { PerformSecondaryLayout = 0, PerformPrimaryLayout = 1 };
  using TdxPositionPredicate = std::function<bool(int32_t ALogPosition)>;

  // ASteps must outlive the formatter. Both layouts are pending after construction.
  explicit TdxBackgroundFormatter(IdxBackgroundLayoutSteps& ASteps);
  ~TdxBackgroundFormatter();
  TdxBackgroundFormatter(const TdxBackgroundFormatter&) = delete;
  TdxBackgroundFormatter& operator=(const TdxBackgroundFormatter&) = delete;

  void Start();
  // True once a worker step failed or the worker ended; the UI thread formats from then on.
  bool WorkerStopped() const;
  // The failure that stopped the worker, if any.
  std::exception_ptr WorkerFailure() const;

  // Brackets of the UI thread (model updates, detail rows): the worker is held inside them.
  bool SuspendWorkThread();
  void ResumeWorkThread();
  void BeginDocumentUpdate() { SuspendWorkThread(); }
  void EndDocumentUpdate() { ResumeWorkThread(); }
  bool AlreadySuspended() const { return FThreadSuspendCount > 1; }

  // Painting: formats until APerformPrimaryLayoutUntil holds (by default: the whole document)
  // and the secondary range is done; the worker stays held until EndDocumentRendering. Inside
  // another bracket of the UI thread a rendering neither waits nor changes the predicate (the
  // bracket may be a model update whose layout is about to be reset), unless AFormatWhileHeld:
  // then it formats as far as it needs and leaves the outer bracket's predicate as it was (a
  // command that holds the layout still reads the pages it is about to show).
  void BeginDocumentRendering(TdxPositionPredicate APerformPrimaryLayoutUntil = nullptr,
                              bool AFormatWhileHeld = false);
  void EndDocumentRendering();

  // The following are called by the UI thread while it holds the baton (inside a bracket).
  void NotifyDocumentChanged(int32_t AFrom, int32_t ATo, TdxDocumentLayoutResetType AResetType);
  // Whether a change of [AFrom, ATo] restarts primary layout (it does not when the layout has not
  // reached it yet); the changes handler resets the layout engine on the same rule.
  bool ShouldResetPrimaryLayout(int32_t AFrom, int32_t ATo) const;
  void UpdateSecondaryPositions(int32_t AFrom, int32_t ATo);
  void SetPerformPrimaryLayoutUntil(TdxPositionPredicate APredicate);
  int32_t CurrentPosition() const { return FCurrentPosition; }
  // Counts the layout steps taken and the layout resets told (read by the baton holder): a layout
  // read twice with the same count between is the same.
  uint64_t LayoutChangeCount() const { return FLayoutChangeCount; }
  bool PrimaryLayoutComplete() const { return FPrimaryLayoutComplete; }
  int32_t SecondaryLayoutStart() const { return FSecondaryLayoutStart; }
  int32_t SecondaryLayoutEnd() const { return FSecondaryLayoutEnd; }
  // The layout engine reset the secondary formatting of a page (smallest index kept).
  void ResetSecondaryFormattingForPage(int32_t APageIndex);

  // Synchronous waits of the UI thread.
  void WaitForPrimaryLayoutComplete();
  void WaitForPrimaryLayoutReachesLogPosition(int32_t ALogPosition);
  void WaitForPrimaryLayoutReachesPreferredPage(int32_t APreferredPageIndex);
  void WaitForSecondaryLayoutReachesPosition(int32_t ALogPosition);

 private:
  // How long the UI thread must have left the baton before the worker takes it.
  static constexpr std::chrono::milliseconds QuietPeriod{4};

  void WorkerLoop();
  bool HasWork() const;  // FMutex held
  void InvalidateSecondaryLayout();
  void InvalidatePrimaryLayout();
  void InvalidatePrimaryLayoutFrom(int32_t AFrom);
  void SetCommand(TCommand ACommand);
  void ResetCommand(TCommand ACommand);
  void PerformPrimaryLayoutCore();
  // AMaxPages bounds the pages of a secondary pass: the worker does one at a time, so that a UI
  // thread asking for the baton waits for a page, not for the document.
  void ExecutePerformSecondaryLayout(int32_t AMaxPages);
  void PerformSecondaryLayoutPass(int32_t AMaxPages);
  void WaitForSecondaryLayoutComplete();
  // The secondary pass a rendering needs, the pages reset since included.
  void FormatForRendering();
  bool DefaultPredicate(int32_t) const { return FPrimaryLayoutComplete; }

  IdxBackgroundLayoutSteps& FSteps;
  mutable std::mutex FMutex;
  std::condition_variable FChanged;
  // Guarded by FMutex.
  bool FBatonFree = true;
  int32_t FUiWaiting = 0;
  bool FWorkerIdle = false;  // waiting for work, not for the quiet moment
  std::chrono::steady_clock::time_point FLastResume;
  std::array<bool, 2> FCommands{};
  bool FSecondaryLayoutComplete = false;
  bool FStarted = false;
  bool FStopped = false;
  bool FTerminate = false;
  std::exception_ptr FWorkerFailure;
  // Owned by the baton holder.
  int32_t FCurrentPosition = -1;
  bool FPrimaryLayoutComplete = false;
  int32_t FSecondaryLayoutStart = 0;
  int32_t FSecondaryLayoutEnd = 0;
  int32_t FResetSecondaryLayoutFromPage = -1;
  uint64_t FLayoutChangeCount = 0;
  TdxPositionPredicate FPerformPrimaryLayoutUntil;
  // UI thread only.
  int32_t FThreadSuspendCount = 0;
  std::thread FWorkThread;
};
