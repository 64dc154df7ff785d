#pragma once

#include <cstdint>
#include <optional>

#include "richedit/model/formatting/Shape.h"

// The shape type numbers binary drawings and RTF shapes share, and the outlines the model draws
// for them.
namespace DrawingShapeTypes {
constexpr int32_t Rectangle = 1;
constexpr int32_t RoundRectangle = 2;
constexpr int32_t Ellipse = 3;
constexpr int32_t Triangle = 5;
constexpr int32_t RightArrow = 13;
constexpr int32_t Line = 20;
constexpr int32_t StraightConnector = 32;
constexpr int32_t PictureFrame = 75;
constexpr int32_t TextBox = 202;

// The outline of a shape type; none for a type the model does not draw.
std::optional<TdxShapeGeometryType> GeometryOf(int32_t AShapeType);
// The shape type written for an outline (a rectangle as the plain rectangle).
int32_t ShapeTypeOf(TdxShapeGeometryType AGeometry);
// A type drawn as an outline of its own: any type with an outline but the picture frame and the
// text box, which are rectangles holding something.
bool IsDrawnOutline(int32_t AShapeType);
}  // namespace DrawingShapeTypes
