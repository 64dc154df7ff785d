#pragma once

#include <cstdint>
#include <memory>

#include "richedit/layout/ColumnController.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/PageController.h"

// One column whatever the section asks: the first column's rectangle (its own width, from the
// area's left), so that a section of several columns reads as one narrow strip.
class TdxDraftViewColumnsBoundsCalculator : public TdxColumnsBoundsCalculator {
 public:
  using TdxColumnsBoundsCalculator::TdxColumnsBoundsCalculator;
  TdxRectList Calculate(const TdxSection& ASection, const TRect& ABounds) const override;
};

class TdxDraftViewColumnController : public TdxColumnController {
 public:
  using TdxColumnController::TdxColumnController;
  // A row moved on keeps its paragraph's spacing before: there is no column top to move it to.
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return false; }

 protected:
  TRect CalculateColumnBoundsCore(int32_t AColumnIndex) const override;
  std::unique_ptr<TdxColumnsBoundsCalculator> CreateColumnBoundsCalculator() const override;
};

// The pages of the draft view: the text area of each section page at the origin, no header or
// footer, each page only as tall as its content so that pages follow one another without gaps.
class TdxDraftViewPageController : public TdxPageController {
 public:
  explicit TdxDraftViewPageController(TdxDocumentLayout* ADocumentLayout);

  // The lowest content of the column: the bottom of its last row, 0 when it has none.
  static int32_t CalculateColumnBottom(const TdxColumn& AColumn);

 protected:
  std::unique_ptr<TdxPageBoundsCalculator> CreatePageBoundsCalculator() override;
  void FinalizePagePrimaryFormatting(TdxPage* APage, bool ADocumentEnded) override;
};

class TdxDraftViewDocumentFormattingController : public TdxDocumentFormattingController {
 public:
  TdxDraftViewDocumentFormattingController(TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable);

 protected:
  std::unique_ptr<TdxPageController> CreatePageController() override;
  std::unique_ptr<TdxPageAreaController> CreatePageAreaController() override;
  TdxRefPtr<TdxColumnController> CreateColumnController() override;
  std::unique_ptr<TdxRowsController> CreateRowController() override;
};
