/*
 * Runs every form of one table through the same keyboard and layout checks, opening each from a
 * real control as the user's command would. An entry of the table gives a document, a selection, a
 * way to open the form and the keys that change something in it. A test calls Load and then
 * OpenForm, whose runner shows the form, plays the test's script on it and turns the form's state
 * into the dialog result. The document dump and the undo history then tell whether the form
 * changed the document and in how many steps. The fixture sets up a fresh control and registry for
 * each test and shares process-wide settings, so tests cannot run side by side in one process.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "platform/core/FormatSettings.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "platform/ui/qt/ColorEdit.h"
#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "platform/ui/qt/SymbolGrid.h"
#include "richedit/commands/BookmarkCommands.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/dialogs/FloatingObjectLayoutFormController.h"
#include "richedit/dialogs/ListFormCommands.h"
#include "richedit/dialogs/RangeEditingPermissionsFormController.h"
#include "richedit/dialogs/SectionFormCommands.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/TableStyleFormController.h"
#include "richedit/dialogs/qt/BorderShadingDialogForm.h"
#include "richedit/dialogs/qt/DialogForm.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/EditStyleDialogForm.h"
#include "richedit/dialogs/qt/FloatingObjectLayoutDialogForm.h"
#include "richedit/dialogs/qt/FontDialogForm.h"
#include "richedit/dialogs/qt/LinkDialogForms.h"
#include "richedit/dialogs/qt/NumberingListDialogForm.h"
#include "richedit/dialogs/qt/NumberingListPreview.h"
#include "richedit/dialogs/qt/ParagraphDialogForm.h"
#include "richedit/dialogs/qt/PasswordDialogForm.h"
#include "richedit/dialogs/qt/RangeEditingPermissionsForm.h"
#include "richedit/dialogs/qt/SectionDialogForms.h"
#include "richedit/dialogs/qt/TableCellsDialogForms.h"
#include "richedit/dialogs/qt/TableOfContentsDialogForm.h"
#include "richedit/dialogs/qt/TablePropertiesDialogForm.h"
#include "richedit/dialogs/qt/TableStyleDialogForm.h"
#include "richedit/dialogs/qt/TabsDialogForm.h"
#include "richedit/dialogs/qt/tests/FormKeyboardSupport.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/TabFormattingInfoModifier.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/DocumentDump.h"

namespace {

String FromQ(const QString& AText) { return AText.toStdU16String(); }

// One form of the table: how its command opens it, the document it opens on, and the keys that
// change something before OK.
struct TdxFormCase {
  // Names the entry in failure messages, since all entries run through the same loops.
  const char* Name;
  String Rtf;
  // Equal start and end make a caret; Load sets both after the text.
  int32_t SelectionStart;
  int32_t SelectionEnd;
  // Must lead to exactly one form through the registered dialog forms; most tests check that
  // count.
  std::function<void(IdxRichEditControl*)> Open;
  // Has to leave input that OK accepts and that really changes the document, because the Enter
  // test expects a different dump and no warning.
  std::function<void(QDialog&)> Edit;
  // The form's own texts give its controls accelerators (a few forms' texts have none).
  bool HasAccelerators = true;
};

// Creates the command for the control and runs it at once; the form's script runs inside Execute,
// so it is over when this returns.
void OpenByCommand(IdxRichEditControl* AControl, const TdxCommandClass& AClass) {
  std::unique_ptr<TdxControlCommand> command = AClass.Create(AControl);
  command->Execute();
}

// One boxed cell, then a paragraph.
String BoxedCellRtf() {
  // The four border groups give the cell a half-point line on each side (\brdrw10 is 10 twips), so
  // the borders form has something to remove.
  return u"{\\rtf1\\trowd\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
         u"\\clbrdrr\\brdrs\\brdrw10\\cellx3000\\intbl x\\cell\\row\\pard end\\par}";
}

// Selects the first cell of the first table as a table selection, which a plain start and end do
// not make. Needs a document with a table. It runs in Open, after Load, and so replaces the caret
// the entry asked for.
void SelectFirstCell(IdxRichEditControl* AControl) {
  TdxDocumentModel* model = AControl->DocumentModel();
  TdxTableCell* cell = static_cast<TdxPieceTable*>(model->MainPieceTable())
                           ->Tables()
                           ->First()
                           ->Rows()
                           ->Items(0)
                           ->Cells()
                           ->Items(0);
  static_cast<TdxSelection*>(model->Selection())
      ->ManuallySetTableSelectionStructureAndChangeSelection(cell, cell);
}

// "a", an inline picture, "b".
String PictureRtf() {
  // The goal sizes show the one-pixel image at 2 by 1 inches. The picture takes one position,
  // between "a" at 0 and "b" at 2, so the selection 1 to 2 covers just the picture.
  return u"{\\rtf1 a{\\pict\\pngblip\\picw1\\pich1\\picwgoal2880\\pichgoal1440 "
         u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
         u"0002870180eb47ba920000000049454e44ae426082}b\\par}";
}

// Builds the table anew on each call. Two tests take entries by place, Font as 0 and Tabs as 2, so
// a new form belongs after those. An entry ending in false is excused from having accelerators in
// its English texts.
std::vector<TdxFormCase> FormCases() {
  return {
      {"Font", u"{\\rtf1 abc\\par}", 0, 3,
       [](IdxRichEditControl* AControl) { OpenByCommand(AControl, TdxShowFontFormCommand::ClassInfo()); },
       [](QDialog& AForm) {
         // The casts in the Edit functions are unchecked: the command in Open must open exactly
         // this form class.
         auto& form = static_cast<TdxRichEditFontDialogForm&>(AForm);
         form.StrikethroughBox()->setFocus();
         // Space toggles a focused check box and presses a focused button, so the entries need no
         // mouse.
         Key(Qt::Key_Space);
       }},
      {"Paragraph", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowParagraphFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditParagraphDialogForm&>(AForm);
         form.LeftIndentEdit()->setFocus();
         // Selects the shown measurement so that the typed number replaces it instead of being
         // added to it.
         Key(Qt::Key_A, Qt::ControlModifier);
         Type(QStringLiteral("1"));
       }},
      {"Tabs", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) {
         // The tabs form is reached through its role in the registry, not through a command class
         // named here.
         TdxControlCommandRegistry::CreateRoleCommand(TdxControlCommandRole::ShowTabsForm, AControl)
             ->Execute();
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditTabsDialogForm&>(AForm);
         form.PositionEdit()->setFocus();
         // The position is typed without pressing Set; the Enter test expects OK alone to bring it
         // into the document.
         Type(QStringLiteral("2"));
       }},
      {"Symbol", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) { OpenByCommand(AControl, TdxShowSymbolFormCommand::ClassInfo()); },
       [](QDialog& AForm) {
         auto* code = AForm.findChild<QLineEdit*>();
         ASSERT_NE(code, nullptr);
         // Other line edits sit inside composite controls, so the code box is told apart by having
         // the dialog itself as parent. The first one found is only the fallback.
         for (QLineEdit* edit : AForm.findChildren<QLineEdit*>())
           if (edit->parentWidget() == &AForm) code = edit;
         code->setFocus();
         code->selectAll();
         Type(QStringLiteral("65"));
       }},
      {"Style", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) {
         // The style form is opened by a direct call instead of a command, so the registered forms
         // are cast to their concrete class. A failed assertion here leaves only this function.
         auto* forms = dynamic_cast<TdxRichEditDialogForms*>(RichEditDialogForms());
         ASSERT_NE(forms, nullptr);
         forms->ShowEditStyleForm(dynamic_cast<QWidget*>(AControl), AControl);
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditEditStyleDialogForm&>(AForm);
         form.IncreaseSpacingButton()->setFocus();
         Key(Qt::Key_Space);
       }},
      {"Bullets and Numbering", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowNumberingListFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditNumberingListDialogForm&>(AForm);
         form.ActiveGallery()->setFocus();
         // The arrow moves the choice inside the gallery that has the focus.
         Key(Qt::Key_Right);
       }},
      {"Borders and Shading", BoxedCellRtf(), 0, 0,
       [](IdxRichEditControl* AControl) {
         SelectFirstCell(AControl);
         OpenByCommand(AControl, TdxShowBorderShadingFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditBorderShadingDialogForm&>(AForm);
         // The None preset takes away the cell's borders, a change only because the document
         // starts with a boxed cell.
         form.PresetButton(TdxSetMode::None)->setFocus();
         Key(Qt::Key_Space);
       }},
      {"Insert Table", u"{\\rtf1 abc\\par}", 3, 3,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowInsertTableFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditInsertTableForm&>(AForm);
         form.ColumnsEdit()->setFocus();
         Key(Qt::Key_A, Qt::ControlModifier);
         Type(QStringLiteral("3"));
       }},
      {"Split Cells", BoxedCellRtf(), 0, 0,
       [](IdxRichEditControl* AControl) {
         SelectFirstCell(AControl);
         OpenByCommand(AControl, TdxShowSplitTableCellsFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditSplitTableCellsDialogForm&>(AForm);
         form.ColumnsEdit()->setFocus();
         Key(Qt::Key_A, Qt::ControlModifier);
         Type(QStringLiteral("3"));
       }},
      {"Table Properties", BoxedCellRtf(), 0, 0,
       [](IdxRichEditControl* AControl) {
         SelectFirstCell(AControl);
         OpenByCommand(AControl, TdxShowTablePropertiesFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditTablePropertiesDialogForm&>(AForm);
         form.TableAlignmentButton(1)->setFocus();
         Key(Qt::Key_Space);
       }},
      {"Table of Contents", u"{\\rtf1 Intro\\par{\\field{\\*\\fldinst {TOC}}{\\fldrslt {old}}}\\par}", 7, 7,
       [](IdxRichEditControl* AControl) { OpenByCommand(AControl, TdxShowTOCFormCommand::ClassInfo()); },
       [](QDialog& AForm) {
         // The caret at 7 lies inside the TOC field: "Intro" and its paragraph mark take positions
         // 0 to 5, and the field begins at 6.
         auto& form = static_cast<TdxRichEditTableOfContentsForm&>(AForm);
         form.HyperlinksBox()->setFocus();
         Key(Qt::Key_Space);
       },
       false},
      {"Protect Document", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) { OpenByCommand(AControl, TdxProtectDocumentCommand::ClassInfo()); },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxQueryPasswordForm&>(AForm);
         form.PasswordEdit()->setFocus();
         Type(QStringLiteral("pw"));
         // The same word goes into both boxes, as the form asks for the password twice.
         form.RepeatEdit()->setFocus();
         Type(QStringLiteral("pw"));
       }},
      {"Page Setup", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowPageSetupFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditPageSetupDialogForm&>(AForm);
         // The bare number typed below is read in the form's own unit.
         form.MarginLeftEdit()->setFocus();
         Key(Qt::Key_A, Qt::ControlModifier);
         Type(QStringLiteral("2"));
       }},
      {"Columns", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowColumnsSetupFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditColumnsSetupDialogForm&>(AForm);
         form.ColumnCountEdit()->setFocus();
         Key(Qt::Key_A, Qt::ControlModifier);
         Type(QStringLiteral("2"));
       }},
      {"Hyperlink", u"{\\rtf1 abc\\par}", 0, 3,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowHyperlinkFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditHyperlinkDialogForm&>(AForm);
         form.AddressEdit()->setFocus();
         Key(Qt::Key_A, Qt::ControlModifier);
         Type(QStringLiteral("http://a.b"));
       }},
      {"Bookmark", u"{\\rtf1 abc\\par}", 0, 3,
       [](IdxRichEditControl* AControl) { OpenByCommand(AControl, TdxShowBookmarkFormCommand::ClassInfo()); },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditBookmarkDialogForm&>(AForm);
         // The name box is typed into without selecting first, unlike the boxes that open with a
         // value.
         form.NameEdit()->setFocus();
         Type(QStringLiteral("mark"));
       }},
      {"Editing Permissions",
       u"{\\rtf1{\\*\\protusertbl{ann@example.com}}a{\\*\\protstart 0100000000000000}bc"
       u"{\\*\\protend 0100000000000000}d\\par}",
       1, 3,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowRangeEditingPermissionsFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRangeEditingPermissionsForm&>(AForm);
         form.UserList()->setFocus();
         // The only user comes from the document's user table. The row has to be current before
         // Space can tick it. The selection 1 to 3 is the permitted range "bc".
         form.UserList()->setCurrentRow(0);
         Key(Qt::Key_Space);
       },
       false},
      {"Layout", PictureRtf(), 1, 2,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowFloatingObjectLayoutOptionsFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxFloatingObjectLayoutDialogForm&>(AForm);
         form.PresetButton(0)->setFocus();
         Key(Qt::Key_Space);
       }},
      {"Table Style",
       u"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\*\\ts11\\tsrowd Grid;}}\\trowd\\ts11\\tbllkhdrrows\\cellx3000"
       u"\\cellx6000\\intbl a\\cell b\\cell\\row\\pard end\\par}",
       1, 1,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowTableStyleFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditTableStyleDialogForm&>(AForm);
         // The part of the table is chosen before Bold is pressed, so the formatting goes to that
         // part.
         form.ApplyToBox()->setCurrentIndex(1);
         form.BoldButton()->setFocus();
         Key(Qt::Key_Space);
       }},
      {"Line Numbers", u"{\\rtf1 abc\\par}", 1, 1,
       [](IdxRichEditControl* AControl) {
         OpenByCommand(AControl, TdxShowLineNumberingFormCommand::ClassInfo());
       },
       [](QDialog& AForm) {
         auto& form = static_cast<TdxRichEditLineNumberingDialogForm&>(AForm);
         form.AddLineNumberingBox()->setFocus();
         Key(Qt::Key_Space);
       }},
  };
}

// Gives each test a control in an active window with commands and forms registered, under Russian
// texts. Tests that need English open a language scope of their own on top.
class TdxDialogFormsKeyboardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) new office_testing::TdxTestApplication("richedit-dialogs");
    // The document formats must be registered before any Load, which reads RTF.
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void SetUp() override {
    FSavedSettings = platform::FormatSettings::Default();
    platform::FormatSettings::SetDefault(platform::FormatSettings::Invariant());
    FRussian.emplace(1049);
    // Starts from an empty registry, so nothing registered by an earlier test in the process
    // remains.
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    Forms = RegisterRichEditDialogForms();
    Warnings.clear();
    TdxRichEditCustomDialogForm::WarningHandler() = [this](QWidget*, const QString& AText) {
      Warnings.push_back(FromQ(AText));
    };
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    // Deleted with the window, its Qt parent; the pointer is good until TearDown resets Window.
    Control = new TdxRichEditControl(Window.get());
    layout->addWidget(Control);
    Window->resize(500, 400);
    Window->show();
    QApplication::setActiveWindow(Window.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    // Replaces the runner of the last OpenForm, which refers to locals of that call, by the plain
    // modal loop.
    TdxRichEditDialogForms::Runner() = [](QDialog& AForm) { return AForm.exec(); };
    // The control goes while the forms and commands it may use are still registered.
    Window.reset();
    SetRichEditDialogForms(nullptr);
    TdxControlCommandRegistry::Clear();
    FRussian.reset();
    platform::FormatSettings::SetDefault(FSavedSettings);
  }

  TdxDocumentModel& Model() const { return *Control->DocumentModel(); }
  // A text form of the whole document; two equal dumps are how the tests say that nothing changed.
  std::string Dump() const { return CanonicalDocumentDump(*Control->InnerControl()); }
  // The selection is set after the text, because its positions refer to the document just loaded.
  void Load(const TdxFormCase& ACase) {
    Control->InnerControl()->SetRtfText(ACase.Rtf);
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(ACase.SelectionStart);
    selection->SetEnd(ACase.SelectionEnd);
  }
  // Opens the case's form with AScript run on the shown form; the form's result is what the
  // script's keys left (OK, Cancel or still open, which counts as Cancel).
  int32_t OpenForm(const TdxFormCase& ACase, std::function<void(QDialog&)> AScript) {
    // Counts runs of the runner, so a caller can tell a form that never opened (0) from one that
    // opened again (2).
    int32_t opened = 0;
    TdxRichEditDialogForms::Runner() = [&](QDialog& AForm) {
      ++opened;
      AForm.show();
      QApplication::setActiveWindow(&AForm);
      // Tab, Alt keys and focus work only in the active window, so the form is activated and the
      // events handled before the script starts.
      AForm.activateWindow();
      QApplication::processEvents();
      AScript(AForm);
      QApplication::processEvents();
      // Taken before hide() below, which would make a form still open look like one the script had
      // closed.
      const int result = AForm.isVisible() ? QDialog::Rejected : AForm.result();
      AForm.hide();
      return result;
    };
    ACase.Open(Control);
    QApplication::processEvents();
    return opened;
  }

  platform::FormatSettings FSavedSettings;
  // Russian texts while the test runs; the language found before comes back in TearDown.
  std::optional<TdxLocaleScope> FRussian;
  std::shared_ptr<TdxRichEditDialogForms> Forms;
  std::unique_ptr<QWidget> Window;
  TdxRichEditControl* Control = nullptr;
  std::vector<String> Warnings;
};

// Walks the focus through each form in both directions and compares the controls reached with the
// full set of tab stops.
TEST_F(TdxDialogFormsKeyboardTest, TabAndShiftTabReachEveryControlOnceAndCycle) {
  for (const TdxFormCase& c : FormCases()) {
    SCOPED_TRACE(c.Name);
    Load(c);
    EXPECT_EQ(OpenForm(c,
                       [](QDialog& AForm) {
                         const std::set<QWidget*> stops = TabStops(AForm);
                         // Guards against a form with hardly any stops, for which the comparison
                         // below would prove little.
                         ASSERT_GE(stops.size(), 3u);
                         // The walk is a cycle, so any stop can be its start. FocusTarget gives
                         // the widget that really takes the focus for a stop.
                         FocusTarget(*stops.begin())->setFocus(Qt::TabFocusReason);
                         QApplication::processEvents();
                         for (const bool backwards : {false, true}) {
                           SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
                           const std::vector<QWidget*> cycle = FocusCycle(backwards);
                           const std::set<QWidget*> visited(cycle.begin(), cycle.end());
                           // The set drops repeats, so a difference in size means that a control
                           // came up twice: six steps over five controls give 6 against 5.
                           EXPECT_EQ(visited.size(), cycle.size()) << "a control is reached twice";
                           // Catches a control that is never reached as well as one that should be
                           // no stop.
                           EXPECT_EQ(visited, stops);
                         }
                       }),
              1);
  }
}

// Presses Alt with the marked letter of every label, check box, radio button and tab, in English
// and in Russian, and checks where the focus goes.
TEST_F(TdxDialogFormsKeyboardTest, AcceleratorsFocusTheirControls) {
  for (const uint32_t locale : {0u, 1049u}) {
    // Lies on top of the fixture's Russian scope for one round of the loop; the forms take their
    // texts while it is in force.
    const TdxLocaleScope language(locale);
    for (const TdxFormCase& c : FormCases()) {
      SCOPED_TRACE(std::string(c.Name) + (locale ? " ru" : " en"));
      Load(c);
      int32_t checked = 0;
      // The script leaves the form open, which counts as Cancel, so boxes toggled by their
      // accelerators never reach the document.
      OpenForm(c, [&](QDialog& AForm) {
        // Pairs the text that carries the mark with the widget that should get the focus. For a
        // label this is its buddy, as a label takes no focus itself.
        std::vector<std::pair<QString, QWidget*>> targets;
        for (QLabel* label : AForm.findChildren<QLabel*>())
          if (label->buddy() && label->isVisibleTo(&AForm) && label->buddy()->isEnabled())
            targets.emplace_back(label->text(), label->buddy());
        // Push buttons are left out: their accelerator presses them, and OK or Cancel would close
        // the form in the middle of the loop.
        for (QAbstractButton* button : AForm.findChildren<QAbstractButton*>())
          if ((qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) &&
              button->isVisibleTo(&AForm) && button->isEnabled())
            targets.emplace_back(button->text(), button);
        // Tabs carry accelerators too: Alt and the key bring the tab forward.
        for (QTabWidget* tabs : AForm.findChildren<QTabWidget*>()) {
          const int opened = tabs->currentIndex();
          // Goes from the last tab to the first, so each key has to change the page. With three
          // tabs and the first one open, the order is 2, 1, 0; starting at 0 would press the key
          // of the page already in front and pass without proof.
          for (int i = tabs->count() - 1; i >= 0; --i) {
            const QString text = tabs->tabText(i);
            const qsizetype amp = text.indexOf(u'&');
            // Skips a tab with no mark, with the mark as its last character, with a letter outside
            // ASCII, or disabled.
            if (amp < 0 || amp + 1 >= text.size() || text.at(amp + 1).unicode() > 127 ||
                !tabs->isTabEnabled(i))
              continue;
            SCOPED_TRACE(text.toStdString());
            AForm.findChildren<QPushButton*>().first()->setFocus();
            QApplication::processEvents();
            // Qt's key codes for letters are the capital ASCII letters, so the marked letter is
            // raised first: "&borders" gives the key B.
            Key(text.at(amp + 1).toUpper().toLatin1(), Qt::AltModifier);
            EXPECT_EQ(tabs->currentIndex(), i);
            ++checked;
          }
          // Back to the page the form opened on, whose controls the accelerators below reach.
          tabs->setCurrentIndex(opened);
          QApplication::processEvents();
        }
        for (const auto& [text, target] : targets) {
          const qsizetype amp = text.indexOf(u'&');
          // A Russian access key (a Cyrillic letter) is no key of the test's ASCII keyboard.
          if (amp < 0 || amp + 1 >= text.size() || text.at(amp + 1).unicode() > 127) continue;
          SCOPED_TRACE(text.toStdString());
          // Moves the focus to a push button before each key, so a control that still had it from
          // the step before cannot pass by chance.
          AForm.findChildren<QPushButton*>().first()->setFocus();
          QApplication::processEvents();
          Key(text.at(amp + 1).toUpper().toLatin1(), Qt::AltModifier);
          EXPECT_EQ(FocusedControl(), target);
          // Counts the keys really tried; all the skips above could otherwise leave a form
          // untested without a failure.
          ++checked;
        }
      });
      // The English texts carry accelerators on every form.
      if (locale == 0 && c.HasAccelerators) {
        // Asked only of English texts, since the Russian letters are skipped and their count may
        // well be zero.
        EXPECT_GT(checked, 0);
      }
    }
  }
}

// Opens each form twice on the same document, once left by Escape and once by Enter. The second
// opening can rely on the first having changed nothing, which is checked in between.
TEST_F(TdxDialogFormsKeyboardTest, EnterIsOneUndoStepAndEscapeChangesNothing) {
  for (const TdxFormCase& c : FormCases()) {
    SCOPED_TRACE(c.Name);
    Load(c);
    const std::string before = Dump();
    // The count shows that a cancelled form added no step. The index, the place in the history,
    // shows how many steps OK made.
    const int32_t count = Model().History()->Count();
    const int32_t index = Model().History()->CurrentIndex();
    EXPECT_EQ(OpenForm(c,
                       [&](QDialog& AForm) {
                         // Makes the edits first, so Escape has something to throw away.
                         c.Edit(AForm);
                         Key(Qt::Key_Escape);
                       }),
              1);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Model().History()->Count(), count);

    EXPECT_EQ(OpenForm(c,
                       [&](QDialog& AForm) {
                         c.Edit(AForm);
                         Key(Qt::Key_Return);
                         // Enter must close the form; a refused value would have left it open with
                         // a warning.
                         EXPECT_FALSE(AForm.isVisible());
                       }),
              1);
    // Nothing clears the list between entries, so a warning from one form also fails the checks
    // after it.
    EXPECT_TRUE(Warnings.empty());
    // Without a visible change the undo check below would hold trivially.
    EXPECT_NE(Dump(), before);
    EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
    Model().History()->Undo();
    // One Undo has to bring back the whole document, so the step holds all that the form changed.
    EXPECT_EQ(Dump(), before);
  }
}

// A tabs-form handler takes the dialog's place: with OK its stops reach the paragraph as one undo
// step, without OK nothing happens; no form opens either way.
TEST_F(TdxDialogFormsKeyboardTest, TabsHandlerWithOkAppliesItsParameters) {
  // Entry 2 of the table is Tabs.
  const TdxFormCase tabs = FormCases()[2];
  Load(tabs);
  const std::string before = Dump();
  const int32_t index = Model().History()->CurrentIndex();
  // The handler reads this through a reference, so one subscription serves both runs.
  bool ok = false;
  Control->OnTabsFormShowing.Subscribe(
      [&](TdxBaseFormShowingEventArgs<TdxTabsFormControllerParameters>& AArgs) {
        // Added in both runs. In the first one the stop must not reach the paragraph, which shows
        // that the result decides and not the changed parameters.
        AArgs.Parameters().TabInfo->Add(TdxTabInfo(1440));
        // Handled keeps the form from opening, so the runner is never called and OpenForm gives 0.
        AArgs.SetHandled(true);
        if (ok) AArgs.SetDialogResult(QDialog::Accepted);
      });
  EXPECT_EQ(OpenForm(tabs, [](QDialog&) {}), 0);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Model().History()->CurrentIndex(), index);
  ok = true;
  EXPECT_EQ(OpenForm(tabs, [](QDialog&) {}), 0);
  // Used here only for reading: it collects the tab stops of a paragraph.
  TdxTabFormattingInfoModifier reader(TdxTabFormattingInfo(), 0);
  const std::unique_ptr<TdxTabFormattingInfo> stops = reader.GetParagraphPropertyValue(
      static_cast<TdxPieceTable*>(Model().MainPieceTable())->Paragraphs()->GetItem(0));
  ASSERT_EQ(stops->Count(), 1);
  // The stop at one inch, exactly as the handler put it in.
  EXPECT_EQ(stops->GetItem(0).Position(), 1440);
  // The index was taken before either run, so one step in all also covers the run without OK.
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxDialogFormsKeyboardTest, FormTextsComeFromTheRussianTable) {
  // Entry 0 of the table is Font; the texts come from the Russian scope set in SetUp.
  const TdxFormCase font = FormCases()[0];
  Load(font);
  OpenForm(font, [](QDialog& AForm) {
    EXPECT_EQ(AForm.windowTitle(), QString::fromUtf16(u"Шрифт"));
    auto& form = static_cast<TdxRichEditFontDialogForm&>(AForm);
    // Checks a button as well as the title, since they are separate texts of the form.
    EXPECT_EQ(form.CancelButton()->text(), QString::fromUtf16(u"Отмена"));
  });
}

// Every form, in Russian: the colour choosers' Auto buttons read "Авто", and no label, button,
// box or list covers another (a label over the list below it hides its text).
TEST_F(TdxDialogFormsKeyboardTest, FormsAreRussianAndNothingOverlaps) {
  for (const TdxFormCase& c : FormCases()) {
    SCOPED_TRACE(c.Name);
    Load(c);
    ASSERT_EQ(OpenForm(c,
                       [](QDialog& AForm) {
                         for (QWidget* widget : AForm.findChildren<QWidget*>()) {
                           if (auto* edit = dynamic_cast<TdxColorEdit*>(widget)) {
                             EXPECT_EQ(edit->AutoButton()->text(), QString::fromUtf16(u"Авто"));
                           }
                         }
                         // The widgets the user reads or works, each as one piece.
                         std::vector<QWidget*> pieces;
                         for (QWidget* widget : AForm.findChildren<QWidget*>()) {
                           // Leaves out hidden widgets, among them those on tab pages not in
                           // front. Such pages share the same area, and their contents would
                           // otherwise seem to overlap.
                           if (!widget->isVisibleTo(&AForm) || widget->width() <= 0 || widget->height() <= 0)
                             continue;
                           bool inner = false;  // a part of a composite control
                           // Looks at every parent up to the form, so the line edit inside a combo
                           // box or the buttons inside a spin box count as part of that control
                           // and not as pieces covering it.
                           for (QWidget* up = widget->parentWidget(); up != nullptr && up != &AForm;
                                up = up->parentWidget())
                             inner = inner || dynamic_cast<TdxColorEdit*>(up) != nullptr ||
                                     qobject_cast<QComboBox*>(up) != nullptr ||
                                     qobject_cast<QAbstractScrollArea*>(up) != nullptr ||
                                     qobject_cast<QAbstractSpinBox*>(up) != nullptr;
                           if (inner) continue;
                           if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                               qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                               qobject_cast<QListWidget*>(widget) || dynamic_cast<TdxColorEdit*>(widget))
                             pieces.push_back(widget);
                         }
                         // Compares each pair once: j starts after i, so 20 pieces give 190
                         // comparisons.
                         for (size_t i = 0; i < pieces.size(); ++i)
                           for (size_t j = i + 1; j < pieces.size(); ++j) {
                             // A widget always lies over its own parent, which is no fault of the
                             // layout.
                             if (pieces[i]->isAncestorOf(pieces[j]) || pieces[j]->isAncestorOf(pieces[i]))
                               continue;
                             // Positions are relative to each widget's parent, so both rectangles
                             // are brought into the form's coordinates before they are compared.
                             const QRect a(pieces[i]->mapTo(&AForm, QPoint(0, 0)), pieces[i]->size());
                             const QRect b(pieces[j]->mapTo(&AForm, QPoint(0, 0)), pieces[j]->size());
                             // Pieces that only touch are allowed: one at x 0 with width 10 ends
                             // at pixel 9 and does not meet one starting at x 10.
                             EXPECT_FALSE(a.intersects(b))
                                 << pieces[i]->metaObject()->className() << " \""
                                 << pieces[i]->property("text").toString().toStdString() << "\" " << a.x()
                                 << "," << a.y() << " " << a.width() << "x" << a.height() << " overlaps "
                                 << pieces[j]->metaObject()->className() << " \""
                                 << pieces[j]->property("text").toString().toStdString() << "\" " << b.x()
                                 << "," << b.y() << " " << b.width() << "x" << b.height();
                           }
                       }),
              1);
  }
}

}  // namespace
