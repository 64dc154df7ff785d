#include "richedit/model/utils/PredefinedFontSizeCollection.h"

#include <algorithm>

#include "platform/core/Math.h"

void TdxPredefinedFontSizeCollection::FillDefaultSizes() {
  for (int32_t size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) Add(size);
}

bool TdxPredefinedFontSizeCollection::Find(int32_t AValue, int32_t& AIndex) const {
  const auto it = std::lower_bound(FItems.begin(), FItems.end(), AValue);
  AIndex = static_cast<int32_t>(it - FItems.begin());
  return it != FItems.end() && *it == AValue;
}

int32_t TdxPredefinedFontSizeCollection::ValidateDoubleFontSize(int32_t AValue) {
  if (AValue >= 3276) return 3276;
  if (AValue <= 2) return 2;
  return AValue;
}

float TdxPredefinedFontSizeCollection::ValidateFontSize(float AValue) {
  const double halfPoints = static_cast<double>(AValue) * 2;
  // Out-of-range input (huge or not a number) clamps instead of overflowing the rounding.
  int32_t rounded;
  if (!(halfPoints < 3276.0))
    rounded = halfPoints >= 3276.0 ? 3276 : 2;
  else if (!(halfPoints > 2.0))
    rounded = 2;
  else
    rounded = static_cast<int32_t>(platform::RoundHalfEven(halfPoints));
  return static_cast<float>(ValidateDoubleFontSize(rounded)) / 2.0f;
}

int32_t TdxPredefinedFontSizeCollection::CalculateNextDoubleFontSize(int32_t AFontSize) const {
  return ValidateDoubleFontSize(2 * CalculateNextFontSize(AFontSize / 2));
}

int32_t TdxPredefinedFontSizeCollection::CalculatePreviousDoubleFontSize(int32_t AFontSize) const {
  return ValidateDoubleFontSize(2 * CalculatePreviousFontSize(AFontSize / 2));
}

int32_t TdxPredefinedFontSizeCollection::CalculateNextFontSize(int32_t AItem) const {
  if (FItems.empty() || AItem < FItems.front()) return AItem + 1;
  int32_t index = 0;
  if (Find(AItem, index)) ++index;
  if (index < Count()) return FItems[static_cast<size_t>(index)];
  return NextMultipleOfTen(AItem);
}

int32_t TdxPredefinedFontSizeCollection::CalculatePreviousFontSize(int32_t AItem) const {
  if (FItems.empty() || AItem <= FItems.front()) return AItem - 1;
  int32_t index = 0;
  if (Find(AItem, index)) return FItems[static_cast<size_t>(index - 1)];
  if (index < Count()) return FItems[static_cast<size_t>(index - 1)];
  if (AItem > NextMultipleOfTen(FItems.back())) return PreviousMultipleOfTen(AItem);
  return FItems.back();
}
