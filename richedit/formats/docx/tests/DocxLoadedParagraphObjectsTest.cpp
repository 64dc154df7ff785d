#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/testing/DocxTestSupport.h"

// A loaded paragraph makes its tab-stop object and its layout boxes only when they are first asked
// for. Until then it must read, save and edit exactly as a paragraph that has them.
namespace docx_loaded_paragraph_objects_test {

std::vector<uint8_t> Docx(const std::string& ABody, const std::string& AStyles) {
  return docxtest::PackageWithPart(ABody, "styles", "styles.xml", "styles", AStyles);
}

std::string Paragraph(const std::string& AText, const std::string& AProperties = std::string()) {
  return "<w:p>" + (AProperties.empty() ? std::string() : "<w:pPr>" + AProperties + "</w:pPr>") +
         "<w:r><w:t>" + AText + "</w:t></w:r></w:p>";
}

std::string Tabs(const std::string& AStops) { return "<w:tabs>" + AStops + "</w:tabs>"; }
std::string Stop(const char* AKind, int APosition) {
  return "<w:tab w:val=\"" + std::string(AKind) + "\" w:pos=\"" + std::to_string(APosition) + "\"/>";
}

// Every paragraph's effective stops as "position" per stop, paragraphs apart by "|".
std::string EffectiveStops(TdxSimplePieceTable& APieceTable) {
  std::string result;
  for (int32_t i = 0; i < APieceTable.Paragraphs()->Count(); ++i) {
    if (i > 0) result += '|';
    const std::unique_ptr<TdxTabFormattingInfo> tabs = APieceTable.Paragraphs()->GetItem(i)->GetTabs();
    for (const TdxTabInfo& tab : tabs->List()) result += std::to_string(tab.Position()) + ' ';
  }
  return result;
}

std::string Part(const std::vector<uint8_t>& APackage, const char16_t* AName) {
  platform::ZipReader reader(APackage);
  const std::vector<uint8_t> bytes = reader.Open(AName)->ReadAll();
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Save(TdxDocumentModel& AModel) {
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&AModel, nullptr).Export(stream);
  return stream.Data();
}

TEST(TdxDocxLoadedParagraphObjects, ParagraphsReadAndSaveAsThoughTheyHeldTheirObjects) {
  InitializeOpenXmlFormat();
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:styleId=\"T\"><w:name w:val=\"Tabbed\"/><w:pPr>" +
      Tabs(Stop("left", 1440) + Stop("right", 2880)) + "</w:pPr></w:style>";
  const struct {
    const char* Name;
    std::string Body;
    std::string Stops;  // the effective stops of the loaded paragraphs, in the model's twips
  } cases[] = {
      {"no stops anywhere", Paragraph("one") + Paragraph("two"), "|"},
      {"own stops beside none", Paragraph("own", Tabs(Stop("left", 720))) + Paragraph("none"), "720 |"},
      {"a style's stops, one cleared and one added",
       Paragraph("style", "<w:pStyle w:val=\"T\"/>") +
           Paragraph("mixed", "<w:pStyle w:val=\"T\"/>" + Tabs(Stop("clear", 1440) + Stop("center", 360))),
       "1440 2880 |360 2880 "},
      {"stops in a table cell",
       "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc>" +
           Paragraph("cell", Tabs(Stop("decimal", 500))) + "</w:tc></w:tr></w:tbl>" + Paragraph("after"),
       "500 |"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    platform::MemoryStream in(Docx(c.Body, styles));
    LoadDocumentOpenXmlContent(model, in);
    TdxSimplePieceTable& main = *model.MainPieceTable();
    EXPECT_EQ(EffectiveStops(main), c.Stops);
    const std::vector<uint8_t> lazy = Save(model);
    // Every paragraph asked for its objects, as every paragraph held them once.
    for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
      TdxSimpleParagraph& paragraph = *main.Paragraphs()->GetItem(i);
      ASSERT_NE(paragraph.Tabs(), nullptr);
      EXPECT_FALSE(paragraph.BoxCollection().IsValid());
    }
    EXPECT_EQ(EffectiveStops(main), c.Stops);
    const std::vector<uint8_t> eager = Save(model);
    EXPECT_EQ(Part(lazy, u"word/document.xml"), Part(eager, u"word/document.xml"));
    EXPECT_EQ(Part(lazy, u"word/styles.xml"), Part(eager, u"word/styles.xml"));
  }
}

// A paragraph split from one without its own stops, or from one with them, gives the new paragraph
// the same own stops; undo and redo keep both.
TEST(TdxDocxLoadedParagraphObjects, SplitParagraphsKeepTheirOwnStops) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  platform::MemoryStream in(
      Docx(Paragraph("plain words") + Paragraph("tabbed words", Tabs(Stop("left", 720))), ""));
  LoadDocumentOpenXmlContent(model, in);
  TdxSimplePieceTable& main = *model.MainPieceTable();
  ASSERT_EQ(EffectiveStops(main), "|720 ");
  main.InsertParagraph(18);  // "tabbed" | " words"
  main.InsertParagraph(5);   // "plain" | " words"
  EXPECT_EQ(EffectiveStops(main), "||720 |720 ");
  model.Undo();
  model.Undo();
  EXPECT_EQ(EffectiveStops(main), "|720 ");
  model.Redo();
  model.Redo();
  EXPECT_EQ(EffectiveStops(main), "||720 |720 ");
}

}  // namespace docx_loaded_paragraph_objects_test
