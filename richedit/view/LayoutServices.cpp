/*
 * Puts two services on a document model, page numbers and document layout, both answered by one
 * print layout object. Both public overloads end in AddLayoutServicesCore, which removes what was
 * registered and adds the new pair. The overload taking a factory also stores it in the layout
 * service, so that CreateService can later repeat the same set-up for another document with a
 * measurer of its own.
 */
#include "richedit/view/LayoutServices.h"

#include <utility>

#include "richedit/layout/LayoutPageNumberService.h"
#include "richedit/model/document/DocumentLayoutService.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// The document's layout as the model asks for it: the print layout that also answers the page
// numbers. Another document gets one of its own only when there is a factory for its measurer.
class TdxDocumentLayoutService : public IdxDocumentLayoutService {
 public:
  TdxDocumentLayoutService(std::shared_ptr<TdxLayoutPageNumberService> APageNumbers,
                           TdxBoxMeasurerProviderFactory AMeasurerProviderFactory)
      : FPageNumbers(std::move(APageNumbers)),
        FMeasurerProviderFactory(std::move(AMeasurerProviderFactory)) {}

  TdxDocumentLayout* CalculateDocumentLayout() override { return FPageNumbers->CalculateDocumentLayout(); }
  // Without a factory the other model is left untouched and the caller gets nullptr. With one,
  // both services are registered there, and the layout service just added is returned.
  std::shared_ptr<IdxDocumentLayoutService> CreateService(TdxDocumentModel& ADocumentModel) override {
    if (!FMeasurerProviderFactory) return nullptr;
    AddLayoutServices(ADocumentModel, FMeasurerProviderFactory);
    return ADocumentModel.GetService<IdxDocumentLayoutService>();
  }
  // Undoes CreateService on the model passed in, so it takes away both services that were added,
  // not just the layout one.
  void RemoveService(TdxDocumentModel& ADocumentModel) override {
    ADocumentModel.RemoveService<IdxDocumentLayoutService>();
    ADocumentModel.RemoveService<IdxPageNumberService>();
  }
  void ResetLayout() override { FPageNumbers->ResetLayout(); }

 private:
  std::shared_ptr<TdxLayoutPageNumberService> FPageNumbers;
  TdxBoxMeasurerProviderFactory FMeasurerProviderFactory;
};

void AddLayoutServicesCore(TdxDocumentModel& ADocumentModel,
                           std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
                           TdxBoxMeasurerProviderFactory AMeasurerProviderFactory) {
  // Tested before the removals below, so an empty provider is caught while the earlier services
  // are still registered.
  if (!AMeasurerProvider) TdxRichEditExceptions::RaiseInternalError();
  ADocumentModel.RemoveService<IdxPageNumberService>();
  ADocumentModel.RemoveService<IdxDocumentLayoutService>();
  // The lambda makes the formatting controller for whichever layout and piece table the service
  // hands it; it captures nothing, so it can outlive this call.
  auto pageNumbers = std::make_shared<TdxLayoutPageNumberService>(
      &ADocumentModel, std::move(AMeasurerProvider), [](TdxDocumentLayout* ALayout, TdxPieceTable* ATable) {
        return std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(ALayout, ATable);
      });
  ADocumentModel.AddService<IdxPageNumberService>(pageNumbers);
  // Shares the object registered above: ResetLayout on this service therefore also resets the
  // layout that page numbers are read from.
  ADocumentModel.AddService<IdxDocumentLayoutService>(
      std::make_shared<TdxDocumentLayoutService>(pageNumbers, std::move(AMeasurerProviderFactory)));
}

}  // namespace

void AddLayoutServices(TdxDocumentModel& ADocumentModel,
                       const TdxBoxMeasurerProviderFactory& AMeasurerProviderFactory) {
  // Calling an empty std::function would throw std::bad_function_call, so it is tested before the
  // call below.
  if (!AMeasurerProviderFactory) TdxRichEditExceptions::RaiseInternalError();
  AddLayoutServicesCore(ADocumentModel, AMeasurerProviderFactory(ADocumentModel), AMeasurerProviderFactory);
}

void AddLayoutServices(TdxDocumentModel& ADocumentModel,
                       std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider) {
  // The nullptr becomes an empty factory, which is what makes CreateService answer nullptr.
  AddLayoutServicesCore(ADocumentModel, std::move(AMeasurerProvider), nullptr);
}
