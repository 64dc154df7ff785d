#include "richedit/layout/FloatingObjectPositionCalculators.h"

#include <algorithm>
#include <limits>

#include "platform/core/Math.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Offsets read from a file may be anything: sums are taken in 64 bits and held to 32.
int32_t SaturateToInt32(int64_t AValue) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t SaturateToInt32(double AValue) { return SaturateToInt32(platform::Trunc(AValue)); }

// The share APercent (thousandths of a percent) of ABase, cut toward zero.
int32_t PercentOf(int32_t ABase, int32_t APercent) {
  return SaturateToInt32(static_cast<double>(APercent) / 100000.0 * static_cast<double>(ABase));
}

int32_t RelativeSize(int32_t ABase, int32_t AShare) {
  return SaturateToInt32(static_cast<double>(ABase) * static_cast<double>(AShare) / 100000.0);
}

int32_t Difference(int32_t A, int32_t B) { return SaturateToInt32(static_cast<int64_t>(A) - B); }

}  // namespace

// TdxMergedFrameLocation

// A frame of any size or place the model holds is held to the layout's lengths: a model unit is
// never finer than a layout unit, so the limit in model units keeps the layout's within it too.
namespace {
int32_t HeldFrameOffset(int32_t AValue) { return LayoutLength(AValue); }
int32_t HeldFrameSize(int32_t AValue) { return std::clamp(AValue, 0, MaxLayoutLength); }
}  // namespace

int32_t TdxMergedFrameLocation::X() const { return HeldFrameOffset(FProperties.X()); }
int32_t TdxMergedFrameLocation::Y() const { return HeldFrameOffset(FProperties.Y()); }
TdxParagraphFrameHorizontalPositionAlignment TdxMergedFrameLocation::HorizontalPositionAlignment() const {
  return FProperties.HorizontalPositionAlignment();
}
TdxParagraphFrameVerticalPositionAlignment TdxMergedFrameLocation::VerticalPositionAlignment() const {
  return FProperties.VerticalPositionAlignment();
}
TdxParagraphFrameHorizontalPositionType TdxMergedFrameLocation::HorizontalPositionType() const {
  return FProperties.HorizontalPositionType();
}
TdxParagraphFrameVerticalPositionType TdxMergedFrameLocation::VerticalPositionType() const {
  return FProperties.VerticalPositionType();
}
int32_t TdxMergedFrameLocation::Width() const { return HeldFrameSize(FProperties.Width()); }
int32_t TdxMergedFrameLocation::Height() const { return HeldFrameSize(FProperties.Height()); }

// TdxFloatingObjectHorizontalPositionCalculator

int32_t TdxFloatingObjectHorizontalPositionCalculator::CalculateAlignedX(
    TdxRichEditShapeHorizontalAlignment AAlignment, const TRect& ABounds, int32_t AWidth) const {
  switch (AAlignment) {
    case TdxRichEditShapeHorizontalAlignment::Left:
    case TdxRichEditShapeHorizontalAlignment::Inside:
      return ABounds.Left;
    case TdxRichEditShapeHorizontalAlignment::Center:
      return SaturateToInt32((static_cast<double>(ABounds.Left) + ABounds.Right) / 2.0 -
                             static_cast<double>(FUnitConverter->ToLayoutUnits(AWidth)) / 2.0);
    case TdxRichEditShapeHorizontalAlignment::Right:
    case TdxRichEditShapeHorizontalAlignment::Outside:
      return Difference(ABounds.Right, FUnitConverter->ToLayoutUnits(AWidth));
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

int32_t TdxFloatingObjectHorizontalPositionCalculator::GetHorizontalOrigin(
    TdxRichEditShapeRelativeHorizontalPosition AType,
    const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  using T = TdxRichEditShapeRelativeHorizontalPosition;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  switch (AType) {
    case T::Page:
    case T::LeftMargin:
    case T::InsideMargin:
      return page.Left;
    case T::Character:
      return AInfo.FOriginX;
    case T::Column:
      return AInfo.FColumnBounds.Left;
    case T::Margin:
      return client.Left;
    case T::RightMargin:
    case T::OutsideMargin:
      return client.Right;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

TRect TdxFloatingObjectHorizontalPositionCalculator::GetAlignBounds(
    TdxRichEditShapeRelativeHorizontalPosition AType,
    const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  using T = TdxRichEditShapeRelativeHorizontalPosition;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  switch (AType) {
    case T::Page:
      return page;
    case T::Character:
      return TRect{AInfo.FOriginX, 0, AInfo.FOriginX, 0};
    case T::Column:
      return AInfo.FOriginalColumnBounds;
    case T::Margin:
      return client;
    case T::LeftMargin:
    case T::InsideMargin:
      return TRect{page.Left, page.Top, client.Left, page.Bottom};
    case T::RightMargin:
    case T::OutsideMargin:
      return TRect{client.Right, page.Top, page.Right, page.Bottom};
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

int32_t TdxFloatingObjectHorizontalPositionCalculator::GetPercentBaseWidth(
    TdxRichEditShapeRelativeHorizontalPosition AType,
    const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  using T = TdxRichEditShapeRelativeHorizontalPosition;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  int32_t extent = 0;
  switch (AType) {
    case T::Page:
      extent = Difference(page.Right, page.Left);
      break;
    case T::Character:
    case T::Column:
    case T::Margin:
      extent = Difference(client.Right, client.Left);
      break;
    case T::LeftMargin:
    case T::OutsideMargin:
      extent = Difference(client.Left, page.Left);
      break;
    // Zero or negative: a positive percent measures leftward from the client area's right edge.
    case T::RightMargin:
    case T::InsideMargin:
      extent = Difference(client.Right, page.Right);
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return FUnitConverter->ToModelUnits(extent);
}

int32_t TdxFloatingObjectHorizontalPositionCalculator::GetRelativeBaseWidth(
    TdxFloatingObjectRelativeFromHorizontal AFrom, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  using F = TdxFloatingObjectRelativeFromHorizontal;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  int32_t extent = 0;
  switch (AFrom) {
    case F::Margin:
      extent = Difference(client.Right, client.Left);
      break;
    case F::Page:
      extent = Difference(page.Right, page.Left);
      break;
    case F::LeftMargin:
    case F::OutsideMargin:
      extent = Difference(client.Left, page.Left);
      break;
    case F::RightMargin:
    case F::InsideMargin:
      extent = Difference(page.Right, client.Right);
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return FUnitConverter->ToModelUnits(extent);
}

int32_t TdxFloatingObjectHorizontalPositionCalculator::CalculateAbsoluteFloatingObjectWidth(
    const IdxFloatingObjectLocation& ALocation,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  const TdxFloatingObjectRelativeWidth relative = ALocation.RelativeWidth();
  if (ALocation.UseRelativeWidth() && relative.FWidth != 0)
    return RelativeSize(GetRelativeBaseWidth(relative.FFrom, APlacementInfo), relative.FWidth);
  return ALocation.ActualWidth();
}

int32_t TdxFloatingObjectHorizontalPositionCalculator::CalculateAbsoluteFloatingObjectX(
    const IdxFloatingObjectLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AActualWidth) const {
  const TdxRichEditShapeRelativeHorizontalPosition type = ALocation.HorizontalPositionType();
  if (ALocation.HorizontalPositionAlignment() != TdxRichEditShapeHorizontalAlignment::None)
    return CalculateAlignedX(ALocation.HorizontalPositionAlignment(), GetAlignBounds(type, APlacementInfo),
                             AActualWidth);
  int32_t offset = ALocation.OffsetX();
  if (ALocation.PercentOffsetX() != 0)
    offset = PercentOf(GetPercentBaseWidth(type, APlacementInfo), ALocation.PercentOffsetX());
  return SaturateToInt32(static_cast<int64_t>(FUnitConverter->ToLayoutUnits(offset)) +
                         GetHorizontalOrigin(type, APlacementInfo));
}

int32_t TdxFloatingObjectHorizontalPositionCalculator::CalculateFloatingObjectOffsetX(
    TdxRichEditShapeRelativeHorizontalPosition AHorizontalPositionType, int32_t X,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  return FUnitConverter->ToModelUnits(
      Difference(X, GetHorizontalOrigin(AHorizontalPositionType, APlacementInfo)));
}

// TdxFloatingObjectVerticalPositionCalculator

int32_t TdxFloatingObjectVerticalPositionCalculator::CalculateAlignedY(
    TdxRichEditShapeVerticalAlignment AAlignment, const TRect& ABounds, int32_t AHeight) const {
  switch (AAlignment) {
    case TdxRichEditShapeVerticalAlignment::Top:
    case TdxRichEditShapeVerticalAlignment::Inside:
      return ABounds.Top;
    case TdxRichEditShapeVerticalAlignment::Center:
      return SaturateToInt32((static_cast<double>(ABounds.Top) + ABounds.Bottom) / 2.0 -
                             static_cast<double>(FUnitConverter->ToLayoutUnits(AHeight)) / 2.0);
    case TdxRichEditShapeVerticalAlignment::Bottom:
    case TdxRichEditShapeVerticalAlignment::Outside:
      return Difference(ABounds.Bottom, FUnitConverter->ToLayoutUnits(AHeight));
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

int32_t TdxFloatingObjectVerticalPositionCalculator::GetVerticalOrigin(
    TdxRichEditShapeRelativeVerticalPosition AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  using T = TdxRichEditShapeRelativeVerticalPosition;
  switch (AType) {
    case T::Page:
    case T::TopMargin:
    case T::InsideMargin:
      return AInfo.FPageBounds.Top;
    case T::Line:
    case T::Paragraph:
      return AInfo.FOriginY;
    case T::Margin:
      return AInfo.FColumnBounds.Top;
    case T::BottomMargin:
    case T::OutsideMargin:
      return AInfo.FPageBounds.Bottom;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

TRect TdxFloatingObjectVerticalPositionCalculator::GetAlignBounds(
    TdxRichEditShapeRelativeVerticalPosition AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  using T = TdxRichEditShapeRelativeVerticalPosition;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  switch (AType) {
    case T::Page:
      return page;
    case T::Line:
    case T::Paragraph:
      return TRect{0, AInfo.FOriginY, 0, AInfo.FOriginY};
    case T::Margin:
      return client;
    case T::TopMargin:
    case T::InsideMargin:
      return TRect{page.Left, page.Top, page.Right, client.Top};
    case T::BottomMargin:
    case T::OutsideMargin:
      return TRect{page.Left, client.Bottom, page.Right, page.Bottom};
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

int32_t TdxFloatingObjectVerticalPositionCalculator::GetPercentBaseHeight(
    TdxRichEditShapeRelativeVerticalPosition AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  using T = TdxRichEditShapeRelativeVerticalPosition;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  int32_t extent = 0;
  switch (AType) {
    case T::Page:
      extent = Difference(page.Bottom, page.Top);
      break;
    case T::Line:
    case T::Paragraph:
    case T::Margin:
      extent = Difference(client.Bottom, client.Top);
      break;
    case T::TopMargin:
    case T::InsideMargin:
    case T::OutsideMargin:
      extent = Difference(client.Top, page.Top);
      break;
    // Zero or negative: a positive percent measures upward from the page's bottom edge.
    case T::BottomMargin:
      extent = Difference(client.Bottom, page.Bottom);
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return FUnitConverter->ToModelUnits(extent);
}

int32_t TdxFloatingObjectVerticalPositionCalculator::GetRelativeBaseHeight(
    TdxFloatingObjectRelativeFromVertical AFrom, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  using F = TdxFloatingObjectRelativeFromVertical;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  int32_t extent = 0;
  switch (AFrom) {
    case F::Margin:
      extent = Difference(client.Bottom, client.Top);
      break;
    case F::Page:
      extent = Difference(page.Bottom, page.Top);
      break;
    case F::TopMargin:
    case F::InsideMargin:
    case F::OutsideMargin:
      extent = Difference(client.Top, page.Top);
      break;
    case F::BottomMargin:
      extent = Difference(page.Bottom, client.Bottom);
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return FUnitConverter->ToModelUnits(extent);
}

int32_t TdxFloatingObjectVerticalPositionCalculator::CalculateAbsoluteFloatingObjectHeight(
    const IdxFloatingObjectLocation& ALocation,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  const TdxFloatingObjectRelativeHeight relative = ALocation.RelativeHeight();
  if (ALocation.UseRelativeHeight() && relative.FHeight != 0)
    return RelativeSize(GetRelativeBaseHeight(relative.FFrom, APlacementInfo), relative.FHeight);
  return ALocation.ActualHeight();
}

int32_t TdxFloatingObjectVerticalPositionCalculator::CalculateAbsoluteFloatingObjectY(
    const IdxFloatingObjectLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AActualHeight) const {
  const TdxRichEditShapeRelativeVerticalPosition type = ALocation.VerticalPositionType();
  if (ALocation.VerticalPositionAlignment() != TdxRichEditShapeVerticalAlignment::None)
    return CalculateAlignedY(ALocation.VerticalPositionAlignment(), GetAlignBounds(type, APlacementInfo),
                             AActualHeight);
  int32_t offset = ALocation.OffsetY();
  if (ALocation.PercentOffsetY() != 0)
    offset = PercentOf(GetPercentBaseHeight(type, APlacementInfo), ALocation.PercentOffsetY());
  return SaturateToInt32(static_cast<int64_t>(FUnitConverter->ToLayoutUnits(offset)) +
                         GetVerticalOrigin(type, APlacementInfo));
}

int32_t TdxFloatingObjectVerticalPositionCalculator::CalculateFloatingObjectOffsetY(
    TdxRichEditShapeRelativeVerticalPosition AVerticalPositionType, int32_t Y,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  return FUnitConverter->ToModelUnits(
      Difference(Y, GetVerticalOrigin(AVerticalPositionType, APlacementInfo)));
}

// TdxParagraphFrameHorizontalPositionCalculator

int32_t TdxParagraphFrameHorizontalPositionCalculator::CalculateAlignedX(
    TdxParagraphFrameHorizontalPositionAlignment AAlignment, const TRect& ABounds, int32_t AWidth) const {
  using A = TdxParagraphFrameHorizontalPositionAlignment;
  switch (AAlignment) {
    case A::None:
    case A::Left:
    case A::Outside:
      return ABounds.Left;
    case A::Center:
      return SaturateToInt32((static_cast<int64_t>(ABounds.Left) + ABounds.Right) / 2 -
                             FUnitConverter->ToLayoutUnits(AWidth) / 2);
    case A::Right:
    case A::Inside:
      return Difference(ABounds.Right, FUnitConverter->ToLayoutUnits(AWidth));
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

int32_t TdxParagraphFrameHorizontalPositionCalculator::GetHorizontalOrigin(
    TdxParagraphFrameHorizontalPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  switch (AType) {
    case TdxParagraphFrameHorizontalPositionType::Page:
      return AInfo.FPageBounds.Left;
    case TdxParagraphFrameHorizontalPositionType::Column:
      return AInfo.FColumnBounds.Left;
    case TdxParagraphFrameHorizontalPositionType::Margin:
      return AInfo.FPageClientBounds.Left;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

int32_t TdxParagraphFrameHorizontalPositionCalculator::CalculateAbsoluteFloatingObjectX(
    const IdxParagraphFrameLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AActualWidth) const {
  const TdxParagraphFrameHorizontalPositionType type = ALocation.HorizontalPositionType();
  if (ALocation.X() != 0)
    return SaturateToInt32(static_cast<int64_t>(FUnitConverter->ToLayoutUnits(ALocation.X())) +
                           GetHorizontalOrigin(type, APlacementInfo));
  TRect bounds;
  switch (type) {
    case TdxParagraphFrameHorizontalPositionType::Page:
      bounds = APlacementInfo.FPageBounds;
      break;
    case TdxParagraphFrameHorizontalPositionType::Column:
      bounds = APlacementInfo.FOriginalColumnBounds;
      break;
    case TdxParagraphFrameHorizontalPositionType::Margin:
      bounds = APlacementInfo.FPageClientBounds;
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return CalculateAlignedX(ALocation.HorizontalPositionAlignment(), bounds, AActualWidth);
}

int32_t TdxParagraphFrameHorizontalPositionCalculator::CalculateFloatingObjectOffsetX(
    TdxParagraphFrameHorizontalPositionType AHorizontalPositionType, int32_t X,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  return FUnitConverter->ToModelUnits(
      Difference(X, GetHorizontalOrigin(AHorizontalPositionType, APlacementInfo)));
}

// TdxParagraphFrameVerticalPositionCalculator

int32_t TdxParagraphFrameVerticalPositionCalculator::CalculateAlignedY(
    TdxParagraphFrameVerticalPositionAlignment AAlignment, const TRect& ABounds, int32_t AHeight) const {
  using A = TdxParagraphFrameVerticalPositionAlignment;
  switch (AAlignment) {
    case A::None:
    case A::Top:
    case A::Inline:
    case A::Inside:
      return ABounds.Top;
    case A::Center:
      return SaturateToInt32((static_cast<int64_t>(ABounds.Top) + ABounds.Bottom) / 2 -
                             FUnitConverter->ToLayoutUnits(AHeight) / 2);
    case A::Bottom:
    case A::Outside:
      return Difference(ABounds.Bottom, FUnitConverter->ToLayoutUnits(AHeight));
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

int32_t TdxParagraphFrameVerticalPositionCalculator::GetVerticalOrigin(
    TdxParagraphFrameVerticalPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  switch (AType) {
    case TdxParagraphFrameVerticalPositionType::Page:
      return AInfo.FPageBounds.Top;
    case TdxParagraphFrameVerticalPositionType::Paragraph:
      return AInfo.FOriginY;
    case TdxParagraphFrameVerticalPositionType::Margin:
      return AInfo.FPageClientBounds.Top;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

int32_t TdxParagraphFrameVerticalPositionCalculator::CalculateAbsoluteFloatingObjectYCore(
    TdxParagraphFrameVerticalPositionType AType, int32_t AOffsetY,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  return SaturateToInt32(static_cast<int64_t>(FUnitConverter->ToLayoutUnits(AOffsetY)) +
                         GetVerticalOrigin(AType, APlacementInfo));
}

int32_t TdxParagraphFrameVerticalPositionCalculator::CalculateAbsoluteFloatingObjectY(
    const IdxParagraphFrameLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AActualHeight) const {
  const TdxParagraphFrameVerticalPositionType type = ALocation.VerticalPositionType();
  if (ALocation.Y() != 0) return CalculateAbsoluteFloatingObjectYCore(type, ALocation.Y(), APlacementInfo);
  TRect bounds;
  switch (type) {
    case TdxParagraphFrameVerticalPositionType::Page:
      bounds = APlacementInfo.FPageBounds;
      break;
    case TdxParagraphFrameVerticalPositionType::Paragraph:
      bounds = TRect{0, APlacementInfo.FOriginY, 0, APlacementInfo.FOriginY};
      break;
    case TdxParagraphFrameVerticalPositionType::Margin:
      bounds = APlacementInfo.FPageClientBounds;
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return CalculateAlignedY(ALocation.VerticalPositionAlignment(), bounds, AActualHeight);
}

int32_t TdxParagraphFrameVerticalPositionCalculator::CalculateFloatingObjectOffsetY(
    TdxParagraphFrameVerticalPositionType AVerticalPositionType, int32_t Y,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  return FUnitConverter->ToModelUnits(
      Difference(Y, GetVerticalOrigin(AVerticalPositionType, APlacementInfo)));
}
