/*
 * Loads small RTF documents written as string literals and checks the styles, list levels and
 * numbering lists that the reader builds from them. Each case goes through LoadDocumentRtfContent
 * into a document model, and the checks then follow the links the reader made: from a paragraph to
 * its style or list index, from a style to its parent or linked style, and from a list to the
 * abstract list it uses. Expected indexes are positions in the model's collections, which often
 * differ from the numbers written in the RTF.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/testing/LoadedDocumentLayout.h"

namespace {

// Every test starts with an empty model of its own, but several tests load more than once into
// that model. Their exact counts after each load hold only because a new load replaces what the
// one before it left.
class RtfStylesListsTest : public ::testing::Test {
 protected:
  // The literals name no code page, so the system ones decide what an escaped byte such as \'b7
  // means. Fixing them to 1252 and 437 makes that byte U+00B7 on every machine, which the bullet
  // test depends on.
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  void Load(std::string_view ARtf) {
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    LoadDocumentRtfContent(FModel, stream);
  }
  const TdxSimpleParagraph& Paragraph(int32_t AIndex) const {
    return *FModel.MainPieceTable()->Paragraphs()->GetItem(AIndex);
  }
  // AList is a position among the numbering lists, the same number a paragraph's
  // NumberingListIndex gives, and not an \ls number or a position among the abstract lists. ALevel
  // counts from 0.
  const TdxListLevelProperties& Level(int32_t AList, int32_t ALevel) const {
    return *FModel.NumberingLists()->GetItem(AList)->Levels().GetItem(ALevel)->ListLevelProperties();
  }
  // A document with one list of one level, read from the level's keywords.
  void LoadLevel(const std::string& ALevel) {
    // ALevel lands directly behind \listlevel inside that group, so it must begin with a backslash
    // or a brace and keep its own braces balanced. \listid7 ties the list to its override, and
    // \ls1 ties the override to the paragraph.
    Load("{\\rtf1{\\*\\listtable{\\list{\\listlevel" + ALevel +
         "}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\\pard\\ls1 item\\par}");
  }

  TdxDocumentModel FModel;
};

// A chain of styles, each based on the one before it and, as writers do, repeating all its
// formatting: every style keeps only what differs from what it inherits, and the last one
// merges to what the whole chain above it set.
TEST_F(RtfStylesListsTest, AChainOfStylesKeepsWhatEachAddsAlongItsWholeLength) {
  std::string sheet = "{\\stylesheet{\\s0 Normal;}";
  constexpr int kChain = 300;
  // The ranges make each property start, and for bold also stop, at a known style: bold is written
  // by styles 10 to 39, the indent from 20 on and the tab from 30 on.
  for (int i = 1; i <= kChain; ++i) {
    std::string own;
    if (i >= 10 && i < 40) own += "\\b";
    if (i >= 20) own += "\\li720";
    if (i >= 30) own += "\\tx1440";
    // The space before "Style" ends the last control word, so it does not become part of the name.
    sheet += "{\\s" + std::to_string(i) + "\\sbasedon" + std::to_string(i - 1) + own + " Style " +
             std::to_string(i) + ";}";
  }
  Load("{\\rtf1" + sheet + "}\\pard\\s" + std::to_string(kChain) + " a\\par}");
  const TdxParagraphStyleCollection& styles = *FModel.ParagraphStyles();
  // Normal plus 300 styles. As the numbers run from 0 without gaps, a style's number is also its
  // index here, and the GetItem calls below rely on that.
  ASSERT_EQ(styles.Count(), kChain + 1);
  const TdxParagraphStyle& last = *styles.GetItem(kChain);
  EXPECT_EQ(last.Parent(), styles.GetItem(kChain - 1));
  // Style 10 differs from style 9 by being bold, so it owns the property, while style 11 only
  // repeats it. Style 40 leaves out \b under a bold parent, so it must own the property with the
  // value false, or it and every style below it would turn out bold.
  EXPECT_TRUE(styles.GetItem(10)->CharacterProperties()->UseFontBold());
  EXPECT_FALSE(styles.GetItem(11)->CharacterProperties()->UseFontBold());  // inherited
  EXPECT_TRUE(styles.GetItem(39)->GetMergedCharacterProperties()->Info().FontBold());
  EXPECT_TRUE(styles.GetItem(40)->CharacterProperties()->UseFontBold());  // its own: not bold
  EXPECT_FALSE(last.GetMergedCharacterProperties()->Info().FontBold());
  // Read from the first style that sets it instead of being written as 720, so the test does not
  // depend on the unit in which the model keeps indents.
  const int32_t indent = styles.GetItem(20)->ParagraphProperties()->LeftIndent();
  EXPECT_GT(indent, 0);
  EXPECT_FALSE(styles.GetItem(21)->ParagraphProperties()->UseLeftIndent());
  EXPECT_EQ(last.GetMergedParagraphProperties()->Info().LeftIndent(), indent);
  EXPECT_EQ(styles.GetItem(30)->Tabs()->GetTabs()->Count(), 1);
  EXPECT_EQ(styles.GetItem(31)->Tabs()->GetTabs()->Count(), 0);  // inherited, not its own
  // GetTabs on the style itself includes what the parents set, unlike Tabs()->GetTabs() above,
  // which holds only the style's own. One tab, not 271, shows that the repeats were not added up.
  EXPECT_EQ(last.GetTabs()->Count(), 1);
  EXPECT_EQ(Paragraph(0).ParagraphStyleIndex(), kChain);
}

TEST_F(RtfStylesListsTest, StyleSheetRenamesNormalDropsRepeatsAndLinksStyles) {
  // \snext3 and \slink10 name styles that come later in the sheet, so these links can only be
  // completed once their targets have been read. The first group has no \s number and stands for
  // style 0.
  Load(
      "{\\rtf1{\\stylesheet{\\ql\\fs20 Renamed;}{\\s1\\sbasedon0\\snext3\\slink10\\sqformat\\b Heading 1, h1 "
      ";}"
      "{\\s3 First;}{\\s3\\i Second;}{\\*\\cs10\\additive\\i Heading 1 Char;}"
      "{\\*\\ts11\\tsrowd\\b Normal Table;}{\\*\\ts12\\tsrowd\\sbasedon11\\i "
      "Grid;}{\\*\\ts12\\tscfirstrow\\b Grid;}"
      "{\\*\\ts99\\tscfirstrow\\b Orphan;}}"
      "\\pard\\s1 head\\par\\pard\\s3 body\\par}");
  const TdxParagraphStyleCollection& styles = *FModel.ParagraphStyles();
  // Renamed, Heading 1 and First. The second \s3 adds nothing, and \s3 gets index 2 because no \s2
  // exists.
  ASSERT_EQ(styles.Count(), 3);
  EXPECT_EQ(styles.GetItem(0)->StyleName(), u"Renamed");
  // Sizes are in half points, so \fs20 is 10 points and is kept as 20.
  EXPECT_EQ(styles.GetItem(0)->CharacterProperties()->Info().Info()->DoubleFontSize(), 20);
  const TdxParagraphStyle* heading = styles.GetItem(1);
  const TdxParagraphStyle* first = styles.GetItem(2);
  // The name ends at the comma: the alias "h1" is not part of it.
  EXPECT_EQ(heading->StyleName(), u"Heading 1");
  EXPECT_EQ(heading->Parent(), styles.GetItem(0));
  EXPECT_TRUE(heading->Primary());
  EXPECT_TRUE(heading->CharacterProperties()->UseFontBold());
  // The linked character style is italic, but a link passes no formatting to the paragraph style.
  EXPECT_FALSE(heading->CharacterProperties()->UseFontItalic());
  EXPECT_EQ(heading->NextParagraphStyle(), first);
  EXPECT_EQ(first->StyleName(), u"First");
  EXPECT_FALSE(first->CharacterProperties()->UseFontItalic()) << "the second \\s3 is dropped";
  const int32_t character = FModel.CharacterStyles()->GetStyleIndexByName(u"Heading 1 Char");
  ASSERT_GE(character, 0);
  EXPECT_TRUE(FModel.CharacterStyles()->GetItem(character)->CharacterProperties()->UseFontItalic());
  EXPECT_EQ(FModel.StyleLinkManager()->GetLinkedCharacterStyle(heading),
            FModel.CharacterStyles()->GetItem(character));
  EXPECT_EQ(Paragraph(0).ParagraphStyleIndex(), 1);
  EXPECT_EQ(Paragraph(1).ParagraphStyleIndex(), 2);

  const TdxTableStyleCollection& tables = *FModel.TableStyles();
  const TdxTableStyle* normal = tables.GetItem(tables.GetStyleIndexByName(u"Normal Table"));
  EXPECT_FALSE(normal->CharacterProperties()->UseFontBold()) << "Normal Table gets no properties";
  const int32_t gridIndex = tables.GetStyleIndexByName(u"Grid");
  ASSERT_GE(gridIndex, 0);
  const TdxTableStyle* grid = tables.GetItem(gridIndex);
  EXPECT_EQ(grid->Parent(), normal);
  EXPECT_TRUE(grid->CharacterProperties()->UseFontItalic());
  // A second group with the number \ts12 is not dropped as a repeat: \tscfirstrow makes it the
  // first-row part of the Grid style already read.
  const TdxTableConditionalStyle* firstRow = grid->PeekConditionalStyleProperties()->GetItem(
      TdxRichEditConditionalTableStyleFormattingType::FirstRow);
  ASSERT_NE(firstRow, nullptr);
  EXPECT_TRUE(firstRow->CharacterProperties()->UseFontBold());
  // A conditional group whose number has no base style, here \ts99, creates no style.
  EXPECT_LT(tables.GetStyleIndexByName(u"Orphan"), 0);
}

// Character styles are found by name: a name the document or the sheet already has gives that
// style, so two numbers of one name are one style and the built-in default stays the default.
TEST_F(RtfStylesListsTest, CharacterStylesOfOneNameAreOneStyle) {
  // Taken before loading, because a new model already holds built-in character styles. Only Loud
  // and Quiet may be added to them.
  const int32_t before = FModel.CharacterStyles()->Count();
  Load(
      "{\\rtf1{\\stylesheet{\\*\\cs10\\additive Default Paragraph Font;}{\\*\\cs11\\additive\\b Loud;}"
      "{\\*\\cs12\\additive\\i Loud;}{\\*\\cs13\\additive\\ul Quiet;}}"
      "\\pard{\\cs11 a}{\\cs12 b}{\\cs13 c}{\\cs10 d}\\par}");
  const TdxCharacterStyleCollection& styles = *FModel.CharacterStyles();
  EXPECT_EQ(styles.Count(), before + 2);
  const int32_t loud = styles.GetStyleIndexByName(u"Loud");
  const int32_t quiet = styles.GetStyleIndexByName(u"Quiet");
  ASSERT_GE(loud, 0);
  ASSERT_GE(quiet, 0);
  // Gets one letter for each character from a to d, naming the style of its run, with 0 for the
  // default style at index 0. Going by characters instead of runs gives the same result whether or
  // not the neighbours "a" and "b", which share a style, end up in one run.
  std::u16string styled;
  const TdxSimplePieceTable& main = *FModel.MainPieceTable();
  for (int32_t i = 0; i < main.Runs()->Count(); ++i) {
    const int32_t style = main.Runs()->GetItem(i)->CharacterStyleIndex();
    for (Char c : main.GetRunText(i))
      if (c >= u'a' && c <= u'd')
        styled += style == loud ? u'L' : style == quiet ? u'Q' : style == 0 ? u'0' : u'?';
  }
  EXPECT_EQ(styled, u"LLQ0");
}

// In \leveltext the first byte is the length, and a byte from 0 to 8 can stand for the number of
// that level. \levelnumbers lists the positions of those bytes, counted from 1. In the model a
// number becomes %0:s, %1:s and so on, so a literal percent sign has to be doubled.
TEST_F(RtfStylesListsTest, LevelKeywordsSetFormatAndDisplayFormat) {
  struct Case {
    std::string Level;
    TdxRichEditNumberingFormat Format;
    std::u16string Display;
  };
  using F = TdxRichEditNumberingFormat;
  const Case cases[] = {
      {"\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}", F::Bullet, u"\u00B7"},
      {"\\levelnfc4\\levelnfc300{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}", F::LowerLetter, u"%0:s."},
      {"\\levelnfc255{\\leveltext\\'00;}{\\levelnumbers;}", F::None, u""},  // no number
      {"\\levelnfc9{\\leveltext\\'03(\\'00);}{\\levelnumbers\\'02;}", F::None, u"(%0:s)"},
      {"{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}", F::Decimal, u"%0:s.%1:s."},
      {"{\\leveltext\\'03\\'00%x;}{\\levelnumbers\\'01;}", F::Decimal, u"%0:s%%x"},
      // Offsets that do not ascend, reach past the text or find no level 0 to 8 name no level.
      {"{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'03\\'01;}", F::Decimal, u".%1:s."},
      {"{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'41;}", F::Decimal, u"."},
      {"{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'02;}", F::Decimal, u"."},
      {"{\\leveltext\\'03\\'0c\\'00;}{\\levelnumbers\\'01\\'02;}", F::Decimal, u"%0:s"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.Level);
    LoadLevel(item.Level);
    ASSERT_EQ(FModel.NumberingLists()->Count(), 1);
    EXPECT_EQ(Level(0, 0).Format(), item.Format);
    EXPECT_EQ(Level(0, 0).DisplayFormatString(), item.Display);
    EXPECT_EQ(Paragraph(0).NumberingListIndex(), 0);
  }
  LoadLevel("\\levelfollow2\\levelstartat4\\leveljc1\\levellegal1\\levelnorestart1");
  // \levelfollow2 means that nothing follows the number, which the model keeps as a zero
  // character.
  EXPECT_EQ(Level(0, 0).Separator(), Char(0));
  EXPECT_EQ(Level(0, 0).Start(), 4);
  EXPECT_EQ(Level(0, 0).Alignment(), TdxListNumberAlignment::Center);
  EXPECT_TRUE(Level(0, 0).ConvertPreviousLevelNumberingToDecimal());
  EXPECT_TRUE(Level(0, 0).SuppressRestart());
  EXPECT_EQ(Level(0, 1).Separator(), u'\t') << "a level the file leaves out keeps the tab";
}

// A level's bullet is as large as its paragraph's text unless the level names a size: the size
// the reader stands at in the list table (12 points, the format's own default) is not the level's,
// and a size it names is its own even where the document's default is the same.
TEST_F(RtfStylesListsTest, ALevelOwnsTheSizeItNamesOnly) {
  // Each pair is the size keyword and the half points the level must then own, with 0 for none.
  // \fs22 equals the default set by \defchp, and the paragraph's \fs20 differs from all of them,
  // so a size taken from the wrong place would show.
  for (const auto& [size, own] : {std::pair<std::string, int32_t>{"", 0}, {"\\fs30", 30}, {"\\fs22", 22}}) {
    SCOPED_TRACE(size);
    Load(
        "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}{\\f1 Symbol;}}{\\*\\defchp\\fs22}{\\*\\listtable{\\list"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\f1" +
        size +
        "\\fi-360\\li720}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
        "\\pard\\ls1\\fs20 item\\par}");
    const TdxAbstractListLevel& level = *FModel.NumberingLists()->GetItem(0)->Levels().GetItem(0);
    EXPECT_EQ(level.CharacterProperties()->UseDoubleFontSize(), own != 0);
    if (own != 0) {
      EXPECT_EQ(level.CharacterProperties()->Info().Info()->DoubleFontSize(), own);
    }
    EXPECT_TRUE(level.CharacterProperties()->UseFontName());
    EXPECT_EQ(level.CharacterProperties()->Info().Info()->FontName(), u"Symbol");
  }
}

TEST_F(RtfStylesListsTest, OverridesStylesAndUnknownListsBecomeTheRightLists) {
  // The style \s2 refers to \ls2 before the list tables have been read, so its list index has to
  // be worked out afterwards.
  Load(
      "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s2\\ls2\\ilvl1 Listed;}}"
      "{\\*\\listtable{\\list\\listhybrid{\\listlevel\\levelstartat1}{\\listlevel\\levelstartat1}\\listid5}"
      "{\\list{\\listlevel}\\listid6{\\*\\liststylename Outline;}}}"
      "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}"
      "{\\listoverride\\listid5\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat9}\\ls2}"
      "{\\listoverride\\listid6\\ls3}{\\listoverride\\listid77\\ls4}}"
      "\\pard\\ls1 a\\par\\pard\\ls2\\ilvl1 b\\par\\pard\\ls3 c\\par\\pard\\ls4 d\\par}");
  // The style list comes first, then the lists of the other overrides; "ls4" names no list.
  ASSERT_EQ(FModel.NumberingLists()->Count(), 3);
  // One abstract list for each \list. Overrides 1 and 2 share \listid5, and \listid77 matches no
  // list.
  ASSERT_EQ(FModel.AbstractNumberingLists()->Count(), 2);
  ASSERT_EQ(FModel.NumberingListStyles()->Count(), 1);
  const TdxNumberingListStyle* outline = FModel.NumberingListStyles()->GetItem(0);
  EXPECT_EQ(outline->StyleName(), u"Outline");
  EXPECT_EQ(outline->NumberingListIndex(), 0);
  EXPECT_EQ(Paragraph(2).NumberingListIndex(), 0);
  // The style list took index 0 although its override is third, so \ls1 moves to 1 and \ls2 to 2.
  EXPECT_EQ(Paragraph(0).NumberingListIndex(), 1);
  EXPECT_EQ(Paragraph(1).NumberingListIndex(), 2);
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 1);
  EXPECT_LT(Paragraph(3).NumberingListIndex(), 0);
  EXPECT_EQ(FModel.NumberingLists()->GetItem(1)->AbstractNumberingListIndex(),
            FModel.NumberingLists()->GetItem(2)->AbstractNumberingListIndex());
  // The new start belongs to the numbering list of \ls2 alone. \ls1 uses the same abstract list
  // and must not restart at 9.
  const TdxAbstractListLevel* restarted = FModel.NumberingLists()->GetItem(2)->Levels().GetItem(0);
  EXPECT_TRUE(restarted->OverrideStart());
  EXPECT_EQ(restarted->NewStart(), 9);
  EXPECT_FALSE(FModel.NumberingLists()->GetItem(1)->Levels().GetItem(0)->OverrideStart());
  EXPECT_NE(
      FModel.AbstractNumberingLists()->GetItem(0)->Levels().GetItem(0)->ListLevelProperties()->TemplateCode(),
      0)
      << "a hybrid list";
  const TdxParagraphStyle* listed = FModel.ParagraphStyles()->GetItem(1);
  EXPECT_EQ(listed->GetOwnNumberingListIndex(), 2);
  EXPECT_EQ(listed->GetOwnListLevelIndex(), 1);
}

TEST_F(RtfStylesListsTest, OldStyleNumberingMakesSimpleBulletedAndMultiLevelLists) {
  // \pnseclvl1 defines level 1 for the section, and the "roman" paragraph refers to it with
  // \pnlvl1 without repeating its format. The other groups carry their own settings.
  Load(
      "{\\rtf1{\\*\\pnseclvl1\\pnucrm{\\pntxta .}}"
      "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}one\\par"
      "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}two\\par"
      "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}dot\\par"
      "\\pard plain\\par"
      "\\pard{\\*\\pn\\pnlvl1}roman\\par"
      "\\pard{\\*\\pn\\pnlvlbody{\\pntxtb 100%}}pct\\par}");
  const TdxNumberingListCollection& lists = *FModel.NumberingLists();
  // One list for each numbered paragraph, the "two" paragraph included. "plain" has no \pn group
  // and so gets none.
  ASSERT_EQ(lists.Count(), 5);
  EXPECT_EQ(Paragraph(0).NumberingListIndex(), 0);
  EXPECT_EQ(Level(0, 0).DisplayFormatString(), u"%0:s.");
  EXPECT_EQ(Level(0, 0).Start(), 3);
  EXPECT_EQ(Level(0, 0).Format(), TdxRichEditNumberingFormat::Decimal);
  // The second paragraph continues the first list through a list of its own on the same levels.
  EXPECT_EQ(Paragraph(1).NumberingListIndex(), 1);
  EXPECT_EQ(lists.GetItem(1)->AbstractNumberingListIndex(), lists.GetItem(0)->AbstractNumberingListIndex());
  EXPECT_EQ(Paragraph(2).NumberingListIndex(), 2);
  EXPECT_TRUE(lists.GetItem(2)->Levels().GetItem(0)->BulletLevel());
  EXPECT_EQ(Level(2, 0).DisplayFormatString(), u"\u00B7");
  EXPECT_LT(Paragraph(3).NumberingListIndex(), 0);
  EXPECT_EQ(Paragraph(4).NumberingListIndex(), 3);
  EXPECT_EQ(Level(3, 0).DisplayFormatString(), u"%0:s.");
  // The format and the full stop come from the section's definition, since the paragraph names
  // only the level.
  EXPECT_EQ(Level(3, 0).Format(), TdxRichEditNumberingFormat::UpperRoman);
  // "100%" becomes "100%%", and the number's own %0:s follows it.
  EXPECT_EQ(Level(4, 0).DisplayFormatString(), u"100%%%0:s") << "the text keeps its percent sign";
}

// A first-line indent as large as the file can give it: the levels made from it, each half an inch
// further in, keep to what an indent of the model holds, and the document lays out.
TEST_F(RtfStylesListsTest, OldStyleNumberingOfTheLargestIndentKeepsItsLevelsInRange) {
  // The largest and smallest 32-bit values, and one just below the top that leaves room for some
  // of the levels. The smallest has no positive counterpart in 32 bits, yet its first level must
  // also come out as a large positive indent.
  for (const char* indent : {"2147483647", "-2147483648", "2147480000"}) {
    SCOPED_TRACE(indent);
    TdxDocumentModel model;
    const std::string rtf = "{\\rtf1{\\*\\pn\\pnlvlbody\\pnindent" + std::string(indent) + "}a\\par}";
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(model, stream);
    ASSERT_EQ(model.AbstractNumberingLists()->Count(), 1);
    const auto& levels = model.AbstractNumberingLists()->GetItem(0)->Levels();
    const int32_t first = levels.GetItem(0)->ParagraphProperties()->LeftIndent();
    EXPECT_GE(first, 2147480000);
    // The sum is made in 64 bits because it can pass INT32_MAX. From 2147480000, level 5 adds 3600
    // and still fits as 2147483600, while level 6 would reach 2147484320 and is held at
    // 2147483647.
    for (int32_t i = 1; i < 9; ++i)
      EXPECT_EQ(levels.GetItem(i)->ParagraphProperties()->LeftIndent(),
                static_cast<int32_t>(std::min<int64_t>(int64_t{first} + 720 * i, INT32_MAX)));
    EXPECT_GE(LayOutLoadedDocument(model), 1);
  }
}

TEST_F(RtfStylesListsTest, BadOldStyleLevelsFailOrAreIgnored) {
  // A negative level ends the load with an exception that carries the number as written, both
  // where a paragraph uses a level and where a section defines one.
  EXPECT_THROW_MESSAGE(Load("{\\rtf1\\pard{\\*\\pn\\pnlvl-1}x\\par}"), platform::OutOfRangeException,
                       u"List index out of bounds (-1)");
  EXPECT_THROW_MESSAGE(Load("{\\rtf1{\\*\\pnseclvl-5\\pndec}x\\par}"), platform::OutOfRangeException,
                       u"List index out of bounds (-5)");
  // Levels beyond the ten a section defines name nothing: such a group numbers as one without
  // a level, and the section's definitions stay as they were.
  std::string hostile = "{\\rtf1";
  for (int i = 0; i < 200; ++i)
    hostile += "{\\*\\pnseclvl2000000000\\pnucrm}\\pard{\\*\\pn\\pnlvl2000000000\\pnlvlbody}x\\par";
  hostile += "\\pard{\\*\\pn\\pnlvl1}x\\par}";
  // Goes into the same model in which the two loads above failed, so the exact counts below also
  // show that nothing of them is left.
  Load(hostile);
  ASSERT_EQ(FModel.MainPieceTable()->Paragraphs()->Count(), 201);
  EXPECT_EQ(FModel.NumberingLists()->Count(), 201);
  // The first 200 paragraphs each have a numbering list of their own on one shared abstract list.
  // The final \pnlvl1 paragraph needs the second, multi-level one.
  EXPECT_EQ(FModel.AbstractNumberingLists()->Count(), 2) << "one simple list, continued";
  // Index 200 is the list of that last paragraph. It would be upper Roman if any of the \pnucrm
  // groups with a level out of range had reached the definition of level 1.
  EXPECT_EQ(Level(200, 0).Format(), TdxRichEditNumberingFormat::Decimal);
}

}  // namespace
