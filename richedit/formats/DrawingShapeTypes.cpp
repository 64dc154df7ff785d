/*
 * Maps shape type numbers to model outlines and back with two switches that are not exact
 * inverses, since several numbers share an outline: 75 and 202 both give Rectangle, which goes
 * back as 1.
 */
#include "richedit/formats/DrawingShapeTypes.h"

std::optional<TdxShapeGeometryType> DrawingShapeTypes::GeometryOf(int32_t AShapeType) {
  using G = TdxShapeGeometryType;
  switch (AShapeType) {
    case Rectangle:
    case TextBox:
    case PictureFrame:
      return G::Rectangle;
    case RoundRectangle:
      return G::RoundRectangle;
    case Ellipse:
      return G::Ellipse;
    case Triangle:
      return G::Triangle;
    case RightArrow:
      return G::RightArrow;
    case Line:
    case StraightConnector:
      return G::Line;
    default:
      return std::nullopt;
  }
}

int32_t DrawingShapeTypes::ShapeTypeOf(TdxShapeGeometryType AGeometry) {
  using G = TdxShapeGeometryType;
  switch (AGeometry) {
    case G::RoundRectangle:
      return RoundRectangle;
    case G::Ellipse:
      return Ellipse;
    case G::Triangle:
      return Triangle;
    case G::RightArrow:
      return RightArrow;
    case G::Line:
      return Line;
    // Takes Rectangle and every outline without a case above, so a caller always gets a number.
    default:
      return Rectangle;
  }
}

bool DrawingShapeTypes::IsDrawnOutline(int32_t AShapeType) {
  // An unlisted number has no outline and gives false.
  return AShapeType != PictureFrame && AShapeType != TextBox && GeometryOf(AShapeType).has_value();
}
