// What the print layout view costs on the screen: every page of a long document painted through
// the view into a 96-dpi picture, and the document scrolled one screen at a time with each
// screen painted. The figures are milliseconds per page painted and per scroll step, the
// regeneration of the visible pages included; both should stay flat as the document grows.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/PrintLayoutView.h"
#include "richedit/view/ScrollControllers.h"
#include "richedit/view/qt/ViewScreenPainters.h"

namespace {

class BenchPaintControl : public IdxRichEditControl {
 public:
  class Inner : public IdxInnerControl {
   public:
    TdxDocumentModel* DocumentModel() const override { return nullptr; }
    bool ReadOnly() const override { return false; }
    bool IsEditable() const override { return true; }
    TdxRichEditViewType ActiveViewType() const override { return TdxRichEditViewType::PrintLayout; }
  };
  IdxInnerControl* GetInnerControl() const override { return const_cast<Inner*>(&FInner); }
  TdxDocumentModel* DocumentModel() const override { return Model; }
  bool ReadOnly() const override { return false; }
  void SetReadOnly(bool) override {}
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  bool IsDestroying() const override { return false; }
  TdxDocumentModel* Model = nullptr;

 private:
  Inner FInner;
};

// A bar that only keeps what it is told.
class BenchScrollBar : public IdxOfficeScrollbar {
 public:
  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool AValue) override { FEnabled = AValue; }
  int32_t Min() const override { return FMin; }
  void SetMin(int32_t AValue) override { FMin = AValue; }
  int32_t Max() const override { return FMax; }
  void SetMax(int32_t AValue) override { FMax = AValue; }
  int32_t LargeChange() const override { return FLarge; }
  void SetLargeChange(int32_t AValue) override { FLarge = AValue; }
  int32_t SmallChange() const override { return FSmall; }
  void SetSmallChange(int32_t AValue) override { FSmall = AValue; }
  int32_t Position() const override { return FPosition; }
  void SetPosition(int32_t AValue) override { FPosition = AValue; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&>& Scroll() override { return FScroll; }

 private:
  bool FEnabled = true;
  int32_t FMin = 0, FMax = 100, FLarge = 10, FSmall = 1, FPosition = 0;
  platform::MulticastEvent<IdxOfficeScrollbar*, TdxScrollEventArgs&> FScroll;
};

// APages letter pages of text, a header on each.
std::string PagesRtf(int32_t APages) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs22"
      "{\\header\\pard A running header of the document\\par}";
  for (int32_t p = 0; p < APages; ++p) {
    for (int32_t i = 0; i < 12; ++i)
      rtf +=
          "\\pard A paragraph of ordinary text that runs over a line and a little more, so that each page "
          "carries rows of words the way a report does.\\par";
    if (p + 1 < APages) rtf += "\\page";
  }
  rtf += "}";
  return rtf;
}

struct BenchDocument {
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  BenchPaintControl Control;
  std::unique_ptr<TdxPrintLayoutView> View;
  std::unique_ptr<TdxPrintLayoutViewScreenPainter> Painter;
  int32_t PageCount = 0;

  explicit BenchDocument(int32_t APages) {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
    Model = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*Model);
    const std::string rtf = PagesRtf(APages);
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocument(*Model, stream, TdxRichEditDocumentFormat::Rtf);
    Model->SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    TdxBrickDocumentPrinter printer(Model.get());
    printer.Format();
    Printed = printer.TakeDocumentLayout();
    PageCount = Printed->Layout->Pages().Count();
    Control.Model = Model.get();
    View = std::make_unique<TdxPrintLayoutView>(&Control);
    View->SetDocumentLayout(Printed->Layout.get());
    View->SetZoomFactor(96.0f / 300.0f);
    View->PerformResize({0, 0, 1000, 800});
    Painter = std::make_unique<TdxPrintLayoutViewScreenPainter>(*View, Model.get());
  }
};

void Paint(BenchDocument& ADocument, QImage& AImage) {
  QPainter painter(&AImage);
  ADocument.Painter->Draw(painter);
}

void BM_PaintEveryPage(benchmark::State& AState) {
  BenchDocument document(static_cast<int32_t>(AState.range(0)));
  QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
  double seconds = 0;
  int64_t pages = 0;
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < document.PageCount; ++i) {
      document.View->ScrollToPage(i);
      Paint(document, image);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pages += document.PageCount;
  }
  AState.counters["pages"] = document.PageCount;
  AState.counters["ms_per_page"] = pages ? seconds * 1000.0 / static_cast<double>(pages) : 0;
}

void BM_ScrollOneScreenAtATime(benchmark::State& AState) {
  BenchDocument document(static_cast<int32_t>(AState.range(0)));
  BenchScrollBar bar;
  TdxScreenRichEditViewVerticalScrollController controller(document.View.get(), &bar,
                                                           std::make_shared<TdxScreenScrollBarAdapter>());
  controller.Activate();
  QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
  double seconds = 0;
  int64_t steps = 0;
  for (auto _ : AState) {
    document.View->ScrollVertically(0);
    controller.UpdateScrollBar();
    const auto start = std::chrono::steady_clock::now();
    int32_t previous = -1;
    for (;;) {
      const int32_t raw = controller.ScrollPageDown();
      if (raw == previous) break;
      previous = raw;
      document.View->ScrollVertically(controller.GetTopInvisibleHeight());
      Paint(document, image);
      ++steps;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  AState.counters["pages"] = document.PageCount;
  AState.counters["ms_per_step"] = steps ? seconds * 1000.0 / static_cast<double>(steps) : 0;
}

}  // namespace

BENCHMARK(BM_PaintEveryPage)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneScreenAtATime)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
