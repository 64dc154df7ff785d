#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/TestSupport.h"
#include "richedit/layout/FloatingObjectPositionCalculators.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// A letter page in layout twips: 12240 x 15840 with one-inch margins, a two-column layout whose
// second column is current, the anchor at x 5000 of a row at y 3000.
TdxFloatingObjectTargetPlacementInfo LetterPage() {
  TdxFloatingObjectTargetPlacementInfo info;
  info.FPageBounds = TRect{0, 0, 12240, 15840};
  info.FPageClientBounds = TRect{1440, 1440, 10800, 14400};
  info.FColumnBounds = TRect{6300, 2000, 10800, 14400};  // below the client top
  info.FOriginalColumnBounds = info.FColumnBounds;
  info.FOriginX = 7000;
  info.FOriginY = 3000;
  return info;
}

struct TdxFrameLocation : IdxParagraphFrameLocation {
  int32_t FX = 0, FY = 0, FWidth = 0, FHeight = 0;
  TdxParagraphFrameHorizontalPositionAlignment FHorizontalAlignment =
      TdxParagraphFrameHorizontalPositionAlignment::None;
  TdxParagraphFrameVerticalPositionAlignment FVerticalAlignment =
      TdxParagraphFrameVerticalPositionAlignment::None;
  TdxParagraphFrameHorizontalPositionType FHorizontalType = TdxParagraphFrameHorizontalPositionType::Page;
  TdxParagraphFrameVerticalPositionType FVerticalType = TdxParagraphFrameVerticalPositionType::Page;
  int32_t X() const override { return FX; }
  int32_t Y() const override { return FY; }
  TdxParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const override {
    return FHorizontalAlignment;
  }
  TdxParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const override {
    return FVerticalAlignment;
  }
  TdxParagraphFrameHorizontalPositionType HorizontalPositionType() const override { return FHorizontalType; }
  TdxParagraphFrameVerticalPositionType VerticalPositionType() const override { return FVerticalType; }
  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
};

const TdxDocumentModelTwipsToLayoutTwipsConverter TwipsConverter;
const TdxDocumentModelTwipsToLayoutDocumentsConverter DocumentsConverter;

}  // namespace

TEST(TdxFloatingObjectHorizontalPositionCalculator, PercentOffsetsMeasureFromTheirReference) {
  const TdxFloatingObjectHorizontalPositionCalculator calculator(&TwipsConverter);
  const TdxFloatingObjectTargetPlacementInfo info = LetterPage();
  TdxExplicitFloatingObjectLocation location;
  location.SetPercentOffsetX(50000);
  location.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Margin);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 1000), (1440 + 10800) / 2);
  // Half a right margin (1440 / 2) left of the client area's right edge.
  location.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::RightMargin);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 1000), 10800 - 720);
  // A percent wins over the plain offset; without one the offset counts.
  location.SetOffsetX(333);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 1000), 10800 - 720);
  location.SetPercentOffsetX(0);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 1000), 10800 + 333);
}

TEST(TdxFloatingObjectHorizontalPositionCalculator, RelativeWidthIsAShareOfItsBase) {
  const TdxFloatingObjectHorizontalPositionCalculator horizontal(&TwipsConverter);
  const TdxFloatingObjectVerticalPositionCalculator vertical(&TwipsConverter);
  TdxFloatingObjectTargetPlacementInfo info = LetterPage();
  info.FPageBounds.Right = 12241;  // an odd page width: the half is truncated
  TdxExplicitFloatingObjectLocation location;
  location.SetActualWidth(777);
  location.SetActualHeight(555);
  EXPECT_EQ(horizontal.CalculateAbsoluteFloatingObjectWidth(location, info), 777);
  location.SetUseRelativeWidth(true);
  location.SetRelativeWidth(
      TdxFloatingObjectRelativeWidth::Create(TdxFloatingObjectRelativeFromHorizontal::Page, 50000));
  EXPECT_EQ(horizontal.CalculateAbsoluteFloatingObjectWidth(location, info), 6120);
  location.SetRelativeWidth(
      TdxFloatingObjectRelativeWidth::Create(TdxFloatingObjectRelativeFromHorizontal::RightMargin, 100000));
  EXPECT_EQ(horizontal.CalculateAbsoluteFloatingObjectWidth(location, info), 12241 - 10800);
  // A zero share means the actual width.
  location.SetRelativeWidth(
      TdxFloatingObjectRelativeWidth::Create(TdxFloatingObjectRelativeFromHorizontal::Page, 0));
  EXPECT_EQ(horizontal.CalculateAbsoluteFloatingObjectWidth(location, info), 777);

  location.SetUseRelativeHeight(true);
  location.SetRelativeHeight(
      TdxFloatingObjectRelativeHeight::Create(TdxFloatingObjectRelativeFromVertical::BottomMargin, 25000));
  EXPECT_EQ(vertical.CalculateAbsoluteFloatingObjectHeight(location, info), 360);
  location.SetUseRelativeHeight(false);
  EXPECT_EQ(vertical.CalculateAbsoluteFloatingObjectHeight(location, info), 555);
}

TEST(TdxFloatingObjectHorizontalPositionCalculator, AlignmentsUseTheirRectangles) {
  const TdxFloatingObjectHorizontalPositionCalculator calculator(&DocumentsConverter);
  TdxFloatingObjectTargetPlacementInfo info;
  info.FPageBounds = TRect{0, 0, 2550, 3300};  // 8.5 x 11 inches in documents
  info.FPageClientBounds = TRect{300, 300, 2250, 3000};
  info.FOriginX = 1000;
  TdxExplicitFloatingObjectLocation location;
  location.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
  location.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Center);
  // 2 inches: 2880 twips, 600 documents; centre 1275 - 300.
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 2880), 975);
  // 2885 twips are 601 documents: 1275 - 300.5 truncates to 974.
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 2885), 974);
  location.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Character);
  location.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Right);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 2880), 1000 - 600);
  location.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Outside);
  location.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Margin);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 2880), 2250 - 600);
}

TEST(TdxFloatingObjectVerticalPositionCalculator, PercentOffsetOfTheBottomMarginMeasuresUpward) {
  const TdxFloatingObjectVerticalPositionCalculator calculator(&TwipsConverter);
  const TdxFloatingObjectTargetPlacementInfo info = LetterPage();
  TdxExplicitFloatingObjectLocation location;
  location.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::BottomMargin);
  location.SetPercentOffsetY(50000);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectY(location, info, 100), 15840 - 720);
  location.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Margin);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectY(location, info, 100), 2000 + 6480);
}

// A point turned into an offset and laid out again stays where it was, for every type.
TEST(TdxFloatingObjectPositionCalculators, PointToOffsetAndBackKeepsThePoint) {
  const TdxFloatingObjectTargetPlacementInfo info = LetterPage();
  for (const TdxDocumentModelUnitToLayoutUnitConverter* converter :
       {static_cast<const TdxDocumentModelUnitToLayoutUnitConverter*>(&TwipsConverter),
        static_cast<const TdxDocumentModelUnitToLayoutUnitConverter*>(&DocumentsConverter)}) {
    // Model units to layout units and back lose at most one layout unit.
    const int32_t tolerance = converter == &TwipsConverter ? 0 : 1;
    const TdxFloatingObjectHorizontalPositionCalculator horizontal(converter);
    const TdxFloatingObjectVerticalPositionCalculator vertical(converter);
    for (int32_t type = 0;
         type <= static_cast<int32_t>(TdxRichEditShapeRelativeHorizontalPosition::OutsideMargin); ++type) {
      SCOPED_TRACE(type);
      for (int32_t point : {2345, 9000, 14000}) {
        TdxExplicitFloatingObjectLocation location;
        location.SetHorizontalPositionType(static_cast<TdxRichEditShapeRelativeHorizontalPosition>(type));
        location.SetVerticalPositionType(static_cast<TdxRichEditShapeRelativeVerticalPosition>(type));
        location.SetOffsetX(
            horizontal.CalculateFloatingObjectOffsetX(location.HorizontalPositionType(), point, info));
        location.SetOffsetY(
            vertical.CalculateFloatingObjectOffsetY(location.VerticalPositionType(), point, info));
        EXPECT_LE(std::abs(horizontal.CalculateAbsoluteFloatingObjectX(location, info, 100) - point),
                  tolerance);
        EXPECT_LE(std::abs(vertical.CalculateAbsoluteFloatingObjectY(location, info, 100) - point),
                  tolerance);
      }
    }
    const TdxParagraphFrameHorizontalPositionCalculator frameHorizontal(converter);
    const TdxParagraphFrameVerticalPositionCalculator frameVertical(converter);
    for (int32_t type = 0; type <= 2; ++type) {
      SCOPED_TRACE(type);
      TdxFrameLocation location;
      location.FHorizontalType = static_cast<TdxParagraphFrameHorizontalPositionType>(type);
      location.FVerticalType = static_cast<TdxParagraphFrameVerticalPositionType>(type);
      location.FX = frameHorizontal.CalculateFloatingObjectOffsetX(location.FHorizontalType, 9000, info);
      location.FY = frameVertical.CalculateFloatingObjectOffsetY(location.FVerticalType, 9000, info);
      EXPECT_LE(std::abs(frameHorizontal.CalculateAbsoluteFloatingObjectX(location, info, 100) - 9000),
                tolerance);
      EXPECT_LE(std::abs(frameVertical.CalculateAbsoluteFloatingObjectY(location, info, 100) - 9000),
                tolerance);
    }
  }
}

TEST(TdxParagraphFramePositionCalculators, ZeroPositionMeansPlacedByAlignment) {
  const TdxParagraphFrameHorizontalPositionCalculator horizontal(&TwipsConverter);
  const TdxParagraphFrameVerticalPositionCalculator vertical(&TwipsConverter);
  const TdxFloatingObjectTargetPlacementInfo info = LetterPage();
  TdxFrameLocation location;
  location.FVerticalType = TdxParagraphFrameVerticalPositionType::Paragraph;
  EXPECT_EQ(vertical.CalculateAbsoluteFloatingObjectY(location, info, 500), 3000);
  location.FVerticalAlignment = TdxParagraphFrameVerticalPositionAlignment::Outside;
  EXPECT_EQ(vertical.CalculateAbsoluteFloatingObjectY(location, info, 500), 3000 - 500);
  // Centred in the column with integer halves: (6300 + 10801) div 2 - 1001 div 2.
  TdxFloatingObjectTargetPlacementInfo odd = info;
  odd.FOriginalColumnBounds.Right = 10801;
  location.FHorizontalType = TdxParagraphFrameHorizontalPositionType::Column;
  location.FHorizontalAlignment = TdxParagraphFrameHorizontalPositionAlignment::Center;
  EXPECT_EQ(horizontal.CalculateAbsoluteFloatingObjectX(location, odd, 1001), 8550 - 500);
  // Frames put Inside at the right and Outside at the left.
  location.FHorizontalAlignment = TdxParagraphFrameHorizontalPositionAlignment::Inside;
  EXPECT_EQ(horizontal.CalculateAbsoluteFloatingObjectX(location, info, 1000), 10800 - 1000);
  location.FHorizontalAlignment = TdxParagraphFrameHorizontalPositionAlignment::Outside;
  EXPECT_EQ(horizontal.CalculateAbsoluteFloatingObjectX(location, info, 1000), 6300);
  location.FX = 200;
  EXPECT_EQ(horizontal.CalculateAbsoluteFloatingObjectX(location, info, 1000), 6500);
}

TEST(TdxFloatingObjectPositionCalculators, ValuesOutsideTheirEnumerationRaiseTheInternalError) {
  const TdxFloatingObjectHorizontalPositionCalculator horizontal(&TwipsConverter);
  const TdxFloatingObjectVerticalPositionCalculator vertical(&TwipsConverter);
  const TdxParagraphFrameVerticalPositionCalculator frame(&TwipsConverter);
  const TdxFloatingObjectTargetPlacementInfo info = LetterPage();
  const String message = u"An internal error occurred";
  EXPECT_THROW_MESSAGE(
      horizontal.CalculateAlignedX(TdxRichEditShapeHorizontalAlignment::None, info.FPageBounds, 10),
      EdxRichEditException, message);
  EXPECT_THROW_MESSAGE(horizontal.CalculateFloatingObjectOffsetX(
                           static_cast<TdxRichEditShapeRelativeHorizontalPosition>(8), 0, info),
                       EdxRichEditException, message);
  TdxExplicitFloatingObjectLocation location;
  location.SetVerticalPositionType(static_cast<TdxRichEditShapeRelativeVerticalPosition>(9));
  EXPECT_THROW_MESSAGE(vertical.CalculateAbsoluteFloatingObjectY(location, info, 10), EdxRichEditException,
                       message);
  EXPECT_THROW_MESSAGE(frame.CalculateAlignedY(static_cast<TdxParagraphFrameVerticalPositionAlignment>(7),
                                               info.FPageBounds, 10),
                       EdxRichEditException, message);
}

TEST(TdxFloatingObjectPositionCalculators, HugeOffsetsSaturateInsteadOfWrapping) {
  const TdxFloatingObjectHorizontalPositionCalculator calculator(&TwipsConverter);
  TdxFloatingObjectTargetPlacementInfo info = LetterPage();
  TdxExplicitFloatingObjectLocation location;
  location.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Margin);
  location.SetOffsetX(INT32_MAX);
  EXPECT_EQ(calculator.CalculateAbsoluteFloatingObjectX(location, info, 10), INT32_MAX);
}
