/*
 * Checks that a dialog of the rich edit control can be left to its form or taken over by a
 * program's handler of the matching showing event. A table of rows describes the dialogs as data:
 * how to load, prepare and open one, which event to subscribe to and how to read the result as a
 * string. The first test drives the rows through three handler modes, comparing that string before
 * and after; two further tests look closely at the table style and at the layout callback. Forms
 * reach a replaceable static runner, which records their titles and answers at once. A pass must
 * load, prepare and take its snapshot before it subscribes and opens, and must unsubscribe before
 * the next pass.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/EditStyleFormController.h"
#include "richedit/dialogs/FloatingObjectLayoutFormController.h"
#include "richedit/dialogs/LinkFormControllers.h"
#include "richedit/dialogs/ListFormCommands.h"
#include "richedit/dialogs/MergeFormCommands.h"
#include "richedit/dialogs/NumberingListFormController.h"
#include "richedit/dialogs/ProtectionCommands.h"
#include "richedit/dialogs/RangeEditingPermissionsFormController.h"
#include "richedit/dialogs/SectionFormCommands.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/TableOptionsFormController.h"
#include "richedit/dialogs/TablePropertiesFormController.h"
#include "richedit/dialogs/TableStyleFormController.h"
#include "richedit/dialogs/qt/TablePropertiesDialogForm.h"
#include "richedit/dialogs/qt/tests/DialogFormTestSupport.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/Table.h"

namespace {

using TdxEvents = TdxRichEditFormShowingEvents;

// What a row's handler does with the event.
enum class THandlerMode : uint8_t { Leave, HandleOk, HandleCancel };

// Gives the trace text that tells the three passes of one row apart. The switch has no default, so
// a compiler can warn when a mode is added without a text.
const char* NameOf(THandlerMode AMode) {
  switch (AMode) {
    case THandlerMode::Leave:
      return "left to the dialog";
    case THandlerMode::HandleOk:
      return "handled with OK";
    case THandlerMode::HandleCancel:
      return "handled with Cancel";
  }
  // Reached with a value outside the enumerators; without it the function would end with no
  // result.
  return "";
}

// Subscribes a handler that counts the raises, checks what every event carries and, unless it
// leaves the dialog alone, edits the parameters as a user would and takes the dialog over.
// Answers how to unsubscribe it.
using TSubscribe = std::function<std::function<void()>(TdxRichEditControl&, THandlerMode, int32_t& ARaised)>;

// The event is chosen by a pointer to member, so one template serves events with different
// parameter types. Callers that pass a lambda have to name TParameters, since it cannot be deduced
// through std::function. With no AEdit the handler just answers the dialog.
template <typename TParameters>
TSubscribe Handle(TdxFormShowingEvent<TParameters> TdxEvents::*AEvent,
                  std::function<void(TParameters&)> AEdit = nullptr) {
  // AEvent and AEdit are copied into the closure because it is stored in a row and runs long after
  // Handle has returned. ARaised is kept by reference and must outlive the subscription.
  return [AEvent, AEdit](TdxRichEditControl& AControl, THandlerMode AMode, int32_t& ARaised) {
    // Converted once to the interface pointer, the type that the handler compares with the Control
    // of the parameters.
    IdxRichEditControl* control = &AControl;
    const auto token =
        (AControl.*AEvent)
            .Subscribe([AMode, AEdit, control, &ARaised](TdxBaseFormShowingEventArgs<TParameters>& AArgs) {
              // Counted before the mode is looked at, so that a raise is noticed in the Leave pass
              // too.
              ++ARaised;
              // The handler is to be the first to decide: an event that arrives already handled
              // would hide whether this handler had any effect.
              EXPECT_FALSE(AArgs.Handled());
              EXPECT_EQ(AArgs.Parameters().Control, control);
              // Returning here leaves the parameters and the handled flag as they came, which is
              // what lets the form appear.
              if (AMode == THandlerMode::Leave) return;
              // The edit is made for Cancel as well as for OK. The Cancel pass therefore proves
              // that edited values are thrown away, not just that untouched ones change nothing.
              if (AEdit) AEdit(AArgs.Parameters());
              AArgs.SetHandled(true);
              AArgs.SetDialogResult(AMode == THandlerMode::HandleOk ? mrOk : mrCancel);
            });
    // The token identifies this one subscription. The control is held by reference, so the
    // returned function has to be called while the control still exists.
    return [&AControl, AEvent, token] { (AControl.*AEvent).Unsubscribe(token); };
  };
}

// One dialog of the control: the document and selection it opens on, how the program reaches it,
// its event, the forms it shows, and what of the document it changes.
struct TFormShowingRow {
  // Goes into the trace of a failure and is compared with nothing; the window titles to expect are
  // in Forms and may differ, as for the Style row.
  const char* Name;
  String Rtf;
  // Start and End give the selection to load; equal values mean a caret. In \"abc\" 0 to 3 selects
  // the whole word.
  int32_t Start;
  int32_t End;
  // May be null. It runs after the document is loaded and before the first reading of State, so
  // what it sets up counts as part of the starting point.
  std::function<void(TdxRichEditControl&)> Prepare;
  std::function<void(TdxRichEditControl&)> Open;
  TSubscribe Subscribe;
  // The forms shown when the handler leaves the dialog alone; the first ones stay when a handler
  // takes the last one over (a dialog opened from another dialog).
  std::vector<std::string> Forms;
  // Reads from the control the part of the result that the dialog is expected to change. It is
  // called before and after the dialog, so it must not alter anything itself.
  std::function<std::string(TdxRichEditControl&)> State;
  // The state after a handler's OK; empty where the dialog writes its result itself, so that
  // a handler that takes it over leaves the document as it was.
  std::string StateAfterOk;
  // Runs on each form the runner meets before it cancels the form.
  std::function<void(QDialog&)> Script = nullptr;
};

// The command is created for one execution and destroyed on return, so no command state passes
// from one mode to the next.
void Run(TdxRichEditControl& AControl, const TdxCommandClass& AClass) {
  std::unique_ptr<TdxControlCommand> command = AClass.Create(&AControl);
  command->Execute();
}

// Turns a command class into an opener for a row. The class is captured by reference and not
// copied, so it has to outlive the returned function.
std::function<void(TdxRichEditControl&)> By(const TdxCommandClass& AClass) {
  return [&AClass](TdxRichEditControl& AControl) { Run(AControl, AClass); };
}

// The documents of the rows that use this contain no section break, so index 0 covers all their
// text.
TdxSection& FirstSection(TdxRichEditControl& AControl) { return *AControl.DocumentModel()->GetSection(0); }

// Needs a document with a table. TableShape tests the count before it calls this, and
// SelectFirstCellOf is used by rows that load the two-by-two table. The cast is needed because the
// model hands out the piece table by a more basic type that does not offer Tables.
TdxTable& FirstTable(TdxRichEditControl& AControl) {
  return *static_cast<TdxPieceTable*>(AControl.DocumentModel()->MainPieceTable())->Tables()->First();
}

// Writes the number of tables and then the cells of each row of the first one: the two-by-two
// document gives \"1 tables, rows: 2 2\", plain text gives \"0 tables\". An added row and an added
// column therefore read differently.
std::string TableShape(TdxRichEditControl& AControl) {
  auto* pieceTable = static_cast<TdxPieceTable*>(AControl.DocumentModel()->MainPieceTable());
  std::string result = std::to_string(pieceTable->Tables()->Count()) + " tables";
  // Stops before FirstTable, which relies on there being a table. Insert Table starts from such a
  // document.
  if (pieceTable->Tables()->Count() == 0) return result;
  TdxTable& table = FirstTable(AControl);
  result += ", rows:";
  for (int32_t r = 0; r < table.Rows()->Count(); ++r)
    result += " " + std::to_string(table.Rows()->Items(r)->Cells()->Count());
  return result;
}

// Serves the rows where the document must stay as it was. The dump is compared with an earlier
// dump of the same document and not with a fixed text, so its format does not matter here.
std::string DocumentDumpOf(TdxRichEditControl& AControl) {
  return CanonicalDocumentDump(*AControl.InnerControl());
}

// Passing the same cell as both ends selects just that cell. This replaces the selection from
// loading, which is why the rows using it give 0 and 0 as mere placeholders.
void SelectFirstCellOf(TdxRichEditControl& AControl) {
  TdxTableCell* cell = FirstTable(AControl).Rows()->Items(0)->Cells()->Items(0);
  static_cast<TdxSelection*>(AControl.DocumentModel()->Selection())
      ->ManuallySetTableSelectionStructureAndChangeSelection(cell, cell);
}

// How often a merge asked for its target document since the records were bound.
int32_t& TargetDocumentRequests() {
  // A function-local static lets the subscribed lambda reach the counter without capturing
  // anything, so the lambda stays valid however long the model keeps it.
  static int32_t count = 0;
  return count;
}

// One record to merge, and a program that counts the merges into a new window.
void BindRecords(TdxRichEditControl& AControl) {
  // Data source, counter and subscriber belong together: the Merge Options row reads the counter
  // as its state, so this has to run before the first reading, which then gives \"0 merges\".
  TdxDocumentModel& model = *AControl.DocumentModel();
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"Name"});
  records->AddRecord({platform::Variant(String(u"Ann"))});
  model.MailMergeOptions()->SetDataSource(records);
  TargetDocumentRequests() = 0;
  // Earlier subscribers are dropped first. One left over from a previous mode would count the same
  // merge a second time and turn the expected \"1 merges\" into 2.
  model.MailMergeEvents()->MailMergeGetTargetDocument.Clear();
  model.MailMergeEvents()->MailMergeGetTargetDocument.Subscribe(
      [](TdxMailMergeGetTargetDocumentEventArgs&) { ++TargetDocumentRequests(); });
}

// Two rows of two cells, with right edges at 2000 and 4000 twips, followed by a paragraph outside
// the table. The cells hold a, b, c and d.
const String kTwoByTwo =
    u"{\\rtf1\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
    u"\\trowd\\cellx2000\\cellx4000\\intbl c\\cell d\\cell\\row\\pard end\\par}";

// When adding a row, choose a StateAfterOk that differs from the state of the loaded document;
// otherwise the OK pass could not tell an applied edit from an ignored one. Leave it empty if a
// handler's OK alone writes nothing.
std::vector<TFormShowingRow> Rows() {
  const String plain = u"{\\rtf1 abc\\par}";
  return {
      TFormShowingRow{"Columns",
                      plain,
                      1,
                      1,
                      nullptr,
                      By(TdxShowColumnsSetupFormCommand::ClassInfo()),
                      Handle<TdxColumnsSetupFormControllerParameters>(
                          &TdxEvents::OnColumnsSetupFormShowing,
                          [](TdxColumnsSetupFormControllerParameters& AParameters) {
                            // The edit goes through the object in the parameters, while the state
                            // is read from the document's section, so \"2\" shows that the command
                            // carried the value across.
                            AParameters.ColumnsInfo->ChangeColumnCount(2);
                          }),
                      {"Columns"},
                      [](TdxRichEditControl& AControl) {
                        return std::to_string(FirstSection(AControl).Columns()->ColumnCount());
                      },
                      "2"},
      TFormShowingRow{"Line Numbers",
                      plain,
                      1,
                      1,
                      nullptr,
                      By(TdxShowLineNumberingFormCommand::ClassInfo()),
                      Handle<TdxLineNumberingFormControllerParameters>(
                          &TdxEvents::OnLineNumberingFormShowing,
                          [](TdxLineNumberingFormControllerParameters& AParameters) {
                            AParameters.LineNumberingInfo->SetStep(5);
                          }),
                      {"Line Numbers"},
                      [](TdxRichEditControl& AControl) {
                        return std::to_string(FirstSection(AControl).LineNumbering()->Step());
                      },
                      "5"},
      // Offered to the program's code onlyTFormShowingRow, as the table style and encryption dialogs are.
      TFormShowingRow{
          "Page Setup",
          plain,
          1,
          1,
          nullptr,
          By(TdxShowPageSetupFormCommand::ClassInfo()),
          Handle<TdxPageSetupFormControllerParameters>(&TdxEvents::OnPageSetupFormShowing,
                                                       [](TdxPageSetupFormControllerParameters& AParameters) {
                                                         // The same number is expected back from the
                                                         // section's margins, so no unit conversion lies
                                                         // between the parameters and the document.
                                                         AParameters.PageSetupInfo->LeftMargin = 2880;
                                                       }),
          {"Page Setup"},
          [](TdxRichEditControl& AControl) {
            return std::to_string(FirstSection(AControl).Margins()->Left());
          },
          "2880"},
      TFormShowingRow{"Insert Table",
                      plain,
                      3,
                      3,
                      nullptr,
                      By(TdxShowInsertTableFormCommand::ClassInfo()),
                      Handle<TdxInsertTableFormControllerParameters>(
                          &TdxEvents::OnInsertTableFormShowing,
                          [](TdxInsertTableFormControllerParameters& AParameters) {
                            // Rows come first and columns second: 3 and 2 give three rows of two
                            // cells, hence \"2 2 2\". Swapped arguments would give \"3 3\" and
                            // fail.
                            AParameters.Parameters = TdxCreateTableParameters(3, 2);
                          }),
                      {"Insert Table"},
                      TableShape,
                      "1 tables, rows: 2 2 2"},
      TFormShowingRow{"Insert Cells",
                      kTwoByTwo,
                      0,
                      0,
                      SelectFirstCellOf,
                      By(TdxShowInsertTableCellsFormCommand::ClassInfo()),
                      Handle<TdxInsertTableCellsFormControllerParameters>(
                          &TdxEvents::OnInsertTableCellsFormShowing,
                          [](TdxInsertTableCellsFormControllerParameters& AParameters) {
                            // A column operation on the single selected cell reaches both rows, so
                            // 2 2 becomes 3 3. Inserting one cell alone would not lengthen the
                            // second row.
                            AParameters.CellsParameters.CellOperation =
                                TdxTableCellOperation::ColumnOperation;
                          }),
                      {"Insert Cells"},
                      TableShape,
                      "1 tables, rows: 3 3"},
      TFormShowingRow{"Delete Cells",
                      kTwoByTwo,
                      0,
                      0,
                      SelectFirstCellOf,
                      By(TdxShowDeleteTableCellsFormCommand::ClassInfo()),
                      Handle<TdxDeleteTableCellsFormControllerParameters>(
                          &TdxEvents::OnDeleteTableCellsFormShowing,
                          [](TdxDeleteTableCellsFormControllerParameters& AParameters) {
                            // The row operation removes the whole row of the selected cell, so one
                            // row of two cells is left.
                            AParameters.CellsParameters.CellOperation = TdxTableCellOperation::RowOperation;
                          }),
                      {"Delete Cells"},
                      TableShape,
                      "1 tables, rows: 2"},
      TFormShowingRow{"Split Cells",
                      kTwoByTwo,
                      0,
                      0,
                      SelectFirstCellOf,
                      By(TdxShowSplitTableCellsFormCommand::ClassInfo()),
                      Handle<TdxSplitTableCellsFormControllerParameters>(
                          &TdxEvents::OnSplitTableCellsFormShowing,
                          [](TdxSplitTableCellsFormControllerParameters& AParameters) {
                            // The selected cell becomes three side by side: the first row has 3 +
                            // 1 = 4 cells and the second keeps 2. One row in the split means that
                            // no table row is added.
                            AParameters.Parameters.SetColumnsCount(3);
                            AParameters.Parameters.SetRowsCount(1);
                          }),
                      {"Split Cells"},
                      TableShape,
                      "1 tables, rows: 4 2"},
      TFormShowingRow{
          "Table Properties",
          kTwoByTwo,
          0,
          0,
          SelectFirstCellOf,
          By(TdxShowTablePropertiesFormCommand::ClassInfo()),
          Handle<TdxTablePropertiesFormControllerParameters>(&TdxEvents::OnTablePropertiesFormShowing),
          {"Table Properties"},
          DocumentDumpOf,
          ""},
      // Table Options opens from the Table Properties form.
      TFormShowingRow{"Table Options",
                      kTwoByTwo,
                      0,
                      0,
                      SelectFirstCellOf,
                      By(TdxShowTablePropertiesFormCommand::ClassInfo()),
                      Handle<TdxTableOptionsFormControllerParameters>(&TdxEvents::OnTableOptionsFormShowing),
                      {"Table Properties", "Table Options"},
                      DocumentDumpOf,
                      "",
                      [](QDialog& AForm) {
                        // The script also runs on the Table Options form that this click opens, so
                        // the cast limits the click to the outer form. The inner form is shown
                        // while the click is still being processed, which gives the order of
                        // titles in Forms.
                        if (auto* form = dynamic_cast<TdxRichEditTablePropertiesDialogForm*>(&AForm))
                          form->TableOptionsButton()->click();
                      }},
      TFormShowingRow{
          "Bullets and Numbering",
          plain,
          1,
          1,
          nullptr,
          By(TdxShowNumberingListFormCommand::ClassInfo()),
          Handle<TdxNumberingListFormControllerParameters>(&TdxEvents::OnNumberingListFormShowing),
          {"Bullets and Numbering"},
          DocumentDumpOf,
          ""},
      TFormShowingRow{"Editing Permissions",
                      plain,
                      1,
                      2,
                      nullptr,
                      By(TdxShowRangeEditingPermissionsFormCommand::ClassInfo()),
                      Handle<TdxRangeEditingPermissionsFormControllerParameters>(
                          &TdxEvents::OnRangeEditingPermissionsFormShowing),
                      {"Editing Permissions"},
                      DocumentDumpOf,
                      ""},
      TFormShowingRow{"Layout",
                      u"{\\rtf1 a{\\pict\\pngblip\\picw1\\pich1\\picwgoal2880\\pichgoal1440 "
                      u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478d"
                      u"a636460f85f0f"
                      u"0002870180eb47ba920000000049454e44ae426082}b\\par}",
                      1,
                      2,
                      nullptr,
                      By(TdxShowFloatingObjectLayoutOptionsFormCommand::ClassInfo()),
                      Handle<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters>(
                          &TdxEvents::OnFloatingInlineObjectLayoutOptionsFormShowing),
                      {"Layout"},
                      DocumentDumpOf,
                      ""},
      TFormShowingRow{"Table Style",
                      u"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\*\\ts11\\tsrowd "
                      u"Grid;}}\\trowd\\ts11\\tbllkhdrrows\\cellx3000"
                      u"\\cellx6000\\intbl a\\cell b\\cell\\row\\pard end\\par}",
                      1,
                      1,
                      nullptr,
                      By(TdxShowTableStyleFormCommand::ClassInfo()),
                      Handle<TdxTableStyleFormControllerParameters>(&TdxEvents::OnTableStyleFormShowing),
                      {"Modify Style"},
                      DocumentDumpOf,
                      ""},
      TFormShowingRow{"Style",
                      plain,
                      1,
                      1,
                      nullptr,
                      [](TdxRichEditControl& AControl) {
                        auto* forms = dynamic_cast<TdxRichEditDialogForms*>(RichEditDialogForms());
                        // A failed assertion leaves just this lambda. The test then goes on and
                        // also reports that the event was not raised.
                        ASSERT_NE(forms, nullptr);
                        // This row has no command class; it calls the dialogs library directly, so
                        // Open is a lambda instead of By.
                        forms->ShowEditStyleForm(&AControl, &AControl);
                      },
                      Handle<TdxEditStyleFormControllerParameters>(&TdxEvents::OnEditStyleFormShowing),
                      {"Modify Style"},
                      DocumentDumpOf,
                      ""},
      // A merge into a new window asks the program for the window's document first.
      TFormShowingRow{
          "Merge Options",
          plain,
          1,
          1,
          BindRecords,
          By(TdxShowMergeDatabaseRecordsFormCommand::ClassInfo()),
          Handle<TdxMergeOptionsFormControllerParameters>(
              &TdxEvents::OnMergeDatabaseRecordsFormShowing,
              [](TdxMergeOptionsFormControllerParameters& AParameters) {
                // This destination makes the merge ask for a target document, and that request is
                // what the row counts. The document being edited is not looked at.
                AParameters.MergeRecordsParameters.MergeDestination = TdxMergeDestination::NewTab;
              }),
          {"Merge Options"},
          [](TdxRichEditControl&) { return std::to_string(TargetDocumentRequests()) + " merges"; },
          "1 merges"},
      TFormShowingRow{"Hyperlink",
                      plain,
                      0,
                      3,
                      nullptr,
                      By(TdxShowHyperlinkFormCommand::ClassInfo()),
                      Handle<TdxHyperlinkFormControllerParameters>(
                          &TdxEvents::OnHyperlinkFormShowing,
                          [](TdxHyperlinkFormControllerParameters& AParameters) {
                            // The selection covers the whole word, so the link is laid on existing
                            // text.
                            AParameters.HyperlinkInfo->SetNavigateUri(u"http://a.example/");
                          }),
                      {"Insert Hyperlink"},
                      [](TdxRichEditControl& AControl) {
                        const TdxSimplePieceTable& main = *AControl.DocumentModel()->MainPieceTable();
                        std::string result = std::to_string(main.HyperlinkInfos().Count()) + " links";
                        // Hyperlink data is looked up by field index, so the loop walks the fields
                        // and skips those that are not links. The count in front comes from the
                        // link collection itself.
                        for (int32_t i = 0; i < main.Fields().Count(); ++i)
                          if (main.HyperlinkInfos().IsHyperlink(i))
                            result += " " + platform::ToUtf8(main.HyperlinkInfos().GetItem(i)->NavigateUri());
                        return result;
                      },
                      "1 links http://a.example/"},
      TFormShowingRow{"Protect",
                      plain,
                      1,
                      1,
                      nullptr,
                      By(TdxProtectDocumentCommand::ClassInfo()),
                      Handle<TdxDocumentProtectionSetPasswordFormControllerParameters>(
                          &TdxEvents::OnDocumentProtectionQuerySetPasswordFormShowing,
                          [](TdxDocumentProtectionSetPasswordFormControllerParameters& AParameters) {
                            // State checks the protection with this same password, and the test
                            // later removes the protection with it, so the three places must
                            // agree.
                            AParameters.Password = u"pw";
                          }),
                      {"Start Enforcing Protection"},
                      [](TdxRichEditControl& AControl) {
                        TdxDocumentModel& model = *AControl.DocumentModel();
                        if (!model.IsDocumentProtectionEnabled()) return std::string("open");
                        // Tells protection with the handler's password from protection with
                        // another one, which a plain enabled flag would not show.
                        return model.CheckDocumentProtectionPassword(u"pw") ? std::string("protected by pw")
                                                                            : std::string("protected");
                      },
                      "protected by pw"},
      TFormShowingRow{
          "Unprotect",
          plain,
          1,
          1,
          [](TdxRichEditControl& AControl) { AControl.DocumentModel()->EnforceDocumentProtection(u"pw"); },
          By(TdxUnprotectDocumentCommand::ClassInfo()),
          Handle<TdxDocumentProtectionGetPasswordFormControllerParameters>(
              &TdxEvents::OnDocumentProtectionQueryGetPasswordFormShowing,
              [](TdxDocumentProtectionGetPasswordFormControllerParameters& AParameters) {
                // Has to match the password that Prepare protects the document with, or the
                // expected \"open\" would not be reached.
                AParameters.Password = u"pw";
              }),
          {"Unprotect Document"},
          [](TdxRichEditControl& AControl) {
            return std::string(AControl.DocumentModel()->IsDocumentProtectionEnabled() ? "protected"
                                                                                       : "open");
          },
          "open"},
      TFormShowingRow{
          "Encrypt",
          plain,
          1,
          1,
          nullptr,
          By(TdxEncryptDocumentCommand::ClassInfo()),
          Handle<TdxDocumentEncryptQueryPasswordFormControllerParameters>(
              &TdxEvents::OnDocumentEncryptQueryNewPasswordFormShowing,
              [](TdxDocumentEncryptQueryPasswordFormControllerParameters& AParameters) {
                // State reads just whether the document is encrypted, so the text of this password
                // does not enter the expected result.
                AParameters.Password = u"secret";
              }),
          {"Encrypt File Contents"},
          [](TdxRichEditControl& AControl) {
            return std::string(
                TdxDocumentFormatSettings::Of(*AControl.DocumentModel()).EncryptionProperties().IsEncrypted()
                    ? "encrypted"
                    : "plain");
          },
          "encrypted"},
  };
}

// Adds nothing to its base class; the name of its own puts these tests into a separate suite.
class TdxFormShowingEventsTest : public TdxDialogFormTestBase {};

// Every dialog the dialogs library shows asks the control's event first: a handler that leaves it
// alone gets the form (the runner stands in for the modal loop and cancels it), one that takes it
// over with Cancel changes nothing and shows nothing, and one that takes it over with OK applies
// its own values as the form's OK would, without a form.
TEST_F(TdxFormShowingEventsTest, EachDialogRaisesItsEventAndAHandlerReplacesTheForm) {
  // Every pass loads the row's document again, so an OK that changed it cannot influence the next
  // mode or row.
  for (const TFormShowingRow& row : Rows()) {
    for (const THandlerMode mode :
         {THandlerMode::Leave, THandlerMode::HandleCancel, THandlerMode::HandleOk}) {
      SCOPED_TRACE(testing::Message() << row.Name << ", " << NameOf(mode));
      Load(row.Rtf, row.Start, row.End);
      // Encryption must be off before the first reading of the state: a document already encrypted
      // would make the OK of the Encrypt row look like no change.
      if (TdxDocumentFormatSettings::Of(Model()).EncryptionProperties().IsEncrypted())
        TdxDocumentFormatSettings::Of(Model()).EncryptionProperties().SetPassword(String());
      if (row.Prepare) row.Prepare(*Control);
      // Taken after Prepare, so that a protection, a cell selection or a zeroed counter set there
      // is not mistaken for an effect of the dialog.
      const std::string before = row.State(*Control);
      int32_t raised = 0;
      const std::function<void()> unsubscribe = row.Subscribe(*Control, mode, raised);
      std::vector<std::string> shown;
      // The runner is called in place of a modal loop, which would wait for a user. It holds
      // references to locals of this pass, so each pass installs its own. With a dialog opened
      // from another dialog it is entered a second time before the first call returns.
      TdxRichEditDialogForms::Runner() = [&](QDialog& AForm) {
        // Recorded before the script runs, because the script may open another form; the outer
        // title must come first.
        shown.push_back(AForm.windowTitle().toStdString());
        if (row.Script) row.Script(AForm);
        return static_cast<int>(QDialog::Rejected);
      };
      row.Open(*Control);
      // Lets work that the dialog or command has queued finish before the results are compared.
      QApplication::processEvents();
      // Exactly one raise is expected in all three modes, which catches both a dialog that skips
      // its event and one that raises it twice.
      EXPECT_EQ(raised, 1);
      // A handler replaces the last form alone. For Columns the list becomes empty; for Table
      // Options the Table Properties form stays, since it has to be open to reach the inner
      // dialog.
      std::vector<std::string> expectedForms = row.Forms;
      if (mode != THandlerMode::Leave) expectedForms.pop_back();
      EXPECT_EQ(shown, expectedForms);
      const std::string after = row.State(*Control);
      // Columns, for example, must read \"2\" after a handler's OK and its old value in the other
      // modes. Rows with an empty StateAfterOk expect the old state in all three.
      if (mode == THandlerMode::HandleOk && !row.StateAfterOk.empty())
        EXPECT_EQ(after, row.StateAfterOk);
      else
        EXPECT_EQ(after, before);
      // The handler refers to this pass's counter, so it has to go before the counter does.
      unsubscribe();
      // Protection set by Prepare or by a handler's OK must not reach the next pass, where it
      // could block editing and falsify the starting state.
      if (Model().IsDocumentProtectionEnabled()) Model().RemoveDocumentProtection(u"pw");
    }
  }
}

// A handler that takes the table style dialog over may hand back a style of its own: on OK it is
// stored by its name in one undo step, onto the document's style of that name or as a new style;
// Cancel stores nothing.
TEST_F(TdxFormShowingEventsTest, AHandlersTableStyleIsStoredByItsName) {
  struct TCase {
    const char* Name;
    // The loaded document defines Grid and not Fresh, so the first name tests replacing a style
    // and the second adding one.
    const char16_t* StyleName;
    int32_t Result;
    bool Stored;
  };
  for (const TCase& c : {TCase{"same name", u"Grid", mrOk, true}, TCase{"new name", u"Fresh", mrOk, true},
                         TCase{"same name, Cancel", u"Grid", mrCancel, false},
                         TCase{"new name, Cancel", u"Fresh", mrCancel, false}}) {
    SCOPED_TRACE(c.Name);
    Load(
        u"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\*\\ts11\\tsrowd Grid;}}\\trowd\\ts11\\cellx3000"
        u"\\cellx6000\\intbl a\\cell b\\cell\\row\\pard end\\par}",
        1, 1);
    TdxTableStyleCollection& styles = *Model().TableStyles();
    const int32_t count = styles.Count();
    // The pointer is kept across the command to tell later whether the document's style object was
    // changed in place or another one was added.
    TdxTableStyle* grid = styles.GetItem(styles.GetLiveStyleIndexByName(u"Grid"));
    const int32_t gridWidth = grid->TableProperties()->Borders()->TopBorder()->Width();
    const std::string before = DocumentDumpOf(*Control);
    // The handler's style lives in a document of its own.
    TdxDocumentModel own;
    // Declared after its model, the style is destroyed before it. Both live until the end of the
    // pass, well past the command that reads the style.
    TdxTableStyle style(&own, c.StyleName);
    style.TableProperties()->Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Single);
    style.TableProperties()->Borders()->TopBorder()->SetWidth(30);
    const auto token = Control->OnTableStyleFormShowing.Subscribe(
        [&](TdxBaseFormShowingEventArgs<TdxTableStyleFormControllerParameters>& AArgs) {
          // The event must offer the style of the table at the caret. This is checked before the
          // next line swaps the pointer for the handler's own style.
          EXPECT_EQ(AArgs.Parameters().TableSourceStyle, grid);
          AArgs.Parameters().TableSourceStyle = &style;
          AArgs.SetHandled(true);
          AArgs.SetDialogResult(c.Result);
        });
    // Clears the history so that the command's changes are all it holds. If storing took more than
    // one step, the single Undo below would leave a remainder and the comparisons would fail.
    Model().History()->Clear();
    // No runner is installed in this test, because the handler takes the dialog over in all four
    // cases and no form should be shown.
    By(TdxShowTableStyleFormCommand::ClassInfo())(*Control);
    Control->OnTableStyleFormShowing.Unsubscribe(token);
    const int32_t index = styles.GetLiveStyleIndexByName(c.StyleName);
    // Converted to String so that the names are compared by content; two char16_t pointers would
    // be compared by address.
    const bool added = String(c.StyleName) != u"Grid";
    // On Cancel the style count, the width in Grid and the full dump are all compared, so neither
    // a stray new style nor a half-applied edit goes unnoticed.
    if (!c.Stored) {
      EXPECT_EQ(styles.Count(), count);
      EXPECT_EQ(grid->TableProperties()->Borders()->TopBorder()->Width(), gridWidth);
      EXPECT_EQ(DocumentDumpOf(*Control), before);
      continue;
    }
    // Fatal, because the index is used to fetch the style just below.
    ASSERT_GE(index, 0);
    EXPECT_EQ(styles.Count(), count + (added ? 1 : 0));
    // Stored as a style of the document, never the handler's object itself.
    TdxTableStyle* stored = styles.GetItem(index);
    EXPECT_NE(stored, &style);
    // The handler's style belongs to another model, so its contents have to be taken over into a
    // style that this model owns.
    EXPECT_EQ(stored->DocumentModel(), &Model());
    // With the name Grid the existing object is updated, so pointers to it remain valid; with
    // Fresh a separate object appears.
    EXPECT_EQ(stored == grid, !added);
    EXPECT_EQ(stored->TableProperties()->Borders()->TopBorder()->Width(), 30);
    // Grid takes the width 30 when its own name was used and keeps its old width when a new style
    // was added beside it.
    EXPECT_EQ(grid->TableProperties()->Borders()->TopBorder()->Width(), added ? gridWidth : 30);
    // One undo step takes it back.
    Model().History()->Undo();
    // After the undo Fresh is no longer found as a live style, while Grid, which existed before,
    // still is.
    EXPECT_EQ(styles.GetLiveStyleIndexByName(c.StyleName) >= 0, !added);
    EXPECT_EQ(grid->TableProperties()->Borders()->TopBorder()->Width(), gridWidth);
    EXPECT_EQ(DocumentDumpOf(*Control), before);
  }
}

// The Layout dialog hands its object parameters to a given callback after OK only: the form's OK
// or a handler's; Cancel from either, or no callback, hands nothing.
TEST_F(TdxFormShowingEventsTest, TheLayoutDialogHandsTheObjectToItsCallbackOnOk) {
  struct TCase {
    const char* Name;
    THandlerMode Mode;
    // Counts only in the Leave mode, where a form is shown. The handled cases use Rejected, so a
    // callback after a handler's OK cannot be owed to a form.
    int FormResult;
    bool WithCallback;
    int32_t Calls;
  };
  for (const TCase& c :
       {TCase{"form OK", THandlerMode::Leave, QDialog::Accepted, true, 1},
        TCase{"form Cancel", THandlerMode::Leave, QDialog::Rejected, true, 0},
        TCase{"handler OK", THandlerMode::HandleOk, QDialog::Rejected, true, 1},
        TCase{"handler Cancel", THandlerMode::HandleCancel, QDialog::Rejected, true, 0},
        TCase{"handler OK, no callback", THandlerMode::HandleOk, QDialog::Rejected, false, 0}}) {
    SCOPED_TRACE(c.Name);
    Load(
        u"{\\rtf1 a{\\pict\\pngblip\\picw1\\pich1\\picwgoal2880\\pichgoal1440 "
        u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478d"
        u"a636460f85f0f"
        u"0002870180eb47ba920000000049454e44ae426082}b\\par}",
        1, 2);
    // The command supplies the parameters and is not executed: the test calls the show function
    // itself to be able to pass a callback.
    TdxShowFloatingObjectLayoutOptionsFormCommand command(Control);
    // The selection from 1 to 2 covers the picture between a and b. The result is optional, so it
    // is checked before it is used.
    std::optional<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters> parameters =
        command.CreateParameters();
    ASSERT_TRUE(parameters.has_value());
    // Remembered so that the callback can prove it receives this very run and not a copy or
    // another object.
    TdxInlinePictureRun* picture = parameters->FloatingInlineObjectParameters.InlinePictureRun();
    ASSERT_NE(picture, nullptr);
    const std::string before = DocumentDumpOf(*Control);
    int32_t raised = 0;
    // No edit is passed, so the handler merely answers OK or Cancel and the object's parameters
    // stay as created.
    const std::function<void()> unsubscribe =
        Handle<TdxFloatingInlineObjectLayoutOptionsFormControllerParameters>(
            &TdxEvents::OnFloatingInlineObjectLayoutOptionsFormShowing)(*Control, c.Mode, raised);
    std::vector<std::string> shown;
    TdxRichEditDialogForms::Runner() = [&](QDialog& AForm) {
      shown.push_back(AForm.windowTitle().toStdString());
      return c.FormResult;
    };
    int32_t calls = 0;
    // Stays empty in the case without a callback. Calling an empty std::function throws, so that
    // case passes only if the show function tests it first.
    std::function<void(const TdxFloatingInlineObjectParameters&)> callback;
    if (c.WithCallback)
      callback = [&](const TdxFloatingInlineObjectParameters& AObject) {
        ++calls;
        EXPECT_EQ(AObject.InlinePictureRun(), picture);
      };
    ShowFloatingInlineObjectLayoutOptionsForm(*parameters, callback);
    unsubscribe();
    EXPECT_EQ(raised, 1);
    // The form appears in the Leave mode whatever its result, so OK and Cancel both expect the
    // title; a handler suppresses it with either answer.
    EXPECT_EQ(shown, c.Mode == THandlerMode::Leave ? std::vector<std::string>{"Layout"}
                                                   : std::vector<std::string>{});
    EXPECT_EQ(calls, c.Calls);
    // Nothing was edited: neither OK changes the document.
    EXPECT_EQ(DocumentDumpOf(*Control), before);
  }
}

}  // namespace
