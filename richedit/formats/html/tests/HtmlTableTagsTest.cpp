#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/testing/InputCuts.h"
#include "richedit/formats/html/HtmlCorrector.h"
#include "richedit/formats/html/HtmlTableTags.h"
#include "richedit/formats/html/tests/HtmlPageTestSupport.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableInfo.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/testing/LoadedDocumentLayout.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class HtmlTableTagsTest : public TdxHtmlPageTest {
 protected:
  TdxPieceTable& Main() const { return static_cast<TdxPieceTable&>(*FModel->MainPieceTable()); }
  const TdxTable& Table(int32_t AIndex = 0) const { return *Main().Tables()->GetTable(AIndex); }
  const TdxTableCell& Cell(int32_t ARow, int32_t ACell, int32_t ATable = 0) const {
    return *Table(ATable).Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  std::string ParagraphText(int32_t AIndex) const {
    const TdxParagraph& paragraph = *Main().Paragraphs()->GetItem(AIndex);
    String text = Main().GetPlainText(paragraph.LogPosition(), paragraph.Length());
    if (!text.empty() && text.back() == u'\r') text.pop_back();
    return platform::ToUtf8(text);
  }
  // Each table's rows split by "|", its cells by blanks, each cell by the text of its paragraphs
  // joined with "/".
  std::string Cells(int32_t ATable = 0) const {
    std::string result;
    const TdxTable& table = Table(ATable);
    for (int32_t r = 0; r < table.Rows()->Count(); ++r) {
      if (r > 0) result += "|";
      const TdxTableRow& row = *table.Rows()->Items(r);
      for (int32_t c = 0; c < row.Cells()->Count(); ++c) {
        if (c > 0) result += " ";
        const TdxTableCell& cell = *row.Cells()->Items(c);
        for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p)
          result += (p > cell.StartParagraphIndex() ? "/" : "") + ParagraphText(p);
      }
    }
    return result;
  }
  int32_t Pixels(int32_t AValue) const { return FModel->UnitConverter()->PixelsToModelUnits(AValue); }
  static std::string Merging(const TdxTable& ATable, int32_t AColumn) {
    std::string result;
    for (const TdxTableRow* row : *ATable.Rows()) {
      const TdxTableCell* cell = row->Cells()->Items(AColumn);
      result += cell->VerticalMerging() == TdxMergingState::Restart    ? 'R'
                : cell->VerticalMerging() == TdxMergingState::Continue ? 'C'
                                                                       : '-';
    }
    return result;
  }
};

}  // namespace

TEST_F(HtmlTableTagsTest, RowsAndCellsHoldTheirTextAndTheTableEndsBeforeWhatFollows) {
  Load("<p>before</p><table><tr><td>a</td><td>b<p>c</td></tr><tr><td>d<td><b>e</b></table><p>after</p>");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  EXPECT_EQ(Cells(), "a b/c|d e");
  ExpectTablesConsistent(Main());
  EXPECT_EQ(ParagraphText(0), "before");
  EXPECT_FALSE(Main().Paragraphs()->GetItem(0)->IsInCell());
  const int32_t last = Main().Paragraphs()->Count() - 1;
  EXPECT_EQ(ParagraphText(last), "after");
  EXPECT_FALSE(Main().Paragraphs()->GetItem(last)->IsInCell());
}

TEST_F(HtmlTableTagsTest, WidthsFromAttributes) {
  struct Case {
    const char* Page;
    TdxWidthUnitType TableType;
    int32_t TableValue;  // pixels for model units
    TdxWidthUnitType CellType;
    int32_t CellValue;
  };
  const Case cases[] = {
      {"<table width=50%><tr><td width=20%>x</table>", TdxWidthUnitType::FiftiethsOfPercent, 2500,
       TdxWidthUnitType::FiftiethsOfPercent, 1000},
      {"<table width=300><tr><td width=40px>x</table>", TdxWidthUnitType::ModelUnits, 300,
       TdxWidthUnitType::ModelUnits, 40},
      {"<table width=300px><tr><td>x</table>", TdxWidthUnitType::ModelUnits, 300, TdxWidthUnitType::Auto, 0},
      {"<table><tr><td width=wide>x</table>", TdxWidthUnitType::Auto, 0, TdxWidthUnitType::Auto, 0},
      // Percentages beyond what a table or a cell may hold are held there.
      {"<table width=1000%><tr><td width=250%>x</table>", TdxWidthUnitType::FiftiethsOfPercent, 30000,
       TdxWidthUnitType::FiftiethsOfPercent, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    ASSERT_EQ(Main().Tables()->Count(), 1);
    const TdxWidthUnit& table = *Table().TableProperties()->PreferredWidth();
    EXPECT_EQ(table.Type(), c.TableType);
    EXPECT_EQ(table.Value(),
              c.TableType == TdxWidthUnitType::ModelUnits ? Pixels(c.TableValue) : c.TableValue);
    const TdxWidthUnit& cell = *Cell(0, 0).Properties()->PreferredWidth();
    EXPECT_EQ(cell.Type(), c.CellType);
    EXPECT_EQ(cell.Value(), c.CellType == TdxWidthUnitType::ModelUnits ? Pixels(c.CellValue) : c.CellValue);
  }
}

TEST_F(HtmlTableTagsTest, BordersSpacingAndPadding) {
  Load("<table border=1 cellpadding=5 cellspacing=0><tr><td>x<td>y</table>");
  const TdxTableProperties& properties = *Table().TableProperties();
  const TdxTableBorders& borders = *properties.Borders();
  for (const TdxBorderBase* border : {static_cast<const TdxBorderBase*>(borders.TopBorder()),
                                      static_cast<const TdxBorderBase*>(borders.LeftBorder()),
                                      static_cast<const TdxBorderBase*>(borders.BottomBorder()),
                                      static_cast<const TdxBorderBase*>(borders.RightBorder()),
                                      static_cast<const TdxBorderBase*>(borders.InsideHorizontalBorder()),
                                      static_cast<const TdxBorderBase*>(borders.InsideVerticalBorder())}) {
    EXPECT_EQ(border->Width(), Pixels(1));
    EXPECT_EQ(border->Style(), TdxBorderLineStyle::Single);
  }
  EXPECT_EQ(Pixels(1), 15);
  EXPECT_EQ(properties.CellMargins()->Left()->Value(), Pixels(5));
  EXPECT_EQ(properties.CellMargins()->Top()->Value(), Pixels(5));
  EXPECT_EQ(properties.CellSpacing()->Type(), TdxWidthUnitType::ModelUnits);
  EXPECT_EQ(properties.CellSpacing()->Value(), 0);

  // Without attributes: no visible borders, none inside, and the options' 15 twips of spacing and
  // padding.
  Load("<table><tr><td>x<td>y</table>");
  const TdxTableProperties& plain = *Table().TableProperties();
  EXPECT_EQ(plain.Borders()->TopBorder()->Width(), 0);
  EXPECT_EQ(plain.Borders()->InsideVerticalBorder()->Style(), TdxBorderLineStyle::None);
  const int32_t fifteenTwips = FModel->UnitConverter()->TwipsToModelUnits(15);
  EXPECT_EQ(plain.CellSpacing()->Value(), fifteenTwips);
  EXPECT_EQ(plain.CellMargins()->Right()->Value(), fifteenTwips);
}

// A border is no wider than RTF and DOCX hold one (12.75 points), so that our files of a page
// print as it does: the style's shorthand and its width as the attribute (see the hostile inputs).
TEST_F(HtmlTableTagsTest, BordersAreNoWiderThanTheOtherFormatsHoldThem) {
  const int32_t widest = FModel->UnitConverter()->TwipsToModelUnits(255);
  struct Case {
    const char* Page;
    int32_t TableWidth;
    int32_t CellWidth;
  };
  const Case cases[] = {
      {"<table style='border: 2147483647px double black'><tr><td>x</table>", widest, -1},
      {"<table style='border-width: 100pt; border-style: solid'><tr><td>x</table>", widest, -1},
      {"<table border=10><tr><td style='border-top: 13pt solid'>x</table>", Pixels(10), widest},
      {"<table border=1><tr><td style='border-top: 12.75pt solid'>x</table>", Pixels(1), widest},
      {"<table border=1><tr><td style='border-top: 12pt solid'>x</table>", Pixels(1), 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    ASSERT_EQ(Main().Tables()->Count(), 1);
    EXPECT_EQ(Table().TableProperties()->Borders()->TopBorder()->Width(), c.TableWidth);
    if (c.CellWidth >= 0) {
      EXPECT_EQ(Cell(0, 0).Properties()->Borders()->TopBorder()->Width(), c.CellWidth);
    }
  }
}

TEST_F(HtmlTableTagsTest, TableAlignmentFollowsTheParagraphUnlessItsOwnIsGiven) {
  struct Case {
    const char* Page;
    TdxRichEditTableRowAlignment Alignment;
  };
  const Case cases[] = {
      {"<div align=center><table><tr><td>x</table></div>", TdxRichEditTableRowAlignment::Center},
      {"<div align=right><table><tr><td>x</table></div>", TdxRichEditTableRowAlignment::Right},
      {"<div align=right><table align=left><tr><td>x</table></div>", TdxRichEditTableRowAlignment::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    ASSERT_EQ(Main().Tables()->Count(), 1);
    EXPECT_EQ(Table().TableProperties()->TableAlignment(), c.Alignment);
  }
}

TEST_F(HtmlTableTagsTest, RowAndColumnSpans) {
  Load("<table><tr><td rowspan=3>m</td><td>a</td></tr><tr><td>b</td></tr><tr><td>c</td></tr></table>");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  EXPECT_EQ(Merging(Table(), 0), "RCC");
  EXPECT_EQ(Merging(Table(), 1), "---");
  ExpectTablesConsistent(Main());

  // Spans that are not above 1 change nothing.
  Load("<table><tr><td rowspan=x colspan=0>a<td rowspan=1>b</tr><tr><td>c<td>d</table>");
  EXPECT_EQ(Merging(Table(), 0), "--");
  EXPECT_EQ(Cell(0, 0).ColumnSpan(), 1);
  EXPECT_EQ(Cells(), "a b|c d");

  Load("<table><tr><td colspan=2>w</tr><tr><td>c<td>d</table>");
  EXPECT_EQ(Cell(0, 0).ColumnSpan(), 2);
  EXPECT_EQ(Cells(), "w|c d");
  ExpectTablesConsistent(Main());

  // Down a long merge every covered cell takes the properties of the cell the merge starts from,
  // each row's from where the row above found them.
  std::string rows;
  for (int32_t r = 0; r < 7; ++r) rows += "<tr><td>x</td></tr>";
  Load("<table><tr><td rowspan=8 bgcolor=#ff0000 valign=top>m</td><td>a</td></tr>" + rows + "</table>");
  EXPECT_EQ(Merging(Table(), 0), "RCCCCCCC");
  for (int32_t r = 1; r < 8; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Cell(r, 0).BackgroundColor(), Cell(0, 0).BackgroundColor());
    EXPECT_EQ(Cell(r, 0).VerticalAlignment(), TdxVerticalAlignment::Top);
  }
}

// A covered cell's paragraph is never shown: it keeps the document's default formatting, as a
// DOCX continuation "<w:p/>" does, whatever the page sets around and inside the table; the cells
// with text of their own keep what the page gave them.
TEST_F(HtmlTableTagsTest, ACoveredCellsParagraphHasNoFormattingOfItsOwn) {
  struct Case {
    const char* Page;
    int32_t Row;
    int32_t Covered;
    int32_t Own;
  };
  const Case cases[] = {
      {"<table><tr><td rowspan=2>m</td><td>a</td></tr><tr><td>b</td></tr></table>", 1, 0, 1},
      {"<div style=\"text-align:right; line-height:300%; margin-left:40pt\"><table><tr><td>a</td>"
       "<td rowspan=3 style=\"text-indent:20pt\">m</td></tr><tr><td>b</td></tr><tr><td><p "
       "style=\"margin:30pt\">c</p></td></tr></table></div>",
       2, 1, 0},
      // Covered cells on both sides of a cell of its own, and one under a cell spanning columns.
      {"<table><tr><td rowspan=2>m</td><td>a</td><td rowspan=2>n</td></tr><tr><td>b</td></tr></table>", 1, 2,
       1},
      {"<table><tr><td rowspan=2 colspan=2>m</td><td>a</td></tr><tr><td>b</td></tr></table>", 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    ASSERT_EQ(Main().Tables()->Count(), 1);
    ExpectTablesConsistent(Main());
    const TdxTableCell& covered = Cell(c.Row, c.Covered);
    ASSERT_EQ(covered.VerticalMerging(), TdxMergingState::Continue);
    ASSERT_EQ(covered.StartParagraphIndex(), covered.EndParagraphIndex());
    const auto own = [this](const TdxTableCell& ACell) {
      const TdxParagraph& paragraph = *Main().Paragraphs()->GetItem(ACell.StartParagraphIndex());
      return paragraph.ParagraphProperties()->Info().Options().Value() &
             TdxParagraphFormattingOptions::MaskAll;
    };
    EXPECT_EQ(own(covered), 0);
    EXPECT_NE(own(Cell(c.Row, c.Own)), 0);
    EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
  }
}

// Each row starts with a cell spanning far past the table's end: the next row's cell goes right
// of the merges from above, so row r holds r covered cells, its own spanning cell and a plain
// one. Every merge runs down to the table's last row and no further, each covered cell takes its
// merge's first cell's properties, and the merges the writers and the layout find are the same.
TEST_F(HtmlTableTagsTest, ARowSpanInEveryRowMergesDownToTheLastRowOfTheTable) {
  Load(
      "<table><tr><td rowspan=2147483647 bgcolor=#ff0000>a0</td><td>b0</td></tr>"
      "<tr><td rowspan=9 bgcolor=#00ff00>a1</td><td>b1</td></tr>"
      "<tr><td rowspan=3>a2</td><td>b2</td></tr>"
      "<tr><td rowspan=65534>a3</td><td>b3</td></tr></table><p>after</p>");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  ExpectTablesConsistent(Main());
  EXPECT_EQ(Cells(), "a0 b0| a1 b1|  a2 b2|   a3 b3");
  const TdxTable& table = Table();
  ASSERT_EQ(table.Rows()->Count(), 4);
  // The merge state of each row's cell at the index, blank for a row without one.
  const auto merging = [&table](int32_t AIndex) {
    std::string result;
    for (const TdxTableRow* row : *table.Rows())
      result += AIndex >= row->Cells()->Count()                                               ? ' '
                : row->Cells()->Items(AIndex)->VerticalMerging() == TdxMergingState::Restart  ? 'R'
                : row->Cells()->Items(AIndex)->VerticalMerging() == TdxMergingState::Continue ? 'C'
                                                                                              : '-';
    return result;
  };
  EXPECT_EQ(merging(0), "RCCC");
  EXPECT_EQ(merging(1), "-RCC");
  EXPECT_EQ(merging(2), " -RC");
  EXPECT_EQ(merging(3), "  -R");  // the last row's own merge is of that row alone
  for (int32_t r = 1; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Cell(r, 0).BackgroundColor(), Cell(0, 0).BackgroundColor());
    if (r > 1) {
      EXPECT_EQ(Cell(r, 1).BackgroundColor(), Cell(1, 1).BackgroundColor());
    }
  }
  // Every row reaches the table's width, grid after filling what its cells leave.
  for (const TdxTableRow* row : *table.Rows()) {
    int32_t columns = row->GridBefore() + row->GridAfter();
    for (const TdxTableCell* cell : *row->Cells()) columns += cell->ColumnSpan();
    EXPECT_EQ(columns, 5);
  }
  TdxTable& editable = const_cast<TdxTable&>(table);
  const TdxVerticalMergeCellsCollection merges(editable);
  const std::vector<std::vector<TdxTableCell*>> firsts = table.GetFirstCellsInVerticalMergingGroups();
  const TdxTableCellsBounds bounds = TdxTableCellLayoutRules::CalculateCellsBounds(table);
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < table.Rows()->Items(r)->Cells()->Count(); ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      TdxTableCell* cell = table.Rows()->Items(r)->Cells()->Items(c);
      const int32_t span = c == r && r < 3 ? 4 - r : (c < r ? 0 : 1);
      EXPECT_EQ(merges.GetRowSpan(cell), span);
      EXPECT_EQ(bounds.at(cell).RowSpan, span);
      EXPECT_EQ(firsts[static_cast<size_t>(r)][static_cast<size_t>(c)],
                table.GetFirstCellInVerticalMergingGroup(cell));
      if (c < r) {
        EXPECT_EQ(firsts[static_cast<size_t>(r)][static_cast<size_t>(c)], &Cell(c, c));
      }
    }
  // A row that does not fit restarts where the first merge reaching it starts: the first row.
  for (int32_t r = 1; r < 4; ++r)
    EXPECT_EQ(TdxTableCellLayoutRules::CalculateFirstInvalidRowIndex(Cell(r, r + 1), bounds), 0);
  EXPECT_EQ(ParagraphText(Main().Paragraphs()->Count() - 1), "after");
  EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
}

// A row that row spans cover whole has no cell of its own (an empty "tr" under a rowspan): the
// table repair drops it with the paragraphs of its covered cells, and the reading goes on after
// the table where the text now ends, keeping what it had started past them (a bookmark, a link).
// A row span in every row would cover the square of the rows; a row holds no more than 63 cells
// before the merges above it stop covering it (no writer's format holds more columns), and a
// table makes no more than 65,536 covered cells. The merges that would go further end in the row
// above; every row keeps its own cells and their text.
TEST_F(HtmlTableTagsTest, RowSpansInEveryRowCoverNoMoreThanTheFormatsHold) {
  constexpr int32_t kCap = TdxTablesImportHelper::MaxCellsCoveredInto;
  for (const int32_t rows : {kCap + 40, 1200}) {
    SCOPED_TRACE(rows);
    std::string html = "<table>";
    for (int32_t i = 0; i < rows; ++i)
      html += "<tr><td rowspan=2147483647>a" + std::to_string(i) + "</td><td>b" + std::to_string(i) +
              "</td></tr>";
    Load(html + "</table><p>after</p>");
    ASSERT_EQ(Main().Tables()->Count(), 1);
    ExpectTablesConsistent(Main());
    const TdxTable& table = Table();
    ASSERT_EQ(table.Rows()->Count(), rows);
    int64_t covered = 0;
    std::string texts;
    for (int32_t r = 0; r < rows; ++r) {
      const TdxTableRow& row = *table.Rows()->Items(r);
      EXPECT_LE(row.Cells()->Count(), kCap + 2) << r;
      for (const TdxTableCell* cell : *row.Cells()) {
        if (cell->VerticalMerging() == TdxMergingState::Continue) ++covered;
        for (int32_t p = cell->StartParagraphIndex(); p <= cell->EndParagraphIndex(); ++p)
          if (const std::string text = ParagraphText(p); !text.empty()) texts += text + " ";
      }
    }
    std::string expected;
    for (int32_t i = 0; i < rows; ++i) expected += "a" + std::to_string(i) + " b" + std::to_string(i) + " ";
    EXPECT_EQ(texts, expected);
    EXPECT_LE(covered, TdxTablesImportHelper::MaxCoveredCellsInTable);
    // Under the cap the staircase is whole: row r under the merges of the r rows above.
    EXPECT_EQ(table.Rows()->Items(kCap - 1)->Cells()->Count(), kCap + 1);
    EXPECT_EQ(Cell(kCap - 1, kCap - 2).VerticalMerging(), TdxMergingState::Continue);
    EXPECT_EQ(ParagraphText(Main().Paragraphs()->Count() - 1), "after");
  }
}

TEST_F(HtmlTableTagsTest, ARowTheRowSpansCoverWholeGoesAndTheTextAfterItStays) {
  struct Case {
    const char* Html;
    std::string Cells;
    std::string After;  // the last paragraph
  };
  const Case cases[] = {
      {"<p>a</p><table><tr><td rowspan=2>c</td></tr><tr></tr></table><p>b</p>", "c", "b"},
      {"<table><tr><td rowspan=2>c</td><td rowspan=2>d</td></tr><tr></tr></table><p>b</p>", "c d", "b"},
      {"<table><tr><td rowspan=2>c</td></tr><tr></tr><tr><td>x</td></tr></table><p>b</p>", "c|x", "b"},
      {"<table><tr><td rowspan=3>c</td><td>d</td></tr><tr></tr><tr><td>x</td></tr></table>b", "c d| x", "b"},
      // Without a span over it, an empty row holds nothing either.
      {"<table><tr><td>c</td></tr><tr></tr><tr><td>x</td></tr></table><p>b</p>", "c|x", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Html);
    Load(c.Html);
    ASSERT_EQ(Main().Tables()->Count(), 1);
    EXPECT_EQ(Cells(), c.Cells);
    ExpectTablesConsistent(Main());
    EXPECT_EQ(ParagraphText(Main().Paragraphs()->Count() - 1), c.After);
    EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
  }
  // A bookmark after the row that goes keeps its text.
  Load("<table><tr><td rowspan=2>c</td></tr><tr></tr><tr><td>x<a name=m>in</a></td></tr></table><p>b</p>");
  ASSERT_EQ(Main().Bookmarks()->Count(), 1);
  const TdxBookmark& bookmark = *Main().Bookmarks()->GetItem(0);
  EXPECT_EQ(platform::ToUtf8(Main().GetPlainText(bookmark.Start(), bookmark.End() - bookmark.Start())), "in");
}

TEST_F(HtmlTableTagsTest, ACaptionSpansTheFirstRow) {
  Load("<table><caption>Title</caption><tr><td>a<td colspan=2>b<td>c</tr><tr><td>1<td>2<td>3<td>4</table>");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  const TdxTableCell& caption = Cell(0, 0);
  EXPECT_EQ(caption.ColumnSpan(), 4);
  EXPECT_EQ(caption.Properties()->Borders()->TopBorder()->Style(), TdxBorderLineStyle::None);
  EXPECT_EQ(caption.Properties()->Borders()->LeftBorder()->Style(), TdxBorderLineStyle::None);
  TdxParagraph& title = *Main().Paragraphs()->GetItem(caption.StartParagraphIndex());
  EXPECT_EQ(ParagraphText(caption.StartParagraphIndex()), "Title");
  EXPECT_EQ(title.Alignment(), TdxRichEditParagraphAlignment::Center);
  EXPECT_TRUE(Main().Runs()->GetItem(title.FirstRunIndex())->FontBold());
  ExpectTablesConsistent(Main());
}

TEST_F(HtmlTableTagsTest, HeaderCellsAreBoldAndCentredUnlessStyled) {
  Load("<table><tr><th align=left>h</th><th style='text-align:left'>s</th><td>d</td></table>");
  auto paragraphOf = [&](int32_t ACell) -> TdxParagraph& {
    return *Main().Paragraphs()->GetItem(Cell(0, ACell).StartParagraphIndex());
  };
  EXPECT_EQ(paragraphOf(0).Alignment(), TdxRichEditParagraphAlignment::Center);
  EXPECT_TRUE(Main().Runs()->GetItem(paragraphOf(0).FirstRunIndex())->FontBold());
  EXPECT_EQ(paragraphOf(1).Alignment(), TdxRichEditParagraphAlignment::Left);
  EXPECT_FALSE(Main().Runs()->GetItem(paragraphOf(2).FirstRunIndex())->FontBold());
}

TEST_F(HtmlTableTagsTest, CellBackgroundsAndAlignmentsInherit) {
  Load(
      "<table bgcolor=#0000ff><tr bgcolor=#00ff00 valign=bottom><td bgcolor=#ff0000>a<td>b</tr>"
      "<tr><td valign=top>c<td>d</table>");
  EXPECT_EQ(Cell(0, 0).Properties()->BackgroundColor(), 0xFFFF0000u);
  EXPECT_EQ(Cell(0, 1).Properties()->BackgroundColor(), 0xFF00FF00u);
  EXPECT_EQ(Cell(1, 1).Properties()->BackgroundColor(), 0xFF0000FFu);
  EXPECT_EQ(Cell(0, 1).Properties()->VerticalAlignment(), TdxVerticalAlignment::Bottom);
  EXPECT_EQ(Cell(1, 0).Properties()->VerticalAlignment(), TdxVerticalAlignment::Top);
  EXPECT_EQ(Cell(1, 1).Properties()->VerticalAlignment(), TdxVerticalAlignment::Center);
}

TEST_F(HtmlTableTagsTest, StyleRulesReachTablesAndCells) {
  Load(
      "<style>table.t{width:300px;border-collapse:collapse} "
      "td.c{background-color:#ff0000;vertical-align:bottom}"
      "</style><table class=t width=50%><tr><td class=c bgcolor=#00ff00>a<td style='width:60px'>b</table>");
  const TdxTableProperties& table = *Table().TableProperties();
  EXPECT_EQ(table.PreferredWidth()->Type(), TdxWidthUnitType::ModelUnits)
      << "the rule wins over the attribute";
  EXPECT_EQ(table.PreferredWidth()->Value(), Pixels(300));
  EXPECT_EQ(Cell(0, 0).Properties()->BackgroundColor(), 0xFFFF0000u);
  EXPECT_EQ(Cell(0, 0).Properties()->VerticalAlignment(), TdxVerticalAlignment::Bottom);
  EXPECT_EQ(Cell(0, 1).Properties()->PreferredWidth()->Value(), Pixels(60));
}

TEST_F(HtmlTableTagsTest, RowHeights) {
  const TdxDocumentModelUnitConverter& converter = *FModel->UnitConverter();
  auto points = [&](int32_t APixels) {
    return converter.PointsToModelUnits(static_cast<int32_t>(APixels * 72 / converter.ScreenDpi()));
  };
  Load(
      "<table><tr height=40><td height=80>a<td>b</tr><tr height=40><td height=80>c</tr>"
      "<tr><td>d</table>");
  const TdxTableRowProperties& first = *Table().Rows()->Items(0)->Properties();
  EXPECT_EQ(first.Height()->Type(), TdxHeightUnitType::Minimum);
  EXPECT_EQ(first.Height()->Value(), points(40)) << "the last cell read decides";
  EXPECT_EQ(Table().Rows()->Items(1)->Properties()->Height()->Value(), points(80));
  EXPECT_FALSE(Table().Rows()->Items(2)->Properties()->UseHeight());
}

TEST_F(HtmlTableTagsTest, NestedTablesAndCellsOutsideTables) {
  Load("<table><tr><td>x<table><tr><td>in1<td>in2</table></td><td>y</table>");
  ASSERT_EQ(Main().Tables()->Count(), 2);
  ExpectTablesConsistent(Main());
  const TdxTable* inner = Table(0).NestedLevel() == 1 ? &Table(0) : &Table(1);
  EXPECT_NE(inner->ParentCell(), nullptr);
  EXPECT_EQ(Cells(inner->Index()), "in1 in2");

  // A table whose nearest structure is a table, as inside a caption, makes no table of its own.
  Load("<table><caption>c<table><tr><td>q</table></caption><tr><td>a</table>");
  EXPECT_EQ(Main().Tables()->Count(), 1);
  ExpectTablesConsistent(Main());

  // A block after a line break inside a cell that is still open.
  Load("<table><tr><td>a<br><center>b</center><td>c</table>");
  EXPECT_EQ(Cells(), "a\v/b c");
  ExpectTablesConsistent(Main());

  Load("<p>a</p><td>b</td><tr>c");
  EXPECT_EQ(Main().Tables()->Count(), 0);
  EXPECT_EQ(ParagraphText(0), "a");
}

TEST_F(HtmlTableTagsTest, HostileSpansAndSizesStayBounded) {
  Load(
      "<table width=99999999 cellpadding=99999999><tr><td colspan=2147483647 rowspan=2147483647 "
      "width=99999999>a<td colspan=99999999999>b</tr><tr><td>c</tr><tr><td colspan=-5 rowspan=-1>d</table>");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  ExpectTablesConsistent(Main());
  EXPECT_LE(Cell(0, 0).ColumnSpan(), TdxTdTag::MaxColumnSpan);
  EXPECT_EQ(Cell(0, 0).VerticalMerging(), TdxMergingState::Restart);

  std::string many = "<table>";
  for (int i = 0; i < 60; ++i) many += "<tr><td rowspan=65534 colspan=1000>x<td>y";
  Load(many + "</table>");
  ExpectTablesConsistent(Main());
}

TEST_F(HtmlTableTagsTest, EveryTruncationOfATablePageLoads) {
  const std::string page =
      "<table border=1 width=50%><caption>c</caption><thead><tr><th>h1<th>h2</thead>"
      "<tr><td rowspan=2>a<td>b<table><tr><td>n</table></tr><tr><td colspan=2>c</td></tr>"
      "<tfoot><tr><td>f</tfoot></table>after";
  for (const size_t length : StructuralCutLengths(page, "<>&;='\"/")) {
    SCOPED_TRACE(length);
    Load(page.substr(0, length));
    ExpectTablesConsistent(Main());
  }
}

// Two tables with nothing between them stay two: a hidden empty paragraph keeps them apart, and
// what stood at the second one's start (a bookmark) moves on with it.
TEST_F(HtmlTableTagsTest, TablesThatTouchAreKeptApartByAHiddenParagraph) {
  const struct {
    std::string Page;
    int32_t Level;
  } cases[] = {
      {"<table><tr><td>a</td></tr></table><table><tr><td><a name=m>b</a></td></tr></table>after", 0},
      {"<ol><li>x<table><tr><td>a</table><table><tr><td><a name=m>b</a></table></ol>", 0},
      {"<table><tr><td><table><tr><td>a</table><table><tr><td><a name=m>b</a></table>c</table>", 1},
      // The second table begins with a nested one: its cells move on with the table's.
      {"<table><tr><td>a</table><table><tr><td><table><tr><td><a name=m>b</a></table></table>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Page);
    Load(c.Page);
    ExpectTablesConsistent(Main());
    std::vector<const TdxTable*> tables;
    for (int32_t i = 0; i < Main().Tables()->Count(); ++i)
      if (Table(i).NestedLevel() == c.Level) tables.push_back(&Table(i));
    ASSERT_EQ(tables.size(), 2u);
    const int32_t between = tables[0]->EndParagraphIndex() + 1;
    ASSERT_EQ(tables[1]->StartParagraphIndex(), between + 1);
    const TdxParagraph& separator = *Main().Paragraphs()->GetItem(between);
    EXPECT_EQ(separator.Length(), 1);
    EXPECT_FALSE(separator.IsInList());
    EXPECT_TRUE(Main().Runs()->GetItem(separator.FirstRunIndex())->Hidden());
    EXPECT_EQ(ParagraphText(tables[0]->StartParagraphIndex()), "a");
    EXPECT_EQ(ParagraphText(tables[1]->StartParagraphIndex()), "b");
    // The separator lies outside both tables (inside the cell that holds them, if any).
    const TdxTableCell* around = Main().TableCellsManager()->GetCell(between);
    EXPECT_TRUE(around == nullptr || around->Table()->NestedLevel() < c.Level);
    const TdxBookmark* bookmark = Main().Bookmarks()->FindByName(u"m");
    ASSERT_NE(bookmark, nullptr);
    EXPECT_EQ(Main().GetPlainText(bookmark->Start(), bookmark->End() - bookmark->Start()), u"b");
  }
  // Tables with text between them are left as they are.
  Load("<table><tr><td>a</table>x<table><tr><td>b</table>");
  EXPECT_EQ(Table(1).StartParagraphIndex(), Table(0).EndParagraphIndex() + 2);
  EXPECT_EQ(ParagraphText(Table(0).EndParagraphIndex() + 1), "x");
}

// Without cell spacing, an outer cell that declares no border of its own shows the table's.
TEST_F(HtmlTableTagsTest, OuterCellsWithoutBordersShowTheTablesBorder) {
  const auto usesOuter = [this](int32_t ARow, int32_t ACell) {
    const TdxTableCellBorders& borders = *Cell(ARow, ACell).Properties()->Borders();
    return std::string(borders.UseLeftBorder() ? "L" : "") + (borders.UseRightBorder() ? "R" : "") +
           (borders.UseTopBorder() ? "T" : "") + (borders.UseBottomBorder() ? "B" : "");
  };
  // A border colour alone sets the cell's borders without a line of their own; a rule's or the
  // style attribute's border parts reach the cell.
  const std::string cells =
      "<style>td.r { border-right: solid 1px red }</style>"
      "<tr><td style='border-style:none'>a<td bordercolor=red>b"
      "<tr><td bordercolor=red>c<td bordercolor=red class=r>d</table>";
  Load("<table border=1 cellspacing=0>" + cells);
  EXPECT_EQ(usesOuter(0, 0), "RB");
  EXPECT_EQ(usesOuter(0, 1), "LB");
  EXPECT_EQ(usesOuter(1, 0), "RT");
  EXPECT_EQ(usesOuter(1, 1), "LRT");  // its own right line stays
  EXPECT_EQ(Cell(1, 1).Properties()->Borders()->RightBorder()->Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(Cell(0, 0).Properties()->Borders()->RightBorder()->Style(), TdxBorderLineStyle::Nil);  // "none"
  // With spacing the cells keep what they declared.
  Load("<table border=1 cellspacing=2>" + cells);
  EXPECT_EQ(usesOuter(0, 0), "LRTB");
  EXPECT_EQ(usesOuter(1, 1), "LRTB");
}

// Rows written inside a caption (tables there make none of their own) end the caption first, so
// its cell and theirs never share a paragraph.
TEST_F(HtmlTableTagsTest, RowsInsideACaptionEndTheCaption) {
  for (const std::string page :
       {"<table><caption>x<table><tr><td>y</table><table><tr><td>z</table></caption></table>",
        "<table><caption><b><table><table>", "<table><caption><a name=m><table><table>"}) {
    SCOPED_TRACE(page);
    Load(page);
    ExpectTablesConsistent(Main());
  }
  Load("<table><caption>x<table><tr><td>y</table><table><tr><td>z</table></caption><tr><td>w</table>");
  ExpectTablesConsistent(Main());
  EXPECT_EQ(Cells(), "x|y|z|w");
}

// Tables nested past the limit, each with a first row whose cell spans 65,535 rows and a second
// row holding the next table: their rows join the deepest table, but each span reaches no further
// than the two rows its own table has, so the deepest table stays three columns wide (a span to
// the end of it for each joined table made it a column wider per table, and its cells grow with the
// square of the page). The deepest table's own cell still spans every row it has.
TEST_F(HtmlTableTagsTest, RowSpansOfTablesPastTheNestingLimitReachNoFurtherThanTheirOwnRows) {
  constexpr int32_t kTables = TdxHtmlCorrector::MaxTableNesting + 6;
  std::string page;
  for (int32_t i = 0; i < kTables; ++i) page += "<table><tr><td rowspan=65535>a</td></tr><tr><td>";
  page += "x";
  for (int32_t i = 0; i < kTables; ++i) page += "</td></tr></table>";
  Load(page);
  ExpectTablesConsistent(Main());
  ASSERT_EQ(Main().Tables()->Count(), TdxHtmlCorrector::MaxTableNesting);
  const TdxTable* deepest = &Table();
  for (int32_t t = 0; t < Main().Tables()->Count(); ++t)
    if (Table(t).NestedLevel() > deepest->NestedLevel()) deepest = &Table(t);
  ASSERT_EQ(deepest->Rows()->Count(), 2 * (kTables - TdxHtmlCorrector::MaxTableNesting + 1));
  EXPECT_EQ(Merging(*deepest, 0), "R" + std::string(static_cast<size_t>(deepest->Rows()->Count() - 1), 'C'));
  for (int32_t r = 0; r < deepest->Rows()->Count(); ++r) {
    SCOPED_TRACE(r);
    const TdxTableRow& row = *deepest->Rows()->Items(r);
    int32_t columns = row.GridBefore();
    for (const TdxTableCell* cell : *row.Cells()) columns += cell->ColumnSpan();
    EXPECT_LE(columns, 3);
    // A joined table's spanning cell, in the second column of its first row, covers one row more.
    if (r >= 2 && r % 2 == 0) {
      ASSERT_GE(row.Cells()->Count(), 2);
      EXPECT_EQ(row.Cells()->Items(1)->VerticalMerging(), TdxMergingState::Restart);
      EXPECT_EQ(deepest->Rows()->Items(r + 1)->Cells()->Items(1)->VerticalMerging(),
                TdxMergingState::Continue);
    }
  }
  EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
}

// The shapes whose reading and layout must cost the same per cell however large they grow keep
// their structure: every cell in its row in order, the nesting held to the corrector's limit, the
// borders on every table; and each lays out.
TEST_F(HtmlTableTagsTest, WideBorderedAndDeeplyNestedTablesKeepTheirStructure) {
  const auto numberedCells = [](int32_t ACells, int32_t AColumns, const std::string& AAttributes) {
    std::string page = "<table" + AAttributes + ">";
    for (int32_t i = 0; i < ACells; ++i)
      page += (i % AColumns == 0 ? "<tr>" : "") + std::string("<td>") + std::to_string(i) + "</td>";
    return page + "</table>";
  };
  std::string unclosed;
  for (int32_t i = 0; i < 100; ++i) unclosed += "<table border=1><tr><td>x";
  const struct {
    const char* Name;
    std::string Page;
    int32_t Tables;
    int32_t Cells;
    int32_t DeepestLevel;
    int32_t DeepestRows;
  } cases[] = {
      {"one row of 300 cells", numberedCells(300, 300, ""), 1, 300, 0, 1},
      {"30 rows of 10 bordered cells", numberedCells(300, 10, " border=1"), 1, 300, 0, 30},
      // Past the limit a table's tags count as absent: its rows join the deepest table.
      {"100 tables opened in each other's first cell", unclosed, TdxHtmlCorrector::MaxTableNesting, 100,
       TdxHtmlCorrector::MaxTableNesting - 1, 100 - TdxHtmlCorrector::MaxTableNesting + 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    Load(test.Page);
    ExpectTablesConsistent(Main());
    ASSERT_EQ(Main().Tables()->Count(), test.Tables);
    int32_t cells = 0;
    const TdxTable* deepest = &Table();
    for (int32_t t = 0; t < Main().Tables()->Count(); ++t) {
      const TdxTable& table = Table(t);
      if (table.NestedLevel() > deepest->NestedLevel()) deepest = &table;
      if (table.ParentCell() != nullptr) {
        EXPECT_EQ(table.NestedLevel(), table.ParentCell()->Table()->NestedLevel() + 1);
      }
      for (const TdxTableRow* row : *table.Rows())
        for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
          EXPECT_EQ(row->Cells()->Items(c)->IndexInRow(), c);
          ++cells;
        }
    }
    EXPECT_EQ(cells, test.Cells);
    EXPECT_EQ(deepest->NestedLevel(), test.DeepestLevel);
    EXPECT_EQ(deepest->Rows()->Count(), test.DeepestRows);
    EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
  }
  // Cell text in order along the wide row and down the bordered table, whose borders are set.
  Load(numberedCells(300, 300, ""));
  EXPECT_EQ(Cells().substr(0, 8), "0 1 2 3 ");
  EXPECT_EQ(Cell(0, 299).StartParagraphIndex() - Cell(0, 0).StartParagraphIndex(), 299);
  Load(numberedCells(300, 10, " border=1"));
  EXPECT_EQ(Cells().substr(0, 22), "0 1 2 3 4 5 6 7 8 9|10");
  const TdxTableBorders& borders = *Table().TableProperties()->Borders();
  EXPECT_EQ(borders.InsideVerticalBorder()->Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(borders.InsideHorizontalBorder()->Width(), Pixels(1));
  EXPECT_EQ(Cell(29, 9).GetActualRightCellBorder().Width(), Pixels(1));
}

// Rows shorter than the widest (a sheet's HTML leaves out a row's empty cells at its end) get
// empty cells up to the last column: the table is the rectangle that was copied, wherever the
// short rows stand, and the text, bookmarks and what follows the table keep their places.
TEST_F(HtmlTableTagsTest, ShortRowsAreFilledWithEmptyCells) {
  const struct {
    const char* Html;
    const char* Cells;
  } cases[] = {
      {"<table><tr><td>a<td>b<td>c<td>d</tr><tr><td>1<td>2<td>3<td>4<td>5</tr>"
       "<tr><td>x<td>y<td>z<td>w</tr></table><p>after</p>",
       "a b c d |1 2 3 4 5|x y z w "},
      {"<table><tr><td>a</tr><tr><td colspan=2>w<td>v</tr></table><p>after</p>", "a |w v"},
      {"<table><tr><td rowspan=2>m<td>a<td>b</tr><tr><td>c</tr></table><p>after</p>", "m a b| c "},
      {"<table><tr><td>a<a name=m>in</a></tr><tr><td>1<td>2</tr></table><p>after</p>", "ain |1 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Html);
    Load(c.Html);
    ASSERT_EQ(Main().Tables()->Count(), 1);
    EXPECT_EQ(Cells(), c.Cells);
    for (const TdxTableRow* row : *Table().Rows()) EXPECT_EQ(row->GridAfter(), 0);
    ExpectTablesConsistent(Main());
    const int32_t last = Main().Paragraphs()->Count() - 1;
    EXPECT_EQ(ParagraphText(last), "after");
    EXPECT_FALSE(Main().Paragraphs()->GetItem(last)->IsInCell());
    EXPECT_GE(LayOutLoadedDocument(*FModel), 1);
  }
  // The bookmark keeps its text.
  Load("<table><tr><td>a<a name=m>in</a></tr><tr><td>1<td>2</tr></table><p>after</p>");
  ASSERT_EQ(Main().Bookmarks()->Count(), 1);
  const TdxBookmark& bookmark = *Main().Bookmarks()->GetItem(0);
  EXPECT_EQ(platform::ToUtf8(Main().GetPlainText(bookmark.Start(), bookmark.End() - bookmark.Start())), "in");
  // A wide row over many short ones, and a staircase of spans, are left as they are: filling them
  // would multiply what the file holds.
  std::string page = "<table><tr>";
  for (int32_t i = 0; i < 50; ++i) page += "<td>w";
  page += "</tr>";
  for (int32_t i = 0; i < 60; ++i) page += "<tr><td>s</tr>";
  Load(page + "</table>");
  EXPECT_EQ(Table().Rows()->Items(1)->Cells()->Count(), 1);
}

namespace {

// Each cell's preferred width by rows ("|") and cells (blanks): pixels, a percentage, or "a" when
// the cell has none.
std::string CellWidths(const TdxTable& ATable, const TdxDocumentModelUnitConverter& AConverter) {
  std::string result;
  for (int32_t r = 0; r < ATable.Rows()->Count(); ++r) {
    if (r > 0) result += "|";
    const TdxTableRow& row = *ATable.Rows()->Items(r);
    for (int32_t c = 0; c < row.Cells()->Count(); ++c) {
      if (c > 0) result += " ";
      const TdxWidthUnit& width = *row.Cells()->Items(c)->Properties()->PreferredWidth();
      if (width.Type() == TdxWidthUnitType::ModelUnits)
        result += std::to_string(AConverter.ModelUnitsToPixels(width.Value(), AConverter.ScreenDpi()));
      else if (width.Type() == TdxWidthUnitType::FiftiethsOfPercent)
        result += std::to_string(width.Value() / 50) + "%";
      else
        result += "a";
    }
  }
  return result;
}

}  // namespace

// The col and colgroup elements give each grid column its width; a cell that names none takes
// that of the columns it spans, and a cell's own width wins. A column without a width, or a span
// over columns of different kinds, leaves the cell as it was.
TEST_F(HtmlTableTagsTest, ColumnElementsGiveCellsWithoutAWidthTheirWidth) {
  const struct {
    const char* Html;
    const char* Widths;
  } cases[] = {
      {"<col width=40><col width=\"120px\"><col width=80><tr><td>a<td>b<td>c<tr><td>d<td>e<td>f",
       "40 120 80|40 120 80"},
      {"<col width=40 span=2><col width=80><tr><td>a<td>b<td>c", "40 40 80"},
      {"<colgroup span=2 width=30></colgroup><col width=70><tr><td>a<td>b<td>c", "30 30 70"},
      {"<colgroup width=25><col><col width=60></colgroup><col width=10><tr><td>a<td>b<td>c", "25 60 10"},
      {"<col width=40><col width=120><col width=80><tr><td colspan=2>a<td>c<tr><td>d<td colspan=2>e",
       "160 80|40 200"},
      {"<col width=40><col width=120><tr><td width=300>a<td style=\"width: 90px\">b", "300 90"},
      {"<col width=40><col><col width=80><tr><td>a<td colspan=2>b<tr><td>c<td>d<td>e", "40 a|40 a 80"},
      {"<col width=40><col width=120><col width=80><col width=500><tr><td>a<td>b", "40 120"},
      {"<col width=40><tr><td>a<td>b<td>c", "40 a a"},
      {"<col width=\"20%\"><col width=\"80%\"><tr><td>a<td>b", "20% 80%"},
      {"<col width=\"20%\"><col width=80><tr><td colspan=2>a<tr><td>b<td>c", "a|20% 80"},
      {"<col style=\"width: 50px\" width=10><tr><td>a", "50"},
      {"<tr><td>a<td>b", "a a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Html);
    Load(std::string("<table>") + c.Html + "</table><p>after</p>");
    ASSERT_EQ(Main().Tables()->Count(), 1);
    EXPECT_EQ(CellWidths(Table(), *FModel->UnitConverter()), c.Widths);
    ExpectTablesConsistent(Main());
  }
  // A col inside a cell belongs to no table's grid; an outer table's cols reach no nested table.
  Load("<table><col width=40><tr><td><table><tr><td>n</table><col width=900><td>b</table>");
  ASSERT_EQ(Main().Tables()->Count(), 2);
  const bool firstIsNested = Table(0).ParentCell() != nullptr;
  const TdxTable& outer = firstIsNested ? Table(1) : Table(0);
  const TdxTable& nested = firstIsNested ? Table(0) : Table(1);
  EXPECT_EQ(CellWidths(outer, *FModel->UnitConverter()), "40 a");
  EXPECT_EQ(CellWidths(nested, *FModel->UnitConverter()), "a");
  // Spans past every limit cost no more than the grid holds.
  Load("<table><colgroup span=99999999 width=5><col span=99999999 width=5></colgroup><tr><td>a</table>");
  EXPECT_EQ(CellWidths(Table(), *FModel->UnitConverter()), "5");
}

// A range copied in the spreadsheet, as its HTML writer puts it on the clipboard: a table as wide
// as the columns, a col per column, and no cell naming a width. The columns keep the sheet's
// proportions (1 : 3 : 2) when laid out, whatever the cells hold.
TEST_F(HtmlTableTagsTest, ASpreadsheetRangeKeepsItsColumnWidths) {
  Load(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
      "<style type=\"text/css\"><!--\r\ndiv.cell { width: 100%; overflow: hidden; position: relative;}\r\n"
      ".CellStyle_0\r\n{\r\nfont-family: Arial; font-size: 11pt;\r\n}\r\n--></style>\r\n</head>\r\n<body>\r\n"
      "<table border=\"0\" cellspacing=\"0\" width=\"384px\" bgcolor=\"#FFFFFF\">\r\n"
      "<col width=\"64px\"/>\r\n<col width=\"192px\"/>\r\n<col width=\"128px\"/>\r\n"
      "<tr height=\"20px\">\r\n"
      "<td class=\"CellStyle_0\"><div class=\"cell\" style=\"max-height: 20px; \"><nobr>Наименование "
      "поставляемого товара</nobr></div></td>\r\n"
      "<td class=\"CellStyle_0\"><div class=\"cell\" style=\"max-height: 20px; "
      "\"><nobr>шт</nobr></div></td>\r\n"
      "<td class=\"CellStyle_0\" style=\"text-align: right;\"><div class=\"cell\" style=\"max-height: 20px; "
      "\"><nobr>12</nobr></div></td>\r\n</tr><tr height=\"20px\">\r\n"
      "<td class=\"CellStyle_0\"><div class=\"cell\" style=\"max-height: 20px; "
      "\"><nobr>x</nobr></div></td>\r\n"
      "<td class=\"CellStyle_0\" colspan=\"2\"></td>\r\n</tr></table>\r\n</body>\r\n</html>\r\n");
  ASSERT_EQ(Main().Tables()->Count(), 1);
  EXPECT_EQ(CellWidths(Table(), *FModel->UnitConverter()), "64 192 128|64 320");
  ASSERT_GE(LayOutLoadedDocument(*FModel), 1);
  ASSERT_NE(Table().CachedTableLayoutInfo(), nullptr);
  std::vector<double> widths;
  for (const TdxTableGridColumn* column : Table().CachedTableLayoutInfo()->TableGrid()->Columns())
    widths.push_back(column->Width());
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_NEAR(widths[1] / widths[0], 3.0, 0.05);
  EXPECT_NEAR(widths[2] / widths[0], 2.0, 0.05);
}
