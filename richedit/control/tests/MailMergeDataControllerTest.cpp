/*
 * Checks how the mail merge data adapter walks a small in-memory record set, looks up columns and
 * announces changes. Each test makes its own adapter and, apart from the one without records,
 * binds it to the two rows built by Records().
 */
#include <gtest/gtest.h>

#include <memory>

#include "richedit/model/document/MailMergeDataService.h"

namespace {

// Each call makes a new set, so a test that needs the same records twice has to keep the pointer.
std::shared_ptr<TdxMailMergeMemoryRecordSet> Records() {
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"Name", u"City"});
  records->AddRecord({platform::Variant(String(u"Anna")), platform::Variant(String(u"Riga"))});
  records->AddRecord({platform::Variant(String(u"Boris")), platform::Variant(String(u"Tver"))});
  return records;
}

}  // namespace

TEST(TdxRichEditDataControllerAdapter, SelectedRecordsMergeTheCurrentRecordOnly) {
  TdxRichEditDataControllerAdapter adapter;
  adapter.SetDataSource(Records());
  adapter.SetMergeRecords(TdxRichEditMergeRecords::Selected);
  EXPECT_TRUE(adapter.First());
  EXPECT_FALSE(adapter.Next());
  adapter.SetMergeRecords(TdxRichEditMergeRecords::All);
  EXPECT_TRUE(adapter.First());
  EXPECT_TRUE(adapter.Next());
  // The column is "City" but is found as "city", so case does not matter. The value shows that
  // Next moved on to the second row.
  EXPECT_EQ(adapter.GetCurrentRowValue(adapter.GetColumnIndex(u"city")).AsString(), u"Tver");
  EXPECT_FALSE(adapter.Next());
}

TEST(TdxRichEditDataControllerAdapter, AColumnTheRecordsLackIsRememberedOnce) {
  TdxRichEditDataControllerAdapter adapter;
  adapter.SetDataSource(Records());
  EXPECT_EQ(adapter.GetColumnIndex(u"Street"), -1);
  // The second lookup fails like the first but must not add the name again.
  EXPECT_EQ(adapter.GetColumnIndex(u"Street"), -1);
  ASSERT_EQ(adapter.ComplexColumnNames().size(), 1u);
  EXPECT_EQ(adapter.ComplexColumnNames()[0], u"Street");
}

TEST(TdxRichEditDataControllerAdapter, WithoutRecordsNothingIsReady) {
  TdxRichEditDataControllerAdapter adapter;
  EXPECT_FALSE(adapter.IsReady());
  EXPECT_TRUE(adapter.GetColumnNames().empty());
  EXPECT_EQ(adapter.RecordCount(), 0);
  EXPECT_EQ(adapter.ActiveRecord(), -1);
}

TEST(TdxRichEditDataControllerAdapter, BindingAndMovingAreAnnounced) {
  TdxRichEditDataControllerAdapter adapter;
  int sources = 0;
  int rows = 0;
  adapter.DataSourceChanged.Subscribe([&] { ++sources; });
  adapter.CurrentRowChanged.Subscribe([&] { ++rows; });
  const auto records = Records();
  adapter.SetDataSource(records);
  adapter.SetDataSource(records);  // the same records: nothing
  EXPECT_EQ(sources, 1);
  adapter.First();
  adapter.Next();
  EXPECT_EQ(rows, 2);
  adapter.SetDataSource(nullptr);
  // The first binding and the unbinding count; binding the same pointer again does not.
  EXPECT_EQ(sources, 2);
}
