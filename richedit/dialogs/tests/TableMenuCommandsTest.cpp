/*
 * Checks when the table dialogs' commands are enabled and visible, where they stand in the
 * control's command table, and which captions they carry. The fixture loads a small table through
 * RTF, a test sets the selection or the document's capability, and StateOf then asks a command for
 * its state. Most dialogs have a ribbon command and a stricter menu twin, and the tests compare
 * the two under the same conditions. The caption tests depend on the current locale, which they
 * change through scope objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/testing/LocaleScope.h"
#include "richedit/commands/TableEditingCommands.h"
#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/dialogs/ListFormCommands.h"
#include "richedit/dialogs/ProtectionCommands.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/CommandUIState.h"

namespace {

// A 3 x 3 table, "a" to "i" row by row, and a paragraph after it.
class TdxTableMenuCommandsTest : public TdxDialogControllerTest {
 protected:
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    std::string rtf = "{\\rtf1";
    for (const char* row : {"a", "d", "g"}) {
      rtf += "\\trowd\\cellx2000\\cellx4000\\cellx6000";
      // The row's first letter plus the column index gives the cell's text, so the row "d" yields
      // d, e and f.
      for (int c = 0; c < 3; ++c) rtf += std::string("\\intbl ") + static_cast<char>(row[0] + c) + "\\cell";
      rtf += "\\row";
    }
    Control->SetRtfText(platform::FromUtf8(rtf + "\\pard end\\par}"));
  }
  // Both indexes start at 0, with the row first: Cell(1, 2) is the cell holding "f".
  TdxTableCell* Cell(int32_t ARow, int32_t AColumn) const {
    return Main().Tables()->First()->Rows()->Items(ARow)->Cells()->Items(AColumn);
  }
  void SelectCells(TdxTableCell* AFirst, TdxTableCell* ALast) {
    static_cast<TdxSelection*>(Model().Selection())
        ->ManuallySetTableSelectionStructureAndChangeSelection(AFirst, ALast);
  }
  // Enabled and visible, as the menu asks.
  std::pair<bool, bool> StateOf(const TdxCommandClass& AClass) {
    // A new command and a new state are made on each call, so no flag carries over from an earlier
    // selection or capability; the answer reflects the model as it stands now.
    std::unique_ptr<TdxControlCommand> command = AClass.Create(&Window);
    IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return {state->Enabled(), state->Visible()};
  }
};

// The content menu's table items are offered only where they apply; each is visible exactly when
// it is enabled. Split Cells wants one cell, Delete Cells a block that is neither whole rows nor
// whole columns (the menu's Delete Rows and Delete Columns serve those).
TEST_F(TdxTableMenuCommandsTest, MenuItemsAreOfferedOnlyWhereTheyApply) {
  struct TCase {
    const char* Name;
    int32_t FirstRow, FirstColumn, LastRow, LastColumn;  // -1: the caret at ACaret
    int32_t Caret;
    bool Split, Delete, Properties;
  };
  // The document's last position lies in the paragraph after the table, which gives the last case
  // a caret outside the cells.
  const int32_t afterTable = Main().DocumentEndLogPosition();
  const TCase cases[] = {
      {"caret in a cell", -1, 0, 0, 0, 0, true, true, true},
      {"one cell", 1, 1, 1, 1, 0, true, true, true},
      {"two cells of a row", 0, 0, 0, 1, 0, false, true, true},
      {"a 2 x 2 block", 0, 0, 1, 1, 0, false, true, true},
      {"a whole row", 1, 0, 1, 2, 0, false, false, true},
      {"a whole column", 0, 2, 2, 2, 0, false, false, true},
      {"the whole table", 0, 0, 2, 2, 0, false, false, true},
      {"caret after the table", -1, 0, 0, 0, afterTable, false, false, false},
  };
  // The cases run on one document, so each must set its selection in full; otherwise it would be
  // judged on what the previous case left.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.FirstRow < 0) {
      // As the control's caret movement leaves it: the caret's cell, or none.
      Select(c.Caret, c.Caret);
      static_cast<TdxSelection*>(Model().Selection())->SetStartCell(c.Caret);
    } else
      SelectCells(Cell(c.FirstRow, c.FirstColumn), Cell(c.LastRow, c.LastColumn));
    // The same flag is expected twice because a menu item that does not apply must be hidden as
    // well as disabled; a merely greyed item, (false, true), fails here.
    EXPECT_EQ(StateOf(TdxShowSplitTableCellsFormMenuCommand::ClassInfo()), std::make_pair(c.Split, c.Split));
    EXPECT_EQ(StateOf(TdxShowDeleteTableCellsFormMenuCommand::ClassInfo()),
              std::make_pair(c.Delete, c.Delete));
    EXPECT_EQ(StateOf(TdxShowTablePropertiesFormMenuCommand::ClassInfo()),
              std::make_pair(c.Properties, c.Properties));
    // The ribbon's commands stay visible, and enabled anywhere in the table.
    const bool inTable = c.Properties;
    // Properties is true for the cases in the table and false for the caret after it, so it
    // doubles as the in-table flag. With the whole table selected, the ribbon's Split Cells is
    // therefore expected enabled while its menu twin is hidden.
    EXPECT_EQ(StateOf(TdxShowSplitTableCellsFormCommand::ClassInfo()), std::make_pair(inTable, true));
    EXPECT_EQ(StateOf(TdxShowDeleteTableCellsFormCommand::ClassInfo()), std::make_pair(inTable, true));
    EXPECT_EQ(StateOf(TdxShowTablePropertiesFormCommand::ClassInfo()), std::make_pair(inTable, true));
  }
}

// The document's Tables capability rules every table dialog's command: Disabled leaves the
// ribbon's commands visible and disabled, Hidden hides them; the menu items, visible only when
// enabled, go with them.
TEST_F(TdxTableMenuCommandsTest, TheTablesCapabilityDisablesOrHidesEveryTableDialog) {
  // The previous test finds the three menu items enabled for this one cell, so a difference
  // between the cases below comes from the capability and not from the selection.
  SelectCells(Cell(1, 1), Cell(1, 1));
  const TdxCommandClass ribbon[] = {
      TdxShowSplitTableCellsFormCommand::ClassInfo(), TdxShowInsertTableCellsFormCommand::ClassInfo(),
      TdxShowDeleteTableCellsFormCommand::ClassInfo(), TdxShowTablePropertiesFormCommand::ClassInfo()};
  const TdxCommandClass menu[] = {TdxShowSplitTableCellsFormMenuCommand::ClassInfo(),
                                  TdxShowDeleteTableCellsFormMenuCommand::ClassInfo(),
                                  TdxShowTablePropertiesFormMenuCommand::ClassInfo()};
  struct TCase {
    TdxDocumentCapability Tables;
    bool Enabled, Visible;
  };
  for (const TCase& c :
       {TCase{TdxDocumentCapability::Default, true, true}, TCase{TdxDocumentCapability::Enabled, true, true},
        TCase{TdxDocumentCapability::Disabled, false, true},
        TCase{TdxDocumentCapability::Hidden, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.Tables));
    Model().DocumentCapabilities()->SetTables(c.Tables);
    for (const TdxCommandClass& command : ribbon)
      EXPECT_EQ(StateOf(command), std::make_pair(c.Enabled, c.Visible));
    // Enabled stands in both places here, unlike the ribbon check: the Disabled capability gives
    // (false, true) on the ribbon but (false, false) in the menu.
    for (const TdxCommandClass& command : menu)
      EXPECT_EQ(StateOf(command), std::make_pair(c.Enabled, c.Enabled));
  }
}

TEST_F(TdxTableMenuCommandsTest, MenuItemsSitInTheCommandTableAfterTheirBases) {
  std::vector<TdxRichEditCommandId> ids;
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    ids.push_back(commandClass.Id);
  using Id = TdxRichEditCommandId;
  // A menu item follows its base but need not touch it: the delete form is at index 1 and its menu
  // item at index 4, while the split and properties items come directly after theirs. The whole
  // run is compared, so another command placed inside it fails the test.
  const std::vector<Id> expected = {Id::ShowInsertTableCellsForm,         Id::ShowDeleteTableCellsForm,
                                    Id::ShowSplitTableCellsForm,          Id::ShowSplitTableCellsFormMenuItem,
                                    Id::ShowDeleteTableCellsFormMenuItem, Id::ShowTablePropertiesForm,
                                    Id::ShowTablePropertiesFormMenuItem};
  auto at = std::find(ids.begin(), ids.end(), expected.front());
  // Both assertions must stop the test on failure, because at + 7 below is a valid iterator only
  // when the first id was found and at least seven entries remain from there.
  ASSERT_NE(at, ids.end());
  ASSERT_GE(ids.end() - at, 7);
  EXPECT_EQ(std::vector<Id>(at, at + 7), expected);
  // The numeric values are fixed as well as the order, so renumbering the enumeration fails here
  // even if the command table is unchanged.
  EXPECT_EQ(static_cast<int>(Id::ShowSplitTableCellsFormMenuItem), 202);
  EXPECT_EQ(static_cast<int>(Id::ShowDeleteTableCellsFormMenuItem), 219);
  EXPECT_EQ(static_cast<int>(Id::ShowTablePropertiesFormMenuItem), 246);
}

TEST_F(TdxTableMenuCommandsTest, CaptionsInEnglishAndRussian) {
  struct TCase {
    const TdxCommandClass& Class;
    const char16_t* English;
    const char16_t* Russian;
  };
  const TCase cases[] = {
      {TdxShowSplitTableCellsFormCommand::ClassInfo(), u"Split Cells", u"Разбить ячейки"},
      {TdxShowSplitTableCellsFormMenuCommand::ClassInfo(), u"Split Cells...", u"Разбить ячейки..."},
      {TdxShowDeleteTableCellsFormMenuCommand::ClassInfo(), u"Delete Cells...", u"Удалить ячейки..."},
      {TdxShowTablePropertiesFormCommand::ClassInfo(), u"Table Properties...", u"Свойства таблицы..."},
      {TdxShowTablePropertiesFormMenuCommand::ClassInfo(), u"Table Properties...", u"Свойства таблицы..."},
      {TdxShowNumberingListFormCommand::ClassInfo(), u"&Bullets and Numbering...", u"Список нумерации"},
      {TdxUnprotectDocumentCommand::ClassInfo(), u"Unprotect Document", u"Снять защиту документа"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.English));
    // The English caption has to be read before the Russian scope opens. That scope ends with the
    // iteration, so the next case starts in English again.
    EXPECT_EQ(c.Class.GetMenuCaption(), c.English);
    const TdxLocaleScope russian(1049);
    EXPECT_EQ(c.Class.GetMenuCaption(), c.Russian);
  }
  // The insert and delete cells dialogs speak with the texts of the commands that run their choice.
  for (int32_t locale : {0, 1049}) {
    const TdxLocaleScope language(locale);
    EXPECT_EQ(TdxShowInsertTableCellsFormCommand::ClassInfo().GetMenuCaption(),
              TdxInsertTableCellsDispatcherCommand::ClassInfo().GetMenuCaption());
    EXPECT_EQ(TdxShowInsertTableCellsFormCommand::ClassInfo().GetDescription(),
              TdxInsertTableCellsDispatcherCommand::ClassInfo().GetDescription());
    EXPECT_EQ(TdxShowDeleteTableCellsFormCommand::ClassInfo().GetMenuCaption(),
              TdxDeleteTableCellsDispatcherCommand::ClassInfo().GetMenuCaption());
    EXPECT_EQ(TdxShowDeleteTableCellsFormMenuCommand::ClassInfo().GetDescription(),
              TdxDeleteTableCellsDispatcherCommand::ClassInfo().GetDescription());
  }
  const TdxLocaleScope english(0);
  // The loop above shows that two commands share a text, not which text it is; this literal
  // settles that for the insert caption.
  EXPECT_EQ(TdxShowInsertTableCellsFormCommand::ClassInfo().GetMenuCaption(), u"Insert Cells");
}

}  // namespace
