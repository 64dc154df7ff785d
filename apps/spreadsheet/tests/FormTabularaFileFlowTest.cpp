#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>

#include "apps/common/AppFolders.h"
#include "apps/spreadsheet/FormTabulara.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/NoRegularFiles.h"
#include "platform/testing/PipeRelease.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/model/Cell.h"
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

// Whatever is no regular file is refused at once, whether named on the command line, chosen in
// the open dialog or picked from the recent list, saying which file and what it is; the workbook
// stays. A pipe's open never waits for a writer.
TEST_F(TTabularaFileFlowTest, APipeASocketADeviceOrAFolderIsRefusedAtOnceNamingIt) {
  const TdxNoRegularFiles others(Scratch.path().toStdString(), "pipe.xlsx", "socket.csv", "folder.xls");
  ASSERT_TRUE(others.Made());
  Form->SpreadSheet().ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"kept");
  Form->OnAsk = [](const QString&, const QString&) { return QMessageBox::No; };  // open without saving
  std::vector<std::pair<QString, QString>> cases;
  for (const TdxNoRegularFiles::TEntry& entry : others.Entries())
    cases.emplace_back(QString::fromStdString(entry.Path), QString::fromStdU16String(entry.Kind));
  for (const auto& [path, kind] : cases) {
    SCOPED_TRACE(path.toStdString());
    const std::pair<const char*, std::function<bool()>> ways[] = {
        {"command line", [&] { return Form->LoadDocumentFromFile(dxFromQString(path)); }},
        {"open dialog",
         [&] {
           ChosenFile = path;
           return Form->OpenDocumentWithDialog(String());
         }},
        {"recent list", [&] { return Form->OpenRecentDocument(dxFromQString(path)); }},
    };
    for (const auto& [way, open] : ways) {
      SCOPED_TRACE(way);
      Messages.clear();
      const TdxPipeRelease release(path.toStdString());
      EXPECT_FALSE(open());
      ASSERT_EQ(Messages.size(), 1);
      EXPECT_EQ(Messages[0], QStringLiteral("Не удалось открыть \"%1\": это %2, а не файл.").arg(path, kind));
      EXPECT_EQ(Form->SpreadSheet().ActiveSheetAsTable()->GetCell(0, 0)->AsString(), u"kept");
    }
  }
}

// A workbook renamed to another workbook's extension, or to .csv, opens by what it holds; a
// document's package named as a workbook is refused in Russian, naming the file and its kind.
TEST_F(TTabularaFileFlowTest, ARenamedWorkbookOpensByItsContent) {
  const QString saved = Scratch.filePath(QStringLiteral("book.xlsx"));
  {
    TdxSpreadSheet book;
    book.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Renamed");
    book.SaveToFile(dxFromQString(saved));
  }
  for (const char* name : {"book-xlsx.csv", "book-xlsx.xls", "book-xlsx.ods"}) {
    SCOPED_TRACE(name);
    const QString renamed = Scratch.filePath(QString::fromUtf8(name));
    ASSERT_TRUE(QFile::copy(saved, renamed));
    Messages.clear();
    ASSERT_TRUE(Form->LoadDocumentFromFile(dxFromQString(renamed))) << Messages.join('\n').toStdString();
    EXPECT_EQ(Form->SpreadSheet().ActiveSheetAsTable()->GetCell(0, 0)->AsString(), u"Renamed");
  }
  const QString document = Scratch.filePath(QStringLiteral("letter.xlsx"));
  {
    platform::FileStream file(dxFromQString(document), platform::FileMode::Create);
    platform::ZipWriter package(file);
    const std::string xml = "<?xml version=\"1.0\"?><w:document/>";
    package.Add(u"[Content_Types].xml", reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    package.Add(u"word/document.xml", reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    package.Finish();
  }
  Messages.clear();
  EXPECT_FALSE(Form->LoadDocumentFromFile(dxFromQString(document)));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(
      QStringLiteral("Не удалось открыть файл \"letter.xlsx\".\n\nЭто текстовый документ (DOCX), а не книга: "
                     "откройте его в Scrivora.")))
      << Messages[0].toStdString();
  EXPECT_EQ(Form->SpreadSheet().ActiveSheetAsTable()->GetCell(0, 0)->AsString(), u"Renamed");
}

}  // namespace
