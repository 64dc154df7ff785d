#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "platform/core/String.h"
#include "platform/printing/OfficeBrick.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/ReportPreview.h"
#include "platform/testing/qt/GuiTestSupport.h"

namespace {

// The widgets need the toolkit's widget application; it is made before any test runs, so the
// other tests' own application helper finds it there.
class TPreviewApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      FApplication = std::make_unique<office_testing::TdxTestApplication>("platform_printing_qt_tests");
    }
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

const ::testing::Environment* const PreviewApplication =
    ::testing::AddGlobalTestEnvironment(new TPreviewApplicationEnvironment);

// Three pages of A4 at 96 units to the inch, the middle one landscape; page N holds a black bar
// N inches wide an inch from its top left corner, so that a picture tells which page it shows.
TdxReportPreviewSource ThreePages() {
  auto report = std::make_shared<TdxPrintingReport>();
  TdxReportPreviewSource source;
  for (int32_t page = 0; page < 3; ++page) {
    const bool landscape = page == 1;
    TdxOfficeBrick& cell = *report->AddPage(landscape ? TRect{0, 0, 1123, 794} : TRect{0, 0, 794, 1123});
    auto bar = std::make_unique<TdxOfficeRectBrick>(0xFF000000);
    bar->SetBounds({96, 96, 96 + 96 * (page + 1), 192});
    cell.AddDataItem(std::move(bar));
    TdxPrinterPage paper;
    paper.SetPageSize({210000, 297000});
    paper.SetLandscape(landscape);
    source.Pages.push_back(paper);
  }
  source.Report = report.get();
  source.ReportDpi = 96;
  source.Owner = report;
  return source;
}

// How many pixels of a picture's row are black.
int BlackInRow(const QImage& AImage, int AY) {
  int count = 0;
  for (int x = 0; x < AImage.width(); ++x) count += qGray(AImage.pixel(x, AY)) < 64 ? 1 : 0;
  return count;
}

class TReportPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preview.resize(700, 600);
    Preview.SetSource(ThreePages());
    Preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Preview));
  }
  TdxReportPreviewWidget Preview;
};

}  // namespace

// The page buttons go through the pages and stop at either end; the page box shows the page and
// takes one typed; the picture drawn is the report's page.
TEST_F(TReportPreviewTest, ThePageButtonsAndBoxGoThroughThePages) {
  EXPECT_EQ(Preview.PageCount(), 3);
  EXPECT_EQ(Preview.CurrentPage(), 0);
  EXPECT_FALSE(Preview.FirstPageAction().isEnabled());
  EXPECT_FALSE(Preview.PreviousPageAction().isEnabled());
  EXPECT_TRUE(Preview.NextPageAction().isEnabled());
  Preview.SetZoomPercent(100);
  // Page 1's bar is an inch wide, at 100 % 96 pixels, an inch below the page's top.
  EXPECT_EQ(BlackInRow(Preview.PageImage(), 140), 96);

  Preview.NextPageAction().trigger();
  EXPECT_EQ(Preview.CurrentPage(), 1);
  EXPECT_EQ(Preview.PageBox().value(), 2);
  EXPECT_EQ(BlackInRow(Preview.PageImage(), 140), 192);
  EXPECT_GT(Preview.PageImage().width(), Preview.PageImage().height());  // the landscape page
  // The page view draws the same picture inside its page rectangle.
  const QImage shown = Preview.PageView().grab().toImage();
  EXPECT_EQ(BlackInRow(shown, Preview.PageRect().top() + 140), 192);

  Preview.LastPageAction().trigger();
  EXPECT_EQ(Preview.CurrentPage(), 2);
  EXPECT_FALSE(Preview.NextPageAction().isEnabled());
  EXPECT_FALSE(Preview.LastPageAction().isEnabled());
  Preview.NextPage();
  EXPECT_EQ(Preview.CurrentPage(), 2);

  Preview.PageBox().setValue(1);
  EXPECT_EQ(Preview.CurrentPage(), 0);
  Preview.SetCurrentPage(99);
  EXPECT_EQ(Preview.CurrentPage(), 2);
  Preview.SetCurrentPage(-4);
  EXPECT_EQ(Preview.CurrentPage(), 0);

  // Page Down and Page Up on the page go forward and back.
  QWidget* viewport = Preview.PageView().parentWidget();
  QTest::keyClick(viewport, Qt::Key_PageDown);
  EXPECT_EQ(Preview.CurrentPage(), 1);
  QTest::keyClick(viewport, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Preview.CurrentPage(), 2);
  QTest::keyClick(viewport, Qt::Key_PageUp);
  EXPECT_EQ(Preview.CurrentPage(), 1);
}

// The zoom steps, their ends, a typed percentage and the fitted zooms, which follow the window.
TEST_F(TReportPreviewTest, TheZoomStepsAndFitsThePage) {
  // It opens with the whole page in view.
  EXPECT_EQ(Preview.ZoomMode(), TdxReportPreviewWidget::TZoomMode::WholePage);
  EXPECT_LE(Preview.PageRect().height(), Preview.PageView().parentWidget()->height());
  const int32_t whole = Preview.ZoomPercent();
  Preview.resize(700, 900);
  QCoreApplication::processEvents();
  EXPECT_GT(Preview.ZoomPercent(), whole);

  Preview.SetZoomPercent(100);
  Preview.ZoomIn();
  EXPECT_EQ(Preview.ZoomPercent(), 125);
  EXPECT_NEAR(Preview.PageImage().width(), 794 * 1.25, 1);
  Preview.ZoomOut();
  Preview.ZoomOut();
  EXPECT_EQ(Preview.ZoomPercent(), 75);
  Preview.SetZoomPercent(1000);
  EXPECT_EQ(Preview.ZoomPercent(), TdxReportPreviewWidget::MaxZoom);
  EXPECT_FALSE(Preview.ZoomInAction().isEnabled());
  Preview.SetZoomPercent(1);
  EXPECT_EQ(Preview.ZoomPercent(), TdxReportPreviewWidget::MinZoom);
  EXPECT_FALSE(Preview.ZoomOutAction().isEnabled());

  // A percentage typed into the zoom box, with or without its sign; nonsense puts the zoom back.
  for (auto [typed, expected] : {std::pair{"150%", 150}, std::pair{"60", 60}, std::pair{"big", 60}}) {
    SCOPED_TRACE(typed);
    Preview.ZoomBox().setEditText(QString::fromUtf8(typed));
    emit Preview.ZoomBox().lineEdit()->editingFinished();
    EXPECT_EQ(Preview.ZoomPercent(), expected);
  }
  EXPECT_EQ(Preview.ZoomBox().currentText(), QStringLiteral("60%"));

  // Fitted to its width, the page fills the view's width less the desk around it.
  Preview.SetZoomMode(TdxReportPreviewWidget::TZoomMode::PageWidth);
  QCoreApplication::processEvents();
  const int room = Preview.PageView().parentWidget()->width();
  EXPECT_LE(Preview.PageRect().width(), room);
  EXPECT_GT(Preview.PageRect().width(), room - 60);
}

// Print runs the program's printing; with no pages there is nothing to print or to go to.
TEST_F(TReportPreviewTest, PrintRunsTheProgramsPrintingAndAnEmptyReportOffersNothing) {
  int printed = 0;
  Preview.OnPrint = [&printed] { ++printed; };
  Preview.PrintAction().trigger();
  EXPECT_EQ(printed, 1);

  Preview.SetCurrentPage(2);
  TdxReportPreviewSource shorter = ThreePages();
  // The same report paged again with fewer pages keeps the nearest page.
  auto report = std::make_shared<TdxPrintingReport>();
  report->AddPage({0, 0, 794, 1123});
  shorter.Report = report.get();
  shorter.Owner = report;
  shorter.Pages.resize(1);
  Preview.SetSource(std::move(shorter));
  EXPECT_EQ(Preview.CurrentPage(), 0);
  EXPECT_FALSE(Preview.NextPageAction().isEnabled());

  Preview.SetSource({});
  EXPECT_EQ(Preview.PageCount(), 0);
  EXPECT_FALSE(Preview.PrintAction().isEnabled());
  Preview.PrintAction().trigger();
  EXPECT_EQ(printed, 1);
  EXPECT_TRUE(Preview.PageImage().isNull());
  Preview.PageView().grab();  // draws the empty desk without a page
}
