#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/editing/DocumentInterval.h"
#include "richedit/model/utils/ObjectSerial.h"

class TdxBookmarkBaseCollection;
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

  // The bounds, brought up to date first when the collection holds shifts back for them; the
  // notifications themselves reach the stored bounds through the base class.
  TdxRunInfo& Interval();
  const TdxRunInfo& Interval() const;
  // Recomputes both bounds from their log positions, whatever the document is doing.
  virtual void UpdateInterval();
  // Bounds held back by the collection's deferred edit shifts are brought up to date first.
  int32_t Start() const override;
  int32_t End() const override;
  void UpdateStartPosition() override;
  void UpdateEndPosition() override;
  // Deletes the item at AIndex of its piece table's collection, undoably.
  virtual void Delete(int32_t AIndex) = 0;
  // The collection of its piece table that holds items of its kind.
  virtual const TdxBookmarkBaseCollection* OwnerCollection() const = 0;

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

  friend class TdxBookmarkBaseCollection;
  void SettleHeldShifts() const;

  bool FForceUpdateInterval;
  bool FCanExpand = true;
  // Where the collection's array of bounds holds the start and the end (-1: not there), and the
  // shift generation the bounds were last brought up to.
  mutable int32_t FBoundEntries[2] = {-1, -1};
  mutable uint64_t FSettledGeneration = 0;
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
  const TdxBookmarkBaseCollection* OwnerCollection() const override;
  void Visit(IdxDocumentIntervalVisitor& AVisitor) override { AVisitor.Visit(*this); }
  // Tells this bookmark from another made later at its address (utils/ObjectSerial.h).
  uint64_t Serial() const { return FSerial; }

 private:
  String FName;
  uint64_t FSerial = NextModelObjectSerial();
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

  // Every edit notifies once per run and paragraph, and each notification would visit every
  // item. Instead the bounds stand in an array in document order: a notification moves the
  // bounds at its edit point one by one, by the rules of the single notification, and notes the
  // shift of every bound behind that point in a tree of sums over the array, so that one edit
  // costs a logarithm of the number of bounds. A bound takes the shifts noted for it when it is
  // next read (through the collection, an item's Start, End or Interval, a boundary), and all of
  // them do when the items are walked or changed. The bounds end exactly where the single
  // notifications would have put them. Between BeginDeferredEditShifts and EndDeferredEditShifts
  // (a pasted document, a long deletion) the items may stand out of their order and go back into
  // it when the outermost bracket closes. Brackets nest.
  void BeginDeferredEditShifts() { ++FDeferredEditShiftDepth; }
  void EndDeferredEditShifts();
  // Whether edit shifts are held back at all; tests compare both ways on twin documents.
  void SetEditShiftsDeferrable(bool AValue);
  // Brings every bound up to date and forgets their order, for code that sets bounds directly;
  // EndDirectBoundChanges puts the items back into their order once the bounds are set (at once,
  // or when the outermost bracket closes).
  void SettleDeferredEditShifts() { BeforeItemsChange(); }
  void EndDirectBoundChanges();
  // Brings every bound up to date for reading.
  void SettleDeferredEditShiftsForReading() const { SettleItems(); }
  // Whether the array of bounds stands (it is made at the first edit after a change of the items).
  bool HoldsEditShifts() const { return !FDeferredBounds.empty(); }
  // The items with a bound in runs AFirstRun..ALastRun, in collection order, with those bounds
  // (the other bound is left invalid).
  void CollectBoundsInRuns(int32_t AFirstRun, int32_t ALastRun, std::vector<TdxBookmarkInfo>& AResult) const;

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

 protected:
  void SettleItems() const override;
  void SettleItem(int32_t AIndex) const override;
  void BeforeItemsChange() override;
  void OnInserted(int32_t AIndex) override;
  void OnRemoved(int32_t AIndex) override;

 private:
  // Bounds that meet move apart by rules of their own (a bound remembers the undone changes that
  // pushed it), so an edit may leave one item past another of the same start. The items go back
  // into their order by start and end after every edit outside a deferring bracket, and when
  // the outermost bracket closes: the sorted insert and the readers in order rely on it.
  void RestoreOrder();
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

  // Deferred edit shifts.
  struct TdxEditShift {
    int64_t RunIndex = 0;
    int64_t RunStartLogPosition = 0;
    int64_t LogPosition = 0;
    int64_t ParagraphIndex = 0;
    bool IsZero() const { return !RunIndex && !RunStartLogPosition && !LogPosition && !ParagraphIndex; }
    TdxEditShift& operator+=(const TdxEditShift& AOther);
    TdxEditShift operator-(const TdxEditShift& AOther) const;
  };
  struct TdxDeferredBound {
    TdxDocumentModelPosition* Position;  // not owned: a bound of item Item
    int32_t Item;
    bool IsEnd;
    TdxEditShift Applied;  // the part of the noted shifts that Position already holds
  };
  enum class TdxEditKey : uint8_t { Run, Paragraph };
  // Takes one notification: the bounds whose key lies in ALowKey..AHighKey are moved by
  // ANotify, given only their items; the bounds with a smaller key must stay where they are
  // (checked for the paragraph bound before the edit point against AMaxPrefixParagraph), and the
  // ones with a larger key move by AShift. False leaves the notification to the usual path.
  template <typename TNotify>
  bool DeferEditShift(TdxCustomPieceTable* APieceTable, TdxEditKey AKey, int32_t ALowKey, int32_t AHighKey,
                      const TdxEditShift& AShift, int32_t AMaxPrefixParagraph, TNotify ANotify);
  // DeferEditShift, or the usual path over every item with the bounds brought up to date first.
  template <typename TNotify>
  void NotifyEditShift(TdxCustomPieceTable* APieceTable, TdxEditKey AKey, int32_t ALowKey, int32_t AHighKey,
                       const TdxEditShift& AShift, int32_t AMaxPrefixParagraph, TNotify ANotify);
  bool CanDeferEditShifts(TdxCustomPieceTable* APieceTable) const;
  bool BuildDeferredBounds();
  // Drops the array; inside a bracket, or when the array cannot be made, the notifications take
  // the usual path until the outermost bracket closes or the items change.
  void GiveUpDeferredEditShifts(bool AUntilItemsChange);
  int32_t DeferredBoundKey(size_t AEntry, TdxEditKey AKey) const;
  size_t FirstDeferredBoundFrom(TdxEditKey AKey, int32_t AValue) const;
  bool DeferredBoundsInOrder(size_t AFirst, size_t ASecond) const;
  bool ItemsInOrderAround(const std::vector<int32_t>& AItems) const;
  void DropDeferredBounds() const;
  // The tree of noted shifts: the shift noted for entry AEntry is the sum of the additions at
  // AEntry and before it.
  void AddShiftFrom(size_t AEntry, const TdxEditShift& AShift);
  TdxEditShift ShiftAt(size_t AEntry) const;
  void SettleEntry(size_t AEntry) const;
  void SettleBoundsOf(const TdxBookmarkBase& AItem) const;
  friend class TdxBookmarkBase;

  int32_t FDeferredEditShiftDepth = 0;
  bool FEditShiftsDeferrable = true;
  bool FEditShiftsOff = false;  // given up until the outermost bracket closes or the items change
  bool FInEditShift = false;    // a notification is moving bounds at its edit point
  // Every bound, ordered by run and then paragraph index; paragraph indices never fall along it.
  mutable std::vector<TdxDeferredBound> FDeferredBounds;
  mutable std::vector<TdxEditShift> FShiftTree;       // Fenwick's tree over FDeferredBounds, 1-based
  mutable std::vector<TdxEditShift> FShiftAdditions;  // the same additions, one per entry
  mutable uint64_t FShiftGeneration = 1;              // grows with every noted shift
  // Items whose bounds a notification inside a bracket moved on its own: only they can stand out
  // of order when the bracket closes.
  mutable std::vector<int32_t> FItemsMovedInBracket;
  // The items may stand out of order where no list of moved items can tell (the array was dropped
  // inside a bracket, or bounds were set directly): the whole list is put back into order.
  mutable bool FOrderUnknown = false;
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
