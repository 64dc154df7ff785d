#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/ShiftState.h"
#include "spreadsheet/view/SpreadSheetCellViewInfo.h"

class TdxSpreadSheetControl;

enum class TdxSpreadSheetMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// What lies under a point: flags, the element hit and its data. HitPoint is in the control's
// client coordinates, ActualHitPoint in the layout's unzoomed ones.
class TdxSpreadSheetCustomHitTest {
 public:
  virtual ~TdxSpreadSheetCustomHitTest() = default;

  void Calculate(const TPoint& AHitPoint);
  void Clear();
  void Recalculate() { Calculate(FHitPoint); }
  TdxSpreadSheetCursor GetCursor(const TPoint& APoint);

  const TPoint& HitPoint() const { return FHitPoint; }
  const TPoint& ActualHitPoint() const { return FActualHitPoint; }
  void SetActualHitPoint(const TPoint& AValue) { FActualHitPoint = AValue; }
  TdxSpreadSheetCustomCellViewInfo* HitObject() const { return FHitObject; }
  void SetHitObject(TdxSpreadSheetCustomCellViewInfo* AValue) { FHitObject = AValue; }
  int32_t HitObjectData() const { return FHitObjectData; }
  void SetHitObjectData(int32_t AValue) { FHitObjectData = AValue; }
  uint32_t HitCode() const { return FHitCode; }
  bool GetHitCode(uint32_t AFlag) const { return (FHitCode & AFlag) != 0; }
  void SetHitCode(uint32_t AFlag, bool AValue) {
    if (AValue)
      FHitCode |= AFlag;
    else
      FHitCode &= ~AFlag;
  }

 protected:
  virtual void CalculateActualHitPoint() { FActualHitPoint = FHitPoint; }
  virtual void DoCalculate() {}

 private:
  uint32_t FHitCode = 0;
  TdxSpreadSheetCustomCellViewInfo* FHitObject = nullptr;  // not owned
  int32_t FHitObjectData = 0;
  TPoint FHitPoint{0, 0};
  TPoint FActualHitPoint{0, 0};
};

// The worksheet's hit flags.
namespace dxSpreadSheetHitCode {
inline constexpr uint32_t HitAtBackground = 1;
inline constexpr uint32_t HitAtColumnHeader = 2;
inline constexpr uint32_t HitAtRowHeader = 4;
inline constexpr uint32_t HitAtResizeArea = 8;
inline constexpr uint32_t HitAtCell = 16;
inline constexpr uint32_t HitAtFrozenPaneSeparator = 32;
inline constexpr uint32_t HitAtContainer = 64;
inline constexpr uint32_t HitAtContainerSelection = 128;
inline constexpr uint32_t HitAtExpandButton = 256;
inline constexpr uint32_t HitAtGroup = 512;
inline constexpr uint32_t HitAtGroupingArea = 1024;
inline constexpr uint32_t HitAtHyperlink = 2048;
inline constexpr uint32_t HitAtSelectionFrame = 4096;
}  // namespace dxSpreadSheetHitCode

// The common base of the controllers that the control hands its input to. The entry points
// bring client positions to unzoomed ones (x * 100 / zoom, cut toward zero).
class TdxSpreadSheetCustomController {
 public:
  explicit TdxSpreadSheetCustomController(TdxSpreadSheetControl* AControl) : FControl(AControl) {}
  virtual ~TdxSpreadSheetCustomController();
  TdxSpreadSheetCustomController(const TdxSpreadSheetCustomController&) = delete;
  TdxSpreadSheetCustomController& operator=(const TdxSpreadSheetCustomController&) = delete;

  TdxSpreadSheetControl* Control() const { return FControl; }
  TdxSpreadSheetCustomCellViewInfo* PressedObject() const { return FPressedObject; }
  virtual TdxSpreadSheetCustomHitTest* GetHitTest() { return nullptr; }
  virtual int32_t GetZoomFactor() const { return 100; }
  TdxSpreadSheetCursor GetCursor(const TPoint& APoint);

  void MouseDown(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX, int32_t AY);
  void MouseMove(const TShiftState& AShift, int32_t AX, int32_t AY);
  void MouseUp(TdxSpreadSheetMouseButton AButton, const TShiftState& AShift, int32_t AX, int32_t AY);
  int32_t ToUnzoomed(int32_t AValue) const;

 protected:
  virtual void DoMouseDown(TdxSpreadSheetMouseButton, const TShiftState&, int32_t, int32_t) {
    UpdateStates();
  }
  virtual void DoMouseMove(const TShiftState&, int32_t, int32_t) { UpdateStates(); }
  virtual void DoMouseUp(TdxSpreadSheetMouseButton, const TShiftState&, int32_t, int32_t) { UpdateStates(); }
  virtual void UpdateStates() {}
  void SetPressedObject(TdxSpreadSheetCustomCellViewInfo* AValue) { FPressedObject = AValue; }

  TdxSpreadSheetControl* FControl;                             // not owned
  TdxSpreadSheetCustomCellViewInfo* FPressedObject = nullptr;  // not owned
};
