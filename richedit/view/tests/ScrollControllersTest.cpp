/*
 * Tests the chain from a view's scroll position to a scroll bar and back, with a double standing
 * in for the bar. The adapters are driven alone first: they hold 64-bit values, keep them in range
 * and scale them for the bar, the horizontal one writing on ApplyValuesToScrollBar and the
 * vertical one waiting for a read or a synchronise. The fixture tests put a controller between
 * view and bar: UpdateScrollBar carries the view's extents to the adapter, and a bar event moves
 * the view. Events arrive after Activate, and the vertical tests run FormatAll before
 * UpdateScrollBar so that the height covers every page. Random writes check the range rules at the
 * end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/testing/ScrollBarDouble.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ScrollControllers.h"

namespace {

// Reports PrintLayout as the active view, the same type ScrollViewDouble returns, so the
// controllers treat the view under test as the one on screen. InactiveViewLeavesTheBarAlone
// overrides this one answer.
class InnerControlDouble : public IdxInnerControl {
 public:
  TdxDocumentModel* DocumentModel() const override { return nullptr; }
  bool ReadOnly() const override { return false; }
  bool IsEditable() const override { return true; }
  TdxRichEditViewType ActiveViewType() const override { return TdxRichEditViewType::PrintLayout; }
};

class ScrollControlDouble : public IdxRichEditControl {
 public:
  // The method is const but has to return a mutable pointer, hence the cast. It is well defined
  // because the controls in these tests are not const objects themselves.
  IdxInnerControl* GetInnerControl() const override { return const_cast<InnerControlDouble*>(&Inner); }
  TdxDocumentModel* DocumentModel() const override { return nullptr; }
  bool ReadOnly() const override { return false; }
  void SetReadOnly(bool) override {}
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  bool IsDestroying() const override { return false; }
  InnerControlDouble Inner;
};

// Type has to match the control's ActiveViewType, or UpdateScrollBar leaves the bar untouched.
class ScrollViewDouble : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// A maximum M above 32767 is multiplied by 1 / (M / 32767 + 1), which keeps the result below 32767
// however large M is. For 40000 the factor is about 0.4503 and the bar's maximum lands near 18012;
// for 5,000,000,000 it lands just under 32767.
TEST(TdxScreenScrollBarAdapter, LargeMaximumsAreScaledIntoSixteenBits) {
  struct Case {
    int64_t Maximum;
    double Factor;
  };
  // 32767 is the last maximum passed through unscaled. One more and the factor drops to just under
  // 0.5, so 32768 shows as about 16384 on the bar.
  for (const Case& c : {Case{40000, 1.0 / (40000.0 / 32767.0 + 1.0)}, Case{32767, 1.0},
                        Case{32768, 1.0 / (32768.0 / 32767.0 + 1.0)},
                        Case{5'000'000'000LL, 1.0 / (5'000'000'000.0 / 32767.0 + 1.0)}}) {
    SCOPED_TRACE(c.Maximum);
    ScrollBarDouble bar;
    TdxHorizontalScrollBarAdapter adapter(&bar, std::make_shared<TdxScreenScrollBarAdapter>());
    adapter.BeginUpdate();
    adapter.SetMaximum(c.Maximum);
    adapter.SetLargeChange(1000);
    adapter.SetValue(c.Maximum / 2);
    adapter.EndUpdate();
    // EndUpdate checks the values but leaves the bar alone; this call writes it. A horizontal
    // adapter is used because a vertical one would still hold the values back here.
    adapter.ApplyValuesToScrollBar();
    EXPECT_DOUBLE_EQ(adapter.Factor(), c.Factor);
    EXPECT_LT(bar.Max(), 32768);
    EXPECT_LE(bar.Position(), bar.Max());
    EXPECT_EQ(bar.Writes, 1);  // every value in one write
  }
}

// The checks run after each write outside a bracket, so one setter can move a value set by
// another. The highest value is Maximum - LargeChange + 1, the position at which the last page of
// the range is showing.
TEST(TdxScrollBarAdapter, ValuesAreKeptInsideTheRange) {
  ScrollBarDouble bar;
  TdxVerticalScrollBarAdapter adapter(&bar, std::make_shared<TdxScreenScrollBarAdapter>());
  adapter.SetMaximum(999);
  adapter.SetLargeChange(100);
  adapter.SetValue(5000);
  EXPECT_EQ(adapter.Value(), 900);  // Maximum - LargeChange + 1
  adapter.SetLargeChange(5000);
  EXPECT_EQ(adapter.LargeChange(), 1000);  // the whole range
  // With a large change of 1000 on 0 to 999 the highest value is 999 - 1000 + 1 = 0, so the
  // earlier 900 is pulled back without SetValue being called.
  EXPECT_EQ(adapter.Value(), 0);
  adapter.SetMaximum(-10);
  EXPECT_EQ(adapter.Maximum(), 0);  // never below Minimum
  adapter.SetValue(-3);
  EXPECT_EQ(adapter.Value(), 0);

  // Inside a bracket nothing is checked until its end.
  adapter.BeginUpdate();
  adapter.SetMaximum(99);
  adapter.SetLargeChange(10);
  adapter.SetValue(200);
  EXPECT_EQ(adapter.Value(), 200);
  adapter.EndUpdate();
  // The held 200 is cut to 99 - 10 + 1 = 90 when the bracket closes.
  EXPECT_EQ(adapter.Value(), 90);
}

// A large change that is too big is cut to the range, but a negative one is an error. The throw
// has to come before the field is changed, so that 50 survives.
TEST(TdxScrollBarAdapter, NegativeLargeChangeRaisesNamingItAndKeepsTheOldValue) {
  ScrollBarDouble bar;
  TdxHorizontalScrollBarAdapter adapter(&bar, std::make_shared<TdxScreenScrollBarAdapter>());
  adapter.SetMaximum(500);
  adapter.SetLargeChange(50);
  try {
    adapter.SetLargeChange(-1);
    // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
    FAIL() << "a negative large change was accepted";
  } catch (const platform::ArgumentOutOfRangeException& e) {
    EXPECT_NE(e.Message().find(u"LargeChange"), String::npos);
  }
  EXPECT_EQ(adapter.LargeChange(), 50);
}

TEST(TdxScrollBarAdapter, VerticalBarIsWrittenLazilyAndNeverJumpsBack) {
  ScrollBarDouble bar;
  TdxVerticalScrollBarAdapter adapter(&bar, std::make_shared<TdxScreenScrollBarAdapter>());
  adapter.BeginUpdate();
  adapter.SetMaximum(999);
  adapter.SetLargeChange(100);
  adapter.SetValue(450);
  adapter.EndUpdate();
  adapter.ApplyValuesToScrollBar();
  EXPECT_FALSE(adapter.Synchronized());
  EXPECT_EQ(bar.Writes, 0);
  // Reading the raw value makes the adapter write its pending values first; otherwise the caller
  // would get the bar's old position. That accounts for the single write counted next.
  EXPECT_EQ(adapter.GetRawScrollBarValue(), 450);  // a read synchronises first
  EXPECT_EQ(bar.Writes, 1);

  // A position relatively further down than the bar shows is not written yet...
  adapter.SetValue(800);
  // Measured against the maximum of 999, 800 is about 0.80 of the way down while the bar shows
  // 450, about 0.45, so the write is held back.
  adapter.ApplyValuesToScrollBar();
  EXPECT_FALSE(adapter.SynchronizeScrollBarAvoidJump());
  EXPECT_EQ(bar.Position(), 450);
  // ...while the document growing under the same position is: the thumb follows the length.
  adapter.SetMaximum(1999);
  adapter.SetValue(500);
  // 500 of 1999 is about 0.25, less than the 0.45 on the bar. The larger number is relatively
  // further up, so it is written, new maximum included.
  EXPECT_TRUE(adapter.SynchronizeScrollBarAvoidJump());
  EXPECT_EQ(bar.Max(), 1999);
  EXPECT_EQ(bar.Position(), 500);
}

// Both adapters share one bar and one platform adapter, so the orientation in the arguments has to
// come from the adapter that was asked.
TEST(TdxScrollBarAdapter, EmulatedEventsCarryTheirOwnOrientation) {
  ScrollBarDouble bar;
  auto platformAdapter = std::make_shared<TdxScreenScrollBarAdapter>();
  TdxVerticalScrollBarAdapter vertical(&bar, platformAdapter);
  TdxHorizontalScrollBarAdapter horizontal(&bar, platformAdapter);
  // The values go straight to the bar, and the emulated events are worked out from them: First is
  // the minimum, Last is 200 - 20 = 180, and the small steps are 50 - 5 and 50 + 5.
  bar.SetMax(200), bar.SetLargeChange(20), bar.SetSmallChange(5), bar.SetPosition(50);
  struct Case {
    TdxScrollEventType Type;
    int32_t NewValue;
  };
  for (const Case& c :
       {Case{TdxScrollEventType::First, 0}, Case{TdxScrollEventType::Last, 180},
        Case{TdxScrollEventType::SmallDecrement, 45}, Case{TdxScrollEventType::SmallIncrement, 55}}) {
    EXPECT_EQ(vertical.CreateEmulatedScrollEventArgs(c.Type).NewValue(), c.NewValue);
    EXPECT_EQ(vertical.CreateEmulatedScrollEventArgs(c.Type).ScrollOrientation(),
              TdxScrollOrientation::VerticalScroll);
    EXPECT_EQ(horizontal.CreateEmulatedScrollEventArgs(c.Type).ScrollOrientation(),
              TdxScrollOrientation::HorizontalScroll);
  }
  // A thumb move has no target that could be derived from the bar's values, so this type is
  // refused with an exception instead of getting a default.
  EXPECT_THROW(vertical.CreateEmulatedScrollEventArgs(TdxScrollEventType::ThumbTrack),
               platform::OutOfRangeException);
}

TEST(TdxScrollBarAdapter, PageUpAndDownStayOnTheBar) {
  ScrollBarDouble bar;
  TdxHorizontalScrollBarAdapter adapter(&bar, std::make_shared<TdxScreenScrollBarAdapter>());
  bar.SetMax(99), bar.SetLargeChange(30);
  struct Case {
    int32_t Position, Up, Down;
  };
  // Paging moves by the large change of 30 and is cut at both ends. From 0 up stays 0; from 65
  // down would be 95 but stops at 99 - 30 + 1 = 70.
  for (const Case& c : {Case{0, 0, 30}, Case{50, 20, 70}, Case{65, 35, 70}}) {
    bar.SetPosition(c.Position);
    EXPECT_EQ(adapter.GetPageUpRawScrollBarValue(), c.Up);
    EXPECT_EQ(adapter.GetPageDownRawScrollBarValue(), c.Down);
  }
}

// A print layout of 20 pages, 80 x 100 layout units each, without gaps, in a view 100 x 200.
class ScrollControllersTest : public ::testing::Test {
 protected:
  // Two pages side by side would need 160 of the 100 available, so each row holds one page. Twenty
  // rows of 100 give a height of 2000, of which 200 show at a time; the numbers in the vertical
  // tests follow from these.
  ScrollControllersTest() {
    View.PageViewInfoGenerator().SetHorizontalPageGap(0);
    View.PageViewInfoGenerator().SetVerticalPageGap(0);
    for (int32_t i = 0; i < 20; ++i) {
      auto* page = new TdxPage();
      page->SetBounds({0, 0, 80, 100});
      page->SetPrimaryFormattingComplete(true);
      Layout.Pages().Add(page);
    }
    View.SetDocumentLayout(&Layout);
    View.PerformResize({0, 0, 100, 200});
  }
  // Every page is known: the total height is that of the whole document.
  void FormatAll() {
    // Start from an empty generator, so that a second call, as after pages were deleted, counts no
    // page twice. The pages are then fed in index order.
    View.ResetPages(TdxPageGenerationStrategyType::RunningHeight);
    for (int32_t i = 0; i < Layout.Pages().Count(); ++i)
      View.PageViewInfoGenerator().ProcessPage(*Layout.Pages().Items(i), i);
  }

  // Declared before View, which takes its address on construction. Members are destroyed in
  // reverse, so Control and Layout both outlive the view that points to them.
  ScrollControlDouble Control;
  TdxDocumentLayout Layout{nullptr, nullptr};
  ScrollViewDouble View{&Control};
  ScrollBarDouble Bar;
  std::shared_ptr<TdxScreenScrollBarAdapter> Platform = std::make_shared<TdxScreenScrollBarAdapter>();
};

TEST_F(ScrollControllersTest, VerticalBarShowsTheDocumentHeight) {
  TdxScreenRichEditViewVerticalScrollController controller(&View, &Bar, Platform);
  controller.Activate();
  FormatAll();
  controller.UpdateScrollBar();
  // The range is inclusive and starts at 0, so a height of 2000 gives a maximum of 1999. The large
  // change is the visible height.
  EXPECT_EQ(controller.ScrollBarAdapter().Maximum(), 1999);
  EXPECT_EQ(controller.ScrollBarAdapter().LargeChange(), 200);
  EXPECT_TRUE(controller.ScrollBarAdapter().Enabled());
  // This read must precede the check of Bar.Max(), because it is what makes the vertical adapter
  // write the bar.
  EXPECT_EQ(controller.ScrollBarAdapter().GetRawScrollBarValue(), 0);
  EXPECT_EQ(Bar.Max(), 1999);
}

TEST_F(ScrollControllersTest, TheControlWritesTheVerticalBarAfterUpdatingIt) {
  TdxScreenRichEditViewVerticalScrollController controller(&View, &Bar, Platform);
  controller.Activate();
  FormatAll();
  controller.UpdateScrollBar();
  EXPECT_EQ(Bar.Max(), 100);  // kept back: the bar still shows what it had
  controller.SynchronizeScrollBar();
  EXPECT_EQ(Bar.Max(), 1999);
  EXPECT_EQ(Bar.LargeChange(), 200);
  // Scrolled down, then the document shrinks: without a formatter the layout counts as
  // complete, so the thumb follows even though it moves back.
  controller.ScrollToAbsolutePosition(1500);
  // Reset while the pages about to go still exist; FormatAll then rebuilds from the ten that
  // remain.
  View.ResetPages(TdxPageGenerationStrategyType::RunningHeight);
  while (Layout.Pages().Count() > 10) Layout.Pages().Delete(Layout.Pages().Count() - 1);
  FormatAll();
  controller.UpdateScrollBar();
  controller.SynchronizeScrollBar();
  EXPECT_EQ(Bar.Max(), 999);
  // Ten pages give a maximum of 999, so the highest position is 999 - 200 + 1 = 800 and the old
  // 1500 can no longer stand.
  EXPECT_LE(Bar.Position(), 800);
}

TEST_F(ScrollControllersTest, OneUnitThumbMoveScrollsOneLineOfFiftyDocuments) {
  TdxScreenRichEditViewVerticalScrollController controller(&View, &Bar, Platform);
  controller.Activate();
  FormatAll();
  controller.UpdateScrollBar();
  const int32_t raw = controller.ScrollBarAdapter().GetRawScrollBarValue();
  // A new value exactly one unit from the current position is taken as a line step: 0 + 1 becomes
  // 50, and UserScroll returns the corrected position. Below, 49 is one less than 50 and so leads
  // back to 0.
  EXPECT_EQ(Bar.UserScroll(TdxScrollEventType::SmallIncrement, raw + 1), 50);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 50);
  EXPECT_EQ(Bar.UserScroll(TdxScrollEventType::SmallDecrement, 49), 0);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 0);
  // Any other move goes where the thumb went.
  EXPECT_EQ(Bar.UserScroll(TdxScrollEventType::ThumbTrack, 730), 730);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 730);
  ASSERT_FALSE(View.PageViewInfos().Empty());
  // Page 7 covers 700 to 800, so a top of 730 begins inside it.
  EXPECT_EQ(View.PageViewInfos().First()->Index(), 7);
}

TEST_F(ScrollControllersTest, EndScrollIsIgnored) {
  TdxScreenRichEditViewVerticalScrollController controller(&View, &Bar, Platform);
  controller.Activate();
  FormatAll();
  controller.UpdateScrollBar();
  int32_t refreshes = 0;
  View.OnRefreshRequested.Subscribe([&](TdxRichEditView*, TdxRefreshAction) { ++refreshes; });
  // The 900 comes back uncorrected, and neither the view, the adapter's value nor the refresh
  // count moves. The subscription is made after the setup so that only this event could be
  // counted.
  EXPECT_EQ(Bar.UserScroll(TdxScrollEventType::EndScroll, 900), 900);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 0);
  EXPECT_EQ(controller.ScrollBarAdapter().Value(), 0);
  EXPECT_EQ(refreshes, 0);
}

TEST_F(ScrollControllersTest, DeactivatedControllerHearsNothing) {
  TdxScreenRichEditViewVerticalScrollController controller(&View, &Bar, Platform);
  controller.Activate();
  FormatAll();
  controller.UpdateScrollBar();
  controller.Deactivate();
  // The controller is still alive here, so it is Deactivate, not destruction, that cuts it off
  // from the bar's events.
  Bar.UserScroll(TdxScrollEventType::ThumbTrack, 500);
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 0);
}

TEST_F(ScrollControllersTest, PagesAndAbsolutePositions) {
  TdxScreenRichEditViewVerticalScrollController controller(&View, &Bar, Platform);
  controller.Activate();
  FormatAll();
  controller.UpdateScrollBar();
  EXPECT_EQ(controller.ScrollPageDown(), 200);
  EXPECT_EQ(controller.ScrollPageDown(), 400);
  EXPECT_EQ(controller.ScrollPageUp(), 200);
  // The limit is the total height less the visible one, 2000 - 200 = 1800.
  controller.ScrollToAbsolutePosition(5000);  // past the end: the last screen
  EXPECT_EQ(controller.GetTopInvisibleHeight(), 1800);
  controller.ScrollByTopInvisibleHeightDelta(-300);
  EXPECT_EQ(controller.GetTopInvisibleHeight(), 1500);
  // The bar already shows the new position although the test never calls SynchronizeScrollBar:
  // scrolling through the controller does not leave the bar behind as UpdateScrollBar does.
  EXPECT_EQ(Bar.Position(), 1500);
}

TEST_F(ScrollControllersTest, HorizontalBarFollowsTheWidths) {
  TdxScreenRichEditViewHorizontalScrollController controller(&View, &Bar, Platform);
  controller.Activate();
  // No FormatAll is needed here, since the expected widths are read from the generator itself
  // after the resize.
  View.PerformResize({0, 0, 40, 200});  // narrower than a page
  controller.UpdateScrollBar();
  const TdxPageViewInfoGenerator& generator = View.PageViewInfoGenerator();
  EXPECT_EQ(controller.ScrollBarAdapter().Maximum(), generator.TotalWidth() - 1);
  EXPECT_EQ(controller.ScrollBarAdapter().LargeChange(), generator.VisibleWidth());
  EXPECT_EQ(controller.ScrollBarAdapter().SmallChange(), 210);
  TdxScrollEventArgs args(TdxScrollEventType::ThumbTrack, TdxScrollOrientation::HorizontalScroll, 25);
  Bar.Scroll().Invoke(&Bar, args);
  // The expected offset is capped at the width that does not fit. If 80 is the total and 40 is
  // visible, the cap is 40 and 25 stands. The explicit int64_t lets std::min take arguments of
  // different integer types.
  EXPECT_EQ(generator.LeftInvisibleWidth(),
            std::min<int64_t>(25, generator.TotalWidth() - generator.VisibleWidth()));
  EXPECT_EQ(controller.GetPhysicalLeftInvisibleWidth(), generator.LeftInvisibleWidth());
}

// The control names Draft as its active view while the view is a PrintLayout, so UpdateScrollBar
// must return without touching a bar that another view may be using. The 100 is the maximum the
// bar double starts with.
TEST_F(ScrollControllersTest, InactiveViewLeavesTheBarAlone) {
  class OtherInner : public InnerControlDouble {
   public:
    TdxRichEditViewType ActiveViewType() const override { return TdxRichEditViewType::Draft; }
  };
  class OtherControl : public ScrollControlDouble {
   public:
    IdxInnerControl* GetInnerControl() const override { return const_cast<OtherInner*>(&Other); }
    OtherInner Other;
  } control;
  ScrollViewDouble view(&control);
  view.SetDocumentLayout(&Layout);
  view.PerformResize({0, 0, 100, 200});
  TdxScreenRichEditViewVerticalScrollController controller(&view, &Bar, Platform);
  controller.UpdateScrollBar();
  EXPECT_EQ(Bar.Writes, 0);
  EXPECT_EQ(Bar.Max(), 100);
}

}  // namespace

namespace {

// Random writes, in and out of brackets: after each step the values keep their rules, and they
// equal what a fresh adapter makes of the same writes done in one bracket.
TEST(TdxScrollBarAdapter, RandomWritesKeepTheRulesOfAFreshAdapter) {
  // A fixed seed, and no library distribution, makes the sequence the same on every run and
  // platform, so a failing step can be reproduced.
  std::mt19937 random(4711);
  ScrollBarDouble bar;
  TdxHorizontalScrollBarAdapter adapter(&bar, std::make_shared<TdxScreenScrollBarAdapter>());
  for (int32_t step = 0; step < 2000; ++step) {
    const bool bracket = random() % 3 == 0;
    if (bracket) adapter.BeginUpdate();
    // The cast comes before the subtraction because the generator's result is unsigned: 10 - 50
    // would wrap to a huge number instead of giving -40.
    const int64_t minimum = static_cast<int64_t>(random() % 200) - 50;
    const int64_t maximum = static_cast<int64_t>(random() % 5000) - 100;
    // Kept at 0 or above, since a negative large change throws and would end the test.
    const int64_t large = static_cast<int64_t>(random() % 800);
    const int64_t value = static_cast<int64_t>(random() % 6000) - 200;
    // All four candidates are drawn before one is chosen, so each step uses up the same number of
    // random values whichever setter runs.
    switch (random() % 4) {
      case 0:
        adapter.SetMinimum(minimum);
        break;
      case 1:
        adapter.SetMaximum(maximum);
        break;
      case 2:
        adapter.SetLargeChange(large);
        break;
      default:
        adapter.SetValue(value);
        break;
    }
    if (bracket) adapter.EndUpdate();
    SCOPED_TRACE(step);
    ASSERT_GE(adapter.Maximum(), adapter.Minimum());
    // This bound also keeps Maximum - LargeChange + 1 from falling below Minimum; without it the
    // two checks on Value could not both hold.
    ASSERT_LE(adapter.LargeChange(), adapter.Maximum() - adapter.Minimum() + 1);
    ASSERT_GE(adapter.Value(), adapter.Minimum());
    // With a large change of 0 this allows a value of Maximum + 1.
    ASSERT_LE(adapter.Value(), adapter.Maximum() - adapter.LargeChange() + 1);
    // The rules are idempotent: checking the values again changes nothing.
    TdxHorizontalScrollBarAdapter fresh(&bar, std::make_shared<TdxScreenScrollBarAdapter>());
    // The bracket matters: written one at a time, the minimum would be checked against the fresh
    // adapter's initial maximum and values could be cut before the rest arrived.
    fresh.BeginUpdate();
    fresh.SetMinimum(adapter.Minimum());
    fresh.SetMaximum(adapter.Maximum());
    fresh.SetLargeChange(adapter.LargeChange());
    fresh.SetValue(adapter.Value());
    fresh.EndUpdate();
    ASSERT_EQ(fresh.Minimum(), adapter.Minimum());
    ASSERT_EQ(fresh.Maximum(), adapter.Maximum());
    ASSERT_EQ(fresh.LargeChange(), adapter.LargeChange());
    ASSERT_EQ(fresh.Value(), adapter.Value());
  }
}

}  // namespace
