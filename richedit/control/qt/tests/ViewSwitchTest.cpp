/*
 * Switches a shown control from the print layout view to the draft view and back, checking that
 * each view keeps its own scroll controllers, painter and place while the other is shown. The test
 * holds raw pointers taken from the print view before the first switch and compares them by
 * address afterwards. One scroll bar serves both views, so its actions show which view is being
 * driven. Settled() follows each view switch and bar action, because layout finishes in the
 * background and its results arrive through the event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/ControlScrollBars.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ScrollBarAdapter.h"
#include "richedit/view/ScrollControllers.h"
#include "richedit/view/qt/ViewScreenPainters.h"

namespace {

// The published control in a window, over a document taller than a screen in every view.
class TdxViewSwitchTest : public ::testing::Test {
 protected:
  // The application object has to exist before a widget is created, so it comes first.
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void SetUp() override {
    RegisterControlCommandDoubles();
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    Control = new TdxRichEditControl(Window.get());
    layout->addWidget(Control);
    Window->resize(500, 700);
    Window->show();
    String text;
    for (int32_t i = 0; i < 400; ++i) text += u"a line of text\r";
    Control->InnerControl()->SetText(text);
    Settled();
  }
  // The window owns the control, so this reset destroys both while the commands are still
  // registered.
  void TearDown() override {
    Window.reset();
    TdxControlCommandRegistry::Clear();
  }

  // The layout is finished first, so that the events it posted are there to be processed. The last
  // processEvents() takes what arrived during the loop's final sleep.
  void Settled() {
    Control->InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    QApplication::processEvents();
  }
  // Takes the view as an argument so that the hidden view can be asked as well as the active one.
  int64_t TopInvisibleHeight(TdxRichEditView& AView) {
    Control->InnerControl()->BeginDocumentRendering();
    const int64_t top = AView.PageViewInfoGenerator().TopInvisibleHeight();
    Control->InnerControl()->EndDocumentRendering();
    return top;
  }

  std::unique_ptr<QWidget> Window;
  TdxRichEditControl* Control = nullptr;  // owned by the window
};

TEST_F(TdxViewSwitchTest, EachViewKeepsItsScrollControllersAndPainterWhileAnotherIsShown) {
  TdxRichEditView* print = Control->ActiveView();
  ASSERT_NE(print, nullptr);
  ASSERT_EQ(print->Type(), TdxRichEditViewType::PrintLayout);
  TdxRichEditViewScreenPainter* printPainter = Control->ViewPainter();
  ASSERT_NE(printPainter, nullptr);
  EXPECT_EQ(print->Painter(), printPainter);
  TdxRichEditViewVerticalScrollController* printScroll = print->VerticalScrollController();
  ASSERT_NE(printScroll, nullptr);
  ASSERT_NE(print->HorizontalScrollController(), nullptr);
  int32_t printPages = 0;
  printPainter->OnBeforePagePaint.Subscribe([&](TdxRichEditBeforePagePaintEventArgs&) { ++printPages; });
  // A place away from the top: a view that was reset or scrolled while hidden would no longer read
  // 2000.
  Control->InnerControl()->SetVerticalScrollValue(2000);
  ASSERT_EQ(printScroll->ScrollBarAdapter().Value(), 2000);

  Control->SetActiveViewType(TdxRichEditViewType::Draft);
  Settled();
  TdxRichEditView* draft = Control->ActiveView();
  ASSERT_EQ(draft->Type(), TdxRichEditViewType::Draft);
  ASSERT_NE(Control->ViewPainter(), nullptr);
  EXPECT_NE(Control->ViewPainter(), printPainter);
  EXPECT_EQ(draft->Painter(), Control->ViewPainter());
  ASSERT_NE(draft->VerticalScrollController(), nullptr);
  EXPECT_NE(draft->VerticalScrollController(), printScroll);
  EXPECT_EQ(print->VerticalScrollController(), printScroll) << "the hidden view keeps its controllers";
  EXPECT_EQ(print->Painter(), printPainter) << "and its painter";

  // The bar scrolls the shown view alone: the hidden one keeps its place.
  QScrollBar& bar = Control->ScrollBars()->VerticalBar();
  ASSERT_TRUE(bar.isEnabled());
  // triggerAction() emits the bar's action signal as a user's page click does, so the control's
  // own handling is exercised.
  bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
  Settled();
  EXPECT_GT(TopInvisibleHeight(*draft), 0);
  EXPECT_GT(draft->VerticalScrollController()->ScrollBarAdapter().Value(), 0);
  EXPECT_EQ(printScroll->ScrollBarAdapter().Value(), 2000);
  // The print view has been on screen already, so the count is compared with this snapshot and not
  // with 0. If it stands at 3, it must still be 3 after the draft view is grabbed, and above 3
  // once the print view is back.
  const int32_t painted = printPages;
  // grab() renders the widget at once, without waiting for a paint event.
  Control->grab();
  EXPECT_EQ(printPages, painted) << "the hidden view's painter paints nothing";

  // Shown again, the view paints through its own painter, whose handler still listens.
  Control->SetActiveViewType(TdxRichEditViewType::PrintLayout);
  Settled();
  EXPECT_EQ(Control->ActiveView(), print);
  EXPECT_EQ(Control->ViewPainter(), printPainter);
  EXPECT_EQ(print->VerticalScrollController(), printScroll);
  Control->grab();
  EXPECT_GT(printPages, painted);
  // And the bar drives it again, not the draft view.
  const int64_t draftTop = TopInvisibleHeight(*draft);
  // The draft view was scrolled below its top earlier, so a bar still driving it would change
  // draftTop and fail the last check.
  bar.triggerAction(QAbstractSlider::SliderToMinimum);
  Settled();
  EXPECT_EQ(printScroll->ScrollBarAdapter().Value(), 0);
  EXPECT_EQ(TopInvisibleHeight(*draft), draftTop);
}

}  // namespace
