#pragma once

#include <cstdint>
#include <memory>

#include "richedit/view/PageViewInfoGenerator.h"

class TdxPageCollection;

// The page rows above or below the visible area, for scrolling a page at a time: the view's row
// arrangement replayed off screen, on a clone of the view's layout manager (its class's rules and
// settings, its scale, viewport width and gaps) whose viewport is tall enough to hold every row,
// one finished row at a time. Walks the pages from FirstPageIndex
// towards FirstInvalidPageIndex (backwards when that lies before it), never reaching the latter.
class TdxInvisiblePageRowsGenerator {
 public:
  // APages: not owned, must outlive the generator. The source is cloned now.
  TdxInvisiblePageRowsGenerator(const TdxPageCollection& APages,
                                const TdxPageGeneratorLayoutManager& ASource);
  TdxInvisiblePageRowsGenerator(const TdxInvisiblePageRowsGenerator&) = delete;
  TdxInvisiblePageRowsGenerator& operator=(const TdxInvisiblePageRowsGenerator&) = delete;

  int32_t FirstPageIndex() const { return FFirstPageIndex; }
  // A new value starts the walk again.
  void SetFirstPageIndex(int32_t AValue);
  int32_t FirstInvalidPageIndex() const { return FFirstInvalidPageIndex; }
  void SetFirstInvalidPageIndex(int32_t AValue);

  // The next finished row, or, when the pages run out, the row under way (none when no page was
  // taken); none once the walk is over. The row stays valid until the walk starts again.
  TdxPageViewInfoRow* GenerateNextRow();

  TdxPageViewInfoGeneratorRunningHeight& Generator() const { return *FGenerator; }
  TdxPageGeneratorLayoutManager& LayoutManager() { return *FLayoutManager; }

 private:
  void Restart();

  const TdxPageCollection& FPages;  // not owned
  TdxPageViewInfoCollection FPageViewInfos;
  std::unique_ptr<TdxPageGeneratorLayoutManager> FLayoutManager;
  TdxRunningHeightFirstPageAnchor FAnchor;
  std::unique_ptr<TdxPageViewInfoGeneratorRunningHeight> FGenerator;
  int32_t FFirstPageIndex = 0;
  int32_t FFirstInvalidPageIndex = 0;
  int32_t FStep = 1;
  int32_t FCurrentIndex = 0;
  int32_t FProcessedCount = 0;
  bool FFinished = false;
};
