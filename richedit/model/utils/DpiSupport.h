#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Math.h"

// The screen resolution the engine assumes everywhere: the screen's logical (vertical) DPI,
// read on first use, which the UI layer arranges to be after it has set the real value and
// before any document exists. The same value serves horizontally and vertically.
float GetScreenDpi();
float GetScreenDpiX();
float GetScreenDpiY();

// The DPI-carrying base of the document model and of every unit converter. Immutable.
class TdxDpiSupport {
 public:
  TdxDpiSupport();
  TdxDpiSupport(float ADpiX, float ADpiY) : FScreenDpiX(ADpiX), FScreenDpiY(ADpiY), FScreenDpi(ADpiX) {}
  TdxDpiSupport(float ADpiX, float ADpiY, float ADpi)
      : FScreenDpiX(ADpiX), FScreenDpiY(ADpiY), FScreenDpi(ADpi) {}
  virtual ~TdxDpiSupport() = default;

  float ScreenDpiX() const { return FScreenDpiX; }
  float ScreenDpiY() const { return FScreenDpiY; }
  float ScreenDpi() const { return FScreenDpi; }

 private:
  float FScreenDpiX;
  float FScreenDpiY;
  float FScreenDpi;
};

// Arithmetic shared by the unit converters. Results outside the 32-bit range saturate, so that
// no conversion can invoke undefined behaviour; every float-to-integer cast is range-checked here
// rather than left to the compiler.
namespace dxUnits {

// Toward zero, saturated to 64 bits.
inline int64_t TruncToInt64(double AValue) { return platform::Trunc(AValue); }

// Held to 32 bits; the double forms say where the fraction goes (NaN gives 0).
using platform::RoundToInt32;
using platform::SaturateToInt32;
using platform::TruncToInt32;

// The pixel rule: +0.99 for v >= 0, -0.99 for v < 0, then truncation; every result whose
// fraction exceeds 0.01 moves away from zero.
inline int32_t TruncAwayFromZero(double AValue) {
  return TruncToInt32(AValue >= 0 ? AValue + 0.99 : AValue - 0.99);
}

}  // namespace dxUnits
