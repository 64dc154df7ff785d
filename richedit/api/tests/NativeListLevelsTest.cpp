/*
 * Exercises numbering lists through the API: the levels of an abstract list, the templates that
 * new lists are copied from, and the override levels with which one list restarts its numbering.
 * The fixture adds an abstract list to the model and holds its API object. Tests write through the
 * API, read the result from the model's own levels, and count history steps to show that a change
 * is one step and a repeated or refused write none. Several undo sequences depend on the exact
 * order of the writes before them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Format.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeNumberingLists.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

class TdxNativeListLevelsTest : public apitest::TdxApiTest {
 protected:
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    // The new list is appended, which is why the line below picks up the last one of the
    // collection.
    Model->AddAbstractNumberingListUsingHistory(std::make_unique<TdxAbstractNumberingList>(Model.get()));
    Abstract = Document->AbstractNumberingLists()->Items(Document->AbstractNumberingLists()->Count() - 1);
  }
  // Reaches the model's level properties beneath the API objects, so that a test can check what
  // was really stored.
  TdxListLevelProperties& ModelLevel(int32_t AIndex) const {
    return *Abstract->InnerList()->Levels().GetItem(AIndex)->ListLevelProperties();
  }

  std::shared_ptr<TdxNativeAbstractNumberingList> Abstract;
};

TEST_F(TdxNativeListLevelsTest, LevelsAreOneCollectionOfFreshLevelWrappers) {
  const auto& levels = Abstract->Levels();
  EXPECT_EQ(Abstract->Levels(), levels);
  EXPECT_EQ(levels->Count(), 9);
  // Two calls give two wrapper objects around one inner level, so levels must be compared by their
  // inner level and not by wrapper.
  EXPECT_NE(levels->Items(2), levels->Items(2));
  EXPECT_EQ(levels->Items(2)->InnerLevel(), levels->Items(2)->InnerLevel());
  // Valid indexes are 0 to 8; these are the first ones outside on either side.
  for (int32_t index : {-1, 9})
    EXPECT_THROW_MESSAGE(levels->Items(index), platform::OutOfRangeException,
                         platform::Format(u"List index out of bounds (%d)", {index}));
  // A numbering list sees its abstract list's levels.
  const auto list = Document->NumberingLists()->CreateNew(Abstract->Index());
  EXPECT_EQ(list->Levels(), list->Levels());
  EXPECT_EQ(list->Levels()->Count(), 9);
}

TEST_F(TdxNativeListLevelsTest, EachLevelWriteIsOneUndoStep) {
  const std::shared_ptr<TdxNativeListLevel> level = Abstract->Levels()->Items(1);
  TdxListLevelProperties& inner = ModelLevel(1);
  struct TCase {
    const char* Name;
    std::function<void()> Write;
    std::function<bool()> Written;
  };
  // SuppressRestart writes the opposite of the current value, so that it is a change whatever the
  // default is. NumberingFormat has to stay last, because the single undo after the loop is meant
  // to take back that write.
  const std::vector<TCase> cases{
      {"Start", [&] { level->SetStart(7); }, [&] { return inner.Start() == 7 && level->Start() == 7; }},
      {"DisplayFormatString", [&] { level->SetDisplayFormatString(u"%2)"); },
       [&] { return inner.DisplayFormatString() == u"%2)" && level->DisplayFormatString() == u"%2)"; }},
      {"Separator", [&] { level->SetSeparator(u' '); }, [&] { return level->Separator() == u' '; }},
      {"RelativeRestartLevel", [&] { level->SetRelativeRestartLevel(1); },
       [&] { return level->RelativeRestartLevel() == 1; }},
      {"SuppressRestart", [&] { level->SetSuppressRestart(!inner.SuppressRestart()); },
       [&] { return level->SuppressRestart() == inner.SuppressRestart(); }},
      {"NumberingFormat", [&] { level->SetNumberingFormat(TdxRichEditNumberingFormat::UpperRoman); },
       [&] { return inner.Format() == TdxRichEditNumberingFormat::UpperRoman; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t steps = History().CurrentIndex();
    c.Write();
    EXPECT_TRUE(c.Written());
    EXPECT_EQ(History().CurrentIndex(), steps + 1);
  }
  // The same format again records nothing.
  const int32_t steps = History().CurrentIndex();
  level->SetNumberingFormat(TdxRichEditNumberingFormat::UpperRoman);
  EXPECT_EQ(History().CurrentIndex(), steps);
  History().Undo();
  EXPECT_NE(inner.Format(), TdxRichEditNumberingFormat::UpperRoman);
}

TEST_F(TdxNativeListLevelsTest, NumberingTypeConvertsTheListInOneStep) {
  const TdxRichEditNumberingType initial = Abstract->NumberingType();
  int32_t steps = History().CurrentIndex();
  // Setting the type the list already has is not a change and records nothing.
  Abstract->SetNumberingType(initial);
  EXPECT_EQ(History().CurrentIndex(), steps);
  Abstract->SetNumberingType(TdxRichEditNumberingType::Bullet);
  EXPECT_EQ(Abstract->NumberingType(), TdxRichEditNumberingType::Bullet);
  // The type belongs to the list as a whole, so the conversion has to reach all nine levels.
  for (int32_t i = 0; i < 9; ++i) EXPECT_TRUE(Abstract->Levels()->Items(i)->BulletLevel()) << i;
  // Converting nine levels still counts as one step, so a single undo restores the initial type.
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  History().Undo();
  EXPECT_EQ(Abstract->NumberingType(), initial);
  const auto list = Document->NumberingLists()->CreateNew(Abstract->Index());
  // A list made from the definition reports the definition's type.
  EXPECT_EQ(list->NumberingType(), initial);
}

TEST_F(TdxNativeListLevelsTest, ParagraphStyleIsTheDocumentsStyleAtTheLevelsIndex) {
  const std::shared_ptr<TdxNativeListLevel> level = Abstract->Levels()->Items(0);
  const auto styles = Document->ParagraphStyles();
  const auto style = styles->CreateNew();
  style->SetName(u"Listed");
  // Not in the document yet.
  EXPECT_THROW(level->SetParagraphStyle(style), EdxRichEditException);
  // A level refers to its style by index in the document's style collection, so the style has to
  // be added before it can be assigned.
  styles->Add(style);
  level->SetParagraphStyle(styles->Items(u"Listed"));
  EXPECT_EQ(Abstract->InnerList()->Levels().GetItem(0)->ParagraphStyleIndex(),
            Model->ParagraphStyles()->IndexOf(style->InnerStyle()));
  EXPECT_TRUE(level->ParagraphStyle()->Equals(style.get()));
  // Null clears the reference instead of being refused.
  level->SetParagraphStyle(nullptr);
  EXPECT_EQ(level->ParagraphStyle(), nullptr);
}

TEST_F(TdxNativeListLevelsTest, LevelFormattingGoesToTheLevelsOwnProperties) {
  // With points as the unit, the indent of 36 set below is stored as 720 model units, 20 to the
  // point.
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const std::shared_ptr<TdxNativeListLevel> level = Abstract->Levels()->Items(3);
  // Unlike the level wrappers, the properties object is kept by its level and handed out again.
  EXPECT_EQ(level->CharacterProperties(), level->CharacterProperties());
  level->CharacterProperties()->SetBold(true);
  level->ParagraphProperties()->SetLeftIndent(36);
  TdxAbstractListLevel& inner = *Abstract->InnerList()->Levels().GetItem(3);
  EXPECT_TRUE(inner.CharacterProperties()->FontBold());
  EXPECT_EQ(inner.ParagraphProperties()->LeftIndent(), 720);
}

TEST_F(TdxNativeListLevelsTest, ATemplateIsCopiedIntoTheDocumentAndStaysAsItWas) {
  using T = TdxRichEditNumberingType;
  const auto lists = Document->AbstractNumberingLists();
  struct TCase {
    const char* Name;
    std::shared_ptr<TdxNativeTemplateAbstractNumberingList> Template;
    T Type;
  };
  const std::vector<TCase> cases{{"bulleted", lists->BulletedListTemplate(), T::Bullet},
                                 {"numbered", lists->NumberedListTemplate(), T::Simple},
                                 {"multi-level", lists->MultiLevelListTemplate(), T::MultiLevel}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Template->NumberingType(), c.Type);
    EXPECT_EQ(c.Template->Levels(), c.Template->Levels());
    // The id and the format are noted before copying, to show later that neither making copies nor
    // editing one reaches the template.
    const int32_t templateId = c.Template->Id();
    const String templateFormat = c.Template->Levels()->Items(1)->DisplayFormatString();
    const int32_t before = lists->Count();
    const int32_t steps = History().CurrentIndex();
    // Two copies are made of one template, so that their ids can be compared with each other as
    // well as with the template's.
    const auto first = c.Template->CreateNew();
    const auto second = c.Template->CreateNew();
    ASSERT_EQ(lists->Count(), before + 2);
    // Copies are appended: with 4 lists before, the first gets index 4 and the second 5.
    EXPECT_EQ(first->Index(), before);
    EXPECT_EQ(second->Index(), before + 1);
    EXPECT_NE(first->Id(), second->Id());
    EXPECT_NE(first->Id(), templateId);
    EXPECT_EQ(first->NumberingType(), c.Type);
    EXPECT_EQ(first->Levels()->Items(1)->DisplayFormatString(), templateFormat);
    // The template keeps its id and its levels; the document's copy is changed on its own.
    first->Levels()->Items(1)->SetDisplayFormatString(u"%1.%2)");
    EXPECT_EQ(c.Template->Id(), templateId);
    EXPECT_EQ(c.Template->Levels()->Items(1)->DisplayFormatString(), templateFormat);
    // Each copy is one undo step.
    EXPECT_EQ(History().CurrentIndex(), steps + 3);
    // The three undos run backwards: the format change goes first, then the second copy, then the
    // first. The redo brings back only the first copy.
    History().Undo();
    EXPECT_EQ(first->Levels()->Items(1)->DisplayFormatString(), templateFormat);
    History().Undo();
    EXPECT_EQ(lists->Count(), before + 1);
    History().Undo();
    EXPECT_EQ(lists->Count(), before);
    History().Redo();
    EXPECT_EQ(lists->Count(), before + 1);
  }
}

TEST_F(TdxNativeListLevelsTest, NewAbstractListsHaveIdsOfTheirOwnAndForeignOnesAreNotAdded) {
  const auto lists = Document->AbstractNumberingLists();
  const int32_t before = lists->Count();
  const auto a = lists->CreateNew();
  const auto b = lists->Add();
  EXPECT_EQ(lists->Count(), before + 2);
  EXPECT_EQ(a->LevelCount(), 9);
  EXPECT_NE(a->Id(), b->Id());
  // A list that is in the document already is not added twice; the result stands for the same
  // index.
  EXPECT_EQ(lists->Add(a)->Index(), a->Index());
  EXPECT_EQ(lists->Add(nullptr), nullptr);
  // The index equals the count, one past the last list, so this object stands for no list of the
  // document and is turned down.
  EXPECT_EQ(lists->Add(std::make_shared<TdxNativeAbstractNumberingList>(Document.get(), lists->Count())),
            nullptr);
  History().Undo();
  // One undo removes only the second list, which shows that the three calls with an existing, a
  // null and a foreign list recorded nothing.
  EXPECT_EQ(lists->Count(), before + 1);
}

TEST_F(TdxNativeListLevelsTest, AListRestartsALevelThroughItsOverrideLevelInOneStepEach) {
  // Both lists share one abstract definition, so an override that leaked into the definition would
  // show up in the second list.
  const auto first = Document->NumberingLists()->CreateNew(Abstract->Index());
  const auto second = Document->NumberingLists()->CreateNew(Abstract->Index());
  EXPECT_NE(first->Index(), second->Index());
  EXPECT_EQ(first->AbstractNumberingList()->Index(), Abstract->Index());
  const auto& overrides = first->OverrideLevels();
  EXPECT_EQ(first->OverrideLevels(), overrides);
  ASSERT_EQ(overrides->Count(), 9);
  for (int32_t index : {-1, 9})
    EXPECT_THROW_MESSAGE(overrides->Items(index), platform::OutOfRangeException,
                         platform::Format(u"List index out of bounds (%d)", {index}));
  const auto level = overrides->Items(2);
  // These are the levels the list owns, as opposed to those it sees through its abstract list.
  TdxAbstractListLevel& inner = *first->InnerList()->OwnLevels().GetItem(2);
  const int32_t steps = History().CurrentIndex();
  level->SetOverrideStart(true);
  level->SetNewStart(5);
  EXPECT_TRUE(inner.OverrideStart());
  EXPECT_EQ(inner.NewStart(), 5);
  EXPECT_TRUE(overrides->Items(2)->OverrideStart());
  // The flag and the start value are separate writes and so separate steps.
  EXPECT_EQ(History().CurrentIndex(), steps + 2);
  // The other list of the same definition is not touched.
  EXPECT_FALSE(second->OverrideLevels()->Items(2)->OverrideStart());
  // The same values again record nothing; a negative start is refused and changes nothing.
  level->SetOverrideStart(true);
  level->SetNewStart(5);
  EXPECT_EQ(History().CurrentIndex(), steps + 2);
  EXPECT_THROW(level->SetNewStart(-1), EdxRichEditException);
  // The refusal comes before anything is stored, so the earlier start of 5 stays.
  EXPECT_EQ(inner.NewStart(), 5);
  // Takes back the start value alone. Had a repeated or the refused write been recorded, this undo
  // would have used up that step and the start would still be 5.
  History().Undo();
  EXPECT_TRUE(inner.OverrideStart());
  EXPECT_NE(inner.NewStart(), 5);
  History().Undo();
  EXPECT_FALSE(inner.OverrideStart());
  // Two redos replay the flag and then the start value, which ends in the state before the undos.
  History().Redo();
  History().Redo();
  EXPECT_TRUE(inner.OverrideStart());
  EXPECT_EQ(inner.NewStart(), 5);
}

}  // namespace
