/*
 * Runs the print and print preview actions with nobody at the screen: two subclasses override the
 * protected step that would open a dialog and record what reached it. The fixture writes a
 * three-page RTF file and loads it into a fresh control. The tests then compare the page counts of
 * the preview, a printed PDF and an exported PDF. Formats are initialized before a document is
 * loaded, and the command registry is filled before the control is built and cleared after it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

#include "platform/testing/LocaleScope.h"
#include "platform/testing/PdfTools.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlPrintAction.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/view/qt/DocumentPrinting.h"

namespace {

// The print action with the dialog answered: the printer writes a PDF file.
class TdxPrintFormDouble : public TdxRichEditControlShowPrintForm {
 public:
  using TdxRichEditControlShowPrintForm::TdxRichEditControlShowPrintForm;
  QString OutputFile;
  // The answer the dialog gives; false plays a user who cancels.
  bool Accept = true;
  int32_t Dialogs = 0;

 protected:
  bool ShowPrintDialog(TdxCustomRichEditControl&, QPrinter& APrinter) override {
    ++Dialogs;
    // The printer is set up even when the answer is a cancel, so a missing file afterwards means
    // that printing was held back, not that the printer had no file name.
    APrinter.setOutputFormat(QPrinter::PdfFormat);
    APrinter.setOutputFileName(OutputFile);
    return Accept;
  }
};

class TdxPrintPreviewFormDouble : public TdxRichEditControlShowPrintPreviewForm {
 public:
  using TdxRichEditControlShowPrintPreviewForm::TdxRichEditControlShowPrintPreviewForm;
  // Stays -1 until ShowPreview runs, which tells a preview that never opened from one with no
  // pages.
  int32_t PreviewPages = -1;

 protected:
  void ShowPreview(TdxCustomRichEditControl&, QPrintPreviewWidget& APreview) override {
    // The preview widget is not on screen here, so its pages have to be generated by request
    // before they are counted.
    APreview.updatePreview();
    PreviewPages = APreview.pageCount();
  }
};

class TdxRichEditControlPrintActionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void SetUp() override {
    RegisterControlCommandDoubles();
    ASSERT_TRUE(Folder.isValid());
    Control = std::make_unique<TdxRichEditControl>();
    Control->resize(400, 300);
  }
  void TearDown() override {
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }
  // A document of three pages, each with a line of text.
  void LoadThreePages() {
    const QString file = Folder.filePath(QStringLiteral("three.rtf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 One\\page Two\\page Three\\par}");
    // Closing flushes the buffered bytes; LoadDocument opens the file by name and would otherwise
    // find it incomplete.
    out.close();
    Control->LoadDocument(file.toStdU16String());
  }

  QTemporaryDir Folder;
  std::unique_ptr<TdxRichEditControl> Control;
};

TEST_F(TdxRichEditControlPrintActionTest, CaptionsHintsAndImagesInBothLanguages) {
  TdxRichEditControlShowPrintForm print;
  TdxRichEditControlShowPrintPreviewForm preview;
  EXPECT_EQ(print.text(), QStringLiteral("&Print"));
  EXPECT_EQ(preview.text(), QStringLiteral("Print Pre&view"));
  EXPECT_EQ(print.DefaultImageName(), u"Print\\PrintDialog.png");
  EXPECT_EQ(preview.DefaultImageName(), u"Print\\Preview.png");
  const TdxLocaleScope russian(1049);
  QApplication::processEvents();
  EXPECT_EQ(print.text(), QStringLiteral("&Печать"));
  EXPECT_EQ(print.toolTip(),
            QStringLiteral("Выбрать принтер, число копий и другие настройки перед печатью."));
  EXPECT_EQ(preview.text(), QStringLiteral("Просмотр печати"));
  EXPECT_EQ(preview.toolTip(), QStringLiteral("Посмотреть и принять изменения страницы перед печатью."));
}

TEST_F(TdxRichEditControlPrintActionTest, EnabledOnlyWithAnEnabledControl) {
  TdxRichEditControlShowPrintForm print;
  print.UpdateTarget(nullptr);
  EXPECT_FALSE(print.isEnabled());
  print.UpdateTarget(Control.get());
  EXPECT_TRUE(print.isEnabled());
  Control->setEnabled(false);
  // UpdateState takes no control: it works on the one handed to the last UpdateTarget.
  print.UpdateState();
  EXPECT_FALSE(print.isEnabled());
}

TEST_F(TdxRichEditControlPrintActionTest, PrintingWritesTheDocumentThroughThePrinter) {
  LoadThreePages();
  TdxPrintFormDouble print;
  print.OutputFile = Folder.filePath(QStringLiteral("printed.pdf"));
  print.Accept = false;
  print.ExecuteTarget(Control.get());
  EXPECT_EQ(print.Dialogs, 1);
  EXPECT_FALSE(QFile::exists(print.OutputFile));  // cancelled: nothing printed
  print.Accept = true;
  print.UpdateState();  // a disabled action does not trigger
  print.trigger();
  ASSERT_TRUE(QFile::exists(print.OutputFile));
  // The skip comes after the file check, so printing itself is still tested where the tool is
  // absent.
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo is not installed";
  EXPECT_EQ(pdftools::PageCount(print.OutputFile.toStdString()), 3);
}

TEST_F(TdxRichEditControlPrintActionTest, ThePreviewShowsAsManyPagesAsThePdf) {
  LoadThreePages();
  const std::vector<uint8_t> pdf = ExportDocumentToPdf(*Control->DocumentModel());
  const QString file = Folder.filePath(QStringLiteral("exported.pdf"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(reinterpret_cast<const char*>(pdf.data()), static_cast<qint64>(pdf.size()));
  out.close();
  TdxPrintPreviewFormDouble preview;
  preview.ExecuteTarget(Control.get());
  EXPECT_EQ(preview.PreviewPages, 3);
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo is not installed";
  EXPECT_EQ(pdftools::PageCount(file.toStdString()), preview.PreviewPages);
}

TEST_F(TdxRichEditControlPrintActionTest, APreviewOutlivingItsControlShowsNothing) {
  LoadThreePages();
  // Owns the preview widget as its Qt parent, so the test does not delete it.
  QWidget parent;
  QPrintPreviewWidget* preview =
      TdxRichEditControlShowPrintPreviewForm::CreatePreviewWidget(*Control, &parent);
  Control.reset();
  preview->updatePreview();
  // No page or a single blank one passes; a count of 3 would mean the destroyed control's document
  // was still being drawn.
  EXPECT_LE(preview->pageCount(), 1);
}

}  // namespace
