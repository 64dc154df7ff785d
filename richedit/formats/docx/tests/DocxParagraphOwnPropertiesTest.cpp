// What a paragraph sets itself stays its own through DOCX, and through RTF between two DOCX
// files: a paragraph that takes its alignment or hyphenation from its style, and text that takes
// its bold from a character style, come back following their styles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/testing/DocxTestSupport.h"

namespace docx_paragraph_own_properties_test {

using TBytes = std::vector<uint8_t>;

TBytes Package(const std::string& ABody, const std::string& AStyles) {
  using namespace docxtest;
  const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  return docxtest::Package(
      {{"_rels/.rels", Relationships(Relation("rId1", type + "officeDocument", "word/document.xml"))},
       {"word/_rels/document.xml.rels", Relationships(Relation("rId1", type + "styles", "styles.xml"))},
       {"word/document.xml",
        "<w:document xmlns:w=\"" + kW + "\"><w:body>" + ABody + "</w:body></w:document>"},
       {"word/styles.xml", "<w:styles xmlns:w=\"" + kW + "\">" + AStyles + "</w:styles>"}});
}

std::string Paragraph(const std::string& AProperties, const std::string& AText) {
  return "<w:p>" + (AProperties.empty() ? std::string() : "<w:pPr>" + AProperties + "</w:pPr>") +
         "<w:r><w:t>" + AText + "</w:t></w:r></w:p>";
}

void Load(TdxDocumentModel& AModel, const TBytes& APackage) {
  platform::MemoryStream stream(APackage);
  LoadDocumentOpenXmlContent(AModel, stream);
}

TBytes Save(TdxDocumentModel& AModel) {
  platform::MemoryStream stream;
  SaveDocumentOpenXmlContent(AModel, stream);
  return stream.Data();
}

std::string Part(const TBytes& APackage, const char16_t* AName) {
  const TBytes part = platform::ZipReader(APackage).Extract(AName);
  return std::string(part.begin(), part.end());
}

// The paragraph properties the main part writes for the paragraph whose text is AText.
std::string PropertiesOf(const std::string& ADocument, const std::string& AText) {
  const size_t text = ADocument.find(">" + AText + "</w:t>");
  if (text == std::string::npos) return "<no paragraph " + AText + ">";
  const size_t start = ADocument.rfind("<w:p>", text);
  const size_t run = ADocument.find("<w:r>", start);
  return ADocument.substr(start, run - start);
}

void CopyThroughRtf(TdxDocumentModel& ASource, TdxDocumentModel& ATarget) {
  const std::string rtf = TdxRtfExporter(&ASource, nullptr).ExportToBytes();
  platform::MemoryStream stream(TBytes(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(ATarget, stream);
}

class DocxParagraphOwnProperties : public ::testing::Test {
 protected:
  void SetUp() override { InitializeOpenXmlFormat(); }
};

// "suppressAutoHyphens" is written where a paragraph or style suppresses hyphenation, or lifts a
// suppression it inherits; a "0" that repeats what is inherited says nothing, and other programs
// read it as hyphenation switched on for the paragraph. The document's defaults carry none.
TEST_F(DocxParagraphOwnProperties, SuppressAutoHyphensIsWrittenWhereAParagraphSetsIt) {
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Tight\"><w:name w:val=\"Tight\"/><w:basedOn "
      "w:val=\"Normal\"/>"
      "<w:pPr><w:suppressAutoHyphens/></w:pPr></w:style>";
  const std::string body =
      Paragraph("", "plain") + Paragraph("<w:suppressAutoHyphens/>", "own") +
      Paragraph("<w:pStyle w:val=\"Tight\"/>", "styled") +
      Paragraph("<w:pStyle w:val=\"Tight\"/><w:suppressAutoHyphens w:val=\"0\"/>", "lifted") +
      Paragraph("<w:suppressAutoHyphens w:val=\"0\"/>", "repeated");
  struct TExpected {
    const char* FText;
    const char* FWritten;  // the element as written, "" for none
    bool FSuppressed;
  };
  const TExpected expected[] = {{"plain", "", false},
                                {"own", "<w:suppressAutoHyphens w:val=\"1\"/>", true},
                                {"styled", "", true},
                                {"lifted", "<w:suppressAutoHyphens w:val=\"0\"/>", false},
                                {"repeated", "", false}};
  TdxDocumentModel model;
  Load(model, Package(body, styles));
  const TBytes saved = Save(model);
  const std::string document = Part(saved, u"word/document.xml");
  TdxDocumentModel copy;
  Load(copy, saved);
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TExpected& e = expected[i];
    SCOPED_TRACE(e.FText);
    const std::string properties = PropertiesOf(document, e.FText);
    const size_t at = properties.find("<w:suppressAutoHyphens");
    if (*e.FWritten == '\0')
      EXPECT_EQ(at, std::string::npos) << properties;
    else
      EXPECT_NE(properties.find(e.FWritten), std::string::npos) << properties;
    for (TdxDocumentModel* read : {&model, &copy})
      EXPECT_EQ(read->MainPieceTable()
                    ->Paragraphs()
                    ->GetItem(static_cast<int32_t>(i))
                    ->MergedParagraphFormatting()
                    .SuppressHyphenation(),
                e.FSuppressed);
  }
  const std::string written = Part(saved, u"word/styles.xml");
  const std::string defaults = written.substr(0, written.find("</w:docDefaults>"));
  EXPECT_EQ(defaults.find("suppressAutoHyphens"), std::string::npos) << defaults;
  EXPECT_NE(written.find("<w:suppressAutoHyphens w:val=\"1\"/>"), std::string::npos) << "the style's own";
}

// Paragraphs read from RTF set hyphenation only where the file says so ("hyphpar0").
TEST_F(DocxParagraphOwnProperties, ParagraphsReadFromRtfSuppressHyphenationOnlyWhereTheFileDoes) {
  const std::string rtf = "{\\rtf1\\pard free\\par\\pard\\hyphpar0 tight\\par}";
  TdxDocumentModel model;
  platform::MemoryStream stream(TBytes(rtf.begin(), rtf.end()));
  LoadDocumentRtfContent(model, stream);
  const TBytes saved = Save(model);
  const std::string document = Part(saved, u"word/document.xml");
  EXPECT_EQ(PropertiesOf(document, "free").find("suppressAutoHyphens"), std::string::npos)
      << PropertiesOf(document, "free");
  EXPECT_NE(PropertiesOf(document, "tight").find("<w:suppressAutoHyphens w:val=\"1\"/>"), std::string::npos)
      << PropertiesOf(document, "tight");
  EXPECT_EQ(Part(saved, u"word/styles.xml").find("suppressAutoHyphens"), std::string::npos);
}

// Each paragraph's style, effective alignment, spacing and line spacing with "*" where the
// paragraph sets the alignment itself; each run's character style and bold, italic, with "*"
// where the run sets them.
std::string Describe(TdxDocumentModel& AModel) {
  TdxSimplePieceTable& main = *AModel.MainPieceTable();
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  std::string result;
  for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
    TdxSimpleParagraph& paragraph = *main.Paragraphs()->GetItem(i);
    const TdxParagraphFormattingInfo& f = paragraph.MergedParagraphFormatting();
    const TdxParagraphStyle* style = paragraph.ParagraphStyle();
    result += (style ? platform::ToUtf8(style->StyleName()) : std::string("-")) + " align " +
              std::to_string(static_cast<int>(f.Alignment())) +
              (paragraph.ParagraphProperties()->UseAlignment() ? "*" : "") + " sb " +
              std::to_string(units.ModelUnitsToTwips(f.SpacingBefore())) + " sa " +
              std::to_string(units.ModelUnitsToTwips(f.SpacingAfter())) + " line " +
              std::to_string(static_cast<int>(f.LineSpacingType())) + "/" +
              std::to_string(std::lround(f.LineSpacing() * 240)) + ":";
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      auto* run = static_cast<TdxTextRunBase*>(main.Runs()->GetItem(r));
      const TdxCharacterFormattingInfo& c = run->MergedCharacterFormatting();
      const TdxCharacterProperties& own = *run->CharacterProperties();
      const TdxCharacterStyle* style = run->CharacterStyle();
      result += " " + (style ? platform::ToUtf8(style->StyleName()) : std::string("-")) + "/" +
                (c.FontBold() ? "b" : "-") + (own.UseFontBold() ? "*" : "") + (c.FontItalic() ? "i" : "-") +
                (own.UseFontItalic() ? "*" : "");
    }
    result += "\n";
  }
  return result;
}

// A DOCX written from what RTF made of a DOCX names the same styles as the first, its paragraphs
// and runs take from them what they took before (a cell's paragraph its table style's spacing),
// and they look the same.
TEST_F(DocxParagraphOwnProperties, DocxThroughRtfToDocxKeepsTheStylesTextFollows) {
  const std::string styles =
      "<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"276\" w:lineRule=\"auto\"/>"
      "</w:pPr></w:pPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/><w:basedOn "
      "w:val=\"Normal\"/>"
      "<w:pPr><w:spacing w:before=\"240\"/><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Stress\"><w:name w:val=\"Stress\"/><w:rPr><w:i/></w:rPr>"
      "</w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Grid\"/>"
      "<w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:style>";
  const std::string body =
      Paragraph("<w:pStyle w:val=\"Title\"/>", "Heading") +
      "<w:p><w:r><w:rPr><w:rStyle w:val=\"Stress\"/></w:rPr><w:t>stressed</w:t></w:r>"
      "<w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r></w:p>" +
      Paragraph("<w:pStyle w:val=\"Title\"/><w:jc w:val=\"left\"/>", "Left") +
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/><w:tblW w:w=\"2000\" w:type=\"dxa\"/></w:tblPr>"
      "<w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"2000\" "
      "w:type=\"dxa\"/>"
      "</w:tcPr>" +
      Paragraph("", "cell") + "</w:tc></w:tr></w:tbl>" + Paragraph("", "after");
  TdxDocumentModel first;
  Load(first, Package(body, styles));
  const std::string expected = Describe(first);
  EXPECT_EQ(expected,
            "Title align 2 sb 240 sa 160 line 3/276: Default Paragraph Font/b-\n"
            "Normal align 0 sb 0 sa 160 line 3/276: Stress/-i Default Paragraph Font/b*-\n"
            "Title align 0* sb 240 sa 160 line 3/276: Default Paragraph Font/b-\n"
            "Normal align 0 sb 0 sa 0 line 0/0: Default Paragraph Font/--\n"
            "Normal align 0 sb 0 sa 160 line 3/276: Default Paragraph Font/--\n");
  TdxDocumentModel throughRtf;
  CopyThroughRtf(first, throughRtf);
  EXPECT_EQ(Describe(throughRtf), expected);
  const TBytes saved = Save(throughRtf);
  TdxDocumentModel last;
  Load(last, saved);
  EXPECT_EQ(Describe(last), expected);
  const std::string document = Part(saved, u"word/document.xml");
  const std::string heading = PropertiesOf(document, "Heading");
  EXPECT_NE(heading.find("<w:pStyle"), std::string::npos) << heading;
  for (const char* element : {"<w:jc", "<w:spacing", "<w:b/>", "<w:b "})
    EXPECT_EQ(heading.find(element), std::string::npos) << element << " in " << heading;
  EXPECT_NE(PropertiesOf(document, "Left").find("<w:jc w:val=\"left\"/>"), std::string::npos);
}

// A paragraph's own tab stops are written in its properties and read back: the right tab with
// dots that a table of contents gives each entry, a stop added to the style's, and a style's
// stop the paragraph clears. Its style's stops stay with the style.
TEST_F(DocxParagraphOwnProperties, OwnTabStopsAreWrittenAndReadBack) {
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/><w:basedOn "
      "w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Tabbed\"><w:name w:val=\"Tabbed\"/><w:basedOn "
      "w:val=\"Normal\"/><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr></w:style>";
  const std::string body =
      Paragraph(
          "<w:pStyle w:val=\"TOC1\"/><w:tabs><w:tab w:val=\"right\" w:leader=\"dot\" "
          "w:pos=\"9350\"/></w:tabs>",
          "entry") +
      Paragraph("<w:pStyle w:val=\"Tabbed\"/><w:tabs><w:tab w:val=\"center\" w:pos=\"4000\"/></w:tabs>",
                "added") +
      Paragraph("<w:pStyle w:val=\"Tabbed\"/><w:tabs><w:tab w:val=\"clear\" w:pos=\"720\"/></w:tabs>",
                "cleared") +
      Paragraph("<w:pStyle w:val=\"Tabbed\"/>", "inherited") + Paragraph("", "plain");
  struct TExpected {
    const char* FText;
    const char* FWritten;    // the paragraph's tabs element, "" for none
    const char* FEffective;  // position:alignment:leader of each stop in effect
  };
  const TExpected expected[] = {
      {"entry", "<w:tabs><w:tab w:val=\"right\" w:pos=\"9350\" w:leader=\"dot\"/></w:tabs>", "9350:2:1 "},
      {"added", "<w:tabs><w:tab w:val=\"center\" w:pos=\"4000\" w:leader=\"none\"/></w:tabs>",
       "720:0:0 4000:1:0 "},
      {"cleared", "<w:tabs><w:tab w:val=\"clear\" w:pos=\"720\" w:leader=\"none\"/></w:tabs>", ""},
      {"inherited", "", "720:0:0 "},
      {"plain", "", ""}};
  TdxDocumentModel model;
  Load(model, Package(body, styles));
  const TBytes saved = Save(model);
  const std::string document = Part(saved, u"word/document.xml");
  TdxDocumentModel copy;
  Load(copy, saved);
  const auto effective = [](TdxDocumentModel& AModel, int32_t AIndex) {
    std::string result;
    const auto tabs = AModel.MainPieceTable()->Paragraphs()->GetItem(AIndex)->GetTabs();
    for (const TdxTabInfo& tab : tabs->List()) {
      if (tab.Deleted()) continue;
      result += std::to_string(AModel.UnitConverter()->ModelUnitsToTwips(tab.Position())) + ":" +
                std::to_string(static_cast<int>(tab.Alignment())) + ":" +
                std::to_string(static_cast<int>(tab.Leader())) + " ";
    }
    return result;
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TExpected& e = expected[i];
    SCOPED_TRACE(e.FText);
    const std::string properties = PropertiesOf(document, e.FText);
    if (*e.FWritten == '\0')
      EXPECT_EQ(properties.find("<w:tabs>"), std::string::npos) << properties;
    else
      EXPECT_NE(properties.find(e.FWritten), std::string::npos) << properties;
    for (TdxDocumentModel* read : {&model, &copy})
      EXPECT_EQ(effective(*read, static_cast<int32_t>(i)), e.FEffective);
  }
}

// A cell continuing a merge, with nothing of its own, is written as it was read: its merge state
// and an empty paragraph, one such cell per row of a long merge.
TEST_F(DocxParagraphOwnProperties, AContinuationCellIsWrittenAsItsMergeStateAndAnEmptyParagraph) {
  const std::string continuation = "<w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc>";
  const std::string body =
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr><w:tc><w:tcPr>"
      "<w:vMerge w:val=\"restart\"/></w:tcPr><w:p><w:r><w:t>m</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>a"
      "</w:t></w:r></w:p></w:tc></w:tr><w:tr>" +
      continuation + "<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr><w:tr>" + continuation +
      "<w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>";
  TdxDocumentModel model;
  Load(model, Package(body, ""));
  const std::string document = Part(Save(model), u"word/document.xml");
  size_t count = 0;
  for (size_t at = document.find(continuation); at != std::string::npos;
       at = document.find(continuation, at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << document;
}

}  // namespace docx_paragraph_own_properties_test
