#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocDrawing.h"

// The property tables of a drawing shape: a count of 6-byte entries (an id with its
// picture-reference and complex bits, and a 32-bit value), then the complex data of the complex
// entries. The primary table (record 0xF00B) holds what a shape shows (picture, text, margins,
// colours, outline, rotation, flags), the tertiary table (0xF122) the alignment and the relative
// size. Ids this reader does not know are kept as inert entries and have no effect.

namespace DocShapePropertyId {
constexpr uint16_t Rotation = 0x0004;
constexpr uint16_t ProtectionFlags = 0x007F;
constexpr uint16_t TextIdentifier = 0x0080;
constexpr uint16_t TextLeft = 0x0081;
constexpr uint16_t TextTop = 0x0082;
constexpr uint16_t TextRight = 0x0083;
constexpr uint16_t TextBottom = 0x0084;
constexpr uint16_t TextFlags = 0x00BF;
constexpr uint16_t PictureFlags = 0x013F;
constexpr uint16_t FillColor = 0x0181;
constexpr uint16_t FillFlags = 0x01BF;
constexpr uint16_t LineColor = 0x01C0;
constexpr uint16_t LineWidth = 0x01CB;
constexpr uint16_t LineStartArrowhead = 0x01D0;
constexpr uint16_t LineEndArrowhead = 0x01D1;
constexpr uint16_t LineFlags = 0x01FF;
constexpr uint16_t ShadowFlags = 0x023F;
constexpr uint16_t BlackWhiteMode = 0x0304;
constexpr uint16_t ShapeFlags = 0x033F;
constexpr uint16_t WrapPolygon = 0x8383;  // complex: a point count, its room, 8, then the points
constexpr uint16_t WrapLeft = 0x0384;
constexpr uint16_t WrapTop = 0x0385;
constexpr uint16_t WrapRight = 0x0386;
constexpr uint16_t WrapBottom = 0x0387;
constexpr uint16_t PosH = 0x038F;
constexpr uint16_t PosRelH = 0x0390;
constexpr uint16_t PosV = 0x0391;
constexpr uint16_t PosRelV = 0x0392;
constexpr uint16_t GroupShapeFlags = 0x03BF;
constexpr uint16_t DiagramFlags = 0x053F;
constexpr uint16_t PctHoriz = 0x07C0;
constexpr uint16_t PctVert = 0x07C1;
constexpr uint16_t PctHorizPos = 0x07C2;
constexpr uint16_t PctVertPos = 0x07C3;
constexpr uint16_t SizeRelH = 0x07C4;
constexpr uint16_t SizeRelV = 0x07C5;
constexpr uint16_t ShapeName = 0xC380;
constexpr uint16_t PictureIndex = 0x4104;
}  // namespace DocShapePropertyId

// One entry as read or as it is to be written.
struct TdxOfficeDrawingProperty {
  uint16_t Opid = 0;  // with the picture-reference (0x4000) and complex (0x8000) bits
  uint32_t Op = 0;
  std::vector<uint8_t> ComplexData;

  uint16_t Id() const { return Opid & 0x3FFF; }
  bool Complex() const { return (Opid & 0x8000) != 0; }
};

// A percent position the tertiary table does not set.
constexpr int32_t DocPercentPositionNotSet = -10001;

// The values of a primary or a tertiary table (each kind sets its own), and its entries.
class TdxOfficeArtProperties {
 public:
  // Reads the body of a table whose header was read. Complex data stays inside the table: an
  // entry whose data would pass the table's end has none, and nothing after it has any.
  static TdxOfficeArtProperties FromStream(TdxDocBinaryReader& AReader,
                                           const TdxOfficeArtRecordHeader& AHeader);
  // The record (header, entries, complex data) of type ATypeCode.
  void Write(TdxDocBinaryWriter& AWriter, int32_t ATypeCode) const;
  int32_t Size() const;  // of the whole record
  void Add(uint16_t AOpid, uint32_t AOp, std::vector<uint8_t> AComplexData = {});
  const TdxOfficeDrawingProperty* Find(uint16_t AId) const;

  std::vector<TdxOfficeDrawingProperty> Properties;

  // Primary table.
  int32_t BlipIndex = 0;     // 1-based in the picture store; 0 none
  int32_t TextIndex = 0;     // the text-box story's index; 0 none
  int32_t TextSequence = 0;  // the box's place in a chain of linked boxes sharing the story
  int32_t ZOrder = 0;
  std::optional<int32_t> TextLeft, TextTop, TextRight, TextBottom;  // EMU
  std::optional<int32_t> WrapLeft, WrapTop, WrapRight, WrapBottom;  // EMU
  std::optional<double> Rotation;                                   // degrees
  std::optional<bool> IsBehindDoc, Line, LayoutInCell, FitShapeToText, Filled;
  int32_t LineWidth = 0;                                 // EMU
  uint32_t LineColor = 0;                                // ARGB; 0 none
  uint32_t FillColor = 0;                                // ARGB; 0 none
  uint8_t LineStartArrowhead = 0, LineEndArrowhead = 0;  // 0 none
  String Name;
  std::vector<TPoint> WrapPolygon;  // the tight and through wrapping outline, 21600 the frame

  // Tertiary table.
  bool UseRelativeWidth = false, UseRelativeHeight = false, UsePosH = false, UsePosV = false;
  int32_t PctHoriz = 0, PctVert = 0;  // tenths of a percent
  int32_t PctHorizPos = DocPercentPositionNotSet, PctVertPos = DocPercentPositionNotSet;
  uint8_t SizeRelH = 0, SizeRelV = 0, PosH = 0, PosV = 0, PosRelH = 2, PosRelV = 2;

 private:
  void Execute(const TdxOfficeDrawingProperty& AProperty);
};
