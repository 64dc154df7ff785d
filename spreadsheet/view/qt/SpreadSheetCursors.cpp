/*
 * Turns a cursor kind of the sheet view into a Qt cursor. Three kinds, two for rotation and one
 * for the mirrored row selection, are painted here on pixmaps of 24 by 24 pixels; the others go
 * through the switch in Shape, which falls back to the plain arrow. The painted cursors sit in
 * function statics, so a picture is drawn at its first request and handed out as a copy after
 * that.
 */
#include "spreadsheet/view/qt/SpreadSheetCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A three-quarter circle with an arrowhead at its open end, white-edged so that it shows on any
// background; the hot spot is the circle's centre.
QCursor MakeRotationCursor(bool AFilled) {
  constexpr int kSize = 24;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF circle(5, 5, 14, 14);
  QPainterPath arc;
  // Qt counts these angles counterclockwise from three o'clock: the arc starts at the top, (12,
  // 5), sweeps 270 degrees through the left and the bottom and ends at the right, (19, 12). That
  // end is the current position the arrowhead is built around.
  arc.arcMoveTo(circle, 90);
  arc.arcTo(circle, 90, 270);
  QPainterPath head;
  const QPointF tip = arc.currentPosition();
  head.moveTo(tip + QPointF(-4, -4));
  head.lineTo(tip + QPointF(4, 0));
  head.lineTo(tip + QPointF(-4, 4));
  head.closeSubpath();
  // The white pass has to come first: the black one, 1.6 wide over 4.0, then leaves a white edge
  // of 1.2 pixels on both sides of the line.
  for (const auto& [color, width] : {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(Qt::black), 1.6}}) {
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    painter.setBrush(color);
    painter.drawPath(head);
  }
  if (AFilled) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x88, 0xE4, 0x3A));
    painter.drawEllipse(QPointF(12, 12), 3, 3);
  }
  painter.end();
  return QCursor(pixmap, kSize / 2, kSize / 2);
}

// The pointer arrow seen in a mirror: its tip at the top right, white-edged like the toolkit's.
QCursor MakeMirroredArrowCursor() {
  constexpr int kSize = 24;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The offsets from the tip at (22, 1) reach left to x = 11 and down to y = 19, so the shape and
  // its white edge stay inside the 24 pixels.
  const QPointF tip(kSize - 2, 1);
  const QPolygonF arrow{tip,
                        tip + QPointF(0, 16),
                        tip + QPointF(-4, 12),
                        tip + QPointF(-7, 18),
                        tip + QPointF(-9, 17),
                        tip + QPointF(-6, 11),
                        tip + QPointF(-11, 11)};
  painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::black);
  painter.drawPolygon(arrow);
  painter.end();
  return QCursor(pixmap, static_cast<int>(tip.x()), static_cast<int>(tip.y()));
}

Qt::CursorShape Shape(TdxSpreadSheetCursor ACursor) {
  switch (ACursor) {
    case TdxSpreadSheetCursor::crCross:
      return Qt::CrossCursor;
    // The toolkit has no arrows that point down or right; an up arrow over a column reads alike.
    case TdxSpreadSheetCursor::crColumnSelect:
      return Qt::UpArrowCursor;
    case TdxSpreadSheetCursor::crRowSelect:
      return Qt::ArrowCursor;
    case TdxSpreadSheetCursor::crColumnResize:
    case TdxSpreadSheetCursor::crHorizontalSplit:
      return Qt::SplitHCursor;
    case TdxSpreadSheetCursor::crRowResize:
      return Qt::SplitVCursor;
    case TdxSpreadSheetCursor::crHandPoint:
      return Qt::PointingHandCursor;
    case TdxSpreadSheetCursor::crSizeAll:
      return Qt::SizeAllCursor;
    case TdxSpreadSheetCursor::crDrag:
      return Qt::DragMoveCursor;
    case TdxSpreadSheetCursor::crNoDrop:
      return Qt::ForbiddenCursor;
    case TdxSpreadSheetCursor::crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case TdxSpreadSheetCursor::crSizeNESW:
      return Qt::SizeBDiagCursor;
    case TdxSpreadSheetCursor::crSizeWE:
      return Qt::SizeHorCursor;
    case TdxSpreadSheetCursor::crSizeNS:
      return Qt::SizeVerCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

QCursor dxSpreadSheetQtCursor(TdxSpreadSheetCursor ACursor) {
  if (ACursor == TdxSpreadSheetCursor::crRotate) {
    // Built at the first request and not as a global, since a QPixmap needs the application object
    // to exist.
    static const QCursor rotate = MakeRotationCursor(false);
    return rotate;
  }
  if (ACursor == TdxSpreadSheetCursor::crRotating) {
    static const QCursor rotating = MakeRotationCursor(true);
    return rotating;
  }
  if (ACursor == TdxSpreadSheetCursor::crRowSelectMirrored) {
    static const QCursor arrow = MakeMirroredArrowCursor();
    return arrow;
  }
  return QCursor(Shape(ACursor));
}
