#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/FieldFormatter.h"
#include "richedit/model/formatting/NumberConverter.h"

// Converters from a number to one character of a fixed table: 1 gives the first character.
class TdxNumberToSingleCharConverter {
 public:
  virtual ~TdxNumberToSingleCharConverter() = default;
  // False (and an empty result) outside 1 to the size of the table.
  bool TryConvert(int64_t ANumber, String& AResult) const;

 protected:
  explicit TdxNumberToSingleCharConverter(std::vector<Char> AAlphanumericChars);

 private:
  std::vector<Char> FAlphanumericChars;
};

class TdxNumberToEnclosedCircleNumberConverter : public TdxNumberToSingleCharConverter {
 public:
  TdxNumberToEnclosedCircleNumberConverter();
};
class TdxNumberToNumberFollowedByPeriodConverter : public TdxNumberToSingleCharConverter {
 public:
  TdxNumberToNumberFollowedByPeriodConverter();
};
class TdxNumberToEnclosedBracketsNumberConverter : public TdxNumberToSingleCharConverter {
 public:
  TdxNumberToEnclosedBracketsNumberConverter();
};
class TdxNumberToIdeographsEnclosedBracketsConverter : public TdxNumberToSingleCharConverter {
 public:
  TdxNumberToIdeographsEnclosedBracketsConverter();
};
class TdxNumberToTraditionalIdeographsConverter : public TdxNumberToSingleCharConverter {
 public:
  TdxNumberToTraditionalIdeographsConverter();
};
class TdxNumberToZodiacIdeographsConverter : public TdxNumberToSingleCharConverter {
 public:
  TdxNumberToZodiacIdeographsConverter();
};

// The sexagenary cycle: a heavenly stem followed by an earthly branch; defined from 1 up.
class TdxNumberToTraditionalZodiacIdeographsConverter {
 public:
  String Convert(int64_t ANumber) const;
};

// Writes the number in the culture's general format and maps every character of that text.
class TdxNumberToMultipleCharsConverter {
 public:
  virtual ~TdxNumberToMultipleCharsConverter() = default;
  String Convert(double ANumber, const TdxCultureInfo& ACulture) const;

 protected:
  virtual Char ConvertChar(Char AChar) const = 0;
};

// Full-width forms of the characters.
class TdxNumberToDoubleByteNumberConverter : public TdxNumberToMultipleCharsConverter {
 protected:
  Char ConvertChar(Char AChar) const override;
};

// Ideographic digits; any character other than a digit is refused.
class TdxNumberToDigitalIdeographsConverter : public TdxNumberToMultipleCharsConverter {
 protected:
  Char ConvertChar(Char AChar) const override;
};

enum class TdxDigitType : uint8_t {
  Zero = 0,
  SingleNumeral = 1,
  Single = 2,
  Teen = 3,
  Tenth = 4,
  Hundred = 5,
  Thousand = 6,
  Million = 7,
  Billion = 8,
  Trillion = 9,
  Quadrillion = 10,
  Quintillion = 11,
  Separator = 12,
};

// One word (or separator) of a number in words: its kind, its index in the kind's word table,
// and whether the ordinal table gives its text.
struct TdxDigitInfo {
  TdxDigitType Type = TdxDigitType::Zero;
  int64_t Number = 0;
  bool Ordinal = false;

  String ConvertToString() const;
};

// English numbers in words, cardinal by default: "One hundred twenty-three".
class TdxDescriptiveNumberConverterBase : public TdxOrdinalBasedNumberConverter {
 public:
  int64_t MinValue() const override { return 0; }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
  virtual void FillDigits(std::vector<TdxDigitInfo>& ADigits, int64_t AValue) const;
  void SplitNumber(std::vector<TdxDigitInfo>& ADigits, int64_t AValue) const;
  static String JoinDigits(const std::vector<TdxDigitInfo>& ADigits);
};

class TdxDescriptiveCardinalEnglishNumberConverter : public TdxDescriptiveNumberConverterBase {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::CardinalText;
  }
};

// Only the last word becomes ordinal: "Twenty-first", "One hundredth".
class TdxDescriptiveOrdinalEnglishNumberConverter : public TdxDescriptiveNumberConverterBase {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override {
    return TdxRichEditNumberingFormat::OrdinalText;
  }

 protected:
  void FillDigits(std::vector<TdxDigitInfo>& ADigits, int64_t AValue) const override;
};

// Decimal digits with "st", "nd", "rd" or "th".
class TdxOrdinalEnglishNumberConverter : public TdxOrdinalBasedNumberConverter {
 public:
  TdxRichEditNumberingFormat ConverterFormat() const override { return TdxRichEditNumberingFormat::Ordinal; }

 protected:
  String ConvertValidNumber(int64_t AValue) const override;
};

// Cheque amounts: "One hundred twenty-three and 45/100".
class TdxNumberToDollarTextConverter {
 public:
  virtual ~TdxNumberToDollarTextConverter() = default;
  String Convert(double AValue) const;

 protected:
  virtual String GetConjunction() const = 0;
  virtual std::unique_ptr<TdxOrdinalBasedNumberConverter> CreateCardinalConverter() const = 0;
  String FormatDollarText(int32_t AWhole, int64_t ACents) const;
};

class TdxNumberToEnglishDollarTextConverter : public TdxNumberToDollarTextConverter {
 protected:
  String GetConjunction() const override { return u"and"; }
  std::unique_ptr<TdxOrdinalBasedNumberConverter> CreateCardinalConverter() const override;
};
