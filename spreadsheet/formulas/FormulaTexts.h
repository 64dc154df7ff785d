#pragma once

#include "platform/core/TextTable.h"

// The formula library's user-visible texts besides the functions' names and descriptions: the
// categories of the functions and the parameter words of their signatures. Read each at the
// moment of use with platform::GetResourceString(sfnFoo), so that the active language applies.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "spreadsheet/formulas/Texts.def"
#undef OFFICE_TEXT

// The table of the texts above.
platform::TextTable& SpreadSheetFormulaTextTable();

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing. It also runs when the library starts; readers call it first all the same, so that no
// start-up order matters.
void RegisterSpreadSheetFormulaTexts();
