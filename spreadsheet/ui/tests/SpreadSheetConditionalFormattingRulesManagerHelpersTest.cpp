#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingRulesManagerHelpers.h"

namespace {

using TManager = TdxSpreadSheetConditionalFormattingRulesManagerDialogHelper;
using TRanked = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;

class TCfManagerHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { Book.OptionsBehavior().SetHistory(true); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetConditionalFormatting& Rules() { return Sheet().ConditionalFormatting(); }
  // Each rule is told apart by its rank value.
  TRanked* AddRanked(int32_t AId, const TRect& AArea) {
    auto* rule = Rules().Add<TRanked>(AArea);
    rule->SetValue(AId);
    return rule;
  }
  std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < Rules().RuleCount(); ++i) {
      auto* rule = dynamic_cast<TRanked*>(Rules().GetRule(i));
      ids.push_back(rule != nullptr ? rule->Value() : -1);
    }
    return ids;
  }
  static int32_t IdOf(const TManager::TRuleInfo& AInfo) { return static_cast<TRanked*>(AInfo.Rule)->Value(); }
  TdxSpreadSheet Book;
};

// A random walk of moves, deletes, clones, area edits and applies; after every apply the sheet's
// order equals the dialog's, each apply is one undo step, and what was not applied goes.
TEST_F(TCfManagerHelperTest, RandomEditsApplyAsTheDialogShowsThem) {
  std::mt19937 random(81);
  for (int round = 0; round < 20; ++round) {
    Rules().Clear();
    Book.History().Clear();
    for (int32_t id = 1; id <= 5; ++id) AddRanked(id, TRect{id, id, id + 1, id + 1});
    Book.History().Clear();
    std::vector<std::vector<int32_t>> applied{Ids()};
    int32_t nextId = 100;
    {
      TManager manager(Rules());
      for (int step = 0; step < 25; ++step) {
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < manager.Count(); ++i) shown.push_back(IdOf(manager.Items(i)));
        const int32_t count = manager.Count();
        const int kind = static_cast<int>(random() % 5);
        if (count == 0 || kind == 0) {
          TRanked* clone =
              count > 0
                  ? static_cast<TRanked*>(manager.Items(static_cast<int32_t>(random() % count)).Rule->Clone())
                  : Rules().Add<TRanked>(TRect{0, 0, 0, 0});
          clone->SetValue(nextId);
          manager.Add(clone);
          shown.push_back(nextId++);
        } else if (kind == 1) {
          const auto index = static_cast<int32_t>(random() % count);
          manager.Delete(&manager.Items(index));
          shown.erase(shown.begin() + index);
        } else if (kind == 2) {
          const auto from = static_cast<int32_t>(random() % count);
          const auto to = static_cast<int32_t>(random() % count);
          const bool after = random() % 2 == 0;
          manager.MoveTo(&manager.Items(from), &manager.Items(to), after);
          if (from != to) {
            const int32_t id = shown[static_cast<size_t>(from)];
            const int32_t target = shown[static_cast<size_t>(to)];
            shown.erase(shown.begin() + from);
            const auto at = std::find(shown.begin(), shown.end(), target) - shown.begin() + (after ? 1 : 0);
            shown.insert(shown.begin() + at, id);
          }
        } else if (kind == 3) {
          const auto index = static_cast<int32_t>(random() % count);
          manager.SetAreas(&manager.Items(index), {TRect{9, step, 9, step}});
          EXPECT_EQ(manager.Items(index).Rule->Area(), (TRect{9, step, 9, step}));
        } else {
          // An apply that changes nothing in the end (a rule moved and moved back) leaves no
          // undo step; any other makes exactly one.
          const int32_t steps = Book.History().UndoActionCount();
          manager.ApplyChanges();
          if (Book.History().UndoActionCount() != steps) {
            EXPECT_EQ(Book.History().UndoActionCount(), steps + 1);
            applied.push_back(shown);
          } else {
            EXPECT_EQ(shown, applied.back());
          }
          EXPECT_FALSE(manager.HasChanges());
          EXPECT_EQ(Ids(), applied.back()) << "round " << round << " step " << step;
        }
        std::vector<int32_t> now;
        for (int32_t i = 0; i < manager.Count(); ++i) now.push_back(IdOf(manager.Items(i)));
        ASSERT_EQ(now, shown) << "round " << round << " step " << step;
      }
    }
    // Closing without a last apply keeps what was applied.
    EXPECT_EQ(Ids(), applied.back()) << "round " << round;
    ASSERT_EQ(Book.History().UndoActionCount(), static_cast<int32_t>(applied.size()) - 1);
    for (size_t i = applied.size() - 1; i > 0; --i) {
      Book.History().Undo();
      EXPECT_EQ(Ids(), applied[i - 1]) << "round " << round << " undo to " << i - 1;
    }
  }
}

TEST_F(TCfManagerHelperTest, StopIfTrueOnlyForStyleBasedRulesAndDeletesWaitForApply) {
  auto* styled = AddRanked(1, TRect{0, 0, 0, 0});
  Rules().Add<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(TRect{0, 0, 0, 0});
  Book.History().Clear();
  {
    TManager manager(Rules());
    EXPECT_TRUE(manager.Items(0).StopIfTrueSupported);
    EXPECT_FALSE(manager.Items(1).StopIfTrueSupported);
    manager.Items(0).StopIfTrue = true;
    manager.SetHasChanges(true);
    manager.Delete(&manager.Items(1));
    EXPECT_EQ(Rules().RuleCount(), 2);  // freed only on apply
    manager.ApplyChanges();
    EXPECT_EQ(Rules().RuleCount(), 1);
    EXPECT_TRUE(styled->StopIfTrue());
  }
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  {
    TManager manager(Rules());
    manager.Delete(&manager.Items(0));
  }  // not applied: the rule stays
  EXPECT_EQ(Rules().RuleCount(), 1);
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
}

TEST_F(TCfManagerHelperTest, RemoveSelectionRulesOfClassTakesTheBaseClassAndExactAreasOnly) {
  Sheet().Selection().Clear();
  Sheet().Selection().Add(TRect{1, 1, 2, 2}, {}, 1, 1);
  Rules().Add<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(TRect{1, 1, 2, 2});
  Rules().Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(TRect{1, 1, 2, 2});
  auto* larger = Rules().Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(TRect{1, 1, 3, 3});
  auto* other = Rules().Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(TRect{1, 1, 2, 2});
  RemoveSelectionRulesOfClass<TdxSpreadSheetConditionalFormattingRuleCustomColorScale>(Sheet());
  ASSERT_EQ(Rules().RuleCount(), 2);
  EXPECT_EQ(Rules().GetRule(0), larger);
  EXPECT_EQ(Rules().GetRule(1), other);
}

}  // namespace
