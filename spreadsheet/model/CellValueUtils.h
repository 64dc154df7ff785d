#pragma once

#include <cstdint>

#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheetCustomFormatSettings;

// Routines shared by the workbook model, the formula engine and the file formats for turning
// text into cell values and comparing values.

// The date value of 1904-01-01, the origin of the 1904 date system.
inline constexpr double dxSpreadSheetDate1904Origin = 1462;

// Typed or imported text as a cell value, by this order of tries: a text with "=" or '"' is no
// value; empty text is Null; a currency amount; a number (the settings' decimal separator, then
// the process's); the localized words for true and false; a date or time (in the settings' date
// system). AValueType, when given, receives the cell kind the value stands for (cdtCurrency for
// a currency amount, which the variant carries as a double). ADateNeedsYear refuses a day and a
// month without a year, which typing completes with the current year: in a file such a text is
// an amount or a code written before the year it would be read in.
bool TryTextToCellValue(const String& AText, platform::Variant& AValue,
                        const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                        TdxSpreadSheetCellDataType* AValueType = nullptr, bool ADateNeedsYear = false);
// A number written with its digits grouped ("-1,234.50", "1 000,50"): the settings' thousands
// separator only between groups of three digits before the decimal separator; where that
// separator is a no-break space, an ordinary space serves as well.
bool TryGroupedTextToNumber(const String& AText, const platform::FormatSettings& ASettings, double& AValue);
// A percentage as typed: a number as the settings write it (or the process's, or grouped)
// followed by "%", blanks allowed around the sign ("7,5%" under a decimal comma, "12 %").
// AValue is the number divided by 100; ADecimals counts the digits typed after the separator.
bool TryPercentTextToNumber(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                            double& AValue, int32_t& ADecimals);
bool TryCurrencyTextToNumber(const String& AText, double& AValue,
                             const TdxSpreadSheetCustomFormatSettings& AFormatSettings);
// Numbers that typing and CSV files write in forms of their own, each with the format that shows
// it so (empty: the cell's format stays):
// - a negative number in parentheses, "(100,34)" or "(1 234,50)": -100.34;
// - a duration of a day or more, "25:30" or "36:00:15" (hours past 23; under a day it is a time):
//   the fraction of days, shown "[h]:mm" or "[h]:mm:ss";
// - a fraction with its whole part, "2 1/3", "-1 1/2", "0 3/4", or without one where the text
//   starts with a blank ("  1/2", as a fraction format writes a value under one): shown "# ?/?"
//   with as many places as the denominator has digits. A lone "1/2" is left to the date reader.
bool TrySpecialTextToNumber(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                            double& AValue, String& AFormatCode);
// The numbers typing reads beyond TryTextToCellValue, in its order: grouped digits, a percentage,
// then the forms of TrySpecialTextToNumber; the value alone, without the format that shows it so.
// What formulas read from a text ("50%"*1, VALUE("1 234,5")) is what typing reads.
bool TryTypedTextToNumber(const String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                          double& AValue);
void RemoveThousandSeparators(String& AText, const TdxSpreadSheetCustomFormatSettings& AFormatSettings);
// A date and/or time in the order of the settings' short date format; retries with "/" or "-"
// as date separator when the settings' separator is "-", "." or "/". Without AYearRequired a day
// and a month alone are a date of the current year.
bool TryTextToDateTime(const String& AText, double& AValue,
                       const TdxSpreadSheetCustomFormatSettings& AFormatSettings, bool AYearRequired = false);
// The same with explicit locale values (no separator retries).
bool dxTryStrToDateTime(StringView AText, double& AValue, const platform::FormatSettings& ASettings,
                        bool AYearRequired = false);
// Days since 1899-12-30 of a calendar date; false for a date that does not exist.
bool dxTryEncodeDate(int32_t AYear, int32_t AMonth, int32_t ADay, double& AValue);
void dxDecodeDate(double ADateTime, int32_t& AYear, int32_t& AMonth, int32_t& ADay);

// The currency symbol the settings use (the syntax settings' own, else the locale's).
String dxSpreadSheetCurrencySymbol(const TdxSpreadSheetCustomFormatSettings& AFormatSettings);

bool IsNumericOrDateValue(const platform::Variant& AValue);
bool IsEmptyOrNullValue(const platform::Variant& AValue);
bool SameTextIgnoreCase(const String& A, const String& B);
// Three-way comparison (-1, 0, 1): blanks and numbers sort before text, text before logical values.
int32_t CompareFormulaValues(const platform::Variant& V1, const platform::Variant& V2, bool ACaseSensitive);
// The platform's variant order: Empty first, Null next, then by value.
int32_t dxVariantCompare(const platform::Variant& V1, const platform::Variant& V2);

double ValueToDateTime(TdxSpreadSheetDateTimeSystem ADateSystem, double AValue);
double DateTimeToValue(TdxSpreadSheetDateTimeSystem ADateSystem, double AValue);

// Drawing units: 9525 EMUs per pixel at 96 pixels per inch.
int32_t EmuToPixels(int64_t AEmu);
float EmuToPixelsF(int64_t AEmu);
TRect EmuRectToPixels(const TRect& AEmuRect);
int64_t PixelsToEmu(int32_t APixels);
int64_t PixelsToEmuF(float APixels);

// Date-time value as text with the locale's patterns (ICU letters: y, M, d, H, h, m, s, a and
// quoted literals): the short date, followed by the long time when there is a time part;
// ATimeOnly gives the long time alone.
String dxDateTimeToStr(double ADateTime, const platform::FormatSettings& ASettings, bool ATimeOnly = false);
String dxFormatDateTimePattern(StringView APattern, double ADateTime,
                               const platform::FormatSettings& ASettings);
