/*
 * Drives the design window of a spreadsheet report link through its widgets and checks what
 * reaches the link. The first test toggles boxes and clicks buttons, with the OnChooseColor and
 * OnChooseFont callbacks answering in place of choosers, then reads the link's fields back. The
 * second opens the report preview, triggers its options action and answers through the hook
 * dxSpreadSheetDesignWindowExec. That hook outlives the test, so a handler that runs the window is
 * put back at the end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetReportLink.h"
#include "spreadsheet/ui/qt/SpreadSheetPrinting.h"
#include "spreadsheet/ui/qt/SpreadSheetReportLinkDesignWindow.h"

namespace {

using TOption = TdxPSSpreadSheetReportLinkOptionView;

// Every control writes to the link at once: the options it prints by, the colours, the font, and
// a cancelled choice changes nothing.
TEST(TReportLinkDesignWindowTest, ControlsWriteTheLinksOptions) {
  TdxSpreadSheet book;
  TdxSpreadSheetReportLnk link(&book);
  std::vector<TdxPrinterPage> pages;
  link.CreateReport(pages);
  ASSERT_FALSE(link.Modified());
  TdxSpreadSheetReportLinkDesignWindow window(link, nullptr);
  EXPECT_TRUE(window.chkHeadings().isChecked());
  EXPECT_FALSE(window.chkGridLines().isChecked());
  EXPECT_FALSE(window.Modified());
  EXPECT_FALSE(link.Modified());  // loading writes nothing

  window.chkGridLines().setChecked(true);
  window.chkHeadings().setChecked(false);
  // The whole option set is compared, not one bit: grid lines went on and headings off, so
  // ssovGridLines must be all that is left.
  EXPECT_EQ(link.OptionsView(), static_cast<uint8_t>(TOption::ssovGridLines));
  EXPECT_TRUE(window.Modified());
  EXPECT_TRUE(link.Modified());
  window.chkOnlySelected().setChecked(true);
  EXPECT_TRUE(link.OnlySelected());

  // A default-constructed QColor is invalid, which is how the callback reports a cancelled choice.
  window.OnChooseColor = [](const QColor&) { return QColor(); };  // cancelled
  const TdxAlphaColor before = link.GridLineColor;
  window.btnGridLineColor().click();
  EXPECT_EQ(link.GridLineColor, before);
  window.OnChooseColor = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
  window.btnGridLineColor().click();
  // The chosen 12, 34, 56 (hex) is stored with alpha first; an opaque colour has alpha FF, giving
  // FF123456.
  EXPECT_EQ(link.GridLineColor, 0xFF123456u);

  window.OnChooseFont = [](QFont& AFont) {
    AFont.setFamily(QStringLiteral("Arial"));
    AFont.setPointSizeF(14);
    AFont.setBold(true);
    return true;
  };
  window.btnFont().click();
  EXPECT_EQ(link.Font.Name, u"Arial");
  EXPECT_EQ(link.Font.Size, 14.0f);
  EXPECT_TRUE(link.Font.Bold);
  EXPECT_EQ(window.lbFont().text(), QStringLiteral("Arial, 14 pt"));
  window.btnFixedFont().click();
  EXPECT_EQ(link.FixedFont.Name, u"Arial");
  EXPECT_EQ(window.lbFixedFont().text(), QStringLiteral("Arial, 14 pt"));

  // A colour box is off while its transparent box is checked; the boxes write the link.
  EXPECT_TRUE(window.chkTransparent().isChecked());
  EXPECT_FALSE(window.btnColor().isEnabled());
  window.chkTransparent().setChecked(false);
  EXPECT_FALSE(link.Transparent);
  EXPECT_TRUE(window.btnColor().isEnabled());
  window.btnColor().click();
  EXPECT_EQ(link.Color, 0xFF123456u);
  EXPECT_TRUE(window.btnFixedColor().isEnabled());
  window.chkFixedTransparent().setChecked(true);
  EXPECT_TRUE(link.FixedTransparent);
  EXPECT_FALSE(window.btnFixedColor().isEnabled());
  window.chkRowAutoHeight().setChecked(true);
  EXPECT_TRUE(link.RowAutoHeight);
  EXPECT_TRUE(window.chkHeadersOnEveryPage().isChecked());
  window.chkHeadersOnEveryPage().setChecked(false);
  EXPECT_FALSE(link.HeadersOnEveryPage);

  // The preview draws the sample with headings or without.
  window.resize(600, 300);
  // Headings have been off since the earlier setChecked(false). Both grabs are taken at one window
  // size, so a difference comes from the drawing and not from the dimensions.
  const QImage without = window.Preview().grab().toImage();
  window.chkHeadings().setChecked(true);
  EXPECT_NE(window.Preview().grab().toImage(), without);
}

// The File tab's Report Preview shows the link's report; its Report Options open the design
// window, and the preview shows the report built again by what was chosen there.
TEST(TReportLinkDesignWindowTest, TheReportPreviewOpensTheDesignWindowAndShowsItsChoice) {
  TdxSpreadSheet book;
  for (int32_t row = 0; row < 5; ++row) book.ActiveSheetAsTable()->CreateCell(row, 0)->SetAsFloat(row);
  TdxSpreadSheetReportLnk link(&book);
  int designed = 0;
  // Replaces the modal run: it edits the window and returns Accepted at once. The counter is
  // captured by reference, so this handler must not outlive the test.
  dxSpreadSheetDesignWindowExec() = [&designed](TdxSpreadSheetReportLinkDesignWindow& AWindow) {
    ++designed;
    AWindow.chkHeadings().setChecked(false);
    return int(QDialog::Accepted);
  };
  bool shown = false;
  dxSpreadSheetShowReportLinkPreview(link, nullptr, [&](TdxReportPreviewDialog& ADialog) {
    shown = true;
    TdxReportPreviewWidget& preview = ADialog.Preview();
    ASSERT_EQ(preview.PageCount(), 1);
    const QImage before = preview.PageImage();
    QAction* options = nullptr;
    // The action is found by its caption in either language, because this test does not set the
    // interface language.
    for (QAction* action : preview.ToolBar().actions())
      if (action->text() == QStringLiteral("Параметры отчета...") ||
          action->text() == QStringLiteral("Report Options..."))
        options = action;
    ASSERT_NE(options, nullptr);
    options->trigger();
    EXPECT_EQ(designed, 1);
    EXPECT_FALSE(link.HasOptionView(TOption::ssovRowAndColumnHeadings));
    EXPECT_NE(preview.PageImage(), before);
  });
  // Reached even when an ASSERT in the preview callback fails, because that ASSERT returns from
  // the lambda alone.
  dxSpreadSheetDesignWindowExec() = [](TdxSpreadSheetReportLinkDesignWindow& AWindow) {
    return AWindow.exec();
  };
  // The expectations above sit inside the callback, so the test would pass silently if it were not
  // run.
  EXPECT_TRUE(shown);
}

}  // namespace
