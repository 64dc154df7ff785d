#pragma once

#include <cstdint>
#include <vector>

#include "richedit/formats/doc/DocBinaryIO.h"

// The drawing records of a DOC file: the 8-byte record header, the small fixed records of the
// drawing group and of one drawing, colours and 16.16 fixed-point values. Every structural fault
// of drawing content raises one error, "Invalid OfficeArt content!", which ends the reading of the
// drawing content.

// Raises "Invalid OfficeArt content!" (an argument exception; the text is not translated).
[[noreturn]] void ThrowInvalidOfficeArtContent();

// The record types read and written.
namespace DocDrawingRecord {
constexpr int32_t DrawingContainer = 0xF000;
constexpr int32_t BlipStoreContainer = 0xF001;
constexpr int32_t DrawingObjectsContainer = 0xF002;
constexpr int32_t ShapeGroupContainer = 0xF003;
constexpr int32_t ShapeContainer = 0xF004;
constexpr int32_t FileDrawingGroup = 0xF006;
constexpr int32_t FileBlipStoreEntry = 0xF007;
constexpr int32_t FileDrawing = 0xF008;
constexpr int32_t ShapeGroupCoordinates = 0xF009;
constexpr int32_t ShapeRecord = 0xF00A;
constexpr int32_t Properties = 0xF00B;
constexpr int32_t ChildAnchor = 0xF00F;
constexpr int32_t ClientAnchor = 0xF010;
constexpr int32_t ClientData = 0xF011;
constexpr int32_t SplitMenuColors = 0xF11E;
constexpr int32_t TertiaryProperties = 0xF122;
}  // namespace DocDrawingRecord

class TdxOfficeArtRecordHeader {
 public:
  static constexpr int32_t Size = 8;

  static TdxOfficeArtRecordHeader FromStream(TdxDocBinaryReader& AReader);
  void Write(TdxDocBinaryWriter& AWriter) const;
  // The end of the record's body for a header that ended at AHeaderEnd.
  int64_t BodyEnd(int64_t AHeaderEnd) const { return AHeaderEnd + static_cast<uint32_t>(Length); }

  int32_t Version = 0;
  int32_t InstanceInfo = 0;
  int32_t TypeCode = 0;
  int32_t Length = 0;
};

// A colour of a drawing: RGB, a scheme index, a system colour, or the default (0xFFFFFFFF).
class TdxOfficeColorRecord {
 public:
  TdxOfficeColorRecord() = default;
  static TdxOfficeColorRecord FromColorIndex(uint8_t AColorIndex) {
    return TdxOfficeColorRecord(uint32_t{AColorIndex} + 0x08000000u);
  }
  // An ARGB colour (alpha ignored).
  static TdxOfficeColorRecord FromColor(uint32_t AColor);
  // A system colour with a transform; a colour use or transform of 0 raises the argument error.
  static TdxOfficeColorRecord FromSystem(uint8_t AColorUse, uint16_t ATransform, uint8_t AParameter);
  static TdxOfficeColorRecord FromData(uint32_t AData) { return TdxOfficeColorRecord(AData); }

  uint32_t Data() const { return FData; }
  bool IsDefault() const { return FData > 0xFEFFFFFFu; }
  bool SystemColorUsed() const { return !IsDefault() && (FData & 0x10000000u) != 0; }
  bool ColorSchemeUsed() const { return !IsDefault() && (FData & 0x08000000u) != 0; }
  // Opaque ARGB from the red, green and blue bytes.
  uint32_t Color() const;
  uint8_t ColorSchemeIndex() const { return static_cast<uint8_t>(FData); }
  uint16_t SystemColorIndex() const { return static_cast<uint16_t>(FData); }
  uint8_t TransformValue() const { return SystemColorUsed() ? static_cast<uint8_t>(FData >> 16) : 0; }

  static TdxOfficeColorRecord FromStream(TdxDocBinaryReader& AReader) {
    return TdxOfficeColorRecord(AReader.ReadUInt32());
  }
  void Write(TdxDocBinaryWriter& AWriter) const { AWriter.WriteUInt32(FData); }

 private:
  explicit TdxOfficeColorRecord(uint32_t AData) : FData(AData) {}
  uint32_t FData = 0xFFFFFFFFu;
};

// 16.16 fixed point: a fraction word, then a signed integral word.
struct TdxOfficeFixedPoint {
  static double Read(TdxDocBinaryReader& AReader);
  static void Write(TdxDocBinaryWriter& AWriter, double AValue);
  // The two words written for AValue: (integral, fraction).
  static void Split(double AValue, int16_t& AIntegral, uint16_t& AFraction);
};

// The drawing group's counts: the number of floating objects (inline pictures included) in the
// main text and in headers and footers decide the shape id clusters. Ids come in clusters of
// 1024 from 1024 on, and a drawing owns as many whole clusters as its ids fill: the main text's
// from the first (its top group shape 1024, the page background 1025, then its objects), the
// headers' from the cluster after the main text's last (its top group shape, then its objects).
class TdxOfficeArtFileDrawingGroupRecord {
 public:
  static constexpr int32_t ClusterSize = 1024;

  // Checks a record whose header was read; keeps nothing.
  static void FromStream(TdxDocBinaryReader& AReader, const TdxOfficeArtRecordHeader& AHeader);
  void Write(TdxDocBinaryWriter& AWriter) const;
  int32_t Length() const { return 16 + 8 * (MainClusterCount() + HeaderClusterCount()); }
  bool HasPicturesInHeader() const { return HeaderFloatingObjectsCount > 0; }
  int32_t MainClusterCount() const { return ClustersOf(MainDocumentFloatingObjectsCount + 2); }
  int32_t HeaderClusterCount() const {
    return HasPicturesInHeader() ? ClustersOf(HeaderFloatingObjectsCount + 1) : 0;
  }
  // The headers' top group shape when the main text has AMainCount objects; their objects follow.
  static int32_t HeaderTopShapeIdentifier(int32_t AMainCount) {
    return ClusterSize * (ClustersOf(AMainCount + 2) + 1);
  }

  int32_t MainDocumentFloatingObjectsCount = 0;
  int32_t HeaderFloatingObjectsCount = 0;

 private:
  static int32_t ClustersOf(int32_t AIds) {
    return static_cast<int32_t>((int64_t{AIds} + ClusterSize - 1) / ClusterSize);
  }
};

// One drawing's shape count and last shape id; the drawing id is the header's instance.
class TdxOfficeArtFileDrawingRecord {
 public:
  static TdxOfficeArtFileDrawingRecord FromStream(TdxDocBinaryReader& AReader,
                                                  const TdxOfficeArtRecordHeader& AHeader);
  void Write(TdxDocBinaryWriter& AWriter) const;

  int32_t DrawingId = 0;
  int32_t NumberOfShapes = 0;
  int32_t LastShapeIdentifier = 0;
};

class TdxOfficeArtSplitMenuColorContainer {
 public:
  static TdxOfficeArtSplitMenuColorContainer FromStream(TdxDocBinaryReader& AReader,
                                                        const TdxOfficeArtRecordHeader& AHeader);
  void Write(TdxDocBinaryWriter& AWriter) const;

  TdxOfficeColorRecord FillColor = TdxOfficeColorRecord::FromColorIndex(0);
  TdxOfficeColorRecord LineColor = TdxOfficeColorRecord::FromColorIndex(0);
  TdxOfficeColorRecord ShapeColor = TdxOfficeColorRecord::FromColorIndex(0);
  TdxOfficeColorRecord Color3D = TdxOfficeColorRecord::FromColorIndex(0);
};

// A shape's id and flags; the shape type is the header's instance.
class TdxOfficeArtShapeRecord {
 public:
  static constexpr uint32_t IsGroupFlag = 0x001, IsChildFlag = 0x002, IsPatriarchFlag = 0x004,
                            IsDeletedFlag = 0x008, IsOleShapeFlag = 0x010, HaveMasterFlag = 0x020,
                            FlipHFlag = 0x040, FlipVFlag = 0x080, IsConnectorFlag = 0x100,
                            HaveAnchorFlag = 0x200, IsBackgroundFlag = 0x400, HaveShapeTypeFlag = 0x800;

  TdxOfficeArtShapeRecord() = default;
  explicit TdxOfficeArtShapeRecord(int32_t AShapeTypeCode) : ShapeTypeCode(AShapeTypeCode) {}
  // The 8-byte body only (the header was read by the caller).
  void ReadBody(TdxDocBinaryReader& AReader);
  void Write(TdxDocBinaryWriter& AWriter) const;

  bool Flag(uint32_t AFlag) const { return (Flags & AFlag) != 0; }
  void SetFlag(uint32_t AFlag, bool AValue) { Flags = AValue ? Flags | AFlag : Flags & ~AFlag; }

  int32_t ShapeTypeCode = 0;
  int32_t ShapeIdentifier = 0;
  uint32_t Flags = HaveAnchorFlag | HaveShapeTypeFlag;
};
