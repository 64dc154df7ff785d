/*
 * Sets the horizontal position of a row's boxes for left, right, centred or justified paragraphs,
 * changing only the left and right edges of their bounds. AlignRow hands the boxes, as one range
 * or range by range, to the PlaceBoxes of the chosen calculator; FinishRow then places a closing
 * break box and the list number, which take their position from boxes already placed. Right,
 * centre and justify first test the bounds the boxes have on entry for overflow, so boxes must
 * arrive with usable bounds. Results go only into the boxes, so the calculators can be shared
 * constants.
 */
#include "richedit/model/boxes/ParagraphAlignmentCalculator.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/FastCast.h"
#include "platform/core/Math.h"
#include "richedit/model/boxes/SimpleRow.h"

namespace {

// Sums and midpoints of layout widths are taken in 64 bits and brought back to a coordinate;
// a row never spans more than a 32-bit coordinate range, so only the intermediate can exceed it.
using platform::SaturateToInt32;

const TdxParagraphLeftAlignmentCalculator LeftCalculator;
const TdxParagraphRightAlignmentCalculator RightCalculator;
const TdxParagraphCenterAlignmentCalculator CenterCalculator;
const TdxParagraphJustifyAlignmentCalculator JustifyCalculator;

}  // namespace

// The reference is to a constant of this file, so the caller must not free it. Every value other
// than left, right and centre is treated as justify.
const TdxParagraphAlignmentCalculatorBase& TdxParagraphAlignmentCalculatorBase::GetAlignmentCalculator(
    TdxRichEditParagraphAlignment AAlignment) {
  switch (AAlignment) {
    case TdxRichEditParagraphAlignment::Left:
      return LeftCalculator;
    case TdxRichEditParagraphAlignment::Right:
      return RightCalculator;
    case TdxRichEditParagraphAlignment::Center:
      return CenterCalculator;
    default:
      return JustifyCalculator;
  }
}

// A space counts with its minimum width, because its bounds may still hold the stretch of an
// earlier justification. Measuring the bounds instead would make the result depend on how often
// the row was aligned.
int32_t TdxParagraphAlignmentCalculatorBase::GetBoxWidth(TdxBox* ABox) {
  if (auto* space = platform::FastCast<IdxSpaceBox>(ABox)) return space->MinWidth();
  return ABox->Bounds().Width();
}

void TdxParagraphAlignmentCalculatorBase::PlaceBox(TdxBox* ABox, int32_t X) {
  // The width must be read before Left changes, since for other boxes it comes from these same
  // bounds.
  const int32_t width = GetBoxWidth(ABox);
  TRect& bounds = ABox->Bounds();
  bounds.Left = X;
  bounds.Right = SaturateToInt32(static_cast<int64_t>(X) + width);
}

// Lays the boxes AFrom to ATo, both included, end to end and returns the right edge of the last.
// An empty range moves nothing and returns X, so calls can be chained without a test.
int32_t TdxParagraphAlignmentCalculatorBase::PlaceBoxesFrom(TdxBoxCollection& ABoxes, int32_t X,
                                                            int32_t AFrom, int32_t ATo) {
  for (int32_t i = AFrom; i <= ATo; ++i) {
    TdxBox* box = ABoxes.GetItem(i);
    PlaceBox(box, X);
    X = box->Bounds().Right;
  }
  return X;
}

// With no visible box the result is AStart - 1. The callers rely on this: "last visible + 1" is
// then AStart, and the whole range is handled as trailing invisible boxes.
int32_t TdxParagraphAlignmentCalculatorBase::FindLastVisibleBoxIndex(const TdxBoxCollection& ABoxes,
                                                                     int32_t AStart, int32_t AEnd) {
  for (int32_t i = AEnd; i >= AStart; --i)
    if (ABoxes.GetItem(i)->IsVisible()) return i;
  return AStart - 1;
}

// A single visible box never counts as overflowing, however wide it is, and neither does a range
// without visible boxes, so ALastVisible is a valid index when it is read.
bool TdxParagraphAlignmentCalculatorBase::IsOverflowing(const TRect& ABounds, int32_t AStart,
                                                        const TdxBoxCollection& ABoxes,
                                                        int32_t ALastVisible) {
  return ALastVisible > AStart && ABoxes.GetItem(ALastVisible)->Bounds().Right > ABounds.Right;
}

// Returns true if the caller should go on with its own alignment, false if the row is to stay
// left-aligned as placed here. Rows with layout-dependent text get a second test, because packing
// the boxes anew can change their edges: with a right bound of 100, a last box ending at 105 on
// entry may end at 95 afterwards, and alignment goes on.
bool TdxParagraphAlignmentCalculatorBase::ApplyOverflowRule(const TRect& ABounds, int32_t ATextOffset,
                                                            TdxBoxCollection& ABoxes, int32_t AStart,
                                                            int32_t AEnd, int32_t ALastVisible,
                                                            bool AShouldProcessLayoutDependentText) {
  if (!IsOverflowing(ABounds, AStart, ABoxes, ALastVisible)) return true;
  PlaceBoxesFrom(ABoxes, SaturateToInt32(static_cast<int64_t>(ABounds.Left) + ATextOffset), AStart, AEnd);
  if (!AShouldProcessLayoutDependentText) return false;
  return !IsOverflowing(ABounds, AStart, ABoxes, ALastVisible);
}

void TdxParagraphAlignmentCalculatorBase::AlignRow(TdxSimpleRow& ARow) const {
  if (ARow.InnerBoxRanges())
    AlignMultipartRow(ARow.Bounds(), ARow);
  else
    AlignRow(ARow.Bounds(), ARow);
}

void TdxParagraphAlignmentCalculatorBase::AlignRow(const TRect& ARowBounds, TdxSimpleRow& ARow) const {
  PlaceBoxes(ARowBounds, ARow.TextOffset(), ARow.Boxes(), 0, ARow.Boxes().Count() - 1,
             ARow.ShouldProcessLayoutDependentText());
  FinishRow(ARowBounds, ARow);
}

// Each range is aligned within its own bounds, and the text offset applies to each of them anew.
// The finishing step runs once, with the bounds of the whole row.
void TdxParagraphAlignmentCalculatorBase::AlignMultipartRow(const TRect& ARowBounds,
                                                            TdxSimpleRow& ARow) const {
  const TdxRowBoxRangeCollection& ranges = *ARow.InnerBoxRanges();
  for (int32_t i = 0; i < ranges.Count(); ++i) {
    const TdxRowBoxRange* range = ranges[i];
    PlaceBoxes(range->Bounds(), ARow.TextOffset(), ARow.Boxes(), range->FirstBoxIndex(),
               range->LastBoxIndex(), ARow.ShouldProcessLayoutDependentText());
  }
  FinishRow(ARowBounds, ARow);
}

void TdxParagraphAlignmentCalculatorBase::FinishRow(const TRect& ARowBounds, TdxSimpleRow& ARow) const {
  TdxBoxCollection& boxes = ARow.Boxes();
  if (boxes.Empty()) return;  // the formatter never aligns an empty row; nothing to finish
  TdxBox* last = boxes.Last();
  if (last->IsSectionMarkBox() || last->IsPageBreakBox() || last->IsColumnBreakBox())
    AlignLastBreakBox(ARowBounds, boxes);
  // This must follow the break box: if a break is the row's only box, it is also the first box,
  // whose left edge the number takes.
  AlignNumberingListBox(ARow.GetNumberingListBoxCore(), boxes.First());
}

// Makes the break box fill the space between the preceding box and the row's right edge. With that
// edge at 100, a preceding box ending at 70 gives 70 to 100; one ending at 120 gives 100 to 120;
// one ending at 100 gives 100 to 101, as the width is at least 1.
void TdxParagraphAlignmentCalculatorBase::AlignLastBreakBox(const TRect& ARowBounds,
                                                            TdxBoxCollection& ABoxes) const {
  const int32_t count = ABoxes.Count();
  TdxBox* box = ABoxes.GetItem(count - 1);
  const int32_t a = count > 1 ? ABoxes.GetItem(count - 2)->Bounds().Right : GetLoneBoxPosition(ARowBounds);
  int64_t width = std::llabs(static_cast<int64_t>(ARowBounds.Right) - a);
  if (width == 0) width = 1;
  TRect& bounds = box->Bounds();
  bounds.Left = std::min(ARowBounds.Right, a);
  bounds.Right = SaturateToInt32(bounds.Left + width);
}

// Keeps the number's width and moves it so that it ends where the first box of the row starts. A
// row without a number passes null.
void TdxParagraphAlignmentCalculatorBase::AlignNumberingListBox(TdxBox* ANumberingListBox,
                                                                const TdxBox* AFirstRowBox) {
  if (!ANumberingListBox) return;
  TRect& bounds = ANumberingListBox->Bounds();
  const int32_t width = bounds.Width();
  bounds.Right = AFirstRowBox->Bounds().Left;
  bounds.Left = SaturateToInt32(static_cast<int64_t>(bounds.Right) - width);
}

// Needs no overflow rule, as left placement is also what that rule falls back on.
void TdxParagraphLeftAlignmentCalculator::PlaceBoxes(const TRect& ABounds, int32_t ATextOffset,
                                                     TdxBoxCollection& ABoxes, int32_t AStartIndex,
                                                     int32_t AEndIndex, bool) const {
  PlaceBoxesFrom(ABoxes, SaturateToInt32(static_cast<int64_t>(ABounds.Left) + ATextOffset), AStartIndex,
                 AEndIndex);
}

// Packs the visible boxes leftward from the right edge: widths 30 and 50 in bounds 0 to 100 give
// 20 to 50 and 50 to 100. The text offset matters only when the overflow rule places the row.
void TdxParagraphRightAlignmentCalculator::PlaceBoxes(const TRect& ABounds, int32_t ATextOffset,
                                                      TdxBoxCollection& ABoxes, int32_t AStartIndex,
                                                      int32_t AEndIndex,
                                                      bool AShouldProcessLayoutDependentText) const {
  if (AEndIndex < AStartIndex) return;
  const int32_t lastVisible = FindLastVisibleBoxIndex(ABoxes, AStartIndex, AEndIndex);
  if (!ApplyOverflowRule(ABounds, ATextOffset, ABoxes, AStartIndex, AEndIndex, lastVisible,
                         AShouldProcessLayoutDependentText))
    return;
  // Trailing invisible boxes go beyond the right edge, so they don't push the visible text away
  // from it.
  PlaceBoxesFrom(ABoxes, ABounds.Right, lastVisible + 1, AEndIndex);
  if (lastVisible < AStartIndex) return;
  int64_t x = ABounds.Right;
  for (int32_t i = lastVisible; i >= AStartIndex; --i) {
    TdxBox* box = ABoxes.GetItem(i);
    x -= GetBoxWidth(box);
    if (x < ABounds.Left) x = ABounds.Left;  // what does not fit piles up at the left edge
    PlaceBox(box, static_cast<int32_t>(x));
  }
}

// A break alone in a centred row starts at the middle of the row instead of at an edge.
int32_t TdxParagraphCenterAlignmentCalculator::GetLoneBoxPosition(const TRect& ABounds) const {
  return static_cast<int32_t>((static_cast<int64_t>(ABounds.Left) + ABounds.Right) / 2);
}

void TdxParagraphCenterAlignmentCalculator::PlaceBoxes(const TRect& ABounds, int32_t ATextOffset,
                                                       TdxBoxCollection& ABoxes, int32_t AStartIndex,
                                                       int32_t AEndIndex,
                                                       bool AShouldProcessLayoutDependentText) const {
  if (AEndIndex < AStartIndex) return;
  const int32_t lastVisible = FindLastVisibleBoxIndex(ABoxes, AStartIndex, AEndIndex);
  if (!ApplyOverflowRule(ABounds, ATextOffset, ABoxes, AStartIndex, AEndIndex, lastVisible,
                         AShouldProcessLayoutDependentText))
    return;
  // Only boxes up to the last visible one are measured, so trailing invisible boxes don't shift
  // the text. The offset narrows the area from the left: offset 20, bounds 0 to 100 and width 40
  // give x = 40, and the text from 40 to 80 is centred between 20 and 100.
  int64_t w = 0;
  for (int32_t i = AStartIndex; i <= lastVisible; ++i) w += GetBoxWidth(ABoxes.GetItem(i));
  // Division truncates toward zero, also for a negative sum.
  int64_t x = (static_cast<int64_t>(ATextOffset) + ABounds.Left + ABounds.Right - w) / 2;
  if (x < ABounds.Left) x = ABounds.Left;
  const int32_t next = PlaceBoxesFrom(ABoxes, SaturateToInt32(x), AStartIndex, lastVisible);
  PlaceBoxesFrom(ABoxes, next, lastVisible + 1, AEndIndex);
}

// Returns the last index that must keep its place; stretching starts after it. Text up to the last
// tab is fixed by that tab, and so are the spaces right after it, up to the first word. For word,
// tab, space, word, space, word (0 to 5) the result is 3, so only the space at 4 stretches.
// Without a tab it is AStart - 1 and the whole range takes part.
int32_t TdxParagraphJustifyAlignmentCalculator::FindStretchStartIndex(const TdxBoxCollection& ABoxes,
                                                                      int32_t AStart, int32_t ALastVisible) {
  int32_t leftmostWord = ALastVisible;
  for (int32_t i = ALastVisible; i >= AStart; --i) {
    TdxBox* box = ABoxes.GetItem(i);
    if (box->IsTabSpaceBox()) return leftmostWord;
    if (!box->IsSpaceBox()) leftmostWord = i;
  }
  return AStart - 1;
}

void TdxParagraphJustifyAlignmentCalculator::PlaceBoxes(const TRect& ABounds, int32_t ATextOffset,
                                                        TdxBoxCollection& ABoxes, int32_t AStartIndex,
                                                        int32_t AEndIndex,
                                                        bool AShouldProcessLayoutDependentText) const {
  if (AEndIndex < AStartIndex) return;
  // The last row of a paragraph is left-aligned.
  if (platform::FastCast<TdxParagraphMarkBox>(ABoxes.GetItem(AEndIndex)) ||
      (AEndIndex > AStartIndex && platform::FastCast<TdxParagraphMarkBox>(ABoxes.GetItem(AEndIndex - 1)))) {
    // The paragraph mark is looked for in the last two boxes of the range, so a mark followed by
    // one more box also keeps the row unstretched.
    PlaceBoxesFrom(ABoxes, SaturateToInt32(static_cast<int64_t>(ABounds.Left) + ATextOffset), AStartIndex,
                   AEndIndex);
    return;
  }
  const int32_t lastVisible = FindLastVisibleBoxIndex(ABoxes, AStartIndex, AEndIndex);
  if (!ApplyOverflowRule(ABounds, ATextOffset, ABoxes, AStartIndex, AEndIndex, lastVisible,
                         AShouldProcessLayoutDependentText))
    return;
  PlaceBoxesFrom(ABoxes, ABounds.Right, lastVisible + 1, AEndIndex);
  const int32_t stretchStart = FindStretchStartIndex(ABoxes, AStartIndex, lastVisible);
  int64_t spaceWidth = 0;
  int64_t totalWidth = 0;
  for (int32_t i = stretchStart + 1; i <= lastVisible; ++i) {
    TdxBox* box = ABoxes.GetItem(i);
    const int32_t width = GetBoxWidth(box);
    if (box->IsSpaceBox() && platform::FastCast<IdxSpaceBox>(box)) spaceWidth += width;
    totalWidth += width;
  }
  // Nothing can stretch, for example a single word or a tab as the last visible box. Leaving here
  // also keeps StretchSpaces from dividing by zero, and the left placement overrides the trailing
  // boxes put at the right edge above.
  if (spaceWidth == 0) {
    LeftCalculator.PlaceBoxes(ABounds, ATextOffset, ABoxes, AStartIndex, AEndIndex,
                              AShouldProcessLayoutDependentText);
    return;
  }
  StretchSpaces(ABounds, ATextOffset, ABoxes, AStartIndex, stretchStart, lastVisible, spaceWidth, totalWidth);
}

// ASpaceWidth must not be zero, and both widths must be sums over the boxes AStretchStart + 1 to
// ALastVisible.
void TdxParagraphJustifyAlignmentCalculator::StretchSpaces(const TRect& ABounds, int32_t ATextOffset,
                                                           TdxBoxCollection& ABoxes, int32_t AStart,
                                                           int32_t AStretchStart, int32_t ALastVisible,
                                                           int64_t ASpaceWidth, int64_t ATotalWidth) {
  const int32_t x0 = PlaceBoxesFrom(ABoxes, SaturateToInt32(static_cast<int64_t>(ABounds.Left) + ATextOffset),
                                    AStart, AStretchStart);
  // Can be negative when the minimum widths need more than the room left; the spaces then shrink.
  const int64_t free = static_cast<int64_t>(ABounds.Right) - x0 - ATotalWidth;
  // Each space gets its share of the free width in proportion to its minimum width; the
  // products of widths need 64 bits, and the remainders carry forward (truncating toward zero,
  // the remainder keeping the dividend's sign) so that the shares add up to exactly free.
  int64_t carry = 0;
  int64_t x = x0;
  for (int32_t i = AStretchStart + 1; i <= ALastVisible; ++i) {
    TdxBox* box = ABoxes.GetItem(i);
    TRect& bounds = box->Bounds();
    auto* space = platform::FastCast<IdxSpaceBox>(box);
    int64_t width = space ? space->MinWidth() : bounds.Width();
    if (space) {
      // Three spaces of minimum width 10 sharing 20: the carry is 200, then 220, then 210, and
      // divided by 30 gives 6, 7 and 7, with nothing left over.
      carry += static_cast<int64_t>(space->MinWidth()) * free;
      const int64_t extra = carry / ASpaceWidth;
      carry %= ASpaceWidth;
      width = space->MinWidth() + extra;
    }
    // The running position stays in 64 bits and only the stored edges are saturated, so a clamped
    // edge doesn't shift the boxes after it.
    bounds.Left = SaturateToInt32(x);
    bounds.Right = SaturateToInt32(x + width);
    x += width;
  }
}
