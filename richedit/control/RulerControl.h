#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/RulerHotZones.h"
#include "richedit/control/RulerViewInfo.h"

enum class TdxRulerMouseButton : uint8_t { Left, Right, Middle };

// A mouse event of a ruler window: pixels of the window, the button and the Alt key.
struct TdxRulerMouseEventArgs {
  TdxRulerMouseButton Button = TdxRulerMouseButton::Left;
  TPoint Position;
  bool Alt = false;
};

class TdxRulerMouseController;

// The headless half of a ruler: geometry, markers and their drags. The window (qt/) paints it,
// feeds it mouse and keys, and answers its requests through the callbacks.
class TdxRulerControlBase {
 public:
  TdxRulerControlBase(IdxRulerControlOwner* AOwner, float ADpiX, float ADpiY);
  virtual ~TdxRulerControlBase();
  TdxRulerControlBase(const TdxRulerControlBase&) = delete;
  TdxRulerControlBase& operator=(const TdxRulerControlBase&) = delete;

  IdxRulerControlOwner* Owner() const { return FOwner; }
  float DpiX() const { return FDpiX; }
  float DpiY() const { return FDpiY; }
  float ZoomFactor() const;
  // The window's scale factor (numerator / denominator) for paddings and glyph sizes.
  void SetScaleFactor(int32_t ANumerator, int32_t ADenominator);
  int32_t ScaleNumerator() const { return FScaleNumerator; }
  int32_t ScaleDenominator() const { return FScaleDenominator; }
  int32_t ScaleValue(int32_t APixels) const;  // n pixels at the scale factor
  const TdxOrientation& Orientation() const { return *FOrientation; }
  TdxRulerViewInfoBase* ViewInfo() const { return FViewInfo.get(); }
  TdxRulerMouseController& MouseController() const { return *FMouseController; }
  const TdxRulerCaretPlace& CaretPlace() const { return FCaretPlace; }
  bool RulerVisible() const { return FRulerVisible; }
  void SetRulerVisible(bool AValue) { FRulerVisible = AValue; }

  // The window's size in pixels; the horizontal view info sets the height, the vertical one the
  // width, as they calculate.
  TRect ControlBounds() const { return FControlBounds; }
  void SetControlBounds(const TRect& AValue) { FControlBounds = AValue; }

  // Paddings of the colour-based look, in layout units.
  int32_t PaddingTop() const { return PixelsToLayoutUnitsY(ScaleValue(5)); }
  int32_t PaddingBottom() const { return PixelsToLayoutUnitsY(ScaleValue(5)); }
  int32_t TextPaddingTop() const { return PixelsToLayoutUnitsY(ScaleValue(2)); }
  int32_t TextPaddingBottom() const { return PixelsToLayoutUnitsY(ScaleValue(2)); }
  int32_t CalculateTotalRulerSize(int32_t ATextHeight) const {
    return ATextHeight + PaddingTop() + PaddingBottom() + TextPaddingBottom() + TextPaddingTop();
  }

  int32_t LayoutUnitsToPixelsX(int32_t AValue) const;
  int32_t LayoutUnitsToPixelsY(int32_t AValue) const;
  float LayoutUnitsToPixelsXF(float AValue) const;
  float LayoutUnitsToPixelsYF(float AValue) const;
  int32_t PixelsToLayoutUnitsX(int32_t AValue) const;
  int32_t PixelsToLayoutUnitsY(int32_t AValue) const;
  TRect LayoutUnitsToPixels(const TRect& ARect) const;
  TRectF LayoutUnitsToPixels(const TRectF& ARect) const;
  TRect PixelsToLayoutUnits(const TRect& ARect) const;
  TSize PixelsToLayoutUnitsSize(const TSize& ASize) const;
  virtual TPoint GetPhysicalPoint(const TPoint& APixels) const = 0;

  virtual bool NeedsUpdate() = 0;
  void Reset() { UpdateViewInfo(); }
  void UpdateViewInfo();
  void ReplaceViewInfo(std::unique_ptr<TdxRulerViewInfoBase> AViewInfo);
  void SetViewInfo(std::unique_ptr<TdxRulerViewInfoBase> AViewInfo);
  // The view infos replaced during one mouse event stay alive until it ends: markers of the
  // drag still point into them.
  void FreeDirtyViewInfos() { FDirtyViewInfos.clear(); }
  size_t DirtyViewInfoCount() const { return FDirtyViewInfos.size(); }

  // Mouse and keys from the window.
  void MouseDown(const TdxRulerMouseEventArgs& AArgs, bool ADoubleClick = false);
  void MouseMove(const TdxRulerMouseEventArgs& AArgs);
  void MouseUp(const TdxRulerMouseEventArgs& AArgs);
  // Escape and Enter while a marker is dragged; True when the key was taken.
  bool KeyDown(int32_t AKey);
  void CancelMode();

  // What the window does for the ruler.
  std::function<void()> OnInvalidate;
  std::function<void(int32_t)> OnSetCursor;
  // The drag feedback line on the editor, shown or hidden: AValue is the marker's page-relative
  // layout position, ARulerPosition the drag's position along the ruler (ruler layout units, the
  // view's own coordinates), which an overlay drawn in the view's space uses directly.
  std::function<void(bool AVisible, int32_t AValue, int32_t ARulerPosition)> OnFeedbackLine;
  std::function<void()> OnInvalidateEditor;

  void Invalidate() const {
    if (OnInvalidate) OnInvalidate();
  }
  // Runs a command the ruler makes by role, with its arguments set by AConfigure; False when
  // nothing is registered for the role.
  bool ExecuteRoleCommand(TdxControlCommandRole ARole,
                          const std::function<void(TdxControlCommand&)>& AConfigure);
  std::unique_ptr<TdxControlCommand> CreateRoleCommand(TdxControlCommandRole ARole) const;

 protected:
  void Initialize();
  virtual std::unique_ptr<TdxRulerViewInfoBase> CreateViewInfo() = 0;

  IdxRulerControlOwner* FOwner;  // not owned
  std::unique_ptr<TdxOrientation> FOrientation;
  float FDpiX;
  float FDpiY;
  int32_t FScaleNumerator = 1;
  int32_t FScaleDenominator = 1;
  std::unique_ptr<TdxRulerMouseController> FMouseController;
  int32_t FPageIndex = -1;
  int32_t FColumnIndex = -1;
  int32_t FParagraphIndex = -1;
  std::unique_ptr<TdxRulerViewInfoBase> FViewInfo;
  std::vector<std::unique_ptr<TdxRulerViewInfoBase>> FDirtyViewInfos;
  TdxRulerCaretPlace FCaretPlace;
  TRect FControlBounds{0, 0, 5, 5};
  bool FRulerVisible = true;
};

class TdxHorizontalRulerControl : public TdxRulerControlBase {
 public:
  TdxHorizontalRulerControl(IdxRulerControlOwner* AOwner, float ADpiX, float ADpiY);
  int32_t TabTypeIndex() const { return FTabTypeIndex; }
  void SetTabTypeIndex(int32_t AValue) { FTabTypeIndex = AValue; }
  TdxHorizontalRulerViewInfo* HorizontalViewInfo() const;
  int32_t GetHorizontalRulerHeight() const;
  TPoint GetPhysicalPoint(const TPoint& APixels) const override;
  bool NeedsUpdate() override;
  std::unique_ptr<TdxHorizontalRulerViewInfo> CreateViewInfoCore(TdxRulerSectionProperties ASectionProperties,
                                                                 bool AIsMainPieceTable);
  // The marker's size in layout units, as its image gives it.
  TSize CalculateHotZoneSize(const TdxRulerHotZone& AHotZone) const;
  TSize GetTabTypeToggleActiveAreaSize() const;          // pixels
  TRect CalculateTabTypeToggleBackgroundBounds() const;  // pixels

 protected:
  std::unique_ptr<TdxRulerViewInfoBase> CreateViewInfo() override;

 private:
  int32_t FTabTypeIndex = 0;
};

class TdxVerticalRulerControl : public TdxRulerControlBase {
 public:
  TdxVerticalRulerControl(IdxRulerControlOwner* AOwner, float ADpiX, float ADpiY);
  TdxVerticalRulerViewInfo* VerticalViewInfo() const;
  int32_t GetVerticalRulerWidth() const;
  TPoint GetPhysicalPoint(const TPoint& APixels) const override;
  bool NeedsUpdate() override;

 protected:
  std::unique_ptr<TdxRulerViewInfoBase> CreateViewInfo() override;

 private:
  std::vector<int32_t> FTableRows;  // the row anchors the markers were made for
};

// The ruler's mouse: a default state (hover, press, double click), a begin-drag state waiting
// for the pointer to move far enough, and a drag state that moves one marker, snapped to the
// scale, with a line across the page.
class TdxRulerMouseController {
 public:
  enum class TState : uint8_t { Default, BeginDrag, Drag };

  explicit TdxRulerMouseController(TdxRulerControlBase* AControl) : FControl(AControl) {}
  TdxRulerControlBase* Control() const { return FControl; }
  const TdxOrientation& Orientation() const { return FControl->Orientation(); }
  TState State() const { return FState; }
  TdxRulerHotZone* DraggedHotZone() const { return FHotZone.get(); }
  // Pixels the pointer must move before a press becomes a drag.
  int32_t DragSize() const { return FDragSize; }
  void SetDragSize(int32_t AValue) { FDragSize = AValue; }

  void MouseDown(const TdxRulerMouseEventArgs& AArgs, bool ADoubleClick);
  void MouseMove(const TdxRulerMouseEventArgs& AArgs);
  void MouseUp(const TdxRulerMouseEventArgs& AArgs);
  bool KeyDown(int32_t AKey);
  void DoCancelMode() { Cancel(); }

  TPoint ConvertMouseEventArgs(const TPoint& APixels) const;
  int32_t SnapToTickmark(int32_t APosition) const;
  int32_t GetSnappedPosition(int32_t APosition, bool AAlt) const {
    return AAlt ? APosition : SnapToTickmark(APosition);
  }
  TdxRulerHotZone* HitTest(const TPoint& APosition) const;
  std::shared_ptr<TdxRulerHotZone> CreateNewHotZone(const TPoint& APosition, bool AAlt);
  int32_t GetActiveAreaPosition(const TPoint& APosition) const;
  // Called by a marker's Activate: press recorded, waiting for the drag.
  void BeginDrag(std::shared_ptr<TdxRulerHotZone> AHotZone, const TPoint& APosition);

 private:
  void StartDrag(bool AAlt);
  void MoveTo(const TPoint& APosition, bool AAlt);
  void Commit();
  void Cancel();
  void SwitchToDefaultState();
  void ShowFeedback(bool AVisible);
  bool IsEditable() const;

  TdxRulerControlBase* FControl;  // not owned
  TState FState = TState::Default;
  std::shared_ptr<TdxRulerHotZone> FHotZone;
  TPoint FPressPixels;
  TPoint FPoint;
  TdxRulerCaretPlace FPage;
  bool FFeedbackShown = false;
  int32_t FDragSize = 4;
};
