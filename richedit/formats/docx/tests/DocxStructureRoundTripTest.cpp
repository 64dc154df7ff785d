// Structures written to DOCX and read back as they were: a section break that a document holds
// inside a table cell writes every paragraph once, and the section ends after the table.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Stream.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/formats/docx/OpenXmlExporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/SectionHistoryItems.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

TEST(DocxStructureRoundTrip, ASectionBreakInACellWritesTheTableOnce) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  FillParagraphs(model, 4);
  TdxPieceTable& main = MainOf(model);
  main.ConvertParagraphsToTable(1, 1, 1);
  // "p1" split by a section break inside the cell, past the checks of the editing commands, as a
  // file may bring it.
  TdxSafeDocumentModelEditor(&model).InsertSectionCore(1, 4, false);
  ASSERT_EQ(PlainText(main), "p0\rp\r1\rp2\rp3\r");
  ASSERT_EQ(TablesText(main), "T0@0[1-2]");
  ASSERT_EQ(model.Sections()->Count(), 2);
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  stream.SetPosition(0);
  TdxDocumentModel copy;
  LoadDocumentOpenXmlContent(copy, stream);
  // A file's cell holds no break: the section ends right after the table, in a paragraph of its own.
  EXPECT_EQ(PlainText(MainOf(copy)), "p0\rp\r1\r\rp2\rp3\r");
  EXPECT_EQ(TablesText(MainOf(copy)), "T0@0[1-2]");
  ASSERT_EQ(copy.Sections()->Count(), 2);
  EXPECT_EQ(copy.GetSection(0)->LastParagraphIndex(), 3);
  ExpectTablesConsistent(MainOf(copy));
}

// Writing a table reads only what its cells were given: a cell given no border or margin is not
// given one by the save, and the cell that was given them reads back with them.
TEST(DocxStructureRoundTrip, WritingATableGivesItsPlainCellsNoBordersOrMargins) {
  InitializeOpenXmlFormat();
  TdxDocumentModel model;
  FillParagraphs(model, 5);
  TdxTable* table = MainOf(model).ConvertParagraphsToTable(0, 2, 2);
  // Every cell has something of its own to write.
  for (const TdxTableRow* row : *table->Rows())
    for (TdxTableCell* cell : *row->Cells()) cell->SetNoWrap(true);
  TdxTableCellProperties& given = *table->Rows()->Items(1)->LastCell()->Properties();
  given.CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
  given.CellMargins()->Left()->SetValue(115);
  given.Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Single);
  given.Borders()->TopBorder()->SetWidth(10);
  platform::MemoryStream stream;
  TdxOpenXmlExporter(&model, nullptr).Export(stream);
  for (const TdxTableRow* row : *table->Rows())
    for (const TdxTableCell* cell : *row->Cells()) {
      if (cell->Properties() == &given) continue;
      EXPECT_EQ(cell->Properties()->PeekBorders(), nullptr);
      EXPECT_EQ(cell->Properties()->PeekCellMargins(), nullptr);
    }
  stream.SetPosition(0);
  TdxDocumentModel copy;
  LoadDocumentOpenXmlContent(copy, stream);
  ASSERT_EQ(MainOf(copy).Tables()->Count(), 1);
  const TdxTableCellProperties& back =
      *MainOf(copy).Tables()->GetTable(0)->Rows()->Items(1)->LastCell()->Properties();
  EXPECT_TRUE(back.UseLeftMargin());
  EXPECT_EQ(back.CellMargins()->Left()->Value(), 115);
  EXPECT_EQ(back.Borders()->TopBorder()->Style(), TdxBorderLineStyle::Single);
}
