// What the open groups of an RTF file hold is counted at its size: groups whose saved states or
// destinations each copy a long text (a font name, a picture's address, a shape property's name,
// a password record) bring the reader to its bound, while groups that share what they do not
// change with the group around them (a font name, a bookmark name, a user name) cost little
// however long that text is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace rtfgroupmemory {

class RtfGroupMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  void Load(const std::string& ARtf) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(FModel, stream);
  }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(FModel.MainPieceTable()); }
  std::string Text() { return platform::ToUtf8(Main().GetPlainText(0, Main().DocumentEndLogPosition())); }

  TdxDocumentModel FModel;
};

std::string Repeat(const std::string& APiece, size_t ACount) {
  std::string result;
  result.reserve(APiece.size() * ACount);
  for (size_t i = 0; i < ACount; ++i) result += APiece;
  return result;
}

// Enough groups that their copies, each of ACopyBytes, hold twice the bound.
size_t GroupsPastTheBound(size_t ACopyBytes) { return 2 * TdxRtfImporter::MaxGroupStackBytes / ACopyBytes; }

TEST_F(RtfGroupMemoryTest, GroupsThatEachCopyWhatTheyHoldReachTheBound) {
  const std::string fontF(8192, 'F'), fontG(8192, 'G');
  const struct {
    const char* What;
    std::string Rtf;
  } cases[] = {
      // Each group selects the other of two long fonts and saves its state.
      {"font names", "{\\rtf1{\\fonttbl{\\f1 " + fontF + ";}{\\f2 " + fontG + ";}}" +
                         Repeat("{\\f1 {\\f2 ", GroupsPastTheBound(2 * fontF.size()) / 2) + "x}"},
      {"associated font names",
       "{\\rtf1{\\fonttbl{\\f1 " + fontF + ";}{\\f2 " + fontG + ";}}" +
           Repeat("{\\loch\\af1 {\\loch\\af2 ", GroupsPastTheBound(2 * fontF.size()) / 2) + "x}"},
      // Each nested group copies a picture's address, a shape property's name, a password record.
      {"picture address", "{\\rtf1{\\pict\\pngblip{\\*\\dximageuri " + std::string(65536, 'u') +
                              std::string(GroupsPastTheBound(2 * 65536), '{') + "}}x}"},
      {"shape property name", "{\\rtf1{\\shp{\\*\\shpinst{\\sp{\\sn " + std::string(65536, 'p') + "}" +
                                  std::string(GroupsPastTheBound(65536), '{') + "}}}x}"},
      {"password record", "{\\rtf1{\\info{\\*\\passwordhash " + std::string(8192, '0') +
                              std::string(GroupsPastTheBound(4096), '{') + "}}x}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Load("{\\rtf1 kept}");
    EXPECT_THROW_MESSAGE(Load(c.Rtf), EdxRichEditArgumentException, u"Invalid RTF file");
    EXPECT_EQ(Text(), "kept");
  }
}

// The shapes of two files that reached gigabytes from a few hundred kilobytes: nested groups that
// toggle bold under a long font name (each saved state copied the name), and empty groups opened
// inside a bookmark name (each copied the name read so far). Unshared, either would hold twice the
// bound; shared, they load whole. Groups that add to a bookmark name, a list level's text or a user
// name copy it only until it reaches its longest.
TEST_F(RtfGroupMemoryTest, GroupsThatShareWhatTheyDoNotChangeLoadWhole) {
  const std::string font(12000, 'F');
  const size_t toggles = GroupsPastTheBound(2 * font.size());
  Load("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 " + font + ";}}\\pard " +
       Repeat("{\\f1\\b {\\f1\\b0 ", toggles / 2) + "{\\f1\\b x" + std::string(toggles + 1, '}') + "y\\par}");
  EXPECT_EQ(Text(), "xy");
  auto* inner = static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(0));
  auto* outer = static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(1));
  EXPECT_TRUE(inner->MergedCharacterFormatting().FontBold());
  EXPECT_EQ(inner->MergedCharacterFormatting().FontName(), platform::FromUtf8(font));
  EXPECT_FALSE(outer->MergedCharacterFormatting().FontBold());

  const std::string name(4096, 'a');
  const size_t groups = GroupsPastTheBound(2 * name.size());
  for (const std::string& group : {std::string("{"), std::string("{b")}) {
    SCOPED_TRACE(group);
    Load("{\\rtf1 x{\\*\\bkmkstart " + name + Repeat(group, groups) + std::string(groups + 1, '}') +
         "y{\\*\\bkmkend " + name + "}z}");
    EXPECT_EQ(Text(), "xyz");
    ASSERT_EQ(Main().Bookmarks()->Count(), 1);
    EXPECT_EQ(platform::ToUtf8(Main().Bookmarks()->GetItem(0)->Name()), name);
    EXPECT_EQ(Main().Bookmarks()->GetItem(0)->Start(), 1);
    EXPECT_EQ(Main().Bookmarks()->GetItem(0)->End(), 2);
  }
  // Growing from nothing, a text is copied at each length up to its longest.
  Load("{\\rtf1{\\*\\protusertbl{Anna" + Repeat("{b", groups) + std::string(groups, '}') +
       "}{Boris}}a{\\*\\protstart 0200000000000000}b{\\*\\protend 0200000000000000}c}");
  ASSERT_EQ(Main().RangePermissions()->Count(), 1);
  EXPECT_EQ(platform::ToUtf8(Main().RangePermissions()->GetItem(0)->UserName()), "Boris");
}

// A group nested in a bookmark name or a user name names no bookmark or user of its own: the
// name is the text of the group the keyword opened.
TEST_F(RtfGroupMemoryTest, GroupsNestedInANameNameNothing) {
  Load("{\\rtf1 a{\\*\\bkmkstart ab{c}d}b{\\*\\bkmkend abc}{\\*\\bkmkend abd}}");
  ASSERT_EQ(Main().Bookmarks()->Count(), 1);
  EXPECT_EQ(platform::ToUtf8(Main().Bookmarks()->GetItem(0)->Name()), "abd");
  Load(
      "{\\rtf1{\\*\\protusertbl{An{x}na}{Boris}}a{\\*\\protstart 0100000000000000}b"
      "{\\*\\protend 0100000000000000}{\\*\\protstart 0200000000000000}c{\\*\\protend 0200000000000000}}");
  ASSERT_EQ(Main().RangePermissions()->Count(), 2);
  std::vector<std::string> users;
  for (int32_t i = 0; i < Main().RangePermissions()->Count(); ++i)
    users.push_back(platform::ToUtf8(Main().RangePermissions()->GetItem(i)->UserName()));
  std::sort(users.begin(), users.end());
  EXPECT_EQ(users, (std::vector<std::string>{"Anna", "Boris"}));
}

}  // namespace rtfgroupmemory
