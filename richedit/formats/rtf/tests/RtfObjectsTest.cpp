/*
 * Reads RTF into one document model per test and checks the objects that lie over the text:
 * fields, bookmarks, editing permissions and document protection. The fixture renders fields and
 * text as short strings, so a table of cases can be compared directly. Several tests load into the
 * same model repeatedly; they rely on a good load replacing what the previous one left and on a
 * failed load changing nothing. The system code pages are fixed for each test, because bytes such
 * as \'e9 are decoded with them when the file names no code page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

class RtfObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  // The pages are not part of the fixture object, so they have to be put back for whatever test
  // runs next.
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  // Exceptions from the reader pass straight through, which is what the tests of invalid files
  // expect.
  void Load(const std::string& ARtf) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(FModel, stream);
  }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(FModel.MainPieceTable()); }
  // Joins the text of the runs from AFrom to ATo, both included. When AFrom lies past ATo the
  // result is empty, which is how a field without code or result comes out as "|".
  std::string Runs(int32_t AFrom, int32_t ATo) {
    std::string result;
    for (int32_t i = AFrom; i <= ATo; ++i) result += platform::ToUtf8(Main().GetRunText(i));
    return result;
  }
  // Per field: code | result, then L for locked and C for a shown code.
  std::vector<std::string> Fields() {
    std::vector<std::string> result;
    for (int32_t i = 0; i < Main().Fields().Count(); ++i) {
      const TdxField& field = *Main().Fields()[i];
      // The first and last runs of the code and the last run of the result are the field's own
      // marks and are left out. Marks of a nested field lie inside that range and do show: PAGE
      // with result 2 inside an IF code reads {PAGE}2 followed by the result end mark.
      result.push_back(Runs(field.Code().Start() + 1, field.Code().End() - 1) + "|" +
                       Runs(field.Result().Start(), field.Result().End() - 1) + (field.Locked() ? " L" : "") +
                       (field.IsCodeView() ? " C" : "") + (field.Parent() ? " nested" : ""));
    }
    return result;
  }
  // Stops before the document's last paragraph mark, so a body of "keep" gives just "keep".
  std::string Text() { return platform::ToUtf8(Main().GetPlainText(0, Main().DocumentEndLogPosition())); }

  TdxDocumentModel FModel;
};

using Lines = std::vector<std::string>;

TEST_F(RtfObjectsTest, FieldsKeepTheirCodeResultAndFlags) {
  struct Case {
    std::string Body;
    Lines Expected;
  };
  // An inner field is listed before the one around it. One space after \b is its delimiter and any
  // further space belongs to the code, so " DATE " keeps both of its own. A field with only a
  // result gets that text as its code, and two instruction groups are joined into one code.
  const std::vector<Case> cases = {
      {"{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}", {"PAGE|1"}},
      {"{\\field{\\*\\fldinst {\\b  DATE }}{\\fldrslt today}}", {" DATE |today"}},
      {"{\\field{\\fldrslt only}}", {"only|"}},
      {"{\\field\\fldlock{\\*\\fldinst X}{\\fldrslt y}}", {"X|y L"}},
      {"{\\field\\dxfldcodeview{\\*\\fldinst X}{\\fldrslt y}}", {"X|y C"}},
      {"{\\field}", {"|"}},
      {"{\\field{\\*\\fldinst A}{\\*\\fldinst B}{\\fldrslt r}}", {"AB|r"}},
      {"{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 2}} = 2}{\\fldrslt yes}}",
       {"PAGE|2 nested", "IF {PAGE}2\xE2\x80\xBA = 2|yes"}},
      {"{\\field{\\*\\fldinst A}{\\fldrslt x{\\field{\\*\\fldinst B}{\\fldrslt y}}z}}",
       {"B|y nested", "A|x{B}y\xE2\x80\xBAz"}},
      {"{\\field{\\*\\fldinst TOC}{\\fldrslt one\\par two}}", {"TOC|one\rtwo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Body);
    Load("{\\rtf1 " + c.Body + "}");
    EXPECT_EQ(Fields(), c.Expected);
  }
}

TEST_F(RtfObjectsTest, HyperlinksWhereTheyAreNotAllowedKeepOnlyTheirText) {
  // Has to be set before the load, since it decides what the reader makes of the HYPERLINK field;
  // PAGE is unaffected.
  FModel.DocumentCapabilities()->SetHyperlinks(TdxDocumentCapability::Disabled);
  Load(
      "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}b{\\field{\\*\\fldinst "
      "PAGE}{\\fldrslt 1}}}");
  EXPECT_EQ(Fields(), (Lines{"PAGE|1"}));
  // Only the first six characters are compared, because the PAGE field follows them.
  EXPECT_EQ(Text().substr(0, 6), "alinkb");
}

TEST_F(RtfObjectsTest, MisplacedFieldPartsAndUnclosedFieldsAreInvalid) {
  // Gives the model known content, so that each refused file below can be shown to leave it
  // untouched.
  Load("{\\rtf1 keep}");
  // The first two put the instruction or the result directly in the field group instead of in a
  // group of its own; the last two end while the field is still open.
  const std::string invalid[] = {
      "{\\rtf1 {\\field\\fldinst x}}",
      "{\\rtf1 {\\field{\\*\\fldinst x}\\fldrslt y}}",
      "{\\rtf1 {\\field{\\*\\fldinst x}{\\fldrslt y}",
      "{\\rtf1 {\\field{\\*\\fldinst x",
  };
  for (const std::string& rtf : invalid) {
    SCOPED_TRACE(rtf);
    EXPECT_THROW_MESSAGE(Load(rtf), EdxRichEditArgumentException, u"Invalid RTF file");
    EXPECT_EQ(Text(), "keep");
  }
}

TEST_F(RtfObjectsTest, DeeplyNestedFieldsEndInBoundedTime) {
  // Every field is kept, however deep (two groups a field: 10,000 of them open 20,001 groups);
  // a file that ends inside them is refused.
  std::string rtf = "{\\rtf1 ";
  const int depth = 10000;
  for (int i = 0; i < depth; ++i) rtf += "{\\field{\\*\\fldinst X";
  for (int i = 0; i < depth; ++i) rtf += "}}";
  Load(rtf + "}");
  // Only the count is checked: Fields() would repeat the inner text for each outer field, so its
  // work would grow with the square of the depth.
  EXPECT_EQ(Main().Fields().Count(), depth);
  std::string deep = "{\\rtf1 ";
  for (int i = 0; i < depth; ++i) deep += "{\\field{\\*\\fldinst X";
  EXPECT_THROW_MESSAGE(Load(deep), EdxRichEditArgumentException, u"Invalid RTF file");
  // The count is still that of the earlier good load, so the refused file replaced nothing.
  EXPECT_EQ(Main().Fields().Count(), depth);
}

TEST_F(RtfObjectsTest, BookmarksAreNamedByTheirTrimmedText) {
  // Letters a to f take positions 0 to 5, and an end position is the one after the last character:
  // Intro covers b and c, hence 1-3. The name x;y is cut at the semicolon and so matches the end
  // named x, and a start with an empty name makes no bookmark.
  Load(
      "{\\rtf1 a{\\*\\bkmkstart  Intro }bc{\\*\\bkmkend Intro}d{\\*\\bkmkstart x;y}e{\\*\\bkmkend x}"
      "{\\*\\bkmkstart }{\\*\\bkmkstart b\\\\\\'e9}f{\\*\\bkmkend b\\\\\\'e9}}");
  std::vector<std::string> bookmarks;
  for (int32_t i = 0; i < Main().Bookmarks()->Count(); ++i) {
    const TdxBookmark& bookmark = *Main().Bookmarks()->GetItem(i);
    bookmarks.push_back(platform::ToUtf8(bookmark.Name()) + " " + std::to_string(bookmark.Start()) + "-" +
                        std::to_string(bookmark.End()));
  }
  EXPECT_EQ(bookmarks, (Lines{"Intro 1-3", "x 4-5", "b\\\xC3\xA9 5-6"}));
}

TEST_F(RtfObjectsTest, RangePermissionsNameUsersAndGroupsOfTheUserTable) {
  struct Case {
    std::string Id;
    std::string Expected;  // user / group, or nothing
  };
  // An id has to be 16 hexadecimal digits, so the last three cases, a non-digit, 15 digits and 17
  // digits, give no permission. For users the first byte counts from one through the user table:
  // 01 is Anna and 03 is Boris.
  const std::vector<Case> cases = {
      {"01" + std::string(14, '0'), "Anna/"},
      {"02" + std::string(14, '0'), ""},  // an empty name names nobody, but still counts
      {"03" + std::string(14, '0'), "Boris/"},
      {"04" + std::string(14, '0'), ""},  // neither user nor group: nobody may edit
      {"faff" + std::string(12, '0'), "/Current User"},
      {"ffff" + std::string(12, '0'), "/Everyone"},
      {"zz" + std::string(14, '0'), ""},
      {"01" + std::string(13, '0'), ""},
      {"01" + std::string(15, '0'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    Load("{\\rtf1{\\*\\protusertbl{Anna}{ }{Boris}}a{\\*\\protstart " + c.Id + "}bc{\\*\\protend " + c.Id +
         "}d}");
    std::string found;
    for (int32_t i = 0; i < Main().RangePermissions()->Count(); ++i) {
      const TdxRangePermission& permission = *Main().RangePermissions()->GetItem(i);
      EXPECT_EQ(permission.Start(), 1);
      EXPECT_EQ(permission.End(), 3);
      // Results are appended, so a second, unexpected permission would also make the comparison
      // fail.
      found += platform::ToUtf8(permission.UserName()) + "/" + platform::ToUtf8(permission.Group());
    }
    EXPECT_EQ(found, c.Expected);
  }
}

TEST_F(RtfObjectsTest, ProtectionComesFromTheKeywordsAndTheInformationGroup) {
  struct Case {
    std::string Rtf;
    bool Enforced;
    TdxDocumentProtectionType Type;
  };
  using T = TdxDocumentProtectionType;
  // A type keyword on its own records the type without enforcing it: \readprot gives ReadOnly with
  // enforcement off.
  const std::vector<Case> cases = {
      {"\\readprot", false, T::ReadOnly},
      {"\\protlevel0", false, T::TrackedChanges},
      {"\\protlevel1", false, T::Comments},
      {"\\protlevel2", false, T::Forms},
      {"\\protlevel7", false, T::None},
      {"\\protlevel3", false, T::ReadOnly},
      {"\\enforceprot0", true, T::None},
      {"\\enforceprot1\\annotprot\\readprot\\protlevel3", true, T::ReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rtf);
    // Protection must start afresh with each load: the seventh case names no type and expects
    // None, although the sixth left ReadOnly behind.
    Load("{\\rtf1" + c.Rtf + " x}");
    EXPECT_EQ(FModel.ProtectionProperties()->EnforceProtection(), c.Enforced);
    EXPECT_EQ(FModel.ProtectionProperties()->ProtectionType(), c.Type);
  }

  Load("{\\rtf1{\\info{\\title Secret}{\\*\\password 1a2b3c4d}}x}");
  // The four bytes are stored in reverse of their order in the file: 1a2b3c4d becomes 4d 3c 2b 1a.
  EXPECT_EQ(FModel.ProtectionProperties()->Word2003PasswordHash(),
            (TdxProtectionBytes{0x4d, 0x3c, 0x2b, 0x1a}));
  EXPECT_EQ(Text(), "x");
  // Under four bytes the group is ignored.
  Load("{\\rtf1{\\info{\\*\\password 1a2b3c}}x}");
  // Also shows that the hash from the load before is gone.
  EXPECT_TRUE(FModel.ProtectionProperties()->Word2003PasswordHash().empty());

  // version, size, 1, algorithm SHA-512 with the writer's mark, spin count, lengths 2 and 3.
  const std::string record =
      "01000000"
      "2d000000"
      "01000000"
      "0e800000"
      "a0860100"
      "02000000"
      "03000000"
      "000000000000000000000000"
      "abcd"
      "010203";
  // Numbers in the record have their low byte first: a0860100 is 0x000186a0, or 100000 rounds. The
  // lengths 2 and 3 then divide the bytes at the end into the hash abcd and the prefix 010203.
  Load("{\\rtf1{\\info{\\*\\passwordhash " + record + "}}x}");
  const TdxDocumentProtectionProperties& protection = *FModel.ProtectionProperties();
  EXPECT_EQ(protection.HashAlgorithmType(), TdxHashAlgorithmType::SHA512);
  EXPECT_EQ(protection.HashIterationCount(), 100000);
  EXPECT_EQ(protection.PasswordHash(), (TdxProtectionBytes{0xab, 0xcd}));
  EXPECT_EQ(protection.PasswordPrefix(), (TdxProtectionBytes{1, 2, 3}));

  // A hash length of 129 is refused; the document stays as it was.
  std::string tooLong = record;
  // Each number takes eight digits, so digit 40 starts the sixth one, the hash length; 81000000 is
  // 0x81, or 129.
  tooLong.replace(40, 8, "81000000");
  EXPECT_THROW_MESSAGE(Load("{\\rtf1{\\info{\\*\\passwordhash " + tooLong + "}}y}"),
                       EdxRichEditArgumentException, u"Invalid RTF file");
  // The refused file had y as its body, so x together with the old hash shows that neither text
  // nor protection was taken from it.
  EXPECT_EQ(Text(), "x");
  EXPECT_EQ(FModel.ProtectionProperties()->PasswordHash(), (TdxProtectionBytes{0xab, 0xcd}));
}

}  // namespace
