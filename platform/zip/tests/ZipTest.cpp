#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"

using platform::MemoryStream;
using platform::ZipException;
using platform::ZipLimits;
using platform::ZipReader;
using platform::ZipWriter;

namespace {

std::vector<uint8_t> Bytes(const std::string& AText) {
  return std::vector<uint8_t>(AText.begin(), AText.end());
}

std::vector<uint8_t> MakeArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& AEntries) {
  MemoryStream target;
  ZipWriter writer(target);
  for (const auto& [name, data] : AEntries) writer.Add(platform::FromUtf8(name), data);
  writer.Finish();
  return target.Data();
}

uint32_t Read32(const std::vector<uint8_t>& AData, size_t AAt) {
  uint32_t value;
  std::memcpy(&value, AData.data() + AAt, 4);
  return value;
}

void Write32(std::vector<uint8_t>& AData, size_t AAt, uint32_t AValue) {
  std::memcpy(AData.data() + AAt, &AValue, 4);
}

}  // namespace

TEST(PlatformZip, EntriesRoundTripInOrderAndAreFoundInAnyCase) {
  std::vector<uint8_t> big(300000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 % 251);
  const std::vector<uint8_t> archive =
      MakeArchive({{"[Content_Types].xml", Bytes("<Types/>")}, {"xl/workbook.xml", big}, {"empty", {}}});
  ASSERT_GE(archive.size(), 4u);
  EXPECT_EQ(archive[0], 'P');
  EXPECT_EQ(archive[1], 'K');

  ZipReader reader(archive);
  ASSERT_EQ(reader.Count(), 3);
  EXPECT_EQ(reader.Name(0), u"[Content_Types].xml");
  EXPECT_EQ(reader.Name(1), u"xl/workbook.xml");
  EXPECT_TRUE(reader.Exists(u"XL/Workbook.XML"));
  EXPECT_FALSE(reader.Exists(u"xl/styles.xml"));
  EXPECT_EQ(reader.EntrySize(u"xl/workbook.xml"), 300000);
  EXPECT_EQ(reader.Extract(u"xl/workbook.xml"), big);
  EXPECT_EQ(reader.Extract(u"[Content_Types].xml"), Bytes("<Types/>"));
  EXPECT_TRUE(reader.Extract(u"empty").empty());
  EXPECT_THROW(reader.Extract(u"missing"), ZipException);

  // The streaming form gives the same bytes piecewise.
  auto stream = reader.Open(u"xl/workbook.xml");
  std::vector<uint8_t> pieces;
  uint8_t buffer[1000];
  while (int64_t got = stream->Read(buffer, sizeof buffer)) pieces.insert(pieces.end(), buffer, buffer + got);
  EXPECT_EQ(pieces, big);
}

TEST(PlatformZip, DamagedArchivesAreRefused) {
  const std::vector<uint8_t> archive = MakeArchive({{"a.xml", Bytes(std::string(5000, 'x'))}});
  for (size_t keep : {size_t{0}, size_t{10}, archive.size() / 2, archive.size() - 5}) {
    SCOPED_TRACE(keep);
    std::vector<uint8_t> truncated(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_THROW(ZipReader{truncated}, ZipException);
  }
  EXPECT_THROW(ZipReader{Bytes("not a zip archive at all, just some text")}, ZipException);
}

TEST(PlatformZip, AnEntryOverTheCapIsRefusedBeforeInflating) {
  // 64 MiB of zeros deflate to a few tens of kilobytes.
  const std::vector<uint8_t> archive = MakeArchive({{"bomb.xml", std::vector<uint8_t>(64u << 20, 0)}});
  ASSERT_LT(archive.size(), 1u << 20);
  ZipLimits limits;
  limits.MaxEntrySize = 1 << 20;
  ZipReader reader(archive, limits);
  EXPECT_THROW(reader.Extract(u"bomb.xml"), ZipException);
  EXPECT_THROW(reader.Open(u"bomb.xml"), ZipException);

  ZipLimits total;
  total.MaxTotalSize = 100 << 20;
  total.MaxCompressionRatio = 0;  // the total cap alone
  ZipReader twice(archive, total);
  EXPECT_EQ(twice.Extract(u"bomb.xml").size(), 64u << 20);
  // Read again (a trial read, then the real one), an entry counts once: the cap is on the
  // package's data, not on how often a reader looks at it.
  EXPECT_EQ(twice.Extract(u"bomb.xml").size(), 64u << 20);
  std::unique_ptr<platform::Stream> again = twice.Open(u"bomb.xml");
  std::vector<uint8_t> chunk(1 << 20);
  EXPECT_EQ(again->Read(chunk.data(), static_cast<int64_t>(chunk.size())), int64_t{1} << 20);

  // A thousand times its stored size is as far as deflate goes, and as far as a very repetitive
  // document goes: within the size caps it opens under the default limits.
  EXPECT_EQ(ZipReader(archive).Extract(u"bomb.xml").size(), 64u << 20);
  // A lower ratio cap refuses it before anything is inflated, while a small entry may compress
  // as it likes.
  ZipLimits ratio;
  ratio.MaxCompressionRatio = 200;
  ZipReader guarded(archive, ratio);
  EXPECT_THROW(guarded.Open(u"bomb.xml"), ZipException);
  const std::vector<uint8_t> small = MakeArchive({{"zeros.xml", std::vector<uint8_t>(4u << 20, 0)}});
  EXPECT_EQ(ZipReader(small, ratio).Extract(u"zeros.xml").size(), 4u << 20);
}

TEST(PlatformZip, AnEntryThatDeclaresMoreThanDeflateCanGiveIsRefusedBeforeInflating) {
  // 1 MiB of one letter, declared as 100 MiB in the local header and the central directory:
  // more than a thousand times its stored bytes, which no deflated entry can be.
  std::vector<uint8_t> archive = MakeArchive({{"a.xml", std::vector<uint8_t>(1 << 20, 'a')}});
  ASSERT_EQ(Read32(archive, 22), 1u << 20);
  ASSERT_LT(Read32(archive, 18), 16u << 10);  // stored in a few KB
  Write32(archive, 22, 100u << 20);
  for (size_t at = 0; at + 46 <= archive.size(); ++at)
    if (Read32(archive, at) == 0x02014b50u && Read32(archive, at + 24) == (1u << 20))
      Write32(archive, at + 24, 100u << 20);
  EXPECT_THROW(ZipReader{archive}, platform::ZipLimitException);  // the whole archive, when opened
  // With room for the total, the entry's own ratio refuses it.
  ZipLimits roomy;
  roomy.TotalRatioFloor = 200 << 20;
  ZipReader reader(archive, roomy);
  EXPECT_THROW(reader.Open(u"a.xml"), ZipException);
  EXPECT_THROW(reader.Extract(u"a.xml"), ZipException);
}

TEST(PlatformZip, AnEntryWhoseHeaderUnderstatesItsSizeStopsAtTheDeclaredSize) {
  std::vector<uint8_t> archive = MakeArchive({{"a.xml", std::vector<uint8_t>(1 << 20, 'a')}});
  // Claim 100 bytes in the local header and in the central directory.
  ASSERT_EQ(Read32(archive, 0), 0x04034b50u);
  ASSERT_EQ(Read32(archive, 22), 1u << 20);
  Write32(archive, 22, 100);
  bool patched = false;
  for (size_t at = 0; at + 46 <= archive.size(); ++at)
    if (Read32(archive, at) == 0x02014b50u && Read32(archive, at + 24) == (1u << 20)) {
      Write32(archive, at + 24, 100);
      patched = true;
    }
  ASSERT_TRUE(patched);
  std::vector<uint8_t> read;
  try {
    ZipReader reader(archive);
    read = reader.Extract(u"a.xml");
    ADD_FAILURE() << "the understated entry was accepted";
  } catch (const ZipException&) {
  }
  EXPECT_TRUE(read.empty());
}

TEST(PlatformZip, FailedTargetWritesRaise) {
  class FullDisk : public MemoryStream {
   public:
    int64_t Write(const void*, int64_t) override { throw platform::IOException(u"disk full"); }
  } target;
  ZipWriter writer(target);
  writer.Add(u"a", Bytes("abc"));
  EXPECT_THROW(writer.Finish(), platform::IOException);
}

TEST(PlatformZip, DeflatedEntriesAreStoredAsTheyAreAndReadBack) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "<w:p><w:r><w:t>" + std::to_string(i) + "</w:t></w:r></w:p>";
  const std::vector<uint8_t> plain = Bytes(text);
  for (const size_t piece : {size_t{1}, size_t{7}, size_t{65536}, plain.size()}) {
    SCOPED_TRACE(piece);
    MemoryStream target;
    ZipWriter writer(target);
    writer.Add(u"first.txt", Bytes("before"));
    platform::DeflateStream deflated;
    for (size_t at = 0; at < plain.size(); at += piece)
      deflated.WriteBuffer(plain.data() + at, static_cast<int64_t>(std::min(piece, plain.size() - at)));
    EXPECT_EQ(deflated.Position(), static_cast<int64_t>(plain.size()));
    writer.AddDeflated(u"big.xml", deflated);
    EXPECT_THROW(deflated.WriteBuffer("x", 1), platform::IOException);  // finished by the add
    writer.Add(u"last.txt", Bytes("after"));
    writer.Finish();
    ZipReader reader(target.Data());
    ASSERT_EQ(reader.Count(), 3);
    EXPECT_EQ(reader.Name(1), u"big.xml");
    EXPECT_EQ(reader.EntrySize(u"big.xml"), static_cast<int64_t>(plain.size()));
    EXPECT_EQ(reader.Extract(u"big.xml"), plain);
    EXPECT_EQ(reader.Extract(u"last.txt"), Bytes("after"));
    EXPECT_LT(target.Size(), static_cast<int64_t>(plain.size()) / 4);
  }
  platform::DeflateStream empty;
  MemoryStream target;
  ZipWriter writer(target);
  writer.AddDeflated(u"empty.xml", empty);
  writer.Finish();
  EXPECT_TRUE(ZipReader(target.Data()).Extract(u"empty.xml").empty());
  EXPECT_THROW(platform::DeflateStream().Seek(1, platform::SeekOrigin::Current), platform::IOException);
}

TEST(PlatformZip, EntriesThatTogetherInflatePastTheTotalCapsAreRefusedWhenOpened) {
  // Four entries of 2 MiB of zeros, each far below the ratio floor of one entry, in a few KB.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  for (int i = 0; i < 4; ++i)
    entries.emplace_back("part" + std::to_string(i), std::vector<uint8_t>(2u << 20, 0));
  const std::vector<uint8_t> archive = MakeArchive(entries);
  ASSERT_LT(archive.size(), 64u << 10);
  EXPECT_EQ(ZipReader(archive).TotalBudget(), ZipLimits().TotalRatioFloor);

  ZipLimits relative;
  relative.TotalRatioFloor = 1 << 20;  // then 32 times the archive's size
  relative.MaxTotalRatio = 32;
  ZipLimits absolute;
  absolute.MaxTotalSize = 7 << 20;
  absolute.MaxTotalRatio = 0;
  ZipLimits fits;
  fits.TotalRatioFloor = 8 << 20;
  for (const ZipLimits* limits : {&relative, &absolute}) {
    try {
      ZipReader reader(archive, *limits);
      ADD_FAILURE() << "the archive was opened";
    } catch (const platform::ZipLimitException& e) {
      EXPECT_EQ(e.Kind(), platform::ZipLimitException::TKind::TotalSize);
    }
  }
  ZipReader reader(archive, fits);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(reader.Extract(platform::FromUtf8("part" + std::to_string(i))).size(), 2u << 20);
}

TEST(PlatformZip, TooManyEntriesAreRefusedFromTheEndRecordBeforeTheDirectoryIsRead) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  for (int i = 0; i < 11; ++i) entries.emplace_back("e" + std::to_string(i), Bytes("x"));
  std::vector<uint8_t> archive = MakeArchive(entries);
  ZipLimits limits;
  limits.MaxEntryCount = 11;
  EXPECT_EQ(ZipReader(archive, limits).Count(), 11);
  limits.MaxEntryCount = 10;
  // A directory that could not even be read: the count alone decides.
  for (size_t at = 0; at + 4 <= archive.size(); ++at)
    if (Read32(archive, at) == 0x02014b50u) Write32(archive, at, 0x12345678u);
  try {
    ZipReader reader(archive, limits);
    ADD_FAILURE() << "the archive was opened";
  } catch (const platform::ZipLimitException& e) {
    EXPECT_EQ(e.Kind(), platform::ZipLimitException::TKind::EntryCount);
    EXPECT_EQ(platform::ToUtf8(e.Message()), "The package holds more than 10 entries");
  }
}

// One entry read on a worker while others are opened and read here, piece by piece: each stream
// gives its own entry's bytes.
TEST(PlatformZip, EntriesReadOnTwoThreadsAtOnceGiveTheirOwnBytes) {
  std::vector<uint8_t> first(400000), second(400000);
  for (size_t i = 0; i < first.size(); ++i) {
    first[i] = static_cast<uint8_t>(i * 7 % 251);
    second[i] = static_cast<uint8_t>(i * 13 % 241);
  }
  const std::vector<uint8_t> archive = MakeArchive({{"first", first}, {"second", second}});
  ZipReader reader(archive);
  const auto readAll = [](platform::Stream& AStream) {
    std::vector<uint8_t> result;
    uint8_t buffer[97];
    while (int64_t got = AStream.Read(buffer, sizeof buffer))
      result.insert(result.end(), buffer, buffer + got);
    return result;
  };
  std::unique_ptr<platform::Stream> stream = reader.Open(u"first");
  std::vector<uint8_t> onWorker;
  std::thread worker([&] { onWorker = readAll(*stream); });
  std::vector<std::vector<uint8_t>> here;
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<platform::Stream> other = reader.Open(u"second");
    here.push_back(readAll(*other));
  }
  worker.join();
  EXPECT_EQ(onWorker, first);
  for (const std::vector<uint8_t>& bytes : here) EXPECT_EQ(bytes, second);
}
