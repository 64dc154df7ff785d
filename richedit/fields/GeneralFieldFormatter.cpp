/*
 * Turns one "\*" keyword and a field's value or text into the text to show. Two tables map
 * keywords to handlers, one for numbers and one for text; each is built on first use and shared
 * from then on. TdxGeneralFieldFormatter::Format asks the number table first, then the text table,
 * and raises when neither knows the keyword. Many number handlers raise on a value outside their
 * range, and FormatAsNumber answers the first such error by calculating the field's text instead.
 * FormatPieceTable takes another path: it changes the characters of a piece table directly and
 * uses no table.
 */
#include "richedit/fields/GeneralFieldFormatter.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/fields/MathematicalCalculator.h"
#include "richedit/fields/NumberConverters.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/NumberConverter.h"
#include "richedit/model/utils/NumberParsing.h"

namespace dxGeneralFieldFormatterDetail {

using platform::Variant;

double NumberOf(const Variant& AValue) { return ValueToDouble(AValue); }

// The value rounded half to even, its low 32 bits taken as a signed number.
int32_t RoundedNumberOf(const Variant& AValue) {
  const double x = NumberOf(AValue);
  // The limits are -2^63 inclusive and 2^63 exclusive, the range of a signed 64-bit integer. NaN
  // would pass both comparisons, hence the isfinite test.
  if (!std::isfinite(x) || x >= 9.2233720368547758e18 || x < -9.2233720368547758e18)
    TdxFieldFormatter::ThrowIncorrectNumericFieldFormatError();
  // Only the low 32 bits survive: 4294967297 (2^32 + 1) becomes 1 and 2147483648 becomes
  // -2147483648. A handler that tests the result tests this wrapped number. Ties go to the even
  // neighbour: 2.5 gives 2, 3.5 gives 4.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(platform::RoundHalfEven(x))));
}

// Keywords that refuse negative values and values that are no number.
double NonNegativeNumberOf(const Variant& AValue) {
  const double x = NumberOf(AValue);
  // NaN is never less than zero, so it needs its own test. Infinity passes here; the callers
  // refuse it through RoundedNumberOf or their own upper limit.
  if (std::isnan(x) || x < 0) TdxFieldFormatter::ThrowIncorrectNumericFieldFormatError();
  return x;
}

String SingleCharOrDecimal(const TdxNumberToSingleCharConverter& AConverter, int32_t ANumber) {
  String result;
  // A number the converter has no character for is written in decimal digits, not refused.
  if (AConverter.TryConvert(ANumber, result)) return result;
  return platform::IntToStr(ANumber);
}

template <typename TConverter>
TdxFormatKeywordHandler SingleCharHandler() {
  return [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    // Called for its check alone. It sees the value before rounding, so -0.4 is refused here
    // although it would round to 0.
    NonNegativeNumberOf(AValue);
    AResult = SingleCharOrDecimal(TConverter(), RoundedNumberOf(AValue));
  };
}

template <typename TConverter>
TdxFormatKeywordHandler ListConverterHandler(int32_t AMax) {
  return [AMax](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    const int32_t n = RoundedNumberOf(AValue);
    // The range is tested after rounding, so with AMax 780 the value 780.4 is accepted as 780 and
    // 780.6 is refused as 781; -0.4 counts as 0.
    if (n < 0 || n > AMax) TdxFieldFormatter::ThrowIncorrectNumericFieldFormatError();
    AResult = TConverter().ConvertNumber(n);
  };
}

template <typename TConverter>
TdxFormatKeywordHandler WordsHandler() {
  return [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    const int32_t n = RoundedNumberOf(AValue);
    // Again tested after rounding: 999999.4 is written as 999999, while 999999.5 goes to the even
    // 1000000 and is refused.
    if (n < 0 || n > 999999) TdxFieldFormatter::ThrowIncorrectNumericFieldFormatError();
    AResult = platform::text::AnsiLowerCase(TConverter().ConvertNumber(n));
  };
}

// The roman converters of list numbers write values above their limit in decimal digits, so
// that a huge value cannot produce one "M" per thousand.
template <typename TConverter>
TdxFormatKeywordHandler RomanHandler() {
  return [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    AResult = TConverter().ConvertNumber(RoundedNumberOf(AValue));
  };
}

// Find is case-sensitive and Format looks up only all-upper or all-lower spellings, so a key in
// mixed case would never be reached. A pair such as "ROMAN" and "roman" gives two results; a key
// in lower case alone serves every spelling of the keyword.
TdxFormatKeywordTable CreateNumberFormatKeywordTable() {
  TdxFormatKeywordTable table;
  table.Add(u"ALPHABETIC", ListConverterHandler<TdxUpperLatinLetterNumberConverter>(780));
  table.Add(u"alphabetic", ListConverterHandler<TdxLowerLatinLetterNumberConverter>(780));
  table.Add(u"arabic", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    AResult = platform::IntToStr(RoundedNumberOf(AValue));
  });
  table.Add(u"arabicdash", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    // 5 becomes "- 5 -".
    AResult = platform::Format(u"- %s -", {platform::IntToStr(RoundedNumberOf(AValue))});
  });
  table.Add(u"cardtext", WordsHandler<TdxDescriptiveCardinalEnglishNumberConverter>());
  table.Add(u"ordtext", WordsHandler<TdxDescriptiveOrdinalEnglishNumberConverter>());
  table.Add(u"circlenum", SingleCharHandler<TdxNumberToEnclosedCircleNumberConverter>());
  table.Add(u"gb1", SingleCharHandler<TdxNumberToNumberFollowedByPeriodConverter>());
  table.Add(u"gb2", SingleCharHandler<TdxNumberToEnclosedBracketsNumberConverter>());
  table.Add(u"gb4", SingleCharHandler<TdxNumberToIdeographsEnclosedBracketsConverter>());
  table.Add(u"zodiac1", SingleCharHandler<TdxNumberToTraditionalIdeographsConverter>());
  table.Add(u"zodiac2", SingleCharHandler<TdxNumberToZodiacIdeographsConverter>());
  table.Add(u"gb3", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    const int32_t n = RoundedNumberOf(AValue);
    if (n < 0) TdxFieldFormatter::ThrowIncorrectNumericFieldFormatError();
    // Numbers above 10 are written in digits without asking the converter; 0 to 10 are tried as a
    // single character first.
    AResult =
        n > 10 ? platform::IntToStr(n) : SingleCharOrDecimal(TdxNumberToEnclosedCircleNumberConverter(), n);
  });
  table.Add(u"zodiac3", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    const double x = NonNegativeNumberOf(AValue);
    if (std::fabs(x) < 1e-16) {
      AResult = u"0";
      return;
    }
    const int32_t n = RoundedNumberOf(AValue);
    // Numbers below 1 never reach the converter. A value such as 0.3 passes the zero test above,
    // rounds to 0 and is written as "0" here.
    AResult = n < 1 ? platform::IntToStr(n) : TdxNumberToTraditionalZodiacIdeographsConverter().Convert(n);
  });
  table.Add(u"dbchar", [](const Variant& AValue, const TdxCultureInfo& ACulture, String& AResult) {
    // The value goes in unrounded, so the converter receives its fraction as well.
    AResult = TdxNumberToDoubleByteNumberConverter().Convert(NumberOf(AValue), ACulture);
  });
  // One handler is registered under two keywords, so both give the same text.
  TdxFormatKeywordHandler ideographs = [](const Variant& AValue, const TdxCultureInfo& ACulture,
                                          String& AResult) {
    AResult = TdxNumberToDigitalIdeographsConverter().Convert(RoundedNumberOf(AValue), ACulture);
  };
  table.Add(u"dbnum1", ideographs);
  table.Add(u"kanjinum1", ideographs);
  table.Add(u"dollartext", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    const double x = NonNegativeNumberOf(AValue);
    // The limit applies to the unrounded value, so 999999.99 is accepted, and the converter gets
    // the fraction too.
    if (x >= 1000000) TdxFieldFormatter::ThrowIncorrectNumericFieldFormatError();
    AResult = platform::text::AnsiLowerCase(TdxNumberToEnglishDollarTextConverter().Convert(x));
  });
  table.Add(u"hex", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    // Negative numbers appear as their 32-bit two's complement: -1 gives FFFFFFFF, 255 gives FF.
    AResult = platform::Format(u"%X", {static_cast<uint32_t>(RoundedNumberOf(AValue))});
  });
  table.Add(u"ordinal", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    AResult = TdxOrdinalEnglishNumberConverter().ConvertNumber(RoundedNumberOf(AValue));
  });
  table.Add(u"ROMAN", RomanHandler<TdxUpperRomanNumberConverterClassic>());
  table.Add(u"roman", RomanHandler<TdxLowerRomanNumberConverterClassic>());
  table.Add(u"sbchar", [](const Variant& AValue, const TdxCultureInfo& ACulture, String& AResult) {
    platform::FormatSettings settings = ACulture.FormatSettings;
    String text = platform::FloatToStrF(NumberOf(AValue), platform::FloatFormat::Fixed, 15, 14, settings);
    // Fixed writes all fourteen decimals; the "#" places drop the trailing zeros.
    const size_t separator = text.find(settings.DecimalSeparator);
    // Text with an exponent is left alone, since its last zeros can belong to the exponent:
    // "1.5E20" would turn into "1.5E2". Text without a separator is also left alone, or 100 would
    // lose its zeros.
    if (separator != String::npos && text.find_first_of(u"eE") == String::npos) {
      while (text.back() == u'0') text.pop_back();
      // The loop stops at the separator at the latest. "2.50000000000000" ends as "2.5", while
      // "3.00000000000000" ends as "3." and loses its separator here.
      if (text.size() == separator + 1) text.pop_back();
    }
    AResult = text;
  });
  return table;
}

// Lowers the whole text, then raises the first character of each run of letters and digits:
// "NEW-YORK 3RD" becomes "New-York 3rd". A digit counts as the start of a word, so the letters
// after it stay small.
String Capitalize(const String& AText) {
  String result = platform::text::AnsiLowerCase(AText);
  size_t i = 0;
  while (i < result.size()) {
    // At index 0 this may be a space or a sign; the two loops below then step over it to the first
    // word. One of them always advances, so the outer loop ends.
    result[i] = platform::text::ToUpper(result[i]);
    while (i < result.size() && platform::text::IsLetterOrDigit(result[i])) ++i;
    while (i < result.size() && !platform::text::IsLetterOrDigit(result[i])) ++i;
  }
  return result;
}

TdxFormatKeywordTable CreateStringFormatKeywordsTable() {
  TdxFormatKeywordTable table;
  table.Add(u"caps", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    AResult = Capitalize(AValue.AsString());
  });
  table.Add(u"firstcap", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    AResult = AValue.AsString();
    // Only the very first character is raised, even if it is a space, and the rest keeps its case.
    // An empty text has no character 0, hence the test.
    if (!AResult.empty()) AResult[0] = platform::text::ToUpper(AResult[0]);
  });
  table.Add(u"lower", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    AResult = platform::text::AnsiLowerCase(AValue.AsString());
  });
  table.Add(u"upper", [](const Variant& AValue, const TdxCultureInfo&, String& AResult) {
    AResult = platform::text::AnsiUpperCase(AValue.AsString());
  });
  return table;
}

}  // namespace dxGeneralFieldFormatterDetail

using namespace dxGeneralFieldFormatterDetail;

void TdxFormatKeywordTable::Add(const String& AKeyword, TdxFormatKeywordHandler AHandler) {
  // emplace leaves the handler already stored under the key in place, so a refused duplicate does
  // not alter the table.
  if (!FHandlers.emplace(AKeyword, std::move(AHandler)).second)
    throw platform::InvalidOperationException(u"Duplicates not allowed");
}

const TdxFormatKeywordHandler* TdxFormatKeywordTable::Find(const String& AKeyword) const {
  auto it = FHandlers.find(AKeyword);
  // The pointer leads into the map and is valid as long as the table lives; null means the keyword
  // is unknown.
  return it == FHandlers.end() ? nullptr : &it->second;
}

String TdxGeneralFormatterBase::Format(const platform::Variant& AValue, const String& AKeyword) const {
  String result;
  if (AKeyword.empty()) return result;
  const TdxFormatKeywordTable& table = GetKeywordTable();
  const String lower = platform::text::AnsiLowerCase(AKeyword);
  // The first character alone picks the case: "Roman" and "ROMAN" look up "ROMAN", while "rOMAN"
  // looks up "roman".
  const bool upper = platform::text::IsUpper(AKeyword[0]);
  const TdxFormatKeywordHandler* handler =
      table.Find(upper ? platform::text::AnsiUpperCase(AKeyword) : lower);
  // A keyword kept only in lower case is found here: "Hex" first misses "HEX", then finds "hex".
  if (!handler) handler = table.Find(lower);
  if (handler) (*handler)(AValue, FCulture, result);
  return result;
}

bool TdxGeneralFormatterBase::ContainsKeyword(const String& AKeyword) const {
  const TdxFormatKeywordTable& table = GetKeywordTable();
  // Format does not try the upper form for a keyword that begins in lower case. The two agree
  // because each upper-case key has a lower-case twin; a key added in upper case alone could be
  // accepted here and still give an empty text.
  return table.Find(platform::text::AnsiUpperCase(AKeyword)) ||
         table.Find(platform::text::AnsiLowerCase(AKeyword));
}

const TdxFormatKeywordTable& TdxGeneralNumberFormatter::GetKeywordTable() const {
  // The language builds a local static once, even with several threads calling. The table is const
  // afterwards and shared by all formatters, so handlers must keep no state between calls.
  static const TdxFormatKeywordTable table = CreateNumberFormatKeywordTable();
  return table;
}

const TdxFormatKeywordTable& TdxGeneralStringFormatter::GetKeywordTable() const {
  static const TdxFormatKeywordTable table = CreateStringFormatKeywordsTable();
  return table;
}

String TdxGeneralFieldFormatter::Format(const platform::Variant& AValue, const String& AFormattedValue,
                                        const String& AKeyword) const {
  const TdxCultureInfo culture = Culture();
  const TdxGeneralNumberFormatter numberFormatter(culture);
  if (numberFormatter.ContainsKeyword(AKeyword))
    return FormatAsNumber(numberFormatter, AValue, AFormattedValue, AKeyword);
  const TdxGeneralStringFormatter stringFormatter(culture);
  if (stringFormatter.ContainsKeyword(AKeyword))
    return FormatAsString(stringFormatter, AFormattedValue, AKeyword);
  ThrowUnknownSwitchArgumentError();
}

bool TdxGeneralFieldFormatter::IsGeneralDocumentModelStringFormatter(const String& AKeyword) {
  const String lower = platform::text::AnsiLowerCase(AKeyword);
  // These names must match the keys of CreateStringFormatKeywordsTable; a text keyword added there
  // does not reach FormatPieceTable unless it is added here too.
  return lower == u"caps" || lower == u"firstcap" || lower == u"lower" || lower == u"upper";
}

// A value that is no number, or a number out of the keyword's range, gets a second chance as an
// arithmetic text; only that second attempt lets the keyword's error through.
String TdxGeneralFieldFormatter::FormatAsNumber(const TdxGeneralNumberFormatter& AFormatter,
                                                const platform::Variant& AValue,
                                                const String& AFormattedValue, const String& AKeyword) const {
  try {
    return AFormatter.Format(platform::Variant(ValueToDouble(AValue)), AKeyword);
  } catch (const platform::Exception&) {
  }
  double number = 0;
  // Text that cannot be calculated is shown unchanged instead of raising. If the text is "2+3" and
  // the value is no number, the handler gets 5.
  if (!TryCalculateNumber(AFormattedValue, number)) return AFormattedValue;
  // With "alphabetic" and 781 the first attempt raises, the text "781" is calculated as 781, and
  // this second attempt raises the range error to the caller.
  return AFormatter.Format(platform::Variant(number), AKeyword);
}

String TdxGeneralFieldFormatter::FormatAsString(const TdxGeneralStringFormatter& AFormatter,
                                                const String& AFormattedValue, const String& AKeyword) const {
  if (AFormattedValue.empty()) return String();
  return AFormatter.Format(platform::Variant(AFormattedValue), AKeyword);
}

bool TdxGeneralFieldFormatter::TryCalculateNumber(const String& AText, double& AResult) const {
  if (AText.empty()) return false;
  try {
    // AResult is written only when the calculation succeeds; a platform exception becomes false,
    // and an exception of another kind passes through.
    AResult = TdxMathematicalCalculator().Calculate(AText, Culture());
    return true;
  } catch (const platform::Exception&) {
    return false;
  }
}

// Replaces characters one for one, so the lengths and bounds of the runs stay valid. "caps" raises
// word starts and leaves other letters as they are: "hELLO" becomes "HELLO" here, while the string
// form gives "Hello".
void TdxGeneralFieldFormatter::FormatPieceTable(TdxSimplePieceTable* APieceTable,
                                                const String& AKeyword) const {
  if (!IsGeneralDocumentModelStringFormatter(AKeyword)) return;
  const String keyword = platform::text::AnsiLowerCase(AKeyword);
  auto& buffer = APieceTable->TextBuffer();
  TdxRunCollection* runs = APieceTable->Runs();
  if (keyword == u"lower" || keyword == u"upper") {
    const bool upper = keyword == u"upper";
    for (int32_t r = 0; r < runs->Count(); ++r) {
      const TdxRunBase* run = runs->GetItem(r);
      // EndIndex is inclusive, and both bounds are positions in the text buffer, not in the
      // document.
      for (int32_t i = run->StartIndex(); i <= run->EndIndex(); ++i) {
        const Char c = buffer.GetChar(i);
        buffer.SetChar(i, upper ? platform::text::ToUpper(c) : platform::text::ToLower(c));
      }
    }
    return;
  }
  // "caps" and "firstcap": the first character of each word, or of the first word only. The
  // start of the text counts as a word start when a word stands there.
  TdxWordsDocumentModelIterator words(APieceTable);
  const int32_t end = APieceTable->DocumentEndLogPosition();
  TdxDocumentModelPosition pos = TdxDocumentModelPosition::LogPositionToModelPosition(APieceTable, 0);
  if (!words.IsAtWord(pos)) pos = words.MoveForward(pos);
  while (pos.LogPosition() < end) {
    // Converts a document position to a buffer index: in a run that starts at document position 10
    // and buffer index 40, position 12 is index 42.
    const int32_t index =
        runs->GetItem(pos.RunIndex())->StartIndex() + pos.LogPosition() - pos.RunStartLogPosition();
    buffer.SetChar(index, platform::text::ToUpper(buffer.GetChar(index)));
    if (keyword == u"firstcap") return;
    const int32_t before = pos.LogPosition();
    pos = words.MoveForward(pos);
    if (pos.LogPosition() <= before) return;  // the end of the text stops the move
  }
}
