#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/String.h"

namespace platform {

// A resource string: an identifier and its English default, compiled in. A library lists its
// texts once, with their Russian texts, in its Texts.def, which its header and source include to
// declare, define and register them (platform/core/TextTable.h), and reads each at the moment of
// use with GetResourceString(sdxFoo), so that a change of language takes effect at the next read.
struct ResourceString {
  const char* Identifier;
  const Char* DefaultText;
};

// Maps identifiers to the current language's texts. Products register their strings (so that a
// table can list them); a locale table replaces texts by identifier; a lookup falls back to the
// English default. Thread-safe.
class Localizer {
 public:
  static Localizer& Instance();

  // Registers the strings of one product; repeated registration of a product is a no-op.
  void RegisterProduct(const String& AProductName, std::span<const ResourceString* const> AStrings);
  void RegisterProduct(const String& AProductName, std::initializer_list<const ResourceString*> AStrings) {
    RegisterProduct(AProductName, std::span<const ResourceString* const>(AStrings.begin(), AStrings.size()));
  }
  void UnregisterProduct(const String& AProductName);
  bool IsRegistered(const char* AIdentifier) const;
  // The strings of one product in registration order (empty for an unknown product).
  std::vector<const ResourceString*> ProductStrings(const String& AProductName) const;

  // Adds (or replaces) one locale's translation of an identifier.
  void AddTranslation(uint32_t ALocaleId, const char* AIdentifier, const String& AText);
  void RemoveTranslation(uint32_t ALocaleId, const char* AIdentifier);
  // One locale's translation of an identifier, none where that locale shows the English default.
  std::optional<String> Translation(uint32_t ALocaleId, const char* AIdentifier) const;
  // The active locale; 0 or any locale without a table means the English defaults.
  void SetLocale(uint32_t ALocaleId);
  uint32_t Locale() const;

  String GetText(const ResourceString& AString) const;

  // AListener runs after the active locale changed (texts read from then on are the new
  // language's), outside the localizer's lock; the id removes it again.
  int32_t AddChangeListener(std::function<void()> AListener);
  void RemoveChangeListener(int32_t AId);
};

inline String GetResourceString(const ResourceString& AString) {
  return Localizer::Instance().GetText(AString);
}
inline String GetResourceString(const ResourceString* AString) {
  return Localizer::Instance().GetText(*AString);
}

}  // namespace platform
