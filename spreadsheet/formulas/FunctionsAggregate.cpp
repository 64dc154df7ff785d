// Aggregates over all values of all arguments: sums, counts, extremes, means and deviations,
// order statistics, MODE, GEOMEAN, SUBTOTAL and AGGREGATE.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

using platform::Variant;
using platform::VariantType;
using namespace dxFunctions;

namespace {

// Selects the arithmetic AccumulateValue applies to the running result. amCount also changes how
// errors are treated: an error value doesn't end the walk there, as it does in the other modes.
enum class TAccumulateMode : uint8_t { amSum, amSumOfSquares, amProduct, amCount };

// The accumulator of one aggregate call with the options its callback needs.
class TAggregateData : public TdxSpreadSheetEnumValues {
 public:
  // AInitial is the start of the running result, so it has to be the neutral element of the mode:
  // 0 for sums and counts, 1 for a product.
  TAggregateData(const TdxSpreadSheetFormatSettings& AFormatSettings, const Variant& AInitial,
                 const TdxSpreadSheetEnumValuesProcessingInfo& AInfo, TAccumulateMode AMode, bool AAllValues)
      : TdxSpreadSheetEnumValues(AFormatSettings, AInitial, AInfo), Mode(AMode), AllValues(AAllValues) {}
  // Read by AccumulateValue only. AccumulateExtreme works with Maximum, HasExtreme and Extreme
  // instead, so the mode AggregateExtreme passes has no effect.
  TAccumulateMode Mode;
  // Copied from the options of the call. The callbacks hand its negation to CheckValueOnNumeric
  // and use it to decide whether text found by reference takes part as 0.
  bool AllValues;
  // Not a constructor argument: AggregateExtreme sets it between construction and the walk. False
  // looks for the minimum.
  bool Maximum = false;
  // Tells "no value seen yet" from an extreme that really is 0. Without it the maximum of -5 and
  // -3 would be compared with the initial 0 and come out as 0.
  bool HasExtreme = false;
  // Has a meaning only while HasExtreme is true.
  double Extreme = 0;
};

// How an aggregate walks its arguments. The defaults are the plain worksheet functions'; the ...A
// functions (COUNTA, AVERAGEA, MAXA, VARA...) take text and logical values too, and SUBTOTAL leaves
// out the cells that hold a subtotal themselves and, for its codes above 100, hidden rows.
struct TAggregateOptions {
  bool AllValues = false;
  bool ForSubTotal = false;
  bool IgnoreHiddenRows = false;
};

// AllValues stays false here, also for SUBTOTAL's COUNTA, because AggregateCount derives that
// option from its count kind anyway.
TAggregateOptions SubTotalOptions(bool AIgnoreHiddenRows) {
  return {.ForSubTotal = true, .IgnoreHiddenRows = AIgnoreHiddenRows};
}

// SUBTOTAL takes references only: any other argument is an error there.
TdxSpreadSheetEnumValuesProcessingInfo MakeInfo(bool APopulate, const TAggregateOptions& AOptions) {
  // ForSubTotal goes in twice: once to refuse arguments that aren't references, once as the flag
  // the callbacks pass on to IsCellFilteredOut. APopulate must be true for callers that read
  // NumericList after the walk, since AccumulateValue fills the list only then.
  TdxSpreadSheetEnumValuesProcessingInfo info;
  info.Init(/*ANumericListSortedInAscendingOrder=*/true, APopulate,
            /*AErrorIfNonReferenceToken=*/AOptions.ForSubTotal, AOptions.IgnoreHiddenRows,
            AOptions.ForSubTotal);
  return info;
}

// Variant arithmetic of the running result: integers stay integers while they fit 32 bits.
Variant AddVariants(const Variant& A, const Variant& B) {
  // Both operands must be integers. Once a sum has left the 32-bit range it is a double, and every
  // later addition takes the double path too: 2147483647 + 1 gives 2147483648.0 and doesn't turn
  // back into an integer when 1 is subtracted again.
  if (A.Type() == VariantType::Int64 && B.Type() == VariantType::Int64) {
    const int64_t sum = A.AsInt64() + B.AsInt64();
    if (sum >= INT32_MIN && sum <= INT32_MAX) return Variant(sum);
  }
  return Variant(AsNumber(A) + AsNumber(B));
}

Variant MultiplyVariants(const Variant& A, const Variant& B) {
  if (A.Type() == VariantType::Int64 && B.Type() == VariantType::Int64) {
    const int64_t a = A.AsInt64();
    const int64_t b = B.AsInt64();
    // With both magnitudes below 2^31 the product stays below 2^62, so the 64-bit multiplication
    // can't overflow before its result is tested. 65536 * 65536 = 2^32 passes this test, fails the
    // next one and is computed again as a double.
    if (std::llabs(a) < (int64_t{1} << 31) && std::llabs(b) < (int64_t{1} << 31)) {
      const int64_t product = a * b;
      if (product >= INT32_MIN && product <= INT32_MAX) return Variant(product);
    }
  }
  return Variant(AsNumber(A) * AsNumber(B));
}

// Callback for one value of the walk behind sums, products, counts, averages and variances.
// Returning false ends in an error for the aggregate, returning true goes on. The running result,
// the numeric list and the error are all left in AData, where the calling aggregate picks them up
// after the walk.
bool AccumulateValue(const Variant& AValue, bool ACanConvertStrToNumber, EC& AErrorCode,
                     TdxSpreadSheetForEachData* AData, const TdxSpreadSheetCellPositionInfo* AInfo) {
  auto& data = *static_cast<TAggregateData*>(AData);
  const TdxSpreadSheetEnumValuesProcessingInfo& options = data.ProcessingInfo();
  // Has to come before the error test: a filtered cell mustn't spoil the result even if it holds
  // an error value, so its error code is cleared as well.
  if (IsCellFilteredOut(AInfo, options.IgnoreHiddenRows, options.ForSubTotal)) {
    AErrorCode = EC::ecNone;
    return true;
  }
  // Counting gets past error values, so the code is cleared and the value goes on to the numeric
  // check. In the other modes the first error becomes the error of the whole aggregate.
  if (data.Mode == TAccumulateMode::amCount) {
    AErrorCode = EC::ecNone;
  } else if (AErrorCode != EC::ecNone) {
    data.SetErrorCode(AErrorCode);
    return false;
  }
  Variant number;
  if (!data.CheckValueOnNumeric(AValue, ACanConvertStrToNumber, !data.AllValues, number)) {
    // A value that isn't a number is no error for a count. AggregateCount reads the counters of
    // the data object, not the running result, so nothing is left to do here.
    if (data.Mode == TAccumulateMode::amCount) return true;
    // Text that was allowed to convert but didn't, such as a literal "abc" among the arguments of
    // SUM, is an error. Where conversion isn't allowed, the same text is merely passed over.
    if (ACanConvertStrToNumber && !AValue.IsEmpty()) {
      data.SetErrorCode(EC::ecValue);
      AErrorCode = EC::ecValue;
      return false;
    }
    // Text taken by reference counts as a value for VARA and its kin, so it enters the list as 0.
    // This keeps the list in step with the count AggregateMeanAndCount uses: for 4 and "x" the
    // list is 4, 0 and the mean 2.
    if (data.AllValues && options.PopulateNumericListWhenAccumulateResult && !AValue.IsEmpty() &&
        !AValue.IsNull())
      data.AddToNumericList(Variant(0.0), true);
    return true;
  }
  if (options.PopulateNumericListWhenAccumulateResult) data.AddToNumericList(number, true);
  // A reference into the data object, so the assignments below update the running result itself.
  Variant& result = data.ResultValue();
  switch (data.Mode) {
    case TAccumulateMode::amSum:
    case TAccumulateMode::amCount:
      result = AddVariants(result, number);
      break;
    case TAccumulateMode::amSumOfSquares:
      result = AddVariants(result, MultiplyVariants(number, number));
      break;
    case TAccumulateMode::amProduct:
      result = MultiplyVariants(result, number);
      break;
  }
  return true;
}

// Callback for MAX, MIN and their ...A forms. It filters and reports errors like AccumulateValue,
// but compares doubles in Extreme and never touches the running result.
bool AccumulateExtreme(const Variant& AValue, bool ACanConvertStrToNumber, EC& AErrorCode,
                       TdxSpreadSheetForEachData* AData, const TdxSpreadSheetCellPositionInfo* AInfo) {
  auto& data = *static_cast<TAggregateData*>(AData);
  const TdxSpreadSheetEnumValuesProcessingInfo& options = data.ProcessingInfo();
  if (IsCellFilteredOut(AInfo, options.IgnoreHiddenRows, options.ForSubTotal)) {
    AErrorCode = EC::ecNone;
    return true;
  }
  if (AErrorCode != EC::ecNone) {
    data.SetErrorCode(AErrorCode);
    return false;
  }
  Variant number;
  double value = 0;
  if (data.CheckValueOnNumeric(AValue, ACanConvertStrToNumber, !data.AllValues, number)) {
    // Compared as a double, so integers and floating point values share one ordering.
    value = AsNumber(number);
  } else if (ACanConvertStrToNumber && !AValue.IsEmpty()) {
    data.SetErrorCode(EC::ecValue);
    AErrorCode = EC::ecValue;
    return false;
  } else if (data.AllValues && !AValue.IsEmpty() && !AValue.IsNull()) {
    value = 0;  // text by reference takes part as 0 in MAXA and MINA
  } else {
    // Empty cells, and text by reference without AllValues, leave the extreme as it is. If nothing
    // else turns up, HasExtreme stays false.
    return true;
  }
  // The first value is taken whatever it is. Afterwards a maximum is replaced only by a larger
  // value, while a minimum is also replaced by an equal one, which changes nothing.
  if (!data.HasExtreme || (data.Maximum ? value > data.Extreme : !(value > data.Extreme))) {
    data.Extreme = value;
    data.HasExtreme = true;
  }
  return true;
}

// Walks all arguments; false (with the error set on Sender) when the walk failed.
bool Walk(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
          TAggregateData& AData, TdxSpreadSheetForEachCallBack AProc) {
  // Two places can hold an error after this call: the data object, filled by the callback, and
  // Sender itself. The data's error is copied to Sender first, so callers need only return when
  // Walk gives false.
  EnumFunctionArguments(Sender, AParams, AData, AProc);
  if (!AData.Validate()) {
    Sender.SetError(AData.ErrorCode());
    return false;
  }
  return Sender.Validate();
}

// Pushes the running result of a sum or product. Integers can't be infinite, so only doubles are
// tested: a product of 1E200 and 1E200 overflows to infinity and becomes ecNUM.
void PushVariantResult(TdxSpreadSheetFormulaResult& Sender, const Variant& AValue) {
  if (AValue.Type() == VariantType::Double && !std::isfinite(AValue.AsDouble())) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  Sender.AddValue(AValue);
}

// What the deviation measures share after one walk. Values has to be kept because deviations need
// the mean, which is known only after the last value. Count is the divisor to use; callers test it
// before dividing.
struct TMeanAndCount {
  int64_t Count = 0;
  long double Mean = 0;
  std::vector<double> Values;
};

bool AggregateMeanAndCount(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                           const TAggregateOptions& AOptions, TMeanAndCount& AResult) {
  // Populating is required here: without it AccumulateValue would leave NumericList empty and the
  // mean and deviations would come out as 0.
  TAggregateData data(Sender.FormatSettings(), Variant(int32_t{0}), MakeInfo(/*APopulate=*/true, AOptions),
                      TAccumulateMode::amSum, AOptions.AllValues);
  if (!Walk(Sender, AParams, data, AccumulateValue)) return false;
  // With AllValues every value that is neither empty nor null counts, text included; otherwise
  // only the numbers do. AggregateAverage uses the same rule.
  AResult.Count =
      AOptions.AllValues ? data.Count() - data.EmptyCount() - data.NullCount() : data.NumericCount();
  AResult.Values = data.NumericList();
  // Summed again from the list in long double instead of taking the running result, which is an
  // integer or a double, so that less is lost to rounding before the deviations are formed.
  long double sum = 0;
  for (double value : AResult.Values) sum += value;
  // Without values the mean is set to 0 instead of dividing by zero. Callers for which that case
  // is an error look at Count.
  AResult.Mean = AResult.Count > 0 ? sum / static_cast<long double>(AResult.Count) : 0;
  return true;
}

// For 1, 2, 3, 4 the mean is 2.5 and the sum 2.25 + 0.25 + 0.25 + 2.25 = 5. An empty list gives 0.
long double SumOfSquaredDeviations(const TMeanAndCount& AData) {
  long double sum = 0;
  for (double value : AData.Values) sum += (value - AData.Mean) * (value - AData.Mean);
  return sum;
}

// What AggregateVariance gives: the variance of a sample (divided by n - 1) or of the whole
// population (by n), or its square root, the standard deviation.
struct TVarianceKind {
  bool Sample = false;
  bool SquareRoot = false;
};

// Serves the VAR and STDEV functions and their SUBTOTAL codes. With 1, 2, 3, 4 the squared
// deviations add up to 5, so the sample variance is 5 / 3 and the population variance 5 / 4 =
// 1.25.
void AggregateVariance(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                       TVarianceKind AKind, const TAggregateOptions& AOptions = {}) {
  TMeanAndCount data;
  if (!AggregateMeanAndCount(Sender, AParams, AOptions, data)) return;
  // A sample needs two values and a population one. With fewer the divisor is 0 or -1 and the
  // result is ecDivByZero.
  const int64_t divisor = AKind.Sample ? data.Count - 1 : data.Count;
  if (divisor < 1) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  const long double variance = SumOfSquaredDeviations(data) / static_cast<long double>(divisor);
  PushFloat(Sender, static_cast<double>(AKind.SquareRoot ? std::sqrt(variance) : variance));
}

// Sum, sum of squares or product in a single walk. No numeric list is populated, because the
// running result is all that is needed.
void AggregateSum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                  TAccumulateMode AMode, const TAggregateOptions& AOptions = {}) {
  const Variant initial = AMode == TAccumulateMode::amProduct ? Variant(int32_t{1}) : Variant(int32_t{0});
  TAggregateData data(Sender.FormatSettings(), initial, MakeInfo(/*APopulate=*/false, AOptions), AMode,
                      AOptions.AllValues);
  if (!Walk(Sender, AParams, data, AccumulateValue)) return;
  // The running result of a product starts at 1, so without this test a product over no numbers
  // would show 1 instead of 0.
  if (AMode == TAccumulateMode::amProduct && data.NumericCount() == 0) {
    Sender.AddValue(Variant(int32_t{0}));
    return;
  }
  PushVariantResult(Sender, data.ResultValue());
}

// What AggregateCount counts: the numbers (COUNT), the values that are not empty (COUNTA) or the
// empty cells (COUNTBLANK).
enum class TCountKind : uint8_t { ckNumbers, ckValues, ckBlanks };

// AOptions.AllValues follows from AKind.
void AggregateCount(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                    TCountKind AKind, TAggregateOptions AOptions = {}) {
  // Set before the data object is built, because both MakeInfo and the constructor read the
  // options. A value from the caller is overwritten.
  AOptions.AllValues = AKind != TCountKind::ckNumbers;
  TAggregateData data(Sender.FormatSettings(), Variant(int32_t{0}), MakeInfo(/*APopulate=*/false, AOptions),
                      TAccumulateMode::amCount, AOptions.AllValues);
  // Called directly and not through Walk, which would turn any error kept in the data object into
  // the result. Here such an error is reported only if it is ecNA and the call has no first
  // argument; errors on Sender itself still end the count.
  EnumFunctionArguments(Sender, AParams, data, AccumulateValue);
  if (data.ErrorCode() == EC::ecNA && (AParams == nullptr || AParams->FirstChild() == nullptr)) {
    Sender.SetError(EC::ecNA);
    return;
  }
  if (!Sender.Validate()) return;
  int64_t count = 0;
  // The three kinds differ only in which counters they combine. Values and blanks complement each
  // other: together they make up Count.
  if (AKind == TCountKind::ckBlanks)
    count = data.EmptyCount() + data.NullCount();
  else if (AKind == TCountKind::ckValues)
    count = data.Count() - data.EmptyCount() - data.NullCount();
  else
    count = data.NumericCount();
  PushInteger(Sender, count);
}

// Divides the running sum by the count, so it needs neither a numeric list nor a second pass. The
// sum may still be an integer variant, hence AsNumber before the division.
void AggregateAverage(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                      const TAggregateOptions& AOptions = {}) {
  TAggregateData data(Sender.FormatSettings(), Variant(int32_t{0}), MakeInfo(/*APopulate=*/false, AOptions),
                      TAccumulateMode::amSum, AOptions.AllValues);
  if (!Walk(Sender, AParams, data, AccumulateValue)) return;
  // For AVERAGEA text by reference adds nothing to the sum but does count: 4 and "x" give 4 / 2 =
  // 2, where AVERAGE gives 4 / 1 = 4.
  const int64_t count =
      AOptions.AllValues ? data.Count() - data.EmptyCount() - data.NullCount() : data.NumericCount();
  if (count < 1) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  PushFloat(Sender, AsNumber(data.ResultValue()) / static_cast<double>(count));
}

enum class TExtremeKind : uint8_t { ekMinimum, ekMaximum };

// Finds the minimum or maximum through AccumulateExtreme. Without a value that takes part the
// result is 0, not an error, unlike the average.
void AggregateExtreme(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                      TExtremeKind AKind, const TAggregateOptions& AOptions = {}) {
  TAggregateData data(Sender.FormatSettings(), Variant(int32_t{0}), MakeInfo(/*APopulate=*/false, AOptions),
                      TAccumulateMode::amSum, AOptions.AllValues);
  data.Maximum = AKind == TExtremeKind::ekMaximum;
  // Maximum must be set by now, as the callback reads it for each value after the first.
  if (!Walk(Sender, AParams, data, AccumulateExtreme)) return;
  if (!data.HasExtreme) {
    Sender.AddValue(Variant(int32_t{0}));
    return;
  }
  Sender.AddValue(data.Extreme);
}

// Which numbers CollectNumbers gives and in which order.
struct TCollectOptions {
  bool AllArguments = false;  // else the first argument's only
  bool Ascending = true;
};

// The numbers of the first argument (all arguments with AllArguments) under the numbers policy,
// sorted.
bool CollectNumbers(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                    const TCollectOptions& AOptions, std::vector<double>& ANumbers) {
  TdxSpreadSheetEnumValuesProcessingInfo info;
  info.Init(AOptions.Ascending, /*APopulateNumericListWhenAccumulateResult=*/false,
            /*AErrorIfNonReferenceToken=*/false, /*AIgnoreHiddenRows=*/false, /*AForSubTotal=*/false);
  TdxSpreadSheetEnumValues data(Sender.FormatSettings(), info);
  // Tested before the walk, so a call without a first argument gives ecNA and not an empty list.
  if (AParams == nullptr || AParams->FirstChild() == nullptr) {
    Sender.SetError(EC::ecNA);
    return false;
  }
  const EC error = data.PopulateNumericList(Sender, AParams, AOptions.AllArguments);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return false;
  }
  if (!Sender.Validate()) return false;
  // Sorts in the direction given to info.Init above. The percentile functions and the median rely
  // on ascending order, LARGE on descending.
  data.SortNumericList();
  ANumbers = data.NumericList();
  return true;
}

// Like CollectNumbers over all arguments, but without the sorting step. FindModes depends on this,
// since the order of the list decides which mode comes first; for GEOMEAN the order doesn't
// matter.
bool CollectNumbersUnsorted(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                            std::vector<double>& ANumbers) {
  TdxSpreadSheetEnumValuesProcessingInfo info;
  info.Init(/*ANumericListSortedInAscendingOrder=*/true, /*APopulateNumericListWhenAccumulateResult=*/false,
            /*AErrorIfNonReferenceToken=*/false, /*AIgnoreHiddenRows=*/false, /*AForSubTotal=*/false);
  TdxSpreadSheetEnumValues data(Sender.FormatSettings(), info);
  if (AParams == nullptr || AParams->FirstChild() == nullptr) {
    Sender.SetError(EC::ecNA);
    return false;
  }
  const EC error = data.PopulateNumericList(Sender, AParams, true);
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return false;
  }
  if (!Sender.Validate()) return false;
  ANumbers = data.NumericList();
  return true;
}

// Percentile with both ends included, interpolated between neighbours; false when the list is
// empty or AK lies outside 0 to 1. ASorted must be ascending. For 10, 20, 30, 40 and 0.25, x is
// 0.75, so i = 0, f = 0.75 and the result is 0.25 * 10 + 0.75 * 20 = 17.5.
bool PercentileInc(const std::vector<double>& ASorted, double AK, double& AResult) {
  if (ASorted.empty() || AK < 0 || AK > 1) return false;
  const size_t n = ASorted.size();
  if (AK == 0 || n == 1) {
    AResult = ASorted.front();
  } else if (AK == 1) {
    AResult = ASorted.back();
  } else {
    const double x = AK * static_cast<double>(n - 1);
    const size_t i = static_cast<size_t>(std::floor(x));
    const double f = x - static_cast<double>(i);
    // The product x can round up to n - 1 for an AK just below 1. Then there is no right neighbour
    // and the last value is taken alone.
    AResult = i + 1 < n ? (1 - f) * ASorted[i] + f * ASorted[i + 1] : ASorted[i];
  }
  return true;
}

bool PercentileExc(const std::vector<double>& ASorted, double AK, double& AResult) {
  if (ASorted.empty() || AK <= 0 || AK >= 1) return false;
  const size_t n = ASorted.size();
  const double count = static_cast<double>(n);
  // Below rank 1 or above rank n there is nothing to interpolate with. Four values therefore allow
  // only 0.2 to 0.8.
  if (AK < 1 / (count + 1) || AK > count / (count + 1)) return false;
  std::vector<double> padded;
  padded.reserve(n + 2);
  // The element in front shifts the indexes by one, so padded[1] is the value of rank 1. The one
  // at the back gives rank n a right neighbour. At the exact ends f is 0, so the made-up values
  // carry no weight: 0.8 of four values gives x = 4 and padded[4], the largest.
  padded.push_back(ASorted.front() - 1);
  padded.insert(padded.end(), ASorted.begin(), ASorted.end());
  padded.push_back(ASorted.back() + 1);
  const double x = AK * (count + 1);
  const size_t i = static_cast<size_t>(std::floor(x));
  const double f = x - static_cast<double>(i);
  AResult = (1 - f) * padded[i] + f * padded[std::min(i + 1, padded.size() - 1)];
  return true;
}

// PERCENTILE.INC and its kin: exclusive of the ends or not, k a fraction or a quartile number.
struct TPercentileKind {
  bool Exclusive = false;
  bool Quartile = false;
};

void PercentileCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                    TPercentileKind AKind) {
  std::vector<double> numbers;
  // The numbers are read before k, so an error among them is the one reported if both arguments
  // fail.
  if (!CollectNumbers(Sender, AParams, {}, numbers)) return;
  double k = 0;
  if (!ReadNumber(Sender, AParams, 1, k)) return;
  if (numbers.empty()) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  if (AKind.Quartile) {
    // The sign is tested before truncation, because -0.5 would otherwise become quartile 0 and be
    // accepted.
    if (AKind.Exclusive ? k < 1 : k < 0) {
      Sender.SetError(EC::ecNUM);
      return;
    }
    const double t = Trunc(k);
    // Quartile 4 is the maximum, which only the inclusive form can give. Truncation makes 2.9
    // quartile 2, that is k = 0.5.
    if (t > 4 || (AKind.Exclusive && t == 4)) {
      Sender.SetError(EC::ecNUM);
      return;
    }
    k = t / 4;
  }
  double result = 0;
  if (!(AKind.Exclusive ? PercentileExc(numbers, k, result) : PercentileInc(numbers, k, result))) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushFloat(Sender, result);
}

// The direction of the sort does the work: descending for LARGE, ascending for SMALL, so in both
// cases the k-th value stands at index k - 1.
void LargeSmall(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, bool ALarge) {
  std::vector<double> numbers;
  if (!CollectNumbers(Sender, AParams, {.Ascending = !ALarge}, numbers)) return;
  double k = 0;
  if (!ReadNumber(Sender, AParams, 1, k)) return;
  k = Trunc(k);
  // Compared as doubles before the cast to size_t, so a huge or negative k never reaches the cast.
  // An empty list fails here too, as no k of at least 1 is within its size.
  if (k < 1 || k > static_cast<double>(numbers.size())) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  Sender.AddValue(numbers[static_cast<size_t>(k) - 1]);
}

// Ranks the first argument among the numbers of the second. The optional third gives the order: 0
// or nothing ranks the largest first, any other value the smallest first.
void RankCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, bool AAverage) {
  double number = 0;
  double order = 0;
  if (!ReadNumber(Sender, AParams, 0, number) || !ReadNumberDef(Sender, AParams, 2, 0, 0, order)) return;
  std::vector<double> numbers;
  // Parameter moves on to the second argument, which CollectNumbers then treats as its first.
  if (!CollectNumbers(Sender, Parameter(AParams, 1), {.Ascending = order != 0}, numbers)) return;
  // Exact comparison, without the tolerance FindModes uses. A number that isn't in the list has no
  // rank and gives ecNA.
  const auto first = std::find(numbers.begin(), numbers.end(), number);
  if (first == numbers.end()) {
    Sender.SetError(EC::ecNA);
    return;
  }
  // Equal numbers are adjacent after sorting, so the first match gives the best rank they share.
  const int64_t rank = (first - numbers.begin()) + 1;
  if (!AAverage) {
    PushInteger(Sender, rank);
    return;
  }
  // The 1-based rank of the last equal number, which is at the same time the 0-based index of the
  // element after it; the loop relies on this. For 30, 20, 20, 10 and the number 20, rank is 2,
  // last becomes 3 and the average rank 2.5.
  int64_t last = rank;
  while (last < static_cast<int64_t>(numbers.size()) && numbers[static_cast<size_t>(last)] == number) ++last;
  Sender.AddValue(static_cast<double>(rank + last) / 2);
}

// Number is the value seen first; later values within the tolerance only raise Count and don't
// move Number.
struct TdxOccurrence {
  TdxOccurrence(double ANumber, int32_t ACount) : Number(ANumber), Count(ACount) {}
  double Number;
  int32_t Count;
};

// The occurrences of the most frequent numbers in order of first appearance; false with the
// error set when there are none.
bool FindModes(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
               std::vector<double>& AModes) {
  // Checks the single-value arguments before anything is collected. Empty parameters and those
  // that are or evaluate to one enumeration are skipped; everything else must give a number or a
  // date, or the call ends with ecValue.
  for (const TdxSpreadSheetFormulaToken* parameter = AParams; parameter != nullptr;
       parameter = parameter->Next()) {
    const TdxSpreadSheetFormulaToken* first = parameter->FirstChild();
    if (first == nullptr || (first->IsEnumeration() && first->Next() == nullptr)) continue;
    std::unique_ptr<TdxSpreadSheetFormulaResult> nested = EvaluateParameter(Sender, parameter);
    if (nested->Count() == 1 && nested->FirstItem()->IsEnumeration()) continue;
    const Variant value = nested->Value();
    if (!nested->Validate()) {
      Sender.SetError(nested->ErrorCode());
      return false;
    }
    if (!value.IsNumeric() && value.Type() != VariantType::Date) {
      Sender.SetError(EC::ecValue);
      return false;
    }
  }
  std::vector<double> numbers;
  if (!CollectNumbersUnsorted(Sender, AParams, numbers)) return false;
  std::vector<TdxOccurrence> occurrences;
  // The occurrences by number, so that each number finds its neighbours within the tolerance
  // without a scan of all occurrences; among several, the one found first in the list wins.
  std::multimap<double, size_t> byNumber;
  // Starts at 1, the count of any number seen once, so that "no number repeats" and "no numbers at
  // all" both end in the ecNA below.
  int32_t highest = 1;
  for (double number : numbers) {
    // The size of the list stands for "not found". Since any real index is smaller, the search
    // below needs only one comparison to find both a match and the earliest one.
    size_t found = occurrences.size();
    for (auto it = byNumber.lower_bound(number - 1e-10); it != byNumber.end() && it->first <= number + 1e-10;
         ++it)
      if (std::fabs(it->first - number) < 1e-10 && it->second < found) found = it->second;
    if (found == occurrences.size()) {
      // Must precede emplace_back: the size before the append is the index the new occurrence will
      // get.
      byNumber.emplace(number, occurrences.size());
      occurrences.emplace_back(number, 1);
    } else {
      highest = std::max(highest, ++occurrences[found].Count);
    }
  }
  if (highest == 1) {
    Sender.SetError(EC::ecNA);
    return false;
  }
  // Runs over the list in order of appearance and not over the map, which is ordered by number.
  // For 5, 3, 5, 3, 1 the highest count is 2 and the modes are 5, 3.
  for (const TdxOccurrence& occurrence : occurrences)
    if (occurrence.Count == highest) AModes.push_back(occurrence.Number);
  return true;
}

}  // namespace

namespace dxFunctions {

// Decides whether a cell is left out of an aggregate. Values without a cell position, and cells on
// a sheet that isn't a table view, are kept. Used by the callbacks of this namespace and by
// AGGREGATE, which passes false for AForSubTotal.
bool IsCellFilteredOut(const TdxSpreadSheetCellPositionInfo* AInfo, bool AIgnoreHiddenRows,
                       bool AForSubTotal) {
  if (AInfo == nullptr || AInfo->Sheet == nullptr || (!AIgnoreHiddenRows && !AForSubTotal)) return false;
  const auto* sheet = dynamic_cast<const TdxSpreadSheetTableView*>(AInfo->Sheet);
  if (sheet == nullptr) return false;
  // The row test comes first because it settles the matter without looking at the cell's formula.
  if (AIgnoreHiddenRows && !sheet->Rows().IsItemVisible(AInfo->Row)) return true;
  if (AForSubTotal) {
    TdxSpreadSheetCell* cell = sheet->GetCell(AInfo->Row, AInfo->Column);
    TdxSpreadSheetFormula* formula = cell != nullptr ? cell->AsFormula() : nullptr;
    if (formula == nullptr || formula->Tokens() == nullptr) return false;
    bool callsSubTotal = false;
    // One matching call is enough to leave the whole cell out, also when it is only a part of the
    // formula, as in a subtotal plus 1. This keeps a total over a column from adding its subtotals
    // a second time.
    for (TdxSpreadSheetFormulaToken* token = formula->Tokens(); token != nullptr; token = token->Next())
      token->ForEachToken([&callsSubTotal](TdxSpreadSheetFormulaToken* AToken) {
        if (auto* function = dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(AToken))
          if (function->Information() != nullptr && function->Information()->Token == 344)
            callsSubTotal = true;
      });
    return callsSubTotal;
  }
  return false;
}

}  // namespace dxFunctions

// The worksheet functions from here on only choose a mode, kind or options for the shared routines
// above; left-out options mean plain worksheet behaviour.
void fnSum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateSum(Sender, AParams, TAccumulateMode::amSum);
}
void fnSumSq(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateSum(Sender, AParams, TAccumulateMode::amSumOfSquares);
}
void fnProduct(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateSum(Sender, AParams, TAccumulateMode::amProduct);
}
void fnCount(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateCount(Sender, AParams, TCountKind::ckNumbers);
}
void fnCountA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateCount(Sender, AParams, TCountKind::ckValues);
}
// Counts through the same walk as COUNTA and differs only in the counters AggregateCount combines
// at the end.
void fnCountBlank(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateCount(Sender, AParams, TCountKind::ckBlanks);
}
void fnAverage(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateAverage(Sender, AParams);
}
void fnAverageA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateAverage(Sender, AParams, {.AllValues = true});
}
void fnMax(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateExtreme(Sender, AParams, TExtremeKind::ekMaximum);
}
void fnMaxA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateExtreme(Sender, AParams, TExtremeKind::ekMaximum, {.AllValues = true});
}
void fnMin(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateExtreme(Sender, AParams, TExtremeKind::ekMinimum);
}
void fnMinA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateExtreme(Sender, AParams, TExtremeKind::ekMinimum, {.AllValues = true});
}
void fnVar_S(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateVariance(Sender, AParams, {.Sample = true});
}
// The empty kind means population and no square root.
void fnVar_P(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateVariance(Sender, AParams, {});
}
void fnVarA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateVariance(Sender, AParams, {.Sample = true}, {.AllValues = true});
}
void fnVarPA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateVariance(Sender, AParams, {}, {.AllValues = true});
}
void fnStDev_S(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateVariance(Sender, AParams, {.Sample = true, .SquareRoot = true});
}
void fnStDev_P(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateVariance(Sender, AParams, {.SquareRoot = true});
}
void fnStDevA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateVariance(Sender, AParams, {.Sample = true, .SquareRoot = true}, {.AllValues = true});
}
void fnStDevPA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  AggregateVariance(Sender, AParams, {.SquareRoot = true}, {.AllValues = true});
}

// Mean of the absolute deviations: for 1, 2, 3, 4 it is (1.5 + 0.5 + 0.5 + 1.5) / 4 = 1. Without
// numbers the error is ecNUM, where the variances give ecDivByZero.
void fnAveDev(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  TMeanAndCount data;
  if (!AggregateMeanAndCount(Sender, AParams, {}, data)) return;
  if (data.Count < 1) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  long double sum = 0;
  for (double value : data.Values) sum += std::fabs(value - data.Mean);
  PushFloat(Sender, static_cast<double>(sum / static_cast<long double>(data.Count)));
}

// Nothing is divided here, so no test of the count is needed; without numbers the sum is 0.
void fnDevSq(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  TMeanAndCount data;
  if (!AggregateMeanAndCount(Sender, AParams, {}, data)) return;
  PushFloat(Sender, static_cast<double>(SumOfSquaredDeviations(data)));
}

namespace {
// Skewness from the sums of squared and cubed deviations. For 1, 1, 4 the deviations are -1, -1, 2
// and both sums are 6; the population form gives 6 / 3 / sqrt(2)^3, about 0.707, the sample form 3
// * 6 / 2 / 1 / sqrt(3)^3, about 1.732.
void SkewCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
              bool APopulation) {
  TMeanAndCount data;
  // Unlike the other measures, SKEW and SKEW.P leave the values of hidden rows out.
  if (!AggregateMeanAndCount(Sender, AParams, {.IgnoreHiddenRows = true}, data)) return;
  // The sample form divides by n - 2, so it needs three values. The population form is held to the
  // same limit.
  if (data.Count < 3) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  const double n = static_cast<double>(data.Count);
  double squares = 0;
  double cubes = 0;
  for (double value : data.Values) {
    const double deviation = static_cast<double>(value - data.Mean);
    squares += deviation * deviation;
    cubes += deviation * deviation * deviation;
  }
  const double s = std::sqrt(squares / (APopulation ? n : n - 1));
  // All values are equal, so there is no spread to divide by.
  if (s == 0) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  // Divides by s three times instead of by its cube, which could underflow to 0 for a very small
  // s.
  PushFloat(Sender, APopulation ? cubes / n / s / s / s : n * cubes / (n - 1) / (n - 2) / s / s / s);
}
}  // namespace

void fnSkew(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  SkewCore(Sender, AParams, false);
}
void fnSkew_P(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  SkewCore(Sender, AParams, true);
}

void fnMedian(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  std::vector<double> numbers;
  if (!CollectNumbers(Sender, AParams, {.AllArguments = true}, numbers)) return;
  if (numbers.empty()) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  // With an odd n the middle element is the median, with an even n the mean of the two in the
  // middle: 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5.
  const size_t n = numbers.size();
  Sender.AddValue(n % 2 == 1 ? numbers[n / 2] : (numbers[n / 2 - 1] + numbers[n / 2]) / 2);
}

void fnLarge(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LargeSmall(Sender, AParams, true);
}
void fnSmall(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LargeSmall(Sender, AParams, false);
}
void fnPercentile_Inc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  PercentileCore(Sender, AParams, {});
}
void fnPercentile_Exc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  PercentileCore(Sender, AParams, {.Exclusive = true});
}
void fnQuartile_Inc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  PercentileCore(Sender, AParams, {.Quartile = true});
}
void fnQuartile_Exc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  PercentileCore(Sender, AParams, {.Exclusive = true, .Quartile = true});
}
void fnRank_Eq(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RankCore(Sender, AParams, false);
}
void fnRank_Avg(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RankCore(Sender, AParams, true);
}

void fnMode_Sngl(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  std::vector<double> modes;
  // Taking front() relies on FindModes giving at least one mode whenever it returns true.
  if (FindModes(Sender, AParams, modes)) Sender.AddValue(modes.front());
}

void fnMode_Mult(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  std::vector<double> modes;
  if (!FindModes(Sender, AParams, modes)) return;
  // Handed to Sender below as a temporary; nothing here deletes it afterwards.
  auto* array = new TdxSpreadSheetFormulaArrayToken();
  for (size_t i = 0; i < modes.size(); ++i) array->AddElement(Variant(modes[i]), EC::ecNone, i > 0);
  Sender.AddTemporary(array);
}

void fnGeoMean(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  std::vector<double> numbers;
  if (!CollectNumbersUnsorted(Sender, AParams, numbers)) return;
  // A geometric mean is defined here for positive numbers only. The test also guarantees that n
  // isn't 0 in the divisions below.
  if (numbers.empty() ||
      std::any_of(numbers.begin(), numbers.end(), [](double AValue) { return AValue <= 0; })) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  const long double n = static_cast<long double>(numbers.size());
  long double product = 1;
  for (double value : numbers) product *= value;
  long double result = 0;
  // The root of the whole product takes only one call of pow: 2 and 8 give the root of 16, which
  // is 4. Many large or small numbers can take the product to infinity or 0, though.
  if (std::isfinite(product) && product > 0) {
    result = std::pow(product, 1 / n);
  } else {
    // Second way, for a product out of range: the n-th root of each number is taken first, so the
    // intermediate results stay near the size of the numbers themselves. Four hundred times 1E300
    // still gives about 1E300.
    result = 1;
    for (double value : numbers) result *= std::pow(static_cast<long double>(value), 1 / n);
  }
  // Written as a negation so that NaN is refused as well as 0.
  if (!(result > 0)) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushFloat(Sender, static_cast<double>(result));
}

namespace {

// The function numbers of SUBTOTAL and AGGREGATE.
enum class TAggregateCode : int32_t {
#define AGGREGATE_CODE(Code, Identifier, Name, WhenEmpty) Identifier = Code,
#include "spreadsheet/formulas/AggregateCodes.def"
#undef AGGREGATE_CODE
};

// By number less one: the function AGGREGATE hands its numbers to, and what it gives for none
// (ecNone: 0).
struct TAggregateCodeInfo {
  int32_t Code;
  // The key fnAggregate looks the procedure up with, not just a display text.
  const char16_t* Name;
  EC WhenEmpty;
};
constexpr TAggregateCodeInfo kAggregateCodes[] = {
#define AGGREGATE_CODE(Code, Identifier, Name, WhenEmpty) {Code, Name, EC::WhenEmpty},
#include "spreadsheet/formulas/AggregateCodes.def"
#undef AGGREGATE_CODE
};
// fnAggregate takes the entry at function - 1 without comparing codes, so a gap or a swapped line
// in the list would silently select another function. The static_assert below turns that into a
// build error.
constexpr bool AggregateCodesInOrder() {
  for (size_t i = 0; i < std::size(kAggregateCodes); ++i)
    if (kAggregateCodes[i].Code != static_cast<int32_t>(i) + 1) return false;
  return true;
}
static_assert(AggregateCodesInOrder(), "AggregateCodes.def lists the numbers from 1 in order");
constexpr int32_t kLastAggregateCode = static_cast<int32_t>(std::size(kAggregateCodes));
// SUBTOTAL accepts the codes up to this one; the later ones belong to AGGREGATE alone. The default
// branch in fnSubTotal depends on this bound.
constexpr int32_t kLastSubTotalCode = static_cast<int32_t>(TAggregateCode::acVarP);
constexpr int32_t kIgnoreHiddenOffset = 100;  // SUBTOTAL's codes that leave hidden rows out

}  // namespace

// Picks the aggregate from the first argument and runs it over the remaining ones, with options
// that leave out nested subtotals and, if asked for, hidden rows.
void fnSubTotal(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double code = 0;
  if (!ReadNumber(Sender, AParams, 0, code)) return;
  int32_t function = 0;
  const bool inRange = TruncCode(code, function);
  // 109 becomes function 9 with hidden rows left out. 100 itself isn't above the offset, stays 100
  // and fails the range test below.
  const bool ignoreHidden = function > kIgnoreHiddenOffset;
  if (ignoreHidden) function -= kIgnoreHiddenOffset;
  if (!inRange || function < 1 || function > kLastSubTotalCode || (code < 0)) {
    Sender.SetError(EC::ecValue);
    return;
  }
  const TdxSpreadSheetFormulaToken* references = AParams->Next();
  using C = TAggregateCode;
  switch (static_cast<C>(function)) {
    case C::acAverage:
      AggregateAverage(Sender, references, SubTotalOptions(ignoreHidden));
      break;
    case C::acCount:
      AggregateCount(Sender, references, TCountKind::ckNumbers, SubTotalOptions(ignoreHidden));
      break;
    case C::acCountA:
      AggregateCount(Sender, references, TCountKind::ckValues, SubTotalOptions(ignoreHidden));
      break;
    case C::acMax:
      AggregateExtreme(Sender, references, TExtremeKind::ekMaximum, SubTotalOptions(ignoreHidden));
      break;
    case C::acMin:
      AggregateExtreme(Sender, references, TExtremeKind::ekMinimum, SubTotalOptions(ignoreHidden));
      break;
    case C::acProduct:
      AggregateSum(Sender, references, TAccumulateMode::amProduct, SubTotalOptions(ignoreHidden));
      break;
    case C::acStDevS:
      AggregateVariance(Sender, references, {.Sample = true, .SquareRoot = true},
                        SubTotalOptions(ignoreHidden));
      break;
    case C::acStDevP:
      AggregateVariance(Sender, references, {.SquareRoot = true}, SubTotalOptions(ignoreHidden));
      break;
    case C::acSum:
      AggregateSum(Sender, references, TAccumulateMode::amSum, SubTotalOptions(ignoreHidden));
      break;
    case C::acVarS:
      AggregateVariance(Sender, references, {.Sample = true}, SubTotalOptions(ignoreHidden));
      break;
    default:  // acVarP, the last of SUBTOTAL's
      AggregateVariance(Sender, references, {}, SubTotalOptions(ignoreHidden));
      break;
  }
}

// --- AGGREGATE ------------------------------------------------------------------------------------

namespace {

// The values AGGREGATE hands to the function it names: the numbers of its references, with hidden
// rows, error values and nested SUBTOTAL and AGGREGATE results left out as its options say.
struct TAggregateOptionValues : TdxSpreadSheetForEachData {
  bool IgnoreNested = true;
  bool IgnoreHidden = false;
  bool IgnoreErrors = false;
  std::vector<double> Numbers;
  // Counts text and logical values too, which Numbers leaves out, so that COUNTA can be answered
  // without a further walk.
  int64_t NonEmpty = 0;
  // The first error that wasn't ignored; it ends the walk and becomes the result.
  EC Error = EC::ecNone;
};

// A wider test than the one in IsCellFilteredOut: it also recognises AGGREGATE, by its procedure.
// False for values without a cell and for cells without a formula.
bool CallsSubTotalOrAggregate(const TdxSpreadSheetCellPositionInfo* AInfo) {
  const auto* sheet = AInfo != nullptr ? dynamic_cast<const TdxSpreadSheetTableView*>(AInfo->Sheet) : nullptr;
  TdxSpreadSheetCell* cell = sheet != nullptr ? sheet->GetCell(AInfo->Row, AInfo->Column) : nullptr;
  TdxSpreadSheetFormula* formula = cell != nullptr ? cell->AsFormula() : nullptr;
  if (formula == nullptr) return false;
  bool calls = false;
  for (TdxSpreadSheetFormulaToken* token = formula->Tokens(); token != nullptr; token = token->Next())
    token->ForEachToken([&calls](TdxSpreadSheetFormulaToken* AToken) {
      auto* function = dynamic_cast<TdxSpreadSheetFormulaFunctionToken*>(AToken);
      if (function != nullptr && function->Information() != nullptr &&
          (function->Information()->Token == 344 || function->Information()->Proc == fnAggregate))
        calls = true;
    });
  return calls;
}

bool CollectAggregateOptionValue(const Variant& AValue, bool /*ACanConvertStrToNumber*/, EC& AErrorCode,
                                 TdxSpreadSheetForEachData* AData,
                                 const TdxSpreadSheetCellPositionInfo* AInfo) {
  auto& data = *static_cast<TAggregateOptionValues*>(AData);
  // The error is kept aside and the caller's code cleared, because whether it matters is decided
  // only after the filters and the IgnoreErrors option.
  const EC error = AErrorCode;
  AErrorCode = EC::ecNone;
  // Both filters come before the error test, so an error in a hidden row or in a nested subtotal
  // that is left out doesn't end the call, even if errors aren't ignored.
  if (IsCellFilteredOut(AInfo, data.IgnoreHidden, false)) return true;
  if (data.IgnoreNested && CallsSubTotalOrAggregate(AInfo)) return true;
  if (error != EC::ecNone || AValue.Type() == VariantType::Error) {
    if (data.IgnoreErrors) return true;
    // An error value that arrives without an error code of its own is reported as ecValue.
    data.Error = error != EC::ecNone ? error : EC::ecValue;
    return false;
  }
  if (AValue.IsEmpty() || AValue.IsNull()) return true;
  ++data.NonEmpty;
  // Only true numbers and dates are kept; text isn't converted, even if it looks like a number.
  if (AValue.Type() == VariantType::Int64 || AValue.Type() == VariantType::Double ||
      AValue.Type() == VariantType::Date)
    data.Numbers.push_back(AValue.ToDouble());
  return true;
}

}  // namespace

// Works in two stages: it collects the numbers its options leave over, then calls the named
// function's own procedure on them as if they had been typed in as an array. COUNTA and the case
// without numbers are answered before the second stage.
void fnAggregate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double functionValue = 0;
  double optionsValue = 0;
  if (!ReadNumber(Sender, AParams, 0, functionValue) || !ReadNumber(Sender, AParams, 1, optionsValue)) return;
  int32_t function = 0;
  int32_t options = 0;
  const bool inRange = TruncCode(functionValue, function) && TruncCode(optionsValue, options);
  const TdxSpreadSheetFormulaToken* references =
      AParams->Next() != nullptr ? AParams->Next()->Next() : nullptr;
  if (!inRange || function < 1 || function > kLastAggregateCode || options < 0 || options > 7 ||
      references == nullptr || references->FirstChild() == nullptr) {
    Sender.SetError(EC::ecValue);
    return;
  }
  TAggregateOptionValues data;
  // Options 0 to 3 leave nested results out, 4 to 7 keep them. Within each group the order is the
  // same: nothing more, hidden rows, errors, both. So 3 leaves out all three, 6 only errors, and 4
  // nothing.
  data.IgnoreNested = options <= 3;
  data.IgnoreHidden = options % 4 == 1 || options % 4 == 3 || options == 5 || options == 7;
  data.IgnoreErrors = options % 4 == 2 || options % 4 == 3;
  // From LARGE on, the functions take one array and a number k.
  const bool takesK = function >= static_cast<int32_t>(TAggregateCode::acLarge);
  double k = 0;
  if (takesK) {
    if (references->Next() == nullptr) {
      Sender.SetError(EC::ecValue);
      return;
    }
    // The arguments are function, options, array and k, so k has index 3.
    if (!ReadNumber(Sender, AParams, 3, k)) return;
  }
  // With k there is only one array, and the parameter after it is k itself, which mustn't be
  // collected as a value.
  for (const TdxSpreadSheetFormulaToken* reference = references; reference != nullptr;
       reference = takesK ? nullptr : reference->Next()) {
    Sender.ForEach(reference, CollectAggregateOptionValue, &data);
    if (!Sender.Validate()) return;
    if (data.Error != EC::ecNone) {
      Sender.SetError(data.Error);
      return;
    }
  }
  const TAggregateCodeInfo& info = kAggregateCodes[function - 1];
  // Answered before the test for an empty list, because references that hold only text have no
  // numbers but do have values to count.
  if (function == static_cast<int32_t>(TAggregateCode::acCountA)) {
    PushInteger(Sender, data.NonEmpty);
    return;
  }
  // The procedures aren't called with an empty array; the table says whether the function gives 0
  // or an error then.
  if (data.Numbers.empty()) {
    if (info.WhenEmpty == EC::ecNone)
      PushInteger(Sender, 0);
    else
      Sender.SetError(info.WhenEmpty);
    return;
  }
  // The named function's own procedure over the numbers left, as one array constant.
  auto* array = new TdxSpreadSheetFormulaArrayToken();
  array->SetOwner(Sender.Owner());
  for (double number : data.Numbers) array->AddElement(Variant(number), EC::ecNone, false);
  // Root of a small token tree in the shape of a parsed call: each child is a parameter and holds
  // its content as its own child. The procedure gets the first parameter and reaches k as the next
  // one, at index 1.
  TdxSpreadSheetFormulaToken arguments;
  auto* first = new TdxSpreadSheetFormulaToken();
  TdxSpreadSheetFormulaToken::AddChild(first, array);
  TdxSpreadSheetFormulaToken::AddChild(&arguments, first);
  if (takesK) {
    auto* second = new TdxSpreadSheetFormulaToken();
    TdxSpreadSheetFormulaToken::AddChild(second, new TdxSpreadSheetFormulaVariantToken(Variant(k)));
    TdxSpreadSheetFormulaToken::AddChild(&arguments, second);
  }
  arguments.FirstChild()->SetOwner(Sender.Owner());
  // Looked up by the name in the table, so the result is the same as calling that function
  // directly on the numbers left. A name that isn't found gives ecName.
  const TdxSpreadSheetFunction proc = dxSpreadSheetFindFunctionProc(info.Name);
  if (proc == nullptr) {
    Sender.SetError(EC::ecName);
    return;
  }
  proc(Sender, arguments.FirstChild());
}
