#pragma once

#include "platform/core/TextTable.h"

// Texts of the file streams: the words a failed open or create starts with, before the file's
// name and the system's reason.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "platform/core/Texts.def"
#undef OFFICE_TEXT

// The table of the texts above.
platform::TextTable& StreamTextTable();

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing. The streams call it before they read a text, so that no start-up order matters.
void RegisterStreamTexts();
