#pragma once

// What the programs' ribbon tests check of a glyph.

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <vector>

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

// A menu item's glyph, where it has one, is not empty.
inline void ExpectMenuGlyphsNotEmpty(const QMenu& AMenu, const QString& AItem) {
  for (QAction* action : AMenu.actions()) {
    if (action->menu() != nullptr)
      ExpectMenuGlyphsNotEmpty(*action->menu(), AItem + QStringLiteral(" / ") + action->text());
    if (action->icon().isNull()) continue;
    SCOPED_TRACE((AItem + QStringLiteral(" / ") + action->text()).toStdString());
    // At its own size: a gallery's preview may be wider than high.
    const QIcon& icon = action->icon();
    const QImage image = icon.pixmap(icon.actualSize(QSize(256, 256)), 1.0).toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(ink, 8) << "an empty menu glyph";
  }
}

// The picture of a ribbon's active tab as the screen shows it, written to APath as a PNG for a
// look (an artifact of the run, compared with nothing), and what it shows of the items: every
// item standing on the screen that has a glyph shows it there, which is to say the screen's
// picture of the item differs from the item drawn again without its glyph. The menus the items
// drop down have no empty glyph. Answers how many items were seen showing their glyphs.
inline int ExpectShownGlyphs(QWidget& ARibbon, const std::vector<QToolButton*>& AItems, const QString& APath,
                             const QString& ATab) {
  SCOPED_TRACE(ATab.toStdString());
  const QPixmap shot = ARibbon.grab();
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(APath, "PNG")) << APath.toStdString();
  const QImage screen = shot.toImage();
  const qreal ratio = shot.devicePixelRatio();
  int shown = 0;
  for (QToolButton* button : AItems) {
    if (button->menu() != nullptr)
      ExpectMenuGlyphsNotEmpty(*button->menu(), ATab + QStringLiteral(" / ") + button->text());
    if (!button->isVisibleTo(&ARibbon) || button->icon().isNull() || button->width() <= 0 ||
        button->height() <= 0)
      continue;
    SCOPED_TRACE(button->text().isEmpty() ? button->toolTip().toStdString() : button->text().toStdString());
    const QRect area(button->mapTo(&ARibbon, QPoint(0, 0)), button->size());
    const QImage on = screen.copy(QRect((area.topLeft() * ratio), (area.size() * ratio)));
    const QIcon icon = button->icon();
    button->setIcon(QIcon());
    const QImage off = ARibbon.grab(area).toImage();
    button->setIcon(icon);
    EXPECT_EQ(on.size(), off.size());
    int differing = 0;
    for (int y = 0; y < std::min(on.height(), off.height()); ++y)
      for (int x = 0; x < std::min(on.width(), off.width()); ++x)
        differing += on.pixel(x, y) != off.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 16) << "the glyph does not show on the screen";
    ++shown;
  }
  return shown;
}
