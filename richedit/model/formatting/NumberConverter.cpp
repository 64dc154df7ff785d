/*
 * Turns counter values into text for each supported number style. CreateConverter picks a
 * converter for a style, and the caller then uses ConvertNumber, which checks the range before it
 * hands the value to that converter's ConvertValidNumber. Letter and roman styles share one
 * algorithm each and differ only in the constant tables their subclasses return. Styles without a
 * converter of their own are written as plain decimal.
 */
#include "richedit/model/formatting/NumberConverter.h"

namespace {

// The position in a letter table is the value less one, so the order matters and the length must
// equal what LetterCount() returns, here 26.
const Char UpperLatinLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const Char LowerLatinLetters[] = u"abcdefghijklmnopqrstuvwxyz";
// Й, Ъ, Ь and Ё are not used as list letters.
const Char UpperRussianLetters[] = u"АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ";
const Char LowerRussianLetters[] = u"абвгдежзиклмнопрстуфхцчшщыэюя";

// Ascending, with the subtractive pairs (4, 9, 40 and so on) as entries of their own, so the
// conversion needs no special rule for them. Entry i belongs to entry i of both text tables, and
// the length must equal NumeralCount.
const int32_t RomanValues[] = {1, 4, 5, 9, 10, 40, 50, 90, 100, 400, 500, 900, 1000};
const Char* const UpperRomanTexts[] = {u"I",  u"IV", u"V",  u"IX", u"X",  u"XL", u"L",
                                       u"XC", u"C",  u"CD", u"D",  u"CM", u"M"};
const Char* const LowerRomanTexts[] = {u"i",  u"iv", u"v",  u"ix", u"x",  u"xl", u"l",
                                       u"xc", u"c",  u"cd", u"d",  u"cm", u"m"};

// The size counts the closing zero, hence 30 for 29 letters. A letter added or lost here stops the
// build, where otherwise LetterCount() would no longer fit the table.
static_assert(sizeof(UpperRussianLetters) / sizeof(Char) == 30, "29 letters and the terminator");
static_assert(sizeof(LowerRussianLetters) / sizeof(Char) == 30, "29 letters and the terminator");

}  // namespace

String TdxOrdinalBasedNumberConverter::ConvertNumber(int64_t AValue) const {
  // Keeps bad values away from the tables: 0 in a letter style would give index -1. Such a value
  // yields empty text and no error.
  if (AValue < MinValue() || AValue > MaxValue()) return String();
  return ConvertValidNumber(AValue);
}

// Hands the caller a new converter and never null. The language is passed on for three styles
// only, and at present it does not affect the result.
std::unique_ptr<TdxOrdinalBasedNumberConverter> TdxOrdinalBasedNumberConverter::CreateConverter(
    TdxRichEditNumberingFormat AFormat, int32_t ALanguageId) {
  using F = TdxRichEditNumberingFormat;
  switch (AFormat) {
    case F::Bullet:
      return std::make_unique<TdxBulletNumberConverter>();
    case F::CardinalText:
      return GetDescriptiveCardinalNumberConverterByLanguage(ALanguageId);
    case F::DecimalEnclosedParentheses:
      return std::make_unique<TdxDecimalEnclosedParenthesesNumberConverter>();
    case F::DecimalZero:
      return std::make_unique<TdxDecimalZeroNumberConverter>();
    case F::LowerLetter:
      return std::make_unique<TdxLowerLatinLetterNumberConverter>();
    case F::LowerRoman:
      return std::make_unique<TdxLowerRomanNumberConverterClassic>();
    case F::NumberInDash:
      return std::make_unique<TdxNumberInDashNumberConverter>();
    case F::Ordinal:
      return GetOrdinalNumberConverterByLanguage(ALanguageId);
    case F::OrdinalText:
      return GetDescriptiveOrdinalNumberConverterByLanguage(ALanguageId);
    case F::RussianLower:
      return std::make_unique<TdxRussianLowerNumberConverter>();
    case F::RussianUpper:
      return std::make_unique<TdxRussianUpperNumberConverter>();
    case F::UpperLetter:
      return std::make_unique<TdxUpperLatinLetterNumberConverter>();
    case F::UpperRoman:
      return std::make_unique<TdxUpperRomanNumberConverterClassic>();
    // Takes Decimal itself and every style not named above, such as Hex or None. The result then
    // reports Decimal from ConverterFormat(), not the style that was asked for.
    default:
      return std::make_unique<TdxDecimalNumberConverter>();
  }
}

std::unique_ptr<TdxOrdinalBasedNumberConverter>
TdxOrdinalBasedNumberConverter::GetDescriptiveCardinalNumberConverterByLanguage(int32_t) {
  return std::make_unique<TdxDecimalNumberConverter>();
}

std::unique_ptr<TdxOrdinalBasedNumberConverter>
TdxOrdinalBasedNumberConverter::GetOrdinalNumberConverterByLanguage(int32_t) {
  return std::make_unique<TdxDecimalNumberConverter>();
}

std::unique_ptr<TdxOrdinalBasedNumberConverter>
TdxOrdinalBasedNumberConverter::GetDescriptiveOrdinalNumberConverterByLanguage(int32_t) {
  return std::make_unique<TdxDecimalNumberConverter>();
}

std::vector<TdxRichEditNumberingFormat> TdxOrdinalBasedNumberConverter::GetSupportNumberingFormat() {
  using F = TdxRichEditNumberingFormat;
  // Bullet and None are not in this list.
  return {F::Decimal,      F::UpperRoman,   F::LowerRoman,   F::UpperLetter,
          F::LowerLetter,  F::Ordinal,      F::CardinalText, F::OrdinalText,
          F::DecimalZero,  F::RussianUpper, F::RussianLower, F::DecimalEnclosedParentheses,
          F::NumberInDash, F::Chicago};
}

String TdxDecimalNumberConverter::ConvertValidNumber(int64_t AValue) const {
  return platform::IntToStr(AValue);
}

// For example, 7 gives "07" and 12 gives "12".
String TdxDecimalZeroNumberConverter::ConvertValidNumber(int64_t AValue) const {
  // Below ten, a zero goes in front of the whole text, minus sign included.
  if (AValue < 10) return u"0" + platform::IntToStr(AValue);
  return platform::IntToStr(AValue);
}

String TdxDecimalEnclosedParenthesesNumberConverter::ConvertValidNumber(int64_t AValue) const {
  return u"(" + platform::IntToStr(AValue) + u")";
}

String TdxNumberInDashNumberConverter::ConvertValidNumber(int64_t AValue) const {
  return u"- " + platform::IntToStr(AValue) + u" -";
}

// The counter value is ignored; the text is one bullet character for every item.
String TdxBulletNumberConverter::ConvertValidNumber(int64_t) const { return String(1, u'\u2022'); }

String TdxAlphabetBasedNumberConverter::ConvertValidNumber(int64_t AValue) const {
  // Counting from zero makes the last letter come out right. With 26 letters, 26 gives k = 25, one
  // "Z"; 28 gives k = 27, so 27 / 26 + 1 = 2 copies of letter 27 % 26 = 1, "BB". The value must be
  // at least 1, which ConvertNumber has checked.
  const int64_t k = AValue - 1;
  const int64_t count = LetterCount();
  return String(static_cast<size_t>(k / count + 1), LetterTable()[k % count]);
}

const Char* TdxUpperLatinLetterNumberConverter::LetterTable() const { return UpperLatinLetters; }
const Char* TdxLowerLatinLetterNumberConverter::LetterTable() const { return LowerLatinLetters; }
const Char* TdxRussianUpperNumberConverter::LetterTable() const { return UpperRussianLetters; }
const Char* TdxRussianLowerNumberConverter::LetterTable() const { return LowerRussianLetters; }

const int32_t* TdxRomanNumberConverter::NumeralValues() const { return RomanValues; }

String TdxRomanNumberConverter::ConvertValidNumber(int64_t AValue) const {
  // Comes before the loop because the length of the text grows with the value: 32767 already
  // starts with 32 "M".
  if (AValue > MaxRomanValue) return platform::IntToStr(AValue);
  const int32_t* values = NumeralValues();
  const Char* const* texts = NumeralTexts();
  String result;
  int64_t rest = AValue;
  // Goes from the largest numeral down and steps on only when the numeral no longer fits, so a
  // numeral can repeat. 1994 takes M (994 left), CM (94), XC (4) and IV (0), giving "MCMXCIV". The
  // smallest value is 1, so the rest always reaches zero.
  for (int32_t i = NumeralCount - 1; i >= 0 && rest > 0;) {
    if (values[i] > rest) {
      --i;
      continue;
    }
    result += texts[i];
    rest -= values[i];
  }
  return result;
}

const Char* const* TdxUpperRomanNumberConverterClassic::NumeralTexts() const { return UpperRomanTexts; }
const Char* const* TdxLowerRomanNumberConverterClassic::NumeralTexts() const { return LowerRomanTexts; }
