#pragma once

// The spell-check state of one piece table: text still to check, errors found, errors the user
// ignores; all of it follows the piece table's edits.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"
#include "richedit/model/editing/DocumentInterval.h"
#include "richedit/model/editing/SpellChecker.h"

// The one lock of spell checking: the layout worker holds it while it checks a range and writes
// the intervals; the UI thread holds it while it reads or moves them outside the formatter's
// bracket (a selection change, the context menu, the ignore list, auto-correct) and while it asks
// the spell checker. The formatter's baton comes first: a thread that holds this lock never waits
// for the baton (no model update, no wait for the layout), or it would deadlock with a worker
// that holds the baton and waits for the lock. Recursive: the worker's secondary pass takes it
// again when it checks the pages it laid out.
std::recursive_mutex& SpellCheckerLock();

class TdxCustomPieceTable;
class TdxSimplePieceTable;
class TdxSimpleDocumentModel;

// An interval whose moves notify nobody.
class TdxSpellCheckerInterval : public TdxChangeableDocumentInterval {
 public:
  using TdxChangeableDocumentInterval::TdxChangeableDocumentInterval;

 protected:
  void OnChangedCore() override {}
};

class TdxUncheckedInterval : public TdxSpellCheckerInterval {
 public:
  using TdxSpellCheckerInterval::TdxSpellCheckerInterval;
};

class TdxMisspelledInterval : public TdxSpellCheckerInterval {
 public:
  TdxMisspelledInterval(TdxCustomPieceTable* APieceTable, TdxSpellingError AErrorType)
      : TdxSpellCheckerInterval(APieceTable), FErrorType(AErrorType) {}
  TdxSpellingError ErrorType() const { return FErrorType; }
  void SetErrorType(TdxSpellingError AValue) { FErrorType = AValue; }

 private:
  TdxSpellingError FErrorType;
};

// Intervals sorted by start that never overlap: P lies in one when Start <= P < End. Positions
// given as integers are log positions.
template <typename T>
class TdxSpellCheckerIntervalCollection : public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxSpellCheckerIntervalCollection(TdxCustomPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  ~TdxSpellCheckerIntervalCollection() override = default;
  TdxSpellCheckerIntervalCollection(const TdxSpellCheckerIntervalCollection&) = delete;
  TdxSpellCheckerIntervalCollection& operator=(const TdxSpellCheckerIntervalCollection&) = delete;

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  int32_t Count() const { return static_cast<int32_t>(FInnerList.size()); }
  T* operator[](int32_t AIndex) const { return FInnerList[static_cast<size_t>(AIndex)].get(); }

  virtual void Clear() { FInnerList.clear(); }
  // An interval whose start lies inside one held raises the internal error.
  virtual void Add(std::unique_ptr<T> ANewInterval);
  std::vector<T*> GetIntervals(int32_t AStart, int32_t AEnd) const;
  // The interval holding the position, or the one ending exactly there.
  T* FindInterval(int32_t APosition) const;
  // An interval overlapping the half-open range.
  T* FindInterval(int32_t AStart, int32_t AEnd) const;
  void RemoveRange(const std::vector<T*>& ARange);
  void RemoveRange(int32_t AStart, int32_t AEnd) { RemoveRange(GetIntervals(AStart, AEnd)); }
  void Remove(T* AInterval);
  void Remove(int32_t APosition);
  std::vector<std::unique_ptr<T>> ExtractRange(const std::vector<T*>& ARange);
  std::vector<std::unique_ptr<T>> ExtractRange(int32_t AStart, int32_t AEnd) {
    return ExtractRange(GetIntervals(AStart, AEnd));
  }
  std::unique_ptr<T> Extract(T* AInterval);

  // Binary searches: the index found, or the bitwise complement of the insertion index.
  int32_t FindIndexByPosition(int32_t APosition) const;
  int32_t FindIndexByRange(int32_t AStart, int32_t AEnd) const;

  // Every interval applies its own rule to each change.
  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                           int32_t ARunIndex, const TdxTableCell* ACell, bool AIsParagraphMerged,
                           int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                          int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                         int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ANewRunIndex,
                     int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                    int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                  int32_t ASplitOffset) override;
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                   int32_t ASplitOffset, int32_t ATailRunLength) override;
  void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                   int32_t ADeltaRunLength) override;
  void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                     int32_t ADeltaRunLength) override;
  void OnFieldRemoved(TdxCustomPieceTable*, int32_t) override {}
  void OnFieldInserted(TdxCustomPieceTable*, int32_t) override {}
  void OnBeginMultipleRunSplit(TdxCustomPieceTable*) override {}
  void OnEndMultipleRunSplit(TdxCustomPieceTable*) override {}

 protected:
  void Insert(int32_t AIndex, std::unique_ptr<T> AInterval) {
    FInnerList.insert(FInnerList.begin() + AIndex, std::move(AInterval));
  }
  void EraseAt(int32_t AIndex) { FInnerList.erase(FInnerList.begin() + AIndex); }
  template <typename TNotify>
  void NotifyAll(TNotify ANotify) {
    for (const auto& interval : FInnerList) ANotify(*interval);
  }

  std::vector<std::unique_ptr<T>> FInnerList;

 private:
  int32_t IndexOf(const T* AInterval) const;

  TdxCustomPieceTable* FPieceTable;  // not owned
};

class TdxMisspelledIntervalCollection : public TdxSpellCheckerIntervalCollection<TdxMisspelledInterval> {
 public:
  using TdxSpellCheckerIntervalCollection::TdxSpellCheckerIntervalCollection;
  // An equal interval held already: the new one is dropped; an overlapping other one raises the
  // internal error.
  void AddIfNotExists(std::unique_ptr<TdxMisspelledInterval> ANewInterval);
};

class TdxUncheckedIntervalCollection : public TdxSpellCheckerIntervalCollection<TdxUncheckedInterval> {
 public:
  using TdxSpellCheckerIntervalCollection::TdxSpellCheckerIntervalCollection;
  // Intervals that lose all their text go.
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                    int32_t ALength, int32_t AHistoryNotificationId) override;
  // What the new interval covers is replaced by it, and it merges with neighbours it touches.
  void Add(std::unique_ptr<TdxUncheckedInterval> ANewInterval) override;
  bool SplitAt(int32_t AIndex, const TdxDocumentModelPosition& APos);
  void MergeWithNeighbours(int32_t AIndex);
  // Cuts the collection at both bounds; the intervals inside the range.
  std::vector<TdxUncheckedInterval*> ObtainIntervals(const TdxDocumentModelPosition& AStart,
                                                     const TdxDocumentModelPosition& AEnd);
};

class TdxIgnoredList : public TdxSpellCheckerIntervalCollection<TdxMisspelledInterval> {
 public:
  using TdxSpellCheckerIntervalCollection::Add;
  using TdxSpellCheckerIntervalCollection::Remove;
  using TdxSpellCheckerIntervalCollection::TdxSpellCheckerIntervalCollection;
  bool Contains(int32_t AStart, int32_t AEnd, const String& AWord) const;
  // Case ignored under the user's locale.
  bool Contains(const String& AWord) const;
  void Add(const String& AWord) { FIgnoreAllList.push_back(AWord); }
  bool Remove(const String& AWord);
  void Add(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd);
  void Clear() override;

 private:
  std::vector<String> FIgnoreAllList;
};

// The full manager of a piece table. While the user types a word, the word is kept out of the
// unchecked text until the selection leaves it.
class TdxRichEditSpellCheckerManager : public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxRichEditSpellCheckerManager(TdxSimplePieceTable* APieceTable);
  ~TdxRichEditSpellCheckerManager() override;
  TdxRichEditSpellCheckerManager(const TdxRichEditSpellCheckerManager&) = delete;
  TdxRichEditSpellCheckerManager& operator=(const TdxRichEditSpellCheckerManager&) = delete;

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  TdxMisspelledIntervalCollection& MisspelledIntervals() const { return *FMisspelledIntervals; }
  TdxUncheckedIntervalCollection& UncheckedIntervals() const { return *FUncheckedIntervals; }
  TdxIgnoredList& IgnoredList() const { return *FIgnoredIntervals; }
  int32_t ModifiedWordStart() const { return FModifiedWordStart; }
  int32_t ModifiedWordEnd() const { return FModifiedWordEnd; }
  bool ShouldCheckDocument() const { return FShouldCheckDocument; }
  void SetShouldCheckDocument(bool AValue) { FShouldCheckDocument = AValue; }

  virtual void Reset();
  virtual void ClearIntervals();
  virtual void ResetModifiedWord();
  virtual void ProcessChangedRange(const TdxDocumentModelPosition& AStart,
                                   const TdxDocumentModelPosition& AEnd);
  virtual void MarkUncheckedAround(const TdxDocumentModelPosition& AStart,
                                   const TdxDocumentModelPosition& AEnd);
  virtual std::unique_ptr<TdxRichEditSpellCheckerManager> CreateInstance(
      TdxSimplePieceTable* APieceTable) const;
  // The caller owns what is taken out.
  std::vector<std::unique_ptr<TdxUncheckedInterval>> PopUncheckedIntervals(
      const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd);
  void RemoveMisspelledIntervals(int32_t AStart, int32_t AEnd);
  void CreateMisspelledInterval(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd,
                                TdxSpellingError AErrorType);
  void InitializeUncheckedInterval();
  virtual void Initialize() { InitializeUncheckedInterval(); }
  bool IsListeningToSelection() const { return FSelectionToken != 0; }

  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                           int32_t ARunIndex, const TdxTableCell* ACell, bool AIsParagraphMerged,
                           int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                          int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                         int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ANewRunIndex,
                     int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                    int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                  int32_t ASplitOffset) override;
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                   int32_t ASplitOffset, int32_t ATailRunLength) override;
  void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                   int32_t ADeltaRunLength) override;
  void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                     int32_t ADeltaRunLength) override;
  void OnFieldRemoved(TdxCustomPieceTable*, int32_t) override {}
  void OnFieldInserted(TdxCustomPieceTable*, int32_t) override {}
  void OnBeginMultipleRunSplit(TdxCustomPieceTable*) override {}
  void OnEndMultipleRunSplit(TdxCustomPieceTable*) override {}

  bool IsOwnPieceTable(const TdxCustomPieceTable* APieceTable) const;

 private:
  template <typename TNotify>
  void NotifyCollections(TNotify ANotify);
  bool IsRangeVisible(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd) const;
  bool IsRangeEditable(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd) const;
  void TrackModifiedWord(const TdxDocumentModelPosition& APos);
  void OnSelectionChanged();
  // Marks the word last typed unchecked again; answers the runs to show anew (none when the word
  // is gone, hidden or protected). Changes nothing but the intervals, so it may run under the lock.
  std::optional<std::pair<int32_t, int32_t>> MarkModifiedWordUnchecked();
  void FinishModifiedWord();
  void ListenToSelection();
  void StopListeningToSelection();
  TdxSimpleDocumentModel* Model() const;

  TdxSimplePieceTable* FPieceTable;  // not owned
  std::unique_ptr<TdxMisspelledIntervalCollection> FMisspelledIntervals;
  std::unique_ptr<TdxUncheckedIntervalCollection> FUncheckedIntervals;
  std::unique_ptr<TdxIgnoredList> FIgnoredIntervals;
  int32_t FModifiedWordStart = 0;
  int32_t FModifiedWordEnd = 0;
  bool FShouldCheckDocument = false;
  platform::MulticastEvent<>::Token FSelectionToken = 0;
};

// The manager of a document without spell checking: its sets stay empty.
class TdxEmptySpellCheckerManager : public TdxRichEditSpellCheckerManager {
 public:
  using TdxRichEditSpellCheckerManager::TdxRichEditSpellCheckerManager;
  std::unique_ptr<TdxRichEditSpellCheckerManager> CreateInstance(
      TdxSimplePieceTable* APieceTable) const override;
  void Reset() override {}
  void Initialize() override {}
  void OnParagraphInserted(TdxCustomPieceTable*, int32_t, int32_t, int32_t, const TdxTableCell*, bool,
                           int32_t, int32_t) override {}
  void OnParagraphRemoved(TdxCustomPieceTable*, int32_t, int32_t, int32_t, int32_t) override {}
  void OnParagraphMerged(TdxCustomPieceTable*, int32_t, int32_t, int32_t, int32_t) override {}
  void OnRunInserted(TdxCustomPieceTable*, int32_t, int32_t, int32_t, int32_t) override {}
  void OnRunRemoved(TdxCustomPieceTable*, int32_t, int32_t, int32_t, int32_t) override {}
  void OnRunSplit(TdxCustomPieceTable*, int32_t, int32_t, int32_t) override {}
  void OnRunJoined(TdxCustomPieceTable*, int32_t, int32_t, int32_t, int32_t) override {}
  void OnRunMerged(TdxCustomPieceTable*, int32_t, int32_t, int32_t) override {}
  void OnRunUnmerged(TdxCustomPieceTable*, int32_t, int32_t, int32_t) override {}
};
