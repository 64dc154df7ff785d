#include "richedit/view/LayoutServices.h"

#include "richedit/layout/LayoutPageNumberService.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/utils/Exceptions.h"
#include "richedit/view/PrintLayoutViewControllers.h"

void AddLayoutServices(TdxDocumentModel& ADocumentModel,
                       std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider) {
  if (!AMeasurerProvider) TdxRichEditExceptions::RaiseInternalError();
  ADocumentModel.RemoveService<IdxPageNumberService>();
  ADocumentModel.AddService<IdxPageNumberService>(std::make_shared<TdxLayoutPageNumberService>(
      &ADocumentModel, std::move(AMeasurerProvider), [](TdxDocumentLayout* ALayout, TdxPieceTable* ATable) {
        return std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(ALayout, ATable);
      }));
}
