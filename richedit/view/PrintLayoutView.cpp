#include "richedit/view/PrintLayoutView.h"

#include "richedit/model/boxes/DocumentLayout.h"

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
