/*
 * Computes page and text-area rectangles at the origin for the simple and the draft view. The
 * simple calculator fixes its size at construction and answers from it without reading the
 * section, while the draft one works from the page lengths and margins it is passed. Neither
 * returns a rectangle with a negative width or height.
 */
#include "richedit/view/SimplePageBoundsCalculator.h"

#include <algorithm>

#include "richedit/model/utils/UnitConverter.h"

TdxSimplePageBoundsCalculator::TdxSimplePageBoundsCalculator(
    TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter, const TSize& AVirtualPageSize)
    : TdxPageBoundsCalculator(AUnitConverter),
      FVirtualPageSize{std::max(AVirtualPageSize.cx, 0), std::max(AVirtualPageSize.cy, 0)} {}

TRect TdxSimplePageBoundsCalculator::CalculatePageBounds(const TdxSection&) const {
  return TRect{0, 0, FVirtualPageSize.cx, FVirtualPageSize.cy};
}

TRect TdxSimplePageBoundsCalculator::CalculatePageClientBounds(const TdxSection&) const {
  return TRect{0, 0, FVirtualPageSize.cx, FVirtualPageSize.cy};
}

// Delegating keeps the page and its client rectangle equal for the same section, so the draft page
// has no border around its text.
TRect TdxDraftPageBoundsCalculator::CalculatePageBounds(const TdxSection& ASection) const {
  return CalculatePageClientBounds(ASection);
}

TRect TdxDraftPageBoundsCalculator::CalculatePageClientBoundsCore(int32_t APageWidth, int32_t APageHeight,
                                                                  int32_t AMarginLeft, int32_t AMarginTop,
                                                                  int32_t AMarginRight,
                                                                  int32_t AMarginBottom) const {
  // Each length is converted on its own, as the print layout converts them, so that the text
  // width matches the print layout's to the unit; the margins leave the room for text the print
  // layout leaves.
  KeepRoomForText(APageWidth, AMarginLeft, AMarginRight);
  KeepRoomForText(APageHeight, AMarginTop, AMarginBottom);
  TdxDocumentModelUnitToLayoutUnitConverter& converter = *UnitConverter();
  // The subtraction is done in 64 bits so that extreme margins cannot overflow before the clamp:
  // converted lengths of 1000, 100 and 100 give 800, and a result below 0 becomes 0.
  const int64_t width = int64_t{converter.ToLayoutUnits(APageWidth)} - converter.ToLayoutUnits(AMarginRight) -
                        converter.ToLayoutUnits(AMarginLeft);
  const int64_t height = int64_t{converter.ToLayoutUnits(APageHeight)} -
                         converter.ToLayoutUnits(AMarginBottom) - converter.ToLayoutUnits(AMarginTop);
  return TRect{0, 0, static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX)),
               static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX))};
}
