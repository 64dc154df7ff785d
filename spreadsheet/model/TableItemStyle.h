#pragma once

#include "spreadsheet/model/CellStyle.h"

class TdxSpreadSheetHistory;
class TdxSpreadSheetTableItem;

// The style of a row or column. One edit of it reaches the cells of the crossing rows or columns
// as well (their styles take what changed); the whole edit is one undo step.
class TdxSpreadSheetTableItemStyle : public TdxSpreadSheetCellStyle {
 public:
  TdxSpreadSheetTableItemStyle(TdxSpreadSheetTableItem* AItem, TdxSpreadSheetCellStyleHandle* AHandle);

 protected:
  void CloneHandle() override;
  void ShareHandle() override;

 private:
  void EndAction();
  TdxSpreadSheetTableItem* FItem;             // not owned
  TdxSpreadSheetHistory* FHistory = nullptr;  // not owned; set while an edit is open
};
