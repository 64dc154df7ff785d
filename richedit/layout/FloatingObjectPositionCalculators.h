#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphFrame.h"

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

  void Init() { *this = TdxFloatingObjectTargetPlacementInfo(); }
  void SetColumnBounds(const TRect& ABounds) {
    FColumnBounds = ABounds;
    FOriginalColumnBounds = ABounds;
  }
};

// The position values of a paragraph frame that the layout reads.
class IdxParagraphFrameLocation {
 public:
  virtual ~IdxParagraphFrameLocation() = default;
  virtual int32_t X() const = 0;
  virtual int32_t Y() const = 0;
  virtual TdxParagraphFrameHorizontalPositionAlignment HorizontalPositionAlignment() const = 0;
  virtual TdxParagraphFrameVerticalPositionAlignment VerticalPositionAlignment() const = 0;
  virtual TdxParagraphFrameHorizontalPositionType HorizontalPositionType() const = 0;
  virtual TdxParagraphFrameVerticalPositionType VerticalPositionType() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

// The location of a paragraph's effective frame, read through to the merged properties.
class TdxMergedFrameLocation : public IdxParagraphFrameLocation {
 public:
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

// Position values to page coordinates and back, for floating objects. Coordinates are layout
// units; offsets, sizes and widths are model units; percents are thousandths of a percent.
class TdxFloatingObjectHorizontalPositionCalculator {
 public:
  explicit TdxFloatingObjectHorizontalPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxFloatingObjectHorizontalPositionCalculator() = default;

  virtual int32_t CalculateAlignedX(TdxRichEditShapeHorizontalAlignment AAlignment, const TRect& ABounds,
                                    int32_t AWidth) const;
  virtual int32_t CalculateAbsoluteFloatingObjectWidth(
      const IdxFloatingObjectLocation& ALocation,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;
  virtual int32_t CalculateAbsoluteFloatingObjectX(const IdxFloatingObjectLocation& ALocation,
                                                   const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                                   int32_t AActualWidth) const;
  virtual int32_t CalculateFloatingObjectOffsetX(
      TdxRichEditShapeRelativeHorizontalPosition AHorizontalPositionType, int32_t X,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;

 protected:
  int32_t GetHorizontalOrigin(TdxRichEditShapeRelativeHorizontalPosition AType,
                              const TdxFloatingObjectTargetPlacementInfo& AInfo) const;
  TRect GetAlignBounds(TdxRichEditShapeRelativeHorizontalPosition AType,
                       const TdxFloatingObjectTargetPlacementInfo& AInfo) const;
  int32_t GetPercentBaseWidth(TdxRichEditShapeRelativeHorizontalPosition AType,
                              const TdxFloatingObjectTargetPlacementInfo& AInfo) const;
  int32_t GetRelativeBaseWidth(TdxFloatingObjectRelativeFromHorizontal AFrom,
                               const TdxFloatingObjectTargetPlacementInfo& AInfo) const;

  const TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};

class TdxFloatingObjectVerticalPositionCalculator {
 public:
  explicit TdxFloatingObjectVerticalPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxFloatingObjectVerticalPositionCalculator() = default;

  virtual int32_t CalculateAlignedY(TdxRichEditShapeVerticalAlignment AAlignment, const TRect& ABounds,
                                    int32_t AHeight) const;
  virtual int32_t CalculateAbsoluteFloatingObjectHeight(
      const IdxFloatingObjectLocation& ALocation,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;
  virtual int32_t CalculateAbsoluteFloatingObjectY(const IdxFloatingObjectLocation& ALocation,
                                                   const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                                   int32_t AActualHeight) const;
  // Uses the same origin as the layout for every type, so that a point turned into an offset
  // and laid out again lands where it was.
  virtual int32_t CalculateFloatingObjectOffsetY(
      TdxRichEditShapeRelativeVerticalPosition AVerticalPositionType, int32_t Y,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;

 protected:
  int32_t GetVerticalOrigin(TdxRichEditShapeRelativeVerticalPosition AType,
                            const TdxFloatingObjectTargetPlacementInfo& AInfo) const;
  TRect GetAlignBounds(TdxRichEditShapeRelativeVerticalPosition AType,
                       const TdxFloatingObjectTargetPlacementInfo& AInfo) const;
  int32_t GetPercentBaseHeight(TdxRichEditShapeRelativeVerticalPosition AType,
                               const TdxFloatingObjectTargetPlacementInfo& AInfo) const;
  int32_t GetRelativeBaseHeight(TdxFloatingObjectRelativeFromVertical AFrom,
                                const TdxFloatingObjectTargetPlacementInfo& AInfo) const;

  const TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};

// Paragraph frames: a zero X or Y means "placed by the alignment".
class TdxParagraphFrameHorizontalPositionCalculator {
 public:
  explicit TdxParagraphFrameHorizontalPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxParagraphFrameHorizontalPositionCalculator() = default;

  virtual int32_t CalculateAlignedX(TdxParagraphFrameHorizontalPositionAlignment AAlignment,
                                    const TRect& ABounds, int32_t AWidth) const;
  virtual int32_t CalculateAbsoluteFloatingObjectX(const IdxParagraphFrameLocation& ALocation,
                                                   const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                                   int32_t AActualWidth) const;
  virtual int32_t CalculateFloatingObjectOffsetX(
      TdxParagraphFrameHorizontalPositionType AHorizontalPositionType, int32_t X,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;

 protected:
  int32_t GetHorizontalOrigin(TdxParagraphFrameHorizontalPositionType AType,
                              const TdxFloatingObjectTargetPlacementInfo& AInfo) const;

  const TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};

class TdxParagraphFrameVerticalPositionCalculator {
 public:
  explicit TdxParagraphFrameVerticalPositionCalculator(
      const TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter)
      : FUnitConverter(AUnitConverter) {}
  virtual ~TdxParagraphFrameVerticalPositionCalculator() = default;

  virtual int32_t CalculateAlignedY(TdxParagraphFrameVerticalPositionAlignment AAlignment,
                                    const TRect& ABounds, int32_t AHeight) const;
  virtual int32_t CalculateAbsoluteFloatingObjectY(const IdxParagraphFrameLocation& ALocation,
                                                   const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
                                                   int32_t AActualHeight) const;
  // The origins are those of CalculateAbsoluteFloatingObjectYCore, the client top for Margin.
  virtual int32_t CalculateFloatingObjectOffsetY(
      TdxParagraphFrameVerticalPositionType AVerticalPositionType, int32_t Y,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;
  int32_t CalculateAbsoluteFloatingObjectYCore(
      TdxParagraphFrameVerticalPositionType AType, int32_t AOffsetY,
      const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) const;

 protected:
  int32_t GetVerticalOrigin(TdxParagraphFrameVerticalPositionType AType,
                            const TdxFloatingObjectTargetPlacementInfo& AInfo) const;

  const TdxDocumentModelUnitToLayoutUnitConverter* FUnitConverter;  // not owned
};
