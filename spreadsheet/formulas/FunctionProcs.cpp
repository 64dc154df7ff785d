/*
 * Maps a function name to the routine that implements it, and supplies the argument helpers in
 * dxFunctions that such routines can share. Lookup asks a chain of specialised finders first and
 * then does a binary search in a sorted table. The helpers turn a parameter token into something
 * usable: a single token, a separately evaluated result, or an array argument. For array
 * arguments, EvaluateArrayArgument must run first, because it fills the error, token and dimension
 * that Item and DistinctArea read. Failures travel as EC codes, set on the sender, written to an
 * out parameter or kept in the argument.
 */
#include "spreadsheet/formulas/FunctionProcs.h"

#include <algorithm>
#include <iterator>

#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FunctionsCommon.h"

namespace {

// One row of the lookup table. Rows must stay in ascending order of Name, since the lookup is a
// binary search and a misplaced row can make itself or others unfindable. A dot sorts before
// letters and digits, which is why ISO.CEILING stands between ISNUMBER and ISODD.
struct TProcEntry {
  // Points at a string literal, so nothing has to be freed; it must end in a null because a
  // StringView is built from the bare pointer.
  const char16_t* Name;
  // Need not be unique: CEILING.PRECISE and ISO.CEILING share one routine.
  TdxSpreadSheetFunction Proc;
};

// BEGIN TABLE (sorted by name)
const TProcEntry kProcs[] = {
    {u"ABS", fnAbs},
    {u"ACOS", fnAcos},
    {u"ACOSH", fnAcosh},
    {u"ACOT", fnAcot},
    {u"ACOTH", fnAcoth},
    {u"ADDRESS", fnAddress},
    {u"AGGREGATE", fnAggregate},
    {u"AND", fnAnd},
    {u"AREAS", fnAreas},
    {u"ASIN", fnAsin},
    {u"ASINH", fnAsinh},
    {u"ATAN", fnAtan},
    {u"ATAN2", fnAtan2},
    {u"ATANH", fnAtanh},
    {u"AVEDEV", fnAveDev},
    {u"AVERAGE", fnAverage},
    {u"AVERAGEA", fnAverageA},
    {u"AVERAGEIF", fnAverageIf},
    {u"AVERAGEIFS", fnAverageIfs},
    {u"BASE", fnBase},
    {u"CEILING", fnCeiling},
    {u"CEILING.MATH", fnCeiling_Math},
    {u"CEILING.PRECISE", fnCeiling_Precise},
    {u"CHAR", fnChar},
    {u"CHOOSE", fnChoose},
    {u"CLEAN", fnClean},
    {u"CODE", fnCode},
    {u"COLUMN", fnColumn},
    {u"COLUMNS", fnColumns},
    {u"COMBIN", fnCombin},
    {u"COMBINA", fnCombinA},
    {u"CONCATENATE", fnConcatenate},
    {u"COS", fnCos},
    {u"COSH", fnCosh},
    {u"COT", fnCot},
    {u"COTH", fnCoth},
    {u"COUNT", fnCount},
    {u"COUNTA", fnCountA},
    {u"COUNTBLANK", fnCountBlank},
    {u"COUNTIF", fnCountIf},
    {u"COUNTIFS", fnCountIfs},
    {u"CSC", fnCsc},
    {u"CSCH", fnCsch},
    {u"DATE", fnDate},
    {u"DATEDIF", fnDatedif},
    {u"DATEVALUE", fnDateValue},
    {u"DAY", fnDay},
    {u"DAYS", fnDays},
    {u"DAYS360", fnDays360},
    {u"DECIMAL", fnDecimal},
    {u"DEGREES", fnDegrees},
    {u"DEVSQ", fnDevSq},
    {u"DOLLAR", fnDollar},
    {u"EDATE", fnEDate},
    {u"EOMONTH", fnEOMonth},
    {u"EVEN", fnEven},
    {u"EXACT", fnExact},
    {u"EXP", fnExp},
    {u"FACT", fnFact},
    {u"FACTDOUBLE", fnFactDouble},
    {u"FALSE", fnFalse},
    {u"FIND", fnFind},
    {u"FIXED", fnFixed},
    {u"FLOOR", fnFloor},
    {u"FLOOR.MATH", fnFloor_Math},
    {u"FLOOR.PRECISE", fnFloor_Precise},
    {u"FORMULATEXT", fnFormulaText},
    {u"GEOMEAN", fnGeoMean},
    {u"HLOOKUP", fnHLookup},
    {u"HOUR", fnHour},
    {u"IF", fnIf},
    {u"IFERROR", fnIfError},
    {u"IFNA", fnIfNA},
    {u"INDEX", fnIndex},
    {u"INDIRECT", fnIndirect},
    {u"INT", fnInt},
    {u"ISBLANK", fnIsBlank},
    {u"ISERR", fnIsErr},
    {u"ISERROR", fnIsError},
    {u"ISEVEN", fnIsEven},
    {u"ISLOGICAL", fnIsLogical},
    {u"ISNA", fnIsNA},
    {u"ISNONTEXT", fnIsNonText},
    {u"ISNUMBER", fnIsNumber},
    {u"ISO.CEILING", fnCeiling_Precise},
    {u"ISODD", fnIsOdd},
    {u"ISOWEEKNUM", fnIsoWeekNum},
    {u"ISREF", fnIsRef},
    {u"ISTEXT", fnIsText},
    {u"LARGE", fnLarge},
    {u"LEFT", fnLeft},
    {u"LEN", fnLen},
    {u"LN", fnLn},
    {u"LOG", fnLog},
    {u"LOG10", fnLog10},
    {u"LOOKUP", fnLookup},
    {u"LOWER", fnLower},
    {u"MATCH", fnMatch},
    {u"MAX", fnMax},
    {u"MAXA", fnMaxA},
    {u"MEDIAN", fnMedian},
    {u"MID", fnMid},
    {u"MIN", fnMin},
    {u"MINA", fnMinA},
    {u"MINUTE", fnMinute},
    {u"MMULT", fnMMult},
    {u"MOD", fnMod},
    {u"MODE.MULT", fnMode_Mult},
    {u"MODE.SNGL", fnMode_Sngl},
    {u"MONTH", fnMonth},
    {u"MROUND", fnMRound},
    {u"N", fnN},
    {u"NA", fnNA},
    {u"NETWORKDAYS", fnNetWorkDays},
    {u"NETWORKDAYS.INTL", fnNetWorkDays_Intl},
    {u"NOT", fnNot},
    {u"NOW", fnNow},
    {u"ODD", fnOdd},
    {u"OFFSET", fnOffset},
    {u"OR", fnOr},
    {u"PERCENTILE.EXC", fnPercentile_Exc},
    {u"PERCENTILE.INC", fnPercentile_Inc},
    {u"PI", fnPi},
    {u"POWER", fnPower},
    {u"PRODUCT", fnProduct},
    {u"PROPER", fnProper},
    {u"QUARTILE.EXC", fnQuartile_Exc},
    {u"QUARTILE.INC", fnQuartile_Inc},
    {u"QUOTIENT", fnQuotient},
    {u"RADIANS", fnRadians},
    {u"RAND", fnRand},
    {u"RANDBETWEEN", fnRandBetween},
    {u"RANK.AVG", fnRank_Avg},
    {u"RANK.EQ", fnRank_Eq},
    {u"REPLACE", fnReplace},
    {u"REPT", fnRept},
    {u"RIGHT", fnRight},
    {u"ROUND", fnRound},
    {u"ROUNDDOWN", fnRoundDown},
    {u"ROUNDUP", fnRoundUp},
    {u"ROW", fnRow},
    {u"ROWS", fnRows},
    {u"SEARCH", fnSearch},
    {u"SEC", fnSec},
    {u"SECH", fnSech},
    {u"SECOND", fnSecond},
    {u"SIGN", fnSign},
    {u"SIN", fnSin},
    {u"SINH", fnSinh},
    {u"SKEW", fnSkew},
    {u"SKEW.P", fnSkew_P},
    {u"SMALL", fnSmall},
    {u"SQRT", fnSqrt},
    {u"SQRTPI", fnSqrtPi},
    {u"STDEV.P", fnStDev_P},
    {u"STDEV.S", fnStDev_S},
    {u"STDEVA", fnStDevA},
    {u"STDEVPA", fnStDevPA},
    {u"SUBSTITUTE", fnSubstitute},
    {u"SUBTOTAL", fnSubTotal},
    {u"SUM", fnSum},
    {u"SUMIF", fnSumIf},
    {u"SUMIFS", fnSumIfs},
    {u"SUMSQ", fnSumSq},
    {u"T", fnT},
    {u"TAN", fnTan},
    {u"TANH", fnTanh},
    {u"TEXT", fnText},
    {u"TIME", fnTime},
    {u"TIMEVALUE", fnTimeValue},
    {u"TODAY", fnToday},
    {u"TRANSPOSE", fnTranspose},
    {u"TRIM", fnTrim},
    {u"TRUE", fnTrue},
    {u"TRUNC", fnTrunc},
    {u"UPPER", fnUpper},
    {u"VALUE", fnValue},
    {u"VAR.P", fnVar_P},
    {u"VAR.S", fnVar_S},
    {u"VARA", fnVarA},
    {u"VARPA", fnVarPA},
    {u"VLOOKUP", fnVLookup},
    {u"WEEKDAY", fnWeekDay},
    {u"WEEKNUM", fnWeekNum},
    {u"WORKDAY", fnWorkDay},
    {u"WORKDAY.INTL", fnWorkDay_Intl},
    {u"XOR", fnXor},
    {u"YEAR", fnYear},
    {u"YEARFRAC", fnYearFrac},
};
// END TABLE

}  // namespace

// Returns nullptr when neither the finders nor the table know the name, so callers must test the
// result before calling it.
TdxSpreadSheetFunction dxSpreadSheetFindFunctionProc(StringView AName) {
  // The first finder to return a routine wins, so a name known to one of them hides a row of the
  // same name in kProcs. Reordering the list matters only for names that several finders know.
  for (auto find : {dxSpreadSheetFindDistributionFunctionProc, dxSpreadSheetFindPairedArrayFunctionProc,
                    dxSpreadSheetFindCompatibilityFunctionProc, dxSpreadSheetFindFinancialFunctionProc,
                    dxSpreadSheetFindEngineeringFunctionProc, dxSpreadSheetFindDatabaseFunctionProc,
                    dxSpreadSheetFindInformationFunctionProc, dxSpreadSheetFindIntegerAndMatrixFunctionProc,
                    dxSpreadSheetFindCharacterFunctionProc, dxSpreadSheetFindSecurityFunctionProc,
                    dxSpreadSheetFindStatisticalFunctionProc, dxSpreadSheetFindComplexFunctionProc,
                    dxSpreadSheetFindConvertFunctionProc})
    if (TdxSpreadSheetFunction proc = find(AName)) return proc;
  // Finds the first row whose name is not less than the key, which is not necessarily a match: the
  // key CEILING.M lands on CEILING.MATH.
  const auto it = std::lower_bound(
      std::begin(kProcs), std::end(kProcs), AName,
      [](const TProcEntry& AEntry, StringView AKey) { return StringView(AEntry.Name) < AKey; });
  // The end test must come first, because a key greater than the last name, such as ZZZ, yields
  // end, which cannot be dereferenced. The equality test then rejects near misses.
  return it != std::end(kProcs) && StringView(it->Name) == AName ? it->Proc : nullptr;
}

namespace dxFunctions {

// A pure precondition check: the two values are read only to be tested and are then dropped, so a
// caller that needs them must fetch them again. On false the caller should stop.
bool CheckPair(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  platform::Variant first;
  platform::Variant second;
  if (!RequireTwoArguments(Sender, AParams, first, second)) return false;
  // An empty cell is as missing as an empty argument.
  if (first.IsEmpty() || second.IsEmpty()) {
    Sender.SetError(EC::ecNA);
    return false;
  }
  return true;
}

// Evaluates into a result of its own instead of pushing onto Sender, which contributes only its
// owner. The caller owns the returned result and must keep it alive while using items from it.
std::unique_ptr<TdxSpreadSheetFormulaResult> EvaluateParameter(TdxSpreadSheetFormulaResult& Sender,
                                                               const TdxSpreadSheetFormulaToken* AParameter) {
  return dxSpreadSheetEvaluateTokens(Sender.Owner(),
                                     AParameter != nullptr ? AParameter->FirstChild() : nullptr);
}

// Returns either the argument's own token or the item that evaluation left last on Sender, so the
// caller must not delete it. AErrorCode is written only when nullptr is returned; set it
// beforehand if it will be read after success.
TdxSpreadSheetFormulaToken* ResolveArgument(TdxSpreadSheetFormulaResult& Sender,
                                            const TdxSpreadSheetFormulaToken* AParameter, EC& AErrorCode) {
  TdxSpreadSheetFormulaToken* first = AParameter != nullptr ? AParameter->FirstChild() : nullptr;
  if (first == nullptr) {
    AErrorCode = EC::ecNA;
    return nullptr;
  }
  // A lone reference or array is handed back unevaluated, so the caller still sees the reference
  // itself and not its value. Any following token, as in a reference with an operator, forces
  // evaluation.
  const bool standsAsItIs =
      first->Next() == nullptr && (dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(first) != nullptr ||
                                   dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(first) != nullptr);
  if (standsAsItIs) return first;
  // Sender may already hold items from earlier work. If it held 3 before and still holds 3
  // afterwards, the argument produced nothing, and LastItem would return an unrelated older item.
  const int32_t count = Sender.Count();
  EvaluateTokenChain(first, Sender, false);
  if (!Sender.Validate()) {
    AErrorCode = Sender.ErrorCode();
    return nullptr;
  }
  if (Sender.Count() <= count) {
    AErrorCode = EC::ecNA;
    return nullptr;
  }
  return Sender.LastItem();
}

// Reads one element by zero-based position, stretching a single row or column over the whole area.
// A stored error is repeated for every position; with neither error nor token the value stays
// empty and the error ecNone.
void TArrayArgument::Item(int32_t ARow, int32_t AColumn, platform::Variant& AValue, EC& AError) const {
  AValue = platform::Variant();
  AError = Error;
  if (AError != EC::ecNone || Token == nullptr) return;
  int32_t row = ARow;
  int32_t column = AColumn;
  // With a 1 by 3 array, position (4, 2) reads (0, 2), while (0, 3) lies past the last column and
  // gives ecNA. Each axis is collapsed independently, so a single value answers for every
  // position.
  if (Dimension.RowCount <= 1) row = 0;
  if (Dimension.ColumnCount <= 1) column = 0;
  if (row >= Dimension.RowCount || column >= Dimension.ColumnCount) {
    AError = EC::ecNA;
    return;
  }
  Token->GetValueAsArrayItem(row, column, AValue, AError);
}

// Fills AArgument for later Item calls. Pass a fresh one, as an old Error is not cleared here.
// Token points into Stack, so the two must live equally long. AMissing replaces only an argument
// that was left out, not one that evaluates to an empty value.
void EvaluateArrayArgument(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParameter,
                           const platform::Variant& AMissing, TArrayArgument& AArgument) {
  if (AParameter == nullptr || AParameter->FirstChild() == nullptr) {
    // Putting the default on a stack of its own lets it take the same path below as an evaluated
    // argument.
    AArgument.Stack = std::make_unique<TdxSpreadSheetFormulaResult>(Sender.Owner());
    AArgument.Stack->AddValue(AMissing);
  } else {
    AArgument.Stack = EvaluateParameter(Sender, AParameter);
  }
  // An evaluation error keeps its own code, while a valid but empty result becomes ecValue. Either
  // way Token is not set, and Item reports the error for every position.
  if (!AArgument.Stack->Validate() || AArgument.Stack->Count() == 0) {
    AArgument.Error = AArgument.Stack->Validate() ? EC::ecValue : AArgument.Stack->ErrorCode();
    return;
  }
  AArgument.Token = AArgument.Stack->LastItem();
  AArgument.Dimension = AArgument.Token->GetDimension(AArgument.Error);
}

// Computes how large a leading part of ASize has to be worked out for the arguments taken
// together. The answer is at least 1 by 1, which is also what remains when every argument is
// skipped.
void DistinctArea(std::initializer_list<const TArrayArgument*> AArguments,
                  const TdxSpreadSheetFormulaTokenDimension& ASize, int32_t& ARows, int32_t& AColumns) {
  ARows = 1;
  AColumns = 1;
  for (const TArrayArgument* argument : AArguments) {
    if (argument->Error != EC::ecNone || argument->Token == nullptr) continue;  // the same everywhere
    // Starts from the full size, so an extent that the call does not narrow counts as entirely
    // distinct.
    int32_t rows = ASize.RowCount, columns = ASize.ColumnCount;
    dxSpreadSheetDistinctExtent(argument->Token, argument->Dimension, ASize.RowCount, ASize.ColumnCount, rows,
                                columns);
    // Each axis takes its own maximum: extents of 5 by 1 and 1 by 3 combine to 5 by 3, enough to
    // cover every pairing of the two.
    ARows = std::max(ARows, rows);
    AColumns = std::max(AColumns, columns);
  }
}

}  // namespace dxFunctions
