#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/commands/MultiCommand.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

// Inserts its text at the caret, or raises instead when told to; records the bracket's end.
class TdxProbeCommand : public TdxRichEditMenuItemSimpleCommand {
 public:
  TdxProbeCommand(IdxRichEditControl* AControl, String AText, bool ARaise, int* AEnded = nullptr)
      : TdxRichEditMenuItemSimpleCommand(AControl), FText(std::move(AText)), FRaise(ARaise), FEnded(AEnded) {}

 protected:
  void ExecuteCore() override {
    if (FRaise) throw std::runtime_error("probe");
    TdxPieceTable* body = static_cast<TdxPieceTable*>(GetDocumentModel()->MainPieceTable());
    body->InsertText(DocumentSelection()->End(), FText);
  }
  void UpdateUIStateCore(IdxCommandUIState& AState) override {
    AState.SetEnabled(true);
    AState.SetVisible(true);
  }
  void NotifyEndCommandExecution(IdxCommandUIState&) override {
    if (FEnded) ++*FEnded;
  }

 private:
  String FText;
  bool FRaise;
  int* FEnded;
};

class TdxCommandBaseTest : public TdxCommandsTest {
 protected:
  void Type(const String& AText) {
    auto command = Command(Id::InsertText);
    dynamic_cast<IdxTextCommand&>(*command).SetText(AText);
    command->Execute();
  }
  IdxCommandUIStatePtr UndoState() {
    auto command = Command(Id::Undo);
    IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state;
  }
};

TEST_F(TdxCommandBaseTest, UndoFollowsItsCapability) {
  Type(u"x");
  EXPECT_TRUE(UndoState()->Enabled());
  EXPECT_TRUE(UndoState()->Visible());
  Model().DocumentCapabilities()->SetUndo(TdxDocumentCapability::Hidden);
  EXPECT_FALSE(UndoState()->Enabled());
  EXPECT_FALSE(UndoState()->Visible());
  Model().DocumentCapabilities()->SetUndo(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(UndoState()->Enabled());
  EXPECT_TRUE(UndoState()->Visible());
}

TEST_F(TdxCommandBaseTest, CaptionsFollowTheActiveLanguage) {
  auto command = Command(Id::Undo);
  EXPECT_EQ(command->GetMenuCaption(), u"&Undo");
  String russian;
  {
    const TdxLocaleScope scope(platform::TextTable::RussianLocale);
    russian = command->GetMenuCaption();
  }
  EXPECT_EQ(russian, u"Отменить");
}

TEST_F(TdxCommandBaseTest, AnExceptionInTheCommandStillEndsItsBracket) {
  int ended = 0;
  TdxProbeCommand command(&Window, u"", true, &ended);
  EXPECT_THROW(command.Execute(), std::runtime_error);
  EXPECT_EQ(ended, 1);
}

TEST_F(TdxCommandBaseTest, ATransactedMultiCommandWhoseSecondChildRaisesLeavesOneUndoStep) {
  Control->SetText(u"base");
  Model().History()->Clear();
  std::vector<std::unique_ptr<TdxCommand>> children;
  children.push_back(std::make_unique<TdxProbeCommand>(&Window, u"ab", false));
  children.push_back(std::make_unique<TdxProbeCommand>(&Window, u"", true));
  TdxCustomTransactedMultiCommand command(&Window, TdxMultiCommandUpdateUIStateMode::EnableIfAnyAvailable,
                                          TdxMultiCommandExecutionMode::ExecuteAllAvailable,
                                          std::move(children));
  Select(0, 0);
  EXPECT_THROW(command.Execute(), std::runtime_error);
  EXPECT_EQ(Text(), u"abbase");
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);
  Run(Id::Undo);
  EXPECT_EQ(Text(), u"base");
  EXPECT_FALSE(Model().History()->CanUndo());
}

}  // namespace

namespace {

// Undo and redo of typing lay the text out again from the paragraph typed into, as the typing
// did; a step that reaches a section lays the whole document out anew.
TEST_F(TdxCommandBaseTest, UndoOfTypingLaysOutFromThatParagraphAndOfASectionBreakAnew) {
  Control->SetText(u"one\r\ntwo\r\nthree\r\nfour\r\nfive");
  struct TdxReset {
    bool All = false;
    int32_t From = -1;
  };
  std::vector<TdxReset> resets;
  const auto token =
      Model().EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
        if (AArgs.DeferredChanges == nullptr) return;
        using A = TdxDocumentModelChangeAction;
        const TdxDocumentModelChangeActions& actions = AArgs.DeferredChanges->ChangeActions();
        if (actions.Contains(A::ResetAllPrimaryLayout))
          resets.push_back({true, -1});
        else if (actions.Contains(A::ResetPrimaryLayout))
          resets.push_back({false, AArgs.DeferredChanges->ChangeStart().ParagraphIndex()});
      });
  const int32_t third = Body().Paragraphs()->GetItem(3)->LogPosition() + 2;
  Select(third, third);
  std::unique_ptr<TdxControlCommand> typing = Command(Id::InsertText);
  dynamic_cast<IdxTextCommand&>(*typing).SetText(u"xyz");
  typing->Execute();
  for (const Id step : {Id::Undo, Id::Redo}) {
    resets.clear();
    Run(step);
    ASSERT_FALSE(resets.empty());
    EXPECT_FALSE(resets.back().All);
    EXPECT_EQ(resets.back().From, 3);
  }
  EXPECT_EQ(Text(), u"one\r\ntwo\r\nthree\r\nfoxyzur\r\nfive");
  Select(Body().Paragraphs()->GetItem(1)->LogPosition(), Body().Paragraphs()->GetItem(1)->LogPosition());
  Run(Id::InsertSectionBreakNextPage);
  resets.clear();
  Run(Id::Undo);
  ASSERT_FALSE(resets.empty());
  EXPECT_TRUE(resets.back().All);
  Model().EndDocumentUpdate.Unsubscribe(token);
}

}  // namespace
