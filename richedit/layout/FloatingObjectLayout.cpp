/*
 * Keeps the floating objects a layout has met so far, tells a row which parts of its width they
 * take, and works out the rectangles of each object and paragraph frame. The size controller turns
 * an anchor's properties into shape, content and actual bounds; on its own it places everything at
 * the origin, while the position controller answers the same calculation steps with places on the
 * current page and column. The object layout then files each box by wrapping and looks it up by
 * rectangle, run or piece table. A box needs its place before it is added, since wrapping objects
 * are sorted by Y on insertion. Sums of coordinates are made in 64 bits and saturated, so extreme
 * sizes and offsets do not wrap round.
 */
#include "richedit/layout/FloatingObjectLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/UnitConverter.h"

// TdxFloatingObjectsLayout

TdxFloatingObjectsLayout::TdxFloatingObjectsLayout() = default;

TdxFloatingObjectsLayout::~TdxFloatingObjectsLayout() = default;

// Files a box under its anchor run, in both lookup tables and in one of three lists. Only objects
// with a wrap type other than None reach FItems, the list that rows give way to; the others are
// split into background and foreground. The box's place is read here once, for the sorted
// insertion.
void TdxFloatingObjectsLayout::Add(TdxFloatingObjectAnchorRun* AObjectAnchorRun,
                                   TdxFloatingObjectBox* AFloatingObject) {
  // A run already filed keeps its first box, so a second call for the same anchor changes nothing.
  // ClearFloatingObjects has to forget the run before another box can be added for it.
  if (ContainsRun(AObjectAnchorRun)) return;
  FRuns.push_back(AObjectAnchorRun);
  FObjectsTable[AObjectAnchorRun] = AFloatingObject;
  FObjectToRunMapTable[AFloatingObject] = AObjectAnchorRun;
  const TdxFloatingObjectProperties* properties = AObjectAnchorRun->FloatingObjectProperties();
  if (properties->TextWrapType() != TdxFloatingObjectTextWrapType::None) {
    // The lowest index whose Y is not above the new box: it goes before objects of equal Y.
    int32_t low = 0, high = FItems.Count();
    // Halves the range until low is the insertion point. With objects at Y 10, 20, 20, 30 and a
    // new one at 20, the middles tried are 2, 1 and 0, and the box goes in at index 1, ahead of
    // both equals.
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (TVerticalObjectComparer::Compare(*FItems.Items(middle), *AFloatingObject) < 0)
        low = middle + 1;
      else
        high = middle;
    }
    FItems.Insert(low, AFloatingObject);
  } else if (properties->IsBehindDoc()) {
    FBackgroundItems.Add(AFloatingObject);
  } else {
    FForegroundItems.Add(AFloatingObject);
  }
}

bool TdxFloatingObjectsLayout::ContainsRun(const TdxFloatingObjectAnchorRun* AObjectAnchorRun) const {
  return FObjectsTable.count(AObjectAnchorRun) != 0;
}

// Null when no box is filed for the run. The layout tables hold plain pointers and only look them
// up; the lists are what refer to the boxes.
TdxFloatingObjectBox* TdxFloatingObjectsLayout::GetFloatingObject(
    const TdxFloatingObjectAnchorRun* AObjectAnchorRun) const {
  auto found = FObjectsTable.find(AObjectAnchorRun);
  return found == FObjectsTable.end() ? nullptr : found->second;
}

// Edges count as touching: a box that ends at 100 meets a rectangle that starts at 100. The
// extended bounds are tested, not the shape's own.
bool TdxFloatingObjectsLayout::Touches(const TdxFloatingObjectBox& ABox, const TRect& ABounds) {
  const TRect& bounds = ABox.ExtendedBounds();
  return bounds.Right >= ABounds.Left && bounds.Bottom >= ABounds.Top && ABounds.Right >= bounds.Left &&
         ABounds.Bottom >= bounds.Top;
}

void TdxFloatingObjectsLayout::AddTouching(const TdxFloatingObjectBoxList& AFrom, const TRect& ABounds,
                                           TdxFloatingObjectBoxList& ATo) {
  for (int32_t i = 0; i < AFrom.Count(); ++i)
    if (Touches(*AFrom.Items(i), ABounds)) ATo.Add(AFrom.Items(i));
}

namespace {

// A rectangle of height 0 still finds what touches its top line.
TRect AtLeastOneUnitHigh(const TRect& ABounds) {
  // A rectangle from 50 to 50 becomes 50 to 51. Taller ones keep their height, and a top near the
  // integer limit saturates instead of wrapping round.
  TRect result = ABounds;
  result.Bottom = platform::SaturateToInt32(static_cast<int64_t>(result.Top) + std::max(ABounds.Height(), 1));
  return result;
}

}  // namespace

// What a row has to flow around: only the wrapping objects, ordered from FItems' vertical order
// into a horizontal one. The caller owns the new list; the layout's own lists are left as they
// are.
std::unique_ptr<TdxFloatingObjectBoxList> TdxFloatingObjectsLayout::GetObjectsInRectangle(
    const TRect& ABounds) const {
  auto result = std::make_unique<TdxFloatingObjectBoxList>();
  AddTouching(FItems, AtLeastOneUnitHigh(ABounds), *result);
  std::vector<TdxFloatingObjectBox*> boxes;
  for (int32_t i = 0; i < result->Count(); ++i) boxes.push_back(result->Items(i));
  // Stable, so boxes that compare equal horizontally keep the vertical order in which FItems holds
  // them.
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const TdxFloatingObjectBox* A, const TdxFloatingObjectBox* B) {
                     return THorizontalObjectComparer::Compare(*A, *B) < 0;
                   });
  auto sorted = std::make_unique<TdxFloatingObjectBoxList>();
  for (TdxFloatingObjectBox* box : boxes) sorted->Add(box);
  return sorted;
}

// Unlike GetObjectsInRectangle this also finds objects that text does not flow around. The result
// is not sorted across lists: wrapping objects come first, then foreground, then background ones.
std::unique_ptr<TdxFloatingObjectBoxList> TdxFloatingObjectsLayout::GetAllObjectsInRectangle(
    const TRect& ABounds) const {
  auto result = std::make_unique<TdxFloatingObjectBoxList>();
  const TRect bounds = AtLeastOneUnitHigh(ABounds);
  AddTouching(FItems, bounds, *result);
  AddTouching(FForegroundItems, bounds, *result);
  AddTouching(FBackgroundItems, bounds, *result);
  return result;
}

// Collects from the three lists the boxes that belong to one piece table, so that a caller can
// treat the objects of one text apart from those of another that share this layout.
std::unique_ptr<TdxFloatingObjectBoxList> TdxFloatingObjectsLayout::GetFloatingObjects(
    const TdxCustomPieceTable* APieceTable) const {
  auto result = std::make_unique<TdxFloatingObjectBoxList>();
  for (const TdxFloatingObjectBoxList* list : {&FItems, &FForegroundItems, &FBackgroundItems})
    for (int32_t i = 0; i < list->Count(); ++i)
      if (list->Items(i)->PieceTable() == APieceTable) result->Add(list->Items(i));
  return result;
}

void TdxFloatingObjectsLayout::MoveFloatingObjectsVertically(int32_t ADeltaY,
                                                             const TdxCustomPieceTable* APieceTable) {
  std::unique_ptr<TdxFloatingObjectBoxList> objects = GetFloatingObjects(APieceTable);
  for (int32_t i = 0; i < objects->Count(); ++i) objects->Items(i)->MoveVertically(ADeltaY);
}

namespace {

// The left and right edges of an outline (21600 x 21600 the box) laid over ABox, where it
// crosses the band from ATop to ABottom; none where it does not reach the band.
std::optional<std::pair<int64_t, int64_t>> OutlineExtentInBand(const std::vector<TPoint>& AOutline,
                                                               const TRect& ABox, int64_t ATop,
                                                               int64_t ABottom) {
  constexpr double Extent = TdxFloatingObject::WrapPolygonExtent;
  // Scales a point of the outline to the box. For a box with left edge 1000 and width 2160, X
  // 10800 lands at 1000 + 10800 * 0.1 = 2080.
  const auto place = [&](const TPoint& APoint) {
    return std::pair<double, double>{ABox.Left + APoint.X * (static_cast<double>(ABox.Width()) / Extent),
                                     ABox.Top + APoint.Y * (static_cast<double>(ABox.Height()) / Extent)};
  };
  // Start inside out, so that the first value taken sets both ends, and low stays above high when
  // no side reaches the band.
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  const auto take = [&](double AX) {
    low = std::min(low, AX);
    high = std::max(high, AX);
  };
  const double top = static_cast<double>(ATop), bottom = static_cast<double>(ABottom);
  // Take a triangle placed at (0,0), (216,0), (0,216) and the band 100 to 116. The top side lies
  // above the band and is skipped, the slanted side gives 116 and 100, the left side gives 0: the
  // extent is 0 to 116, not the box's full 216.
  for (size_t i = 0; i < AOutline.size(); ++i) {
    // Each side of the closed outline, cut to the band: its ends inside the band count.
    auto [x1, y1] = place(AOutline[i]);
    // The remainder joins the last point to the first, which closes the outline even if its list
    // does not repeat the starting point.
    auto [x2, y2] = place(AOutline[(i + 1) % AOutline.size()]);
    // Order the ends from top to bottom, X going along with Y, so the cuts below can use the
    // larger top and the smaller bottom.
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    if (y2 < top || y1 > bottom) continue;
    // The ends by name: a lambda that captures structured bindings implicitly is C++20 that the
    // clang of our checks does not read yet.
    const auto xAt = [x1 = x1, y1 = y1, x2 = x2, y2 = y2](double AY) {
      // A level side has no slope to divide by, so only its first end is taken here. Its other end
      // is the start of the next side and is taken there.
      return y2 == y1 ? x1 : x1 + (x2 - x1) * (AY - y1) / (y2 - y1);
    };
    take(xAt(std::max(y1, top)));
    take(xAt(std::min(y2, bottom)));
  }
  if (low > high) return std::nullopt;
  // Rounded outward, so a fraction of a unit never leaves a sliver of the outline outside the
  // extent.
  return std::pair<int64_t, int64_t>{static_cast<int64_t>(std::floor(low)),
                                     static_cast<int64_t>(std::ceil(high))};
}

}  // namespace

// Takes one object's room out of the areas left for a row, AInitialBounds being the row's band.
// The object's own span goes first; then the gap on either side goes too if the object does not
// let text stand there. AProcessedObjects carries the objects handled so far from call to call, so
// the order of the calls decides which neighbours limit a gap.
void TdxFloatingObjectsLayout::ProcessFloatingObject(TdxFloatingObjectBox* AFloatingObject,
                                                     std::vector<TdxFloatingObjectBox*>& AProcessedObjects,
                                                     TdxTextAreaCollectionEx& AResult,
                                                     const TRect& AInitialBounds) const {
  // The default span is the whole extended box. It stands for square and similar wrapping, and for
  // outlines that are empty or belong to a turned shape.
  int32_t left = AFloatingObject->ExtendedBounds().Left;
  int32_t right = AFloatingObject->ExtendedBounds().Right;
  // Tight and through wrapping follow the object's outline where it has one (and is not turned):
  // the row gives way only to the part of the outline beside it, the wrap distances kept.
  if (const auto found = FObjectToRunMapTable.find(AFloatingObject); found != FObjectToRunMapTable.end()) {
    const TdxFloatingObjectAnchorRun& run = *found->second;
    const TdxFloatingObjectTextWrapType wrap = run.FloatingObjectProperties()->TextWrapType();
    const std::vector<TPoint>& outline = run.FloatingObject()->WrapPolygon();
    const bool turned =
        run.Shape() != nullptr && run.Shape()->UseRotation() && run.Shape()->Rotation() % 21600000 != 0;
    if (!outline.empty() && !turned &&
        (wrap == TdxFloatingObjectTextWrapType::Tight || wrap == TdxFloatingObjectTextWrapType::Through)) {
      const TRect& box = AFloatingObject->Bounds();
      const TRect& extended = AFloatingObject->ExtendedBounds();
      const std::optional<std::pair<int64_t, int64_t>> extent =
          OutlineExtentInBand(outline, box, AInitialBounds.Top, AInitialBounds.Bottom);
      // Leaving here also keeps the object out of AProcessedObjects, so it does not limit the gaps
      // of objects that come after it.
      if (!extent) return;  // the outline leaves this row free
      // The distance between the box and its extended bounds is carried over to the outline. With
      // a box from 100 to 300, extended from 90 to 320, an outline extent of 150 to 250 gives a
      // span of 140 to 270.
      left = platform::SaturateToInt32(extent->first - (static_cast<int64_t>(box.Left) - extended.Left));
      right = platform::SaturateToInt32(extent->second + (static_cast<int64_t>(extended.Right) - box.Right));
    }
  }
  // The nearest edges of the objects already processed, else the bounds' own edges.
  int32_t leftMost = AInitialBounds.Left;
  // The gap on each side ends at the nearest processed object that lies wholly beyond the span,
  // not at the row's edge. Without this, refusing text on one side would also take away room on
  // the far side of another object.
  int32_t rightMost = AInitialBounds.Right;
  for (const TdxFloatingObjectBox* processed : AProcessedObjects) {
    const int32_t processedRight = processed->ExtendedBounds().Right;
    if (processedRight < left && processedRight > leftMost) leftMost = processedRight;
    const int32_t processedLeft = processed->ExtendedBounds().Left;
    if (processedLeft > right && processedLeft < rightMost) rightMost = processedLeft;
  }
  AProcessedObjects.push_back(AFloatingObject);
  AResult.Remove(TdxTextArea(left, right));
  // Compares the two gaps. In bounds 0 to 1000 with a span of 600 to 700, the right gap of 300 is
  // smaller than the left one of 600, so the left is larger and an object that wants text on its
  // largest side loses 700 to 1000. On a tie the right side counts as the largest.
  const bool leftIsLarger = static_cast<int64_t>(rightMost) - right < static_cast<int64_t>(left) - leftMost;
  if (!AFloatingObject->CanPutTextAtLeft() || (AFloatingObject->PutTextAtLargestSide() && !leftIsLarger))
    AResult.Remove(TdxTextArea(leftMost, left));
  if (!AFloatingObject->CanPutTextAtRight() || (AFloatingObject->PutTextAtLargestSide() && leftIsLarger))
    AResult.Remove(TdxTextArea(right, rightMost));
}

// Forgets the boxes in one list whose start is at run ARunIndex or later, and their anchors with
// them, so that these runs can be laid out and added again. Boxes before that run stay, in their
// order.
void TdxFloatingObjectsLayout::ClearFloatingObjects(int32_t ARunIndex, TdxFloatingObjectBoxList& AList) {
  // Backwards, because deleting an item shifts only those after it, which have been visited
  // already.
  for (int32_t i = AList.Count() - 1; i >= 0; --i) {
    TdxFloatingObjectBox* box = AList.Items(i);
    if (box->StartPos().RunIndex < ARunIndex) continue;
    // The box may live on outside the list, so its lock is released here and not carried into the
    // next time it is laid out.
    box->SetLockPosition(false);
    auto found = FObjectToRunMapTable.find(box);
    if (found != FObjectToRunMapTable.end()) {
      TdxFloatingObjectAnchorRun* run = found->second;
      FObjectToRunMapTable.erase(found);
      // Both tables and FRuns have to drop the run together: ContainsRun reads FObjectsTable, and
      // an entry left there would make Add ignore the run's next box.
      FObjectsTable.erase(run);
      FRuns.erase(std::remove(FRuns.begin(), FRuns.end(), run), FRuns.end());
    }
    AList.Delete(i);  // last: the list's reference may be the box's last one
  }
}

void TdxFloatingObjectsLayout::ClearFloatingObjects(int32_t ARunIndex) {
  ClearFloatingObjects(ARunIndex, FItems);
  ClearFloatingObjects(ARunIndex, FBackgroundItems);
  ClearFloatingObjects(ARunIndex, FForegroundItems);
}

// Empties everything at once. Unlike ClearFloatingObjects it does not touch the boxes themselves,
// so their position locks stay as they were.
void TdxFloatingObjectsLayout::Clear() {
  FRuns.clear();
  FObjectsTable.clear();
  FObjectToRunMapTable.clear();
  FItems.Clear();
  FForegroundItems.Clear();
  FBackgroundItems.Clear();
}

// TdxFloatingObjectSizeController

namespace {

// Two colour values mean that no outline is drawn. The outline's width then adds nothing to the
// shape and takes nothing from its content, whatever it is set to.
bool HasOutline(const TdxShape& AShape) {
  return AShape.OutlineColor() != 0 && AShape.OutlineColor() != 0x00FFFFFF;
}

using platform::SaturateToInt32;

// Shifts the rectangle without resizing it, as long as no edge reaches the integer limits; an edge
// that would pass them stops there.
TRect MoveRect(const TRect& ARect, int64_t ADeltaX, int64_t ADeltaY) {
  return TRect{SaturateToInt32(ARect.Left + ADeltaX), SaturateToInt32(ARect.Top + ADeltaY),
               SaturateToInt32(ARect.Right + ADeltaX), SaturateToInt32(ARect.Bottom + ADeltaY)};
}

// The size of the bounding box of (0, 0, AWidth, AHeight) turned by ADegrees about the origin,
// its corners rounded to whole points.
TSize RotatedBoundingSize(int32_t AWidth, int32_t AHeight, float ADegrees) {
  const double radians = static_cast<double>(ADegrees) * 3.14159265358979323846 / 180.0;
  TdxGraphicsMatrix matrix;
  matrix.M11 = static_cast<float>(std::cos(radians));
  matrix.M12 = static_cast<float>(std::sin(radians));
  matrix.M21 = -matrix.M12;
  matrix.M22 = matrix.M11;
  matrix.DX = 0;
  matrix.DY = 0;
  // Only the size is wanted, so turning about the origin serves as well as turning about the
  // centre. A 100 by 50 rectangle turned by 90 degrees has corners spanning 50 across and 100
  // down, which gives 50 by 100.
  const TPoint corners[] = {TransformPoint(matrix, TPoint{0, 0}), TransformPoint(matrix, TPoint{AWidth, 0}),
                            TransformPoint(matrix, TPoint{AWidth, AHeight}),
                            TransformPoint(matrix, TPoint{0, AHeight})};
  int64_t minX = corners[0].X, maxX = corners[0].X, minY = corners[0].Y, maxY = corners[0].Y;
  for (const TPoint& corner : corners) {
    minX = std::min<int64_t>(minX, corner.X);
    maxX = std::max<int64_t>(maxX, corner.X);
    minY = std::min<int64_t>(minY, corner.Y);
    maxY = std::max<int64_t>(maxY, corner.Y);
  }
  return TSize{SaturateToInt32(maxX - minX), SaturateToInt32(maxY - minY)};
}

// An object's size and offset in model units, held to the layout's lengths: an object of any size
// or place a file gives lies where rows can go around or below it.
struct TObjectLengths {
  int64_t Limit;
  // A negative size becomes 0, while an offset may be negative down to -Limit. Both rely on Limit
  // not being below 0, since std::clamp needs its bounds in order.
  int32_t Size(int32_t AValue) const { return static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, Limit)); }
  int32_t Offset(int32_t AValue) const {
    return static_cast<int32_t>(std::clamp<int64_t>(AValue, -Limit, Limit));
  }
};

TObjectLengths ObjectLengths(TdxCustomPieceTable* APieceTable) {
  // The layout's limit is converted back to model units, because the properties are clamped before
  // they are converted. The floor of 0 keeps the clamp bounds in order.
  return {std::max(
      0, APieceTable->DocumentModel()->ToDocumentLayoutUnitConverter()->ToModelUnits(MaxLayoutLength))};
}

// Copies where an object stands and how text wraps it, with its offsets clamped. Sizes are left
// out on purpose: the two callers set them differently, one turned and one as given.
void CopyPlacement(const TdxFloatingObjectProperties& AFrom, TdxExplicitFloatingObjectLocation& ATo,
                   const TObjectLengths& ALengths) {
  ATo.SetOffsetX(ALengths.Offset(AFrom.OffsetX()));
  ATo.SetOffsetY(ALengths.Offset(AFrom.OffsetY()));
  ATo.SetHorizontalPositionAlignment(AFrom.HorizontalPositionAlignment());
  ATo.SetVerticalPositionAlignment(AFrom.VerticalPositionAlignment());
  ATo.SetHorizontalPositionType(AFrom.HorizontalPositionType());
  ATo.SetVerticalPositionType(AFrom.VerticalPositionType());
  ATo.SetTextWrapType(AFrom.TextWrapType());
  // Percent offsets are copied only when in use; otherwise the new location keeps its defaults and
  // the plain offsets count.
  if (AFrom.UsePercentOffset()) {
    ATo.SetPercentOffsetX(AFrom.PercentOffsetX());
    ATo.SetPercentOffsetY(AFrom.PercentOffsetY());
  }
  ATo.SetLayoutInTableCell(AFrom.LayoutInTableCell());
}

}  // namespace

TdxFloatingObjectSizeController::TdxFloatingObjectSizeController(TdxPieceTable* APieceTable)
    : FPieceTable(APieceTable) {}

// Converts between model and layout units. It is not the document model's own UnitConverter, which
// CreateRotatedFloatingObjectLocation uses to turn a rotation into degrees.
const TdxDocumentModelUnitToLayoutUnitConverter* TdxFloatingObjectSizeController::UnitConverter() const {
  return FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter();
}

int32_t TdxFloatingObjectSizeController::ToLayoutUnits(int32_t AValue) const {
  return UnitConverter()->ToLayoutUnits(AValue);
}

// Moves ARectangle so that its middle meets that of AWhere, keeping its size. A width of 50 in 0
// to 101 starts at 51 / 2 = 25. A wider rectangle sticks out on both sides: a width of 80 over 100
// to 150 starts at 100 - 15 = 85.
TRect TdxFloatingObjectSizeController::CenterRectangleHorizontally(const TRect& ARectangle,
                                                                   const TRect& AWhere) {
  const int64_t left = AWhere.Left + (static_cast<int64_t>(AWhere.Width()) - ARectangle.Width()) / 2;
  return MoveRect(ARectangle, left - ARectangle.Left, 0);
}

TRect TdxFloatingObjectSizeController::CenterRectangleVertically(const TRect& ARectangle,
                                                                 const TRect& AWhere) {
  const int64_t top = AWhere.Top + (static_cast<int64_t>(AWhere.Height()) - ARectangle.Height()) / 2;
  return MoveRect(ARectangle, 0, top - ARectangle.Top);
}

// Describes the upright rectangle that encloses the turned object, so that it can be sized and
// placed like an unturned one. The properties themselves are not changed, and the caller owns the
// result.
std::unique_ptr<TdxExplicitFloatingObjectLocation>
TdxFloatingObjectSizeController::CreateRotatedFloatingObjectLocation(
    const TdxFloatingObjectProperties& ALocation, int32_t ARotation, bool AResizeToFit) const {
  const float degrees = FPieceTable->DocumentModel()->UnitConverter()->ModelUnitsToDegreeF(ARotation);
  auto result = std::make_unique<TdxExplicitFloatingObjectLocation>();
  const TObjectLengths lengths = ObjectLengths(FPieceTable);
  const TSize size = RotatedBoundingSize(lengths.Size(ALocation.ActualWidth()),
                                         lengths.Size(ALocation.ActualHeight()), degrees);
  result->SetActualWidth(size.cx);
  result->SetActualHeight(size.cy);
  CopyPlacement(ALocation, *result, lengths);
  const TdxFloatingObjectRelativeWidth relativeWidth = ALocation.RelativeWidth();
  const TdxFloatingObjectRelativeHeight relativeHeight = ALocation.RelativeHeight();
  // Both relative sizes are turned together even if just one is in use, as each side of the
  // enclosing rectangle depends on both. Relative sizes of 60 and 20 turned by 90 degrees become
  // 20 and 60.
  const TSize relative = RotatedBoundingSize(relativeWidth.FWidth, relativeHeight.FHeight, degrees);
  if (ALocation.UseRelativeWidth()) {
    result->SetUseRelativeWidth(true);
    result->SetRelativeWidth(TdxFloatingObjectRelativeWidth::Create(relativeWidth.FFrom, relative.cx));
  }
  // A shape that resizes to fit its text takes its actual height, so a relative height is left out
  // here; otherwise it would stay in force over that height.
  if (ALocation.UseRelativeHeight() && !AResizeToFit) {
    result->SetUseRelativeHeight(true);
    result->SetRelativeHeight(TdxFloatingObjectRelativeHeight::Create(relativeHeight.FFrom, relative.cy));
  }
  return result;
}

// The unturned counterpart of CreateRotatedFloatingObjectLocation: the sizes are clamped but not
// turned, and the relative height is again dropped when the shape resizes to fit its text.
std::unique_ptr<TdxExplicitFloatingObjectLocation>
TdxFloatingObjectSizeController::CreateFloatingObjectLocation(const TdxFloatingObjectProperties& AProperties,
                                                              bool AResizeToFit) const {
  auto result = std::make_unique<TdxExplicitFloatingObjectLocation>();
  const TObjectLengths lengths = ObjectLengths(FPieceTable);
  result->SetActualWidth(lengths.Size(AProperties.ActualWidth()));
  result->SetActualHeight(lengths.Size(AProperties.ActualHeight()));
  CopyPlacement(AProperties, *result, lengths);
  if (AProperties.UseRelativeWidth()) {
    result->SetUseRelativeWidth(true);
    result->SetRelativeWidth(AProperties.RelativeWidth());
  }
  if (!AResizeToFit && AProperties.UseRelativeHeight()) {
    result->SetUseRelativeHeight(true);
    result->SetRelativeHeight(AProperties.RelativeHeight());
  }
  return result;
}

// Gives an anchor box all its rectangles from the run's properties and shape. Two rectangles are
// worked out, the shape as drawn before turning and the upright one around it when turned, and
// brought to a common centre. The shape and content bounds come from the first, the actual bounds
// that include the wrap distances from the second.
void TdxFloatingObjectSizeController::UpdateFloatingObjectBox(
    TdxFloatingObjectAnchorBox& AFloatingObjectAnchorBox) {
  TdxFloatingObjectAnchorRun* run = AFloatingObjectAnchorBox.GetFloatingObjectRun(FPieceTable);
  if (!run) return;  // no anchor at the box's position: nothing to size
  const TdxFloatingObjectProperties& properties = *run->FloatingObjectProperties();
  const TdxShape& shape = *run->Shape();
  auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content());
  const bool isTextBox = textBox != nullptr;
  const bool fit = isTextBox && textBox->TextBoxProperties()->ResizeShapeToFitText();

  std::unique_ptr<TdxExplicitFloatingObjectLocation> rotated =
      CreateRotatedFloatingObjectLocation(properties, shape.Rotation(), fit);
  TRect rotatedBounds = CalculateAbsoluteFloatingObjectShapeBounds(*rotated, shape, isTextBox);
  // Without the fit the properties themselves describe the object as drawn.
  std::unique_ptr<TdxExplicitFloatingObjectLocation> drawn;
  if (fit) drawn = CreateFloatingObjectLocation(properties, true);
  const IdxFloatingObjectLocation& drawnLocation =
      drawn ? static_cast<const IdxFloatingObjectLocation&>(*drawn) : properties;
  TRect bounds = CalculateAbsoluteFloatingObjectShapeBounds(drawnLocation, shape, isTextBox);

  // An alignment applies to the object as it appears when turned, so the enclosing rectangle keeps
  // its place and the shape is centred in it. Without one, the offset places the unturned shape
  // and the enclosing rectangle follows.
  if (properties.HorizontalPositionAlignment() != TdxRichEditShapeHorizontalAlignment::None) {
    bounds = CenterRectangleHorizontally(bounds, rotatedBounds);
  } else {
    // The validation may push the turned rectangle back to the page, so the shape is centred on it
    // once more. A shape at 100 to 200 with a turned width of 50 gives 125 to 175; with the page
    // ending at 160 that moves to 110 to 160, and the shape to 85 to 185.
    rotatedBounds = ValidateRotatedShapeHorizontalPosition(CenterRectangleHorizontally(rotatedBounds, bounds),
                                                           properties);
    bounds = CenterRectangleHorizontally(bounds, rotatedBounds);
  }
  if (properties.VerticalPositionAlignment() != TdxRichEditShapeVerticalAlignment::None) {
    bounds = CenterRectangleVertically(bounds, rotatedBounds);
  } else {
    rotatedBounds =
        ValidateRotatedShapeVerticalPosition(CenterRectangleVertically(rotatedBounds, bounds), properties);
    bounds = CenterRectangleVertically(bounds, rotatedBounds);
  }

  AFloatingObjectAnchorBox.SetShapeBounds(bounds);
  // Needs the final shape bounds, so it comes after both directions are settled.
  const TRect content = CalculateAbsoluteFloatingObjectContentBounds(properties, shape, bounds);
  AFloatingObjectAnchorBox.SetContentBounds(content);
  AFloatingObjectAnchorBox.SetActualBounds(
      CalculateActualAbsoluteFloatingObjectBounds(properties, rotatedBounds));
  if (isTextBox) {
    // The outline is drawn half inside the box, whatever its colour.
    const int32_t outline = ToLayoutUnits(shape.OutlineWidth());
    // The top moves down by half the outline and the height loses the whole of it. Bounds of 100
    // to 300 with an outline of 10 give 105 to 295; with an odd outline of 5 the top loses 2 and
    // the bottom 3, giving 102 to 297.
    TRect actualSize = bounds;
    actualSize.Top = SaturateToInt32(static_cast<int64_t>(bounds.Top) + outline / 2);
    actualSize.Bottom = SaturateToInt32(static_cast<int64_t>(actualSize.Top) + bounds.Height() - outline);
    AFloatingObjectAnchorBox.SetActualSizeBounds(actualSize);
  } else {
    AFloatingObjectAnchorBox.SetActualSizeBounds(content);
  }
}

// Without a page to hold the shape to, the rectangle stays where centring put it. The position
// controllers answer this and the vertical counterpart with the limits of the current page.
TRect TdxFloatingObjectSizeController::ValidateRotatedShapeHorizontalPosition(
    const TRect& ARect, const IdxFloatingObjectLocation&) {
  return ARect;
}

TRect TdxFloatingObjectSizeController::ValidateRotatedShapeVerticalPosition(
    const TRect& ARect, const IdxFloatingObjectLocation&) {
  return ARect;
}

// Adds the outline and converts the size. The rectangle it starts from mixes units: its left and
// top are already layout units, while its width and height are model units until the return below.
// Hence the outline is converted before it shifts the corner but added to the size as it is.
TRect TdxFloatingObjectSizeController::CalculateAbsoluteFloatingObjectShapeBounds(
    const IdxFloatingObjectLocation& ALocation, const TdxShape& AShape, bool AIsTextBox) {
  const TRect bounds = CalculateAbsoluteFloatingObjectBounds(ALocation);
  int64_t x = bounds.Left, y = bounds.Top;
  int64_t width = bounds.Width(), height = bounds.Height();
  if (HasOutline(AShape)) {
    // A text box only grows in height, by one outline width, and keeps its corner; any other shape
    // grows by the outline on each side. With units of equal size and an outline of 20, a 100 by
    // 50 picture at (300, 400) covers 280 to 420 and 380 to 470, a text box 300 to 400 and 400 to
    // 470.
    if (AIsTextBox) {
      height += AShape.OutlineWidth();
    } else {
      const int32_t outline = ToLayoutUnits(AShape.OutlineWidth());
      x -= outline;
      y -= outline;
      width += 2 * static_cast<int64_t>(AShape.OutlineWidth());
      height += 2 * static_cast<int64_t>(AShape.OutlineWidth());
    }
  }
  return TRect{SaturateToInt32(x), SaturateToInt32(y),
               SaturateToInt32(x + ToLayoutUnits(SaturateToInt32(width))),
               SaturateToInt32(y + ToLayoutUnits(SaturateToInt32(height)))};
}

// As with floating objects, the frame's corner comes in layout units and its size in model units;
// only the size is converted here.
TRect TdxFloatingObjectSizeController::CalculateAbsoluteParagraphFrameShapeBounds(
    const IdxParagraphFrameLocation& ALocation) {
  const TRect bounds = CalculateAbsoluteParagraphFrameBounds(ALocation);
  return TRect{bounds.Left, bounds.Top,
               SaturateToInt32(static_cast<int64_t>(bounds.Left) + ToLayoutUnits(bounds.Width())),
               SaturateToInt32(static_cast<int64_t>(bounds.Top) + ToLayoutUnits(bounds.Height()))};
}

TRect TdxFloatingObjectSizeController::CalculateAbsoluteFloatingObjectContentBounds(
    const IdxFloatingObjectLocation&, const TdxShape& AShape, const TRect& AShapeBounds) {
  if (!HasOutline(AShape)) return AShapeBounds;
  const int64_t outline = ToLayoutUnits(AShape.OutlineWidth());
  // An outline wider than half the shape leaves no content: it shrinks to the shape's middle
  // rather than turn inside out (a left edge past the right one, the text set from there on).
  const auto inside = [outline](int32_t AStart, int32_t AEnd) {
    const int64_t start = int64_t{AStart} + outline, end = int64_t{AEnd} - outline;
    if (start <= end) return std::pair{SaturateToInt32(start), SaturateToInt32(end)};
    const int32_t middle = SaturateToInt32((int64_t{AStart} + AEnd) / 2);
    return std::pair{middle, middle};
  };
  const auto [left, right] = inside(AShapeBounds.Left, AShapeBounds.Right);
  const auto [top, bottom] = inside(AShapeBounds.Top, AShapeBounds.Bottom);
  return TRect{left, top, right, bottom};
}

// Widens the turned rectangle by the wrap distances. With units of equal size, 100 to 200 with
// distances of 10 on the left and 20 on the right becomes 90 to 220: the left edge moves by its
// own distance, and the right one follows from the left plus the total width.
TRect TdxFloatingObjectSizeController::CalculateActualAbsoluteFloatingObjectBounds(
    const TdxFloatingObjectProperties& AProperties, const TRect& ABounds) {
  const int64_t left = static_cast<int64_t>(ABounds.Left) - ToLayoutUnits(AProperties.LeftDistance());
  const int64_t top = static_cast<int64_t>(ABounds.Top) - ToLayoutUnits(AProperties.TopDistance());
  // The sums are converted, not the parts: one rounding per direction.
  const int64_t width =
      ABounds.Width() + static_cast<int64_t>(ToLayoutUnits(SaturateToInt32(
                            static_cast<int64_t>(AProperties.LeftDistance()) + AProperties.RightDistance())));
  const int64_t height =
      ABounds.Height() +
      static_cast<int64_t>(ToLayoutUnits(
          SaturateToInt32(static_cast<int64_t>(AProperties.TopDistance()) + AProperties.BottomDistance())));
  return TRect{SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(left + width),
               SaturateToInt32(top + height)};
}

// Places the object at the origin with its actual size in model units; relative sizes, alignments
// and offsets play no part until the position controller answers instead.
TRect TdxFloatingObjectSizeController::CalculateAbsoluteFloatingObjectBounds(
    const IdxFloatingObjectLocation& ALocation) {
  return TRect{0, 0, ALocation.ActualWidth(), ALocation.ActualHeight()};
}

TRect TdxFloatingObjectSizeController::CalculateAbsoluteParagraphFrameBounds(
    const IdxParagraphFrameLocation& ALocation) {
  return TRect{0, 0, ALocation.Width(), ALocation.Height()};
}

// The border's width and its distance from the text, converted as one sum. An unused border gives
// 0, which UpdateParagraphFrameBox takes as having no border on that side.
int32_t TdxFloatingObjectSizeController::GetBorderWidth(bool AUse, const TdxBorderInfo& ABorder) const {
  return AUse ? ToLayoutUnits(SaturateToInt32(static_cast<int64_t>(ABorder.Width()) + ABorder.Offset())) : 0;
}

// Gives a frame its rectangles. Side borders are drawn outside the frame and widen its shape,
// while top and bottom borders lie within it and shorten the content instead. The shape, actual
// and actual size bounds are the same rectangle.
void TdxFloatingObjectSizeController::UpdateParagraphFrameBox(TdxParagraphFrameBox& AParagraphFrameBox) {
  std::unique_ptr<TdxMergedFrameProperties> frame = AParagraphFrameBox.GetFrameProperties();
  if (!frame) return;  // a paragraph that lost its frame keeps its old bounds
  const TdxParagraphProperties& paragraph = *AParagraphFrameBox.GetParagraph().ParagraphProperties();
  const TRect bounds = CalculateAbsoluteParagraphFrameShapeBounds(TdxMergedFrameLocation(*frame));
  const int32_t left = GetBorderWidth(paragraph.UseLeftBorder(), paragraph.LeftBorder());
  const int32_t right = GetBorderWidth(paragraph.UseRightBorder(), paragraph.RightBorder());
  const int32_t top = GetBorderWidth(paragraph.UseTopBorder(), paragraph.TopBorder());
  const int32_t bottom = GetBorderWidth(paragraph.UseBottomBorder(), paragraph.BottomBorder());
  // The padding only switches the fixed allowance on; its own value is not used.
  const int32_t padding = frame->Info().HorizontalPadding() != 0 ? ToLayoutUnits(30) : 0;
  // Allowance, padding and border width add up only where there is a border. With units of equal
  // size, a left border of 4 and padding switched on extend the shape by 15 + 30 + 4 = 49; without
  // the border the padding has no effect.
  const int64_t extendLeft = left != 0 ? static_cast<int64_t>(ToLayoutUnits(15)) + padding + left : 0;
  const int64_t extendRight = right != 0 ? static_cast<int64_t>(ToLayoutUnits(15)) + padding + right : 0;
  const TRect shape{SaturateToInt32(bounds.Left - extendLeft), bounds.Top,
                    SaturateToInt32(bounds.Right + extendRight), bounds.Bottom};
  AParagraphFrameBox.SetShapeBounds(shape);
  // The content keeps the frame's own left and right edges, so text does not move when side
  // borders widen the shape.
  AParagraphFrameBox.SetContentBounds(
      TRect{bounds.Left, SaturateToInt32(static_cast<int64_t>(bounds.Top) + top), bounds.Right,
            SaturateToInt32(static_cast<int64_t>(bounds.Bottom) - bottom)});
  AParagraphFrameBox.SetActualBounds(shape);
  AParagraphFrameBox.SetActualSizeBounds(shape);
}

// TdxFloatingObjectSizeAndPositionController

TdxFloatingObjectSizeAndPositionController::TdxFloatingObjectSizeAndPositionController(
    TdxRowsController* ARowsController)
    : TdxFloatingObjectSizeController(ARowsController->PieceTable()), FRowsController(ARowsController) {}

// The page being filled, which is the last one of the page controller. Null when the column
// controller has no page area controller or that one has no page controller; callers have to allow
// for it.
TdxPage* TdxFloatingObjectSizeAndPositionController::GetCurrentPage() const {
  TdxPageAreaController* areas = FRowsController->ColumnController()->PageAreaController();
  if (!areas || !areas->PageController()) return nullptr;
  return areas->PageController()->LastPage();
}

// Gathers what an object's place can be measured from: page, page client area, column, and the
// current position in the text. It reads the rows controller as it stands, so the result holds
// only for the moment of the call. Paragraph frames have no floating object location and pass
// null, which takes the branch for objects outside table cells.
void TdxFloatingObjectSizeAndPositionController::CalculatePlacementInfo(
    const IdxFloatingObjectLocation* ALocation, TdxFloatingObjectTargetPlacementInfo& APlacementInfo) {
  APlacementInfo.Init();
  TdxPage* page = GetCurrentPage();
  TdxColumn* column = FRowsController->CurrentColumn();
  TdxCurrentHorizontalPositionController* horizontal = FRowsController->HorizontalPositionController();
  if (!column || !horizontal) return;  // before the first column: everything at the origin
  TRect columnBounds;
  if (ALocation && ALocation->LayoutInTableCell()) {
    // Inside a table cell the column controller answers the cell's rectangles.
    APlacementInfo.FPageBounds = FRowsController->ColumnController()->GetCurrentPageBounds(page, column);
    APlacementInfo.FPageClientBounds =
        FRowsController->ColumnController()->GetCurrentPageClientBounds(page, column);
    columnBounds = horizontal->GetBoxBounds(*column);
  } else {
    if (page) {
      APlacementInfo.FPageBounds = page->Bounds();
      APlacementInfo.FPageClientBounds = page->ClientBounds();
    }
    // Outside cell layout the column at the top level is used, so an object anchored in a table
    // cell is still placed against the text column and not against the cell.
    columnBounds = horizontal->GetBoxBounds(*column->TopLevelColumn());
  }
  APlacementInfo.SetColumnBounds(columnBounds);
  // This is the current column itself in both cases, even where the column bounds above were taken
  // from its top-level column.
  APlacementInfo.FOriginalColumnBounds = column->Bounds();
  APlacementInfo.FOriginX = horizontal->CurrentHorizontalPosition();
  // Before the first row there is no line to measure from, and the vertical origin is 0.
  APlacementInfo.FOriginY = FRowsController->CurrentRow() ? FRowsController->CurrentRow()->Bounds().Top : 0;
}

// Places a floating object on the current page. The size is worked out first because the
// horizontal and vertical calculations take it as input. The rectangle returned has its corner in
// layout units and its size still in model units, as CalculateAbsoluteFloatingObjectShapeBounds
// expects.
TRect TdxFloatingObjectSizeAndPositionController::CalculateAbsoluteFloatingObjectBounds(
    const IdxFloatingObjectLocation& ALocation) {
  TdxFloatingObjectTargetPlacementInfo info;
  CalculatePlacementInfo(&ALocation, info);
  // The vertical origin is raised by the row's spacing before: a row with its top at 500 and a
  // spacing of 40 gives an origin of 460.
  if (const TdxRow* row = FRowsController->CurrentRow())
    info.FOriginY = SaturateToInt32(static_cast<int64_t>(info.FOriginY) - row->SpacingBefore());
  const int32_t width = CalculateFloatingObjectWidth(ALocation, info);
  const int32_t height = CalculateFloatingObjectHeight(ALocation, info);
  const int32_t x = CalculateFloatingObjectX(ALocation, info, width);
  const int32_t y = CalculateFloatingObjectY(ALocation, info, height);
  return TRect{x, y, SaturateToInt32(static_cast<int64_t>(x) + width),
               SaturateToInt32(static_cast<int64_t>(y) + height)};
}

// Places a paragraph frame. In contrast to floating objects, the row's spacing before is not taken
// off the origin, and the frame's width and height are used as they are, with no relative size to
// work out.
TRect TdxFloatingObjectSizeAndPositionController::CalculateAbsoluteParagraphFrameBounds(
    const IdxParagraphFrameLocation& ALocation) {
  TdxFloatingObjectTargetPlacementInfo info;
  CalculatePlacementInfo(nullptr, info);
  const int32_t width = ALocation.Width();
  const int32_t height = ALocation.Height();
  const int32_t x = CalculateParagraphFrameX(ALocation, info, width);
  const int32_t y = CalculateParagraphFrameY(ALocation, info, height);
  return TRect{x, y, SaturateToInt32(static_cast<int64_t>(x) + width),
               SaturateToInt32(static_cast<int64_t>(y) + height)};
}

// Keeps an object that text wraps around within the page's width. Objects with wrap type None may
// hang over the edge and are returned as they came.
TRect TdxFloatingObjectSizeAndPositionController::ValidateRotatedShapeHorizontalPosition(
    const TRect& ARect, const IdxFloatingObjectLocation& AProperties) {
  if (AProperties.TextWrapType() == TdxFloatingObjectTextWrapType::None) return ARect;
  TdxFloatingObjectTargetPlacementInfo info;
  CalculatePlacementInfo(&AProperties, info);
  TRect result = ARect;
  // The right edge goes first so that the left one has the last word. On a page from 0 to 1000,
  // 950 to 1050 moves to 900 to 1000; an object from -100 to 1100 moves to -200 to 1000 and then
  // to 0 to 1200.
  if (result.Right > info.FPageBounds.Right)
    result = MoveRect(result, static_cast<int64_t>(info.FPageBounds.Right) - result.Right, 0);
  // The left edge wins for an object wider than the page.
  if (result.Left < info.FPageBounds.Left)
    result = MoveRect(result, static_cast<int64_t>(info.FPageBounds.Left) - result.Left, 0);
  return result;
}

TRect TdxFloatingObjectSizeAndPositionController::ValidateRotatedShapeVerticalPosition(
    const TRect& ARect, const IdxFloatingObjectLocation& AProperties) {
  if (AProperties.TextWrapType() == TdxFloatingObjectTextWrapType::None) return ARect;
  TdxFloatingObjectTargetPlacementInfo info;
  CalculatePlacementInfo(&AProperties, info);
  TRect result = ARect;
  // An object that ends exactly at the page's bottom passes this test too, but then moves by 0.
  if (result.Bottom >= info.FPageBounds.Bottom)
    result = MoveRect(result, 0, static_cast<int64_t>(info.FPageBounds.Bottom) - result.Bottom);
  // Tested after the bottom, so an object taller than the page starts at the page's top and runs
  // out below.
  if (result.Top < info.FPageBounds.Top)
    result = MoveRect(result, 0, static_cast<int64_t>(info.FPageBounds.Top) - result.Top);
  return result;
}

// Here only the left edge is held to the page: an object that reaches past the right edge stays
// there, where the base controller would push it back.
TRect TdxSimpleViewFloatingObjectSizeAndPositionController::ValidateRotatedShapeHorizontalPosition(
    const TRect& ARect, const IdxFloatingObjectLocation& AProperties) {
  if (AProperties.TextWrapType() == TdxFloatingObjectTextWrapType::None) return ARect;
  TdxFloatingObjectTargetPlacementInfo info;
  CalculatePlacementInfo(&AProperties, info);
  if (ARect.Left >= info.FPageBounds.Left) return ARect;
  return MoveRect(ARect, static_cast<int64_t>(info.FPageBounds.Left) - ARect.Left, 0);
}

// Likewise only the top edge limits the object; it may extend below the page's bottom without
// being moved.
TRect TdxSimpleViewFloatingObjectSizeAndPositionController::ValidateRotatedShapeVerticalPosition(
    const TRect& ARect, const IdxFloatingObjectLocation& AProperties) {
  if (AProperties.TextWrapType() == TdxFloatingObjectTextWrapType::None) return ARect;
  TdxFloatingObjectTargetPlacementInfo info;
  CalculatePlacementInfo(&AProperties, info);
  if (ARect.Top >= info.FPageBounds.Top) return ARect;
  return MoveRect(ARect, 0, static_cast<int64_t>(info.FPageBounds.Top) - ARect.Top);
}

// The width is needed because an aligned object's left edge depends on it. It is in model units,
// as the width calculation returns it, while the result is a layout position.
int32_t TdxFloatingObjectSizeAndPositionController::CalculateFloatingObjectX(
    const IdxFloatingObjectLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AWidth) {
  return TdxFloatingObjectHorizontalPositionCalculator(UnitConverter())
      .CalculateAbsoluteFloatingObjectX(ALocation, APlacementInfo, AWidth);
}

int32_t TdxFloatingObjectSizeAndPositionController::CalculateFloatingObjectY(
    const IdxFloatingObjectLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AHeight) {
  return TdxFloatingObjectVerticalPositionCalculator(UnitConverter())
      .CalculateAbsoluteFloatingObjectY(ALocation, APlacementInfo, AHeight);
}

// The location's relative width, if it uses one, is measured against the placement info, so that
// has to be filled in first. The result stays in model units; the shape bounds convert it after
// adding the outline.
int32_t TdxFloatingObjectSizeAndPositionController::CalculateFloatingObjectWidth(
    const IdxFloatingObjectLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) {
  return TdxFloatingObjectHorizontalPositionCalculator(UnitConverter())
      .CalculateAbsoluteFloatingObjectWidth(ALocation, APlacementInfo);
}

int32_t TdxFloatingObjectSizeAndPositionController::CalculateFloatingObjectHeight(
    const IdxFloatingObjectLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo) {
  return TdxFloatingObjectVerticalPositionCalculator(UnitConverter())
      .CalculateAbsoluteFloatingObjectHeight(ALocation, APlacementInfo);
}

// Frames go through calculators of their own, as their location is of another type than that of
// floating objects, but they share the same placement info.
int32_t TdxFloatingObjectSizeAndPositionController::CalculateParagraphFrameX(
    const IdxParagraphFrameLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AWidth) {
  return TdxParagraphFrameHorizontalPositionCalculator(UnitConverter())
      .CalculateAbsoluteFloatingObjectX(ALocation, APlacementInfo, AWidth);
}

int32_t TdxFloatingObjectSizeAndPositionController::CalculateParagraphFrameY(
    const IdxParagraphFrameLocation& ALocation, const TdxFloatingObjectTargetPlacementInfo& APlacementInfo,
    int32_t AHeight) {
  return TdxParagraphFrameVerticalPositionCalculator(UnitConverter())
      .CalculateAbsoluteFloatingObjectY(ALocation, APlacementInfo, AHeight);
}
