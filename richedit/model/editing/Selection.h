#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/OwningPtrList.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"
#include "richedit/model/editing/DocumentInterval.h"
#include "richedit/model/editing/DocumentModelCopyOptions.h"
#include "richedit/model/tables/TableGrid.h"

class TdxCustomPieceTable;
class TdxParagraphBase;
class TdxSelectedCellsCollection;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// Orders ranges by their start; the length does not count.
struct TdxSelectionRangeComparer {
  static int32_t Compare(const TdxSelectionRange& ALeft, const TdxSelectionRange& ARight) {
    return ALeft.From() - ARight.From();
  }
  // Stable: ranges of equal start keep their order.
  static void Sort(TdxSelectionRangeCollection& ARanges);
};

// What a selection records to be restored later (by undo of a transaction).
struct TdxSelectionPersistentInfo {
  TdxCustomPieceTable* PieceTable = nullptr;  // not owned
  int32_t Start = 0;
  int32_t End = 0;
};

// The base of every selection: the piece table, an update bracket and the Changed event, raised
// once per outermost bracket however often the selection moved inside it.
class TdxCustomSelection : public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxCustomSelection(TdxCustomPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  ~TdxCustomSelection() override = default;
  TdxCustomSelection(const TdxCustomSelection&) = delete;
  TdxCustomSelection& operator=(const TdxCustomSelection&) = delete;

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  virtual bool IsSelectionChanged() const = 0;
  virtual void SetIsSelectionChanged(bool AValue) = 0;
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual void CancelUpdate();
  bool IsUpdateLocked() const { return FUpdateCount > 0; }

 protected:
  virtual void OnLastEndUpdate() = 0;
  virtual void OnLastCancelUpdate() = 0;
  int32_t UpdateCount() const { return FUpdateCount; }
  bool ActiveSelectionChanged() const { return FActiveSelectionChanged; }
  void SetActiveSelectionChanged(bool AValue) { FActiveSelectionChanged = AValue; }

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
  int32_t FUpdateCount = 0;
  bool FActiveSelectionChanged = false;
};

// The selection as the simple document sees it: the bounds of its active range and their
// persistence. Changes are reported through Changed, deferred to the end of an update.
class TdxSimpleSelection : public TdxCustomSelection {
 public:
  using TdxCustomSelection::TdxCustomSelection;

  virtual int32_t Start() const { return 0; }
  virtual int32_t End() const { return 0; }
  virtual void SetStart(int32_t) {}
  virtual void SetEnd(int32_t) {}
  virtual int32_t NormalizedStart() const { return Start() < End() ? Start() : End(); }
  virtual int32_t NormalizedEnd() const { return Start() < End() ? End() : Start(); }
  virtual int32_t Length() const { return NormalizedEnd() - NormalizedStart(); }
  virtual bool UsePreviousBoxBounds() const { return false; }
  virtual void ClearMultiSelection(int32_t) {}
  virtual void ClearOutdatedItems() {}
  bool IsSelectionChanged() const override { return false; }
  void SetIsSelectionChanged(bool) override {}

  TdxSelectionPersistentInfo GetSelectionPersistentInfo() const { return {PieceTable(), Start(), End()}; }
  virtual void RestoreSelection(const TdxSelectionPersistentInfo& AInfo);

  // A table, a row or a cell (any of them may be null) is about to leave its document or to be
  // freed. Called by the table collections while the object is still whole.
  virtual void OnTableItemLeaving(const TdxTable*, const TdxTableRow*, const TdxTableCell*) {}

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
  void OnFieldRemoved(TdxCustomPieceTable*, int32_t) override {}
  void OnFieldInserted(TdxCustomPieceTable*, int32_t) override {}
  void OnBeginMultipleRunSplit(TdxCustomPieceTable*) override {}
  void OnEndMultipleRunSplit(TdxCustomPieceTable*) override {}

  platform::MulticastEvent<TdxSimpleSelection*> Changed;

 protected:
  // Raises Changed now, or at the end of the outermost update.
  void NotifyChanged();
  void DeferChanged() { FChangedDeferred = true; }
  void OnLastEndUpdate() override;
  void OnLastCancelUpdate() override { OnLastEndUpdate(); }

 private:
  bool FChangedDeferred = false;
};

// One range of the selection. Its bounds follow the text through edits like any interval; a
// move of either bound raises Changed, or marks the item changed while its updates are locked.
class TdxSelectionItem : public TdxChangeableDocumentInterval {
 public:
  explicit TdxSelectionItem(TdxCustomPieceTable* APieceTable) : TdxChangeableDocumentInterval(APieceTable) {}

  void SetStart(int32_t AValue) override;
  void SetEnd(int32_t AValue) override;
  int32_t LeftOffset() const { return FLeftOffset; }
  void SetLeftOffset(int32_t AValue) { FLeftOffset = AValue; }
  int32_t RightOffset() const { return FRightOffset; }
  void SetRightOffset(int32_t AValue) { FRightOffset = AValue; }
  bool IsCovered() const { return FIsCovered; }
  void SetIsCovered(bool AValue) { FIsCovered = AValue; }
  // The item stands for one row of selected table cells.
  bool IsSelectionInTable() const { return FIsSelectionInTable; }
  void SetIsSelectionInTable(bool AValue) { FIsSelectionInTable = AValue; }
  // The multi-selection step that made the item.
  int32_t Generation() const { return FGeneration; }
  void SetGeneration(int32_t AValue) { FGeneration = AValue; }
  bool IsChanged() const { return FIsChanged; }
  void SetIsChanged(bool AValue) { FIsChanged = AValue; }
  // The caret at the item's end belongs to the end of the previous row.
  bool UsePreviousBoxBounds() const { return FUsePreviousBoxBounds; }
  void SetUsePreviousBoxBounds(bool AValue) { FUsePreviousBoxBounds = AValue; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void CancelUpdate() { EndUpdate(); }
  bool IsUpdateLocked() const { return FUpdateCount > 0; }

  // The start (end) as a caret would take it: for an empty item inside a word, with AAllowExpand,
  // the start (end) of that word.
  TdxDocumentModelPosition CalculateStartPosition(bool AAllowExpand);
  TdxDocumentModelPosition CalculateEndPosition(bool AAllowExpand);
  int32_t GetStartParagraphIndex() const;
  // An item that ends right after a paragraph mark ends in that paragraph.
  int32_t GetEndParagraphIndex() const;
  // Recomputes both bounds from their log positions.
  void UpdatePositions();

  void OnChanged(bool AStartChanged, bool AEndChanged) override;

  platform::MulticastEvent<TdxSelectionItem*> Changed;
  // A bound was set to another position by a caller (not moved along by an edit of the text).
  platform::MulticastEvent<TdxSelectionItem*> BoundSet;

 protected:
  void OnChangedCore() override;

 private:
  int32_t FUpdateCount = 0;
  int32_t FRightOffset = 0;
  bool FIsCovered = false;
  bool FIsSelectionInTable = false;
  int32_t FLeftOffset = 0;
  int32_t FGeneration = 0;
  bool FIsChanged = false;
  bool FUsePreviousBoxBounds = false;
};

// The item of a model that keeps no selection: always at 0, deaf to edits, never changed.
class TdxEmptySelectionItem : public TdxSelectionItem {
 public:
  using TdxSelectionItem::TdxSelectionItem;
  int32_t Start() const override { return 0; }
  int32_t End() const override { return 0; }
  void SetStart(int32_t) override {}
  void SetEnd(int32_t) override {}
  void OnChanged(bool, bool) override {}
  void UpdateStartPosition() override {}
  void UpdateEndPosition() override {}

 protected:
  void ParagraphInserted(int32_t, int32_t, int32_t) override {}
  void ParagraphRemoved(int32_t, int32_t, int32_t) override {}
  void ParagraphMerged(int32_t, int32_t, int32_t) override {}
  void RunInserted(int32_t, int32_t, int32_t, int32_t) override {}
  void RunsJoined(int32_t, int32_t, int32_t, int32_t) override {}
  void RunRemoved(int32_t, int32_t, int32_t, int32_t) override {}
  void RunSplit(int32_t, int32_t, int32_t) override {}
  void RunMerged(int32_t, int32_t, int32_t) override {}
  void RunUnmerged(int32_t, int32_t, int32_t) override {}
};

// The document's selection: one or more items in one piece table, the last of them active.
// Several items come from multi-selection or from rows of selected table cells.
class TdxSelection : public TdxSimpleSelection {
 public:
  explicit TdxSelection(TdxCustomPieceTable* APieceTable);
  ~TdxSelection() override;

  // Position of the active item.
  int32_t Start() const override { return ActiveSelection()->Start(); }
  int32_t End() const override { return ActiveSelection()->End(); }
  // Also removes every other item that lies within the active one.
  void SetStart(int32_t AValue) override;
  // Also removes every other item that holds the new end strictly inside.
  void SetEnd(int32_t AValue) override;
  void SetInterval(int32_t AStart, int32_t AEnd);
  // Whoever sets a bound of an item (through these setters or the item's own) leaves the table
  // cells to the selection: they are found again from the bounds as a selection command finds
  // them (the start cell at the start, then the end followed into the table), the rows of the old
  // cells going with them, at the end of the outermost update, or, for bounds set outside any
  // update, when the cells are next read or an update begins. The range may be split into its
  // rows of cells, but the bounds never move: where the cells would take in more or less than
  // they hold, the cells are the start's alone. A caller that sets the cells
  // itself afterwards (SetStartCell, UpdateTableSelectionStart, UpdateTableSelectionEnd,
  // ManuallySetTableSelectionStructureAndChangeSelection, SetSelectedCells) keeps what it set.
  void BeginUpdate() override;
  void EndUpdate() override;
  // Undo and redo give back the bounds exactly as they were kept: when the cells of a command
  // would move them (a range into a table from outside, part of a cell), the bounds stay and the
  // cells are those of the start.
  void RestoreSelection(const TdxSelectionPersistentInfo& AInfo) override;
  void CancelUpdate() override;
  // The bounds set since the cells were last set stay with the cells as they are: the caller (a
  // selection command) decided the cells for them itself.
  void KeepSelectedCells() { FSelectedCellsOutdated = false; }
  // Bounds were set since the cells were: the cells are to be found again.
  bool SelectedCellsOutdated() const { return FSelectedCellsOutdated; }
  int32_t NormalizedStart() const override { return ActiveSelection()->NormalizedStart(); }
  int32_t NormalizedEnd() const override { return ActiveSelection()->NormalizedEnd(); }
  int32_t Length() const override { return ActiveSelection()->Length(); }
  int32_t VirtualEnd() const;
  int32_t NormalizedVirtualEnd() const;
  const TdxRunInfo& Interval() const { return ActiveSelection()->Interval(); }
  bool UsePreviousBoxBounds() const override { return ActiveSelection()->UsePreviousBoxBounds(); }
  void SetUsePreviousBoxBounds(bool AValue) { ActiveSelection()->SetUsePreviousBoxBounds(AValue); }
  TdxSelectionItem* ActiveSelection() const { return FItems.Last(); }
  TdxSelectionItem* First() const { return FItems.First(); }
  bool IsMultiSelection() const { return FItems.Count() > 1; }
  int32_t ItemCount() const { return FItems.Count(); }
  // An index outside the items raises "List index out of bounds (%d)".
  TdxSelectionItem* Items(int32_t AIndex) const { return FItems.Get(AIndex); }
  int32_t SelectionGeneration() const { return FSelectionGeneration; }

  bool IsSelectionChanged() const override;
  void SetIsSelectionChanged(bool AValue) override;

  // Multi-selection.
  void BeginMultiSelection(TdxCustomPieceTable* APieceTable);
  void BeginMultiSelection(std::unique_ptr<TdxSelectionItem> AItem);
  // The item becomes the active one.
  void AddSelection(std::unique_ptr<TdxSelectionItem> AItem);
  void ClearMultiSelection(int32_t AFrom = 0) override;
  // Drops empty items while more than one is left.
  void ClearOutdatedItems() override;
  // Drops the table-cell items of the current step but the active one.
  void ClearSelectionInTable();
  void Delete(int32_t AIndex);
  // Takes the range out of every item: an item inside it goes, one holding it strictly is split
  // in two (the second part added at the end), one overlapping it is cut back.
  void Unselect(int32_t AStart, int32_t AEnd);
  void TryMergeByActiveSelection();
  // The last ANewCount items are new; older items overlapping them go with their whole step.
  void RemoveIntersectedSelectionItems(int32_t ANewCount);

  // Queries.
  bool IsFloatingObjectSelected() const;
  bool IsInlinePictureSelected() const;
  // (normalized start, length) of every item, by start.
  TdxSelectionRangeCollection GetSortedSelectionCollection() const;
  // The paragraphs of every item in item order; a paragraph may appear more than once.
  std::vector<TdxParagraphBase*> GetSelectedParagraphs() const;

  // Table cells. The structure describes the cells the selection covers: the cell it started in,
  // or the cells row by row (one item per row). Outside tables the start-cell structure is empty.
  // Outside an update, bounds set since the cells were set are given their cells first.
  TdxSelectedTableStructureBase* SelectedCells() const;
  void SetSelectedCells(std::unique_ptr<TdxSelectedTableStructureBase> AValue);
  void SetStartCell(int32_t ALogPosition);
  // A structure that refers to the leaving item is dropped at once, so that it never points at
  // a cell or row outside the document (an undone insertion keeps its rows in the history, and
  // a later edit frees them). The start cell is found again from the selection's start at the
  // end of the outermost update, when the tables are whole again.
  void OnTableItemLeaving(const TdxTable* ATable, const TdxTableRow* ARow,
                          const TdxTableCell* ACell) override;
  // The start (end) was moved to ALogPosition: the cell structure and the items follow, and a
  // bound that left a table from inside (or entered one) moves to the boundary of a row.
  void UpdateTableSelectionStart(int32_t ALogPosition);
  void UpdateTableSelectionEnd(int32_t ALogPosition, bool AConsiderCellStart = false);
  void ManuallySetTableSelectionStructureAndChangeSelection(TdxTableCell* AStartCell, TdxTableCell* AEndCell,
                                                            bool AIsColumnSelected = false);
  bool IsWholeSelectionInOneTable() const;
  std::vector<TdxTableRow*> GetSelectedTableRows() const;
  static bool FirstCellIsParentCellForSecondCellsTable(const TdxTableCell* AFirstCell,
                                                       const TdxTableCell* ASecondCell);
  static bool FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(TdxTableCell* AFirstCell,
                                                                                  TdxTableCell* ASecondCell);

  // Structure changes of the own piece table reach every item.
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
  void OnFieldRemoved(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override;
  void OnFieldInserted(TdxCustomPieceTable* APieceTable, int32_t AFieldIndex) override;
  // Splits inside the bracket are not passed on; the items recompute their bounds at its end.
  void OnBeginMultipleRunSplit(TdxCustomPieceTable* APieceTable) override;
  void OnEndMultipleRunSplit(TdxCustomPieceTable* APieceTable) override;

 protected:
  virtual std::unique_ptr<TdxSelectionItem> CreateSelectionItem(TdxCustomPieceTable* APieceTable);
  void OnLastEndUpdate() override;
  void OnLastCancelUpdate() override { OnLastEndUpdate(); }
  // Starts over with one item of CreateSelectionItem's class; a descendant's constructor calls
  // it again so that its own item class is used.
  void ResetItems();

 private:
  void Subscribe(TdxSelectionItem& AItem);
  void OnItemBoundSet();
  bool ShouldSynchronizeSelectedCells() const;
  // The cells of the bounds, found now when they are outdated and no update is open.
  void SynchronizeSelectedCellsWhenRead() const;
  // The cells (and their rows of items) found again from the active item's bounds.
  void SynchronizeSelectedCells();
  // Bounds set while the cells are being set belong to the cells: they never mark them outdated.
  class TCellsUpdate {
   public:
    explicit TCellsUpdate(TdxSelection& ASelection) : FSelection(ASelection) {
      ++FSelection.FCellsUpdateDepth;
    }
    ~TCellsUpdate() {
      if (--FSelection.FCellsUpdateDepth == 0) FSelection.FSelectedCellsOutdated = false;
    }
    TCellsUpdate(const TCellsUpdate&) = delete;
    TCellsUpdate& operator=(const TCellsUpdate&) = delete;

   private:
    TdxSelection& FSelection;
  };

  void RemoveAt(int32_t AIndex);
  void RemoveItemsWithin(int32_t AStart, int32_t AEnd);
  void RemoveItemsHolding(int32_t APosition);
  template <typename TNotify>
  void ForEachItem(TdxCustomPieceTable* APieceTable, TNotify ANotify);

  TdxTableCell* CellAt(int32_t ALogPosition) const;
  void ChangeSelectionFromCells(const TdxSelectedCellsCollection& ACells);
  void SetSelectedCellsCore(std::unique_ptr<TdxSelectedTableStructureBase> AValue);
  void MoveEndToRowBoundary(TdxTableCell* ACell, int32_t ANestingLevel, bool ABackward);

  platform::OwningPtrList<TdxSelectionItem> FItems;  // never empty
  std::unique_ptr<TdxSelectedTableStructureBase> FSelectedCells;
  bool FSelectedCellsDropped = false;   // the start cell is to be found again
  bool FSelectedCellsOutdated = false;  // bounds were set since the cells were
  bool FRestoredBounds = false;         // the outdated bounds are restored ones: they stay
  int32_t FCellsUpdateDepth = 0;
  int32_t FSelectionGeneration = 0;
  int32_t FMultipleRunSplitDepth = 0;
};

// The selection of a model that needs none: its items stay at 0 whatever is edited.
class TdxEmptySelection : public TdxSelection {
 public:
  explicit TdxEmptySelection(TdxCustomPieceTable* APieceTable);

 protected:
  std::unique_ptr<TdxSelectionItem> CreateSelectionItem(TdxCustomPieceTable* APieceTable) override {
    return std::make_unique<TdxEmptySelectionItem>(APieceTable);
  }
};
