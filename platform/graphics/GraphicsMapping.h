#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"

class TdxGraphics;

namespace platform {

// The page units of a canvas, in the order the layout converters name them.
enum class GraphicsUnit : uint8_t {
  World = 0,
  Display = 1,
  Pixel = 2,
  Point = 3,
  Inch = 4,
  Document = 5,
  Millimeter = 6
};

// An affine world transform: x' = M11 x + M21 y + DX, y' = M12 x + M22 y + DY.
struct GraphicsMatrix {
  float M11 = 1, M12 = 0, M21 = 0, M22 = 1, DX = 0, DY = 0;
  bool operator==(const GraphicsMatrix&) const = default;
};

// The three mapping steps of the engine's canvas (the device context's map mode, window and
// viewport; the page unit and scale; the world transform) without a toolkit type in sight, so
// that engine code can set up a drawing step on a canvas it only holds.
class GraphicsMapping {
 public:
  virtual ~GraphicsMapping() = default;

  // The mapping of a canvas, which is not owned and must outlive the mapping.
  static std::unique_ptr<GraphicsMapping> Create(TdxGraphics& AGraphics);
  // The mapping of a canvas of its own, on a transparent offscreen picture of AWidth x AHeight
  // pixels at ADpi: for measuring, previews and tests. Sizes must lie in 1..16384 and ADpi in
  // 1..9600; others raise the argument error.
  static std::unique_ptr<GraphicsMapping> CreateOffscreen(int32_t AWidth, int32_t AHeight, float ADpi);

  virtual TdxGraphics& Graphics() const = 0;

  virtual TPoint WindowOrigin() const = 0;
  virtual void SetWindowOrigin(const TPoint& AValue) = 0;
  virtual TSize WindowExtent() const = 0;
  virtual void SetWindowExtent(const TSize& AValue) = 0;
  // The map mode as TdxGraphics numbers it (MM_TEXT, MM_ANISOTROPIC...).
  virtual int32_t MapMode() const = 0;
  virtual void SetMapMode(int32_t AValue) = 0;
  virtual TSize ViewportExtent() const = 0;
  virtual void SetViewportExtent(const TSize& AValue) = 0;
  virtual float DpiX() const = 0;
  virtual float DpiY() const = 0;

  virtual GraphicsUnit PageUnit() const = 0;
  virtual void SetPageUnit(GraphicsUnit AValue) = 0;
  virtual float PageScale() const = 0;
  virtual void SetPageScale(float AValue) = 0;
  virtual GraphicsMatrix Transform() const = 0;
  virtual void SetTransform(const GraphicsMatrix& AValue) = 0;

  // Where a point of the canvas's world lands in device pixels under the whole present mapping.
  virtual TPointF WorldToDevice(const TPointF& APoint) const = 0;
};

}  // namespace platform
