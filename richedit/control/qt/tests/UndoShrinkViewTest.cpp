// The control on screen when an undo takes pages away: the view, scrolled down to the caret on a
// later page, shows the pages that are left and the caret on them, never an empty grey area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxUndoShrinksTheViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InitializeControlTestFormats();
  }
  void SetUp() override {
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    TdxDataObjectFormats::SetClipboard(&Clipboard);
    Control = std::make_unique<TdxRichEditControl>();
    Control->resize(600, 500);
    Control->show();
    QApplication::setActiveWindow(Control.get());
    Control->setFocus();
    Settled();
  }
  void TearDown() override {
    Control.reset();
    TdxDataObjectFormats::SetClipboard(nullptr);
    TdxControlCommandRegistry::Clear();
  }

  // The layout done to its end and the event loop run until what it posted has been shown.
  void Settled() {
    if (TdxBackgroundFormatter* formatter = Inner().BackgroundFormatter())
      formatter->WaitForPrimaryLayoutComplete();
    QElapsedTimer timer;
    timer.start();
    do {
      QApplication::processEvents();
      QThread::msleep(5);
    } while (timer.elapsed() < 150);
    Control->grab();
  }
  void Run(Id AId) {
    std::unique_ptr<TdxControlCommand> command = Inner().CreateCommand(AId);
    ASSERT_NE(command, nullptr);
    command->Execute();
  }
  TdxInnerRichEditControl& Inner() { return *Control->InnerControl(); }
  TdxRichEditView& View() { return *Inner().ActiveView(); }
  int32_t LaidOutPages() { return Inner().DocumentLayout()->Pages().Count(); }
  // The indices of the pages the view shows.
  std::vector<int32_t> ShownPages() {
    std::vector<int32_t> result;
    const TdxRichEditViewPageViewInfoCollection& infos = View().PageViewInfos();
    for (int32_t i = 0; i < infos.Count(); ++i) result.push_back(infos.Items(i)->Index());
    return result;
  }

  // The caret's row on the screen, the caret brought up to date first (empty when not shown).
  TRect CaretRowOnScreen() {
    Inner().BeginDocumentRendering();
    TdxCaretPosition& caret = *View().CaretPosition();
    caret.InvalidatePageViewInfo();
    TRect result;
    if (caret.Update(TdxLayoutDetailsLevel::Row) && caret.PageViewInfo() && caret.Position().Row())
      result = View().CreatePhysicalRectangle(*caret.PageViewInfo(), caret.Position().Row()->Bounds());
    Inner().EndDocumentRendering();
    return result;
  }

  platform::MemoryClipboard Clipboard;
  std::unique_ptr<TdxRichEditControl> Control;
};

// Lines pasted over two pages (the view follows the caret to the second), then undone to the
// empty document: the view shows a page after each step back, at the end its one page.
TEST_F(TdxUndoShrinksTheViewTest, UndoingEveryEditShowsTheOnePageLeft) {
  String lines;
  for (int32_t i = 1; i <= 55; ++i) {
    if (i > 1) lines += u"\r\n";
    lines += u"Строка " + platform::FromUtf8(std::to_string(i)) + u" вставленного текста";
  }
  Clipboard.SetText(lines);
  Run(Id::PasteSelection);
  Settled();
  ASSERT_GE(LaidOutPages(), 2) << "the pasted lines fill less than two pages";
  const std::vector<int32_t> pasted = ShownPages();
  ASSERT_FALSE(pasted.empty());
  ASSERT_GE(pasted.back(), 1) << "the view did not follow the caret to the second page";
  TdxDocumentModel& model = *Control->DocumentModel();
  int32_t undone = 0;
  while (model.History()->CanUndo() && undone < 100) {
    Run(Id::Undo);
    Settled();
    ++undone;
    SCOPED_TRACE(testing::Message() << undone << " undone");
    const std::vector<int32_t> shown = ShownPages();
    ASSERT_FALSE(shown.empty()) << "the view shows no page of the " << LaidOutPages() << " left";
    EXPECT_LT(shown.back(), LaidOutPages());
  }
  EXPECT_EQ(LaidOutPages(), 1);
  EXPECT_EQ(ShownPages(), std::vector<int32_t>{0});
  // The page left is taller than the viewport; the caret, back at the document's start, is in
  // view on it.
  ASSERT_GT(View().PageViewInfos().First()->Bounds().Height(), View().Bounds().Height());
  const TRect caret = CaretRowOnScreen();
  EXPECT_GT(caret.Height(), 0) << "the caret's row is on no page shown";
  EXPECT_GE(caret.Top, View().Bounds().Top);
  EXPECT_LE(caret.Bottom, View().Bounds().Bottom);
}

}  // namespace
