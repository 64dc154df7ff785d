// Fields in DOC files: field descriptors and type codes, the field tables as written, hyperlink
// data, fields read back with their codes, results and nesting, and fields whose result alone is
// kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/DocFields.h"
#include "richedit/formats/doc/FileInformationBlock.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/formats/doc/tests/DocTestSupport.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using namespace docdocument;

// The marks are the characters 19, 20 and 21 for begin, separator and end. A first byte may carry
// a higher bit as well: 0x93 without 0x80 is 0x13, which is 19, and 0x95 without it is 0x15, which
// is 21.
TEST(TdxDocFieldDescriptor, TheLowBitsOfTheFirstByteTellTheMark) {
  struct TCase {
    Bytes Data;
    uint16_t Boundary;
  };
  for (const TCase& c :
       {TCase{{0x13, 88}, 19}, TCase{{0x93, 88}, 19}, TCase{{0x14, 0xFF}, 20}, TCase{{0x95, 0x90}, 21}}) {
    SCOPED_TRACE(c.Data[0]);
    TdxDocBinaryReader reader(c.Data);
    const TdxDocFieldDescriptorPtr descriptor = CreateFieldDescriptor(reader);
    EXPECT_EQ(descriptor->BoundaryType(), c.Boundary);
  }
  // In a begin descriptor the second byte is the field type, here 88 for a hyperlink. The cast
  // below relies on the first byte being a begin mark.
  const Bytes begin{0x93, 88};
  TdxDocBinaryReader reader(begin);
  const auto descriptor = CreateFieldDescriptor(reader);
  EXPECT_EQ(static_cast<const TdxDocFieldBeginDescriptor&>(*descriptor).CalcFieldType(),
            TdxFieldType::Hyperlink);
  // 0x16 is 22, one past the end mark, so it names no mark and the reader must throw instead of
  // returning a descriptor.
  const Bytes bad{0x16, 0};
  TdxDocBinaryReader badReader(bad);
  EXPECT_THROW_MESSAGE(CreateFieldDescriptor(badReader), EdxRichEditArgumentException, u"Invalid Doc file");
}

// The word is matched without regard to case, leading spaces are skipped, and a backslash ends it
// as a space does, so "PAGE\* MERGEFORMAT" is still 33. A leading equals sign gives 34 even with
// no space after it.
TEST(TdxDocFieldDescriptor, TheTypeCodeComesFromTheCodesFirstWord) {
  struct TCase {
    const char16_t* Code;
    uint8_t Type;
  };
  // An unknown word such as PAEG and an empty code both give 1, the number that EQ has too. Type 1
  // alone therefore does not prove that a field is an EQ field.
  for (const TCase& c : {TCase{u"=SUM(ABOVE)", 34}, TCase{u" = 1+2 ", 34}, TCase{u" EQ \\f(1,2) ", 1},
                         TCase{u" hyperlink \"http://example.com\" ", 88}, TCase{u" HyPerLink", 88},
                         TCase{u" PAEG ", 1}, TCase{u" PAGE\\* MERGEFORMAT ", 33}, TCase{u"", 1},
                         TCase{u" REF bookmark \\h ", 3}, TCase{u" TOC \\o \"1-3\" ", 13}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Code));
    const auto descriptor = TdxDocFieldBeginDescriptor::FromCode(c.Code);
    EXPECT_EQ(static_cast<const TdxDocFieldBeginDescriptor&>(*descriptor).FieldType(), c.Type);
  }
}

// A table of many fields holds a descriptor for each kind and value, not one for each mark:
// marks that read or are written alike share theirs, and marks that differ do not.
TEST(TdxDocFieldDescriptor, MarksOfOneKindAndValueShareTheirDescriptor) {
  // Sixteen bytes make eight descriptors of two bytes: two begins of type 88, one of type 33, two
  // separators, two ends with 0x80 and one with 0x90.
  const Bytes marks{0x13, 88, 0x13, 88, 0x13, 33, 0x14, 0xFF, 0x14, 0xFF, 0x95, 0x80, 0x95, 0x80, 0x95, 0x90};
  TdxDocBinaryReader reader(marks);
  std::vector<TdxDocFieldDescriptorPtr> read;
  while (reader.Position() < reader.Size()) read.push_back(CreateFieldDescriptor(reader));
  // The checks below index up to 7, so a wrong count has to stop the test here.
  ASSERT_EQ(read.size(), 8u);
  // These are shared pointers, and comparing them compares addresses. Equal contents in two
  // separate objects would fail.
  EXPECT_EQ(read[0], read[1]);
  EXPECT_NE(read[0], read[2]);
  EXPECT_EQ(read[3], read[4]);
  EXPECT_EQ(read[5], read[6]);
  EXPECT_NE(read[5], read[7]);
  // The writer's descriptors are the same ones the reader's marks give.
  EXPECT_EQ(TdxDocFieldBeginDescriptor::FromCode(u" HYPERLINK \"x\" "), read[0]);
  // The ends differ only in their second byte, so the lookup has to go by its value: 0x90 is the
  // eighth mark and not the sixth.
  EXPECT_EQ(TdxDocFieldEndDescriptor::WithProperties(0x90), read[7]);
  EXPECT_EQ(TdxDocFieldSeparatorDescriptor::Shared(), read[3]);
}

// MoveNext takes a position and the mark character found there. It accepts the mark when the table
// has an entry for it, and an end must also have an open begin.
TEST(TdxDocFieldsIterator, OnlyMarksTheTableHoldsAreFieldsAndAnEndNeedsABegin) {
  // Begin at 2, separator at 5, end at 9; an end at 12 with nothing open.
  Bytes table;
  // Each position is a 32-bit number, low byte first. There is one more position than there are
  // descriptors, as the last, 20, only closes the table.
  for (const int32_t position : {2, 5, 9, 12, 20})
    for (int shift = 0; shift < 32; shift += 8) table.push_back(static_cast<uint8_t>(position >> shift));
  // Four descriptors of two bytes follow the five positions, so the table takes 5 * 4 + 4 * 2 = 28
  // bytes.
  for (const uint8_t byte : {0x13, 88, 0x14, 0xFF, 0x95, 0x90, 0x95, 0x80}) table.push_back(byte);
  TdxDocBinaryReader reader(table);
  TdxDocFieldsIterator fields(TdxDocFieldTable::FromStream(reader, 0, static_cast<int64_t>(table.size())));
  uint8_t flags = 0;
  EXPECT_FALSE(fields.MoveNext(1, 19, nullptr));  // a begin the table does not have
  EXPECT_TRUE(fields.MoveNext(2, 19, nullptr));
  EXPECT_EQ(fields.GetCurrentFieldType(), TdxFieldType::Hyperlink);
  EXPECT_TRUE(fields.MoveNext(5, 20, nullptr));
  // The end hands its second byte out through the pointer. The other calls pass null, which
  // MoveNext must accept.
  EXPECT_TRUE(fields.MoveNext(9, 21, &flags));
  EXPECT_EQ(flags, 0x90);
  // The end at 9 closed the only open field, so no type is current any more. That is also why the
  // end at 12 fails although the table lists it.
  EXPECT_EQ(fields.GetCurrentFieldType(), TdxFieldType::None);
  EXPECT_FALSE(fields.MoveNext(12, 21, nullptr));
  // A story without a field table takes every mark.
  TdxDocFieldsIterator none(std::make_unique<TdxDocFieldTable>());
  // The same kind of stray end that was refused at 12 is accepted here, since there is no table to
  // check it against.
  EXPECT_TRUE(none.MoveNext(7, 21, nullptr));
}

// A size of 22 stands for four positions and three descriptors, 4 * 4 + 3 * 2. The stream ends
// after the 16 bytes of positions, so the first descriptor already lies past its end.
TEST(TdxDocFieldTable, DescriptorsPastTheStreamAreRefused) {
  const Bytes table(16, 0);  // room for the positions, not for their descriptors
  TdxDocBinaryReader reader(table);
  EXPECT_THROW_MESSAGE(TdxDocFieldTable::FromStream(reader, 0, 22), EdxRichEditArgumentException,
                       u"Invalid Doc file");
}

// Hyperlink data: 68 bytes of header, the flags, a class identifier and version, the object
// flags and the strings they announce.
Bytes HyperlinkData(int16_t AHeader, int32_t AObjectFlags, const std::vector<int32_t>& ACounts,
                    const std::vector<std::u16string>& ATexts) {
  // The first four bytes stay zero, and the header size follows as a 16-bit number at offset 4.
  Bytes data(4, 0);
  data.push_back(static_cast<uint8_t>(AHeader));
  data.push_back(static_cast<uint8_t>(AHeader >> 8));
  // The padding goes up to 68 whatever AHeader says, so a test can state a wrong header size
  // without moving the data behind it.
  data.resize(68, 0);
  data.push_back(0x03);
  // One flag byte, 16 bytes of class identifier and 4 of version take 21 bytes, so the object
  // flags start at 68 + 21 = 89.
  data.resize(89, 0);
  for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<uint8_t>(AObjectFlags >> shift));
  // Each count is written as given and not taken from its text, which lets a test announce a
  // length that the data does not have. ATexts needs at least as many entries as ACounts.
  for (size_t i = 0; i < ACounts.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<uint8_t>(ACounts[i] >> shift));
    for (const char16_t c : ATexts[i]) {
      data.push_back(static_cast<uint8_t>(c));
      data.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The strings end with a 16-bit zero that their count includes: "Link" is announced as 5.
    data.push_back(0);
    data.push_back(0);
  }
  return data;
}

TEST(TdxDocHyperlinkInfo, ReadsTheStringsTheFlagsAnnounce) {
  // 0x90 is 0x10 for the display name plus 0x80 for the frame name, and the strings follow in that
  // order. The counts 5 and 4 are the lengths of "Link" and "top" with their closing zeros.
  const Bytes both = HyperlinkData(68, 0x90, {5, 4}, {u"Link", u"top"});
  TdxDocBinaryReader reader(both);
  const TdxDocHyperlinkInfo info = TdxDocHyperlinkInfo::FromStream(reader, 0);
  EXPECT_EQ(info.HyperlinkInformationFlags, 3);
  EXPECT_EQ(info.DisplayName, u"Link");
  EXPECT_EQ(info.TargetFrameName, u"top");
  // With 0x80 alone the frame name follows the object flags directly.
  const Bytes frame = HyperlinkData(68, 0x80, {4}, {u"top"});
  TdxDocBinaryReader frameReader(frame);
  const TdxDocHyperlinkInfo frameOnly = TdxDocHyperlinkInfo::FromStream(frameReader, 0);
  EXPECT_EQ(frameOnly.DisplayName, u"");
  EXPECT_EQ(frameOnly.TargetFrameName, u"top");
}

TEST(TdxDocHyperlinkInfo, AWrongHeaderOrAStringCountPastTheDataIsRefused) {
  // The cases are a header size other than 68, a count of zero, which lacks even the closing zero,
  // a count far beyond the data and a negative count. All must end in the exception before a
  // string is built.
  for (const Bytes& data :
       {HyperlinkData(60, 0, {}, {}), HyperlinkData(68, 0x10, {0}, {u""}),
        HyperlinkData(68, 0x10, {1000000}, {u"x"}), HyperlinkData(68, 0x10, {-5}, {u"x"})}) {
    TdxDocBinaryReader reader(data);
    EXPECT_THROW_MESSAGE(TdxDocHyperlinkInfo::FromStream(reader, 0), EdxRichEditArgumentException,
                         u"Invalid Doc file");
  }
}

// --- documents ----------------------------------------------------------------------------------

const std::string kFields =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "{\\header\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
    "\\pard Date {\\field\\fldlock{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt 2024}} and "
    "{\\field{\\*\\fldinst HYPERLINK \"http://example.com/\" \\\\t \"_blank\"}{\\fldrslt the site}}\\par"
    "\\pard {\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} = 1 \"one\" "
    "\"more\"}{\\fldrslt one}}"
    " {\\field{\\*\\fldinst REF mark}{\\fldrslt {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} here}}\\par"
    "\\pard {\\field{\\*\\fldinst TOC \\\\o \"1-3\"}{\\fldrslt Contents}}\\par}";

// Writes one line per field with its index, code, result, lock and parent, for the main text and
// then for the odd header of the first section. Fields in other headers, footers or notes are not
// covered.
std::string DescribeFields(TdxDocumentModel& AModel) {
  std::string result;
  auto describe = [&](TdxPieceTable& ATable) {
    TdxFieldCollectionBase& fields = ATable.Fields();
    for (int32_t i = 0; i < fields.Count(); ++i) {
      const TdxField& field = *fields[i];
      std::string code, value;
      // The first run of the code is the begin mark and End is the run that closes the code, so
      // both are left out. Marks of a field nested in the code do show up in the text.
      for (int32_t r = field.Code().Start() + 1; r < field.Code().End(); ++r)
        code += Utf8(ATable.GetRunText(r));
      // The result starts directly at its first run, with no mark to skip; its End is the closing
      // mark.
      for (int32_t r = field.Result().Start(); r < field.Result().End(); ++r)
        value += Utf8(ATable.GetRunText(r));
      // The parent is found by comparing pointers and printed as an index, since addresses differ
      // between two models. An outermost field matches nothing and keeps -1.
      int32_t parent = -1;
      for (int32_t p = 0; p < fields.Count(); ++p)
        if (fields[p] == field.Parent()) parent = p;
      result += "F" + std::to_string(i) + " [" + code + "] [" + value + "]" +
                (field.Locked() ? " locked" : "") + " parent " + std::to_string(parent) + "\n";
    }
  };
  describe(*static_cast<TdxPieceTable*>(AModel.MainPieceTable()));
  TdxSection& section = *AModel.GetSection(0);
  if (TdxSectionHeaderFooterBase* header = section.InnerOddPageHeader()) {
    result += "header\n";
    describe(*static_cast<TdxPieceTable*>(header->PieceTable()));
  }
  return result;
}

TEST_F(TdxDocDocumentTest, FieldsReadBackWithTheirCodesResultsAndNesting) {
  TdxDocumentModel source;
  LoadRtf(source, kFields);
  const std::string expected = DescribeFields(source);
  // Without this check, a source that lost its fields while loading would give an almost empty
  // description, and the comparison below would still pass.
  ASSERT_NE(expected.find("HYPERLINK"), std::string::npos) << expected;
  const Bytes saved = SaveDoc(source);
  TdxDocumentModel read;
  TdxDocDocumentImporterOptions options;
  LoadDoc(read, saved, &options);
  EXPECT_EQ(DescribeFields(read), expected);
  // Saving the model that was read must give the same bytes again, which also catches differences
  // that the description does not print.
  EXPECT_EQ(SaveDoc(read), saved);
}

// The written field table of the main text: each descriptor's first byte and its second.
std::vector<std::pair<uint8_t, uint8_t>> MainFieldTable(const Bytes& AFile) {
  // The field table is found in two steps: the header in the WordDocument stream gives its offset
  // and size, and these apply to the table stream.
  Streams streams = ReadStreams(AFile);
  TdxDocBinaryReader main(streams.at(u"WordDocument"));
  TdxFileInformationBlock fib;
  fib.Read(main);
  // Looks for the table under the name 1Table only; at() throws if a save did not write that
  // stream.
  TdxDocBinaryReader table(streams.at(u"1Table"));
  const auto fields = TdxDocFieldTable::FromStream(table, fib.MainDocumentFieldTableOffset(),
                                                   fib.MainDocumentFieldTableSize());
  std::vector<std::pair<uint8_t, uint8_t>> result;
  for (int32_t i = 0; i < fields->Count(); ++i) {
    // Each descriptor is written to a stream of its own, so its two bytes are always at index 0
    // and 1.
    platform::MemoryStream stream;
    TdxDocBinaryWriter writer(stream);
    fields->GetFieldDescriptorByIndex(i)->Write(writer);
    result.emplace_back(stream.Data()[0], stream.Data()[1]);
  }
  return result;
}

// Each end here has 0x80 in its second byte. A locked field adds 0x10, which makes 0x90, and a
// field nested in another adds 0x40, which makes 0xC0.
TEST_F(TdxDocDocumentTest, FieldEndsCarryTheirLockedAndNestedFlags) {
  TdxDocumentModel source;
  LoadRtf(source,
          "{\\rtf1\\ansi {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"
          "{\\field\\fldlock{\\*\\fldinst DATE}{\\fldrslt d}}"
          "{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} = 1 \"a\"}{\\fldrslt a}}"
          "{\\field{\\*\\fldinst EQ \\\\f(1,2)}{\\fldrslt q}}\\par}");
  const std::vector<std::pair<uint8_t, uint8_t>> table = MainFieldTable(SaveDoc(source));
  // The marks stand in text order, so the three marks of the inner PAGE lie between IF's begin and
  // IF's separator. The type codes are 33 for PAGE, 31 for DATE, 7 for IF and 1 for EQ.
  const std::vector<std::pair<uint8_t, uint8_t>> expected = {
      {0x13, 33}, {0x14, 0xFF}, {0x95, 0x80},                                            // PAGE
      {0x13, 31}, {0x14, 0xFF}, {0x95, 0x90},                                            // a locked DATE
      {0x13, 7},  {0x13, 33},   {0x14, 0xFF}, {0x95, 0xC0}, {0x14, 0xFF}, {0x95, 0x80},  // PAGE in IF's code
      {0x13, 1},  {0x14, 0xFF}, {0x95, 0x80}};                                           // EQ
  EXPECT_EQ(table, expected);
}

// The first and the third field differ by one space before the backslash. With two spaces the code
// is dropped and its result stays as plain text; with one the field is kept, so the match goes by
// the exact code.
TEST_F(TdxDocDocumentTest, ShapeAndCheckBoxFieldsKeepOnlyTheirResult) {
  TdxDocumentModel source;
  LoadRtf(source,
          "{\\rtf1\\ansi A{\\field{\\*\\fldinst  SHAPE  \\\\* MERGEFORMAT }{\\fldrslt shape}}"
          "B{\\field{\\*\\fldinst  FORMCHECKBOX }{\\fldrslt box}}"
          "C{\\field{\\*\\fldinst  SHAPE \\\\* MERGEFORMAT }{\\fldrslt kept}}\\par}");
  TdxDocumentModel read;
  LoadDoc(read, SaveDoc(source));
  auto& main = *static_cast<TdxPieceTable*>(read.MainPieceTable());
  // "A", "shape", "B" and "box" make ten characters. Any field mark left among them would shift
  // the text and fail the comparison.
  EXPECT_EQ(PieceTableText(main).substr(0, 10), "AshapeBbox");
  // The same words with single spaces stay a field.
  ASSERT_EQ(main.Fields().Count(), 1);
  EXPECT_NE(DescribeFields(read).find("[kept]"), std::string::npos);
}

// A field the model does not keep, nested in another field's code, leaves its result there: the
// outer field's code is then read with that text, here a code the model does not keep either.
TEST_F(TdxDocDocumentTest, AFieldLeftOutLeavesItsResultInTheCodeAroundIt) {
  TdxDocumentModel source;
  // Dropping the inner field of the first pair leaves FORMCHECKBOX as the outer code, so the outer
  // field goes too and "outer" remains as text. In the second pair the inner result is PAGE, which
  // makes the outer field a page field that is kept.
  LoadRtf(source,
          "{\\rtf1\\ansi A{\\field{\\*\\fldinst {\\field{\\*\\fldinst  FORMCHECKBOX }{\\fldrslt  "
          "FORMCHECKBOX }}}{\\fldrslt outer}}B{\\field{\\*\\fldinst {\\field{\\*\\fldinst  FORMCHECKBOX "
          "}{\\fldrslt PAGE}}}{\\fldrslt 1}}C\\par}");
  // Two outer and two inner fields; this proves that the RTF reader kept the nesting the test
  // depends on.
  ASSERT_EQ(source.MainPieceTable()->Fields().Count(), 4);
  TdxDocumentModel read;
  LoadDoc(read, SaveDoc(source));
  auto& main = *static_cast<TdxPieceTable*>(read.MainPieceTable());
  EXPECT_EQ(PieceTableText(main).substr(0, 7), "AouterB");
  ASSERT_EQ(main.Fields().Count(), 1);  // the second keeps the code "PAGE"
  EXPECT_EQ(platform::ToUtf8(main.GetFieldToken(*main.Fields()[0])), "PAGE");
}

TEST_F(TdxDocDocumentTest, DeeplyNestedFieldsGoBothWays) {
  std::string rtf = "{\\rtf1\\ansi ";
  // Each field sits in the result of the one before. The two braces added per level further down
  // close the result group and the field group.
  for (int i = 0; i < 1000; ++i) rtf += "{\\field{\\*\\fldinst PAGE}{\\fldrslt ";
  rtf += "x";
  for (int i = 0; i < 1000; ++i) rtf += "}}";
  TdxDocumentModel source;
  LoadRtf(source, rtf + "\\par}");
  const Bytes saved = SaveDoc(source);
  TdxDocumentModel read;
  LoadDoc(read, saved);
  // Collects three run indices for each field. Equal lists mean that every level begins, separates
  // and ends at the same runs in both models.
  auto spans = [](TdxDocumentModel& AModel) {
    std::vector<std::vector<int32_t>> result;
    TdxFieldCollectionBase& fields = AModel.MainPieceTable()->Fields();
    for (int32_t i = 0; i < fields.Count(); ++i)
      result.push_back({fields[i]->Code().Start(), fields[i]->Result().Start(), fields[i]->Result().End()});
    return result;
  };
  EXPECT_EQ(spans(read), spans(source));
  EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(read.MainPieceTable())),
            PieceTableText(*static_cast<TdxPieceTable*>(source.MainPieceTable())));
}

TEST_F(TdxDocDocumentTest, ABeginTheStoryNeverEndsClosesAtTheStoryEnd) {
  TdxDocumentModel source;
  LoadRtf(source, "{\\rtf1\\ansi A{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}B\\par}");
  // The file is taken apart so that one byte of the saved field table can be changed while the
  // text keeps its three mark characters.
  Streams streams = ReadStreams(SaveDoc(source));
  TdxDocBinaryReader main(streams.at(u"WordDocument"));
  TdxFileInformationBlock fib;
  fib.Read(main);
  // Three marks: four positions, then the end's descriptor becomes a second begin.
  streams.at(u"1Table")[fib.MainDocumentFieldTableOffset() + 16 + 4] = 0x13;
  TdxDocumentModel read;
  LoadDoc(read, PackStreams(streams));
  // The text still has an end mark, but the table now calls that entry a begin, so it does not
  // close the field. The result therefore runs on over "B" and the paragraph mark to the end of
  // the story.
  EXPECT_EQ(DescribeFields(read), "F0 [PAGE] [1B\r] parent -1\n");
  // The closing mark comes after the bar, so it stands in the paragraph that follows "B".
  EXPECT_EQ(PieceTableText(*static_cast<TdxPieceTable*>(read.MainPieceTable())), "A{PAGE}1B|\u203A");
  TdxDocumentModel again;
  // The repaired field must also survive a normal save and load, with its begin and end now
  // paired.
  LoadDoc(again, SaveDoc(read));
  EXPECT_EQ(DescribeFields(again), DescribeFields(read));
}

TEST_F(TdxDocDocumentTest, TenThousandNestedFieldsAndUnbalancedMarksLoadSoundly) {
  using namespace doctest;
  // A stray end first, 10,000 nested PAGE fields round "x", then a begin nothing ends.
  constexpr int32_t kDepth = 10000;
  // The text is 40,005 characters long: the stray end at 0, three characters for each of 10,000
  // levels, "x" at 30,001, 10,000 ends, and the last begin with "Q" and the paragraph mark.
  String text(1, Char(21));
  // P is not a hexadecimal digit, so the escape before it stops after two digits. A letter from A
  // to F there would become part of the character.
  for (int32_t i = 0; i < kDepth; ++i) text += u"\x13P\x14";
  text += u"x";
  text += String(kDepth, Char(21));
  text += u"\x13Q\r";
  TdxDocFieldTable table;
  // The table gets an entry for each mark in the text, the stray end included, in ascending order
  // of position.
  for (int32_t at = 0; at < static_cast<int32_t>(text.size()); ++at) {
    if (text[static_cast<size_t>(at)] == 19)
      table.AddEntry(at, TdxDocFieldBeginDescriptor::FromCode(u"PAGE"));
    else if (text[static_cast<size_t>(at)] == 20)
      table.AddEntry(at, std::make_shared<TdxDocFieldSeparatorDescriptor>());
    else if (text[static_cast<size_t>(at)] == 21)
      table.AddEntry(at, std::make_shared<TdxDocFieldEndDescriptor>());
  }
  // The length of the text becomes the closing position, one more than there are marks.
  table.Finish(static_cast<int32_t>(text.size()));
  // Field marks are special characters; the rest plain.
  std::vector<DocRun> runs;
  for (int32_t at = 0; at < static_cast<int32_t>(text.size()); ++at) {
    const Char c = text[static_cast<size_t>(at)];
    const bool special = c >= 19 && c <= 21;
    // A run without properties is plain, so an empty list together with a special character, or a
    // filled list together with a plain one, means that the kind changed and a new run starts.
    // Neighbouring marks share one run.
    if (runs.empty() || runs.back().Grpprl.empty() == special)
      runs.push_back({at, special ? Sprm(0x0855, {1}) : Bytes{}});
  }
  DocStreams streams = BuildDocStreams(text, runs, {{0, 0, {}}});
  platform::MemoryStream written;
  TdxDocBinaryWriter writer(written);
  table.Write(writer);
  // The offset must be taken before the field table is appended, while the size of the table
  // stream is still the place where the new bytes will begin.
  Put32(streams.Main, 0x011A, static_cast<uint32_t>(streams.Table.size()));
  Put32(streams.Main, 0x011E, static_cast<uint32_t>(written.Size()));
  streams.Table.insert(streams.Table.end(), written.Data().begin(), written.Data().end());
  TdxDocumentModel read;
  LoadDoc(read, PackCompoundFile(streams));
  TdxFieldCollectionBase& fields = read.MainPieceTable()->Fields();
  // The stray end makes no field, and the begin without an end still counts, which gives 10,001.
  ASSERT_EQ(fields.Count(), kDepth + 1);
  // The innermost field holds "x"; the open one ends with the story.
  auto& main = *static_cast<TdxPieceTable*>(read.MainPieceTable());
  // Any outer result also holds the marks of the field inside it, so it spans more than one run. A
  // result exactly one run long picks out the innermost field.
  std::string innermost;
  for (int32_t i = 0; i < fields.Count(); ++i)
    if (fields[i]->Result().End() - fields[i]->Result().Start() == 1)
      innermost = Utf8(main.GetRunText(fields[i]->Result().Start()));
  EXPECT_EQ(innermost, "x");
}

}  // namespace
