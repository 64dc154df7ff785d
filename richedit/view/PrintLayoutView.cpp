#include "richedit/view/PrintLayoutView.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/view/DraftViewControllers.h"
#include "richedit/view/SimpleViewControllers.h"

namespace {

const TdxPageCollection* LayoutPagesOf(const TdxRichEditView& AView) {
  return AView.DocumentLayout() ? &AView.DocumentLayout()->Pages() : nullptr;
}

}  // namespace

TdxPrintLayoutView::TdxPrintLayoutView(IdxRichEditControl* AControl) : TdxPageBasedRichEditView(AControl) {}

std::unique_ptr<TdxPageViewInfoGenerator> TdxPrintLayoutView::CreatePageViewInfoGenerator() {
  auto generator =
      std::make_unique<TdxPrintLayoutViewPageViewInfoGenerator>(MutablePageViewInfos(), LayoutPagesOf(*this));
  generator->SetPageHorizontalAlignment(FPageHorizontalAlignment);
  generator->SetMaxHorizontalPageCount(FMaxHorizontalPageCount);
  return generator;
}

void TdxPrintLayoutView::PerformZoomFactorChanged() {
  ResetPages(TdxPageGenerationStrategyType::FirstPageOffset);
  GeneratePages();
  OnRefreshRequested.Invoke(this, TdxRefreshAction::Zoom);
}

void TdxPrintLayoutView::SetPageHorizontalAlignment(TAlignment AValue) {
  if (AValue == FPageHorizontalAlignment) return;
  FPageHorizontalAlignment = AValue;
  if (auto* generator = dynamic_cast<TdxPrintLayoutViewPageViewInfoGenerator*>(&PageViewInfoGenerator()))
    generator->SetPageHorizontalAlignment(AValue);
  PerformZoomFactorChanged();
}

void TdxPrintLayoutView::SetMaxHorizontalPageCount(int32_t AValue) {
  if (AValue == FMaxHorizontalPageCount) return;
  FMaxHorizontalPageCount = AValue;
  if (auto* generator = dynamic_cast<TdxPrintLayoutViewPageViewInfoGenerator*>(&PageViewInfoGenerator()))
    generator->SetMaxHorizontalPageCount(AValue);
  PerformZoomFactorChanged();
}

std::unique_ptr<TdxPageViewInfoGenerator> TdxDraftView::CreatePageViewInfoGenerator() {
  return std::make_unique<TdxDraftViewPageViewInfoGenerator>(MutablePageViewInfos(), LayoutPagesOf(*this));
}

std::unique_ptr<TdxPageViewInfoGenerator> TdxSimpleView::CreatePageViewInfoGenerator() {
  return std::make_unique<TdxSimpleViewPageViewInfoGenerator>(MutablePageViewInfos(), LayoutPagesOf(*this),
                                                              [this] { return InternalWordWrap(); });
}

std::unique_ptr<TdxDocumentFormattingController> TdxDraftView::CreateDocumentFormattingController(
    TdxDocumentLayout& ALayout, TdxPieceTable& APieceTable) {
  return std::make_unique<TdxDraftViewDocumentFormattingController>(&ALayout, &APieceTable);
}

std::unique_ptr<TdxDocumentFormattingController> TdxSimpleView::CreateDocumentFormattingController(
    TdxDocumentLayout& ALayout, TdxPieceTable& APieceTable) {
  auto controller = std::make_unique<TdxSimpleViewDocumentFormattingController>(&ALayout, &APieceTable, this);
  controller->UpdateVirtualPageWidth(Bounds().Width(), ScaleFactor());
  return controller;
}

void TdxSimpleView::SetInternalWordWrap(bool AValue) {
  if (AValue == FInternalWordWrap) return;
  FInternalWordWrap = AValue;
  ApplyVirtualPageWidth(true);
}

void TdxSimpleView::ApplyVirtualPageWidth(bool AForce) {
  auto* controller = dynamic_cast<TdxSimpleViewDocumentFormattingController*>(FormattingController());
  TdxDocumentModel* model = Control() ? Control()->DocumentModel() : nullptr;
  if (!controller || !model) return;
  if (!AForce && !controller->IsVirtualPageWidthOutdated(Bounds().Width(), ScaleFactor())) return;
  // Inside a model update, which holds the formatting thread: the strip is laid out again from
  // the start once the update ends.
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        controller->UpdateVirtualPageWidth(Bounds().Width(), ScaleFactor());
        using A = TdxDocumentModelChangeAction;
        TdxDocumentModelChangeActions actions;
        for (A action : {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout,
                         A::ResetSelectionLayout, A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler})
          actions.Include(action);
        TdxCustomPieceTable* table =
            model->ActivePieceTable() ? model->ActivePieceTable() : model->MainPieceTable();
        table->ApplyChangesCore(actions, 0, std::max(0, table->Runs()->Count() - 1));
      },
      [&] { model->EndUpdate(); });
}
