#include "richedit/view/ViewPageViewInfoGenerators.h"

#include <algorithm>

#include "platform/core/Math.h"

bool TdxPrintLayoutViewPageViewInfoGenerator::CanFitPageToPageRow(const TdxPage& APage,
                                                                  const TdxPageViewInfoRow& ARow) const {
  if (FMaxHorizontalPageCount > 0 && ARow.Count() >= FMaxHorizontalPageCount) return false;
  return TdxPageViewInfoGenerator::CanFitPageToPageRow(APage, ARow);
}

int32_t TdxPrintLayoutViewPageViewInfoGenerator::CalculateRowLeft(int32_t ARowWidth) const {
  const int32_t viewWidth = ViewPortBounds().Width();
  switch (FPageHorizontalAlignment) {
    case TAlignment::taLeftJustify:
      return 0;
    case TAlignment::taRightJustify:
      return viewWidth - ARowWidth;
    case TAlignment::taCenter:
    default:
      return (viewWidth - ARowWidth) / 2;
  }
}

TRect TdxPrintLayoutViewPageViewInfoGenerator::GetInitialRowBounds(int32_t ATop) const {
  const int32_t left = CalculateRowLeft(0);
  return {left, ATop, left, ATop};
}

int64_t TdxSimpleViewPageViewInfoGenerator::GetVerticalScrollBarLargeChange() const {
  const double zoom = ScaleFactor() > 0 ? ScaleFactor() : 1.0f;
  return std::max<int64_t>(VisibleHeight(), platform::RoundHalfEven(ViewPortBounds().Height() / zoom));
}
