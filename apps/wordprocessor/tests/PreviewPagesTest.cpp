// The print preview opens at the printed page that holds the caret: in the main text, in a
// table and in a header. The screen lays out in the printed unit, so its pages break where the
// printed ones do: the preview counts the status bar's pages and opens at the page it names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoStatusPanels.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/printing/qt/ReportPreview.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/ReportDocument.h"
#include "richedit/view/BackgroundFormatter.h"

namespace {

const ::testing::Environment* const PreviewApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

// The report FillReport writes, saved as DOCX.
void WriteReport(const QString& APath, int32_t AParagraphs, uint32_t ASeed, bool AChapters = false) {
  TdxRichEditControl writer;
  FillReport(*writer.DocumentModel(), AParagraphs, ASeed, AChapters);
  writer.SaveDocument(dxFromQString(APath), TdxRichEditDocumentFormat::OpenXml);
}

class TPreviewPagesTest : public ::testing::Test {
 protected:
  void Open(const QString& APath) {
    Form = MakeTestForm(Scratch);
    Form->Prepare({APath});
    Settle();
  }
  void Settle() {
    Form->RichEdit().InnerControl()->Formatter()->WaitForPrimaryLayoutComplete();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    Form->StatusPanels().Refresh();
  }
  void Select(int32_t APosition) {
    TdxDocumentModel& model = *Form->RichEdit().DocumentModel();
    model.BeginUpdate();
    model.Selection()->SetStart(APosition);
    model.Selection()->SetEnd(APosition);
    model.EndUpdate();
    // A step right and back, as keys move the caret: the view brings the caret's page on the
    // screen, where the status bar reads it.
    QTest::keyClick(&Form->RichEdit(), Qt::Key_Right);
    QTest::keyClick(&Form->RichEdit(), Qt::Key_Left);
    Settle();
  }
  // The preview as the window opens it: its page count and the page it shows (1-based).
  std::pair<int32_t, int32_t> Preview() {
    std::pair<int32_t, int32_t> shown{-1, -1};
    Form->OnPrintPreview = [&](TdxReportPreviewDialog& ADialog) {
      shown = {ADialog.Preview().PageCount(), ADialog.Preview().CurrentPage() + 1};
    };
    Form->ShowPrintPreview();
    return shown;
  }
  std::string StatusPage() const { return Form->StatusPanels().PagePanel().text().toStdString(); }
  static std::string PageText(int32_t APage, int32_t APages) {
    return "Страница " + std::to_string(APage) + " из " + std::to_string(APages);
  }
  TdxPieceTable& Body() const {
    return *static_cast<TdxPieceTable*>(Form->RichEdit().DocumentModel()->MainPieceTable());
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormVellumo> Form;
};

// Long reports of tables, where a screen laid out in another unit than print would add up its
// rounding to a page more or less over 40, 80 and 120 paragraphs: the status bar counts the
// printed pages, and the preview opens at the page it names with the caret at the start, in the
// middle, in a table's cell and at the end.
TEST_F(TPreviewPagesTest, TheStatusBarCountsThePrintedPagesOfALongReport) {
  struct TCase {
    int32_t Paragraphs;
    uint32_t Seed;
  };
  for (const TCase& c : {TCase{40, 2}, TCase{80, 2}, TCase{120, 3}}) {
    SCOPED_TRACE(std::to_string(c.Paragraphs) + " paragraphs, seed " + std::to_string(c.Seed));
    const QString path = Scratch.filePath(QStringLiteral("report.docx"));
    WriteReport(path, c.Paragraphs, c.Seed);
    Open(path);
    const auto [printed, first] = Preview();
    ASSERT_GT(printed, c.Paragraphs / 12);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(StatusPage(), PageText(1, printed));
    const TdxParagraphCollection& paragraphs = *Body().Paragraphs();
    int32_t cell = -1;
    for (int32_t i = paragraphs.Count() / 2; i < paragraphs.Count() && cell < 0; ++i)
      if (paragraphs.GetItem(i)->GetCell() != nullptr) cell = paragraphs.GetItem(i)->LogPosition();
    ASSERT_GE(cell, 0);
    for (const int32_t at : {paragraphs.GetItem(paragraphs.Count() * 3 / 5)->LogPosition() + 3, cell,
                             Body().DocumentEndLogPosition()}) {
      SCOPED_TRACE(at);
      Select(at);
      ASSERT_GT(Form->StatusPanels().CaretPage(), 0);
      const std::string status = StatusPage();
      const auto [pages, page] = Preview();
      EXPECT_EQ(pages, printed);
      EXPECT_EQ(PageText(page, pages), status);
    }
    EXPECT_EQ(StatusPage(), PageText(printed, printed));
    Form.reset();
  }
}

// Chapters that each start a page: the screen's pages are the printed ones, and the preview
// counts the status bar's pages and opens at the page it names, at each chapter, in a table and
// in the header of the last page.
TEST_F(TPreviewPagesTest, ThePreviewOpensAtTheStatusBarsPageOfAsManyPages) {
  const QString path = Scratch.filePath(QStringLiteral("chapters.docx"));
  WriteReport(path, 42, 5, true);
  Open(path);
  const auto [pages, first] = Preview();
  ASSERT_EQ(pages, 6);
  EXPECT_EQ(StatusPage(), PageText(1, pages));
  EXPECT_EQ(first, 1);
  const TdxParagraphCollection& paragraphs = *Body().Paragraphs();
  std::vector<int32_t> places;
  for (int32_t i = 1; i < paragraphs.Count(); ++i) {
    const TdxParagraph& paragraph = *paragraphs.GetItem(i);
    if (paragraph.ParagraphProperties()->PageBreakBefore()) places.push_back(paragraph.LogPosition() + 4);
    if (paragraph.GetCell() != nullptr && places.size() == 3) places.push_back(paragraph.LogPosition());
  }
  places.push_back(Body().DocumentEndLogPosition());
  ASSERT_GE(places.size(), 6u);
  for (const int32_t at : places) {
    SCOPED_TRACE(at);
    Select(at);
    const std::string status = StatusPage();
    const auto [shownPages, page] = Preview();
    EXPECT_EQ(PageText(page, shownPages), status);
  }
  ASSERT_EQ(StatusPage(), PageText(pages, pages));
  Form->RichEdit().InnerControl()->CreateCommand(TdxRichEditCommandId::EditPageHeader)->Execute();
  Settle();
  ASSERT_NE(Form->RichEdit().DocumentModel()->ActivePieceTable(),
            Form->RichEdit().DocumentModel()->MainPieceTable());
  EXPECT_EQ(StatusPage(), PageText(pages, pages));
  EXPECT_EQ(Preview(), std::make_pair(pages, pages));
}

}  // namespace
