/*
 * Connects the function registry with the code that computes worksheet functions. Registration
 * calls dxSpreadSheetInstallMaskMatcher and then asks dxSpreadSheetFindFunctionProc for the
 * procedure of a computed name, which goes through the family lookups before its own names. The
 * procedures share one signature and return nothing, so a value or an error reaches the caller
 * through Sender, and the arguments arrive as tokens in AParams. The date helpers take Sender too,
 * because a serial has a meaning only within the date system of its workbook.
 */
#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/String.h"
#include "spreadsheet/formulas/FunctionsRepository.h"

// Lets the lookup vectors of the model match wildcard masks with the text functions' matcher.
void dxSpreadSheetInstallMaskMatcher();

// The procedure of a registered name; none for the names registered without one.
TdxSpreadSheetFunction dxSpreadSheetFindFunctionProc(StringView AName);

// Lookups of the distribution, paired-array, compatibility, financial, engineering, database
// and further families; the general lookup consults them first.
TdxSpreadSheetFunction dxSpreadSheetFindDistributionFunctionProc(StringView AName);
// The family lookups share the signature of the general one, so they can be tried in turn. A name
// answered by a family is settled there, and an entry for the same name in the general lookup is
// then not reached.
TdxSpreadSheetFunction dxSpreadSheetFindPairedArrayFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindCompatibilityFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindFinancialFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindEngineeringFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindDatabaseFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindInformationFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindIntegerAndMatrixFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindCharacterFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindSecurityFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindStatisticalFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindComplexFunctionProc(StringView AName);
TdxSpreadSheetFunction dxSpreadSheetFindConvertFunctionProc(StringView AName);

// Date arithmetic of the date functions that the financial ones share. Serials are of the
// workbook's date system; the day-count basis is 0 (30/360 US), 1 (actual/actual), 2
// (actual/360), 3 (actual/365) or 4 (30/360 European).
double dxSpreadSheetYearFrac(TdxSpreadSheetFormulaResult& Sender, double AStart, double AEnd, int32_t ABasis);
// The calendar date of a date argument read by ExtractDateTimeParameter, and the serial of a
// calendar date as a result.
platform::CivilDate dxSpreadSheetSerialToCivil(TdxSpreadSheetFormulaResult& Sender, double ASerial);
// The day number depends on the date system: 1 January 2000 is 36526 counted from 1900 and 35064
// counted from 1904. Code that builds a date must therefore go through this function and not add a
// fixed offset.
double dxSpreadSheetCivilToSerial(TdxSpreadSheetFormulaResult& Sender, int64_t AYear, int32_t AMonth,
                                  int32_t ADay);
// Days between two dates counting 30 days a month (US or European end-of-month rules).
int32_t dxSpreadSheetDays360(const platform::CivilDate& AStart, const platform::CivilDate& AEnd,
                             bool AEuropean);

// The worksheet function procedures, family by family in the Functions*.cpp files.
void fnSum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// AGGREGATE takes an operation number first and an option number second, and the data follows, so
// its data arguments do not start at the first token as those of SUM do.
void fnAggregate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSumSq(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnProduct(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// COUNT takes numbers, COUNTA anything that is not empty, and COUNTBLANK empty cells together with
// cells holding empty text. A cell whose formula gives empty text is thus counted by both COUNTA
// and COUNTBLANK, and the two need not add up to the size of the range.
void fnCount(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCountA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCountBlank(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The forms ending in A also take text and logical values from cells, text as 0 and TRUE as 1. For
// cells holding 2, 4 and a word, AVERAGE gives 6 / 2 = 3 and AVERAGEA gives 6 / 3 = 2.
void fnAverage(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAverageA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMax(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMaxA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMin(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMinA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The S form divides the squared deviations by n - 1 and the P form by n. For 1, 2, 3 the sum is
// 2, giving 1 and 0.667. A single value leaves the S form dividing by zero, while the P form gives
// 0.
void fnVar_S(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnVar_P(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnVarA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnVarPA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The standard deviations are the square roots of the four variances above, so the two groups have
// to agree on which values they count.
void fnStDev_S(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnStDev_P(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnStDevA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnStDevPA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// AVEDEV averages the absolute deviations from the mean, and DEVSQ sums their squares without
// dividing: 1, 2, 3 give 0.667 and 2.
void fnAveDev(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnDevSq(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The sample form has (n - 1)(n - 2) in a divisor and so needs at least three values. Both forms
// also divide by the deviation, which is zero when the values are all equal.
void fnSkew(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSkew_P(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMedian(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The position is counted from 1, and duplicates keep separate places: in 5, 5, 3 the second
// largest is 5 and the third is 3.
void fnLarge(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSmall(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The inclusive form interpolates at rank 1 + k(n - 1) and the exclusive one at k(n + 1). For 1,
// 2, 3, 4 and k = 0.25 the ranks, and here the results, are 1.75 and 1.25. The exclusive form has
// no answer for k = 0 or 1, where the rank falls outside the data.
void fnPercentile_Inc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnPercentile_Exc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// Quartile q is the percentile at q / 4, so these must stay in step with the two percentile forms.
// The exclusive form accepts 1 to 3, as 0 and 4 would mean k = 0 and k = 1.
void fnQuartile_Inc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnQuartile_Exc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The two differ on ties only. In 7, 5, 5, 3 ranked from the largest, both fives get 2 from
// RANK.EQ and 2.5 from RANK.AVG, and the 3 gets 4 from either.
void fnRank_Eq(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRank_Avg(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// For 1, 1, 2, 2, 3 the single form gives 1 and the multiple form gives the vertical array 1, 2.
// Data without a repeated value has no mode and gives "#N/A".
void fnMode_Sngl(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMode_Mult(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The geometric mean is defined here for positive numbers only: 2 and 8 give 4, and a zero or
// negative value is an error.
void fnGeoMean(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// SUBTOTAL leaves out cells that hold subtotals themselves, so that a grand total does not count
// them twice. Its operation numbers come in two sets, 1 to 11 and 101 to 111, and the second also
// leaves out rows hidden by hand.
void fnSubTotal(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCountIf(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCountIfs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The argument order changes between the two forms: SUMIF has the summed range last and optional,
// while SUMIFS has it first, ahead of the range and criterion pairs. The averaging pair below
// differs in the same way.
void fnSumIf(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSumIfs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAverageIf(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAverageIfs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// DATE carries months and days that are out of range into the next unit: year 2023, month 14, day
// 1 is 1 February 2024.
void fnDate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnDateValue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnTimeValue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnTime(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// NOW, and TODAY below, depend on the clock and not on any cell, so a result goes stale without a
// change in the sheet.
void fnNow(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnToday(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnDay(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMonth(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnYear(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The time of day is the fraction of the serial: 0.75 is 18:00 whatever the whole part is.
void fnHour(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMinute(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSecond(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnDatedif(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// DAYS takes the end date first, whereas DAYS360 takes the start date first. Swapped arguments
// change the sign and raise no error.
void fnDays(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnDays360(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// EDATE keeps the day of the month unless the target month is too short: 31 January plus one month
// is the last day of February. EOMONTH goes to the last day whatever day it starts from.
void fnEDate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnEOMonth(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnWeekDay(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// By default WEEKNUM calls the week holding 1 January week 1, while the ISO week 1 is the one with
// the first Thursday. For Friday 1 January 2021 they give 1 and 53.
void fnWeekNum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsoWeekNum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// NETWORKDAYS counts both end dates, so Monday to Friday is 5. WORKDAY does not count its start,
// so Monday plus 4 is Friday. The Intl forms let the caller choose which weekdays are the weekend.
void fnNetWorkDays(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnNetWorkDays_Intl(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnWorkDay(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnWorkDay_Intl(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnYearFrac(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAnd(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnOr(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// XOR over several values is true when an odd number of them are true, so three TRUE values give
// TRUE.
void fnXor(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnTrue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnFalse(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnNot(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIf(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// IFERROR replaces every error value, IFNA only "#N/A"; ISERR and ISNA below divide the errors
// along the same line.
void fnIfError(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIfNA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsBlank(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsErr(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsError(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsNA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsLogical(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsNumber(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsText(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsNonText(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsEven(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsOdd(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIsRef(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnN(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnNA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// When the last argument is omitted the match is approximate and relies on the first column being
// in ascending order. The column to return is counted from 1 within the table, not within the
// sheet.
void fnVLookup(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnHLookup(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnLookup(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The match type decides the order the data must have. Type 1 wants ascending data and finds the
// last value not above the target, so 25 in 10, 20, 30 gives 2. Type 0 needs no order, and type -1
// wants descending data.
void fnMatch(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIndex(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// OFFSET and INDIRECT work out their target during evaluation, so the cells they read cannot be
// told from the formula's text alone.
void fnOffset(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnIndirect(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAddress(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAreas(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnChoose(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRow(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnColumn(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRows(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnColumns(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnFormulaText(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnTranspose(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAbs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAcos(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAsin(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAtan(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// ACOT has results between 0 and pi, so ACOT(-1) is 3pi/4. Taking the arctangent of 1/x would give
// -pi/4 instead.
void fnAcot(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAcosh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAsinh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAtanh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnAcoth(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCos(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSin(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnTan(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCosh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSinh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnTanh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCot(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCoth(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCsc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCsch(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSec(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSech(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnDegrees(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRadians(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnExp(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnLn(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnLog10(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSqrt(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSqrtPi(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSign(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// INT rounds toward negative infinity and TRUNC toward zero: -2.5 becomes -3 and -2.
void fnInt(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnPi(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRand(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// ATAN2 takes x first and y second, the reverse of std::atan2, so the arguments have to be swapped
// when passed on.
void fnAtan2(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnLog(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnPower(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// MOD takes the sign of the divisor, unlike std::fmod, while QUOTIENT drops the fraction. For -3
// and 2 they give 1 and -1, so the pair does not rebuild the number when signs differ.
void fnMod(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnQuotient(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// A double holds factorials up to 170. FACTDOUBLE steps by two: 7 gives 7 * 5 * 3 * 1 = 105.
void fnFact(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnFactDouble(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// COMBINA allows repeats and equals COMBIN(n + k - 1, k): for 4 and 2 the results are 6 and 10.
void fnCombin(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCombinA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// EVEN and ODD round away from zero: EVEN(-1) is -2, and ODD(0) is 1.
void fnEven(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnOdd(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnBase(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnDecimal(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// Halves go away from zero, so -2.5 rounds to -3, and a negative digit count rounds left of the
// point: 1234 with -2 gives 1200.
void fnRound(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRoundDown(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRoundUp(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnTrunc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCeiling(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnFloor(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// For negative numbers an optional mode sets the direction: -5.5 in steps of 2 goes up to -4 by
// default and to -6 with a nonzero mode.
void fnCeiling_Math(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnFloor_Math(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCeiling_Precise(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnFloor_Precise(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMRound(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRandBetween(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// The first matrix needs as many columns as the second has rows; 2x3 by 3x1 gives 2x1.
void fnMMult(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnChar(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnClean(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnCode(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnConcatenate(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnDollar(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnFixed(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnExact(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// FIND respects case and takes the mask characters literally, while SEARCH ignores case and
// accepts wildcards. Both count positions from 1.
void fnFind(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSearch(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnLeft(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRight(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnLen(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnLower(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnUpper(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnProper(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnMid(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// REPLACE works by position and length, SUBSTITUTE by matching text.
void fnReplace(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnRept(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnSubstitute(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnT(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnText(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
// TRIM also shortens inner runs of spaces to one, which an ordinary trim of both ends does not.
void fnTrim(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
void fnValue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);
