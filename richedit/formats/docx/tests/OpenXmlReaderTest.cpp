/*
 * Builds small WordprocessingML parts as strings, reads them with TdxOpenXmlImporter and checks
 * what lands in the importer's input position, in the model, or in the static Text and Tabs
 * collectors of the test root. The fixture's Read, ReadBytes and ReadTabs begin with Reset, which
 * makes a new importer and empties the collectors, so a test that needs an importer option or a
 * registered style calls Reset itself and then imports directly. Round-trip tests write formatting
 * with the exporter into a memory stream and read those bytes back. Tests outside the fixture own
 * their models and cover permissions, style lookup and whole-document loading. Damaged and random
 * parts also check that the destination stack is empty afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/xml/XmlWriter.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/formats/docx/RunPropertiesDestination.h"
#include "richedit/formats/docx/SharedLeafDestinations.h"
#include "richedit/formats/docx/TabsDestination.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Only the opening tag: a test appends its body and the closing tag, or leaves that off to get a
// damaged part. The prefixes x and y exist for the Requires attribute of mc:Choice, which names
// prefixes; x leads to the one namespace the test root supports, y to one it doesn't.
const std::string kRoot = "<w:document xmlns:w=\"" + kMain +
                          "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                          "xmlns:x=\"urn:supported\" xmlns:y=\"urn:unknown\">";

// The document root of the tests: reads rPr children into the input position, and takes a
// Choice that requires "urn:supported".
class TestDocumentDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    // Built once and shared by all instances, so the handlers capture nothing and take the
    // importer from their argument. An element whose name has no entry is skipped together with
    // its content.
    static const TdxElementHandlerTable table = {
        {"rPr",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           // The destination writes straight into the position's formatting, so successive
           // elements of one part build on each other and the result can be inspected after the
           // import ends.
           return std::make_shared<TdxRunPropertiesDestination>(AImporter,
                                                                &AImporter.Position().CharacterFormatting());
         }},
        {"sdt",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<TdxStructuredDocumentDestination>(AImporter);
         }},
        {"t",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<TextDestination>(AImporter);
         }},
        {"tabs",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           // The stops go to a static collector because the test keeps no pointer to the root
           // destination it hands to the importer.
           return std::make_shared<TdxTabsDestination>(AImporter, &Tabs);
         }}};
    return table;
  }
  // Compares the namespace URI, not the prefix: Requires="x" is accepted because kRoot binds x to
  // this URI.
  bool IsChoiceNamespaceSupported(const String& AUri) const override { return AUri == u"urn:supported"; }

  // Collects text so the tests can see which content was read.
  class TextDestination : public TdxLeafElementDestination {
   public:
    using TdxLeafElementDestination::TdxLeafElementDestination;
    bool ProcessText(platform::XmlReader& AReader) override {
      // Appends, since a part may hold many text elements and the tests compare their texts joined
      // in document order.
      Text += AReader.Value();
      return true;
    }
    // Static, so it outlives the destinations and carries over from one import to the next until
    // Reset clears it.
    static inline String Text;
  };
  // The stops the tabs elements of the part added.
  static inline TdxTabFormattingInfo Tabs;
};

class OpenXmlReading : public ::testing::Test {
 protected:
  // Reads a document part; the result is the input position's character formatting.
  const TdxCharacterFormattingBase& Read(const std::string& ABody) {
    // The reference returned below points into FImporter, and the next call replaces that
    // importer. Finish with one result before reading another part.
    Reset();
    const std::string part = kRoot + ABody + "</w:document>";
    platform::MemoryStream stream(std::vector<uint8_t>(part.begin(), part.end()));
    FImporter->ImportPart(stream, u"document", std::make_shared<TestDocumentDestination>(*FImporter));
    return FImporter->Position().CharacterFormatting();
  }
  // Takes a complete part as it stands, adding neither root nor closing tag, so cut text, a
  // DOCTYPE or exporter output can be passed in. The result is that of ImportPart; a damaged part
  // raises instead.
  bool ReadBytes(const std::string& APart) {
    Reset();
    platform::MemoryStream stream(std::vector<uint8_t>(APart.begin(), APart.end()));
    return FImporter->ImportPart(stream, u"document", std::make_shared<TestDocumentDestination>(*FImporter));
  }
  // Options set on the importer, styles registered with it and its damage flag all go with the old
  // object. FModel is kept, so whatever an import changed in the model stays for the rest of the
  // test.
  void Reset() {
    FImporter = std::make_unique<TdxOpenXmlImporter>(&FModel, nullptr);
    TestDocumentDestination::TextDestination::Text.clear();
    TestDocumentDestination::Tabs.Clear();
  }
  // Returns the static collector itself, so a later read through the fixture changes what an
  // earlier result refers to.
  const TdxTabFormattingInfo& ReadTabs(const std::string& ATabs) {
    Read("<w:tabs>" + ATabs + "</w:tabs>");
    return TestDocumentDestination::Tabs;
  }
  // Expected positions go through the model's own converter, so the checks don't depend on the
  // unit the model uses.
  int32_t FromTwips(int32_t ATwips) const { return FModel.UnitConverter()->TwipsToModelUnits(ATwips); }

  TdxDocumentModel FModel;
  // Declared after FModel because it holds a pointer to it: members are destroyed in reverse
  // order, so the importer goes first.
  std::unique_ptr<TdxOpenXmlImporter> FImporter;
};

// Checks the message as well as the type, since another EdxRichEditException would otherwise pass
// for a format error.
#define EXPECT_INVALID(statement) \
  EXPECT_THROW_MESSAGE(statement, EdxRichEditException, u"Invalid OpenXml file")

// An on/off element without a value means on. The off words are matched by exact case, and a word
// outside the accepted set raises instead of falling back to a default.
TEST_F(OpenXmlReading, OnOffWordsAreExactAndCaseSensitive) {
  EXPECT_TRUE(Read("<w:rPr><w:b/></w:rPr>").FontBold());
  EXPECT_TRUE(Read("<w:rPr><w:b></w:b></w:rPr>").FontBold());
  for (const char* off : {"0", "false", "off"}) {
    SCOPED_TRACE(off);
    const auto& p = Read(std::string("<w:rPr><w:b w:val=\"") + off + "\"/></w:rPr>");
    EXPECT_FALSE(p.FontBold());
    // An explicit off must still be marked as used. Otherwise it would look the same as a run that
    // never mentions bold, whose FontBold is false too.
    EXPECT_TRUE(p.Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseFontBold));
  }
  EXPECT_THROW(Read("<w:rPr><w:b w:val=\"False\"/></w:rPr>"), EdxRichEditException);
  try {
    Read("<w:rPr><w:i w:val=\"On\"/></w:rPr>");
    FAIL();
  } catch (const EdxRichEditException& e) {
    EXPECT_EQ(String(e.Message()), u"Invalid OpenXml file");
  }
  // An unprefixed val is in no namespace, so it is not the element's value.
  EXPECT_TRUE(Read("<w:rPr><w:b val=\"0\"/></w:rPr>").FontBold());
}

TEST_F(OpenXmlReading, CharacterPropertyElements) {
  using U = TdxRichEditUnderlineType;
  // Three different fallbacks meet here: no value gives None, an unknown word gives Single, and
  // "words" isn't a line type of its own but Single plus the words-only flag.
  const struct {
    std::string Markup;
    U Underline;
    bool WordsOnly;
  } underlines[] = {
      {"<w:u/>", U::None, false},
      {"<w:u w:val=\"words\"/>", U::Single, true},
      {"<w:u w:val=\"dotDash\"/>", U::DashDotted, false},
      {"<w:u w:val=\"squiggle\"/>", U::Single, false},
  };
  for (const auto& u : underlines) {
    SCOPED_TRACE(u.Markup);
    const auto& p = Read("<w:rPr>" + u.Markup + "</w:rPr>");
    EXPECT_EQ(p.FontUnderlineType(), u.Underline);
    EXPECT_EQ(p.UnderlineWordsOnly(), u.WordsOnly);
  }
  const auto& red = Read("<w:rPr><w:u w:val=\"double\" w:color=\"FF0000\"/></w:rPr>");
  EXPECT_EQ(red.FontUnderlineType(), U::Double);
  // Six hex digits are red, green and blue; the reader adds a full alpha byte in front, so FF0000
  // becomes 0xFFFF0000.
  EXPECT_EQ(red.UnderlineColor(), 0xFFFF0000u);

  // Highlight and shading both feed the back colour. Highlight wins even though the shading comes
  // later in the markup, so this isn't a plain "last one wins" rule.
  EXPECT_EQ(Read("<w:rPr><w:highlight w:val=\"yellow\"/><w:shd w:val=\"clear\" w:fill=\"FF0000\"/></w:rPr>")
                .BackColor(),
            0xFFFFFF00u);
  EXPECT_EQ(Read("<w:rPr><w:shd w:val=\"clear\" w:fill=\"FF0000\"/></w:rPr>").BackColor(), 0xFFFF0000u);
  // Only a "clear" shading counts as a back colour here. With a pattern such as pct25 the fill is
  // dropped and the property stays unset.
  EXPECT_FALSE(Read("<w:rPr><w:shd w:val=\"pct25\" w:fill=\"FF0000\"/></w:rPr>")
                   .Options()
                   .GetValue(TdxRichEditUsedCharacterFormattingOption::UseBackColor));

  // Both strike elements write the same strikeout property, so the later one decides: dstrike sets
  // Double, then the strike that is off resets it to None.
  EXPECT_EQ(Read("<w:rPr><w:dstrike/><w:strike w:val=\"off\"/></w:rPr>").FontStrikeoutType(),
            TdxRichEditStrikeoutType::None);
  EXPECT_EQ(Read("<w:rPr><w:color w:val=\"00FF00\"/></w:rPr>").ForeColor(), 0xFF00FF00u);
  // "auto" is a value and overwrites the earlier green with 0. A word that is neither "auto" nor
  // hex, as in the next check, is ignored and leaves the earlier colour in place.
  EXPECT_EQ(Read("<w:rPr><w:color w:val=\"00FF00\"/><w:color w:val=\"auto\"/></w:rPr>").ForeColor(), 0u);
  EXPECT_EQ(Read("<w:rPr><w:color w:val=\"00FF00\"/><w:color w:val=\"green\"/></w:rPr>").ForeColor(),
            0xFF00FF00u);
  // The markup counts half points, as does DoubleFontSize, so the number is taken over unscaled:
  // 24 is a 12 point font.
  EXPECT_EQ(Read("<w:rPr><w:sz w:val=\"24\"/></w:rPr>").DoubleFontSize(), 24);
  // A fraction is cut off, not rounded: 12.7 gives 12.
  EXPECT_EQ(Read("<w:rPr><w:sz w:val=\"12.7\"/></w:rPr>").DoubleFontSize(), 12);
  // Too large a size is held to 65535, while a negative one is ignored and leaves the property
  // unset.
  EXPECT_EQ(Read("<w:rPr><w:sz w:val=\"99999999999\"/></w:rPr>").DoubleFontSize(), 65535);
  EXPECT_FALSE(Read("<w:rPr><w:sz w:val=\"-4\"/></w:rPr>")
                   .Options()
                   .GetValue(TdxRichEditUsedCharacterFormattingOption::UseDoubleFontSize));
  // Text that is no number at all raises, unlike a number that is merely out of range.
  EXPECT_INVALID(Read("<w:rPr><w:sz w:val=\"big\"/></w:rPr>"));
  EXPECT_EQ(Read("<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>").Script(),
            TdxCharacterFormattingScript::Superscript);
  // A miscased word is treated as unknown and leaves the script unset. It doesn't raise, in
  // contrast to the on/off words.
  EXPECT_FALSE(Read("<w:rPr><w:vertAlign w:val=\"Superscript\"/></w:rPr>")
                   .Options()
                   .GetValue(TdxRichEditUsedCharacterFormattingOption::UseScript));
  // With no ascii attribute the hAnsi name serves as the font name.
  EXPECT_EQ(Read("<w:rPr><w:rFonts w:hAnsi=\"Cambria\"/></w:rPr>").FontName(), u"Cambria");
  // A name of blanks is no name: the other attribute, else no font of the run's own.
  EXPECT_EQ(Read("<w:rPr><w:rFonts w:ascii=\" \" w:hAnsi=\"Cambria\"/></w:rPr>").FontName(), u"Cambria");
  EXPECT_FALSE(Read("<w:rPr><w:rFonts w:ascii=\" \" w:hAnsi=\"\t\"/></w:rPr>")
                   .Options()
                   .GetValue(TdxRichEditUsedCharacterFormattingOption::UseFontName));
}

TEST_F(OpenXmlReading, TabStopsOfEveryKindAndLeader) {
  using A = TdxRichEditTabAlignmentType;
  using L = TdxRichEditTabLeaderType;
  // "clear" yields a stop marked as deleted that still keeps its leader. "start" and "end" read as
  // left and right, and "num" as left.
  const struct {
    std::string Markup;
    A Alignment;
    L Leader;
    bool Deleted;
  } cases[] = {
      {"w:val=\"left\"", A::Left, L::None, false},
      {"w:val=\"center\" w:leader=\"dot\"", A::Center, L::Dots, false},
      {"w:val=\"right\" w:leader=\"middleDot\"", A::Right, L::MiddleDots, false},
      {"w:val=\"decimal\" w:leader=\"hyphen\"", A::Decimal, L::Hyphens, false},
      {"w:val=\"left\" w:leader=\"underscore\"", A::Left, L::Underline, false},
      {"w:val=\"left\" w:leader=\"heavy\"", A::Left, L::ThickLine, false},
      {"w:val=\"clear\" w:leader=\"dot\"", A::Left, L::Dots, true},
      {"w:val=\"start\"", A::Left, L::None, false},
      {"w:val=\"end\"", A::Right, L::None, false},
      {"w:val=\"num\"", A::Left, L::None, false},
      // Unknown or miscased words take the defaults; an unprefixed attribute is not the value.
      {"w:val=\"Right\" w:leader=\"Dot\"", A::Left, L::None, false},
      {"val=\"right\"", A::Left, L::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Markup);
    // Each case has the same position, 1440 twips or one inch, so a difference in the result comes
    // from the words under test alone.
    const TdxTabFormattingInfo& tabs = ReadTabs("<w:tab " + c.Markup + " w:pos=\"1440\"/>");
    ASSERT_EQ(tabs.Count(), 1);
    const TdxTabInfo& tab = tabs.GetItem(0);
    EXPECT_EQ(tab.Position(), FromTwips(1440));
    EXPECT_EQ(tab.Alignment(), c.Alignment);
    EXPECT_EQ(tab.Leader(), c.Leader);
    EXPECT_EQ(tab.Deleted(), c.Deleted);
    EXPECT_FALSE(tab.IsDefault());
  }
}

TEST_F(OpenXmlReading, TabStopsAreSortedAndBounded) {
  using A = TdxRichEditTabAlignmentType;
  // Out of order, a repeated position (the later wins), a stop without a position and a bar tab
  // (neither is a stop), positions beyond what the format allows (held to 22 inches).
  const TdxTabFormattingInfo& tabs = ReadTabs(
      "<w:tab w:val=\"left\" w:pos=\"2880\"/><w:tab w:val=\"right\" w:pos=\"720\"/>"
      "<w:tab w:val=\"center\"/><w:tab w:val=\"bar\" w:pos=\"100\"/>"
      "<w:tab w:val=\"center\" w:pos=\"2880\"/><w:tab w:pos=\"99999999999\"/>"
      "<w:tab w:pos=\"-99999\"/>");
  // Seven elements go in: the stop without a position and the bar tab are dropped, and the two at
  // 2880 merge into one, which leaves four.
  ASSERT_EQ(tabs.Count(), 4);
  // The bound is 22 inches of 1440 twips, 31680, and it holds on both sides: -99999 becomes -31680
  // and 99999999999 becomes 31680.
  EXPECT_EQ(tabs.GetItem(0), TdxTabInfo(FromTwips(-31680)));
  EXPECT_EQ(tabs.GetItem(1), TdxTabInfo(FromTwips(720), A::Right));
  EXPECT_EQ(tabs.GetItem(2), TdxTabInfo(FromTwips(2880), A::Center));
  EXPECT_EQ(tabs.GetItem(3), TdxTabInfo(FromTwips(31680)));
  EXPECT_INVALID(ReadTabs("<w:tab w:pos=\"wide\"/>"));
}

// Thousands of stops, the later ones past the largest position (so that they all land on it):
// one stop per position, ascending, the last of those at the bound being the last given.
TEST_F(OpenXmlReading, ManyStopsKeepOneStopPerPosition) {
  using A = TdxRichEditTabAlignmentType;
  std::string stops;
  // The highest of these positions is 3000 * 10 = 30000 twips, still below the bound of 31680, so
  // none of them is moved or merged.
  constexpr int32_t Inside = 3000;
  for (int32_t i = 1; i <= Inside; ++i)
    stops += "<w:tab w:val=\"left\" w:pos=\"" + std::to_string(i * 10) + "\"/>";
  // Positions 40000 to 41999 are all held to 31680 and so compete for one stop. Only the last is
  // right-aligned, which shows which one survived.
  for (int32_t i = 0; i < 2000; ++i)
    stops += std::string("<w:tab w:val=\"") + (i == 1999 ? "right" : "center") + "\" w:pos=\"" +
             std::to_string(40000 + i) + "\"/>";
  const TdxTabFormattingInfo& tabs = ReadTabs(stops);
  ASSERT_EQ(tabs.Count(), Inside + 1);
  // ASSERT ends the test at the first mismatch, so one misplaced stop doesn't print thousands of
  // failures.
  for (int32_t i = 0; i < Inside; ++i) ASSERT_EQ(tabs.GetItem(i), TdxTabInfo(FromTwips((i + 1) * 10))) << i;
  EXPECT_EQ(tabs.GetItem(Inside), TdxTabInfo(FromTwips(31680), A::Right));
}

// Every stop the paragraph writer puts out is read back as it was, apart from two losses of the
// markup: it has no equal-sign fill (written as hyphens), and a cleared stop is only "clear", so
// it comes back left-aligned.
TEST_F(OpenXmlReading, TabStopsSurviveAWriteAndARead) {
  TdxTabFormattingInfo written;
  int32_t twips = 360;
  // Pairs every alignment with every leader up to ThickLine, which relies on both enums being
  // numbered without gaps from 0. The position grows by 180 twips for each pair, because stops at
  // equal positions would merge and lose cases. The leader numbered 2 makes the stop a deleted
  // one, so each alignment has one cleared stop.
  for (int32_t a = 0; a <= static_cast<int32_t>(TdxRichEditTabAlignmentType::Decimal); ++a)
    for (int32_t l = 0; l <= static_cast<int32_t>(TdxRichEditTabLeaderType::ThickLine); ++l, twips += 180)
      written.Add(TdxTabInfo(FromTwips(twips), static_cast<TdxRichEditTabAlignmentType>(a),
                             static_cast<TdxRichEditTabLeaderType>(l), l == 2));
  // Added apart from the loop because EqualSign isn't read back as itself; twips already stands at
  // the next free position.
  written.Add(TdxTabInfo(FromTwips(twips), TdxRichEditTabLeaderType::EqualSign));
  platform::MemoryStream stream;
  {
    // The exporter needs its content writer before it can emit anything, and the root element must
    // be open before the tabs go in. The inner block destroys exporter and writer before the
    // stream's bytes are taken.
    TdxOpenXmlExporter exporter(&FModel, nullptr);
    platform::XmlWriter writer(stream);
    exporter.SetDocumentContentWriter(&writer);
    writer.StartDocument();
    exporter.BeginMainElement("document");
    exporter.ExportTabs(written);
    exporter.EndElement();
    writer.EndDocument();
  }
  const std::string part(stream.Data().begin(), stream.Data().end());
  ReadBytes(part);
  const TdxTabFormattingInfo& read = TestDocumentDestination::Tabs;
  // The counts must match before the loop, since it uses the same index on both lists.
  ASSERT_EQ(read.Count(), written.Count()) << part;
  for (int32_t i = 0; i < read.Count(); ++i) {
    // A copy, so the two known losses can be applied to the expected stop without changing the
    // list that was written.
    TdxTabInfo expected = written.GetItem(i);
    if (expected.Deleted()) expected.FAlignment = TdxRichEditTabAlignmentType::Left;
    if (expected.Leader() == TdxRichEditTabLeaderType::EqualSign)
      expected.FLeader = TdxRichEditTabLeaderType::Hyphens;
    EXPECT_EQ(read.GetItem(i), expected) << i << part;
  }
}

TEST_F(OpenXmlReading, RunStylesAreLookedUpById) {
  Reset();
  FImporter->RegisterCharacterStyle(u"Emphasis", 4);
  const std::string part = kRoot + "<w:rPr><w:rStyle w:val=\"Emphasis\"/></w:rPr></w:document>";
  platform::MemoryStream stream(std::vector<uint8_t>(part.begin(), part.end()));
  // Imports directly and not through Read, whose Reset would drop the style registered above.
  FImporter->ImportPart(stream, u"document", std::make_shared<TestDocumentDestination>(*FImporter));
  EXPECT_EQ(FImporter->Position().CharacterStyleIndex(), 4);
  // Read makes a new importer that has no styles registered. An unknown id isn't an error: the run
  // gets style index 0.
  Read("<w:rPr><w:rStyle w:val=\"Missing\"/></w:rPr>");
  EXPECT_EQ(FImporter->Position().CharacterStyleIndex(), 0);
}

TEST_F(OpenXmlReading, AlternateContentReadsOneChoiceOrTheFallback) {
  // Both choices are supported, yet only the first is read; taking it also shuts out the second
  // choice and the fallback.
  Read(
      "<mc:AlternateContent><mc:Choice Requires=\"x\"><w:t>choice</w:t></mc:Choice>"
      "<mc:Choice Requires=\"x\"><w:t>second</w:t></mc:Choice><mc:Fallback><w:t>fallback</w:t></mc:Fallback>"
      "</mc:AlternateContent>");
  EXPECT_EQ(TestDocumentDestination::TextDestination::Text, u"choice");
  // The choice needs y, which the root doesn't support. An empty Fallback doesn't use up the
  // alternative, so the second one is still read, and the "!" shows that reading goes on normally
  // after the block.
  Read(
      "<mc:AlternateContent><mc:Choice Requires=\"y\"><w:t>choice</w:t></mc:Choice><mc:Fallback/>"
      "<mc:Fallback><w:t>fallback</w:t></mc:Fallback></mc:AlternateContent><w:t>!</w:t>");
  EXPECT_EQ(TestDocumentDestination::TextDestination::Text, u"fallback!");
}

TEST_F(OpenXmlReading, StructuredTagsAndUnknownElementsAreSeenThrough) {
  // Content of a structured tag is read as if the tag weren't there, at any nesting: "a" from the
  // outer one, "b" from the inner. An unknown element is dropped with everything below it, so
  // "skipped" is missing and "c" follows. The processing instruction yields nothing.
  Read(
      "<w:sdt><w:sdtPr><w:t>properties</w:t></w:sdtPr><w:sdtContent><w:t>a</w:t>"
      "<w:sdt><w:sdtContent><w:t>b</w:t></w:sdtContent></w:sdt></w:sdtContent></w:sdt>"
      "<w:unknown><w:deep><w:t>skipped</w:t></w:deep></w:unknown><w:t>c</w:t><?pi at the end?>");
  // sdtPr is not in the table, so its content is skipped with it.
  EXPECT_EQ(TestDocumentDestination::TextDestination::Text, u"abc");
}

TEST_F(OpenXmlReading, AttributeValues) {
  Reset();
  auto& importer = *FImporter;
  // Fractions are cut, surrounding blanks are allowed, and values beyond 32 bits are held at the
  // limit: 4294967297 is 2^32 + 1 and would wrap to 1 otherwise. Empty text counts as not given
  // and yields the default, 77.
  const struct {
    String Text;
    int32_t Expected;
  } integers[] = {
      {u"12.7", 12}, {u" -3 ", -3}, {u"4294967297", INT32_MAX}, {u"-9999999999", INT32_MIN}, {u"", 77}};
  for (const auto& c : integers) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_EQ(importer.GetIntegerValue(c.Text, NumberStylesInteger, 77), c.Expected);
  }
  EXPECT_INVALID(importer.GetIntegerValue(u"ten", NumberStylesInteger, 77));
  // Turns the failure just checked into the default value. The flag stays on for the rest of the
  // test, so the float case with "abc" runs under it as well.
  importer.SetIgnoreParseErrors(true);
  EXPECT_EQ(importer.GetIntegerValue(u"ten", NumberStylesInteger, 77), 77);
  EXPECT_EQ(importer.GetIntegerValue(u"1F", NumberStylesHexNumber, 0), 31);

  EXPECT_FLOAT_EQ(importer.GetFloatValue(u"1.5", NumberStylesFloat, 0), 1.5f);
  EXPECT_FLOAT_EQ(importer.GetFloatValue(u"abc", NumberStylesFloat, 9), 9.0f);  // not given, not a marker

  // An escape is _x, exactly four hex digits and a closing underscore. The control characters and
  // FFFF are decoded, while the escapes for "A" (0041) and the blank (0020) stay as literal text.
  // Wrong digits or five digits make it no escape.
  const struct {
    String Text, Decoded;
  } escapes[] = {
      {u"_x0001_abc_x000D_", String(1, Char(1)) + u"abc\r"},
      {u"_x0009_", u"\t"},
      {u"_x0041_", u"_x0041_"},
      {u"_x0020_", u"_x0020_"},
      {u"_xZZ12_", u"_xZZ12_"},
      {u"_x00001_", u"_x00001_"},
      {u"_xFFFF_", String(1, Char(0xFFFF))},
  };
  for (const auto& e : escapes)
    EXPECT_EQ(TdxRichEditDestinationAndXmlBasedImporter::DecodeXmlChars(e.Text), e.Decoded);
}

TEST_F(OpenXmlReading, EveryBorderStyleWordIsFoundAgain) {
  for (const TdxBorderLineStyle style : BorderLineStyleTable().Keys()) {
    TdxBorderLineStyle found{};
    ASSERT_TRUE(TryGetBorderLineStyle(BorderLineStyleTable().Items(style).FOpenXmlValue, found));
    // Compares the words, not the styles, so the check also holds if two styles share one word and
    // the lookup returns the other.
    EXPECT_EQ(BorderLineStyleTable().Items(found).FOpenXmlValue,
              BorderLineStyleTable().Items(style).FOpenXmlValue);
  }
  TdxBorderLineStyle found{};
  EXPECT_TRUE(TryGetBorderLineStyle(u"thinThickSmallGap", found));
  EXPECT_EQ(found, TdxBorderLineStyle::ThinThickSmallGap);
  // The lookup respects case: a capital first letter is enough for it to find nothing.
  EXPECT_FALSE(TryGetBorderLineStyle(u"ThinThickSmallGap", found));
}

// Character properties written by the run writer come back equal when read, except what the
// markup cannot carry: strikeout colour and strikeout words-only are neither written nor read,
// an automatic underline colour is not written, and a white back colour is not written.
TEST_F(OpenXmlReading, CharacterPropertiesSurviveAWriteAndARead) {
  using U = TdxRichEditUnderlineType;
  // Makes a formatting object in which only the properties touched by ASet count as set.
  const auto make = [&](const std::function<void(TdxCharacterFormattingBase&)>& ASet) {
    auto p = TdxDocumentCache::Of(&FModel).CharacterFormattingCache()->DefaultItem().CreateClone();
    // Keeps the default values but replaces the options with an empty set, so the option
    // comparison further down sees just what the case itself switched on.
    p->CopyFrom(*p->Info(), TdxCharacterFormattingOptions());
    ASet(*p);
    return p;
  };
  // Bold off and script Normal are here on purpose as settings: the value equals plain text, but
  // the fact that it was given must survive the trip.
  std::vector<std::function<void(TdxCharacterFormattingBase&)>> cases = {
      [](auto& p) { p.SetFontName(u"Liberation Serif"); },
      [](auto& p) { p.SetFontBold(true); },
      [](auto& p) { p.SetFontBold(false); },
      [](auto& p) { p.SetFontItalic(true); },
      [](auto& p) { p.SetAllCaps(true); },
      [](auto& p) { p.SetHidden(true); },
      [](auto& p) { p.SetNoProof(true); },
      [](auto& p) { p.SetForeColor(0xFF123456); },
      [](auto& p) { p.SetDoubleFontSize(37); },
      [](auto& p) { p.SetBackColor(0xFF654321); },
      [](auto& p) { p.SetScript(TdxCharacterFormattingScript::Subscript); },
      [](auto& p) { p.SetScript(TdxCharacterFormattingScript::Normal); },
      [](auto& p) {
        // These three belong together, since one underline element carries the line type, the
        // words-only form and the colour.
        p.SetFontUnderlineType(U::Single);
        p.SetUnderlineWordsOnly(true);
        p.SetUnderlineColor(0xFF00FF00);
      },
  };
  for (const auto strike :
       {TdxRichEditStrikeoutType::None, TdxRichEditStrikeoutType::Single, TdxRichEditStrikeoutType::Double})
    cases.push_back([strike](auto& p) { p.SetFontStrikeoutType(strike); });
  // Takes its cases from the table's own keys, so a type added to the table is tested without a
  // change here. None is left out.
  for (const U type : UnderlineTypeTable().Keys())
    if (type != U::None) cases.push_back([type](auto& p) { p.SetFontUnderlineType(type); });

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    auto written = make(cases[i]);
    platform::MemoryStream stream;
    {
      TdxOpenXmlExporter exporter(&FModel, nullptr);
      platform::XmlWriter writer(stream);
      exporter.SetDocumentContentWriter(&writer);
      writer.StartDocument();
      exporter.BeginMainElement("document");
      exporter.ExportRunProperties(*written, 0);
      exporter.EndElement();
      writer.EndDocument();
    }
    const std::string part(stream.Data().begin(), stream.Data().end());
    ReadBytes(part);
    const TdxCharacterFormattingBase& read = FImporter->Position().CharacterFormatting();
    // Options say which properties were given, Info holds their values, and both are needed. If
    // the exporter dropped an explicit bold off, Info would still match the default and only the
    // options would differ.
    EXPECT_EQ(read.Options().Value(), written->Options().Value()) << part;
    EXPECT_TRUE(read.Info()->Equals(*written->Info())) << part;
  }
}

TEST_F(OpenXmlReading, HostileInputFailsInBoundedTime) {
  const std::string good =
      kRoot + "<w:rPr><w:b/><w:i/><w:sz w:val=\"24\"/></w:rPr><w:t>text</w:t></w:document>";
  // Every cut is shorter than the whole part, so the root's closing tag is never complete and each
  // prefix must be refused, wherever the cut falls: in the root tag, in a value or in text.
  for (size_t cut = 64; cut < good.size(); cut += 64) {
    SCOPED_TRACE(cut);
    EXPECT_INVALID(ReadBytes(good.substr(0, cut)));
  }
  // 100000 open elements that are never closed. The nesting must end in the ordinary format error
  // and not exhaust the call stack.
  std::string deep = kRoot;
  for (int i = 0; i < 100000; ++i) deep += "<w:x>";
  EXPECT_INVALID(ReadBytes(deep));

  // Entity b expands to five times ten characters, a mere 50, and the part must be refused all the
  // same.
  const std::string bomb =
      "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
      "\"&a;&a;&a;&a;&a;\">]>" +
      kRoot + "<w:t>&b;</w:t></w:document>";
  EXPECT_INVALID(ReadBytes(bomb));
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + kRoot +
      "<w:t>&e;</w:t></w:document>";
  EXPECT_INVALID(ReadBytes(external));
  // The collector was emptied at the start of the last read, so this says that nothing of the
  // external entity reached the text.
  EXPECT_EQ(TestDocumentDestination::TextDestination::Text, u"");

  // A ZIP entry past its cap fails, whether its header says so or it inflates past it.
  std::string big = kRoot;
  while (big.size() < 200000) big += "<w:t>padding</w:t>";
  big += "</w:document>";
  platform::MemoryStream archiveBytes;
  {
    platform::ZipWriter zip(archiveBytes);
    zip.Add(u"word/document.xml", reinterpret_cast<const uint8_t*>(big.data()), big.size());
    zip.Finish();
  }
  // The entry holds at least 200000 bytes against a cap of 4096. Opening the archive still works;
  // the cap is hit while the importer reads the entry, and it surfaces as the importer's own
  // format error.
  platform::ZipLimits limits;
  limits.MaxEntrySize = 4096;
  platform::ZipReader archive(archiveBytes.Data(), limits);
  Reset();
  EXPECT_INVALID(FImporter->ImportPart(archive, u"word/document.xml", u"document",
                                       std::make_shared<TestDocumentDestination>(*FImporter)));
  // Lifts the entry cap to 1 GiB so that only the cap on the total can be the one that trips.
  limits.MaxEntrySize = int64_t{1} << 30;
  // Past the cap on the whole package the archive is refused when it is opened, from the sizes
  // its directory declares.
  limits.MaxTotalSize = 4096;
  // The constructor itself throws here. No importer is involved to turn the error into a format
  // error, so the ZIP library's exception type is expected.
  EXPECT_THROW(platform::ZipReader(archiveBytes.Data(), limits), platform::ZipLimitException);
}

TEST_F(OpenXmlReading, IgnoringParseErrorsKeepsWhatWasReadAndReportsDamage) {
  std::string part = kRoot + "<w:rPr><w:b/></w:rPr><w:t>kept</w:t>";
  while (part.size() < 100000) part += "<w:unknown/>";  // the parser looks ahead before it fails
  // A tag that never ends. Everything before it is sound and must be kept.
  part += "<w:broken";
  Reset();
  // Must come after Reset, which would discard the setting, and before the import that needs it.
  FImporter->SetIgnoreParseErrors(true);
  platform::MemoryStream stream(std::vector<uint8_t>(part.begin(), part.end()));
  FImporter->ImportPart(stream, u"document", std::make_shared<TestDocumentDestination>(*FImporter));
  EXPECT_TRUE(FImporter->Damaged());
  EXPECT_TRUE(FImporter->Position().CharacterFormatting().FontBold());
  EXPECT_EQ(TestDocumentDestination::TextDestination::Text, u"kept");
  // Even when reading stops halfway, the destinations that were open at that point have to be
  // popped.
  EXPECT_EQ(FImporter->DestinationCount(), 0u);
}

}  // namespace

namespace {

TEST(OpenXmlSharedLeaves, RangePermissionsByIdWithTheirGroups) {
  TdxDocumentModel model;
  TdxOpenXmlImporter importer(&model, nullptr);
  const std::string part =
      kRoot +
      "<w:permStart w:id=\" 5 \" w:edGrp=\"everyone\"/><w:permStart w:id=\"6\" w:edGrp=\"team\" "
      "w:ed=\"ann\"/><w:permEnd w:id=\"7\"/><w:permStart w:edGrp=\"owners\"/></w:document>";
  // A root of its own, because the fixture's root has no handlers for permission elements.
  class Permissions : public TdxElementDestination {
   public:
    using TdxElementDestination::TdxElementDestination;
    const TdxElementHandlerTable& GetElementHandlerTable() const override {
      static const TdxElementHandlerTable table = {
          {"permStart",
           [](TdxRichEditDestinationAndXmlBasedImporter& AImporter,
              platform::XmlReader&) -> TdxDestinationPtr {
             return std::make_shared<TdxRangePermissionStartElementDestination>(AImporter);
           }},
          {"permEnd",
           [](TdxRichEditDestinationAndXmlBasedImporter& AImporter,
              platform::XmlReader&) -> TdxDestinationPtr {
             return std::make_shared<TdxRangePermissionEndElementDestination>(AImporter);
           }}};
      return table;
    }
  };
  platform::MemoryStream stream(std::vector<uint8_t>(part.begin(), part.end()));
  importer.ImportPart(stream, u"document", std::make_shared<Permissions>(importer));
  auto& permissions = importer.PieceTableInfo().RangePermissions();
  // Four elements give three entries: the last permStart has no id and is dropped, while the
  // permEnd for 7 makes an entry although no start came before it.
  ASSERT_EQ(permissions.Count(), 3);
  // The id was written as " 5 " and is found without its blanks. The group word "everyone" becomes
  // "Everyone", whereas an unlisted name such as "team" is kept as written.
  EXPECT_EQ(permissions.Find(u"5")->Group(), u"Everyone");
  // The part inserts no text, so every start and end lies at position 0.
  EXPECT_EQ(permissions.Find(u"5")->Start(), 0);
  EXPECT_EQ(permissions.Find(u"6")->Group(), u"team");
  EXPECT_EQ(permissions.Find(u"6")->UserName(), u"ann");
  EXPECT_EQ(permissions.Find(u"7")->End(), 0);
}

TEST(OpenXmlSharedLeaves, StylesAreFoundByTheirExactId) {
  TdxOpenXmlStyleInfoCollection styles;
  styles.Add().StyleId = u"";
  styles.Add().StyleId = u"Heading1";
  // An empty id finds nothing, even though a style with an empty id is in the collection.
  EXPECT_EQ(styles.LookupStyleById(u""), nullptr);
  ASSERT_NE(styles.LookupStyleById(u"Heading1"), nullptr);
  EXPECT_EQ(styles.LookupStyleById(u"heading1"), nullptr);
}

TEST(OpenXmlMainDocument, AFailedLoadClearsTheModelItFilledAndRaises) {
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"old");
  TdxOpenXmlImporter importer(&model, nullptr);
  // "maybe" is no on/off word, so the load fails inside nested destinations; the count checked
  // afterwards shows they were all removed.
  const std::string part = kRoot + "<w:rPr><w:b w:val=\"maybe\"/></w:rPr></w:document>";
  platform::MemoryStream stream(std::vector<uint8_t>(part.begin(), part.end()));
  EXPECT_INVALID(importer.ImportMainDocument(stream, std::make_shared<TestDocumentDestination>(importer)));
  EXPECT_EQ(importer.DestinationCount(), 0u);
  // Well-formed XML whose root isn't the document element is refused too. The same importer is
  // used again after its failed load.
  const std::string other = "<root/>";
  platform::MemoryStream notADocument(std::vector<uint8_t>(other.begin(), other.end()));
  EXPECT_INVALID(
      importer.ImportMainDocument(notADocument, std::make_shared<TestDocumentDestination>(importer)));
}

}  // namespace

namespace {

// Random parts made of the framework's containers: what the reader collects must match what a
// direct reading of the same tree gives, the stack must unwind, and a part cut anywhere must
// either fail cleanly or, with parse errors ignored, be reported as damaged.
struct RandomPart {
  // The seed fixes the generator's sequence, so a failing seed reported by the trace can be run
  // again. How a distribution maps that sequence to numbers is left to the standard library, so
  // another library may build a different part from the same seed.
  std::mt19937 Random;
  explicit RandomPart(uint32_t ASeed) : Random(ASeed) {}
  // Returns 0 to ACount - 1; ACount must be at least 1, or the range would be empty.
  int Pick(int ACount) { return std::uniform_int_distribution<int>(0, ACount - 1)(Random); }

  // Appends the markup of a few siblings in document content; returns the text they yield.
  std::string Content(std::string& AMarkup, int ADepth) {
    // Markup and expected text grow side by side: each branch appends its markup, but adds to the
    // text only what the reader should collect.
    std::string text;
    const int count = Pick(4);
    for (int i = 0; i < count; ++i) {
      // Below depth 6 only text elements are made, so the recursion ends at depth 7 at the latest.
      const int kind = ADepth > 6 ? 0 : Pick(5);
      if (kind == 0) {
        const std::string word(1, static_cast<char>('a' + Pick(26)));
        AMarkup += "<w:t>" + word + "</w:t>";
        text += word;
      } else if (kind == 1) {
        AMarkup += "<w:unknown>";
        // The returned text is dropped because the reader skips an unknown element whole. The call
        // is still needed for the markup it appends. The same goes for sdtPr below.
        Content(AMarkup, ADepth + 1);
        AMarkup += "</w:unknown>";
      } else if (kind == 2) {
        AMarkup += "<w:sdt><w:sdtPr>";
        Content(AMarkup, ADepth + 1);
        AMarkup += "</w:sdtPr><w:sdtContent>";
        text += Content(AMarkup, ADepth + 1);
        AMarkup += "</w:sdtContent></w:sdt>";
      } else if (kind == 3) {
        AMarkup += "<mc:AlternateContent>";
        bool taken = false;
        const int branches = 1 + Pick(3);
        for (int b = 0; b < branches; ++b) {
          const int branch = Pick(3);  // supported Choice, unsupported Choice, Fallback
          // Worked out before taken is updated, or the first supported choice would rule itself
          // out. Only a choice sets taken, a fallback doesn't: for Fallback, Choice x, Fallback
          // the first two are read and the third is skipped.
          const bool read = !taken && branch != 1;
          if (branch == 0 && !taken) taken = true;
          AMarkup += branch == 2   ? "<mc:Fallback>"
                     : branch == 0 ? "<mc:Choice Requires=\"x\">"
                                   : "<mc:Choice Requires=\"y\">";
          // Generated for a skipped branch as well, since its markup must be in the part to show
          // that the reader passes over it.
          const std::string inner = Content(AMarkup, ADepth + 1);
          if (read) text += inner;
          AMarkup += branch == 2 ? "</mc:Fallback>" : "</mc:Choice>";
        }
        AMarkup += "</mc:AlternateContent>";
      } else {
        // The "x" sits in an unknown element inside rPr, so it isn't added to the expected text.
        AMarkup += "<w:rPr><w:b/><w:unknown><w:t>x</w:t></w:unknown></w:rPr>";
      }
    }
    return text;
  }
};

TEST_F(OpenXmlReading, RandomPartsReadAsTheirTreeSays) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    RandomPart random(seed);
    std::string body;
    const std::string expected = random.Content(body, 0);
    const std::string part = kRoot + body + "</w:document>";
    ASSERT_TRUE(ReadBytes(part));
    EXPECT_EQ(platform::ToUtf8(TestDocumentDestination::TextDestination::Text), expected);
    EXPECT_EQ(FImporter->DestinationCount(), 0u);

    // The cut lies between the end of the root tag and the end of the body. The + 1 lets it fall
    // right after the body, where only the closing root tag is missing.
    const size_t cut = kRoot.size() + static_cast<size_t>(random.Pick(static_cast<int>(body.size()) + 1));
    EXPECT_INVALID(ReadBytes(part.substr(0, cut)));
    EXPECT_EQ(FImporter->DestinationCount(), 0u);
    Reset();
    // The same cut part is read a second time in tolerant mode; the strict read before it had to
    // raise.
    FImporter->SetIgnoreParseErrors(true);
    const std::string truncated = part.substr(0, cut);
    platform::MemoryStream stream(std::vector<uint8_t>(truncated.begin(), truncated.end()));
    FImporter->ImportPart(stream, u"document", std::make_shared<TestDocumentDestination>(*FImporter));
    // Holds even if the cut falls cleanly between two elements, because the root is still left
    // open.
    EXPECT_TRUE(FImporter->Damaged());
    EXPECT_EQ(FImporter->DestinationCount(), 0u);
    // What was read is a prefix of the whole text.
    EXPECT_EQ(expected.rfind(platform::ToUtf8(TestDocumentDestination::TextDestination::Text), 0), 0u);
  }
}

}  // namespace

namespace {

// A body whose text elements insert their text at the end of the model being filled.
class BodyTextDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  // Text goes into the model here instead of a static collector, so the tests can compare the
  // document before and after a load.
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    static const TdxElementHandlerTable table = {
        {"t",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<Text>(AImporter);
         }},
        {"rPr",
         [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
           return std::make_shared<TdxRunPropertiesDestination>(AImporter,
                                                                &AImporter.Position().CharacterFormatting());
         }}};
    return table;
  }
  class Text : public TdxLeafElementDestination {
   public:
    using TdxLeafElementDestination::TdxLeafElementDestination;
    bool ProcessText(platform::XmlReader& AReader) override {
      TdxSimplePieceTable& table = *GetImporter().PieceTable();
      // The end position is fetched anew for each piece of text, so "new" and "er" from two
      // elements join as "newer".
      table.InsertText(table.DocumentEndLogPosition(), AReader.Value());
      return true;
    }
  };
};

String MainText(TdxDocumentModel& AModel) {
  TdxSimplePieceTable& table = *AModel.MainPieceTable();
  return table.GetPlainText(0, table.DocumentEndLogPosition());
}

TEST(OpenXmlMainDocument, AFailedLoadLeavesTheOpenDocumentAsItWas) {
  // LoadMainDocument takes a function that builds the root for the importer it is given, whereas
  // ImportMainDocument takes a root that is already built.
  const auto body = [](TdxRichEditDestinationAndXmlBasedImporter& AImporter) -> TdxDestinationPtr {
    return std::make_shared<BodyTextDestination>(AImporter);
  };
  const std::string good = kRoot + "<w:t>new</w:t><w:rPr><w:b/></w:rPr><w:t>er</w:t></w:document>";
  // The first three get as far as the text "new" before they fail, so the load has already read
  // content by then. Cutting 20 characters off the good part removes the closing root tag, the
  // closing text tag and the "r", and so ends inside the second text.
  const std::string failures[] = {
      kRoot + "<w:t>new</w:t><w:rPr><w:b w:val=\"maybe\"/></w:rPr></w:document>",  // a bad value
      good.substr(0, good.size() - 20),                                            // cut off
      kRoot + "<w:t>new</w:t></w:documen>",                                        // not well-formed
      "<root/>",                                                                   // no document
  };
  for (const std::string& part : failures) {
    SCOPED_TRACE(part);
    TdxDocumentModel model;
    model.MainPieceTable()->InsertText(0, u"old");
    // Makes sure there is something to undo beforehand, so the same check after the failed load
    // has a meaning.
    ASSERT_TRUE(model.History()->CanUndo());
    TdxOpenXmlImporter importer(&model, nullptr);
    platform::MemoryStream stream(std::vector<uint8_t>(part.begin(), part.end()));
    EXPECT_INVALID(importer.LoadMainDocument(stream, body));
    EXPECT_EQ(MainText(model), u"old");
    EXPECT_TRUE(model.History()->CanUndo());  // the edits of the open document stay undoable
    EXPECT_EQ(importer.DestinationCount(), 0u);
  }

  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"old");
  TdxOpenXmlImporter importer(&model, nullptr);
  platform::MemoryStream stream(std::vector<uint8_t>(good.begin(), good.end()));
  importer.LoadMainDocument(stream, body);
  // A successful load replaces the old text and doesn't append to it.
  EXPECT_EQ(MainText(model), u"newer");
  EXPECT_FALSE(importer.Damaged());

  // Under IgnoreParseErrors a damaged part loads what it holds and says so.
  std::string damaged = kRoot + "<w:t>kept</w:t>";
  while (damaged.size() < 100000) damaged += "<w:unknown/>";  // the parser looks ahead before it fails
  damaged += "<w:t>lo";
  // Loads into the model that already holds "newer", so the result also shows that a damaged part
  // replaces the document in tolerant mode.
  TdxOpenXmlImporter tolerant(&model, nullptr);
  tolerant.SetIgnoreParseErrors(true);
  platform::MemoryStream damagedStream(std::vector<uint8_t>(damaged.begin(), damaged.end()));
  tolerant.LoadMainDocument(damagedStream, body);
  EXPECT_TRUE(tolerant.Damaged());
  // The text "lo" was cut off before its element closed and doesn't appear; only the completed
  // element is kept.
  EXPECT_EQ(MainText(model), u"kept");
}

}  // namespace
