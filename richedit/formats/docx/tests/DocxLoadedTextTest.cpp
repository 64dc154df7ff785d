#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/tests/DocxTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"

// The main text of a file goes into the document without an edit command per run and paragraph.
// What is read must be what the commands would have built: the texts, the runs with their
// formatting, lists, sections, and a document that edits and undoes as any other.
namespace docx_loaded_text_test {

std::vector<uint8_t> Docx(const std::string& ABody, const std::string& ANumbering) {
  return docxtest::PackageWithPart(ABody, "numbering", "numbering.xml", "numbering", ANumbering);
}

// Each paragraph's text, its runs apart by "|", paragraphs by a new line.
std::string Runs(TdxPieceTable& ATable) {
  std::string result;
  for (int32_t p = 0; p < ATable.Paragraphs()->Count(); ++p) {
    const TdxSimpleParagraph& paragraph = *ATable.Paragraphs()->GetItem(p);
    for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
      if (r > paragraph.FirstRunIndex()) result += '|';
      result += platform::ToUtf8(ATable.GetRunPlainText(r));
    }
    result += '\n';
  }
  return result;
}

TEST(TdxOpenXmlImporterMainText, ReadsRunsListsAndSectionsAndEditsAfterwards) {
  InitializeOpenXmlFormat();
  const std::string body =
      "<w:p><w:r><w:t xml:space=\"preserve\">plain "
      "</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r>"
      "<w:r><w:tab/><w:t>after</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
      "<w:r><w:t>listed</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>first section ends</w:t></w:r></w:p>"
      "<w:p/>"
      "<w:p><w:r><w:t>line</w:t><w:br/><w:t>break</w:t></w:r></w:p>";
  const std::string numbering =
      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
      "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId "
      "w:val=\"0\"/></w:num>";
  const std::vector<uint8_t> file = Docx(body, numbering);
  TdxDocumentModel model;
  platform::MemoryStream stream(file);
  LoadDocumentOpenXmlContent(model, stream);

  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  EXPECT_EQ(Runs(table),
            "plain |bold|\tafter|\r\n"
            "listed|\r\n"
            "first section ends|\r\n"
            "\r\n"
            "line\vbreak|\r\n");
  EXPECT_FALSE(table.Runs()->GetItem(0)->CharacterProperties()->FontBold());
  EXPECT_TRUE(table.Runs()->GetItem(1)->CharacterProperties()->FontBold());
  EXPECT_FALSE(table.Runs()->GetItem(2)->CharacterProperties()->FontBold());
  EXPECT_LT(table.Paragraphs()->GetItem(0)->GetNumberingListIndex(), 0);
  EXPECT_GE(table.Paragraphs()->GetItem(1)->GetNumberingListIndex(), 0);
  ASSERT_EQ(model.Sections()->Count(), 2);
  EXPECT_EQ(model.Sections()->GetItem(0)->LastParagraphIndex(), 2);
  EXPECT_EQ(model.Sections()->GetItem(1)->FirstParagraphIndex(), 3);
  EXPECT_EQ(model.Sections()->GetItem(1)->LastParagraphIndex(), 4);
  // A load is not an edit to undo; an edit after it undoes to what was read.
  EXPECT_FALSE(model.History()->CanUndo());
  const std::string loaded = Runs(table);
  table.InsertText(table.Paragraphs()->GetItem(3)->LogPosition(), u"typed");
  EXPECT_NE(Runs(table), loaded);
  ASSERT_TRUE(model.History()->CanUndo());
  model.History()->Undo();
  EXPECT_EQ(Runs(table), loaded);
}

// Runs and paragraphs that repeat the formatting before them share its index; one that differs,
// even after many that repeat, gets its own, and a return to an earlier formatting finds that one's.
TEST(TdxOpenXmlImporterMainText, RepeatedAndChangingFormattingsEachReadAsWritten) {
  InitializeOpenXmlFormat();
  const char* const bold = "<w:rPr><w:b/></w:rPr>";
  const char* const large = "<w:rPr><w:sz w:val=\"40\"/></w:rPr>";
  const char* const centred = "<w:pPr><w:jc w:val=\"center\"/></w:pPr>";
  const char* const right = "<w:pPr><w:jc w:val=\"right\"/></w:pPr>";
  const struct {
    const char* Paragraph;  // the paragraph's properties
    const char* Run;        // its one run's
    bool Bold;
    int32_t DoubleFontSize;  // 0: the default
    TdxRichEditParagraphAlignment Alignment;
  } cases[] = {
      {"", "", false, 0, TdxRichEditParagraphAlignment::Left},
      {"", "", false, 0, TdxRichEditParagraphAlignment::Left},
      {centred, bold, true, 0, TdxRichEditParagraphAlignment::Center},
      {centred, bold, true, 0, TdxRichEditParagraphAlignment::Center},
      {right, large, false, 40, TdxRichEditParagraphAlignment::Right},
      {"", "", false, 0, TdxRichEditParagraphAlignment::Left},
      {centred, large, false, 40, TdxRichEditParagraphAlignment::Center},
      {right, bold, true, 0, TdxRichEditParagraphAlignment::Right},
  };
  std::string body;
  for (const auto& c : cases)
    body += std::string("<w:p>") + c.Paragraph + "<w:r>" + c.Run + "<w:t>text</w:t></w:r></w:p>";
  const std::vector<uint8_t> file =
      docxtest::PackageWithPart(body, "numbering", "numbering.xml", "numbering", "");
  TdxDocumentModel model;
  platform::MemoryStream stream(file);
  LoadDocumentOpenXmlContent(model, stream);

  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  ASSERT_GE(table.Paragraphs()->Count(), static_cast<int32_t>(std::size(cases)));
  const int32_t defaultSize = table.Runs()->GetItem(0)->CharacterProperties()->DoubleFontSize();
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
    SCOPED_TRACE(i);
    const TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(i);
    TdxTextRunBase& run = *table.Runs()->GetItem(paragraph.FirstRunIndex());
    EXPECT_EQ(run.CharacterProperties()->FontBold(), cases[i].Bold);
    EXPECT_EQ(run.CharacterProperties()->DoubleFontSize(),
              cases[i].DoubleFontSize == 0 ? defaultSize : cases[i].DoubleFontSize);
    EXPECT_EQ(paragraph.ParagraphProperties()->Alignment(), cases[i].Alignment);
    // A paragraph mark takes the paragraph's mark formatting, here the default, whatever its text's.
    EXPECT_FALSE(table.Runs()->GetItem(paragraph.LastRunIndex())->CharacterProperties()->FontBold());
  }
  const auto runIndex = [&](int32_t AParagraph) {
    return table.Runs()
        ->GetItem(table.Paragraphs()->GetItem(AParagraph)->FirstRunIndex())
        ->CharacterPropertiesIndex();
  };
  const auto paragraphIndex = [&](int32_t AParagraph) {
    return table.Paragraphs()->GetItem(AParagraph)->ParagraphProperties()->Index();
  };
  EXPECT_EQ(runIndex(0), runIndex(5));
  EXPECT_EQ(runIndex(2), runIndex(7));
  EXPECT_NE(runIndex(2), runIndex(0));
  EXPECT_EQ(paragraphIndex(2), paragraphIndex(6));
  EXPECT_EQ(paragraphIndex(4), paragraphIndex(7));
  EXPECT_NE(paragraphIndex(4), paragraphIndex(2));
}

}  // namespace docx_loaded_text_test
