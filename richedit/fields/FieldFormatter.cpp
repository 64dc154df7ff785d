/*
 * Gives the field-switch formatters a snapshot of the culture to format under and one throwing
 * helper per kind of failure. The helpers detect nothing themselves: a formatter finds the
 * problem, calls one, and control never comes back to it.
 */
#include "richedit/fields/FieldFormatter.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "richedit/model/utils/ResourceStrings.h"

TdxCultureInfo TdxFieldFormatter::Culture() const {
  TdxCultureInfo result;
  result.FormatSettings = platform::FormatSettings::Default();
  // Taken from the copy just made, so the id and the texts describe the same locale;
  // NumberGroupSize keeps its default of 3.
  result.LocaleId = result.FormatSettings.LocaleId;
  return result;
}

void TdxFieldFormatter::ThrowIncorrectNumericFieldFormatError() {
  throw platform::ArgumentException(
      platform::GetResourceString(sdxRichEditExceptionIncorrectNumericFieldFormat));
}

void TdxFieldFormatter::ThrowSyntaxError(const String& AIncorrectFormat) {
  // The rejected text fills the message's placeholder, so the user sees which part failed.
  throw platform::ArgumentException(platform::Format(
      platform::GetResourceString(sdxRichEditExceptionSyntaxErrorInFieldPattern), {AIncorrectFormat}));
}

// Count first, then character: '%' becomes the one-character text "%" for the overload above.
void TdxFieldFormatter::ThrowSyntaxError(Char AIncorrectChar) { ThrowSyntaxError(String(1, AIncorrectChar)); }

void TdxFieldFormatter::ThrowUnmatchedQuotesError() {
  throw platform::ArgumentException(
      platform::GetResourceString(sdxRichEditExceptionUnmatchedQuotesInFieldPattern));
}

void TdxFieldFormatter::ThrowUnknownSwitchArgumentError() {
  throw platform::ArgumentException(platform::GetResourceString(sdxRichEditExceptionUnknownSwitchArgument));
}

void TdxFieldFormatter::ThrowUnexpectedEndOfFormulaError() {
  throw platform::ArgumentException(platform::GetResourceString(sdxRichEditExceptionUnexpectedEndOfFormula));
}

void TdxFieldFormatter::ThrowMissingOperatorError() {
  throw platform::ArgumentException(platform::GetResourceString(sdxRichEditExceptionMissingOperator));
}

void TdxFieldFormatter::ThrowZeroDivideError() {
  throw platform::ArgumentException(platform::GetResourceString(sdxRichEditExceptionZeroDivide));
}
