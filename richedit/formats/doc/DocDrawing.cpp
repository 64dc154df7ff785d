#include "richedit/formats/doc/DocDrawing.h"

#include <algorithm>
#include <cmath>

#include "richedit/model/utils/RichEditExceptions.h"

void ThrowInvalidOfficeArtContent() { throw EdxRichEditArgumentException(u"Invalid OfficeArt content!"); }

TdxOfficeArtRecordHeader TdxOfficeArtRecordHeader::FromStream(TdxDocBinaryReader& AReader) {
  TdxOfficeArtRecordHeader header;
  const uint16_t word = AReader.ReadUInt16();
  header.Version = word & 0x000F;
  header.InstanceInfo = word >> 4;
  header.TypeCode = AReader.ReadUInt16();
  header.Length = AReader.ReadInt32();
  return header;
}

void TdxOfficeArtRecordHeader::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteUInt16(static_cast<uint16_t>(Version | (InstanceInfo << 4)));
  AWriter.WriteUInt16(static_cast<uint16_t>(TypeCode));
  AWriter.WriteInt32(Length);
}

TdxOfficeColorRecord TdxOfficeColorRecord::FromColor(uint32_t AColor) {
  // ARGB in, red in the low byte out.
  const uint32_t red = (AColor >> 16) & 0xFF, green = (AColor >> 8) & 0xFF, blue = AColor & 0xFF;
  return TdxOfficeColorRecord(red | (green << 8) | (blue << 16));
}

TdxOfficeColorRecord TdxOfficeColorRecord::FromSystem(uint8_t AColorUse, uint16_t ATransform,
                                                      uint8_t AParameter) {
  if (AColorUse == 0) throw EdxRichEditArgumentException(u"colorUse");
  if (ATransform == 0) throw EdxRichEditArgumentException(u"transform");
  return TdxOfficeColorRecord(0x10000000u | (uint32_t{AParameter} << 16) | (uint32_t{ATransform} << 8) |
                              AColorUse);
}

uint32_t TdxOfficeColorRecord::Color() const {
  const uint32_t red = FData & 0xFF, green = (FData >> 8) & 0xFF, blue = (FData >> 16) & 0xFF;
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

double TdxOfficeFixedPoint::Read(TdxDocBinaryReader& AReader) {
  const uint16_t fraction = AReader.ReadUInt16();
  const int16_t integral = AReader.ReadInt16();
  return integral + fraction / 65536.0;
}

void TdxOfficeFixedPoint::Split(double AValue, int16_t& AIntegral, uint16_t& AFraction) {
  const double integral = std::floor(AValue);
  AIntegral = static_cast<int16_t>(integral);
  AFraction = static_cast<uint16_t>(std::trunc((AValue - integral) * 65536.0));
}

void TdxOfficeFixedPoint::Write(TdxDocBinaryWriter& AWriter, double AValue) {
  int16_t integral = 0;
  uint16_t fraction = 0;
  Split(AValue, integral, fraction);
  AWriter.WriteUInt16(fraction);
  AWriter.WriteInt16(integral);
}

void TdxOfficeArtFileDrawingGroupRecord::FromStream(TdxDocBinaryReader& AReader,
                                                    const TdxOfficeArtRecordHeader& AHeader) {
  const int32_t spidMax = AReader.ReadInt32();
  if (spidMax >= 0x03FFD7FF) ThrowInvalidOfficeArtContent();
  const uint32_t cidcl = AReader.ReadUInt32();
  if (cidcl == 0 || static_cast<int64_t>(AHeader.Length) != int64_t{cidcl} * 8 + 8)
    ThrowInvalidOfficeArtContent();
  AReader.ReadUInt32();  // cspSaved
  AReader.ReadUInt32();  // cdgSaved
  AReader.Skip((int64_t{cidcl} - 1) * 8);
}

void TdxOfficeArtFileDrawingGroupRecord::Write(TdxDocBinaryWriter& AWriter) const {
  const int32_t m = MainDocumentFloatingObjectsCount, h = HeaderFloatingObjectsCount;
  const int32_t mainClusters = MainClusterCount(), headerClusters = HeaderClusterCount();
  TdxOfficeArtRecordHeader{0, 0, DocDrawingRecord::FileDrawingGroup, Length()}.Write(AWriter);
  // The id after the last one given: the headers' last object, else the main text's.
  AWriter.WriteInt32(HasPicturesInHeader() ? HeaderTopShapeIdentifier(m) + h + 1 : ClusterSize + m + 2);
  AWriter.WriteInt32(mainClusters + headerClusters + 1);
  AWriter.WriteInt32(m + (HasPicturesInHeader() ? h + 2 : 1));
  AWriter.WriteInt32(HasPicturesInHeader() ? 2 : 1);
  // Each cluster: its drawing and how many of its ids are taken.
  const auto clusters = [&](int32_t ADrawing, int32_t AIds, int32_t ACount) {
    for (int32_t k = 0; k < ACount; ++k) {
      AWriter.WriteInt32(ADrawing);
      AWriter.WriteInt32(std::min(ClusterSize, AIds - k * ClusterSize));
    }
  };
  clusters(1, m + 2, mainClusters);
  clusters(2, h + 1, headerClusters);
}

TdxOfficeArtFileDrawingRecord TdxOfficeArtFileDrawingRecord::FromStream(
    TdxDocBinaryReader& AReader, const TdxOfficeArtRecordHeader& AHeader) {
  if (AHeader.Length != 8) ThrowInvalidOfficeArtContent();
  TdxOfficeArtFileDrawingRecord record;
  record.DrawingId = AHeader.InstanceInfo;
  record.NumberOfShapes = AReader.ReadInt32();
  record.LastShapeIdentifier = AReader.ReadInt32();
  return record;
}

void TdxOfficeArtFileDrawingRecord::Write(TdxDocBinaryWriter& AWriter) const {
  TdxOfficeArtRecordHeader{0, DrawingId, DocDrawingRecord::FileDrawing, 8}.Write(AWriter);
  AWriter.WriteInt32(NumberOfShapes);
  AWriter.WriteInt32(LastShapeIdentifier);
}

TdxOfficeArtSplitMenuColorContainer TdxOfficeArtSplitMenuColorContainer::FromStream(
    TdxDocBinaryReader& AReader, const TdxOfficeArtRecordHeader& AHeader) {
  if (AHeader.Length != 16) ThrowInvalidOfficeArtContent();
  TdxOfficeArtSplitMenuColorContainer colors;
  colors.FillColor = TdxOfficeColorRecord::FromStream(AReader);
  colors.LineColor = TdxOfficeColorRecord::FromStream(AReader);
  colors.ShapeColor = TdxOfficeColorRecord::FromStream(AReader);
  colors.Color3D = TdxOfficeColorRecord::FromStream(AReader);
  return colors;
}

void TdxOfficeArtSplitMenuColorContainer::Write(TdxDocBinaryWriter& AWriter) const {
  TdxOfficeArtRecordHeader{0, 4, DocDrawingRecord::SplitMenuColors, 16}.Write(AWriter);
  FillColor.Write(AWriter);
  LineColor.Write(AWriter);
  ShapeColor.Write(AWriter);
  Color3D.Write(AWriter);
}

void TdxOfficeArtShapeRecord::ReadBody(TdxDocBinaryReader& AReader) {
  ShapeIdentifier = AReader.ReadInt32();
  Flags = AReader.ReadUInt32();
}

void TdxOfficeArtShapeRecord::Write(TdxDocBinaryWriter& AWriter) const {
  TdxOfficeArtRecordHeader{2, ShapeTypeCode, DocDrawingRecord::ShapeRecord, 8}.Write(AWriter);
  AWriter.WriteInt32(ShapeIdentifier);
  AWriter.WriteUInt32(Flags);
}
