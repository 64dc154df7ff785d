#pragma once

#include "platform/core/TextTable.h"

// The texts both programs share. Read each at the moment of use with platform::GetResourceString.
#define OFFICE_TEXT OFFICE_TEXT_DECLARE
#include "apps/common/Texts.def"
#undef OFFICE_TEXT

// Registers the texts and their Russian translations; repeated calls do nothing.
void dxRegisterAppCommonTexts();
