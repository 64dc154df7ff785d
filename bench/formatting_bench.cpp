// Cell formatting over large selections: bold, a fill colour and outside borders, each written
// through the cell styles helper as one undoable step, then undone. Each is timed on 100,000
// existing cells (20,000 rows of five columns) and on the same five columns selected whole
// (the columns' styles and every cell in them), in milliseconds per apply and per undo.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/ui/SpreadSheetCellStyleEditDialogController.h"

namespace {

constexpr int32_t kRows = 20000;
constexpr int32_t kColumns = 5;

TdxSpreadSheet& Book() {
  static std::unique_ptr<TdxSpreadSheet> book;
  if (!book) {
    book = std::make_unique<TdxSpreadSheet>();
    TdxSpreadSheetTableView& sheet = *book->ActiveSheetAsTable();
    book->BeginUpdate();
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = 0; column < kColumns; ++column)
        sheet.CreateCell(row, column)->SetAsInteger(row + column);
    book->EndUpdate();
    book->OptionsBehavior().SetHistory(true);
  }
  return *book;
}

enum class TOperation { Bold, Fill, OutsideBorders };

void Apply(TdxSpreadSheetTableView& ASheet, TOperation AOperation) {
  switch (AOperation) {
    case TOperation::Bold:
      TdxSpreadSheetCellStylesHelper::SaveFontStyle(ASheet, TFontStyle::fsBold);
      break;
    case TOperation::Fill:
      TdxSpreadSheetCellStylesHelper::Process(
          ASheet, [](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t, const TRect&) {
            AStyle.Brush().SetBackgroundColor(0x00FFFF);
          });
      break;
    case TOperation::OutsideBorders:
      TdxSpreadSheetCellStylesHelper::SaveBorder(ASheet, true);
      break;
  }
}

// range(0): the operation; range(1): 0 the cells, 1 the whole columns. AUndo times the undo
// instead of the apply.
void Run(benchmark::State& AState, bool AUndo) {
  TdxSpreadSheet& book = Book();
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  const auto operation = static_cast<TOperation>(AState.range(0));
  const bool columns = AState.range(1) != 0;
  sheet.Selection().Clear();
  sheet.Selection().Add({0, 0, kColumns - 1, columns ? dxSpreadSheetMaxRowIndex : kRows - 1}, {}, 0, 0);
  for (auto _ : AState) {
    if (AUndo) {
      AState.PauseTiming();
      Apply(sheet, operation);
      AState.ResumeTiming();
      book.History().Undo(1);
    } else {
      Apply(sheet, operation);
      AState.PauseTiming();
      book.History().Undo(1);
      AState.ResumeTiming();
    }
  }
  AState.counters["cells"] = kRows * kColumns;
}

void BM_Format(benchmark::State& AState) { Run(AState, false); }
void BM_UndoFormat(benchmark::State& AState) { Run(AState, true); }

void Arguments(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->ArgNames({"operation", "whole_columns"});
  for (int64_t operation = 0; operation < 3; ++operation)
    for (int64_t columns = 0; columns < 2; ++columns) ABenchmark->Args({operation, columns});
  ABenchmark->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

BENCHMARK(BM_Format)->Apply(Arguments);
BENCHMARK(BM_UndoFormat)->Apply(Arguments);

BENCHMARK_MAIN();
