/*
 * These tests drive a page-based view over blank pages made by hand, with doubles for the control
 * and the view and no window. MakePages fills the layout and hands it to the view; PerformResize
 * then generates the infos of the pages that are visible, and scrolling or zooming generates them
 * anew. Most expected numbers follow from the fixture's sizes: at scale 1 page n starts at n *
 * 100, and two pages fill the 200 units of height. The rest covers coordinate transforms, hit
 * tests, clipping, reset types and the view repository.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/RichEditView.h"

namespace {

// The editor control as the view sees it, without a window.
// Read-only: nothing here edits through the control.
// Its pixels per layout unit are the test's to set; it records the redraws it is asked for.
class ControlDouble : public TdxRichEditControlDouble {
 public:
  ControlDouble() { IsReadOnly = true; }
  // The view does not follow this value by itself; a change takes effect when
  // UpdateLayoutUnitScaleFactor is called.
  float GetLayoutUnitScaleFactor() const override { return PixelsPerLayoutUnit; }
  void RedrawForAction(TdxRefreshAction AAction) override { Redraws.push_back(AAction); }
  float PixelsPerLayoutUnit = 1.0f;
  std::vector<TdxRefreshAction> Redraws;
};

// Supplies what the page-based view leaves to its descendants. The type is fixed at construction,
// while padding and hit-test accuracy are plain fields that a test may change between calls.
class ViewDouble : public TdxPageBasedRichEditView {
 public:
  ViewDouble(IdxRichEditControl* AControl, TdxRichEditViewType AType)
      : TdxPageBasedRichEditView(AControl), FType(AType) {}
  TdxRichEditViewType Type() const override { return FType; }
  TRect ActualPadding() const override { return Padding; }
  int32_t DefaultHitTestPageAccuracy() const override { return Accuracy; }
  TRect Padding;
  int32_t Accuracy = 1;

 private:
  TdxRichEditViewType FType;
};

// Gives the pages' own indexes in the document, not their places in the visible list; after
// scrolling, the first entry may be 2.
std::vector<int32_t> VisibleIndexes(const TdxRichEditView& AView) {
  std::vector<int32_t> result;
  for (int32_t i = 0; i < AView.PageViewInfos().Count(); ++i)
    result.push_back(AView.PageViewInfos().Items(i)->Index());
  return result;
}

// A view over a layout of equal pages, 80 x 100 layout units, in a 100 x 200 view without gaps.
class RichEditViewTest : public ::testing::Test {
 protected:
  RichEditViewTest() {
    // Without gaps, page edges fall on multiples of the page height, so the expected positions can
    // be worked out in the head.
    View.PageViewInfoGenerator().SetHorizontalPageGap(0), View.PageViewInfoGenerator().SetVerticalPageGap(0);
  }
  // The pages are added before the view gets the layout. With AFormatted false they exist but
  // count as unfinished, and the view does not show them until they are reported complete.
  void MakePages(int32_t ACount, bool AFormatted = true) {
    for (int32_t i = 0; i < ACount; ++i) {
      auto* page = new TdxPage();
      page->SetBounds({0, 0, 80, 100});
      page->SetPrimaryFormattingComplete(AFormatted);
      Layout.Pages().Add(page);
    }
    View.SetDocumentLayout(&Layout);
  }

  // View is declared last because it holds pointers to Control and Layout; members are destroyed
  // in reverse order, so it goes before both.
  ControlDouble Control;
  TdxDocumentLayout Layout{nullptr, nullptr};
  ViewDouble View{&Control, TdxRichEditViewType::PrintLayout};
};

TEST_F(RichEditViewTest, ZoomIsClampedAndOnlyAChangeIsReported) {
  int32_t changing = 0;
  int32_t changed = 0;
  View.OnZoomChanging.Subscribe([&](TdxRichEditView*) { ++changing; });
  View.OnZoomChanged.Subscribe([&](TdxRichEditView*) { ++changed; });
  struct Case {
    float Value;
    float Expected;
  };
  // Values outside 0.0001..10000 end on the nearer limit, and NaN ends on the lower one. The order
  // matters for the counts below: 0, 20000, -3 and 2.5 each change the stored zoom, while NaN
  // finds 0.0001 already set.
  for (const Case& c : {Case{0.0f, 0.0001f}, Case{20000.0f, 10000.0f}, Case{-3.0f, 0.0001f},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0.0001f}, Case{2.5f, 2.5f}}) {
    SCOPED_TRACE(c.Value);
    View.SetZoomFactor(c.Value);
    EXPECT_FLOAT_EQ(View.ZoomFactor(), c.Expected);
  }
  // 0.0001 twice in a row (-3 then NaN) is one change less.
  EXPECT_EQ(changing, 4);
  EXPECT_EQ(changed, 4);
  View.SetZoomFactor(2.5f);
  EXPECT_EQ(changed, 4);
}

TEST_F(RichEditViewTest, ActivationZoomFollowsTheBehaviourLimits) {
  struct Case {
    float Min;
    float Max;
    float Expected;
  };
  for (const Case& c : {Case{0.1f, 5.0f, 1.0f}, Case{1.5f, 5.0f, 1.5f}, Case{0.1f, 0.8f, 0.8f},
                        Case{0.1f, 5.00001f, 1.0f}, Case{2.0f, 8.0f, 2.0f}}) {
    SCOPED_TRACE(c.Min * 100 + c.Max);
    // Starting from 3 shows that the old zoom is not kept: the result is 1 brought into the
    // limits. With 0.1..5 the answer is 1 and with 2..8 it is 2, although 3 lies inside both.
    View.SetZoomFactor(3.0f);
    View.CorrectZoomFactor(c.Min, c.Max);
    EXPECT_FLOAT_EQ(View.ZoomFactor(), c.Expected);
  }
}

TEST_F(RichEditViewTest, BoundsKeepTheMinimumSizeFromTheirTopLeft) {
  // The least size is 5 by 5, and the top left corner stays where it is. A 2 by 2 rectangle at
  // (10, 20) therefore ends at (15, 25). Width and height are corrected separately, so 300 by 2
  // gets a new bottom and keeps its right.
  View.SetBounds({10, 20, 12, 22});
  EXPECT_EQ(View.Bounds(), (TRect{10, 20, 15, 25}));
  View.SetBounds({0, 0, 300, 2});
  EXPECT_EQ(View.Bounds(), (TRect{0, 0, 300, 5}));
  View.SetBounds({0, 0, 300, 400});
  EXPECT_EQ(View.Bounds(), (TRect{0, 0, 300, 400}));
}

TEST_F(RichEditViewTest, GeneratesTheVisiblePagesAndTellsTheLayout) {
  MakePages(6);
  View.PerformResize({0, 0, 100, 200});
  // The view shows y 0 to 200. Page 2 starts exactly at 200, and touching the edge does not make
  // it visible.
  EXPECT_EQ(VisibleIndexes(View), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(View.PageViewInfoGenerationComplete());
  EXPECT_EQ(Layout.FirstVisiblePageIndex(), 0);
  EXPECT_EQ(Layout.LastVisiblePageIndex(), 1);
  EXPECT_EQ(View.PageCount(), 6);

  // The window now covers 250 to 450: the lower half of page 2, all of page 3 and the upper half
  // of page 4. The layout must be told the same first and last index.
  View.ScrollVertically(250);
  EXPECT_EQ(VisibleIndexes(View), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(Layout.FirstVisiblePageIndex(), 2);
  EXPECT_EQ(Layout.LastVisiblePageIndex(), 4);

  View.ScrollToPage(5);
  // The last page is put at the top even though half of the view below it stays empty; the scroll
  // position is not pulled back to fill it.
  EXPECT_EQ(VisibleIndexes(View), (std::vector<int32_t>{5}));
  EXPECT_EQ(View.PageViewInfos().First()->Bounds().Top, 0);

  // Zooming in keeps the first visible page at the top and shows fewer pages.
  View.ScrollToPage(1);
  View.SetZoomFactor(2.0f);
  // At zoom 2 a page is 200 high and takes up the whole view, so page 2 no longer fits.
  EXPECT_EQ(VisibleIndexes(View), (std::vector<int32_t>{1}));
  EXPECT_EQ(View.PageViewInfos().First()->Bounds().Height(), 200);
}

// A window whose pixels are a fraction of a layout unit: the user's zoom stays 1 at 100 %.
TEST_F(RichEditViewTest, TheZoomIsTheUsersAndTheScaleTakesTheControlsPixelsPerLayoutUnit) {
  MakePages(4);
  View.PerformResize({0, 0, 100, 200});
  // Until the control's scale is read, layout units are pixels.
  EXPECT_FLOAT_EQ(View.ScaleFactor(), 1.0f);
  EXPECT_EQ(View.PageViewInfos().First()->Bounds().Height(), 100);

  Control.PixelsPerLayoutUnit = 0.5f;
  // The scale is the zoom times the control's factor: 1 * 0.5 = 0.5. Pages become 50 high, four of
  // them fit into 200, and the zoom the user sees is untouched.
  View.UpdateLayoutUnitScaleFactor();
  EXPECT_FLOAT_EQ(View.ZoomFactor(), 1.0f);
  EXPECT_FLOAT_EQ(View.ScaleFactor(), 0.5f);
  EXPECT_EQ(View.PageViewInfos().First()->Bounds().Height(), 50);
  EXPECT_EQ(VisibleIndexes(View), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Control.Redraws, (std::vector<TdxRefreshAction>{TdxRefreshAction::Zoom}));

  // A zoom step is one tenth of 100 %, whatever the screen's resolution; the control redraws.
  View.SetZoomFactor(View.ZoomFactor() - 0.1f);
  // 1 - 0.1 = 0.9, and 0.9 * 0.5 = 0.45, which makes the page 45 high. The second redraw comes
  // from this zoom change, the first from the new factor.
  EXPECT_FLOAT_EQ(View.ScaleFactor(), 0.45f);
  EXPECT_EQ(View.PageViewInfos().First()->Bounds().Height(), 45);
  EXPECT_EQ(Control.Redraws.size(), 2u);

  // The same scale again, or one a control without a resolution answers, changes nothing.
  View.UpdateLayoutUnitScaleFactor();
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    // Zero, a negative value and NaN are no usable scale; the view keeps its last good one and
    // asks for no redraw.
    Control.PixelsPerLayoutUnit = bad;
    View.UpdateLayoutUnitScaleFactor();
  }
  EXPECT_FLOAT_EQ(View.ScaleFactor(), 0.45f);
  EXPECT_EQ(Control.Redraws.size(), 2u);
}

TEST_F(RichEditViewTest, PagesFormattedOneByOneGiveTheSamePicture) {
  MakePages(6, false);
  View.PerformResize({0, 0, 100, 200});
  EXPECT_TRUE(View.PageViewInfos().Empty());
  for (int32_t i = 0; i < Layout.Pages().Count(); ++i) {
    TdxPage& page = *Layout.Pages().Items(i);
    View.OnPageFormattingStarted(page);
    // The flag is set between the two notifications, as in real formatting: a page is unfinished
    // when its start is reported and finished when its completion is.
    page.SetPrimaryFormattingComplete(true);
    View.OnPageFormattingComplete(page, i + 1 == Layout.Pages().Count());
  }
  const std::vector<int32_t> incremental = VisibleIndexes(View);
  std::vector<TRect> bounds;
  // The bounds are copied out before ResetPages, since the infos they come from are replaced by
  // the second generation.
  for (int32_t i = 0; i < View.PageViewInfos().Count(); ++i)
    bounds.push_back(View.PageViewInfos().Items(i)->Bounds());
  View.ResetPages(TdxPageGenerationStrategyType::RunningHeight);
  View.GeneratePages();
  EXPECT_EQ(VisibleIndexes(View), incremental);
  for (int32_t i = 0; i < View.PageViewInfos().Count(); ++i)
    EXPECT_EQ(View.PageViewInfos().Items(i)->Bounds(), bounds[static_cast<size_t>(i)]);
  // The height counts all 6 pages of 100, not just the visible ones.
  EXPECT_EQ(View.PageViewInfoGenerator().TotalHeight(), 600);
}

TEST_F(RichEditViewTest, FormattingNotificationsAreIgnoredWhileTheControlIsDestroyed) {
  MakePages(2, false);
  View.PerformResize({0, 0, 100, 200});
  Control.Destroying = true;
  View.OnPageFormattingComplete(*Layout.Pages().Items(0), false);
  EXPECT_TRUE(View.PageViewInfos().Empty());
}

TEST_F(RichEditViewTest, HugePagesAtTheLargestZoomStayInRange) {
  for (int32_t i = 0; i < 3; ++i) {
    auto* page = new TdxPage();
    // 2,000,000,000 still fits into 32 bits, whose limit is 2,147,483,647, but its product with
    // the zoom of 10000 does not. A wrapped result could turn negative, which the checks for a
    // positive width and height would catch. The scroll offset and the total height of 3 *
    // 2,000,000,000 need 64 bits as well.
    page->SetBounds({0, 0, 2000000000, 2000000000});
    page->SetPrimaryFormattingComplete(true);
    Layout.Pages().Add(page);
  }
  View.SetDocumentLayout(&Layout);
  View.SetZoomFactor(10000.0f);
  View.PerformResize({0, 0, 800, 600});
  View.ScrollVertically(3000000000LL);
  ASSERT_FALSE(View.PageViewInfos().Empty());
  const TRect& bounds = View.PageViewInfos().First()->Bounds();
  EXPECT_GT(bounds.Width(), 0);
  EXPECT_GT(bounds.Height(), 0);
  EXPECT_EQ(View.PageViewInfoGenerator().TotalHeight(), 6000000000LL);
}

TEST_F(RichEditViewTest, FindsThePageUnderAPoint) {
  MakePages(6);
  View.PerformResize({0, 0, 100, 200});
  // The pages lie at x 10..90, one above the other.
  EXPECT_EQ(View.GetPageViewInfoFromPoint({50, 150}, true)->Index(), 1);
  EXPECT_EQ(View.GetPageViewInfoFromPoint({5, 150}, true), nullptr);
  // Without the strict flag the x coordinate need not be on the page: x 5 is left of it, but y 150
  // picks the row of page 1.
  EXPECT_EQ(View.GetPageViewInfoFromPoint({5, 150}, false)->Index(), 1);
  // Page 5 would start at y 500, but it has not been generated for this view. Only visible pages
  // can be found, by point as well as by page.
  EXPECT_EQ(View.GetPageViewInfoFromPoint({50, 500}, false), nullptr);
  EXPECT_EQ(View.LookupPageViewInfoByPage(Layout.Pages().Items(1))->Index(), 1);
  EXPECT_EQ(View.LookupPageViewInfoByPage(Layout.Pages().Items(4)), nullptr);
}

TEST_F(RichEditViewTest, OptimalHorizontalPositionDependsOnHowMuchOfThePageFits) {
  auto* page = new TdxPage();
  page->SetBounds({0, 0, 400, 100});
  page->SetClientBounds({50, 0, 350, 100});
  Layout.Pages().Add(page);
  View.SetDocumentLayout(&Layout);
  View.PageViewInfoGenerator().SetHorizontalPageGap(20);
  // The info is built directly from the page, so the calculation can be tested without generating
  // visible pages.
  TdxPageViewInfo info(page);
  struct Case {
    int32_t ViewWidth;
    int64_t Expected;
  };
  // Page and gap fit; only the page fits (centred); the text area's right end fits; nothing fits.
  for (const Case& c : {Case{500, 0}, Case{410, 5}, Case{380, 40}, Case{200, 60}}) {
    SCOPED_TRACE(c.ViewWidth);
    View.SetBounds({0, 0, c.ViewWidth, 100});
    EXPECT_EQ(View.CalculateOptimalLeftInvisibleWidth(info), c.Expected);
  }
}

TEST(RichEditViewResetTypeTest, ChangeActionsGiveTheResetType) {
  using A = TdxDocumentModelChangeAction;
  using R = TdxDocumentLayoutResetType;
  struct Case {
    TdxDocumentModelChangeActions Actions;
    R Expected;
  };
  // When several actions are given, the one that resets the most decides: ResetAllPrimaryLayout
  // wins over ResetPrimaryLayout. A redraw alone, or no action, leaves the layout as it is.
  const Case cases[] = {
      {{A::Redraw}, R::None},
      {{A::ResetSecondaryLayout}, R::PrimaryLayoutFormPosition},
      {{A::ResetPrimaryLayout, A::Redraw}, R::PrimaryLayoutFormPosition},
      {{A::ResetAllPrimaryLayout, A::ResetPrimaryLayout}, R::AllPrimaryLayout},
      {{}, R::None},
  };
  for (const Case& c : cases) EXPECT_EQ(TdxRichEditView::GetDocumentLayoutResetType(c.Actions), c.Expected);
}

TEST(RichEditViewRepositoryTest, ViewsByIndexAndByType) {
  ControlDouble control;
  TdxRichEditCustomViewRepository repository(&control);
  // The repository takes over the view and returns a plain pointer to it, which stays usable here
  // because the repository lives to the end of the test.
  TdxRichEditView* simple =
      repository.AddView(std::make_unique<ViewDouble>(&control, TdxRichEditViewType::Simple));
  repository.AddView(std::make_unique<ViewDouble>(&control, TdxRichEditViewType::Draft));
  TdxRichEditView* laterDraft =
      repository.AddView(std::make_unique<ViewDouble>(&control, TdxRichEditViewType::Draft));
  EXPECT_EQ(repository.ViewCount(), 3);
  EXPECT_EQ(repository.GetView(0), simple);
  // Two views have the type Draft; the one added last is the answer, while both keep their places
  // in the index order.
  EXPECT_EQ(repository.GetViewByType(TdxRichEditViewType::Draft), laterDraft);
  EXPECT_EQ(repository.GetViewByType(TdxRichEditViewType::PrintLayout), nullptr);
  // With three views, 3 is the first index past the end. The exception is caught by hand instead
  // of by a macro because its message, which has to name the index, is compared too.
  for (int32_t index : {99, 3, -1}) {
    try {
      repository.GetView(index);
      ADD_FAILURE() << index;
    } catch (const platform::OutOfRangeException& e) {
      EXPECT_EQ(e.Message(), platform::Format(u"List index out of bounds (%d)", {index}));
    }
  }
  EXPECT_THROW(repository.AddView(nullptr), platform::ArgumentException);
}

}  // namespace

TEST_F(RichEditViewTest, LayoutAndControlCoordinatesGoThroughOneTransform) {
  MakePages(3);
  View.SetZoomFactor(2);
  View.PerformResize({0, 0, 400, 300});
  const TdxPageViewInfo& page = *View.PageViewInfos().Items(0);
  const TRect client = page.ClientBounds();
  // At zoom 2 the logical point (10, 20) lies 20 right of and 40 below the top left corner of the
  // page's client area. The way back subtracts that corner first and then divides.
  EXPECT_EQ(View.CreatePhysicalPoint(page, {10, 20}), (TPoint{client.Left + 20, client.Top + 40}));
  EXPECT_EQ(View.CreateLogicalPoint(client, {client.Left + 20, client.Top + 40}), (TPoint{10, 20}));
  EXPECT_EQ(View.CreatePhysicalRectangle(page, {1, 2, 11, 22}),
            (TRect{client.Left + 2, client.Top + 4, client.Left + 22, client.Top + 44}));
  EXPECT_EQ(View.CreateLogicalRectangle(page, View.CreatePhysicalRectangle(page, {1, 2, 11, 22})),
            (TRect{1, 2, 11, 22}));
  // The fast form truncates each value on its own: at 1.5 a width of 3 from 1 gives 4, not 5.
  View.SetZoomFactor(1.5f);
  View.PerformResize({0, 0, 400, 300});
  // The infos are fetched again after the new zoom and resize; the earlier reference belongs to
  // the previous generation.
  const TdxPageViewInfo& scaled = *View.PageViewInfos().Items(0);
  const TRect c = scaled.ClientBounds();
  // Left is 1 * 1.5 = 1.5, cut to 1, and the width 3 * 1.5 = 4.5 is cut to 4, so the right edge is
  // 1 + 4 = 5.
  EXPECT_EQ(View.CreatePhysicalRectangleFast(scaled, {1, 1, 4, 4}),
            (TRect{c.Left + 1, c.Top + 1, c.Left + 5, c.Top + 5}));
  // Here the edges themselves are scaled: 1.5 goes up to 2, and 4 * 1.5 = 6 needs no rounding. The
  // two forms can differ by a pixel and should not be mixed for shapes that have to meet.
  EXPECT_EQ(View.CreatePhysicalRectangle(scaled, {1, 1, 4, 4}),
            (TRect{c.Left + 2, c.Top + 2, c.Left + 6, c.Top + 6}));
}

TEST_F(RichEditViewTest, ThePageContentClipReachesIntoThePaddingLeftAndAboveOnly) {
  MakePages(2);
  View.SetZoomFactor(3);
  View.PerformResize({0, 0, 400, 300});
  const TdxPageViewInfo& page = *View.PageViewInfos().Items(0);
  const TRect client = page.ClientBounds();
  // Adding 2 before dividing by the zoom of 3 rounds up, so a partly covered unit stays inside:
  // 241 pixels give 81 and not 80. The height gets one more unit on top.
  const TRect clip{0, 0, (client.Width() + 2) / 3, (client.Height() + 2) / 3 + 1};
  EXPECT_EQ(View.CalculatePageContentClipBounds(page), clip);
  View.Padding = TRect{8, 12, 40, 40};
  // In this case the clip reaches out by three quarters of the padding: 6 for 8 on the left and 9
  // for 12 above. The 40 on the right and below changes nothing.
  EXPECT_EQ(View.CalculatePageContentClipBounds(page), (TRect{-6, -9, clip.Right, clip.Bottom}));
}

TEST_F(RichEditViewTest, APageHitTestFindsThePageOrNothing) {
  MakePages(6);
  View.PerformResize({0, 0, 100, 200});
  // The pages lie at x 10..90, one above the other, 100 high.
  std::unique_ptr<TdxRichEditHitTestResult> hit = View.CalculateNearestPageHitTest({50, 150}, true);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Page(), Layout.Pages().Items(1));
  // The point is given relative to the page: 50 - 10 = 40 across and 150 - 100 = 50 down.
  EXPECT_EQ(hit->LogicalPoint(), (TPoint{40, 50}));
  EXPECT_EQ(hit->FloatingObjectBoxPage(), Layout.Pages().Items(1));
  // Outside every page: the core reaches no level and the nearest-page form answers nothing.
  TdxRichEditHitTestRequest request(nullptr);
  request.PhysicalPoint = {50, 500};
  // HitTestCore returns a result object even for a miss, so its caller has to ask whether the page
  // level is valid. CalculateNearestPageHitTest does that check itself and returns null.
  EXPECT_FALSE(View.HitTestCore(request, false)->IsValid(TdxLayoutDetailsLevel::Page));
  EXPECT_EQ(View.CalculateNearestPageHitTest({50, 500}, false), nullptr);
  // Beside a page: strict misses, otherwise the page of the row is hit.
  EXPECT_EQ(View.CalculateNearestPageHitTest({5, 150}, true), nullptr);
  hit = View.CalculateNearestPageHitTest({5, 150}, false);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Page(), Layout.Pages().Items(1));
}

TEST_F(RichEditViewTest, TheVisiblePartOfAPageMapsOntoItsTarget) {
  MakePages(6);
  View.PerformResize({0, 0, 100, 200});
  // The viewport shows y 0..200; a page from 150 to 250 shows its upper half.
  EXPECT_EQ(View.CalculateVisiblePartBounds({0, 0, 10, 40}, {10, 150, 90, 250}), (TRect{0, 0, 10, 20}));
  // This page has its upper half above the view, so the lower half of the target, 20 to 40,
  // remains.
  EXPECT_EQ(View.CalculateVisiblePartBounds({0, 0, 10, 40}, {10, -50, 90, 50}), (TRect{0, 20, 10, 40}));
  // A page without height leaves nothing to take a proportion of; the answer is an empty
  // rectangle.
  EXPECT_EQ(View.CalculateVisiblePartBounds({0, 0, 10, 40}, {10, 0, 90, 0}), TRect());
}
