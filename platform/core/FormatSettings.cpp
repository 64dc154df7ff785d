/*
 * Converts numbers to text and back under a set of locale rules, and builds those rule sets from
 * ICU data. A double is first reduced to a sign, a digit string and a decimal exponent, and the
 * layout functions then work on that record alone, so rounding happens in one place. Parsing goes
 * the other way: text is checked by hand, unit by unit, before a value is produced. Settings start
 * from invariant English rules that ICU data overwrites where it is available. The process-wide
 * default is read without a lock once it exists, while replacing it takes a mutex and leaves
 * earlier objects in place, because callers hold references to them.
 */
#include "platform/core/FormatSettings.h"

#include <locale.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Exceptions.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double. Up to 17 significant digits (enough to identify any double) the
// value is first taken to 17 digits and then rounded half away from zero to the requested
// precision, so that Format('%.2f', 0.125) gives "0.13". More digits
// than 17 come from the exact binary value, rounded once: those digits are true, never padding.
namespace {

// A finite decimal value in normalized form: unless Digits is empty, its first digit is not zero.
// 12.5 is held as Digits "125" with Exponent 2, and 0.05 as "5" with Exponent -1. Zero carries no
// sign, so code that reads Digits[0] must test for empty first.
struct FloatRec {
  bool Negative = false;
  int32_t Exponent = 0;  // value = 0.Digits * 10^Exponent
  std::string Digits;    // no trailing zeros; empty for zero
};

// Longer digit strings are not cut from the 17-digit text but requested afresh from the exact
// value, see FloatToDecimal.
constexpr int32_t kMaxDigits = 17;
constexpr int32_t kMaxPrecision = 18;
// The digits of a fixed-point text: the integer part (at most the precision) and the decimals.
constexpr int32_t kMaxFixedDigits = kMaxPrecision + kMaxPrecision;

// ACount significant digits of |AValue|, correctly rounded; returns the decimal exponent.
int32_t SignificantDigits(double AValue, int32_t ACount, std::string& ADigits) {
  // to_chars, not printf: the process's locale (a decimal comma under ru_RU) must not reach
  // the digits.
  char buffer[64];
  // The fabs keeps a minus sign out of the buffer, so the first character is a digit. The largest
  // count passed in is kMaxFixedDigits, 36, which fits in 64 characters together with the point
  // and the exponent.
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(AValue),
                                  std::chars_format::scientific, ACount - 1)
                        .ptr;
  // buffer: d.ddd...e[+-]xx
  ADigits.clear();
  const char* p = buffer;
  for (; p != end && *p != 'e'; ++p)
    if (*p != '.') ADigits.push_back(*p);
  int32_t exponent = 0;
  // from_chars does not accept a leading plus, so it is stepped over; a minus is left for it to
  // read.
  if (p != end) std::from_chars(p + (p + 1 != end && p[1] == '+' ? 2 : 1), end, exponent);
  // Scientific notation puts one digit before the point and FloatRec puts none, hence the extra
  // one: 12.5 prints as 1.25e+01 and yields 2.
  return exponent + 1;
}

// APrecision caps the significant digits; ADecimals the digits after the decimal point.
FloatRec FloatToDecimal(double AValue, int32_t APrecision, int32_t ADecimals) {
  FloatRec rec;
  // Covers negative zero as well, which therefore prints without a sign.
  if (AValue == 0) return rec;
  rec.Negative = AValue < 0;
  std::string digits;
  rec.Exponent = SignificantDigits(AValue, kMaxDigits, digits);
  // The tighter of the two limits wins. 1234.5 has exponent 4, so two decimals allow 6 digits,
  // unless APrecision is smaller. The sum is taken in 64 bits, and it is negative when the value
  // lies well below the last decimal asked for.
  const int64_t wanted = std::min<int64_t>(APrecision, static_cast<int64_t>(rec.Exponent) + ADecimals);
  if (wanted > kMaxDigits) {
    // The digits are fetched again from AValue rather than extended, and the exponent is replaced
    // with them, because rounding at another length can carry into a new leading digit.
    rec.Exponent = SignificantDigits(AValue, static_cast<int32_t>(wanted), digits);
  } else {
    const int64_t keep = wanted;
    // Even the first digit lies beyond the place that decides the rounding: 0.05 with no decimals
    // has exponent -1, so keep is -1 and the result is zero. With keep equal to 0 the first digit
    // still decides, so 0.6 becomes 1.
    if (keep < 0) return FloatRec{};
    if (keep < static_cast<int64_t>(digits.size())) {
      // Only the first dropped digit is examined, which is what makes a tie go away from zero. For
      // 0.125 with two decimals the digits are 125 followed by zeros, keep is 2, and the 5 turns
      // 12 into 13.
      const bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
      digits.resize(static_cast<size_t>(keep));
      if (roundUp) {
        // Carries leftwards through the nines. 9.99 with one decimal keeps "99", which becomes
        // "00".
        int64_t i = keep - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
          digits[static_cast<size_t>(i)] = '0';
          --i;
        }
        if (i >= 0) {
          ++digits[static_cast<size_t>(i)];
        } else {
          // The carry ran past the first digit, or no digit was kept at all. The new leading 1
          // moves the point one place: "00" with exponent 1 becomes "100" with exponent 2, which
          // is 10.
          digits.insert(digits.begin(), '1');
          ++rec.Exponent;
        }
      }
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // A value that rounds to nothing is returned as a fresh record, which also drops the sign:
  // -0.001 with two decimals gives "0.00" and not "-0.00".
  if (digits.empty()) return FloatRec{};
  rec.Digits = std::move(digits);
  return rec;
}

char DigitAt(const FloatRec& ARec, int64_t AIndex) {
  return AIndex >= 0 && AIndex < static_cast<int64_t>(ARec.Digits.size())
             ? ARec.Digits[static_cast<size_t>(AIndex)]
             : '0';
}

// AMinDigits pads with zeros and never cuts: exponent 3 with a minimum of 3 gives "E+003" when the
// sign is forced, and exponent 120 with a minimum of 2 still shows all three digits.
void AppendExponent(String& AResult, int32_t AExponent, int32_t AMinDigits, bool AAlwaysSign) {
  AResult.push_back(u'E');
  if (AExponent < 0)
    AResult.push_back(u'-');
  else if (AAlwaysSign)
    AResult.push_back(u'+');
  String digits = UIntToStr(static_cast<uint64_t>(std::abs(AExponent)));
  for (int32_t i = static_cast<int32_t>(digits.size()); i < AMinDigits; ++i) AResult.push_back(u'0');
  AResult += digits;
}

// The shortest layout, with no trailing zeros, since FloatRec has none. ARec must already be
// rounded to APrecision digits; here APrecision only decides between plain and scientific
// notation.
String FormatGeneral(const FloatRec& ARec, int32_t APrecision, int32_t AMinExpDigits,
                     const FormatSettings& ASettings) {
  if (ARec.Digits.empty()) return u"0";
  String result;
  if (ARec.Negative) result.push_back(u'-');
  const int32_t count = static_cast<int32_t>(ARec.Digits.size());
  const int32_t exponent = ARec.Exponent;
  // Plain notation covers integer parts of up to APrecision digits and at most three zeros after
  // the point. 0.0001 has exponent -3 and stays plain, while 0.00001 has exponent -4 and becomes
  // "1E-5". With precision 15, 1E15 has exponent 16 and goes scientific too.
  if (exponent > APrecision || exponent < -3) {
    result.push_back(static_cast<Char>(ARec.Digits[0]));
    if (count > 1) {
      result.push_back(ASettings.DecimalSeparator);
      for (int32_t i = 1; i < count; ++i)
        result.push_back(static_cast<Char>(ARec.Digits[static_cast<size_t>(i)]));
    }
    AppendExponent(result, exponent - 1, AMinExpDigits, false);
    return result;
  }
  if (exponent <= 0) {
    result.push_back(u'0');
    result.push_back(ASettings.DecimalSeparator);
    // One zero for each step of a negative exponent: -3 writes "0.000" ahead of the digits.
    for (int32_t i = exponent; i < 0; ++i) result.push_back(u'0');
    for (char c : ARec.Digits) result.push_back(static_cast<Char>(c));
    return result;
  }
  // DigitAt fills in the zeros that were stripped from round numbers: 1200 is stored as "12" with
  // exponent 4.
  for (int32_t i = 0; i < exponent; ++i) result.push_back(static_cast<Char>(DigitAt(ARec, i)));
  if (count > exponent) {
    result.push_back(ASettings.DecimalSeparator);
    for (int32_t i = exponent; i < count; ++i)
      result.push_back(static_cast<Char>(ARec.Digits[static_cast<size_t>(i)]));
  }
  return result;
}

// APrecision counts all mantissa digits including the one before the point, and missing ones are
// written as zeros. 1234.5 with precision 4 and a minimum of 3 exponent digits gives "1.235E+003".
String FormatExponent(const FloatRec& ARec, int32_t APrecision, int32_t AMinExpDigits,
                      const FormatSettings& ASettings) {
  String result;
  if (ARec.Negative) result.push_back(u'-');
  result.push_back(static_cast<Char>(DigitAt(ARec, 0)));
  if (APrecision > 1) {
    result.push_back(ASettings.DecimalSeparator);
    for (int32_t i = 1; i < APrecision; ++i) result.push_back(static_cast<Char>(DigitAt(ARec, i)));
  }
  // Zero has no digits to normalize, so its exponent is written as 0 instead of being derived from
  // the record, which would give -1.
  AppendExponent(result, ARec.Digits.empty() ? 0 : ARec.Exponent - 1, AMinExpDigits, true);
  return result;
}

// The digits without sign: integer part (grouped when AThousands) and ADecimals decimals.
String FormatFixedDigits(const FloatRec& ARec, int32_t ADecimals, bool AThousands,
                         const FormatSettings& ASettings) {
  String result;
  // An empty record counts as exponent 0, so zero takes the "0" branch and its decimals all come
  // from DigitAt as zeros.
  const int32_t exponent = ARec.Digits.empty() ? 0 : ARec.Exponent;
  if (exponent <= 0) {
    result.push_back(u'0');
  } else {
    // exponent - i is the number of integer digits still to write, so a separator goes in where
    // that is a multiple of three, but never in front: 1234567 has 7 and is split at i = 1 and i =
    // 4. A ThousandSeparator of 0 turns grouping off.
    for (int32_t i = 0; i < exponent; ++i) {
      if (AThousands && i > 0 && (exponent - i) % 3 == 0 && ASettings.ThousandSeparator != 0)
        result.push_back(ASettings.ThousandSeparator);
      result.push_back(static_cast<Char>(DigitAt(ARec, i)));
    }
  }
  if (ADecimals > 0) {
    result.push_back(ASettings.DecimalSeparator);
    for (int32_t i = 0; i < ADecimals; ++i) result.push_back(static_cast<Char>(DigitAt(ARec, exponent + i)));
  }
  return result;
}

// ANumber must come without a sign, because where the minus or the parentheses go is part of the
// negative layout.
String ApplyCurrency(const String& ANumber, bool ANegative, const FormatSettings& ASettings) {
  return ANegative ? NegativeCurrencyLayout(ANumber, ASettings.CurrencyString, ASettings.NegCurrFormat)
                   : PositiveCurrencyLayout(ANumber, ASettings.CurrencyString, ASettings.CurrencyFormat);
}

}  // namespace

// Layout 0 and any number not listed put the symbol directly before the number.
String PositiveCurrencyLayout(const String& ANumber, const String& ASymbol, int32_t ALayout) {
  const String& c = ASymbol;
  const String& n = ANumber;
  switch (ALayout) {
    case 1:
      return n + c;
    case 2:
      return c + u" " + n;
    case 3:
      return n + u" " + c;
    default:
      return c + n;
  }
}

// Both the sign and the symbol are placed by ALayout. Layout 0 and any number not listed use
// parentheses, so a negative amount stays recognizable even with an unknown layout.
String NegativeCurrencyLayout(const String& ANumber, const String& ASymbol, int32_t ALayout) {
  const String& c = ASymbol;
  const String& n = ANumber;
  switch (ALayout) {
    case 1:
      return u"-" + c + n;
    case 2:
      return c + u"-" + n;
    case 3:
      return c + n + u"-";
    case 4:
      return u"(" + n + c + u")";
    case 5:
      return u"-" + n + c;
    case 6:
      return n + u"-" + c;
    case 7:
      return n + c + u"-";
    case 8:
      return u"-" + n + u" " + c;
    case 9:
      return u"-" + c + u" " + n;
    case 10:
      return n + u" " + c + u"-";
    case 11:
      return c + u" " + n + u"-";
    case 12:
      return c + u" -" + n;
    case 13:
      return n + u"- " + c;
    case 14:
      return u"(" + c + u" " + n + u")";
    case 15:
      return u"(" + n + u" " + c + u")";
    default:
      return u"(" + c + n + u")";
  }
}

// ADigits has two meanings: for General and Exponent it is the least number of exponent digits,
// for the other formats the number of decimals. Out-of-range arguments are clamped rather than
// refused.
String FloatToStrF(double AValue, FloatFormat AFormat, int32_t APrecision, int32_t ADigits,
                   const FormatSettings& ASettings) {
  // NaN and the infinities must leave here, since SignificantDigits reads its buffer as digits and
  // an exponent.
  if (std::isnan(AValue)) return u"NAN";
  if (std::isinf(AValue)) return AValue < 0 ? u"-INF" : u"INF";
  APrecision = std::clamp(APrecision, 1, kMaxPrecision);
  ADigits =
      std::clamp(ADigits, 0, AFormat == FloatFormat::General || AFormat == FloatFormat::Exponent ? 4 : 18);
  switch (AFormat) {
    case FloatFormat::General:
      // The 9999 lifts the limit on decimals: even the smallest double has an exponent only a few
      // hundred below zero, so APrecision is the limit that applies.
      return FormatGeneral(FloatToDecimal(AValue, APrecision, 9999), APrecision, ADigits, ASettings);
    case FloatFormat::Exponent:
      return FormatExponent(FloatToDecimal(AValue, APrecision, 9999), APrecision, ADigits, ASettings);
    case FloatFormat::Fixed:
    case FloatFormat::Number:
    case FloatFormat::Currency: {
      // The precision bounds the integer digits; every decimal asked for is a true digit of the
      // value, not a zero put where the precision ran out.
      const FloatRec rec = FloatToDecimal(AValue, kMaxFixedDigits, ADigits);
      // Too many integer digits for the precision: the general format shows the value instead.
      if (!rec.Digits.empty() && rec.Exponent > APrecision)
        return FormatGeneral(FloatToDecimal(AValue, APrecision, 9999), APrecision, 0, ASettings);
      // The check above uses the exponent after rounding, so a carry into one more integer digit
      // counts. 12345 with precision 4 has exponent 5 and has already left as "1.235E4". What
      // remains fits, and the sign is added last, by the currency layout or as a plain minus.
      String digits = FormatFixedDigits(rec, ADigits, AFormat != FloatFormat::Fixed, ASettings);
      if (AFormat == FloatFormat::Currency) return ApplyCurrency(digits, rec.Negative, ASettings);
      return rec.Negative ? u"-" + digits : digits;
    }
  }
  return String();
}

// Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 has the 17 digits
// 30000000000000004, is cut to fifteen, loses its zeros and shows as "0.3".
String FloatToStr(double AValue, const FormatSettings& ASettings) {
  return FloatToStrF(AValue, FloatFormat::General, 15, 0, ASettings);
}

// ---------------------------------------------------------------------------------------------
// Text to numbers.

namespace {

// Created once, on the first call, and kept for the life of the process, so that strtod_l expects
// a point whatever locale the process has set.
locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Adds only the opening quote; AMessage has to start with the closing one.
String Quoted(StringView AText, const char16_t* AMessage) { return u"'" + String(AText) + AMessage; }

}  // namespace

// Copies the text into a plain ASCII form while checking it, and only then lets strtod_l compute
// the value. Grouping separators, hex and words such as INF are refused by this scan. AValue is
// written only on success.
bool TryStrToFloat(StringView AText, double& AValue, const FormatSettings& ASettings) {
  size_t i = 0, end = AText.size();
  while (i < end && AText[i] <= u' ') ++i;
  while (end > i && AText[end - 1] <= u' ') --end;
  std::string ascii;
  if (i < end && (AText[i] == u'+' || AText[i] == u'-')) ascii.push_back(static_cast<char>(AText[i++]));
  size_t mantissaDigits = 0;
  while (i < end && IsAsciiDigit(AText[i])) {
    ascii.push_back(static_cast<char>(AText[i++]));
    ++mantissaDigits;
  }
  // Only the separator from the settings is accepted. With a comma set, "1,5" is copied as "1.5",
  // while "1.5" stops at the point and fails the end check below.
  if (i < end && AText[i] == ASettings.DecimalSeparator) {
    ascii.push_back('.');
    ++i;
    while (i < end && IsAsciiDigit(AText[i])) {
      ascii.push_back(static_cast<char>(AText[i++]));
      ++mantissaDigits;
    }
  }
  // Digits on either side of the separator are enough, so "5." and ".5" both pass under a point,
  // but a lone sign or separator does not. Empty text ends here too.
  if (mantissaDigits == 0) return false;
  if (i < end && (AText[i] == u'e' || AText[i] == u'E')) {
    ascii.push_back('e');
    ++i;
    if (i < end && (AText[i] == u'+' || AText[i] == u'-')) ascii.push_back(static_cast<char>(AText[i++]));
    size_t expDigits = 0;
    while (i < end && IsAsciiDigit(AText[i])) {
      ascii.push_back(static_cast<char>(AText[i++]));
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  if (i != end) return false;
  // strtod_l sets errno on a range error but does not clear it, so a leftover ERANGE must not be
  // mistaken for one of this call.
  errno = 0;
  char* stop = nullptr;
  const double value = strtod_l(ascii.c_str(), &stop, CLocale());
  if (stop != ascii.c_str() + ascii.size()) return false;
  if (errno == ERANGE && std::isinf(value)) return false;  // overflow; underflow gives 0 or a denormal
  AValue = value;
  return true;
}

double StrToFloat(StringView AText, const FormatSettings& ASettings) {
  double value = 0;
  if (!TryStrToFloat(AText, value, ASettings))
    throw ConvertException(Quoted(AText, u"' is not a valid floating point value"));
  return value;
}

namespace {

// Integer text: leading blanks, a sign, then decimal digits or '$'/'0x' hex digits. Hex may use
// the whole unsigned range of the type (so "$FFFFFFFF" is -1 for a 32-bit value); decimal must
// fit the signed range.
bool ParseInteger(StringView AText, int32_t ABits, int64_t& AValue) {
  // Unlike in TryStrToFloat, only spaces are skipped and only in front; a trailing blank reaches
  // the digit loop and fails.
  size_t i = 0;
  const size_t end = AText.size();
  while (i < end && AText[i] == u' ') ++i;
  bool negative = false;
  // The sign comes before the hex prefix, so "-$10" is -16 and "$-10" is refused.
  if (i < end && (AText[i] == u'+' || AText[i] == u'-')) negative = AText[i++] == u'-';
  bool hex = false;
  if (i < end && AText[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < end && AText[i] == u'0' && (AText[i + 1] == u'x' || AText[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Rejects empty text as well as a sign or a prefix with no digit after it.
  if (i == end) return false;
  // Sixty-four bits are a separate case because shifting a 64-bit value by 64 is undefined.
  const uint64_t unsignedMax = ABits == 64 ? UINT64_MAX : ((uint64_t{1} << ABits) - 1);
  uint64_t value = 0;
  for (; i < end; ++i) {
    const Char c = AText[i];
    uint32_t digit;
    if (IsAsciiDigit(c))
      digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return false;
    const uint32_t base = hex ? 16 : 10;
    // Tests before multiplying, so the accumulator cannot wrap. For 32 bits and "4294967296",
    // value is 429496729 at the last digit, the limit is (4294967295 - 6) / 10 = 429496728, and
    // the text is refused.
    if (value > (unsignedMax - digit) / base) return false;
    value = value * base + digit;
  }
  const uint64_t signedMax = unsignedMax >> 1;
  if (hex) {
    // Reinterpret the bit pattern in the type's width, then apply the sign.
    int64_t bits;
    // A narrower pattern with its top bit set is moved down by 2^ABits: for "$FFFFFFFF",
    // 4294967295 - 4294967295 - 1 gives -1.
    if (ABits == 64)
      bits = static_cast<int64_t>(value);
    else
      bits = value > signedMax ? static_cast<int64_t>(value) - static_cast<int64_t>(unsignedMax) - 1
                               : static_cast<int64_t>(value);
    if (negative) {
      // The lowest value has no positive counterpart in the type, so "-$80000000" fails for 32
      // bits, although "$80000000" alone is accepted.
      if (bits == (ABits == 64 ? INT64_MIN : -static_cast<int64_t>(signedMax) - 1)) return false;
      bits = -bits;
    }
    AValue = bits;
    return true;
  }
  if (negative) {
    // The negative side reaches one further than the positive: "-2147483648" is accepted for 32
    // bits, "2147483648" is not.
    if (value > signedMax + 1) return false;
    // For 64 bits the lowest value is assigned directly, since negating it as an int64_t would
    // overflow.
    AValue = value == signedMax + 1 ? (ABits == 64 ? INT64_MIN : -static_cast<int64_t>(value))
                                    : -static_cast<int64_t>(value);
  } else {
    if (value > signedMax) return false;
    AValue = static_cast<int64_t>(value);
  }
  return true;
}

}  // namespace

bool TryStrToInt64(StringView AText, int64_t& AValue) { return ParseInteger(AText, 64, AValue); }

int64_t StrToInt64(StringView AText) {
  int64_t value = 0;
  if (!ParseInteger(AText, 64, value))
    throw ConvertException(Quoted(AText, u"' is not a valid integer value"));
  return value;
}

// The cast cannot lose anything, because ParseInteger with 32 bits only accepts results in the
// int32_t range. AValue stays untouched on failure.
bool TryStrToInt(StringView AText, int32_t& AValue) {
  int64_t value = 0;
  if (!ParseInteger(AText, 32, value)) return false;
  AValue = static_cast<int32_t>(value);
  return true;
}

int32_t StrToInt(StringView AText) {
  int32_t value = 0;
  if (!TryStrToInt(AText, value)) throw ConvertException(Quoted(AText, u"' is not a valid integer value"));
  return value;
}

// ---------------------------------------------------------------------------------------------
// Settings.

namespace {

// The base that FromIcuLocale and MakeFromEnvironment build on; fields not set here keep the
// initial values of the type. Day names start with Sunday at index 0, the order in which the ICU
// names are stored later.
FormatSettings MakeInvariant() {
  FormatSettings s;
  s.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  s.GenitiveMonthNames = s.LongMonthNames;
  s.GenitiveShortMonthNames = s.ShortMonthNames;
  s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  s.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  return s;
}

struct LocaleEntry {
  uint32_t Id;
  const char* Name;
};

// The table works both ways: from id to name in LocaleName and from environment name to id in
// MakeFromEnvironment. Order matters for a bare language, which takes the first match: "en" gives
// en_US and "pt" gives pt_BR.
constexpr LocaleEntry kLocales[] = {
    {1033, "en_US"}, {1049, "ru_RU"}, {1031, "de_DE"}, {1036, "fr_FR"}, {2057, "en_GB"}, {1040, "it_IT"},
    {3082, "es_ES"}, {1058, "uk_UA"}, {1059, "be_BY"}, {1087, "kk_KZ"}, {1045, "pl_PL"}, {1029, "cs_CZ"},
    {1043, "nl_NL"}, {1053, "sv_SE"}, {1046, "pt_BR"}, {2070, "pt_PT"}, {1055, "tr_TR"}, {1041, "ja_JP"},
    {2052, "zh_CN"}, {1042, "ko_KR"}, {3079, "de_AT"}, {2055, "de_CH"}, {4105, "en_CA"}, {3081, "en_AU"},
};

const char* LocaleName(uint32_t AId) {
  for (const auto& entry : kLocales)
    if (entry.Id == AId) return entry.Name;
  return nullptr;
}

String FromIcu(const icu::UnicodeString& AText) {
  // The length is passed along because an ICU buffer need not end in a zero unit.
  return String(reinterpret_cast<const Char*>(AText.getBuffer()), static_cast<size_t>(AText.length()));
}

// The settings keep a separator as a single unit, so only the start of a longer ICU symbol is
// used, and the default stands in for an empty one.
Char FirstUnit(const icu::UnicodeString& AText, Char ADefault) {
  return AText.length() > 0 ? static_cast<Char>(AText.charAt(0)) : ADefault;
}

// An ICU date/time pattern in the letters of our display patterns. Runs of 'y' become "yyyy"
// (two-digit years are a trap for input), "EEEE"/"EEE" become day names, 'a' becomes "AMPM";
// quoted literals stay quoted.
String IcuPatternToDisplay(const String& APattern) {
  String result;
  size_t i = 0;
  while (i < APattern.size()) {
    const Char c = APattern[i];
    // Quoted text is copied whole with its quotes, so that letters inside it are not translated as
    // fields.
    if (c == u'\'') {
      size_t close = APattern.find(u'\'', i + 1);
      if (close == String::npos) close = APattern.size() - 1;
      if (close == i + 1) {
        result += u"''";  // an escaped apostrophe
      } else {
        result += APattern.substr(i, close - i + 1);
      }
      i = close + 1;
      continue;
    }
    // A field is a run of one letter and its length carries meaning, so runs are translated as a
    // whole: "d.M.yy" becomes "d.M.yyyy" and "LLLL" becomes "MMMM".
    size_t run = i;
    while (run < APattern.size() && APattern[run] == c) ++run;
    const size_t count = run - i;
    switch (c) {
      case u'y':
      case u'Y':
        result += u"yyyy";
        break;
      case u'E':
      case u'c':
        result += count >= 4 ? u"dddd" : u"ddd";
        break;
      case u'L':
        result += String(std::min<size_t>(count, 4), u'M');
        break;
      case u'a':
        result += u"AMPM";
        break;
      case u'k':
        result += String(std::min<size_t>(count, 2), u'H');
        break;
      case u'K':
        result += String(std::min<size_t>(count, 2), u'h');
        break;
      case u'G':
      case u'B':
      case u'b':
        break;  // eras and day periods have no letter in our patterns
      // Letters shared by both notations, such as d, M, H, h, m and s, and all punctuation pass
      // through with their run length.
      default:
        result += APattern.substr(i, count);
        break;
    }
    i = run;
  }
  // Removing an era letter can leave doubled or trailing blanks.
  while (!result.empty() && result.back() == u' ') result.pop_back();
  return result;
}

// Returns the first mark that follows a field, ignoring quoted text, blanks and commas: "dd.MM.yy"
// gives '.' and "h:mm a" gives ':'. Marks before the first field do not count.
Char FirstSeparator(const String& APattern, Char ADefault) {
  bool quoted = false;
  bool seenField = false;
  for (Char c : APattern) {
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (letter)
      seenField = true;
    else if (seenField && c != u' ' && c != u',')
      return c;
  }
  return ADefault;
}

// An empty result means that no pattern is available; FromIcuLocale then keeps the invariant
// format for that field.
String PatternOf(icu::DateFormat* AFormat) {
  if (AFormat == nullptr) return String();
  icu::UnicodeString pattern;
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(AFormat)) simple->toPattern(pattern);
  return FromIcu(pattern);
}

// Each ICU source is applied on its own, so a failure in one leaves the invariant values for its
// fields and does not stop the others.
FormatSettings FromIcuLocale(const char* AName, uint32_t AId) {
  FormatSettings s = MakeInvariant();
  s.LocaleId = AId;
  const icu::Locale locale(AName);
  UErrorCode status = U_ZERO_ERROR;

  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    s.DecimalSeparator =
        FirstUnit(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol), u'.');
    s.ThousandSeparator =
        FirstUnit(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol), u',');
    const icu::UnicodeString& currency = symbols.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol);
    if (currency.length() > 0) s.CurrencyString = FromIcu(currency);
  }
  // With a decimal comma the list separator has to differ, or "1,5" could be read as two items.
  s.ListSeparator = s.DecimalSeparator == u',' ? u';' : u',';

  // ICU calls do nothing when handed a status that already holds an error, so it is reset before
  // each independent step.
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> currencyFormat(
      icu::NumberFormat::createCurrencyInstance(locale, status));
  if (U_SUCCESS(status) && currencyFormat) {
    // The range matches the decimals FloatToStrF allows and also makes the narrowing to uint8_t
    // harmless.
    s.CurrencyDecimals = static_cast<uint8_t>(std::clamp(currencyFormat->getMinimumFractionDigits(), 0, 18));
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(currencyFormat.get())) {
      icu::UnicodeString pattern;
      decimal->toPattern(pattern);
      // A pattern may carry a separate negative form after a semicolon; only the positive part is
      // examined, and both layouts are derived from it.
      const String p = FromIcu(
          pattern.tempSubString(0, pattern.indexOf(u';') < 0 ? pattern.length() : pattern.indexOf(u';')));
      // The pattern holds the generic currency sign as a placeholder, whatever the locale's real
      // symbol is.
      const size_t sign = p.find(u'\u00A4');
      if (sign != String::npos) {
        const bool before = sign == 0;
        bool spaced = false;
        if (before && p.size() > 1) spaced = p[1] == u' ' || p[1] == u'\u00A0' || p[1] == u'\u202F';
        if (!before && sign > 0)
          spaced = p[sign - 1] == u' ' || p[sign - 1] == u'\u00A0' || p[sign - 1] == u'\u202F';
        // "¤#,##0.00" has the sign first and no blank, giving layouts 0 and 1. "#,##0.00 ¤" gives
        // 3 and 8, so a negative amount reads minus, number, blank, symbol. The numbers must agree
        // with PositiveCurrencyLayout and NegativeCurrencyLayout.
        s.CurrencyFormat = before ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
        s.NegCurrFormat = before ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
      }
    }
  }

  std::unique_ptr<icu::DateFormat> shortDate(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  const String shortPattern = PatternOf(shortDate.get());
  if (!shortPattern.empty()) {
    s.ShortDateFormat = IcuPatternToDisplay(shortPattern);
    // The separator is taken from the ICU pattern, not from the converted one stored above.
    s.DateSeparator = FirstSeparator(shortPattern, u'/');
  }
  std::unique_ptr<icu::DateFormat> longDate(
      icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
  const String longPattern = PatternOf(longDate.get());
  if (!longPattern.empty()) s.LongDateFormat = IcuPatternToDisplay(longPattern);
  std::unique_ptr<icu::DateFormat> shortTime(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
  const String shortTimePattern = PatternOf(shortTime.get());
  if (!shortTimePattern.empty()) {
    s.ShortTimeFormat = IcuPatternToDisplay(shortTimePattern);
    s.TimeSeparator = FirstSeparator(shortTimePattern, u':');
  }
  std::unique_ptr<icu::DateFormat> longTime(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
  const String longTimePattern = PatternOf(longTime.get());
  if (!longTimePattern.empty()) s.LongTimeFormat = IcuPatternToDisplay(longTimePattern);

  status = U_ZERO_ERROR;
  icu::DateFormatSymbols dateSymbols(locale, status);
  if (U_SUCCESS(status)) {
    int32_t count = 0;
    // The arrays belong to dateSymbols and count is set anew by each call, so every array is read
    // with its own count before the next is fetched.
    const icu::UnicodeString* names =
        dateSymbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
    for (int32_t i = 0; i < 12 && i < count; ++i)
      s.LongMonthNames[static_cast<size_t>(i)] = FromIcu(names[i]);
    // The names a date uses in its running text: "31 декабря", where the month alone reads
    // "декабрь". Languages without such a case give the same names.
    names = dateSymbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    // Runs over all twelve months even if ICU returns fewer: a gap takes the standalone name
    // loaded just before, not the English one left by MakeInvariant. The standalone names must
    // therefore be filled first.
    for (int32_t i = 0; i < 12; ++i)
      s.GenitiveMonthNames[static_cast<size_t>(i)] =
          i < count ? FromIcu(names[i]) : s.LongMonthNames[static_cast<size_t>(i)];
    names =
        dateSymbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
    for (int32_t i = 0; i < 12 && i < count; ++i)
      s.ShortMonthNames[static_cast<size_t>(i)] = FromIcu(names[i]);
    names = dateSymbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    for (int32_t i = 0; i < 12; ++i)
      s.GenitiveShortMonthNames[static_cast<size_t>(i)] =
          i < count ? FromIcu(names[i]) : s.ShortMonthNames[static_cast<size_t>(i)];
    // ICU's weekday arrays are indexed by UCAL_SUNDAY (1) .. UCAL_SATURDAY (7); slot 0 is empty.
    names = dateSymbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
    for (int32_t i = 1; i <= 7 && i < count; ++i)
      s.LongDayNames[static_cast<size_t>(i - 1)] = FromIcu(names[i]);
    names = dateSymbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE,
                                    icu::DateFormatSymbols::ABBREVIATED);
    for (int32_t i = 1; i <= 7 && i < count; ++i)
      s.ShortDayNames[static_cast<size_t>(i - 1)] = FromIcu(names[i]);
    int32_t ampmCount = 0;
    const icu::UnicodeString* ampm = dateSymbols.getAmPmStrings(ampmCount);
    if (ampmCount >= 2) {
      s.TimeAMString = FromIcu(ampm[0]);
      s.TimePMString = FromIcu(ampm[1]);
    }
  }
  return s;
}

// "ru_RU.UTF-8@euro" -> "ru_RU"; "C" and "POSIX" -> empty.
std::string LocaleFromEnvironment() {
  // The first variable that is set and not empty decides, and the search then ends: LC_ALL=C gives
  // an empty name even when LANG is ru_RU.
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == 0) continue;
    std::string text(value);
    text = text.substr(0, text.find_first_of(".@"));
    if (text == "C" || text == "POSIX") return std::string();
    return text;
  }
  return std::string();
}

FormatSettings MakeFromEnvironment() {
  const std::string name = LocaleFromEnvironment();
  for (const auto& entry : kLocales)
    if (name == entry.Name) return FromIcuLocale(entry.Name, entry.Id);
  // A bare language ("ru", "de") takes the first locale of that language in the table.
  if (!name.empty() && name.find('_') == std::string::npos)
    for (const auto& entry : kLocales)
      if (std::string_view(entry.Name).substr(0, std::string_view(entry.Name).find('_')) == name)
        return FromIcuLocale(entry.Name, entry.Id);
  // No locale or one we have no id for: the invariant rules under the en-US id, so that a bare
  // environment (CI, containers) behaves the same everywhere. Settings under a locale id carry
  // that locale's currency, so the symbol and its layouts are US English ("$", not the
  // invariant "¤").
  FormatSettings s = MakeInvariant();
  s.LocaleId = 1033;
  // ForLocale returns by value; binding the result to a const reference keeps that temporary alive
  // to the end of the function.
  const FormatSettings& us = FormatSettings::ForLocale(1033);
  s.CurrencyString = us.CurrencyString;
  s.CurrencyFormat = us.CurrencyFormat;
  s.NegCurrFormat = us.NegCurrFormat;
  s.CurrencyDecimals = us.CurrencyDecimals;
  return s;
}

// Guards DefaultHistory and every store to GDefault. Default() holds it while running
// MakeFromEnvironment, so nothing on that path may call Default() or SetDefault(): the mutex is
// not recursive. ForLocale uses a mutex of its own.
std::mutex GDefaultMutex;
// Points into an object owned by DefaultHistory, and is null until the first Default() or
// SetDefault().
std::atomic<const FormatSettings*> GDefault{nullptr};
// Every settings object that Default() ever returned stays alive: callers hold references.
std::deque<std::unique_ptr<FormatSettings>>& DefaultHistory() {
  // Constructed on first use, so a call during another file's static initialization finds it
  // ready.
  static std::deque<std::unique_ptr<FormatSettings>> history;
  return history;
}

}  // namespace

const FormatSettings& FormatSettings::Invariant() {
  static const FormatSettings invariant = MakeInvariant();
  return invariant;
}

// Builds a new object from the environment on each call and leaves the current default alone.
FormatSettings FormatSettings::FromEnvironment() { return MakeFromEnvironment(); }

// An unknown id yields the invariant settings rather than an error. The result is a copy, so a
// caller may change it without affecting the cache.
FormatSettings FormatSettings::ForLocale(uint32_t ALocaleId) {
  const char* name = LocaleName(ALocaleId);
  if (name == nullptr) return Invariant();
  // Building from ICU costs milliseconds and locale data does not change while we run.
  static std::mutex cacheMutex;
  static std::map<uint32_t, FormatSettings> cache;
  {
    // The lock covers the lookup and the copy made by the return, but not the slow ICU build that
    // follows.
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache.find(ALocaleId);
    if (it != cache.end()) return it->second;
  }
  FormatSettings settings = FromIcuLocale(name, ALocaleId);
  std::lock_guard<std::mutex> lock(cacheMutex);
  // Two threads may build the same locale at once; emplace then keeps the entry that came first,
  // and both return equal settings.
  return cache.emplace(ALocaleId, std::move(settings)).first->second;
}

const FormatSettings& FormatSettings::Default() {
  // The acquire pairs with the release stores below, so a thread that sees the pointer also sees
  // the finished object behind it.
  const FormatSettings* current = GDefault.load(std::memory_order_acquire);
  if (current != nullptr) return *current;
  std::lock_guard<std::mutex> lock(GDefaultMutex);
  // Looked up again under the lock, since another thread may have set the default while this one
  // waited.
  current = GDefault.load(std::memory_order_acquire);
  if (current == nullptr) {
    current = DefaultHistory().emplace_back(std::make_unique<FormatSettings>(MakeFromEnvironment())).get();
    GDefault.store(current, std::memory_order_release);
  }
  return *current;
}

// Stores a copy, so the argument may go away afterwards. References obtained earlier from
// Default() keep showing the old settings; only later calls see the new ones. Each call adds an
// object to the history that is not removed again. If this runs before the first Default(), that
// function does not consult the environment.
void FormatSettings::SetDefault(const FormatSettings& ASettings) {
  std::lock_guard<std::mutex> lock(GDefaultMutex);
  const FormatSettings* current =
      DefaultHistory().emplace_back(std::make_unique<FormatSettings>(ASettings)).get();
  GDefault.store(current, std::memory_order_release);
}

}  // namespace platform
