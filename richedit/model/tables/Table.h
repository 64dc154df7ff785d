#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/OwningPtrList.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/ObjectSerial.h"

class TdxBorderInfo;
class TdxCharacterProperties;
class TdxDocumentModel;
class TdxMergedCharacterProperties;
class TdxMergedParagraphProperties;
class TdxMergedTableCellProperties;
class TdxMergedTableProperties;
class TdxMergedTableRowProperties;
class TdxParagraphProperties;
class TdxPieceTable;
class TdxTable;
class TdxTableBorderAccessor;
class TdxTableCell;
class TdxTableCellStyle;
class TdxTableRow;
class TdxTableStyle;
enum class TdxRichEditUsedCharacterFormattingOption : uint8_t;
enum class TdxRichEditUsedParagraphFormattingOption : uint8_t;

// The position class of a row and of a cell's column for conditional table styles; Unknown means
// not yet computed, Unknown and Normal select no positional style.
// How the document API sizes the columns of a table it creates.
enum class TdxRichEditAutoFitBehaviorType : uint8_t {
  FixedColumnWidth = 0,
  AutoFitToContents = 1,
  AutoFitToWindow = 2,
};

enum class TdxConditionalRowType : uint8_t {
  Unknown = 0,
  FirstRow = 1,
  LastRow = 2,
  EvenRowBand = 3,
  OddRowBand = 4,
  Normal = 5
};
enum class TdxConditionalColumnType : uint8_t {
  Unknown = 0,
  FirstColumn = 1,
  LastColumn = 2,
  EvenColumnBand = 3,
  OddColumnBand = 4,
  Normal = 5
};

// The views of a table that code outside the model works with.
class TdxCustomTableCell;
class TdxCustomTableRow {
 public:
  virtual ~TdxCustomTableRow() = default;
  virtual int32_t GetIndexCore() const { return -1; }
};

class TdxCustomTable {
 public:
  virtual ~TdxCustomTable() = default;
  virtual TdxCustomTableCell* GetCellCore(int32_t, int32_t) const { return nullptr; }
  virtual int32_t GetIndexCore() const { return -1; }
  virtual TdxCustomTableCell* GetParentCellCore() const = 0;
  virtual bool IsContainsFrame() const { return false; }
  virtual bool UseFloatingPosition() const { return false; }
};

class TdxCustomTableCell {
 public:
  virtual ~TdxCustomTableCell() = default;
  virtual bool IsContinueVerticalMerging() const { return false; }
  virtual int32_t GetEndParagraphIndexCore() const { return -1; }
  virtual int32_t GetIndexCore() const { return -1; }
  virtual TdxCustomTableRow* GetRowCore() const { return nullptr; }
  virtual TdxCustomTable* GetTableCore() const { return nullptr; }
};

// An owning list of the rows of a table or the cells of a row.
template <typename TItem, typename TOwner>
class TdxTableItemCollectionCore {
 public:
  explicit TdxTableItemCollectionCore(TOwner* AOwner) : FOwner(AOwner) {}
  virtual ~TdxTableItemCollectionCore() = default;

  int32_t Count() const { return FItems.Count(); }
  TItem* Items(int32_t AIndex) const { return FItems.Get(AIndex); }
  TItem* operator[](int32_t AIndex) const { return FItems.Get(AIndex); }
  TOwner* Owner() const { return FOwner; }
  TItem* First() const { return FItems.First(); }
  TItem* Last() const { return FItems.Last(); }
  void ForEach(const std::function<void(TItem*)>& AAction) const {
    for (int32_t i = 0; i < FItems.Count(); ++i) AAction(FItems.Get(i));
  }
  typename platform::OwningPtrList<TItem>::const_iterator begin() const { return FItems.begin(); }
  typename platform::OwningPtrList<TItem>::const_iterator end() const { return FItems.end(); }

 protected:
  platform::OwningPtrList<TItem> FItems;
  TOwner* FOwner;  // not owned
};

class TdxTableCellCollection : public TdxTableItemCollectionCore<TdxTableCell, TdxTableRow> {
 public:
  TdxTableCellCollection(TdxTableRow* ARow, int32_t ACellCount);
  TdxTableRow* Row() const { return FOwner; }
  void AddCellCore(int32_t AIndex, std::unique_ptr<TdxTableCell> ACell);
  void AddInternal(std::unique_ptr<TdxTableCell> ACell);
  void DeleteInternal(TdxTableCell* ACell);
  std::unique_ptr<TdxTableCell> ExtractInternal(TdxTableCell* ACell);
  // Constant time while the row keeps its cells: each cell remembers where it was last found, and
  // a cell found elsewhere makes the row number all its cells again.
  int32_t IndexOf(const TdxTableCell* ACell) const;
};

class TdxTableRowCollection : public TdxTableItemCollectionCore<TdxTableRow, TdxTable> {
 public:
  TdxTableRowCollection(TdxTable* AOwner, int32_t ARowCount, int32_t ACellCount);
  TdxTable* Table() const { return FOwner; }
  TdxDocumentModel* DocumentModel() const;
  void AddRowCore(int32_t AIndex, std::unique_ptr<TdxTableRow> ARow);
  void AddInternal(std::unique_ptr<TdxTableRow> ARow);
  void DeleteRowCore(int32_t AIndex);
  std::unique_ptr<TdxTableRow> ExtractRowCore(int32_t AIndex);
  void RemoveInternal(TdxTableRow* ARow);
  // Linear below 32 rows and for a row without cells (from the last row); from 32 on a binary
  // search on the first paragraphs of the rows.
  int32_t IndexOf(const TdxTableRow* ARow) const;

 private:
  friend class TdxTable;
  // For a dying table that still lists a row another table owns now; tells nobody.
  std::unique_ptr<TdxTableRow> ReleaseRowOfOtherTable(int32_t AIndex);
};

// Compares a row with a paragraph index by the start paragraph of the row's first cell.
class TTableRowAndParagraphIndexComparable {
 public:
  explicit TTableRowAndParagraphIndexComparable(int32_t AParagraphIndex) : FParagraphIndex(AParagraphIndex) {}
  int32_t CompareTo(const TdxTableRow& ARow) const;

 private:
  int32_t FParagraphIndex;
};

// A plain list of rows held elsewhere.
class TdxTableRowList : public std::vector<TdxTableRow*> {
 public:
  bool Contains(const TdxTableRow* ARow) const;
  TdxTableRow* GetItem(int32_t AIndex) const;
  int32_t Count() const { return static_cast<int32_t>(size()); }
};

using TdxTableCellList = std::vector<TdxTableCell*>;

// The change actions of a table-formatting change by kind (0 none, 1 and 2 a full relayout).
TdxDocumentModelChangeActions CalculateTableFormattingChangeActions(int32_t AChange);

// The paragraphs between ARow and the row before it that belong to none of the table's cells, in
// the text or the cell around the table: a reader may leave a paragraph mark after a row's cells
// before its row mark, or a section break after a row mark. A walk of the rows passes over them.
std::vector<int32_t> ParagraphsBeforeRow(const TdxTableRow& ARow);

class TdxTable : public TdxCustomTable {
 public:
  TdxTable(TdxPieceTable* APieceTable, TdxTableCell* AParentCell, int32_t ARowCount, int32_t ACellCount);
  ~TdxTable() override;
  TdxTable(const TdxTable&) = delete;
  TdxTable& operator=(const TdxTable&) = delete;

  // TdxCustomTable
  TdxCustomTableCell* GetCellCore(int32_t ARowIndex, int32_t AColumnIndex) const override;
  int32_t GetIndexCore() const override { return FIndex; }
  TdxCustomTableCell* GetParentCellCore() const override;
  bool IsContainsFrame() const override { return FIsContainsFrame; }
  // The table floats when its own properties use a floating position with text wrapped around.
  bool UseFloatingPosition() const override;

  TdxTableRowCollection* Rows() const { return FRows.get(); }
  TdxTableRow* FirstRow() const { return FRows->First(); }
  TdxTableRow* LastRow() const { return FRows->Last(); }
  // -1 while the table has no cell with a paragraph.
  int32_t StartParagraphIndex() const;
  int32_t EndParagraphIndex() const;
  int32_t NestedLevel() const { return FNestedLevel; }
  TdxTableCell* ParentCell() const { return FParentCell; }
  void SetParentCell(TdxTableCell* ANewParentCell);
  void RecalcNestedLevel();
  // Whether ATable lies inside this table at any depth.
  bool ContainsTable(const TdxTable* ATable) const;
  int32_t Index() const { return FIndex; }
  void SetIndex(int32_t AValue);
  // Tells this table from another made later at its address (utils/ObjectSerial.h).
  uint64_t Serial() const { return FSerial; }
  TdxPieceTable* PieceTable() const { return FPieceTable; }
  TdxDocumentModel* DocumentModel() const;
  int32_t StyleIndex() const { return FStyleIndex; }
  // One undoable step; a negative index is refused with "TableStyleIndex".
  void SetStyleIndex(int32_t AValue);
  void SetTableStyleIndexCore(int32_t ANewStyleIndex);
  TdxTableProperties* TableProperties() const { return FProperties.get(); }
  TdxTableLayoutInfo* CachedTableLayoutInfo() const { return FCachedTableLayoutInfo.get(); }
  void SetCachedTableLayoutInfo(std::unique_ptr<TdxTableLayoutInfo> AValue) {
    FCachedTableLayoutInfo = std::move(AValue);
  }
  void ResetCachedLayoutInfo() { FCachedTableLayoutInfo.reset(); }
  // While a caller sets the properties of many rows and cells at once (a copied table), the
  // resets of what the rows cached wait, and the earliest row asked for is reset once at the
  // end: each row's reset goes to the table's last row, so a table of 10,000 rows copied for
  // printing reset its rows 50 million times. Brackets nest.
  void BeginDeferredRowResets() { ++FRowResetDeferral; }
  void EndDeferredRowResets();

  // Cells by grid column
  TdxTableCell* GetCell(TdxTableRow* ARow, int32_t AColumnIndex) const;
  TdxTableCell* GetCell(int32_t ARowIndex, int32_t AColumnIndex) const;
  int32_t GetAbsoluteCellIndexInRow(TdxTableRow* ARow, int32_t AColumnIndex, bool ALayoutIndex) const;
  int32_t GetCellColumnIndexConsiderRowGrid(TdxTableCell* ACell) const;
  int32_t GetStartCellColumnIndexConsiderRowGrid(TdxTableRow* ARow) const;
  int32_t GetLastCellColumnIndexConsiderRowGrid(TdxTableRow* ARow, bool ALayoutIndex) const;
  int32_t GetEndColumnIndex(TdxTableCell* ALastCell) const;
  int32_t GetTotalCellsInRowConsiderGrid(TdxTableRow* ARow) const;
  int32_t FindTotalColumnsCountInTable() const;
  std::vector<int32_t> GetExistingValidColumnsPositions() const;
  bool AllCellsHasVerticalMerge(TdxTableRow* ARow) const;

  // The merged grid intervals of all rows (an auto-fitting reader calculator, no width limit).
  TdxTableGridIntervalList GetGridIntervals() const;

  // Normalisation: rows brought into the shape the grid calculator and the layout expect. Each
  // change goes through the property setters, so it is undoable inside a transaction.
  void NormalizeCellColumnSpans(bool ACanNormalizeWidthBeforeAndWidthAfter = true);
  void NormalizeRowsGridBefore(bool ACanNormalizeWidthBeforeAndWidthAfter);
  void NormalizeRowGridBefore(TdxTableRow* ARow, bool ACanNormalizeWidthBeforeAndWidthAfter,
                              int32_t AMinGridBefore, int32_t AMinGridAfter);
  void NormalizeTableRow(TdxTableRow* ARow, const TdxTableGridIntervalList& AGridIntervals,
                         int32_t ARowIndex);
  static int32_t CalculateNewSpan(int32_t AOldSpan, TdxTableGridIntervalIterator& AIntervalIterator);
  // Every row ends at the same grid column.
  void NormalizeTableGrid();
  // Rows made only of cells that continue a vertical merge go with their content, their height
  // added to the row above; row 0 stays, its cells starting the merge instead. One undo step.
  void NormalizeRows();
  void NormalizeRowsCore();
  virtual void NormalizeTableCellVerticalMerging();
  virtual TdxTableCell* GetFirstCellInVerticalMergingGroup(TdxTableCell* ATableCell) const;
  // GetFirstCellInVerticalMergingGroup of every cell, by row and index in the row, found in one
  // walk down the table: a cell continuing the merge of the cell above at its own start column
  // takes that cell's answer, so a merge over thousands of rows is not climbed again per row.
  std::vector<std::vector<TdxTableCell*>> GetFirstCellsInVerticalMergingGroups() const;
  virtual void RemoveInvalidVerticalSpans(bool AFixLastRow);
  void RemoveInvalidVerticalSpansFromTableWithOneRow();
  virtual void RemoveVerticalSpanFromLastRowCells();
  virtual void Normalize(bool AFixLastRow = false);

  // First preferred widths of the cells of a new table.
  enum class TdxTableAutoFitBehaviorType : uint8_t { AutoFitToContents, AutoFitToWindow, FixedColumnWidth };
  void InitializeColumnWidths(TdxTableAutoFitBehaviorType AAutoFitBehavior, int32_t AFixedColumnWidths,
                              int32_t AOuterColumnWidth, bool AMatchHorizontalTableIndentsToTextEdge);
  static bool IsCellWidthDefined(int32_t AFixedColumnWidths);
  // The width the table's text has where it stands, in model units: the cell around a nested
  // table when that cell has a width of its own, else the first text column of the section the
  // table's story belongs to. 0 when nothing tells.
  int32_t TextWidthAround() const;
  // The width the table spans, in model units: its own where it gives one (fixed, or a share of
  // the text's), else the text's where it stands less the table's indent.
  int64_t SpannedWidth() const;
  virtual void SetAllColumnsWidthsToFixedColumnWidths(int32_t AFixedColumnWidths);
  virtual void DistributeHundredPercentToAllColumns();
  static std::vector<int32_t> DistributeWidthsToAllColumns(int32_t AWidth, int32_t ACount);
  static void ApplyWidthModelUnits(TdxTableCell* ACell, int32_t AFixedColumnWidths);
  static void ApplyWidthPercentBased(TdxTableCell* ACell, int32_t AColumnWidthInFiftiethsOfPercent,
                                     int32_t ALastColumnCorrection);

  void ForEachRow(const std::function<void(TdxTableRow*)>& ARowProcessor) const;
  void ForEachCell(const std::function<void(TdxTableCell*)>& ACellProcessor) const;

  // Effective formatting: the first source that sets a value (own properties, style, defaults).
  // The code lives in TdxTableEffectiveFormatting; these members forward to it.
  TdxTableStyle* TableStyle() const;
  TdxTableProperties* GetTablePropertiesSource(int32_t AMask) const;
  TdxTableProperties* GetTablePropertiesSource(int32_t AMask, TdxConditionalRowType ARowType,
                                               TdxConditionalColumnType AColumnType) const;
  TdxTableProperties* GetTablePropertiesSource(int32_t AMask, int32_t ARowIndex, int32_t AColumnIndex) const;
  TdxTableProperties* GetTablePropertiesSource(int32_t AMask, int32_t ARowIndex, int32_t AColumnIndex,
                                               bool AIsBorderCell, bool& AInsideBorder) const;
  TdxTableProperties* GetTablePropertiesSource(int32_t AMask, TdxConditionalRowType ARowType,
                                               TdxConditionalColumnType AColumnType, bool AIsBorderCell,
                                               bool& AInsideBorder) const;
  TdxTableProperties* GetTablePropertiesSourceForCell(int32_t AMask, const TdxTableCell& ACell) const;
  TdxTableProperties* GetTablePropertiesSourceForCell(int32_t AMask, const TdxTableCell& ACell,
                                                      bool AIsBorderCell, bool& AInsideBorder) const;
  TdxTableCellProperties* GetTableCellProperties(int32_t AMask, const TdxTableCell& ACell) const;
  TdxTableRowProperties* GetTableRowProperties(int32_t AMask, const TdxTableRow& ARow) const;
  TdxParagraphProperties* GetParagraphProperties(TdxRichEditUsedParagraphFormattingOption AMask,
                                                 const TdxTableCell& ACell) const;
  TdxCharacterProperties* GetCharacterProperties(TdxRichEditUsedCharacterFormattingOption AMask,
                                                 const TdxTableCell& ACell) const;
  const TdxWidthUnit& LeftMargin() const;
  const TdxWidthUnit& RightMargin() const;
  const TdxWidthUnit& TopMargin() const;
  const TdxWidthUnit& BottomMargin() const;
  const TdxWidthUnit& CellSpacing() const;
  const TdxWidthUnit& TableIndent() const;
  const TdxWidthUnit& PreferredWidth() const;
  TdxRichEditTableLayoutType TableLayout() const;
  TdxRichEditTableLookTypes TableLook() const;
  int32_t TableStyleColBandSize() const;
  int32_t TableStyleRowBandSize() const;
  bool IsTableOverlap() const;
  TdxAlphaColor BackgroundColor() const;
  TdxRichEditTableRowAlignment TableAlignment() const;
  const TdxBorderInfo& GetActualLeftBorder() const;
  const TdxBorderInfo& GetActualRightBorder() const;
  const TdxBorderInfo& GetActualTopBorder() const;
  const TdxBorderInfo& GetActualBottomBorder() const;
  const TdxBorderInfo& GetActualInsideHorizontalBorder() const;
  const TdxBorderInfo& GetActualInsideVerticalBorder() const;
  std::unique_ptr<TdxWidthUnitInfo> GetActualPreferredWidth() const;
  static int32_t GetLayoutMarginValue(const TdxWidthUnit& AMargin);
  int32_t GetTableWidth(int32_t AColumnWidth, bool AMatchHorizontalTableIndentsToTextEdge) const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties(const TdxTableCell& ACell) const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties(const TdxTableCell& ACell) const;
  std::unique_ptr<TdxMergedTableProperties> GetParentMergedTableProperties() const;
  std::unique_ptr<TdxMergedTableProperties> GetMergedWithStyleTableProperties() const;
  TdxConditionalRowType GetRowTypeByIndex(int32_t ARowIndex) const;
  TdxConditionalColumnType GetColumnTypeByIndex(int32_t ARowIndex, int32_t AColumnIndex) const;
  TdxConditionalRowType GetRowTypeByIndexCore(int32_t ARowIndex) const;
  TdxConditionalColumnType GetColumnTypeByIndexCore(int32_t ARowIndex, int32_t AColumnIndex) const;
  static bool HasRowStyle(const TdxTableStyle* AStyle, TdxConditionalRowType AType);
  static bool HasColumnStyle(const TdxTableStyle* AStyle, TdxConditionalColumnType AType);
  TdxRichEditConditionalTableStyleFormattingTypes GetTableCellConditionalTypes(
      const TdxTableCell& ACell) const;

  // Own formatting
  void SetTableLayout(TdxRichEditTableLayoutType AValue) { FProperties->SetTableLayout(AValue); }
  void SetTableAlignment(TdxRichEditTableRowAlignment AValue) { FProperties->SetTableAlignment(AValue); }
  void SetTableLook(TdxRichEditTableLookTypes AValue) { FProperties->SetTableLook(AValue); }
  void SetTableStyleColBandSize(int32_t AValue) { FProperties->SetTableStyleColBandSize(AValue); }
  void SetTableStyleRowBandSize(int32_t AValue) { FProperties->SetTableStyleRowBandSize(AValue); }
  void SetIsTableOverlap(bool AValue) { FProperties->SetIsTableOverlap(AValue); }
  void SetBackgroundColor(TdxAlphaColor AValue) { FProperties->SetBackgroundColor(AValue); }
  // The source's own properties; the style index as it stands (the same document's styles).
  void CopyProperties(const TdxTable& ASourceTable);

 protected:
  virtual void SubscribeTablePropertiesEvents();
  virtual void OnPropertiesObtainAffectedRangeCore(TdxObtainAffectedRangeEventArgs& E,
                                                   int32_t AFirstRowIndex);
  virtual void OnTablePropertiesObtainAffectedRange(TdxObtainAffectedRangeEventArgs& E);

 private:
  friend class TdxTableRow;
  friend class TdxTableCell;
  // Run range of the paragraphs from AStart to AEnd, when both lie in the piece table.
  bool GetRunRange(int32_t AStart, int32_t AEnd, int32_t& AFirstRun, int32_t& ALastRun) const;
  void ResetParagraphsCachedIndices(int32_t AStart, int32_t AEnd) const;

  int32_t FIndex = -1;
  uint64_t FSerial = NextModelObjectSerial();
  bool FIsContainsFrame = false;
  int32_t FStyleIndex = 0;
  TdxTableCell* FParentCell;  // not owned
  int32_t FNestedLevel = 0;
  std::unique_ptr<TdxTableProperties> FProperties;
  std::unique_ptr<TdxTableRowCollection> FRows;
  TdxPieceTable* FPieceTable;  // not owned
  std::unique_ptr<TdxTableLayoutInfo> FCachedTableLayoutInfo;
  friend struct TdxTableCachedFormattingResetter;
  int32_t FRowResetDeferral = 0;
  int32_t FDeferredResetRow = INT32_MAX;  // the earliest row a deferred reset starts at; none
  TdxObtainAffectedRangeEvent::Token FPropertiesToken = 0;
};

class TdxTableRow : public TdxCustomTableRow {
 public:
  TdxTableRow(TdxTable* ATable, int32_t ACellCount);
  ~TdxTableRow() override;
  TdxTableRow(const TdxTableRow&) = delete;
  TdxTableRow& operator=(const TdxTableRow&) = delete;

  int32_t GetIndexCore() const override { return IndexInTable(); }

  TdxTable* Table() const { return FTable; }
  virtual void SetTable(TdxTable* ATable) { FTable = ATable; }
  TdxTableCellCollection* Cells() const { return FCells.get(); }
  TdxTableCell* FirstCell() const { return FCells->First(); }
  TdxTableCell* LastCell() const { return FCells->Last(); }
  int32_t IndexInTable() const;
  bool IsFirstRowInTable() const { return FTable->FirstRow() == this; }
  bool IsLastRowInTable() const { return FTable->LastRow() == this; }
  TdxTableRow* Next() const;
  TdxTableRow* Previous() const;
  TdxPieceTable* PieceTable() const { return FTable->PieceTable(); }
  TdxDocumentModel* DocumentModel() const { return FTable->DocumentModel(); }
  TdxConditionalRowType ConditionalType() const { return FConditionalType; }
  void SetConditionalType(TdxConditionalRowType AValue) { FConditionalType = AValue; }
  void ResetConditionalType() { FConditionalType = TdxConditionalRowType::Unknown; }
  TdxTableRowLayoutProperties* LayoutProperties() const { return FLayoutProperties.get(); }
  TdxTableProperties* TablePropertiesException() const { return FTablePropertiesException.get(); }
  TdxTableRowProperties* Properties() const { return FProperties.get(); }

  // Own formatting
  void SetCantSplit(bool AValue) { FProperties->SetCantSplit(AValue); }
  void SetGridAfter(int32_t AValue) { FProperties->SetGridAfter(AValue); }
  void SetGridBefore(int32_t AValue) { FProperties->SetGridBefore(AValue); }
  void SetHeader(bool AValue) { FProperties->SetHeader(AValue); }
  void SetHideCellMark(bool AValue) { FProperties->SetHideCellMark(AValue); }
  void SetTableRowAlignment(TdxRichEditTableRowAlignment AValue) {
    FProperties->SetTableRowAlignment(AValue);
  }

  // Effective formatting, forwarded to TdxTableRowEffectiveFormatting: the row's own properties,
  // its table's style for the row's position, the document's defaults.
  const TdxHeightUnit& Height() const;
  bool CantSplit() const;
  bool HideCellMark() const;
  bool Header() const;
  // Grid columns skipped before the first cell and after the last.
  int32_t GridBefore() const;
  int32_t GridAfter() const;
  const TdxWidthUnit& WidthBefore() const;
  const TdxWidthUnit& WidthAfter() const;
  const TdxWidthUnit& CellSpacing() const;
  TdxRichEditTableRowAlignment TableRowAlignment() const;
  const TdxWidthUnit& GetLeftCellMarginConsiderExceptions() const;
  const TdxWidthUnit& GetRightCellMarginConsiderExceptions() const;
  const TdxWidthUnit& GetTopCellMarginConsiderExceptions() const;
  const TdxWidthUnit& GetBottomCellMarginConsiderExceptions() const;
  std::unique_ptr<TdxMergedTableRowProperties> GetParentMergedTableRowProperties() const;

  virtual void CopyRowProperties(const TdxTableRow& ASourceRow);

 protected:
  virtual void OnRowPropertiesObtainAffectedRange(TdxObtainAffectedRangeEventArgs& E);
  virtual void SubscribeRowPropertiesEvents();
  virtual void UnsubscribeRowPropertiesEvents();
  friend class TdxTable;

 private:
  TdxTable* FTable;  // not owned
  TdxConditionalRowType FConditionalType = TdxConditionalRowType::Unknown;
  std::unique_ptr<TdxTableRowProperties> FProperties;
  std::unique_ptr<TdxTableRowLayoutProperties> FLayoutProperties;
  std::unique_ptr<TdxTableCellCollection> FCells;
  std::unique_ptr<TdxTableProperties> FTablePropertiesException;
  TdxObtainAffectedRangeEvent::Token FPropertiesToken = 0;
};

// A paragraph shift that a group of cells owes, shared by the group: the table cells manager
// moves every cell after an edit point by changing Delta once instead of visiting each cell.
struct TdxCellParagraphIndexShift {
  int32_t Delta = 0;
};

class TdxTableCell : public TdxCustomTableCell, public IdxCellPropertiesOwner {
 public:
  explicit TdxTableCell(TdxTableRow* ARow);
  ~TdxTableCell() override;
  TdxTableCell(const TdxTableCell&) = delete;
  TdxTableCell& operator=(const TdxTableCell&) = delete;

  // TdxCustomTableCell
  bool IsContinueVerticalMerging() const override { return VerticalMerging() == TdxMergingState::Continue; }
  int32_t GetEndParagraphIndexCore() const override { return EndParagraphIndex(); }
  int32_t GetIndexCore() const override { return IndexInRow(); }
  TdxCustomTableRow* GetRowCore() const override { return FRow; }
  TdxCustomTable* GetTableCore() const override { return Table(); }

  // IdxCellPropertiesOwner: undo finds the cell again by nesting level and first paragraph.
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties* AProperties) override;
  void ObtainCellPropertiesAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    OnCellPropertiesObtainAffectedRange(AArgs);
  }

  TdxTableRow* Row() const { return FRow; }
  void SetRow(TdxTableRow* ARow) { FRow = ARow; }
  TdxTable* Table() const { return FRow ? FRow->Table() : nullptr; }
  TdxPieceTable* PieceTable() const { return FRow->PieceTable(); }
  TdxDocumentModel* DocumentModel() const { return FRow->DocumentModel(); }
  // Exact at every read: a shift the cell still owes is added here.
  int32_t StartParagraphIndex() const { return FStartParagraphIndex + OwedShift(); }
  void SetStartParagraphIndex(int32_t AValue) { FStartParagraphIndex = AValue - OwedShift(); }
  int32_t EndParagraphIndex() const { return FEndParagraphIndex + OwedShift(); }
  void SetEndParagraphIndex(int32_t AValue) { FEndParagraphIndex = AValue - OwedShift(); }
  // The group shift the cell reads through, kept by the table cells manager; changing it keeps
  // both indices where they are.
  TdxCellParagraphIndexShift* ParagraphIndexShift() const { return FParagraphIndexShift.get(); }
  void SetParagraphIndexShift(const std::shared_ptr<TdxCellParagraphIndexShift>& AShift) {
    const int32_t start = StartParagraphIndex();
    const int32_t end = EndParagraphIndex();
    FParagraphIndexShift = AShift;
    SetStartParagraphIndex(start);
    SetEndParagraphIndex(end);
  }
  TdxConditionalColumnType ConditionalType() const { return FConditionalType; }
  void SetConditionalType(TdxConditionalColumnType AValue) { FConditionalType = AValue; }
  void ResetConditionalType() { FConditionalType = TdxConditionalColumnType::Unknown; }
  TdxTableCellProperties* Properties() const { return FProperties.get(); }
  // Made at the first request, by the layout (see TdxTableCellProperties::PreferredWidth for the
  // threads); a document that is only converted to text never needs it.
  TdxTableCellLayoutProperties* LayoutProperties() const {
    TdxTableCellLayoutProperties* made = FLayoutProperties.load(std::memory_order_acquire);
    return made != nullptr ? made : MakeLayoutProperties();
  }

  int32_t RowIndex() const { return FRow->IndexInTable(); }
  int32_t IndexInRow() const { return FRow->Cells()->IndexOf(this); }
  bool IsFirstCellInRow() const { return FRow->FirstCell() == this; }
  bool IsLastCellInRow() const { return FRow->LastCell() == this; }
  bool IsFirstRow() const { return FRow->IsFirstRowInTable(); }
  bool IsLastRow() const { return FRow->IsLastRowInTable(); }
  bool IsFirstCellInTable() const { return IsFirstRow() && IsFirstCellInRow(); }
  bool IsLastCellInTable() const { return IsLastRow() && IsLastCellInRow(); }
  TdxTableCell* Next() const;
  TdxTableCell* NextCellInRow() const;
  TdxTableCell* Previous() const;
  int32_t GetStartColumnIndexConsiderRowGrid() const;
  int32_t GetEndColumnIndexConsiderRowGrid() const {
    return GetEndColumnIndexConsiderRowGrid(GetStartColumnIndexConsiderRowGrid());
  }
  int32_t GetEndColumnIndexConsiderRowGrid(int32_t AStartColumnIndex) const {
    return AStartColumnIndex + ColumnSpan() - 1;
  }

  // The cell's own values only.
  int32_t ColumnSpan() const { return FProperties->ColumnSpan(); }
  void SetColumnSpan(int32_t AValue) { FProperties->SetColumnSpan(AValue); }
  TdxMergingState VerticalMerging() const { return FProperties->VerticalMerging(); }
  void SetVerticalMerging(TdxMergingState AValue) { FProperties->SetVerticalMerging(AValue); }
  void SetNoWrap(bool AValue) { FProperties->SetNoWrap(AValue); }
  void SetHideCellMark(bool AValue) { FProperties->SetHideCellMark(AValue); }
  void SetFitText(bool AValue) { FProperties->SetFitText(AValue); }
  void SetTextDirection(TdxTextDirection AValue) { FProperties->SetTextDirection(AValue); }
  void SetVerticalAlignment(TdxVerticalAlignment AValue) { FProperties->SetVerticalAlignment(AValue); }
  void SetCellConditionalFormatting(TdxRichEditConditionalTableStyleFormattingTypes AValue) {
    FProperties->SetCellConditionalFormatting(AValue);
  }
  void SetBackgroundColor(TdxAlphaColor AValue) { FProperties->SetBackgroundColor(AValue); }
  void SetForegroundColor(TdxAlphaColor AValue) { FProperties->SetForegroundColor(AValue); }
  void SetShading(TdxShadingPattern AValue) { FProperties->SetShading(AValue); }

  // Effective formatting, forwarded to TdxTableCellEffectiveFormatting: the cell's own
  // properties, its cell style, its table's style for the cell's position, the defaults.
  TdxTableCellStyle* TableCellStyle() const;
  const TdxWidthUnit& PreferredWidth() const;
  bool HideCellMark() const;
  bool NoWrap() const;
  bool FitText() const;
  TdxTextDirection TextDirection() const;
  TdxVerticalAlignment VerticalAlignment() const;
  TdxRichEditConditionalTableStyleFormattingTypes CellConditionalFormatting() const;
  TdxAlphaColor BackgroundColor() const;
  TdxAlphaColor ForegroundColor() const;
  TdxShadingPattern Shading() const;
  bool AvoidDoubleBorders() const;
  TdxRichEditConditionalTableStyleFormattingTypes CellConditionalFormattingMasks() const;
  const TdxWidthUnit& GetActualLeftMargin() const;
  const TdxWidthUnit& GetActualRightMargin() const;
  const TdxWidthUnit& GetActualTopMargin() const;
  const TdxWidthUnit& GetActualBottomMargin() const;
  const TdxWidthUnit& GetActualCellMargin(
      const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& AAccessor) const;
  const TdxBorderInfo& GetActualLeftCellBorder() const;
  const TdxBorderInfo& GetActualRightCellBorder() const;
  const TdxBorderInfo& GetActualTopCellBorder() const;
  const TdxBorderInfo& GetActualBottomCellBorder() const;
  TdxAlphaColor GetActualBackgroundColor() const;
  int32_t GetMinCellWidth() const;
  std::unique_ptr<TdxMergedTableCellProperties> GetParentMergedTableCellProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const;

  int32_t StyleIndex() const { return FStyleIndex; }
  // One undoable step; a negative index is refused with "TableStyleIndex".
  void SetStyleIndex(int32_t AValue);
  void SetTableCellStyleIndexCore(int32_t ANewStyleIndex);
  // The source's own properties; the style index as it stands (the same document's styles).
  void CopyProperties(const TdxTableCell& ASourceCell);

 protected:
  // Called by the properties for every change they report (IdxCellPropertiesOwner), before their
  // own subscribers: a cell holds no subscription of its own.
  virtual void OnCellPropertiesObtainAffectedRange(TdxObtainAffectedRangeEventArgs& E);

 private:
  TdxTableCellLayoutProperties* MakeLayoutProperties() const;

  int32_t FStyleIndex = 0;
  TdxTableRow* FRow;  // not owned
  std::unique_ptr<TdxTableCellProperties> FProperties;
  mutable std::atomic<TdxTableCellLayoutProperties*> FLayoutProperties{
      nullptr};  // owned; none until asked for
  TdxConditionalColumnType FConditionalType = TdxConditionalColumnType::Unknown;
  friend class TdxTableCellCollection;
  // Where its row's collection last found it, checked at every use; atomic because a reader on
  // the layout thread may renumber a row another reader walks.
  mutable std::atomic<int32_t> FIndexInRowHint{-1};
  int32_t OwedShift() const { return FParagraphIndexShift ? FParagraphIndexShift->Delta : 0; }

  int32_t FStartParagraphIndex = -1;                                 // less the owed shift
  int32_t FEndParagraphIndex = -1;                                   // less the owed shift
  std::shared_ptr<TdxCellParagraphIndexShift> FParagraphIndexShift;  // shared with the cell's group
};

// The tables of one piece table, numbered by position. The collection does not own its tables
// except that Clear and destruction free the tables still listed.
class TdxTableCollection {
 public:
  using TdxChangedHandler = std::function<void()>;

  TdxTableCollection() = default;
  ~TdxTableCollection();
  TdxTableCollection(const TdxTableCollection&) = delete;
  TdxTableCollection& operator=(const TdxTableCollection&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FTables.size()); }
  TdxTable* First() const { return FTables.empty() ? nullptr : FTables.front(); }
  TdxTable* Last() const { return FTables.empty() ? nullptr : FTables.back(); }
  // Raises "List index out of bounds (%d)" outside the collection.
  TdxTable* GetTable(int32_t AIndex) const;
  TdxTable* operator[](int32_t AIndex) const { return GetTable(AIndex); }
  int32_t IndexOf(const TdxTable* ATable) const;
  bool Contains(const TdxTable* ATable) const { return IndexOf(ATable) >= 0; }
  // A table without an index is appended; one with an index goes there and the later tables
  // move up by one.
  void Add(TdxTable* ATable);
  // Takes the table out without freeing it; the later tables move down by one.
  void Remove(int32_t AIndex);
  void RemoveLast();
  void Clear();
  void ForEach(const std::function<void(TdxTable*)>& AAction) const;
  int32_t AddCollectionChangedHandler(TdxChangedHandler AHandler);
  void RemoveCollectionChangedHandler(int32_t AHandlerId);

 private:
  void RaiseChanged() const;

  std::vector<TdxTable*> FTables;  // owned only at Clear and destruction
  std::vector<std::pair<int32_t, TdxChangedHandler>> FHandlers;
  int32_t FNextHandlerId = 1;
};

// Forgets what was computed from the position of rows and cells in a table.
struct TdxTableCachedFormattingResetter {
  TdxTable* FTable;
  // From ARowIndex (below 0 counts as 0, past the end as the last row) to the last row: the
  // rows' and cells' conditional types and the cached indices of the cells' paragraphs.
  void ResetFromRow(int32_t ARowIndex) const;
};

// Undo of a table style index change: the table is found by its index in the piece table.
class TdxChangeTableStyleIndexHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxChangeTableStyleIndexHistoryItem(TdxPieceTable* APieceTable, int32_t ANewStyleIndex,
                                      int32_t AOldStyleIndex, int32_t ATableIndex);
  TdxPieceTable* PieceTable() const;

 protected:
  void RedoCore() override;
  void UndoCore() override;
  TdxTable* GetTable() const;

  int32_t FNewIndex;
  int32_t FOldIndex;
  int32_t FTableIndex;
};

class TdxChangeTableCellStyleIndexHistoryItem : public TdxChangeTableStyleIndexHistoryItem {
 public:
  TdxChangeTableCellStyleIndexHistoryItem(TdxPieceTable* APieceTable, int32_t ANewStyleIndex,
                                          int32_t AOldStyleIndex, int32_t ATableIndex, int32_t ARowIndex,
                                          int32_t AColumnIndex);

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxTableCell* GetCell() const;
  int32_t FRowIndex;
  int32_t FColumnIndex;
};

// Undo of a cell's options change; the cell is found again by nesting level and first paragraph,
// since the cell object may have been replaced in between.
class TdxTableCellPropertiesChangedHistoryItem : public TdxIndexChangedHistoryItemCore {
 public:
  // A negative first paragraph raises "'%s' is not a valid value for 'firstCellParagraphIndex'".
  TdxTableCellPropertiesChangedHistoryItem(TdxPieceTable* APieceTable, int32_t AFirstCellParagraphIndex,
                                           int32_t ANestedLevel);
  TdxIndexBasedObject<>* GetObject() override;
  // The properties the item is made for: its first run, which follows at once, moves their index
  // without looking the cell up; every undo and redo after it finds the cell by position.
  void SetFirstTarget(TdxTableCellProperties* AProperties) { FFirstTarget = AProperties; }

 protected:
  void UndoCore() override {
    FFirstTarget = nullptr;
    TdxIndexChangedHistoryItemCore::UndoCore();
  }
  void RedoCore() override {
    TdxIndexChangedHistoryItemCore::RedoCore();
    FFirstTarget = nullptr;
  }

 private:
  int32_t FFirstCellParagraphIndex;
  int32_t FNestedLevel;
  TdxTableCellProperties* FFirstTarget = nullptr;  // not owned; only until the first run
};
