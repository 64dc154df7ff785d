/*
 * Reads, checks and writes the piece table of a Doc file, and maps character positions of the file
 * to log positions of the model. TdxComplexFileInformation walks the CLX and keeps the raw table
 * bytes; TdxDocPieceTable parses such bytes, and ReadText and FileOffsetOf combine its positions
 * with each descriptor's offset and encoding. TdxPositionConverter shares no state with the table.
 * Its positions are gathered between BeginInit and EndInit, then BeginEmbeddedContent opens a
 * state, AdvanceNext fills it as text goes in, and the lookups answer from that state until
 * EndEmbeddedContent.
 */
#include "richedit/formats/doc/DocPieceTable.h"

#include <algorithm>

#include "platform/text/CodePages.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocTexts.h"

TdxPieceDescriptor TdxPieceDescriptor::FromByteArray(std::span<const uint8_t> AData) {
  if (AData.size() < Size) ThrowInvalidDocFile();
  TdxPieceDescriptor result;
  result.FStart = DocUInt16At(AData, 0);
  result.FFC = DocUInt32At(AData, 2);
  result.FEnd = DocUInt16At(AData, 6);
  return result;
}

// The offset is stored unscaled, so it must stay below 0x40000000: from there on, bit 30 would
// mark the piece as compressed and GetOffset would halve it.
TdxPieceDescriptor TdxPieceDescriptor::FromFileOffset(int32_t AFileOffset) {
  TdxPieceDescriptor result;
  result.FFC = static_cast<uint32_t>(AFileOffset);
  return result;
}

std::vector<uint8_t> TdxPieceDescriptor::ToByteArray() const {
  std::vector<uint8_t> result;
  result.reserve(Size);
  DocAppendUInt16(result, FStart);
  DocAppendUInt32(result, FFC);
  DocAppendUInt16(result, FEnd);
  return result;
}

// Compressed pieces store twice their byte offset beside the flag in bit 30: 0x40000800 gives
// 0x800 / 2 = 1024, while a plain 0x800 gives 2048. The signed cast turns a set bit 31 into a
// negative offset, which CheckPieces and ReadText reject.
int64_t TdxPieceDescriptor::GetOffset() const {
  if (IsCompressed()) return static_cast<int32_t>(FFC & ~0x40000000u) / 2;
  return static_cast<int32_t>(FFC);
}

std::unique_ptr<TdxDocPieceTable> TdxDocPieceTable::FromByteArray(std::span<const uint8_t> AData) {
  auto result = std::make_unique<TdxDocPieceTable>();
  if (AData.size() < 4) return result;
  // n pieces take 4 * (n + 1) + 8 * n = 12n + 4 bytes. With 28 bytes n is 2: positions at 0, 4 and
  // 8, descriptors at 12 and 20. Bytes left over after the last whole piece are ignored.
  const size_t count = (AData.size() - 4) / 12;
  result->FCharacterPositions.reserve(count + 1);
  for (size_t i = 0; i <= count; ++i) {
    const int32_t position = DocInt32At(AData, 4 * i);
    // Positions run forward; a piece that ends before it starts has no meaning.
    if (i > 0 && position < result->FCharacterPositions.back()) ThrowInvalidDocFile();
    result->FCharacterPositions.push_back(position);
  }
  // The positions are already known not to decrease, so checking the first one rules out negatives
  // in all of them.
  if (count > 0 && result->FCharacterPositions.front() < 0) ThrowInvalidDocFile();
  result->FPieceDescriptors.reserve(count);
  const size_t first = (count + 1) * 4;
  for (size_t i = 0; i < count; ++i)
    result->FPieceDescriptors.push_back(TdxPieceDescriptor::FromByteArray(AData.subspan(first + 8 * i, 8)));
  return result;
}

std::unique_ptr<TdxDocPieceTable> TdxDocPieceTable::CreateDefault(int32_t ATextStartOffset,
                                                                  int32_t ALastCharacterPosition) {
  auto result = std::make_unique<TdxDocPieceTable>();
  result->FCharacterPositions = {0, ALastCharacterPosition};
  result->FPieceDescriptors.push_back(TdxPieceDescriptor::FromFileOffset(ATextStartOffset));
  // The descriptor carries no compressed flag, so this flag is what makes GetEncoding answer 1252
  // and the text count one byte per character.
  result->FIsDefault = true;
  return result;
}

// Adds the start of a piece. After the last entry AddLastPosition has to supply the closing
// position, because the length of piece i is read from positions i and i + 1.
void TdxDocPieceTable::AddEntry(int32_t ACharacterPosition, const TdxPieceDescriptor& ADescriptor) {
  FCharacterPositions.push_back(ACharacterPosition);
  FPieceDescriptors.push_back(ADescriptor);
}

std::vector<uint8_t> TdxDocPieceTable::ToByteArray() const {
  std::vector<uint8_t> result;
  result.reserve(FCharacterPositions.size() * 4 + FPieceDescriptors.size() * 8);
  for (int32_t position : FCharacterPositions) DocAppendUInt32(result, static_cast<uint32_t>(position));
  for (const TdxPieceDescriptor& descriptor : FPieceDescriptors) {
    const std::vector<uint8_t> bytes = descriptor.ToByteArray();
    result.insert(result.end(), bytes.begin(), bytes.end());
  }
  return result;
}

int32_t TdxDocPieceTable::GetEncoding(int32_t AIndex) const {
  if (FIsDefault) return 1252;
  return FPieceDescriptors.at(AIndex).GetEncoding();
}

// Positions 10 and 25 give 15 bytes in code page 1252 and 30 in UTF-16.
int64_t TdxDocPieceTable::GetLength(int32_t AIndex) const {
  const int64_t characters =
      static_cast<int64_t>(FCharacterPositions.at(AIndex + 1)) - FCharacterPositions.at(AIndex);
  return GetEncoding(AIndex) == 1252 ? characters : 2 * characters;
}

void TdxDocPieceTable::CheckPieces(int64_t AStreamSize) const {
  // A table without pieces passes whatever positions it has: parsing four bytes leaves one
  // position and no descriptor.
  if (FCharacterPositions.size() != FPieceDescriptors.size() + 1 && !FPieceDescriptors.empty())
    ThrowInvalidDocFile();
  // Pieces hold distinct text: more piece bytes than the stream holds would be the same bytes
  // read again and again, a text of any size from a small file.
  int64_t total = 0;
  for (int32_t i = 0; i < PcdCount(); ++i) {
    const int64_t offset = GetOffset(i);
    total += GetLength(i);
    if (offset < 0 || offset + GetLength(i) > AStreamSize || total > AStreamSize) ThrowInvalidDocFile();
  }
}

// Indexes the positions unchecked, so the table needs its closing position before this is called.
String TdxDocPieceTable::ReadText(const TdxDocBinaryReader& AMainStream, int64_t ALimit) const {
  String result;
  const std::span<const uint8_t> data = AMainStream.Data();
  for (int32_t i = 0; i < PcdCount(); ++i) {
    const int64_t start = FCharacterPositions[i];
    // A piece that crosses the limit is cut: positions 100 to 200 with a limit of 150 yield 50
    // characters. Empty pieces and those past the limit are skipped before their offset is looked
    // at.
    const int64_t end = std::min<int64_t>(FCharacterPositions[i + 1], ALimit);
    if (start >= end) continue;
    const int64_t offset = GetOffset(i);
    const bool singleByte = GetEncoding(i) == 1252;
    const int64_t bytes = (end - start) * (singleByte ? 1 : 2);
    // Checked here as well as in CheckPieces, since subspan past the end of the data is undefined
    // behaviour.
    if (offset < 0 || offset + bytes > static_cast<int64_t>(data.size())) ThrowInvalidDocFile();
    const std::span<const uint8_t> piece =
        data.subspan(static_cast<size_t>(offset), static_cast<size_t>(bytes));
    if (singleByte) {
      result += platform::text::BytesToString(1252, piece);
    } else {
      for (size_t k = 0; k + 1 < piece.size(); k += 2)
        result.push_back(static_cast<Char>(DocUInt16At(piece, k)));
    }
  }
  return result;
}

// Ranges are half open, so a position on a boundary belongs to the piece that starts there and the
// closing position gives -1. In a UTF-16 piece at offset 2048 that starts at position 100,
// position 110 lies at 2048 + 20 = 2068.
int64_t TdxDocPieceTable::FileOffsetOf(int64_t ACharacterPosition) const {
  for (int32_t i = 0; i < PcdCount(); ++i) {
    if (ACharacterPosition < FCharacterPositions[i] || ACharacterPosition >= FCharacterPositions[i + 1])
      continue;
    const int64_t delta = ACharacterPosition - FCharacterPositions[i];
    return GetOffset(i) + (GetEncoding(i) == 1252 ? delta : 2 * delta);
  }
  return -1;
}

std::unique_ptr<TdxComplexFileInformation> TdxComplexFileInformation::FromStream(TdxDocBinaryReader& AReader,
                                                                                 int64_t AOffset,
                                                                                 int64_t ASize) {
  auto result = std::make_unique<TdxComplexFileInformation>();
  if (ASize == 0) return result;
  AReader.Seek(AOffset);
  const std::vector<uint8_t> data = AReader.ReadBytes(ASize);
  result->ExtractPieceTable(data);
  return result;
}

// Skips records until the first one of type 2, whose four-byte length and payload are the piece
// table. If none turns up, FPieceTable stays as it was and nothing is raised.
void TdxComplexFileInformation::ExtractPieceTable(std::span<const uint8_t> AData) {
  const int64_t size = static_cast<int64_t>(AData.size());
  int64_t position = 0;
  while (position < size) {
    const uint8_t clxt = AData[static_cast<size_t>(position)];
    if (clxt == 2) {
      if (position + 5 > size) ThrowInvalidDocFile();
      const int64_t length = DocInt32At(AData, static_cast<size_t>(position + 1));
      if (length < 0 || position + 5 + length > size) ThrowInvalidDocFile();
      const auto first = AData.begin() + position + 5;
      FPieceTable.assign(first, first + length);
      return;
    }
    if (position + 3 > size) ThrowInvalidDocFile();
    // Type byte and two-byte length make 3 bytes: a record at 0 with length 10 is followed by one
    // at 13.
    const int64_t next = position + DocInt16At(AData, static_cast<size_t>(position + 1)) + 3;
    // A negative length would walk back over records already seen, and then forever.
    if (next <= position || next > size) ThrowInvalidDocFile();
    position = next;
  }
}

void TdxComplexFileInformation::Write(TdxDocBinaryWriter& AWriter) const {
  AWriter.WriteByte(2);
  AWriter.WriteUInt32(static_cast<uint32_t>(FPieceTable.size()));
  AWriter.WriteBytes(FPieceTable);
}

TdxPositionList TdxPositionList::CreateList(bool) { return TdxPositionList(); }

void TdxPositionConverter::BeginInit() {
  FEditEnabled = true;
  FCollector.clear();
}

void TdxPositionConverter::AppendPositions(std::span<const int32_t> APositions) {
  if (FEditEnabled) FCollector.insert(FCollector.end(), APositions.begin(), APositions.end());
}

// Lookups use binary search and AdvanceNext walks forward, so the list must be sorted and free of
// duplicates: 30, 10, 30 becomes 10, 30. States hold indexes into this list, so open them only
// afterwards.
void TdxPositionConverter::EndInit() {
  FEditEnabled = false;
  std::sort(FCollector.begin(), FCollector.end());
  FCollector.erase(std::unique(FCollector.begin(), FCollector.end()), FCollector.end());
  FOriginalPositions = std::move(FCollector);
  FCollector.clear();
}

// Stories can nest: the outer state waits on the stack and resumes where it stopped. FStates keeps
// finished states alive, so the raw pointers stay valid.
void TdxPositionConverter::BeginEmbeddedContent(int32_t AStart, int32_t AEnd) {
  if (FCurrent != nullptr) FStack.push_back(FCurrent);
  auto state = std::make_unique<TPositionConverterState>();
  state->Start = AStart;
  state->End = AEnd;
  // With positions 5, 20 and 40, a story from 10 to 30 starts at index 1. A story from 21 to 30
  // holds none and gets -1, which makes AdvanceNext do nothing.
  const auto first = std::lower_bound(FOriginalPositions.begin(), FOriginalPositions.end(), AStart);
  state->NextIndex = first != FOriginalPositions.end() && *first <= AEnd
                         ? static_cast<int32_t>(first - FOriginalPositions.begin())
                         : -1;
  FCurrent = state.get();
  FStates.push_back(std::move(state));
}

void TdxPositionConverter::EndEmbeddedContent() {
  if (FStack.empty()) {
    FCurrent = nullptr;
    return;
  }
  FCurrent = FStack.back();
  FStack.pop_back();
}

// Runs must come in ascending original order, because the index only moves forward. With positions
// 5, 12 and 20, a run of length 5 from original 10 to log 100 records 5 as skipped at 100, maps 12
// to 102 and leaves 20 for a later run.
void TdxPositionConverter::AdvanceNext(int32_t ALogPosition, int32_t AOriginalPosition, int32_t ALength) {
  if (FCurrent == nullptr || FCurrent->NextIndex < 0) return;
  int32_t& index = FCurrent->NextIndex;
  const int32_t count = static_cast<int32_t>(FOriginalPositions.size());
  while (index < count && FOriginalPositions[index] < AOriginalPosition)
    FCurrent->SkippedPositions[FOriginalPositions[index++]] = ALogPosition;
  const int64_t end = static_cast<int64_t>(AOriginalPosition) + ALength;
  while (index < count && FOriginalPositions[index] < end) {
    FCurrent->Positions[FOriginalPositions[index]] =
        ALogPosition + (FOriginalPositions[index] - AOriginalPosition);
    ++index;
  }
}

bool TdxPositionConverter::ContainsPosition(int32_t APosition) const {
  return FCurrent != nullptr && FCurrent->Start <= APosition && APosition <= FCurrent->End;
}

// Positions inside inserted text are tried first; skipped ones count only if ASkipDeletedPosition
// is false. ALogPosition is left untouched on failure.
bool TdxPositionConverter::TryConvert(int32_t APosition, bool ASkipDeletedPosition,
                                      int32_t& ALogPosition) const {
  if (FCurrent == nullptr) return false;
  if (auto found = FCurrent->Positions.find(APosition); found != FCurrent->Positions.end()) {
    ALogPosition = found->second;
    return true;
  }
  if (ASkipDeletedPosition) return false;
  if (auto found = FCurrent->SkippedPositions.find(APosition); found != FCurrent->SkippedPositions.end()) {
    ALogPosition = found->second;
    return true;
  }
  return false;
}

int32_t TdxPositionConverter::CalculatePositionIndex(int32_t APosition) const {
  const auto found = std::lower_bound(FOriginalPositions.begin(), FOriginalPositions.end(), APosition);
  if (found == FOriginalPositions.end() || *found != APosition) return -1;
  return static_cast<int32_t>(found - FOriginalPositions.begin());
}

// Looks past APosition for a collected position that lies in inserted text; skipped ones are
// passed over. The result is 0 when there is none.
int32_t TdxPositionConverter::GetNextObtainablePosition(int32_t APosition) const {
  if (FCurrent == nullptr) return 0;
  const int32_t index = CalculatePositionIndex(APosition);
  for (size_t i = index < 0 ? 0 : static_cast<size_t>(index) + 1; i < FOriginalPositions.size(); ++i)
    if (auto found = FCurrent->Positions.find(FOriginalPositions[i]); found != FCurrent->Positions.end())
      return found->second;
  return 0;
}

int32_t TdxPositionConverter::GetPrevObtainablePosition(int32_t APosition) const {
  if (FCurrent == nullptr) return 0;
  const int32_t index = CalculatePositionIndex(APosition);
  for (int32_t i = index - 1; i >= 0; --i)
    if (auto found = FCurrent->Positions.find(FOriginalPositions[i]); found != FCurrent->Positions.end())
      return found->second;
  return 0;
}
