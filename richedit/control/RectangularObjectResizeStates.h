#pragma once

#include <memory>

#include "richedit/control/RichEditMouseController.h"
#include "richedit/view/PageViewInfoGenerator.h"

class TdxRectangularObjectHotZone;

// Dragging a handle of the selected picture or floating object: the bounds follow the pointer
// (the opposite edge fixed, proportions kept by the handle's rule and Shift), measured on the
// page where the gesture began; the object changes once, at the release, as one undo step.
// Escape ends the gesture without a change. The state keeps a copy of the handle, so that a
// rebuilt selection layout cannot pull it away.
class TdxRichEditRectangularObjectResizeMouseHandlerState : public TdxRichEditMouseCustomState {
 public:
  TdxRichEditRectangularObjectResizeMouseHandlerState(TdxRichEditMouseController* AController,
                                                      const TdxRectangularObjectHotZone& AHotZone,
                                                      const TdxRichEditHitTestResult& AResult);
  ~TdxRichEditRectangularObjectResizeMouseHandlerState() override;

  const TRect& InitialActualSizeBounds() const { return FInitialActualSizeBounds; }
  const TRect& ObjectActualBounds() const { return FObjectActualBounds; }
  float RotationAngle() const { return FRotationAngle; }
  const TdxRectangularObjectHotZone& HotZone() const { return *FHotZone; }
  // The page the gesture measures on, where its feedback is drawn.
  TdxPageViewInfo* PageViewInfo() const { return FPageViewInfo.get(); }

  bool SuppressDefaultMouseWheelProcessing() const override { return true; }
  void HandleMouseWheel(const TdxMouseEventArgs&) override {}
  void Start() override;
  void Finish() override;
  void HandleMouseMove(const TdxMouseEventArgs& AArgs) override;
  void HandleMouseUp(const TdxMouseEventArgs& AArgs) override;
  // Shift went down or up: the bounds follow at once, without a move.
  void Update();
  // Escape: back to the default state, nothing applied.
  void Cancel();

 protected:
  virtual void UpdateMouseCursor();
  virtual void CalculateObjectActualBounds(const TPoint& ALogicalPoint);
  virtual void ApplyObjectSize(TdxDocumentModel& AModel);
  virtual void AfterApplyChanges(TdxDocumentModel&) {}
  TRect KeepAspectRatio(const TRect& ABounds) const;
  void UpdateLastLogicalPoint(const TPoint& APhysicalPoint);
  const TPoint& InitialOffset() const { return FInitialOffset; }
  const TPoint& LastLogicalPoint() const { return FLastLogicalPoint; }
  void SetObjectActualBounds(const TRect& AValue) { FObjectActualBounds = AValue; }
  void SetRotationAngle(float AValue) { FRotationAngle = AValue; }

 private:
  void ApplyChanges();
  void InstallKeyboardHandler();
  void RestoreKeyboardHandler();

  std::unique_ptr<TdxRectangularObjectHotZone> FHotZone;
  TRect FInitialActualSizeBounds;
  TRect FObjectActualBounds;
  TPoint FInitialOffset;
  TPoint FInitialLogicalPoint;
  TPoint FLastLogicalPoint;
  TdxPageViewInfoPtr FPageViewInfo;
  float FRotationAngle = 0;
  std::shared_ptr<IdxKeyboardHandlerService> FOldKeyboardHandler;
  std::shared_ptr<IdxKeyboardHandlerService> FKeyboardHandler;
};

// Dragging the rotation handle: the angle of the pointer around the object's centre, snapped
// to 15 degrees with Shift, else pulled to the nearest right angle within 3 degrees; always in
// [0, 360). The size stays.
class TdxRichEditRectangularObjectRotateMouseHandlerState
    : public TdxRichEditRectangularObjectResizeMouseHandlerState {
 public:
  TdxRichEditRectangularObjectRotateMouseHandlerState(TdxRichEditMouseController* AController,
                                                      const TdxRectangularObjectHotZone& AHotZone,
                                                      const TdxRichEditHitTestResult& AResult);

  static float NormalizeAngle(float AAngle);
  static float CalculateSnap(float ADelta, float ABase, float AAngle);
  static float SnapAngle(float AAngle, bool AShiftDown);
  // The angle of a pointer at (ADx, ADy) from the object's centre, as the handle above the top
  // edge reads it: 0 straight up, growing clockwise... before the initial angle is applied.
  static float PointerAngle(int32_t ADx, int32_t ADy);

 protected:
  void UpdateMouseCursor() override;
  void CalculateObjectActualBounds(const TPoint& ALogicalPoint) override;
  void ApplyObjectSize(TdxDocumentModel&) override {}
  void AfterApplyChanges(TdxDocumentModel& AModel) override;

 private:
  float FInitialRotationAngle = 0;
};
