// How long a view takes to arrange its pages: the first screen (pages fed until the visible area
// is full, as the formatter's page notifications do) against every page of the document. The
// first screen must not grow with the document.
//
// BM_FormattedFirstScreen and BM_FormattedDocument do it with real formatting: a document of 50
// or 500 pages (seven paragraphs of 100 words a page, measured with the system's fonts) laid
// out by the background formatter, its worker started, the view fed by its page notifications.
// The first: until the pages of the first screen are laid out and arranged; the second: until the
// whole document is. The first stays flat with the size of the document.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/graphics/Font.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/DocumentFormatterLayoutSteps.h"
#include "richedit/view/PrintLayoutViewControllers.h"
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

// A plain document of about APages Letter pages, measured with the system's fonts.
struct TdxFormattedViewDocument {
  explicit TdxFormattedViewDocument(int32_t APages) {
    platform::EnsureGuiApplication();
    const double dpi = LayoutUnitDpi(Model);
    Model.SetFontCache(std::make_shared<TdxScreenFontCache>(dpi));
    Graphics = std::make_unique<TdxMeasuringGraphics>(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
    Measurer = std::make_unique<TdxScreenBoxMeasurer>(&Model, Graphics.get());
    static const char16_t* const kWords[] = {u"layout", u"of",  u"plain", u"text",     u"runs", u"in",
                                             u"rows",   u"and", u"pages", u"measured", u"with", u"fonts"};
    String text;
    for (int32_t p = 0; p < APages * 7; ++p) {
      if (p > 0) text += u'\r';
      for (int32_t w = 0; w < 100; ++w) {
        if (w > 0) text += u' ';
        text += kWords[(p * 7 + w) % 12];
      }
    }
    Table().InsertPlainText(0, text);
    Measurer->SetPieceTable(&Table());
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }

  TdxDocumentModel Model;
  std::unique_ptr<TdxMeasuringGraphics> Graphics;
  std::unique_ptr<TdxScreenBoxMeasurer> Measurer;
};

// One view over a fresh layout of the document, formatted in the background from the start.
struct TdxFormattedView {
  explicit TdxFormattedView(TdxFormattedViewDocument& ADocument)
      : Layout(&ADocument.Model, std::make_shared<TdxSingleBoxMeasurerProvider>(ADocument.Measurer.get())),
        Controller(&Layout, &ADocument.Table()),
        Steps(Controller),
        View(&Control) {
    for (int32_t i = 0; i < ADocument.Table().Paragraphs()->Count(); ++i)
      ADocument.Table().Paragraphs()->GetItem(i)->BoxCollection().InvalidateBoxes();
    View.SetDocumentLayout(&Layout);
    View.SetZoomFactor(0.3333f);
    View.SetBounds({0, 0, 1000, 800});
    View.ResetPages(TdxPageGenerationStrategyType::RunningHeight);
    Controller.PageFormattingComplete.Subscribe([this](const TdxPageFormattingCompleteEventArgs& AArgs) {
      View.OnPageFormattingComplete(*AArgs.Page(), AArgs.DocumentFormattingComplete());
    });
    Formatter = std::make_unique<TdxBackgroundFormatter>(Steps);
    Formatter->Start();
  }
  ~TdxFormattedView() { Formatter.reset(); }  // the worker goes before what it formats

  BenchControl Control;
  TdxDocumentLayout Layout;
  TdxPrintLayoutViewDocumentFormattingController Controller;
  TdxDocumentFormatterLayoutSteps Steps;
  BenchView View;
  std::unique_ptr<TdxBackgroundFormatter> Formatter;
};

void BM_FormattedFirstScreen(benchmark::State& AState) {
  TdxFormattedViewDocument document(static_cast<int32_t>(AState.range(0)));
  std::unique_ptr<TdxFormattedView> view;
  for (auto _ : AState) {
    AState.PauseTiming();
    view.reset();  // joining the previous worker is not timed
    AState.ResumeTiming();
    view = std::make_unique<TdxFormattedView>(document);
    // The 1000 x 800 view at a third shows the first page and the top of the second.
    view->Formatter->WaitForPrimaryLayoutReachesPreferredPage(1);
    benchmark::DoNotOptimize(view->View.PageViewInfos().Count());
  }
  view.reset();
  AState.counters["pages"] = static_cast<double>(AState.range(0));
}

void BM_FormattedDocument(benchmark::State& AState) {
  TdxFormattedViewDocument document(static_cast<int32_t>(AState.range(0)));
  int32_t pages = 0;
  std::unique_ptr<TdxFormattedView> view;
  for (auto _ : AState) {
    AState.PauseTiming();
    view.reset();
    AState.ResumeTiming();
    view = std::make_unique<TdxFormattedView>(document);
    view->Formatter->WaitForPrimaryLayoutComplete();
    pages = view->Layout.Pages().Count();
  }
  view.reset();
  AState.counters["pages"] = pages;
}

}  // namespace

BENCHMARK(BM_ViewFirstScreen)->Arg(50)->Arg(500);
BENCHMARK(BM_ViewAllPages)->Arg(50)->Arg(500);
BENCHMARK(BM_FormattedFirstScreen)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FormattedDocument)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
