#include "richedit/control/DocumentServerLayoutService.h"

#include <algorithm>
#include <utility>

#include "platform/core/TryFinally.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/InnerRichEditDocumentServer.h"
#include "richedit/layout/LayoutDependentText.h"
#include "richedit/layout/LayoutPageNumberService.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/DocumentPrinter.h"

namespace {

// The formatter that lays out the same paragraphs on its own thread: the active view's in the
// editor, the server's own in Automatic mode.
TdxBackgroundFormatter* ActiveFormatterOf(TdxInnerRichEditDocumentServer& AServer) {
  if (auto* control = dynamic_cast<TdxInnerRichEditControl*>(&AServer)) return control->BackgroundFormatter();
  return AServer.BackgroundFormatter();
}

}  // namespace

// The server over a copy made for export: it is there for the copy's layout service only, so it
// answers its own questions (measuring without a screen, server options, deferred events raised
// at once) and tells the editor nothing of the copy's updates.
class TdxDocumentServerLayoutService::TdxCopyServer : public IdxInnerRichEditDocumentServerOwner {
 public:
  explicit TdxCopyServer(TdxDocumentModel& ADocumentModel)
      : FServer(std::make_unique<TdxInnerRichEditDocumentServer>(this, &ADocumentModel)) {
    FServer->BeginInitialize();
    FServer->EndInitialize();
  }
  ~TdxCopyServer() override { FServer.reset(); }
  TdxCopyServer(const TdxCopyServer&) = delete;
  TdxCopyServer& operator=(const TdxCopyServer&) = delete;

  std::unique_ptr<TdxMeasurementAndDrawingStrategy> CreateMeasurementAndDrawingStrategy(
      TdxDocumentModel& ADocumentModel) override {
    return std::make_unique<TdxServerGdiMeasurementAndDrawingStrategy>(&ADocumentModel);
  }
  // The plain tree: the copy may share its format options with the editor's document (a document
  // being loaded does), which the window-less server's own tree would change.
  std::unique_ptr<TdxRichEditControlOptionsBase> CreateOptions(
      TdxInnerRichEditDocumentServer& AServer) override {
    return std::make_unique<TdxRichEditControlOptionsBase>(&AServer);
  }
  void RaiseDeferredEvents(TdxInnerRichEditDocumentServer& AServer,
                           const TdxDocumentModelChangeActions& AChangeActions) override {
    AServer.RaiseDeferredEventsCore(AChangeActions);
  }

 private:
  std::unique_ptr<TdxInnerRichEditDocumentServer> FServer;
};

TdxDocumentServerLayoutService::TdxDocumentServerLayoutService(TdxInnerRichEditDocumentServer* AServer)
    : FServer(AServer), FValidity(AServer->DocumentModel()) {}

TdxDocumentServerLayoutService::~TdxDocumentServerLayoutService() {
  FCachedLayout.reset();
  // Copies whose services were never taken off: their servers go while the copies still exist
  // only inside the export bracket, which always removes them; what is left is freed here.
  FCopyServers.clear();
}

void TdxDocumentServerLayoutService::ResetLayout() {
  FValidity.Invalidate();
  FCachedLayout.reset();
}

TdxDocumentLayout* TdxDocumentServerLayoutService::CalculateDocumentLayout() {
  if (FCachedLayout && FValidity.IsValid()) return FCachedLayout->Layout.get();
  ResetLayout();
  TdxDocumentModel& model = *FServer->DocumentModel();
  TdxBackgroundFormatter* formatter = ActiveFormatterOf(*FServer);
  if (formatter) formatter->BeginDocumentUpdate();
  platform::TryFinally(
      [&] {
        TdxBrickDocumentPrinter printer(&model);
        printer.Format();
        FCachedLayout = printer.TakeDocumentLayout();
      },
      [&] {
        if (!formatter) return;
        // The printer measured the paragraphs anew, the one the formatter is laying out too: it
        // starts again from there (laid-out rows keep their own boxes).
        if (!formatter->PrimaryLayoutComplete()) {
          const int32_t from = std::max(0, formatter->CurrentPosition());
          formatter->NotifyDocumentChanged(from, from, TdxDocumentLayoutResetType::PrimaryLayoutFormPosition);
        }
        formatter->EndDocumentUpdate();
      });
  if (!FCachedLayout || !FCachedLayout->Layout) return nullptr;
  ++FFormattedCount;
  FValidity.Validate();
  return FCachedLayout->Layout.get();
}

std::shared_ptr<IdxDocumentLayoutService> TdxDocumentServerLayoutService::CreateService(
    TdxDocumentModel& ADocumentModel) {
  if (ADocumentModel.GetService<IdxDocumentLayoutService>())
    return ADocumentModel.GetService<IdxDocumentLayoutService>();
  FCopyServers[&ADocumentModel] = std::make_unique<TdxCopyServer>(ADocumentModel);
  return ADocumentModel.GetService<IdxDocumentLayoutService>();
}

void TdxDocumentServerLayoutService::RemoveService(TdxDocumentModel& ADocumentModel) {
  ADocumentModel.RemoveService<IdxDocumentLayoutService>();
  ADocumentModel.RemoveService<IdxPageNumberService>();
  FCopyServers.erase(&ADocumentModel);
}

void TdxDocumentServerLayoutService::AddServices(TdxInnerRichEditDocumentServer& AServer) {
  TdxDocumentModel& model = *AServer.DocumentModel();
  if (!model.GetService<IdxDocumentLayoutService>()) {
    auto service = std::make_shared<TdxDocumentServerLayoutService>(&AServer);
    model.AddService<IdxDocumentLayoutService>(service);
  }
  if (!model.GetService<IdxPageNumberService>())
    model.AddService<IdxPageNumberService>(std::make_shared<TdxDocumentLayoutServicePageNumbers>(
        &model, model.GetService<IdxDocumentLayoutService>()));
}

// Page numbers.

TdxDocumentLayoutServicePageNumbers::TdxDocumentLayoutServicePageNumbers(
    TdxDocumentModel* ADocumentModel, std::weak_ptr<IdxDocumentLayoutService> ALayoutService)
    : FDocumentModel(ADocumentModel), FLayoutService(std::move(ALayoutService)) {}

int32_t TdxDocumentLayoutServicePageNumbers::GetPageOrdinal(const TdxSimplePieceTable& APieceTable,
                                                            int32_t ALogPosition) {
  if (&APieceTable != FDocumentModel->MainPieceTable()) return -1;
  const std::shared_ptr<IdxDocumentLayoutService> service = FLayoutService.lock();
  TdxDocumentLayout* layout = service ? service->CalculateDocumentLayout() : nullptr;
  return layout ? TdxLayoutPageNumberService::FindPageOrdinal(*layout, APieceTable, ALogPosition) : -1;
}

int32_t TdxDocumentLayoutServicePageNumbers::GetPageCount() {
  const std::shared_ptr<IdxDocumentLayoutService> service = FLayoutService.lock();
  TdxDocumentLayout* layout = service ? service->CalculateDocumentLayout() : nullptr;
  return layout ? TdxLayoutDependentTextContext::LayoutPageCount(layout->Pages()) : -1;
}
