#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TableViewInfoManager.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// Pages without margins in twips that are layout units; characters are 10 wide and rows 20 high.
// Table cells are 100 wide, without borders and margins, so a cell row holds ten characters.
class TdxTableFlowTest : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    SetPage(1000, 100);
  }
  void SetPage(int32_t AWidth, int32_t AHeight) {
    TdxSection* section = Model.GetSection(0);
    section->Page()->SetWidth(AWidth);
    section->Page()->SetHeight(AHeight);
    section->Margins()->SetLeft(0);
    section->Margins()->SetRight(0);
    section->Margins()->SetTop(0);
    section->Margins()->SetBottom(0);
  }
  // One paragraph per text; the texts are separated by paragraph marks.
  void SetParagraphs(const std::vector<String>& ATexts) {
    String text;
    for (size_t i = 0; i < ATexts.size(); ++i) text += (i > 0 ? u"\r" : u"") + ATexts[i];
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    if (!text.empty()) Main().InsertPlainText(0, text);
    PlainParagraphs();
  }
  void PlainParagraphs() {
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      TdxParagraphProperties* properties = Paragraph(i)->ParagraphProperties();
      properties->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
      properties->SetSpacingBefore(0);
      properties->SetSpacingAfter(0);
    }
  }
  TdxTable* MakeTable(int32_t AFirstParagraph, int32_t ARows, int32_t ACells) {
    TdxTable* table = Main().ConvertParagraphsToTable(AFirstParagraph, ARows, ACells);
    PlainCells(table, 100);
    return table;
  }
  // Fixed cells AWidth wide without borders and margins.
  void PlainCells(TdxTable* ATable, int32_t AWidth) {
    MakeCellsPlain(ATable, AWidth);
    PlainParagraphs();
  }
  TdxTableCell* Cell(TdxTable* ATable, int32_t ARow, int32_t ACell) {
    return ATable->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  // A layout from scratch: no paragraph's boxes and no table's grid kept from an earlier one.
  std::unique_ptr<TdxFormattingRun> FormatFresh() {
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i)
      Paragraph(i)->BoxCollection().InvalidateBoxes();
    Main().Tables()->ForEach([](TdxTable* ATable) { ATable->ResetCachedLayoutInfo(); });
    auto run = std::make_unique<TdxFormattingRun>(Model, Main(), Measurer.get());
    run->Formatter.FormatToEnd();
    return run;
  }
  // Every table view info of the layout, page by page, in the order the columns list them.
  static std::vector<TdxTableViewInfo*> ViewInfos(TdxDocumentLayout& ALayout) {
    std::vector<TdxTableViewInfo*> result;
    for (int32_t p = 0; p < ALayout.Pages().Count(); ++p)
      for (int32_t a = 0; a < ALayout.Pages()[p]->Areas().Count(); ++a) {
        const TdxColumnCollection& columns = ALayout.Pages()[p]->Areas()[a]->Columns();
        for (int32_t c = 0; c < columns.Count(); ++c)
          if (columns[c]->InnerTables())
            for (TdxTableViewInfo* viewInfo : *columns[c]->InnerTables()) result.push_back(viewInfo);
      }
    return result;
  }
  static std::vector<int32_t> AnchorPositions(const TdxTableViewInfo& AViewInfo) {
    std::vector<int32_t> result;
    for (int32_t i = 0; i < AViewInfo.Anchors().Count(); ++i) {
      const TdxTableCellVerticalAnchor* anchor = AViewInfo.Anchors().GetItem(i);
      result.push_back(anchor ? anchor->VerticalPosition() : -1);
    }
    return result;
  }
  // The rows of a page with their rectangles, as the layout dump shows them: one by one, or
  // on one line.
  static std::vector<std::string> PageRowList(TdxDocumentLayout& ALayout, int32_t APage) {
    return LayoutDumpLines(DumpPage(*ALayout.Pages()[APage], APage, {TdxLayoutDumpDetail::RowBounds}),
                           {"row"});
  }
  static std::string PageRows(TdxDocumentLayout& ALayout, int32_t APage) {
    return LayoutDumpExcerpt(DumpPage(*ALayout.Pages()[APage], APage, {TdxLayoutDumpDetail::RowBounds}),
                             {"row"});
  }
};

}  // namespace

TEST_F(TdxTableFlowTest, CellsLayOutSideBySideAndTheTextAfterTheTableStartsAtItsBottom) {
  SetPage(1000, 1000);
  SetParagraphs({u"a", u"bbbbbbbbbbbbbbb", u"c", u"d", u"after"});
  MakeTable(0, 2, 2);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 1);
  // The second cell's fifteen characters take two rows of ten; the next row starts below them.
  EXPECT_EQ(PageRows(run->Layout, 0),
            "row (0,0,100,20) | row (100,0,200,20) | row (100,20,200,40) | row (0,40,100,60) | row "
            "(100,40,200,60) | row (0,60,1000,80)");
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 1u);
  EXPECT_EQ(AnchorPositions(*viewInfos[0]), (std::vector<int32_t>{0, 40, 60}));
  EXPECT_EQ(viewInfos[0]->Cells().Count(), 4);
}

// A table that gives no widths (as HTML pages and many files leave them) takes the widths of its
// columns from its content: each as wide as its longest line, the merged cell's column too.
TEST_F(TdxTableFlowTest, ATableWithoutWidthsTakesItsColumnsWidthsFromItsContent) {
  SetPage(1000, 1000);
  SetParagraphs({u"abc", u"abcdefgh", u"a", u"ab cd", u"merged", u"x", u"", u"y", u"after"});
  TdxTable* table = MakeTable(0, 4, 2);
  table->SetTableLayout(TdxRichEditTableLayoutType::Autofit);
  table->TableProperties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
  table->TableProperties()->PreferredWidth()->SetValue(0);
  table->ForEachCell([](TdxTableCell* ACell) {
    ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
    ACell->Properties()->PreferredWidth()->SetValue(0);
  });
  Cell(table, 2, 0)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(table, 3, 0)->SetVerticalMerging(TdxMergingState::Continue);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 1);
  // Characters are 10 wide: the first column holds "merged" (60), the second "abcdefgh" (80).
  EXPECT_EQ(PageRows(run->Layout, 0),
            "row (0,0,60,20) | row (60,0,140,20) | row (0,20,60,40) | row (60,20,140,40) | row "
            "(0,40,60,60) | row (60,40,140,60) | row (60,60,140,80) | row (0,80,1000,100)");
}

TEST_F(TdxTableFlowTest, RowHeightsMinimumAndExactHoldWhateverTheContent) {
  SetPage(1000, 10000);
  SetParagraphs({u"a", String(40, u'b'), u"after"});
  TdxTable* table = MakeTable(0, 2, 1);
  TdxHeightUnit* first = table->Rows()->Items(0)->Properties()->Height();
  first->SetType(TdxHeightUnitType::Minimum);
  first->SetValue(500);
  TdxHeightUnit* second = table->Rows()->Items(1)->Properties()->Height();
  second->SetType(TdxHeightUnitType::Exact);
  second->SetValue(50);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 1u);
  // 20 of content in a Minimum 500 row ends 500 below its top; 80 in an Exact 50 row ends at 50.
  EXPECT_EQ(AnchorPositions(*viewInfos[0]), (std::vector<int32_t>{0, 500, 550}));
  EXPECT_EQ(PageRowList(run->Layout, 0).back(), "row (0,550,1000,570)");
}

TEST_F(TdxTableFlowTest, ARowThatDoesNotFitGoesOnOnTheNextPage) {
  // Pages hold five rows; three table rows of two text rows each.
  SetParagraphs({String(20, u'a'), String(20, u'b'), String(20, u'c'), u"after"});
  MakeTable(0, 3, 1);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 2);
  EXPECT_EQ(
      PageRows(run->Layout, 0),
      "row (0,0,100,20) | row (0,20,100,40) | row (0,40,100,60) | row (0,60,100,80) | row (0,80,100,100)");
  EXPECT_EQ(PageRows(run->Layout, 1), "row (0,0,100,20) | row (0,20,1000,40)");
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 2u);
  EXPECT_EQ(viewInfos[0]->NextTableViewInfo(), viewInfos[1]);
  EXPECT_EQ(viewInfos[1]->TopRowIndex(), 2);
  EXPECT_EQ(AnchorPositions(*viewInfos[0]), (std::vector<int32_t>{0, 40, 80, 100}));
  EXPECT_EQ(AnchorPositions(*viewInfos[1]), (std::vector<int32_t>{0, 20}));
}

TEST_F(TdxTableFlowTest, ACellSpanningThreeRowsWhoseMiddleRowCrossesTwoPagesHasThreeCellViewInfos) {
  // The merged cell on the left spans rows 0 to 2; the middle row's right cell takes twelve rows.
  SetParagraphs({u"m", u"r0", u"", String(120, u'x'), u"", u"r2", u"after"});
  TdxTable* table = MakeTable(0, 3, 2);
  Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);
  Cell(table, 2, 0)->SetVerticalMerging(TdxMergingState::Continue);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 3u);
  std::vector<const TdxTableCellViewInfo*> merged;
  for (TdxTableViewInfo* viewInfo : viewInfos)
    for (const TdxTableCellViewInfo* cell : viewInfo->Cells())
      if (cell->Cell() == Cell(table, 0, 0)) merged.push_back(cell);
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_FALSE(merged[0]->IsStartOnPreviousTableViewInfo());
  EXPECT_TRUE(merged[1]->IsStartOnPreviousTableViewInfo());
  EXPECT_TRUE(merged[1]->IsEndOnNextTableViewInfo());
  EXPECT_EQ(merged[1]->TopAnchorIndex(), 0);
  EXPECT_EQ(merged[1]->BottomAnchorIndex(), viewInfos[1]->Anchors().Count() - 1);
  EXPECT_TRUE(merged[2]->IsStartOnPreviousTableViewInfo());
  EXPECT_FALSE(merged[2]->IsEndOnNextTableViewInfo());
}

// A cell merged down 220 rows over 44 pages: the layout ends, a row of the merge's neighbours on
// each page's five lines.
TEST_F(TdxTableFlowTest, ACellMergedDownOverManyPagesIsLaidOutToTheEnd) {
  constexpr int32_t kRows = 220;
  std::vector<String> texts;
  for (int32_t r = 0; r < kRows; ++r) {
    texts.push_back(r == 0 ? u"m" : u"");
    texts.push_back(u"r");
  }
  texts.push_back(u"after");
  SetParagraphs(texts);
  TdxTable* table = MakeTable(0, kRows, 2);
  Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
  for (int32_t r = 1; r < kRows; ++r) Cell(table, r, 0)->SetVerticalMerging(TdxMergingState::Continue);
  std::unique_ptr<TdxFormattingRun> run;
  ASSERT_NO_THROW(run = FormatFresh());
  ASSERT_EQ(run->Layout.Pages().Count(), kRows / 5 + 1);
  EXPECT_EQ(PageRows(run->Layout, kRows / 5 - 1),
            "row (100,0,200,20) | row (100,20,200,40) | row (100,40,200,60) | row (100,60,200,80) | row "
            "(100,80,200,100)");
  EXPECT_EQ(PageRows(run->Layout, kRows / 5), "row (0,0,1000,20)");
}

// A page break inside a merge whose first cell's text ends above it moves the row on as a row
// meeting a known break moves, without laying the rows from the merge's first one out again:
// nothing is laid out twice, and a long merged table costs its rows, not its pages times its
// rows. A merge's text that runs on over the break is laid out again, on its pages alone. What the
// layout works out from the table alone (cell bounds, border positions, the indents below the
// rows) is worked out once, not again at each page.
TEST_F(TdxTableFlowTest, AMergeOverManyPagesLaysItsRowsOutOnce) {
  constexpr int32_t kRows = 220;
  struct TCase {
    const char* Name;
    int32_t MergeFirstRow;    // 0: the merge starts with the table; 1: at its second row
    int32_t BordersWidth;     // 0: no borders; else borders above and below every cell
    int32_t MergeText;        // the letters of the merge's first cell: 100 are 10 lines
    bool RunsOnBesideABreak;  // whether the merge's text reaches below the top of a row that breaks
  };
  for (const TCase& c :
       {TCase{"merge from the first row", 0, 0, 1, false}, TCase{"merge from the second row", 1, 0, 1, false},
        TCase{"merge from the first row, cells with borders", 0, 10, 1, false},
        TCase{"merge whose text ends where rows beside it break", 0, 0, 100, false},
        TCase{"merge whose text runs on beside the rows that break", 0, 10, 100, true}}) {
    SCOPED_TRACE(c.Name);
    std::vector<String> texts;
    for (int32_t r = 0; r < kRows; ++r) {
      texts.push_back(r == c.MergeFirstRow ? String(static_cast<size_t>(c.MergeText), u'm') : u"");
      texts.push_back(u"r");
    }
    texts.push_back(u"after");
    SetParagraphs(texts);
    TdxTable* table = MakeTable(0, kRows, 2);
    if (c.BordersWidth > 0)
      table->ForEachCell([&](TdxTableCell* ACell) {
        for (TdxBorderBase* border :
             {static_cast<TdxBorderBase*>(ACell->Properties()->Borders()->TopBorder()),
              static_cast<TdxBorderBase*>(ACell->Properties()->Borders()->BottomBorder())}) {
          border->SetStyle(TdxBorderLineStyle::Single);
          border->SetWidth(c.BordersWidth);
        }
      });
    Cell(table, c.MergeFirstRow, 0)->SetVerticalMerging(TdxMergingState::Restart);
    for (int32_t r = c.MergeFirstRow + 1; r < kRows; ++r)
      Cell(table, r, 0)->SetVerticalMerging(TdxMergingState::Continue);
    std::unique_ptr<TdxFormattingRun> run;
    ASSERT_NO_THROW(run = FormatFresh());
    ASSERT_GT(run->Layout.Pages().Count(), 20);
    // The text laid out again: none where the merge's text ends above each break, else that of
    // the pages its text runs on beside a break, from its first row; every page of the table laid
    // out again from the merge's first row takes back a hundred times more.
    const int64_t relaid = run->Controller.RowsController()->TablesController()->RelaidLength();
    if (c.RunsOnBesideABreak)
      EXPECT_GT(relaid, 0);
    else
      EXPECT_EQ(relaid, 0);
    EXPECT_LE(relaid, 4 * (c.MergeText + 5 * 3));
    // Every line stands within its page.
    for (int32_t p = 0; p < run->Layout.Pages().Count(); ++p) {
      const TdxColumnCollection& columns = run->Layout.Pages()[p]->Areas()[0]->Columns();
      for (int32_t k = 0; k < columns.Count(); ++k)
        for (int32_t r = 0; r < columns[k]->Rows().Count(); ++r)
          EXPECT_LE(columns[k]->Rows()[r]->Bounds().Bottom, columns[k]->Bounds().Bottom) << "page " << p;
    }
    // Cell bounds, border positions and one row's cells per separator: three times the cells.
    EXPECT_LE(run->Controller.RowsController()->TablesController()->WorkedOutCells(), 3 * 2 * (kRows + 1));
    // What was kept describes the table before an edit: wider borders above a row further down,
    // and text typed into it, are laid out as a fresh layout lays them out.
    constexpr int32_t kEditedRow = kRows / 2;
    for (TdxTableCell* cell : *table->Rows()->Items(kEditedRow)->Cells()) {
      cell->Properties()->Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Single);
      cell->Properties()->Borders()->TopBorder()->SetWidth(40);
    }
    const int32_t at = Cell(table, kEditedRow, 1)->StartParagraphIndex();
    const int32_t position = Paragraph(at)->LogPosition();
    Main().InsertText(position, u"x");
    PlainParagraphs();
    Main().ResetParagraphs(at, at);
    Paragraph(at)->BoxCollection().InvalidateBoxes();
    TdxDocumentModelPosition from = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), position);
    run->Controller.ResetFrom(from, false, from);
    run->Formatter.RestartFromParagraph(from.ParagraphIndex());
    run->Formatter.FormatToEnd();
    EXPECT_EQ(DumpLayout(run->Layout), DumpLayout(FormatFresh()->Layout));
  }
}

// The same merge in a table nested in the one cell of another: a page break in it goes on as in a
// table of its own where the merge's text ends above the break, rather than laying out the
// enclosing table again from its first row at each page (the square of the pages).
TEST_F(TdxTableFlowTest, AMergeInANestedTableOverManyPagesLaysItsRowsOutOnce) {
  constexpr int32_t kRows = 220;
  for (const auto& [name, mergeText, bordersWidth, runsOn] :
       {std::tuple{"merge whose text ends in its first row", 1, 0, false},
        std::tuple{"merge whose text ends where rows beside it break", 100, 0, false},
        std::tuple{"merge whose text runs on beside the rows that break", 100, 10, true}}) {
    SCOPED_TRACE(name);
    std::vector<String> texts;
    for (int32_t r = 0; r < kRows; ++r) {
      texts.push_back(r == 0 ? String(static_cast<size_t>(mergeText), u'm') : u"");
      texts.push_back(u"r");
    }
    texts.push_back(u"");  // the outer cell's paragraph after its table
    texts.push_back(u"after");
    SetParagraphs(texts);
    TdxTable* inner = MakeTable(0, kRows, 2);
    auto* outer = new TdxTable(&Main(), nullptr, 1, 1);
    Main().TableCellsManager()->InitializeTableCell(outer->FirstRow()->FirstCell(), 0, 2 * kRows);
    Main().Tables()->Add(outer);
    PlainCells(outer, 300);
    ASSERT_EQ(inner->NestedLevel(), 1);
    if (bordersWidth > 0)
      inner->ForEachCell([&, width = bordersWidth](TdxTableCell* ACell) {
        for (TdxBorderBase* border :
             {static_cast<TdxBorderBase*>(ACell->Properties()->Borders()->TopBorder()),
              static_cast<TdxBorderBase*>(ACell->Properties()->Borders()->BottomBorder())}) {
          border->SetStyle(TdxBorderLineStyle::Single);
          border->SetWidth(width);
        }
      });
    Cell(inner, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
    for (int32_t r = 1; r < kRows; ++r) Cell(inner, r, 0)->SetVerticalMerging(TdxMergingState::Continue);
    std::unique_ptr<TdxFormattingRun> run;
    ASSERT_NO_THROW(run = FormatFresh());
    ASSERT_GT(run->Layout.Pages().Count(), 40);
    const int64_t relaid = run->Controller.RowsController()->TablesController()->RelaidLength();
    if (runsOn)
      EXPECT_GT(relaid, 0);
    else
      EXPECT_EQ(relaid, 0);
    EXPECT_LE(relaid, 4 * (mergeText + 5 * 3));
    // Every line stands within its page, the neighbours of the merge one a line.
    for (int32_t p = 0; p < run->Layout.Pages().Count(); ++p) {
      const TdxColumnCollection& columns = run->Layout.Pages()[p]->Areas()[0]->Columns();
      for (int32_t k = 0; k < columns.Count(); ++k)
        for (int32_t r = 0; r < columns[k]->Rows().Count(); ++r)
          EXPECT_LE(columns[k]->Rows()[r]->Bounds().Bottom, columns[k]->Bounds().Bottom) << "page " << p;
    }
    EXPECT_TRUE(run->Layout.Pages().Last()->PrimaryFormattingComplete());
  }
}

TEST_F(TdxTableFlowTest, ATableWhoseFirstRowDoesNotFitBelowTextStartsOnTheNextPage) {
  // Five body rows fill the first page; the table's first text row cannot follow them.
  SetParagraphs({u"1", u"2", u"3", u"4", u"5", String(15, u't'), u"after"});
  MakeTable(5, 1, 1);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 2);
  EXPECT_EQ(PageRows(run->Layout, 0),
            "row (0,0,1000,20) | row (0,20,1000,40) | row (0,40,1000,60) | row (0,60,1000,80) | row "
            "(0,80,1000,100)");
  EXPECT_EQ(PageRows(run->Layout, 1), "row (0,0,100,20) | row (0,20,100,40) | row (0,40,1000,60)");
  // The first page keeps no part of the table: its cell was marked empty there.
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 1u);
  const TdxTableViewInfo* last = viewInfos.back();
  EXPECT_EQ(last->TopRowIndex(), 0);
  EXPECT_EQ(last->PrevTableViewInfo(), nullptr);
  EXPECT_EQ(AnchorPositions(*last), (std::vector<int32_t>{0, 40}));
  // Each text row of the cell was laid out once.
  int32_t cellRows = 0;
  for (int32_t p = 0; p < run->Layout.Pages().Count(); ++p)
    for (int32_t r = 0; r < run->Layout.Pages()[p]->GetLastColumn()->Rows().Count(); ++r)
      if (run->Layout.Pages()[p]->GetLastColumn()->Rows()[r]->GetCellViewInfo()) ++cellRows;
  EXPECT_EQ(cellRows, 2);
}

TEST_F(TdxTableFlowTest, ARowWhoseFirstTextRowDoesNotFitLeavesNoEmptyPartBehind) {
  // Pages 70 high: a body row, table row 0 of two text rows, then row 1 whose cells cannot start.
  SetPage(1000, 70);
  SetParagraphs({u"body", String(20, u'a'), String(15, u'b'), u"c", String(15, u'd'), u"after"});
  MakeTable(1, 2, 2);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 2u);
  // Row 1 left the first page whole: the part there ends at the separator above it.
  EXPECT_EQ(AnchorPositions(*viewInfos[0]), (std::vector<int32_t>{20, 60}));
  EXPECT_EQ(viewInfos[0]->Rows().Count(), 1);
  EXPECT_EQ(viewInfos[0]->Cells().Count(), 2);
  for (const TdxTableCellViewInfo* cell : viewInfos[0]->Cells()) EXPECT_FALSE(cell->EmptyCell());
  EXPECT_EQ(viewInfos[1]->TopRowIndex(), 1);
  EXPECT_EQ(AnchorPositions(*viewInfos[1]), (std::vector<int32_t>{0, 40}));
  EXPECT_EQ(viewInfos[1]->Cells().Count(), 2);
  EXPECT_EQ(PageRows(run->Layout, 1),
            "row (0,0,100,20) | row (100,0,200,20) | row (100,20,200,40) | row (0,40,1000,60)");
}

TEST_F(TdxTableFlowTest, AFirstRowTallerThanAPageIsLaidOutOverflowingItsPageAndTheNextRowMovesOn) {
  // Pages 10 high cannot hold a text row of 20: each table row overflows a page of its own.
  SetPage(1000, 10);
  SetParagraphs({String(15, u'a'), u"b", u"after"});
  MakeTable(0, 2, 1);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_GE(run->Layout.Pages().Count(), 2);
  EXPECT_EQ(PageRows(run->Layout, 0), "row (0,0,100,20) | row (0,20,100,40)");
  EXPECT_EQ(PageRowList(run->Layout, 1).front(), "row (0,0,100,20)");
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 2u);
  EXPECT_EQ(viewInfos[1]->TopRowIndex(), 1);
}

// Typing into a document with a table that flows over pages, resetting from the edit as the
// editing control does, and formatting again gives the layout a fresh run gives.
TEST_F(TdxTableFlowTest, RandomEditsWithATableLayOutIncrementallyAsAFreshLayout) {
  const auto describe = [](TdxDocumentLayout& ALayout) {
    std::string result;
    for (int32_t p = 0; p < ALayout.Pages().Count(); ++p) {
      result += p > 0 ? " || " : "";
      const TdxRowCollection& rows = ALayout.Pages()[p]->GetLastColumn()->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) {
        const TdxRow* row = rows[r];
        result += "@" + std::to_string(row->Bounds().Top) + "," + std::to_string(row->Bounds().Left) +
                  (row->GetCellViewInfo() ? "c" : "") + ":";
        for (int32_t b = 0; b < row->Boxes().Count(); ++b)
          result += std::to_string(row->Boxes()[b]->StartPos().RunIndex) + "." +
                    std::to_string(row->Boxes()[b]->StartPos().Offset) + " ";
      }
    }
    for (TdxTableViewInfo* viewInfo : ViewInfos(ALayout)) {
      result += " T" + std::to_string(viewInfo->TopRowIndex()) + "[";
      for (int32_t position : AnchorPositions(*viewInfo)) result += std::to_string(position) + ",";
      result += "]" + std::to_string(viewInfo->Cells().Count());
    }
    return result;
  };
  // Fixed cells, and cells that take their widths from their content (which each edit changes).
  struct TCase {
    bool ContentWidths;
    uint32_t Seed;
  };
  for (const auto [contentWidths, seed] : {TCase{false, 5}, TCase{false, 13}, TCase{false, 31},
                                           TCase{true, 5}, TCase{true, 13}, TCase{true, 31}}) {
    SCOPED_TRACE(seed);
    SCOPED_TRACE(contentWidths ? "content widths" : "fixed widths");
    std::mt19937 random(seed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    std::vector<String> texts;
    for (int32_t p = 0; p < 14; ++p) texts.push_back(String(static_cast<size_t>(pick(1, 25)), u'a' + p % 6));
    SetParagraphs(texts);
    TdxTable* table = MakeTable(4, 3, 2);
    if (contentWidths) {
      table->SetTableLayout(TdxRichEditTableLayoutType::Autofit);
      table->ForEachCell([](TdxTableCell* ACell) {
        ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
        ACell->Properties()->PreferredWidth()->SetValue(0);
      });
    }
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    int32_t kept = 0;
    for (int32_t step = 0; step < 25; ++step) {
      SCOPED_TRACE(step);
      const int32_t paragraphIndex = pick(0, Main().Paragraphs()->Count() - 1);
      TdxParagraph* paragraph = Paragraph(paragraphIndex);
      const int32_t at = paragraph->LogPosition() + pick(0, paragraph->Length() - 1);
      int32_t changeEnd = at;
      if (pick(0, 2) > 0 || paragraph->Length() < 2) {
        Main().InsertText(at, String(static_cast<size_t>(pick(1, 12)), u'x'));
        changeEnd = at + 1;
      } else {
        const int32_t length = std::min(pick(1, 8), paragraph->EndLogPosition() - at);
        if (length <= 0) continue;
        Main().DeleteContent(at, length, false);
      }
      PlainParagraphs();
      const TdxDocumentModelPosition first =
          TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), at);
      const TdxDocumentModelPosition last = TdxDocumentModelPosition::LogPositionToModelPosition(
          &Main(), std::min(changeEnd, Main().DocumentEndLogPosition()));
      // As the model and the control's change handler do after an edit.
      Main().ResetParagraphs(first.ParagraphIndex(), last.ParagraphIndex());
      for (int32_t p = first.ParagraphIndex(); p <= last.ParagraphIndex(); ++p)
        Paragraph(p)->BoxCollection().InvalidateBoxes();
      TdxDocumentModelPosition from = first;
      run->Controller.ResetFrom(from, false, last);
      if (run->Controller.DroppedPageCount() > 0) ++kept;
      run->Formatter.RestartFromParagraph(from.ParagraphIndex());
      run->Formatter.FormatToEnd();
      const std::string incremental = describe(run->Layout);
      std::unique_ptr<TdxFormattingRun> fresh = FormatFresh();
      ASSERT_EQ(incremental, describe(fresh->Layout));
      EXPECT_TRUE(run->Layout.Pages().Last()->PrimaryFormattingComplete());
    }
    EXPECT_GT(kept, 0);
  }
}

TEST_F(TdxTableFlowTest, ATableInACellLaysOutInsideItAndTheOuterCellGrowsWithIt) {
  SetPage(1000, 1000);
  SetParagraphs({u"o", u"i1", u"i2", u"o2", u"after"});
  TdxTable* inner = MakeTable(1, 2, 1);
  // One outer cell over paragraphs 0 to 3 holds the inner table.
  auto* outer = new TdxTable(&Main(), nullptr, 1, 1);
  Main().TableCellsManager()->InitializeTableCell(outer->FirstRow()->FirstCell(), 0, 3);
  Main().Tables()->Add(outer);
  ASSERT_EQ(inner->NestedLevel(), 1);
  PlainCells(outer, 300);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  EXPECT_EQ(
      PageRows(run->Layout, 0),
      "row (0,0,300,20) | row (0,20,100,40) | row (0,40,100,60) | row (0,60,300,80) | row (0,80,1000,100)");
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 2u);
  const TdxTableViewInfo* outerViewInfo = viewInfos[0]->Table() == outer ? viewInfos[0] : viewInfos[1];
  const TdxTableViewInfo* innerViewInfo = viewInfos[0]->Table() == outer ? viewInfos[1] : viewInfos[0];
  EXPECT_EQ(AnchorPositions(*outerViewInfo), (std::vector<int32_t>{0, 80}));
  EXPECT_EQ(AnchorPositions(*innerViewInfo), (std::vector<int32_t>{20, 40, 60}));
  ASSERT_NE(innerViewInfo->ParentTableCellViewInfo(), nullptr);
  EXPECT_EQ(innerViewInfo->ParentTableCellViewInfo()->TableViewInfo(), outerViewInfo);
  EXPECT_EQ(outerViewInfo->Cells().First()->InnerTables().Count(), 1);
}

TEST_F(TdxTableFlowTest, ARowRestartedAfterItsColumnWasDroppedGoesOnInTheNextColumnOfThePage) {
  // Two columns of 500; pages 10 high hold no text row: the second table row first goes to
  // the second column, is rolled back with that column and goes there again.
  SetPage(1000, 10);
  TdxSectionColumns* columns = Model.GetSection(0)->Columns();
  columns->SetEqualWidthColumns(true);
  columns->SetSpace(0);
  columns->SetColumnCount(2);
  SetParagraphs({u"a", u"b", u"after"});
  MakeTable(0, 2, 1);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const TdxColumnCollection& first = run->Layout.Pages()[0]->Areas()[0]->Columns();
  ASSERT_EQ(first.Count(), 2);
  EXPECT_EQ(first[1]->Bounds().Left, 500);
  ASSERT_EQ(first[1]->Rows().Count(), 1);
  EXPECT_EQ(first[1]->Rows()[0]->Bounds().Left, 500);
  EXPECT_NE(first[1]->Rows()[0]->GetCellViewInfo(), nullptr);
}

namespace {

// An outer cell over paragraphs 0 to 2: a nested table of two rows, then the cell's empty last
// paragraph; the caret at the document start or in that paragraph.
class TdxCellAfterNestedTableTest : public TdxTableFlowTest {
 protected:
  std::vector<int32_t> OuterAnchors(bool ACaretInParagraph) {
    SetPage(1000, 1000);
    SetParagraphs({u"i1", u"i2", u"", u"after"});
    MakeTable(0, 2, 1);
    auto* outer = new TdxTable(&Main(), nullptr, 1, 1);
    Main().TableCellsManager()->InitializeTableCell(outer->FirstRow()->FirstCell(), 0, 2);
    Main().Tables()->Add(outer);
    PlainCells(outer, 300);
    const int32_t at = ACaretInParagraph ? Paragraph(2)->LogPosition() : 0;
    Model.Selection()->SetStart(at);
    Model.Selection()->SetEnd(at);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    for (TdxTableViewInfo* viewInfo : ViewInfos(run->Layout))
      if (viewInfo->Table() == outer) return AnchorPositions(*viewInfo);
    return {};
  }
};

}  // namespace

// The inner table ends at 40; the empty paragraph adds its row only while the caret is in it.
TEST_F(TdxCellAfterNestedTableTest, TheEmptyParagraphEndingTheCellTakesNoHeight) {
  EXPECT_EQ(OuterAnchors(false), (std::vector<int32_t>{0, 40}));
}

TEST_F(TdxCellAfterNestedTableTest, TheEmptyParagraphEndingTheCellShowsItsRowWhileTheCaretIsInIt) {
  EXPECT_EQ(OuterAnchors(true), (std::vector<int32_t>{0, 60}));
}

// Floating objects in tables that run over pages.

namespace {

// The left edge of the first box of each row of a page's cell ACell, by the row's top.
std::vector<std::pair<int32_t, int32_t>> CellRowStarts(TdxDocumentLayout& ALayout, int32_t APage,
                                                       const TdxTableCell* ACell) {
  std::vector<std::pair<int32_t, int32_t>> result;
  const TdxRowCollection& rows = ALayout.Pages()[APage]->GetLastColumn()->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TdxTableCellViewInfo* cell = rows[r]->GetCellViewInfo();
    if (cell && cell->Cell() == ACell && !rows[r]->Boxes().Empty())
      result.emplace_back(rows[r]->Bounds().Top, rows[r]->Boxes().First()->Bounds().Left);
  }
  return result;
}

}  // namespace

// A row whose first cell runs on to the second page: its second cell is laid out on the first
// page after the first cell moved on, and flows around the first page's objects, and its own
// objects stay on the first page.
TEST_F(TdxTableFlowTest, ALaterCellOfARowSplitOverPagesUsesTheObjectsOfThePageItIsOn) {
  SetPage(1000, 100);
  // Eight rows of one 39-character word in the first cell of 400: five on page 1, three on page 2.
  String first;
  for (int32_t w = 0; w < 8; ++w) first += String(39, static_cast<Char>(u'a' + w)) + u" ";
  SetParagraphs({first, u"bbbb bbbb bbbb bbbb bbbb bbbb bbbb bbbb bbbb bbbb bbbb bbbb", u"after"});
  TdxTable* table = MakeTable(0, 1, 2);
  PlainCells(table, 400);
  // Anchored at the first cell's start, placed over the second cell's top left: 0 to 60 high.
  InsertSquareWrappedPicture(Main(), 0, TSize{150, 60}, 400, 0,
                             TdxRichEditShapeRelativeVerticalPosition::Page,
                             TdxRichEditShapeRelativeHorizontalPosition::Page);
  // Anchored in the second cell, placed at the second cell's bottom left on its page.
  InsertSquareWrappedPicture(Main(), Paragraph(1)->LogPosition(), TSize{200, 20}, 400, 80,
                             TdxRichEditShapeRelativeVerticalPosition::Page,
                             TdxRichEditShapeRelativeHorizontalPosition::Page);
  for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) Paragraph(i)->BoxCollection().InvalidateBoxes();
  auto run = std::make_unique<TdxFormattingRun>(Model, Main(), Measurer.get());
  // The page controller tells whenever its layouts are replaced, and the rows follow it.
  TdxPageController& pages = *run->Controller.PageController();
  int32_t objectLayouts = 0, frameLayouts = 0;
  pages.FloatingObjectsLayoutChanged.Subscribe([&] {
    ++objectLayouts;
    EXPECT_EQ(run->Controller.RowsController()->FloatingObjectsLayout(), pages.FloatingObjectsLayout());
  });
  pages.ParagraphFramesLayoutChanged.Subscribe([&] { ++frameLayouts; });
  run->Formatter.FormatToEnd();
  // The second page began with a layout of its own, the second cell went back to the first
  // page's, and the text after the table to the second page's.
  EXPECT_GE(objectLayouts, 3);
  EXPECT_GE(frameLayouts, 1);
  EXPECT_EQ(pages.TablePageFloatingObjectsLayoutCount(), 0);
  ASSERT_EQ(run->Layout.Pages().Count(), 2);
  const TdxPage& page = *run->Layout.Pages()[0];
  ASSERT_EQ(page.FloatingObjects().Count(), 2);
  EXPECT_EQ(page.FloatingObjects()[0]->ExtendedBounds(), (TRect{400, 0, 550, 60}));
  EXPECT_EQ(page.FloatingObjects()[1]->ExtendedBounds(), (TRect{400, 80, 600, 100}));
  EXPECT_TRUE(run->Layout.Pages()[1]->FloatingObjects().Empty());
  // The second cell's rows beside the first picture start right of it.
  const std::vector<std::pair<int32_t, int32_t>> starts = CellRowStarts(run->Layout, 0, Cell(table, 0, 1));
  ASSERT_GE(starts.size(), 3u);
  for (const auto& [top, left] : starts) {
    SCOPED_TRACE(top);
    EXPECT_EQ(left, top < 60 ? 550 : 400);
  }
  // The text after the table flows as on a page of its own: no object of the first page reaches it.
  EXPECT_EQ(PageRowList(run->Layout, 1).back(), "row (0,60,1000,80)");
}

// A fixed table 3 inches wide below a paragraph whose picture leaves a free area beside it: the
// table starts beside the picture when that area is as wide as the table, else below the picture.
TEST_F(TdxTableFlowTest, ATableMovesDownUntilAFreeAreaAsWideAsTheTableRemains) {
  constexpr int32_t inch = 1440;
  struct TCase {
    const char* Name;
    int32_t Free;  // the free area left of the picture
    int32_t Top;   // where the table starts
    int32_t Left;  // where its first cell's text starts
  };
  for (const TCase& c :
       {TCase{"a 2-inch area", 2 * inch, 1001, 0}, TCase{"a 3-inch area", 3 * inch, 20, 0}}) {
    SCOPED_TRACE(c.Name);
    SetPage(6 * inch, 10000);
    SetParagraphs({u"x", u"a", u"b", u"c", u"after"});
    TdxTable* table = MakeTable(1, 1, 3);
    PlainCells(table, inch);
    // Square-wrapped, from the page's top to 1000, from the free area's end to the page's right.
    InsertSquareWrappedPicture(Main(), 0, TSize{6 * inch - c.Free, 1000}, c.Free, 0,
                               TdxRichEditShapeRelativeVerticalPosition::Page,
                               TdxRichEditShapeRelativeHorizontalPosition::Page);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
    ASSERT_EQ(viewInfos.size(), 1u);
    EXPECT_EQ(AnchorPositions(*viewInfos[0]).front(), c.Top);
    const std::vector<std::pair<int32_t, int32_t>> starts = CellRowStarts(run->Layout, 0, Cell(table, 0, 0));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], std::make_pair(c.Top, c.Left));
  }
}

namespace {

// Records, for each restart that an object asks for, whether the table being laid out went on
// (only the rows of its cell were laid out again) or was left.
class TdxTableRestartRecordingController : public TdxPrintLayoutViewDocumentFormattingController {
 public:
  using TdxPrintLayoutViewDocumentFormattingController::TdxPrintLayoutViewDocumentFormattingController;
  void ResetFromTheStartOfRowAtCurrentPage(const TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects,
                                           bool AForceRestart) override {
    TdxTablesController& tables = *RowsController()->TablesController();
    const TdxTablesControllerStateBase* state = tables.State();
    const bool inside = tables.IsInsideTable();
    TdxPrintLayoutViewDocumentFormattingController::ResetFromTheStartOfRowAtCurrentPage(
        AFrom, AKeepFloatingObjects, AForceRestart);
    Restarts.push_back({AFrom.LogPosition(), inside && tables.State() == state});
  }
  struct TRestart {
    int32_t From;
    bool TableWentOn;
  };
  std::vector<TRestart> Restarts;
};

}  // namespace

namespace {

// A row of two cells: four rows of text on the left make it 80 high; the right cell, centred,
// holds the paragraphs from ARightFirst to ARightLast (a nested table among them, if any).
class TdxCentredCellTest : public TdxTableFlowTest {
 protected:
  TdxTable* CentredRow(int32_t ARightFirst, int32_t ARightLast) {
    auto* outer = new TdxTable(&Main(), nullptr, 1, 2);
    Main().TableCellsManager()->InitializeTableCell(outer->FirstRow()->FirstCell(), 0, 3);
    Main().TableCellsManager()->InitializeTableCell(outer->FirstRow()->LastCell(), ARightFirst, ARightLast);
    Main().Tables()->Add(outer);
    PlainCells(outer, 100);
    outer->FirstRow()->LastCell()->SetVerticalAlignment(TdxVerticalAlignment::Center);
    return outer;
  }
  static int32_t RowTop(TdxFormattingRun& ARun, int32_t AParagraph) {
    const TdxRowCollection& rows = ARun.Layout.Pages()[0]->GetLastColumn()->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r)
      if (rows[r]->Paragraph()->Index() == AParagraph) return rows[r]->Bounds().Top;
    return -1;
  }
};

}  // namespace

// A picture anchored in a cell's second paragraph and placed over its first: the restart lays out
// only that cell's rows again, around the picture; the table goes on where it is.
TEST_F(TdxTableFlowTest, APictureOverEarlierRowsOfItsCellRestartsOnlyThatCellsRows) {
  SetPage(1000, 1000);
  SetParagraphs({u"a", u"bbbb bbbb bbbb", u"after"});
  TdxTable* table = MakeTable(0, 2, 1);
  PlainCells(table, 300);
  // The second cell gets a second paragraph, whose picture reaches up over the first one's rows.
  const int32_t end = Paragraph(1)->EndLogPosition() - 1;
  Main().InsertParagraph(end);
  Main().InsertText(end + 1, u"cc");
  PlainParagraphs();
  ASSERT_EQ(Cell(table, 1, 0)->EndParagraphIndex(), 2);
  InsertSquareWrappedPicture(Main(), Paragraph(2)->LogPosition() + 1, TSize{100, 30}, 0, 25,
                             TdxRichEditShapeRelativeVerticalPosition::Page,
                             TdxRichEditShapeRelativeHorizontalPosition::Page);
  for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) Paragraph(i)->BoxCollection().InvalidateBoxes();
  TdxDocumentLayout layout(&Model, std::make_shared<TdxSingleBoxMeasurerProvider>(Measurer.get()));
  TdxTableRestartRecordingController controller(&layout, &Main());
  TdxDocumentFormatter formatter(&controller);
  formatter.FormatToEnd();
  ASSERT_EQ(controller.Restarts.size(), 1u);
  EXPECT_EQ(controller.Restarts[0].From, Paragraph(1)->LogPosition());
  EXPECT_TRUE(controller.Restarts[0].TableWentOn);
  // The first table row stays at the top; both rows of the second cell flow right of the picture
  // (25 to 55).
  EXPECT_EQ(CellRowStarts(layout, 0, Cell(table, 0, 0)), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  EXPECT_EQ(CellRowStarts(layout, 0, Cell(table, 1, 0)),
            (std::vector<std::pair<int32_t, int32_t>>{{20, 100}, {40, 100}}));
  ASSERT_EQ(layout.Pages()[0]->FloatingObjects().Count(), 1);
}

// A picture anchored after a table that reaches up over the table's rows lays out again only the
// text after the table: the table's own rows are not formatted a second time.
TEST_F(TdxTableFlowTest, APictureAfterATableReachingOverItRestartsAfterTheTable) {
  SetPage(1000, 1000);
  SetParagraphs({u"a", u"b", u"after after after after after after after after after after"});
  MakeTable(0, 2, 1);
  // Over the second table row (20 to 40) and the text after the table, anchored inside that text.
  InsertSquareWrappedPicture(Main(), Paragraph(2)->LogPosition() + 2, TSize{100, 50}, 0, 25,
                             TdxRichEditShapeRelativeVerticalPosition::Page,
                             TdxRichEditShapeRelativeHorizontalPosition::Page);
  for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) Paragraph(i)->BoxCollection().InvalidateBoxes();
  TdxDocumentLayout layout(&Model, std::make_shared<TdxSingleBoxMeasurerProvider>(Measurer.get()));
  TdxTableRestartRecordingController controller(&layout, &Main());
  TdxDocumentFormatter formatter(&controller);
  formatter.FormatToEnd();
  ASSERT_EQ(controller.Restarts.size(), 1u);
  EXPECT_EQ(controller.Restarts[0].From, Paragraph(2)->LogPosition());
  // The table's rows keep their places; the text after it starts right of the picture.
  EXPECT_EQ(PageRowList(layout, 0).front(), "row (0,0,100,20)");
  const TdxRowCollection& rows = layout.Pages()[0]->GetLastColumn()->Rows();
  ASSERT_GE(rows.Count(), 3);
  EXPECT_EQ(rows[1]->Bounds().Top, 20);
  EXPECT_EQ(rows[1]->Bounds().Bottom, 40);
  EXPECT_EQ(rows[2]->Bounds().Top, 40);
  EXPECT_EQ(rows[2]->Boxes().First()->Bounds().Left, 100);
}

TEST_F(TdxCentredCellTest, FinalFormattingCentresTheCellsRowsOnceAndForAll) {
  SetPage(1000, 1000);
  SetParagraphs({u"a1", u"a2", u"a3", u"a4", u"b", u"after"});
  CentredRow(4, 4);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(RowTop(*run, 4), 0);
  TdxParagraphFinalFormatter formatter(&run->Layout);
  // 80 available, 20 of content: 30 down; formatting the page again keeps it there.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    formatter.FormatPages(run->Layout.Pages());
    EXPECT_EQ(RowTop(*run, 4), 30);
    EXPECT_EQ(RowTop(*run, 0), 0);  // the left cell is aligned to the top
  }
}

TEST_F(TdxCentredCellTest, ANestedTableIsPartOfTheCentredContentAndMovesWithIt) {
  SetPage(1000, 1000);
  SetParagraphs({u"a1", u"a2", u"a3", u"a4", u"i", u"b", u"after"});
  TdxTable* inner = MakeTable(4, 1, 1);
  TdxTable* outer = CentredRow(4, 5);
  ASSERT_EQ(inner->NestedLevel(), 1);
  ASSERT_EQ(inner->ParentCell(), outer->FirstRow()->LastCell());
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  const TdxTableViewInfo* innerViewInfo = nullptr;
  for (TdxTableViewInfo* viewInfo : ViewInfos(run->Layout))
    if (viewInfo->Table() == inner) innerViewInfo = viewInfo;
  ASSERT_NE(innerViewInfo, nullptr);
  ASSERT_EQ(AnchorPositions(*innerViewInfo), (std::vector<int32_t>{0, 20}));
  TdxParagraphFinalFormatter(&run->Layout).FormatPages(run->Layout.Pages());
  // The nested table's row and the paragraph after it make 40 of content: both go 20 down.
  EXPECT_EQ(RowTop(*run, 4), 20);
  EXPECT_EQ(RowTop(*run, 5), 40);
  EXPECT_EQ(AnchorPositions(*innerViewInfo), (std::vector<int32_t>{20, 40}));
}

// A first row taller than the page (its text pushed down by a cell's top margin, up to the end of
// the range, or a row of exact height) has the page to itself: the next row goes on to the next
// page whole, and the rows of the table nested in its second cell with it, inside the pages'
// columns however many pages they take.
TEST_F(TdxTableFlowTest, ANestedTableInTheRowAfterOneTallerThanThePageGoesOnWithItsRow) {
  struct TCase {
    const char* Name;
    int32_t TopMargin;
    int32_t ExactHeight;
    int32_t NestedRows;
    std::vector<int32_t> Pages;  // of each paragraph's first row
  };
  const TCase cases[] = {
      {"a margin twice the page", 200, 0, 2, {0, 0, 1, 1, 1, 1, 1, 1}},
      {"a margin at the end of the range",
       std::numeric_limits<int32_t>::max(),
       0,
       2,
       {0, 0, 1, 1, 1, 1, 1, 1}},
      {"a row of exact height", 0, 150, 2, {0, 0, 1, 1, 1, 1, 1, 1}},
      {"a margin, the nested table over two pages", 200, 0, 7, {0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    SetPage(1000, 100);
    // a | a2, then b | a nested table of one cell a row and the cell's empty last paragraph,
    // then c | c2.
    std::vector<String> texts = {u"a", u"a2", u"b"};
    for (int32_t r = 0; r < test.NestedRows; ++r) texts.push_back(u"i" + platform::IntToStr(r));
    texts.push_back(u"");
    const int32_t cellEnd = static_cast<int32_t>(texts.size()) - 1;
    for (const char16_t* text : {u"c", u"c2", u"after"}) texts.push_back(text);
    SetParagraphs(texts);
    MakeTable(3, test.NestedRows, 1);
    auto* outer = new TdxTable(&Main(), nullptr, 3, 2);
    const int32_t first[] = {0, 1, 2, 3, cellEnd + 1, cellEnd + 2},
                  last[] = {0, 1, 2, cellEnd, cellEnd + 1, cellEnd + 2};
    for (int32_t c = 0; c < 6; ++c)
      Main().TableCellsManager()->InitializeTableCell(Cell(outer, c / 2, c % 2), first[c], last[c]);
    Main().Tables()->Add(outer);
    PlainCells(outer, 300);
    if (test.TopMargin > 0) {
      TdxMarginUnitBase* margin = Cell(outer, 0, 0)->Properties()->CellMargins()->Top();
      margin->SetType(TdxWidthUnitType::ModelUnits);
      margin->SetValue(test.TopMargin);
    }
    if (test.ExactHeight > 0) {
      TdxHeightUnit* height = outer->Rows()->Items(0)->Properties()->Height();
      height->SetType(TdxHeightUnitType::Exact);
      height->SetValue(test.ExactHeight);
    }
    std::unique_ptr<TdxFormattingRun> run = FormatFresh();
    std::vector<int32_t> pages(static_cast<size_t>(Main().Paragraphs()->Count()), -1);
    for (int32_t p = 0; p < run->Layout.Pages().Count(); ++p) {
      const TdxColumn& column = *run->Layout.Pages()[p]->GetLastColumn();
      for (int32_t r = 0; r < column.Rows().Count(); ++r) {
        const TdxRow& row = *column.Rows()[r];
        const int32_t index = row.Paragraph()->Index();
        if (pages[static_cast<size_t>(index)] < 0) pages[static_cast<size_t>(index)] = p;
        if (index >= 2) {
          EXPECT_GE(row.Bounds().Top, column.Bounds().Top) << "paragraph " << index << " on page " << p;
          EXPECT_LE(row.Bounds().Bottom, column.Bounds().Bottom) << "paragraph " << index << " on page " << p;
        }
      }
    }
    pages.pop_back();  // after the table, on whichever page the table ends
    EXPECT_EQ(pages, test.Pages);
  }
}
