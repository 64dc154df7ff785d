#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/ChangeCaseModifiers.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

TEST(TdxRunChangeCaseModifier, ChangesTheStoredTextOfShownRunsUndoably) {
  struct Case {
    const char* Name;
    std::unique_ptr<TdxRunChangeCaseModifierBase> Modifier;
    const char* Expected;
  };
  std::vector<Case> cases;
  cases.push_back({"upper", std::make_unique<TdxRunMakeUpperCaseModifier>(), "HELLO ЁЖ\r"});
  cases.push_back({"lower", std::make_unique<TdxRunMakeLowerCaseModifier>(), "hello ёж\r"});
  cases.push_back({"toggle", std::make_unique<TdxRunToggleCaseModifier>(), "hELLO Ёж\r"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    table.InsertText(0, u"Hello ёЖ");
    model.History()->Clear();
    table.ApplyCharacterFormatting(0, 8, *c.Modifier);
    EXPECT_EQ(PlainText(table), c.Expected);
    ExpectConsistent(table);
    model.Undo();
    EXPECT_EQ(PlainText(table), "Hello ёЖ\r");
    model.Redo();
    EXPECT_EQ(PlainText(table), c.Expected);
    // Typing behind the changed text still works.
    table.InsertText(8, u"!");
    EXPECT_EQ(PlainText(table), std::string(c.Expected).insert(std::string(c.Expected).size() - 1, "!"));
  }
}

TEST(TdxRunChangeCaseModifier, AllCapsGiveWayToStoredCapitals) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"word");
  table.Runs()->GetItem(0)->CharacterProperties()->SetAllCaps(true);
  TdxRunMakeUpperCaseModifier upper;
  table.ApplyCharacterFormatting(0, 4, upper);
  EXPECT_EQ(PlainText(table), "WORD\r");
  EXPECT_FALSE(table.Runs()->GetItem(0)->AllCaps());
}

TEST(TdxRunChangeCaseModifier, TheHiddenCodeOfAFieldAndItsMarksStay) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"abcdefgh");
  table.CreateFieldWithResult(2, 4, 2)->SetIsCodeView(false);  // "ab{cd}ef›gh", the result shown
  TdxRunMakeUpperCaseModifier upper;
  table.ApplyCharacterFormatting(0, table.DocumentEndLogPosition(), upper);
  EXPECT_EQ(RunTexts(table), "AB|{|cd|}|EF|\xE2\x80\xBA|GH|\xC2\xB6");
}

}  // namespace
