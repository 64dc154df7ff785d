#pragma once

#include <cstdint>
#include <string>

// The user locale that the locale-aware case mapping, comparison and collation follow, and from
// which the system code pages are derived. It starts as the environment's locale (LANG and
// LC_* through ICU's default) and may be fixed by settings or tests. Thread-safe.
namespace platform::text {

// An ICU locale identifier such as "ru_RU" or "en_US".
std::string UserLocale();
void SetUserLocale(const std::string& ALocale);

// Windows language identifiers (LCID/LANGID, as documents and dictionaries store them: 1049
// Russian, 1033 US English) to ICU locale identifiers and back. An unknown identifier gives an
// empty locale, an unknown locale 0.
std::string LocaleFromLcid(uint32_t ALcid);
uint32_t LcidFromLocale(const std::string& ALocale);

// The ANSI code page Windows gives a locale, whatever the process's own (SystemAnsiCodePage):
// 1251 for Russian, 1252 for English and the other Western languages.
int32_t AnsiCodePageOfLocale(const std::string& ALocale);

// Grows by one at every SetUserLocale, so that per-thread caches keyed on the locale can tell
// when they are stale without holding a lock.
uint64_t UserLocaleGeneration();

}  // namespace platform::text
