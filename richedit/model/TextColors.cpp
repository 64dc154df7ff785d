#include "richedit/model/TextColors.h"

const TdxTextColors& TdxTextColors::Default() {
  static const TdxTextColors colors;
  return colors;
}

TdxAlphaColor CalculateForeColor(TdxAlphaColor ABackColor, TdxAlphaColor AForeColor,
                                 const TdxTextColors& ATextColors) {
  if (AForeColor != 0) return AForeColor;
  if (ABackColor != 0) {
    const int64_t r = (ABackColor >> 16) & 0xFF;
    const int64_t g = (ABackColor >> 8) & 0xFF;
    const int64_t b = ABackColor & 0xFF;
    if (19595 * r + 38470 * g + 7471 * b < ATextColors.DarkBoundary) return ATextColors.LightTextColor;
  }
  return ATextColors.DarkTextColor;
}
