#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FontPropertiesModifier.h"
#include "richedit/model/formatting/ParagraphPropertiesModifier.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;
using TParaOption = TdxRichEditUsedParagraphFormattingOption;

class TdxMergedModifiersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Table().InsertText(0, u"0123456789");
    Model.History()->Clear();
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxTextRunBase* Run(int32_t AIndex) { return Table().Runs()->GetItem(AIndex); }
  TdxDocumentModel Model;
};

TdxCharacterFormattingOptions Only(std::initializer_list<TCharOption> AOptions) {
  TdxCharacterFormattingOptions result;
  for (TCharOption option : AOptions) result.SetValue(option, true);
  return result;
}

}  // namespace

TEST_F(TdxMergedModifiersTest, TheMergedFontValueMarksWhatAllRunsShareSeparatorsAside) {
  TdxRunForeColorModifier red(0xFFFF0000u);
  Table().ApplyCharacterFormatting(3, 2, red);
  TdxRunFontSizePropertyModifier big(20.0f);
  Table().InsertSeparator(8);  // the separator's own formatting must not count
  const TdxFontPropertiesModifier modifier(TdxMergedCharacterProperties(
      TdxCharacterFormattingInfo(), TdxCharacterFormattingOptions::AllOptions()));
  {
    std::unique_ptr<TdxMergedCharacterProperties> value =
        modifier.ObtainMergedRunsPropertyValue(&Table(), 0, 10);
    ASSERT_NE(value, nullptr);
    TdxCharacterFormattingOptions expected = TdxCharacterFormattingOptions::AllOptions();
    expected.SetValue(TCharOption::UseForeColor, false);
    EXPECT_EQ(value->Options().Value(), expected.Value());
    EXPECT_EQ(value->Info().ForeColor(), 0u);  // the first run's info
  }
  // Within the red runs every option holds.
  EXPECT_EQ(modifier.ObtainMergedRunsPropertyValue(&Table(), 3, 2)->Options().Value(),
            TdxCharacterFormattingOptions::AllOptions().Value());
  // A separator whose size differs does not clear the size option either.
  Table().ApplyCharacterFormatting(8, 1, big);
  EXPECT_TRUE(modifier.ObtainMergedRunsPropertyValue(&Table(), 5, 6)
                  ->Options()
                  .GetValue(TCharOption::UseDoubleFontSize));
}

TEST_F(TdxMergedModifiersTest, FontPropertiesWriteOnlyTheUsedPropertiesThatTheDialogWrites) {
  TdxCharacterFormattingInfo info;
  info.SetFontBold(true);
  info.SetDoubleFontSize(40);
  info.SetBackColor(0xFF00FF00u);
  info.SetFontItalic(true);
  // Italic is not used; back colour is used but never written.
  TdxFontPropertiesModifier modifier(TdxMergedCharacterProperties(
      info, Only({TCharOption::UseFontBold, TCharOption::UseDoubleFontSize, TCharOption::UseBackColor})));
  Table().ApplyCharacterFormatting(2, 3, modifier);
  EXPECT_EQ(RunTexts(Table()), "01|234|56789|\xC2\xB6");
  EXPECT_TRUE(Run(1)->FontBold());
  EXPECT_EQ(Run(1)->DoubleFontSize(), 40);
  EXPECT_FALSE(Run(1)->FontItalic());
  EXPECT_EQ(Run(1)->BackColor(), Run(0)->BackColor());
  EXPECT_FALSE(Run(0)->FontBold());
  ASSERT_EQ(Model.History()->Count(), 1);  // one undo step
  Model.Undo();
  EXPECT_EQ(RunTexts(Table()), "0123456789|\xC2\xB6");
  EXPECT_FALSE(Run(0)->FontBold());

  // The input position takes the change in its own formatting and its merged info.
  TdxInputPosition position(&Table());
  modifier.ModifyInputPosition(position);
  EXPECT_TRUE(position.CharacterFormatting().FontBold());
  EXPECT_TRUE(position.MergedCharacterFormatting().FontBold());
  EXPECT_EQ(position.MergedCharacterFormatting().DoubleFontSize(), 40);
  EXPECT_TRUE(modifier.GetInputPositionPropertyValue(position)->Info().FontBold());
}

TEST_F(TdxMergedModifiersTest, ParagraphPropertiesApplyTheUsedValuesOverARangeAsOneStep) {
  Table().InsertParagraph(3);
  Table().InsertParagraph(7);  // "012|345|6789|"
  Model.History()->Clear();
  TdxParagraphFormattingInfo info;
  info.SetAlignment(TdxRichEditParagraphAlignment::Center);
  info.SetLeftIndent(720);
  info.SetSpacingAfter(100);
  TdxParagraphFormattingOptions options;
  options.SetValue(TParaOption::UseAlignment, true);
  options.SetValue(TParaOption::UseLeftIndent, true);
  TdxParagraphPropertiesModifier modifier(TdxMergedParagraphProperties(info, options));
  const int32_t spacingAfter = Table().Paragraphs()->GetItem(0)->MergedParagraphFormatting().SpacingAfter();
  Table().ApplyParagraphFormatting(2, 3, modifier);  // the first two paragraphs
  for (int32_t i = 0; i < 2; ++i) {
    TdxParagraph& paragraph = *Table().Paragraphs()->GetItem(i);
    EXPECT_EQ(paragraph.Alignment(), TdxRichEditParagraphAlignment::Center) << i;
    EXPECT_EQ(paragraph.LeftIndent(), 720) << i;
    EXPECT_EQ(paragraph.MergedParagraphFormatting().SpacingAfter(), spacingAfter) << i;
  }
  EXPECT_EQ(Table().Paragraphs()->GetItem(2)->LeftIndent(), 0);
  ASSERT_EQ(Model.History()->Count(), 1);
  Model.Undo();
  EXPECT_EQ(Table().Paragraphs()->GetItem(1)->LeftIndent(), 0);

  // The merged value keeps every compared option but the one that differs; borders stay as
  // the first paragraph has them.
  TdxParagraphFormattingInfo spacing;
  spacing.SetSpacingAfter(240);
  TdxParagraphFormattingOptions spacingOnly;
  spacingOnly.SetValue(TParaOption::UseSpacingAfter, true);
  TdxParagraphPropertiesModifier spacingModifier(TdxMergedParagraphProperties(spacing, spacingOnly));
  Table().ApplyParagraphFormatting(8, 1, spacingModifier);  // the third paragraph only
  std::unique_ptr<TdxMergedParagraphProperties> merged =
      Table().ObtainMergedParagraphsProperties(0, 10, modifier);
  std::unique_ptr<TdxMergedParagraphProperties> first =
      modifier.GetParagraphPropertyValue(Table().Paragraphs()->GetItem(0));
  TdxParagraphFormattingOptions expected = first->Options();
  expected.SetValue(TParaOption::UseSpacingAfter, false);
  EXPECT_EQ(merged->Options().Value(), expected.Value());
  for (TParaOption border : {TParaOption::UseLeftBorder, TParaOption::UseRightBorder,
                             TParaOption::UseTopBorder, TParaOption::UseBottomBorder})
    EXPECT_EQ(merged->Options().GetValue(border), first->Options().GetValue(border));
}

TEST_F(TdxMergedModifiersTest, ParagraphFormattingChecksItsRangeFirst) {
  TdxParagraphPropertiesModifier modifier{TdxMergedParagraphProperties()};
  EXPECT_THROW_MESSAGE(Table().ApplyParagraphFormatting(-1, 0, modifier), EdxRichEditException,
                       u"'-1' is not a valid value for 'logPositionStart'");
  EXPECT_THROW_MESSAGE(Table().ApplyParagraphFormatting(0, 0, modifier), EdxRichEditException,
                       u"'0' is not a valid value for 'length'");
  EXPECT_EQ(Model.History()->Count(), 0);
}

TEST_F(TdxMergedModifiersTest, MergedTabsOfParagraphsWithDifferentTabsAreEmpty) {
  Table().InsertParagraph(5);
  TdxTabFormattingInfo tabs;
  tabs.Add(TdxTabInfo(1440));
  TdxTabFormattingInfoModifier modifier(tabs, 720);
  Table().ApplyParagraphFormatting(0, 1, modifier);
  EXPECT_EQ(Table().ObtainMergedParagraphsTabFormattingInfo(0, 3, modifier)->Count(), 1);
  EXPECT_EQ(Table().ObtainMergedParagraphsTabFormattingInfo(0, 9, modifier)->Count(), 0);
}
