#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeTableStyles.h"
#include "richedit/api/NativeTables.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/tables/Table.h"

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
  table->DeleteRow(1);
  table->DeleteRow(0);
  EXPECT_EQ(Document->Tables()->Count(), 0);
  EXPECT_EQ(Text().find("before"), 0u);
  EXPECT_NE(Text().find("after"), std::string::npos);
  const auto appended = AddTable(1, 2)->AppendRow();
  ASSERT_NE(appended, nullptr);
  EXPECT_EQ(appended->Index(), 1);
  EXPECT_TRUE(appended->IsLast());
}

}  // namespace
