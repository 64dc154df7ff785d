// The file the print dialog and Export to PDF offer: the document's name with .pdf, beside the
// document, however the document came to the window (opened, saved under a name, saved again
// under another, or opened by the editor itself from a file dropped on it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <string>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"

namespace {

const ::testing::Environment* const PrintFileApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

class TPrintFileOfferTest : public TVellumoWindowTest {
 protected:
  // A document of one paragraph at APath, written by the engine.
  static void WriteDocument(const QString& APath, const String& AText) {
    TdxRichEditControl writer;
    static_cast<TdxPieceTable*>(writer.DocumentModel()->MainPieceTable())->InsertText(0, AText);
    writer.SaveDocument(dxFromQString(APath), TdxRichEditDocumentFormat::OpenXml);
  }
  // The name the print dialog's printer is given: what the dialog names its file after.
  QString PrintedDocumentName() {
    QString name;
    Form->OnPrintDialog = [&](QPrinter& APrinter) {
      name = APrinter.docName();
      return false;
    };
    Form->PrintDocument(false);
    return name;
  }
  QString Folder() const { return Scratch.filePath(QStringLiteral("Документы")); }
};

// Each way a document gets its name, then what the window offers to print it to.
TEST_F(TPrintFileOfferTest, TheOfferIsTheDocumentsNameBesideItHoweverItWasNamed) {
  ASSERT_TRUE(QDir().mkpath(Folder()));
  const QString opened = QDir(Folder()).filePath(QStringLiteral("Протокол.docx"));
  const QString dropped = QDir(Folder()).filePath(QStringLiteral("Смета на 2027 год.docx"));
  WriteDocument(opened, u"Протокол собрания");
  WriteDocument(dropped, u"Смета");

  struct TStep {
    const char* Name;
    std::function<void()> Act;
    QString Document;  // the name the title bar shows
    QString Offered;
  };
  const TStep steps[] = {
      {"a new document", [] {}, QStringLiteral("Новый документ"), QStringLiteral("Новый документ.pdf")},
      {"saved under a name",
       [&] {
         Type(QStringLiteral("Годовой отчёт"));
         Form->OnChooseFile = [&](bool, const QString&) {
           return QDir(Folder()).filePath(QStringLiteral("Отчёт"));
         };
         ASSERT_TRUE(Form->SaveDocument());
       },
       QStringLiteral("Отчёт.docx"), QDir(Folder()).filePath(QStringLiteral("Отчёт.pdf"))},
      {"saved again under another name",
       [&] {
         Form->OnChooseFile = [&](bool, const QString&) {
           return QDir(Folder()).filePath(QStringLiteral("Отчёт.v2.docx"));
         };
         ASSERT_TRUE(Form->SaveDocumentAs());
       },
       QStringLiteral("Отчёт.v2.docx"), QDir(Folder()).filePath(QStringLiteral("Отчёт.v2.pdf"))},
      {"opened", [&] { ASSERT_TRUE(Form->OpenRecentDocument(dxFromQString(opened))); },
       QStringLiteral("Протокол.docx"), QDir(Folder()).filePath(QStringLiteral("Протокол.pdf"))},
      {"a file dropped on the editor from a file manager: the editor opens it",
       [&] {
         QMimeData mime;
         mime.setUrls({QUrl::fromLocalFile(dropped)});
         const QPoint at(Editor().width() / 2, Editor().height() / 3);
         QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(&Editor(), &enter);
         ASSERT_TRUE(enter.isAccepted()) << "the editor refuses a document file";
         QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(&Editor(), &move);
         QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(&Editor(), &drop);
         Settle();
         ASSERT_EQ(VellumoDocumentText(Model()), u"Смета") << "the drop opened no document";
       },
       QStringLiteral("Смета на 2027 год.docx"),
       QDir(Folder()).filePath(QStringLiteral("Смета на 2027 год.pdf"))},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    ASSERT_NO_FATAL_FAILURE(step.Act());
    EXPECT_EQ(Form->DocumentName().toStdString(), step.Document.toStdString());
    EXPECT_EQ(Form->windowTitle().toStdString(),
              (step.Document + QStringLiteral(" - Scrivora")).toStdString());
    EXPECT_EQ(PrintedDocumentName().toStdString(), step.Document.toStdString());
    EXPECT_EQ(Form->PdfFileProposal().toStdString(), step.Offered.toStdString());
    QString exportOffered;
    Form->OnChooseExportFile = [&](const QString& AInitial) {
      exportOffered = AInitial;
      return QString();
    };
    Form->ExportToPdf();
    EXPECT_EQ(exportOffered.toStdString(), step.Offered.toStdString()) << "Export to PDF offers another file";
  }
  // The dropped document is the window's as an opened one: in the recent list, saved where it is.
  EXPECT_EQ(Form->CurrentFilePath(), dxFromQString(dropped));
  QTest::keyClick(&Editor(), Qt::Key_End, Qt::ControlModifier);
  Type(QStringLiteral(" утверждена"));
  ASSERT_TRUE(Form->SaveDocument());
  TdxRichEditControl reader;
  reader.LoadDocument(dxFromQString(dropped), TdxRichEditDocumentFormat::OpenXml);
  EXPECT_EQ(VellumoDocumentText(*reader.DocumentModel()), u"Смета утверждена");
  EXPECT_EQ(Messages, QStringList());
}

// The toolkit's print dialog takes the file beside the document in its box; a bare name (a
// document never saved) leaves the dialog's own offer of it.
TEST(TVellumoPrintFile, TheDialogsFileBoxTakesTheOffer) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Отчёт.docx"));
  QPrintDialog dialog(&printer);
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_NE(box, nullptr) << "the print dialog has no file box of that name";
  const QString before = box->text();
  EXPECT_TRUE(dxVellumoOfferPrintFile(dialog, QStringLiteral("Новый документ.pdf")));
  EXPECT_EQ(box->text(), before);
  const QString beside = QStringLiteral("/home/user/Документы/Отчёт.pdf");
  EXPECT_TRUE(dxVellumoOfferPrintFile(dialog, beside));
  EXPECT_EQ(box->text().toStdString(), beside.toStdString());
}

}  // namespace
