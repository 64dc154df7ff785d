#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/TextTable.h"

#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "richedit/spelling/Texts.def"
#undef OFFICE_TEXT

// Registers the texts above with the localizer; repeated calls do nothing.
void RegisterSpellingTexts();
platform::TextTable& SpellingTextTable();
// The text of one row as the current language has it.
String SpellingText(const platform::ResourceString& AText);

// The spell checker's own error.
class EdxSpellCheckerException : public platform::Exception {
  using platform::Exception::Exception;
};
