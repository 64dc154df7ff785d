// Conditional formatting and printing end to end: a data-bar rule picked from the Home tab's
// gallery, a sheet turned to landscape on the Page Layout tab and exported to PDF through the
// backstage view and the file dialog, and print titles picked in the sheet while the Page Setup
// dialog folds.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "platform/testing/PdfTools.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/qt/PageSetupDialog.h"

namespace tabulara_gui {
namespace {

TEST_F(TTabularaGuiTest, ADataBarRuleFromTheHomeTabsGalleryIsDrawnAndSaved) {
  const QString file = WriteBook(QStringLiteral("bars.xlsx"), [](TdxSpreadSheet& ABook) {
    for (int32_t row = 0; row < 5; ++row)
      ABook.ActiveSheetAsTable()->CreateCell(row, 0)->SetAsFloat((row + 1) * 10);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QPoint rules = RibbonItemCentre(layout, QStringLiteral("Главная"), QStringLiteral("Таблицы"),
                                        QStringLiteral("Условное форматирование"));
  const QRect a5 = CellRect(layout, 4, 0);
  const QRect a1 = CellRect(layout, 0, 0);
  const auto bar = [](QRgb APixel) { return qBlue(APixel) > qRed(APixel) + 40 && qBlue(APixel) > 120; };
  const QImage opened = Shot(window);
  EXPECT_EQ(CountPixels(opened, a5.adjusted(1, 1, -1, -1), bar), 0);

  // A1:A5, then Conditional Formatting > Data Bars > the first gradient bar.
  Key(window.Id, {QStringLiteral("shift+Down"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"),
                  QStringLiteral("shift+Down")});
  ASSERT_TRUE(ClickAndWaitForWindow(window, rules)) << "nothing opened";
  const QStringList menus = VisibleWindows();
  Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Right")});
  ASSERT_TRUE(WaitForWindowBeyond(menus)) << "the Data Bars menu did not open";
  Key({QStringLiteral("Return")});
  Key(window.Id, {QStringLiteral("ctrl+Home")});
  const QImage barred = Shot(window);
  SaveShot(barred, QStringLiteral("tabulara-data-bars.png"));
  // The largest value fills its cell with the bar, the smallest a sliver of it.
  const int64_t longest = CountPixels(barred, a5.adjusted(1, 1, -1, -1), bar);
  const int64_t shortest = CountPixels(barred, a1.adjusted(1, 1, -1, -1), bar);
  // A gradient bar fades to white towards its end: a third of the cell is clearly blue.
  EXPECT_GT(longest, a5.width() * a5.height() / 3) << "A5 shows no full bar";
  EXPECT_LT(shortest * 3, longest) << "A1's bar is not the shortest";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetConditionalFormatting& formatting = ABook.ActiveSheetAsTable()->ConditionalFormatting();
    if (formatting.RuleCount() != 1) return false;
    auto* rule = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(formatting.GetRule(0));
    return rule != nullptr && rule->Areas().Count() == 1 && rule->Areas().Items(0) == TRect{0, 0, 0, 4};
  })) << "the file has no data-bar rule on A1:A5";
}

TEST_F(TTabularaGuiTest, ALandscapeSheetIsExportedToPdfThroughTheBackstageView) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
  const QString file = WriteBook(QStringLiteral("report.xlsx"), [](TdxSpreadSheet& ABook) {
    for (int32_t row = 0; row < 30; ++row)
      ABook.ActiveSheetAsTable()->CreateCell(row, 0)->SetAsString(u"Line" + platform::IntToStr(row + 1));
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const QString pageLayout = QStringLiteral("Разметка страницы");
  TFormTabulara& layout = LayoutOf(window, file, 3);
  const QPoint tab = RibbonTabCentre(layout, pageLayout);
  const QPoint orientation = RibbonItemCentre(layout, pageLayout, QStringLiteral("Параметры страницы"),
                                              CaptionOf<TdxSpreadSheetPageOrientationGallery>(layout));
  const QPoint application =
      layout.Ribbon().ApplicationButton().mapTo(&layout, layout.Ribbon().ApplicationButton().rect().center());
  layout.BackstageView().Popup();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  QPoint exportButton(-1, -1);
  for (QPushButton* button : layout.BackstageView().findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("Экспорт в PDF") && button->isVisible())
      exportButton = button->mapTo(&layout, button->rect().center());
  layout.BackstageView().HideView();
  ASSERT_GE(exportButton.x(), 0) << "the backstage view has no Export to PDF button";

  // Page Layout > Orientation: Portrait, Landscape.
  Click(window, tab);
  ASSERT_TRUE(ClickAndWaitForWindow(window, orientation)) << "nothing opened";
  Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
  QThread::msleep(300);
  // File > Export to PDF, the file's name typed into the file dialog.
  Click(window, application);
  SettledScreenshot();  // the backstage view is shown in the window
  Click(window, exportButton);
  const QString dialog = OtherWindow(window.Id);
  ASSERT_FALSE(dialog.isEmpty()) << "no file dialog appeared";
  Focus(dialog);
  QThread::msleep(700);
  const QString pdf = Scratch.filePath(QStringLiteral("report.pdf"));
  Key({QStringLiteral("ctrl+a")});
  Type(dialog, pdf);
  Key({QStringLiteral("Return")});

  QElapsedTimer clock;
  clock.start();
  while (!QFile::exists(pdf) && clock.elapsed() < 20000) QThread::msleep(200);
  ASSERT_TRUE(QFile::exists(pdf)) << "no PDF was written";
  int pages = -1;
  while ((pages = pdftools::PageCount(pdf.toStdString())) <= 0 && clock.elapsed() < 30000)
    QThread::msleep(200);
  ASSERT_GT(pages, 0);
  const std::vector<std::pair<int, int>> sizes = pdftools::PageSizes(pdf.toStdString());
  ASSERT_FALSE(sizes.empty());
  // A4 turned: 842 x 595 points.
  EXPECT_EQ(sizes.front(), (std::pair<int, int>{842, 595}));
  const std::vector<std::string> words = pdftools::Words(pdftools::PageText(pdf.toStdString()));
  EXPECT_NE(std::find(words.begin(), words.end(), "Line1"), words.end());
  EXPECT_NE(std::find(words.begin(), words.end(), "Line30"), words.end());

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    return ABook.ActiveSheetAsTable()->OptionsPrint().Page().Orientation() ==
           TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape;
  })) << "the file does not keep the landscape orientation";
}

// Page Layout > Print Titles opens Page Setup on its Sheet tab. A press in the sheet while the
// print area box has the focus folds the dialog to one box until the release, which gives the box
// the area; the rows box's button keeps it folded while a row is picked, the compact box's button
// unfolds it, and OK stores both.
TEST_F(TTabularaGuiTest, PrintTitlesArePickedInTheSheetWhileThePageSetupDialogFolds) {
  const QString file = WriteBook(QStringLiteral("titles.xlsx"), [](TdxSpreadSheet& ABook) {
    for (int32_t row = 0; row < 10; ++row) ABook.ActiveSheetAsTable()->CreateCell(row, 0)->SetAsFloat(row);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const QString pageLayout = QStringLiteral("Разметка страницы");
  TFormTabulara& layout = LayoutOf(window, file, 3);
  const QPoint tab = RibbonTabCentre(layout, pageLayout);
  const QPoint titles = RibbonItemCentre(layout, pageLayout, QStringLiteral("Параметры страницы"),
                                         CaptionOf<TdxSpreadSheetPrintTitles>(layout));
  const QRect b2 = CellRect(layout, 1, 1), d4 = CellRect(layout, 3, 3), c6 = CellRect(layout, 5, 2);

  Click(window, tab);
  QThread::msleep(300);
  ASSERT_TRUE(ClickAndWaitForWindow(window, titles)) << "no dialog opened";
  const QString dialogId = OtherWindow(window.Id);
  ASSERT_FALSE(dialogId.isEmpty());
  TProgramWindow dialog{dialogId, Geometry(dialogId)};
  ASSERT_GT(dialog.Bounds.height(), 0);
  // The same dialog made here at the size of the one shown: where its boxes and buttons are.
  ShowPageSetupDialog(*layout.SpreadSheetWidget().Control().SpreadSheet().ActiveSheetAsTable(), 3, &layout);
  TdxSpreadSheetPageSetupDialogForm* form = dxSpreadSheetPageSetupDialog();
  ASSERT_NE(form, nullptr);
  form->resize(dialog.Bounds.size());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(form->Tabs().currentIndex(), 3);
  const auto at = [form](QWidget& AWidget) { return AWidget.mapTo(form, AWidget.rect().center()); };
  const QPoint printArea = at(form->tePrintArea()), rowsButton = at(form->btnRowsToRepeat()),
               ok = at(form->btnOK());
  form->btnRowsToRepeat().click();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  const QPoint unfold = at(form->btnAreaSelector());
  form->close();
  const int unfolded = dialog.Bounds.height();
  const auto heightComesTo = [&](const std::function<bool(int)>& AAccept) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
      if (AAccept(Geometry(dialogId).height())) return true;
      QThread::msleep(100);
    }
    return false;
  };

  // The print area box takes the focus; a press on B2 folds the dialog, the release on D4 unfolds it.
  Focus(dialogId);
  Click(dialog, printArea);
  MoveTo(window, b2.center());
  QThread::msleep(150);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mousedown"), QStringLiteral("1")}));
  EXPECT_TRUE(heightComesTo([&](int AHeight) { return AHeight < unfolded / 2; }))
      << "the dialog did not fold";
  for (int i = 1; i <= 6; ++i) {
    MoveTo(window, b2.center() + (d4.center() - b2.center()) * i / 6);
    QThread::msleep(40);
  }
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("mouseup"), QStringLiteral("1")}));
  EXPECT_TRUE(heightComesTo([&](int AHeight) { return AHeight == unfolded; })) << "the dialog did not unfold";

  // The rows box's button folds it; a press on C6 picks row 6 and it stays folded.
  Click(dialog, rowsButton);
  EXPECT_TRUE(heightComesTo([&](int AHeight) { return AHeight < unfolded / 2; }))
      << "the button did not fold it";
  Click(window, c6.center());
  QThread::msleep(300);
  EXPECT_LT(Geometry(dialogId).height(), unfolded / 2) << "the release unfolded it";
  Click(dialog, unfold);
  EXPECT_TRUE(heightComesTo([&](int AHeight) { return AHeight == unfolded; })) << "it did not unfold";
  Click(dialog, ok);
  QThread::msleep(300);

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableViewOptionsPrintSource& source = ABook.ActiveSheetAsTable()->OptionsPrint().Source();
    return source.Area().Assigned() && source.Area().Rect() == TRect{1, 1, 3, 3} &&
           source.RowsToRepeat().Assigned() && source.RowsToRepeat().Rect().Top == 5 &&
           source.RowsToRepeat().Rect().Bottom == 5;
  })) << "the file does not keep the print area B2:D4 and row 6 repeated";
}

}  // namespace
}  // namespace tabulara_gui
