#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>

#include "apps/common/AppFolders.h"
#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/NoRegularFiles.h"
#include "platform/testing/PipeRelease.h"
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

// Whatever is no regular file is refused at once by every way the window opens a file (the
// command line, the open dialog, the recent list, a merge source), saying which file and what it
// is; the document stays. A pipe's open never waits for a writer.
TEST_F(TVellumoFileFlowTest, APipeASocketADeviceOrAFolderIsRefusedAtOnceNamingIt) {
  static_cast<TdxPieceTable*>(Form->RichEdit().DocumentModel()->MainPieceTable())->InsertText(0, u"kept");
  Form->RichEdit().InnerControl()->SetModified(false);  // no save question before the open
  const TdxNoRegularFiles others(Scratch.path().toStdString(), "pipe.docx", "socket.rtf", "folder.doc");
  ASSERT_TRUE(others.Made());
  std::vector<std::pair<QString, QString>> cases;
  for (const TdxNoRegularFiles::TEntry& entry : others.Entries())
    cases.emplace_back(QString::fromStdString(entry.Path), QString::fromStdU16String(entry.Kind));
  for (const auto& [path, kind] : cases) {
    SCOPED_TRACE(path.toStdString());
    const QString reason = QStringLiteral("Не удалось открыть \"%1\": это %2, а не файл.").arg(path, kind);
    const std::pair<const char*, std::function<bool()>> ways[] = {
        {"command line", [&] { return Form->LoadDocumentFromFile(dxFromQString(path)); }},
        {"open dialog",
         [&] {
           ChosenFile = path;
           return Form->OpenDocumentWithDialog();
         }},
        {"recent list", [&] { return Form->OpenRecentDocument(dxFromQString(path)); }},
    };
    for (const auto& [way, open] : ways) {
      SCOPED_TRACE(way);
      Messages.clear();
      const TdxPipeRelease release(path.toStdString());
      EXPECT_FALSE(open());
      ASSERT_EQ(Messages.size(), 1);
      EXPECT_EQ(Messages[0], QStringLiteral("Не удалось открыть документ \"%1\".\n\n%2")
                                 .arg(QFileInfo(path).fileName(), reason));
      EXPECT_EQ(VellumoDocumentText(*Form->RichEdit().DocumentModel()), u"kept");
    }
    Messages.clear();
    const TdxPipeRelease release(path.toStdString());
    EXPECT_FALSE(Form->BindMergeRecipients(dxFromQString(path)));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].endsWith(reason)) << Messages[0].toStdString();
  }
}

// A document renamed to another format's extension opens by what it holds, as other office
// suites open it; a file that holds no document says so in Russian, naming it.
TEST_F(TVellumoFileFlowTest, ARenamedDocumentOpensByItsContent) {
  static_cast<TdxPieceTable*>(Form->RichEdit().DocumentModel()->MainPieceTable())
      ->InsertText(0, u"Renamed words");
  const auto save = [&](const char* AName, TdxRichEditDocumentFormat AFormat) {
    platform::MemoryStream stream;
    Form->RichEdit().InnerControl()->SaveDocument(stream, AFormat);
    const QString path = Scratch.filePath(QString::fromUtf8(AName));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(stream.Data().data()), static_cast<qint64>(stream.Size()));
    return path;
  };
  const QString renamed[] = {save("real-doc.docx", TdxRichEditDocumentFormat::Doc),
                             save("real-docx.doc", TdxRichEditDocumentFormat::OpenXml),
                             save("real-rtf.doc", TdxRichEditDocumentFormat::Rtf),
                             save("real-html.rtf", TdxRichEditDocumentFormat::Html)};
  for (const QString& path : renamed) {
    SCOPED_TRACE(path.toStdString());
    Messages.clear();
    ASSERT_TRUE(Form->LoadDocumentFromFile(dxFromQString(path))) << Messages.join('\n').toStdString();
    EXPECT_EQ(VellumoDocumentText(*Form->RichEdit().DocumentModel()), u"Renamed words");
  }
  QFile broken(Scratch.filePath(QStringLiteral("broken.doc")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write(QByteArray(4000, 'x'));
  broken.close();
  Messages.clear();
  EXPECT_FALSE(Form->LoadDocumentFromFile(dxFromQString(broken.fileName())));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0], QStringLiteral("Не удалось открыть документ \"broken.doc\".\n\n"
                                        "Файл повреждён или не является составным документом (DOC, XLS)."));
  EXPECT_EQ(VellumoDocumentText(*Form->RichEdit().DocumentModel()), u"Renamed words");
}

// Every refusal of a file that holds no document the program reads is worded in Russian after the
// line that names the file: the reader's own words, whatever the file's name promised.
TEST_F(TVellumoFileFlowTest, EveryRefusalOfADamagedFileIsInRussian) {
  const auto write = [&](const char* AName, const QByteArray& ABytes) {
    const QString path = Scratch.filePath(QString::fromUtf8(AName));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
    return path;
  };
  QByteArray compound(4096, '\0');
  compound.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  const QString files[] = {
      write("noise.doc", QByteArray(4000, 'x')),
      write("noise.docx", QByteArray(4000, 'x')),
      write("cut.docx", QByteArray("PK\x03\x04 cut short", 18)),
      write("broken-compound.doc", compound),
      write("broken-compound.docx", compound),
      write("empty.doc", QByteArray()),
      write("empty.docx", QByteArray()),
  };
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    Messages.clear();
    EXPECT_FALSE(Form->LoadDocumentFromFile(dxFromQString(path)));
    ASSERT_EQ(Messages.size(), 1);
    const QString head =
        QStringLiteral("Не удалось открыть документ \"%1\".\n\n").arg(QFileInfo(path).fileName());
    ASSERT_TRUE(Messages[0].startsWith(head)) << Messages[0].toStdString();
    // The reason, format names (DOC, DOCX) aside, has no Latin letter.
    QString reason = Messages[0].mid(head.size());
    reason.remove(QRegularExpression(QStringLiteral("\\b[A-Z]{3,4}\\b")));
    EXPECT_TRUE(reason.contains(QRegularExpression(QStringLiteral("[а-я]")))) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << reason.toStdString();
  }
}

}  // namespace
