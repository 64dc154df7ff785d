#pragma once

#include "platform/core/TextTable.h"

#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "richedit/formats/doc/Texts.def"
#undef OFFICE_TEXT

// Registers the texts above (and their Russian translations) with the localizer; repeated calls
// do nothing. It also runs when the library starts.
void RegisterDocTexts();

// Raises "Invalid Doc file" (an argument exception), read through the localizer now.
[[noreturn]] void ThrowInvalidDocFile();
