#pragma once

#include "platform/core/TextTable.h"

// Texts of password-protected content, shared by document encryption and workbook protection.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "platform/crypto/Texts.def"
#undef OFFICE_TEXT

// The table of the texts above.
platform::TextTable& CryptoTextTable();

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing. It also runs when the library starts; readers call it first all the same, so that no
// start-up order matters.
void RegisterCryptoTexts();
