/*
 * Turns a double into text by a picture such as "#,##0.00;(#,##0.00)". The parser splits the
 * picture into up to three patterns of typed ranges, which hold character positions instead of
 * copied text, so they are only meaningful together with the format string they were read from.
 * The formatter then picks one pattern by the value, rounds to the places that pattern has, and
 * lets a writer walk the integer places leftwards and the fraction places rightwards. Parsing
 * appends to the format info, so an info is parsed once, before a pattern is taken from it.
 */
#include "richedit/fields/NumericFieldFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/FormatSettings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace dxNumericFieldFormatterDetail {

using RangeType = TdxNumberFormatRangeType;

// Start lasts until the first mask character of a pattern or its decimal separator; text, signs
// and group characters leave it unchanged.
enum class TParserState : uint8_t { Start, IntegerPart, FractionPart, EmbedText, Finish };
// The Final states mean that no digits are left to place, so the remaining places get
// placeholders.
enum class TFormatterState : uint8_t { Integer, FinalInteger, Fractional, FinalFractional };
// Success moves on to the next digit position, Skip keeps the position, and End switches the walk
// to its Final state.
enum class TDigitProcessResult : uint8_t { Success, Skip, End };

bool IsMaskChar(Char AChar) { return AChar == u'#' || AChar == u'0' || AChar == u'x'; }

// Rounds to ADigits decimals with an addend just below one half, so that an exact half goes
// towards zero as stored pictures expect.
double RoundNumber(double AValue, int32_t ADigits) {
  // With no decimals the factor is 1: 2.5 becomes 2.999999999999 and is cut to 2, while 2.6
  // becomes 3.099999999999 and is cut to 3. Negative values mirror this.
  const double factor = std::pow(10.0, -ADigits);
  const double scaled = AValue >= 0 ? AValue / factor + 0.499999999999 : AValue / factor - 0.499999999999;
  return std::trunc(scaled) * factor;
}

// The decimal digits of a whole number held in a double (at most 309 of them); the empty text
// for zero. Written out in full rather than in exponent form, so that grouping and placeholders
// see real digits.
String IntegerDigits(double AWhole) {
  if (AWhole < 1) return String();
  char buffer[400];
  // The text is not null-terminated, so its end is taken from the returned pointer.
  const auto written = std::to_chars(buffer, buffer + sizeof(buffer), AWhole, std::chars_format::fixed, 0);
  return String(buffer, written.ptr);
}

// The decimals of AValue written with ADigits places, trailing zeros dropped.
String FractionDigits(double AValue, int32_t ADigits) {
  if (ADigits <= 0) return String();
  char buffer[400];
  // Rounding has multiplied by an inexact power of ten, so 0.3 may arrive as 0.30000000000000004;
  // the fixed precision writes it as 0.3 again. The buffer holds the longest case of 309 integer
  // digits, the point and the 10 decimals the callers allow.
  const auto written =
      std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(AValue), std::chars_format::fixed, ADigits);
  std::string text(buffer, written.ptr);
  const size_t point = text.find('.');
  if (point == std::string::npos) return String();
  // Without its trailing zeros, the fraction leaves the choice to the picture: 1.50 keeps only
  // "5", so the second place shows 0 under "0.00" and a blank under "0.0#".
  std::string digits = text.substr(point + 1);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return String(digits.begin(), digits.end());
}

// One place of the picture to process. Range points into the pattern's vector, so the pattern must
// not change during a walk.
struct TStep {
  const TdxNumberFormatRange* Range;
  int32_t CharIndex;
};

// One pass over the picture: integer places from right to left, or fraction places from left to
// right, with the digits they receive.
class TNumberWriter {
 public:
  TNumberWriter(const TdxNumberPattern& APattern, const String& AFormat, double AValue,
                const TdxCultureInfo& ACulture, const TdxMailMergeCustomSeparators& ASeparators)
      : FPattern(APattern), FFormat(AFormat), FValue(AValue), FGroupSize(ACulture.NumberGroupSize) {
    // The FieldResult separators decide what is written; the Mask separators only decide how the
    // picture is read. The group separator may be a longer text, whereas just the first character
    // of the decimal separator is used.
    FGroupSeparator = ASeparators.FieldResultGroupSeparator.empty()
                          ? String(1, ACulture.FormatSettings.ThousandSeparator)
                          : ASeparators.FieldResultGroupSeparator;
    FDecimalSeparator = ASeparators.FieldResultDecimalSeparator.empty()
                            ? ACulture.FormatSettings.DecimalSeparator
                            : ASeparators.FieldResultDecimalSeparator[0];
  }

  // Appends to FFront and FBack without clearing them, so a writer serves for one call. Both parts
  // come from the rounded value, which carries a rounding into the integer part: 9.996 under
  // "0.00" gives 10.00.
  String Write(double ARounded) {
    const auto& ranges = FPattern.Ranges();
    const int32_t separator = FPattern.GetSeparatorIndex();
    // Without a separator every range belongs to the integer part. A picture that starts with the
    // separator gives -1 here, and the integer walk has no steps.
    const int32_t start = separator >= 0 ? separator - 1 : static_cast<int32_t>(ranges.size()) - 1;
    std::vector<TStep> steps;
    for (int32_t r = start; r >= 0; --r) {
      const TdxNumberFormatRange& range = ranges[static_cast<size_t>(r)];
      // A text range is one step because its whole text is written at once; a step for each
      // character would repeat it.
      if (range.Type == RangeType::Text) {
        steps.push_back({&range, range.StartIndex});
        continue;
      }
      for (int32_t c = range.EndIndex; c >= range.StartIndex; --c) steps.push_back({&range, c});
    }
    Walk(steps, IntegerDigits(std::trunc(std::fabs(ARounded))), TFormatterState::Integer);
    if (separator >= 0) {
      steps.clear();
      // Starts at the separator itself, so that the walk writes it before the first decimal.
      for (size_t r = static_cast<size_t>(separator); r < ranges.size(); ++r) {
        const TdxNumberFormatRange& range = ranges[r];
        if (range.Type == RangeType::Text) {
          steps.push_back({&range, range.StartIndex});
          continue;
        }
        for (int32_t c = range.StartIndex; c <= range.EndIndex; ++c) steps.push_back({&range, c});
      }
      // Places after the tenth find no digit and are filled with placeholders.
      Walk(steps, FractionDigits(ARounded, std::min(FPattern.GetFractionLength(), 10)),
           TFormatterState::Fractional);
    }
    return FFront + FBack;
  }

 private:
  // Position i counts from 1, from the right for integer digits and from the left for decimals.
  // The state changes before a step that has no digit left, which keeps the digit lookups in
  // range.
  void Walk(const std::vector<TStep>& ASteps, const String& ADigits, TFormatterState AState) {
    TFormatterState state = AState;
    size_t i = 1;
    for (const TStep& step : ASteps) {
      if (ADigits.size() < i && (state == TFormatterState::Integer || state == TFormatterState::Fractional))
        state = NextState(state);
      const TDigitProcessResult result = FormatNextDigit(state, step, i, ADigits);
      if (result == TDigitProcessResult::End) state = NextState(state);
      if (result == TDigitProcessResult::Success) ++i;
    }
  }

  static TFormatterState NextState(TFormatterState AState) {
    if (AState == TFormatterState::Integer) return TFormatterState::FinalInteger;
    if (AState == TFormatterState::Fractional) return TFormatterState::FinalFractional;
    return AState;
  }

  void Add(bool AIntegerPart, const String& AText) {
    if (AIntegerPart)
      FFront.insert(0, AText);
    else
      FBack += AText;
  }

  // A "-" in the picture shows only for negative values, while "+" shows either sign. Otherwise a
  // blank holds the place, so zero gets a blank under both.
  Char SignChar(Char AFormatChar) const {
    if (FValue < 0) return u'-';
    if (FValue > 0 && AFormatChar == u'+') return u'+';
    return u' ';
  }

  // A negative value reaches the positive pattern only when there is no negative one. The minus is
  // then added here, unless the picture has a sign place that shows it already.
  void AddMinusIfNeeded() {
    if (FPattern.Type() == TdxNumberPatternType::Positive && !FPattern.HasSign() && FValue < 0)
      FFront.insert(0, u"-");
  }

  // The test of the size also keeps the remainder calculations from dividing by zero.
  bool Groups() const { return FPattern.HasGroupSeparator() && FGroupSize > 0; }

  // The digit at position APosition from the right, with the group separator to its left where
  // a group ends there (never in front of the leftmost digit).
  void AddDigit(const String& ADigits, size_t APosition) {
    // Position 1 is the last digit, so 1234 has 4 at position 1 and 1 at position 4.
    FFront.insert(FFront.begin(), ADigits[ADigits.size() - APosition]);
    if (Groups() && APosition % static_cast<size_t>(FGroupSize) == 0 && APosition < ADigits.size())
      FFront.insert(0, FGroupSeparator);
  }

  TDigitProcessResult FormatNextDigit(TFormatterState AState, const TStep& AStep, size_t AIndex,
                                      const String& ADigits) {
    const bool integerPart = AState == TFormatterState::Integer || AState == TFormatterState::FinalInteger;
    const Char formatChar = FFormat[static_cast<size_t>(AStep.CharIndex)];
    const Char placeholder = formatChar == u'0' ? u'0' : u' ';
    switch (AStep.Range->Type) {
      case RangeType::Text:
        Add(integerPart, AStep.Range->GetText(FFormat));
        return TDigitProcessResult::Skip;
      // The place of the group character is not used: its presence anywhere in the pattern turns
      // grouping on, and the culture's group size sets the positions.
      case RangeType::GroupSeparator:
        return TDigitProcessResult::Skip;
      case RangeType::Sign:
        Add(integerPart, String(1, SignChar(formatChar)));
        return TDigitProcessResult::Skip;
      case RangeType::StartNumberMask:
        if (!integerPart) TdxRichEditExceptions::RaiseInternalError();
        if (AState == TFormatterState::Integer) {
          // The leftmost place takes all remaining digits, so a number wider than its picture is
          // not cut. Under "#,##0" with groups of three, 1234567 places 7, 6 and 5 first, and this
          // loop adds 4, 3, 2 and 1, giving 1,234,567.
          for (size_t r = AIndex; r <= ADigits.size(); ++r) AddDigit(ADigits, r);
          AddMinusIfNeeded();
          return TDigitProcessResult::End;
        }
        FFront.insert(FFront.begin(), placeholder);
        // Added after the leftmost place is filled, so the minus stands next to the number and
        // text further left precedes it: -5 under "$#" gives "$-5".
        AddMinusIfNeeded();
        return TDigitProcessResult::Skip;
      case RangeType::NumberMask:
        switch (AState) {
          case TFormatterState::Integer:
            AddDigit(ADigits, AIndex);
            return TDigitProcessResult::Success;
          case TFormatterState::FinalInteger:
            // Zeros that fill empty places are grouped like digits, which is why placeholders
            // advance the position too. For 5 under "00,000" position 4 is reached with "005"
            // written, so the separator goes in before the next zero, and the result is 00,005.
            if (formatChar == u'0' && Groups() && AIndex > 1 &&
                (AIndex - 1) % static_cast<size_t>(FGroupSize) == 0)
              FFront.insert(0, FGroupSeparator);
            FFront.insert(FFront.begin(), placeholder);
            return TDigitProcessResult::Success;
          case TFormatterState::Fractional:
            FBack += ADigits[AIndex - 1];
            return TDigitProcessResult::Success;
          case TFormatterState::FinalFractional:
            // An "x" without a decimal to show writes nothing, while "#" leaves a blank and "0" a
            // zero.
            if (formatChar != u'x') FBack += placeholder;
            return TDigitProcessResult::Skip;
        }
        break;
      case RangeType::Terminator:
        switch (AState) {
          case TFormatterState::Integer:
            // An "x" in the leftmost place takes a single digit and drops the higher ones: 123456
            // under "x##" gives 456.
            FFront.insert(FFront.begin(), ADigits[ADigits.size() - AIndex]);
            return TDigitProcessResult::End;
          case TFormatterState::FinalInteger:
            FFront.insert(FFront.begin(), u' ');
            return TDigitProcessResult::Skip;
          case TFormatterState::Fractional:
            FBack += ADigits[AIndex - 1];
            return TDigitProcessResult::Success;
          case TFormatterState::FinalFractional:
            return TDigitProcessResult::Skip;
        }
        break;
      case RangeType::DecimalSeparator:
        if (integerPart) TdxRichEditExceptions::RaiseInternalError();
        // Written even when no decimals follow, so 5 under "0.##" ends as "5." once the trailing
        // blanks are removed.
        FBack += FDecimalSeparator;
        return TDigitProcessResult::Skip;
      case RangeType::None:
        break;
    }
    TdxRichEditExceptions::RaiseInternalError();
  }

  // The pattern and the format are held by reference and must outlive the writer.
  const TdxNumberPattern& FPattern;
  const String& FFormat;
  double FValue;
  int32_t FGroupSize;
  String FGroupSeparator;
  Char FDecimalSeparator;
  String FFront;  // the integer part, written from the right
  String FBack;   // the fraction part, written from the left
};

}  // namespace dxNumericFieldFormatterDetail

using namespace dxNumericFieldFormatterDetail;

// AFormat must be the string the range was parsed from.
String TdxNumberFormatRange::GetText(const String& AFormat) const {
  return AFormat.substr(static_cast<size_t>(StartIndex), static_cast<size_t>(Length()));
}

bool TdxNumberPattern::Has(TdxNumberFormatRangeType AType) const {
  return std::any_of(FRanges.begin(), FRanges.end(),
                     [AType](const auto& ARange) { return ARange.Type == AType; });
}

// Counts "0", "#" and "x" places alike, and skips text and group characters between them.
int32_t TdxNumberPattern::GetFractionLength() const {
  if (GetSeparatorIndex() < 0) return 0;
  int32_t result = 0;
  for (auto it = FRanges.rbegin(); it != FRanges.rend(); ++it) {
    if (it->Type == RangeType::DecimalSeparator) break;
    if (it->Type == RangeType::NumberMask) result += it->Length();
  }
  return result;
}

// The result is an index into the ranges, not a position in the picture; -1 means there is no
// separator.
int32_t TdxNumberPattern::GetSeparatorIndex() const {
  for (size_t i = 0; i < FRanges.size(); ++i)
    if (FRanges[i].Type == RangeType::DecimalSeparator) return static_cast<int32_t>(i);
  return -1;
}

TdxNumberFieldFormatInfo::TdxNumberFieldFormatInfo(const String& AFormatString,
                                                   const TdxMailMergeCustomSeparators& ACustomSeparators)
    : FFormatString(AFormatString), FCustomSeparators(ACustomSeparators) {
  if (AFormatString.empty()) TdxRichEditExceptions::RaiseInvalidValue(u"formatString", AFormatString);
  // A mask separator that is a picture character of its own would change what that character
  // means, so it is not taken; nor is one that equals the other separator.
  const auto usable = [](const String& ASeparator) {
    return !ASeparator.empty() && !IsMaskChar(ASeparator[0]) &&
           String(u";'+-\\\"").find(ASeparator[0]) == String::npos;
  };
  // The decimal separator is settled first because the choice of the group separator is compared
  // with it.
  if (usable(ACustomSeparators.MaskDecimalSeparator))
    FDecimalSeparator = ACustomSeparators.MaskDecimalSeparator[0];
  if (usable(ACustomSeparators.MaskGroupSeparator) &&
      ACustomSeparators.MaskGroupSeparator[0] != FDecimalSeparator)
    FGroupSeparator = ACustomSeparators.MaskGroupSeparator[0];
  else if (FGroupSeparator == FDecimalSeparator)
    // A decimal mask of "," leaves the picture without a group character of its own.
    FGroupSeparator = u'.';
}

// A pattern that is missing or left empty falls back to the positive one, which may itself be
// empty.
const TdxNumberPattern& TdxNumberFieldFormatInfo::GetPattern(double AValue) const {
  if ((AValue < 0 || std::isnan(AValue)) && !FNegativePattern.IsEmpty()) return FNegativePattern;
  if (AValue == 0 && !FZeroPattern.IsEmpty()) return FZeroPattern;
  return FPositivePattern;
}

// Extends the last range or starts a new one. Characters that produce no range, such as
// apostrophes, must reset merging; otherwise the span would run across them.
void TdxNumberFieldFormatInfo::AddToRange(int32_t ACharIndex, TdxNumberFormatRangeType ARangeType) {
  auto& ranges = FCurrentPattern->Ranges();
  if (FHasCurrentRange && ranges.back().Type == ARangeType) {
    ranges.back().EndIndex = ACharIndex;
    return;
  }
  ranges.push_back({ACharIndex, ACharIndex, ARangeType});
  FHasCurrentRange = true;
}

bool TdxNumberFieldFormatInfo::ChangeCurrentPatternToNext() {
  // The next pattern has no ranges yet, so merging must be off before its first character, or
  // AddToRange would read the back of an empty vector.
  FHasCurrentRange = false;
  if (FCurrentPattern == &FPositivePattern) {
    FCurrentPattern = &FNegativePattern;
    return true;
  }
  if (FCurrentPattern == &FNegativePattern) {
    FCurrentPattern = &FZeroPattern;
    return true;
  }
  return false;
}

void dxfields::TdxNumberFormatParser::Parse(TdxNumberFieldFormatInfo& AFormatInfo) {
  const String& format = AFormatInfo.FormatString();
  TParserState state = TParserState::Start;
  TParserState embedReturn = TParserState::Start;
  const int32_t length = static_cast<int32_t>(format.size());
  for (int32_t i = 0; i < length && state != TParserState::Finish; ++i) {
    const Char c = format[static_cast<size_t>(i)];
    // Inside apostrophes every other character is literal, including ";" and the mask characters,
    // so this test comes before all others.
    if (state == TParserState::EmbedText) {
      if (c == u'\'') {
        AFormatInfo.ResetRangeMerging();
        // Returning to the earlier state keeps a text in the middle of a number from starting it
        // again: in "0'a'0" the second 0 remains an ordinary place.
        state = embedReturn;
        continue;
      }
      AFormatInfo.AddToRange(i, RangeType::Text);
      if (i == length - 1) TdxFieldFormatter::ThrowUnmatchedQuotesError();
      continue;
    }
    if (c == u';') {
      // The third semicolon ends the parsing, and whatever follows it is ignored.
      state = AFormatInfo.ChangeCurrentPatternToNext() ? TParserState::Start : TParserState::Finish;
      continue;
    }
    // Only the first separator of a pattern counts. In "0.0.0" the second point falls through to
    // the default case and is shown as text, so a pattern has at most one DecimalSeparator range.
    if (c == AFormatInfo.DecimalSeparator() && state != TParserState::FractionPart) {
      AFormatInfo.AddToRange(i, RangeType::DecimalSeparator);
      state = TParserState::FractionPart;
      continue;
    }
    if (IsMaskChar(c)) {
      // Only the first mask character before the separator gets a leftmost-place type. After the
      // separator the state is FractionPart, so no StartNumberMask arises there; the writer raises
      // an internal error if it meets one.
      if (state == TParserState::Start) {
        AFormatInfo.AddToRange(i, c == u'x' ? RangeType::Terminator : RangeType::StartNumberMask);
        state = TParserState::IntegerPart;
      } else {
        AFormatInfo.AddToRange(i, RangeType::NumberMask);
      }
      continue;
    }
    if (c == AFormatInfo.GroupSeparator()) {
      AFormatInfo.AddToRange(i, RangeType::GroupSeparator);
      continue;
    }
    switch (c) {
      case u'\'':
        // A range is a span of the picture, so a quoted text starts a range of its own;
        // otherwise the span of the range would show the apostrophe.
        AFormatInfo.ResetRangeMerging();
        embedReturn = state;
        state = TParserState::EmbedText;
        break;
      case u'+':
      case u'-':
        // Each sign gets a range of its own, since the writer produces one sign character for each
        // step.
        AFormatInfo.ResetRangeMerging();
        AFormatInfo.AddToRange(i, RangeType::Sign);
        break;
      case u'\\': {
        int32_t count = 0;
        // Counts the run of backslashes that ends here. The first of a pair gives an odd count and
        // is dropped, the second gives an even count and is shown, so two backslashes print one.
        for (int32_t k = i; k >= 0 && format[static_cast<size_t>(k)] == u'\\'; --k) ++count;
        AFormatInfo.ResetRangeMerging();
        if (count % 2 == 0) AFormatInfo.AddToRange(i, RangeType::Text);
        break;
      }
      case u'"':
        // A quotation mark is accepted only straight after a backslash.
        if (i == 0 || format[static_cast<size_t>(i - 1)] != u'\\') TdxFieldFormatter::ThrowSyntaxError(u'"');
        AFormatInfo.ResetRangeMerging();
        AFormatInfo.AddToRange(i, RangeType::Text);
        break;
      default:
        AFormatInfo.AddToRange(i, RangeType::Text);
        break;
    }
  }
}

String TdxNumericFieldFormatter::FormatDefault(double AValue) {
  return platform::FloatToStr(AValue, Culture().FormatSettings);
}

// Infinite and undefined values have no digits for the picture's places; they keep the default
// text rather than produce placeholder garbage.
String TdxNumericFieldFormatter::FormatWithFormatString(const String& AFormat, double AValue) {
  if (!std::isfinite(AValue)) return FormatDefault(AValue);
  // An empty picture is refused by the constructor. Cutting a long one inside a quoted text can
  // lead to the unmatched quotes error.
  TdxNumberFieldFormatInfo info(AFormat.substr(0, MaxFormatLength), FCustomSeparators);
  dxfields::TdxNumberFormatParser().Parse(info);
  String result = FormatNumber(info, AValue, Culture());
  while (!result.empty() && result.back() == u' ') result.pop_back();
  return result;
}

String TdxNumericFieldFormatter::FormatNumber(const TdxNumberFieldFormatInfo& AFormatInfo, double AValue,
                                              const TdxCultureInfo& ACulture) const {
  const TdxNumberPattern& pattern = AFormatInfo.GetPattern(AValue);
  // A picture such as ";-0" has no positive pattern, so a positive value gives an empty result.
  if (pattern.IsEmpty()) return String();
  // The pattern is chosen from the unrounded value, because the number of decimals to round to
  // depends on the pattern.
  const double rounded = RoundNumber(AValue, std::min(pattern.GetFractionLength(), 10));
  return TNumberWriter(pattern, AFormatInfo.FormatString(), AValue, ACulture, FCustomSeparators)
      .Write(rounded);
}
