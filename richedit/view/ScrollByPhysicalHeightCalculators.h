#pragma once

#include <cstdint>
#include <vector>

class TdxPageGeneratorLayoutManager;
class TdxPageViewInfoRow;
class TdxRichEditView;

// How far the view's running height moves when the picture scrolls by a number of pixels. The
// running height counts every page's whole logical height, also when pages share a row, so a
// move of the picture is the visible share of each page it passes: found among the visible rows,
// or among rows the view's arrangement makes off screen beyond them. Heights are logical (layout
// units), offsets physical (pixels of the view, the viewport's top at 0).
class TdxScrollByPhysicalHeightCalculator {
 public:
  explicit TdxScrollByPhysicalHeightCalculator(TdxRichEditView* AView) : FView(AView) {}
  virtual ~TdxScrollByPhysicalHeightCalculator() = default;

  TdxRichEditView* View() const { return FView; }
  // The change of the running height (always 0 or more; the direction is the calculator's) for a
  // scroll of APhysicalVerticalOffset pixels; 0 below one pixel.
  int64_t CalculateScrollDelta(int32_t APhysicalVerticalOffset);

 protected:
  // True with ADelta set when the target lies among the visible rows.
  virtual bool CalculateScrollDeltaForVisibleRows(int32_t APhysicalVerticalOffset, int64_t& ADelta) = 0;
  virtual int32_t CalculateFirstInvisiblePageIndex() = 0;
  virtual int32_t CalculateFirstInvalidPageIndex() = 0;
  // The offset left over once the visible rows are passed, in the off-screen rows' pixels.
  virtual int32_t CalculateRemainingOffset(int32_t APhysicalVerticalOffset) = 0;
  // The running height the visible rows take up to where the off-screen rows begin.
  virtual int64_t CalculateVisibleRowsHeight() = 0;
  // Where the scroll goes when the offset reaches beyond the last row there is.
  virtual int64_t CalculateDefaultScrollDelta() = 0;

  const std::vector<TdxPageViewInfoRow*>& VisibleRows();
  const TdxPageGeneratorLayoutManager& LayoutManager() const;
  // The running height from the top of ARows to the line ALineY through row AIndex: the first
  // row's part below ATop, the whole rows between, and row AIndex's part above the line.
  static int64_t CalculateHeightToLine(const TdxPageGeneratorLayoutManager& ALayoutManager,
                                       const std::vector<TdxPageViewInfoRow*>& ARows, int32_t AIndex,
                                       int32_t ALineY, int32_t ATop);
  // The first row of ARows the line passes through (Top < y <= Bottom); -1 when none.
  static int32_t FindRowIndexAtLine(const std::vector<TdxPageViewInfoRow*>& ARows, int32_t ALineY);

 private:
  TdxRichEditView* FView;  // not owned
  std::vector<TdxPageViewInfoRow*> FVisibleRows;
};

// Scrolling up: the picture moves down, the running height shrinks by the answer.
class TdxScrollUpByPhysicalHeightCalculator : public TdxScrollByPhysicalHeightCalculator {
 public:
  using TdxScrollByPhysicalHeightCalculator::TdxScrollByPhysicalHeightCalculator;

 protected:
  bool CalculateScrollDeltaForVisibleRows(int32_t APhysicalVerticalOffset, int64_t& ADelta) override;
  int32_t CalculateFirstInvisiblePageIndex() override;
  int32_t CalculateFirstInvalidPageIndex() override { return -1; }
  int32_t CalculateRemainingOffset(int32_t APhysicalVerticalOffset) override;
  int64_t CalculateVisibleRowsHeight() override;
  int64_t CalculateDefaultScrollDelta() override;
};

// Scrolling down: the picture moves up, the running height grows by the answer.
class TdxScrollDownByPhysicalHeightCalculator : public TdxScrollByPhysicalHeightCalculator {
 public:
  using TdxScrollByPhysicalHeightCalculator::TdxScrollByPhysicalHeightCalculator;

 protected:
  bool CalculateScrollDeltaForVisibleRows(int32_t APhysicalVerticalOffset, int64_t& ADelta) override;
  int32_t CalculateFirstInvisiblePageIndex() override;
  int32_t CalculateFirstInvalidPageIndex() override;
  int32_t CalculateRemainingOffset(int32_t APhysicalVerticalOffset) override;
  int64_t CalculateVisibleRowsHeight() override;
  int64_t CalculateDefaultScrollDelta() override;
};
