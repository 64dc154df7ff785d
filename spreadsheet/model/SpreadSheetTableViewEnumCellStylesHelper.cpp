#include "spreadsheet/model/SpreadSheetTableViewEnumCellStylesHelper.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/Types.h"

namespace {

bool WholeColumns(const TRect& A) { return A.Top == 0 && A.Bottom == dxSpreadSheetMaxRowIndex; }
bool WholeRows(const TRect& A) { return A.Left == 0 && A.Right == dxSpreadSheetMaxColumnIndex; }

}  // namespace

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
  if (found < static_cast<int64_t>(AArea.Bottom) - AArea.Top + 1) FHasEntireRowWithDefaultStyle = true;
}

void TdxSpreadSheetTableViewEnumCellStylesHelper::ProcessArea(
    const TRect& AArea, const TdxSpreadSheetCellStyleEnumProcRef& AProcRef) {
  const TRect a = dxSpreadSheetNormalizeAndClampArea(AArea);
  if (!dxSpreadSheetIsValidArea(a)) return;
  if (WholeColumns(a) && WholeRows(a)) {
    // The cells are reported by themselves below: row and column edits must not reach them too.
    FSheet->BeginMergeCellStylesLock();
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
}
