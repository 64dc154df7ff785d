#pragma once

#include "platform/core/Localizer.h"

// The rich-text engine's user-visible texts. Read each at the moment of use with
// platform::GetResourceString(sdxFoo), so that the active language applies.

#define RICHEDIT_STRING(Name, Text) extern const platform::ResourceString Name;
#include "richedit/model/utils/ResourceStrings.def"
#undef RICHEDIT_STRING

// The product name under which the engine registers its strings with the localizer.
extern const Char* const dxRichEditProductName;

// Registers both lists with the localizer; a repeated call changes nothing. It also runs
// during static initialisation of this library, so explicit calls matter only for code that
// needs the registration before then or after UnregisterRichEditResourceStrings.
void RegisterRichEditResourceStrings();
void UnregisterRichEditResourceStrings();
