#include "richedit/control/InnerRichEditControl.h"

#include "platform/core/TryFinally.h"
#include "richedit/control/DocumentChangesHandler.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/DocumentFormatterLayoutSteps.h"
#include "richedit/view/PrintLayoutViewControllers.h"
#include "richedit/view/RichEditView.h"

namespace {

// The control's handler, which also keeps the pages the engine touches while it resets from a
// position away from the view: those pages are arranged again afterwards.
class TdxInnerControlDocumentChangesHandler : public TdxControlDocumentChangesHandler {
 public:
  TdxInnerControlDocumentChangesHandler(TdxDocumentFormattingController& AFormattingController,
                                        TdxBackgroundFormatter& AFormatter, TdxRichEditView& AView,
                                        bool& AForwardPages)
      : TdxControlDocumentChangesHandler(AFormattingController, AFormatter, AView),
        FForwardPages(AForwardPages) {}

 protected:
  void SubscribePageFormattingComplete() override { FForwardPages = true; }
  void UnsubscribePageFormattingComplete() override { FForwardPages = false; }

 private:
  bool& FForwardPages;
};

}  // namespace

TdxInnerRichEditControl::TdxInnerRichEditControl(TdxDocumentModel& AModel,
                                                 TdxBoxMeasurerProviderFactory AMeasurerFactory)
    : FDocumentModel(AModel), FMeasurerFactory(std::move(AMeasurerFactory)) {
  SubscribeDocumentModelEvents();
}

TdxInnerRichEditControl::~TdxInnerRichEditControl() {
  for (const auto& unsubscribe : FModelSubscriptions) unsubscribe();
  FModelSubscriptions.clear();
  DestroyDocumentFormatting();
}

TdxRichEditViewType TdxInnerRichEditControl::ActiveViewType() const {
  return FActiveView ? FActiveView->Type() : TdxRichEditViewType::PrintLayout;
}

void TdxInnerRichEditControl::SetActiveView(TdxRichEditView* AView) {
  if (AView == FActiveView) return;
  DestroyDocumentFormatting();
  FActiveView = AView;
  CreateDocumentFormatting();
}

std::unique_ptr<TdxDocumentFormattingController> TdxInnerRichEditControl::CreateDocumentFormattingController(
    TdxRichEditView&, TdxDocumentLayout& ALayout) {
  return std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(
      &ALayout, static_cast<TdxPieceTable*>(FDocumentModel.MainPieceTable()));
}

void TdxInnerRichEditControl::SubscribeDocumentModelEvents() {
  TdxDocumentModel& model = FDocumentModel;
  const auto keep = [this](auto& AEvent, auto AToken) {
    FModelSubscriptions.push_back([&AEvent, AToken] { AEvent.Unsubscribe(AToken); });
  };
  // The worker stays away from the model for the whole update.
  keep(model.BeginDocumentUpdate, model.BeginDocumentUpdate.Subscribe([this] {
    if (FFormatter && !FFormatterHeldForUpdate) {
      FFormatter->BeginDocumentUpdate();
      FFormatterHeldForUpdate = true;
    }
  }));
  keep(model.InnerDocumentCleared, model.InnerDocumentCleared.Subscribe([this] {
    if (FFormatter) FRecreateDocumentFormatting = true;
  }));
  keep(model.EndDocumentUpdate,
       model.EndDocumentUpdate.Subscribe([this](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
         platform::TryFinally(
             [&] {
               if (FRecreateDocumentFormatting) {
                 // A document loaded or cleared: its old boxes and pages mean nothing any more.
                 FRecreateDocumentFormatting = false;
                 DestroyDocumentFormatting();
                 CreateDocumentFormatting();
               } else if (AArgs.DeferredChanges) {
                 ResetDocumentLayout(*AArgs.DeferredChanges);
               }
             },
             [&] {
               if (FFormatter && FFormatterHeldForUpdate) FFormatter->EndDocumentUpdate();
               FFormatterHeldForUpdate = false;
             });
       }));
}

void TdxInnerRichEditControl::CreateDocumentFormatting() {
  if (FFormatter || !FActiveView) return;
  std::shared_ptr<IdxBoxMeasurerProvider> provider;
  if (FMeasurerFactory) provider = FMeasurerFactory(FDocumentModel);
  if (!provider || !provider->GetMeasurer()) TdxRichEditExceptions::RaiseInternalError();
  FMeasurerProvider = std::move(provider);
  FDocumentLayout = std::make_unique<TdxDocumentLayout>(&FDocumentModel, FMeasurerProvider);
  FFormattingController = CreateDocumentFormattingController(*FActiveView, *FDocumentLayout);
  FActiveView->SetDocumentLayout(FDocumentLayout.get());
  FActiveView->SetFormattingController(FFormattingController.get());
  // Raised on the formatting thread, which holds the baton meanwhile.
  FFormattingController->PageFormattingStarted.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) {
        if (FForwardPages && AArgs.Page()) FActiveView->OnPageFormattingStarted(*AArgs.Page());
      });
  FFormattingController->PageFormattingComplete.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) {
        if (FForwardPages && AArgs.Page())
          FActiveView->OnPageFormattingComplete(*AArgs.Page(), AArgs.DocumentFormattingComplete());
      });
  FLayoutSteps = std::make_unique<TdxDocumentFormatterLayoutSteps>(*FFormattingController);
  FFormatter = std::make_unique<TdxBackgroundFormatter>(*FLayoutSteps);
  // Made inside a model update (a document loaded): the worker waits for its end.
  if (FDocumentModel.IsUpdateLocked()) {
    FFormatter->BeginDocumentUpdate();
    FFormatterHeldForUpdate = true;
  }
  FFormatter->Start();
}

void TdxInnerRichEditControl::DestroyDocumentFormatting() {
  // The worker is joined first; the view lets go of the layout before the layout goes.
  FFormatter.reset();
  FFormatterHeldForUpdate = false;
  FLayoutSteps.reset();
  if (FActiveView && FDocumentLayout) {
    FActiveView->SetFormattingController(nullptr);
    FActiveView->SetDocumentLayout(nullptr);
  }
  FFormattingController.reset();
  FDocumentLayout.reset();
  FMeasurerProvider.reset();
}

void TdxInnerRichEditControl::ResetDocumentLayout(TdxDocumentModelDeferredChanges& AChanges) {
  if (!FFormatter || !FActiveView) return;
  TdxDocumentLayoutResetType type = TdxRichEditView::GetDocumentLayoutResetType(AChanges.ChangeActions());
  // The layout is of the main text; a change elsewhere (a header, a text box) may move any page.
  if (type != TdxDocumentLayoutResetType::None && !AChanges.AdditionalChangedPieceTables().empty())
    type = TdxDocumentLayoutResetType::AllPrimaryLayout;
  TdxInnerControlDocumentChangesHandler handler(*FFormattingController, *FFormatter, *FActiveView,
                                                FForwardPages);
  handler.NotifyDocumentChanged(*static_cast<TdxPieceTable*>(FDocumentModel.MainPieceTable()), AChanges,
                                type);
}
