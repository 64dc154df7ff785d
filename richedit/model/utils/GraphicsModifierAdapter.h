#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/graphics/GraphicsMapping.h"
#include "richedit/model/utils/GraphicsHelpers.h"

class TdxGraphics;

// Lets the scoped mapping modifiers (dpi, layout units, origin, zoom) work on the engine's
// canvas: the canvas's device mapping, page unit and scale and world transform, which the
// graphics layer shows without toolkit types, seen through the interface the modifiers are
// written against. The canvas is not owned and must outlive the adapter and every modifier
// applied through it.
class TdxGraphicsModifierAdapter : public IdxLayoutGraphics {
 public:
  explicit TdxGraphicsModifierAdapter(TdxGraphics& AGraphics);
  ~TdxGraphicsModifierAdapter() override;
  TdxGraphicsModifierAdapter(const TdxGraphicsModifierAdapter&) = delete;
  TdxGraphicsModifierAdapter& operator=(const TdxGraphicsModifierAdapter&) = delete;

  // An adapter over a canvas of its own, on a transparent offscreen picture of AWidth x AHeight
  // pixels at ADpi: for previews, measuring and tests. Sizes must lie in 1..16384 and ADpi in
  // 1..9600; others raise the argument error.
  static std::unique_ptr<TdxGraphicsModifierAdapter> CreateOffscreen(int32_t AWidth, int32_t AHeight,
                                                                     float ADpi);

  TdxGraphics& Graphics() const { return FMapping->Graphics(); }

  // IdxDeviceMapping
  TPoint WindowOrigin() const override;
  void SetWindowOrigin(const TPoint& AValue) override;
  TSize WindowExtent() const override;
  void SetWindowExtent(const TSize& AValue) override;
  // IdxDeviceContextMapping
  int32_t MapMode() const override;
  void SetMapMode(int32_t AValue) override;
  TSize ViewportExtent() const override;
  void SetViewportExtent(const TSize& AValue) override;
  float DpiX() const override;
  float DpiY() const override;
  // IdxLayoutGraphics
  TdxGraphicUnit PageUnit() const override;
  void SetPageUnit(TdxGraphicUnit AValue) override;
  float PageScale() const override;
  void SetPageScale(float AValue) override;
  TdxGraphicsMatrix Transform() const override;
  void SetTransform(const TdxGraphicsMatrix& AValue) override;

  // Where a point of the canvas's world lands in device pixels under the whole present mapping.
  TPointF WorldToDevice(const TPointF& APoint) const;

 private:
  explicit TdxGraphicsModifierAdapter(std::unique_ptr<platform::GraphicsMapping> AMapping);

  std::unique_ptr<platform::GraphicsMapping> FMapping;
};
