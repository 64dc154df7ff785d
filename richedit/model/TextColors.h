#pragma once

#include "richedit/model/utils/Types.h"

// The text colours used where a run asks for the automatic colour: light text on dark
// backgrounds, dark text elsewhere.
struct TdxTextColors {
  TdxAlphaColor DefaultBackgroundColor = 0xFFFFFFFF;
  TdxAlphaColor LightTextColor = 0xFFFFFFFF;
  TdxAlphaColor DarkTextColor = 0xFF000000;
  // Backgrounds whose weighted brightness (19595 R + 38470 G + 7471 B, at most 255 * 65536)
  // lies below this count as dark.
  int64_t DarkBoundary = 0x8000 * 255;

  static const TdxTextColors& Default();
};

// The colour a text is painted in: its own colour when it has one, else the light or dark text
// colour by the brightness of the background.
TdxAlphaColor CalculateForeColor(TdxAlphaColor ABackColor, TdxAlphaColor AForeColor,
                                 const TdxTextColors& ATextColors);
