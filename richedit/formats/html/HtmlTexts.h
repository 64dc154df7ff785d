#pragma once

#include "platform/core/TextTable.h"

#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "richedit/formats/html/Texts.def"
#undef OFFICE_TEXT

// Registers the texts above (and their Russian translations) with the localizer; repeated calls
// do nothing. It also runs when the library starts.
void RegisterHtmlTexts();
