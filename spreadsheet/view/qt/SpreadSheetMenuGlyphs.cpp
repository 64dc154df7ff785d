/*
 * Paints the small pictures of the context menu and of the suggestion list in code, with no image
 * resources. A menu glyph is looked up by name in a table of drawing functions, which combine a
 * few shared shapes on a grid of 16 by 16 units; the painter's scale turns that grid into pixels.
 * The suggestion glyphs are drawn in black and then tinted with the caller's colour. Finished
 * images are kept in static maps, so a repeated request does no painting.
 */
#include "spreadsheet/view/qt/SpreadSheetMenuGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>
#include <utility>

namespace {

// The drawings place one-unit lines at half coordinates: a vertical line at 1.5 covers the units 1
// to 2 exactly and stays sharp under antialiasing.
constexpr int kGlyphSize = 16;

const QColor kGlyphInk(0x40, 0x40, 0x40);
const QColor kGlyphPaper(Qt::white);
const QColor kGlyphBlue(0x2F, 0x6F, 0xBF);
const QColor kGlyphGreen(0x2E, 0x9E, 0x3E);
const QColor kGlyphRed(0xD0, 0x30, 0x30);
const QColor kGlyphYellow(0xE8, 0xC0, 0x40);

// The pen and brush stay set on the painter, and callers go on drawing with them, as GlyphPage
// does for its fold. Anything drawn later in another look has to set its own.
void GlyphOutline(QPainter& APainter, const QColor& AFill) {
  APainter.setPen(QPen(kGlyphInk, 1));
  APainter.setBrush(AFill);
}

// A sheet of paper with its top right corner folded.
void GlyphPage(QPainter& APainter, const QRectF& ARect) {
  const qreal fold = 3;
  QPainterPath page;
  page.moveTo(ARect.topLeft());
  page.lineTo(ARect.right() - fold, ARect.top());
  page.lineTo(ARect.right(), ARect.top() + fold);
  page.lineTo(ARect.bottomRight());
  page.lineTo(ARect.bottomLeft());
  page.closeSubpath();
  GlyphOutline(APainter, kGlyphPaper);
  APainter.drawPath(page);
  // The two edges of the fold: on a page at (2.5, 1.5) of 10 by 13 they run from (9.5, 1.5) down
  // to (9.5, 4.5) and on to (12.5, 4.5).
  APainter.drawLine(QPointF(ARect.right() - fold, ARect.top()),
                    QPointF(ARect.right() - fold, ARect.top() + fold));
  APainter.drawLine(QPointF(ARect.right() - fold, ARect.top() + fold),
                    QPointF(ARect.right(), ARect.top() + fold));
}

// A speech balloon with its tail at the bottom left.
void GlyphBalloon(QPainter& APainter) {
  QPainterPath balloon;
  balloon.addRoundedRect(QRectF(1.5, 1.5, 12, 8), 2, 2);
  QPainterPath tail;
  tail.moveTo(3.5, 9);
  tail.lineTo(3.5, 13.5);
  tail.lineTo(7.5, 9);
  tail.closeSubpath();
  GlyphOutline(APainter, kGlyphYellow);
  // Uniting the shapes removes the outline between them. The tail begins at y = 9, half a unit
  // inside the balloon that ends at 9.5, so the two overlap and become one.
  APainter.drawPath(balloon.united(tail));
}

// A small badge at the bottom right: a green plus or a red cross.
void GlyphBadge(QPainter& APainter, bool APlus) {
  // Flat caps end the strokes exactly at their points: the plus spans 9 to 15 both ways and stays
  // inside the 16 units. Drawn after the main shape, the badge lies on top of it.
  APainter.setPen(QPen(APlus ? kGlyphGreen : kGlyphRed, 2, Qt::SolidLine, Qt::FlatCap));
  const QPointF c(12, 12);
  if (APlus) {
    APainter.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
    APainter.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
  } else {
    APainter.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
    APainter.drawLine(c + QPointF(-2.5, 2.5), c + QPointF(2.5, -2.5));
  }
}

// Two rounded links of a chain, slanting up to the right.
void GlyphChain(QPainter& APainter) {
  // The turned coordinates have to be undone, since the picture for deleting a link draws its
  // badge afterwards and would otherwise get it rotated and displaced. Pen and brush come back
  // too.
  APainter.save();
  APainter.translate(8, 8);
  APainter.rotate(-45);
  APainter.setBrush(Qt::NoBrush);
  APainter.setPen(QPen(kGlyphBlue, 1.6));
  // Along the turned axis the links span -7 to 1 and -1 to 7; the shared two units in the middle
  // make them look joined.
  APainter.drawRoundedRect(QRectF(-7, -2.5, 8, 5), 2.5, 2.5);
  APainter.drawRoundedRect(QRectF(-1, -2.5, 8, 5), 2.5, 2.5);
  APainter.restore();
}

// A table of three by three cells in a frame.
void GlyphGrid(QPainter& APainter, const QColor& AFill) {
  GlyphOutline(APainter, AFill);
  APainter.drawRect(QRectF(1.5, 2.5, 13, 11));
  for (const qreal x : {5.5, 10.5}) APainter.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
  for (const qreal y : {6.5, 10.5}) APainter.drawLine(QPointF(1.5, y), QPointF(14.5, y));
}

// Two arrows on the middle line: pointing at each other or away from each other.
void GlyphArrows(QPainter& APainter, bool AInwards) {
  APainter.setPen(Qt::NoPen);
  APainter.setBrush(kGlyphBlue);
  for (const int side : {-1, 1}) {
    // Pointing inwards, the tips are at 6.5 and 9.5 with bases at 2.5 and 13.5; outwards, the tips
    // are at 1.5 and 14.5 with bases at 5.5 and 10.5.
    const qreal tipX = AInwards ? 8 + side * 1.5 : 8 + side * 6.5;
    const qreal baseX = AInwards ? 8 + side * 5.5 : 8 + side * 2.5;
    APainter.drawPolygon(QPolygonF{QPointF(tipX, 8.5), QPointF(baseX, 5), QPointF(baseX, 12)});
  }
}

// The names are the keys under which MenuGlyphImage searches; a name not in the table has no
// picture. A drawing function may count on a transparent ground and the 16-unit grid, but it has
// to set its pen and brush before it draws.
const std::map<String, std::function<void(QPainter&)>>& GlyphPictures() {
  static const std::map<String, std::function<void(QPainter&)>> pictures{
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_INSERTSHEET",
       [](QPainter& p) {
         GlyphPage(p, QRectF(2.5, 1.5, 10, 13));
         GlyphBadge(p, true);
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_REMOVESHEET",
       [](QPainter& p) {
         GlyphPage(p, QRectF(2.5, 1.5, 10, 13));
         GlyphBadge(p, false);
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_PROTECTION",
       [](QPainter& p) {
         p.setBrush(Qt::NoBrush);
         p.setPen(QPen(kGlyphInk, 1.6));
         // Qt measures arcs in sixteenths of a degree, so this is the upper half of the ellipse.
         // It ends at y = 6, where the two straight legs take over; they run to 8, and the body
         // drawn next from 7.5 covers their ends.
         p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
         p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
         p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
         GlyphOutline(p, kGlyphYellow);
         p.drawRect(QRectF(2.5, 7.5, 11, 7));
         p.setPen(QPen(kGlyphInk, 1.5));
         p.drawLine(QPointF(8, 10), QPointF(8, 12.5));
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_CUT",
       [](QPainter& p) {
         p.setPen(QPen(kGlyphInk, 1.3));
         p.drawLine(QPointF(4, 1), QPointF(10.5, 10.5));
         p.drawLine(QPointF(12, 1), QPointF(5.5, 10.5));
         p.setBrush(Qt::NoBrush);
         p.setPen(QPen(kGlyphRed, 1.6));
         p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
         p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_COPY",
       [](QPainter& p) {
         // The order makes the depth: the second page is filled with paper colour and hides the
         // corner of the first.
         GlyphPage(p, QRectF(1.5, 1.5, 8, 10));
         GlyphPage(p, QRectF(6.5, 4.5, 8, 10));
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_PASTE",
       [](QPainter& p) {
         GlyphOutline(p, QColor(0xB8, 0x86, 0x4B));
         p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
         GlyphOutline(p, QColor(0xA0, 0xA0, 0xA0));
         p.drawRect(QRectF(4.5, 1.5, 4, 2));
         GlyphPage(p, QRectF(6.5, 6.5, 8, 8));
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_MERGE",
       [](QPainter& p) {
         GlyphOutline(p, kGlyphPaper);
         p.drawRect(QRectF(0.5, 3.5, 15, 10));
         GlyphArrows(p, true);
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_UNMERGE",
       [](QPainter& p) {
         GlyphOutline(p, kGlyphPaper);
         p.drawRect(QRectF(0.5, 3.5, 15, 10));
         // Drawn with the pen that GlyphOutline left; GlyphArrows changes it, so the line has to
         // come before the arrows.
         p.drawLine(QPointF(8, 3.5), QPointF(8, 13.5));
         GlyphArrows(p, false);
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_FORMATCELLS",
       [](QPainter& p) {
         GlyphGrid(p, kGlyphPaper);
         p.setPen(Qt::NoPen);
         p.setBrush(kGlyphBlue);
         // Fills the middle cell just between the grid lines, which cover 5 to 6 and 10 to 11
         // across and 6 to 7 and 10 to 11 down.
         p.drawRect(QRectF(6, 7, 4, 3));
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_EDITCOMMENT",
       [](QPainter& p) {
         GlyphBalloon(p);
         p.setPen(QPen(kGlyphBlue, 2.2, Qt::SolidLine, Qt::FlatCap));
         p.drawLine(QPointF(8.5, 14.5), QPointF(14.5, 8.5));
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_INSERTCOMMENT",
       [](QPainter& p) {
         GlyphBalloon(p);
         GlyphBadge(p, true);
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_DELETECOMMENT",
       [](QPainter& p) {
         GlyphBalloon(p);
         GlyphBadge(p, false);
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_HYPERLINK", [](QPainter& p) { GlyphChain(p); }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_DELETEHYPERLINK",
       [](QPainter& p) {
         GlyphChain(p);
         GlyphBadge(p, false);
       }},
      // The filled square is the object the command moves: on top of the other, or under it.
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_BRINGTOFRONT",
       [](QPainter& p) {
         GlyphOutline(p, kGlyphPaper);
         p.drawRect(QRectF(1.5, 1.5, 9, 9));
         GlyphOutline(p, kGlyphBlue);
         p.drawRect(QRectF(5.5, 5.5, 9, 9));
       }},
      {u"DXSPREADSHEET_POPUPMENU_GLYPH_SENDTOBACK",
       [](QPainter& p) {
         // The same two squares in the same order as above, with the colours exchanged: the blue
         // one now comes first and loses the part from 5.5 to 10.5 to the white one.
         GlyphOutline(p, kGlyphBlue);
         p.drawRect(QRectF(1.5, 1.5, 9, 9));
         GlyphOutline(p, kGlyphPaper);
         p.drawRect(QRectF(5.5, 5.5, 9, 9));
       }},
  };
  return pictures;
}

}  // namespace

namespace {

// The picture drawn at AScale device pixels per unit of its 16-unit grid.
QImage MenuGlyphImage(const String& AName, int AScale) {
  // The scale is part of the key, as the two sizes of one glyph are separate drawings. An unknown
  // name returns a null image and leaves no entry.
  static std::map<std::pair<String, int>, QImage> cache;
  if (auto it = cache.find({AName, AScale}); it != cache.end()) return it->second;
  const auto& pictures = GlyphPictures();
  const auto picture = pictures.find(AName);
  if (picture == pictures.end()) return {};
  QImage image(kGlyphSize * AScale, kGlyphSize * AScale, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so the ground has to be cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // At scale 2 the same drawing fills 32 by 32 pixels with true detail, where enlarging the small
  // image would blur it.
  painter.scale(AScale, AScale);
  picture->second(painter);
  // The painter lets go of the image before it is copied into the cache.
  painter.end();
  return cache.emplace(std::make_pair(AName, AScale), image).first->second;
}

}  // namespace

QImage dxSpreadSheetMenuGlyphImage(const String& AName) { return MenuGlyphImage(AName, 1); }

QIcon dxSpreadSheetMenuGlyph(const String& AName) {
  const QImage image = MenuGlyphImage(AName, 1);
  // An unknown name gives an empty icon, which callers can tell by isNull.
  if (image.isNull()) return {};
  // A sharp picture at twice the size too, for large buttons and screens of two pixels per point.
  QIcon icon(QPixmap::fromImage(image));
  icon.addPixmap(QPixmap::fromImage(MenuGlyphImage(AName, 2)));
  return icon;
}

QImage dxSpreadSheetAutoCompleteGlyphImage(bool AFunction, const QColor& AColor) {
  static std::map<std::pair<bool, QRgb>, QImage> cache;
  const QRgb colour = AColor.rgb();  // the colour's alpha is not taken: the glyph is opaque ink
  // As the key has no alpha, colours that differ in nothing else share one image. A new text
  // colour, say after a change of palette, gets its own entry.
  if (auto it = cache.find({AFunction, colour}); it != cache.end()) return it->second;
  QImage image(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (AFunction) {
    // "fx": a hooked stem with its bar, and a cross; two pixels wide, so that the stem and the bar
    // are solid ink at this size.
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    QPainterPath stem;
    stem.moveTo(5, 14);
    stem.lineTo(5, 5.5);
    // Bends the top of the stem from (5, 5.5) over to the right, ending at (9, 2.5).
    stem.cubicTo(5, 3, 6.5, 2, 9, 2.5);
    painter.drawPath(stem);
    painter.drawLine(QPointF(2.5, 7), QPointF(8, 7));
    painter.drawLine(QPointF(9, 8.5), QPointF(14, 14));
    painter.drawLine(QPointF(14, 8.5), QPointF(9, 14));
  } else {
    // A label with its hole: a name given to cells.
    painter.drawPolygon(QPolygonF{QPointF(1.5, 4.5), QPointF(10, 4.5), QPointF(14.5, 8), QPointF(10, 11.5),
                                  QPointF(1.5, 11.5)});
    // The label has no fill, so its hole is drawn the other way round, as a solid dot; without a
    // pen the dot keeps its radius of 1.4.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(10, 8), 1.4, 1.4);
  }
  // The shape was drawn as coverage; the ink takes the one colour.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  // SourceIn keeps the new colour in proportion to the alpha already there: a fully covered pixel
  // becomes solid ink, a half covered one half transparent ink, and an empty one stays empty. The
  // smooth edges thus survive the tinting.
  painter.fillRect(image.rect(), QColor::fromRgb(colour));
  painter.end();
  return cache.emplace(std::pair{AFunction, colour}, image).first->second;
}

QIcon dxSpreadSheetAutoCompleteGlyph(bool AFunction, const QColor& AColor) {
  return QIcon(QPixmap::fromImage(dxSpreadSheetAutoCompleteGlyphImage(AFunction, AColor)));
}
