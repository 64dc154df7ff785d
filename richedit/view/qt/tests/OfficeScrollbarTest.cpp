/*
 * Checks a wrapper that drives a real QScrollBar in both directions. Ranges and positions set on
 * the wrapper have to arrive at the widget, while slider actions triggered on the widget have to
 * come back as typed scroll events whose handler may change the target position. The last test
 * puts a scaling adapter on top, for documents longer than the widget's own range. The tests share
 * one application, as widgets need one to exist first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/view/ScrollBarAdapter.h"
#include "richedit/view/qt/OfficeScrollbar.h"

namespace {

class TdxOfficeScrollbarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt picks its platform plugin while the application is constructed, so the variable has to be
    // set before. If an application already exists, Application stays null and the teardown
    // deletes nothing.
    if (QCoreApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      Application = new office_testing::TdxTestApplication("scroll");
    }
  }
  static void TearDownTestSuite() {
    delete Application;
    Application = nullptr;
  }
  static QApplication* Application;
  // Built anew for each test, and outlives the wrapper that a test body holds on it.
  QScrollBar Bar{Qt::Vertical};
};

QApplication* TdxOfficeScrollbarTest::Application = nullptr;

TEST_F(TdxOfficeScrollbarTest, ValuesWrittenUnderALockReachTheBarOnceMapped) {
  TdxOfficeScrollbar bar(&Bar);
  bar.BeginUpdate();
  bar.SetMin(0);
  bar.SetMax(999);
  bar.SetLargeChange(100);
  bar.SetSmallChange(7);
  bar.SetPosition(450);
  // A plain QScrollBar has a maximum of 99, so 91 shows the wrapper's own starting range, not the
  // 900 expected after EndUpdate.
  EXPECT_EQ(Bar.maximum(), 100 - 10 + 1);  // nothing written yet
  bar.EndUpdate();
  // The bar's range ends at its page's last top position.
  EXPECT_EQ(Bar.minimum(), 0);
  // 999 - 100 + 1 = 900; the wrapper itself still answers 999 below.
  EXPECT_EQ(Bar.maximum(), 900);
  EXPECT_EQ(Bar.pageStep(), 100);
  EXPECT_EQ(Bar.singleStep(), 7);
  EXPECT_EQ(Bar.value(), 450);
  EXPECT_EQ(bar.Max(), 999);
  EXPECT_EQ(bar.Position(), 450);
  bar.SetEnabled(false);
  EXPECT_FALSE(Bar.isEnabled());
}

TEST_F(TdxOfficeScrollbarTest, UserActionsAreReportedAndHandlersChooseThePosition) {
  TdxOfficeScrollbar bar(&Bar);
  bar.BeginUpdate();
  bar.SetMax(999), bar.SetLargeChange(100), bar.SetSmallChange(1), bar.SetPosition(10);
  bar.EndUpdate();
  std::vector<TdxScrollEventType> types;
  bar.Scroll().Subscribe([&](IdxOfficeScrollbar*, TdxScrollEventArgs& AArgs) {
    types.push_back(AArgs.Type());
    EXPECT_EQ(AArgs.ScrollOrientation(), TdxScrollOrientation::VerticalScroll);
    if (AArgs.Type() == TdxScrollEventType::SmallIncrement) {
      EXPECT_EQ(AArgs.NewValue(), 11);
      // The handler's value replaces the proposed 10 + 1, and both the widget and the wrapper must
      // end on it.
      AArgs.SetNewValue(60);  // a line is more than one unit
    }
  });
  Bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Bar.value(), 60);
  EXPECT_EQ(bar.Position(), 60);
  // A page up from 60 would pass the minimum, yet it still counts as a LargeDecrement.
  Bar.triggerAction(QAbstractSlider::SliderPageStepSub);
  Bar.triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(Bar.value(), 900);
  EXPECT_EQ(types,
            (std::vector<TdxScrollEventType>{TdxScrollEventType::SmallIncrement,
                                             TdxScrollEventType::LargeDecrement, TdxScrollEventType::Last}));
  // Positions the code writes are no user scrolls.
  bar.SetPosition(5);
  EXPECT_EQ(types.size(), 3u);
  EXPECT_EQ(Bar.value(), 5);
}

TEST_F(TdxOfficeScrollbarTest, SliderActionsMapToScrollTypes) {
  struct Case {
    int Action;
    TdxScrollEventType Type;
  };
  for (const Case& c : {Case{QAbstractSlider::SliderSingleStepAdd, TdxScrollEventType::SmallIncrement},
                        Case{QAbstractSlider::SliderSingleStepSub, TdxScrollEventType::SmallDecrement},
                        Case{QAbstractSlider::SliderPageStepAdd, TdxScrollEventType::LargeIncrement},
                        Case{QAbstractSlider::SliderPageStepSub, TdxScrollEventType::LargeDecrement},
                        Case{QAbstractSlider::SliderToMinimum, TdxScrollEventType::First},
                        Case{QAbstractSlider::SliderToMaximum, TdxScrollEventType::Last},
                        Case{QAbstractSlider::SliderMove, TdxScrollEventType::ThumbTrack}})
    EXPECT_EQ(TdxOfficeScrollbar::ScrollEventTypeOfAction(c.Action), c.Type) << c.Action;
}

TEST_F(TdxOfficeScrollbarTest, AdapterScalesALongDocumentOntoTheWidget) {
  TdxOfficeScrollbar bar(&Bar);
  TdxVerticalScrollBarAdapter adapter(&bar, std::make_shared<TdxScreenScrollBarAdapter>());
  adapter.BeginUpdate();
  adapter.SetMaximum(3'000'000);
  adapter.SetLargeChange(3000);
  adapter.SetValue(1'500'000);
  adapter.EndUpdate();
  adapter.ApplyValuesToScrollBar();
  const int32_t raw = adapter.GetRawScrollBarValue();  // synchronises the bar first
  EXPECT_EQ(raw, Bar.value());
  EXPECT_LT(Bar.maximum(), 32768);
  // The widget's maximum stops about one page short of the end, so adding the page step restores
  // the full length; 1,500,000 of 3,000,000 is then one half, with the tolerance absorbing
  // rounding.
  EXPECT_NEAR(static_cast<double>(Bar.value()) / (Bar.maximum() + Bar.pageStep()), 0.5, 0.01);
}

}  // namespace
