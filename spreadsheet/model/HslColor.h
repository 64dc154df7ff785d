#pragma once

#include "spreadsheet/model/SpreadSheetOptions.h"

// Hue, saturation and lightness, each 0...1: theme tints, the lightness modifiers of drawings
// and the reference highlighter's palette change a colour's lightness and keep its hue.
struct TdxHslColor {
  double H = 0, S = 0, L = 0;
};

// AColor in the workbook's 0x00BBGGRR form.
TdxHslColor ColorToHsl(TColor AColor);
// The channels rounded half to even to bytes, in the workbook's 0x00BBGGRR form.
TColor HslToColor(const TdxHslColor& AHsl);
