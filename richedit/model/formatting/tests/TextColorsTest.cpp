/*
 * Checks how a skin's background and text colour yield a light and a dark text colour with a
 * luminance boundary, and how the text colour for a given background is then chosen.
 */
#include <gtest/gtest.h>

#include "richedit/model/formatting/TextColors.h"

namespace {

TEST(TdxTextColors, SkinColorsDecideTheBoundaryAndTheTextColours) {
  const TdxTextColors light = TdxTextColors::FromSkinColors(0xFFFFFFFF, 0xFF000000);
  EXPECT_EQ(light.DarkBoundary, 3982098);
  EXPECT_EQ(light.LightTextColor, 0xFFFFFFFFu);
  EXPECT_EQ(light.DarkTextColor, 0xFF000000u);
  const TdxTextColors dark = TdxTextColors::FromSkinColors(0xFF000000, 0xFFFFFFFF);
  EXPECT_EQ(dark.DarkBoundary, 3982098);
  EXPECT_EQ(dark.LightTextColor, 0xFFFFFFFFu);
  EXPECT_EQ(dark.DarkTextColor, 0xFF000000u);
  // A mid-grey skin with light text: its own background is dark for it.
  const TdxTextColors grey = TdxTextColors::FromSkinColors(0xFF808080, 0xFFE0E0E0);
  EXPECT_EQ(grey.DarkBoundary, TdxTextColors::GetLuminance(0xFF808080) + 1);
  EXPECT_EQ(CalculateForeColor(0xFF808080, 0, grey), 0xFFE0E0E0u);
  // Luminance is scaled by 65536: white gives 255 * 65536 = 16711680, and the zero alpha here
  // plays no part.
  EXPECT_EQ(TdxTextColors::GetLuminance(0x00FFFFFF), 16711680);
}

TEST(TdxTextColors, ForeColourFollowsTheBackground) {
  const TdxTextColors& colors = TdxTextColors::Default();
  EXPECT_EQ(CalculateForeColor(0xFF000000, 0xFF123456, colors), 0xFF123456u);
  // Background 0 gets the dark text although its RGB is black, since a wholly transparent
  // background doesn't count as dark.
  EXPECT_EQ(CalculateForeColor(0, 0, colors), colors.DarkTextColor);
  EXPECT_EQ(CalculateForeColor(0xFF202020, 0, colors), colors.LightTextColor);
  EXPECT_EQ(CalculateForeColor(0xFF606060, 0, colors), colors.DarkTextColor);  // above about 60.76
}

}  // namespace
