// Six conditional-formatting rules over one column of 100,000 and of 1,000,000 numbers: a
// three-colour scale, a data bar, an icon set, the top 10, the duplicate values and a formula.
// Printed: the time the first painted cell takes after a value changed, which is when the rules
// take their statistics of the whole column again (minimum, maximum, the sorted values of the
// ranks and the duplicates: n log n), and then the time of CalculateStyle for one painted cell
// while the statistics stand (flat whatever the column's length).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/testing/DisplayStyleOwner.h"

namespace {

// Rows of one screen: the cells a paint asks the rules about.
constexpr int32_t kScreenRows = 40;

// Repeatable numbers in 0..ARows/2: about a third of them occur more than once.
double NumberOfRow(uint64_t ARow, int32_t ARows) {
  uint64_t x = ARow * 6364136223846793005ULL + 1442695040888963407ULL;
  x ^= x >> 29;
  return static_cast<double>(x % static_cast<uint64_t>(ARows / 2 + 1));
}

// One workbook at a time: the one of the size asked last, built on its first request.
struct TRuledBook {
  int32_t Rows = 0;
  std::unique_ptr<TdxSpreadSheet> Book;
  TdxSpreadSheetTableView* Sheet = nullptr;
};

TRuledBook& CurrentBook() {
  static TRuledBook book;
  return book;
}

TRuledBook& RuledBook(int32_t ARows) {
  TRuledBook& book = CurrentBook();
  if (book.Rows == ARows) return book;
  book.Book.reset();
  if (dxSpreadSheetFormulaEngine() == nullptr) dxSpreadSheetFormulaEngineInitialize();
  book.Rows = ARows;
  book.Book = std::make_unique<TdxSpreadSheet>();
  book.Book->OptionsBehavior().SetHistory(false);
  book.Sheet = book.Book->ActiveSheetAsTable();
  book.Book->BeginUpdate();
  for (int32_t row = 0; row < ARows; ++row)
    book.Sheet->CreateCell(row, 0)->SetAsFloat(NumberOfRow(row, ARows));
  const TRect area{0, 0, 0, ARows - 1};
  TdxSpreadSheetConditionalFormatting& rules = book.Sheet->ConditionalFormatting();
  rules.Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(area);
  rules.Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(area);
  rules.Add<TdxSpreadSheetConditionalFormattingRuleIconSet>(area);
  auto* top = rules.Add<TdxSpreadSheetConditionalFormattingRuleTopBottomValues>(area);
  top->SetValueType(TdxSpreadSheetConditionalFormattingRuleTopBottomValuesValueType::tbvvtRank);
  top->SetValue(10);
  top->Style().Font().SetStyle({TFontStyle::fsBold});
  rules.Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(area)->Style().Brush().SetBackgroundColor(
      0xC0C0FF);
  auto* formula = rules.Add<TdxSpreadSheetConditionalFormattingRuleExpression>(area);
  formula->SetExpression(u"=A1>" + platform::IntToStr(ARows / 4));
  formula->Style().Font().SetColor(0x0000C0);
  book.Book->EndUpdate();
  return book;
}

// The look of every cell of a screen whose top row is ATop; the count of cells a rule matched.
int32_t PaintScreen(TRuledBook& ABook, int32_t ATop, double& ASeconds) {
  TDisplayStyleOwner owner(*ABook.Book);
  std::vector<std::unique_ptr<TdxSpreadSheetCellDisplayStyle>> styles;
  for (int32_t i = 0; i < kScreenRows; ++i)
    styles.push_back(
        std::make_unique<TdxSpreadSheetCellDisplayStyle>(&owner, ABook.Book->CellStyles().DefaultStyle()));
  TdxSpreadSheetConditionalFormatting& rules = ABook.Sheet->ConditionalFormatting();
  int32_t matched = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < kScreenRows; ++i) {
    const int32_t row = ATop + i;
    matched += rules.CalculateStyle(*styles[static_cast<size_t>(i)], row, 0, ABook.Sheet->GetCell(row, 0));
  }
  ASeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(matched);
  return matched;
}

// Arg: the rows of the column. One value changes, then one screen is painted: its first cell
// takes the statistics of all six rules again.
void BM_StatisticsAfterADataChange(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  TRuledBook& book = RuledBook(rows);
  double firstCellSeconds = 0, changeSeconds = 0;
  int64_t changes = 0;
  for (auto _ : AState) {
    const int32_t row = static_cast<int32_t>((changes * 7919) % rows);
    const auto start = std::chrono::steady_clock::now();
    book.Sheet->GetCell(row, 0)->SetAsFloat(NumberOfRow(row + changes + 1, rows));
    changeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    TDisplayStyleOwner owner(*book.Book);
    TdxSpreadSheetCellDisplayStyle style(&owner, book.Book->CellStyles().DefaultStyle());
    const auto first = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(
        book.Sheet->ConditionalFormatting().CalculateStyle(style, row, 0, book.Sheet->GetCell(row, 0)));
    firstCellSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    ++changes;
  }
  AState.counters["statistics_ms"] = firstCellSeconds * 1e3 / static_cast<double>(changes);
  AState.counters["change_ms"] = changeSeconds * 1e3 / static_cast<double>(changes);
  AState.counters["rules"] = book.Sheet->ConditionalFormatting().Count();
}

// Arg: the rows of the column. Screens at rows spread over the column, the statistics taken.
void BM_CalculateStylePerPaintedCell(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  TRuledBook& book = RuledBook(rows);
  double seconds = 0;
  PaintScreen(book, 0, seconds);  // the statistics, once
  seconds = 0;
  int64_t screens = 0, matched = 0;
  for (auto _ : AState) {
    const int32_t top = static_cast<int32_t>((screens * 104729) % (rows - kScreenRows));
    matched += PaintScreen(book, top, seconds);
    ++screens;
  }
  const double cells = static_cast<double>(screens) * kScreenRows;
  AState.counters["ns_per_cell"] = seconds * 1e9 / cells;
  AState.counters["matched_share"] = static_cast<double>(matched) / cells;
}

}  // namespace

int main(int argc, char** argv) {
  // Both benchmarks of one size run together, so that each workbook is built once.
  for (int64_t rows : {int64_t{100000}, int64_t{1000000}}) {
    benchmark::RegisterBenchmark("BM_StatisticsAfterADataChange", BM_StatisticsAfterADataChange)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_CalculateStylePerPaintedCell", BM_CalculateStylePerPaintedCell)
        ->Arg(rows)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(50);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CurrentBook().Book.reset();  // its formulas are freed through the engine
  return 0;
}
