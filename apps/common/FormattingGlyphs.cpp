#include "apps/common/FormattingGlyphs.h"

#include <QFont>
#include <QPainterPath>
#include <QPixmap>
#include <string_view>

namespace dxglyphs {

QIcon Drawn(const std::function<void(QPainter&)>& APaint) {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    APaint(painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void Letter(QPainter& APainter, const QString& AText, const QRectF& ABox, int APixelSize, bool ABold,
            bool AItalic) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(APixelSize);
  font.setBold(ABold);
  font.setItalic(AItalic);
  APainter.setFont(font);
  APainter.setPen(kInk);
  APainter.drawText(ABox, Qt::AlignCenter, AText);
}

void TextLines(QPainter& APainter, const std::vector<int>& AWidths, Qt::Alignment AAlign, int ATop,
               int AStep) {
  APainter.setPen(QPen(kInk, 1.2));
  int y = ATop;
  for (int width : AWidths) {
    const double left = AAlign == Qt::AlignLeft ? 2 : AAlign == Qt::AlignRight ? 14 - width : 8 - width / 2.0;
    APainter.drawLine(QPointF(left, y + 0.5), QPointF(left + width, y + 0.5));
    y += AStep;
  }
}

void Triangle(QPainter& APainter, const QPointF& A, const QPointF& B, const QPointF& C,
              const QColor& AColor) {
  QPainterPath path;
  path.moveTo(A);
  path.lineTo(B);
  path.lineTo(C);
  path.closeSubpath();
  APainter.fillPath(path, AColor);
}

}  // namespace dxglyphs

namespace {

using namespace dxglyphs;

// A letter with a small raised or lowered "2" beside it.
QIcon ScriptGlyph(bool ARaised) {
  return Drawn([ARaised](QPainter& APainter) {
    Letter(APainter, QStringLiteral("x"), QRectF(0, 1, 11, 14), 12, false, false);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(7);
    APainter.setFont(font);
    APainter.setPen(kAccent);
    APainter.drawText(QRectF(9, ARaised ? 0 : 8, 7, 8), Qt::AlignCenter, QStringLiteral("2"));
  });
}

// Three lines of text, each after a marker drawn by AMarker(painter, row's middle, row).
QIcon ListGlyph(const std::function<void(QPainter&, double, int)>& AMarker, int AIndent = 0) {
  return Drawn([AMarker, AIndent](QPainter& APainter) {
    for (int row = 0; row < 3; ++row) {
      const double middle = 3.5 + row * 4.5;
      const double left = 6 + (row == 1 ? AIndent : 0);
      APainter.setPen(QPen(kInk, 1.2));
      APainter.drawLine(QPointF(left, middle), QPointF(15, middle));
      AMarker(APainter, middle, row);
    }
  });
}

}  // namespace

QIcon dxFormattingGlyph(const String& AImageName) {
  const std::u16string_view name = AImageName;
  if (name == u"Format\\FontSizeIncrease.png" || name == u"Format\\FontSizeDecrease.png") {
    const bool up = name == u"Format\\FontSizeIncrease.png";
    return Drawn([up](QPainter& APainter) {
      Letter(APainter, QStringLiteral("A"), QRectF(0, 2, 11, 14), up ? 13 : 10, false, false);
      if (up)
        Triangle(APainter, {10, 6}, {15, 6}, {12.5, 2}, kAccent);
      else
        Triangle(APainter, {10, 2}, {15, 2}, {12.5, 6}, kAccent);
    });
  }
  if (name == u"Format\\Bold.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("B"), {0, 0, 16, 16}, 13, true, false);
    });
  if (name == u"Format\\Italic.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("I"), {0, 0, 16, 16}, 13, false, true);
    });
  if (name == u"Format\\Underline.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("U"), {0, -1, 16, 15}, 12, false, false);
      APainter.setPen(QPen(kInk, 1.2));
      APainter.drawLine(QPointF(4, 14.5), QPointF(12, 14.5));
    });
  if (name == u"Format\\Strikeout.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("S"), {0, 0, 16, 16}, 12, false, false);
      APainter.setPen(QPen(kAccent, 1.2));
      APainter.drawLine(QPointF(2, 8.5), QPointF(14, 8.5));
    });
  if (name == u"Format\\AlignLeft.png")
    return Drawn([](QPainter& APainter) { TextLines(APainter, {12, 8, 12, 8}, Qt::AlignLeft); });
  if (name == u"Format\\AlignCenter.png")
    return Drawn([](QPainter& APainter) { TextLines(APainter, {12, 8, 12, 8}, Qt::AlignHCenter); });
  if (name == u"Format\\AlignRight.png")
    return Drawn([](QPainter& APainter) { TextLines(APainter, {12, 8, 12, 8}, Qt::AlignRight); });
  if (name == u"Format\\AlignJustify.png")
    return Drawn([](QPainter& APainter) { TextLines(APainter, {12, 12, 12, 12}, Qt::AlignLeft); });
  if (name == u"Format\\UnderlineDouble.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("D"), {0, -2, 16, 14}, 11, false, false);
      APainter.setPen(QPen(kInk, 1));
      APainter.drawLine(QPointF(4, 12.5), QPointF(12, 12.5));
      APainter.drawLine(QPointF(4, 14.5), QPointF(12, 14.5));
    });
  if (name == u"Format\\StrikeoutDouble.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("S"), {0, 0, 16, 16}, 12, false, false);
      APainter.setPen(QPen(kAccent, 1));
      APainter.drawLine(QPointF(2, 7), QPointF(14, 7));
      APainter.drawLine(QPointF(2, 9.5), QPointF(14, 9.5));
    });
  if (name == u"Format\\Superscript.png") return ScriptGlyph(true);
  if (name == u"Format\\Subscript.png") return ScriptGlyph(false);
  if (name == u"Format\\ListBullets.png")
    return ListGlyph([](QPainter& APainter, double AMiddle, int) {
      APainter.setPen(Qt::NoPen);
      APainter.setBrush(kAccent);
      APainter.drawEllipse(QPointF(2.5, AMiddle), 1.6, 1.6);
    });
  if (name == u"Format\\ListNumbers.png" || name == u"Format\\ListMultilevel.png") {
    const bool multilevel = name == u"Format\\ListMultilevel.png";
    return ListGlyph(
        [](QPainter& APainter, double AMiddle, int ARow) {
          QFont font(QStringLiteral("Sans Serif"));
          font.setPixelSize(6);
          APainter.setFont(font);
          APainter.setPen(kAccent);
          APainter.drawText(QRectF(0, AMiddle - 3, 5, 6), Qt::AlignCenter, QString::number(ARow + 1));
        },
        multilevel ? 3 : 0);
  }
  if (name == u"Format\\ShowHidden.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QString(QChar(0x00B6)), {0, 0, 16, 16}, 13, true, false);
    });
  return QIcon();
}
