#pragma once

#include <utility>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "richedit/model/formatting/Shape.h"

class TdxPainter;

// The outlines of floating objects' shapes, as the painters draw them.
namespace ShapeGeometry {
// The closed outline of a geometry drawn as a polygon (round rectangle, triangle, right arrow),
// mirrored by the flips; none for the rectangle, the ellipse and the line, which are drawn
// otherwise.
std::vector<TPointF> OutlinePolygon(TdxShapeGeometryType AGeometry, const TRectF& ABounds,
                                    bool AFlipHorizontal, bool AFlipVertical);
// The two ends of a line in its box: top left to bottom right, mirrored by the flips.
std::pair<TPointF, TPointF> LineEnds(const TRectF& ABounds, bool AFlipHorizontal, bool AFlipVertical);
// The arrowhead at AEnd of a line coming from AFrom, for a pen of APenWidth: a closed outline
// (an open arrowhead's three points are drawn as two strokes); none for no arrowhead. AMinimum
// is the shortest arrowhead drawn.
std::vector<TPointF> ArrowheadPolygon(TdxShapeArrowheadType AType, const TPointF& AFrom, const TPointF& AEnd,
                                      float APenWidth, float AMinimum);

// Paints a shape that is not a plain rectangle: the inside in AFill within AContent, the outline
// in AOutline with a pen of APenWidth along ABox (none when APenWidth < 0), the arrowheads of a
// line. A colour with no alpha paints nothing.
void Paint(TdxPainter& APainter, const TdxShape& AShape, const TRect& ABox, const TRect& AContent,
           TdxAlphaColor AFill, TdxAlphaColor AOutline, int32_t APenWidth, float AMinimumArrowhead);
}  // namespace ShapeGeometry
