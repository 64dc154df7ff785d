#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/AutoCorrectCommand.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SpellCheckerManager.h"

namespace {

class SpellCheckerManagerTest : public ::testing::Test {
 protected:
  SpellCheckerManagerTest() {
    Table().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Table()));
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(FModel.MainPieceTable()); }
  TdxRichEditSpellCheckerManager& Manager() { return *Table().SpellCheckerManager(); }
  TdxDocumentModelPosition At(int32_t ALogPosition) {
    return TdxDocumentModelPosition::LogPositionToModelPosition(&Table(), ALogPosition);
  }
  template <typename TCollection>
  static std::string Describe(const TCollection& ACollection) {
    std::string result;
    for (int32_t i = 0; i < ACollection.Count(); ++i)
      result +=
          "[" + std::to_string(ACollection[i]->Start()) + "," + std::to_string(ACollection[i]->End()) + ")";
    return result;
  }

  TdxDocumentModel FModel;
};

TEST_F(SpellCheckerManagerTest, AfterInitializeTheWholeTextIsUnchecked) {
  Manager().Initialize();
  EXPECT_EQ(Describe(Manager().UncheckedIntervals()),
            "[0," + std::to_string(Table().DocumentEndLogPosition()) + ")");
}

TEST_F(SpellCheckerManagerTest, TypingAtAWordsEndDropsItsErrorAndMarksItsNeighboursUnchecked) {
  Table().InsertText(0, u"one twoo three four");
  Manager().Initialize();
  Manager().PopUncheckedIntervals(At(0), At(Table().DocumentEndLogPosition()));
  ASSERT_EQ(Manager().UncheckedIntervals().Count(), 0);
  Manager().CreateMisspelledInterval(At(4), At(8), TdxSpellingError::seMisspelling);
  Manager().CreateMisspelledInterval(At(15), At(19), TdxSpellingError::seMisspelling);
  // The caret stands where the user types.
  FModel.BeginUpdate();
  FModel.Selection()->SetStart(8);
  FModel.Selection()->SetEnd(8);
  FModel.EndUpdate();
  Table().InsertText(8, u"x");  // "twoox"
  // The error ending at the typing point is gone; the far one moved by the typed character.
  EXPECT_EQ(Describe(Manager().MisspelledIntervals()), "[16,20)");
  // The typed word itself stays out of the unchecked text while the caret is in it: what is
  // unchecked lies around it.
  const std::string unchecked = Describe(Manager().UncheckedIntervals());
  EXPECT_NE(unchecked, "") << unchecked;
  EXPECT_EQ(Manager().ModifiedWordStart(), 4);
  EXPECT_EQ(Manager().ModifiedWordEnd(), 9);
  for (int32_t i = 0; i < Manager().UncheckedIntervals().Count(); ++i) {
    const TdxUncheckedInterval& interval = *Manager().UncheckedIntervals()[i];
    EXPECT_TRUE(interval.End() <= 4 || interval.Start() >= 9) << unchecked;
  }
  // A caret move inside the word changes nothing.
  FModel.BeginUpdate();
  FModel.Selection()->SetStart(6);
  FModel.Selection()->SetEnd(6);
  FModel.EndUpdate();
  EXPECT_EQ(Describe(Manager().UncheckedIntervals()), unchecked);
  EXPECT_EQ(Manager().ModifiedWordStart(), 4);
  // Leaving it ends the tracking: the typed word is unchecked again, to be checked now.
  FModel.BeginUpdate();
  FModel.Selection()->SetStart(0);
  FModel.Selection()->SetEnd(0);
  FModel.EndUpdate();
  EXPECT_EQ(Manager().ModifiedWordStart(), -1);
  EXPECT_EQ(Manager().ModifiedWordEnd(), -1);
  EXPECT_FALSE(Manager().IsListeningToSelection());
  bool wordUnchecked = false;
  for (int32_t i = 0; i < Manager().UncheckedIntervals().Count(); ++i) {
    const TdxUncheckedInterval& interval = *Manager().UncheckedIntervals()[i];
    wordUnchecked = wordUnchecked || (interval.Start() <= 4 && interval.End() >= 9);
  }
  EXPECT_TRUE(wordUnchecked) << Describe(Manager().UncheckedIntervals());
}

TEST_F(SpellCheckerManagerTest, CollectionsKeepTheirRules) {
  Table().InsertText(0, u"alpha beta gamma delta");
  Manager().ClearIntervals();
  TdxUncheckedIntervalCollection& unchecked = Manager().UncheckedIntervals();
  const auto add = [&](int32_t AStart, int32_t AEnd) {
    auto interval = std::make_unique<TdxUncheckedInterval>(&Table());
    interval->SetEndCore(At(AEnd));
    interval->SetStartCore(At(AStart));
    unchecked.Add(std::move(interval));
  };
  add(0, 5);
  add(10, 16);
  add(5, 10);  // touches both: one interval
  EXPECT_EQ(Describe(unchecked), "[0,16)");
  // Obtaining cuts at both bounds and hands out only what lies inside.
  const std::vector<TdxUncheckedInterval*> inside = unchecked.ObtainIntervals(At(3), At(7));
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0]->Start(), 3);
  EXPECT_EQ(inside[0]->End(), 7);
  EXPECT_EQ(Describe(unchecked), "[0,3)[3,7)[7,16)");
  // An end at position 0 looks up position 0.
  EXPECT_EQ(unchecked.ObtainIntervals(At(0), At(0)).size(), 1u);

  // A repeated word starting exactly at the range's start is kept.
  Manager().CreateMisspelledInterval(At(6), At(10), TdxSpellingError::seRepeating);
  Manager().CreateMisspelledInterval(At(11), At(16), TdxSpellingError::seMisspelling);
  Manager().CreateMisspelledInterval(At(11), At(16), TdxSpellingError::seMisspelling);  // equal: dropped
  EXPECT_THROW(Manager().CreateMisspelledInterval(At(12), At(14), TdxSpellingError::seMisspelling),
               std::exception);
  Manager().RemoveMisspelledIntervals(6, 16);
  EXPECT_EQ(Describe(Manager().MisspelledIntervals()), "[6,10)");

  TdxIgnoredList& ignored = Manager().IgnoredList();
  ignored.Add(u"Colour");
  ignored.Add(u"colour");
  EXPECT_TRUE(ignored.Contains(u"COLOUR"));
  EXPECT_TRUE(ignored.Remove(u"colour"));
  EXPECT_TRUE(ignored.Contains(u"colour"));  // added twice, removed once
  EXPECT_TRUE(ignored.Remove(u"colour"));
  EXPECT_FALSE(ignored.Contains(u"colour"));
}

TEST_F(SpellCheckerManagerTest, DeletedTextTakesItsErrorsWithIt) {
  Table().InsertText(0, u"visible words here");
  Manager().Initialize();
  Manager().PopUncheckedIntervals(At(0), At(Table().DocumentEndLogPosition()));
  // Deleting text removes errors inside it before the change is passed on.
  Manager().CreateMisspelledInterval(At(8), At(13), TdxSpellingError::seMisspelling);
  Table().DeleteContent(8, 6, false);
  EXPECT_EQ(Manager().MisspelledIntervals().Count(), 0);
  EXPECT_GT(Manager().UncheckedIntervals().Count(), 0);
}

TEST_F(SpellCheckerManagerTest, EditsInHiddenOrProtectedTextLeaveTheUncheckedTextAlone) {
  // "visible " "hidden" " words", the middle run hidden.
  Table().InsertText(0, u"visible ");
  FModel.ResetMerging();
  Table().InsertText(8, u"hidden");
  FModel.ResetMerging();
  Table().InsertText(14, u" words");
  ASSERT_GE(Table().Runs()->Count(), 4);
  static_cast<TdxTextRunBase*>(Table().Runs()->GetItem(1))->SetHidden(true);
  Manager().Initialize();
  Manager().PopUncheckedIntervals(At(0), At(Table().DocumentEndLogPosition()));
  Manager().ResetModifiedWord();  // the setup's own typing is done with

  // Typing inside the hidden word marks nothing unchecked and tracks no word.
  Table().InsertText(10, u"x");

  EXPECT_EQ(Describe(Manager().UncheckedIntervals()), "");
  EXPECT_EQ(Manager().ModifiedWordStart(), -1);

  // A word being typed in visible text stops being tracked at an edit in hidden text, and is
  // unchecked then, so that it is checked as finished.
  FModel.BeginUpdate();
  FModel.Selection()->SetStart(7);
  FModel.Selection()->SetEnd(7);
  FModel.EndUpdate();
  Table().InsertText(7, u"s");  // "visibles"
  ASSERT_EQ(Manager().ModifiedWordStart(), 0);
  Manager().PopUncheckedIntervals(At(0), At(Table().DocumentEndLogPosition()));
  Table().InsertText(12, u"y");
  EXPECT_EQ(Manager().ModifiedWordStart(), -1);
  EXPECT_EQ(Manager().ModifiedWordEnd(), -1);
  ASSERT_GT(Manager().UncheckedIntervals().Count(), 0);
  EXPECT_EQ(Manager().UncheckedIntervals()[0]->Start(), 0);

  // Under read-only protection no range without a permission is editable: typing there leaves
  // the unchecked text as it was.
  Manager().PopUncheckedIntervals(At(0), At(Table().DocumentEndLogPosition()));
  FModel.ProtectionProperties()->SetProtectionType(TdxDocumentProtectionType::ReadOnly);
  FModel.ProtectionProperties()->SetEnforceProtection(true);
  Table().InsertText(2, u"z");
  EXPECT_EQ(Describe(Manager().UncheckedIntervals()), "");
  FModel.ProtectionProperties()->SetEnforceProtection(false);
  Table().InsertText(2, u"z");
  EXPECT_NE(Describe(Manager().UncheckedIntervals()), "");
}

// Random typing, deleting and undo: the three sets stay sorted, never overlap and lie inside the
// text after every step.
TEST_F(SpellCheckerManagerTest, RandomEditsKeepTheSetsSortedAndInsideTheText) {
  for (const uint32_t seed : {3u, 17u, 41u}) {
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    table.SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&table));
    TdxRichEditSpellCheckerManager& manager = *table.SpellCheckerManager();
    table.InsertText(0, u"the quick brown fox\rjumps over the lazy dog");
    manager.Initialize();
    std::mt19937 random(seed);
    const auto pick = [&](int32_t AFrom, int32_t ATo) {
      return std::uniform_int_distribution<int32_t>(AFrom, ATo)(random);
    };
    const auto check = [&](const auto& ACollection, const char* AName) {
      int32_t previousEnd = 0;
      for (int32_t i = 0; i < ACollection.Count(); ++i) {
        const auto& interval = *ACollection[i];
        ASSERT_LE(previousEnd, interval.Start()) << AName << " seed " << seed;
        ASSERT_LE(interval.Start(), interval.End()) << AName << " seed " << seed;
        ASSERT_LE(interval.End(), table.DocumentEndLogPosition() + 1) << AName << " seed " << seed;
        previousEnd = interval.End();
      }
    };
    for (int32_t step = 0; step < 150; ++step) {
      const int32_t end = table.DocumentEndLogPosition();
      const int32_t kind = pick(0, 9);
      if (kind < 4) {
        table.InsertText(pick(0, end), kind == 0 ? u" " : u"ab");
      } else if (kind < 6 && end > 2) {
        const int32_t at = pick(0, end - 2);
        table.DeleteContent(at, pick(1, std::min(4, end - at)), false);
      } else if (kind < 7) {
        table.InsertParagraph(pick(0, end));
      } else if (kind < 8 && model.History()->CanUndo()) {
        model.History()->Undo();
      } else if (kind < 9) {
        // The checker finds an error in what is still unchecked.
        std::vector<std::unique_ptr<TdxUncheckedInterval>> taken =
            manager.PopUncheckedIntervals(TdxDocumentModelPosition::LogPositionToModelPosition(&table, 0),
                                          TdxDocumentModelPosition::FromDocumentEnd(&table));
        for (const auto& interval : taken)
          if (interval->End() - interval->Start() >= 2 &&
              manager.MisspelledIntervals().FindInterval(interval->Start(), interval->End()) == nullptr)
            manager.CreateMisspelledInterval(interval->Interval().Start(), interval->Interval().End(),
                                             TdxSpellingError::seMisspelling);
      } else if (model.History()->CanRedo()) {
        model.History()->Redo();
      }
      check(manager.MisspelledIntervals(), "misspelled");
      check(manager.UncheckedIntervals(), "unchecked");
      check(manager.IgnoredList(), "ignored");
    }
  }
}

struct TCountingRule : IdxSpellCheckerAutoCorrectCustomRule {
  int Undone = 0;
  void CorrectionUndone() override { ++Undone; }
};

TEST(AutoCorrectCommand, AReplacementIsOneUndoStepThatTellsItsRule) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"I saw teh cat");
  model.History()->Clear();
  auto rule = std::make_shared<TCountingRule>();
  ApplyAutoCorrect(table, 6, 3, u"the", rule);
  const auto text = [&] { return table.GetPlainText(0, table.DocumentEndLogPosition()); };
  EXPECT_EQ(text(), u"I saw the cat");
  EXPECT_EQ(model.History()->Count(), 1);
  model.History()->Undo();
  EXPECT_EQ(text(), u"I saw teh cat");
  EXPECT_EQ(rule->Undone, 1);
  model.History()->Redo();
  EXPECT_EQ(text(), u"I saw the cat");
  EXPECT_THROW(ApplyAutoCorrect(table, 6, 999, u"x", rule), std::exception);
  EXPECT_EQ(text(), u"I saw the cat");
}

}  // namespace
