/*
 * Turns the position and size settings of floating objects and paragraph frames into layout
 * coordinates, and coordinates back into model offsets. For floating objects, the two axis structs
 * choose which edge, rectangle or extent a relative type refers to, and the template calculator
 * does the arithmetic on what they return. Paragraph frames have two calculators of their own,
 * with their own rules for edges and rounding. A size has to be known before a position, because
 * centre and end alignment subtract it. An enum value that no case handles ends in
 * RaiseInternalError.
 */
#include "richedit/layout/FloatingObjectPositionCalculators.h"

#include <algorithm>
#include <limits>

#include "platform/core/Math.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Offsets read from a file may be anything: sums are taken in 64 bits and held to 32.
using platform::SaturateToInt32;
using platform::TruncToInt32;

// The share APercent (thousandths of a percent) of ABase, cut toward zero.
int32_t PercentOf(int32_t ABase, int32_t APercent) {
  // Used for percent offsets. The base carries a sign, so the result does too: 25000 of 12000 is
  // 0.25 * 12000 = 3000, and 50000 of -1800 is -900. The division comes first, unlike in
  // RelativeSize; the two orders can round differently next to a whole number, and the cut toward
  // zero would make that a difference of one unit, so they are not interchangeable.
  return TruncToInt32(static_cast<double>(APercent) / 100000.0 * static_cast<double>(ABase));
}

// Used for relative sizes, with the share in thousandths of a percent: 50000 of 9000 is 9000 *
// 50000 / 100000 = 4500. The product is formed in double because it would overflow 32 bits already
// at these ordinary values.
int32_t RelativeSize(int32_t ABase, int32_t AShare) {
  return TruncToInt32(static_cast<double>(ABase) * static_cast<double>(AShare) / 100000.0);
}

// Widening A alone is enough, as B is then promoted too. With A = 2000000000 and B = -2000000000
// the true result of 4000000000 is held at 2147483647 instead of wrapping to a negative extent.
int32_t Difference(int32_t A, int32_t B) { return SaturateToInt32(static_cast<int64_t>(A) - B); }

}  // namespace

// TdxMergedFrameLocation

// A frame of any size or place the model holds is held to the layout's lengths: a model unit is
// never finer than a layout unit, so the limit in model units keeps the layout's within it too.
namespace {
int32_t HeldFrameOffset(int32_t AValue) { return LayoutLength(AValue); }
// A negative size becomes 0, so centre and end alignment never push a frame the wrong way by
// subtracting a negative length.
int32_t HeldFrameSize(int32_t AValue) { return std::clamp(AValue, 0, MaxLayoutLength); }
}  // namespace

// Whether the value is exactly zero matters as much as its size: the frame calculators take a zero
// X or Y as a request to use the alignment.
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

// The axes' own rules

int32_t TdxFloatingObjectHorizontalAxis::Origin(TPositionType AType,
                                                const TdxFloatingObjectTargetPlacementInfo& AInfo) {
  using T = TdxRichEditShapeRelativeHorizontalPosition;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  // This is the x an offset is added to, and the one CalculateOffset subtracts again. Changing a
  // case here therefore moves both directions together, while alignment is unaffected because it
  // takes its rectangle from AlignBounds.
  switch (AType) {
    case T::Page:
    case T::LeftMargin:
    case T::InsideMargin:
      return page.Left;
    case T::Character:
      return AInfo.FOriginX;
    case T::Column:
      // Offsets count from FColumnBounds, while AlignBounds uses FOriginalColumnBounds. The two
      // differ when the position refers to another column than the current one.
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

// Gives the rectangle an alignment works within. The horizontal calculation reads just Left and
// Right, so the vertical values have no effect on the result.
TRect TdxFloatingObjectHorizontalAxis::AlignBounds(TPositionType AType,
                                                   const TdxFloatingObjectTargetPlacementInfo& AInfo) {
  using T = TdxRichEditShapeRelativeHorizontalPosition;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  switch (AType) {
    case T::Page:
      return page;
    case T::Character:
      // The rectangle has no width, so its start, centre and end are the same x. With the
      // character at 3000 and an object 800 layout units wide, Left gives 3000, Center 2600 and
      // Right 2200.
      return TRect{AInfo.FOriginX, 0, AInfo.FOriginX, 0};
    case T::Column:
      return AInfo.FOriginalColumnBounds;
    case T::Margin:
      return client;
    case T::LeftMargin:
    case T::InsideMargin:
      // The strip between the page edge and the client area. An object wider than the strip is not
      // shrunk: centred, it hangs over on both sides.
      return TRect{page.Left, page.Top, client.Left, page.Bottom};
    case T::RightMargin:
    case T::OutsideMargin:
      return TRect{client.Right, page.Top, page.Right, page.Bottom};
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

// Gives the extent that a percent offset is a share of, in layout units and with a sign. The share
// is later added to Origin for the same type, so the sign decides the direction of the move.
int32_t TdxFloatingObjectHorizontalAxis::PercentBaseExtent(
    TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) {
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
      // Character and Column measure the percent against the client width, although their origin
      // is the character or the column. With a client area from 1440 to 10440, a percent offset of
      // 10000 (10%) is 900 from that origin.
      extent = Difference(client.Right, client.Left);
      break;
    case T::LeftMargin:
    case T::OutsideMargin:
      extent = Difference(client.Left, page.Left);
      break;
    // Zero or negative: a positive percent measures leftward from the client area's right edge.
    case T::RightMargin:
    case T::InsideMargin:
      // For RightMargin, with the client area ending at 10440 and the page at 12240, the extent is
      // -1800. At 50000 the offset is -900, and added to the origin 10440 it gives x = 9540,
      // taking both units as equal.
      extent = Difference(client.Right, page.Right);
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return extent;
}

// Gives the extent that a relative width is a share of. It is a length and not a direction, so the
// right strip is taken as page minus client, 12240 - 10440 = 1800, the opposite sign to
// PercentBaseExtent.
int32_t TdxFloatingObjectHorizontalAxis::RelativeBaseExtent(
    TRelativeFrom AFrom, const TdxFloatingObjectTargetPlacementInfo& AInfo) {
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
  return extent;
}

int32_t TdxFloatingObjectVerticalAxis::Origin(TPositionType AType,
                                              const TdxFloatingObjectTargetPlacementInfo& AInfo) {
  using T = TdxRichEditShapeRelativeVerticalPosition;
  // Line and Paragraph share one origin, the top of the current row, so the same offset gives the
  // same y for both.
  switch (AType) {
    case T::Page:
    case T::TopMargin:
    case T::InsideMargin:
      return AInfo.FPageBounds.Top;
    case T::Line:
    case T::Paragraph:
      return AInfo.FOriginY;
    case T::Margin:
      // CalculateOffset goes through this same case, so a point turned into a Margin offset is
      // measured from the column top as well.
      return AInfo.FColumnBounds.Top;
    case T::BottomMargin:
    case T::OutsideMargin:
      return AInfo.FPageBounds.Bottom;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

TRect TdxFloatingObjectVerticalAxis::AlignBounds(TPositionType AType,
                                                 const TdxFloatingObjectTargetPlacementInfo& AInfo) {
  using T = TdxRichEditShapeRelativeVerticalPosition;
  const TRect& page = AInfo.FPageBounds;
  const TRect& client = AInfo.FPageClientBounds;
  switch (AType) {
    case T::Page:
      return page;
    case T::Line:
    case T::Paragraph:
      // With no height, the rectangle makes Top hang the object below the row's top edge and
      // Bottom end it there, standing above the row. Center puts half of it on either side.
      return TRect{0, AInfo.FOriginY, 0, AInfo.FOriginY};
    case T::Margin:
      return client;
    case T::TopMargin:
    case T::InsideMargin:
      // The vertical calculation reads Top and Bottom; for this strip they run from the page's top
      // edge to where the client area starts.
      return TRect{page.Left, page.Top, page.Right, client.Top};
    case T::BottomMargin:
    case T::OutsideMargin:
      return TRect{page.Left, client.Bottom, page.Right, page.Bottom};
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
}

// The vertical counterpart of the signed extent: it has to fit the edge that Origin returns for
// the same type.
int32_t TdxFloatingObjectVerticalAxis::PercentBaseExtent(TPositionType AType,
                                                         const TdxFloatingObjectTargetPlacementInfo& AInfo) {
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
      // With the client area ending at 14400 and the page at 15840, the extent is -1440. At 50000
      // the offset is -720, and from the origin 15840 that gives y = 15120, the middle of the
      // bottom margin when both units are equal.
      extent = Difference(client.Bottom, page.Bottom);
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  return extent;
}

// Here the bottom margin is a positive height, page minus client, because the result becomes an
// object's size and not an offset.
int32_t TdxFloatingObjectVerticalAxis::RelativeBaseExtent(TRelativeFrom AFrom,
                                                          const TdxFloatingObjectTargetPlacementInfo& AInfo) {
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
  return extent;
}

// TdxFloatingObjectAxisPositionCalculator

template <typename TAxis>
int32_t TdxFloatingObjectAxisPositionCalculator<TAxis>::CalculateAligned(TAlignment AAlignment,
                                                                         const TRect& ABounds,
                                                                         int32_t ASize) const {
  // The size plays no part at the start edge. An alignment that is neither start, Center nor end,
  // None included, reaches the error at the bottom, so callers must deal with None first, as
  // CalculateAbsolutePosition does.
  if (TAxis::AlignsToStart(AAlignment)) return TAxis::Start(ABounds);
  // Both halves stay in double until the one final cut toward zero, which also keeps the sum of
  // the edges from overflowing. Bounds 0 to 100 and a converted size of 51 give 50 - 25.5 = 24.5,
  // cut to 24; the paragraph frames, which halve in integers, get 25 from the same numbers.
  if (AAlignment == TAlignment::Center)
    return TruncToInt32((static_cast<double>(TAxis::Start(ABounds)) + TAxis::End(ABounds)) / 2.0 -
                        static_cast<double>(FUnitConverter->ToLayoutUnits(ASize)) / 2.0);
  // The size arrives in model units and the edge is in layout units, so it is converted before the
  // subtraction. An object larger than the bounds gets a position before their start.
  if (TAxis::AlignsToEnd(AAlignment))
    return Difference(TAxis::End(ABounds), FUnitConverter->ToLayoutUnits(ASize));
  TdxRichEditExceptions::RaiseInternalError();
}

template <typename TAxis>
int32_t TdxFloatingObjectAxisPositionCalculator<TAxis>::GetPercentBase(
    TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  // The extent goes to model units because the share taken of it replaces the model offset in
  // CalculateAbsolutePosition, which converts back to layout units afterwards.
  return FUnitConverter->ToModelUnits(TAxis::PercentBaseExtent(AType, AInfo));
}

template <typename TAxis>
int32_t TdxFloatingObjectAxisPositionCalculator<TAxis>::GetRelativeBase(
    TRelativeFrom AFrom, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
  // Model units again, so that a relative size and the plain ActualSize can be returned from the
  // same method.
  return FUnitConverter->ToModelUnits(TAxis::RelativeBaseExtent(AFrom, AInfo));
}

template <typename TAxis>
int32_t TdxFloatingObjectAxisPositionCalculator<TAxis>::CalculateAbsoluteSize(
    const IdxFloatingObjectLocation& ALocation,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  // A relative size needs both the flag and a share other than zero. With the flag set and a share
  // of 0 the object keeps its ActualSize and does not collapse to nothing. The result is in model
  // units, as CalculateAligned expects its size.
  const int32_t share = TAxis::RelativeShare(ALocation);
  if (TAxis::UseRelativeSize(ALocation) && share != 0)
    return RelativeSize(GetRelativeBase(TAxis::RelativeFrom(ALocation), APlacementInfo), share);
  return TAxis::ActualSize(ALocation);
}

template <typename TAxis>
int32_t TdxFloatingObjectAxisPositionCalculator<TAxis>::CalculateAbsolutePosition(
    const IdxFloatingObjectLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AActualSize) const {
  const TPositionType type = TAxis::PositionType(ALocation);
  // The settings are tried in a fixed order: an alignment wins over both kinds of offset, and the
  // actual size matters in this branch alone.
  if (TAxis::Alignment(ALocation) != TAlignment::None)
    return CalculateAligned(TAxis::Alignment(ALocation), GetAlignBounds(type, APlacementInfo), AActualSize);
  int32_t offset = TAxis::Offset(ALocation);
  // A percent of 0 counts as not set and leaves the plain offset in force. Any other percent,
  // negative ones too, replaces the offset and is not added to it.
  if (TAxis::PercentOffset(ALocation) != 0)
    offset = PercentOf(GetPercentBase(type, APlacementInfo), TAxis::PercentOffset(ALocation));
  // The offset is converted first and the origin, already in layout units, is added after. With
  // equal units, an offset of 720 from a column at 1440 gives 2160.
  return SaturateToInt32(static_cast<int64_t>(FUnitConverter->ToLayoutUnits(offset)) +
                         GetOrigin(type, APlacementInfo));
}

template <typename TAxis>
int32_t TdxFloatingObjectAxisPositionCalculator<TAxis>::CalculateOffset(
    TPositionType AType, int32_t APosition,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  // The reverse of the offset branch of CalculateAbsolutePosition. It knows nothing of alignments
  // or percents, so its result has an effect on layout when neither is set.
  return FUnitConverter->ToModelUnits(Difference(APosition, GetOrigin(AType, APlacementInfo)));
}

// The template's larger methods are defined in this file, so these two lines are what gives other
// files something to link to. A further axis needs its own line here and a matching extern line in
// the header.
template class TdxFloatingObjectAxisPositionCalculator<TdxFloatingObjectHorizontalAxis>;
template class TdxFloatingObjectAxisPositionCalculator<TdxFloatingObjectVerticalAxis>;

// TdxParagraphFrameHorizontalPositionCalculator

int32_t TdxParagraphFrameHorizontalPositionCalculator::CalculateAlignedX(
    TdxParagraphFrameHorizontalPositionAlignment AAlignment, const TRect& ABounds, int32_t AWidth) const {
  using A = TdxParagraphFrameHorizontalPositionAlignment;
  // None is accepted here and works like Left, because a frame with a zero X is sent to this
  // method whatever its alignment is.
  switch (AAlignment) {
    case A::None:
    case A::Left:
    case A::Outside:
      return ABounds.Left;
    case A::Center:
      // The midpoint and the half width are each cut to an integer before the subtraction. The sum
      // of the edges is taken in 64 bits, so two large edges do not overflow before they are
      // halved.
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
  // Shared by the forward and the reverse calculation, so both measure from the same edge.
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
  // A nonzero X decides alone and the alignment is ignored: with equal units, 720 in a column at
  // 1440 gives 2160 even for a right-aligned frame. The width is not used either.
  if (ALocation.X() != 0)
    return SaturateToInt32(static_cast<int64_t>(FUnitConverter->ToLayoutUnits(ALocation.X())) +
                           GetHorizontalOrigin(type, APlacementInfo));
  TRect bounds;
  switch (type) {
    case TdxParagraphFrameHorizontalPositionType::Page:
      bounds = APlacementInfo.FPageBounds;
      break;
    case TdxParagraphFrameHorizontalPositionType::Column:
      // Alignment works within the current column itself, whereas the nonzero X above is counted
      // from FColumnBounds.
      bounds = APlacementInfo.FOriginalColumnBounds;
      break;
    case TdxParagraphFrameHorizontalPositionType::Margin:
      bounds = APlacementInfo.FPageClientBounds;
      break;
    default:
      TdxRichEditExceptions::RaiseInternalError();
  }
  // For Page and Margin, None and Left return the same edge as GetHorizontalOrigin, so a zero X
  // then lands where an offset of zero would.
  return CalculateAlignedX(ALocation.HorizontalPositionAlignment(), bounds, AActualWidth);
}

int32_t TdxParagraphFrameHorizontalPositionCalculator::CalculateFloatingObjectOffsetX(
    TdxParagraphFrameHorizontalPositionType AHorizontalPositionType, int32_t X,
    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
  // A point exactly on the origin gives 0, which CalculateAbsoluteFloatingObjectX reads as a
  // request for the alignment and not as an offset.
  return FUnitConverter->ToModelUnits(
      Difference(X, GetHorizontalOrigin(AHorizontalPositionType, APlacementInfo)));
}

// TdxParagraphFrameVerticalPositionCalculator

int32_t TdxParagraphFrameVerticalPositionCalculator::CalculateAlignedY(
    TdxParagraphFrameVerticalPositionAlignment AAlignment, const TRect& ABounds, int32_t AHeight) const {
  using A = TdxParagraphFrameVerticalPositionAlignment;
  // None and Inline fall in with Top, so a frame with a zero Y and no alignment starts at the top
  // of its bounds.
  switch (AAlignment) {
    case A::None:
    case A::Top:
    case A::Inline:
    case A::Inside:
      return ABounds.Top;
    case A::Center:
      // Halved in integers as for X: bounds 0 to 101 have their midpoint at 50, and a converted
      // height of 40 gives 30.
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
  // Margin starts at the client area's top here, while the floating objects' vertical axis counts
  // its Margin offsets from the column's top.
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
  // Does no test for zero, so an offset of 0 passed in directly lands on the origin itself.
  return SaturateToInt32(static_cast<int64_t>(FUnitConverter->ToLayoutUnits(AOffsetY)) +
                         GetVerticalOrigin(AType, APlacementInfo));
}

int32_t TdxParagraphFrameVerticalPositionCalculator::CalculateAbsoluteFloatingObjectY(
    const IdxParagraphFrameLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AActualHeight) const {
  const TdxParagraphFrameVerticalPositionType type = ALocation.VerticalPositionType();
  // As with X, a nonzero Y overrides the alignment, and the height is then unused.
  if (ALocation.Y() != 0) return CalculateAbsoluteFloatingObjectYCore(type, ALocation.Y(), APlacementInfo);
  TRect bounds;
  switch (type) {
    case TdxParagraphFrameVerticalPositionType::Page:
      bounds = APlacementInfo.FPageBounds;
      break;
    case TdxParagraphFrameVerticalPositionType::Paragraph:
      // A rectangle without height at the row's top: a Bottom-aligned frame ends there and a
      // centred one straddles it.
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
  // Subtracts the same origin that the Core method adds, so the position type must be the one the
  // frame will be laid out with.
  return FUnitConverter->ToModelUnits(
      Difference(Y, GetVerticalOrigin(AVerticalPositionType, APlacementInfo)));
}
