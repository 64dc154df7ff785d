#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/DocxTestSupport.h"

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

// The numbering part of one decimal list, number 1.
const char* const kDecimalList =
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId "
    "w:val=\"0\"/></w:num>";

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
  const std::vector<uint8_t> file = Docx(body, kDecimalList);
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

// The text a load appended last ends where a user typing at the end of the text types: that typing
// is an edit like any other, one undo step away from what was read.
TEST(TdxOpenXmlImporterMainText, TypingAtTheEndOfTheLoadedTextUndoes) {
  InitializeOpenXmlFormat();
  for (const char* const body :
       {"<w:p><w:r><w:t>first</w:t></w:r></w:p><w:p><w:r><w:t>last</w:t></w:r></w:p>",
        "<w:p><w:r><w:t>only</w:t></w:r></w:p>", "<w:p><w:r><w:t>text</w:t></w:r></w:p><w:p/>"}) {
    const std::vector<uint8_t> file = Docx(body, "");
    for (int32_t typed = 0;; ++typed) {
      SCOPED_TRACE(body + std::string(" at the end of paragraph ") + std::to_string(typed));
      TdxDocumentModel model;
      platform::MemoryStream stream(file);
      LoadDocumentOpenXmlContent(model, stream);
      auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
      if (typed >= table.Paragraphs()->Count()) break;
      const std::string loaded = Runs(table);
      const int32_t end = table.Paragraphs()->GetItem(typed)->EndLogPosition();
      table.InsertText(end, u"a");
      table.InsertText(end + 1, u"b");
      EXPECT_NE(Runs(table), loaded);
      ASSERT_TRUE(model.History()->CanUndo());
      while (model.History()->CanUndo()) model.History()->Undo();
      EXPECT_EQ(Runs(table), loaded);
    }
  }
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

// The same importer with every insert of the main text going through the piece table's commands,
// as inserts anywhere else in a document do.
class TCommandInsertsImporter : public TdxOpenXmlImporter {
 public:
  using TdxOpenXmlImporter::TdxOpenXmlImporter;

 protected:
  bool InsertsDirectly(int32_t, int32_t& AParagraphAtEnd) const override {
    AParagraphAtEnd = -1;
    return false;
  }
};

// Everything of the main text a later edit, the layout or a save reads: each run's kind,
// paragraph, place in the text buffer, length, formatting indices and text; each paragraph's
// place, runs, style, formatting, list and table cell; the sections' paragraphs.
std::string Structure(TdxDocumentModel& AModel) {
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::string result;
  const auto add = [&result](const char* AName, int64_t AValue) {
    result += std::string(" ") + AName + std::to_string(AValue);
  };
  for (int32_t r = 0; r < table.Runs()->Count(); ++r) {
    TdxTextRunBase& run = *table.Runs()->GetItem(r);
    result += typeid(run).name();
    add("p", run.Paragraph()->Index());
    add("s", run.StartIndex());
    add("l", run.Length());
    add("c", run.CharacterPropertiesIndex());
    add("y", run.CharacterStyleIndex());
    add("m", run.MergedCharacterFormattingCacheIndex());
    result += " '" + platform::ToUtf8(table.GetRunPlainText(r)) + "'\n";
  }
  for (int32_t p = 0; p < table.Paragraphs()->Count(); ++p) {
    const auto& paragraph = *table.Paragraphs()->GetItem(p);
    result += "paragraph";
    add("at", paragraph.LogPosition());
    add("l", paragraph.Length());
    add("first", paragraph.FirstRunIndex());
    add("last", paragraph.LastRunIndex());
    add("y", paragraph.ParagraphStyleIndex());
    add("f", paragraph.ParagraphProperties()->Index());
    add("list", paragraph.GetNumberingListIndex());
    add("cell", table.GetParagraphTableCell(p) != nullptr);
    result += "\n";
  }
  add("tables", table.Tables()->Count());
  for (int32_t i = 0; i < AModel.Sections()->Count(); ++i) {
    add("section", AModel.Sections()->GetItem(i)->FirstParagraphIndex());
    add("to", AModel.Sections()->GetItem(i)->LastParagraphIndex());
  }
  return result;
}

// What a load appends at the text's end, with no undo step and no search for the place, is what
// the commands' inserts make there: runs (merged where an insert merges, text beside separators),
// formatting indices, paragraphs, lists, table cells, sections and fields; and the document edits
// and undoes alike.
TEST(TdxOpenXmlImporterMainText, AppendedTextIsTheModelTheCommandsInsertsMake) {
  InitializeOpenXmlFormat();
  const std::string body =
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">one </w:t>"
      "<w:t>two</w:t></w:r><w:r><w:t xml:space=\"preserve\"> merged</w:t></w:r>"
      "<w:r><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr><w:t>bold</w:t><w:tab/><w:t>tabbed</w:t></w:r>"
      "<w:r><w:t>plain again</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
      "<w:pPr><w:rPr><w:i/></w:rPr></w:pPr><w:r><w:t>listed</w:t></w:r></w:p>"
      "<w:p><w:r><w:t xml:space=\"preserve\">a field: </w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\"> after it</w:t></w:r>"
      "<w:bookmarkStart w:id=\"0\" w:name=\"mark\"/><w:r><w:t>marked</w:t></w:r>"
      "<w:bookmarkEnd w:id=\"0\"/></w:p>"
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"
      "<w:tr><w:tc><w:p><w:r><w:t>cell one</w:t></w:r></w:p><w:p><w:r><w:t>second line</w:t></w:r></w:p>"
      "</w:tc><w:tc><w:p><w:r><w:t>cell two</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>first section ends</w:t></w:r></w:p>"
      "<w:p/>"
      "<w:p><w:r><w:rPr><w:b/></w:rPr><w:separator/></w:r><w:r><w:t>after a separator</w:t></w:r>"
      "<w:r><w:rPr><w:i/></w:rPr><w:separator/></w:r></w:p>"
      "<w:p><w:r><w:separator/></w:r></w:p>"
      "<w:p><w:r><w:t>line</w:t><w:br/><w:t>break</w:t></w:r><w:r><w:rPr><w:u w:val=\"single\"/>"
      "</w:rPr><w:t>underlined</w:t></w:r></w:p>";
  const std::vector<uint8_t> file = Docx(body, kDecimalList);
  TdxDocumentModel appended;
  {
    platform::MemoryStream stream(file);
    LoadDocumentOpenXmlContent(appended, stream);
  }
  TdxDocumentModel inserted;
  {
    platform::MemoryStream stream(file);
    TCommandInsertsImporter importer(&inserted, nullptr);
    importer.Import(&stream);
  }
  const std::string loaded = Structure(inserted);
  ASSERT_EQ(Structure(appended), loaded);
  EXPECT_EQ(appended.MainPieceTable()->Fields().Count(), inserted.MainPieceTable()->Fields().Count());
  EXPECT_EQ(appended.MainPieceTable()->Fields().Count(), 1);
  EXPECT_FALSE(appended.History()->CanUndo());
  EXPECT_FALSE(inserted.History()->CanUndo());

  // Typing into the first paragraph, removing across the table and undoing both.
  for (TdxDocumentModel* model : {&appended, &inserted}) {
    TdxSimplePieceTable& table = *model->MainPieceTable();
    table.InsertText(table.Paragraphs()->GetItem(0)->LogPosition() + 2, u"typed");
    table.DeleteContent(table.Paragraphs()->GetItem(1)->LogPosition() + 1, 12);
  }
  EXPECT_EQ(Structure(appended), Structure(inserted));
  EXPECT_NE(Structure(appended), loaded);
  for (TdxDocumentModel* model : {&appended, &inserted}) {
    ASSERT_TRUE(model->History()->CanUndo());
    model->History()->Undo();
    ASSERT_TRUE(model->History()->CanUndo());
    model->History()->Undo();
  }
  EXPECT_EQ(Structure(appended), loaded);
  EXPECT_EQ(Structure(inserted), loaded);
}

}  // namespace docx_loaded_text_test
