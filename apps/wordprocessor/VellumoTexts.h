#pragma once

#include "platform/core/TextTable.h"

// The word processor's texts (window captions, questions, the ribbon, the recovery window). Read
// each at the moment of use with platform::GetResourceString(sVellumoFoo), so that the active
// language applies.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "apps/wordprocessor/Texts.def"
#undef OFFICE_TEXT

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing.
void RegisterVellumoTexts();
