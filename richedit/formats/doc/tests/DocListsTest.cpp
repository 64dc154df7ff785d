// Numbering in DOC files: list levels, definitions and overrides byte by byte, their import into
// the model's lists, their export, and whole documents with lists saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "richedit/formats/doc/DocLists.h"
#include "richedit/formats/doc/DocStyleSheet.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using namespace docdocument;
using F = TdxRichEditNumberingFormat;

const char16_t* const kListsInvalid = u"Invalid Doc file";

void Add32(Bytes& AData, int32_t AValue) { DocAppendUInt32(AData, static_cast<uint32_t>(AValue)); }
void Add16(Bytes& AData, int32_t AValue) { DocAppendUInt16(AData, static_cast<uint16_t>(AValue)); }

// A level record under construction, written out by LevelBytes. The defaults describe a decimal
// level that starts at 1, with no number text and no placeholders, so a test names just the fields
// it is about.
struct TLevelBytes {
  int32_t Start = 1;
  uint8_t Nfc = 0;
  uint8_t Flags = 0;
  std::vector<uint8_t> Nums;
  uint8_t Follow = 0;
  std::u16string Text;
  uint8_t RestartLimit = 0;

  // The setters return the object itself so that calls chain in one expression. On the temporary
  // from Lvl() the result must be copied or used before that expression ends; a reference kept
  // longer would dangle.
  TLevelBytes& WithStart(int32_t AValue) {
    Start = AValue;
    return *this;
  }
  TLevelBytes& WithNfc(uint8_t AValue) {
    Nfc = AValue;
    return *this;
  }
  TLevelBytes& WithFlags(uint8_t AValue) {
    Flags = AValue;
    return *this;
  }
  TLevelBytes& WithNums(std::vector<uint8_t> AValue) {
    Nums = std::move(AValue);
    return *this;
  }
  TLevelBytes& WithFollow(uint8_t AValue) {
    Follow = AValue;
    return *this;
  }
  TLevelBytes& WithText(std::u16string AValue) {
    Text = std::move(AValue);
    return *this;
  }
};
TLevelBytes Lvl() { return TLevelBytes(); }

// One LVL record: the fixed part, empty groups and the number text.
Bytes LevelBytes(const TLevelBytes& ALevel) {
  // The fixed part is 28 bytes: the start at 0, the format code at 4, flags at 5, nine placeholder
  // positions at 6, the follow byte at 15, group sizes at 24 and 25, the restart limit at 26. The
  // text length is at 28, in characters, and the text at 30. Tests below patch and check some of
  // these offsets, so a change here breaks them.
  Bytes result;
  Add32(result, ALevel.Start);
  result.push_back(ALevel.Nfc);
  result.push_back(ALevel.Flags);
  for (size_t i = 0; i < 9; ++i) result.push_back(i < ALevel.Nums.size() ? ALevel.Nums[i] : 0);
  result.push_back(ALevel.Follow);
  Add32(result, 0);
  Add32(result, 0);
  result.push_back(0);  // cbGrpprlChpx
  result.push_back(0);  // cbGrpprlPapx
  result.push_back(ALevel.RestartLimit);
  result.push_back(0);
  Add16(result, static_cast<int32_t>(ALevel.Text.size()));
  for (char16_t c : ALevel.Text) Add16(result, c);
  return result;
}

std::unique_ptr<TdxDocListLevel> ReadLevel(const Bytes& ABytes) {
  TdxDocBinaryReader reader(ABytes);
  return TdxDocListLevel::FromStream(reader);
}

Bytes WriteLevel(const TdxDocListLevel& ALevel) {
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  ALevel.Write(writer);
  return stream.Data();
}

TEST(DocListLevelTest, FixedFieldsReadAndWriteAsTheFormatAsks) {
  struct Case {
    const char* Name;
    TLevelBytes Level;
    F Format;
    int32_t Start;
    uint8_t WrittenNfc;
  };
  const Case cases[] = {
      {"decimal", Lvl().WithStart(3).WithNfc(0), F::Decimal, 3, 0},
      {"an unknown code reads decimal", Lvl().WithNfc(40), F::Decimal, 1, 0},
      {"a code past the table reads decimal", Lvl().WithNfc(77), F::Decimal, 1, 0},
      {"none keeps 255", Lvl().WithNfc(255), F::None, 1, 255},
      {"lower roman", Lvl().WithNfc(2), F::LowerRoman, 1, 2},
      {"a negative start reads 0", Lvl().WithStart(-5).WithNfc(4), F::LowerLetter, 0, 4},
  };
  for (const Case& c : cases) {
    const auto level = ReadLevel(LevelBytes(c.Level));
    EXPECT_EQ(level->FListLevelProperties.FNumberingFormat, c.Format) << c.Name;
    EXPECT_EQ(level->FListLevelProperties.FStart, c.Start) << c.Name;
    // A fresh level is written from the expected format, not the level just read, so codes 40 and
    // 77, which read as Decimal, come out as 0. The format and its file code are separate fields
    // and both are set. Byte 4 of the record is the code.
    TdxDocListLevel written;
    written.FListLevelProperties.FNumberingFormat = c.Format;
    written.FListLevelProperties.FNumberingFormatCode = DocNumberingFormatCode(c.Format);
    EXPECT_EQ(WriteLevel(written)[4], c.WrittenNfc) << c.Name;
  }
  // Alignment, separator and flags.
  const auto level = ReadLevel(LevelBytes(Lvl().WithFlags(0x02 | 0x04 | 0x08 | 0x40).WithFollow(1)));
  const TdxDocListLevelProperties& p = level->FListLevelProperties;
  EXPECT_EQ(p.FAlignment, TdxListNumberAlignment::Right);
  EXPECT_TRUE(p.FConvertPreviousLevelNumberingToDecimal);
  EXPECT_TRUE(p.FRestartAfterLevelLimit);
  EXPECT_TRUE(p.FLegacy);
  EXPECT_EQ(p.FSeparator, u' ');
  EXPECT_EQ(WriteLevel(*level), LevelBytes(Lvl().WithFlags(0x02 | 0x04 | 0x08 | 0x40).WithFollow(1)));
  EXPECT_EQ(ReadLevel(LevelBytes(Lvl().WithFollow(2)))->FListLevelProperties.FSeparator, Char(0));

  // Starts that do not fit are written as 0.
  for (const int32_t start : {-3, 65535}) {
    TdxDocListLevel written;
    written.FListLevelProperties.FStart = start;
    const Bytes bytes = WriteLevel(written);
    EXPECT_EQ(DocInt32At(bytes, 0), 0) << start;
  }
}

// In the file a placeholder is a single character whose code is the level, located by a position
// counted from 1; in the model it is "%level:s", and a literal percent is doubled. In the first
// case characters 1 and 3 are codes 0 and 1, so positions {1, 3} turn the text into "%0:s.%1:s)".
TEST(DocListLevelTest, NumberTextsBecomeDisplayFormatsAndBack) {
  struct Case {
    std::u16string Text;
    std::vector<uint8_t> Nums;
    std::u16string Format;
  };
  const Case cases[] = {
      {std::u16string(u"\u0000.\u0001)", 4), {1, 3}, u"%0:s.%1:s)"},
      {u"100%", {}, u"100%%"},
      {u"\u0002", {1}, u"%2:s"},
      {std::u16string(u"Step \u0000 of \u0000", 11), {6, 11}, u"Step %0:s of %0:s"},
  };
  for (const Case& c : cases) {
    const auto level = ReadLevel(LevelBytes(Lvl().WithNums(c.Nums).WithText(c.Text)));
    EXPECT_EQ(platform::ToUtf8(level->GetDisplayFormatString()), platform::ToUtf8(c.Format));
    TdxDocListLevel written;
    written.SetDisplayFormatString(c.Format);
    EXPECT_EQ(written.FDisplayTextPlaceHolder, c.Text);
    std::array<uint8_t, 9> nums{};
    std::copy(c.Nums.begin(), c.Nums.end(), nums.begin());
    EXPECT_EQ(written.GetPlaceHolderIndices(), nums) << platform::ToUtf8(c.Format);
  }
  // Placeholder positions that go backwards or past the text end the placeholders.
  EXPECT_EQ(platform::ToUtf8(
                ReadLevel(LevelBytes(Lvl().WithNums({2, 1}).WithText(u"a\u0001")))->GetDisplayFormatString()),
            "a%1:s");
  EXPECT_EQ(
      platform::ToUtf8(ReadLevel(LevelBytes(Lvl().WithNums({9}).WithText(u"ab")))->GetDisplayFormatString()),
      "ab");
  // A malformed placeholder is kept as text; digits that form no number give character 1.
  TdxDocListLevel odd;
  odd.SetDisplayFormatString(u"%x:s %99999999:s");
  EXPECT_EQ(odd.FDisplayTextPlaceHolder, std::u16string(u"%x:s \u0001"));
  // The kept "%x:s" fills characters 1 to 4 and the space is 5, so the first placeholder is
  // character 6.
  EXPECT_EQ(odd.GetPlaceHolderIndices()[0], 6);
}

TEST(DocListLevelTest, ANumberTextPastTheStreamReadsEmpty) {
  Bytes bytes = LevelBytes(Lvl().WithText(u"ab"));
  // Offset 28 is the text length; it now promises 500 characters where two follow. This is
  // tolerated with an empty text, while the cut at byte 20 below falls inside the 28-byte fixed
  // part and throws.
  Put16(bytes, 28, 500);
  const auto level = ReadLevel(bytes);
  EXPECT_TRUE(level->FDisplayTextPlaceHolder.empty());
  // A cut fixed part is a damaged file.
  const Bytes cut(bytes.begin(), bytes.begin() + 20);
  EXPECT_THROW_MESSAGE(ReadLevel(cut), EdxRichEditArgumentException, kListsInvalid);
}

TEST(DocListLevelTest, GroupsLongerThanTheirSizeByteAreLeftOut) {
  TdxDocListLevel level;
  // 300 does not fit the size byte and would be stored as 300 - 256 = 44, leaving a reader to take
  // the remaining bytes for the paragraph group. The writer drops the whole group and stores 0,
  // which keeps the paragraph group readable.
  level.FCharacterUPX.assign(300, 0x11);
  level.FParagraphUPX = {1, 2, 3};
  const Bytes bytes = WriteLevel(level);
  EXPECT_EQ(bytes[24], 0);  // character group size
  EXPECT_EQ(bytes[25], 3);  // paragraph group size
  const auto back = ReadLevel(bytes);
  EXPECT_TRUE(back->FCharacterUPX.empty());
  EXPECT_EQ(back->FParagraphUPX, (Bytes{1, 2, 3}));
}

// A PlfLst of lists, each (id, simple) with its levels.
Bytes ListTable(const std::vector<std::pair<int32_t, bool>>& ALists, const TLevelBytes& ALevel = {}) {
  // A 2-byte count, then one 28-byte definition per list, and the levels of all lists together
  // after the last definition. ALevel is repeated for each level, so lists differ by identifier
  // and level count alone.
  Bytes result;
  Add16(result, static_cast<int32_t>(ALists.size()));
  for (const auto& [id, simple] : ALists) {
    Add32(result, id);
    Add32(result, 0);
    for (int i = 0; i < 9; ++i) Add16(result, 4095);
    result.push_back(simple ? 1 : 0);
    result.push_back(0);
  }
  // Levels go in the order of the definitions: one for a simple list, nine otherwise. The level
  // records name no list, so a reader can tell their owner only by counting.
  for (const auto& [id, simple] : ALists)
    for (int i = 0; i < (simple ? 1 : 9); ++i) {
      const Bytes level = LevelBytes(ALevel);
      result.insert(result.end(), level.begin(), level.end());
    }
  return result;
}

TEST(DocListFormatInformationTest, SimpleListsHoldOneLevelAndTheTableWritesBackAsRead) {
  const Bytes table =
      ListTable({{7, true}, {9, false}}, Lvl().WithNfc(1).WithNums({1}).WithText(std::u16string(1, 0)));
  TdxDocBinaryReader reader(table);
  const auto info = TdxDocListFormatInformation::FromStream(reader, 0, static_cast<int64_t>(table.size()));
  ASSERT_EQ(info->FListData.size(), 2u);
  EXPECT_EQ(info->FListData[0]->FListFormatting.FListIdentifier, 7);
  EXPECT_TRUE(info->FListData[0]->FListFormatting.FSimpleList);
  EXPECT_EQ(info->FListData[0]->FLevelsFormatting.size(), 1u);
  EXPECT_EQ(info->FListData[1]->FLevelsFormatting.size(), 9u);
  // The ten levels take 32 bytes each, so the table is 2 + 2 * 28 + 320 = 378 bytes. Ending
  // exactly there shows that one level was read for the simple list and nine for the other.
  EXPECT_EQ(reader.Position(), static_cast<int64_t>(table.size()));
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  info->Write(writer);
  EXPECT_EQ(stream.Data(), table);

  // No lists: nothing read, nothing written.
  const auto none = TdxDocListFormatInformation::FromStream(reader, 0, 0);
  EXPECT_TRUE(none->FListData.empty());
  platform::MemoryStream empty;
  TdxDocBinaryWriter emptyWriter(empty);
  none->Write(emptyWriter);
  EXPECT_EQ(empty.Size(), 0);
}

TEST(DocListFormatInformationTest, CountsTheStreamCannotHoldAreRefused) {
  // 32,767 lists announced over a few bytes; a negative count.
  for (const int32_t count : {32767, -1}) {
    // 32,767 definitions of 28 bytes would need 917,476 bytes where 40 exist, so the count has to
    // be refused before memory or loops depend on it. Add16 keeps the low 16 bits, which turns -1
    // into FF FF.
    Bytes table;
    Add16(table, count);
    table.resize(40, 0);
    TdxDocBinaryReader reader(table);
    EXPECT_THROW_MESSAGE(TdxDocListFormatInformation::FromStream(reader, 0, 40), EdxRichEditArgumentException,
                         kListsInvalid);
  }
  // Override counts likewise.
  Bytes overrides;
  // The override count is 32 bits wide; times 16 bytes it exceeds the 32-bit range, so a check has
  // to multiply in 64 bits or divide the space that is left.
  Add32(overrides, 0x7FFFFFFF);
  overrides.resize(32, 0);
  TdxDocBinaryReader reader(overrides);
  EXPECT_THROW_MESSAGE(TdxDocListOverrideFormatInformation::FromStream(reader, 0, 32),
                       EdxRichEditArgumentException, kListsInvalid);
}

// One level override. The low four bits of Flags are the level, 0x10 says that the start is
// overridden and 0x20 that a level record follows. WithLevel must agree with 0x20, or the bytes
// after this entry are read at the wrong place.
struct TOverrideLevelBytes {
  int32_t StartAt;
  uint32_t Flags;
  bool WithLevel;
};

// Builds a table with one override: a 4-byte count, a 16-byte entry whose level count is its byte
// 12, then a 4-byte character position and the level entries from offset 24.
Bytes OverrideTable(int32_t AListId, const std::vector<TOverrideLevelBytes>& ALevels) {
  Bytes result;
  Add32(result, 1);
  Add32(result, AListId);
  Add32(result, 0);
  Add32(result, 0);
  result.push_back(static_cast<uint8_t>(ALevels.size()));
  result.insert(result.end(), {0, 0, 0});
  Add32(result, 0);  // cp
  for (const TOverrideLevelBytes& level : ALevels) {
    Add32(result, level.StartAt);
    Add32(result, static_cast<int32_t>(level.Flags));
    if (level.WithLevel) {
      const Bytes lvl =
          LevelBytes(Lvl().WithStart(20).WithNfc(3).WithNums({1}).WithText(std::u16string(1, 0)));
      result.insert(result.end(), lvl.begin(), lvl.end());
    }
  }
  return result;
}

TEST(DocListOverrideFormatInformationTest, LevelOverridesReadAndWriteTheirStartsAsTheFormatAsks) {
  const Bytes table = OverrideTable(5, {{4, 0x10 | 1, false}, {7, 0x10 | 0x20 | 2, true}});
  TdxDocBinaryReader reader(table);
  auto info = TdxDocListOverrideFormatInformation::FromStream(reader, 0, static_cast<int64_t>(table.size()));
  ASSERT_EQ(info->FListFormatOverrideData.size(), 1u);
  const auto& levels = info->FListFormatOverrideData[0].FLevelFormatOverrideData;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].FOverriddenLevel, 1);
  EXPECT_TRUE(levels[0].FOverrideStart);
  EXPECT_FALSE(levels[0].FOverrideFormatting);
  EXPECT_EQ(levels[1].FOverriddenLevel, 2);
  ASSERT_NE(levels[1].FOverrideLevelFormatting, nullptr);
  EXPECT_EQ(levels[1].FOverrideLevelFormatting->FListLevelProperties.FStart, 20);

  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  info->Write(writer, false);
  Bytes expected = table;
  // The level entries start at 24. The first takes 8 bytes, so the second is at 20 + 4 + 8 = 32,
  // and its start of 7 becomes 0 while the start of 20 in its own level record remains.
  Put32(expected, 20 + 4 + 8, 0);  // a start with formatting is written 0
  EXPECT_EQ(stream.Data(), expected);

  // Not tied to any paragraph: the override loses its levels unless that is allowed.
  info->FListFormatOverrideData[0].FCharacterPosition = -1;
  platform::MemoryStream unlinked;
  TdxDocBinaryWriter unlinkedWriter(unlinked);
  info->Write(unlinkedWriter, false);
  // What is left is the count, the entry and its position, 24 bytes. Offset 16 is the entry's
  // level count (4 + 12), which must drop to 0 with the levels, or a reader would look for them.
  EXPECT_EQ(unlinked.Size(), 4 + 16 + 4);
  EXPECT_EQ(unlinked.Data()[16], 0);
}

// A document of paragraphs "a".."e" read from a DOC whose table stream carries the given list
// structures (put into a file saved by the writer).
class DocListsImportTest : public TdxDocDocumentTest {
 protected:
  // Saves a small document, appends both tables to the end of its table stream and points the file
  // header at them. Appending leaves the offsets of everything already in the stream valid. An
  // empty table gets the size 0, which reads as absent.
  Bytes WithLists(const Bytes& ALists, const Bytes& AOverrides) {
    TdxDocumentModel source;
    LoadRtf(source, "{\\rtf1 a\\par b\\par c\\par}");
    Streams streams = ReadStreams(SaveDoc(source));
    Bytes& table = streams[u"1Table"];
    Bytes& main = streams[u"WordDocument"];
    const auto put = [&](uint32_t AIndex, const Bytes& AData) {
      // Pair AIndex of the FibRgFcLcb97 after csw, rgW, cslw, rgLw and cbRgFcLcb.
      const size_t at = 32 + 2 + 28 + 2 + 88 + 2 + 8 * AIndex;
      // The fixed parts add up to 154, so pair 73 is at 154 + 584 = 738 with its size at 742. The
      // offset must be taken before the insert below, while the table's size is still where the
      // new data will begin.
      Put32(main, at, static_cast<uint32_t>(table.size()));
      Put32(main, at + 4, static_cast<uint32_t>(AData.size()));
      table.insert(table.end(), AData.begin(), AData.end());
    };
    put(73, ALists);
    put(74, AOverrides);
    return PackStreams(streams);
  }
};

TEST_F(DocListsImportTest, DefinitionsAndOverridesBecomeTheModelsLists) {
  // All levels are bullets, format code 23, starting at 2. The repeated list 7 still owns a level
  // record between those of the other two, so its bytes have to be passed over although it makes
  // no list.
  const Bytes lists =
      ListTable({{7, false}, {7, true}, {3, true}}, Lvl().WithStart(2).WithNfc(23).WithText(u"\u2022"));
  const Bytes overrides = OverrideTable(7, {{9, 0x10 | 1, false}, {0, 0x20 | 12, true}, {0, 0x20 | 3, true}});
  TdxDocumentModel model;
  LoadDoc(model, WithLists(lists, overrides));
  // The repeated identifier is skipped.
  ASSERT_EQ(model.AbstractNumberingLists()->Count(), 2);
  EXPECT_EQ(model.AbstractNumberingLists()->GetItem(0)->GetId(), 7);
  EXPECT_EQ(model.AbstractNumberingLists()->GetItem(1)->GetId(), 3);
  ASSERT_EQ(model.NumberingLists()->Count(), 1);
  const TdxNumberingList& list = *model.NumberingLists()->GetItem(0);
  EXPECT_EQ(list.AbstractNumberingListIndex(), 0);
  EXPECT_TRUE(list.OwnLevels().GetItem(1)->OverrideStart());
  EXPECT_EQ(list.OwnLevels().GetItem(1)->NewStart(), 9);
  // Level 12 does not exist: ignored. Level 3 gets the override's own formatting.
  EXPECT_NE(dynamic_cast<const TdxOverrideListLevel*>(list.OwnLevels().GetItem(3)), nullptr);
  EXPECT_EQ(list.OwnLevels().GetItem(3)->ListLevelProperties()->Format(), F::UpperLetter);
  EXPECT_EQ(list.OwnLevels().GetItem(3)->ListLevelProperties()->Start(), 20);
  // Bullets: format Bullet, each with a template code of its own.
  std::set<int32_t> codes;
  const TdxAbstractNumberingList& bullets = *model.AbstractNumberingLists()->GetItem(0);
  for (int32_t i = 0; i < 9; ++i) {
    const TdxListLevelProperties& level = *bullets.OwnLevels().GetItem(i)->ListLevelProperties();
    EXPECT_EQ(level.Format(), F::Bullet);
    EXPECT_EQ(level.Start(), 2);
    EXPECT_NE(level.TemplateCode(), 0);
    codes.insert(level.TemplateCode());
  }
  EXPECT_EQ(codes.size(), 9u);
}

TEST_F(DocListsImportTest, AnOverrideOfAnUnknownListMakesNoList) {
  TdxDocumentModel model;
  LoadDoc(model, WithLists(ListTable({{7, true}}), OverrideTable(8, {})));
  EXPECT_EQ(model.AbstractNumberingLists()->Count(), 1);
  EXPECT_EQ(model.NumberingLists()->Count(), 0);
}

TEST_F(DocListsImportTest, ListStructuresTheTableStreamCannotHoldAreADamagedFile) {
  Bytes lists;
  Add16(lists, 32767);
  lists.resize(64, 0);
  TdxDocumentModel model;
  EXPECT_THROW_MESSAGE(LoadDoc(model, WithLists(lists, {})), EdxRichEditArgumentException, kListsInvalid);
}

// --- documents saved and read back --------------------------------------------------------

// Every list of a document: definitions by identifier, overrides in order, and which list and
// level each paragraph of the main text is in.
std::string DescribeLists(TdxDocumentModel& AModel) {
  // Gives the lists as text, so that one string comparison covers their properties and their use
  // by paragraphs. It names definitions by identifier rather than index, because saving orders
  // them by identifier and so can change their indexes.
  std::ostringstream out;
  auto level = [&](const TdxAbstractListLevel& ALevel) {
    const TdxListLevelProperties& p = *ALevel.ListLevelProperties();
    out << " [" << static_cast<int>(p.Format()) << ' ' << p.Start() << ' ' << Utf8(p.DisplayFormatString())
        << ' ' << static_cast<int>(p.Alignment()) << ' ' << static_cast<int>(p.Separator()) << ' '
        << p.ConvertPreviousLevelNumberingToDecimal() << p.Legacy() << ' ' << p.RelativeRestartLevel() << ' '
        << p.SuppressRestart() << " li" << ALevel.ParagraphProperties()->LeftIndent() << " b"
        << ALevel.CharacterProperties()->FontBold() << ']';
  };
  const TdxAbstractNumberingListCollection& abstractLists = *AModel.AbstractNumberingLists();
  std::vector<int32_t> order;
  for (int32_t i = 0; i < abstractLists.Count(); ++i) order.push_back(i);
  // Identifiers must differ within a document: std::sort leaves the order of equal ones open, and
  // two equal documents could then be described differently.
  std::sort(order.begin(), order.end(), [&](int32_t A, int32_t B) {
    return abstractLists.GetItem(A)->GetId() < abstractLists.GetItem(B)->GetId();
  });
  for (int32_t i : order) {
    const TdxAbstractNumberingList& list = *abstractLists.GetItem(i);
    out << "abstract " << list.GetId() << ':';
    for (int32_t k = 0; k < 9; ++k) level(*list.OwnLevels().GetItem(k));
    out << '\n';
  }
  const TdxNumberingListCollection& lists = *AModel.NumberingLists();
  // Lists are described in the collection's own order, not sorted, since paragraphs refer to them
  // by index and a save must leave those indexes alone.
  for (int32_t i = 0; i < lists.Count(); ++i) {
    const TdxNumberingList& list = *lists.GetItem(i);
    out << "list on " << list.AbstractNumberingList()->GetId() << ':';
    for (int32_t k = 0; k < 9; ++k) {
      const TdxAbstractListLevel& own = *list.OwnLevels().GetItem(k);
      if (dynamic_cast<const TdxOverrideListLevel*>(&own) != nullptr) {
        out << " " << k << " own" << own.OverrideStart();
        level(own);
      } else if (own.OverrideStart()) {
        out << " " << k << " start " << own.NewStart();
      }
    }
    out << '\n';
  }
  const auto& paragraphs = *static_cast<TdxPieceTable*>(AModel.MainPieceTable())->Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const auto& paragraph = static_cast<const TdxParagraph&>(*paragraphs.GetItem(i));
    out << "p" << i << ' ' << paragraph.NumberingListIndex() << '/' << paragraph.GetListLevelIndex() << '\n';
  }
  return out.str();
}

TdxAbstractNumberingList& AddAbstract(TdxDocumentModel& AModel, int32_t AId) {
  auto list = std::make_unique<TdxAbstractNumberingList>(&AModel);
  list->SetId(AId);
  // The reference is taken before the move, which leaves the pointer null; the object itself stays
  // where it is and is passed on to the model.
  TdxAbstractNumberingList& result = *list;
  AModel.AddAbstractNumberingListUsingHistory(std::move(list));
  return result;
}

void SetLevel(TdxAbstractListLevel& ALevel, F AFormat, const String& AText, int32_t AStart, int32_t AIndent) {
  TdxListLevelProperties& p = *ALevel.ListLevelProperties();
  p.SetFormat(AFormat);
  p.SetDisplayFormatString(AText);
  p.SetStart(AStart);
  ALevel.ParagraphProperties()->SetLeftIndent(AIndent);
}

// Paragraphs 0-1 bulleted, 2-4 a numbered list of three levels, 5 the same definition with a
// restart and an override of its own, 6 outside lists.
void BuildListDocument(TdxDocumentModel& AModel) {
  LoadRtf(AModel, "{\\rtf1 one\\par two\\par three\\par four\\par five\\par six\\par seven\\par}");
  // The numbered definition gets index 0 and identifier 7, the bullets index 1 and identifier 3.
  // Sorting by identifier on a save reverses them, so a reader that mixed up index and identifier
  // would be noticed.
  TdxAbstractNumberingList& numbered = AddAbstract(AModel, 7);
  TdxAbstractNumberingList& bullets = AddAbstract(AModel, 3);
  for (int32_t k = 0; k < 9; ++k) {
    SetLevel(*bullets.OwnLevels().GetItem(k), F::Bullet, u"\u2022", 1, 360 * (k + 1));
    // Levels differ in start and indent, so swapped levels show up: level 2 starts at 3 with an
    // indent of 2160. "100%%" sends a doubled percent through the number text next to two
    // placeholders.
    SetLevel(*numbered.OwnLevels().GetItem(k), k == 1 ? F::LowerLetter : F::Decimal,
             k == 0 ? String(u"%0:s.") : String(u"%0:s.%1:s) 100%%"), k + 1, 720 * (k + 1));
  }
  numbered.OwnLevels().GetItem(1)->ListLevelProperties()->SetAlignment(TdxListNumberAlignment::Center);
  numbered.OwnLevels().GetItem(2)->ListLevelProperties()->SetRelativeRestartLevel(1);
  numbered.OwnLevels().GetItem(2)->ListLevelProperties()->SetSeparator(u' ');
  numbered.OwnLevels().GetItem(0)->CharacterProperties()->SetFontBold(true);
  // List 0 uses definition 1, the bullets; list 1 and the restarted list 2 both use definition 0.
  // The second constructor argument is the definition's index, so the definitions are added first.
  AModel.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&AModel, 1));
  AModel.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&AModel, 0));
  auto restarted = std::make_unique<TdxNumberingList>(&AModel, 0);
  restarted->OwnLevels().GetItem(0)->SetOverrideStart(true);
  restarted->OwnLevels().GetItem(0)->SetNewStart(5);
  auto own = std::make_unique<TdxOverrideListLevel>(&AModel);
  SetLevel(*own, F::UpperRoman, u"(%1:s)", 3, 1440);
  // Level 1 both brings its own formatting and overrides the start. Its start lies in the level's
  // own properties, 3 here, whereas level 0 keeps its definition's formatting and carries 5 as
  // NewStart.
  own->SetOverrideStart(true);
  restarted->SetLevel(1, std::move(own));
  AModel.AddNumberingListUsingHistory(std::move(restarted));
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  // Pairs of list index and level for paragraphs 0 to 5. Paragraph 2 is in list 1 at level 0 and
  // paragraph 5 in list 2 at level 1, the level with its own formatting; paragraph 6 gets none.
  const int32_t placement[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}};
  for (int32_t i = 0; i < 6; ++i)
    table.AddNumberingListToParagraph(static_cast<TdxParagraph&>(*table.Paragraphs()->GetItem(i)),
                                      placement[i][0], placement[i][1]);
}

TEST_F(TdxDocDocumentTest, ListsComeBackEqualAfterASave) {
  TdxDocumentModel source;
  BuildListDocument(source);
  const std::string expected = DescribeLists(source);
  TdxDocumentModel target;
  LoadDoc(target, SaveDoc(source));
  EXPECT_EQ(DescribeLists(target), expected);
  // Paragraph 3 is at level 1, whose text contains the numbers of levels 0 and 1, so equal texts
  // need the right counting as well as equal list properties.
  EXPECT_EQ(Utf8(static_cast<TdxParagraph*>(target.MainPieceTable()->Paragraphs()->GetItem(3))
                     ->GetNumberingListText()),
            Utf8(static_cast<TdxParagraph*>(source.MainPieceTable()->Paragraphs()->GetItem(3))
                     ->GetNumberingListText()));
  // And once more: a file we wrote reads as it was written.
  TdxDocumentModel again;
  LoadDoc(again, SaveDoc(target));
  EXPECT_EQ(DescribeLists(again), expected);
}

TEST_F(TdxDocDocumentTest, AParagraphStylesListComesBackWithTheStyle) {
  TdxDocumentModel source;
  BuildListDocument(source);
  auto style =
      std::make_unique<TdxParagraphStyle>(&source, u"Listed", source.ParagraphStyles()->DefaultItem());
  style->SetNumberingListIndex(1);
  style->SetNumberingListLevelIndex(2);
  source.ParagraphStyles()->Add(style.release());
  auto quiet =
      std::make_unique<TdxParagraphStyle>(&source, u"Unlisted", source.ParagraphStyles()->DefaultItem());
  // The value -2 has to come back as exactly -2; any other negative index, or the index of a list,
  // fails the test.
  quiet->SetNumberingListIndex(-2);
  source.ParagraphStyles()->Add(quiet.release());
  TdxDocumentModel target;
  LoadDoc(target, SaveDoc(source));
  const TdxParagraphStyleCollection& styles = *target.ParagraphStyles();
  const int32_t listed = styles.GetStyleIndexByName(u"Listed");
  const int32_t unlisted = styles.GetStyleIndexByName(u"Unlisted");
  ASSERT_GE(listed, 0);
  ASSERT_GE(unlisted, 0);
  EXPECT_EQ(styles.GetItem(listed)->GetOwnNumberingListIndex(), 1);
  EXPECT_EQ(styles.GetItem(listed)->GetOwnListLevelIndex(), 2);
  EXPECT_EQ(styles.GetItem(unlisted)->GetOwnNumberingListIndex(), -2);
}

TEST_F(TdxDocDocumentTest, NumberingStylesComeBackTiedToTheirLists) {
  TdxDocumentModel source;
  BuildListDocument(source);  // abstract list 0 has Id 7, abstract list 1 Id 3
  TdxNumberingListStyleCollection& styles = *source.NumberingListStyles();
  // The style names list 1, which uses definition 0 with identifier 7. That definition is linked
  // to the style, while the bullet definition refers to the style; the two directions are separate
  // fields and must not be mixed up.
  styles.AddNewStyle(new TdxNumberingListStyle(&source, 1, u"Outline Steps"));
  const int32_t style = styles.GetStyleIndexByName(u"Outline Steps");
  source.AbstractNumberingLists()->GetItem(0)->SetStyleLinkIndex(style);
  source.AbstractNumberingLists()->GetItem(1)->SetNumberingStyleReferenceIndex(style);
  TdxDocumentModel target;
  LoadDoc(target, SaveDoc(source));
  const int32_t read = target.NumberingListStyles()->GetStyleIndexByName(u"Outline Steps");
  ASSERT_GE(read, 0);
  EXPECT_EQ(target.NumberingListStyles()->Count(), 1) << "the fixed empty slot makes no style";
  const TdxNumberingListStyle& readStyle = *target.NumberingListStyles()->GetItem(read);
  ASSERT_GE(readStyle.NumberingListIndex(), 0);
  EXPECT_EQ(
      target.NumberingLists()->GetItem(readStyle.NumberingListIndex())->AbstractNumberingList()->GetId(), 7);
  // Definitions are told apart by identifier because the save orders them 3, 7 and so swaps their
  // indexes. A negative index means no link, and each of the two definitions must have exactly one
  // of the two links.
  for (int32_t i = 0; i < target.AbstractNumberingLists()->Count(); ++i) {
    const TdxAbstractNumberingList& list = *target.AbstractNumberingLists()->GetItem(i);
    if (list.GetId() == 7) {
      EXPECT_EQ(list.StyleLinkIndex(), read);
      EXPECT_LT(list.NumberingStyleReferenceIndex(), 0);
    } else {
      EXPECT_EQ(list.NumberingStyleReferenceIndex(), read);
      EXPECT_LT(list.StyleLinkIndex(), 0);
    }
  }
}

TEST_F(TdxDocDocumentTest, DefinitionsAreWrittenInTheOrderOfTheirIdentifiers) {
  TdxDocumentModel model;
  LoadRtf(model, "{\\rtf1 a\\par}");
  for (const int32_t id : {7, 3, 5}) AddAbstract(model, id);
  model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 0));
  model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 2));
  TdxDocStylesExporter styles(model);
  // The list exporter takes the styles exporter, so the style sheet is created before CreateLists
  // runs.
  styles.CreateStyleSheet();
  TdxDocListsExporter exporter(model, styles);
  exporter.CreateLists();
  std::vector<int32_t> ids;
  for (const auto& data : exporter.ListInfo().FListData) {
    ids.push_back(data->FListFormatting.FListIdentifier);
    EXPECT_EQ(data->FLevelsFormatting.size(), 9u);
    EXPECT_EQ(data->FListFormatting.FLevelStyleIdentifiers[0], 4095);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 5, 7}));
  // Overrides keep the collection's order and name their definition; nothing overridden, no levels.
  ASSERT_EQ(exporter.Overrides().FListFormatOverride.size(), 2u);
  // Lists 0 and 1 use definitions 0 and 2, identifiers 7 and 5. Because they name identifiers,
  // sorting the definitions to 3, 5, 7 leaves them right.
  EXPECT_EQ(exporter.Overrides().FListFormatOverride[0].FListIdentifier, 7);
  EXPECT_EQ(exporter.Overrides().FListFormatOverride[1].FListIdentifier, 5);
  EXPECT_EQ(exporter.Overrides().FListFormatOverride[0].FLevelsCount, 0);

  // Lists saved and read keep the order of their overrides, which paragraphs use.
  TdxDocumentModel target;
  LoadDoc(target, SaveDoc(model));
  ASSERT_EQ(target.NumberingLists()->Count(), 2);
  EXPECT_EQ(target.NumberingLists()->GetItem(0)->AbstractNumberingList()->GetId(), 7);
  EXPECT_EQ(target.NumberingLists()->GetItem(1)->AbstractNumberingList()->GetId(), 5);
}

TEST_F(TdxDocDocumentTest, ARestartLimitBelowTheFirstLevelIsWrittenAsZero) {
  TdxDocumentModel model;
  LoadRtf(model, "{\\rtf1 a\\par}");
  TdxAbstractNumberingList& list = AddAbstract(model, 1);
  // The model counts the restart level back from the level itself, the file from the first level:
  // level 4 with 3 gives 4 - 3 = 1, and level 0 with 1 would give -1 and is held at 0.
  list.OwnLevels().GetItem(0)->ListLevelProperties()->SetRelativeRestartLevel(1);
  list.OwnLevels().GetItem(4)->ListLevelProperties()->SetRelativeRestartLevel(3);
  list.OwnLevels().GetItem(5)->ListLevelProperties()->SetSuppressRestart(true);
  TdxDocStylesExporter styles(model);
  styles.CreateStyleSheet();
  TdxDocListsExporter exporter(model, styles);
  exporter.CreateLists();
  const auto& levels = exporter.ListInfo().FListData[0]->FLevelsFormatting;
  EXPECT_EQ(levels[0]->FListLevelProperties.FRelativeRestartLevel, 0);
  // A written limit of 0 does not by itself say why it is 0. The flag is set both for the clamped
  // level 0 and for level 5, whose restart is suppressed, and is clear for the untouched level 1.
  EXPECT_TRUE(levels[0]->FListLevelProperties.FRestartAfterLevelLimit);
  EXPECT_EQ(levels[4]->FListLevelProperties.FRelativeRestartLevel, 1);
  EXPECT_EQ(levels[5]->FListLevelProperties.FRelativeRestartLevel, 0);
  EXPECT_TRUE(levels[5]->FListLevelProperties.FRestartAfterLevelLimit);
  EXPECT_FALSE(levels[1]->FListLevelProperties.FRestartAfterLevelLimit);
}

TEST_F(TdxDocDocumentTest, ADocumentWithoutListsWritesNoListStructures) {
  TdxDocumentModel model;
  LoadRtf(model, "{\\rtf1 a\\par}");
  const Streams streams = ReadStreams(SaveDoc(model));
  const Bytes& main = streams.at(u"WordDocument");
  // 73 and 74 are the pairs that WithLists fills. The + 4 skips the pair's offset and reads its
  // size, where 0 means the structure is absent.
  for (const uint32_t pair : {73u, 74u})
    EXPECT_EQ(Get32(main, 32 + 2 + 28 + 2 + 88 + 2 + 8 * pair + 4), 0u) << pair;
}

TEST_F(TdxDocDocumentTest, LevelsAnRtfListLeavesOutAreWrittenWithoutAFontSize) {
  TdxDocumentModel model;
  LoadRtf(model,
          "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
          "{\\levelnumbers\\'01;}\\fs28\\li720\\fi-360}\\listid7}}"
          "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\\pard\\ls1 a\\par}");
  TdxDocStylesExporter styles(model);
  styles.CreateStyleSheet();
  TdxDocListsExporter exporter(model, styles);
  exporter.CreateLists();
  const auto& levels = exporter.ListInfo().FListData.at(0)->FLevelsFormatting;
  // Looks for the bytes 43 4A, code 0x4A43 with its low byte first, and returns the 2-byte value
  // after it, so 1C 00 gives 28; 0 means not found. It steps byte by byte rather than modifier by
  // modifier, and the bound keeps all four bytes inside the group.
  auto fontSize = [](const Bytes& AModifiers) {
    for (size_t at = 0; at + 4 <= AModifiers.size(); ++at)
      if (AModifiers[at] == 0x43 && AModifiers[at + 1] == 0x4A)
        return AModifiers[at + 2] | AModifiers[at + 3] << 8;
    return 0;
  };
  EXPECT_EQ(fontSize(levels[0]->FCharacterUPX), 28);
  for (size_t k = 1; k < levels.size(); ++k) EXPECT_EQ(fontSize(levels[k]->FCharacterUPX), 0) << k;
}

// Every level's character modifiers end with the picture-bullet pair: bullet character 0 and the
// flags, of which only "suppress bullet resize" can be set, as the model keeps no bullet pictures.
TEST_F(TdxDocDocumentTest, EveryLevelEndsWithThePictureBulletModifiers) {
  TdxDocumentModel model;
  LoadRtf(model, "{\\rtf1 a\\par}");
  TdxAbstractNumberingList& list = AddAbstract(model, 1);
  list.OwnLevels().GetItem(2)->ListLevelProperties()->SetSuppressBulletResize(true);
  TdxDocStylesExporter styles(model);
  styles.CreateStyleSheet();
  TdxDocListsExporter exporter(model, styles);
  exporter.CreateLists();
  const auto& levels = exporter.ListInfo().FListData.at(0)->FLevelsFormatting;
  ASSERT_EQ(levels.size(), 9u);
  for (size_t k = 0; k < levels.size(); ++k) {
    SCOPED_TRACE(k);
    const Bytes& modifiers = levels[k]->FCharacterUPX;
    // The tail is 6 + 4 bytes: a 2-byte code with a 4-byte value, then a 2-byte code with 2 bytes
    // of flags. The check stops the test before the iterator below could reach in front of a
    // shorter group.
    ASSERT_GE(modifiers.size(), 10u);
    const Bytes tail(modifiers.end() - 10, modifiers.end());
    const uint8_t flags = k == 2 ? 2 : 0;
    EXPECT_EQ(tail, (Bytes{0x87, 0x68, 0, 0, 0, 0, 0x88, 0x48, flags, 0}));
  }
}

TEST_F(TdxDocDocumentTest, LevelsKeepTheirParagraphStylesAndBulletSizingAndListsTheirHybridKind) {
  TdxDocumentModel source;
  LoadRtf(source, "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading 1;}{\\s2\\i Quote Block;}} a\\par}");
  // Identifiers 4 and 9 are added in ascending order, so a save keeps their indexes and describe
  // can follow the collection without sorting.
  TdxAbstractNumberingList& styled = AddAbstract(source, 4);
  AddAbstract(source, 9);
  const int32_t heading = source.ParagraphStyles()->GetStyleIndexByName(u"Heading 1");
  const int32_t quote = source.ParagraphStyles()->GetStyleIndexByName(u"Quote Block");
  ASSERT_GT(heading, 0);
  ASSERT_GT(quote, 0);
  static_cast<TdxListLevel*>(styled.OwnLevels().GetItem(0))->SetParagraphStyleIndex(heading);
  static_cast<TdxListLevel*>(styled.OwnLevels().GetItem(2))->SetParagraphStyleIndex(quote);
  TdxNumberingListHelper::SetHybridListType(styled);
  styled.OwnLevels().GetItem(3)->ListLevelProperties()->SetSuppressBulletResize(true);
  source.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&source, 0));
  source.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&source, 1));
  // Marks each level with its style's name or "-", then "+" for a template code other than 0 and
  // "!" for suppressed bullet resizing. Styles go by name, so a changed style index does not count
  // as a difference. Code values are not compared, just their presence.
  auto describe = [](TdxDocumentModel& AModel) {
    std::string result;
    for (int32_t l = 0; l < AModel.AbstractNumberingLists()->Count(); ++l) {
      const TdxAbstractNumberingList& list = *AModel.AbstractNumberingLists()->GetItem(l);
      result += std::to_string(list.GetId()) + ":";
      for (int32_t k = 0; k < 9; ++k) {
        const TdxAbstractListLevel& level = *list.OwnLevels().GetItem(k);
        const int32_t style = level.ParagraphStyleIndex();
        result += " " + (style < 0 ? std::string("-")
                                   : Utf8(AModel.ParagraphStyles()->GetItem(style)->StyleName()));
        result += level.ListLevelProperties()->TemplateCode() != 0 ? "+" : "";
        result += level.ListLevelProperties()->SuppressBulletResize() ? "!" : "";
      }
      result += "\n";
    }
    return result;
  };
  const std::string expected = describe(source);
  // Without these two checks the comparison below could pass with nothing set on either side.
  // Level 3 has no style, so it reads "-+!".
  ASSERT_NE(expected.find("Heading 1+"), std::string::npos) << expected;
  ASSERT_NE(expected.find("+!"), std::string::npos) << expected;
  TdxDocumentModel read;
  LoadDoc(read, SaveDoc(source));
  EXPECT_EQ(describe(read), expected);
}

TEST_F(TdxDocDocumentTest, ListsUsedOnlyInAHeaderOrANoteKeepTheirLevelOverrides) {
  TdxDocumentModel source;
  LoadRtf(source,
          "{\\rtf1{\\header\\pard head\\par}a{\\super\\chftn{\\footnote\\pard\\plain note\\par}}\\par}");
  AddAbstract(source, 4);
  // Three lists on the same definition, with level 1 starting at 5, 6 and 7. List 0 goes to the
  // header, list 1 to the footnote and list 2 nowhere, so the start read back tells which list it
  // belongs to.
  for (int32_t n = 0; n < 3; ++n) {
    auto list = std::make_unique<TdxNumberingList>(&source, 0);
    list->OwnLevels().GetItem(1)->SetOverrideStart(true);
    list->OwnLevels().GetItem(1)->SetNewStart(5 + n);
    source.AddNumberingListUsingHistory(std::move(list));
  }
  auto place = [](TdxPieceTable& ATable, int32_t AList) {
    ATable.AddNumberingListToParagraph(static_cast<TdxParagraph&>(*ATable.Paragraphs()->GetItem(0)), AList,
                                       1);
  };
  place(*static_cast<TdxPieceTable*>(source.GetSection(0)->InnerOddPageHeader()->PieceTable()), 0);
  ASSERT_EQ(source.FootNotes()->Count(), 1);
  place(*source.FootNotes()->GetItem(0)->PieceTable(), 1);
  TdxDocumentModel read;
  LoadDoc(read, SaveDoc(source));
  // The unused list itself is kept, so the count stays three and the indexes of the others hold.
  // It loses just its level overrides, as in the override table test where no character position
  // ties the override to a paragraph.
  ASSERT_EQ(read.NumberingLists()->Count(), 3);
  std::vector<int32_t> starts;
  for (int32_t n = 0; n < 3; ++n) {
    const TdxAbstractListLevel& level = *read.NumberingLists()->GetItem(n)->OwnLevels().GetItem(1);
    starts.push_back(level.OverrideStart() ? level.NewStart() : -1);
  }
  // The third list no paragraph uses.
  EXPECT_EQ(starts, (std::vector<int32_t>{5, 6, -1}));
}

}  // namespace
