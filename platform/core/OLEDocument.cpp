/*
 * Reads and writes compound files: named streams and storages in one file, cut into sectors that
 * tables link into chains. For reading, the constructor loads header, FAT and directory in that
 * order and then links the entries into a tree; each stream with content gets a view that fetches
 * its sectors from the source on demand, so the source must outlive the document. Streams below
 * the cutoff size live in the mini stream, which is the root entry's content. For writing, entries
 * collect their content in memory, and nothing reaches the target until Commit has laid out the
 * sectors. Damaged structure raises EdxOLEDocument.
 */
#include "platform/core/OLEDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/CoreTexts.h"
#include "platform/core/Localizer.h"

using platform::MemoryStream;
using platform::SeekOrigin;

namespace {

using Entry = TdxOLEDocumentDirectoryEntry;
using EntryType = TdxOLEDocumentDirectoryEntryType;
using EntryColor = TdxOLEDocumentDirectoryEntryColor;

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr int32_t kHeaderSize = 512;
constexpr int32_t kEntrySize = 128;
// FAT sector numbers that the header itself holds; at 4 bytes each from byte 76 they fill it
// exactly: 76 + 4 * 109 = 512.
constexpr int32_t kHeaderFATSlots = 109;
// What this system writes: version 3, 512-byte sectors, 64-byte mini sectors.
constexpr int64_t kWriteSectorSize = 512;
constexpr int64_t kWriteMiniSectorSize = 64;
// Shorter streams go into the mini stream: 4095 bytes take 64 mini sectors, while 4096 bytes take
// 8 regular sectors.
constexpr uint32_t kWriteMiniStreamCutoff = 4096;
constexpr int64_t kCopyPiece = int64_t{1} << 20;

[[noreturn]] void ThrowInvalid() { throw EdxOLEDocument(); }

// Put together byte by byte, so neither the host's byte order nor the alignment of AData matters.
uint16_t Get16(const uint8_t* AData) { return static_cast<uint16_t>(AData[0] | (AData[1] << 8)); }

uint32_t Get32(const uint8_t* AData) {
  // Each byte is widened to unsigned first; as an int, a byte of 0x80 or more shifted by 24 would
  // reach the sign bit.
  return static_cast<uint32_t>(AData[0]) | (static_cast<uint32_t>(AData[1]) << 8) |
         (static_cast<uint32_t>(AData[2]) << 16) | (static_cast<uint32_t>(AData[3]) << 24);
}

void Put16(uint8_t* AData, uint16_t AValue) {
  AData[0] = static_cast<uint8_t>(AValue);
  AData[1] = static_cast<uint8_t>(AValue >> 8);
}

void Put32(uint8_t* AData, uint32_t AValue) {
  for (int i = 0; i < 4; ++i) AData[i] = static_cast<uint8_t>(AValue >> (8 * i));
}

// Rounds up for values from 0: with a divisor of 512, 0 gives 0, 1 gives 1 and 513 gives 2.
int64_t CeilDiv(int64_t AValue, int64_t ADivisor) { return (AValue + ADivisor - 1) / ADivisor; }

bool IsStreamLike(EntryType AType) {
  return AType == EntryType::ET_STREAM || AType == EntryType::ET_PROPERTY || AType == EntryType::ET_LOCKBYTES;
}

String InvalidOLEDocumentText() {
  platform::RegisterCoreTexts();
  return platform::GetResourceString(sCoreInvalidOLEDocument);
}

}  // namespace

// A file the user opened reaches here when it is damaged or of another kind: the message is the
// user's to read, in the interface's language.
EdxOLEDocument::EdxOLEDocument() : platform::Exception(InvalidOLEDocumentText()) {}

// ---------------------------------------------------------------------------------------------

TOLEDocumentStreamReader::TOLEDocumentStreamReader(platform::Stream* ASource, int64_t ASectorSize,
                                                   int64_t ASize, std::vector<uint32_t> AChain)
    : FSource(ASource), FSectorSize(ASectorSize), FSize(ASize), FChain(std::move(AChain)) {
  // The chain bounds the size, so Read never indexes past it: a recorded size of 5000 with three
  // sectors of 512 bytes becomes 1536.
  FSize = std::clamp<int64_t>(FSize, 0, static_cast<int64_t>(FChain.size()) * FSectorSize);
}

// Copies run by run from the current position. The result is smaller than ACount at the end of the
// view or when the source delivers less, and 0 at the end.
int64_t TOLEDocumentStreamReader::Read(void* ABuffer, int64_t ACount) {
  auto* target = static_cast<uint8_t*>(ABuffer);
  int64_t done = 0;
  while (done < ACount && FPosition < FSize) {
    // Position 1000 with 512-byte sectors is index 1, offset 488.
    const size_t index = static_cast<size_t>(FPosition / FSectorSize);
    const int64_t offset = FPosition % FSectorSize;
    // Sectors that follow each other in the file are read in one call.
    size_t last = index;
    const int64_t wanted = std::min(ACount - done, FSize - FPosition);
    // For 1200 wanted bytes at position 0 and the chain 7, 8, 20 with 512-byte sectors, the run
    // covers 7 and 8, want becomes 1024, and the next round starts at sector 20.
    while (last + 1 < FChain.size() && FChain[last + 1] == FChain[last] + 1 &&
           static_cast<int64_t>(last + 1 - index) * FSectorSize - offset < wanted)
      ++last;
    const int64_t want = std::min(wanted, static_cast<int64_t>(last + 1 - index) * FSectorSize - offset);
    // Sought before each run, because other views share the source and move its position. Numbers
    // in FChain count from byte 0 of the source; CreateView has already raised those of regular
    // sectors to step over the header.
    FSource->Seek(static_cast<int64_t>(FChain[index]) * FSectorSize + offset, SeekOrigin::Begin);
    const int64_t got = FSource->Read(target + done, want);
    if (got <= 0) break;
    done += got;
    FPosition += got;
    if (got < want) break;  // a short read: the file ends, or the caller asks again
  }
  return done;
}

int64_t TOLEDocumentStreamReader::Write(const void*, int64_t) {
  throw platform::IOException(u"Stream write error");
}

int64_t TOLEDocumentStreamReader::Seek(int64_t AOffset, SeekOrigin AOrigin) {
  int64_t base = 0;
  if (AOrigin == SeekOrigin::Current) base = FPosition;
  if (AOrigin == SeekOrigin::End) base = FSize;
  // Clamped to the view, so no offset can overflow or point outside it.
  const int64_t limitUp = FSize - base, limitDown = -base;
  // With size 100 and position 40, an offset of 80 from the current position is held to 60 and
  // ends at 100; -50 is held to -40 and ends at 0.
  FPosition = base + std::clamp(AOffset, limitDown, limitUp);
  return FPosition;
}

void TOLEDocumentStreamReader::SetSize(int64_t) { throw platform::IOException(u"Stream write error"); }

// ---------------------------------------------------------------------------------------------

TdxOLEDocumentDirectoryEntry::TdxOLEDocumentDirectoryEntry(TdxOLEDocument* ADocument)
    : FDocument(ADocument) {}

// When writing, the content stream is asked, so the size follows each write. When reading, it is
// the number from the directory, which can be larger than what the view delivers if the chain is
// too short.
int64_t TdxOLEDocumentDirectoryEntry::Size() const {
  if (FDocument->Mode() == TdxOLEDocumentMode::dmWriting) return FData ? FData->Size() : 0;
  return FSize;
}

// An entry counts as empty unless it has a name, a size and one of four types. A storage without a
// size is therefore empty even with children; Assign uses this only to decide whether there is
// content to copy.
bool TdxOLEDocumentDirectoryEntry::IsEmpty() const {
  const bool typed = FEntryType == EntryType::ET_STORAGE || FEntryType == EntryType::ET_STREAM ||
                     FEntryType == EntryType::ET_PROPERTY || FEntryType == EntryType::ET_ROOT;
  return !(!FName.empty() && Size() != 0 && typed);
}

// Walks the sibling links below FChild without relying on their order, so a name is found however
// the file arranged its tree.
TdxOLEDocumentDirectoryEntry* TdxOLEDocumentDirectoryEntry::ChildByName(const String& AName) const {
  if (AName.empty()) return nullptr;
  // Links read from a file may form cycles; each node is looked at once.
  std::unordered_set<const Entry*> seen;
  std::vector<Entry*> pending{FChild};
  while (!pending.empty()) {
    Entry* node = pending.back();
    pending.pop_back();
    if (!node || !seen.insert(node).second) continue;
    if (platform::SameTextAscii(node->FName, AName)) return node;
    // Right goes onto the stack first, so the left subtree is searched before it.
    pending.push_back(node->FRight);
    pending.push_back(node->FLeft);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------

TdxOLEDocument::TdxOLEDocument(platform::Stream* AStream, TdxOLEDocumentMode AMode)
    : FMode(AMode), FStream(AStream) {
  FHeaderFAT.fill(FREESECT);
  if (FMode == TdxOLEDocumentMode::dmWriting) {
    FVersion = 0x0003003E;  // major 3 in the high half, minor 0x3E in the low half
    FFATSectorCount = 1;
    return;
  }
  // Each step needs the one before: the header gives sector size and counts, the FAT gives the
  // chains, and the directory gives the ids that BuildTree turns into pointers.
  ReadHeader();
  ReadFAT();
  ReadDirectory();
  BuildTree();
}

// Entries let go of their content from last to first, which leaves the root of a document that was
// read, entry 0, for the end.
TdxOLEDocument::~TdxOLEDocument() {
  // The views of other entries read through the root's mini stream: drop them first.
  for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it) (*it)->FData.reset();
}

// Looks at size and signature only and puts the position back, so a caller can go on to try
// another format. True does not promise that the constructor accepts the file.
bool TdxOLEDocument::IsOLEDocumentStream(platform::Stream& AStream) {
  if (AStream.Size() <= 1024) return false;
  const int64_t position = AStream.Position();
  uint8_t signature[8] = {};
  int64_t got = 0;
  try {
    got = AStream.Read(signature, 8);
  } catch (const platform::IOException&) {
    // A failed read counts as no match and does not reach the caller.
    got = 0;
  }
  AStream.SetPosition(position);
  return got == 8 && std::memcmp(signature, kSignature, 8) == 0;
}

// The index is the entry's place in the directory, the number that FLeftID, FRightID and FChildID
// refer to.
TdxOLEDocumentDirectoryEntry* TdxOLEDocument::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw platform::ArgumentOutOfRangeException(u"Index out of range");
  return FEntries[static_cast<size_t>(AIndex)].get();
}

int32_t TdxOLEDocument::IndexOf(const TdxOLEDocumentDirectoryEntry* AEntry) const {
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].get() == AEntry) return static_cast<int32_t>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Reading

void TdxOLEDocument::ReadHeader() {
  uint8_t header[kHeaderSize];
  try {
    FStream->SetPosition(0);
    FStream->ReadBuffer(header, kHeaderSize);
  } catch (const platform::IOException&) {
    ThrowInvalid();
  }
  if (std::memcmp(header, kSignature, 8) != 0) ThrowInvalid();
  std::memcpy(FCLSID.data(), header + 8, 16);
  // Major version in the high half and minor in the low half, packed as the constructor does for
  // writing.
  FVersion = Get16(header + 24) | (static_cast<uint32_t>(Get16(header + 26)) << 16);
  FByteOrder = Get16(header + 28);
  FSectorShift = Get16(header + 30);
  FMiniSectorShift = Get16(header + 32);
  // Only what the format defines is accepted: any other value would make the sector arithmetic
  // below meaningless.
  if (FByteOrder != 0xFFFE || (FSectorShift != 9 && FSectorShift != 12) || FMiniSectorShift != 6)
    ThrowInvalid();
  FFATSectorCount = Get32(header + 44);
  FFirstDirectorySector = Get32(header + 48);
  FTransactionSignature = Get32(header + 52);
  FMiniStreamCutoffSize = Get32(header + 56);
  FFirstMiniFATSector = Get32(header + 60);
  FMiniFATSectorCount = Get32(header + 64);
  FFirstDIFATSector = Get32(header + 68);
  FDIFATSectorCount = Get32(header + 72);
  for (int32_t i = 0; i < kHeaderFATSlots; ++i)
    FHeaderFAT[static_cast<size_t>(i)] = Get32(header + 76 + 4 * i);

  const int64_t sectorSize = SectorSize();
  const int64_t streamSize = FStream->Size();
  // The header takes the place of one sector and is not counted: 5120 bytes with 512-byte sectors
  // give 9. A partial last sector counts, so that a view can still read the bytes it has.
  const int64_t sectors = streamSize > sectorSize ? CeilDiv(streamSize - sectorSize, sectorSize) : 0;
  FFileSectorCount = static_cast<uint32_t>(std::min<int64_t>(sectors, MAXREGSECT));
  // Shared by the chains followed through the FAT; ReadChain counts it down across calls.
  FSectorBudget = FFileSectorCount;
}

void TdxOLEDocument::ReadSector(uint32_t ASector, uint8_t* ABuffer) {
  // The count never exceeds MAXREGSECT, so this turns away the special numbers as well.
  if (ASector >= FFileSectorCount) ThrowInvalid();
  const int64_t sectorSize = SectorSize();
  // The header lies before sector 0, so with 512-byte sectors number 0 starts at byte 512 and
  // number 3 at byte 2048.
  const int64_t position = (static_cast<int64_t>(ASector) + 1) * sectorSize;
  try {
    if (FStream->Seek(position, SeekOrigin::Begin) != position) ThrowInvalid();
    FStream->ReadBuffer(ABuffer, sectorSize);
  } catch (const platform::IOException&) {
    ThrowInvalid();
  }
}

void TdxOLEDocument::ReadFAT() {
  // Every FAT sector is a sector of the file, so a count beyond the file is a lie that would
  // otherwise size the table.
  if (FFATSectorCount > FFileSectorCount) ThrowInvalid();
  // Table entries in one sector: 128 for 512 bytes, 1024 for 4096.
  const size_t perSector = static_cast<size_t>(SectorSize() / 4);
  std::vector<uint32_t> fatSectors;
  fatSectors.reserve(FFATSectorCount);
  // The header supplies the first FAT sector numbers; what is still lacking comes from the DIFAT
  // chain below.
  for (uint32_t i = 0; i < std::min<uint32_t>(FFATSectorCount, kHeaderFATSlots); ++i)
    fatSectors.push_back(FHeaderFAT[i]);

  std::vector<uint8_t> sector(static_cast<size_t>(SectorSize()));
  std::vector<bool> seenDIFAT(FFileSectorCount, false);
  uint32_t next = FFirstDIFATSector;
  while (fatSectors.size() < FFATSectorCount) {
    if (next >= FFileSectorCount || seenDIFAT[next]) ThrowInvalid();  // left the file, ended early or looped
    seenDIFAT[next] = true;
    ReadSector(next, sector.data());
    // The last slot of a DIFAT sector is the link to the next one and no FAT sector, so a 512-byte
    // sector yields 127 numbers.
    for (size_t i = 0; i + 1 < perSector && fatSectors.size() < FFATSectorCount; ++i)
      fatSectors.push_back(Get32(sector.data() + 4 * i));
    next = Get32(sector.data() + 4 * (perSector - 1));
  }

  // The order of fatSectors matters: entry i of the k-th FAT sector describes file sector k *
  // perSector + i. With 128 entries a sector, entry 5 of FAT sector 2 stands for sector 261.
  FFAT.resize(fatSectors.size() * perSector);
  for (size_t k = 0; k < fatSectors.size(); ++k) {
    ReadSector(fatSectors[k], sector.data());
    for (size_t i = 0; i < perSector; ++i) FFAT[k * perSector + i] = Get32(sector.data() + 4 * i);
  }
}

// Follows ATable from AStart and returns the sector numbers in stream order; a start of ENDOFCHAIN
// gives an empty chain. ALimit is the number of sectors in the file or in the mini stream, and
// ABudget stays lowered for the next call. With the table 1, 2, ENDOFCHAIN, a start of 0 gives 0,
// 1, 2 and uses up three.
std::vector<uint32_t> TdxOLEDocument::ReadChain(uint32_t AStart, const std::vector<uint32_t>& ATable,
                                                uint32_t ALimit, int64_t& ABudget) const {
  // The chains of a sound file never share a sector, so all of them together hold at most as
  // many sectors as there are: a loop, or a sector claimed twice, runs out of that budget.
  std::vector<uint32_t> chain;
  for (uint32_t sector = AStart; sector != ENDOFCHAIN; sector = ATable[sector]) {
    // Beyond the file, beyond the table, or a special number (FREESECT, FATSECT, DIFSECT).
    if (sector >= ALimit || sector >= ATable.size() || sector > MAXREGSECT) ThrowInvalid();
    if (--ABudget < 0) ThrowInvalid();
    chain.push_back(sector);
  }
  return chain;
}

std::unique_ptr<platform::Stream> TdxOLEDocument::CreateView(const TdxOLEDocumentDirectoryEntry& AEntry) {
  // The root is read from regular sectors whatever its size, because its content is the mini
  // stream itself. With a cutoff of 4096, a stream of 4095 bytes is mini and one of 4096 is not.
  const bool mini = AEntry.FEntryType != EntryType::ET_ROOT && AEntry.FSize < FMiniStreamCutoffSize;
  if (mini) {
    platform::Stream* miniStream = FRoot->FData.get();
    const int64_t miniSectorSize = int64_t{1} << FMiniSectorShift;
    // Without a mini stream the limit is 0: ReadChain then throws for a chain with a sector in it,
    // and an empty chain gives a view of size 0 that never touches its null source.
    const int64_t miniSectors = miniStream ? CeilDiv(miniStream->Size(), miniSectorSize) : 0;
    std::vector<uint32_t> chain =
        ReadChain(AEntry.FSectorID, FMiniFAT,
                  static_cast<uint32_t>(std::min<int64_t>(miniSectors, MAXREGSECT)), FMiniSectorBudget);
    return std::make_unique<TOLEDocumentStreamReader>(miniStream, miniSectorSize, AEntry.FSize,
                                                      std::move(chain));
  }
  std::vector<uint32_t> chain = ReadChain(AEntry.FSectorID, FFAT, FFileSectorCount, FSectorBudget);
  for (uint32_t& sector : chain) ++sector;  // sector n lies at byte (n + 1) * sector size
  return std::make_unique<TOLEDocumentStreamReader>(FStream, SectorSize(), AEntry.FSize, std::move(chain));
}

// Needs the FAT. Entries are kept in file order, unused slots included, since the links between
// entries count slots.
void TdxOLEDocument::ReadDirectory() {
  const int32_t sectorSize = SectorSize();
  const std::vector<uint32_t> chain = ReadChain(FFirstDirectorySector, FFAT, FFileSectorCount, FSectorBudget);
  if (chain.empty()) ThrowInvalid();  // no root entry
  std::vector<uint8_t> sector(static_cast<size_t>(sectorSize));
  for (uint32_t sectorNumber : chain) {
    ReadSector(sectorNumber, sector.data());
    for (int32_t offset = 0; offset < sectorSize; offset += kEntrySize) {
      const uint8_t* data = sector.data() + offset;
      auto entry = std::make_unique<Entry>(this);
      // The name ends at the first zero or after 32 characters; the length stored at byte 64 is
      // not used.
      for (int32_t i = 0; i < 32; ++i) {
        const Char c = static_cast<Char>(Get16(data + 2 * i));
        if (c == 0) break;
        entry->FName.push_back(c);
      }
      const uint8_t type = data[66];
      // An unknown type or a missing name makes the slot empty, but the slot stays so that the
      // numbers after it do not shift.
      entry->FEntryType = type <= static_cast<uint8_t>(EntryType::ET_ROOT) && !entry->FName.empty()
                              ? static_cast<EntryType>(type)
                              : EntryType::ET_EMPTY;
      entry->FColor = data[67] == 0 ? EntryColor::EC_BLACK : EntryColor::EC_RED;
      entry->FLeftID = Get32(data + 68);
      entry->FRightID = Get32(data + 72);
      entry->FChildID = Get32(data + 76);
      std::memcpy(entry->FID.data(), data + 80, 16);
      std::memcpy(entry->FCreationTime.data(), data + 100, 8);
      std::memcpy(entry->FModificationTime.data(), data + 108, 8);
      entry->FSectorID = Get32(data + 116);
      // Taken as signed, so a recorded size from 2 GiB up is negative and becomes 0; the entry
      // then gets no view.
      const int32_t size = static_cast<int32_t>(Get32(data + 120));
      entry->FSize = size < 0 ? 0 : size;
      FEntries.push_back(std::move(entry));
    }
  }
  // Entry 0 exists here: the chain is not empty, and the smallest sector holds four entries.
  if (FEntries[0]->FEntryType != EntryType::ET_ROOT) ThrowInvalid();
  FRoot = FEntries[0].get();

  // The root's content is the mini stream, which the mini FAT divides; both come before the
  // streams that live in them.
  if (FRoot->FSize > 0) FRoot->FData = CreateView(*FRoot);
  if (FMiniFATSectorCount > FFileSectorCount) ThrowInvalid();
  if (FMiniFATSectorCount > 0) {
    const std::vector<uint32_t> miniChain =
        ReadChain(FFirstMiniFATSector, FFAT, FFileSectorCount, FSectorBudget);
    // The chain may be longer or shorter than the header's count; the smaller number is loaded.
    const size_t count = std::min<size_t>(miniChain.size(), FMiniFATSectorCount);
    const size_t perSector = static_cast<size_t>(sectorSize / 4);
    FMiniFAT.resize(count * perSector);
    for (size_t k = 0; k < count; ++k) {
      ReadSector(miniChain[k], sector.data());
      for (size_t i = 0; i < perSector; ++i) FMiniFAT[k * perSector + i] = Get32(sector.data() + 4 * i);
    }
  }
  const int64_t miniSectorSize = int64_t{1} << FMiniSectorShift;
  // Must be set after the root's view exists and before the first small stream is opened, since
  // those streams draw on it together. A mini stream of 1000 bytes gives 16 mini sectors.
  FMiniSectorBudget = FRoot->FData ? CeilDiv(FRoot->FData->Size(), miniSectorSize) : 0;
  for (size_t i = 1; i < FEntries.size(); ++i) {
    Entry& entry = *FEntries[i];
    // A stream of size 0 gets no view, and its FData stays null.
    if ((entry.FEntryType == EntryType::ET_STREAM || entry.FEntryType == EntryType::ET_PROPERTY) &&
        entry.FSize > 0)
      entry.FData = CreateView(entry);
  }
}

// Turns link numbers into pointers and gathers each sibling tree into its owner's FChildren. It
// runs after reading and at the end of Assign, and drops links made earlier.
void TdxOLEDocument::BuildTree() {
  const auto byID = [this](uint32_t AID) -> Entry* {
    // NOSTREAM and numbers beyond the directory become null.
    return AID < FEntries.size() ? FEntries[AID].get() : nullptr;
  };
  for (auto& entry : FEntries) {
    entry->FLeft = byID(entry->FLeftID);
    entry->FRight = byID(entry->FRightID);
    entry->FChild = byID(entry->FChildID);
    entry->FParent = nullptr;
    entry->FChildren.clear();
    entry->FVisited = false;
  }
  if (!FRoot) return;
  // Depth first, each node before its left, right and child subtrees; an explicit stack, since a
  // hostile file can make the tree as deep as it has entries. A node reached twice (a cycle)
  // keeps its first place.
  FRoot->FVisited = true;
  std::vector<std::pair<Entry*, Entry*>> pending{{FRoot->FChild, FRoot}};
  while (!pending.empty()) {
    auto [node, owner] = pending.back();
    pending.pop_back();
    // An empty entry is left out together with what hangs below it.
    if (!node || node->FVisited || node->FEntryType == EntryType::ET_EMPTY) continue;
    node->FVisited = true;
    node->FParent = owner;
    owner->FChildren.push_back(node);
    // Siblings share the owner, while the child subtree belongs to the node. The last pushed is
    // taken first, so a child M with left A and right Z gives the owner's children as M, A, Z.
    pending.emplace_back(node->FChild, node);
    pending.emplace_back(node->FRight, owner);
    pending.emplace_back(node->FLeft, owner);
  }
}

// ---------------------------------------------------------------------------------------------
// Entries

TdxOLEDocumentDirectoryEntry* TdxOLEDocument::CreateDirEntry(const String& AName,
                                                             TdxOLEDocumentDirectoryEntryType AType,
                                                             bool ACheckForExistence,
                                                             TdxOLEDocumentDirectoryEntry* AParent) {
  if (ACheckForExistence) {
    // An entry found by name is returned as it is; AType is not applied to it.
    if (Entry* existing = FindByName(AName, AParent)) return existing;
  }
  auto owned = std::make_unique<Entry>(this);
  Entry* entry = owned.get();
  entry->FName = AName;
  entry->FEntryType = AType;
  entry->FColor = FEntries.empty() ? EntryColor::EC_BLACK : EntryColor::EC_RED;
  const bool first = FEntries.empty();
  // Entries live on the heap, so pointers to them stay valid when the vector grows.
  FEntries.push_back(std::move(owned));
  if (AType == EntryType::ET_ROOT && !FRoot) FRoot = entry;
  if (FMode != TdxOLEDocumentMode::dmWriting) return entry;
  // The root gets a memory stream too, which Commit fills with the content of the small streams.
  if (AType == EntryType::ET_ROOT || IsStreamLike(AType)) entry->FData = std::make_unique<MemoryStream>();
  Entry* parent = AParent ? AParent : FRoot;
  // The first entry has nothing to hang under. Assign suspends placement because it takes over the
  // source's links and leaves the pointers to BuildTree.
  if (!first && !FPlacementSuspended && AType != EntryType::ET_EMPTY && parent && parent != entry) {
    PlaceInTree(entry, parent);
    entry->FParent = parent;
    parent->FChildren.push_back(entry);
  }
  return entry;
}

void TdxOLEDocument::PlaceInTree(TdxOLEDocumentDirectoryEntry* AEntry,
                                 TdxOLEDocumentDirectoryEntry* AParent) {
  const auto placeUnder = [AEntry](const Entry* AUpper) {
    // A new entry starts red and turns black when it is hung under a red one.
    if (AUpper->FColor == EntryColor::EC_RED) AEntry->FColor = EntryColor::EC_BLACK;
  };
  // Free links decide the place, not names. Below a storage, A becomes the child, B takes its
  // place with A on the left, C goes to B's right and D to C's right. Below the root, A stays the
  // child, B goes to its right, C to its left and D to B's right.
  Entry* node = AParent->FChild;
  if (!node) {
    AParent->FChild = AEntry;
    placeUnder(AParent);
  } else if (AParent != FRoot && node->FLeft == node->FRight) {
    AEntry->FLeft = node;  // the new entry takes the leaf's place and the leaf as its left
    AParent->FChild = AEntry;
    placeUnder(AParent);
  } else if (!node->FRight) {
    node->FRight = AEntry;
    placeUnder(node);
  } else if (!node->FLeft) {
    node->FLeft = AEntry;
    placeUnder(node);
  } else {
    while (node->FRight) node = node->FRight;
    node->FRight = AEntry;
    placeUnder(node);
  }
}

// If the parent already has an entry of that name, its stream is returned with the content it has,
// not a new one. The entry owns the stream.
platform::Stream* TdxOLEDocument::CreateStream(TdxOLEDocumentDirectoryEntry* AParent, const String& AName) {
  return CreateDirEntry(AName, EntryType::ET_STREAM, true, AParent)->Data();
}

TdxOLEDocumentDirectoryEntry* TdxOLEDocument::FindByName(const String& AName,
                                                         TdxOLEDocumentDirectoryEntry* AParent) const {
  // The root is in no list of children, so its fixed name is answered first, whatever parent is
  // given.
  if (platform::SameTextAscii(AName, u"Root Entry")) return FRoot;
  const Entry* parent = AParent ? AParent : FRoot;
  if (!parent) return nullptr;
  for (Entry* child : parent->FChildren)
    if (platform::SameTextAscii(child->FName, AName)) return child;
  return nullptr;
}

// Null means either that there is no such entry or that it has no content stream.
platform::Stream* TdxOLEDocument::StreamByName(const String& AName,
                                               TdxOLEDocumentDirectoryEntry* AParent) const {
  const Entry* entry = FindByName(AName, AParent);
  return entry ? entry->Data() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// Writes sectors to the target one after another, padding each piece to whole sectors.
class SectorWriter {
 public:
  explicit SectorWriter(platform::Stream& ATarget) : FTarget(ATarget) {}
  void Write(const uint8_t* AData, int64_t ASize) {
    for (int64_t done = 0; done < ASize;) {
      const int64_t piece = std::min(ASize - done, kCopyPiece);
      FTarget.WriteBuffer(AData + done, piece);
      done += piece;
    }
    FWritten += ASize;
  }
  void PadTo(int64_t AMultiple, uint8_t AFill) {
    // The outer remainder turns a full multiple into 0: with sectors of 512, 1536 bytes written
    // need nothing and 1300 need 236.
    const int64_t rest = (AMultiple - FWritten % AMultiple) % AMultiple;
    if (rest == 0) return;
    const std::vector<uint8_t> fill(static_cast<size_t>(rest), AFill);
    Write(fill.data(), rest);
  }
  // The tables passed in are sized to whole sectors of 128 entries, so no padding follows them.
  void WriteTable(const std::vector<uint32_t>& ATable) {
    std::vector<uint8_t> bytes(ATable.size() * 4);
    for (size_t i = 0; i < ATable.size(); ++i) Put32(bytes.data() + 4 * i, ATable[i]);
    Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  }

 private:
  platform::Stream& FTarget;
  // Counted from the writer's start, so padding is relative to the header and not to the target's
  // position.
  int64_t FWritten = 0;
};

// Valid only when writing, where CreateDirEntry makes the content a MemoryStream; the cast does
// not check this, and the entry must have content.
const std::vector<uint8_t>& ContentOf(const Entry& AEntry) {
  return static_cast<const MemoryStream*>(AEntry.Data())->Data();
}

}  // namespace

// Works out the whole layout in memory and then writes front to back without seeking, from the
// target's current position. The size checks come before the first write, so when they throw, the
// target is untouched. A document opened for reading is left alone.
void TdxOLEDocument::Commit() {
  if (FMode != TdxOLEDocumentMode::dmWriting) return;
  // The root must be directory number 0; the loops below start at 1 to pass over it.
  if (FEntries.empty() || FEntries[0].get() != FRoot)
    throw platform::InvalidOperationException(u"A compound file needs its root entry first");
  constexpr int64_t perSector = kWriteSectorSize / 4;
  const size_t count = FEntries.size();

  // 1. Sizes; small streams are gathered into the root's mini stream.
  const auto hasContent = [](const Entry& AEntry) {
    return IsStreamLike(AEntry.FEntryType) && AEntry.FData && AEntry.FData->Size() > 0;
  };
  for (size_t i = 0; i < count; ++i)
    if (FEntries[i]->FData && FEntries[i]->FData->Size() > int64_t{std::numeric_limits<uint32_t>::max()})
      ThrowInvalid();  // a size the directory entry cannot hold
  auto& miniStream = static_cast<MemoryStream&>(*FRoot->FData);
  // Emptied first, so that a repeated call does not append to the mini stream of the call before.
  miniStream.SetSize(0);
  std::vector<bool> isMini(count, false);
  std::vector<uint32_t> start(count, 0);
  std::vector<int64_t> miniSectorsOf(count, 0);
  int64_t miniSectors = 0, regularSectors = 0;
  for (size_t i = 1; i < count; ++i) {
    const Entry& entry = *FEntries[i];
    if (!hasContent(entry)) continue;
    const int64_t size = entry.FData->Size();
    if (size < kWriteMiniStreamCutoff) {
      isMini[i] = true;
      // For small streams this is a mini sector number; for the others, step 2 sets a regular one.
      start[i] = static_cast<uint32_t>(miniSectors);
      miniSectorsOf[i] = CeilDiv(size, kWriteMiniSectorSize);
      miniSectors += miniSectorsOf[i];
      auto& data = miniStream.Data();
      data.insert(data.end(), ContentOf(entry).begin(), ContentOf(entry).end());
      // Zeros fill the last mini sector, so the next stream starts on a boundary: streams of 100
      // and 10 bytes take 2 and 1 mini sectors, start at 0 and 2 and leave 192 bytes.
      data.resize(static_cast<size_t>(miniSectors * kWriteMiniSectorSize), 0);
    } else {
      regularSectors += CeilDiv(size, kWriteSectorSize);
    }
  }
  // Sectors of the directory at four entries each, so 5 entries take 2; then those of the mini FAT
  // and of the mini stream.
  const int64_t D = CeilDiv(static_cast<int64_t>(count), kWriteSectorSize / kEntrySize);
  const int64_t M = CeilDiv(miniSectors, perSector);
  const int64_t R = CeilDiv(miniStream.Size(), kWriteSectorSize);
  const int64_t fixed = regularSectors + R + D + M;
  // The FAT maps its own sectors and the DIFAT sectors too, so both counts grow with each other:
  // iterate to the smallest fixed point.
  int64_t F = 0, DI = 0;
  for (;;) {
    // With 128 other sectors, the first round gives 1 FAT sector, whose own entry makes 129 and so
    // 2; 130 still fit into 2, and the loop ends.
    const int64_t nextF = CeilDiv(fixed + F + DI, perSector);
    const int64_t nextDI = nextF > kHeaderFATSlots ? CeilDiv(nextF - kHeaderFATSlots, perSector - 1) : 0;
    if (nextF == F && nextDI == DI) break;
    F = nextF;
    DI = nextDI;
  }
  // Sector numbers must stay below the special values that mark free, end and table sectors.
  if (fixed + F + DI >= MAXREGSECT) ThrowInvalid();

  // 2. Layout.
  const int64_t firstDIFAT = D, firstFAT = D + DI, firstMiniFAT = firstFAT + F, firstMini = firstMiniFAT + M;
  // Regular streams come last in entry order, and the output loop must write them in that same
  // order.
  int64_t nextSector = firstMini + R;
  for (size_t i = 1; i < count; ++i) {
    if (!hasContent(*FEntries[i]) || isMini[i]) continue;
    start[i] = static_cast<uint32_t>(nextSector);
    nextSector += CeilDiv(FEntries[i]->FData->Size(), kWriteSectorSize);
  }

  // 3. Tables.
  std::vector<uint32_t> fat(static_cast<size_t>(F * perSector), FREESECT);
  // Links neighbouring sectors: chain(5, 3) sets entry 5 to 6, entry 6 to 7 and entry 7 to
  // ENDOFCHAIN. A count of 0 writes nothing.
  const auto chain = [&fat](int64_t AFirst, int64_t ACount) {
    for (int64_t s = AFirst; s < AFirst + ACount; ++s)
      fat[static_cast<size_t>(s)] = s + 1 < AFirst + ACount ? static_cast<uint32_t>(s + 1) : ENDOFCHAIN;
  };
  chain(0, D);
  // Sectors of the tables are marked, not chained: FAT sectors are found through the header and
  // the DIFAT, and DIFAT sectors through their own last slots.
  for (int64_t s = firstDIFAT; s < firstFAT; ++s) fat[static_cast<size_t>(s)] = DIFSECT;
  for (int64_t s = firstFAT; s < firstMiniFAT; ++s) fat[static_cast<size_t>(s)] = FATSECT;
  chain(firstMiniFAT, M);
  chain(firstMini, R);
  for (size_t i = 1; i < count; ++i)
    if (hasContent(*FEntries[i]) && !isMini[i])
      chain(start[i], CeilDiv(FEntries[i]->FData->Size(), kWriteSectorSize));

  // Built like the FAT, but it counts 64-byte mini sectors inside the mini stream.
  std::vector<uint32_t> miniFAT(static_cast<size_t>(M * perSector), FREESECT);
  for (size_t i = 1; i < count; ++i) {
    if (!isMini[i]) continue;
    for (int64_t s = start[i]; s < start[i] + miniSectorsOf[i]; ++s)
      miniFAT[static_cast<size_t>(s)] =
          s + 1 < start[i] + miniSectorsOf[i] ? static_cast<uint32_t>(s + 1) : ENDOFCHAIN;
  }

  std::vector<uint32_t> difat(static_cast<size_t>(DI * perSector), FREESECT);
  for (int64_t k = kHeaderFATSlots; k < F; ++k) {
    // FAT sectors 0 to 108 stand in the header. Number 109 goes to slot 0 of the first DIFAT
    // sector and number 236, 127 further on, to slot 0 of the second.
    const int64_t j = (k - kHeaderFATSlots) / (perSector - 1), slot = (k - kHeaderFATSlots) % (perSector - 1);
    difat[static_cast<size_t>(j * perSector + slot)] = static_cast<uint32_t>(firstFAT + k);
  }
  // Each DIFAT sector ends with the next one's number; the last ends the chain.
  for (int64_t j = 0; j < DI; ++j)
    difat[static_cast<size_t>(j * perSector + perSector - 1)] =
        j + 1 < DI ? static_cast<uint32_t>(firstDIFAT + j + 1) : ENDOFCHAIN;

  // 4. Start sectors.
  FRoot->FSectorID = R > 0 ? static_cast<uint32_t>(firstMini) : ENDOFCHAIN;
  // An empty stream has no chain, and readers expect it to say so; storages keep 0.
  for (size_t i = 1; i < count; ++i)
    FEntries[i]->FSectorID = hasContent(*FEntries[i])                ? start[i]
                             : IsStreamLike(FEntries[i]->FEntryType) ? ENDOFCHAIN
                                                                     : 0;

  // 5. Output.
  SectorWriter out(*FStream);
  // Fields not set below stay 0, among them the transaction signature at byte 52.
  uint8_t header[kHeaderSize] = {};
  std::memcpy(header, kSignature, 8);
  std::memcpy(header + 8, FCLSID.data(), 16);
  Put16(header + 24, static_cast<uint16_t>(FVersion));
  Put16(header + 26, static_cast<uint16_t>(FVersion >> 16));
  Put16(header + 28, 0xFFFE);
  // Shifts, not sizes: 1 << 9 is the 512-byte sector and 1 << 6 the 64-byte mini sector.
  Put16(header + 30, 9);
  Put16(header + 32, 6);
  Put32(header + 44, static_cast<uint32_t>(F));
  // The directory is laid out first, so it starts at sector 0.
  Put32(header + 48, 0);
  Put32(header + 56, kWriteMiniStreamCutoff);
  Put32(header + 60, M > 0 ? static_cast<uint32_t>(firstMiniFAT) : ENDOFCHAIN);
  Put32(header + 64, static_cast<uint32_t>(M));
  Put32(header + 68, DI > 0 ? static_cast<uint32_t>(firstDIFAT) : ENDOFCHAIN);
  Put32(header + 72, static_cast<uint32_t>(DI));
  for (int64_t k = 0; k < kHeaderFATSlots; ++k)
    Put32(header + 76 + 4 * k, k < F ? static_cast<uint32_t>(firstFAT + k) : FREESECT);
  out.Write(header, kHeaderSize);

  std::unordered_map<const Entry*, uint32_t> ids;
  for (size_t i = 0; i < count; ++i) ids.emplace(FEntries[i].get(), static_cast<uint32_t>(i));
  // A link must lead to an entry of this document; at() throws for one that does not.
  const auto idOf = [&ids](const Entry* AEntry) { return AEntry ? ids.at(AEntry) : NOSTREAM; };
  std::vector<uint8_t> directory(static_cast<size_t>(D * kWriteSectorSize), 0);
  for (size_t i = 0; i < static_cast<size_t>(D * 4); ++i) {
    uint8_t* data = directory.data() + i * kEntrySize;
    if (i >= count) {  // an unused slot: type empty, no links
      Put32(data + 68, NOSTREAM);
      Put32(data + 72, NOSTREAM);
      Put32(data + 76, NOSTREAM);
      continue;
    }
    const Entry& entry = *FEntries[i];
    // 31 characters leave room for the closing zero in the 64-byte field; the zero comes from the
    // cleared buffer. The length is in bytes and includes it, so "Data" gives 10.
    const String name = entry.FName.substr(0, 31);
    for (size_t c = 0; c < name.size(); ++c) Put16(data + 2 * c, name[c]);
    Put16(data + 64, name.empty() ? 0 : static_cast<uint16_t>(name.size() * 2 + 2));
    data[66] = static_cast<uint8_t>(entry.FEntryType);
    data[67] = static_cast<uint8_t>(entry.FColor);
    const bool empty = entry.FEntryType == EntryType::ET_EMPTY;
    Put32(data + 68, empty ? NOSTREAM : idOf(entry.FLeft));
    Put32(data + 72, empty ? NOSTREAM : idOf(entry.FRight));
    Put32(data + 76, empty ? NOSTREAM : idOf(entry.FChild));
    std::memcpy(data + 80, entry.FID.data(), 16);
    std::memcpy(data + 100, entry.FCreationTime.data(), 8);
    std::memcpy(data + 108, entry.FModificationTime.data(), 8);
    Put32(data + 116, entry.FSectorID);
    // The root records the length of the mini stream, padding included; storages and empty streams
    // record 0.
    const bool sized = &entry == FRoot || hasContent(entry);
    Put32(data + 120, sized ? static_cast<uint32_t>(entry.FData->Size()) : 0);
  }
  // From here the order must be that of step 2, since the tables already name these places.
  out.Write(directory.data(), static_cast<int64_t>(directory.size()));
  out.WriteTable(difat);
  out.WriteTable(fat);
  out.WriteTable(miniFAT);
  const auto writeContent = [&out](const std::vector<uint8_t>& AData) {
    out.Write(AData.data(), static_cast<int64_t>(AData.size()));
    // Fills only the rest of the last sector; the size in the directory tells readers where the
    // content ends.
    out.PadTo(kWriteSectorSize, 0xFF);
  };
  writeContent(miniStream.Data());
  for (size_t i = 1; i < count; ++i)
    if (hasContent(*FEntries[i]) && !isMini[i]) writeContent(ContentOf(*FEntries[i]));
}

// Replaces the entries with copies of the source's, slot for slot, so that a source index is also
// the index here. ASource must be another document, since the entries here are cleared before it
// is read.
void TdxOLEDocument::Assign(const TdxOLEDocument& ASource) {
  if (FMode != TdxOLEDocumentMode::dmWriting)
    throw platform::InvalidOperationException(u"Only a compound file being written takes another's content");
  FEntries.clear();
  // Cleared so that CreateDirEntry takes the copied root entry as the new one.
  FRoot = nullptr;
  FCLSID = ASource.FCLSID;
  FPlacementSuspended = true;
  std::unordered_map<const Entry*, uint32_t> ids;
  for (size_t i = 0; i < ASource.FEntries.size(); ++i)
    ids.emplace(ASource.FEntries[i].get(), static_cast<uint32_t>(i));
  const auto idOf = [&ids](const Entry* AEntry) {
    // A link to something outside the source's list becomes NOSTREAM and does not throw.
    const auto found = AEntry ? ids.find(AEntry) : ids.end();
    return found == ids.end() ? NOSTREAM : found->second;
  };
  try {
    for (const auto& source : ASource.FEntries) {
      Entry* entry = CreateDirEntry(source->FName, source->FEntryType, false, nullptr);
      entry->FColor = source->FColor;
      // The root's content is left out: it is the mini stream, whose streams are copied one by
      // one, and Commit builds a new one.
      if (source.get() != ASource.FRoot && !source->IsEmpty() && source->Data() && entry->FData) {
        // The position in the source's stream is moved and not put back.
        source->Data()->SetPosition(0);
        entry->FData->CopyFrom(*source->Data(), 0);
      }
      entry->FID = source->FID;
      entry->FCreationTime = source->FCreationTime;
      entry->FModificationTime = source->FModificationTime;
      // Taken from the pointers, not from the source's own numbers, because PlaceInTree sets only
      // pointers in a document being written.
      entry->FLeftID = idOf(source->FLeft);
      entry->FRightID = idOf(source->FRight);
      entry->FChildID = idOf(source->FChild);
    }
  } catch (...) {
    // Entries copied before the failure stay in the list; only placement is switched on again.
    FPlacementSuspended = false;
    throw;
  }
  FPlacementSuspended = false;
  BuildTree();
}
