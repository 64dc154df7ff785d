#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GapOwningPtrList.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"
#include "richedit/model/tables/Table.h"

class TdxParagraphBase;
class TdxPieceTable;
class TdxTableCellNode;

// The children of a cell node, sorted by the first paragraph of their cells; owns them.
class TdxTableCellNodeSortedList {
 public:
  TdxTableCellNodeSortedList() = default;
  ~TdxTableCellNodeSortedList();
  TdxTableCellNodeSortedList(const TdxTableCellNodeSortedList&) = delete;
  TdxTableCellNodeSortedList& operator=(const TdxTableCellNodeSortedList&) = delete;

  int32_t Count() const { return FItems.Count(); }
  TdxTableCellNode* Items(int32_t AIndex) const { return FItems.Get(AIndex); }
  // The found position, or the complement of the insertion point. AComparable(node) is 0 for a
  // match, negative to search on the right, positive to search on the left.
  template <typename TComparable>
  int32_t BinarySearch(const TComparable& AComparable) const;
  // Sorted insertion. A node whose cell starts where a sibling's starts is kept too, ordered
  // after siblings that end earlier: an emptied cell shares its first paragraph with the cell
  // after it, and dropping either would lose a cell range.
  void Add(std::unique_ptr<TdxTableCellNode> ANode);
  void Insert(int32_t AIndex, std::unique_ptr<TdxTableCellNode> ANode);
  std::unique_ptr<TdxTableCellNode> Extract(int32_t AIndex);

 private:
  // The cells of a long document's top-level tables come and go in series (a paste, a deletion
  // of many tables), so the list keeps a gap at its last edit.
  platform::GapOwningPtrList<TdxTableCellNode> FItems;
};

// A node of the containment tree of cells: its children are the cells of the tables nested in
// its cell. The root has no cell.
class TdxTableCellNode {
 public:
  explicit TdxTableCellNode(TdxTableCell* ACell) : FCell(ACell) {}
  virtual ~TdxTableCellNode();
  TdxTableCellNode(const TdxTableCellNode&) = delete;
  TdxTableCellNode& operator=(const TdxTableCellNode&) = delete;

  virtual TdxTableCell* Cell() const { return FCell; }
  // None until the node first had a child.
  virtual TdxTableCellNodeSortedList* ChildNodes() const { return FChildNodes.get(); }
  virtual void SetChildNodes(std::unique_ptr<TdxTableCellNodeSortedList> AValue) {
    FChildNodes = std::move(AValue);
  }
  virtual std::unique_ptr<TdxTableCellNode> GetCellSubTree(int32_t AStartParagraphIndex,
                                                           int32_t AEndParagraphIndex,
                                                           int32_t AFromNestedLevel);
  std::unique_ptr<TdxTableCellNode> GetReference();

  void Add(TdxTableCell* ACell);
  // Whether the cell was found and taken out of the tree below this node.
  bool Remove(TdxTableCell* ACell);
  TdxTableCell* GetCellByParagraphIndex(int32_t AParagraphIndex);
  TdxTableCell* GetCellByNestingLevel(int32_t AParagraphIndex, int32_t ANestingLevel);
  void GetCellsByParagraphIndex(int32_t AParagraphIndex, int32_t ANestedLevel, TdxTableCellList& AResult);
  bool IsParagraphInCell(int32_t AParagraphIndex);
  void OnParagraphInserted(int32_t AParagraphIndex, const std::vector<TdxTableCell*>& APath, size_t ADepth);
  void OnParagraphRemove(int32_t AParagraphIndex);
  void ResetCachedTableLayoutInfo(int32_t AFrom, int32_t ATo);

  // The position of the child whose cell holds the paragraph, or the complement of where it
  // would be; the complement of 0 when the node has no children.
  int32_t SearchChild(int32_t AParagraphIndex) const;
  void Shift(int32_t ADelta);
  // This node's cell and every cell below it read through AShift from now on.
  void SetParagraphIndexShift(const std::shared_ptr<TdxCellParagraphIndexShift>& AShift);

 private:
  void RemoveChild(int32_t AIndex);
  void ShiftChildren(int32_t AFrom, int32_t ADelta);
  TdxTableCellNodeSortedList& EnsureChildNodes();

  TdxTableCell* FCell;  // not owned; none at the root
  std::unique_ptr<TdxTableCellNodeSortedList> FChildNodes;
};

// Stands for a node of the manager's tree in a sub tree handed out: its cell and children are
// the referenced node's, so freeing the reference frees nothing of the tree.
class TdxTableCellNodeReference : public TdxTableCellNode {
 public:
  explicit TdxTableCellNodeReference(TdxTableCellNode* ANode) : TdxTableCellNode(nullptr), FNode(ANode) {}
  TdxTableCell* Cell() const override { return FNode->Cell(); }
  TdxTableCellNodeSortedList* ChildNodes() const override { return FNode->ChildNodes(); }
  void SetChildNodes(std::unique_ptr<TdxTableCellNodeSortedList> AValue) override {
    FNode->SetChildNodes(std::move(AValue));
  }
  TdxTableCellNode* Node() const { return FNode; }

 private:
  TdxTableCellNode* FNode;  // not owned
};

// The containment tree of a piece table's cells. A paragraph inserted or removed moves every
// outermost cell after it; those trailing outermost cells, with all they hold, read their indices
// through one shared shift, so that a series of edits at an advancing point (a paste, a deletion)
// moves them by changing one number. The group is widened or narrowed one outermost table at a
// time when an edit lands elsewhere, and dissolved before the tree's structure changes, so every
// cell reads its exact indices at all times.
class TdxTableCellTree {
 public:
  TdxTableCellTree() : FRoot(std::make_unique<TdxTableCellNode>(nullptr)) {}
  TdxTableCellNode* Root() const { return FRoot.get(); }
  void Add(TdxTableCell* ACell);
  void Remove(TdxTableCell* ACell);
  void Clear();

  void OnParagraphInserted(int32_t AParagraphIndex, const std::vector<TdxTableCell*>& APath);
  void OnParagraphRemove(int32_t AParagraphIndex);

  // Off: every edit moves each later cell at once (the plain way, kept to check the shared one).
  bool SharedShifts() const { return FSharedShifts; }
  void SetSharedShifts(bool AValue);
  // How many outermost cells now read through the shared shift.
  int32_t SharedShiftCellCount() const { return FSharedCount; }

 private:
  // Moves every outermost cell from AFrom on, with its nested cells, by ADelta.
  void ShiftOutermostFrom(int32_t AFrom, int32_t ADelta);
  // Makes the outermost cells from AFrom on, and only those, the shared group.
  void MoveSharedBoundary(int32_t AFrom);
  // Every cell back on its own indices.
  void DissolveSharedGroup() { MoveSharedBoundary(OutermostCount()); }
  int32_t OutermostCount() const;

  std::unique_ptr<TdxTableCellNode> FRoot;
  std::shared_ptr<TdxCellParagraphIndexShift> FShift;
  int32_t FSharedCount = 0;  // trailing outermost cells in the group
  bool FSharedShifts = true;
};

// Finds the cells that hold paragraphs and keeps the cells' paragraph ranges in step with
// paragraph edits, through a containment tree of cells with one binary search per level.
class TdxTableCellsManager : public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxTableCellsManager(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}

  TdxTableCellTree* CellTree() const { return const_cast<TdxTableCellTree*>(&FCellTree); }
  void Clear() { FCellTree.Clear(); }

  void InitializeTableCell(TdxTableCell* ACell, int32_t AStartParagraphIndex, int32_t AEndParagraphIndex);
  void ConvertParagraphsIntoTableCells(TdxTableRow* ARow, int32_t AParagraphIndex, int32_t AParagraphCount);
  // A table over ARowCount × ACellCount single paragraphs from AFirstParagraphIndex on, nested in
  // the cell that holds that paragraph, added to the piece table's tables. The caller owns it
  // only once it leaves the collection.
  TdxTable* CreateTableCore(int32_t AFirstParagraphIndex, int32_t ARowCount, int32_t ACellCount);
  void InsertTable(TdxTable* ATable);
  void RemoveTable(TdxTable* ATable);
  void RemoveTableCell(TdxTableCell* ACell);
  void RevertParagraphsFromTableCells(TdxTableRow* ARow,
                                      std::vector<std::unique_ptr<TdxTableCell>>* AExtracted = nullptr);

  // False when no paragraph stands in a cell: a root without a cell or children gives none for
  // every paragraph, whose index (a walk of the paragraph tree) is then not needed.
  bool HasCells() const;
  bool IsInCell(int32_t AParagraphIndex) const {
    return FCellTree.Root()->IsParagraphInCell(AParagraphIndex);
  }
  bool IsInCell(const TdxParagraphBase& AParagraph) const;
  TdxTableCell* GetCell(int32_t AParagraphIndex) const {
    return FCellTree.Root()->GetCellByParagraphIndex(AParagraphIndex);
  }
  TdxTableCell* GetCell(const TdxParagraphBase& AParagraph) const;
  TdxTableCell* GetCellByNestingLevel(int32_t AParagraphIndex, int32_t ANestingLevel) const {
    return FCellTree.Root()->GetCellByNestingLevel(AParagraphIndex, ANestingLevel);
  }
  TdxTableCellList GetCellsByParagraphIndex(int32_t AParagraphIndex, int32_t ANestedLevel) const;
  std::unique_ptr<TdxTableCellNode> GetCellSubTree(int32_t AStartParagraphIndex, int32_t AEndParagraphIndex,
                                                   int32_t AFromNestedLevel) const {
    return FCellTree.Root()->GetCellSubTree(AStartParagraphIndex, AEndParagraphIndex, AFromNestedLevel);
  }
  void ResetCachedTableLayoutInfo(int32_t AFrom, int32_t ATo);

  // Resets the merged formatting of paragraphs AFirst to ALast and their runs (clamped to the
  // piece table). While a deferral is held the ranges only gather, and its end resets their span
  // once: a reader that builds cells nested deep would otherwise reset each paragraph once for
  // every cell and table around it.
  void ResetParagraphsFormatting(int32_t AFirst, int32_t ALast) const;
  void BeginParagraphResetDeferral() { ++FResetDeferral; }
  void EndParagraphResetDeferral();

  // IdxDocumentModelStructureChangedListener: only paragraph changes move cells.
  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                           int32_t ARunIndex, const TdxTableCell* ACell, bool AIsParagraphMerged,
                           int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                          int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                         int32_t ARunIndex, int32_t AHistoryNotificationId) override;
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

 private:
  // The cell's table and style take part in its paragraphs' merged formatting: the paragraphs
  // and their runs merge again once a cell comes or goes.
  void ResetCellParagraphsFormatting(const TdxTableCell* ACell) const;
  void AddToTree(TdxTableCell* ACell);
  void RemoveFromTree(TdxTableCell* ACell);

  TdxTableCellTree FCellTree;
  TdxPieceTable* FPieceTable;  // not owned
  int32_t FResetDeferral = 0;
  mutable int32_t FDeferredResetFirst = INT32_MAX;
  mutable int32_t FDeferredResetLast = -1;
};

// Turns paragraphs into a table and back. Execute creates the table; while undone the item owns
// it, so that later items that name its cells find the same objects on redo.
class TdxCreateTableHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxCreateTableHistoryItem(TdxPieceTable* APieceTable, int32_t AFirstParagraphIndex, int32_t ARowCount,
                            int32_t ACellCount);
  ~TdxCreateTableHistoryItem() override;
  TdxPieceTable* PieceTable() const;
  TdxTable* Table() const { return FTable; }
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FFirstParagraphIndex;
  int32_t FRowCount;
  int32_t FCellCount;
  TdxTable* FTable = nullptr;  // owned while FOwnTable
  bool FOwnTable = false;
};

// Takes a table out of the document, leaving its paragraphs; while done the item owns the table.
class TdxDeleteTableHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxDeleteTableHistoryItem(TdxPieceTable* APieceTable, TdxTable* ADeletedTable);
  ~TdxDeleteTableHistoryItem() override;
  TdxPieceTable* PieceTable() const;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxTable* FDeletedTable;  // owned while FOwnDeletedTable
  bool FOwnDeletedTable = false;
};

// Appends one single-paragraph cell per paragraph to a row; undo takes exactly those cells out
// again and keeps them for the redo.
class TdxConvertParagraphsIntoTableRowHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxConvertParagraphsIntoTableRowHistoryItem(TdxPieceTable* APieceTable, TdxTableRow* ARow,
                                              int32_t AParagraphIndex, int32_t AParagraphCount);
  TdxPieceTable* PieceTable() const;
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FParagraphIndex;
  int32_t FParagraphCount;
  TdxTableRow* FRow;                                     // not owned
  std::vector<std::unique_ptr<TdxTableCell>> FNewCells;  // waiting to be added
};

// Moves one end of a cell's paragraph range; the cell is found by its position in the document,
// so the item works on whatever cell stands there at undo and redo.
class TdxChangeCellParagraphIndexCoreHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxChangeCellParagraphIndexCoreHistoryItem(TdxPieceTable* APieceTable, TdxTableCell* ACell,
                                             int32_t AParagraphIndex);
  TdxPieceTable* PieceTable() const;

 protected:
  void RedoCore() override { SetIndex(*GetCell(), FParagraphIndex); }
  void UndoCore() override { SetIndex(*GetCell(), FPreviousParagraphIndex); }
  virtual void SetIndex(TdxTableCell& ACell, int32_t AValue) = 0;
  TdxTableCell* GetCell() const;

  int32_t FParagraphIndex;
  int32_t FTableCellIndex;
  int32_t FTableRowIndex;
  int32_t FTableIndex;
  int32_t FPreviousParagraphIndex = -1;
};

class TdxChangeCellStartParagraphIndexHistoryItem : public TdxChangeCellParagraphIndexCoreHistoryItem {
 public:
  TdxChangeCellStartParagraphIndexHistoryItem(TdxPieceTable* APieceTable, TdxTableCell* ACell,
                                              int32_t AParagraphIndex)
      : TdxChangeCellParagraphIndexCoreHistoryItem(APieceTable, ACell, AParagraphIndex) {
    FPreviousParagraphIndex = ACell->StartParagraphIndex();
  }

 protected:
  void SetIndex(TdxTableCell& ACell, int32_t AValue) override { ACell.SetStartParagraphIndex(AValue); }
};

class TdxChangeCellEndParagraphIndexHistoryItem : public TdxChangeCellParagraphIndexCoreHistoryItem {
 public:
  TdxChangeCellEndParagraphIndexHistoryItem(TdxPieceTable* APieceTable, TdxTableCell* ACell,
                                            int32_t AParagraphIndex)
      : TdxChangeCellParagraphIndexCoreHistoryItem(APieceTable, ACell, AParagraphIndex) {
    FPreviousParagraphIndex = ACell->EndParagraphIndex();
  }

 protected:
  void SetIndex(TdxTableCell& ACell, int32_t AValue) override { ACell.SetEndParagraphIndex(AValue); }
};
