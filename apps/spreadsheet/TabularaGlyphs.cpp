#include "apps/spreadsheet/TabularaGlyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>
#include <utility>

#include "apps/common/CommonGlyphs.h"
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

}  // namespace

QIcon TabularaDrawnGlyph(const String& AImageName) {
  const std::u16string_view name = AImageName;
  // The sheet menus' pictures of the commands they offer too, where no drawing below has one.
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
      Letter(APainter, QStringLiteral("A"), {0, -2, 16, 14}, 12, /*ABold=*/true, /*AItalic=*/false);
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
  if (name == u"View\\FreezePanes.png")
    return Drawn([](QPainter& APainter) {
      Cells(APainter);
      APainter.setPen(QPen(kAccent, 2));
      APainter.drawLine(QPointF(6.5, 1), QPointF(6.5, 15));
      APainter.drawLine(QPointF(1, 6.5), QPointF(15, 6.5));
    });
  // The pictures both programs draw, for every size; the sheet menus' own for the rest.
  if (QIcon common = dxCommonGlyph(AImageName); !common.isNull()) return common;
  for (const auto& [image, glyph] : kMenuGlyphs)
    if (name == image) return dxSpreadSheetMenuGlyph(glyph);
  return QIcon();
}
