#include "richedit/model/formatting/TextColors.h"

#include <algorithm>

namespace {
constexpr int64_t kDarkBoundary = 3982098;
}  // namespace

const TdxTextColors& TdxTextColors::Default() {
  static const TdxTextColors colors = FromSkinColors(0xFFFFFFFF, 0xFF000000);
  return colors;
}

TdxTextColors TdxTextColors::FromSkinColors(TdxAlphaColor ABackgroundColor, TdxAlphaColor ATextColor) {
  const int64_t background = GetLuminance(ABackgroundColor);
  const int64_t text = GetLuminance(ATextColor);
  TdxTextColors result;
  result.DefaultBackgroundColor = ABackgroundColor;
  if (background < text) {
    result.DarkBoundary = std::max(background + 1, kDarkBoundary);
    result.LightTextColor = ATextColor;
    result.DarkTextColor = 0xFF000000;
  } else {
    result.DarkBoundary = std::min(background - 1, kDarkBoundary);
    result.LightTextColor = 0xFFFFFFFF;
    result.DarkTextColor = ATextColor;
  }
  return result;
}

int32_t TdxTextColors::GetLuminance(TdxAlphaColor AColor) {
  const int32_t r = static_cast<int32_t>((AColor >> 16) & 0xFF);
  const int32_t g = static_cast<int32_t>((AColor >> 8) & 0xFF);
  const int32_t b = static_cast<int32_t>(AColor & 0xFF);
  return 19595 * r + 38470 * g + 7471 * b;
}

TdxAlphaColor CalculateForeColor(TdxAlphaColor ABackColor, TdxAlphaColor AForeColor,
                                 const TdxTextColors& ATextColors) {
  if (AForeColor != 0) return AForeColor;
  if (ABackColor != 0 && TdxTextColors::IsDarkColor(ABackColor, ATextColors.DarkBoundary))
    return ATextColors.LightTextColor;
  return ATextColors.DarkTextColor;
}
