#include "richedit/model/utils/UnitConverter.h"

#include <numbers>

using dxUnits::RoundToInt32;
using dxUnits::TruncToInt32;
using platform::MulDivTrunc;

namespace {

// The metric factors are single-precision constants; using their exact float values keeps
// round trips such as 2.54 cm -> 1440 twips exact.
constexpr double kMmPerInch = static_cast<double>(25.4f);
constexpr double kCentimetersPerInch = static_cast<double>(2.54f);

TSize MulDivTrunc(const TSize& AValue, int64_t AMultiplier, int64_t ADivisor) {
  return {platform::MulDivTrunc(AValue.cx, AMultiplier, ADivisor),
          platform::MulDivTrunc(AValue.cy, AMultiplier, ADivisor)};
}

}  // namespace

// Model-to-layout converters

int32_t TdxDocumentModelTwipsToLayoutDocumentsConverter::ToLayoutUnits(int32_t AValue) const {
  return MulDivTrunc(AValue, 5, 24);
}
float TdxDocumentModelTwipsToLayoutDocumentsConverter::ToLayoutUnits(float AValue) const {
  return static_cast<float>(AValue * 5.0 / 24.0);
}
int32_t TdxDocumentModelTwipsToLayoutDocumentsConverter::ToModelUnits(int32_t AValue) const {
  return MulDivTrunc(AValue, 24, 5);
}
float TdxDocumentModelTwipsToLayoutDocumentsConverter::ToModelUnits(float AValue) const {
  return static_cast<float>(AValue * 24.0 / 5.0);
}

int32_t TdxDocumentModelTwipsToLayoutPixelsConverter::ToLayoutUnits(int32_t AValue) const {
  return TruncToInt32(AValue * static_cast<double>(FDpi) / 1440.0 + 0.99);
}
float TdxDocumentModelTwipsToLayoutPixelsConverter::ToLayoutUnits(float AValue) const {
  return static_cast<float>(static_cast<double>(FDpi) * AValue / 1440.0);
}
int32_t TdxDocumentModelTwipsToLayoutPixelsConverter::ToModelUnits(int32_t AValue) const {
  if (FDpi == 0) return 0;
  return TruncToInt32(AValue * 1440.0 / FDpi);
}
float TdxDocumentModelTwipsToLayoutPixelsConverter::ToModelUnits(float AValue) const {
  if (FDpi == 0) return 0;
  return static_cast<float>(1440.0 * AValue / FDpi);
}

// TdxDocumentModelUnitConverter

int32_t TdxDocumentModelUnitConverter::DegreeToModelUnits(float AValue) const {
  return RoundToInt32(AValue * 60000.0);
}

int32_t TdxDocumentModelUnitConverter::ModelUnitsToDegree(int32_t AValue) const { return AValue / 60000; }

float TdxDocumentModelUnitConverter::ModelUnitsToDegreeF(int32_t AValue) const {
  return static_cast<float>(AValue / 60000.0);
}

float TdxDocumentModelUnitConverter::ModelUnitsToRadians(int32_t AValue) const {
  return static_cast<float>(AValue / 60000.0 * std::numbers::pi / 180.0);
}

// TdxDocumentModelUnitTwipsConverter

std::unique_ptr<TdxDocumentModelUnitToLayoutUnitConverter>
TdxDocumentModelUnitTwipsConverter::CreateConverterToLayoutUnits(TdxDocumentLayoutUnit AUnit,
                                                                 float ADpi) const {
  switch (AUnit) {
    case TdxDocumentLayoutUnit::Pixel:
      return std::make_unique<TdxDocumentModelTwipsToLayoutPixelsConverter>(ADpi);
    case TdxDocumentLayoutUnit::Twip:
      return std::make_unique<TdxDocumentModelTwipsToLayoutTwipsConverter>();
    case TdxDocumentLayoutUnit::Document:
      break;
  }
  return std::make_unique<TdxDocumentModelTwipsToLayoutDocumentsConverter>();
}

float TdxDocumentModelUnitTwipsConverter::MillimetersToModelUnitsF(float AValue) const {
  return static_cast<float>(AValue * 1440.0 / kMmPerInch);
}

int32_t TdxDocumentModelUnitTwipsConverter::PointsToModelUnits(int32_t AValue) const {
  return MulDivTrunc(AValue, 20, 1);
}

float TdxDocumentModelUnitTwipsConverter::PointsToModelUnitsF(float AValue) const {
  return static_cast<float>(AValue * 20.0);
}

int32_t TdxDocumentModelUnitTwipsConverter::PixelsToModelUnits(int32_t AValue, float ADpi) const {
  if (ADpi == 0) return 0;
  return TruncToInt32(AValue * 1440.0 / ADpi);
}

TSize TdxDocumentModelUnitTwipsConverter::PixelsToModelUnits(const TSize& AValue, float ADpiX,
                                                             float ADpiY) const {
  if (ADpiX == 0) ADpiX = 1440;
  if (ADpiY == 0) ADpiY = 1440;
  return {TruncToInt32(AValue.cx * 1440.0 / ADpiX), TruncToInt32(AValue.cy * 1440.0 / ADpiY)};
}

float TdxDocumentModelUnitTwipsConverter::EmuToModelUnitsF(int32_t AValue) const {
  return static_cast<float>(AValue / 635.0);
}

int32_t TdxDocumentModelUnitTwipsConverter::ModelUnitsToEmu(int32_t AValue) const {
  return MulDivTrunc(AValue, 635, 1);
}

int64_t TdxDocumentModelUnitTwipsConverter::ModelUnitsToEmuL(int64_t AValue) const {
  int64_t result = 0;
  if (__builtin_mul_overflow(AValue, int64_t{635}, &result))
    return AValue < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return result;
}

int32_t TdxDocumentModelUnitTwipsConverter::ModelUnitsToEmuF(float AValue) const {
  return TruncToInt32(AValue * 635.0);
}

int32_t TdxDocumentModelUnitTwipsConverter::HundredthsOfInchToModelUnits(int32_t AValue) const {
  return MulDivTrunc(AValue, 72, 5);
}

TSize TdxDocumentModelUnitTwipsConverter::HundredthsOfInchToModelUnits(const TSize& AValue) const {
  return MulDivTrunc(AValue, 72, 5);
}

int32_t TdxDocumentModelUnitTwipsConverter::HundredthsOfMillimeterToModelUnits(int32_t AValue) const {
  return MulDivTrunc(AValue, 72, 127);
}

TSize TdxDocumentModelUnitTwipsConverter::HundredthsOfMillimeterToModelUnits(const TSize& AValue) const {
  return MulDivTrunc(AValue, 72, 127);
}

int32_t TdxDocumentModelUnitTwipsConverter::HundredthsOfMillimeterToModelUnitsRound(int32_t AValue) const {
  return RoundToInt32(AValue / 2540.0 * 1440.0);
}

float TdxDocumentModelUnitTwipsConverter::CentimetersToModelUnitsF(float AValue) const {
  return static_cast<float>(AValue * 1440.0 / kCentimetersPerInch);
}

float TdxDocumentModelUnitTwipsConverter::InchesToModelUnitsF(float AValue) const {
  return static_cast<float>(AValue * 1440.0);
}

float TdxDocumentModelUnitTwipsConverter::PicasToModelUnitsF(float AValue) const {
  return static_cast<float>(AValue * 240.0);
}

int32_t TdxDocumentModelUnitTwipsConverter::DocumentsToModelUnits(int32_t AValue) const {
  return MulDivTrunc(AValue, 24, 5);
}

TSize TdxDocumentModelUnitTwipsConverter::DocumentsToModelUnits(const TSize& AValue) const {
  return MulDivTrunc(AValue, 24, 5);
}

float TdxDocumentModelUnitTwipsConverter::DocumentsToModelUnitsF(float AValue) const {
  return static_cast<float>(AValue * 24.0 / 5.0);
}

int32_t TdxDocumentModelUnitTwipsConverter::FDToModelUnits(int32_t AValue) const {
  // 16.16 fixed-point degrees to 1/60000 degree: 60000 / 65536.
  return TruncToInt32(AValue * 0.91552734375);
}

TSize TdxDocumentModelUnitTwipsConverter::ModelUnitsToHundredthsOfMillimeter(const TSize& AValue) const {
  return MulDivTrunc(AValue, 127, 72);
}

float TdxDocumentModelUnitTwipsConverter::ModelUnitsToPointsF(float AValue) const {
  return static_cast<float>(AValue / 20.0);
}

float TdxDocumentModelUnitTwipsConverter::ModelUnitsToPointsFRound(float AValue) const {
  return static_cast<float>(platform::RoundHalfEven(AValue / 20.0));
}

int32_t TdxDocumentModelUnitTwipsConverter::ModelUnitsToPixels(int32_t AValue, float ADpi) const {
  // +0.99 whatever the sign: a negative length comes out one pixel short in magnitude.
  return TruncToInt32(AValue * static_cast<double>(ADpi) / 1440.0 + 0.99);
}

float TdxDocumentModelUnitTwipsConverter::ModelUnitsToPixelsF(float AValue, float ADpi) const {
  return static_cast<float>(static_cast<double>(ADpi) * AValue / 1440.0);
}

float TdxDocumentModelUnitTwipsConverter::ModelUnitsToCentimetersF(float AValue) const {
  return static_cast<float>(AValue * kCentimetersPerInch / 1440.0);
}

float TdxDocumentModelUnitTwipsConverter::ModelUnitsToInchesF(float AValue) const {
  return static_cast<float>(AValue / 1440.0);
}

float TdxDocumentModelUnitTwipsConverter::ModelUnitsToMillimetersF(float AValue) const {
  return static_cast<float>(AValue * kMmPerInch / 1440.0);
}

float TdxDocumentModelUnitTwipsConverter::ModelUnitsToDocumentsF(float AValue) const {
  return static_cast<float>(AValue * 5.0 / 24.0);
}

int32_t TdxDocumentModelUnitTwipsConverter::ModelUnitsToHundredthsOfInch(int32_t AValue) const {
  return MulDivTrunc(AValue, 5, 72);
}

TSize TdxDocumentModelUnitTwipsConverter::ModelUnitsToHundredthsOfInch(const TSize& AValue) const {
  return MulDivTrunc(AValue, 5, 72);
}

int32_t TdxDocumentModelUnitTwipsConverter::ModelUnitsToFD(int32_t AValue) const {
  return TruncToInt32(AValue * 65536.0 / 60000.0);
}
