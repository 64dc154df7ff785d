#include "richedit/formats/doc/DocShapes.h"

#include <set>

#include "richedit/formats/doc/DocTexts.h"

TdxFileShapeAddress TdxFileShapeAddress::FromStream(TdxDocBinaryReader& AReader) {
  TdxFileShapeAddress address;
  address.ShapeIdentifier = AReader.ReadInt32();
  address.Left = AReader.ReadInt32();
  address.Top = AReader.ReadInt32();
  address.Right = AReader.ReadInt32();
  address.Bottom = AReader.ReadInt32();
  const uint16_t flags = AReader.ReadUInt16();
  address.TextBoxCount = AReader.ReadInt32();
  address.HorisontalPositionType = TdxDocConversions::ReadShapeHorizontalPosition((flags >> 1) & 3);
  address.VericalPositionType = TdxDocConversions::ReadShapeVerticalPosition((flags >> 3) & 3);
  address.TextWrapType = TdxDocConversions::ReadShapeWrapType((flags >> 5) & 0xF);
  address.TextWrapSide = TdxDocConversions::ReadShapeWrapSide((flags >> 9) & 0xF);
  if (!address.TextWrapType.has_value()) {
    // No wrapping of its own: in front of the text, or behind it with the flag.
    address.TextWrapType = TdxFloatingObjectTextWrapType::None;
    address.UseIsBehindDoc = true;
    address.IsBehindDoc = (flags & 0x4000) != 0;
  }
  address.Locked = (flags & 0x8000) != 0;
  return address;
}

void TdxFileShapeAddress::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteInt32(ShapeIdentifier);
  AWriter.WriteInt32(Left);
  AWriter.WriteInt32(Top);
  AWriter.WriteInt32(Right);
  AWriter.WriteInt32(Bottom);
  // An object that does not wrap is written as one without wrapping of its own, so that the
  // behind-text flag says where it lies.
  const bool unwrapped = !TextWrapType.has_value() || *TextWrapType == TdxFloatingObjectTextWrapType::None;
  uint16_t flags = static_cast<uint16_t>(
      (TdxDocConversions::WriteShapeHorizontalPosition(HorisontalPositionType) << 1) |
      (TdxDocConversions::WriteShapeVerticalPosition(VericalPositionType) << 3) |
      (TdxDocConversions::WriteShapeWrapType(unwrapped ? std::nullopt : TextWrapType) << 5) |
      (TdxDocConversions::WriteShapeWrapSide(TextWrapSide) << 9));
  if (unwrapped && IsBehindDoc) flags |= 0x4000;
  if (Locked) flags |= 0x8000;
  AWriter.WriteUInt16(flags);
  AWriter.WriteInt32(TextBoxCount);
}

TdxFileShapeAddressTable TdxFileShapeAddressTable::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                              int64_t ASize) {
  TdxFileShapeAddressTable table;
  if (ASize <= 0) return table;
  if (ASize < 4 || AOffset < 0 || AOffset > AReader.Size() - ASize) ThrowInvalidDocFile();
  AReader.Seek(AOffset);
  const int64_t count = (ASize - 4) / 30;
  table.FCharacterPositions.reserve(static_cast<size_t>(count + 1));
  for (int64_t i = 0; i <= count; ++i) table.FCharacterPositions.push_back(AReader.ReadInt32());
  std::set<int32_t> shapes;
  for (int64_t i = 0; i < count; ++i) {
    const TdxFileShapeAddress address = TdxFileShapeAddress::FromStream(AReader);
    const int32_t position = table.FCharacterPositions[static_cast<size_t>(i)];
    // A damaged file may repeat a position or a shape id: the first keeps it.
    if (table.FTranslationTable.contains(position) || !shapes.insert(address.ShapeIdentifier).second)
      continue;
    table.FTranslationTable.emplace(position, table.FAddresses.size());
    table.FAddresses.push_back(address);
  }
  return table;
}

void TdxFileShapeAddressTable::AddEntry(int32_t ACharacterPosition, const TdxFileShapeAddress& AAddress) {
  FCharacterPositions.push_back(ACharacterPosition);
  FAddresses.push_back(AAddress);
}

void TdxFileShapeAddressTable::Write(TdxDocBinaryWriter& AWriter) const {
  if (FCharacterPositions.empty()) return;
  for (const int32_t position : FCharacterPositions) AWriter.WriteInt32(position);
  for (size_t i = 0; i + 1 < FCharacterPositions.size() && i < FAddresses.size(); ++i)
    FAddresses[i].Write(AWriter);
}

const TdxFileShapeAddress* TdxFileShapeAddressTable::Find(int32_t ACharacterPosition) const {
  const auto found = FTranslationTable.find(ACharacterPosition);
  return found == FTranslationTable.end() ? nullptr : &FAddresses[found->second];
}
