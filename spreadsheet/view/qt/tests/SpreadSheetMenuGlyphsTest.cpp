#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <vector>

#include "platform/graphics/Font.h"
#include "spreadsheet/view/qt/SpreadSheetMenuGlyphs.h"

// Every picture the menus name is drawn: 16 x 16, with ink on a transparent ground (not a filled
// square), and no two alike; a name nobody draws gives no picture.
TEST(dxSpreadSheetMenuGlyph, EveryNamedPictureIsDrawnAndTellsItsItemApart) {
  platform::EnsureGuiApplication();
  const String names[] = {
      u"DXSPREADSHEET_POPUPMENU_GLYPH_INSERTSHEET",   u"DXSPREADSHEET_POPUPMENU_GLYPH_REMOVESHEET",
      u"DXSPREADSHEET_POPUPMENU_GLYPH_PROTECTION",    u"DXSPREADSHEET_POPUPMENU_GLYPH_CUT",
      u"DXSPREADSHEET_POPUPMENU_GLYPH_COPY",          u"DXSPREADSHEET_POPUPMENU_GLYPH_PASTE",
      u"DXSPREADSHEET_POPUPMENU_GLYPH_MERGE",         u"DXSPREADSHEET_POPUPMENU_GLYPH_UNMERGE",
      u"DXSPREADSHEET_POPUPMENU_GLYPH_FORMATCELLS",   u"DXSPREADSHEET_POPUPMENU_GLYPH_EDITCOMMENT",
      u"DXSPREADSHEET_POPUPMENU_GLYPH_INSERTCOMMENT", u"DXSPREADSHEET_POPUPMENU_GLYPH_DELETECOMMENT",
      u"DXSPREADSHEET_POPUPMENU_GLYPH_HYPERLINK",     u"DXSPREADSHEET_POPUPMENU_GLYPH_DELETEHYPERLINK",
      u"DXSPREADSHEET_POPUPMENU_GLYPH_BRINGTOFRONT",  u"DXSPREADSHEET_POPUPMENU_GLYPH_SENDTOBACK"};
  std::vector<QImage> drawn;
  for (const String& name : names) {
    SCOPED_TRACE(platform::ToUtf8(name));
    const QImage image = dxSpreadSheetMenuGlyphImage(name);
    ASSERT_EQ(image.size(), QSize(16, 16));
    int32_t ink = 0;
    int32_t ground = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) (qAlpha(image.pixel(x, y)) > 128 ? ink : ground) += 1;
    EXPECT_GE(ink, 16) << "the picture is drawn";
    EXPECT_GE(ground, 16) << "the picture is not a filled square";
    for (const QImage& other : drawn) EXPECT_NE(image, other);
    drawn.push_back(image);
    const QIcon icon = dxSpreadSheetMenuGlyph(name);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16, 16).toImage().convertToFormat(image.format()), image);
    // At 32 pixels the picture is drawn anew at that size, not the small one scaled up: it keeps
    // the small one's shape (every 2 x 2 block's mean near its pixel) with edges of its own.
    const QImage large = icon.pixmap(32, 32).toImage().convertToFormat(image.format());
    ASSERT_EQ(large.size(), QSize(32, 32));
    int32_t sharper = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int mean = (qAlpha(large.pixel(2 * x, 2 * y)) + qAlpha(large.pixel(2 * x + 1, 2 * y)) +
                          qAlpha(large.pixel(2 * x, 2 * y + 1)) + qAlpha(large.pixel(2 * x + 1, 2 * y + 1))) /
                         4;
        EXPECT_NEAR(mean, qAlpha(image.pixel(x, y)), 200) << x << "," << y;
        sharper += large.pixel(2 * x, 2 * y) != large.pixel(2 * x + 1, 2 * y + 1) ? 1 : 0;
      }
    EXPECT_GT(sharper, 0);
  }
  for (const String& none : {String(), String(u"DXSPREADSHEET_POPUPMENU_GLYPH_NOSUCH")}) {
    EXPECT_TRUE(dxSpreadSheetMenuGlyphImage(none).isNull());
    EXPECT_TRUE(dxSpreadSheetMenuGlyph(none).isNull());
  }
}

// The list of names draws a function's and a defined name's picture in the one colour it is
// given: every opaque pixel is that colour, and the two pictures differ.
TEST(dxSpreadSheetAutoCompleteGlyph, FunctionsAndNamesAreDrawnInTheOneColourGiven) {
  platform::EnsureGuiApplication();
  for (const QColor colour : {QColor(Qt::black), QColor(0x20, 0x80, 0xE0), QColor(0xF0, 0xF0, 0xF0)}) {
    SCOPED_TRACE(colour.name().toStdString());
    std::vector<QImage> drawn;
    for (const bool function : {true, false}) {
      SCOPED_TRACE(function);
      const QImage image =
          dxSpreadSheetAutoCompleteGlyphImage(function, colour).convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(image.size(), QSize(16, 16));
      int32_t ink = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const QRgb pixel = image.pixel(x, y);
          if (qAlpha(pixel) < 255) continue;
          ++ink;
          EXPECT_EQ(pixel, colour.rgb()) << x << ", " << y;
        }
      EXPECT_GE(ink, 12) << "the picture is drawn";
      drawn.push_back(image);
      EXPECT_FALSE(dxSpreadSheetAutoCompleteGlyph(function, colour).isNull());
    }
    EXPECT_NE(drawn[0], drawn[1]);
  }
}
