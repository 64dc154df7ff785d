#include "richedit/model/MeasurementAndDrawingStrategy.h"

#include "richedit/model/BoxMeasurer.h"
#include "richedit/model/utils/Exceptions.h"

TdxMeasurementAndDrawingStrategy::TdxMeasurementAndDrawingStrategy(TdxDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidValue(u"documentModel", u"nil");
}

TdxMeasurementAndDrawingStrategy::~TdxMeasurementAndDrawingStrategy() = default;

void TdxMeasurementAndDrawingStrategy::Initialize() {
  std::unique_ptr<TdxBoxMeasurer> measurer = CreateBoxMeasurer();
  if (!measurer) TdxRichEditExceptions::RaiseInternalError();
  FMeasurer = std::move(measurer);
}

void TdxMeasurementAndDrawingStrategy::OnLayoutUnitChanged() {
  if (FMeasurer) FMeasurer->OnLayoutUnitChanged();
}
