#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/ShadingPattern.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"

class TdxRtfParagraphFormattingInfo;

// The formatting of tables, rows and cells as the keywords give it. The values stay plain until
// the tables reach the document, so that a file that fails to load leaves the document, its
// caches and its history untouched. Each value carries whether the file set it, as the model's
// use flags do.

struct TdxRtfWidthUnit {
  TdxWidthUnitType FType = TdxWidthUnitType::Nil;
  int32_t FValue = 0;
  bool FUse = false;
  void SetValue(int32_t AValue) {
    FValue = AValue;
    FUse = true;
  }
  void SetType(TdxWidthUnitType AValue) {
    FType = AValue;
    FUse = true;
  }
  bool operator==(const TdxRtfWidthUnit&) const = default;
};

struct TdxRtfHeightUnit {
  TdxHeightUnitType FType = TdxHeightUnitType::Minimum;
  int32_t FValue = 0;
  bool FUse = false;
  bool operator==(const TdxRtfHeightUnit&) const = default;
};

struct TdxRtfBorderValue {
  TdxBorderLineStyle FStyle = TdxBorderLineStyle::None;
  TdxAlphaColor FColor = 0;
  int32_t FWidth = 0;
  int32_t FOffset = 0;
  bool FFrame = false;
  bool FShadow = false;
  bool FUse = false;
  bool operator==(const TdxRtfBorderValue&) const = default;
};

struct TdxRtfFloatingPosition {
  int32_t FLeftFromText = 0;
  int32_t FRightFromText = 0;
  int32_t FTopFromText = 0;
  int32_t FBottomFromText = 0;
  int32_t FTableHorizontalPosition = 0;
  int32_t FTableVerticalPosition = 0;
  TdxHorizontalAlignMode FHorizontalAlign = TdxHorizontalAlignMode::None;
  TdxVerticalAlignMode FVerticalAlign = TdxVerticalAlignMode::None;
  // A row's position starts anchored to the column, unlike the document's default.
  TdxHorizontalAnchorTypes FHorizontalAnchor = TdxHorizontalAnchorTypes::Column;
  TdxVerticalAnchorTypes FVerticalAnchor = TdxVerticalAnchorTypes::Page;
  TdxTextWrapping FTextWrapping = TdxTextWrapping::Never;
  bool operator==(const TdxRtfFloatingPosition&) const = default;
};

// Indices of the margin and border arrays.
struct TdxRtfSides {
  static constexpr int Top = 0, Left = 1, Right = 2, Bottom = 3;  // margins
  // Borders: the four sides, then the table's inside borders or the cell's diagonals.
  static constexpr int BorderTop = 0, BorderLeft = 1, BorderBottom = 2, BorderRight = 3;
  static constexpr int InsideHorizontal = 4, InsideVertical = 5;
  static constexpr int TopLeftDiagonal = 4, TopRightDiagonal = 5;
};

class TdxRtfTableProperties {
 public:
  std::array<TdxRtfWidthUnit, 4> FCellMargins;
  TdxRtfWidthUnit FCellSpacing;
  TdxRtfWidthUnit FTableIndent;
  TdxRtfWidthUnit FPreferredWidth;
  std::array<TdxRtfBorderValue, 6> FBorders;
  // Tables read from RTF start with a fixed layout.
  TdxRichEditTableLayoutType FTableLayout = TdxRichEditTableLayoutType::Fixed;
  bool FUseTableLayout = false;
  std::optional<TdxRichEditTableLookTypes> FTableLook;
  std::optional<int32_t> FTableStyleRowBandSize;
  std::optional<int32_t> FTableStyleColBandSize;
  std::optional<bool> FIsTableOverlap;
  std::optional<TdxRtfFloatingPosition> FFloatingPosition;
  // The file's number of the table's style ("ts"), resolved when the table reaches the
  // document; -1 for none.
  int32_t FTableStyleIndex = -1;
  int32_t FHalfSpace = 0;
  bool FUseHalfSpace = false;

  void SetHalfSpace(int32_t AValue) {
    FHalfSpace = AValue;
    FUseHalfSpace = true;
  }
  // Whether any keyword of the table's own formatting was read.
  bool IsChanged() const;
  bool operator==(const TdxRtfTableProperties&) const = default;
};

class TdxRtfTableRowProperties {
 public:
  int32_t FLeft = 0;
  // Whether the row named its left edge ("trleft").
  bool FUseLeft = false;
  TdxRtfHeightUnit FHeight;
  TdxRtfWidthUnit FWidthBefore;
  TdxRtfWidthUnit FWidthAfter;
  std::optional<bool> FHeader;
  std::optional<bool> FCantSplit;
  std::optional<TdxRichEditTableRowAlignment> FTableRowAlignment;
  int32_t FGridBefore = 0;
  int32_t FGridAfter = 0;
  TdxRtfFloatingPosition FFloatingPosition;
  bool operator==(const TdxRtfTableRowProperties&) const = default;
};

class TdxRtfTableCellProperties {
 public:
  int32_t FRight = 0;
  TdxMergingState FHorizontalMerging = TdxMergingState::None;
  TdxRtfWidthUnit FPreferredWidth;
  std::array<TdxRtfWidthUnit, 4> FCellMargins;
  std::array<TdxRtfBorderValue, 6> FBorders;
  std::optional<bool> FFitText;
  std::optional<bool> FNoWrap;
  std::optional<bool> FHideCellMark;
  std::optional<TdxVerticalAlignment> FVerticalAlignment;
  std::optional<TdxTextDirection> FTextDirection;
  std::optional<TdxMergingState> FVerticalMerging;
  std::optional<TdxAlphaColor> FBackgroundColor;
  std::optional<TdxAlphaColor> FForegroundColor;
  std::optional<TdxShadingPattern> FShading;
  // Set by the conversion.
  int32_t FColumnSpan = 1;
  bool operator==(const TdxRtfTableCellProperties&) const = default;
};

class TdxRtfTable;
class TdxRtfTableRow;

class TdxRtfTableCell {
 public:
  explicit TdxRtfTableCell(TdxRtfTableRow* ARow, TdxRtfTableCellProperties* AProperties)
      : FRow(ARow), FProperties(AProperties) {}
  TdxRtfTableRow* Row() const { return FRow; }
  TdxRtfTableCellProperties& Properties() const { return *FProperties; }
  void SetProperties(TdxRtfTableCellProperties* AValue) { FProperties = AValue; }
  // The "cellx" boundary rounded to a multiple of 120 twips, halves to even.
  int32_t ActualRight() const;
  bool IsEmpty() const { return FStartParagraphIndex < 0 || FEndParagraphIndex < 0; }
  // The tables nested in this cell, in the order they started.
  std::vector<TdxRtfTable*>& NestedTables() { return FNestedTables; }

  int32_t FRight = 0;
  int32_t FStartParagraphIndex = -1;
  int32_t FEndParagraphIndex = -1;
  int32_t FIndex = -1;

 private:
  TdxRtfTableRow* FRow;                     // not owned
  TdxRtfTableCellProperties* FProperties;   // owned by the reader
  std::vector<TdxRtfTable*> FNestedTables;  // owned by the reader
};

class TdxRtfTableRow {
 public:
  TdxRtfTableRow(TdxRtfTable* ATable, TdxRtfTableRowProperties* AProperties)
      : FTable(ATable), FProperties(AProperties) {}
  TdxRtfTable* Table() const { return FTable; }
  TdxRtfTableRowProperties& Properties() const { return *FProperties; }
  std::vector<TdxRtfTableCell*>& Cells() { return FCells; }
  const std::vector<TdxRtfTableCell*>& Cells() const { return FCells; }
  int32_t ActualLeft() const;

  int32_t FIndex = -1;
  int32_t FLeft = 0;

 private:
  TdxRtfTable* FTable;                    // not owned
  TdxRtfTableRowProperties* FProperties;  // owned by the reader
  std::vector<TdxRtfTableCell*> FCells;   // owned by the reader
};

class TdxRtfTable {
 public:
  TdxRtfTable(TdxRtfTableCell* AParentCell, TdxRtfTableProperties* AProperties)
      : FParentCell(AParentCell), FProperties(AProperties) {}
  TdxRtfTableCell* ParentCell() const { return FParentCell; }
  void SetParentCell(TdxRtfTableCell* AValue) { FParentCell = AValue; }
  TdxRtfTableProperties& Properties() const { return *FProperties; }
  std::vector<TdxRtfTableRow*>& Rows() { return FRows; }
  const std::vector<TdxRtfTableRow*>& Rows() const { return FRows; }
  // 1 for a table at the top, one more for each table it lies in.
  int32_t NestingLevel() const;

  int32_t FIndent = 0;

 private:
  TdxRtfTableCell* FParentCell;        // not owned
  TdxRtfTableProperties* FProperties;  // owned by the reader
  std::vector<TdxRtfTableRow*> FRows;  // owned by the reader
};

// Collects the tables of one piece table while its text is read. RTF has no table element:
// paragraphs carry "intbl" and the nesting level, "cell" and "row" cut them into cells and rows,
// and each row's "trowd" ... "cellx" definition gives the row's geometry. The reader keeps for
// each cell the first and last paragraph it covers; the conversion turns the collected tables
// into model tables once the text is in the piece table.
class TdxRtfTableReader {
 public:
  // A table nested deeper than this counts as this deep: a file's depth cannot make the reader
  // stack unbounded levels.
  static constexpr int32_t MaxNestingLevel = 64;

  TdxRtfTableReader();
  ~TdxRtfTableReader();
  TdxRtfTableReader(const TdxRtfTableReader&) = delete;
  TdxRtfTableReader& operator=(const TdxRtfTableReader&) = delete;

  // Every table started since the last conversion, outer tables before the tables nested in them.
  const std::vector<TdxRtfTable*>& Tables() const { return FTables; }
  std::vector<TdxRtfTable*>& Tables() { return FTables; }

  TdxRtfTableProperties& TableProperties();
  TdxRtfTableRowProperties& RowProperties();
  TdxRtfTableCellProperties& CellProperties();
  TdxRtfBorderValue* ProcessedBorder() const { return FProcessedBorder; }
  void SetProcessedBorder(TdxRtfBorderValue* AValue) { FProcessedBorder = AValue; }
  bool IsNestedTablePropertiesReading() const { return FIsNestedTablePropertiesReading; }

  // AParagraphIndex: the paragraph that ends (or that the cell or row closes).
  void OnEndParagraph(int32_t AParagraphIndex, const TdxRtfParagraphFormattingInfo& AFormatting);
  void OnEndCell(int32_t AParagraphIndex, const TdxRtfParagraphFormattingInfo& AFormatting);
  void OnEndNestedCell(int32_t AParagraphIndex, const TdxRtfParagraphFormattingInfo& AFormatting);
  // A row mark with no cell before it is no row. ATextWidth (twips) is what a row without any
  // "cellx" shares among its cells when its table has no row before it to take widths from.
  void OnEndRow(int32_t ATextWidth);
  void OnEndNestedRow(int32_t ATextWidth);
  void OnTableRowDefaults();
  void OnStartNestedTableProperties();
  void OnCellxProperty(int32_t AValue);
  // Whether a cell of the collected tables ends at the paragraph.
  bool IsCellEndParagraph(int32_t AParagraphIndex) const;

 private:
  struct TdxRtfTableState {
    TdxRtfTable* FTable = nullptr;
    TdxRtfTableProperties* FTableProperties = nullptr;
    TdxRtfTableRowProperties* FRowProperties = nullptr;
    std::vector<TdxRtfTableCellProperties*> FCellPropertiesCollection;
  };

  bool InTable() const { return FCurrentTable != nullptr; }
  void EnterTableState();
  void ResetState();
  void StartNewTable();
  void StartNewRow();
  void StartNewCell();
  void FinishCell();
  void FinishRow();
  void FinishTable();
  void FinishAndStartCell(int32_t AParagraphIndex, int32_t ANestingLevel);
  void FinishAndStartRow();
  void ProcessParagraph(int32_t AParagraphIndex, int32_t ANestingLevel);
  void ChangeTable(int32_t ANestingLevel);
  void PopParentTable(int32_t ACount);
  void RemoveEmptyTableEnd();
  void SetParagraphIndex(int32_t AParagraphIndex);
  bool IsCurrentRowNotComplete() const;
  bool IsCurrentRowValid() const;
  void AssignRowProperties();
  void AssignCellProperties();
  void AssignBoundariesWithoutCellx();

  TdxRtfTableProperties* NewTableProperties();
  TdxRtfTableRowProperties* NewRowProperties();
  TdxRtfTableCellProperties* NewCellProperties();

  std::vector<TdxRtfTable*> FTables;
  std::vector<TdxRtfTableState> FTableStack;
  TdxRtfTableProperties* FTableProperties = nullptr;
  TdxRtfTableRowProperties* FRowProperties = nullptr;
  TdxRtfTableCellProperties* FCellProperties = nullptr;
  std::vector<TdxRtfTableCellProperties*> FCellPropertiesCollection;
  TdxRtfBorderValue* FProcessedBorder = nullptr;
  bool FIsNestedTablePropertiesReading = false;
  int32_t FTextWidth = 0;  // of the row being finished
  TdxRtfTable* FCurrentTable = nullptr;
  TdxRtfTableRow* FCurrentRow = nullptr;
  TdxRtfTableCell* FCurrentCell = nullptr;

  // Everything the reader makes lives until the reader goes, whatever still refers to it.
  std::vector<std::unique_ptr<TdxRtfTable>> FOwnedTables;
  std::vector<std::unique_ptr<TdxRtfTableRow>> FOwnedRows;
  std::vector<std::unique_ptr<TdxRtfTableCell>> FOwnedCells;
  std::vector<std::unique_ptr<TdxRtfTableProperties>> FOwnedTableProperties;
  std::vector<std::unique_ptr<TdxRtfTableRowProperties>> FOwnedRowProperties;
  std::vector<std::unique_ptr<TdxRtfTableCellProperties>> FOwnedCellProperties;
};

// 120-twip rounding of row and cell boundaries, halves to even.
int32_t RoundRtfTableBoundary(int32_t AValue);
