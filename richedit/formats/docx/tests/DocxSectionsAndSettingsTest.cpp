/*
 * Builds small DOCX packages in memory, loads them through the importer and checks what their
 * sections, headers, footers, settings, protection, colours, web margins and document variables
 * become in the model. Free helpers wrap XML fragments into parts, relations and a package, and
 * two others flatten stories and sections to text so that whole documents compare as strings.
 * Fixture tests load into one model that lives for the length of a test, often several times in a
 * row, so they also show that a load replaces what the previous one left. Round-trip tests export
 * a model to a memory stream, rewind it, load it into a second model and compare the two. The
 * format initialisers have to run before the first load or export.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Stream.h"
#include "platform/crypto/PasswordHashCodeCalculator.h"
#include "platform/testing/TestSupport.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/WebSettings.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocxTestSupport.h"
#include "richedit/testing/LoadedDocumentLayout.h"

namespace section_destinations_test {

using docxtest::kR;
using docxtest::kW;
using docxtest::Package;
using docxtest::TEntries;

std::string Rels(const std::string& ARows) { return docxtest::Relationships(ARows); }

// A relation of the officeDocument relation types, named by the last part of its type.
std::string Rel(const std::string& AId, const std::string& AType, const std::string& ATarget,
                const std::string& AMode = std::string()) {
  // The type is appended to the relationships namespace, so "header" becomes kR + "/header". An
  // empty AMode leaves the target inside the package; the hyperlink relations pass "External"
  // instead.
  return docxtest::Relation(AId, kR + "/" + AType, ATarget, AMode);
}

// Declares the w and r prefixes on the root element, so the fragments given as content can use w:
// names and r:id without declaring them again.
std::string Root(const std::string& AName, const std::string& AContent) {
  return "<w:" + AName + " xmlns:w=\"" + kW + "\" xmlns:r=\"" + kR + "\">" + AContent + "</w:" + AName + ">";
}

// The text goes into the XML as it stands, without escaping, so callers pass words free of markup
// characters.
std::string Para(const std::string& AText) { return "<w:p><w:r><w:t>" + AText + "</w:t></w:r></w:p>"; }

// A package whose main part has ABody, with the document relations and further parts given.
std::vector<uint8_t> Docx(const std::string& ABody, const std::string& ARels = std::string(),
                          TEntries AExtra = {}) {
  // The package relations point to word/document.xml, which is how the reader finds the main part.
  // Targets in ARels are relative to the word folder: "header1.xml" there means the entry
  // "word/header1.xml" in AExtra.
  TEntries entries = {{"_rels/.rels", Rels(Rel("rId1", "officeDocument", "word/document.xml"))},
                      {"word/document.xml", Root("document", "<w:body>" + ABody + "</w:body>")}};
  // Without relation rows the relations part is left out altogether, so the plain cases also cover
  // a main part that has no relations of its own.
  if (!ARels.empty()) entries.emplace_back("word/_rels/document.xml.rels", Rels(ARels));
  for (auto& entry : AExtra) entries.push_back(std::move(entry));
  return Package(entries);
}

// Loads into a model that may already hold a document. Exceptions pass through to the caller,
// which is what the tests of bad files wait for.
void Load(TdxDocumentModel& AModel, const std::vector<uint8_t>& ABytes) {
  platform::MemoryStream stream(ABytes);
  LoadDocumentOpenXmlContent(AModel, stream);
}

// Gives the text of a header or footer part. A missing part reads as "-", so it can be told from a
// part that exists but is empty.
String StoryText(const TdxContentTypeBase* APart) {
  if (APart == nullptr) return u"-";
  const auto& table = *static_cast<TdxSimplePieceTable*>(APart->PieceTable());
  // The end position lies before the last paragraph's mark: a part with the single paragraph
  // "Foot" gives "Foot", while one with a further empty paragraph after "Head" ends in "Head\r".
  return table.GetPlainText(0, table.DocumentEndLogPosition());
}

// Everything a section carries that the DOCX files hold, as text.
std::string DescribeSections(TdxDocumentModel& AModel) {
  // Builds one line per section, with a letter before each group of numbers so that a mismatch in
  // the printed strings can be traced to its group. Lengths are in model units, so two
  // descriptions compare only between models that use the same units.
  std::string result;
  const TdxSectionCollection& sections = *AModel.Sections();
  for (int32_t i = 0; i < sections.Count(); ++i) {
    const auto& s = *static_cast<TdxSection*>(sections.GetItem(i));
    // Enums, booleans and integers all pass through the cast to a 64-bit number, so one lambda
    // prints them alike. The trailing comma keeps neighbours apart: 1 and 23 give "1,23," and not
    // the "123" that 12 and 3 would also give.
    const auto n = [](auto AValue) { return std::to_string(static_cast<int64_t>(AValue)) + ","; };
    const TdxSectionMargins& m = *s.Margins();
    result += "M" + n(m.Left()) + n(m.Right()) + n(m.Top()) + n(m.Bottom()) + n(m.HeaderOffset()) +
              n(m.FooterOffset()) + n(m.Gutter());
    result += "P" + n(s.Page()->Width()) + n(s.Page()->Height()) + n(s.Page()->Landscape());
    const TdxSectionColumns& c = *s.Columns();
    result +=
        "C" + n(c.ColumnCount()) + n(c.EqualWidthColumns()) + n(c.Space()) + n(c.DrawVerticalSeparator());
    // Widths and spaces of single columns are listed just for unequal columns; equal ones are
    // fully described by the count and the common space above.
    if (!c.EqualWidthColumns()) {
      const auto columns = c.GetColumns();
      for (int32_t k = 0; k < columns->Count(); ++k)
        result += n(columns->GetItem(k)->Width()) + n(columns->GetItem(k)->Space());
    }
    const TdxSectionLineNumbering& l = *s.LineNumbering();
    result += "L" + n(l.StartingLineNumber()) + n(l.Step()) + n(l.Distance()) + n(l.NumberingRestartType());
    const TdxSectionPageNumbering& p = *s.PageNumbering();
    result += "N" + n(p.FirstPageNumber()) + n(p.ContinueNumbering()) + n(p.NumberingFormat());
    const TdxSectionGeneralSettings& g = *s.GeneralSettings();
    result += "G" + n(g.StartType()) + n(g.DifferentFirstPage()) + n(g.VerticalTextAlignment());
    // Footnotes and endnotes share the letter F and are told apart by their order, footnotes
    // first.
    for (const TdxSectionFootNote* note : {s.FootNote(), s.EndNote()})
      result += "F" + n(note->Position()) + n(note->StartingNumber()) + n(note->NumberingFormat()) +
                n(note->NumberingRestartType());
    // The fixed order first, odd, even puts the same kind at the same place in both descriptions.
    // A kind taken over from an earlier section shows the text it resolves to, so a link lost on
    // the way shows up as "-".
    for (auto type : {TdxRichEditHeaderFooterType::First, TdxRichEditHeaderFooterType::Odd,
                      TdxRichEditHeaderFooterType::Even})
      result += "H" + platform::ToUtf8(StoryText(s.Headers()->GetObject(type))) + "|" +
                platform::ToUtf8(StoryText(s.Footers()->GetObject(type))) + ",";
    result += "\n";
  }
  return result;
}

// Ties the tests of malformed input to one exception type and one message, so a failure of another
// kind does not pass for the expected one.
#define EXPECT_INVALID(statement) \
  EXPECT_THROW_MESSAGE(statement, EdxRichEditException, u"Invalid OpenXml file")

// GoogleTest makes a new fixture object for each test, so FModel starts out new in each TEST_F,
// while repeated loads inside one test go into the same model.
class DocxSectionReading : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs once, before the first test of this suite. The tests declared with plain TEST do not go
    // through this function and call the two initialisers themselves.
    InitializeDocumentFormats();
    InitializeOpenXmlFormat();
  }
  // The last section's properties as the body's own sectPr gives them.
  TdxSection& LoadSection(const std::string& ASectionProperties) {
    // The section properties follow the paragraph "x" at the end of the body, so they belong to
    // the last section. The returned reference points into FModel, which the next load fills anew:
    // read what is needed before calling this again.
    Load(FModel, Docx(Para("x") + "<w:sectPr>" + ASectionProperties + "</w:sectPr>"));
    return *static_cast<TdxSection*>(FModel.Sections()->Last());
  }
  // Expected lengths are written in twips (1440 to the inch), as in the XML, and converted here,
  // so the expectations do not depend on the unit the model stores.
  int32_t Twips(int32_t AValue) const { return FModel.UnitConverter()->TwipsToModelUnits(AValue); }

  TdxDocumentModel FModel;
};

TEST_F(DocxSectionReading, LineAndPageNumberingTakeTheirDefaultsAndClamps) {
  // Expected values for one lnNumType element. Distance is in twips and is converted when
  // compared; the other numbers are plain counts.
  struct TCase {
    std::string Xml;
    int32_t Start, Step, Distance;
    TdxRichEditLineNumberingRestart Restart;
  } const cases[] = {
      {"<w:lnNumType w:countBy=\"5\"/>", 1, 5, 0, TdxRichEditLineNumberingRestart::NewPage},
      {"<w:lnNumType w:start=\"0\" w:countBy=\"-2\" w:distance=\"-5\" w:restart=\"what\"/>", 1, 0, 0,
       TdxRichEditLineNumberingRestart::NewPage},
      {"<w:lnNumType w:start=\"4\" w:countBy=\"2\" w:distance=\"360\" w:restart=\"continuous\"/>", 4, 2, 360,
       TdxRichEditLineNumberingRestart::Continuous},
  };
  // The first case leaves out start, distance and restart and gets 1, 0 and NewPage. In the
  // second, start 0 is raised to 1, the negative step and distance become 0, and the unknown
  // restart word falls back to NewPage instead of failing the load. The third passes through
  // unchanged.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Xml);
    const TdxSectionLineNumbering& numbering = *LoadSection(c.Xml).LineNumbering();
    EXPECT_EQ(numbering.StartingLineNumber(), c.Start);
    EXPECT_EQ(numbering.Step(), c.Step);
    EXPECT_EQ(numbering.Distance(), Twips(c.Distance));
    EXPECT_EQ(numbering.NumberingRestartType(), c.Restart);
  }
  // A start of -3 is held to 0 but still counts as a start, so numbering does not continue from
  // the section before.
  const TdxSectionPageNumbering& negative = *LoadSection("<w:pgNumType w:start=\"-3\"/>").PageNumbering();
  EXPECT_EQ(negative.FirstPageNumber(), 0);
  EXPECT_FALSE(negative.ContinueNumbering());
  const TdxSectionPageNumbering& plain =
      *LoadSection("<w:pgNumType w:fmt=\"upperRoman\" w:chapSep=\"colon\"/>").PageNumbering();
  EXPECT_TRUE(plain.ContinueNumbering());  // no start: numbering continues as it did
  EXPECT_EQ(plain.NumberingFormat(), TdxRichEditNumberingFormat::UpperRoman);
  // The separator is stored as the character itself, not as the word "colon" from the file.
  EXPECT_EQ(plain.ChapterSeparator(), u':');
  // A number out of range is corrected, but text where a number belongs fails the whole load.
  EXPECT_INVALID(LoadSection("<w:pgNumType w:start=\"three\"/>"));
}

// Values at the ends of their type read as the nearest a user could set (line numbers from 1 to
// 32767, margins within the largest paper, line and cell spacing within 1584 points), and the
// document lays out.
TEST_F(DocxSectionReading, ExtremeValuesAreHeldToTheFormatsRangesAndLayOut) {
  // The largest signed 32-bit value: it still parses as a number, so the test reaches the range
  // limits and not the failure for malformed numbers.
  const std::string big = "2147483647";
  // The spacing is given both for the table and for its row because the two are stored separately,
  // and each has to be limited.
  const std::string table = "<w:tbl><w:tblPr><w:tblCellSpacing w:w=\"" + big +
                            "\" w:type=\"dxa\"/></w:tblPr><w:tr><w:trPr><w:tblCellSpacing w:w=\"" + big +
                            "\" w:type=\"dxa\"/></w:trPr><w:tc><w:p/></w:tc></w:tr></w:tbl>";
  // The first paragraph has an exact line height, a length. The second has no lineRule, so the
  // same number is a multiple of single spacing. The top margin is negative to try the lower limit
  // as well.
  Load(FModel, Docx("<w:p><w:pPr><w:spacing w:line=\"" + big + "\" w:lineRule=\"exact\"/></w:pPr></w:p>" +
                    "<w:p><w:pPr><w:spacing w:line=\"" + big + "\"/></w:pPr></w:p>" + table + Para("x") +
                    "<w:sectPr><w:lnNumType w:countBy=\"1\" w:start=\"" + big + "\"/><w:pgMar w:top=\"-" +
                    big + "\" w:bottom=\"" + big + "\"/></w:sectPr>"));
  const TdxSection& section = *static_cast<TdxSection*>(FModel.Sections()->Last());
  EXPECT_EQ(section.LineNumbering()->StartingLineNumber(), 32767);
  // The limit works on both sides of zero and keeps the sign: 63360 twips are 44 inches, or 3168
  // points.
  EXPECT_EQ(section.Margins()->Top(), Twips(-63360));
  EXPECT_EQ(section.Margins()->Bottom(), Twips(63360));
  const auto& paragraphs = *FModel.MainPieceTable()->Paragraphs();
  // 1584 points at 20 twips each are 31680 twips.
  EXPECT_EQ(paragraphs.First()->MergedParagraphFormatting().LineSpacing(), static_cast<float>(Twips(31680)));
  // A multiple is counted in 240ths of a line, so the same limit of 31680 gives 31680 / 240 = 132
  // lines.
  EXPECT_EQ(paragraphs.GetItem(1)->MergedParagraphFormatting().LineSpacing(), 132.0f);
  const TdxTable& read = *static_cast<TdxPieceTable*>(FModel.MainPieceTable())->Tables()->First();
  EXPECT_EQ(read.CellSpacing().Value(), Twips(31680));
  EXPECT_EQ(read.Rows()->First()->CellSpacing().Value(), Twips(31680));
  // Laying out is part of the check: numbers this large could overflow later, in the position
  // arithmetic, even if reading them went well.
  EXPECT_GE(LayOutLoadedDocument(FModel), 1);
}

TEST_F(DocxSectionReading, ColumnsPageAndMargins) {
  const TdxSectionColumns& equal = *LoadSection("<w:cols w:num=\"3\" w:space=\"720\"/>").Columns();
  EXPECT_EQ(equal.ColumnCount(), 3);
  EXPECT_TRUE(equal.EqualWidthColumns());  // no col children: equal width again
  EXPECT_EQ(equal.Space(), Twips(720));

  // Three col elements, of which two survive. The negative space of the first becomes 0, the
  // second has width 0 and is dropped, and the third moves up to index 1, which is why its space
  // of 100 is looked for there.
  const TdxSectionColumns& unequal =
      *LoadSection(
           "<w:cols w:num=\"2\" w:equalWidth=\"0\" w:sep=\"1\"><w:col w:w=\"2000\" "
           "w:space=\"-10\"/><w:col w:w=\"0\"/><w:col w:w=\"3000\" w:space=\"100\"/>"
           "</w:cols>")
           .Columns();
  EXPECT_FALSE(unequal.EqualWidthColumns());
  EXPECT_TRUE(unequal.DrawVerticalSeparator());
  const auto columns = unequal.GetColumns();
  ASSERT_EQ(columns->Count(), 2);  // the column without a width is left out
  EXPECT_EQ(unequal.ColumnCount(), 2);
  EXPECT_EQ(columns->GetItem(0)->Width(), Twips(2000));
  EXPECT_EQ(columns->GetItem(0)->Space(), 0);
  EXPECT_EQ(columns->GetItem(1)->Space(), Twips(100));

  // Size and margins are each given twice to show how repeated elements combine. The second pgSz
  // replaces the first as a whole, so its missing height falls back to the default. The second
  // pgMar sets just the right margin and leaves the left 1000 and top -200 of the first.
  TdxSection& section = LoadSection(
      "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/><w:pgSz w:w=\"10000\" "
      "w:orient=\"landscape\"/>"
      "<w:pgMar w:left=\"1000\" w:top=\"-200\" w:header=\"-5\"/><w:pgMar "
      "w:right=\"900\"/><w:titlePg/><w:type w:val=\"continuous\"/>"
      "<w:vAlign w:val=\"center\"/><w:paperSrc w:first=\"0\" w:other=\"7\"/>");
  EXPECT_EQ(section.Page()->Width(), Twips(10000));
  EXPECT_EQ(section.Page()->Height(), Twips(15840));  // the default, not the height read before
  EXPECT_TRUE(section.Page()->Landscape());
  EXPECT_EQ(section.Margins()->Left(), Twips(1000));
  EXPECT_EQ(section.Margins()->Top(), Twips(-200));  // negative top margins are kept
  EXPECT_EQ(section.Margins()->Right(), Twips(900));
  EXPECT_EQ(section.Margins()->HeaderOffset(), 0);  // the model holds no negative offset
  // A titlePg element without a value switches the setting on.
  EXPECT_TRUE(section.GeneralSettings()->DifferentFirstPage());
  EXPECT_EQ(section.GeneralSettings()->StartType(), TdxRichEditSectionStartType::Continuous);
  EXPECT_EQ(section.GeneralSettings()->VerticalTextAlignment(), TdxVerticalAlignment::Center);
  // The file's 0 for the first page is read as 1, while the 7 for the other pages is kept as it
  // is.
  EXPECT_EQ(section.GeneralSettings()->FirstPagePaperSource(), 1);
  EXPECT_EQ(section.GeneralSettings()->OtherPagePaperSource(), 7);
}

TEST_F(DocxSectionReading, SectionNotePropertiesSetOnlyWhatIsPresent) {
  // The footnote numFmt has no value and takes the footnote default, Decimal. The endnote
  // properties name just a restart, so the endnote format has to stay at its own default,
  // LowerRoman.
  TdxSection& section = LoadSection(
      "<w:footnotePr><w:numFmt/><w:numStart w:val=\"-4\"/><w:pos w:val=\"beneathText\"/>"
      "</w:footnotePr><w:endnotePr><w:numRestart w:val=\"newSection\"/></w:endnotePr>");
  EXPECT_EQ(section.FootNote()->NumberingFormat(), TdxRichEditNumberingFormat::Decimal);
  EXPECT_EQ(section.FootNote()->StartingNumber(), 0);  // the model holds no negative start
  EXPECT_EQ(section.FootNote()->Position(), TdxFootNotePosition::BelowText);
  EXPECT_EQ(section.EndNote()->NumberingRestartType(), TdxRichEditLineNumberingRestart::NewSection);
  EXPECT_EQ(section.EndNote()->NumberingFormat(), TdxRichEditNumberingFormat::LowerRoman);  // untouched
  // The default for a format without a value depends on the kind of note: the same empty numFmt
  // that gave Decimal for footnotes gives LowerRoman for endnotes.
  TdxSection& withoutValue = LoadSection("<w:endnotePr><w:numFmt/></w:endnotePr>");
  EXPECT_EQ(withoutValue.EndNote()->NumberingFormat(), TdxRichEditNumberingFormat::LowerRoman);
}

TEST_F(DocxSectionReading, HeadersAndFootersAreReadPerSectionWithTheirOwnRelations) {
  // Both sections refer to this one part, the first as its default header and the last as its even
  // header, so the part is read for two kinds. Relation id rId9 exists in the main part and in the
  // header with different targets.
  const std::string header = "word/header1.xml";
  // The header's hyperlink id is its own part's: the main part's rId9 points elsewhere.
  Load(FModel,
       Docx(Para("one") +
                "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId2\"/>"
                "<w:footerReference w:type=\"first\" r:id=\"rId3\"/><w:titlePg/></w:sectPr></w:pPr></w:p>" +
                Para("two") + "<w:sectPr><w:headerReference w:type=\"even\" r:id=\"rId2\"/></w:sectPr>",
            Rel("rId2", "header", "header1.xml") + Rel("rId3", "footer", "footer1.xml") +
                Rel("rId9", "hyperlink", "http://main.example/", "External"),
            {{header,
              Root("hdr",
                   "<w:p><w:hyperlink r:id=\"rId9\"><w:r><w:t>Head</w:t></w:r></w:hyperlink></w:p>"
                   "<w:p><w:pPr><w:sectPr><w:headerReference r:id=\"rId2\"/></w:sectPr></w:pPr></w:p>")},
             {"word/_rels/header1.xml.rels",
              Rels(Rel("rId9", "hyperlink", "http://header.example/", "External"))},
             {"word/footer1.xml", Root("ftr", Para("Foot"))}}));
  // Two sections: the sectPr inside a paragraph ends the first, and the body's own describes the
  // second. The sectPr inside the header must not add a third.
  ASSERT_EQ(FModel.Sections()->Count(), 2);
  auto& first = *static_cast<TdxSection*>(FModel.Sections()->GetItem(0));
  auto& last = *static_cast<TdxSection*>(FModel.Sections()->GetItem(1));
  // A sectPr inside the header is passed over: the header does not read itself again. The
  // hyperlink's id is resolved among the header part's own relations.
  const String head = StoryText(first.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd));
  // The plain text of a story includes the field code, so the target that the hyperlink was
  // resolved to can be read from it.
  EXPECT_NE(head.find(u"HYPERLINK \"http://header.example/\""), String::npos) << platform::ToUtf8(head);
  EXPECT_EQ(head.find(u"main.example"), String::npos);
  // The header's second paragraph is empty, so the text ends with the mark of the first.
  EXPECT_EQ(head.substr(head.size() - 5), u"Head\r");
  EXPECT_EQ(StoryText(first.Footers()->GetObject(TdxRichEditHeaderFooterType::First)), u"Foot");
  // The first section has no section before it to take an even header from, so a kind it does not
  // name stays null.
  EXPECT_EQ(first.Headers()->GetObject(TdxRichEditHeaderFooterType::Even), nullptr);
  EXPECT_EQ(StoryText(last.Headers()->GetObject(TdxRichEditHeaderFooterType::Even)), head);
  // What the last section names no part for is the first section's.
  EXPECT_EQ(last.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd),
            first.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd));
  EXPECT_EQ(StoryText(last.Footers()->GetObject(TdxRichEditHeaderFooterType::First)), u"Foot");
  // The main text after the header still reads.
  const auto& main = *FModel.MainPieceTable();
  EXPECT_NE(main.GetPlainText(0, main.DocumentEndLogPosition()).find(u"two"), String::npos);
}

TEST_F(DocxSectionReading, AKindWithoutAReferenceIsThePreviousSections) {
  // Section 1 names every kind but the first-page footer, section 2 only its own default header,
  // section 3 nothing: each kind it does not name comes down the chain.
  const auto reference = [](const char* AElement, const char* AType, const char* AId) {
    // The file calls the ordinary header "default"; in the model it is the kind Odd.
    return std::string("<w:") + AElement + " w:type=\"" + AType + "\" r:id=\"" + AId + "\"/>";
  };
  const std::string first =
      reference("headerReference", "first", "rId2") + reference("headerReference", "default", "rId3") +
      reference("headerReference", "even", "rId4") + reference("footerReference", "default", "rId5") +
      reference("footerReference", "even", "rId6") + "<w:titlePg/>";
  const std::string second = reference("headerReference", "default", "rId7");
  // A sectPr in a paragraph's properties describes the section that this paragraph ends, so AText
  // belongs to that section and not to the next one.
  const auto sectionEnd = [](const std::string& AText, const std::string& AReferences) {
    return "<w:p><w:pPr><w:sectPr>" + AReferences + "</w:sectPr></w:pPr><w:r><w:t>" + AText +
           "</w:t></w:r></w:p>";
  };
  // Only two sectPr elements sit inside paragraphs; the empty one at the end of the body describes
  // the third section, which therefore names no part at all.
  Load(FModel, Docx(sectionEnd("one", first) + sectionEnd("two", second) + Para("three") + "<w:sectPr/>",
                    Rel("rId2", "header", "h1.xml") + Rel("rId3", "header", "h2.xml") +
                        Rel("rId4", "header", "h3.xml") + Rel("rId5", "footer", "f1.xml") +
                        Rel("rId6", "footer", "f2.xml") + Rel("rId7", "header", "h4.xml"),
                    {{"word/h1.xml", Root("hdr", Para("title head"))},
                     {"word/h2.xml", Root("hdr", Para("odd head"))},
                     {"word/h3.xml", Root("hdr", Para("even head"))},
                     {"word/f1.xml", Root("ftr", Para("odd foot"))},
                     {"word/f2.xml", Root("ftr", Para("even foot"))},
                     {"word/h4.xml", Root("hdr", Para("second head"))}}));
  ASSERT_EQ(FModel.Sections()->Count(), 3);
  using T = TdxRichEditHeaderFooterType;
  // What one section shows for one kind of page; "-" is the answer of StoryText where there is no
  // part.
  struct TExpected {
    int32_t Section;
    T Type;
    const char16_t* Header;
    const char16_t* Footer;
  };
  // Follow the odd header down the chain: section 0 names h2 ("odd head"), section 1 names h4
  // ("second head"), and section 2 names none and so takes h4 from section 1, not h2 from section
  // 0. The first-page footer is named nowhere and stays "-" throughout.
  const TExpected expected[] = {
      {0, T::First, u"title head", u"-"},       {0, T::Odd, u"odd head", u"odd foot"},
      {0, T::Even, u"even head", u"even foot"}, {1, T::First, u"title head", u"-"},
      {1, T::Odd, u"second head", u"odd foot"}, {1, T::Even, u"even head", u"even foot"},
      {2, T::First, u"title head", u"-"},       {2, T::Odd, u"second head", u"odd foot"},
      {2, T::Even, u"even head", u"even foot"},
  };
  for (const TExpected& e : expected) {
    SCOPED_TRACE(std::to_string(e.Section) + "/" + std::to_string(static_cast<int>(e.Type)));
    TdxSection& section = *FModel.GetSection(e.Section);
    EXPECT_EQ(StoryText(section.Headers()->GetObject(e.Type)), e.Header);
    EXPECT_EQ(StoryText(section.Footers()->GetObject(e.Type)), e.Footer);
  }
  // Shared, not copied: editing the title page's header shows in every section, and the second
  // section's own header is the third's.
  EXPECT_EQ(FModel.Headers()->Count(), 4);
  EXPECT_EQ(FModel.Footers()->Count(), 2);
  EXPECT_TRUE(FModel.GetSection(1)->Headers()->IsLinkedToPrevious(T::First));
  // Naming a part of its own breaks the link for that kind alone: section 1 is unlinked for Odd
  // but still linked for First.
  EXPECT_FALSE(FModel.GetSection(1)->Headers()->IsLinkedToPrevious(T::Odd));
  EXPECT_TRUE(FModel.GetSection(2)->Headers()->IsLinkedToPrevious(T::Odd));
  EXPECT_TRUE(FModel.GetSection(2)->Footers()->IsLinkedToPrevious(T::Odd));
}

TEST_F(DocxSectionReading, TheLastReferenceOfATypeWinsAndEachPartIsReadOnce) {
  std::string references;
  // A reference without a type counts as the default header, so these 200 and the one added after
  // them compete for the same place in the section.
  for (int i = 0; i < 200; ++i) references += "<w:headerReference r:id=\"rId2\"/>";
  Load(FModel,
       Docx(Para("x") + "<w:sectPr>" + references + "<w:headerReference r:id=\"rId3\"/></w:sectPr>",
            Rel("rId2", "header", "header1.xml") + Rel("rId3", "header", "header2.xml"),
            {{"word/header1.xml", Root("hdr", Para("A"))}, {"word/header2.xml", Root("hdr", Para("B"))}}));
  auto& section = *static_cast<TdxSection*>(FModel.Sections()->First());
  EXPECT_EQ(StoryText(section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)), u"B");
  // The one header left is B. The part A, named 200 times before it, leaves nothing behind in the
  // model.
  EXPECT_EQ(FModel.Headers()->Count(), 1);  // one part made, not one per reference
}

TEST_F(DocxSectionReading, BadReferencesFailAndLeaveTheDocumentAsItWas) {
  // Gives the model content that a failed load could damage. The packages below carry the
  // paragraph "new", so a document replaced before the failure would show in the text.
  Load(FModel, Docx(Para("kept")));
  // rId4 is declared but its target is in no entry, and rId7 is not declared at all, so the last
  // two cases fail at different steps of the lookup.
  const std::string rels = Rel("rId2", "header", "header1.xml") + Rel("rId4", "header", "missing.xml");
  const TEntries parts = {{"word/header1.xml", Root("hdr", Para("h"))},
                          {"word/wrongroot.xml", Root("ftr", Para("f"))}};
  const std::string cases[] = {
      "<w:headerReference w:type=\"odd\" r:id=\"rId2\"/>",  // not a WordprocessingML type
      "<w:headerReference w:type=\"default\"/>",            // no relation id
      "<w:headerReference r:id=\"rId4\"/>",                 // the part is not in the package
      "<w:headerReference r:id=\"rId7\"/>",                 // no such relation
  };
  for (const std::string& reference : cases) {
    SCOPED_TRACE(reference);
    EXPECT_INVALID(Load(FModel, Docx(Para("new") + "<w:sectPr>" + reference + "</w:sectPr>", rels, parts)));
    const auto& main = *FModel.MainPieceTable();
    // Four characters are the length of "kept". The same model goes through the whole list, so
    // each failed load has to leave it usable for the next.
    EXPECT_EQ(main.GetPlainText(0, 4), u"kept");
  }
  // A part without the root its reference asks for.
  EXPECT_INVALID(Load(FModel, Docx("<w:sectPr><w:headerReference r:id=\"rId5\"/></w:sectPr>",
                                   Rel("rId5", "header", "wrongroot.xml"), parts)));
}

TEST(DocxSectionRoundTrip, SectionsAndHeadersReopenEqual) {
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  Load(
      model,
      Docx(Para("one") +
               "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId2\"/>"
               "<w:headerReference w:type=\"first\" r:id=\"rId3\"/><w:footerReference w:type=\"even\" "
               "r:id=\"rId4\"/><w:titlePg/><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
               "<w:pgMar w:left=\"1000\" w:right=\"1100\" w:top=\"1200\" w:bottom=\"1300\" w:header=\"500\" "
               "w:footer=\"600\" w:gutter=\"0\"/><w:cols w:num=\"2\" w:space=\"400\" w:sep=\"1\"/>"
               "<w:lnNumType w:countBy=\"5\" w:restart=\"newSection\"/><w:pgNumType w:start=\"3\" "
               "w:fmt=\"lowerLetter\"/></w:sectPr></w:pPr></w:p>" +
               Para("two") +
               "<w:sectPr><w:type w:val=\"evenPage\"/><w:vAlign w:val=\"bottom\"/><w:cols w:equalWidth=\"0\">"
               "<w:col w:w=\"3000\" w:space=\"300\"/><w:col w:w=\"4000\"/></w:cols><w:footnotePr>"
               "<w:numFmt w:val=\"upperRoman\"/><w:numStart w:val=\"2\"/></w:footnotePr></w:sectPr>",
           Rel("rId2", "header", "header1.xml") + Rel("rId3", "header", "header2.xml") +
               Rel("rId4", "footer", "footer1.xml"),
           {{"word/header1.xml", Root("hdr", Para("Odd head"))},
            {"word/header2.xml", Root("hdr", Para("First head"))},
            {"word/footer1.xml", Root("ftr", Para("Even foot"))}}));
  // Taken before the export, so a change that exporting made to the model itself would also show
  // up as a difference.
  const std::string before = DescribeSections(model);
  // Guards the comparison below: if the import had dropped the headers, both descriptions would
  // lack them and still be equal.
  ASSERT_NE(before.find("Odd head"), std::string::npos) << before;

  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  // The package is read back from the stream it was written to, so the position has to return to
  // the start before loading.
  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  EXPECT_EQ(DescribeSections(reopened), before);
}

// A report as a user makes it: a title page without header and footer, then a header and a footer
// on the pages after it, and a landscape section made by a break, which shows both.
void MakeReportWithALandscapeSection(TdxDocumentModel& AModel) {
  using T = TdxRichEditHeaderFooterType;
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  // Text is added at the end paragraph by paragraph, which gives three paragraphs: Title at index
  // 0, Body at 1 and Wide at 2.
  main.InsertText(0, u"Title");
  for (const char16_t* text : {u"Body", u"Wide"}) {
    main.InsertParagraph(main.DocumentEndLogPosition());
    main.InsertText(main.DocumentEndLogPosition(), text);
  }
  TdxSection& first = *AModel.GetSection(0);
  // The title page setting and the parts are in place before the section break is made, so the
  // break splits a section that already has a header and a footer.
  first.GeneralSettings()->SetDifferentFirstPage(true);
  first.Headers()->Add(T::Odd);
  first.Footers()->Add(T::Odd);
  static_cast<TdxPieceTable*>(first.Headers()->GetObject(T::Odd)->PieceTable())->InsertText(0, u"Report");
  static_cast<TdxPieceTable*>(first.Footers()->GetObject(T::Odd)->PieceTable())->InsertText(0, u"Page");
  // The end of paragraph 1 is the end of Body, so the first section holds Title and Body and the
  // second holds Wide.
  AModel.InsertSection(main.Paragraphs()->GetItem(1)->EndLogPosition());
  AModel.GetSection(1)->Page()->SetLandscape(true);
  // The landscape section has no title page. With the setting on, its first page would look for a
  // first-page header, which does not exist, and not show the odd one.
  AModel.GetSection(1)->GeneralSettings()->SetDifferentFirstPage(false);
}

TEST(DocxSectionRoundTrip, ALaterSectionKeepsTheHeaderAndFooterItShows) {
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  using T = TdxRichEditHeaderFooterType;
  TdxDocumentModel model;
  MakeReportWithALandscapeSection(model);
  ASSERT_EQ(model.Sections()->Count(), 2);
  // Checks the starting point: the break must have left the second section linked, or the test
  // would not be about inherited parts.
  ASSERT_TRUE(model.GetSection(1)->Headers()->IsLinkedToPrevious(T::Odd));
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  // Linked parts are written once, with the first section: the second names none.
  platform::ZipReader package(stream.Data());
  const std::vector<uint8_t> part = package.Extract(u"word/document.xml");
  const std::string document(part.begin(), part.end());
  // Everything after the first closing tag belongs to the second section or to the end of the
  // body, so searching from here leaves out the references that the first section rightly has.
  const size_t firstSectionEnd = document.find("</w:sectPr>");
  ASSERT_NE(firstSectionEnd, std::string::npos);
  EXPECT_EQ(document.find("headerReference", firstSectionEnd), std::string::npos) << document;
  EXPECT_EQ(document.find("footerReference", firstSectionEnd), std::string::npos) << document;

  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  ASSERT_EQ(reopened.Sections()->Count(), 2);
  TdxSection& second = *reopened.GetSection(1);
  // The file names no part for this section, so the text can reach it just through the link that
  // loading sets up again.
  EXPECT_EQ(StoryText(second.Headers()->GetObject(T::Odd)), u"Report");
  EXPECT_EQ(StoryText(second.Footers()->GetObject(T::Odd)), u"Page");
  EXPECT_TRUE(second.Headers()->IsLinkedToPrevious(T::Odd));
  EXPECT_TRUE(second.Footers()->IsLinkedToPrevious(T::Odd));
  EXPECT_TRUE(second.Page()->Landscape());
  // The title page still shows neither.
  EXPECT_TRUE(reopened.GetSection(0)->GeneralSettings()->DifferentFirstPage());
  EXPECT_EQ(reopened.GetSection(0)->FirstPageHeader(), nullptr);
  // Covers what the single checks above do not name, such as page size, margins and columns of
  // both sections.
  EXPECT_EQ(DescribeSections(reopened), DescribeSections(model));
}

// A package with a settings part holding ASettings.
std::vector<uint8_t> DocxWithSettings(const std::string& ASettings, const std::string& ABody = Para("x")) {
  // ABody may bring its own sectPr; the default body has none, so the section then gets its values
  // from defaults and from the settings.
  return Docx(ABody, Rel("rId8", "settings", "settings.xml"),
              {{"word/settings.xml", Root("settings", ASettings)}});
}

TEST_F(DocxSectionReading, SettingsGiveTheDocumentProperties) {
  // Two of the three switches here are on when written without a value, but autoHyphenation is
  // not. Reading them all through one shared default would break one side or the other.
  Load(FModel, DocxWithSettings("<w:defaultTabStop w:val=\"360\"/><w:evenAndOddHeaders/><w:autoHyphenation/>"
                                "<w:displayBackgroundShape/>"));
  const TdxDocumentProperties& properties = *FModel.DocumentProperties();
  EXPECT_EQ(properties.DefaultTabWidth(), Twips(360));
  EXPECT_TRUE(properties.DifferentOddAndEvenPages());  // the element alone switches it on
  EXPECT_FALSE(properties.HyphenateDocument());        // but hyphenation off
  EXPECT_TRUE(properties.DisplayBackgroundShape());
  // A tab width of zero or less is useless for layout, so it is replaced by the width that a newly
  // made model has. The load itself succeeds, and the setting after it is still read.
  for (const char* zero : {"0", "-20"}) {
    SCOPED_TRACE(zero);
    Load(FModel, DocxWithSettings(std::string("<w:defaultTabStop w:val=\"") + zero +
                                  "\"/><w:autoHyphenation w:val=\"on\"/>"));
    EXPECT_EQ(FModel.DocumentProperties()->DefaultTabWidth(),
              TdxDocumentModel().DocumentProperties()->DefaultTabWidth());
    EXPECT_TRUE(FModel.DocumentProperties()->HyphenateDocument());
  }
  // "on" is accepted as a switch value above, but "yes" is not one of the words for it and fails
  // the load instead of counting as off.
  EXPECT_INVALID(Load(FModel, DocxWithSettings("<w:evenAndOddHeaders w:val=\"yes\"/>")));
}

// The page colour travels as the main part's background element, before the body.
TEST_F(DocxSectionReading, ThePageColourIsReadFromTheBackgroundAndWrittenBack) {
  const auto load = [&](const std::string& ABackground) {
    // Puts a colour in place before each load, so an answer of 0 means that the load cleared it
    // and not that it was never set.
    FModel.DocumentProperties()->SetPageBackColor(0xFF123456u);
    // The package is put together by hand because Docx wraps its text in the body, and the
    // background has to stand before the body.
    Load(FModel, Package({{"_rels/.rels", Rels(Rel("rId1", "officeDocument", "word/document.xml"))},
                          {"word/document.xml",
                           Root("document", ABackground + "<w:body>" + Para("x") + "</w:body>")}}));
    return FModel.DocumentProperties()->PageBackColor();
  };
  // A load starts from a new document: no background element, no page colour.
  EXPECT_EQ(load(""), 0u);
  // The file holds six hex digits without alpha, and the reader adds a full alpha byte. Black
  // therefore becomes 0xFF000000, which stays distinct from 0, the value for no colour.
  EXPECT_EQ(load("<w:background w:color=\"FFCC00\"/>"), 0xFFFFCC00u);
  EXPECT_EQ(load("<w:background w:color=\"000000\"/>"), 0xFF000000u);
  // The word auto, an empty value, five digits and letters that are not hex all mean no colour.
  // None of them fails the load.
  for (const char* none : {"auto", "", "12345", "GG0000"}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(load(std::string("<w:background w:color=\"") + none + "\"/>"), 0u);
  }
  EXPECT_EQ(load("<w:background/>"), 0u);

  // Exports a model and returns the XML text of its main part, for checks on how a value is
  // written and not just on how it reads back.
  const auto documentPart = [](TdxDocumentModel& AModel) {
    platform::MemoryStream stream;
    TdxOpenXmlExporter(&AModel, nullptr).Export(stream);
    platform::ZipReader zip(stream.Data());
    const std::vector<uint8_t> bytes = zip.Extract(u"word/document.xml");
    return std::string(bytes.begin(), bytes.end());
  };
  const auto roundTrip = [&](TdxAlphaColor AColor) {
    TdxDocumentModel model;
    model.DocumentProperties()->SetPageBackColor(AColor);
    // This switch travels in the settings part, apart from the colour in the main part, so the
    // round trip has to bring both back.
    model.DocumentProperties()->SetDisplayBackgroundShape(true);
    platform::MemoryStream stream;
    TdxOpenXmlExporter(&model, nullptr).Export(stream);
    stream.SetPosition(0);
    TdxDocumentModel reopened;
    LoadDocumentOpenXmlContent(reopened, stream);
    EXPECT_TRUE(reopened.DocumentProperties()->DisplayBackgroundShape());
    return reopened.DocumentProperties()->PageBackColor();
  };
  for (const TdxAlphaColor color : {0xFFFFCC00u, 0xFF000000u, 0xFF0070C0u}) {
    SCOPED_TRACE(color);
    EXPECT_EQ(roundTrip(color), color);
  }
  // White is the page itself; no colour writes no element.
  EXPECT_EQ(roundTrip(0xFFFFFFFFu), 0u);
  TdxDocumentModel plain;
  EXPECT_EQ(documentPart(plain).find("w:background"), std::string::npos);
  plain.DocumentProperties()->SetPageBackColor(0xFF00B050u);
  const std::string part = documentPart(plain);
  EXPECT_NE(part.find("<w:background w:color=\"00B050\"/>"), std::string::npos) << part;
  // Compares positions in the text to make sure that the background comes before the body.
  EXPECT_LT(part.find("<w:background"), part.find("<w:body"));
  plain.DocumentProperties()->SetPageBackColor(0xFFFFFFFFu);
  EXPECT_NE(documentPart(plain).find("<w:background w:color=\"auto\"/>"), std::string::npos);
}

// A paragraph's shading: "auto" is no colour of its own, so a written file, whose defaults say
// "auto", comes back without a white band over a coloured page.
TEST_F(DocxSectionReading, AParagraphsShadingOfAutoIsNoColour) {
  // Loads one paragraph with the given shading and returns its background after styles and
  // defaults are merged in, so a colour coming from the defaults would show as well.
  const auto back = [&](const std::string& AShading) {
    Load(FModel, Docx("<w:p><w:pPr>" + AShading + "</w:pPr><w:r><w:t>x</w:t></w:r></w:p>"));
    return static_cast<TdxPieceTable*>(FModel.MainPieceTable())
        ->Paragraphs()
        ->GetItem(0)
        ->MergedParagraphFormatting()
        .BackColor();
  };
  EXPECT_EQ(back("<w:shd w:val=\"clear\" w:fill=\"FFCC00\"/>"), 0xFFFFCC00u);
  EXPECT_EQ(back("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"auto\"/>"), 0u);
  EXPECT_EQ(back("<w:shd w:val=\"clear\"/>"), 0u);
  // A pattern still gives a colour when both of its colours are auto: black covers 25 percent of
  // white, and 255 * 0.75 = 191.25, which is 0xBF in each channel.
  EXPECT_EQ(back("<w:shd w:val=\"pct25\" w:color=\"auto\" w:fill=\"auto\"/>"), 0xFFBFBFBFu);
  // A solid pattern hides the fill, so the result is the pattern colour and the auto fill does not
  // matter.
  EXPECT_EQ(back("<w:shd w:val=\"solid\" w:color=\"FF0000\" w:fill=\"auto\"/>"), 0xFFFF0000u);

  TdxDocumentModel written;
  static_cast<TdxPieceTable*>(written.MainPieceTable())->InsertText(0, u"plain");
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&written, nullptr).Export(stream);
  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  EXPECT_EQ(static_cast<TdxPieceTable*>(reopened.MainPieceTable())
                ->Paragraphs()
                ->GetItem(0)
                ->MergedParagraphFormatting()
                .BackColor(),
            0u);
}

TEST_F(DocxSectionReading, TheBodyDivisionOfTheWebSettingsGivesTheWebMargins) {
  // Wraps the given properties in a single division and returns the margins in the order left,
  // right, top, bottom. The values are copied out, so a result stays valid after the next load.
  const auto load = [&](const std::string& ADivision) {
    Load(FModel, Docx(Para("x"), Rel("rId9", "webSettings", "webSettings.xml"),
                      {{"word/webSettings.xml", Root("webSettings", "<w:divs><w:div w:id=\"7\">" + ADivision +
                                                                        "</w:div></w:divs>")}}));
    const TdxWebSettings& web = FModel.WebSettings();
    return std::vector<int32_t>{web.LeftMargin, web.RightMargin, web.TopMargin, web.BottomMargin};
  };
  EXPECT_EQ(load("<w:bodyDiv w:val=\"1\"/><w:marLeft w:val=\"360\"/>"),
            (std::vector<int32_t>{Twips(360), 0, 0, 0}));
  // A margin that is no number is read as 0 and the ones after it still count. This part is more
  // lenient than the section properties, where such text fails the load.
  EXPECT_EQ(load("<w:bodyDiv w:val=\"1\"/><w:marLeft w:val=\"1\"/><w:marRight w:val=\"2\"/>"
                 "<w:marTop w:val=\"x\"/><w:marBottom w:val=\"4\"/>"),
            (std::vector<int32_t>{Twips(1), Twips(2), 0, Twips(4)}));
  // "true" is no integer: the division is not the body's, and a new file forgets the old margins.
  EXPECT_EQ(load("<w:bodyDiv w:val=\"true\"/><w:marLeft w:val=\"360\"/>"),
            (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(DocxSectionReading, DocumentLevelNotePropertiesGoToTheFirstSectionUntilASectionOverrides) {
  // The settings give the footnote format and an endnote start of 7; the section gives just an
  // endnote start of 9. The format has to come through untouched while 9 takes the place of 7.
  Load(FModel, DocxWithSettings(
                   "<w:footnotePr><w:numFmt w:val=\"upperLetter\"/></w:footnotePr>"
                   "<w:endnotePr><w:numStart w:val=\"7\"/></w:endnotePr>",
                   Para("a") + "<w:sectPr><w:endnotePr><w:numStart w:val=\"9\"/></w:endnotePr></w:sectPr>"));
  auto& section = *static_cast<TdxSection*>(FModel.Sections()->First());
  EXPECT_EQ(section.FootNote()->NumberingFormat(), TdxRichEditNumberingFormat::UpperLetter);
  EXPECT_EQ(section.EndNote()->StartingNumber(), 9);
}

TEST_F(DocxSectionReading, ProtectionIsStoredAsFoundAndOnlyAUsableHashVerifies) {
  const TdxProtectionBytes salt = {1, 2, 3, 4, 5, 6, 7, 8};
  // Computed with the same calculator settings that the first load below describes, SHA512 and 100
  // rounds, so the stored hash belongs to a known password and the check can succeed.
  const TdxProtectionBytes hash = TdxPasswordHashCodeCalculator::CalculateRichEditPasswordHash(
      u"secret", salt, TdxHashAlgorithmType::SHA512, 100);
  // The algorithm id and the round count are passed as text, so the cases can vary them while hash
  // and salt stay the same. AExtra is placed inside the element as further attributes.
  const auto protection = [&](const std::string& ASid, const std::string& ASpin,
                              const std::string& AExtra = "") {
    return DocxWithSettings(
        "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" w:cryptAlgorithmSid=\"" + ASid +
        "\" w:cryptSpinCount=\"" + ASpin + "\" w:hash=\"" + platform::ToUtf8(platform::Base64Encode(hash)) +
        "\" w:salt=\"" + platform::ToUtf8(platform::Base64Encode(salt)) + "\"" + AExtra + "/>");
  };
  // The id 14 has to select the SHA512 used above, or the password check would fail. The older
  // hash is hex text with blanks around it and letters in mixed case, and it still reads as four
  // bytes.
  Load(FModel, protection("14", "100", " w:unprotectPassword=\" 0A0b0C0D \""));
  const TdxDocumentProtectionProperties& read = *FModel.ProtectionProperties();
  EXPECT_TRUE(read.EnforceProtection());
  EXPECT_EQ(read.ProtectionType(), TdxDocumentProtectionType::ReadOnly);
  EXPECT_EQ(read.PasswordHash(), hash);
  EXPECT_EQ(read.PasswordPrefix(), salt);
  EXPECT_EQ(read.Word2003PasswordHash(), (TdxProtectionBytes{0x0A, 0x0B, 0x0C, 0x0D}));
  EXPECT_TRUE(FModel.CheckDocumentProtectionPassword(u"secret"));
  EXPECT_FALSE(FModel.CheckDocumentProtectionPassword(u"guess"));
  // A spin count past the limit and an unknown algorithm are kept, and verify nothing.
  Load(FModel, protection("14", "20000000"));
  EXPECT_EQ(FModel.ProtectionProperties()->HashIterationCount(), 20000000);
  EXPECT_FALSE(FModel.CheckDocumentProtectionPassword(u"secret"));
  Load(FModel, protection("300", "100"));
  EXPECT_EQ(static_cast<int>(FModel.ProtectionProperties()->HashAlgorithmType()), 255);
  EXPECT_FALSE(FModel.CheckDocumentProtectionPassword(u"secret"));
  // Comments-only protection keeps its type (the rest of the document stays read-only); a hash
  // that is no Base64 is left out instead of failing the document.
  Load(FModel,
       DocxWithSettings("<w:documentProtection w:edit=\"comments\" w:enforcement=\"true\" w:hash=\"@@\"/>"));
  EXPECT_EQ(FModel.ProtectionProperties()->ProtectionType(), TdxDocumentProtectionType::Comments);
  // Protection stays in force although no usable hash was read: the type and the enforcement do
  // not depend on the password.
  EXPECT_TRUE(FModel.IsDocumentProtectionEnabled());
  EXPECT_TRUE(FModel.ProtectionProperties()->EnforceProtection());
  EXPECT_TRUE(FModel.ProtectionProperties()->PasswordHash().empty());
}

TEST(DocxSectionRoundTrip, SettingsAndProtectionReopenEqual) {
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  Load(model,
       DocxWithSettings("<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" "
                        "w:cryptAlgorithmSid=\"4\" w:cryptSpinCount=\"500\" w:hash=\"AAECAw==\" "
                        "w:salt=\"BAUG\"/><w:defaultTabStop w:val=\"567\"/><w:autoHyphenation w:val=\"1\"/>"
                        "<w:evenAndOddHeaders/>"));
  // Joins the settings and protection values into one string. The hash and the salt are turned
  // back into Base64, so they can be compared with the attributes in the XML above.
  const auto describe = [](TdxDocumentModel& AModel) {
    const TdxDocumentProtectionProperties& p = *AModel.ProtectionProperties();
    const TdxDocumentProperties& d = *AModel.DocumentProperties();
    return std::to_string(p.EnforceProtection()) + std::to_string(static_cast<int>(p.ProtectionType())) +
           std::to_string(static_cast<int>(p.HashAlgorithmType())) + "," +
           std::to_string(p.HashIterationCount()) + "," +
           platform::ToUtf8(platform::Base64Encode(p.PasswordHash())) + "," +
           platform::ToUtf8(platform::Base64Encode(p.PasswordPrefix())) + "," +
           std::to_string(d.DefaultTabWidth()) + "," + std::to_string(d.HyphenateDocument()) +
           std::to_string(d.DifferentOddAndEvenPages());
  };
  const std::string before = describe(model);
  // Reads as enforcement 1, type 1, algorithm 4, then 500 rounds, hash, salt, tab width 567, and 1
  // for both hyphenation and odd and even pages. Comparing with a fixed text checks the first load
  // by itself; otherwise a value lost in loading would be missing from both sides and go
  // unnoticed.
  EXPECT_EQ(before, "114,500,AAECAw==,BAUG,567,11");
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  EXPECT_EQ(describe(reopened), before);
}

TEST_F(DocxSectionReading, DocumentVariablesAreReadWithTheirEscapesDecoded) {
  // Six docVar elements give three variables. The one without a value and the one without a name
  // are dropped, an empty value is kept, and the name beginning with "__dx_" sets a document
  // property and is not listed as a variable.
  Load(FModel, DocxWithSettings("<w:docVars><w:docVar w:name=\"Customer\" w:val=\"Ann_x0009_Berg\"/>"
                                "<w:docVar w:name=\"Letter\" w:val=\"_x0041_\"/>"
                                "<w:docVar w:name=\"NoValue\"/><w:docVar w:val=\"no name\"/>"
                                "<w:docVar w:name=\"Customer2\" w:val=\"\"/>"
                                "<w:docVar w:name=\"__dx_updateDocVarBeforePrint\" w:val=\"never\"/>"
                                "</w:docVars>"));
  TdxDocumentVariableCollection& variables = *FModel.Variables();
  // The names come back in name order, not in file order, where Letter stands before Customer2.
  EXPECT_EQ(variables.GetVariableNames(), (std::vector<String>{u"Customer", u"Customer2", u"Letter"}));
  EXPECT_EQ(variables.GetItem(u"Customer").ToString(), u"Ann\tBerg");  // a control character decoded
  EXPECT_EQ(variables.GetItem(u"Letter").ToString(), u"_x0041_");      // an escaped letter as written
  EXPECT_EQ(variables.GetItem(u"Customer2").ToString(), u"");
  EXPECT_EQ(FModel.DocumentProperties()->UpdateDocVariablesBeforePrint(),
            TdxUpdateDocVariablesBeforePrint::Never);
}

// What DOCVARIABLE fields show comes from the variables: they reopen as they were saved.
TEST(DocxSectionRoundTrip, DocumentVariablesReopenEqual) {
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  // Non-ASCII text, markup characters and quotes have to survive being written as an attribute.
  // The tab needs an escape: XML turns a raw tab in an attribute value into a space.
  model.Variables()->Add(u"Customer", platform::Variant(String(u"Ann \u00C5berg <&> \"q\"\tx")));
  model.Variables()->Add(u"Order", platform::Variant(String(u"42")));
  // An empty value must still be written as an attribute, because a docVar without a value is
  // dropped on loading.
  model.Variables()->Add(u"Empty", platform::Variant(String()));
  model.Variables()->Add(u"Literal", platform::Variant(String(u"a_x0041_b")));  // looks like an escape
  model.DocumentProperties()->SetUpdateDocVariablesBeforePrint(TdxUpdateDocVariablesBeforePrint::Always);
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  stream.SetPosition(0);
  TdxDocumentModel reopened;
  LoadDocumentOpenXmlContent(reopened, stream);
  TdxDocumentVariableCollection& variables = *reopened.Variables();
  // Stops the test here if the names differ, since the loop below looks up each reopened name in
  // the original model too.
  ASSERT_EQ(variables.GetVariableNames(), model.Variables()->GetVariableNames());
  for (const String& name : variables.GetVariableNames()) {
    SCOPED_TRACE(platform::ToUtf8(name));
    EXPECT_EQ(variables.GetItem(name).ToString(), model.Variables()->GetItem(name).ToString());
  }
  EXPECT_EQ(reopened.DocumentProperties()->UpdateDocVariablesBeforePrint(),
            TdxUpdateDocVariablesBeforePrint::Always);
}

TEST(DocxSectionRoundTrip, EveryProtectionTypeReopensEqual) {
  InitializeDocumentFormats();
  InitializeOpenXmlFormat();
  using T = TdxDocumentProtectionType;
  // A new pair of models for each type keeps one type from carrying over to the next. No password
  // is set, so this also shows that protection is enabled without a hash.
  for (T type : {T::ReadOnly, T::Comments, T::TrackedChanges, T::Forms}) {
    SCOPED_TRACE(static_cast<int>(type));
    TdxDocumentModel model;
    model.ProtectionProperties()->SetEnforceProtection(true);
    model.ProtectionProperties()->SetProtectionType(type);
    platform::MemoryStream stream;
    TdxOpenXmlExporter(&model, nullptr).Export(stream);
    stream.SetPosition(0);
    TdxDocumentModel reopened;
    LoadDocumentOpenXmlContent(reopened, stream);
    EXPECT_EQ(reopened.ProtectionProperties()->ProtectionType(), type);
    EXPECT_TRUE(reopened.IsDocumentProtectionEnabled());
  }
}

}  // namespace section_destinations_test
