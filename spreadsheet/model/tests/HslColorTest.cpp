#include <gtest/gtest.h>

#include "spreadsheet/model/HslColor.h"

// Colours in the workbook's 0x00BBGGRR form.
TEST(TdxHslColor, ChannelsToHueSaturationLightnessAndBack) {
  struct TCase {
    TColor Color;
    double H, S, L;
  };
  const TCase cases[] = {
      {0x00000000, 0, 0, 0},             // black
      {0x00FFFFFF, 0, 0, 1},             // white
      {0x00808080, 0, 0, 128 / 255.0},   // grey: no hue, no saturation
      {0x000000FF, 0, 1, 0.5},           // red
      {0x0000FF00, 1 / 3.0, 1, 0.5},     // green
      {0x00FF0000, 2 / 3.0, 1, 0.5},     // blue
      {0x00FF00FF, 5 / 6.0, 1, 0.5},     // magenta: red above blue wraps the hue
      {0x000080FF, 30 / 360.0, 1, 0.5},  // orange
      {0x00400000, 2 / 3.0, 1, 32 / 255.0},
  };
  for (const TCase& c : cases) {
    const TdxHslColor hsl = ColorToHsl(c.Color);
    EXPECT_NEAR(hsl.H, c.H, 1e-3) << std::hex << c.Color;
    EXPECT_NEAR(hsl.S, c.S, 1e-9) << std::hex << c.Color;
    EXPECT_NEAR(hsl.L, c.L, 1e-9) << std::hex << c.Color;
    EXPECT_EQ(HslToColor(hsl), c.Color) << std::hex << c.Color;
  }
}

TEST(TdxHslColor, ALighterColourKeepsItsHue) {
  TdxHslColor red = ColorToHsl(0x000000FF);
  red.L = 0.75;
  EXPECT_EQ(HslToColor(red), 0x008080FF);  // the other channels' 127.5 rounds to even
  red.L = 0.25;
  EXPECT_EQ(HslToColor(red), 0x00000080);  // 127.5 again
  red.L = 1;
  EXPECT_EQ(HslToColor(red), 0x00FFFFFF);
}
