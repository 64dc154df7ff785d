#include "platform/text/Collation.h"

#include <unicode/ucol.h>

#include <climits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/text/Locale.h"

namespace platform::text {

namespace {

int32_t CheckedCompareLength(StringView AText) {
  if (AText.size() > static_cast<size_t>(INT32_MAX))
    throw ArgumentOutOfRangeException(u"Text is too long to compare");
  return static_cast<int32_t>(AText.size());
}

}  // namespace

Collator::Collator(const std::string& ALocale, bool AIgnoreCase)
    : FLocale(ALocale.empty() ? UserLocale() : ALocale), FIgnoreCase(AIgnoreCase) {
  UErrorCode error = U_ZERO_ERROR;
  FCollator = ucol_open(FLocale.c_str(), &error);
  if (U_FAILURE(error) || FCollator == nullptr)
    throw ArgumentException(u"No collation is available for the locale " + AsciiToString(FLocale));
  // Secondary strength keeps accents apart (е and ё) but not case; tertiary, ICU's default,
  // also orders by case.
  ucol_setStrength(FCollator, AIgnoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
}

Collator::~Collator() {
  if (FCollator != nullptr) ucol_close(FCollator);
}

Collator::Collator(Collator&& AOther) noexcept
    : FCollator(std::exchange(AOther.FCollator, nullptr)),
      FLocale(std::move(AOther.FLocale)),
      FIgnoreCase(AOther.FIgnoreCase) {}

Collator& Collator::operator=(Collator&& AOther) noexcept {
  if (this != &AOther) {
    if (FCollator != nullptr) ucol_close(FCollator);
    FCollator = std::exchange(AOther.FCollator, nullptr);
    FLocale = std::move(AOther.FLocale);
    FIgnoreCase = AOther.FIgnoreCase;
  }
  return *this;
}

int32_t Collator::Compare(StringView A, StringView B) const {
  if (FCollator == nullptr) throw InvalidOperationException(u"The collator was moved from");
  const UCollationResult result =
      ucol_strcoll(FCollator, A.data(), CheckedCompareLength(A), B.data(), CheckedCompareLength(B));
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::vector<uint8_t> Collator::SortKey(StringView AText) const {
  if (FCollator == nullptr) throw InvalidOperationException(u"The collator was moved from");
  const int32_t length = CheckedCompareLength(AText);
  std::vector<uint8_t> key(AText.size() * 4 + 16);
  int32_t needed =
      ucol_getSortKey(FCollator, AText.data(), length, key.data(), static_cast<int32_t>(key.size()));
  if (needed > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(needed));
    needed = ucol_getSortKey(FCollator, AText.data(), length, key.data(), static_cast<int32_t>(key.size()));
  }
  // The key ends with a zero byte that only C-string comparison needs.
  key.resize(needed > 0 ? static_cast<size_t>(needed - 1) : 0);
  return key;
}

}  // namespace platform::text
