/*
 * Keeps the geometry of a selection: highlighted stretches of rows and cells, selected objects,
 * and the handles that resize or rotate them. An item's Update computes its bounds from the laid
 * out boxes, and Draw and HitTest depend on that, so Update has to succeed first. Updating a
 * resizable object also hands its handles to the last document selection of the view's selection
 * layout, where CalculateHotZone looks for the one under a point. That handle then supplies the
 * cursor and turns pointer positions into new box bounds. Items are also filed by page index, so
 * that one page's share can be collected.
 */
#include "richedit/layout/SelectionLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/layout/paint/SelectionPainters.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/utils/GraphicsHelpers.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Left and top edges are inside, right and bottom edges outside, so two rectangles that share an
// edge never both claim a point on it, and an empty rectangle contains nothing.
bool Contains(const TRect& ABounds, const TPoint& APoint) {
  return APoint.X >= ABounds.Left && APoint.X < ABounds.Right && APoint.Y >= ABounds.Top &&
         APoint.Y < ABounds.Bottom;
}

// Gives a selection item a position object of its own, so that it does not depend on how long the
// caller's position lives.
std::unique_ptr<TdxDocumentLayoutPosition> CopyPosition(const TdxDocumentLayoutPosition& ASource) {
  auto copy = std::make_unique<TdxDocumentLayoutPosition>(ASource.DocumentLayout(), ASource.LogPosition(),
                                                          ASource.PieceTable());
  // The constructor receives only the layout, log position and piece table; what the source has
  // found beyond these must come from CopyFrom.
  copy->CopyFrom(ASource);
  return copy;
}

// The room around a handle that still grabs it.
constexpr int32_t HotZoneExtension = 75;
// Side of the anchor's square, used directly in layout units like the extension above.
constexpr int32_t AnchorSize = 30;
// Given in document units: the resizable layout's constructor converts it to layout units and
// aligns it to pixels before use.
constexpr int32_t HotZoneSizeInDocuments = 24;

// A square of ASize centred at (X, Y).
TRect Square(int32_t X, int32_t Y, int32_t ASize) {
  // Halving drops the remainder, and the far edge is taken from the near one so that the side
  // stays exactly ASize: a size of 31 at X = 100 runs from 85 to 116, with 116 outside.
  const int32_t left = X - ASize / 2;
  const int32_t top = Y - ASize / 2;
  return {left, top, left + ASize, top + ASize};
}

}  // namespace

// --- rows and cells ---------------------------------------------------------------------------

void TdxRowSelectionLayoutBase::Draw(IdxSelectionPainter& APainter) { APainter.Draw(*this); }

// The first argument plays no part in the test; the bounds are those of the last successful
// Update.
bool TdxRowSelectionLayoutBase::HitTest(int32_t, const TPoint& APoint) { return Contains(FBounds, APoint); }

// Both positions are copied, so the caller may move or destroy its own afterwards.
TdxPositionedRowSelectionLayout::TdxPositionedRowSelectionLayout(const TdxDocumentLayoutPosition& AStart,
                                                                 const TdxDocumentLayoutPosition& AEnd,
                                                                 TdxPage* APage)
    : TdxRowSelectionLayoutBase(APage), FStart(CopyPosition(AStart)), FEnd(CopyPosition(AEnd)) {}

TdxPositionedRowSelectionLayout::~TdxPositionedRowSelectionLayout() = default;

// Spans from the left top of the first character to the right bottom of the last. This gives a
// sensible rectangle only when both stand in the same row, so a selection over several rows needs
// an item for each. When it returns false the earlier bounds stay as they were.
bool TdxRowSelectionLayout::Update() {
  const TdxCharacterBox* start = Start().Character();
  const TdxCharacterBox* end = End().Character();
  // Positions not laid out down to their characters cover nothing yet.
  if (start == nullptr || end == nullptr) return false;
  SetBounds({start->Bounds().Left, start->Bounds().Top, end->Bounds().Right, end->Bounds().Bottom});
  return true;
}

// Needs only the start position's row; the end is not read. The width is that of the boxes, from
// the first one's left to the last one's right, while the height is the whole row's. A row without
// boxes falls back to its own left and right edges.
bool TdxEntireRowSelectionLayout::Update() {
  TdxRow* row = Start().Row();
  if (row == nullptr) return false;
  const TRect& bounds = row->Bounds();
  TdxBoxCollection& boxes = row->Boxes();
  const int32_t left = boxes.Empty() ? bounds.Left : boxes.First()->Bounds().Left;
  const int32_t right = boxes.Empty() ? bounds.Right : boxes.Last()->Bounds().Right;
  SetBounds({left, bounds.Top, right, bounds.Top + bounds.Height()});
  return true;
}

TdxTableCellSelectionLayout::TdxTableCellSelectionLayout(TdxTableCellViewInfo* ACell, TdxPage* APage)
    : TdxRowSelectionLayoutBase(APage), FCell(ACell) {}

TdxTableCellSelectionLayout::~TdxTableCellSelectionLayout() = default;

// Fails without a cell and leaves the bounds untouched; otherwise the cell's current bounds are
// read anew, so a changed layout needs another Update.
bool TdxTableCellSelectionLayout::Update() {
  if (!FCell) return false;
  SetBounds(FCell->GetBounds());
  return true;
}

// --- objects ----------------------------------------------------------------------------------

TdxRectangularObjectSelectionLayoutBase::TdxRectangularObjectSelectionLayoutBase(
    IdxLayoutView* AView, TdxCustomPieceTable* APieceTable, int32_t ALogStart, TdxBox* ABox)
    : FView(AView), FPieceTable(APieceTable), FLogStart(ALogStart) {
  // A view without a document layout is refused as well, under the same argument name, because
  // UnitConverter and the anchor search go through that layout without checking it again.
  if (AView == nullptr || AView->DocumentLayout() == nullptr)
    TdxRichEditExceptions::ThrowArgumentException(u"AView", String(u"nil"));
  if (ABox == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"ABox", String(u"nil"));
  FBox.Reset(ABox);  // held only once the arguments are accepted
}

TdxRectangularObjectSelectionLayoutBase::~TdxRectangularObjectSelectionLayoutBase() = default;

// Goes through the view on each call instead of keeping a converter. The document model and its
// converter must exist, since neither is checked.
const TdxDocumentLayoutUnitConverter& TdxRectangularObjectSelectionLayoutBase::UnitConverter() const {
  return *FView->DocumentLayout()->DocumentModel()->LayoutUnitConverter();
}

TdxRectangularObjectSelectionLayout::~TdxRectangularObjectSelectionLayout() = default;

void TdxRectangularObjectSelectionLayout::SetAnchor(
    std::unique_ptr<TdxFloatingObjectAnchorSelectionLayout> AValue) {
  FAnchor = std::move(AValue);
}

// The anchor is drawn by the object that owns it, after the object itself.
void TdxRectangularObjectSelectionLayout::Draw(IdxSelectionPainter& APainter) {
  APainter.Draw(*this);
  if (FAnchor) FAnchor->Draw(APainter);
}

// Drops the anchor of the previous layout, whose bounds may no longer hold. A derived class that
// wants an anchor must create it after calling this.
bool TdxRectangularObjectSelectionLayout::Update() {
  FAnchor.reset();
  return true;
}

// Tests the object's actual size, not the enlarged frame that a resizable object may place its
// handles on.
bool TdxRectangularObjectSelectionLayout::HitTest(int32_t, const TPoint& APoint) {
  return Contains(Box()->ActualSizeBounds(), APoint);
}

TdxResizableRectangularObjectSelectionLayout::TdxResizableRectangularObjectSelectionLayout(
    IdxLayoutView* AView, TdxCustomPieceTable* APieceTable, int32_t ALogStart, TdxBox* ABox)
    : TdxRectangularObjectSelectionLayout(AView, APieceTable, ALogStart, ABox), FHotZoneSize(0) {
  // Computed in the body because UnitConverter needs the view that the base constructor has
  // checked and stored.
  FHotZoneSize = AlignSizeToPixel(UnitConverter().DocumentsToLayoutUnits(HotZoneSizeInDocuments));
}

// Tells whether the object's proportions are locked, by finding the run at the log start. Without
// a simple piece table there is no run to ask, and the answer is true.
bool TdxResizableRectangularObjectSelectionLayout::LockAspectRatioOfRun() const {
  auto* table = dynamic_cast<TdxSimplePieceTable*>(PieceTable());
  if (!table) return true;
  const TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(table, LogStart());
  auto* run = dynamic_cast<IdxPictureContainerRun*>(table->Runs()->GetItem(position.RunIndex()));
  // A box of another kind keeps its proportions.
  return run ? run->LockAspectRatio() : true;
}

// Rounds a size to an odd number of screen pixels and returns it in layout units. An odd count has
// a middle pixel, so a handle can sit evenly on a line: 4 pixels become 5, and 5 stay 5. Zero
// pixels become 1, so a handle does not vanish.
int32_t TdxResizableRectangularObjectSelectionLayout::AlignSizeToPixel(int32_t ASize) const {
  const TdxDocumentLayoutUnitConverter& converter = UnitConverter();
  const float dpi = converter.ScreenDpi();
  int32_t pixels = converter.LayoutUnitsToPixels(ASize, dpi);
  if (pixels % 2 == 0) ++pixels;
  return converter.PixelsToLayoutUnits(pixels, dpi);
}

// Completes a handle and passes its ownership to the selection layout. All properties must be set
// before the move at the end, after which the pointer is empty. If the view has no selection
// layout, the handle is simply discarded.
void TdxResizableRectangularObjectSelectionLayout::AddHotZone(std::unique_ptr<TdxHotZone> AHotZone,
                                                              const TRect& ABounds) {
  AHotZone->SetBounds(ABounds);
  AHotZone->SetExtendedBounds({ABounds.Left - HotZoneExtension, ABounds.Top - HotZoneExtension,
                               ABounds.Right + HotZoneExtension, ABounds.Bottom + HotZoneExtension});
  AHotZone->SetHitTestTransform(HitTestTransform());
  // Only object handles know the box and the run they act on; the bounds, transform and rotation
  // belong to the common base and are set for other kinds too.
  if (auto* zone = dynamic_cast<TdxRectangularObjectHotZone*>(AHotZone.get())) {
    zone->SetBox(Box());
    zone->SetPieceTable(PieceTable());
    zone->SetLogStart(LogStart());
    zone->SetLockAspectRatio(LockAspectRatioOfRun());
  }
  // The rotation angle can be asked only of a full document model; with another model the zone
  // keeps the rotation it was created with.
  if (const auto* model = dynamic_cast<const TdxDocumentModel*>(View().DocumentLayout()->DocumentModel()))
    AHotZone->SetBoxRotation(model->GetBoxEffectiveRotationAngleInDegrees(*Box()));
  TdxSelectionLayout* selection = View().SelectionLayout();
  if (selection == nullptr) return;
  TdxDocumentSelectionLayout* last = selection->LastDocumentSelectionLayout();
  // CalculateHotZone searches only the last document selection, so the handle must go there; one
  // is created when the list has none.
  if (last == nullptr) last = &selection->AddDocumentSelectionLayout();
  last->AddHotZone(std::move(AHotZone));
}

// Marks the place in the text that a floating object is anchored to. Other boxes get no anchor,
// and neither does an object whose log position cannot be resolved to a row; since the base Update
// has cleared the old one, none is then shown.
void TdxResizableRectangularObjectSelectionLayout::TryCreateAnchorSelectionItem() {
  if (dynamic_cast<TdxFloatingObjectBox*>(Box()) == nullptr) return;
  TdxDocumentLayout* layout = View().DocumentLayout();
  std::unique_ptr<TdxDocumentLayoutPosition> position =
      layout->CreateLayoutPosition(PieceTable(), LogStart(), 0);
  // Row detail is enough here, as only the row and its first box are read.
  if (!position || !position->Update(layout->Pages(), TdxLayoutDetailsLevel::Row) ||
      position->Row() == nullptr)
    return;
  TdxRow* row = position->Row();
  // The mark starts where the row's content starts, which can differ from the row's own edge; an
  // empty row offers only its own bounds.
  const TRect& origin = row->Boxes().Empty() ? row->Bounds() : row->Boxes().First()->Bounds();
  auto anchor =
      std::make_unique<TdxFloatingObjectAnchorSelectionLayout>(&View(), PieceTable(), LogStart(), Box());
  anchor->SetAnchorBounds({origin.Left, origin.Top, origin.Left + AnchorSize, origin.Top + AnchorSize});
  anchor->Update();
  SetAnchor(std::move(anchor));
}

// Rebuilds the frame, the anchor and the handles. Each call creates a new set of handles and hands
// them to the selection layout.
bool TdxResizableRectangularObjectSelectionLayout::Update() {
  // Must come first: it clears the anchor that TryCreateAnchorSelectionItem sets below.
  if (!TdxRectangularObjectSelectionLayout::Update()) return false;
  FBounds = Box()->ActualSizeBounds();
  TryCreateAnchorSelectionItem();
  // Handles of a small object would overlap: the frame grows around the object's centre.
  const int64_t minimum = 3 * static_cast<int64_t>(FHotZoneSize);
  // With a handle size of 25 the minimum is 75. An object 21 wide at left 100 lacks 54, so the
  // frame runs from 73 to 148, 27 more on each side. If the shortfall is odd, the extra unit falls
  // to the right.
  if (FBounds.Width() < minimum) {
    const int64_t shortfall = minimum - FBounds.Width();
    FBounds.Left -= static_cast<int32_t>(shortfall >> 1);
    FBounds.Right = static_cast<int32_t>(FBounds.Left + minimum);
  }
  if (FBounds.Height() < minimum) {
    const int64_t shortfall = minimum - FBounds.Height();
    FBounds.Top -= static_cast<int32_t>(shortfall >> 1);
    FBounds.Bottom = static_cast<int32_t>(FBounds.Top + minimum);
  }
  // Handles are drawn a fifth larger than the size that sets the minimum frame: 25 gives 30 before
  // pixel alignment. In the smallest frame of 75, neighbouring centres are about 37 apart, so
  // handles of 30 still leave a gap.
  const int32_t large = AlignSizeToPixel(FHotZoneSize * 6 / 5);
  const int32_t left = FBounds.Left;
  const int32_t top = FBounds.Top;
  const int32_t right = FBounds.Right;
  const int32_t bottom = FBounds.Bottom;
  const int32_t centreX = left + (right - left) / 2;
  const int32_t centreY = top + (bottom - top) / 2;
  if (dynamic_cast<TdxFloatingObjectBox*>(Box()) != nullptr) {
    // Only floating objects can be rotated by hand. The handle is centred two handle sizes above
    // the frame: with a size of 30 it covers 75 to 45 units above the top edge. The line end marks
    // the middle of the top edge, where the connecting line meets the frame.
    auto rotation = std::make_unique<TdxRectangularObjectRotationHotZone>();
    rotation->SetLineEnd({centreX, top});
    AddHotZone(std::move(rotation), Square(centreX, top - 2 * large, large));
  }
  AddHotZone(std::make_unique<TdxRectangularObjectTopLeftHotZone>(), Square(left, top, large));
  // Right and bottom edges lie just outside the frame, so the handles there are centred one unit
  // further in, on the last column or row that belongs to it.
  AddHotZone(std::make_unique<TdxRectangularObjectTopRightHotZone>(), Square(right - 1, top, large));
  AddHotZone(std::make_unique<TdxRectangularObjectBottomLeftHotZone>(), Square(left, bottom - 1, large));
  AddHotZone(std::make_unique<TdxRectangularObjectBottomRightHotZone>(),
             Square(right - 1, bottom - 1, large));
  AddHotZone(std::make_unique<TdxRectangularObjectTopMiddleHotZone>(), Square(centreX, top, large));
  AddHotZone(std::make_unique<TdxRectangularObjectBottomMiddleHotZone>(), Square(centreX, bottom - 1, large));
  AddHotZone(std::make_unique<TdxRectangularObjectMiddleLeftHotZone>(), Square(left, centreY, large));
  AddHotZone(std::make_unique<TdxRectangularObjectMiddleRightHotZone>(), Square(right - 1, centreY, large));
  return true;
}

void TdxFloatingObjectAnchorSelectionLayout::Draw(IdxSelectionPainter& APainter) { APainter.Draw(*this); }

bool TdxFloatingObjectAnchorSelectionLayout::HitTest(int32_t, const TPoint& APoint) {
  return Contains(FAnchorBounds, APoint);
}

// Files one shared item twice: in the list of all items and under its page. An item added for two
// pages therefore stands twice in the full list.
void TdxDocumentSelectionLayout::AddToPage(int32_t APageIndex,
                                           std::shared_ptr<IdxSelectionLayoutItem> AItem) {
  // This list must take its copy of the pointer first, because the next line moves the pointer
  // away. Indexing there also creates the page's list on first use.
  FItems.Add(AItem);
  FPageItems[APageIndex].Add(std::move(AItem));
}

void TdxDocumentSelectionLayout::AddToPageSelection(int32_t APageIndex,
                                                    TdxSelectionLayoutItemList& ATarget) const {
  // Looks the page up without creating an entry, which a const method could not do by indexing. A
  // page without items leaves the target unchanged.
  const auto it = FPageItems.find(APageIndex);
  if (it != FPageItems.end()) ATarget.AddRange(it->second);
}

// Gathers the page's items from all document selections in their order. A page with nothing
// selected gives null, not an empty list, so callers must check before using the result.
std::unique_ptr<TdxSelectionLayoutItemList> TdxSelectionLayout::GetPageSelection(int32_t APageIndex) const {
  auto result = std::make_unique<TdxSelectionLayoutItemList>();
  for (const std::unique_ptr<TdxDocumentSelectionLayout>& layout : FDocumentSelectionLayouts)
    layout->AddToPageSelection(APageIndex, *result);
  if (result->Count() == 0) return nullptr;
  return result;
}

// Enlarges a small handle around its centre so that it stays easy to hit when zoomed out: the
// minimum grows as scale or resolution falls. The stored bounds are not changed.
TRect TdxHotZone::CalculateActualBounds(float AScaleFactor, float ADpi) const {
  const double product = static_cast<double>(ADpi) * AScaleFactor;
  // At 96 dpi and scale 1 this is 3000 / 96 = 31.25, cut to 31; at scale 0.5 it is 62. A zero
  // product would divide by zero and so sets no minimum, and the cap keeps a tiny product from
  // overflowing the integer.
  const int32_t minimum =
      product == 0 ? 0 : static_cast<int32_t>(std::min(std::trunc(3000.0 / product), 1e9));
  TRect result = FBounds;
  if (result.Width() < minimum) {
    // The difference is negative here, so the left edge moves outwards: a width of 20 against 31
    // gives -11 / 2 = -5, which adds 5 units on the left and 6 on the right.
    result.Left += (result.Width() - minimum) / 2;
    result.Right = result.Left + minimum;
  }
  if (result.Height() < minimum) {
    result.Top += (result.Height() - minimum) / 2;
    result.Bottom = result.Top + minimum;
  }
  return result;
}

bool TdxHotZone::HitTest(const TPoint& APoint, float AScaleFactor, float ADpi) const {
  const TRect bounds = CalculateActualBounds(AScaleFactor, ADpi);
  // The point is transformed, not the bounds, so a rotated handle can still be tested as an
  // upright rectangle.
  const TPoint p = TransformPoint(FHitTestTransform, APoint);
  return bounds.Left <= p.X && p.X < bounds.Right && bounds.Top <= p.Y && p.Y < bounds.Bottom;
}

// Picks the cursor whose arrows best follow the handle's direction on screen. ABaseAngle is the
// direction for an unrotated box: 0 horizontal, 45 and 90 as below, and other values the remaining
// diagonal.
TdxRichEditCursor TdxRectangularObjectHotZone::ResizeCursor(float ABaseAngle) const {
  // An identity transform means the box is shown upright, so its direction needs no turning.
  if (HitTestTransform() == TdxGraphicsMatrix{}) {
    if (ABaseAngle == 0) return TdxRichEditCursor::SizeWE;
    if (ABaseAngle == 45) return TdxRichEditCursor::SizeNESW;
    if (ABaseAngle == 90) return TdxRichEditCursor::SizeNS;
    return TdxRichEditCursor::SizeNWSE;
  }
  // A resize arrow looks the same after half a turn, so the angle is brought into 0 up to 180.
  // Base 45 on a box rotated by 90 gives -45, then 135, and so the SizeNWSE cursor.
  double angle = static_cast<double>(ABaseAngle) - BoxRotation();
  // Whole turns are removed with integer division, which keeps the sign and the fraction: 765
  // loses two turns and leaves 45.
  angle -= 360.0 * static_cast<double>(static_cast<int64_t>(std::trunc(angle)) / 360);
  if (angle >= 180) angle -= 180;
  if (angle <= -180) angle += 180;
  if (angle < 0) angle += 180;
  // Each cursor covers 45 degrees around its own direction; the horizontal one takes both ends of
  // the range, because 179 is next to 0.
  if (angle < 22.5 || angle >= 157.5) return TdxRichEditCursor::SizeWE;
  if (angle <= 67.5) return TdxRichEditCursor::SizeNESW;
  if (angle < 112.5) return TdxRichEditCursor::SizeNS;
  return TdxRichEditCursor::SizeNWSE;
}

// A handle in the middle of a side changes one dimension only and so cannot keep proportions. For
// the others Shift reverses the lock: a locked object resizes freely with Shift held, an unlocked
// one proportionally.
bool TdxRectangularObjectHotZone::CanKeepAspectRatio(bool AShiftDown) const {
  using K = TdxRectangularObjectHotZoneKind;
  switch (Kind()) {
    case K::TopMiddle:
    case K::BottomMiddle:
    case K::MiddleLeft:
    case K::MiddleRight:
      return false;
    default:
      return FLockAspectRatio != AShiftDown;
  }
}

// Moves the edges that the handle controls to the pointer and leaves the opposite ones in place. A
// dragged edge stops one unit short of its opposite, so the box never turns inside out: with the
// right edge at 100, a left handle dragged to 150 gives a left edge of 99. A rotation handle
// leaves the bounds as they are.
TRect TdxRectangularObjectHotZone::CreateValidBoxBounds(const TRect& AActualBounds,
                                                        const TPoint& APoint) const {
  using K = TdxRectangularObjectHotZoneKind;
  // Brings the pointer into the coordinates of the upright box, where the edges can be compared
  // with it directly.
  const TPoint p = TransformPoint(HitTestTransform(), APoint);
  const int32_t l = AActualBounds.Left;
  const int32_t t = AActualBounds.Top;
  const int32_t r = AActualBounds.Right;
  const int32_t b = AActualBounds.Bottom;
  switch (Kind()) {
    case K::TopLeft:
      return TRect{std::min(p.X, r - 1), std::min(p.Y, b - 1), r, b};
    case K::TopRight:
      return TRect{l, std::min(p.Y, b - 1), std::max(p.X, l + 1), b};
    case K::BottomLeft:
      return TRect{std::min(p.X, r - 1), t, r, std::max(p.Y, t + 1)};
    case K::BottomRight:
      return TRect{l, t, std::max(p.X, l + 1), std::max(p.Y, t + 1)};
    case K::TopMiddle:
      return TRect{l, std::min(p.Y, b - 1), r, b};
    case K::BottomMiddle:
      return TRect{l, t, r, std::max(p.Y, t + 1)};
    case K::MiddleLeft:
      return TRect{std::min(p.X, r - 1), t, r, b};
    case K::MiddleRight:
      return TRect{l, t, std::max(p.X, l + 1), b};
    case K::Rotation:
    default:
      return AActualBounds;
  }
}

// Distance from the pointer to the corner or edge it has grabbed. Adding it to later pointer
// positions keeps the box from jumping when a drag starts off centre: a left edge at 100 grabbed
// at 97 gives 3. Middle handles have no offset along the axis they do not move.
TPoint TdxRectangularObjectHotZone::CalculateOffset(const TRect& AActualBounds, const TPoint& APoint) const {
  using K = TdxRectangularObjectHotZoneKind;
  const TPoint p = TransformPoint(HitTestTransform(), APoint);
  const TRect& a = AActualBounds;
  switch (Kind()) {
    case K::TopLeft:
      return TPoint{a.Left - p.X, a.Top - p.Y};
    case K::TopRight:
      return TPoint{a.Right - p.X, a.Top - p.Y};
    case K::BottomLeft:
      return TPoint{a.Left - p.X, a.Bottom - p.Y};
    case K::BottomRight:
      return TPoint{a.Right - p.X, a.Bottom - p.Y};
    case K::TopMiddle:
      return TPoint{0, a.Top - p.Y};
    case K::BottomMiddle:
      return TPoint{0, a.Bottom - p.Y};
    case K::MiddleLeft:
      return TPoint{a.Left - p.X, 0};
    case K::MiddleRight:
      return TPoint{a.Right - p.X, 0};
    case K::Rotation:
    default: {
      // Rotation follows the handle itself, so the distance is to the centre of its own bounds,
      // not to the box.
      const TRect& z = Bounds();
      return TPoint{z.Left + z.Width() / 2 - p.X, z.Top + z.Height() / 2 - p.Y};
    }
  }
}

// Gives the box a new size while the corner opposite the handle stays where it is. Only corner
// handles resize here; others return the bounds unchanged.
TRect TdxRectangularObjectHotZone::ApplySize(const TRect& ABounds, int32_t AWidth, int32_t AHeight) const {
  using K = TdxRectangularObjectHotZoneKind;
  const TRect& a = ABounds;
  switch (Kind()) {
    case K::TopLeft:
      return TRect{a.Right - AWidth, a.Bottom - AHeight, a.Right, a.Bottom};
    case K::TopRight:
      return TRect{a.Left, a.Bottom - AHeight, a.Left + AWidth, a.Bottom};
    case K::BottomLeft:
      return TRect{a.Right - AWidth, a.Top, a.Right, a.Top + AHeight};
    case K::BottomRight:
      return TRect{a.Left, a.Top, a.Left + AWidth, a.Top + AHeight};
    default:
      return ABounds;
  }
}

// Restores the original proportions by enlarging the dimension that lags behind. An original of
// 200 by 100 dragged to 300 by 120 is at 150 and 120 percent; the width leads, so the height
// becomes 150.
TRect TdxRectangularObjectHotZone::ForceKeepOriginalAspectRatio(const TRect& ABounds,
                                                                const TSize& AOriginalSize,
                                                                bool AShiftDown) const {
  // An original without width or height has no ratio and would be divided by below, so the bounds
  // are returned as given.
  if (!CanKeepAspectRatio(AShiftDown) || AOriginalSize.cx <= 0 || AOriginalSize.cy <= 0) return ABounds;
  // Height, and then width, as a percentage of the original, never below 1.
  const float a =
      std::max(static_cast<float>(ABounds.Height()) * 100.0F / static_cast<float>(AOriginalSize.cy), 1.0F);
  const float b =
      std::max(static_cast<float>(ABounds.Width()) * 100.0F / static_cast<float>(AOriginalSize.cx), 1.0F);
  int32_t width = ABounds.Width();
  int32_t height = ABounds.Height();
  if (a >= b)
    width = static_cast<int32_t>(platform::RoundHalfEven(static_cast<double>(AOriginalSize.cx) * a / 100.0));
  else
    height = static_cast<int32_t>(platform::RoundHalfEven(static_cast<double>(AOriginalSize.cy) * b / 100.0));
  return ApplySize(ABounds, width, height);
}

// Creates a handle of the same kind and then copies the state by hand. A new property of the class
// must be added here too, or copies will lose it.
std::unique_ptr<TdxRectangularObjectHotZone> TdxRectangularObjectHotZone::Clone() const {
  using K = TdxRectangularObjectHotZoneKind;
  std::unique_ptr<TdxRectangularObjectHotZone> result;
  switch (Kind()) {
    case K::TopLeft:
      result = std::make_unique<TdxRectangularObjectTopLeftHotZone>();
      break;
    case K::TopRight:
      result = std::make_unique<TdxRectangularObjectTopRightHotZone>();
      break;
    case K::BottomLeft:
      result = std::make_unique<TdxRectangularObjectBottomLeftHotZone>();
      break;
    case K::BottomRight:
      result = std::make_unique<TdxRectangularObjectBottomRightHotZone>();
      break;
    case K::TopMiddle:
      result = std::make_unique<TdxRectangularObjectTopMiddleHotZone>();
      break;
    case K::BottomMiddle:
      result = std::make_unique<TdxRectangularObjectBottomMiddleHotZone>();
      break;
    case K::MiddleLeft:
      result = std::make_unique<TdxRectangularObjectMiddleLeftHotZone>();
      break;
    case K::MiddleRight:
      result = std::make_unique<TdxRectangularObjectMiddleRightHotZone>();
      break;
    case K::Rotation:
    default: {
      // The line end exists only on the rotation handle, so it is copied here, while the result
      // still has its concrete type.
      auto rotation = std::make_unique<TdxRectangularObjectRotationHotZone>();
      if (const auto* self = dynamic_cast<const TdxRectangularObjectRotationHotZone*>(this))
        rotation->SetLineEnd(self->LineEnd());
      result = std::move(rotation);
      break;
    }
  }
  result->SetBounds(Bounds());
  result->SetExtendedBounds(ExtendedBounds());
  result->SetHitTestTransform(HitTestTransform());
  result->SetBoxRotation(BoxRotation());
  result->SetBox(FBox);
  result->SetPieceTable(FPieceTable);
  result->SetLogStart(FLogStart);
  result->SetLockAspectRatio(FLockAspectRatio);
  return result;
}

// Returns the first handle hit in stored order, so where handles overlap, the earlier one wins.
// The zone stays owned by the selection layout, and the pointer must not outlive it. Null means
// that no handle is under the point or nothing is selected.
TdxHotZone* TdxSelectionLayout::CalculateHotZone(const TPoint& APoint, float AScaleFactor, float ADpi) const {
  const TdxDocumentSelectionLayout* last = LastDocumentSelectionLayout();
  if (!last) return nullptr;
  for (const std::unique_ptr<TdxHotZone>& zone : last->HotZones())
    if (zone && zone->HitTest(APoint, AScaleFactor, ADpi)) return zone.get();
  return nullptr;
}
