#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/model/document/FloatingObject.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// The texts of the paragraphs, marks left out, joined by "|".
std::string TableDeleteParagraphTexts(const TdxPieceTable& APieceTable) {
  std::string result;
  for (int32_t i = 0; i < APieceTable.Paragraphs()->Count(); ++i) {
    const TdxParagraph* paragraph = APieceTable.Paragraphs()->GetItem(i);
    if (i > 0) result += "|";
    result += platform::ToUtf8(APieceTable.GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1));
  }
  return result;
}

struct TTableDeleteCase {
  const char* Name;
  bool Nested;
  int32_t FromParagraph;  // the range starts one character into this paragraph
  int32_t Length;
  const char* Paragraphs;
  const char* Tables;
};

}  // namespace

// A deletion that crosses the edge of a cell or of a table keeps every mark that ends a cell or
// leads into a table (the text around goes), and a table the range covers whole goes with it; one
// undo brings the text and the tables back, one redo gives the same result again.
TEST(TdxPieceTableTableDelete, RangesAcrossCellsKeepTheTableStructure) {
  const TTableDeleteCase cases[] = {
      {"cell into the next cell", false, 1, 3, "p0|p|2|p3|p4|p5", "T0@0[1-1 2-2]"},
      {"body into the first cell", false, 0, 4, "p||p2|p3|p4|p5", "T0@0[1-1 2-2]"},
      {"last cell into the body", false, 2, 4, "p0|p1|p||p4|p5", "T0@0[1-1 2-2]"},
      {"a whole table and text around it", false, 0, 9, "p3|p4|p5", ""},
      {"a whole nested table inside its cell", true, 1, 9, "p0|p4|p5", "T0@0[1-1]"},
      {"between rows of a nested table", true, 2, 3, "p0|p1|p|3|p4|p5", "T0@0[1-4]T1@1[2-2|3-3]"},
  };
  for (const TTableDeleteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    auto& pieceTable = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    if (c.Nested) {
      // One cell over paragraphs 1 to 4 holding a table of two rows over paragraphs 2 and 3: the
      // cell's paragraph is split inside the cell, last split first.
      pieceTable.InsertPlainText(0, u"p0\rp1p2p3p4\rp5");
      pieceTable.ConvertParagraphsToTable(1, 1, 1);
      const int32_t cellStart = pieceTable.Paragraphs()->GetItem(1)->LogPosition();
      for (int32_t split : {6, 4, 2}) pieceTable.InsertParagraph(cellStart + split);
      pieceTable.ConvertParagraphsToTable(2, 2, 1);
    } else {
      FillParagraphs(model, 6);
      pieceTable.ConvertParagraphsToTable(1, 1, 2);
    }
    model.History()->Clear();
    const std::string paragraphsBefore = TableDeleteParagraphTexts(pieceTable);
    const std::string tablesBefore = TablesText(pieceTable);

    pieceTable.DeleteContent(pieceTable.Paragraphs()->GetItem(c.FromParagraph)->LogPosition() + 1, c.Length,
                             false);
    ExpectTablesConsistent(pieceTable);
    EXPECT_EQ(TableDeleteParagraphTexts(pieceTable), c.Paragraphs);
    EXPECT_EQ(TablesText(pieceTable), c.Tables);
    ASSERT_EQ(model.History()->Count(), 1);

    model.History()->Undo();
    ExpectTablesConsistent(pieceTable);
    EXPECT_EQ(TableDeleteParagraphTexts(pieceTable), paragraphsBefore);
    EXPECT_EQ(TablesText(pieceTable), tablesBefore);
    model.History()->Redo();
    ExpectTablesConsistent(pieceTable);
    EXPECT_EQ(TableDeleteParagraphTexts(pieceTable), c.Paragraphs);
    EXPECT_EQ(TablesText(pieceTable), c.Tables);
  }
}

// The empty paragraph after a table is the one that carries the table's end; it stays.
TEST(TdxPieceTableTableDelete, TheLastParagraphAfterATableIsNotFixedAway) {
  TdxDocumentModel model;
  FillParagraphs(model, 2);
  auto& pieceTable = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  pieceTable.ConvertParagraphsToTable(0, 1, 1);
  const TdxParagraph* last = pieceTable.Paragraphs()->GetItem(1);
  pieceTable.DeleteContent(last->LogPosition(), last->Length() - 1, false);
  EXPECT_FALSE(pieceTable.ShouldFixLastParagraph());
  pieceTable.FixLastParagraph();
  ExpectTablesConsistent(pieceTable);
  EXPECT_EQ(pieceTable.Paragraphs()->Count(), 2);
}

// The mark that ends a cell, deleted alone, stays: the cell keeps its end and nothing changes.
TEST(TdxPieceTableTableDelete, TheMarkThatEndsACellStays) {
  TdxDocumentModel model;
  FillParagraphs(model, 4);
  auto& pieceTable = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  pieceTable.ConvertParagraphsToTable(1, 1, 2);
  model.History()->Clear();
  const std::string paragraphs = TableDeleteParagraphTexts(pieceTable);
  const std::string tables = TablesText(pieceTable);
  for (const int32_t cell : {1, 2}) {  // a cell in the row and the row's last cell
    SCOPED_TRACE(cell);
    pieceTable.DeleteContent(pieceTable.Paragraphs()->GetItem(cell)->EndLogPosition(), 1, false);
    EXPECT_EQ(TableDeleteParagraphTexts(pieceTable), paragraphs);
    EXPECT_EQ(TablesText(pieceTable), tables);
  }
}

// A table deleted whole takes its paragraphs; the text boxes and the picture anchored after it
// stay anchored in their paragraphs, now right after the text before the table, with their
// stories; undo brings the table back above them, redo takes it again.
TEST(TdxPieceTableTableDelete, ObjectsAnchoredAfterADeletedTableStayInTheirParagraphs) {
  TdxDocumentModel model;
  auto& pieceTable = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  String text = u"Текст";
  for (int32_t c = 0; c < 10; ++c) text += u"\r";
  pieceTable.InsertPlainText(0, text + u"\rПосле таблицы.\rрисунок\rещё");
  TdxTable* table = pieceTable.ConvertParagraphsToTable(1, 2, 5);
  const auto paragraphStart = [&](int32_t AIndex) {
    return pieceTable.Paragraphs()->GetItem(AIndex)->LogPosition();
  };
  InsertSquareWrappedTextBox(model, pieceTable, paragraphStart(11), TSize{100, 40}, u"Надпись после таблицы");
  InsertSquareWrappedPicture(pieceTable, paragraphStart(12), TSize{50, 50}, 0, 0,
                             TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  InsertSquareWrappedTextBox(model, pieceTable, paragraphStart(13), TSize{100, 40}, u"Надпись после рисунка");
  model.History()->Clear();
  // Each object: the paragraph its anchor is in, with that paragraph's text, and its story.
  const auto objects = [&] {
    std::string result;
    for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(pieceTable)) {
      const TdxParagraph* paragraph = static_cast<const TdxParagraph*>(anchor->Paragraph());
      // (The anchor is the character \b that starts the paragraph.)
      result += std::to_string(paragraph->Index()) + ":" +
                platform::ToUtf8(pieceTable.GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1));
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
        const auto& story = *static_cast<TdxPieceTable*>(box->TextBox()->PieceTable());
        result += "[" + platform::ToUtf8(story.GetPlainText(0, story.DocumentEndLogPosition())) + "]";
      }
      result += ";";
    }
    return result;
  };
  const std::string tablesBefore = TablesText(pieceTable);
  const std::string objectsBefore = objects();
  ASSERT_EQ(objectsBefore,
            "11:\bПосле таблицы.[Надпись после таблицы];12:\bрисунок;13:\bещё[Надпись после рисунка];");

  pieceTable.DeleteTableWithContent(table);
  const std::string objectsAfter =
      "1:\bПосле таблицы.[Надпись после таблицы];2:\bрисунок;3:\bещё[Надпись после рисунка];";
  ExpectTablesConsistent(pieceTable);
  EXPECT_EQ(TablesText(pieceTable), "");
  EXPECT_EQ(objects(), objectsAfter);
  EXPECT_EQ(pieceTable.GetPlainText(0, 5), u"Текст");
  ASSERT_EQ(model.History()->Count(), 1);

  model.History()->Undo();
  ExpectTablesConsistent(pieceTable);
  EXPECT_EQ(TablesText(pieceTable), tablesBefore);
  EXPECT_EQ(objects(), objectsBefore);
  model.History()->Redo();
  ExpectTablesConsistent(pieceTable);
  EXPECT_EQ(TablesText(pieceTable), "");
  EXPECT_EQ(objects(), objectsAfter);
}
