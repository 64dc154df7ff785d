#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/core/TextTable.h"

// The workbook model's user-visible texts. Read them at the moment of use with
// platform::GetResourceString so that the active language applies.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "spreadsheet/model/Texts.def"
#undef OFFICE_TEXT

// The table of the texts above.
platform::TextTable& SpreadSheetCoreTextTable();

// Registers the texts above (and their Russian translations for locale 1049) with the
// localizer; repeated calls do nothing. It runs when the library starts, and every object of the
// workbook model calls it before it reads a text all the same, so that no start-up order has to
// be remembered.
void RegisterSpreadSheetCoreTexts();
void UnregisterSpreadSheetCoreTexts();

// Formula-syntax characters and texts: fixed, never localized.
namespace dxSpreadSheetFormulaSyntax {
inline constexpr Char dxAbsoluteReferenceChar = u'$';
inline constexpr Char dxRefSeparatorR1C1Open = u'[';
inline constexpr Char dxRefSeparatorR1C1Close = u']';
inline constexpr Char dxRCRowReferenceChar = u'R';
inline constexpr Char dxRCColumnReferenceChar = u'C';
inline constexpr Char dxAreaSeparator = u':';
inline constexpr Char dxRefSeparator = u'!';
inline constexpr Char dxStringMarkChar = u'"';
inline constexpr Char dxStringMarkChar2 = u'\'';
inline constexpr Char dxErrorPrefix = u'#';
inline constexpr Char dxExponentChar = u'E';
inline constexpr Char dxLeftParenthesis = u'(';
inline constexpr Char dxRightParenthesis = u')';
inline constexpr Char dxLeftArrayParenthesis = u'{';
inline constexpr Char dxRightArrayParenthesis = u'}';
inline constexpr const Char* dxBoolFalse = u"FALSE";
inline constexpr const Char* dxBoolTrue = u"TRUE";
}  // namespace dxSpreadSheetFormulaSyntax

// Base of every exception of the spreadsheet; carries only its message.
class EdxSpreadSheetError : public platform::Exception {
 public:
  using platform::Exception::Exception;
  EdxSpreadSheetError() : platform::Exception(String()) {}
};
class EdxSpreadSheetFormatError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
class EdxSpreadSheetReaderError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
class EdxSpreadSheetInvalidPasswordError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
class EdxSpreadSheetProtectionError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
class EdxSpreadSheetCannotChangePartOfArrayError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
class EdxSpreadSheetCircularReferencesError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
class EdxSpreadSheetFormulaIsTooLongError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
class EdxSpreadSheetNumberFormatError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
class EdxSpreadSheetHyperlinkExecuteError : public EdxSpreadSheetError {
  using EdxSpreadSheetError::EdxSpreadSheetError;
};

// The silent abort of a user-cancelled operation (a rename onto an existing sheet name): callers
// that show messages skip it.
class EdxSpreadSheetAbort : public platform::AbortException {};
