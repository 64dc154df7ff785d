#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/ShiftState.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/view/SpreadSheetContainerViewInfo.h"
#include "spreadsheet/view/SpreadSheetTableViewDragAndDrop.h"

class TdxSpreadSheetControl;
class TdxSpreadSheetContainer;
class TdxSpreadSheetTableViewInfo;
class TdxSpreadSheetHistory;

// The gestures on a floating object: the drag changes only the object's view info (the live
// preview) and the drop writes the new place into the object in one undo step. Points handed in
// are client points of the control; the modifiers of each step are those last given to
// SetShiftState (Alt snaps to cell borders, Shift constrains, Ctrl clones or resizes about the
// centre), and Repeat runs the last step again after a modifier changed.
class TdxSpreadSheetContainerCustomDragAndDropObject : public TdxSpreadSheetCustomTableViewDragAndDropObject {
 public:
  TdxSpreadSheetContainerCustomDragAndDropObject(TdxSpreadSheetControl* AControl,
                                                 TdxSpreadSheetContainerViewInfo* AViewInfo,
                                                 const TPoint& APoint);

  TdxSpreadSheetContainerViewInfo* ViewInfo() const { return FViewInfo; }
  TdxSpreadSheetContainer& Container() const { return FViewInfo->Container(); }
  // The object's bounds at the start, in the sheet's pixels from A1.
  const TRect& StartBounds() const { return FBounds; }
  const TShiftState& ShiftState() const { return FShift; }
  void SetShiftState(const TShiftState& AValue) { FShift = AValue; }
  void Repeat();

  void BeginDragAndDrop() override;
  void DragAndDrop(const TPoint& APoint, bool& AAccepted) override;
  void EndDragAndDrop(bool AAccepted) override;

 protected:
  virtual void DoDragAndDrop(const TPointF& APoint) = 0;
  // Client point -> the layout's unzoomed point.
  TPointF ToLayout(const TPoint& AClient) const;
  TPoint ContentOrigin() const;
  // Between the view info's rectangles and the sheet's: the content origin and, in a mirrored
  // sheet, the mirror (the sheet's coordinates are never mirrored).
  TRect ViewToContent(const TRect& AViewRect) const;
  TRect ContentToView(const TRect& AContentRect) const;
  bool IsRightToLeft() const;
  // Offsets that bring APoint (sheet pixels) onto the nearer borders of the cell under it; false
  // off the grid.
  bool GetSnapOffsets(const TPoint& APoint, TPoint& AOffsets) const;
  // Checked against the sheet, moved into view coordinates and given to the view info.
  void PlaceBounds(const TRect& AContentRect);
  // The view info's bounds written into the anchors.
  void ApplyBounds();
  void CommonEnd(bool AAccepted);
  bool Alt() const { return FShift.Contains(TShiftStateItem::ssAlt); }
  bool Ctrl() const { return FShift.Contains(TShiftStateItem::ssCtrl); }
  bool Shift() const { return FShift.Contains(TShiftStateItem::ssShift); }

  TdxSpreadSheetControl* FControl;             // not owned
  TdxSpreadSheetTableViewInfo* FLayout;        // not owned
  TdxSpreadSheetContainerViewInfo* FViewInfo;  // not owned: the layout keeps it while it is dragged
  TPointF FCapturePoint;
  TPoint FPaneOrigin{0, 0};  // of the pane the drag started in
  TRect FBounds;
  TPoint FPivotPoint;
  TPoint FLastPoint;
  TShiftState FShift;
  bool FEnded = false;
};

// Moves the object by the pointer's travel; with Ctrl held a copy is dragged instead and dropped
// where the pointer is released, the object staying where it was.
class TdxSpreadSheetContainerMoveDragAndDropObject : public TdxSpreadSheetContainerCustomDragAndDropObject {
 public:
  using TdxSpreadSheetContainerCustomDragAndDropObject::TdxSpreadSheetContainerCustomDragAndDropObject;
  ~TdxSpreadSheetContainerMoveDragAndDropObject() override;

  TdxSpreadSheetCursor GetCursor() const override { return TdxSpreadSheetCursor::crSizeAll; }
  TdxSpreadSheetContainer* Clone() const { return FClone; }
  // The whole gesture is one undo step, however often Ctrl made and dropped a copy on the way.
  void BeginDragAndDrop() override;
  void EndDragAndDrop(bool AAccepted) override;

  // The step of a move, also run by the drag of a clone.
  void MoveStep(const TPointF& APoint);

 protected:
  void DoDragAndDrop(const TPointF& APoint) override;

 private:
  void SetMoveClone(bool AValue);
  void CloseAction(bool ACanceled);

  TdxSpreadSheetContainer* FClone = nullptr;  // not owned: the sheet's list owns it
  TdxSpreadSheetHistory* FHistory = nullptr;  // not owned; set while the gesture's action is open
  bool FIsCloneDrag = false;
  std::unique_ptr<TdxSpreadSheetContainerMoveDragAndDropObject> FCloneDrag;
};

// Drags one of the eight size handles in the object's unrotated frame; corner handles of an
// object that keeps its aspect keep it; an edge dragged past the opposite one flips the object.
class TdxSpreadSheetContainerResizeDragAndDropObject : public TdxSpreadSheetContainerCustomDragAndDropObject {
 public:
  TdxSpreadSheetContainerResizeDragAndDropObject(TdxSpreadSheetControl* AControl,
                                                 TdxSpreadSheetContainerViewInfo* AViewInfo,
                                                 const TPoint& APoint, TdxSpreadSheetSizingMarker AMarker);
  TdxSpreadSheetCursor GetCursor() const override { return FCursor; }
  TdxSpreadSheetSizingMarker Marker() const { return FMarker; }
  void BeginDragAndDrop() override;
  void EndDragAndDrop(bool AAccepted) override;

 protected:
  void DoDragAndDrop(const TPointF& APoint) override;
  TRectF ResizedRect(float ADX, float ADY) const;
  void ApplyResize();

 private:
  TdxSpreadSheetSizingMarker FMarker;
  TdxSpreadSheetCursor FCursor = TdxSpreadSheetCursor::crDefault;
  TRectF FStartRect;  // the view info's bounds at the start (view coordinates)
};

// Turns the object about the centre of its bounds by the angle the pointer swept from the
// rotation handle; with Shift in steps of 15 degrees.
class TdxSpreadSheetContainerRotateDragAndDropObject : public TdxSpreadSheetContainerCustomDragAndDropObject {
 public:
  using TdxSpreadSheetContainerCustomDragAndDropObject::TdxSpreadSheetContainerCustomDragAndDropObject;
  TdxSpreadSheetCursor GetCursor() const override { return TdxSpreadSheetCursor::crRotating; }
  void BeginDragAndDrop() override;
  void EndDragAndDrop(bool AAccepted) override;

 protected:
  void DoDragAndDrop(const TPointF& APoint) override;
};

// The drag a hit on a floating object or its handles starts, or none (the object may not be
// moved, sized or turned there).
std::unique_ptr<TdxSpreadSheetContainerCustomDragAndDropObject> dxSpreadSheetCreateContainerDragAndDropObject(
    TdxSpreadSheetControl* AControl, TdxSpreadSheetCustomHitTest& AHitTest);
