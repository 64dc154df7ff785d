#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "richedit/control/RichEditMouseController.h"
#include "richedit/model/formatting/FloatingObjectLayoutModifier.h"
#include "richedit/view/PageViewInfoGenerator.h"

class TdxFloatingObjectAnchorRun;
class TdxRichEditView;

// The control's side of a floating object's drop: the active view's hit testing and formatted
// pages, and the layout's position calculators, over the piece table of the dragged object.
class TdxControlFloatingObjectDropHitTester : public IdxFloatingObjectDropHitTester {
 public:
  TdxControlFloatingObjectDropHitTester(TdxRichEditView* AView, TdxPieceTable* APieceTable);

  std::optional<TdxFloatingObjectDropHitTestResult> HitTest(const TPoint& APhysicalPoint,
                                                            int32_t ADetailsLevel) override;
  int32_t PageCount() override;
  int32_t FindPageIndex(int32_t ALogPosition) override;
  int32_t PageLastLogPosition(int32_t APageIndex) override;
  bool FindRow(int32_t ALogPosition, int32_t APreferredPage, int32_t& APageIndex, TRect& ARowBounds) override;
  int32_t CalculateFloatingObjectOffsetX(TdxRichEditShapeRelativeHorizontalPosition AType, int32_t X,
                                         const TdxFloatingObjectDropPlacement& APlacement) override;
  int32_t CalculateFloatingObjectOffsetY(TdxRichEditShapeRelativeVerticalPosition AType, int32_t Y,
                                         const TdxFloatingObjectDropPlacement& APlacement) override;

 private:
  bool FindRowOnPage(int32_t ALogPosition, int32_t APageIndex, TRect& ARowBounds);

  TdxRichEditView* FView;      // not owned
  TdxPieceTable* FPieceTable;  // not owned
};

// Dragging a floating object by itself, not by the window system's drag loop: the state follows
// the pointer, keeps the rectangle where the object would land (the shadow), and at the release
// moves the object there through the model's layout modifier (new anchor and offsets, one undo
// step) and selects it. Escape ends the drag without a change; a read-only document or a
// selection that may not be edited moves nothing.
class TdxDragFloatingObjectManuallyMouseHandlerState : public TdxRichEditMouseCustomState {
 public:
  TdxDragFloatingObjectManuallyMouseHandlerState(TdxRichEditMouseController* AController,
                                                 const TdxRichEditHitTestResult& AResult);
  ~TdxDragFloatingObjectManuallyMouseHandlerState() override;

  // The shadow: the object's shape rectangle at the current corner, in layout units of the
  // page under the pointer; none before a point was tracked.
  std::optional<TRect> FeedbackBounds() const;
  TdxPageViewInfo* FeedbackPageViewInfo() const { return FPageViewInfo.get(); }
  float RotationAngle() const { return FRotationAngle; }
  const TRect& InitialShapeBounds() const { return FInitialShapeBounds; }
  const TRect& InitialContentBounds() const { return FInitialContentBounds; }
  TdxFloatingObjectAnchorRun* AnchorRun() const { return FRun; }

  bool AllowsAutoScroll() const override { return true; }
  bool SuppressDefaultMouseWheelProcessing() const override { return false; }
  void Start() override;
  void Finish() override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  // Escape: back to the default state, the object stays.
  void Cancel();

 protected:
  // Whether the object may land at the hit point; any point of a page.
  virtual bool CanDropTo(const TdxRichEditHitTestResult&) const { return true; }
  // Moves the object so that its top-left corner lands at the last tracked point; true when moved.
  bool CommitDrag(const TPoint& APhysicalPoint);

 private:
  bool TrackPoint(const TPoint& APhysicalPoint);
  void CalculateMinAffectedRunIndex(const TdxRichEditHitTestResult& AResult);
  void InstallKeyboardHandler();
  void RestoreKeyboardHandler();

  TdxPieceTable* FPieceTable = nullptr;        // not owned: the dragged object's
  TdxFloatingObjectAnchorRun* FRun = nullptr;  // not owned
  int32_t FFloatingObjectAnchorRunIndex = -1;
  TPoint FInitialLogicalClickPoint;
  TPoint FOldTopLeftCorner;
  TPoint FClickPointLogicalOffset;
  TRect FInitialShapeBounds;
  TRect FInitialContentBounds;
  int32_t FMinAffectedRunIndex = 0;
  float FRotationAngle = 0;
  bool FTracked = false;  // a point was tracked: the current corner is set
  TPoint FCurrentTopLeftCorner;
  TdxPageViewInfoPtr FPageViewInfo;
  std::shared_ptr<IdxKeyboardHandlerService> FOldKeyboardHandler;
  std::shared_ptr<IdxKeyboardHandlerService> FKeyboardHandler;
};
