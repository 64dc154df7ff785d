#include "richedit/model/tables/TableEffectiveFormatting.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Math.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Where the table lists ARow: its index, or -1 when the row says it belongs to the table but the
// table does not hold it there. A reader that rebuilt the tables of a damaged file halfway may
// leave such a row (or a cell in a row its table no longer holds); it takes no conditional style
// of the table's, so that laying it out or writing it never fails on its place.
int32_t ListedRowIndex(const TdxTable& ATable, const TdxTableRow& ARow) {
  const int32_t index = ARow.IndexInTable();
  const TdxTableRowCollection& rows = *ATable.Rows();
  if (index < 0 || index >= rows.Count() || rows.Items(index) != &ARow) return -1;
  return index;
}

// The row index of a cell the table lists, else -1; found once, as every reader of a cell's
// borders and margins asks for it.
int32_t ListedCellRowIndex(const TdxTable& ATable, const TdxTableCell& ACell) {
  if (ACell.Row() == nullptr) return -1;
  const int32_t row = ListedRowIndex(ATable, *ACell.Row());
  if (row < 0) return -1;
  const int32_t index = ACell.IndexInRow();
  return index >= 0 && index < ACell.Row()->Cells()->Count() ? row : -1;
}

bool IsListedCell(const TdxTable& ATable, const TdxTableCell& ACell) {
  return ListedCellRowIndex(ATable, ACell) >= 0;
}

// The document's table styles: its model holds them, and a layout or a print asks for them at
// every border and margin of every cell, so no cast looks for them.
IdxTableStylesContainer& TableStylesOf(TdxDocumentModel* ADocumentModel) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *ADocumentModel;
}

using TdxEffectiveTableOptions = TdxTablePropertiesOptions;
using TdxEffectiveCellOptions = TdxTableCellPropertiesOptions;
using TdxEffectiveRowOptions = TdxTableRowPropertiesOptions;

template <typename TBorder>
const TdxBorderBase* EffectiveBorder(TBorder* ABorder) {
  return static_cast<const TdxBorderBase*>(ABorder);
}

class TdxTableLeftBorderAccessor : public TdxTableBorderAccessor {
 public:
  int32_t UseMask() const override { return 0x2000; }
  int32_t CellUseMask() const override { return 0x1000; }
  int32_t UseInsideBorderMask() const override { return 0x40000; }
  const TdxBorderBase* GetBorder(const TdxBordersBase& B) const override {
    return EffectiveBorder(B.LeftBorder());
  }
  const TdxBorderBase* GetInsideBorder(const TdxBordersBase& B) const override {
    return EffectiveBorder(B.InsideVerticalBorder());
  }
};

class TdxTableRightBorderAccessor : public TdxTableBorderAccessor {
 public:
  int32_t UseMask() const override { return 0x4000; }
  int32_t CellUseMask() const override { return 0x2000; }
  int32_t UseInsideBorderMask() const override { return 0x40000; }
  const TdxBorderBase* GetBorder(const TdxBordersBase& B) const override {
    return EffectiveBorder(B.RightBorder());
  }
  const TdxBorderBase* GetInsideBorder(const TdxBordersBase& B) const override {
    return EffectiveBorder(B.InsideVerticalBorder());
  }
};

class TdxTableTopBorderAccessor : public TdxTableBorderAccessor {
 public:
  int32_t UseMask() const override { return 0x8000; }
  int32_t CellUseMask() const override { return 0x4000; }
  int32_t UseInsideBorderMask() const override { return 0x20000; }
  const TdxBorderBase* GetBorder(const TdxBordersBase& B) const override {
    return EffectiveBorder(B.TopBorder());
  }
  const TdxBorderBase* GetInsideBorder(const TdxBordersBase& B) const override {
    return EffectiveBorder(B.InsideHorizontalBorder());
  }
};

class TdxTableBottomBorderAccessor : public TdxTableBorderAccessor {
 public:
  int32_t UseMask() const override { return 0x10000; }
  int32_t CellUseMask() const override { return 0x8000; }
  int32_t UseInsideBorderMask() const override { return 0x20000; }
  const TdxBorderBase* GetBorder(const TdxBordersBase& B) const override {
    return EffectiveBorder(B.BottomBorder());
  }
  const TdxBorderBase* GetInsideBorder(const TdxBordersBase& B) const override {
    return EffectiveBorder(B.InsideHorizontalBorder());
  }
};

// A band size below 1 (a file may store 0) counts as 1, so that banding never divides by zero.
int32_t EffectiveBandSize(int32_t ASize) { return ASize < 1 ? 1 : ASize; }

}  // namespace

const TdxTableBorderAccessor& TdxTableBorderAccessor::Left() {
  static const TdxTableLeftBorderAccessor accessor;
  return accessor;
}
const TdxTableBorderAccessor& TdxTableBorderAccessor::Right() {
  static const TdxTableRightBorderAccessor accessor;
  return accessor;
}
const TdxTableBorderAccessor& TdxTableBorderAccessor::Top() {
  static const TdxTableTopBorderAccessor accessor;
  return accessor;
}
const TdxTableBorderAccessor& TdxTableBorderAccessor::Bottom() {
  static const TdxTableBottomBorderAccessor accessor;
  return accessor;
}

// --- Table ------------------------------------------------------------------------------------

TdxTableEffectiveFormatting::TdxTableEffectiveFormatting(TdxTable& ATable) : FTable(ATable) {}

IdxTableStylesContainer& TdxTableEffectiveFormatting::Container() const {
  return TableStylesOf(FTable.DocumentModel());
}

TdxTableStyle* TdxTableEffectiveFormatting::TableStyle() const {
  TdxTableStyleCollection& styles = *Container().TableStyles();
  const int32_t index = FTable.StyleIndex();
  if (index >= 0 && index < styles.Count() && !styles.GetItem(index)->Deleted()) return styles.GetItem(index);
  return styles.DefaultItem();
}

TdxTableProperties* TdxTableEffectiveFormatting::GetTablePropertiesSource(
    int32_t AMask, TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType, bool AIsBorderCell,
    bool& AInsideBorder) const {
  TdxTableProperties* own = FTable.TableProperties();
  if (own->GetUse(TdxEffectiveTableOptions::OuterOrInside(AMask, AIsBorderCell))) {
    AInsideBorder = !AIsBorderCell;
    return own;
  }
  if (TdxTableStyle* style = TableStyle())
    if (TdxTableProperties* found =
            style->GetTableProperties(AMask, ARowType, AInsideBorder, AIsBorderCell, AColumnType))
      return found;
  AInsideBorder = !AIsBorderCell;
  return Container().DefaultTableProperties();
}

TdxTableProperties* TdxTableEffectiveFormatting::GetTablePropertiesSource(int32_t AMask) const {
  return GetTablePropertiesSource(AMask, TdxConditionalRowType::Normal, TdxConditionalColumnType::Normal);
}

TdxTableProperties* TdxTableEffectiveFormatting::GetTablePropertiesSource(
    int32_t AMask, TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const {
  bool inside = false;
  return GetTablePropertiesSource(AMask, ARowType, AColumnType, true, inside);
}

TdxTableProperties* TdxTableEffectiveFormatting::GetTablePropertiesSource(int32_t AMask, int32_t ARowIndex,
                                                                          int32_t AColumnIndex) const {
  bool inside = false;
  return GetTablePropertiesSource(AMask, ARowIndex, AColumnIndex, true, inside);
}

TdxTableProperties* TdxTableEffectiveFormatting::GetTablePropertiesSource(int32_t AMask, int32_t ARowIndex,
                                                                          int32_t AColumnIndex,
                                                                          bool AIsBorderCell,
                                                                          bool& AInsideBorder) const {
  return GetTablePropertiesSource(AMask, GetRowTypeByIndex(ARowIndex),
                                  GetColumnTypeByIndex(ARowIndex, AColumnIndex), AIsBorderCell,
                                  AInsideBorder);
}

TdxTableProperties* TdxTableEffectiveFormatting::GetTablePropertiesSourceForCell(
    int32_t AMask, const TdxTableCell& ACell) const {
  bool inside = false;
  return GetTablePropertiesSourceForCell(AMask, ACell, true, inside);
}

TdxTableProperties* TdxTableEffectiveFormatting::GetTablePropertiesSourceForCell(int32_t AMask,
                                                                                 const TdxTableCell& ACell,
                                                                                 bool AIsBorderCell,
                                                                                 bool& AInsideBorder) const {
  // The table's own properties come before its style: the cell's conditional types, which
  // look its row and column up, matter only to the style.
  TdxTableProperties* own = FTable.TableProperties();
  if (own->GetUse(TdxEffectiveTableOptions::OuterOrInside(AMask, AIsBorderCell))) {
    AInsideBorder = !AIsBorderCell;
    return own;
  }
  return GetTablePropertiesSource(AMask, RowTypeOf(ACell), ColumnTypeOf(ACell), AIsBorderCell, AInsideBorder);
}

TdxConditionalRowType TdxTableEffectiveFormatting::RowTypeOf(const TdxTableCell& ACell) const {
  const int32_t row = ListedCellRowIndex(FTable, ACell);
  return row < 0 ? TdxConditionalRowType::Normal : GetRowTypeByIndex(row);
}

TdxConditionalColumnType TdxTableEffectiveFormatting::ColumnTypeOf(const TdxTableCell& ACell) const {
  const int32_t row = ListedCellRowIndex(FTable, ACell);
  return row < 0 ? TdxConditionalColumnType::Normal : GetColumnTypeByIndex(row, ACell.IndexInRow());
}

TdxTableCellProperties* TdxTableEffectiveFormatting::GetTableCellProperties(int32_t AMask,
                                                                            const TdxTableCell& ACell) const {
  TdxTableStyle* style = TableStyle();
  return style ? style->GetTableCellProperties(AMask, RowTypeOf(ACell), ColumnTypeOf(ACell)) : nullptr;
}

TdxTableRowProperties* TdxTableEffectiveFormatting::GetTableRowProperties(int32_t AMask,
                                                                          const TdxTableRow& ARow) const {
  TdxTableStyle* style = TableStyle();
  if (style == nullptr) return nullptr;
  const int32_t index = ListedRowIndex(FTable, ARow);
  return style->GetTableRowProperties(AMask,
                                      index < 0 ? TdxConditionalRowType::Normal : GetRowTypeByIndex(index));
}

TdxParagraphProperties* TdxTableEffectiveFormatting::GetParagraphProperties(
    TdxRichEditUsedParagraphFormattingOption AMask, const TdxTableCell& ACell) const {
  TdxTableStyle* style = TableStyle();
  return style ? style->GetParagraphProperties(AMask, RowTypeOf(ACell), ColumnTypeOf(ACell)) : nullptr;
}

TdxCharacterProperties* TdxTableEffectiveFormatting::GetCharacterProperties(
    TdxRichEditUsedCharacterFormattingOption AMask, const TdxTableCell& ACell) const {
  TdxTableStyle* style = TableStyle();
  return style ? style->GetCharacterProperties(AMask, RowTypeOf(ACell), ColumnTypeOf(ACell)) : nullptr;
}

const TdxWidthUnit& TdxTableEffectiveFormatting::LeftMargin() const {
  return *GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseLeftMargin)->CellMargins()->Left();
}
const TdxWidthUnit& TdxTableEffectiveFormatting::RightMargin() const {
  return *GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseRightMargin)->CellMargins()->Right();
}
const TdxWidthUnit& TdxTableEffectiveFormatting::TopMargin() const {
  return *GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseTopMargin)->CellMargins()->Top();
}
const TdxWidthUnit& TdxTableEffectiveFormatting::BottomMargin() const {
  return *GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseBottomMargin)->CellMargins()->Bottom();
}
const TdxWidthUnit& TdxTableEffectiveFormatting::CellSpacing() const {
  return *GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseCellSpacing)->CellSpacing();
}
const TdxWidthUnit& TdxTableEffectiveFormatting::TableIndent() const {
  return *GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseTableIndent)->TableIndent();
}
const TdxWidthUnit& TdxTableEffectiveFormatting::PreferredWidth() const {
  return *GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUsePreferredWidth)->PreferredWidth();
}
TdxRichEditTableLayoutType TdxTableEffectiveFormatting::TableLayout() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseTableLayout)->TableLayout();
}
TdxRichEditTableLookTypes TdxTableEffectiveFormatting::TableLook() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseTableLook)->TableLook();
}
int32_t TdxTableEffectiveFormatting::TableStyleColBandSize() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseTableStyleColBandSize)
      ->TableStyleColBandSize();
}
int32_t TdxTableEffectiveFormatting::TableStyleRowBandSize() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseTableStyleRowBandSize)
      ->TableStyleRowBandSize();
}
bool TdxTableEffectiveFormatting::IsTableOverlap() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseIsTableOverlap)->IsTableOverlap();
}
TdxAlphaColor TdxTableEffectiveFormatting::BackgroundColor() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseBackgroundColor)->BackgroundColor();
}
TdxRichEditTableRowAlignment TdxTableEffectiveFormatting::TableAlignment() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseTableAlignment)->TableAlignment();
}
const TdxBorderInfo& TdxTableEffectiveFormatting::GetActualLeftBorder() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseLeftBorder)
      ->Borders()
      ->LeftBorder()
      ->Info();
}
const TdxBorderInfo& TdxTableEffectiveFormatting::GetActualRightBorder() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseRightBorder)
      ->Borders()
      ->RightBorder()
      ->Info();
}
const TdxBorderInfo& TdxTableEffectiveFormatting::GetActualTopBorder() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseTopBorder)->Borders()->TopBorder()->Info();
}
const TdxBorderInfo& TdxTableEffectiveFormatting::GetActualBottomBorder() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseBottomBorder)
      ->Borders()
      ->BottomBorder()
      ->Info();
}
const TdxBorderInfo& TdxTableEffectiveFormatting::GetActualInsideHorizontalBorder() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseInsideHorizontalBorder)
      ->Borders()
      ->InsideHorizontalBorder()
      ->Info();
}
const TdxBorderInfo& TdxTableEffectiveFormatting::GetActualInsideVerticalBorder() const {
  return GetTablePropertiesSource(TdxEffectiveTableOptions::MaskUseInsideVerticalBorder)
      ->Borders()
      ->InsideVerticalBorder()
      ->Info();
}

std::unique_ptr<TdxWidthUnitInfo> TdxTableEffectiveFormatting::GetActualPreferredWidth() const {
  const TdxWidthUnitInfo& info = PreferredWidth().Info();
  if (info.Type() == TdxWidthUnitType::ModelUnits && info.Value() == 0)
    return std::make_unique<TdxWidthUnitInfo>(TdxWidthUnitType::Nil, 0);
  return TdxCloneable::CloneOf(&info);
}

int32_t TdxTableEffectiveFormatting::GetLayoutMarginValue(const TdxWidthUnit& AMargin) {
  return AMargin.Type() == TdxWidthUnitType::ModelUnits ? AMargin.Value() : 0;
}

int32_t TdxTableEffectiveFormatting::GetTableWidth(int32_t AColumnWidth,
                                                   bool AMatchHorizontalTableIndentsToTextEdge) const {
  if (AMatchHorizontalTableIndentsToTextEdge || FTable.Rows()->Count() == 0) return AColumnWidth;
  const TdxTableRow& firstRow = *FTable.FirstRow();
  if (firstRow.Cells()->Count() == 0) return AColumnWidth;
  const int64_t left =
      GetLayoutMarginValue(TdxTableCellEffectiveFormatting(*firstRow.FirstCell()).GetActualLeftMargin());
  const int64_t right =
      GetLayoutMarginValue(TdxTableCellEffectiveFormatting(*firstRow.LastCell()).GetActualRightMargin());
  const int64_t width = static_cast<int64_t>(AColumnWidth) + left + right;
  return platform::SaturateToInt32(width);
}

std::unique_ptr<TdxMergedCharacterProperties> TdxTableEffectiveFormatting::GetMergedCharacterProperties(
    const TdxTableCell& ACell) const {
  TdxTableStyle* style = TableStyle();
  if (style == nullptr) return std::make_unique<TdxMergedCharacterProperties>();
  return style->GetMergedCharacterProperties(RowTypeOf(ACell), ColumnTypeOf(ACell));
}

std::unique_ptr<TdxMergedParagraphProperties> TdxTableEffectiveFormatting::GetMergedParagraphProperties(
    const TdxTableCell& ACell) const {
  TdxTableStyle* style = TableStyle();
  if (style == nullptr) return std::make_unique<TdxMergedParagraphProperties>();
  return style->GetMergedParagraphProperties(RowTypeOf(ACell), ColumnTypeOf(ACell));
}

std::unique_ptr<TdxMergedTableProperties> TdxTableEffectiveFormatting::GetParentMergedTableProperties()
    const {
  TdxTableStyle* style = TableStyle();
  auto result = style ? style->GetMergedTableProperties() : std::make_unique<TdxMergedTableProperties>();
  result->Merge(*Container().DefaultTableProperties());
  return result;
}

std::unique_ptr<TdxMergedTableProperties> TdxTableEffectiveFormatting::GetMergedWithStyleTableProperties()
    const {
  auto result = std::make_unique<TdxMergedTableProperties>(*FTable.TableProperties());
  if (TdxTableStyle* style = TableStyle()) result->Merge(*style->GetMergedTableProperties());
  return result;
}

bool TdxTableEffectiveFormatting::HasRowStyle(const TdxTableStyle* AStyle, TdxConditionalRowType AType) {
  for (const TdxTableStyle* style = AStyle; style != nullptr; style = style->Parent())
    if (style->HasRowStyle(AType)) return true;
  return false;
}

bool TdxTableEffectiveFormatting::HasColumnStyle(const TdxTableStyle* AStyle,
                                                 TdxConditionalColumnType AType) {
  for (const TdxTableStyle* style = AStyle; style != nullptr; style = style->Parent())
    if (style->HasColumnStyle(AType)) return true;
  return false;
}

TdxConditionalRowType TdxTableEffectiveFormatting::GetRowTypeByIndex(int32_t ARowIndex) const {
  TdxTableRowCollection& rows = *FTable.Rows();
  if (ARowIndex < 0 || ARowIndex >= rows.Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"rowIndex", ARowIndex);
  TdxTableRow& row = *rows.Items(ARowIndex);
  if (row.ConditionalType() == TdxConditionalRowType::Unknown)
    row.SetConditionalType(GetRowTypeByIndexCore(ARowIndex));
  return row.ConditionalType();
}

TdxConditionalRowType TdxTableEffectiveFormatting::GetRowTypeByIndexCore(int32_t ARowIndex) const {
  using L = TdxRichEditTableLookType;
  const TdxRichEditTableLookTypes look = TableLook();
  const TdxTableStyle* style = TableStyle();
  const bool firstRowApplies =
      look.Contains(L::ApplyFirstRow) && HasRowStyle(style, TdxConditionalRowType::FirstRow);
  if (firstRowApplies && ARowIndex == 0) return TdxConditionalRowType::FirstRow;
  if (look.Contains(L::ApplyLastRow) && ARowIndex == FTable.Rows()->Count() - 1 &&
      HasRowStyle(style, TdxConditionalRowType::LastRow))
    return TdxConditionalRowType::LastRow;
  if (look.Contains(L::DoNotApplyRowBanding)) return TdxConditionalRowType::Normal;
  const int32_t position = firstRowApplies ? ARowIndex - 1 : ARowIndex;
  const int32_t band = position / EffectiveBandSize(TableStyleRowBandSize());
  return band % 2 == 0 ? TdxConditionalRowType::OddRowBand : TdxConditionalRowType::EvenRowBand;
}

TdxConditionalColumnType TdxTableEffectiveFormatting::GetColumnTypeByIndex(int32_t ARowIndex,
                                                                           int32_t AColumnIndex) const {
  TdxTableRowCollection& rows = *FTable.Rows();
  if (ARowIndex < 0 || ARowIndex >= rows.Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"rowIndex", ARowIndex);
  TdxTableCellCollection& cells = *rows.Items(ARowIndex)->Cells();
  if (AColumnIndex < 0 || AColumnIndex >= cells.Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"columnIndex", AColumnIndex);
  TdxTableCell& cell = *cells.Items(AColumnIndex);
  if (cell.ConditionalType() == TdxConditionalColumnType::Unknown)
    cell.SetConditionalType(GetColumnTypeByIndexCore(ARowIndex, AColumnIndex));
  return cell.ConditionalType();
}

TdxConditionalColumnType TdxTableEffectiveFormatting::GetColumnTypeByIndexCore(int32_t ARowIndex,
                                                                               int32_t AColumnIndex) const {
  using L = TdxRichEditTableLookType;
  const TdxRichEditTableLookTypes look = TableLook();
  const TdxTableStyle* style = TableStyle();
  const bool firstColumnApplies =
      look.Contains(L::ApplyFirstColumn) && HasColumnStyle(style, TdxConditionalColumnType::FirstColumn);
  if (firstColumnApplies && AColumnIndex == 0) return TdxConditionalColumnType::FirstColumn;
  const int32_t cellCount = FTable.Rows()->Items(ARowIndex)->Cells()->Count();
  if (look.Contains(L::ApplyLastColumn) && AColumnIndex + 1 == cellCount &&
      HasColumnStyle(style, TdxConditionalColumnType::LastColumn))
    return TdxConditionalColumnType::LastColumn;
  if (look.Contains(L::DoNotApplyColumnBanding)) return TdxConditionalColumnType::Normal;
  const int32_t position = firstColumnApplies ? AColumnIndex - 1 : AColumnIndex;
  const int32_t band = position / EffectiveBandSize(TableStyleColBandSize());
  return band % 2 == 0 ? TdxConditionalColumnType::OddColumnBand : TdxConditionalColumnType::EvenColumnBand;
}

TdxRichEditConditionalTableStyleFormattingTypes TdxTableEffectiveFormatting::GetTableCellConditionalTypes(
    const TdxTableCell& ACell) const {
  TdxTableStyle* style = TableStyle();
  if (style == nullptr) return {};
  return style->GetConditionalPropertiesMask(RowTypeOf(ACell), ColumnTypeOf(ACell));
}

// --- Row --------------------------------------------------------------------------------------

TdxTableRowEffectiveFormatting::TdxTableRowEffectiveFormatting(TdxTableRow& ARow) : FRow(ARow) {}

TdxConditionalRowType TdxTableRowEffectiveFormatting::RowType() const {
  const int32_t index = ListedRowIndex(*FRow.Table(), FRow);
  if (index < 0) return TdxConditionalRowType::Normal;
  return TdxTableEffectiveFormatting(*FRow.Table()).GetRowTypeByIndex(index);
}

TdxTableRowProperties* TdxTableRowEffectiveFormatting::GetRowPropertiesSource(int32_t AMask) const {
  if (FRow.Properties()->GetUse(AMask)) return FRow.Properties();
  TdxTableEffectiveFormatting table(*FRow.Table());
  if (TdxTableRowProperties* found = table.GetTableRowProperties(AMask, FRow)) return found;
  return TableStylesOf(FRow.DocumentModel()).DefaultTableRowProperties();
}

const TdxHeightUnit& TdxTableRowEffectiveFormatting::Height() const {
  return *GetRowPropertiesSource(TdxEffectiveRowOptions::MaskUseHeight)->Height();
}
bool TdxTableRowEffectiveFormatting::CantSplit() const {
  return GetRowPropertiesSource(TdxEffectiveRowOptions::MaskUseCantSplit)->CantSplit();
}
bool TdxTableRowEffectiveFormatting::HideCellMark() const {
  return GetRowPropertiesSource(TdxEffectiveRowOptions::MaskUseHideCellMark)->HideCellMark();
}
bool TdxTableRowEffectiveFormatting::Header() const {
  return GetRowPropertiesSource(TdxEffectiveRowOptions::MaskUseHeader)->Header();
}
int32_t TdxTableRowEffectiveFormatting::GridBefore() const {
  return GetRowPropertiesSource(TdxEffectiveRowOptions::MaskUseGridBefore)->GridBefore();
}
int32_t TdxTableRowEffectiveFormatting::GridAfter() const {
  return GetRowPropertiesSource(TdxEffectiveRowOptions::MaskUseGridAfter)->GridAfter();
}
const TdxWidthUnit& TdxTableRowEffectiveFormatting::WidthBefore() const {
  return *GetRowPropertiesSource(TdxEffectiveRowOptions::MaskUseWidthBefore)->WidthBefore();
}
const TdxWidthUnit& TdxTableRowEffectiveFormatting::WidthAfter() const {
  return *GetRowPropertiesSource(TdxEffectiveRowOptions::MaskUseWidthAfter)->WidthAfter();
}

const TdxWidthUnit& TdxTableRowEffectiveFormatting::CellSpacing() const {
  if (FRow.Properties()->UseCellSpacing()) return *FRow.Properties()->CellSpacing();
  const TdxTableProperties* exception = FRow.TablePropertiesException();
  if (exception != nullptr && exception->UseCellSpacing()) return *exception->CellSpacing();
  IdxTableStylesContainer& container = TableStylesOf(FRow.DocumentModel());
  const TdxWidthUnit& tableSpacing = TdxTableEffectiveFormatting(*FRow.Table()).CellSpacing();
  // The table's spacing counts only when something set it; the document default is the last resort.
  if (&tableSpacing != container.DefaultTableProperties()->CellSpacing()) return tableSpacing;
  TdxTableEffectiveFormatting table(*FRow.Table());
  if (TdxTableRowProperties* style =
          table.GetTableRowProperties(TdxEffectiveRowOptions::MaskUseCellSpacing, FRow))
    return *style->CellSpacing();
  return *container.DefaultTableRowProperties()->CellSpacing();
}

TdxRichEditTableRowAlignment TdxTableRowEffectiveFormatting::TableRowAlignment() const {
  if (FRow.Properties()->UseTableRowAlignment()) return FRow.Properties()->TableRowAlignment();
  const TdxTableProperties* exception = FRow.TablePropertiesException();
  if (exception != nullptr && exception->UseTableAlignment()) return exception->TableAlignment();
  return TdxTableEffectiveFormatting(*FRow.Table()).TableAlignment();
}

const TdxWidthUnit& TdxTableRowEffectiveFormatting::MarginConsideringException(
    int32_t ATableMask, const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& AAccessor) const {
  const TdxTableProperties* exception = FRow.TablePropertiesException();
  if (exception != nullptr && exception->GetUse(ATableMask))
    return *AAccessor.GetValue(*exception->CellMargins());
  TdxTableProperties* source =
      TdxTableEffectiveFormatting(*FRow.Table()).GetTablePropertiesSource(ATableMask);
  return *AAccessor.GetValue(*source->CellMargins());
}

const TdxWidthUnit& TdxTableRowEffectiveFormatting::GetLeftCellMarginConsiderExceptions() const {
  return MarginConsideringException(TdxEffectiveTableOptions::MaskUseLeftMargin,
                                    TdxLeftMarginUnit::PropertyAccessor());
}
const TdxWidthUnit& TdxTableRowEffectiveFormatting::GetRightCellMarginConsiderExceptions() const {
  return MarginConsideringException(TdxEffectiveTableOptions::MaskUseRightMargin,
                                    TdxRightMarginUnit::PropertyAccessor());
}
const TdxWidthUnit& TdxTableRowEffectiveFormatting::GetTopCellMarginConsiderExceptions() const {
  return MarginConsideringException(TdxEffectiveTableOptions::MaskUseTopMargin,
                                    TdxTopMarginUnit::PropertyAccessor());
}
const TdxWidthUnit& TdxTableRowEffectiveFormatting::GetBottomCellMarginConsiderExceptions() const {
  return MarginConsideringException(TdxEffectiveTableOptions::MaskUseBottomMargin,
                                    TdxBottomMarginUnit::PropertyAccessor());
}

std::unique_ptr<TdxMergedTableRowProperties>
TdxTableRowEffectiveFormatting::GetParentMergedTableRowProperties() const {
  TdxTableStyle* style = TdxTableEffectiveFormatting(*FRow.Table()).TableStyle();
  auto result =
      style ? style->GetMergedTableRowProperties(RowType()) : std::make_unique<TdxMergedTableRowProperties>();
  result->Merge(*TableStylesOf(FRow.DocumentModel()).DefaultTableRowProperties());
  return result;
}

// --- Cell -------------------------------------------------------------------------------------

TdxTableCellEffectiveFormatting::TdxTableCellEffectiveFormatting(TdxTableCell& ACell)
    : FCell(ACell), FTable(*ACell.Table()) {}

IdxTableStylesContainer& TdxTableCellEffectiveFormatting::Container() const {
  return TableStylesOf(FCell.DocumentModel());
}

TdxTableCellStyle* TdxTableCellEffectiveFormatting::TableCellStyle() const {
  TdxTableCellStyleCollection& styles = *Container().TableCellStyles();
  const int32_t index = FCell.StyleIndex();
  if (index >= 0 && index < styles.Count() && !styles.GetItem(index)->Deleted()) return styles.GetItem(index);
  return styles.DefaultItem();
}

TdxTableCellProperties* TdxTableCellEffectiveFormatting::GetCellPropertiesSource(int32_t AMask) const {
  if (FCell.Properties()->GetUse(AMask)) return FCell.Properties();
  if (TdxTableCellStyle* style = TableCellStyle())
    if (TdxTableCellProperties* found = style->GetTableCellProperties(AMask)) return found;
  if (TdxTableCellProperties* found = FTable.GetTableCellProperties(AMask, FCell)) return found;
  return Container().DefaultTableCellProperties();
}

const TdxWidthUnit& TdxTableCellEffectiveFormatting::PreferredWidth() const {
  return *GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUsePreferredWidth)->PreferredWidth();
}
bool TdxTableCellEffectiveFormatting::HideCellMark() const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseHideCellMark)->HideCellMark();
}
bool TdxTableCellEffectiveFormatting::NoWrap() const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseNoWrap)->NoWrap();
}
bool TdxTableCellEffectiveFormatting::FitText() const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseFitText)->FitText();
}
TdxTextDirection TdxTableCellEffectiveFormatting::TextDirection() const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseTextDirection)->TextDirection();
}
TdxVerticalAlignment TdxTableCellEffectiveFormatting::VerticalAlignment() const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseVerticalAlignment)->VerticalAlignment();
}
TdxRichEditConditionalTableStyleFormattingTypes TdxTableCellEffectiveFormatting::CellConditionalFormatting()
    const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseCellConditionalFormatting)
      ->CellConditionalFormatting();
}
TdxAlphaColor TdxTableCellEffectiveFormatting::BackgroundColor() const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseBackgroundColor)->BackgroundColor();
}
TdxAlphaColor TdxTableCellEffectiveFormatting::ForegroundColor() const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseForegroundColor)->ForegroundColor();
}
TdxShadingPattern TdxTableCellEffectiveFormatting::Shading() const {
  return GetCellPropertiesSource(TdxEffectiveCellOptions::MaskUseShading)->Shading();
}
bool TdxTableCellEffectiveFormatting::AvoidDoubleBorders() const {
  return FCell.Table()->TableProperties()->AvoidDoubleBorders();
}
TdxRichEditConditionalTableStyleFormattingTypes
TdxTableCellEffectiveFormatting::CellConditionalFormattingMasks() const {
  return FTable.GetTableCellConditionalTypes(FCell);
}

const TdxWidthUnit& TdxTableCellEffectiveFormatting::GetActualLeftMargin() const {
  return GetActualCellMargin(TdxLeftMarginUnit::PropertyAccessor());
}
const TdxWidthUnit& TdxTableCellEffectiveFormatting::GetActualRightMargin() const {
  return GetActualCellMargin(TdxRightMarginUnit::PropertyAccessor());
}
const TdxWidthUnit& TdxTableCellEffectiveFormatting::GetActualTopMargin() const {
  return GetActualCellMargin(TdxTopMarginUnit::PropertyAccessor());
}
const TdxWidthUnit& TdxTableCellEffectiveFormatting::GetActualBottomMargin() const {
  return GetActualCellMargin(TdxBottomMarginUnit::PropertyAccessor());
}

const TdxWidthUnit& TdxTableCellEffectiveFormatting::GetActualCellMargin(
    const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& AAccessor) const {
  const int32_t cellMask = AAccessor.CellPropertiesMask();
  const int32_t tableMask = AAccessor.TablePropertiesMask();
  if (FCell.Properties()->GetUse(cellMask)) return *AAccessor.GetValue(*FCell.Properties()->CellMargins());
  for (const TdxTableCellStyle* style = TableCellStyle(); style != nullptr; style = style->Parent())
    if (const TdxTableCellProperties* p = style->PeekTableCellProperties();
        p != nullptr && p->GetUse(cellMask))
      return *AAccessor.GetValue(*p->CellMargins());
  const TdxTableStyle* tableStyle = FTable.TableStyle();
  for (const TdxTableStyle* style = tableStyle; style != nullptr; style = style->Parent())
    if (const TdxTableCellProperties* p = style->PeekTableCellProperties();
        p != nullptr && p->GetUse(cellMask))
      return *AAccessor.GetValue(*p->CellMargins());
  const TdxTableProperties* exception = FCell.Row()->TablePropertiesException();
  if (exception != nullptr && exception->GetUse(tableMask))
    return *AAccessor.GetValue(*exception->CellMargins());
  const TdxTableProperties* own = FCell.Table()->TableProperties();
  if (own->GetUse(tableMask)) return *AAccessor.GetValue(*own->CellMargins());
  for (const TdxTableStyle* style = tableStyle; style != nullptr; style = style->Parent())
    if (const TdxTableProperties* p = style->PeekTableProperties(); p != nullptr && p->GetUse(tableMask))
      return *AAccessor.GetValue(*p->CellMargins());
  return *AAccessor.GetValue(*Container().DefaultTableCellProperties()->CellMargins());
}

const TdxBorderBase* TdxTableCellEffectiveFormatting::GetActualCellBorderObject(
    const TdxTableBorderAccessor& AAccessor, bool AIsOuter) const {
  const int32_t cellMask = AAccessor.CellUseMask();
  if (FCell.Properties()->GetUse(cellMask)) return AAccessor.GetBorder(*FCell.Properties()->Borders());
  if (TdxTableCellStyle* style = TableCellStyle())
    if (const TdxTableCellProperties* found = style->GetTableCellProperties(cellMask))
      return AAccessor.GetBorder(*found->Borders());
  // The style's cell borders decide only the table's outer edge; between two cells the table's
  // inside borders do.
  if (AIsOuter)
    if (const TdxTableCellProperties* found = FTable.GetTableCellProperties(cellMask, FCell))
      return AAccessor.GetBorder(*found->Borders());
  const TdxTableProperties* exception = FCell.Row()->TablePropertiesException();
  if (AIsOuter && FTable.CellSpacing().Value() < 1) {
    if (exception != nullptr && exception->GetUse(AAccessor.UseMask()))
      return AAccessor.GetBorder(*exception->Borders());
    bool inside = false;
    const TdxTableProperties* source =
        FTable.GetTablePropertiesSourceForCell(AAccessor.UseMask(), FCell, true, inside);
    return AAccessor.GetBorder(*source->Borders());
  }
  if (exception != nullptr && exception->GetUse(AAccessor.UseInsideBorderMask()))
    return AAccessor.GetInsideBorder(*exception->Borders());
  bool inside = false;
  const TdxTableProperties* source =
      FTable.GetTablePropertiesSourceForCell(AAccessor.UseMask(), FCell, false, inside);
  return AAccessor.GetTableBorder(*source->Borders(), inside);
}

const TdxBorderInfo& TdxTableCellEffectiveFormatting::GetActualCellBorder(
    const TdxTableBorderAccessor& AAccessor, bool AIsOuter) const {
  return GetActualCellBorderObject(AAccessor, AIsOuter)->Info();
}

const TdxBorderInfo& TdxTableCellEffectiveFormatting::GetActualLeftCellBorder() const {
  return GetActualCellBorder(TdxTableBorderAccessor::Left(), FCell.IsFirstCellInRow());
}
const TdxBorderInfo& TdxTableCellEffectiveFormatting::GetActualRightCellBorder() const {
  return GetActualCellBorder(TdxTableBorderAccessor::Right(), FCell.IsLastCellInRow());
}

bool TdxTableCellEffectiveFormatting::IsTopFlushWithParentCell() const {
  const TdxTable& table = *FCell.Table();
  const TdxTableCell* parent = table.ParentCell();
  if (!FCell.IsFirstRow() || parent == nullptr) return false;
  return table.FirstRow()->FirstCell()->StartParagraphIndex() == parent->StartParagraphIndex();
}

bool TdxTableCellEffectiveFormatting::IsBottomFlushWithParentCell() const {
  const TdxTable& table = *FCell.Table();
  const TdxTableCell* parent = table.ParentCell();
  if (!FCell.IsLastRow() || parent == nullptr) return false;
  const int32_t lastEnd = table.LastRow()->LastCell()->EndParagraphIndex();
  if (parent->EndParagraphIndex() != lastEnd + 1) return false;
  // Nothing visible lies between the nested table and the parent cell's mark.
  const TdxParagraphCollection& paragraphs = *table.PieceTable()->Paragraphs();
  if (lastEnd < 0 || parent->EndParagraphIndex() >= paragraphs.Count()) return false;
  const int32_t parentLastRun = paragraphs.GetItem(parent->EndParagraphIndex())->LastRunIndex();
  const TdxVisibleTextFilterBase* filter = table.PieceTable()->VisibleTextFilter();
  int32_t next = paragraphs.GetItem(lastEnd)->LastRunIndex() + 1;
  while (filter != nullptr && next < parentLastRun && !filter->IsRunVisible(next)) ++next;
  return next >= parentLastRun;
}

const TdxBorderBase* TdxTableCellEffectiveFormatting::GetActualTopCellBorderObject() const {
  if (AvoidDoubleBorders() && IsTopFlushWithParentCell()) return nullptr;
  return GetActualCellBorderObject(TdxTableBorderAccessor::Top(), FCell.IsFirstRow());
}
const TdxBorderBase* TdxTableCellEffectiveFormatting::GetActualBottomCellBorderObject() const {
  if (AvoidDoubleBorders() && IsBottomFlushWithParentCell()) return nullptr;
  return GetActualCellBorderObject(TdxTableBorderAccessor::Bottom(), FCell.IsLastRow());
}

const TdxBorderInfo& TdxTableCellEffectiveFormatting::GetActualTopCellBorder() const {
  if (AvoidDoubleBorders() && IsTopFlushWithParentCell()) return TdxBorderInfo::Empty();
  return GetActualCellBorder(TdxTableBorderAccessor::Top(), FCell.IsFirstRow());
}
const TdxBorderInfo& TdxTableCellEffectiveFormatting::GetActualBottomCellBorder() const {
  if (AvoidDoubleBorders() && IsBottomFlushWithParentCell()) return TdxBorderInfo::Empty();
  return GetActualCellBorder(TdxTableBorderAccessor::Bottom(), FCell.IsLastRow());
}

TdxAlphaColor TdxTableCellEffectiveFormatting::GetActualBackgroundColor() const {
  const TdxAlphaColor color = Shading() == TdxShadingPattern::Solid ? ForegroundColor() : BackgroundColor();
  if (color != 0) return color;
  return FCell.Table()->TableProperties()->BackgroundColor();
}

int32_t TdxTableCellEffectiveFormatting::GetMinCellWidth() const {
  const int64_t width =
      static_cast<int64_t>(TdxTableEffectiveFormatting::GetLayoutMarginValue(GetActualLeftMargin())) +
      TdxTableEffectiveFormatting::GetLayoutMarginValue(GetActualRightMargin()) +
      GetActualRightCellBorder().Width() + GetActualLeftCellBorder().Width();
  return static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX));
}

std::unique_ptr<TdxMergedTableCellProperties>
TdxTableCellEffectiveFormatting::GetParentMergedTableCellProperties() const {
  TdxTableCellStyle* cellStyle = TableCellStyle();
  auto result = cellStyle ? cellStyle->GetMergedTableCellProperties()
                          : std::make_unique<TdxMergedTableCellProperties>();
  if (TdxTableStyle* tableStyle = FTable.TableStyle()) {
    const bool listed = IsListedCell(FTable.Table(), FCell);
    const TdxConditionalRowType row =
        listed ? FTable.GetRowTypeByIndex(FCell.RowIndex()) : TdxConditionalRowType::Normal;
    const TdxConditionalColumnType column =
        listed ? FTable.GetColumnTypeByIndex(FCell.RowIndex(), FCell.IndexInRow())
               : TdxConditionalColumnType::Normal;
    result->Merge(*tableStyle->GetMergedTableCellProperties(row, column));
  }
  result->Merge(*Container().DefaultTableCellProperties());
  return result;
}

std::unique_ptr<TdxMergedCharacterProperties> TdxTableCellEffectiveFormatting::GetMergedCharacterProperties()
    const {
  TdxTableCellStyle* style = TableCellStyle();
  return style ? style->GetMergedCharacterProperties() : std::make_unique<TdxMergedCharacterProperties>();
}

std::unique_ptr<TdxMergedParagraphProperties> TdxTableCellEffectiveFormatting::GetMergedParagraphProperties()
    const {
  TdxTableCellStyle* style = TableCellStyle();
  return style ? style->GetMergedParagraphProperties() : std::make_unique<TdxMergedParagraphProperties>();
}

// The members of the table, its rows and cells read through the wrappers above, so each rule has
// one implementation. Reading may fill the cached positional types of rows and cells, which is why
// the wrappers take the objects as writable.
namespace {
TdxTableEffectiveFormatting EffectiveFormattingOf(const TdxTable& ATable) {
  return TdxTableEffectiveFormatting(const_cast<TdxTable&>(ATable));
}
TdxTableRowEffectiveFormatting EffectiveFormattingOf(const TdxTableRow& ARow) {
  return TdxTableRowEffectiveFormatting(const_cast<TdxTableRow&>(ARow));
}
TdxTableCellEffectiveFormatting EffectiveFormattingOf(const TdxTableCell& ACell) {
  return TdxTableCellEffectiveFormatting(const_cast<TdxTableCell&>(ACell));
}
}  // namespace

TdxTableStyle* TdxTable::TableStyle() const { return EffectiveFormattingOf(*this).TableStyle(); }
TdxTableProperties* TdxTable::GetTablePropertiesSource(int32_t AMask) const {
  return EffectiveFormattingOf(*this).GetTablePropertiesSource(AMask);
}
TdxTableProperties* TdxTable::GetTablePropertiesSource(int32_t AMask, TdxConditionalRowType ARowType,
                                                       TdxConditionalColumnType AColumnType) const {
  return EffectiveFormattingOf(*this).GetTablePropertiesSource(AMask, ARowType, AColumnType);
}
TdxTableProperties* TdxTable::GetTablePropertiesSource(int32_t AMask, int32_t ARowIndex,
                                                       int32_t AColumnIndex) const {
  return EffectiveFormattingOf(*this).GetTablePropertiesSource(AMask, ARowIndex, AColumnIndex);
}
TdxTableProperties* TdxTable::GetTablePropertiesSource(int32_t AMask, int32_t ARowIndex, int32_t AColumnIndex,
                                                       bool AIsBorderCell, bool& AInsideBorder) const {
  return EffectiveFormattingOf(*this).GetTablePropertiesSource(AMask, ARowIndex, AColumnIndex, AIsBorderCell,
                                                               AInsideBorder);
}
TdxTableProperties* TdxTable::GetTablePropertiesSource(int32_t AMask, TdxConditionalRowType ARowType,
                                                       TdxConditionalColumnType AColumnType,
                                                       bool AIsBorderCell, bool& AInsideBorder) const {
  return EffectiveFormattingOf(*this).GetTablePropertiesSource(AMask, ARowType, AColumnType, AIsBorderCell,
                                                               AInsideBorder);
}
TdxTableProperties* TdxTable::GetTablePropertiesSourceForCell(int32_t AMask,
                                                              const TdxTableCell& ACell) const {
  return EffectiveFormattingOf(*this).GetTablePropertiesSourceForCell(AMask, ACell);
}
TdxTableProperties* TdxTable::GetTablePropertiesSourceForCell(int32_t AMask, const TdxTableCell& ACell,
                                                              bool AIsBorderCell, bool& AInsideBorder) const {
  return EffectiveFormattingOf(*this).GetTablePropertiesSourceForCell(AMask, ACell, AIsBorderCell,
                                                                      AInsideBorder);
}
TdxTableCellProperties* TdxTable::GetTableCellProperties(int32_t AMask, const TdxTableCell& ACell) const {
  return EffectiveFormattingOf(*this).GetTableCellProperties(AMask, ACell);
}
TdxTableRowProperties* TdxTable::GetTableRowProperties(int32_t AMask, const TdxTableRow& ARow) const {
  return EffectiveFormattingOf(*this).GetTableRowProperties(AMask, ARow);
}
TdxParagraphProperties* TdxTable::GetParagraphProperties(TdxRichEditUsedParagraphFormattingOption AMask,
                                                         const TdxTableCell& ACell) const {
  return EffectiveFormattingOf(*this).GetParagraphProperties(AMask, ACell);
}
TdxCharacterProperties* TdxTable::GetCharacterProperties(TdxRichEditUsedCharacterFormattingOption AMask,
                                                         const TdxTableCell& ACell) const {
  return EffectiveFormattingOf(*this).GetCharacterProperties(AMask, ACell);
}
const TdxWidthUnit& TdxTable::LeftMargin() const { return EffectiveFormattingOf(*this).LeftMargin(); }
const TdxWidthUnit& TdxTable::RightMargin() const { return EffectiveFormattingOf(*this).RightMargin(); }
const TdxWidthUnit& TdxTable::TopMargin() const { return EffectiveFormattingOf(*this).TopMargin(); }
const TdxWidthUnit& TdxTable::BottomMargin() const { return EffectiveFormattingOf(*this).BottomMargin(); }
const TdxWidthUnit& TdxTable::CellSpacing() const { return EffectiveFormattingOf(*this).CellSpacing(); }
const TdxWidthUnit& TdxTable::TableIndent() const { return EffectiveFormattingOf(*this).TableIndent(); }
const TdxWidthUnit& TdxTable::PreferredWidth() const { return EffectiveFormattingOf(*this).PreferredWidth(); }
TdxRichEditTableLayoutType TdxTable::TableLayout() const {
  return EffectiveFormattingOf(*this).TableLayout();
}
TdxRichEditTableLookTypes TdxTable::TableLook() const { return EffectiveFormattingOf(*this).TableLook(); }
int32_t TdxTable::TableStyleColBandSize() const {
  return EffectiveFormattingOf(*this).TableStyleColBandSize();
}
int32_t TdxTable::TableStyleRowBandSize() const {
  return EffectiveFormattingOf(*this).TableStyleRowBandSize();
}
bool TdxTable::IsTableOverlap() const { return EffectiveFormattingOf(*this).IsTableOverlap(); }
TdxAlphaColor TdxTable::BackgroundColor() const { return EffectiveFormattingOf(*this).BackgroundColor(); }
TdxRichEditTableRowAlignment TdxTable::TableAlignment() const {
  return EffectiveFormattingOf(*this).TableAlignment();
}
const TdxBorderInfo& TdxTable::GetActualLeftBorder() const {
  return EffectiveFormattingOf(*this).GetActualLeftBorder();
}
const TdxBorderInfo& TdxTable::GetActualRightBorder() const {
  return EffectiveFormattingOf(*this).GetActualRightBorder();
}
const TdxBorderInfo& TdxTable::GetActualTopBorder() const {
  return EffectiveFormattingOf(*this).GetActualTopBorder();
}
const TdxBorderInfo& TdxTable::GetActualBottomBorder() const {
  return EffectiveFormattingOf(*this).GetActualBottomBorder();
}
const TdxBorderInfo& TdxTable::GetActualInsideHorizontalBorder() const {
  return EffectiveFormattingOf(*this).GetActualInsideHorizontalBorder();
}
const TdxBorderInfo& TdxTable::GetActualInsideVerticalBorder() const {
  return EffectiveFormattingOf(*this).GetActualInsideVerticalBorder();
}
std::unique_ptr<TdxWidthUnitInfo> TdxTable::GetActualPreferredWidth() const {
  return EffectiveFormattingOf(*this).GetActualPreferredWidth();
}
std::unique_ptr<TdxMergedTableProperties> TdxTable::GetParentMergedTableProperties() const {
  return EffectiveFormattingOf(*this).GetParentMergedTableProperties();
}
std::unique_ptr<TdxMergedTableProperties> TdxTable::GetMergedWithStyleTableProperties() const {
  return EffectiveFormattingOf(*this).GetMergedWithStyleTableProperties();
}
int32_t TdxTable::GetLayoutMarginValue(const TdxWidthUnit& AMargin) {
  return TdxTableEffectiveFormatting::GetLayoutMarginValue(AMargin);
}
int32_t TdxTable::GetTableWidth(int32_t AColumnWidth, bool AMatchHorizontalTableIndentsToTextEdge) const {
  return EffectiveFormattingOf(*this).GetTableWidth(AColumnWidth, AMatchHorizontalTableIndentsToTextEdge);
}
std::unique_ptr<TdxMergedCharacterProperties> TdxTable::GetMergedCharacterProperties(
    const TdxTableCell& ACell) const {
  return EffectiveFormattingOf(*this).GetMergedCharacterProperties(ACell);
}
std::unique_ptr<TdxMergedParagraphProperties> TdxTable::GetMergedParagraphProperties(
    const TdxTableCell& ACell) const {
  return EffectiveFormattingOf(*this).GetMergedParagraphProperties(ACell);
}
TdxConditionalRowType TdxTable::GetRowTypeByIndex(int32_t ARowIndex) const {
  return EffectiveFormattingOf(*this).GetRowTypeByIndex(ARowIndex);
}
TdxConditionalRowType TdxTable::GetRowTypeByIndexCore(int32_t ARowIndex) const {
  return EffectiveFormattingOf(*this).GetRowTypeByIndexCore(ARowIndex);
}
TdxConditionalColumnType TdxTable::GetColumnTypeByIndex(int32_t ARowIndex, int32_t AColumnIndex) const {
  return EffectiveFormattingOf(*this).GetColumnTypeByIndex(ARowIndex, AColumnIndex);
}
TdxConditionalColumnType TdxTable::GetColumnTypeByIndexCore(int32_t ARowIndex, int32_t AColumnIndex) const {
  return EffectiveFormattingOf(*this).GetColumnTypeByIndexCore(ARowIndex, AColumnIndex);
}
bool TdxTable::HasRowStyle(const TdxTableStyle* AStyle, TdxConditionalRowType AType) {
  return TdxTableEffectiveFormatting::HasRowStyle(AStyle, AType);
}
bool TdxTable::HasColumnStyle(const TdxTableStyle* AStyle, TdxConditionalColumnType AType) {
  return TdxTableEffectiveFormatting::HasColumnStyle(AStyle, AType);
}
TdxRichEditConditionalTableStyleFormattingTypes TdxTable::GetTableCellConditionalTypes(
    const TdxTableCell& ACell) const {
  return EffectiveFormattingOf(*this).GetTableCellConditionalTypes(ACell);
}

const TdxHeightUnit& TdxTableRow::Height() const { return EffectiveFormattingOf(*this).Height(); }
bool TdxTableRow::CantSplit() const { return EffectiveFormattingOf(*this).CantSplit(); }
bool TdxTableRow::HideCellMark() const { return EffectiveFormattingOf(*this).HideCellMark(); }
bool TdxTableRow::Header() const { return EffectiveFormattingOf(*this).Header(); }
int32_t TdxTableRow::GridBefore() const { return EffectiveFormattingOf(*this).GridBefore(); }
int32_t TdxTableRow::GridAfter() const { return EffectiveFormattingOf(*this).GridAfter(); }
const TdxWidthUnit& TdxTableRow::WidthBefore() const { return EffectiveFormattingOf(*this).WidthBefore(); }
const TdxWidthUnit& TdxTableRow::WidthAfter() const { return EffectiveFormattingOf(*this).WidthAfter(); }
const TdxWidthUnit& TdxTableRow::CellSpacing() const { return EffectiveFormattingOf(*this).CellSpacing(); }
TdxRichEditTableRowAlignment TdxTableRow::TableRowAlignment() const {
  return EffectiveFormattingOf(*this).TableRowAlignment();
}
const TdxWidthUnit& TdxTableRow::GetLeftCellMarginConsiderExceptions() const {
  return EffectiveFormattingOf(*this).GetLeftCellMarginConsiderExceptions();
}
const TdxWidthUnit& TdxTableRow::GetRightCellMarginConsiderExceptions() const {
  return EffectiveFormattingOf(*this).GetRightCellMarginConsiderExceptions();
}
const TdxWidthUnit& TdxTableRow::GetTopCellMarginConsiderExceptions() const {
  return EffectiveFormattingOf(*this).GetTopCellMarginConsiderExceptions();
}
const TdxWidthUnit& TdxTableRow::GetBottomCellMarginConsiderExceptions() const {
  return EffectiveFormattingOf(*this).GetBottomCellMarginConsiderExceptions();
}
std::unique_ptr<TdxMergedTableRowProperties> TdxTableRow::GetParentMergedTableRowProperties() const {
  return EffectiveFormattingOf(*this).GetParentMergedTableRowProperties();
}

TdxTableCellStyle* TdxTableCell::TableCellStyle() const {
  return EffectiveFormattingOf(*this).TableCellStyle();
}
const TdxWidthUnit& TdxTableCell::PreferredWidth() const {
  return EffectiveFormattingOf(*this).PreferredWidth();
}
bool TdxTableCell::HideCellMark() const { return EffectiveFormattingOf(*this).HideCellMark(); }
bool TdxTableCell::NoWrap() const { return EffectiveFormattingOf(*this).NoWrap(); }
bool TdxTableCell::FitText() const { return EffectiveFormattingOf(*this).FitText(); }
TdxTextDirection TdxTableCell::TextDirection() const { return EffectiveFormattingOf(*this).TextDirection(); }
TdxVerticalAlignment TdxTableCell::VerticalAlignment() const {
  return EffectiveFormattingOf(*this).VerticalAlignment();
}
TdxRichEditConditionalTableStyleFormattingTypes TdxTableCell::CellConditionalFormatting() const {
  return EffectiveFormattingOf(*this).CellConditionalFormatting();
}
TdxAlphaColor TdxTableCell::BackgroundColor() const { return EffectiveFormattingOf(*this).BackgroundColor(); }
TdxAlphaColor TdxTableCell::ForegroundColor() const { return EffectiveFormattingOf(*this).ForegroundColor(); }
TdxShadingPattern TdxTableCell::Shading() const { return EffectiveFormattingOf(*this).Shading(); }
bool TdxTableCell::AvoidDoubleBorders() const { return EffectiveFormattingOf(*this).AvoidDoubleBorders(); }
TdxRichEditConditionalTableStyleFormattingTypes TdxTableCell::CellConditionalFormattingMasks() const {
  return EffectiveFormattingOf(*this).CellConditionalFormattingMasks();
}
const TdxWidthUnit& TdxTableCell::GetActualLeftMargin() const {
  return EffectiveFormattingOf(*this).GetActualLeftMargin();
}
const TdxWidthUnit& TdxTableCell::GetActualRightMargin() const {
  return EffectiveFormattingOf(*this).GetActualRightMargin();
}
const TdxWidthUnit& TdxTableCell::GetActualTopMargin() const {
  return EffectiveFormattingOf(*this).GetActualTopMargin();
}
const TdxWidthUnit& TdxTableCell::GetActualBottomMargin() const {
  return EffectiveFormattingOf(*this).GetActualBottomMargin();
}
const TdxBorderInfo& TdxTableCell::GetActualLeftCellBorder() const {
  return EffectiveFormattingOf(*this).GetActualLeftCellBorder();
}
const TdxBorderInfo& TdxTableCell::GetActualRightCellBorder() const {
  return EffectiveFormattingOf(*this).GetActualRightCellBorder();
}
const TdxBorderInfo& TdxTableCell::GetActualTopCellBorder() const {
  return EffectiveFormattingOf(*this).GetActualTopCellBorder();
}
const TdxBorderInfo& TdxTableCell::GetActualBottomCellBorder() const {
  return EffectiveFormattingOf(*this).GetActualBottomCellBorder();
}
TdxAlphaColor TdxTableCell::GetActualBackgroundColor() const {
  return EffectiveFormattingOf(*this).GetActualBackgroundColor();
}
int32_t TdxTableCell::GetMinCellWidth() const { return EffectiveFormattingOf(*this).GetMinCellWidth(); }
std::unique_ptr<TdxMergedTableCellProperties> TdxTableCell::GetParentMergedTableCellProperties() const {
  return EffectiveFormattingOf(*this).GetParentMergedTableCellProperties();
}
std::unique_ptr<TdxMergedCharacterProperties> TdxTableCell::GetMergedCharacterProperties() const {
  return EffectiveFormattingOf(*this).GetMergedCharacterProperties();
}
std::unique_ptr<TdxMergedParagraphProperties> TdxTableCell::GetMergedParagraphProperties() const {
  return EffectiveFormattingOf(*this).GetMergedParagraphProperties();
}
const TdxWidthUnit& TdxTableCell::GetActualCellMargin(
    const TdxMarginUnitBase::TdxMarginPropertyAccessorBase& AAccessor) const {
  return EffectiveFormattingOf(*this).GetActualCellMargin(AAccessor);
}
