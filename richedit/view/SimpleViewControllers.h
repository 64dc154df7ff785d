#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/BoxHitTest.h"

class TdxSimpleView;

// One column equal to the page area, whatever columns the section has.
class TdxSimpleViewColumnsBoundsCalculator : public TdxColumnsBoundsCalculator {
 public:
  using TdxColumnsBoundsCalculator::TdxColumnsBoundsCalculator;
  TdxRectList Calculate(const TdxSection& ASection, const TRect& ABounds) const override;
};

class TdxSimpleViewColumnController : public TdxColumnController {
 public:
  using TdxColumnController::TdxColumnController;
  // A row moved on keeps its paragraph's spacing before: there is no column top to move it to.
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return false; }

 protected:
  TRect CalculateColumnBoundsCore(int32_t AColumnIndex) const override;
  std::unique_ptr<TdxColumnsBoundsCalculator> CreateColumnBoundsCalculator() const override;
};

// The simple view's hit test: its columns are searched one below the other.
class TdxSimpleViewBoxHitTestCalculator : public TdxBoxHitTestCalculator {
 public:
  using TdxBoxHitTestCalculator::TdxBoxHitTestCalculator;
  void ProcessColumnCollection(TdxColumnCollection* ACollection) override;
};

// The simple view's one page: a virtual strip as wide as the control (never narrower than 4
// documents) and 4800 documents high, cut down to its content when it is finished.
class TdxSimpleViewPageController : public TdxPageController {
 public:
  static constexpr int32_t DefaultVirtualPageWidthInDocuments = 900;
  static constexpr int32_t VirtualPageHeightInDocuments = 4800;
  static constexpr int32_t MinVirtualPageWidthInDocuments = 4;

  explicit TdxSimpleViewPageController(TdxDocumentLayout* ADocumentLayout);

  int32_t VirtualPageWidth() const { return FPageSize.cx; }
  int32_t VirtualPageHeight() const { return FPageSize.cy; }
  int32_t MinPageWidth() const { return FMinPageWidth; }
  // Taken by the page bounds calculator the next Reset makes.
  void SetVirtualPageWidth(int32_t AValue) { FPageSize.cx = AValue; }
  // Back to 900 by 4800 documents in layout units; the minimum width is that width.
  void ResetVirtualPageSize();
  // The largest right edge of the last box of any row in the first column of the pages' areas;
  // INT32_MIN when there is no box.
  int32_t CalculateMaxRowRight() const;
  std::unique_ptr<TdxBoxHitTestCalculator> CreateHitTestCalculator(
      const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult* AResult) override;

 protected:
  std::unique_ptr<TdxPageBoundsCalculator> CreatePageBoundsCalculator() override;
  // The page, its client rectangle, its last area and that area's first column end at the bottom
  // of the content (the area and column never shrink).
  void FinalizePagePrimaryFormatting(TdxPage* APage, bool ADocumentEnded) override;

 private:
  TSize FPageSize;
  int32_t FMinPageWidth = 0;
};

// While the view's word wrap is off every box fits the row, and the row reaches 0x3FFFFFFF: a
// paragraph stays on one row. With word wrap on, the row wraps as usual. Rows beside floating
// objects or paragraph frames keep the wrapping of the text areas they leave.
class TdxSimpleViewCurrentHorizontalPositionController : public TdxCurrentHorizontalPositionController {
 public:
  TdxSimpleViewCurrentHorizontalPositionController(TdxRowsController* ARowsController, int32_t APosition,
                                                   const TdxSimpleView* AView);

  bool CanFitBoxToCurrentRow(const TSize& ABoxSize) override;
  int32_t GetMaxBoxWidth() override;

 private:
  bool WordWrap() const;
  const TdxSimpleView* FView;  // not owned; nullptr wraps
};

class TdxSimpleViewRowsController : public TdxRowsController {
 public:
  TdxSimpleViewRowsController(TdxPieceTable* APieceTable, TdxCustomColumnController* AColumnController,
                              bool AMatchHorizontalTableIndentsToTextEdge, const TdxSimpleView* AView);

  // Line numbers that restart on every page restart on every section instead: there is one page.
  TdxRichEditLineNumberingRestart GetEffectiveLineNumberingRestartType(TdxSection* ASection) const override;

 protected:
  // The simple view's tables (a row does not fit beside floating objects below it) and the
  // placement that keeps objects on its one page.
  std::unique_ptr<TdxTablesController> CreateTablesController() override;
  std::unique_ptr<TdxFloatingObjectSizeAndPositionController> CreateFloatingObjectSizeAndPositionController()
      override;
  std::unique_ptr<TdxCurrentHorizontalPositionController> CreateCurrentHorizontalPositionController()
      override;
  std::unique_ptr<TdxCurrentHorizontalPositionController> CreateCurrentHorizontalPositionController(
      int32_t APosition) override;

 private:
  const TdxSimpleView* FView;  // not owned
};

class TdxSimpleViewDocumentFormattingController : public TdxDocumentFormattingController {
 public:
  // AView (may be nullptr: word wrap on) gives the word wrap; it must outlive the controller.
  TdxSimpleViewDocumentFormattingController(TdxDocumentLayout* ADocumentLayout, TdxPieceTable* APieceTable,
                                            const TdxSimpleView* AView = nullptr);

  const TdxSimpleView* View() const { return FView; }
  TdxSimpleViewPageController* SimplePageController() const;
  // The virtual page width a view this wide (in layout units at the scale factor) asks for:
  // max(4 documents, Trunc(width / scale factor)).
  int32_t CalculateVirtualPageWidth(int32_t AViewWidth, float AScaleFactor) const;
  bool IsVirtualPageWidthOutdated(int32_t AViewWidth, float AScaleFactor) const;
  // The defaults, then the width the view asks for, then a reset of the formatting.
  void UpdateVirtualPageWidth(int32_t AViewWidth, float AScaleFactor);

 protected:
  std::unique_ptr<TdxPageController> CreatePageController() override;
  std::unique_ptr<TdxPageAreaController> CreatePageAreaController() override;
  TdxRefPtr<TdxColumnController> CreateColumnController() override;
  std::unique_ptr<TdxRowsController> CreateRowController() override;

 private:
  const TdxSimpleView* FView;  // not owned
};
