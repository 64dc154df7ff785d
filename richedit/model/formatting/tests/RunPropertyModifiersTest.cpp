/*
 * Checks the modifiers that change one character property each, on a range of runs and on an input
 * position. Simple properties share one template helper that applies, reads back and undoes; the
 * font size steps are driven by a table of sizes before and after. Reading a property over a range
 * gives both a value and a flag telling whether the runs agree on it, and the checks lean on that
 * pair. Font sizes appear here both as points and as doubled integers, so 13.5 pt is 27.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// "0123456789" in one paragraph; the formatting of the three middle characters changes.
class TdxRunPropertyModifierTest : public ::testing::Test {
 protected:
  // Clearing the history after the insertion leaves Undo with nothing but the change under test,
  // so it can't take the digits away.
  void SetUp() override {
    Table().InsertText(0, u"0123456789");
    Model.History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxTextRunBase* Run(int32_t AIndex) { return Table().Runs()->GetItem(AIndex); }
  TdxDocumentModel Model;
};

// Applies AModifier to 2..4, checks the common value of that range and of the whole text,
// then undoes and checks the value is the old one everywhere again.
template <typename T>
void ExpectAppliedAndUndone(TdxDocumentModel& AModel, TdxPieceTable& ATable,
                            TdxRunPropertyModifier<T>& AModifier, const T& AExpected) {
  T before{};
  // The range 0 to 9 leaves out the paragraph mark. The text must agree on one value at the start,
  // or "before" would be no valid yardstick for the undo; the ASSERT leaves the helper in that
  // case.
  ASSERT_TRUE(AModifier.ObtainRunsPropertyValue(&ATable, 0, 10, before));
  ATable.ApplyCharacterFormatting(2, 3, AModifier);
  EXPECT_EQ(RunTexts(ATable), "01|234|56789|\xC2\xB6");
  T value{};
  EXPECT_TRUE(AModifier.ObtainRunsPropertyValue(&ATable, 2, 3, value));
  EXPECT_EQ(value, AExpected);
  EXPECT_TRUE(AModifier.ObtainRunsPropertyValue(&ATable, 3, 1, value));  // inside one run
  // The call returns false because "234" now differs from its neighbours, but it still writes its
  // output. The variable held the new value until here, so the next check shows that it was
  // overwritten from run "01".
  EXPECT_FALSE(AModifier.ObtainRunsPropertyValue(&ATable, 0, 10, value));
  EXPECT_EQ(value, before);  // the first run's value
  AModel.Undo();
  EXPECT_TRUE(AModifier.ObtainRunsPropertyValue(&ATable, 0, 10, value));
  EXPECT_EQ(value, before);
}

TEST_F(TdxRunPropertyModifierTest, EachPropertyAppliesToTheRangeAndUndoes) {
  {
    TdxRunFontBoldModifier m(true);
    ExpectAppliedAndUndone<bool>(Model, Table(), m, true);
  }
  {
    TdxRunFontItalicModifier m(true);
    ExpectAppliedAndUndone<bool>(Model, Table(), m, true);
  }
  {
    TdxRunFontNamePropertyModifier m(u"Arial");
    // The type argument has to be spelled out: deduction would see String in the modifier and a
    // char16_t array in the literal, and fail. With String given, the literal converts.
    ExpectAppliedAndUndone<String>(Model, Table(), m, u"Arial");
  }
  {
    // Doubled, 13.3 is 26.6, which rounds to 27 half points and reads back as 13.5.
    TdxRunFontSizePropertyModifier m(13.3f);  // validated to half points
    ExpectAppliedAndUndone<float>(Model, Table(), m, 13.5f);
  }
  {
    TdxRunFontUnderlineTypeModifier m(TdxRichEditUnderlineType::Double);
    ExpectAppliedAndUndone<TdxRichEditUnderlineType>(Model, Table(), m, TdxRichEditUnderlineType::Double);
  }
  {
    TdxRunFontStrikeoutTypeModifier m(TdxRichEditStrikeoutType::Single);
    ExpectAppliedAndUndone<TdxRichEditStrikeoutType>(Model, Table(), m, TdxRichEditStrikeoutType::Single);
  }
  {
    TdxRunForeColorModifier m(0xFF112233u);
    ExpectAppliedAndUndone<TdxAlphaColor>(Model, Table(), m, 0xFF112233u);
  }
  {
    TdxRunFontColorPropertyModifier m(0xFF445566u);
    ExpectAppliedAndUndone<TdxAlphaColor>(Model, Table(), m, 0xFF445566u);
  }
  {
    TdxRunBackColorModifier m(0xFF00FF00u);
    ExpectAppliedAndUndone<TdxAlphaColor>(Model, Table(), m, 0xFF00FF00u);
  }
  {
    TdxRunUnderlineColorModifier m(0xFF0000FFu);
    ExpectAppliedAndUndone<TdxAlphaColor>(Model, Table(), m, 0xFF0000FFu);
  }
  {
    TdxRunScriptModifier m(TdxCharacterFormattingScript::Superscript);
    ExpectAppliedAndUndone<TdxCharacterFormattingScript>(Model, Table(), m,
                                                         TdxCharacterFormattingScript::Superscript);
  }
}

TEST_F(TdxRunPropertyModifierTest, FontNamesCompareCaseSensitively) {
  TdxRunFontNamePropertyModifier m(u"arial");
  // Names that differ only in case count as different values, so runs in "Arial" and "arial" have
  // no common font name.
  EXPECT_FALSE(m.IsValueEquals(u"Arial", u"arial"));
  EXPECT_TRUE(m.IsValueEquals(u"Arial", u"Arial"));
  TdxRunFontSizePropertyModifier size(10);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN equals nothing, itself included, so the comparison of sizes is a plain floating-point one.
  EXPECT_FALSE(size.IsValueEquals(nan, nan));
}

TEST_F(TdxRunPropertyModifierTest, FontSizeStepsFollowTheirRules) {
  // The lambdas below capture this collection by reference, so it has to live until the last case
  // has run.
  const TdxPredefinedFontSizeCollection sizes;
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<TdxRunFontSizeStepModifier>()> Make;
    int32_t Before;  // double font sizes
    int32_t After;
  };
  // Increase and decrease move between predefined sizes, and above 72 pt between multiples of ten:
  // 72 goes to 80, 80 to 90, and 85 down to 80, while 76 falls back to 72. Increment and decrement
  // do not use the collection; at the limits, 3276 (1638 pt) and 2 (1 pt), they leave the size as
  // it is.
  const Case cases[] = {
      {"increase 72", [&] { return std::make_unique<TdxRunIncreaseFontSizeModifier>(sizes); }, 144, 160},
      {"increase 80", [&] { return std::make_unique<TdxRunIncreaseFontSizeModifier>(sizes); }, 160, 180},
      {"increase 11", [&] { return std::make_unique<TdxRunIncreaseFontSizeModifier>(sizes); }, 22, 24},
      {"increase 5", [&] { return std::make_unique<TdxRunIncreaseFontSizeModifier>(sizes); }, 10, 12},
      {"decrease 85", [&] { return std::make_unique<TdxRunDecreaseFontSizeModifier>(sizes); }, 170, 160},
      {"decrease 76", [&] { return std::make_unique<TdxRunDecreaseFontSizeModifier>(sizes); }, 152, 144},
      {"decrease 90", [&] { return std::make_unique<TdxRunDecreaseFontSizeModifier>(sizes); }, 180, 160},
      {"decrease 12.5", [&] { return std::make_unique<TdxRunDecreaseFontSizeModifier>(sizes); }, 25, 22},
      {"increment 10.5", [] { return std::make_unique<TdxRunIncrementFontSizeModifier>(); }, 21, 22},
      {"increment max", [] { return std::make_unique<TdxRunIncrementFontSizeModifier>(); }, 3276, 3276},
      {"decrement 10.5", [] { return std::make_unique<TdxRunDecrementFontSizeModifier>(); }, 21, 20},
      {"decrement min", [] { return std::make_unique<TdxRunDecrementFontSizeModifier>(); }, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Overwrites what the case before left behind, so no undo is needed between cases. The digits
    // stay one run, because the range applied below covers all ten of them and splits nothing.
    Run(0)->SetDoubleFontSize(c.Before);
    auto modifier = c.Make();
    Table().ApplyCharacterFormatting(0, 10, *modifier);
    int32_t value = 0;
    ASSERT_TRUE(modifier->ObtainRunsPropertyValue(&Table(), 0, 10, value));
    EXPECT_EQ(value, c.After);

    // The input position steps from its own formatting and updates both of its formattings.
    TdxInputPosition pos(&Table());
    pos.CharacterFormatting().SetDoubleFontSize(c.Before);
    pos.MergedCharacterFormatting().SetDoubleFontSize(7);  // stale; must not be the base
    // The same modifier object serves the runs and then the input position, so it must compute its
    // step from the target's size each time and keep no result from the runs.
    modifier->ModifyInputPosition(pos);
    EXPECT_EQ(pos.CharacterFormatting().DoubleFontSize(), c.After);
    EXPECT_EQ(modifier->GetInputPositionPropertyValue(pos), c.After);
  }
}

TEST_F(TdxRunPropertyModifierTest, InputPositionTakesTheValueInBothFormattings) {
  TdxInputPosition pos(&Table());
  TdxRunFontBoldModifier bold(true);
  bold.ModifyInputPosition(pos);
  EXPECT_TRUE(pos.CharacterFormatting().FontBold());
  // Storing the value is not enough: the use flag must be set too, as it marks bold as specified
  // by the position's own formatting.
  EXPECT_TRUE(
      pos.CharacterFormatting().Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseFontBold));
  EXPECT_TRUE(bold.GetInputPositionPropertyValue(pos));
  TdxRunFontSizePropertyModifier size(2000);  // clamped to 1638 points
  size.ModifyInputPosition(pos);
  EXPECT_EQ(pos.CharacterFormatting().DoubleFontSize(), 3276);
  EXPECT_EQ(size.GetInputPositionPropertyValue(pos), 1638.0f);
  EXPECT_EQ(Model.History()->Count(), 0);  // the input position is not document content
}

}  // namespace
