// Formulas at scale: chains of 10,000 and 100,000 formulas (each cell adds 1 to the one above it)
// and 100,000 and 1,000,000 independent formulas of the form =A1*2+1. For each: the time to parse
// and store the formulas, the time of a full recalculation, the time of one input cell changed
// (which revisits only the formulas that depend on it), and the memory per formula. And the chain
// of 100,000 and 200,000 independent formulas built and calculated once (BM_*BuildAndCalculate),
// the step timed in the process beside another engine's step on the same sheets
// (bench/hyperformula/build_and_calculate.js). Release -O2, loaded machine, three alternating runs:
// the chain 0.41-0.43 s beside the peer's 0.44-0.46 s, then 0.26-0.28 s once a workbook kept its
// parser and the index and order walk were made cheaper; the independent formulas 0.98-1.03 s
// beside 1.41-1.52 s, then 0.63-0.66 s.
//
// The change is timed as the program makes it: the cell is written with automatic calculation
// on, and the workbook's whole handling of the change runs inside the timing (its report of the
// data change, its recalculation, the shown texts made stale), not the engine's recalculation
// alone.
//
// Then one long formula in a small file: a workbook package and an XML Spreadsheet document
// whose one cell holds a formula of 10,000 or 100,000 characters (a chain of additions, a
// function of many arguments, parentheses nested far past what a formula may hold), opened as
// the program opens it. Such a formula is over the formula length limit and the cell keeps the
// value the file gave; what the open costs must follow the length of the text: peak_heap_MB
// (the highest live heap of the open above the heap before it) and heap_bytes_per_char, at the
// two sizes, show whether it does.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

#include "bench/LiveHeap.h"
#include "bench/PeakResidentSize.h"
#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

namespace {

struct TBuiltBook {
  std::unique_ptr<TdxSpreadSheet> Book;
  double ParseSeconds = 0;
  int64_t Bytes = 0;  // heap held by the formulas (inputs excluded)
  int32_t Formulas = 0;
};

// Chain: A1 holds 1, A(n) holds =A(n-1)+1. Independent: A(n) holds n, B(n) holds =A(n)*2+1.
// Automatic calculation is off while the formulas are typed, so that the parse is timed alone.
TBuiltBook Build(bool AChain, int32_t ACount) {
  dxSpreadSheetFormulaEngineInitialize();
  TBuiltBook result;
  result.Book = std::make_unique<TdxSpreadSheet>();
  TdxSpreadSheet& book = *result.Book;
  book.OptionsBehavior().AutomaticCalculation = false;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  const int32_t count = ACount;
  book.BeginUpdate();
  if (AChain) {
    sheet.CreateCell(0, 0)->SetAsInteger(1);
  } else {
    for (int32_t row = 0; row < count; ++row) sheet.CreateCell(row, 0)->SetAsInteger(row);
  }
  const int64_t before = gLiveBytes.load();
  const auto start = std::chrono::steady_clock::now();
  for (int32_t row = AChain ? 1 : 0; row < count; ++row) {
    const String text =
        AChain ? u"=A" + platform::IntToStr(row) + u"+1" : u"=A" + platform::IntToStr(row + 1) + u"*2+1";
    sheet.CreateCell(row, AChain ? 0 : 1)->SetText(text, true);
  }
  result.ParseSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.Bytes = gLiveBytes.load() - before;
  result.Formulas = AChain ? count - 1 : count;
  book.EndUpdate();
  book.OptionsBehavior().AutomaticCalculation = true;
  return result;
}

// One book per kind and size, built when first asked for.
TBuiltBook& Book(bool AChain, int32_t ACount) {
  static std::map<std::pair<bool, int32_t>, TBuiltBook> books;
  auto it = books.find({AChain, ACount});
  if (it == books.end()) it = books.emplace(std::make_pair(AChain, ACount), Build(AChain, ACount)).first;
  return it->second;
}

TBuiltBook& Chain(const benchmark::State& AState) {
  return Book(true, static_cast<int32_t>(AState.range(0)));
}
TBuiltBook& Independent(const benchmark::State& AState) {
  return Book(false, static_cast<int32_t>(AState.range(0)));
}

void ReportBuild(benchmark::State& AState, const TBuiltBook& ABook) {
  AState.counters["formulas"] = ABook.Formulas;
  AState.counters["parse_s"] = ABook.ParseSeconds;
  AState.counters["parse_us_per_formula"] = ABook.ParseSeconds * 1e6 / ABook.Formulas;
  AState.counters["bytes_per_formula"] = static_cast<double>(ABook.Bytes) / ABook.Formulas;
}

void BM_ChainParse(benchmark::State& AState) {
  for (auto _ : AState) benchmark::DoNotOptimize(&Chain(AState));
  ReportBuild(AState, Chain(AState));
}

void BM_ChainFullRecalculation(benchmark::State& AState) {
  TdxSpreadSheet& book = *Chain(AState).Book;
  for (auto _ : AState) book.FormulaController().CalculateAll();
  AState.counters["formulas"] = Chain(AState).Formulas;
}

// Every formula of the chain depends on A1: the whole chain is recalculated.
void BM_ChainChangeOfItsInput(benchmark::State& AState) {
  TdxSpreadSheet& book = *Chain(AState).Book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  TdxSpreadSheetCell* input = sheet.GetCell(0, 0);
  int32_t value = 1;
  book.FormulaController().CalculateAll();
  for (auto _ : AState) input->SetAsInteger(++value);
  const int32_t last = Chain(AState).Formulas;
  if (sheet.GetCell(last, 0)->AsFloat() != value + last)
    AState.SkipWithError("the chain was not recalculated");
  AState.counters["formulas"] = Chain(AState).Formulas;
  AState.counters["time_per_formula"] = benchmark::Counter(
      Chain(AState).Formulas, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_IndependentParse(benchmark::State& AState) {
  for (auto _ : AState) benchmark::DoNotOptimize(&Independent(AState));
  ReportBuild(AState, Independent(AState));
}

void BM_IndependentFullRecalculation(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent(AState).Book;
  for (auto _ : AState) book.FormulaController().CalculateAll();
  AState.counters["formulas"] = Independent(AState).Formulas;
}

// Building and calculating once, as a whole: the figure to put beside another engine's build of
// the same sheet (bench/hyperformula builds the same two sheets and times the same step in its
// own process). The step runs from the empty workbook to every formula calculated.
void BuildAndCalculate(benchmark::State& AState, bool AChain) {
  double seconds = 0;
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    TBuiltBook built = Build(AChain, static_cast<int32_t>(AState.range(0)));
    built.Book->FormulaController().CalculateAll();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int32_t last = static_cast<int32_t>(AState.range(0)) - 1;
    const double expected = AChain ? last + 1 : last * 2 + 1;
    if (built.Book->ActiveSheetAsTable()->GetCell(last, AChain ? 0 : 1)->AsFloat() != expected)
      AState.SkipWithError("the formulas were not calculated");
  }
  AState.counters["formulas"] = static_cast<double>(AState.range(0));
  AState.counters["build_and_calculate_s"] = seconds;
}

void BM_ChainBuildAndCalculate(benchmark::State& AState) { BuildAndCalculate(AState, true); }
void BM_IndependentBuildAndCalculate(benchmark::State& AState) { BuildAndCalculate(AState, false); }

// One formula depends on the changed cell: the time must not grow with the formulas.
void BM_IndependentChangeOfOneInput(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent(AState).Book;
  const int32_t row = Independent(AState).Formulas / 2;
  TdxSpreadSheetCell* input = book.ActiveSheetAsTable()->GetCell(row, 0);
  TdxSpreadSheetCell* formula = book.ActiveSheetAsTable()->GetCell(row, 1);
  int32_t value = 0;
  book.FormulaController().CalculateAll();
  for (auto _ : AState) input->SetAsInteger(++value);
  if (formula->AsFloat() != value * 2 + 1) AState.SkipWithError("the formula was not recalculated");
  AState.counters["formulas"] = Independent(AState).Formulas;
}

// The new formula joins the index of who reads what; nothing else is revisited.
void BM_IndependentTypingOneFormula(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent(AState).Book;
  TdxSpreadSheetCell* cell = book.ActiveSheetAsTable()->CreateCell(0, 2);
  book.FormulaController().CalculateAll();
  int32_t row = 0;
  for (auto _ : AState) cell->SetText(u"=A" + platform::IntToStr(++row % 1000 + 1) + u"*3", true);
  if (cell->AsFloat() != (row % 1000) * 3) AState.SkipWithError("the typed formula was not calculated");
  AState.counters["formulas"] = Independent(AState).Formulas;
}

// The formula text (without "=") of about AChars characters in one of three shapes.
std::string LongFormula(int64_t AShape, int64_t AChars) {
  std::string text;
  switch (AShape) {
    case 0:  // 1+1+...+1
      while (static_cast<int64_t>(text.size()) + 2 < AChars) text += "1+";
      text += "1";
      break;
    case 1:  // SUM(1,1,...,1)
      text = "SUM(";
      while (static_cast<int64_t>(text.size()) + 3 < AChars) text += "1,";
      text += "1)";
      break;
    default: {  // ((...(1)...))
      const auto depth = static_cast<size_t>((AChars - 1) / 2);
      text = std::string(depth, '(') + "1" + std::string(depth, ')');
      break;
    }
  }
  return text;
}

// A file whose cell A1 holds the formula, with 7 as its saved value: a package (AFormat 0) or an
// XML Spreadsheet document (1).
std::vector<uint8_t> LongFormulaFile(int64_t AFormat, const std::string& AFormula) {
  if (AFormat == 0)
    return xlsxtest::SheetPackage(R"(<sheetData><row r="1"><c r="A1"><f>)" + AFormula +
                                  "</f><v>7</v></c></row></sheetData>");
  const std::string text =
      R"(<?xml version="1.0"?><Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" )"
      R"(xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"><Worksheet ss:Name="S"><Table><Row>)"
      R"(<Cell ss:Formula="=)" +
      AFormula + R"("><Data ss:Type="Number">7</Data></Cell></Row></Table></Worksheet></Workbook>)";
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Args: the formula's length in characters, its shape (0 additions, 1 arguments, 2 nesting) and
// the file's format (0 package, 1 XML Spreadsheet).
void BM_LongFormulaInASmallFile(benchmark::State& AState) {
  dxSpreadSheetFormulaEngineInitialize();
  dxSpreadSheetRegisterXLSXFormats();
  const int64_t chars = AState.range(0);
  const std::string formula = LongFormula(AState.range(1), chars);
  const std::vector<uint8_t> file = LongFormulaFile(AState.range(2), formula);
  const TdxSpreadSheetCustomFormat* format =
      AState.range(2) == 0 ? static_cast<const TdxSpreadSheetCustomFormat*>(xlsxtest::XLSX())
                           : dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>();
  int64_t peak = 0;
  bool kept = true;
  for (auto _ : AState) {
    platform::MemoryStream stream(file);
    malloc_trim(0);
    LiveHeapPeakSampler sampler;
    {
      TdxSpreadSheet book;
      book.LoadFromStream(stream, format);
      const TdxSpreadSheetCell* cell = book.ActiveSheetAsTable()->GetCell(0, 0);
      kept = kept && cell != nullptr && !cell->IsFormula() && cell->AsFloat() == 7;
    }
    peak = std::max(peak, sampler.Stop());
  }
  if (!kept) AState.SkipWithError("the cell lost the value the file gave");
  AState.counters["formula_chars"] = static_cast<double>(formula.size());
  AState.counters["file_bytes"] = static_cast<double>(file.size());
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["heap_bytes_per_char"] = static_cast<double>(peak) / static_cast<double>(formula.size());
  AState.counters["process_peak_rss_MB"] = PeakRssMB();
}

// Formulas calling functions typed into 100,000 cells with automatic calculation off, and written
// back as text: (0) English interface and locale, (1) Russian interface and locale with the
// Russian names, (2) the same with the English names typed. The parse finds a typed name among the
// interface's names, then among the built-in ones. Release -O2, loaded machine: (0) 12.7-12.9 us a
// formula to parse before the Russian names, 13.3-13.6 us with them; (1) 13.1-14.0 us, (2)
// 15.9-16.8 us (two searches a name); writing the text 1.7-1.9 us a formula in every case.
void BM_TypedFunctionNames(benchmark::State& AState) {
  dxSpreadSheetFormulaEngineInitialize();
  const int64_t mode = AState.range(0);
  platform::Localizer& localizer = platform::Localizer::Instance();
  const uint32_t interface = localizer.Locale();
  localizer.SetLocale(mode == 0 ? 0 : 1049);
  const String text = mode == 1 ? u"=СУММ(A1:A3)+ЕСЛИ(A1>0;МАКС(A1;A2);МИН(A2;A3))+ОКРУГЛ(A1/3;2)"
                      : mode == 2 ? u"=SUM(A1:A3)+IF(A1>0;MAX(A1;A2);MIN(A2;A3))+ROUND(A1/3;2)"
                                  : u"=SUM(A1:A3)+IF(A1>0,MAX(A1,A2),MIN(A2,A3))+ROUND(A1/3,2)";
  constexpr int32_t kCount = 100000;
  double parse = 0, write = 0;
  size_t written = 0;
  for (auto _ : AState) {
    TdxSpreadSheet book;
    book.FormatSettings().SetLocaleID(mode == 0 ? 1033 : 1049);
    book.OptionsBehavior().AutomaticCalculation = false;
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    auto start = std::chrono::steady_clock::now();
    for (int32_t row = 0; row < kCount; ++row) sheet.CreateCell(row, 1)->SetText(text, true);
    parse += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (int32_t row = 0; row < kCount; ++row) written += sheet.GetCell(row, 1)->AsFormula()->AsText().size();
    write += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  localizer.SetLocale(interface);
  benchmark::DoNotOptimize(written);
  const double runs = static_cast<double>(AState.iterations());
  AState.counters["parse_us_per_formula"] = parse * 1e6 / runs / kCount;
  AState.counters["text_us_per_formula"] = write * 1e6 / runs / kCount;
}

// SUMPRODUCT((A:A>0)*(B:B)) in 10 and 100 cells beside 100 rows of numbers, calculated in full:
// whole columns where an array is due cost the sheet's used cells, so the time and the peak heap
// a formula stay flat with the number of formulas and far from the column's million cells.
// Release -O2, loaded machine: 10 formulas took 11.0 s, 1.10 s and a peak heap of 706 MB a formula,
// when each product built two arrays of 1,048,576 elements; now 0.13 ms a formula for the 10 and
// 0.21 ms for the 100, the peak heap under 0.1 MB.
void BM_WholeColumnSumProduct(benchmark::State& AState) {
  dxSpreadSheetFormulaEngineInitialize();
  const int32_t formulas = static_cast<int32_t>(AState.range(0));
  TdxSpreadSheet book;
  book.OptionsBehavior().AutomaticCalculation = false;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  for (int32_t row = 0; row < 100; ++row) {
    sheet.CreateCell(row, 0)->SetAsInteger(row + 1);
    sheet.CreateCell(row, 1)->SetAsInteger(2 * (row + 1));
  }
  for (int32_t i = 0; i < formulas; ++i)
    sheet.CreateCell(199 + i, 3)->SetText(u"=SUMPRODUCT((A:A>0)*(B:B))", true);
  int64_t peak = 0;
  double seconds = 0;
  for (auto _ : AState) {
    malloc_trim(0);
    LiveHeapPeakSampler sampler;
    const auto start = std::chrono::steady_clock::now();
    book.FormulaController().CalculateAll();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, sampler.Stop());
  }
  if (sheet.GetCell(199 + formulas - 1, 3)->AsFormula()->Value().ToDouble() != 10100)
    AState.SkipWithError("the sum is not 10100");
  const double runs = static_cast<double>(AState.iterations());
  AState.counters["formulas"] = formulas;
  AState.counters["ms_per_formula"] = seconds * 1e3 / runs / formulas;
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
}

}  // namespace

// The small sizes first, so that each book is built once and the large ones last.
BENCHMARK(BM_ChainParse)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFullRecalculation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainChangeOfItsInput)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentParse)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainBuildAndCalculate)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentBuildAndCalculate)
    ->Arg(200000)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentFullRecalculation)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentChangeOfOneInput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndependentTypingOneFormula)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedFunctionNames)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongFormulaInASmallFile)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"chars", "shape", "xmlss"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_WholeColumnSumProduct)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
