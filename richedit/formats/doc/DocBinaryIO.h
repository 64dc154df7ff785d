#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Stream.h"

// The one little-endian reader of DOC structures. It reads a byte range it does not own; every
// read past the range raises "Invalid Doc file", so no caller can run off its data.
class TdxDocBinaryReader {
 public:
  TdxDocBinaryReader() = default;
  explicit TdxDocBinaryReader(std::span<const uint8_t> AData) : FData(AData) {}

  int64_t Size() const { return static_cast<int64_t>(FData.size()); }
  int64_t Position() const { return FPosition; }
  int64_t Remaining() const { return Size() - FPosition; }
  // A position outside 0..Size raises.
  void Seek(int64_t APosition);
  void Skip(int64_t ACount) { Seek(FPosition + ACount); }
  bool CanRead(int64_t ACount) const { return ACount >= 0 && ACount <= Remaining(); }

  uint8_t ReadByte();
  uint16_t ReadUInt16();
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  uint32_t ReadUInt32();
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  std::vector<uint8_t> ReadBytes(int64_t ACount);
  std::span<const uint8_t> Data() const { return FData; }

 private:
  void Require(int64_t ACount) const;

  std::span<const uint8_t> FData;
  int64_t FPosition = 0;
};

// Little-endian values inside an operand or another byte array; the caller has checked the
// length.
inline uint16_t DocUInt16At(std::span<const uint8_t> AData, size_t AOffset) {
  return static_cast<uint16_t>(AData[AOffset] | (AData[AOffset + 1] << 8));
}
inline int16_t DocInt16At(std::span<const uint8_t> AData, size_t AOffset) {
  return static_cast<int16_t>(DocUInt16At(AData, AOffset));
}
inline uint32_t DocUInt32At(std::span<const uint8_t> AData, size_t AOffset) {
  return static_cast<uint32_t>(AData[AOffset]) | (static_cast<uint32_t>(AData[AOffset + 1]) << 8) |
         (static_cast<uint32_t>(AData[AOffset + 2]) << 16) |
         (static_cast<uint32_t>(AData[AOffset + 3]) << 24);
}
inline int32_t DocInt32At(std::span<const uint8_t> AData, size_t AOffset) {
  return static_cast<int32_t>(DocUInt32At(AData, AOffset));
}

// The one seeking little-endian writer of DOC structures, over a stream it does not own.
class TdxDocBinaryWriter {
 public:
  explicit TdxDocBinaryWriter(platform::Stream& AStream) : FStream(&AStream) {}

  platform::Stream& Stream() const { return *FStream; }
  int64_t Position() const { return FStream->Position(); }
  void Seek(int64_t APosition) { FStream->SetPosition(APosition); }

  void WriteByte(uint8_t AValue) { FStream->WriteBuffer(&AValue, 1); }
  void WriteUInt16(uint16_t AValue);
  void WriteInt16(int16_t AValue) { WriteUInt16(static_cast<uint16_t>(AValue)); }
  void WriteUInt32(uint32_t AValue);
  void WriteInt32(int32_t AValue) { WriteUInt32(static_cast<uint32_t>(AValue)); }
  void WriteBytes(std::span<const uint8_t> AValue) {
    if (!AValue.empty()) FStream->WriteBuffer(AValue.data(), static_cast<int64_t>(AValue.size()));
  }
  // Zero bytes up to APosition when the stream is shorter (a seek past the end leaves a gap).
  void ZeroFillTo(int64_t APosition);

 private:
  platform::Stream* FStream;  // not owned
};

// Appends little-endian values to a byte array: the builder of operands and property groups.
inline void DocAppendUInt16(std::vector<uint8_t>& AData, uint16_t AValue) {
  AData.push_back(static_cast<uint8_t>(AValue));
  AData.push_back(static_cast<uint8_t>(AValue >> 8));
}
inline void DocAppendUInt32(std::vector<uint8_t>& AData, uint32_t AValue) {
  for (int i = 0; i < 4; ++i) AData.push_back(static_cast<uint8_t>(AValue >> (8 * i)));
}
