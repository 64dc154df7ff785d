#pragma once

#include "platform/core/TextTable.h"

// The print report model's user-visible texts (what a refused printout says). Read each at the
// moment of use with platform::GetResourceString(sdxFoo), so that the active language applies.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "platform/printing/Texts.def"
#undef OFFICE_TEXT

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing. It also runs when the library starts.
void RegisterPrintingTexts();
