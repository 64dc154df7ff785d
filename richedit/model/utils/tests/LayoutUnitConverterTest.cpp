/*
 * Checks conversions between layout units and pixels, twips, points and other units, for
 * converters whose layout unit is 1/300 inch, a twip (1/1440 inch) or a pixel at a given DPI.
 * Integer conversions run from tables: INT_CASE wraps a call in a lambda and Check applies it to
 * the test's converter. Float conversions and those of points, sizes and rectangles are compared
 * directly. The numbers pin down rounding, negative lengths and a zero DPI, which do not behave
 * alike in the three converters. The last test covers the factory and equality.
 */
#include <gtest/gtest.h>

#include <functional>

#include "richedit/model/utils/LayoutUnitConverter.h"

namespace {

struct IntCase {
  const char* Name;
  std::function<int64_t(const TdxDocumentLayoutUnitConverter&)> Convert;
  int64_t Expected;
};

// CALL has to name the converter c, because that is the lambda's parameter. Its source text
// becomes the case's name, so a failure prints the call that went wrong. The int64_t return type
// lets 32-bit and 64-bit overloads share one table without cutting large results.
#define INT_CASE(CALL, OUT)                                                             \
  IntCase {                                                                             \
#CALL, [](const TdxDocumentLayoutUnitConverter& c) -> int64_t { return CALL; }, OUT \
  }

void Check(const TdxDocumentLayoutUnitConverter& AConverter, std::initializer_list<IntCase> ACases) {
  for (const auto& c : ACases) EXPECT_EQ(c.Convert(AConverter), c.Expected) << c.Name;
}

}  // namespace

TEST(TdxDocumentLayoutUnitDocumentConverter, ConvertsWithThePixelRule) {
  const TdxDocumentLayoutUnitDocumentConverter converter(96, 96);
  // One unit is 0.32 pixel at 96 DPI yet gives 1, and -1 gives -1, so a tiny length does not
  // vanish. Towards twips and back the fraction is dropped: -23 twips are -4.79 units and give -4,
  // -7 units are -33.6 twips and give -33. The int32_t and int64_t braces select the overload, and
  // both 64-bit rows have results that do not fit in 32 bits.
  Check(converter, {
                       INT_CASE(c.LayoutUnitsToPixels(300, 96), 96),
                       INT_CASE(c.LayoutUnitsToPixels(1, 96), 1),
                       INT_CASE(c.LayoutUnitsToPixels(-1, 96), -1),
                       INT_CASE(c.LayoutUnitsToPixels(0, 96), 0),
                       INT_CASE(c.LayoutUnitsToPixels(-300, 96), -96),
                       INT_CASE(c.LayoutUnitsToPixels(300), 96),
                       INT_CASE(c.PixelsToLayoutUnits(96, 96), 300),
                       INT_CASE(c.PixelsToLayoutUnits(-1, 96), -3),
                       INT_CASE(c.PixelsToLayoutUnits(50, 0), 0),
                       INT_CASE(c.TwipsToLayoutUnits(int32_t{-23}), -4),
                       INT_CASE(c.TwipsToLayoutUnits(int64_t{1440} * 1000000000), int64_t{300} * 1000000000),
                       INT_CASE(c.LayoutUnitsToTwips(int32_t{-7}), -33),
                       INT_CASE(c.LayoutUnitsToTwips(int64_t{5000000000}), int64_t{24000000000}),
                       INT_CASE(c.PointsToLayoutUnits(-12), -50),
                       INT_CASE(c.PointsToLayoutUnits(7), 29),
                       INT_CASE(c.PointsToFontUnits(7), 29),
                       INT_CASE(c.LayoutUnitsToHundredthsOfInch(-5), -1),
                       INT_CASE(c.SnapToPixels(17, 96), 17),
                       INT_CASE(c.DocumentsToLayoutUnits(-17), -17),
                   });
  // 25 * 72 / 300 = 6 points, and the next line goes back the same way.
  EXPECT_FLOAT_EQ(converter.LayoutUnitsToPointsF(25), 6);
  EXPECT_FLOAT_EQ(converter.PointsToLayoutUnitsF(6), 25);
  // Font units equal layout units in this converter, so an inch, 25.4 mm, gives 300.
  EXPECT_FLOAT_EQ(converter.MillimetersToFontUnitsF(25.4f), 300);
  EXPECT_FLOAT_EQ(converter.InchesToFontUnitsF(0.5f), 150);
  EXPECT_FLOAT_EQ(converter.PixelsToLayoutUnitsF(1, 96), 3.125f);
  // The float overload also answers 0 for a zero DPI instead of dividing by it.
  EXPECT_EQ(converter.PixelsToLayoutUnitsF(1, 0), 0);
  // TSize and TRect count a zero DPI as the layout unit's own.
  EXPECT_EQ(converter.PixelsToLayoutUnits(TSize{5, -5}, 0, 0), (TSize{5, -5}));
  // A point has no such fallback: x, with its zero DPI, becomes 0, while y is 5 * 300 / 96 = 15.6,
  // cut to 15.
  EXPECT_EQ(converter.PixelsToLayoutUnits(TPoint{5, 5}, 0, 96), (TPoint{0, 15}));
}

TEST(TdxDocumentLayoutUnitTwipsConverter, ConvertsWithThePixelRuleFromTwips) {
  const TdxDocumentLayoutUnitTwipsConverter converter(96, 96);
  // A pixel is 15 twips at 96 DPI. Rounding is not symmetric about zero: 1 twip gives a whole
  // pixel, but -15 gives 0 and -30 gives -1. Snapping goes to the nearest pixel, so 20 (1.33
  // pixels) becomes 15 and 23 (1.53) becomes 30. With a zero DPI snapping returns its input.
  Check(converter, {
                       INT_CASE(c.LayoutUnitsToPixels(-15, 96), 0),
                       INT_CASE(c.LayoutUnitsToPixels(-16, 96), 0),
                       INT_CASE(c.LayoutUnitsToPixels(-30, 96), -1),
                       INT_CASE(c.LayoutUnitsToPixels(1, 96), 1),
                       INT_CASE(c.LayoutUnitsToPixels(1440, 96), 96),
                       INT_CASE(c.SnapToPixels(20, 96), 15),
                       INT_CASE(c.SnapToPixels(23, 96), 30),
                       INT_CASE(c.SnapToPixels(23, 0), 23),
                       INT_CASE(c.PixelsToLayoutUnits(96, 96), 1440),
                       INT_CASE(c.PixelsToLayoutUnits(7, 0), 0),
                       INT_CASE(c.DocumentsToLayoutUnits(-7), -33),
                       INT_CASE(c.PointsToLayoutUnits(-3), -60),
                       INT_CASE(c.LayoutUnitsToHundredthsOfInch(1439), 99),
                       INT_CASE(c.TwipsToLayoutUnits(int64_t{1} << 40), int64_t{1} << 40),
                       INT_CASE(c.LayoutUnitsToTwips(int32_t{-9}), -9),
                       INT_CASE(c.PointsToFontUnits(11), 11),
                   });
  const TRect rect{-3, 7, 100, 200};
  EXPECT_EQ(converter.PixelsToLayoutUnits(rect, 0, 0), rect);
  // Each axis uses its own DPI: a pixel is 15 twips across but 7.5 down, so the top, 7, is 52.5
  // and is cut to 52.
  EXPECT_EQ(converter.PixelsToLayoutUnits(rect, 96, 192), (TRect{-45, 52, 1500, 1500}));
  // One document unit is 4.8 twips, so 23 twips are 4.79 and give 4.
  EXPECT_EQ(converter.LayoutUnitsToDocuments(TRect{24, -24, 48, 23}), (TRect{5, -5, 10, 4}));
  EXPECT_EQ(converter.LayoutUnitsToPixels(TSize{1440, 1440}, 96, 192), (TSize{96, 192}));
  EXPECT_EQ(converter.DocumentsToLayoutUnits(TRectF{1, 2, 3, 4}), (TRectF{4.8f, 9.6f, 14.4f, 19.2f}));
  // A twip is 1/20 point; the scale for printing is the inverse.
  EXPECT_FLOAT_EQ(converter.FontSizeScale(), 0.05f);
  EXPECT_FLOAT_EQ(converter.FontSizeScaleForPrinting(), 20);
  // Font units are points here, not layout units: an inch gives 72 rather than 1440.
  EXPECT_FLOAT_EQ(converter.MillimetersToFontUnitsF(25.4f), 72);
  EXPECT_FLOAT_EQ(converter.DocumentsToFontUnitsF(25), 6);
  EXPECT_EQ(converter.GetGraphicsPageUnit(), TdxGraphicUnit::guPoint);
}

TEST(TdxDocumentLayoutUnitPixelsConverter, ConvertsAtItsOwnDpi) {
  const TdxDocumentLayoutUnitPixelsConverter converter(96, 96, 96);
  // Negative fractions are not dropped here: -1 document is -0.32 pixel and gives -1, and -1 point
  // is -1.33 and gives -2. Twips behave as in the twips converter's pixel conversion, 1 giving 1
  // and -15 giving 0.
  Check(converter, {
                       INT_CASE(c.DocumentsToLayoutUnits(300), 96),
                       INT_CASE(c.DocumentsToLayoutUnits(-1), -1),
                       INT_CASE(c.PointsToLayoutUnits(12), 16),
                       INT_CASE(c.PointsToLayoutUnits(-1), -2),
                       INT_CASE(c.LayoutUnitsToPixels(96, 192), 192),
                       INT_CASE(c.PixelsToLayoutUnits(192, 192), 96),
                       INT_CASE(c.PixelsToLayoutUnits(192, 0), 0),
                       INT_CASE(c.LayoutUnitsToTwips(int32_t{96}), 1440),
                       INT_CASE(c.LayoutUnitsToTwips(int64_t{-1}), -15),
                       INT_CASE(c.TwipsToLayoutUnits(int32_t{1}), 1),
                       INT_CASE(c.TwipsToLayoutUnits(int32_t{-15}), 0),
                       INT_CASE(c.TwipsToLayoutUnits(int64_t{1440}), 96),
                       INT_CASE(c.LayoutUnitsToHundredthsOfInch(48), 50),
                       INT_CASE(c.SnapToPixels(7, 96), 7),
                   });
  EXPECT_EQ(converter.LayoutUnitsToDocuments(TRect{96, 0, -96, 1}), (TRect{300, 0, -300, 3}));
  // 72 points over 96 pixels to the inch.
  EXPECT_FLOAT_EQ(converter.FontSizeScale(), 0.75f);
  EXPECT_FLOAT_EQ(converter.LayoutUnitsToPointsF(96), 72);
  EXPECT_EQ(converter.GetGraphicsPageUnit(), TdxGraphicUnit::guPixel);

  // With a DPI of zero the converter must still answer: twips, pixels and the font scale come out
  // as 0.
  const TdxDocumentLayoutUnitPixelsConverter noDpi(0);
  EXPECT_EQ(noDpi.LayoutUnitsToTwips(int32_t{96}), 0);
  EXPECT_EQ(noDpi.LayoutUnitsToPixels(96, 96), 0);
  EXPECT_EQ(noDpi.LayoutUnitsToDocuments(TRect{1, 2, 3, 4}), (TRect{1, 2, 3, 4}));  // zero counts as 300
  EXPECT_EQ(noDpi.FontSizeScale(), 0);
}

TEST(TdxDocumentLayoutUnitConverter, FactoryAndEquality) {
  // The DPI argument shows in Dpi() for the pixel unit; the document and twip converters report
  // the fixed 300 and 1440.
  auto pixels96 = TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Pixel, 96);
  auto pixels120 = TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Pixel, 120);
  auto pixels96b = TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Pixel, 96);
  auto document = TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Document, 96);
  auto document2 = TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Document, 120);
  auto twips = TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Twip, 96);
  EXPECT_EQ(pixels120->Dpi(), 120);
  EXPECT_EQ(document->Dpi(), 300);
  EXPECT_EQ(twips->Dpi(), 1440);
  // Equality goes by unit and DPI, not by object. The document converters are equal although one
  // was made with 96 and the other with 120.
  EXPECT_FALSE(pixels96->Equals(pixels120.get()));
  EXPECT_TRUE(pixels96->Equals(pixels96b.get()));
  EXPECT_TRUE(document->Equals(document2.get()));
  EXPECT_TRUE(twips->Equals(twips.get()));
  EXPECT_FALSE(twips->Equals(document.get()));
  // Null is a valid argument and equals no converter.
  EXPECT_FALSE(twips->Equals(nullptr));
}
