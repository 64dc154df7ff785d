#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/formats/xls/XLSTypes.h"

class TdxXLSAbstractEncryptor;

// The current record of a "Workbook" stream: its id, where its header lies and its body with
// every CONTINUE part appended (the parts' ends are kept: a string that crosses one gets a new
// options byte there). Every length comes from the file, so each is checked against the bytes
// the stream still holds before anything is read or allocated.
class TdxXLSRecordReader {
 public:
  explicit TdxXLSRecordReader(platform::Stream& ASource);

  // Reads the next header; false when fewer than 4 bytes remain (stray bytes at the end).
  bool PrepareRecord();
  // Passes over the body and every CONTINUE that follows it.
  void SkipRecord();
  // Assembles the body; an encryptor decrypts each part at its stream offset.
  void Initialize(TdxXLSAbstractEncryptor* AEncryptor);

  uint16_t RecordID() const { return FRecordID; }
  int64_t StartPosition() const { return FStartPosition; }
  int64_t Size() const { return static_cast<int64_t>(FBody.size()); }
  const std::vector<uint8_t>& Body() const { return FBody; }
  // Cumulative end of every joined part inside the body.
  const std::vector<int64_t>& Parts() const { return FParts; }
  int64_t StreamPosition() { return FSource.Position(); }
  int64_t StreamSize() const { return FSize; }

 private:
  uint16_t ReadWord();
  void ReadPart(uint16_t ASize, TdxXLSAbstractEncryptor* AEncryptor, int64_t AClearBytes);

  platform::Stream& FSource;
  int64_t FSize;
  uint16_t FRecordID = 0;
  uint16_t FRecordSize = 0;
  int64_t FStartPosition = 0;
  std::vector<uint8_t> FBody;
  std::vector<int64_t> FParts;
};

// Reads the fields of one record body. A read beyond the body raises EdxXLSShortRecord, so a
// damaged record never makes the reader look outside its own bytes.
class TdxXLSReader {
 public:
  explicit TdxXLSReader(const TdxXLSRecordReader& ARecord) : FRecord(ARecord) {}

  int64_t Position() const { return FPosition; }
  void SetPosition(int64_t AValue);
  int64_t Size() const { return FRecord.Size(); }
  int64_t Left() const { return FRecord.Size() - FPosition; }
  void Need(int64_t ACount) const {
    if (ACount < 0 || ACount > Left()) throw EdxXLSShortRecord();
  }
  void Skip(int64_t ACount) {
    Need(ACount);
    FPosition += ACount;
  }

  uint8_t ReadByte();
  uint16_t ReadWord();
  int16_t ReadSmallInt() { return static_cast<int16_t>(ReadWord()); }
  uint32_t ReadCardinal();
  int32_t ReadInteger() { return static_cast<int32_t>(ReadCardinal()); }
  double ReadDouble();
  void ReadBytes(uint8_t* ABuffer, int64_t ACount);

  // The value at a body offset in units of its own width; no move of the position.
  uint8_t Bytes(int64_t AIndex) const;
  uint16_t Words(int64_t AIndex) const;
  uint32_t Integers(int64_t AIndex) const;
  uint16_t WordAt(int64_t AOffset) const;
  uint32_t CardinalAt(int64_t AOffset) const;

  // ACount characters in the width bit 0 of AOptions gives; a CONTINUE part boundary inside
  // them brings its own options byte.
  String ReadString(uint8_t AOptions, int64_t ACount);
  // A count byte, an options byte and the characters.
  String ReadShortString();
  // A count word, an options byte and the characters.
  String ReadUnicodeString();
  double ReadRKValue(int64_t AOffset) const;

  // The characters of 8-bit strings are the low bytes of UTF-16 code units.
  static String Latin1(const uint8_t* AData, int64_t ACount);

 private:
  int64_t NextPartEnd(int64_t AFrom) const;

  const TdxXLSRecordReader& FRecord;
  int64_t FPosition = 0;
};

// Decodes a 32-bit RK number.
double dxXLSDecodeRK(uint32_t AValue);

// The body of one record being written, split into bands of at most 8188 bytes; each band after
// the first is a CONTINUE record whose header sits in the buffer already.
class TdxXLSRecordWriter {
 public:
  void BeginWrite(uint16_t ARecordID);
  void Cancel() { FCancel = true; }
  // True when ACount more bytes fit into the current band; otherwise a new band begins.
  bool CheckBounds(int32_t ACount);
  void EndWrite(platform::Stream& ADestination);
  int32_t CurrentBandSize() const;
  uint16_t RecordID() const { return FRecordID; }
  // Appends bytes through the band splitter; in string mode characters are never split and
  // every band that continues a string begins with the options byte 0x01.
  void Append(const uint8_t* AData, int64_t ACount, bool AStringMode = false);
  std::vector<uint8_t>& Data() { return FData; }
  int64_t Size() const { return static_cast<int64_t>(FData.size()); }

 private:
  void BeginBand();

  uint16_t FRecordID = 0;
  bool FCancel = false;
  std::vector<uint8_t> FData;
  std::vector<int64_t> FBands;  // offset of each CONTINUE header in FData
  bool FStringStarted = false;
};

// Writes fields into the record being built.
class TdxXLSWriter {
 public:
  explicit TdxXLSWriter(TdxXLSRecordWriter& ARecord) : FRecord(ARecord) {}
  TdxXLSRecordWriter& Record() { return FRecord; }

  void WriteByte(uint8_t AValue) { FRecord.Append(&AValue, 1); }
  void WriteWord(uint16_t AValue);
  void WriteCardinal(uint32_t AValue);
  void WriteInteger(int32_t AValue) { WriteCardinal(static_cast<uint32_t>(AValue)); }
  void WriteDouble(double AValue);
  void WriteBlock(const uint8_t* AData, int64_t ACount) { FRecord.Append(AData, ACount); }
  void WriteZeros(int32_t ACount);
  // A count (one byte when ACountWidth is 1, else a word), the options byte 0x01 and UTF-16
  // characters; the count is limited to 255 or 65535 and exactly that many are written.
  void WriteSimpleString(const String& AText, int32_t ACountWidth);
  // UTF-16 characters through the string mode of the band splitter.
  void WriteCharacters(const Char* AText, int64_t ACount);
  // Rows clamped to 65535, columns to 255: four words, or two words and two bytes.
  void WriteRef(const TRect& AArea);
  void WriteSimpleRef(const TRect& AArea);
  // Random access inside the current body.
  void SetWord(int64_t AOffset, uint16_t AValue);
  int64_t Position() const { return FRecord.Size(); }

 private:
  TdxXLSRecordWriter& FRecord;
};
