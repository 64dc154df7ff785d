#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocDrawing.h"
#include "richedit/model/utils/OfficeImage.h"

// The pictures of a DOC file: picture records (with their 16-byte MD4 ids), the metafile header
// with its optional deflate compression, picture-store entries, and the picture descriptor of an
// inline picture in the "Data" stream.

class TdxInputPosition;
class TdxPieceTable;

// The 34-byte header in front of metafile data.
struct TdxDocMetafileHeader {
  static constexpr int32_t Size = 34;

  static TdxDocMetafileHeader FromStream(TdxDocBinaryReader& AReader);
  void Write(TdxDocBinaryWriter& AWriter) const;
  int32_t WidthInHundredthsOfMillimeter() const { return WidthInEmus / 360; }
  int32_t HeightInHundredthsOfMillimeter() const { return HeightInEmus / 360; }

  uint32_t UncompressedSize = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t WidthInEmus = 0;
  int32_t HeightInEmus = 0;
  uint32_t CompressedSize = 0;
  bool Compressed = false;
};

// A picture read from a picture record: its image (none for a picture we do not decode) and, for
// metafiles, the header it came with.
struct TdxDocBlip {
  std::unique_ptr<TdxOfficeImage> Image;
  std::optional<TdxDocMetafileHeader> MetafileHeader;
  String Name;  // of a picture-store entry
};

namespace DocPictures {
// The bytes of picture data in front of the picture for a record instance of a record type (ids,
// and for raster pictures the tag byte); an instance the type does not know raises "Invalid
// OfficeArt content!".
int32_t GetUidSize(int32_t ATypeCode, int32_t AInstance);

// Reads the record whose header was just read: a picture-store entry (its picture from
// AEmbeddedReader at its delay offset, or right behind it when both readers are one) or a
// picture record. Record types without a picture class give none.
std::optional<TdxDocBlip> ReadBlipRecord(TdxDocBinaryReader& AReader, TdxDocBinaryReader& AEmbeddedReader,
                                         const TdxOfficeArtRecordHeader& AHeader);
// The records from the reader's position up to AEnd; a record that reads less than its length is
// skipped to its end.
std::vector<TdxDocBlip> ReadBlipRecords(TdxDocBinaryReader& AReader, TdxDocBinaryReader& AEmbeddedReader,
                                        int64_t AEnd);

// The inflated data of a compressed metafile: at most AUncompressedSize bytes are produced.
std::vector<uint8_t> InflateMetafile(std::span<const uint8_t> ACompressed, uint32_t AUncompressedSize);
// A bitmap file made from device-independent bitmap data (info header first); rows stored top
// down (negative height) start right after the header and palette as well.
std::vector<uint8_t> BitmapFileFromDib(std::span<const uint8_t> ADib);

// The character modifier that points a picture character at its descriptor in "Data".
std::vector<uint8_t> PictureOffsetModifier(int64_t AOffset);
// Reads the descriptor at AOffset of "Data" and inserts its pictures at the position with the
// position's character formatting; returns how many were inserted (none for a descriptor that
// holds no picture we read). AStandIn (the picture of the shape a SHAPE field shows) is shown in
// place of the descriptor's pictures, at the descriptor's goal size or, without one, at
// AStandInTwips.
int32_t InsertInlinePictures(TdxPieceTable& APieceTable, TdxInputPosition& APosition,
                             TdxDocBinaryReader& AData, int64_t AOffset,
                             const TdxOfficeImage* AStandIn = nullptr, TSize AStandInTwips = {});
}  // namespace DocPictures

// A picture prepared for writing: the bytes in the written format, their record type and
// instance, their MD4 digest and, for metafiles, the header and the deflated bytes.
class TdxDocBlipWriter {
 public:
  explicit TdxDocBlipWriter(const TdxOfficeImage& AImage);

  // The store type of the picture-store entry (PNG 6, EMF 2, WMF 3, JPEG 5, TIFF 17).
  uint8_t BlipType() const { return FBlipType; }
  int32_t TypeCode() const { return FTypeCode; }
  int32_t Instance() const { return FInstance; }
  bool IsMetafile() const { return FMetafileHeader.has_value(); }
  const std::vector<uint8_t>& Digest() const { return FDigest; }
  const std::optional<TdxDocMetafileHeader>& MetafileHeader() const { return FMetafileHeader; }
  // The whole picture record, header included.
  int32_t GetSize() const;
  void Write(TdxDocBinaryWriter& AWriter) const;
  // A picture-store entry followed by its picture in one stream (inline pictures).
  int32_t GetEntrySize() const { return 44 + GetSize(); }
  void WriteEntry(TdxDocBinaryWriter& AWriter) const;
  // The entry into AWriter, pointing at its picture written into AEmbeddedWriter (floating
  // pictures: the entry in the table stream, the picture in the text stream).
  void WriteEntry(TdxDocBinaryWriter& AWriter, TdxDocBinaryWriter& AEmbeddedWriter) const;

 private:
  void WriteEntryBody(TdxDocBinaryWriter& AWriter, bool ASingleStream, uint32_t ADelay) const;

  std::vector<uint8_t> FBytes;  // as stored
  std::vector<uint8_t> FDigest;
  std::optional<TdxDocMetafileHeader> FMetafileHeader;
  uint8_t FBlipType = 6;
  int32_t FTypeCode = 0;
  int32_t FInstance = 0;
};

// The picture descriptor of an inline picture at an offset of "Data": the goal size in twips, the
// scale in tenths of a percent and, behind it, a shape container and the pictures.
class TdxPictureDescriptor {
 public:
  static constexpr int32_t HeaderSize = 68;
  static constexpr int32_t MaxGoal = 31680;

  // Reads the descriptor at AOffset; one outside the stream, a header size other than 68 or
  // data past the stream leave it empty. Structural faults inside raise "Invalid OfficeArt
  // content!".
  void FromStream(TdxDocBinaryReader& AReader, int64_t AOffset);
  // Prepares a descriptor for AImage shown at the scales (percent).
  static TdxPictureDescriptor ForWriting(const TdxOfficeImage& AImage, float AScaleX, float AScaleY,
                                         int32_t AShapeIdentifier);
  void Write(TdxDocBinaryWriter& AWriter) const;
  // The model's scale (percent) of image AIndex: goal x scale over the image's size, at least 1.
  float ScaleX(size_t AIndex) const;
  float ScaleY(size_t AIndex) const;

  int32_t Width = 0;   // dxaGoal
  int32_t Height = 0;  // dyaGoal
  int32_t HorizontalScaleFactor = 1000;
  int32_t VerticalScaleFactor = 1000;
  int32_t DataFormat = 0;
  String PictureName;
  int32_t ShapeIdentifier = 0;
  std::vector<TdxDocBlip> Images;

 private:
  const TdxOfficeImage* FWriteImage = nullptr;  // not owned
};
