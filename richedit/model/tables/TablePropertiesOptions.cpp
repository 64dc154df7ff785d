/*
 * Rewrites a border mask so that a cell away from the table's edge asks for inside borders.
 */
#include "richedit/model/tables/TablePropertiesOptions.h"

int32_t TdxTablePropertiesOptions::OuterOrInside(int32_t AMask, bool AIsBorderCell) {
  if (AIsBorderCell) return AMask;
  int32_t result = AMask;
  if ((result & (MaskUseLeftBorder | MaskUseRightBorder)) != 0) result |= MaskUseInsideVerticalBorder;
  if ((result & (MaskUseTopBorder | MaskUseBottomBorder)) != 0) result |= MaskUseInsideHorizontalBorder;
  // Inner cell: left plus top, 0xA000, becomes 0x60000.
  return result & ~(MaskUseLeftBorder | MaskUseRightBorder | MaskUseTopBorder | MaskUseBottomBorder);
}
