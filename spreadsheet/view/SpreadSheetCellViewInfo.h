#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"

namespace platform {
class Canvas;
}

class TdxSpreadSheetCustomHitTest;

// The mouse cursors the view asks for; the window maps them to the toolkit's.
enum class TdxSpreadSheetCursor : uint8_t {
  crDefault,
  crCross,
  crColumnSelect,
  crRowSelect,
  crColumnResize,
  crRowResize,
  crHandPoint,
  crSizeAll,
  crHorizontalSplit,
  crDrag,
  crNoDrop,
  crSizeNWSE,
  crSizeNESW,
  crSizeWE,
  crSizeNS,
  crRotate,            // over an object's rotation handle
  crRotating,          // while an object is rotated
  crRowSelectMirrored  // over a row header of a mirrored sheet: the arrow points up and right
};

// The base of every element of a view's layout: drawn in stages, hit-tested, asked for a cursor.
class TdxSpreadSheetCustomCellViewInfo {
 public:
  explicit TdxSpreadSheetCustomCellViewInfo(void* AOwner) : FOwner(AOwner) {}
  virtual ~TdxSpreadSheetCustomCellViewInfo() = default;
  TdxSpreadSheetCustomCellViewInfo(const TdxSpreadSheetCustomCellViewInfo&) = delete;
  TdxSpreadSheetCustomCellViewInfo& operator=(const TdxSpreadSheetCustomCellViewInfo&) = delete;

  void* Owner() const { return FOwner; }
  TdxSpreadSheetDrawingStage DrawingStage() const { return FDrawingStage; }

  virtual bool CanDraw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage);
  virtual void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage);
  virtual bool InitHitTest(TdxSpreadSheetCustomHitTest& /*AHitTest*/) { return false; }
  virtual TdxSpreadSheetCursor GetCursor(TdxSpreadSheetCustomHitTest& /*AHitTest*/) {
    return TdxSpreadSheetCursor::crDefault;
  }
  virtual void Offset(int32_t /*ADX*/, int32_t /*ADY*/) {}
  // Mirrors the element inside AClientBounds for a sheet laid out right to left.
  virtual void RightToLeftConversion(const TRect& /*AClientBounds*/) {}
  virtual void UpdateState() {}

 protected:
  virtual void DoDraw(platform::Canvas& /*ACanvas*/) {}
  // A handler of the control may draw the view info itself: true skips DoDraw for this stage.
  virtual bool DoCustomDraw(platform::Canvas& /*ACanvas*/) { return false; }

  void* FOwner;  // not owned
  TdxSpreadSheetDrawingStage FDrawingStage = TdxSpreadSheetDrawingStage::dsFirst;
};

inline constexpr TRect dxUnboundedRect{
    std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
    std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};

TRect dxIntersectRect(const TRect& A, const TRect& B);
TRect dxUnionRect(const TRect& A, const TRect& B);
TRect dxOffsetRect(const TRect& R, int32_t ADX, int32_t ADY);
TRect dxInflateRect(const TRect& R, int32_t AD);
// R mirrored inside AClient (left and right edges exchanged about the client's middle); the empty
// rectangle (0, 0, 0, 0) stays as it is.
TRect dxMirrorRect(const TRect& R, const TRect& AClient);
bool dxPointInRect(const TRect& R, const TPoint& P);
TRectF dxToRectF(const TRect& R);
// Whether any part of R lies inside the canvas's clip.
bool dxRectVisible(const platform::Canvas& ACanvas, const TRect& R);

// An element with bounds, a clip rectangle and a lazy calculation.
class TdxSpreadSheetCellViewInfo : public TdxSpreadSheetCustomCellViewInfo {
 public:
  using TdxSpreadSheetCustomCellViewInfo::TdxSpreadSheetCustomCellViewInfo;

  const TRect& Bounds() {
    Calculate();
    return FBounds;
  }
  const TRect& ClipRect() const { return FClipRect; }
  const TRect& ScreenClipRect() const { return FScreenClipRect; }
  bool Visible() const { return FVisible; }
  bool Calculated() const { return FCalculated; }
  const TdxSpreadSheetDrawingStages& SupportedDrawingStages() const { return FSupportedDrawingStages; }

  void SetBounds(const TRect& ABounds);
  virtual void SetBounds(const TRect& ABounds, const TRect& AScreenClipRect);
  void Calculate() {
    if (!FCalculated) DoCalculate();
  }
  void Recalculate() {
    FCalculated = false;
    Calculate();
  }
  virtual bool IsPermanent() const { return false; }

  bool CanDraw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage) override;
  bool InitHitTest(TdxSpreadSheetCustomHitTest& AHitTest) override;
  void Offset(int32_t ADX, int32_t ADY) override;
  void RightToLeftConversion(const TRect& AClientBounds) override;

 protected:
  virtual void UpdateClipRect();
  virtual void DoCalculate();

  TRect FBounds{0, 0, 0, 0};
  TRect FClipRect{0, 0, 0, 0};
  TRect FScreenClipRect = dxUnboundedRect;
  bool FCalculated = false;
  bool FVisible = false;
  TdxSpreadSheetDrawingStages FSupportedDrawingStages{TdxSpreadSheetDrawingStage::dsFirst};
};

// An owning list of view infos, drawn in two stages: every element in the first, then every
// element in the second.
class TdxSpreadSheetCellViewInfoList {
 public:
  virtual ~TdxSpreadSheetCellViewInfoList() = default;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetCellViewInfo* Items(int32_t AIndex) const {
    TdxSpreadSheetCellViewInfo* item = FItems[static_cast<size_t>(AIndex)].get();
    item->Calculate();
    return item;
  }
  TdxSpreadSheetCellViewInfo* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  TdxSpreadSheetCellViewInfo* Add(std::unique_ptr<TdxSpreadSheetCellViewInfo> AItem);
  // Frees the elements that are not permanent; the permanent ones stay, in their order.
  virtual void Clear();
  void Draw(platform::Canvas& ACanvas);
  void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage);
  bool CalculateHitTest(TdxSpreadSheetCustomHitTest& AHitTest, bool AReverse = false);
  void Offset(int32_t ADX, int32_t ADY);
  void RightToLeftConversion(const TRect& AClientBounds);
  void UpdateState();

 protected:
  std::vector<std::unique_ptr<TdxSpreadSheetCellViewInfo>> FItems;
};
