#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItemRuns.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetTableItem;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableView;
class TdxSpreadSheetHistoryCellChangesCommand;

// A command about one cell position of a worksheet.
class TdxSpreadSheetHistoryCellCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryCellCommand(TdxSpreadSheetTableView* AView, int32_t AColumn, int32_t ARow)
      : FView(AView), FColumn(AColumn), FRow(ARow) {}
  static std::unique_ptr<TdxSpreadSheetHistoryCellCommand> CreateEx(TdxSpreadSheetCell* ACell);

  TdxSpreadSheetTableView* Sheet() const { return FView; }
  int32_t Column() const { return FColumn; }
  int32_t Row() const { return FRow; }

  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  // Repeated changes of one cell outside brackets form one undo step.
  bool CompatibleWith(const TdxSpreadSheetHistoryCustomCommand& ACommand) const override;

 protected:
  TdxSpreadSheetTableView* FView;  // not owned
  int32_t FColumn;
  int32_t FRow;
};

// Records the creation of a cell, made before the cell exists; undo removes the cell (and the
// row and column items that were made for it).
class TdxSpreadSheetHistoryCreateCellCommand : public TdxSpreadSheetHistoryCellCommand {
 public:
  using TdxSpreadSheetHistoryCellCommand::TdxSpreadSheetHistoryCellCommand;
  void Initialize() override;
  void Undo() override;
  void Redo() override;

 private:
  friend class TdxSpreadSheetHistoryCellChangesCommand;
  bool FCellExisted = false;
  bool FRowExisted = false;
  bool FColumnExisted = false;
};

// Keeps a cell's content as its native record; undo and redo exchange it with the current one.
class TdxSpreadSheetHistoryChangeCellCommand : public TdxSpreadSheetHistoryCellCommand {
 public:
  explicit TdxSpreadSheetHistoryChangeCellCommand(TdxSpreadSheetCell* ACell);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  friend class TdxSpreadSheetHistoryCellChangesCommand;
  void Exchange();
  std::vector<uint8_t> FData;
};

// Keeps the style of a cell, or of a row or column item, by reference; undo and redo exchange it
// with the target's current style (the cell or item is created when missing).
class TdxSpreadSheetHistoryChangeCellStyleCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryChangeCellStyleCommand(TdxSpreadSheetCell* ACell);
  // The cell's style before an edit that has already ended.
  TdxSpreadSheetHistoryChangeCellStyleCommand(TdxSpreadSheetCell* ACell,
                                              TdxSpreadSheetCellStyleHandle* AStyleHandle);
  explicit TdxSpreadSheetHistoryChangeCellStyleCommand(TdxSpreadSheetTableItem* AItem);

  bool IsCellTarget(const TdxSpreadSheetTableView* AView, int32_t AColumn, int32_t ARow) const {
    return FItems == nullptr && FView == AView && FColumn == AColumn && FRow == ARow;
  }
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  bool CompatibleWith(const TdxSpreadSheetHistoryCustomCommand& ACommand) const override;
  bool IsCellStyleCommand() const override { return true; }
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 protected:
  friend class TdxSpreadSheetHistoryCellChangesCommand;
  void Exchange();

  TdxSpreadSheetTableView* FView = nullptr;  // not owned; the cell's sheet
  int32_t FColumn = -1;
  int32_t FRow = -1;
  TdxSpreadSheetTableItems* FItems = nullptr;  // not owned; set for an item target
  int32_t FItemIndex = -1;
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> FStyleHandle;
};

// Recorded before a cell is freed: undo brings its style back (its content comes back through a
// change-cell command recorded with it); redo frees the cell again.
class TdxSpreadSheetHistoryDeleteCellCommand : public TdxSpreadSheetHistoryChangeCellStyleCommand {
 public:
  explicit TdxSpreadSheetHistoryDeleteCellCommand(TdxSpreadSheetCell* ACell)
      : TdxSpreadSheetHistoryChangeCellStyleCommand(ACell) {}
  void Redo() override;
};

// The cells made, the contents changed and the cell styles changed, one after another on one
// sheet, by one step over many cells (a fill, a paste, a bracket of edits): one command holds
// them as small entries in the order they were recorded, where a command object for each
// would cost several times the cells themselves. Undo runs the entries last to first, redo first
// to last, each exactly as the single command it stands for.
class TdxSpreadSheetHistoryCellChangesCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryCellChangesCommand(TdxSpreadSheetTableView* AView) : FView(AView) {}

  // Whether ACommand is a create, change or cell-style command that an instance can take.
  static bool CanTake(const TdxSpreadSheetHistoryCustomCommand& ACommand);
  // An instance for ACommand's sheet that has taken ACommand; none when it cannot be taken.
  static std::unique_ptr<TdxSpreadSheetHistoryCellChangesCommand> Make(
      TdxSpreadSheetHistoryCustomCommand& ACommand);
  // Takes over what ACommand records (its state moves here); false, and nothing changes, when
  // ACommand cannot be taken or is about another sheet.
  bool Take(TdxSpreadSheetHistoryCustomCommand& ACommand);
  int32_t EntryCount() const { return static_cast<int32_t>(FEntries.size()); }
  // Gives back the room the lists reserved for growth.
  void Compact();

  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  // As the single commands: when every entry is about one cell, the changes of that cell join.
  bool CompatibleWith(const TdxSpreadSheetHistoryCustomCommand& ACommand) const override;
  bool IsCellStyleCommand() const override { return FStyleCount > 0; }
  void Undo() override;
  void Redo() override;

 private:
  // CreateAndChange: a cell made and then given its first content, the most common pair.
  enum class TKind : uint8_t { Create, Change, Style, CreateAndChange };
  struct TEntry {
    int32_t Row;
    uint16_t Column;
    TKind Kind;
    uint8_t Flags;  // Create: bit 0 the cell existed, bit 1 the row, bit 2 the column
    uint32_t Data;  // a content record's offset in FData; Style: the handle's index in FStyles
  };
  static bool HasRecord(TKind AKind) { return AKind == TKind::Change || AKind == TKind::CreateAndChange; }
  static TdxSpreadSheetTableView* SheetOf(const TdxSpreadSheetHistoryCustomCommand& ACommand);
  void Replay(bool AUndo);

  TdxSpreadSheetTableView* FView;  // not owned
  std::vector<TEntry> FEntries;
  std::vector<uint8_t> FData;  // the content records, in entry order
  std::vector<platform::CountedHandle<TdxSpreadSheetCellStyleHandle>> FStyles;
  int32_t FStyleCount = 0;
  bool FOneCell = true;  // every entry is about the first entry's cell
};

// Keeps a row's or column's size, flags and style; undo and redo exchange them with the item's.
class TdxSpreadSheetHistoryChangeItemCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryChangeItemCommand(TdxSpreadSheetTableItem* AItem);

  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 protected:
  struct TState {
    platform::CountedHandle<TdxSpreadSheetCellStyleHandle> StyleHandle;
    int32_t Size = 0;
    uint8_t Flags = 0;  // bit 0 custom size, bit 1 default size, bit 2 visible
  };
  static TState Capture(TdxSpreadSheetTableItem& AItem);
  // Creates the item when missing and gives it AState.
  void Apply(const TState& AState);
  void Exchange();

  TdxSpreadSheetTableItems* FItems;  // not owned
  int32_t FIndex;
  TState FState;
};

// Recorded before a row or column item is freed: undo re-creates it with its values, redo frees it.
class TdxSpreadSheetHistoryDeleteItemCommand : public TdxSpreadSheetHistoryChangeItemCommand {
 public:
  using TdxSpreadSheetHistoryChangeItemCommand::TdxSpreadSheetHistoryChangeItemCommand;
  void Undo() override { Apply(FState); }
  void Redo() override;
};

// Keeps the runs of a range of rows or columns (see TdxSpreadSheetTableItems::Runs); undo and
// redo exchange them with the range's.
class TdxSpreadSheetHistoryChangeItemRunsCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryChangeItemRunsCommand(TdxSpreadSheetTableItems* AItems, int32_t AFirst, int32_t ALast);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  TdxSpreadSheetTableItems* FItems;  // not owned
  int32_t FFirst;
  int32_t FLast;
  std::vector<TdxSpreadSheetTableItemRun> FRuns;
};

// Keeps the default row height or column width of a sheet.
class TdxSpreadSheetHistoryChangeDefaultSizeCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryChangeDefaultSizeCommand(TdxSpreadSheetTableItems* AItems);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  TdxSpreadSheetTableItems* FItems;  // not owned
  int32_t FSize;
};

// A command about one outline group, found again through the child indexes from the root.
class TdxSpreadSheetHistoryCustomGroupCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryCustomGroupCommand(TdxSpreadSheetTableItemGroup* AGroup);

 protected:
  static std::vector<int32_t> PathOf(const TdxSpreadSheetTableItemGroup* AGroup);
  // None when the path leads nowhere any more.
  TdxSpreadSheetTableItemGroup* FindGroup(const std::vector<int32_t>& APath) const;

  TdxSpreadSheetTableItemGroups* FGroups;  // not owned
  std::vector<int32_t> FPath;
};

// Keeps a group's start and finish; undo and redo exchange them with the group's.
class TdxSpreadSheetHistoryChangeGroupRangeCommand : public TdxSpreadSheetHistoryCustomGroupCommand {
 public:
  explicit TdxSpreadSheetHistoryChangeGroupRangeCommand(TdxSpreadSheetTableItemGroup* AGroup);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  int32_t FStartIndex;
  int32_t FFinishIndex;
};

class TdxSpreadSheetCustomFormula;

// Keeps the text a cell formula had before something outside the cell changed it (a renamed or
// removed sheet); undo gives the anchor cell that text again. Redo needs nothing: redoing the
// outside change rewrites the formula itself.
class TdxSpreadSheetHistoryFormulaChangedCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryFormulaChangedCommand(const TdxSpreadSheetCustomFormula& AFormula,
                                             const String& AText);
  void Undo() override;

 private:
  TdxSpreadSheetTableView* FView;  // not owned; none for a formula outside a worksheet
  int32_t FAnchorRow;
  int32_t FAnchorColumn;
  String FText;
};

class TdxSpreadSheetTableRowCells;

// Records a shift of indexes: of the items of a row or column list themselves, or of the cells of
// one row. Undo shifts back; what the shift pushed off the grid comes back through the commands
// its destruction recorded before this one.
class TdxSpreadSheetHistoryShiftIndexesCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryShiftIndexesCommand(TdxSpreadSheetTableItems* AItems, int32_t AStartIndex,
                                           int32_t ADelta)
      : FItems(AItems), FRowIndex(-1), FStartIndex(AStartIndex), FDelta(ADelta) {}
  TdxSpreadSheetHistoryShiftIndexesCommand(TdxSpreadSheetTableRowCells* ACells, int32_t AStartIndex,
                                           int32_t ADelta);
  void Undo() override;
  void Redo() override { Shift(FStartIndex, FDelta); }

 private:
  void Shift(int32_t AStartIndex, int32_t ADelta);
  TdxSpreadSheetTableItems* FItems;  // not owned; the rows for a row's cells
  int32_t FRowIndex;                 // -1: the items themselves
  int32_t FStartIndex;
  int32_t FDelta;
};

// Records a cell's move to another position; undo moves it back.
class TdxSpreadSheetHistoryMoveCellCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryMoveCellCommand(TdxSpreadSheetTableItems* ARows, int32_t ASourceRow,
                                       int32_t ASourceColumn, int32_t ATargetRow, int32_t ATargetColumn)
      : FRows(ARows),
        FSourceRow(ASourceRow),
        FSourceColumn(ASourceColumn),
        FTargetRow(ATargetRow),
        FTargetColumn(ATargetColumn) {}
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  void Undo() override { Move(FTargetRow, FTargetColumn, FSourceRow, FSourceColumn); }
  void Redo() override { Move(FSourceRow, FSourceColumn, FTargetRow, FTargetColumn); }

 private:
  void Move(int32_t AFromRow, int32_t AFromColumn, int32_t AToRow, int32_t AToColumn);
  TdxSpreadSheetTableItems* FRows;  // not owned
  int32_t FSourceRow, FSourceColumn, FTargetRow, FTargetColumn;
};

// Records an exchange of two cells' values (sorting); undo and redo exchange them again, so a
// formula goes back and forth as the same formula, not as its text read at a place where its
// relative references may fall off the grid.
class TdxSpreadSheetHistoryExchangeCellValuesCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryExchangeCellValuesCommand(TdxSpreadSheetTableItems* ARows, int32_t ARow1,
                                                 int32_t AColumn1, int32_t ARow2, int32_t AColumn2)
      : FRows(ARows), FRow1(ARow1), FColumn1(AColumn1), FRow2(ARow2), FColumn2(AColumn2) {}
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  TdxSpreadSheetTableItems* FRows;  // not owned
  int32_t FRow1, FColumn1, FRow2, FColumn2;
};

// Records a row's or column's move to another index; undo moves it back.
class TdxSpreadSheetHistoryMoveItemCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryMoveItemCommand(TdxSpreadSheetTableItems* AItems, int32_t AOldIndex, int32_t ANewIndex)
      : FItems(AItems), FOldIndex(AOldIndex), FNewIndex(ANewIndex) {}
  void Undo() override { Move(FNewIndex, FOldIndex); }
  void Redo() override { Move(FOldIndex, FNewIndex); }

 private:
  void Move(int32_t AFrom, int32_t ATo);
  TdxSpreadSheetTableItems* FItems;  // not owned
  int32_t FOldIndex, FNewIndex;
};

// Keeps the whole outline tree of a row or column list; undo and redo exchange it with the
// current tree. One snapshot per operation brings back whatever the operation merged, split or
// clipped, which single-group steps cannot replay while group validation is off during undo.
class TdxSpreadSheetHistoryChangeGroupsCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryChangeGroupsCommand(TdxSpreadSheetTableItemGroups* AGroups,
                                           TdxSpreadSheetTableItemGroupState AState)
      : FGroups(AGroups), FState(std::move(AState)) {}
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  TdxSpreadSheetTableItemGroups* FGroups;  // not owned
  TdxSpreadSheetTableItemGroupState FState;
};

// Adding a sheet. Undo takes the sheet out of the workbook and keeps it, so that the steps made
// on it after it was added, which are in the redo list by then and name the sheet, find it again
// when they are redone; redo puts it back at the place it had and makes it the active sheet.
class TdxSpreadSheetHistoryAddSheetCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryAddSheetCommand(TdxCustomSpreadSheet* ASpreadSheet, TdxSpreadSheetCustomView* ASheet);
  ~TdxSpreadSheetHistoryAddSheetCommand() override;
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  void Undo() override;
  void Redo() override;

 private:
  TdxCustomSpreadSheet* FSpreadSheet;                   // not owned
  TdxSpreadSheetCustomView* FSheet;                     // owned by the workbook while it is in it
  std::unique_ptr<TdxSpreadSheetCustomView> FDetached;  // the sheet while the step is undone
  int32_t FIndex = 0;
};

// What deleting a sheet takes out of the workbook, kept so that the deletion can be undone: the
// sheet itself with everything on it, its place, its cell formulas (out of the calculation while
// the sheet is away) and the names that were scoped to it.
struct TdxSpreadSheetRemovedSheet {
  struct TName {
    String Caption;
    String Reference;
    bool Removed = false;  // a workbook name of that caption existed; else it became that name
  };
  std::unique_ptr<TdxSpreadSheetCustomView> Sheet;
  int32_t Index = 0;
  std::vector<TdxSpreadSheetCustomFormula*> Formulas;  // owned by the sheet's cells
  std::vector<TName> Names;
};

// Deleting a sheet. The sheet leaves the workbook but lives on in the command while the step is
// done: the steps before it, which name the sheet and its cells, stay sound, and the steps on the
// other sheets stay undoable. Undo puts the sheet back at its place, with its formulas, its names
// and the references that other sheets' formulas make to it, and makes it the active sheet.
class TdxSpreadSheetHistoryDeleteSheetCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryDeleteSheetCommand(TdxCustomSpreadSheet* ASpreadSheet,
                                          TdxSpreadSheetCustomView* ASheet);
  ~TdxSpreadSheetHistoryDeleteSheetCommand() override;
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  void Undo() override;
  void Redo() override;

 private:
  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
  TdxSpreadSheetCustomView* FSheet;    // owned by the workbook while it is in it, else by FRemoved
  TdxSpreadSheetRemovedSheet FRemoved;
};

// A change of the protection of a sheet or of the workbook (the flag, the password's verifier,
// the permissions) as a step of its own: undoing it gives back the protection that the steps
// before it were made under, before those steps are undone, and no step is lost to it.
class TdxSpreadSheetHistoryProtectionCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryProtectionCommand(TdxSpreadSheetCustomProtectionOptions* AOptions,
                                         std::unique_ptr<TdxSpreadSheetCustomProtectionOptions> ABefore,
                                         std::unique_ptr<TdxSpreadSheetCustomProtectionOptions> AAfter)
      : FOptions(AOptions), FBefore(std::move(ABefore)), FAfter(std::move(AAfter)) {}
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  void Undo() override { FOptions->Assign(*FBefore); }
  void Redo() override { FOptions->Assign(*FAfter); }

 private:
  TdxSpreadSheetCustomProtectionOptions* FOptions;  // not owned: the sheet's or the workbook's
  std::unique_ptr<TdxSpreadSheetCustomProtectionOptions> FBefore;
  std::unique_ptr<TdxSpreadSheetCustomProtectionOptions> FAfter;
};

// Called by the owner of AOptions on each of their change reports: records the change from
// ARecorded (what the last report left) to what AOptions hold now when the history takes a
// command, and makes ARecorded hold it.
template <typename TOptions>
void dxSpreadSheetRecordProtectionChange(TdxSpreadSheetHistory& AHistory, TOptions& AOptions,
                                         TOptions& ARecorded) {
  if (ARecorded.SameAs(AOptions)) return;
  if (AHistory.CanAddCommand()) {
    auto before = std::make_unique<TOptions>();
    before->Assign(ARecorded);
    auto after = std::make_unique<TOptions>();
    after->Assign(AOptions);
    AHistory.AddCommand(std::make_unique<TdxSpreadSheetHistoryProtectionCommand>(&AOptions, std::move(before),
                                                                                 std::move(after)));
  }
  ARecorded.Assign(AOptions);
}

// Recording helpers: each builds its command only when the history accepts one.
void dxSpreadSheetRecordCellChange(TdxSpreadSheetCell* ACell);
// ACell's array formula of that one cell is about to be replaced: undo makes the formula the cell
// gets back an array again (a cell's recorded content keeps its formula's text only). Recorded
// before the cell's change, so that it is undone after it.
void dxSpreadSheetRecordOneCellArrayReplaced(TdxSpreadSheetCell* ACell);
void dxSpreadSheetRecordCellStyleChange(TdxSpreadSheetCell* ACell);
void dxSpreadSheetRecordCellStyleChange(TdxSpreadSheetCell* ACell,
                                        TdxSpreadSheetCellStyleHandle* APrevHandle);
// The content and then the style of a cell about to be freed.
void dxSpreadSheetRecordCellDeletion(TdxSpreadSheetCell* ACell);
void dxSpreadSheetRecordItemChange(TdxSpreadSheetTableItem* AItem);
void dxSpreadSheetRecordItemStyleChange(TdxSpreadSheetTableItem* AItem);
void dxSpreadSheetRecordItemDeletion(TdxSpreadSheetTableItem* AItem);
void dxSpreadSheetRecordDefaultSizeChange(TdxSpreadSheetTableItems* AItems);
// The runs of AFirst .. ALast as they are, before they change.
void dxSpreadSheetRecordRunsChange(TdxSpreadSheetTableItems* AItems, int32_t AFirst, int32_t ALast);
void dxSpreadSheetRecordCellMove(TdxSpreadSheetCell* ACell, int32_t AOldRow, int32_t AOldColumn);
void dxSpreadSheetRecordCellExchange(TdxSpreadSheetCell* ACell1, TdxSpreadSheetCell* ACell2);
void dxSpreadSheetRecordItemMove(TdxSpreadSheetTableItem* AItem, int32_t AOldIndex);
// A shift of a list's own items, or of the cells of one row.
void dxSpreadSheetRecordShift(TdxSpreadSheetTableItems* AItems, int32_t AStartIndex, int32_t ADelta);
void dxSpreadSheetRecordShift(TdxSpreadSheetTableRowCells* ACells, int32_t AStartIndex, int32_t ADelta);

class IdxSpreadSheetTableItemsView;
// Runs a change of a row's or column's size or visibility as one "Change Row/Column" step, the
// item's state recorded before it changes.
void dxSpreadSheetItemChange(TdxSpreadSheetTableItem* AItem, const std::function<void()>& ABody);
// Runs a shift or move of cells, rows or columns as one step of its own: what it pushes off the
// grid belongs to it, not to the step before.
void dxSpreadSheetShiftChange(IdxSpreadSheetTableItemsView& ASheet, const std::function<void()>& ABody);
