// The runs of one font-table entry share the entry's name, however often the text changes font:
// a long name is kept once, not once per run. Entries that differ only in letter case are one
// font; each run keeps the name it was given, and what the writer saves reads back alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"

namespace {

class RtfFontNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  static void Load(TdxDocumentModel& AModel, const std::string& ARtf) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(AModel, stream);
  }
  static const TdxCharacterFormattingInfo& Run(TdxDocumentModel& AModel, int32_t AIndex) {
    return static_cast<TdxTextRunBase*>(AModel.MainPieceTable()->Runs()->GetItem(AIndex))
        ->MergedCharacterFormatting();
  }
  static String RunText(TdxDocumentModel& AModel, int32_t AIndex) {
    return AModel.MainPieceTable()->GetRunText(AIndex);
  }
};

}  // namespace

TEST_F(RtfFontNamesTest, RunsOfOneEntryShareItsNameAndEntriesDifferingInCaseAreOneFont) {
  const std::string upper(5000, 'F'), lower(5000, 'f');
  const std::string other = std::string(4999, 'F') + "G";
  std::string body;
  // Each run selects its font again, alternating with another, in a size of its own (so that no
  // two runs share their formatting); the last ones, bold, name the first entry's font in the
  // other case, directly and as the associated font of a group.
  for (int i = 0; i < 20; ++i)
    body +=
        (i % 2 == 0 ? "{\\f1\\fs" : "{\\f2\\fs") + std::to_string(20 + 2 * i) + (i % 2 == 0 ? " a}" : " b}");
  body += "{\\f3\\b c}{\\loch\\af3\\b0\\i d}";
  TdxDocumentModel model;
  Load(model, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 " + upper + ";}{\\f2 " + other + ";}{\\f3 " +
                  lower + ";}}\\pard " + body + "\\par}");
  ASSERT_EQ(platform::ToUtf8(RunText(model, 0)), "a");
  ASSERT_EQ(platform::ToUtf8(RunText(model, 1)), "b");
  const TdxSharedFontName& first = Run(model, 0).SharedFontName();
  const TdxSharedFontName& second = Run(model, 1).SharedFontName();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(platform::ToUtf8(first->Text()), upper);
  EXPECT_EQ(platform::ToUtf8(second->Text()), other);
  for (int32_t i = 2; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Run(model, i).SharedFontName(), i % 2 == 0 ? first : second);
  }
  // The bold run takes the name in the case it was written; it is the same font as the first.
  const int32_t bold = 20;
  ASSERT_EQ(platform::ToUtf8(RunText(model, bold)), "c");
  EXPECT_EQ(platform::ToUtf8(Run(model, bold).FontNameRef()), lower);
  EXPECT_TRUE(TdxFontName::SameFont(Run(model, bold).SharedFontName().get(), first.get()));
  EXPECT_EQ(Run(model, bold + 1).SharedFontName(), Run(model, bold).SharedFontName());

  // What the writer saves names the fonts as the runs did, one entry for the names that differ
  // only in case, and each run shares its name again when read back.
  TdxRtfExporter exporter(&model, nullptr);
  const std::string saved = exporter.ExportToBytes();
  EXPECT_NE(saved.find(upper), std::string::npos);
  EXPECT_NE(saved.find(other), std::string::npos);
  EXPECT_EQ(saved.find(lower), std::string::npos);
  TdxDocumentModel again;
  Load(again, saved);
  for (int32_t i = 0; i < 22; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RunText(again, i), RunText(model, i));
    EXPECT_TRUE(
        TdxFontName::SameFont(Run(again, i).SharedFontName().get(), Run(model, i).SharedFontName().get()));
  }
  EXPECT_EQ(Run(again, 2).SharedFontName(), Run(again, 0).SharedFontName());
}

// Symbol fonts' characters come in the private range F020-F0FF as their code plus F000 (a bullet
// of Symbol as F0B7); they read as the codes only within a run of such a font, so that private-use
// characters of any other font's text stay what they were.
TEST_F(RtfFontNamesTest, PrivateRangeReadsAsSymbolCodesOnlyInSymbolFonts) {
  const std::string fonts =
      "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Some Dingbats;}{\\f2 Symbol;}{\\f3\\fcharset0 WINGDINGS;}}";
  struct TCase {
    const char* Body;
    String Text;
    const char* DefaultFont = "\\deff0";
  };
  const TCase cases[] = {
      {"\\u61680?", u"\uF0F0"},                        // the default font, no symbol font
      {"{\\f1 \\u61623?}", u"\u00B7"},                 // charset 2
      {"{\\f2 \\u61623?}", u"\u00B7"},                 // a symbol family without a charset
      {"{\\f3 \\u61548?}", u"\u006C"},                 // a symbol family of charset 0, any case
      {"{\\f2 \\u61623?}\\u61623?", u"\u00B7\uF0B7"},  // the group's end ends the font
      {"{\\f2 \\u61623?\\f0 \\u61623?}", u"\u00B7\uF0B7"},
      {"{\\f2 \\u61623?\\plain \\u61623?}", u"\u00B7\uF0B7"},  // "plain" takes the default font
      {"{\\f2 \\u8364?}", u"\u20AC"},                          // outside the range nothing changes
      {"\\u61623?", u"\u00B7", "\\deff2"},                     // the default font a symbol font
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Body);
    TdxDocumentModel model;
    Load(model, std::string("{\\rtf1\\ansi") + item.DefaultFont + fonts + "\\pard " + item.Body + "\\par}");
    String text;
    for (int32_t i = 0; i < model.MainPieceTable()->Runs()->Count() - 1; ++i) text += RunText(model, i);
    EXPECT_EQ(platform::ToUtf8(text), platform::ToUtf8(item.Text));
  }
  // A private-use character of plain text comes back from our RTF as it was.
  TdxDocumentModel model;
  Load(model, "{\\rtf1\\ansi\\deff0" + fonts + "\\pard \\u61680?\\u61472?\\par}");
  TdxRtfExporter exporter(&model, nullptr);
  TdxDocumentModel again;
  Load(again, exporter.ExportToBytes());
  EXPECT_EQ(platform::ToUtf8(RunText(again, 0)), platform::ToUtf8(u"\uF0F0\uF020"));
}
