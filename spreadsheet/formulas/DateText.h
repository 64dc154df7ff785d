#pragma once

#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"

// Date texts that people type whatever their locale's short-date order: the year first
// ("2024-03-15", "2024/3/15"), and dates with a month name ("15-Mar-2024", "15 March 2024",
// "Mar 15, 2024", "March 2024"). Month names are the English ones and those of ASettings; a
// time of day may follow after a space ("2024-03-15 13:30"). The result is days since
// 1899-12-30 with the time as fraction; false for any other text or a date that does not exist.
bool dxSpreadSheetTryReadDateText(StringView AText, double& AValue,
                                  const platform::FormatSettings& ASettings);

class TdxSpreadSheetCustomFormatSettings;

// A date or time text in the settings' short-date order or in one of the forms above.
bool dxSpreadSheetTryTextToDateTime(StringView AText, double& AValue,
                                    const TdxSpreadSheetCustomFormatSettings& AFormatSettings);

// The year of today's local date.
int32_t dxSpreadSheetCurrentYear();
