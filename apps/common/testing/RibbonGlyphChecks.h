#pragma once

// What the programs' ribbon tests check of a glyph.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// A glyph is drawn for the pixels it shows at: at twice the device pixels it comes as a picture
// of twice the pixels (a picture kept at one size comes no larger and is scaled up soft), at 16
// and 32 pixels alike, and it is not empty.
inline void ExpectSharpGlyph(const QIcon& AIcon, const QString& AItem) {
  SCOPED_TRACE(AItem.toStdString());
  ASSERT_FALSE(AIcon.isNull()) << "no glyph";
  for (int size : {16, 32}) {
    const QImage single = AIcon.pixmap(QSize(size, size), 1.0).toImage();
    const QImage doubled = AIcon.pixmap(QSize(size, size), 2.0).toImage();
    EXPECT_EQ(single.size(), QSize(size, size));
    EXPECT_EQ(doubled.size(), QSize(2 * size, 2 * size));
    int ink = 0;
    for (int y = 0; y < single.height(); ++y)
      for (int x = 0; x < single.width(); ++x) ink += qAlpha(single.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(ink, size) << "an empty glyph at " << size;
  }
}
