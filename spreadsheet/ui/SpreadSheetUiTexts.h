#pragma once

#include "platform/core/TextTable.h"

// The texts of the spreadsheet's actions and dialogs. Read each at the moment of use with
// platform::GetResourceString, so that the active language applies.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "spreadsheet/ui/Texts.def"
#undef OFFICE_TEXT

// Registers the texts and their Russian translations with the localizer; repeated calls do
// nothing.
void dxSpreadSheetRegisterUiTexts();
