/*
 * Exercises the controller of the style dialog and two functions around it: FindStyleToEdit, which
 * picks the style from the selection, and StyleListCaptions, which words the lists. Edits go to
 * the controller and its intermediate style; the document's own style changes only in
 * ApplyChanges, which refuses a taken name and otherwise makes one undo step. Two names matter
 * throughout: the stored name, kept in the document, and the shown name, which depends on the
 * interface language. The fixture gives each test a fresh document with the same four styles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/EditStyleFormController.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// A document with "Normal", "Quote" based on Normal, "Child" based on Quote and "Other"; the
// first paragraph holds AText.
class TdxEditStyleFormControllerTest : public ::testing::Test {
 protected:
  // Quote has to exist before Child, which takes it as its parent. The order of adding is also the
  // order the list tests expect: Normal, Quote, Child, Other.
  void SetUp() override {
    Quote = AddStyle(u"Quote", FModel.ParagraphStyles()->DefaultItem());
    Child = AddStyle(u"Child", Quote);
    Other = AddStyle(u"Other", FModel.ParagraphStyles()->DefaultItem());
  }
  // The collection takes over the style, so the pointer handed back does not own it; it is fetched
  // through the index that Add returns.
  TdxParagraphStyle* AddStyle(const String& AName, TdxParagraphStyle* AParent) {
    const int32_t index =
        FModel.ParagraphStyles()->Add(std::make_unique<TdxParagraphStyle>(&FModel, AName, AParent));
    return FModel.ParagraphStyles()->GetItem(index);
  }
  // The arguments true and 0 stand for a paragraph style and the index of the paragraph that gives
  // the sample text. Controllers made here share FScratch.
  std::unique_ptr<TdxEditStyleFormController> Edit(TdxParagraphStyle* AStyle) {
    return std::make_unique<TdxEditStyleFormController>(FModel, *AStyle, true, 0, FScratch);
  }

  // English for every test of the fixture; the language found before comes back after it.
  const TdxLocaleScope FEnglish{0};
  // The models are declared after FEnglish, so the language is set before they are built and put
  // back after they are gone.
  TdxDocumentModel FModel;
  TdxDocumentModel FScratch;
  // The three styles are set in SetUp and belong to FModel.
  TdxParagraphStyle* Quote = nullptr;
  TdxParagraphStyle* Child = nullptr;
  TdxParagraphStyle* Other = nullptr;
};

TEST_F(TdxEditStyleFormControllerTest, StyleNameCheck) {
  struct TCase {
    const char* Label;
    String Name;
    bool Valid;
  };
  const std::vector<TCase> cases = {
      {"its own name", u"Quote", true},
      {"another style's name", u"Other", false},
      {"the default style's name", u"Normal", false},
      {"a new name", u"Fresh", true},
      {"another name in other letter case", u"other", true},
  };
  const auto controller = Edit(Quote);
  // Names are compared letter for letter, so "other" is free although "Other" is taken. The
  // style's own name does not count as taken.
  for (const TCase& c : cases) EXPECT_EQ(controller->CanUseStyleName(c.Name), c.Valid) << c.Label;
  // A taken name gets a number at its end, here 1; a free one comes back as it is.
  EXPECT_EQ(controller->MakeUniqueStyleName(u"Other"), u"Other1");
  EXPECT_EQ(controller->MakeUniqueStyleName(u"Fresh"), u"Fresh");
  EXPECT_EQ(platform::GetResourceString(sdxRichEditExceptionParagraphStyleNameAlreadyExists),
            u"This style name already exists.");
}

TEST_F(TdxEditStyleFormControllerTest, ParentListLeavesOutTheStyleAndItsDescendants) {
  const auto controller = Edit(Quote);
  std::vector<String> names;
  // Quote cannot be its own parent, and Child is based on it, so choosing either would close a
  // loop of parents. Normal and Other remain, in the order of the collection.
  for (TdxStyleBase* style : controller->ParentCandidates()) names.push_back(style->StyleName());
  EXPECT_EQ(names, (std::vector<String>{u"Normal", u"Other"}));
}

TEST_F(TdxEditStyleFormControllerTest, SpacingAndIndentStepsStopAtZero) {
  Quote->ParagraphProperties()->SetSpacingBefore(80);  // 4 pt
  Quote->ParagraphProperties()->SetSpacingAfter(200);  // 10 pt
  Quote->ParagraphProperties()->SetLeftIndent(500);
  const auto controller = Edit(Quote);
  // Refers to the intermediate style's own properties, so the steps below can be read here without
  // fetching them again.
  TdxParagraphProperties& own = *controller->IntermediateParagraphStyle()->ParagraphProperties();
  // One step is 120 twips, or 6 pt. The spacing before goes from 80 to 0 instead of -40, the
  // spacing after from 200 to 80.
  controller->DecreaseSpacing();
  EXPECT_EQ(own.SpacingBefore(), 0);
  EXPECT_EQ(own.SpacingAfter(), 80);
  // The step up starts from the value that was stopped at zero: 0 becomes 120, not the 80 from the
  // start, while the spacing after returns to 200.
  controller->IncreaseSpacing();
  EXPECT_EQ(own.SpacingBefore(), 120);
  EXPECT_EQ(own.SpacingAfter(), 200);
  controller->IncreaseIndent();
  EXPECT_EQ(own.LeftIndent(), 1220);  // 1.27 cm is 720 twips
  // The first step gives 1220 - 720 = 500, the second stops at 0 instead of -220.
  controller->DecreaseIndent();
  controller->DecreaseIndent();
  EXPECT_EQ(own.LeftIndent(), 0);
  // The document's style is untouched until OK.
  EXPECT_EQ(Quote->ParagraphProperties()->SpacingBefore(), 80);
  EXPECT_EQ(Quote->ParagraphProperties()->LeftIndent(), 500);
}

TEST_F(TdxEditStyleFormControllerTest, SampleTextIsTheParagraphUpTo255CharactersOrTheStandIn) {
  String sample;
  // Twenty-one times 12 characters make 252, still under the limit of 255. This text is expected
  // while the paragraph is empty.
  for (int i = 0; i < 21; ++i) sample += u"Sample Text ";
  EXPECT_EQ(Edit(Quote)->SampleText(), sample);
  // 300 characters exceed the limit, so the sample is the first 255 of them.
  MainOf(FModel).InsertText(0, String(300, u'x'));
  EXPECT_EQ(Edit(Quote)->SampleText(), String(255, u'x'));
}

// With the caret in a header, the style found there and the sample shown are the header's
// paragraph's, not the main text's paragraph of the same number.
TEST_F(TdxEditStyleFormControllerTest, SampleTextIsTheParagraphOfTheStoryTheCaretIsIn) {
  // Body and header both have a paragraph 0 but different texts, so a lookup in the wrong story
  // would give "body words".
  MainOf(FModel).InsertPlainText(0, u"body words");
  TdxSection* section = FModel.Sections()->Items(0);
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto* header = static_cast<TdxPieceTable*>(
      section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  header->InsertPlainText(0, u"header words");
  // Only the header's paragraph gets Quote, the body's does not; the style found therefore tells
  // which story was read.
  header->Paragraphs()->GetItem(0)->SetParagraphStyleIndex(FModel.ParagraphStyles()->IndexOf(Quote));
  // The header is made active before the selection is set, so that the caret at 3 lies in "header
  // words".
  FModel.SetActivePieceTable(header, section);
  auto* selection = static_cast<TdxSelection*>(FModel.Selection());
  selection->SetStart(3);
  selection->SetEnd(3);
  const TdxStyleToEdit found = FindStyleToEdit(FModel);
  ASSERT_EQ(found.Style, Quote);
  ASSERT_EQ(found.ParagraphIndex, 0);
  // The index 0 alone does not say which story is meant; the sample has to come from the one that
  // is active in FModel.
  const TdxEditStyleFormController controller(FModel, *found.Style, found.IsParagraphStyle,
                                              found.ParagraphIndex, FScratch);
  EXPECT_EQ(controller.SampleText(), u"header words");
}

TEST_F(TdxEditStyleFormControllerTest, OkCarriesNameParentAndFollowingStyleAsOneUndoStep) {
  struct TCase {
    const char* Label;
    TdxParagraphStyle* NewParent;  // none is "(underlying properties)"
    bool NextIsItself;
  };
  const std::vector<TCase> cases = {
      {"no parent, following style Other", nullptr, false},
      {"parent Other, following itself", Other, true},
  };
  // Each case ends with an Undo, so the next one starts from the same Quote with its spacing at 0.
  for (const TCase& c : cases) {
    const auto controller = Edit(Quote);
    controller->SetStyleName(u"Quote Two");
    controller->SetParent(c.NewParent);
    controller->SetNextStyle(c.NextIsItself ? Quote : Other);
    controller->IncreaseSpacing();
    const int32_t index = FModel.History()->CurrentIndex();
    controller->ApplyChanges();
    // Name, parent, following style and spacing go into the history as one item, which is why a
    // single Undo takes all four back.
    EXPECT_EQ(FModel.History()->CurrentIndex(), index + 1) << c.Label;
    EXPECT_EQ(Quote->StyleName(), u"Quote Two") << c.Label;
    EXPECT_EQ(Quote->Parent(), c.NewParent) << c.Label;
    EXPECT_EQ(Quote->NextParagraphStyle(), c.NextIsItself ? Quote : Other) << c.Label;
    EXPECT_EQ(Quote->ParagraphProperties()->SpacingBefore(), 120) << c.Label;
    FModel.History()->Undo();
    EXPECT_EQ(Quote->StyleName(), u"Quote") << c.Label;
    EXPECT_EQ(Quote->Parent(), FModel.ParagraphStyles()->DefaultItem()) << c.Label;
    // Null is the state of a style that was never given a following style.
    EXPECT_EQ(Quote->NextParagraphStyle(), nullptr) << c.Label;
    EXPECT_EQ(Quote->ParagraphProperties()->SpacingBefore(), 0) << c.Label;
  }
}

TEST_F(TdxEditStyleFormControllerTest, FontResultEqualToTheParentsIsLeftInherited) {
  FModel.ParagraphStyles()->DefaultItem()->CharacterProperties()->SetFontBold(true);
  const auto controller = Edit(Quote);
  std::unique_ptr<TdxMergedCharacterProperties> result =
      controller->GetIntermediateMergedCharacterProperties();
  // Quote is bold only through Normal. If bold were missing here, the later check that it is not
  // the style's own would prove nothing, so the test stops.
  ASSERT_TRUE(result->Info().FontBold());
  result->MutableInfo().SetFontItalic(true);
  // Values are weighed against the parent's: italic differs from Normal and becomes the style's
  // own, bold equals it and stays inherited.
  controller->CopyCharacterPropertiesFromMerged(*result);
  const TdxCharacterProperties& own = *controller->IntermediateParagraphStyle()->CharacterProperties();
  EXPECT_TRUE(own.UseFontItalic());
  EXPECT_FALSE(own.UseFontBold());
  // Italic set by hand on the style, then turned back to the parent's value: inherited again.
  result = controller->GetIntermediateMergedCharacterProperties();
  result->MutableInfo().SetFontItalic(false);
  controller->CopyCharacterPropertiesFromMerged(*result);
  EXPECT_FALSE(own.UseFontItalic());
}

TEST_F(TdxEditStyleFormControllerTest, OkWithATakenNameChangesNothing) {
  const auto controller = Edit(Quote);
  controller->SetStyleName(u"Other");
  controller->SetParent(nullptr);
  // The new parent would be valid by itself, so an unchanged count shows that it was not written
  // ahead of the name check either.
  const int32_t count = FModel.History()->Count();
  // A try block instead of EXPECT_THROW, because the message is compared as well.
  try {
    controller->ApplyChanges();
    ADD_FAILURE() << "a taken name was applied";
  } catch (const platform::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), u"This style name already exists.");
  }
  EXPECT_EQ(FModel.History()->Count(), count);
  EXPECT_EQ(Quote->StyleName(), u"Quote");
  EXPECT_EQ(Quote->Parent(), FModel.ParagraphStyles()->DefaultItem());
}

TEST_F(TdxEditStyleFormControllerTest, StyleOfAnotherDocumentIsRefused) {
  TdxDocumentModel stranger;
  // The style is a valid one, only in another model, so the constructor itself has to throw. The
  // argument false below marks it as a character style.
  const int32_t index =
      stranger.CharacterStyles()->Add(std::make_unique<TdxCharacterStyle>(&stranger, u"Only Here"));
  EXPECT_THROW(
      TdxEditStyleFormController(FModel, *stranger.CharacterStyles()->GetItem(index), false, 0, FScratch),
      platform::InvalidOperationException);
}

TEST_F(TdxEditStyleFormControllerTest, TheSelectionNamesTheStyleToEdit) {
  TdxPieceTable& pieceTable = MainOf(FModel);
  // The \r ends a paragraph: "ab" and its mark take positions 0 to 2, and "cd" starts at 3.
  pieceTable.InsertPlainText(0, u"ab\rcd");
  pieceTable.Paragraphs()->GetItem(1)->SetParagraphStyleIndex(FModel.ParagraphStyles()->IndexOf(Quote));
  const int32_t emphasis =
      FModel.CharacterStyles()->Add(std::make_unique<TdxCharacterStyle>(&FModel, u"Emphasis"));
  // The second paragraph's first run is "cd", so its text gets Emphasis while the paragraph itself
  // keeps Quote.
  pieceTable.Runs()
      ->GetItem(pieceTable.Paragraphs()->GetItem(1)->FirstRunIndex())
      ->SetCharacterStyleIndex(emphasis);
  struct TCase {
    const char* Label;
    int32_t Start, End;
    const char* Style;  // none: no dialog
    bool IsParagraphStyle;
    int32_t ParagraphIndex;
  };
  // Positions 1 to 4 take in "b" and "c", that is a Normal and a Quote paragraph, so no single
  // style answers. The caret at 4 stands between "c" and "d", where the run's character style goes
  // before the paragraph's Quote.
  const std::vector<TCase> cases = {
      {"text of the default character style", 0, 2, "Normal", true, 0},
      {"paragraphs of two styles", 1, 4, nullptr, false, -1},
      {"a run of its own character style", 4, 4, "Emphasis", false, 1},
  };
  for (const TCase& c : cases) {
    auto* selection = static_cast<TdxSelection*>(FModel.Selection());
    selection->SetStart(c.Start);
    selection->SetEnd(c.End);
    const TdxStyleToEdit found = FindStyleToEdit(FModel);
    // Without a style there is nothing more to compare; the other two values of the row are not
    // looked at.
    if (c.Style == nullptr) {
      EXPECT_EQ(found.Style, nullptr) << c.Label;
      continue;
    }
    ASSERT_NE(found.Style, nullptr) << c.Label;
    EXPECT_EQ(platform::ToUtf8(found.Style->StyleName()), c.Style) << c.Label;
    EXPECT_EQ(found.IsParagraphStyle, c.IsParagraphStyle) << c.Label;
    EXPECT_EQ(found.ParagraphIndex, c.ParagraphIndex) << c.Label;
  }
}

// As UTF-8 the captions can be compared with ordinary string literals.
std::vector<std::string> Utf8Captions(const std::vector<String>& ACaptions) {
  std::vector<std::string> result;
  for (const String& caption : ACaptions) result.push_back(platform::ToUtf8(caption));
  return result;
}

template <typename TStyle>
TStyle* StyleCaptioned(const std::vector<TStyle*>& AStyles, const char* ACaption) {
  // Captions are made for the whole list at once, since a caption can depend on the other entries.
  // Caption i belongs to style i, which gives the way back from text to style.
  const std::vector<String> captions = StyleListCaptions(AStyles);
  for (size_t i = 0; i < captions.size(); ++i)
    if (platform::ToUtf8(captions[i]) == ACaption) return AStyles[i];
  return nullptr;
}

// Under the Russian interface the parent and following lists read as the galleries do; the item
// chosen is the style itself, so the document keeps the English stored names ("heading 1" as a
// DOCX file writes it). A user's own style reads as it is called.
TEST_F(TdxEditStyleFormControllerTest, ListsShowTheShownNamesAndChoosingStoresTheStyle) {
  // Overrides the fixture's English until the end of the test.
  const TdxLocaleScope russian(1049);
  TdxParagraphStyle* heading = AddStyle(u"heading 1", FModel.ParagraphStyles()->DefaultItem());
  const auto controller = Edit(Quote);
  EXPECT_EQ(Utf8Captions(StyleListCaptions(controller->ParentCandidates())),
            (std::vector<std::string>{"Обычный", "Other", "Заголовок 1"}));
  // A style may be followed by itself or by a descendant, so Quote and Child appear here though
  // they are missing among the parents.
  EXPECT_EQ(Utf8Captions(StyleListCaptions(controller->NextStyleCandidates())),
            (std::vector<std::string>{"Обычный", "Цитата", "Child", "Other", "Заголовок 1"}));
  controller->SetParent(StyleCaptioned(controller->ParentCandidates(), "Заголовок 1"));
  controller->SetNextStyle(StyleCaptioned(controller->NextStyleCandidates(), "Обычный"));
  EXPECT_EQ(platform::ToUtf8(controller->ShownStyleName()), "Цитата");  // "Quote" is built in
  controller->ApplyChanges();
  // A caption that was not found would have passed null to SetParent, which is a valid choice and
  // means no parent; the test has to stop before the pointer is used.
  ASSERT_NE(Quote->Parent(), nullptr);
  EXPECT_EQ(Quote->Parent(), heading);
  EXPECT_EQ(Quote->Parent()->StyleName(), u"heading 1");
  ASSERT_NE(Quote->NextParagraphStyle(), nullptr);
  EXPECT_EQ(Quote->NextParagraphStyle()->StyleName(), u"Normal");
  // The name was shown in Russian but not edited, so the stored one is kept.
  EXPECT_EQ(Quote->StyleName(), u"Quote");
  // A character style dialog offers no following styles.
  const int32_t emphasis =
      FModel.CharacterStyles()->Add(std::make_unique<TdxCharacterStyle>(&FModel, u"Emphasis"));
  EXPECT_TRUE(
      TdxEditStyleFormController(FModel, *FModel.CharacterStyles()->GetItem(emphasis), false, 0, FScratch)
          .NextStyleCandidates()
          .empty());
}

// A user's style called as a built-in one reads: the list tells the two apart by the stored name.
TEST_F(TdxEditStyleFormControllerTest, ListsTellABuiltInFromAUserStyleThatReadsAlike) {
  const TdxLocaleScope russian(1049);
  AddStyle(u"Обычный", Quote);
  // Other is the style being edited and drops out of the list; Quote, Child and the new style are
  // not based on it and stay.
  const auto controller = Edit(Other);
  // Both would read "Обычный": the built-in one gets its stored name in brackets, the user's own
  // stays bare.
  EXPECT_EQ(Utf8Captions(StyleListCaptions(controller->ParentCandidates())),
            (std::vector<std::string>{"Обычный (Normal)", "Цитата", "Child", "Обычный"}));
}

// The name field shows the shown name; the text left as shown keeps the stored name, any other
// text is the new stored name (checked against the stored names of the other styles).
TEST_F(TdxEditStyleFormControllerTest, NameFieldShowsTheShownNameAndKeepsTheStoredOne) {
  TdxParagraphStyle* heading = AddStyle(u"heading 1", FModel.ParagraphStyles()->DefaultItem());
  AddStyle(u"Обычный", Quote);  // a user's style reading as Normal does in Russian
  TdxParagraphStyle* normal = FModel.ParagraphStyles()->DefaultItem();
  // Shown is what the name field starts with, Typed is what the user leaves in it, and Stored is
  // the name the controller should make of that.
  struct TCase {
    const char* Label;
    TdxParagraphStyle* Style;
    uint32_t Locale;
    const char* Shown;
    const char* Typed;
    const char* Stored;
    bool Valid;
  };
  // The same text can end differently. "Обычный" left in Normal's field equals the shown name, so
  // "Normal" is kept and valid; typed for Other it is a new stored name and meets the user's
  // style. "обычный" differs from the shown name in its first letter, so it counts as a rename.
  const TCase cases[] = {
      {"Normal left as shown", normal, 1049, "Обычный", "Обычный", "Normal", true},
      {"Normal typed in English", normal, 1049, "Обычный", "Normal", "Normal", true},
      {"Normal renamed", normal, 1049, "Обычный", "Основной", "Основной", true},
      {"Normal in other letter case", normal, 1049, "Обычный", "обычный", "обычный", true},
      {"a file's heading left as shown", heading, 1049, "Заголовок 1", "Заголовок 1", "heading 1", true},
      {"a file's heading in English", heading, 1033, "Heading 1", "Heading 1", "heading 1", true},
      {"a user's style", Other, 1049, "Other", "Other", "Other", true},
      {"a user's style given a taken name", Other, 1049, "Other", "Обычный", "Обычный", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Set before the controller is built, since the shown name follows the language.
    const TdxLocaleScope language(c.Locale);
    const String stored = c.Style->StyleName();
    // A scratch model for this case alone, so nothing is carried over from the one before.
    TdxDocumentModel scratch;
    TdxEditStyleFormController controller(FModel, *c.Style, true, 0, scratch);
    EXPECT_EQ(platform::ToUtf8(controller.ShownStyleName()), c.Shown);
    controller.SetShownStyleName(platform::FromUtf8(c.Typed));
    EXPECT_EQ(platform::ToUtf8(controller.StyleName()), c.Stored);
    EXPECT_EQ(controller.CanUseStyleName(controller.StyleName()), c.Valid);
    // A taken name would make ApplyChanges throw, so such a case ends with the check.
    if (!c.Valid) continue;
    controller.ApplyChanges();
    EXPECT_EQ(platform::ToUtf8(c.Style->StyleName()), c.Stored);
    // Four cases share Normal, so a rename has to be taken back: after "Основной" the next case
    // expects "Обычный" as the shown name again. Where the stored name was kept there is no rename
    // to undo.
    if (c.Style->StyleName() != stored) FModel.History()->Undo();
    EXPECT_EQ(c.Style->StyleName(), stored);
  }
}

}  // namespace
