/*
 * Feeds pages to a running-height generator until its row-finished event fires or the range runs
 * out, handing back one row per call. Changing either bound rebuilds the generator and clears the
 * rows made so far. Both bounds start at 0, an empty range, so no row comes out until one is set.
 */
#include "richedit/view/InvisiblePageRowsGenerator.h"

#include "richedit/model/boxes/Page.h"

// The clone is built on FPageViewInfos, which must therefore stay declared before FLayoutManager.
TdxInvisiblePageRowsGenerator::TdxInvisiblePageRowsGenerator(const TdxPageCollection& APages,
                                                             const TdxPageGeneratorLayoutManager& ASource)
    : FPages(APages), FLayoutManager(ASource.CreateEmptyClone(FPageViewInfos)) {
  TRect viewport = ASource.ViewPortBounds();
  // Tall enough that every row is visible: the arrangement never stops at a viewport bottom.
  viewport.Bottom = viewport.Top + ((1 << 30) - 1);
  FLayoutManager->SetViewPortBounds(viewport);
  Restart();
}

void TdxInvisiblePageRowsGenerator::SetFirstPageIndex(int32_t AValue) {
  if (AValue == FFirstPageIndex) return;
  FFirstPageIndex = AValue;
  Restart();
}

void TdxInvisiblePageRowsGenerator::SetFirstInvalidPageIndex(int32_t AValue) {
  if (AValue == FFirstInvalidPageIndex) return;
  FFirstInvalidPageIndex = AValue;
  Restart();
}

void TdxInvisiblePageRowsGenerator::Restart() {
  // First 5 and invalid -1 step backwards through 5 to 0; equal bounds step forward but admit no
  // page.
  FStep = FFirstInvalidPageIndex < FFirstPageIndex ? -1 : 1;
  FCurrentIndex = FFirstPageIndex;
  FProcessedCount = 0;
  FFinished = false;
  FAnchor = TdxRunningHeightFirstPageAnchor{};
  FGenerator.reset();
  FPageViewInfos.Clear();
  FGenerator =
      std::make_unique<TdxPageViewInfoGeneratorRunningHeight>(*FLayoutManager, FPageViewInfos, FAnchor);
}

TdxPageViewInfoRow* TdxInvisiblePageRowsGenerator::GenerateNextRow() {
  if (FFinished) return nullptr;
  TdxPageViewInfoRow* result = nullptr;
  // The handler captures a local by reference, so it must be unsubscribed before this call
  // returns.
  const auto token = FGenerator->OnRowFinished.Subscribe(
      [&result](TdxPageViewInfoGeneratorBase* AGenerator) { result = AGenerator->PageRows().Last(); });
  const auto inRange = [this](int32_t AIndex) {
    return AIndex >= 0 && AIndex < FPages.Count() &&
           (FStep > 0 ? AIndex < FFirstInvalidPageIndex : AIndex > FFirstInvalidPageIndex);
  };
  while (result == nullptr && inRange(FCurrentIndex)) {
    FGenerator->ProcessPage(*FPages[FCurrentIndex], FCurrentIndex);
    FCurrentIndex += FStep;
    ++FProcessedCount;
  }
  FGenerator->OnRowFinished.Unsubscribe(token);
  if (result != nullptr) return result;
  // The last row may be unfinished and raise no event, so it is handed out here once.
  FFinished = true;
  return FProcessedCount > 0 ? FGenerator->PageRows().Last() : nullptr;
}
