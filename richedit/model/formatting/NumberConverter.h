/*
 * Declares the number styles and one converter class for each style that has its own way of
 * writing. Callers get a converter from CreateConverter and use the public ConvertNumber, which
 * applies the MinValue and MaxValue of the class and then calls the protected ConvertValidNumber.
 * Decimal-like styles differ only in what they put around the digits. Letter and roman styles go
 * through an intermediate class that holds the algorithm, while the leaf classes supply the
 * tables.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"

// Number styles of list levels, notes and page numbers, by their stored ordinals.
enum class TdxRichEditNumberingFormat : uint8_t {
  // The numbers are the stored form, so existing ones must not be changed or reused; a new style
  // takes the next free number. A style listed here need not have a converter, as CreateConverter
  // falls back to decimal.
  Decimal = 0,
  AIUEOHiragana = 1,
  AIUEOFullWidthHiragana = 2,
  ArabicAbjad = 3,
  ArabicAlpha = 4,
  Bullet = 5,
  CardinalText = 6,
  Chicago = 7,
  ChineseCounting = 8,
  ChineseCountingThousand = 9,
  ChineseLegalSimplified = 10,
  Chosung = 11,
  DecimalEnclosedCircle = 12,
  DecimalEnclosedCircleChinese = 13,
  DecimalEnclosedFullstop = 14,
  DecimalEnclosedParentheses = 15,
  DecimalFullWidth = 16,
  DecimalFullWidth2 = 17,
  DecimalHalfWidth = 18,
  DecimalZero = 19,
  Ganada = 20,
  Hebrew1 = 21,
  Hebrew2 = 22,
  Hex = 23,
  HindiConsonants = 24,
  HindiDescriptive = 25,
  HindiNumbers = 26,
  HindiVowels = 27,
  IdeographDigital = 28,
  IdeographEnclosedCircle = 29,
  IdeographLegalTraditional = 30,
  IdeographTraditional = 31,
  IdeographZodiac = 32,
  IdeographZodiacTraditional = 33,
  Iroha = 34,
  IrohaFullWidth = 35,
  JapaneseCounting = 36,
  JapaneseDigitalTenThousand = 37,
  JapaneseLegal = 38,
  KoreanCounting = 39,
  KoreanDigital = 40,
  KoreanDigital2 = 41,
  KoreanLegal = 42,
  LowerLetter = 43,
  LowerRoman = 44,
  // Not an empty text: CreateConverter has no case for it, so a caller that wants no number must
  // test for this style itself.
  None = 45,
  NumberInDash = 46,
  Ordinal = 47,
  OrdinalText = 48,
  RussianLower = 49,
  RussianUpper = 50,
  TaiwaneseCounting = 51,
  TaiwaneseCountingThousand = 52,
  TaiwaneseDigital = 53,
  ThaiDescriptive = 54,
  ThaiLetters = 55,
  ThaiNumbers = 56,
  UpperLetter = 57,
  UpperRoman = 58,
  VietnameseDescriptive = 59,
};

// Turns one counter value into the text of one number in one style. Converters are stateless;
// a caller makes one for a conversion and frees it.
class TdxOrdinalBasedNumberConverter {
 public:
  // Converters are destroyed through a unique_ptr to this base class, so the destructor has to be
  // virtual.
  virtual ~TdxOrdinalBasedNumberConverter() = default;

  // The style this object really writes. After a fallback it is Decimal, whatever style was
  // requested.
  virtual TdxRichEditNumberingFormat ConverterFormat() const = 0;
  // By default the whole 64-bit range is valid, so the decimal styles accept zero and negative
  // values. A subclass narrows it where its algorithm needs that.
  virtual int64_t MinValue() const { return INT64_MIN; }
  virtual int64_t MaxValue() const { return INT64_MAX; }
  // The empty text outside MinValue..MaxValue.
  String ConvertNumber(int64_t AValue) const;

  // The caller owns the result. ALanguageId matters only to the three text and ordinal styles,
  // through the functions below.
  static std::unique_ptr<TdxOrdinalBasedNumberConverter> CreateConverter(TdxRichEditNumberingFormat AFormat,
                                                                         int32_t ALanguageId);
  // Number-to-words converters are not built: every language writes these styles in decimal.
  static std::unique_ptr<TdxOrdinalBasedNumberConverter> GetDescriptiveCardinalNumberConverterByLanguage(
      int32_t ALanguageId);
  static std::unique_ptr<TdxOrdinalBasedNumberConverter> GetOrdinalNumberConverterByLanguage(
      int32_t ALanguageId);
  static std::unique_ptr<TdxOrdinalBasedNumberConverter> GetDescriptiveOrdinalNumberConverterByLanguage(
      int32_t ALanguageId);
  // The styles offered for list levels, in the order the dialogs show them.
  static std::vector<TdxRichEditNumberingFormat> GetSupportNumberingFormat();

 protected:
  // Called by ConvertNumber once the value is known to lie within MinValue..MaxValue, so an
  // override may rely on that range and need not test it again.
  virtual String ConvertValidNumber(int64_t AValue) const = 0;
};

class TdxDecimalNumberConverter : public TdxOrdinalBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override { return TdxRichEditNumberingFormat::Decimal; }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
};

// Pads to two digits: 5 becomes "05", 10 and above stay as they are.
class TdxDecimalZeroNumberConverter : public TdxOrdinalBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::DecimalZero;
  }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
};

// Writes 5 as "(5)".
class TdxDecimalEnclosedParenthesesNumberConverter : public TdxOrdinalBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::DecimalEnclosedParentheses;
  }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
};

// Writes 5 as "- 5 -", with a space on each side of the number.
class TdxNumberInDashNumberConverter : public TdxOrdinalBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::NumberInDash;
  }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
};

// Gives the same bullet for any value, so the full default range is kept.
class TdxBulletNumberConverter : public TdxOrdinalBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override { return TdxRichEditNumberingFormat::Bullet; }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
};

// Letters repeated: with n letters, v gives letter (v-1) mod n written (v-1) div n + 1 times.
class TdxAlphabetBasedNumberConverter : public TdxOrdinalBasedNumberConverter {
 public:
  // Zero and negative values have no letter and come out as empty text.
  int64_t MinValue() const override { return 1; }
  // Bounds the length of the run. With 26 letters 780 is 30 times the last letter, as 26 * 30 =
  // 780; with 29 letters it is 27 times the letter at index 25. From 781 on the text is empty.
  int64_t MaxValue() const override { return 780; }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
  // Must point to at least LetterCount() characters in counting order that outlive the call; the
  // tables in use are static.
  virtual const Char* LetterTable() const = 0;
  // Used as a divisor and as the bound of the table index, so it must be above zero and no larger
  // than the table.
  virtual int32_t LetterCount() const = 0;
};

class TdxUpperLatinLetterNumberConverter : public TdxAlphabetBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::UpperLetter;
  }

 protected:
  const Char* LetterTable() const override;
  int32_t LetterCount() const override { return 26; }
};

class TdxLowerLatinLetterNumberConverter : public TdxAlphabetBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::LowerLetter;
  }

 protected:
  const Char* LetterTable() const override;
  int32_t LetterCount() const override { return 26; }
};

class TdxRussianUpperNumberConverter : public TdxAlphabetBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::RussianUpper;
  }

 protected:
  const Char* LetterTable() const override;
  // Must agree with the table length that the static_assert in the .cpp file checks; the same goes
  // for the lower case class.
  int32_t LetterCount() const override { return 29; }
};

class TdxRussianLowerNumberConverter : public TdxAlphabetBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::RussianLower;
  }

 protected:
  const Char* LetterTable() const override;
  int32_t LetterCount() const override { return 29; }
};

// Roman numerals from the largest pair down. Values above MaxRomanValue are written in decimal
// digits: a file can give a start number near 2^63, whose roman text would be one "M" per
// thousand, far beyond any memory.
class TdxRomanNumberConverter : public TdxOrdinalBasedNumberConverter {
 public:
  // A switch of notation inside the valid range and not an upper limit: 32768 gives "32768", while
  // a value above MaxValue() would give empty text.
  static constexpr int64_t MaxRomanValue = 32767;
  // There is no roman zero, so 0 and negative values give empty text.
  int64_t MinValue() const override { return 1; }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
  // NumeralCount values in ascending order, the first of them 1, or the conversion could end with
  // a remainder. Both cases of letters share the same values.
  virtual const int32_t* NumeralValues() const;
  // Parallel to NumeralValues(): text i is written for value i.
  virtual const Char* const* NumeralTexts() const = 0;
  // The length of all three numeral tables. The loop starts at NumeralCount - 1, so a table with
  // fewer entries would be read past its end.
  static constexpr int32_t NumeralCount = 13;
};

class TdxUpperRomanNumberConverterClassic : public TdxRomanNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::UpperRoman;
  }

 protected:
  const Char* const* NumeralTexts() const override;
};

class TdxLowerRomanNumberConverterClassic : public TdxRomanNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::LowerRoman;
  }

 protected:
  const Char* const* NumeralTexts() const override;
};
