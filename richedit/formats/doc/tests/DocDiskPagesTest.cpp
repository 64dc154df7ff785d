// Formatted disk pages and bin tables, read and written; the FKP writer; the property actions;
// and model formatting carried through all of them and back.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocCharacterFormattingInfo.h"
#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocPropertyActions.h"
#include "richedit/formats/doc/FKPWriter.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/formats/doc/tests/DocTestSupport.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using namespace doctest;
using CharOption = TdxRichEditUsedCharacterFormattingOption;
using ParaOption = TdxRichEditUsedParagraphFormattingOption;

// The opcodes of a group, in order.
std::vector<uint16_t> Opcodes(const Bytes& AGrpprl) {
  const TdxDocumentModelUnitTwipsConverter converter;
  const TdxDocCommandFactory factory(converter);
  // Operands are dropped, so a check built on this proves which modifiers were written and in what
  // order, but not their values.
  std::vector<uint16_t> result;
  for (const TdxDocCommand& command : TdxFormattedDiskPageHelper::ParseGrpprl(AGrpprl, factory))
    result.push_back(command.Opcode());
  return result;
}

// A group is stored behind a length byte and starts on an even offset, since the page keeps
// offsets divided by two. Byte 511 holds the run count, so the first group of 8 takes 9 bytes from
// 502 (251 * 2). The next needs 5 below 502, which gives 497 and rounds down to 496 (248 * 2). An
// empty group takes no room and gets offset 0.
TEST(TdxCHPXFormattedDiskPage, GroupsArePackedDownFromTheEndOfThePage) {
  TdxCHPXFormattedDiskPage page;
  ASSERT_TRUE(page.TryToAddGrpprlAndPosition(2048, Bytes(8, 1)));
  ASSERT_TRUE(page.TryToAddGrpprlAndPosition(2060, Bytes(4, 2)));
  ASSERT_TRUE(page.TryToAddGrpprlAndPosition(2070, {}));
  EXPECT_EQ(page.InnerOffsets(), (Bytes{251, 248, 0}));
  // Three runs need four positions, as each run ends where the next begins. The end of the last
  // run is known only when the page is closed, so it is added apart and must come before ToBytes.
  page.AddLastPosition(2080);
  const auto bytes = page.ToBytes();
  EXPECT_EQ(bytes[511], 3);
  EXPECT_EQ(bytes[502], 8);
  EXPECT_EQ(bytes[496], 4);
  // The offsets follow the four 4-byte positions, so the third one is at 16 + 2.
  EXPECT_EQ(bytes[16 + 2], 0);  // the run without properties

  const TdxDocBinaryReader reader(bytes);
  const auto read = TdxCHPXFormattedDiskPage::FromStream(reader, 0);
  EXPECT_EQ(read->FileOffsets(), (std::vector<int32_t>{2048, 2060, 2070, 2080}));
  // 2049 lies inside the first run, 2060 is the exact start of the second and 2075 lies inside the
  // third. A lookup thus finds the run that contains a position, not just one that starts there.
  EXPECT_EQ(read->GetGrpprl(read->GetInnerOffset(2049)), Bytes(8, 1));
  EXPECT_EQ(read->GetGrpprl(read->GetInnerOffset(2060)), Bytes(4, 2));
  EXPECT_TRUE(read->GetGrpprl(read->GetInnerOffset(2075)).empty());
  // The last FC of a page belongs to its last run.
  EXPECT_EQ(read->GetInnerOffset(2080), 0);
  // A position before the first run of the page falls back to that first run, hence 251 and not 0.
  EXPECT_EQ(read->GetInnerOffset(2000), 251);
}

TEST(TdxCHPXFormattedDiskPage, APageIsFullWhenTheNextGroupMeetsTheOffsets) {
  TdxCHPXFormattedDiskPage page;
  int32_t count = 0;
  while (page.TryToAddGrpprlAndPosition(2048 + count, Bytes(20, 7))) ++count;
  // Each run takes 22 bytes of groups and 5 of offsets: 5 * count + 9 <= 511 - 22 * count.
  EXPECT_EQ(count, 18);
  EXPECT_EQ(page.RunCount(), count);
  // With 18 runs the groups reach down to 512 - 18 * 22 = 116. A run without properties adds no
  // group bytes, and its 20 positions and 19 offsets end at 99, so it still fits where a run with
  // 20 bytes of properties did not.
  EXPECT_TRUE(page.TryToAddGrpprlAndPosition(9000, {}));
  TdxCHPXFormattedDiskPage big;
  // The length in front of a group is a single byte, so 256 is refused even on an empty page while
  // 255 is the longest group accepted.
  EXPECT_FALSE(big.TryToAddGrpprlAndPosition(0, Bytes(256, 1)));
  EXPECT_TRUE(big.TryToAddGrpprlAndPosition(0, Bytes(255, 1)));
}

// The size in front of a paragraph's data counts words, and the data is a two-byte style index
// plus the group. An odd total such as 2 + 3 = 5 fits one size byte, 3, read as 3 * 2 - 1. An even
// total such as 2 + 4 = 6 needs a zero byte and then 3, read as 3 * 2. Both forms are covered
// here.
TEST(TdxPAPXFormattedDiskPage, ParagraphsKeepTheirStyleAndGroup) {
  TdxPAPXFormattedDiskPage page;
  ASSERT_TRUE(page.TryToAddGrpprlAndPosition(2048, 0, {}));
  ASSERT_TRUE(page.TryToAddGrpprlAndPosition(2060, 5, Bytes{1, 2, 3}));
  ASSERT_TRUE(page.TryToAddGrpprlAndPosition(2070, 7, Bytes{1, 2, 3, 4}));
  // From 511 downwards: 4 bytes give 507, rounded down to 506 (253 * 2); 6 bytes give 500 (250 *
  // 2); 8 bytes give 492 (246 * 2).
  EXPECT_EQ(page.InnerOffsets(), (Bytes{253, 250, 246}));
  page.AddLastPosition(2080);
  const auto bytes = page.ToBytes();
  EXPECT_EQ(bytes[511], 3);
  const TdxDocBinaryReader reader(bytes);
  const auto read = TdxPAPXFormattedDiskPage::FromStream(reader, 0);
  const struct {
    int32_t Fc, Style;
    Bytes Grpprl;
  } cases[] = {{2050, 0, {}}, {2060, 5, {1, 2, 3}}, {2079, 7, {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fc);
    int32_t style = -1;
    Bytes grpprl;
    ASSERT_TRUE(read->GetPapx(read->GetInnerOffset(c.Fc), style, grpprl));
    EXPECT_EQ(style, c.Style);
    EXPECT_EQ(grpprl, c.Grpprl);
  }
  // cb 1 holds the style index alone.
  std::array<uint8_t, 512> single{};
  // A page built by hand: one run, two zero positions in bytes 0 to 7, and at byte 8 the offset
  // 200, which stands for byte 400.
  single[511] = 1;
  single[8] = 200;
  single[400] = 1;
  single[401] = 9;
  const TdxDocBinaryReader singleReader(single);
  int32_t style = -1;
  // Starts out filled, so that the check for empty below proves GetPapx clears what the caller
  // passed in.
  Bytes grpprl{1};
  ASSERT_TRUE(TdxPAPXFormattedDiskPage::FromStream(singleReader, 0)->GetPapx(200, style, grpprl));
  EXPECT_EQ(style, 9);
  EXPECT_TRUE(grpprl.empty());
}

// A table of n pages is n + 1 positions followed by n page numbers, four bytes each. The three
// pages here take 16 + 12 bytes.
TEST(TdxBinTable, PagesPastTheStreamAndPositionsNoPageCovers) {
  Bytes table;
  for (int32_t value : {100, 200, 300, 400}) DocAppendUInt32(table, static_cast<uint32_t>(value));
  for (uint32_t page : {1u, 900u, 901u}) DocAppendUInt32(table, page);
  TdxDocBinaryReader reader(table);
  const auto bins = TdxBinTable::FromStream(reader, 0, static_cast<int64_t>(table.size()), 4096);
  // Page 1 is at byte 512. Pages 900 and 901 would lie far past the 4096 bytes of the stream, and
  // the offsets expected for them are those of the pages directly after the first, 1024 and 1536.
  EXPECT_EQ(bins->GetSectorsOffsets(), (std::vector<int64_t>{512, 1024, 1536}));
  EXPECT_EQ(bins->GetFKPOffset(250), 1024);
  // 400 is the closing position and belongs to the last page, while 99 comes before the first
  // position and has no page.
  EXPECT_EQ(bins->GetFKPOffset(400), 1536);
  EXPECT_EQ(bins->GetFKPOffset(99), -1);
  // One page needs 4 + 4 + 4 = 12 bytes, so 11 bytes give an empty table in which no position is
  // found.
  const auto none = TdxBinTable::FromStream(reader, 0, 11, 4096);
  EXPECT_EQ(none->GetFKPOffset(100), -1);
  // With 12 bytes the positions are 100 and 200 and the third value, 300, is taken as the page
  // number. No such page exists in a stream of size 0, and the offset becomes 0.
  EXPECT_EQ(TdxBinTable::FromStream(reader, 0, 12, 0)->GetSectorsOffsets(), std::vector<int64_t>{0});
}

// Text starts at byte 2048 with two bytes a character, so character position 3 is found at 2048 +
// 6. The same mapping is used by the other tests that go through the writer.
TEST(TdxFormattedDiskPageHelper, OffsetsNoPageCoversHaveNoPropertiesAndBordersMerge) {
  platform::MemoryStream properties, data;
  TdxFKPWriter writer(properties, data);
  writer.WriteTextRun(0, Sprm(0x0835, {1}));
  writer.WriteTextRun(3, Sprm(0x0836, {1}));
  writer.WriteParagraph(0, 0, Sprm(0x2461, {2}));
  writer.WriteParagraph(3, 0);
  writer.Finish(5);
  // The bin tables hold page numbers counted from the start of the main stream. The zeros stand in
  // for the header and the text, so that the first page lands at FirstPageIndex * 512: here the
  // text ends at 2058 and the pages start at 2560.
  Bytes main(static_cast<size_t>(writer.FirstPageIndex() * 512), 0);
  main.insert(main.end(), properties.Data().begin(), properties.Data().end());
  platform::MemoryStream characters, paragraphs;
  TdxDocBinaryWriter charactersWriter(characters), paragraphsWriter(paragraphs);
  writer.CharactersBinTable().Write(charactersWriter);
  writer.ParagraphsBinTable().Write(paragraphsWriter);
  const TdxDocBinaryReader mainReader(main);
  TdxDocBinaryReader charactersReader(characters.Data()), paragraphsReader(paragraphs.Data());
  TdxFormattedDiskPageHelper helper(
      mainReader, TdxBinTable::FromStream(charactersReader, 0, characters.Size(), mainReader.Size()),
      TdxBinTable::FromStream(paragraphsReader, 0, paragraphs.Size(), mainReader.Size()), nullptr);
  const TdxDocumentModelUnitTwipsConverter converter;
  TdxDocCommandFactory factory(converter);
  EXPECT_EQ(helper.UpdateCharacterProperties(2048 + 2, factory)->CharacterInfo->FormattingInfo->FontBold(),
            1);
  EXPECT_EQ(helper.UpdateCharacterProperties(2048 + 6, factory)->CharacterInfo->FormattingInfo->FontItalic(),
            1);
  // Byte 100 is before the text, so no page covers it. The call still returns a container, with no
  // character info in it.
  EXPECT_EQ(helper.UpdateCharacterProperties(100, factory)->CharacterInfo, nullptr);
  auto container = factory.CreatePropertyContainer({});
  // A lookup that finds no page must leave the container untouched, which lets the same one be
  // filled by the next call.
  helper.UpdateParagraphProperties(100, *container);
  EXPECT_EQ(container->ParagraphInfo, nullptr);
  helper.UpdateParagraphProperties(2048, *container);
  EXPECT_EQ(container->ParagraphInfo->FormattingInfo->Alignment(), TdxRichEditParagraphAlignment::Right);

  const std::vector<TdxTextRunBorder> borders = helper.GetTextRunBorders();
  // Both runs and both paragraphs start at the same two offsets, so four starts merge into two
  // borders that carry both reasons. The third border is the end of the text, 2048 + 2 * 5.
  ASSERT_EQ(borders.size(), 3u);
  EXPECT_EQ(borders[0].Offset, 2048);
  EXPECT_TRUE(borders[0].Reason.Contains(TdxTextRunStartReason::TextRunMark));
  EXPECT_TRUE(borders[0].Reason.Contains(TdxTextRunStartReason::ParagraphMark));
  EXPECT_EQ(borders[1].Offset, 2054);
  EXPECT_EQ(borders[2].Offset, 2058);
}

// Runs of one group read as one container, and a run of another group as its own: a long
// document of few formats keeps a few containers rather than several objects a run.
TEST(TdxFormattedDiskPageHelper, RunsOfOneGroupShareTheirContainer) {
  platform::MemoryStream properties, data;
  TdxFKPWriter writer(properties, data);
  writer.WriteTextRun(0, Sprm(0x0835, {1}));
  writer.WriteTextRun(2, Sprm(0x0836, {1}));
  writer.WriteTextRun(4, Sprm(0x0835, {1}));
  writer.WriteTextRun(6, {});
  writer.WriteParagraph(0, 0);
  writer.Finish(8);
  Bytes main(static_cast<size_t>(writer.FirstPageIndex() * 512), 0);
  main.insert(main.end(), properties.Data().begin(), properties.Data().end());
  platform::MemoryStream characters;
  TdxDocBinaryWriter charactersWriter(characters);
  writer.CharactersBinTable().Write(charactersWriter);
  const TdxDocBinaryReader mainReader(main);
  TdxDocBinaryReader charactersReader(characters.Data());
  // The paragraph table and the data stream are left null, as the test asks for character
  // properties alone.
  TdxFormattedDiskPageHelper helper(
      mainReader, TdxBinTable::FromStream(charactersReader, 0, characters.Size(), mainReader.Size()), nullptr,
      nullptr);
  const TdxDocumentModelUnitTwipsConverter converter;
  TdxDocCommandFactory factory(converter);
  // The pointers are kept and read again after later lookups, so a lookup must not discard or
  // refill a container it returned before. As runs share them, a change made through one pointer
  // shows up in the other runs of that group.
  TdxDocPropertyContainer* bold = helper.UpdateCharacterProperties(2048, factory);
  TdxDocPropertyContainer* italic = helper.UpdateCharacterProperties(2048 + 4, factory);
  EXPECT_EQ(helper.UpdateCharacterProperties(2048 + 8, factory), bold);
  EXPECT_NE(italic, bold);
  EXPECT_EQ(bold->CharacterInfo->FormattingInfo->FontBold(), 1);
  EXPECT_EQ(italic->CharacterInfo->FormattingInfo->FontItalic(), 1);
  // Bold must not leak from the neighbouring group into this container.
  EXPECT_EQ(italic->CharacterInfo->FormattingInfo->FontBold(), 0);
  TdxDocPropertyContainer* plain = helper.UpdateCharacterProperties(2048 + 12, factory);
  EXPECT_NE(plain, bold);
  EXPECT_EQ(plain->CharacterInfo, nullptr);
  EXPECT_EQ(helper.UpdateCharacterProperties(100, factory), plain);  // no page: no group either
}

// The modifiers a save writes straight to its stream are the bytes BuildSprm builds: the opcode,
// a size byte where the opcode leaves the operand's size open, and the operand.
TEST(TdxFormattedDiskPageHelper, WriteSprmWritesWhatBuildSprmBuilds) {
  // The top three bits of an opcode give its operand size: 0x0835 has 0 there (one byte), 0x4A43
  // has 2 (two bytes), 0x6870 has 3 (four bytes) and 0xC64E has 6, the open size. Some operands do
  // not match their opcode on purpose, such as three bytes for 0x7625 and 300 for 0x0835: both
  // ways of writing must agree on these too.
  const struct {
    uint16_t Opcode;
    Bytes Operand;
  } cases[] = {{0x0835, {1}}, {0x4A43, {24, 0}},       {0x6870, {1, 2, 3, 4}}, {0xC64E, {1, 2, 3}},
               {0xC64E, {}},  {0xC64E, Bytes(255, 9)}, {0x7625, {5, 6, 7}},    {0x0835, Bytes(300, 1)}};
  for (const auto& c : cases) {
    platform::MemoryStream stream;
    TdxDocBinaryWriter writer(stream);
    writer.WriteByte(0xAA);  // appended after what the stream holds
    TdxFormattedDiskPageHelper::WriteSprm(writer, c.Opcode, c.Operand);
    EXPECT_EQ(stream.Data(), Join({Bytes{0xAA}, TdxFormattedDiskPageHelper::BuildSprm(c.Opcode, c.Operand)}))
        << std::hex << c.Opcode << " " << c.Operand.size();
  }
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  // An open-size operand has a one-byte length, so 255 bytes in the table above is the limit and
  // 256 throws instead of writing a truncated length.
  EXPECT_THROW_MESSAGE(TdxFormattedDiskPageHelper::WriteSprm(writer, 0xC64E, Bytes(256, 0)),
                       EdxRichEditException, u"An internal error occurred");
}

// Both kinds of page go into one properties stream in the order in which they fill up, so the
// pages of one kind need not be adjacent. The bin tables are what tells them apart.
TEST(TdxFKPWriter, CharacterAndParagraphPagesInterleaveInClosingOrder) {
  platform::MemoryStream properties, data;
  TdxFKPWriter writer(properties, data);
  const Bytes bold = Sprm(0x0835, {1});
  int32_t cp = 0;
  // Enough runs for three character pages, paragraphs for one page and a bit.
  for (; cp < 250; ++cp) {
    writer.WriteTextRun(cp, bold);
    // Paragraphs go in at 9, 19 and so on up to 249, which is 25 of them, and one more follows
    // after the loop.
    if (cp % 10 == 9) writer.WriteParagraph(cp, 0, Sprm(0x2461, {1}));
  }
  writer.WriteParagraph(cp, 0);
  writer.Finish(252);
  const int64_t fc = 2048 + 2 * 252;
  // The text ends at 2048 + 504 = 2552, and the pages start on the next multiple of 512: (2552 +
  // 511) / 512 = 5, byte 2560.
  EXPECT_EQ(writer.FirstPageIndex(), (fc + 511) / 512);
  EXPECT_EQ(properties.Size() % 512, 0);
  const auto& chars = writer.CharactersBinTable();
  const auto& paras = writer.ParagraphsBinTable();
  // The bin tables close one character, two bytes, past the position given to Finish.
  EXPECT_EQ(chars.GetPositions().back(), fc + 2);
  EXPECT_EQ(paras.GetPositions().back(), fc + 2);
  EXPECT_EQ(chars.GetPositions().front(), 2048);
  ASSERT_GE(chars.GetSectorsOffsets().size(), 3u);
  // The last two pages are a character page and then a paragraph page.
  const int64_t pages = properties.Size() / 512;
  // Finish closes the pages still open, characters first. Page numbers count from FirstPageIndex,
  // so of the last two pages the character page is at pages - 2 and the paragraph page at pages -
  // 1.
  EXPECT_EQ(chars.GetSectorsOffsets().back(), (writer.FirstPageIndex() + pages - 2) * 512);
  EXPECT_EQ(paras.GetSectorsOffsets().back(), (writer.FirstPageIndex() + pages - 1) * 512);
  EXPECT_TRUE(std::is_sorted(chars.GetPositions().begin(), chars.GetPositions().end()));
  // No group here was long enough to be moved out of its page.
  EXPECT_EQ(data.Size(), 0);
}

TEST(TdxFKPWriter, TextEndingOnAPageBoundaryIsFollowedDirectlyByThePages) {
  platform::MemoryStream properties, data;
  TdxFKPWriter writer(properties, data);
  writer.WriteTextRun(0);
  writer.WriteParagraph(0, 0);
  writer.Finish(256);  // 2048 + 512
  // 2560 is already a multiple of 512, so rounding up must leave it alone: (2560 + 511) / 512 is
  // still 5, with no empty page in between.
  EXPECT_EQ(writer.FirstPageIndex(), 5);
  EXPECT_EQ(writer.CharactersBinTable().GetSectorsOffsets(), std::vector<int64_t>{5 * 512});
  EXPECT_EQ(writer.ParagraphsBinTable().GetSectorsOffsets(), std::vector<int64_t>{6 * 512});
}

// A group that does not fit its page is stored in the data stream behind a two-byte length, and
// the page keeps a modifier that holds its offset there. Row properties take this route whatever
// their size: the group here has just three bytes.
TEST(TdxFKPWriter, LongParagraphGroupsAndRowPropertiesGoToTheDataStream) {
  platform::MemoryStream properties, data;
  TdxFKPWriter writer(properties, data);
  Bytes huge;  // 520 bytes: more than a page holds for one paragraph
  for (int i = 0; i < 130; ++i) {
    const Bytes spacing = Sprm(0xA413, {static_cast<uint8_t>(i), 0});
    huge.insert(huge.end(), spacing.begin(), spacing.end());
  }
  writer.WriteParagraph(0, 3, huge);
  writer.WriteTableProperties(5, 0, Sprm(0x2416, {1}));
  writer.Finish(6);
  const Bytes& stored = data.Data();
  // Two entries, each with its two-byte length: 2 + 520 for the paragraph and 2 + 3 for the row,
  // 527 bytes in all.
  ASSERT_EQ(stored.size(), 2 + huge.size() + 2 + 3);
  EXPECT_EQ(DocUInt16At(stored, 0), huge.size());
  EXPECT_TRUE(std::equal(huge.begin(), huge.end(), stored.begin() + 2));
  const size_t rowAt = 2 + huge.size();
  EXPECT_EQ(DocUInt16At(stored, rowAt), 3);

  const TdxDocBinaryReader reader(properties.Data());
  // The properties stream opens with the character page, even though no text run was written, so
  // the paragraph page is the second one.
  const auto page = TdxPAPXFormattedDiskPage::FromStream(reader, 512);
  int32_t style = -1;
  Bytes grpprl;
  ASSERT_TRUE(page->GetPapx(page->GetInnerOffset(2048), style, grpprl));
  EXPECT_EQ(style, 3);
  // The style stays in the page, and the 520 bytes of properties shrink to one modifier with the
  // offset 0, where the first entry begins.
  EXPECT_EQ(grpprl, Sprm(0x6645, {0, 0, 0, 0}));
  ASSERT_TRUE(page->GetPapx(page->GetInnerOffset(2058), style, grpprl));
  Bytes rowOffset;
  DocAppendUInt32(rowOffset, static_cast<uint32_t>(rowAt));
  // The row's modifier has an opcode of its own, 0x646B, and points at 2 + 520 = 522.
  EXPECT_EQ(grpprl, Sprm(0x646B, rowOffset));
}

// Unlike paragraph groups, character groups have no way out to the data stream, so one that cannot
// be described by a length byte must fail at once.
TEST(TdxFKPWriter, ACharacterGroupOverAByteLongIsAnInternalError) {
  platform::MemoryStream properties, data;
  TdxFKPWriter writer(properties, data);
  EXPECT_THROW_MESSAGE(writer.WriteTextRun(0, Bytes(256, 0)), EdxRichEditException,
                       u"An internal error occurred");
}

// Writes the modifiers of one run and returns their bytes. The 4 is the font index and the 22 the
// default double font size that the expectations below come back to. The default styles are chosen
// so that neither a style modifier nor a default size is added, and the result holds just what
// AUsed asks for.
Bytes CharacterGrpprl(const TdxCharacterFormattingInfo& AInfo, TdxUsedCharacterFormattingOptions AUsed,
                      int32_t ACharacterStyle = 10, int32_t AParagraphStyle = 1) {
  platform::MemoryStream output;
  TdxDocBinaryWriter writer(output);
  TdxDocCharacterPropertiesActions actions(writer, 4, &AInfo, TdxCharacterFormattingOptions(AUsed), 22);
  actions.CreateCharacterPropertiesModifiers(ACharacterStyle, AParagraphStyle, false);
  return output.Data();
}

// Turns an option into its bit in the mask. The result is cut to 16 bits, so an option numbered 16
// or higher would silently become an empty mask.
constexpr TdxUsedCharacterFormattingOptions Use(CharOption AOption) {
  return static_cast<uint16_t>(1u << static_cast<int>(AOption));
}

TEST(TdxDocCharacterPropertiesActions, WritesWhatTheRunSetsItself) {
  TdxCharacterFormattingInfo info;
  info.SetDoubleFontSize(30);
  // A run of the default character style in "Normal" always carries a size; elsewhere only its own.
  EXPECT_EQ(Opcodes(CharacterGrpprl(info, 0, 10, 0)), std::vector<uint16_t>{0x4A43});
  // The size written is the default 22 and not the 30 in info, because the use bit of the size is
  // not set. The value in info counts only with that bit, as the 30 two checks further on shows.
  EXPECT_EQ(CharacterGrpprl(info, 0, 10, 0), Sprm(0x4A43, {22, 0}));
  EXPECT_TRUE(CharacterGrpprl(info, 0, 10, 1).empty());
  EXPECT_EQ(CharacterGrpprl(info, Use(CharOption::UseDoubleFontSize), 10, 0), Sprm(0x4A43, {30, 0}));
  // A character style other than 10 is written first, as 0x4A30, so that the run's own properties
  // come after it and win over what the style sets.
  EXPECT_EQ(Opcodes(CharacterGrpprl(info, Use(CharOption::UseFontBold), 12)),
            (std::vector<uint16_t>{0x4A30, 0x0835}));

  info.SetFontUnderlineType(TdxRichEditUnderlineType::Single);
  info.SetUnderlineWordsOnly(true);
  // Words-only underlining has no opcode of its own: it is a kind of underline, 2, under the
  // opcode 0x2A3E. With both options used the modifier is written twice, and the second must carry
  // the 2 as well so as not to undo the first.
  EXPECT_EQ(
      CharacterGrpprl(info, Use(CharOption::UseFontUnderlineType) | Use(CharOption::UseUnderlineWordsOnly)),
      (Bytes{0x3E, 0x2A, 2, 0x3E, 0x2A, 2}));
  // Both colours have an alpha of 0, and neither writes shading even though the use bit is set.
  for (TdxAlphaColor color : {0u, 0x00FFFFFFu}) {
    info.SetBackColor(color);
    EXPECT_TRUE(CharacterGrpprl(info, Use(CharOption::UseBackColor)).empty());
  }
  info.SetFontStrikeoutType(TdxRichEditStrikeoutType::None);
  // Single and double strikeout are separate switches in the format, so None has to turn off both,
  // 0x0837 and 0x2A53. With just one of them, the other could still come through from a style.
  EXPECT_EQ(CharacterGrpprl(info, Use(CharOption::UseFontStrikeoutType)),
            (Bytes{0x37, 0x08, 0, 0x53, 0x2A, 0}));
  // One font name sets three fonts, one for each class of characters, so it needs three modifiers.
  EXPECT_EQ(Opcodes(CharacterGrpprl(info, Use(CharOption::UseFontName))),
            (std::vector<uint16_t>{0x4A4F, 0x4A50, 0x4A51}));
  EXPECT_TRUE(
      CharacterGrpprl(info, Use(CharOption::UseStrikeoutColor) | Use(CharOption::UseNoProof)).empty());
}

// The bullet's two modifiers come after the level's own properties. Character style 15 is passed
// in but no 0x4A30 is expected, in contrast to the modifiers of a run.
TEST(TdxDocCharacterPropertiesActions, ListLevelsEndWithThePictureBullet) {
  platform::MemoryStream output;
  TdxDocBinaryWriter writer(output);
  TdxCharacterFormattingInfo info;
  TdxDocListCharacterPropertiesActions actions(
      writer, 0, &info, TdxCharacterFormattingOptions(Use(CharOption::UseFontBold)), 24);
  actions.PictureBulletInformation = TdxDocPictureBulletInformation{false, true, false, 0};
  actions.CreateCharacterPropertiesModifiers(15, 0, false);
  EXPECT_EQ(Opcodes(output.Data()), (std::vector<uint16_t>{0x0835, 0x6887, 0x4888}));
}

// Writes the modifiers of one paragraph and returns their bytes. With AList at -1, no tabs and an
// empty mask the result is empty, so a test sees just what it asked for.
Bytes ParagraphGrpprl(const TdxParagraphFormattingInfo& AInfo, TdxUsedParagraphFormattingOptions AUsed,
                      const TdxTabFormattingInfo* ATabs = nullptr, int32_t AList = -1) {
  const TdxDocumentModelUnitTwipsConverter converter;
  platform::MemoryStream output;
  TdxDocBinaryWriter writer(output);
  TdxDocParagraphPropertiesActions actions(writer, AInfo, TdxParagraphFormattingOptions(AUsed), ATabs,
                                           converter);
  // The list index is a plain field of the actions and has to be set before the modifiers are
  // created.
  actions.NumberingListIndex = AList;
  actions.CreateParagraphPropertyModifiers();
  return output.Data();
}

constexpr TdxUsedParagraphFormattingOptions Use(ParaOption AOption) {
  return 1u << static_cast<int>(AOption);
}

// Multiples are stored in 240ths of a line with code 1: 1.5 * 240 = 360. Fixed heights have code
// 0, and the sign tells them apart: exactly 240 is stored as -240, at least 300 as +300. The
// fraction of 300.7 is dropped.
TEST(TdxDocParagraphPropertiesActions, LineSpacingCodes) {
  const TdxDocumentModelUnitTwipsConverter converter;
  using enum TdxRichEditParagraphLineSpacing;
  const struct {
    TdxRichEditParagraphLineSpacing Type;
    float Value;
    int32_t Line, Multiple;
  } cases[] = {{Multiple, 1.5f, 360, 1},  {Multiple, 1.15f, 276, 1}, {Exactly, 240.0f, -240, 0},
               {AtLeast, 300.7f, 300, 0}, {Double, 2.0f, 480, 1},    {Single, 1.0f, 240, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(TdxDocParagraphPropertiesActions::CalcLineSpacing(c.Type, c.Value, converter), c.Line);
    EXPECT_EQ(TdxDocParagraphPropertiesActions::CalcLineSpacingTypeCode(c.Type), c.Multiple);
  }
}

TEST(TdxDocParagraphPropertiesActions, ListsAndTabs) {
  TdxParagraphFormattingInfo info;
  // -2 writes list 0, which explicitly takes the paragraph out of a list its style may put it in.
  // That differs from -1, which writes nothing.
  EXPECT_EQ(ParagraphGrpprl(info, 0, nullptr, -2), Sprm(0x460B, {0, 0}));
  // A paragraph in a list gets its level first, 0x260A, and then the list, 0x460B.
  EXPECT_EQ(Opcodes(ParagraphGrpprl(info, 0, nullptr, 2)), (std::vector<uint16_t>{0x260A, 0x460B}));
  EXPECT_TRUE(ParagraphGrpprl(info, 0).empty());
  // No more than 64 stops in one modifier, so that its length byte counts them all.
  TdxTabFormattingInfo tabs;
  for (int32_t i = 1; i <= 80; ++i) tabs.Add(TdxTabInfo(i * 100));
  const Bytes grpprl = ParagraphGrpprl(info, 0, &tabs);
  // 197 bytes: the opcode takes 2, the length 1, the counts of removed and added stops 1 each, and
  // each of the 64 stops 3, two for its position and one for its kind. The length byte leaves out
  // the opcode and itself, which gives 194.
  ASSERT_EQ(grpprl.size(), 3u + 2 + 64 * 3);
  EXPECT_EQ(grpprl[2], 2 + 64 * 3);
  EXPECT_EQ(grpprl[4], 64);
}

// The model values the round trip carries; every property is set apart with its use bit.
struct CharacterCase {
  const char* Name;
  // Serves both as the mask given to the writer and as the exact mask expected from the reader.
  CharOption Option;
  std::function<void(TdxCharacterFormattingInfo&)> Set;
};

// Runs ARuns and AParagraphs through the FKP writer, lays the pages into a WordDocument stream
// after the text as the exporter does, and reads them back through the bin tables.
class DocPagesRoundTrip : public testing::Test {
 protected:
  // Item i owns two characters, at 2 * i and 2 * i + 1. Run i starts at the first and paragraph i
  // at the second, which is what Run and Paragraph rely on to find them. Either list may be
  // shorter or empty; the text is as long as the longer one needs.
  void Write(const std::vector<Bytes>& ARuns, const std::vector<Bytes>& AParagraphs) {
    platform::MemoryStream properties, data;
    TdxFKPWriter writer(properties, data);
    int32_t cp = 0;
    for (size_t i = 0; i < std::max(ARuns.size(), AParagraphs.size()); ++i, cp += 2) {
      if (i < ARuns.size()) writer.WriteTextRun(cp, ARuns[i]);
      if (i < AParagraphs.size()) writer.WriteParagraph(cp + 1, 0, AParagraphs[i]);
    }
    writer.Finish(cp);
    // FirstPageIndex depends on where the text ends, so it is read after Finish.
    FMain.assign(static_cast<size_t>(writer.FirstPageIndex() * 512), 0);
    FMain.insert(FMain.end(), properties.Data().begin(), properties.Data().end());
    FData = data.Data();
    platform::MemoryStream table;
    TdxDocBinaryWriter tableWriter(table);
    writer.CharactersBinTable().Write(tableWriter);
    // Both bin tables share one table stream. The size at this point is where the character table
    // ends and the paragraph table starts, and each is read back with its own offset and length.
    const int64_t paragraphsAt = table.Size();
    writer.ParagraphsBinTable().Write(tableWriter);
    FTable = table.Data();
    FMainReader = TdxDocBinaryReader(FMain);
    FTableReader = TdxDocBinaryReader(FTable);
    FDataReader = TdxDocBinaryReader(FData);
    auto chars = TdxBinTable::FromStream(FTableReader, 0, paragraphsAt, FMainReader.Size());
    auto paras =
        TdxBinTable::FromStream(FTableReader, paragraphsAt, table.Size() - paragraphsAt, FMainReader.Size());
    FHelper = std::make_unique<TdxFormattedDiskPageHelper>(FMainReader, std::move(chars), std::move(paras),
                                                           &FDataReader);
  }
  // Run i starts at character 2 * i, that is at byte 4 * i after the start of the text. The
  // container belongs to the helper and may be shared by other runs of the same group, so a test
  // should only read it.
  TdxDocPropertyContainer& Run(int32_t AIndex) {
    return *FHelper->UpdateCharacterProperties(2048 + 4 * AIndex, FFactory);
  }
  // Paragraph i starts one character, two bytes, after run i. The properties are merged into the
  // container passed in, so each call makes a fresh one to keep paragraphs apart.
  std::unique_ptr<TdxDocPropertyContainer> Paragraph(int32_t AIndex) {
    auto container = FFactory.CreatePropertyContainer({});
    FHelper->UpdateParagraphProperties(2048 + 4 * AIndex + 2, *container);
    return container;
  }

  // Declared before FFactory, which is built from it, because members are initialised in the order
  // of their declaration.
  TdxDocumentModelUnitTwipsConverter FConverter;
  TdxDocCommandFactory FFactory{FConverter};
  Bytes FMain, FTable, FData;
  // Members and not locals of Write, because the helper is given the address of FDataReader and
  // uses it after Write has returned.
  TdxDocBinaryReader FMainReader, FTableReader, FDataReader;
  std::unique_ptr<TdxFormattedDiskPageHelper> FHelper;
};

// Each case sets one property with its use bit and must come back with exactly that bit and an
// equal value. Cases such as "not bold" and "automatic colour" check that a property set to its
// off value is still told apart from one not set at all.
TEST_F(DocPagesRoundTrip, EveryCharacterPropertyComesBack) {
  // Mapped apart: colours come back opaque; strikeout colour, strikeout words only and no proof
  // are not written; underline words only only with a single underline; the font comes back
  // as its index in the font table (4 here).
  const std::vector<CharacterCase> cases = {
      {"bold", CharOption::UseFontBold, [](auto& I) { I.SetFontBold(true); }},
      {"not bold", CharOption::UseFontBold, [](auto& I) { I.SetFontBold(false); }},
      {"italic", CharOption::UseFontItalic, [](auto& I) { I.SetFontItalic(true); }},
      {"caps", CharOption::UseAllCaps, [](auto& I) { I.SetAllCaps(true); }},
      {"hidden", CharOption::UseHidden, [](auto& I) { I.SetHidden(true); }},
      {"strike", CharOption::UseFontStrikeoutType,
       [](auto& I) { I.SetFontStrikeoutType(TdxRichEditStrikeoutType::Single); }},
      {"double strike", CharOption::UseFontStrikeoutType,
       [](auto& I) { I.SetFontStrikeoutType(TdxRichEditStrikeoutType::Double); }},
      {"dashed underline", CharOption::UseFontUnderlineType,
       [](auto& I) { I.SetFontUnderlineType(TdxRichEditUnderlineType::Dashed); }},
      {"heavy wave", CharOption::UseFontUnderlineType,
       [](auto& I) { I.SetFontUnderlineType(TdxRichEditUnderlineType::HeavyWave); }},
      {"fore colour", CharOption::UseForeColor, [](auto& I) { I.SetForeColor(0xFF123456); }},
      {"automatic colour", CharOption::UseForeColor, [](auto& I) { I.SetForeColor(0); }},
      {"back colour", CharOption::UseBackColor, [](auto& I) { I.SetBackColor(0xFF654321); }},
      {"underline colour", CharOption::UseUnderlineColor, [](auto& I) { I.SetUnderlineColor(0xFF00FF00); }},
      {"superscript", CharOption::UseScript,
       [](auto& I) { I.SetScript(TdxCharacterFormattingScript::Superscript); }},
      {"subscript", CharOption::UseScript,
       [](auto& I) { I.SetScript(TdxCharacterFormattingScript::Subscript); }},
      {"size", CharOption::UseDoubleFontSize, [](auto& I) { I.SetDoubleFontSize(37); }},
      {"font", CharOption::UseFontName, [](auto& I) { I.SetFontName(u"Arial"); }},
  };
  std::vector<Bytes> runs;
  std::vector<std::unique_ptr<TdxCharacterFormattingInfo>> expected;
  for (const CharacterCase& c : cases) {
    auto info = TdxCharacterFormattingInfo::CreateDefaultItem();
    c.Set(*info);
    // Under the default styles of CharacterGrpprl no default size is added. Otherwise each run
    // would come back with the bit for the size as well.
    runs.push_back(CharacterGrpprl(*info, Use(c.Option)));
    expected.push_back(std::move(info));
  }
  // Long enough to need several pages.
  for (int copy = 0; copy < 3; ++copy)
    for (size_t i = 0; i < cases.size(); ++i) runs.push_back(runs[i]);
  Write(runs, {});
  // The 17 cases and three copies of them make 68 runs. The index modulo the number of cases leads
  // back to the case, so the later copies are checked just like the first.
  for (size_t i = 0; i < runs.size(); ++i) {
    const CharacterCase& c = cases[i % cases.size()];
    SCOPED_TRACE(testing::Message() << c.Name << " " << i);
    TdxDocPropertyContainer& container = Run(static_cast<int32_t>(i));
    ASSERT_NE(container.CharacterInfo, nullptr);
    // Equality and not a test for the bit: a property that turned up uninvited would fail here.
    EXPECT_EQ(container.CharacterInfo->FormattingOptions.Value(), Use(c.Option));
    const TdxCharacterFormattingInfo& source = *expected[i % cases.size()];
    // What is read holds switches as numbers that may refer to a style. Merging with the default
    // item resolves them to the plain values the source has.
    auto merged = TdxDocCharacterFormattingInfo::MergeCharacterFormattingInfo(
        *container.CharacterInfo->FormattingInfo, *TdxCharacterFormattingInfo::CreateDefaultItem());
    // The pages carry an index and no name, so there is nothing to compare with the source, and
    // the case ends here.
    if (c.Option == CharOption::UseFontName) {
      EXPECT_EQ(container.FontFamilyNameIndex, 4);
      continue;
    }
    const auto same = [&](CharOption AOption) {
      switch (AOption) {
        case CharOption::UseFontBold:
          return merged->FontBold() == source.FontBold();
        case CharOption::UseFontItalic:
          return merged->FontItalic() == source.FontItalic();
        case CharOption::UseAllCaps:
          return merged->AllCaps() == source.AllCaps();
        case CharOption::UseHidden:
          return merged->Hidden() == source.Hidden();
        case CharOption::UseFontStrikeoutType:
          return merged->FontStrikeoutType() == source.FontStrikeoutType();
        case CharOption::UseFontUnderlineType:
          return merged->FontUnderlineType() == source.FontUnderlineType();
        case CharOption::UseForeColor:
          return merged->ForeColor() == source.ForeColor();
        case CharOption::UseBackColor:
          return merged->BackColor() == source.BackColor();
        case CharOption::UseUnderlineColor:
          return merged->UnderlineColor() == source.UnderlineColor();
        case CharOption::UseScript:
          return merged->Script() == source.Script();
        case CharOption::UseDoubleFontSize:
          return merged->DoubleFontSize() == source.DoubleFontSize();
        default:
          // A case added to the table without a comparison here fails instead of passing
          // unchecked.
          return false;
      }
    };
    EXPECT_TRUE(same(c.Option));
  }
}

struct ParagraphCase {
  const char* Name;
  // Unlike a character case, a paragraph case may set several properties, so this is a whole mask
  // and not one option.
  TdxUsedParagraphFormattingOptions Used;
  std::function<void(TdxParagraphFormattingInfo&)> Set;
};

// Each case goes into a paragraph of its own and is compared as a whole object, so a property the
// case did not set must come back at its default too.
TEST_F(DocPagesRoundTrip, EveryParagraphPropertyComesBack) {
  // Mapped apart: multiple line spacing in 240ths; border widths in eighths of a point (20
  // twips is 8 of them) and their spacing in points below 32; a first-line indent of type None
  // is written as 0.
  TdxBorderInfo border;
  border.SetStyle(TdxBorderLineStyle::Inset);
  border.SetWidth(20);
  border.SetColor(0xFF336699);
  border.SetOffset(3);
  const std::vector<ParagraphCase> cases = {
      {"centred", Use(ParaOption::UseAlignment),
       [](auto& I) { I.SetAlignment(TdxRichEditParagraphAlignment::Center); }},
      {"justified", Use(ParaOption::UseAlignment),
       [](auto& I) { I.SetAlignment(TdxRichEditParagraphAlignment::Justify); }},
      {"right", Use(ParaOption::UseAlignment),
       [](auto& I) { I.SetAlignment(TdxRichEditParagraphAlignment::Right); }},
      {"indents", Use(ParaOption::UseLeftIndent) | Use(ParaOption::UseRightIndent),
       [](auto& I) {
         I.SetLeftIndent(720);
         // A negative indent checks that the sign survives the two-byte operand.
         I.SetRightIndent(-144);
       }},
      {"hanging", Use(ParaOption::UseFirstLineIndent),
       [](auto& I) {
         I.SetFirstLineIndent(360);
         I.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
       }},
      {"indented", Use(ParaOption::UseFirstLineIndent),
       [](auto& I) {
         I.SetFirstLineIndent(200);
         I.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Indented);
       }},
      {"spacing", Use(ParaOption::UseSpacingBefore) | Use(ParaOption::UseSpacingAfter),
       [](auto& I) {
         I.SetSpacingBefore(120);
         I.SetSpacingAfter(240);
       }},
      {"exactly", Use(ParaOption::UseLineSpacing),
       [](auto& I) {
         I.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Exactly);
         // Stored as -300 with code 0, while the multiple of 1.25 below becomes 1.25 * 240 = 300
         // with code 1. The sign and the code are all that tells the two apart.
         I.SetLineSpacing(300);
       }},
      {"at least", Use(ParaOption::UseLineSpacing),
       [](auto& I) {
         I.SetLineSpacingType(TdxRichEditParagraphLineSpacing::AtLeast);
         I.SetLineSpacing(250);
       }},
      {"multiple", Use(ParaOption::UseLineSpacing),
       [](auto& I) {
         I.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Multiple);
         I.SetLineSpacing(1.25f);
       }},
      {"double", Use(ParaOption::UseLineSpacing),
       [](auto& I) {
         I.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Double);
         // Stored as 480 with code 1, the same form as a multiple, and it still has to come back
         // as the type Double.
         I.SetLineSpacing(2.0f);
       }},
      {"flags",
       Use(ParaOption::UseKeepWithNext) | Use(ParaOption::UseKeepLinesTogether) |
           Use(ParaOption::UsePageBreakBefore) | Use(ParaOption::UseWidowOrphanControl) |
           Use(ParaOption::UseSuppressHyphenation) | Use(ParaOption::UseSuppressLineNumbers) |
           Use(ParaOption::UseContextualSpacing) | Use(ParaOption::UseBeforeAutoSpacing) |
           Use(ParaOption::UseAfterAutoSpacing),
       [](auto& I) {
         I.SetKeepWithNext(true);
         I.SetKeepLinesTogether(true);
         I.SetPageBreakBefore(true);
         // The one flag of this group written as off, so that a reader that merely turns on what
         // it meets would be noticed.
         I.SetWidowOrphanControl(false);
         I.SetSuppressHyphenation(true);
         I.SetSuppressLineNumbers(true);
         I.SetContextualSpacing(true);
         I.SetBeforeAutoSpacing(true);
         I.SetAfterAutoSpacing(true);
       }},
      {"outline", Use(ParaOption::UseOutlineLevel), [](auto& I) { I.SetOutlineLevel(3); }},
      {"body text", Use(ParaOption::UseOutlineLevel), [](auto& I) { I.SetOutlineLevel(0); }},
      {"shading", Use(ParaOption::UseBackColor), [](auto& I) { I.SetBackColor(0xFFCCDDEE); }},
      {"borders",
       Use(ParaOption::UseTopBorder) | Use(ParaOption::UseLeftBorder) | Use(ParaOption::UseBottomBorder) |
           Use(ParaOption::UseRightBorder),
       [&border](auto& I) {
         I.SetTopBorder(border);
         I.SetLeftBorder(border);
         I.SetBottomBorder(border);
         I.SetRightBorder(border);
       }},
  };
  std::vector<Bytes> paragraphs;
  std::vector<std::unique_ptr<TdxParagraphFormattingInfo>> expected;
  for (const ParagraphCase& c : cases) {
    expected.push_back(std::make_unique<TdxParagraphFormattingInfo>());
    c.Set(*expected.back());
    paragraphs.push_back(ParagraphGrpprl(*expected.back(), c.Used));
  }
  // Tabs and a frame ride on the last paragraph.
  TdxTabFormattingInfo tabs;
  tabs.Add(TdxTabInfo(720, TdxRichEditTabAlignmentType::Decimal, TdxRichEditTabLeaderType::Dots));
  tabs.Add(TdxTabInfo(1440, TdxRichEditTabAlignmentType::Left, TdxRichEditTabLeaderType::None, true));
  TdxParagraphFrameFormattingInfo frame;
  frame.SetTextWrapType(TdxParagraphFrameTextWrapType::NotBeside);
  frame.SetHeight(400);
  frame.SetHorizontalRule(TdxParagraphFrameHorizontalRule::AtLeast);
  frame.SetWidth(3000);
  frame.SetX(100);
  frame.SetY(-200);
  frame.SetHorizontalPositionType(TdxParagraphFrameHorizontalPositionType::Margin);
  frame.SetVerticalPositionType(TdxParagraphFrameVerticalPositionType::Paragraph);
  {
    platform::MemoryStream output;
    TdxDocBinaryWriter writer(output);
    TdxParagraphFormattingInfo plain;
    // The option mask is empty, so the modifiers in this group come from the tabs and the frame
    // alone.
    TdxDocParagraphPropertiesActions actions(writer, plain, TdxParagraphFormattingOptions(), &tabs,
                                             FConverter);
    // The frame is handed over by pointer before the modifiers are created, and it has to stay
    // alive until then.
    actions.FrameProperties = &frame;
    actions.CreateParagraphPropertyModifiers();
    paragraphs.push_back(output.Data());
  }
  Write({}, paragraphs);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    const auto container = Paragraph(static_cast<int32_t>(i));
    ASSERT_NE(container->ParagraphInfo, nullptr);
    // With several bits in one case, this also catches a modifier that is read into the wrong
    // property.
    EXPECT_EQ(container->ParagraphInfo->FormattingOptions.Value(), cases[i].Used);
    EXPECT_TRUE(container->ParagraphInfo->FormattingInfo->Equals(*expected[i]));
  }
  // The extra paragraph follows the last case, so its index equals the number of cases.
  const auto last = Paragraph(static_cast<int32_t>(cases.size()));
  EXPECT_TRUE(last->ParagraphInfo->Tabs->Equals(tabs));
  ASSERT_NE(last->FrameInfo, nullptr);
  EXPECT_TRUE(last->FrameInfo->FormattingInfo->Equals(frame));
}

}  // namespace
