#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"

namespace {

// The window with scripted dialogs, over scratch settings and data folders (the program's
// environment comes from the binary's other tests).
class TVellumoFileFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", Scratch.filePath(QStringLiteral("data")).toUtf8());
    Form = std::make_unique<TFormVellumo>();
    Form->OnAsk = [this](const QString& AText, const QString&) {
      Questions << AText;
      return QMessageBox::Yes;
    };
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
    Form->OnChooseFile = [this](bool, const QString&) { return ChosenFile; };
    Form->Prepare({});
  }
  void TearDown() override { Form.reset(); }
  QByteArray Contents(const QString& APath) const {
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormVellumo> Form;
  QString ChosenFile;
  QStringList Questions, Messages;
};

// Yes to the question whose save fails: the window stays open with the text unsaved, and the
// folder standing where the file was to go is as it was.
TEST_F(TVellumoFileFlowTest, YesWhoseSaveFailsKeepsTheWindowOpenAndWhatStoodThere) {
  TdxDocumentModel& model = *Form->RichEdit().DocumentModel();
  static_cast<TdxPieceTable*>(model.MainPieceTable())->InsertText(0, u"kept");
  Form->RichEdit().InnerControl()->SetModified(true);
  ASSERT_TRUE(Form->Modified());
  // A folder where the file would go: nothing can be written over it.
  ChosenFile = Scratch.filePath(QStringLiteral("there.docx"));
  ASSERT_TRUE(QDir().mkpath(ChosenFile + QStringLiteral("/inside")));
  QCloseEvent event;
  QCoreApplication::sendEvent(Form.get(), &event);
  EXPECT_FALSE(event.isAccepted());
  EXPECT_EQ(Questions.size(), 1);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Не удалось сохранить документ.\n\n")))
      << Messages[0].toStdString();
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(VellumoDocumentText(model), u"kept");
  EXPECT_TRUE(Form->CurrentFilePath().empty());
  EXPECT_TRUE(QFileInfo(ChosenFile).isDir());
  EXPECT_TRUE(QFileInfo::exists(ChosenFile + QStringLiteral("/inside")));
}

}  // namespace
