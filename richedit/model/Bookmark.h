#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/DocumentInterval.h"

class TdxPieceTable;

// What bookmarks and range permissions share: the positions follow the edits like any interval,
// except that text inserted exactly at a bound stays outside unless the bound was pushed there
// by a change that is now being undone (the change lists).
class TdxBookmarkBase : public TdxVisitableDocumentInterval {
 public:
  TdxBookmarkBase(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd, bool AForceUpdateInterval);

  TdxPieceTable* PieceTable() const;
  bool ForceUpdateInterval() const { return FForceUpdateInterval; }
  // An empty bookmark made by the user does not grow with what is typed at it.
  bool CanExpand() const { return FCanExpand; }
  void SetCanExpand(bool AValue) { FCanExpand = AValue; }
  std::vector<int32_t>& StartChangeNotificationIds() { return FStartChangeNotificationIds; }
  const std::vector<int32_t>& StartChangeNotificationIds() const { return FStartChangeNotificationIds; }
  std::vector<int32_t>& EndChangeNotificationIds() { return FEndChangeNotificationIds; }
  const std::vector<int32_t>& EndChangeNotificationIds() const { return FEndChangeNotificationIds; }

  // Recomputes both bounds from their log positions, whatever the document is doing.
  virtual void UpdateInterval();
  void UpdateStartPosition() override;
  void UpdateEndPosition() override;
  // Deletes the item at AIndex of its piece table's collection, undoably.
  virtual void Delete(int32_t AIndex) = 0;

  // Whether the change AHistoryNotificationId is one that moved the bound before (its list holds it).
  static bool ShouldChange(const std::vector<int32_t>& AChangeIds, int32_t AHistoryNotificationId);
  // Moves one bound for an inserted or removed run by the rules of the change lists.
  static bool ShiftOnRunInserted(TdxDocumentModelPosition& APos, std::vector<int32_t>& AChangeIds,
                                 int32_t ANewRunIndex, int32_t ALength, int32_t AHistoryNotificationId);
  static bool ShiftOnRunRemoved(TdxDocumentModelPosition& APos, std::vector<int32_t>& AChangeIds,
                                int32_t ARunIndex, int32_t ALength, int32_t AHistoryNotificationId);

 protected:
  void RunInserted(int32_t AParagraphIndex, int32_t ANewRunIndex, int32_t ALength,
                   int32_t AHistoryNotificationId) override;
  void RunRemoved(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ALength,
                  int32_t AHistoryNotificationId) override;
  void OnChangedCore() override {}

 private:
  // While a reader fills the document only log positions are kept; UpdateInterval completes them.
  bool ShouldUpdatePositions() const;

  bool FForceUpdateInterval;
  bool FCanExpand = true;
  std::vector<int32_t> FStartChangeNotificationIds;
  std::vector<int32_t> FEndChangeNotificationIds;
};

// A named range of text.
class TdxBookmark : public TdxBookmarkBase {
 public:
  TdxBookmark(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd,
              bool AForceUpdateInterval = false)
      : TdxBookmarkBase(APieceTable, AStart, AEnd, AForceUpdateInterval) {}

  const String& Name() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  // Hidden bookmarks (empty names or names starting with "_") are the document's own.
  bool IsHidden() const { return FName.empty() || FName[0] == u'_'; }
  // A letter first, then letters, digits and "_"; an empty name passes. Surrounding blanks are
  // ignored.
  static bool IsNameValid(const String& AName);

  void Delete(int32_t AIndex) override;
  void Visit(IdxDocumentIntervalVisitor& AVisitor) override { AVisitor.Visit(*this); }

 private:
  String FName;
};

// The saved bounds of a bookmark or permission whose start or end lay in deleted runs; a bound
// that was not saved holds the invalid position.
struct TdxBookmarkInfo {
  TdxBookmarkBase* Bookmark = nullptr;  // not owned
  TdxDocumentModelPosition StartPosition = TdxDocumentModelPosition::Null();
  TdxDocumentModelPosition EndPosition = TdxDocumentModelPosition::Null();
};

enum class TdxBookmarkBoundaryOrder : uint8_t { Start = 0, End = 1 };

// The start or the end of a bookmark or permission seen on its own, as writers meet them in
// document order. The position is the interval's live bound.
class TdxVisitableDocumentIntervalBoundary {
 public:
  explicit TdxVisitableDocumentIntervalBoundary(TdxBookmarkBase* AInterval) : FInterval(AInterval) {}
  virtual ~TdxVisitableDocumentIntervalBoundary() = default;

  TdxBookmarkBase* VisitableInterval() const { return FInterval; }
  // The interval's index in the list the boundary was made from; -1 until set.
  int32_t IntervalIndex() const { return FIntervalIndex; }
  void SetIntervalIndex(int32_t AValue) { FIntervalIndex = AValue; }
  virtual TdxBookmarkBoundaryOrder Order() const = 0;
  TdxDocumentModelPosition& Position() const {
    return Order() == TdxBookmarkBoundaryOrder::Start ? FInterval->Interval().Start()
                                                      : FInterval->Interval().End();
  }

 private:
  TdxBookmarkBase* FInterval;  // not owned
  int32_t FIntervalIndex = -1;
};

class TdxBookmarkStartBoundary : public TdxVisitableDocumentIntervalBoundary {
 public:
  explicit TdxBookmarkStartBoundary(TdxBookmark* ABookmark)
      : TdxVisitableDocumentIntervalBoundary(ABookmark) {}
  TdxBookmarkBoundaryOrder Order() const override { return TdxBookmarkBoundaryOrder::Start; }
};

class TdxBookmarkEndBoundary : public TdxVisitableDocumentIntervalBoundary {
 public:
  explicit TdxBookmarkEndBoundary(TdxBookmark* ABookmark) : TdxVisitableDocumentIntervalBoundary(ABookmark) {}
  TdxBookmarkBoundaryOrder Order() const override { return TdxBookmarkBoundaryOrder::End; }
};

using TdxBookmarkList = std::vector<TdxBookmark*>;  // not owning
using TdxBookmarkBaseList = std::vector<TdxBookmarkBase*>;

class TdxBookmarkBaseCollection : public TdxDocumentIntervalCollection {
 public:
  using TdxDocumentIntervalCollection::TdxDocumentIntervalCollection;
  TdxBookmarkBase* GetItem(int32_t AIndex) const {
    return static_cast<TdxBookmarkBase*>(TdxDocumentIntervalCollection::GetItem(AIndex));
  }
  virtual void UpdateIntervals();
  // The items wholly inside [AStart, AStart + ALength], by their raw bounds, in collection order.
  TdxBookmarkBaseList GetEntireBookmarksCore(int32_t AStart, int32_t ALength) const;

  // Splitting or joining runs moves no text, only run indices, yet each one would visit every
  // item. Between these calls splits made front to back, and joins made back to front, are only
  // noted, and every item moves once when the outermost bracket closes, exactly as the single
  // notifications would have moved it. Any other change, or a split or join out of that order,
  // first brings the items up to date. The items' positions are stale inside the bracket: read
  // them only after it closes. Brackets nest.
  void BeginDeferredRunShifts() { ++FDeferredRunShiftDepth; }
  void EndDeferredRunShifts();
  bool HasDeferredRunShifts() const { return !FDeferredSplits.empty() || !FDeferredJoins.empty(); }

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

 private:
  // A run absorbed by a join, numbered as before the bracket's first join, and the length of the
  // run it was joined to.
  struct TdxDeferredJoin {
    int32_t RunIndex;
    int32_t HeadLength;
  };
  // Moves every item by the noted splits or joins and forgets them.
  void ApplyDeferredRunShifts();

  int32_t FDeferredRunShiftDepth = 0;
  // Cuts (run index, offset) numbered as before the first noted split, in document order.
  std::vector<std::pair<int32_t, int32_t>> FDeferredSplits;
  int32_t FLastSplitTailRunIndex = -1;          // the run, as numbered now, that the last split left behind
  std::vector<TdxDeferredJoin> FDeferredJoins;  // back to front
};

class TdxBookmarkCollection : public TdxBookmarkBaseCollection {
 public:
  using TdxBookmarkBaseCollection::TdxBookmarkBaseCollection;
  TdxBookmark* GetItem(int32_t AIndex) const {
    return static_cast<TdxBookmark*>(TdxDocumentIntervalCollection::GetItem(AIndex));
  }
  // The first bookmark of exactly that name (letter case counts), or none.
  TdxBookmark* FindByName(const String& AName) const;
};
