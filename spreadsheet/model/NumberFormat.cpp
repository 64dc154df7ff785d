/*
 * Renders a cell value as display text by walking the elements of a parsed number format code. A
 * conditional format picks a section by sign or comparison and passes it the value, negated where
 * the section itself stands for negatives. Sections append to a shared result, which also carries
 * the error and text flags. Numeric sections expand the double to decimal digits, round those and
 * deal them out to placeholders; exponents and fractions reuse the same integer printing. Date
 * sections round the serial first, then let each element print its part. The system date formats
 * parse their code on use and cache it.
 */
#include "spreadsheet/model/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/NumberFormatParser.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

namespace {

// Relies on the declaration order of the enum: a type placed between cdtError and cdtString is
// treated as a number by the sections below, and both ends are excluded.
bool IsNumericType(TdxSpreadSheetCellDataType AType) {
  return AType > TdxSpreadSheetCellDataType::cdtError && AType < TdxSpreadSheetCellDataType::cdtString;
}

// Non-finite numbers have no digits to show; they read as the error a calculation gives.
void FormatNonFinite(TdxNumberFormatResult& AResult) {
  AResult.Append(GetResourceString(serNumError));
  AResult.IsError = true;
}

// A finite value whose scaled form has no digits to show (1e308 as a percentage): the mark of a
// value that cannot be shown.
void FormatUnshowable(TdxNumberFormatResult& AResult) {
  AResult.Append(u'#');
  AResult.IsError = true;
}

// The text of a non-negative whole number held in a double (fraction parts can exceed int64).
String WholeNumberText(double AValue) {
  // At most 18 significant digits are kept and IntegerDigits fills the remaining places with
  // zeros, so 1e20 gives a 1 and twenty zeros. Zero has no digits at all, hence the explicit "0"
  // below.
  const TdxNumberFormatDigits digits = TdxNumberFormatDigits::Expand(std::floor(AValue + 0.5), 18, 0);
  const String text = digits.IntegerDigits();
  return text.empty() ? String(u"0") : text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Decimal digits

TdxNumberFormatDigits TdxNumberFormatDigits::Expand(double AValue, int32_t AMaxDigits, int32_t AMaxDecimals) {
  // The result reads as 0.DIGITS times ten to the Exponent, with the sign kept apart. With
  // AMaxDigits 15, 12.5 gives "125" and Exponent 2, and 0.05 gives "5" and Exponent -1.
  TdxNumberFormatDigits result;
  result.Negative = std::signbit(AValue) && AValue != 0;
  // Infinity and NaN come back looking like zero, so callers test for finite values before they
  // expand.
  if (AValue == 0 || !std::isfinite(AValue)) return result;
  // Thirty digits with the point and an exponent such as e+308 take 36 characters, so the
  // conversion fits the buffer with room for the terminator written after it.
  AMaxDigits = std::clamp(AMaxDigits, 1, 30);
  // Correctly rounded scientific notation: d.ddd...e+XX with AMaxDigits digits.
  char buffer[64];
  const auto converted = std::to_chars(buffer, buffer + sizeof(buffer) - 1, std::fabs(AValue),
                                       std::chars_format::scientific, AMaxDigits - 1);
  *converted.ptr = 0;
  const char* p = buffer;
  String digits;
  digits.reserve(static_cast<size_t>(AMaxDigits));
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(static_cast<Char>(*p));
  const int32_t exponent10 = *p == 'e' ? std::atoi(p + 1) : 0;
  result.Exponent = exponent10 + 1;
  // Digit i stands at decimal place i + 1 - Exponent; later places are cut off.
  const int64_t keep = static_cast<int64_t>(AMaxDecimals) + result.Exponent;
  // Every digit lies beyond the decimals allowed: 0.0004 has Exponent -3, and with two decimals
  // keep is -1. The sum is made in 64 bits so that a large AMaxDecimals cannot overflow it.
  if (keep <= 0) return TdxNumberFormatDigits{result.Negative, 0, String()};
  // This cuts and does not round; rounding to the places shown is left to Round, which needs the
  // digits after them.
  if (keep < static_cast<int64_t>(digits.size())) digits.resize(static_cast<size_t>(keep));
  while (!digits.empty() && digits.back() == u'0') digits.pop_back();
  if (digits.empty()) result.Exponent = 0;
  result.Digits = std::move(digits);
  return result;
}

// Rounds half up on the magnitude, looking only at the first decimal digit dropped, not at the
// binary value. Digits "1005" with Exponent 1 and two decimals give 1.01, although the double
// nearest to 1.005 lies slightly below it.
void TdxNumberFormatDigits::Round(int32_t ADecimals) {
  const int64_t kept = static_cast<int64_t>(Exponent) + ADecimals;
  const int64_t length = static_cast<int64_t>(Digits.size());
  if (kept >= length) return;
  // The first digit stands at least one place past the one that decides the rounding, so the
  // result is zero: 0.004 to one decimal has kept = -1. With kept = 0 the first digit still
  // decides, and 0.06 becomes 0.1.
  if (kept < 0) {
    Digits.clear();
    Exponent = 0;
    return;
  }
  const Char dropped = Digits[static_cast<size_t>(kept)];
  Digits.resize(static_cast<size_t>(kept));
  if (dropped >= u'5') {
    int64_t i = kept - 1;
    while (i >= 0 && Digits[static_cast<size_t>(i)] == u'9') {
      Digits[static_cast<size_t>(i)] = u'0';
      --i;
    }
    // The carry ran through all digits kept, or none were kept. 9.99 to one decimal turns "99"
    // into "00", then "100" with Exponent 2, and the trailing zeros go below, leaving "1" for ten.
    if (i < 0) {
      Digits.insert(Digits.begin(), u'1');
      ++Exponent;
    } else {
      ++Digits[static_cast<size_t>(i)];
    }
  }
  while (!Digits.empty() && Digits.back() == u'0') Digits.pop_back();
  // Keeps the one form of zero used here: no digits and Exponent 0.
  if (Digits.empty()) Exponent = 0;
}

String TdxNumberFormatDigits::IntegerDigits() const {
  // A value below 1 has no integer digits, not even a "0"; whether a zero shows is up to the
  // placeholders.
  if (Exponent <= 0 || Digits.empty()) return String();
  String result = Digits.substr(0, std::min<size_t>(static_cast<size_t>(Exponent), Digits.size()));
  if (static_cast<size_t>(Exponent) > Digits.size())
    result.append(static_cast<size_t>(Exponent) - Digits.size(), u'0');
  return result;
}

String TdxNumberFormatDigits::DecimalDigits() const {
  if (Digits.empty()) return String();
  // A negative Exponent counts the zeros between the separator and the first digit: 0.05 has
  // Exponent -1 and gives "05".
  if (Exponent < 0) return String(static_cast<size_t>(-Exponent), u'0') + Digits;
  if (static_cast<size_t>(Exponent) >= Digits.size()) return String();
  // Trailing zeros are not part of the digits, so 2.5 gives "5" here even under "0.00"; the second
  // place is filled by its placeholder.
  return Digits.substr(static_cast<size_t>(Exponent));
}

// ---------------------------------------------------------------------------------------------
// Default text

void dxNumberFormatDefaultText(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                               TdxNumberFormatResult& AResult,
                               const TdxSpreadSheetCustomFormatSettings& AFormatSettings) {
  using T = TdxSpreadSheetCellDataType;
  // The cell's type decides, not the variant's own type, so each case converts a variant that
  // holds something else. A blank cell appends nothing.
  switch (AValueType) {
    case T::cdtBlank:
      return;
    case T::cdtBoolean: {
      const bool value =
          AValue.Type() == platform::VariantType::Boolean ? AValue.AsBoolean() : AValue.ToBoolean();
      AResult.Append(value ? u"TRUE" : u"FALSE");
      return;
    }
    case T::cdtError: {
      int64_t code = 0;
      if (AValue.Type() == platform::VariantType::Error)
        code = AValue.AsError().Code;
      else if (AValue.IsNumeric())
        code = AValue.ToInt64();
      // A code outside the enum's range falls back to 0 before the cast, so the cast never makes a
      // value outside that range. A variant that is neither an error nor a number also leaves 0.
      if (code < 0 || code > static_cast<int64_t>(TdxSpreadSheetFormulaErrorCode::ecNA)) code = 0;
      AResult.Append(
          dxSpreadSheetUtils::ErrorCodeToString(static_cast<TdxSpreadSheetFormulaErrorCode>(code)));
      return;
    }
    case T::cdtString: {
      String text;
      // Empty and null variants skip the conversion and give an empty text.
      if (AValue.Type() == platform::VariantType::String)
        text = AValue.AsString();
      else if (!AValue.IsEmpty() && !AValue.IsNull())
        text = AValue.ToString();
      AResult.Append(text);
      return;
    }
    case T::cdtCurrency:
    case T::cdtFloat:
    case T::cdtDateTime:
    case T::cdtInteger: {
      String text;
      const double value = AValue.ToDouble();
      // Only the flag is set here; the text of a non-finite number still comes from the general
      // formatting below.
      if (!std::isfinite(value)) AResult.IsError = true;
      dxSpreadSheetNumberFormat::FormatNumberAsGeneral(AFormatSettings, text, value);
      AResult.Append(text);
      return;
    }
    default:
      break;
  }
  // Reached for types the switch does not list. Callers that use this text as their fallback pass
  // the exception on.
  throw EdxSpreadSheetNumberFormatError(
      platform::Format(GetResourceString(sdxErrorInternal), {u"cannot format variant"}));
}

void TdxNumberFormat::Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                             TdxNumberFormatResult& AResult,
                             const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  dxNumberFormatDefaultText(AValue, AValueType, AResult, AFormatSettings);
}

// ---------------------------------------------------------------------------------------------
// Simple sections

TdxSimpleNumberFormat::TdxSimpleNumberFormat(TdxNumberFormatElementList&& AElements) {
  // The elements move into FList first, because FCondition below points at one of them and is
  // valid only as long as FList holds it. The first comparison found counts; later ones in the
  // same section are not looked at.
  FList.ExtractFrom(AElements);
  for (int32_t i = 0; i < FList.Count(); ++i) {
    auto* condition = dynamic_cast<const TdxNumberFormatElementExprCondition*>(FList.Items(i));
    if (condition && condition->IsComparison()) {
      FCondition = condition;
      break;
    }
  }
}

bool TdxSimpleNumberFormat::IsTimeFormat() const {
  // A section counts as time only when no element stands for a part of a date: hours and minutes
  // alone pass, while a day beside them makes it false.
  if (GetValueType() != TdxNumberFormatType::nftDateTime) return false;
  namespace D = dxNumberFormatDesignator;
  constexpr TdxNumberFormatDesignator dateParts =
      D::Day | D::DayOfWeek | D::InvariantYear | D::JapaneseEra | D::Month | D::ThaiYear | D::Year;
  for (int32_t i = 0; i < FList.Count(); ++i)
    if (FList.Items(i)->Designator() & dateParts) return false;
  return true;
}

void TdxSimpleNumberFormat::FormatElements(int32_t AFrom, int32_t ATo, const platform::Variant& AValue,
                                           TdxSpreadSheetCellDataType AValueType,
                                           TdxNumberFormatResult& AResult,
                                           const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // The range is half open, ATo excluded, and the elements print in list order because each
  // appends to the end of the result.
  for (int32_t i = AFrom; i < ATo; ++i) FList.Items(i)->Format(AValue, AValueType, AResult, AFormatSettings);
}

void TdxGeneralNumberFormat::Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                                    TdxNumberFormatResult& AResult,
                                    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // Without elements there is nothing to walk, so the value gets its default text. The shared
  // instance works this way.
  if (FList.Count() == 0) {
    dxNumberFormatDefaultText(AValue, AValueType, AResult, AFormatSettings);
    return;
  }
  // The flag is put back after the elements have run, so whatever they set, a general section
  // leaves the caller's state of IsText as it was.
  const TdxDefaultBoolean isText = AResult.IsText;
  FormatElements(0, FList.Count(), AValue, AValueType, AResult, AFormatSettings);
  AResult.IsText = isText;
}

const TdxGeneralNumberFormat& TdxGeneralNumberFormat::Shared() {
  // A local static is built on the first call, and the language makes that initialisation
  // thread-safe. It is handed out as const and lives until the program ends.
  static const TdxGeneralNumberFormat instance;
  return instance;
}

void TdxTextNumberFormat::Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                                 TdxNumberFormatResult& AResult,
                                 const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // Errors and numbers bypass the text section's elements and show as General would show them;
  // other types go through the elements. The range follows the enum's order, both ends included.
  if (AValueType >= TdxSpreadSheetCellDataType::cdtError &&
      AValueType <= TdxSpreadSheetCellDataType::cdtInteger) {
    TdxGeneralNumberFormat::Shared().Format(AValue, AValueType, AResult, AFormatSettings);
    return;
  }
  FormatElements(0, FList.Count(), AValue, AValueType, AResult, AFormatSettings);
}

// ---------------------------------------------------------------------------------------------
// Sections of a code

namespace {

// A section chosen by a comparison holds only negative values when its comparison says so
// ("[<0]", "[<=-1]"); it then shows them without a minus sign, as the negative section does.
bool ConditionImpliesNegative(const TdxNumberFormatElementExprCondition* ACondition) {
  if (!ACondition) return false;
  using Op = TdxNumberFormatConditionOperator;
  // The two operands are tested differently because "[<=0]" also lets zero in while "[<0]" does
  // not. "[<5]" admits 3 as well, so a -2 shown by it must keep its minus sign.
  return (ACondition->Operator() == Op::Less && ACondition->Operand() <= 0) ||
         (ACondition->Operator() == Op::LessOrEqual && ACondition->Operand() < 0);
}

}  // namespace

TdxConditionalNumberFormat::TdxConditionalNumberFormat(
    std::vector<std::unique_ptr<TdxSimpleNumberFormat>>&& AFormats)
    : FParts(std::move(AFormats)) {
  // Without comparisons the negative flags already set on the sections stay as they are; with
  // them, the loop below replaces each one.
  if (!HasConditions()) return;
  // With comparisons the sections are no longer "positive; negative; zero": only a section whose
  // own rule keeps negative values drops the minus sign.
  const int32_t count = Count();
  for (int32_t i = 0; i < count; ++i)
    FParts[static_cast<size_t>(i)]->SetIsNegativePart(
        ConditionImpliesNegative(FParts[static_cast<size_t>(i)]->Condition()));
  // A second section without a comparison keeps its usual role of taking the negative values
  // when a third section takes what is left.
  if (count >= 3 && !FParts[1]->Condition()) FParts[1]->SetIsNegativePart(true);
}

bool TdxConditionalNumberFormat::HasConditions() const {
  for (const auto& part : FParts)
    if (part->Condition()) return true;
  return false;
}

TdxNumberFormatType TdxConditionalNumberFormat::GetValueType() const {
  // The first section speaks for the whole code, and a format without sections counts as general.
  return FParts.empty() ? TdxNumberFormatType::nftGeneral : FParts.front()->GetValueType();
}

bool TdxConditionalNumberFormat::IsTimeFormat() const {
  return !FParts.empty() && FParts.front()->IsTimeFormat();
}

// Returns the index of the section to use, or -1 when none takes the value and the default text is
// to be shown. ANegate tells the caller to pass the value without its sign, because the chosen
// section expresses the sign itself.
int32_t TdxConditionalNumberFormat::ChooseSection(double AValue, bool AIsNumeric, bool& ANegate) const {
  ANegate = false;
  const int32_t count = Count();
  if (count == 0) return -1;
  // A text section is always the last one; before a fourth section it takes the place of the
  // sections left out ("0.00;(0.00);@": zero takes the first section, text the third).
  const bool textLast = count <= 3 && FParts.back()->GetValueType() == TdxNumberFormatType::nftText;
  if (!AIsNumeric) {
    // Text goes to a closing text section or to the fourth section, whatever type that is. With
    // neither, -1 gives the text unchanged by the code.
    if (textLast) return count - 1;
    return count >= 4 ? 3 : -1;
  }
  int32_t index = -1;
  if (!HasConditions()) {
    // A code that is a text section alone leaves zero number sections, and a number then still
    // gets index 0; the text section shows it as General. Negative zero is not below 0, so it is
    // handled as zero.
    const int32_t numberSections = textLast ? count - 1 : count;
    if (numberSections <= 1)
      index = 0;
    else if (AValue < 0)
      index = 1;
    else if (numberSections >= 3 && AValue == 0)
      index = 2;
    else
      index = 0;
  } else {
    const auto* first = FParts[0]->Condition();
    // Without a comparison of its own the first section takes positive values, and zero too when
    // there is no third section to take it.
    if (first ? first->Matches(AValue) : (count >= 3 ? AValue > 0 : AValue >= 0)) {
      index = 0;
    } else if (count >= 2) {
      // What the first section refused is tried here. Under "[>=100]0;[<0](0);0.0" the value 50
      // fails both comparisons and takes index 2. Under "[>=100]0;[<0](0)" nothing is left for 50,
      // and it gets -1.
      const auto* second = FParts[1]->Condition();
      if (second)
        index = second->Matches(AValue) ? 1 : (count >= 3 ? 2 : -1);
      else if (count == 2)
        index = 1;
      else
        index = AValue < 0 ? 1 : 2;
    }
    // A text section in third place is no home for leftover numbers, so they get the default text.
    if (index >= 2 && FParts[static_cast<size_t>(index)]->GetValueType() == TdxNumberFormatType::nftText)
      index = -1;
  }
  // The flag alone is not enough: a value that is not below zero keeps its sign even in a section
  // marked as the negative one.
  if (index >= 0) ANegate = FParts[static_cast<size_t>(index)]->IsNegativePart() && AValue < 0;
  return index;
}

void TdxConditionalNumberFormat::Format(const platform::Variant& AValue,
                                        TdxSpreadSheetCellDataType AValueType, TdxNumberFormatResult& AResult,
                                        const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  const bool numeric = IsNumericType(AValueType);
  // The 0 for other types is only a filler; ChooseSection returns by type before it looks at the
  // value.
  const double value = numeric ? AValue.ToDouble() : 0;
  bool negate = false;
  const int32_t index = ChooseSection(value, numeric, negate);
  if (index < 0) {
    dxNumberFormatDefaultText(AValue, AValueType, AResult, AFormatSettings);
    return;
  }
  // When the second section of "0;(0)" carries the negative flag, -5 reaches it as 5 and shows as
  // (5). The negated copy is a plain double, while AValueType still names the cell's own type.
  const TdxSimpleNumberFormat* part = FParts[static_cast<size_t>(index)].get();
  if (negate)
    part->Format(platform::Variant(-value), AValueType, AResult, AFormatSettings);
  else
    part->Format(AValue, AValueType, AResult, AFormatSettings);
}

// ---------------------------------------------------------------------------------------------
// Numbers

TdxSimpleNumericNumberFormat::TdxSimpleNumericNumberFormat(TdxNumberFormatElementList&& AElements,
                                                           bool AGrouping, int32_t ADecimalSeparatorIndex,
                                                           int32_t ACommaCount, int32_t ADecimalCount,
                                                           int32_t AIntegerCount, int32_t APercentCount)
    : TdxSimpleNumberFormat(std::move(AElements)),
      FDecimalCount(ADecimalCount),
      FDecimalSeparatorIndex(ADecimalSeparatorIndex),
      FDisplayFactor(std::pow(1000.0, std::clamp(ACommaCount, 0, 100))),
      FGrouping(AGrouping),
      FIntegerCount(AIntegerCount),
      FPercentCount(APercentCount) {}

bool TdxSimpleNumericNumberFormat::HasIntegerPlaceholders(int32_t AFrom, int32_t ATo) const {
  for (int32_t i = AFrom; i < ATo; ++i)
    if (FList.Items(i)->IsDigit()) return true;
  return false;
}

// Works in two passes. The first goes right to left and notes in slot which digit each placeholder
// takes; the second goes left to right and prints, so that literals keep their place among the
// digits. Digits without a placeholder go in front of the leftmost one used: under "000-0000",
// 12345678 shows 1234-5678.
void TdxSimpleNumericNumberFormat::PrintIntegerPart(
    int32_t AFrom, int32_t ATo, StringView ADigits, bool AGrouping, bool AAllowOverflow,
    TdxNumberFormatResult& AResult, const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  const int32_t n = static_cast<int32_t>(ADigits.size());
  const Char separator = AFormatSettings.Data.ThousandSeparator;
  // Right to left, each placeholder takes the next digit until digits or placeholders run out.
  constexpr int32_t kInline = 64;
  // Lists of up to 64 elements need no heap allocation; slot points at whichever storage is in
  // use, and heapSlots has to outlive it.
  int32_t inlineSlots[kInline];
  std::vector<int32_t> heapSlots;
  int32_t* slot = inlineSlots;
  const int32_t range = std::max(ATo - AFrom, 0);
  if (range > kInline) {
    heapSlots.resize(static_cast<size_t>(range));
    slot = heapSlots.data();
  }
  // The -1 marks an element that holds no digit: a literal or a placeholder left over.
  std::fill(slot, slot + range, -1);
  int32_t taken = 0;
  int32_t leftmost = -1;
  for (int32_t i = ATo - 1; i >= AFrom && taken < n; --i) {
    if (!FList.Items(i)->IsDigit()) continue;
    slot[i - AFrom] = n - 1 - taken;
    ++taken;
    leftmost = i;
  }
  // Placeholders left of the digits count on from them: a zero shown there keeps the separator
  // of its place (12 under "00,000" shows 00,012).
  int32_t position = taken;
  // The digits that found no placeholder are the leading ones, at indexes 0 to overflow - 1. When
  // the caller forbids overflow they are dropped.
  const int32_t overflow = AAllowOverflow ? n - taken : 0;
  // The separator follows from the digit's place in the number, not from the element list, so
  // overflow digits are grouped too. Under "#,##0", 1234567 puts 123 ahead of the placeholders
  // with a separator after the 1, and another follows the 4. The last digit never gets one.
  auto appendDigit = [&](int32_t AIndex) {
    AResult.Append(ADigits[static_cast<size_t>(AIndex)]);
    const int32_t fromRight = n - 1 - AIndex;
    if (AGrouping && fromRight > 0 && fromRight % 3 == 0) AResult.Append(separator);
  };
  int32_t emptyPlaceholders = 0;
  for (int32_t i = AFrom; i < (leftmost < 0 ? ATo : leftmost); ++i)
    if (FList.Items(i)->IsDigit()) ++emptyPlaceholders;
  // For 12 under "00,000" position starts at 2 + 3 = 5. The first empty zero brings it to 4, the
  // second to 3, which adds the separator, and the third to 2, just before the real digits.
  position += emptyPlaceholders;
  for (int32_t i = AFrom; i < ATo; ++i) {
    if (i == leftmost)
      for (int32_t d = 0; d < overflow; ++d) appendDigit(d);
    const TdxNumberFormatElement* element = FList.Items(i);
    // Digits from the number print here; literals and empty placeholders fall through to their
    // empty form.
    if (slot[i - AFrom] >= 0) {
      appendDigit(slot[i - AFrom]);
      continue;
    }
    element->FormatEmpty(AFormatSettings, AResult);
    if (!element->IsDigit()) continue;
    --position;
    // Only the zero placeholder gets a separator. Under "#,##0" the value 5 leaves the "#" places
    // empty, and a separator there would stand without a digit before it.
    if (AGrouping && element->Designator() == dxNumberFormatDesignator::DigitZero && position > 0 &&
        position % 3 == 0)
      AResult.Append(separator);
  }
  // No placeholder took a digit, so the whole number follows the literals. Under ".00" the integer
  // range is empty, and 12.5 still shows its 12 before the separator.
  if (leftmost < 0)
    for (int32_t d = 0; d < overflow; ++d) appendDigit(d);
}

void TdxSimpleNumericNumberFormat::PrintDecimalPart(
    int32_t AFrom, int32_t ATo, StringView ADigits, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // AFrom is the separator's own element, so the separator comes from the settings here and the
  // loop starts one further on. It appears even when no decimals are left.
  AResult.Append(AFormatSettings.Data.DecimalSeparator);
  // Digits are taken left to right, and those beyond the last placeholder are dropped without
  // rounding, so the caller has to round first.
  size_t next = 0;
  for (int32_t i = AFrom + 1; i < ATo; ++i) {
    const TdxNumberFormatElement* element = FList.Items(i);
    if (element->IsDigit() && next < ADigits.size())
      AResult.Append(ADigits[next++]);
    else
      element->FormatEmpty(AFormatSettings, AResult);
  }
}

void TdxSimpleNumericNumberFormat::Format(const platform::Variant& AValue,
                                          TdxSpreadSheetCellDataType AValueType,
                                          TdxNumberFormatResult& AResult,
                                          const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  if (!IsNumericType(AValueType)) {
    dxNumberFormatDefaultText(AValue, AValueType, AResult, AFormatSettings);
    return;
  }
  const double value = AValue.ToDouble();
  if (!std::isfinite(value)) return FormatNonFinite(AResult);
  // Without a separator the integer part runs to the end of the list and takes in trailing
  // literals.
  const int32_t integerEnd = FDecimalSeparatorIndex >= 0 ? FDecimalSeparatorIndex : FList.Count();
  // The limit applies to the value before any scaling. Passing no digits and no overflow makes
  // each integer placeholder print its empty form.
  if (std::fabs(value) <= 1e-16) {
    // Zero: every element in its empty form, no sign; zeros keep their group separators.
    PrintIntegerPart(0, integerEnd, StringView(), FGrouping, false, AResult, AFormatSettings);
    for (int32_t i = integerEnd; i < FList.Count(); ++i)
      FList.Items(i)->FormatEmpty(AFormatSettings, AResult);
    return;
  }
  double x = value;
  if (FPercentCount > 0) x *= 100;
  // The factor is one thousand for each scaling comma, capped at 1000 to the power of 100, or
  // 1e300, so it stays a finite double. With two commas 1234567 becomes 1.234567.
  if (FDisplayFactor > 1) x /= FDisplayFactor;
  if (!std::isfinite(x)) return FormatUnshowable(AResult);
  TdxNumberFormatDigits digits = TdxNumberFormatDigits::Expand(x);
  // Rounding comes before either part is printed, so that a carry reaches the integer part: 9.996
  // with two decimals prints as 10.00, not as 9 followed by rounded decimals.
  digits.Round(FDecimalCount);

  // The result may already hold text, and the sign is inserted at this place once the section has
  // printed.
  const int32_t start = AResult.Length();
  // A section of literals alone, with neither separator nor integer placeholder, shows just its
  // literals and none of the number's digits.
  const bool allowOverflow = FDecimalSeparatorIndex >= 0 || HasIntegerPlaceholders(0, integerEnd);
  PrintIntegerPart(0, integerEnd, digits.IntegerDigits(), FGrouping, allowOverflow, AResult, AFormatSettings);
  if (FDecimalSeparatorIndex >= 0)
    PrintDecimalPart(FDecimalSeparatorIndex, FList.Count(), digits.DecimalDigits(), AResult, AFormatSettings);
  // The sign goes ahead of the section's literals as well, so -5 under "$0" shows -$5. A negative
  // section gets none, since its own literals express the sign.
  if (x < 0 && !FIsNegativePart) AResult.Insert(start, u'-');
  AResult.IsText = TdxDefaultBoolean::bFalse;
}

// ---------------------------------------------------------------------------------------------
// Exponents

TdxNumericNumberFormatExponent::TdxNumericNumberFormatExponent(TdxNumberFormatElementList&& AElements,
                                                               bool AGrouping, bool AExplicitSign,
                                                               int32_t AExpCount, int32_t AExpIndex,
                                                               int32_t ADecimalSeparatorIndex,
                                                               int32_t ADecimalCount, int32_t AIntegerCount)
    : TdxSimpleNumericNumberFormat(std::move(AElements), AGrouping, ADecimalSeparatorIndex, 0, ADecimalCount,
                                   AIntegerCount, 0),
      FExpCount(AExpCount),
      FExpIndex(std::clamp(AExpIndex, 0, FList.Count())),
      FExplicitSign(AExplicitSign) {
  // Optional placeholders ("#", "?") before the separator make the notation an engineering one;
  // zeros alone fix the count of digits there.
  const int32_t integerEnd =
      FDecimalSeparatorIndex >= 0 && FDecimalSeparatorIndex < FExpIndex ? FDecimalSeparatorIndex : FExpIndex;
  bool optional = false;
  for (int32_t i = 0; i < integerEnd; ++i)
    if (FList.Items(i)->IsDigit() && FList.Items(i)->Designator() != dxNumberFormatDesignator::DigitZero)
      optional = true;
  // "##0.0E+0" has three integer places with optional ones among them and steps by three.
  // "000.0E+0" has no optional place and "#E+0" only one place, so neither is engineering.
  FEngineering = optional && FIntegerCount > 1;
}

void TdxNumericNumberFormatExponent::Format(const platform::Variant& AValue,
                                            TdxSpreadSheetCellDataType AValueType,
                                            TdxNumberFormatResult& AResult,
                                            const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  if (!IsNumericType(AValueType)) {
    TdxGeneralNumberFormat::Shared().Format(AValue, AValueType, AResult, AFormatSettings);
    return;
  }
  const double value = AValue.ToDouble();
  if (!std::isfinite(value)) return FormatNonFinite(AResult);
  const double magnitude = std::fabs(value);
  // Only the magnitude is expanded; the sign is added at the end from the value itself.
  TdxNumberFormatDigits digits = TdxNumberFormatDigits::Expand(magnitude);
  int32_t exponent = 0;
  if (FEngineering) {
    // Engineering notation ("##0.0E+0"): the exponent is a multiple of the integer
    // placeholders, which then hold one to that many digits (12345 shows 12.3E+3).
    const int32_t step = FIntegerCount;
    if (!digits.IsZero()) {
      // Integer division truncates toward zero, so negative exponents need the extra step - 1 to
      // round down. 0.00012 has leading -4, and with step 3 this gives -6 and shows 120.0E-6;
      // plain division would give -3 and 0.12.
      const int32_t leading = digits.Exponent - 1;  // the exponent of the first digit
      exponent = (leading >= 0 ? leading / step : -((-leading + step - 1) / step)) * step;
    }
    // Lowering Exponent moves the decimal point and leaves the digits alone. It has to come before
    // Round, which counts its decimals from the new point.
    digits.Exponent -= exponent;
    digits.Round(FDecimalCount);
    // 999.96 rounds up to 1000.0: the carry moves the exponent a step on (1.0E+3).
    if (!digits.IsZero() && digits.Exponent > step) {
      exponent += step;
      digits.Exponent -= step;
    }
  } else {
    const bool belowOne = magnitude < 1;
    // Below 1 one significant digit stands before the separator; otherwise the integer
    // placeholders take as many digits as they are.
    const int32_t target = belowOne ? 1 : FIntegerCount;
    // 12345 under "00.0E+0" has Exponent 5 and target 2, so the exponent is 3 and 12.3E+3 shows.
    // With no integer placeholder the target is 0 and all digits follow the separator: 12 under
    // ".00E+0" shows .12E+2.
    exponent = digits.IsZero() ? 0 : digits.Exponent - target;
    digits.Exponent -= exponent;
    digits.Round(FDecimalCount);
    // 9.999 with "0.00E+00" rounds up to 10.00: the carry belongs to the exponent (1.00E+01).
    if (!digits.IsZero() && digits.Exponent > std::max(target, 1)) {
      // The comparison uses at least 1, so a target of 0 whose digits round up to 1.00 stays that
      // way instead of moving the exponent.
      const int32_t shift = digits.Exponent - std::max(target, 1);
      exponent += shift;
      digits.Exponent -= shift;
    }
  }

  const int32_t start = AResult.Length();
  // A separator index at or past the exponent's first element does not split the mantissa, and the
  // mantissa then prints as an integer part alone.
  const bool hasDecimal = FDecimalSeparatorIndex >= 0 && FDecimalSeparatorIndex < FExpIndex;
  const int32_t integerEnd = hasDecimal ? FDecimalSeparatorIndex : FExpIndex;
  PrintIntegerPart(0, integerEnd, digits.IntegerDigits(), FGrouping, true, AResult, AFormatSettings);
  if (hasDecimal)
    PrintDecimalPart(FDecimalSeparatorIndex, FExpIndex, digits.DecimalDigits(), AResult, AFormatSettings);
  // The "E" and its sign are written here, while the elements from FExpIndex on hold the
  // exponent's placeholders. A plus sign shows only when the code asks for it.
  AResult.Append(u'E');
  if (exponent < 0)
    AResult.Append(u'-');
  else if (FExplicitSign)
    AResult.Append(u'+');
  // Overflow is allowed, so an exponent wider than its placeholders is shown whole: 1e100 under
  // "0E+0" shows 1E+100.
  PrintIntegerPart(FExpIndex, FList.Count(), platform::IntToStr(exponent < 0 ? -exponent : exponent),
                   /*AGrouping=*/false, /*AAllowOverflow=*/true, AResult, AFormatSettings);
  if (value < 0 && !FIsNegativePart) AResult.Insert(start, u'-');
  AResult.IsText = TdxDefaultBoolean::bFalse;
}

// ---------------------------------------------------------------------------------------------
// Fractions

TdxNumericFractionNumberFormat::TdxNumericFractionNumberFormat(TdxNumberFormatElementList&& AElements,
                                                               int32_t AIntegerCount,
                                                               int32_t APreFractionIndex,
                                                               int32_t ADividendCount, int32_t ABarIndex,
                                                               int32_t AEndIndex, int32_t ADivisorCount,
                                                               int32_t APercentCount)
    : TdxSimpleNumericNumberFormat(std::move(AElements), false, APreFractionIndex, 0, ABarIndex,
                                   AIntegerCount, APercentCount),
      FDividendCount(ADividendCount),
      FDivisorCount(ADivisorCount),
      FDivisorIndex(AEndIndex) {
  // The indexes come from the parser; keep them inside the list and in order whatever happens.
  const int32_t count = FList.Count();
  // The inherited fields have another meaning here: FDecimalSeparatorIndex is the last element
  // before the numerator, or -1 when there is none, and FDecimalCount is the first element of the
  // denominator. Each clamp takes the field before it as its lower limit, so their order matters;
  // an empty list gives -1, 0 and 0.
  FDecimalSeparatorIndex = std::clamp(FDecimalSeparatorIndex, -1, count - 1);
  FDecimalCount = std::clamp(FDecimalCount, FDecimalSeparatorIndex + 1, count);
  FDivisorIndex = std::clamp(FDivisorIndex, FDecimalCount, count);
}

namespace {

using UInt128 = unsigned __int128;

// |AValue - AN / AD| scaled by AD * AOtherD * AQ, so that two candidates compare exactly: the
// value is AP / AQ and every product stays below 2^125 (AP < 2^53, AQ <= 2^77, denominators and
// numerators below 2^24).
UInt128 ScaledDistance(UInt128 AP, UInt128 AQ, UInt128 AN, UInt128 AD, UInt128 AOtherD) {
  const UInt128 value = AP * AD, candidate = AN * AQ;
  // The operands are unsigned, so the smaller is taken from the larger. The factor AOtherD brings
  // the distances of both candidates to one common scale.
  return (value > candidate ? value - candidate : candidate - value) * AOtherD;
}

}  // namespace

// Finds the nearest fraction whose denominator has at most FDivisorCount digits. The numerator can
// equal the denominator: 0.99 with one digit gives 1/1, since 8/9 is farther away, and Format has
// to deal with that.
void TdxNumericFractionNumberFormat::CalculateFraction(double AValue, int64_t& ANumerator,
                                                       int64_t& ADenominator) const {
  // AValue is below 1 here: the caller splits off the integer part.
  ANumerator = 0;
  ADenominator = 1;
  // The comparisons are negated so that NaN leaves here too, with 0/1 as the result.
  if (!(AValue >= 0.0000001) || !(AValue < 1)) return;
  // Two placeholders allow denominators up to 99. The limit of seven digits keeps them below 2^24,
  // which the product bound of ScaledDistance depends on.
  const auto maxDenominator = static_cast<UInt128>(std::pow(10.0, std::clamp(FDivisorCount, 1, 7)) - 1);
  // The double exactly as a fraction AP / AQ: a 53-bit mantissa over a power of two. From
  // 1e-7 up to 1 the power is at most 2^77.
  int exponent = 0;
  const double mantissa = std::frexp(AValue, &exponent);
  auto p = static_cast<UInt128>(static_cast<uint64_t>(std::ldexp(mantissa, 53)));
  // Common factors of two are removed from both sides. 0.375 has mantissa 0.75 and exponent -1, so
  // shift starts at 54 and the loop ends with p = 3 and q = 8.
  int32_t shift = 53 - exponent;
  while (shift > 0 && (p & 1) == 0) p >>= 1, --shift;
  const UInt128 q = UInt128{1} << shift;
  // The continued fraction's convergents up to the largest denominator allowed; the nearest
  // fraction with a bounded denominator is the last convergent or the best intermediate
  // fraction after it (Stern-Brocot bounds), so nothing nearer is skipped. Exact integers: no
  // rounding decides between two candidates.
  UInt128 p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  // Euclid's algorithm on p / q supplies the terms of the continued fraction. The value is below
  // 1, so the first term is 0 and gives the convergent 0/1; q1 is therefore at least 1 before the
  // loop can stop at the limit, and the division by q1 below is defined.
  UInt128 num = p, den = q;
  bool exact = false;
  for (;;) {
    const UInt128 a = num / den;
    const UInt128 q2 = q0 + a * q1;
    if (q2 > maxDenominator) break;
    const UInt128 p2 = p0 + a * p1;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    const UInt128 rest = num - a * den;
    num = den, den = rest;
    // A zero remainder means the last convergent equals the value, so there is no second candidate
    // to compare.
    if (den == 0) {
      exact = true;
      break;
    }
  }
  UInt128 bestN = p1, bestD = q1;
  if (!exact) {
    // The largest k that keeps the denominator within the limit gives the other candidate. For
    // 0.14159265 and a limit of 99, 1/7 is followed by 15/106, which is too large; k = 98 / 7 = 14
    // gives 14/99, which is nearer than 1/7.
    const UInt128 k = (maxDenominator - q0) / q1;
    const UInt128 otherN = p0 + k * p1, otherD = q0 + k * q1;
    const UInt128 toBest = ScaledDistance(p, q, bestN, bestD, otherD);
    const UInt128 toOther = ScaledDistance(p, q, otherN, otherD, bestD);
    // Equally near: the smaller denominator.
    if (toOther < toBest || (toOther == toBest && otherD < bestD)) bestN = otherN, bestD = otherD;
  }
  ANumerator = static_cast<int64_t>(bestN);
  ADenominator = static_cast<int64_t>(bestD);
}

void TdxNumericFractionNumberFormat::FormatDivisor(
    int64_t ADenominator, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  const String digits = platform::IntToStr(ADenominator);
  size_t next = 0;
  for (int32_t i = FDecimalCount; i < FDivisorIndex; ++i) {
    const TdxNumberFormatElement* element = FList.Items(i);
    if (element->IsDigit() && next < digits.size())
      AResult.Append(digits[next++]);
    else
      element->FormatEmpty(AFormatSettings, AResult);
  }
  // Digits beyond the placeholders are appended whole, so the denominator is never cut short.
  if (next < digits.size()) AResult.Append(StringView(digits).substr(next));
}

void TdxExplicitNumericFractionNumberFormat::CalculateFraction(double AValue, int64_t& ANumerator,
                                                               int64_t& ADenominator) const {
  // FDivisorCount holds the divisor itself here, not a number of digits, and is raised to at least
  // 1. The fraction is not reduced: 0.3 in eighths is 2.4, rounds to 2 and shows as 2/8.
  ADenominator = std::max(FDivisorCount, 1);
  // The numerator can reach the denominator, as 0.97 in eighths rounds to 8/8; Format then moves
  // it into the integer part when there is one.
  ANumerator = platform::RoundHalfEven(AValue * static_cast<double>(ADenominator));
}

void TdxExplicitNumericFractionNumberFormat::FormatDivisor(
    int64_t ADenominator, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // The divisor is known from the code, so the elements print only their empty forms and the
  // number follows them.
  for (int32_t i = FDecimalCount; i < FDivisorIndex; ++i)
    FList.Items(i)->FormatEmpty(AFormatSettings, AResult);
  AResult.Append(platform::IntToStr(ADenominator));
}

void TdxNumericFractionNumberFormat::Format(const platform::Variant& AValue,
                                            TdxSpreadSheetCellDataType AValueType,
                                            TdxNumberFormatResult& AResult,
                                            const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  if (!IsNumericType(AValueType)) {
    TdxGeneralNumberFormat::Shared().Format(AValue, AValueType, AResult, AFormatSettings);
    return;
  }
  const double value = AValue.ToDouble();
  if (!std::isfinite(value)) return FormatNonFinite(AResult);
  double x = std::fabs(value);
  // Each percent sign multiplies by 100, and the loop stops as soon as the product is no longer
  // finite.
  for (int32_t i = 0; i < FPercentCount && std::isfinite(x); ++i) x *= 100;
  if (!std::isfinite(x)) return FormatUnshowable(AResult);
  double whole = std::floor(x);
  const int32_t preFraction = FDecimalSeparatorIndex;  // last element before the numerator
  const int32_t bar = FDecimalCount;                   // first element of the denominator
  const int32_t start = AResult.Length();

  // The numerator counts whole denominators too when the code shows no integer part.
  int64_t numerator = 0, denominator = 1;
  double wholeNumerator = 0;
  // With integer placeholders 2.5 shows as 2 1/2. Without them the whole part is counted in the
  // numerator, 1 + 2 * 2 = 5, and it shows as 5/2.
  const bool hasInteger = FIntegerCount > 0;
  CalculateFraction(x - whole, numerator, denominator);
  // A fraction that rounds to a whole number belongs to the integer part: 1.999999 with
  // "# ?/?" shows "2", never "1 1/1".
  if (hasInteger && numerator != 0 && numerator == denominator) {
    whole += 1;
    numerator = 0;
  }
  // Multiplying the whole part by the denominator can exceed the range of a double even though x
  // itself is finite.
  if (!hasInteger &&
      !std::isfinite(whole * static_cast<double>(denominator) + static_cast<double>(numerator)))
    return FormatUnshowable(AResult);
  if (hasInteger) {
    wholeNumerator = static_cast<double>(numerator);
    // The literals ahead of the first placeholder print on their own, so that integerStart lies
    // after them and the blanking below leaves them alone.
    int32_t first = 0;
    while (first <= preFraction && !FList.Items(first)->IsDigit())
      FList.Items(first++)->FormatEmpty(AFormatSettings, AResult);
    const int32_t integerStart = AResult.Length();
    if (whole != 0) {
      PrintIntegerPart(first, preFraction + 1, WholeNumberText(whole), /*AGrouping=*/false,
                       /*AAllowOverflow=*/true, AResult, AFormatSettings);
    } else {
      // A whole part of zero puts its "0" in the last placeholder and the empty form in the
      // others.
      int32_t last = -1;
      for (int32_t i = first; i <= preFraction; ++i)
        if (FList.Items(i)->IsDigit()) last = i;
      for (int32_t i = first; i <= preFraction; ++i) {
        if (i == last)
          AResult.Append(u'0');
        else
          FList.Items(i)->FormatEmpty(AFormatSettings, AResult);
      }
      // For 0.5 the zero is printed and then blanked, which keeps its width while only the
      // fraction shows. When the numerator is 0 as well, the zero stays, since it is all there is
      // to show.
      if (numerator != 0) AResult.FillBySpaces(integerStart);
    }
  } else {
    wholeNumerator = static_cast<double>(numerator) + whole * static_cast<double>(denominator);
    for (int32_t i = 0; i <= preFraction; ++i) FList.Items(i)->FormatEmpty(AFormatSettings, AResult);
  }

  const int32_t fractionStart = AResult.Length();
  // The empty fraction is printed in full, and with an integer part it is then blanked: 3 under "#
  // ?/?" keeps the room of its fraction and lines up with 3 1/2. Without an integer part it stays
  // visible, and 0 under "?/?" shows 0/1.
  if (wholeNumerator == 0) {
    int32_t last = -1;
    for (int32_t i = preFraction + 1; i < bar; ++i)
      if (FList.Items(i)->IsDigit()) last = i;
    for (int32_t i = preFraction + 1; i < bar; ++i) {
      if (i == last)
        AResult.Append(u'0');
      else
        FList.Items(i)->FormatEmpty(AFormatSettings, AResult);
    }
    AResult.Append(u'/');
    FormatDivisor(denominator, AResult, AFormatSettings);
    if (hasInteger) AResult.FillBySpaces(fractionStart);
  } else {
    PrintIntegerPart(preFraction + 1, bar, WholeNumberText(wholeNumerator), /*AGrouping=*/false,
                     /*AAllowOverflow=*/true, AResult, AFormatSettings);
    AResult.Append(u'/');
    FormatDivisor(denominator, AResult, AFormatSettings);
  }
  // What follows the denominator, such as a percent sign or a literal, prints after the fraction
  // and outside the blanked range.
  for (int32_t i = FDivisorIndex; i < FList.Count(); ++i)
    FList.Items(i)->FormatEmpty(AFormatSettings, AResult);
  if (value < 0 && !FIsNegativePart) AResult.Insert(start, u'-');
  AResult.IsText = TdxDefaultBoolean::bFalse;
}

// ---------------------------------------------------------------------------------------------
// Dates and times

void TdxDateTimeNumberFormatBase::Format(const platform::Variant& AValue,
                                         TdxSpreadSheetCellDataType AValueType,
                                         TdxNumberFormatResult& AResult,
                                         const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  if (!IsNumericType(AValueType)) {
    dxNumberFormatDefaultText(AValue, AValueType, AResult, AFormatSettings);
    return;
  }
  double value = AValue.ToDouble();
  // Comparisons with NaN are false, so the range test further down would let it through.
  if (std::isnan(value)) {
    AResult.Append(u'#');
    AResult.IsError = true;
    return;
  }
  // Negative values and values past the calendar's last day show the mark alone; the 1904
  // system shows a negative value as "-" and the time of its absolute value.
  const bool negative = value < 0;
  if ((negative && AFormatSettings.DateTimeSystem != TdxSpreadSheetDateTimeSystem::dts1904) ||
      std::fabs(value) >= dxNumberFormatMaxDateSerial) {
    AResult.Append(u'#');
    AResult.IsError = true;
    return;
  }
  if (negative) {
    AResult.Append(u'-');
    value = -value;
  }
  // Seconds are shown rounded to the digits the section shows, not cut; the carry reaches the
  // seconds, minutes, hours and the date (10:59:59.996 under "hh:mm:ss.00" is 11:00:00.00).
  // Without a fraction of a second the rule adds 499 milliseconds; with one the value itself is
  // rounded to that fraction, so that the milliseconds read from it are exact.
  if (!HasMilliseconds()) {
    // The addition takes the clock to the next second from .501 on, as .501 + .499 makes 1.000,
    // while .500 stays just short of it.
    value += 499.0 / 86400000.0;
  } else {
    const int32_t digits = std::clamp(MillisecondDigits(), 1, 3);
    // The number of shown units in a day: with two digits, 8640000 hundredths of a second. The
    // serial is rounded to the nearest of them and turned back into days.
    const double units = 86400.0 * std::pow(10.0, digits);
    value = std::floor(value * units + 0.5) / units;
  }
  // The call is virtual, which lets a section that names a locale change the settings before its
  // elements print.
  FormatElements(value, AResult, AFormatSettings);
  AResult.IsText = TdxDefaultBoolean::bFalse;
}

void TdxDateTimeNumberFormatBase::FormatElements(
    double AValue, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // The elements receive the serial already rounded and without its sign, not the cell's own
  // value, so that date, hours and seconds agree on the carry.
  const platform::Variant value(AValue);
  TdxSimpleNumberFormat::FormatElements(0, FList.Count(), value, TdxSpreadSheetCellDataType::cdtDateTime,
                                        AResult, AFormatSettings);
}

TdxDateTimeNumberFormat::TdxDateTimeNumberFormat(TdxNumberFormatElementList&& AElements,
                                                 bool AHasMilliseconds,
                                                 const TdxNumberFormatElementDisplayLocale* ALocale)
    : TdxDateTimeNumberFormatBase(std::move(AElements)),
      FHasMilliseconds(AHasMilliseconds),
      FLocale(ALocale) {
  // The longest fraction in the section sets the rounding, at most three digits. Rounding to a
  // shorter one would lose digits that another element shows.
  for (int32_t i = 0; i < FList.Count(); ++i)
    if (const auto* element = dynamic_cast<const TdxNumberFormatElementMilliseconds*>(FList.Items(i)))
      FMillisecondDigits = std::max(FMillisecondDigits, std::clamp(element->Count(), 1, 3));
}

void TdxDateTimeNumberFormat::FormatElements(
    double AValue, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // The locale's settings are loaded on the first use and kept, and a failure is remembered too,
  // so an unknown locale is not looked up again for each cell. A locale id of 0 or less leaves the
  // caller's settings in force.
  if (FLocale && FLocale->LocaleId() > 0) {
    // Names and separators of the locale the code names; the date system stays the caller's.
    if (!FLocaleData && !FLocaleFailed) {
      try {
        // Only the low 16 bits of the id select the locale; the rest is masked off.
        FLocaleData = std::make_unique<platform::FormatSettings>(
            platform::FormatSettings::ForLocale(static_cast<uint32_t>(FLocale->LocaleId()) & 0xFFFF));
      } catch (const platform::Exception&) {
        FLocaleFailed = true;  // a locale the system does not know: the caller's settings serve
      }
    }
    if (FLocaleFailed) {
      TdxDateTimeNumberFormatBase::FormatElements(AValue, AResult, AFormatSettings);
      return;
    }
    // Works on a copy, so the caller's settings are unchanged and the fields other than Data carry
    // over.
    TdxSpreadSheetCustomFormatSettings settings(AFormatSettings);
    settings.Data = *FLocaleData;
    TdxDateTimeNumberFormatBase::FormatElements(AValue, AResult, settings);
    return;
  }
  TdxDateTimeNumberFormatBase::FormatElements(AValue, AResult, AFormatSettings);
}

// The inherited element list stays empty, because the text comes from FFormatter, which is parsed
// from the settings' pattern.
TdxDateTimeSystemDateTimeNumberFormat::TdxDateTimeSystemDateTimeNumberFormat()
    : TdxDateTimeNumberFormatBase(TdxNumberFormatElementList()) {}

TdxDateTimeSystemDateTimeNumberFormat::~TdxDateTimeSystemDateTimeNumberFormat() = default;

String TdxDateTimeSystemDateTimeNumberFormat::FormatCodeOfTemplate(const String& ATemplate) const {
  return TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(ATemplate, 0);
}

String TdxDateTimeSystemShortDateTimeNumberFormat::FormatCodeOfTemplate(const String& ATemplate) const {
  // The date part follows the settings, while the time part is always hours and minutes in this
  // fixed form.
  return TdxDateTimeSystemShortDateNumberFormat::FormatCodeOfTemplate(ATemplate) + u" h:mm";
}

void TdxDateTimeSystemDateTimeNumberFormat::UpdateFormatter(const platform::FormatSettings& ASettings) const {
  // The pattern is the cache key: the code is parsed again only when the settings bring a
  // different one. FHasFormatter is tested as well because FFormatTemplate says nothing before the
  // first parse.
  const String& pattern = GetFormatTemplate(ASettings);
  if (FHasFormatter && pattern == FFormatTemplate) return;
  FFormatTemplate = pattern;
  FFormatter = TdxNumberFormatParser::Parse(FormatCodeOfTemplate(pattern), -1);
  // A pattern the parser gives no format for falls back to a general one, so both callers can use
  // FFormatter without a null test.
  if (!FFormatter) FFormatter = std::make_unique<TdxGeneralNumberFormat>();
  FHasFormatter = true;
}

void TdxDateTimeSystemDateTimeNumberFormat::Format(
    const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // Has to come first: it creates the formatter on the first call and replaces it when the pattern
  // has changed.
  UpdateFormatter(AFormatSettings.Data);
  FFormatter->Format(AValue, AValueType, AResult, AFormatSettings);
}

bool TdxDateTimeSystemDateTimeNumberFormat::IsTimeFormat() const {
  // No settings are passed in here, so the default ones decide. If their pattern differs from that
  // of the last Format call, this replaces the cached formatter, and the next Format call parses
  // its own again.
  UpdateFormatter(platform::FormatSettings::Default());
  return FFormatter->IsTimeFormat();
}
