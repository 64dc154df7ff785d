#pragma once

// Check as you type: a worker thread judges the words that an edit control shows while the user
// works in it, and the UI thread underlines the misspelled and repeated ones. The worker never
// touches the control: the UI thread hands it a copy of the text with the visible range, and
// measures the words' boxes itself when the worker's answer arrives. An answer for a text that
// has changed since is dropped, and the UI thread never waits for the worker.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerRules.h"

class TdxCustomSpellChecker;
class TdxSpellCheckerAutoCorrectOptions;
class IdxSpellCheckerDialogs;

class TdxSpellCheckerSpelledWord {
 public:
  TdxSpellCheckerSpelledWord() = default;
  TdxSpellCheckerSpelledWord(const String& AWord, int32_t AStart, int32_t AFinish)
      : FPositionFinish(AFinish), FPositionStart(AStart), FWord(AWord) {}
  virtual ~TdxSpellCheckerSpelledWord() = default;

  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue) { FChecked = AValue; }
  int32_t PositionFinish() const { return FPositionFinish; }
  int32_t PositionStart() const { return FPositionStart; }
  void SetRange(int32_t AStart, int32_t AFinish) {
    FPositionStart = AStart;
    FPositionFinish = AFinish;
  }
  const String& Word() const { return FWord; }

 protected:
  bool FChecked = true;
  int32_t FPositionFinish = 0;
  int32_t FPositionStart = 0;
  String FWord;
};

class TdxSpellCheckerMisspelledWord : public TdxSpellCheckerSpelledWord {
 public:
  using TdxSpellCheckerSpelledWord::TdxSpellCheckerSpelledWord;

  void AddRect(const TRect& ARect) { FBounds.push_back(ARect); }
  void DeleteUnderlineRects() { FBounds.clear(); }
  int32_t UnderlineRectCount() const { return static_cast<int32_t>(FBounds.size()); }
  const std::vector<TRect>& Bounds() const { return FBounds; }
  // The band at the foot of a box: from its bottom - 2 to its bottom + 1.
  TRect GetUnderlineRect(int32_t AIndex) const;
  bool Contains(const TPoint& APoint) const;
  bool ShowSquiggle() const { return FShowSquiggle; }
  void SetShowSquiggle(bool AValue) { FShowSquiggle = AValue; }
  TdxSpellCheckerSpellingCode SpellingCode() const { return FSpellingCode; }
  void SetSpellingCode(TdxSpellCheckerSpellingCode AValue) { FSpellingCode = AValue; }

 private:
  std::vector<TRect> FBounds;
  bool FShowSquiggle = true;
  TdxSpellCheckerSpellingCode FSpellingCode = TdxSpellCheckerSpellingCode::scMisspelled;
};

// Draws the underlines of misspelled words; the toolkit's painter supplies the two primitives.
class TdxSpellCheckerPainter {
 public:
  explicit TdxSpellCheckerPainter(uint32_t ALineColor) : FLineColor(ALineColor) {}
  virtual ~TdxSpellCheckerPainter() = default;

  uint32_t LineColor() const { return FLineColor; }
  void SetLineColor(uint32_t AValue) { FLineColor = AValue; }
  TdxSpellCheckerUnderlineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TdxSpellCheckerUnderlineStyle AValue) { FLineStyle = AValue; }

  void DrawWord(bool AStraightLineWish, const TdxSpellCheckerMisspelledWord& AWord);

  // A straight underline: one pixel row at (top + bottom - 1) div 2 of the band.
  static TRect StraightLineRect(const TRect& ABand);
  // A wavy underline: (right - left) div 2 + 2 points two pixels apart, alternating between the
  // band's top and its bottom - 1, starting at the top; none for an empty band.
  static std::vector<TPoint> WavyLinePoints(const TRect& ABand);

 protected:
  virtual void FillRect(const TRect& ARect) = 0;
  // The polyline is clipped to AClip.
  virtual void Polyline(const std::vector<TPoint>& APoints, const TRect& AClip) = 0;
  virtual void DrawLine(const TRect& ABand) { FillRect(StraightLineRect(ABand)); }
  virtual void DrawWavyLine(const TRect& ABand);

 private:
  uint32_t FLineColor;
  TdxSpellCheckerUnderlineStyle FLineStyle = TdxSpellCheckerUnderlineStyle::usAuto;
};

struct TdxSpellCheckerCheckAsYouTypeCurrentWordInfo {
  bool IsMisspelled = false;
  int32_t PositionFinish = 0;
  int32_t PositionStart = 0;
};

// One check-as-you-type session over one edit control.
class TdxSpellCheckerCheckAsYouTypeMode {
 public:
  using TClock = std::function<int64_t()>;  // milliseconds, steady
  static constexpr int64_t DelayedStartInterval = 200;

  // AManualCheckCount is the manager's counter of running dialog checks (none: never one). The
  // worker's answers come back through AQueue.
  TdxSpellCheckerCheckAsYouTypeMode(TdxCustomSpellChecker& ASpellChecker,
                                    std::shared_ptr<IdxSpellCheckerCheckAsYouTypeAdapter> AAdapter,
                                    platform::UiThreadQueue& AQueue,
                                    const std::atomic<int32_t>* AManualCheckCount, TClock AClock = nullptr);
  // Stops and joins the worker; its pending answers are dropped.
  ~TdxSpellCheckerCheckAsYouTypeMode();
  TdxSpellCheckerCheckAsYouTypeMode(const TdxSpellCheckerCheckAsYouTypeMode&) = delete;
  TdxSpellCheckerCheckAsYouTypeMode& operator=(const TdxSpellCheckerCheckAsYouTypeMode&) = delete;

  IdxSpellCheckerCheckAsYouTypeAdapter& Adapter() const { return *FAdapter; }
  // The key of this control's ignore-once list.
  void* ControlKey() const { return FAdapter.get(); }
  const std::vector<std::unique_ptr<TdxSpellCheckerMisspelledWord>>& MisspelledWords() const {
    return FMisspelledWords;
  }
  TdxSpellCheckerCheckAsYouTypeCurrentWordInfo CurrentWordInfo() const { return FCurrentWordInfo; }

  // --- events from the control (UI thread)
  void TextChanged();
  void SelectionChanged();
  void LayoutChanged();
  void Refresh(TdxChangeType AChangeType);
  // The delay timer's tick; the toolkit calls it every 100 ms while DelayedStartPending.
  void TimerTick();
  bool DelayedStartPending() const { return FDelayTimerEnabled; }

  void Restart(bool AFull);
  bool CanCheck() const;
  void StartCheckNow();

  // Underlines of every checked word, from the last to the first.
  void Draw(TdxSpellCheckerPainter& APainter) const;
  const TdxSpellCheckerMisspelledWord* ItemAtIndex(int32_t APosition) const;
  const TdxSpellCheckerMisspelledWord* ItemAtPos(const TPoint& APoint) const;

  // The control is to repaint (the area of changed words, or all of it).
  std::function<void()> OnInvalidate;
  // Words the worker judged, for the figures of the benchmarks.
  int64_t WordsChecked() const { return FWordsChecked.load(std::memory_order_relaxed); }
  // For tests and benchmarks: waits until the worker has answered every request made so far.
  bool WaitUntilIdle(int64_t ATimeoutMs);

 private:
  struct TRequest {
    // The text as the adapter's controller holds it; the worker reads it from there.
    std::shared_ptr<IdxSpellCheckTextController> Snapshot;
    String Meaningful;
    int32_t VisibleStart = 0;
    int32_t VisibleFinish = 0;
    uint64_t Version = 0;
    bool ClearCorrectWords = false;
  };
  struct TFoundWord {
    String Word;
    int32_t Start = 0;
    int32_t Finish = 0;
    TdxSpellCheckerSpellingCode Code = TdxSpellCheckerSpellingCode::scMisspelled;
  };
  struct TPassInfo {
    int32_t CursorPosition = 0;
    int32_t SelectionStart = 0;
    int32_t SelectionFinish = 0;
    int32_t TypingPosition = -1;
  };

  void RequestDelayedStart();
  void InvalidateEditor();
  void ClearMisspellings();
  void WorkerLoop();
  bool RunPass(const TRequest& ARequest, std::vector<TFoundWord>& AFound);
  void PassEnded(uint64_t AVersion, std::vector<TFoundWord> AFound, const TPassInfo& APass);
  int64_t Now() const;

  TdxCustomSpellChecker& FSpellChecker;
  std::shared_ptr<IdxSpellCheckerCheckAsYouTypeAdapter> FAdapter;
  std::shared_ptr<IdxSpellCheckerIgnoreList> FIgnoreOnceList;
  platform::UiThreadQueue& FQueue;
  const std::atomic<int32_t>* FManualCheckCount;  // not owned
  TClock FClock;

  // UI thread only.
  std::vector<std::unique_ptr<TdxSpellCheckerMisspelledWord>> FMisspelledWords;
  TdxSpellCheckerCheckAsYouTypeCurrentWordInfo FCurrentWordInfo;
  TPassInfo FPass;
  int32_t FTypingPosition = -1;
  bool FDelayTimerEnabled = false;
  int64_t FDelayTimerTag = 0;
  uint64_t FTextVersion = 0;
  bool FClearCorrectWords = false;

  // Shared with the worker.
  std::mutex FRequestLock;
  std::condition_variable FRequestSignal;
  bool FHasRequest = false;
  bool FBusy = false;
  bool FTerminating = false;
  TRequest FRequest;
  std::atomic<uint64_t> FLatestVersion{0};
  std::atomic<int64_t> FWordsChecked{0};
  std::thread FThread;
};

// One item of the context menu of an underlined word; Tag says what it does (see
// ExecuteSpellCheckerMenuItem).
struct TdxSpellCheckerMenuEntry {
  int32_t Tag = 0;
  String Caption;
  bool Separator = false;
  std::vector<TdxSpellCheckerMenuEntry> Items;  // a submenu
};

// The items for AWord, top to bottom: suggestions, Ignore, Ignore All, Add and the auto-correct
// submenu for a misspelled word, Delete for a repeated one, then Spelling. AAutoCorrect: the
// auto-correct options when they are active.
std::vector<TdxSpellCheckerMenuEntry> PopulateSpellCheckerPopupMenu(
    TdxCustomSpellChecker& AChecker, const TdxSpellCheckerMisspelledWord& AWord,
    TdxSpellCheckerPopupMenuItems AItems, int32_t ASuggestionCount,
    const TdxSpellCheckerAutoCorrectOptions* AAutoCorrect);

struct TdxSpellCheckerMenuContext {
  TdxCustomSpellChecker* SpellChecker = nullptr;
  IdxSpellCheckerAdapter* Adapter = nullptr;
  void* Control = nullptr;  // the key of the control's ignore-once list
  TdxSpellCheckerAutoCorrectOptions* AutoCorrect = nullptr;
  IdxSpellCheckerDialogs* Dialogs = nullptr;  // asks whether to redefine an auto-correct entry
  std::function<void()> ShowSpellingDialog;
  std::function<void()> ShowAutoCorrectOptions;
};

// Carries out the menu item ATag for AWord: 0 Add, 1 auto-correct options, 2 Delete, 3 Ignore
// All, 4 Spelling, 6 Ignore, 7 and more change to suggestion ATag - 7, -2 and less auto-correct
// with suggestion -ATag - 2. True when the text or the verdicts changed.
bool ExecuteSpellCheckerMenuItem(const TdxSpellCheckerMenuContext& AContext,
                                 const TdxSpellCheckerMisspelledWord& AWord, int32_t ATag);
