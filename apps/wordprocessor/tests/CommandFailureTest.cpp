// A command that fails half-way through its edit ends nothing: whichever way the user reached it
// (a key, a ribbon item, the context menu, a dialog's OK), the window shows the error's words and
// the document is as it was, with nothing of the half edit left to undo or redo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/dialogs/qt/DialogForm.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/view/CommandUIState.h"

namespace {

// The pointer is never read. Its initialiser runs before main, so the environment is registered
// before any test starts, and GoogleTest then owns and deletes the object.
const ::testing::Environment* const CommandFailureApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

using Id = TdxRichEditCommandId;

// Both the text raised and the text expected in Messages, so the window must show it unaltered.
const char16_t kFailure[] = u"List index out of bounds (-1)";

// The document's edit half made, then the error: a word typed at the start, inside the command's
// one transaction, before the raise.
void HalfEditThenFail(TdxDocumentModel& AModel) {
  // Nothing is caught here: the exception leaves the lambda and then Run, with the insertion
  // already made. The word goes in at position 0, so a half edit that survived would read
  // "половина Текст" instead of "Текст".
  TdxHistoryTransaction::Run(AModel.History(), [&] {
    static_cast<TdxPieceTable*>(AModel.MainPieceTable())->InsertText(0, u"половина ");
    throw platform::OutOfRangeException(kFailure);
  });
}

// Stands in for Paste on one window's editor: a key (Ctrl+V), a ribbon item and the context menu
// all run it.
class TVellumoFailingPasteCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  // Enabled whatever the clipboard holds, so the tests need not put anything on it.
  void UpdateUIStateCore(IdxCommandUIState& AState) override {
    AState.SetEnabled(true);
    AState.SetVisible(true);
  }
  void ExecuteCore() override { HalfEditThenFail(*GetDocumentModel()); }
};

// Registered under the PasteSelection id and with Paste's menu caption: the ribbon test looks its
// action up by that id, and the context menu test finds its item by that caption. The static is
// built on the first call, and each later call returns the same object.
const TdxCommandClass& TVellumoFailingPasteCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TVellumoFailingPasteCommand>(
      Id::PasteSelection, &sdxRichEditCommandPasteMenuCaption, &sdxRichEditCommandPasteDescription);
  return info;
}

// A dialog whose OK applies the half edit to the editor's document, and fails.
class TVellumoFailingOkForm : public TdxRichEditCustomDialogForm {
 public:
  TVellumoFailingOkForm(TdxRichEditControl& AControl) : TdxRichEditCustomDialogForm(&AControl) {
    class TController : public TdxFormController {
     public:
      explicit TController(TdxDocumentModel& AModel) : FModel(AModel) {}
      void ApplyChanges() override { HalfEditThenFail(FModel); }

     private:
      // A reference, not a copy: the model has to outlive the form that owns this controller.
      TdxDocumentModel& FModel;
    };
    SetController(std::make_unique<TController>(*AControl.DocumentModel()));
    AddOkCancelButtons(new QVBoxLayout(this));
    Initialize(&AControl, TdxRichEditDocumentUnit::Centimeter);
  }

 protected:
  void ApplyLocalization() override {}
  // ApplyChanges throws each time, so the return is not reached and the error goes on to whatever
  // called OnOk.
  bool OnOk() override {
    Controller()->ApplyChanges();
    return true;
  }
};

class TCommandFailureTest : public TVellumoWindowTest {
 protected:
  void SetUp() override {
    TVellumoWindowTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // lines below would run on a window that may not be ready.
    if (HasFatalFailure()) return;
    Editor().setFocus();
    Editor().InnerControl()->RegisterCommand(TVellumoFailingPasteCommand::ClassInfo());
    Body().InsertText(0, u"Текст");
    Settle();
    // Counted after the insertion has settled, so the steps that "Текст" itself added belong to
    // the baseline and only a later edit can change the number.
    Steps = Model().History()->Count();
  }
  // The list comparison demands exactly one message: an error swallowed or shown twice fails too.
  // The redo check is separate because a half edit that was merely undone could leave the text
  // right and still be there to redo.
  void ExpectDocumentAsItWas() {
    EXPECT_EQ(VellumoDocumentText(Model()), u"Текст");
    EXPECT_EQ(Model().History()->Count(), Steps);
    EXPECT_FALSE(Model().History()->CanRedo()) << "Redo brings the half edit back";
    EXPECT_EQ(Messages, QStringList{QString::fromUtf16(kFailure)});
    EXPECT_TRUE(Form->isVisible());
  }

  int32_t Steps = 0;
};

TEST_F(TCommandFailureTest, ByAKey) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  // sendEvent delivers at once and leaves ownership here, so the event can live on the stack.
  QCoreApplication::sendEvent(&Editor(), &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::sendEvent(&Editor(), &release);
  Settle();
  ExpectDocumentAsItWas();
}

TEST_F(TCommandFailureTest, ByARibbonItem) {
  const auto& actions = Form->EditorCommandActions();
  const auto found = std::find_if(actions.begin(), actions.end(),
                                  [](const auto& AEntry) { return AEntry.first == Id::PasteSelection; });
  ASSERT_NE(found, actions.end());
  // The buttons are matched by their text, so the caption of the action with the Paste id is the
  // link from command to button.
  const QString caption = QString::fromStdU16String(found->second->Caption());
  QToolButton* paste = nullptr;
  for (TdxRibbonTab* tab : Form->Ribbon().Tabs())
    for (TdxRibbonGroup* group : tab->Groups())
      for (QToolButton* button : group->Items())
        if (button->text() == caption) paste = button;
  ASSERT_NE(paste, nullptr) << caption.toStdString();
  // A click on a disabled button does nothing, so the state is refreshed and then asserted;
  // otherwise the test would fail later for want of a message, hiding the cause.
  Form->UpdateActions();
  ASSERT_TRUE(paste->isEnabled());
  paste->click();
  Settle();
  ExpectDocumentAsItWas();
}

TEST_F(TCommandFailureTest, ByTheContextMenu) {
  const QPoint at = Editor().rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, Editor().mapToGlobal(at));
  QCoreApplication::sendEvent(&Editor(), &event);
  Settle();
  QAction* paste = nullptr;
  // Hidden menus among the editor's children are passed over, so the action comes from the menu
  // this event opened. Ampersands are dropped on both sides, so "&Paste" and "Paste" would match.
  for (QMenu* menu : Editor().findChildren<QMenu*>())
    if (menu->isVisible())
      for (QAction* action : menu->actions())
        if (action->text().remove(u'&') ==
            dxToQString(platform::GetResourceString(sdxRichEditCommandPasteMenuCaption)).remove(u'&'))
          paste = action;
  ASSERT_NE(paste, nullptr) << "the menu offers no Paste";
  paste->trigger();
  Settle();
  ExpectDocumentAsItWas();
}

TEST_F(TCommandFailureTest, ByADialogsOk) {
  TVellumoFailingOkForm form(Editor());
  // show returns at once where exec would block, so the test itself can press OK and look at the
  // form afterwards.
  form.show();
  Settle();
  form.OkButton()->click();
  Settle();
  ExpectDocumentAsItWas();
  EXPECT_TRUE(form.isVisible()) << "the dialog closed on an OK that failed";
}

}  // namespace
