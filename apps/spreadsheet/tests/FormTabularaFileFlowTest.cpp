#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "apps/common/AppFolders.h"
#include "apps/spreadsheet/FormTabulara.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

// The window with scripted dialogs, over a scratch settings folder (the program's environment
// comes from the binary's other tests).
class TTabularaFileFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("config")).toUtf8());
    Form = std::make_unique<TFormTabulara>();
    Form->OnAsk = [this](const QString& AText, const QString&) {
      Questions << AText;
      return QMessageBox::Yes;
    };
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
    Form->OnChooseFile = [this](bool, const QString&, const QString&) { return ChosenFile; };
  }
  QByteArray Contents(const QString& APath) const {
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormTabulara> Form;
  QString ChosenFile;
  QStringList Questions, Messages;
};

// Yes to the question whose save fails: the new workbook does not replace the edited one, which
// stays modified, and the file the save was to write keeps what it held.
TEST_F(TTabularaFileFlowTest, YesWhoseSaveFailsKeepsTheWorkbookAndTheFile) {
  TdxSpreadSheetTableView& sheet = *Form->SpreadSheet().ActiveSheetAsTable();
  TdxSpreadSheetHistory& history = Form->SpreadSheet().History();
  history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  sheet.CreateCell(0, 0)->SetAsString(u"kept");
  history.EndAction();
  ASSERT_TRUE(Form->Modified());
  // A format the program reads but cannot write: the save fails before anything is written.
  ChosenFile = Scratch.filePath(QStringLiteral("there.ods"));
  {
    QFile file(ChosenFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("what the file held");
  }
  Form->NewDocument();
  EXPECT_EQ(Questions.size(), 1);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Не удалось сохранить документ.\n\n")))
      << Messages[0].toStdString();
  EXPECT_TRUE(Form->Modified());
  ASSERT_NE(Form->SpreadSheet().ActiveSheetAsTable()->GetCell(0, 0), nullptr);
  EXPECT_EQ(Form->SpreadSheet().ActiveSheetAsTable()->GetCell(0, 0)->AsString(), u"kept");
  EXPECT_TRUE(Form->CurrentFilePath().empty());
  EXPECT_EQ(Contents(ChosenFile), QByteArray("what the file held"));
}

}  // namespace
