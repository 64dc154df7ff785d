/*
 * Tests the Paste Special dialog against an in-memory clipboard, so the system clipboard is left
 * out of it. The first test shows the form without a modal loop and follows how its check boxes
 * enable one another and the OK button. The second runs the real modal dialog, and a zero-delay
 * timer queued beforehand presses OK or Cancel from inside its loop. Both rely on the fixture,
 * which installs the clipboard and turns history on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "platform/testing/qt/GuiTestSupport.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/qt/SelectivePasteDialog.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

namespace {

class TPasteSpecialDialogApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    // Qt allows one application object per process. If one exists already it is used, FApplication
    // stays null and TearDown has nothing to destroy.
    if (QCoreApplication::instance() != nullptr) return;
    // The platform plugin is chosen when the application is constructed, so the variable must be
    // set first; a value given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    FApplication = std::make_unique<office_testing::TdxTestApplication>("paste-special-tests");
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
const ::testing::Environment* const PasteSpecialDialogApplication =
    ::testing::AddGlobalTestEnvironment(new TPasteSpecialDialogApplication);

using Helper = TdxSpreadSheetTableViewClipboardHelper;

class TSelectivePasteDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Helper::SetClipboard(&Clipboard);
    Book.OptionsBehavior().SetHistory(true);
  }
  // The helper holds a pointer to the fixture's clipboard, so it is cleared before that member is
  // destroyed.
  void TearDown() override { Helper::SetClipboard(nullptr); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, false);
  }
  void CopyBlock() {
    Sheet().CreateCell(0, 0)->SetAsFloat(1);
    Sheet().CreateCell(0, 1)->SetAsFloat(2);
    // The rectangle is left, top, right, bottom: columns 0 to 1 of row 0, which are the two cells
    // just filled.
    Select(cxRect(0, 0, 1, 0));
    Helper::Copy(&Sheet());
  }

  platform::MemoryClipboard Clipboard;
  TdxSpreadSheet Book;
};

TEST_F(TSelectivePasteDialogTest, OptionsGroupFollowsTheCheckBoxes) {
  CopyBlock();
  TdxSpreadSheetPasteSpecialDialogForm form;
  form.Setup(&Book);
  form.show();
  EXPECT_TRUE(form.lgPasteOptions->isVisible());
  EXPECT_FALSE(form.lgPasteFormats->isVisible());
  EXPECT_EQ(form.windowTitle(), QString("Paste Special"));
  EXPECT_EQ(form.cbValues->text(), QString("&Values"));
  EXPECT_TRUE(form.btnOk->isEnabled());

  form.cbValues->setChecked(false);
  EXPECT_FALSE(form.cbFormulas->isEnabled());
  // The disabled box keeps its tick, but State() leaves formulas out. Code that needs the
  // effective options must read State(), not the box.
  EXPECT_TRUE(form.cbFormulas->isChecked());
  EXPECT_FALSE(form.State().GetPasteOptions().Contains(TdxSpreadSheetClipboardPasteOption::cpoFormulas));

  form.cbStyles->setChecked(false);
  EXPECT_FALSE(form.rbAll->isEnabled());
  EXPECT_FALSE(form.rbNumberFormatting->isEnabled());
  form.cbComments->setChecked(false);
  form.cbSkipBlanks->setChecked(true);
  // With values, styles and comments off, skipping blanks alone gives nothing to paste. Column
  // widths do count as content and enable OK again.
  EXPECT_FALSE(form.btnOk->isEnabled());
  form.cbColumnWidths->setChecked(true);
  EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(TSelectivePasteDialogTest, TextShowsTheFormatsListAndOkPastesIt) {
  Clipboard.SetText(u"5\t6");
  Select(cxRect(2, 2, 2, 2));
  // Starts the undo count from zero, so the single action expected below is the paste of both
  // cells.
  Book.History().Clear();
  // The modal loop is left through the OK button, as a user would.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TdxSpreadSheetPasteSpecialDialogForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->lgPasteFormats->isVisible());
    EXPECT_FALSE(form->lgPasteOptions->isVisible());
    ASSERT_EQ(form->lbFormats->count(), 1);
    EXPECT_EQ(form->lbFormats->item(0)->text(), QString("Text"));
    form->btnOk->click();
  });
  ShowPasteSpecialDialog(&Book);
  // The tab splits the text into two columns: 5 goes to row 2, column 2, and 6 to row 2, column 3.
  ASSERT_NE(Sheet().GetCell(2, 3), nullptr);
  EXPECT_EQ(Sheet().GetCell(2, 3)->AsFloat(), 6.0);
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Cancel pastes nothing.
  Select(cxRect(7, 7, 7, 7));
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TdxSpreadSheetPasteSpecialDialogForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->btnCancel->click();
  });
  ShowPasteSpecialDialog(&Book);
  EXPECT_EQ(Sheet().GetCell(7, 7), nullptr);
}

}  // namespace
