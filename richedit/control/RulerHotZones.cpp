/*
 * Implements the markers and grips a user drags on the horizontal and vertical rulers. A
 * constructor turns an anchor rectangle into bounds through CalculateBounds, Activate hands the
 * zone to the mouse controller, OnMove updates a pending value or a preview, and Commit passes the
 * result to a role command. Indent and tab zones keep the starting value beside the pending one,
 * because commits and linked markers need both. Column and section resizers instead write a
 * preview into the view info's section properties and replace the control's view info. Fake zones
 * are disabled clones placed in the view info's zone list.
 */
#include "richedit/control/RulerHotZones.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "richedit/control/RulerCommands.h"
#include "richedit/control/RulerControl.h"

namespace {

// Drops the fraction toward zero on both sides: 2.7 gives 2 and -2.7 gives -2. Offsets left of or
// above an edge therefore shrink in size instead of rounding down to the next lower integer.
int32_t RulerTruncF(float AValue) { return static_cast<int32_t>(std::trunc(AValue)); }

// The value travels in a callback that receives the command object. A command that does not
// implement IdxRulerValueCommand fails the cast and simply gets no value.
void RunRulerValueCommand(TdxRulerControlBase* AControl, TdxControlCommandRole ARole, int32_t AValue) {
  AControl->ExecuteRoleCommand(ARole, [AValue](TdxControlCommand& ACommand) {
    if (auto* command = dynamic_cast<IdxRulerValueCommand*>(&ACommand)) command->SetValue(AValue);
  });
}

void RunRulerTabCommand(TdxRulerControlBase* AControl, TdxControlCommandRole ARole, const TdxTabInfo& ATab) {
  // ATab is captured by reference, so the callback may only run while this call is in progress.
  // The value and table variants capture copies and have no such limit.
  AControl->ExecuteRoleCommand(ARole, [&ATab](TdxControlCommand& ACommand) {
    if (auto* command = dynamic_cast<IdxRulerTabCommand*>(&ACommand)) command->SetTabInfo(ATab);
  });
}

void RunRulerTableCommand(TdxRulerControlBase* AControl, TdxControlCommandRole ARole, int32_t AIndex,
                          int32_t AValue) {
  AControl->ExecuteRoleCommand(ARole, [AIndex, AValue](TdxControlCommand& ACommand) {
    if (auto* command = dynamic_cast<IdxRulerTableCommand*>(&ACommand))
      command->SetTableArguments(AIndex, AValue);
  });
}

}  // namespace

// TdxRulerHotZone

void TdxRulerHotZone::SetBounds(const TRect& AValue) {
  // Unchanged bounds skip the pixel conversion as well, so FDisplayBounds is refreshed only when
  // the layout rectangle really differs.
  if (AValue == FBounds) return;
  FBounds = AValue;
  FDisplayBounds = FControl->LayoutUnitsToPixels(AValue);
}

// CreateEmptyClone builds the right subclass, and many of those constructors treat the rectangle
// they get as an anchor and shift it. A centred zone 10 wide at left 100 would come out at 95, so
// the exact bounds are written again here. A null clone is passed on as null.
std::shared_ptr<TdxRulerHotZone> TdxRulerHotZone::Clone() const {
  std::shared_ptr<TdxRulerHotZone> clone = CreateEmptyClone();
  if (clone) clone->SetBounds(FBounds);
  return clone;
}

// Puts a disabled copy at the front of the view info's zone list. At most one disabled zone of a
// kind survives: those already there with this zone's Kind are erased first, so repeated drags do
// not pile up copies. Without a view info or a copy nothing changes.
void TdxRulerHotZone::InsertFake(const std::shared_ptr<TdxRulerHotZone>& AFake) {
  TdxRulerViewInfoBase* viewInfo = FControl->ViewInfo();
  if (!viewInfo || !AFake) return;
  auto& zones = viewInfo->HotZones();
  // Walking backwards keeps the indexes still to be visited valid after an erase.
  for (size_t i = zones.size(); i-- > 0;)
    if (!zones[i]->Enabled() && zones[i]->Kind() == Kind())
      zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(i));
  // The disabled state is also what the loop above looks for, so a zone that is disabled for some
  // other reason and shares the kind is removed as well.
  AFake->SetEnabled(false);
  zones.insert(zones.begin(), AFake);
}

void TdxRulerHotZone::AddFakeHotZone() { InsertFake(Clone()); }

// shared_from_this needs the zone to be owned by a shared_ptr already, so a zone cannot be
// activated from its own constructor or when it lives on the stack.
void TdxRulerHotZone::Activate(TdxRulerMouseController& AController, const TPoint& APosition) {
  AController.BeginDrag(shared_from_this(), APosition);
}

// TdxHorizontalRulerHotZone

TdxHorizontalRulerHotZone::TdxHorizontalRulerHotZone(TdxHorizontalRulerControl* AControl)
    : TdxRulerHotZone(AControl), FHorizontalControl(AControl) {}

// Dereferences without a check, so the control must have a view info. Constructors that may run
// before one exists test for it before calling anything that ends up here.
TdxHorizontalRulerViewInfo& TdxHorizontalRulerHotZone::ViewInfo() const {
  return *FHorizontalControl->HorizontalViewInfo();
}

TSize TdxHorizontalRulerHotZone::HotZoneSize() const {
  return FHorizontalControl->CalculateHotZoneSize(*this);
}

// Converts a ruler X into an unzoomed distance from the left edge of the current active area. With
// the area at 100 and a zoom of 2, X 300 gives 100; an X left of the area gives a negative result.
int32_t TdxHorizontalRulerHotZone::GetActiveAreaOffset(int32_t AX) const {
  return RulerTruncF((static_cast<float>(AX) - ViewInfo().CurrentActiveArea().Left) / FControl->ZoomFactor());
}

// Measures from the first active area, not the current one, then adds the page's client left edge.
// With that area at 100, zoom 2 and a page edge of 50, X 300 gives 100 + 50 = 150. An unresolved
// caret place yields 0.
int32_t TdxHorizontalRulerHotZone::GetVisualFeedbackValue(const TPoint& APosition,
                                                          const TdxRulerCaretPlace& APage) const {
  if (!APage.Resolved) return 0;
  const auto& areas = ViewInfo().ActiveAreaCollection();
  const float left = areas.empty() ? 0 : areas.front().Left;
  return RulerTruncF((static_cast<float>(APosition.X) - left) / FControl->ZoomFactor()) +
         APage.PageClientBounds.Left;
}

// AX is the anchor point, not the new left edge: CalculateBounds decides how the marker lies
// around it. The old top and bottom are passed along for subclasses that take their vertical place
// from the anchor.
void TdxHorizontalRulerHotZone::MoveTo(int32_t AX) {
  const TRect& bounds = Bounds();
  SetBounds(CalculateBounds({AX, bounds.Top, AX + bounds.Width(), bounds.Bottom}));
}

// TdxTabHotZone

TdxTabHotZone::TdxTabHotZone(TdxHorizontalRulerControl* AControl, const TdxTabInfo& ATabInfo,
                             const TRect& AAnchor)
    : TdxHorizontalRulerHotZone(AControl), FOldTabInfo(ATabInfo), FTabInfo(ATabInfo) {
  // Kind, and through it CalculateBounds, reads FTabInfo, so the tab info has to be set in the
  // initializer list before this call.
  SetBounds(CalculateBounds(AAnchor));
}

TdxRulerHotZoneKind TdxTabHotZone::Kind() const {
  switch (FTabInfo.FAlignment) {
    case TdxRichEditTabAlignmentType::Right:
      return TdxRulerHotZoneKind::RightTab;
    case TdxRichEditTabAlignmentType::Center:
      return TdxRulerHotZoneKind::CenterTab;
    case TdxRichEditTabAlignmentType::Decimal:
      return TdxRulerHotZoneKind::DecimalTab;
    default:
      return TdxRulerHotZoneKind::LeftTab;
  }
}

// The anchor's left is the tab position, and the alignment decides which part of the marker
// touches it. For a marker 10 wide at position 200, a left tab spans 200 to 210, a right tab 190
// to 200, and a centre or decimal tab 195 to 205. The marker stands on the bottom of the client
// area, or of the anchor while there is no view info.
TRect TdxTabHotZone::CalculateBounds(const TRect& AAnchor) const {
  const TSize size = HotZoneSize();
  const int32_t bottom = FControl->ViewInfo() ? FControl->ViewInfo()->ClientBounds().Bottom : AAnchor.Bottom;
  int32_t left = AAnchor.Left;
  if (Kind() == TdxRulerHotZoneKind::RightTab)
    left = AAnchor.Left - size.cx;
  else if (Kind() == TdxRulerHotZoneKind::CenterTab || Kind() == TdxRulerHotZoneKind::DecimalTab)
    left = AAnchor.Left - size.cx / 2;
  return {left, bottom - size.cy, left + size.cx, bottom};
}

// Horizontally the client area counts, vertically the full ruler bounds, each with its far edge
// excluded. OnMove and Commit share this test, so the marker is hidden in exactly those places
// where dropping it deletes the tab.
bool TdxTabHotZone::IsInRuler(const TPoint& APosition) const {
  const TdxRulerViewInfoBase& viewInfo = *FControl->ViewInfo();
  const TRect& client = viewInfo.ClientBounds();
  const TRect& bounds = viewInfo.Bounds();
  return client.Left <= APosition.X && APosition.X < client.Right && bounds.Top <= APosition.Y &&
         APosition.Y < bounds.Bottom;
}

void TdxTabHotZone::OnMove(const TPoint& APosition) {
  SetNewValue(ViewInfo().GetCellModelPosition(APosition.X));
  SetVisible(IsInRuler(APosition));
}

void TdxTabHotZone::SetNewValue(int32_t AValue) {
  // Only the position changes; alignment, leader and the deleted flag come from the original tab.
  // FOldTabInfo itself stays untouched because Commit needs it to find the tab to delete.
  FTabInfo = TdxTabInfo(AValue, FOldTabInfo.FAlignment, FOldTabInfo.FLeader, FOldTabInfo.FDeleted, false);
  MoveTo(ViewInfo().GetRulerLayoutPosition(AValue) + ViewInfo().CellIndent());
}

// Moving a tab is a delete of the old one followed by an insert of the new one. When the drop
// point is outside the ruler the insert is left out, which is how dragging a tab away removes it.
void TdxTabHotZone::Commit(const TPoint& APosition) {
  TdxRulerControlBase* control = FControl;
  // Both tab infos, the control pointer and the inside test are put in locals before any command
  // runs, so the steps after this point do not read the zone's own members. Keep it that way when
  // adding steps.
  const TdxTabInfo oldTab = FOldTabInfo;
  const TdxTabInfo newTab = FTabInfo;
  const bool inRuler = IsInRuler(APosition);
  // The begin and end calls must stay paired around both commands, since the delete alone would
  // leave the paragraph without the tab.
  control->Owner()->BeginRulerEdit();
  RunRulerTabCommand(control, TdxControlCommandRole::DeleteTabAtParagraph, oldTab);
  if (inRuler) RunRulerTabCommand(control, TdxControlCommandRole::InsertTabToParagraph, newTab);
  control->Owner()->EndRulerEdit();
  control->Reset();
}

void TdxTabHotZone::OnMouseDoubleClick() {
  FControl->ExecuteRoleCommand(TdxControlCommandRole::ShowTabsForm, nullptr);
}

std::shared_ptr<TdxRulerHotZone> TdxTabHotZone::CreateEmptyClone() const {
  auto clone = std::make_shared<TdxTabHotZone>(FHorizontalControl, FTabInfo, Bounds());
  // The constructor sets both tab infos to the one it is given, here the pending one, so the
  // original has to be put back.
  clone->FOldTabInfo = FOldTabInfo;
  return clone;
}

// TdxIndentHotZone

TdxIndentHotZone::TdxIndentHotZone(TdxHorizontalRulerControl* AControl, int32_t AIndent)
    : TdxHorizontalRulerHotZone(AControl), FIndent(AIndent), FNewIndent(AIndent) {
  const TdxRulerViewInfoBase* viewInfo = AControl->ViewInfo();
  FRightBorder = viewInfo ? viewInfo->ClientBounds().Right : 0;
  FLeftBorder = viewInfo ? viewInfo->ClientBounds().Left : 0;
}

// Both borders are included. Outside them the last accepted value stays in force, so the marker
// stops at its last valid place and a later Commit uses that value.
void TdxIndentHotZone::OnMove(const TPoint& APosition) {
  if (FLeftBorder <= APosition.X && APosition.X <= FRightBorder)
    SetNewValue(ViewInfo().GetCellModelPosition(APosition.X));
}

void TdxIndentHotZone::SetNewValue(int32_t AValue) {
  FNewIndent = AValue;
  // The marker is placed from the model value, not from the raw mouse position, so what is shown
  // matches what Commit will send.
  MoveTo(ViewInfo().GetRulerLayoutPosition(AValue) + ViewInfo().CellIndent());
}

void TdxIndentHotZone::OnMouseDoubleClick() {
  FControl->ExecuteRoleCommand(TdxControlCommandRole::ShowParagraphForm, nullptr);
}

// TdxFirstLineIndentHotZone

TdxFirstLineIndentHotZone::TdxFirstLineIndentHotZone(TdxHorizontalRulerControl* AControl, int32_t ALeftIndent,
                                                     int32_t AIndent, const TRect& AAnchor)
    : TdxIndentHotZone(AControl, AIndent), FLeftIndent(ALeftIndent) {
  SetBounds(CalculateBounds(AAnchor));
  // SetNewValue needs the view info for its conversions. Without one the marker keeps the place
  // derived from the anchor.
  if (AControl->ViewInfo()) SetNewValue(AIndent);
}

// This marker hangs from the top edge, moved up by the control's top padding, while the other
// indent markers are placed from the bottom. It is centred on the anchor's left.
TRect TdxFirstLineIndentHotZone::CalculateBounds(const TRect& AAnchor) const {
  const TSize size = HotZoneSize();
  const int32_t top =
      FControl->ViewInfo() ? FControl->ViewInfo()->ClientBounds().Top - FControl->PaddingTop() : AAnchor.Top;
  const int32_t left = AAnchor.Left - size.cx / 2;
  return {left, top, left + size.cx, top + size.cy};
}

// The zone works with the first line's full indent, but the command takes it relative to the left
// indent. A marker at 700 with a left indent of 500 sends 200; at 300 it sends -200, a hanging
// indent.
void TdxFirstLineIndentHotZone::Commit(const TPoint&) {
  RunRulerValueCommand(FControl, TdxControlCommandRole::ChangeParagraphFirstLineIndent,
                       FNewIndent - FLeftIndent);
}

std::shared_ptr<TdxRulerHotZone> TdxFirstLineIndentHotZone::CreateEmptyClone() const {
  auto clone =
      std::make_shared<TdxFirstLineIndentHotZone>(FHorizontalControl, FLeftIndent, FIndent, Bounds());
  clone->SetRightBorder(FRightBorder);
  clone->SetLeftBorder(FLeftBorder);
  // The constructor has shifted the bounds by treating them as an anchor, and may have moved them
  // again to the starting indent, so they are restored.
  clone->SetBounds(Bounds());
  return clone;
}

// TdxLeftIndentHotZone

TdxLeftIndentHotZone::TdxLeftIndentHotZone(TdxHorizontalRulerControl* AControl, int32_t AFirstLineIndent,
                                           TdxLeftBottomHotZone* ALeftBottom, int32_t AIndent,
                                           const TRect& AAnchor)
    : TdxIndentHotZone(AControl, AIndent),
      FLeftBottomHotZone(ALeftBottom),
      FFirstLineIndent(AFirstLineIndent) {
  SetBounds(CalculateBounds(AAnchor));
  if (AControl->ViewInfo()) SetNewValue(AIndent);
}

// The marker sits directly on top of the left bottom block, so that block's height is taken off
// first. With the bottom at 100, a block 7 high and a marker 8 high, it spans 85 to 93. With no
// block, or one of zero height, it stands on the bottom itself.
TRect TdxLeftIndentHotZone::CalculateBounds(const TRect& AAnchor) const {
  const TSize size = HotZoneSize();
  const TSize bottomSize = FLeftBottomHotZone ? FLeftBottomHotZone->Bounds().Height() > 0
                                                    ? TSize{0, FLeftBottomHotZone->Bounds().Height()}
                                                    : TSize{0, 0}
                                              : TSize{0, 0};
  const int32_t bottom = FControl->ViewInfo()
                             ? FControl->ViewInfo()->ClientBounds().Bottom + FControl->PaddingBottom()
                             : AAnchor.Bottom;
  const int32_t left = AAnchor.Left - size.cx / 2;
  const int32_t top = bottom - bottomSize.cy - size.cy;
  return {left, top, left + size.cx, top + size.cy};
}

void TdxLeftIndentHotZone::OnMove(const TPoint& APosition) {
  TdxIndentHotZone::OnMove(APosition);
  // The block below follows even when the move was refused, in which case it only receives the
  // unchanged value again. The first line marker is not moved, in keeping with Commit.
  if (FLeftBottomHotZone) FLeftBottomHotZone->SetNewValue(FNewIndent);
}

void TdxLeftIndentHotZone::Commit(const TPoint&) {
  // The first line keeps its place on the page while the rest of the paragraph moves.
  FControl->Owner()->BeginRulerEdit();
  // The first line indent is relative, so it must shrink by as much as the left indent grows. With
  // a left indent of 500 and a first line of 200, moving to 600 sends 200 + 500 - 600 = 100, and
  // the first line still starts at 700.
  RunRulerValueCommand(FControl, TdxControlCommandRole::ChangeParagraphFirstLineIndent,
                       FFirstLineIndent + FIndent - FNewIndent);
  RunRulerValueCommand(FControl, TdxControlCommandRole::ChangeParagraphLeftIndent, FNewIndent);
  FControl->Owner()->EndRulerEdit();
}

void TdxLeftIndentHotZone::Activate(TdxRulerMouseController& AController, const TPoint& APosition) {
  // Starting from the block adds copies of the whole linked group, not just of this marker. New
  // zones, and those without a block such as clones, skip it.
  if (!IsNew() && FLeftBottomHotZone) FLeftBottomHotZone->AddFakeHotZone();
  TdxRulerHotZone::Activate(AController, APosition);
}

std::shared_ptr<TdxRulerHotZone> TdxLeftIndentHotZone::CreateEmptyClone() const {
  // The clone gets no link to the block, so moving it cannot move the real markers. Without the
  // link CalculateBounds would also place it lower, hence the bounds being set again below.
  auto clone = std::make_shared<TdxLeftIndentHotZone>(FHorizontalControl, FFirstLineIndent, nullptr, FIndent,
                                                      Bounds());
  clone->SetBounds(Bounds());
  return clone;
}

// TdxLeftBottomHotZone

TdxLeftBottomHotZone::TdxLeftBottomHotZone(TdxHorizontalRulerControl* AControl,
                                           TdxFirstLineIndentHotZone* AFirstLine, int32_t ARightBorder,
                                           int32_t AIndent, const TRect& AAnchor)
    : TdxIndentHotZone(AControl, AIndent), FFirstLineHotZone(AFirstLine) {
  FRightBorder = ARightBorder;
  // The bounds must be set before the left indent zone is created, because that zone reads this
  // block's height in its own constructor to place itself above it.
  SetBounds(CalculateBounds(AAnchor));
  // AFirstLine holds a full indent, so the left indent is subtracted to get the relative value
  // that the left indent zone expects. Without a first line zone the value is 0.
  const int32_t firstLineIndent = AFirstLine ? AFirstLine->Indent() - AIndent : 0;
  // The block owns the left indent zone through a shared_ptr and passes itself as a plain pointer,
  // so the block has to outlive any use of that link.
  FLeftIndentHotZone =
      std::make_shared<TdxLeftIndentHotZone>(AControl, firstLineIndent, this, AIndent, AAnchor);
  FLeftIndentHotZone->SetRightBorder(ARightBorder);
  if (AControl->ViewInfo()) SetNewValue(AIndent);
}

TRect TdxLeftBottomHotZone::CalculateBounds(const TRect& AAnchor) const {
  const TSize size = HotZoneSize();
  const int32_t bottom = FControl->ViewInfo()
                             ? FControl->ViewInfo()->ClientBounds().Bottom + FControl->PaddingBottom()
                             : AAnchor.Bottom;
  const int32_t left = AAnchor.Left - size.cx / 2;
  return {left, bottom - size.cy, left + size.cx, bottom};
}

// Dragging the block moves all three markers together and keeps the distance between first line
// and left indent.
void TdxLeftBottomHotZone::OnMove(const TPoint& APosition) {
  if (FFirstLineHotZone) {
    // Works out where the first line marker would land if it shifted by the same distance, and
    // refuses the move if that is outside the borders. With the block at 100, the first line at
    // 140 and the mouse at 160, it would land at 200; a right border of 190 blocks the move.
    const int32_t firstLeft = FFirstLineHotZone->Bounds().Left + (APosition.X - Bounds().Left);
    if (FLeftBorder <= firstLeft && firstLeft <= FRightBorder) TdxIndentHotZone::OnMove(APosition);
  } else {
    TdxIndentHotZone::OnMove(APosition);
  }
  if (FLeftIndentHotZone) FLeftIndentHotZone->SetNewValue(FNewIndent);
  // The pending first line indent is the new left indent plus the starting distance. For a left
  // indent going from 500 to 600 and a first line at 700, it becomes 600 + 700 - 500 = 800.
  if (FFirstLineHotZone) FFirstLineHotZone->SetNewValue(FNewIndent + FFirstLineHotZone->Indent() - FIndent);
}

// One command is enough: the first line indent is stored relative to the left indent, so it moves
// along without being changed.
void TdxLeftBottomHotZone::Commit(const TPoint&) {
  RunRulerValueCommand(FControl, TdxControlCommandRole::ChangeParagraphLeftIndent, FNewIndent);
}

// Covers the linked zones first and then the block itself through the base method. Each zone
// clears earlier disabled copies of its own kind only, so the copies do not displace one another.
void TdxLeftBottomHotZone::AddFakeHotZone() {
  if (FFirstLineHotZone) FFirstLineHotZone->AddFakeHotZone();
  if (FLeftIndentHotZone) FLeftIndentHotZone->AddFakeHotZone();
  TdxRulerHotZone::AddFakeHotZone();
}

std::shared_ptr<TdxRulerHotZone> TdxLeftBottomHotZone::CreateEmptyClone() const {
  // The clone has no first line link, but its constructor still makes a left indent zone of its
  // own, which is separate from the one linked to the original.
  auto clone =
      std::make_shared<TdxLeftBottomHotZone>(FHorizontalControl, nullptr, FRightBorder, FIndent, Bounds());
  clone->SetBounds(Bounds());
  return clone;
}

// TdxRightIndentHotZone

TdxRightIndentHotZone::TdxRightIndentHotZone(TdxHorizontalRulerControl* AControl, int32_t AIndent,
                                             const TRect& AAnchor)
    : TdxIndentHotZone(AControl, AIndent) {
  SetBounds(CalculateBounds(AAnchor));
}

TRect TdxRightIndentHotZone::CalculateBounds(const TRect& AAnchor) const {
  const TSize size = HotZoneSize();
  const int32_t bottom = FControl->ViewInfo() ? FControl->ViewInfo()->ClientBounds().Bottom : AAnchor.Bottom;
  const int32_t left = AAnchor.Left - size.cx / 2;
  return {left, bottom - size.cy, left + size.cx, bottom};
}

// Replaces the base method because the right indent has its own pair of conversions between ruler
// and model. As in the base, a position outside the borders leaves the last value in place.
void TdxRightIndentHotZone::OnMove(const TPoint& APosition) {
  if (FLeftBorder <= APosition.X && APosition.X <= FRightBorder) {
    FNewIndent = ViewInfo().GetRightIndentModelPosition(APosition.X);
    MoveTo(ViewInfo().GetRightIndentRulerPosition(FNewIndent));
  }
}

void TdxRightIndentHotZone::SetNewValue(int32_t AValue) {
  FNewIndent = AValue;
  MoveTo(ViewInfo().GetRightIndentRulerPosition(AValue));
}

void TdxRightIndentHotZone::Commit(const TPoint&) {
  RunRulerValueCommand(FControl, TdxControlCommandRole::ChangeParagraphRightIndent, FNewIndent);
}

std::shared_ptr<TdxRulerHotZone> TdxRightIndentHotZone::CreateEmptyClone() const {
  auto clone = std::make_shared<TdxRightIndentHotZone>(FHorizontalControl, FIndent, Bounds());
  clone->SetLeftBorder(FLeftBorder);
  return clone;
}

// TdxTabTypeToggleHotZone

TdxTabTypeToggleHotZone::TdxTabTypeToggleHotZone(TdxHorizontalRulerControl* AControl, const TRect& AAnchor)
    : TdxHorizontalRulerHotZone(AControl), FAnchor(AAnchor) {
  SetBounds(CalculateBounds(AAnchor));
}

// The anchor here is in pixels and has to be converted, whereas the other zones in this group take
// theirs in layout units.
TRect TdxTabTypeToggleHotZone::CalculateBounds(const TRect& AAnchor) const {
  return FControl->PixelsToLayoutUnits(AAnchor);
}

// Picks the zone for the control's current tab type. An index outside the list falls back to the
// first zone, and only an empty list gives null.
TdxRulerHotZone* TdxTabTypeToggleHotZone::HotZone() const {
  if (FHotZones.empty()) return nullptr;
  const int32_t index = FHorizontalControl->TabTypeIndex();
  if (index >= 0 && static_cast<size_t>(index) < FHotZones.size())
    return FHotZones[static_cast<size_t>(index)].get();
  return FHotZones.front().get();
}

// Centres the current tab type's marker inside the toggle and stores the result in pixels. It
// depends on the control's tab type index, so it has to run again after each change of that index.
// Without a zone the size is empty and the rectangle collapses to the centre.
void TdxTabTypeToggleHotZone::CalculateHotZoneBounds() {
  TdxRulerHotZone* zone = HotZone();
  const TSize size = zone ? FHorizontalControl->CalculateHotZoneSize(*zone) : TSize{};
  const TRect& bounds = Bounds();
  const int32_t left = bounds.Left + (bounds.Width() - size.cx) / 2;
  const int32_t top = bounds.Top + (bounds.Height() - size.cy) / 2;
  FHotZoneBounds = FControl->LayoutUnitsToPixels(TRect{left, top, left + size.cx, top + size.cy});
}

// Steps to the next tab type and wraps around: with four zones, index 3 becomes 4 and then 0. An
// empty list also ends at 0. The document is not touched, and the position of the click does not
// matter.
void TdxTabTypeToggleHotZone::Commit(const TPoint&) {
  int32_t index = FHorizontalControl->TabTypeIndex() + 1;
  if (static_cast<size_t>(index) >= FHotZones.size()) index = 0;
  FHorizontalControl->SetTabTypeIndex(index);
  CalculateHotZoneBounds();
}

std::shared_ptr<TdxRulerHotZone> TdxTabTypeToggleHotZone::CreateEmptyClone() const {
  // Passes the kept pixel anchor instead of Bounds, which is already in layout units and would be
  // converted a second time.
  return std::make_shared<TdxTabTypeToggleHotZone>(FHorizontalControl, FAnchor);
}

TdxTabTypeToggleBackgroundHotZone::TdxTabTypeToggleBackgroundHotZone(TdxHorizontalRulerControl* AControl,
                                                                     const TRect& AAnchor)
    : TdxHorizontalRulerHotZone(AControl) {
  SetBounds(AAnchor);
}

std::shared_ptr<TdxRulerHotZone> TdxTabTypeToggleBackgroundHotZone::CreateEmptyClone() const {
  return std::make_shared<TdxTabTypeToggleBackgroundHotZone>(FHorizontalControl, Bounds());
}

TdxEmptyHorizontalRulerHotZone::TdxEmptyHorizontalRulerHotZone(TdxHorizontalRulerControl* AControl,
                                                               const TRect& AAnchor)
    : TdxHorizontalRulerHotZone(AControl) {
  SetBounds(CalculateBounds(AAnchor));
}

// Only the vertical place is adjusted, to the bottom of the client area; the left edge stays
// exactly at the anchor.
TRect TdxEmptyHorizontalRulerHotZone::CalculateBounds(const TRect& AAnchor) const {
  const TSize size = HotZoneSize();
  const int32_t bottom = FControl->ViewInfo() ? FControl->ViewInfo()->ClientBounds().Bottom : AAnchor.Bottom;
  return {AAnchor.Left, bottom - size.cy, AAnchor.Left + size.cx, bottom};
}

std::shared_ptr<TdxRulerHotZone> TdxEmptyHorizontalRulerHotZone::CreateEmptyClone() const {
  return std::make_shared<TdxEmptyHorizontalRulerHotZone>(FHorizontalControl, Bounds());
}

// TdxColumnResizerHotZone

TdxColumnResizerHotZone::TdxColumnResizerHotZone(TdxHorizontalRulerControl* AControl,
                                                 TdxColumnResizerSide ASide, int32_t AColumnIndex,
                                                 const TRect& AAnchor)
    : TdxHorizontalRulerHotZone(AControl), FSide(ASide), FColumnIndex(AColumnIndex) {
  SetBounds(CalculateBounds(AAnchor));
}

TdxRulerHotZoneKind TdxColumnResizerHotZone::Kind() const {
  switch (FSide) {
    case TdxColumnResizerSide::Left:
      return TdxRulerHotZoneKind::LeftColumnResizer;
    case TdxColumnResizerSide::Right:
      return TdxRulerHotZoneKind::RightColumnResizer;
    default:
      return TdxRulerHotZoneKind::MiddleColumnResizer;
  }
}

// The grip lies outside the column on the outer sides and across the gap in the middle. For a grip
// 12 wide at anchor 300, Left spans 288 to 300, Right 300 to 312 and Middle 294 to 306. Vertically
// it is centred in the client area.
TRect TdxColumnResizerHotZone::CalculateBounds(const TRect& AAnchor) const {
  const TSize size = HotZoneSize();
  const TRect client = FControl->ViewInfo() ? FControl->ViewInfo()->ClientBounds() : AAnchor;
  const int32_t top = client.Top + client.Height() / 2 - size.cy / 2;
  int32_t left = AAnchor.Left;
  if (FSide == TdxColumnResizerSide::Left) left = AAnchor.Left - size.cx;
  if (FSide == TdxColumnResizerSide::Middle) left = AAnchor.Left - size.cx / 2;
  return {left, top, left + size.cx, top + size.cy};
}

// Gives the distance from the dragged edge to the mouse in model units, with the zoom removed
// first. For both outer sides the result is positive when the mouse is left of the edge, for the
// middle grip when it is right of it. A left edge at 100 and X 80 at zoom 2 give 10 layout units
// before conversion. A column without an active area gives 0.
int32_t TdxColumnResizerHotZone::GetOffset(const TPoint& APosition) const {
  const auto& areas = ViewInfo().ActiveAreaCollection();
  const auto index = static_cast<size_t>(std::max(0, FColumnIndex));
  if (index >= areas.size()) return 0;
  const float zoom = FControl->ZoomFactor();
  const auto x = static_cast<float>(APosition.X);
  float edge = areas[index].Left;
  if (FSide == TdxColumnResizerSide::Right) edge = areas[index].Right;
  // The middle grip is measured from the centre of the gap: columns ending at 300 and starting at
  // 340 give an edge of 320. After the last column there is no gap, so the column's right edge is
  // used.
  if (FSide == TdxColumnResizerSide::Middle)
    edge = index + 1 < areas.size() ? areas[index].Right + (areas[index + 1].Left - areas[index].Right) / 2
                                    : areas[index].Right;
  const float delta =
      FSide == TdxColumnResizerSide::Left || FSide == TdxColumnResizerSide::Right ? (edge - x) : (x - edge);
  return FControl->Owner()->ToModelUnits(RulerTruncF(delta / zoom));
}

namespace {

// Equal width columns need other commands for the outer sides, since a single column cannot change
// alone there. The middle grip uses MoveColumn in both cases.
TdxControlCommandRole RulerColumnRole(TdxColumnResizerSide ASide, bool AEqualWidth) {
  switch (ASide) {
    case TdxColumnResizerSide::Left:
      return AEqualWidth ? TdxControlCommandRole::ChangeWidthEqualWidthColumnsByLeft
                         : TdxControlCommandRole::ChangeColumnSizeByLeft;
    case TdxColumnResizerSide::Right:
      return AEqualWidth ? TdxControlCommandRole::ChangeWidthEqualWidthColumnsByRight
                         : TdxControlCommandRole::ChangeColumnWidth;
    default:
      return TdxControlCommandRole::MoveColumn;
  }
}

// Makes the section command of ARole over AProperties; none without a registered class.
std::unique_ptr<TdxControlCommand> MakeRulerSectionCommand(TdxRulerControlBase* AControl,
                                                           TdxControlCommandRole ARole, int32_t AOffset,
                                                           int32_t AColumnIndex,
                                                           TdxRulerSectionProperties* AProperties) {
  std::unique_ptr<TdxControlCommand> command = AControl->CreateRoleCommand(ARole);
  // A dynamic_cast of a null pointer gives null, so this one test covers both a missing command
  // and a command of another type. In the second case the unique_ptr destroys it on return.
  auto* section = dynamic_cast<IdxRulerSectionCommand*>(command.get());
  if (!section) return nullptr;
  // The command is handed a plain pointer to the properties, so they must stay alive until the
  // caller has finished with the command.
  section->SetArguments(AOffset, AColumnIndex, AProperties);
  return command;
}

}  // namespace

// Asks the command for the resulting section without executing it. The view info's own properties
// are both the input and the argument of GetNewSection, so the preview lives in the view info and
// the document command is left to Commit.
bool TdxColumnResizerHotZone::PreviewSectionProperties(const TPoint& APosition) {
  TdxHorizontalRulerViewInfo& viewInfo = ViewInfo();
  auto command = MakeRulerSectionCommand(FControl, RulerColumnRole(FSide, viewInfo.IsEqualWidthColumns()),
                                         GetOffset(APosition), FColumnIndex, &viewInfo.SectionProperties());
  auto* section = dynamic_cast<IdxRulerSectionCommand*>(command.get());
  return section && section->GetNewSection(viewInfo.SectionProperties());
}

// Rebuilds the view info from the previewed properties, so the whole ruler shows the new column
// layout instead of one shifted grip. A refused preview leaves the current view in place.
void TdxColumnResizerHotZone::OnMove(const TPoint& APosition) {
  if (!PreviewSectionProperties(APosition)) return;
  TdxHorizontalRulerViewInfo& viewInfo = ViewInfo();
  // The new view info is built completely from the old one before it takes its place. The viewInfo
  // reference must not be used after this call.
  FHorizontalControl->SetViewInfo(
      FHorizontalControl->CreateViewInfoCore(viewInfo.SectionProperties(), viewInfo.IsMainPieceTable()));
}

void TdxColumnResizerHotZone::Commit(const TPoint& APosition) {
  TdxHorizontalRulerViewInfo& viewInfo = ViewInfo();
  auto command = MakeRulerSectionCommand(FControl, RulerColumnRole(FSide, viewInfo.IsEqualWidthColumns()),
                                         GetOffset(APosition), FColumnIndex, &viewInfo.SectionProperties());
  if (command) command->Execute();
  // The reset is tied to a resolved caret place, not to whether a command was found and executed.
  if (FControl->Owner()->CaretPlace().Resolved) FControl->Reset();
}

void TdxColumnResizerHotZone::OnMouseDoubleClick() {
  // Only the grip at the left margin opens the page setup form; the other column grips ignore a
  // double click.
  if (FSide == TdxColumnResizerSide::Left && FColumnIndex == 0)
    FControl->ExecuteRoleCommand(TdxControlCommandRole::ShowPageSetupForm, nullptr);
}

// Reads the edge from the active areas, not from the mouse, so the value follows the previewed
// layout. With the first area at 100, this column's left at 500, zoom 2 and a page edge of 50, the
// left grip of a later column gives 200 + 50 = 250. Columns without an area fall back to the mouse
// position.
int32_t TdxColumnResizerHotZone::GetVisualFeedbackValue(const TPoint& APosition,
                                                        const TdxRulerCaretPlace& APage) const {
  if (!APage.Resolved) return 0;
  TdxHorizontalRulerViewInfo& viewInfo = ViewInfo();
  const auto& areas = viewInfo.ActiveAreaCollection();
  const auto index = static_cast<size_t>(std::max(0, FColumnIndex));
  if (areas.empty() || index >= areas.size())
    return TdxHorizontalRulerHotZone::GetVisualFeedbackValue(APosition, APage);
  const float zoom = FControl->ZoomFactor();
  const float left0 = areas.front().Left;
  const int32_t pageLeft = APage.PageClientBounds.Left;
  switch (FSide) {
    case TdxColumnResizerSide::Left:
      // The first column's left edge is the page margin, so the margin itself is shown rather than
      // a position on the page.
      if (index == 0) return FControl->Owner()->ToLayoutUnits(viewInfo.SectionProperties().LeftMargin);
      return RulerTruncF((areas[index].Left - left0) / zoom) + pageLeft;
    case TdxColumnResizerSide::Right:
      return RulerTruncF((areas[index].Right - left0) / zoom) + pageLeft;
    default: {
      // For the last column next equals its own right edge, so the average below gives that edge.
      const float next = index + 1 < areas.size() ? areas[index + 1].Left : areas[index].Right;
      return RulerTruncF(((areas[index].Right + next) / 2 - left0) / zoom) + pageLeft;
    }
  }
}

std::shared_ptr<TdxRulerHotZone> TdxColumnResizerHotZone::CreateEmptyClone() const {
  return std::make_shared<TdxColumnResizerHotZone>(FHorizontalControl, FSide, FColumnIndex, Bounds());
}

// TdxTableLeftBorderHotZone

TdxTableLeftBorderHotZone::TdxTableLeftBorderHotZone(TdxHorizontalRulerControl* AControl,
                                                     int32_t ABorderIndex, int32_t ALeftBorder,
                                                     float ARightBorder, const TRect& AAnchor)
    : TdxHorizontalRulerHotZone(AControl),
      FLeftBorder(ALeftBorder),
      FRightBorder(ARightBorder),
      FNewValue(AAnchor.Left),
      FBorderIndex(ABorderIndex) {
  SetBounds(CalculateBounds(AAnchor));
}

// The top comes from the anchor and not from the view info. MoveTo hands the current top back in,
// so the marker keeps its row while it moves sideways.
TRect TdxTableLeftBorderHotZone::CalculateBounds(const TRect& AAnchor) const {
  const TSize size = HotZoneSize();
  const int32_t left = AAnchor.Left - size.cx / 2;
  return {left, AAnchor.Top, left + size.cx, AAnchor.Top + size.cy};
}

void TdxTableLeftBorderHotZone::OnMove(const TPoint& APosition) {
  // Both borders are excluded, so a table border can never be dropped exactly on its neighbour.
  // Positions beyond them keep the last accepted value.
  if (FLeftBorder < APosition.X && static_cast<float>(APosition.X) < FRightBorder) {
    FNewValue = APosition.X;
    MoveTo(APosition.X);
  }
}

// Sends the new position relative to the parent cell, which matters for nested tables. With the
// active area at 100, zoom 1, a pending value of 300 and a parent indent of 50, the indent is 200
// - 50 = 150 layout units before conversion. Without table info the parent indent counts as 0.
void TdxTableLeftBorderHotZone::Commit(const TPoint&) {
  const TdxRulerTableInfo* table = ViewInfo().TableCellViewInfo();
  const int32_t parent = table ? table->ParentCellIndent : 0;
  RunRulerTableCommand(FControl, TdxControlCommandRole::ChangeTableIndent, FBorderIndex,
                       FControl->Owner()->ToModelUnits(GetActiveAreaOffset(FNewValue) - parent));
}

std::shared_ptr<TdxRulerHotZone> TdxTableLeftBorderHotZone::CreateEmptyClone() const {
  return std::make_shared<TdxTableLeftBorderHotZone>(FHorizontalControl, FBorderIndex, FLeftBorder,
                                                     FRightBorder, Bounds());
}

void TdxTableHotZone::Commit(const TPoint&) {
  // A border left where it was changes nothing.
  if (GetActiveAreaOffset(FNewValue) == GetActiveAreaOffset(ViewInfo().GetTableAlignedPosition(FBorderIndex)))
    return;
  const TdxRulerTableInfo* table = ViewInfo().TableCellViewInfo();
  const int32_t parent = table ? table->ParentCellIndent : 0;
  RunRulerTableCommand(FControl, TdxControlCommandRole::ChangeTableVirtualColumnRight, FBorderIndex,
                       FControl->Owner()->ToModelUnits(GetActiveAreaOffset(FNewValue) - parent));
}

std::shared_ptr<TdxRulerHotZone> TdxTableHotZone::CreateEmptyClone() const {
  return std::make_shared<TdxTableHotZone>(FHorizontalControl, FBorderIndex, FLeftBorder, FRightBorder,
                                           Bounds());
}

// TdxVerticalRulerHotZone

TdxVerticalRulerHotZone::TdxVerticalRulerHotZone(TdxVerticalRulerControl* AControl)
    : TdxRulerHotZone(AControl), FVerticalControl(AControl) {}

TdxVerticalRulerViewInfo& TdxVerticalRulerHotZone::ViewInfo() const {
  return *FVerticalControl->VerticalViewInfo();
}

// The vertical counterpart measures from the current active area, whereas the horizontal one
// starts from the first area.
int32_t TdxVerticalRulerHotZone::GetVisualFeedbackValue(const TPoint& APosition,
                                                        const TdxRulerCaretPlace& APage) const {
  if (!APage.Resolved) return 0;
  return RulerTruncF((static_cast<float>(APosition.Y) - ViewInfo().CurrentActiveArea().Top) /
                     FControl->ZoomFactor()) +
         APage.PageClientBounds.Top;
}

TdxSectionResizerHotZone::TdxSectionResizerHotZone(TdxVerticalRulerControl* AControl, bool ATop,
                                                   const TRect& ABounds)
    : TdxVerticalRulerHotZone(AControl), FTop(ATop) {
  SetBounds(ABounds);
}

// Positive when the mouse is above the edge, for the top grip and the bottom grip alike. With an
// edge at 200, Y 180 and zoom 2, the distance is 10 layout units before conversion.
int32_t TdxSectionResizerHotZone::GetOffset(const TPoint& APosition) const {
  const TRectF& area = ViewInfo().CurrentActiveArea();
  const float edge = FTop ? area.Top : area.Bottom;
  return FControl->Owner()->ToModelUnits(
      RulerTruncF((edge - static_cast<float>(APosition.Y)) / FControl->ZoomFactor()));
}

// Works like the column preview: GetNewSection is given the view info's own properties, and no
// command is executed. The column index has no role for a height, so 0 is passed.
bool TdxSectionResizerHotZone::PreviewSectionProperties(const TPoint& APosition) {
  TdxVerticalRulerViewInfo& viewInfo = ViewInfo();
  auto command = MakeRulerSectionCommand(FControl,
                                         FTop ? TdxControlCommandRole::ChangeSectionHeightByTop
                                              : TdxControlCommandRole::ChangeSectionHeightByBottom,
                                         GetOffset(APosition), 0, &viewInfo.SectionProperties());
  auto* section = dynamic_cast<IdxRulerSectionCommand*>(command.get());
  return section && section->GetNewSection(viewInfo.SectionProperties());
}

// Replaces the view info after each accepted preview and carries the table info over, so the row
// markers keep their data during the drag. The old reference must not be used after SetViewInfo.
void TdxSectionResizerHotZone::OnMove(const TPoint& APosition) {
  if (!PreviewSectionProperties(APosition)) return;
  TdxVerticalRulerViewInfo& viewInfo = ViewInfo();
  FVerticalControl->SetViewInfo(
      std::make_unique<TdxVerticalRulerViewInfo>(FVerticalControl, viewInfo.SectionProperties(),
                                                 viewInfo.IsMainPieceTable(), viewInfo.TableCellViewInfo()));
}

void TdxSectionResizerHotZone::Commit(const TPoint& APosition) {
  TdxVerticalRulerViewInfo& viewInfo = ViewInfo();
  auto command = MakeRulerSectionCommand(FControl,
                                         FTop ? TdxControlCommandRole::ChangeSectionHeightByTop
                                              : TdxControlCommandRole::ChangeSectionHeightByBottom,
                                         GetOffset(APosition), 0, &viewInfo.SectionProperties());
  // The command is null when no suitable one could be made for the role, and the drop then changes
  // nothing.
  if (command) command->Execute();
}

void TdxSectionResizerHotZone::OnMouseDoubleClick() {
  FControl->ExecuteRoleCommand(TdxControlCommandRole::ShowPageSetupForm, nullptr);
}

int32_t TdxSectionResizerHotZone::GetVisualFeedbackValue(const TPoint& APosition,
                                                         const TdxRulerCaretPlace& APage) const {
  // The top grip shows the top margin itself, read from the previewed properties. The bottom grip,
  // and any unresolved caret place, go to the base method, which returns 0 in the unresolved case.
  if (FTop && APage.Resolved)
    return FControl->Owner()->ToLayoutUnits(ViewInfo().SectionProperties().TopMargin);
  return TdxVerticalRulerHotZone::GetVisualFeedbackValue(APosition, APage);
}

std::shared_ptr<TdxRulerHotZone> TdxSectionResizerHotZone::CreateEmptyClone() const {
  return std::make_shared<TdxSectionResizerHotZone>(FVerticalControl, FTop, Bounds());
}

TdxVerticalTableHotZone::TdxVerticalTableHotZone(TdxVerticalRulerControl* AControl, int32_t AAnchorIndex,
                                                 const TRect& ABounds)
    : TdxVerticalRulerHotZone(AControl), FAnchorIndex(AAnchorIndex) {
  SetBounds(ABounds);
}

// Editing needs table info, a row index that is not negative after adding TopRowIndex, and a
// registered row height command. Commit checks the table and the row again on its own.
bool TdxVerticalTableHotZone::CanEdit() const {
  const TdxRulerTableInfo* table = ViewInfo().TableCellViewInfo();
  return table && FAnchorIndex + table->TopRowIndex >= 0 &&
         TdxControlCommandRegistry::RoleCommand(TdxControlCommandRole::ChangeTableRowHeight) != nullptr;
}

void TdxVerticalTableHotZone::OnMove(const TPoint& APosition) {
  const TRect& bounds = Bounds();
  // Only the vertical place follows the mouse; width and height stay the same. There is no limit
  // here, because Commit enforces the smallest row height.
  SetBounds({bounds.Left, APosition.Y, bounds.Right, APosition.Y + bounds.Height()});
}

void TdxVerticalTableHotZone::Commit(const TPoint& APosition) {
  const TdxRulerTableInfo* table = ViewInfo().TableCellViewInfo();
  if (!table) return;
  // FAnchorIndex counts within the anchor list, while the command needs the table's own row
  // number. With TopRowIndex 3 and anchor 2 the row is 5.
  const int32_t row = FAnchorIndex + table->TopRowIndex;
  // The row can be valid while FAnchorIndex is negative. The cast turns such an index into a huge
  // number, so the size test rejects it before the list is read.
  if (row < 0 || static_cast<size_t>(FAnchorIndex) >= table->RowAnchorPositions.size()) return;
  const int32_t top = table->RowAnchorPositions[static_cast<size_t>(FAnchorIndex)];
  // The smallest height is the converted length divided by 72 and rounded, but at least 1. A
  // length of 1440 layout units gives 20, while one of 15 would round to 0 and is raised to 1.
  IdxRulerControlOwner& owner = *FControl->Owner();
  // One point in layout units: a row is never made lower than that.
  const int32_t onePoint = std::max<int32_t>(
      1, static_cast<int32_t>(
             platform::RoundHalfEven(owner.ToLayoutUnits(owner.DocumentsToModelUnits(300)) / 72.0)));
  // The height runs from the row's anchor down to the mouse. With the anchor at 100 and zoom 1, Y
  // 250 gives 150, while Y 90 gives -10 and is replaced by the minimum.
  const int32_t height =
      std::max(RulerTruncF(static_cast<float>(APosition.Y) / FControl->ZoomFactor()) - top, onePoint);
  RunRulerTableCommand(FControl, TdxControlCommandRole::ChangeTableRowHeight, row,
                       owner.ToModelUnits(height));
}

// Gives the plain unzoomed Y without subtracting the active area or adding the page edge, which is
// the same scale Commit uses against the row anchors.
int32_t TdxVerticalTableHotZone::GetVisualFeedbackValue(const TPoint& APosition,
                                                        const TdxRulerCaretPlace& APage) const {
  if (!APage.Resolved) return 0;
  return RulerTruncF(static_cast<float>(APosition.Y) / FControl->ZoomFactor());
}

std::shared_ptr<TdxRulerHotZone> TdxVerticalTableHotZone::CreateEmptyClone() const {
  return std::make_shared<TdxVerticalTableHotZone>(FVerticalControl, FAnchorIndex, Bounds());
}
