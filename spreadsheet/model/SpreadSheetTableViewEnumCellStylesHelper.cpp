/*
 * Reports the styles that decide how an area looks and builds a merged look for positions without
 * a cell. ProcessArea clamps the area, reports column and row objects when it spans them whole,
 * then the existing cells, and last, on request, the looks of empty positions. That last pass
 * relies on FHasEntireRowWithDefaultStyle, which EnumRowStyles may already have set, and on FCache
 * to suppress repeats. When an edit must also reach positions that have no object yet,
 * PrepareToSave has to run first.
 */
#include "spreadsheet/model/SpreadSheetTableViewEnumCellStylesHelper.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/TableItems.h"

namespace {

bool WholeColumns(const TRect& A) { return A.Top == 0 && A.Bottom == dxSpreadSheetMaxRowIndex; }
bool WholeRows(const TRect& A) { return A.Left == 0 && A.Right == dxSpreadSheetMaxColumnIndex; }

// The owner of a style that stands for no object of the sheet: it hears of nothing.
class TdxSpreadSheetFakeCellStyleOwner : public IdxSpreadSheetCellStyleOwner {
 public:
  explicit TdxSpreadSheetFakeCellStyleOwner(TdxSpreadSheetTableView* AView) : FView(AView) {}
  const TdxSpreadSheetFormatSettings& GetFormatSettings() override { return FView->GetFormatSettings(); }
  void StyleChanged() override {}
  void StyleChanging() override {}
  void CellStyleChanged(TdxSpreadSheetCellStyleHandle*, TdxSpreadSheetCellStyleHandle*) override {}
  TdxSpreadSheetCellStyles& GetCellStyles() override { return FView->GetCellStyles(); }

 private:
  TdxSpreadSheetTableView* FView;  // not owned
};

// Edits change the private handle in place: no clone before, no sharing after.
class TdxSpreadSheetFakeCellStyle : public TdxSpreadSheetCellStyle {
 public:
  TdxSpreadSheetFakeCellStyle(IdxSpreadSheetCellStyleOwner* AOwner, TdxSpreadSheetCellStyleHandle* AHandle)
      : TdxSpreadSheetCellStyle(AOwner, AHandle) {}

 protected:
  void CloneHandle() override {}
  void ShareHandle() override {}
};

// sscbsNone is tested by name, so its place in the enumeration gives it no weight and it loses to
// a line the neighbour draws.
int32_t BorderWeight(TdxSpreadSheetCellBorderStyle AStyle) {
  // Heavier lines win; the enumeration runs from the lightest line to the heaviest.
  if (AStyle == TdxSpreadSheetCellBorderStyle::sscbsNone) return 0;
  return static_cast<int32_t>(AStyle);
}

bool IsRealColor(TColor AColor) { return AColor != clNone && AColor != clDefault; }

}  // namespace

// Clones the winning style, mixes in the other's borders, then settles each side against the
// neighbour that shares it. ARow and AColumn must not be null, as both are read without a test.
TdxSpreadSheetCellStyleHandle* dxSpreadSheetCalculateFakeCellStyle(TdxSpreadSheetTableView* ASheet,
                                                                   TdxSpreadSheetTableItem* ARow,
                                                                   TdxSpreadSheetTableItem* AColumn) {
  TdxSpreadSheetCellStyles& styles = ASheet->GetCellStyles();
  TdxSpreadSheetCellStyleHandle* defaultStyle = styles.DefaultStyle();
  TdxSpreadSheetCellStyleHandle* rowStyle = ARow->StyleHandle();
  TdxSpreadSheetCellStyleHandle* columnStyle = AColumn->StyleHandle();
  // The merge: the row's style unless it is the default, with the row's top and bottom and the
  // column's left and right borders.
  TdxSpreadSheetCellStyleHandle* result = (rowStyle != defaultStyle ? rowStyle : columnStyle)->Clone();
  // The borders are a handle of their own that other styles may share, hence a second clone; the
  // unique_ptr frees it if something throws before release.
  std::unique_ptr<TdxSpreadSheetBordersHandle> borders(result->Borders()->Clone());
  if (rowStyle != columnStyle)
    for (TcxBorder side : dxAllBorders) {
      const bool vertical = side == TcxBorder::bTop || side == TcxBorder::bBottom;
      const TdxSpreadSheetBordersHandle& from = *(vertical ? rowStyle : columnStyle)->Borders();
      borders->BorderStyle[static_cast<size_t>(side)] = from.BorderStyle[static_cast<size_t>(side)];
      borders->BorderColor[static_cast<size_t>(side)] = from.BorderColor[static_cast<size_t>(side)];
    }
  const int32_t row = ARow->Index(), column = AColumn->Index();
  // The style the adjoining position shows: its cell's, else a row style other than the default,
  // else the column's, else the default. Positions off the grid, such as row -1 above row 0, count
  // as default and never reach the lookups.
  auto neighbour = [&](int32_t ARowIndex, int32_t AColumnIndex) -> TdxSpreadSheetCellStyleHandle* {
    if (ARowIndex < 0 || AColumnIndex < 0 || ARowIndex > dxSpreadSheetMaxRowIndex ||
        AColumnIndex > dxSpreadSheetMaxColumnIndex)
      return defaultStyle;
    if (TdxSpreadSheetCell* cell = ASheet->GetCell(ARowIndex, AColumnIndex)) return cell->StyleHandle();
    if (TdxSpreadSheetTableItem* item = ASheet->Rows().GetItem(ARowIndex);
        item && item->StyleHandle() != defaultStyle)
      return item->StyleHandle();
    if (TdxSpreadSheetTableItem* item = ASheet->Columns().GetItem(AColumnIndex)) return item->StyleHandle();
    return defaultStyle;
  };
  const TColor ownFill = result->Brush()->BackgroundColor;
  for (TcxBorder side : dxAllBorders) {
    const size_t index = static_cast<size_t>(side);
    const int32_t dr = side == TcxBorder::bTop ? -1 : side == TcxBorder::bBottom ? 1 : 0;
    const int32_t dc = side == TcxBorder::bLeft ? -1 : side == TcxBorder::bRight ? 1 : 0;
    const TdxSpreadSheetCellStyleHandle* other = neighbour(row + dr, column + dc);
    // The neighbour meets this edge with its facing side. This relies on facing sides being two
    // apart in TcxBorder: 1 meets 3, and 3 meets (3 + 2) % 4 = 1.
    const size_t opposite = (index + 2) % 4;
    TdxSpreadSheetCellBorderStyle style = borders->BorderStyle[index];
    TColor color = borders->BorderColor[index];
    const TdxSpreadSheetCellBorderStyle otherStyle = other->Borders()->BorderStyle[opposite];
    const TColor otherColor = other->Borders()->BorderColor[opposite];
    const int32_t own = BorderWeight(style), theirs = BorderWeight(otherStyle);
    // The heavier line wins. At equal weight, say 2 and 2, the own line stays unless its colour is
    // clDefault; then the neighbour's style and colour are taken.
    if (theirs > own || (theirs == own && theirs > 0 && color == clDefault)) {
      style = otherStyle;
      color = otherColor;
    } else if (own == 0 && theirs == 0) {
      color = clDefault;
    }
    // Must follow the contest above, since it judges the winning style: a default border with a
    // fill on either side becomes an explicit none.
    if (style == TdxSpreadSheetCellBorderStyle::sscbsDefault &&
        (IsRealColor(ownFill) || IsRealColor(other->Brush()->BackgroundColor)))
      style = TdxSpreadSheetCellBorderStyle::sscbsNone;
    borders->BorderStyle[index] = style;
    borders->BorderColor[index] = color;
  }
  // release gives the clone to the workbook's border cache; the result takes the handle AddBorders
  // returns, not the old pointer.
  result->SetBorders(styles.Borders().AddBorders(borders.release()));
  return result;
}

// Whole columns are tested first, so selecting the entire sheet creates column objects and no
// rows. Any other partial block gets a cell at each position, 3 rows by 4 columns making 12, so
// the cost grows with its size.
void TdxSpreadSheetTableViewEnumCellStylesHelper::PrepareToSave(const TRect& AArea) {
  const TRect a = dxSpreadSheetNormalizeAndClampArea(AArea);
  if (!dxSpreadSheetIsValidArea(a)) return;
  if (WholeColumns(a)) {
    for (int32_t column = a.Left; column <= a.Right; ++column) FSheet->Columns().CreateItem(column);
  } else if (WholeRows(a)) {
    for (int32_t row = a.Top; row <= a.Bottom; ++row) FSheet->Rows().CreateItem(row);
  } else {
    for (int32_t row = a.Top; row <= a.Bottom; ++row) {
      TdxSpreadSheetTableRow* item = FSheet->Rows().CreateItem(row);
      for (int32_t column = a.Left; column <= a.Right; ++column) item->CreateCell(column);
    }
  }
}

void TdxSpreadSheetTableViewEnumCellStylesHelper::EnumColumnStyles(
    const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef) {
  for (TdxSpreadSheetTableItem* item = FSheet->Columns().FindNearest(AArea.Left, true);
       item != nullptr && item->Index() <= AArea.Right; item = item->Next())
    AProcRef(item->Style(), -1, item->Index(), AArea);
}

void TdxSpreadSheetTableViewEnumCellStylesHelper::EnumRowStyles(
    const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef) {
  int64_t found = 0;
  TdxSpreadSheetCellStyleHandle* defaultStyle = FSheet->GetCellStyles().DefaultStyle();
  for (TdxSpreadSheetTableItem* item = FSheet->Rows().FindNearest(AArea.Top, true);
       item != nullptr && item->Index() <= AArea.Bottom; item = item->Next()) {
    ++found;
    if (item->StyleHandle() == defaultStyle) FHasEntireRowWithDefaultStyle = true;
    AProcRef(item->Style(), item->Index(), -1, AArea);
  }
  // Rows 2 to 5 make 5 - 2 + 1 = 4; if only 3 objects were found, one row has none and counts as a
  // default row. The flag is only set here, never cleared.
  if (found < static_cast<int64_t>(AArea.Bottom) - AArea.Top + 1) FHasEntireRowWithDefaultStyle = true;
}

void TdxSpreadSheetTableViewEnumCellStylesHelper::ProcessArea(
    const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef) {
  const TRect a = dxSpreadSheetNormalizeAndClampArea(AArea);
  if (!dxSpreadSheetIsValidArea(a)) return;
  if (WholeColumns(a) && WholeRows(a)) {
    // The cells are reported by themselves below: row and column edits must not reach them too.
    FSheet->BeginMergeCellStylesLock();
    // Ends the lock with this branch, even when the callback throws, so the cells below are
    // enumerated without it.
    platform::ScopeExit unlock([this] { FSheet->EndMergeCellStylesLock(); });
    EnumColumnStyles(a, AProcRef);
    EnumRowStyles(a, AProcRef);
  } else {
    if (WholeColumns(a)) EnumColumnStyles(a, AProcRef);
    if (WholeRows(a)) EnumRowStyles(a, AProcRef);
  }
  FSheet->ForEachCell(a, [&](TdxSpreadSheetCell* ACell) {
    AProcRef(ACell->Style(), ACell->RowIndex(), ACell->ColumnIndex(), a);
  });
  // The cache holds bare pointers that mean something only during the pass, so it is emptied
  // before and after, also on an exception.
  if (FEnumDefaultStyles) {
    FCache.Clear();
    platform::TryFinally([&] { EnumDefaultStylesPass(a, AProcRef); }, [&] { FCache.Clear(); });
  }
}

// Crosses each existing row with the existing columns; covered counts positions already accounted
// for. Take 5 columns, a styled row, column objects at 1 and 3 and a cell at 1: the cell and the
// merged look at 3 make covered 2, and as 2 < 5 the row's own style is reported too.
void TdxSpreadSheetTableViewEnumCellStylesHelper::EnumDefaultStylesPass(
    const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef) {
  TdxSpreadSheetCellStyleHandle* defaultStyle = FSheet->GetCellStyles().DefaultStyle();
  TdxSpreadSheetFakeCellStyleOwner owner(FSheet);
  const int64_t columnCount = static_cast<int64_t>(AArea.Right) - AArea.Left + 1;
  int64_t rows = 0;
  for (TdxSpreadSheetTableItem* row = FSheet->Rows().FindNearest(AArea.Top, true);
       row != nullptr && row->Index() <= AArea.Bottom; row = row->Next()) {
    ++rows;
    int64_t covered = 0;
    for (TdxSpreadSheetTableItem* column = FSheet->Columns().FindNearest(AArea.Left, true);
         column != nullptr && column->Index() <= AArea.Right; column = column->Next()) {
      if (row->GetCell(column->Index()) != nullptr) {
        ++covered;  // reported with the cells
        continue;
      }
      // Two defaults merge into nothing new; left uncovered, the position is served by the row
      // report after this loop.
      if (row->StyleHandle() == defaultStyle && column->StyleHandle() == defaultStyle) continue;
      ++covered;
      if (!FCache.Add(row->StyleHandle(), column->StyleHandle())) continue;
      // The fake lives only for this pass of the loop, so the callback must not keep a reference
      // to it.
      TdxSpreadSheetFakeCellStyle fake(&owner, dxSpreadSheetCalculateFakeCellStyle(FSheet, row, column));
      AProcRef(fake, row->Index(), column->Index(), AArea);
    }
    if (covered < columnCount && FCache.Add(row->StyleHandle()))
      AProcRef(row->Style(), row->Index(), -1, AArea);
  }
  if (rows < static_cast<int64_t>(AArea.Bottom) - AArea.Top + 1) FHasEntireRowWithDefaultStyle = true;
  // Rows without an object never entered the loop above, so their looks are reported by column
  // here. A clear flag means that each row had an object.
  if (!FHasEntireRowWithDefaultStyle) return;
  int64_t styledColumns = 0;
  for (TdxSpreadSheetTableItem* column = FSheet->Columns().FindNearest(AArea.Left, true);
       column != nullptr && column->Index() <= AArea.Right; column = column->Next())
    if (column->StyleHandle() != defaultStyle) {
      ++styledColumns;
      AProcRef(column->Style(), -1, column->Index(), AArea);
    }
  // With 3 columns of which 2 are styled, one still shows the workbook default, reported with -1
  // for both row and column.
  if (styledColumns < columnCount) AProcRef(FSheet->SpreadSheet()->DefaultCellStyle(), -1, -1, AArea);
}
