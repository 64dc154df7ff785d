/*
 * Tests two modifiers that change the character style of runs: one replaces a style with plain
 * text plus a given look, the other sets a new style and keeps the old look as direct formatting.
 * The fixture builds a hyperlink run followed by an unstyled one and adds a bold style. A modifier
 * is applied over both runs, and the tests read back style index, effective values and use bits.
 * The last test applies the same rules to an input position.
 */
#include <gtest/gtest.h>

#include <memory>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ReplaceRunCharacterStylePropertiesModifier.h"

namespace {

constexpr int32_t kHyperlink = TdxCharacterStyleCollection::HyperlinkStyleIndex;

class TdxRunCharacterStyleModifiersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Main().InsertText(0, u"text");
    // Inserted at 0 and so before the first text: run 0 is "link" and run 1 is "text".
    Main().InsertText(0, u"link");  // not typed on: a run of its own
    Main().Runs()->GetItem(0)->SetCharacterStyleIndex(kHyperlink);
    auto emphasis = std::make_unique<TdxCharacterStyle>(&Model, u"Emphasis");
    emphasis->CharacterProperties()->SetFontBold(true);
    // The collection takes over the style and returns its index, which the tests use from here on.
    FEmphasis = Model.CharacterStyles()->Add(std::move(emphasis));
  }
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  TdxTextRunBase& Run(int32_t AIndex) { return *Main().Runs()->GetItem(AIndex); }
  void ApplyToAll(TdxRunPropertyModifierBase& AModifier) {
    // Eight is the length of both inserted words, 4 + 4, so the range covers runs 0 and 1.
    Main().ApplyRunModifier(*Main().FindRunInfo(0, 8), AModifier);
  }

  TdxDocumentModel Model{96, 96};
  int32_t FEmphasis = -1;
};

TEST_F(TdxRunCharacterStyleModifiersTest, ReplacingTheStyleTurnsOnlyItsRunsIntoPlainText) {
  ASSERT_EQ(Main().Runs()->Count(), 3);
  Run(1).SetFontItalic(true);
  TdxMergedCharacterProperties look;
  look.MutableInfo().SetForeColor(0xFFFF0000);
  look.MutableInfo().SetFontUnderlineType(TdxRichEditUnderlineType::Double);
  Run(0).SetFontItalic(true);  // the run's own value wins over the supplied look
  TdxReplaceRunCharacterStylePropertiesModifier modifier(kHyperlink, look);
  ApplyToAll(modifier);

  EXPECT_EQ(Run(0).CharacterStyleIndex(), 0);
  EXPECT_EQ(Run(0).ForeColor(), 0xFFFF0000u);  // under the style's use flags: colour and underline
  EXPECT_EQ(Run(0).MergedCharacterFormatting().FontUnderlineType(), TdxRichEditUnderlineType::Double);
  EXPECT_TRUE(Run(0).FontItalic());
  EXPECT_EQ(Run(1).CharacterStyleIndex(), 0);
  EXPECT_TRUE(Run(1).FontItalic());
  EXPECT_FALSE(Run(1).CharacterProperties()->UseForeColor());  // another style's run stays as it was

  // Style and colour come back together, so the whole modifier is one undo step.
  Model.Undo();
  EXPECT_EQ(Run(0).CharacterStyleIndex(), kHyperlink);
  EXPECT_EQ(Run(0).ForeColor(), 0xFF0000FFu);
}

TEST_F(TdxRunCharacterStyleModifiersTest, KeepingTheOldStyleLooksAsDirectFormatting) {
  TdxRunCharacterStyleKeepOldStylePropertiesModifier keep(FEmphasis, false);
  ApplyToAll(keep);
  EXPECT_EQ(Run(0).CharacterStyleIndex(), FEmphasis);
  EXPECT_EQ(Run(0).ForeColor(), 0xFF0000FFu);  // the hyperlink's look stays
  EXPECT_TRUE(Run(0).CharacterProperties()->UseForeColor());
  // The hyperlink style does not set bold, so nothing covers the bold of the new style.
  EXPECT_TRUE(Run(0).FontBold());
  EXPECT_EQ(Run(1).CharacterStyleIndex(), FEmphasis);
}

TEST_F(TdxRunCharacterStyleModifiersTest, TheNewStyleShowsThroughUnlessIgnored) {
  Run(1).SetCharacterStyleIndex(FEmphasis);
  Run(1).SetForeColor(0xFF00FF00);
  // With true, the run's own formatting gives way where the new style sets a value: the colour
  // changes, while bold, which the hyperlink leaves open, is kept.
  TdxRunCharacterStyleKeepOldStylePropertiesModifier link(kHyperlink, true);
  ApplyToAll(link);
  EXPECT_EQ(Run(1).CharacterStyleIndex(), kHyperlink);
  EXPECT_TRUE(Run(1).FontBold());              // kept from the old style
  EXPECT_EQ(Run(1).ForeColor(), 0xFF0000FFu);  // the hyperlink's colour replaces the own one
  EXPECT_EQ(Run(0).CharacterStyleIndex(), kHyperlink);

  // Brings back the former style and the run's own colour, so the second modifier starts from the
  // same state.
  Model.Undo();
  // Builds a mask with one bit, at the position given by the option's enum value. The mask exempts
  // the colour, so the run keeps its own.
  const auto foreColor = static_cast<TdxUsedCharacterFormattingOptions>(
      1u << static_cast<uint32_t>(TdxRichEditUsedCharacterFormattingOption::UseForeColor));
  TdxRunCharacterStyleKeepOldStylePropertiesModifier keepColour(kHyperlink, true, foreColor);
  ApplyToAll(keepColour);
  EXPECT_EQ(Run(1).ForeColor(), 0xFF00FF00u);
}

TEST_F(TdxRunCharacterStyleModifiersTest, InputPositionsFollowTheSameRules) {
  TdxInputPosition position(&Main());
  position.SetCharacterStyleIndex(kHyperlink);
  TdxMergedCharacterProperties look;
  look.MutableInfo().SetForeColor(0xFFFF0000);
  TdxReplaceRunCharacterStylePropertiesModifier replace(kHyperlink, look);
  // The value a modifier reads from a position is its style index, and here it matches the style
  // to be replaced.
  EXPECT_EQ(replace.GetInputPositionPropertyValue(position), kHyperlink);
  replace.ModifyInputPosition(position);
  EXPECT_EQ(position.CharacterStyleIndex(), 0);
  EXPECT_EQ(position.CharacterFormatting().ForeColor(), 0xFFFF0000u);

  TdxRunCharacterStyleKeepOldStylePropertiesModifier keep(FEmphasis, false);
  // Set again because the replacement above reset the style to 0.
  position.SetCharacterStyleIndex(kHyperlink);
  keep.ModifyInputPosition(position);
  EXPECT_EQ(position.CharacterStyleIndex(), FEmphasis);
  // The underline came from the hyperlink style; its use bit shows that it is now held by the
  // position itself.
  EXPECT_TRUE(position.CharacterFormatting().Options().GetValue(
      TdxRichEditUsedCharacterFormattingOption::UseFontUnderlineType));
}

}  // namespace
