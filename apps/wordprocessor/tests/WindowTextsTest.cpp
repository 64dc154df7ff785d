// The main window's texts as a user reads them: whole, not cut at the edge of their place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "richedit/dialogs/qt/TableCellsDialogForms.h"
#include "richedit/model/editing/DialogParameters.h"

namespace {

const ::testing::Environment* const WindowTextsApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

TEST(TVellumoWindowTexts, TheBackstageCommandsShowTheirCaptionsWhole) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
  qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
  TFormVellumo form;
  form.Recovery().OnShowModal = [](TFormRecovery&) {};
  form.resize(1024, 700);
  form.show();
  form.BackstageView().Popup();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  auto* commands = form.BackstageView().findChild<QFrame*>(QStringLiteral("BackstageCommands"));
  ASSERT_NE(commands, nullptr);
  int checked = 0;
  for (QPushButton* button : commands->findChildren<QPushButton*>()) {
    if (!button->isVisible()) continue;
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_GE(button->width(), button->sizeHint().width()) << "the caption is cut";
    ++checked;
  }
  EXPECT_GE(checked, 8);
  // The longest of them, which the column used to cut.
  bool preview = false;
  for (QPushButton* button : commands->findChildren<QPushButton*>())
    preview = preview || button->text() == QStringLiteral("Предварительный просмотр");
  EXPECT_TRUE(preview);
}

// The Insert Table form, narrow by its fields, shows wide enough for its title and the program's
// name that a window manager's title bar adds ("Вставить таблицу — Scrivora").
TEST(TVellumoWindowTexts, ANarrowDialogIsAsWideAsItsTitle) {
  const QString program = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Scrivora"));
  TdxCreateTableParameters parameters;
  parameters.ColumnCount = 2;
  parameters.RowCount = 2;
  TdxRichEditInsertTableForm form(nullptr, nullptr, parameters, TdxRichEditDocumentUnit::Centimeter);
  ASSERT_EQ(form.windowTitle(), QStringLiteral("Вставить таблицу"));
  const int fields = form.sizeHint().width();
  form.show();
  QCoreApplication::processEvents();
  EXPECT_GE(form.width(), dxDialogTitleWidth(form));
  EXPECT_GT(dxDialogTitleWidth(form), QFontMetrics(form.font()).horizontalAdvance(form.windowTitle()));
  EXPECT_GE(form.width(), fields);
  form.close();
  QGuiApplication::setApplicationDisplayName(program);
}

}  // namespace
