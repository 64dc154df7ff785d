#include "platform/text/Case.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/text/Collation.h"
#include "platform/text/Locale.h"

namespace platform::text {

namespace {

int32_t Sign(int32_t AValue) { return AValue < 0 ? -1 : AValue > 0 ? 1 : 0; }

bool IsTurkic(const std::string& ALocale) {
  char language[16] = {};
  UErrorCode error = U_ZERO_ERROR;
  uloc_getLanguage(ALocale.c_str(), language, sizeof(language) - 1, &error);
  return std::string(language) == "tr" || std::string(language) == "az";
}

// The user locale as this thread last saw it, re-read after SetUserLocale.
struct TThreadLocale {
  uint64_t Generation = UINT64_MAX;
  std::string Locale;
  bool Turkic = false;
};

const TThreadLocale& Current() {
  thread_local TThreadLocale current;
  const uint64_t generation = UserLocaleGeneration();
  if (current.Generation != generation) {
    current.Locale = UserLocale();
    current.Turkic = IsTurkic(current.Locale);
    current.Generation = generation;
  }
  return current;
}

// Opening a collator costs far more than a comparison; each thread keeps the few it uses.
const Collator& CachedCollator(const std::string& ALocale, bool AIgnoreCase) {
  thread_local std::map<std::pair<std::string, bool>, std::unique_ptr<Collator>> cache;
  auto key = std::make_pair(ALocale, AIgnoreCase);
  auto found = cache.find(key);
  if (found != cache.end()) return *found->second;
  if (cache.size() >= 16) cache.clear();  // callers cycling through many locales: start over
  auto collator = std::make_unique<Collator>(ALocale, AIgnoreCase);
  return *cache.emplace(std::move(key), std::move(collator)).first->second;
}

// Maps every code point (pairs as one) and writes the result back in place; a simple mapping
// that leaves the BMP (none does today) keeps the original so that the length stays.
template <typename TMap>
String MapCodePoints(StringView AText, TMap AMap) {
  String result(AText);
  size_t i = 0;
  while (i < result.size()) {
    const Char unit = result[i];
    if (U16_IS_LEAD(unit) && i + 1 < result.size() && U16_IS_TRAIL(result[i + 1])) {
      const auto codePoint = static_cast<UChar32>(U16_GET_SUPPLEMENTARY(unit, result[i + 1]));
      const UChar32 mapped = AMap(codePoint);
      if (mapped > 0xFFFF) {
        result[i] = U16_LEAD(mapped);
        result[i + 1] = U16_TRAIL(mapped);
      }
      i += 2;
      continue;
    }
    const UChar32 mapped = AMap(static_cast<UChar32>(unit));
    if (mapped <= 0xFFFF) result[i] = static_cast<Char>(mapped);
    ++i;
  }
  return result;
}

int32_t OrdinalCompare(StringView A, StringView B) { return Sign(A.compare(B)); }

int32_t CheckedLength(StringView AText) {
  if (AText.size() > static_cast<size_t>(INT32_MAX / 4))
    throw ArgumentOutOfRangeException(u"Text is too long");
  return static_cast<int32_t>(AText.size());
}

}  // namespace

Char AsciiUpperCase(Char AChar) {
  return AChar >= u'a' && AChar <= u'z' ? static_cast<Char>(AChar - 32) : AChar;
}
Char AsciiLowerCase(Char AChar) {
  return AChar >= u'A' && AChar <= u'Z' ? static_cast<Char>(AChar + 32) : AChar;
}

String UpperCase(StringView AText) {
  String result(AText);
  for (Char& c : result) c = AsciiUpperCase(c);
  return result;
}

String LowerCase(StringView AText) {
  String result(AText);
  for (Char& c : result) c = AsciiLowerCase(c);
  return result;
}

int32_t CompareText(StringView A, StringView B) {
  const size_t common = std::min(A.size(), B.size());
  for (size_t i = 0; i < common; ++i) {
    const Char a = AsciiUpperCase(A[i]);
    const Char b = AsciiUpperCase(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : A.size() < B.size() ? -1 : 1;
}

bool SameText(StringView A, StringView B) { return A.size() == B.size() && CompareText(A, B) == 0; }

int32_t CompareStr(StringView A, StringView B) { return OrdinalCompare(A, B); }

Char ToUpper(Char AChar) {
  const UChar32 mapped = u_toupper(AChar);
  return mapped <= 0xFFFF ? static_cast<Char>(mapped) : AChar;
}

Char ToLower(Char AChar) {
  const UChar32 mapped = u_tolower(AChar);
  return mapped <= 0xFFFF ? static_cast<Char>(mapped) : AChar;
}

char32_t ToUpper(char32_t ACodePoint) {
  if (ACodePoint > 0x10FFFF) return ACodePoint;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(ACodePoint)));
}

char32_t ToLower(char32_t ACodePoint) {
  if (ACodePoint > 0x10FFFF) return ACodePoint;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(ACodePoint)));
}

namespace {

String UpperCaseFor(StringView AText, bool ATurkic) {
  return MapCodePoints(AText, [ATurkic](UChar32 c) -> UChar32 {
    if (ATurkic && c == u'i') return 0x0130;  // i -> İ
    return u_toupper(c);
  });
}

String LowerCaseFor(StringView AText, bool ATurkic) {
  return MapCodePoints(AText, [ATurkic](UChar32 c) -> UChar32 {
    if (ATurkic && c == u'I') return 0x0131;  // I -> ı
    return u_tolower(c);
  });
}

String FoldCaseFor(StringView AText, bool ATurkic) {
  const int32_t length = CheckedLength(AText);
  if (length == 0) return String();
  const uint32_t options = ATurkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
  String result(AText.size() + 8, u'\0');
  UErrorCode error = U_ZERO_ERROR;
  int32_t needed = u_strFoldCase(result.data(), static_cast<int32_t>(result.size()), AText.data(), length,
                                 options, &error);
  if (error == U_BUFFER_OVERFLOW_ERROR || error == U_STRING_NOT_TERMINATED_WARNING) {
    result.assign(static_cast<size_t>(needed) + 1, u'\0');
    error = U_ZERO_ERROR;
    needed = u_strFoldCase(result.data(), static_cast<int32_t>(result.size()), AText.data(), length, options,
                           &error);
  }
  if (U_FAILURE(error)) return String(AText);
  result.resize(static_cast<size_t>(needed));
  return result;
}

// The collation orders the case-folded texts, and folded texts it finds equal are ordered by
// code points: so comparison answers 0 exactly when the folded texts are the same, which is
// the equality of SameTextFor ("ß" and "ss" are the same text and compare equal).
int32_t CompareTextFor(StringView A, StringView B, const std::string& ALocale, bool ATurkic) {
  const String foldedA = FoldCaseFor(A, ATurkic);
  const String foldedB = FoldCaseFor(B, ATurkic);
  const int32_t result = CachedCollator(ALocale, true).Compare(foldedA, foldedB);
  if (result != 0) return result;
  return OrdinalCompare(foldedA, foldedB);
}

int32_t CompareStrFor(StringView A, StringView B, const std::string& ALocale) {
  const int32_t result = CachedCollator(ALocale, false).Compare(A, B);
  if (result != 0) return result;
  return OrdinalCompare(A, B);
}

bool SameTextFor(StringView A, StringView B, bool ATurkic) {
  const uint32_t options = ATurkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
  UErrorCode error = U_ZERO_ERROR;
  const int32_t result =
      u_strCaseCompare(A.data(), CheckedLength(A), B.data(), CheckedLength(B), options, &error);
  return U_SUCCESS(error) && result == 0;
}

}  // namespace

String AnsiUpperCase(StringView AText) { return UpperCaseFor(AText, Current().Turkic); }
String AnsiLowerCase(StringView AText) { return LowerCaseFor(AText, Current().Turkic); }
int32_t AnsiCompareText(StringView A, StringView B) {
  const TThreadLocale& current = Current();
  return CompareTextFor(A, B, current.Locale, current.Turkic);
}
int32_t AnsiCompareStr(StringView A, StringView B) { return CompareStrFor(A, B, Current().Locale); }
bool AnsiSameText(StringView A, StringView B) { return SameTextFor(A, B, Current().Turkic); }

String AnsiUpperCase(StringView AText, const std::string& ALocale) {
  return UpperCaseFor(AText, IsTurkic(ALocale));
}
String AnsiLowerCase(StringView AText, const std::string& ALocale) {
  return LowerCaseFor(AText, IsTurkic(ALocale));
}
int32_t AnsiCompareText(StringView A, StringView B, const std::string& ALocale) {
  return CompareTextFor(A, B, ALocale, IsTurkic(ALocale));
}
int32_t AnsiCompareStr(StringView A, StringView B, const std::string& ALocale) {
  return CompareStrFor(A, B, ALocale);
}
bool AnsiSameText(StringView A, StringView B, const std::string& ALocale) {
  return SameTextFor(A, B, IsTurkic(ALocale));
}

bool AnsiSameStr(StringView A, StringView B) { return A == B; }

String FoldCase(StringView AText) { return FoldCaseFor(AText, Current().Turkic); }
String FoldCase(StringView AText, const std::string& ALocale) {
  return FoldCaseFor(AText, IsTurkic(ALocale));
}

}  // namespace platform::text
