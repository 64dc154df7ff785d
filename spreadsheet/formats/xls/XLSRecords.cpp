/*
 * Splits the byte stream of a workbook into records and puts records back into one. On reading,
 * PrepareRecord takes a header, then either SkipRecord or Initialize consumes the body, and
 * TdxXLSReader picks fields out of the joined bytes. On writing, BeginWrite empties the buffer,
 * TdxXLSWriter appends fields through the band splitter, and EndWrite fills in the band lengths
 * and sends everything out. Damage has two levels: a length that runs past the stream ends the
 * load, while a field past its own record raises EdxXLSShortRecord.
 */
#include "spreadsheet/formats/xls/XLSRecords.h"

#include <algorithm>

#include "platform/core/Localizer.h"
#include "spreadsheet/formats/xls/XLSEncryptor.h"
#include "spreadsheet/model/CoreTexts.h"

namespace {

[[noreturn]] void StreamDamaged() {
  // The texts are registered before the lookup below asks for one of them.
  RegisterSpreadSheetCoreTexts();
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

}  // namespace

// The two low bits are flags: bit 1 chooses an integer over a truncated double, bit 0 divides the
// result by 100. For example 0xC0E7 has both set, its upper 30 bits give 12345, and the result is
// 123.45.
double dxXLSDecodeRK(uint32_t AValue) {
  double result;
  if ((AValue & 2) != 0) {
    // The shift is made on a signed value so that negative numbers keep their sign: 0xFFFFFFFE
    // gives -1.
    result = static_cast<double>(static_cast<int32_t>(AValue) >> 2);
  } else {
    // The upper 30 bits are the top of an IEEE double whose other 34 bits are zero, so 0x3FF00000
    // becomes 1.0.
    const uint64_t bits = static_cast<uint64_t>(AValue & 0xFFFFFFFCu) << 32;
    std::memcpy(&result, &bits, sizeof result);
  }
  if ((AValue & 1) != 0) result /= 100;
  return result;
}

// --- TdxXLSRecordReader ---------------------------------------------------------------------

TdxXLSRecordReader::TdxXLSRecordReader(platform::Stream& ASource) : FSource(ASource), FSize(ASource.Size()) {
  FBody.reserve(8224);
}

uint16_t TdxXLSRecordReader::ReadWord() {
  uint8_t data[2];
  if (FSource.Read(data, 2) != 2) StreamDamaged();
  return static_cast<uint16_t>(data[0] | (data[1] << 8));
}

// The stream must stand at a record header. After a true result, call SkipRecord or Initialize
// once; both leave the stream at the next header.
bool TdxXLSRecordReader::PrepareRecord() {
  FStartPosition = FSource.Position();
  if (FSize - FStartPosition < 4) return false;
  FRecordID = ReadWord();
  FRecordSize = ReadWord();
  return true;
}

// Joins only CONTINUE records to the one passed over, so the other kinds of continuation that
// Initialize merges come up here as records of their own.
void TdxXLSRecordReader::SkipRecord() {
  int64_t position = FSource.Position();
  if (FRecordSize > FSize - position) StreamDamaged();
  position += FRecordSize;
  FSource.SetPosition(position);
  while (FSize - position >= 4) {
    if (ReadWord() != dxXLS::CONTINUE) {
      // The id just read belongs to the next record, so the stream goes back to the start of that
      // header.
      FSource.SetPosition(position);
      return;
    }
    const uint16_t size = ReadWord();
    position += 4;
    if (size > FSize - position) StreamDamaged();
    position += size;
    FSource.SetPosition(position);
  }
}

void TdxXLSRecordReader::ReadPart(uint16_t ASize, TdxXLSAbstractEncryptor* AEncryptor, int64_t AClearBytes) {
  const int64_t position = FSource.Position();
  // A length beyond the end of the stream: the stream was cut or its records are garbage.
  if (ASize > FSize - position) StreamDamaged();
  const size_t start = FBody.size();
  FBody.resize(start + ASize);
  if (ASize > 0 && FSource.Read(FBody.data() + start, ASize) != ASize) StreamDamaged();
  // The decryptor gets the stream offset of the first encrypted byte, not of the part. With 4
  // clear bytes in a 20-byte body at offset 1000, it handles 16 bytes from 1004.
  if (AEncryptor != nullptr && ASize > AClearBytes)
    AEncryptor->Decrypt(FBody.data() + start + AClearBytes, position + AClearBytes, ASize - AClearBytes);
  // Ends are offsets into the joined body: parts of 8224 and 100 bytes are stored as 8224 and
  // 8324.
  FParts.push_back(static_cast<int64_t>(FBody.size()));
}

void TdxXLSRecordReader::Initialize(TdxXLSAbstractEncryptor* AEncryptor) {
  FBody.clear();
  FParts.clear();
  // BOF and FILEPASS stay readable; a BOUNDSHEET keeps its stream offset in the clear.
  int64_t clear = 0;
  // With the whole size counted as clear, ReadPart finds nothing left to decrypt.
  if (FRecordID == dxXLS::BOF || FRecordID == dxXLS::FILEPASS) clear = FRecordSize;
  if (FRecordID == dxXLS::BOUNDSHEET) clear = std::min<int64_t>(4, FRecordSize);
  ReadPart(FRecordSize, AEncryptor, clear);
  while (FSize - FSource.Position() >= 4) {
    const uint16_t next = ReadWord();
    // Drawing group records that directly follow one another form one body, just as CONTINUE parts
    // do.
    if (next == dxXLS::CONTINUE || (FRecordID == dxXLS::MSODRAWINGGROUP && next == dxXLS::MSODRAWINGGROUP)) {
      ReadPart(ReadWord(), AEncryptor, 0);
    } else if (FRecordID == dxXLS::THEME && next == dxXLS::CONTINUEFRT12) {
      // A long theme goes on in records of its own kind, each with its 12-byte header first.
      const size_t start = FBody.size();
      ReadPart(ReadWord(), AEncryptor, 0);
      // The header is removed only after decryption, which covers it too. A part shorter than 12
      // bytes disappears entirely instead of cutting into the part before it.
      const size_t header = std::min<size_t>(12, FBody.size() - start);
      FBody.erase(FBody.begin() + static_cast<std::ptrdiff_t>(start),
                  FBody.begin() + static_cast<std::ptrdiff_t>(start + header));
      // ReadPart stored the end with the header still inside, so it must be set again after the
      // erase.
      FParts.back() = static_cast<int64_t>(FBody.size());
    } else {
      FSource.Seek(-2, platform::SeekOrigin::Current);
      break;
    }
  }
}

// --- TdxXLSReader ---------------------------------------------------------------------------

void TdxXLSReader::SetPosition(int64_t AValue) {
  // A position equal to the size is valid and means that nothing is left to read.
  if (AValue < 0 || AValue > FRecord.Size()) throw EdxXLSShortRecord();
  FPosition = AValue;
}

uint8_t TdxXLSReader::ReadByte() {
  Need(1);
  return FRecord.Body()[static_cast<size_t>(FPosition++)];
}

uint16_t TdxXLSReader::ReadWord() {
  // The bounds check comes before the position moves, so a failed read leaves the position where
  // it was.
  const uint16_t result = WordAt(FPosition);
  FPosition += 2;
  return result;
}

uint32_t TdxXLSReader::ReadCardinal() {
  const uint32_t result = CardinalAt(FPosition);
  FPosition += 4;
  return result;
}

double TdxXLSReader::ReadDouble() {
  Need(8);
  double result;
  std::memcpy(&result, FRecord.Body().data() + FPosition, 8);
  FPosition += 8;
  return result;
}

void TdxXLSReader::ReadBytes(uint8_t* ABuffer, int64_t ACount) {
  Need(ACount);
  if (ACount > 0) std::memcpy(ABuffer, FRecord.Body().data() + FPosition, static_cast<size_t>(ACount));
  FPosition += ACount;
}

uint8_t TdxXLSReader::Bytes(int64_t AIndex) const {
  if (AIndex < 0 || AIndex >= FRecord.Size()) throw EdxXLSShortRecord();
  return FRecord.Body()[static_cast<size_t>(AIndex)];
}

uint16_t TdxXLSReader::WordAt(int64_t AOffset) const {
  if (AOffset < 0 || AOffset + 2 > FRecord.Size()) throw EdxXLSShortRecord();
  const uint8_t* p = FRecord.Body().data() + AOffset;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t TdxXLSReader::CardinalAt(int64_t AOffset) const {
  if (AOffset < 0 || AOffset + 4 > FRecord.Size()) throw EdxXLSShortRecord();
  const uint8_t* p = FRecord.Body().data() + AOffset;
  // The top byte is widened to unsigned first, because shifting a value of 0x80 or more by 24
  // would overflow a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The index counts words, not bytes: Words(3) reads bytes 6 and 7.
uint16_t TdxXLSReader::Words(int64_t AIndex) const { return WordAt(AIndex * 2); }
uint32_t TdxXLSReader::Integers(int64_t AIndex) const { return CardinalAt(AIndex * 4); }

double TdxXLSReader::ReadRKValue(int64_t AOffset) const { return dxXLSDecodeRK(CardinalAt(AOffset)); }

String TdxXLSReader::Latin1(const uint8_t* AData, int64_t ACount) {
  String result(static_cast<size_t>(ACount), Char(0));
  for (int64_t i = 0; i < ACount; ++i) result[static_cast<size_t>(i)] = AData[i];
  return result;
}

int64_t TdxXLSReader::NextPartEnd(int64_t AFrom) const {
  const std::vector<int64_t>& parts = FRecord.Parts();
  // Finds the first end strictly beyond AFrom, so a position exactly on a boundary belongs to the
  // part that starts there. With ends 8224 and 8324, position 8224 gives 8324.
  auto it = std::upper_bound(parts.begin(), parts.end(), AFrom);
  return it == parts.end() ? FRecord.Size() : *it;
}

String TdxXLSReader::ReadString(uint8_t AOptions, int64_t ACount) {
  String result;
  bool wide = (AOptions & 1) != 0;
  // A count from the file reserves no more than the body can hold.
  result.reserve(static_cast<size_t>(std::min(ACount, std::max<int64_t>(Left(), 0))));
  const std::vector<int64_t>& parts = FRecord.Parts();
  int64_t remaining = ACount;
  while (remaining > 0) {
    // At the start of a continuing part the characters go on after an options byte of their own.
    if (FPosition > 0 && FPosition < FRecord.Size() &&
        std::binary_search(parts.begin(), parts.end(), FPosition)) {
      // The width can change at each boundary, so one string may mix 8-bit and 16-bit stretches.
      // This also applies when the very first character falls on a boundary.
      wide = (ReadByte() & 1) != 0;
    }
    const int64_t width = wide ? 2 : 1;
    // Rounds down to whole characters. A 16-bit character cut by a part's end leaves 0 available
    // and raises the short record error, which also stops the loop when the body runs out.
    const int64_t available = (NextPartEnd(FPosition) - FPosition) / width;
    if (available <= 0) throw EdxXLSShortRecord();
    const int64_t take = std::min(available, remaining);
    const uint8_t* p = FRecord.Body().data() + FPosition;
    if (wide) {
      for (int64_t i = 0; i < take; ++i) result.push_back(static_cast<Char>(p[2 * i] | (p[2 * i + 1] << 8)));
    } else {
      for (int64_t i = 0; i < take; ++i) result.push_back(p[i]);
    }
    FPosition += take * width;
    remaining -= take;
  }
  return result;
}

String TdxXLSReader::ReadShortString() {
  const uint8_t count = ReadByte();
  const uint8_t options = ReadByte();
  return ReadString(options, count);
}

String TdxXLSReader::ReadUnicodeString() {
  const uint16_t count = ReadWord();
  const uint8_t options = ReadByte();
  return ReadString(options, count);
}

// --- TdxXLSRecordWriter ---------------------------------------------------------------------

void TdxXLSRecordWriter::BeginWrite(uint16_t ARecordID) {
  FRecordID = ARecordID;
  FCancel = false;
  FData.clear();
  FBands.clear();
  FStringStarted = false;
}

int32_t TdxXLSRecordWriter::CurrentBandSize() const {
  if (FBands.empty()) return static_cast<int32_t>(FData.size());
  // The 4 bytes of the CONTINUE header do not count towards the band: with a header at 8188 and
  // 8202 bytes in the buffer, the band holds 10.
  return static_cast<int32_t>(static_cast<int64_t>(FData.size()) - FBands.back() - 4);
}

void TdxXLSRecordWriter::BeginBand() {
  FBands.push_back(static_cast<int64_t>(FData.size()));
  // The length stays zero until EndWrite, when the end of the band is known.
  const uint8_t header[4] = {0x3C, 0x00, 0x00, 0x00};
  FData.insert(FData.end(), header, header + 4);
}

// Call it before writing fields that must stay together; it only opens a band and appends none of
// their bytes.
bool TdxXLSRecordWriter::CheckBounds(int32_t ACount) {
  if (CurrentBandSize() + ACount <= dxXLS::MaxBandSize) return true;
  BeginBand();
  return false;
}

void TdxXLSRecordWriter::Append(const uint8_t* AData, int64_t ACount, bool AStringMode) {
  while (ACount > 0) {
    int64_t room = dxXLS::MaxBandSize - CurrentBandSize();
    // An even room keeps both bytes of a character in one band. After the options byte 8187 bytes
    // are free, so 8186 are used and the odd one stays empty.
    if (AStringMode) room &= ~int64_t{1};
    if (room <= 0) {
      BeginBand();
      if (AStringMode) FData.push_back(0x01);
      continue;
    }
    const int64_t chunk = std::min(room, ACount);
    FData.insert(FData.end(), AData, AData + chunk);
    AData += chunk;
    ACount -= chunk;
    // A new band opens only while bytes remain, so data that exactly fills a band leaves no empty
    // CONTINUE behind it.
    if (ACount > 0) {
      BeginBand();
      if (AStringMode) FData.push_back(0x01);
    }
  }
}

void TdxXLSRecordWriter::EndWrite(platform::Stream& ADestination) {
  if (FCancel) return;
  const int64_t total = static_cast<int64_t>(FData.size());
  for (size_t i = 0; i < FBands.size(); ++i) {
    const int64_t end = i + 1 < FBands.size() ? FBands[i + 1] : total;
    // A band ends where the next header begins: with its header at 8188 and a total of 8288, its
    // length is 96.
    const int64_t size = end - FBands[i] - 4;
    FData[static_cast<size_t>(FBands[i] + 2)] = static_cast<uint8_t>(size & 0xFF);
    FData[static_cast<size_t>(FBands[i] + 3)] = static_cast<uint8_t>(size >> 8);
  }
  // The record's own header counts only the bytes before the first CONTINUE, though the single
  // write below sends all bands.
  const int64_t first = FBands.empty() ? total : FBands.front();
  const uint8_t header[4] = {static_cast<uint8_t>(FRecordID & 0xFF), static_cast<uint8_t>(FRecordID >> 8),
                             static_cast<uint8_t>(first & 0xFF), static_cast<uint8_t>(first >> 8)};
  ADestination.WriteBuffer(header, 4);
  if (total > 0) ADestination.WriteBuffer(FData.data(), total);
}

// --- TdxXLSWriter ---------------------------------------------------------------------------

void TdxXLSWriter::WriteWord(uint16_t AValue) {
  const uint8_t data[2] = {static_cast<uint8_t>(AValue & 0xFF), static_cast<uint8_t>(AValue >> 8)};
  FRecord.Append(data, 2);
}

void TdxXLSWriter::WriteCardinal(uint32_t AValue) {
  const uint8_t data[4] = {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8),
                           static_cast<uint8_t>(AValue >> 16), static_cast<uint8_t>(AValue >> 24)};
  FRecord.Append(data, 4);
}

void TdxXLSWriter::WriteDouble(double AValue) {
  uint8_t data[8];
  std::memcpy(data, &AValue, 8);
  FRecord.Append(data, 8);
}

void TdxXLSWriter::WriteZeros(int32_t ACount) {
  static const uint8_t zeros[64] = {};
  while (ACount > 0) {
    const int32_t step = std::min(ACount, 64);
    FRecord.Append(zeros, step);
    ACount -= step;
  }
}

void TdxXLSWriter::WriteCharacters(const Char* AText, int64_t ACount) {
  std::vector<uint8_t> bytes(static_cast<size_t>(ACount) * 2);
  for (int64_t i = 0; i < ACount; ++i) {
    bytes[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(AText[i] & 0xFF);
    bytes[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(AText[i] >> 8);
  }
  FRecord.Append(bytes.data(), static_cast<int64_t>(bytes.size()), true);
}

void TdxXLSWriter::WriteSimpleString(const String& AText, int32_t ACountWidth) {
  const int64_t count = std::min<int64_t>(static_cast<int64_t>(AText.size()), ACountWidth == 1 ? 255 : 65535);
  // Keeps the count, the options byte and the first character in one band, so a boundary can fall
  // only between characters.
  FRecord.CheckBounds(ACountWidth + 1 + (count > 0 ? 2 : 0));
  if (ACountWidth == 1)
    WriteByte(static_cast<uint8_t>(count));
  else
    WriteWord(static_cast<uint16_t>(count));
  WriteByte(0x01);
  WriteCharacters(AText.data(), count);
}

// The order is both rows, then both columns, not the corner by corner order of a rectangle.
void TdxXLSWriter::WriteRef(const TRect& AArea) {
  WriteWord(static_cast<uint16_t>(std::clamp(AArea.Top, 0, dxXLS::MaxRow)));
  WriteWord(static_cast<uint16_t>(std::clamp(AArea.Bottom, 0, dxXLS::MaxRow)));
  WriteWord(static_cast<uint16_t>(std::clamp(AArea.Left, 0, dxXLS::MaxColumn)));
  WriteWord(static_cast<uint16_t>(std::clamp(AArea.Right, 0, dxXLS::MaxColumn)));
}

void TdxXLSWriter::WriteSimpleRef(const TRect& AArea) {
  WriteWord(static_cast<uint16_t>(std::clamp(AArea.Top, 0, dxXLS::MaxRow)));
  WriteWord(static_cast<uint16_t>(std::clamp(AArea.Bottom, 0, dxXLS::MaxRow)));
  // The clamp to 255 is what lets a column fit into one byte.
  WriteByte(static_cast<uint8_t>(std::clamp(AArea.Left, 0, dxXLS::MaxColumn)));
  WriteByte(static_cast<uint8_t>(std::clamp(AArea.Right, 0, dxXLS::MaxColumn)));
}

void TdxXLSWriter::SetWord(int64_t AOffset, uint16_t AValue) {
  std::vector<uint8_t>& data = FRecord.Data();
  // An offset outside the buffer is ignored without an error. Offsets count the CONTINUE headers
  // already in the buffer, so take them from Position rather than from a sum of field sizes.
  if (AOffset < 0 || AOffset + 2 > static_cast<int64_t>(data.size())) return;
  data[static_cast<size_t>(AOffset)] = static_cast<uint8_t>(AValue & 0xFF);
  data[static_cast<size_t>(AOffset + 1)] = static_cast<uint8_t>(AValue >> 8);
}
