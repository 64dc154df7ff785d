#pragma once

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/String.h"
#include "platform/testing/TestSupport.h"

// Pins the user's format settings for one test and restores them afterwards.
class TdxDefaultFormatSettingsScope {
 public:
  explicit TdxDefaultFormatSettingsScope(const platform::FormatSettings& ASettings)
      : FSaved(platform::FormatSettings::Default()) {
    platform::FormatSettings::SetDefault(ASettings);
  }
  ~TdxDefaultFormatSettingsScope() { platform::FormatSettings::SetDefault(FSaved); }

 private:
  platform::FormatSettings FSaved;
};

// Settings with a comma as decimal separator, as a Russian desktop has them.
inline platform::FormatSettings CommaDecimalSettings() {
  platform::FormatSettings settings = platform::FormatSettings::ForLocale(1049);
  settings.DecimalSeparator = u',';
  settings.ThousandSeparator = u'\u00A0';
  return settings;
}
