/*
 * Checks that styles and lists survive the trip from a document model to RTF text and back.
 * BuildDocument fills a model, WriteRtf turns it into bytes, ReadRtf loads those into another
 * model, and DescribeStylesAndLists flattens a model to lines of text, so that two models are
 * compared as vectors of strings and a failure shows the line that differs. Some tests also look
 * for exact control words in the written text, since equal models alone do not show what the file
 * tells other readers. One test cuts the written file short to see how loading fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/testing/InputCuts.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfBuilder.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfStyleExport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/StyleLinkManager.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

std::string WriteRtf(TdxDocumentModel& AModel) { return TdxRtfExporter(&AModel, nullptr).ExportToBytes(); }

void ReadRtf(TdxDocumentModel& AModel, const std::string& ARtf) {
  platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
  LoadDocumentRtfContent(AModel, stream);
}

std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }
// A missing style reads as "-", so a style without a parent or a link still gives a comparable
// line.
std::string Name(const TdxStyleBase* AStyle) { return AStyle != nullptr ? Utf8(AStyle->StyleName()) : "-"; }

// One level as values joined by "/", enumerations and the separator as numbers. Level 1 of the
// numbered list in BuildDocument has start 2, text "%0:s.%1:s.", separator 32 (the space), left
// indent 720 and bold 0.
std::string DescribeLevel(const TdxAbstractListLevel& ALevel) {
  const TdxListLevelProperties& p = *ALevel.ListLevelProperties();
  TdxMergedParagraphProperties paragraph(*ALevel.ParagraphProperties());
  TdxMergedCharacterProperties characters(*ALevel.CharacterProperties());
  return std::to_string(static_cast<int>(p.Format())) + "/" + std::to_string(p.Start()) + "/" +
         Utf8(p.DisplayFormatString()) + "/" + std::to_string(p.Separator()) + "/" +
         std::to_string(static_cast<int>(p.Alignment())) + "/" + std::to_string(p.Legacy()) + "/" +
         std::to_string(paragraph.Info().LeftIndent()) + "/" + std::to_string(characters.Info().FontBold());
}

// The styles, lists and list membership of a document, as text to compare.
std::vector<std::string> DescribeStylesAndLists(TdxDocumentModel& AModel) {
  // Lines follow collection order and name lists by index, so two models compare equal only if the
  // reader also restores the order of styles and lists.
  std::vector<std::string> result;
  const TdxParagraphStyleCollection& paragraphs = *AModel.ParagraphStyles();
  for (int32_t i = 0; i < paragraphs.Count(); ++i) {
    const TdxParagraphStyle* style = paragraphs.GetItem(i);
    // Merged values are compared, so a property counts the same whether the style sets it itself
    // or takes it from its parent or the defaults.
    const std::unique_ptr<TdxMergedCharacterProperties> mergedCharacters =
        style->GetMergedWithDefaultCharacterProperties();
    const std::unique_ptr<TdxMergedParagraphProperties> mergedParagraph =
        style->GetMergedWithDefaultParagraphProperties();
    // These references point into the merged objects, so the two unique_ptrs above must outlive
    // them.
    const TdxCharacterFormattingInfo& characters = mergedCharacters->Info();
    const TdxParagraphFormattingInfo& paragraph = mergedParagraph->Info();
    // The list and level are the style's own, not inherited ones: a list that moved from a style
    // to its parent would show. For "Heading 1" the digits after the link start with 11, primary
    // and bold.
    result.push_back("P " + Name(style) + " < " + Name(style->Parent()) + " next " +
                     Name(style->NextParagraphStyle()) + " link " +
                     Name(AModel.StyleLinkManager()->GetLinkedCharacterStyle(style)) + " " +
                     std::to_string(style->Primary()) + std::to_string(characters.FontBold()) +
                     std::to_string(characters.FontItalic()) + " " + std::to_string(paragraph.LeftIndent()) +
                     "/" + std::to_string(paragraph.SpacingBefore()) + " list " +
                     std::to_string(style->GetOwnNumberingListIndex()) + ":" +
                     std::to_string(style->GetOwnListLevelIndex()));
  }
  const TdxCharacterStyleCollection& characters = *AModel.CharacterStyles();
  for (int32_t i = 0; i < characters.Count(); ++i) {
    const TdxCharacterStyle* style = characters.GetItem(i);
    const std::unique_ptr<TdxMergedCharacterProperties> merged =
        style->GetMergedWithDefaultCharacterProperties();
    const TdxCharacterFormattingInfo& info = merged->Info();
    result.push_back("C " + Name(style) + " < " + Name(style->Parent()) + " " +
                     std::to_string(info.FontBold()) + std::to_string(info.FontItalic()) +
                     std::to_string(static_cast<int>(info.FontUnderlineType())));
  }
  const TdxTableStyleCollection& tables = *AModel.TableStyles();
  for (int32_t i = 0; i < tables.Count(); ++i) {
    const TdxTableStyle* style = tables.GetItem(i);
    // Unlike the lines above, this reads the table style's own italic, not a merged one.
    std::string line = "T " + Name(style) + " < " + Name(style->Parent()) + " " +
                       std::to_string(style->CharacterProperties()->Info().Info()->FontItalic());
    // Both the set of conditional parts and a single part can be absent, hence the two null
    // checks. What is recorded is whether a part sets bold, not the value it sets.
    if (const TdxTableConditionalStyleProperties* parts = style->PeekConditionalStyleProperties())
      for (int32_t type = 0; type < TdxTableConditionalStyleProperties::TypeCount; ++type)
        if (const TdxTableConditionalStyle* part =
                parts->GetItem(static_cast<TdxRichEditConditionalTableStyleFormattingType>(type)))
          line += " part" + std::to_string(type) + ":" +
                  std::to_string(part->CharacterProperties()->UseFontBold());
    result.push_back(line);
  }
  const TdxAbstractNumberingListCollection& abstracts = *AModel.AbstractNumberingLists();
  for (int32_t i = 0; i < abstracts.Count(); ++i) {
    std::string line = "A";
    for (int32_t level = 0; level < 9; ++level)
      line += " " + DescribeLevel(*abstracts.GetItem(i)->Levels().GetItem(level));
    result.push_back(line);
  }
  const TdxNumberingListCollection& lists = *AModel.NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i) {
    // The abstract list is named by its index. Its id stays out of the text, so a reader may
    // renumber ids without a difference here.
    std::string line = "L on " + std::to_string(lists.GetItem(i)->AbstractNumberingListIndex());
    for (int32_t level = 0; level < 9; ++level) {
      const TdxAbstractListLevel& item = *lists.GetItem(i)->OwnLevels().GetItem(level);
      // A restart and a level of its own are separate facts, and a level can have both. The third
      // list of BuildDocument gives "restart0:5" for level 0, then both "restart2:" and "own2:"
      // for level 2.
      if (item.OverrideStart())
        line += " restart" + std::to_string(level) + ":" + std::to_string(item.NewStart());
      // The type tells a level that replaces the abstract list's one from a level that only refers
      // to it; just the former has a definition worth printing.
      if (dynamic_cast<const TdxOverrideListLevel*>(&item) != nullptr)
        line += " own" + std::to_string(level) + ":" + DescribeLevel(item);
    }
    result.push_back(line);
  }
  const TdxSimpleParagraphCollection& items = *AModel.MainPieceTable()->Paragraphs();
  for (int32_t i = 0; i < items.Count(); ++i)
    result.push_back("p " + std::to_string(items.GetItem(i)->ParagraphStyleIndex()) + " " +
                     std::to_string(items.GetItem(i)->NumberingListIndex()) + ":" +
                     std::to_string(items.GetItem(i)->GetListLevelIndex()));
  return result;
}

// Googletest constructs a new fixture for each test, so FModel starts empty every time.
class RtfStylesListsWriteTest : public ::testing::Test {
 protected:
  // Text outside ASCII is written through a code page, so the system pages are pinned to keep
  // results the same on any machine.
  void SetUp() override { platform::text::SetSystemCodePages(1252, 437); }
  void TearDown() override { platform::text::ResetSystemCodePages(); }

  // Paragraph, character and table styles with parents, a link, a next style and a conditional
  // part; a bulleted list, a multi-level list and a list over it with a restart and a level of
  // its own; paragraphs in each.
  void BuildDocument() { BuildDocument(FModel); }
  // Takes the model so that a test can build several. It needs a new model: the list indices 0, 1
  // and 2 below are right only if no lists exist yet. Styles and lists are added before the
  // paragraphs that refer to them by index.
  static void BuildDocument(TdxDocumentModel& model) {
    auto& pieceTable = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    const char16_t* texts[] = {u"Title", u"dot", u"one", u"roman", u"body"};
    int32_t position = 0;
    for (size_t i = 0; i < std::size(texts); ++i) {
      pieceTable.InsertText(position, texts[i]);
      position += static_cast<int32_t>(std::char_traits<char16_t>::length(texts[i]));
      // The paragraph mark takes one position: "Title" ends at 5, its mark goes to 5 and "dot"
      // starts at 6. The last text gets no mark because the model already has a final paragraph,
      // which makes five in all.
      if (i + 1 < std::size(texts)) pieceTable.InsertParagraph(position++);
    }
    TdxParagraphStyleCollection& paragraphs = *model.ParagraphStyles();
    auto* heading = new TdxParagraphStyle(&model, u"Heading 1", paragraphs.DefaultItem());
    heading->CharacterProperties()->SetFontBold(true);
    heading->ParagraphProperties()->SetSpacingBefore(240);
    heading->SetPrimary(true);
    const int32_t headingIndex = paragraphs.Add(heading);
    auto* body = new TdxParagraphStyle(&model, u"Body", paragraphs.DefaultItem());
    body->ParagraphProperties()->SetLeftIndent(360);
    const int32_t bodyIndex = paragraphs.Add(body);
    // Set only now because the next style has to exist first.
    heading->SetNextParagraphStyleCore(body);
    // This style has no parent, while the next one is based on it, so the round trip covers both.
    auto* headingChar = new TdxCharacterStyle(&model, u"Heading 1 Char", nullptr);
    headingChar->CharacterProperties()->SetFontBold(true);
    model.CharacterStyles()->Add(headingChar);
    model.StyleLinkManager()->CreateLinkCore(heading, headingChar);
    // Sets only italic; bold comes from the parent, so its description shows 11 only if the parent
    // link is read back.
    auto* strong = new TdxCharacterStyle(&model, u"Strong Emphasis", headingChar);
    strong->CharacterProperties()->SetFontItalic(true);
    model.CharacterStyles()->Add(strong);
    TdxTableStyleCollection& tables = *model.TableStyles();
    auto* grid = new TdxTableStyle(&model, u"Grid", tables.DefaultItem());
    grid->CharacterProperties()->SetFontItalic(true);
    grid->ConditionalStyleProperties()
        ->GetStyleSafe(TdxRichEditConditionalTableStyleFormattingType::FirstRow)
        ->CharacterProperties()
        ->SetFontBold(true);
    tables.Add(grid);

    using F = TdxRichEditNumberingFormat;
    auto bullets = std::make_unique<TdxAbstractNumberingList>(&model);
    auto numbered = std::make_unique<TdxAbstractNumberingList>(&model);
    // The three formats repeat down the nine levels: level 3 is decimal again, level 4 letters.
    const F formats[] = {F::Decimal, F::LowerLetter, F::LowerRoman};
    for (int32_t i = 0; i < 9; ++i) {
      auto& dot = *static_cast<TdxListLevel*>(bullets->OwnLevels().GetItem(i));
      dot.ListLevelProperties()->SetFormat(F::Bullet);
      dot.ListLevelProperties()->SetDisplayFormatString(u"\u00B7");
      dot.ParagraphProperties()->SetLeftIndent(720 * (i + 1));
      auto& number = *static_cast<TdxListLevel*>(numbered->OwnLevels().GetItem(i));
      number.ListLevelProperties()->SetFormat(formats[i % 3]);
      String display;
      // Level 0 shows "%0:s.", level 1 "%0:s.%1:s.", and level 2 "%0:s.%1:s.%2:s.". The limit of
      // three gives levels 3 to 8 the same text as level 2, so their text does not contain their
      // own number.
      for (int32_t k = 0; k <= i && k < 3; ++k)
        display += u"%" + String(1, static_cast<Char>(u'0' + k)) + u":s.";
      number.ListLevelProperties()->SetDisplayFormatString(display);
      // Start and indent differ from level to level, so levels swapped or shifted by the writer or
      // reader do not compare equal.
      number.ListLevelProperties()->SetStart(i + 1);
      number.ParagraphProperties()->SetLeftIndent(360 * (i + 1));
    }
    // Levels 1 and 2 leave the common pattern, which shows that separator, alignment and bold are
    // kept per level.
    numbered->OwnLevels().GetItem(1)->ListLevelProperties()->SetSeparator(u' ');
    numbered->OwnLevels().GetItem(2)->ListLevelProperties()->SetAlignment(TdxListNumberAlignment::Right);
    numbered->OwnLevels().GetItem(2)->CharacterProperties()->SetFontBold(true);
    // The order fixes the indices used below: the bullets become abstract list 0, the numbered
    // levels abstract list 1.
    model.AddAbstractNumberingListUsingHistory(std::move(bullets));
    model.AddAbstractNumberingListUsingHistory(std::move(numbered));
    model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 0));
    model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, 1));
    // A second list over abstract list 1. Level 0 keeps the shared definition and only restarts at
    // 5, level 1 is left alone, and level 2 gets a definition of its own.
    auto overridden = std::make_unique<TdxNumberingList>(&model, 1);
    overridden->OwnLevels().GetItem(0)->SetOverrideStart(true);
    overridden->OwnLevels().GetItem(0)->SetNewStart(5);
    auto own = std::make_unique<TdxOverrideListLevel>(&model);
    own->ListLevelProperties()->SetFormat(F::UpperRoman);
    own->ListLevelProperties()->SetStart(3);
    // Mixes a placeholder with "%%", which stands for one percent sign, so both have to be told
    // apart in the same text.
    own->ListLevelProperties()->SetDisplayFormatString(u"(%2:s) 100%%");
    own->SetOverrideStart(true);
    overridden->SetLevel(2, std::move(own));
    model.AddNumberingListUsingHistory(std::move(overridden));
    // The style itself belongs to a list, which is separate from the membership given to the last
    // paragraph below.
    body->SetNumberingListIndex(1);

    TdxSimpleParagraphCollection& items = *pieceTable.Paragraphs();
    items.GetItem(0)->SetParagraphStyleIndex(headingIndex);
    items.GetItem(4)->SetParagraphStyleIndex(bodyIndex);
    // The arguments are paragraph, list and level. "roman" goes to level 2 of list 2, the level
    // with its own definition; the title stays outside any list.
    pieceTable.AddParagraphToList(1, 0, 0);
    pieceTable.AddParagraphToList(2, 1, 1);
    pieceTable.AddParagraphToList(3, 2, 2);
    pieceTable.AddParagraphToList(4, 1, 0);
  }

  TdxDocumentModel FModel;
};

TEST_F(RtfStylesListsWriteTest, LevelTextsAndNumbers) {
  struct Case {
    std::u16string Format;
    // With 0 no "leveltemplateid" is written; another value follows that keyword in decimal.
    int32_t TemplateCode;
    std::string Expected;
  };
  // The first byte of "leveltext" counts characters, a placeholder being one, and "levelnumbers"
  // gives the placeholders' positions counted from 1. "%0:s.%1:s." is four characters with
  // placeholders at 1 and 3. "%%%0:s%x" is a percent sign, a placeholder, "%" and "x": length 4,
  // position 2. Braces and backslashes are written as hex because they would otherwise be RTF
  // syntax.
  const Case cases[] = {
      {u"%0:s.", 0, "{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}"},
      {u"%0:s.%1:s.", 0, "{\\leveltext \\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}"},
      {u"(%2:s)", 67698703, "{\\leveltext\\leveltemplateid67698703 \\'03(\\'02);}{\\levelnumbers\\'02;}"},
      // A "%" that starts no placeholder is text; "%%" is one percent sign.
      {u"100%", 0, "{\\leveltext \\'04100%;}{\\levelnumbers;}"},
      {u"%%%0:s%x", 0, "{\\leveltext \\'04\\'25\\'00%x;}{\\levelnumbers\\'02;}"},
      {u"{\\}", 0, "{\\leveltext \\'03\\'7b\\'5c\\'7d;}{\\levelnumbers;}"},
      {u"\u00B7", 0, "{\\leveltext \\'01\\u183\\'b7;}{\\levelnumbers;}"},
  };
  for (const Case& item : cases) {
    // A new builder for each case, since its content is compared whole.
    TdxRtfBuilder builder(1252);
    TdxRtfStyleExporter::WriteLevelText(builder, item.Format, item.TemplateCode);
    EXPECT_EQ(builder.Content(), item.Expected) << Utf8(item.Format);
  }
}

TEST_F(RtfStylesListsWriteTest, ParentsComeFirstAndCharacterStylesFollowParagraphStyles) {
  TdxParagraphStyleCollection& styles = *FModel.ParagraphStyles();
  auto* child = new TdxParagraphStyle(&FModel, u"Child", styles.DefaultItem());
  styles.Add(child);
  auto* parent = new TdxParagraphStyle(&FModel, u"Parent", styles.DefaultItem());
  styles.Add(parent);
  // Set after both were added, so the collection holds the child before its parent and the writer
  // has to reorder them: Parent is written as style 1 and Child as style 2 based on 1.
  child->SetParent(parent);
  const std::string rtf = WriteRtf(FModel);
  const size_t parentAt = rtf.find("{\\s1\\sbasedon0");
  ASSERT_NE(parentAt, std::string::npos) << rtf;
  EXPECT_NE(rtf.find(" Parent;}", parentAt), std::string::npos);
  EXPECT_NE(rtf.find("{\\s2\\sbasedon1"), std::string::npos) << rtf;
  EXPECT_LT(rtf.find(" Parent;}"), rtf.find(" Child;}"));
  // Paragraph and character styles share one run of numbers. The default, Parent and Child take 0
  // to 2, so 3 is the next; the backslash at the end keeps a longer number such as 30 from
  // matching.
  EXPECT_NE(rtf.find("{\\*\\cs3\\"), std::string::npos)
      << "the first character style follows the last paragraph style";
}

TEST_F(RtfStylesListsWriteTest, StylesAndListsComeBackEqual) {
  BuildDocument();
  const std::string rtf = WriteRtf(FModel);
  // The bullet list is abstract list 0 and so comes first; 23 is RTF's number format for bullets.
  EXPECT_NE(rtf.find("{\\*\\listtable {\\list\\listtemplateid-1{\\listlevel\\levelnfc23"), std::string::npos)
      << rtf;
  // An "lfolevel" group has no level number and counts by its place. The unchanged level 1
  // therefore needs an empty group, or the definition of level 2 would land on level 1.
  EXPECT_NE(
      rtf.find("{\\lfolevel\\listoverridestartat\\levelstartat5}{\\lfolevel}{\\lfolevel\\listoverridestartat"
               "\\listoverrideformat{\\listlevel"),
      std::string::npos)
      << rtf;
  TdxDocumentModel copy;
  ReadRtf(copy, rtf);
  EXPECT_EQ(DescribeStylesAndLists(copy), DescribeStylesAndLists(FModel)) << rtf;
  // The copy's lists are numbered by the reader; from there on nothing drifts.
  const std::string again = WriteRtf(copy);
  TdxDocumentModel second;
  ReadRtf(second, again);
  // Compares the second and third writing, not the first, because the reader may give lists other
  // ids than the original had.
  EXPECT_EQ(WriteRtf(second), again);
}

TEST_F(RtfStylesListsWriteTest, ListsOfEveryIdComeBackWithTheirDefinitions) {
  // Abstract list ids come from files too (a DOCX list's identifier is a 32-bit word, often read
  // as a negative number): each is written with its definition, so the bullets stay bullets.
  for (const int32_t id : {-2, -1000, 0, 7, 2147483646}) {
    SCOPED_TRACE(id);
    // A new model for each id: BuildDocument adds to what is there, and on a used model its fixed
    // indices would point at the lists of the previous pass.
    TdxDocumentModel model;
    BuildDocument(model);
    model.AbstractNumberingLists()->GetItem(0)->SetId(id);
    const std::vector<std::string> expected = DescribeStylesAndLists(model);
    const std::string rtf = WriteRtf(model);
    // The closing brace belongs to the search, so that 7 does not match the start of a longer id.
    EXPECT_NE(rtf.find("{\\listname ;}\\listid" + std::to_string(id) + "}"), std::string::npos) << rtf;
    TdxDocumentModel copy;
    ReadRtf(copy, rtf);
    EXPECT_EQ(DescribeStylesAndLists(copy), expected) << rtf;
    // Stops the test before GetItem is called with an index that does not exist.
    ASSERT_TRUE(copy.NumberingLists()->IsIndexValid(0));
    EXPECT_EQ(copy.NumberingLists()->GetItem(0)->Levels().GetItem(0)->ListLevelProperties()->Format(),
              TdxRichEditNumberingFormat::Bullet);
  }
}

TEST_F(RtfStylesListsWriteTest, OldStyleNumberingComesBackAsTheListsItBecame) {
  // Covers a definition for a section level that the last paragraph uses by number, two paragraphs
  // with the same numbering, and a bullet. The lists these turn into are not checked here, only
  // that writing and reading keep them.
  ReadRtf(FModel,
          "{\\rtf1{\\*\\pnseclvl1\\pnucrm{\\pntxta .}}"
          "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}one\\par"
          "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}two\\par"
          "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}dot\\par"
          "\\pard{\\*\\pn\\pnlvl1}roman\\par}");
  const std::string rtf = WriteRtf(FModel);
  TdxDocumentModel copy;
  ReadRtf(copy, rtf);
  EXPECT_EQ(DescribeStylesAndLists(copy), DescribeStylesAndLists(FModel)) << rtf;
}

// The styles-and-lists file cut anywhere loads or fails with a reader's message, and a
// failed load leaves the document as it was.
TEST_F(RtfStylesListsWriteTest, EveryCutOfAStylesAndListsFileLoadsOrFailsClearly) {
  BuildDocument();
  const std::string rtf = WriteRtf(FModel);
  TdxDocumentModel target;
  // True when the target holds something other than the "keep" document, or nothing yet. After a
  // failed load it stays false and the document is not reloaded, so the next cuts also run on a
  // target that has been through failures.
  bool loaded = true;
  for (const size_t length : StructuralCutLengths(rtf, "{}\\;")) {
    try {
      if (loaded) ReadRtf(target, "{\\rtf1 keep}");
      // Cleared before the risky read, so an exception leaves it false.
      loaded = false;
      ReadRtf(target, rtf.substr(0, length));
      loaded = true;
    } catch (const EdxRichEditArgumentException& E) {
      // Only these two messages are accepted; an exception of another type is not caught here and
      // fails the test.
      EXPECT_TRUE(E.Message() == u"Invalid RTF file" || E.Message() == u"Unexpected end of file") << length;
      EXPECT_EQ(target.MainPieceTable()->GetPlainText(0, 4), u"keep") << length;
    }
  }
}

}  // namespace

// A level without a number (a heading numbered by nothing) is written as one, which other readers
// show as none, and reads back so; so are its indents of none.
TEST(RtfListLevelWriting, ALevelWithoutANumberIsWrittenAsOne) {
  TdxDocumentModel model;
  // The level has the number format 255, an empty text of length 0 and no indents, so the zero
  // indents expected in the output do not come from keywords in this input.
  ReadRtf(model,
          "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc255\\levelfollow2{"
          "\\leveltext\\'00;}"
          "{\\levelnumbers;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
          "\\pard\\ls1\\ilvl0 Heading\\par}");
  // Guards the GetItem(0) below, as the list table might yield no list.
  ASSERT_GE(model.AbstractNumberingLists()->Count(), 1);
  EXPECT_EQ(model.AbstractNumberingLists()->GetItem(0)->Levels().GetItem(0)->ListLevelProperties()->Format(),
            TdxRichEditNumberingFormat::None);
  const std::string rtf = WriteRtf(model);
  // The format is written under both the older and the newer keyword, so readers of either kind
  // find it.
  EXPECT_NE(rtf.find("\\levelnfc255\\levelnfcn255"), std::string::npos) << rtf;
  // Its indents of none are written too: a reader gives a level without them one of its own.
  EXPECT_NE(rtf.find("\\fi0\\li0\\lin0}"), std::string::npos) << rtf;
  TdxDocumentModel back;
  ReadRtf(back, rtf);
  EXPECT_EQ(back.AbstractNumberingLists()->GetItem(0)->Levels().GetItem(0)->ListLevelProperties()->Format(),
            TdxRichEditNumberingFormat::None);
}
