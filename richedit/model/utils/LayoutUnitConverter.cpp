/*
 * Converts lengths between layout units and twips, points, pixels, documents, inches and
 * millimetres. A layout unit is 1/300 inch, 1/1440 inch or one pixel at FDpi, depending on the
 * converter that the factory creates. The base class converts points, sizes and rectangles
 * coordinate by coordinate through the scalar conversions. Integer results are cut to whole units
 * by rules that differ between methods, so converting there and back can lose a unit, while the
 * floating-point forms keep the fraction. Font units are documents in the document converter and
 * points in the other two.
 */
#include "richedit/model/utils/LayoutUnitConverter.h"

#include <cmath>
#include <typeinfo>

using dxUnits::RoundToInt32;
using dxUnits::TruncAwayFromZero;
using dxUnits::TruncToInt32;
using dxUnits::TruncToInt64;
using platform::MulDivTrunc;

namespace {

// Widened from single precision, so it is slightly below 25.4; writing the double literal could
// alter the last digits of a result.
constexpr double kMillimetersPerInch = static_cast<double>(25.4f);

}  // namespace

// TdxDocumentLayoutUnitConverter

std::unique_ptr<TdxDocumentLayoutUnitConverter> TdxDocumentLayoutUnitConverter::CreateConverter(
    TdxDocumentLayoutUnit AUnit, float ADpi) {
  // ADpi matters only for pixels. Document leaves the switch to share the final return, which also
  // serves a value outside the enumeration.
  switch (AUnit) {
    case TdxDocumentLayoutUnit::Twip:
      return std::make_unique<TdxDocumentLayoutUnitTwipsConverter>();
    case TdxDocumentLayoutUnit::Pixel:
      return std::make_unique<TdxDocumentLayoutUnitPixelsConverter>(ADpi);
    case TdxDocumentLayoutUnit::Document:
      break;
  }
  return std::make_unique<TdxDocumentLayoutUnitDocumentConverter>();
}

bool TdxDocumentLayoutUnitConverter::Equals(const TdxDocumentLayoutUnitConverter* AObj) const {
  if (AObj == this) return true;
  // The exact dynamic types must match, so a twips and a pixels converter differ even at equal
  // dpi.
  if (!AObj || typeid(*AObj) != typeid(*this)) return false;
  // Separates pixel converters of different resolution, such as 96 and 120.
  return AObj->Dpi() == Dpi();
}

TRect TdxDocumentLayoutUnitConverter::DocumentsToLayoutUnits(const TRect& AValue) const {
  // Edges are converted rather than width and height, so rectangles that share an edge still share
  // it afterwards.
  return {DocumentsToLayoutUnits(AValue.Left), DocumentsToLayoutUnits(AValue.Top),
          DocumentsToLayoutUnits(AValue.Right), DocumentsToLayoutUnits(AValue.Bottom)};
}

TSize TdxDocumentLayoutUnitConverter::LayoutUnitsToHundredthsOfInch(const TSize& AValue) const {
  return {LayoutUnitsToHundredthsOfInch(AValue.cx), LayoutUnitsToHundredthsOfInch(AValue.cy)};
}

TSize TdxDocumentLayoutUnitConverter::LayoutUnitsToPixels(const TSize& AValue, float ADpiX,
                                                          float ADpiY) const {
  return {LayoutUnitsToPixels(AValue.cx, ADpiX), LayoutUnitsToPixels(AValue.cy, ADpiY)};
}

TPoint TdxDocumentLayoutUnitConverter::LayoutUnitsToPixels(const TPoint& AValue, float ADpiX,
                                                           float ADpiY) const {
  return {LayoutUnitsToPixels(AValue.X, ADpiX), LayoutUnitsToPixels(AValue.Y, ADpiY)};
}

TRect TdxDocumentLayoutUnitConverter::LayoutUnitsToPixels(const TRect& AValue, float ADpiX,
                                                          float ADpiY) const {
  // Left and right go by the horizontal resolution, top and bottom by the vertical one.
  return {LayoutUnitsToPixels(AValue.Left, ADpiX), LayoutUnitsToPixels(AValue.Top, ADpiY),
          LayoutUnitsToPixels(AValue.Right, ADpiX), LayoutUnitsToPixels(AValue.Bottom, ADpiY)};
}

TPoint TdxDocumentLayoutUnitConverter::PixelsToLayoutUnits(const TPoint& AValue, float ADpiX,
                                                           float ADpiY) const {
  // A zero dpi goes on to the scalar conversion, which gives 0; the size and rectangle forms below
  // put a replacement in first.
  return {PixelsToLayoutUnits(AValue.X, ADpiX), PixelsToLayoutUnits(AValue.Y, ADpiY)};
}

TSize TdxDocumentLayoutUnitConverter::PixelsToLayoutUnits(const TSize& AValue, float ADpiX,
                                                          float ADpiY) const {
  // Without the replacement the scalar conversion would return 0 and the size would collapse.
  if (ADpiX == 0) ADpiX = ZeroDpiReplacement();
  if (ADpiY == 0) ADpiY = ZeroDpiReplacement();
  return {PixelsToLayoutUnits(AValue.cx, ADpiX), PixelsToLayoutUnits(AValue.cy, ADpiY)};
}

TRect TdxDocumentLayoutUnitConverter::PixelsToLayoutUnits(const TRect& AValue, float ADpiX,
                                                          float ADpiY) const {
  // As for sizes, a replaced zero keeps the edges from all falling on 0.
  if (ADpiX == 0) ADpiX = ZeroDpiReplacement();
  if (ADpiY == 0) ADpiY = ZeroDpiReplacement();
  return {PixelsToLayoutUnits(AValue.Left, ADpiX), PixelsToLayoutUnits(AValue.Top, ADpiY),
          PixelsToLayoutUnits(AValue.Right, ADpiX), PixelsToLayoutUnits(AValue.Bottom, ADpiY)};
}

// TdxDocumentLayoutUnitDocumentConverter

float TdxDocumentLayoutUnitDocumentConverter::InchesToFontUnitsF(float AValue) const {
  // Font units equal layout units here, so 2 inches give 600.
  return static_cast<float>(AValue * 300.0);
}

int32_t TdxDocumentLayoutUnitDocumentConverter::LayoutUnitsToPixels(int32_t AValue, float ADpi) const {
  // Multiplying in double keeps a large value times the dpi from overflowing 32 bits. At 96 dpi
  // 300 units are 96 pixels.
  return TruncAwayFromZero(AValue * static_cast<double>(ADpi) / 300.0);
}

float TdxDocumentLayoutUnitDocumentConverter::LayoutUnitsToPixelsF(float AValue, float ADpi) const {
  return static_cast<float>(static_cast<double>(ADpi) * AValue / 300.0);
}

float TdxDocumentLayoutUnitDocumentConverter::LayoutUnitsToPointsF(float AValue) const {
  // 6/25 is 72/300 reduced: 300 units, one inch, are 72 points.
  return static_cast<float>(AValue * 6.0 / 25.0);
}

int64_t TdxDocumentLayoutUnitDocumentConverter::LayoutUnitsToTwips(int64_t AValue) const {
  // 24/5 is 1440/300 reduced, so 5 units are 24 twips. Going through double is exact only while
  // the values fit its 53-bit mantissa.
  return TruncToInt64(static_cast<double>(AValue) * 24.0 / 5.0);
}

int32_t TdxDocumentLayoutUnitDocumentConverter::LayoutUnitsToTwips(int32_t AValue) const {
  return MulDivTrunc(AValue, 24, 5);
}

float TdxDocumentLayoutUnitDocumentConverter::MillimetersToFontUnitsF(float AValue) const {
  // 1500/127 is 300/25.4 written in whole numbers, so 25.4 mm give 300 units.
  return static_cast<float>(AValue * 1500.0 / 127.0);
}

int32_t TdxDocumentLayoutUnitDocumentConverter::PixelsToLayoutUnits(int32_t AValue, float ADpi) const {
  // A zero resolution has no pixel size to convert by, so the result is 0 rather than a division
  // by zero.
  if (ADpi == 0) return 0;
  return TruncToInt32(AValue * 300.0 / ADpi);
}

float TdxDocumentLayoutUnitDocumentConverter::PixelsToLayoutUnitsF(float AValue, float ADpi) const {
  if (ADpi == 0) return 0;
  return static_cast<float>(300.0 * AValue / ADpi);
}

int32_t TdxDocumentLayoutUnitDocumentConverter::PointsToFontUnits(int32_t AValue) const {
  // 25/6 is 300/72 reduced: 12 points are exactly 50 units, while 10 points are 41.67 and become
  // 41.
  return MulDivTrunc(AValue, 25, 6);
}

float TdxDocumentLayoutUnitDocumentConverter::PointsToFontUnitsF(float AValue) const {
  return static_cast<float>(AValue * 25.0 / 6.0);
}

int32_t TdxDocumentLayoutUnitDocumentConverter::PointsToLayoutUnits(int32_t AValue) const {
  return MulDivTrunc(AValue, 25, 6);
}

float TdxDocumentLayoutUnitDocumentConverter::PointsToLayoutUnitsF(float AValue) const {
  return static_cast<float>(AValue * 25.0 / 6.0);
}

int64_t TdxDocumentLayoutUnitDocumentConverter::TwipsToLayoutUnits(int64_t AValue) const {
  return TruncToInt64(static_cast<double>(AValue) * 5.0 / 24.0);
}

int32_t TdxDocumentLayoutUnitDocumentConverter::TwipsToLayoutUnits(int32_t AValue) const {
  // The inverse of 24/5, with the fraction dropped: 10 twips become 2 units, and those convert
  // back to 9 twips.
  return MulDivTrunc(AValue, 5, 24);
}

// TdxDocumentLayoutUnitTwipsConverter

float TdxDocumentLayoutUnitTwipsConverter::DocumentsToFontUnitsF(float AValue) const {
  // Font units are points although layout units are twips, so the factor is 72/300 and not
  // 1440/300.
  return static_cast<float>(AValue * 6.0 / 25.0);
}

int32_t TdxDocumentLayoutUnitTwipsConverter::DocumentsToLayoutUnits(int32_t AValue) const {
  // Documents are the coarser unit: 5 of them make 24 twips.
  return MulDivTrunc(AValue, 24, 5);
}

TRectF TdxDocumentLayoutUnitTwipsConverter::DocumentsToLayoutUnits(const TRectF& AValue) const {
  auto f = [](float v) { return static_cast<float>(v * 24.0 / 5.0); };
  return {f(AValue.Left), f(AValue.Top), f(AValue.Right), f(AValue.Bottom)};
}

float TdxDocumentLayoutUnitTwipsConverter::InchesToFontUnitsF(float AValue) const {
  return static_cast<float>(AValue * 72.0);
}

TRectF TdxDocumentLayoutUnitTwipsConverter::LayoutUnitsToDocuments(const TRectF& AValue) const {
  auto f = [](float v) { return static_cast<float>(v * 5.0 / 24.0); };
  return {f(AValue.Left), f(AValue.Top), f(AValue.Right), f(AValue.Bottom)};
}

TRect TdxDocumentLayoutUnitTwipsConverter::LayoutUnitsToDocuments(const TRect& AValue) const {
  // Each edge is cut on its own, so the width can differ by a unit from the converted width.
  return {MulDivTrunc(AValue.Left, 5, 24), MulDivTrunc(AValue.Top, 5, 24), MulDivTrunc(AValue.Right, 5, 24),
          MulDivTrunc(AValue.Bottom, 5, 24)};
}

int32_t TdxDocumentLayoutUnitTwipsConverter::LayoutUnitsToHundredthsOfInch(int32_t AValue) const {
  // 5/72 is 100/1440 reduced: 1440 twips, one inch, give 100.
  return MulDivTrunc(AValue, 5, 72);
}

// For positive lengths this rounds up unless the excess is under a hundredth of a pixel: at 96 dpi
// 15 twips are exactly 1 pixel and stay 1, while 16 twips are 1.07 and give 2.
int32_t TdxDocumentLayoutUnitTwipsConverter::LayoutUnitsToPixels(int32_t AValue, float ADpi) const {
  // From twips the pixel rule adds 0.99 whatever the sign.
  return TruncToInt32(AValue * static_cast<double>(ADpi) / 1440.0 + 0.99);
}

float TdxDocumentLayoutUnitTwipsConverter::LayoutUnitsToPixelsF(float AValue, float ADpi) const {
  // The 0.99 of the integer form is not added, since the fraction is kept.
  return static_cast<float>(static_cast<double>(ADpi) * AValue / 1440.0);
}

float TdxDocumentLayoutUnitTwipsConverter::LayoutUnitsToPointsF(float AValue) const {
  return static_cast<float>(AValue / 20.0);
}

float TdxDocumentLayoutUnitTwipsConverter::MillimetersToFontUnitsF(float AValue) const {
  return static_cast<float>(AValue * 72.0 / kMillimetersPerInch);
}

int32_t TdxDocumentLayoutUnitTwipsConverter::PixelsToLayoutUnits(int32_t AValue, float ADpi) const {
  if (ADpi == 0) return 0;
  // At 96 dpi a pixel is 15 twips, so 3 pixels give 45.
  return TruncToInt32(AValue * 1440.0 / ADpi);
}

float TdxDocumentLayoutUnitTwipsConverter::PixelsToLayoutUnitsF(float AValue, float ADpi) const {
  if (ADpi == 0) return 0;
  return static_cast<float>(1440.0 * AValue / ADpi);
}

int32_t TdxDocumentLayoutUnitTwipsConverter::PointsToLayoutUnits(int32_t AValue) const {
  // A point is 20 twips: 12 points give 240.
  return MulDivTrunc(AValue, 20, 1);
}

float TdxDocumentLayoutUnitTwipsConverter::PointsToLayoutUnitsF(float AValue) const {
  return static_cast<float>(AValue * 20.0);
}

int32_t TdxDocumentLayoutUnitTwipsConverter::SnapToPixels(int32_t AValue, float ADpi) const {
  if (ADpi == 0) return AValue;  // no pixel grid to snap to
  // Goes to the nearest whole pixel and back to twips. At 72 dpi a pixel is 20 twips: 30 twips are
  // 1.5 pixels and snap to 40, and 50 twips are 2.5 and also snap to 40, because halves go to the
  // even pixel.
  const double pixels =
      static_cast<double>(platform::RoundHalfEven(AValue * static_cast<double>(ADpi) / 1440.0));
  return RoundToInt32(pixels * 1440.0 / ADpi);
}

// TdxDocumentLayoutUnitPixelsConverter. A zero FDpi or DPI argument gives 0 instead of a
// division by zero.

float TdxDocumentLayoutUnitPixelsConverter::FontSizeScale() const {
  if (FDpi == 0) return 0;
  // Points per layout pixel: 0.75 at 96 dpi.
  return static_cast<float>(72.0 / FDpi);
}

float TdxDocumentLayoutUnitPixelsConverter::DocumentsToFontUnitsF(float AValue) const {
  // FDpi plays no part, as font units are points whatever the pixel size.
  return static_cast<float>(AValue * 6.0 / 25.0);
}

int32_t TdxDocumentLayoutUnitPixelsConverter::DocumentsToLayoutUnits(int32_t AValue) const {
  // At 96 dpi 300 documents, one inch, become 96 pixels.
  return TruncAwayFromZero(AValue * static_cast<double>(FDpi) / 300.0);
}

TRectF TdxDocumentLayoutUnitPixelsConverter::DocumentsToLayoutUnits(const TRectF& AValue) const {
  const double dpi = FDpi;
  auto f = [dpi](float v) { return static_cast<float>(dpi * v / 300.0); };
  return {f(AValue.Left), f(AValue.Top), f(AValue.Right), f(AValue.Bottom)};
}

float TdxDocumentLayoutUnitPixelsConverter::InchesToFontUnitsF(float AValue) const {
  return static_cast<float>(AValue * 72.0);
}

TRectF TdxDocumentLayoutUnitPixelsConverter::LayoutUnitsToDocuments(const TRectF& AValue) const {
  // Here a zero FDpi counts as 300, which makes the factor 1 and returns the rectangle unchanged
  // instead of zeroed.
  const double dpi = FDpi == 0 ? 300.0 : FDpi;
  auto f = [dpi](float v) { return static_cast<float>(v * 300.0 / dpi); };
  return {f(AValue.Left), f(AValue.Top), f(AValue.Right), f(AValue.Bottom)};
}

TRect TdxDocumentLayoutUnitPixelsConverter::LayoutUnitsToDocuments(const TRect& AValue) const {
  const double dpi = FDpi == 0 ? 300.0 : FDpi;
  auto f = [dpi](int32_t v) { return TruncToInt32(v * 300.0 / dpi); };
  return {f(AValue.Left), f(AValue.Top), f(AValue.Right), f(AValue.Bottom)};
}

int32_t TdxDocumentLayoutUnitPixelsConverter::LayoutUnitsToHundredthsOfInch(int32_t AValue) const {
  if (FDpi == 0) return 0;
  // At 96 dpi 48 pixels are half an inch and give 50.
  return TruncToInt32(AValue * 100.0 / FDpi);
}

int32_t TdxDocumentLayoutUnitPixelsConverter::LayoutUnitsToPixels(int32_t AValue, float ADpi) const {
  if (FDpi == 0) return 0;
  // Rescales from the layout resolution to the target one: 10 pixels at 96 dpi become 15 at 144.
  // Equal resolutions leave the value alone.
  return TruncToInt32(AValue * static_cast<double>(ADpi) / FDpi);
}

float TdxDocumentLayoutUnitPixelsConverter::LayoutUnitsToPixelsF(float AValue, float ADpi) const {
  if (FDpi == 0) return 0;
  return static_cast<float>(static_cast<double>(AValue) * ADpi / FDpi);
}

float TdxDocumentLayoutUnitPixelsConverter::LayoutUnitsToPointsF(float AValue) const {
  if (FDpi == 0) return 0;
  return static_cast<float>(AValue * 72.0 / FDpi);
}

int64_t TdxDocumentLayoutUnitPixelsConverter::LayoutUnitsToTwips(int64_t AValue) const {
  if (FDpi == 0) return 0;
  return TruncToInt64(static_cast<double>(AValue) * 1440.0 / FDpi);
}

int32_t TdxDocumentLayoutUnitPixelsConverter::LayoutUnitsToTwips(int32_t AValue) const {
  if (FDpi == 0) return 0;
  // One pixel at 96 dpi is 15 twips.
  return TruncToInt32(AValue * 1440.0 / FDpi);
}

float TdxDocumentLayoutUnitPixelsConverter::MillimetersToFontUnitsF(float AValue) const {
  return static_cast<float>(AValue * 72.0 / kMillimetersPerInch);
}

int32_t TdxDocumentLayoutUnitPixelsConverter::PixelsToLayoutUnits(int32_t AValue, float ADpi) const {
  if (ADpi == 0) return 0;
  // Only ADpi divides, so it alone needs the guard; a zero FDpi makes the product 0.
  return TruncToInt32(AValue * static_cast<double>(FDpi) / ADpi);
}

float TdxDocumentLayoutUnitPixelsConverter::PixelsToLayoutUnitsF(float AValue, float ADpi) const {
  if (ADpi == 0) return 0;
  return static_cast<float>(static_cast<double>(AValue) * FDpi / ADpi);
}

int32_t TdxDocumentLayoutUnitPixelsConverter::PointsToLayoutUnits(int32_t AValue) const {
  // 12 points at 96 dpi are 16 pixels.
  return TruncAwayFromZero(AValue * static_cast<double>(FDpi) / 72.0);
}

float TdxDocumentLayoutUnitPixelsConverter::PointsToLayoutUnitsF(float AValue) const {
  return static_cast<float>(static_cast<double>(FDpi) * AValue / 72.0);
}

int64_t TdxDocumentLayoutUnitPixelsConverter::TwipsToLayoutUnits(int64_t AValue) const {
  // Uses the same 0.99 rule as the twips converter's step to pixels: at 96 dpi 20 twips are 1.33
  // pixels and give 2. A zero FDpi leaves 0.99, which is cut to 0.
  return TruncToInt64(static_cast<double>(AValue) * FDpi / 1440.0 + 0.99);
}

int32_t TdxDocumentLayoutUnitPixelsConverter::TwipsToLayoutUnits(int32_t AValue) const {
  // Follows the 64-bit rule, with the product in double so that it cannot overflow 32 bits.
  return TruncToInt32(AValue * static_cast<double>(FDpi) / 1440.0 + 0.99);
}
