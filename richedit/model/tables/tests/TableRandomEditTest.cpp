#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableHistoryItems.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Random edits of a document with tables: tables made from paragraphs (nested ones when the
// paragraphs lie in a cell, refused ones when they straddle a cell's edge), tables deleted, rows
// extended over the paragraphs after them, rows and columns inserted and left selected as the
// insert commands leave them, paragraphs split and
// joined inside and outside cells, own formatting and style indexes of tables, rows and cells
// changed, rectangles of cells merged, and undo and redo between them. After every step the runs and the
// tables are consistent and the cells manager finds every paragraph's innermost cell; the effective values
// read through the cached positional types equal those computed afresh; every undo step comes
// back to the state it had, effective values included; undo brings back the selection of before
// an insertion that left what it inserted selected, and redo selects it again.
class TdxTableRandomEditRun {
 public:
  explicit TdxTableRandomEditRun(uint32_t ASeed) : FRandom(ASeed) {
    FillParagraphs(Model, 10);
    AddStyles();
    FStates.push_back(Snapshot());
  }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        Model, FStates, ASteps, [this] { OneStep(); }, [this] { CheckInvariants(); },
        [this] { return Snapshot(); });
  }

  TdxDocumentModel Model;
  int32_t TablesMade = 0;
  int32_t RowsAndColumnsSelected = 0;
  int32_t MaxNestedLevel = 0;
  int32_t CellsMerged = 0;

 private:
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  int32_t ParagraphCount() { return Table().Paragraphs()->Count(); }

  // Two table styles (the second a child of the first, with a first-row part) and two cell
  // styles (the second a child), each setting something the others do not, so that every change
  // of a style index shows in the effective values.
  void AddStyles() {
    auto banded = std::make_unique<TdxTableStyle>(&Model, u"Banded");
    banded->TableRowProperties()->SetGridBefore(1);
    banded->TableCellProperties()->SetBackgroundColor(0xFF000010u);
    banded->TableProperties()->CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
    banded->TableProperties()->CellMargins()->Left()->SetValue(30);
    banded->TableProperties()->Borders()->InsideVerticalBorder()->SetWidth(4);
    TdxTableStyle* parent = banded.get();
    FTableStyleCount = Model.TableStyles()->Add(std::move(banded)) + 1;
    auto headed = std::make_unique<TdxTableStyle>(&Model, u"Headed", parent);
    auto* firstRow = headed->ConditionalStyleProperties()->GetStyleSafe(
        TdxRichEditConditionalTableStyleFormattingType::FirstRow);
    firstRow->TableCellProperties()->SetBackgroundColor(0xFF000020u);
    firstRow->TableCellProperties()->Borders()->TopBorder()->SetWidth(12);
    firstRow->TableRowProperties()->SetHeader(true);
    headed->TableProperties()->SetTableStyleRowBandSize(2);
    FTableStyleCount = Model.TableStyles()->Add(std::move(headed)) + 1;

    auto shaded = std::make_unique<TdxTableCellStyle>(&Model, u"Shaded");
    shaded->TableCellProperties()->SetBackgroundColor(0xFF000030u);
    shaded->TableCellProperties()->SetNoWrap(true);
    TdxTableCellStyle* cellParent = shaded.get();
    FCellStyleCount = Model.TableCellStyles()->Add(std::move(shaded)) + 1;
    auto padded = std::make_unique<TdxTableCellStyle>(&Model, u"Padded", cellParent);
    padded->TableCellProperties()->CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
    padded->TableCellProperties()->CellMargins()->Left()->SetValue(50);
    padded->TableCellProperties()->Borders()->LeftBorder()->SetWidth(7);
    FCellStyleCount = Model.TableCellStyles()->Add(std::move(padded)) + 1;
    Model.History()->Clear();
  }

  TdxTableCell* PickCell() {
    std::vector<TdxTableCell*> cells;
    Table().Tables()->ForEach(
        [&](TdxTable* ATable) { ATable->ForEachCell([&](TdxTableCell* C) { cells.push_back(C); }); });
    return cells.empty() ? nullptr
                         : cells[static_cast<size_t>(Pick(0, static_cast<int32_t>(cells.size()) - 1))];
  }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 12) {
      if (Model.History()->CanUndo()) Model.Undo();
      return CheckState();
    }
    if (kind < 20) {
      if (Model.History()->CanRedo()) Model.Redo();
      return CheckState();
    }
    const int32_t before = Model.History()->CurrentIndex();
    if (kind < 35) {
      MakeTable();
    } else if (kind < 60) {
      // Split a paragraph somewhere inside it; cells that hold it grow.
      const TdxParagraph* paragraph = Table().Paragraphs()->GetItem(Pick(0, ParagraphCount() - 1));
      Table().InsertParagraph(paragraph->LogPosition() + Pick(0, paragraph->Length() - 1));
    } else if (kind < 69) {
      JoinParagraphs();
    } else if (kind < 75) {
      // The user's delete over any short range, across cells and tables too; the document's
      // final mark stays.
      const TdxParagraph* last = Table().Paragraphs()->Last();
      const int32_t finalMark = last->LogPosition() + last->Length() - 1;
      if (finalMark < 1) return;
      const int32_t from = Pick(0, finalMark - 1);
      Table().DeleteContent(from, Pick(1, std::min(12, finalMark - from)), false);
    } else if (kind < 80) {
      if (TdxTableCell* cell = PickCell()) Table().DeleteTableCore(cell->Table());
    } else if (kind < 84) {
      // A row gains cells over the paragraphs that follow its table when they are free.
      TdxTableCell* cell = PickCell();
      if (cell == nullptr) return;
      TdxTable* table = cell->Table();
      const int32_t next = table->EndParagraphIndex() + 1;
      if (table->LastRow() != cell->Row() || next >= ParagraphCount() - 1 ||
          Table().TableCellsManager()->GetCell(next) != table->ParentCell())
        return;
      Table().ConvertParagraphsIntoTableRow(cell->Row(), next, 1);
    } else if (kind < 90) {
      InsertSelected();
    } else {
      ChangeFormatting(kind);
    }
    RecordState(before);
  }

  void MakeTable() {
    const int32_t rows = Pick(1, 2);
    const int32_t cells = Pick(1, 2);
    const int32_t first = Pick(0, ParagraphCount() - 1);
    const std::string previous = Snapshot();
    const int32_t before = Model.History()->CurrentIndex();
    try {
      TdxTable* table = Table().ConvertParagraphsToTable(first, rows, cells);
      ++TablesMade;
      MaxNestedLevel = std::max(MaxNestedLevel, table->NestedLevel());
    } catch (const EdxRichEditException&) {
      ASSERT_EQ(Model.History()->CurrentIndex(), before);
      ASSERT_EQ(Snapshot(), previous) << "a refused table left a change";
    }
  }

  // Deletes a paragraph mark when both paragraphs it joins lie in the same cells: joining across
  // a cell's edge is the delete command's business, not the model's.
  void JoinParagraphs() {
    const int32_t count = ParagraphCount();
    if (count < 2) return;
    const int32_t p = Pick(0, count - 2);
    const TdxTableCellsManager& manager = *Table().TableCellsManager();
    if (manager.GetCellsByParagraphIndex(p, 0) != manager.GetCellsByParagraphIndex(p + 1, 0)) return;
    const TdxParagraph* paragraph = Table().Paragraphs()->GetItem(p);
    Table().DeleteContent(paragraph->LogPosition() + paragraph->Length() - 1, 1);
  }

  // A row above or below a cell's row, or a column left or right of a cell, inserted with the
  // history item that selects what was inserted, in one undo step: redo selects it again, undo
  // brings back the selection of before the step.
  void InsertSelected() {
    TdxTableCell* cell = PickCell();
    if (cell == nullptr) return;
    TdxTable* table = cell->Table();
    const int32_t tableIndex = Table().Tables()->IndexOf(table);
    TdxTableRow* row = cell->Row();
    const int32_t rowIndex = row->IndexInTable();
    const int32_t kind = Pick(0, 3);
    // Undo restores the selection as the history keeps it: one range from its start to its end.
    const TdxSelectionPersistentInfo kept = Model.Selection()->GetSelectionPersistentInfo();
    const std::string before = std::to_string(kept.Start) + "-" + std::to_string(kept.End) + " ";
    int32_t selectedRow = rowIndex;
    TdxTableCell* added = nullptr;
    Model.RunInUpdate([&] {
      TdxHistoryTransaction::Run(Model.History(), [&] {
        if (kind < 2) {
          if (kind == 0)
            Table().InsertTableRowBelow(row);
          else
            Table().InsertTableRowAbove(row);
          selectedRow = kind == 0 ? rowIndex + 1 : rowIndex;
          Model.AddAndExecuteHistoryItem(
              std::make_unique<TdxSelectTableRowHistoryItem>(&Table(), tableIndex, selectedRow, selectedRow));
          return;
        }
        if (kind == 2)
          Table().InsertColumnToTheRight(cell);
        else
          Table().InsertColumnToTheLeft(cell);
        added = row->Cells()->Items(cell->IndexInRow() + (kind == 2 ? 1 : -1));
        const int32_t start = added->GetStartColumnIndexConsiderRowGrid();
        Model.AddAndExecuteHistoryItem(std::make_unique<TdxSelectTableColumnsHistoryItem>(
            &Table(), tableIndex, start, added->GetEndColumnIndexConsiderRowGrid(start)));
      });
    });
    // What was inserted is selected: a new row whole, and with a new column the cells of a
    // rectangle of the table (which ones, in a table of rows of different lengths, is the
    // selection's business). Redo selects the same again.
    const auto checkSelected = [&] {
      const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(
          static_cast<TdxSelection*>(Model.Selection())->SelectedCells());
      ASSERT_NE(cells, nullptr);
      ASSERT_TRUE(cells->IsNotEmpty());
      if (added) return;
      ASSERT_EQ(cells->RowsCount(), 1);
      const TdxSelectedCellsIntervalInRow& interval = *cells->GetItem(0);
      EXPECT_EQ(interval.Row(), table->Rows()->Items(selectedRow));
      EXPECT_EQ(interval.NormalizedStartCellIndex(), 0);
      EXPECT_EQ(interval.NormalizedEndCellIndex(), interval.Row()->Cells()->Count() - 1);
    };
    ASSERT_NO_FATAL_FAILURE(checkSelected());
    const std::string after = SelectionText();
    // Undo gives back the selection of before the step; redo selects the insertion again.
    Model.Undo();
    ASSERT_EQ(SelectionText(), before);
    Model.Redo();
    ASSERT_EQ(SelectionText(), after);
    ASSERT_NO_FATAL_FAILURE(checkSelected());
    ++RowsAndColumnsSelected;
  }

  void ChangeFormatting(int32_t AKind) {
    TdxTableCell* cell = PickCell();
    if (cell == nullptr) return;
    TdxTable* table = cell->Table();
    switch (AKind % 9) {
      case 0:
        cell->SetBackgroundColor(0xFF000000u | static_cast<uint32_t>(Pick(0, 3)));
        break;
      case 1:
        cell->SetStyleIndex(Pick(0, FCellStyleCount));  // one past the last counts as the default
        break;
      case 2:
        cell->Row()->SetHeader(Pick(0, 1) == 1);
        break;
      case 3:
        table->SetStyleIndex(Pick(0, FTableStyleCount));
        break;
      case 4:
        table->SetTableStyleRowBandSize(Pick(1, 3));
        break;
      case 5: {
        // The cells between the picked one and another of its table merged into one.
        std::vector<TdxTableCell*> cells;
        table->ForEachCell([&](TdxTableCell* C) { cells.push_back(C); });
        TdxTableCell* other = cells[static_cast<size_t>(Pick(0, static_cast<int32_t>(cells.size()) - 1))];
        const std::unique_ptr<TdxSelectedCellsCollection> selected =
            TdxTableStructureBySelectionCalculator(&Table()).Calculate(cell, other);
        Table().MergeCells(selected.get());
        ++CellsMerged;
        break;
      }
      case 6:
        table->SetTableLook(Pick(0, 1) == 0
                                ? TdxRichEditTableLookTypes{}
                                : TdxRichEditTableLookTypes{TdxRichEditTableLookType::ApplyFirstRow});
        break;
      case 7:
        cell->Row()->SetGridBefore(Pick(0, 2));
        break;
      default:
        cell->SetVerticalAlignment(Pick(0, 1) == 0 ? TdxVerticalAlignment::Top
                                                   : TdxVerticalAlignment::Center);
        break;
    }
  }

  void RecordState(int32_t ABefore) { RecordUndoStepState(Model, FStates, ABefore, Snapshot()); }
  void CheckState() { CheckUndoStepState(Model, FStates, Snapshot()); }

  void CheckInvariants() {
    ExpectConsistent(Table());
    ExpectTablesConsistent(Table());
    // Cached positional types that an edit or an undo forgot to reset show as a difference.
    const std::string cached = EffectiveValues();
    Table().Tables()->ForEach(
        [](TdxTable* ATable) { TdxTableCachedFormattingResetter{ATable}.ResetFromRow(0); });
    ASSERT_EQ(cached, EffectiveValues()) << "stale cached formatting";
  }

  // What the layout reads of every table: the positional types, a few effective values of the
  // table, its rows and cells, and where each cell starts in the grid.
  std::string EffectiveValues() {
    std::string result;
    auto add = [&result](int64_t AValue) { result += std::to_string(AValue) + ","; };
    Table().Tables()->ForEach([&](TdxTable* ATable) {
      result += "{";
      add(ATable->TableStyleRowBandSize());
      add(ATable->LeftMargin().Value());
      for (int32_t r = 0; r < ATable->Rows()->Count(); ++r) {
        const TdxTableRow& row = *ATable->Rows()->Items(r);
        result += "|";
        add(static_cast<int64_t>(ATable->GetRowTypeByIndex(r)));
        add(row.Header());
        add(row.GridBefore());
        for (int32_t c = 0; c < row.Cells()->Count(); ++c) {
          const TdxTableCell& cell = *row.Cells()->Items(c);
          add(static_cast<int64_t>(ATable->GetColumnTypeByIndex(r, c)));
          add(cell.GetActualBackgroundColor());
          add(cell.NoWrap());
          add(static_cast<int64_t>(cell.VerticalAlignment()));
          add(cell.GetActualLeftMargin().Value());
          add(cell.GetActualLeftCellBorder().Width());
          add(cell.GetActualRightCellBorder().Width());
          add(cell.GetActualTopCellBorder().Width());
          add(cell.GetStartColumnIndexConsiderRowGrid());
        }
      }
      result += "}";
    });
    return result;
  }

  // The selection's items.
  std::string SelectionText() {
    const TdxSelection& selection = *static_cast<TdxSelection*>(Model.Selection());
    std::string result;
    for (int32_t i = 0; i < selection.ItemCount(); ++i)
      result +=
          std::to_string(selection.Items(i)->Start()) + "-" + std::to_string(selection.Items(i)->End()) + " ";
    return result;
  }

  std::string Snapshot() {
    std::string result = PlainText(Table()) + "#" + TablesText(Table()) + "#" + EffectiveValues();
    Table().Tables()->ForEach([&](TdxTable* ATable) {
      result += "/s" + std::to_string(ATable->StyleIndex()) + "b" +
                std::to_string(ATable->TableProperties()->UseTableStyleRowBandSize()
                                   ? ATable->TableProperties()->TableStyleRowBandSize()
                                   : -1);
      ATable->ForEachRow([&](TdxTableRow* ARow) {
        result += ARow->Properties()->UseHeader() ? (ARow->Properties()->Header() ? "H" : "h") : "-";
        result +=
            ARow->Properties()->UseGridBefore() ? std::to_string(ARow->Properties()->GridBefore()) : "-";
      });
      ATable->ForEachCell([&](TdxTableCell* ACell) {
        const TdxTableCellProperties& properties = *ACell->Properties();
        result += " c" + std::to_string(ACell->StyleIndex()) + ":" +
                  (properties.UseBackgroundColor() ? std::to_string(properties.BackgroundColor()) : "-") +
                  ":" +
                  (properties.UseVerticalAlignment()
                       ? std::to_string(static_cast<int>(properties.VerticalAlignment()))
                       : "-");
      });
    });
    return result;
  }

  std::mt19937 FRandom;
  int32_t FTableStyleCount = 0;
  int32_t FCellStyleCount = 0;
  std::vector<std::string> FStates;  // the state at each undo step, the first before any edit
};

}  // namespace

TEST(TdxTableRandomEdits, TablesAndCellsFollowEveryEditAndEveryUndo) {
  int32_t tables = 0;
  int32_t deepest = 0;
  int32_t merges = 0;
  int32_t selected = 0;
  ForEachRandomSeed({3u, 17u, 28u, 29u, 30u, 101u}, [&](uint32_t ASeed) {
    TdxTableRandomEditRun run(ASeed);
    run.Run(250);
    if (::testing::Test::HasFatalFailure()) return;
    tables += run.TablesMade;
    deepest = std::max(deepest, run.MaxNestedLevel);
    merges += run.CellsMerged;
    selected += run.RowsAndColumnsSelected;
  });
  if (::testing::Test::HasFatalFailure()) return;
  if (!RandomRunSeedsAreFixed()) return;  // other seeds need not reach the figures of the fixed ones
  // The runs must have exercised tables, nesting and selected insertions, or they proved nothing.
  EXPECT_GT(tables, 10);
  EXPECT_GE(deepest, 1);
  EXPECT_GE(merges, 3);
  EXPECT_GT(selected, 10);
}
