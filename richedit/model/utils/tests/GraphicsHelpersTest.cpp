#include <gtest/gtest.h>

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
  EXPECT_EQ(GraphicsHelpers::AdjustMeasuredTextSize({50.0f, 12.5f}), (TdxSizeF{50.0f, 12.5f}));
  EXPECT_EQ(GraphicsHelpers::AdjustMeasuredTextSize({50.25f, 12}), (TdxSizeF{51.25f, 12}));
  EXPECT_EQ(GraphicsHelpers::AdjustMeasuredTextSizeInt({10.3f, 12.5f}), (TSize{11, 12}));
  TdxLinearGradientBrush brush({0, 0, 10, 10}, 0xFF000000u, 0xFFFFFFFFu, TdxLinearGradientMode::Vertical);
  EXPECT_EQ(brush.ColorAt(0), 0xFF000000u);
  EXPECT_EQ(brush.ColorAt(1), 0xFFFFFFFFu);
  brush.SetSigmaBellShape(0.5f, 1);
  EXPECT_EQ(brush.ColorAt(0.5f), 0xFFFFFFFFu);
  EXPECT_LT(brush.ColorAt(0) & 0xFF, 0x40u);
}
