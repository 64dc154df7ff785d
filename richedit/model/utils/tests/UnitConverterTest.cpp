/*
 * Pins the arithmetic between twips, the model unit here, and pixels, points, metric units, EMU,
 * angles and layout units. Most checks are tables whose rows pair an input with the expected
 * result and run against one shared converter at 96 DPI. Integer conversions drop the fraction,
 * float ones keep it, and results too large for the integer type stop at its limit. The last tests
 * cover the objects built on the converter: layout converters, DPI holders and unit pairs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "richedit/model/utils/UnitConverter.h"

namespace {

// Built on first use and kept until the program ends, so the unit converters further down can hold
// its address.
const TdxDocumentModelUnitTwipsConverter& Converter() {
  static const TdxDocumentModelUnitTwipsConverter converter(96, 96);
  return converter;
}

// Input and result are 64 bits wide so that one table can hold both the 32-bit and the 64-bit
// conversions; rows narrow v themselves where the method takes an int32_t.
struct IntCase {
  const char* Name;
  std::function<int64_t(const TdxDocumentModelUnitTwipsConverter&, int64_t)> Convert;
  int64_t Input;
  int64_t Expected;
};

struct FloatCase {
  const char* Name;
  std::function<float(const TdxDocumentModelUnitTwipsConverter&, float)> Convert;
  float Input;
  float Expected;
};

// CALL is used twice: as text for the failure message and as the body of a lambda. It must name
// its operands c and v, and it can use no other local variables because the lambda captures
// nothing.
#define INT_CASE(CALL, IN, OUT)                                                                            \
  IntCase {                                                                                                \
#CALL, [](const TdxDocumentModelUnitTwipsConverter& c, int64_t v) -> int64_t { return CALL; }, IN, OUT \
  }
#define FLOAT_CASE(CALL, IN, OUT)                                                                      \
  FloatCase {                                                                                          \
#CALL, [](const TdxDocumentModelUnitTwipsConverter& c, float v) -> float { return CALL; }, IN, OUT \
  }

}  // namespace

TEST(TdxDocumentModelUnitTwipsConverter, IntegerConversionsTruncateTowardZero) {
  // Pixels: 1 twip is 0.067 + 0.99, cut to 1, while -1440 gives -96 + 0.99 = -95.01, cut to -95.
  // Other rows cut the plain quotient: -7 documents x 4.8 is -33.6 and gives -33, and 1439 / 14.4
  // is 99.93 and gives 99. Angles count 60000 model units to a degree against 65536 in FD, so 1 FD
  // is 0.92 and becomes 0. The Round variants go to the nearest instead: -0.57 becomes -1.
  const IntCase cases[] = {
      // the pixel rule: +0.99 whatever the sign
      INT_CASE(c.ModelUnitsToPixels(int32_t(v), 96), 1440, 96),
      INT_CASE(c.ModelUnitsToPixels(int32_t(v), 96), 1, 1),
      INT_CASE(c.ModelUnitsToPixels(int32_t(v), 96), 0, 0),
      INT_CASE(c.ModelUnitsToPixels(int32_t(v), 96), -1440, -95),
      INT_CASE(c.ModelUnitsToPixels(int32_t(v), 96), -15, 0),
      INT_CASE(c.PixelsToModelUnits(int32_t(v), 96), 97, 1455),
      INT_CASE(c.PixelsToModelUnits(int32_t(v), 96), -1, -15),
      INT_CASE(c.PixelsToModelUnits(int32_t(v), 0), 100, 0),
      INT_CASE(c.PixelsToModelUnits(int32_t(v), 120), 1, 12),
      INT_CASE(c.PixelsToModelUnits(int32_t(v)), 96, 1440),  // the converter's own DPI
      INT_CASE(c.PointsToModelUnits(int32_t(v)), -12, -240),
      INT_CASE(c.DocumentsToModelUnits(int32_t(v)), -7, -33),
      INT_CASE(c.DocumentsToModelUnits(int32_t(v)), 300, 1440),
      INT_CASE(c.ModelUnitsToHundredthsOfInch(int32_t(v)), 1439, 99),
      INT_CASE(c.ModelUnitsToHundredthsOfInch(int32_t(v)), -1439, -99),
      INT_CASE(c.HundredthsOfInchToModelUnits(int32_t(v)), 101, 1454),
      INT_CASE(c.HundredthsOfMillimeterToModelUnits(int32_t(v)), 2540, 1440),
      INT_CASE(c.HundredthsOfMillimeterToModelUnits(int32_t(v)), -1, 0),
      INT_CASE(c.HundredthsOfMillimeterToModelUnitsRound(int32_t(v)), 1, 1),
      INT_CASE(c.HundredthsOfMillimeterToModelUnitsRound(int32_t(v)), -1, -1),
      INT_CASE(c.EmuToModelUnits(int32_t(v)), 12700, 20),
      INT_CASE(c.EmuToModelUnits(int32_t(v)), -634, 0),
      INT_CASE(c.EmuToModelUnitsL(v), 914400LL * 100000, 144000000),
      INT_CASE(c.ModelUnitsToEmu(int32_t(v)), -20, -12700),
      INT_CASE(c.ModelUnitsToEmuL(v), 4000000, 2540000000LL),
      INT_CASE(c.ModelUnitsToEmuF(float(v)), 3, 1905),
      INT_CASE(c.FDToModelUnits(int32_t(v)), 65536, 60000),
      INT_CASE(c.FDToModelUnits(int32_t(v)), 1, 0),
      INT_CASE(c.FDToModelUnits(int32_t(v)), -65536 * 90, -5400000),
      INT_CASE(c.ModelUnitsToFD(int32_t(v)), 60000, 65536),
      INT_CASE(c.ModelUnitsToFD(int32_t(v)), -1, -1),
      INT_CASE(c.DegreeToModelUnits(float(v) / 2), 1, 30000),
      INT_CASE(c.ModelUnitsToDegree(int32_t(v)), 89999, 1),
      INT_CASE(c.ModelUnitsToDegree(int32_t(v)), -89999, -1),
      INT_CASE(c.TwipsToModelUnits(int32_t(v)), -5, -5),
      INT_CASE(c.AdjAngleToModelUnits(int32_t(v)), 21600, 21600),
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Convert(Converter(), c.Input), c.Expected) << c.Name << " of " << c.Input;
}

TEST(TdxDocumentModelUnitTwipsConverter, FloatConversionsKeepFractions) {
  // No 0.99 is added to float pixels: -7.5 / 15 stays -0.5. Rounded points go to the nearest whole
  // number, and halves to the even one: 250 / 20 = 12.5 gives 12, 270 / 20 = 13.5 gives 14.
  const FloatCase cases[] = {
      FLOAT_CASE(c.CentimetersToModelUnitsF(v), 2.54f, 1440),
      FLOAT_CASE(c.ModelUnitsToCentimetersF(v), 1440, 2.54f),
      FLOAT_CASE(c.MillimetersToModelUnitsF(v), 25.4f, 1440),
      FLOAT_CASE(c.ModelUnitsToMillimetersF(v), -1440, -25.4f),
      FLOAT_CASE(c.InchesToModelUnitsF(v), 0.5f, 720),
      FLOAT_CASE(c.ModelUnitsToInchesF(v), 360, 0.25f),
      FLOAT_CASE(c.PicasToModelUnitsF(v), 1.5f, 360),
      FLOAT_CASE(c.PointsToModelUnitsF(v), 10.5f, 210),
      FLOAT_CASE(c.ModelUnitsToPointsF(v), 250, 12.5f),
      FLOAT_CASE(c.ModelUnitsToPointsFRound(v), 250, 12),  // ties to even
      FLOAT_CASE(c.ModelUnitsToPointsFRound(v), 270, 14),
      FLOAT_CASE(c.ModelUnitsToPixelsF(v, 96), 15, 1),
      FLOAT_CASE(c.ModelUnitsToPixelsF(v, 96), -7.5f, -0.5f),
      FLOAT_CASE(c.DocumentsToModelUnitsF(v), 1, 4.8f),
      FLOAT_CASE(c.ModelUnitsToDocumentsF(v), 24, 5),
      FLOAT_CASE(c.EmuToModelUnitsF(int32_t(v)), 3175, 5),
      FLOAT_CASE(c.ModelUnitsToDegreeF(int32_t(v)), 90000, 1.5f),
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(c.Convert(Converter(), c.Input), c.Expected) << c.Name << " of " << c.Input;
  // 10800000 / 60000 is 180 degrees, hence pi.
  EXPECT_FLOAT_EQ(Converter().ModelUnitsToRadians(10800000), 3.14159265f);
}

TEST(TdxDocumentModelUnitTwipsConverter, SizesConvertMemberByMember) {
  const auto& c = Converter();
  // Each side uses its own DPI: 96 x 1440 / 96 = 1440 and -48 x 1440 / 192 = -360.
  EXPECT_EQ(c.PixelsToModelUnits(TSize{96, -48}, 96, 192), (TSize{1440, -360}));
  // The overload for a single number differs: there a zero DPI gives 0.
  EXPECT_EQ(c.PixelsToModelUnits(TSize{7, 9}, 0, 0), (TSize{7, 9}));  // a zero DPI counts as 1440
  EXPECT_EQ(c.HundredthsOfMillimeterToModelUnits(TSize{2540, -2540}), (TSize{1440, -1440}));
  // One twip is 1.76 hundredths of a millimeter and is cut to 1.
  EXPECT_EQ(c.ModelUnitsToHundredthsOfMillimeter(TSize{1440, 1}), (TSize{2540, 1}));
  EXPECT_EQ(c.DocumentsToModelUnits(TSize{-7, 5}), (TSize{-33, 24}));
  EXPECT_EQ(c.ModelUnitsToHundredthsOfInch(TSize{1439, 72}), (TSize{99, 5}));
}

TEST(TdxDocumentModelUnitTwipsConverter, ValuesBeyondTheIntegerRangeDoNotOverflow) {
  const auto& c = Converter();
  EXPECT_EQ(c.ModelUnitsToPixels(INT32_MAX, 1e9f), INT32_MAX);  // saturates
  // Half the 64-bit range times 635 EMU per twip is too large, so the product has to be limited
  // before it wraps.
  EXPECT_EQ(c.ModelUnitsToEmuL(INT64_MAX / 2), INT64_MAX);
  EXPECT_EQ(c.PixelsToModelUnits(INT32_MIN, 0.001f), INT32_MIN);
  // 214748364 points x 20 is about 4.29e9, twice what an int32_t holds.
  EXPECT_EQ(c.PointsToModelUnits(INT32_MAX / 10), INT32_MAX);
  EXPECT_EQ(c.ModelUnitsToEmu(INT32_MIN / 100), INT32_MIN);
  // The rounded value passes through a 64-bit integer, whose upper limit caps the result.
  EXPECT_EQ(c.ModelUnitsToPointsFRound(1e30f), static_cast<float>(INT64_MAX));
}

TEST(TdxDocumentModelUnitToLayoutUnitConverter, EachLayoutUnitConvertsBothWays) {
  const auto& c = Converter();
  auto pixels = c.CreateConverterToLayoutUnits(TdxDocumentLayoutUnit::Pixel, 96);
  EXPECT_EQ(pixels->ToLayoutUnits(1440), 96);
  // The integer overload follows the pixel rule with its 0.99; the float overload below divides
  // exactly, 720 / 15 = 48.
  EXPECT_EQ(pixels->ToLayoutUnits(-1440), -95);
  EXPECT_EQ(pixels->ToModelUnits(96), 1440);
  EXPECT_FLOAT_EQ(pixels->ToLayoutUnits(720.0f), 48.0f);
  EXPECT_FLOAT_EQ(pixels->ToModelUnits(1.0f), 15.0f);

  TdxDocumentModelTwipsToLayoutPixelsConverter noDpi(0);
  // With a zero DPI the way back to model units would divide by zero; it yields 0 instead.
  for (int32_t v : {0, 1, -1, 100000}) EXPECT_EQ(noDpi.ToModelUnits(v), 0);
  EXPECT_EQ(noDpi.ToModelUnits(5.0f), 0.0f);

  auto documents = c.CreateConverterToLayoutUnits(TdxDocumentLayoutUnit::Document, 96);
  EXPECT_EQ(documents->ToLayoutUnits(1440), 300);
  // -23 / 4.8 is -4.79 and is cut toward zero.
  EXPECT_EQ(documents->ToLayoutUnits(-23), -4);
  EXPECT_EQ(documents->ToModelUnits(-7), -33);
  EXPECT_FLOAT_EQ(documents->ToLayoutUnits(24.0f), 5.0f);

  // Layout twips equal model twips, so numbers pass unchanged and the DPI can be left out.
  auto twips = c.CreateConverterToLayoutUnits(TdxDocumentLayoutUnit::Twip);
  EXPECT_EQ(twips->ToLayoutUnits(-17), -17);
  EXPECT_EQ(twips->ToModelUnits(17), 17);
}

TEST(TdxDpiSupport, ConstructorsSetTheDpis) {
  const TdxDpiSupport two(120, 144);
  EXPECT_EQ(two.ScreenDpiX(), 120);
  EXPECT_EQ(two.ScreenDpiY(), 144);
  // Without a third argument the general DPI equals the horizontal one.
  EXPECT_EQ(two.ScreenDpi(), 120);
  const TdxDpiSupport three(120, 144, 72);
  EXPECT_EQ(three.ScreenDpi(), 72);
  const TdxDpiSupport screen;
  // The screen's values differ between machines, so they are compared with the global functions
  // rather than with fixed numbers.
  EXPECT_EQ(screen.ScreenDpi(), GetScreenDpi());
  EXPECT_EQ(screen.ScreenDpiX(), GetScreenDpiX());
  EXPECT_EQ(screen.ScreenDpiY(), GetScreenDpiY());
  EXPECT_GT(GetScreenDpi(), 0);
}

TEST(TdxUnitConverter, PairsConvertThroughTheModelConverter) {
  const TdxCentimetersToModelUnitsConverter cm(&Converter());
  const TdxInchesToModelUnitsConverter in(&Converter());
  const TdxMillimetersToModelUnitsConverter mm(&Converter());
  const TdxPointsToModelUnitsConverter pt(&Converter());
  const TdxDocumentsToModelUnitsConverter doc(&Converter());
  const struct {
    const TdxUnitConverter* Converter;
    float Units;
    float ModelUnits;
  } cases[] = {{&cm, 2.54f, 1440}, {&in, 1, 1440}, {&mm, 25.4f, 1440}, {&pt, 12, 240}, {&doc, 300, 1440}};
  for (const auto& c : cases) {
    // Mind the direction: ToUnits takes the named unit and returns model units, 2.54 cm giving
    // 1440, and FromUnits goes back.
    EXPECT_FLOAT_EQ(c.Converter->ToUnits(c.Units), c.ModelUnits);
    EXPECT_FLOAT_EQ(c.Converter->FromUnits(c.ModelUnits), c.Units);
  }
}
