/*
 * Reads and writes little-endian values for DOC structures, with the reader's bounds checks in one
 * place. Each read passes Require first and only then decodes and moves FPosition, so a read that
 * raises leaves the position unchanged. The writer sends its bytes to the stream at the stream's
 * own position.
 */
#include "richedit/formats/doc/DocBinaryIO.h"

#include <algorithm>

#include "richedit/formats/doc/DocTexts.h"

void TdxDocBinaryReader::Seek(int64_t APosition) {
  if (APosition < 0 || APosition > Size()) ThrowInvalidDocFile();
  FPosition = APosition;
}

void TdxDocBinaryReader::Require(int64_t ACount) const {
  if (!CanRead(ACount)) ThrowInvalidDocFile();
}

uint8_t TdxDocBinaryReader::ReadByte() {
  Require(1);
  return FData[static_cast<size_t>(FPosition++)];
}

uint16_t TdxDocBinaryReader::ReadUInt16() {
  Require(2);
  const uint16_t value = DocUInt16At(FData, static_cast<size_t>(FPosition));
  FPosition += 2;
  return value;
}

uint32_t TdxDocBinaryReader::ReadUInt32() {
  Require(4);
  const uint32_t value = DocUInt32At(FData, static_cast<size_t>(FPosition));
  FPosition += 4;
  return value;
}

std::vector<uint8_t> TdxDocBinaryReader::ReadBytes(int64_t ACount) {
  // Must come before the iterators are formed: it also rejects a negative count.
  Require(ACount);
  const auto first = FData.begin() + FPosition;
  FPosition += ACount;
  return std::vector<uint8_t>(first, first + ACount);
}

void TdxDocBinaryWriter::WriteUInt16(uint16_t AValue) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)};
  FStream->WriteBuffer(bytes, 2);
}

void TdxDocBinaryWriter::WriteUInt32(uint32_t AValue) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8),
                            static_cast<uint8_t>(AValue >> 16), static_cast<uint8_t>(AValue >> 24)};
  FStream->WriteBuffer(bytes, 4);
}

void TdxDocBinaryWriter::ZeroFillTo(int64_t APosition) {
  const int64_t size = FStream->Size();
  // A stream that is already long enough is neither cut nor repositioned.
  if (size >= APosition) return;
  FStream->SetPosition(size);
  // One block of at most 4096 zeros is reused: a gap of 10000 goes out as 4096, 4096 and 1808.
  const std::vector<uint8_t> zeros(static_cast<size_t>(std::min<int64_t>(APosition - size, 4096)), 0);
  for (int64_t left = APosition - size; left > 0;) {
    const int64_t count = std::min<int64_t>(left, static_cast<int64_t>(zeros.size()));
    FStream->WriteBuffer(zeros.data(), count);
    left -= count;
  }
}
