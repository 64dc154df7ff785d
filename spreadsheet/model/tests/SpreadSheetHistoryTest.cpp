/*
 * Drives a spreadsheet's undo history through brackets, loose commands, locks, suspension and
 * limits, and checks which undo and redo steps remain. The commands write to a shared log instead
 * of changing cells, so the log shows the order in which the history called them. Each test gets a
 * fresh spreadsheet with history switched on. Every BeginAction has its EndAction in the same
 * test, and the undo counts are read with the brackets closed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/LocaleScope.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

namespace {

// Records its undo and redo calls; commands with the same key merge when added outside brackets.
class TdxLogCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxLogCommand(std::vector<String>& ALog, String AName, int AKey = 0)
      : FLog(ALog), FName(std::move(AName)), FKey(AKey) {}
  // Key 0 stands for "never merge": two commands with key 0 are incompatible although their keys
  // are equal. The cast gives null for another command class, which also counts as incompatible.
  bool CompatibleWith(const TdxSpreadSheetHistoryCustomCommand& ACommand) const override {
    auto* other = dynamic_cast<const TdxLogCommand*>(&ACommand);
    return other != nullptr && FKey != 0 && other->FKey == FKey;
  }
  void Undo() override { FLog.push_back(u"undo " + FName); }
  void Redo() override { FLog.push_back(u"redo " + FName); }

 private:
  // A reference to the fixture's log, so the calls of all commands land in one list in the order
  // they happen.
  std::vector<String>& FLog;
  String FName;
  int FKey;
};

class TdxHistoryFixture : public ::testing::Test {
 protected:
  // History has to be on before the first Add; with the option off, commands are not recorded.
  TdxHistoryFixture() { SpreadSheet.OptionsBehavior().SetHistory(true); }
  void Add(const String& AName, int AKey = 0) {
    History.AddCommand(std::make_unique<TdxLogCommand>(Log, AName, AKey));
  }
  TdxSpreadSheet SpreadSheet;
  // Bound from SpreadSheet, so it must stay declared after it: members are initialized in
  // declaration order.
  TdxSpreadSheetHistory& History = SpreadSheet.History();
  std::vector<String> Log;
};

}  // namespace

TEST_F(TdxHistoryFixture, BracketCollectsCommandsIntoOneAction) {
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  Add(u"a");
  // The nested bracket makes no action of its own. Both commands join the outer action, which also
  // keeps the outer description.
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryClearCellsAction>);
  Add(u"b");
  History.EndAction();
  History.EndAction();
  ASSERT_EQ(History.UndoActionCount(), 1);
  EXPECT_EQ(History.GetUndoAction(0)->Count(), 2);
  EXPECT_EQ(History.GetUndoAction(0)->GetDescription(), u"Cell Editing");
  // One action means index 0 is the last; an index past it gives null.
  EXPECT_EQ(History.GetUndoAction(1), nullptr);

  // Undo runs the commands backwards and redo runs them forwards, so a command always meets the
  // state it left or found when recorded.
  History.Undo();
  EXPECT_EQ(Log, (std::vector<String>{u"undo b", u"undo a"}));
  History.Redo();
  EXPECT_EQ(Log, (std::vector<String>{u"undo b", u"undo a", u"redo a", u"redo b"}));
}

TEST_F(TdxHistoryFixture, CancelledOrEmptyActionsAreDropped) {
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryAction>);
  Add(u"a");
  // True cancels the bracket: "a" was recorded in it, yet no undo step remains.
  History.EndAction(true);
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryAction>);
  History.EndAction();
  EXPECT_EQ(History.UndoActionCount(), 0);
}

// The redo steps stay through brackets that record nothing (an edit committed unchanged, a dialog
// closed, a save), nested or not, and go with the first bracket or command that changes anything,
// kept or cancelled.
TEST_F(TdxHistoryFixture, RedoStepsOutliveBracketsThatRecordNothing) {
  for (const char16_t* name : {u"a", u"b", u"c"}) {
    History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
    Add(name);
    History.EndAction();
  }
  History.Undo(3);
  ASSERT_EQ(History.RedoActionCount(), 3);
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryFormatCellAction>);
  History.EndAction();
  History.EndAction();
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryAction>);
  History.EndAction(true);
  EXPECT_EQ(History.RedoActionCount(), 3);
  // Puts "a" and "b" back and leaves "c" to redo, so two undo steps exist when the cancelled
  // bracket comes.
  History.Redo(2);
  EXPECT_EQ(History.RedoActionCount(), 1);
  // A change in a cancelled bracket: nothing to redo onto.
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryAction>);
  Add(u"d");
  History.EndAction(true);
  EXPECT_EQ(History.RedoActionCount(), 0);
  EXPECT_EQ(History.UndoActionCount(), 2);
  // And a kept one.
  History.Undo(1);
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryAction>);
  Add(u"e");
  EXPECT_EQ(History.RedoActionCount(), 1);  // still there while the bracket is open
  History.EndAction();
  EXPECT_EQ(History.RedoActionCount(), 0);
  // The undo of "b" left only "a"; with "e" that makes two.
  EXPECT_EQ(History.UndoActionCount(), 2);
}

TEST_F(TdxHistoryFixture, CommandsOutsideBracketsMergeOnlyWhenCompatible) {
  // Gives the actions {a1, a2}, {b} and {c}: key 1 matches key 1, key 2 does not match it, and "c"
  // has key 0.
  Add(u"a1", 1);
  Add(u"a2", 1);
  Add(u"b", 2);
  Add(u"c");
  EXPECT_EQ(History.UndoActionCount(), 3);
  EXPECT_EQ(History.GetUndoAction(0)->Count(), 2);
}

TEST_F(TdxHistoryFixture, NothingIsRecordedWhileLockedOrSwitchedOff) {
  History.Lock();
  Add(u"a");
  EXPECT_EQ(History.UndoActionCount(), 0);
  History.Unlock();
  // Recorded so that the next lock and unlock have something to clear; otherwise a count of 0
  // would prove nothing.
  Add(u"b");
  History.Lock();
  History.Unlock();  // the last unlock clears
  EXPECT_EQ(History.UndoActionCount(), 0);

  SpreadSheet.OptionsBehavior().SetHistory(false);
  Add(u"c");
  EXPECT_EQ(History.UndoActionCount(), 0);
}

// A bracket opened while recording is suspended (upkeep that runs in the middle of an edit) is
// no part of the edit, and the edit's own commands after it still join the edit's action; the
// steps to redo stay.
TEST_F(TdxHistoryFixture, ASuspendedBracketInsideAnActionLeavesTheActionWhole) {
  Add(u"old");
  History.Undo();
  ASSERT_EQ(History.RedoActionCount(), 1);
  // Drops the "undo old" entry, so the comparison at the end sees only the calls of the edit's own
  // commands.
  Log.clear();
  History.Suspend();
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryChangeRowColumnItemAction>);
  Add(u"upkeep alone");
  History.EndAction();
  History.Resume();
  EXPECT_EQ(History.UndoActionCount(), 0);
  EXPECT_EQ(History.RedoActionCount(), 1);

  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  Add(u"a");
  // Suspends in the middle of an open action. The inner bracket must neither close that action nor
  // put "upkeep" into it, so "b" still lands beside "a".
  History.Suspend();
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryChangeRowColumnItemAction>);
  Add(u"upkeep");
  History.EndAction();
  History.Resume();
  Add(u"b");
  History.EndAction();
  ASSERT_EQ(History.UndoActionCount(), 1);
  EXPECT_EQ(History.GetUndoAction(0)->Count(), 2);
  History.Undo();
  EXPECT_EQ(Log, (std::vector<String>{u"undo b", u"undo a"}));
}

TEST_F(TdxHistoryFixture, MaxActionCountDropsTheOldestActions) {
  for (const Char* name : {u"a", u"b", u"c"}) Add(name);
  // The lower limit acts at once on the actions already kept: of a, b and c, "a" goes. Undo(5)
  // then stops after the two that are left.
  SpreadSheet.OptionsBehavior().SetHistoryMaxActionCount(2);
  EXPECT_EQ(History.UndoActionCount(), 2);
  History.Undo(5);
  EXPECT_EQ(Log, (std::vector<String>{u"undo c", u"undo b"}));
  EXPECT_EQ(History.RedoActionCount(), 2);
  Add(u"d");  // a new action forgets what could be redone
  EXPECT_EQ(History.RedoActionCount(), 0);
  // A negative limit is stored as 0.
  History.SetMaxActionCount(-3);
  EXPECT_EQ(History.MaxActionCount(), 0);
}

TEST_F(TdxHistoryFixture, UndoRestoresTheModifiedFlagOfTheAction) {
  SpreadSheet.SetModified(false);
  Add(u"a");
  // The flag was false when "a" was recorded and is raised only afterwards; undo brings back the
  // earlier value.
  SpreadSheet.SetModified(true);
  History.Undo();
  EXPECT_FALSE(SpreadSheet.Modified());
  EXPECT_FALSE(History.InProcess());
}

TEST_F(TdxHistoryFixture, BracketLeftByAnExceptionKeepsWhatWasRecorded) {
  try {
    dxSpreadSheetHistoryActionBracket(&History, &dxHistoryActionFactory<TdxSpreadSheetHistoryAction>, [&] {
      Add(u"a");
      throw std::runtime_error("failed");
    });
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(History.UndoActionCount(), 1);  // the change that happened can still be undone
  // If the exception had left the first bracket open, this one would nest in it and the count
  // could not reach 2.
  dxSpreadSheetHistoryActionBracket(&History, &dxHistoryActionFactory<TdxSpreadSheetHistoryAction>, [&] {
    Add(u"b");
    Add(u"c");
  });
  EXPECT_EQ(History.UndoActionCount(), 2);
}

TEST_F(TdxHistoryFixture, ActionDescriptionsAreLocalized) {
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistorySortingAction>);
  Add(u"a");
  History.EndAction();
  {
    // The description is looked up at each call, not stored with the action: the same action
    // answers in Russian inside this scope and in English after it.
    const TdxLocaleScope russian(1049);
    EXPECT_EQ(History.GetUndoAction(0)->GetDescription(), u"Сортировать ячейки");
  }
  EXPECT_EQ(History.GetUndoAction(0)->GetDescription(), u"Sort Cells");
}

TEST_F(TdxHistoryFixture, InsertCellsActionRefusesStyleCommands) {
  struct StyleCommand : TdxSpreadSheetHistoryCustomCommand {
    bool IsCellStyleCommand() const override { return true; }
  };
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryInsertCellsAction>);
  // The action turns this command away by its IsCellStyleCommand answer. The bracket stays usable,
  // so the one command counted is "a".
  History.AddCommand(std::make_unique<StyleCommand>());
  Add(u"a");
  History.EndAction();
  ASSERT_EQ(History.UndoActionCount(), 1);
  EXPECT_EQ(History.GetUndoAction(0)->Count(), 1);
}
