#pragma once

#include "platform/core/TextTable.h"

// The rich-text engine's user-visible texts. Read each at the moment of use with
// platform::GetResourceString(sdxFoo), so that the active language applies.

#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "richedit/model/utils/Texts.def"
#undef OFFICE_TEXT

// The product name under which the engine registers its strings with the localizer.
extern const Char* const dxRichEditProductName;

// The table of the texts above.
platform::TextTable& RichEditTextTable();

// Registers the texts with the localizer and adds their Russian translations; a repeated call
// changes nothing. It also runs during static initialisation of this library, so explicit calls
// matter only for code that needs the registration before then or after
// UnregisterRichEditResourceStrings.
void RegisterRichEditResourceStrings();
void UnregisterRichEditResourceStrings();
