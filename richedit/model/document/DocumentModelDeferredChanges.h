#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"

class TdxCustomDocumentModel;
class TdxDocumentModel;

// The runs of one piece table waiting to be split by character set, ascending, without
// duplicates; kept in step with the structure changes of that piece table.
class TdxSortedRunIndexCollection : public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxSortedRunIndexCollection(TdxCustomPieceTable* APieceTable) : FPieceTable(APieceTable) {}

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void Add(int32_t ARunIndex);
  int32_t Count() const { return static_cast<int32_t>(Size()); }
  int32_t GetItem(int32_t AIndex) const { return Value(static_cast<size_t>(AIndex)); }
  const std::vector<int32_t>& Indices() const;
  // Adds ADelta to the entries from position AFrom on.
  void ShiftIndices(int32_t AFrom, int32_t ADelta);

  void OnParagraphInserted(TdxCustomPieceTable*, int32_t, int32_t, int32_t, const TdxTableCell*, bool,
                           int32_t, int32_t) override {}
  void OnParagraphRemoved(TdxCustomPieceTable*, int32_t, int32_t, int32_t, int32_t) override {}
  void OnParagraphMerged(TdxCustomPieceTable*, int32_t, int32_t, int32_t, int32_t) override {}
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ANewRunIndex,
                     int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                    int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                  int32_t ASplitOffset) override;
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                   int32_t ASplitOffset, int32_t ATailRunLength) override;
  void OnRunMerged(TdxCustomPieceTable*, int32_t, int32_t, int32_t) override {}
  void OnRunUnmerged(TdxCustomPieceTable*, int32_t, int32_t, int32_t) override {}
  void OnFieldRemoved(TdxCustomPieceTable*, int32_t) override {}
  void OnFieldInserted(TdxCustomPieceTable*, int32_t) override {}
  void OnBeginMultipleRunSplit(TdxCustomPieceTable*) override {}
  void OnEndMultipleRunSplit(TdxCustomPieceTable*) override {}

 private:
  // The position of the first entry >= ARunIndex.
  size_t LowerBound(int32_t ARunIndex) const;
  size_t Size() const { return FIndices.size() - FGapLength; }
  int32_t Value(size_t APosition) const {
    return APosition < FSplit ? FIndices[APosition] : FIndices[APosition + FGapLength] + FShift;
  }
  // Moves the gap to ASplit: entries from ASplit on then hold their value minus the shift.
  void MoveSplit(size_t ASplit) const;
  void InsertAt(size_t APosition, int32_t ARunIndex);
  void EraseAt(size_t APosition);

  TdxCustomPieceTable* FPieceTable;  // not owned
  // Each run inserted or removed would move every entry behind it, and a bulk edit notifies
  // once per run: the entries from FSplit on take the sum of those moves when they are read.
  // The array has a gap of FGapLength unused slots at FSplit, so that an entry added or erased
  // there moves no other: a series of edits at neighbouring places (a long result deleted run
  // after run, each erasing the entry at one place) moves only the entries between them.
  mutable std::vector<int32_t> FIndices;
  mutable size_t FSplit = 0;
  mutable size_t FGapLength = 0;
  mutable int32_t FShift = 0;
};

// What one update bracket collects; exists from its first BeginUpdate to its last EndUpdate.
class TdxCustomDocumentModelDeferredChanges {
 public:
  explicit TdxCustomDocumentModelDeferredChanges(TdxCustomDocumentModel* ADocumentModel)
      : FDocumentModel(ADocumentModel) {}
  virtual ~TdxCustomDocumentModelDeferredChanges() = default;
  TdxCustomDocumentModelDeferredChanges(const TdxCustomDocumentModelDeferredChanges&) = delete;
  TdxCustomDocumentModelDeferredChanges& operator=(const TdxCustomDocumentModelDeferredChanges&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  bool IsSetContentMode() const { return FIsSetContentMode; }
  void SetIsSetContentMode(bool AValue) { FIsSetContentMode = AValue; }
  bool SuppressSyntaxHighlight() const { return FSuppressSyntaxHighlight; }
  void SetSuppressSyntaxHighlight(bool AValue) { FSuppressSyntaxHighlight = AValue; }

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  bool FIsSetContentMode = false;
  bool FSuppressSyntaxHighlight = false;
};

class TdxSimpleDocumentModelDeferredChanges : public TdxCustomDocumentModelDeferredChanges {
 public:
  explicit TdxSimpleDocumentModelDeferredChanges(TdxCustomDocumentModel* ADocumentModel);
  ~TdxSimpleDocumentModelDeferredChanges() override;

  virtual void TakeSelectionSnapshot();
  bool SelectionLengthChanged() const;
  // The piece table's collection, created empty on first use.
  TdxSortedRunIndexCollection& GetRunIndicesForSplit(TdxCustomPieceTable* APieceTable);
  // In order of first use, so that splits run in a fixed order.
  const std::vector<std::unique_ptr<TdxSortedRunIndexCollection>>& RunIndicesForSplit() const {
    return FRunIndicesForSplit;
  }
  // A piece table that goes away inside the bracket is forgotten, so that the end of the
  // bracket does not split runs of a destroyed table.
  virtual void RemovePieceTable(const TdxCustomPieceTable* APieceTable);

 private:
  int32_t FOriginalSelectionLength = 0;
  std::vector<std::unique_ptr<TdxSortedRunIndexCollection>> FRunIndicesForSplit;
};

// The deferred changes of the full document: the union of the reported actions, the changed
// range of the main piece table (kept valid by two anchors) and the other changed piece tables.
class TdxDocumentModelDeferredChanges : public TdxSimpleDocumentModelDeferredChanges,
                                        public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxDocumentModelDeferredChanges(TdxDocumentModel* ADocumentModel);
  ~TdxDocumentModelDeferredChanges() override;

  TdxDocumentModel* DocumentModel() const;
  const TdxDocumentModelChangeActions& ChangeActions() const { return FChangeActions; }
  void SetChangeActions(const TdxDocumentModelChangeActions& AValue) { FChangeActions = AValue; }
  const TdxDocumentModelPosition& ChangeStart() const { return *FChangeStart; }
  const TdxDocumentModelPosition& ChangeEnd() const { return *FChangeEnd; }
  const std::vector<TdxCustomPieceTable*>& AdditionalChangedPieceTables() const {
    return FAdditionalChangedPieceTables;
  }
  bool SelectionChanged() const;
  void RegisterSelectionChanged() { FSelectionChanged = true; }
  bool SuppressClearOutdatedSelectionItems() const { return FSuppressClearOutdatedSelectionItems; }
  void SetSuppressClearOutdatedSelectionItems(bool AValue) { FSuppressClearOutdatedSelectionItems = AValue; }
  bool EnsureCaretVisible() const { return FEnsureCaretVisible; }
  void SetEnsureCaretVisible(bool AValue) { FEnsureCaretVisible = AValue; }

  void TakeSelectionSnapshot() override;
  void RemovePieceTable(const TdxCustomPieceTable* APieceTable) override;
  void ApplyChanges(TdxCustomPieceTable* APieceTable, const TdxDocumentModelChangeActions& AActions,
                    int32_t AStartRunIndex, int32_t AEndRunIndex);
  void SetChangeParagraphStart(int32_t AParagraphIndex);
  void SetChangeParagraphEnd(int32_t AParagraphIndex);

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

 private:
  bool IsMainPieceTable(TdxCustomPieceTable* APieceTable) const;

  std::vector<TdxCustomPieceTable*> FAdditionalChangedPieceTables;  // not owned
  // The same, to tell whether one is listed: a load that fills ten thousand text boxes changes
  // as many piece tables in one bracket.
  std::unordered_set<const TdxCustomPieceTable*> FAdditionalChangedPieceTableSet;
  TdxDocumentModelChangeActions FChangeActions;
  // Held on the heap so the anchors keep pointing at them whatever happens to this object.
  std::unique_ptr<TdxDocumentModelPosition> FChangeStart;
  std::unique_ptr<TdxDocumentModelPosition> FChangeEnd;
  std::unique_ptr<TdxDocumentModelPositionAnchor> FStartAnchor;
  std::unique_ptr<TdxDocumentModelPositionAnchor> FEndAnchor;
  bool FOriginalSelectionUsePreviousBoxBounds = false;
  bool FSelectionChanged = false;
  bool FSuppressClearOutdatedSelectionItems = false;
  bool FEnsureCaretVisible = false;
};
