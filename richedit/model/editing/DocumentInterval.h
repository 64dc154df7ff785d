#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/OwningPtrList.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"

class TdxBookmark;
class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxRangePermission;
class TdxSimplePieceTable;

// A start and an end position in one piece table that follow the structure notifications of
// that piece table, so that they keep pointing at the same text while it is edited. The start may
// lie after the end; whoever needs order reads the normalized bounds.
class TdxCustomDocumentInterval : public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxCustomDocumentInterval(TdxCustomPieceTable* APieceTable);
  ~TdxCustomDocumentInterval() override = default;
  TdxCustomDocumentInterval(const TdxCustomDocumentInterval&) = delete;
  TdxCustomDocumentInterval& operator=(const TdxCustomDocumentInterval&) = delete;

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  TdxCustomDocumentModel* DocumentModel() const;
  TdxRunInfo& Interval() { return FInterval; }
  const TdxRunInfo& Interval() const { return FInterval; }
  virtual int32_t Start() const { return FInterval.Start().LogPosition(); }
  virtual int32_t End() const { return FInterval.End().LogPosition(); }
  int32_t Length() const { return End() >= Start() ? End() - Start() : Start() - End(); }
  int32_t NormalizedStart() const { return FInterval.NormalizedStart().LogPosition(); }
  int32_t NormalizedEnd() const { return FInterval.NormalizedEnd().LogPosition(); }

  bool Contains(int32_t AStart, int32_t AEnd) const {
    return AStart >= NormalizedStart() && AEnd <= NormalizedEnd();
  }
  bool Contains(const TdxCustomDocumentInterval* AInterval) const;
  // Closed bounds: intervals that touch intersect.
  bool IntersectsWith(int32_t AStart, int32_t AEnd) const {
    return AEnd >= NormalizedStart() && AStart <= NormalizedEnd();
  }
  bool IntersectsWith(const TdxCustomDocumentInterval* AInterval) const;
  bool IntersectsWithExcludingBounds(const TdxCustomDocumentInterval* AInterval) const;

  // Place a bound at a ready-made position; nothing when its log position is the current one.
  void SetStartCore(const TdxDocumentModelPosition& APos);
  void SetEndCore(const TdxDocumentModelPosition& APos);
  virtual void OnChanged(bool AStartChanged, bool AEndChanged);
  // Paragraph, run and run start of a bound from its log position.
  virtual void UpdateStartPosition();
  virtual void UpdateEndPosition();

  std::vector<int32_t>& NotChangedStartIds() { return FNotChangedStartIds; }
  const std::vector<int32_t>& NotChangedStartIds() const { return FNotChangedStartIds; }
  std::vector<int32_t>& NotChangedEndIds() { return FNotChangedEndIds; }
  const std::vector<int32_t>& NotChangedEndIds() const { return FNotChangedEndIds; }

  // IdxDocumentModelStructureChangedListener: only this interval's piece table is heeded.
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
  void SetStartLogPosition(int32_t AValue);
  void SetEndLogPosition(int32_t AValue);
  virtual void ParagraphInserted(int32_t, int32_t, int32_t) {}
  virtual void ParagraphRemoved(int32_t, int32_t, int32_t) {}
  virtual void ParagraphMerged(int32_t, int32_t, int32_t) {}
  virtual void RunInserted(int32_t, int32_t, int32_t, int32_t) {}
  virtual void RunsJoined(int32_t, int32_t, int32_t, int32_t) {}
  virtual void RunRemoved(int32_t, int32_t, int32_t, int32_t) {}
  virtual void RunSplit(int32_t, int32_t, int32_t) {}
  virtual void RunMerged(int32_t, int32_t, int32_t) {}
  virtual void RunUnmerged(int32_t, int32_t, int32_t) {}
  virtual void OnChangedCore() = 0;

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  TdxRunInfo FInterval;
  std::vector<int32_t> FNotChangedStartIds;
  std::vector<int32_t> FNotChangedEndIds;
};

// The interval that moves its bounds by the position-anchor rules.
class TdxDocumentInterval : public TdxCustomDocumentInterval {
 public:
  using TdxCustomDocumentInterval::TdxCustomDocumentInterval;

 protected:
  void ParagraphInserted(int32_t AParagraphIndex, int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void ParagraphRemoved(int32_t AParagraphIndex, int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void ParagraphMerged(int32_t AParagraphIndex, int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void RunInserted(int32_t AParagraphIndex, int32_t ANewRunIndex, int32_t ALength,
                   int32_t AHistoryNotificationId) override;
  void RunsJoined(int32_t AParagraphIndex, int32_t AJoinedRunIndex, int32_t ASplitOffset,
                  int32_t ATailRunLength) override;
  void RunRemoved(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ALength,
                  int32_t AHistoryNotificationId) override;
  void RunSplit(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ASplitOffset) override;
  void RunMerged(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ADeltaRunLength) override;
  void RunUnmerged(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ADeltaRunLength) override;
};

// What walks bookmarks and permissions by their kind.
class IdxDocumentIntervalVisitor {
 public:
  virtual ~IdxDocumentIntervalVisitor() = default;
  virtual void Visit(TdxBookmark& ABookmark) = 0;
  virtual void Visit(TdxRangePermission& ARangePermission) = 0;
};

class TdxVisitableDocumentInterval : public TdxDocumentInterval {
 public:
  using TdxDocumentInterval::TdxDocumentInterval;
  virtual void Visit(IdxDocumentIntervalVisitor& AVisitor) = 0;
};

// An interval whose bounds may be placed by log position; the rest of each bound is looked up.
class TdxChangeableDocumentInterval : public TdxDocumentInterval {
 public:
  using TdxDocumentInterval::TdxDocumentInterval;
  virtual void SetEnd(int32_t AValue) { SetEndLogPosition(AValue); }
  virtual void SetStart(int32_t AValue) { SetStartLogPosition(AValue); }
};

// Orders by start, then by end.
class TdxDocumentIntervalComparer {
 public:
  virtual ~TdxDocumentIntervalComparer() = default;
  virtual int32_t Compare(const TdxDocumentInterval& X, const TdxDocumentInterval& Y) const;
};

// The intervals of one piece table, kept sorted by start and end; owns them. Structure
// notifications of its piece table reach every interval in index order.
class TdxDocumentIntervalCollection : public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxDocumentIntervalCollection(TdxSimplePieceTable* APieceTable) : FPieceTable(APieceTable) {}
  ~TdxDocumentIntervalCollection() override = default;
  TdxDocumentIntervalCollection(const TdxDocumentIntervalCollection&) = delete;
  TdxDocumentIntervalCollection& operator=(const TdxDocumentIntervalCollection&) = delete;

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  int32_t Count() const { return FInnerList.Count(); }
  TdxDocumentInterval* GetItem(int32_t AIndex) const {
    SettleItem(AIndex);
    return FInnerList.Get(AIndex);
  }
  // The sorted insert; an interval equal to others goes after them. Returns its index.
  virtual int32_t Add(std::unique_ptr<TdxDocumentInterval> AValue);
  void Insert(int32_t AIndex, std::unique_ptr<TdxDocumentInterval> AValue);
  // Detaches the interval without freeing it when AOwns is false; the caller then owns it.
  std::unique_ptr<TdxDocumentInterval> Delete(int32_t AIndex, bool AOwns);
  int32_t IndexOf(const TdxDocumentInterval* AItem) const;
  void ForEach(const std::function<void(TdxDocumentInterval&)>& AAction) const;
  // A match's index, or the complement of the insertion index.
  int32_t BinarySearch(const std::function<int32_t(const TdxDocumentInterval&)>& APredicate) const;
  void Clear();

  platform::MulticastEvent<int32_t> Inserted;
  platform::MulticastEvent<int32_t> Removed;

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
  virtual std::unique_ptr<TdxDocumentIntervalComparer> CreateComparer() const {
    return std::make_unique<TdxDocumentIntervalComparer>();
  }
  virtual void OnInserted(int32_t AIndex) { Inserted.Invoke(AIndex); }
  virtual void OnRemoved(int32_t AIndex) { Removed.Invoke(AIndex); }
  virtual void OnRunInsertedCore(int32_t AParagraphIndex, int32_t ANewRunIndex, int32_t ALength,
                                 int32_t AHistoryNotificationId);
  virtual void OnRunMergedCore(int32_t AParagraphIndex, int32_t ARunIndex, int32_t ADeltaRunLength);
  platform::OwningPtrList<TdxDocumentInterval>& InnerList() {
    BeforeItemsChange();
    return FInnerList;
  }
  // A collection that holds back shifts of its items (bookmarks and permissions do) brings them up
  // to date here, all of them or one, before anyone reads them, and before the list changes.
  virtual void SettleItems() const {}
  virtual void SettleItem(int32_t) const {}
  virtual void BeforeItemsChange() {}
  // The item as it is stored, for the notifications themselves.
  TdxDocumentInterval* RawItem(int32_t AIndex) const { return FInnerList.Get(AIndex); }
  // While set, forwarded notifications reach only these items (indices, ascending).
  void SetNotificationScope(const std::vector<int32_t>* AItems) { FNotificationScope = AItems; }
  const std::vector<int32_t>* NotificationScope() const { return FNotificationScope; }

 private:
  template <typename TNotify>
  void ForwardTo(TdxCustomPieceTable* APieceTable, TNotify ANotify);

  TdxSimplePieceTable* FPieceTable;  // not owned
  platform::OwningPtrList<TdxDocumentInterval> FInnerList;
  const std::vector<int32_t>* FNotificationScope = nullptr;  // not owned
};
