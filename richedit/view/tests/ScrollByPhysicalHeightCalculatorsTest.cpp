#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ScrollByPhysicalHeightCalculators.h"

namespace {

class PhysicalScrollViewDouble : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
  TRect ActualPadding() const override { return TRect{}; }
};

// Twelve pages of 80 x 100 without gaps, two to a row in a view 200 wide and 250 high: a row is
// 100 pixels high and counts 200 units of running height.
class ScrollByPhysicalHeightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    View.PageViewInfoGenerator().SetHorizontalPageGap(0);
    View.PageViewInfoGenerator().SetVerticalPageGap(0);
    for (int32_t i = 0; i < 12; ++i) {
      auto* page = new TdxPage();
      page->SetBounds({0, 0, 80, 100});
      page->SetPrimaryFormattingComplete(true);
      Layout.Pages().Add(page);
    }
    View.SetDocumentLayout(&Layout);
    View.PerformResize({0, 0, 200, 250});
    ASSERT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 0);
  }
  int64_t Top() const { return View.PageViewInfoGenerator().TopInvisibleHeight(); }
  int32_t FirstVisiblePage() const { return View.PageViewInfos().First()->Index(); }

  TdxRichEditControlDouble Control;
  TdxDocumentLayout Layout{nullptr, nullptr};
  PhysicalScrollViewDouble View{&Control};
};

TEST_F(ScrollByPhysicalHeightTest, DownwardsEveryPixelPassesBothPagesOfARow) {
  EXPECT_EQ(View.CalculateFirstInvisiblePageIndexForward(), 6);  // rows (0, 1) to (4, 5) show
  EXPECT_EQ(View.CalculateFirstInvisiblePageIndexBackward(), -1);
  struct Case {
    int32_t Offset;
    int64_t Delta;
  };
  const Case cases[] = {
      {0, 0},       {30, 60},  // inside the first row
      {150, 300},              // the second row
      {240, 480},              // the row cut by the viewport's bottom
      {320, 640},              // the first row below the view, arranged off screen
      {580, 1160},             // the last row
      {10000, 600},            // past the end: down to the last visible row's bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Offset);
    TdxScrollDownByPhysicalHeightCalculator calculator(&View);
    EXPECT_EQ(calculator.CalculateScrollDelta(c.Offset), c.Delta);
  }
  // The picture moves by the pixels asked: the row at 150 now begins 50 above the top.
  TdxScrollDownByPhysicalHeightCalculator calculator(&View);
  View.ScrollVertically(Top() + calculator.CalculateScrollDelta(150));
  EXPECT_EQ(FirstVisiblePage(), 2);
  EXPECT_EQ(View.PageViewInfos().First()->Bounds().Top, -50);
}

TEST_F(ScrollByPhysicalHeightTest, UpwardsStopsAtTheTopOfTheDocument) {
  View.ScrollVertically(800);  // rows (8, 9) and below from the top
  ASSERT_EQ(FirstVisiblePage(), 8);
  EXPECT_EQ(View.CalculateFirstInvisiblePageIndexBackward(), 7);
  struct Case {
    int32_t Offset;
    int64_t Delta;
  };
  const Case cases[] = {
      {0, 0},      {40, 80},  // into the row above, arranged off screen
      {100, 200},             // one row exactly
      {330, 660},             // three rows and a bit
      {400, 800},             // to the document's first row
      {5000, 800},            // more than there is: the very top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Offset);
    TdxScrollUpByPhysicalHeightCalculator calculator(&View);
    EXPECT_EQ(calculator.CalculateScrollDelta(c.Offset), c.Delta);
  }
  // From part of the way into the first row, any scroll up far enough ends at the top.
  View.ScrollVertically(60);
  ASSERT_EQ(FirstVisiblePage(), 0);
  TdxScrollUpByPhysicalHeightCalculator calculator(&View);
  EXPECT_EQ(calculator.CalculateScrollDelta(10), 20);
  EXPECT_EQ(calculator.CalculateScrollDelta(700), 60);
}

TEST_F(ScrollByPhysicalHeightTest, APageAloneInARowCountsOnce) {
  // Narrow the view to one page a row: a pixel is one unit of running height again.
  View.PerformResize({0, 0, 100, 250});
  TdxScrollDownByPhysicalHeightCalculator down(&View);
  EXPECT_EQ(down.CalculateScrollDelta(30), 30);
  EXPECT_EQ(down.CalculateScrollDelta(420), 420);
  View.ScrollVertically(500);
  TdxScrollUpByPhysicalHeightCalculator up(&View);
  EXPECT_EQ(up.CalculateScrollDelta(130), 130);
}

// The view's scroll by pixels: both pages of every row passed count, down and back up, and the
// document's ends hold it (a scroll that cannot move answers false and regenerates nothing).
TEST_F(ScrollByPhysicalHeightTest, TheViewScrollsByPixelsWithinTheDocument) {
  int32_t refreshes = 0;
  View.OnRefreshRequested.Subscribe([&](TdxRichEditView*, TdxRefreshAction) { ++refreshes; });
  EXPECT_FALSE(View.ScrollVerticallyByPhysicalOffset(-40));  // already at the top
  EXPECT_EQ(refreshes, 0);
  EXPECT_TRUE(View.ScrollVerticallyByPhysicalOffset(150));
  EXPECT_EQ(Top(), 300);
  EXPECT_EQ(FirstVisiblePage(), 2);
  EXPECT_EQ(View.PageViewInfos().First()->Bounds().Top, -50);
  EXPECT_TRUE(View.ScrollVerticallyByPhysicalOffset(-50));
  EXPECT_EQ(Top(), 200);
  EXPECT_EQ(View.PageViewInfos().First()->Bounds().Top, 0);
  // Far down: the last screen of the document, never past it.
  EXPECT_TRUE(View.ScrollVerticallyByPhysicalOffset(100000));
  const int64_t last = Top();
  EXPECT_LE(last, View.PageViewInfoGenerator().TotalHeight() - View.PageViewInfoGenerator().VisibleHeight());
  EXPECT_GT(last, 600);
  refreshes = 0;
  while (View.ScrollVerticallyByPhysicalOffset(100000)) ASSERT_LT(++refreshes, 20);
  EXPECT_GE(Top(), last);
  EXPECT_TRUE(View.ScrollVerticallyByPhysicalOffset(-100000));
  EXPECT_EQ(Top(), 0);
}

}  // namespace
