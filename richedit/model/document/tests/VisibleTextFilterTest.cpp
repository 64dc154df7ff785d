#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxVisibleTextFilterTest : public ::testing::Test {
 protected:
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // "ab{cd}ef›gh": runs ab|{|cd|}|ef|›|gh|¶, code 1..3, result 4..5.
  TdxField* FieldWithResult() {
    Main().InsertText(0, u"abcdefgh");
    TdxField* field = Main().CreateFieldWithResult(2, 4, 2);
    field->SetIsCodeView(false);
    return field;
  }
  std::string Visible(const TdxVisibleTextFilterBase& AFilter) {
    std::string result;
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i) result += AFilter.IsRunVisible(i) ? '1' : '0';
    return result;
  }
  TdxDocumentModel Model;
};

// The filter's own answer for a run's hidden formatting, which it may give without merging it.
class TdxHiddenRunProbe : public TdxVisibleOnlyTextFilter {
 public:
  using TdxVisibleOnlyTextFilter::IsRunHidden;
  using TdxVisibleOnlyTextFilter::TdxVisibleOnlyTextFilter;
};

using TdxRunHiddenModifier = TdxRunCharacterPropertyModifier<bool, &IdxCharacterProperties::Hidden,
                                                             &IdxCharacterProperties::SetHidden>;

}  // namespace

TEST_F(TdxVisibleTextFilterTest, FieldsShowTheirCodeOrTheirResult) {
  TdxField* field = FieldWithResult();
  TdxVisibleTextFilter filter(&Main());
  EXPECT_EQ(Visible(filter), "10001011");  // the code and the result end mark are hidden
  // From before the field one step right passes the code and the first result character.
  EXPECT_EQ(filter.GetNextVisibleLogPosition(2, true), 7);
  // Back again: before the field, never inside its hidden code.
  EXPECT_EQ(filter.GetPrevVisibleLogPosition(7, true), 2);
  EXPECT_EQ(filter.GetPrevVisibleLogPosition(7, false), 6);
  field->SetIsCodeView(true);
  EXPECT_EQ(Visible(filter), "11110011");
  EXPECT_EQ(filter.Clone(&Main())->IsRunVisible(2), true);
}

TEST_F(TdxVisibleTextFilterTest, HiddenTextByFilterAndFormattingMarks) {
  Main().InsertText(0, u"abc");
  Main().InsertText(0, u"x");  // "x" then "abc" merge into one run: split by hiding the first char
  static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(0))->SetHidden(true);
  TdxVisibleTextFilter shown(&Main());
  TdxVisibleOnlyTextFilter only(&Main());
  TdxEmptyTextFilter empty(&Main());
  const std::string hidden = Visible(shown);
  EXPECT_EQ(hidden.front(), '0');
  EXPECT_EQ(hidden.back(), '1');  // the last run always stays
  EXPECT_EQ(Visible(empty).front(), '1');
  Model.FormattingMarkVisibilityOptions()->SetShowHiddenText(true);
  EXPECT_EQ(Visible(shown).front(), '1');
  EXPECT_EQ(Visible(only).front(), '0');
  // Moving left from 1 over hidden text stops at 0.
  EXPECT_EQ(only.GetPrevVisibleLogPosition(1, false), 0);
  EXPECT_EQ(only.GetVisibleLogPosition(only.GetModelPosition(0)), Main().GetRunLogPosition(1));
}

TEST_F(TdxVisibleTextFilterTest, CellMarksStayAndMergedContinuationsHide) {
  FillParagraphs(Model, 6);
  TdxTable* table = Main().ConvertParagraphsToTable(0, 2, 2);
  TdxTableCell* last = table->FirstRow()->LastCell();
  const int32_t mark = Main().Paragraphs()->GetItem(last->EndParagraphIndex())->LastRunIndex();
  static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(mark))->SetHidden(true);
  TdxVisibleOnlyTextFilter filter(&Main());
  EXPECT_EQ(filter.IsRunVisibleCore(mark), TdxRunVisibility::ForceVisible);
  EXPECT_TRUE(filter.IsRunVisible(mark));
  TdxTableCell* below = table->Rows()->Items(1)->FirstCell();
  table->FirstRow()->FirstCell()->SetVerticalMerging(TdxMergingState::Restart);
  below->SetVerticalMerging(TdxMergingState::Continue);
  const int32_t continued = Main().Paragraphs()->GetItem(below->EndParagraphIndex())->LastRunIndex();
  EXPECT_EQ(filter.IsRunVisibleCore(continued), TdxRunVisibility::Hidden);
  // A caret on that mark moves on.
  const int32_t at = Main().GetRunLogPosition(continued);
  EXPECT_GT(filter.GetNextVisibleLogPosition(at - 1, false), at);
}

// The filter answers "not hidden" without merging a run's formatting while no merged formatting
// of the document hides text. Random edits (text, paragraphs, deletions, bold, hidden on and
// off, undo and redo) check after every step that its answer is the run's own, and that the
// cache's fact is what its items say.
TEST(TdxVisibleTextFilterHiddenRuns, AnswerAsTheRunsFormattingThroughEditsUndoAndRedo) {
  ForEachRandomSeed({1, 2, 3, 4}, [](uint32_t ASeed) {
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxCharacterFormattingInfoCache& merged = *model.Cache()->MergedCharacterFormattingInfoCache();
    TdxHiddenRunProbe filter(&table);
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    table.InsertText(0, u"alpha beta gamma delta epsilon zeta eta theta iota kappa");
    const auto check = [&] {
      bool anyHidden = false;
      for (int32_t i = 0; i < merged.Count(); ++i) anyHidden = anyHidden || merged.GetItem(i).Hidden();
      ASSERT_EQ(merged.HasHiddenItems(), anyHidden);
      for (int32_t i = 0; i < table.Runs()->Count(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        auto* run = static_cast<TdxTextRunBase*>(table.Runs()->GetItem(i));
        // Asked first, a run whose merged formatting is stale goes the long way; asked again, the
        // short one is taken where it can be.
        const bool first = filter.IsRunHidden(i);
        EXPECT_EQ(first, run->Hidden());
        EXPECT_EQ(filter.IsRunHidden(i), run->Hidden());
      }
    };
    int32_t hiddenEdits = 0;
    const auto edit = [&](int32_t AStep, bool AMayHide) {
      const int32_t end = table.DocumentEndLogPosition();
      const int32_t at = pick(0, std::max(0, end - 1));
      switch (pick(0, AMayHide ? 7 : 4)) {
        case 0:
          table.InsertText(at, AStep % 4 == 0 ? u"more words here " : u"y");
          break;
        case 1:
          table.InsertParagraph(at);
          break;
        case 2:
          if (end - at > 3) table.DeleteContent(at, pick(1, 12), false);
          break;
        case 3: {
          TdxRunFontBoldModifier bold(AStep % 2 == 0);
          if (end - at > 4) table.ApplyCharacterFormatting(at, pick(1, 8), bold);
          break;
        }
        case 4:
          if (model.History()->CanUndo()) model.Undo();
          break;
        case 5:
          if (model.History()->CanRedo()) model.Redo();
          break;
        default: {
          TdxRunHiddenModifier hidden(pick(0, 2) != 0);
          if (end - at > 4) {
            table.ApplyCharacterFormatting(at, pick(1, 8), hidden);
            ++hiddenEdits;
          }
          break;
        }
      }
    };
    // Without hidden text anywhere the fact stays false, so every answer takes the short way.
    if (!RunRandomSteps(30, [&](int32_t AStep) {
          edit(AStep, false);
          check();
          ASSERT_FALSE(merged.HasHiddenItems());
        }))
      return;
    if (!RunRandomSteps(60, [&](int32_t AStep) {
          edit(AStep, true);
          check();
        }))
      return;
    EXPECT_GT(hiddenEdits, 0);
    EXPECT_TRUE(merged.HasHiddenItems());
    if (!UndoStepByStep(model, [&](int32_t) { check(); })) return;
    RedoStepByStep(model, [&](int32_t) { check(); });
  });
}

// The steps over hidden runs jump over a field's hidden part whole. Random fields over several
// paragraphs (nested, some left showing their code, some runs hidden by formatting) check every
// step of every filter kind against the run-by-run walk of its own IsRunVisible.
TEST(TdxVisibleTextFilterSteps, JumpsOverHiddenFieldPartsLandWhereRunByRunWalksDo) {
  ForEachRandomSeed({1, 2, 3, 4, 5, 6}, [](uint32_t ASeed) {
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    FillParagraphs(model, 24);
    // Fields at random places; a range that would cut another field is refused and skipped.
    int32_t depth = 0;
    for (int32_t attempt = 0; attempt < 200; ++attempt) {
      const int32_t end = table.DocumentEndLogPosition();
      const int32_t start = pick(0, end - 2);
      const int32_t codeEnd = pick(start + 1, std::min(end - 1, start + 40));
      const int32_t result = pick(0, std::min(end - codeEnd - 1, 12));
      try {
        TdxField* field = table.CreateFieldWithResult(start, codeEnd, result);
        field->SetIsCodeView(pick(0, 3) == 0);
        int32_t levels = 0;
        for (; field != nullptr; field = field->Parent()) ++levels;
        depth = std::max(depth, levels);
      } catch (const platform::Exception&) {
      }
    }
    ASSERT_GE(table.Fields().Count(), 8);
    ASSERT_GE(depth, 2);
    const int32_t end = table.DocumentEndLogPosition();
    for (int32_t i = 0; i < 3; ++i) {
      TdxRunHiddenModifier hidden(true);
      table.ApplyCharacterFormatting(pick(0, end - 4), pick(1, 3), hidden);
    }
    const TdxVisibleTextFilter shown(&table);
    const TdxVisibleOnlyTextFilter only(&table);
    const TdxEmptyTextFilter empty(&table);
    const int32_t last = table.Runs()->Count() - 1;
    for (const TdxVisibleTextFilterBase* filter : {static_cast<const TdxVisibleTextFilterBase*>(&shown),
                                                   static_cast<const TdxVisibleTextFilterBase*>(&only),
                                                   static_cast<const TdxVisibleTextFilterBase*>(&empty)}) {
      const auto forward = [&](int32_t AFrom, bool AMark) {
        int32_t index = AFrom;
        while (index < last &&
               !((!AMark || dynamic_cast<const TdxParagraphRun*>(table.Runs()->GetItem(index)) != nullptr) &&
                 filter->IsRunVisible(index)))
          ++index;
        return index;
      };
      int32_t hiddenRuns = 0;
      for (int32_t run = 0; run <= last; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        if (!filter->IsRunVisible(run)) ++hiddenRuns;
        EXPECT_EQ(filter->FindVisibleRunForward(run), forward(run, false));
        EXPECT_EQ(filter->FindVisibleParagraphRunForward(run), forward(run, true));
        EXPECT_EQ(filter->GetNextVisibleRunIndex(run), std::min(forward(run + 1, false), last));
        int32_t back = run - 1;
        while (back > 0 && !filter->IsRunVisible(back)) --back;
        EXPECT_EQ(filter->GetPrevVisibleRunIndex(run), std::max(back, 0));
      }
      EXPECT_GT(hiddenRuns, 3);
    }
  });
}
