/*
 * Checks how an object list owns, frees and reports its items, and in which order listeners are
 * called. Items join the list on construction and log their id when destroyed, while listeners log
 * their calls, so the tests read the order of events from plain numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetPersistentObject.h"

namespace {

std::vector<int> gFreed;

class TdxTestItem : public TdxSpreadSheetObjectListItem {
 public:
  TdxTestItem(TdxSpreadSheetObjectList* AOwner, int AId) : TdxSpreadSheetObjectListItem(AOwner), Id(AId) {}
  ~TdxTestItem() override { gFreed.push_back(Id); }
  int Id;
};

class TdxTestList : public TdxSpreadSheetObjectList {
 public:
  using TdxSpreadSheetObjectList::TdxSpreadSheetObjectList;
  // Frees what a test leaves in the list, so items made with a bare new need no delete.
  ~TdxTestList() override { Clear(); }
};

struct TdxRecordingListener : IdxSpreadSheetListener, IdxSpreadSheetSelectionListener {
  TdxRecordingListener(std::vector<int>& ALog, int AId) : Log(ALog), Id(AId) {}
  void DataChanged(TdxCustomSpreadSheet*) override { Log.push_back(Id); }
  // Negated so that one log tells the two notifications apart: id 3 logs 3 for data and -3 for a
  // selection.
  void SelectionChanged(TdxSpreadSheetCustomView*) override { Log.push_back(-Id); }
  std::vector<int>& Log;
  int Id;
};

struct TdxDataOnlyListener : IdxSpreadSheetListener {
  std::function<void()> OnData;
  void DataChanged(TdxCustomSpreadSheet*) override { OnData(); }
};

}  // namespace

TEST(TdxSpreadSheetObjectList, IndexOutsideTheListGivesNone) {
  TdxSpreadSheet spreadSheet;
  TdxTestList list(&spreadSheet);
  new TdxTestItem(&list, 1);
  // With one item only index 0 is valid; 1 equals the count and is the first index past the end.
  for (int32_t index : {-1, 1}) {
    EXPECT_EQ(list.GetItem(index), nullptr);
  }
  EXPECT_TRUE(TdxSpreadSheetInvalidObject::IsLive(list.GetItem(0)));
  EXPECT_FALSE(TdxSpreadSheetInvalidObject::IsLive(nullptr));
}

TEST(TdxSpreadSheetObjectList, FreeingAnItemRemovesItAndReportsAChange) {
  TdxSpreadSheet spreadSheet;
  TdxTestList list(&spreadSheet);
  auto* item = new TdxTestItem(&list, 1);
  new TdxTestItem(&list, 2);
  // Cleared after the items are added, so that only the deletion can account for the flag being
  // set below.
  spreadSheet.SetModified(false);
  int dataChanges = 0;
  spreadSheet.OnDataChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++dataChanges; });
  delete item;
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(dataChanges, 1);
  EXPECT_TRUE(spreadSheet.Modified());
  EXPECT_EQ(static_cast<TdxTestItem*>(list.GetItem(0))->Index(), 0);
}

TEST(TdxSpreadSheetObjectList, ClearFreesLastFirstAndAppliesChangesOnce) {
  TdxSpreadSheet spreadSheet;
  TdxTestList list(&spreadSheet);
  for (int id = 1; id <= 3; ++id) new TdxTestItem(&list, id);
  int dataChanges = 0;
  spreadSheet.OnDataChanged.Subscribe([&](TdxCustomSpreadSheet&) { ++dataChanges; });
  // The log is global, so ids left by items of earlier tests are dropped first.
  gFreed.clear();
  list.Clear();
  EXPECT_EQ(gFreed, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(dataChanges, 1);
}

TEST(TdxSpreadSheetListeners, NotifyFromTheLastToTheFirstSkippingOthers) {
  std::vector<int> log;
  TdxSpreadSheetListeners listeners;
  auto first = std::make_shared<TdxRecordingListener>(log, 1);
  auto dataOnly = std::make_shared<TdxDataOnlyListener>();
  dataOnly->OnData = [&] { log.push_back(9); };
  auto third = std::make_shared<TdxRecordingListener>(log, 3);
  listeners.Add(first);
  listeners.Add(dataOnly);
  listeners.Add(third);
  listeners.NotifyDataChanged(nullptr);
  EXPECT_EQ(log, (std::vector<int>{3, 9, 1}));
  log.clear();
  listeners.NotifySelectionChanged(nullptr);
  // The data-only listener lacks the selection interface and is passed over, so nothing stands
  // between -3 and -1.
  EXPECT_EQ(log, (std::vector<int>{-3, -1}));
}

TEST(TdxSpreadSheetListeners, AListenerMayRemoveItselfWhileNotified) {
  std::vector<int> log;
  TdxSpreadSheetListeners listeners;
  auto first = std::make_shared<TdxRecordingListener>(log, 1);
  auto self = std::make_shared<TdxDataOnlyListener>();
  // A plain pointer: a shared one captured by the listener's own callback would keep the listener
  // alive, and the reset below would not leave the list as sole owner.
  TdxDataOnlyListener* raw = self.get();
  self->OnData = [&] {
    log.push_back(2);
    listeners.Remove(raw);
  };
  listeners.Add(first);
  listeners.Add(self);
  self.reset();  // the list holds the only reference now
  listeners.NotifyDataChanged(nullptr);
  // The listener added last runs first and removes itself; the earlier one must still get its
  // call.
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
  EXPECT_EQ(listeners.Count(), 1);
}
