/*
 * Moves cells by cut, copy and paste through the clipboard helper and checks what becomes of
 * formulas, merged areas, conditional-formatting rules, defined names and the undo history. The
 * fixture gives the helper an in-memory clipboard and prepares a two-sheet workbook; its small
 * methods turn references such as "B3" into zero-based points, and turn sheets back into text that
 * can be compared. The usual course of a test is to fill cells, clear the history, take a
 * snapshot, paste, compare, and then undo and redo against the snapshots. The history has to be
 * cleared after the filling, or the count of one undo step and the single undo would not be about
 * the paste. The cases of a table share one workbook, so a case first wipes, or at its end undoes,
 * what would disturb the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/FormatSettingsScope.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/TextTableChecks.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

using Helper = TdxSpreadSheetTableViewClipboardHelper;

// What a sheet holds, cell by cell ("A1" -> the formula's text, else the shown text), its merged
// areas and its conditional-formatting rules: undo must bring back exactly this.
using TCutPasteSnapshot = std::map<std::string, std::string>;

// Cut and paste shown by a control, through the clipboard the helper is given, over two sheets
// "Доходы" and "Итоги".
class TSheetCutPasteTest : public TSheetViewTest {
 protected:
  // The helper gets the fixture's own clipboard, so the system one plays no part. The history is
  // switched on and cleared last, so nothing done here to captions and sheets counts as an undo
  // step later.
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    TSheetViewTest::SetUp();
    Helper::SetClipboard(&Clipboard);
    Book.ActiveSheetAsTable()->SetCaption(u"Доходы");
    Book.AddSheet(u"Итоги");
    Book.SetActiveSheetIndex(0);
    Book.OptionsBehavior().SetHistory(true);
    Book.History().Clear();
  }
  void TearDown() override {
    // The helper holds the address of a member that dies with the fixture, so it is taken back
    // before the teardown goes on.
    Helper::SetClipboard(nullptr);
    TSheetViewTest::TearDown();
  }

  // A function that returns a value cannot use a fatal assertion, so an unknown caption records a
  // failure and falls back to the active sheet instead of dereferencing null. After such a
  // failure, later mismatches in the same test may merely come from the wrong sheet.
  TdxSpreadSheetTableView& Sheet(const String& ACaption) {
    auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(Book.GetSheetByName(ACaption));
    EXPECT_NE(sheet, nullptr) << platform::ToUtf8(ACaption);
    return sheet != nullptr ? *sheet : *Book.ActiveSheetAsTable();
  }
  // X is the column and Y the row, both counted from zero: "A13" gives X 0, Y 12. The start value
  // of -1 belongs to no cell, so a reference left unparsed does not pass for A1.
  static TPoint Cell(const String& ARef) {
    TPoint p{-1, -1};
    dxSpreadSheetReferences::ParseCellReference(ARef, p.X, p.Y);
    return p;
  }
  static TRect Area(const String& ARef) { return dxSpreadSheetReferences::ParseAreaReference(ARef); }
  void Set(const String& ASheet, const String& ARef, const String& AText) {
    const TPoint p = Cell(ARef);
    // Cells are addressed row first, hence Y before X here and in the GetCell calls. The text goes
    // in as if typed: "=A13*2" becomes a formula, which Content then reads back.
    Sheet(ASheet).CreateCell(p.Y, p.X)->SetText(AText, true);
  }
  // The formula's text, else the shown text; empty for no cell.
  String Content(const String& ASheet, const String& ARef) {
    const TPoint p = Cell(ARef);
    TdxSpreadSheetCell* cell = Sheet(ASheet).GetCell(p.Y, p.X);
    // A missing cell and an empty one give the same answer, so an expectation of "" holds whether
    // a move removes the source cell or just blanks it.
    if (cell == nullptr || cell->IsEmpty()) return String();
    return cell->IsFormula() ? cell->AsFormula()->AsText() : cell->DisplayText();
  }
  // Gives the result of a formula where Content gives its text: for B13 holding =A13*2 with 5 in
  // A13, this is "10". Checking both shows that a rewritten formula was also calculated.
  String Shown(const String& ASheet, const String& ARef) {
    const TPoint p = Cell(ARef);
    TdxSpreadSheetCell* cell = Sheet(ASheet).GetCell(p.Y, p.X);
    return cell == nullptr ? String() : cell->DisplayText();
  }
  // The sheet is made active and its old selection dropped first, so the cut, copy or paste that
  // follows works from this one area.
  void Select(const String& ASheet, const TRect& AArea) {
    Book.SetActiveSheet(&Sheet(ASheet));
    Sheet(ASheet).Selection().Clear();
    Sheet(ASheet).Selection().Add(AArea, false, AArea.Left, AArea.Top);
  }
  // The target is one cell, and the size of the paste comes from the cut: A1:B2 pasted at D1 fills
  // D1:E2. The paste is called without an option set on purpose, since a pending cut pasted with
  // explicit options is treated as a copy and leaves its source.
  void CutThenPaste(const String& ASheet, const String& ACut, const String& ATargetSheet,
                    const String& ATarget) {
    Select(ASheet, Area(ACut));
    Helper::Cut(&Sheet(ASheet));
    const TPoint to = Cell(ATarget);
    Select(ATargetSheet, cxRect(to.X, to.Y, to.X, to.Y));
    Helper::PasteFromClipboard(&Sheet(ATargetSheet));
  }
  // Keys carry the sheet's name, as in "Доходы!A1", "Доходы!merged 0" and "Доходы!rule 0", so a
  // cell on the wrong sheet makes a difference. Merged areas and rules are keyed by their index,
  // so undo must restore their order too. The selection and the defined names are not part of it;
  // tests that care check them separately.
  TCutPasteSnapshot Snapshot() {
    TCutPasteSnapshot result;
    for (int32_t i = 0; i < Book.SheetCount(); ++i) {
      auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(Book.GetSheet(i));
      const std::string name = platform::ToUtf8(sheet->Caption()) + "!";
      sheet->ForEachCell([&](TdxSpreadSheetCell* ACell) {
        // Blank cell objects are passed over, so one left behind by a paste or an undo compares
        // equal to no cell.
        if (ACell->IsEmpty()) return;
        const String ref = dxSpreadSheetReferences::AreaToReferenceText(
            cxRect(ACell->ColumnIndex(), ACell->RowIndex(), ACell->ColumnIndex(), ACell->RowIndex()), false,
            0, String());
        // A formula is stored with its result, as "=A13*2 -> 10", so a formula restored with a
        // stale value still shows up as a difference.
        result[name + platform::ToUtf8(ref)] = platform::ToUtf8(
            ACell->IsFormula() ? ACell->AsFormula()->AsText() + u" -> " + ACell->DisplayText()
                               : ACell->DisplayText());
      });
      for (int32_t m = 0; m < sheet->MergedCells().Count(); ++m)
        result[name + "merged " + std::to_string(m)] =
            platform::ToUtf8(dxSpreadSheetReferences::AreaToReferenceText(
                sheet->MergedCells().GetItem(m)->Area(), false, 0, String()));
      TdxSpreadSheetConditionalFormatting& rules = sheet->ConditionalFormatting();
      for (int32_t r = 0; r < rules.RuleCount(); ++r)
        result[name + "rule " + std::to_string(r)] = platform::ToUtf8(RuleText(*rules.Rules(r)));
    }
    return result;
  }
  // A rule's kind, areas, formulas and fill: "Expression A1:B2 =A1>5 fill 123456".
  static String RuleText(TdxSpreadSheetCustomConditionalFormattingRule& ARule) {
    String text = platform::FromUtf8(std::string(ARule.ClassName()));
    const std::u16string_view prefix = u"TdxSpreadSheetConditionalFormattingRule";
    // The class names share a long prefix; dropping it leaves a short kind such as "Expression" in
    // the expected texts.
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
    text += u" " + ARule.Areas().ToString();
    if (auto* expression = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(&ARule))
      for (const char16_t* property : {u"Expression", u"Expression2"}) {
        const String formula = expression->GetPropertyValue(property).ToString();
        // An unset formula adds nothing, so a rule with one formula has no trailing gap for the
        // second.
        if (!formula.empty()) text += u" " + formula;
      }
    if (auto* styled = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(&ARule)) {
      char fill[16];
      // Padding to six hex digits keeps 0x0000FF as "0000FF", the way the tables write it. Sixteen
      // characters hold the eight digits of a full 32-bit value and the terminator.
      std::snprintf(fill, sizeof fill, "%06X",
                    static_cast<unsigned>(styled->Style().Brush().BackgroundColor()));
      text += u" fill " + platform::FromUtf8(fill);
    }
    return text;
  }
  // The rules of a sheet as RuleText gives them, in priority order.
  std::vector<String> RuleTexts(const String& ASheet) {
    std::vector<String> result;
    TdxSpreadSheetConditionalFormatting& rules = Sheet(ASheet).ConditionalFormatting();
    for (int32_t r = 0; r < rules.RuleCount(); ++r) result.push_back(RuleText(*rules.Rules(r)));
    return result;
  }

  platform::MemoryClipboard Clipboard;
};

// One cell of a case, used both ways: as input, Text is typed into the cell; as expectation, it is
// compared with Content or Shown. An empty expected Text means that the cell must be gone or
// blank.
struct TCutPasteCell {
  const char16_t* Sheet;
  const char16_t* Ref;
  const char16_t* Text;
};

// Runs one course over the table: fill, cut and paste, compare, try a second paste, then undo,
// redo and undo. A reference to a cut cell must follow it wherever the reading formula stands,
// while a reference to a cell left behind must go on meaning that same cell.
TEST_F(TSheetCutPasteTest, APastedCutMovesTheCellsAndTheFormulasThatReadThem) {
  struct TCase {
    const char* Name;
    std::vector<TCutPasteCell> Cells;
    std::vector<const char16_t*> Merged;  // on the cut's sheet
    const char16_t* CutSheet;
    const char16_t* Cut;
    const char16_t* TargetSheet;
    // The top-left cell of the landing place; its extent follows from the cut.
    const char16_t* Target;
    // After the paste: the cell's formula (or value) and what it shows.
    std::vector<TCutPasteCell> Contents;
    // Results after the paste, which prove that the rewritten formulas still calculate and are not
    // just right as text.
    std::vector<TCutPasteCell> Shows;
    std::vector<const char16_t*> MergedAfter;  // on the target's sheet
  };
  const char16_t* D = u"Доходы";
  const char16_t* I = u"Итоги";
  // When A1:B2 moves to A5, the formula =A1+C1 of B1 lands in B5 as =A5+C1: A1 moved along, C1 did
  // not, and 2 + 10 gives 12. In the overlapping case A1:A3 goes down one row, so A2 must hold 1
  // and A4 must hold 3; writing the target before the source was read would spoil this. An area
  // counts as moved when it lies wholly in the cut: with just A1 taken, SUM(A1:A2) keeps its text
  // and drops to 2.
  const std::vector<TCase> cases = {
      {"one cell read by a formula beside it",
       {{D, u"A13", u"5"}, {D, u"B13", u"=A13*2"}},
       {},
       D,
       u"A13",
       D,
       u"D13",
       {{D, u"B13", u"=D13*2"}, {D, u"D13", u"5"}, {D, u"A13", u""}},
       {{D, u"B13", u"10"}},
       {}},
      {"a block read as an area and cell by cell",
       {{D, u"A20", u"1"}, {D, u"A21", u"2"}, {D, u"B20", u"=SUM(A20:A21)"}, {D, u"B21", u"=A20+A21"}},
       {},
       D,
       u"A20:A21",
       D,
       u"D20",
       {{D, u"B20", u"=SUM(D20:D21)"}, {D, u"B21", u"=D20+D21"}, {D, u"A20", u""}, {D, u"D21", u"2"}},
       {{D, u"B20", u"3"}, {D, u"B21", u"3"}},
       {}},
      {"formulas of another sheet follow",
       {{D, u"A1", u"7"}, {D, u"A2", u"1"}, {I, u"A1", u"=Доходы!A1*3"}, {I, u"A2", u"=SUM(Доходы!A1:A2)"}},
       {},
       D,
       u"A1:A2",
       D,
       u"C5",
       {{I, u"A1", u"=Доходы!C5*3"}, {I, u"A2", u"=SUM(Доходы!C5:C6)"}, {D, u"A1", u""}},
       {{I, u"A1", u"21"}, {I, u"A2", u"8"}},
       {}},
      {"moved formulas keep the cells left behind and follow the cells moved along",
       {{D, u"A1", u"2"}, {D, u"B1", u"=A1+C1"}, {D, u"B2", u"=$A$1*$C$1"}, {D, u"C1", u"10"}},
       {},
       D,
       u"A1:B2",
       D,
       u"A5",
       {{D, u"B5", u"=A5+C1"}, {D, u"B6", u"=$A$5*$C$1"}, {D, u"B1", u""}},
       {{D, u"B5", u"12"}, {D, u"B6", u"20"}},
       {}},
      {"a target overlapping the source",
       {{D, u"A1", u"1"}, {D, u"A2", u"2"}, {D, u"A3", u"3"}, {D, u"E1", u"=SUM(A1:A3)"}, {D, u"E2", u"=A3"}},
       {},
       D,
       u"A1:A3",
       D,
       u"A2",
       {{D, u"A1", u""}, {D, u"A2", u"1"}, {D, u"A4", u"3"}, {D, u"E1", u"=SUM(A2:A4)"}, {D, u"E2", u"=A4"}},
       {{D, u"E1", u"6"}, {D, u"E2", u"3"}},
       {}},
      {"a merged title moves whole",
       {{D, u"A1", u"Итог"}, {D, u"A2", u"4"}, {D, u"A3", u"=A2"}},
       {u"A1:B1"},
       D,
       u"A1:B2",
       D,
       u"D1",
       {{D, u"D1", u"Итог"}, {D, u"A3", u"=D2"}, {D, u"A1", u""}},
       {{D, u"A3", u"4"}},
       {u"D1:E1"}},
      {"a cut pasted on another sheet",
       {{D, u"A13", u"5"},
        {D, u"A14", u"=A13+C1"},
        {D, u"B13", u"=A13*2"},
        {D, u"C1", u"1"},
        {I, u"A1", u"=Доходы!A13+1"},
        {I, u"A2", u"=SUM(Доходы!A13:A14)"}},
       {},
       D,
       u"A13:A14",
       I,
       u"D13",
       {{D, u"B13", u"=Итоги!D13*2"},
        {I, u"A1", u"=D13+1"},
        {I, u"A2", u"=SUM(D13:D14)"},
        {I, u"D14", u"=D13+Доходы!C1"},
        {D, u"A13", u""},
        {D, u"A14", u""}},
       {{D, u"B13", u"10"}, {I, u"A1", u"6"}, {I, u"A2", u"11"}, {I, u"D14", u"6"}},
       {}},
      {"a cut of the other sheet, read by both",
       {{I, u"B2", u"3"},
        {I, u"B3", u"=SUM(B2:B2)*Доходы!A1"},
        {I, u"C3", u"=B2"},
        {D, u"A1", u"2"},
        {D, u"C1", u"=SUM(Итоги!B2:B3)"},
        {D, u"C2", u"=Итоги!$B$2"}},
       {},
       I,
       u"B2:B3",
       D,
       u"E5",
       {{D, u"C1", u"=SUM(E5:E6)"},
        {D, u"C2", u"=$E$5"},
        {D, u"E6", u"=SUM(E5:E5)*A1"},
        {I, u"C3", u"=Доходы!E5"},
        {I, u"B2", u""}},
       {{D, u"C1", u"9"}, {D, u"E6", u"6"}, {I, u"C3", u"3"}},
       {}},
      {"a merged title moves to another sheet",
       {{D, u"A1", u"Итог"}, {D, u"A2", u"4"}, {D, u"A3", u"=A2"}},
       {u"A1:B1"},
       D,
       u"A1:B2",
       I,
       u"C3",
       {{I, u"C3", u"Итог"}, {D, u"A3", u"=Итоги!C4"}, {D, u"A1", u""}},
       {{D, u"A3", u"4"}},
       {u"C3:D3"}},
      {"an area only partly cut keeps reading its place",
       {{D, u"A1", u"1"}, {D, u"A2", u"2"}, {D, u"B1", u"=SUM(A1:A2)"}},
       {},
       D,
       u"A1",
       D,
       u"C1",
       {{D, u"B1", u"=SUM(A1:A2)"}, {D, u"C1", u"1"}},
       {{D, u"B1", u"2"}},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int32_t i = 0; i < Book.SheetCount(); ++i) {
      auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(Book.GetSheet(i));
      // Merged areas left from the last case would be counted in this one, so they go as well as
      // the cells. The rectangle is inclusive and spans columns A to AE and rows 1 to 61, which
      // covers the addresses used in the table and the later stray paste.
      sheet->MergedCells().Clear();
      sheet->ClearCells(cxRect(0, 0, 30, 60));
    }
    for (const TCutPasteCell& cell : c.Cells) Set(cell.Sheet, cell.Ref, cell.Text);
    for (const char16_t* area : c.Merged) Sheet(c.CutSheet).MergedCells().Add(Area(area));
    // Filling the cells may have recorded steps of its own; clearing here leaves the paste as the
    // one step counted and undone below.
    Book.History().Clear();
    const TCutPasteSnapshot before = Snapshot();

    CutThenPaste(c.CutSheet, c.Cut, c.TargetSheet, c.Target);
    // Sheet names come and go with the move. After A13:A14 goes to "Итоги", the formula there
    // reads =D13+1 without a sheet name, B13 left behind reads =Итоги!D13*2, and the moved A14
    // reads =D13+Доходы!C1, which is 5 + 1 = 6.
    for (const TCutPasteCell& cell : c.Contents)
      EXPECT_EQ(Content(cell.Sheet, cell.Ref), cell.Text) << platform::ToUtf8(cell.Ref);
    for (const TCutPasteCell& cell : c.Shows)
      EXPECT_EQ(Shown(cell.Sheet, cell.Ref), cell.Text) << platform::ToUtf8(cell.Ref);
    TdxSpreadSheetMergedCellList& merged = Sheet(c.TargetSheet).MergedCells();
    // Fatal, because the loop below indexes the list by the expected count. A failure here ends
    // the whole test, not just the case.
    ASSERT_EQ(merged.Count(), static_cast<int32_t>(c.MergedAfter.size()));
    for (size_t m = 0; m < c.MergedAfter.size(); ++m)
      EXPECT_EQ(merged.GetItem(static_cast<int32_t>(m))->Area(), Area(c.MergedAfter[m]));
    const TdxSpreadSheetTableView& target = Sheet(c.TargetSheet);
    const TRect moved = Area(c.Cut);
    const TPoint to = Cell(c.Target);
    // The selection must grow from the one target cell to the pasted area: for A1:B2 pasted at D1
    // it is columns 3 to 4 and rows 0 to 1, that is D1:E2.
    EXPECT_EQ(Sheet(c.TargetSheet).Selection().Area(),
              cxRect(to.X, to.Y, to.X + moved.Right - moved.Left, to.Y + moved.Bottom - moved.Top));
    EXPECT_EQ(Book.ActiveSheet(), &target);
    EXPECT_EQ(Book.History().UndoActionCount(), 1) << "one undo step";
    // On a single sheet the count above already tells whether the old merged area went. With two
    // sheets the source needs its own check; its merged areas in these cases lie wholly inside the
    // cut, so none may remain.
    if (&Sheet(c.CutSheet) != &target) {
      EXPECT_EQ(Sheet(c.CutSheet).MergedCells().Count(), 0);
    }
    const TCutPasteSnapshot after = Snapshot();

    // A cut is pasted once: a second paste finds nothing, and changes nothing.
    EXPECT_FALSE(Helper::CanPaste(dxSpreadSheetDefaultPasteOptions()));
    // Cell U41 lies clear of the cells of the cases, so a paste that wrongly went through would
    // add entries to the snapshot instead of overwriting equal ones.
    Select(c.TargetSheet, cxRect(20, 40, 20, 40));
    Helper::PasteFromClipboard(&Sheet(c.TargetSheet));
    EXPECT_EQ(Snapshot(), after);

    // Getting back to the first snapshot with one undo also shows that the second paste left no
    // step of its own on top of the move.
    Book.History().Undo(1);
    EXPECT_EQ(Snapshot(), before) << "undone";
    Book.History().Redo(1);
    EXPECT_EQ(Snapshot(), after) << "redone";
    // Undoing once more after the redo checks that the redo rebuilt what an undo needs.
    Book.History().Undo(1);
    EXPECT_EQ(Snapshot(), before) << "undone again";
  }
}

// A rule belongs to areas and not to single cells, so a cut may move it whole, split it, or carve
// a hole in a rule already on the target. Rules are compared as text, in priority order, on both
// sheets.
TEST_F(TSheetCutPasteTest, ConditionalFormatsGoWithCellsCutToAnotherSheet) {
  // Every case cuts Доходы!A1:B3 and pastes it at Итоги!D1: the cells land on D1:E3.
  const char16_t* D = u"Доходы";
  const char16_t* I = u"Итоги";
  // A rule to set up before the cut. Rules are added in the order listed, which is also the order
  // RuleTexts reports.
  struct TRule {
    const char16_t* Sheet;
    const char16_t* Areas;  // ";" between areas
    const char16_t* Formula;
    // Stays unchanged through a move, so it tells which rule a piece in the expected text came
    // from.
    TColor Fill;
  };
  struct TCase {
    const char* Name;
    std::vector<TRule> Rules;
    // What remains on "Доходы" and what stands on "Итоги", whichever sheet a rule began on.
    std::vector<const char16_t*> SourceAfter, TargetAfter;
  };
  // A rule's formula is written for the top-left corner of its areas. Cutting A1:A3 out of A1:A6
  // leaves A4:A6, so =A1>B1 becomes =A4>B4 there and =D1>E1 at the target. For B2:C2;B9 the rest
  // is C2;B9, whose enclosing box still begins at column B, row 2, so =B2<0 keeps its text. On the
  // target, C1:F2 loses D1:E2 and falls into C1:C2 and F1:F2, while the rule on E3 disappears
  // because E3 was its whole area.
  const std::vector<TCase> cases = {
      {"a rule wholly inside moves with its format",
       {{D, u"A1:B2", u"=A1>5", 0x123456}},
       {},
       {u"Expression D1:E2 =D1>5 fill 123456"}},
      {"a rule partly inside is split, each part reading its own cells",
       {{D, u"A1:A6", u"=A1>B1", 0x00FF00}},
       {u"Expression A4:A6 =A4>B4 fill 00FF00"},
       {u"Expression D1:D3 =D1>E1 fill 00FF00"}},
      {"a moved formula reads what it read outside the cut on the first sheet",
       {{D, u"A1:A2", u"=A1>$F$1", 0x0000FF}, {D, u"B1:B2", u"=C1>0", 0x0000AA}},
       {},
       {u"Expression D1:D2 =D1>Доходы!$F$1 fill 0000FF", u"Expression E1:E2 =Доходы!C1>0 fill 0000AA"}},
      {"a rule outside the cut stays and keeps its priority",
       {{D, u"F1:F5", u"=F1>0", 0x111111}, {D, u"B2:C2;B9", u"=B2<0", 0x222222}},
       {u"Expression F1:F5 =F1>0 fill 111111", u"Expression C2;B9 =B2<0 fill 222222"},
       {u"Expression E2 =E2<0 fill 222222"}},
      {"the target's own rules give way where the cells land",
       {{I, u"C1:F2", u"=C1=1", 0x333333}, {I, u"E3", u"=E3=2", 0x444444}, {D, u"B3", u"=B3=3", 0x555555}},
       {},
       {u"Expression C1:C2;F1:F2 =C1=1 fill 333333", u"Expression E3 =E3=3 fill 555555"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int32_t i = 0; i < Book.SheetCount(); ++i) {
      auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(Book.GetSheet(i));
      sheet->ClearCells(cxRect(0, 0, 30, 60));
      // A rule left from the last case would appear in this one's lists and shift the priorities.
      sheet->ConditionalFormatting().Clear();
    }
    // The 7 in A1 is the mark looked for in D1 after the paste. F1 lies outside the cut, and the
    // third case reads it through an absolute reference.
    Set(D, u"A1", u"7");
    Set(D, u"B1", u"3");
    Set(D, u"F1", u"4");
    for (const TRule& rule : c.Rules) {
      TdxSpreadSheetAreaList areas;
      areas.AssignFromString(rule.Areas);
      auto* added = Sheet(rule.Sheet)
                        .ConditionalFormatting()
                        .Add<TdxSpreadSheetConditionalFormattingRuleExpression>(areas.AsVector());
      added->SetExpression(rule.Formula);
      added->Style().Brush().SetBackgroundColor(rule.Fill);
    }
    Book.History().Clear();
    const TCutPasteSnapshot before = Snapshot();
    CutThenPaste(D, u"A1:B3", I, u"D1");
    EXPECT_EQ(Shown(I, u"D1"), u"7");
    // The full lists are compared, so a surplus rule, a lost one or a changed priority fails, and
    // not just a wrong formula.
    EXPECT_EQ(RuleTexts(D), std::vector<String>(c.SourceAfter.begin(), c.SourceAfter.end()));
    EXPECT_EQ(RuleTexts(I), std::vector<String>(c.TargetAfter.begin(), c.TargetAfter.end()));
    EXPECT_EQ(Book.History().UndoActionCount(), 1) << "one undo step";
    const TCutPasteSnapshot after = Snapshot();
    Book.History().Undo(1);
    EXPECT_EQ(Snapshot(), before) << "undone";
    Book.History().Redo(1);
    EXPECT_EQ(Snapshot(), after) << "redone";
    Book.History().Undo(1);
    EXPECT_EQ(Snapshot(), before) << "undone again";
  }
}

// A cut on its own sheet takes a rule's formulas along as it takes its area: what they read in
// the moved cells they read where the cells land, what they read outside stays; undo and redo
// bring both back.
TEST_F(TSheetCutPasteTest, ConditionalFormatsFormulasFollowCellsCutOnTheirSheet) {
  const char16_t* D = u"Доходы";
  struct TCase {
    const char* Name;
    const char16_t* Areas;
    const char16_t* Formula;
    const char16_t* After;
  };
  const std::vector<TCase> cases = {
      {"an absolute column of the moved cells", u"I2:I22", u"=$I2=\"заказать\"",
       u"Expression K2:K22 =$K2=\"заказать\" fill 123456"},
      {"a relative cell outside the cut stays", u"I2:I22", u"=H2>0", u"Expression K2:K22 =H2>0 fill 123456"},
      {"an absolute cell of the moved cells", u"I2:I22", u"=I2>$I$3",
       u"Expression K2:K22 =K2>$K$3 fill 123456"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Source and target are both on this sheet, so the other one needs no wiping.
    Sheet(D).ClearCells(cxRect(0, 0, 30, 60));
    Sheet(D).ConditionalFormatting().Clear();
    Set(D, u"I2", u"заказать");
    Set(D, u"I3", u"1");
    TdxSpreadSheetAreaList areas;
    areas.AssignFromString(c.Areas);
    auto* added = Sheet(D).ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleExpression>(
        areas.AsVector());
    added->SetExpression(c.Formula);
    added->Style().Brush().SetBackgroundColor(0x123456);
    Book.History().Clear();
    const TCutPasteSnapshot before = Snapshot();
    CutThenPaste(D, u"I2:I22", D, u"K2");
    EXPECT_EQ(Shown(D, u"K2"), u"заказать");
    // One rule is expected, which also shows that the rule moved and was not duplicated on the old
    // cells.
    EXPECT_EQ(RuleTexts(D), std::vector<String>{c.After});
    const TCutPasteSnapshot after = Snapshot();
    Book.History().Undo(1);
    EXPECT_EQ(Snapshot(), before) << "undone";
    Book.History().Redo(1);
    EXPECT_EQ(Snapshot(), after) << "redone";
  }
}

// Unlike a cut, a copy leaves the source rules in place and treats their formulas as pasted ones:
// relative references shift by the distance and absolute ones keep their text. The table also
// varies the paste options, since those decide whether rules go along.
TEST_F(TSheetCutPasteTest, ACopyPastedTakesTheConditionalFormatsOfItsCells) {
  // Every case copies Доходы!A1:B3 and pastes it over the target area (a larger one tiles).
  using O = TdxSpreadSheetClipboardPasteOption;
  const char16_t* D = u"Доходы";
  const char16_t* I = u"Итоги";
  struct TRule {
    const char16_t* Sheet;
    const char16_t* Areas;  // ";" between areas
    const char16_t* Formula;
    TColor Fill;
  };
  struct TCase {
    const char* Name;
    std::vector<TRule> Rules;
    const char16_t* TargetSheet;
    // The check after the paste takes the first two characters as the landing cell, so this must
    // begin with a one-letter column and a one-digit row: "D1:E6" gives "D1".
    const char16_t* Target;
    TdxSpreadSheetClipboardPasteOptions Options;
    std::vector<const char16_t*> SourceAfter, TargetAfter;
  };
  const TdxSpreadSheetClipboardPasteOptions all = dxSpreadSheetDefaultPasteOptions();
  // From A1 to D1 is three columns, so =C1>0 on B1:B2 becomes =F1>0 on E1:E2, while $F$1 keeps its
  // text without a sheet name and so reads the target sheet. The copied block is two columns by
  // three rows, so D1:E6 holds two tiles; the rule of A1:A2 lands on D1:D2 and D4:D5 as one rule
  // with two areas. Values alone, or values with formulas, leave the target's rules as they were;
  // the option set that includes styles brings the rules over.
  const std::vector<TCase> cases = {
      {"a rule wholly inside is copied beside it, the source keeps it",
       {{D, u"A1:B2", u"=A1>5", 0x123456}},
       D,
       u"D1",
       all,
       {u"Expression A1:B2 =A1>5 fill 123456", u"Expression D1:E2 =D1>5 fill 123456"},
       {}},
      {"the part of a rule inside the copy goes to another sheet",
       {{D, u"A1:A6", u"=A1>B1", 0x00FF00}},
       I,
       u"D1",
       all,
       {u"Expression A1:A6 =A1>B1 fill 00FF00"},
       {u"Expression D1:D3 =D1>E1 fill 00FF00"}},
      {"relative references shift as a pasted formula's, absolute ones stay",
       {{D, u"A1:A2", u"=A1>$F$1", 0x0000FF}, {D, u"B1:B2", u"=C1>0", 0x0000AA}},
       I,
       u"D1",
       all,
       {u"Expression A1:A2 =A1>$F$1 fill 0000FF", u"Expression B1:B2 =C1>0 fill 0000AA"},
       {u"Expression D1:D2 =D1>$F$1 fill 0000FF", u"Expression E1:E2 =F1>0 fill 0000AA"}},
      {"the target's own rules give way where the cells land",
       {{I, u"C1:F2", u"=C1=1", 0x333333}, {I, u"E3", u"=E3=2", 0x444444}, {D, u"B3;H3", u"=B3=3", 0x555555}},
       I,
       u"D1",
       all,
       {u"Expression B3;H3 =B3=3 fill 555555"},
       {u"Expression C1:C2;F1:F2 =C1=1 fill 333333", u"Expression E3 =E3=3 fill 555555"}},
      {"a rule split on its own sheet by the copy landing on it",
       {{D, u"A1:A6", u"=A1>B1", 0x00FF00}},
       D,
       u"A4",
       all,
       {u"Expression A1:A3 =A1>B1 fill 00FF00", u"Expression A4:A6 =A4>B4 fill 00FF00"},
       {}},
      {"a copy pasted over itself replaces its rule by the same one",
       {{D, u"A1:B3", u"=A1>5", 0x123456}},
       D,
       u"A1",
       all,
       {u"Expression A1:B3 =A1>5 fill 123456"},
       {}},
      {"every tile of a larger target gets the rule",
       {{D, u"A1:A2", u"=A1>0", 0x666666}},
       I,
       u"D1:E6",
       all,
       {u"Expression A1:A2 =A1>0 fill 666666"},
       {u"Expression D1:D2;D4:D5 =D1>0 fill 666666"}},
      {"pasted values carry no rules",
       {{D, u"A1:A2", u"=A1>0", 0x666666}, {I, u"D2", u"=D2=9", 0x777777}},
       I,
       u"D1",
       {O::cpoValues},
       {u"Expression A1:A2 =A1>0 fill 666666"},
       {u"Expression D2 =D2=9 fill 777777"}},
      {"pasted formulas carry no rules",
       {{D, u"A1:A2", u"=A1>0", 0x666666}},
       I,
       u"D1",
       {O::cpoValues, O::cpoFormulas},
       {u"Expression A1:A2 =A1>0 fill 666666"},
       {}},
      {"pasted formulas with their styles carry them",
       {{D, u"A1:A2", u"=A1>0", 0x666666}},
       I,
       u"D1",
       {O::cpoValues, O::cpoFormulas, O::cpoComments, O::cpoStyles},
       {u"Expression A1:A2 =A1>0 fill 666666"},
       {u"Expression D1:D2 =D1>0 fill 666666"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int32_t i = 0; i < Book.SheetCount(); ++i) {
      auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(Book.GetSheet(i));
      sheet->ClearCells(cxRect(0, 0, 30, 60));
      sheet->ConditionalFormatting().Clear();
    }
    Set(D, u"A1", u"7");
    Set(D, u"B1", u"3");
    Set(D, u"F1", u"4");
    for (const TRule& rule : c.Rules) {
      TdxSpreadSheetAreaList areas;
      areas.AssignFromString(rule.Areas);
      auto* added = Sheet(rule.Sheet)
                        .ConditionalFormatting()
                        .Add<TdxSpreadSheetConditionalFormattingRuleExpression>(areas.AsVector());
      added->SetExpression(rule.Formula);
      added->Style().Brush().SetBackgroundColor(rule.Fill);
    }
    // The rules and cells set up above must not count towards the single step expected of the
    // paste.
    Book.History().Clear();
    const TCutPasteSnapshot before = Snapshot();
    Select(D, Area(u"A1:B3"));
    Helper::Copy(&Sheet(D));
    Select(c.TargetSheet, Area(c.Target));
    Helper::PasteFromClipboard(&Sheet(c.TargetSheet), c.Options);
    EXPECT_EQ(Shown(c.TargetSheet, String(c.Target).substr(0, 2)), u"7");
    // Both sheets are compared even when the target is the source sheet; the expected list for
    // "Итоги" is then empty.
    EXPECT_EQ(RuleTexts(D), std::vector<String>(c.SourceAfter.begin(), c.SourceAfter.end()));
    EXPECT_EQ(RuleTexts(I), std::vector<String>(c.TargetAfter.begin(), c.TargetAfter.end()));
    EXPECT_EQ(Book.History().UndoActionCount(), 1) << "one undo step";
    const TCutPasteSnapshot after = Snapshot();
    Book.History().Undo(1);
    EXPECT_EQ(Snapshot(), before) << "undone";
    Book.History().Redo(1);
    EXPECT_EQ(Snapshot(), after) << "redone";
    Book.History().Undo(1);
    EXPECT_EQ(Snapshot(), before) << "undone again";
    // Drops the copy, so the next case cannot paste what this one put on the clipboard.
    Helper::ClearClipboard();
  }

  // Another workbook knows nothing of this one's rules: the cells go over without them.
  Select(D, Area(u"A1:B3"));
  // The last case ended undone, so its rule on A1:A2 is still in place and the copied cells really
  // do carry one.
  Helper::Copy(&Sheet(D));
  TdxSpreadSheet other;
  TdxSpreadSheetTableView& otherSheet = *other.ActiveSheetAsTable();
  otherSheet.Selection().Add(Area(u"C3"), false, 2, 2);
  Helper::PasteFromClipboard(&otherSheet);
  // Makes sure that the paste arrived; without it, a count of zero rules would also hold for a
  // paste that did nothing.
  ASSERT_NE(otherSheet.GetCell(2, 2), nullptr);
  EXPECT_EQ(otherSheet.ConditionalFormatting().RuleCount(), 0);
}

// A name that refers to the cut cells must be redirected like a formula. Moving A1:A2 to C5 turns
// $A$1:$A$2 into $C$5:$C$6, and the sheet's name changes with it when the target is the other
// sheet.
TEST_F(TSheetCutPasteTest, DefinedNamesFollowTheCutCells) {
  const char16_t* D = u"Доходы";
  const char16_t* I = u"Итоги";
  struct TCase {
    const char16_t* TargetSheet;
    const char16_t* Reference;
  };
  for (const TCase& c : {TCase{D, u"=Доходы!$C$5:$C$6"}, TCase{I, u"=Итоги!$C$5:$C$6"}}) {
    SCOPED_TRACE(platform::ToUtf8(c.TargetSheet));
    for (int32_t i = 0; i < Book.SheetCount(); ++i)
      dynamic_cast<TdxSpreadSheetTableView*>(Book.GetSheet(i))->ClearCells(cxRect(0, 0, 10, 10));
    while (Book.DefinedNames().Count() > 0) Book.DefinedNames().Delete(0);
    Set(D, u"A1", u"2");
    Set(D, u"A2", u"3");
    Book.DefinedNames().Add(u"Доход", u"=Доходы!$A$1:$A$2");
    // This formula reaches the cells just through the name, so its result of 2 + 3 = 5 depends on
    // the name having followed them.
    Set(I, u"A1", u"=SUM(Доход)");
    Book.History().Clear();
    CutThenPaste(D, u"A1:A2", c.TargetSheet, u"C5");
    // The name is fetched by index, which is why the list is emptied at the start of a round.
    EXPECT_EQ(Book.DefinedNames().GetName(0)->Reference(), c.Reference);
    // The result must be 5 after the paste, the undo and the redo alike; a name pointing at the
    // emptied cells would not give it.
    EXPECT_EQ(Shown(I, u"A1"), u"5");
    Book.History().Undo(1);
    EXPECT_EQ(Book.DefinedNames().GetName(0)->Reference(), u"=Доходы!$A$1:$A$2");
    EXPECT_EQ(Shown(I, u"A1"), u"5");
    Book.History().Redo(1);
    EXPECT_EQ(Book.DefinedNames().GetName(0)->Reference(), c.Reference);
    EXPECT_EQ(Shown(I, u"A1"), u"5");
  }
}

// An edit between the cut and the paste gives the cut up: the frame goes, and nothing is left to
// paste (a copy of the cells as they were, the source kept, would come without a word where a move
// was expected). The window's sheet empties the clipboard at the edit; a workbook without a window
// finds the cut given up at the paste.
TEST_F(TSheetCutPasteTest, AnEditBetweenCutAndPasteGivesTheCutUpAndLeavesNothingToPaste) {
  using V = TdxSpreadSheetViewCommand;
  const char16_t* D = u"Доходы";
  Set(D, u"A13", u"5");
  Set(D, u"B13", u"=A13*2");
  // The round with a window has to come first, because the control is destroyed for the second and
  // not built again.
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window ? "with a window" : "without one");
    if (!window) Control.reset();
    Select(D, Area(u"A13"));
    Helper::Cut(&Sheet(D));
    EXPECT_TRUE(Helper::IsCutPending(&Book));
    // The frame belongs to the window: with the control gone the cut is still pending, but no area
    // is marked.
    EXPECT_EQ(Book.ClipboardArea().IsEmpty(), !window) << "the cut cells are framed";
    // Choosing another cell is no edit.
    Select(D, Area(u"C1"));
    EXPECT_TRUE(Helper::IsCutPending(&Book));

    // The second round types a different text, since C1 still holds "typed" from the first and the
    // edit should be a real change.
    Set(D, u"C1", window ? u"typed" : u"typed again");
    EXPECT_FALSE(Helper::IsCutPending(&Book));
    EXPECT_TRUE(Book.ClipboardArea().IsEmpty()) << "the frame goes with the cut";
    // Without a window nothing reacts at the moment of the edit, so the clipboard still holds the
    // data although the cut is no longer pending. It is the paste further down that drops it.
    EXPECT_EQ(Helper::OwnsCurrentCopy(), !window) << "the window empties the clipboard at the edit";
    Select(D, Area(u"D13"));
    // The commands must be unavailable in both rounds, even in the one where the clipboard has not
    // been emptied yet.
    EXPECT_FALSE(dxSpreadSheetCanRunViewOwnCommand(&Sheet(D), V::vcPaste));
    EXPECT_FALSE(dxSpreadSheetCanPasteSpecial(&Sheet(D)));

    Book.History().Clear();
    // Two attempts, because without a window the first is the one that finds the cut given up; the
    // second checks that it did not turn into an ordinary copy afterwards.
    for (const char16_t* target : {u"D13", u"E13"}) {
      Select(D, Area(target));
      Helper::PasteFromClipboard(&Sheet(D));
      EXPECT_EQ(Content(D, target), u"") << platform::ToUtf8(target);
    }
    EXPECT_FALSE(Helper::OwnsCurrentCopy());
    EXPECT_EQ(Book.History().UndoActionCount(), 0) << "a paste of nothing is no step";
    EXPECT_EQ(Content(D, u"A13"), u"5") << "the source stays";
    EXPECT_EQ(Content(D, u"B13"), u"=A13*2");
    EXPECT_EQ(Shown(D, u"B13"), u"10");
  }
}

// A cut pasted moves its cells whole; a paste special would take part of them and clear the rest,
// so none is offered while a cut waits, and a paste with options that comes all the same pastes a
// copy: the formulas that read the cut cells go on reading them.
TEST_F(TSheetCutPasteTest, APendingCutOffersNoPasteSpecialAndAnOptionSetPastesACopy) {
  using V = TdxSpreadSheetViewCommand;
  const char16_t* D = u"Доходы";
  Set(D, u"A13", u"5");
  Set(D, u"B13", u"=A13*2");
  // Special says whether paste special must be offered. Plain paste is expected whenever no edit
  // came in between, so it needs no field of its own.
  struct TCase {
    const char* Name;
    bool Cut;
    bool EditAfter;
    bool Special;
  };
  const TCase cases[] = {
      {"a copy", false, false, true},
      {"a pending cut", true, false, false},
      {"a cut given up by an edit", true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Select(D, Area(u"A13"));
    // The earlier rounds paste nothing, so A13 still holds its value and can be taken again.
    c.Cut ? Helper::Cut(&Sheet(D)) : Helper::Copy(&Sheet(D));
    if (c.EditAfter) Set(D, u"C1", u"typed");
    Select(D, Area(u"D13"));
    // A cut given up leaves nothing to paste.
    EXPECT_EQ(dxSpreadSheetCanRunViewOwnCommand(&Sheet(D), V::vcPaste), !c.EditAfter);
    EXPECT_EQ(dxSpreadSheetCanPasteSpecial(&Sheet(D)), c.Special);
    // The separate commands must agree with the general question asked above, or a menu and a
    // shortcut could differ.
    for (const V command : {V::vcPasteSpecialValues, V::vcPasteSpecialFormulasAndStyles,
                            V::vcPasteSpecialFormulasAndColumnWidths})
      EXPECT_EQ(dxSpreadSheetCanRunViewOwnCommand(&Sheet(D), command), c.Special)
          << static_cast<int>(command);
    Helper::ClearClipboard();
  }

  Select(D, Area(u"A13"));
  Helper::Cut(&Sheet(D));
  // Taken between the cut and the paste, so the undo at the end has to remove the pasted copy and
  // nothing else.
  const TCutPasteSnapshot before = Snapshot();
  Select(D, Area(u"D13"));
  Book.History().Clear();
  // An explicit option set turns the pending cut into a copy: D13 gets 5, A13 keeps it, and B13
  // still reads A13 and shows 10.
  Helper::PasteFromClipboard(&Sheet(D), {TdxSpreadSheetClipboardPasteOption::cpoValues});
  EXPECT_EQ(Content(D, u"D13"), u"5");
  EXPECT_EQ(Content(D, u"A13"), u"5") << "the source stays";
  EXPECT_EQ(Content(D, u"B13"), u"=A13*2");
  EXPECT_EQ(Shown(D, u"B13"), u"10");
  ASSERT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo(1);
  EXPECT_EQ(Snapshot(), before);
}

// A refused paste must fail as a whole: the error comes out, and neither the cells, nor the
// formula that reads them, nor the history may show a half-done move.
TEST_F(TSheetCutPasteTest, ACutThatCannotMoveStaysWaitingAndChangesNothing) {
  const char16_t* D = u"Доходы";
  Set(D, u"A1", u"5");
  Set(D, u"B1", u"=A1*2");
  // Protection goes on after the cells are filled. The steps are counted after that, so the later
  // comparison is about the paste alone.
  Sheet(D).OptionsProtection().SetProtected(true);
  const int32_t steps = Book.History().UndoActionCount();
  Select(D, Area(u"A1"));
  Helper::Cut(&Sheet(D));
  Select(D, Area(u"D1"));
  // The cut went through on the protected sheet; it is the paste, which would have to clear A1 and
  // write D1, that throws.
  EXPECT_THROW(Helper::PasteFromClipboard(&Sheet(D)), EdxSpreadSheetError);
  EXPECT_EQ(Content(D, u"A1"), u"5");
  EXPECT_EQ(Content(D, u"D1"), u"");
  EXPECT_EQ(Content(D, u"B1"), u"=A1*2");
  EXPECT_EQ(Book.History().UndoActionCount(), steps);
}

// A move cannot carry along the formulas of two workbooks at once, so the other book gets the
// value while A1 and its reader B1 stay as they were. The cut is used up all the same.
TEST_F(TSheetCutPasteTest, ACutPastedIntoAnotherWorkbookIsACopyThatLeavesItsSource) {
  const char16_t* D = u"Доходы";
  Set(D, u"A1", u"5");
  Set(D, u"B1", u"=A1*2");
  Select(D, Area(u"A1"));
  Helper::Cut(&Sheet(D));
  TdxSpreadSheet other;
  TdxSpreadSheetTableView& otherSheet = *other.ActiveSheetAsTable();
  // C3 is column 2 and row 2 counted from zero, the same cell that GetCell(2, 2) reads below.
  otherSheet.Selection().Add(Area(u"C3"), false, 2, 2);
  Helper::PasteFromClipboard(&otherSheet);
  ASSERT_NE(otherSheet.GetCell(2, 2), nullptr);
  EXPECT_EQ(otherSheet.GetCell(2, 2)->DisplayText(), u"5");
  EXPECT_EQ(Content(D, u"A1"), u"5");
  EXPECT_EQ(Content(D, u"B1"), u"=A1*2");
  EXPECT_FALSE(Helper::CanPaste(dxSpreadSheetDefaultPasteOptions())) << "a cut is pasted once";
}

// Collects the warnings instead of showing them, so a test can count them and compare their text.
class TWarningServices : public TdxSpreadSheetViewServices {
 public:
  void ShowWarning(const String& AText) override { Warnings.push_back(AText); }
  std::vector<String> Warnings;
};

TEST_F(TSheetCutPasteTest, AValueCutToTheLongestCellTextIsToldAndTheRestOfThePasteStands) {
  TdxLocaleScope russian(1049);
  TWarningServices services;
  Control->SetServices(&services);
  // The control holds a pointer to a local object. This guard is declared after that object and
  // therefore runs before it is destroyed, also when a fatal assertion leaves the test early.
  const platform::ScopeExit detach([&] { Control->SetServices(nullptr); });
  const char16_t* D = u"Доходы";
  Set(D, u"A1", u"kept");
  // Lets the workbook itself measure what B2 holds, besides the comparison of the text.
  Set(D, u"C5", u"=LEN(B2)");
  Book.History().Clear();
  const String longText(40000, u'я');
  struct TCase {
    const char* Name;
    String Text;
    bool Warned;
  };
  // A tab separates columns and a line break separates rows, so a paste at A2 puts "short" in A2,
  // the long text in B2 and "next" in A3. Of 40000 characters 32767 stay and 7233 are cut off; a
  // text of exactly 32767 is kept whole and must give no warning.
  const std::vector<TCase> cases = {
      {"a value past the limit", u"short\t" + longText + u"\r\nnext", true},
      {"a value at the limit", u"short\t" + longText.substr(0, 32767) + u"\r\nnext", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    services.Warnings.clear();
    // The text is put on the clipboard directly, as if it came from another program, so no cut or
    // copy of the helper is involved.
    Clipboard.SetText(c.Text);
    Select(D, Area(u"A2"));
    Helper::PasteFromClipboard(&Sheet(D));
    if (c.Warned) {
      // One warning for the paste is expected; the check is fatal because the next line reads the
      // first entry.
      ASSERT_EQ(services.Warnings.size(), 1u);
      EXPECT_EQ(services.Warnings[0], u"Тексты длиннее 32767 символов были обрезаны");
    } else {
      EXPECT_TRUE(services.Warnings.empty());
    }
    EXPECT_EQ(Content(D, u"A2"), u"short");
    EXPECT_EQ(Content(D, u"B2"), longText.substr(0, 32767));
    EXPECT_EQ(Content(D, u"A3"), u"next");
    EXPECT_EQ(Content(D, u"A1"), u"kept");
    EXPECT_EQ(Shown(D, u"C5"), u"32767");
    // Trimming the text must not add a step, so one undo empties B2 again and leaves the
    // neighbouring A1 alone.
    EXPECT_EQ(Book.History().UndoActionCount(), 1);
    Book.History().Undo(1);
    EXPECT_EQ(Content(D, u"B2"), u"");
    EXPECT_EQ(Content(D, u"A1"), u"kept");
    Book.History().Clear();
  }
}

// Two formulas cut together to another sheet under the Russian interface, one typed and one read
// from a file: both land as formulas, and one undo brings both back.
TEST_F(TSheetCutPasteTest, TwoFormulasCutTogetherToAnotherSheetComeBackOnOneUndo) {
  const TdxLocaleScope language(1049);
  const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1049));
  // The workbook was set up before these scopes began, so its own locale is set as well.
  Book.FormatSettings().SetLocaleID(1049);
  const char16_t* D = u"Доходы";
  const char16_t* I = u"Итоги";
  {
    // B2 as a file holds it, written in the built-in names.
    const TdxLocaleScope english(1033);
    TdxSpreadSheet file;
    file.ActiveSheetAsTable()->SetCaption(D);
    file.AddSheet(I);
    // The file holds 1 in A1 and 2 in A3, so the union in B2 sums to 3. The first argument of
    // CreateCell is the row, counted from zero.
    file.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsFloat(1);
    file.ActiveSheetAsTable()->CreateCell(2, 0)->SetAsFloat(2);
    file.ActiveSheetAsTable()->CreateCell(1, 1)->SetText(u"=SUM((A1,A3))", true);
    dxSpreadSheetRegisterXLSXFormats();
    platform::MemoryStream saved;
    file.SaveToStream(saved, dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>());
    // A fresh stream over the saved bytes begins at their start, so nothing has to be rewound
    // before the load.
    platform::MemoryStream in(saved.Data());
    Book.LoadFromStream(in, dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>());
    // Set again after the load, so the paste below is recorded whatever the load did to the
    // options.
    Book.OptionsBehavior().SetHistory(true);
  }
  Set(D, u"A2", u"=СУММ(A1;2)");
  // The formula entered as =SUM((A1,A3)) must now show the Russian function name and ";" between
  // the references, although it was read while English was in force.
  EXPECT_EQ(Content(D, u"B2"), u"=СУММ((A1;A3))");
  Book.History().Clear();
  const TCutPasteSnapshot before = Snapshot();
  CutThenPaste(D, u"A2:B2", I, u"B3");
  // A1 and A3 are not among the cut cells A2:B2, so both formulas must name the first sheet to go
  // on reading them. The constant 2 stays as it is.
  EXPECT_EQ(Content(I, u"B3"), u"=СУММ(Доходы!A1;2)");
  EXPECT_EQ(Content(I, u"C3"), u"=СУММ((Доходы!A1;Доходы!A3))");
  EXPECT_EQ(Shown(I, u"C3"), u"3");
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo(1);
  // The single undo has to restore the typed formula and the one from the file together, text and
  // result.
  EXPECT_EQ(Snapshot(), before);
}

// An array formula of one cell is all of its array: a value or a formula typed over it replaces
// it, and undo brings the array back; a cell of a larger array still refuses.
TEST_F(TSheetCutPasteTest, AOneCellArrayFormulaCanBeTypedOver) {
  TdxSpreadSheetTableView& sheet = Sheet(u"Доходы");
  Set(u"Доходы", u"A1", u"2");
  // B1 is an array of one cell and may be replaced; C1:C2 on the next line is an array of two
  // cells, of which C1 alone may not be.
  sheet.AddArrayFormula(u"=A1*3", Area(u"B1"));
  sheet.AddArrayFormula(u"=A1*4", Area(u"C1:C2"));
  Book.History().Clear();
  for (const Char* typed : {u"5", u"=A1+1"}) {
    SCOPED_TRACE(platform::ToUtf8(typed));
    // Also checks, in the second round, that the undo of the first gave back an array formula and
    // not a plain one with the same text.
    ASSERT_TRUE(sheet.GetCell(0, 1)->AsFormula()->IsArrayFormula());
    ASSERT_NO_THROW(sheet.GetCell(0, 1)->SetText(typed, true));
    // With 2 in A1, the typed formula =A1+1 gives 3, and the typed value 5 shows as itself.
    EXPECT_EQ(Shown(u"Доходы", u"B1"), typed[0] == u'=' ? u"3" : u"5");
    TdxSpreadSheetFormula* formula = sheet.GetCell(0, 1)->AsFormula();
    // After a plain value there is no formula object at all, after a typed formula there is an
    // ordinary one; both are accepted, as long as no array is left.
    EXPECT_TRUE(formula == nullptr || !formula->IsArrayFormula());
    EXPECT_EQ(sheet.GetArrayFormulaAtCell(0, 1), 0);
    while (Book.History().UndoActionCount() > 0) Book.History().Undo(1);
    EXPECT_EQ(Content(u"Доходы", u"B1"), u"=A1*3");
    EXPECT_EQ(Shown(u"Доходы", u"B1"), u"6");
  }
  // C1 is a part of C1:C2, so typing there must throw and leave the result at 2 * 4 = 8.
  EXPECT_THROW(sheet.GetCell(0, 2)->SetText(u"5", true), EdxSpreadSheetCannotChangePartOfArrayError);
  EXPECT_EQ(Shown(u"Доходы", u"C1"), u"8");
}

// A formula cut to another sheet stays a formula under either interface, whether typed in it or
// read from a file (whose formulas the reader made in the built-in names): it reads what it read
// before, and undo brings it back as the formula it was, with its cell's value.
TEST_F(TSheetCutPasteTest, AFormulaCutToAnotherSheetStaysAFormulaUnderEitherInterface) {
  dxSpreadSheetRegisterODSFormats();
  for (const uint32_t locale : {1049u, 1033u}) {
    for (const bool fromFile : {false, true}) {
      // Leaves three rounds: typed and from a file under Russian, and typed under English.
      if (fromFile && locale != 1049) continue;
      SCOPED_TRACE(std::to_string(locale) + (fromFile ? " file" : " typed"));
      const TdxLocaleScope language(locale);
      const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(locale));
      const bool russian = locale == 1049;
      // The sheets of the file are called S and T, so the cut and the expected texts have to use
      // those names.
      const String source = fromFile ? u"S" : u"Доходы";
      const String target = fromFile ? u"T" : u"Итоги";
      Book.FormatSettings().SetLocaleID(locale);  // as the program takes it from the desktop
      if (fromFile) {
        Book.LoadFromFile(u"data/formula-cut-to-another-sheet.ods");
        Book.OptionsBehavior().SetHistory(true);
      } else {
        Set(source, u"A1", u"1");
        Set(source, u"A2", russian ? u"=СУММ(A1;2)" : u"=SUM(A1,2)");
      }
      Book.History().Clear();
      // The file's "," between A1 and 2 is a union of the two: shown as "~" where "," is the
      // decimal separator, so that its text reads back as the same union. (Under the English
      // interface a union and a list are both written with ",": the file's case is left out.)
      const String between = !russian ? u"," : fromFile ? u"~" : u";";
      const String name = russian ? u"=СУММ(" : u"=SUM(";
      const String before = Content(source, u"A2");
      const String value = Shown(source, u"A2");
      EXPECT_EQ(before, name + u"A1" + between + u"2)");
      CutThenPaste(source, u"A2", target, u"B3");
      // Just A1 gains the sheet's name; the function name and the separator must come through the
      // move unchanged.
      const String moved = name + source + u"!A1" + between + u"2)";
      const TPoint at = Cell(u"B3");
      TdxSpreadSheetCell* cell = Sheet(target).GetCell(at.Y, at.X);
      ASSERT_NE(cell, nullptr);
      // A formula text that failed to parse on the new sheet could end up as plain text, so the
      // kind of the cell is checked before its content.
      ASSERT_TRUE(cell->IsFormula()) << platform::ToUtf8(cell->DisplayText());
      EXPECT_EQ(Content(target, u"B3"), moved);
      EXPECT_EQ(Shown(target, u"B3"), value);
      EXPECT_EQ(Content(source, u"A2"), u"");
      // Undo: the formula back in its cell, none left on the other sheet, and no formula cell
      // anywhere without its formula.
      while (Book.History().UndoActionCount() > 0) Book.History().Undo(1);
      EXPECT_EQ(Content(source, u"A2"), before);
      EXPECT_EQ(Shown(source, u"A2"), value);
      EXPECT_EQ(Content(target, u"B3"), u"");
      for (int32_t i = 0; i < Book.SheetCount(); ++i)
        dynamic_cast<TdxSpreadSheetTableView*>(Book.GetSheet(i))->ForEachCell([](TdxSpreadSheetCell* ACell) {
          if (ACell->IsFormula()) {
            EXPECT_NE(ACell->AsFormula(), nullptr);
          }
        });
      // Redo moves it again.
      while (Book.History().RedoActionCount() > 0) Book.History().Redo(1);
      EXPECT_EQ(Content(target, u"B3"), moved);
      EXPECT_EQ(Shown(target, u"B3"), value);
      // The load replaced the workbook's sheets with S and T, so the next round gets an emptied
      // workbook with the two sheets it expects. The history goes first, since its steps refer to
      // cells about to disappear.
      Book.History().Clear();
      Book.ClearAll();
      Book.AddSheet(u"Доходы");
      Book.AddSheet(u"Итоги");
      Book.SetActiveSheetIndex(0);
    }
  }
}

// A union among a function's arguments, as a file gives it without parentheses, stays one argument
// under the English interface, whose union and list separator are both ",": it is shown in
// parentheses, and a cut, a paste and a row inserted, which go through its text, keep it the
// reference of INDEX, whose second area is A3.
TEST_F(TSheetCutPasteTest, AUnionOfAFunctionStaysOneArgumentUnderTheEnglishInterface) {
  dxSpreadSheetRegisterODSFormats();
  const TdxLocaleScope language(1033);
  const TdxDefaultFormatSettingsScope settings(platform::FormatSettings::ForLocale(1033));
  Book.FormatSettings().SetLocaleID(1033);
  Book.LoadFromFile(u"data/union-of-references-in-a-function.ods");
  Book.OptionsBehavior().SetHistory(true);
  // The last argument picks the second area of the union, A3, which holds 2. Without the inner
  // parentheses the text would read as five separate arguments instead of four.
  EXPECT_EQ(Content(u"S", u"A2"), u"=INDEX((A1,A3),1,1,2)");
  EXPECT_EQ(Shown(u"S", u"A2"), u"2");
  // On the same sheet the text must not change at all, because neither A1 nor A3 is among the cut
  // cells.
  CutThenPaste(u"S", u"A2", u"S", u"C5");
  EXPECT_EQ(Content(u"S", u"C5"), u"=INDEX((A1,A3),1,1,2)");
  EXPECT_EQ(Shown(u"S", u"C5"), u"2");
  CutThenPaste(u"S", u"C5", u"T", u"B2");
  // On the other sheet both parts of the union need the sheet's name, inside the parentheses that
  // keep them one argument.
  EXPECT_EQ(Content(u"T", u"B2"), u"=INDEX((S!A1,S!A3),1,1,2)");
  EXPECT_EQ(Shown(u"T", u"B2"), u"2");
  // The new row goes in between A1 and A3, so A1 keeps its place and A3 becomes A4. INDEX must
  // still choose the second area and show 2.
  dxSpreadSheetInsertRows(&Sheet(u"S"), 1, 1);
  EXPECT_EQ(Content(u"T", u"B2"), u"=INDEX((S!A1,S!A4),1,1,2)");
  EXPECT_EQ(Shown(u"T", u"B2"), u"2");
}

}  // namespace
