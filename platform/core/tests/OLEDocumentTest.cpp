/*
 * Writes OLE compound files into memory, reads them back, and damages them on purpose. WriteFile
 * and Put build a file through the writer, Pattern supplies contents that can be regenerated for
 * comparison, and Get32, Set16 and Set32 reach raw fields at byte offsets. Most tests pass the
 * finished bytes to a second document in reading mode, so writer and reader check each other. One
 * file is built by hand to cover 4096-byte sectors. The hostile group expects broken sector chains
 * to be refused when the file is opened, and broken directory links to be ignored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "platform/core/OLEDocument.h"

using platform::MemoryStream;
using Bytes = std::vector<uint8_t>;
using Type = TdxOLEDocumentDirectoryEntryType;
using Color = TdxOLEDocumentDirectoryEntryColor;

namespace {

// The standard fixes the sequence of mt19937, so the same size and seed give the same bytes on
// every platform. Tests call this again for the expected content instead of keeping a copy.
Bytes Pattern(size_t ASize, uint32_t ASeed) {
  Bytes result(ASize);
  std::mt19937 random(ASeed);
  for (auto& b : result) b = static_cast<uint8_t>(random());
  return result;
}

// The root entry is created before AFill runs, because entries added with a null parent go under
// it. Commit must come before the bytes are taken. The target is declared before the document that
// points to it, so it is destroyed after it.
Bytes WriteFile(const std::function<void(TdxOLEDocument&)>& AFill) {
  MemoryStream target;
  TdxOLEDocument document(&target, TdxOLEDocumentMode::dmWriting);
  document.CreateDirEntry(u"Root Entry", Type::ET_ROOT, false);
  AFill(document);
  document.Commit();
  return target.Data();
}

// ASSERT_NE needs a function returning void, and a failure leaves only Put, not the test that
// called it. The stream pointer comes from the document and is not deleted here.
void Put(TdxOLEDocument& ADocument, TdxOLEDocumentDirectoryEntry* AParent, const String& AName,
         const Bytes& AData) {
  platform::Stream* stream = ADocument.CreateStream(AParent, AName);
  ASSERT_NE(stream, nullptr);
  stream->WriteBuffer(AData.data(), static_cast<int64_t>(AData.size()));
}

// A null stream gives empty bytes, so callers can pass the result of a lookup or of Data()
// directly. The rewind matters because the stream may have been read before.
Bytes ReadAll(platform::Stream* AStream) {
  if (!AStream) return {};
  AStream->SetPosition(0);
  return AStream->ReadAll();
}

// Copying avoids an unaligned access, since offsets into the file are arbitrary. The value is
// taken in the machine's byte order, which matches the little-endian format on little-endian
// machines. The caller must keep AOffset + 4 within the data.
uint32_t Get32(const Bytes& AData, size_t AOffset) {
  uint32_t value;
  std::memcpy(&value, AData.data() + AOffset, 4);
  return value;
}

void Set32(Bytes& AData, size_t AOffset, uint32_t AValue) { std::memcpy(AData.data() + AOffset, &AValue, 4); }
void Set16(Bytes& AData, size_t AOffset, uint16_t AValue) { std::memcpy(AData.data() + AOffset, &AValue, 2); }

// Byte offset of FAT entry ASector in a file with 512-byte sectors and at most 109 FAT sectors.
size_t FATEntryOffset(const Bytes& AFile, uint32_t ASector) {
  // The header lists FAT sectors from byte 76 on, and 109 slots of four bytes fill it up to 512. A
  // FAT sector holds 128 entries, and sector n starts at (n + 1) * 512 because the header comes
  // first. For sector 130 the second slot, at byte 80, names the FAT sector, and the entry lies 8
  // bytes into it.
  const uint32_t fatSector = Get32(AFile, 76 + 4 * (ASector / 128));
  return (fatSector + 1) * 512 + 4 * (ASector % 128);
}

// Entry 3, for example, starts at 512 + 384 = 896. The sum holds only while the directory's
// sectors follow one another without a gap.
size_t EntryOffset(uint32_t AID) { return 512 + 128 * AID; }  // directory in sectors 0.. as written here

// Opens a file and reads every stream it lists, as a reader of the format would.
void OpenAndReadEverything(const Bytes& AFile) {
  MemoryStream source(AFile);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  for (int32_t i = 0; i < document.Count(); ++i) {
    TdxOLEDocumentDirectoryEntry* entry = document.Items(i);
    // The results of both lookups are dropped on purpose: walking the tree must simply come to an
    // end, even when a damaged file links it badly.
    document.FindByName(entry->Name(), entry->Parent());
    entry->ChildByName(u"x");
    const Bytes data = ReadAll(entry->Data());
    // A damaged entry may claim more than its chain delivers, so a short read is accepted but one
    // beyond the stated size is not.
    EXPECT_LE(static_cast<int64_t>(data.size()), entry->Size());
  }
}

// The hostile tests rely on this layout. Small takes two mini sectors of 64 bytes and Other four,
// while Large, being over 4096 bytes, takes ten ordinary sectors. The entries get the numbers 1, 2
// and 3 in the order of creation, after the root at 0.
Bytes SmallFile() {
  return WriteFile([](TdxOLEDocument& ADocument) {
    Put(ADocument, nullptr, u"Small", Pattern(100, 1));
    Put(ADocument, nullptr, u"Other", Pattern(200, 2));
    Put(ADocument, nullptr, u"Large", Pattern(5000, 3));
  });
}

}  // namespace

TEST(TdxOLEDocument, RecognisesOnlyStreamsLongerThan1024BytesWithTheSignature) {
  Bytes data(1024, 0);
  const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(data.data(), signature, 8);
  MemoryStream exact(data);
  EXPECT_FALSE(TdxOLEDocument::IsOLEDocumentStream(exact));
  // One byte more than 1024 turns the answer, so the limit itself is excluded.
  data.push_back(0);
  MemoryStream longer(data);
  EXPECT_TRUE(TdxOLEDocument::IsOLEDocumentStream(longer));
  // The check must leave the stream at its start, because a caller would go on to open it from
  // there.
  EXPECT_EQ(longer.Position(), 0);
  data[0] = 'P';
  MemoryStream other(data);
  EXPECT_FALSE(TdxOLEDocument::IsOLEDocumentStream(other));
}

TEST(TdxOLEDocument, HeaderFieldsOutsideTheFormatAreRefused) {
  const Bytes good = SmallFile();
  struct Case {
    const char* Name;
    size_t Offset;
    uint16_t Value;
  };
  // A shift is the exponent of a size: 9 stands for 512-byte sectors and 12 for 4096, so 8 and 16
  // are outside the format. The mini sector shift has to be 6, for 64 bytes.
  const Case cases[] = {{"signature", 0, 0x4B50},       {"byte order", 28, 0xFEFF},
                        {"sector shift 8", 30, 8},      {"sector shift 16", 30, 16},
                        {"mini sector shift 0", 32, 0}, {"mini sector shift 9", 32, 9},
                        {"mini sector shift 5", 32, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes file = good;
    Set16(file, c.Offset, c.Value);
    MemoryStream source(file);
    try {
      TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
      // Reached only when the constructor accepts the damaged header, which would otherwise pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const EdxOLEDocument& e) {
      EXPECT_EQ(e.Message(), u"The stream is not valid OLE Document.");
    }
  }
  // 300 bytes end inside the 512-byte header, so the header fields cannot all be read.
  MemoryStream shortHeader(Bytes(good.begin(), good.begin() + 300));
  EXPECT_THROW(TdxOLEDocument(&shortHeader, TdxOLEDocumentMode::dmReading), EdxOLEDocument);
}

TEST(TdxOLEDocument, RoundTripOfNestedStoragesAndEveryStreamSize) {
  // The sizes sit on the borders: empty, around one 64-byte mini sector, around the 4096-byte
  // limit between mini stream and ordinary sectors, and one megabyte, whose chain of 2048 sectors
  // spans several FAT sectors.
  const size_t sizes[] = {0, 1, 63, 64, 4095, 4096, 1 << 20};
  const Bytes file = WriteFile([&](TdxOLEDocument& ADocument) {
    TdxOLEDocumentDirectoryEntry* outer = ADocument.CreateDirEntry(u"Outer", Type::ET_STORAGE, true);
    TdxOLEDocumentDirectoryEntry* inner = ADocument.CreateDirEntry(u"Inner", Type::ET_STORAGE, true, outer);
    for (size_t i = 0; i < std::size(sizes); ++i) {
      const String name = u"S" + platform::IntToStr(static_cast<int64_t>(sizes[i]));
      // The same name is used in the root, Outer and Inner with a different seed each, so a lookup
      // in the wrong storage returns the wrong bytes.
      Put(ADocument, nullptr, name, Pattern(sizes[i], static_cast<uint32_t>(i)));
      Put(ADocument, outer, name, Pattern(sizes[i], static_cast<uint32_t>(i + 10)));
      Put(ADocument, inner, name, Pattern(sizes[i], static_cast<uint32_t>(i + 20)));
    }
  });
  ASSERT_EQ(file.size() % 512, 0u);
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  // Written as Outer and asked for as outer: names are matched without regard to case.
  TdxOLEDocumentDirectoryEntry* outer = document.FindByName(u"outer");
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->EntryType(), Type::ET_STORAGE);
  TdxOLEDocumentDirectoryEntry* inner = document.FindByName(u"Inner", outer);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_EQ(document.FindByName(u"Inner"), nullptr);  // not at the root
  for (size_t i = 0; i < std::size(sizes); ++i) {
    const String name = u"S" + platform::IntToStr(static_cast<int64_t>(sizes[i]));
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(ReadAll(document.StreamByName(name)), Pattern(sizes[i], static_cast<uint32_t>(i)));
    EXPECT_EQ(ReadAll(document.StreamByName(name, outer)), Pattern(sizes[i], static_cast<uint32_t>(i + 10)));
    EXPECT_EQ(ReadAll(document.StreamByName(name, inner)), Pattern(sizes[i], static_cast<uint32_t>(i + 20)));
    EXPECT_EQ(document.FindByName(name, inner)->Size(), static_cast<int64_t>(sizes[i]));
    if (sizes[i] == 0) {
      // An empty stream owns no sector, so its chain ends before it begins.
      EXPECT_EQ(document.FindByName(name)->SectorID(), TdxOLEDocument::ENDOFCHAIN);
    }
  }
}

TEST(TdxOLEDocument, StreamsBelow4096BytesGoToTheMiniStream) {
  const Bytes file = WriteFile([](TdxOLEDocument& ADocument) {
    Put(ADocument, nullptr, u"A", Pattern(4095, 1));
    Put(ADocument, nullptr, u"B", Pattern(4096, 2));
  });
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  // 4095 bytes need 64 mini sectors, and 64 * 64 is 4096.
  EXPECT_EQ(document.Root()->Size(), 4096);  // only the 4095 bytes, padded to 64-byte mini sectors
  EXPECT_EQ(document.FindByName(u"A")->SectorID(), 0u);  // mini sector 0
  // The sum is 11: the directory is sector 0, the FAT 1, the mini FAT 2, and the eight sectors of
  // the mini stream are 3 to 10.
  EXPECT_EQ(document.FindByName(u"B")->SectorID(),
            1u + 1 + 1 + 8);  // after directory, FAT, mini FAT, mini stream
  EXPECT_EQ(ReadAll(document.StreamByName(u"A")), Pattern(4095, 1));
  EXPECT_EQ(ReadAll(document.StreamByName(u"B")), Pattern(4096, 2));
}

TEST(TdxOLEDocument, ViewsReadWithinTheStreamAndSeekClamped) {
  const Bytes file =
      WriteFile([](TdxOLEDocument& ADocument) { Put(ADocument, nullptr, u"A", Pattern(100, 7)); });
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  platform::Stream* stream = document.StreamByName(u"A");
  uint8_t buffer[512];
  EXPECT_EQ(stream->Read(buffer, 512), 100);
  // Seeking stops at the ends instead of failing: 1000 lands on 100, 1000 back from there on 0,
  // and -10 from the end on 90, which leaves 10 bytes for the next read.
  EXPECT_EQ(stream->Seek(1000, platform::SeekOrigin::Begin), 100);
  EXPECT_EQ(stream->Seek(-1000, platform::SeekOrigin::Current), 0);
  EXPECT_EQ(stream->Seek(-10, platform::SeekOrigin::End), 90);
  EXPECT_EQ(stream->Read(buffer, 512), 10);
  // A stream from a document opened for reading refuses writes with an exception, not with a count
  // of zero.
  EXPECT_THROW(stream->Write(buffer, 1), platform::IOException);
}

TEST(TdxOLEDocument, RandomReadsAndSeeksMatchTheContent) {
  // "Big" lies in consecutive sectors, read in runs; "Small" in the mini stream.
  const Bytes big = Pattern(300000, 11), small = Pattern(3000, 12);
  const Bytes file = WriteFile([&](TdxOLEDocument& ADocument) {
    Put(ADocument, nullptr, u"Big", big);
    Put(ADocument, nullptr, u"Small", small);
  });
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  // The fixed seed repeats the same positions in every run, so a failure can be reproduced.
  std::mt19937 random(3);
  for (const auto& [name, content] : {std::pair<String, const Bytes*>{u"Big", &big}, {u"Small", &small}}) {
    platform::Stream* stream = document.StreamByName(name);
    for (int i = 0; i < 200; ++i) {
      const int64_t at = static_cast<int64_t>(random() % content->size());
      // The count may be zero or reach past the end. A read near the end must return just the
      // bytes that remain, which the minimum below works out.
      const int64_t count = static_cast<int64_t>(random() % 5000);
      ASSERT_EQ(stream->Seek(at, platform::SeekOrigin::Begin), at);
      Bytes buffer(static_cast<size_t>(count));
      const int64_t got = stream->Read(buffer.data(), count);
      ASSERT_EQ(got, std::min<int64_t>(count, static_cast<int64_t>(content->size()) - at));
      ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + got, content->begin() + at));
    }
  }
}

TEST(TdxOLEDocument, NamesAreCutTo31CharactersAndTheRootFoundInAnyCase) {
  // The name field of an entry holds 32 UTF-16 units including the terminator, so 31 of the 40
  // letters remain. A search must then use the cut name.
  const String longName(40, u'n');
  const Bytes file =
      WriteFile([&](TdxOLEDocument& ADocument) { Put(ADocument, nullptr, longName, Pattern(10, 1)); });
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  EXPECT_EQ(document.Items(1)->Name(), longName.substr(0, 31));
  EXPECT_EQ(document.FindByName(u"root entry"), document.Root());
  EXPECT_EQ(document.FindByName(u"ROOT ENTRY"), document.Root());
  EXPECT_EQ(document.Root()->ChildByName(longName.substr(0, 31)), document.Items(1));
  EXPECT_EQ(document.Root()->ChildByName(u""), nullptr);
  // Valid indexes run from 0, the root, to Count() - 1.
  EXPECT_THROW(document.Items(document.Count()), platform::ArgumentOutOfRangeException);
}

TEST(TdxOLEDocument, DocWriterOrderGivesTheTableStreamAtTheTop) {
  // The format orders siblings by name length first, so Data with 4 characters comes before 1Table
  // with 6 and WordDocument with 12. That puts 1Table in the middle and at the top of the tree,
  // whatever the order of creation.
  const Bytes file = WriteFile([](TdxOLEDocument& ADocument) {
    Put(ADocument, nullptr, u"1Table", Pattern(10, 1));
    Put(ADocument, nullptr, u"WordDocument", Pattern(5000, 2));
    Put(ADocument, nullptr, u"Data", Pattern(10, 3));
  });
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  TdxOLEDocumentDirectoryEntry* table = document.Root()->Child();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Name(), u"1Table");
  EXPECT_EQ(table->Color(), Color::EC_RED);
  ASSERT_NE(table->Left(), nullptr);
  ASSERT_NE(table->Right(), nullptr);
  EXPECT_EQ(table->Left()->Name(), u"Data");
  EXPECT_EQ(table->Right()->Name(), u"WordDocument");
  EXPECT_EQ(table->Left()->Color(), Color::EC_BLACK);
  EXPECT_EQ(table->Right()->Color(), Color::EC_BLACK);
  EXPECT_EQ(document.Root()->Color(), Color::EC_BLACK);
  EXPECT_EQ(document.Root()->Children().size(), 3u);
}

TEST(TdxOLEDocument, LargeFilesGetDIFATSectorsRightAfterTheDirectory) {
  // 110 FAT sectors map 14,080 sectors: more than 109 FAT sectors need one DIFAT sector.
  const Bytes big = Pattern(110 * 128 * 512, 5);
  const Bytes file = WriteFile([&](TdxOLEDocument& ADocument) {
    Put(ADocument, nullptr, u"Big", big);
    Put(ADocument, nullptr, u"Small", Pattern(30, 6));
  });
  const uint32_t fatSectors = Get32(file, 44), firstDIFAT = Get32(file, 68), difatSectors = Get32(file, 72);
  EXPECT_EQ(firstDIFAT, 1u);  // right after the one directory sector
  EXPECT_EQ(difatSectors, 1u);
  // The FAT covers every sector of the file, its own and the DIFAT's included.
  const uint64_t sectors = file.size() / 512 - 1;
  EXPECT_GE(uint64_t{fatSectors} * 128, sectors);
  // One FAT sector fewer would be too small, so the writer has not allotted more than it needs.
  EXPECT_LT(uint64_t{fatSectors - 1} * 128, sectors);
  const size_t difat = (firstDIFAT + 1) * 512;
  // FAT sectors start at 2, after the directory and the DIFAT sector. The header lists the first
  // 109, so slot 0 here names sector 2 + 109 = 111.
  EXPECT_EQ(Get32(file, difat), 1u + 1 + 109);  // the 110th FAT sector
  // With 111 FAT sectors, slots 0 and 1 are used and slot 2 is the first free one. Slot 127,
  // checked next, is no FAT entry but the link to a further DIFAT sector.
  EXPECT_EQ(Get32(file, difat + 4 * (fatSectors - 109)), TdxOLEDocument::FREESECT);
  EXPECT_EQ(Get32(file, difat + 4 * 127), TdxOLEDocument::ENDOFCHAIN);
  EXPECT_EQ(Get32(file, FATEntryOffset(file, firstDIFAT)), TdxOLEDocument::DIFSECT);

  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  EXPECT_EQ(ReadAll(document.StreamByName(u"Big")), big);
  EXPECT_EQ(ReadAll(document.StreamByName(u"Small")), Pattern(30, 6));
}

TEST(TdxOLEDocument, Version4FilesReadByTheSameChainRules) {
  // Built by hand: 4096-byte sectors, sector 0 the directory, sector 1 the FAT (1024 entries),
  // sectors 2..141 one stream of 140 sectors, with its chain running backwards to exercise it.
  constexpr size_t kSector = 4096;
  constexpr uint32_t kStreamSectors = 140;
  const Bytes content = Pattern(kStreamSectors * kSector - 123, 9);
  // The extra sector is the header, which in this version fills a whole 4096 bytes. Zero filling
  // also supplies the terminators of the names written below.
  Bytes file((2 + kStreamSectors + 1) * kSector, 0);
  const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(file.data(), signature, 8);
  Set16(file, 24, 0x3E);
  Set16(file, 26, 4);
  Set16(file, 28, 0xFFFE);
  // 1 << 12 gives the 4096-byte sectors; the mini sectors keep shift 6, as in the smaller files.
  Set16(file, 30, 12);
  Set16(file, 32, 6);
  Set32(file, 44, 1);
  Set32(file, 48, 0);
  Set32(file, 56, 4096);
  Set32(file, 60, TdxOLEDocument::ENDOFCHAIN);
  Set32(file, 68, TdxOLEDocument::ENDOFCHAIN);
  Set32(file, 76, 1);
  // Unused slots must be marked free, because a zero left there would name sector 0.
  for (int i = 1; i < 109; ++i) Set32(file, 76 + 4 * i, TdxOLEDocument::FREESECT);
  const auto entry = [&](uint32_t AID, const std::u16string& AName, uint8_t AType, uint32_t AChild,
                         uint32_t AStart, uint32_t ASize) {
    const size_t at = kSector + 128 * AID;
    for (size_t c = 0; c < AName.size(); ++c) Set16(file, at + 2 * c, AName[c]);
    // The length is in bytes and counts the terminator: Stream gives 6 * 2 + 2 = 14.
    Set16(file, at + 64, static_cast<uint16_t>(AName.size() * 2 + 2));
    file[at + 66] = AType;
    // Both sibling links need the explicit end mark, since zero would point at entry 0, the root.
    Set32(file, at + 68, TdxOLEDocument::NOSTREAM);
    Set32(file, at + 72, TdxOLEDocument::NOSTREAM);
    Set32(file, at + 76, AChild);
    Set32(file, at + 116, AStart);
    Set32(file, at + 120, ASize);
  };
  entry(0, u"Root Entry", 5, 1, TdxOLEDocument::ENDOFCHAIN, 0);
  // The stream starts at sector 141, the highest one, because its chain runs downwards.
  entry(1, u"Stream", 2, TdxOLEDocument::NOSTREAM, 2 + kStreamSectors - 1,
        static_cast<uint32_t>(content.size()));
  const size_t fat = 2 * kSector;
  for (size_t i = 0; i < 1024; ++i) Set32(file, fat + 4 * i, TdxOLEDocument::FREESECT);
  Set32(file, fat, TdxOLEDocument::ENDOFCHAIN);
  // The FAT occupies sector 1 and marks its own entry, so that no chain can claim the sector as
  // data.
  Set32(file, fat + 4, TdxOLEDocument::FATSECT);
  // Logical sector k of the stream lives in physical sector 141 - k.
  for (uint32_t k = 0; k < kStreamSectors; ++k) {
    // k = 0 gives sector 141 and k = 139 gives sector 2. Each entry therefore links to the sector
    // just below, and the last one ends the chain.
    const uint32_t physical = 2 + kStreamSectors - 1 - k;
    Set32(file, fat + 4 * physical, k + 1 < kStreamSectors ? physical - 1 : TdxOLEDocument::ENDOFCHAIN);
    // The content is 123 bytes short of full sectors, so the last piece copies only 3973.
    const size_t length = std::min(kSector, content.size() - k * kSector);
    std::memcpy(file.data() + (physical + 1) * kSector, content.data() + k * kSector, length);
  }
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  EXPECT_EQ(document.SectorSize(), 4096);
  // The major version sits in the upper 16 bits of the combined number.
  EXPECT_EQ(document.Version() >> 16, 4u);
  EXPECT_EQ(ReadAll(document.StreamByName(u"stream")), content);
}

TEST(TdxOLEDocument, AssignCopiesEntriesLinksAndContents) {
  const Bytes original = WriteFile([](TdxOLEDocument& ADocument) {
    TdxOLEDocumentDirectoryEntry* storage = ADocument.CreateDirEntry(u"Folder", Type::ET_STORAGE, true);
    Put(ADocument, storage, u"Inside", Pattern(70, 1));
    Put(ADocument, nullptr, u"Top", Pattern(9000, 2));
  });
  MemoryStream source(original);
  TdxOLEDocument reader(&source, TdxOLEDocumentMode::dmReading);
  MemoryStream target;
  TdxOLEDocument writer(&target, TdxOLEDocumentMode::dmWriting);
  // No root is created for the writer here: Assign brings it over with the other entries, and
  // Commit then writes the file.
  writer.Assign(reader);
  writer.Commit();
  MemoryStream copy(target.Data());
  TdxOLEDocument document(&copy, TdxOLEDocumentMode::dmReading);
  EXPECT_EQ(ReadAll(document.StreamByName(u"Top")), Pattern(9000, 2));
  // Inside has 70 bytes and lives in the mini stream, while Top with 9000 uses ordinary sectors,
  // so both kinds of storage are copied.
  EXPECT_EQ(ReadAll(document.StreamByName(u"Inside", document.FindByName(u"Folder"))), Pattern(70, 1));
}

// ---------------------------------------------------------------------------------------------
// Hostile files

TEST(TdxOLEDocumentHostile, FileCutAtAnySectorIsRefused) {
  const Bytes good = SmallFile();
  // The cuts fall between sectors and start with an empty file. Even losing just the last sector
  // must be noticed when opening, because Large has its end there.
  for (size_t cut = 0; cut < good.size(); cut += 512) {
    SCOPED_TRACE(cut);
    MemoryStream source(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_THROW(TdxOLEDocument(&source, TdxOLEDocumentMode::dmReading), EdxOLEDocument);
  }
  // Cut inside the last sector: either refused or read short, never past the data.
  for (size_t cut = good.size() - 511; cut < good.size(); cut += 97) {
    Bytes file(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    try {
      // Only EdxOLEDocument is tolerated; another exception leaves the loop and fails the test.
      OpenAndReadEverything(file);
    } catch (const EdxOLEDocument&) {
    }
  }
}

TEST(TdxOLEDocumentHostile, LoopsAndSpecialSectorsInChainsAreRefused) {
  const Bytes good = SmallFile();
  // Positions are taken from the undamaged file, so each damage hits a real link and not a guessed
  // offset.
  MemoryStream probe(good);
  TdxOLEDocument layout(&probe, TdxOLEDocumentMode::dmReading);
  const uint32_t large = layout.FindByName(u"Large")->SectorID();
  const uint32_t miniFAT = Get32(good, 60);
  const uint32_t small = layout.FindByName(u"Small")->SectorID();

  struct Case {
    const char* Name;
    std::function<void(Bytes&)> Damage;
  };
  // Large occupies consecutive sectors, so large + 1 and large + 3 are links inside its chain.
  // Small has two mini sectors, and pointing the second back at the first closes a loop. Mini
  // sector 5000 lies far beyond the six in use. A FAT count of 12 makes the reader take header
  // slots that are marked free as FAT sectors.
  const Case cases[] = {
      {"FAT loop", [&](Bytes& F) { Set32(F, FATEntryOffset(F, large + 3), large); }},
      {"FAT self loop", [&](Bytes& F) { Set32(F, FATEntryOffset(F, large), large); }},
      {"FAT free sector",
       [&](Bytes& F) { Set32(F, FATEntryOffset(F, large + 1), TdxOLEDocument::FREESECT); }},
      {"FAT points at FAT",
       [&](Bytes& F) { Set32(F, FATEntryOffset(F, large + 1), TdxOLEDocument::FATSECT); }},
      {"FAT leaves the file", [&](Bytes& F) { Set32(F, FATEntryOffset(F, large + 1), 0x00FFFFFF); }},
      {"directory loop", [&](Bytes& F) { Set32(F, FATEntryOffset(F, 0), 0); }},
      {"mini FAT loop", [&](Bytes& F) { Set32(F, (miniFAT + 1) * 512 + 4 * (small + 1), small); }},
      {"mini FAT leaves the mini stream", [&](Bytes& F) { Set32(F, (miniFAT + 1) * 512 + 4 * small, 5000); }},
      {"FAT sector count beyond the file", [&](Bytes& F) { Set32(F, 44, 0xFFFFFFFF); }},
      {"mini FAT count beyond the file", [&](Bytes& F) { Set32(F, 64, 0x7FFFFFFF); }},
      {"FAT sector count naming free slots", [&](Bytes& F) { Set32(F, 44, 12); }},
      {"root not first", [&](Bytes& F) { F[EntryOffset(0) + 66] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes file = good;
    c.Damage(file);
    MemoryStream source(file);
    // Only the constructor is called, so chains have to be checked on opening and not first when a
    // stream is read.
    EXPECT_THROW(TdxOLEDocument(&source, TdxOLEDocumentMode::dmReading), EdxOLEDocument);
  }
}

TEST(TdxOLEDocumentHostile, DIFATLoopIsRefused) {
  Bytes file = WriteFile(
      [&](TdxOLEDocument& ADocument) { Put(ADocument, nullptr, u"Big", Pattern(110 * 128 * 512, 5)); });
  const uint32_t difat = Get32(file, 68);
  // Claim more FAT sectors than the one DIFAT sector lists, and let it name itself as the next.
  Set32(file, 44, Get32(file, 44) + 300);
  // Slot 127 is the link to the next DIFAT sector. The header and one such sector can list 109 +
  // 127 = 236 FAT sectors, fewer than now claimed, so the reader has to follow the link and meet
  // the same sector again.
  Set32(file, (difat + 1) * 512 + 4 * 127, difat);
  MemoryStream source(file);
  EXPECT_THROW(TdxOLEDocument(&source, TdxOLEDocumentMode::dmReading), EdxOLEDocument);
}

TEST(TdxOLEDocumentHostile, DirectoryCyclesAndBadIdsAreIgnored) {
  Bytes file = SmallFile();
  // Entries 1 to 3 are "Small", "Other", "Large" under the root; tie them into cycles and point
  // links far outside the directory.
  Set32(file, EntryOffset(1) + 68, 1);           // Small's left is itself
  // Offset 68 of an entry holds its left sibling, 72 the right one and 76 the child, each as an
  // entry number.
  Set32(file, EntryOffset(2) + 76, 0);           // Other's child is the root
  Set32(file, EntryOffset(3) + 72, 2);           // Large's right goes back to Other
  Set32(file, EntryOffset(2) + 72, 0x7FFFFFFF);  // and Other's right nowhere
  MemoryStream source(file);
  TdxOLEDocument document(&source, TdxOLEDocumentMode::dmReading);
  // Unlike a broken sector chain, a bad directory link does not cost the whole file: the entry
  // stays reachable and its data is intact.
  EXPECT_EQ(ReadAll(document.StreamByName(u"Small")), Pattern(100, 1));
  EXPECT_EQ(document.Root()->ChildByName(u"nothing"), nullptr);
  OpenAndReadEverything(file);
  size_t total = 0;
  for (int32_t i = 0; i < document.Count(); ++i) total += document.Items(i)->Children().size();
  // The root is nobody's child, so it is left out of the limit. A higher total would mean that an
  // entry was placed twice.
  EXPECT_LE(total, static_cast<size_t>(document.Count() - 1));  // every entry has at most one place
}

TEST(TdxOLEDocumentHostile, RandomDamageNeverCrashes) {
  const Bytes good = SmallFile();
  std::mt19937 random(12345);
  for (int round = 0; round < 400; ++round) {
    Bytes file = good;
    // One to eight bytes change in each round, starting from a fresh copy, so damage does not pile
    // up.
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < changes; ++i) {
      // Damage mostly the structure (header, directory, FAT) where the reader decides things.
      const size_t at = random() % 2 == 0 ? random() % 2048 : random() % file.size();
      file[at] = static_cast<uint8_t>(random());
    }
    try {
      // Refusing the file and reading it with altered content are both accepted. The test guards
      // against crashes, endless walks, other exceptions and streams longer than their stated
      // size.
      OpenAndReadEverything(file);
    } catch (const EdxOLEDocument&) {
    }
  }
}
