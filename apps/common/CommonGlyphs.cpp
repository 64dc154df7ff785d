#include "apps/common/CommonGlyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>
#include <map>
#include <string_view>

#include "apps/common/FormattingGlyphs.h"

namespace {

using namespace dxglyphs;
using TPaint = std::function<void(QPainter&)>;

const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kTint(0xD0, 0xE4, 0xFF);
const QColor kGreen(0x30, 0x90, 0x40);
const QColor kRed(0xC8, 0x30, 0x30);
const QColor kGold(0xE0, 0xB0, 0x30);

void Pen(QPainter& APainter, const QColor& AColor, double AWidth) {
  APainter.setPen(QPen(AColor, AWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  APainter.setBrush(Qt::NoBrush);
}

// A text in the given pixel size, centred in ABox.
void Label(QPainter& APainter, const QString& AText, const QRectF& ABox, int ASize, const QColor& AColor,
           bool ABold = true) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(ASize);
  font.setBold(ABold);
  APainter.setFont(font);
  APainter.setPen(AColor);
  APainter.drawText(ABox, Qt::AlignCenter, AText);
}

// A curved arrow: back (undo) or forward (redo).
void TurnArrow(QPainter& APainter, bool AForward) {
  APainter.save();
  if (AForward) {
    APainter.translate(16, 0);
    APainter.scale(-1, 1);
  }
  Pen(APainter, kAccent, 1.8);
  QPainterPath path;
  path.moveTo(4, 7);
  path.cubicTo(8, 3, 14, 4, 13.5, 9);
  path.cubicTo(13, 12.5, 10, 13.5, 7, 13);
  APainter.drawPath(path);
  Triangle(APainter, {1, 7}, {6.5, 3.5}, {6.5, 10}, kAccent);
  APainter.restore();
}

// A table of AColumns x ARows cells in ABox, its header row tinted.
void Grid(QPainter& APainter, const QRectF& ABox, int AColumns, int ARows, bool AHeader = true) {
  APainter.setPen(QPen(kInk, 1));
  APainter.setBrush(kPaper);
  APainter.drawRect(ABox);
  if (AHeader)
    APainter.fillRect(
        QRectF(ABox.left() + 0.5, ABox.top() + 0.5, ABox.width() - 1, ABox.height() / ARows - 0.5), kTint);
  for (int c = 1; c < AColumns; ++c) {
    const double x = ABox.left() + ABox.width() * c / AColumns;
    APainter.drawLine(QPointF(x, ABox.top()), QPointF(x, ABox.bottom()));
  }
  for (int r = 1; r < ARows; ++r) {
    const double y = ABox.top() + ABox.height() * r / ARows;
    APainter.drawLine(QPointF(ABox.left(), y), QPointF(ABox.right(), y));
  }
}

// A plus (green) or a cross (red) badge at the box's lower right.
void Badge(QPainter& APainter, bool AAdd, const QPointF& ACentre = {12, 12}) {
  APainter.setPen(Qt::NoPen);
  APainter.setBrush(AAdd ? kGreen : kRed);
  APainter.drawEllipse(ACentre, 3.6, 3.6);
  Pen(APainter, Qt::white, 1.4);
  if (AAdd) {
    APainter.drawLine(ACentre + QPointF(-2, 0), ACentre + QPointF(2, 0));
    APainter.drawLine(ACentre + QPointF(0, -2), ACentre + QPointF(0, 2));
  } else {
    APainter.drawLine(ACentre + QPointF(-1.6, -1.6), ACentre + QPointF(1.6, 1.6));
    APainter.drawLine(ACentre + QPointF(-1.6, 1.6), ACentre + QPointF(1.6, -1.6));
  }
}

// A page with a band at its top or bottom, the header's or the footer's place.
void HeaderFooterPage(QPainter& APainter, bool AFooter) {
  Page(APainter, QRectF(2.5, 1.5, 11, 13));
  APainter.fillRect(QRectF(3, AFooter ? 11 : 2, 8, 3), kTint);
  TextLines(APainter, {7, 7, 7}, Qt::AlignHCenter, AFooter ? 4 : 7, 2);
}

// Two stacked squares, the front one filled: an object brought to the front or sent back.
void Stack(QPainter& APainter, bool AFront, bool AText) {
  if (AText) TextLines(APainter, {12, 12, 12, 12}, Qt::AlignHCenter, 3, 3);
  const QRectF back(1.5, 1.5, 8, 8), front(6.5, 6.5, 8, 8);
  APainter.setPen(QPen(kInk, 1));
  APainter.setBrush(AFront ? QColor(0xF0, 0xF0, 0xF0) : kAccent);
  APainter.drawRect(AFront ? back : front);
  APainter.setBrush(AFront ? kAccent : QColor(0xF0, 0xF0, 0xF0));
  APainter.drawRect(AFront ? front : back);
}

// Text wrapping around an object: lines of text and the object in the middle, drawn by AObject.
void Wrapping(QPainter& APainter, const std::vector<int>& ALeft, const std::vector<int>& ARight,
              const TPaint& AObject) {
  APainter.setPen(QPen(kInk, 1.2));
  for (size_t i = 0; i < ALeft.size(); ++i) {
    const double y = 2.5 + 3 * static_cast<double>(i);
    if (ALeft[i] > 0) APainter.drawLine(QPointF(1, y), QPointF(1 + ALeft[i], y));
    if (ARight[i] > 0) APainter.drawLine(QPointF(15 - ARight[i], y), QPointF(15, y));
  }
  AObject(APainter);
}

void ObjectBox(QPainter& APainter, const QRectF& ABox, int AAlpha = 255) {
  APainter.setPen(QPen(kInk, 1));
  QColor fill = kAccent;
  fill.setAlpha(AAlpha);
  APainter.setBrush(fill);
  APainter.drawRect(ABox);
}

// A small square placed on a page at a column (0..2) and row (0..2) of it.
void PlacedOnPage(QPainter& APainter, int AColumn, int ARow) {
  Page(APainter, QRectF(1.5, 1.5, 13, 13));
  APainter.fillRect(QRectF(3 + AColumn * 3.7, 3 + ARow * 3.7, 3.5, 3.5), kAccent);
}

// Table rows or columns with one inserted (green plus) or removed (red cross) on a side.
void TableEdit(QPainter& APainter, bool AColumns, bool AFirst, bool AAdd) {
  Grid(APainter, AColumns ? QRectF(AFirst ? 6.5 : 1.5, 1.5, 8, 13) : QRectF(1.5, AFirst ? 6.5 : 1.5, 13, 8),
       AColumns ? 2 : 3, AColumns ? 3 : 2, false);
  const QPointF badge = AColumns ? QPointF(AFirst ? 3.5 : 12.5, 8) : QPointF(8, AFirst ? 3.5 : 12.5);
  Badge(APainter, AAdd, badge);
}

std::map<std::u16string_view, TPaint> MakeGlyphs() {
  std::map<std::u16string_view, TPaint> glyphs;
  glyphs[u"Actions\\New.png"] = [](QPainter& P) {
    Page(P, QRectF(2.5, 1.5, 10, 13));
    P.setPen(Qt::NoPen);
    P.setBrush(kGold);
    P.drawEllipse(QPointF(12, 4), 2.8, 2.8);
  };
  glyphs[u"Actions\\Open.png"] = [](QPainter& P) {
    P.setPen(QPen(kInk, 1));
    P.setBrush(kGold.lighter(120));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    P.drawPath(back);
    P.setBrush(kGold);
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    P.drawPath(front);
  };
  const TPaint disk = [](QPainter& P) {
    P.setPen(QPen(kInk, 1));
    P.setBrush(kAccent);
    P.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    P.setBrush(kPaper);
    P.drawRect(QRectF(4, 1.5, 8, 5));
    P.setBrush(QColor(0xE8, 0xE8, 0xE8));
    P.drawRect(QRectF(3.5, 9, 9, 5.5));
  };
  glyphs[u"Save\\Save.png"] = disk;
  glyphs[u"Save\\SaveAs.png"] = [disk](QPainter& P) {
    disk(P);
    Pen(P, kGold.darker(130), 2.2);
    P.drawLine(QPointF(9, 14), QPointF(15, 8));
  };
  glyphs[u"Actions\\Close.png"] = [](QPainter& P) {
    Pen(P, kRed, 2);
    P.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    P.drawLine(QPointF(3.5, 12.5), QPointF(12.5, 3.5));
  };
  const TPaint printer = [](QPainter& P) {
    Page(P, QRectF(4.5, 1.5, 7, 5));
    P.setPen(QPen(kInk, 1));
    P.setBrush(QColor(0xB0, 0xB8, 0xC4));
    P.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1, 1);
    P.setBrush(kPaper);
    P.drawRect(QRectF(4.5, 10, 7, 4.5));
    P.fillRect(QRectF(11.5, 7.5, 1.5, 1.2), kGreen);
  };
  glyphs[u"Print\\Print.png"] = printer;
  glyphs[u"Print\\PrintDialog.png"] = printer;
  glyphs[u"Print\\Preview.png"] = [](QPainter& P) {
    Page(P, QRectF(1.5, 0.5, 10, 13));
    TextLines(P, {6, 6, 4}, Qt::AlignLeft, 4, 2);
    P.save();
    P.translate(4, 4);
    P.scale(0.75, 0.75);
    Magnifier(P);
    P.restore();
  };
  glyphs[u"Setup\\PageSetup.png"] = [](QPainter& P) {
    Page(P, QRectF(2.5, 1.5, 11, 13));
    P.setPen(QPen(kAccent, 1, Qt::DotLine));
    P.drawRect(QRectF(4.5, 3.5, 7, 9));
    Arrow(P, QPointF(8, 8), QPointF(12.5, 12.5));
  };
  glyphs[u"Export\\ExportToPDF.png"] = [](QPainter& P) {
    Page(P, QRectF(2.5, 0.5, 11, 14));
    P.fillRect(QRectF(0.5, 8, 12, 6), kRed);
    Label(P, QStringLiteral("PDF"), QRectF(0.5, 8, 12, 6), 5, Qt::white);
  };
  glyphs[u"History\\Undo.png"] = [](QPainter& P) { TurnArrow(P, false); };
  glyphs[u"History\\Redo.png"] = [](QPainter& P) { TurnArrow(P, true); };
  glyphs[u"Edit\\Cut.png"] = [](QPainter& P) {
    Pen(P, kInk, 1.3);
    P.drawLine(QPointF(4, 1.5), QPointF(10.5, 11));
    P.drawLine(QPointF(12, 1.5), QPointF(5.5, 11));
    P.setPen(QPen(kAccent, 1.4));
    P.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
    P.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
  };
  glyphs[u"Edit\\Copy.png"] = [](QPainter& P) {
    Page(P, QRectF(1.5, 1.5, 8.5, 10));
    Page(P, QRectF(5.5, 4.5, 8.5, 10.5));
    TextLines(P, {5, 5}, Qt::AlignRight, 9, 2);
  };
  glyphs[u"Edit\\Paste.png"] = [](QPainter& P) {
    P.setPen(QPen(kInk, 1));
    P.setBrush(kGold.darker(110));
    P.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
    P.setBrush(QColor(0xA0, 0xA0, 0xA0));
    P.drawRect(QRectF(4, 1.5, 5, 2.5));
    Page(P, QRectF(7.5, 6.5, 7, 8.5));
  };
  glyphs[u"Find\\Find.png"] = [](QPainter& P) { Magnifier(P); };
  glyphs[u"Find\\Replace.png"] = [](QPainter& P) {
    P.save();
    P.scale(0.7, 0.7);
    Magnifier(P);
    P.restore();
    Label(P, QStringLiteral("b"), QRectF(8, 7, 8, 9), 9, kAccent);
    Arrow(P, QPointF(10, 2), QPointF(13, 6));
  };
  glyphs[u"Actions\\SelectAll2.png"] = [](QPainter& P) {
    P.setPen(QPen(kAccent, 1, Qt::DashLine));
    P.drawRect(QRectF(1.5, 1.5, 13, 13));
    TextLines(P, {10, 10, 10, 6}, Qt::AlignHCenter, 4, 2);
  };
  const auto sortGlyph = [](bool AAscending) {
    return [AAscending](QPainter& P) {
      Label(P, AAscending ? QStringLiteral("А") : QStringLiteral("Я"), QRectF(0, 0, 9, 8), 7, kInk);
      Label(P, AAscending ? QStringLiteral("Я") : QStringLiteral("А"), QRectF(0, 8, 9, 8), 7, kInk);
      Pen(P, kAccent, 1.4);
      P.drawLine(QPointF(12.5, 2), QPointF(12.5, 12));
      Triangle(P, {10, 11}, {15, 11}, {12.5, 15}, kAccent);
    };
  };
  glyphs[u"Data\\SortAsc.png"] = sortGlyph(true);
  glyphs[u"Data\\SortDesc.png"] = sortGlyph(false);
  const TPaint eraser = [](QPainter& P) {
    P.save();
    P.translate(8, 9);
    P.rotate(-40);
    P.setPen(QPen(kInk, 1));
    P.setBrush(QColor(0xF0, 0x90, 0xA8));
    P.drawRect(QRectF(-5, -3, 6, 6));
    P.setBrush(kPaper);
    P.drawRect(QRectF(1, -3, 5, 6));
    P.restore();
  };
  glyphs[u"Actions\\Clear.png"] = eraser;
  glyphs[u"Actions\\ClearFormatting.png"] = [eraser](QPainter& P) {
    Letter(P, QStringLiteral("A"), QRectF(0, 0, 11, 12), 11, /*ABold=*/false, /*AItalic=*/false);
    P.save();
    P.translate(4, 4);
    P.scale(0.75, 0.75);
    eraser(P);
    P.restore();
  };
  glyphs[u"Rich Edit\\Footer.png"] = [](QPainter& P) { HeaderFooterPage(P, true); };
  glyphs[u"Rich Edit\\GoToHeader.png"] = [](QPainter& P) {
    HeaderFooterPage(P, false);
    Arrow(P, QPointF(13, 12), QPointF(13, 5));
  };
  glyphs[u"Rich Edit\\GoToFooter.png"] = [](QPainter& P) {
    HeaderFooterPage(P, true);
    Arrow(P, QPointF(13, 3), QPointF(13, 10));
  };
  glyphs[u"Rich Edit\\GoToPreviousHeaderFooter.png"] = [](QPainter& P) {
    HeaderFooterPage(P, false);
    Arrow(P, QPointF(14, 8), QPointF(6, 8));
  };
  glyphs[u"Rich Edit\\GoToNextHeaderFooter.png"] = [](QPainter& P) {
    HeaderFooterPage(P, false);
    Arrow(P, QPointF(4, 8), QPointF(12, 8));
  };
  glyphs[u"Rich Edit\\LinkToPrevious.png"] = [](QPainter& P) {
    Pen(P, kAccent, 1.6);
    P.drawRoundedRect(QRectF(1.5, 5.5, 7, 5), 2.5, 2.5);
    P.drawRoundedRect(QRectF(7.5, 5.5, 7, 5), 2.5, 2.5);
  };
  glyphs[u"Rich Edit\\Hyperlink.png"] = [](QPainter& P) {
    Pen(P, kAccent, 1.6);
    P.save();
    P.translate(8, 8);
    P.rotate(-45);
    P.drawRoundedRect(QRectF(-7, -2.5, 7.5, 5), 2.5, 2.5);
    P.drawRoundedRect(QRectF(-0.5, -2.5, 7.5, 5), 2.5, 2.5);
    P.restore();
  };
  glyphs[u"Rich Edit\\DifferentFirstPage.png"] = [](QPainter& P) {
    Page(P, QRectF(1.5, 1.5, 8, 11));
    P.fillRect(QRectF(2, 2, 5, 2.5), kAccent);
    Page(P, QRectF(7.5, 4.5, 7.5, 10.5));
    P.fillRect(QRectF(8, 5, 5, 2.5), kTint);
  };
  glyphs[u"Rich Edit\\DifferentOddEvenPages.png"] = [](QPainter& P) {
    Page(P, QRectF(0.5, 3.5, 7.5, 10));
    P.fillRect(QRectF(1, 4, 5, 2.5), kAccent);
    Page(P, QRectF(8, 3.5, 7.5, 10));
    P.fillRect(QRectF(8.5, 4, 5, 2.5), kGold);
  };
  glyphs[u"Actions\\Bookmark.png"] = [](QPainter& P) {
    P.setPen(QPen(kInk, 1));
    P.setBrush(kAccent);
    QPainterPath path;
    path.moveTo(4.5, 1.5);
    path.lineTo(11.5, 1.5);
    path.lineTo(11.5, 14.5);
    path.lineTo(8, 11);
    path.lineTo(4.5, 14.5);
    path.closeSubpath();
    P.drawPath(path);
  };
  glyphs[u"Pages\\InsertPageBreak.png"] = [](QPainter& P) {
    Page(P, QRectF(2.5, 0.5, 11, 6.5));
    Page(P, QRectF(2.5, 9.5, 11, 6));
    P.setPen(QPen(kAccent, 1.2, Qt::DashLine));
    P.drawLine(QPointF(0.5, 8.25), QPointF(15.5, 8.25));
  };
  glyphs[u"Rich Edit\\InsertTable.png"] = [](QPainter& P) { Grid(P, QRectF(1.5, 2.5, 13, 11), 3, 3); };
  glyphs[u"Grid\\Grid.png"] = [](QPainter& P) {
    P.setPen(QPen(kAccent, 1, Qt::DotLine));
    for (double x : {1.5, 6.0, 10.5, 14.5}) P.drawLine(QPointF(x, 1.5), QPointF(x, 14.5));
    for (double y : {1.5, 6.0, 10.5, 14.5}) P.drawLine(QPointF(1.5, y), QPointF(14.5, y));
  };
  glyphs[u"Rich Edit\\ViewTableGridlines.png"] = glyphs[u"Grid\\Grid.png"];
  glyphs[u"View\\Headings.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 1.5, 13, 13), 3, 3);
    P.fillRect(QRectF(2, 6, 4, 8), kTint);
    Label(P, QStringLiteral("A"), QRectF(6, 1.5, 4.5, 4.5), 4, kInk);
    Label(P, QStringLiteral("1"), QRectF(1.5, 6, 4.5, 4.5), 4, kInk);
  };
  glyphs[u"Rich Edit\\InsertTableRowsAbove.png"] = [](QPainter& P) {
    TableEdit(P, /*AColumns=*/false, /*AFirst=*/true, /*AAdd=*/true);
  };
  glyphs[u"Rich Edit\\InsertTableRowsBelow.png"] = [](QPainter& P) {
    TableEdit(P, /*AColumns=*/false, /*AFirst=*/false, /*AAdd=*/true);
  };
  glyphs[u"Rich Edit\\InsertTableColumnsToTheLeft.png"] = [](QPainter& P) {
    TableEdit(P, /*AColumns=*/true, /*AFirst=*/true, /*AAdd=*/true);
  };
  glyphs[u"Rich Edit\\InsertTableColumnsToTheRight.png"] = [](QPainter& P) {
    TableEdit(P, /*AColumns=*/true, /*AFirst=*/false, /*AAdd=*/true);
  };
  glyphs[u"Rich Edit\\DeleteTableRows.png"] = [](QPainter& P) {
    TableEdit(P, /*AColumns=*/false, /*AFirst=*/false, /*AAdd=*/false);
  };
  glyphs[u"Rich Edit\\DeleteTableColumns.png"] = [](QPainter& P) {
    TableEdit(P, /*AColumns=*/true, /*AFirst=*/false, /*AAdd=*/false);
  };
  glyphs[u"Rich Edit\\DeleteTable.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 1.5, 11, 10), 3, 3);
    Badge(P, false);
  };
  glyphs[u"Rich Edit\\InsertTableCells.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 1.5, 11, 10), 2, 2, false);
    Badge(P, true);
  };
  glyphs[u"Rich Edit\\DeleteTableCells.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 1.5, 11, 10), 2, 2, false);
    Badge(P, false);
  };
  glyphs[u"Alignment\\MergeCells.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 2.5, 13, 11), 1, 1, false);
    Arrow(P, QPointF(2.5, 8), QPointF(6.5, 8));
    Arrow(P, QPointF(13.5, 8), QPointF(9.5, 8));
  };
  glyphs[u"Rich Edit\\SplitTableCells.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 2.5, 13, 11), 2, 1, false);
    Arrow(P, QPointF(6.5, 8), QPointF(3, 8));
    Arrow(P, QPointF(9.5, 8), QPointF(13, 8));
  };
  glyphs[u"Rich Edit\\SelectTable.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 2.5, 13, 11), 3, 3, false);
    P.fillRect(QRectF(2, 3, 12, 10), QColor(0x20, 0x60, 0xC0, 70));
  };
  glyphs[u"Rich Edit\\TableProperties.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 1.5, 11, 10), 3, 3);
    P.setPen(QPen(kInk, 1));
    P.setBrush(kGold);
    P.drawEllipse(QPointF(12, 12), 3.2, 3.2);
  };
  glyphs[u"Rich Edit\\InsertTextBox.png"] = [](QPainter& P) {
    P.setPen(QPen(kInk, 1));
    P.setBrush(kPaper);
    P.drawRect(QRectF(1.5, 2.5, 13, 11));
    Letter(P, QStringLiteral("A"), QRectF(1.5, 2.5, 13, 11), 9, /*ABold=*/true, /*AItalic=*/false);
  };
  glyphs[u"Rich Edit\\Symbol.png"] = [](QPainter& P) {
    Letter(P, QString(QChar(0x03A9)), QRectF(0, 0, 16, 16), 14, /*ABold=*/false, /*AItalic=*/false);
  };
  const auto view = [](int AKind) {
    return [AKind](QPainter& P) {
      if (AKind == 2) {
        Page(P, QRectF(2.5, 1.5, 11, 13));
        P.setPen(QPen(kAccent, 1, Qt::DotLine));
        P.drawRect(QRectF(4.5, 3.5, 7, 9));
        TextLines(P, {5, 5, 5}, Qt::AlignHCenter, 5, 2);
        return;
      }
      P.setPen(QPen(kInk, 1));
      P.setBrush(kPaper);
      P.drawRect(QRectF(1.5, 1.5, 13, 13));
      if (AKind == 1) {
        P.setPen(QPen(kAccent, 1, Qt::DashLine));
        P.drawLine(QPointF(2, 8.5), QPointF(14, 8.5));
      }
      TextLines(P, {11, 11, 8}, Qt::AlignHCenter, AKind == 1 ? 3 : 4, AKind == 1 ? 2 : 3);
      if (AKind == 1) TextLines(P, {11, 7}, Qt::AlignHCenter, 10, 2);
    };
  };
  glyphs[u"Rich Edit\\SimpleView.png"] = view(0);
  glyphs[u"Rich Edit\\DraftView.png"] = view(1);
  glyphs[u"Rich Edit\\PrintLayoutView.png"] = view(2);
  const auto columns = [](int ACount) {
    return [ACount](QPainter& P) {
      Page(P, QRectF(1.5, 1.5, 13, 13));
      const double width = 10.0 / ACount;
      P.setPen(QPen(kInk, 1));
      for (int c = 0; c < ACount; ++c)
        for (int r = 0; r < 4; ++r) {
          const double x = 3 + c * (width + 0.5);
          P.drawLine(QPointF(x, 4.5 + r * 2.5), QPointF(x + width - 1, 4.5 + r * 2.5));
        }
    };
  };
  glyphs[u"Rich Edit\\ColumnsOne.png"] = columns(1);
  glyphs[u"Rich Edit\\ColumnsTwo.png"] = columns(2);
  glyphs[u"Rich Edit\\ColumnsThree.png"] = columns(3);
  glyphs[u"Rich Edit\\LineNumbering.png"] = [](QPainter& P) {
    for (int r = 0; r < 3; ++r) {
      Label(P, QString::number(r + 1), QRectF(0, 1 + r * 5, 5, 5), 5, kAccent);
      P.setPen(QPen(kInk, 1.2));
      P.drawLine(QPointF(6, 3.5 + r * 5), QPointF(15, 3.5 + r * 5));
    }
  };
  glyphs[u"Rich Edit\\SpellCheck.png"] = [](QPainter& P) {
    Label(P, QStringLiteral("АБВ"), QRectF(0, 0, 16, 8), 6, kInk);
    Pen(P, kGreen, 1.8);
    P.drawLine(QPointF(4, 11), QPointF(7, 14));
    P.drawLine(QPointF(7, 14), QPointF(13, 8));
  };
  glyphs[u"Rich Edit\\SpellingOptions.png"] = [](QPainter& P) {
    Label(P, QStringLiteral("АБВ"), QRectF(0, 0, 16, 8), 6, kInk);
    // A slider under the letters: the options of the check.
    Pen(P, kInk, 1.2);
    P.drawLine(QPointF(2, 12), QPointF(14, 12));
    P.setBrush(kAccent);
    P.setPen(Qt::NoPen);
    P.drawEllipse(QPointF(9, 12), 2.2, 2.2);
  };
  glyphs[u"Rich Edit\\CheckSpellingAsYouType.png"] = [](QPainter& P) {
    Label(P, QStringLiteral("АБВ"), QRectF(0, 0, 16, 8), 6, kInk);
    // The wavy underline of a misspelt word.
    QPainterPath wave;
    wave.moveTo(1.5, 12);
    for (int i = 0; i < 6; ++i) wave.lineTo(3.5 + i * 2.2, i % 2 == 0 ? 14 : 11);
    P.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.2));
    P.setBrush(Qt::NoBrush);
    P.drawPath(wave);
  };
  glyphs[u"Rich Edit\\ModifyStyle.png"] = [](QPainter& P) {
    Label(P, QStringLiteral("Аа"), QRectF(0, 0, 12, 12), 8, kInk);
    Pen(P, kAccent, 2);
    P.drawLine(QPointF(9, 15), QPointF(15, 9));
  };
  glyphs[u"Pages\\PageOrientation.png"] = [](QPainter& P) {
    Page(P, QRectF(1.5, 0.5, 8, 11));
    Page(P, QRectF(5.5, 8.5, 10, 7));
    Arrow(P, QPointF(11, 2), QPointF(14, 5.5));
  };
  glyphs[u"Rich Edit\\InsertTableOfContents.png"] = [](QPainter& P) {
    Page(P, QRectF(1.5, 0.5, 13, 15));
    // Entries with their dotted leaders and page numbers.
    for (int r = 0; r < 3; ++r) {
      const double y = 4.5 + r * 3.5;
      Pen(P, kInk, 1.1);
      P.drawLine(QPointF(3.5 + (r == 1 ? 2 : 0), y), QPointF(8, y));
      P.setPen(QPen(kInk, 0.9, Qt::DotLine));
      P.drawLine(QPointF(8.5, y), QPointF(11, y));
      Pen(P, kAccent, 1.1);
      P.drawLine(QPointF(11.5, y), QPointF(12.5, y));
    }
  };
  glyphs[u"Rich Edit\\UpdateTableOfContents.png"] = [](QPainter& P) {
    TextLines(P, {8, 6, 8}, Qt::AlignLeft, 3, 3);
    TurnArrow(P, true);
  };
  glyphs[u"Rich Edit\\AddParagraphToTableOfContents.png"] = [](QPainter& P) {
    TextLines(P, {10, 7, 10}, Qt::AlignLeft, 3, 3);
    Badge(P, true);
  };
  const auto pageField = [](const QString& AText) {
    return [AText](QPainter& P) {
      Page(P, QRectF(2.5, 0.5, 11, 15));
      Label(P, AText, QRectF(2.5, 8, 11, 7), 6, kAccent);
    };
  };
  glyphs[u"Rich Edit\\InsertPageNumberField.png"] = pageField(QStringLiteral("#"));
  glyphs[u"Rich Edit\\InsertPageCountField.png"] = pageField(QStringLiteral("##"));
  glyphs[u"Zoom\\PageWidth.png"] = [](QPainter& P) {
    Page(P, QRectF(3.5, 0.5, 9, 15));
    Arrow(P, QPointF(6, 8), QPointF(1, 8));
    Arrow(P, QPointF(10, 8), QPointF(15, 8));
  };
  glyphs[u"Review\\ProtectDocument.png"] = [](QPainter& P) {
    Page(P, QRectF(1.5, 0.5, 10, 13));
    Lock(P);
  };
  glyphs[u"Review\\UnprotectDocument.png"] = [](QPainter& P) {
    Page(P, QRectF(1.5, 0.5, 10, 13));
    P.setPen(QPen(kInk, 1.3));
    P.setBrush(Qt::NoBrush);
    P.drawArc(QRectF(10.5, 4.5, 5, 6), 0, 180 * 16);
    P.setPen(QPen(kInk, 1));
    P.setBrush(kGold);
    P.drawRect(QRectF(7.5, 9.5, 7, 5.5));
  };
  glyphs[u"Review\\EncryptDocument.png"] = [](QPainter& P) {
    Page(P, QRectF(1.5, 0.5, 10, 13));
    Pen(P, kGold.darker(120), 1.6);
    P.drawEllipse(QPointF(10, 11), 2.5, 2.5);
    P.drawLine(QPointF(12, 9), QPointF(15, 6));
    P.drawLine(QPointF(14, 7), QPointF(15.5, 8.5));
  };
  glyphs[u"Actions\\DialogLauncher.png"] = [](QPainter& P) {
    Pen(P, kInk, 1);
    P.drawLine(QPointF(3.5, 3.5), QPointF(3.5, 12.5));
    P.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 3.5));
    Arrow(P, QPointF(6, 6), QPointF(12, 12));
  };
  glyphs[u"Format\\FontDialog.png"] = [](QPainter& P) {
    Letter(P, QStringLiteral("A"), QRectF(0, 0, 10, 14), 13, /*ABold=*/false, /*AItalic=*/false);
    Letter(P, QStringLiteral("a"), QRectF(8, 4, 8, 12), 9, /*ABold=*/false, /*AItalic=*/false);
  };
  glyphs[u"Format\\ParagraphDialog.png"] = [](QPainter& P) {
    Letter(P, QString(QChar(0x00B6)), QRectF(0, 0, 8, 16), 12, /*ABold=*/true, /*AItalic=*/false);
    TextLines(P, {6, 6, 6, 4}, Qt::AlignRight, 3, 3);
  };
  glyphs[u"Rich Edit\\Highlight.png"] = [](QPainter& P) {
    P.save();
    P.translate(8, 7);
    P.rotate(40);
    P.setPen(QPen(kInk, 1));
    P.setBrush(kGold);
    P.drawRect(QRectF(-2.5, -6, 5, 9));
    P.setBrush(kInk);
    P.drawRect(QRectF(-1.5, 3, 3, 2.5));
    P.restore();
  };
  glyphs[u"Format\\Shading.png"] = [](QPainter& P) {
    P.fillRect(QRectF(1.5, 2.5, 13, 9), kTint);
    Letter(P, QString(QChar(0x00B6)), QRectF(1.5, 2.5, 13, 9), 9, /*ABold=*/true, /*AItalic=*/false);
  };
  glyphs[u"Format\\FillBackground.png"] = [](QPainter& P) {
    // A paint bucket tipped over a page.
    Page(P, QRectF(5.5, 3.5, 9, 11));
    P.save();
    P.translate(5, 6);
    P.rotate(-30);
    P.setPen(QPen(kInk, 1));
    P.setBrush(QColor(0xB0, 0xB8, 0xC4));
    P.drawRect(QRectF(-3.5, -3, 7, 7));
    P.restore();
    P.setPen(Qt::NoPen);
    P.setBrush(kAccent);
    P.drawEllipse(QPointF(3, 12.5), 1.8, 2.2);
  };
  glyphs[u"Rich Edit\\FloatingObjectFillColor.png"] = [](QPainter& P) {
    ObjectBox(P, QRectF(2.5, 2.5, 11, 9));
  };
  glyphs[u"Rich Edit\\FloatingObjectOutlineColor.png"] = [](QPainter& P) {
    P.setPen(QPen(kAccent, 2));
    P.setBrush(Qt::NoBrush);
    P.drawRect(QRectF(2.5, 2.5, 11, 9));
  };
  glyphs[u"Arrange\\BringForward.png"] = [](QPainter& P) { Stack(P, /*AFront=*/true, /*AText=*/false); };
  glyphs[u"Arrange\\BringToFront.png"] = [](QPainter& P) {
    Stack(P, /*AFront=*/true, /*AText=*/false);
    Arrow(P, QPointF(3, 14), QPointF(3, 11));
  };
  glyphs[u"Arrange\\SendBackward.png"] = [](QPainter& P) { Stack(P, /*AFront=*/false, /*AText=*/false); };
  glyphs[u"Arrange\\SendToBack.png"] = [](QPainter& P) {
    Stack(P, /*AFront=*/false, /*AText=*/false);
    Arrow(P, QPointF(3, 11), QPointF(3, 14.5));
  };
  glyphs[u"Arrange\\BringToFrontOfText.png"] = [](QPainter& P) {
    TextLines(P, {12, 12, 12, 12}, Qt::AlignHCenter, 3, 3);
    ObjectBox(P, QRectF(4.5, 4.5, 7, 7));
  };
  glyphs[u"Arrange\\SendBehindText.png"] = [](QPainter& P) {
    ObjectBox(P, QRectF(4.5, 4.5, 7, 7), 90);
    TextLines(P, {12, 12, 12, 12}, Qt::AlignHCenter, 3, 3);
  };
  glyphs[u"Arrange\\InFrontOfText.png"] = glyphs[u"Arrange\\BringToFrontOfText.png"];
  glyphs[u"Arrange\\BehindText.png"] = glyphs[u"Arrange\\SendBehindText.png"];
  glyphs[u"Arrange\\Square.png"] = [](QPainter& P) {
    Wrapping(P, {13, 4, 4, 4, 13}, {0, 4, 4, 4, 0},
             [](QPainter& AP) { ObjectBox(AP, QRectF(6, 4.5, 4, 7)); });
  };
  glyphs[u"Arrange\\Tight.png"] = [](QPainter& P) {
    Wrapping(P, {13, 5, 3, 5, 13}, {0, 5, 3, 5, 0}, [](QPainter& AP) {
      AP.setPen(QPen(kInk, 1));
      AP.setBrush(kAccent);
      AP.drawEllipse(QPointF(8, 8), 3.5, 3.5);
    });
  };
  glyphs[u"Arrange\\Through.png"] = [](QPainter& P) {
    Wrapping(P, {13, 6, 4, 6, 13}, {0, 6, 4, 6, 0}, [](QPainter& AP) {
      Triangle(AP, {8, 4}, {12, 12}, {4, 12}, kAccent);
    });
  };
  glyphs[u"Arrange\\TopAndBottom.png"] = [](QPainter& P) {
    Wrapping(P, {13, 0, 0, 0, 13}, {0, 0, 0, 0, 0},
             [](QPainter& AP) { ObjectBox(AP, QRectF(5, 4.5, 6, 7)); });
  };
  const char16_t* kPositions[3][3] = {
      {u"Rich Edit\\AlignTopLeft.png", u"Rich Edit\\AlignTopCenter.png", u"Rich Edit\\AlignTopRight.png"},
      {u"Rich Edit\\AlignMiddleLeft.png", u"Rich Edit\\AlignMiddleCenter.png",
       u"Rich Edit\\AlignMiddleRight.png"},
      {u"Rich Edit\\AlignBottomLeft.png", u"Rich Edit\\AlignBottomCenter.png",
       u"Rich Edit\\AlignBottomRight.png"}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      glyphs[kPositions[row][column]] = [row, column](QPainter& P) { PlacedOnPage(P, column, row); };
  const auto category = [](const QString& AText, const QColor& AColor) {
    return [AText, AColor](QPainter& P) {
      P.setPen(QPen(kInk, 1));
      P.setBrush(kPaper);
      P.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
      Label(P, AText, QRectF(1.5, 1.5, 13, 13), 9, AColor);
    };
  };
  glyphs[u"Function Library\\Financial.png"] = category(QString(QChar(0x20BD)), kGreen);
  glyphs[u"Function Library\\Logical.png"] = category(QStringLiteral("?"), kAccent);
  glyphs[u"Function Library\\Text.png"] = category(QStringLiteral("A"), kInk);
  glyphs[u"Function Library\\DateAndTime.png"] = [](QPainter& P) {
    P.setPen(QPen(kInk, 1));
    P.setBrush(kPaper);
    P.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    Pen(P, kAccent, 1.4);
    P.drawLine(QPointF(8, 8), QPointF(8, 3.5));
    P.drawLine(QPointF(8, 8), QPointF(11.5, 10));
  };
  glyphs[u"Function Library\\LookupAndReference.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 1.5, 11, 10), 2, 3);
    P.save();
    P.translate(5, 5);
    P.scale(0.7, 0.7);
    Magnifier(P);
    P.restore();
  };
  glyphs[u"Function Library\\MathAndTrig.png"] = category(QString(QChar(0x03B8)), kAccent);
  glyphs[u"Function Library\\More.png"] = category(QStringLiteral("..."), kInk);
  glyphs[u"Rich Edit\\BordersAndShading.png"] = [](QPainter& P) {
    P.fillRect(QRectF(2, 2, 12, 12), kTint);
    P.setPen(QPen(kInk, 1, Qt::DotLine));
    P.drawLine(QPointF(8, 2), QPointF(8, 14));
    P.drawLine(QPointF(2, 8), QPointF(14, 8));
    P.setPen(QPen(kInk, 2));
    P.setBrush(Qt::NoBrush);
    P.drawRect(QRectF(2, 2, 12, 12));
  };
  glyphs[u"Actions\\FormatAsTable.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 2.5, 13, 11), 3, 4);
    P.fillRect(QRectF(2, 8.5, 12, 2.2), QColor(0xFF, 0xE8, 0xA0));
  };
  glyphs[u"Cells\\Merge.png"] = glyphs[u"Alignment\\MergeCells.png"];
  const auto comment = [](int AMark) {
    return [AMark](QPainter& P) {
      Bubble(P, QColor(0xFF, 0xF4, 0xB0));
      if (AMark == 0) Badge(P, true);
      if (AMark == 1) {
        Pen(P, kAccent, 2);
        P.drawLine(QPointF(9, 14.5), QPointF(15, 8.5));
      }
      if (AMark == 2) Badge(P, false);
    };
  };
  // Mail merge: the letters of a merge (a page on a stack of pages), the list of recipients (a
  // table with a person), a field between chevrons, and the chevrons filled in.
  glyphs[u"Rich Edit\\MailMerge.png"] = [](QPainter& P) {
    Page(P, QRectF(5.5, 0.5, 9, 11));
    Page(P, QRectF(3.5, 2.5, 9, 11));
    Page(P, QRectF(1.5, 4.5, 9, 11));
    P.fillRect(QRectF(3, 7, 6, 2), kAccent);
  };
  glyphs[u"Rich Edit\\SelectRecipients.png"] = [](QPainter& P) {
    Grid(P, QRectF(1.5, 1.5, 10, 10), 2, 4);
    P.setPen(QPen(kInk, 1));
    P.setBrush(kGold);
    P.drawEllipse(QPointF(12.5, 10), 2, 2);
    P.drawPie(QRectF(9, 12, 7, 6), 0, 180 * 16);
  };
  const auto chevrons = [](bool AFilled) {
    return [AFilled](QPainter& P) {
      if (AFilled) P.fillRect(QRectF(1, 4, 14, 8), kTint);
      Pen(P, kAccent, 1.4);
      P.drawPolyline(QPolygonF({QPointF(4, 5), QPointF(1.5, 8), QPointF(4, 11)}));
      P.drawPolyline(QPolygonF({QPointF(12, 5), QPointF(14.5, 8), QPointF(12, 11)}));
      Pen(P, kInk, 1.2);
      P.drawLine(QPointF(6, 8), QPointF(10, 8));
      if (AFilled) P.drawLine(QPointF(6, 10), QPointF(10, 10));
    };
  };
  glyphs[u"Rich Edit\\InsertDataField.png"] = chevrons(false);
  glyphs[u"Rich Edit\\ViewMergedData.png"] = chevrons(true);
  glyphs[u"Comments\\InsertComment.png"] = comment(0);
  glyphs[u"Comments\\EditComment.png"] = comment(1);
  glyphs[u"Comments\\DeleteComment.png"] = comment(2);
  return glyphs;
}

}  // namespace

QIcon dxCommonGlyph(const String& AImageName) {
  if (QIcon icon = dxFormattingGlyph(AImageName); !icon.isNull()) return icon;
  const std::u16string_view name = AImageName;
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
  if (name == u"Rich Edit\\Header.png")
    return Drawn([](QPainter& APainter) {
      // A page whose top band, the repeated titles, is shaded.
      Page(APainter, QRectF(2.5, 1.5, 11, 13));
      APainter.fillRect(QRectF(3, 2, 8, 3), QColor(0xD0, 0xE4, 0xFF));
      TextLines(APainter, {7, 7, 7}, Qt::AlignHCenter, 7, 2);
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
  static const std::map<std::u16string_view, TPaint> glyphs = MakeGlyphs();
  if (const auto found = glyphs.find(name); found != glyphs.end()) return Drawn(found->second);
  return QIcon();
}
