/*
 * Lays out, paints and hit-tests the floating objects of a sheet. The list makes a view info for
 * each visible container, gives it bounds, calculates it and then updates its state; painting
 * walks the list forwards and hit testing backwards, so what lies on top is hit first. A view info
 * derives its content box, matrix, selection and clip from its bounds and angle. Geometry is kept
 * unrotated: painting pushes the rotation on the canvas, while hit tests carry the pointer back
 * through the inverse matrix. A dragged view info survives rebuilds of the list and keeps its
 * preview.
 */
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetController.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// The top byte is the alpha, so this grey is opaque. The handles use it without ApplyAlpha and
// stay solid when the object itself is translucent.
constexpr uint32_t kFrameColor = 0xFF808080u;
// Segments of a quarter of an ellipse: enough that the outline looks round at any size a sheet
// shows, few enough that a screen of shapes stays cheap.
constexpr int32_t kQuarterSegments = 16;

// Nearest integer, halves to the even neighbour (the default rounding mode).
int32_t RoundEven(double AValue) { return static_cast<int32_t>(std::nearbyint(AValue)); }

TRectF ToRectF(const TRect& R) { return dxToRectF(R); }

// Cuts towards zero, unlike RoundEven: 10.9 becomes 10 and -0.5 becomes 0.
TRect TruncRect(const TRectF& R) {
  return {static_cast<int32_t>(R.Left), static_cast<int32_t>(R.Top), static_cast<int32_t>(R.Right),
          static_cast<int32_t>(R.Bottom)};
}

TRectF InflateF(const TRectF& R, float AD) { return {R.Left - AD, R.Top - AD, R.Right + AD, R.Bottom + AD}; }

// The right and bottom edges are outside, so a rectangle of no width or height contains no point.
bool PointInRectF(const TRectF& R, const TPointF& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// Appends 17 points, both ends of the quarter included. With Y running down, angles grow clockwise
// on the screen: 0 is the right end, 90 the bottom one. Quarters of one ellipse joined together
// therefore repeat the point they share.
void AddArc(std::vector<TPointF>& APoints, float ACX, float ACY, float ARX, float ARY, double AFrom) {
  for (int32_t i = 0; i <= kQuarterSegments; ++i) {
    const double angle = (AFrom + 90.0 * i / kQuarterSegments) * kDegToRad;
    APoints.push_back(
        {static_cast<float>(ACX + ARX * std::cos(angle)), static_cast<float>(ACY + ARY * std::sin(angle))});
  }
}

// Even-odd test of a point against a closed polygon.
bool PointInPolygon(const std::vector<TPointF>& APolygon, const TPointF& P) {
  bool inside = false;
  const size_t n = APolygon.size();
  // With no points the start value of j wraps around, but the loop body is not entered and the
  // count test at the end answers false.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const TPointF& a = APolygon[i];
    const TPointF& b = APolygon[j];
    // Comparing both ends with the same strict test counts a corner shared by two edges once, and
    // it lets no horizontal edge through to the division, where b.Y - a.Y would be zero.
    if ((a.Y > P.Y) != (b.Y > P.Y) && P.X < (b.X - a.X) * (P.Y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
  }
  return n >= 3 && inside;
}

// Distance to the nearest point of the segment, not of the endless line. For A (0,0), B (10,0) and
// P (13,4) the projection t = 1.3 is held at 1, so the distance is taken to B and is 5.
double DistanceToSegment(const TPointF& P, const TPointF& A, const TPointF& B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double length2 = dx * dx + dy * dy;
  // A segment of no length gives t = 0, the distance to its single point, instead of a division by
  // zero.
  double t = length2 > 0 ? ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double x = A.X + t * dx - P.X, y = A.Y + t * dy - P.Y;
  return std::sqrt(x * x + y * y);
}

// The points do not repeat the first one at the end, so the closing segment is tested only when
// AClosed asks for it. Fewer than two points make no line and are never hit.
bool PointOnPolyline(const std::vector<TPointF>& APoints, const TPointF& P, double ATolerance, bool AClosed) {
  const size_t n = APoints.size();
  if (n < 2) return false;
  for (size_t i = 0; i + 1 < n; ++i)
    if (DistanceToSegment(P, APoints[i], APoints[i + 1]) <= ATolerance) return true;
  return AClosed && DistanceToSegment(P, APoints[n - 1], APoints[0]) <= ATolerance;
}

// Dash and gap lengths alternate: {3, 1, 1, 1} is a long dash, a gap, a dot and a gap. Styles not
// listed get the empty list, which the connection line of a comment also passes for its plain
// stroke.
std::vector<float> DashPattern(TdxGPPenStyle AStyle) {
  switch (AStyle) {
    case TdxGPPenStyle::gppsDash:
      return {3, 1};
    case TdxGPPenStyle::gppsDot:
      return {1, 1};
    case TdxGPPenStyle::gppsDashDot:
      return {3, 1, 1, 1};
    case TdxGPPenStyle::gppsDashDotDot:
      return {3, 1, 1, 1, 1, 1};
    default:
      return {};
  }
}

TPointF Center(const TRectF& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

}  // namespace

// --- TdxSpreadSheetMatrix --------------------------------------------------------------------

void TdxSpreadSheetMatrix::RotateAt(double AAngle, const TPointF& ACenter) {
  // Points are row vectors (x' = M11*x + M21*y + DX), so a positive angle turns clockwise on the
  // screen. A turn by 90 about (10,10) gives DX = 20 and DY = 0 and takes (20,10) to (10,20).
  const double c = std::cos(AAngle * kDegToRad), s = std::sin(AAngle * kDegToRad);
  // The point moved to the centre, turned, and moved back, after what the map did so far.
  TdxSpreadSheetMatrix r;
  r.M11 = c;
  r.M12 = s;
  r.M21 = -s;
  r.M22 = c;
  r.DX = ACenter.X - c * ACenter.X + s * ACenter.Y;
  r.DY = ACenter.Y - s * ACenter.X - c * ACenter.Y;
  // The product goes into a separate matrix because each element needs the old values; writing
  // into the members directly would mix old and new ones.
  TdxSpreadSheetMatrix m;
  m.M11 = M11 * r.M11 + M12 * r.M21;
  m.M12 = M11 * r.M12 + M12 * r.M22;
  m.M21 = M21 * r.M11 + M22 * r.M21;
  m.M22 = M21 * r.M12 + M22 * r.M22;
  m.DX = DX * r.M11 + DY * r.M21 + r.DX;
  m.DY = DX * r.M12 + DY * r.M22 + r.DY;
  *this = m;
}

TdxSpreadSheetMatrix TdxSpreadSheetMatrix::Inverted() const {
  // A pure rotation has a determinant of 1, so the maps built by RotateAt from the identity can be
  // undone.
  const double det = M11 * M22 - M12 * M21;
  if (det == 0) return {};  // a collapsed map has no way back; the identity keeps hit tests sane
  TdxSpreadSheetMatrix m;
  m.M11 = M22 / det;
  m.M12 = -M12 / det;
  m.M21 = -M21 / det;
  m.M22 = M11 / det;
  // The way back must also undo the shift through the inverted linear part. For a plain shift by
  // (20,5) this gives (-20,-5).
  m.DX = (M21 * DY - M22 * DX) / det;
  m.DY = (M12 * DX - M11 * DY) / det;
  return m;
}

TPointF TdxSpreadSheetMatrix::Transform(const TPointF& P) const {
  return {static_cast<float>(M11 * P.X + M21 * P.Y + DX), static_cast<float>(M12 * P.X + M22 * P.Y + DY)};
}

// Returns the upright box around the turned corners, not the turned rectangle itself: 100 by 20
// turned by 90 becomes 20 by 100, and slanted angles give a box larger than the object.
TRectF TdxSpreadSheetMatrix::TransformBounds(const TRectF& R) const {
  const TPointF corners[4] = {Transform({R.Left, R.Top}), Transform({R.Right, R.Top}),
                              Transform({R.Right, R.Bottom}), Transform({R.Left, R.Bottom})};
  // The box starts from a real corner; starting from zero would stretch it to the origin.
  TRectF box{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
  for (const TPointF& p : corners) {
    box.Left = std::min(box.Left, p.X);
    box.Top = std::min(box.Top, p.Y);
    box.Right = std::max(box.Right, p.X);
    box.Bottom = std::max(box.Bottom, p.Y);
  }
  return box;
}

// --- TdxSpreadSheetContainerViewInfo ---------------------------------------------------------

TdxSpreadSheetContainerViewInfo::TdxSpreadSheetContainerViewInfo(TdxSpreadSheetContainer* AOwner,
                                                                 TdxSpreadSheetTableViewInfo* AViewInfo)
    : TdxSpreadSheetCellViewInfo(AOwner), FViewInfo(AViewInfo) {
  FSupportedDrawingStages = FStages;
}

TdxSpreadSheetContainerViewInfo::~TdxSpreadSheetContainerViewInfo() = default;

// Without a layout there are no options to ask, and smoothing is on.
bool TdxSpreadSheetContainerViewInfo::Antialiasing() const {
  return FViewInfo == nullptr || FViewInfo->SpreadSheet().OptionsView().Antialiasing();
}

// Runs for ordinary layout as well as for each step of a drag. Both cases end in the same order:
// matrix, selection, clip, since the selection's clip needs the matrix and the object's clip needs
// both.
void TdxSpreadSheetContainerViewInfo::DoCalculate() {
  TdxSpreadSheetContainer& container = Container();
  // A drag owns the angle and the flips of its preview.
  if (!FIsDragging || !FHasCalculatedBounds) {
    // A container that does not support transforms is shown upright and unflipped, whatever its
    // transform holds.
    const bool transform = container.IsTransformSupported();
    // In a sheet laid out right to left an object stands as the mirror of its left-to-right self:
    // it turns the other way round on the screen.
    const bool mirrored = FViewInfo != nullptr && FViewInfo->IsRightToLeftLayout();
    FRotationAngle = transform ? container.Transform().RotationAngle() * (mirrored ? -1 : 1) : 0;
    FFlipHorz = transform && container.Transform().FlipHorizontally();
    FFlipVert = transform && container.Transform().FlipVertically();
  }
  const TRectF bounds = ToRectF(FBounds);
  if (FIsDragging && FHasCalculatedBounds) {
    // The drag set the content box itself: it keeps its insets against the bounds.
    const TRectF was = ToRectF(FCalculatedBounds);
    // Each edge keeps its distance to the matching edge of the bounds. If the bounds were 0 to 100
    // with content 5 to 95 and become 20 to 130, the content becomes 25 to 125.
    SetContentBounds({bounds.Left + FContentBounds.Left - was.Left, bounds.Top + FContentBounds.Top - was.Top,
                      bounds.Right + FContentBounds.Right - was.Right,
                      bounds.Bottom + FContentBounds.Bottom - was.Bottom});
  } else {
    // Assigned directly because SetContentBounds does nothing for an equal box. The outline and
    // the text rectangle also depend on the pen and the text offsets, so they must be refreshed
    // even when the box stayed the same.
    FContentBounds = bounds;
    ContentBoundsChanged();
  }
  // Remembered as the reference for the insets of the next drag step, so it must be taken after
  // the content box has been worked out.
  FCalculatedBounds = FBounds;
  FHasCalculatedBounds = true;
  CalculateTransform();
  FCalculated = true;
  CalculateSelection();
  // ContentBoundsChanged has already set a clip, but with the matrix and selection of the previous
  // pass, so it is taken again from the new ones.
  UpdateClipRect();
}

void TdxSpreadSheetContainerViewInfo::CalculateTransform() {
  FTransformMatrix.Reset();
  // The pivot is a whole pixel, rounded down: edges 10 and 25 give 17, and -3 and 0 give -2.
  // DrawTransformed and the selection's Draw use the same formula; if one of them changed alone,
  // the picture, its handles and the hit tests would drift apart.
  const TPointF pivot{static_cast<float>(std::floor((FBounds.Left + FBounds.Right) / 2.0)),
                      static_cast<float>(std::floor((FBounds.Top + FBounds.Bottom) / 2.0))};
  if (FRotationAngle != 0) FTransformMatrix.RotateAt(FRotationAngle, pivot);
  // Kept beside the matrix for the hit tests, so both must be renewed together.
  FTransformMatrixInv = FTransformMatrix.Inverted();
}

// The selection's box is the object's bounds grown by the room the handles need, still unrotated;
// the owner's matrix turns it when it is drawn or hit.
void TdxSpreadSheetContainerViewInfo::CalculateSelection() {
  if (!FSelection) return;
  const TRect offsets = FSelection->ContentOffsets();
  FSelection->SetBounds({FBounds.Left - offsets.Left, FBounds.Top - offsets.Top,
                         FBounds.Right + offsets.Right, FBounds.Bottom + offsets.Bottom},
                        FScreenClipRect);
  // The selection's clip also depends on the owner's matrix, so it is renewed even if the bounds
  // are unchanged, as after a turn.
  FSelection->Recalculate();
}

void TdxSpreadSheetContainerViewInfo::UpdateClipRect() {
  TRect r = RealDrawingBounds();
  // The handles reach beyond the object. Without the union an object with only its handles in view
  // would count as invisible, and CanDraw would drop them as well.
  if (FSelection) r = dxUnionRect(r, FSelection->RealDrawingBounds());
  FClipRect = dxIntersectRect(r, FScreenClipRect);
  FVisible = !FClipRect.IsEmpty();
}

void TdxSpreadSheetContainerViewInfo::ContentBoundsChanged() { UpdateClipRect(); }

void TdxSpreadSheetContainerViewInfo::SetContentBounds(const TRectF& AValue) {
  if (AValue == FContentBounds) return;
  FContentBounds = AValue;
  ContentBoundsChanged();
}

// Invalidates twice: first the area the object covers at the old angle, then the one at the new
// angle. With only the second call, parts of the old picture would remain on the screen.
void TdxSpreadSheetContainerViewInfo::SetRotationAngle(double AValue) {
  if (AValue == FRotationAngle) return;
  Invalidate();
  FRotationAngle = AValue;
  CalculateTransform();
  CalculateSelection();
  UpdateClipRect();
  Invalidate();
}

// The content is mirrored about its own centre, so neither the matrix nor the clip depends on the
// flips and nothing is recalculated.
void TdxSpreadSheetContainerViewInfo::SetFlips(bool AHorz, bool AVert) {
  FFlipHorz = AHorz;
  FFlipVert = AVert;
}

std::unique_ptr<TdxSpreadSheetContainerSelectionCellViewInfo>
TdxSpreadSheetContainerViewInfo::CreateSelectionViewInfo() {
  return std::make_unique<TdxSpreadSheetContainerSelectionCellViewInfo>(this);
}

void TdxSpreadSheetContainerViewInfo::SetSelected(bool AValue) {
  if (AValue == Selected()) return;
  if (AValue) {
    FSelection = CreateSelectionViewInfo();
    // The owner's calculation may be long done, so a new selection is placed here from the bounds
    // and matrix already known.
    CalculateSelection();
  } else {
    // Must come before the reset: Invalidate covers the handles' area only while the selection
    // still exists.
    Invalidate();
    FSelection.reset();
  }
  UpdateClipRect();
}

// The handles are hidden for the length of the drag. The flag also makes the list keep this view
// info through Clear and leave its bounds alone in Place.
void TdxSpreadSheetContainerViewInfo::SetIsDragging(bool AValue) {
  if (AValue == FIsDragging) return;
  FIsDragging = AValue;
  FCanDrawSelection = !AValue;
  Invalidate();
}

void TdxSpreadSheetContainerViewInfo::SetAlpha(uint8_t AValue) {
  if (AValue == FAlpha) return;
  FAlpha = AValue;
  // Crossing 255 moves the object from one drawing stage to the other, so the stages are renewed
  // before the repaint.
  UpdateState();
  Invalidate();
}

bool TdxSpreadSheetContainerViewInfo::IsSelectionVisible() const {
  return FSelection != nullptr && !FSelection->Bounds().IsEmpty();
}

void TdxSpreadSheetContainerViewInfo::UpdateState() {
  const TdxSpreadSheetTableView* sheet = Container().Parent();
  // Selection follows the sheet's focused container. It comes first because the stages below are
  // read from the selection it creates or removes.
  SetSelected(sheet != nullptr && sheet->FocusedContainer() == &Container());
  FStages = IsSelectionVisible() ? FSelection->SupportedDrawingStages() : TdxSpreadSheetDrawingStages{};
  // Opaque objects paint in the first stage, translucent ones in the second. An opaque focused
  // object is in both: its body in the first, its handles in the second.
  FStages.Include(FAlpha == 255 ? TdxSpreadSheetDrawingStage::dsFirst : TdxSpreadSheetDrawingStage::dsSecond);
  FSupportedDrawingStages = FStages;
}

TRect TdxSpreadSheetContainerViewInfo::RealBounds() const {
  return TruncRect(FTransformMatrix.TransformBounds(FContentBounds));
}

TRect TdxSpreadSheetContainerViewInfo::RealDrawingBounds() const {
  // The border is added on each side before the turn, rounded up to whole pixels, so a width of
  // 1.5 adds 2.
  const float border = std::ceil(BorderWidth());
  const TRectF r = FTransformMatrix.TransformBounds(InflateF(FContentBounds, border));
  return {RoundEven(r.Left), RoundEven(r.Top), RoundEven(r.Right), RoundEven(r.Bottom)};
}

uint32_t TdxSpreadSheetContainerViewInfo::ApplyAlpha(uint32_t AColor) const {
  if (FAlpha == 255) return AColor;
  // Multiplies the colour's own alpha by the object's: 128 with an object alpha of 128 gives 128 *
  // 128 / 255 = 64. The colour channels are left alone.
  const uint32_t alpha = (AColor >> 24) * FAlpha / 255;
  return (alpha << 24) | (AColor & 0x00FFFFFFu);
}

bool TdxSpreadSheetContainerViewInfo::CanDraw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) {
  // Calculation comes first because the visibility and the clip tested next are its results.
  Calculate();
  return FVisible && FStages.Contains(AStage) && dxRectVisible(ACanvas, FClipRect);
}

void TdxSpreadSheetContainerViewInfo::Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) {
  if (!CanDraw(ACanvas, AStage)) return;
  FDrawingStage = AStage;
  const bool opaque = FAlpha == 255;
  // Even if both stages are set, the body is painted in just one of them. With an alpha of 0 no
  // body is painted, but the handles still are.
  if ((AStage == TdxSpreadSheetDrawingStage::dsFirst && opaque) ||
      (AStage == TdxSpreadSheetDrawingStage::dsSecond && !opaque && FAlpha > 0)) {
    ACanvas.PushClip();
    try {
      ACanvas.IntersectClipRect(ToRectF(RealDrawingBounds()));
      InternalDraw(ACanvas);
    } catch (...) {
      // The clip is popped on failure too; otherwise whatever is painted next would stay cut to
      // this object.
      ACanvas.PopClip();
      throw;
    }
    ACanvas.PopClip();
  }
  // Drawn after the object's clip is popped, because the handles lie partly outside that clip.
  if (IsSelectionVisible()) FSelection->Draw(ACanvas, AStage);
}

void TdxSpreadSheetContainerViewInfo::InternalDraw(platform::Canvas& ACanvas) {
  ACanvas.PushSmoothingMode(Antialiasing());
  try {
    DrawTransformed(ACanvas);
  } catch (...) {
    ACanvas.PopSmoothingMode();
    throw;
  }
  ACanvas.PopSmoothingMode();
}

void TdxSpreadSheetContainerViewInfo::DrawTransformed(platform::Canvas& ACanvas) {
  const TPointF pivot{static_cast<float>(std::floor((FBounds.Left + FBounds.Right) / 2.0)),
                      static_cast<float>(std::floor((FBounds.Top + FBounds.Bottom) / 2.0))};
  const TPointF center = Center(FContentBounds);
  // Counts the transforms really pushed, none to two, so that both the normal and the failing exit
  // pop exactly those.
  int32_t pushed = 0;
  try {
    if (FRotationAngle != 0) {
      ACanvas.PushRotationTransform({static_cast<int32_t>(pivot.X), static_cast<int32_t>(pivot.Y)},
                                    static_cast<float>(FRotationAngle));
      ++pushed;
    }
    // The flips mirror everything about the box's centre: the picture's image, the gradients,
    // and the text, which the text box turns back where it would read mirrored.
    if (FFlipHorz || FFlipVert) {
      ACanvas.PushMirrorTransform(center, FFlipHorz, FFlipVert);
      ++pushed;
    }
    // The content covers the fill, and the border is painted last so that neither covers it.
    DrawBackground(ACanvas);
    DrawContent(ACanvas);
    DrawBorder(ACanvas);
  } catch (...) {
    while (pushed-- > 0) ACanvas.PopTransform();
    throw;
  }
  while (pushed-- > 0) ACanvas.PopTransform();
}

// Expects a point already brought into the object's unrotated frame, as InitHitTest does. Derived
// classes narrow the answer to their real outline.
bool TdxSpreadSheetContainerViewInfo::IsPointInContent(const TPointF& APoint) {
  return PointInRectF(ToRectF(TruncRect(FContentBounds)), APoint);
}

bool TdxSpreadSheetContainerViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  Calculate();
  // The handles are asked first: they overlap the object's edge, and a press there must size or
  // turn the object rather than move it.
  if (IsSelectionVisible() && FSelection->InitHitTest(AHitTest)) return true;
  const TPoint p = AHitTest.ActualHitPoint();
  // The pointer is turned back instead of the object being turned: with an angle of 90 about
  // (10,10), a pointer at (10,20) is tested at (20,10).
  const TPointF local = FTransformMatrixInv.Transform({static_cast<float>(p.X), static_cast<float>(p.Y)});
  if (!IsPointInContent(local)) return false;
  AHitTest.SetHitObject(this);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtContainer, true);
  return true;
}

TdxSpreadSheetCursor TdxSpreadSheetContainerViewInfo::GetCursor(TdxSpreadSheetCustomHitTest&) {
  return Container().Hyperlink() != nullptr ? TdxSpreadSheetCursor::crHandPoint
                                            : TdxSpreadSheetCursor::crDefault;
}

void TdxSpreadSheetContainerViewInfo::Offset(int32_t ADX, int32_t ADY) {
  TdxSpreadSheetCellViewInfo::Offset(ADX, ADY);
  FContentBounds = {FContentBounds.Left + ADX, FContentBounds.Top + ADY, FContentBounds.Right + ADX,
                    FContentBounds.Bottom + ADY};
  ContentBoundsChanged();
  // The pivot is part of the matrix, so a moved object needs a new one although its angle is the
  // same.
  CalculateTransform();
  CalculateSelection();
  UpdateClipRect();
}

void TdxSpreadSheetContainerViewInfo::RightToLeftConversion(const TRect& AClientBounds) {
  FBounds = dxMirrorRect(FBounds, AClientBounds);
  // The unbounded rectangle stands for no clipping and is not mirrored.
  if (FScreenClipRect != dxUnboundedRect) FScreenClipRect = dxMirrorRect(FScreenClipRect, AClientBounds);
  // Forgetting the calculated bounds makes DoCalculate take its full path: the content box is set
  // anew from the mirrored bounds, and the angle and flips are read from the container again.
  FHasCalculatedBounds = false;
  Recalculate();
  UpdateState();
}

void TdxSpreadSheetContainerViewInfo::Invalidate() {
  if (FViewInfo == nullptr) return;
  TdxSpreadSheetControl* control = FViewInfo->Control();
  if (control == nullptr) return;
  const int32_t zoom = FViewInfo->ActualZoomFactor();
  // Turns layout pixels into client pixels. At a zoom of 150 a left edge of 11 becomes 16 - 1 = 15
  // and a right edge of 21 becomes 31 + 1 = 32.
  auto toClient = [zoom](const TRect& R) {
    // Grown by a pixel: zoomed edges round either way.
    return TRect{R.Left * zoom / 100 - 1, R.Top * zoom / 100 - 1, R.Right * zoom / 100 + 1,
                 R.Bottom * zoom / 100 + 1};
  };
  // Every pane shows the object as that pane is scrolled.
  for (int32_t pane = 0; pane < FViewInfo->PaneCount(); ++pane) {
    const TPoint origin = FViewInfo->PaneOrigin(pane);
    // The handles have their own area, which is wider than the object's, so it is invalidated
    // separately.
    if (FSelection)
      control->Invalidate(toClient(dxOffsetRect(FSelection->RealDrawingBounds(), -origin.X, -origin.Y)));
    control->Invalidate(toClient(dxOffsetRect(RealDrawingBounds(), -origin.X, -origin.Y)));
  }
}

// --- TdxSpreadSheetShapeContainerViewInfo ----------------------------------------------------

const TdxSpreadSheetShape& TdxSpreadSheetShapeContainerViewInfo::Shape() const {
  return static_cast<const TdxSpreadSheetShapeContainer&>(Container()).Shape();
}

// An empty pen counts as no border whatever width it holds, which leaves the outline path on the
// content box.
float TdxSpreadSheetShapeContainerViewInfo::BorderWidth() const {
  return Shape().Pen().IsEmpty() ? 0 : Shape().Pen().Width();
}

TRect TdxSpreadSheetShapeContainerViewInfo::RealDrawingBounds() const {
  // The base rounds to the nearest pixel and can so pull an edge inwards by up to half a pixel.
  // The extra pixel keeps the stroke inside the clip that Draw sets from this rectangle.
  return dxInflateRect(TdxSpreadSheetContainerViewInfo::RealDrawingBounds(), 1);
}

float TdxSpreadSheetShapeContainerViewInfo::RoundRectRadius() const {
  // A sixth of the shorter side: 120 by 60 gives a radius of 10.
  return std::min(static_cast<float>(FBounds.Height()), FContentBounds.Right - FContentBounds.Left) / 6;
}

void TdxSpreadSheetShapeContainerViewInfo::ContentBoundsChanged() {
  // Both paths are built from the content box, so a change only marks them stale; the next use
  // builds them again.
  FPathsValid = false;
  TdxSpreadSheetContainerViewInfo::ContentBoundsChanged();
}

std::vector<TPointF> TdxSpreadSheetShapeContainerViewInfo::CreatePath(const TRectF& R) const {
  std::vector<TPointF> points;
  switch (Shape().ShapeType()) {
    case TdxSpreadSheetShapeType::stEllipse: {
      const TPointF c = Center(R);
      const float rx = (R.Right - R.Left) / 2, ry = (R.Bottom - R.Top) / 2;
      for (int32_t q = 0; q < 4; ++q) {
        // Four quarters of 17 points, each losing its last, make 64 different points. The path
        // stays open, and its users close it.
        AddArc(points, c.X, c.Y, rx, ry, 90.0 * q);
        points.pop_back();  // the next quarter starts there
      }
      break;
    }
    case TdxSpreadSheetShapeType::stRoundRect: {
      // The radius comes from the full box even when R is the narrower outline, so it is held to
      // half of R's sides; otherwise the corner arcs would overlap in a tiny or heavily bordered
      // shape.
      const float r = std::min({RoundRectRadius(), (R.Right - R.Left) / 2, (R.Bottom - R.Top) / 2});
      // The corners go clockwise from the bottom right one. The straight sides are not added
      // separately: they arise between the end of one arc and the start of the next.
      AddArc(points, R.Right - r, R.Bottom - r, r, r, 0);
      AddArc(points, R.Left + r, R.Bottom - r, r, r, 90);
      AddArc(points, R.Left + r, R.Top + r, r, r, 180);
      AddArc(points, R.Right - r, R.Top + r, r, r, 270);
      break;
    }
    // Shape types without a case of their own are drawn and hit as rectangles.
    default:
      points = {{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
      break;
  }
  return points;
}

// Builds both paths at the first use after a change. The returned reference shows the cached path,
// whose points are replaced by the next rebuild.
const std::vector<TPointF>& TdxSpreadSheetShapeContainerViewInfo::ShapePath() {
  if (!FPathsValid) {
    FShapePath = CreatePath(FContentBounds);
    // The stroke is centred on its path, so the path is drawn in by half the pen: with a pen of 4
    // and a box from 0 to 100 the outline runs from 2 to 98 and the stroke fills 0 to 100.
    const float half = BorderWidth() / 2;
    FShapeOutlinePath = CreatePath({FContentBounds.Left + half, FContentBounds.Top + half,
                                    FContentBounds.Right - half, FContentBounds.Bottom - half});
    FPathsValid = true;
  }
  return FShapePath;
}

const std::vector<TPointF>& TdxSpreadSheetShapeContainerViewInfo::ShapeOutlinePath() {
  // Called for its side effect: it renews the outline together with the fill path.
  ShapePath();
  return FShapeOutlinePath;
}

bool TdxSpreadSheetShapeContainerViewInfo::IsPointInContent(const TPointF& APoint) {
  // The plain box test is cheap and sorts out most misses before the paths are needed. It also
  // bounds the result, so the tolerance of the stroke does not reach outside the box.
  if (!TdxSpreadSheetContainerViewInfo::IsPointInContent(APoint)) return false;
  // A shape without a fill is only where its stroke is; the stroke is never thinner to the
  // pointer than about a pixel.
  if (HasFilledInterior() && PointInPolygon(ShapePath(), APoint)) return true;
  // A pen of 6 is hit up to 3 pixels either side of its middle line, a pen of 1 up to 1 pixel.
  const double tolerance = std::max(1.0, static_cast<double>(Shape().Pen().Width()) / 2);
  return PointOnPolyline(ShapeOutlinePath(), APoint, tolerance, true);
}

void TdxSpreadSheetShapeContainerViewInfo::FillPath(platform::Canvas& ACanvas, const TdxGPBrush& ABrush,
                                                    const TRectF& ABounds,
                                                    const std::vector<TPointF>& APath) {
  if (ABrush.IsEmpty()) return;
  const bool ellipse = Shape().ShapeType() == TdxSpreadSheetShapeType::stEllipse;
  switch (ABrush.Style()) {
    case TdxGPBrushStyle::gpbsSolid:
      ACanvas.FillPolygon(ApplyAlpha(ABrush.Color()), APath);
      break;
    case TdxGPBrushStyle::gpbsGradient: {
      std::vector<platform::CanvasGradientStop> stops;
      for (const TdxGPBrushGradientPoint& point : ABrush.GradientPoints())
        stops.push_back({point.Offset, ApplyAlpha(point.Color)});
      // The brush may hold its points in any order, while the canvas is handed them by rising
      // position.
      std::sort(stops.begin(), stops.end(),
                [](const auto& A, const auto& B) { return A.Position < B.Position; });
      const TdxGPBrushGradientMode mode = ABrush.GradientMode();
      const bool horizontal = mode == TdxGPBrushGradientMode::gpbgmHorizontal;
      const TRect box = {RoundEven(ABounds.Left), RoundEven(ABounds.Top), RoundEven(ABounds.Right),
                         RoundEven(ABounds.Bottom)};
      if (mode == TdxGPBrushGradientMode::gpbgmVertical) {
        ACanvas.FillGradient(box, ellipse, stops);
        break;
      }
      // The canvas runs gradients downwards: a left-to-right one is a downward one turned a
      // quarter back, the diagonals an eighth.
      const TPointF c = Center(ABounds);
      const float angle =
          horizontal ? -90.0f : (mode == TdxGPBrushGradientMode::gpbgmForwardDiagonal ? -45.0f : 45.0f);
      TRect turned = box;
      if (horizontal) {
        const int32_t w = box.Width(), h = box.Height();
        const int32_t cx = RoundEven(c.X), cy = RoundEven(c.Y);
        // The sides are swapped about the centre so that the quarter turn lands on the original
        // box. A box of 100 by 40 centred at (50,20) becomes 30 to 70 across and -30 to 70 down.
        turned = {cx - h / 2, cy - w / 2, cx - h / 2 + h, cy - w / 2 + w};
      }
      ACanvas.PushClip();
      // The clip is set before the rotation is pushed, so it is the upright box and not a turned
      // one that cuts the oversized fill.
      ACanvas.IntersectClipRect(ABounds);
      ACanvas.PushRotationTransform({RoundEven(c.X), RoundEven(c.Y)}, angle);
      if (horizontal) {
        ACanvas.FillGradient(turned, ellipse, stops);
      } else {
        // The turned box must still cover the whole shape.
        const int32_t d = static_cast<int32_t>(
            std::ceil(std::hypot(ABounds.Right - ABounds.Left, ABounds.Bottom - ABounds.Top) / 2));
        // Here d is half the diagonal, rounded up: a box of 30 by 40 gives 25. A square with that
        // half side holds the circle around the box, so turning it uncovers no corner.
        ACanvas.FillGradient({RoundEven(c.X) - d, RoundEven(c.Y) - d, RoundEven(c.X) + d, RoundEven(c.Y) + d},
                             false, stops);
      }
      ACanvas.PopTransform();
      ACanvas.PopClip();
      break;
    }
    case TdxGPBrushStyle::gpbsTexture: {
      const std::vector<uint8_t>& texture = ABrush.Texture();
      ACanvas.PushClip();
      ACanvas.IntersectClipRect(ABounds);
      ACanvas.DrawImage(texture.data(), texture.size(),
                        {RoundEven(ABounds.Left), RoundEven(ABounds.Top), RoundEven(ABounds.Right),
                         RoundEven(ABounds.Bottom)});
      ACanvas.PopClip();
      break;
    }
    case TdxGPBrushStyle::gpbsClear:
      break;
  }
}

void TdxSpreadSheetShapeContainerViewInfo::DrawBackground(platform::Canvas& ACanvas) {
  FillPath(ACanvas, Shape().Brush(), FContentBounds, ShapePath());
}

void TdxSpreadSheetShapeContainerViewInfo::DrawBorder(platform::Canvas& ACanvas) {
  const TdxGPPen& pen = Shape().Pen();
  if (pen.IsEmpty()) return;
  // A copy, because the closing point is added to it. Added to the cached path, it would pile up
  // with each paint.
  std::vector<TPointF> outline = ShapeOutlinePath();
  if (outline.empty()) return;
  outline.push_back(outline.front());
  // A gradient pen is drawn in one colour, that of the first point in the brush's own order; an
  // empty gradient falls back to the brush colour.
  const uint32_t color =
      pen.Brush().Style() == TdxGPBrushStyle::gpbsGradient && !pen.Brush().GradientPoints().empty()
          ? pen.Brush().GradientPoints().front().Color
          : pen.Brush().Color();
  ACanvas.DrawLines(ApplyAlpha(color), pen.Width(), outline, DashPattern(pen.Style()));
}

// --- TdxSpreadSheetPictureContainerViewInfo --------------------------------------------------

bool TdxSpreadSheetPictureContainerViewInfo::HasFilledInterior() const {
  // A picture is hit anywhere within its shape, even if the shape has no fill.
  return TdxSpreadSheetShapeContainerViewInfo::HasFilledInterior() ||
         !static_cast<const TdxSpreadSheetPictureContainer&>(Container()).Picture().Empty();
}

void TdxSpreadSheetPictureContainerViewInfo::DrawContent(platform::Canvas& ACanvas) {
  const TdxSpreadSheetPicture& picture =
      static_cast<const TdxSpreadSheetPictureContainer&>(Container()).Picture();
  if (picture.Empty() || picture.Image() == nullptr) return;
  const std::vector<uint8_t>& data = picture.Image()->Data();
  const TRect& margins = picture.CropMargins();
  ACanvas.PushClip();
  try {
    ACanvas.IntersectClipRect(FContentBounds);
    // Cropping enlarges the target and lets the clip cut it: with content from 0 to 100 and a left
    // margin of 20 the image starts at -20, and its first 20 pixels are hidden.
    ACanvas.DrawImage(
        data.data(), data.size(),
        {RoundEven(FContentBounds.Left - margins.Left), RoundEven(FContentBounds.Top - margins.Top),
         RoundEven(FContentBounds.Right + margins.Right), RoundEven(FContentBounds.Bottom + margins.Bottom)});
  } catch (...) {
    ACanvas.PopClip();
    throw;
  }
  ACanvas.PopClip();
}

// --- TdxSpreadSheetTextBoxViewInfo -----------------------------------------------------------

void TdxSpreadSheetTextBoxViewInfo::Calculate() {
  CalculateFont();
  CalculateStringFormat();
}

void TdxSpreadSheetTextBoxViewInfo::CalculateFont() {
  // Starts from the defaults, so nothing of an earlier font remains when the text box has no font
  // handle or a size that is not positive.
  FFont = {};
  const TdxSpreadSheetFontHandle* handle = FTextBox->Font().Handle();
  if (handle != nullptr) {
    // A face the system does not have is substituted by the canvas, and an unnamed one is the
    // application's font: the text always has a face to draw with.
    FFont.Name = handle->Name;
    if (handle->Size > 0) FFont.SizeInPoints = static_cast<float>(handle->Size);
    FFont.Bold = handle->Style.Contains(TFontStyle::fsBold);
    FFont.Italic = handle->Style.Contains(TFontStyle::fsItalic);
    FFont.Underline = handle->Style.Contains(TFontStyle::fsUnderline);
    FFont.StrikeOut = handle->Style.Contains(TFontStyle::fsStrikeOut);
  }
  const TColor color = handle != nullptr ? handle->Color : clDefault;
  // The text colour is made opaque here; the object's translucency is applied when the text is
  // drawn.
  FTextColor = 0xFF000000u | (dxSpreadSheetColorToArgb(color, dxSpreadSheetWindowTextColor) & 0x00FFFFFFu);
}

void TdxSpreadSheetTextBoxViewInfo::CalculateStringFormat() {
  FFormat = {};
  switch (FTextBox->AlignHorz()) {
    case TAlignment::taRightJustify:
      FFormat.AlignX = platform::CanvasTextAlignX::Right;
      break;
    case TAlignment::taCenter:
      FFormat.AlignX = platform::CanvasTextAlignX::Center;
      break;
    default:
      FFormat.AlignX = platform::CanvasTextAlignX::Left;
      break;
  }
  switch (FTextBox->AlignVert()) {
    case TVerticalAlignment::taAlignBottom:
      FFormat.AlignY = platform::CanvasTextAlignY::Bottom;
      break;
    case TVerticalAlignment::taVerticalCenter:
      FFormat.AlignY = platform::CanvasTextAlignY::Center;
      break;
    default:
      FFormat.AlignY = platform::CanvasTextAlignY::Top;
      break;
  }
  FFormat.WordWrap = FTextBox->WordWrapValue();
}

TSize TdxSpreadSheetTextBoxViewInfo::MeasureSize(platform::Canvas& ACanvas, int32_t AWidth) const {
  const String text = FTextBox->TextAsString();
  platform::CanvasTextFormat format = FFormat;
  // Wrapped text keeps the given width, at least 1, and only its height is measured. Otherwise
  // AWidth is ignored and the natural size comes back; comments take that way even with word wrap
  // on.
  if (FFormat.WordWrap && !FIsComment) {
    const int32_t width = std::max(AWidth, 1);
    const TRect r = ACanvas.CalculateTextBounds(text, FFont, format, {0, 0, width, 1 << 20});
    return {width, r.Height()};
  }
  format.WordWrap = false;
  // The limit of 1 << 20 is far larger than a box on a sheet, so the text is in practice measured
  // without limits.
  const TRect r = ACanvas.CalculateTextBounds(text, FFont, format, {0, 0, 1 << 20, 1 << 20});
  return {r.Width(), r.Height()};
}

void TdxSpreadSheetTextBoxViewInfo::Draw(platform::Canvas& ACanvas, uint32_t AColor) const {
  const TRect r{RoundEven(FTextRect.Left), RoundEven(FTextRect.Top), RoundEven(FTextRect.Right),
                RoundEven(FTextRect.Bottom)};
  ACanvas.DrawText(FTextBox->TextAsString(), FFont, FFormat, AColor, r);
}

// --- TdxSpreadSheetCustomTextBoxContainerViewInfo --------------------------------------------

TdxSpreadSheetCustomTextBoxContainerViewInfo::TdxSpreadSheetCustomTextBoxContainerViewInfo(
    TdxSpreadSheetContainer* AOwner, TdxSpreadSheetTableViewInfo* AViewInfo)
    : TdxSpreadSheetShapeContainerViewInfo(AOwner, AViewInfo),
      FTextBoxViewInfo(std::make_unique<TdxSpreadSheetTextBoxViewInfo>(
          &static_cast<TdxSpreadSheetCustomTextBoxContainer*>(AOwner)->TextBox(),
          dynamic_cast<TdxSpreadSheetCommentContainer*>(AOwner) != nullptr)) {}

bool TdxSpreadSheetCustomTextBoxContainerViewInfo::HasFilledInterior() const {
  // Text makes the whole shape respond to the pointer, not just its stroke, even without a fill.
  return TdxSpreadSheetShapeContainerViewInfo::HasFilledInterior() || !FTextBoxViewInfo->TextBox().IsEmpty();
}

void TdxSpreadSheetCustomTextBoxContainerViewInfo::DoCalculate() {
  // Rebuilds the font and format from the text box, so the right-to-left conversion that follows
  // starts from an unconverted state, however often the object is calculated.
  FTextBoxViewInfo->Calculate();
  // The mirroring pass calculates the object again with the layout marked right to left.
  if (FViewInfo != nullptr && FViewInfo->IsRightToLeftLayout()) FTextBoxViewInfo->RightToLeftConversion();
  TdxSpreadSheetShapeContainerViewInfo::DoCalculate();
}

void TdxSpreadSheetCustomTextBoxContainerViewInfo::ContentBoundsChanged() {
  TdxSpreadSheetShapeContainerViewInfo::ContentBoundsChanged();
  // The text rectangle is tied to the content box by the text box's own margins, and since it is
  // set here it also follows each drag step and Offset.
  const TRect& offsets = FTextBoxViewInfo->TextBox().ContentOffsets();
  FTextBoxViewInfo->SetTextRect({FContentBounds.Left + offsets.Left, FContentBounds.Top + offsets.Top,
                                 FContentBounds.Right - offsets.Right,
                                 FContentBounds.Bottom - offsets.Bottom});
}

void TdxSpreadSheetCustomTextBoxContainerViewInfo::DrawContent(platform::Canvas& ACanvas) {
  const TdxSpreadSheetCustomTextBox& box = FTextBoxViewInfo->TextBox();
  if (box.IsEmpty()) return;
  TRectF rect = FTextBoxViewInfo->TextRect();
  if (!box.WordWrapValue() && !box.AutoSize()) {
    // A line wider than its box spreads evenly to both sides rather than to the right only.
    const TSize size = FTextBoxViewInfo->MeasureSize(ACanvas, 0);
    const float width = rect.Right - rect.Left;
    if (size.cx > width) {
      // Text 140 wide in a rectangle of 100 gains 20 on each side. The clip on the content box
      // then cuts whatever still sticks out.
      const float grow = (static_cast<float>(size.cx) - width) / 2;
      rect.Left -= grow;
      rect.Right += grow;
    }
  }
  ACanvas.PushClip();
  // Flipped across the vertical line alone, the text would read mirrored: it is mirrored back
  // (flipped across the horizontal line it shows upside down, as the shape is).
  const bool unmirror = FlipHorz() && !FlipVert();
  try {
    ACanvas.IntersectClipRect(FContentBounds);
    if (unmirror)
      ACanvas.PushMirrorTransform(Center(FContentBounds), /*AHorizontal=*/true, /*AVertical=*/false);
    // The text's Draw takes its rectangle from this view info, so the widened one is lent for the
    // call and the laid-out one put back afterwards.
    const TRectF kept = FTextBoxViewInfo->TextRect();
    FTextBoxViewInfo->SetTextRect(rect);
    FTextBoxViewInfo->Draw(ACanvas, ApplyAlpha(FTextBoxViewInfo->TextColor()));
    FTextBoxViewInfo->SetTextRect(kept);
    if (unmirror) ACanvas.PopTransform();
  } catch (...) {
    if (unmirror) ACanvas.PopTransform();
    ACanvas.PopClip();
    throw;
  }
  ACanvas.PopClip();
}

// --- TdxSpreadSheetCommentContainerViewInfo --------------------------------------------------

TdxSpreadSheetCommentContainerViewInfo::TdxSpreadSheetCommentContainerViewInfo(
    TdxSpreadSheetContainer* AOwner, TdxSpreadSheetTableViewInfo* AViewInfo)
    : TdxSpreadSheetCustomTextBoxContainerViewInfo(AOwner, AViewInfo),
      FConnectionViewInfo(std::make_unique<TdxSpreadSheetCommentContainerConnectionViewInfo>(this)) {}

TdxSpreadSheetCommentContainerViewInfo::~TdxSpreadSheetCommentContainerViewInfo() = default;

std::vector<TPointF> TdxSpreadSheetCommentContainerViewInfo::CreatePath(const TRectF& R) const {
  // A comment is a plain rectangle whatever its shape type says, for drawing and hit tests alike.
  return {{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
}

void TdxSpreadSheetCommentContainerViewInfo::ContentBoundsChanged() {
  TdxSpreadSheetCustomTextBoxContainerViewInfo::ContentBoundsChanged();
  // The line ends at a corner of the content box, so it is laid out again whenever the box
  // changes.
  FConnectionViewInfo->Recalculate();
  FClipRect = dxUnionRect(FClipRect, dxIntersectRect(FConnectionViewInfo->Bounds(), FScreenClipRect));
  FVisible = !FClipRect.IsEmpty();
}

void TdxSpreadSheetCommentContainerViewInfo::Draw(platform::Canvas& ACanvas,
                                                  TdxSpreadSheetDrawingStage AStage) {
  Calculate();
  // The line shares the stage of the comment's body and is painted before it, so the box covers
  // the line where they meet.
  if (FStages.Contains(AStage) &&
      AStage == (FAlpha == 255 ? TdxSpreadSheetDrawingStage::dsFirst : TdxSpreadSheetDrawingStage::dsSecond))
    FConnectionViewInfo->Draw(ACanvas, AStage);
  TdxSpreadSheetCustomTextBoxContainerViewInfo::Draw(ACanvas, AStage);
}

bool TdxSpreadSheetCommentContainerViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  return TdxSpreadSheetCustomTextBoxContainerViewInfo::InitHitTest(AHitTest) ||
         FConnectionViewInfo->InitHitTest(AHitTest);
}

void TdxSpreadSheetCommentContainerViewInfo::Offset(int32_t ADX, int32_t ADY) {
  // The line needs no shift of its own: the inherited Offset reaches ContentBoundsChanged, which
  // lays it out again.
  TdxSpreadSheetCustomTextBoxContainerViewInfo::Offset(ADX, ADY);
}

// --- TdxSpreadSheetCommentContainerConnectionViewInfo ----------------------------------------

uint32_t TdxSpreadSheetCommentContainerConnectionViewInfo::Color() const {
  const auto& shape = static_cast<const TdxSpreadSheetShapeContainer&>(Comment().Container()).Shape();
  const uint32_t color = shape.Pen().Brush().Color();
  // The transparent white and the default marker both mean the window's text colour.
  if ((color & 0x00FFFFFFu) == 0x00FFFFFFu && (color >> 24) == 0) return 0xFF000000u;
  if (color == 0x00010203u) return 0xFF000000u;
  return color;
}

void TdxSpreadSheetCommentContainerConnectionViewInfo::Recalculate() {
  const TRect old = FBounds;
  CalculateLinePoints();
  // The margin of 6 equals the length of the arrow's arms, so the arrow head fits in at either end
  // and in any direction.
  FBounds = {std::min(FLinePoint1.X, FLinePoint2.X) - 6, std::min(FLinePoint1.Y, FLinePoint2.Y) - 6,
             std::max(FLinePoint1.X, FLinePoint2.X) + 6, std::max(FLinePoint1.Y, FLinePoint2.Y) + 6};
  if (!HasLine()) FBounds = {0, 0, 0, 0};
  FScreenClipRect = Comment().ScreenClipRect();
  UpdateClipRect();
  FCalculated = true;
  // The arrow is worked out only when something of the line shows; Draw leaves before using it
  // otherwise.
  if (FVisible) CalculateArrow();
  // Repaints through the comment, and only if the line's area really changed.
  if (old != FBounds) Comment().Invalidate();
}

void TdxSpreadSheetCommentContainerConnectionViewInfo::CalculateLinePoints() {
  // Equal ends stand for no line, which is what remains when there is no layout or no cell.
  FLinePoint1 = FLinePoint2 = {0, 0};
  const auto& comment = static_cast<const TdxSpreadSheetCommentContainer&>(Comment().Container());
  TdxSpreadSheetTableViewInfo* layout = Comment().ViewInfo();
  const TdxSpreadSheetCell* cell = comment.Cell();
  if (layout == nullptr || cell == nullptr) return;
  // For a cell in a merged area the line starts at the corner of the whole area, not of the single
  // cell.
  const TRect area = layout->TableView().MergedCells().ExpandArea(
      TRect{cell->ColumnIndex(), cell->RowIndex(), cell->ColumnIndex(), cell->RowIndex()});
  const TRect c = layout->GetAreaBounds(area);
  const TRect b = TruncRect(Comment().ContentBounds());
  // The line leaves the cell at its outer top corner: the left one in a mirrored sheet.
  FMarkPosition = layout->IsRightToLeftLayout() ? TAlignment::taLeftJustify : TAlignment::taRightJustify;
  FLinePoint1 = FMarkPosition == TAlignment::taRightJustify ? TPoint{c.Right, c.Top} : TPoint{c.Left, c.Top};
  if (FMarkPosition == TAlignment::taLeftJustify) {
    // The mirror of the rule below.
    if (b.Right > FLinePoint1.X)
      FLinePoint2 = b.Bottom < c.Top ? TPoint{b.Left, b.Bottom} : TPoint{b.Left, b.Top};
    else
      FLinePoint2 = {b.Right, b.Top};
  } else if (b.Left < FLinePoint1.X) {
    // The box begins left of the cell's corner, so its right side is the near one; if it lies
    // wholly above the cell, its bottom corner is nearer than its top. A cell corner at (100,40)
    // and a box from (20,0) to (80,30) join at (80,30).
    FLinePoint2 = b.Bottom < c.Top ? TPoint{b.Right, b.Bottom} : TPoint{b.Right, b.Top};
  } else {
    // A box starting at or right of the corner is joined at its top left, even when it lies above
    // the cell.
    FLinePoint2 = {b.Left, b.Top};
  }
  // Inside the box (edges included) both ends are covered by it: no line to draw.
  auto inside = [&b](const TPoint& P) {
    return P.X >= b.Left && P.X <= b.Right && P.Y >= b.Top && P.Y <= b.Bottom;
  };
  if (inside(FLinePoint1) && inside(FLinePoint2)) FLinePoint2 = FLinePoint1;
}

void TdxSpreadSheetCommentContainerConnectionViewInfo::CalculateArrow() {
  const double phi = std::atan2(static_cast<double>(FLinePoint2.Y - FLinePoint1.Y),
                                static_cast<double>(FLinePoint2.X - FLinePoint1.X));
  const double q = 45 * kDegToRad;
  const float x = static_cast<float>(FLinePoint1.X), y = static_cast<float>(FLinePoint1.Y);
  // The tip is on the cell's corner and the arms reach 6 pixels back along the line, 45 degrees to
  // either side. For a line running right they end at about 4.2 across and 4.2 up or down from the
  // tip.
  FArrow = {{static_cast<float>(x + 6 * std::cos(phi - q)), static_cast<float>(y + 6 * std::sin(phi - q))},
            {x, y},
            {static_cast<float>(x + 6 * std::cos(phi + q)), static_cast<float>(y + 6 * std::sin(phi + q))}};
}

void TdxSpreadSheetCommentContainerConnectionViewInfo::Draw(platform::Canvas& ACanvas,
                                                            TdxSpreadSheetDrawingStage) {
  if (!FVisible || !HasLine() || !dxRectVisible(ACanvas, FClipRect)) return;
  // The line fades with its comment because it uses the comment's alpha.
  const uint32_t color = Comment().ApplyAlpha(Color());
  ACanvas.PushSmoothingMode(Comment().Antialiasing());
  ACanvas.DrawLines(color, 1,
                    {{static_cast<float>(FLinePoint1.X), static_cast<float>(FLinePoint1.Y)},
                     {static_cast<float>(FLinePoint2.X), static_cast<float>(FLinePoint2.Y)}},
                    {});
  ACanvas.FillPolygon(color, FArrow);
  ACanvas.PopSmoothingMode();
}

bool TdxSpreadSheetCommentContainerConnectionViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  if (!FVisible || !HasLine()) return false;
  const TPoint p = AHitTest.ActualHitPoint();
  const TPointF a{static_cast<float>(FLinePoint1.X), static_cast<float>(FLinePoint1.Y)};
  const TPointF b{static_cast<float>(FLinePoint2.X), static_cast<float>(FLinePoint2.Y)};
  // The pointer is tested as it is, without the inverse matrix, because Draw does not turn the
  // line with the box. One layout pixel either side counts as a hit.
  if (DistanceToSegment({static_cast<float>(p.X), static_cast<float>(p.Y)}, a, b) > 1.0) return false;
  AHitTest.SetHitObject(this);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtContainer, true);
  return true;
}

// --- TdxSpreadSheetContainerSelectionCellViewInfo --------------------------------------------

TdxSpreadSheetContainerSelectionCellViewInfo::TdxSpreadSheetContainerSelectionCellViewInfo(
    TdxSpreadSheetContainerViewInfo* AContainerViewInfo)
    : TdxSpreadSheetCellViewInfo(AContainerViewInfo) {
  FSupportedDrawingStages = {TdxSpreadSheetDrawingStage::dsSecond};
}

bool TdxSpreadSheetContainerSelectionCellViewInfo::HasResizeMarkers() const {
  return ContainerViewInfo().Container().CanResize();
}

bool TdxSpreadSheetContainerSelectionCellViewInfo::HasRotateMarker() const {
  return ContainerViewInfo().Container().CanRotate();
}

TRect TdxSpreadSheetContainerSelectionCellViewInfo::ContentOffsets() const {
  // Half a marker on each side centres the markers on the object's edges. The top also holds the
  // rotation handle and a gap as high as one size marker.
  const int32_t d = SizeMarkerSize / 2;
  return {d, HasRotateMarker() ? d + RotateMarkerSize + SizeMarkerSize : d, d, d};
}

void TdxSpreadSheetContainerSelectionCellViewInfo::DoCalculate() {
  FSizeMarkersArea = FBounds;
  // Takes off the room reserved for the rotation handle, which leaves the object's bounds grown by
  // half a marker on each side.
  if (HasRotateMarker()) FSizeMarkersArea.Top += SizeMarkerSize + RotateMarkerSize;
  TdxSpreadSheetCellViewInfo::DoCalculate();
}

void TdxSpreadSheetContainerSelectionCellViewInfo::UpdateClipRect() {
  FClipRect = dxIntersectRect(RealDrawingBounds(), FScreenClipRect);
  FVisible = !FClipRect.IsEmpty();
}

TRect TdxSpreadSheetContainerSelectionCellViewInfo::FrameRect() const {
  const int32_t d = SizeMarkerSize / 2;
  // Taking half a marker off again brings the frame back exactly onto the object's bounds.
  return {FSizeMarkersArea.Left + d, FSizeMarkersArea.Top + d, FSizeMarkersArea.Right - d,
          FSizeMarkersArea.Bottom - d};
}

TRect TdxSpreadSheetContainerSelectionCellViewInfo::RotateMarker() const {
  if (!HasRotateMarker()) return {0, 0, 0, 0};
  // Centred at the very top of the reserved room, so one size marker's height stays free between
  // it and the size markers.
  const int32_t left = (FBounds.Left + FBounds.Right - RotateMarkerSize) / 2;
  return {left, FBounds.Top, left + RotateMarkerSize, FBounds.Top + RotateMarkerSize};
}

TRect TdxSpreadSheetContainerSelectionCellViewInfo::GetSizeMarkerRect(
    TdxSpreadSheetSizingMarker AMarker) const {
  if (!HasResizeMarkers()) return {0, 0, 0, 0};
  const TRect& a = FSizeMarkersArea;
  const int32_t s = SizeMarkerSize;
  // The side markers sit in the middle of what the marker leaves free: in an area 107 wide, a
  // marker of 7 starts 50 from the left.
  const int32_t midX = a.Left + (a.Width() - s) / 2;
  const int32_t midY = a.Top + (a.Height() - s) / 2;
  TPoint p{a.Left, a.Top};
  switch (AMarker) {
    case TdxSpreadSheetSizingMarker::smLeft:
      p = {a.Left, midY};
      break;
    case TdxSpreadSheetSizingMarker::smTopLeft:
      p = {a.Left, a.Top};
      break;
    case TdxSpreadSheetSizingMarker::smTop:
      p = {midX, a.Top};
      break;
    case TdxSpreadSheetSizingMarker::smTopRight:
      p = {a.Right - s, a.Top};
      break;
    case TdxSpreadSheetSizingMarker::smRight:
      p = {a.Right - s, midY};
      break;
    case TdxSpreadSheetSizingMarker::smBottomRight:
      p = {a.Right - s, a.Bottom - s};
      break;
    case TdxSpreadSheetSizingMarker::smBottom:
      p = {midX, a.Bottom - s};
      break;
    case TdxSpreadSheetSizingMarker::smBottomLeft:
      p = {a.Left, a.Bottom - s};
      break;
  }
  return {p.X, p.Y, p.X + s, p.Y + s};
}

TRect TdxSpreadSheetContainerSelectionCellViewInfo::RealDrawingBounds() const {
  // The box is turned with the owner's matrix, then cut to whole pixels; the extra pixel makes up
  // for the fraction lost and for the frame's stroke.
  const TRect box = TruncRect(ContainerViewInfo().TransformMatrix().TransformBounds(ToRectF(FBounds)));
  return dxInflateRect(box, 1);
}

void TdxSpreadSheetContainerSelectionCellViewInfo::Draw(platform::Canvas& ACanvas,
                                                        TdxSpreadSheetDrawingStage AStage) {
  Calculate();
  TdxSpreadSheetContainerViewInfo& owner = ContainerViewInfo();
  if (AStage != TdxSpreadSheetDrawingStage::dsSecond || !owner.CanDrawSelection() || !FVisible ||
      !dxRectVisible(ACanvas, FClipRect))
    return;
  FDrawingStage = AStage;
  static const std::vector<platform::CanvasGradientStop> sizeStops = {
      {0, 0xFFFFFFFFu}, {0.5f, 0xFFCAEAEDu}, {1, 0xFFFFFFFFu}};
  static const std::vector<platform::CanvasGradientStop> rotateStops = {
      {0, 0xFFE1F8CEu}, {0.5f, 0xFF88E43Au}, {1, 0xFFE1F8CEu}};
  const TRect& ob = owner.Bounds();
  // Must be the same pivot as in the owner's matrix, or the handles would be painted beside the
  // places where InitHitTest finds them.
  const TPoint pivot{static_cast<int32_t>(std::floor((ob.Left + ob.Right) / 2.0)),
                     static_cast<int32_t>(std::floor((ob.Top + ob.Bottom) / 2.0))};
  const bool rotated = owner.RotationAngle() != 0;
  ACanvas.PushSmoothingMode(owner.Antialiasing());
  ACanvas.PushClip();
  if (rotated) ACanvas.PushRotationTransform(pivot, static_cast<float>(owner.RotationAngle()));
  try {
    if (HasResizeMarkers()) {
      for (int32_t m = 0; m < 8; ++m) {
        // The loop number is the marker's enum value, and InitHitTest reports the same number as
        // hit data.
        const TRect r = GetSizeMarkerRect(static_cast<TdxSpreadSheetSizingMarker>(m));
        ACanvas.FillGradient(r, false, sizeStops);
        ACanvas.DrawRectangle(kFrameColor, 1, r);
        // A painted marker is taken out of the clip, so the frame and the handle's stem drawn
        // later do not run across it. This is why the markers come before the frame.
        ACanvas.ExcludeClipRect(ToRectF(r));
      }
    }
    const TRect frame = FrameRect();
    if (HasRotateMarker()) {
      const TRect r = RotateMarker();
      ACanvas.FillGradient(r, true, rotateStops);
      ACanvas.DrawEllipse(kFrameColor, 1, r);
      ACanvas.ExcludeClipRect(ToRectF(r));
      const int32_t x = (r.Left + r.Right) / 2;
      ACanvas.DrawLine(kFrameColor, 1, {x, r.Bottom}, {(frame.Left + frame.Right) / 2, frame.Top});
    }
    ACanvas.DrawRectangle(kFrameColor, 1, frame);
  } catch (...) {
    if (rotated) ACanvas.PopTransform();
    ACanvas.PopClip();
    ACanvas.PopSmoothingMode();
    throw;
  }
  if (rotated) ACanvas.PopTransform();
  ACanvas.PopClip();
  ACanvas.PopSmoothingMode();
}

bool TdxSpreadSheetContainerSelectionCellViewInfo::InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  Calculate();
  const TPoint p = AHitTest.ActualHitPoint();
  const TPointF local =
      ContainerViewInfo().TransformMatrixInv().Transform({static_cast<float>(p.X), static_cast<float>(p.Y)});
  // Rounded down, not towards zero: -0.5 belongs to pixel -1, and cutting it would make pixel 0
  // catch twice its width.
  const TPoint q{static_cast<int32_t>(std::floor(local.X)), static_cast<int32_t>(std::floor(local.Y))};
  // The hit data is -1 for the rotation handle and 0 to 7 for the size markers; -2 is used only
  // here and means nothing was hit.
  int32_t data = -2;
  if (dxPointInRect(RotateMarker(), q)) {
    data = -1;
  } else {
    // The first match ends the search, so on a very small object, where markers overlap, the lower
    // number wins.
    for (int32_t m = 0; m < 8 && data == -2; ++m)
      if (dxPointInRect(GetSizeMarkerRect(static_cast<TdxSpreadSheetSizingMarker>(m)), q)) data = m;
  }
  if (data == -2) return false;
  AHitTest.SetHitObject(this);
  AHitTest.SetHitObjectData(data);
  AHitTest.SetHitCode(dxSpreadSheetHitCode::HitAtContainerSelection, true);
  return true;
}

TdxSpreadSheetCursor TdxSpreadSheetContainerSelectionCellViewInfo::GetCursor(
    TdxSpreadSheetCustomHitTest& AHitTest) {
  const int32_t data = AHitTest.HitObjectData();
  if (data < 0) return TdxSpreadSheetCursor::crRotate;
  // The arrow turns with the object in steps of 45 degrees. At 90 the step is 2, so marker 0 shows
  // the north-south arrow instead of the west-east one.
  int32_t s = RoundEven(ContainerViewInfo().RotationAngle() / 45) % 8;
  // The remainder keeps the sign of the angle: -45 gives -1, which becomes 7, and marker 0 then
  // takes index 7 % 4 = 3.
  if (s < 0) s += 8;
  static constexpr TdxSpreadSheetCursor cursors[4] = {
      TdxSpreadSheetCursor::crSizeWE, TdxSpreadSheetCursor::crSizeNWSE, TdxSpreadSheetCursor::crSizeNS,
      TdxSpreadSheetCursor::crSizeNESW};
  // Opposite markers are four apart and share an arrow, so four cursors serve all eight.
  return cursors[(data + s) % 4];
}

// --- TdxSpreadSheetContainerViewInfoList -----------------------------------------------------

std::unique_ptr<TdxSpreadSheetContainerViewInfo> dxSpreadSheetCreateContainerViewInfo(
    TdxSpreadSheetContainer* AContainer, TdxSpreadSheetTableViewInfo* AViewInfo) {
  // A cast also succeeds for derived kinds, so the more special ones are asked first: comments
  // before text boxes, and plain shapes last. Asked earlier, the shape test would also take the
  // pictures and text boxes.
  if (dynamic_cast<TdxSpreadSheetCommentContainer*>(AContainer) != nullptr)
    return std::make_unique<TdxSpreadSheetCommentContainerViewInfo>(AContainer, AViewInfo);
  if (dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(AContainer) != nullptr)
    return std::make_unique<TdxSpreadSheetCustomTextBoxContainerViewInfo>(AContainer, AViewInfo);
  if (dynamic_cast<TdxSpreadSheetPictureContainer*>(AContainer) != nullptr)
    return std::make_unique<TdxSpreadSheetPictureContainerViewInfo>(AContainer, AViewInfo);
  if (dynamic_cast<TdxSpreadSheetShapeContainer*>(AContainer) != nullptr)
    return std::make_unique<TdxSpreadSheetShapeContainerViewInfo>(AContainer, AViewInfo);
  return std::make_unique<TdxSpreadSheetContainerViewInfo>(AContainer, AViewInfo);
}

TdxSpreadSheetContainerViewInfo* TdxSpreadSheetContainerViewInfoList::Find(
    const TdxSpreadSheetContainer* AContainer) const {
  // Looks only at the items in the list; a view info that is merely owned, such as one kept for a
  // drag, is not found until it is placed again.
  for (TdxSpreadSheetContainerViewInfo* item : FItems)
    if (&item->Container() == AContainer) return item;
  return nullptr;
}

TdxSpreadSheetContainerViewInfo* TdxSpreadSheetContainerViewInfoList::Place(
    TdxSpreadSheetContainer* AContainer) {
  auto it = FOwned.find(AContainer);
  // A kept view info whose object went may share its address with a new object of another kind.
  if (it != FOwned.end() && it->second.Class != AContainer->ClassType()) {
    FOwned.erase(it);
    it = FOwned.end();
  }
  if (it == FOwned.end())
    it = FOwned
             .emplace(AContainer, TOwned{AContainer->ClassType(),
                                         dxSpreadSheetCreateContainerViewInfo(AContainer, FViewInfo)})
             .first;
  TdxSpreadSheetContainerViewInfo* item = it->second.Item.get();
  // During a drag the bounds belong to the gesture; resetting them from the container would throw
  // the preview back to the start.
  if (!item->IsDragging()) {
    const TPoint origin = FViewInfo->ContentOrigin();
    // The container's bounds count from the sheet's origin; taking off the content origin brings
    // them into the view.
    item->SetBounds(dxOffsetRect(AContainer->Calculator().CalculateBounds(), -origin.X, -origin.Y),
                    FViewInfo->CellsArea());
  }
  item->Calculate();
  // Runs after Calculate because a selection created here is placed from the bounds and matrix
  // just worked out.
  item->UpdateState();
  return item;
}

TdxSpreadSheetContainerViewInfo* TdxSpreadSheetContainerViewInfoList::FindOrCreate(
    TdxSpreadSheetContainer* AContainer) {
  if (TdxSpreadSheetContainerViewInfo* item = Find(AContainer)) return item;
  // Containers of another sheet are refused, since their bounds would mean nothing in this layout.
  if (FViewInfo == nullptr || AContainer == nullptr || AContainer->Parent() != &FViewInfo->TableView())
    return nullptr;
  TdxSpreadSheetContainerViewInfo* item = Place(AContainer);
  // Drawing order is the sheet's list order.
  const int32_t index = AContainer->Index();
  // Finds the first item with a higher index: with 0, 2 and 5 in the list, index 3 goes in before
  // 5.
  auto at = std::find_if(FItems.begin(), FItems.end(), [index](TdxSpreadSheetContainerViewInfo* A) {
    return A->Container().Index() > index;
  });
  FItems.insert(at, item);
  return item;
}

void TdxSpreadSheetContainerViewInfoList::Calculate(TdxSpreadSheetTableViewInfo* AViewInfo) {
  FViewInfo = AViewInfo;
  Clear();
  TdxSpreadSheetContainers& containers = AViewInfo->TableView().Containers();
  for (int32_t i = 0; i < containers.Count(); ++i) {
    TdxSpreadSheetContainer* container = containers.Items(i);
    // Hidden objects get no item, so they are neither drawn nor hit. Place reuses the kept view
    // info of an object being dragged.
    if (container->Visible()) FItems.push_back(Place(container));
  }
  // The comment shown as a hint stands in front of every object, drawn last and hit first.
  TdxSpreadSheetControl* control = AViewInfo->Control();
  TdxSpreadSheetCommentContainer* shown =
      control != nullptr ? control->TableViewController().CellHintController().ShownComment() : nullptr;
  const auto it = std::find_if(FItems.begin(), FItems.end(), [&](TdxSpreadSheetContainerViewInfo* AItem) {
    return &AItem->Container() == shown;
  });
  // Moves the one item to the end and keeps the order of the others: A, B, C, D with B shown
  // becomes A, C, D, B. An object missing from the list must be ruled out first, as there is no
  // item after the end.
  if (shown != nullptr && it != FItems.end()) std::rotate(it, std::next(it), FItems.end());
}

void TdxSpreadSheetContainerViewInfoList::RightToLeftConversion(const TRect& AClientBounds) {
  // A dragged item already has the view coordinates given by its gesture; mirroring it again would
  // move it to the other side.
  for (TdxSpreadSheetContainerViewInfo* item : FItems)
    if (!item->IsDragging()) item->RightToLeftConversion(AClientBounds);
}

void TdxSpreadSheetContainerViewInfoList::Clear() {
  // The items point into the owned view infos, so the list is emptied before any of those are
  // destroyed.
  FItems.clear();
  // Dragged view infos stay: their drag still holds them. The others are made again.
  for (auto it = FOwned.begin(); it != FOwned.end();)
    it = it->second.Item->IsDragging() ? std::next(it) : FOwned.erase(it);
}

void TdxSpreadSheetContainerViewInfoList::Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) {
  for (TdxSpreadSheetContainerViewInfo* item : FItems) item->Draw(ACanvas, AStage);
}

bool TdxSpreadSheetContainerViewInfoList::CalculateHitTest(TdxSpreadSheetCustomHitTest& AHitTest) {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->InitHitTest(AHitTest)) return true;
  return false;
}

void TdxSpreadSheetContainerViewInfoList::UpdateState() {
  for (TdxSpreadSheetContainerViewInfo* item : FItems) item->UpdateState();
}
