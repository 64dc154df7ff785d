/*
 * Measures laid-out content by its right edges: a row is scanned from its end for the box that
 * counts, and the largest Right found wins. A page passes on its areas, and an area passes on the
 * rows of its first column. The results are positions, not distances from a left edge.
 */
#include "richedit/layout/MaxWidthCalculator.h"

#include <algorithm>
#include <climits>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"

TdxBox* TdxMaxWidthCalculator::GetLastNonLineBreakBox(TdxRow& ARow) const {
  TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = boxes.Count() - 1; i >= 0; --i)
    if (!boxes[i]->IsLineBreak()) return boxes[i];
  return nullptr;
}

// With text ending at 500, a space ending at 520 and a line break, this finds the text, while
// GetLastNonLineBreakBox finds the space.
TdxBox* TdxMaxWidthCalculator::GetLastNonLineBreakOrSpaceBox(TdxRow& ARow) const {
  TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = boxes.Count() - 1; i >= 0; --i)
    if (!boxes[i]->IsLineBreak() && boxes[i]->IsNotWhiteSpaceBox()) return boxes[i];
  return nullptr;
}

int32_t TdxMaxWidthCalculator::GetMaxWidth(TdxRowCollection& ARows) const {
  int32_t result = 0;
  for (int32_t i = 0; i < ARows.Count(); ++i)
    if (TdxBox* box = GetLastNonLineBreakBox(*ARows[i])) result = std::max(result, box->Bounds().Right);
  return result;
}

int32_t TdxMaxWidthCalculator::GetMaxRight(TdxRowCollection& ARows) const {
  int32_t result = 0;
  for (int32_t i = 0; i < ARows.Count(); ++i)
    if (TdxBox* box = GetLastNonLineBreakOrSpaceBox(*ARows[i]))
      result = std::max(result, box->Bounds().Right);
  return result;
}

int32_t TdxMaxWidthCalculator::GetMaxWidth(TdxPageAreaCollection& AAreas) const {
  int32_t result = INT32_MIN;
  for (int32_t i = 0; i < AAreas.Count(); ++i) {
    TdxColumnCollection& columns = AAreas[i]->Columns();
    // An area without columns leaves the result alone; one whose first column has no rows raises
    // it to at least 0.
    if (columns.Empty()) continue;
    result = std::max(result, GetMaxWidth(columns[0]->Rows()));
  }
  return result;
}

// Pages do not hold floating objects yet; once they do, their right edges raise the answer.
int32_t TdxMaxWidthCalculator::GetMaxWidth(TdxPage& APage) const { return GetMaxWidth(APage.Areas()); }
