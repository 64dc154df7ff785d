#pragma once

#include <cmath>
#include <cstddef>

namespace platform {

// Texts are measured at most this many UTF-16 units long.
constexpr size_t MaxMeasuredTextLength = 65535;

// A measured width with a fraction is widened by one (10.3 becomes 11.3, 10 stays 10), so that
// text never ends up clipped by rounding.
inline float AdjustMeasuredTextWidth(float AWidth) {
  return AWidth != std::trunc(AWidth) ? AWidth + 1 : AWidth;
}

}  // namespace platform
