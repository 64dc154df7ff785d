/*
 * Brackets one edit of a row or column style as an undo step: CloneHandle opens the history action
 * before the handle is cloned, and ShareHandle closes it even when sharing throws.
 */
#include "spreadsheet/model/TableItemStyle.h"

#include "platform/core/TryFinally.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/TableItems.h"

TdxSpreadSheetTableItemStyle::TdxSpreadSheetTableItemStyle(TdxSpreadSheetTableItem* AItem,
                                                           TdxSpreadSheetCellStyleHandle* AHandle)
    : TdxSpreadSheetCellStyle(AItem, AHandle), FItem(AItem) {}

void TdxSpreadSheetTableItemStyle::CloneHandle() {
  FHistory = FItem->Sheet().GetHistory();
  if (FHistory != nullptr)
    FHistory->BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryFormatCellAction>);
  try {
    TdxSpreadSheetCellStyle::CloneHandle();
  } catch (...) {
    EndAction();
    throw;
  }
}

void TdxSpreadSheetTableItemStyle::ShareHandle() {
  platform::TryFinally([&] { TdxSpreadSheetCellStyle::ShareHandle(); }, [&] { EndAction(); });
}

void TdxSpreadSheetTableItemStyle::EndAction() {
  // Cleared before the call, so that a second EndAction finds no open action and cannot close one
  // twice.
  TdxSpreadSheetHistory* history = FHistory;
  FHistory = nullptr;
  if (history != nullptr) history->EndAction(false);
}
