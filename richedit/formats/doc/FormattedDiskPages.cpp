/*
 * Reads and builds the 512-byte formatting pages of a DOC file, the bin tables that find them, and
 * the property modifiers (sprms) they hold. For a lookup, a bin table turns a file offset into a
 * page offset, the page turns it into an inner offset, and that leads to a group of modifiers
 * (grpprl), which is parsed into commands and executed on a property container.
 * TdxFormattedDiskPageHelper drives this path and caches pages and character containers. For
 * writing, pages fill from both ends: positions and entries grow from the front, groups from the
 * back, and a refused add means the page cannot take the record.
 */
#include "richedit/formats/doc/FormattedDiskPages.h"

#include <algorithm>

#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// The record sizes are the bytes each run takes after the list of positions; in both kinds the
// first byte is the halved offset of the run's data.
constexpr int32_t kChpxRecordSize = 1;
constexpr int32_t kPapxRecordSize = 13;  // the offset byte and a 12-byte PHE
// The page's last byte holds the run count, so this is also the end of the space that positions,
// entries and groups share.
constexpr int32_t kCrunOffset = 511;

// The operand size that the opcode's spra fixes; -1 for a variable operand.
int32_t FixedOperandSize(uint16_t AOpcode) {
  // The top three bits choose the size: 0x646B gives 3, a four-byte operand, and 0xC615 gives 6, a
  // variable one.
  switch (AOpcode >> 13) {
    case 0:
    case 1:
      return 1;
    case 2:
    case 4:
    case 5:
      return 2;
    case 3:
      return 4;
    case 7:
      return 3;
    default:
      return -1;
  }
}

// Index of the entry that holds AValue in ascending APositions: the exact match, else the one
// before the insertion point (-1 below the first).
int64_t FindEntry(const std::vector<int32_t>& APositions, int32_t AValue) {
  // With positions 2048, 2060 and 2100, the value 2070 has insertion point 2 and so belongs to
  // entry 1, while 2060 matches entry 1 exactly.
  const auto found = std::lower_bound(APositions.begin(), APositions.end(), AValue);
  const int64_t index = found - APositions.begin();
  if (found != APositions.end() && *found == AValue) return index;
  return index - 1;
}

}  // namespace

// The position list has one more entry than there are runs, so an offset at or past the closing
// position would index beyond the runs. The clamp gives such an offset the last run, and one below
// the first position the first run.
uint8_t TdxFormattedDiskPageBase::GetInnerOffset(int32_t AFileOffset) const {
  if (FInnerOffsets.empty()) return 0;
  const int64_t index = std::clamp<int64_t>(FindEntry(FFc, AFileOffset), 0, RunCount() - 1);
  return FInnerOffsets[static_cast<size_t>(index)];
}

void TdxFormattedDiskPageBase::Write(TdxDocBinaryWriter& AWriter) const {
  const std::array<uint8_t, PageSize> bytes = ToBytes();
  AWriter.WriteBytes(bytes);
}

// Fills the page from the stream. If the page does not lie wholly inside it, the page is left with
// a single position and no runs, so lookups find no properties instead of failing.
void TdxFormattedDiskPageBase::ReadPage(const TdxDocBinaryReader& AReader, int64_t AOffset,
                                        int32_t ARecordSize) {
  FFc.clear();
  FInnerOffsets.clear();
  if (AOffset < 0 || AOffset + PageSize > AReader.Size()) {
    FFc.push_back(0);
    return;
  }
  std::copy_n(AReader.Data().begin() + AOffset, PageSize, FBytes.begin());
  // No more entries than the page's bytes can hold, whatever its count says.
  const int32_t maxRuns = (kCrunOffset - 4) / (4 + ARecordSize);
  // The limit is 507 / 5 = 101 runs for character pages and 507 / 17 = 29 for paragraph pages,
  // which keeps the reads below inside the 512 bytes.
  const int32_t crun = std::min<int32_t>(FBytes[kCrunOffset], maxRuns);
  for (int32_t i = 0; i <= crun; ++i) FFc.push_back(DocInt32At(FBytes, 4 * static_cast<size_t>(i)));
  // The entries start after crun + 1 positions, because the list also holds the end of the last
  // run.
  const size_t first = 4 * (static_cast<size_t>(crun) + 1);
  for (int32_t i = 0; i < crun; ++i)
    FInnerOffsets.push_back(FBytes[first + static_cast<size_t>(i) * ARecordSize]);
}

std::unique_ptr<TdxCHPXFormattedDiskPage> TdxCHPXFormattedDiskPage::FromStream(
    const TdxDocBinaryReader& AReader, int64_t AOffset) {
  auto result = std::make_unique<TdxCHPXFormattedDiskPage>();
  result->ReadPage(AReader, AOffset, kChpxRecordSize);
  return result;
}

// An inner offset counts two-byte words, and 0 means the run has no properties of its own. A group
// that would reach the count byte is treated as empty too.
std::vector<uint8_t> TdxCHPXFormattedDiskPage::GetGrpprl(uint8_t AInnerOffset) const {
  const size_t start = 2 * static_cast<size_t>(AInnerOffset);
  if (AInnerOffset == 0 || start >= kCrunOffset) return {};
  const size_t length = FBytes[start];
  if (start + 1 + length > kCrunOffset) return {};
  return std::vector<uint8_t>(FBytes.begin() + start + 1, FBytes.begin() + start + 1 + length);
}

// Adds a run starting at AFilePosition and returns false, with the page unchanged, when it does
// not fit. The caller must then close this page and use a new one.
bool TdxCHPXFormattedDiskPage::TryToAddGrpprlAndPosition(int32_t AFilePosition,
                                                         std::span<const uint8_t> AGrpprl) {
  if (AGrpprl.size() > 255) return false;
  const int32_t count = RunCount();
  int32_t last = FLastActiveInnerOffset;
  int32_t start = 0;
  if (!AGrpprl.empty()) {
    // Room is taken for the length byte and the group, then rounded down to an even offset so that
    // its half fits the entry byte. With last at 510, a group of 4 bytes starts at 505, rounded to
    // 504, and its entry holds 252.
    start = last - (static_cast<int32_t>(AGrpprl.size()) + 1);
    if (start % 2 != 0) --start;
    last = start;
  }
  // After this run the front needs count + 2 positions and count + 1 entry bytes: 4 * (count + 2)
  // + (count + 1) = 5 * count + 9. The closing position is counted already, so it always has room
  // later.
  if (last < 5 * count + 9) return false;
  FLastActiveInnerOffset = last;
  FFc.push_back(AFilePosition);
  FInnerOffsets.push_back(static_cast<uint8_t>(start / 2));
  // The group goes to its place in the page at once (below every group before it and above the
  // entries, as the room checked above keeps it): no buffer of its own for each run.
  if (!AGrpprl.empty()) {
    FBytes[static_cast<size_t>(start)] = static_cast<uint8_t>(AGrpprl.size());
    std::copy(AGrpprl.begin(), AGrpprl.end(), FBytes.begin() + start + 1);
  }
  return true;
}

// Lays positions and entries over the front of the page. The closing position must have been added
// by then, since a reader looks for the entries after one position more than there are runs.
std::array<uint8_t, TdxFormattedDiskPageBase::PageSize> TdxCHPXFormattedDiskPage::ToBytes() const {
  std::array<uint8_t, PageSize> page = FBytes;  // the groups, each in its place
  size_t position = 0;
  for (int32_t fc : FFc) {
    for (int k = 0; k < 4; ++k) page[position++] = static_cast<uint8_t>(static_cast<uint32_t>(fc) >> (8 * k));
  }
  for (uint8_t offset : FInnerOffsets) page[position++] = offset;
  page[kCrunOffset] = static_cast<uint8_t>(FInnerOffsets.size());
  return page;
}

std::unique_ptr<TdxPAPXFormattedDiskPage> TdxPAPXFormattedDiskPage::FromStream(
    const TdxDocBinaryReader& AReader, int64_t AOffset) {
  auto result = std::make_unique<TdxPAPXFormattedDiskPage>();
  result->ReadPage(AReader, AOffset, kPapxRecordSize);
  return result;
}

// Returns false if the run has no record or the record runs past the page. AStyleIndex may already
// be changed when a too long group causes the failure, so callers should use the outputs only on
// true.
bool TdxPAPXFormattedDiskPage::GetPapx(uint8_t AInnerOffset, int32_t& AStyleIndex,
                                       std::vector<uint8_t>& AGrpprl) const {
  size_t at = 2 * static_cast<size_t>(AInnerOffset);
  if (AInnerOffset == 0 || at >= kCrunOffset) return false;
  // The first byte counts words including itself and the two-byte style index: 4 gives 8 - 3 = 5
  // bytes of group. If it is 0, a second byte holds the count without the length bytes: 3 gives 6
  // - 2 = 4.
  int64_t length = 2 * static_cast<int64_t>(FBytes[at++]) - 3;
  if (length == -3) {
    if (at >= kCrunOffset) return false;
    length = 2 * static_cast<int64_t>(FBytes[at++]) - 2;
  }
  // The style index comes first; a record whose bytes pass the page is not this page's.
  if (at + 2 > kCrunOffset) return false;
  AStyleIndex = DocUInt16At(FBytes, at);
  at += 2;
  AGrpprl.clear();
  // A length of 0 or less is a record with a style index alone, which is valid and leaves AGrpprl
  // empty.
  if (length > 0) {
    if (static_cast<int64_t>(at) + length > kCrunOffset) return false;
    AGrpprl.assign(FBytes.begin() + static_cast<int64_t>(at),
                   FBytes.begin() + static_cast<int64_t>(at) + length);
  }
  return true;
}

// Works like the character version, but each paragraph gets its own record even if its group is
// empty, because the style index must be stored. On false nothing has changed.
bool TdxPAPXFormattedDiskPage::TryToAddGrpprlAndPosition(int32_t AFilePosition, int32_t AStyleIndex,
                                                         std::span<const uint8_t> AGrpprl) {
  const int32_t length = static_cast<int32_t>(AGrpprl.size());
  if (length > 508) return false;  // beyond what a cb' byte can count
  const int32_t count = RunCount();
  // A group of 5 bytes needs one length byte and two style bytes, 8 in all; one of 4 needs a
  // second length byte and also takes 8. The total is thus even for both parities.
  const int32_t need = length + 3 + (length % 2 == 0 ? 1 : 0);
  int32_t start = count == 0 ? 510 - need : 2 * FInnerOffsets.back() - need;
  if (start % 2 != 0) --start;
  // The front will need count + 2 positions and count + 1 entries of 13 bytes: 4 * (count + 2) +
  // 13 * (count + 1) = 17 * count + 21.
  if (start < 17 * count + 21) return false;
  FFc.push_back(AFilePosition);
  FInnerOffsets.push_back(static_cast<uint8_t>(start / 2));
  // The paragraph's record goes to its place in the page at once, as a run's group does.
  size_t at = static_cast<size_t>(start);
  // The parity of the group picks the form that GetPapx undoes: 4 bytes are stored as 0 and 3, 5
  // bytes as the single value 4.
  if (length % 2 == 0) {
    FBytes[at++] = 0;
    FBytes[at++] = static_cast<uint8_t>((length + 2) / 2);
  } else {
    FBytes[at++] = static_cast<uint8_t>((length + 3) / 2);
  }
  FBytes[at++] = static_cast<uint8_t>(AStyleIndex);
  FBytes[at++] = static_cast<uint8_t>(AStyleIndex >> 8);
  std::copy(AGrpprl.begin(), AGrpprl.end(), FBytes.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

std::array<uint8_t, TdxFormattedDiskPageBase::PageSize> TdxPAPXFormattedDiskPage::ToBytes() const {
  std::array<uint8_t, PageSize> page = FBytes;  // the records, each in its place
  size_t position = 0;
  for (int32_t fc : FFc) {
    for (int k = 0; k < 4; ++k) page[position++] = static_cast<uint8_t>(static_cast<uint32_t>(fc) >> (8 * k));
  }
  for (uint8_t offset : FInnerOffsets) {
    page[position] = offset;
    position += kPapxRecordSize;  // the PHE stays zero
  }
  page[kCrunOffset] = static_cast<uint8_t>(FInnerOffsets.size());
  return page;
}

// Returns an empty table when the size or the stream cannot hold it, so a lookup in it finds no
// page and no exception is needed.
std::unique_ptr<TdxBinTable> TdxBinTable::FromStream(TdxDocBinaryReader& AReader, int64_t AOffset,
                                                     int64_t ASize, int64_t AStreamLength) {
  auto result = std::make_unique<TdxBinTable>();
  if (ASize < 4) return result;
  // The table is count + 1 positions of 4 bytes followed by count page numbers of 4 bytes: a size
  // of 20 gives 2 pages and 3 positions.
  const int64_t count = (ASize - 4) / 8;
  AReader.Seek(AOffset);
  if (!AReader.CanRead(4 * (count + 1) + 4 * count)) return result;
  result->FPositions.reserve(static_cast<size_t>(count + 1));
  for (int64_t i = 0; i <= count; ++i) result->FPositions.push_back(AReader.ReadInt32());
  result->FSectorsOffsets.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    // The low 22 bits are the page number; shifting by 9 multiplies it by 512 to give a byte
    // offset.
    const int64_t offset = static_cast<int64_t>(AReader.ReadUInt32() & 0x3FFFFF) << 9;
    // A page number past the stream is replaced by the page after the previous one, or by offset 0
    // for the first, so positions and pages keep matching by index.
    if (offset < AStreamLength)
      result->FSectorsOffsets.push_back(offset);
    else
      result->FSectorsOffsets.push_back(i == 0 ? 0 : result->FSectorsOffsets.back() + 512);
  }
  return result;
}

// Gives the stream offset of the page that covers AFileOffset, or -1 if the table is empty or the
// offset lies before its first position.
int64_t TdxBinTable::GetFKPOffset(int32_t AFileOffset) const {
  if (FSectorsOffsets.empty()) return -1;
  const int64_t index = FindEntry(FPositions, AFileOffset);
  if (index < 0) return -1;
  // There is one position more than there are pages, so an offset at or past the closing position
  // falls back to the last page.
  return FSectorsOffsets[static_cast<size_t>(
      std::min<int64_t>(index, static_cast<int64_t>(FSectorsOffsets.size()) - 1))];
}

// Collects the run limits of the pages in table order. The list may repeat a position, as when one
// page ends where the next begins; GetTextRunBorders merges such repeats.
std::vector<int32_t> TdxBinTable::GetBorders(const TdxDocBinaryReader& AMainReader) const {
  std::vector<int32_t> result;
  for (int64_t offset : FSectorsOffsets) {
    // Only the FCs are wanted, which both page kinds lay out alike.
    const auto read = TdxCHPXFormattedDiskPage::FromStream(AMainReader, offset);
    // A page that could not be read holds only a placeholder position 0, which must not become a
    // border.
    if (read->RunCount() == 0) continue;
    result.insert(result.end(), read->FileOffsets().begin(), read->FileOffsets().end());
  }
  return result;
}

// Adds the position and the page together so that equal indexes stay paired; entries must come in
// ascending order, as the search is binary.
void TdxBinTable::AddEntry(int32_t AFirstFileOffset, int64_t APageOffset) {
  FPositions.push_back(AFirstFileOffset);
  FSectorsOffsets.push_back(APageOffset);
}

// Shifts the offsets by whole pages, for pages that were recorded relative to their own stream and
// are then placed after the text. Each call shifts again, so it belongs before Write and only
// once.
void TdxBinTable::UpdateSectorsOffsets(int64_t APageCount) {
  for (int64_t& offset : FSectorsOffsets) offset += APageCount * 512;
}

// The positions go first and then the page numbers, the layout FromStream reads. Offsets must be
// multiples of 512, since the division drops any remainder.
void TdxBinTable::Write(TdxDocBinaryWriter& AWriter) const {
  for (int32_t position : FPositions) AWriter.WriteInt32(position);
  for (int64_t offset : FSectorsOffsets) AWriter.WriteUInt32(static_cast<uint32_t>(offset / 512));
}

TdxFormattedDiskPageHelper::TdxFormattedDiskPageHelper(const TdxDocBinaryReader& AMainStreamReader,
                                                       std::unique_ptr<TdxBinTable> ACharactersBinTable,
                                                       std::unique_ptr<TdxBinTable> AParagraphsBinTable,
                                                       TdxDocBinaryReader* ADataStreamReader)
    : FMainStreamReader(AMainStreamReader),
      FCharactersBinTable(std::move(ACharactersBinTable)),
      FParagraphsBinTable(std::move(AParagraphsBinTable)) {
  FDataStream.Reader = ADataStreamReader;
  // A missing table is replaced by an empty one, so the lookups need no null checks.
  if (FCharactersBinTable == nullptr) FCharactersBinTable = std::make_unique<TdxBinTable>();
  if (FParagraphsBinTable == nullptr) FParagraphsBinTable = std::make_unique<TdxBinTable>();
}

// Reads each page once and keeps it under its stream offset. The cache owns the page; callers only
// borrow the pointer.
const TdxCHPXFormattedDiskPage* TdxFormattedDiskPageHelper::CharacterPage(int64_t AOffset) {
  auto& page = FCharacterFKPs[AOffset];
  if (page == nullptr) page = TdxCHPXFormattedDiskPage::FromStream(FMainStreamReader, AOffset);
  return page.get();
}

const TdxPAPXFormattedDiskPage* TdxFormattedDiskPageHelper::ParagraphPage(int64_t AOffset) {
  auto& page = FParagraphsFKPs[AOffset];
  if (page == nullptr) page = TdxPAPXFormattedDiskPage::FromStream(FMainStreamReader, AOffset);
  return page.get();
}

// Finds the run's group and returns a container for it that the helper owns. Runs with equal
// groups get the same container, so a change made through one result shows in the others.
TdxDocPropertyContainer* TdxFormattedDiskPageHelper::UpdateCharacterProperties(
    int32_t AFileOffset, TdxDocCommandFactory& AFactory) {
  // The allowance for the data stream starts afresh with each call, so it does not run down over
  // the whole document.
  FDataStream.BytesLeft = TdxDocDataStream::MaxBytes;
  std::vector<uint8_t> grpprl;
  if (const int64_t key = FCharactersBinTable->GetFKPOffset(AFileOffset); key >= 0) {
    const TdxCHPXFormattedDiskPage* page = CharacterPage(key);
    grpprl = page->GetGrpprl(page->GetInnerOffset(AFileOffset));
  }
  // The key is the bytes of the group, not the position. A run without a page or properties uses
  // the empty group, whose container is shared in the same way.
  if (const auto found = FCharacterContainers.find(grpprl); found != FCharacterContainers.end())
    return found->second;
  // The container goes into the owning list first; the map holds only a plain pointer to it.
  FObjectsToDelete.push_back(CreatePropertyContainerFromGrpprl(grpprl, AFactory, &FDataStream));
  FCharacterContainers.emplace(std::move(grpprl), FObjectsToDelete.back().get());
  return FObjectsToDelete.back().get();
}

// Unlike the character version, this changes the caller's container and caches only the page.
// Without a page or a valid record the container is left as it was.
void TdxFormattedDiskPageHelper::UpdateParagraphProperties(int32_t AFileOffset,
                                                           TdxDocPropertyContainer& AContainer) {
  FDataStream.BytesLeft = TdxDocDataStream::MaxBytes;
  const int64_t key = FParagraphsBinTable->GetFKPOffset(AFileOffset);
  if (key < 0) return;
  const TdxPAPXFormattedDiskPage* page = ParagraphPage(key);
  int32_t styleIndex = 0;
  std::vector<uint8_t> grpprl;
  if (!page->GetPapx(page->GetInnerOffset(AFileOffset), styleIndex, grpprl)) return;
  // The paragraph change is announced before ParagraphInfo is used, and the style index is set
  // before the group's commands run, so they are applied on top of it.
  AContainer.Update({TdxChangeActionType::Paragraph});
  AContainer.ParagraphInfo->ParagraphStyleIndex = styleIndex;
  if (!grpprl.empty()) UpdatePropertyContainerFromGrpprl(grpprl, AContainer, &FDataStream);
}

// Merges both tables' borders in a map, which sorts them and removes repeats. A position found in
// both gets one border with both reasons.
std::vector<TdxTextRunBorder> TdxFormattedDiskPageHelper::GetTextRunBorders() const {
  std::map<int32_t, TdxTextRunStartReasons> borders;
  for (int32_t fc : FCharactersBinTable->GetBorders(FMainStreamReader))
    borders[fc].Include(TdxTextRunStartReason::TextRunMark);
  for (int32_t fc : FParagraphsBinTable->GetBorders(FMainStreamReader))
    borders[fc].Include(TdxTextRunStartReason::ParagraphMark);
  std::vector<TdxTextRunBorder> result;
  result.reserve(borders.size());
  for (const auto& [offset, reason] : borders) result.push_back({offset, reason});
  return result;
}

// Splits a group into commands, each an opcode, an optional length and an operand. Damaged data
// raises nothing here: parsing stops at the first modifier that does not fit, and the commands
// read before it are kept.
std::vector<TdxDocCommand> TdxFormattedDiskPageHelper::ParseGrpprl(std::span<const uint8_t> AGrpprl,
                                                                   const TdxDocCommandFactory& AFactory) {
  std::vector<TdxDocCommand> result;
  // A modifier takes three bytes at least: the list's room at once, rather than growing it (and
  // moving every operand read so far) for each modifier of every run and paragraph of a load.
  result.reserve(AGrpprl.size() / 3);
  const int64_t length = static_cast<int64_t>(AGrpprl.size());
  // The loop needs at least three bytes left, an opcode and one more, so a stray byte or two at
  // the end is ignored.
  const int64_t end = length - 2;
  int64_t position = 0;
  while (position < end) {
    const uint16_t opcode = DocUInt16At(AGrpprl, static_cast<size_t>(position));
    position += 2;
    int64_t size = FixedOperandSize(opcode);
    if (size < 0) {
      // These two opcodes carry a 16-bit length that is one more than the bytes after it: a stored
      // 21 means 20 bytes. A stored 0 gives -1, which ends the parsing below.
      if (opcode == 0xD606 || opcode == 0xD608) {
        if (position + 2 > length) break;
        size = static_cast<int64_t>(DocUInt16At(AGrpprl, static_cast<size_t>(position))) - 1;
        position += 2;
      } else {
        if (position >= length) break;
        size = AGrpprl[static_cast<size_t>(position)];
        ++position;
        if (opcode == 0xC615 && size == 255) {
          // The length byte cannot count a long tab change; the counts inside it do.
          if (position >= length) break;
          const int64_t deleted = AGrpprl[static_cast<size_t>(position)];
          const int64_t addedAt = position + 1 + 4 * deleted;
          if (addedAt >= length) break;
          // The operand is a count, 4 bytes for each deleted tab, a second count and 3 bytes for
          // each added one. With 2 deleted and 3 added that is 8 + 9 + 2 = 19 bytes.
          size = 4 * deleted + 3 * AGrpprl[static_cast<size_t>(addedAt)] + 2;
        }
      }
    }
    // This test must come before subspan, which does not check its range.
    if (size < 0 || position + size > length) break;
    TdxDocCommand command = AFactory.CreateCommand(opcode);
    command.Read(AGrpprl.subspan(static_cast<size_t>(position), static_cast<size_t>(size)));
    position += size;
    result.push_back(std::move(command));
    // This opcode ends the group: its own command is kept and whatever follows it is not parsed.
    if (opcode == 0x646B) break;
  }
  return result;
}

// Parses first and gathers the kinds of change from all commands, so that the container is created
// for all of them before the first command executes.
std::unique_ptr<TdxDocPropertyContainer> TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(
    std::span<const uint8_t> AGrpprl, TdxDocCommandFactory& AFactory, TdxDocDataStream* ADataStream) {
  const std::vector<TdxDocCommand> commands = ParseGrpprl(AGrpprl, AFactory);
  TdxChangeActionTypes changes;
  for (const TdxDocCommand& command : commands) changes.Include(command.ChangeAction());
  auto container = AFactory.CreatePropertyContainer(changes);
  for (const TdxDocCommand& command : commands) command.Execute(*container, ADataStream);
  return container;
}

// Does the same for a container that already exists, with the container's own factory. Commands
// run in group order, so a later one can override an earlier one.
void TdxFormattedDiskPageHelper::UpdatePropertyContainerFromGrpprl(std::span<const uint8_t> AGrpprl,
                                                                   TdxDocPropertyContainer& AContainer,
                                                                   TdxDocDataStream* ADataStream) {
  const std::vector<TdxDocCommand> commands = ParseGrpprl(AGrpprl, *AContainer.Factory);
  TdxChangeActionTypes changes;
  for (const TdxDocCommand& command : commands) changes.Include(command.ChangeAction());
  AContainer.Update(changes);
  for (const TdxDocCommand& command : commands) command.Execute(AContainer, ADataStream);
}

std::vector<uint8_t> TdxFormattedDiskPageHelper::BuildSprm(uint16_t AOpcode,
                                                           std::span<const uint8_t> AOperand) {
  std::vector<uint8_t> result;
  result.reserve(AOperand.size() + 3);
  AppendSprm(result, AOpcode, AOperand);
  return result;
}

// Appends the opcode, a length byte if the opcode's size is variable, and the operand. For a fixed
// size the operand must have exactly that length, as ParseGrpprl would otherwise lose its place in
// the group.
void TdxFormattedDiskPageHelper::AppendSprm(std::vector<uint8_t>& AGroup, uint16_t AOpcode,
                                            std::span<const uint8_t> AOperand) {
  const bool sized = FixedOperandSize(AOpcode) < 0;
  // One byte cannot count more than 255. The test comes before the first append, so AGroup is
  // unchanged when it raises.
  if (sized && AOperand.size() > 255) TdxRichEditExceptions::RaiseInternalError();
  DocAppendUInt16(AGroup, AOpcode);
  if (sized) AGroup.push_back(static_cast<uint8_t>(AOperand.size()));
  AGroup.insert(AGroup.end(), AOperand.begin(), AOperand.end());
}

// Writes the same bytes as AppendSprm straight to a stream. They are put together in a local
// buffer so that the usual modifier takes a single write and no allocation.
void TdxFormattedDiskPageHelper::WriteSprm(TdxDocBinaryWriter& AWriter, uint16_t AOpcode,
                                           std::span<const uint8_t> AOperand) {
  std::array<uint8_t, 3 + 255> sprm;
  size_t size = 0;
  sprm[size++] = static_cast<uint8_t>(AOpcode);
  sprm[size++] = static_cast<uint8_t>(AOpcode >> 8);
  if (FixedOperandSize(AOpcode) < 0) {
    if (AOperand.size() > 255) TdxRichEditExceptions::RaiseInternalError();
    sprm[size++] = static_cast<uint8_t>(AOperand.size());
  } else if (AOperand.size() > 255) {
    // A fixed-size operand longer than the buffer's 255 operand bytes is written separately, after
    // the opcode.
    AWriter.WriteBytes(std::span<const uint8_t>(sprm.data(), size));
    AWriter.WriteBytes(AOperand);
    return;
  }
  std::copy(AOperand.begin(), AOperand.end(), sprm.begin() + static_cast<std::ptrdiff_t>(size));
  AWriter.WriteBytes(std::span<const uint8_t>(sprm.data(), size + AOperand.size()));
}
