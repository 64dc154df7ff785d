#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeTableStyles.h"
#include "richedit/api/NativeTables.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"

namespace {

class TdxNativeTablesTest : public apitest::TdxApiTest {
 protected:
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    SetText(u"before\r\nafter");
  }
  std::shared_ptr<TdxNativeTable> AddTable(int32_t ARows, int32_t AColumns) {
    return Document->Tables()->Add(*Document->CreatePosition(7), ARows, AColumns);
  }
};

TEST_F(TdxNativeTablesTest, ATableIsAddedInOneStepWithItsRowsAndCells) {
  const int32_t steps = History().CurrentIndex();
  const auto table = AddTable(2, 3);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  const auto tables = Document->Tables();
  ASSERT_EQ(tables->Count(), 1);
  EXPECT_TRUE(tables->Items(0)->Equals(table.get()));
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(table->Rows(0)->CellCount(), 3);
  EXPECT_EQ(table->NestingLevel(), 0);
  const auto cell = table->Cell(1, 2);
  EXPECT_EQ(cell->Range()->Length(), 1);  // an empty cell: its paragraph mark
  EXPECT_EQ(cell->ContentRange()->Length(), 0);
  const auto found = tables->GetTableCell(*cell->Range()->Start());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Index(), 2);
  EXPECT_EQ(found->Row()->Index(), 1);
  EXPECT_EQ(tables->GetTableCell(*Document->CreatePosition(0)), nullptr);
  EXPECT_EQ(tables->Get(*Document->Range()).size(), 1u);
  EXPECT_EQ(tables->Get(*Document->CreateRange(0, 3)).size(), 0u);
  EXPECT_THROW_MESSAGE(table->Rows(2), platform::OutOfRangeException, u"Argument out of range");
  History().Undo();
  EXPECT_EQ(tables->Count(), 0);
  EXPECT_THROW_MESSAGE(table->RowCount(), platform::InvalidOperationException, u"Error: using deleted table");
}

TEST_F(TdxNativeTablesTest, ANewTableTakesTableSimpleOneWhenTheDocumentHasIt) {
  const auto plain = AddTable(1, 1);
  const auto styles = Document->TableStyles();
  const auto simple = styles->CreateNew();
  simple->SetName(u"Table Simple 1");
  styles->Add(simple);
  Document->Tables()->Delete(0);
  const auto styled = AddTable(1, 1);
  ASSERT_NE(styled->Style(), nullptr);
  EXPECT_EQ(platform::ToUtf8(styled->Style()->Name()), "Table Simple 1");
  // None refused, the style kept.
  EXPECT_THROW_MESSAGE(styled->SetStyle(nullptr), EdxRichEditException,
                       u"'-1' is not a valid value for 'TableStyleIndex'");
  EXPECT_EQ(platform::ToUtf8(styled->Style()->Name()), "Table Simple 1");
}

TEST_F(TdxNativeTablesTest, DeletingTheOnlyRowDeletesTheTableAndRowObjectsFollowTheCount) {
  const auto table = AddTable(3, 2);
  const auto third = table->Rows(2);
  table->DeleteRow(0);
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_THROW_MESSAGE(third->Range(), platform::InvalidOperationException,
                       u"Error: using deleted table row");
  table->DeleteRow(7);  // ignored
  EXPECT_EQ(table->RowCount(), 2);
  const auto cell = table->Cell(0, 1);
  cell->Delete();
  EXPECT_EQ(table->Rows(0)->CellCount(), 1);
  EXPECT_THROW_MESSAGE(cell->Range(), platform::InvalidOperationException,
                       u"Error: using deleted table cell");
  table->Rows(1)->Delete();
  table->Rows(0)->Delete();
  EXPECT_EQ(Document->Tables()->Count(), 0);
  EXPECT_EQ(Text().find("before"), 0u);
  EXPECT_NE(Text().find("after"), std::string::npos);
  const auto appended = AddTable(1, 2)->AppendRow();
  ASSERT_NE(appended, nullptr);
  EXPECT_EQ(appended->Index(), 1);
  EXPECT_TRUE(appended->IsLast());
}

TEST_F(TdxNativeTablesTest, ATableBackgroundPaintsEveryCellInOneStep) {
  const auto table = AddTable(2, 2);
  const int32_t steps = History().CurrentIndex();
  table->SetTableBackgroundColor(0xFF336699);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  EXPECT_EQ(table->TableBackgroundColor(), 0xFF336699u);
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t column = 0; column < 2; ++column)
      EXPECT_EQ(table->Cell(row, column)->BackgroundColor(), 0xFF336699u) << row << "," << column;
  table->Cell(1, 1)->SetBackgroundColor(0xFFFF0000);
  EXPECT_EQ(table->Cell(1, 1)->BackgroundColor(), 0xFFFF0000u);
  EXPECT_EQ(table->Cell(1, 0)->BackgroundColor(), 0xFF336699u);
  History().Undo();
  History().Undo();
  EXPECT_NE(table->Cell(0, 0)->BackgroundColor(), 0xFF336699u);
}

TEST_F(TdxNativeTablesTest, PaddingsAndPreferredWidthsInTheDocumentsUnit) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const auto table = AddTable(1, 2);
  using S = TdxNativePaddingSide;
  using W = TdxRichEditWidthType;
  for (S side : {S::Left, S::Top, S::Right, S::Bottom}) {
    SCOPED_TRACE(static_cast<int>(side));
    const int32_t steps = History().CurrentIndex();
    table->SetPadding(side, 6);
    EXPECT_EQ(History().CurrentIndex(), steps + 1);
    EXPECT_FLOAT_EQ(table->Padding(side), 6);
    table->Cell(0, 1)->SetPadding(side, 3);
    EXPECT_FLOAT_EQ(table->Cell(0, 1)->Padding(side), 3);
  }
  EXPECT_EQ(table->Cell(0, 1)->ModelCell().Properties()->CellMargins()->Left()->Value(), 60);
  table->SetPreferredWidth(W::FiftiethsOfPercent, 80);
  EXPECT_EQ(table->PreferredWidthType(), W::FiftiethsOfPercent);
  EXPECT_FLOAT_EQ(table->PreferredWidth(), 80);
  EXPECT_EQ(table->ModelTable().PreferredWidth().Value(), 4000);
  table->Cell(0, 0)->SetPreferredWidth(W::Fixed, 72);
  EXPECT_EQ(table->Cell(0, 0)->ModelCell().PreferredWidth().Value(), 1440);
  EXPECT_FLOAT_EQ(table->Cell(0, 0)->PreferredWidth(), 72);
  table->SetPreferredWidth(W::Auto, 5);
  EXPECT_FLOAT_EQ(table->PreferredWidth(), 0);
}

TEST_F(TdxNativeTablesTest, WritingOneAttributeOfABorderKeepsTheOthersInForce) {
  const auto table = AddTable(2, 2);
  const auto left = table->Border(TdxNativeBorderSide::Left);
  const TdxRichEditTableBorderLineStyle style = left->LineStyle();
  const float thickness = left->LineThickness();
  const int32_t steps = History().CurrentIndex();
  left->SetLineColor(0xFF00FF00);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  const TdxBorderBase& own = *table->ModelTable().TableProperties()->Borders()->LeftBorder();
  EXPECT_EQ(own.Color(), 0xFF00FF00u);
  EXPECT_EQ(left->LineColor(), 0xFF00FF00u);
  EXPECT_EQ(left->LineStyle(), style);
  EXPECT_FLOAT_EQ(left->LineThickness(), thickness);
  left->SetLineStyle(TdxRichEditTableBorderLineStyle::Double);
  left->SetLineThickness(3);
  EXPECT_EQ(own.Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(own.Width(), 60);
  EXPECT_EQ(left->LineColor(), 0xFF00FF00u);
  History().Undo();
  EXPECT_EQ(own.Style(), TdxBorderLineStyle::Double);
  EXPECT_NE(own.Width(), 60);
  // A cell's own border; a cell has no inside borders.
  const auto cell = table->Cell(1, 1)->Border(TdxNativeBorderSide::Bottom);
  cell->SetLineThickness(1.5f);
  EXPECT_FLOAT_EQ(cell->LineThickness(), 1.5f);
  EXPECT_THROW_MESSAGE(table->Cell(0, 0)->Border(TdxNativeBorderSide::InsideVertical),
                       platform::OutOfRangeException, u"Argument out of range");
}

}  // namespace
