/*
 * Runs the list and table dialogs against a live control and checks both the forms and the
 * document they change. A test typically loads RTF, selects text or cells, installs a script with
 * OnForms and then executes the command that opens the dialog. OnForms puts the script in place of
 * the modal loop, so it has to come before Run; a dialog opened from within another passes through
 * the same runner with the next index. Format settings, the command registry, the handlers and the
 * runner are shared between tests, so SetUp and TearDown install and withdraw them around each
 * one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/core/FormatSettings.h"
#include "platform/core/Localizer.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/commands/ListCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/dialogs/ListFormCommands.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/qt/BorderShadingDialogForm.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/ListCustomizeDialogForms.h"
#include "richedit/dialogs/qt/NumberingListDialogForm.h"
#include "richedit/dialogs/qt/NumberingListPreview.h"
#include "richedit/dialogs/qt/TableCellsDialogForms.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/DocumentDump.h"

namespace {

// Pending events are processed before returning, so that a check on the next line sees what the
// key caused, queued updates included.
void PressKey(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
  QTest::keyClick(ATarget, static_cast<Qt::Key>(AKey), AModifiers);
  QApplication::processEvents();
}

// Sends one key click per character, as a user would type, so input filters see each character
// separately. Characters go through toLatin1, so the text must stay within Latin-1.
void TypeText(QWidget* ATarget, const QString& AText) {
  for (const QChar c : AText) QTest::keyClick(ATarget, c.toLatin1());
  QApplication::processEvents();
}

// Gives a cell single borders 10 twips wide on its top, left, bottom and right sides. It has to
// stand before the \cellx that closes the cell's definition.
const char kBoxedCell[] =
    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";

// A table of ARows × ACells boxed cells, then a paragraph.
String BoxedTableRtf(int32_t ARows, int32_t ACells) {
  std::string rtf = "{\\rtf1";
  for (int32_t r = 0; r < ARows; ++r) {
    // RTF wants the whole row described before its contents: \trowd starts afresh, then each cell
    // gets its borders and its right edge in twips. Two cells end at 2000 and 4000, so each is
    // 2000 wide.
    rtf += "\\trowd";
    for (int32_t c = 0; c < ACells; ++c)
      rtf += std::string(kBoxedCell) + "\\cellx" + std::to_string((c + 1) * 2000);
    rtf += "\\intbl";
    for (int32_t c = 0; c < ACells; ++c) rtf += " x\\cell";
    rtf += "\\row";
  }
  // \pard ends the table formatting, so "end" becomes an ordinary paragraph after the table rather
  // than text in a cell.
  return platform::FromUtf8(rtf + "\\pard end\\par}");
}

class TdxListTableDialogFormsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows a single application object per process, so one made by an earlier suite is used
    // again.
    if (QApplication::instance() == nullptr) new office_testing::TdxTestApplication("richedit-dialogs");
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void SetUp() override {
    FSavedSettings = platform::FormatSettings::Default();
    // The tests enter measures such as 0.25" with a decimal point, so the machine's own regional
    // settings must not decide how they are read. The previous default is kept for TearDown.
    platform::FormatSettings::SetDefault(platform::FormatSettings::Invariant());
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    Forms = RegisterRichEditDialogForms();
    Forms->SetMeasurementUnit(TdxRichEditDocumentUnit::Inch);
    // Warnings are collected as text instead of being shown, which lets a test check their wording
    // and number.
    TdxRichEditCustomDialogForm::WarningHandler() = [this](QWidget*, const QString& AText) {
      Warnings.push_back(AText.toStdU16String());
    };
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    Control = new TdxRichEditControl(Window.get());
    layout->addWidget(Control);
    Window->resize(500, 400);
    Window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // Puts back the real modal loop, since the scripted runner holds a pointer to this fixture and
    // references to a test's local variables.
    TdxRichEditDialogForms::Runner() = [](QDialog& AForm) { return AForm.exec(); };
    // Destroys the control along with its parent window while the commands and handlers are still
    // registered.
    Window.reset();
    SetRichEditDialogForms(nullptr);
    NumberingListFormHandler() = nullptr;
    TableDialogHandlers() = TdxTableDialogHandlers();
    TdxControlCommandRegistry::Clear();
    platform::FormatSettings::SetDefault(FSavedSettings);
  }
  TdxDocumentModel& Model() const { return *Control->DocumentModel(); }
  TdxPieceTable& Main() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  TdxParagraph* Paragraph(int32_t AIndex) const { return Main().Paragraphs()->GetItem(AIndex); }
  std::string Dump() const { return CanonicalDocumentDump(*Control->InnerControl()); }
  // The selection is set after the text, because its offsets refer to the newly loaded document.
  // Equal start and end give a caret.
  void Load(const String& ARtf, int32_t AStart, int32_t AEnd) {
    Control->InnerControl()->SetRtfText(ARtf);
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(AStart);
    selection->SetEnd(AEnd);
  }
  // Selects the block between two corner cells of the document's first table. Indexes start at 0,
  // and the table must exist, so Load comes first.
  void SelectCells(int32_t AFromRow, int32_t AFromCell, int32_t AToRow, int32_t AToCell) {
    TdxTable* table = Main().Tables()->First();
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->ManuallySetTableSelectionStructureAndChangeSelection(
        table->Rows()->Items(AFromRow)->Cells()->Items(AFromCell),
        table->Rows()->Items(AToRow)->Cells()->Items(AToCell));
  }
  // Returns only when the command has finished. A dialog it opens is played through by the runner
  // during Execute, so the document can be checked straight afterwards.
  void Run(const TdxCommandClass& AClass) {
    std::unique_ptr<TdxControlCommand> command = AClass.Create(Control);
    command->Execute();
    QApplication::processEvents();
  }
  // Runs AScript on each form shown (the first argument counts the forms opened so far); a form
  // still open afterwards counts as Cancel.
  void OnForms(std::function<void(QDialog&, int)> AScript) {
    TdxRichEditDialogForms::Runner() = [this, AScript](QDialog& AForm) {
      // The number is taken before the script runs, because the script may open a second dialog
      // and enter this runner again: the outer form keeps 0 while the inner one gets 1.
      const int index = FOpened++;
      AForm.show();
      QApplication::processEvents();
      AScript(AForm, index);
      QApplication::processEvents();
      // A form that its script closed reports its own result, for example Accepted after OK. One
      // still visible was never confirmed, so the command gets Rejected and the form is hidden
      // here.
      const int result = AForm.isVisible() ? QDialog::Rejected : AForm.result();
      AForm.hide();
      return result;
    };
  }

  platform::FormatSettings FSavedSettings;
  std::shared_ptr<TdxRichEditDialogForms> Forms;
  std::unique_ptr<QWidget> Window;
  // Owned by Window as a child widget, so the pointer is no longer valid once Window is reset.
  TdxRichEditControl* Control = nullptr;
  std::vector<String> Warnings;
  // Counts the forms over the whole test, not per Run; a test that loops has to set it back to 0
  // itself.
  int FOpened = 0;
};

TEST_F(TdxListTableDialogFormsTest, NewDocumentGalleriesShowNoneAndOneTemplateList) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  // Checks inside the script would pass unnoticed if no dialog opened; this flag proves that the
  // script ran to its end.
  bool checked = false;
  OnForms([&](QDialog& AForm, int) {
    auto& form = static_cast<TdxRichEditNumberingListDialogForm&>(AForm);
    for (const TdxNumberingListTab tab :
         {TdxNumberingListTab::Bulleted, TdxNumberingListTab::Numbered, TdxNumberingListTab::OutlineNumbered})
      EXPECT_EQ(form.Gallery(tab)->count(), 2);
    EXPECT_EQ(form.ActiveTab(), TdxNumberingListTab::Bulleted);
    EXPECT_EQ(form.ActiveGallery()->currentRow(), 0);
    EXPECT_FALSE(form.CustomizeButton()->isEnabled());
    form.ActiveGallery()->setCurrentRow(1);
    EXPECT_TRUE(form.CustomizeButton()->isEnabled());
    form.ActiveGallery()->setCurrentRow(0);
    EXPECT_FALSE(form.CustomizeButton()->isEnabled());
    // The galleries paint their lists: the template's bullets leave ink in the item.
    const QImage item =
        PaintNumberingListPreview(form.Gallery(TdxNumberingListTab::Numbered)->ListAt(1),
                                  TdxRichEditNumberingType::Simple, 0, QSize(120, 120), QString());
    // Scans only the left 30 of the 120 columns and counts pixels with a grey value below 100.
    // Asking for more than 10 keeps a few stray pixels from passing as drawn text.
    int dark = 0;
    for (int y = 0; y < item.height(); ++y)
      for (int x = 0; x < 30; ++x) dark += qGray(item.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
    checked = true;
  });
  Run(TdxShowNumberingListFormCommand::ClassInfo());
  EXPECT_TRUE(checked);
}

TEST_F(TdxListTableDialogFormsTest, NoneAndOkRemovesTheNumbering) {
  // The document is "a", mark, "b", mark at 0 to 3, so the selection 0 to 3 reaches both
  // paragraphs.
  Load(u"{\\rtf1 a\\par b\\par}", 0, 3);
  TdxInsertSimpleListCommand(Control).Execute();
  ASSERT_TRUE(Paragraph(0)->IsInList());
  const int32_t index = Model().History()->CurrentIndex();
  OnForms([&](QDialog& AForm, int) {
    auto& form = static_cast<TdxRichEditNumberingListDialogForm&>(AForm);
    EXPECT_EQ(form.ActiveTab(), TdxNumberingListTab::Numbered);
    EXPECT_EQ(form.ActiveGallery()->currentRow(), 1);
    form.ActiveGallery()->setCurrentRow(0);
    form.OkButton()->click();
  });
  Run(TdxShowNumberingListFormCommand::ClassInfo());
  EXPECT_FALSE(Paragraph(0)->IsInList());
  EXPECT_FALSE(Paragraph(1)->IsInList());
  // Both paragraphs lose their numbering in a single history step, so one undo brings it back.
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
}

TEST_F(TdxListTableDialogFormsTest, SelectionOverTwoListsDisablesBothRadios) {
  // The paragraphs start at 0, 2, 4 and 6. The first two are numbered through 0 to 3 and the last
  // two bulleted through 4 to 7; the final selection, 2 to 5, then takes in "b" and "c", one
  // paragraph of each list.
  Load(u"{\\rtf1 a\\par b\\par c\\par d\\par}", 0, 3);
  TdxInsertSimpleListCommand(Control).Execute();
  auto* selection = static_cast<TdxSelection*>(Model().Selection());
  selection->SetStart(4);
  selection->SetEnd(7);
  TdxInsertBulletListCommand(Control).Execute();
  selection->SetStart(2);
  selection->SetEnd(5);
  OnForms([&](QDialog& AForm, int) {
    auto& form = static_cast<TdxRichEditNumberingListDialogForm&>(AForm);
    for (int tab = 0; tab < 3; ++tab) {
      form.Tabs()->setCurrentIndex(tab);
      EXPECT_FALSE(form.RestartNumberingButton()->isEnabled()) << tab;
      EXPECT_FALSE(form.ContinuePreviousListButton()->isEnabled()) << tab;
    }
  });
  Run(TdxShowNumberingListFormCommand::ClassInfo());
  // Without this check the test would also pass if the dialog never opened.
  EXPECT_EQ(FOpened, 1);
}

TEST_F(TdxListTableDialogFormsTest, CustomizeBulletedPositionsReachTheList) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  OnForms([&](QDialog& AForm, int AIndex) {
    if (AIndex == 0) {
      auto& form = static_cast<TdxRichEditNumberingListDialogForm&>(AForm);
      form.ActiveGallery()->setCurrentRow(1);
      // The click returns only after the customize dialog has been played through as form 1, so
      // the next line already sees the outcome of its OK.
      form.CustomizeButton()->click();
      EXPECT_FALSE(form.isVisible());  // OK in the customize dialog closes this one too
      return;
    }
    // The cast by reference throws if another kind of form was opened, so a wrong dialog fails the
    // test here.
    auto& customize = dynamic_cast<TdxRichEditBulletedListDialogForm&>(AForm);
    customize.AlignedEdit()->SetText(QStringLiteral("0.25\""));
    customize.IndentEdit()->SetText(QStringLiteral("0.5\""));
    customize.OkButton()->click();
  });
  Run(TdxShowNumberingListFormCommand::ClassInfo());
  ASSERT_EQ(FOpened, 2);
  ASSERT_TRUE(Paragraph(0)->IsInList());
  TdxNumberingList& list = *Model().NumberingLists()->GetItem(Paragraph(0)->GetNumberingListIndex());
  auto& level = *static_cast<TdxListLevel*>(list.AbstractNumberingList()->Levels().GetItem(0));
  // Lengths are in twips, 1440 to the inch: the text indent of 0.5" is 720. The number is aligned
  // at 0.25", so the first line hangs back by 720 - 360 = 360.
  EXPECT_EQ(level.LeftIndent(), 720);
  EXPECT_EQ(level.FirstLineIndent(), 360);
  EXPECT_EQ(level.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
}

// The numbered customize dialog alone, on a copy of the template's numbered list.
class TdxListCustomizeFormsTest : public TdxListTableDialogFormsTest {
 protected:
  // Takes the first simple list of the gallery and copies it into Scratch, so a test can edit the
  // levels without touching the list the gallery offers.
  TdxListLevelCollection& Levels() {
    TdxAbstractNumberingList* source =
        NumberingListGalleryLists(Control, TdxRichEditNumberingType::Simple).front();
    TdxAbstractNumberingList* copy =
        TdxNumberingListFormController::CreateAbstractNumberingListCopy(&Scratch, *source);
    return const_cast<TdxListLevelCollection&>(copy->OwnLevels());
  }
  // Holds the copied list. As a member it outlives the test body, and with it the form that works
  // on the levels.
  TdxDocumentModel Scratch;
};

TEST_F(TdxListCustomizeFormsTest, NumberFormatEditorShowsFieldsAndStoresPercentDoubled) {
  TdxListLevelCollection& levels = Levels();
  // Two placeholders, each followed by a full stop, make four items for the editor: field 0, '.',
  // field 1, '.'.
  levels.GetItem(0)->ListLevelProperties()->SetDisplayFormatString(u"%0:s.%1:s.");
  TdxSimpleNumberingListFormControllerParameters parameters;
  parameters.Control = Control;
  parameters.Levels = &levels;
  parameters.StartNumber = 1;
  TdxRichEditSimpleNumberingListDialogForm form(Window.get(), parameters, TdxRichEditDocumentUnit::Inch);
  form.show();
  QApplication::processEvents();
  TdxNumberFormatEdit* editor = form.NumberFormatEdit();
  EXPECT_EQ(editor->FieldCount(), 2);
  ASSERT_EQ(editor->Items().size(), 4U);
  // A plain character is marked as no field and carries -1 as its index. The outer parentheses
  // keep the macro from splitting its arguments at the commas within the braces.
  EXPECT_EQ(editor->Items()[1], (TdxNumberFormatItem{false, u'.', -1}));
  editor->setFocus();
  PressKey(editor, Qt::Key_End);
  TypeText(editor, QStringLiteral("%"));
  // A single '%' opens a placeholder in the format string, so the typed sign is stored as "%%".
  // The controller already has it before OK is pressed.
  EXPECT_EQ(form.Controller()->DisplayFormat(), u"%0:s.%1:s.%%");
  // The fields are drawn shaded: grey pixels where the first number stands.
  const QImage image = editor->grab().toImage();
  int shaded = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 3; x < 12; ++x) shaded += image.pixelColor(x, y) == QColor(210, 210, 210);
  EXPECT_GT(shaded, 0);
  form.OkButton()->click();
  EXPECT_EQ(levels.GetItem(0)->ListLevelProperties()->DisplayFormatString(), u"%0:s.%1:s.%%");
}

TEST_F(TdxListCustomizeFormsTest, InvalidStartIsRefusedAndBothDialogsStayOpen) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  bool bulletsStillOpen = false;
  OnForms([&](QDialog& AForm, int AIndex) {
    if (AIndex == 0) {
      auto& form = static_cast<TdxRichEditNumberingListDialogForm&>(AForm);
      form.Tabs()->setCurrentIndex(1);
      form.ActiveGallery()->setCurrentRow(1);
      form.CustomizeButton()->click();
      // Read right after the customize dialog was cancelled by the runner. Later the runner hides
      // this form as well, so the value has to be kept now.
      bulletsStillOpen = form.isVisible();
      return;
    }
    auto& customize = dynamic_cast<TdxRichEditSimpleNumberingListDialogForm&>(AForm);
    customize.StartEdit()->setText(QStringLiteral("abc"));
    customize.OkButton()->click();
    // The refused OK leaves the form visible, which the runner turns into Cancel; that is why the
    // document dump must come out unchanged.
    EXPECT_TRUE(customize.isVisible());
  });
  const std::string before = Dump();
  Run(TdxShowNumberingListFormCommand::ClassInfo());
  EXPECT_TRUE(bulletsStillOpen);
  ASSERT_EQ(Warnings.size(), 1U);
  EXPECT_EQ(Warnings[0], u"This is not a valid number.");
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxListTableDialogFormsTest, BordersOpenOnTheSelectionsPresetAndNoneClearsAllSides) {
  // A single cell has only outer lines and so matches the Box preset; a 2 by 2 block with every
  // cell boxed has inner lines too and matches All.
  struct TCase {
    int32_t Rows, Cells;
    TdxSetMode Mode;
  } cases[] = {{1, 1, TdxSetMode::Box}, {2, 2, TdxSetMode::All}};
  for (const TCase& c : cases) {
    Load(BoxedTableRtf(c.Rows, c.Cells), 0, 0);
    SelectCells(0, 0, c.Rows - 1, c.Cells - 1);
    // The count has to start again for each case, as each one opens its own dialog.
    FOpened = 0;
    OnForms([&](QDialog& AForm, int) {
      auto& form = static_cast<TdxRichEditBorderShadingDialogForm&>(AForm);
      EXPECT_TRUE(form.PresetButton(c.Mode)->isChecked());
      EXPECT_EQ(form.SideButton(TdxTableCellBorderLine::VerticalIn)->isVisible(), c.Cells > 1);
      // The preview draws the box: dark pixels along its top edge.
      const QImage preview = form.Preview()->grab().toImage();
      EXPECT_LT(qGray(preview.pixel(preview.width() / 2, 0)), 100);
      form.PresetButton(TdxSetMode::None)->click();
      form.OkButton()->click();
    });
    Run(TdxShowBorderShadingFormCommand::ClassInfo());
    EXPECT_EQ(FOpened, 1);
    const TdxTableCell& cell = *Main().Tables()->First()->Rows()->Items(0)->Cells()->Items(0);
    // A cleared side may come back as either None or Nil, so both styles count as no border.
    for (const TdxBorderInfo* border : {&cell.GetActualTopCellBorder(), &cell.GetActualLeftCellBorder(),
                                        &cell.GetActualBottomCellBorder(), &cell.GetActualRightCellBorder()})
      EXPECT_TRUE(border->Style() == TdxBorderLineStyle::None || border->Style() == TdxBorderLineStyle::Nil);
  }
}

TEST_F(TdxListTableDialogFormsTest, InsertTableRefusesSignsAndOutOfRangeCounts) {
  Load(u"{\\rtf1 abc\\par}", 3, 3);
  OnForms([&](QDialog& AForm, int) {
    auto& form = static_cast<TdxRichEditInsertTableForm&>(AForm);
    QLineEdit* columns = form.ColumnsEdit();
    columns->setFocus();
    columns->selectAll();
    // The sign and both letters are dropped, leaving "64", which exceeds the limit of 63 and
    // raises the warning. Backspace then leaves "6", which the controller takes over as the column
    // count.
    TypeText(columns, QStringLiteral("-e6E4"));
    EXPECT_EQ(columns->text(), QStringLiteral("64"));
    EXPECT_EQ(Warnings.back(), u"The number must be between 1 and 63.");
    PressKey(columns, Qt::Key_Backspace);
    EXPECT_EQ(form.Controller()->ColumnCount, 6);
    form.RowsEdit()->selectAll();
    TypeText(form.RowsEdit(), QStringLiteral("3"));
    form.OkButton()->click();
  });
  Run(TdxShowInsertTableFormCommand::ClassInfo());
  ASSERT_EQ(Main().Tables()->Count(), 1);
  const TdxTable& table = *Main().Tables()->First();
  EXPECT_EQ(table.Rows()->Count(), 3);
  EXPECT_EQ(table.Rows()->Items(0)->Cells()->Count(), 6);
}

TEST_F(TdxListTableDialogFormsTest, SplitCellsRowsMustDivideTheMergedRows) {
  // Six rows merged into one cell before the split.
  TdxSplitTableCellsParameters parameters(4, 6, true, 6);
  parameters.SetIsSelectedCellsSquare(true);
  OnForms([&](QDialog& AForm, int) {
    auto& form = static_cast<TdxRichEditSplitTableCellsDialogForm&>(AForm);
    EXPECT_TRUE(form.MergeBox()->isChecked());
    EXPECT_EQ(form.RowsEdit()->text(), QStringLiteral("6"));
    // 6 divided by 4 leaves 2, so 4 rows are refused; 3 goes into 6 evenly and is accepted further
    // down.
    form.RowsEdit()->setText(QStringLiteral("4"));
    EXPECT_FALSE(form.IsRowsCountValid());
    ASSERT_FALSE(Warnings.empty());
    EXPECT_EQ(Warnings.back(), u"The number must be a divisor of 6.");
    // Emptied so that the one warning counted next can only come from the click on OK.
    Warnings.clear();
    form.OkButton()->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(Warnings.size(), 1U);
    EXPECT_EQ(Warnings[0], u"The number must be a divisor of 6.");
    // 0 is refused without a division.
    form.RowsEdit()->setText(QStringLiteral("0"));
    EXPECT_FALSE(form.IsRowsCountValid());
    form.RowsEdit()->setText(QStringLiteral("3"));
    EXPECT_TRUE(form.IsRowsCountValid());
    form.OkButton()->click();
    EXPECT_FALSE(form.isVisible());
  });
  ASSERT_TRUE(TableDialogHandlers().SplitTableCells(Control, parameters));
  // The confirmed values are written back into the caller's object: the rows changed from 6 to 3,
  // while the untouched columns stay at 4.
  EXPECT_EQ(parameters.RowsCount(), 3);
  EXPECT_EQ(parameters.ColumnsCount(), 4);
}

// The command splits the caret's cell as its dialog confirms.
TEST_F(TdxListTableDialogFormsTest, SplitCellsCommandSplitsTheCell) {
  Load(BoxedTableRtf(1, 1), 0, 0);
  SelectCells(0, 0, 0, 0);
  OnForms([&](QDialog& AForm, int) {
    auto& form = static_cast<TdxRichEditSplitTableCellsDialogForm&>(AForm);
    form.ColumnsEdit()->setText(QStringLiteral("3"));
    form.OkButton()->click();
  });
  Run(TdxShowSplitTableCellsFormCommand::ClassInfo());
  EXPECT_EQ(FOpened, 1);
  EXPECT_EQ(Main().Tables()->First()->Rows()->Items(0)->Cells()->Count(), 3);
}

TEST_F(TdxListTableDialogFormsTest, DoubleClickOnDeleteEntireRowClosesWithRowOperation) {
  Load(BoxedTableRtf(3, 2), 0, 0);
  // Only the first cell of the middle row is selected, so a drop from three rows to two shows that
  // the whole row went, not just that cell.
  SelectCells(1, 0, 1, 0);
  OnForms([&](QDialog& AForm, int) {
    auto& form = static_cast<TdxRichEditDeleteTableCellsDialogForm&>(AForm);
    QRadioButton* row = form.OperationButton(TdxTableCellOperation::RowOperation);
    // The double click both chooses the option and confirms the dialog; OK is never pressed.
    QTest::mouseDClick(row, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Controller()->SourceParameters().CellOperation, TdxTableCellOperation::RowOperation);
  });
  Run(TdxShowDeleteTableCellsFormCommand::ClassInfo());
  EXPECT_EQ(FOpened, 1);
  EXPECT_EQ(Main().Tables()->First()->Rows()->Count(), 2);
}

}  // namespace
