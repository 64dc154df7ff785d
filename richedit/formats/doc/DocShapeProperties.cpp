#include "richedit/formats/doc/DocShapeProperties.h"

#include <algorithm>

#include "richedit/formats/doc/DocFloatingObjects.h"

namespace {

// A flag of a boolean entry: value bits in the low word, their use bits sixteen higher.
std::optional<bool> ShapeFlag(uint32_t AOp, uint32_t AValueBit) {
  if ((AOp & (AValueBit << 16)) == 0) return std::nullopt;
  return (AOp & AValueBit) != 0;
}

uint32_t ShapeColor(uint32_t AOp) {
  const TdxOfficeColorRecord color = TdxOfficeColorRecord::FromData(AOp);
  // Scheme and system colours need a palette this reader does not have.
  if (color.IsDefault() || color.ColorSchemeUsed() || color.SystemColorUsed()) return 0;
  return color.Color();
}

String ShapeNameFromBytes(const std::vector<uint8_t>& ABytes) {
  String name;
  for (size_t i = 0; i + 1 < ABytes.size(); i += 2) {
    const Char c = static_cast<Char>(DocUInt16At(ABytes, i));
    if (c == 0) break;
    name.push_back(c);
  }
  return name;
}

}  // namespace

TdxOfficeArtProperties TdxOfficeArtProperties::FromStream(TdxDocBinaryReader& AReader,
                                                          const TdxOfficeArtRecordHeader& AHeader) {
  TdxOfficeArtProperties table;
  const int64_t start = AReader.Position();
  const int64_t end = std::min(AHeader.BodyEnd(start), AReader.Size());
  const int32_t count = AHeader.InstanceInfo;
  for (int32_t i = 0; i < count && AReader.Position() + 6 <= end; ++i) {
    TdxOfficeDrawingProperty property;
    property.Opid = AReader.ReadUInt16();
    property.Op = AReader.ReadUInt32();
    table.Properties.push_back(std::move(property));
  }
  bool complexDataSound = true;
  for (TdxOfficeDrawingProperty& property : table.Properties) {
    if (property.Complex() && complexDataSound) {
      // A length that passes the table would read the next record's bytes as this one's.
      if (int64_t{property.Op} > end - AReader.Position()) {
        complexDataSound = false;
        continue;
      }
      property.ComplexData = AReader.ReadBytes(property.Op);
    } else if (property.Complex()) {
      continue;
    }
    table.Execute(property);
  }
  AReader.Seek(end);
  return table;
}

void TdxOfficeArtProperties::Execute(const TdxOfficeDrawingProperty& AProperty) {
  namespace Id = DocShapePropertyId;
  const uint32_t op = AProperty.Op;
  const auto value = static_cast<int32_t>(op);
  const auto low = static_cast<uint8_t>(op & 0xFF);
  switch (AProperty.Id()) {
    case Id::Rotation:
      Rotation = value / 65536.0;
      break;
    case Id::WrapPolygon & 0x3FFF:
      WrapPolygon = DocFloatingObjects::WrapPolygonFromBytes(AProperty.ComplexData);
      break;
    case Id::TextIdentifier:
      TextIndex = ZOrder = static_cast<int32_t>(op >> 16);
      TextSequence = static_cast<int32_t>(op & 0xFFFF);
      break;
    case Id::TextLeft:
      TextLeft = value;
      break;
    case Id::TextTop:
      TextTop = value;
      break;
    case Id::TextRight:
      TextRight = value;
      break;
    case Id::TextBottom:
      TextBottom = value;
      break;
    case Id::TextFlags:
      FitShapeToText = ShapeFlag(op, 0x02);
      break;
    case Id::FillColor:
      FillColor = ShapeColor(op);
      break;
    case Id::FillFlags:
      Filled = ShapeFlag(op, 0x10);
      break;
    case Id::LineColor:
      LineColor = ShapeColor(op);
      break;
    case Id::LineWidth:
      LineWidth = value;
      break;
    case Id::LineStartArrowhead:
      LineStartArrowhead = op <= 5 ? static_cast<uint8_t>(op) : 0;
      break;
    case Id::LineEndArrowhead:
      LineEndArrowhead = op <= 5 ? static_cast<uint8_t>(op) : 0;
      break;
    case Id::LineFlags:
      Line = ShapeFlag(op, 0x08);
      break;
    case Id::WrapLeft:
      WrapLeft = value;
      break;
    case Id::WrapTop:
      WrapTop = value;
      break;
    case Id::WrapRight:
      WrapRight = value;
      break;
    case Id::WrapBottom:
      WrapBottom = value;
      break;
    case Id::PosH:
      PosH = low & 0x7F;
      UsePosH = true;
      break;
    case Id::PosRelH:
      PosRelH = low & 0x7F;
      UsePosH = true;
      break;
    case Id::PosV:
      PosV = low & 0x7F;
      UsePosV = true;
      break;
    case Id::PosRelV:
      PosRelV = low & 0x7F;
      UsePosV = true;
      break;
    case Id::GroupShapeFlags:
      IsBehindDoc = ShapeFlag(op, 0x20);
      LayoutInCell = ShapeFlag(op, 0x8000);
      break;
    case Id::PctHoriz:
      if (!UseRelativeWidth) SizeRelH = 1;
      UseRelativeWidth = true;
      PctHoriz = value;
      break;
    case Id::PctVert:
      if (!UseRelativeHeight) SizeRelV = 1;
      UseRelativeHeight = true;
      PctVert = value;
      break;
    case Id::PctHorizPos:
      PctHorizPos = value;
      break;
    case Id::PctVertPos:
      PctVertPos = value;
      break;
    case Id::SizeRelH:
      UseRelativeWidth = true;
      SizeRelH = low & 0x7F;
      break;
    case Id::SizeRelV:
      UseRelativeHeight = true;
      SizeRelV = low & 0x7F;
      break;
    case Id::ShapeName & 0x3FFF:
      if (AProperty.Complex()) Name = ShapeNameFromBytes(AProperty.ComplexData);
      break;
    case Id::PictureIndex & 0x3FFF:
      BlipIndex = ZOrder = value;
      break;
    default:
      break;  // kept, without effect
  }
}

void TdxOfficeArtProperties::Add(uint16_t AOpid, uint32_t AOp, std::vector<uint8_t> AComplexData) {
  Properties.push_back({AOpid, AOp, std::move(AComplexData)});
}

const TdxOfficeDrawingProperty* TdxOfficeArtProperties::Find(uint16_t AId) const {
  for (const TdxOfficeDrawingProperty& property : Properties)
    if (property.Id() == (AId & 0x3FFF)) return &property;
  return nullptr;
}

int32_t TdxOfficeArtProperties::Size() const {
  int64_t size = TdxOfficeArtRecordHeader::Size;
  for (const TdxOfficeDrawingProperty& property : Properties)
    size += 6 + static_cast<int64_t>(property.ComplexData.size());
  return static_cast<int32_t>(size);
}

void TdxOfficeArtProperties::Write(TdxDocBinaryWriter& AWriter, int32_t ATypeCode) const {
  TdxOfficeArtRecordHeader{3, static_cast<int32_t>(Properties.size()), ATypeCode,
                           Size() - TdxOfficeArtRecordHeader::Size}
      .Write(AWriter);
  for (const TdxOfficeDrawingProperty& property : Properties) {
    AWriter.WriteUInt16(property.Opid);
    AWriter.WriteUInt32(property.Op);
  }
  for (const TdxOfficeDrawingProperty& property : Properties) AWriter.WriteBytes(property.ComplexData);
}
