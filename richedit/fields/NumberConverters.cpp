/*
 * Writes numbers as text in three ways. Some converters look up one character per value in a
 * table, some format the number and map its characters one by one, and the descriptive ones spell
 * English words. For words, SplitNumber cuts the value into a list of pieces that hold table
 * indexes, FillDigits completes the list for zero or for an ordinal, and JoinDigits looks the
 * pieces up and joins them. The dollar text puts the words for the whole amount before the cents
 * as a fraction of 100.
 */
#include "richedit/fields/NumberConverters.h"

#include <cmath>
#include <memory>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace dxNumberConvertersDetail {

std::vector<Char> CharRange(Char AFirst, Char ALast) {
  std::vector<Char> result;
  for (Char c = AFirst; c <= ALast; ++c) result.push_back(c);
  return result;
}

// Kept in the order of the cycle, because the position is the number: the first stem stands for 1.
const std::vector<Char> HeavenlyStems = {0x7532, 0x4E59, 0x4E19, 0x4E01, 0x620A,
                                         0x5DF1, 0x5E9A, 0x8F9B, 0x58EC, 0x7678};
const std::vector<Char> EarthlyBranches = {0x5B50, 0x4E11, 0x5BC5, 0x536F, 0x8FB0, 0x5DF3,
                                           0x5348, 0x672A, 0x7533, 0x9149, 0x620C, 0x4EA5};
const Char IdeographicDigits[10] = {0x3007, 0x4E00, 0x4E8C, 0x4E09, 0x56DB,
                                    0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D};

// The word tables by digit kind; index 9 of the singles is the zero word.
const std::vector<const Char*> CardinalSeparators = {u" ", u"-"};
const std::vector<const Char*> CardinalSingles = {u"one", u"two",   u"three", u"four", u"five",
                                                  u"six", u"seven", u"eight", u"nine", u"zero"};
const std::vector<const Char*> OrdinalSingles = {u"first", u"second",  u"third",  u"fourth", u"fifth",
                                                 u"sixth", u"seventh", u"eighth", u"ninth",  u"zeroth"};
const std::vector<const Char*> CardinalTeens = {u"ten",      u"eleven",  u"twelve",  u"thirteen",
                                                u"fourteen", u"fifteen", u"sixteen", u"seventeen",
                                                u"eighteen", u"nineteen"};
const std::vector<const Char*> OrdinalTeens = {u"tenth",      u"eleventh",  u"twelfth",   u"thirteenth",
                                               u"fourteenth", u"fifteenth", u"sixteenth", u"seventeenth",
                                               u"eighteenth", u"nineteenth"};
// Starts at twenty, as 10 to 19 have their own table: the index is the tens digit less 2, so 40
// finds entry 2.
const std::vector<const Char*> CardinalTenths = {u"twenty", u"thirty",  u"forty",  u"fifty",
                                                 u"sixty",  u"seventy", u"eighty", u"ninety"};
const std::vector<const Char*> OrdinalTenths = {u"twentieth", u"thirtieth",  u"fortieth",  u"fiftieth",
                                                u"sixtieth",  u"seventieth", u"eightieth", u"ninetieth"};
const std::vector<const Char*> CardinalHundreds = {u"one hundred",   u"two hundred",   u"three hundred",
                                                   u"four hundred",  u"five hundred",  u"six hundred",
                                                   u"seven hundred", u"eight hundred", u"nine hundred"};
const std::vector<const Char*> OrdinalHundreds = {u"one hundredth",   u"two hundredth",   u"three hundredth",
                                                  u"four hundredth",  u"five hundredth",  u"six hundredth",
                                                  u"seven hundredth", u"eight hundredth", u"nine hundredth"};
// Must keep the order of TdxDigitType from Thousand upward, as ConvertToString takes the distance
// from Thousand as the index.
const Char* const CardinalGroups[] = {u"thousand", u"million",     u"billion",
                                      u"trillion", u"quadrillion", u"quintillion"};
const Char* const OrdinalGroups[] = {u"thousandth", u"millionth",     u"billionth",
                                     u"trillionth", u"quadrillionth", u"quintillionth"};

struct TGroup {
  int64_t Value;
  TdxDigitType Type;
};
// Largest first, since SplitNumber takes each group off the rest before it tries the next smaller
// one.
constexpr TGroup Groups[] = {
    {1'000'000'000'000'000'000, TdxDigitType::Quintillion},
    {1'000'000'000'000'000, TdxDigitType::Quadrillion},
    {1'000'000'000'000, TdxDigitType::Trillion},
    {1'000'000'000, TdxDigitType::Billion},
    {1'000'000, TdxDigitType::Million},
    {1'000, TdxDigitType::Thousand},
};

// An empty list gets no separator, so the text never starts with one. Number 1 selects the hyphen,
// 0 the space.
void AddSeparatorIfNeeded(std::vector<TdxDigitInfo>& ADigits, bool AHyphen = false) {
  if (!ADigits.empty()) ADigits.push_back({TdxDigitType::Separator, AHyphen ? 1 : 0, false});
}

}  // namespace dxNumberConvertersDetail

using namespace dxNumberConvertersDetail;

TdxNumberToSingleCharConverter::TdxNumberToSingleCharConverter(std::vector<Char> AAlphanumericChars)
    : FAlphanumericChars(std::move(AAlphanumericChars)) {}

// Values count from 1: a table of 20 characters accepts 1 to 20. Outside that range the result is
// empty and the return is false.
bool TdxNumberToSingleCharConverter::TryConvert(int64_t ANumber, String& AResult) const {
  AResult.clear();
  if (ANumber < 1 || ANumber > static_cast<int64_t>(FAlphanumericChars.size())) return false;
  AResult = String(1, FAlphanumericChars[static_cast<size_t>(ANumber - 1)]);
  return true;
}

TdxNumberToEnclosedCircleNumberConverter::TdxNumberToEnclosedCircleNumberConverter()
    : TdxNumberToSingleCharConverter(CharRange(0x2460, 0x2473)) {}
TdxNumberToNumberFollowedByPeriodConverter::TdxNumberToNumberFollowedByPeriodConverter()
    : TdxNumberToSingleCharConverter(CharRange(0x2488, 0x249B)) {}
TdxNumberToEnclosedBracketsNumberConverter::TdxNumberToEnclosedBracketsNumberConverter()
    : TdxNumberToSingleCharConverter(CharRange(0x2474, 0x2487)) {}
TdxNumberToIdeographsEnclosedBracketsConverter::TdxNumberToIdeographsEnclosedBracketsConverter()
    : TdxNumberToSingleCharConverter(CharRange(0x3220, 0x3229)) {}
TdxNumberToTraditionalIdeographsConverter::TdxNumberToTraditionalIdeographsConverter()
    : TdxNumberToSingleCharConverter(HeavenlyStems) {}
TdxNumberToZodiacIdeographsConverter::TdxNumberToZodiacIdeographsConverter()
    : TdxNumberToSingleCharConverter(EarthlyBranches) {}

// Stem and branch advance together, so a pair returns after 60 numbers, the least common multiple
// of 10 and 12: 61 gives the same text as 1.
String TdxNumberToTraditionalZodiacIdeographsConverter::Convert(int64_t ANumber) const {
  const int64_t k = ANumber - 1;
  String result;
  // C++ remainders keep the sign; adding the cycle length brings them back into the table. Number
  // 0 has k = -1 and takes stem 9 and branch 11, the same pair as 60.
  result += HeavenlyStems[static_cast<size_t>(((k % 10) + 10) % 10)];
  result += EarthlyBranches[static_cast<size_t>(((k % 12) + 12) % 12)];
  return result;
}

String TdxNumberToMultipleCharsConverter::Convert(double ANumber, const TdxCultureInfo& ACulture) const {
  const String text = platform::FloatToStr(ANumber, ACulture.FormatSettings);
  String result;
  result.reserve(text.size());
  for (Char c : text) result += ConvertChar(c);
  return result;
}

Char TdxNumberToDoubleByteNumberConverter::ConvertChar(Char AChar) const {
  // The offset moves ASCII digits to their full-width forms, '1' from 0x31 to 0xFF11. The sum is
  // kept in 32 bits so that a character above 0x11F is refused instead of wrapping.
  const uint32_t shifted = static_cast<uint32_t>(AChar) + 0xFEE0;
  if (shifted > 0xFFFF) TdxRichEditExceptions::RaiseInvalidValue(u"numeric character", String(1, AChar));
  return static_cast<Char>(shifted);
}

Char TdxNumberToDigitalIdeographsConverter::ConvertChar(Char AChar) const {
  // A minus sign or a decimal separator raises here, so only non-negative whole numbers in plain
  // digits come through.
  if (AChar < u'0' || AChar > u'9') TdxRichEditExceptions::RaiseInvalidValue(u"digit", String(1, AChar));
  return IdeographicDigits[AChar - u'0'];
}

String TdxDigitInfo::ConvertToString() const {
  const size_t index = static_cast<size_t>(Number);
  switch (Type) {
    case TdxDigitType::Separator:
      return CardinalSeparators[index];
    case TdxDigitType::Zero:
    case TdxDigitType::SingleNumeral:
    case TdxDigitType::Single:
      return (Ordinal ? OrdinalSingles : CardinalSingles)[index];
    case TdxDigitType::Teen:
      return (Ordinal ? OrdinalTeens : CardinalTeens)[index];
    case TdxDigitType::Tenth:
      return (Ordinal ? OrdinalTenths : CardinalTenths)[index];
    case TdxDigitType::Hundred:
      return (Ordinal ? OrdinalHundreds : CardinalHundreds)[index];
    default: {
      const int32_t group = static_cast<int32_t>(Type) - static_cast<int32_t>(TdxDigitType::Thousand);
      return Ordinal ? OrdinalGroups[group] : CardinalGroups[group];
    }
  }
}

String TdxDescriptiveNumberConverterBase::ConvertValidNumber(int64_t AValue) const {
  std::vector<TdxDigitInfo> digits;
  FillDigits(digits, AValue);
  return JoinDigits(digits);
}

void TdxDescriptiveNumberConverterBase::FillDigits(std::vector<TdxDigitInfo>& ADigits, int64_t AValue) const {
  SplitNumber(ADigits, AValue);
  // SplitNumber adds nothing for 0, so the zero word is supplied here.
  if (ADigits.empty()) ADigits.push_back({TdxDigitType::Zero, 9, false});
}

// The group counts are below 1000 except for quintillions (at most 9), so the recursion is two
// levels deep at most.
void TdxDescriptiveNumberConverterBase::SplitNumber(std::vector<TdxDigitInfo>& ADigits,
                                                    int64_t AValue) const {
  // AValue must not be negative: -5 would pass by the tests below and reach the singles with index
  // -6.
  int64_t rest = AValue;
  for (const TGroup& group : Groups) {
    if (rest < group.Value) continue;
    // The count of the group is spelled into the same list. For 234567 the recursion writes "two
    // hundred thirty-four", "thousand" follows, and 567 goes on to the steps below.
    SplitNumber(ADigits, rest / group.Value);
    AddSeparatorIfNeeded(ADigits);
    ADigits.push_back({group.Type, 0, false});
    rest %= group.Value;
  }
  if (rest >= 100) {
    AddSeparatorIfNeeded(ADigits);
    ADigits.push_back({TdxDigitType::Hundred, rest / 100 - 1, false});
    rest %= 100;
  }
  int64_t singles = 0;
  if (rest >= 20) {
    AddSeparatorIfNeeded(ADigits);
    ADigits.push_back({TdxDigitType::Tenth, rest / 10 - 2, false});
    singles = rest % 10;
  } else if (rest >= 10) {
    AddSeparatorIfNeeded(ADigits);
    ADigits.push_back({TdxDigitType::Teen, rest - 10, false});
  } else {
    singles = rest;
  }
  // Returning before the separator is added keeps 40 or 5000 from ending in one.
  if (singles == 0) return;
  // Only a tens word just before takes a hyphen: 45 is "forty-five", 105 "one hundred five".
  AddSeparatorIfNeeded(ADigits, !ADigits.empty() && ADigits.back().Type == TdxDigitType::Tenth);
  ADigits.push_back({TdxDigitType::Single, singles - 1, false});
}

String TdxDescriptiveNumberConverterBase::JoinDigits(const std::vector<TdxDigitInfo>& ADigits) {
  String result;
  for (const TdxDigitInfo& digit : ADigits) result += digit.ConvertToString();
  if (!result.empty()) result[0] = platform::text::ToUpper(result[0]);
  return result;
}

void TdxDescriptiveOrdinalEnglishNumberConverter::FillDigits(std::vector<TdxDigitInfo>& ADigits,
                                                             int64_t AValue) const {
  // The base call leaves at least one entry, and the last one is a word, not a separator, so
  // back() is valid. Only that word changes: 21 becomes "Twenty-first", 100 "One hundredth".
  TdxDescriptiveNumberConverterBase::FillDigits(ADigits, AValue);
  ADigits.back().Ordinal = true;
}

String TdxOrdinalEnglishNumberConverter::ConvertValidNumber(int64_t AValue) const {
  static const Char* const Suffixes[] = {u"st", u"nd", u"rd", u"th"};
  // Two digits decide, since 11 to 13 take "th" in each hundred: 111 has r = 11 and keeps index 3,
  // while 101 has r = 1 and gets "st".
  const int64_t r = AValue % 100;
  int64_t index = 3;
  if (r < 21) {
    if (r >= 1 && r <= 3) index = r - 1;
  } else {
    // From 21 on the last digit decides: 22 gives d = 1, "nd"; 30 gives d = 9 and stays with "th".
    const int64_t d = (AValue - 1) % 10;
    if (d <= 2) index = d;
  }
  return platform::Format(u"%d%s", {AValue, Suffixes[index]});
}

String TdxNumberToDollarTextConverter::Convert(double AValue) const {
  const int32_t whole = static_cast<int32_t>(platform::Trunc(AValue));
  // The fraction of a double is seldom exact, so the cents are rounded, not cut off: a product
  // just below 34 still gives 34.
  const int64_t cents = platform::RoundHalfEven((AValue - whole) * 100);
  return FormatDollarText(whole, cents);
}

String TdxNumberToDollarTextConverter::FormatDollarText(int32_t AWhole, int64_t ACents) const {
  const String words = CreateCardinalConverter()->ConvertNumber(AWhole);
  if (ACents <= 0 || ACents >= 100) return platform::Format(u"%s %s 00/100", {words, GetConjunction()});
  return platform::Format(u"%s %s %d/100", {words, GetConjunction(), ACents});
}

std::unique_ptr<TdxOrdinalBasedNumberConverter>
TdxNumberToEnglishDollarTextConverter::CreateCardinalConverter() const {
  return std::make_unique<TdxDescriptiveCardinalEnglishNumberConverter>();
}
