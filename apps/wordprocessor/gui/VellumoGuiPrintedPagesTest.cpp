// The word processor end to end under the Russian locale: a long report of tables and a header,
// with no page breaks of its own, shows in the status bar as many pages as print lays out,
// and the print preview counts them alike and opens at the caret's page. The screen lays its
// lines out in the printed unit; laid out in another one, the rounding of its lines adds up over
// such a report to a page less on screen than in print.
#include <QSpinBox>
#include <QToolBar>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "platform/printing/qt/ReportPreview.h"
#include "richedit/testing/ReportDocument.h"
#include "richedit/view/RichEditPrinter.h"

using namespace vellumo_gui;

namespace {

using TVellumoGuiPrintedPagesTest = TVellumoGuiRussianLocaleTest;

// The shared report of 5 to 64-word paragraphs, a table after every seventh and a header, with
// no page breaks of its own.
QString WriteLongReport(const QString& APath, int32_t AParagraphs, uint32_t ASeed) {
  TdxRichEditControl writer;
  FillReport(*writer.DocumentModel(), AParagraphs, ASeed, false);
  writer.SaveDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
  return APath;
}

// The report opened and Ctrl+End pressed: the status bar names the last page of as many as print
// lays out (the same report laid out for print here), and the quick-access bar's Print Preview
// counts that many and opens at that page.
TEST_F(TVellumoGuiPrintedPagesTest, TheStatusBarAndThePreviewCountThePrintedPagesOfALongReport) {
  const QString file = WriteLongReport(Scratch.filePath(QStringLiteral("Длинный отчёт.docx")), 80, 2);
  int32_t pages = 0;
  auto link = std::make_shared<TdxRichEditDocumentReportLink>();
  TdxReportPreviewSource source;
  {
    TdxRichEditControl reader;
    reader.LoadDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
    link->Build(*reader.DocumentModel());
    pages = static_cast<int32_t>(link->PageInfos().size());
    for (int32_t i = 0; i < pages; ++i) source.Pages.push_back(link->PrinterPage(i));
    source.Report = link->Report();
    source.ReportDpi = link->DocumentDpi();
    source.Owner = link;
  }
  ASSERT_GE(pages, 6);

  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  const auto& [window, bounds, opened] = shown;
  QProcess& program = *Programs.back();
  Key(window, {QStringLiteral("ctrl+End")});

  const auto pictures =
      PanelPictures(bounds.size(), {QStringLiteral("Страница %1 из %1").arg(pages), QString(), QString()});
  bool held = false;
  const QImage status = WaitForWindowShot(
      bounds,
      [&](const QImage& AShot) {
        return PictureMismatch(AShot, pictures.front().Image, pictures.front().Place.top()) <= 3;
      },
      &held);
  SaveShot(status, "vellumo-printed-pages-status.png");
  EXPECT_TRUE(held) << "the status bar does not show page " << pages << " of " << pages;

  QPoint previewItem(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    for (QToolButton* button : laidOut->Ribbon().QuickAccessItems())
      if (button->text() == QStringLiteral("Предварительный просмотр"))
        previewItem = button->mapTo(laidOut.get(), button->rect().center());
  }
  ASSERT_GE(previewItem.x(), 0) << "the quick-access bar has no Print Preview";
  Click(window, previewItem);
  const QStringList previews = WaitForWindows(QStringLiteral("^Предварительный просмотр$"), 30000);
  ASSERT_FALSE(previews.isEmpty()) << "no preview window opened";
  const QRect previewBounds = Geometry(previews.first());

  // The preview's page box and page count as the same preview made here shows page N of N.
  QImage box, count;
  QPoint boxAt, countAt;
  {
    TdxReportPreviewDialog dialog;
    dialog.resize(previewBounds.size());
    dialog.Preview().SetSource(std::move(source));
    ASSERT_EQ(dialog.Preview().PageCount(), pages);
    dialog.Preview().SetCurrentPage(pages - 1);
    dialog.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QSpinBox& spin = dialog.Preview().PageBox();
    box = spin.grab().toImage();
    boxAt = spin.mapTo(&dialog, QPoint(0, 0));
    for (QLabel* label : dialog.Preview().ToolBar().findChildren<QLabel*>())
      if (label->isVisible() && !label->text().isEmpty()) {
        count =
            label
                ->grab(QRect(QPoint(0, 0), QSize(label->fontMetrics().horizontalAdvance(label->text()) + 8,
                                                 label->height())))
                .toImage();
        countAt = label->mapTo(&dialog, QPoint(0, 0));
      }
  }
  ASSERT_FALSE(box.isNull() || count.isNull());
  held = false;
  const QImage previewShot = WaitForWindowShot(
      previewBounds.intersected(QRect(0, 0, 1280, 800)),
      [&](const QImage& AShot) {
        return PictureMismatch(AShot, count, countAt.y()) <= 3 && PictureMismatch(AShot, box, boxAt.y()) <= 3;
      },
      &held);
  SaveShot(previewShot, "vellumo-printed-pages-preview.png");
  EXPECT_TRUE(held) << "the preview does not show page " << pages << " of " << pages;
  Key(previews.first(), {QStringLiteral("Escape")});
  ASSERT_TRUE(WaitForWindows(QStringLiteral("^Предварительный просмотр$"), 3000).isEmpty());
  QuitSaved(window, program);
}

}  // namespace
