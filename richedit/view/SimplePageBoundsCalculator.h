#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "richedit/layout/PageController.h"

// The simple view's pages are a virtual strip as wide as the control: page and client rectangle
// are both the virtual page size at the origin, whatever size and margins the section has. The
// size is in layout units; the page controller makes a new calculator whenever it changes.
class TdxSimplePageBoundsCalculator : public TdxPageBoundsCalculator {
 public:
  // A negative width or height is taken as 0.
  TdxSimplePageBoundsCalculator(TdxDocumentModelUnitToLayoutUnitConverter* AUnitConverter,
                                const TSize& AVirtualPageSize);

  const TSize& VirtualPageSize() const { return FVirtualPageSize; }
  TRect CalculatePageBounds(const TdxSection& ASection) const override;
  TRect CalculatePageClientBounds(const TdxSection& ASection) const override;

 private:
  TSize FVirtualPageSize;
};

// The draft view shows only the text area of each page: its page and client rectangle are the
// section's text area (page size less the margins) placed at the origin.
class TdxDraftPageBoundsCalculator : public TdxPageBoundsCalculator {
 public:
  using TdxPageBoundsCalculator::TdxPageBoundsCalculator;

  TRect CalculatePageBounds(const TdxSection& ASection) const override;
  // Margins that take the whole page or more leave the text area the print layout keeps then,
  // never an empty or inverted one.
  TRect CalculatePageClientBoundsCore(int32_t APageWidth, int32_t APageHeight, int32_t AMarginLeft,
                                      int32_t AMarginTop, int32_t AMarginRight,
                                      int32_t AMarginBottom) const override;
};
