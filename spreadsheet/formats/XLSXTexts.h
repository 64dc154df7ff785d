/*
 * Declares the localizable error and format-description texts of the workbook package as externs,
 * plus the function that registers them.
 */
#pragma once

#include "platform/core/Localizer.h"

// The workbook package's own user texts.
extern const platform::ResourceString sdxErrorInvalidAttributeValue;
extern const platform::ResourceString sdxErrorInvalidRowIndex;
extern const platform::ResourceString sdxXLSXFormatDescription;
extern const platform::ResourceString sdxXLTXFormatDescription;

void RegisterSpreadSheetXLSXTexts();
