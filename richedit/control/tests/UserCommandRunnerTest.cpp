/*
 * Tests that a user command failing half-way leaves the document as it was: the run takes back the
 * whole transaction, keeps the older undo step, leaves nothing to redo and shows the error's words
 * unless it was cancelled or is just to be logged. The fixture puts a real inner control behind a
 * window double that records messages, and seeds one undoable step marked as saved. A nested run
 * leaves its failure to the run around it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/UserCommandRunner.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/ViewTestSupport.h"

namespace {

// The control as the runner sees it: the error messages it was asked to show, in order.
class TdxFailureRecordingControl : public TdxRichEditControlDouble {
 public:
  void ShowErrorMessage(const String& AText) override { Errors.push_back(AText); }
  std::vector<String> Errors;
};

class TdxUserCommandRunnerTest : public ::testing::Test {
 protected:
  // Control is built on Owner and initialized first; Window gets its raw pointers once there is a
  // model to point to.
  void SetUp() override {
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner);
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = Control->DocumentModel();
    // A saved document with one step to undo.
    Main().InsertText(0, u"kept words");
    // With the insert counted as saved, Modified later shows whether an edit that was taken back
    // left a trace, while the insert itself can still be undone.
    Model().History()->SetModified(false);
  }
  // Window's raw pointers are cleared before the control they point to is destroyed.
  void TearDown() override {
    Window.Inner = nullptr;
    Window.Model = nullptr;
    Control.reset();
  }

  TdxDocumentModel& Model() const { return *Control->DocumentModel(); }
  TdxPieceTable& Main() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  String Text() const { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }
  // An edit as a command makes it, one transaction of two changes, that raises AError half-way.
  std::function<void()> HalfEditRaising(std::function<void()> ARaise) {
    // ARaise is captured by value because the returned function outlives this call.
    return [this, ARaise] {
      TdxHistoryTransaction::Run(Model().History(), [&] {
        Main().InsertText(0, u"half ");
        Main().InsertText(5, u"made ");
        ARaise();
      });
    };
  }

  TdxFailureRecordingControl Window;
  // Owner points to Window, so Window is declared before it. Control comes last, as members are
  // destroyed in reverse order.
  TdxInnerControlOwnerDouble Owner{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxUserCommandRunnerTest, AFailedEditIsTakenBackWholeAndItsWordsShown) {
  struct TCase {
    const char* Name;
    std::function<void()> Raise;
    TdxUserCommandFailure Failure;
    std::vector<String> Shown;
  };
  // A cancelled prompt is taken back like an error but shows no message, and a failure of the
  // Logged kind keeps its words out of the window.
  const std::vector<TCase> cases = {
      {"engine error",
       [] { throw platform::OutOfRangeException(u"List index out of bounds (-1)"); },
       TdxUserCommandFailure::Shown,
       {u"List index out of bounds (-1)"}},
      {"library error",
       [] { throw std::runtime_error("Ошибка записи"); },
       TdxUserCommandFailure::Shown,
       {u"Ошибка записи"}},
      {"cancelled prompt", [] { throw platform::AbortException(); }, TdxUserCommandFailure::Shown, {}},
      {"while painting",
       [] { throw platform::InvalidOperationException(u"layout"); },
       TdxUserCommandFailure::Logged,
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The rows share one document and window, so messages are cleared here and each row has to
    // leave the text and the history as it found them.
    Window.Errors.clear();
    TdxDocumentHistory& history = *Model().History();
    const int32_t steps = history.Count();
    EXPECT_FALSE(dxRunUserCommand(&Window, HalfEditRaising(c.Raise), c.Failure));
    EXPECT_EQ(Text(), u"kept words");
    EXPECT_EQ(history.Count(), steps);
    EXPECT_FALSE(history.CanRedo()) << "Redo would bring the half edit back";
    EXPECT_FALSE(Model().History()->Modified());
    EXPECT_EQ(Window.Errors, c.Shown);
    // The document's own step is still the one to undo.
    ASSERT_TRUE(history.CanUndo());
  }
  // The step left after all the failed edits is the fixture's own insert, so undoing it empties
  // the text.
  Model().History()->Undo();
  EXPECT_EQ(Text(), u"");
}

TEST_F(TdxUserCommandRunnerTest, WorkThatEndsKeepsItsEditAndTheStepsUndoneBeforeStayRedoable) {
  // Goes in behind the 10 characters of "kept words" and is undone at once, which leaves a step to
  // redo.
  Main().InsertText(10, u" more");
  Model().History()->Undo();
  ASSERT_TRUE(Model().History()->CanRedo());
  // A failure that changed nothing takes back nothing, also not what the user may still redo.
  EXPECT_FALSE(dxRunUserCommand(&Window, [] { throw platform::InvalidOperationException(u"refused"); }));
  EXPECT_TRUE(Model().History()->CanRedo());
  EXPECT_EQ(Window.Errors, std::vector<String>{u"refused"});
  EXPECT_TRUE(dxRunUserCommand(&Window, [&] { Main().InsertText(0, u"new "); }));
  EXPECT_EQ(Text(), u"new kept words");
  // Still the one message of the refused run: a run that succeeds shows none.
  EXPECT_EQ(Window.Errors.size(), 1U);
}

TEST_F(TdxUserCommandRunnerTest, InsideAnOpenTransactionTheErrorGoesToTheCommandThatOpenedIt) {
  // A dialog's OK inside a command's edit: the command's own run takes the whole step back.
  const auto inner = [this] {
    // The error passes through this run to the outer one. If it stopped here, the outer
    // transaction would end normally and keep the half edit.
    dxRunUserCommand(&Window, [] { throw platform::InvalidOperationException(u"inner"); });
  };
  EXPECT_FALSE(dxRunUserCommand(&Window, HalfEditRaising(inner)));
  EXPECT_EQ(Text(), u"kept words");
  EXPECT_EQ(Window.Errors, std::vector<String>{u"inner"});
  EXPECT_FALSE(Model().History()->CanRedo());
}

}  // namespace
