#include "apps/common/FormattingGlyphs.h"

#include <QFont>
#include <QIconEngine>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace dxglyphs {

namespace {

// A picture drawn on the 16-unit grid at whatever size the toolkit asks for: a ribbon's 16 and 32
// pixel items and a screen of two device pixels a logical one all get a drawing of their own
// pixels, never a scaled bitmap. Disabled, it is the same drawing paled.
class TDrawnIconEngine : public QIconEngine {
 public:
  explicit TDrawnIconEngine(std::function<void(QPainter&)> APaint) : FPaint(std::move(APaint)) {}

  void paint(QPainter* APainter, const QRect& ARect, QIcon::Mode AMode, QIcon::State) override {
    const qreal ratio = APainter->device() != nullptr ? APainter->device()->devicePixelRatioF() : 1.0;
    const QImage image = Render((QSizeF(ARect.size()) * ratio).toSize(), ratio, AMode);
    APainter->drawImage(ARect, image);
  }
  QPixmap pixmap(const QSize& ASize, QIcon::Mode AMode, QIcon::State AState) override {
    return scaledPixmap(ASize, AMode, AState, 1.0);
  }
  // The toolkit asks in device pixels, with the scale they are shown at.
  QPixmap scaledPixmap(const QSize& ASize, QIcon::Mode AMode, QIcon::State, qreal AScale) override {
    return QPixmap::fromImage(Render(ASize, AScale, AMode));
  }
  QSize actualSize(const QSize& ASize, QIcon::Mode, QIcon::State) override { return ASize; }
  QIconEngine* clone() const override { return new TDrawnIconEngine(FPaint); }
  QString key() const override { return QStringLiteral("dxDrawnIcon"); }

 private:
  // The picture drawn at APixels device pixels, marked for AScale device pixels a logical one.
  QImage Render(const QSize& APixels, qreal AScale, QIcon::Mode AMode) const {
    const QSize pixels = APixels;
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      painter.scale(pixels.width() / 16.0, pixels.height() / 16.0);
      FPaint(painter);
    }
    if (AMode == QIcon::Disabled) {
      // Grey and faint, as the toolkit shows a disabled picture.
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          const int alpha = qAlpha(line[x]) * 2 / 5;
          const int grey = qGray(line[x]) * alpha / std::max(1, qAlpha(line[x]));
          line[x] = qRgba(grey, grey, grey, alpha);
        }
      }
    }
    image.setDevicePixelRatio(AScale);
    return image;
  }

  std::function<void(QPainter&)> FPaint;
};

}  // namespace

QIcon Drawn(const std::function<void(QPainter&)>& APaint) { return QIcon(new TDrawnIconEngine(APaint)); }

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

}  // namespace dxglyphs

namespace {

using namespace dxglyphs;

// A letter with a small raised or lowered "2" beside it.
QIcon ScriptGlyph(bool ARaised) {
  return Drawn([ARaised](QPainter& APainter) {
    Letter(APainter, QStringLiteral("x"), QRectF(0, 1, 11, 14), 12, /*ABold=*/false, /*AItalic=*/false);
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
      Letter(APainter, QStringLiteral("A"), QRectF(0, 2, 11, 14), up ? 13 : 10, /*ABold=*/false,
             /*AItalic=*/false);
      if (up)
        Triangle(APainter, {10, 6}, {15, 6}, {12.5, 2}, kAccent);
      else
        Triangle(APainter, {10, 2}, {15, 2}, {12.5, 6}, kAccent);
    });
  }
  // Change Case: a capital beside a small letter.
  if (name == u"Format\\ChangeCase.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("Aa"), {0, 0, 16, 16}, 10, /*ABold=*/false, /*AItalic=*/false);
    });
  if (name == u"Format\\Bold.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("B"), {0, 0, 16, 16}, 13, /*ABold=*/true, /*AItalic=*/false);
    });
  if (name == u"Format\\Italic.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("I"), {0, 0, 16, 16}, 13, /*ABold=*/false, /*AItalic=*/true);
    });
  if (name == u"Format\\Underline.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("U"), {0, -1, 16, 15}, 12, /*ABold=*/false, /*AItalic=*/false);
      APainter.setPen(QPen(kInk, 1.2));
      APainter.drawLine(QPointF(4, 14.5), QPointF(12, 14.5));
    });
  if (name == u"Format\\Strikeout.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("S"), {0, 0, 16, 16}, 12, /*ABold=*/false, /*AItalic=*/false);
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
      Letter(APainter, QStringLiteral("D"), {0, -2, 16, 14}, 11, /*ABold=*/false, /*AItalic=*/false);
      APainter.setPen(QPen(kInk, 1));
      APainter.drawLine(QPointF(4, 12.5), QPointF(12, 12.5));
      APainter.drawLine(QPointF(4, 14.5), QPointF(12, 14.5));
    });
  if (name == u"Format\\StrikeoutDouble.png")
    return Drawn([](QPainter& APainter) {
      Letter(APainter, QStringLiteral("S"), {0, 0, 16, 16}, 12, /*ABold=*/false, /*AItalic=*/false);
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
      Letter(APainter, QString(QChar(0x00B6)), {0, 0, 16, 16}, 13, /*ABold=*/true, /*AItalic=*/false);
    });
  return QIcon();
}
