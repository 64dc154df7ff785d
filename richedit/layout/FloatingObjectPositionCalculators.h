/*
 * Declares the calculators that place floating objects and paragraph frames, together with the
 * rectangles and position values they work from. A caller fills one
 * TdxFloatingObjectTargetPlacementInfo and passes it with a location to each call; the calculators
 * keep nothing between calls but a pointer to the unit converter. Floating objects share one
 * template that takes the axis as its parameter, and a horizontal and a vertical class give its
 * methods virtual names of their own. Paragraph frames use two separate classes. Settings come in
 * as model units, coordinates go out as layout units.
 */
#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphFrame.h"

// Declared without their headers, which is enough because this file uses both by pointer or
// reference alone.
class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxMergedFrameProperties;

// The rectangles a floating object or a paragraph frame is positioned against; all in layout
// units. Built for one computation by the size and position controller.
struct TdxFloatingObjectTargetPlacementInfo {
  TRect FColumnBounds;          // the column positions refer to (top-level, or the cell's)
  TRect FOriginalColumnBounds;  // the current column itself
  int32_t FOriginX = 0;         // the anchor character's x
  int32_t FOriginY = 0;         // the top of the current row
  TRect FPageBounds;            // the page (or the cell)
  TRect FPageClientBounds;      // the page inside its margins

  // Replaces the whole object, so no rectangle or origin from an earlier placement survives; both
  // origins return to 0.
  void Init() { *this = TdxFloatingObjectTargetPlacementInfo(); }
  // Sets both rectangles to the same value. Where positions must refer to another column than the
  // current one, FColumnBounds has to be assigned after this call, or it would be overwritten.
  void SetColumnBounds(const TRect& ABounds) {
    FColumnBounds = ABounds;
    FOriginalColumnBounds = ABounds;
  }
};

// The position values of a paragraph frame that the layout reads.
class IdxParagraphFrameLocation {
 public:
  // Virtual so that an implementation can be deleted through a pointer to this interface.
  virtual ~IdxParagraphFrameLocation() = default;
  // Nonzero means an offset in model units from the edge named by the position type. Zero hands
  // the placement to the alignment.
  virtual int32_t X() const = 0;
  virtual int32_t Y() const = 0;
  // Consulted by the calculators when X is zero, and ignored otherwise.
  virtual TdxParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const = 0;
  virtual TdxParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const = 0;
  // Needed in both cases: it selects the origin for a nonzero X and the bounds for an aligned
  // frame.
  virtual TdxParagraphFrameHorizontalPositionType HorizontalPositionType() const = 0;
  virtual TdxParagraphFrameVerticalPositionType VerticalPositionType() const = 0;
  // The frame calculators below do not read the width or height from here. They take the actual
  // size as an argument, so the caller decides which size an alignment is worked out with.
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

// The location of a paragraph's effective frame, read through to the merged properties.
class TdxMergedFrameLocation : public IdxParagraphFrameLocation {
 public:
  // Keeps a reference, so the properties must outlive this object; a temporary passed here would
  // leave it dangling. Values are fetched at each call, which means later changes to the
  // properties show through.
  explicit TdxMergedFrameLocation(const TdxMergedFrameProperties& AProperties) : FProperties(AProperties) {}
  int32_t X() const override;
  int32_t Y() const override;
  TdxParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const override;
  TdxParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const override;
  TdxParagraphFrameHorizontalPositionType HorizontalPositionType() const override;
  TdxParagraphFrameVerticalPositionType VerticalPositionType() const override;
  int32_t Width() const override;
  int32_t Height() const override;

 private:
  const TdxMergedFrameProperties& FProperties;  // not owned
};

// The two axes a floating object is placed along: the types of each axis's values, how they are
// read from a location, and the rules in which the axes differ (which rectangle an origin, an
// alignment or a percent refers to). The calculation over them is one, below.
struct TdxFloatingObjectHorizontalAxis {
  using TAlignment = TdxRichEditShapeHorizontalAlignment;
  using TPositionType = TdxRichEditShapeRelativeHorizontalPosition;
  using TRelativeFrom = TdxFloatingObjectRelativeFromHorizontal;

  // Start and End let the template be written once: it asks for the near and the far edge and
  // never names Left or Top.
  static int32_t Start(const TRect& ABounds) { return ABounds.Left; }
  static int32_t End(const TRect& ABounds) { return ABounds.Right; }
  // Inside counts as the start edge and Outside as the end edge, whichever page is laid out. None
  // belongs to neither group.
  static bool AlignsToStart(TAlignment AAlignment) {
    return AAlignment == TAlignment::Left || AAlignment == TAlignment::Inside;
  }
  static bool AlignsToEnd(TAlignment AAlignment) {
    return AAlignment == TAlignment::Right || AAlignment == TAlignment::Outside;
  }

  // The readers from here to ActualSize are the template's sole access to a location. Each picks
  // the horizontal member, so both axes can be read under the same names.
  static TPositionType PositionType(const IdxFloatingObjectLocation& A) { return A.HorizontalPositionType(); }
  static TAlignment Alignment(const IdxFloatingObjectLocation& A) { return A.HorizontalPositionAlignment(); }
  // In model units, and used when there is neither an alignment nor a percent offset.
  static int32_t Offset(const IdxFloatingObjectLocation& A) { return A.OffsetX(); }
  // In thousandths of a percent, so 50000 is one half. Zero means that no percent is set.
  static int32_t PercentOffset(const IdxFloatingObjectLocation& A) { return A.PercentOffsetX(); }
  static bool UseRelativeSize(const IdxFloatingObjectLocation& A) { return A.UseRelativeWidth(); }
  // In thousandths of a percent of the extent that RelativeFrom selects. It takes effect when
  // UseRelativeSize is true and the share is not zero.
  static int32_t RelativeShare(const IdxFloatingObjectLocation& A) { return A.RelativeWidth().FWidth; }
  static TRelativeFrom RelativeFrom(const IdxFloatingObjectLocation& A) { return A.RelativeWidth().FFrom; }
  // The absolute size in model units, the fallback whenever no relative size applies.
  static int32_t ActualSize(const IdxFloatingObjectLocation& A) { return A.ActualWidth(); }

  // A layout coordinate that offsets are added to. AlignBounds is chosen apart from it, so the two
  // need not start at the same edge for the same type.
  static int32_t Origin(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo);
  static TRect AlignBounds(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo);
  // In layout units.
  static int32_t PercentBaseExtent(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo);
  // Unlike PercentBaseExtent, this measures each margin as a plain distance, since a share of it
  // becomes a size.
  static int32_t RelativeBaseExtent(TRelativeFrom AFrom, const TdxFloatingObjectTargetPlacementInfo& AInfo);
};

// Must offer the same type and function names as the horizontal axis, because the template reaches
// everything through TAxis. A name missing here stops the build where the template is instantiated
// for this axis.
struct TdxFloatingObjectVerticalAxis {
  using TAlignment = TdxRichEditShapeVerticalAlignment;
  using TPositionType = TdxRichEditShapeRelativeVerticalPosition;
  using TRelativeFrom = TdxFloatingObjectRelativeFromVertical;

  static int32_t Start(const TRect& ABounds) { return ABounds.Top; }
  static int32_t End(const TRect& ABounds) { return ABounds.Bottom; }
  // Inside goes with Top, as it goes with Left on the other axis.
  static bool AlignsToStart(TAlignment AAlignment) {
    return AAlignment == TAlignment::Top || AAlignment == TAlignment::Inside;
  }
  static bool AlignsToEnd(TAlignment AAlignment) {
    return AAlignment == TAlignment::Bottom || AAlignment == TAlignment::Outside;
  }

  static TPositionType PositionType(const IdxFloatingObjectLocation& A) { return A.VerticalPositionType(); }
  static TAlignment Alignment(const IdxFloatingObjectLocation& A) { return A.VerticalPositionAlignment(); }
  static int32_t Offset(const IdxFloatingObjectLocation& A) { return A.OffsetY(); }
  static int32_t PercentOffset(const IdxFloatingObjectLocation& A) { return A.PercentOffsetY(); }
  static bool UseRelativeSize(const IdxFloatingObjectLocation& A) { return A.UseRelativeHeight(); }
  // The relative size has its own member name on this axis, FHeight where the horizontal one has
  // FWidth; this reader hides the difference from the template.
  static int32_t RelativeShare(const IdxFloatingObjectLocation& A) { return A.RelativeHeight().FHeight; }
  static TRelativeFrom RelativeFrom(const IdxFloatingObjectLocation& A) { return A.RelativeHeight().FFrom; }
  static int32_t ActualSize(const IdxFloatingObjectLocation& A) { return A.ActualHeight(); }

  // May be the page's bottom edge, so a y below the page is possible for a positive offset.
  static int32_t Origin(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo);
  static TRect AlignBounds(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo);
  // In layout units and negative for a bottom margin of normal shape, which turns a positive
  // percent into a move upward.
  static int32_t PercentBaseExtent(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo);
  static int32_t RelativeBaseExtent(TRelativeFrom AFrom, const TdxFloatingObjectTargetPlacementInfo& AInfo);
};

// Position values to page coordinates and back, for floating objects, along one axis.
// Coordinates are layout units; offsets, sizes and widths are model units; percents are
// thousandths of a percent.
template <typename TAxis>
class TdxFloatingObjectAxisPositionCalculator {
 public:
  using TAlignment = typename TAxis::TAlignment;
  using TPositionType = typename TAxis::TPositionType;
  using TRelativeFrom = typename TAxis::TRelativeFrom;

  // The pointer is kept and used without a check, so it must not be null and must stay valid as
  // long as the calculator.
  explicit TdxFloatingObjectAxisPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  // Virtual because the derived classes are meant to be extended and may be deleted through a base
  // pointer.
  virtual ~TdxFloatingObjectAxisPositionCalculator() = default;

  // Mixes units on purpose: ABounds and the result are layout units, ASize is model units and is
  // converted inside. Passing a size already in layout units would scale it twice.
  int32_t CalculateAligned(TAlignment AAlignment, const TRect& ABounds, int32_t ASize) const;
  // Returns model units in spite of working from layout rectangles, so the result can go straight
  // into CalculateAbsolutePosition as AActualSize.
  int32_t CalculateAbsoluteSize(const IdxFloatingObjectLocation& ALocation,
                                const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;
  // Call after CalculateAbsoluteSize when the object may have a relative size; a centred or
  // end-aligned object is otherwise placed for the wrong extent.
  int32_t CalculateAbsolutePosition(const IdxFloatingObjectLocation& ALocation,
                                    const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                    int32_t AActualSize) const;
  // Needs the placement rectangles of the spot the object is to be laid out at, since a different
  // column or row gives a different origin and so a different offset.
  int32_t CalculateOffset(TPositionType AType, int32_t APosition,
                          const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;

 protected:
  // The one way to an origin for both CalculateAbsolutePosition and CalculateOffset, which is what
  // keeps them opposites of each other.
  int32_t GetOrigin(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
    return TAxis::Origin(AType, AInfo);
  }
  TRect GetAlignBounds(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
    return TAxis::AlignBounds(AType, AInfo);
  }
  // In model units, unlike the axis function it calls, and it may be negative.
  int32_t GetPercentBase(TPositionType AType, const TdxFloatingObjectTargetPlacementInfo& AInfo) const;
  int32_t GetRelativeBase(TRelativeFrom AFrom, const TdxFloatingObjectTargetPlacementInfo& AInfo) const;

  const TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};

// Tells files that include this header to use the instantiations made in the source file. The
// methods declared above without a body are defined there, so an axis with no instantiation would
// fail to link.
extern template class TdxFloatingObjectAxisPositionCalculator<TdxFloatingObjectHorizontalAxis>;
extern template class TdxFloatingObjectAxisPositionCalculator<TdxFloatingObjectVerticalAxis>;

// Gives the template's methods horizontal names that can be overridden. The template's methods
// call each other directly and not through these virtuals, so overriding CalculateAlignedX alone
// does not change what CalculateAbsoluteFloatingObjectX returns.
class TdxFloatingObjectHorizontalPositionCalculator
    : public TdxFloatingObjectAxisPositionCalculator<TdxFloatingObjectHorizontalAxis> {
 public:
  explicit TdxFloatingObjectHorizontalPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : TdxFloatingObjectAxisPositionCalculator(AUnitConverter) {}

  // AAlignment must not be None, which has no edge to align to and raises an internal error.
  virtual int32_t CalculateAlignedX(TdxRichEditShapeHorizontalAlignment AAlignment, const TRect& ABounds,
                                    int32_t AWidth) const {
    return CalculateAligned(AAlignment, ABounds, AWidth);
  }
  // The width is in model units and is the value to pass on as AActualWidth below.
  virtual int32_t CalculateAbsoluteFloatingObjectWidth(
      const IdxFloatingObjectLocation& ALocation,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
    return CalculateAbsoluteSize(ALocation, APlacementInfo);
  }
  // AActualWidth matters for centred and right-aligned objects; with an offset or a percent it is
  // not read.
  virtual int32_t CalculateAbsoluteFloatingObjectX(const IdxFloatingObjectLocation& ALocation,
                                                   const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                                   int32_t AActualWidth) const {
    return CalculateAbsolutePosition(ALocation, APlacementInfo, AActualWidth);
  }
  // X is a layout coordinate in the same space as the placement rectangles; the result is a model
  // offset from the edge of the given type.
  virtual int32_t CalculateFloatingObjectOffsetX(
      TdxRichEditShapeRelativeHorizontalPosition AHorizontalPositionType, int32_t X,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
    return CalculateOffset(AHorizontalPositionType, X, APlacementInfo);
  }

 protected:
  // This and the two functions below give derived classes the template's lookups under horizontal
  // names. They add no rule of their own.
  int32_t GetHorizontalOrigin(TdxRichEditShapeRelativeHorizontalPosition AType,
                              const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
    return GetOrigin(AType, AInfo);
  }
  int32_t GetPercentBaseWidth(TdxRichEditShapeRelativeHorizontalPosition AType,
                              const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
    return GetPercentBase(AType, AInfo);
  }
  int32_t GetRelativeBaseWidth(TdxFloatingObjectRelativeFromHorizontal AFrom,
                               const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
    return GetRelativeBase(AFrom, AInfo);
  }
};

// The vertical twin of the class above. The same caution holds: an override of one virtual method
// is not picked up by the others.
class TdxFloatingObjectVerticalPositionCalculator
    : public TdxFloatingObjectAxisPositionCalculator<TdxFloatingObjectVerticalAxis> {
 public:
  explicit TdxFloatingObjectVerticalPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : TdxFloatingObjectAxisPositionCalculator(AUnitConverter) {}

  virtual int32_t CalculateAlignedY(TdxRichEditShapeVerticalAlignment AAlignment, const TRect& ABounds,
                                    int32_t AHeight) const {
    return CalculateAligned(AAlignment, ABounds, AHeight);
  }
  // Computed apart from the width. Nothing here keeps the proportions of an object when just one
  // of its sizes is relative.
  virtual int32_t CalculateAbsoluteFloatingObjectHeight(
      const IdxFloatingObjectLocation& ALocation,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
    return CalculateAbsoluteSize(ALocation, APlacementInfo);
  }
  // For Line and Paragraph the result depends on FOriginY, so the row's top must be set in
  // APlacementInfo before this call.
  virtual int32_t CalculateAbsoluteFloatingObjectY(const IdxFloatingObjectLocation& ALocation,
                                                   const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                                   int32_t AActualHeight) const {
    return CalculateAbsolutePosition(ALocation, APlacementInfo, AActualHeight);
  }
  // Uses the same origin as the layout for every type, so that a point turned into an offset
  // and laid out again lands where it was.
  virtual int32_t CalculateFloatingObjectOffsetY(
      TdxRichEditShapeRelativeVerticalPosition AVerticalPositionType, int32_t Y,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const {
    return CalculateOffset(AVerticalPositionType, Y, APlacementInfo);
  }

 protected:
  int32_t GetVerticalOrigin(TdxRichEditShapeRelativeVerticalPosition AType,
                            const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
    return GetOrigin(AType, AInfo);
  }
  // In model units; a negative height stands for a distance measured upward.
  int32_t GetPercentBaseHeight(TdxRichEditShapeRelativeVerticalPosition AType,
                               const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
    return GetPercentBase(AType, AInfo);
  }
  int32_t GetRelativeBaseHeight(TdxFloatingObjectRelativeFromVertical AFrom,
                                const TdxFloatingObjectTargetPlacementInfo& AInfo) const {
    return GetRelativeBase(AFrom, AInfo);
  }
};

// Paragraph frames: a zero X or Y means "placed by the alignment".
class TdxParagraphFrameHorizontalPositionCalculator {
 public:
  // As with the floating object calculators, the converter must not be null and must outlive this
  // object.
  explicit TdxParagraphFrameHorizontalPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxParagraphFrameHorizontalPositionCalculator() = default;

  // CalculateAbsoluteFloatingObjectX calls this virtual method for a zero X, so an override
  // changes the placement too, unlike in the floating object classes. None is allowed and means
  // the left edge.
  virtual int32_t CalculateAlignedX(TdxParagraphFrameHorizontalPositionAlignment AAlignment,
                                    const TRect& ABounds, int32_t AWidth) const;
  // AActualWidth is in model units and is used for a zero X with a centre or right-edge alignment.
  virtual int32_t CalculateAbsoluteFloatingObjectX(const IdxParagraphFrameLocation& ALocation,
                                                   const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                                   int32_t AActualWidth) const;
  // Gives the value to store as the frame's X. A result of 0 does not pin the frame to the origin,
  // since zero selects the alignment.
  virtual int32_t CalculateFloatingObjectOffsetX(
      TdxParagraphFrameHorizontalPositionType AHorizontalPositionType, int32_t X,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;

 protected:
  // Takes Column from FColumnBounds; the bounds for alignment are chosen separately in
  // CalculateAbsoluteFloatingObjectX.
  int32_t GetHorizontalOrigin(TdxParagraphFrameHorizontalPositionType AType,
                              const TdxFloatingObjectTargetPlacementInfo& AInfo) const;

  const TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};

// Follows the same zero rule as the horizontal class, with the offset part split off into a method
// that can be called by itself.
class TdxParagraphFrameVerticalPositionCalculator {
 public:
  explicit TdxParagraphFrameVerticalPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxParagraphFrameVerticalPositionCalculator() = default;

  // Called for a zero Y through the virtual call, so overriding it affects
  // CalculateAbsoluteFloatingObjectY.
  virtual int32_t CalculateAlignedY(TdxParagraphFrameVerticalPositionAlignment AAlignment,
                                    const TRect& ABounds, int32_t AHeight) const;
  // For the Paragraph type, both the offset and the alignment work from FOriginY, so the caller
  // must have set it to the current row.
  virtual int32_t CalculateAbsoluteFloatingObjectY(const IdxParagraphFrameLocation& ALocation,
                                                   const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                                   int32_t AActualHeight) const;
  // The origins are those of CalculateAbsoluteFloatingObjectYCore, the client top for Margin.
  virtual int32_t CalculateFloatingObjectOffsetY(
      TdxParagraphFrameVerticalPositionType AVerticalPositionType, int32_t Y,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;
  // For callers that have an offset and no location. It takes AOffsetY literally, zero included,
  // and it is not virtual, so derived classes cannot change how an offset is applied.
  int32_t CalculateAbsoluteFloatingObjectYCore(
      TdxParagraphFrameVerticalPositionType AType, int32_t AOffsetY,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;

 protected:
  // Used by the Core method and by CalculateFloatingObjectOffsetY; an edge changed here shifts
  // both in step.
  int32_t GetVerticalOrigin(TdxParagraphFrameVerticalPositionType AType,
                            const TdxFloatingObjectTargetPlacementInfo& AInfo) const;

  const TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};
