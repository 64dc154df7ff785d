// Structures written to RTF and read back as they were: tables with their grids, section breaks
// that a document holds inside a cell, and field results over several paragraphs with each
// paragraph's own formatting.
#include <gtest/gtest.h>

#include <string>

#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/SectionHistoryItems.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/LoadedDocumentLayout.h"
#include "richedit/testing/RandomDocument.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class RtfStructureRoundTripTest : public TdxRtfRoundTripTest {
 protected:
  std::string ReadBack(TdxDocumentModel& AModel, TdxDocumentModel& ACopy) {
    const std::string rtf = Write(AModel);
    Load(ACopy, rtf);
    return rtf;
  }
};

std::string GridText(const TdxTable& ATable) {
  std::string result;
  for (const TdxTableRow* row : *ATable.Rows())
    for (const TdxTableCell* cell : *row->Cells())
      result += (result.empty() ? "" : " ") + std::to_string(cell->ColumnSpan());
  return result;
}

}  // namespace

// A table whose cells have no widths of their own: each cell still takes one grid column.
TEST_F(RtfStructureRoundTripTest, ATableComesBackWithItsGrid) {
  for (const auto& [rows, columns] : {std::pair{2, 2}, std::pair{1, 3}, std::pair{3, 1}}) {
    SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
    TdxDocumentModel model;
    FillParagraphs(model, rows * columns + 1);
    MainOf(model).ConvertParagraphsToTable(0, rows, columns);
    TdxDocumentModel copy;
    const std::string rtf = ReadBack(model, copy);
    ASSERT_EQ(MainOf(copy).Tables()->Count(), 1) << rtf;
    EXPECT_EQ(GridText(*MainOf(copy).Tables()->GetTable(0)), GridText(*MainOf(model).Tables()->GetTable(0)))
        << rtf;
    EXPECT_EQ(TablesText(MainOf(copy)), TablesText(MainOf(model))) << rtf;
  }
}

// Writing a table reads only what its cells were given: a cell given no border or margin is not
// given one by the save, and the cell that was given them reads back with them.
TEST_F(RtfStructureRoundTripTest, WritingATableGivesItsPlainCellsNoBordersOrMargins) {
  TdxDocumentModel model;
  FillParagraphs(model, 5);
  TdxTable* table = MainOf(model).ConvertParagraphsToTable(0, 2, 2);
  TdxTableCellProperties& given = *table->Rows()->Items(1)->LastCell()->Properties();
  given.CellMargins()->Left()->SetType(TdxWidthUnitType::ModelUnits);
  given.CellMargins()->Left()->SetValue(115);
  given.Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Single);
  given.Borders()->TopBorder()->SetWidth(10);
  TdxDocumentModel copy;
  const std::string rtf = ReadBack(model, copy);
  for (const TdxTableRow* row : *table->Rows())
    for (const TdxTableCell* cell : *row->Cells()) {
      if (cell->Properties() == &given) continue;
      EXPECT_EQ(cell->Properties()->PeekBorders(), nullptr);
      EXPECT_EQ(cell->Properties()->PeekCellMargins(), nullptr);
    }
  ASSERT_EQ(MainOf(copy).Tables()->Count(), 1) << rtf;
  const TdxTableCellProperties& back =
      *MainOf(copy).Tables()->GetTable(0)->Rows()->Items(1)->LastCell()->Properties();
  EXPECT_TRUE(back.UseLeftMargin()) << rtf;
  EXPECT_EQ(back.CellMargins()->Left()->Value(), 115) << rtf;
  EXPECT_EQ(back.Borders()->TopBorder()->Style(), TdxBorderLineStyle::Single) << rtf;
}

// A section break that a document holds inside a cell: every paragraph is written once, the
// table once, and the text reads back the same.
TEST_F(RtfStructureRoundTripTest, ASectionBreakInACellWritesTheTableOnce) {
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
  TdxDocumentModel copy;
  const std::string rtf = ReadBack(model, copy);
  EXPECT_EQ(PlainText(MainOf(copy)), "p0\rp\r1\rp2\rp3\r") << rtf;
  EXPECT_EQ(TablesText(MainOf(copy)), "T0@0[1-2]") << rtf;
  ExpectTablesConsistent(MainOf(copy));
}

// A field result that runs from the end of p0 into p2: every paragraph keeps its own alignment
// and indent.
TEST_F(RtfStructureRoundTripTest, AFieldResultOverParagraphsKeepsEachParagraphsFormatting) {
  TdxDocumentModel model;
  FillParagraphs(model, 3);
  TdxPieceTable& main = MainOf(model);
  main.InsertText(2, u" PAGE ");  // "p0 PAGE |p1|p2|"
  // The code " PAGE ", the result "|p1|p" from p0's mark into p2.
  main.CreateFieldWithResult(2, 8, 5);
  main.Paragraphs()->GetItem(0)->ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Center);
  main.Paragraphs()->GetItem(1)->ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Right);
  main.Paragraphs()->GetItem(2)->ParagraphProperties()->SetLeftIndent(
      model.UnitConverter()->TwipsToModelUnits(720));
  const std::string expected = randomdocument::DescribeText(model);
  TdxDocumentModel copy;
  const std::string rtf = ReadBack(model, copy);
  EXPECT_EQ(randomdocument::DescribeText(copy), expected) << rtf;
}

// Tables on both sides of a paragraph that ends a section: the break ends the first table as a
// paragraph mark does, and the paragraph stays between the two.
TEST_F(RtfStructureRoundTripTest, TablesAroundASectionBreakStayApart) {
  TdxDocumentModel model;
  FillParagraphs(model, 5);
  TdxPieceTable& main = MainOf(model);
  main.ConvertParagraphsToTable(1, 2, 1);
  model.InsertSection(main.Paragraphs()->GetItem(3)->EndLogPosition());  // "p3" ends the first section
  main.ConvertParagraphsToTable(4, 1, 1);  // the second table opens the second section
  ASSERT_EQ(TablesText(main), "T0@0[1-1|2-2]T1@0[4-4]");
  ASSERT_EQ(model.GetSection(0)->LastParagraphIndex(), 3);
  TdxDocumentModel copy;
  const std::string rtf = ReadBack(model, copy);
  ExpectTablesConsistent(MainOf(copy));
  EXPECT_EQ(PlainText(MainOf(copy)), PlainText(main)) << rtf;
  EXPECT_EQ(TablesText(MainOf(copy)), "T0@0[1-1|2-2]T1@0[4-4]") << rtf;
  ASSERT_EQ(copy.Sections()->Count(), 2) << rtf;
  EXPECT_EQ(copy.GetSection(0)->LastParagraphIndex(), 3) << rtf;
}

// Rows that follow a table's last row continue it: RTF marks rows, not where a table ends, so
// tables with no paragraph between them read back as one table that holds the rows of both.
TEST_F(RtfStructureRoundTripTest, AdjacentTablesReadBackAsOneTableOfTheirRows) {
  TdxDocumentModel model;
  FillParagraphs(model, 6);
  TdxPieceTable& main = MainOf(model);
  main.ConvertParagraphsToTable(3, 1, 2);
  main.ConvertParagraphsToTable(1, 2, 1);
  ASSERT_EQ(main.Tables()->Count(), 2);
  TdxDocumentModel copy;
  const std::string rtf = ReadBack(model, copy);
  ExpectTablesConsistent(MainOf(copy));
  EXPECT_EQ(PlainText(MainOf(copy)), PlainText(main)) << rtf;
  EXPECT_EQ(TablesText(MainOf(copy)), "T0@0[1-1|2-2|3-3 4-4]") << rtf;
  // Tables without widths span the text: the rows of one cell are as wide as the row of two,
  // each cell over both its columns.
  EXPECT_EQ(GridText(*MainOf(copy).Tables()->GetTable(0)), "2 2 1 1") << rtf;
}

namespace {

// A bookmark may end inside a field's code: it is written there and reads back whole, as far
// as it went.
TEST_F(RtfStructureRoundTripTest, ABookmarkEndingInsideAFieldCodeKeepsItsEnd) {
  TdxDocumentModel model;
  Load(model,
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Start {\\*\\bkmkstart mark}text "
       "{\\field{\\*\\fldinst { PAGE }{\\*\\bkmkend mark}}{\\fldrslt 1}} after\\par}");
  const auto range = [](TdxDocumentModel& AModel) {
    const std::vector<TdxBookmark*> bookmarks = MainOf(AModel).GetBookmarks(true);
    if (bookmarks.size() != 1) return std::string("bookmarks: ") + std::to_string(bookmarks.size());
    return platform::ToUtf8(bookmarks[0]->Name()) + " " + std::to_string(bookmarks[0]->NormalizedStart()) +
           "-" + std::to_string(bookmarks[0]->NormalizedEnd());
  };
  const std::string before = range(model);
  ASSERT_EQ(before.rfind("mark ", 0), 0u) << before;
  TdxDocumentModel copy;
  const std::string rtf = ReadBack(model, copy);
  EXPECT_NE(rtf.find("\\bkmkend mark"), std::string::npos) << rtf;
  EXPECT_EQ(range(copy), before) << rtf;
}

}  // namespace

// Tables as damaged or unusual files bring them, written and read back: the read-back has the
// sections, the text and the pages of what was read. A section break read into a table once wrote
// no "sect" (two sections became one); a row without boundaries after a cell one twip wide read
// back with other widths (18 pages became 14); a paragraph between a nested cell and its row's
// end was dropped.
TEST_F(RtfStructureRoundTripTest, TablesFromUnusualFilesReadBackWithTheirSectionsTextAndPages) {
  std::string longCell;
  for (int32_t i = 0; i < 2500; ++i) longCell += "c0 ";
  const std::string cases[] = {
      "{\\rtf1 \\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\sect \\trowd\\cellx1000\\pard\\intbl "
      "b\\cell\\row\\pard end\\par}",
      "{\\rtf1\\intbl \\cell \\sect \\row \\nestcell \\row }",
      "{\\rtf1{{}}\\trleft500\\cellx1500\\cellx1501{}\\cell \\cell \\row \\trowd\\intbl " + longCell +
          "\\cell \\cell \\pard\\cell \\row \\par}",
      "{\\rtf1\\row \\itap2 \\nestcell \\par {\\nestrow}\\nestcell {\\nestrow}\\cell \\intbl }",
  };
  for (const std::string& input : cases) {
    SCOPED_TRACE(input.substr(0, 120));
    TdxDocumentModel model;
    Load(model, input);
    TdxDocumentModel copy;
    const std::string rtf = ReadBack(model, copy);
    EXPECT_EQ(copy.Sections()->Count(), model.Sections()->Count()) << rtf;
    EXPECT_EQ(PlainText(MainOf(copy)), PlainText(MainOf(model))) << rtf;
    EXPECT_EQ(LayOutLoadedDocument(copy), LayOutLoadedDocument(model)) << rtf;
    ExpectTablesConsistent(MainOf(copy));
  }
}
