#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsMapping.h"

namespace {

class TdxGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApplication();
    Image = QImage(200, 200, QImage::Format_ARGB32);
    Image.fill(Qt::white);
  }

  // The bounding box of every pixel that is not white.
  QRect Ink() const {
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x)
        if (Image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
  }

  QImage Image;
};

}  // namespace

TEST_F(TdxGraphicsTest, ClipsOfTheCanvasAndTheDeviceContextBothLimitDrawing) {
  {
    TdxGraphics graphics(&Image);
    graphics.SetClip(QRect(10, 10, 100, 100));
    graphics.SetClipHdc(QRect(50, 0, 0, 200));  // 0 wide: the device context keeps no clip
    EXPECT_FALSE(graphics.HasHdcClip());
    graphics.SetClipHdc(QRect(50, 0, 100, 200));
    graphics.ExcludeClip(QRectF(60, 10, 10, 100));
    EXPECT_EQ(graphics.ClipBounds(), QRectF(QPointF(10, 10), QPointF(110, 110)));
    graphics.Painter().fillRect(QRect(0, 0, 200, 200), Qt::black);
  }
  EXPECT_EQ(Ink(), QRect(QPoint(50, 10), QPoint(109, 109)));
  EXPECT_EQ(Image.pixel(65, 50), qRgb(255, 255, 255));
  EXPECT_EQ(Image.pixel(55, 50), qRgb(0, 0, 0));
}

TEST_F(TdxGraphicsTest, ClipStatesRestoreWhatWasThere) {
  TdxGraphics graphics(&Image);
  // An empty rectangle saves nothing and restoring it changes nothing.
  graphics.SetClip(QRect(0, 0, 40, 40));
  TdxGraphics::TClipState empty = graphics.SaveStateAndSetClip(QRect(5, 5, 0, 10));
  graphics.SetClip(QRect(0, 0, 20, 20));
  graphics.RestoreClipState(empty);
  EXPECT_EQ(graphics.ClipBounds(), QRectF(QPointF(0, 0), QPointF(20, 20)));
  EXPECT_FALSE(graphics.HasHdcClip());

  // A device context without a clip gets none back, so drawing after the step is not cut off.
  TdxGraphics::TClipState state = graphics.SaveStateAndSetClip(QRect(5, 5, 10, 10));
  EXPECT_TRUE(graphics.HasHdcClip());
  EXPECT_EQ(graphics.ClipBounds(), QRectF(QPointF(5, 5), QPointF(15, 15)));
  graphics.RestoreClipState(state);
  EXPECT_FALSE(graphics.HasHdcClip());
  EXPECT_EQ(graphics.ClipBounds(), QRectF(QPointF(0, 0), QPointF(20, 20)));
  EXPECT_FALSE(state.HasRegion || state.HasRgn);

  graphics.Save();
  graphics.SetClip(QRect(1, 1, 2, 2));
  graphics.MultiplyTransform(QTransform::fromTranslate(7, 0));
  graphics.Restore();
  EXPECT_EQ(graphics.ClipBounds(), QRectF(QPointF(0, 0), QPointF(20, 20)));
  EXPECT_TRUE(graphics.Transform().isIdentity());
  EXPECT_THROW(graphics.Restore(), platform::GraphicsException);
}

TEST_F(TdxGraphicsTest, MappingGoesThroughWorldPageAndDeviceContext) {
  TdxGraphics graphics(&Image);
  graphics.SetMapMode(TdxGraphics::MM_ANISOTROPIC);
  graphics.SetWindowExtent({200, 100});
  graphics.SetViewportExtent({100, 100});
  graphics.SetWindowOrigin({10, 0});
  graphics.SetPageUnit(platform::GraphicsUnit::Inch);
  graphics.SetPageScale(0.5f);
  graphics.MultiplyTransform(QTransform::fromTranslate(1, 1));
  // (1 + 1) inch-halves at 96 DPI = 96 logical units, then the window: (96 - 10) / 2 across, 96 down.
  const QPointF device = graphics.WorldToDevice().map(QPointF(1, 1));
  EXPECT_DOUBLE_EQ(device.x(), 43);
  EXPECT_DOUBLE_EQ(device.y(), 96);
  EXPECT_THROW(graphics.SetPageScale(0), platform::GraphicsException);
  EXPECT_THROW(graphics.SetTransform(QTransform(0, 0, 0, 0, 0, 0)), platform::GraphicsException);
}

// The toolkit-free mapping reads and writes the canvas it is made over, not a copy of its state.
TEST_F(TdxGraphicsTest, AMappingOverACanvasSharesItsState) {
  TdxGraphics graphics(&Image);
  std::unique_ptr<platform::GraphicsMapping> mapping = platform::GraphicsMapping::Create(graphics);
  EXPECT_EQ(&mapping->Graphics(), &graphics);
  graphics.SetMapMode(TdxGraphics::MM_ANISOTROPIC);
  graphics.SetWindowExtent({200, 100});
  mapping->SetViewportExtent({100, 100});
  mapping->SetWindowOrigin({10, 0});
  mapping->SetPageUnit(platform::GraphicsUnit::Inch);
  mapping->SetPageScale(0.5f);
  mapping->SetTransform({1, 0, 0, 1, 1, 1});
  EXPECT_EQ(mapping->MapMode(), TdxGraphics::MM_ANISOTROPIC);
  EXPECT_EQ(mapping->WindowExtent(), (TSize{200, 100}));
  EXPECT_EQ(graphics.ViewportExtent(), QSize(100, 100));
  EXPECT_EQ(graphics.WindowOrigin(), QPoint(10, 0));
  EXPECT_EQ(graphics.PageUnit(), platform::GraphicsUnit::Inch);
  EXPECT_FLOAT_EQ(graphics.PageScale(), 0.5f);
  EXPECT_EQ(graphics.Transform(), QTransform::fromTranslate(1, 1));
  // The same point as through the canvas's own mapping.
  EXPECT_EQ(mapping->WorldToDevice({1, 1}), (TPointF{43, 96}));
}

TEST_F(TdxGraphicsTest, PolygonsFillByTheirModeAndRefuseMissingInput) {
  // A five-pointed star: its centre is inside by the winding rule only.
  const std::vector<QPointF> star{{100, 10}, {153, 180}, {15, 75}, {185, 75}, {47, 180}};
  const QBrush brush(Qt::black);
  for (platform::FillMode mode : {platform::FillMode::Alternate, platform::FillMode::Winding}) {
    Image.fill(Qt::white);
    {
      TdxGraphics graphics(&Image);
      graphics.FillPolygon(&brush, star, mode);
    }
    EXPECT_EQ(Image.pixel(100, 105) == qRgb(0, 0, 0), mode == platform::FillMode::Winding);
    EXPECT_EQ(Image.pixel(100, 30), qRgb(0, 0, 0));
  }
  TdxGraphics graphics(&Image);
  const QPen pen(Qt::black);
  struct Case {
    const QPen* Pen;
    const QBrush* Brush;
    std::vector<QPointF> Points;
  };
  for (const Case& c : {Case{nullptr, &brush, star}, Case{&pen, nullptr, star}, Case{&pen, &brush, {}}}) {
    try {
      if (c.Pen) graphics.FillPolygon(c.Brush, c.Points);
      if (!c.Pen || c.Points.empty()) graphics.DrawLines(c.Pen, c.Points);
      ADD_FAILURE() << "no exception";
    } catch (const platform::GraphicsException& e) {
      EXPECT_EQ(e.Status(), platform::GraphicsStatus::InvalidParameter);
    }
  }
}

TEST_F(TdxGraphicsTest, VerticalTextStaysInItsRectangleUnderAnOffsetWorld) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(14);
  for (int angle : {90, 270}) {
    for (double offset : {0.0, 40.0}) {
      SCOPED_TRACE(angle * 1000 + offset);
      Image.fill(Qt::white);
      {
        TdxGraphics graphics(&Image);
        graphics.SetTransform(QTransform::fromTranslate(offset, 0));
        graphics.DrawVString(u"Wide text", font, QBrush(Qt::black), QRect(20, 20, 30, 150),
                             Qt::AlignLeft | Qt::AlignTop, angle);
        EXPECT_EQ(graphics.Transform(), QTransform::fromTranslate(offset, 0));
      }
      const QRect ink = Ink();
      ASSERT_FALSE(ink.isEmpty());
      // The text runs down or up the tall rectangle, one pixel of slack on each side.
      EXPECT_TRUE(QRect(19 + static_cast<int>(offset), 19, 33, 153).contains(ink))
          << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
      EXPECT_GT(ink.height(), ink.width());
    }
  }
}

TEST_F(TdxGraphicsTest, TextSizesWidenFractionsAndMeasureAtMost65535Units) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  const String text = u"Measured text";
  const QSizeF raw = QFontMetricsF(font)
                         .boundingRect(QRectF(0, 0, 1000, 1e9), 0, QString::fromUtf16(text.data(), 13))
                         .size();
  const QSizeF size = TdxGraphics::CalcTextSize(text, font, 0, 1000);
  EXPECT_FLOAT_EQ(static_cast<float>(size.width()),
                  static_cast<float>(raw.width()) + (raw.width() != std::trunc(raw.width()) ? 1 : 0));
  bool cropped = true;
  EXPECT_EQ(TdxGraphics::CalcTextSize(text, font, 0, 1000, 5, cropped), size);
  EXPECT_FALSE(cropped);
  const String longest(65535, u'i');
  EXPECT_EQ(TdxGraphics::CalcTextSize(longest + u"WWWW", font, 0, 0),
            TdxGraphics::CalcTextSize(longest, font, 0, 0));
  EXPECT_EQ(TdxGraphics::CalcTextSizeInt(text, font, 0, 1000).width(), std::lround(size.width()));
}

TEST_F(TdxGraphicsTest, ABorrowedPainterKeepsItsPlacementAndClipAndIsHandedBackAsItCame) {
  QPainter painter(&Image);
  painter.translate(10, 10);
  painter.setClipRect(QRect(0, 0, 50, 50));
  {
    TdxGraphics graphics(painter);
    EXPECT_TRUE(graphics.HasHdcClip());
    graphics.Painter().fillRect(QRect(20, 20, 100, 100), Qt::black);
  }
  EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(10, 10));
  EXPECT_TRUE(painter.hasClipping());
  painter.end();
  EXPECT_EQ(Ink(), QRect(QPoint(30, 30), QPoint(59, 59)));
}

TEST_F(TdxGraphicsTest, RectangularClipsCutExactlyAndATurnedOneStaysAPolygon) {
  const struct {
    const char* Name;
    std::function<void(TdxGraphics&)> Clip;
    QRect Ink;
  } cases[] = {
      {"one rectangle", [](TdxGraphics& G) { G.SetClip(QRectF(10, 20, 30, 40)); }, QRect(10, 20, 30, 40)},
      {"two intersected",
       [](TdxGraphics& G) {
         G.SetClip(QRectF(10, 10, 100, 100));
         G.IntersectClip(QRectF(50, 60, 100, 100));
       },
       QRect(QPoint(50, 60), QPoint(109, 109))},
      {"with the device context's",
       [](TdxGraphics& G) {
         G.SetClip(QRectF(0, 0, 100, 100));
         G.SetClipHdc(QRect(30, 40, 100, 100));
       },
       QRect(QPoint(30, 40), QPoint(99, 99))},
      {"in a scaled world",
       [](TdxGraphics& G) {
         G.SetTransform(QTransform::fromScale(2, 2));
         G.SetClip(QRectF(5, 5, 10, 10));
       },
       QRect(10, 10, 20, 20)},
      {"disjoint",
       [](TdxGraphics& G) {
         G.SetClip(QRectF(0, 0, 10, 10));
         G.IntersectClip(QRectF(50, 50, 10, 10));
       },
       QRect()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Image.fill(Qt::white);
    {
      TdxGraphics graphics(&Image);
      c.Clip(graphics);
      graphics.Painter().fillRect(QRectF(-500, -500, 1000, 1000), Qt::black);
    }
    EXPECT_EQ(Ink(), c.Ink);
  }
  // A square turned by 45 degrees clips as the diamond it is, not as its bounding box.
  Image.fill(Qt::white);
  {
    TdxGraphics graphics(&Image);
    graphics.SetTransform(QTransform().translate(100, 100).rotate(45));
    graphics.SetClip(QRectF(-30, -30, 60, 60));
    graphics.Painter().fillRect(QRectF(-500, -500, 1000, 1000), Qt::black);
  }
  const QRect box = Ink();
  EXPECT_NEAR(box.width(), 85, 2);
  EXPECT_EQ(Image.pixel(box.left() + 2, box.top() + 2), qRgb(255, 255, 255));
  EXPECT_EQ(Image.pixel(100, 100), qRgb(0, 0, 0));
}

// A paint of a band of rows and a caret elsewhere: the painter's clip is a region of two
// rectangles, and a rectangle clipped inside it draws only where both reach, fractional edges
// taking the pixels the rectangle takes alone.
TEST_F(TdxGraphicsTest, ARectangleClippedInsideARegionOfSeveralRectanglesDrawsWhereBothReach) {
  const QRegion repainted = QRegion(QRect(0, 50, 200, 30)) + QRegion(QRect(120, 150, 4, 20));
  const struct {
    const char* Name;
    std::function<void(TdxGraphics&)> Clip;
    QRegion Ink;
  } cases[] = {
      {"no rectangle of its own", [](TdxGraphics&) {}, repainted},
      {"across the band", [](TdxGraphics& G) { G.SetClip(QRectF(20, 0, 40, 200)); },
       QRegion(QRect(20, 50, 40, 30))},
      {"over the caret only", [](TdxGraphics& G) { G.SetClip(QRectF(100, 140, 50, 50)); },
       QRegion(QRect(120, 150, 4, 20))},
      {"fractional edges", [](TdxGraphics& G) { G.SetClip(QRectF(20.4, 60.6, 30.2, 100)); },
       QRegion(QRect(QPoint(20, 61), QPoint(50, 79)))},
      {"outside both", [](TdxGraphics& G) { G.SetClip(QRectF(0, 100, 50, 20)); }, QRegion()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Image.fill(Qt::white);
    QPainter painter(&Image);
    painter.setClipRegion(repainted);
    {
      TdxGraphics graphics(painter);
      c.Clip(graphics);
      graphics.Painter().fillRect(QRectF(-500, -500, 1000, 1000), Qt::black);
    }
    painter.end();
    QRegion ink;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x)
        if (Image.pixel(x, y) != qRgb(255, 255, 255)) ink += QRect(x, y, 1, 1);
    EXPECT_EQ(ink, c.Ink);
  }
}
