/*
 * Tracks the horizontal position at which the next box of a row is placed, and which stretches of
 * the row are free for text when floating objects or paragraph frames cut into it. The base
 * controller sees a row as one span; the floating-object controller keeps a sorted list of text
 * areas, calculated from the row's top and height, plus the index of the area in use. When a row
 * grows, the areas are calculated again and the row may move down until one is left. Boxes then go
 * from area to area, and finishing the row records which boxes stand in which area. Position and
 * area index have to change together, because the fitting tests read both.
 */
#include "richedit/layout/HorizontalPositionController.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/FastCast.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

// Spans from the smaller start to the larger end, so a gap between the two areas is covered as
// well: [0 - 3] and [8 - 12] give [0 - 12].
TdxTextArea TdxTextArea::Union(const TdxTextArea& AInterval1, const TdxTextArea& AInterval2) {
  return TdxTextArea(std::min(AInterval1.Start, AInterval2.Start), std::max(AInterval1.End, AInterval2.End));
}

// Answers what is left of this area once AInterval is cut out: no piece, one or two. [0 - 10]
// without [3 - 5] leaves [0 - 3] and [5 - 10].
std::vector<TdxTextArea> TdxTextArea::Subtract(const TdxTextArea& AInterval) const {
  TdxTextAreaCollectionEx pieces;
  if (!IntersectsWithExcludingBounds(AInterval)) {
    pieces.Add(*this);
  } else if (AInterval.Contains(*this)) {
    // nothing of this area is left
  } else if (Contains(AInterval)) {
    // The comparisons with Start and End keep zero-width pieces out when the cut begins or ends
    // exactly at an edge of this area.
    if (AInterval.Start != Start) pieces.Add(TdxTextArea(Start, AInterval.Start));
    if (AInterval.End != End) pieces.Add(TdxTextArea(AInterval.End, End));
  } else if (Start >= AInterval.Start) {
    // Neither area contains the other here, so the cut covers the left part and the tail remains:
    // [5 - 20] without [0 - 8] leaves [8 - 20].
    if (AInterval.End != End) pieces.Add(TdxTextArea(AInterval.End, End));
  } else if (AInterval.Start != Start) {
    // The mirrored case, where the cut covers the right part and the head remains: [0 - 10]
    // without [6 - 15] leaves [0 - 6].
    pieces.Add(TdxTextArea(Start, AInterval.Start));
  }
  return pieces.DetachList();
}

String TdxTextArea::ToString() const { return platform::Format(u"[%d - %d]", {Start, End}); }

const TdxTextArea& TdxTextAreaCollectionEx::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw platform::ArgumentOutOfRangeException(u"Index");
  return FInnerList[static_cast<size_t>(AIndex)];
}

bool TdxTextAreaCollectionEx::Contains(const TdxTextArea& AInterval) const {
  return std::any_of(FInnerList.begin(), FInnerList.end(), [&](const TdxTextArea& AItem) {
    return AItem == AInterval || AItem.Contains(AInterval);
  });
}

// Merges the new area with the items it meets instead of storing overlaps. Adding [2 - 9] to [0 -
// 3] and [8 - 12] grows it to [0 - 9], then to [0 - 12], which replaces both. The result is the
// last index of the list; when the area was already covered, that need not be the item covering
// it.
int32_t TdxTextAreaCollectionEx::AddCore(const TdxTextArea& AInterval) {
  if (Contains(AInterval)) return Count() - 1;
  TdxTextArea grown = AInterval;
  // The items to replace are gathered first and erased after the loop, since erasing from the list
  // while iterating over it would invalidate the iterators.
  std::vector<TdxTextArea> reached;
  for (const TdxTextArea& item : FInnerList) {
    if (!item.IntersectsWith(grown)) continue;
    reached.push_back(item);
    grown = TdxTextArea::Union(item, grown);
  }
  RemoveAreas(reached);
  // An area without width is dropped. A merged area goes to the end, so the list is not ordered by
  // start until Sort is called.
  if (grown.GetWidth() > 0) FInnerList.push_back(grown);
  return Count() - 1;
}

// Cuts AInterval out of the whole collection. An equal item is simply erased; otherwise each
// overlapping item is replaced by the pieces Subtract leaves of it. The answer is true even if
// nothing overlapped.
bool TdxTextAreaCollectionEx::Remove(const TdxTextArea& AInterval) {
  auto equal = std::find(FInnerList.begin(), FInnerList.end(), AInterval);
  if (equal != FInnerList.end()) {
    FInnerList.erase(equal);
    return true;
  }
  std::vector<TdxTextArea> cut;
  std::vector<TdxTextArea> pieces;
  for (const TdxTextArea& item : FInnerList) {
    if (!item.IntersectsWithExcludingBounds(AInterval)) continue;
    cut.push_back(item);
    std::vector<TdxTextArea> left = item.Subtract(AInterval);
    pieces.insert(pieces.end(), left.begin(), left.end());
  }
  RemoveAreas(cut);
  // The pieces are appended at the end, so a cut can disturb the order by start.
  AddAreas(pieces);
  return true;
}

// Erases one equal item for each entry of AList; entries that are not found are passed over.
void TdxTextAreaCollectionEx::RemoveAreas(const std::vector<TdxTextArea>& AList) {
  for (const TdxTextArea& area : AList) {
    auto found = std::find(FInnerList.begin(), FInnerList.end(), area);
    if (found != FInnerList.end()) FInnerList.erase(found);
  }
}

// Appends the areas as they are, without the merging that AddCore does, so the caller has to pass
// pieces that do not overlap the items already there.
void TdxTextAreaCollectionEx::AddAreas(const std::vector<TdxTextArea>& AList) {
  FInnerList.insert(FInnerList.end(), AList.begin(), AList.end());
}

void TdxTextAreaCollectionEx::Sort() {
  const TdxTextArea::TdxTextAreaStartComparer comparer;
  std::sort(FInnerList.begin(), FInnerList.end(),
            [&](const TdxTextArea& A, const TdxTextArea& B) { return comparer.Compare(A, B) < 0; });
}

// Hands the list over by swapping, which leaves this collection empty.
std::vector<TdxTextArea> TdxTextAreaCollectionEx::DetachList() {
  std::vector<TdxTextArea> result;
  result.swap(FInnerList);
  return result;
}

// The base controller.

int32_t TdxCurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(int32_t ADelta) {
  FCurrentHorizontalPosition += ADelta;
  return FCurrentHorizontalPosition;
}

int32_t TdxCurrentHorizontalPositionController::RollbackCurrentHorizontalPosition(int32_t APosition) {
  FCurrentHorizontalPosition = APosition;
  return FCurrentHorizontalPosition;
}

// Starts the row at the paragraph's left edge plus the indent of this row.
void TdxCurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition() {
  FCurrentHorizontalPosition = FRowsController->ParagraphLeft() + FRowsController->CurrentRowIndent();
}

// Without text areas nothing here depends on the row's height.
void TdxCurrentHorizontalPositionController::OnCurrentRowHeightChanged(bool) {}

// Gives the horizontal placement only: Top is 0 and Bottom is the box's height, without the row's
// position on the page.
TRect TdxCurrentHorizontalPositionController::CalculateBoxBounds(const TdxBoxInfo& ABoxInfo) {
  return TRect{FCurrentHorizontalPosition, 0, FCurrentHorizontalPosition + ABoxInfo.Size.cx,
               ABoxInfo.Size.cy};
}

TdxCanFitCurrentRowToColumnResult TdxCurrentHorizontalPositionController::CanFitCurrentRowToColumn(
    int32_t ANewRowHeight) {
  TdxRow* row = FRowsController->CurrentRow();
  // The notes of the page and of this row's references stand below the text.
  const int64_t bottom =
      static_cast<int64_t>(row->Bounds().Top) + ANewRowHeight + FRowsController->FootNotesReserve();
  // The sum is made in 64 bits and saturated, so a huge row height cannot wrap round to a bottom
  // that seems to fit.
  return FRowsController->TablesController()->CanFitRowToColumn(platform::SaturateToInt32(bottom),
                                                                FRowsController->CurrentColumn());
}

// A box that ends exactly at the row's right edge still fits; with horizontal overfull suppressed,
// any width does.
bool TdxCurrentHorizontalPositionController::CanFitBoxToCurrentRow(const TSize& ABoxSize) {
  return static_cast<int64_t>(FCurrentHorizontalPosition) + ABoxSize.cx <=
             FRowsController->CurrentRow()->Bounds().Right ||
         FRowsController->SuppressHorizontalOverfull();
}

bool TdxCurrentHorizontalPositionController::CanFitNumberingListBoxToCurrentRow(const TSize&) { return true; }

int32_t TdxCurrentHorizontalPositionController::GetMaxBoxWidth() {
  if (FRowsController->SuppressHorizontalOverfull()) return MaxBoxWidth;
  // At least 1, even when the position has reached or passed the row's right edge.
  return std::max(1, FRowsController->CurrentRow()->Bounds().Right - FCurrentHorizontalPosition);
}

void TdxCurrentHorizontalPositionController::SetCurrentHorizontalPosition(int32_t APosition) {
  FCurrentHorizontalPosition = APosition;
}

void TdxCurrentHorizontalPositionController::OnCurrentRowFinished() {}

// A row that nothing cuts into has no reason to move, so the table keeps its top.
int32_t TdxCurrentHorizontalPositionController::MoveCurrentRowDownToFitTable(int32_t, int32_t ATableTop) {
  return ATableTop;
}

TRect TdxCurrentHorizontalPositionController::GetBoxBounds(const TdxBoxBase& ABox) { return ABox.Bounds(); }

TdxTextArea TdxCurrentHorizontalPositionController::GetTextAreaForTable() {
  const TRect& bounds = FRowsController->CurrentColumn()->Bounds();
  return TdxTextArea(bounds.Left, bounds.Right);
}

// The controller of rows that floating objects or paragraph frames cut into text areas.

TdxFloatingObjectsCurrentHorizontalPositionController::TdxFloatingObjectsCurrentHorizontalPositionController(
    TdxRowsController* ARowsController)
    : TdxCurrentHorizontalPositionController(ARowsController), FFollowRowsController(true) {
  // The layouts are not stored in this case but read from the rows controller at each use, so a
  // layout it exchanges later is picked up.
  InitMinimumWidths();
}

TdxFloatingObjectsCurrentHorizontalPositionController::TdxFloatingObjectsCurrentHorizontalPositionController(
    TdxRowsController* ARowsController, int32_t APosition)
    : TdxCurrentHorizontalPositionController(ARowsController, APosition), FFollowRowsController(true) {
  InitMinimumWidths();
}

TdxFloatingObjectsCurrentHorizontalPositionController::TdxFloatingObjectsCurrentHorizontalPositionController(
    TdxRowsController* ARowsController, int32_t APosition, TdxFloatingObjectsLayout* AFloatingObjectsLayout,
    TdxParagraphFramesLayout* AParagraphFramesLayout)
    : TdxCurrentHorizontalPositionController(ARowsController, APosition),
      FFloatingObjectsLayout(AFloatingObjectsLayout),
      FParagraphFramesLayout(AParagraphFramesLayout),
      FFollowRowsController(false) {
  // Here the two layouts passed in stay in use whatever the rows controller holds; either may be
  // null, and its kind of object is then left out.
  InitMinimumWidths();
}

TdxFloatingObjectsLayout* TdxFloatingObjectsCurrentHorizontalPositionController::FloatingObjectsLayout()
    const {
  return FFollowRowsController ? FRowsController->FloatingObjectsLayout() : FFloatingObjectsLayout;
}

TdxParagraphFramesLayout* TdxFloatingObjectsCurrentHorizontalPositionController::ParagraphFramesLayout()
    const {
  return FFollowRowsController ? FRowsController->ParagraphFramesLayout() : FParagraphFramesLayout;
}

void TdxFloatingObjectsCurrentHorizontalPositionController::InitMinimumWidths() {
  const TdxDocumentLayoutUnitConverter* converter =
      FRowsController->PieceTable()->DocumentModel()->LayoutUnitConverter();
  // The narrowest area worth keeping, in layout units: 180 twips (an eighth of an inch) at the
  // row's left edge and 144 twips (a tenth) elsewhere.
  FMinLeftArea = converter->TwipsToLayoutUnits(static_cast<int32_t>(180));
  FMinArea = converter->TwipsToLayoutUnits(static_cast<int32_t>(144));
}

// The extra indent applies just to the start of a row: it has no boxes yet, and the area begins
// somewhere other than the row's left edge, that is, beside an object.
int32_t TdxFloatingObjectsCurrentHorizontalPositionController::GetTextAreaIndent(int32_t AIndex) const {
  const TdxRow* row = FRowsController->CurrentRow();
  if (row->Boxes().Empty() && (*FTextAreas)[static_cast<size_t>(AIndex)].Start != row->Bounds().Left)
    return FRowsController->CurrentRowIndentAfterFloatingObject();
  return 0;
}

int32_t TdxFloatingObjectsCurrentHorizontalPositionController::GetTextAreaStartPosition(
    int32_t AIndex) const {
  return (*FTextAreas)[static_cast<size_t>(AIndex)].Start + GetTextAreaIndent(AIndex);
}

bool TdxFloatingObjectsCurrentHorizontalPositionController::CanFitBoxToTextArea(int32_t AIndex,
                                                                                int32_t AWidth) const {
  return (*FTextAreas)[static_cast<size_t>(AIndex)].End >=
         static_cast<int64_t>(GetTextAreaStartPosition(AIndex)) + AWidth;
}

// Answers the start position and index of the first area, from AFrom on, that is wider than its
// indent, or of the last area if none is. The list must not be empty. In an empty row starting at
// 0 with an indent of 5, [10 - 12] is too narrow and [20 - 60] gives position 25, index 1.
std::pair<int32_t, int32_t> TdxFloatingObjectsCurrentHorizontalPositionController::FindFirstFittingTextArea(
    int32_t AFrom) const {
  const int32_t count = static_cast<int32_t>(FTextAreas->size());
  int32_t index = count - 1;
  for (int32_t i = std::max(AFrom, 0); i < count; ++i)
    if (GetTextAreaIndent(i) < (*FTextAreas)[static_cast<size_t>(i)].GetWidth()) {
      index = i;
      break;
    }
  return {GetTextAreaStartPosition(index), index};
}

// Binary search, so the areas must be sorted and must not overlap. An x in a gap gives the next
// area to the right, and one past the last area gives the size of the list: with [0 - 10] and [20
// - 30], 15 gives 1 and 40 gives 2.
int32_t TdxFloatingObjectsCurrentHorizontalPositionController::SearchTextArea(int32_t AX) const {
  int32_t low = 0, high = static_cast<int32_t>(FTextAreas->size()) - 1;
  const TdxTextAreaAndXComparable comparable(AX);
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t compare = comparable.CompareTo((*FTextAreas)[static_cast<size_t>(middle)]);
    if (compare == 0) return middle;
    if (compare < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return low;
}

// Answers true when the position now belongs to another area; IncrementCurrentHorizontalPosition
// uses this to jump to that area's start.
bool TdxFloatingObjectsCurrentHorizontalPositionController::UpdateCurrentTextAreaIndex() {
  const int32_t index = SearchTextArea(FCurrentHorizontalPosition);
  // A position beyond the last area keeps the current index.
  if (index >= static_cast<int32_t>(FTextAreas->size()) || index == FCurrentTextAreaIndex) return false;
  FCurrentTextAreaIndex = index;
  return true;
}

void TdxFloatingObjectsCurrentHorizontalPositionController::RemoveNarrowTextAreas(
    std::vector<TdxTextArea>& AAreas, int32_t ALeft, int32_t ARight) const {
  // A row that is itself no wider than the smaller minimum keeps its areas, since the width test
  // below would leave it none.
  if (static_cast<int64_t>(ARight) - ALeft <= std::min(FMinArea, FMinLeftArea)) return;
  // Runs from the back so that an erase does not shift the areas still to be looked at.
  for (int32_t i = static_cast<int32_t>(AAreas.size()) - 1; i >= 0; --i) {
    const TdxTextArea& area = AAreas[static_cast<size_t>(i)];
    const int32_t minimum = area.Start == ALeft ? FMinLeftArea : FMinArea;
    if (area.GetWidth() < minimum) AAreas.erase(AAreas.begin() + i);
  }
}

// Starts from the full width of ABounds and lets each frame and object cut its part out. The
// result is sorted by start and may be empty, which means that there is no room for text at this
// height.
std::vector<TdxTextArea> TdxFloatingObjectsCurrentHorizontalPositionController::CalculateTextAreas(
    const TdxParagraphFrameBoxList* AParagraphFrameItems,
    const TdxFloatingObjectBoxList* AFloatingObjectItems, const TRect& ABounds) const {
  const int32_t left = std::min(ABounds.Left, ABounds.Right);
  // Keeps the starting area at least one unit wide, also for empty or reversed bounds, because an
  // area without width would not be stored.
  const int32_t right =
      static_cast<int32_t>(std::max<int64_t>(ABounds.Right, static_cast<int64_t>(left) + 1));
  TdxTextAreaCollectionEx areas;
  areas.Add(TdxTextArea(left, right));
  // Frames and objects each see only their own kind as neighbours.
  if (AParagraphFrameItems && ParagraphFramesLayout()) {
    std::vector<TdxParagraphFrameBox*> processed;
    for (int32_t i = 0; i < AParagraphFrameItems->Count(); ++i)
      ParagraphFramesLayout()->ProcessParagraphFrame(AParagraphFrameItems->Items(i), processed, areas,
                                                     ABounds);
  }
  if (AFloatingObjectItems && FloatingObjectsLayout()) {
    std::vector<TdxFloatingObjectBox*> processed;
    for (int32_t i = 0; i < AFloatingObjectItems->Count(); ++i)
      FloatingObjectsLayout()->ProcessFloatingObject(AFloatingObjectItems->Items(i), processed, areas,
                                                     ABounds);
  }
  // Cutting and merging append at the end, while SearchTextArea and the walk from area to area
  // rely on the order by start.
  areas.Sort();
  std::vector<TdxTextArea> result = areas.DetachList();
  // The width test is skipped when nothing was cut, so a narrow column without objects keeps its
  // one area.
  if (!(result.size() == 1 && result[0] == TdxTextArea(left, right)))
    RemoveNarrowTextAreas(result, left, right);
  return result;
}

// Recalculates the areas for a row of AHeight at the top of ABounds, whose own bottom is ignored.
// Answers whether they differ from the previous ones; the first calculation counts as a change.
// With AKeepTextAreas an existing list stays and the answer is false.
bool TdxFloatingObjectsCurrentHorizontalPositionController::UpdateTextAreas(int32_t AHeight,
                                                                            const TRect& ABounds,
                                                                            bool AKeepTextAreas,
                                                                            bool AIgnoreObjects) {
  TRect bounds = ABounds;
  bounds.Bottom = platform::SaturateToInt32(static_cast<int64_t>(bounds.Top) + AHeight);
  std::unique_ptr<TdxFloatingObjectBoxList> objects;
  std::unique_ptr<TdxParagraphFrameBoxList> frames;
  const TdxColumn* column = FRowsController->CurrentColumn();
  // The exception made for a row in an empty column lapses as soon as the column or row is another
  // one or the column has received content.
  if (FObjectsIgnoredInColumn != nullptr &&
      (FObjectsIgnoredInColumn != column || FObjectsIgnoredForRow != FRowsController->CurrentRow() ||
       !column->IsEmpty()))
    FObjectsIgnoredInColumn = nullptr;
  if (!AIgnoreObjects && FObjectsIgnoredInColumn == nullptr) {
    if (FloatingObjectsLayout()) objects = FloatingObjectsLayout()->GetObjectsInRectangle(bounds);
    if (ParagraphFramesLayout()) frames = ParagraphFramesLayout()->GetObjectsInRectangle(bounds);
  }
  const bool hadAreas = FTextAreas != nullptr;
  std::unique_ptr<std::vector<TdxTextArea>> old;
  if (!hadAreas || !AKeepTextAreas) {
    // The previous list is moved aside rather than dropped, for the comparison at the end.
    old = std::move(FTextAreas);
    FTextAreas =
        std::make_unique<std::vector<TdxTextArea>>(CalculateTextAreas(frames.get(), objects.get(), bounds));
  }
  if (HasTextAreas()) {
    const std::pair<int32_t, int32_t> first = FindFirstFittingTextArea(0);
    // The position can move right to the first usable area but not back left, so boxes already
    // placed are not overlapped.
    FCurrentHorizontalPosition = std::max(FCurrentHorizontalPosition, first.first);
    UpdateCurrentTextAreaIndex();
  }
  const bool changed = !hadAreas || (old && AreTextAreasChanged(*old, *FTextAreas));
  // Remembers the tallest height that changed the areas, so that CanFitCurrentRowToColumn can skip
  // the work for rows no taller than this.
  if (changed) FMaxRowHeight = std::max(FMaxRowHeight, AHeight);
  return changed;
}

bool TdxFloatingObjectsCurrentHorizontalPositionController::AreTextAreasChanged(
    const std::vector<TdxTextArea>& AOld, const std::vector<TdxTextArea>& ANew) {
  return AOld != ANew;
}

// Answers the next top worth trying for a row that finds no room: one unit below the nearest
// bottom among the objects it touches. With a top of 100 and bottoms at 140 and 180 that is 141.
int32_t TdxFloatingObjectsCurrentHorizontalPositionController::GetNextObjectEdge(int32_t ATop,
                                                                                 int32_t AHeight) const {
  TRect bounds = FRowsController->CurrentRow()->Bounds();
  bounds.Top = ATop;
  bounds.Bottom = platform::SaturateToInt32(static_cast<int64_t>(ATop) + AHeight);
  int64_t next = INT64_MAX;
  // Nothing changes for the row until one of the objects it touches ends above it.
  if (FloatingObjectsLayout()) {
    std::unique_ptr<TdxFloatingObjectBoxList> objects =
        FloatingObjectsLayout()->GetObjectsInRectangle(bounds);
    for (int32_t i = 0; i < objects->Count(); ++i)
      next = std::min<int64_t>(next, static_cast<int64_t>(objects->Items(i)->ExtendedBounds().Bottom) + 1);
  }
  if (ParagraphFramesLayout()) {
    std::unique_ptr<TdxParagraphFrameBoxList> frames = ParagraphFramesLayout()->GetObjectsInRectangle(bounds);
    for (int32_t i = 0; i < frames->Count(); ++i)
      next = std::min<int64_t>(next, static_cast<int64_t>(frames->Items(i)->ExtendedBounds().Bottom) + 1);
  }
  // With no usable edge the row goes down by a single unit; at the largest integer it stays, and
  // the caller's loop ends on that value.
  if (next <= ATop || next > INT32_MAX) return ATop == INT32_MAX ? ATop : ATop + 1;
  return static_cast<int32_t>(next);
}

// Besides testing the fit, this may move the current row down past objects that leave it no text
// area. TextAreasRecreated tells the caller that the areas changed, so boxes placed by the old
// ones may no longer be right; otherwise the base answer, taken before any move, is returned.
TdxCanFitCurrentRowToColumnResult
TdxFloatingObjectsCurrentHorizontalPositionController::CanFitCurrentRowToColumn(int32_t ANewRowHeight) {
  const TdxCanFitCurrentRowToColumnResult result =
      TdxCurrentHorizontalPositionController::CanFitCurrentRowToColumn(ANewRowHeight);
  // A row no taller than the remembered height keeps the areas it has, and the base answer is
  // enough.
  if (ANewRowHeight <= FMaxRowHeight && HasTextAreas()) return result;
  TRect bounds = FRowsController->CurrentRow()->Bounds();
  bool changed = UpdateTextAreas(ANewRowHeight, bounds, /*AKeepTextAreas=*/false, /*AIgnoreObjects=*/false);
  const int32_t columnBottom = FRowsController->CurrentColumn()->Bounds().Bottom;
  const int32_t defaultRowHeight = FRowsController->DefaultRowHeight();
  while (!HasTextAreas()) {
    // Where stepping one unit at a time would first find something different: the next object
    // edge, or the top at which the row's bottom passes the column's.
    int64_t top = GetNextObjectEdge(bounds.Top, ANewRowHeight);
    // Limits the step to the first top at which a default row no longer fits. With a column bottom
    // of 1000 and a row height of 20 that is 981, as 981 + 20 passes 1000.
    top = std::min<int64_t>(top, static_cast<int64_t>(columnBottom) - defaultRowHeight + 1);
    // Each round has to go down by at least one unit, or the loop would not end.
    top = std::max<int64_t>(top, static_cast<int64_t>(bounds.Top) + 1);
    bounds.Top = platform::SaturateToInt32(top);
    bounds.Bottom = platform::SaturateToInt32(top + defaultRowHeight);
    if (bounds.Bottom > columnBottom) {
      // An empty column takes the row as if no object were there.
      if (FRowsController->CurrentColumn()->IsEmpty()) {
        changed = UpdateTextAreas(ANewRowHeight, bounds, /*AKeepTextAreas=*/false, /*AIgnoreObjects=*/true);
        // Without this note the next UpdateTextAreas for the same row would bring the objects back
        // and take its only area away again.
        FObjectsIgnoredInColumn = FRowsController->CurrentColumn();
        FObjectsIgnoredForRow = FRowsController->CurrentRow();
      }
      break;
    }
    changed =
        UpdateTextAreas(ANewRowHeight, bounds, /*AKeepTextAreas=*/false, /*AIgnoreObjects=*/false) || changed;
    if (bounds.Top == INT32_MAX) break;
  }
  // Writes back the top that was found; a row that was moved also gets the default row height as
  // its height.
  FRowsController->CurrentRow()->SetBounds(bounds);
  return changed ? TdxCanFitCurrentRowToColumnResult::TextAreasRecreated : result;
}

// Places the box and, as a side effect, may move the position and the area index to a later area.
// With areas [0 - 50] and [80 - 200] and the position at 40, a box 30 wide would end at 70, past
// 50, so it goes to 80 - 110.
TRect TdxFloatingObjectsCurrentHorizontalPositionController::CalculateBoxBounds(const TdxBoxInfo& ABoxInfo) {
  if (!HasTextAreas()) {
    // Called for its effect, not its answer: it looks for text areas at the height of this box and
    // may move the row down to find them.
    CanFitCurrentRowToColumn(ABoxInfo.Size.cy);
    const bool isSpace = platform::FastCast<const IdxSpaceBox>(ABoxInfo.Box) != nullptr;
    // The rows controller measures the box into the row's height; the info is the caller's own.
    if (!isSpace) FRowsController->UpdateCurrentRowHeight(const_cast<TdxBoxInfo&>(ABoxInfo));
    if (!HasTextAreas()) return TdxCurrentHorizontalPositionController::CalculateBoxBounds(ABoxInfo);
  }
  const int32_t count = static_cast<int32_t>(FTextAreas->size());
  FCurrentTextAreaIndex = std::clamp(FCurrentTextAreaIndex, 0, count - 1);
  if (static_cast<int64_t>(FCurrentHorizontalPosition) + ABoxInfo.Size.cx >
          (*FTextAreas)[static_cast<size_t>(FCurrentTextAreaIndex)].End &&
      CanMoveBoxToNextTextArea(ABoxInfo.Box)) {
    // Stops at the first later area with room; if none has it, the box ends up at the start of the
    // last one and sticks out.
    for (int32_t i = FCurrentTextAreaIndex + 1; i < count; ++i) {
      FCurrentHorizontalPosition = GetTextAreaStartPosition(i);
      FCurrentTextAreaIndex = i;
      if (CanFitBoxToTextArea(i, ABoxInfo.Size.cx)) break;
    }
  }
  return TdxCurrentHorizontalPositionController::CalculateBoxBounds(ABoxInfo);
}

// Spaces, paragraph marks and breaks stay behind the text they follow and may reach past the end
// of the area; other boxes move on. A null box counts as movable.
bool TdxFloatingObjectsCurrentHorizontalPositionController::CanMoveBoxToNextTextArea(
    const TdxBoxBase* ABox) const {
  if (ABox == nullptr) return true;
  if (platform::FastCast<const IdxSpaceBox>(ABox)) return false;
  return !(
      platform::FastCast<const TdxParagraphMarkBox>(ABox) ||
      platform::FastCast<const TdxLineBreakBox>(ABox) || platform::FastCast<const TdxSectionMarkBox>(ABox) ||
      platform::FastCast<const TdxPageBreakBox>(ABox) || platform::FastCast<const TdxColumnBreakBox>(ABox));
}

// Looks ahead over the later areas as CalculateBoxBounds does, but changes neither position nor
// index. Without text areas nothing fits.
bool TdxFloatingObjectsCurrentHorizontalPositionController::CanFitBoxToCurrentRow(const TSize& ABoxSize) {
  if (FRowsController->SuppressHorizontalOverfull()) return true;
  if (!HasTextAreas()) return false;
  const int32_t count = static_cast<int32_t>(FTextAreas->size());
  const int32_t current = std::clamp(FCurrentTextAreaIndex, 0, count - 1);
  if (static_cast<int64_t>(FCurrentHorizontalPosition) + ABoxSize.cx <=
      (*FTextAreas)[static_cast<size_t>(current)].End)
    return true;
  for (int32_t i = current + 1; i < count; ++i)
    if (CanFitBoxToTextArea(i, ABoxSize.cx)) return true;
  return false;
}

// Unlike an ordinary box, the number has to fit in the current area; room in a later one does not
// count.
bool TdxFloatingObjectsCurrentHorizontalPositionController::CanFitNumberingListBoxToCurrentRow(
    const TSize& ABoxSize) {
  if (FRowsController->SuppressHorizontalOverfull()) return true;
  if (!HasTextAreas()) return false;
  const int32_t current = std::clamp(FCurrentTextAreaIndex, 0, static_cast<int32_t>(FTextAreas->size()) - 1);
  return static_cast<int64_t>(FCurrentHorizontalPosition) + ABoxSize.cx <=
         (*FTextAreas)[static_cast<size_t>(current)].End;
}

// The widest space still ahead: the rest of the current area or the full width of a later one.
// With [0 - 50] and [80 - 200] and the position at 40 that is 120, not 10.
int32_t TdxFloatingObjectsCurrentHorizontalPositionController::GetMaxBoxWidth() {
  if (FRowsController->SuppressHorizontalOverfull()) return MaxBoxWidth;
  if (!HasTextAreas()) return 0;
  const int32_t count = static_cast<int32_t>(FTextAreas->size());
  const int32_t current = std::clamp(FCurrentTextAreaIndex, 0, count - 1);
  int64_t result =
      static_cast<int64_t>((*FTextAreas)[static_cast<size_t>(current)].End) - FCurrentHorizontalPosition;
  for (int32_t i = current + 1; i < count; ++i)
    result = std::max<int64_t>(result, (*FTextAreas)[static_cast<size_t>(i)].GetWidth());
  return platform::SaturateToInt32(result);
}

// A position that leaves its area snaps to the start of the one it now belongs to. With [0 - 50]
// and [80 - 200], going from 45 by 10 gives 55, which lies in the gap and becomes 80. Past the
// last area the position stays as calculated.
int32_t TdxFloatingObjectsCurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(
    int32_t ADelta) {
  FCurrentHorizontalPosition += ADelta;
  if (HasTextAreas() && UpdateCurrentTextAreaIndex())
    FCurrentHorizontalPosition = (*FTextAreas)[static_cast<size_t>(FCurrentTextAreaIndex)].Start;
  return FCurrentHorizontalPosition;
}

int32_t TdxFloatingObjectsCurrentHorizontalPositionController::RollbackCurrentHorizontalPosition(
    int32_t APosition) {
  // Goes through the setter so that the area index returns together with the position.
  SetCurrentHorizontalPosition(APosition);
  return FCurrentHorizontalPosition;
}

// Takes the position as given, even in a gap between areas; the index follows, but there is no
// snap to an area's start.
void TdxFloatingObjectsCurrentHorizontalPositionController::SetCurrentHorizontalPosition(int32_t APosition) {
  FCurrentHorizontalPosition = APosition;
  if (HasTextAreas()) UpdateCurrentTextAreaIndex();
}

void TdxFloatingObjectsCurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition() {
  if (!HasTextAreas()) {
    TdxCurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition();
    return;
  }
  // Index and position come from the same search, so they agree from the first box on.
  const std::pair<int32_t, int32_t> first = FindFirstFittingTextArea(0);
  FCurrentTextAreaIndex = first.second;
  FCurrentHorizontalPosition = first.first;
}

void TdxFloatingObjectsCurrentHorizontalPositionController::OnCurrentRowHeightChanged(bool AKeepTextAreas) {
  const TdxRow* row = FRowsController->CurrentRow();
  UpdateTextAreas(row->Bounds().Height(), row->Bounds(), AKeepTextAreas, false);
}

// Answers false, with nothing changed, when the current area is the last one or no areas have been
// calculated.
bool TdxFloatingObjectsCurrentHorizontalPositionController::AdvanceHorizontalPositionToNextTextArea() {
  if (!FTextAreas || FCurrentTextAreaIndex + 1 >= static_cast<int32_t>(FTextAreas->size())) return false;
  ++FCurrentTextAreaIndex;
  FCurrentHorizontalPosition = (*FTextAreas)[static_cast<size_t>(FCurrentTextAreaIndex)].Start;
  return true;
}

// Records that the boxes AFirst to ALast share one text area. The range runs from the first box,
// or the area's start if that is further right, to the area's end: a box at 85 in [80 - 200] gives
// 85 - 200. The area list must not be empty.
void TdxFloatingObjectsCurrentHorizontalPositionController::AddBoxRange(int32_t AFirst, int32_t ALast,
                                                                        int32_t AArea) {
  TdxRow* row = FRowsController->CurrentRow();
  // SearchTextArea answers the size of the list for a box past the last area, so the index is
  // limited to the last one.
  const int32_t index = std::min(AArea, static_cast<int32_t>(FTextAreas->size()) - 1);
  const TdxTextArea& area = (*FTextAreas)[static_cast<size_t>(index)];
  const int32_t left = std::max(row->Boxes()[AFirst]->Bounds().Left, area.Start);
  const int32_t width = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(area.End) - left, 0));
  const TRect bounds{left, row->Bounds().Top, left + width, row->Bounds().Bottom};
  row->ExtendedBoxes().BoxRanges().Add(std::make_unique<TdxRowBoxRange>(AFirst, ALast, bounds));
}

void TdxFloatingObjectsCurrentHorizontalPositionController::OnCurrentRowFinished() {
  // Below any real height, so the next row calculates its areas anew. This and the reset of the
  // ignored objects come before the early returns because they are due for each finished row.
  FMaxRowHeight = -1;
  FObjectsIgnoredInColumn = nullptr;
  if (!HasTextAreas()) return;
  TdxRow* row = FRowsController->CurrentRow();
  const TdxBoxCollection& boxes = row->Boxes();
  if (FTextAreas->size() == 1) {
    // One area over the full row means that nothing cut into it, and the row needs no box ranges.
    if ((*FTextAreas)[0] == TdxTextArea(row->Bounds().Left, row->Bounds().Right)) return;
    if (!boxes.Empty()) AddBoxRange(0, boxes.Count() - 1, 0);
    return;
  }
  if (boxes.Empty()) return;
  int32_t first = 0;
  // Groups boxes whose edges meet; a gap ends the group. Boxes at 0 - 20, 20 - 45 and 80 - 110
  // give the ranges 0 to 1 and 2 to 2. The loop runs one step past the last box to record the
  // final group.
  for (int32_t i = 1; i <= boxes.Count(); ++i) {
    if (i < boxes.Count() && boxes[i]->Bounds().Left == boxes[i - 1]->Bounds().Right) continue;
    AddBoxRange(first, i - 1, SearchTextArea(boxes[first]->Bounds().Left));
    first = i;
  }
}

TdxTextArea TdxFloatingObjectsCurrentHorizontalPositionController::GetTextAreaForTable() {
  if (HasTextAreas()) return (*FTextAreas)[0];
  return TdxCurrentHorizontalPositionController::GetTextAreaForTable();
}

// Looks from ATableTop downwards for the first top at which the row is one unbroken area at least
// as wide as the table. On success the text areas are left as calculated for the top returned.
int32_t TdxFloatingObjectsCurrentHorizontalPositionController::MoveCurrentRowDownToFitTable(
    int32_t ATableWidth, int32_t ATableTop) {
  const TRect& column = FRowsController->CurrentColumn()->Bounds();
  for (int64_t t = ATableTop; t <= column.Bottom; t = NextTableTopToTry(static_cast<int32_t>(t))) {
    const int32_t top = static_cast<int32_t>(t);
    const bool changed = UpdateTextAreas(0, TRect{column.Left, top, column.Right, top},
                                         /*AKeepTextAreas=*/false, /*AIgnoreObjects=*/false);
    // Areas that did not change were already turned down at the previous top, so they are tested
    // again only at the very first one.
    if ((changed || t == ATableTop) && FTextAreas->size() == 1 && (*FTextAreas)[0].GetWidth() >= ATableWidth)
      return top;
  }
  // No top in the column has room, so the table stays where it was and the areas are calculated as
  // if no objects were there.
  UpdateTextAreas(0, TRect{column.Left, ATableTop, column.Right, ATableTop}, /*AKeepTextAreas=*/false,
                  /*AIgnoreObjects=*/true);
  return ATableTop;
}

// Answers the nearest top below ATop at which the areas can change, or the largest 64-bit value
// when there is none, which ends the caller's loop. For an object from 150 to 200, top 100 leads
// to 149 and 149 leads to 201.
int64_t TdxFloatingObjectsCurrentHorizontalPositionController::NextTableTopToTry(int32_t ATop) const {
  // A line at ATop meets what spans [ATop - 1 .. ATop + 1]: its areas change only where an object
  // or frame starts or stops touching it, so the tops in between need no look.
  int64_t next = INT64_MAX;
  auto consider = [&](const TRect& ABounds) {
    const int64_t enters = static_cast<int64_t>(ABounds.Top) - 1;
    const int64_t leaves = static_cast<int64_t>(ABounds.Bottom) + 1;
    // Only edges strictly below ATop count, so each try lies further down than the one before.
    if (enters > ATop) next = std::min(next, enters);
    if (leaves > ATop) next = std::min(next, leaves);
  };
  if (FloatingObjectsLayout())
    for (int32_t i = 0; i < FloatingObjectsLayout()->Items().Count(); ++i)
      consider(FloatingObjectsLayout()->Items().Items(i)->ExtendedBounds());
  if (ParagraphFramesLayout())
    for (int32_t i = 0; i < ParagraphFramesLayout()->Items().Count(); ++i)
      consider(ParagraphFramesLayout()->Items().Items(i)->ExtendedBounds());
  return next;
}
