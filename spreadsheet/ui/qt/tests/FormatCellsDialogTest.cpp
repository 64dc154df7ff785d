/*
 * Runs the format cells dialog through ShowFormatCellsDialog, which hands the form to a
 * replaceable global exec function. A test puts a lambda there that inspects and works the
 * controls while the form is open, then returns a dialog code in place of a user closing it.
 * Accepted writes the edits to the selected cells and Rejected drops them, so cell styles, format
 * codes and undo counts are checked once the call has returned. The page number passed in picks
 * the starting tab, and -1 reopens the last one used.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetActions.h"
#include "spreadsheet/ui/qt/FormatCellsDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

using Cap = TdxSpreadSheetCellStyleEditDialogCapability;

class TFormatCellsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Book.OptionsBehavior().SetHistory(true);
    dxSpreadSheetRegisterDialogs();
  }
  void TearDown() override {
    // The hook outlives the fixture and still holds the last test's lambda, so the modal version
    // is put back for whatever runs next.
    dxSpreadSheetFormatCellsDialogExec() = [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
      return AForm.exec();
    };
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  // The rectangle is given as left, top, right, bottom, so columns come first, while Style below
  // takes the row first. TRect{0, 0, 1, 0} is two cells side by side in the top row.
  void Select(const TRect& AArea, int32_t AFocusColumn = -1, int32_t AFocusRow = -1) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AFocusColumn, AFocusRow);
  }
  // Safe to repeat on a cell that exists: CreateCell then keeps its value and style, which the
  // checks after a run rely on. For an absent cell it creates one, so a test for absence must use
  // GetCell.
  TdxSpreadSheetCellStyle& Style(int32_t ARow, int32_t AColumn) {
    return Sheet().CreateCell(ARow, AColumn)->Style();
  }
  // Opens the dialog through the actions' hook and lets ADrive act on the open form.
  void Run(int32_t APage, const std::function<int(TdxSpreadSheetCellStyleEditDialogForm&)>& ADrive) {
    dxSpreadSheetFormatCellsDialogExec() = ADrive;
    ShowFormatCellsDialog(Sheet(), APage);
  }

  TdxSpreadSheet Book;
};

TEST_F(TFormatCellsDialogTest, ABoldAndAPlainCellOpenWithoutAFontStyleAndOkKeepsBoth) {
  Style(0, 0).Font().SetStyle({TFontStyle::fsBold});
  // Called for its side effect: it creates the second cell with the default style.
  Style(0, 1);
  Select(TRect{0, 0, 1, 0});
  const int32_t steps = Book.History().UndoActionCount();
  Run(2, [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    EXPECT_EQ(AForm.Pages().currentWidget(), AForm.Page(Cap::csecFont));
    // The two cells disagree, so the edit is empty and no list row is current. That blank state
    // means the font style is left alone on OK.
    EXPECT_TRUE(AForm.teFontStyle->text().isEmpty());
    EXPECT_EQ(AForm.lbFontStyles->currentItem(), nullptr);
    // A new size is the one change: typed into the size edit.
    AForm.teFontSize->clear();
    for (const QChar digit : QStringLiteral("16")) {
      // Key codes for digits are consecutive: '6' is 5 past '1' and gives Key_6.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_1 + (digit.unicode() - u'1'), Qt::NoModifier, QString(digit));
      QApplication::sendEvent(AForm.teFontSize, &press);
    }
    return int(QDialog::Accepted);
  });
  // The size was the only thing touched, so each cell keeps its own style while both take part in
  // the change.
  EXPECT_TRUE(Style(0, 0).Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_FALSE(Style(0, 1).Font().Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(Style(0, 1).Font().Size(), 16);
  // Two cells changed, yet one Undo has to revert them together.
  EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
}

TEST_F(TFormatCellsDialogTest, CancelWritesNothingAndTheLastPageIsRemembered) {
  Select(TRect{0, 0, 0, 0});
  Run(3, [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    // Leaves a pending edit, so that Rejected has something to discard.
    AForm.FBordersButtons[0]->click();
    return int(QDialog::Rejected);
  });
  // Null shows that cancelling did not even create an empty cell.
  EXPECT_EQ(Sheet().GetCell(0, 0), nullptr);
  Run(-1, [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    // Page 3 of the run before is remembered although that run was cancelled and its form is gone.
    EXPECT_EQ(AForm.Pages().currentWidget(), AForm.Page(Cap::csecBorder));
    return int(QDialog::Rejected);
  });
}

TEST_F(TFormatCellsDialogTest, TheLeftBorderButtonSetsAndClearsAndThePreviewDrawsIt) {
  Select(TRect{1, 1, 1, 1});
  Run(3, [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    AForm.resize(640, 480);
    // The form has to be shown and its events processed before the grab, so that the preview has
    // its final size from the layout.
    AForm.show();
    QApplication::processEvents();
    EXPECT_FALSE(AForm.FBordersButtons[4]->isEnabled());  // one cell: no inside borders
    EXPECT_FALSE(AForm.cbMergeCells->isEnabled());
    QToolButton* left = AForm.FBordersButtons[0];
    left->click();
    EXPECT_TRUE(left->isChecked());
    const QImage image = AForm.pbBordersPreview->grab().toImage();
    EXPECT_LT(qGray(image.pixel(9, image.height() / 2)), 100);  // the left strip is drawn dark
    left->click();
    EXPECT_FALSE(left->isChecked());
    // Clicked on, off and on again, so the border is set when the form is accepted.
    left->click();
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(Style(1, 1).GetBorder(TcxBorder::bLeft).Style(), TdxSpreadSheetCellBorderStyle::sscbsThin);
  // A side that was not clicked keeps its default instead of being written along with the left
  // one.
  EXPECT_EQ(Style(1, 1).GetBorder(TcxBorder::bTop).Style(), TdxSpreadSheetCellBorderStyle::sscbsDefault);
}

TEST_F(TFormatCellsDialogTest, TheNumberPageFollowsTheCategoryAndDecimals) {
  Sheet().CreateCell(0, 0)->SetAsFloat(0.25);
  // The cell made above is reused here and still holds 0.25, which the sample text needs.
  Style(0, 0).DataFormat().SetFormatCode(u"0.0%");
  Select(TRect{0, 0, 0, 0});
  Run(0, [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    // The page derives its controls from the format code: the percent sign selects the category,
    // and one zero after the point gives one decimal place. 0.25 then reads as 25.0%.
    EXPECT_EQ(AForm.lbCategory->currentRow(), 6);
    EXPECT_EQ(AForm.seDecimalPlaces->value(), 1);
    EXPECT_EQ(AForm.lbSample->text(), QStringLiteral("25.0%"));
    // Changing the spin box rebuilds the format at once, so the sample gains two zeros before OK
    // is pressed.
    AForm.seDecimalPlaces->setValue(3);
    EXPECT_EQ(AForm.lbSample->text(), QStringLiteral("25.000%"));
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(Style(0, 0).DataFormat().FormatCode(), u"0.000%");
}

TEST_F(TFormatCellsDialogTest, AProtectedSheetShowsFivePages) {
  Sheet().OptionsProtection().SetProtected(true);
  // Formatting stays permitted on the protected sheet, so the dialog still opens, only without its
  // Protection page.
  Sheet().OptionsProtection().SetAllowFormatCells(true);
  // Nine cells, so the disabled merge box below cannot be put down to a one-cell selection, as it
  // could in the border test.
  Select(TRect{0, 0, 2, 2});
  Run(-1, [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    EXPECT_EQ(AForm.Pages().count(), 5);
    EXPECT_EQ(AForm.Page(Cap::csecProtection), nullptr);
    EXPECT_FALSE(AForm.cbMergeCells->isEnabled());
    return int(QDialog::Rejected);
  });
}

}  // namespace

// The Fill page shows a fill as the cells will: the pattern in its colour over the background;
// its pattern list and the Border page's line list show the sheet's own patterns and lines.
TEST_F(TFormatCellsDialogTest, TheFillSampleAndTheListsShowTheSheetsPatternsAndLines) {
  // These colours keep red in the low byte, the reverse of QRgb, where 0x0000FF would be blue.
  Style(1, 1).Brush().SetBackgroundColor(0x0000FF);  // red
  Style(1, 1).Brush().SetForegroundColor(0xFF0000);  // blue
  Style(1, 1).Brush().SetStyle(TdxSpreadSheetCellFillStyle::sscfsGray50);
  Select(TRect{1, 1, 1, 1});
  Run(4, [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    AForm.resize(640, 480);
    AForm.show();
    QApplication::processEvents();
    auto* sample = AForm.findChild<QLabel*>(QStringLiteral("pbFillPreview"));
    EXPECT_NE(sample, nullptr);
    // EXPECT does not stop the lambda, and ASSERT cannot be used in one that returns int, so null
    // is handled by hand before the pointer is used.
    if (sample == nullptr) return int(QDialog::Rejected);
    const QImage image = sample->pixmap().toImage();
    int32_t red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        // Only nearly pure pixels count; a blend of the two colours falls into neither sum.
        red += qRed(pixel) > 200 && qBlue(pixel) < 60 ? 1 : 0;
        blue += qBlue(pixel) > 200 && qRed(pixel) < 60 ? 1 : 0;
      }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    // Solid is one colour; 50 % gray mixes ink and paper.
    auto inkShare = [](const QIcon& AIcon) {
      const QImage icon = AIcon.pixmap(32, 12).toImage();
      int32_t ink = 0;
      for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) ink += qGray(icon.pixel(x, y)) < 128 ? 1 : 0;
      return ink * 100 / (icon.width() * icon.height());
    };
    EXPECT_EQ(inkShare(AForm.icbPatternStyle->itemIcon(0)), 100);
    // The enum value is used as the list index, so the pattern list must stay in the enum's order;
    // the line list below depends on the same rule.
    const int gray =
        inkShare(AForm.icbPatternStyle->itemIcon(static_cast<int>(TdxSpreadSheetCellFillStyle::sscfsGray50)));
    EXPECT_GT(gray, 30);
    EXPECT_LT(gray, 70);
    // A dashed line has gaps, a thin one none along its length.
    auto gaps = [&](TdxSpreadSheetCellBorderStyle AStyle) {
      const QImage line = AForm.lbLineStyles->item(static_cast<int>(AStyle))->icon().pixmap(80, 12).toImage();
      int32_t dark = 0;
      for (int x = 8; x < 72; ++x) {
        bool any = false;
        // One dark pixel at any height is enough, so the line's thickness and vertical position do
        // not matter.
        for (int y = 0; y < line.height(); ++y) any = any || qGray(line.pixel(x, y)) < 128;
        dark += any ? 1 : 0;
      }
      return 64 - dark;
    };
    EXPECT_EQ(gaps(TdxSpreadSheetCellBorderStyle::sscbsThin), 0);
    EXPECT_GT(gaps(TdxSpreadSheetCellBorderStyle::sscbsDashed), 10);
    return int(QDialog::Rejected);
  });
}
