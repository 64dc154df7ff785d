#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "richedit/model/utils/GraphicsHelpers.h"

namespace {

class GraphicsHelpersTestMapping : public IdxDeviceMapping {
 public:
  TPoint WindowOrigin() const override { return Origin; }
  void SetWindowOrigin(const TPoint& AValue) override { Origin = AValue; }
  TSize WindowExtent() const override { return Extent; }
  void SetWindowExtent(const TSize& AValue) override { Extent = AValue; }
  TPoint Origin{10, 20};
  TSize Extent{1000, 600};
};

}  // namespace

TEST(TdxHdcModifiers, ChangeTheMappingForTheirLifetimeAndNestStrictly) {
  GraphicsHelpersTestMapping mapping;
  {
    TdxHdcZoomModifier zoom(mapping, 2);
    EXPECT_EQ(mapping.Extent, (TSize{500, 300}));
    {
      TdxHdcOriginModifier replace(mapping, {100, 50}, 2);
      EXPECT_EQ(mapping.Origin, (TPoint{-50, -25}));
      TdxHdcOriginModifier combine(mapping, {100, 50}, 2, TdxHdcOriginModifier::TMode::Combine);
      // The old origin, scaled, is added: -25 + round(-25 / 2), the half going to the even -12.
      EXPECT_EQ(mapping.Origin, (TPoint{-75, -37}));
    }
    EXPECT_EQ(mapping.Origin, (TPoint{10, 20}));
  }
  EXPECT_EQ(mapping.Extent, (TSize{1000, 600}));
}

TEST(TdxGPColorPen, EqualityAndHashFollowColourWidthAndPattern) {
  TdxGPColorPen a(0xFF112233u, 2), b(0xFF112233u, 2);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  b.SetDashPattern({});
  EXPECT_FALSE(b.HasPattern());
  EXPECT_TRUE(a.Equals(b));
  b.SetDashPattern({3, 1});
  EXPECT_FALSE(a.Equals(b));
  a.SetDashPattern({3, 2});
  EXPECT_FALSE(a.Equals(b));
  a.SetDashPattern({3, 1});
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(TdxGPColorPen(0xFF112233u, 1)));
}

TEST(GraphicsHelpers, MeasuredWidthsWithAFractionGrowByOne) {
  EXPECT_EQ(GraphicsHelpers::AdjustMeasuredTextSize({50.0f, 12.5f}), (TSizeF{50.0f, 12.5f}));
  EXPECT_EQ(GraphicsHelpers::AdjustMeasuredTextSize({50.25f, 12}), (TSizeF{51.25f, 12}));
  EXPECT_EQ(GraphicsHelpers::AdjustMeasuredTextSizeInt({10.3f, 12.5f}), (TSize{11, 12}));
  TdxLinearGradientBrush brush({0, 0, 10, 10}, 0xFF000000u, 0xFFFFFFFFu, TdxLinearGradientMode::Vertical);
  EXPECT_EQ(brush.ColorAt(0), 0xFF000000u);
  EXPECT_EQ(brush.ColorAt(1), 0xFFFFFFFFu);
  brush.SetSigmaBellShape(0.5f, 1);
  EXPECT_EQ(brush.ColorAt(0.5f), 0xFFFFFFFFu);
  EXPECT_LT(brush.ColorAt(0) & 0xFF, 0x40u);
}

namespace {

class GraphicsHelpersTestCanvas : public IdxLayoutGraphics {
 public:
  TPoint WindowOrigin() const override { return Origin; }
  void SetWindowOrigin(const TPoint& AValue) override { Origin = AValue; }
  TSize WindowExtent() const override { return Extent; }
  void SetWindowExtent(const TSize& AValue) override { Extent = AValue; }
  int32_t MapMode() const override { return Mode; }
  void SetMapMode(int32_t AValue) override { Mode = AValue; }
  TSize ViewportExtent() const override { return Viewport; }
  void SetViewportExtent(const TSize& AValue) override { Viewport = AValue; }
  float DpiX() const override { return ResolutionX; }
  float DpiY() const override { return ResolutionY; }
  TdxGraphicUnit PageUnit() const override { return Unit; }
  void SetPageUnit(TdxGraphicUnit AValue) override { Unit = AValue; }
  float PageScale() const override { return Scale; }
  void SetPageScale(float AValue) override { Scale = AValue; }
  TdxGraphicsMatrix Transform() const override { return Matrix; }
  void SetTransform(const TdxGraphicsMatrix& AValue) override {
    if (RefuseTransform) throw platform::InvalidOperationException(u"refused");
    Matrix = AValue;
  }

  TPoint Origin{0, 0};
  TSize Extent{1, 1};
  int32_t Mode = IdxDeviceContextMapping::MM_TEXT;
  TSize Viewport{1, 1};
  float ResolutionX = 96, ResolutionY = 120;
  TdxGraphicUnit Unit = TdxGraphicUnit::guPixel;
  float Scale = 1;
  TdxGraphicsMatrix Matrix{2, 0, 0, 2, 5, 7};
  bool RefuseTransform = false;
};

}  // namespace

TEST(TdxHdcDpiModifier, MapsTheViewportToTheDpiAndPutsTheMappingBack) {
  struct Case {
    float DpiX, DpiY;
    TSize Expected;
  };
  // A device without a resolution counts as a 96-DPI screen instead of dividing by zero.
  for (const Case& c : {Case{96, 120, {12800, 10240}}, Case{95.6f, 0, {12800, 12800}}}) {
    GraphicsHelpersTestCanvas canvas;
    canvas.ResolutionX = c.DpiX;
    canvas.ResolutionY = c.DpiY;
    {
      TdxHdcDpiModifier modifier(canvas, {4096, 4096}, 300);
      EXPECT_EQ(modifier.Dpi(), 300);
      EXPECT_EQ(canvas.Mode, IdxDeviceContextMapping::MM_ANISOTROPIC);
      EXPECT_EQ(canvas.Extent, c.Expected);
      EXPECT_EQ(canvas.Viewport, (TSize{4096, 4096}));
    }
    EXPECT_EQ(canvas.Mode, IdxDeviceContextMapping::MM_TEXT);
    EXPECT_EQ(canvas.Extent, (TSize{1, 1}));
    EXPECT_EQ(canvas.Viewport, (TSize{1, 1}));
  }
}

TEST(TdxGraphicsToLayoutUnitsModifier, SetsTheConvertersUnitsAndRestoresEvenWhenTheCanvasRefuses) {
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    GraphicsHelpersTestCanvas canvas;
    const auto converter = TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Twip, 96);
    {
      TdxGraphicsToLayoutUnitsModifier modifier(canvas, *converter);
      EXPECT_EQ(canvas.Unit, TdxGraphicUnit::guPoint);
      EXPECT_FLOAT_EQ(canvas.Scale, 0.05f);
      EXPECT_EQ(canvas.Matrix, TdxGraphicsMatrix{});
      // 1440 logical units per inch over the 96 and 120 DPI device.
      EXPECT_EQ(canvas.Extent, (TSize{61440, 49152}));
      canvas.RefuseTransform = refuse;
    }
    EXPECT_EQ(canvas.Unit, TdxGraphicUnit::guPixel);
    EXPECT_FLOAT_EQ(canvas.Scale, 1);
    EXPECT_EQ(canvas.Extent, (TSize{1, 1}));
    EXPECT_EQ(canvas.Matrix, refuse ? TdxGraphicsMatrix{} : (TdxGraphicsMatrix{2, 0, 0, 2, 5, 7}));
  }
}
