#pragma once

#include <cstdint>

#include "platform/core/AlphaColor.h"

// The text colours used where a run asks for the automatic colour: light text on dark
// backgrounds, dark text elsewhere.
struct TdxTextColors {
  TdxAlphaColor DefaultBackgroundColor = 0xFFFFFFFF;
  TdxAlphaColor LightTextColor = 0xFFFFFFFF;
  TdxAlphaColor DarkTextColor = 0xFF000000;
  // Backgrounds whose luminance lies below this count as dark.
  int64_t DarkBoundary = 3982098;

  // The set of the engine: made for a white window with black text. The views, which know the
  // desktop's window colour, make their own with FromSkinColors.
  static const TdxTextColors& Default();
  // A set whose own background always gets ATextColor; the boundary is about 60.76 on the 0 to
  // 255 scale, moved just past the background where that lies on the wrong side of it.
  static TdxTextColors FromSkinColors(TdxAlphaColor ABackgroundColor, TdxAlphaColor ATextColor);
  // 19595 R + 38470 G + 7471 B (0 to 16711680); alpha does not count.
  static int32_t GetLuminance(TdxAlphaColor AColor);
  static bool IsDarkColor(TdxAlphaColor AColor, int64_t ABoundary) {
    return GetLuminance(AColor) < ABoundary;
  }
};

// The colour a text is painted in: its own colour when it has one, else the light or dark text
// colour by the brightness of the background.
TdxAlphaColor CalculateForeColor(TdxAlphaColor ABackColor, TdxAlphaColor AForeColor,
                                 const TdxTextColors& ATextColors);
