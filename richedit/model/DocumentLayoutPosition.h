#pragma once

#include <cstdint>

#include "richedit/model/BoxBase.h"

class TdxColumn;
class TdxCustomPieceTable;
class TdxDocumentLayout;
class TdxPage;
class TdxPageArea;
class TdxRow;

// A place in the layout tree: the page, page area, column and row that hold a log position of a
// piece table, found down to DetailsLevel. The row is held by a counted reference.
class TdxDocumentLayoutPosition {
 public:
  TdxDocumentLayoutPosition(TdxDocumentLayout* ADocumentLayout, int32_t ALogPosition,
                            TdxCustomPieceTable* APieceTable);
  virtual ~TdxDocumentLayoutPosition();
  TdxDocumentLayoutPosition(const TdxDocumentLayoutPosition&) = delete;
  TdxDocumentLayoutPosition& operator=(const TdxDocumentLayoutPosition&) = delete;

  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  int32_t LogPosition() const { return FLogPosition; }
  void SetLogPosition(int32_t AValue) { FLogPosition = AValue; }
  TdxLayoutDetailsLevel DetailsLevel() const { return FDetailsLevel; }
  void SetDetailsLevel(TdxLayoutDetailsLevel AValue) { FDetailsLevel = AValue; }
  // Raises the level to ALevel when it is lower.
  TdxDocumentLayoutPosition& IncreaseDetailsLevel(TdxLayoutDetailsLevel ALevel);
  bool IsValid(TdxLayoutDetailsLevel ALevel) const { return FDetailsLevel >= ALevel; }

  TdxPage* Page() const { return FPage; }
  void SetPage(TdxPage* AValue) { FPage = AValue; }
  TdxPageArea* PageArea() const { return FPageArea; }
  void SetPageArea(TdxPageArea* AValue) { FPageArea = AValue; }
  TdxColumn* Column() const { return FColumn; }
  void SetColumn(TdxColumn* AValue) { FColumn = AValue; }
  TdxRow* Row() const { return FRow; }
  void SetRow(TdxRow* AValue);

 private:
  TdxDocumentLayout* FDocumentLayout;  // not owned
  TdxCustomPieceTable* FPieceTable;    // not owned
  int32_t FLogPosition;
  TdxLayoutDetailsLevel FDetailsLevel = TdxLayoutDetailsLevel::None;
  TdxPage* FPage = nullptr;          // not owned
  TdxPageArea* FPageArea = nullptr;  // not owned
  TdxColumn* FColumn = nullptr;      // not owned
  TdxRow* FRow = nullptr;            // counted
};
