/*
 * Formats the whole main text into a private layout and answers page number and page count
 * requests from it. A request first asks the validity object whether the kept layout still stands;
 * if not, layout and controller are dropped and built again through the factory. Validity combines
 * a flag, cleared by model events, with the run count and end position recorded after formatting.
 * Failure of any kind to place a position is reported as -1.
 */
#include "richedit/layout/LayoutPageNumberService.h"

#include "platform/core/TryFinally.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/LayoutDependentText.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"

TdxWholeTextLayoutValidity::TdxWholeTextLayoutValidity(TdxDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel), FValid(std::make_shared<bool>(false)) {
  // The handlers hold only a weak pointer, so once this object is gone the lock yields null and a
  // late event does nothing.
  std::weak_ptr<bool> valid = FValid;
  FDocumentModel->BeforeEndDocumentUpdate.Subscribe([valid](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    const std::shared_ptr<bool> alive = valid.lock();
    if (!alive || !AArgs.DeferredChanges) return;
    using A = TdxDocumentModelChangeAction;
    const TdxDocumentModelChangeActions& actions = AArgs.DeferredChanges->ChangeActions();
    if (actions.Contains(A::ResetPrimaryLayout) || actions.Contains(A::ResetAllPrimaryLayout) ||
        actions.Contains(A::ResetSecondaryLayout))
      *alive = false;
  });
  // A load empties the document first: a layout kept from before it shows text that is gone,
  // even when the new text happens to have the same runs and length.
  FDocumentModel->InnerDocumentCleared.Subscribe([valid] {
    if (const std::shared_ptr<bool> alive = valid.lock()) *alive = false;
  });
}

// The extent check catches edits before their update ends: a layout made for 3 runs ending at 40
// is refused once typing in one run moves the end to 50, though the flag is still true.
bool TdxWholeTextLayoutValidity::IsValid() const {
  if (!*FValid) return false;
  const auto* main = static_cast<const TdxPieceTable*>(FDocumentModel->MainPieceTable());
  return main->Runs()->Count() == FRunCount && main->DocumentEndLogPosition() == FEndLogPosition;
}

void TdxWholeTextLayoutValidity::Validate() {
  const auto* main = static_cast<const TdxPieceTable*>(FDocumentModel->MainPieceTable());
  FRunCount = main->Runs()->Count();
  FEndLogPosition = main->DocumentEndLogPosition();
  *FValid = true;
}

TdxLayoutPageNumberService::TdxLayoutPageNumberService(
    TdxDocumentModel* ADocumentModel, std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider,
    TFormattingControllerFactory AControllerFactory)
    : FDocumentModel(ADocumentModel),
      FMeasurerProvider(std::move(AMeasurerProvider)),
      FControllerFactory(std::move(AControllerFactory)),
      FValidity(ADocumentModel) {}

TdxLayoutPageNumberService::~TdxLayoutPageNumberService() {
  // The controller was created with a raw pointer to the layout, so it goes first.
  FController.reset();
  FLayout.reset();
}

void TdxLayoutPageNumberService::ResetLayout() {
  FValidity.Invalidate();
  FController.reset();
  FLayout.reset();
}

// The service keeps ownership of the result, which is good only until the next reset or rebuild.
// When the factory gives no controller the answer is null and nothing is kept, so the next request
// tries again.
TdxDocumentLayout* TdxLayoutPageNumberService::CalculateDocumentLayout() {
  if (FLayout && FValidity.IsValid()) return FLayout.get();
  ResetLayout();
  auto* main = static_cast<TdxPieceTable*>(FDocumentModel->MainPieceTable());
  auto layout = std::make_unique<TdxDocumentLayout>(FDocumentModel, FMeasurerProvider);
  std::unique_ptr<TdxDocumentFormattingController> controller = FControllerFactory(layout.get(), main);
  if (!controller) return nullptr;
  // A layout places the boxes its paragraphs keep; those of the view's layout must not move, so
  // the paragraphs measure new boxes here, and again for the view when it next formats them.
  const auto resetParagraphs = [main] {
    for (int32_t i = 0; i < main->Paragraphs()->Count(); ++i)
      main->Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
    main->ResetParagraphs();
  };
  resetParagraphs();
  platform::TryFinally(
      [&] {
        TdxDocumentFormatter formatter(controller.get());
        formatter.FormatToEnd();
      },
      resetParagraphs);
  // Members are filled only after formatting has succeeded; an exception before this point leaves
  // the service without a layout and the flag false.
  FLayout = std::move(layout);
  FController = std::move(controller);
  FValidity.Validate();
  return FLayout.get();
}

int32_t TdxLayoutPageNumberService::FindPageOrdinal(TdxDocumentLayout& ALayout,
                                                    const TdxSimplePieceTable& APieceTable,
                                                    int32_t ALogPosition) {
  if (&APieceTable != ALayout.DocumentModel()->MainPart()) return -1;
  TdxPageCollection& pages = ALayout.Pages();
  if (pages.Empty()) return -1;
  auto* table = const_cast<TdxSimplePieceTable*>(&APieceTable);
  TdxDocumentLayoutPosition position(&ALayout, ALogPosition, table);
  // Page detail is enough here, so rows and boxes are not searched.
  if (!position.Update(pages, TdxLayoutDetailsLevel::Page) || !position.IsValid(TdxLayoutDetailsLevel::Page))
    return -1;
  return position.Page() ? position.Page()->PageOrdinal() : -1;
}

int32_t TdxLayoutPageNumberService::GetPageOrdinal(const TdxSimplePieceTable& APieceTable,
                                                   int32_t ALogPosition) {
  // Checked before the layout is requested, so a position in another piece table does not cost a
  // full format.
  if (&APieceTable != FDocumentModel->MainPieceTable()) return -1;
  TdxDocumentLayout* layout = CalculateDocumentLayout();
  return layout ? FindPageOrdinal(*layout, APieceTable, ALogPosition) : -1;
}

// May format the whole text; -1 means that no layout could be made, not an empty document.
int32_t TdxLayoutPageNumberService::GetPageCount() {
  TdxDocumentLayout* layout = CalculateDocumentLayout();
  return layout ? TdxLayoutDependentTextContext::LayoutPageCount(layout->Pages()) : -1;
}
