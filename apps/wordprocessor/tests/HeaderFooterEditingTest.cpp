// Headers and footers in the main window: entering a footer leaves the page where it was, and
// Escape or a double click in the body leaves the part being edited.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/Command.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

const ::testing::Environment* const HeaderFooterApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

class THeaderFooterEditingTest : public TVellumoWindowTest {
 protected:
  void Press(int AKey) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QCoreApplication::sendEvent(&Editor(), &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier);
    QCoreApplication::sendEvent(&Editor(), &release);
    Settle();
  }
  void Run(TdxRichEditCommandId AId) {
    const std::unique_ptr<TdxControlCommand> command = Editor().InnerControl()->CreateCommand(AId);
    ASSERT_NE(command, nullptr);
    command->Execute();
    Settle();
  }
  bool EditingHeaderOrFooter() const {
    const TdxCustomPieceTable* active = Editor().DocumentModel()->ActivePieceTable();
    return active != nullptr && active->ContentType() != nullptr && active->ContentType()->IsHeaderFooter();
  }
  // Where the first page stands on the screen: its left edge and how far the view is scrolled
  // sideways.
  std::pair<int32_t, int64_t> PagePlace() {
    Editor().grab();
    TdxRichEditView* view = Editor().InnerControl()->ActiveView();
    if (view == nullptr || view->PageViewInfos().Empty()) return {-1, -1};
    return {view->PageViewInfos().First()->Bounds().Left, view->PageViewInfoGenerator().LeftInvisibleWidth()};
  }
};

TEST_F(THeaderFooterEditingTest, AFooterTypedInLeavesThePageWhereItWas) {
  Editor().setFocus();
  Type(QStringLiteral("A line of the body."));
  const auto before = PagePlace();
  ASSERT_GE(before.first, 0);
  Run(TdxRichEditCommandId::EditPageFooter);
  ASSERT_TRUE(EditingHeaderOrFooter());
  Type(QStringLiteral("Footer words"));
  EXPECT_EQ(PagePlace(), before) << "typing in the footer moved the page sideways";
  Run(TdxRichEditCommandId::ClosePageHeaderFooter);
  EXPECT_FALSE(EditingHeaderOrFooter());
  EXPECT_EQ(PagePlace(), before) << "closing the footer left the page moved";
}

TEST_F(THeaderFooterEditingTest, EscapeLeavesTheHeader) {
  Editor().setFocus();
  Type(QStringLiteral("Body"));
  Run(TdxRichEditCommandId::EditPageHeader);
  ASSERT_TRUE(EditingHeaderOrFooter());
  Type(QStringLiteral("Head"));
  Press(Qt::Key_Escape);
  EXPECT_FALSE(EditingHeaderOrFooter()) << "Escape did not leave the header";
  // Escape in the body does nothing.
  Press(Qt::Key_Escape);
  EXPECT_FALSE(EditingHeaderOrFooter());
}

}  // namespace
