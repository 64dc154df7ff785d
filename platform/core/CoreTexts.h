#pragma once

#include "platform/core/TextTable.h"

// Texts of the platform's core: what a failed file operation says.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "platform/core/Texts.def"
#undef OFFICE_TEXT

namespace platform {

// The table of the texts above.
TextTable& CoreTextTable();

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing. It also runs when the library starts.
void RegisterCoreTexts();

}  // namespace platform
