#pragma once

#include <cstdint>

#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"

// The user's locale as the field formatters see it: its id and the texts of numbers and dates.
struct TdxCultureInfo {
  uint32_t LocaleId = 1033;
  platform::FormatSettings FormatSettings;
  int32_t NumberGroupSize = 3;  // 0 means no grouping
};

// Base of every field-switch formatter: the culture it formats under and the errors it raises.
// Every error is a platform::ArgumentException whose message is the localised resource text.
class TdxFieldFormatter {
 public:
  TdxFieldFormatter() = default;
  virtual ~TdxFieldFormatter() = default;

  // A copy of the user's culture, read from the process's format settings at each call so that
  // a change of the regional settings reaches the next field update.
  virtual TdxCultureInfo Culture() const;

  [[noreturn]] static void ThrowIncorrectNumericFieldFormatError();
  [[noreturn]] static void ThrowSyntaxError(const String& AIncorrectFormat);
  [[noreturn]] static void ThrowSyntaxError(Char AIncorrectChar);
  [[noreturn]] static void ThrowUnmatchedQuotesError();
  [[noreturn]] static void ThrowUnknownSwitchArgumentError();
  [[noreturn]] static void ThrowUnexpectedEndOfFormulaError();
  [[noreturn]] static void ThrowMissingOperatorError();
  [[noreturn]] static void ThrowZeroDivideError();
};

// The formatter of one value type: without a switch the type's default text, with an empty
// switch argument the empty text.
template <typename T>
class TdxSpecificFieldFormatter : public TdxFieldFormatter {
 public:
  String Format(T AValue, const String& AFormat, bool AHasFormat) {
    if (!AHasFormat) return FormatDefault(AValue);
    if (!AFormat.empty()) return FormatWithFormatString(AFormat, AValue);
    return String();
  }

 protected:
  virtual String FormatDefault(T AValue) = 0;
  virtual String FormatWithFormatString(const String& AFormat, T AValue) = 0;
};
