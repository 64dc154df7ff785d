#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/CountedHandle.h"
#include "platform/core/SortedItemList.h"
#include "platform/core/String.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/TableItemRuns.h"

class TdxSpreadSheetTableView;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableRows;
class TdxSpreadSheetTableColumns;
class TdxSpreadSheetTableItemGroups;
class TdxSpreadSheetFormatSettings;
class TdxSpreadSheetHistory;

// What rows, columns and cells need of their worksheet. The worksheet implements it and hands
// itself to its row and column lists; tests can stand in a small sheet of their own.
class IdxSpreadSheetTableItemsView {
 public:
  virtual ~IdxSpreadSheetTableItemsView() = default;

  // The worksheet itself; none for a stand-in.
  virtual TdxSpreadSheetTableView* GetTableView() = 0;
  virtual TdxSpreadSheetTableRows& GetRows() = 0;
  virtual TdxSpreadSheetTableColumns& GetColumns() = 0;
  virtual TdxSpreadSheetCellStyles& GetCellStyles() = 0;
  virtual TdxSpreadSheetSharedStringTable& GetStringTable() = 0;
  virtual const TdxSpreadSheetFormatSettings& GetFormatSettings() = 0;
  // What cells' shown texts are formatted with (TdxCustomSpreadSheet::DisplayFormatSettings); a
  // stand-in sheet has one kind of settings only.
  virtual const TdxSpreadSheetFormatSettings& GetDisplayFormatSettings() { return GetFormatSettings(); }

  // Pending changes and the sheet's update bracket.
  virtual void AddChanges(const TdxSpreadSheetChanges& AChanges) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

  // Options, resolved (bDefault already replaced by the workbook's value).
  virtual bool GetActualShowFormulas() = 0;
  virtual bool GetActualZeroValues() = 0;
  virtual bool GetCellAutoHeight() = 0;
  virtual bool GetR1C1Reference() = 0;
  // Default sizes in unscaled pixels (the sheet applies its scale factor).
  virtual int32_t GetDefaultRowHeight() = 0;
  virtual void SetDefaultRowHeight(int32_t AValue) = 0;
  virtual int32_t GetDefaultColumnWidth() = 0;
  virtual void SetDefaultColumnWidth(int32_t AValue) = 0;
  virtual int32_t GetFrozenRow() = 0;
  virtual int32_t GetFrozenColumn() = 0;
  virtual int32_t GetFrozenPaneSeparatorWidth() = 0;
  // The used area's last row (-1 for an empty sheet).
  virtual int32_t GetDimensionsBottom() = 0;
  // Moves on whenever every display value of the sheet may be out of date (see
  // TdxSpreadSheetTableView::SetDisplayValuesToDirty); a stand-in sheet never moves it.
  virtual uint32_t GetDisplayValuesGeneration() { return 0; }
  // A cell was made at ARow, AColumn: the used area grows to hold it.
  virtual void CellAdded(int32_t /*ARow*/, int32_t /*AColumn*/) {
    AddChanges({TdxSpreadSheetChange::sscDimension});
  }
  // Cells or rows were shifted along (an insert or delete, or the undo of one): the used area is
  // measured again when next asked for.
  virtual void CellsShifted() { AddChanges({TdxSpreadSheetChange::sscDimension}); }
  virtual int32_t GetMergeCellStylesLockCount() = 0;

  // Workbook state.
  virtual bool IsReading() = 0;       // a document is being loaded
  virtual bool IsReadingCells() = 0;  // a reader creates cells
  virtual bool IsUndoRedoInProgress() = 0;
  // The workbook's undo history; none for a stand-in sheet, which records nothing.
  virtual TdxSpreadSheetHistory* GetHistory() { return nullptr; }

  // Formulas: 0 outside array formulas, 1 at an array formula's anchor, 2 elsewhere in its area.
  virtual int32_t GetArrayFormulaAtCell(int32_t ARow, int32_t AColumn) = 0;
  virtual bool IsUpdatingArrayFormulaCells() = 0;
  // Parses a formula text for a cell; none when the text is not a formula (no "=" prefix, or
  // the parser refused it). A syntax error still gives a formula that carries the error.
  virtual std::unique_ptr<TdxSpreadSheetFormula> ParseFormula(const String& AText,
                                                              TdxSpreadSheetCell* ACell) = 0;

  // The measured extent of a cell's display text (a height for rows, a width for columns), made
  // by the view's text service; 0 where no text service measures.
  virtual int32_t MeasureCellSize(TdxSpreadSheetCell* /*ACell*/, bool /*AHeight*/) { return 0; }

  // Notifications.
  virtual void CellRemoving(TdxSpreadSheetCell* ACell) = 0;  // floating objects let go of it
  virtual void ItemsBeforeResize(TdxSpreadSheetTableItems* AItems) = 0;
  virtual void ItemsAfterResize(TdxSpreadSheetTableItems* AItems) = 0;
};

// A row's cells, sorted by column index; at most one cell per column. It is a part of its row
// (a base of it), which it finds from its own address: a sheet of a million rows must not pay
// for a pointer back in each.
class TdxSpreadSheetTableRowCells {
 public:
  ~TdxSpreadSheetTableRowCells();
  TdxSpreadSheetTableRowCells(const TdxSpreadSheetTableRowCells&) = delete;
  TdxSpreadSheetTableRowCells& operator=(const TdxSpreadSheetTableRowCells&) = delete;

  TdxSpreadSheetTableRow* Row() const;
  int32_t Count() const { return FItems.Count(); }
  TdxSpreadSheetCell* ItemAt(int32_t APosition) const { return FItems.ItemAt(APosition); }
  TdxSpreadSheetCell* GetItem(int32_t AIndex) const;
  TdxSpreadSheetCell* First() const { return FItems.First(); }
  TdxSpreadSheetCell* Last() const { return FItems.Last(); }
  TdxSpreadSheetCell* Next(const TdxSpreadSheetCell* ACell) const;
  TdxSpreadSheetCell* Prev(const TdxSpreadSheetCell* ACell) const;
  // The first cell at AIndex or after it (before it when not AForward); none when there is none.
  TdxSpreadSheetCell* FindNearest(int32_t AIndex, bool AForward) const;
  // Frees the cell at AIndex (when there is one).
  void Delete(int32_t AIndex);
  // Shifts the cells from AStartIndex on by ADelta; cells pushed off the grid are freed. A
  // negative shift needs its target indexes free (see CanShiftIndexes).
  void ShiftIndexes(int32_t AStartIndex, int32_t ADelta);
  bool CanShiftIndexes(int32_t AStartIndex, int32_t ADelta) const;
  void Clear();

 private:
  TdxSpreadSheetTableRowCells() = default;
  void ShiftIndexesCore(int32_t AStartIndex, int32_t ADelta);
  friend class TdxSpreadSheetTableRow;
  friend class TdxSpreadSheetTableItem;
  friend class TdxSpreadSheetTableItems;
  friend class TdxSpreadSheetTableRows;
  friend class TdxSpreadSheetCell;
  struct TCellKey {
    int32_t operator()(const TdxSpreadSheetCell* ACell) const { return ACell->ColumnIndex(); }
  };
  TdxSpreadSheetCell* Insert(std::unique_ptr<TdxSpreadSheetCell> ACell);
  // A new cell at a free column index, without any style merging; AStyle: its style from the
  // start (none: the default).
  TdxSpreadSheetCell* CreateCellCore(int32_t AIndex, TdxSpreadSheetCellStyleHandle* AStyle = nullptr);
  std::unique_ptr<TdxSpreadSheetCell> Extract(TdxSpreadSheetCell* ACell);

  // One word while the row has at most one cell.
  platform::SortedItemList<TdxSpreadSheetCell, TCellKey> FItems;
};

// A row or column: size, visibility and style. Missing items count as visible items of the
// default size with the default style.
class TdxSpreadSheetTableItem : public IdxSpreadSheetCellStyleOwner {
 public:
  ~TdxSpreadSheetTableItem() override;
  TdxSpreadSheetTableItem(const TdxSpreadSheetTableItem&) = delete;
  TdxSpreadSheetTableItem& operator=(const TdxSpreadSheetTableItem&) = delete;

  int32_t Index() const { return FIndex; }
  TdxSpreadSheetTableItems* Owner() const { return FOwner; }
  IdxSpreadSheetTableItemsView& Sheet() const;
  TdxSpreadSheetTableView* View() const;
  TdxSpreadSheetTableItem* Next() const;
  TdxSpreadSheetTableItem* Prev() const;

  int32_t Size() const;  // 0 when hidden
  void SetSize(int32_t AValue);
  bool Visible() const { return State().Visible; }
  void SetVisible(bool AValue);
  bool DefaultSize() const { return State().DefaultSize; }
  void SetDefaultSize(bool AValue);
  bool CustomSize() const { return State().CustomSize; }
  void SetCustomSize(bool AValue);
  int32_t OwnSize() const { return State().Size; }
  // The size and flags: the item's own once something set one of them, else those of the run
  // of its list that holds its index (TdxSpreadSheetTableItems::Runs), else the defaults. An
  // item made inside a hidden run is hidden until it is shown by itself.
  TdxSpreadSheetTableItemState State() const;
  bool HasOwnState() const { return FHasOwnState; }
  // Puts back a recorded size and flags as they were, with no rule of the setters in between
  // (undo and redo of row and column changes); not AOwnState: the item follows its run again.
  void RestoreState(int32_t ASize, bool ADefaultSize, bool ACustomSize, bool AVisible, bool AOwnState = true);
  TdxSpreadSheetCellStyle& Style();
  TdxSpreadSheetCellStyleHandle* StyleHandle() const;
  String DisplayText() const;

  virtual void Assign(const TdxSpreadSheetTableItem& ASource);
  virtual TdxSpreadSheetCell* GetCell(int32_t AIndex) const = 0;
  virtual TdxSpreadSheetCell* CreateCell(int32_t AIndex) = 0;
  virtual int32_t CellCount() const = 0;
  virtual void EnumCells(const std::function<void(TdxSpreadSheetCell*)>& AEnumProc) const = 0;
  // Best fit from the measured cells (the measuring service is the view's; without it 0).
  virtual int32_t CalculateBestFit();
  virtual void ApplyBestFit();
  virtual void BestFitChanged();
  virtual void ShiftIndex(int32_t ADelta);

  // IdxSpreadSheetCellStyleOwner
  const TdxSpreadSheetFormatSettings& GetFormatSettings() override;
  void StyleChanged() override;
  void StyleChanging() override;
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                        TdxSpreadSheetCellStyleHandle* ANewHandle) override;
  TdxSpreadSheetCellStyles& GetCellStyles() override;

 protected:
  TdxSpreadSheetTableItem(TdxSpreadSheetTableItems* AOwner, int32_t AIndex);
  void Changed();
  // Copies the state the item follows into its own fields before a setter changes them.
  void TakeOwnState();

 private:
  friend class TdxSpreadSheetTableItems;
  friend class TdxSpreadSheetTableRow;
  TdxSpreadSheetTableItems* FOwner;  // not owned
  // The index and the flags share a word: 24 bits hold every row index (the list frees an item
  // a shift would push past the last one before it shifts).
  int32_t FIndex : 24;
  bool FVisible : 1 = true;
  bool FDefaultSize : 1 = true;
  bool FIsCustomSize : 1 = false;
  bool FBestFitIsDirty : 1 = false;  // rows only
  // The style is the sheet's default until somebody asks for Style(); then the list keeps the
  // item's facade (TdxSpreadSheetTableItems::ItemStyles), since few of a million rows have one.
  bool FHasStyle : 1 = false;
  // Until then the size and flags below keep their defaults and the item follows its run.
  bool FHasOwnState : 1 = false;
  int32_t FSize = 0;
};

// Rows come from a pool of blocks of their size, as cells do (see TdxSpreadSheetCell).
class TdxSpreadSheetTableRow : public TdxSpreadSheetTableItem, private TdxSpreadSheetTableRowCells {
 public:
  ~TdxSpreadSheetTableRow() override;
  static void* operator new(size_t ASize);
  static void operator delete(void* ABlock, size_t ASize) noexcept;

  using TdxSpreadSheetTableItem::Next;
  using TdxSpreadSheetTableItem::Prev;
  TdxSpreadSheetTableRowCells& RowCells() { return *this; }
  const TdxSpreadSheetTableRowCells& RowCells() const { return *this; }
  bool BestFitIsDirty() const { return FBestFitIsDirty; }
  void SetBestFitIsDirty(bool AValue);

  TdxSpreadSheetCell* GetCell(int32_t AColumn) const override { return RowCells().GetItem(AColumn); }
  TdxSpreadSheetCell* CreateCell(int32_t AColumn) override;
  int32_t CellCount() const override;
  void EnumCells(const std::function<void(TdxSpreadSheetCell*)>& AEnumProc) const override;
  void ApplyBestFit() override;
  void BestFitChanged() override;
  int32_t CalculateBestFit() override;
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                        TdxSpreadSheetCellStyleHandle* ANewHandle) override;

 private:
  friend class TdxSpreadSheetTableRows;
  friend class TdxSpreadSheetTableRowCells;
  TdxSpreadSheetTableRow(TdxSpreadSheetTableItems* AOwner, int32_t AIndex)
      : TdxSpreadSheetTableItem(AOwner, AIndex) {}
};

inline TdxSpreadSheetTableRow* TdxSpreadSheetTableRowCells::Row() const {
  return static_cast<TdxSpreadSheetTableRow*>(const_cast<TdxSpreadSheetTableRowCells*>(this));
}

class TdxSpreadSheetTableColumn : public TdxSpreadSheetTableItem {
 public:
  TdxSpreadSheetCell* GetCell(int32_t ARow) const override;
  TdxSpreadSheetCell* CreateCell(int32_t ARow) override;
  int32_t CellCount() const override;
  void EnumCells(const std::function<void(TdxSpreadSheetCell*)>& AEnumProc) const override;
  void ShiftIndex(int32_t ADelta) override;
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                        TdxSpreadSheetCellStyleHandle* ANewHandle) override;

 private:
  friend class TdxSpreadSheetTableColumns;
  using TdxSpreadSheetTableItem::TdxSpreadSheetTableItem;
};

// The sparse list of rows or columns, sorted by index, with its outline groups.
//
// A row that holds one cell and nothing else (default size and style, shown) needs no item: its
// entry in the list is the cell itself, tagged (a sheet of one long column would pay a row item
// and its pointer for every cell). Every accessor that hands out an item (GetItem, ItemAt,
// First, Next, FindNearest, ...) makes the item of such a row first, in the entry's place, so
// that callers always see items; the walks that only read cells, sizes or indexes (GetCell and
// CreateCell of the sheet, ForEachCell, GetItemSize, GetDistance, shifts) leave entries as they
// are. An item, once made, stays.
class TdxSpreadSheetTableItems {
 public:
  explicit TdxSpreadSheetTableItems(IdxSpreadSheetTableItemsView* AView);
  virtual ~TdxSpreadSheetTableItems();
  TdxSpreadSheetTableItems(const TdxSpreadSheetTableItems&) = delete;
  TdxSpreadSheetTableItems& operator=(const TdxSpreadSheetTableItems&) = delete;

  IdxSpreadSheetTableItemsView& Sheet() const { return *FView; }
  TdxSpreadSheetTableView* View() const { return FView->GetTableView(); }
  TdxSpreadSheetTableItemGroups& Groups() { return *FGroups; }

  int32_t Count() const { return FItems.Count(); }
  TdxSpreadSheetTableItem* ItemAt(int32_t APosition) const { return Resolve(FItems.ItemAt(APosition)); }
  TdxSpreadSheetTableItem* GetItem(int32_t AIndex) const;
  // Whether anything is at AIndex (an item or a row's lone cell); makes no item.
  bool HasItem(int32_t AIndex) const { return FItems.Find(AIndex) != nullptr; }
  // The index of the item at APosition (0 .. Count - 1); makes no item.
  int32_t IndexAt(int32_t APosition) const { return EntryIndex(FItems.ItemAt(APosition)); }
  // The style of the item at AIndex, the sheet's default without one; makes no item.
  TdxSpreadSheetCellStyleHandle* ItemStyleHandle(int32_t AIndex) const;
  // The item at APosition (0 .. Count - 1) or at AIndex as it stands: none for a row whose entry
  // is its lone cell (or nothing at AIndex); makes no item. For the walks that only read the
  // items' attributes, such as the file writers.
  TdxSpreadSheetTableItem* ExistingItemAt(int32_t APosition) const {
    return ItemOrNone(FItems.ItemAt(APosition));
  }
  TdxSpreadSheetTableItem* ExistingItem(int32_t AIndex) const {
    TdxSpreadSheetTableItem* entry = FItems.Find(AIndex);
    return entry != nullptr ? ItemOrNone(entry) : nullptr;
  }
  // How many entries are items (the others are plain rows of one cell); walks the list.
  int32_t ItemObjectCount() const;
  // The items (not the plain rows of one cell) from index AFirst to ALast, in index order; makes
  // no item and visits only the entries of that range.
  std::vector<TdxSpreadSheetTableItem*> ExistingItemsIn(int32_t AFirst, int32_t ALast) const;
  TdxSpreadSheetTableItem* Items(int32_t AIndex) const { return GetItem(AIndex); }
  TdxSpreadSheetTableItem* CreateItem(int32_t AIndex);
  void SetItem(int32_t AIndex, const TdxSpreadSheetTableItem& AValue) { CreateItem(AIndex)->Assign(AValue); }
  TdxSpreadSheetTableItem* First() const { return Resolve(FItems.First()); }
  TdxSpreadSheetTableItem* Last() const { return Resolve(FItems.Last()); }
  TdxSpreadSheetTableItem* Next(const TdxSpreadSheetTableItem* AItem) const;
  TdxSpreadSheetTableItem* Prev(const TdxSpreadSheetTableItem* AItem) const;
  // The first item at AIndex or after it (before it when not AForward); none when there is none.
  TdxSpreadSheetTableItem* FindNearest(int32_t AIndex, bool AForward) const;
  void Delete(int32_t AIndex);
  void Clear();
  bool IsDeletion() const { return FIsDeletion; }

  int32_t DefaultSize() const { return GetDefaultSize(); }
  void SetDefaultSize(int32_t AValue);

  int32_t GetDistance(int32_t AStartIndex, int32_t AFinishIndex);
  int32_t GetItemIndexFromDistance(int32_t AStartIndex, int32_t ADistance);
  int32_t GetNextVisibleItemIndex(int32_t AIndex, bool AGoForward);
  int32_t GetPosition(int32_t AIndex);
  void ChangeItemSize(int32_t AIndex, int32_t ADelta);
  // The size an index has: its item's size, else its run's, else the default size.
  int32_t GetItemSize(int32_t AIndex) const;
  bool IsItemVisible(int32_t AIndex) const;
  // Whether any index of AFirst .. ALast is shown (has a size of at least 1).
  bool AnyItemVisible(int32_t AFirst, int32_t ALast) const;
  // The size and flags an index has: its item's (see TdxSpreadSheetTableItem::State), else its
  // run's, else the defaults; makes no item.
  TdxSpreadSheetTableItemState ItemState(int32_t AIndex) const;

  // Ranges of rows or columns hidden or resized at once keep one run each instead of an item
  // per index. The runs, for the walks that must see every index with a state (the writers).
  const TdxSpreadSheetTableItemRuns& Runs() const { return FRuns; }
  // Hides or shows every index of AFirst .. ALast, as SetVisible of each would, as one
  // "Change Row/Column" step: the items with a state of their own change one by one, the rest
  // through the runs, so that no item is made.
  void SetItemsVisible(int32_t AFirst, int32_t ALast, bool AVisible);
  // Gives every index of AFirst .. ALast the size AValue, as SetSize of each would.
  void SetItemsSize(int32_t AFirst, int32_t ALast, int32_t AValue);
  // Gives AFirst .. ALast the state AState wholesale, for readers filling a sheet (records
  // nothing); the items there lose their own state.
  void SetItemsState(int32_t AFirst, int32_t ALast, const TdxSpreadSheetTableItemState& AState);
  // Fits every shown index of AFirst .. ALast to its cells: the items (and the rows of lone
  // cells) one by one, the runs without cells to the default size.
  void ApplyBestFit(int32_t AFirst, int32_t ALast);
  // The last index with an entry or a run; -1 when there is none. Makes no item.
  int32_t LastUsedIndex() const;
  // Puts runs cut to AFirst .. ALast back in place of the range's (undo and redo).
  void ReplaceRuns(int32_t AFirst, int32_t ALast, const std::vector<TdxSpreadSheetTableItemRun>& ARuns);
  // Calls AProc for every index up to ALast that has anything of its own, in index order, once
  // each: an entry (APosition its position in the list, else -1), or a run; with AWithGroups
  // also every index in an outline group. Makes no item.
  void ForEachUsedIndex(int32_t ALast, bool AWithGroups,
                        const std::function<void(int32_t AIndex, int32_t APosition)>& AProc) const;

  virtual int32_t GetDefaultSize() const = 0;
  virtual void DoSetDefaultSize(int32_t AValue) = 0;
  virtual int32_t GetFrozenIndex() const = 0;
  virtual int32_t GetMaxItemIndex() const = 0;
  virtual String GetItemText(int32_t AIndex) const = 0;
  virtual TdxSpreadSheetTableItems& GetOppositeItems() const = 0;

  void BeforeResize();
  void AfterResize();
  void Changed();
  // Moves an item to another index (insert and delete of rows and columns); raises
  // platform::InvalidOperationException when another item holds that index.
  void MoveItem(TdxSpreadSheetTableItem* AItem, int32_t ANewIndex);
  // Shifts every item from AStartIndex on by ADelta in one pass (rows or columns inserted or
  // deleted): items pushed off the grid are freed; a negative shift needs the indexes it moves
  // into to be free (the caller deletes them first) and otherwise raises
  // platform::InvalidOperationException before anything changes.
  virtual void ShiftIndexes(int32_t AStartIndex, int32_t ADelta);
  // Forgets the cached position; every change of sizes calls it.
  void ResetPositionCache();
  // The display values of the cells of these rows; made on first use.
  TdxSpreadSheetCellDisplayValues& CellDisplayValues();
  // The style facades of the items that have one (see TdxSpreadSheetTableItem::Style).
  std::unordered_map<const TdxSpreadSheetTableItem*, std::unique_ptr<TdxSpreadSheetCellStyle>>& ItemStyles() {
    return FItemStyles;
  }

 protected:
  virtual std::unique_ptr<TdxSpreadSheetTableItem> CreateItemObject(int32_t AIndex) = 0;

  // An entry of the list: an item, or a row's lone cell tagged with kLoneCellTag (cells and
  // items are aligned to 8, the list's own tags take the two lowest bits).
  static constexpr uintptr_t kLoneCellTag = 4;
  static bool IsLoneCell(const TdxSpreadSheetTableItem* AEntry) {
    return (reinterpret_cast<uintptr_t>(AEntry) & kLoneCellTag) != 0;
  }
  static TdxSpreadSheetCell* LoneCell(const TdxSpreadSheetTableItem* AEntry) {
    return reinterpret_cast<TdxSpreadSheetCell*>(reinterpret_cast<uintptr_t>(AEntry) & ~kLoneCellTag);
  }
  static TdxSpreadSheetTableItem* LoneCellEntry(TdxSpreadSheetCell* ACell) {
    return reinterpret_cast<TdxSpreadSheetTableItem*>(reinterpret_cast<uintptr_t>(ACell) | kLoneCellTag);
  }
  static int32_t EntryIndex(const TdxSpreadSheetTableItem* AEntry) {
    return IsLoneCell(AEntry) ? LoneCell(AEntry)->RowIndex() : AEntry->Index();
  }
  // The entry's item; none for a lone cell.
  static TdxSpreadSheetTableItem* ItemOrNone(TdxSpreadSheetTableItem* AEntry) {
    return IsLoneCell(AEntry) ? nullptr : AEntry;
  }
  // The entry's item, made in the entry's place when the entry is a lone cell; none for none.
  TdxSpreadSheetTableItem* Resolve(TdxSpreadSheetTableItem* AEntry) const {
    return AEntry != nullptr && IsLoneCell(AEntry)
               ? const_cast<TdxSpreadSheetTableItems*>(this)->MakeRowItem(AEntry)
               : AEntry;
  }
  TdxSpreadSheetTableItem* MakeRowItem(TdxSpreadSheetTableItem* AEntry);
  // Gives an entry another index; a row's cells take it too (ItemIndexChanged).
  void SetEntryIndex(TdxSpreadSheetTableItem* AEntry, int32_t AIndex);
  virtual void ItemIndexChanged(TdxSpreadSheetTableItem* /*AItem*/) {}
  // Any entry, an item or a lone cell, is about to take another index.
  virtual void EntryIndexChanging() {}

  struct TEntryKey {
    int32_t operator()(const TdxSpreadSheetTableItem* AEntry) const { return EntryIndex(AEntry); }
  };
  struct TEntryDeleter {
    void operator()(TdxSpreadSheetTableItem* AEntry) const;
  };
  using TEntries = platform::SortedItemList<TdxSpreadSheetTableItem, TEntryKey, TEntryDeleter>;
  const TEntries& Entries() const { return FItems; }
  TEntries& Entries() { return FItems; }

 private:
  friend class TdxSpreadSheetTableItem;
  void ShiftItemsCore(int32_t AStartIndex, int32_t ADelta);
  // The farthest index from AIndex on (towards AStep) that is sure to be hidden: inside a hidden
  // run with no entry of its own; AIndex itself when it is not.
  int32_t HiddenStretchEnd(int32_t AIndex, int32_t AStep) const;
  void ModifyRuns(int32_t AFirst, int32_t ALast,
                  const std::function<void(TdxSpreadSheetTableItemState&)>& AChange);

  IdxSpreadSheetTableItemsView* FView;  // not owned
  // Before the items: the cells let go of their display values, and the items of their styles,
  // as they go.
  std::unique_ptr<TdxSpreadSheetCellDisplayValues> FCellDisplayValues;
  std::unordered_map<const TdxSpreadSheetTableItem*, std::unique_ptr<TdxSpreadSheetCellStyle>> FItemStyles;
  TEntries FItems;
  TdxSpreadSheetTableItemRuns FRuns;
  std::unique_ptr<TdxSpreadSheetTableItemGroups> FGroups;
  int32_t FPrevIndex = -1;
  int32_t FPrevSize = 0;
  bool FIsDeletion = false;
};

class TdxSpreadSheetTableRows : public TdxSpreadSheetTableItems {
 public:
  using TdxSpreadSheetTableItems::TdxSpreadSheetTableItems;

  TdxSpreadSheetTableRow* GetItem(int32_t AIndex) const {
    return static_cast<TdxSpreadSheetTableRow*>(TdxSpreadSheetTableItems::GetItem(AIndex));
  }
  TdxSpreadSheetTableRow* Items(int32_t AIndex) const { return GetItem(AIndex); }
  TdxSpreadSheetTableRow* CreateItem(int32_t AIndex) {
    return static_cast<TdxSpreadSheetTableRow*>(TdxSpreadSheetTableItems::CreateItem(AIndex));
  }
  TdxSpreadSheetTableRow* First() const {
    return static_cast<TdxSpreadSheetTableRow*>(TdxSpreadSheetTableItems::First());
  }
  TdxSpreadSheetTableRow* Last() const {
    return static_cast<TdxSpreadSheetTableRow*>(TdxSpreadSheetTableItems::Last());
  }

  // A row as the list holds it, for the walks that must make no row items (the file writers and
  // text exports): its index, its item (none for a plain row that holds one cell) and its cells
  // in column order. Valid until the row list changes.
  class TRowEntry {
   public:
    int32_t Index() const { return EntryIndex(FEntry); }
    TdxSpreadSheetTableRow* Item() const { return static_cast<TdxSpreadSheetTableRow*>(ItemOrNone(FEntry)); }
    int32_t CellCount() const { return IsLoneCell(FEntry) ? 1 : Item()->RowCells().Count(); }
    // The cell at APosition (0 .. CellCount - 1).
    TdxSpreadSheetCell* Cell(int32_t APosition) const {
      return IsLoneCell(FEntry) ? LoneCell(FEntry) : Item()->RowCells().ItemAt(APosition);
    }

   private:
    friend class TdxSpreadSheetTableRows;
    explicit TRowEntry(TdxSpreadSheetTableItem* AEntry) : FEntry(AEntry) {}
    TdxSpreadSheetTableItem* FEntry;
  };
  // The row at APosition (0 .. Count - 1); makes no item.
  TRowEntry EntryAt(int32_t APosition) const { return TRowEntry(Entries().ItemAt(APosition)); }

  // The cell at ARow, AColumn, or none; makes no item.
  TdxSpreadSheetCell* FindCell(int32_t ARow, int32_t AColumn) const;
  // Whether the row at AIndex has an item (the row of a lone cell has none until asked for).
  bool HasRowItem(int32_t AIndex) const {
    const TdxSpreadSheetTableItem* entry = Entries().Find(AIndex);
    return entry != nullptr && !IsLoneCell(entry);
  }
  // The last cell of the row at APosition (0 .. Count - 1), or none; makes no item.
  TdxSpreadSheetCell* LastCellAt(int32_t APosition) const;
  // The cell at ARow, AColumn, made when there is none (with the row's and the column's style);
  // the first cell of a row without an item becomes the row's entry, without an item.
  TdxSpreadSheetCell* CreateCell(int32_t ARow, int32_t AColumn);
  // For a reader that fills a sheet nothing observes yet, inside the load's update: the cell at
  // ARow and AColumn, made when there is none, without a change report of its own (the sheet's
  // CellsLoaded sends one for all) and without its column's item, which the reader makes once per
  // column. AEntry is the row's entry as the previous call of the same row left it, none at the
  // row's first cell: a row's cells cost one search of the row list.
  // AStyle (none: the default) is the cell's style, as TdxSpreadSheetCell::LoadStyleHandle
  // takes it; AStyled tells whether the cell's style changed from the default (or, for a cell
  // listed again, from what it had).
  TdxSpreadSheetCell* LoadCell(int32_t ARow, int32_t AColumn, TdxSpreadSheetTableItem*& AEntry,
                               TdxSpreadSheetCellStyleHandle* AStyle, bool& AStyled);
  // Frees the cell; a row without an item goes with its cell.
  void DeleteCell(TdxSpreadSheetCell* ACell);
  // Puts the cell at ARow, AColumn, which must be free, and nothing more (TdxSpreadSheetCell::MoveTo
  // records and reports the move). A row without an item goes with the cell; a cell that comes
  // into a row without anything is its entry, without an item.
  void MoveCell(TdxSpreadSheetCell* ACell, int32_t ARow, int32_t AColumn);
  // The cell's row waits for its best fit (unless its size was set by hand).
  void CellBestFitDirty(TdxSpreadSheetCell* ACell);

  // Fits the rows whose cells changed. The rows that wait are noted by their index, so that an
  // edit of one cell visits its row alone, not every row of a large sheet; after every row was
  // marked, or once rows moved while some waited, all rows are walked.
  void CheckBestFit();
  void SetBestFitDirty();
  // The row at ARow waits for its best fit.
  void NoteBestFitDirty(int32_t ARow);
  // AProc for each existing cell of the area, rows top to bottom (bottom to top when not AGoForward).
  void ForEachCell(const TRect& AArea, const std::function<void(TdxSpreadSheetCell*)>& AProc,
                   bool AGoForward = true);
  // Column shifts for every row (see TdxSpreadSheetTableRowCells::CanShiftIndexes and
  // ShiftIndexes); rows without an item keep none: a lone cell that moves is a cell move.
  bool CanShiftCellIndexes(int32_t AStartIndex, int32_t ADelta) const;
  // The rows from ATop to ABottom only (cells shifted sideways within an area).
  void ShiftCellIndexes(int32_t AStartIndex, int32_t ADelta, int32_t ATop = 0,
                        int32_t ABottom = dxSpreadSheetMaxRowIndex);

  int32_t GetDefaultSize() const override { return Sheet().GetDefaultRowHeight(); }
  void DoSetDefaultSize(int32_t AValue) override { Sheet().SetDefaultRowHeight(AValue); }
  int32_t GetFrozenIndex() const override { return Sheet().GetFrozenRow(); }
  int32_t GetMaxItemIndex() const override { return dxSpreadSheetMaxRowIndex; }
  String GetItemText(int32_t AIndex) const override;
  TdxSpreadSheetTableItems& GetOppositeItems() const override;

 protected:
  std::unique_ptr<TdxSpreadSheetTableItem> CreateItemObject(int32_t AIndex) override;
  void ItemIndexChanged(TdxSpreadSheetTableItem* AItem) override;
  void EntryIndexChanging() override;

 private:
  // Fits the row of AEntry when it waits.
  void CheckEntryBestFit(TdxSpreadSheetTableItem* AEntry);

  bool FHasDirtyBestFit = false;
  // The rows that wait, by index (repeats allowed), unless FAllRowsMayWait says to walk them all.
  std::vector<int32_t> FDirtyBestFitRows;
  bool FAllRowsMayWait = false;
  // LoadCell's guess of a row's width: the cells it made in the row before.
  int32_t FLoadRow = -1;
  int32_t FLoadRowCells = 0;
  int32_t FLoadRowWidth = 0;
};

class TdxSpreadSheetTableColumns : public TdxSpreadSheetTableItems {
 public:
  using TdxSpreadSheetTableItems::TdxSpreadSheetTableItems;

  TdxSpreadSheetTableColumn* GetItem(int32_t AIndex) const {
    return static_cast<TdxSpreadSheetTableColumn*>(TdxSpreadSheetTableItems::GetItem(AIndex));
  }
  TdxSpreadSheetTableColumn* Items(int32_t AIndex) const { return GetItem(AIndex); }
  TdxSpreadSheetTableColumn* CreateItem(int32_t AIndex) {
    return static_cast<TdxSpreadSheetTableColumn*>(TdxSpreadSheetTableItems::CreateItem(AIndex));
  }
  // By column name ("A".."XFD"); raises EdxSpreadSheetError for a text that names no column.
  TdxSpreadSheetTableColumn* CreateItem(const String& AName);
  // Shifts the columns and, in every row, the cells of those columns.
  void ShiftIndexes(int32_t AStartIndex, int32_t ADelta) override;

  int32_t GetDefaultSize() const override { return Sheet().GetDefaultColumnWidth(); }
  void DoSetDefaultSize(int32_t AValue) override { Sheet().SetDefaultColumnWidth(AValue); }
  int32_t GetFrozenIndex() const override { return Sheet().GetFrozenColumn(); }
  int32_t GetMaxItemIndex() const override { return dxSpreadSheetMaxColumnIndex; }
  String GetItemText(int32_t AIndex) const override;
  TdxSpreadSheetTableItems& GetOppositeItems() const override;

 protected:
  std::unique_ptr<TdxSpreadSheetTableItem> CreateItemObject(int32_t AIndex) override;
};
