/*
 * Computes the outlines of drawing shapes as polygons and paints them with a fill, an outline and,
 * for lines, arrowheads. Paint is the entry that ties the rest together: it handles lines and
 * ellipses itself and asks OutlinePolygon for the other geometries. The geometry functions keep no
 * state and signal "nothing to draw" with an empty list, which Paint checks before drawing. Flips
 * are applied to finished points, so each shape is described in one orientation only.
 */
#include "richedit/layout/paint/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/TryFinally.h"
#include "richedit/layout/paint/Painter.h"

namespace {

TRectF ShapeBoundsF(const TRect& ARect) {
  return TRectF{static_cast<float>(ARect.Left), static_cast<float>(ARect.Top),
                static_cast<float>(ARect.Right), static_cast<float>(ARect.Bottom)};
}

// Reflects about the middle of the bounds: with Left 10 and Right 50, an X of 20 becomes 40.
// Points inside the bounds stay inside, and both flips together equal a half turn.
void MirrorShapePoints(std::vector<TPointF>& APoints, const TRectF& ABounds, bool AFlipHorizontal,
                       bool AFlipVertical) {
  for (TPointF& point : APoints) {
    if (AFlipHorizontal) point.X = ABounds.Left + ABounds.Right - point.X;
    if (AFlipVertical) point.Y = ABounds.Top + ABounds.Bottom - point.Y;
  }
}

// Only a fully transparent colour counts as unpainted; an alpha of 1 is still drawn.
bool IsPaintedColor(TdxAlphaColor AColor) { return (AColor >> 24) != 0; }

}  // namespace

// The points run clockwise on screen, Y growing downward, before any flip; a single flip reverses
// that. The first point is not repeated at the end, so a caller that strokes the outline has to
// close it.
std::vector<TPointF> ShapeGeometry::OutlinePolygon(TdxShapeGeometryType AGeometry, const TRectF& ABounds,
                                                   bool AFlipHorizontal, bool AFlipVertical) {
  using G = TdxShapeGeometryType;
  const float l = ABounds.Left, t = ABounds.Top, r = ABounds.Right, b = ABounds.Bottom;
  // The absolute values keep the shorter side from going negative for inverted bounds, which Paint
  // produces when the pen is wider than the box.
  const float w = r - l, h = b - t, shortSide = std::min(std::abs(w), std::abs(h));
  std::vector<TPointF> points;
  switch (AGeometry) {
    case G::Triangle:
      points = {{l + w / 2, t}, {r, b}, {l, b}};
      break;
    case G::RightArrow: {
      // The shaft half the height, the head as long as half the shorter side.
      const float head = std::max(l, r - shortSide / 2);
      // In bounds of 100 by 40 from the origin the head starts at X = 80 and the shaft lies
      // between Y = 10 and Y = 30.
      points = {{l, t + h / 4}, {head, t + h / 4}, {head, t},     {r, t + h / 2},
                {head, b},      {head, b - h / 4}, {l, b - h / 4}};
      break;
    }
    case G::RoundRectangle: {
      // Corners of a sixth of the shorter side, each an arc of a few straight steps.
      const float radius = shortSide / 6;
      constexpr int Steps = 6;
      // Each entry is an arc's centre and its starting angle in degrees. As Y grows downward, -90
      // is the top of the circle and growing angles run clockwise, so the top right corner comes
      // first.
      const struct {
        float X, Y, Start;
      } corners[] = {{r - radius, t + radius, -90},
                     {r - radius, b - radius, 0},
                     {l + radius, b - radius, 90},
                     {l + radius, t + radius, 180}};
      for (const auto& corner : corners)
        for (int i = 0; i <= Steps; ++i) {
          // Seven points per corner, 15 degrees apart, both ends included. The straight sides need
          // no points of their own: they join one arc's last point to the next arc's first.
          const double angle = (corner.Start + 90.0 * i / Steps) * std::numbers::pi / 180.0;
          points.push_back({corner.X + radius * static_cast<float>(std::cos(angle)),
                            corner.Y + radius * static_cast<float>(std::sin(angle))});
        }
      break;
    }
    default:
      return {};
  }
  MirrorShapePoints(points, ABounds, AFlipHorizontal, AFlipVertical);
  return points;
}

// The first point stays the line's start under any flip. A horizontal flip gives top right to
// bottom left; both flips swap the ends, and the arrowheads go with them.
std::pair<TPointF, TPointF> ShapeGeometry::LineEnds(const TRectF& ABounds, bool AFlipHorizontal,
                                                    bool AFlipVertical) {
  std::vector<TPointF> ends{{ABounds.Left, ABounds.Top}, {ABounds.Right, ABounds.Bottom}};
  MirrorShapePoints(ends, ABounds, AFlipHorizontal, AFlipVertical);
  return {ends[0], ends[1]};
}

std::vector<TPointF> ShapeGeometry::ArrowheadPolygon(TdxShapeArrowheadType AType, const TPointF& AFrom,
                                                     const TPointF& AEnd, float APenWidth, float AMinimum) {
  using H = TdxShapeArrowheadType;
  if (AType == H::None) return {};
  const double dx = AEnd.X - AFrom.X, dy = AEnd.Y - AFrom.Y;
  const double length = std::hypot(dx, dy);
  // A line of no length points nowhere: its arrowheads point right.
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  // The head grows with the pen but never falls below the minimum, so thin lines keep a visible
  // one.
  const double size = std::max<double>(3.0 * APenWidth, AMinimum);
  const double half = size / 2;
  // For a line pointing right that ends at (100, 50), with size 6, at(6, -3) is (94, 47) and at(0,
  // 0) is the tip itself.
  const auto at = [&](double AAlong, double AAcross) {
    // Along the line back from its end, and across it.
    return TPointF{static_cast<float>(AEnd.X - ux * AAlong - uy * AAcross),
                   static_cast<float>(AEnd.Y - uy * AAlong + ux * AAcross)};
  };
  switch (AType) {
    case H::Triangle:
    // Both types share their three points; Paint strokes the open one and fills the other.
    case H::Open:
      return {at(size, -half), at(0, 0), at(size, half)};
    case H::Stealth:
      // The fourth point lies on the line at 0.7 of the length, which cuts a notch into the back
      // edge.
      return {at(size, -half), at(0, 0), at(size, half), at(size * 0.7, 0)};
    case H::Diamond:
      return {at(half, -half), at(0, 0), at(half, half), at(size, 0)};
    // Unlike the other heads, whose tip touches the end, this circle is centred on it and reaches
    // half its size beyond.
    case H::Oval: {
      std::vector<TPointF> points;
      constexpr int Steps = 16;
      for (int i = 0; i < Steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / Steps;
        points.push_back(at(half * std::cos(angle), half * std::sin(angle)));
      }
      return points;
    }
    default:
      return {};
  }
}

// A negative pen width means no outline, while zero is drawn one unit wide. The fill covers
// AContent and the outline follows ABox; a line uses neither AFill nor AContent.
void ShapeGeometry::Paint(TdxPainter& APainter, const TdxShape& AShape, const TRect& ABox,
                          const TRect& AContent, TdxAlphaColor AFill, TdxAlphaColor AOutline,
                          int32_t APenWidth, float AMinimumArrowhead) {
  using G = TdxShapeGeometryType;
  const G geometry = AShape.Geometry();
  const bool flipH = AShape.FlipHorizontal(), flipV = AShape.FlipVertical();
  if (geometry == G::Line) {
    if (APenWidth < 0 || !IsPaintedColor(AOutline)) return;
    // Named ends, not a structured binding: the lambdas below capture them, which the clang of
    // our checks does not read yet.
    const std::pair<TPointF, TPointF> ends = LineEnds(ShapeBoundsF(ABox), flipH, flipV);
    const TPointF& from = ends.first;
    const TPointF& to = ends.second;
    const float width = static_cast<float>(std::max(1, APenWidth));
    TdxPen* pen = APainter.GetPen(AOutline, width);
    TdxBrush* brush = APainter.GetBrush(AOutline);
    // The pen and brush are obtained from the painter and must go back to it, so the release
    // stands in the finally part.
    platform::TryFinally(
        [&] {
          APainter.DrawLine(pen, from.X, from.Y, to.X, to.Y);
          const auto head = [&](TdxShapeArrowheadType AType, const TPointF& ABack, const TPointF& AEnd) {
            const std::vector<TPointF> points =
                ArrowheadPolygon(AType, ABack, AEnd, width, AMinimumArrowhead);
            if (points.empty()) return;
            if (AType == TdxShapeArrowheadType::Open)
              APainter.DrawLines(pen, points);
            else
              APainter.FillPolygon(*brush, points);
          };
          // The far end is passed as the back point, so that each head points outward, away from
          // the line.
          head(AShape.StartArrowhead(), to, from);
          head(AShape.EndArrowhead(), from, to);
        },
        [&] {
          APainter.ReleaseBrush(brush);
          APainter.ReleasePen(pen);
        });
    return;
  }
  // The pen lies inside the box: its middle runs half a width in from the edges.
  const int32_t inset = std::max(0, APenWidth) / 2;
  // An odd width leaves its extra unit at the right and bottom: a pen of 5 in a box from 0 to 100
  // gives an outline from 2 to 97.
  const TRect outline{ABox.Left + inset, ABox.Top + inset, ABox.Right - (std::max(0, APenWidth) - inset),
                      ABox.Bottom - (std::max(0, APenWidth) - inset)};
  // The flips are not needed here, as an ellipse is its own mirror image within its bounds.
  if (geometry == G::Ellipse) {
    if (IsPaintedColor(AFill)) APainter.FillEllipse(TdxBrush{AFill}, AContent);
    if (APenWidth >= 0 && IsPaintedColor(AOutline))
      APainter.DrawEllipse(TdxPen{AOutline, static_cast<float>(std::max(1, APenWidth)), {}}, outline);
    return;
  }
  // The fill goes first so that the outline covers its edge.
  if (IsPaintedColor(AFill)) {
    const std::vector<TPointF> inside = OutlinePolygon(geometry, ShapeBoundsF(AContent), flipH, flipV);
    if (!inside.empty()) APainter.FillPolygon(TdxBrush{AFill}, inside);
  }
  if (APenWidth < 0 || !IsPaintedColor(AOutline)) return;
  std::vector<TPointF> points = OutlinePolygon(geometry, ShapeBoundsF(outline), flipH, flipV);
  if (points.empty()) return;
  // DrawLines strokes an open run of points, so the first is repeated to draw the closing side.
  points.push_back(points.front());
  TdxPen* pen = APainter.GetPen(AOutline, static_cast<float>(std::max(1, APenWidth)));
  platform::TryFinally([&] { APainter.DrawLines(pen, points); }, [&] { APainter.ReleasePen(pen); });
}
