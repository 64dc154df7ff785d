#pragma once

#include <cstdint>

#include "platform/core/Localizer.h"

// Switches the localizer to a language for its lifetime and back to the language it found, so a
// failing assertion or an exception cannot leave the later tests of the binary in that language.
class TdxLocaleScope {
 public:
  explicit TdxLocaleScope(uint32_t ALocaleId) : FSaved(platform::Localizer::Instance().Locale()) {
    platform::Localizer::Instance().SetLocale(ALocaleId);
  }
  ~TdxLocaleScope() { platform::Localizer::Instance().SetLocale(FSaved); }
  TdxLocaleScope(const TdxLocaleScope&) = delete;
  TdxLocaleScope& operator=(const TdxLocaleScope&) = delete;

 private:
  uint32_t FSaved;
};
