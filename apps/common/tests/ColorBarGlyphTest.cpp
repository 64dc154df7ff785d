#include <gtest/gtest.h>

#include "apps/common/ColorBarGlyph.h"

TEST(dxPaintColorBarGlyph, TheColourFillsTheBottomEightRowsUnderTheImage) {
  // A button image: transparent but for a black dot at (4, 4) and one at (10, 28), on the bar.
  QImage button(32, 32, QImage::Format_ARGB32);
  button.fill(Qt::transparent);
  button.setPixel(4, 4, qRgb(0, 0, 0));
  button.setPixel(10, 28, qRgb(0, 0, 0));
  const QImage glyph = dxPaintColorBarGlyph(button, QColor(255, 0, 0));
  ASSERT_EQ(glyph.size(), QSize(32, 32));
  EXPECT_DOUBLE_EQ(glyph.devicePixelRatio(), 2.0);
  for (const int y : {23, 24, 31}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(glyph.pixelColor(0, y) == QColor(255, 0, 0), y >= 24);
    EXPECT_EQ(glyph.pixelColor(31, y) == QColor(255, 0, 0), y >= 24);
  }
  EXPECT_EQ(glyph.pixelColor(10, 28), QColor(0, 0, 0)) << "the image lies over the bar";
  EXPECT_EQ(glyph.pixelColor(4, 4), QColor(0, 0, 0));
  EXPECT_EQ(glyph.pixelColor(20, 10).alpha(), 0) << "above the bar only the image";
  // Without an image the bar alone.
  const QImage bare = dxPaintColorBarGlyph(QImage(), QColor(0, 0, 255));
  EXPECT_EQ(bare.pixelColor(16, 30), QColor(0, 0, 255));
  EXPECT_EQ(bare.pixelColor(16, 10).alpha(), 0);
}
