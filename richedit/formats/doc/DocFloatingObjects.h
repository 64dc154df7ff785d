#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/formats/doc/DocDrawingContent.h"
#include "richedit/formats/doc/DocShapeProperties.h"
#include "richedit/formats/doc/DocShapes.h"
#include "richedit/model/formatting/Shape.h"

class TdxDocumentModelUnitConverter;
class TdxFloatingObjectAnchorRun;
class TdxFloatingObjectProperties;
class TdxTextBoxProperties;

// Floating pictures and text boxes between the model and their three parts in a DOC file: the
// shape address at the anchor character (rectangle, position bases, wrapping), the shape's
// primary property table (picture or text, margins, outline, fill, rotation, flags) and its
// tertiary table (alignment, relative size, percent position).
namespace DocFloatingObjects {
// Shape types written: a picture frame and a text box (a drawn outline writes its own).
constexpr int32_t PictureFrameShapeType = 75;
constexpr int32_t TextBoxShapeType = 202;

// Whether a shape without text and without picture is kept as a text box with no text: a text
// box whose text was left out (other programs write an empty frame so).
bool IsBoxShape(const TdxOfficeArtShapeRecord& ARecord);
// Whether a shape without text and without picture is kept as a drawn shape: one whose outline
// the model draws (rectangles, ellipses, triangles, right arrows, lines). Other outlines and
// groups are left out.
bool IsDrawnShape(const TdxOfficeArtShapeRecord& ARecord);
// The flip bits of the shape record of an anchor run.
uint32_t ShapeRecordFlips(const TdxFloatingObjectAnchorRun& ARun);

// The shape address of an anchor run at its position bases, in twips.
TdxFileShapeAddress CreateShapeAddress(const TdxFloatingObjectAnchorRun& ARun,
                                       const TdxDocumentModelUnitConverter& AConverter,
                                       int32_t AShapeIdentifier);
// The primary table of a floating object: ABlipIndex for a picture, ATextIndex for a text box
// (with ATextSequence, the box's place in a chain of linked boxes that share the story).
TdxOfficeArtProperties CreatePrimaryProperties(const TdxFloatingObjectAnchorRun& ARun,
                                               const TdxDocumentModelUnitConverter& AConverter,
                                               int32_t ABlipIndex, int32_t ATextIndex,
                                               int32_t ATextSequence = 0);
TdxOfficeArtProperties CreateTertiaryProperties(const TdxFloatingObjectProperties& AProperties);
// The wrap outline written for tight and through wrapping: the frame's rectangle.
std::vector<uint8_t> FrameWrapPolygon();
// An outline's complex data (count, room, 8-byte points), closed back at its first point.
std::vector<uint8_t> WrapPolygonBytes(const std::vector<TPoint>& APoints);
// The points of an outline's complex data (8-, 4- or packed 2-byte points); none for data that
// is not one or has fewer than three points. The closing point is left out.
std::vector<TPoint> WrapPolygonFromBytes(const std::vector<uint8_t>& ABytes);
// The primary table of an inline picture's shape.
TdxOfficeArtProperties CreateInlinePictureProperties(int32_t ABlipIndex);

// Gives a new anchor run what its shape address and shape say (AShape may be none); a text box's
// settings go to ATextBox when given.
void Apply(TdxFloatingObjectAnchorRun& ARun, const TdxFileShapeAddress& AAddress,
           const TdxOfficeArtShapeInfo* AShape, bool AIsTextBox, TdxTextBoxProperties* ATextBox,
           const TdxDocumentModelUnitConverter& AConverter);
}  // namespace DocFloatingObjects
