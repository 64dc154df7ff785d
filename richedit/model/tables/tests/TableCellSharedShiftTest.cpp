#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/PasteCommands.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Where each paragraph's innermost cell stands: "table.row.cell" per paragraph.
std::string CellOfEveryParagraph(TdxPieceTable& APieceTable) {
  std::string result;
  const TdxTableCellsManager& manager = *APieceTable.TableCellsManager();
  for (int32_t p = 0; p < APieceTable.Paragraphs()->Count(); ++p) {
    const TdxTableCell* cell = manager.GetCell(p);
    result += cell == nullptr
                  ? std::string("-")
                  : std::to_string(cell->Table()->Index()) + "." + std::to_string(cell->RowIndex()) + "." +
                        std::to_string(cell->IndexInRow());
    result += " ";
  }
  return result;
}

std::string Snapshot(TdxDocumentModel& AModel) {
  TdxPieceTable& main = MainOf(AModel);
  return PlainText(main) + "#" + TablesText(main) + "#" + CellOfEveryParagraph(main);
}

// Twin documents take the same random edits: one moves the cells after an edit one by one, the
// other lets the trailing outermost cells read through one shared shift. Edits come in runs at
// an advancing point, as a paste or a deletion makes them, mixed with jumps elsewhere, tables
// made (nested ones too) and deleted, pastes, undo and redo. After every step both twins show
// the same text, the same cell ranges and the same cell for every paragraph.
class TdxSharedShiftTwinRun {
 public:
  explicit TdxSharedShiftTwinRun(uint32_t ASeed) : FRandom(ASeed) {
    for (TdxDocumentModel* model : {&Shared, &Plain}) {
      FillParagraphs(*model, 40);
      MainOf(*model).ConvertParagraphsToTable(5, 2, 2);
      MainOf(*model).ConvertParagraphsToTable(20, 1, 3);
      MainOf(*model).ConvertParagraphsToTable(30, 2, 1);
      model->History()->Clear();
    }
    MainOf(Plain).TableCellsManager()->CellTree()->SetSharedShifts(false);
  }

  void Run(int32_t ASteps) {
    const std::string first = Snapshot(Shared);
    const bool done = RunRandomSteps(ASteps, [this] {
      OneStep();
      Check();
    });
    if (!done) return;
    // The run may end with steps undone: redoing everything goes past where it stopped, so the
    // state it stopped in is compared after undoing back to its step.
    const std::string last = Snapshot(Shared);
    const int32_t lastIndex = Shared.History()->CurrentIndex();
    Both([](TdxDocumentModel& AModel) {
      while (AModel.History()->CanUndo()) AModel.Undo();
    });
    Check();
    EXPECT_EQ(Snapshot(Shared), first) << "after undoing everything";
    // Step by step, so that a failure names the first undo step whose redo differs from what the
    // step itself made.
    while (Shared.History()->CanRedo() && !::testing::Test::HasFatalFailure()) {
      Both([](TdxDocumentModel& AModel) { AModel.Redo(); });
      const int32_t index = Shared.History()->CurrentIndex();
      ASSERT_EQ(Snapshot(Shared), FMade[index]) << "redoing step " << index << ": " << FMadeBy[index];
      Check();
    }
    Check();
    while (Shared.History()->CurrentIndex() > lastIndex && !::testing::Test::HasFatalFailure())
      Both([](TdxDocumentModel& AModel) { AModel.Undo(); });
    Check();
    EXPECT_EQ(Snapshot(Shared), last) << "after redoing everything and undoing back to the last step";
  }

  TdxDocumentModel Shared;
  TdxDocumentModel Plain;
  int32_t MostSharedCells = 0;
  int32_t Pastes = 0;

 private:
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  int32_t ParagraphCount() { return MainOf(Shared).Paragraphs()->Count(); }
  int32_t End() { return MainOf(Shared).DocumentEndLogPosition(); }

  // The same edit on both twins; an edit one twin refuses the other must refuse too.
  void Both(const std::function<void(TdxDocumentModel&)>& AEdit, const std::string& AWhat = "undo or redo") {
    bool refused[2] = {false, false};
    int32_t i = 0;
    for (TdxDocumentModel* model : {&Shared, &Plain}) {
      try {
        AEdit(*model);
      } catch (const EdxRichEditException&) {
        refused[i] = true;
      }
      ++i;
    }
    ASSERT_EQ(refused[0], refused[1]);
    // What the latest edit at this undo step made (redo must bring back the same).
    const int32_t index = Shared.History()->CurrentIndex();
    if (index >= 0 && AWhat != "undo or redo") {
      FMade[index] = Snapshot(Shared);
      FMadeBy[index] = AWhat;
    }
    MostSharedCells =
        std::max(MostSharedCells, MainOf(Shared).TableCellsManager()->CellTree()->SharedShiftCellCount());
  }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 8) return Both([](TdxDocumentModel& M) { M.Undo(); });
    if (kind < 14) {
      if (!Shared.History()->CanRedo()) return;
      Both([](TdxDocumentModel& M) { M.Redo(); });
      const int32_t index = Shared.History()->CurrentIndex();
      ASSERT_EQ(Snapshot(Shared), FMade[index]) << "redoing step " << index << ": " << FMadeBy[index];
      return;
    }
    if (kind < 40) {
      // A run of paragraphs inserted at an advancing point, sometimes inside a cell.
      if (Pick(0, 3) == 0) FPoint = Pick(0, ParagraphCount() - 1);
      const int32_t count = Pick(1, 6);
      for (int32_t i = 0; i < count && FPoint < ParagraphCount(); ++i) {
        const int32_t at = FPoint;
        Both(
            [at](TdxDocumentModel& M) {
              MainOf(M).InsertParagraph(MainOf(M).Paragraphs()->GetItem(at)->LogPosition());
            },
            "paragraph inserted at paragraph " + std::to_string(at));
        ++FPoint;
      }
      return;
    }
    if (kind < 60) {
      // A run of deletions back to front from a point, as a deletion of a range makes them.
      if (Pick(0, 3) == 0) FPoint = Pick(0, ParagraphCount() - 1);
      const int32_t count = Pick(1, 5);
      for (int32_t i = 0; i < count && FPoint > 0 && End() > 2; ++i) {
        const int32_t start =
            MainOf(Shared).Paragraphs()->GetItem(std::min(FPoint, ParagraphCount() - 1))->LogPosition();
        const int32_t from = std::max(start - Pick(1, 3), 0);
        const int32_t length = std::min(Pick(1, 4), End() - from);
        if (length <= 0) break;
        Both([from, length](TdxDocumentModel& M) { MainOf(M).DeleteContent(from, length, false); },
             "deleted " + std::to_string(length) + " at " + std::to_string(from));
        FPoint = std::min(FPoint - 1, ParagraphCount() - 1);
      }
      return;
    }
    if (kind < 75) {
      const int32_t first = Pick(0, ParagraphCount() - 1);
      const int32_t rows = Pick(1, 2);
      const int32_t cells = Pick(1, 2);
      return Both([=](TdxDocumentModel& M) { MainOf(M).ConvertParagraphsToTable(first, rows, cells); },
                  "table of " + std::to_string(rows) + "x" + std::to_string(cells) + " at paragraph " +
                      std::to_string(first));
    }
    if (kind < 82) {
      const int32_t tables = MainOf(Shared).Tables()->Count();
      if (tables == 0) return;
      const int32_t index = Pick(0, tables - 1);
      return Both(
          [index](TdxDocumentModel& M) { MainOf(M).DeleteTableCore(MainOf(M).Tables()->GetTable(index)); },
          "table " + std::to_string(index) + " deleted");
    }
    if (End() > 900) return;
    // A range copied out and pasted back somewhere: a bulk insertion with its tables.
    const int32_t start = Pick(0, End());
    const int32_t length = Pick(1, std::min(80, End() - start + 1));
    const int32_t target = Pick(0, End());
    ++Pastes;
    Both(
        [=](TdxDocumentModel& M) {
          TdxDocumentModel copy;
          {
            TdxDocumentModelCopyManager manager(&MainOf(M), &MainOf(copy),
                                                TdxParagraphNumerationCopyOptions::CopyAlways);
            TdxCopySectionOperation operation(&manager);
            operation.Execute(start, length, false);
          }
          TdxPieceTableInsertContentConvertedToDocumentModelCommand(&MainOf(M), &copy, target, false)
              .Execute();
        },
        "copied " + std::to_string(length) + " from " + std::to_string(start) + " pasted at " +
            std::to_string(target));
  }

  void Check() {
    ExpectConsistent(MainOf(Shared));
    ExpectTablesConsistent(MainOf(Shared));
    ASSERT_EQ(Snapshot(Shared), Snapshot(Plain));
    ASSERT_EQ(Shared.History()->CurrentIndex(), Plain.History()->CurrentIndex());
  }

  std::mt19937 FRandom;
  int32_t FPoint = 0;
  std::map<int32_t, std::string> FMade;
  std::map<int32_t, std::string> FMadeBy;
};

}  // namespace

TEST(TdxTableCellTree, SharedShiftsMatchShiftingEveryCell) {
  int32_t shared = 0;
  int32_t pastes = 0;
  ForEachRandomSeed({2u, 13u, 41u, 97u, 2027u}, [&](uint32_t ASeed) {
    TdxSharedShiftTwinRun run(ASeed);
    run.Run(200);
    if (::testing::Test::HasFatalFailure()) return;
    shared = std::max(shared, run.MostSharedCells);
    pastes += run.Pastes;
  });
  if (::testing::Test::HasFatalFailure()) return;
  if (!RandomRunSeedsAreFixed()) return;  // other seeds need not reach the figures of the fixed ones
  // The runs must have moved cells through the shared shift and pasted, or they proved nothing.
  EXPECT_GT(shared, 2);
  EXPECT_GT(pastes, 10);
}

// A cell's indices stay exact when it joins or leaves a group that owes a shift.
TEST(TdxTableCellTree, CellsReadExactIndicesInAndOutOfAGroup) {
  TdxDocumentModel model;
  FillParagraphs(model, 12);
  TdxPieceTable& main = MainOf(model);
  TdxTable* early = main.ConvertParagraphsToTable(1, 1, 2);
  TdxTable* late = main.ConvertParagraphsToTable(6, 2, 1);
  const TdxTableCellTree& tree = *main.TableCellsManager()->CellTree();
  for (int32_t i = 0; i < 3; ++i) main.InsertParagraph(main.Paragraphs()->GetItem(4)->LogPosition());
  EXPECT_EQ(tree.SharedShiftCellCount(), 2);  // the cells of the later table
  EXPECT_EQ(TablesText(main), "T0@0[1-1 2-2]T1@0[9-9|10-10]");
  // An edit in front of the earlier table widens the group to it.
  main.InsertParagraph(0);
  EXPECT_EQ(tree.SharedShiftCellCount(), 4);
  EXPECT_EQ(TablesText(main), "T0@0[2-2 3-3]T1@0[10-10|11-11]");
  // A change of the tree's structure leaves every cell on its own indices.
  main.DeleteTableCore(early);
  EXPECT_EQ(tree.SharedShiftCellCount(), 0);
  EXPECT_EQ(late->FirstRow()->FirstCell()->ParagraphIndexShift(), nullptr);
  EXPECT_EQ(TablesText(main), "T0@0[10-10|11-11]");
  ExpectTablesConsistent(main);
}
