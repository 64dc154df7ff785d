#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TableViewInfo.h"
#include "richedit/layout/tests/FormattingRun.h"
#include "richedit/layout/tests/LayoutMeasurerDouble.h"
#include "richedit/model/BorderBase.h"
#include "richedit/model/BoxCollection.h"
#include "richedit/model/DocumentLayout.h"
#include "richedit/model/Page.h"
#include "richedit/model/PageArea.h"
#include "richedit/model/ParagraphProperties.h"
#include "richedit/model/Section.h"
#include "richedit/model/SectionColumns.h"
#include "richedit/model/SectionMargins.h"
#include "richedit/model/Selection.h"
#include "richedit/model/Table.h"
#include "richedit/model/TableBorders.h"
#include "richedit/model/TableCellProperties.h"
#include "richedit/model/TableProperties.h"
#include "richedit/model/TableRowProperties.h"
#include "richedit/model/WidthUnit.h"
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
    TdxTable* table = ATable;
    table->SetTableLayout(TdxRichEditTableLayoutType::Fixed);
    table->ForEachCell([AWidth](TdxTableCell* ACell) {
      ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
      ACell->Properties()->PreferredWidth()->SetValue(AWidth);
      TdxTableCellBorders& borders = *ACell->Properties()->Borders();
      for (TdxBorderBase* border : {static_cast<TdxBorderBase*>(borders.LeftBorder()),
                                    static_cast<TdxBorderBase*>(borders.RightBorder()),
                                    static_cast<TdxBorderBase*>(borders.TopBorder()),
                                    static_cast<TdxBorderBase*>(borders.BottomBorder())}) {
        border->SetStyle(TdxBorderLineStyle::None);
        border->SetWidth(0);
      }
      for (TdxMarginUnitBase* margin :
           {ACell->Properties()->CellMargins()->Top(), ACell->Properties()->CellMargins()->Bottom(),
            ACell->Properties()->CellMargins()->Left(), ACell->Properties()->CellMargins()->Right()}) {
        margin->SetType(TdxWidthUnitType::ModelUnits);
        margin->SetValue(0);
      }
    });
    PlainParagraphs();
  }
  TdxTableCell* Cell(TdxTable* ATable, int32_t ARow, int32_t ACell) {
    return ATable->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  std::unique_ptr<TdxFormattingRun> FormatFresh() {
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i)
      Paragraph(i)->BoxCollection().InvalidateBoxes();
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
  // The rows of a page: "top-bottom@left" each, separated by spaces.
  static std::string PageRows(TdxDocumentLayout& ALayout, int32_t APage) {
    std::string result;
    const TdxRowCollection& rows = ALayout.Pages()[APage]->GetLastColumn()->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) {
      if (r > 0) result += " ";
      const TRect& bounds = rows[r]->Bounds();
      result += std::to_string(bounds.Top) + "-" + std::to_string(bounds.Bottom) + "@" +
                std::to_string(bounds.Left);
    }
    return result;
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
  EXPECT_EQ(PageRows(run->Layout, 0), "0-20@0 0-20@100 20-40@100 40-60@0 40-60@100 60-80@0");
  const std::vector<TdxTableViewInfo*> viewInfos = ViewInfos(run->Layout);
  ASSERT_EQ(viewInfos.size(), 1u);
  EXPECT_EQ(AnchorPositions(*viewInfos[0]), (std::vector<int32_t>{0, 40, 60}));
  EXPECT_EQ(viewInfos[0]->Cells().Count(), 4);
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
  EXPECT_EQ(PageRows(run->Layout, 0).substr(PageRows(run->Layout, 0).rfind(' ') + 1), "550-570@0");
}

TEST_F(TdxTableFlowTest, ARowThatDoesNotFitGoesOnOnTheNextPage) {
  // Pages hold five rows; three table rows of two text rows each.
  SetParagraphs({String(20, u'a'), String(20, u'b'), String(20, u'c'), u"after"});
  MakeTable(0, 3, 1);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 2);
  EXPECT_EQ(PageRows(run->Layout, 0), "0-20@0 20-40@0 40-60@0 60-80@0 80-100@0");
  EXPECT_EQ(PageRows(run->Layout, 1), "0-20@0 20-40@0");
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

TEST_F(TdxTableFlowTest, ATableWhoseFirstRowDoesNotFitBelowTextStartsOnTheNextPage) {
  // Five body rows fill the first page; the table's first text row cannot follow them.
  SetParagraphs({u"1", u"2", u"3", u"4", u"5", String(15, u't'), u"after"});
  MakeTable(5, 1, 1);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_EQ(run->Layout.Pages().Count(), 2);
  EXPECT_EQ(PageRows(run->Layout, 0), "0-20@0 20-40@0 40-60@0 60-80@0 80-100@0");
  EXPECT_EQ(PageRows(run->Layout, 1), "0-20@0 20-40@0 40-60@0");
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
  EXPECT_EQ(PageRows(run->Layout, 1), "0-20@0 0-20@100 20-40@100 40-60@0");
}

TEST_F(TdxTableFlowTest, AFirstRowTallerThanAPageIsLaidOutOverflowingItsPageAndTheNextRowMovesOn) {
  // Pages 10 high cannot hold a text row of 20: each table row overflows a page of its own.
  SetPage(1000, 10);
  SetParagraphs({String(15, u'a'), u"b", u"after"});
  MakeTable(0, 2, 1);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh();
  ASSERT_GE(run->Layout.Pages().Count(), 2);
  EXPECT_EQ(PageRows(run->Layout, 0), "0-20@0 20-40@0");
  EXPECT_EQ(PageRows(run->Layout, 1).substr(0, 6), "0-20@0");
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
  for (uint32_t seed : {5u, 13u, 31u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    std::vector<String> texts;
    for (int32_t p = 0; p < 14; ++p) texts.push_back(String(static_cast<size_t>(pick(1, 25)), u'a' + p % 6));
    SetParagraphs(texts);
    MakeTable(4, 3, 2);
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
  EXPECT_EQ(PageRows(run->Layout, 0), "0-20@0 20-40@0 40-60@0 60-80@0 80-100@0");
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
