#pragma once

#include "platform/core/TextTable.h"

// The workbook file formats' user-visible texts. Read each at the moment of use with
// platform::GetResourceString(sdxFoo), so that the active language applies.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "spreadsheet/formats/Texts.def"
#undef OFFICE_TEXT

// The table of the texts above.
platform::TextTable& SpreadSheetFormatTextTable();

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing. It also runs when the library starts; readers call it first all the same, so that no
// start-up order matters.
void RegisterSpreadSheetFormatTexts();
