#pragma once

#include <array>
#include <cstdint>

#include "platform/core/String.h"

namespace platform {

// The values of a locale that texts of numbers and dates follow: separators, date/time order and
// names, currency. File syntax always uses Invariant(); what the user sees and types uses the
// settings of a locale. Settings under a locale id carry that locale's currency symbol.
struct FormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  Char ListSeparator = u',';
  String ShortDateFormat = u"MM/dd/yyyy";
  String LongDateFormat = u"dddd, dd MMMM yyyy";
  String ShortTimeFormat = u"HH:mm";
  String LongTimeFormat = u"HH:mm:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"\u00A4";
  uint8_t CurrencyFormat = 0;  // layout of positive amounts 0..3 (PositiveCurrencyLayout)
  uint8_t NegCurrFormat = 0;   // layout of negative amounts 0..15 (NegativeCurrencyLayout)
  uint8_t CurrencyDecimals = 2;
  std::array<String, 12> ShortMonthNames;
  std::array<String, 12> LongMonthNames;
  // The long names as a date after its day number spells them (Russian "31 декабря"); equal to
  // LongMonthNames in languages that have no such form.
  std::array<String, 12> GenitiveMonthNames;
  // The short names as a date after its day number spells them (Russian "8 мая", where the month
  // alone reads "май"); equal to ShortMonthNames in languages that have no such form.
  std::array<String, 12> GenitiveShortMonthNames;
  std::array<String, 7> ShortDayNames;  // Sunday first
  std::array<String, 7> LongDayNames;
  uint32_t LocaleId = 0x007F;  // LCID; 0x007F is the invariant locale

  // The invariant settings: '.' decimal, ',' thousands, English names. A shared constant.
  static const FormatSettings& Invariant();
  // Settings of a Windows locale id (1033 en-US, 1049 ru-RU, ...), built from ICU's locale data.
  static FormatSettings ForLocale(uint32_t ALocaleId);
  // Settings of the process environment's locale (LC_ALL / LC_NUMERIC / LANG), read once.
  static const FormatSettings& Default();
  // Reads the environment now: the first of LC_ALL, LC_NUMERIC and LANG that is set names the
  // locale; "C", "POSIX", nothing or a locale without an id give the invariant rules under 1033.
  static FormatSettings FromEnvironment();
  // Replaces what Default() returns; tests use it to pin the user's settings.
  static void SetDefault(const FormatSettings& ASettings);
};

// Float <-> text: FloatToStr gives up to 15 significant digits and switches to exponent form
// ("1.5E20", "1E-5") when the exponent is below -4 or reaches the precision.
String FloatToStr(double AValue, const FormatSettings& ASettings = FormatSettings::Default());
// General: up to APrecision significant digits, exponent form as FloatToStr, at least ADigits
// exponent digits. Exponent: APrecision digits and an exponent of at least ADigits digits.
// Fixed, Number (grouped) and Currency: ADigits decimals; more integer digits than APrecision
// fall back to General.
enum class FloatFormat : uint8_t { General, Exponent, Fixed, Number, Currency };
String FloatToStrF(double AValue, FloatFormat AFormat, int32_t APrecision, int32_t ADigits,
                   const FormatSettings& ASettings = FormatSettings::Default());
// Places a currency symbol around an unsigned number text by the layouts of FormatSettings:
// CurrencyFormat 0..3 for positive values, NegCurrFormat 0..15 for negative ones.
String PositiveCurrencyLayout(const String& ANumber, const String& ASymbol, int32_t ALayout);
String NegativeCurrencyLayout(const String& ANumber, const String& ASymbol, int32_t ALayout);
// Text to float: leading/trailing blanks allowed, the settings' decimal separator, optional
// exponent; thousands separators are not accepted. Raises ConvertException
// ("'abc' is not a valid floating point value").
double StrToFloat(StringView AText, const FormatSettings& ASettings = FormatSettings::Default());
bool TryStrToFloat(StringView AText, double& AValue,
                   const FormatSettings& ASettings = FormatSettings::Default());
// Integer parsing (decimal, '$' or '0x' hex); raises ConvertException
// ("'abc' is not a valid integer value").
int64_t StrToInt64(StringView AText);
bool TryStrToInt64(StringView AText, int64_t& AValue);
int32_t StrToInt(StringView AText);
bool TryStrToInt(StringView AText, int32_t& AValue);

}  // namespace platform
