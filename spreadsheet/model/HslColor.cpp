/*
 * Converts a packed colour to hue, saturation and lightness and back, working in doubles from 0 to
 * 1 and returning to bytes only at the end.
 */
#include "spreadsheet/model/HslColor.h"

#include <algorithm>

#include "platform/core/Math.h"

namespace {

// One wrap is enough for a hue within 0...1 that was shifted by a third either way.
double HueToChannel(double P, double Q, double T) {
  if (T < 0) T += 1;
  if (T > 1) T -= 1;
  if (T < 1.0 / 6) return P + (Q - P) * 6 * T;
  if (T < 0.5) return Q;
  if (T < 2.0 / 3) return P + (Q - P) * (2.0 / 3 - T) * 6;
  return P;
}

int32_t ChannelToByte(double AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(platform::RoundHalfEven(AValue * 255), 0, 255));
}

}  // namespace

TdxHslColor ColorToHsl(TColor AColor) {
  const double r = (AColor & 0xFF) / 255.0, g = ((AColor >> 8) & 0xFF) / 255.0,
               b = ((AColor >> 16) & 0xFF) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  TdxHslColor result;
  result.L = (high + low) / 2;
  // Greys leave H and S at 0; going on would divide by a zero d.
  if (high == low) return result;
  const double d = high - low;
  result.S = result.L > 0.5 ? d / (2 - high - low) : d / (high + low);
  // Each sector is a sixth of the circle: pure blue gives 0 / 1 + 4 = 4, so H becomes 4/6.
  if (high == r)
    result.H = (g - b) / d + (g < b ? 6 : 0);
  else if (high == g)
    result.H = (b - r) / d + 2;
  else
    result.H = (r - g) / d + 4;
  result.H /= 6;
  return result;
}

TColor HslToColor(const TdxHslColor& AHsl) {
  double r = AHsl.L, g = AHsl.L, b = AHsl.L;
  if (AHsl.S > 0) {
    const double q = AHsl.L < 0.5 ? AHsl.L * (1 + AHsl.S) : AHsl.L + AHsl.S - AHsl.L * AHsl.S;
    const double p = 2 * AHsl.L - q;
    r = HueToChannel(p, q, AHsl.H + 1.0 / 3);
    g = HueToChannel(p, q, AHsl.H);
    b = HueToChannel(p, q, AHsl.H - 1.0 / 3);
  }
  return ChannelToByte(r) | (ChannelToByte(g) << 8) | (ChannelToByte(b) << 16);
}
