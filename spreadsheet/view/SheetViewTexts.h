#pragma once

#include "platform/core/TextTable.h"

// The sheet view's user-visible texts outside dialogs: popup-menu captions, hints, clipboard
// format names and labels. Read each at the moment of use with platform::GetResourceString(sdxFoo),
// so that the active language applies.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "spreadsheet/view/Texts.def"
#undef OFFICE_TEXT

// The table of the texts above.
platform::TextTable& SpreadSheetViewTextTable();

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing. It also runs when the library starts.
void RegisterSpreadSheetViewTexts();
