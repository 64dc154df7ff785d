#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/control/ControlTimer.h"
#include "richedit/model/document/MouseController.h"

class TdxRichEditMouseController;
class TdxPageViewInfoGenerator;

// A band along an edge of the view where a held pointer scrolls the document. Bounds are in
// the view's layout units; each band is a thickness inside the edge and reaches practically
// without end outside it, so a pointer dragged past the control keeps scrolling.
class TdxAutoScrollerHotZone {
 public:
  virtual ~TdxAutoScrollerHotZone() = default;
  const TRect& Bounds() const { return FBounds; }
  // Only the coordinate across the band counts, and only while the document can scroll that way.
  virtual bool CanActivate(const TPoint& AMousePosition) const = 0;
  virtual void PerformAutoScroll() = 0;
  virtual TRect CalculateHotZoneBounds() const = 0;
  // True when the band has a width of at least 1 and a height above 0.
  bool Initialize(const TPoint& AMousePosition);

 private:
  TRect FBounds;
};

class TdxRichEditAutoScrollerHotZone : public TdxAutoScrollerHotZone {
 public:
  explicit TdxRichEditAutoScrollerHotZone(TdxRichEditMouseController* AController)
      : FController(AController) {}
  TdxRichEditMouseController* Controller() const { return FController; }
  // The view's bounds moved to the origin, in its physical units (screen pixels).
  TRect GetControlBounds() const;
  // 16 screen pixels.
  int32_t Thickness() const;
  // The step of one tick: 150 documents units (half an inch) more than ten pixels into the band
  // or beyond it, 50 nearer its inner edge; negative backwards.
  virtual int32_t CalculateScrollOffset(const TdxMouseEventArgs& AArgs) const = 0;
  void PerformAutoScroll() override;

 protected:
  const TdxPageViewInfoGenerator* Generator() const;
  // A length of the document in the view's physical units, at its zoom.
  int32_t DocumentsToLayoutUnits(int32_t AValue) const;
  int32_t PixelsToLayoutUnits(int32_t AValue) const;
  virtual bool IsVertical() const = 0;

 private:
  TdxRichEditMouseController* FController;  // not owned
};

class TdxRichEditVerticalScrollBackwardHotZone : public TdxRichEditAutoScrollerHotZone {
 public:
  using TdxRichEditAutoScrollerHotZone::TdxRichEditAutoScrollerHotZone;
  bool CanActivate(const TPoint& AMousePosition) const override;
  TRect CalculateHotZoneBounds() const override;
  int32_t CalculateScrollOffset(const TdxMouseEventArgs& AArgs) const override;

 protected:
  bool IsVertical() const override { return true; }
};

class TdxRichEditVerticalScrollForwardHotZone : public TdxRichEditAutoScrollerHotZone {
 public:
  using TdxRichEditAutoScrollerHotZone::TdxRichEditAutoScrollerHotZone;
  bool CanActivate(const TPoint& AMousePosition) const override;
  TRect CalculateHotZoneBounds() const override;
  int32_t CalculateScrollOffset(const TdxMouseEventArgs& AArgs) const override;

 protected:
  bool IsVertical() const override { return true; }
};

class TdxRichEditHorizontalScrollBackwardHotZone : public TdxRichEditAutoScrollerHotZone {
 public:
  using TdxRichEditAutoScrollerHotZone::TdxRichEditAutoScrollerHotZone;
  bool CanActivate(const TPoint& AMousePosition) const override;
  TRect CalculateHotZoneBounds() const override;
  int32_t CalculateScrollOffset(const TdxMouseEventArgs& AArgs) const override;

 protected:
  bool IsVertical() const override { return false; }
};

class TdxRichEditHorizontalScrollForwardHotZone : public TdxRichEditAutoScrollerHotZone {
 public:
  using TdxRichEditAutoScrollerHotZone::TdxRichEditAutoScrollerHotZone;
  bool CanActivate(const TPoint& AMousePosition) const override;
  TRect CalculateHotZoneBounds() const override;
  int32_t CalculateScrollOffset(const TdxMouseEventArgs& AArgs) const override;

 protected:
  bool IsVertical() const override { return false; }
};

// Scrolls the view every 100 ms while a gesture that allows it holds the pointer in a band at
// an edge of the view; the gesture then continues at the new scroll position. Activated by the
// mouse controller at each switch into such a state, deactivated at every switch.
class TdxAutoScroller {
 public:
  explicit TdxAutoScroller(TdxRichEditMouseController* AController);
  virtual ~TdxAutoScroller() = default;

  bool IsActive() const { return FIsActive; }
  TdxAutoScrollerHotZone* ActiveHotZone() const { return FActiveHotZone; }
  const std::vector<std::unique_ptr<TdxAutoScrollerHotZone>>& HotZones() const { return FHotZones; }
  TdxControlTimer& Timer() { return FTimer; }

  void Activate(const TPoint& AMousePosition);
  void Deactivate();
  // After a mouse move (layout units of the view).
  void HandleMouseMove(const TPoint& APoint);
  // After a drag-over that reached the state.
  void DoMouseMove(const TPoint& APoint);
  void Suspend() { StopTimer(); }
  void Resume() { StartTimer(); }

 protected:
  virtual void CreateHotZones();
  virtual void StartTimer();
  virtual void StopTimer();

 private:
  TdxAutoScrollerHotZone* FindZone(const TPoint& APoint) const;
  void OnTick();

  TdxRichEditMouseController* FController;  // not owned
  bool FIsActive = false;
  TdxControlTimer FTimer;
  std::vector<std::unique_ptr<TdxAutoScrollerHotZone>> FHotZones;
  TdxAutoScrollerHotZone* FActiveHotZone = nullptr;  // one of FHotZones
};
