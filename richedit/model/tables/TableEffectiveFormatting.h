#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableMergedProperties.h"
#include "richedit/model/tables/TableStyle.h"

// One side of a cell, with the use bits and borders that belong to it.
class TdxTableBorderAccessor {
 public:
  virtual ~TdxTableBorderAccessor() = default;
  // The side's bit in the table options, in the cell options, and the table bit of the inside
  // border that stands for this side between two cells.
  virtual int32_t UseMask() const = 0;
  virtual int32_t CellUseMask() const = 0;
  virtual int32_t UseInsideBorderMask() const = 0;
  virtual const TdxBorderBase* GetBorder(const TdxBordersBase& ABorders) const = 0;
  virtual const TdxBorderBase* GetInsideBorder(const TdxBordersBase& ABorders) const = 0;
  const TdxBorderBase* GetTableBorder(const TdxBordersBase& ABorders, bool AIsInside) const {
    return AIsInside ? GetInsideBorder(ABorders) : GetBorder(ABorders);
  }

  static const TdxTableBorderAccessor& Left();
  static const TdxTableBorderAccessor& Right();
  static const TdxTableBorderAccessor& Top();
  static const TdxTableBorderAccessor& Bottom();
};

// The effective formatting of a table: every value from the first source that sets it — the
// table's own properties, its style (by the cell's position), the document's defaults. Values
// are read on each request; only the rows' and cells' positional types are cached, on them.
class TdxTableEffectiveFormatting {
 public:
  explicit TdxTableEffectiveFormatting(TdxTable& ATable);

  TdxTable& Table() const { return FTable; }
  // The table's style; an index outside the collection or a deleted style counts as the default.
  TdxTableStyle* TableStyle() const;

  // Sources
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
  // The style's parts for a cell or row; none when the style sets nothing for the mask.
  TdxTableCellProperties* GetTableCellProperties(int32_t AMask, const TdxTableCell& ACell) const;
  TdxTableRowProperties* GetTableRowProperties(int32_t AMask, const TdxTableRow& ARow) const;
  TdxParagraphProperties* GetParagraphProperties(TdxRichEditUsedParagraphFormattingOption AMask,
                                                 const TdxTableCell& ACell) const;
  TdxCharacterProperties* GetCharacterProperties(TdxRichEditUsedCharacterFormattingOption AMask,
                                                 const TdxTableCell& ACell) const;

  // Values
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
  // A model-unit width of 0 reads as no width at all.
  std::unique_ptr<TdxWidthUnitInfo> GetActualPreferredWidth() const;
  bool UseFloatingPosition() const { return FTable.UseFloatingPosition(); }
  static int32_t GetLayoutMarginValue(const TdxWidthUnit& AMargin);
  int32_t GetTableWidth(int32_t AColumnWidth, bool AMatchHorizontalTableIndentsToTextEdge) const;

  // Merged objects, each new and the caller's
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties(const TdxTableCell& ACell) const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties(const TdxTableCell& ACell) const;
  std::unique_ptr<TdxMergedTableProperties> GetParentMergedTableProperties() const;
  std::unique_ptr<TdxMergedTableProperties> GetMergedWithStyleTableProperties() const;

  // Positional types, cached on the row and the cell
  TdxConditionalRowType GetRowTypeByIndex(int32_t ARowIndex) const;
  TdxConditionalColumnType GetColumnTypeByIndex(int32_t ARowIndex, int32_t AColumnIndex) const;
  TdxConditionalRowType GetRowTypeByIndexCore(int32_t ARowIndex) const;
  TdxConditionalColumnType GetColumnTypeByIndexCore(int32_t ARowIndex, int32_t AColumnIndex) const;
  static bool HasRowStyle(const TdxTableStyle* AStyle, TdxConditionalRowType AType);
  static bool HasColumnStyle(const TdxTableStyle* AStyle, TdxConditionalColumnType AType);
  TdxRichEditConditionalTableStyleFormattingTypes GetTableCellConditionalTypes(
      const TdxTableCell& ACell) const;

 private:
  IdxTableStylesContainer& Container() const;
  TdxConditionalRowType RowTypeOf(const TdxTableCell& ACell) const;
  TdxConditionalColumnType ColumnTypeOf(const TdxTableCell& ACell) const;

  TdxTable& FTable;
};

// The effective formatting of a row: its own properties, then its table's style for the row's
// position, then the document's defaults; the row's table-properties exception steps in for
// margins, spacing and alignment.
class TdxTableRowEffectiveFormatting {
 public:
  explicit TdxTableRowEffectiveFormatting(TdxTableRow& ARow);

  TdxTableRowProperties* GetRowPropertiesSource(int32_t AMask) const;
  const TdxHeightUnit& Height() const;
  bool CantSplit() const;
  bool HideCellMark() const;
  bool Header() const;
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

 private:
  const TdxWidthUnit& MarginConsideringException(
      int32_t ATableMask, const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& AAccessor) const;
  TdxConditionalRowType RowType() const;

  TdxTableRow& FRow;
};

// The effective formatting of a cell: its own properties, then its cell style, then its table's
// style for the cell's position, then the document's defaults; margins and borders walk longer
// orders that bring in the row's exception and the table.
class TdxTableCellEffectiveFormatting {
 public:
  explicit TdxTableCellEffectiveFormatting(TdxTableCell& ACell);

  // The cell style at the cell's index; an index outside the collection or a deleted style counts
  // as the default.
  TdxTableCellStyle* TableCellStyle() const;
  TdxTableCellProperties* GetCellPropertiesSource(int32_t AMask) const;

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
  virtual const TdxWidthUnit& GetActualCellMargin(
      const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& AAccessor) const;
  const TdxBorderInfo& GetActualLeftCellBorder() const;
  const TdxBorderInfo& GetActualRightCellBorder() const;
  const TdxBorderInfo& GetActualTopCellBorder() const;
  const TdxBorderInfo& GetActualBottomCellBorder() const;
  const TdxBorderInfo& GetActualCellBorder(const TdxTableBorderAccessor& AAccessor, bool AIsOuter) const;
  // The border objects the two above read: the cell's own, its style's, its table's or its table
  // style's; none where the border gives way to the parent cell's.
  const TdxBorderBase* GetActualTopCellBorderObject() const;
  const TdxBorderBase* GetActualBottomCellBorderObject() const;
  const TdxBorderBase* GetActualCellBorderObject(const TdxTableBorderAccessor& AAccessor,
                                                 bool AIsOuter) const;
  TdxAlphaColor GetActualBackgroundColor() const;
  int32_t GetMinCellWidth() const;
  std::unique_ptr<TdxMergedTableCellProperties> GetParentMergedTableCellProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const;

  virtual ~TdxTableCellEffectiveFormatting() = default;

 private:
  IdxTableStylesContainer& Container() const;
  // The nested table's double-border rule: its edge against the parent cell draws nothing.
  bool IsTopFlushWithParentCell() const;
  bool IsBottomFlushWithParentCell() const;

  TdxTableCell& FCell;
  TdxTableEffectiveFormatting FTable;
};
