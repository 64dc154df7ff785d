// Damaged and hostile DOC files: each is refused with "Invalid Doc file" or reads with default
// properties, in bounded time.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "richedit/formats/doc/DocCoreReader.h"
#include "richedit/formats/doc/tests/DocTestSupport.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using namespace doctest;

// The message the table-driven test compares: damage has to raise EdxRichEditArgumentException
// with this text. The random test spells out the same text in UTF-8.
const char16_t* const kHostileInvalid = u"Invalid Doc file";

// "Bold" bold, then a plain paragraph; the first paragraph centred, the second with tabs.
DocStreams SampleStreams() {
  // Run starts are character positions: 0-3 are the bold "Bold", 4 is its paragraph mark and
  // begins a run without modifiers, and 5 begins the second paragraph. The tab bytes D0 02 are low
  // byte first, so the added tab stands at 0x02D0 = 720.
  return BuildDocStreams(u"Bold\rplain\r", {{0, Sprm(0x0835, {1})}, {4, {}}},
                         {{0, 0, Sprm(0x2461, {1})}, {5, 0, Join({Sprm(0xC60D, {0, 1, 0xD0, 0x02, 0x01})})}});
}

// Overwrites four bytes in place, low byte first, without checking bounds, so AAt + 4 must not
// exceed the size. The cast to unsigned gives negative values their two's complement bytes: -8
// becomes F8 FF FF FF.
void PutInt32At(Bytes& AData, size_t AAt, int32_t AValue) {
  for (int i = 0; i < 4; ++i) AData[AAt + i] = static_cast<uint8_t>(static_cast<uint32_t>(AValue) >> (8 * i));
}

// Opens the file and reads everything the layers give: the text, and the properties at every
// character position.
String ReadEverything(const Bytes& AFile) {
  const TdxDocumentModelUnitTwipsConverter converter;
  platform::MemoryStream stream(AFile);
  TdxDocCoreReader reader(stream, converter);
  const String text = reader.MainText();
  // Runs up to and including text.size(), one position past the last character, so lookups at the
  // end of the text are exercised too. The results are dropped because callers care whether a
  // lookup throws.
  for (int32_t cp = 0; cp <= static_cast<int32_t>(text.size()); ++cp) {
    reader.CharacterProperties(cp);
    reader.ParagraphProperties(cp);
  }
  return text;
}

TEST(TdxDocCoreReader, ReadsTheTextAndItsPropertiesThroughTheLayers) {
  const TdxDocumentModelUnitTwipsConverter converter;
  platform::MemoryStream stream(PackCompoundFile(SampleStreams()));
  TdxDocCoreReader reader(stream, converter);
  EXPECT_EQ(reader.MainText(), String(u"Bold\rplain\r"));
  EXPECT_EQ(reader.CharacterProperties(2)->CharacterInfo->FormattingInfo->FontBold(), 1);
  EXPECT_EQ(reader.CharacterProperties(6)->CharacterInfo, nullptr);
  EXPECT_EQ(reader.ParagraphProperties(4)->ParagraphInfo->FormattingInfo->Alignment(),
            TdxRichEditParagraphAlignment::Center);
  EXPECT_EQ(reader.ParagraphProperties(8)->ParagraphInfo->Tabs->Count(), 1);
}

struct Damage {
  const char* Name;
  std::function<void(DocStreams&)> Apply;
  bool Refused;  // false: the file reads, with default properties where the damage is
};

TEST(TdxDocCoreReader, DamagedStructuresAreRefusedOrReadAsDefaults) {
  const DocStreams sample = SampleStreams();
  const auto clxSize = DocInt32At(sample.Main, 0x01A6);
  const auto charactersAt = static_cast<size_t>(DocInt32At(sample.Main, 0x00FA));
  // The bin table is taken to hold one page: two 4-byte boundaries, then the page entry at + 8.
  // Its low 22 bits are the page number and pages are 512 bytes, so page 3 would start at 1536.
  const auto pageAt = static_cast<size_t>(DocUInt32At(sample.Table, charactersAt + 8) & 0x3FFFFF) * 512;
  // Several cases rely on the CLX standing at offset 0 of the table stream with a single piece: a
  // type byte and a 4-byte length, two positions at 5 and 9, then the piece descriptor at 13 with
  // its file offset 2 bytes in, at 15.
  const Damage cases[] = {
      {"cut block", [](DocStreams& S) { S.Main.resize(0x80); }, true},
      {"block cut in its pairs", [](DocStreams& S) { S.Main.resize(0x300); }, true},
      {"CLX past the table stream", [](DocStreams& S) { PutInt32At(S.Main, 0x01A6, 0x7FFFFFF0); }, true},
      {"negative CLX offset", [](DocStreams& S) { PutInt32At(S.Main, 0x01A2, -8); }, true},
      {"bin table past the stream", [](DocStreams& S) { PutInt32At(S.Main, 0x00FE, 4096); }, true},
      {"looping property record",
       [](DocStreams& S) {
         // The size FD FF is -3 as a signed 16-bit value. Passing the type byte and the size moves
         // 3 forward, the size itself moves 3 back, and a reader that follows it stays at this
         // record forever.
         S.Table.insert(S.Table.begin(), {1, 0xFD, 0xFF});
         PutInt32At(S.Main, 0x01A6, DocInt32At(S.Main, 0x01A6) + 3);
         // The three inserted bytes push both bin tables along, so their offsets move too;
         // otherwise the file could be refused because of them and not because of the record.
         for (size_t at : {size_t{0x00FA}, size_t{0x0102}})
           PutInt32At(S.Main, at, DocInt32At(S.Main, at) + 3);
       },
       true},
      {"positions running backwards", [](DocStreams& S) { PutInt32At(S.Table, 5 + 4, -1); }, true},
      {"piece outside the stream", [](DocStreams& S) { PutInt32At(S.Table, 5 + 8 + 2, 0x7FFFFF00); }, true},
      {"text length past the pieces", [](DocStreams& S) { PutInt32At(S.Main, 0x004C, 0x7FFFFFFF); }, false},
      {"negative story length", [](DocStreams& S) { PutInt32At(S.Main, 0x0050, -5); }, true},
      {"crun 255", [pageAt](DocStreams& S) { S.Main[pageAt + 511] = 255; }, false},
      {"page number past the stream",
       [charactersAt](DocStreams& S) { PutInt32At(S.Table, charactersAt + 8, 0x3FFFFF); }, false},
      {"run group past its page",
       [pageAt](DocStreams& S) {
         // Two runs have three 4-byte boundaries, so byte 12 locates the first run's group in
         // units of two bytes: 254 gives 508. The length 200 there would end at 509 + 200 = 709,
         // past the 512-byte page.
         S.Main[pageAt + 12] = 254;
         S.Main[pageAt + 508] = 200;
       },
       false},
      {"text cut short", [clxSize](DocStreams& S) { S.Main.resize(static_cast<size_t>(2048 + clxSize)); },
       true},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.Name);
    DocStreams streams = sample;
    c.Apply(streams);
    const Bytes file = PackCompoundFile(streams);
    if (c.Refused)
      EXPECT_THROW_MESSAGE(ReadEverything(file), EdxRichEditArgumentException, kHostileInvalid);
    else
      EXPECT_NO_THROW(ReadEverything(file));
  }
  EXPECT_THROW_MESSAGE(ReadEverything(Bytes(4096, 0x41)), EdxRichEditArgumentException, kHostileInvalid);
}

TEST(TdxDocCoreReader, HostileModifiersInThePagesGiveDefaults) {
  // Lengths past the group, a table definition of 65535 bytes, and a huge paragraph reference
  // in the Data stream that names its own offset.
  Bytes selfReference = Join({Short(6), Sprm(0x6646, {0, 0, 0, 0})});
  const DocStreams streams = BuildDocStreams(
      u"ab\r",
      {{0, Join({Short(0xCA71), {200}, {1, 2}})}, {1, Join({Short(0xD608), Short(0xFFFF), {1, 2, 3}})}},
      {{0, 0, Sprm(0x6646, {0, 0, 0, 0})}});
  DocStreams withData = streams;
  withData.Data = selfReference;
  const TdxDocumentModelUnitTwipsConverter converter;
  platform::MemoryStream stream(PackCompoundFile(withData));
  TdxDocCoreReader reader(stream, converter);
  EXPECT_EQ(reader.CharacterProperties(0)->CharacterInfo, nullptr);
  EXPECT_EQ(reader.CharacterProperties(1)->CharacterInfo, nullptr);
  const auto paragraph = reader.ParagraphProperties(0);
  EXPECT_EQ(paragraph->ParagraphInfo->FormattingOptions.Value(), 0u);
}

TEST(TdxDocCoreReader, DataStreamGroupsFullOfReferencesDoNotMultiply) {
  // Eight levels of groups, each of 30 references to the next level: followed in full, 30^7
  // groups. The last level makes the run bold.
  Bytes data;
  for (int32_t level = 0; level < 8; ++level) {
    // Pads so that level n starts at 200 * n, the offset its parent names. A group of 30
    // references takes 2 + 30 * 6 = 182 bytes, so it fits; a longer one would be cut off by this
    // resize.
    data.resize(static_cast<size_t>(200 * level), 0);
    Bytes group;
    if (level == 7) {
      group = Sprm(0x0835, {1});
    } else {
      Bytes next;
      DocAppendUInt32(next, static_cast<uint32_t>(200 * (level + 1)));
      for (int32_t i = 0; i < 30; ++i) group = Join({group, Sprm(0x6646, next)});
    }
    data = Join({data, Short(static_cast<int32_t>(group.size())), group});
  }
  DocStreams streams = BuildDocStreams(u"x\r", {{0, Sprm(0x6646, {0, 0, 0, 0})}}, {{0, 0, {}}});
  streams.Data = data;
  const TdxDocumentModelUnitTwipsConverter converter;
  platform::MemoryStream stream(PackCompoundFile(streams));
  TdxDocCoreReader reader(stream, converter);
  TdxDocPropertyContainer* run = reader.CharacterProperties(0);
  // Bold appears solely in the last group, at offset 1400, so refusing to follow references is not
  // enough: the chain has to be followed to its end at least once.
  ASSERT_NE(run->CharacterInfo, nullptr);
  EXPECT_EQ(run->CharacterInfo->FormattingInfo->FontBold(), 1);
}

TEST(TdxDocCoreReader, RandomDamageIsRefusedOrRead) {
  const DocStreams sample = BuildDocStreams(
      u"One\rTwo three\rFour\r",
      {{0, Sprm(0x0835, {1})}, {4, Join({Sprm(0x2A3E, {1}), Sprm(0x6870, {1, 2, 3, 0})})}, {14, {}}},
      {{0, 0, Sprm(0x2461, {2})},
       {4, 1, Sprm(0x6412, {0x68, 0x01, 1, 0})},
       {14, 0, Sprm(0xC64D, Bytes(10, 3))}});
  // The fixed seed repeats the same damage on each run, so a failing round can be reproduced by
  // its number. Adding or reordering calls to random changes the rounds after it.
  std::mt19937 random(20261217);
  int32_t refused = 0, read = 0;
  for (int32_t round = 0; round < 400; ++round) {
    DocStreams streams = sample;
    Bytes& target = round % 3 == 0 ? streams.Table : streams.Main;
    const int32_t edits = 1 + static_cast<int32_t>(random() % 4);
    for (int32_t i = 0; i < edits; ++i) target[random() % target.size()] = static_cast<uint8_t>(random());
    Bytes file = PackCompoundFile(streams);
    // Every fifth round also damages the packed file, where the container itself may be hit. XOR
    // with 1 to 255 cannot leave the byte as it was.
    if (round % 5 == 4) file[random() % file.size()] ^= static_cast<uint8_t>(1 + random() % 255);
    try {
      ReadEverything(file);
      ++read;
    } catch (const EdxRichEditArgumentException& e) {
      EXPECT_EQ(platform::ToUtf8(e.Message()), "Invalid Doc file") << round;
      ++refused;
    }
  }
  // Both outcomes occur: the damage reaches the checks and the tolerant paths alike.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}

}  // namespace
