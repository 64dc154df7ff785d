#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

namespace platform {
class Canvas;
}

// The desktop colours the rules and comments fall back to. The model runs headless and fixes
// them to the usual light theme.
inline constexpr TColor dxSpreadSheetWindowColor = 0xFFFFFF;      // window background
inline constexpr TColor dxSpreadSheetWindowTextColor = 0x000000;  // window text
inline constexpr TColor dxSpreadSheetInfoColor = 0xE1FFFF;        // tooltip background

// A colour (red in the low byte) as the opaque ARGB of a canvas; clDefault and clNone give
// ADefault's.
uint32_t dxSpreadSheetColorToArgb(TColor AColor, TColor ADefault = dxSpreadSheetWindowTextColor);

// A horizontal gradient from AColor1 (left) to AColor2 (right), and a one-pixel frame just inside
// a rectangle; colours are ARGB.
void dxSpreadSheetFillHorizontalGradient(platform::Canvas& ACanvas, const TRect& ABounds, uint32_t AColor1,
                                         uint32_t AColor2);
void dxSpreadSheetFrameRect(platform::Canvas& ACanvas, const TRect& ABounds, uint32_t AColor);

// The two stages a cell is painted in: the data bar under the text, the icon over it.
enum class TdxSpreadSheetDrawingStage : uint8_t { dsFirst, dsSecond };
using TdxSpreadSheetDrawingStages = platform::Set<TdxSpreadSheetDrawingStage, 8>;

// Where a display style's data bar and icon go inside one cell, and their painting.
class TdxSpreadSheetConditionalFormattingStyleViewInfo {
 public:
  // The icons' edge at 100 %, in pixels.
  static constexpr int32_t IconSize = 16;

  explicit TdxSpreadSheetConditionalFormattingStyleViewInfo(TdxSpreadSheetCellDisplayStyle* AStyle,
                                                            float AScaleFactor = 1);
  virtual ~TdxSpreadSheetConditionalFormattingStyleViewInfo() = default;

  // The colour behind the axis pattern; clDefault: white.
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor AValue) { FBackgroundColor = AValue; }
  TdxSpreadSheetCellDataBar& DataBar() const { return FStyle->DataBar(); }
  const TRect& DataBarAxisBounds() const { return FDataBarAxisBounds; }
  const TRect& DataBarBounds() const { return FDataBarBounds; }
  const TRect& IconBounds() const { return FIconBounds; }
  float ScaleFactor() const { return FScaleFactor; }
  TdxSpreadSheetCellDisplayStyle* Style() const { return FStyle; }
  // What remains of the content rectangle for the cell text.
  const TRect& TextRect() const { return FTextRect; }
  bool UseRightToLeftLayout() const { return FUseRightToLeftLayout; }
  void SetUseRightToLeftLayout(bool AValue) { FUseRightToLeftLayout = AValue; }
  // dsFirst when there is a bar to paint, dsSecond when there is an icon.
  TdxSpreadSheetDrawingStages SupportedDrawingStages() const;

  void Calculate(const TRect& ABounds) { Calculate(ABounds, ABounds); }
  void Calculate(const TRect& ABounds, const TRect& AContentBounds);
  void Draw(platform::Canvas& ACanvas);
  virtual void Draw(platform::Canvas& ACanvas, TdxSpreadSheetDrawingStage AStage);
  virtual void Offset(const TPoint& ADelta);

 protected:
  virtual void CalculateDataBarBounds(const TRect& ABounds);
  virtual void CalculateIconBounds(TRect& ATextRect);

 private:
  TColor FBackgroundColor = clDefault;
  TRect FDataBarAxisBounds;
  TRect FDataBarBounds;
  TRect FIconBounds;
  float FScaleFactor;
  TdxSpreadSheetCellDisplayStyle* FStyle;  // not owned
  TRect FTextRect;
  bool FUseRightToLeftLayout = false;
};
