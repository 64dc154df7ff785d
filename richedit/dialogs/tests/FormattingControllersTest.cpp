/*
 * Tests the controllers behind the font, paragraph and tabs dialogs without any form. A controller
 * copies merged properties into its fields, the test edits them as a form would, and ApplyChanges
 * writes the result back to the source. The option bits of merged properties carry two meanings:
 * before opening they say on which properties the selection agrees, and after applying they say
 * which properties to write to the document. The tabs tests add an editor that turns typed text
 * into changes of the controller's own tab list.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/FormatSettings.h"
#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/FontFormController.h"
#include "richedit/dialogs/ParagraphFormController.h"
#include "richedit/dialogs/TabsFormController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;
using TParaOption = TdxRichEditUsedParagraphFormattingOption;

// Fixes the number format and interface language around each test, because texts such as "0.25"
// and the error messages depend on both. FModel is there for its unit converter.
class TdxFormattingControllersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedSettings = platform::FormatSettings::Default();
    platform::FormatSettings::SetDefault(platform::FormatSettings::Invariant());
    FEnglish.emplace(0);
  }
  void TearDown() override {
    // Both settings are process-wide. They are undone in the reverse order of SetUp, which leaves
    // the state found before the test.
    FEnglish.reset();
    platform::FormatSettings::SetDefault(FSavedSettings);
  }
  const IdxDocumentModelUnitConverter& Converter() const { return *FModel.UnitConverter(); }

  TdxDocumentModel FModel;
  platform::FormatSettings FSavedSettings;
  std::optional<TdxLocaleScope> FEnglish;
};

// Bold Arial 12 pt with every property agreed on.
TdxMergedCharacterProperties* NewAgreedCharacters() {
  // Returned as a raw pointer that the caller owns; the tests put it straight into a unique_ptr.
  auto* result = new TdxMergedCharacterProperties();
  TdxCharacterFormattingInfo& info = result->MutableInfo();
  info.SetFontName(u"Arial");
  // Font sizes are kept doubled so that half points stay whole numbers: 24 stands for 12 pt.
  info.SetDoubleFontSize(24);
  info.SetFontBold(true);
  info.SetFontUnderlineType(TdxRichEditUnderlineType::Wave);
  // Marks each property as the same throughout the selection. A property whose bit is cleared
  // afterwards counts as mixed and opens without a value.
  result->SetOptions(TdxCharacterFormattingOptions::AllOptions());
  return result;
}

TEST_F(TdxFormattingControllersTest, FontOkWithoutChangesClearsEveryUseBit) {
  std::unique_ptr<TdxMergedCharacterProperties> source(NewAgreedCharacters());
  // The controller writes back to this object in ApplyChanges, so the source has to outlive it.
  TdxFontFormController controller(*source);
  EXPECT_EQ(controller.FontName, u"Arial");
  EXPECT_EQ(controller.DoubleFontSize, 24);
  controller.ApplyChanges();
  // With nothing edited, no property may be marked for writing. A leftover bit would reapply
  // formatting over the selection although the user only pressed OK.
  EXPECT_EQ(source->Options().Value(), 0);
}

TEST_F(TdxFormattingControllersTest, FontAppliesOnlyWhatChangedOrWasMixed) {
  std::unique_ptr<TdxMergedCharacterProperties> source(NewAgreedCharacters());
  // Italic mixed: bold and italic are both unknown to the style list.
  source->MutableOptions().SetValue(TCharOption::UseFontItalic, false);
  // Size mixed, set by the user to the first run's value: still applied.
  source->MutableOptions().SetValue(TCharOption::UseDoubleFontSize, false);
  TdxFontFormController controller(*source);
  // Bold itself is agreed, yet it opens empty: one list shows bold and italic together, so a mixed
  // italic leaves no single entry to select.
  EXPECT_EQ(controller.FontBold, std::nullopt);
  EXPECT_EQ(controller.FontItalic, std::nullopt);
  EXPECT_EQ(controller.DoubleFontSize, std::nullopt);
  // The same number is still in the source info, so comparing numbers alone would miss this edit.
  // It counts as a change because the field opened empty.
  controller.DoubleFontSize = 24;
  controller.FontName = u"Courier New";
  controller.Hidden = true;
  controller.ApplyChanges();
  const TdxCharacterFormattingOptions& options = source->Options();
  EXPECT_TRUE(options.GetValue(TCharOption::UseDoubleFontSize));
  EXPECT_TRUE(options.GetValue(TCharOption::UseFontName));
  EXPECT_TRUE(options.GetValue(TCharOption::UseHidden));
  // Bold and italic were left empty, and an empty field is not applied, so each run keeps its own
  // style.
  EXPECT_FALSE(options.GetValue(TCharOption::UseFontBold));
  EXPECT_FALSE(options.GetValue(TCharOption::UseFontItalic));
  EXPECT_FALSE(options.GetValue(TCharOption::UseFontUnderlineType));
  EXPECT_EQ(source->Info().FontName(), u"Courier New");
  EXPECT_TRUE(source->Info().Hidden());
}

TEST_F(TdxFormattingControllersTest, FontSizeIsNeverAppliedBelowOneHalfPoint) {
  std::unique_ptr<TdxMergedCharacterProperties> source(NewAgreedCharacters());
  TdxFontFormController controller(*source);
  controller.DoubleFontSize = 0;
  controller.ApplyChanges();
  // The stored unit is half a point, so the lowest size written is 1, even when the field holds 0.
  EXPECT_EQ(source->Info().DoubleFontSize(), 1);
}

TEST_F(TdxFormattingControllersTest, UnderlineWordsOnlyKeepsTheTypeConsistent) {
  std::unique_ptr<TdxMergedCharacterProperties> source(NewAgreedCharacters());
  TdxFontFormController controller(*source);
  // Ticking words only on Wave gives Single; unticking brings Wave back.
  controller.SetFontUnderline(TdxRichEditUnderlineType::Wave, true);
  EXPECT_EQ(controller.FontUnderlineType(), TdxRichEditUnderlineType::Single);
  controller.SetFontUnderline(TdxRichEditUnderlineType::Single, false);
  EXPECT_EQ(controller.FontUnderlineType(), TdxRichEditUnderlineType::Wave);
  // Another type than Single clears words only.
  controller.SetFontUnderline(TdxRichEditUnderlineType::Wave, true);
  // Choosing Dotted while words only is on wins over the flag: the flag is dropped and the type
  // kept.
  controller.SetFontUnderline(TdxRichEditUnderlineType::Dotted, true);
  EXPECT_EQ(controller.UnderlineWordsOnly(), false);
  EXPECT_EQ(controller.FontUnderlineType(), TdxRichEditUnderlineType::Dotted);

  // Opened on words-only text, unticking gives None.
  source->MutableInfo().SetFontUnderlineType(TdxRichEditUnderlineType::Single);
  source->MutableInfo().SetUnderlineWordsOnly(true);
  TdxFontFormController wordsOnly(*source);
  // No earlier type was remembered here, as words only was already on at opening, so there is
  // nothing to bring back and the underline goes away.
  wordsOnly.SetFontUnderline(TdxRichEditUnderlineType::Single, false);
  EXPECT_EQ(wordsOnly.FontUnderlineType(), TdxRichEditUnderlineType::None);
}

TEST_F(TdxFormattingControllersTest, FontSizeCheck) {
  struct Case {
    String Text;
    bool Valid;
    String Error;
    // The size in half points that the check returns, 10.5 giving 21 and 1638 giving 3276. 10.25
    // would be 20.5, which is not whole, so it is reported as no valid number instead of being
    // rounded.
    int32_t HalfSize;
  };
  const Case cases[] = {
      {u"0", false, u"The number must be between 1 and 1638.", 0},
      {u"1639", false, u"The number must be between 1 and 1638.", 0},
      {u"10.25", false, u"This is not a valid number.", 0},
      {u"abc", false, u"This is not a valid number.", 0},
      {u"10.5", true, u"", 21},
      {u"1638", true, u"", 3276},
      {u"1", true, u"", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text.begin(), c.Text.end()));
    String error;
    int32_t size = 0;
    EXPECT_EQ(TdxEditStyleHelper::IsFontSizeValid(c.Text, error, size), c.Valid);
    // For valid text the message must be empty, so the check covers both outcomes.
    EXPECT_EQ(error, c.Error);
    // The size is compared only for valid text; nothing is expected of the output for refused
    // text.
    if (c.Valid) {
      EXPECT_EQ(size, c.HalfSize);
    }
  }
}

TEST_F(TdxFormattingControllersTest, FontStyleListAndSelection) {
  using S = TdxFontDialogFontStyle;
  // Without information about the family all four styles are offered.
  const std::vector<TdxFontStyleEntry> defaults = BuildFontStyleEntries(std::nullopt);
  ASSERT_EQ(defaults.size(), 4u);
  EXPECT_EQ(defaults[0].Text, u"Regular");
  EXPECT_EQ(defaults[3].Text, u"Bold Italic");
  // A family with a bold face and no regular one lists "Regular" in the place of "Bold".
  const std::vector<TdxFontStyleEntry> boldOnly =
      BuildFontStyleEntries(TdxSupportedFontStyles{false, false, true, false});
  ASSERT_EQ(boldOnly.size(), 1u);
  EXPECT_EQ(boldOnly[0].Text, u"Regular");
  // The value changes along with the text, so choosing the single entry means Regular and does not
  // turn on bold.
  EXPECT_EQ(boldOnly[0].Value, S::Regular);
  EXPECT_EQ(SelectFontStyle(defaults, true, true), S::BoldItalic);
  EXPECT_EQ(SelectFontStyle(defaults, false, false), S::Regular);
  // Unknown bold and italic select no entry, which leaves the list blank for mixed text.
  EXPECT_EQ(SelectFontStyle(defaults, std::nullopt, std::nullopt), std::nullopt);
  EXPECT_EQ(UnderlineStyleEntries().size(), 17u);
  // One underline type is left out of the list on purpose, so the list is not simply the complete
  // enumeration.
  for (const TdxRichEditUnderlineType type : UnderlineStyleEntries())
    EXPECT_NE(type, TdxRichEditUnderlineType::DashSmallGap);
}

// Builds a paragraph with a left indent of 2160 and a hanging indent of 720, every option agreed.
// In the model the left indent is where the following lines start, so the first line starts at
// 2160 - 720 = 1440. The caller owns the returned object.
TdxMergedParagraphProperties* NewHangingParagraph() {
  auto* result = new TdxMergedParagraphProperties();
  TdxParagraphFormattingInfo& info = result->MutableInfo();
  info.SetLeftIndent(2160);
  info.SetFirstLineIndent(720);
  info.SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
  info.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
  result->SetOptions(TdxParagraphFormattingOptions::AllOptions());
  return result;
}

TEST_F(TdxFormattingControllersTest, HangingIndentShowsFirstLinePositionAndStoresModelIndent) {
  std::unique_ptr<TdxMergedParagraphProperties> source(NewHangingParagraph());
  TdxParagraphFormController controller(*source, true);
  // The view shows the position of the first line as Left, 2160 - 720 = 1440 or one inch, and the
  // hanging amount as By, 720 or half an inch.
  const TdxParagraphIndentView view = ParagraphIndentView(controller);
  const TdxMeasurementHelper inches =
      CreateUnitMeasurementHelper(TdxRichEditDocumentUnit::Inch, -22, 22, 2, 0.1);
  EXPECT_EQ(inches.SetMeasurementValue(Converter(), view.Left), u"1\"");
  EXPECT_EQ(inches.SetMeasurementValue(Converter(), view.By), u"0.5\"");

  // OK without changes leaves both indents.
  ReadParagraphIndents(controller, view.Left, controller.RightIndent, controller.FirstLineIndentType,
                       view.By);
  controller.ApplyChanges();
  // Reading the view back adds the hanging amount again, 1440 + 720 = 2160. The result equals what
  // was opened, so neither indent is marked; without that addition, pressing OK would shift the
  // paragraph.
  EXPECT_FALSE(source->Options().GetValue(TParaOption::UseLeftIndent));
  EXPECT_FALSE(source->Options().GetValue(TParaOption::UseFirstLineIndent));

  // By 0.25 in stores left 1800 and hanging 360.
  std::unique_ptr<TdxMergedParagraphProperties> second(NewHangingParagraph());
  TdxParagraphFormController changed(*second, true);
  ReadParagraphIndents(changed, inches.GetMeasurementValue(Converter(), u"1\"", true), changed.RightIndent,
                       TdxRichEditParagraphFirstLineIndent::Hanging,
                       inches.GetMeasurementValue(Converter(), u"0.25", true));
  changed.ApplyChanges();
  // Only By was edited, yet both indents change: the first line stays at 1440, so the left indent
  // becomes 1440 + 360 = 1800.
  EXPECT_EQ(second->Info().LeftIndent(), 1800);
  EXPECT_EQ(second->Info().FirstLineIndent(), 360);
  EXPECT_TRUE(second->Options().GetValue(TParaOption::UseLeftIndent));
  EXPECT_TRUE(second->Options().GetValue(TParaOption::UseFirstLineIndent));
}

TEST_F(TdxFormattingControllersTest, ByZeroMeansNoSpecialIndent) {
  std::unique_ptr<TdxMergedParagraphProperties> source(NewHangingParagraph());
  TdxParagraphFormController controller(*source, true);
  // The kind passed is Indented, but an amount of 0 has no effect on the first line, so the kind
  // is read as None.
  ReadParagraphIndents(controller, 1440, 0, TdxRichEditParagraphFirstLineIndent::Indented, 0);
  EXPECT_EQ(controller.FirstLineIndentType, TdxRichEditParagraphFirstLineIndent::None);
  controller.ApplyChanges();
  EXPECT_EQ(source->Info().FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::None);
}

TEST_F(TdxFormattingControllersTest, MultipleLineSpacingOfWholeStepsIsSavedAsItsKind) {
  struct Case {
    float Value;
    TdxRichEditParagraphLineSpacing Saved;
  };
  using L = TdxRichEditParagraphLineSpacing;
  // 1, 1.5 and 2 have a kind of their own and are saved as that kind; 3 has none and remains
  // Multiple with its number.
  for (const Case& c : {Case{1.0f, L::Single}, Case{1.5f, L::Sesquialteral}, Case{2.0f, L::Double},
                        Case{3.0f, L::Multiple}}) {
    SCOPED_TRACE(c.Value);
    std::unique_ptr<TdxMergedParagraphProperties> source(NewHangingParagraph());
    TdxParagraphFormController controller(*source, true);
    ReadParagraphLineSpacing(controller, L::Multiple, c.Value);
    controller.ApplyChanges();
    EXPECT_EQ(source->Info().LineSpacingType(), c.Saved);
    // The read-back drops the number of the fixed kinds, so the kind is always written.
    EXPECT_TRUE(source->Options().GetValue(TParaOption::UseLineSpacing));
    // The number is meaningful only for Multiple, so it is not compared for the fixed kinds.
    if (c.Saved == L::Multiple) {
      EXPECT_EQ(source->Info().LineSpacing(), 3.0f);
    }
  }
}

TEST_F(TdxFormattingControllersTest, NegativeLineSpacingIsRefused) {
  std::unique_ptr<TdxMergedParagraphProperties> source(NewHangingParagraph());
  TdxParagraphFormController controller(*source, true);
  controller.LineSpacingType = TdxRichEditParagraphLineSpacing::Multiple;
  controller.LineSpacing = -1.0f;
  // The fields are set directly, without the reading helper, so it is ApplyChanges itself that has
  // to refuse a negative multiple by throwing.
  EXPECT_ANY_THROW(controller.ApplyChanges());
}

// Adds a list of three stops at 1, 2 and 3 inches, the middle one centred with dots, and a default
// tab width of half an inch. Both stand for the caller's data: the controller edits its own copy
// and writes to them only in ApplyChanges.
class TdxTabsEditorTest : public TdxFormattingControllersTest {
 protected:
  void SetUp() override {
    // The base set-up pins the number format and language that the position texts below rely on.
    TdxFormattingControllersTest::SetUp();
    FSource.Add(TdxTabInfo(1440));
    FSource.Add(TdxTabInfo(2880, TdxRichEditTabAlignmentType::Center, TdxRichEditTabLeaderType::Dots));
    FSource.Add(TdxTabInfo(4320));
  }
  TdxTabFormattingInfo FSource;
  int32_t FDefaultTabWidth = 720;
};

TEST_F(TdxTabsEditorTest, SetNearAStopAddsNothingAndSetElsewhereKeepsOrder) {
  TdxTabsFormController controller(FSource, FDefaultTabWidth);
  TdxTabsFormEditor editor(controller, Converter(), TdxRichEditDocumentUnit::Inch);
  // The editor opens with the first stop selected.
  EXPECT_EQ(editor.PositionText(), u"1\"");
  editor.SetPositionText(u"1.002\"");  // 2.88 twips from the first stop
  // Set succeeds even though no stop is added: a position this close counts as the existing stop,
  // and the text goes back to that stop's exact position.
  EXPECT_TRUE(editor.Set());
  EXPECT_EQ(controller.TabFormattingInfo().Count(), 3);
  EXPECT_EQ(editor.PositionText(), u"1\"");
  editor.SetPositionText(u"1.5");
  // Has to come before Set, which gives the new stop the alignment and leader selected at that
  // time.
  editor.SelectAlignmentAndLeader(TdxRichEditTabAlignmentType::Right, TdxRichEditTabLeaderType::Dots);
  EXPECT_TRUE(editor.Set());
  ASSERT_EQ(controller.TabFormattingInfo().Count(), 4);
  // 1.5 * 1440 = 2160 falls between 1440 and 2880, so the stop is inserted at index 1 and not
  // appended.
  EXPECT_EQ(controller.TabFormattingInfo().GetItem(1).Position(), 2160);
  EXPECT_EQ(controller.TabFormattingInfo().GetItem(1).Alignment(), TdxRichEditTabAlignmentType::Right);
  EXPECT_EQ(FSource.Count(), 3);  // the caller's list changes only on OK
  controller.ApplyChanges();
  EXPECT_EQ(FSource.Count(), 4);
}

TEST_F(TdxTabsEditorTest, ClearShowsTheNextStopAndClearAllShowsAll) {
  TdxTabsFormController controller(FSource, FDefaultTabWidth);
  TdxTabsFormEditor editor(controller, Converter(), TdxRichEditDocumentUnit::Inch);
  // Lines count from 0, so this is the stop at two inches.
  editor.SelectLine(1);
  EXPECT_EQ(editor.Alignment(), TdxRichEditTabAlignmentType::Center);
  EXPECT_EQ(editor.Leader(), TdxRichEditTabLeaderType::Dots);
  editor.Clear();
  // The stop at three inches has moved into the cleared line and is shown next.
  EXPECT_EQ(editor.PositionText(), u"3\"");
  EXPECT_EQ(editor.RemovedTabStopsText(), u"2\"");
  editor.Clear();  // the last: the new last one shows
  EXPECT_EQ(editor.PositionText(), u"1\"");
  // Cleared positions add up, in the order they were cleared, until ClearAll replaces the list
  // with one word.
  EXPECT_EQ(editor.RemovedTabStopsText(), u"2\", 3\"");
  editor.ClearAll();
  EXPECT_EQ(controller.TabFormattingInfo().Count(), 0);
  EXPECT_EQ(editor.RemovedTabStopsText(), u"All");
}

TEST_F(TdxTabsEditorTest, PositionValidation) {
  TdxTabsFormController controller(FSource, FDefaultTabWidth);
  TdxTabsFormEditor editor(controller, Converter(), TdxRichEditDocumentUnit::Inch);
  editor.SetPositionText(u"23");
  EXPECT_EQ(editor.ValidatePosition(), String(u"The value must be between -22\" and 22\"."));
  // Set applies the same check as validation and adds nothing when it fails.
  EXPECT_FALSE(editor.Set());
  editor.SetPositionText(u"abc");
  EXPECT_EQ(editor.ValidatePosition(), String(u"This is not a valid tab stop."));
  editor.SetPositionText(u"  ");
  // Blank text is no error, so the dialog can be closed without naming a position.
  EXPECT_EQ(editor.ValidatePosition(), std::nullopt);
  // OK with a position typed and not set still adds it.
  editor.SetPositionText(u"4");
  // Validating for OK is not just a check: it also adds the pending position, here 4 inches, which
  // makes the count 4.
  EXPECT_EQ(editor.ValidateForOk(), std::nullopt);
  EXPECT_EQ(controller.TabFormattingInfo().Count(), 4);
  editor.SetDefaultTabText(u"0.5");
  controller.ApplyChanges();
  EXPECT_EQ(FDefaultTabWidth, 720);
  editor.SetDefaultTabText(u"1");
  editor.SetDefaultTabText(u"23");  // out of range: ignored
  controller.ApplyChanges();
  // The refused 23 leaves the 1 entered before it in effect: 1 * 1440 = 1440.
  EXPECT_EQ(FDefaultTabWidth, 1440);
}

}  // namespace
