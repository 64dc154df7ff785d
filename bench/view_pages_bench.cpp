// How long a view takes to arrange its pages: the first screen (pages fed until the visible area
// is full, as the formatter's page notifications do) against every page of the document. The
// first screen must not grow with the document.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/view/RichEditView.h"

namespace {

class BenchControl : public IdxRichEditControl {
 public:
  IdxInnerControl* GetInnerControl() const override { return nullptr; }
  TdxDocumentModel* DocumentModel() const override { return nullptr; }
  bool ReadOnly() const override { return true; }
  void SetReadOnly(bool) override {}
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  bool IsDestroying() const override { return false; }
};

class BenchView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// Letter pages in 1/300 inch, shown at a third of their size in a 1000 x 800 view.
void FillLayout(TdxDocumentLayout& ALayout, int32_t APages) {
  for (int32_t i = 0; i < APages; ++i) {
    auto* page = new TdxPage();
    page->SetBounds({0, 0, 2550, 3300});
    page->SetPrimaryFormattingComplete(true);
    ALayout.Pages().Add(page);
  }
}

void BM_ViewFirstScreen(benchmark::State& AState) {
  BenchControl control;
  TdxDocumentLayout layout(nullptr, nullptr);
  FillLayout(layout, static_cast<int32_t>(AState.range(0)));
  BenchView view(&control);
  view.SetDocumentLayout(&layout);
  view.CorrectZoomFactor(0.1f, 5.0f);
  view.SetZoomFactor(0.3333f);
  view.SetBounds({0, 0, 1000, 800});
  for (auto _ : AState) {
    view.ResetPages(TdxPageGenerationStrategyType::RunningHeight);
    for (int32_t i = 0; i < layout.Pages().Count(); ++i)
      if (!view.PageViewInfoGenerator().PreProcessPage(*layout.Pages().Items(i), i) ||
          !view.PageViewInfoGenerator().ProcessPage(*layout.Pages().Items(i), i))
        break;
    benchmark::DoNotOptimize(view.PageViewInfos().Count());
  }
}

void BM_ViewAllPages(benchmark::State& AState) {
  BenchControl control;
  TdxDocumentLayout layout(nullptr, nullptr);
  FillLayout(layout, static_cast<int32_t>(AState.range(0)));
  BenchView view(&control);
  view.SetDocumentLayout(&layout);
  view.SetZoomFactor(0.3333f);
  view.SetBounds({0, 0, 1000, 800});
  for (auto _ : AState) {
    view.ResetPages(TdxPageGenerationStrategyType::RunningHeight);
    view.GeneratePages();
    benchmark::DoNotOptimize(view.PageViewInfoGenerator().TotalHeight());
  }
}

}  // namespace

BENCHMARK(BM_ViewFirstScreen)->Arg(50)->Arg(500);
BENCHMARK(BM_ViewAllPages)->Arg(50)->Arg(500);
BENCHMARK_MAIN();
