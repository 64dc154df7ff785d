/*
 * Builds small DOCX packages in memory, loads them and compares the document model with what the
 * markup says. Docx wraps body markup into a main part with its relations, Package makes the
 * archive, and Load reads it into a model that Text, RunsText and Paragraph inspect. The fixture
 * sets up the formats once for its suite; the tests outside it do without that. Later tests cover
 * files that must be refused, password prompts of encrypted packages and chunks that bring in
 * other documents. A load that fails must leave the model as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/OLEDocument.h"
#include "platform/core/Stream.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/testing/TestSupport.h"
#include "platform/testing/TextTableChecks.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/formats/PlainText.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocxTestSupport.h"

namespace {

using docxtest::kPackageRels;
using docxtest::kR;
using docxtest::kW;
using docxtest::Package;
using docxtest::Relation;
using docxtest::Relationships;
using docxtest::TEntries;

// ATarget is written as given, so a test can pass an absolute path or one with dots in it to try
// how targets are resolved.
std::string MainRelation(const std::string& ATarget) {
  return Relationships(Relation("rId1", kR + "/officeDocument", ATarget));
}

// ABody is not escaped. Tests that need a broken or unusual document rely on this and pass their
// markup through unchanged.
std::string Document(const std::string& ABody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" + kW + "\" xmlns:r=\"" + kR +
         "\"><w:body>" + ABody + "</w:body></w:document>";
}

// The usual package: the relations, the main part and its own relations.
std::vector<uint8_t> Docx(const std::string& ABody, const std::string& ADocumentRels = std::string(),
                          TEntries AExtra = {}) {
  TEntries entries = {{"_rels/.rels", MainRelation("word/document.xml")},
                      {"word/document.xml", Document(ABody)}};
  // Without relations the part is left out altogether, not written empty, so most loads here also
  // show that a main part needs no relations of its own.
  if (!ADocumentRels.empty())
    entries.emplace_back("word/_rels/document.xml.rels", Relationships(ADocumentRels));
  // AExtra is taken by value, so its entries can be moved out. They come last and use full paths
  // such as "word/first.txt".
  for (auto& entry : AExtra) entries.push_back(std::move(entry));
  return Package(entries);
}

// Makes a new stream for each load, so the same bytes can be loaded several times. When AQuery is
// null, a handler set in the model's own settings may be asked for the password.
void Load(TdxDocumentModel& AModel, const std::vector<uint8_t>& ABytes,
          TdxOpenXmlDocumentImporterOptions* AOptions = nullptr,
          const TdxEncryptionPasswordQuery& AQuery = nullptr) {
  platform::MemoryStream stream(ABytes);
  LoadDocumentOpenXmlContent(AModel, stream, AOptions, AQuery);
}

// The end position lies before the last paragraph's mark, so two paragraphs read as "one\rtwo"
// with no "\r" at the end.
String Text(const TdxDocumentModel& AModel) {
  const TdxSimplePieceTable& table = *AModel.MainPieceTable();
  return table.GetPlainText(0, table.DocumentEndLogPosition());
}

// Both run indices are included, and an empty range gives an empty text. A field's empty result
// reads as empty in this way, its end minus one being below its start.
String RunsText(const TdxSimplePieceTable& ATable, int32_t AFrom, int32_t ATo) {
  String result;
  for (int32_t i = AFrom; i <= ATo; ++i) result += ATable.GetRunText(i);
  return result;
}

// The reference points into the model, so it must not be used once that model is cleared or loaded
// again.
const TdxSimpleParagraph& Paragraph(const TdxDocumentModel& AModel, int32_t AIndex) {
  return *AModel.MainPieceTable()->Paragraphs()->GetItem(AIndex);
}

// Checks the message as well as the type. It is a macro so that a failure is reported at the line
// of the test that uses it.
#define EXPECT_INVALID(statement) \
  EXPECT_THROW_MESSAGE(statement, EdxRichEditException, u"Invalid OpenXml file")

class DocxImporterTest : public ::testing::Test {
 protected:
  // Runs once for the suite, not for each test. The formats stay registered from one test to the
  // next, so a test that adds one of its own has to take it out again.
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    InitializeOpenXmlImportFormat();
  }
  // Expected distances go through the model's own converter, so the tests do not depend on the
  // unit the model keeps them in.
  int32_t Twips(int32_t AValue) const { return FModel.UnitConverter()->TwipsToModelUnits(AValue); }
  // Clears and reloads FModel on each call, so a paragraph returned by an earlier call is gone
  // after the next one. Tests finish with one paragraph before they ask for another.
  const TdxSimpleParagraph& LoadParagraph(const std::string& AParagraphProperties) {
    FModel.ClearDocument();
    Load(FModel, Docx("<w:p><w:pPr>" + AParagraphProperties + "</w:pPr><w:r><w:t>x</w:t></w:r></w:p>"));
    return Paragraph(FModel, 0);
  }
  // The test framework makes a new fixture for each test, so this model starts empty there and is
  // shared only by the loads within one test.
  TdxDocumentModel FModel;
};

// The loader needs nothing set up beforehand: without the format's start-up (the case of a
// program that only reads; this test calls none), a table is still a table and not its cells'
// paragraphs.
TEST(DocxLoaderWithoutStartUp, ReadsTablesAsTables) {
  TdxDocumentModel model;
  const std::string cell = "<w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc>";
  Load(model, Docx("<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr>" +
                   cell + cell + "</w:tr></w:tbl><w:p/>"));
  // Tables are reached through TdxPieceTable, while the model hands out the simpler base type;
  // hence the cast.
  const auto& main = static_cast<const TdxPieceTable&>(*model.MainPieceTable());
  ASSERT_EQ(main.Tables()->Count(), 1);
  EXPECT_EQ(main.Tables()->First()->Rows()->First()->Cells()->Count(), 2);
}

TEST_F(DocxImporterTest, ParagraphPropertiesAreReadIntoTheParagraph) {
  using S = TdxRichEditParagraphLineSpacing;
  // Without a rule or with "auto" the value counts in 240ths of a line: 360 is one and a half, 480
  // is double, and 300 is 300 / 240 = 1.25, which has no name and becomes Multiple. A value of 0
  // falls back to Single. With "exact" and "atLeast" the same 300 is a distance in twips. A
  // Spacing of -1 marks rows where the type alone is checked.
  const struct {
    std::string Markup;
    S Type;
    float Spacing;
  } lines[] = {
      {"<w:spacing w:line=\"360\"/>", S::Sesquialteral, -1},
      {"<w:spacing w:line=\"300\"/>", S::Multiple, 1.25f},
      {"<w:spacing w:line=\"480\" w:lineRule=\"auto\"/>", S::Double, -1},
      {"<w:spacing w:line=\"0\"/>", S::Single, -1},
      {"<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>", S::Exactly, 300},
      {"<w:spacing w:line=\"300\" w:lineRule=\"atLeast\"/>", S::AtLeast, 300},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.Markup);
    const TdxSimpleParagraph& paragraph = LoadParagraph(line.Markup);
    EXPECT_EQ(paragraph.ParagraphProperties()->LineSpacingType(), line.Type);
    if (line.Type == S::Multiple) {
      EXPECT_FLOAT_EQ(paragraph.ParagraphProperties()->LineSpacing(), line.Spacing);
    }
    // Here the spacing is a distance, so the model holds it converted to its own units and not as
    // a factor.
    if (line.Type == S::Exactly || line.Type == S::AtLeast) {
      EXPECT_FLOAT_EQ(paragraph.ParagraphProperties()->LineSpacing(), static_cast<float>(Twips(300)));
    }
  }

  // The markup gives both a first line indent of 200 and a hanging one of 100. The hanging one
  // wins, and the two are not added up.
  const TdxSimpleParagraph& indented = LoadParagraph(
      "<w:ind w:left=\"720\" w:firstLine=\"200\" w:hanging=\"100\"/><w:jc w:val=\"both\"/>"
      "<w:spacing w:before=\"-40\" w:after=\"120\"/><w:keepNext/><w:outlineLvl w:val=\"0\"/>");
  const TdxParagraphProperties& p = *indented.ParagraphProperties();
  EXPECT_EQ(p.LeftIndent(), Twips(720));
  EXPECT_EQ(p.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(p.FirstLineIndent(), Twips(100));
  EXPECT_EQ(p.Alignment(), TdxRichEditParagraphAlignment::Justify);
  EXPECT_EQ(p.SpacingBefore(), 0);  // a negative distance is none
  EXPECT_EQ(p.SpacingAfter(), Twips(120));
  EXPECT_TRUE(p.KeepWithNext());
  // The file counts outline levels from 0 and the model from 1, with 0 for body text. So "0"
  // becomes 1, and "9", the file's word for no level, becomes 0.
  EXPECT_EQ(p.OutlineLevel(), 1);
  EXPECT_EQ(LoadParagraph("<w:outlineLvl w:val=\"9\"/>").ParagraphProperties()->OutlineLevel(), 0);
  // Values are compared with their letter case: "Both" is not "both", so the alignment stays at
  // its default.
  EXPECT_EQ(LoadParagraph("<w:jc w:val=\"Both\"/>").ParagraphProperties()->Alignment(),
            TdxRichEditParagraphAlignment::Left);
  // A second pPr replaces the first.
  FModel.ClearDocument();
  // The centring of the first block must be gone and the setting of the second one present, so the
  // two are not merged.
  Load(FModel, Docx("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:pPr><w:keepLines/></w:pPr></w:p>"));
  EXPECT_EQ(Paragraph(FModel, 0).ParagraphProperties()->Alignment(), TdxRichEditParagraphAlignment::Left);
  EXPECT_TRUE(Paragraph(FModel, 0).ParagraphProperties()->KeepLinesTogether());

  const TdxSimpleParagraph& framed = LoadParagraph(
      "<w:framePr w:w=\"2000\" w:h=\"500\" w:wrap=\"around\" w:hAnchor=\"page\" w:xAlign=\"center\" "
      "w:y=\"-20\" w:yAlign=\"fancy\"/>");
  ASSERT_NE(framed.FrameProperties(), nullptr);
  const TdxFrameProperties& frame = *framed.FrameProperties();
  EXPECT_EQ(frame.Width(), 2000);  // twips, as written
  EXPECT_EQ(frame.Height(), 500);
  // The markup gives a height but no rule for it, and a height without a rule is a minimum.
  EXPECT_EQ(frame.HorizontalRule(), TdxParagraphFrameHorizontalRule::AtLeast);
  EXPECT_EQ(frame.TextWrapType(), TdxParagraphFrameTextWrapType::Around);
  EXPECT_EQ(frame.HorizontalPositionType(), TdxParagraphFrameHorizontalPositionType::Page);
  EXPECT_EQ(frame.HorizontalPositionAlignment(), TdxParagraphFrameHorizontalPositionAlignment::Center);
  // A negative frame position is kept, unlike the negative spacing above, because a frame may lie
  // before its anchor.
  EXPECT_EQ(frame.Y(), -20);
  EXPECT_FALSE(frame.UseVerticalPositionAlignment());  // an unknown word sets nothing
  // A paragraph without framePr has no frame object at all, so callers have to test for null
  // before they read one.
  EXPECT_EQ(LoadParagraph("<w:jc w:val=\"left\"/>").FrameProperties(), nullptr);

  const TdxSimpleParagraph& bordered = LoadParagraph(
      "<w:pBdr><w:top w:val=\"single\" w:sz=\"-8\" w:space=\"-2\" w:color=\"000000\"/></w:pBdr>");
  const TdxBorderInfo& top = bordered.ParagraphProperties()->TopBorder();
  EXPECT_EQ(top.Style(), TdxBorderLineStyle::Single);
  // The colour carries full opacity in its top byte, which keeps black distinct from a value of
  // zero.
  EXPECT_EQ(top.Color(), 0xFF000000u);  // black, not "no colour"
  EXPECT_EQ(top.Width(), 0);            // negative sizes are clamped
  EXPECT_EQ(top.Offset(), 0);
}

TEST_F(DocxImporterTest, TextRunsAndSpecialCharacters) {
  // Without xml:space the text loses its outer spaces and an inner tab becomes a space. A w:tab
  // element gives a real tab, a plain break gives "\v" and a page break "\f". The last case has
  // four cell paragraphs, "a", "b", an empty one and "d", each with its "\r", and then the empty
  // paragraph after the table, whose own mark Text leaves out.
  const struct {
    std::string Body;
    String Text;
  } cases[] = {
      {"<w:p><w:r><w:t>  a\tb  </w:t></w:r></w:p>", u"a b"},
      {"<w:p><w:r><w:t xml:space=\"preserve\">  a</w:t></w:r></w:p>", u"  a"},
      {"<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:noBreakHyphen/><w:br/><w:br "
       "w:type=\"page\"/></w:r></w:p>",
       u"a\tb-\v\f"},
      {"<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p>", u"one\rtwo"},
      // Tracked insertions read as text; deletions and moves away are left out.
      {"<w:p><w:ins><w:r><w:t>in</w:t></w:r></w:ins><w:del><w:r><w:delText>out</w:delText></w:r></w:del>"
       "<w:moveFrom><w:r><w:t>gone</w:t></w:r></w:moveFrom><w:moveTo><w:r><w:t>here</w:t></w:r></w:moveTo></"
       "w:p>",
       u"inhere"},
      // Structured and smart-tag containers are transparent; comment ranges leave nothing.
      {"<w:sdt><w:sdtPr/><w:sdtContent><w:p><w:commentRangeStart w:id=\"1\"/><w:smartTag><w:r><w:t>s</w:t>"
       "</w:r></w:smartTag></w:p></w:sdtContent></w:sdt>",
       u"s"},
      // A table's cells hold their paragraphs; the document goes on after the table with a
      // paragraph of its own.
      {"<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p>"
       "</w:tc></w:tr><w:tr><w:tc><w:p/></w:tc><w:tc><w:p><w:r><w:t>d</w:t></w:r></w:p></w:tc></w:tr></"
       "w:tbl>",
       u"a\rb\r\rd\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Body);
    // A new model for each case, so nothing from one body can show up in the text of the next.
    TdxDocumentModel model;
    Load(model, Docx(c.Body));
    EXPECT_EQ(Text(model), c.Text);
  }

  TdxDocumentModel model;
  // The symbol's font holds for that one character, so a single w:r becomes two runs: the symbol
  // in its font, then "z" in the font of the run, still bold.
  Load(model, Docx("<w:p><w:r><w:rPr><w:b/></w:rPr><w:sym w:font=\"Symbol\" "
                   "w:char=\"F0B7\"/><w:t>z</w:t></w:r></w:p>"));
  // The symbol keeps the code the file gives. The escape in the literal ends before the z, which
  // is not a hexadecimal digit.
  EXPECT_EQ(Text(model), String(u"\xF0B7z"));
  TdxSimplePieceTable& table = *model.MainPieceTable();
  auto* symbol = static_cast<TdxTextRunBase*>(table.Runs()->GetItem(0));
  auto* after = static_cast<TdxTextRunBase*>(table.Runs()->GetItem(1));
  EXPECT_EQ(symbol->FontName(), u"Symbol");
  EXPECT_NE(after->FontName(), u"Symbol");
  EXPECT_TRUE(after->FontBold());
}

TEST_F(DocxImporterTest, TabsAndRunAndMarkFormatting) {
  TdxDocumentModel model;
  Load(model, Docx("<w:p><w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"1440\" w:leader=\"dot\"/>"
                   "<w:tab w:val=\"left\"/></w:tabs><w:rPr><w:i/></w:rPr></w:pPr>"
                   "<w:r><w:rPr><w:b/><w:rStyle "
                   "w:val=\"unknown\"/></w:rPr><w:t>b</w:t></w:r><w:r><w:t>n</w:t></w:r></w:p>"));
  // The caller owns the returned object. It holds the stops set on the paragraph itself.
  const std::unique_ptr<TdxTabFormattingInfo> tabs = Paragraph(model, 0).GetOwnTabs();
  ASSERT_EQ(tabs->Count(), 1);  // a stop without its position is ignored
  EXPECT_EQ(tabs->GetItem(0).FPosition, model.UnitConverter()->TwipsToModelUnits(1440));
  EXPECT_EQ(tabs->GetItem(0).FAlignment, TdxRichEditTabAlignmentType::Center);
  EXPECT_EQ(tabs->GetItem(0).FLeader, TdxRichEditTabLeaderType::Dots);
  TdxSimplePieceTable& table = *model.MainPieceTable();
  // The runs are "b", "n" and the paragraph mark, which is a run of its own and takes the
  // formatting from the rPr inside pPr.
  ASSERT_EQ(table.Runs()->Count(), 3);
  const auto run = [&](int32_t AIndex) {
    return static_cast<TdxTextRunBase*>(table.Runs()->GetItem(AIndex));
  };
  EXPECT_TRUE(run(0)->FontBold());
  EXPECT_EQ(run(0)->CharacterStyleIndex(), 0);  // an unknown style id changes nothing
  EXPECT_FALSE(run(1)->FontBold());             // each run starts from the defaults
  EXPECT_TRUE(run(2)->FontItalic());            // the paragraph mark's own formatting
  EXPECT_FALSE(run(1)->FontItalic());
}

// The sectPr stands in the properties of the second paragraph, and that paragraph is the last one
// of the section it ends. Paragraphs 0 and 1 form the first section, and the second begins at 2.
TEST_F(DocxImporterTest, ASectionBreakInAParagraphSplitsTheSection) {
  TdxDocumentModel model;
  Load(model, Docx("<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr>"
                   "</w:pPr><w:r><w:t>two</w:t></w:r></w:p><w:p><w:r><w:t>three</w:t></w:r></w:p>"));
  const TdxSectionCollection& sections = *model.Sections();
  ASSERT_EQ(sections.Count(), 2);
  EXPECT_EQ(sections.GetItem(0)->FirstParagraphIndex(), 0);
  EXPECT_EQ(sections.GetItem(0)->LastParagraphIndex(), 1);
  EXPECT_EQ(sections.GetItem(1)->FirstParagraphIndex(), 2);
  // The last section must reach the end of the document, so its end is compared with the paragraph
  // count and not with a fixed number.
  EXPECT_EQ(sections.GetItem(1)->LastParagraphIndex(), model.MainPieceTable()->Paragraphs()->Count() - 1);
  EXPECT_EQ(model.MainPieceTable()->GetPlainText(0, 3), u"one");
}

// A load takes the reader of a paragraph, a run or a text again for the next one: what one of
// them read (a frame, a section break, the mark's and the run's formatting, preserved spaces)
// reaches no later element.
TEST_F(DocxImporterTest, EachParagraphRunAndTextStartsFromTheDefaults) {
  // The first paragraph sets a frame, an italic mark, bold and preserved spaces, and the third one
  // sets a section break. The plain paragraphs after them show whether any of it is carried on.
  TdxDocumentModel model;
  Load(model,
       Docx("<w:p><w:pPr><w:framePr w:w=\"2000\" w:h=\"500\"/><w:rPr><w:i/></w:rPr></w:pPr>"
            "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">  one</w:t></w:r></w:p>"
            "<w:p><w:r><w:t>  two</w:t></w:r></w:p>"
            "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"12240\"/></w:sectPr></w:pPr><w:r><w:t>three</w:t></w:r>"
            "</w:p><w:p><w:r><w:t>four</w:t></w:r></w:p><w:p><w:r><w:t>five</w:t></w:r></w:p>"));
  // "  one" keeps its spaces and "  two" loses them: the xml:space of the first text must not
  // count for the second.
  EXPECT_EQ(Text(model), u"  one\rtwo\rthree\rfour\rfive");
  TdxSimplePieceTable& table = *model.MainPieceTable();
  ASSERT_EQ(table.Paragraphs()->Count(), 5);
  const auto run = [&](int32_t AIndex) {
    return static_cast<TdxTextRunBase*>(table.Runs()->GetItem(AIndex));
  };
  // A paragraph's first run carries the run formatting and its last run is the mark, so the two
  // lambdas look at the two kinds of formatting separately.
  const auto first = [&](int32_t AParagraph) { return run(Paragraph(model, AParagraph).FirstRunIndex()); };
  const auto mark = [&](int32_t AParagraph) { return run(Paragraph(model, AParagraph).LastRunIndex()); };
  EXPECT_NE(Paragraph(model, 0).FrameProperties(), nullptr);
  EXPECT_TRUE(first(0)->FontBold());
  EXPECT_TRUE(mark(0)->FontItalic());
  for (int32_t i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Paragraph(model, i).FrameProperties(), nullptr);
    EXPECT_FALSE(first(i)->FontBold());
    EXPECT_FALSE(mark(i)->FontItalic());
  }
  const TdxSectionCollection& sections = *model.Sections();
  // A section break carried on to a later paragraph would split the document again and give more
  // than two sections.
  ASSERT_EQ(sections.Count(), 2);
  EXPECT_EQ(sections.GetItem(0)->LastParagraphIndex(), 2);
}

TEST_F(DocxImporterTest, BookmarksTakeTheirIntervals) {
  TdxDocumentModel model;
  // The text is "ab", "cd" and "e", so the positions are 0, 2, 4 and 5. The first bookmark covers
  // 2 to 4, and the spaces around its name are dropped. The second has its end at 4 and its start
  // at 5. The third has no name.
  Load(model,
       Docx("<w:p><w:r><w:t>ab</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\" here \"/><w:r><w:t>cd</w:t>"
            "</w:r><w:bookmarkEnd w:id=\"1\"/><w:bookmarkEnd w:id=\"2\"/><w:r><w:t>e</w:t></w:r>"
            "<w:bookmarkStart w:id=\"2\" w:name=\"back\"/></w:p>"
            "<w:bookmarkStart w:id=\"3\"/><w:bookmarkEnd w:id=\"3\"/>"));
  const TdxBookmarkCollection& bookmarks = *static_cast<TdxPieceTable*>(model.MainPieceTable())->Bookmarks();
  ASSERT_EQ(bookmarks.Count(), 2);  // the nameless one is dropped
  const TdxBookmark* here = bookmarks.FindByName(u"here");
  ASSERT_NE(here, nullptr);
  EXPECT_EQ(here->Start(), 2);
  EXPECT_EQ(here->End(), 4);
  const TdxBookmark* back = bookmarks.FindByName(u"back");
  ASSERT_NE(back, nullptr);  // an end before its start is put in order
  EXPECT_EQ(back->Start(), 4);
  EXPECT_EQ(back->End(), 5);
}

// Takes in simple fields, complex fields and hyperlink elements together, nested in each other and
// running across a paragraph end.
TEST_F(DocxImporterTest, FieldsAndHyperlinks) {
  const std::string rels = Relation("rId7", kR + "/hyperlink", "http://example.com/a", "External");
  TdxDocumentModel model;
  // DATE begins in the first paragraph, and its result in the second holds a hyperlink that holds
  // NUMPAGES. The first end mark closes DATE; the second finds no open field and is passed over.
  // With PAGE, TIME and the link to "mark" that makes six fields, as a fldSimple without w:instr
  // makes none.
  Load(model,
       Docx("<w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>3</w:t></w:r></w:fldSimple>"
            "<w:fldSimple><w:r><w:t>plain</w:t></w:r></w:fldSimple>"
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>DATE</w:instrText></w:r></w:p>"
            "<w:p><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
            "<w:hyperlink r:id=\"rId7\" w:history=\"1\" w:foo=\"x\" xmlns:w14=\"urn:x\">"
            "<w:fldSimple w:instr=\"NUMPAGES\"><w:r><w:t>9</w:t></w:r></w:fldSimple></w:hyperlink>"
            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>TIME</w:instrText></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
            "<w:hyperlink w:anchor=\"mark\"><w:r><w:t>in</w:t></w:r></w:hyperlink></w:p>",
            rels));
  const TdxSimplePieceTable& table = *model.MainPieceTable();
  const TdxFieldCollectionBase& fields = table.Fields();
  ASSERT_EQ(fields.Count(), 6);
  const auto code = [&](int32_t AIndex) {
    const TdxField& field = *fields[AIndex];
    // Start() and End() - 1 differ here for the same reason as in the code of any field: the begin
    // mark and the separator are runs of their own and do not belong to the code.
    return RunsText(table, field.Code().Start() + 1, field.Code().End() - 1);
  };
  const auto result = [&](int32_t AIndex) {
    const TdxField& field = *fields[AIndex];
    return RunsText(table, field.Result().Start(), field.Result().End() - 1);
  };
  EXPECT_EQ(code(0), u" PAGE ");  // kept as written
  EXPECT_EQ(result(0), u"3");
  // Fields join the collection as they end: the inner ones before those around them.
  EXPECT_EQ(code(1), u"NUMPAGES");
  // The importer makes the code of a hyperlink element itself from the relation's target. Only the
  // address is looked for, so the rest of the wording may change.
  EXPECT_NE(code(2).find(u"http://example.com/a"), String::npos);
  EXPECT_EQ(fields[1]->Parent(), fields[2]);
  EXPECT_EQ(code(3), u"DATE\r");  // began in the first paragraph, ended in the second
  EXPECT_EQ(fields[2]->Parent(), fields[3]);
  EXPECT_EQ(code(4), u"TIME");
  EXPECT_EQ(result(4), u"");  // no separator: an empty result
  EXPECT_NE(code(5).find(u"mark"), String::npos);
  EXPECT_EQ(result(5), u"in");
  EXPECT_NE(Text(model).find(u"plain"), String::npos);  // fldSimple without instr is plain text
}

TEST_F(DocxImporterTest, HyperlinksAreTextWhenTheDocumentAllowsNone) {
  TdxDocumentModel model;
  // Has to be set before the load, because the importer decides while reading whether a link
  // becomes a field.
  model.DocumentCapabilities()->SetHyperlinks(TdxDocumentCapability::Disabled);
  Load(model, Docx("<w:p><w:hyperlink w:anchor=\"m\"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>"));
  EXPECT_EQ(model.MainPieceTable()->Fields().Count(), 0);
  EXPECT_EQ(Text(model), u"link");
}

TEST_F(DocxImporterTest, PartsAreFoundThroughRelationsAndDefaults) {
  const std::string body = Document("<w:p><w:r><w:t>found</w:t></w:r></w:p>");
  // The first package has no relations, so the main part is found by its default name at the root.
  // In the last one, "./x/../word/./document.xml" has to come down to "word/document.xml" before
  // the part is looked up.
  const TEntries packages[] = {
      {{"document.xml", body}},  // no package relations
      {{"_rels/.rels", MainRelation("/word/document.xml")}, {"word/document.xml", body}},  // absolute target
      {{"_rels/.rels", MainRelation("word/document.xml")}, {"Word/Document.XML", body}},   // letter case
      {{"_rels/.rels", MainRelation("./x/../word/./document.xml")}, {"word/document.xml", body}},
  };
  for (const TEntries& entries : packages) {
    SCOPED_TRACE(entries.back().first);
    TdxDocumentModel model;
    Load(model, Package(entries));
    EXPECT_EQ(Text(model), u"found");
  }
}

TEST(TdxOpenXmlImporter, RelationTargetsResolveInsideThePackage) {
  const auto resolve = [](const std::string& ATarget, const std::string& AMode = std::string()) {
    // The members are id, target, type and target mode. The target is resolved against the folder
    // "word", and the default name is of use only when there is no relation.
    const TdxOpenXmlRelation relation{u"rId1", platform::FromUtf8(ATarget), u"t", platform::FromUtf8(AMode)};
    return TdxOpenXmlImporter::CalculateRelationTarget(&relation, u"word", u"default.xml");
  };
  EXPECT_EQ(resolve("media/a.png"), u"word/media/a.png");
  // One step up leaves "word", so the result starts at the package root. A leading slash, as in
  // the next line, starts at the root as well.
  EXPECT_EQ(resolve("../customXml/item.xml"), u"customXml/item.xml");
  EXPECT_EQ(resolve("/word/./a.xml"), u"word/a.xml");
  EXPECT_EQ(resolve("../../../etc/passwd"), u"");  // above the root: nothing
  EXPECT_EQ(resolve("http://example.com/", "External"), u"");
  // With no relation the default name is taken inside the given folder. With an empty folder it
  // stands alone, without a slash in front.
  EXPECT_EQ(TdxOpenXmlImporter::CalculateRelationTarget(nullptr, u"word", u"styles.xml"), u"word/styles.xml");
  EXPECT_EQ(TdxOpenXmlImporter::CalculateRelationTarget(nullptr, u"", u"document.xml"), u"document.xml");

  TdxOpenXmlRelationCollection relations;
  // An empty collection starts at "rId1". With three relations held the next id is "rId4",
  // although the highest number in use is 2.
  EXPECT_EQ(relations.GenerateId(), u"rId1");
  relations.Add({u"rId1", u"first", u"type", u""});
  relations.Add({u"rId1", u"second", u"type", u""});
  relations.Add({u"rId2", u"other", u"kind", u""});
  // When two relations share an id, the first one added answers. Ids are compared with their
  // letter case, so "RID1" finds nothing.
  EXPECT_EQ(relations.LookupRelationById(u"rId1")->Target, u"first");
  EXPECT_EQ(relations.LookupRelationById(u"RID1"), nullptr);
  EXPECT_EQ(relations.LookupRelationByType(u"kind")->Id, u"rId2");
  EXPECT_EQ(relations.LookupRelationByTargetAndType(u"second", u"type")->Target, u"second");
  EXPECT_EQ(relations.LookupRelationById(u""), nullptr);
  EXPECT_EQ(relations.GenerateId(), u"rId4");
}

TEST(TdxOpenXmlImporter, ALinkedPictureTakesOnlyAnExternalRelation) {
  TdxDocumentModel model;
  // The importer is used directly here, because the lookups below belong to it and read the
  // relations that Import leaves in it.
  TdxOpenXmlImporter importer(&model, nullptr);
  const std::vector<uint8_t> bytes =
      Docx("<w:p/>", Relation("ext", kR + "/image", "http://example.com/a.png", "External") +
                         Relation("int", kR + "/image", "media/a.png"));
  platform::MemoryStream stream(bytes);
  importer.Import(&stream);
  EXPECT_EQ(importer.LookupExternalTargetByRelationId(u"ext"), String(u"http://example.com/a.png"));
  // An internal or unknown relation gives no value at all, which a caller can tell apart from a
  // target that was found.
  EXPECT_EQ(importer.LookupExternalTargetByRelationId(u"int"), std::nullopt);
  EXPECT_EQ(importer.LookupExternalTargetByRelationId(u"none"), std::nullopt);
  EXPECT_EQ(importer.LookupPackageFileStreamByRelationId(u"ext"), nullptr);  // no part to fetch
}

TEST(TdxWordProcessingMLBaseImporter, ColourTexts) {
  using I = TdxWordProcessingMLBaseImporter;
  const struct {
    const char16_t* Text;
    TdxAlphaColor Color;
  } colours[] = {
      {u"00ff00", 0xFF00FF00u},
      {u"000000", 0xFF000000u},
      {u"#FF0000", 0xFFFF0000u},
      {u"auto", 7},
      {u"12345", 7},
      {u"zzzzzz", 7},
  };
  // The 7 is the fallback handed in. It comes back for "auto", for five digits and for letters
  // that are not hexadecimal, while a leading # is accepted. Colours that are read get full
  // opacity.
  for (const auto& c : colours) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_EQ(I::ParseColor(c.Text, 7), c.Color);
  }
  const struct {
    const char16_t* Text;
    TdxAlphaColor Color;
  } wordColours[] = {
      {u"#00ff00", 0xFF00FF00u}, {u"red", 0xFFFF0000u}, {u"red [10]", 0xFFFF0000u},
      {u"#ab3", 0xFFAABB33u},    {u"12", 0xFF000012u},  {u"#1234567", 0xFF123456u},
  };
  // This reader is more forgiving than ParseColor: "#ab3" doubles each digit to AABB33, "12" is
  // filled with zeros on the left, a seventh digit is cut off, and a bracket after a colour name
  // is ignored.
  for (const auto& c : wordColours) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_EQ(I::ParseMSWordColor(c.Text), c.Color);
  }
  // Preset names are looked up with their letter case, so a capital D already gives the fallback
  // of 5.
  EXPECT_EQ(I::ParsePresetColor(u"dkOliveGreen", 0), 0xFF556B2Fu);
  EXPECT_EQ(I::ParsePresetColor(u"DkOliveGreen", 5), 5u);
  // The fallback differs from the expected character in the first two calls, so those results must
  // come from the table. "Page" is not in it and gives the fallback, 11.
  EXPECT_EQ(GetCharByStringDef(BreakCharacterTable(), u"page", 11), Char(12));
  EXPECT_EQ(GetCharByStringDef(BreakCharacterTable(), u"text-wrapping", 0), Char(11));
  EXPECT_EQ(GetCharByStringDef(BreakCharacterTable(), u"Page", 11), Char(11));
}

TEST_F(DocxImporterTest, ARelationWithoutTargetIsIgnored) {
  // Both relations have the type of a main part, but the first lacks its Target attribute. The
  // part is called "main.xml", which is not the default name, so it can only be found through the
  // second relation.
  const std::vector<uint8_t> bytes = Package(
      {{"_rels/.rels", Relationships("<Relationship Id=\"rId1\" Type=\"" + kR + "/officeDocument\"/>" +
                                     Relation("rId2", kR + "/officeDocument", "main.xml"))},
       {"main.xml", Document("<w:p><w:r><w:t>second</w:t></w:r></w:p>")}});
  TdxDocumentModel model;
  Load(model, bytes);
  EXPECT_EQ(Text(model), u"second");
}

TEST_F(DocxImporterTest, BadFilesFailWithTheirMessageAndLeaveTheDocumentAsItWas) {
  // A compound file holding EncryptionInfo but no package.
  platform::MemoryStream compound;
  {
    // The inner block ends the compound document before its bytes are used. The root entry is
    // created before the stream, and the contents are written out by Commit.
    TdxOLEDocument document(&compound, TdxOLEDocumentMode::dmWriting);
    document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    document.CreateStream(nullptr, u"EncryptionInfo")->Write("info", 4);
    document.Commit();
  }
  platform::MemoryStream packageOnly;
  {
    TdxOLEDocument document(&packageOnly, TdxOLEDocumentMode::dmWriting);
    document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    document.CreateStream(nullptr, u"EncryptedPackage")->Write("data", 4);
    document.Commit();
  }
  platform::MemoryStream plainCompound;  // a compound file of another kind, as a word-processor file
  {
    TdxOLEDocument document(&plainCompound, TdxOLEDocumentMode::dmWriting);
    document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    document.CreateStream(nullptr, u"WordDocument")->Write("text", 4);
    document.Commit();
  }
  std::string deep;
  // Elements nested 300 deep, and below tables nested 100,000 deep, must end in the ordinary
  // refusal and not use up the stack.
  for (int i = 0; i < 300; ++i) deep += "<w:sdt><w:sdtContent>";
  std::string tables;
  for (int i = 0; i < 100000; ++i) tables += "<w:tbl><w:tr><w:tc>";
  // A main part of a few kilobytes that declares 400 MB: more than deflate can make of its bytes.
  const std::vector<uint8_t> bomb = [] {
    // A million equal letters pack into very little, so the part is small in the archive. Its
    // exact length is kept, because the headers to be changed are found by it.
    const std::string part = Document("<w:p/>" + std::string(1 << 20, 'a'));
    std::vector<uint8_t> bytes =
        Package({{"_rels/.rels", MainRelation("word/document.xml")}, {"word/document.xml", part}});
    const auto get32 = [&](size_t AAt) {
      // ZIP numbers have their lowest byte first. The top byte is cast before the shift, since
      // shifting it as a signed int could overflow.
      return static_cast<uint32_t>(bytes[AAt] | bytes[AAt + 1] << 8 | bytes[AAt + 2] << 16 |
                                   static_cast<uint32_t>(bytes[AAt + 3]) << 24);
    };
    const auto put32 = [&](size_t AAt, uint32_t AValue) {
      for (int i = 0; i < 4; ++i) bytes[AAt + i] = static_cast<uint8_t>(AValue >> (8 * i));
    };
    // The local header's and the central directory's uncompressed size of that part.
    for (size_t at = 0; at + 46 <= bytes.size(); ++at) {
      // In a local header the uncompressed size is at offset 22, in a central directory entry at
      // 24. Both are set to 400 << 20, which is 419,430,400, so the two headers agree with each
      // other. The loop stops 46 bytes before the end, the length of a central entry's fixed part,
      // so these reads stay inside the data.
      if (get32(at) == 0x04034b50u && get32(at + 22) == part.size()) put32(at + 22, 400u << 20);
      if (get32(at) == 0x02014b50u && get32(at + 24) == part.size()) put32(at + 24, 400u << 20);
    }
    return bytes;
  }();
  const std::vector<uint8_t> truncated = [] {
    // A ZIP keeps its directory at the end, so half of the file has lost the list of its entries.
    std::vector<uint8_t> bytes = Docx("<w:p><w:r><w:t>x</w:t></w:r></w:p>");
    bytes.resize(bytes.size() / 2);
    return bytes;
  }();
  // Each row has a name for the trace, the bytes to load and the exact message that has to come
  // back.
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    String Message;
  } cases[] = {
      // What is no package of a document gets the reader's own message, not the name of a class.
      {"no main part", Package({{"other.xml", "<a/>"}}), u"Invalid OpenXml file"},
      {"no ZIP", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, u"Invalid OpenXml file"},
      {"no document root", Package({{"document.xml", "<root/>"}}), u"Invalid OpenXml file"},
      {"strict namespace",
       Package(
           {{"document.xml", "<w:document xmlns:w=\"http://purl.oclc.org/ooxml/wordprocessingml/main\"/>"}}),
       u"Invalid OpenXml file"},
      {"a compound file that holds no encrypted package", plainCompound.Data(), u"Invalid OpenXml file"},
      // An encrypted package that lacks a part of it is damaged, not of a kind not supported.
      {"encryption without package", compound.Data(),
       u"The encrypted document is damaged and cannot be opened"},
      {"package without encryption", packageOnly.Data(),
       u"The encrypted document is damaged and cannot be opened"},
      {"on/off yes", Docx("<w:p><w:r><w:rPr><w:b w:val=\"yes\"/></w:rPr><w:t>x</w:t></w:r></w:p>"),
       u"Invalid OpenXml file"},
      {"disableUpdate",
       Docx("<w:p><w:r><w:fldChar w:fldCharType=\"begin\" w:disableUpdate=\"no\"/></w:r></w:p>"),
       u"Invalid OpenXml file"},
      {"truncated", truncated, u"Invalid OpenXml file"},
      {"bomb", bomb, u"Invalid OpenXml file"},
      {"entities",
       Package({{"document.xml", "<!DOCTYPE d [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>" +
                                     Document("<w:p><w:r><w:t>&b;</w:t></w:r></w:p>")}}),
       u"Invalid OpenXml file"},
      {"deep nesting", Docx(deep), u"Invalid OpenXml file"},
      {"nested tables", Docx(tables), u"Invalid OpenXml file"},
      {"not well-formed", Docx("<w:p><w:r></w:p>"), u"Invalid OpenXml file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    model.MainPieceTable()->InsertText(0, u"old");
    // Makes sure that there is something to undo before the load. Otherwise the check after the
    // load would say nothing about whether the history was kept.
    ASSERT_TRUE(model.History()->CanUndo());
    int reported = 0;
    // Counts how often the model reports an invalid file. A failed load must report once, not once
    // for each layer the exception passes through.
    TdxDocumentFormatSettings::Of(model).InvalidFormatException.Subscribe(
        [&](const std::exception&) { ++reported; });
    // The exception is caught by its base class, because the cases may fail with different types
    // and only the message is compared.
    try {
      Load(model, c.Bytes);
      // Records a failure without leaving the test, so the checks below still run for this case.
      ADD_FAILURE() << "loaded";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(String(e.Message()), c.Message);
    }
    // The damaged encrypted files count as invalid files too, so they are reported like the
    // others. The text and the undo history must both come through the failed load.
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(Text(model), u"old");
    EXPECT_TRUE(model.History()->CanUndo());
  }
  // The refusal reads in the interface's language, naming no reader's term.
  TdxLocaleScope russian(1049);
  TdxDocumentModel model;
  EXPECT_THROW_MESSAGE(Load(model, truncated), EdxRichEditException,
                       u"Файл повреждён или не является документом DOCX");
}

// An archive of empty stored entries, written byte by byte: far quicker than the writer for
// hundreds of thousands of entries.
std::vector<uint8_t> EmptyEntriesArchive(int32_t ACount) {
  // Local headers go into bytes and the matching directory entries into directory in the same
  // pass, and the directory is appended afterwards. ACount has to be at least 1 for the archive to
  // hold a "document.xml"; the other entries are named by their number, so no name occurs twice.
  std::vector<uint8_t> bytes, directory;
  // Writes the lowest ASize bytes of AValue, lowest first, as ZIP wants them: 0x04034b50 comes out
  // as 50 4B 03 04.
  const auto put = [](std::vector<uint8_t>& ATarget, uint32_t AValue, int ASize) {
    for (int i = 0; i < ASize; ++i) ATarget.push_back(static_cast<uint8_t>(AValue >> (8 * i)));
  };
  for (int32_t i = 0; i < ACount; ++i) {
    const std::string name = i == 0 ? "document.xml" : std::to_string(i);
    // Taken before the header is written, because the directory entry has to give the place where
    // this entry's header begins.
    const auto offset = static_cast<uint32_t>(bytes.size());
    put(bytes, 0x04034b50, 4);
    put(bytes, 20, 2);
    put(bytes, 0, 2);  // flags
    put(bytes, 0, 2);  // method: stored
    put(bytes, 0, 4);  // time and date
    put(bytes, 0, 4);  // crc
    put(bytes, 0, 4);  // compressed size
    put(bytes, 0, 4);  // size
    // The length of the name, followed by that of the extra field, which is zero. The name comes
    // right after them, and since the entry is empty the next header follows at once.
    put(bytes, static_cast<uint32_t>(name.size()), 2);
    put(bytes, 0, 2);
    bytes.insert(bytes.end(), name.begin(), name.end());
    // The directory entry repeats the values of the local header. A reader that lists the archive
    // goes by these entries.
    put(directory, 0x02014b50, 4);
    put(directory, 20, 2);
    put(directory, 20, 2);
    put(directory, 0, 2);  // flags
    put(directory, 0, 2);  // method
    put(directory, 0, 4);  // time and date
    put(directory, 0, 4);  // crc
    put(directory, 0, 4);  // compressed size
    put(directory, 0, 4);  // size
    put(directory, static_cast<uint32_t>(name.size()), 2);
    put(directory, 0, 2);  // extra
    put(directory, 0, 2);  // comment
    put(directory, 0, 2);  // disk
    put(directory, 0, 2);  // internal attributes
    put(directory, 0, 4);  // external attributes
    // The last fixed field is the offset of the local header, and the name follows it.
    put(directory, offset, 4);
    directory.insert(directory.end(), name.begin(), name.end());
  }
  // The directory begins where the last local header ends, and this offset goes into the end
  // record below.
  const auto directoryOffset = static_cast<uint32_t>(bytes.size());
  bytes.insert(bytes.end(), directory.begin(), directory.end());
  // ZIP64 end records carry the count that does not fit 16 bits.
  const auto zip64Offset = static_cast<uint32_t>(bytes.size());
  put(bytes, 0x06064b50, 4);
  // The size of the record without its first 12 bytes: 56 - 12 = 44. It is a 64-bit field, written
  // as a low half and a zero high half, like the counts, sizes and offsets that follow.
  put(bytes, 44, 4);
  put(bytes, 0, 4);
  // Version 4.5 of the format is the one that brought ZIP64, so it is named both as the writer's
  // version and as the one needed to read.
  put(bytes, 45, 2);
  put(bytes, 45, 2);
  put(bytes, 0, 4);
  put(bytes, 0, 4);
  // The number of entries is given twice, for this disk and for the whole archive. With a single
  // disk the two have to be equal.
  put(bytes, static_cast<uint32_t>(ACount), 4);
  put(bytes, 0, 4);
  put(bytes, static_cast<uint32_t>(ACount), 4);
  put(bytes, 0, 4);
  put(bytes, static_cast<uint32_t>(directory.size()), 4);
  put(bytes, 0, 4);
  put(bytes, directoryOffset, 4);
  put(bytes, 0, 4);
  // The locator stands between the two end records. It tells a reader that has found the ordinary
  // record where the ZIP64 one begins, and that there is one disk in all.
  put(bytes, 0x07064b50, 4);
  put(bytes, 0, 4);
  put(bytes, zip64Offset, 4);
  put(bytes, 0, 4);
  put(bytes, 1, 4);
  put(bytes, 0x06054b50, 4);
  put(bytes, 0, 4);
  // In the ordinary end record all bits set in a field mean that the real value is in the ZIP64
  // record. This holds for both counts, the directory's size and its offset.
  put(bytes, 0xFFFF, 2);
  put(bytes, 0xFFFF, 2);
  put(bytes, 0xFFFFFFFF, 4);
  put(bytes, 0xFFFFFFFF, 4);
  put(bytes, 0, 2);
  return bytes;
}

// A run of text longer than the XML parser's own cap on a text (10,000,000 bytes) is a valid
// document and loads whole.
TEST_F(DocxImporterTest, ARunOfTextOfElevenMillionCharactersLoads) {
  std::string text(11000000, 'a');
  uint32_t seed = 1;
  // A fixed seed gives the same text on each run. The unsigned arithmetic wraps round by
  // definition, and the letter is taken from the higher bits.
  for (char& ch : text) {  // letters that compress as text does, well inside the package's caps
    seed = seed * 1103515245u + 12345u;
    ch = static_cast<char>('a' + (seed >> 16) % 26);
  }
  Load(FModel, Docx("<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"));
  const String loaded = Text(FModel);
  // Asserted before the ends are compared, as the substr near the end needs at least 100
  // characters.
  ASSERT_EQ(loaded.size(), text.size());
  // Only the first and last hundred characters are compared, so a failure prints a short text and
  // not millions of letters.
  EXPECT_EQ(platform::ToUtf8(loaded.substr(0, 100)), text.substr(0, 100));
  EXPECT_EQ(platform::ToUtf8(loaded.substr(loaded.size() - 100)), text.substr(text.size() - 100));
}

TEST_F(DocxImporterTest, APackageWithMoreEntriesThanADocumentHasIsRefused) {
  TdxDocumentModel model;
  // One entry more than the default limit allows. The number is taken from ZipLimits, so the test
  // follows when the limit changes.
  EXPECT_INVALID(Load(model, EmptyEntriesArchive(platform::ZipLimits().MaxEntryCount + 1)));
  // The same archive within the cap is sound: it is the count that refuses the first.
  const platform::ZipReader small(EmptyEntriesArchive(10));
  EXPECT_EQ(small.Count(), 10);
}

TEST_F(DocxImporterTest, AnEncryptedPackageOpensOnlyWithAPasswordGivenForThisLoad) {
  const std::vector<uint8_t> plain = Docx("<w:p><w:r><w:t>secret</w:t></w:r></w:p>");
  platform::MemoryStream source(plain), encrypted;
  // The encrypted package opens with "x", and that is the password the rest of the test gives,
  // withholds or gets wrong.
  TdxOLECryptoContainer::Encrypt(source, encrypted, &TdxOLECryptoContainerEncryptorStandard::Create, u"x");

  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"old");
  // The password an earlier document was saved with is not tried on this one.
  TdxDocumentFormatSettings::Of(model).EncryptionProperties().SetPassword(u"x");
  int reported = 0;
  TdxDocumentFormatSettings::Of(model).InvalidFormatException.Subscribe(
      [&](const std::exception&) { ++reported; });
  // The stored password is the right one, and still the load fails: without a question or a
  // password in the options it is not used.
  EXPECT_THROW(Load(model, encrypted.Data()), EdxOLECryptoContainerError);
  EXPECT_EQ(Text(model), u"old");
  EXPECT_EQ(reported, 0);  // a wrong password is no damaged file

  int asked = 0;
  // Two tries are just enough for the wrong answer and the right one that follows it.
  TdxDocumentFormatSettings::Of(model).EncryptionProperties().SetTryCount(2);
  // Returning true means that a password was given, and false would mean a cancel. The counter is
  // raised first, so the first call answers "wrong" and the second "x".
  Load(model, encrypted.Data(), nullptr, [&](String& APassword) {
    APassword = ++asked == 1 ? u"wrong" : u"x";
    return true;
  });
  EXPECT_EQ(Text(model), u"secret");
  // The password that opened the file becomes the document's own, in place of whatever was set
  // before.
  EXPECT_EQ(TdxDocumentFormatSettings::Of(model).EncryptionProperties().Password(), u"x");

  // The third way in: a new model without a question, where the password comes with the options of
  // this load.
  TdxDocumentModel other;
  TdxOpenXmlDocumentImporterOptions options;
  options.SetPassword(u"x");
  Load(other, encrypted.Data(), &options);
  EXPECT_EQ(Text(other), u"secret");

  // A plain package clears a password left from an earlier file.
  Load(other, plain);
  EXPECT_EQ(TdxDocumentFormatSettings::Of(other).EncryptionProperties().Password(), u"");
}

TEST_F(DocxImporterTest, ACancelAfterAWrongPasswordSaysThePasswordWasWrong) {
  const std::vector<uint8_t> plain = Docx("<w:p><w:r><w:t>secret</w:t></w:r></w:p>");
  platform::MemoryStream source(plain), encrypted;
  TdxOLECryptoContainer::Encrypt(source, encrypted, &TdxOLECryptoContainerEncryptorStandard::Create, u"x");
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"old");
  // Five tries are more than the three answers of the longest case, so it is the cancel that ends
  // the prompting and not the limit.
  TdxDocumentFormatSettings::Of(model).EncryptionProperties().SetTryCount(5);
  struct TCase {
    const char* Name;
    // The answers in the order in which they are given. Silent tells whether the cancel ends the
    // load as an abort or as a wrong password.
    std::vector<std::optional<String>> Answers;  // nullopt: the user cancels
    bool Silent;
  };
  const std::vector<TCase> cases{
      {"cancel at the first prompt", {std::nullopt}, true},
      {"one wrong password, then cancel", {String(u"wrong"), std::nullopt}, false},
      {"the same wrong password twice, then cancel", {String(u"typo"), String(u"typo"), std::nullopt}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    size_t asked = 0;
    const auto query = [&](String& APassword) {
      // at() throws when the load asks more often than the case has answers, so one prompt too
      // many fails the test and does not read past the end.
      const std::optional<String> answer = c.Answers.at(asked++);
      if (!answer) return false;
      APassword = *answer;
      return true;
    };
    // A cancel with no attempt before it is the user's own choice and ends as an abort. Once a
    // password has failed, the same cancel reports that failure with its message.
    if (c.Silent) {
      EXPECT_THROW(Load(model, encrypted.Data(), nullptr, query), EdxOLECryptoContainerAbort);
    } else {
      EXPECT_THROW_MESSAGE(Load(model, encrypted.Data(), nullptr, query), EdxOLECryptoContainerError,
                           u"The password you supplied is not correct.");
    }
    EXPECT_EQ(asked, c.Answers.size());  // the cancel ends the prompt: nothing is asked after it
    // All cases load into the same model, so the old text has to come through each failed load.
    EXPECT_EQ(Text(model), u"old");
  }
}

TEST_F(DocxImporterTest, TheDocumentsPasswordHandlerIsAskedWhenTheLoadBringsNoQuestion) {
  const std::vector<uint8_t> plain = Docx("<w:p><w:r><w:t>secret</w:t></w:r></w:p>");
  platform::MemoryStream source(plain), encrypted;
  TdxOLECryptoContainer::Encrypt(source, encrypted, &TdxOLECryptoContainerEncryptorStandard::Create, u"x");
  TdxDocumentModel model;
  TdxDocumentFormatSettings& settings = TdxDocumentFormatSettings::Of(model);
  // This password does not open the file. It is there to show what the handler is given to start
  // with.
  settings.EncryptionProperties().SetPassword(u"stored");
  std::vector<String> offered;
  // The handler gets the password by reference: it reads the proposed one and writes its answer in
  // the same place.
  settings.OnEncryptionPasswordQuery = [&](String& APassword) {
    offered.push_back(APassword);  // the handler is handed the stored password first
    APassword = u"x";
    return true;
  };
  Load(model, encrypted.Data());
  EXPECT_EQ(Text(model), u"secret");
  // Guards front(), which must not be called on an empty vector.
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), u"stored");
  // A handler that gives up leaves the document as it was.
  settings.OnEncryptionPasswordQuery = [](String&) { return false; };
  // Only the failure matters here, not its type. The text left in the model is that of the first
  // load in this test.
  EXPECT_ANY_THROW(Load(model, encrypted.Data()));
  EXPECT_EQ(Text(model), u"secret");
  // Without a handler the stored password is handed back as it is.
  settings.OnEncryptionPasswordQuery = nullptr;
  String password;
  // No question is asked, and the call still succeeds. It gives "x" and not "stored", because the
  // first load opened the file with "x" and kept it.
  EXPECT_TRUE(QueryEncryptionPassword(model, password));
  EXPECT_EQ(password, u"x");
}

TEST_F(DocxImporterTest, AlternativeFormatChunksAreMergedAtTheirPlaces) {
  const std::string rels =
      Relation("c1", kR + "/aFChunk", "first.txt") + Relation("c2", kR + "/aFChunk", "second.txt");
  TdxDocumentModel model;
  // Each chunk becomes a paragraph between those around it: "a", "one", "b", "two". The last chunk
  // names a relation that does not exist and is passed over without failing the load.
  Load(model,
       Docx("<w:p><w:r><w:t>a</w:t></w:r></w:p><w:altChunk r:id=\"c1\"/><w:p><w:r><w:t>b</w:t></w:r></w:p>"
            "<w:altChunk r:id=\"c2\"/><w:altChunk r:id=\"missing\"/>",
            rels, {{"word/first.txt", "one"}, {"word/second.txt", "two"}}));
  EXPECT_EQ(Text(model), u"a\rone\rb\rtwo");
}

// A format of the test's own, under the number of one no reader here has, that counts how often
// a part is loaded through it.
class TCountedChunkImporter : public IdxDocumentImporter {
 public:
  // Static because the format makes a new importer on each request, so a count held in the object
  // would be lost. The test has to set it to zero before it loads.
  static inline int Loads = 0;
  TdxRichEditDocumentFormat Format() const override { return TdxRichEditDocumentFormat::Doc; }
  // The filter is a static local, so the pointer stays valid after the call. Its extension is the
  // one the chunk parts of the test carry.
  const TdxFileDialogFilter* Filter() const override {
    static const TdxFileDialogFilter filter(u"Counted", u"counted");
    return &filter;
  }
  std::unique_ptr<IdxImporterOptions> SetupLoading() const override {
    return std::make_unique<TdxPlainTextDocumentImporterOptions>();
  }
  // Puts in "c" whatever the part contains, without reading the stream. The text in the document
  // shows how many chunks were placed, and Loads how many parts were read.
  bool LoadDocument(TdxDocumentModel* ADocumentModel, platform::Stream&, IdxImporterOptions*) override {
    ++Loads;
    ADocumentModel->MainPieceTable()->InsertText(0, u"c");
    return true;
  }
};

class TCountedChunkFormat : public TdxImportFileFormat {
 public:
  static constexpr TdxRichEditDocumentFormat ClassDocumentFormat = TdxRichEditDocumentFormat::Doc;
  TdxRichEditDocumentFormat GetDocumentFormat() const override { return ClassDocumentFormat; }
  // Returns null, since the chunks are read through the importer that GetDocumentImporter
  // supplies.
  std::unique_ptr<TdxDocumentModelImporter> GetImporter(TdxDocumentModel*,
                                                        IdxImporterOptions*) const override {
    return nullptr;
  }
  std::shared_ptr<IdxDocumentImporter> GetDocumentImporter() const override {
    return std::make_shared<TCountedChunkImporter>();
  }
};

TEST_F(DocxImporterTest, ChunksThatNameOnePartReadItOnce) {
  // The number has to be free, or the test would add its format beside a real one and later take
  // that number out of the registry.
  ASSERT_FALSE(TdxImportFileFormats::IsFormatSupported(TdxRichEditDocumentFormat::Doc));
  TdxImportFileFormats::RegisterFileFormat<TCountedChunkFormat>();
  TCountedChunkImporter::Loads = 0;
  std::string body = "<w:p><w:r><w:t>a</w:t></w:r></w:p>";
  // Five chunks share one relation and so one part, and a sixth names another part.
  for (int i = 0; i < 5; ++i) body += "<w:altChunk r:id=\"c\"/>";
  body += "<w:altChunk r:id=\"d\"/>";
  TdxDocumentModel model;
  Load(model,
       Docx(body,
            Relation("c", kR + "/aFChunk", "part.counted") + Relation("d", kR + "/aFChunk", "other.counted"),
            {{"word/part.counted", "x"}, {"word/other.counted", "y"}}));
  // The registry outlives the test, so the format is taken out again before other tests load
  // anything.
  TdxImportFileFormats::UnRegisterFileFormat<TCountedChunkFormat>();
  // Six chunks give six times "c" after the paragraph "a", also where a part is used again without
  // being read again.
  EXPECT_EQ(Text(model), u"a\rc\rc\rc\rc\rc\rc");  // each chunk brings the text at its place
  EXPECT_EQ(TCountedChunkImporter::Loads, 2);      // one load per distinct part, the trial's included
}

TEST_F(DocxImporterTest, ChunksNestOnlyTwoDeep) {
  // Each package holds its text and a chunk with the next one.
  std::vector<uint8_t> inner = Docx("<w:p><w:r><w:t>D</w:t></w:r></w:p>");
  for (const char* name : {"C", "B", "A"}) {
    // The package is binary and may hold zero bytes, so the string is built from a pair of
    // iterators and not from a C string.
    const std::string chunk(inner.begin(), inner.end());
    inner = Docx(std::string("<w:p><w:r><w:t>") + name + "</w:t></w:r></w:p><w:altChunk r:id=\"c\"/>",
                 Relation("c", kR + "/aFChunk", "next.docx"), {{"word/next.docx", chunk}});
  }
  TdxDocumentModel model;
  Load(model, inner);
  EXPECT_EQ(Text(model), u"A\rB\rC");
}

TEST_F(DocxImporterTest, TheFormatIsRegistered) {
  TdxDocumentModel probe;
  // Asks the registry for the format, while the rest of the test gets its importer from the format
  // class itself.
  EXPECT_NE(TdxImportFileFormats::GetImporter(TdxRichEditDocumentFormat::OpenXml, &probe, nullptr), nullptr);
  const std::shared_ptr<IdxDocumentImporter> importer = TdxImportOpenXmlFormat().GetDocumentImporter();
  EXPECT_EQ(importer->Filter()->Extensions(), std::vector<String>{u"docx"});
  TdxDocumentModel model;
  platform::MemoryStream stream(Docx("<w:p><w:r><w:t>via registry</w:t></w:r></w:p>"));
  // The options come from the same importer that loads with them, because LoadDocument takes them
  // by their base type and each format has a type of its own.
  const std::unique_ptr<IdxImporterOptions> options = importer->SetupLoading();
  EXPECT_TRUE(importer->LoadDocument(&model, stream, options.get()));
  EXPECT_EQ(Text(model), u"via registry");
}

}  // namespace
