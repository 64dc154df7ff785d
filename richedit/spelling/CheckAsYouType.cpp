/*
 * Runs the cycle that keeps spelling underlines in step with an edit control, and offers the
 * context menu for an underlined word. Control events lead, at once or after a delay, to
 * StartCheckNow, which raises FLatestVersion and leaves one request for the worker. WorkerLoop
 * walks the visible words and queues what it found, and PassEnded rebuilds the word list on the UI
 * thread if the version still matches. Draw and the two lookups read that list only. The menu
 * functions share nothing but the tag numbers, so a tag must mean the same in both.
 */
#include "richedit/spelling/CheckAsYouType.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "platform/core/Format.h"
#include "richedit/spelling/AutoCorrectEngine.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerCheckMode.h"
#include "richedit/spelling/SpellCheckerTextController.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

// A null position counts as offset 0, so a missing selection reads as a cursor at the start of the
// text.
int32_t PositionOffset(const TdxSpellCheckerPositionPtr& APosition) {
  return APosition ? APosition->ToInteger() : 0;
}

struct StringHash {
  size_t operator()(const String& AText) const { return std::hash<std::u16string>()(AText); }
};

// The words of one pass over a copy of the text, on the worker thread. Words found correct are
// remembered across passes (trimmed to those seen in the last complete pass), so typing tests
// only the words that changed.
class CheckAsYouTypeWalker : public TdxSpellCheckerAbstractCheckMode {
 public:
  CheckAsYouTypeWalker(TdxCustomSpellChecker& AChecker, const String& AText, String AMeaningful,
                       std::unordered_set<String, StringHash>& APreviousCorrect,
                       std::unordered_set<String, StringHash>& ACorrect, std::function<bool()> AAborted)
      : TdxSpellCheckerAbstractCheckMode(AChecker),
        FTextController(AText),
        FMeaningful(std::move(AMeaningful)),
        FPreviousCorrect(APreviousCorrect),
        FCorrect(ACorrect),
        FAborted(std::move(AAborted)) {
    // Done in the body because the base class is constructed before FTextController exists.
    SetController(&FTextController);
  }

  void Start(int32_t AStart, int32_t AFinish) {
    // Both offsets must already lie within the text; StartCheckNow clamps them. The misspelling
    // begins as an empty range at AStart, before the first word.
    SetSpellingRange(FTextController.MakePosition(AStart), FTextController.MakePosition(AFinish));
    SetMisspelling(FTextController.MakePosition(AStart), FTextController.MakePosition(AStart));
  }
  // Has to follow each reported word: it steps past the word and records it as the previous one,
  // so that in "teh teh" the second word can be recognised as a repetition.
  void Next(const String& AWord) {
    FPrevWord = AWord;
    Skip();
  }
  int64_t Judged() const { return FJudged; }

 protected:
  // Uses the characters that StartCheckNow read on the UI thread and sent with the request, so the
  // worker does not ask the checker for them.
  void RefreshMeaningfulCharacters() override {
    FMeaningfulCharacters = FMeaningful;
    FTextController.UpdateMeaningfulCharacters(FMeaningful);
  }
  bool GetNextWord(String& AWord) override {
    // Polled once per word, so a newer request stops the pass quickly. The false looks just like
    // the end of the text, which is why WorkerLoop tests for an abort again before it trusts the
    // result.
    if (FAborted()) return false;
    return TdxSpellCheckerAbstractCheckMode::GetNextWord(AWord);
  }
  // Only ignored words are passed over: read-only ranges and the dialog's change lists do not
  // apply while typing.
  bool CanSkipWord(const String& AWord) override {
    if (!IsWordIgnored(AWord)) return false;
    FCorrect.insert(AWord);
    // An ignored word still counts as the previous word for the one that follows.
    FPrevWord = AWord;
    Skip();
    return true;
  }
  bool IsValidWord(const String& AWord) override {
    String previous;
    GetPrevWord(previous);
    // A word equal to the one before is always judged, so that repetitions are found.
    if (AWord != previous && (FCorrect.count(AWord) != 0 || FPreviousCorrect.count(AWord) != 0)) {
      // Also carries a word known only from the previous pass into the new set; otherwise it would
      // be forgotten when WorkerLoop replaces the old set and be judged again one pass later.
      FCorrect.insert(AWord);
      // The base class does not run on this path, so the code of an earlier word has to be reset
      // by hand.
      FLastCode = TdxSpellCheckerSpellingCode::scNoError;
      return true;
    }
    // Counts only words that reach the full test; words answered from the two sets are left out.
    ++FJudged;
    const bool valid = TdxSpellCheckerAbstractCheckMode::IsValidWord(AWord);
    if (valid) FCorrect.insert(AWord);
    return valid;
  }

 private:
  TdxSpellCheckerTextController FTextController;
  String FMeaningful;
  // Both sets are locals of WorkerLoop and must outlive the walker. This one is only read during
  // the pass, while FCorrect collects the words for the next.
  std::unordered_set<String, StringHash>& FPreviousCorrect;
  std::unordered_set<String, StringHash>& FCorrect;
  std::function<bool()> FAborted;
  int64_t FJudged = 0;
};

}  // namespace

// --- words and painter --------------------------------------------------------------------------

TRect TdxSpellCheckerMisspelledWord::GetUnderlineRect(int32_t AIndex) const {
  // at() throws for an index outside 0 to UnderlineRectCount() - 1. A box with bottom 20 gives a
  // band from 18 to 21, three pixel rows of which the last lies just below the box.
  TRect band = FBounds.at(static_cast<size_t>(AIndex));
  band.Top = band.Bottom - 2;
  band.Bottom = band.Bottom + 1;
  return band;
}

// Left and top belong to a box, right and bottom do not, so a point on the edge between two
// adjoining boxes falls into one of them only. A word without boxes contains no point.
bool TdxSpellCheckerMisspelledWord::Contains(const TPoint& APoint) const {
  return std::any_of(FBounds.begin(), FBounds.end(), [&](const TRect& ABox) {
    return APoint.X >= ABox.Left && APoint.X < ABox.Right && APoint.Y >= ABox.Top && APoint.Y < ABox.Bottom;
  });
}

TRect TdxSpellCheckerPainter::StraightLineRect(const TRect& ABand) {
  // Picks the middle row: a band from 18 to 21 gives (18 + 21 - 1) / 2 = 19, so the line fills row
  // 19.
  const int32_t y = (ABand.Top + ABand.Bottom - 1) / 2;
  return TRect{ABand.Left, y, ABand.Right, y + 1};
}

std::vector<TPoint> TdxSpellCheckerPainter::WavyLinePoints(const TRect& ABand) {
  std::vector<TPoint> points;
  if (ABand.IsEmpty()) return points;
  // The last point may lie beyond the right edge so that the wave reaches it. A band from 10 to 21
  // gives 11 / 2 + 2 = 7 points, at x = 10, 12 and so on to 22, and the clipping in DrawWavyLine
  // cuts off the excess.
  const int32_t count = (ABand.Right - ABand.Left) / 2 + 2;
  points.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    points.push_back(TPoint{ABand.Left + 2 * i, i % 2 == 0 ? ABand.Top : ABand.Bottom - 1});
  return points;
}

void TdxSpellCheckerPainter::DrawWavyLine(const TRect& ABand) {
  const std::vector<TPoint> points = WavyLinePoints(ABand);
  if (!points.empty()) Polyline(points, ABand);
}

void TdxSpellCheckerPainter::DrawWord(bool AStraightLineWish, const TdxSpellCheckerMisspelledWord& AWord) {
  // A hidden squiggle only suppresses the drawing; the word stays in the list and can still be
  // found by position.
  if (!AWord.ShowSquiggle()) return;
  using S = TdxSpellCheckerUnderlineStyle;
  // The caller's wish counts only with usAuto. usLine is straight regardless, and other styles are
  // wavy.
  const bool straight = FLineStyle == S::usLine || (FLineStyle == S::usAuto && AStraightLineWish);
  for (int32_t i = 0; i < AWord.UnderlineRectCount(); ++i) {
    const TRect band = AWord.GetUnderlineRect(i);
    if (straight)
      DrawLine(band);
    else
      DrawWavyLine(band);
  }
}

// --- mode ---------------------------------------------------------------------------------------

TdxSpellCheckerCheckAsYouTypeMode::TdxSpellCheckerCheckAsYouTypeMode(
    TdxCustomSpellChecker& ASpellChecker, std::shared_ptr<IdxSpellCheckerCheckAsYouTypeAdapter> AAdapter,
    platform::UiThreadQueue& AQueue, const std::atomic<int32_t>* AManualCheckCount, TClock AClock)
    : FSpellChecker(ASpellChecker),
      FAdapter(std::move(AAdapter)),
      FQueue(AQueue),
      FManualCheckCount(AManualCheckCount),
      FClock(std::move(AClock)) {
  // Must be set before the thread starts, because the worker reads this pointer without a lock.
  FIgnoreOnceList = FSpellChecker.GetIgnoreOnceList(FAdapter.get());
  FThread = std::thread([this] { WorkerLoop(); });
  // Only arms the delay; the first check starts from TimerTick, not from here.
  Restart(true);
}

TdxSpellCheckerCheckAsYouTypeMode::~TdxSpellCheckerCheckAsYouTypeMode() {
  {
    // The flag is set under the lock so that the worker cannot miss it between testing its wait
    // condition and falling asleep.
    const std::lock_guard<std::mutex> lock(FRequestLock);
    FTerminating = true;
  }
  FLatestVersion.fetch_add(1);  // aborts a running pass
  FRequestSignal.notify_all();
  FThread.join();
  // Comes after the join: until then the worker can still queue an answer that captures this
  // object.
  FQueue.RemoveOwner(this);
}

int64_t TdxSpellCheckerCheckAsYouTypeMode::Now() const {
  // Only differences between two readings are used, so a supplied clock may start anywhere but
  // must count milliseconds and not run backwards.
  if (FClock) return FClock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TdxSpellCheckerCheckAsYouTypeMode::InvalidateEditor() {
  if (OnInvalidate) OnInvalidate();
}

void TdxSpellCheckerCheckAsYouTypeMode::RequestDelayedStart() {
  // Asking again moves the start time, so a burst of events ends in one check, 200 ms after the
  // last of them.
  FDelayTimerTag = Now();
  FDelayTimerEnabled = true;
}

void TdxSpellCheckerCheckAsYouTypeMode::TimerTick() {
  // With the delay armed at 1000, a tick at 1100 does nothing and a tick at 1200 starts the check.
  if (!FDelayTimerEnabled || Now() - FDelayTimerTag < DelayedStartInterval) return;
  FDelayTimerEnabled = false;
  StartCheckNow();
}

void TdxSpellCheckerCheckAsYouTypeMode::Restart(bool AFull) {
  if (!AFull) {
    StartCheckNow();
    return;
  }
  // Unchecked words are no longer drawn but stay in the list, so that PassEnded can reuse them and
  // see which underline they had.
  for (auto& word : FMisspelledWords) word->SetChecked(false);
  RequestDelayedStart();
  InvalidateEditor();
}

// Tested before a request is made and again when its answer arrives, since a dialog check may have
// begun or the control become read-only in between.
bool TdxSpellCheckerCheckAsYouTypeMode::CanCheck() const {
  if (FManualCheckCount != nullptr && FManualCheckCount->load() != 0) return false;
  if (FSpellChecker.ActiveDictionaryCount() == 0) return false;
  return !FAdapter->ReadOnly();
}

void TdxSpellCheckerCheckAsYouTypeMode::ClearMisspellings() {
  // Reset before the early return, so SelectionChanged never compares against a word that is gone.
  // The repaint is requested only when there were words to remove.
  FCurrentWordInfo = {};
  if (FMisspelledWords.empty()) return;
  FMisspelledWords.clear();
  InvalidateEditor();
}

void TdxSpellCheckerCheckAsYouTypeMode::StartCheckNow() {
  FDelayTimerEnabled = false;
  // Raised before anything else changes: from here on a running pass aborts and a queued answer is
  // refused, so neither can be combined with the FPass values written below.
  const uint64_t version = FLatestVersion.fetch_add(1) + 1;
  if (!CanCheck()) {
    // The version moved on, so whatever the worker is doing now is dropped when it answers.
    ClearMisspellings();
    return;
  }
  // Everything the worker needs is read here, on the UI thread.
  TRequest request;
  request.Version = version;
  request.Snapshot = FAdapter->CreateController();
  const auto* snapshot = dynamic_cast<const TdxSpellCheckCustomSimpleTextController*>(request.Snapshot.get());
  // Without a simple text snapshot the length is 0, both bounds clamp to 0 and the worker gets an
  // empty text.
  const int32_t length = snapshot != nullptr ? static_cast<int32_t>(snapshot->Text().size()) : 0;
  TdxSpellCheckerPositionPtr start, finish;
  FAdapter->GetVisibleBounds(start, finish);
  request.VisibleStart = std::clamp(PositionOffset(start), 0, length);
  // The start serves as the lower limit, which keeps the range in order and meets std::clamp's
  // demand that low not exceed high. With length 100, start 40 and finish 30 the range becomes 40
  // to 40.
  request.VisibleFinish = std::clamp(PositionOffset(finish), request.VisibleStart, length);
  request.Meaningful = FSpellChecker.GetMeaningfulCharacters();
  request.ClearCorrectWords = FClearCorrectWords;
  FClearCorrectWords = false;
  FAdapter->UpdateLineDrawStyle();
  TdxSpellCheckerPositionPtr selStart, selFinish;
  FAdapter->GetSelection(selStart, selFinish);
  // The selection is kept on the UI side and not sent to the worker; PassEnded needs it as it was
  // when the pass was requested.
  FPass.SelectionStart = PositionOffset(selStart);
  FPass.SelectionFinish = PositionOffset(selFinish);
  FPass.CursorPosition = FPass.SelectionStart;
  FPass.TypingPosition = FTypingPosition;
  // While this is false, SelectionChanged asks for no further check; PassEnded sets it again if
  // the cursor touches a misspelled word.
  FCurrentWordInfo.IsMisspelled = false;
  {
    const std::lock_guard<std::mutex> lock(FRequestLock);
    // There is one slot, not a queue: a request the worker has not yet taken is replaced, so it
    // works on the newest text.
    FRequest = std::move(request);
    FHasRequest = true;
  }
  FRequestSignal.notify_one();
}

void TdxSpellCheckerCheckAsYouTypeMode::TextChanged() {
  TdxSpellCheckerPositionPtr start, finish;
  FAdapter->GetSelection(start, finish);
  // Stored before Restart, because StartCheckNow copies it into FPass. The adapter must already
  // report the selection as it is after the edit; a cursor equal to this position then means it
  // has not moved since.
  FTypingPosition = PositionOffset(start);
  Restart(false);
}

void TdxSpellCheckerCheckAsYouTypeMode::SelectionChanged() {
  // Only leaving or selecting in a misspelled word can change its underline. With a word at 10 to
  // 15, moving the cursor from 12 to 15 merely repaints, while moving to 16 or selecting three
  // characters asks for a delayed check.
  if (FCurrentWordInfo.IsMisspelled) {
    TdxSpellCheckerPositionPtr start, finish;
    FAdapter->GetSelection(start, finish);
    const int32_t selStart = PositionOffset(start);
    const int32_t selLength = PositionOffset(finish) - selStart;
    const bool outside =
        selStart < FCurrentWordInfo.PositionStart || selStart > FCurrentWordInfo.PositionFinish;
    const bool due = outside || selLength != FPass.SelectionFinish - FPass.SelectionStart;
    if (due) RequestDelayedStart();
  }
  InvalidateEditor();
}

void TdxSpellCheckerCheckAsYouTypeMode::LayoutChanged() {
  // The stored boxes no longer fit the layout, so the words stay undrawn until PassEnded has
  // measured them again.
  for (auto& word : FMisspelledWords) word->SetChecked(false);
  RequestDelayedStart();
}

void TdxSpellCheckerCheckAsYouTypeMode::Refresh(TdxChangeType AChangeType) {
  if (AChangeType == TdxChangeType::ctHard) FClearCorrectWords = true;
  // A light change checks at once and leaves the present underlines in view until the answer
  // comes; other changes hide them and wait for the delay.
  Restart(AChangeType != TdxChangeType::ctLight);
}

void TdxSpellCheckerCheckAsYouTypeMode::Draw(TdxSpellCheckerPainter& APainter) const {
  const bool straight = FAdapter->IsLineDrawStyleNeeded();
  for (auto it = FMisspelledWords.rbegin(); it != FMisspelledWords.rend(); ++it)
    if ((*it)->Checked()) APainter.DrawWord(straight, **it);
}

// The finish is exclusive here, unlike the cursor test in PassEnded. The returned pointer belongs
// to FMisspelledWords and may die when PassEnded or ClearMisspellings next runs, so it must not be
// kept across either.
const TdxSpellCheckerMisspelledWord* TdxSpellCheckerCheckAsYouTypeMode::ItemAtIndex(int32_t APosition) const {
  for (const auto& word : FMisspelledWords)
    if (APosition >= word->PositionStart() && APosition < word->PositionFinish()) return word.get();
  return nullptr;
}

const TdxSpellCheckerMisspelledWord* TdxSpellCheckerCheckAsYouTypeMode::ItemAtPos(
    const TPoint& APoint) const {
  for (const auto& word : FMisspelledWords)
    if (word->Contains(APoint)) return word.get();
  return nullptr;
}

bool TdxSpellCheckerCheckAsYouTypeMode::WaitUntilIdle(int64_t ATimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      // Both flags are read under one lock, and the worker swaps one for the other under the same
      // lock, so a request just taken is not mistaken for idleness. True means the answers are
      // queued, not that PassEnded has applied them; a delay still pending is not counted.
      const std::lock_guard<std::mutex> lock(FRequestLock);
      if (!FHasRequest && !FBusy) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// --- worker -------------------------------------------------------------------------------------

void TdxSpellCheckerCheckAsYouTypeMode::WorkerLoop() {
  // Lives as long as the thread and is touched by the worker alone, so it needs no lock.
  std::unordered_set<String, StringHash> correct;
  while (true) {
    TRequest request;
    {
      std::unique_lock<std::mutex> lock(FRequestLock);
      FRequestSignal.wait(lock, [this] { return FTerminating || FHasRequest; });
      // Termination is tested before the request, so a request left over at shutdown is not
      // started.
      if (FTerminating) return;
      request = std::move(FRequest);
      FHasRequest = false;
      FBusy = true;
    }
    if (request.ClearCorrectWords) correct.clear();
    // Kept apart from the remembered set until the pass completes; an aborted pass has seen only
    // some of the words and would throw the others away.
    std::unordered_set<String, StringHash> confirmed;
    std::vector<TFoundWord> found;
    bool complete = false;
    try {
      const auto aborted = [this, &request] { return FLatestVersion.load() != request.Version; };
      const auto* snapshot =
          dynamic_cast<const TdxSpellCheckCustomSimpleTextController*>(request.Snapshot.get());
      CheckAsYouTypeWalker walker(FSpellChecker, snapshot != nullptr ? snapshot->Text() : String(),
                                  request.Meaningful, correct, confirmed, aborted);
      walker.SetIgnoreOnceList(FIgnoreOnceList);
      walker.Start(request.VisibleStart, request.VisibleFinish);
      while (walker.GetNextMisspelledWord()) {
        TFoundWord word{walker.MisspelledWord(), PositionOffset(walker.MisspellingStart()),
                        PositionOffset(walker.MisspellingFinish()), walker.LastCode()};
        // Typing takes suggestions only from the cache: fill it while the user is not waiting.
        if (word.Code == TdxSpellCheckerSpellingCode::scMisspelled)
          FSpellChecker.GetSuggestionList(word.Word);
        found.push_back(std::move(word));
        walker.Next(found.back().Word);
      }
      FWordsChecked.fetch_add(walker.Judged(), std::memory_order_relaxed);
      // An aborted walk also ends the loop normally, so only the version tells whether the whole
      // range was seen.
      complete = !aborted();
    } catch (...) {
      complete = false;
    }
    if (complete) {
      correct = std::move(confirmed);
      const uint64_t version = request.Version;
      // FPass is read when this runs on the UI thread, not here on the worker. It still belongs to
      // this pass whenever the version test in PassEnded succeeds, because StartCheckNow raises
      // the version before it changes FPass.
      FQueue.Enqueue(this, [this, version, found = std::move(found)]() mutable {
        PassEnded(version, std::move(found), FPass);
      });
    }
    {
      const std::lock_guard<std::mutex> lock(FRequestLock);
      // Cleared after the answer is queued, so WaitUntilIdle cannot report idle with an answer
      // still to come.
      FBusy = false;
    }
  }
}

void TdxSpellCheckerCheckAsYouTypeMode::PassEnded(uint64_t AVersion, std::vector<TFoundWord> AFound,
                                                  const TPassInfo& APass) {
  // An answer for a text or a selection that has changed since is of no use.
  if (AVersion != FLatestVersion.load() || !CanCheck()) return;
  // The old list is kept for the length of the loop, to reuse its objects and to look up former
  // underlines.
  std::vector<std::unique_ptr<TdxSpellCheckerMisspelledWord>> previous = std::move(FMisspelledWords);
  FMisspelledWords.clear();
  FCurrentWordInfo = {};
  const bool selectionEmpty = APass.SelectionStart == APass.SelectionFinish;
  for (TFoundWord& found : AFound) {
    // The finish is included: after typing "teh" at 0 to 3 the cursor stands at 3 and still
    // belongs to the word.
    const bool atCursor = APass.CursorPosition >= found.Start && APass.CursorPosition <= found.Finish;
    bool squiggle = true;
    // Matched by text, not by position, since edits earlier in the text shift the offsets. A
    // reused entry is left null, so each old object serves one new word, and the null tests here
    // and below are needed.
    auto same = std::find_if(previous.begin(), previous.end(), [&](const auto& AWord) {
      return AWord != nullptr && AWord->Word() == found.Word;
    });
    if (atCursor && APass.TypingPosition == APass.CursorPosition) {
      // A word being typed keeps the underline it had (none when it is new): it is underlined
      // once the cursor leaves it.
      squiggle = false;
      // Here the old positions count, as the word's text changes with each key. This has to run
      // before SetRange overwrites the range of a reused word.
      for (const auto& word : previous)
        if (word != nullptr && found.Start >= word->PositionStart() && found.Start <= word->PositionFinish())
          squiggle = word->ShowSquiggle();
    }
    std::unique_ptr<TdxSpellCheckerMisspelledWord> word;
    if (same != previous.end()) {
      word = std::move(*same);
      word->SetRange(found.Start, found.Finish);
      // AddRect appends, so the old boxes must go before the new ones are added.
      word->DeleteUnderlineRects();
    } else {
      word = std::make_unique<TdxSpellCheckerMisspelledWord>(found.Word, found.Start, found.Finish);
    }
    word->SetChecked(true);
    // A new "teh" at 0 to 3 with cursor and typing position both 3 and nothing selected stays
    // hidden. Once the cursor is at 5, atCursor is false in the next pass and the underline
    // appears. A selection also shows it.
    word->SetShowSquiggle(squiggle || !atCursor || !selectionEmpty);
    word->SetSpellingCode(found.Code);
    // The initialiser follows the order of the struct's fields, where the finish comes before the
    // start.
    if (atCursor) FCurrentWordInfo = {true, found.Finish, found.Start};
    std::vector<TRect> boxes;
    // Measured here because the adapter belongs to the UI thread, and the version test has shown
    // that the offsets still fit the text. Each box gets its own underline.
    FAdapter->CalculateWordBounds(TdxSpellCheckerIntegerPosition::Create(found.Start),
                                  TdxSpellCheckerIntegerPosition::Create(found.Finish), boxes);
    for (const TRect& box : boxes) word->AddRect(box);
    FMisspelledWords.push_back(std::move(word));
  }
  InvalidateEditor();
}

// --- context menu -------------------------------------------------------------------------------

std::vector<TdxSpellCheckerMenuEntry> PopulateSpellCheckerPopupMenu(
    TdxCustomSpellChecker& AChecker, const TdxSpellCheckerMisspelledWord& AWord,
    TdxSpellCheckerPopupMenuItems AItems, int32_t ASuggestionCount,
    const TdxSpellCheckerAutoCorrectOptions* AAutoCorrect) {
  using I = TdxSpellCheckerPopupMenuItem;
  std::vector<TdxSpellCheckerMenuEntry> menu;
  // Adds nothing to an empty menu or after another separator, so groups left out leave no double
  // lines. A separator carries tag 0, which is also the tag of Add, so a caller must look at
  // Separator before using Tag.
  const auto separator = [&menu] {
    if (!menu.empty() && !menu.back().Separator)
      menu.push_back(TdxSpellCheckerMenuEntry{0, String(), true, {}});
  };
  const auto item = [](int32_t ATag, const platform::ResourceString& AText) {
    return TdxSpellCheckerMenuEntry{ATag, SpellingText(AText), false, {}};
  };
  if (AWord.SpellingCode() == TdxSpellCheckerSpellingCode::scMisspelled) {
    const std::vector<String> suggestions = AChecker.GetSuggestions(AWord.Word());
    // A negative limit counts as 0. The same count bounds the suggestions in the menu and in the
    // auto-correct submenu.
    const size_t count = std::min(suggestions.size(), static_cast<size_t>(std::max(ASuggestionCount, 0)));
    if (AItems.Contains(I::scmiSuggestions))
      for (size_t i = 0; i < count; ++i)
        menu.push_back(TdxSpellCheckerMenuEntry{7 + static_cast<int32_t>(i), suggestions[i], false, {}});
    separator();
    if (AItems.Contains(I::scmiIgnore)) menu.push_back(item(6, sdxSpellCheckerIgnoreButton));
    if (AItems.Contains(I::scmiIgnoreAll)) menu.push_back(item(3, sdxSpellCheckerIgnoreAllButton));
    if (AItems.Contains(I::scmiAddToDictionary) && AChecker.HasEnabledUserDictionary())
      menu.push_back(item(0, sdxSpellCheckerAddButton));
    if (AAutoCorrect != nullptr && AAutoCorrect->Active() && AItems.Contains(I::scmiAutoCorrect)) {
      separator();
      // Tag -1 only opens the submenu; executing it does nothing. The suggestions inside count
      // down from -2, so the third has tag -4 here and 9 in the main menu.
      TdxSpellCheckerMenuEntry submenu = item(-1, sdxSpellCheckerAutoCorrect);
      for (size_t i = 0; i < count; ++i)
        submenu.Items.push_back(
            TdxSpellCheckerMenuEntry{-2 - static_cast<int32_t>(i), suggestions[i], false, {}});
      if (count > 0) submenu.Items.push_back(TdxSpellCheckerMenuEntry{0, String(), true, {}});
      submenu.Items.push_back(item(1, sdxSpellCheckerAutoCorrectOptionsFormCaption));
      menu.push_back(std::move(submenu));
    }
  } else if (AWord.SpellingCode() == TdxSpellCheckerSpellingCode::scRepeatedWords) {
    if (AItems.Contains(I::scmiDelete)) menu.push_back(item(2, sdxSpellCheckerDeleteButton));
  }
  // A menu that is not empty ends with a separator, with or without the Spelling item.
  separator();
  if (AItems.Contains(I::scmiSpelling)) {
    menu.push_back(item(4, sdxSpellCheckerSpellingFormCaption));
    separator();
  }
  return menu;
}

namespace {

void ReplaceMenuWord(IdxSpellCheckerAdapter& AAdapter, int32_t AStart, int32_t AFinish, const String& AText) {
  TdxSpellCheckerPositionPtr start = TdxSpellCheckerIntegerPosition::Create(AStart);
  TdxSpellCheckerPositionPtr finish = TdxSpellCheckerIntegerPosition::Create(AFinish);
  // The call takes two more positions; whatever it leaves in them is not used.
  TdxSpellCheckerPositionPtr none1, none2;
  AAdapter.Replace(start, finish, AText, none1, none2);
  AAdapter.Post(true);
}

}  // namespace

bool ExecuteSpellCheckerMenuItem(const TdxSpellCheckerMenuContext& AContext,
                                 const TdxSpellCheckerMisspelledWord& AWord, int32_t ATag) {
  // The context must name a spell checker. The other pointers and callbacks may be empty and are
  // tested before use.
  TdxCustomSpellChecker& checker = *AContext.SpellChecker;
  const String& word = AWord.Word();
  switch (ATag) {
    case 0:
      checker.AddWordToUserDictionary(word);
      return true;
    case 1:
      if (AContext.ShowAutoCorrectOptions) AContext.ShowAutoCorrectOptions();
      return false;
    case 2: {
      // The blank before a repeated word goes with it, when there is one.
      int32_t start = AWord.PositionStart();
      // The test for a start above 0 keeps start - 1 from becoming negative. In "the the" the
      // second word is at 4 to 7 and a blank is at 3, so 3 to 7 is removed and "the" remains. Only
      // a plain blank is taken, not a tab or a line break.
      if (start > 0 && AContext.Adapter != nullptr) {
        const auto controller = AContext.Adapter->CreateController();
        if (controller != nullptr &&
            controller->GetWord(controller->MakePosition(start - 1), controller->MakePosition(start)) == u" ")
          --start;
      }
      if (AContext.Adapter != nullptr)
        ReplaceMenuWord(*AContext.Adapter, start, AWord.PositionFinish(), String());
      return true;
    }
    case 3:
      checker.AddWordToIgnoreList(word);
      return true;
    case 4:
      if (AContext.ShowSpellingDialog) AContext.ShowSpellingDialog();
      // Opening a dialog changes neither text nor verdicts by itself, hence false.
      return false;
    case 6:
      // Control must be the mode's ControlKey(), the key under which the worker's ignore-once list
      // was obtained.
      checker.AddToIgnoreOnceList(AContext.Control, word,
                                  TdxSpellCheckerIntegerPosition::Create(AWord.PositionStart()),
                                  TdxSpellCheckerIntegerPosition::Create(AWord.PositionFinish()));
      return true;
    default:
      break;
  }
  if (ATag == 5 || ATag == -1) return false;
  const std::vector<String> suggestions = checker.GetSuggestions(word);
  // Undoes the numbering of the menu: tag 9 gives 9 - 7 = 2 and tag -4 gives 4 - 2 = 2, both the
  // third suggestion. The list is fetched anew, so the index fits only while the checker returns
  // the same order as when the menu was filled.
  const int32_t index = ATag >= 7 ? ATag - 7 : -ATag - 2;
  // A list that has become shorter since the menu was filled ends here, with nothing changed.
  if (index < 0 || static_cast<size_t>(index) >= suggestions.size()) return false;
  const String& suggestion = suggestions[static_cast<size_t>(index)];
  if (ATag <= -2 && AContext.AutoCorrect != nullptr) {
    TdxSpellCheckerAutoCorrectReplacementList& replacements = AContext.AutoCorrect->Replacements();
    bool store = true;
    // An existing entry is redefined only after a yes; without Dialogs it is kept. Either way the
    // word in the text is still replaced below.
    if (replacements.FindReplacement(word) != nullptr)
      store = AContext.Dialogs != nullptr &&
              AContext.Dialogs->AskYesNo(platform::Format(
                  SpellingText(sdxSpellCheckerAutoCorrectReplacementExistMessageFormat), {word}));
    if (store) replacements.Add(word, suggestion);
  }
  if (AContext.Adapter != nullptr)
    ReplaceMenuWord(*AContext.Adapter, AWord.PositionStart(), AWord.PositionFinish(), suggestion);
  return true;
}
