#pragma once

#include "platform/core/TextTable.h"

// The spreadsheet program's texts (window captions, questions, the file commands). Read each at
// the moment of use with platform::GetResourceString(sTabularaFoo), so that the active language
// applies.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "apps/spreadsheet/Texts.def"
#undef OFFICE_TEXT

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing.
void RegisterTabularaTexts();
