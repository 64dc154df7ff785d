// Formats a million numbers through common format codes and reports the time per value.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/FormatSettings.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"

namespace {

// Times the formatting of the same million doubles through one format code per benchmark. The
// values are made once, on the first call of FormatAll, and shared by the later ones, so the
// benchmarks differ only in the code they pass. The settings are filled from fixed data and a
// fixed date system instead of being passed in, which keeps the runs comparable.
class BenchFormatSettings : public TdxSpreadSheetCustomFormatSettings {
 public:
  BenchFormatSettings() : TdxSpreadSheetCustomFormatSettings(NoUpdate{}) {
    Data = platform::FormatSettings::Invariant();
    DateTimeSystem = TdxSpreadSheetDateTimeSystem::dts1900;
  }
};

constexpr int64_t kValueCount = 1000000;

// Values of the magnitudes cells hold: amounts, ratios, dates with times, durations.
std::vector<double> MakeValues() {
  std::vector<double> values;
  values.reserve(kValueCount);
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (int64_t i = 0; i < kValueCount; ++i) {
    // The seed is fixed and unsigned overflow wraps modulo 2^64, so each run formats the same
    // values.
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The top 53 bits divided by 2^53 give a value from 0 up to but not including 1, exact in a
    // double.
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
    switch (i % 4) {
      case 0:
        values.push_back(unit * 1e6 - 5e5);
        break;
      case 1:
        values.push_back(unit);
        break;
      case 2:
        // The whole part is the day and the fraction the time: 40000.25 is six in the morning.
        values.push_back(30000 + unit * 20000);
        break;
      default:
        // Up to five days, so that [h] passes 24: 2.5 gives 60 hours.
        values.push_back(unit * 5);
        break;
    }
  }
  return values;
}

void FormatAll(benchmark::State& AState, const Char* ACode) {
  static const std::vector<double> values = MakeValues();
  const BenchFormatSettings settings;
  const TdxSpreadSheetNumberFormat format(ACode);
  TdxSpreadSheetNumberFormatResult result;
  size_t length = 0;
  for (auto _ : AState) {
    for (double value : values) {
      format.Format(platform::Variant(value), TdxSpreadSheetCellDataType::cdtFloat, result, settings);
      length += result.Text.size();
    }
  }
  // Using the summed lengths keeps the compiler from dropping the work.
  benchmark::DoNotOptimize(length);
  AState.SetItemsProcessed(AState.iterations() * kValueCount);
  // Values per second, inverted: the time of one value.
  AState.counters["time_per_value"] =
      benchmark::Counter(static_cast<double>(AState.iterations() * kValueCount),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(FormatAll, General, u"General")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatAll, Number, u"#,##0.00")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatAll, Percent, u"0%")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatAll, Date, u"dd.mm.yyyy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatAll, ElapsedTime, u"[h]:mm:ss")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatAll, FractionOfOneDigit, u"# ?/?")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatAll, FractionOfThreeDigits, u"# ?\?\?/?\?\?")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatAll, Engineering, u"##0.0E+0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormatAll, Hundredths, u"hh:mm:ss.00")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
