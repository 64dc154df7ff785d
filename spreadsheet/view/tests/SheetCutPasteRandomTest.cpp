// Random cuts pasted on their own sheet and on the other one, copies (some pushing references off
// the grid), typed values and formulas, inserted and deleted rows and columns, cuts given up by an
// edit (nothing left to paste), undo and redo, over two sheets whose formulas read each other. After every
// step, and after every step of undoing and redoing everything, each formula shows what a workbook rebuilt
// from the cells' texts calculates afresh, and its text reads back the same; an insert, a delete or a cut
// moved on its sheet writes every formula as the same edit writes it in such a rebuilt workbook;
// every undo step shows the state it had. Conditional-formatting rules are added on both sheets;
// after a cut moved to the other sheet, every cell of both sheets is covered by the formats it had
// before (the moved cells' ones on their new place, none where they left), and after a copy pasted
// (once or in tiles) every pasted cell by those of the cell it copies and every other cell by its
// own, as computed from the rules as they stood before the paste.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

using CutPasteHelper = TdxSpreadSheetTableViewClipboardHelper;

constexpr int32_t kCutPasteRows = 10;
constexpr int32_t kCutPasteColumns = 6;

// The history as the random-edit frame walks it: the undo step it stands on and how many there are.
class TCutPasteHistoryView {
 public:
  explicit TCutPasteHistoryView(TdxSpreadSheetHistory& AHistory) : FHistory(AHistory) {}
  bool CanUndo() const { return FHistory.UndoActionCount() > 0; }
  bool CanRedo() const { return FHistory.RedoActionCount() > 0; }
  int32_t CurrentIndex() const { return FHistory.UndoActionCount() - 1; }
  int32_t Count() const { return FHistory.UndoActionCount() + FHistory.RedoActionCount(); }

 private:
  TdxSpreadSheetHistory& FHistory;
};

class TSheetCutPasteRandomTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    TSheetViewTest::SetUp();
    CutPasteHelper::SetClipboard(&Clipboard);
    UseInvariantSeparators(Book);
    Book.ActiveSheetAsTable()->SetCaption(u"Доходы");
    Book.AddSheet(u"Итоги");
    Book.SetActiveSheetIndex(0);
    Book.OptionsBehavior().SetHistory(true);
    Book.History().Clear();
  }
  void TearDown() override {
    CutPasteHelper::SetClipboard(nullptr);
    TSheetViewTest::TearDown();
  }
  static void UseInvariantSeparators(TdxCustomSpreadSheet& ABook) {
    ABook.FormatSettings().SetLocaleID(0x007F);
    ABook.FormatSettings().SetListSeparator(u',');
    ABook.FormatSettings().SetDecimalSeparator(u'.');
    ABook.FormatSettings().UpdateBreakChars();
  }

 public:
  // What the frame of the random runs needs of a model.
  TCutPasteHistoryView* History() { return &FHistoryView; }
  void Undo() { Book.History().Undo(1); }
  void Redo() { Book.History().Redo(1); }

  TdxSpreadSheetTableView& SheetAt(int32_t AIndex) {
    return *dynamic_cast<TdxSpreadSheetTableView*>(Book.GetSheet(AIndex));
  }
  void SelectArea(TdxSpreadSheetTableView& ASheet, const TRect& AArea) {
    Book.SetActiveSheet(&ASheet);
    ASheet.Selection().Clear();
    ASheet.Selection().Add(AArea, false, AArea.Left, AArea.Top);
  }

 protected:
  static std::string CellName(int32_t ARow, int32_t AColumn) {
    return platform::ToUtf8(dxSpreadSheetColumnName(AColumn)) + std::to_string(ARow + 1);
  }

  // Every cell of the workbook: a formula's text and what it shows, else what the cell shows.
  std::string State() {
    std::string result;
    for (int32_t i = 0; i < Book.SheetCount(); ++i) {
      TdxSpreadSheetTableView& sheet = SheetAt(i);
      std::map<std::pair<int32_t, int32_t>, std::string> cells;
      sheet.ForEachCell([&](TdxSpreadSheetCell* ACell) {
        if (ACell->IsEmpty()) return;
        cells[{ACell->RowIndex(), ACell->ColumnIndex()}] =
            platform::ToUtf8(ACell->IsFormula() ? ACell->AsFormula()->AsText() + u" = " + ACell->DisplayText()
                                                : ACell->DisplayText());
      });
      for (const auto& [place, text] : cells)
        result +=
            platform::ToUtf8(sheet.Caption()) + "!" + CellName(place.first, place.second) + " " + text + "\n";
      TdxSpreadSheetConditionalFormatting& rules = sheet.ConditionalFormatting();
      for (int32_t r = 0; r < rules.RuleCount(); ++r) {
        TdxSpreadSheetCustomConditionalFormattingRule* rule = rules.Rules(r);
        result += platform::ToUtf8(sheet.Caption()) + " rule " + platform::ToUtf8(rule->Areas().ToString());
        if (auto* expression = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(rule))
          result += " " + platform::ToUtf8(expression->Expression()) + " fill " +
                    std::to_string(expression->Style().Brush().BackgroundColor());
        result += "\n";
      }
    }
    return result;
  }

 public:
  // The fills of the rules covering each cell of the sheet near the grid, in priority order.
  using TCoverage = std::map<std::pair<int32_t, int32_t>, std::vector<TColor>>;
  TCoverage Coverage(int32_t ASheet) {
    TCoverage result;
    TdxSpreadSheetConditionalFormatting& rules = SheetAt(ASheet).ConditionalFormatting();
    for (int32_t r = 0; r < rules.RuleCount(); ++r) {
      auto* rule = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(rules.Rules(r));
      if (rule == nullptr) continue;
      for (int32_t row = 0; row < 40; ++row)
        for (int32_t column = 0; column < 40; ++column)
          if (rule->Areas().Contains(row, column))
            result[{row, column}].push_back(rule->Style().Brush().BackgroundColor());
    }
    return result;
  }

 protected:
  // A workbook made from the cells' texts alone, every formula computed afresh.
  std::unique_ptr<TdxSpreadSheet> FreshBook() {
    auto fresh = std::make_unique<TdxSpreadSheet>();
    UseInvariantSeparators(*fresh);
    fresh->ActiveSheetAsTable()->SetCaption(SheetAt(0).Caption());
    for (int32_t i = 1; i < Book.SheetCount(); ++i) fresh->AddSheet(SheetAt(i).Caption());
    dxSpreadSheetUpdate(*fresh, [&] {
      for (int32_t i = 0; i < Book.SheetCount(); ++i) {
        auto* target = dynamic_cast<TdxSpreadSheetTableView*>(fresh->GetSheet(i));
        SheetAt(i).ForEachCell([&](TdxSpreadSheetCell* ACell) {
          if (ACell->IsEmpty()) return;
          TdxSpreadSheetCell* copy = target->CreateCell(ACell->RowIndex(), ACell->ColumnIndex());
          if (ACell->IsFormula())
            copy->SetText(ACell->AsFormula()->AsText(), true);
          else
            copy->SetAsVariant(ACell->AsVariant());
        });
      }
    });
    return fresh;
  }

  // Every formula of the workbook stands in AExpected with the same text and shows the same.
  void ExpectFormulasOf(TdxSpreadSheet& AExpected, const char* AWhat) {
    for (int32_t i = 0; i < Book.SheetCount(); ++i) {
      auto* target = dynamic_cast<TdxSpreadSheetTableView*>(AExpected.GetSheet(i));
      SheetAt(i).ForEachCell([&](TdxSpreadSheetCell* ACell) {
        if (!ACell->IsFormula()) return;
        TdxSpreadSheetCell* copy = target->GetCell(ACell->RowIndex(), ACell->ColumnIndex());
        const std::string where = platform::ToUtf8(SheetAt(i).Caption()) + "!" +
                                  CellName(ACell->RowIndex(), ACell->ColumnIndex()) + " (" + AWhat + ")";
        ASSERT_TRUE(copy != nullptr && copy->IsFormula()) << where;
        EXPECT_EQ(platform::ToUtf8(copy->AsFormula()->AsText()),
                  platform::ToUtf8(ACell->AsFormula()->AsText()))
            << where;
        EXPECT_EQ(platform::ToUtf8(copy->DisplayText()), platform::ToUtf8(ACell->DisplayText()))
            << where << " " << platform::ToUtf8(ACell->AsFormula()->AsText());
      });
    }
  }

  // The values the edits left must be those a fresh calculation gives, and each formula's text
  // must read back as itself.
  void ExpectFreshRecalculation() {
    const std::unique_ptr<TdxSpreadSheet> fresh = FreshBook();
    ExpectFormulasOf(*fresh, "read afresh");
  }

  platform::MemoryClipboard Clipboard;
  TCutPasteHistoryView FHistoryView{Book.History()};
};

// One random edit; false when it changed nothing that the history keeps.
class TCutPasteRandomEditor {
 public:
  TCutPasteRandomEditor(TSheetCutPasteRandomTest& ATest, TdxSpreadSheet& ABook, uint32_t ASeed)
      : FTest(ATest), FBook(ABook), FRandom(ASeed) {}

  // Called between the edits of a step that makes two undo steps.
  std::function<void()> OnEdited = [] {};
  // Called before an insert or delete of rows or columns, and before a cut is pasted on its own
  // sheet, with the sheet's index and the edit (the move for a cut), which the test repeats on a
  // workbook read afresh from the texts.
  using TStructureEdit = std::function<void(TdxSpreadSheetTableView&)>;
  std::function<void(int32_t, const TStructureEdit&)> OnStructureEdit = [](int32_t, const TStructureEdit&) {};

  // Called before a cut is pasted on the other sheet: source sheet, area, target sheet, block.
  std::function<void(int32_t, const TRect&, int32_t, const TRect&)> OnMoveToSheet =
      [](int32_t, const TRect&, int32_t, const TRect&) {};
  // Called before a copy is pasted: source sheet, area, target sheet, the blocks it lands on.
  std::function<void(int32_t, const TRect&, int32_t, const std::vector<TRect>&)> OnCopy =
      [](int32_t, const TRect&, int32_t, const std::vector<TRect>&) {};

  // Returns what it did, for the trace.
  std::string Step() {
    switch (Pick(0, 17)) {
      case 16:
      case 17: {
        // A rule of its own fill over one or two blocks, its formula reading a cell of its sheet.
        const int32_t index = Pick(0, 1);
        std::vector<TRect> areas{Block()};
        if (Pick(0, 1) == 0) areas.push_back(Block());
        const String formula = u"=" + Ref() + u">" + platform::IntToStr(Pick(1, 8));
        dxSpreadSheetHistoryActionBracket(
            &FBook.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>,
            [&] {
              auto* rule =
                  Sheet(index).ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleExpression>(
                      areas);
              rule->SetExpression(formula);
              rule->Style().Brush().SetBackgroundColor(static_cast<TColor>(++FFills));
            });
        return "rule " + platform::ToUtf8(formula) + " over " + AreaName(areas[0]) +
               (areas.size() > 1 ? ";" + AreaName(areas[1]) : std::string()) + " of " + std::to_string(index);
      }
      case 0:
      case 1: {
        const TPlace p = Place();
        Sheet(p.Sheet).CreateCell(p.Row, p.Column)->SetAsInteger(Pick(1, 9));
        return "value at " + p.Name();
      }
      case 2:
      case 3: {
        const TPlace p = Place();
        const String text = Formula(p.Sheet);
        Sheet(p.Sheet).CreateCell(p.Row, p.Column)->SetText(text, true);
        return "formula " + platform::ToUtf8(text) + " at " + p.Name();
      }
      case 4: {
        const TPlace p = Place();
        Sheet(p.Sheet).ClearCells(cxRect(p.Column, p.Row, p.Column, p.Row));
        return "clear " + p.Name();
      }
      case 5:
      case 6:
      case 7:
        return CutAndPaste(Pick(0, 3) == 0);
      case 8:
        return CopyAndPaste();
      case 13:
      case 15: {
        // A formula copied up and left towards the grid's edge: its relative references may go
        // off the grid, and an area may keep one corner on it.
        const TPlace from = Place();
        const String text = u"=SUM(" + platform::FromUtf8(AreaName(Block())) + u")";
        Sheet(from.Sheet).CreateCell(from.Row, from.Column)->SetText(text, true);
        OnEdited();
        FTest.SelectArea(Sheet(from.Sheet), cxRect(from.Column, from.Row, from.Column, from.Row));
        CutPasteHelper::Copy(&Sheet(from.Sheet));
        const TPlace to{from.Sheet, Pick(0, from.Row), Pick(0, from.Column)};
        FTest.SelectArea(Sheet(to.Sheet), cxRect(to.Column, to.Row, to.Column, to.Row));
        CutPasteHelper::PasteFromClipboard(&Sheet(to.Sheet));
        return "formula " + platform::ToUtf8(text) + " at " + from.Name() + ", copied to " + to.Name();
      }
      case 9:
      case 14: {
        const int32_t index = Pick(0, 1);
        TdxSpreadSheetTableView& sheet = Sheet(index);
        const int32_t at = Pick(0, kCutPasteRows - 1), count = Pick(1, 2);
        const bool rows = Pick(0, 1) == 0;
        const bool insert = Pick(0, 1) == 0;
        const TStructureEdit edit = [=](TdxSpreadSheetTableView& ASheet) {
          if (rows)
            insert ? dxSpreadSheetInsertRows(&ASheet, at, count)
                   : dxSpreadSheetDeleteRows(&ASheet, at, count);
          else
            insert ? dxSpreadSheetInsertColumns(&ASheet, at % kCutPasteColumns, count)
                   : dxSpreadSheetDeleteColumns(&ASheet, at % kCutPasteColumns, count);
        };
        OnStructureEdit(index, edit);
        edit(sheet);
        return std::string(insert ? "insert " : "delete ") + std::to_string(count) +
               (rows ? " rows at " : " columns at ") + std::to_string(rows ? at : at % kCutPasteColumns) +
               " of " + platform::ToUtf8(sheet.Caption());
      }
      case 10:
        if (FBook.History().UndoActionCount() > 0) FBook.History().Undo(1);
        return "undo";
      case 11:
        if (FBook.History().RedoActionCount() > 0) FBook.History().Redo(1);
        return "redo";
      default: {
        // A cut given up by an edit: the paste pastes nothing.
        const TRect area = Block();
        TdxSpreadSheetTableView& source = Sheet(Pick(0, 1));
        FTest.SelectArea(source, area);
        CutPasteHelper::Cut(&source);
        const TPlace typed = Place();
        Sheet(typed.Sheet).CreateCell(typed.Row, typed.Column)->SetAsInteger(Pick(1, 9));
        OnEdited();
        const TPlace to = Place();
        FTest.SelectArea(Sheet(to.Sheet), cxRect(to.Column, to.Row, to.Column, to.Row));
        CutPasteHelper::PasteFromClipboard(&Sheet(to.Sheet));
        return "cut " + AreaName(area) + ", typed at " + typed.Name() + ", pasted at " + to.Name();
      }
    }
  }

 private:
  struct TPlace {
    int32_t Sheet;
    int32_t Row;
    int32_t Column;
    std::string Name() const { return std::to_string(Sheet) + ":" + CellNameOf(Row, Column); }
  };
  static std::string CellNameOf(int32_t ARow, int32_t AColumn) {
    return platform::ToUtf8(dxSpreadSheetColumnName(AColumn)) + std::to_string(ARow + 1);
  }
  static std::string AreaName(const TRect& AArea) {
    return CellNameOf(AArea.Top, AArea.Left) + ":" + CellNameOf(AArea.Bottom, AArea.Right);
  }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  TdxSpreadSheetTableView& Sheet(int32_t AIndex) { return FTest.SheetAt(AIndex); }
  TPlace Place() { return {Pick(0, 1), Pick(0, kCutPasteRows - 1), Pick(0, kCutPasteColumns - 1)}; }
  TRect Block() {
    const int32_t left = Pick(0, kCutPasteColumns - 1), top = Pick(0, kCutPasteRows - 1);
    return cxRect(left, top, std::min(left + Pick(0, 2), kCutPasteColumns - 1),
                  std::min(top + Pick(0, 3), kCutPasteRows - 1));
  }
  String Ref() {
    String text =
        dxSpreadSheetColumnName(Pick(0, kCutPasteColumns - 1)) + platform::IntToStr(Pick(1, kCutPasteRows));
    return Pick(0, 5) == 0 ? u"$" + text : text;
  }
  String Formula(int32_t ASheet) {
    const String other = ASheet == 0 ? u"Итоги!" : u"Доходы!";
    switch (Pick(0, 5)) {
      case 0:
        return u"=" + Ref() + u"+" + Ref();
      case 1: {
        const TRect area = Block();
        return u"=SUM(" + platform::FromUtf8(AreaName(area)) + u")";
      }
      case 2:
        return u"=" + other + Ref() + u"*2";
      case 3: {
        const TRect area = Block();
        return u"=SUM(" + other + platform::FromUtf8(AreaName(area)) + u")+" + Ref();
      }
      case 4:
        // An area that lost a corner, as a delete leaves it: its other corner still follows edits.
        return Pick(0, 1) == 0 ? u"=SUM(#REF!:" + Ref() + u")" : u"=COUNT(" + Ref() + u":#REF!)";
      default:
        return u"=COUNT(" + platform::FromUtf8(AreaName(Block())) + u")";
    }
  }
  std::string CutAndPaste(bool AOtherSheet) {
    const TRect area = Block();
    const int32_t from = Pick(0, 1);
    const int32_t to = AOtherSheet ? 1 - from : from;
    FTest.SelectArea(Sheet(from), area);
    CutPasteHelper::Cut(&Sheet(from));
    const int32_t row = Pick(0, kCutPasteRows - 1), column = Pick(0, kCutPasteColumns - 1);
    if (!AOtherSheet)
      OnStructureEdit(from, [=](TdxSpreadSheetTableView& ASheet) {
        dxSpreadSheetMoveCells(&ASheet, area, TPoint{column, row});
      });
    else
      OnMoveToSheet(from, area, to,
                    cxRect(column, row, column + area.Right - area.Left, row + area.Bottom - area.Top));
    FTest.SelectArea(Sheet(to), cxRect(column, row, column, row));
    CutPasteHelper::PasteFromClipboard(&Sheet(to));
    return "cut " + std::to_string(from) + ":" + AreaName(area) + " pasted at " + std::to_string(to) + ":" +
           CellNameOf(row, column);
  }
  std::string CopyAndPaste() {
    const TRect area = Block();
    const int32_t from = Pick(0, 1), to = Pick(0, 1);
    FTest.SelectArea(Sheet(from), area);
    CutPasteHelper::Copy(&Sheet(from));
    // Often at the top left, where the copied formulas' relative references leave the grid.
    const bool corner = Pick(0, 2) == 0;
    const int32_t row = corner ? Pick(0, 1) : Pick(0, kCutPasteRows - 1);
    const int32_t column = corner ? Pick(0, 1) : Pick(0, kCutPasteColumns - 1);
    // Sometimes over a target two copies wide and tall: the copy is pasted in four tiles.
    const int32_t tiles = Pick(0, 3) == 0 ? 2 : 1;
    const int32_t w = area.Right - area.Left + 1, h = area.Bottom - area.Top + 1;
    std::vector<TRect> blocks;
    for (int32_t y = 0; y < tiles; ++y)
      for (int32_t x = 0; x < tiles; ++x)
        blocks.push_back(cxRect(column + x * w, row + y * h, column + x * w + w - 1, row + y * h + h - 1));
    OnCopy(from, area, to, blocks);
    FTest.SelectArea(Sheet(to), cxRect(column, row, tiles == 1 ? column : blocks.back().Right,
                                       tiles == 1 ? row : blocks.back().Bottom));
    CutPasteHelper::PasteFromClipboard(&Sheet(to));
    return "copy " + std::to_string(from) + ":" + AreaName(area) + " pasted at " + std::to_string(to) + ":" +
           CellNameOf(row, column) + (tiles > 1 ? " in 4 tiles" : "");
  }

  TSheetCutPasteRandomTest& FTest;
  TdxSpreadSheet& FBook;
  std::mt19937 FRandom;
  int32_t FFills = 0x100;
};

TEST_F(TSheetCutPasteRandomTest, FormulasShowWhatAFreshCalculationGivesThroughCutsPastesAndUndo) {
  ForEachRandomSeed(RandomSeedRange(1, 8), [&](uint32_t ASeed) {
    for (int32_t i = 0; i < Book.SheetCount(); ++i) {
      SheetAt(i).ClearCells(cxRect(0, 0, 40, 40));
      SheetAt(i).ConditionalFormatting().Clear();
    }
    Book.History().Clear();
    CutPasteHelper::ClearClipboard();
    TCutPasteRandomEditor editor(*this, Book, ASeed);
    std::vector<std::string> states{State()};
    int32_t before = -1;
    // The state of the undo step an edit made, or of the one it folded into.
    const auto record = [&] {
      const int32_t after = Book.History().UndoActionCount() - 1;
      if (after == before) {
        ASSERT_LT(static_cast<size_t>(after + 1), states.size());
        states[static_cast<size_t>(after + 1)] = State();
        states.resize(static_cast<size_t>(History()->Count() + 1));
      } else {
        RecordUndoStepState(*this, states, before, State());
      }
      before = after;
    };
    editor.OnEdited = record;
    // An insert, a delete or a move writes every formula as the same edit writes it in a workbook
    // read afresh from the texts: however a lost reference is held, it gives the same text.
    std::unique_ptr<TdxSpreadSheet> edited;
    editor.OnStructureEdit = [&](int32_t ASheet, const TCutPasteRandomEditor::TStructureEdit& AEdit) {
      edited = FreshBook();
      try {
        AEdit(*dynamic_cast<TdxSpreadSheetTableView*>(edited->GetSheet(ASheet)));
      } catch (const EdxSpreadSheetError&) {
        edited.reset();
      }
    };
    // The coverage both sheets must show after a cut moved to the other sheet, from the rules
    // as they stood before: the moved cells take theirs along and replace the target's.
    std::vector<TCoverage> moved;
    editor.OnMoveToSheet = [&](int32_t AFrom, const TRect& AArea, int32_t ATo, const TRect& ABlock) {
      moved = {Coverage(0), Coverage(1)};
      const TCoverage source = moved[static_cast<size_t>(AFrom)];
      TCoverage& from = moved[static_cast<size_t>(AFrom)];
      TCoverage& to = moved[static_cast<size_t>(ATo)];
      for (int32_t row = ABlock.Top; row <= ABlock.Bottom; ++row)
        for (int32_t column = ABlock.Left; column <= ABlock.Right; ++column) to.erase({row, column});
      for (const auto& [place, fills] : source)
        if (place.first >= AArea.Top && place.first <= AArea.Bottom && place.second >= AArea.Left &&
            place.second <= AArea.Right) {
          from.erase(place);
          const std::pair<int32_t, int32_t> landed{place.first + ABlock.Top - AArea.Top,
                                                   place.second + ABlock.Left - AArea.Left};
          if (landed.first < 40 && landed.second < 40) to[landed] = fills;
        }
    };
    // After a copy pasted: the pasted cells show the formats of the cells they copy, in place of
    // the target's; every other cell keeps its own.
    editor.OnCopy = [&](int32_t AFrom, const TRect& AArea, int32_t ATo, const std::vector<TRect>& ABlocks) {
      moved = {Coverage(0), Coverage(1)};
      const TCoverage source = moved[static_cast<size_t>(AFrom)];
      TCoverage& to = moved[static_cast<size_t>(ATo)];
      for (const TRect& block : ABlocks)
        for (int32_t row = block.Top; row <= block.Bottom; ++row)
          for (int32_t column = block.Left; column <= block.Right; ++column) {
            to.erase({row, column});
            const auto copied = source.find({row - block.Top + AArea.Top, column - block.Left + AArea.Left});
            if (copied != source.end() && row < 40 && column < 40) to[{row, column}] = copied->second;
          }
    };
    const bool done = RunRandomSteps(70, [&] {
      before = Book.History().UndoActionCount() - 1;
      moved.clear();
      std::string what;
      bool circular = false;
      bool refused = false;
      edited.reset();
      try {
        what = editor.Step();
      } catch (const EdxSpreadSheetCircularReferencesError&) {
        circular = true;
      } catch (const EdxSpreadSheetError& AError) {
        // Refused edits (a block that would leave the grid...) change nothing.
        what = std::string("(refused: ") + AError.what() + ")";
        refused = true;
      }
      SCOPED_TRACE(what);
      if (edited != nullptr && !circular && !refused) ExpectFormulasOf(*edited, "the same edit read afresh");
      if (!moved.empty() && !circular && !refused) {
        EXPECT_EQ(Coverage(0), moved[0]) << "formats of the first sheet after the paste";
        EXPECT_EQ(Coverage(1), moved[1]) << "formats of the second sheet after the paste";
      }
      if (circular || Book.FormulaController().HasCircularReferences()) {
        // A move or a formula can make a formula read its own cell. The edit stands; it is taken
        // back so that every value has one answer, and a value far from every reference cuts
        // the redo list off.
        Book.History().Undo(1);
        SheetAt(1).CreateCell(30, 30)->SetAsInteger(static_cast<int32_t>(states.size()));
        ASSERT_FALSE(Book.FormulaController().HasCircularReferences());
      }
      ExpectFreshRecalculation();
      if (what == "undo" || what == "redo") {
        CheckUndoStepState(*this, states, State());
        return;
      }
      record();
    });
    if (!done) return;
    UndoStepByStep(*this, [&](int32_t) {
      CheckUndoStepState(*this, states, State());
      ExpectFreshRecalculation();
    });
    RedoStepByStep(*this, [&](int32_t) {
      CheckUndoStepState(*this, states, State());
      ExpectFreshRecalculation();
    });
  });
}

// The checks of the random run fire: a move made wrong on purpose, by hand rather than through
// the move code, is reported, and the real move is not. Left behind, a formula that read the moved
// cell still reads its old place, which the same move in a workbook read afresh tells; kept, a
// result that the move should have changed differs from what a fresh calculation gives.
TEST_F(TSheetCutPasteRandomTest, TheFreshChecksReportAWrongMove) {
  TdxSpreadSheetTableView& sheet = SheetAt(0);
  const TRect moved = cxRect(0, 0, 0, 0);  // A1, moved to C3
  const TPoint target{2, 2};
  struct TCase {
    const char* Name;
    std::function<void()> Move;
    bool SameEdit;         // compared with the same move read afresh, else with a fresh calculation
    const char* Reported;  // what the check says, nullptr for nothing
  };
  const auto byHand = [&] {
    sheet.CreateCell(2, 2)->SetAsInteger(5);
    sheet.ClearCells(moved);
  };
  const TCase cases[] = {
      {"the real move, read afresh", [&] { dxSpreadSheetMoveCells(&sheet, moved, target); }, true, nullptr},
      {"the real move, calculated afresh", [&] { dxSpreadSheetMoveCells(&sheet, moved, target); }, false,
       nullptr},
      {"a reader left behind", byHand, true, "Доходы!B1 (the same edit read afresh)"},
      {"a result kept",
       [&] {
         // Made with the calculation off, and left so: what reads the target shows what it did.
         Book.OptionsBehavior().AutomaticCalculation = false;
         byHand();
         sheet.GetCell(0, 1)->SetText(u"=C3*2", true);
         Book.OptionsBehavior().AutomaticCalculation = true;
       },
       false, "Доходы!D1 (read afresh)"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    sheet.ClearCells(cxRect(0, 0, 10, 10));
    sheet.CreateCell(0, 0)->SetAsInteger(5);          // A1
    sheet.CreateCell(0, 1)->SetText(u"=A1*2", true);  // B1, reads the moved cell
    sheet.CreateCell(2, 2)->SetAsInteger(7);          // C3, the target
    sheet.CreateCell(0, 3)->SetText(u"=C3+1", true);  // D1, reads the target
    std::unique_ptr<TdxSpreadSheet> edited = FreshBook();
    dxSpreadSheetMoveCells(dynamic_cast<TdxSpreadSheetTableView*>(edited->GetSheet(0)), moved, target);
    test.Move();
    ::testing::TestPartResultArray reported;
    {
      const ::testing::ScopedFakeTestPartResultReporter intercept(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
      if (test.SameEdit)
        ExpectFormulasOf(*edited, "the same edit read afresh");
      else
        ExpectFreshRecalculation();
    }
    if (test.Reported == nullptr) {
      EXPECT_EQ(reported.size(), 0) << (reported.size() > 0 ? reported.GetTestPartResult(0).message() : "");
      continue;
    }
    ASSERT_GE(reported.size(), 1) << "the check never fired";
    std::string messages;
    for (int i = 0; i < reported.size(); ++i)
      messages += std::string(reported.GetTestPartResult(i).message()) + "\n";
    EXPECT_NE(messages.find(test.Reported), std::string::npos) << messages;
  }
}

}  // namespace
