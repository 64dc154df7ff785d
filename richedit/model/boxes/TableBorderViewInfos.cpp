/*
 * Works out the rectangle and the border data of a table line and hands the line to the exporter.
 * ExportTo asks the object for its bounds and passes them on with the object itself, from which
 * the exporter can read border, kind and corners. Lines without cell spacing get their place from
 * column edges and vertical anchors, cell borders from the cell's bounds, and outer borders from
 * the row or from the table's anchors widened by the spacing. No rectangle is cached, so the
 * layout must be settled before export.
 */
#include "richedit/model/boxes/TableBorderViewInfos.h"

#include "richedit/model/boxes/DocumentLayoutExporter.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"

bool TdxTableBorderViewInfoBase::HasStartCorner() const {
  // A none-line corner is a real object that paints nothing, so it counts as absent just like
  // nullptr.
  return StartCorner() != nullptr && dynamic_cast<const TdxNoneLineCornerViewInfo*>(StartCorner()) == nullptr;
}

bool TdxTableBorderViewInfoBase::HasEndCorner() const {
  return EndCorner() != nullptr && dynamic_cast<const TdxNoneLineCornerViewInfo*>(EndCorner()) == nullptr;
}

void TdxTableBorderViewInfoBase::ExportTo(const TdxTableViewInfo* ATableViewInfo,
                                          IdxDocumentLayoutExporter& AExporter) {
  AExporter.ExportTableBorder(this, GetBounds(ATableViewInfo));
}

// Lines of tables without cell spacing

const TdxBorderInfo* TdxTableCellHorizontalBorderViewInfo::Border() const {
  // A segment can lack a border, so callers must be ready for nullptr here.
  return FBorderInfo.Border() ? &FBorderInfo.Border()->Info() : nullptr;
}

TRect TdxTableCellHorizontalBorderViewInfo::GetBounds(const TdxTableViewInfo* ATableViewInfo) const {
  TRect result;
  // The end column is included: a segment from column 1 to column 2 runs from the left edge of 1
  // to the right edge of 2. The height is zero, as the line lies exactly on the anchor.
  result.Left = ATableViewInfo->GetColumnLeft(FBorderInfo.StartColumnIndex());
  result.Right = ATableViewInfo->GetColumnRight(FBorderInfo.EndColumnIndex());
  result.Top = result.Bottom = FAnchor->VerticalPosition();
  return result;
}

TRect TdxTableCellVerticalBorderViewInfo::GetBounds(const TdxTableViewInfo* ATableViewInfo) const {
  TRect result;
  result.Left = result.Right = ATableViewInfo->GetVerticalBorderPosition(FLayoutBorderIndex);
  const TdxTableCellVerticalAnchor* top = FRow->TopAnchor();
  const TdxTableCellVerticalAnchor* bottom = FRow->BottomAnchor();
  result.Top = top ? top->VerticalPosition() : 0;
  // Top must be set first: without a bottom anchor the line collapses to zero height at its top.
  result.Bottom = bottom ? bottom->VerticalPosition() : result.Top;
  return result;
}

// Cell borders of rows with cell spacing

const TdxDocumentModelUnitToLayoutUnitConverter* TdxTableCellBorderViewInfoBase::Converter() const {
  return &FSourceCell->TableViewInfo()->Converter();
}

TRect TdxTableCellBorderViewInfoBase::GetBoundsCore(const TdxTableViewInfo* ATableViewInfo) const {
  // The four borders of a cell share this one rectangle; BorderType tells which edge is meant.
  return ATableViewInfo->GetCellBounds(*FSourceCell);
}

const TdxBorderInfo* TdxLeftTableCellBorderViewInfo::Border() const { return &SourceCell()->LeftBorder(); }
const TdxBorderInfo* TdxRightTableCellBorderViewInfo::Border() const { return &SourceCell()->RightBorder(); }
const TdxBorderInfo* TdxTopTableCellBorderViewInfo::Border() const { return &SourceCell()->TopBorder(); }
const TdxBorderInfo* TdxBottomTableCellBorderViewInfo::Border() const {
  return &SourceCell()->BottomBorder();
}

// Outer borders of tables with cell spacing

const TdxDocumentModelUnitToLayoutUnitConverter* TdxTableBorderWithSpacingViewInfoBase::Converter() const {
  return &FRowViewInfo->Converter();
}

int32_t TdxTableBorderWithSpacingViewInfoBase::Spacing() const {
  return FRowViewInfo->Converter().ToLayoutUnits(FRowViewInfo->CellSpacing());
}

void TdxTableBorderWithSpacingViewInfoBase::GetHorizontalRange(int32_t& ALeft, int32_t& ARight) const {
  const TdxTableCellViewInfoCollection& cells = FRowViewInfo->Cells();
  // First and Last need a cell to return, so an empty row gives the range 0 to 0.
  if (cells.Empty()) {
    ALeft = ARight = 0;
    return;
  }
  const int32_t s = Spacing();
  // With a first cell at 100, a last cell at 300 of width 80 and a spacing of 10, the range is 90
  // to 390.
  ALeft = cells.First()->Left() - s;
  ARight = cells.Last()->Left() + cells.Last()->Width() + s;
}

TRect TdxLeftRightTableBorderWithSpacingViewInfoBase::GetBounds(const TdxTableViewInfo*) const {
  // The left and right borders both return the whole row rectangle, so only BorderType tells them
  // apart.
  return RowViewInfo()->GetBounds();
}

const TdxBorderInfo* TdxLeftTableBorderWithSpacingViewInfo::Border() const {
  return &RowViewInfo()->TableViewInfo()->GetActualLeftBorder();
}

const TdxBorderInfo* TdxRightTableBorderWithSpacingViewInfo::Border() const {
  return &RowViewInfo()->TableViewInfo()->GetActualRightBorder();
}

const TdxBorderInfo* TdxTopTableBorderWithSpacingViewInfo::Border() const {
  return &RowViewInfo()->TableViewInfo()->GetActualTopBorder();
}

TRect TdxTopTableBorderWithSpacingViewInfo::GetBounds(const TdxTableViewInfo* ATableViewInfo) const {
  TRect result;
  GetHorizontalRange(result.Left, result.Right);
  const TdxTableCellVerticalAnchor* anchor = ATableViewInfo->TopAnchor();
  result.Top = result.Bottom = anchor ? anchor->VerticalPosition() : 0;
  return result;
}

const TdxBorderInfo* TdxBottomTableBorderWithSpacingViewInfo::Border() const {
  return &RowViewInfo()->TableViewInfo()->GetActualBottomBorder();
}

TRect TdxBottomTableBorderWithSpacingViewInfo::GetBounds(const TdxTableViewInfo* ATableViewInfo) const {
  TRect result;
  GetHorizontalRange(result.Left, result.Right);
  const TdxTableCellVerticalAnchor* anchor = ATableViewInfo->BottomAnchor();
  // Unlike the top line, this one is moved down by the spacing: an anchor at 500 with a spacing of
  // 10 gives 510.
  result.Top = result.Bottom = (anchor ? anchor->VerticalPosition() : 0) + Spacing();
  return result;
}
