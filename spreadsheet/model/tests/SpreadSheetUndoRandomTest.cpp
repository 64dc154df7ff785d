// Random edits with the history on: after each edit the lists keep their invariants, undoing
// everything gives back the first state and redoing everything the last one, compared through
// the public API only.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/RandomEditRun.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/OutlineText.h"

namespace {

// The area is small so that random edits keep meeting the same cells, rows and columns, which is
// where steps of the history depend on one another.
constexpr int32_t kUndoRows = 10;
constexpr int32_t kColumns = 6;
constexpr int32_t kLastColumn = dxSpreadSheetMaxColumnIndex;
constexpr int32_t kLastRow = dxSpreadSheetMaxRowIndex;

// What a user can see of the sheet, as comparable text.
struct TSnapshot {
  std::map<std::pair<int32_t, int32_t>, std::string> Cells;
  std::map<int32_t, std::string> Rows;
  std::map<int32_t, std::string> Columns;
  std::string RowGroups;
  std::string ColumnGroups;
  int32_t DefaultRowHeight = 0;
  int32_t DefaultColumnWidth = 0;
  bool Protected = false;

  // The default comparison takes in each field, so a field added here is compared at once, but
  // Difference needs a branch of its own to name it.
  bool operator==(const TSnapshot&) const = default;
};

// Describes a style by its content, not by its handle, because undo may bring back an equal style
// under another handle. What is not written here, such as a font, goes unnoticed by the undo
// comparison.
std::string StyleText(const TdxSpreadSheetCellStyleHandle* AStyle) {
  std::string borders;
  for (size_t side = 0; side < 4; ++side)
    borders += std::to_string(static_cast<int>(AStyle->Borders()->BorderStyle[side]));
  return platform::ToUtf8(AStyle->DataFormat()->FormatCode()) + "|" +
         std::to_string(AStyle->Brush()->BackgroundColor) + "|" + std::to_string(AStyle->AlignHorzIndent()) +
         "|" + borders;
}

// Size and visibility are asked of the list, which answers for an index without an item too; the
// style has to come from the item, so a missing one is given the default style's text.
std::string ItemText(TdxSpreadSheetTableItems& AItems, int32_t AIndex, const std::string& ADefaultStyle) {
  const TdxSpreadSheetTableItem* item = AItems.GetItem(AIndex);
  const std::string style = item != nullptr ? StyleText(item->StyleHandle()) : ADefaultStyle;
  return std::to_string(AItems.GetItemSize(AIndex)) + (AItems.IsItemVisible(AIndex) ? "" : " hidden") + " " +
         style;
}

TSnapshot TakeSnapshot(TdxSpreadSheetTableView& ASheet) {
  TSnapshot result;
  const std::string defaultStyle = StyleText(ASheet.GetCellStyles().DefaultStyle());
  // The text of a cell is type, value and style joined by bars. Type 0 with an empty value
  // therefore gives "0||" before the style, and this must follow the layout built in the loop
  // below.
  const std::string blank = "0||" + defaultStyle;
  TdxSpreadSheetTableRows& rows = ASheet.Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    const TdxSpreadSheetTableRowCells& cells =
        static_cast<TdxSpreadSheetTableRow*>(rows.ItemAt(i))->RowCells();
    // ItemAt counts through the cells that exist, not through columns, so the key is taken from
    // the cell's own row and column index.
    for (int32_t j = 0; j < cells.Count(); ++j) {
      TdxSpreadSheetCell* cell = cells.ItemAt(j);
      const std::string text = std::to_string(static_cast<int>(cell->DataType())) + "|" +
                               platform::ToUtf8(cell->AsString()) + "|" + StyleText(cell->StyleHandle());
      // A blank cell with the default style looks like no cell at all.
      if (text != blank) result.Cells[{cell->RowIndex(), cell->ColumnIndex()}] = text;
    }
  }
  auto items = [&](TdxSpreadSheetTableItems& AItems, std::map<int32_t, std::string>& AResult) {
    // No item has the index -1, so this is the text of a place without an item. Items that read
    // the same are left out below: an item that was made but holds only defaults must compare
    // equal to no item.
    const std::string plain = ItemText(AItems, -1, defaultStyle);
    for (int32_t i = 0; i < AItems.Count(); ++i) {
      const int32_t index = AItems.ItemAt(i)->Index();
      const std::string text = ItemText(AItems, index, defaultStyle);
      if (text != plain) AResult[index] = text;
    }
  };
  items(ASheet.Rows(), result.Rows);
  items(ASheet.Columns(), result.Columns);
  result.RowGroups = platform::ToUtf8(GroupsText(ASheet.Rows().Groups().Root()));
  result.ColumnGroups = platform::ToUtf8(GroupsText(ASheet.Columns().Groups().Root()));
  result.DefaultRowHeight = ASheet.Rows().DefaultSize();
  result.DefaultColumnWidth = ASheet.Columns().DefaultSize();
  result.Protected = ASheet.OptionsProtection().Protected();
  return result;
}

// The first difference, for the failure message.
std::string Difference(const TSnapshot& A, const TSnapshot& B) {
  // Walks the first map for missing or differing keys, then the second for keys the first lacks.
  // An empty result means equal, which the chain below uses to go on to the next part.
  auto maps = [](const auto& AMap, const auto& BMap, const std::string& AName) -> std::string {
    for (const auto& [key, value] : AMap) {
      auto it = BMap.find(key);
      if (it == BMap.end()) return AName + " only in the first: " + value;
      if (it->second != value) return AName + ": " + value + " against " + it->second;
    }
    for (const auto& [key, value] : BMap)
      if (AMap.find(key) == AMap.end()) return AName + " only in the second: " + value;
    return std::string();
  };
  std::string result = maps(A.Cells, B.Cells, "cell");
  if (result.empty()) result = maps(A.Rows, B.Rows, "row");
  if (result.empty()) result = maps(A.Columns, B.Columns, "column");
  if (result.empty() && A.RowGroups != B.RowGroups)
    result = "row groups " + A.RowGroups + " against " + B.RowGroups;
  if (result.empty() && A.ColumnGroups != B.ColumnGroups)
    result = "column groups " + A.ColumnGroups + " against " + B.ColumnGroups;
  if (result.empty() && A.Protected != B.Protected)
    result = std::string("protection ") + (A.Protected ? "on" : "off") + " against " +
             (B.Protected ? "on" : "off");
  // All parts but the two default sizes have been compared by now, so a remaining inequality can
  // only come from them.
  if (result.empty() && !(A == B)) result = "default sizes";
  return result;
}

// The root is a mere container, so its children are not held against its range. Deeper children
// must lie within their parent. A failed assertion leaves only the current call; the callers go on
// and may report more.
void CheckGroups(const TdxSpreadSheetTableItemGroup& AGroup, bool AIsRoot) {
  // Starts below the valid indexes so that the first child passes. After a sibling 3-4 the next
  // one may start at 5 but not at 4.
  int64_t previousFinish = -2;
  for (int32_t i = 0; i < AGroup.Count(); ++i) {
    const TdxSpreadSheetTableItemGroup& child = *AGroup.GetItem(i);
    ASSERT_LE(child.StartIndex(), child.FinishIndex());
    ASSERT_GT(child.StartIndex(), previousFinish) << "siblings are sorted and apart";
    if (!AIsRoot) {
      ASSERT_GE(child.StartIndex(), AGroup.StartIndex());
      ASSERT_LE(child.FinishIndex(), AGroup.FinishIndex());
    }
    ASSERT_EQ(child.Parent(), &AGroup);
    previousFinish = child.FinishIndex();
    CheckGroups(child, false);
  }
}

// Run after edits as well as after undo and redo, because a list out of order could still give a
// matching snapshot. Rows and columns share the checks through their base class; the cells of a
// row are checked apart.
void CheckInvariants(TdxSpreadSheetTableView& ASheet) {
  for (TdxSpreadSheetTableItems* items : {static_cast<TdxSpreadSheetTableItems*>(&ASheet.Rows()),
                                          static_cast<TdxSpreadSheetTableItems*>(&ASheet.Columns())}) {
    for (int32_t i = 0; i < items->Count(); ++i) {
      ASSERT_GE(items->ItemAt(i)->Index(), 0);
      ASSERT_LE(items->ItemAt(i)->Index(), items->GetMaxItemIndex());
      if (i > 0) {
        // Strictly rising indexes rule out duplicates as well as a wrong order.
        ASSERT_LT(items->ItemAt(i - 1)->Index(), items->ItemAt(i)->Index());
      }
    }
    CheckGroups(items->Groups().Root(), true);
  }
  for (int32_t i = 0; i < ASheet.Rows().Count(); ++i) {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(ASheet.Rows().ItemAt(i));
    const TdxSpreadSheetTableRowCells& cells = row->RowCells();
    for (int32_t j = 0; j < cells.Count(); ++j) {
      // A cell that was moved or restored must point back to the row that holds it.
      ASSERT_EQ(cells.ItemAt(j)->Row(), row);
      if (j > 0) {
        ASSERT_LT(cells.ItemAt(j - 1)->ColumnIndex(), cells.ItemAt(j)->ColumnIndex());
      }
    }
  }
}

// Makes one random change per call of Edit. The draws come from its own generator, so the seed
// decides the run. An edit may find nothing to work on and do nothing, so callers must not count
// one history step per call.
class TEditor {
 public:
  TEditor(TdxSpreadSheetTableView& ASheet, uint32_t ASeed) : FSheet(ASheet), FRandom(ASeed) {}

  void Edit() {
    // Numbers take two of the nineteen cases, so values are set twice as often as other changes
    // are tried.
    switch (Next(19)) {
      case 0:
      case 1:
        // Gives -100 to 399.75 in quarters, which binary floating point holds exactly, so the text
        // of a value is the same after undo and redo.
        CellAt()->SetAsFloat(static_cast<double>(Next(2000)) / 4 - 100);
        break;
      case 2: {
        static const char16_t* const kTyped[] = {u"3/14/2021", u"$1,234.50", u"($7.25)", u"12:30",
                                                 u"True",      u"text",      u"",        u"$1e16"};
        // These texts go through the parser for typed input, which can change the value, its type
        // and the number format in one edit. The empty text is among them.
        CellAt()->SetText(kTyped[Next(std::size(kTyped))]);
        break;
      }
      case 3:
        // Four greys, 0, 3F3F3F, 7E7E7E and BDBDBD, so that setting the colour a cell already has
        // happens often.
        CellAt()->Style().Brush().SetBackgroundColor(static_cast<TColor>(Next(4) * 0x3F3F3F));
        break;
      case 4: {
        static const char16_t* const kCodes[] = {u"0.00", u"GENERAL", u"#,##0", u"m/d/yy", u"@"};
        CellAt()->Style().DataFormat().SetFormatCode(kCodes[Next(std::size(kCodes))]);
        break;
      }
      case 5:
        // Items has to run before Index, as it picks rows or columns and Index draws to match. The
        // object expression of a call is evaluated before its arguments, so this order holds.
        Items().CreateItem(Index())->SetSize(static_cast<int32_t>(Next(60)));
        break;
      case 6:
        Items().CreateItem(Index())->SetVisible(Next(2) == 0);
        break;
      case 7: {
        TdxSpreadSheetTableItemGroups& groups = Items().Groups();
        // Ranges of one to four items, starting in the list that Items has just picked.
        const int32_t start = Index(), finish = start + static_cast<int32_t>(Next(4));
        try {
          if (Next(3) == 0)
            groups.Delete(start, finish);
          else
            groups.Add(start, finish);
        } catch (const EdxSpreadSheetError&) {
          // over the outline depth limit: refused, nothing changed
        }
        break;
      }
      case 8: {
        const int32_t left = Column(), top = Row();
        FSheet.ClearCells(
            TRect{left, top, left + static_cast<int32_t>(Next(3)), top + static_cast<int32_t>(Next(3))},
            Next(2) == 0, Next(2) == 0);
        break;
      }
      case 9:
        Shift(Items(), Next(2) == 0);
        break;
      case 10:
        // Without a row here the edit does nothing.
        if (TdxSpreadSheetTableRow* row = FSheet.Rows().GetItem(Row())) {
          const int32_t delta = static_cast<int32_t>(Next(3)) + 1;
          const int32_t start = Column();
          // A shift to the left is tried in about half of the cases and needs the places it moves
          // into to be allowed; otherwise the cells move right, by one or two.
          if (Next(2) == 0 || !row->RowCells().CanShiftIndexes(start, -delta))
            row->RowCells().ShiftIndexes(start, delta);
          else
            row->RowCells().ShiftIndexes(start, -delta);
        }
        break;
      case 11:
        // Shifting by one at the last three columns pushes what stands in the last column off the
        // sheet, so undo has to bring back content that no longer has a place.
        FSheet.Columns().ShiftIndexes(kLastColumn - static_cast<int32_t>(Next(3)), 1);
        break;
      case 12:
        Items().CreateItem(Index())->Style().Brush().SetBackgroundColor(
            static_cast<TColor>(Next(3) * 0x102030));
        break;
      case 13:
        if (TdxSpreadSheetTableRow* row = FSheet.Rows().GetItem(Row())) row->RowCells().Delete(Column());
        break;
      case 14: {
        TdxSpreadSheetCell* cell = FSheet.GetCell(Row(), Column());
        const int32_t column = Column();
        // Moves a cell within its row, and only to a column with no cell, since two cells of one
        // row must not share a column. Drawing the cell's own column finds the cell itself and
        // leaves it alone.
        if (cell != nullptr && cell->Row()->GetCell(column) == nullptr) cell->SetColumnIndex(column);
        break;
      }
      case 15:
        // Sizes 15 to 24, applied to the rows or the columns as a whole.
        Items().SetDefaultSize(static_cast<int32_t>(Next(10)) + 15);
        break;
      case 17: {
        static const TcxBorder kSides[] = {TcxBorder::bLeft, TcxBorder::bTop, TcxBorder::bRight,
                                           TcxBorder::bBottom};
        CellAt()
            ->Style()
            .GetBorder(kSides[Next(4)])
            .SetStyle(static_cast<TdxSpreadSheetCellBorderStyle>(Next(4)));
        break;
      }
      case 18:
        // Protection on or off is a step of its own.
        FSheet.OptionsProtection().SetProtected(!FSheet.OptionsProtection().Protected());
        break;
      case 16: {
        // A column moved with its cells to a free place.
        TdxSpreadSheetTableColumn* column = FSheet.Columns().GetItem(Column());
        // Targets 0 to 7, two columns more than the usual edits use, so that a free one can be
        // found.
        const int32_t target = static_cast<int32_t>(Next(kColumns + 2));
        // The column itself counts as taken, so the distance used below is never 0.
        if (column == nullptr || FSheet.Columns().GetItem(target) != nullptr) break;
        // A column may hold cells without having an item of its own, so the rows are searched as
        // well. A cell found there ends the edit with nothing changed.
        for (int32_t r = 0; r < FSheet.Rows().Count(); ++r)
          if (static_cast<TdxSpreadSheetTableRow*>(FSheet.Rows().ItemAt(r))->GetCell(target) != nullptr)
            return;
        // ShiftIndex takes a distance, not a target: from column 2 to 5 it is 3, from 5 to 2 it is
        // -3.
        column->ShiftIndex(target - column->Index());
        break;
      }
    }
  }

 private:
  // Gives 0 to ALimit - 1, so ALimit must not be 0.
  uint32_t Next(size_t ALimit) { return static_cast<uint32_t>(FRandom() % ALimit); }
  // One draw in eight goes to the last two rows of the sheet, where shifts meet the limit; the
  // others stay in the first ten.
  int32_t Row() {
    return Next(8) == 0 ? kLastRow - static_cast<int32_t>(Next(2)) : static_cast<int32_t>(Next(kUndoRows));
  }
  int32_t Column() {
    return Next(8) == 0 ? kLastColumn - static_cast<int32_t>(Next(2)) : static_cast<int32_t>(Next(kColumns));
  }
  TdxSpreadSheetCell* CellAt() { return FSheet.CreateCell(Row(), Column()); }
  // Remembers its choice in FRowsPicked, which Index and Shift read. Calling it again between the
  // pick and its use would pair the index of one list with the other.
  TdxSpreadSheetTableItems& Items() {
    FRowsPicked = Next(2) == 0;
    return FRowsPicked ? static_cast<TdxSpreadSheetTableItems&>(FSheet.Rows()) : FSheet.Columns();
  }
  int32_t Index() { return FRowsPicked ? Row() : Column(); }
  // AItems must be the list that Items returned last, because the start index and the way of
  // deleting follow FRowsPicked.
  void Shift(TdxSpreadSheetTableItems& AItems, bool AForward) {
    const int32_t start = Index();
    const int32_t delta = static_cast<int32_t>(Next(2)) + 1;
    if (AForward) {
      AItems.ShiftIndexes(start, delta);
      return;
    }
    // Deleting the items first, as a delete of rows or columns does, frees the indexes the
    // shift moves into.
    for (int32_t i = start - delta; i < start; ++i)
      if (i >= 0) {
        // Cells are held by rows. A column's cells therefore have to be deleted row by row before
        // its item goes.
        if (FRowsPicked) {
          AItems.Delete(i);
        } else {
          for (int32_t r = 0; r < FSheet.Rows().Count(); ++r)
            static_cast<TdxSpreadSheetTableRow*>(FSheet.Rows().ItemAt(r))->RowCells().Delete(i);
          AItems.Delete(i);
        }
      }
    // With start 4 and delta 2, items 2 and 3 are deleted and 4 moves to 2. With start 1 and delta
    // 2, item 0 is deleted and nothing is shifted, as the target would be -1.
    if (start - delta >= 0) AItems.ShiftIndexes(start, -delta);
  }

  TdxSpreadSheetTableView& FSheet;
  std::mt19937 FRandom;
  bool FRowsPicked = true;
};

}  // namespace

TEST(TdxSpreadSheetUndoRandom, UndoAllGivesTheFirstStateAndRedoAllTheLast) {
  ForEachRandomSeed({1u, 7u, 2024u}, [](uint32_t ASeed) {
    TdxSpreadSheet spreadSheet;
    TdxSpreadSheetControlFormatSettings& settings = spreadSheet.FormatSettings();
    // Fixed separators and formats keep the parsing of the typed texts independent of the
    // machine's regional settings.
    settings.Data.DecimalSeparator = u'.';
    settings.Data.ThousandSeparator = u',';
    settings.Data.DateSeparator = u'/';
    settings.Data.ShortDateFormat = u"M/d/yyyy";
    settings.Data.CurrencyString = u"$";
    settings.CurrencyFormat = u"$";
    TdxSpreadSheetTableView& sheet = *spreadSheet.ActiveSheetAsTable();
    TEditor editor(sheet, ASeed);
    for (int32_t i = 0; i < 60; ++i) editor.Edit();  // a first state that is not empty
    // Turned on after the first edits, so these are not in the undo list and undoing everything
    // stops at the state captured next.
    spreadSheet.OptionsBehavior().SetHistory(true);
    const TSnapshot first = TakeSnapshot(sheet);

    const bool done = RunRandomSteps(700, [&] {
      // The invariants are checked after each edit, so a failure points at the edit that broke
      // them and not at the end of the run.
      editor.Edit();
      CheckInvariants(sheet);
    });
    // A run that did not complete has no last state worth comparing.
    if (!done) return;
    const TSnapshot last = TakeSnapshot(sheet);
    TdxSpreadSheetHistory& history = spreadSheet.History();
    // Guards against an idle test: with an empty history, undo and redo would change nothing and
    // prove little.
    ASSERT_GT(history.UndoActionCount(), 100);

    history.Undo(history.UndoActionCount());
    CheckInvariants(sheet);
    EXPECT_EQ(history.UndoActionCount(), 0);
    // Comparing the difference with an empty text makes a failure print the first part that
    // differs.
    EXPECT_EQ(Difference(first, TakeSnapshot(sheet)), "") << "undo of everything";

    history.Redo(history.RedoActionCount());
    CheckInvariants(sheet);
    EXPECT_EQ(Difference(last, TakeSnapshot(sheet)), "") << "redo of everything";
  });
}

namespace {

// Every sheet of the workbook in tab order: its caption and its snapshot.
std::vector<std::pair<String, TSnapshot>> TakeWorkbookSnapshot(TdxSpreadSheet& ABook) {
  std::vector<std::pair<String, TSnapshot>> result;
  for (int32_t i = 0; i < ABook.SheetCount(); ++i) {
    auto& sheet = *static_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(i));
    result.emplace_back(sheet.Caption(), TakeSnapshot(sheet));
  }
  return result;
}

// Sheets are compared by position, so a changed tab order shows up as another caption before any
// content is compared.
std::string WorkbookDifference(const std::vector<std::pair<String, TSnapshot>>& A,
                               const std::vector<std::pair<String, TSnapshot>>& B) {
  if (A.size() != B.size()) return std::to_string(A.size()) + " sheets against " + std::to_string(B.size());
  for (size_t i = 0; i < A.size(); ++i) {
    if (A[i].first != B[i].first) return "sheet " + std::to_string(i) + " is another sheet";
    const std::string difference = Difference(A[i].second, B[i].second);
    if (!difference.empty()) return platform::ToUtf8(A[i].first) + ": " + difference;
  }
  return std::string();
}

}  // namespace

TEST(TdxSpreadSheetUndoRandom, AddedSheetsAndTheEditsOnThemUndoAndRedoInOrder) {
  ForEachRandomSeed({3u, 11u}, [](uint32_t ASeed) {
    TdxSpreadSheet spreadSheet;
    std::mt19937 random(ASeed);
    // One editor per sheet, made on first use. The pointers serve as keys and stay good because no
    // sheet is removed while the random steps run; the undos come after them.
    std::map<TdxSpreadSheetTableView*, std::unique_ptr<TEditor>> editors;
    auto editorOf = [&](TdxSpreadSheetTableView* ASheet) -> TEditor& {
      auto& editor = editors[ASheet];
      if (!editor) editor = std::make_unique<TEditor>(*ASheet, static_cast<uint32_t>(random()));
      return *editor;
    };
    TdxSpreadSheetTableView& start = *spreadSheet.ActiveSheetAsTable();
    for (int32_t i = 0; i < 30; ++i) editorOf(&start).Edit();
    spreadSheet.OptionsBehavior().SetHistory(true);
    const auto first = TakeWorkbookSnapshot(spreadSheet);

    const bool done = RunRandomSteps(400, [&] {
      if (random() % 20 == 0) {
        // The number of sheets is itself a valid index here and puts the new sheet behind the last
        // one.
        const int32_t index = static_cast<int32_t>(random() % (spreadSheet.SheetCount() + 1));
        auto* added = static_cast<TdxSpreadSheetTableView*>(spreadSheet.InsertSheet(index));
        ASSERT_NE(added, nullptr);
        // The inserted sheet becomes the active one.
        ASSERT_EQ(spreadSheet.ActiveSheet(), added);
        return;
      }
      auto* sheet = static_cast<TdxSpreadSheetTableView*>(
          spreadSheet.GetSheet(static_cast<int32_t>(random() % spreadSheet.SheetCount())));
      editorOf(sheet).Edit();
      CheckInvariants(*sheet);
    });
    if (!done) return;
    // Makes sure that sheets were really added, as edits on one sheet are covered by the test
    // above.
    ASSERT_GT(spreadSheet.SheetCount(), 2);
    const auto last = TakeWorkbookSnapshot(spreadSheet);
    TdxSpreadSheetHistory& history = spreadSheet.History();

    // Half way back and forth, then all the way.
    const int32_t half = history.UndoActionCount() / 2;
    // Stopping half way leaves both lists filled, and redo has to return from there to exactly the
    // last state.
    history.Undo(half);
    history.Redo(half);
    EXPECT_EQ(WorkbookDifference(last, TakeWorkbookSnapshot(spreadSheet)), "") << "undo and redo of half";
    history.Undo(history.UndoActionCount());
    EXPECT_EQ(WorkbookDifference(first, TakeWorkbookSnapshot(spreadSheet)), "") << "undo of everything";
    history.Redo(history.RedoActionCount());
    EXPECT_EQ(WorkbookDifference(last, TakeWorkbookSnapshot(spreadSheet)), "") << "redo of everything";
  });
}

// Sheets deleted among edits, added sheets and undos and redos of a few steps at a time: after
// every undo or redo the workbook is what it was when the history last stood at that place.
TEST(TdxSpreadSheetUndoRandom, DeletedSheetsKeepEveryOtherStepThroughUndoAndRedo) {
  ForEachRandomSeed({5u, 13u, 29u}, [](uint32_t ASeed) {
    TdxSpreadSheet spreadSheet;
    std::mt19937 random(ASeed);
    auto pick = [&](uint32_t ALimit) { return static_cast<int32_t>(random() % ALimit); };
    // Each edit in a bracket of its own, so that it is one step or none: outside one, an edit of
    // the cell that the last step began with would grow that step instead.
    auto editOn = [&](TdxSpreadSheetTableView& ASheet) {
      // The editor lives for this one edit. None is kept per sheet, since the sheets here can be
      // deleted, undone and redone.
      dxSpreadSheetHistoryActionBracket(&spreadSheet.History(),
                                        &dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>,
                                        [&] { TEditor(ASheet, static_cast<uint32_t>(random())).Edit(); });
      CheckInvariants(ASheet);
    };
    // These two references serve only the opening edits, before a sheet can be deleted; later a
    // sheet is looked up by index each time.
    TdxSpreadSheetTableView& start = *spreadSheet.ActiveSheetAsTable();
    auto& second = *static_cast<TdxSpreadSheetTableView*>(spreadSheet.AddSheet(u"Second"));
    for (int32_t i = 0; i < 20; ++i) editOn(i % 2 == 0 ? start : second);
    spreadSheet.OptionsBehavior().SetHistory(true);
    TdxSpreadSheetHistory& history = spreadSheet.History();

    // states[i]: the workbook when i steps are in the undo list.
    std::vector<std::vector<std::pair<String, TSnapshot>>> states{TakeWorkbookSnapshot(spreadSheet)};
    // Looks up the state by the present length of the undo list, so callers need not know how many
    // steps an undo or redo really took.
    auto expectState = [&](const char* AWhat) {
      ASSERT_EQ(WorkbookDifference(states.at(static_cast<size_t>(history.UndoActionCount())),
                                   TakeWorkbookSnapshot(spreadSheet)),
                "")
          << AWhat;
    };
    int32_t deletions = 0;
    const bool done = RunRandomSteps(300, [&] {
      const int32_t position = history.UndoActionCount();
      // Of twenty, 0 to 2 undo, 3 and 4 redo, 5 and 6 delete a sheet, 7 inserts one and the others
      // edit. A choice that is not possible falls through: 0 with nothing to undo tries redo, then
      // deletion, and with a single sheet left ends as an edit.
      const int32_t choice = pick(20);
      if (choice < 3 && position > 0) {
        history.Undo(pick(3) + 1);
        expectState("after undo");
        return;
      }
      if (choice < 5 && history.RedoActionCount() > 0) {
        history.Redo(pick(3) + 1);
        expectState("after redo");
        return;
      }
      if (choice < 7 && spreadSheet.SheetCount() > 1) {
        spreadSheet.DeleteSheet(spreadSheet.GetSheet(pick(static_cast<uint32_t>(spreadSheet.SheetCount()))));
        ++deletions;
        // Deleting a sheet must neither empty the history nor drop the steps made on that sheet.
        ASSERT_EQ(history.UndoActionCount(), position + 1) << "the deletion is one step after the others";
      } else if (choice == 7) {
        ASSERT_NE(spreadSheet.InsertSheet(pick(static_cast<uint32_t>(spreadSheet.SheetCount()) + 1)),
                  nullptr);
      } else {
        editOn(*static_cast<TdxSpreadSheetTableView*>(
            spreadSheet.GetSheet(pick(static_cast<uint32_t>(spreadSheet.SheetCount())))));
      }
      // An edit that found nothing to do leaves the list as long as it was, and the workbook must
      // then equal the state already stored for this place.
      const int32_t count = history.UndoActionCount();
      if (count == position) {
        expectState("a change that recorded nothing changed nothing");
        return;
      }
      // One new step: what was undone has gone.
      ASSERT_EQ(count, position + 1);
      ASSERT_EQ(history.RedoActionCount(), 0);
      // Drops the states of the steps that were undone. With 10 steps and 3 undone the position is
      // 7; a new step makes 8, states 0 to 7 stay and the new one becomes states[8].
      states.resize(static_cast<size_t>(count));
      states.push_back(TakeWorkbookSnapshot(spreadSheet));
    });
    if (!done) return;
    // Other seeds may draw fewer deletions without anything being wrong.
    if (RandomRunSeedsAreFixed()) {
      EXPECT_GT(deletions, 5);  // a figure of the fixed seeds alone
    }
    // Goes back through the deletions too, so sheets that are gone at the end have to return with
    // their content on the way to states[0].
    history.Undo(history.UndoActionCount());
    expectState("undo of everything");
    history.Redo(history.RedoActionCount());
    expectState("redo of everything");
  });
}
