/*
 * Tests the property sets of the document API for characters, paragraphs, styles and document
 * defaults. A set from BeginUpdateCharacters or BeginUpdateParagraphs gathers values and reaches
 * the model only when the matching EndUpdate call takes it; when the range is mixed, a property
 * reads as no value. Sets that belong to a style or to the defaults write through at once instead.
 * The tests write through the API and check the model's own units, such as half points, or count
 * the undo steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/testing/LocaleScope.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/api/NativeProperties.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/ParagraphStyle.h"

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;

// The words start at 0, 4 and 8 and the whole text is 11 characters long, which explains the
// recurring ranges (0, 11), (4, 7) and (8, 3) and the probe positions 0, 5 and 9, one in each
// word.
class TdxNativePropertiesTest : public apitest::TdxApiTest {
 protected:
  // "aaa bbb ccc": three words whose runs the tests format apart.
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    SetText(u"aaa bbb ccc");
  }
  TdxDocumentRangePtr Range(int32_t AStart, int32_t ALength) {
    return Document->CreateRange(AStart, ALength);
  }
  // Writes through a range set, as a program does.
  template <typename TWrite>
  void Format(int32_t AStart, int32_t ALength, TWrite AWrite) {
    const std::shared_ptr<TdxNativeCharacterProperties> properties =
        Document->BeginUpdateCharacters(*Range(AStart, ALength));
    // The callback only fills the set. Nothing it does shows in the document before
    // EndUpdateCharacters, so all its writes are applied together.
    AWrite(*properties);
    Document->EndUpdateCharacters(properties);
  }
  // Finds the run by position on each call, because formatting part of the text can split runs and
  // shift their indexes.
  TdxTextRunBase& RunAt(int32_t ALogPosition) const {
    return *Main().Runs()->GetItem(Main().FindRunInfo(ALogPosition, 1)->Start().RunIndex());
  }
  TdxParagraph& Paragraph(int32_t AIndex) const { return *Main().Paragraphs()->GetItem(AIndex); }
};

TEST_F(TdxNativePropertiesTest, FontSizeOfMixedRunsHasNoValueAndWritesTruncateHalfPoints) {
  Format(0, 4, [](TdxNativeCharacterProperties& P) { P.SetFontSize(10); });
  Format(4, 7, [](TdxNativeCharacterProperties& P) { P.SetFontSize(12); });
  // The set is only read and never handed to EndUpdateCharacters, so looking at a range this way
  // changes nothing.
  EXPECT_EQ(Document->BeginUpdateCharacters(*Range(0, 11))->FontSize(), std::nullopt);
  EXPECT_EQ(Document->BeginUpdateCharacters(*Range(4, 3))->FontSize(), std::optional<float>(12));
  struct TCase {
    float Written;
    int32_t Stored;
    float Read;
  };
  // The model keeps whole half points and drops the rest: 10.25 * 2 = 20.5 is stored as 20 and
  // reads as 10, while 10.75 * 2 = 21.5 is stored as 21 and reads as 10.5.
  for (const TCase& c : std::vector<TCase>{{11, 22, 11}, {10.25f, 20, 10}, {10.75f, 21, 10.5f}}) {
    SCOPED_TRACE(c.Written);
    const int32_t step = History().CurrentIndex();
    Format(0, 11, [&](TdxNativeCharacterProperties& P) { P.SetFontSize(c.Written); });
    for (int32_t pos : {0, 5, 9})
      EXPECT_EQ(RunAt(pos).CharacterProperties()->DoubleFontSize(), c.Stored) << pos;
    EXPECT_EQ(Document->BeginUpdateCharacters(*Range(0, 11))->FontSize(), std::optional<float>(c.Read));
    // One undo step gives the mixed sizes back.
    EXPECT_EQ(History().CurrentIndex(), step + 1);
    History().Undo();
    // 20 and 24 half points are the 10 and 12 points set at the top of the test. The single size
    // had replaced both, so the undo has to restore each run's own value.
    EXPECT_EQ(RunAt(0).CharacterProperties()->DoubleFontSize(), 20);
    EXPECT_EQ(RunAt(5).CharacterProperties()->DoubleFontSize(), 24);
    // Redo followed by undo checks that the step survives a round trip and leaves the mixed sizes
    // in place for the next case.
    History().Redo();
    History().Undo();
  }
}

TEST_F(TdxNativePropertiesTest, BoldThroughAStyleIsNotInForceUntilWrittenDirectly) {
  const auto styles = Document->CharacterStyles();
  const std::shared_ptr<TdxNativeCharacterStyle> strong = styles->CreateNew();
  strong->SetName(u"Strong words");
  strong->SetBold(true);
  styles->Add(strong);
  // The first two words become bold directly, and the third only through its style, so the whole
  // text looks bold while the direct settings differ.
  Format(0, 8, [](TdxNativeCharacterProperties& P) { P.SetBold(true); });
  Format(8, 3, [&](TdxNativeCharacterProperties& P) { P.SetStyle(styles->Items(u"Strong words")); });
  EXPECT_TRUE(RunAt(9).MergedCharacterFormatting().FontBold());  // shown bold through its style
  const auto whole = Document->BeginUpdateCharacters(*Range(0, 11));
  // Bold() looks at what is written on the runs, not at the merged look, so the range counts as
  // mixed. Style() is null for the same reason: only the third word has the style.
  EXPECT_EQ(whole->Bold(), std::nullopt);
  EXPECT_EQ(whole->Style(), nullptr);
  whole->SetBold(true);
  Document->EndUpdateCharacters(whole);
  for (int32_t pos : {0, 5, 9}) EXPECT_TRUE(RunAt(pos).CharacterProperties()->UseFontBold()) << pos;
  EXPECT_EQ(Document->BeginUpdateCharacters(*Range(0, 11))->Bold(), std::optional<bool>(true));
  // The set read a null style from the mixed range, yet applying it left the third word's style
  // alone. Only properties that were written are applied; a null that was merely read does not
  // remove a style.
  EXPECT_TRUE(
      Document->BeginUpdateCharacters(*Range(8, 3))->Style()->Equals(styles->Items(u"Strong words").get()));
}

TEST_F(TdxNativePropertiesTest, ResettingAnOptionRemovesItAndLeavesTheRest) {
  Format(0, 11, [](TdxNativeCharacterProperties& P) {
    P.SetBold(true);
    P.SetItalic(true);
  });
  // Written and then reset before the apply: removed, not written.
  Format(0, 11, [](TdxNativeCharacterProperties& P) {
    P.SetBold(false);
    // Reset overrides the pending false: if that had been applied, UseFontBold would be true with
    // the value false. The mask names bold alone, so italic has to survive.
    P.Reset(CharacterOptionMask(TCharOption::UseFontBold));
  });
  for (int32_t pos : {0, 9}) {
    EXPECT_FALSE(RunAt(pos).CharacterProperties()->UseFontBold()) << pos;
    EXPECT_TRUE(RunAt(pos).CharacterProperties()->UseFontItalic()) << pos;
  }
  // No value written is a reset too.
  Format(0, 11, [](TdxNativeCharacterProperties& P) { P.SetItalic(std::nullopt); });
  EXPECT_FALSE(RunAt(0).CharacterProperties()->UseFontItalic());
}

TEST_F(TdxNativePropertiesTest, SubscriptFalseTakesOnlySubscriptsBackToNormal) {
  using S = TdxCharacterFormattingScript;
  struct TCase {
    const char* Name;
    // One entry per word, but After0 speaks only for the first word. In the mixed case that word
    // starts as a subscript and must come back to normal.
    std::vector<S> Before;  // the three words
    S After0;
  };
  const std::vector<TCase> cases{
      {"superscript", {S::Superscript, S::Superscript, S::Superscript}, S::Superscript},
      {"subscript", {S::Subscript, S::Subscript, S::Subscript}, S::Normal},
      {"mixed", {S::Subscript, S::Superscript, S::Normal}, S::Normal}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each word with the space after it, so that the whole text is formatted.
    for (int32_t word = 0; word < 3; ++word)
      Format(word * 4, word < 2 ? 4 : 3, [&](TdxNativeCharacterProperties& P) {
        // Both setters are needed, because switching off one kind of script leaves the other
        // standing, as the superscript case shows for SetSubscript(false).
        if (c.Before[word] == S::Normal) P.SetSuperscript(false), P.SetSubscript(false);
        if (c.Before[word] == S::Subscript) P.SetSubscript(true);
        if (c.Before[word] == S::Superscript) P.SetSuperscript(true);
      });
    Format(0, 11, [](TdxNativeCharacterProperties& P) { P.SetSubscript(false); });
    EXPECT_EQ(RunAt(0).CharacterProperties()->Script(), c.After0);
  }
}

TEST_F(TdxNativePropertiesTest, ARangeStyleOfNoneRemovesTheCharacterStyle) {
  const auto styles = Document->CharacterStyles();
  const std::shared_ptr<TdxNativeCharacterStyle> marked = styles->CreateNew();
  marked->SetName(u"Marked");
  styles->Add(marked);
  Format(0, 11, [&](TdxNativeCharacterProperties& P) { P.SetStyle(styles->Items(u"Marked")); });
  // Shows that the style really arrived, as the check for index 0 after its removal would
  // otherwise pass without any work done.
  EXPECT_NE(RunAt(4).CharacterStyleIndex(), 0);
  Format(0, 11, [](TdxNativeCharacterProperties& P) { P.SetStyle(nullptr); });
  for (int32_t pos : {0, 4, 9}) EXPECT_EQ(RunAt(pos).CharacterStyleIndex(), 0) << pos;
}

TEST_F(TdxNativePropertiesTest, LineSpacingOfAMultipleCountsTwelvePointLines) {
  // The figures below are in points: a multiple is measured against a 12 point line, so 1.5 reads
  // as 12 * 1.5 = 18.
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const std::shared_ptr<TdxNativeParagraphProperties> set = Document->BeginUpdateParagraphs(*Range(0, 1));
  set->SetLineSpacingRule(TdxRichEditParagraphLineSpacing::Multiple);
  set->SetLineSpacingMultiplier(1.5f);
  Document->EndUpdateParagraphs(set);
  const auto read = Document->BeginUpdateParagraphs(*Range(0, 1));
  EXPECT_FLOAT_EQ(*read->LineSpacing(), 18);
  EXPECT_FLOAT_EQ(*read->LineSpacingMultiplier(), 1.5f);
  // Under the Multiple rule a spacing is turned back into a multiplier, 24 / 12 = 2, and that is
  // what the model stores.
  read->SetLineSpacing(24);
  Document->EndUpdateParagraphs(read);
  EXPECT_FLOAT_EQ(Paragraph(0).ParagraphProperties()->LineSpacing(), 2);
  // The paragraph object follows the same rule.
  const TdxNativeParagraphPtr paragraph = Document->Paragraphs()->Items(0);
  EXPECT_FLOAT_EQ(paragraph->LineSpacing(), 24);
  paragraph->SetLineSpacing(18);
  EXPECT_FLOAT_EQ(paragraph->LineSpacingMultiplier(), 1.5f);
  // A multiplier on an exact rule switches the rule.
  paragraph->SetLineSpacingRule(TdxRichEditParagraphLineSpacing::Exactly);
  // The multiplier write changes both the rule and the value, and both must fit into one undo step
  // so that a single undo brings Exactly back.
  const int32_t steps = History().CurrentIndex();
  paragraph->SetLineSpacingMultiplier(2);
  EXPECT_EQ(paragraph->LineSpacingRule(), TdxRichEditParagraphLineSpacing::Multiple);
  EXPECT_FLOAT_EQ(paragraph->LineSpacingMultiplier(), 2);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  History().Undo();
  EXPECT_EQ(paragraph->LineSpacingRule(), TdxRichEditParagraphLineSpacing::Exactly);
}

TEST_F(TdxNativePropertiesTest, ARangeSetRefusesNegativeLineSpacingAndKeepsItsValues) {
  const auto set = Document->BeginUpdateParagraphs(*Range(0, 1));
  set->SetLineSpacingRule(TdxRichEditParagraphLineSpacing::Exactly);
  set->SetLineSpacing(100);
  // The value is checked in the setter, before the set is applied, and a refused value must not
  // overwrite the 100 written earlier.
  EXPECT_THROW_MESSAGE(set->SetLineSpacing(-1), EdxRichEditException,
                       u"'-1' is not a valid value for 'LineSpacing'");
  EXPECT_FLOAT_EQ(*set->LineSpacing(), 100);
}

TEST_F(TdxNativePropertiesTest, DefaultPropertiesCannotBeReset) {
  struct TCase {
    const char* Name;
    std::function<void()> Call;
  };
  // Writing no value counts as a reset, so it is refused like Reset() itself. Defaults have
  // nothing beneath them to fall back on.
  const std::vector<TCase> cases{
      {"character", [&] { Document->DefaultCharacterProperties()->Reset(); }},
      {"character bold", [&] { Document->DefaultCharacterProperties()->SetBold(std::nullopt); }},
      {"paragraph", [&] { Document->DefaultParagraphProperties()->Reset(); }},
      {"paragraph alignment", [&] { Document->DefaultParagraphProperties()->SetAlignment(std::nullopt); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW_MESSAGE(c.Call(), platform::InvalidOperationException,
                         u"Can not reset default style settings.");
    // While this object lives, the same call must fail with the Russian text. It ends with the
    // loop body, so the next case sees the English message again.
    const TdxLocaleScope russian(1049);
    EXPECT_THROW_MESSAGE(c.Call(), platform::InvalidOperationException,
                         u"Невозможно сбросить свойства стиля по умолчанию.");
  }
  // Writing a value goes to the document's defaults at once.
  Document->DefaultCharacterProperties()->SetFontSize(9);
  // 9 points are 18 half points. No EndUpdate call is involved, unlike with the sets of a range.
  EXPECT_EQ(Model->DefaultCharacterProperties()->DoubleFontSize(), 18);
}

TEST_F(TdxNativePropertiesTest, StyleSetsWriteTheStyleAtOnceAndTabsRoundTrip) {
  Document->SetUnit(TdxRichEditDocumentUnit::Inch);
  const auto styles = Document->ParagraphStyles();
  const std::shared_ptr<TdxNativeParagraphStyle> style = styles->CreateNew();
  style->SetName(u"Indented");
  styles->Add(style);
  const int32_t steps = History().CurrentIndex();
  style->ParagraphProperties()->SetLeftIndent(0.5f);
  // The model counts 1440 units to the inch, so half an inch is 720.
  EXPECT_EQ(style->InnerStyle()->ParagraphProperties()->LeftIndent(), 720);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  EXPECT_FLOAT_EQ(*styles->Items(u"Indented")->ParagraphProperties()->LeftIndent(), 0.5f);
  const auto tabs = style->ParagraphProperties()->BeginUpdateTabs();
  auto tab = tabs->CreateNew();
  tab->Position = 1.25f;
  tab->Alignment = TdxRichEditTabAlignmentType::Decimal;
  tabs->Add(tab);
  style->ParagraphProperties()->EndUpdateTabs(tabs);
  // Fetches the style again by name, so the tabs are read from what EndUpdateTabs stored and not
  // from the collection filled above.
  const auto back = styles->Items(u"Indented")->ParagraphProperties()->BeginUpdateTabs();
  ASSERT_EQ(back->Count(), 1);
  EXPECT_FLOAT_EQ(back->Items(0)->Position, 1.25f);
  EXPECT_EQ(back->Items(0)->Alignment, TdxRichEditTabAlignmentType::Decimal);
}

TEST_F(TdxNativePropertiesTest, RangeTabsAreSharedStopsAndOneUndoStep) {
  Document->SetUnit(TdxRichEditDocumentUnit::Inch);
  // The text is "one\rtwo", so the range of 7 characters used below reaches into both paragraphs.
  SetText(u"one\r\ntwo");
  const auto whole = [&] { return Document->BeginUpdateParagraphs(*Range(0, 7)); };
  // Skips entries marked Deleted, so only stops in force are compared.
  const auto positions = [](const std::shared_ptr<TdxNativeTabInfoCollection>& ATabs) {
    std::vector<float> result;
    for (int32_t i = 0; i < ATabs->Count(); ++i)
      if (!ATabs->Items(i)->Deleted) result.push_back(ATabs->Items(i)->Position);
    return result;
  };
  const auto set = whole();
  // The argument true asks for the stops set on the paragraphs themselves; false, used further
  // down, merges in those of their styles.
  const auto tabs = set->BeginUpdateTabs(true);
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->Count(), 0);
  auto tab = tabs->CreateNew();
  tab->Position = 1;
  tab->Leader = TdxRichEditTabLeaderType::Dots;
  tabs->Add(tab);
  // Taken after the tab has been added to the collection, so the single step counted next belongs
  // to EndUpdateTabs alone.
  const int32_t steps = History().CurrentIndex();
  set->EndUpdateTabs(tabs);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  // A null collection is accepted and records nothing.
  set->EndUpdateTabs(nullptr);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  const auto own = whole()->BeginUpdateTabs(true);
  EXPECT_EQ(positions(own), std::vector<float>{1});
  EXPECT_EQ(own->Items(0)->Leader, TdxRichEditTabLeaderType::Dots);
  History().Undo();
  EXPECT_EQ(whole()->BeginUpdateTabs(true)->Count(), 0);
  History().Redo();
  EXPECT_EQ(positions(whole()->BeginUpdateTabs(true)), std::vector<float>{1});

  // A style's stop shows in the merged stops of its paragraph only.
  const auto styles = Document->ParagraphStyles();
  const auto style = styles->CreateNew();
  style->SetName(u"Tabbed");
  styles->Add(style);
  const auto styleTabs = style->ParagraphProperties()->BeginUpdateTabs();
  auto styleTab = styleTabs->CreateNew();
  styleTab->Position = 2;
  styleTabs->Add(styleTab);
  style->ParagraphProperties()->EndUpdateTabs(styleTabs);
  // Only the first paragraph gets the style, so the merged stops of the two paragraphs now differ
  // while their own stops remain the same.
  Document->Paragraphs()->Items(0)->SetStyle(styles->Items(u"Tabbed"));
  const auto first = Document->BeginUpdateParagraphs(*Range(0, 1));
  EXPECT_EQ(positions(first->BeginUpdateTabs(false)), (std::vector<float>{1, 2}));
  EXPECT_EQ(positions(first->BeginUpdateTabs(true)), std::vector<float>{1});
  // The first paragraph merges to {1, 2} and the second to {1}. The range then reports no stops at
  // all, not the common 1, so differing lists are not intersected. Their own stops agree, which is
  // why the next check still finds 1.
  EXPECT_EQ(positions(whole()->BeginUpdateTabs(false)), std::vector<float>{});
  EXPECT_EQ(positions(whole()->BeginUpdateTabs(true)), std::vector<float>{1});
}

}  // namespace
