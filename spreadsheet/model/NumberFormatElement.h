/*
 * Turns the parts of a parsed number format code into text, one object per part. Formatting a
 * value means passing it, its type and the settings to the Format of the elements in a section,
 * which share one result that gathers text, colour and marks. Dates go through a common base that
 * checks the serial before a subclass prints its part, while times replace that step with a number
 * worked out from the serial. Elements keep what was read from the code and no trace of the values
 * they print, so a parsed list serves for many values. The list owns the elements and hands out
 * plain pointers to them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

// Designator flags: what a character of a format code can stand for. Elements report theirs and
// the parser's tests compare them, so the bit numbers are fixed.
using TdxNumberFormatDesignator = uint32_t;
namespace dxNumberFormatDesignator {
// Zero holds no bit, so masking with it finds nothing; compare for equality instead.
inline constexpr TdxNumberFormatDesignator None = 0;
inline constexpr TdxNumberFormatDesignator AmPm = 1u << 0;
inline constexpr TdxNumberFormatDesignator Asterisk = 1u << 1;
inline constexpr TdxNumberFormatDesignator At = 1u << 2;
inline constexpr TdxNumberFormatDesignator Backslash = 1u << 3;
inline constexpr TdxNumberFormatDesignator Bracket = 1u << 4;
inline constexpr TdxNumberFormatDesignator DateSeparator = 1u << 5;
inline constexpr TdxNumberFormatDesignator Day = 1u << 6;
inline constexpr TdxNumberFormatDesignator DayOfWeek = 1u << 7;
inline constexpr TdxNumberFormatDesignator DigitEmpty = 1u << 8;
inline constexpr TdxNumberFormatDesignator DigitSpace = 1u << 9;
inline constexpr TdxNumberFormatDesignator DigitZero = 1u << 10;
inline constexpr TdxNumberFormatDesignator DecimalSeparator = 1u << 11;
inline constexpr TdxNumberFormatDesignator EndOfPart = 1u << 12;
inline constexpr TdxNumberFormatDesignator Exponent = 1u << 13;
inline constexpr TdxNumberFormatDesignator FractionOrDateSeparator = 1u << 14;
inline constexpr TdxNumberFormatDesignator General = 1u << 15;
inline constexpr TdxNumberFormatDesignator GroupSeparator = 1u << 16;
inline constexpr TdxNumberFormatDesignator Hour = 1u << 17;
inline constexpr TdxNumberFormatDesignator InvariantYear = 1u << 18;
inline constexpr TdxNumberFormatDesignator JapaneseEra = 1u << 19;
inline constexpr TdxNumberFormatDesignator Minute = 1u << 20;
inline constexpr TdxNumberFormatDesignator Month = 1u << 21;
inline constexpr TdxNumberFormatDesignator Percent = 1u << 22;
inline constexpr TdxNumberFormatDesignator Quote = 1u << 23;
inline constexpr TdxNumberFormatDesignator Second = 1u << 24;
inline constexpr TdxNumberFormatDesignator ThaiYear = 1u << 25;
inline constexpr TdxNumberFormatDesignator TimeSeparator = 1u << 26;
inline constexpr TdxNumberFormatDesignator Underline = 1u << 27;
inline constexpr TdxNumberFormatDesignator Year = 1u << 28;
}  // namespace dxNumberFormatDesignator

// The text being built for one value, with its colour and marks.
class TdxNumberFormatResult {
 public:
  // Stays clDefault until something sets a colour, so a caller can tell "no colour asked for" from
  // a real one.
  TColor Color = clDefault;
  bool IsError = false;
  // Three-state: the starting value records that nothing has decided yet whether the output counts
  // as text.
  TdxDefaultBoolean IsText = TdxDefaultBoolean::bDefault;

  const String& Text() const { return FText; }
  String& Text() { return FText; }
  // Taken before a part is printed, the length is the start index that Insert or FillBySpaces
  // needs to reach that part afterwards.
  int32_t Length() const { return static_cast<int32_t>(FText.size()); }
  void Append(Char AChar) { FText.push_back(AChar); }
  void Append(StringView AText) { FText.append(AText); }
  // AIndex must lie in 0..Length(), and Length() itself appends. A negative index becomes a huge
  // size_t through the cast and points far past the end.
  void Insert(int32_t AIndex, StringView AText) { FText.insert(static_cast<size_t>(AIndex), AText); }
  // Goes through an iterator, so the range 0..Length() is the caller's duty. Inserting a point at
  // 1 into "12" gives "1.2".
  void Insert(int32_t AIndex, Char AChar) { FText.insert(FText.begin() + AIndex, AChar); }
  // Every character from AStartIndex to the end becomes a blank (hides a part but keeps widths).
  void FillBySpaces(int32_t AStartIndex);
  // Empties the text only. Color, IsError and IsText keep their values, so a result reused for
  // another value still carries the marks of the last one.
  void Clear() { FText.clear(); }

 private:
  String FText;
};

// One printable piece of a format section.
class TdxNumberFormatElement {
 public:
  // The list destroys elements through base pointers, and the subclasses own strings, so the
  // destructor has to be virtual.
  virtual ~TdxNumberFormatElement() = default;

  // Const, so an element may not store anything about the value; whatever one part must pass on to
  // the next travels in AResult.
  virtual void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                      TdxNumberFormatResult& AResult,
                      const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const = 0;
  // The element's form where no digit falls on it.
  virtual void FormatEmpty(const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                           TdxNumberFormatResult& AResult) const;
  // Tells the kind of an element without a cast. The subclasses here return a single flag, apart
  // from the general element, which returns None.
  virtual TdxNumberFormatDesignator Designator() const = 0;
  // Not the same question as Designator() == DigitZero: the fraction of a second reports that flag
  // too, yet answers false here.
  virtual bool IsDigit() const { return false; }

  // The printed text through a temporary result; AColor receives a colour the element sets.
  String FormatText(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
                    const TdxSpreadSheetCustomFormatSettings& AFormatSettings, TColor& AColor) const;
  // Counterpart of FormatText for the empty form, which depends on the settings alone and so takes
  // no value or type.
  String FormatEmptyText(const TdxSpreadSheetCustomFormatSettings& AFormatSettings, TColor& AColor) const;
};

// Also the base of the other two digit placeholders, which inherit the printing of a real digit
// and change only the flag and the empty form. For the value 7 in three positions, the empty forms
// give "007" here, "7" with DigitEmpty and two blanks before the 7 with DigitSpace.
class TdxNumberFormatElementDigitZero : public TdxNumberFormatElement {
 public:
  // AValue is the digit (0..9) to print.
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  // States the same empty form as EmptyChar(), so the two must change together; both subclasses
  // override the pair.
  void FormatEmpty(const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                   TdxNumberFormatResult& AResult) const override;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::DigitZero; }
  // Inherited by the two subclasses, which therefore count as digits without saying so again.
  bool IsDigit() const override { return true; }
  // The empty form as one character, 0 for none; the digit engine uses it without a result.
  virtual Char EmptyChar() const { return u'0'; }
};

// Derives from the zero placeholder for its Format and IsDigit; a position without a digit leaves
// no character at all.
class TdxNumberFormatElementDigitEmpty : public TdxNumberFormatElementDigitZero {
 public:
  void FormatEmpty(const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                   TdxNumberFormatResult& AResult) const override;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::DigitEmpty; }
  // Zero is a marker and not a character to print. A caller has to test for it first, since
  // Append(Char) would store it as a real NUL in the text.
  Char EmptyChar() const override { return 0; }
};

// A position without a digit still takes up one character, which keeps numbers of different length
// lined up.
class TdxNumberFormatElementDigitSpace : public TdxNumberFormatElementDigitZero {
 public:
  void FormatEmpty(const TdxSpreadSheetCustomFormatSettings& AFormatSettings,
                   TdxNumberFormatResult& AResult) const override;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::DigitSpace; }
  Char EmptyChar() const override { return u' '; }
};

class TdxNumberFormatElementDecimalSeparator : public TdxNumberFormatElement {
 public:
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::DecimalSeparator; }
};

class TdxNumberFormatElementPercent : public TdxNumberFormatElement {
 public:
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Percent; }
};

// Shares the storage and printing of a fixed text among the literal kinds. It leaves Designator()
// undefined and so stays abstract: a new kind of literal must name its own flag.
class TdxNumberFormatElementTextBase : public TdxNumberFormatElement {
 public:
  explicit TdxNumberFormatElementTextBase(String AText) : FText(std::move(AText)) {}
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  const String& Text() const { return FText; }

 protected:
  String FText;
};

// A literal character, written with a backslash or standing for itself.
class TdxNumberFormatElementBackslashedText : public TdxNumberFormatElementTextBase {
 public:
  using TdxNumberFormatElementTextBase::TdxNumberFormatElementTextBase;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Backslash; }
};

// Differs from the backslashed literal in its flag alone, as the printing is inherited from the
// common base. The flag keeps the way the text was written in the code.
class TdxNumberFormatElementQuotedText : public TdxNumberFormatElementTextBase {
 public:
  using TdxNumberFormatElementTextBase::TdxNumberFormatElementTextBase;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Quote; }
};

// "*x": the fill character, printed once (repeating it to the column width is the view's job).
class TdxNumberFormatElementAsterisk : public TdxNumberFormatElementBackslashedText {
 public:
  using TdxNumberFormatElementBackslashedText::TdxNumberFormatElementBackslashedText;
  // Without this override the element would report Backslash from its parent and look like an
  // ordinary literal.
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Asterisk; }
};

// "_x": a blank standing for the width of x.
class TdxNumberFormatElementUnderline : public TdxNumberFormatElementBackslashedText {
 public:
  // Takes no argument because the character after the underscore is not kept: "_)" and "_W" both
  // become one blank.
  TdxNumberFormatElementUnderline() : TdxNumberFormatElementBackslashedText(u" ") {}
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Underline; }
};

class TdxNumberFormatElementTextContent : public TdxNumberFormatElement {
 public:
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::At; }
};

class TdxNumberFormatElementGeneral : public TdxNumberFormatElement {
 public:
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  // With no bit set, a mask test such as Designator() & General does not match this element; it
  // has to be found by equality with None or by its type.
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::None; }
};

// Base of the bracketed items.
class TdxNumberFormatElementCondition : public TdxNumberFormatElement {
 public:
  // A bracketed item prints nothing unless its class overrides this, as the colour, locale and
  // expression items do.
  void Format(const platform::Variant&, TdxSpreadSheetCellDataType, TdxNumberFormatResult&,
              const TdxSpreadSheetCustomFormatSettings&) const override {}
  // Shared by the bracketed kinds below, so telling a colour from a locale or a condition takes a
  // look at the type and not the flag.
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Bracket; }
};

// Changes how the output looks and not what it says; the colour reaches the caller through the
// result's Color.
class TdxNumberFormatElementColor : public TdxNumberFormatElementCondition {
 public:
  explicit TdxNumberFormatElementColor(TColor AColor) : FColor(AColor) {}
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  TColor Color() const { return FColor; }

 private:
  TColor FColor;
};

// The last serial a date can show: 31 December 9999 with its last second.
inline constexpr double dxNumberFormatMaxDateSerial = 2958465.99999;

// Locale ids of a date section's "[$-id]" item that stand for a pattern of the user's locale
// rather than a language: the long date ("[$-F800]dddd, mmmm dd, yyyy") and the long time.
inline constexpr int32_t dxNumberFormatSystemLongDateLocaleId = 0xF800;
inline constexpr int32_t dxNumberFormatSystemLongTimeLocaleId = 0xF400;

// "[$currency-id]": prints the currency text; the id selects the locale of a date section.
class TdxNumberFormatElementDisplayLocale : public TdxNumberFormatElementCondition {
 public:
  // Expects the id as a number already converted from the hexadecimal digits of the code:
  // "[$-F800]" arrives as 0xF800, and "[$-409]" as 1033.
  TdxNumberFormatElementDisplayLocale(int32_t ALocaleId, String ACurrency)
      : FLocaleId(ALocaleId), FCurrency(std::move(ACurrency)) {}
  // Replaces the silent Format of the base, because the currency text belongs in the output even
  // though it is written inside brackets.
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  int32_t LocaleId() const { return FLocaleId; }
  const String& Currency() const { return FCurrency; }

 private:
  int32_t FLocaleId;
  String FCurrency;
};

// None marks an expression that is no comparison, and IsComparison() rests on that value alone.
enum class TdxNumberFormatConditionOperator : uint8_t {
  None,
  Less,
  LessOrEqual,
  Equal,
  GreaterOrEqual,
  Greater,
  NotEqual
};

// "[>100]": a comparison that chooses the section of a value. A bracket that is no comparison
// keeps its text and prints it, as an unknown item does.
class TdxNumberFormatElementExprCondition : public TdxNumberFormatElementCondition {
 public:
  // Receives the text of the bracket and derives operator and operand from it: ">100" stands for
  // Greater and 100.
  explicit TdxNumberFormatElementExprCondition(String AExpression);
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  const String& Expression() const { return FExpression; }
  bool IsComparison() const { return FOperator != TdxNumberFormatConditionOperator::None; }
  TdxNumberFormatConditionOperator Operator() const { return FOperator; }
  // Zero is also the default, so "[=0]" and a bracket that is no comparison both return 0. Ask
  // IsComparison() before relying on it.
  double Operand() const { return FOperand; }
  // Meaningful only when IsComparison() holds. The bound itself matters: with operand 100, Greater
  // rejects 100 and GreaterOrEqual accepts it.
  bool Matches(double AValue) const;

 private:
  // Kept after the comparison is derived, since a bracket that is none has to print this text.
  String FExpression;
  TdxNumberFormatConditionOperator FOperator = TdxNumberFormatConditionOperator::None;
  double FOperand = 0;
};

class TdxNumberFormatElementDateSeparator : public TdxNumberFormatElement {
 public:
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::DateSeparator; }
};

// Kept apart from the plain date separator by its flag, which says that the character in the code
// could equally have belonged to a fraction.
class TdxNumberFormatElementDefaultDateSeparator : public TdxNumberFormatElement {
 public:
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  TdxNumberFormatDesignator Designator() const override {
    return dxNumberFormatDesignator::FractionOrDateSeparator;
  }
};

class TdxNumberFormatElementTimeSeparator : public TdxNumberFormatElement {
 public:
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::TimeSeparator; }
};

// Base of the parts of a date or time; the value is a serial date of the settings' date system.
class TdxNumberFormatElementDateBase : public TdxNumberFormatElement {
 public:
  // The count is the length of the letter run in the code, so "yyyy" gives 4 and "dd" gives 2.
  explicit TdxNumberFormatElementDateBase(int32_t ACount) : FCount(ACount) {}
  // Checks the range once for the date parts and then hands over to FormatDate, so a subclass
  // normally overrides only FormatDate and may rely on a checked serial. The Japanese era and the
  // time base override Format itself and so do not pass through this check by inheritance.
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  int32_t Count() const { return FCount; }
  // Alters an element that may already sit in a list, with no need to replace it.
  void SetCount(int32_t AValue) { FCount = AValue; }
  virtual bool IsTime() const { return false; }

 protected:
  // The serial moved into the 1900 system: the 1904 system adds the serial of 1 January 1904.
  static double AdjustDateValue(double AValue, const TdxSpreadSheetCustomFormatSettings& AFormatSettings);
  // Prints the part of a checked serial; the base checks the range and calls it.
  virtual void FormatDate(double AValue, TdxNumberFormatResult& AResult,
                          const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const = 0;

  int32_t FCount;
};

class TdxNumberFormatElementDay : public TdxNumberFormatElementDateBase {
 public:
  using TdxNumberFormatElementDateBase::TdxNumberFormatElementDateBase;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Day; }

 protected:
  void FormatDate(double AValue, TdxNumberFormatResult& AResult,
                  const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
};

// Uses the same letter as the day number but in a longer run: in "dddd, mmmm dd, yyyy" the first
// run is the weekday's name and "dd" the day. Going from one to the other means a different class,
// so changing the count is not enough.
class TdxNumberFormatElementDayOfWeek : public TdxNumberFormatElementDateBase {
 public:
  using TdxNumberFormatElementDateBase::TdxNumberFormatElementDateBase;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::DayOfWeek; }

 protected:
  void FormatDate(double AValue, TdxNumberFormatResult& AResult,
                  const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
};

class TdxNumberFormatElementMonth : public TdxNumberFormatElementDateBase {
 public:
  using TdxNumberFormatElementDateBase::TdxNumberFormatElementDateBase;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Month; }
  // True when the section also shows the day's number: a name then takes the form a date spells
  // after its day ("8 марта"); a month without a day keeps the form it has alone ("март 2027").
  bool WithDayNumber() const { return FWithDayNumber; }
  // The day can follow the month, as in "mmmm dd", so the answer may not be known when the month
  // element is created and has to be set later.
  void SetWithDayNumber(bool AValue) { FWithDayNumber = AValue; }

 protected:
  void FormatDate(double AValue, TdxNumberFormatResult& AResult,
                  const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;

 private:
  bool FWithDayNumber = false;
};

// Base of the other year kinds, which inherit FormatDate and vary the offset, the count or just
// the flag.
class TdxNumberFormatElementYear : public TdxNumberFormatElementDateBase {
 public:
  using TdxNumberFormatElementDateBase::TdxNumberFormatElementDateBase;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Year; }

 protected:
  void FormatDate(double AValue, TdxNumberFormatResult& AResult,
                  const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  // Years to add to the Gregorian year; the hook lets another calendar reuse the printing of this
  // class.
  virtual int32_t YearOffset() const { return 0; }
};

class TdxNumberFormatElementThaiYear : public TdxNumberFormatElementYear {
 public:
  using TdxNumberFormatElementYear::TdxNumberFormatElementYear;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::ThaiYear; }

 protected:
  // The Buddhist calendar runs 543 years ahead: 2024 is shown as 2567.
  int32_t YearOffset() const override { return 543; }
};

class TdxNumberFormatElementInvariantYear : public TdxNumberFormatElementYear {
 public:
  // The count is fixed at 4 and not taken from the code, so the year starts out in its full form.
  TdxNumberFormatElementInvariantYear() : TdxNumberFormatElementYear(4) {}
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::InvariantYear; }
};

// Accepted in a format code but prints nothing. Format is emptied as well as FormatDate, which
// also bypasses the range check of the base, so a serial out of range leaves no mark from this
// element either.
class TdxNumberFormatElementJapaneseEra : public TdxNumberFormatElementDateBase {
 public:
  using TdxNumberFormatElementDateBase::TdxNumberFormatElementDateBase;
  void Format(const platform::Variant&, TdxSpreadSheetCellDataType, TdxNumberFormatResult&,
              const TdxSpreadSheetCustomFormatSettings&) const override {}
  void FormatEmpty(const TdxSpreadSheetCustomFormatSettings&, TdxNumberFormatResult&) const override {}
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::JapaneseEra; }

 protected:
  void FormatDate(double, TdxNumberFormatResult&, const TdxSpreadSheetCustomFormatSettings&) const override {}
};

// Derives from the date base and not from the time base, so IsTime() is false here although the
// part belongs to a time. Code that looks for time parts must test the AmPm flag as well.
class TdxNumberFormatElementAmPm : public TdxNumberFormatElementDateBase {
 public:
  TdxNumberFormatElementAmPm() : TdxNumberFormatElementDateBase(2) {}
  // The one-letter form "a/p", each letter in the case written in the code.
  static std::unique_ptr<TdxNumberFormatElementAmPm> CreateEx(bool AIsAMLower, bool AIsPMLower);
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::AmPm; }
  bool IsAMLower() const { return FIsAMLower; }
  bool IsPMLower() const { return FIsPMLower; }

 protected:
  void FormatDate(double AValue, TdxNumberFormatResult& AResult,
                  const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;

 private:
  // Two flags, because each letter keeps its own case: "A/p" is false for AM and true for PM.
  bool FIsAMLower = false;
  bool FIsPMLower = false;
};

// Reduces a time part to one integer: a subclass computes it in GetTimeValue and the Format here
// takes care of printing it. This replaces the route through FormatDate that date parts use.
class TdxNumberFormatElementTimeBase : public TdxNumberFormatElementDateBase {
 public:
  TdxNumberFormatElementTimeBase(int32_t ACount, bool AElapsed)
      : TdxNumberFormatElementDateBase(ACount), FElapsed(AElapsed) {}
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  bool IsTime() const override { return true; }
  bool Elapsed() const { return FElapsed; }

 protected:
  // Present only because the base declares it pure; a time part has its say in GetTimeValue.
  void FormatDate(double, TdxNumberFormatResult&, const TdxSpreadSheetCustomFormatSettings&) const override {}
  // 64 bits are needed for elapsed time: the last date, serial 2958465, is 255,611,376,000
  // seconds, far beyond a 32-bit integer.
  virtual int64_t GetTimeValue(double AValue) const = 0;

  // True for the bracketed form such as "[h]", which shows the total and does not wrap at the next
  // larger unit: a value of 1.5 is 36 hours, against 12 on the clock.
  bool FElapsed;
};

class TdxNumberFormatElementHours : public TdxNumberFormatElementTimeBase {
 public:
  TdxNumberFormatElementHours(int32_t ACount, bool AIs12HourTime, bool AElapsed)
      : TdxNumberFormatElementTimeBase(ACount, AElapsed), FIs12HourTime(AIs12HourTime) {}
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Hour; }
  bool Is12HourTime() const { return FIs12HourTime; }
  // An AM/PM mark usually stands after the hours, as in "h:mm AM/PM", so the hour element can
  // exist before the choice of clock is known.
  void SetIs12HourTime(bool AValue) { FIs12HourTime = AValue; }

 protected:
  // The serial 0.75 is 18 hours, which a 12-hour clock shows as 6.
  int64_t GetTimeValue(double AValue) const override;

 private:
  bool FIs12HourTime;
};

// Format codes write minutes and months with the same letter, so the choice between this class and
// the month depends on the neighbouring parts and not on the letter.
class TdxNumberFormatElementMinutes : public TdxNumberFormatElementTimeBase {
 public:
  using TdxNumberFormatElementTimeBase::TdxNumberFormatElementTimeBase;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Minute; }

 protected:
  // For 1.5 the elapsed count is 2160 minutes, while the minute on the clock is 0.
  int64_t GetTimeValue(double AValue) const override;
};

class TdxNumberFormatElementSeconds : public TdxNumberFormatElementTimeBase {
 public:
  using TdxNumberFormatElementTimeBase::TdxNumberFormatElementTimeBase;
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::Second; }

 protected:
  // For 0.5 the elapsed count is 43200 seconds, while the second on the clock is 0.
  int64_t GetTimeValue(double AValue) const override;
};

class TdxNumberFormatElementMilliseconds : public TdxNumberFormatElementTimeBase {
 public:
  // Passes false for the elapsed flag, as a fraction of a second has no total form here. The count
  // is the number of decimal places.
  explicit TdxNumberFormatElementMilliseconds(int32_t ACount)
      : TdxNumberFormatElementTimeBase(ACount, false) {}
  // Needs its own printing because the digits stand after a decimal point: 50 milliseconds in
  // three places must read 050, since 50 or 5 would mean another fraction.
  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxNumberFormatResult& AResult,
              const TdxSpreadSheetCustomFormatSettings& AFormatSettings) const override;
  // The fraction is written with zeros in the code, hence this flag. IsDigit() stays false, which
  // keeps the element apart from the digits of a number.
  TdxNumberFormatDesignator Designator() const override { return dxNumberFormatDesignator::DigitZero; }

 protected:
  int64_t GetTimeValue(double AValue) const override;
};

// Owns its elements.
class TdxNumberFormatElementList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // The list keeps ownership. The pointer survives Add and Insert, which move only the owning
  // handles, but not the removal or replacement of its element. The index is not checked and must
  // lie in 0..Count()-1.
  TdxNumberFormatElement* Items(int32_t AIndex) const { return FItems[static_cast<size_t>(AIndex)].get(); }
  // Returns null for an empty list, so the first element of a section needs that test before its
  // predecessor is looked at.
  TdxNumberFormatElement* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  void Add(std::unique_ptr<TdxNumberFormatElement> AElement) { FItems.push_back(std::move(AElement)); }
  // AIndex may equal Count(), which appends. Elements from AIndex on move up by one, so indexes
  // held by the caller shift.
  void Insert(int32_t AIndex, std::unique_ptr<TdxNumberFormatElement> AElement) {
    FItems.insert(FItems.begin() + AIndex, std::move(AElement));
  }
  // Destroys the old element at once, leaving pointers to it dangling; the positions of the others
  // do not change.
  void Replace(int32_t AIndex, std::unique_ptr<TdxNumberFormatElement> AElement) {
    FItems[static_cast<size_t>(AIndex)] = std::move(AElement);
  }
  // Later elements move down by one, so a loop that deletes must run backwards or stay on the same
  // index after a deletion.
  void Delete(int32_t AIndex) { FItems.erase(FItems.begin() + AIndex); }
  // Drops the tail including AIndex: 0 empties the list and Count() removes nothing.
  void DeleteFrom(int32_t AIndex) { FItems.erase(FItems.begin() + AIndex, FItems.end()); }
  void Clear() { FItems.clear(); }
  // Moves every element of ASource to the end of this list.
  void ExtractFrom(TdxNumberFormatElementList& ASource);

 private:
  // Unique ownership makes the list movable but not copyable; an element goes to another list only
  // by a move.
  std::vector<std::unique_ptr<TdxNumberFormatElement>> FItems;
};

// The date parts of a serial date (days since 1899-12-30), for the date elements and helpers.
struct TdxNumberFormatDateParts {
  // The zero defaults of month and day lie outside their ranges, so parts that were never filled
  // in can be told from a real date.
  int32_t Year = 0;
  int32_t Month = 0;      // 1..12
  int32_t Day = 0;        // 1..31
  // For example, 1 January 1904 was a Friday and gives 5.
  int32_t DayOfWeek = 0;  // 0 = Sunday
};
// Counts from the 1900 system's base, so a serial of the 1904 system has to be adjusted first: its
// 0 becomes 1462, which is 1 January 1904. The fraction of the serial is the time of day and has
// no field in the result.
TdxNumberFormatDateParts dxNumberFormatDecodeDate(double ASerial);
