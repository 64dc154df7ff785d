/*
 * Turns cell values into display text through parsed format codes, and builds or translates such
 * codes. A value goes through the Format overloads to one virtual Format, where the parsed format
 * fills a local result that is then handed to the caller's. FormatValue takes the same path from
 * the code's text, by way of a per-thread cache of parsed formats, the only state kept here
 * between calls. The later helpers work on codes as text: the section splitter feeds the number
 * pattern converter, and the date pattern converter supplies the default code of a date-time
 * value. Some routines read the platform's default locale settings on each call, so their results
 * follow that locale.
 */
#include "spreadsheet/model/SpreadSheetNumberFormat.h"

#include <cmath>
#include <map>
#include <utility>

#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/NumberFormat.h"
#include "spreadsheet/model/NumberFormatParser.h"

// ---------------------------------------------------------------------------------------------
// Formats

bool TdxSpreadSheetCustomNumberFormat::IsDateTime() const {
  return GetValueType() == TdxNumberFormatType::nftDateTime;
}
bool TdxSpreadSheetCustomNumberFormat::IsNumeric() const {
  return GetValueType() == TdxNumberFormatType::nftNumeric;
}
bool TdxSpreadSheetCustomNumberFormat::IsText() const {
  return GetValueType() == TdxNumberFormatType::nftText;
}

void TdxSpreadSheetCustomNumberFormat::Format(const platform::Variant& AValue,
                                              const platform::FormatSettings& AFormatSettings,
                                              TdxSpreadSheetNumberFormatResult& AResult) const {
  Format(AValue, dxSpreadSheetNumberFormat::GetDataTypeFromVariant(AValue), AResult, AFormatSettings,
         TdxSpreadSheetDateTimeSystem::dts1900);
}

namespace {

// Settings made from plain locale values; built without reading any locale.
class TdxSpreadSheetTemporaryFormatSettings : public TdxSpreadSheetCustomFormatSettings {
 public:
  TdxSpreadSheetTemporaryFormatSettings(const platform::FormatSettings& AData,
                                        TdxSpreadSheetDateTimeSystem ASystem)
      : TdxSpreadSheetCustomFormatSettings(NoUpdate{}) {
    // The base is built with NoUpdate, so these two assignments are what give the object its
    // locale data and date system.
    Data = AData;
    DateTimeSystem = ASystem;
  }
};

}  // namespace

void TdxSpreadSheetCustomNumberFormat::Format(const platform::Variant& AValue,
                                              TdxSpreadSheetCellDataType AValueType,
                                              TdxSpreadSheetNumberFormatResult& AResult,
                                              const platform::FormatSettings& AFormatSettings,
                                              TdxSpreadSheetDateTimeSystem ADateTimeSystem) const {
  // Lives only for this call; an override of the virtual Format must not keep a reference to the
  // settings it is given.
  const TdxSpreadSheetTemporaryFormatSettings settings(AFormatSettings, ADateTimeSystem);
  Format(AValue, AValueType, AResult, settings);
}

TdxSpreadSheetNumberFormat::TdxSpreadSheetNumberFormat(const String& AFormatCode, int32_t AFormatCodeId) {
  // A null result is how the parser reports an invalid code. General takes its place at once, so
  // FFormat is never null after construction and the other methods use it without a check.
  FFormat = TdxNumberFormatParser::Parse(AFormatCode, AFormatCodeId);
  if (!FFormat) {
    FFormat = std::make_unique<TdxGeneralNumberFormat>();
    FIsValid = false;
  }
}

// Defined here because the header only declares TdxNumberFormat, and unique_ptr needs the complete
// type to delete it.
TdxSpreadSheetNumberFormat::~TdxSpreadSheetNumberFormat() = default;

TdxNumberFormatType TdxSpreadSheetNumberFormat::GetValueType() const { return FFormat->GetValueType(); }

bool TdxSpreadSheetNumberFormat::IsTime() const { return FFormat->IsTimeFormat(); }

// The type is tested first because Format marks all output of a text format as text, whatever the
// parsed format itself would answer.
bool TdxSpreadSheetNumberFormat::ShowsNumbersAsNumbers() const {
  return FFormat->GetValueType() != TdxNumberFormatType::nftText && FFormat->ShowsNumbersAsNumbers();
}

void TdxSpreadSheetNumberFormat::Format(const platform::Variant& AValue,
                                        TdxSpreadSheetCellDataType AValueType,
                                        TdxSpreadSheetNumberFormatResult& AResult,
                                        const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // Callers may reuse one result for many cells; without the reset, a colour or error mark of the
  // previous value could remain.
  AResult.Reset();
  // A formula has no display type of its own, so the type of its computed value decides: a formula
  // that yields a Double is formatted as cdtFloat.
  if (AValueType == TdxSpreadSheetCellDataType::cdtFormula)
    AValueType = dxSpreadSheetNumberFormat::GetDataTypeFromVariant(AValue);
  // Declared outside the try block so that the handler can still reach the colour and text built
  // before the exception.
  TdxNumberFormatResult result;
  try {
    FFormat->Format(AValue, AValueType, result, AFormatSettings);
    AResult.Color = result.Color;
    AResult.IsError = result.IsError;
    AResult.IsText = result.IsText;
    AResult.Text = std::move(result.Text());
    // Comes after the copy of IsText so that a text format overrides whatever mark the parsed
    // format has set.
    if (FFormat->GetValueType() == TdxNumberFormatType::nftText) AResult.IsText = TdxDefaultBoolean::bTrue;
  } catch (const std::exception&) {
    // The display of a cell never fails; what was built so far stays, marked as an error.
    AResult.Color = result.Color;
    AResult.Text = result.Text();
    AResult.IsError = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Shared routines

namespace dxSpreadSheetNumberFormat {

namespace {

// Parsed formats of FormatValue, per thread because the engine keeps no locks.
TdxSpreadSheetNumberFormat& CachedFormat(const String& AFormatCode) {
  // Bounds the memory of a thread that meets many different codes. The returned reference points
  // into the cache and holds only until a later call empties it, so use it at once and don't store
  // it.
  constexpr size_t kMaxEntries = 256;
  thread_local std::map<String, std::unique_ptr<TdxSpreadSheetNumberFormat>> cache;
  const auto it = cache.find(AFormatCode);
  if (it != cache.end()) return *it->second;
  // Reached only on a miss, so a code already in the cache never causes it to be emptied. All
  // entries go together, with no record of which were used last.
  if (cache.size() >= kMaxEntries) cache.clear();
  auto& entry = cache[AFormatCode];
  entry = std::make_unique<TdxSpreadSheetNumberFormat>(AFormatCode, -1);
  return *entry;
}

class TdxDefaultFormatSettings : public TdxSpreadSheetCustomFormatSettings {
 public:
  TdxDefaultFormatSettings() : TdxSpreadSheetCustomFormatSettings(NoUpdate{}) {
    // Copied at construction. FormatValueByCode builds a new object per call, so a change of the
    // default locale takes effect with the next call.
    Data = platform::FormatSettings::Default();
    DateTimeSystem = TdxSpreadSheetDateTimeSystem::dts1900;
  }
};

// Fixed notation with at most ADecimals decimals (fewer when they are zeros), half away from zero.
String FixedText(TdxNumberFormatDigits ADigits, int32_t ADecimals, Char ADecimalSeparator) {
  // The digits are passed by value because rounding changes them. Rounding must come before the
  // sign test below: -0.001 with two decimals rounds to zero and gives "0", not "-0".
  ADigits.Round(ADecimals);
  const String integer = ADigits.IntegerDigits();
  const String decimals = ADigits.DecimalDigits();
  String text;
  if (ADigits.Negative && !ADigits.IsZero()) text.push_back(u'-');
  if (integer.empty())
    text.push_back(u'0');
  else
    text += integer;
  if (!decimals.empty()) {
    text.push_back(ADecimalSeparator);
    text += decimals;
  }
  return text;
}

// "0.#####E+00": one digit, up to five decimals, the exponent's sign and at least two digits.
String ScientificText(TdxNumberFormatDigits digits, Char ADecimalSeparator) {
  // Zero has no leading digit to take an exponent from, so its text is fixed.
  if (digits.IsZero()) return String(u"0E+00");
  // Exponent counts the digits before the decimal point. Setting it to 1 leaves one such digit,
  // and the rest of the count moves to the printed power: 123456789012 has Exponent 12, so it
  // becomes 1.23457 with power 11, shown as "1.23457E+11".
  int32_t exponent = digits.Exponent - 1;
  digits.Exponent = 1;
  digits.Round(5);
  if (digits.Exponent > 1) {  // 9.999999 rounded up to 10
    exponent += digits.Exponent - 1;
    digits.Exponent = 1;
  }
  String text;
  if (digits.Negative) text.push_back(u'-');
  const String integer = digits.IntegerDigits();
  text += integer.empty() ? String(u"0") : integer;
  const String decimals = digits.DecimalDigits();
  if (!decimals.empty()) {
    text.push_back(ADecimalSeparator);
    text += decimals;
  }
  text.push_back(u'E');
  text.push_back(exponent < 0 ? u'-' : u'+');
  // The sign is already written, so only the magnitude is converted; a single digit is padded, as
  // in "1.5E-09".
  const String power = platform::IntToStr(exponent < 0 ? -exponent : exponent);
  if (power.size() < 2) text.push_back(u'0');
  text += power;
  return text;
}

}  // namespace

void FormatValue(const platform::Variant& AValue, const String& AFormatCode,
                 const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                 TdxSpreadSheetNumberFormatResult& AResult) {
  // The cache key is the code alone. The settings are passed anew on each call, so one parsed
  // format serves callers with different settings.
  CachedFormat(AFormatCode).Format(AValue, GetDataTypeFromVariant(AValue), AResult, AFormatSettings);
}

void FormatValueByCode(const platform::Variant& AValue, const String& AFormatCode,
                       TdxSpreadSheetNumberFormatResult& AResult) {
  const TdxDefaultFormatSettings settings;
  FormatValue(AValue, AFormatCode, settings, AResult);
}

// Never yields cdtCurrency or cdtFormula: a variant doesn't carry that distinction, so a caller
// that needs it must pass the type itself. Variant types not listed here count as strings.
TdxSpreadSheetCellDataType GetDataTypeFromVariant(const platform::Variant& AValue) {
  using T = TdxSpreadSheetCellDataType;
  switch (AValue.Type()) {
    case platform::VariantType::Int64:
      return T::cdtInteger;
    case platform::VariantType::Double:
      return T::cdtFloat;
    case platform::VariantType::Date:
      return T::cdtDateTime;
    case platform::VariantType::Boolean:
      return T::cdtBoolean;
    case platform::VariantType::Error:
      return T::cdtError;
    default:
      return T::cdtString;
  }
}

bool IsNumericValueType(TdxSpreadSheetCellDataType AValueType) {
  // Relies on the order of the enum: the numeric types must stay between cdtError and cdtString,
  // and a new type placed there becomes numeric.
  return AValueType > TdxSpreadSheetCellDataType::cdtError &&
         AValueType < TdxSpreadSheetCellDataType::cdtString;
}

void FormatNumberAsGeneral(const TdxSpreadSheetCustomFormatSettings& AFormatSettings, String& AText,
                           double AValue) {
  const Char separator = AFormatSettings.Data.DecimalSeparator;
  // Infinity and NaN have no digits to expand, so they leave here with the number error text.
  if (!std::isfinite(AValue)) {
    AText = GetResourceString(serNumError);
    return;
  }
  const double a = std::fabs(AValue);
  // One expansion to 15 significant digits serves every rounding below.
  const TdxNumberFormatDigits digits = TdxNumberFormatDigits::Expand(AValue, 15, 400);
  // The copy without sign is used for measuring lengths, so that a minus doesn't count as a
  // character and -1e-9 takes the same notation as 1e-9.
  TdxNumberFormatDigits magnitude = digits;
  magnitude.Negative = false;
  bool scientific = (a >= 1 && a > 1e11) || (a > 0 && a < 1e-10);
  // Near the lower limit the length decides. 1e-9 gives "0.000000001", 11 characters, and stays
  // fixed; 1.5e-9 would need 12 and becomes "1.5E-09".
  if (!scientific && (a == 0 || (a >= 1e-10 && a < 1e-8)))
    scientific = FixedText(magnitude, 12, separator).size() > 11;
  if (scientific) {
    AText = ScientificText(digits, separator);
    return;
  }
  TdxNumberFormatDigits whole = magnitude;
  // Integer digits are counted after rounding to a whole number, so a value that rounds up to one
  // more digit, such as 99999.9999 to 100000, is measured with six.
  whole.Round(0);
  const int32_t integerLength = std::max(static_cast<int32_t>(whole.IntegerDigits().size()), 1);
  // Integer digits and decimals share a budget of ten: 1234.56789123 has four integer digits,
  // leaving six decimals, and shows 1234.567891. The lower bound of 0 matters from eleven integer
  // digits on, where the difference would be negative: 12345678901.5 shows 12345678902.
  AText = FixedText(digits, std::max(10 - integerLength, 0), separator);
}

bool TryTextToNumber(const String& AText, double& AValue) {
  const platform::FormatSettings& settings = platform::FormatSettings::Default();
  // The number is tried first, so a text that could be read both as a number and as a date is a
  // number.
  if (platform::TryStrToFloat(AText, AValue, settings)) return true;
  return dxTryStrToDateTime(AText, AValue, settings);
}

}  // namespace dxSpreadSheetNumberFormat

// ---------------------------------------------------------------------------------------------
// Currency codes

namespace {

String CurrencyText(const String& ACurrency, bool AQuoted) {
  // Quotes make the currency literal, so its letters can't act as format characters. An empty
  // currency stays empty instead of leaving a pair of quotes in the code.
  if (AQuoted && !ACurrency.empty()) return u"\"" + ACurrency + u"\"";
  return ACurrency;
}

}  // namespace

String TdxSpreadSheetCurrencyFormatHelper::GetPositiveFormat(const String& ACurrency, const String& APattern,
                                                             bool AQuoted, int32_t ACurrencyFormat) {
  return platform::PositiveCurrencyLayout(APattern, CurrencyText(ACurrency, AQuoted), ACurrencyFormat);
}

String TdxSpreadSheetCurrencyFormatHelper::GetNegativeFormat(const String& ACurrency, const String& APattern,
                                                             bool AQuoted, int32_t ANegCurrFormat) {
  const String c = CurrencyText(ACurrency, AQuoted);
  const String& p = APattern;
  // A leading fill stays right after the currency so that the sign and digits are pushed right.
  if ((ANegCurrFormat == 0 || ANegCurrFormat == 1 || ANegCurrFormat == 14) && p.size() >= 2 && p[0] == u'*') {
    // A fill is the asterisk plus the character it repeats, hence the size check of 2. With
    // currency $ and pattern "* #,##0", order 1 gives "$* -#,##0", while orders 0 and 14 give "$*
    // (#,##0)".
    const String fill = p.substr(0, 2), rest = p.substr(2);
    const String open = ANegCurrFormat == 1 ? String(u"-") : String(u"(");
    const String close = ANegCurrFormat == 1 ? String() : String(u")");
    return c + fill + open + rest + close;
  }
  return platform::NegativeCurrencyLayout(p, c, ANegCurrFormat);
}

String TdxSpreadSheetCurrencyFormatHelper::GetFormat(const TdxSpreadSheetFormatSettings& ASettings,
                                                     const String& APattern) {
  // ASettings.CurrencyFormat is the currency's text, while ASettings.Data.CurrencyFormat and
  // NegCurrFormat are numbers that choose the order of sign, currency and value.
  return GetPositiveFormat(ASettings.CurrencyFormat, APattern, true, ASettings.Data.CurrencyFormat) +
         u";[Red]" +
         GetNegativeFormat(ASettings.CurrencyFormat, APattern, true, ASettings.Data.NegCurrFormat);
}

bool TdxSpreadSheetCurrencyFormatHelper::IsCurrencySymbolFollowsValue(int32_t ANegFormatCode) {
  // The listed orders put the currency before the value, as 1 does in "-$1.1"; order 5, "-1.1$",
  // falls to the default. A number outside the known orders also answers true.
  switch (ANegFormatCode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 9:
    case 11:
    case 12:
    case 14:
      return false;
    default:
      return true;
  }
}

// ---------------------------------------------------------------------------------------------
// Sections, default date codes, display patterns

void TdxSpreadSheetNumberFormatSplitter::Split(const String& AFormatCode, std::vector<String>& AList) {
  AList.clear();
  // An empty code has no sections at all, whereas a non-empty one has one more than its splitting
  // semicolons: "0;" gives "0" and an empty section.
  if (AFormatCode.empty()) return;
  bool inQuotes = false, escaped = false;
  String section;
  for (Char c : AFormatCode) {
    if (c == u'"') {
      // A quote after a backslash is a plain character and neither opens nor closes a quoted text.
      if (!escaped) inQuotes = !inQuotes;
      escaped = false;
    } else if (c == u'\\' && !inQuotes) {
      // Toggled rather than set, so a doubled backslash cancels out and a semicolon after it
      // splits again. Inside quotes a backslash has no such effect and takes the branch below.
      escaped = !escaped;
    } else {
      if (c == u';' && !escaped && !inQuotes) {
        AList.push_back(std::move(section));
        // A moved-from string has an unspecified value, so it is cleared before the next section
        // is collected.
        section.clear();
        continue;
      }
      escaped = false;
    }
    // Quotes and backslashes stay in the section, since whoever reads it next needs them to tell
    // literals from format characters.
    section.push_back(c);
  }
  AList.push_back(std::move(section));
}

String TdxSpreadSheetDateTimeFormatHelper::GetDefaultFormat(double AValue) {
  const platform::FormatSettings& settings = platform::FormatSettings::Default();
  const double whole = std::trunc(AValue);
  // A time typed to the second or the millisecond shows them: the short time would hide them.
  const double milliseconds = std::round((AValue - whole) * 86400000.0);
  const bool toTheSecond = std::fmod(milliseconds, 1000.0) == 0;
  String pattern;
  // No whole days means a time alone. 0.5 is 43200000 ms, a full minute, and takes the short time;
  // thirty seconds later it takes the long time. Zero itself also counts as a time.
  if (whole == 0) {
    if (std::fmod(milliseconds, 60000.0) == 0)
      pattern = settings.ShortTimeFormat;
    else
      pattern = settings.LongTimeFormat + (toTheSecond ? u"" : u".zzz");
  } else if (AValue == whole) {
    pattern = settings.ShortDateFormat;
  } else {
    // "C" is expanded by the converter into the short date and the long time, since the value has
    // a fraction on this branch.
    pattern = toTheSecond ? u"C" : u"C.zzz";
  }
  return TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(pattern, AValue);
}

namespace {

String ReplaceAmPm(const String& APattern) {
  String result;
  for (size_t i = 0; i < APattern.size();) {
    if (i + 4 <= APattern.size()) {
      bool match = true;
      static const char kAmPm[] = "ampm";
      for (size_t k = 0; k < 4 && match; ++k) {
        Char c = APattern[i + k];
        // Lowers ASCII capitals only, so the match ignores case while other characters are
        // compared as they are.
        if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c + 32);
        match = c == static_cast<Char>(kAmPm[k]);
      }
      if (match) {
        result += u"AM/PM";
        i += 4;
        continue;
      }
    }
    result.push_back(APattern[i++]);
  }
  return result;
}

String ConvertDateTimePattern(const String& APattern, double AValue, int32_t ADepth) {
  const platform::FormatSettings& settings = platform::FormatSettings::Default();
  // Locale patterns may name each other ("C" holds the short date); a pattern naming itself
  // must not recurse without end.
  auto nested = [&](const String& APatternOfLocale) {
    return ADepth >= 3 ? String() : ConvertDateTimePattern(APatternOfLocale, AValue, ADepth + 1);
  };
  // Done before the loop, which copies "AM/PM" unchanged because none of its characters has a case
  // in the switch.
  const String pattern = ReplaceAmPm(APattern);
  String result;
  for (size_t i = 0; i < pattern.size();) {
    const Char c = pattern[i];
    if (c == u'\'' || c == u'"') {
      // Quoted literal text of a locale pattern ("'г'."): kept as quoted text of the code, not
      // shown with its quotes.
      const size_t close = pattern.find(c, i + 1);
      // With no closing quote, the rest of the pattern is the literal, and the quote added below
      // still closes it in the result.
      const size_t end = close == String::npos ? pattern.size() : close;
      result.push_back(u'"');
      result.append(pattern, i + 1, end - i - 1);
      result.push_back(u'"');
      i = close == String::npos ? pattern.size() : close + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case u'C':
        result += nested(settings.ShortDateFormat);
        // The time is added only when the value has one, so a whole day shows just the date.
        if (AValue - std::floor(AValue) > 0) result += u" " + nested(settings.LongTimeFormat);
        break;
      case u'D':
      case u'd':
        // Up to four letters are day codes and are copied in lower case. Five stand for the whole
        // short date and six or more for the long date, as in the platform's patterns.
        if (run <= 4)
          result.append(run, u'd');
        else if (run == 5)
          result += nested(settings.ShortDateFormat);
        else
          result += nested(settings.LongDateFormat);
        break;
      case u'N':
      case u'n':
        // The platform writes minutes as n, format codes write them as m: "hh:nn" becomes "hh:mm".
        result.append(run, u'm');
        break;
      case u'T':
      case u't':
        result += run == 1 ? u"h:mm" : u"h:mm:ss";
        break;
      case u'Z':
      case u'z':
        // The character before the milliseconds is taken as their separator and replaced by a
        // point, so "ss.zzz" and "ss,zzz" both become "ss.000". A digit is no separator and stays.
        if (!result.empty() && !(result.back() >= u'0' && result.back() <= u'9')) result.pop_back();
        result.push_back(u'.');
        result.append(run, u'0');
        break;
      default:
        result.append(run, c);
        break;
    }
    i += run;
  }
  return result;
}

bool IsPlaceholder(Char AChar) { return AChar == u'#' || AChar == u'0'; }

// ",0" becomes "#,##0": the group separator ends up with three placeholders after it and one
// before it.
void ApplyGroupingRule(String& AText) {
  // Works only on the end of the text, which must be a comma followed by placeholders alone;
  // anything else is left unchanged.
  size_t trailing = 0;
  while (trailing < AText.size() && IsPlaceholder(AText[AText.size() - 1 - trailing])) ++trailing;
  if (trailing == AText.size() || AText[AText.size() - 1 - trailing] != u',') return;
  size_t comma = AText.size() - 1 - trailing;
  size_t after = trailing;
  // Placeholders before the comma are moved behind it first, and # is inserted only for those
  // still lacking. "000,0" becomes "0,000" by two swaps with nothing added.
  while (after < 3 && comma > 0 && IsPlaceholder(AText[comma - 1])) {
    std::swap(AText[comma - 1], AText[comma]);
    --comma;
    ++after;
  }
  if (after < 3) AText.insert(comma + 1, 3 - after, u'#');
  if (comma == 0 || !IsPlaceholder(AText[comma - 1])) AText.insert(comma, 1, u'#');
}

}  // namespace

String TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(const String& APattern,
                                                                          double AValue) {
  return ConvertDateTimePattern(APattern, AValue, 0);
}

String TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(const String& AFormat) {
  std::vector<String> sections;
  // Converted section by section so that the semicolons between sections survive; the section
  // converter would turn them into literals.
  TdxSpreadSheetNumberFormatSplitter::Split(AFormat, sections);
  String result;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) result.push_back(u';');
    result += ConvertFloatValueDisplayFormatSection(sections[i]);
  }
  return result;
}

String TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormatSection(const String& ASection) {
  const String& s = ASection;
  const size_t n = s.size();
  String out;
  size_t i = 0;
  while (i < n) {
    const Char c = s[i];
    switch (c) {
      case u' ':
      case u'#':
      case u'+':
      case u'-':
      case u'.':
      case u'0':
      case u'E':
      case u'e':
        out.push_back(c);
        ++i;
        continue;
      case u'"':
      case u'\'': {
        const size_t close = s.find(c, i + 1);
        // Both kinds of quote become double quotes, the only ones that mark literal text in a
        // format code.
        out.push_back(u'"');
        if (close != String::npos) out += s.substr(i + 1, close - i - 1);
        out.push_back(u'"');
        i = close == String::npos ? n : close + 1;
        continue;
      }
      case u'%':
        // Escaped to remain a plain character: a bare percent sign in a format code multiplies the
        // shown value by 100.
        out += u"\\%";
        ++i;
        continue;
      case u',':
        ++i;
        // A comma right after the decimal point still asks for grouping, so it is moved before the
        // point: "0.,0" turns "0." into "0,", then "#,##0", and ends as "#,##0.0".
        if (!out.empty() && out.back() == u'.') {
          out.back() = u',';
          ApplyGroupingRule(out);
          out.push_back(u'.');
        } else {
          // The placeholders after the comma are collected first because the grouping rule counts
          // them at the end of the text. ",0.00" gives "#,##0" here, and the loop then copies
          // ".00".
          out.push_back(u',');
          while (i < n && IsPlaceholder(s[i])) out.push_back(s[i++]);
          ApplyGroupingRule(out);
        }
        continue;
      default:
        break;
    }
    // Gathers a run of literal text up to a quote, a placeholder, or a comma or point that a
    // placeholder follows. In "$,0.00" the run is just "$", so the comma still groups and the
    // result is "\$#,##0.00".
    size_t end = i + 1;
    while (end < n) {
      const Char e = s[end];
      if (e == u'"' || e == u'\'' || IsPlaceholder(e)) break;
      if ((e == u',' || e == u'.') && end + 1 < n && IsPlaceholder(s[end + 1])) break;
      ++end;
    }
    // Literals must be marked, or letters such as d or m would act as date codes. One character
    // takes a backslash and a longer run takes quotes: "0 kg" becomes 0 "kg".
    if (end - i == 1) {
      out.push_back(u'\\');
      out.push_back(c);
    } else {
      out.push_back(u'"');
      out.append(s, i, end - i);
      out.push_back(u'"');
    }
    i = end;
  }
  return out;
}
