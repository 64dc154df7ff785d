#pragma once

// The tables of an API sub-document, with their rows and cells. A table object looks its model
// table up in the piece table before every use and refuses further use with "Error: using deleted
// table" once it has gone; row and cell objects keep their index and go invalid for good when the
// index passes the count.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/api/NativeTableProperties.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"

class TdxNativeTableCellStyle;
class TdxNativeTableStyle;
class TdxNativeTable;
class TdxNativeTableRow;
class TdxWidthUnit;

// The four sides of a table's or cell's padding.
enum class TdxNativePaddingSide : uint8_t { Left, Top, Right, Bottom };
// The borders of a table; a cell has the first four.
enum class TdxNativeBorderSide : uint8_t { Left, Top, Right, Bottom, InsideHorizontal, InsideVertical };

class TdxBorderBase;
class TdxBorderInfo;
class TdxNativeTableCell;

// One border of a table or cell. It reads the border in force (the table style's included);
// writing any attribute first makes that whole border the table's or cell's own, then changes the
// attribute, in one undo step.
class TdxNativeTableBorder {
 public:
  TdxNativeTableBorder(std::shared_ptr<TdxNativeTable> ATable, TdxNativeBorderSide ASide)
      : FTable(std::move(ATable)), FSide(ASide) {}
  TdxNativeTableBorder(std::shared_ptr<TdxNativeTableCell> ACell, TdxNativeBorderSide ASide)
      : FCell(std::move(ACell)), FSide(ASide) {}
  TdxAlphaColor LineColor() const;
  void SetLineColor(TdxAlphaColor AValue);
  TdxRichEditTableBorderLineStyle LineStyle() const;
  void SetLineStyle(TdxRichEditTableBorderLineStyle AValue);
  // In points; stored in whole model units.
  float LineThickness() const;
  void SetLineThickness(float AValue);

 private:
  const TdxBorderInfo& Actual() const;
  TdxBorderBase& Own() const;
  const TdxNativeSubDocument& Document() const;
  template <typename TChange>
  void Change(TChange AChange);

  std::shared_ptr<TdxNativeTable> FTable;
  std::shared_ptr<TdxNativeTableCell> FCell;
  TdxNativeBorderSide FSide;
};

class TdxNativeTableCell : public std::enable_shared_from_this<TdxNativeTableCell> {
 public:
  TdxNativeTableCell(std::shared_ptr<TdxNativeTableRow> ARow, int32_t AIndex)
      : FRow(std::move(ARow)), FIndex(AIndex) {}
  const std::shared_ptr<TdxNativeTableRow>& Row() const { return FRow; }
  int32_t Index() const { return FIndex; }
  // Raises "Error: using deleted table cell" once the row has fewer cells.
  TdxTableCell& ModelCell() const;
  TdxDocumentRangePtr Range() const;
  // The range without the cell's final paragraph mark.
  TdxDocumentRangePtr ContentRange() const;
  int32_t ColumnSpan() const { return ModelCell().ColumnSpan(); }
  TdxAlphaColor BackgroundColor() const { return ModelCell().BackgroundColor(); }
  void SetBackgroundColor(TdxAlphaColor AValue);
  // The padding in force on the side, in the document's unit; written as the cell's own.
  float Padding(TdxNativePaddingSide ASide) const;
  void SetPadding(TdxNativePaddingSide ASide, float AValue);
  // Left, top, right or bottom; an inside side raises "Argument out of range".
  std::shared_ptr<TdxNativeTableBorder> Border(TdxNativeBorderSide ASide);
  // A fixed width in the document's unit, a percentage of the table, or nothing for Auto and None.
  TdxRichEditWidthType PreferredWidthType() const;
  float PreferredWidth() const;
  void SetPreferredWidth(TdxRichEditWidthType AType, float AValue);
  // The model's Both reads as Top.
  TdxRichEditTableCellVerticalAlignment VerticalAlignment() const;
  void SetVerticalAlignment(TdxRichEditTableCellVerticalAlignment AValue);
  bool WordWrap() const;
  void SetWordWrap(bool AValue);
  // The row's height.
  float Height() const;
  void SetHeight(float AValue);
  TdxRichEditHeightType HeightType() const;
  void SetHeightType(TdxRichEditHeightType AValue);
  int32_t NestingLevel() const;
  std::shared_ptr<TdxNativeTableCell> Next() const;
  std::shared_ptr<TdxNativeTableCell> Previous() const;
  // The cell's style from the document's table cell styles; none when it has none of them.
  std::shared_ptr<TdxNativeTableCellStyle> Style() const;
  // A style the document's table cell styles do not hold (or none) raises "'-1' is not a valid
  // value for 'TableStyleIndex'" and keeps the style. One undo step.
  void SetStyle(const std::shared_ptr<TdxNativeTableCellStyle>& AValue);
  // The cell becomes ARowCount rows of AColumnCount cells each, in one undo step; a count below 1
  // is refused before anything changes.
  void Split(int32_t ARowCount, int32_t AColumnCount);
  // The cell and its text go.
  void Delete();

 private:
  std::shared_ptr<TdxNativeTableRow> FRow;
  int32_t FIndex;
  mutable bool FIsValid = true;
};

class TdxNativeTableRow : public std::enable_shared_from_this<TdxNativeTableRow> {
 public:
  TdxNativeTableRow(std::shared_ptr<TdxNativeTable> ATable, int32_t AIndex)
      : FTable(std::move(ATable)), FIndex(AIndex) {}
  const std::shared_ptr<TdxNativeTable>& Table() const { return FTable; }
  int32_t Index() const { return FIndex; }
  bool IsFirst() const { return FIndex == 0; }
  bool IsLast() const;
  // Raises "Error: using deleted table row" once the table has fewer rows.
  TdxTableRow& ModelRow() const;
  int32_t CellCount() const;
  // An index outside the cells raises "Argument out of range".
  std::shared_ptr<TdxNativeTableCell> Cells(int32_t AIndex);
  TdxDocumentRangePtr Range() const;
  std::shared_ptr<TdxNativeTableRow> Next();
  std::shared_ptr<TdxNativeTableRow> Previous();
  std::shared_ptr<TdxNativeTableCell> FirstCell() { return CellCount() > 0 ? Cells(0) : nullptr; }
  std::shared_ptr<TdxNativeTableCell> LastCell() {
    return CellCount() > 0 ? Cells(CellCount() - 1) : nullptr;
  }
  int32_t NestingLevel() const;
  int32_t GridBefore() const { return ModelRow().GridBefore(); }
  int32_t GridAfter() const { return ModelRow().GridAfter(); }
  // The row's own height, in the document's unit, and its rule.
  float Height() const;
  void SetHeight(float AValue);
  TdxRichEditHeightType HeightType() const;
  void SetHeightType(TdxRichEditHeightType AValue);
  TdxRichEditTableRowAlignment TableRowAlignment() const { return ModelRow().TableRowAlignment(); }
  void SetTableRowAlignment(TdxRichEditTableRowAlignment AValue);
  // A column right of the last cell, or left or right of a cell; each answers the new cell (none
  // for a bad index or a row without cells).
  std::shared_ptr<TdxNativeTableCell> AppendCell();
  std::shared_ptr<TdxNativeTableCell> InsertCellBefore(int32_t AIndex) { return InsertCell(AIndex, false); }
  std::shared_ptr<TdxNativeTableCell> InsertCellAfter(int32_t AIndex) { return InsertCell(AIndex, true); }
  // The cell and its text go; a bad index is ignored.
  void DeleteCell(int32_t AIndex);
  // The row and its text go, as the table's DeleteRow at its index does.
  void Delete();

 private:
  // A column left or right of the cell at the index, in every row.
  std::shared_ptr<TdxNativeTableCell> InsertCell(int32_t AIndex, bool AAfter);

  std::shared_ptr<TdxNativeTable> FTable;
  int32_t FIndex;
  mutable bool FIsValid = true;
};

class TdxNativeTable : public std::enable_shared_from_this<TdxNativeTable> {
 public:
  TdxNativeTable(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxTable* ATable)
      : FDocument(std::move(ADocument)), FTable(ATable), FSerial(ATable->Serial()) {}
  const std::shared_ptr<TdxNativeSubDocument>& Document() const { return FDocument; }
  // While the table is among its piece table's, an undone deletion bringing it back included.
  bool IsValid() const;
  bool Equals(const TdxNativeTable* AOther) const {
    return AOther != nullptr && AOther->FTable == FTable && AOther->FSerial == FSerial;
  }
  // Raises "Error: using deleted table" once the table has gone.
  TdxTable& ModelTable() const;
  int32_t NestingLevel() const { return ModelTable().NestedLevel(); }
  TdxDocumentRangePtr Range() const;

  int32_t RowCount() const;
  // An index outside the rows raises "Argument out of range".
  std::shared_ptr<TdxNativeTableRow> Rows(int32_t AIndex);
  std::shared_ptr<TdxNativeTableRow> FirstRow() { return RowCount() > 0 ? Rows(0) : nullptr; }
  std::shared_ptr<TdxNativeTableRow> LastRow() { return RowCount() > 0 ? Rows(RowCount() - 1) : nullptr; }
  std::shared_ptr<TdxNativeTableCell> Cell(int32_t ARow, int32_t AColumn) {
    return Rows(ARow)->Cells(AColumn);
  }
  // A row like the last one below it; none for a table without rows.
  std::shared_ptr<TdxNativeTableRow> AppendRow();
  // A row like the one at the index above or below it; none for a bad index.
  std::shared_ptr<TdxNativeTableRow> InsertRowBefore(int32_t AIndex) { return InsertRow(AIndex, false); }
  std::shared_ptr<TdxNativeTableRow> InsertRowAfter(int32_t AIndex) { return InsertRow(AIndex, true); }
  // The row and its text go; the only row takes the table with it. A bad index is ignored.
  void DeleteRow(int32_t AIndex);
  // Every row with its index; every cell with its row's and its own index, row by row. The
  // processor may read and change the table but not its rows and cells.
  void ForEachRow(const std::function<void(const std::shared_ptr<TdxNativeTableRow>&, int32_t)>& AProcessor);
  void ForEachCell(
      const std::function<void(const std::shared_ptr<TdxNativeTableCell>&, int32_t, int32_t)>& AProcessor);
  // The cells between the two, a rectangle of this table, become one holding their text, in one
  // undo step. Cells of another table raise "An internal error occurred".
  void MergeCells(const TdxNativeTableCell& AFrom, const TdxNativeTableCell& ATo);
  // The cell of the table this one is nested in; none for a table at the top.
  std::shared_ptr<TdxNativeTableCell> ParentCell() const;

  // Changes between the outermost BeginUpdate and its EndUpdate (or CancelUpdate) form one update
  // of the document, one undo step.
  bool IsUpdateLocked() const { return FUpdateCount > 0; }
  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();

  float Padding(TdxNativePaddingSide ASide) const;
  void SetPadding(TdxNativePaddingSide ASide, float AValue);
  std::shared_ptr<TdxNativeTableBorder> Border(TdxNativeBorderSide ASide);
  TdxRichEditWidthType PreferredWidthType() const;
  float PreferredWidth() const;
  void SetPreferredWidth(TdxRichEditWidthType AType, float AValue);
  // Fixed lengths in the document's unit: 0 when the table gives them otherwise.
  float TableCellSpacing() const;
  void SetTableCellSpacing(float AValue);
  float Indent() const;
  void SetIndent(float AValue);
  TdxRichEditTableRowAlignment TableAlignment() const { return ModelTable().TableAlignment(); }
  void SetTableAlignment(TdxRichEditTableRowAlignment AValue);
  TdxRichEditTableLayoutType TableLayout() const { return ModelTable().TableLayout(); }
  void SetTableLayout(TdxRichEditTableLayoutType AValue);
  TdxRichEditTableLookTypes TableLook() const { return ModelTable().TableLook(); }
  void SetTableLook(TdxRichEditTableLookTypes AValue);
  // The table's own formatting goes (all of it, or the options given), in one undo step.
  void Reset();
  void Reset(TdxRichEditUsedTableFormattingOptions AOptions);
  TdxAlphaColor TableBackgroundColor() const { return ModelTable().BackgroundColor(); }
  // The table's and every cell's, in one undo step.
  void SetTableBackgroundColor(TdxAlphaColor AValue);
  // The table's style from the document's table styles; none when it has none of them.
  std::shared_ptr<TdxNativeTableStyle> Style() const;
  // A style the document's table styles do not hold (or none) raises "'-1' is not a valid value
  // for 'TableStyleIndex'" and keeps the style. One undo step.
  void SetStyle(const std::shared_ptr<TdxNativeTableStyle>& AValue);

 private:
  std::shared_ptr<TdxNativeTableRow> InsertRow(int32_t AIndex, bool AAfter);

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxTable* FTable;  // not owned; looked up before every use
  // A table that has gone may be freed and another one made at its address; only the serial
  // tells them apart.
  uint64_t FSerial;
  mutable int32_t FIndexHint = -1;  // where the table was found last
  int32_t FUpdateCount = 0;
};

// The sub-document's tables in model order; every access makes a new table object.
class TdxNativeTableCollection {
 public:
  explicit TdxNativeTableCollection(std::shared_ptr<TdxNativeSubDocument> ADocument)
      : FDocument(std::move(ADocument)) {}
  int32_t Count() const;
  // An index outside the tables raises "Argument out of range", as First and Last of no tables do.
  std::shared_ptr<TdxNativeTable> Items(int32_t AIndex) const;
  std::shared_ptr<TdxNativeTable> First() const { return Items(0); }
  std::shared_ptr<TdxNativeTable> Last() const { return Items(Count() - 1); }
  // The table's index among the sub-document's; -1 for a table that has gone or is another's.
  int32_t IndexOf(const TdxNativeTable& ATable) const;
  // A table of the rows and columns at the position (lengths in the document's unit), one undo
  // step; it takes the document's "Table Simple 1" style when there is one.
  std::shared_ptr<TdxNativeTable> Add(
      const IdxRichEditDocumentPosition& APos, int32_t ARowCount, int32_t AColumnCount,
      TdxRichEditAutoFitBehaviorType AAutoFit = TdxRichEditAutoFitBehaviorType::AutoFitToContents,
      float AFixedColumnWidth = 0);
  // The table and its text go; a bad index is ignored.
  void Delete(int32_t AIndex);
  void Remove(const std::shared_ptr<TdxNativeTable>& ATable);
  // The tables lying wholly inside the range.
  std::vector<std::shared_ptr<TdxNativeTable>> Get(const IdxRichEditDocumentRange& ARange) const;
  // The cell holding the position; none outside tables.
  std::shared_ptr<TdxNativeTableCell> GetTableCell(const IdxRichEditDocumentPosition& APos) const;

 private:
  std::shared_ptr<TdxNativeSubDocument> FDocument;
};
