#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/FieldFormatter.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"

enum class TdxNumberFormatRangeType : uint8_t {
  None = 0,
  Text = 1,
  Sign = 2,
  StartNumberMask = 3,
  NumberMask = 4,
  DecimalSeparator = 5,
  GroupSeparator = 6,
  Terminator = 7,
};

// A run of format characters of one kind; positions are 0-based and inclusive.
struct TdxNumberFormatRange {
  int32_t StartIndex = -1;
  int32_t EndIndex = -1;
  TdxNumberFormatRangeType Type = TdxNumberFormatRangeType::None;

  int32_t Length() const { return EndIndex - StartIndex + 1; }
  String GetText(const String& AFormat) const;
};

enum class TdxNumberPatternType : uint8_t { Positive = 0, Negative = 1, Zero = 2 };

class TdxNumberPattern {
 public:
  explicit TdxNumberPattern(TdxNumberPatternType AType) : FType(AType) {}

  TdxNumberPatternType Type() const { return FType; }
  std::vector<TdxNumberFormatRange>& Ranges() { return FRanges; }
  const std::vector<TdxNumberFormatRange>& Ranges() const { return FRanges; }
  bool IsEmpty() const { return FRanges.empty(); }
  bool HasSign() const { return Has(TdxNumberFormatRangeType::Sign); }
  bool HasGroupSeparator() const { return Has(TdxNumberFormatRangeType::GroupSeparator); }
  // The number of fraction placeholders after the decimal separator; 0 without one.
  int32_t GetFractionLength() const;
  int32_t GetSeparatorIndex() const;

 private:
  bool Has(TdxNumberFormatRangeType AType) const;

  std::vector<TdxNumberFormatRange> FRanges;
  TdxNumberPatternType FType;
};

// A "\#" picture split into its positive, negative and zero patterns.
class TdxNumberFieldFormatInfo {
 public:
  explicit TdxNumberFieldFormatInfo(const String& AFormatString,
                                    const TdxMailMergeCustomSeparators& ACustomSeparators = {});

  const String& FormatString() const { return FFormatString; }
  const TdxMailMergeCustomSeparators& CustomSeparators() const { return FCustomSeparators; }
  // The characters that stand for the decimal and the group separator in the picture: the first
  // character of the mail merge's mask separator when one is set, else "." and ",". A template
  // written under another locale names its own separators this way; the culture never changes
  // what a picture means.
  Char DecimalSeparator() const { return FDecimalSeparator; }
  Char GroupSeparator() const { return FGroupSeparator; }
  const TdxNumberPattern& PositivePattern() const { return FPositivePattern; }
  const TdxNumberPattern& NegativePattern() const { return FNegativePattern; }
  const TdxNumberPattern& ZeroPattern() const { return FZeroPattern; }
  const TdxNumberPattern& GetPattern(double AValue) const;

  // Parsing steps.
  void AddToRange(int32_t ACharIndex, TdxNumberFormatRangeType ARangeType);
  bool ChangeCurrentPatternToNext();
  void ResetRangeMerging() { FHasCurrentRange = false; }

 private:
  String FFormatString;
  TdxMailMergeCustomSeparators FCustomSeparators;
  Char FDecimalSeparator = u'.';
  Char FGroupSeparator = u',';
  TdxNumberPattern FPositivePattern{TdxNumberPatternType::Positive};
  TdxNumberPattern FNegativePattern{TdxNumberPatternType::Negative};
  TdxNumberPattern FZeroPattern{TdxNumberPatternType::Zero};
  TdxNumberPattern* FCurrentPattern = &FPositivePattern;
  bool FHasCurrentRange = false;
};

// The spreadsheet's number formats have a parser of the same name, and both link into one program.
namespace dxfields {

// Reads a picture such as "#,##0.00;(#,##0.00);'zero'" into a format info.
class TdxNumberFormatParser {
 public:
  void Parse(TdxNumberFieldFormatInfo& AFormatInfo);
};

}  // namespace dxfields

// The formatter of a "\#" switch.
class TdxNumericFieldFormatter : public TdxSpecificFieldFormatter<double> {
 public:
  // Pictures are read up to this many characters; the rest is ignored.
  static constexpr size_t MaxFormatLength = 64;

  TdxMailMergeCustomSeparators& CustomSeparators() { return FCustomSeparators; }

 protected:
  String FormatDefault(double AValue) override;
  String FormatWithFormatString(const String& AFormat, double AValue) override;

 private:
  String FormatNumber(const TdxNumberFieldFormatInfo& AFormatInfo, double AValue,
                      const TdxCultureInfo& ACulture) const;

  TdxMailMergeCustomSeparators FCustomSeparators;
};
