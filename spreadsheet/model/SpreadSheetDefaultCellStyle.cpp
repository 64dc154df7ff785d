#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"

#include "platform/core/CountedHandle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"

void TdxSpreadSheetDefaultCellStyle::SetHandle(TdxSpreadSheetCellStyleHandle* AValue) {
  TdxSpreadSheetCellStyleHandle* handle = Handle();
  if (AValue == nullptr || handle == nullptr) {
    TdxSpreadSheetCellStyle::SetHandle(AValue);  // first binding or release
    return;
  }
  if (AValue == handle) return;
  // AValue may be a fresh handle that only the assignment below keeps alive.
  const platform::CountedHandle<TdxSpreadSheetCellStyleHandle> hold(AValue);
  handle->Assign(*AValue);
  handle->CalculateHash();
  if (!IsUpdateLocked()) Changed();
}

void TdxSpreadSheetDefaultCellStyle::ShareHandle() {
  Handle()->CalculateHash();
  Changed();
}

void TdxSpreadSheetDefaultCellStyle::Reset() {
  TdxSpreadSheetCellStyles& styles = CellStyles();
  TdxSpreadSheetCellStyleHandle* fresh = styles.AddStyle(styles.CreateStyle());
  SetHandle(fresh);
}

const TdxSpreadSheetFormatSettings& TdxSpreadSheetDefaultCellStyleOwner::GetFormatSettings() {
  return FSpreadSheet->FormatSettings();
}

void TdxSpreadSheetDefaultCellStyleOwner::StyleChanged() { FSpreadSheet->DefaultCellStyleChanged(); }

TdxSpreadSheetCellStyles& TdxSpreadSheetDefaultCellStyleOwner::GetCellStyles() {
  return FSpreadSheet->CellStyles();
}
