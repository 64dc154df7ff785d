#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "richedit/model/utils/GraphicsModifierAdapter.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

namespace {

void ExpectDevicePoint(const TdxGraphicsModifierAdapter& AAdapter, TPointF AWorld, TPointF AExpected) {
  const TPointF device = AAdapter.WorldToDevice(AWorld);
  EXPECT_NEAR(device.X, AExpected.X, 1e-3);
  EXPECT_NEAR(device.Y, AExpected.Y, 1e-3);
}

}  // namespace

TEST(TdxGraphicsModifierAdapter, ReadsBackWhatItWritesIntoTheCanvas) {
  auto adapter = TdxGraphicsModifierAdapter::CreateOffscreen(200, 100, 120);
  EXPECT_FLOAT_EQ(adapter->DpiX(), 120);
  EXPECT_FLOAT_EQ(adapter->DpiY(), 120);
  adapter->SetMapMode(IdxDeviceContextMapping::MM_ANISOTROPIC);
  adapter->SetWindowOrigin({-7, 9});
  adapter->SetWindowExtent({300, 400});
  adapter->SetViewportExtent({150, 100});
  adapter->SetPageUnit(TdxGraphicUnit::guPoint);
  adapter->SetPageScale(0.5f);
  adapter->SetTransform({1, 0, 0, 2, 3, 4});
  EXPECT_EQ(adapter->MapMode(), IdxDeviceContextMapping::MM_ANISOTROPIC);
  EXPECT_EQ(adapter->WindowOrigin(), (TPoint{-7, 9}));
  EXPECT_EQ(adapter->WindowExtent(), (TSize{300, 400}));
  EXPECT_EQ(adapter->ViewportExtent(), (TSize{150, 100}));
  EXPECT_EQ(adapter->PageUnit(), TdxGraphicUnit::guPoint);
  EXPECT_FLOAT_EQ(adapter->PageScale(), 0.5f);
  EXPECT_EQ(adapter->Transform(), (TdxGraphicsMatrix{1, 0, 0, 2, 3, 4}));
  adapter->ResetTransform();
  EXPECT_EQ(adapter->Transform(), TdxGraphicsMatrix{});
}

TEST(TdxGraphicsModifierAdapter, NestedModifiersMapTheCanvasAndPutItBack) {
  auto adapter = TdxGraphicsModifierAdapter::CreateOffscreen(400, 400, 96);
  ExpectDevicePoint(*adapter, {100, 100}, {100, 100});
  {
    // 192 logical units per inch on a 96 dpi picture: half size.
    TdxHdcDpiModifier dpi(*adapter, {1000, 1000}, 192);
    EXPECT_EQ(adapter->WindowExtent(), (TSize{2000, 2000}));
    ExpectDevicePoint(*adapter, {100, 100}, {50, 50});
    {
      TdxHdcOriginModifier origin(*adapter, {40, 20}, 1);
      ExpectDevicePoint(*adapter, {100, 100}, {70, 60});
      {
        TdxHdcZoomModifier zoom(*adapter, 2);
        ExpectDevicePoint(*adapter, {100, 100}, {140, 120});
      }
      ExpectDevicePoint(*adapter, {100, 100}, {70, 60});
    }
    ExpectDevicePoint(*adapter, {100, 100}, {50, 50});
  }
  EXPECT_EQ(adapter->MapMode(), IdxDeviceContextMapping::MM_TEXT);
  ExpectDevicePoint(*adapter, {100, 100}, {100, 100});
}

TEST(TdxGraphicsModifierAdapter, LayoutUnitsForADrawingStepAndTheOldStateAfter) {
  auto adapter = TdxGraphicsModifierAdapter::CreateOffscreen(400, 400, 96);
  adapter->SetPageUnit(TdxGraphicUnit::guInch);
  adapter->SetTransform({1, 0, 0, 1, 1, 2});
  const TPointF before = adapter->WorldToDevice({1, 1});
  EXPECT_NEAR(before.X, 192, 1e-3);  // (1 + 1) inches at 96 dpi
  {
    auto pixels = TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Pixel, 96);
    TdxGraphicsToLayoutUnitsModifier modifier(*adapter, *pixels);
    EXPECT_EQ(adapter->PageUnit(), pixels->GetGraphicsPageUnit());
    EXPECT_EQ(adapter->Transform(), TdxGraphicsMatrix{});
    ExpectDevicePoint(*adapter, {25, 30}, {25, 30});  // one layout unit is one pixel
  }
  EXPECT_EQ(adapter->PageUnit(), TdxGraphicUnit::guInch);
  EXPECT_EQ(adapter->Transform(), (TdxGraphicsMatrix{1, 0, 0, 1, 1, 2}));
  ExpectDevicePoint(*adapter, {1, 1}, before);
}

TEST(TdxGraphicsModifierAdapter, AnOffscreenCanvasOutsideItsLimitsIsRefused) {
  EXPECT_THROW(TdxGraphicsModifierAdapter::CreateOffscreen(0, 10, 96), platform::ArgumentException);
  EXPECT_THROW(TdxGraphicsModifierAdapter::CreateOffscreen(10, 16385, 96), platform::ArgumentException);
  EXPECT_THROW(TdxGraphicsModifierAdapter::CreateOffscreen(10, 10, 0), platform::ArgumentException);
  EXPECT_THROW(TdxGraphicsModifierAdapter::CreateOffscreen(10, 10, 9601), platform::ArgumentException);
}
