/*
 * Exercises the spreadsheet's Qt dialogs: passwords, sheet and workbook protection, unhiding
 * sheets, shifting cells, find and replace, and the picture chooser. An environment sets up the
 * application, the formula engine and the dialog hooks once, before the tests. The fixture then
 * swaps the message and password handlers for recorders and restores them afterwards, so neither
 * blocks a run. Forms are mostly built and clicked directly; where a call blocks in a modal loop,
 * a timer queued before it acts on the open dialog. Tests that replace a shared dialog hook
 * register the standard ones again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/TextTable.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetActions.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/qt/CellsModificationDialog.h"
#include "spreadsheet/ui/qt/FindAndReplaceDialog.h"
#include "spreadsheet/ui/qt/PasswordDialog.h"
#include "spreadsheet/ui/qt/ProtectDialogs.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"
#include "spreadsheet/ui/qt/UnhideSheetDialog.h"

namespace {

class TDialogsApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      FApplication = std::make_unique<office_testing::TdxTestApplication>("spreadsheet_ui_qt_tests");
    }
    // Done whether or not the application was created here, since an application made elsewhere
    // does not imply that the engine and the dialogs were set up.
    dxSpreadSheetFormulaEngineInitialize();
    dxSpreadSheetRegisterDialogs();
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

const ::testing::Environment* const DialogsApplication =
    ::testing::AddGlobalTestEnvironment(new TDialogsApplicationEnvironment);

// Records the messages the dialogs show instead of showing them.
class TDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handlers are process-wide, and the replacements capture this fixture. Both are saved
    // here and put back in TearDown, or a later call would reach a destroyed fixture.
    FSavedMessage = dxSpreadSheetDialogMessage();
    dxSpreadSheetDialogMessage() = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
    FSavedPassword = dxSpreadSheetPasswordDialog();
  }
  void TearDown() override {
    dxSpreadSheetDialogMessage() = FSavedMessage;
    dxSpreadSheetPasswordDialog() = FSavedPassword;
    // The find window is modeless and can still be open when a test ends. It is released while
    // Book is alive, because TearDown runs before the members are destroyed.
    dxSpreadSheetFindAndReplaceDialogRelease(Book);
  }
  // Runs AAct on the modal dialog that AOpen opens, once it shows.
  static void WhenModal(const std::function<void(QWidget&)>& AAct) {
    // Must be called before the blocking call: the timer fires once the modal loop processes
    // events. The action is copied into the lambda, because the caller's function object may be
    // gone by then.
    QTimer::singleShot(0, [AAct] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      AAct(*modal);
    });
  }
  // The password dialog answers AEntered (false: cancelled).
  void AnswerPassword(const std::optional<String>& AEntered) {
    dxSpreadSheetPasswordDialog() = [this, AEntered](QWidget*, String& APassword,
                                                     TdxPasswordDialogFormMode AMode) {
      // The mode is recorded before the answer is considered, so a cancelled request is counted
      // too.
      AskedModes.push_back(AMode);
      if (!AEntered) return false;
      APassword = *AEntered;
      return true;
    };
  }
  TdxSpreadSheetTableView& Sheet(int32_t AIndex = 0) {
    // The cast is unchecked, so the index must be that of an existing table sheet.
    return *static_cast<TdxSpreadSheetTableView*>(Book.GetSheet(AIndex));
  }

  TdxSpreadSheet Book;
  QStringList Messages;
  std::vector<TdxPasswordDialogFormMode> AskedModes;

 private:
  std::function<void(const QString&, QMessageBox::Icon)> FSavedMessage;
  std::function<bool(QWidget*, String&, TdxPasswordDialogFormMode)> FSavedPassword;
};

TEST_F(TDialogsTest, ANewPasswordMustBeTypedTwiceAlike) {
  TdxSpreadSheetPasswordDialogForm form(nullptr, TdxPasswordDialogFormMode::pdmNew);
  form.show();
  form.edPassword().setText(QStringLiteral("secret"));
  // Differs from the first entry in the case of its last letter alone, which shows that the
  // comparison is case-sensitive.
  form.edRepeatPassword().setText(QStringLiteral("secreT"));
  form.btnOK().click();
  EXPECT_TRUE(form.isVisible());
  // The whole list is compared, so exactly one message must have been shown, and the form must
  // still be open for another try.
  EXPECT_EQ(Messages, QStringList{QStringLiteral("The passwords do not match.")});
  form.edRepeatPassword().setText(QStringLiteral("secret"));
  form.btnOK().click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(TDialogsTest, TheModesShowTheirFields) {
  struct Case {
    TdxPasswordDialogFormMode Mode;
    const char* Caption;
    bool Repeat;
    bool Notes;
  };
  for (const Case& c : {Case{TdxPasswordDialogFormMode::pdmNew, "Password Protection", true, false},
                        Case{TdxPasswordDialogFormMode::pdmQuery, "Password Protection", false, false},
                        Case{TdxPasswordDialogFormMode::pdmConfirmation, "Confirm Password", false, true}}) {
    SCOPED_TRACE(c.Caption);
    TdxSpreadSheetPasswordDialogForm form(nullptr, c.Mode);
    EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.Caption));
    // The form is not shown here, so isVisible() would be false for its children. isVisibleTo()
    // tells whether a field would appear once the form is shown.
    EXPECT_EQ(form.edRepeatPassword().isVisibleTo(&form), c.Repeat);
    EXPECT_EQ(form.liNotes().isVisibleTo(&form), c.Notes);
    EXPECT_EQ(form.edPassword().echoMode(), QLineEdit::Password);
  }
}

TEST_F(TDialogsTest, ExecuteReturnsWhatWasTypedOrKeepsThePasswordOnCancel) {
  String password = u"kept";
  WhenModal([](QWidget& AModal) { static_cast<QDialog&>(AModal).reject(); });
  EXPECT_FALSE(ShowPasswordDialog(nullptr, TdxPasswordDialogFormMode::pdmQuery, password));
  // The earlier value "kept" is gone even though the dialog was cancelled, so a caller that needs
  // its old password must keep a copy.
  EXPECT_EQ(password, String());  // the caller's password is cleared first

  // In query mode an empty password can be confirmed.
  WhenModal([](QWidget& AModal) { static_cast<TdxSpreadSheetPasswordDialogForm&>(AModal).btnOK().click(); });
  EXPECT_TRUE(ShowPasswordDialog(nullptr, TdxPasswordDialogFormMode::pdmQuery, password));
  EXPECT_EQ(password, String());

  WhenModal([](QWidget& AModal) {
    auto& form = static_cast<TdxSpreadSheetPasswordDialogForm&>(AModal);
    // Cyrillic text checks that the conversion between QString and String loses nothing.
    form.edPassword().setText(QStringLiteral("пароль"));
    form.btnOK().click();
  });
  EXPECT_TRUE(ShowPasswordDialog(nullptr, TdxPasswordDialogFormMode::pdmQuery, password));
  EXPECT_EQ(password, u"пароль");
}

TEST_F(TDialogsTest, AConfirmationMustRepeatThePassword) {
  // ExecuteConfirmation asks through the replaceable password handler, so the answer set here
  // takes the place of a typed one.
  AnswerPassword(String(u"other"));
  EXPECT_FALSE(TdxSpreadSheetPasswordDialogForm::ExecuteConfirmation(nullptr, u"secret"));
  EXPECT_EQ(Messages, QStringList{QStringLiteral("The passwords do not match.")});
  AnswerPassword(String(u"secret"));
  EXPECT_TRUE(TdxSpreadSheetPasswordDialogForm::ExecuteConfirmation(nullptr, u"secret"));
  // Cancelling gives false just as a mismatch does; the result alone does not tell the two apart.
  AnswerPassword(std::nullopt);
  EXPECT_FALSE(TdxSpreadSheetPasswordDialogForm::ExecuteConfirmation(nullptr, u"secret"));
  EXPECT_EQ(AskedModes.back(), TdxPasswordDialogFormMode::pdmConfirmation);
}

TEST_F(TDialogsTest, ProtectSheetShowsTheSheetsPermissionsAndFollowsTheCheckBox) {
  // Set before Load, so that the list has one tick that differs from the defaults.
  Sheet().OptionsProtection().SetAllowSort(true);
  TdxSpreadSheetProtectSheetDialogForm form(nullptr);
  form.Initialize(Sheet());
  form.Load(Sheet().OptionsProtection());
  EXPECT_TRUE(form.cbProtected().isChecked());
  // The row numbers below count from one and the items from zero, so row 12 is item(11).
  ASSERT_EQ(form.clbPermissions().count(), TdxSpreadSheetSheetProtectionOptions::PermissionCount);
  // Rows 1, 2 and 12: select locked, select unlocked (both on by default) and sort.
  EXPECT_EQ(form.clbPermissions().item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(form.clbPermissions().item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(form.clbPermissions().item(2)->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.clbPermissions().item(11)->checkState(), Qt::Checked);
  form.cbProtected().setChecked(false);
  // With protection unticked there is nothing to apply, so OK is off until the box is ticked
  // again.
  EXPECT_FALSE(form.btnOK().isEnabled());
  form.cbProtected().setChecked(true);
  EXPECT_TRUE(form.btnOK().isEnabled());
}

TEST_F(TDialogsTest, ProtectSheetWithAndWithoutAPassword) {
  {
    TdxSpreadSheetProtectSheetDialogForm form(nullptr);
    form.Initialize(Sheet());
    form.Load(Sheet().OptionsProtection());
    form.clbPermissions().item(2)->setCheckState(Qt::Checked);  // format cells
    form.show();
    form.btnOK().click();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The test saves the choice itself after the form is accepted, in the order Initialize, Load,
    // click, Save.
    form.Save(Sheet().OptionsProtection());
    EXPECT_TRUE(Sheet().OptionsProtection().Protected());
    // Without a password the sheet is protected but carries no protection info. Code that reads
    // the info must therefore allow for null.
    EXPECT_EQ(Sheet().OptionsProtection().ProtectionInfo(), nullptr);
    EXPECT_TRUE(Sheet().OptionsProtection().AllowFormatCells());
    // Clears the first half's protection, so the second half starts from an unprotected sheet on
    // the same book.
    Sheet().OptionsProtection().SetProtected(false);
  }
  TdxSpreadSheetProtectSheetDialogForm form(nullptr);
  form.Initialize(Sheet());
  form.Load(Sheet().OptionsProtection());
  form.edPassword().setText(QStringLiteral("key"));
  form.show();
  // A typed password makes OK ask for it again through the password handler. "kez" differs from
  // "key" in one letter, so the first click must not accept the form.
  AnswerPassword(String(u"kez"));
  form.btnOK().click();
  EXPECT_TRUE(form.isVisible());  // a wrong confirmation keeps the dialog open
  AnswerPassword(String(u"key"));
  form.btnOK().click();
  ASSERT_EQ(form.result(), QDialog::Accepted);
  form.Save(Sheet().OptionsProtection());
  ASSERT_NE(Sheet().OptionsProtection().ProtectionInfo(), nullptr);
  EXPECT_NE(
      dynamic_cast<TdxSpreadSheetStandardProtectionInfo*>(Sheet().OptionsProtection().ProtectionInfo().get()),
      nullptr);

  // A wrong password to unprotect is refused and the sheet stays protected.
  Book.OnGetPassword = [](TdxCustomSpreadSheet&, String& APassword) {
    APassword = u"wrong";
    return true;
  };
  // Caught by hand so that the text of the error can be checked too. If nothing is thrown,
  // ADD_FAILURE reports it.
  try {
    Sheet().Unprotect();
    ADD_FAILURE() << "no error";
  } catch (const EdxSpreadSheetInvalidPasswordError& AError) {
    EXPECT_EQ(AError.Message(), u"The password you supplied is not correct.");
  }
  EXPECT_TRUE(Sheet().OptionsProtection().Protected());
  Book.OnGetPassword = [](TdxCustomSpreadSheet&, String& APassword) {
    APassword = u"key";
    return true;
  };
  Sheet().Unprotect();
  EXPECT_FALSE(Sheet().OptionsProtection().Protected());
}

TEST_F(TDialogsTest, ProtectStructureSavesTheStructureFlag) {
  TdxSpreadSheetProtectWorkbookDialogForm form(nullptr);
  form.Load(Book.OptionsProtection());
  EXPECT_TRUE(form.cbProtectStructure().isChecked());
  form.cbProtectStructure().setChecked(false);
  EXPECT_FALSE(form.btnOK().isEnabled());
  form.cbProtectStructure().setChecked(true);
  form.show();
  form.btnOK().click();
  ASSERT_EQ(form.result(), QDialog::Accepted);
  form.Save(Book.OptionsProtection());
  EXPECT_TRUE(Book.OptionsProtection().Protected());
  // The flag is stored the other way round from the box: ticking "protect structure" turns
  // AllowChangeStructure off.
  EXPECT_FALSE(Book.OptionsProtection().AllowChangeStructure());
}

TEST_F(TDialogsTest, UnhideSheetListsTheHiddenSheetsInOrder) {
  {
    TdxSpreadSheetUnhideSheetDialogForm form(Book, nullptr);
    // A new book has one visible sheet, so the list is empty and Apply has no current row to act
    // on. It must leave the book as it was.
    EXPECT_EQ(form.lbHiddenSheets().count(), 0);
    form.Apply();  // nothing to unhide
    EXPECT_EQ(Book.VisibleSheetCount(), 1);
  }
  for (const char16_t* caption : {u"B", u"C", u"D", u"E"}) Book.AddSheet()->SetCaption(caption);
  // The added sheets B, C, D and E have indexes 1 to 4. Hiding 1, 2 and 4 leaves D visible, so the
  // list holds B, C and E.
  for (int32_t i : {1, 2, 4}) Book.GetSheet(i)->SetVisible(false);
  TdxSpreadSheetUnhideSheetDialogForm form(Book, nullptr);
  ASSERT_EQ(form.lbHiddenSheets().count(), 3);
  EXPECT_EQ(form.lbHiddenSheets().currentRow(), 0);
  EXPECT_EQ(form.lbHiddenSheets().item(0)->text(), QStringLiteral("B"));
  // The current row is 0, so B alone is shown. It also becomes the active sheet, while C and E
  // stay hidden.
  form.Apply();
  EXPECT_TRUE(Book.GetSheet(1)->Visible());
  EXPECT_FALSE(Book.GetSheet(2)->Visible());
  EXPECT_FALSE(Book.GetSheet(4)->Visible());
  EXPECT_EQ(Book.ActiveSheetIndex(), 1);
}

TEST_F(TDialogsTest, CellsModificationOffersTheModesChoicesAndStaysOnScreen) {
  // The first argument picks the wording: 1 gives the captions for removing cells (left, up), 0
  // those for inserting them (right).
  TdxSpreadSheetCellsModificationDialogForm remove(1, nullptr);
  EXPECT_EQ(remove.rbShiftHorizontally().text(), QStringLiteral("Shift cells &left"));
  EXPECT_EQ(remove.rbShiftVertically().text(), QStringLiteral("Shift cells &up"));
  EXPECT_EQ(remove.Modification(), TdxSpreadSheetCellsModification::cmShiftCellsHorizontally);
  remove.rbShiftColumn().setChecked(true);
  EXPECT_EQ(remove.Modification(), TdxSpreadSheetCellsModification::cmShiftColumns);
  TdxSpreadSheetCellsModificationDialogForm insert(0, nullptr);
  EXPECT_EQ(insert.rbShiftHorizontally().text(), QStringLiteral("Shift cells r&ight"));

  const QRect workArea(0, 0, 1920, 1040);
  const QSize size(200, 180);
  // At the far right edge the form moves left to stay inside the work area.
  EXPECT_EQ(TdxSpreadSheetCellsModificationDialogForm::Placement(size, {1919, 500}, {}, workArea),
            QPoint(1720, 410));
  // Nothing needs clamping here: 500 - 100 = 400 and 500 - 90 = 410. The empty control rectangle
  // leaves the cursor as the centre.
  EXPECT_EQ(TdxSpreadSheetCellsModificationDialogForm::Placement(size, {500, 500}, {}, workArea),
            QPoint(400, 410));
  // Outside the control the form centres on the control.
  EXPECT_EQ(
      TdxSpreadSheetCellsModificationDialogForm::Placement(size, {10, 10}, {100, 100, 400, 300}, workArea),
      QPoint(199, 159));
}

TEST_F(TDialogsTest, InsertCellsAsksOnlyForPartsOfRowsAndColumns) {
  int32_t asked = 0;
  // Returning false acts as a cancel. The handler refers to a local counter, so the standard
  // dialogs are registered again at the end of the test.
  dxSpreadSheetDialogHooks().ShowCellsModificationDialog = [&](TdxSpreadSheetCellsModification&, int32_t,
                                                               TdxCustomSpreadSheet*) {
    ++asked;
    return false;
  };
  Sheet().CreateCell(0, 1)->SetText(u"b1");
  Sheet().Selection().Clear();
  // The rectangle runs from row 0 to the last row, so a full column is selected. The direction is
  // then clear, no question is asked, and "b1" moves from column 1 to column 2.
  Sheet().Selection().Add({1, 0, 1, dxSpreadSheetMaxRowIndex});  // column B
  dxSpreadSheetModifyCellsWithPrompt(Sheet(), true);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Sheet().GetCell(0, 2)->AsString(), u"b1");
  Sheet().Selection().Clear();
  // A single cell could shift either way, so the prompt is needed; after the cancel "b1" must
  // still be where the first insertion put it.
  Sheet().Selection().Add({0, 0, 0, 0});
  dxSpreadSheetModifyCellsWithPrompt(Sheet(), true);  // cancelled
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Sheet().GetCell(0, 2)->AsString(), u"b1");
  dxSpreadSheetRegisterDialogs();
}

TEST_F(TDialogsTest, FindAndReplaceIsOneModelessWindow) {
  Sheet().CreateCell(0, 0)->SetText(u"aaa");
  ShowFindAndReplaceDialog(Book, 0);
  TdxSpreadSheetFindAndReplaceDialogForm* dialog = dxSpreadSheetFindAndReplaceDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->btnReplace().isVisible());
  // The second argument selects the page: 0 hides the Replace button and 1 shows it. The second
  // call reuses the open window, so the pointer stays the same.
  ShowFindAndReplaceDialog(Book, 1);
  EXPECT_EQ(dxSpreadSheetFindAndReplaceDialog(), dialog);
  EXPECT_TRUE(dialog->btnReplace().isVisible());

  dialog->cmbWhatFind().setEditText(QStringLiteral("a"));
  dialog->cmbWithReplace().setEditText(QStringLiteral("b"));
  dialog->btnReplaceAll().click();
  EXPECT_EQ(Sheet().GetCell(0, 0)->AsString(), u"bbb");
  // Occurrences are counted, not cells: the one cell "aaa" holds three matches, hence 3
  // replacements.
  EXPECT_EQ(Messages, QStringList{QStringLiteral("All done. 3 replacement(s) were made.")});
  // The replacement text is kept for the next command.
  EXPECT_EQ(dialog->cmbWithReplace().findText(QStringLiteral("b")), 0);

  Messages.clear();
  dialog->cmbWhatFind().setEditText(QStringLiteral("zzz"));
  dialog->btnReplaceAll().click();
  EXPECT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("A match for replacement cannot be found")));

  // The search text is still "zzz", which has no match, yet the message expected now is the one
  // about protection. Protection therefore takes precedence over a failed search.
  Sheet().OptionsProtection().SetProtected(true);
  Messages.clear();
  dialog->btnReplaceAll().click();
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("You cannot use this command on a protected sheet")));
}

TEST_F(TDialogsTest, FindAllListsTheMatchesAndAClickActivatesOne) {
  Book.AddSheet()->SetCaption(u"Second");
  Sheet(0).CreateCell(0, 0)->SetText(u"x");
  Sheet(1).CreateCell(4, 2)->SetText(u"x");
  // Hidden on purpose: the search must still find its cell, and activating that result has to show
  // the sheet first.
  Sheet(1).SetVisible(false);
  ShowFindAndReplaceDialog(Book, 0);
  TdxSpreadSheetFindAndReplaceDialogForm& dialog = *dxSpreadSheetFindAndReplaceDialog();
  dialog.cmbWhatFind().setEditText(QStringLiteral("x"));
  // Index 1 widens the search beyond the active sheet, so matches on both sheets are listed.
  dialog.cmbWithinRange().setCurrentIndex(1);
  dialog.FindAll();
  ASSERT_EQ(dialog.mcFindAllResults().topLevelItemCount(), 2);
  EXPECT_EQ(dialog.lbFoundCellsInfo().text(), QStringLiteral(" 2 cell(s) found"));
  QTreeWidgetItem* second = dialog.mcFindAllResults().topLevelItem(1);
  EXPECT_EQ(second->text(0), QStringLiteral("Second"));
  // Row 4 and column 2 count from zero, so the address shown is column C, row 5.
  EXPECT_EQ(second->text(2), QStringLiteral("$C$5"));
  dialog.ActivateResult(second);
  EXPECT_TRUE(Sheet(1).Visible());
  EXPECT_EQ(Book.ActiveSheetIndex(), 1);
  EXPECT_EQ(Sheet(1).Selection().FocusedRow(), 4);
}

}  // namespace

namespace {

// The picture chooser of Insert Picture speaks the interface's language, and its detail view fits
// the type and date columns to their texts (a Russian type, "Изображение PNG", is longer than the
// column the toolkit makes for English).
TEST_F(TDialogsTest, ThePictureChooserIsInRussianAndFitsItsColumns) {
  // Created before the action and the dialog, so that both take their texts while Russian is in
  // force; the scope lasts until the test returns.
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  String title;
  dxSpreadSheetContainerDialogHooks().ChoosePictureFile =
      [&, chooser = dxSpreadSheetContainerDialogHooks().ChoosePictureFile](const String& ATitle,
                                                                           String& AFileName) {
        title = ATitle;
        return chooser(ATitle, AFileName);
      };
  // A guard rather than a last statement, because the ASSERTs below can return early, and the
  // wrapper refers to locals of this test.
  const platform::ScopeExit hooks([] { dxSpreadSheetRegisterDialogs(); });
  QString caption;
  QStringList filters;
  std::vector<QHeaderView::ResizeMode> modes;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // Leaves the results empty if another widget is modal, so the comparisons below fail instead
    // of a null pointer being used.
    if (dialog == nullptr) return;
    caption = dialog->windowTitle();
    filters = dialog->nameFilters();
    // Looks up Qt's own detail view by its object name. If it is not found, modes stays empty and
    // the comparison with two entries fails.
    if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
      for (const int column : {2, 3}) modes.push_back(list->header()->sectionResizeMode(column));
    dialog->reject();
  });
  TdxSpreadSheet book;
  TdxSpreadSheetActionTarget target(book);
  TdxSpreadSheetInsertPicture insert;
  // Execute returns true although the chooser was cancelled, so its result does not say that a
  // picture was inserted; the container count does.
  ASSERT_TRUE(insert.Execute(&target));
  EXPECT_EQ(title, u"Вставка изображения");
  EXPECT_EQ(caption, QStringLiteral("Вставка изображения"));
  ASSERT_EQ(filters.size(), 2);
  EXPECT_EQ(filters[0], QStringLiteral("Изображения (*.png *.jpg *.jpeg *.bmp *.gif)"));
  EXPECT_EQ(filters[1], QStringLiteral("Все файлы (*)"));
  EXPECT_EQ(modes, (std::vector<QHeaderView::ResizeMode>{QHeaderView::ResizeToContents,
                                                         QHeaderView::ResizeToContents}));
  EXPECT_TRUE(book.ActiveSheetAsTable()->Containers().Count() == 0);  // cancelled: nothing inserted
}

}  // namespace
