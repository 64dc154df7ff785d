/*
 * Prints the items of a number format code one at a time, such as digits, separators, literal
 * text, colours and date or time parts, by appending to a result that the caller passes from
 * element to element. Text therefore grows in call order, while a colour or text mark set by one
 * element stands until a later one replaces it. Date elements share one entry that converts,
 * shifts and range-checks the value before FormatDate. Time elements share another that drops the
 * sign and pads what GetTimeValue returns. A bracketed comparison is parsed once, on construction,
 * and then asked through Matches.
 */
#include "spreadsheet/model/NumberFormatElement.h"

#include <array>
#include <cmath>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "spreadsheet/model/NumberFormat.h"

namespace {

constexpr int64_t kMSecsPerDay = 86400000;

// ADigits is a minimum that leaves out the sign: -5 with two digits gives "-05", and 123 with two
// digits stays "123".
void AppendPadded(TdxNumberFormatResult& AResult, int64_t AValue, int32_t ADigits) {
  String digits = platform::IntToStr(AValue < 0 ? -AValue : AValue);
  if (AValue < 0) AResult.Append(u'-');
  for (int32_t i = static_cast<int32_t>(digits.size()); i < ADigits; ++i) AResult.Append(u'0');
  AResult.Append(digits);
}

// Milliseconds of the day the way the platform's time stamps round them: the whole value is
// rounded to milliseconds first, so 23:59:59.9996 belongs to the next day.
int64_t MSecOfDay(double AValue) {
  // The sign is dropped, so -0.25 and 0.25 both read as 06:00. Clock hours, minutes, seconds and
  // AM/PM all start from this one rounded figure, so a carry reaches them together.
  const int64_t ms = platform::RoundHalfEven(std::fabs(AValue) * static_cast<double>(kMSecsPerDay));
  return ms % kMSecsPerDay;
}

}  // namespace

// Blanks the tail of the text without changing its length. A negative start blanks the whole text,
// and a start at or past the end changes nothing.
void TdxNumberFormatResult::FillBySpaces(int32_t AStartIndex) {
  for (size_t i = static_cast<size_t>(std::max(AStartIndex, 0)); i < FText.size(); ++i) FText[i] = u' ';
}

// Elements that ignore the value print the same here as in Format. The digit placeholders have
// their own versions, because what they show without a digit depends on their kind.
void TdxNumberFormatElement::FormatEmpty(const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                                         TdxNumberFormatResult& AResult) const {
  Format(platform::Variant(platform::VariantNull{}), TdxSpreadSheetCellDataType::cdtBlank, AResult,
         AFormatSettings);
}

// Runs Format on a scratch result and hands back the text and the colour. The error and text marks
// stay in the scratch result, so a caller that needs them has to call Format.
String TdxNumberFormatElement::FormatText(const platform::Variant& AValue,
                                          TdxSpreadSheetCellDataType AValueType,
                                          const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                                          TColor& AColor) const {
  TdxNumberFormatResult result;
  // Seeded with the caller's colour, so an element that sets none gives that colour back
  // unchanged.
  result.Color = AColor;
  Format(AValue, AValueType, result, AFormatSettings);
  AColor = result.Color;
  return result.Text();
}

String TdxNumberFormatElement::FormatEmptyText(const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                                               TColor& AColor) const {
  TdxNumberFormatResult result;
  result.Color = AColor;
  FormatEmpty(AFormatSettings, result);
  AColor = result.Color;
  return result.Text();
}

void TdxNumberFormatElementDigitZero::Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType,
                                             TdxNumberFormatResult& AResult,
                                             const TdxSpreadSheetCustomFormatSettings&) const {
  const int64_t digit = AValue.Type() == platform::VariantType::Int64 ? AValue.AsInt64() : AValue.ToInt64();
  // The C++ remainder takes the sign of the dividend, so adding 10 keeps the character within '0'
  // to '9': 7 gives 17 and then 7, while -3 gives 7 instead of a character below '0'.
  AResult.Append(static_cast<Char>(u'0' + (digit % 10 + 10) % 10));
}

void TdxNumberFormatElementDigitZero::FormatEmpty(const TdxSpreadSheetCustomFormatSettings&,
                                                  TdxNumberFormatResult& AResult) const {
  AResult.Append(u'0');
}

// Leaves no trace of an unfilled place. With two places unfilled, 5 stays "5", where zero
// placeholders give "005" and space placeholders keep the width with two blanks.
void TdxNumberFormatElementDigitEmpty::FormatEmpty(const TdxSpreadSheetCustomFormatSettings&,
                                                   TdxNumberFormatResult&) const {}

void TdxNumberFormatElementDigitSpace::FormatEmpty(const TdxSpreadSheetCustomFormatSettings&,
                                                   TdxNumberFormatResult& AResult) const {
  AResult.Append(u' ');
}

void TdxNumberFormatElementDecimalSeparator::Format(
    const platform::Variant&, TdxSpreadSheetCellDataType, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  AResult.Append(AFormatSettings.Data.DecimalSeparator);
}

// Appends the sign alone; the value is not multiplied by 100 here.
void TdxNumberFormatElementPercent::Format(const platform::Variant&, TdxSpreadSheetCellDataType,
                                           TdxNumberFormatResult& AResult,
                                           const TdxSpreadSheetCustomFormatSettings&) const {
  AResult.Append(u'%');
}

void TdxNumberFormatElementTextBase::Format(const platform::Variant&, TdxSpreadSheetCellDataType,
                                            TdxNumberFormatResult& AResult,
                                            const TdxSpreadSheetCustomFormatSettings&) const {
  AResult.Append(FText);
  // The mark belongs to the whole result, so a single literal among digits sets it too.
  AResult.IsText = TdxDefaultBoolean::bTrue;
}

void TdxNumberFormatElementTextContent::Format(
    const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  dxNumberFormatDefaultText(AValue, AValueType, AResult, AFormatSettings);
  // Set after the call, so it stands whatever mark the default text left. The General element
  // below differs just in leaving that mark alone.
  AResult.IsText = TdxDefaultBoolean::bTrue;
}

void TdxNumberFormatElementGeneral::Format(const platform::Variant& AValue,
                                           TdxSpreadSheetCellDataType AValueType,
                                           TdxNumberFormatResult& AResult,
                                           const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  dxNumberFormatDefaultText(AValue, AValueType, AResult, AFormatSettings);
}

void TdxNumberFormatElementColor::Format(const platform::Variant&, TdxSpreadSheetCellDataType,
                                         TdxNumberFormatResult& AResult,
                                         const TdxSpreadSheetCustomFormatSettings&) const {
  AResult.Color = FColor;
}

// Prints the currency part alone. The locale itself is used by the date and time format, which
// keeps a pointer to this element.
void TdxNumberFormatElementDisplayLocale::Format(const platform::Variant&, TdxSpreadSheetCellDataType,
                                                 TdxNumberFormatResult& AResult,
                                                 const TdxSpreadSheetCustomFormatSettings&) const {
  AResult.Append(FCurrency);
}

TdxNumberFormatElementExprCondition::TdxNumberFormatElementExprCondition(String AExpression)
    : FExpression(std::move(AExpression)) {
  // The comparison is read in the invariant notation, as every format code is.
  const String text = platform::Trim(FExpression);
  size_t length = 0;
  using Op = TdxNumberFormatConditionOperator;
  // Two-character operators are tested first. If "<" came before "<=", then "<=5" would leave "=5"
  // as its operand, fail to parse and stop being a comparison.
  if (text.starts_with(u"<=")) {
    FOperator = Op::LessOrEqual, length = 2;
  } else if (text.starts_with(u">=")) {
    FOperator = Op::GreaterOrEqual, length = 2;
  } else if (text.starts_with(u"<>")) {
    FOperator = Op::NotEqual, length = 2;
  } else if (text.starts_with(u"<")) {
    FOperator = Op::Less, length = 1;
  } else if (text.starts_with(u">")) {
    FOperator = Op::Greater, length = 1;
  } else if (text.starts_with(u"=")) {
    FOperator = Op::Equal, length = 1;
  }
  if (FOperator == Op::None) return;
  // Trimmed again after the operator, so "> 100" reads the same as ">100".
  const String operand = platform::Trim(StringView(text).substr(length));
  double value = 0;
  if (operand.empty() || !platform::TryStrToFloat(operand, value, platform::FormatSettings::Invariant()) ||
      !std::isfinite(value)) {
    // Without a finite number there is nothing to compare with: ">abc" goes back to None, and
    // Matches then answers false for every value.
    FOperator = Op::None;
    return;
  }
  FOperand = value;
}

// Compares doubles exactly, with no tolerance, so a computed 0.1 + 0.2 does not match "=0.3". NaN
// matches NotEqual alone.
bool TdxNumberFormatElementExprCondition::Matches(double AValue) const {
  using Op = TdxNumberFormatConditionOperator;
  switch (FOperator) {
    case Op::Less:
      return AValue < FOperand;
    case Op::LessOrEqual:
      return AValue <= FOperand;
    case Op::Equal:
      return AValue == FOperand;
    case Op::GreaterOrEqual:
      return AValue >= FOperand;
    case Op::Greater:
      return AValue > FOperand;
    case Op::NotEqual:
      return AValue != FOperand;
    case Op::None:
      break;
  }
  return false;
}

void TdxNumberFormatElementExprCondition::Format(const platform::Variant&, TdxSpreadSheetCellDataType,
                                                 TdxNumberFormatResult& AResult,
                                                 const TdxSpreadSheetCustomFormatSettings&) const {
  // A comparison has done its work when the section was chosen; anything else shows as written.
  if (IsComparison()) return;
  AResult.Append(u'[');
  AResult.Append(FExpression);
  AResult.Append(u']');
  AResult.IsText = TdxDefaultBoolean::bTrue;
}

void TdxNumberFormatElementDateSeparator::Format(
    const platform::Variant&, TdxSpreadSheetCellDataType, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  AResult.Append(AFormatSettings.Data.DateSeparator);
}

// Prints a slash whatever the settings say, unlike the date separator above.
void TdxNumberFormatElementDefaultDateSeparator::Format(const platform::Variant&, TdxSpreadSheetCellDataType,
                                                        TdxNumberFormatResult& AResult,
                                                        const TdxSpreadSheetCustomFormatSettings&) const {
  AResult.Append(u'/');
}

void TdxNumberFormatElementTimeSeparator::Format(
    const platform::Variant&, TdxSpreadSheetCellDataType, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  AResult.Append(AFormatSettings.Data.TimeSeparator);
}

// Expects a serial already shifted to the 1900 system. It knows nothing of the extra day in
// February 1900, so the day and month elements adjust low serials before calling it.
TdxNumberFormatDateParts dxNumberFormatDecodeDate(double ASerial) {
  const int64_t serialDays = platform::DayNumberOf(ASerial);
  const platform::CivilDate date = platform::CivilFromDays(serialDays);
  TdxNumberFormatDateParts parts;
  parts.Day = date.Day;
  parts.Month = date.Month;
  parts.Year = static_cast<int32_t>(date.Year);
  parts.DayOfWeek = platform::DayOfWeekFromDays(serialDays);
  return parts;
}

double TdxNumberFormatElementDateBase::AdjustDateValue(
    double AValue, const TdxSpreadSheetCustomFormatSettings& AFormatSettings) {
  // Day 0 of the 1904 system is 1 January 1904, which is serial 1462 in the 1900 system.
  return AFormatSettings.DateTimeSystem == TdxSpreadSheetDateTimeSystem::dts1904 ? AValue + 1462 : AValue;
}

void TdxNumberFormatElementDateBase::Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType,
                                            TdxNumberFormatResult& AResult,
                                            const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  double value;
  try {
    value = AdjustDateValue(AValue.ToDouble(), AFormatSettings);
  } catch (const platform::Exception&) {
    // A value that cannot be converted adds no text, while one out of range below adds "#"; both
    // set the error mark.
    AResult.IsError = true;
    return;
  }
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well. The
  // test follows the shift, so in the 1904 system -1 becomes 1461 and passes as 31 December 1903.
  if (!(value >= 0 && value < dxNumberFormatMaxDateSerial)) {
    AResult.Append(u'#');
    AResult.IsError = true;
    return;
  }
  FormatDate(value, AResult, AFormatSettings);
}

void TdxNumberFormatElementDay::FormatDate(double AValue, TdxNumberFormatResult& AResult,
                                           const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  const auto& data = AFormatSettings.Data;
  // Day names use the serial as it stands, ahead of the shift below. With the shift, serials 59
  // and 60 would share a weekday.
  if (FCount >= 3) {
    const auto parts = dxNumberFormatDecodeDate(AValue);
    AResult.Append(FCount == 3 ? data.ShortDayNames[parts.DayOfWeek] : data.LongDayNames[parts.DayOfWeek]);
    return;
  }
  if (AFormatSettings.DateTimeSystem == TdxSpreadSheetDateTimeSystem::dts1900) {
    // The 1900 system counts a 29 February 1900 that never was: serials below 61 sit one day off.
    if (AValue < 1) {
      // Serials from 0 up to 1 have day number zero: 0.5 prints "0" or, with two digits, "00".
      for (int32_t i = 0; i < FCount; ++i) AResult.Append(u'0');
      return;
    }
    // Compared by whole day, so 60.75 is still the 29th. Decoding it would give 28 February, the
    // day that serial 59 already shows.
    if (std::floor(AValue) == 60) {
      AResult.Append(u"29");
      return;
    }
    // Serial 1 becomes 2, which decodes as 1 January, and 59 becomes 60, 28 February. Serial 61 is
    // 1 March without a shift.
    if (AValue < 61) AValue += 1;
  }
  // The floor of 2, 1 January 1900, matters for negative values in the 1904 system: -1461.5
  // arrives here as 0.5.
  AppendPadded(AResult, dxNumberFormatDecodeDate(std::max(AValue, 2.0)).Day, FCount);
}

void TdxNumberFormatElementDayOfWeek::FormatDate(
    double AValue, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  const auto parts = dxNumberFormatDecodeDate(AValue);
  AResult.Append(FCount <= 3 ? AFormatSettings.Data.ShortDayNames[parts.DayOfWeek]
                             : AFormatSettings.Data.LongDayNames[parts.DayOfWeek]);
}

void TdxNumberFormatElementMonth::FormatDate(
    double AValue, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // Serial 32 has to show February: shifted to 33 it decodes as 1 February, while unshifted it
  // would be 31 January.
  if (AValue < 60)
    AValue += 1;
  else if (AValue < 61)
    AValue -= 1;  // the nonexistent 29 February belongs to February
  // Serial 0 is 1 after the shift, and the floor of 2 makes it January 1900 instead of December
  // 1899.
  const int32_t month = dxNumberFormatDecodeDate(std::max(AValue, 2.0)).Month;
  const auto& data = AFormatSettings.Data;
  const size_t index = static_cast<size_t>(month - 1);
  // Settings filled by hand may leave the forms after a day empty: the names alone serve then.
  auto name = [&](const std::array<String, 12>& AAlone,
                  const std::array<String, 12>& AAfterDay) -> const String& {
    // Some languages change a month's name after a day number, as Russian does, hence the two sets
    // of names.
    return FWithDayNumber && !AAfterDay[index].empty() ? AAfterDay[index] : AAlone[index];
  };
  switch (FCount) {
    case 1:
    case 2:
      AppendPadded(AResult, month, FCount);
      break;
    case 3:
      AResult.Append(name(data.ShortMonthNames, data.GenitiveShortMonthNames));
      break;
    case 5: {
      const String& initial = data.LongMonthNames[index];
      // The one-letter form takes the first character of the long name; the check keeps an empty
      // name from being indexed.
      if (!initial.empty()) AResult.Append(initial[0]);
      break;
    }
    default:
      AResult.Append(name(data.LongMonthNames, data.GenitiveMonthNames));
      break;
  }
}

void TdxNumberFormatElementYear::FormatDate(double AValue, TdxNumberFormatResult& AResult,
                                            const TdxSpreadSheetCustomFormatSettings&) const {
  // The floor makes serials 0 and 1 show 1900, not 1899. The offset is added before the year is
  // shortened, so with an offset of 543 the year 2027 becomes 2570 and prints as "70".
  const int32_t year = dxNumberFormatDecodeDate(std::max(AValue, 2.0)).Year + YearOffset();
  if (FCount <= 2)
    AppendPadded(AResult, year % 100, 2);
  else
    AppendPadded(AResult, year, 4);
}

std::unique_ptr<TdxNumberFormatElementAmPm> TdxNumberFormatElementAmPm::CreateEx(bool AIsAMLower,
                                                                                 bool AIsPMLower) {
  auto element = std::make_unique<TdxNumberFormatElementAmPm>();
  // A count of 1 selects the single-letter form, the one place where the two case flags are read.
  element->FCount = 1;
  element->FIsAMLower = AIsAMLower;
  element->FIsPMLower = AIsPMLower;
  return element;
}

void TdxNumberFormatElementAmPm::FormatDate(double AValue, TdxNumberFormatResult& AResult,
                                            const TdxSpreadSheetCustomFormatSettings&) const {
  // Noon itself is PM. The time is rounded to milliseconds first, so 11:59:59.9996 is PM too, in
  // step with an hours element that shows 12.
  const bool pm = MSecOfDay(AValue) >= kMSecsPerDay / 2;
  if (FCount == 1)
    AResult.Append(pm ? (FIsPMLower ? u'p' : u'P') : (FIsAMLower ? u'a' : u'A'));
  else
    AResult.Append(pm ? u"PM" : u"AM");
}

void TdxNumberFormatElementTimeBase::Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType,
                                            TdxNumberFormatResult& AResult,
                                            const TdxSpreadSheetCustomFormatSettings&) const {
  double value;
  try {
    // The 1904 shift is left out on purpose of the arithmetic: whole days do not change the time
    // of day, but 1462 of them would add 35088 to elapsed hours.
    value = AValue.ToDouble();
  } catch (const platform::Exception&) {
    AResult.IsError = true;
    return;
  }
  if (!std::isfinite(value)) {
    AResult.Append(u'#');
    AResult.IsError = true;
    return;
  }
  // The sign is gone before GetTimeValue, so -0.5 shows the same hours as 0.5.
  AppendPadded(AResult, GetTimeValue(std::fabs(value)), FCount);
}

int64_t TdxNumberFormatElementHours::GetTimeValue(double AValue) const {
  int64_t hours;
  // Elapsed hours count whole days as well: 1.5 gives 36, where the clock hour is 12. Rounding to
  // six decimals before truncating lets a product of 6.9999999996 count as 7 hours.
  if (FElapsed)
    hours = platform::Trunc(platform::RoundHalfAwayFromZero(AValue * 24, 6));
  else
    hours = MSecOfDay(AValue) / 3600000;
  // Midnight and noon both show as 12, and 13 becomes 1.
  if (FIs12HourTime) {
    hours %= 12;
    if (hours == 0) hours = 12;
  }
  return hours;
}

int64_t TdxNumberFormatElementMinutes::GetTimeValue(double AValue) const {
  if (FElapsed) return platform::Trunc(AValue * 1440);
  // At 06:30 the day has run 23400000 ms, which is 390 minutes, and the remainder by 60 leaves 30.
  return MSecOfDay(AValue) / 60000 % 60;
}

int64_t TdxNumberFormatElementSeconds::GetTimeValue(double AValue) const {
  if (FElapsed) {
    const double seconds = AValue * 86400;
    int64_t s = platform::Trunc(seconds);
    // A product a hair below a whole second counts as that second: 59.9999999995 truncates to 59,
    // lies within 1e-9 of 60 and becomes 60.
    if (std::fabs(seconds - static_cast<double>(s) - 1) < 1e-9) ++s;
    return s;
  }
  return MSecOfDay(AValue) / 1000 % 60;
}

int64_t TdxNumberFormatElementMilliseconds::GetTimeValue(double AValue) const {
  const int64_t ms = MSecOfDay(AValue) % 1000;
  if (FCount >= 3) return ms;
  // Shorter forms cut digits off and do not round: 678 ms gives 67 or 6. Rounding 999 to two
  // digits would give 100, one digit too many for its place.
  return FCount == 2 ? ms / 10 : ms / 100;
}

void TdxNumberFormatElementMilliseconds::Format(
    const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType, TdxNumberFormatResult& AResult,
    const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const {
  // The separator belongs to this element, so a format places nothing between the seconds and
  // their fraction.
  AResult.Append(AFormatSettings.Data.DecimalSeparator);
  TdxNumberFormatElementTimeBase::Format(AValue, AValueType, AResult, AFormatSettings);
}

// Appends the source's items in their order behind those already here. ASource must be another
// list, since push_back into the list being walked would invalidate the loop.
void TdxNumberFormatElementList::ExtractFrom(TdxNumberFormatElementList& ASource) {
  for (auto& item : ASource.FItems) FItems.push_back(std::move(item));
  // Drops the moved-from slots, so the source ends up empty and does not hold items that have lost
  // their content.
  ASource.FItems.clear();
}
