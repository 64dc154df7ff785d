#include "richedit/model/boxes/PageArea.h"

#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxPageArea::~TdxPageArea() {
  FLineNumbers.Clear();
  FColumns.Clear();
}

TdxCustomPieceTable* TdxPageArea::PieceTable() const {
  return FPieceTable ? FPieceTable->PieceTable() : nullptr;
}

TdxFormatterPosition TdxPageArea::GetFirstFormatterPosition() const {
  return IsEmpty() ? TdxFormatterPosition::MaxValue() : FColumns.First()->GetFirstFormatterPosition();
}

TdxFormatterPosition TdxPageArea::GetLastFormatterPosition() const {
  return IsEmpty() ? TdxFormatterPosition::MaxValue() : FColumns.Last()->GetLastFormatterPosition();
}

TdxDocumentModelPosition TdxPageArea::GetFirstPosition(TdxCustomPieceTable* APieceTable) const {
  return IsEmpty() ? TdxDocumentModelPosition::MaxValue() : FColumns.First()->GetFirstPosition(APieceTable);
}

TdxDocumentModelPosition TdxPageArea::GetLastPosition(TdxCustomPieceTable* APieceTable) const {
  return IsEmpty() ? TdxDocumentModelPosition::MaxValue() : FColumns.Last()->GetLastPosition(APieceTable);
}

void TdxPageArea::MoveVertically(int32_t ADeltaY) {
  TdxNoPositionBox::MoveVertically(ADeltaY);
  FColumns.MoveVertically(ADeltaY);
  FLineNumbers.MoveVertically(ADeltaY);
}

TdxRunBase* TdxPageArea::GetRun(TdxCustomPieceTable*) const { TdxRichEditExceptions::RaiseInternalError(); }

String TdxPageArea::GetText(TdxCustomPieceTable*) const { TdxRichEditExceptions::RaiseInternalError(); }

TdxBox* TdxPageArea::CreateBox() const { TdxRichEditExceptions::RaiseInternalError(); }

void TdxPageArea::ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) {
  FullExporterOf(AExporter).ExportPageArea(this);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxPageArea::CreateHitTestManager(
    IdxBoxHitTestCustomCalculator& ACalculator) {
  return FullCalculatorOf(ACalculator).CreatePageAreaHitTestManager(this);
}

void TdxPageAreaCollection::RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator,
                                                          TdxBoxBase* AItem) {
  TdxRichEditHitTestResult& result = HitTestResultOf(ACalculator);
  result.SetPageArea(static_cast<TdxPageArea*>(AItem));
  result.IncreaseDetailsLevel(TdxLayoutDetailsLevel::PageArea);
}

void TdxPageAreaCollection::RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) {
  HitTestResultOf(ACalculator).SetPageArea(nullptr);
}
