#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "richedit/layout/LayoutExporter.h"
#include "richedit/model/utils/Exceptions.h"

TEST(TdxDocumentLayoutExporter, BackgroundLayersAnswerTheLastTouchingItem) {
  TdxDocumentLayoutExporter exporter(nullptr);
  const TdxAlphaColor red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00;
  exporter.SetBackColor(red, {0, 0, 10, 10});
  exporter.SetBackColor(blue, {5, 5, 20, 20});
  struct Case {
    TRect Rect;
    TdxAlphaColor Expected;
  };
  const std::vector<Case> cases = {
      {{6, 6, 7, 7}, blue},      // both touch: the last added wins
      {{1, 1, 2, 2}, red},       // only the first
      {{21, 21, 22, 22}, 0},     // outside the layer
      {{20, 20, 30, 30}, blue},  // an edge that only touches counts
      {{-5, -5, 0, 0}, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rect.Left);
    EXPECT_EQ(exporter.GetBackgroundLayersBackColor(c.Rect), c.Expected);
  }
  // An upper layer answers first; where it has nothing, the layer below does.
  exporter.PushBackgroundLayer();
  exporter.SetBackColor(green, {0, 0, 3, 3});
  EXPECT_EQ(exporter.GetBackgroundLayersBackColor({1, 1, 2, 2}), green);
  EXPECT_EQ(exporter.GetBackgroundLayersBackColor({6, 6, 7, 7}), blue);
  exporter.PopBackgroundLayer();
  EXPECT_EQ(exporter.GetBackgroundLayersBackColor({1, 1, 2, 2}), red);
}

TEST(TdxDocumentLayoutExporter, CellColourWinsUnlessItMeansNoColour) {
  TdxDocumentLayoutExporter exporter(nullptr);
  exporter.SetBackColor(0xFF112233, {0, 0, 10, 10});
  for (TdxAlphaColor none : {0u, 0x00FFFFFFu}) {
    exporter.SetCurrentCellBackColor(none);
    EXPECT_EQ(exporter.GetActualBackColor({1, 1, 2, 2}), 0xFF112233u);
  }
  exporter.SetCurrentCellBackColor(0xFFABCDEF);
  EXPECT_EQ(exporter.GetActualBackColor({1, 1, 2, 2}), 0xFFABCDEFu);
}

TEST(TdxDocumentLayoutExporter, ThePageLayerCannotBePopped) {
  TdxDocumentLayoutExporter exporter(nullptr);
  EXPECT_THROW(exporter.PopBackgroundLayer(), EdxRichEditException);
  EXPECT_EQ(exporter.BackgroundLayerCount(), 1);
}

TEST(TdxDocumentLayoutExporter, ClipCalculationIntersectsUnlessUnbounded) {
  const float inf = std::numeric_limits<float>::infinity();
  const TdxRectF unbounded{-inf, -inf, inf, inf};
  const TdxRectF clip{0, 0, 100, 100};
  EXPECT_EQ(TdxDocumentLayoutExporter::CalculateClipBounds(unbounded, {10, 10, 200, 50}),
            (TdxRectF{10, 10, 200, 50}));
  EXPECT_EQ(TdxDocumentLayoutExporter::CalculateClipBounds(clip, {10, 10, 200, 50}),
            (TdxRectF{10, 10, 100, 50}));
  EXPECT_EQ(TdxDocumentLayoutExporter::CalculateClipBounds(clip, {200, 200, 300, 300}), TdxRectF());
}

TEST(SplitSpaceBoxCharacterBounds, PartsShareTheWidthAndTheLastEndsAtTheRightEdge) {
  struct Case {
    int32_t Width;
    int32_t Count;
    std::vector<int32_t> Widths;
  };
  const std::vector<Case> cases = {{10, 3, {3, 3, 4}}, {2, 3, {0, 1, 1}}, {9, 3, {3, 3, 3}},
                                   {7, 1, {7}},        {0, 2, {0, 0}},    {5, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Width * 100 + c.Count);
    const std::vector<TRect> parts = SplitSpaceBoxCharacterBounds({100, 5, 100 + c.Width, 15}, c.Count);
    std::vector<int32_t> widths;
    int32_t expectedLeft = 100;
    for (const TRect& part : parts) {
      EXPECT_EQ(part.Left, expectedLeft);
      EXPECT_EQ(part.Top, 5);
      EXPECT_EQ(part.Bottom, 15);
      expectedLeft = part.Right;
      widths.push_back(part.Width());
    }
    EXPECT_EQ(widths, c.Widths);
    if (!parts.empty()) {
      EXPECT_EQ(parts.back().Right, 100 + c.Width);
    }
  }
}
