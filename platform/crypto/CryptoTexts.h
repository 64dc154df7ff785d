#pragma once

#include "platform/core/Localizer.h"

// Texts of password-protected content, shared by document encryption and workbook protection.
extern const platform::ResourceString sdxOleCryptoContainerInternalError;
extern const platform::ResourceString sdxOleCryptoContainerInvalidPassword;
extern const platform::ResourceString sdxOleCryptoContainerUnsupportedEncryptor;

// Registers the texts (and their Russian translations) with the localizer; repeated calls do
// nothing. Readers of the texts call it first, so no start-up order matters.
void RegisterCryptoTexts();
