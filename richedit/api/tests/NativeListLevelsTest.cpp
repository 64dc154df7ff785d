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
    Model->AddAbstractNumberingListUsingHistory(std::make_unique<TdxAbstractNumberingList>(Model.get()));
    Abstract = Document->AbstractNumberingLists()->Items(Document->AbstractNumberingLists()->Count() - 1);
  }
  TdxListLevelProperties& ModelLevel(int32_t AIndex) const {
    return *Abstract->InnerList()->Levels().GetItem(AIndex)->ListLevelProperties();
  }

  std::shared_ptr<TdxNativeAbstractNumberingList> Abstract;
};

TEST_F(TdxNativeListLevelsTest, LevelsAreOneCollectionOfFreshLevelWrappers) {
  const auto& levels = Abstract->Levels();
  EXPECT_EQ(Abstract->Levels(), levels);
  EXPECT_EQ(levels->Count(), 9);
  EXPECT_NE(levels->Items(2), levels->Items(2));
  EXPECT_EQ(levels->Items(2)->InnerLevel(), levels->Items(2)->InnerLevel());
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
  Abstract->SetNumberingType(initial);
  EXPECT_EQ(History().CurrentIndex(), steps);
  Abstract->SetNumberingType(TdxRichEditNumberingType::Bullet);
  EXPECT_EQ(Abstract->NumberingType(), TdxRichEditNumberingType::Bullet);
  for (int32_t i = 0; i < 9; ++i) EXPECT_TRUE(Abstract->Levels()->Items(i)->BulletLevel()) << i;
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  History().Undo();
  EXPECT_EQ(Abstract->NumberingType(), initial);
  const auto list = Document->NumberingLists()->CreateNew(Abstract->Index());
  EXPECT_EQ(list->NumberingType(), initial);
}

TEST_F(TdxNativeListLevelsTest, ParagraphStyleIsTheDocumentsStyleAtTheLevelsIndex) {
  const std::shared_ptr<TdxNativeListLevel> level = Abstract->Levels()->Items(0);
  const auto styles = Document->ParagraphStyles();
  const auto style = styles->CreateNew();
  style->SetName(u"Listed");
  // Not in the document yet.
  EXPECT_THROW(level->SetParagraphStyle(style), EdxRichEditException);
  styles->Add(style);
  level->SetParagraphStyle(styles->Items(u"Listed"));
  EXPECT_EQ(Abstract->InnerList()->Levels().GetItem(0)->ParagraphStyleIndex(),
            Model->ParagraphStyles()->IndexOf(style->InnerStyle()));
  EXPECT_TRUE(level->ParagraphStyle()->Equals(style.get()));
  level->SetParagraphStyle(nullptr);
  EXPECT_EQ(level->ParagraphStyle(), nullptr);
}

TEST_F(TdxNativeListLevelsTest, LevelFormattingGoesToTheLevelsOwnProperties) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const std::shared_ptr<TdxNativeListLevel> level = Abstract->Levels()->Items(3);
  EXPECT_EQ(level->CharacterProperties(), level->CharacterProperties());
  level->CharacterProperties()->SetBold(true);
  level->ParagraphProperties()->SetLeftIndent(36);
  TdxAbstractListLevel& inner = *Abstract->InnerList()->Levels().GetItem(3);
  EXPECT_TRUE(inner.CharacterProperties()->FontBold());
  EXPECT_EQ(inner.ParagraphProperties()->LeftIndent(), 720);
}

}  // namespace
