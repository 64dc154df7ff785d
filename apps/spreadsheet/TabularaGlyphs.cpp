#include "apps/spreadsheet/TabularaGlyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>
#include <utility>

#include "apps/common/FormattingGlyphs.h"
#include "spreadsheet/view/qt/SpreadSheetMenuGlyphs.h"

namespace {

using namespace dxglyphs;

// A bar across the box (the cell's edge or middle) and two short lines of text beside it.
void VerticalAlignment(QPainter& APainter, int ABarY, int ATextTop) {
  APainter.setPen(QPen(kAccent, 1.5));
  APainter.drawLine(QPointF(1, ABarY + 0.5), QPointF(15, ABarY + 0.5));
  TextLines(APainter, {8, 6}, Qt::AlignHCenter, ATextTop, 3);
}

// A small sheet of two by two cells in the box's top left, the room right and below it for a
// sign of what happens to cells.
void Cells(QPainter& APainter) {
  APainter.setPen(QPen(kInk, 1));
  APainter.setBrush(Qt::white);
  APainter.drawRect(QRectF(1.5, 1.5, 10, 10));
  APainter.drawLine(QPointF(6.5, 1.5), QPointF(6.5, 11.5));
  APainter.drawLine(QPointF(1.5, 6.5), QPointF(11.5, 6.5));
}

// A sheet of paper with its corner folded, ABox its outline.
void Page(QPainter& APainter, const QRectF& ABox) {
  QPainterPath path;
  path.moveTo(ABox.left(), ABox.top());
  path.lineTo(ABox.right() - 3, ABox.top());
  path.lineTo(ABox.right(), ABox.top() + 3);
  path.lineTo(ABox.right(), ABox.bottom());
  path.lineTo(ABox.left(), ABox.bottom());
  path.closeSubpath();
  APainter.setPen(QPen(kInk, 1));
  APainter.setBrush(Qt::white);
  APainter.drawPath(path);
}

// A speech bubble over the box's upper part, its tail at the bottom left.
void Bubble(QPainter& APainter, const QColor& AFill) {
  QPainterPath path;
  path.addRoundedRect(QRectF(1.5, 1.5, 13, 9), 2, 2);
  QPainterPath tail;
  tail.moveTo(4, 10);
  tail.lineTo(3.5, 14.5);
  tail.lineTo(8, 10);
  tail.closeSubpath();
  APainter.setPen(QPen(kInk, 1));
  APainter.setBrush(AFill);
  APainter.drawPath(path.united(tail));
}

// A magnifying glass: its lens at the box's upper left, its handle down to the right.
void Magnifier(QPainter& APainter) {
  APainter.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
  APainter.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
  APainter.setPen(QPen(kInk, 1.2));
  APainter.setBrush(QColor(0xD0, 0xE4, 0xFF));
  APainter.drawEllipse(QPointF(6.5, 6.5), 5, 5);
}

// A padlock in the box's lower right.
void Lock(QPainter& APainter) {
  APainter.setPen(QPen(kInk, 1.3));
  APainter.setBrush(Qt::NoBrush);
  APainter.drawArc(QRectF(8.5, 6, 5, 6), 0, 180 * 16);
  APainter.setPen(QPen(kInk, 1));
  APainter.setBrush(QColor(0xE0, 0xB0, 0x30));
  APainter.drawRect(QRectF(7.5, 9.5, 7, 5.5));
}

// A small arrow of the accent colour from A to B.
void Arrow(QPainter& APainter, const QPointF& A, const QPointF& B) {
  APainter.setPen(QPen(kAccent, 1.5));
  APainter.drawLine(A, B);
  const QPointF d = (B - A) / std::max(1.0, std::hypot(B.x() - A.x(), B.y() - A.y()));
  const QPointF n(-d.y(), d.x());
  Triangle(APainter, B + d * 1.5, B - d * 2.5 + n * 2.5, B - d * 2.5 - n * 2.5, kAccent);
}

}  // namespace

QIcon TabularaDrawnGlyph(const String& AImageName) {
  const std::u16string_view name = AImageName;
  // Commands the sheet's own menus offer too show the menus' pictures.
  static const std::pair<std::u16string_view, const char16_t*> kMenuGlyphs[] = {
      {u"Edit\\Cut.png", u"DXSPREADSHEET_POPUPMENU_GLYPH_CUT"},
      {u"Edit\\Copy.png", u"DXSPREADSHEET_POPUPMENU_GLYPH_COPY"},
      {u"Edit\\Paste.png", u"DXSPREADSHEET_POPUPMENU_GLYPH_PASTE"},
      {u"Cells\\Merge.png", u"DXSPREADSHEET_POPUPMENU_GLYPH_MERGE"},
      {u"Comments\\InsertComment.png", u"DXSPREADSHEET_POPUPMENU_GLYPH_INSERTCOMMENT"},
      {u"Comments\\EditComment.png", u"DXSPREADSHEET_POPUPMENU_GLYPH_EDITCOMMENT"},
      {u"Comments\\DeleteComment.png", u"DXSPREADSHEET_POPUPMENU_GLYPH_DELETECOMMENT"},
      {u"Rich Edit\\Hyperlink.png", u"DXSPREADSHEET_POPUPMENU_GLYPH_HYPERLINK"},
  };
  for (const auto& [image, glyph] : kMenuGlyphs)
    if (name == image) return dxSpreadSheetMenuGlyph(glyph);
  // The font and paragraph pictures both programs show.
  if (QIcon icon = dxFormattingGlyph(AImageName); !icon.isNull()) return icon;
  if (name == u"Rich Edit\\AlignTopCenter.png")
    return Drawn([](QPainter& APainter) { VerticalAlignment(APainter, 1, 5); });
  if (name == u"Rich Edit\\AlignMiddleCenter.png")
    return Drawn([](QPainter& APainter) {
      TextLines(APainter, {8}, Qt::AlignHCenter, 4, 3);
      APainter.setPen(QPen(kAccent, 1.5));
      APainter.drawLine(QPointF(1, 8), QPointF(15, 8));
      TextLines(APainter, {6}, Qt::AlignHCenter, 11, 3);
    });
  if (name == u"Rich Edit\\AlignBottomCenter.png")
    return Drawn([](QPainter& APainter) { VerticalAlignment(APainter, 14, 7); });
  if (name == u"Format\\IndentDecrease.png" || name == u"Format\\IndentIncrease.png") {
    const bool increase = name == u"Format\\IndentIncrease.png";
    return Drawn([increase](QPainter& APainter) {
      TextLines(APainter, {12}, Qt::AlignLeft, 2, 3);
      TextLines(APainter, {7, 7}, Qt::AlignRight, 6, 3);
      TextLines(APainter, {12}, Qt::AlignLeft, 13, 3);
      if (increase)
        Triangle(APainter, {2, 5}, {2, 11}, {6, 8}, kAccent);
      else
        Triangle(APainter, {6, 5}, {6, 11}, {2, 8}, kAccent);
    });
  }
  if (name == u"Arrange\\WithTextWrapping_CenterRight.png")
    return Drawn([](QPainter& APainter) {
      TextLines(APainter, {12}, Qt::AlignLeft, 3, 3);
      APainter.setPen(QPen(kAccent, 1.3));
      QPainterPath path;
      path.moveTo(2, 7.5);
      path.lineTo(11, 7.5);
      path.cubicTo(15, 7.5, 15, 12.5, 11, 12.5);
      path.lineTo(8, 12.5);
      APainter.drawPath(path);
      Triangle(APainter, {8, 10}, {8, 15}, {5.5, 12.5}, kAccent);
      TextLines(APainter, {3}, Qt::AlignLeft, 12, 3);
    });
  if (name == u"Rich Edit\\BordersAll.png")
    return Drawn([](QPainter& APainter) {
      APainter.setPen(QPen(kInk, 1));
      APainter.drawRect(QRectF(2.5, 2.5, 11, 11));
      APainter.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
      APainter.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
    });
  if (name == u"Rich Edit\\FontColor.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("A"), {0, -2, 16, 14}, 12, true, false);
      APainter.fillRect(QRectF(2, 12.5, 12, 3), QColor(0xE0, 0x20, 0x20));
    });
  if (name == u"Format\\PictureShapeFillColor.png")
    return Drawn([](QPainter& APainter) {
      // A tilted pail pouring onto a bar of the fill colour.
      APainter.save();
      APainter.translate(7, 6);
      APainter.rotate(-40);
      APainter.setPen(QPen(kInk, 1));
      APainter.setBrush(Qt::white);
      APainter.drawRect(QRectF(-3.5, -3.5, 7, 7));
      APainter.restore();
      Triangle(APainter, {11.5, 5}, {14.5, 9}, {11.5, 10}, QColor(0xF0, 0xC0, 0x20));
      APainter.fillRect(QRectF(2, 12.5, 12, 3), QColor(0xF0, 0xC0, 0x20));
    });
  if (name == u"Cells\\Insert.png")
    return Drawn([](QPainter& APainter) {
      Cells(APainter);
      APainter.setPen(QPen(QColor(0x20, 0xA0, 0x40), 2));
      APainter.drawLine(QPointF(12, 9), QPointF(12, 15));
      APainter.drawLine(QPointF(9, 12), QPointF(15, 12));
    });
  if (name == u"Cells\\Delete.png")
    return Drawn([](QPainter& APainter) {
      Cells(APainter);
      APainter.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2));
      APainter.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
      APainter.drawLine(QPointF(14.5, 9.5), QPointF(9.5, 14.5));
    });
  if (name == u"Cells\\Format.png")
    return Drawn([](QPainter& APainter) {
      Cells(APainter);
      // A column's width drawn as a double arrow below the cells.
      APainter.setPen(QPen(kAccent, 1.2));
      APainter.drawLine(QPointF(3, 14), QPointF(14, 14));
      Triangle(APainter, {1.5, 14}, {4.5, 12}, {4.5, 16}, kAccent);
      Triangle(APainter, {15.5, 14}, {12.5, 12}, {12.5, 16}, kAccent);
    });
  if (name == u"Function Library\\AutoSum.png")
    return Drawn([](QPainter& APainter) {
      APainter.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      QPainterPath sigma;
      sigma.moveTo(12.5, 4);
      sigma.lineTo(12.5, 2);
      sigma.lineTo(3.5, 2);
      sigma.lineTo(8.5, 8);
      sigma.lineTo(3.5, 14);
      sigma.lineTo(12.5, 14);
      sigma.lineTo(12.5, 12);
      APainter.drawPath(sigma);
    });
  if (name == u"Styles\\ConditionalFormatting.png")
    return Drawn([](QPainter& APainter) {
      // Cells coloured by their values: red, yellow and green rows in a small sheet.
      const QColor colours[] = {QColor(0xF8, 0x69, 0x6B), QColor(0xFF, 0xEB, 0x84), QColor(0x63, 0xBE, 0x7B)};
      for (int row = 0; row < 3; ++row) APainter.fillRect(QRectF(2, 2 + row * 4, 12, 4), colours[row]);
      APainter.setPen(QPen(kInk, 1));
      APainter.setBrush(Qt::NoBrush);
      APainter.drawRect(QRectF(1.5, 1.5, 13, 13));
      APainter.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
      for (int row = 1; row < 3; ++row)
        APainter.drawLine(QPointF(1.5, 1.5 + row * 4), QPointF(14.5, 1.5 + row * 4));
    });
  if (name == u"Edit\\Clear.png")
    return Drawn([](QPainter& APainter) {
      // An eraser at a slant over a line it has rubbed out.
      APainter.save();
      APainter.translate(8, 7);
      APainter.rotate(-35);
      APainter.setPen(QPen(kInk, 1));
      APainter.setBrush(QColor(0xF0, 0x80, 0xA0));
      APainter.drawRect(QRectF(-5.5, -3, 7, 6));
      APainter.setBrush(Qt::white);
      APainter.drawRect(QRectF(1.5, -3, 4, 6));
      APainter.restore();
      APainter.setPen(QPen(kAccent, 1.2, Qt::DashLine));
      APainter.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
    });
  if (name == u"Content\\Image.png")
    return Drawn([](QPainter& APainter) {
      // A framed landscape: a sun over two hills.
      APainter.setPen(QPen(kInk, 1));
      APainter.setBrush(QColor(0xD8, 0xEC, 0xFF));
      APainter.drawRect(QRectF(1.5, 2.5, 13, 11));
      APainter.setBrush(QColor(0xF0, 0xC0, 0x20));
      APainter.setPen(Qt::NoPen);
      APainter.drawEllipse(QPointF(11, 5.5), 1.8, 1.8);
      QPainterPath hills;
      hills.moveTo(2, 13);
      hills.lineTo(6, 7);
      hills.lineTo(9, 11);
      hills.lineTo(11, 9);
      hills.lineTo(14, 13);
      hills.closeSubpath();
      APainter.fillPath(hills, QColor(0x40, 0xA0, 0x50));
    });
  if (name == u"Pages\\PageMargins.png")
    return Drawn([](QPainter& APainter) {
      Page(APainter, QRectF(2.5, 1.5, 11, 13));
      APainter.setPen(QPen(kAccent, 1, Qt::DotLine));
      APainter.drawRect(QRectF(4.5, 3.5, 7, 9));
    });
  if (name == u"Pages\\PageOrientation.png")
    return Drawn([](QPainter& APainter) {
      Page(APainter, QRectF(1.5, 1.5, 8, 11));
      Page(APainter, QRectF(5.5, 8.5, 10, 6));
      Arrow(APainter, QPointF(11, 2.5), QPointF(13.5, 6));
    });
  if (name == u"Pages\\PaperSize.png")
    return Drawn([](QPainter& APainter) {
      Page(APainter, QRectF(1.5, 1.5, 9, 12));
      Page(APainter, QRectF(5.5, 5.5, 9, 9.5));
    });
  if (name == u"Print\\PrintArea.png")
    return Drawn([](QPainter& APainter) {
      Page(APainter, QRectF(2.5, 1.5, 11, 13));
      APainter.fillRect(QRectF(4.5, 4, 7, 6), QColor(0xD0, 0xE4, 0xFF));
      APainter.setPen(QPen(kAccent, 1, Qt::DashLine));
      APainter.setBrush(Qt::NoBrush);
      APainter.drawRect(QRectF(4.5, 4, 7, 6));
    });
  if (name == u"Pages\\Breaks.png")
    return Drawn([](QPainter& APainter) {
      Page(APainter, QRectF(2.5, 0.5, 11, 6.5));
      Page(APainter, QRectF(2.5, 9.5, 11, 6));
      APainter.setPen(QPen(kAccent, 1.2, Qt::DashLine));
      APainter.drawLine(QPointF(0.5, 8.25), QPointF(15.5, 8.25));
    });
  if (name == u"Rich Edit\\Header.png")
    return Drawn([](QPainter& APainter) {
      // A page whose top band, the repeated titles, is shaded.
      Page(APainter, QRectF(2.5, 1.5, 11, 13));
      APainter.fillRect(QRectF(3, 2, 8, 3), QColor(0xD0, 0xE4, 0xFF));
      TextLines(APainter, {7, 7, 7}, Qt::AlignHCenter, 7, 2);
    });
  if (name == u"Outline\\Group.png" || name == u"Outline\\Ungroup.png") {
    const bool group = name == u"Outline\\Group.png";
    return Drawn([group](QPainter& APainter) {
      // Rows held by the outline's bracket, with its plus or minus button.
      TextLines(APainter, {9, 9, 9}, Qt::AlignRight, 4, 4);
      APainter.setPen(QPen(group ? kAccent : kInk, 1.2));
      APainter.drawLine(QPointF(3.5, 3), QPointF(3.5, 12));
      APainter.drawLine(QPointF(3.5, 12), QPointF(5, 12));
      APainter.setPen(QPen(kInk, 1));
      APainter.setBrush(Qt::white);
      APainter.drawRect(QRectF(0.5, 12.5, 6, 3));
      APainter.drawLine(QPointF(2, 14), QPointF(5, 14));
      if (group) {
        APainter.setPen(QPen(kAccent, 1.6));
        APainter.drawLine(QPointF(12, 0.5), QPointF(12, 3.5));
        APainter.drawLine(QPointF(10.5, 2), QPointF(13.5, 2));
      }
    });
  }
  if (name == u"Comments\\PreviousComment.png" || name == u"Comments\\NextComment.png") {
    const bool next = name == u"Comments\\NextComment.png";
    return Drawn([next](QPainter& APainter) {
      Bubble(APainter, QColor(0xFF, 0xF4, 0xB0));
      if (next)
        Arrow(APainter, QPointF(4.5, 6), QPointF(10.5, 6));
      else
        Arrow(APainter, QPointF(11.5, 6), QPointF(5.5, 6));
    });
  }
  if (name == u"Comments\\ShowHideComment.png")
    return Drawn([](QPainter& APainter) {
      Bubble(APainter, QColor(0xFF, 0xF4, 0xB0));
      // An eye.
      QPainterPath eye;
      eye.moveTo(3.5, 6);
      eye.quadTo(8, 1.5, 12.5, 6);
      eye.quadTo(8, 10.5, 3.5, 6);
      APainter.setPen(QPen(kInk, 1));
      APainter.setBrush(Qt::white);
      APainter.drawPath(eye);
      APainter.setBrush(kAccent);
      APainter.drawEllipse(QPointF(8, 6), 1.6, 1.6);
    });
  if (name == u"SpreadSheet\\ProtectSheet.png")
    return Drawn([](QPainter& APainter) {
      Cells(APainter);
      Lock(APainter);
    });
  if (name == u"SpreadSheet\\ProtectWorkbook.png")
    return Drawn([](QPainter& APainter) {
      // A book: its cover and the edge of its pages.
      APainter.setPen(QPen(kInk, 1));
      APainter.setBrush(QColor(0x40, 0x90, 0x50));
      APainter.drawRect(QRectF(1.5, 1.5, 9, 12));
      APainter.setBrush(Qt::white);
      APainter.drawRect(QRectF(10.5, 2.5, 1.5, 10));
      Lock(APainter);
    });
  if (name == u"Zoom\\ZoomIn.png" || name == u"Zoom\\ZoomOut.png" || name == u"Zoom\\Zoom100.png") {
    const int sign = name == u"Zoom\\ZoomIn.png" ? 1 : name == u"Zoom\\ZoomOut.png" ? -1 : 0;
    return Drawn([sign](QPainter& APainter) {
      Magnifier(APainter);
      APainter.setPen(QPen(kInk, 1.4));
      if (sign != 0) APainter.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
      if (sign > 0) APainter.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
      if (sign == 0) {
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(6);
        font.setBold(true);
        APainter.setFont(font);
        APainter.drawText(QRectF(1.5, 1.5, 10, 10), Qt::AlignCenter, QStringLiteral("1"));
      }
    });
  }
  if (name == u"View\\FreezePanes.png")
    return Drawn([](QPainter& APainter) {
      Cells(APainter);
      APainter.setPen(QPen(kAccent, 2));
      APainter.drawLine(QPointF(6.5, 1), QPointF(6.5, 15));
      APainter.drawLine(QPointF(1, 6.5), QPointF(15, 6.5));
    });
  return QIcon();
}
