/*
 * Converts the file information block between its fixed byte layout in "WordDocument" and the
 * fields of TdxFileInformationBlock. Read and Write address each value by its absolute offset, and
 * the flag word goes through a pair of table-driven conversions. The table-stream pairs are listed
 * once, in FibPairs.def, which Read, CheckAgainstStreams and Write include with their own
 * FIB_PAIR, so the three stay in step. Read checks only that the block itself is complete;
 * CheckAgainstStreams then tests the values it loaded against the real stream sizes.
 */
#include "richedit/formats/doc/FileInformationBlock.h"

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocTexts.h"

namespace {

// The set members in the order of the flag word's bits, skipping bits 4 to 7 (quick saves).
constexpr TdxFileInformationFlag kLowFlags[] = {
    TdxFileInformationFlag::TemplateDocument, TdxFileInformationFlag::GlossaryDocument,
    TdxFileInformationFlag::ComplexFormat, TdxFileInformationFlag::HasPictures};
// Entry i stands for bit 8 + i, so the order here is file format: moving an entry changes the
// meaning of both reading and writing.
constexpr TdxFileInformationFlag kHighFlags[] = {TdxFileInformationFlag::Encryped,
                                                 TdxFileInformationFlag::TableStreamType,
                                                 TdxFileInformationFlag::ReadOnlyRecommended,
                                                 TdxFileInformationFlag::WritePreservation,
                                                 TdxFileInformationFlag::ExtendedCharset,
                                                 TdxFileInformationFlag::LoadOverride,
                                                 TdxFileInformationFlag::FarEast,
                                                 TdxFileInformationFlag::Obfuscated};

constexpr int32_t kCbRgFcLcbOffset = 0x0098;
// The 164 pairs take 1312 bytes from 0x009A and so end at 0x05BA, exactly where Write puts the
// values that follow them. A change here moves that point.
constexpr uint16_t kWrittenPairCount = 164;  // the Word 2003 size

// Seeks to an absolute offset first, so calls may come in any order and do not depend on where the
// reader stood.
int32_t ReadInt32At(TdxDocBinaryReader& AReader, int64_t AOffset) {
  AReader.Seek(AOffset);
  return AReader.ReadInt32();
}

}  // namespace

// Maps bits to set members through the two tables. For example, 0x0204 has bits 2 and 9 set and
// gives ComplexFormat and TableStreamType.
TdxFileInformationFlags TdxFileInformationBlock::FlagsFromWord(uint16_t AWord) {
  TdxFileInformationFlags result;
  for (int i = 0; i < 4; ++i)
    if (AWord & (1u << i)) result.Include(kLowFlags[i]);
  // Any non-zero count in bits 4 to 7 becomes the one member, so the count is lost: 0x0030 read
  // and written again comes out as 0x00F0.
  if (AWord & 0xF0) result.Include(TdxFileInformationFlag::QuickSaves);
  for (int i = 0; i < 8; ++i)
    if (AWord & (1u << (8 + i))) result.Include(kHighFlags[i]);
  return result;
}

uint16_t TdxFileInformationBlock::WordFromFlags(const TdxFileInformationFlags& AFlags) {
  uint16_t word = 0;
  for (int i = 0; i < 4; ++i)
    if (AFlags.Contains(kLowFlags[i])) word |= static_cast<uint16_t>(1u << i);
  if (AFlags.Contains(TdxFileInformationFlag::QuickSaves)) word |= 0xF0;
  for (int i = 0; i < 8; ++i)
    if (AFlags.Contains(kHighFlags[i])) word |= static_cast<uint16_t>(1u << (8 + i));
  return word;
}

// The fixed fields are assigned before the pair count is checked, so after an exception the object
// may be partly filled and should not be used.
void TdxFileInformationBlock::Read(TdxDocBinaryReader& AReader) {
  // The fixed part runs up to the pair count; a block cut before it is no block.
  if (AReader.Size() < RgFcLcbStart) ThrowInvalidDocFile();
  AReader.Seek(0x0002);
  FVersion = AReader.ReadUInt16();
  AReader.Seek(0x000A);
  FFlags = FlagsFromWord(AReader.ReadUInt16());
  FFirstCharacterFileOffset = ReadInt32At(AReader, 0x0018);
  FLastCharacterFileOffset = ReadInt32At(AReader, 0x001C);
  FLastByteFileOffset = ReadInt32At(AReader, 0x0040);
  FMainDocumentLength = ReadInt32At(AReader, 0x004C);
  FFootNotesLength = ReadInt32At(AReader, 0x0050);
  FHeadersFootersLength = ReadInt32At(AReader, 0x0054);
  FMacroLength = ReadInt32At(AReader, 0x0058);
  FCommentsLength = ReadInt32At(AReader, 0x005C);
  FEndNotesLength = ReadInt32At(AReader, 0x0060);
  FMainDocumentTextBoxesLength = ReadInt32At(AReader, 0x0064);
  FHeaderTextBoxesLength = ReadInt32At(AReader, 0x0068);
  FFirstCHPXFormattedDiskPageNumber = ReadInt32At(AReader, 0x0070);
  FCharactersFormattedDiskPageCount = ReadInt32At(AReader, 0x0074);
  FFirstPAPXFormattedDiskPageNumber = ReadInt32At(AReader, 0x007C);
  FParagraphsFormattedDiskPageCount = ReadInt32At(AReader, 0x0080);

  AReader.Seek(kCbRgFcLcbOffset);
  const int64_t pairCount = AReader.ReadUInt16();
  // Pairs are 8 bytes each. A count of 93 gives 154 + 744 = 898 (0x0382), so the pair at 0x03B2 is
  // absent and reads as 0, while one ending at or before 0x0382 is read.
  const int64_t pairsEnd = RgFcLcbStart + 8 * pairCount;
  if (pairsEnd > AReader.Size()) ThrowInvalidDocFile();
    // An older, shorter block holds fewer pairs; the ones it does not hold are absent, not read
    // from whatever follows it.
#define FIB_PAIR(At, Name)                          \
  if ((At) + 8 <= pairsEnd) {                       \
    F##Name##Offset = ReadInt32At(AReader, (At));   \
    F##Name##Size = ReadInt32At(AReader, (At) + 4); \
  } else {                                          \
    F##Name##Offset = 0;                            \
    F##Name##Size = 0;                              \
  }
#include "richedit/formats/doc/FibPairs.def"
#undef FIB_PAIR
}

void TdxFileInformationBlock::CheckAgainstStreams(int64_t AWordDocumentSize, int64_t ATableStreamSize) const {
  // The lengths are unsigned in the file; read as signed, a huge one is negative.
  for (int64_t length :
       {FMainDocumentLength, FFootNotesLength, FHeadersFootersLength, FMacroLength, FCommentsLength,
        FEndNotesLength, FMainDocumentTextBoxesLength, FHeaderTextBoxesLength})
    if (length < 0) ThrowInvalidDocFile();
  if (FFirstCharacterFileOffset < 0 || FFirstCharacterFileOffset > AWordDocumentSize) ThrowInvalidDocFile();
  // Takes both values as 64-bit, so the sum of an offset and a size near the 32-bit limit cannot
  // wrap and pass the test.
  const auto check = [ATableStreamSize](int64_t AOffset, int64_t ASize) {
    const int64_t size = static_cast<uint32_t>(ASize);  // lcb is unsigned
    // A size of 0 means the structure is absent, and its offset is then ignored whatever it holds.
    if (size == 0) return;
    if (AOffset < 0 || AOffset + size > ATableStreamSize) ThrowInvalidDocFile();
  };
#define FIB_PAIR(At, Name) check(F##Name##Offset, F##Name##Size);
#include "richedit/formats/doc/FibPairs.def"
#undef FIB_PAIR
}

void TdxFileInformationBlock::Write(TdxDocBinaryWriter& AWriter) const {
  // The whole block is filled first, so the offsets that no line below writes hold zero.
  AWriter.ZeroFillTo(FibSize);
  // Both helpers seek before writing, which lets the values below skip gaps in the layout.
  const auto u16 = [&AWriter](int64_t AOffset, uint16_t AValue) {
    AWriter.Seek(AOffset);
    AWriter.WriteUInt16(AValue);
  };
  const auto i32 = [&AWriter](int64_t AOffset, int32_t AValue) {
    AWriter.Seek(AOffset);
    AWriter.WriteInt32(AValue);
  };
  u16(0x0000, 0xA5EC);
  u16(0x0002, WrittenVersion);
  u16(0x0004, 0x6027);
  u16(0x0006, 0x0419);
  u16(0x000A, WordFromFlags(FFlags));
  u16(0x000C, 0x00BF);
  AWriter.Seek(0x0013);
  AWriter.WriteByte(0x10);
  i32(0x0018, FFirstCharacterFileOffset);
  i32(0x001C, FLastCharacterFileOffset);
  u16(0x0020, 14);
  u16(0x0022, 0x6A62);
  u16(0x0024, 0x6A62);
  u16(0x0026, 0x554C);
  u16(0x0028, 0x554C);
  u16(0x003C, 0x0409);
  u16(0x003E, 22);
  i32(0x0040, FLastByteFileOffset);
  i32(0x0044, 0x00023F2E);
  i32(0x0048, 0x00023F2E);
  i32(0x004C, FMainDocumentLength);
  i32(0x0050, FFootNotesLength);
  i32(0x0054, FHeadersFootersLength);
  i32(0x0058, FMacroLength);
  i32(0x005C, FCommentsLength);
  i32(0x0060, FEndNotesLength);
  i32(0x0064, FMainDocumentTextBoxesLength);
  i32(0x0068, FHeaderTextBoxesLength);
  // The insufficient-memory markers of the three page kinds.
  i32(0x006C, 0x000FFFFF);
  i32(0x0070, FFirstCHPXFormattedDiskPageNumber);
  i32(0x0074, FCharactersFormattedDiskPageCount);
  i32(0x0078, 0x000FFFFF);
  i32(0x007C, FFirstPAPXFormattedDiskPageNumber);
  i32(0x0080, FParagraphsFormattedDiskPageCount);
  i32(0x0084, 0x000FFFFF);
  u16(kCbRgFcLcbOffset, kWrittenPairCount);
  // The style sheet's pair goes in twice: once as the original style sheet's.
  i32(0x009A, FStyleSheetOffset);
  i32(0x009E, FStyleSheetSize);
// The pair at 0x03B2 is written only when it has a size; otherwise both its halves stay zero, even
// if an offset was set.
#define FIB_PAIR(At, Name)                    \
  if ((At) != 0x03B2 || F##Name##Size != 0) { \
    i32((At), F##Name##Offset);               \
    i32((At) + 4, F##Name##Size);             \
  }
#include "richedit/formats/doc/FibPairs.def"
#undef FIB_PAIR
  u16(0x05BA, 2);
  u16(0x05BC, 0x010C);
  u16(0x05BE, 0);
  // The last seek leaves the writer just past the block, wherever the values above ended.
  AWriter.Seek(FibSize);
}
