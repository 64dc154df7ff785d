#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Exceptions.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// An item that records how often it was applied and can be told to fail.
class TdxCountingHistoryItem : public TdxHistoryItem {
 public:
  explicit TdxCountingHistoryItem(int& AValue, bool AChangeModified = true)
      : TdxHistoryItem(nullptr), FValue(AValue), FChangeModified(AChangeModified) {}
  bool ChangeModified() const override { return FChangeModified; }
  bool FailRedo = false;
  bool FailUndo = false;

 protected:
  void RedoCore() override {
    if (FailRedo) throw std::runtime_error("redo failed");
    ++FValue;
  }
  void UndoCore() override {
    if (FailUndo) throw std::runtime_error("undo failed");
    --FValue;
  }

 private:
  int& FValue;
  bool FChangeModified;
};

TdxCountingHistoryItem* AddExecuted(TdxDocumentHistory& AHistory, int& AValue, bool AChangeModified = true) {
  auto* item = static_cast<TdxCountingHistoryItem*>(
      AHistory.Add(std::make_unique<TdxCountingHistoryItem>(AValue, AChangeModified)));
  item->Execute();
  return item;
}

}  // namespace

class TdxNotificationIdGeneratorAt : public TdxNotificationIdGenerator {
 public:
  explicit TdxNotificationIdGeneratorAt(int32_t ALastId) : TdxNotificationIdGenerator(ALastId) {}
};

TEST(TdxNotificationIdGenerator, SkipsZeroAndStartsAboveTheMinimum) {
  TdxNotificationIdGenerator generator;
  EXPECT_EQ(generator.GenerateId(), -2147483647);
  EXPECT_EQ(generator.GenerateId(), -2147483646);
  TdxNotificationIdGeneratorAt nearZero(-2);
  EXPECT_EQ(nearZero.GenerateId(), -1);
  EXPECT_EQ(nearZero.GenerateId(), 1);
  TdxNotificationIdGeneratorAt atMaximum(INT32_MAX);
  EXPECT_EQ(atMaximum.GenerateId(), -2147483647);  // wraps without producing 0 or overflowing
  TdxEmptyNotificationIdGenerator empty;
  EXPECT_EQ(empty.GenerateId(), 0);
}

TEST(TdxDocumentHistory, TransactionWithOneItemAddsTheItemAndEmptyAddsNothing) {
  TdxDocumentHistory history(nullptr);
  int value = 0;
  history.BeginTransaction();
  TdxHistoryItem* item = AddExecuted(history, value);
  EXPECT_EQ(history.Count(), 0);
  EXPECT_EQ(history.EndTransaction(), item);
  ASSERT_EQ(history.Count(), 1);
  EXPECT_EQ(history.GetItem(0), item);

  history.BeginTransaction();
  EXPECT_EQ(history.EndTransaction(), nullptr);
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(history.EndTransaction(), nullptr);  // no transaction: nothing
}

TEST(TdxDocumentHistory, NestedTransactionsCommitOneCompositeStep) {
  TdxDocumentHistory history(nullptr);
  int value = 0;
  history.BeginTransaction();
  history.BeginTransaction();
  AddExecuted(history, value);
  AddExecuted(history, value);
  EXPECT_NE(history.EndTransaction(), nullptr);  // still open
  EXPECT_EQ(history.Count(), 0);
  EXPECT_TRUE(history.HasChangesInCurrentTransaction());
  history.EndTransaction();
  ASSERT_EQ(history.Count(), 1);
  EXPECT_NE(dynamic_cast<TdxCompositeHistoryItem*>(history.GetItem(0)), nullptr);
  history.Undo();
  EXPECT_EQ(value, 0);
  history.Redo();
  EXPECT_EQ(value, 2);
}

TEST(TdxDocumentHistory, AddingAfterUndoDiscardsTheRedoItemsAndTheSavedState) {
  TdxDocumentHistory history(nullptr);
  int value = 0;
  AddExecuted(history, value);
  AddExecuted(history, value);
  history.SetModified(false);  // saved after two items
  history.Undo();
  history.Undo();
  EXPECT_TRUE(history.Modified());
  AddExecuted(history, value);
  EXPECT_EQ(history.Count(), 1);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_TRUE(history.Modified());
  history.Undo();
  EXPECT_TRUE(history.Modified());  // the saved state can never come back
}

TEST(TdxDocumentHistory, ModifiedFollowsUndoBackToTheSavedState) {
  TdxDocumentHistory history(nullptr);
  int modifiedChanges = 0;
  history.ModifiedChanged.Subscribe([&] { ++modifiedChanges; });
  int value = 0;
  EXPECT_FALSE(history.Modified());
  AddExecuted(history, value);
  EXPECT_TRUE(history.Modified());
  EXPECT_EQ(modifiedChanges, 1);
  history.Undo();
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(modifiedChanges, 2);

  history.SetModified(false);
  AddExecuted(history, value, false);  // a selection-only change
  EXPECT_FALSE(history.Modified());
  history.SetModified(true);
  history.Undo();
  EXPECT_TRUE(history.Modified());
}

TEST(TdxDocumentHistory, UndoOnEmptyHistoryDoesNothing) {
  TdxDocumentHistory history(nullptr);
  int completed = 0;
  history.OperationCompleted.Subscribe([&] { ++completed; });
  history.Undo();
  history.Redo();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(history.CurrentIndex(), -1);
}

TEST(TdxDocumentHistory, FailedUndoAndRedoKeepTheIndexOnTheLastAppliedItem) {
  TdxDocumentHistory history(nullptr);
  int value = 0;
  AddExecuted(history, value);
  TdxCountingHistoryItem* second = AddExecuted(history, value);
  history.Undo();
  ASSERT_EQ(history.CurrentIndex(), 0);

  second->FailRedo = true;
  EXPECT_THROW(history.Redo(), std::runtime_error);
  EXPECT_EQ(history.CurrentIndex(), 0);  // the failed item was not applied
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(history.IsHistoryDisabled());
  history.Undo();  // reverts the first item, not the one that failed
  EXPECT_EQ(value, 0);
  EXPECT_EQ(history.CurrentIndex(), -1);

  second->FailRedo = false;
  history.Redo();
  history.Redo();
  EXPECT_EQ(value, 2);
  second->FailUndo = true;
  EXPECT_THROW(history.Undo(), std::runtime_error);
  EXPECT_EQ(history.CurrentIndex(), 1);
}

TEST(TdxDocumentHistory, RollBackTakesBackTheStepsAfterAnIndexForGood) {
  TdxDocumentHistory history(nullptr);
  int value = 0;
  AddExecuted(history, value);
  history.SetModified(false);  // saved here
  // What a command that failed half-way committed: one step of two changes, then one more.
  history.BeginTransaction();
  AddExecuted(history, value);
  AddExecuted(history, value);
  history.EndTransaction();
  AddExecuted(history, value);
  ASSERT_EQ(history.CurrentIndex(), 2);
  history.RollBack(0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(history.CurrentIndex(), 0);
  EXPECT_EQ(history.Count(), 1);
  EXPECT_FALSE(history.CanRedo()) << "the half edit came back with Redo";
  EXPECT_FALSE(history.Modified());
  history.Undo();
  EXPECT_EQ(value, 0);

  // Nothing after the index: the steps a user undid before stay to be redone.
  history.RollBack(-1);
  EXPECT_TRUE(history.CanRedo());
  history.Redo();
  EXPECT_EQ(value, 1);

  // An open transaction's changes were made against the document as it is.
  AddExecuted(history, value);
  history.BeginTransaction();
  AddExecuted(history, value);
  EXPECT_THROW(history.RollBack(0), platform::InvalidOperationException);
  history.EndTransaction();
  EXPECT_EQ(value, 3);
}

TEST(TdxDocumentHistory, ItemsAddedWhileDisabledAreNotUndoable) {
  TdxDocumentHistory history(nullptr);
  int value = 0;
  history.DisableHistory();
  AddExecuted(history, value);
  EXPECT_EQ(history.Count(), 0);
  history.EnableHistory();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(value, 1);
}

TEST(TdxEmptyHistory, KeepsItemsButNeverUndoes) {
  TdxEmptyHistory history(nullptr);
  int value = 0;
  int completed = 0;
  history.OperationCompleted.Subscribe([&] { ++completed; });
  history.BeginTransaction();
  AddExecuted(history, value);
  EXPECT_TRUE(history.HasChangesInCurrentTransaction());
  history.EndTransaction();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Modified());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(history.GetNotificationId(), 0);
}

TEST(TdxDisabledHistory, CountsChangesOfTheOpenTransactionOnly) {
  TdxDisabledHistory history(nullptr);
  int value = 0;
  AddExecuted(history, value);
  EXPECT_FALSE(history.HasChangesInCurrentTransaction());
  history.BeginTransaction();
  EXPECT_FALSE(history.HasChangesInCurrentTransaction());
  AddExecuted(history, value);
  EXPECT_TRUE(history.HasChangesInCurrentTransaction());
  history.EndTransaction();
  EXPECT_FALSE(history.HasChangesInCurrentTransaction());
  EXPECT_FALSE(history.CanUndo());
}

TEST(TdxHistoryTransaction, ClosesItsTransactionAndCanSuppressTheNotification) {
  TdxDocumentHistory history(nullptr);
  int completed = 0;
  history.OperationCompleted.Subscribe([&] { ++completed; });
  int value = 0;
  TdxHistoryTransaction::Run(
      &history,
      [&] {
        AddExecuted(history, value);
        AddExecuted(history, value);
      },
      true);
  EXPECT_EQ(history.TransactionLevel(), 0);
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(history.SuppressRaiseOperationComplete());
}

TEST(TdxHistoryTransaction, ForgetsAHistoryDestroyedBeforeIt) {
  auto history = std::make_unique<TdxDocumentHistory>(nullptr);
  bool ran = false;
  // Closing must not touch the freed history.
  TdxHistoryTransaction::Run(history.get(), [&] {
    history.reset();
    ran = true;
  });
  EXPECT_TRUE(ran);
}

// Clearing the history drops the step that typed text folds into: text typed right behind the
// last run afterwards is a step of its own that undo takes away alone.
TEST(TdxDocumentHistory, TypingAfterClearingStartsAStepOfItsOwn) {
  TdxDocumentModel model;
  TdxSimplePieceTable& table = *model.MainPieceTable();
  table.InsertText(0, u"ab");
  model.History()->Clear();
  table.InsertText(2, u"cd");
  ASSERT_TRUE(model.History()->CanUndo());
  model.Undo();
  EXPECT_EQ(PlainText(table), "ab\r");
  model.Redo();
  EXPECT_EQ(PlainText(table), "abcd\r");
}

// A load records steps it never undoes; between its paragraphs it lets them go, so that what it
// keeps stays the size of a paragraph, not of the document. Typing merges must not reach a freed
// step: the text typed after a release joins the run as text, not through the step.
TEST(TdxEmptyHistory, ALoadLetsItsStepsGoBetweenParagraphs) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  model.BeginSetContent();
  auto* history = dynamic_cast<TdxEmptyHistory*>(model.History());
  ASSERT_NE(history, nullptr);
  int32_t mostKept = 0;
  for (int32_t i = 0; i < 200; ++i) {
    const int32_t end = main.DocumentEndLogPosition();
    main.InsertText(end, u"ab");
    model.ReleaseSetContentHistoryItems();
    main.InsertText(end + 2, u"cd");  // where a merge with the freed step would be tried
    main.InsertParagraph(end + 4);
    mostKept = std::max(mostKept, history->KeptItemCount());
    model.ReleaseSetContentHistoryItems();
    EXPECT_EQ(history->KeptItemCount(), 0);
  }
  EXPECT_LT(mostKept, 10);
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_EQ(main.Paragraphs()->Count(), 201);
  EXPECT_EQ(PlainText(main).substr(0, 10), "abcd\rabcd\r");
  ExpectConsistent(main);
}

// Outside a load the steps are undo steps: nothing goes.
TEST(TdxEmptyHistory, UndoStepsStayOutsideALoad) {
  TdxDocumentModel model;
  TdxPieceTable& main = MainOf(model);
  main.InsertText(0, u"one");
  model.ResetMerging();
  main.InsertText(3, u" two");
  const int32_t steps = model.History()->Count();
  model.ReleaseSetContentHistoryItems();
  EXPECT_EQ(model.History()->Count(), steps);
  model.Undo();
  EXPECT_EQ(PlainText(main), "one\r");
  model.Redo();
  EXPECT_EQ(PlainText(main), "one two\r");
}
