/*
 * Drives the merge options, insert merge field, range permission and floating object layout forms
 * the way a user would, then checks what they leave in the document or in their parameters. Modal
 * forms are handled in a callback, passed to RunWith along with a command's ClassInfo or installed
 * directly as the form runner, and the checks after the call see the finished result. The insert
 * merge field window is modeless, so its tests open it through the control and process events
 * themselves. Each test loads its RTF first, because the later positions, counts and selections
 * refer to that text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/dialogs/FloatingObjectLayoutFormController.h"
#include "richedit/dialogs/MergeFormCommands.h"
#include "richedit/dialogs/RangeEditingPermissionsFormController.h"
#include "richedit/dialogs/qt/FloatingObjectLayoutDialogForm.h"
#include "richedit/dialogs/qt/MergeDialogForms.h"
#include "richedit/dialogs/qt/RangeEditingPermissionsForm.h"
#include "richedit/dialogs/qt/tests/DialogFormTestSupport.h"
#include "richedit/dialogs/qt/tests/FormKeyboardSupport.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/RangePermission.h"

namespace {

// The paragraph is "a", the picture, then "b", so the picture is at position 1 and the selection 1
// to 2 covers exactly it. Its own size is 1 by 1 pixel, while the goal size is 2880 by 1440 twips,
// or 2" by 1". The two ratios differ on purpose of use: the locked-ratio check below depends on
// which one the form takes.
const String kPictureRtf =
    u"{\\rtf1 a{\\pict\\pngblip\\picw1\\pich1\\picwgoal2880\\pichgoal1440 "
    u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
    u"0002870180eb47ba920000000049454e44ae426082}b\\par}";

// Adds a two-column record source and document helpers to the shared dialog fixture. Forms opened
// here work on the fixture's Control and Model.
class TdxObjectAndMergeFormsTest : public TdxDialogFormTestBase {
 protected:
  void TearDown() override {
    // The handler table outlives a single test, and the file merge test stores a lambda there that
    // refers to its own locals. Clearing it stops a later test from calling into a stack frame
    // that is gone.
    MergeDialogHandlers().SaveFile = nullptr;
    TdxDialogFormTestBase::TearDown();
  }
  // The values of a record follow the order of the column names, so Ann belongs to First Name and
  // Oslo to City. One name has a blank and the other has none, which gives the insert test both a
  // quoted and an unquoted field code.
  void BindRecords() {
    auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"First Name", u"City"});
    records->AddRecord({platform::Variant(String(u"Ann")), platform::Variant(String(u"Oslo"))});
    Model().MailMergeOptions()->SetDataSource(records);
  }
  // Goes through the control instead of building the form, so that the control's tracking of its
  // one window is exercised too. The result is null when the control holds no form of this type,
  // so callers assert on it before using it.
  TdxRichEditInsertMergeFieldForm* OpenInsertMergeField() {
    Control->ShowInsertMergeFieldForm();
    QApplication::processEvents();
    return dynamic_cast<TdxRichEditInsertMergeFieldForm*>(Control->InsertMergeFieldForm());
  }
  void Select(int32_t AStart, int32_t AEnd) {
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(AStart);
    selection->SetEnd(AEnd);
  }
  // Counts the fields by their code text, which GetPlainText includes. Moving on by one character
  // after a hit cannot count a field twice, as the keyword does not overlap itself. The result is
  // 0 when there is no field.
  int32_t MergeFieldCount() {
    const String text = Main().GetPlainText(0, Main().DocumentEndLogPosition());
    int32_t count = 0;
    for (size_t at = text.find(u"MERGEFIELD"); at != String::npos; at = text.find(u"MERGEFIELD", at + 1))
      ++count;
    return count;
  }
};

TEST_F(TdxObjectAndMergeFormsTest, MergeOptionsOpenOnTheGivenChoicesAndOkReturnsThem) {
  Load(u"{\\rtf1 abc\\par}", 0, 0);
  TdxMergeOptionsFormControllerParameters parameters;
  parameters.Control = Control;
  parameters.MergeRecordsParameters = {TdxRichEditMergeRecords::Selected, TdxMergeDestination::File};
  bool accepted = false;
  // This runner takes the place of the normal modal execution, so the lambda has to show the form,
  // send it input and hand back its result. The cast relies on MergeOptions opening no other form
  // here.
  TdxRichEditDialogForms::Runner() = [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditMergeOptionsDialogForm&>(AForm);
    form.show();
    // Qt gives keyboard focus only within the active window. Without the activation and the event
    // processing after it, the key presses and focus checks below would have no reliable target.
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Merge Options"));
    EXPECT_TRUE(form.SelectedRecordsButton()->isChecked());
    EXPECT_TRUE(form.ToFileButton()->isChecked());
    // Keyboard alone: every control once, both groups reached by their accelerators.
    const std::set<QWidget*> stops = TabStops(form);
    FocusTarget(*stops.begin())->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const std::vector<QWidget*> cycle = FocusCycle(false);
    // The comparison is between sets, so it demands that Tab reaches every expected control but
    // leaves the order open.
    EXPECT_EQ(std::set<QWidget*>(cycle.begin(), cycle.end()), stops);
    // Focus starts on OK, outside both groups, so that only the accelerator can have brought it to
    // the radio button.
    form.OkButton()->setFocus();
    Key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(FocusedControl(), form.AllRecordsButton());
    // Space checks the focused radio button. On one that is already checked it changes nothing, so
    // the step holds whether or not the accelerator has checked it.
    Key(Qt::Key_Space);
    Key(Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(FocusedControl(), form.ToWindowButton());
    Key(Qt::Key_Space);
    // Return is pressed while a radio button has the focus, so it must act through the form's
    // default button. The hidden form and the Accepted result show that it did.
    Key(Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    accepted = form.result() == QDialog::Accepted;
    return form.result();
  };
  EXPECT_TRUE(MergeDialogHandlers().MergeOptions(parameters));
  EXPECT_TRUE(accepted);
  // Both values started out different, as Selected and File, so each of them must have travelled
  // from the form back into the parameters. The window choice is stored as NewTab.
  EXPECT_EQ(parameters.MergeRecordsParameters.MergeRecords, TdxRichEditMergeRecords::All);
  EXPECT_EQ(parameters.MergeRecordsParameters.MergeDestination, TdxMergeDestination::NewTab);
}

TEST_F(TdxObjectAndMergeFormsTest, MergeOptionsOkWithoutChangesAndEscape) {
  Load(u"{\\rtf1 abc\\par}", 0, 0);
  TdxMergeOptionsFormControllerParameters parameters;
  parameters.Control = Control;
  parameters.MergeRecordsParameters = {TdxRichEditMergeRecords::Selected, TdxMergeDestination::File};
  {
    // The inner block destroys this form before the next one is built on the same parameters.
    // Escape must leave them alone, or the second half would start from other values.
    TdxRichEditMergeOptionsDialogForm form(Control, parameters, TdxRichEditDocumentUnit::Inch);
    form.show();
    QApplication::processEvents();
    form.ToWindowButton()->setFocus();
    Key(Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_EQ(parameters.MergeRecordsParameters.MergeRecords, TdxRichEditMergeRecords::Selected);
  // Nothing is touched before OK, so Selected and File must survive the trip into the controls and
  // back. A form that opened on fixed defaults would write those instead.
  TdxRichEditMergeOptionsDialogForm form(Control, parameters, TdxRichEditDocumentUnit::Inch);
  form.show();
  QApplication::processEvents();
  form.OkButton()->click();
  EXPECT_EQ(parameters.MergeRecordsParameters.MergeRecords, TdxRichEditMergeRecords::Selected);
  EXPECT_EQ(parameters.MergeRecordsParameters.MergeDestination, TdxMergeDestination::File);
}

TEST_F(TdxObjectAndMergeFormsTest, MergeToAFileThroughTheFormsWritesTheChosenFile) {
  // The field's stored result is "x", so "Oslo" can reach the output only if the merge fills the
  // field from the record.
  Load(u"{\\rtf1 Dear {\\field{\\*\\fldinst MERGEFIELD City}{\\fldrslt x}}.\\par}", 0, 0);
  BindRecords();
  // The process id in the name keeps test runs that overlap from using the same file. Removing the
  // file beforehand ensures that a leftover from an earlier run cannot satisfy the check.
  const String file = (std::filesystem::temp_directory_path() /
                       (std::to_string(QCoreApplication::applicationPid()) + "-form-merge.rtf"))
                          .u16string();
  std::filesystem::remove(std::filesystem::path(file));
  TdxSaveFileDialog shown;
  // Plays the user's part in the save dialog. It copies the settings as they arrive, before it
  // changes anything, then supplies the name and returns true for a confirmed choice.
  MergeDialogHandlers().SaveFile = [&](IdxRichEditControl*, TdxSaveFileDialog& ADialog) {
    shown = ADialog;
    ADialog.FileName = file;
    return true;
  };
  EXPECT_TRUE(RunWith(TdxShowMergeDatabaseRecordsFormCommand::ClassInfo(), [](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditMergeOptionsDialogForm&>(AForm);
    EXPECT_TRUE(form.AllRecordsButton()->isChecked());
    EXPECT_TRUE(form.ToWindowButton()->isChecked());
    form.ToFileButton()->click();
    form.OkButton()->click();
  }));
  // The target does not exist yet, so a dialog that insisted on an existing file could not accept
  // it.
  EXPECT_FALSE(shown.CheckFileExists);
  std::ifstream written(std::filesystem::path(file), std::ios::binary);
  // If no file was written, the stream fails to open and the text is empty, so the search for
  // "Oslo" fails as it should.
  const std::string text{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("Oslo"), std::string::npos);
  std::filesystem::remove(std::filesystem::path(file));
}

TEST_F(TdxObjectAndMergeFormsTest, WithoutADataSourceTheFieldListIsEmptyAndInsertOff) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  TdxRichEditInsertMergeFieldForm* form = OpenInsertMergeField();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Insert Merge Field"));
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->FieldList()->count(), 0);
  EXPECT_FALSE(form->InsertButton()->isEnabled());
  // Calling the method directly goes past the disabled button, so the method itself has to cope
  // with a list that has no current item.
  form->InsertSelectedField();
  EXPECT_EQ(MergeFieldCount(), 0);
}

TEST_F(TdxObjectAndMergeFormsTest, InsertTwiceGivesTwoFieldsAndTheWindowStaysOne) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  BindRecords();
  TdxRichEditInsertMergeFieldForm* form = OpenInsertMergeField();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->FieldList()->count(), 2);
  EXPECT_EQ(form->FieldList()->item(0)->text(), QStringLiteral("First Name"));
  EXPECT_TRUE(form->InsertButton()->isEnabled());
  EXPECT_EQ(form->FieldList()->currentRow(), 0);
  form->InsertButton()->click();
  form->FieldList()->setCurrentRow(1);
  // Item rectangles are known only after the list has been laid out. Forcing the layout here makes
  // the click point valid, and the assertion on the rectangle stops the test if it is still empty.
  form->FieldList()->doItemsLayout();
  const QPoint point = form->FieldList()->visualItemRect(form->FieldList()->item(1)).center();
  ASSERT_FALSE(form->FieldList()->visualItemRect(form->FieldList()->item(1)).isEmpty());
  // A single click may only select. The total of 2 proves it: one field comes from the Insert
  // button and one from the double click, and an insertion on the single click would raise the
  // count.
  QTest::mouseClick(form->FieldList()->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseDClick(form->FieldList()->viewport(), Qt::LeftButton, {}, point);
  QApplication::processEvents();
  EXPECT_EQ(MergeFieldCount(), 2);
  const String text = Main().GetPlainText(0, Main().DocumentEndLogPosition());
  EXPECT_NE(text.find(u"MERGEFIELD \"First Name\""), String::npos) << "a name with a blank is quoted";
  EXPECT_NE(text.find(u"MERGEFIELD City"), String::npos);
  EXPECT_TRUE(form->isVisible());
  // A second show brings up the same window.
  EXPECT_EQ(OpenInsertMergeField(), form);
  // Close frees it; the control forgets it and the next show makes a new one.
  QPointer<QWidget> closed = form;
  form->CloseButton()->click();
  QApplication::processEvents();
  // A widget released through deleteLater waits for a deferred delete event, which processEvents
  // does not deliver outside a running event loop. It is sent explicitly, and the QPointer then
  // shows the destruction without touching the freed form.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  EXPECT_EQ(Control->InsertMergeFieldForm(), nullptr);
  TdxRichEditInsertMergeFieldForm* again = OpenInsertMergeField();
  ASSERT_NE(again, nullptr);
  again->close();
}

TEST_F(TdxObjectAndMergeFormsTest, ACustomizeHandlerDecidesTheNamesShown) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  BindRecords();
  bool empty = true;
  // One handler serves both halves of the test. It reads the flag by reference each time it is
  // called, so changing the flag later changes the answer without a new subscription.
  Control->OnCustomizeMergeFields.Subscribe([&](TdxCustomizeMergeFieldsEventArgs& AArgs) {
    if (empty) {
      AArgs.SetMergeFieldsNames({});
      return;
    }
    TdxCustomizeMergeFieldsEventArgs::TNames names = AArgs.MergeFieldsNames();
    names.front()->SetDisplayName(u"Имя");
    // Passing on only the first name drops City, so the list shrinks from two entries to one while
    // that entry also gets a new caption.
    AArgs.SetMergeFieldsNames({names.front()});
  });
  TdxRichEditInsertMergeFieldForm* form = OpenInsertMergeField();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->FieldList()->count(), 0);
  EXPECT_FALSE(form->InsertButton()->isEnabled());
  empty = false;
  // Filling the list again asks the handler again, so the open window picks up the new names.
  form->FillList();
  ASSERT_EQ(form->FieldList()->count(), 1);
  EXPECT_EQ(form->FieldList()->item(0)->text(), QString::fromUtf16(u"Имя"));
  form->InsertSelectedField();
  EXPECT_NE(Main().GetPlainText(0, Main().DocumentEndLogPosition()).find(u"MERGEFIELD \"First Name\""),
            String::npos)
      << "the field keeps the column's name";
  form->close();
}

TEST_F(TdxObjectAndMergeFormsTest, MoreUsersAddsValidNamesToTheSortedListAndWarnsOfTheRest) {
  // The protected range covers "bc", positions 1 to 3, and the selection matches it. The one user
  // in the table therefore starts out checked.
  Load(
      u"{\\rtf1{\\*\\protusertbl{zed@example.com}}a{\\*\\protstart 0100000000000000}bc"
      u"{\\*\\protend 0100000000000000}d\\par}",
      1, 3);
  QString typed = QStringLiteral("ann@example.com;Bad@example.com");
  // The callback is entered twice, one call inside the other. Clicking More users opens an input
  // box through the same runner while the permissions form is still being handled, and the cast
  // tells the two apart.
  EXPECT_TRUE(RunWith(TdxShowRangeEditingPermissionsFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto* form = dynamic_cast<TdxRangeEditingPermissionsForm*>(&AForm);
    if (form == nullptr) {
      // The input box of More users: the entry, then OK.
      QLineEdit* edit = AForm.findChild<QLineEdit*>();
      // Inside the lambda, ASSERT_NE returns from the callback only and not from the whole test.
      ASSERT_NE(edit, nullptr);
      edit->setText(typed);
      static_cast<TdxRichEditCustomDialogForm&>(AForm).OkButton()->click();
      return;
    }
    EXPECT_TRUE(form->MoreUsersButton()->isVisible());
    ASSERT_EQ(form->UserList()->count(), 1);
    EXPECT_EQ(form->UserList()->item(0)->checkState(), Qt::Checked);
    form->MoreUsersButton()->click();
    ASSERT_EQ(form->UserList()->count(), 2);
    // The new name sorts before the existing one, so it takes row 0 and the old entry moves to row
    // 1. Its check mark has to move along with it. The capitalized name is refused, which leaves
    // two rows and one warning.
    EXPECT_EQ(form->UserList()->item(0)->text(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(form->UserList()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form->UserList()->item(1)->checkState(), Qt::Checked);
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0].substr(0, 21), u"Some of the users you");
    // Check the new user and Apply: the dialog stays, the document has both.
    form->UserList()->item(0)->setCheckState(Qt::Checked);
    form->ApplyButton()->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Main().RangePermissions()->Count(), 2);
    // Apply has already written both permissions. OK follows with nothing changed, so the count
    // must stay at 2 afterwards and no range may be added again.
    form->OkButton()->click();
  }));
  EXPECT_EQ(Main().RangePermissions()->Count(), 2);
}

TEST_F(TdxObjectAndMergeFormsTest, AnInlinePictureOpensWithoutPositionAndSquareFloatsIt) {
  Load(kPictureRtf, 1, 2);
  // The position in the undo history is kept to prove that everything OK does, including turning
  // an inline picture into a floating one, is recorded as a single step.
  const int32_t index = Model().History()->CurrentIndex();
  EXPECT_TRUE(RunWith(TdxShowFloatingObjectLayoutOptionsFormCommand::ClassInfo(), [](QDialog& AForm) {
    auto& form = static_cast<TdxFloatingObjectLayoutDialogForm&>(AForm);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Layout"));
    EXPECT_EQ(form.Tabs()->currentIndex(), 1) << "it opens on Text Wrapping";
    EXPECT_FALSE(form.PositionPage()->isEnabled());
    // An inline picture has no floating wrap type, so none of the six presets may appear chosen.
    for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(form.PresetButton(i)->isChecked());
    form.PresetButton(0)->click();
    EXPECT_TRUE(form.PositionPage()->isEnabled());
    EXPECT_TRUE(form.PresetButton(0)->isChecked());
    form.OkButton()->click();
  }));
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  Select(1, 2);
  // Floating the picture puts an anchor run where the inline picture was. The run is looked up
  // afresh at position 1, and the cast gives null if the picture is still inline.
  auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(
      Main().Runs()->GetItem(Main().FindRunInfo(1, 1)->Start().RunIndex()));
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->FloatingObjectProperties()->TextWrapType(), TdxFloatingObjectTextWrapType::Square);
}

TEST_F(TdxObjectAndMergeFormsTest, TypingARotationTurnsToInFrontOfTextAndLockedSizesFollow) {
  Load(kPictureRtf, 1, 2);
  EXPECT_TRUE(RunWith(TdxShowFloatingObjectLayoutOptionsFormCommand::ClassInfo(), [](QDialog& AForm) {
    auto& form = static_cast<TdxFloatingObjectLayoutDialogForm&>(AForm);
    form.Tabs()->setCurrentIndex(2);
    TypeInto(form.RotationEdit(), QStringLiteral("30"));
    EXPECT_TRUE(form.PresetButton(5)->isChecked()) << "in front of text";
    EXPECT_TRUE(form.PositionPage()->isEnabled());
    // Unchecking first makes the state known, so the click surely ends in the checked state. The
    // click also sends the signals of a real user action, which setChecked does not do in full.
    form.LockAspectRatioBox()->setChecked(false);
    form.LockAspectRatioBox()->click();
    // The ratio must come from the picture's own 1 by 1 size. The 2" by 1" goal size would turn a
    // height of 0.5" into a width of 1".
    TypeInto(form.HeightEdit(), QStringLiteral("0.5"));
    // The picture's own size is square: a locked ratio makes the width follow.
    EXPECT_EQ(FromQString(form.WidthEdit()->Text()), u"0.5\"");
    // A disabled offset edit with a bad text does not stop OK.
    form.HorizontalPositionEdit()->SetText(QStringLiteral("abc"));
    EXPECT_FALSE(form.HorizontalPositionEdit()->isEnabled());
    form.OkButton()->click();
    EXPECT_FALSE(form.isVisible());
  }));
  Select(1, 2);
  auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(
      Main().Runs()->GetItem(Main().FindRunInfo(1, 1)->Start().RunIndex()));
  ASSERT_NE(anchor, nullptr);
  // Rotation is stored in 60000ths of a degree: 30 * 60000 = 1800000. The height is in twips, 1440
  // to the inch, so 0.5" gives 720.
  EXPECT_EQ(anchor->Shape()->Rotation(), 1800000);
  // In front of text is stored as wrap type None, meaning that the text does not wrap around the
  // object.
  EXPECT_EQ(anchor->FloatingObjectProperties()->TextWrapType(), TdxFloatingObjectTextWrapType::None);
  EXPECT_EQ(anchor->FloatingObjectProperties()->ActualHeight(), 720);
  EXPECT_TRUE(Warnings.empty());
}

TEST_F(TdxObjectAndMergeFormsTest, AnOutOfRangeSizeKeepsTheLayoutDialogOpen) {
  Load(kPictureRtf, 1, 2);
  // Comparing dumps of the whole document catches any partial change, not just one to the
  // picture's height.
  const std::string before = Dump();
  EXPECT_FALSE(RunWith(TdxShowFloatingObjectLayoutOptionsFormCommand::ClassInfo(), [](QDialog& AForm) {
    auto& form = static_cast<TdxFloatingObjectLayoutDialogForm&>(AForm);
    // 40" is a well-formed measurement but above the 22" limit, so it is the range check that
    // refuses it. The form is still open when the callback returns, and RunWith therefore reports
    // false.
    form.HeightEdit()->SetText(QStringLiteral("40\""));
    form.OkButton()->click();
    EXPECT_TRUE(form.isVisible());
  }));
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0], u"The measurement must be between 0\" and 22\".");
  EXPECT_EQ(Dump(), before);
}

}  // namespace
