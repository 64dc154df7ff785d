#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetReportLink.h"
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
  EXPECT_EQ(link.OptionsView(), static_cast<uint8_t>(TOption::ssovGridLines));
  EXPECT_TRUE(window.Modified());
  EXPECT_TRUE(link.Modified());
  window.chkOnlySelected().setChecked(true);
  EXPECT_TRUE(link.OnlySelected());

  window.OnChooseColor = [](const QColor&) { return QColor(); };  // cancelled
  const TdxAlphaColor before = link.GridLineColor;
  window.btnGridLineColor().click();
  EXPECT_EQ(link.GridLineColor, before);
  window.OnChooseColor = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
  window.btnGridLineColor().click();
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
}

}  // namespace
