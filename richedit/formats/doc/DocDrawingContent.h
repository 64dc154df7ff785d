#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocDrawing.h"
#include "richedit/formats/doc/DocPictures.h"
#include "richedit/formats/doc/DocShapeProperties.h"

// The drawing content of a DOC file (in the table stream): one drawing group with the picture
// store, then one drawing per kind of story (main text, headers and footers) holding the shapes
// of its floating objects. Shape ids follow clusters of 1024: the main text's drawing has its top
// group shape at 1024, its page background at 1025 and its floating objects from 1026, over as
// many clusters as they need; the headers' drawing has its top group shape at the start of the
// next cluster (2048 for up to 1,022 objects in the main text) and its objects after it.

// A rectangle of a group's own coordinates: a group's extent, or a member's place in it.
struct TdxOfficeArtRectangle {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One shape as read: its record and property tables; a group shape also its coordinates and
// members (shapes and the shapes of nested groups, in file order), a member its place.
struct TdxOfficeArtShapeInfo {
  TdxOfficeArtShapeRecord Record;
  TdxOfficeArtProperties Primary;
  TdxOfficeArtProperties Tertiary;
  bool HasPrimary = false;
  bool HasTertiary = false;
  std::optional<TdxOfficeArtRectangle> GroupCoordinates;
  std::optional<TdxOfficeArtRectangle> ChildAnchor;
  std::vector<int32_t> Members;
};

// The drawing content read: the picture store and, per drawing kind, the shapes by id.
class TdxOfficeArtContent {
 public:
  // Groups nested deeper than this inside a drawing are skipped with their shapes.
  static constexpr int32_t MaxGroupDepth = 64;

  // Reads the content at AOffset of the table stream; pictures of the store are read from
  // AEmbeddedReader (the text stream). A wrong drawing group or drawing header raises "Invalid
  // OfficeArt content!". A repeated shape id keeps the first shape.
  static std::unique_ptr<TdxOfficeArtContent> FromStream(TdxDocBinaryReader& AReader,
                                                         TdxDocBinaryReader& AEmbeddedReader, int64_t AOffset,
                                                         int64_t ASize);

  const TdxOfficeArtShapeInfo* FindShape(bool AHeader, int32_t AShapeIdentifier) const;
  const std::map<int32_t, TdxOfficeArtShapeInfo>& Shapes(bool AHeader) const {
    return AHeader ? FHeaderShapes : FMainShapes;
  }
  // The picture a shape shows; none for a shape without one or with an index past the store.
  const TdxOfficeImage* FindPicture(const TdxOfficeArtShapeInfo& AShape) const;
  // The page colour of the main text's background shape; 0 for none.
  uint32_t PageBackColor() const { return FPageBackColor; }
  size_t BlipCount() const { return FBlips.size(); }
  size_t ShapeCount(bool AHeader) const { return (AHeader ? FHeaderShapes : FMainShapes).size(); }

 private:
  void ReadDrawing(TdxDocBinaryReader& AReader, uint8_t ALocation);
  // Returns the group's own shape id (its first shape), 0 for none.
  int32_t ReadGroup(TdxDocBinaryReader& AReader, int64_t AEnd,
                    std::map<int32_t, TdxOfficeArtShapeInfo>& AShapes, int32_t ADepth);
  static std::optional<TdxOfficeArtShapeInfo> ReadShape(TdxDocBinaryReader& AReader, int64_t AEnd);

  std::vector<TdxDocBlip> FBlips;
  std::map<int32_t, TdxOfficeArtShapeInfo> FMainShapes;
  std::map<int32_t, TdxOfficeArtShapeInfo> FHeaderShapes;
  uint32_t FPageBackColor = 0;
  TdxDocBinaryReader* FEmbeddedReader = nullptr;  // while reading
};

// The drawing content built for writing: floating objects are added in the order the writer
// meets them, then the whole is written once.
class TdxOfficeArtContentWriter {
 public:
  explicit TdxOfficeArtContentWriter(uint32_t APageBackColor) : FPageBackColor(APageBackColor) {}

  // Adds a shape to the main text's or the headers' drawing; a picture goes to the store and
  // the primary table is given its index (APrimary must not hold one yet).
  // AFlips: the flip bits of the shape record.
  void AddShape(bool AHeader, int32_t AShapeIdentifier, int32_t AShapeType, TdxOfficeArtProperties APrimary,
                TdxOfficeArtProperties ATertiary, const TdxOfficeImage* APicture, uint32_t AFlips = 0);
  // The picture index the next picture will get (1-based).
  int32_t NextBlipIndex() const { return static_cast<int32_t>(FBlips.size()) + 1; }
  bool Empty() const { return FMain.Shapes.empty() && FHeader.Shapes.empty() && FPageBackColor == 0; }
  // The drawing group counts the shapes of each cluster, inline pictures included.
  void Write(TdxDocBinaryWriter& AWriter, TdxDocBinaryWriter& AEmbeddedWriter, int32_t AMainShapeCount,
             int32_t AHeaderShapeCount) const;

  // The primary table of the page background shape.
  static TdxOfficeArtProperties BackgroundProperties(uint32_t AFillColor);

 private:
  struct TShape {
    int32_t Identifier = 0;
    int32_t Type = 75;
    TdxOfficeArtProperties Primary;
    TdxOfficeArtProperties Tertiary;
    uint32_t Flips = 0;
  };
  struct TDrawing {
    std::vector<TShape> Shapes;
  };
  void WriteDrawing(TdxDocBinaryWriter& AWriter, const TDrawing& ADrawing, bool AHeader, int32_t ADrawingId,
                    int32_t ATopShape) const;

  uint32_t FPageBackColor;
  TDrawing FMain;
  TDrawing FHeader;
  std::vector<TdxDocBlipWriter> FBlips;
};
