/*
 * Turns a vertical offset in view coordinates into the logical height to scroll by, adding up the
 * pages it passes over. CalculateScrollDelta first tries the visible rows; if the offset ends
 * beyond them, it generates further rows until one reaches the remaining line, then adds the
 * height of the visible part. The upward and downward classes supply the steps that depend on
 * direction, including the fallback for when the rows run out.
 */
#include "richedit/view/ScrollByPhysicalHeightCalculators.h"

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/view/InvisiblePageRowsGenerator.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

// The running height of a row's pages within the band from ATop to ABottom.
int64_t VisibleHeightOf(const TdxPageGeneratorLayoutManager& ALayoutManager, const TdxPageViewInfoRow& ARow,
                        int64_t ATop, int64_t ABottom) {
  int64_t result = 0;
  for (int32_t i = 0; i < ARow.Count(); ++i)
    result += ALayoutManager.CalculatePageVisibleLogicalHeight(*ARow.Items(i), ATop, ABottom);
  return result;
}

}  // namespace

const std::vector<TdxPageViewInfoRow*>& TdxScrollByPhysicalHeightCalculator::VisibleRows() {
  // The member list is refilled on each call and returned by reference, so a list obtained earlier
  // changes with it. Empty rows are left out, and without an active generator the list is empty.
  FVisibleRows.clear();
  const TdxPageViewInfoGeneratorBase* generator = FView->PageViewInfoGenerator().ActiveGenerator();
  if (!generator) return FVisibleRows;
  const TdxPageViewInfoRowCollection& rows = generator->PageRows();
  for (int32_t i = 0; i < rows.Count(); ++i)
    if (!rows.Items(i)->Empty()) FVisibleRows.push_back(rows.Items(i));
  return FVisibleRows;
}

const TdxPageGeneratorLayoutManager& TdxScrollByPhysicalHeightCalculator::LayoutManager() const {
  return FView->PageViewInfoGenerator();
}

int32_t TdxScrollByPhysicalHeightCalculator::FindRowIndexAtLine(const std::vector<TdxPageViewInfoRow*>& ARows,
                                                                int32_t ALineY) {
  for (size_t i = 0; i < ARows.size(); ++i)
    if (ARows[i]->IntersectsWithHorizontalLine(ALineY)) return static_cast<int32_t>(i);
  return -1;
}

int64_t TdxScrollByPhysicalHeightCalculator::CalculateHeightToLine(
    const TdxPageGeneratorLayoutManager& ALayoutManager, const std::vector<TdxPageViewInfoRow*>& ARows,
    int32_t AIndex, int32_t ALineY, int32_t ATop) {
  // The first row counts from ATop down, the rows between count whole, and the row at AIndex
  // counts up to the line. With 300 left of row 0, 1000 in row 1 and 250 of row 2 above the line,
  // index 2 gives 1550. An index outside the list gives 0.
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(ARows.size())) return 0;
  int64_t result = 0;
  if (AIndex > 0) {
    result += ALayoutManager.CalculatePagesTotalLogicalHeightBelow(*ARows[0], ATop);
    for (int32_t i = 1; i < AIndex; ++i) result += ALayoutManager.CalculatePagesTotalLogicalHeight(*ARows[i]);
  }
  return result + VisibleHeightOf(ALayoutManager, *ARows[AIndex], ATop, ALineY);
}

int64_t TdxScrollByPhysicalHeightCalculator::CalculateScrollDelta(int32_t APhysicalVerticalOffset) {
  if (APhysicalVerticalOffset < 1) return 0;
  int64_t delta = 0;
  if (CalculateScrollDeltaForVisibleRows(APhysicalVerticalOffset, delta)) return delta;
  const int32_t first = CalculateFirstInvisiblePageIndex();
  TdxDocumentLayout* layout = FView->DocumentLayout();
  if (first < 0 || !layout) return 0;
  // The view's own arrangement of the pages beyond the visible ones, one row at a time, until a
  // row reaches the line the offset ends at.
  TdxInvisiblePageRowsGenerator generator(layout->Pages(), FView->PageViewInfoGenerator());
  generator.SetFirstPageIndex(first);
  generator.SetFirstInvalidPageIndex(CalculateFirstInvalidPageIndex());
  // The generated rows are measured from 0, so the part of the offset already spent on the visible
  // rows is taken off first.
  const int32_t line = CalculateRemainingOffset(APhysicalVerticalOffset);
  std::vector<TdxPageViewInfoRow*> rows;
  while (TdxPageViewInfoRow* row = generator.GenerateNextRow()) {
    // Earlier rows must be kept, because the height to the line includes them all.
    rows.push_back(row);
    if (row->IntersectsWithHorizontalLine(line))
      return CalculateHeightToLine(generator.LayoutManager(), rows, static_cast<int32_t>(rows.size()) - 1,
                                   line, 0) +
             CalculateVisibleRowsHeight();
  }
  return CalculateDefaultScrollDelta();
}

// Upwards.

bool TdxScrollUpByPhysicalHeightCalculator::CalculateScrollDeltaForVisibleRows(
    int32_t APhysicalVerticalOffset, int64_t& ADelta) {
  const std::vector<TdxPageViewInfoRow*>& rows = VisibleRows();
  if (rows.empty()) return false;
  const TdxPageViewInfoRow& row = *rows.front();
  // Lines above the view's top have negative coordinates. With the row's top at -200, an offset of
  // 150 ends inside it at -150; an offset of 200 ends exactly on its top edge, which the second
  // test accepts by itself.
  if (row.IntersectsWithHorizontalLine(-APhysicalVerticalOffset) ||
      APhysicalVerticalOffset + row.Bounds().Top == 0) {
    ADelta = VisibleHeightOf(LayoutManager(), row, -APhysicalVerticalOffset, 0);
    return true;
  }
  // Above the document's first page there is nothing: the scroll stops at the very top.
  if (row.First() && row.First()->Index() == 0) {
    ADelta = LayoutManager().CalculatePagesTotalLogicalHeightAbove(row, 0);
    return true;
  }
  return false;
}

int32_t TdxScrollUpByPhysicalHeightCalculator::CalculateFirstInvisiblePageIndex() {
  return View()->CalculateFirstInvisiblePageIndexBackward();
}

int32_t TdxScrollUpByPhysicalHeightCalculator::CalculateRemainingOffset(int32_t APhysicalVerticalOffset) {
  const std::vector<TdxPageViewInfoRow*>& rows = VisibleRows();
  // Top is negative for a row that starts above the view: an offset of 500 with a top of -200
  // leaves 300.
  return rows.empty() ? APhysicalVerticalOffset : APhysicalVerticalOffset + rows.front()->Bounds().Top;
}

int64_t TdxScrollUpByPhysicalHeightCalculator::CalculateVisibleRowsHeight() {
  const std::vector<TdxPageViewInfoRow*>& rows = VisibleRows();
  return rows.empty() ? 0 : LayoutManager().CalculatePagesTotalLogicalHeightAbove(*rows.front(), 0);
}

int64_t TdxScrollUpByPhysicalHeightCalculator::CalculateDefaultScrollDelta() {
  return View()->PageViewInfoGenerator().TopInvisibleHeight();
}

// Downwards.

bool TdxScrollDownByPhysicalHeightCalculator::CalculateScrollDeltaForVisibleRows(
    int32_t APhysicalVerticalOffset, int64_t& ADelta) {
  const std::vector<TdxPageViewInfoRow*>& rows = VisibleRows();
  const int32_t index = FindRowIndexAtLine(rows, APhysicalVerticalOffset);
  if (index < 0) return false;
  ADelta = CalculateHeightToLine(LayoutManager(), rows, index, APhysicalVerticalOffset, 0);
  return true;
}

int32_t TdxScrollDownByPhysicalHeightCalculator::CalculateFirstInvisiblePageIndex() {
  return View()->CalculateFirstInvisiblePageIndexForward();
}

int32_t TdxScrollDownByPhysicalHeightCalculator::CalculateFirstInvalidPageIndex() {
  TdxDocumentLayout* layout = View()->DocumentLayout();
  return layout ? layout->Pages().Count() : 0;
}

int32_t TdxScrollDownByPhysicalHeightCalculator::CalculateRemainingOffset(int32_t APhysicalVerticalOffset) {
  const std::vector<TdxPageViewInfoRow*>& rows = VisibleRows();
  if (rows.empty()) return APhysicalVerticalOffset;
  // Starting with Bottom rather than Height leaves out what is already scrolled above the view.
  // With a first row ending at 300 and a second 800 high, an offset of 1500 leaves 400.
  int64_t passed = rows.front()->Bounds().Bottom;
  for (size_t i = 1; i < rows.size(); ++i) passed += rows[i]->Bounds().Height();
  return static_cast<int32_t>(APhysicalVerticalOffset - passed);
}

int64_t TdxScrollDownByPhysicalHeightCalculator::CalculateVisibleRowsHeight() {
  const std::vector<TdxPageViewInfoRow*>& rows = VisibleRows();
  if (rows.empty()) return 0;
  // The logical counterpart of the distance taken off in CalculateRemainingOffset: both must cover
  // the same rows, or the total would count a part twice or miss it.
  int64_t result = LayoutManager().CalculatePagesTotalLogicalHeightBelow(*rows.front(), 0);
  for (size_t i = 1; i < rows.size(); ++i)
    result += LayoutManager().CalculatePagesTotalLogicalHeight(*rows[i]);
  return result;
}

int64_t TdxScrollDownByPhysicalHeightCalculator::CalculateDefaultScrollDelta() {
  const std::vector<TdxPageViewInfoRow*>& rows = VisibleRows();
  if (rows.empty()) return 0;
  // With no row left to reach the line, the scroll ends at the bottom of the last visible row.
  return CalculateHeightToLine(LayoutManager(), rows, static_cast<int32_t>(rows.size()) - 1,
                               rows.back()->Bounds().Bottom, 0);
}
