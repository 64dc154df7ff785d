// The idle check of the style galleries: at every idle moment the quick-styles and table-styles
// galleries compare their items with the document's styles (names and types only). The check
// should stay well under a millisecond at 1,000 styles and grow linearly with their number; the
// rebuild that adds the previews runs only when the check finds a difference.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Format.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlStyleGalleryAction.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "style-gallery";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

// A control whose document has AStyles primary styles of each kind, half paragraph and half
// character styles, and as many table styles; the galleries are filled once.
struct TdxGalleryFixture {
  explicit TdxGalleryFixture(int32_t AStyles) {
    TdxDocumentModel& model = *Control.DocumentModel();
    for (int32_t i = 0; i < AStyles; ++i) {
      const String name = platform::Format(u"Style %d", {i});
      if (i % 2 == 0) {
        auto style = std::make_unique<TdxParagraphStyle>(&model, name);
        style->SetPrimary(true);
        model.ParagraphStyles()->Add(std::move(style));
      } else {
        auto style = std::make_unique<TdxCharacterStyle>(&model, name);
        style->SetPrimary(true);
        model.CharacterStyles()->Add(std::move(style));
      }
      model.TableStyles()->Add(std::make_unique<TdxTableStyle>(&model, name));
    }
    Quick.FillGallery(QuickInfo);
    Tables.FillGallery(TablesInfo);
    Quick.UpdateTarget(&Control);
    Tables.UpdateTarget(&Control);
  }

  // The application comes before the first widget.
  QApplication& App = Application();
  TdxRichEditControl Control;
  TdxCustomGalleryGroups QuickGroups;
  TdxCustomGalleryGroups TableGroups;
  TdxActionGalleryInfo QuickInfo{&QuickGroups};
  TdxActionGalleryInfo TablesInfo{&TableGroups};
  TdxRichEditControlQuickStylesGallery Quick;
  TdxRichEditControlTableStylesGallery Tables;
};

void BM_QuickStylesIdleCheck(benchmark::State& AState) {
  TdxGalleryFixture fixture(static_cast<int32_t>(AState.range(0)));
  for (auto _ : AState) benchmark::DoNotOptimize(fixture.Quick.NeedsRebuild());
  AState.counters["items"] = fixture.QuickGroups.Items(0).Count();
  AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_QuickStylesIdleCheck)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

void BM_TableStylesIdleCheck(benchmark::State& AState) {
  TdxGalleryFixture fixture(static_cast<int32_t>(AState.range(0)));
  for (auto _ : AState) benchmark::DoNotOptimize(fixture.Tables.NeedsRebuild());
  AState.counters["items"] = fixture.TableGroups.Items(0).Count();
  AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_TableStylesIdleCheck)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// The whole idle state update of both galleries with nothing to change.
void BM_StyleGalleriesIdleUpdate(benchmark::State& AState) {
  TdxGalleryFixture fixture(static_cast<int32_t>(AState.range(0)));
  for (auto _ : AState) {
    fixture.Quick.UpdateTarget(&fixture.Control);
    fixture.Tables.UpdateTarget(&fixture.Control);
  }
  AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_StyleGalleriesIdleUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
