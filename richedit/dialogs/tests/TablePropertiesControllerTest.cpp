/*
 * Checks the table properties form controller on small RTF tables: a typical test loads a table,
 * selects cells, opens a controller on them, edits its fields and calls ApplyChanges. Results are
 * read back from the model, from a text dump of the document and from the undo history. The
 * selection has to be made before Open, because Open collects the selected cells at that moment.
 * Fields that still mean what was loaded must write nothing, and an empty optional stands for a
 * mixed or untouched value. The last test runs the show command with a handler in place of the
 * dialog.
 */
#include <gtest/gtest.h>

#include <memory>

#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/TablePropertiesFormController.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

class TdxTablePropertiesControllerTest : public TdxDialogControllerTest {
 protected:
  void TearDown() override {
    // A handler may capture a test's locals by reference, so it must not stay registered once that
    // test has ended.
    TableDialogHandlers().TableProperties = nullptr;
    TdxDialogControllerTest::TearDown();
  }
  // Looks the table up on each call, so it stays right after a reload; a document with a table
  // must be loaded first, since the result is dereferenced.
  TdxTable& Table() const {
    return *static_cast<TdxPieceTable*>(Model().MainPieceTable())->Tables()->First();
  }
  // A table of two rows by two cells on a page whose text is 9360 wide; AExtra goes into the
  // first row's definition, ACell into each of its cells.
  void LoadTable(const std::string& ARow = "", const std::string& ACell = "\\clftsWidth3\\clwWidth4680") {
    // Paper width less both margins gives the text width: 12240 - 1440 - 1440 = 9360 twips, the
    // base for the percentages below.
    std::string rtf = "{\\rtf1\\paperw12240\\margl1440\\margr1440";
    for (int r = 0; r < 2; ++r)
      rtf += "\\trowd" + ARow + ACell + "\\cellx4680" + ACell + "\\cellx9360\\intbl a\\cell b\\cell\\row";
    rtf += "\\pard end\\par}";
    Control->SetRtfText(platform::FromUtf8(rtf));
  }
  // Both indexes count from zero. Passing the same cell as start and end selects just that cell.
  void SelectCell(int32_t ARow, int32_t ACell) {
    TdxTableCell* cell = Table().Rows()->Items(ARow)->Cells()->Items(ACell);
    static_cast<TdxSelection*>(Model().Selection())
        ->ManuallySetTableSelectionStructureAndChangeSelection(cell, cell);
  }
  // Returns null when the selection yields no cells, so callers that need a controller can assert
  // on it.
  std::unique_ptr<TdxTablePropertiesFormController> Open() {
    Cells = SelectedCellsOfSelection(&Window);
    if (!Cells) return nullptr;
    return std::make_unique<TdxTablePropertiesFormController>(
        TdxTablePropertiesFormControllerParameters{&Window, Cells.get()});
  }
  // Owns the cells that the controller's parameters only point to. It outlives a controller held
  // in a test body, but another Open replaces it.
  std::unique_ptr<TdxSelectedCellsCollection> Cells;
};

TEST_F(TdxTablePropertiesControllerTest, PercentAndModelUnitsConvertOverTheFirstColumnWidth) {
  // Width type 2 counts fiftieths of a percent, so 5000 / 50 = 100 percent is what the controller
  // shows.
  LoadTable("\\trftsWidth2\\trwWidth5000");
  SelectCell(0, 0);
  std::unique_ptr<TdxTablePropertiesFormController> controller = Open();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->PageFirstColumnWidth(), 9360);
  EXPECT_FALSE(controller->UseDefaultTableWidth);
  EXPECT_EQ(controller->TableWidth, 100);
  EXPECT_EQ(controller->TableWidthUnitType, TdxWidthUnitType::FiftiethsOfPercent);
  EXPECT_EQ(controller->GetTableWidthMaxValueConsiderWidthUnitType(), 600);
  // To model units and back.
  EXPECT_EQ(controller->CalculateValue(100, TdxWidthUnitType::ModelUnits), 9360);
  // The second argument is the target unit, and the value is taken to be in the other one. The
  // controller's own unit field is not changed by these calls.
  EXPECT_EQ(controller->CalculateValue(9360, TdxWidthUnitType::FiftiethsOfPercent), 100);
  // 4700 * 100 / 9360 is 50.2, and the fraction is dropped.
  EXPECT_EQ(controller->CalculateValue(4700, TdxWidthUnitType::FiftiethsOfPercent), 50);
  EXPECT_EQ(controller->CalculateValue(std::nullopt, TdxWidthUnitType::ModelUnits), 0);
  EXPECT_EQ(controller->CalculateValue(5, std::nullopt), std::nullopt);
  // With no page width there is nothing to take a percentage of, so the answer is 0 instead of a
  // division by zero.
  controller->SetPageFirstColumnWidth(0);
  EXPECT_EQ(controller->CalculateValue(4700, TdxWidthUnitType::FiftiethsOfPercent), 0);
}

TEST_F(TdxTablePropertiesControllerTest, UnchangedOkWritesNothing) {
  LoadTable("\\trftsWidth2\\trwWidth5000\\trqc");
  SelectCell(0, 0);
  // Taken before Open, so a write made by merely opening the controller would show up too.
  const std::string before = Dump();
  const int32_t count = Model().History()->Count();
  std::unique_ptr<TdxTablePropertiesFormController> controller = Open();
  // Switching the unit back and forth changes nothing.
  controller->TableWidth = *controller->CalculateValue(controller->TableWidth, TdxWidthUnitType::ModelUnits);
  // Value and unit are separate fields: setting the unit does not convert the number, so both have
  // to be set together.
  controller->TableWidthUnitType = TdxWidthUnitType::ModelUnits;
  EXPECT_EQ(controller->TableWidth, 9360);
  controller->TableWidth =
      *controller->CalculateValue(controller->TableWidth, TdxWidthUnitType::FiftiethsOfPercent);
  controller->TableWidthUnitType = TdxWidthUnitType::FiftiethsOfPercent;
  controller->ApplyChanges();
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Model().History()->Count(), count);
}

TEST_F(TdxTablePropertiesControllerTest, ACellOf4700TwipsSwitchedToPercentWritesNothing) {
  // 4700 is chosen because it does not survive the trip through whole percents: it becomes 50, and
  // 50 percent of 9360 is 4680.
  LoadTable("", "\\clftsWidth3\\clwWidth4700");
  SelectCell(0, 0);
  const std::string before = Dump();
  std::unique_ptr<TdxTablePropertiesFormController> controller = Open();
  EXPECT_EQ(controller->CellWidth, 4700);
  controller->CellWidth =
      *controller->CalculateValue(controller->CellWidth, TdxWidthUnitType::FiftiethsOfPercent);
  controller->CellWidthUnitType = TdxWidthUnitType::FiftiethsOfPercent;
  EXPECT_EQ(controller->CellWidth, 50);
  // The column follows the cell's unit, as the form makes it.
  controller->ColumnWidth =
      *controller->CalculateValue(controller->ColumnWidth, TdxWidthUnitType::FiftiethsOfPercent);
  controller->ColumnWidthUnitType = TdxWidthUnitType::FiftiethsOfPercent;
  controller->UseDefaultColumnWidth.reset();  // the column is left alone
  controller->ApplyChanges();
  EXPECT_EQ(Dump(), before);
  // Back in model units the truncated 4680 is new, and it is written.
  controller->CellWidth = *controller->CalculateValue(50, TdxWidthUnitType::ModelUnits);
  controller->CellWidthUnitType = TdxWidthUnitType::ModelUnits;
  controller->ApplyChanges();
  // Only the selected cell takes the new width; the cell below it in the same column keeps 4700.
  EXPECT_EQ(Table().Rows()->Items(0)->Cells()->Items(0)->PreferredWidth().Value(), 4680);
  EXPECT_EQ(Table().Rows()->Items(1)->Cells()->Items(0)->PreferredWidth().Value(), 4700);
}

TEST_F(TdxTablePropertiesControllerTest, AlignmentRowsHeightAndCellsAsOneUndoStep) {
  // The indent of 720 is there to be cleared by centring, and a positive row height in RTF means
  // "at least".
  LoadTable("\\trleft720\\trrh400");
  SelectCell(0, 1);
  const std::string before = Dump();
  const int32_t index = Model().History()->CurrentIndex();
  std::unique_ptr<TdxTablePropertiesFormController> controller = Open();
  EXPECT_EQ(controller->UseDefaultRowHeight, false);
  EXPECT_EQ(controller->RowHeight, 400);
  EXPECT_EQ(controller->RowHeightType, TdxHeightUnitType::Minimum);
  EXPECT_TRUE(controller->IsSelectedFirstRowInTable());
  // The Column tab reaches the same column in every row.
  EXPECT_EQ(controller->SelectedColumnCells().size(), 2u);
  EXPECT_EQ(controller->SelectedCells().size(), 1u);
  controller->TableAlignment = TdxRichEditTableRowAlignment::Center;
  controller->RowHeight = 720;
  controller->RowHeightType = TdxHeightUnitType::Exact;
  controller->CellVerticalAlignment = TdxVerticalAlignment::Bottom;
  controller->ApplyChanges();
  // Table, row and cell changes share one history entry, which is why the single Undo below
  // restores the whole dump.
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  // Alignment is set for the whole table, so the second row changes although only the first is
  // selected.
  for (int32_t r = 0; r < 2; ++r)
    EXPECT_EQ(Table().Rows()->Items(r)->TableRowAlignment(), TdxRichEditTableRowAlignment::Center) << r;
  EXPECT_EQ(Table().TableIndent().Value(), 0) << "a centred table has no indent";
  EXPECT_EQ(Table().Rows()->Items(0)->Height().Value(), 720);
  EXPECT_EQ(Table().Rows()->Items(0)->Height().Type(), TdxHeightUnitType::Exact);
  EXPECT_EQ(Table().Rows()->Items(1)->Height().Value(), 400) << "only the selected row";
  EXPECT_EQ(Table().Rows()->Items(0)->Cells()->Items(1)->VerticalAlignment(), TdxVerticalAlignment::Bottom);
  EXPECT_NE(Table().Rows()->Items(0)->Cells()->Items(0)->VerticalAlignment(), TdxVerticalAlignment::Bottom);
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTablePropertiesControllerTest, MixedRowsLeaveHeightsAndIndentAlone) {
  std::string rtf = "{\\rtf1\\paperw12240\\margl1440\\margr1440";
  // The second \trowd resets the row defaults, so \trqc centres the first row only and the two
  // rows differ in both height and alignment.
  rtf += "\\trowd\\trrh300\\trqc\\cellx4680\\intbl a\\cell\\row";
  rtf += "\\trowd\\trrh600\\cellx4680\\intbl b\\cell\\row\\pard end\\par}";
  Control->SetRtfText(platform::FromUtf8(rtf));
  TdxTableCell* first = Table().Rows()->Items(0)->Cells()->Items(0);
  TdxTableCell* last = Table().Rows()->Items(1)->Cells()->Items(0);
  static_cast<TdxSelection*>(Model().Selection())
      ->ManuallySetTableSelectionStructureAndChangeSelection(first, last);
  const std::string before = Dump();
  std::unique_ptr<TdxTablePropertiesFormController> controller = Open();
  // An empty optional reports rows that disagree, and ApplyChanges must then leave each row's own
  // value.
  EXPECT_EQ(controller->UseDefaultRowHeight, std::nullopt);
  EXPECT_EQ(controller->TableAlignment, std::nullopt);
  controller->ApplyChanges();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTablePropertiesControllerTest, TheCommandShowsTheDialogOnlyInATable) {
  LoadTable();
  // Counts the calls, since the check inside the handler proves nothing if the handler never runs.
  int shown = 0;
  TableDialogHandlers().TableProperties = [&](TdxTablePropertiesFormControllerParameters& AParameters) {
    ++shown;
    EXPECT_NE(AParameters.SelectedCells, nullptr);
  };
  TdxShowTablePropertiesFormCommand command(&Window);
  SelectCell(1, 1);
  command.Execute();
  EXPECT_EQ(shown, 1);
  // Replaces the document under the same command object, so the state must come from the current
  // selection and not from the earlier Execute.
  Control->SetRtfText(u"{\\rtf1 no table\\par}");
  IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  EXPECT_FALSE(state->Enabled());
}

}  // namespace
