#include "richedit/model/DocumentLayoutPosition.h"

#include "richedit/model/Row.h"

TdxDocumentLayoutPosition::TdxDocumentLayoutPosition(TdxDocumentLayout* ADocumentLayout, int32_t ALogPosition,
                                                     TdxCustomPieceTable* APieceTable)
    : FDocumentLayout(ADocumentLayout), FPieceTable(APieceTable), FLogPosition(ALogPosition) {}

TdxDocumentLayoutPosition::~TdxDocumentLayoutPosition() { SetRow(nullptr); }

TdxDocumentLayoutPosition& TdxDocumentLayoutPosition::IncreaseDetailsLevel(TdxLayoutDetailsLevel ALevel) {
  if (FDetailsLevel < ALevel) FDetailsLevel = ALevel;
  return *this;
}

void TdxDocumentLayoutPosition::SetRow(TdxRow* AValue) {
  if (FRow == AValue) return;
  TdxReferencedObject::AddReference(AValue);
  TdxRow* old = FRow;
  FRow = AValue;
  TdxReferencedObject::Release(old);
}
