#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/graphics/TextMeasure.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

// The device mapping a drawing step changes for its duration: the window origin and extent of a
// canvas in logical units. The views implement it over their painters.
class IdxDeviceMapping {
 public:
  virtual ~IdxDeviceMapping() = default;
  virtual TPoint WindowOrigin() const = 0;
  virtual void SetWindowOrigin(const TPoint& AValue) = 0;
  virtual TSize WindowExtent() const = 0;
  virtual void SetWindowExtent(const TSize& AValue) = 0;
};

// The whole mapping of a device context: map mode, viewport extent and the device's resolution on
// top of the window origin and extent.
class IdxDeviceContextMapping : public IdxDeviceMapping {
 public:
  static constexpr int32_t MM_TEXT = 1;
  static constexpr int32_t MM_HIMETRIC = 3;
  static constexpr int32_t MM_ANISOTROPIC = 8;

  virtual int32_t MapMode() const = 0;
  virtual void SetMapMode(int32_t AValue) = 0;
  virtual TSize ViewportExtent() const = 0;
  virtual void SetViewportExtent(const TSize& AValue) = 0;
  virtual float DpiX() const = 0;
  virtual float DpiY() const = 0;
};

// An affine world transform: x' = M11 x + M21 y + DX, y' = M12 x + M22 y + DY.
struct TdxGraphicsMatrix {
  float M11 = 1, M12 = 0, M21 = 0, M22 = 1, DX = 0, DY = 0;
  bool operator==(const TdxGraphicsMatrix&) const = default;
};

// A canvas whose drawing units are set by a page unit and scale and a world transform, over a
// device context.
class IdxLayoutGraphics : public IdxDeviceContextMapping {
 public:
  virtual TdxGraphicUnit PageUnit() const = 0;
  virtual void SetPageUnit(TdxGraphicUnit AValue) = 0;
  virtual float PageScale() const = 0;
  virtual void SetPageScale(float AValue) = 0;
  virtual TdxGraphicsMatrix Transform() const = 0;
  virtual void SetTransform(const TdxGraphicsMatrix& AValue) = 0;
  virtual void ResetTransform() { SetTransform({}); }
};

// Maps a viewport of device pixels to logical units of ADpi for a drawing step, through the
// anisotropic map mode, and puts the old mapping back when destroyed.
class TdxHdcDpiModifier {
 public:
  TdxHdcDpiModifier(IdxDeviceContextMapping& AGraphics, const TSize& AViewPort, int32_t ADpi);
  virtual ~TdxHdcDpiModifier() { Restore(); }
  TdxHdcDpiModifier(const TdxHdcDpiModifier&) = delete;
  TdxHdcDpiModifier& operator=(const TdxHdcDpiModifier&) = delete;

  virtual int32_t Dpi() const { return FDpi; }

 protected:
  virtual void Apply();
  virtual void Restore();

 private:
  IdxDeviceContextMapping& FGraphics;  // not owned
  TSize FViewPort;
  int32_t FDpi;
  int32_t FOldMapMode = 0;
  TSize FOldWindowExtent;
  TSize FOldViewportExtent;
  bool FApplied = false;
};

// Makes one drawing unit of a canvas one layout unit of a converter for a drawing step.
class TdxGraphicsToLayoutUnitsModifier {
 public:
  TdxGraphicsToLayoutUnitsModifier(IdxLayoutGraphics& AGraphics,
                                   const TdxDocumentLayoutUnitConverter& AUnitConverter);
  ~TdxGraphicsToLayoutUnitsModifier();
  TdxGraphicsToLayoutUnitsModifier(const TdxGraphicsToLayoutUnitsModifier&) = delete;
  TdxGraphicsToLayoutUnitsModifier& operator=(const TdxGraphicsToLayoutUnitsModifier&) = delete;

 private:
  IdxLayoutGraphics& FGraphics;                          // not owned
  const TdxDocumentLayoutUnitConverter& FUnitConverter;  // not owned
  TdxGraphicUnit FOldUnit;
  float FOldScale;
  TdxGraphicsMatrix FOldMatrix;
  std::unique_ptr<TdxHdcDpiModifier> FHdcDpiModifier;
};

// Moves the window origin for a drawing step and puts it back when destroyed.
class TdxHdcOriginModifier {
 public:
  enum class TMode : uint8_t { Replace = 0, Combine = 1 };

  TdxHdcOriginModifier(IdxDeviceMapping& AGraphics, const TPoint& ANewOrigin, float AZoomFactor,
                       TMode AMode = TMode::Replace);
  ~TdxHdcOriginModifier() { Restore(); }
  TdxHdcOriginModifier(const TdxHdcOriginModifier&) = delete;
  TdxHdcOriginModifier& operator=(const TdxHdcOriginModifier&) = delete;

 protected:
  void Restore() { FGraphics.SetWindowOrigin(FOldOrigin); }
  void SetHDCOrigin(const TPoint& ANewOrigin, float AZoomFactor, TMode AMode);

 private:
  IdxDeviceMapping& FGraphics;
  TPoint FOldOrigin;
};

// Zooms a canvas by shrinking its window extent; puts the extent back when destroyed.
class TdxHdcZoomModifier {
 public:
  TdxHdcZoomModifier(IdxDeviceMapping& AGraphics, float AZoomFactor);
  ~TdxHdcZoomModifier() { Restore(); }
  TdxHdcZoomModifier(const TdxHdcZoomModifier&) = delete;
  TdxHdcZoomModifier& operator=(const TdxHdcZoomModifier&) = delete;

 protected:
  void Restore() { FGraphics.SetWindowExtent(FOldWindowExtent); }
  void ZoomHDC(float AZoomFactor);

 private:
  IdxDeviceMapping& FGraphics;
  TSize FOldWindowExtent;
};

// A solid pen of a colour and a width, with an optional dash pattern; a value.
class TdxGPColorPen {
 public:
  explicit TdxGPColorPen(TdxAlphaColor AColor, float AWidth = 1.0f) : FColor(AColor), FWidth(AWidth) {}

  TdxAlphaColor Color() const { return FColor; }
  float Width() const { return FWidth; }
  bool HasPattern() const { return FHasPattern; }
  const std::vector<float>& DashPattern() const { return FDashPattern; }
  // An empty pattern changes nothing.
  void SetDashPattern(const std::vector<float>& AValue);
  void Assign(const TdxGPColorPen& ASource) { *this = ASource; }

  int32_t GetHashCode() const;
  bool Equals(const TdxGPColorPen& AOther) const;

 private:
  TdxAlphaColor FColor;
  float FWidth;
  bool FHasPattern = false;
  std::vector<float> FDashPattern;
};

enum class TdxLinearGradientMode : uint8_t {
  Horizontal = 0,
  Vertical = 1,
  ForwardDiagonal = 2,
  BackwardDiagonal = 3
};

// A linear gradient over a rectangle from one colour to another; a value.
class TdxLinearGradientBrush {
 public:
  TdxLinearGradientBrush(const TRect& ABounds, TdxAlphaColor AColor1, TdxAlphaColor AColor2,
                         TdxLinearGradientMode AMode)
      : FBounds(ABounds), FColor1(AColor1), FColor2(AColor2), FLinearGradientMode(AMode) {}

  const TRect& Bounds() const { return FBounds; }
  TdxAlphaColor Color1() const { return FColor1; }
  TdxAlphaColor Color2() const { return FColor2; }
  TdxLinearGradientMode LinearGradientMode() const { return FLinearGradientMode; }
  // A bell-shaped blend: colour 2 peaks at AFocus (0..1) with AScale (0..1) of its strength.
  void SetSigmaBellShape(float AFocus, float AScale);
  float BellFocus() const { return FFocus; }
  float BellScale() const { return FScale; }
  bool HasBellShape() const { return FHasBellShape; }
  // The colour at a fraction (0..1) along the gradient.
  TdxAlphaColor ColorAt(float AFraction) const;

 private:
  TRect FBounds;
  TdxAlphaColor FColor1;
  TdxAlphaColor FColor2;
  TdxLinearGradientMode FLinearGradientMode;
  bool FHasBellShape = false;
  float FFocus = 1;
  float FScale = 1;
};

namespace GraphicsHelpers {
constexpr size_t MaxMeasuredTextLength = platform::MaxMeasuredTextLength;
// See platform::AdjustMeasuredTextWidth.
TSizeF AdjustMeasuredTextSize(const TSizeF& AMeasured);
TSize AdjustMeasuredTextSizeInt(const TSizeF& AMeasured);
}  // namespace GraphicsHelpers
