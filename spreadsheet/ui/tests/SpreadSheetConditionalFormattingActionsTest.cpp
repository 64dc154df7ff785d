/*
 * Runs the conditional formatting actions against a real workbook and checks what they leave in
 * the active sheet's rule collection and undo history. A typical test selects cells, ties an
 * action to the fixture's editing target, applies a gallery value or executes the action, then
 * fetches the resulting rule and casts it to the expected class. Galleries must be updated with
 * the target before a value is applied, while the clear and dialog actions receive it in Execute.
 * Rules and history belong to the workbook, so loops that reuse it reset whatever would disturb
 * their counts. The dialog hooks and the locale reach beyond a single workbook and are put back
 * after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

namespace {

// Action target whose editing state is a plain field, so a test can reach the
// disabled-while-editing path without opening a cell editor.
class TCfEditingTarget : public TdxSpreadSheetActionTarget {
 public:
  using TdxSpreadSheetActionTarget::TdxSpreadSheetActionTarget;
  bool IsEditing() const override { return Editing; }
  bool Editing = false;
};

// Keeps a copy of each item a gallery hands over, in the order of arrival. Tests rely on that
// order when they look up an item by index.
struct TCfGalleryItems : IdxActionGalleryInfo {
  void AddItem(const TdxActionGalleryItem& AItem) override { Items.push_back(AItem); }
  std::vector<TdxActionGalleryItem> Items;
};

// Packs red into the lowest byte and blue into the third, so Rgb(0x63, 0xC3, 0x84) gives 0x84C363.
// Each component must stay within 0 to 255, since a larger one would spill into the next channel.
constexpr TColor Rgb(uint32_t R, uint32_t G, uint32_t B) {
  return static_cast<TColor>(R | (G << 8) | (B << 16));
}

class TCfActionsTest : public ::testing::Test {
 protected:
  // The undo tests count history actions, so recording is switched on before any rule is made.
  void SetUp() override { Book.OptionsBehavior().SetHistory(true); }
  // A hook may hold a lambda that captures a test's locals by reference. Resetting the hooks here
  // keeps a later test from calling into variables that are gone.
  void TearDown() override { dxSpreadSheetConditionalFormattingDialogHooks() = {}; }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetConditionalFormatting& Rules() { return Sheet().ConditionalFormatting(); }
  // Clears first, so that AArea ends up as the only selected area instead of being added to an
  // earlier selection.
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AArea.Left, AArea.Top);
  }
  // ApplyGalleryValue takes only the value, so Update has to run first to give the gallery its
  // target and refresh its state.
  void Apply(TdxSpreadSheetCustomConditionalFormattingGalleryAction& AGallery,
             const platform::Variant& AValue) {
    AGallery.Update(&Target);
    AGallery.ApplyGalleryValue(AValue);
  }
  TdxSpreadSheet Book;
  // Declared after Book because it is built from it: members are constructed in declaration order
  // and destroyed in reverse.
  TCfEditingTarget Target{Book};
};

// TRect is {Left (column), Top (row), Right, Bottom}.
constexpr TRect kB2D10{1, 1, 3, 9};
// Shares the columns and top row of kB2D10 but runs ten rows further down, so the two overlap
// without being equal.
constexpr TRect kB2D20{1, 1, 3, 19};

// A new rule takes the place of an old one only when their areas match exactly; an overlap is not
// enough. The old rule's area is altered between two clicks to tell these cases apart.
TEST_F(TCfActionsTest, AboveAverageReplacesOnlyARuleOnExactlyTheSelection) {
  using TTopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
  using TAverage = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage;
  struct TCase {
    TRect OldArea;
    int32_t Expected;
  };
  // With the old rule still on B2:D10 the second click replaces it, leaving 1 rule. With the old
  // rule stretched to B2:D20 both stay, making 2.
  for (const TCase& c : {TCase{kB2D10, 1}, TCase{kB2D20, 2}}) {
    Rules().Clear();
    Select(kB2D10);
    TdxSpreadSheetConditionalFormattingTopBottomRulesGallery gallery;
    Apply(gallery, platform::Variant(0));  // "Top 10 Items"
    ASSERT_EQ(Rules().RuleCount(), 1);
    auto* top = dynamic_cast<TTopBottom*>(Rules().GetRule(0));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Direction(), TTopBottom::TDirection::tbvdTop);
    EXPECT_EQ(top->ValueType(), TTopBottom::TValueType::tbvvtRank);
    EXPECT_EQ(top->Value(), 10);
    // Only the rule's area changes here. The selection stays B2:D10, which is why the average rule
    // is expected on B2:D10 in both cases.
    top->SetArea(c.OldArea);

    Apply(gallery, platform::Variant(4));  // "Above Average"
    ASSERT_EQ(Rules().RuleCount(), c.Expected);
    // The newest rule is the last one: index 0 after a replacement, index 1 when the old rule was
    // kept.
    auto* average = dynamic_cast<TAverage*>(Rules().GetRule(c.Expected - 1));
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(average->ComparisonOperator(), TAverage::TComparisonOperator::abacoAboveAverage);
    EXPECT_EQ(average->Area(), kB2D10);
    // In the byte order used by Rgb this is red 0xFF, green 0xFF and blue 0x9C, a light yellow.
    EXPECT_EQ(average->Style().Brush().BackgroundColor(), static_cast<TColor>(0x9CFFFF));
  }
}

TEST_F(TCfActionsTest, TopBottomItemsMakeTheirRules) {
  using TTopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
  struct TCase {
    int32_t Value;
    TTopBottom::TDirection Direction;
    TTopBottom::TValueType Type;
  };
  const TCase cases[] = {{1, TTopBottom::TDirection::tbvdTop, TTopBottom::TValueType::tbvvtPercent},
                         {2, TTopBottom::TDirection::tbvdBottom, TTopBottom::TValueType::tbvvtRank},
                         {3, TTopBottom::TDirection::tbvdBottom, TTopBottom::TValueType::tbvvtPercent}};
  // Selected once for all the clicks, so each new rule meets the previous one on exactly the same
  // area and the count stays at 1.
  Select(kB2D10);
  TdxSpreadSheetConditionalFormattingTopBottomRulesGallery gallery;
  for (const TCase& c : cases) {
    Apply(gallery, platform::Variant(c.Value));
    ASSERT_EQ(Rules().RuleCount(), 1) << c.Value;  // each click replaces the one before
    auto* rule = dynamic_cast<TTopBottom*>(Rules().GetRule(0));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->Direction(), c.Direction);
    EXPECT_EQ(rule->ValueType(), c.Type);
  }
  // Replacement also works across classes: the below-average rule takes the place of the
  // bottom-percent rule left by the loop.
  Apply(gallery, platform::Variant(5));
  auto* below = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(Rules().GetRule(0));
  ASSERT_NE(below, nullptr);
  EXPECT_EQ(below->ComparisonOperator(),
            TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator::abacoBelowAverage);
  // Values that name no item change nothing.
  for (const platform::Variant& bad : {platform::Variant(6), platform::Variant(-1), platform::Variant(1.5),
                                       platform::Variant(u"4"), platform::Variant()}) {
    // The values 6 and -1 lie just outside the item values 0 to 5; the others are a fraction, a
    // text and an empty variant.
    Apply(gallery, bad);
    EXPECT_EQ(Rules().RuleCount(), 1);
  }
}

TEST_F(TCfActionsTest, DataBarsSolidAndGradientGreen) {
  using TFill = TdxSpreadSheetConditionalFormattingRuleDataBarFillMode;
  struct TCase {
    int32_t Value;
    TFill Fill;
  };
  Select({0, 0, 0, 9});
  TdxSpreadSheetConditionalFormattingDataBarsGallery gallery;
  // The gallery lists six gradient bars and then six solid ones, so the same colour sits six
  // places apart: gradient green is 1 and solid green is 1 + 6 = 7. The second pass replaces the
  // bar made by the first.
  for (const TCase& c : {TCase{7, TFill::dbfmSolid}, TCase{1, TFill::dbfmGradient}}) {
    Apply(gallery, platform::Variant(c.Value));
    ASSERT_EQ(Rules().RuleCount(), 1);
    auto* bar = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(Rules().GetRule(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Style().FillMode(), c.Fill);
    EXPECT_EQ(bar->Style().PositiveBarColor(), Rgb(0x63, 0xC3, 0x84));
    EXPECT_EQ(bar->Style().PositiveBarBorderColor(), Rgb(0x63, 0xC3, 0x84));
    // Negative bars are red in both fill modes, whatever the colour of the positive bar.
    EXPECT_EQ(bar->Style().NegativeBarColor(), Rgb(255, 0, 0));
    EXPECT_EQ(bar->Style().NegativeBarBorderColor(), Rgb(255, 0, 0));
  }
  TCfGalleryItems items;
  gallery.PopulateGallery(items);
  ASSERT_EQ(items.Items.size(), 12u);
  EXPECT_EQ(items.Items[0].GroupCaption, String(u"Gradient Fill"));
  // Index 6 is the first item of the second group, which makes index 7 its green one.
  EXPECT_EQ(items.Items[6].GroupCaption, String(u"Solid Fill"));
  EXPECT_EQ(items.Items[7].ImageName, String(u"Data Bars\\SolidGreenDataBar.png"));
}

TEST_F(TCfActionsTest, ColorScalesThreeAndTwoColours) {
  using TValueType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
  Select({0, 0, 0, 9});
  TdxSpreadSheetConditionalFormattingColorScalesGallery gallery;
  Apply(gallery, platform::Variant(2));
  ASSERT_EQ(Rules().RuleCount(), 1);
  auto* three = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleThreeColorScale*>(Rules().GetRule(0));
  ASSERT_NE(three, nullptr);
  // The scale runs from red at the minimum through white to green at the maximum.
  EXPECT_EQ(three->MinValue()->Color(), Rgb(0xF8, 0x69, 0x6B));
  EXPECT_EQ(three->MiddleValue()->Color(), Rgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(three->MaxValue()->Color(), Rgb(0x63, 0xBE, 0x7B));
  // Only the midpoint carries a number, the 50th percentile. The two ends use the limit type and
  // so follow the lowest and highest values.
  EXPECT_EQ(three->MiddleValue()->ValueType(), TValueType::cssvtPercentile);
  EXPECT_EQ(three->MiddleValue()->Value().ToDouble(), 50);
  EXPECT_EQ(three->MinValue()->ValueType(), TValueType::cssvtLimitValue);
  EXPECT_EQ(three->MaxValue()->ValueType(), TValueType::cssvtLimitValue);

  // A two-colour scale replaces the three-colour one: both are colour scales.
  Apply(gallery, platform::Variant(10));
  ASSERT_EQ(Rules().RuleCount(), 1);
  auto* two = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleTwoColorScale*>(Rules().GetRule(0));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->MinValue()->Color(), Rgb(0xFF, 0xEB, 0x84));
  EXPECT_EQ(two->MaxValue()->Color(), Rgb(0x63, 0xBE, 0x7B));
}

TEST_F(TCfActionsTest, IconSetsOfferNineteenPresetsInFourGroups) {
  TdxSpreadSheetConditionalFormattingIconSetsGallery gallery;
  TCfGalleryItems items;
  gallery.PopulateGallery(items);
  ASSERT_EQ(items.Items.size(), 19u);
  std::map<String, int> groups;
  for (const TdxActionGalleryItem& item : items.Items) {
    // Counts the items under each caption. The four groups checked below add up to the full list:
    // 7 + 3 + 5 + 4 = 19.
    ++groups[item.GroupCaption];
    EXPECT_NE(item.Value.ToString(), String(u"NoIcons"));
    // The picture is the preset's own preview.
    auto& presets = GetSharedConditionalFormattingIconSet().Presets();
    // One index serves both the preset list and the preview pictures. It is asserted first because
    // Items uses it on the next line.
    ASSERT_GE(item.ImageIndex, 0);
    EXPECT_EQ(presets.Items(item.ImageIndex)->Name(), item.Value.ToString());
    EXPECT_LT(item.ImageIndex, GetSharedConditionalFormattingIconSet().PresetPreviews().Count());
  }
  EXPECT_EQ(groups[u"Directional"], 7);
  EXPECT_EQ(groups[u"Indicators"], 3);
  EXPECT_EQ(groups[u"Shapes"], 5);
  EXPECT_EQ(groups[u"Ratings"], 4);

  Select({0, 0, 0, 0});  // A1 alone is a valid rule area
  // Icon set items are identified by preset name, unlike the other galleries, whose items are
  // numbered.
  Apply(gallery, platform::Variant(u"4Arrows"));
  ASSERT_EQ(Rules().RuleCount(), 1);
  auto* icons = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleIconSet*>(Rules().GetRule(0));
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->PresetName(), String(u"4Arrows"));
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // several macro arguments.
  EXPECT_EQ(icons->Area(), (TRect{0, 0, 0, 0}));
  for (const Char* bad : {u"NoIcons", u"NoSuchPreset"}) {
    Apply(gallery, platform::Variant(bad));
    EXPECT_EQ(Rules().RuleCount(), 1);
  }
}

// The second click removes one rule and adds another, yet both changes must come back with a
// single undo.
TEST_F(TCfActionsTest, GalleryApplyIsOneUndoStep) {
  Select(kB2D10);
  TdxSpreadSheetConditionalFormattingTopBottomRulesGallery gallery;
  Apply(gallery, platform::Variant(0));
  Apply(gallery, platform::Variant(4));
  EXPECT_EQ(Book.History().UndoActionCount(), 2);
  // Takes back the replacement as a whole, so the top rule returns in the same step that removes
  // the average rule.
  Book.History().Undo();
  ASSERT_EQ(Rules().RuleCount(), 1);
  EXPECT_NE(dynamic_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(Rules().GetRule(0)),
            nullptr);
  Book.History().Undo();
  EXPECT_EQ(Rules().RuleCount(), 0);
  // The first redo restores the top rule and the second replaces it again. The rule is fetched
  // anew afterwards, as a pointer taken earlier need not survive undo and redo.
  Book.History().Redo();
  Book.History().Redo();
  ASSERT_EQ(Rules().RuleCount(), 1);
  EXPECT_NE(dynamic_cast<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(Rules().GetRule(0)),
            nullptr);
}

// Sorts a copy of the rule's areas, so that comparisons do not depend on the order in which a cut
// produces its pieces.
std::vector<TRect> SortedAreas(const TdxSpreadSheetCustomConditionalFormattingRule& ARule) {
  std::vector<TRect> areas = ARule.Areas().AsVector();
  std::sort(areas.begin(), areas.end(), [](const TRect& A, const TRect& B) {
    // Compares by left column first, then top row, so B1 comes before B3 and both come before
    // C1:C3.
    return std::tie(A.Left, A.Top, A.Right, A.Bottom) < std::tie(B.Left, B.Top, B.Right, B.Bottom);
  });
  return areas;
}

TEST_F(TCfActionsTest, ClearRulesFromSelectedCellsCutsTheSelectionOut) {
  const TRect a1c3{0, 0, 2, 2};
  struct TCase {
    TRect Selection;
    // The areas expected to remain, not a column. They must be listed in the order SortedAreas
    // gives, or the comparison fails.
    std::vector<TRect> Left;
  };
  const TCase cases[] = {
      // B2 of A1:C3 leaves A1:A3, C1:C3, B1 and B3.
      {{1, 1, 1, 1}, {{0, 0, 0, 2}, {1, 0, 1, 0}, {1, 2, 1, 2}, {2, 0, 2, 2}}},
      // A selection covering the whole rule leaves it without areas, but keeps it.
      {{0, 0, 3, 3}, {}},
      // Outside the rule nothing changes.
      {{5, 5, 6, 6}, {a1c3}},
  };
  for (const TCase& c : cases) {
    Rules().Clear();
    auto* rule = Rules().Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(a1c3);
    // Adding the rule was itself recorded. Dropping that entry leaves only the clear action to be
    // counted.
    Book.History().Clear();
    Select(c.Selection);
    TdxSpreadSheetConditionalFormattingClearRulesFromSelectedCells action;
    EXPECT_TRUE(action.Execute(&Target));
    ASSERT_EQ(Rules().RuleCount(), 1);
    EXPECT_EQ(SortedAreas(*rule), c.Left);
    // Contains takes the row before the column, the reverse of the order in TRect.
    EXPECT_FALSE(rule->Areas().Contains(c.Selection.Top, c.Selection.Left));
    // The cases leave 4, 0 and 1 areas, so a size of 1 picks out the selection outside the rule.
    // Nothing changed there, so no undo step may appear.
    if (c.Left.size() == 1) {
      EXPECT_EQ(Book.History().UndoActionCount(), 0);
      continue;
    }
    ASSERT_EQ(Book.History().UndoActionCount(), 1);
    Book.History().Undo();
    ASSERT_EQ(Rules().RuleCount(), 1);
    // Undo gives back the single original area, not the four pieces.
    EXPECT_EQ(SortedAreas(*Rules().GetRule(0)), std::vector<TRect>{a1c3});
  }
}

TEST_F(TCfActionsTest, ClearingNeverJoinsAnEarlierRuleChange) {
  // An earlier rule change recorded inside the workbook's open update bracket: the clear must
  // make an action of its own, so one undo gives back exactly its areas and keeps that change.
  Select({1, 1, 1, 1});
  Book.BeginUpdate();
  auto* rule = Rules().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(TRect{0, 0, 2, 2});
  TdxSpreadSheetConditionalFormattingClearRulesFromSelectedCells action;
  action.Execute(&Target);
  Book.EndUpdate();
  ASSERT_EQ(Rules().RuleCount(), 1);
  // Cutting B2 out of A1:C3 leaves four pieces. The count is read through the pointer from Add,
  // since the cut edits the rule in place.
  EXPECT_EQ(rule->Areas().Count(), 4);
  EXPECT_EQ(Book.History().UndoActionCount(), 2);
  Book.History().Undo();
  ASSERT_EQ(Rules().RuleCount(), 1);
  EXPECT_EQ(SortedAreas(*Rules().GetRule(0)), (std::vector<TRect>{TRect{0, 0, 2, 2}}));
  // The second undo takes back the addition itself, which shows that it was kept as a separate
  // action.
  Book.History().Undo();
  EXPECT_EQ(Rules().RuleCount(), 0);
}

TEST_F(TCfActionsTest, ClearRulesFromEntireSheetIsOneUndoStep) {
  Rules().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(TRect{0, 0, 2, 2});
  Rules().Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(TRect{4, 4, 5, 5});
  Book.History().Clear();
  // A1 touches only the first rule. The one on E5:F6 must go as well, because this action ignores
  // the selection.
  Select({0, 0, 0, 0});
  TdxSpreadSheetConditionalFormattingClearRulesFromEntireSheet action;
  EXPECT_TRUE(action.Execute(&Target));
  EXPECT_EQ(Rules().RuleCount(), 0);
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Rules().RuleCount(), 2);
}

TEST_F(TCfActionsTest, GalleriesAreDisabledOnALockedProtectedCellOrWhileEditing) {
  TdxSpreadSheetConditionalFormattingTopBottomRulesGallery topBottom;
  TdxSpreadSheetConditionalFormattingColorScalesGallery scales;
  TdxSpreadSheetConditionalFormattingDataBarsGallery bars;
  TdxSpreadSheetConditionalFormattingIconSetsGallery icons;
  std::vector<TdxSpreadSheetCustomConditionalFormattingGalleryAction*> galleries{&topBottom, &scales, &bars,
                                                                                 &icons};
  // Matched to the galleries by index, so both lists must keep the same order. The last entry is a
  // preset name because the icon gallery takes text.
  const platform::Variant values[] = {platform::Variant(0), platform::Variant(0), platform::Variant(0),
                                      platform::Variant(u"3Arrows")};
  // Unlocks A1 alone, and does so before protection is switched on. A2 keeps the locked state that
  // the second case needs.
  Sheet().CreateCell(0, 0)->Style().SetLocked(false);
  Sheet().OptionsProtection().SetAllowFormatCells(true);
  Sheet().OptionsProtection().SetProtected(true);
  struct TCase {
    TRect Selection;
    bool Editing;
    bool Enabled;
  };
  // A1 unlocked; A1:A2 holds the locked A2.
  for (const TCase& c : {TCase{{0, 0, 0, 0}, false, true}, TCase{{0, 0, 0, 1}, false, false},
                         TCase{{0, 0, 0, 0}, true, false}}) {
    Select(c.Selection);
    Target.Editing = c.Editing;
    for (size_t i = 0; i < galleries.size(); ++i) {
      galleries[i]->Update(&Target);
      EXPECT_EQ(galleries[i]->Enabled(), c.Enabled) << i;
      // Empties the collection for each gallery, so that the count below reflects this gallery's
      // value only.
      Rules().Clear();
      // Called even when the gallery is disabled: applying a value must then add nothing, whatever
      // the caller checked beforehand.
      galleries[i]->ApplyGalleryValue(values[i]);
      EXPECT_EQ(Rules().RuleCount(), c.Enabled ? 1 : 0) << i;
    }
  }
  // The last case left editing on. It is reset so that the missing permission to format cells is
  // the only reason left for disabling the gallery.
  Target.Editing = false;
  Sheet().OptionsProtection().SetAllowFormatCells(false);
  Select({0, 0, 0, 0});
  topBottom.Update(&Target);
  EXPECT_FALSE(topBottom.Enabled());
}

TEST_F(TCfActionsTest, DialogActionsCallTheirHooksAndCaptionsFollowTheLanguage) {
  int newRule = 0, manager = 0;
  dxSpreadSheetConditionalFormattingDialogHooks().ShowNewRuleDialog =
      [&](TdxSpreadSheetTableView&, TdxSpreadSheetCustomConditionalFormattingRule* ARule) {
        // A null rule tells the dialog that there is no existing rule to edit.
        EXPECT_EQ(ARule, nullptr);
        ++newRule;
      };
  dxSpreadSheetConditionalFormattingDialogHooks().ShowRulesManager = [&](TdxSpreadSheetTableView&) {
    ++manager;
  };
  Select({0, 0, 0, 0});
  TdxSpreadSheetConditionalFormattingMoreRules more;
  TdxSpreadSheetConditionalFormattingNewRule rule;
  TdxSpreadSheetShowConditionalFormattingRulesManager show;
  more.Execute(&Target);
  rule.Execute(&Target);
  show.Execute(&Target);
  // The "more rules" and "new rule" actions share one hook, so it is called twice.
  EXPECT_EQ(newRule, 2);
  EXPECT_EQ(manager, 1);
  EXPECT_EQ(rule.ImageName(), String(u"Spreadsheet\\NewConditionalFormattingRule.png"));
  EXPECT_EQ(more.ImageName(), String());

  // Russian applies from here to the end of the test. The action "show" was created earlier and
  // still returns a Russian caption, so captions are looked up when read.
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TdxSpreadSheetConditionalFormattingIconSetsGallery icons;
  TCfGalleryItems items;
  icons.PopulateGallery(items);
  EXPECT_EQ(items.Items[0].GroupCaption, String(u"Направления"));
  EXPECT_EQ(icons.Caption(), String(u"Наборы значков"));
  EXPECT_EQ(show.Caption(), String(u"Управление правилами..."));
}

// Every item of the colour scale, data bar and icon set galleries has a name beside its picture
// and a tooltip, in the interface's language.
TEST_F(TCfActionsTest, GalleryItemsHaveNamesAndTooltips) {
  TdxSpreadSheetConditionalFormattingColorScalesGallery scales;
  TdxSpreadSheetConditionalFormattingDataBarsGallery bars;
  TdxSpreadSheetConditionalFormattingIconSetsGallery icons;
  // Fills a fresh list on each call, so the same gallery can be read again after the locale
  // changes.
  const auto itemsOf = [](TdxSpreadSheetCustomGalleryAction& AGallery) {
    TCfGalleryItems items;
    AGallery.PopulateGallery(items);
    return items.Items;
  };
  // The list type is spelled out because the three addresses have different types, from which no
  // common element type could be deduced.
  for (TdxSpreadSheetCustomGalleryAction* gallery :
       std::initializer_list<TdxSpreadSheetCustomGalleryAction*>{&scales, &bars, &icons})
    for (const TdxActionGalleryItem& item : itemsOf(*gallery)) {
      EXPECT_FALSE(item.Caption.empty());
      EXPECT_FALSE(item.Description.empty());
    }
  EXPECT_EQ(itemsOf(scales)[0].Caption, String(u"Green - Yellow - Red Color Scale"));
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  EXPECT_EQ(itemsOf(scales)[0].Caption, String(u"Цветовая шкала: зеленый - желтый - красный"));
  // Index 6 is the first solid bar, following the six gradient ones.
  EXPECT_EQ(itemsOf(bars)[6].Description, String(u"Синяя гистограмма, сплошная заливка"));
  EXPECT_EQ(itemsOf(icons)[0].Caption, String(u"3 цветные стрелки"));
}

}  // namespace
