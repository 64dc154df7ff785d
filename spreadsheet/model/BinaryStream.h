#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"

// The versioned binary writer and reader of native records: 4-byte little-endian integers,
// 2-byte words, 1-byte Booleans and bytes, 8-byte doubles, wide strings as a 4-byte count of
// UTF-16 code units followed by the units. The version is that of the stream being read or
// written; records test it.
class TcxWriter {
 public:
  explicit TcxWriter(platform::Stream& AStream, int32_t AVersion = 13)
      : FStream(AStream), FVersion(AVersion) {}
  int32_t Version() const { return FVersion; }
  platform::Stream& Stream() { return FStream; }

  void WriteByte(uint8_t AValue);
  void WriteBoolean(bool AValue) { WriteByte(AValue ? 1 : 0); }
  void WriteWord(uint16_t AValue);
  void WriteInteger(int32_t AValue);
  void WriteInt64(int64_t AValue);
  void WriteDouble(double AValue);
  void WriteSingle(float AValue);
  void WriteWideString(StringView AValue);
  // Left, top, right and bottom, four integers: every record that stores a rectangle.
  void WriteRect(const TRect& AValue);
  // A tag byte and its payload: 0 null, 13 empty, 8/9 false/true, 2/3/4/19 integers of 1, 2, 4
  // and 8 bytes, 5 a double as a 10-byte extended number, 17 a date-time as a double, 18 a wide
  // string; an error value is written as its text in 8-bit form (tag 6 or 12).
  void WriteVariant(const platform::Variant& AValue);
  void WriteBuffer(const void* AData, int64_t ACount) { FStream.WriteBuffer(AData, ACount); }

 private:
  platform::Stream& FStream;
  int32_t FVersion;
};

// Reads what TcxWriter wrote. A record that runs past the end of the stream, or a string count
// larger than the bytes left, raises platform::IOException
// ("Stream read error"); nothing is allocated for a count that the data cannot hold.
class TcxReader {
 public:
  explicit TcxReader(platform::Stream& AStream, int32_t AVersion = 13)
      : FStream(AStream), FVersion(AVersion) {}
  int32_t Version() const { return FVersion; }
  void SetVersion(int32_t AValue) { FVersion = AValue; }
  platform::Stream& Stream() { return FStream; }

  uint8_t ReadByte();
  bool ReadBoolean() { return ReadByte() != 0; }
  uint16_t ReadWord();
  int32_t ReadInteger();
  int64_t ReadInt64();
  double ReadDouble();
  float ReadSingle();
  String ReadWideString();
  // What WriteRect wrote, unchecked: the record that reads it knows what a valid one is.
  TRect ReadRect();
  // Reads what WriteVariant wrote, and singles (15), currency (16) and 8-bit text (6, 12, read
  // as Latin-1). Arrays (1) and unknown tags raise the stream read error.
  platform::Variant ReadVariant();
  // Reads ALength UTF-16 units (ALength <= 0 gives the empty text) after checking the data holds them.
  String ReadWideChars(int32_t ALength);
  void ReadBuffer(void* AData, int64_t ACount) { FStream.ReadBuffer(AData, ACount); }
  // Bytes left from the position to the end; used to check counts before allocating.
  int64_t Remaining();

 private:
  platform::Stream& FStream;
  int32_t FVersion;
};
