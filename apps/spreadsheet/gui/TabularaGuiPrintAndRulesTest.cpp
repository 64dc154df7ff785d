// Conditional formatting and printing end to end: a data-bar rule picked from the Home tab's
// gallery, a two-colour scale made in the New Rule dialog, rules moved and deleted in the rules
// manager, a sheet turned to landscape on the Page Layout tab
// and exported to PDF through the backstage view and the file dialog, and print titles picked in the sheet
// while the Page Setup dialog folds.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "platform/testing/PdfTools.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/qt/ConditionalFormattingRuleEditDialog.h"
#include "spreadsheet/ui/qt/ConditionalFormattingRulesManagerDialog.h"
#include "spreadsheet/ui/qt/PageSetupDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetPrinting.h"

namespace tabulara_gui {
namespace {

// The backstage view's Export to PDF as a user takes it: the view opened by the application
// button, the export item clicked, the PDF's name typed into the file dialog.
class TTabularaGuiExportTest : public TTabularaGuiTest {
 protected:
  // Where the backstage view's Export to PDF item stands in a window laid out like the program's;
  // (-1, -1) when it has none.
  static QPoint BackstageExportButton(TFormTabulara& ALayout) {
    ALayout.BackstageView().Popup();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    QPoint at(-1, -1);
    for (QPushButton* button : ALayout.BackstageView().findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Экспорт в PDF") && button->isVisible())
        at = button->mapTo(&ALayout, button->rect().center());
    ALayout.BackstageView().HideView();
    return at;
  }
  // The page count of the PDF written, or -1 with a failure when no dialog or no file came.
  int ExportFromBackstage(const TProgramWindow& AWindow, const QPoint& AApplication, const QPoint& AExport,
                          const QString& APdf) {
    Click(AWindow, AApplication);
    SettledScreenshot();  // the backstage view is shown in the window
    Click(AWindow, AExport);
    const QString dialog = OtherWindow(AWindow.Id);
    if (dialog.isEmpty()) {
      ADD_FAILURE() << "no file dialog appeared";
      return -1;
    }
    Focus(dialog);
    WaitForSettledScreen();
    Key({QStringLiteral("ctrl+a")});
    Type(dialog, APdf);
    Key({QStringLiteral("Return")});
    if (!WaitForFile(APdf)) {
      ADD_FAILURE() << "no PDF was written";
      return -1;
    }
    int pages = -1;
    WaitForFile(
        APdf, [&](const QString&) { return (pages = pdftools::PageCount(APdf.toStdString())) > 0; }, 30000);
    return pages;
  }
};

// Whether the sheet holds one conditional-formatting rule, of class TRule, on AArea alone.
template <typename TRule>
bool HasOnlyRule(TdxSpreadSheet& ABook, const TRect& AArea) {
  TdxSpreadSheetConditionalFormatting& formatting = ABook.ActiveSheetAsTable()->ConditionalFormatting();
  if (formatting.RuleCount() != 1) return false;
  auto* rule = dynamic_cast<TRule*>(formatting.GetRule(0));
  return rule != nullptr && rule->Areas().Count() == 1 && rule->Areas().Items(0) == AArea;
}

// 10, 20, 30, 40 and 50 in A1:A5, the values the rule tests colour.
void TenToFifty(TdxSpreadSheet& ABook) {
  for (int32_t row = 0; row < 5; ++row)
    ABook.ActiveSheetAsTable()->CreateCell(row, 0)->SetAsFloat((row + 1) * 10);
}

// From A1, the keys that select A1:A5.
QStringList SelectA1ToA5() {
  return {QStringLiteral("shift+Down"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"),
          QStringLiteral("shift+Down")};
}

TEST_F(TTabularaGuiTest, ADataBarRuleFromTheHomeTabsGalleryIsDrawnAndSaved) {
  const QString file = WriteBook(QStringLiteral("bars.xlsx"), TenToFifty);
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
  Key(window.Id, SelectA1ToA5());
  OpenFoldedGroup(window, layout, QStringLiteral("Главная"), QStringLiteral("Таблицы"));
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
    return HasOnlyRule<TdxSpreadSheetConditionalFormattingRuleDataBar>(ABook, TRect{0, 0, 0, 4});
  })) << "the file has no data-bar rule on A1:A5";
}

TEST_F(TTabularaGuiTest, ATwoColorScaleMadeInTheNewRuleDialogIsDrawnAndSaved) {
  const QString file = WriteBook(QStringLiteral("scale.xlsx"), TenToFifty);
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QPoint rules = RibbonItemCentre(layout, QStringLiteral("Главная"), QStringLiteral("Таблицы"),
                                        QStringLiteral("Условное форматирование"));
  const QRect a1 = CellRect(layout, 0, 0), a5 = CellRect(layout, 4, 0);
  const auto fill = [](const QImage& AShot, const QRect& ACell) {
    return AShot.pixel(ACell.left() + 3, ACell.bottom() - 2);  // left of the number, below nothing
  };

  // A1:A5, then Conditional Formatting > New Rule (after the four galleries).
  Key(window.Id, SelectA1ToA5());
  OpenFoldedGroup(window, layout, QStringLiteral("Главная"), QStringLiteral("Таблицы"));
  ASSERT_TRUE(ClickAndWaitForWindow(window, rules)) << "nothing opened";
  const QStringList menu = VisibleWindows();
  Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
       QStringLiteral("Down"), QStringLiteral("Return")});
  const QString dialogId = TdxProgramGuiTestBase::WaitForWindowBeyond(Program->processId(), menu);
  ASSERT_FALSE(dialogId.isEmpty()) << "the New Rule dialog did not open";
  TProgramWindow dialog{dialogId, Geometry(dialogId)};

  // The same dialog made here at the size of the one shown: where the two-colour scale's row and
  // OK are.
  TdxSpreadSheetConditionalFormattingRuleEditDialogForm form(&layout);
  form.Initialize(
      layout.SpreadSheetWidget().Control().SpreadSheet().ActiveSheetAsTable()->ConditionalFormatting());
  form.resize(dialog.Bounds.size());
  form.show();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QTreeWidgetItem* scale = form.RuleTypeItem(TdxSpreadSheetConditionalFormattingRuleType::cfrtTwoColorScale);
  ASSERT_NE(scale, nullptr);
  const QRect row = form.tlRuleType->visualItemRect(scale);
  const QPoint scaleAt = form.tlRuleType->viewport()->mapTo(&form, row.center());
  const QPoint okAt = form.btnOk->mapTo(&form, form.btnOk->rect().center());
  form.close();

  Focus(dialogId);
  Click(dialog, scaleAt);
  WaitForSettledScreen();
  Click(dialog, okAt);
  EXPECT_TRUE(WaitForWindowGone(dialogId, Program->processId())) << "OK did not close the dialog";

  Key(window.Id, {QStringLiteral("ctrl+Home")});
  const QImage scaled = Shot(window);
  SaveShot(scaled, QStringLiteral("tabulara-color-scale.png"));
  // A new scale's stops are both yellow until the user picks colours: every cell is filled so.
  const auto yellow = [](QRgb APixel) {
    return qRed(APixel) > 200 && qGreen(APixel) > 200 && qBlue(APixel) < 80;
  };
  EXPECT_TRUE(yellow(fill(scaled, a1))) << std::hex << fill(scaled, a1);
  EXPECT_TRUE(yellow(fill(scaled, a5))) << std::hex << fill(scaled, a5);
  EXPECT_FALSE(yellow(fill(scaled, CellRect(layout, 5, 0)))) << "A6, outside the rule, is filled too";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    return HasOnlyRule<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(ABook, TRect{0, 0, 0, 4});
  })) << "the file has no two-colour scale on A1:A5";
}

TEST_F(TTabularaGuiTest, ARuleMovedDownAndAnotherDeletedInTheRulesManagerAreSaved) {
  const QString file = WriteBook(QStringLiteral("manager.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    for (int32_t row = 0; row < 5; ++row)
      for (int32_t column = 0; column < 2; ++column)
        sheet.CreateCell(row, column)->SetAsFloat((row + 1) * 10);
    sheet.ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(
        TRect{0, 0, 0, 4});
    sheet.ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(TRect{1, 0, 1, 4});
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QPoint rules = RibbonItemCentre(layout, QStringLiteral("Главная"), QStringLiteral("Таблицы"),
                                        QStringLiteral("Условное форматирование"));
  const QRect a1a5 = CellRect(layout, 0, 0).united(CellRect(layout, 4, 0)).adjusted(2, 2, -2, -2);
  const QRect b1b5 = CellRect(layout, 0, 1).united(CellRect(layout, 4, 1)).adjusted(2, 2, -2, -2);

  // A1:B5, then Conditional Formatting > Manage Rules (the last item).
  Key(window.Id, {QStringLiteral("shift+Right"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"),
                  QStringLiteral("shift+Down"), QStringLiteral("shift+Down")});
  const QImage opened = Shot(window);
  OpenFoldedGroup(window, layout, QStringLiteral("Главная"), QStringLiteral("Таблицы"));
  ASSERT_TRUE(ClickAndWaitForWindow(window, rules)) << "nothing opened";
  const QStringList menu = VisibleWindows();
  Key({QStringLiteral("Up"), QStringLiteral("Return")});
  const QString dialogId = TdxProgramGuiTestBase::WaitForWindowBeyond(Program->processId(), menu);
  ASSERT_FALSE(dialogId.isEmpty()) << "the rules manager did not open";
  TProgramWindow dialog{dialogId, Geometry(dialogId)};

  // The same manager made here over the same selection at the size of the one shown: where its
  // rows and buttons are, and which rule stands first.
  TdxSpreadSheetTableView& sheet = *layout.SpreadSheetWidget().Control().SpreadSheet().ActiveSheetAsTable();
  sheet.Selection().Clear();
  sheet.Selection().Add(TRect{0, 0, 1, 4});
  bool firstIsScale = false;
  QPoint firstRow, moveDown, remove, ok;
  {
    TdxSpreadSheetConditionalFormattingRulesManagerDialogForm form(&layout);
    form.Initialize(sheet.ConditionalFormatting());
    form.resize(dialog.Bounds.size());
    form.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(form.tlRules->topLevelItemCount(), 2);
    QTreeWidgetItem* top = form.tlRules->topLevelItem(0);
    firstIsScale = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleTwoColorScale*>(
                       form.RowInfo(top)->Rule) != nullptr;
    firstRow = form.tlRules->viewport()->mapTo(&form, form.tlRules->visualItemRect(top).center());
    const auto at = [&form](QWidget* AWidget) { return AWidget->mapTo(&form, AWidget->rect().center()); };
    moveDown = at(form.btnMoveDown);
    remove = at(form.btnDelete);
    ok = at(form.btnOk);
    form.close();
  }

  // The first rule down, the one now first deleted, OK.
  Focus(dialogId);
  for (const QPoint& click : {firstRow, moveDown, firstRow, remove, ok}) {
    Click(dialog, click);
    WaitForSettledScreen();
  }
  EXPECT_TRUE(WaitForWindowGone(dialogId, Program->processId())) << "OK did not close the manager";

  // The kept rule's column looks as before; the deleted rule's column lost its decoration.
  const QImage managed = Shot(window);
  SaveShot(managed, QStringLiteral("tabulara-rules-manager.png"));
  const QRect kept = firstIsScale ? a1a5 : b1b5, dropped = firstIsScale ? b1b5 : a1a5;
  EXPECT_EQ(ChangedPixels(opened, managed, kept), 0);
  EXPECT_GT(ChangedPixels(opened, managed, dropped), 100);

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    return firstIsScale
               ? HasOnlyRule<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(ABook, TRect{0, 0, 0, 4})
               : HasOnlyRule<TdxSpreadSheetConditionalFormattingRuleDataBar>(ABook, TRect{1, 0, 1, 4});
  })) << "the file does not keep only the rule that stood first";
}

TEST_F(TTabularaGuiExportTest, ALandscapeSheetIsExportedToPdfThroughTheBackstageView) {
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
  const QPoint exportButton = BackstageExportButton(layout);
  ASSERT_GE(exportButton.x(), 0) << "the backstage view has no Export to PDF button";

  // Page Layout > Orientation: Portrait, Landscape.
  Click(window, tab);
  ASSERT_TRUE(ClickAndWaitForWindow(window, orientation)) << "nothing opened";
  Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
  WaitForSettledScreen();
  // File > Export to PDF, the file's name typed into the file dialog.
  const QString pdf = Scratch.filePath(QStringLiteral("report.pdf"));
  const int pages = ExportFromBackstage(window, application, exportButton, pdf);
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

// A print area of two ranges, exported to PDF through the backstage view, prints each range on a
// page of its own, neither holding what lies between them.
TEST_F(TTabularaGuiExportTest, APrintAreaOfTwoRangesExportsEachOnAPageOfItsOwn) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
  const QString file = WriteBook(QStringLiteral("areas.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.CreateCell(0, 0)->SetAsString(u"FirstRange");
    sheet.CreateCell(4, 2)->SetAsString(u"Between");
    sheet.CreateCell(9, 3)->SetAsString(u"SecondRange");
    sheet.OptionsPrint().Source().Area().SetRects({{0, 0, 1, 1}, {3, 9, 4, 10}});  // A1:B2, D10:E11
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file, 3);
  const QPoint application =
      layout.Ribbon().ApplicationButton().mapTo(&layout, layout.Ribbon().ApplicationButton().rect().center());
  const QPoint exportButton = BackstageExportButton(layout);
  ASSERT_GE(exportButton.x(), 0) << "the backstage view has no Export to PDF button";

  const QString pdf = Scratch.filePath(QStringLiteral("areas.pdf"));
  const int pages = ExportFromBackstage(window, application, exportButton, pdf);
  ASSERT_EQ(pages, 2);
  const auto words = [&](int APage) { return pdftools::Words(pdftools::PageText(pdf.toStdString(), APage)); };
  const auto has = [](const std::vector<std::string>& AWords, const char* AWord) {
    return std::find(AWords.begin(), AWords.end(), AWord) != AWords.end();
  };
  const std::vector<std::string> first = words(1), second = words(2);
  EXPECT_TRUE(has(first, "FirstRange"));
  EXPECT_FALSE(has(first, "SecondRange"));
  EXPECT_TRUE(has(second, "SecondRange"));
  EXPECT_FALSE(has(second, "FirstRange"));
  EXPECT_FALSE(has(first, "Between") || has(second, "Between"));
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
  WaitForSettledScreen();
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
    return WaitUntil([&] { return AAccept(Geometry(dialogId).height()); }, 20000, 100);
  };

  // The print area box takes the focus; a press on B2 folds the dialog, the release on D4 unfolds it.
  Focus(dialogId);
  Click(dialog, printArea);
  MoveTo(window, b2.center());
  WaitForSettledScreen();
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
  WaitForSettledScreen();
  EXPECT_LT(Geometry(dialogId).height(), unfolded / 2) << "the release unfolded it";
  Click(dialog, unfold);
  EXPECT_TRUE(heightComesTo([&](int AHeight) { return AHeight == unfolded; })) << "it did not unfold";
  Click(dialog, ok);
  WaitForSettledScreen();

  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableViewOptionsPrintSource& source = ABook.ActiveSheetAsTable()->OptionsPrint().Source();
    return source.Area().Assigned() && source.Area().Rect() == TRect{1, 1, 3, 3} &&
           source.RowsToRepeat().Assigned() && source.RowsToRepeat().Rect().Top == 5 &&
           source.RowsToRepeat().Rect().Bottom == 5;
  })) << "the file does not keep the print area B2:D4 and row 6 repeated";
}

TEST_F(TTabularaGuiTest, AHeaderPresetChosenInPageSetupIsSaved) {
  const QString file = WriteBook(QStringLiteral("header.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"Report");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const QString pageLayout = QStringLiteral("Разметка страницы");
  TFormTabulara& layout = LayoutOf(window, file, 3);
  const QPoint tab = RibbonTabCentre(layout, pageLayout);
  const QPoint titles = RibbonItemCentre(layout, pageLayout, QStringLiteral("Параметры страницы"),
                                         CaptionOf<TdxSpreadSheetPrintTitles>(layout));

  // Page Layout > Print Titles opens Page Setup on its Sheet tab.
  Click(window, tab);
  WaitForSettledScreen();
  ASSERT_TRUE(ClickAndWaitForWindow(window, titles)) << "no dialog opened";
  const QString dialogId = OtherWindow(window.Id);
  ASSERT_FALSE(dialogId.isEmpty());
  TProgramWindow dialog{dialogId, Geometry(dialogId)};
  // The same dialog made here at the size of the one shown: where its tabs, boxes and OK are.
  TdxSpreadSheetTableView& sheet = *layout.SpreadSheetWidget().Control().SpreadSheet().ActiveSheetAsTable();
  ShowPageSetupDialog(sheet, 3, &layout);
  TdxSpreadSheetPageSetupDialogForm* form = dxSpreadSheetPageSetupDialog();
  ASSERT_NE(form, nullptr);
  form->resize(dialog.Bounds.size());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QTabBar& tabs = *form->Tabs().tabBar();
  const QPoint headerTab = tabs.mapTo(form, tabs.tabRect(2).center());
  form->Tabs().setCurrentIndex(2);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  const auto at = [form](QWidget& AWidget) { return AWidget.mapTo(form, AWidget.rect().center()); };
  const QPoint header = at(form->cbHeader()), ok = at(form->btnOK());
  const QString preset = form->cbHeader().itemText(1);
  form->close();

  // The Header/Footer tab; the header list's first preset, picked from its list with the keys.
  Focus(dialogId);
  Click(dialog, headerTab);
  WaitForSettledScreen();
  const QStringList before = VisibleWindows();
  Click(dialog, header);
  ASSERT_TRUE(WaitForWindowBeyond(before)) << "the header list did not open";
  Key({QStringLiteral("Down"), QStringLiteral("Return")});
  WaitForSettledScreen();
  Click(dialog, ok);
  EXPECT_TRUE(WaitForWindowGone(dialogId, Program->processId())) << "OK did not close the dialog";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  String left, centre, right;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    auto& common = ABook.ActiveSheetAsTable()->OptionsPrint().HeaderFooter().CommonHeader();
    left = common.LeftSection();
    centre = common.CenterSection();
    right = common.RightSection();
    return !centre.empty();
  })) << "the file has no header";
  // The first preset is the page number in the centre; the list shows it as the page reads.
  EXPECT_EQ(left, u"");
  EXPECT_NE(centre.find(u"&P"), String::npos) << ToQ(centre).toStdString();
  EXPECT_EQ(right, u"");
  EXPECT_FALSE(preset.contains(QStringLiteral("&P"))) << preset.toStdString();
}

// The quick-access bar's Print Preview shows the sheet's first page as our own renderer draws it;
// Next Page shows the second, as the preview made here at the same size draws them.
TEST_F(TTabularaGuiTest, ThePrintPreviewShowsTheSecondPageAfterNextPage) {
  const QString file = WriteBook(QStringLiteral("preview.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    // Page 1 holds one column of words, page 2 six: the pages look nothing alike.
    for (int32_t row = 0; row < 10; ++row) sheet.CreateCell(row, 0)->SetAsString(u"First");
    for (int32_t row = 10; row < 20; ++row)
      for (int32_t column = 0; column < 6; ++column) sheet.CreateCell(row, column)->SetAsString(u"Second");
    sheet.OptionsPrint().Pagination().SetRowPageBreaks({10});
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  QToolButton* previewButton = layout.Ribbon().QuickAccessItems().back();
  ASSERT_EQ(previewButton->text(), CaptionOf<TdxSpreadSheetShowPrintPreviewForm>(layout));
  const QPoint previewAt = previewButton->mapTo(&layout, previewButton->rect().center());

  ASSERT_TRUE(ClickAndWaitForWindow(window, previewAt)) << "no preview opened";
  const QString dialogId = OtherWindow(window.Id);
  ASSERT_FALSE(dialogId.isEmpty());
  QRect placed = Geometry(dialogId);
  TProgramWindow dialog{dialogId, SettledGeometry(dialogId, placed.size())};
  ASSERT_FALSE(dialog.Bounds.isEmpty());

  // The same preview made here at the size of the one shown: where its Next Page button and its
  // page are, and what the first and second pages look like there.
  QPoint next;
  QRect page;
  QImage expected[2];
  dxSpreadSheetShowPrintPreview(layout.SpreadSheet(), &layout, [&](TdxReportPreviewDialog& ACopy) {
    ACopy.resize(dialog.Bounds.size());
    ACopy.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    TdxReportPreviewWidget& preview = ACopy.Preview();
    ASSERT_EQ(preview.PageCount(), 2);
    QWidget* button = preview.ToolBar().widgetForAction(&preview.NextPageAction());
    ASSERT_NE(button, nullptr);
    next = button->mapTo(&ACopy, button->rect().center());
    page = QRect(preview.PageView().mapTo(&ACopy, preview.PageRect().topLeft()), preview.PageRect().size());
    for (int index = 0; index < 2; ++index) {
      preview.SetCurrentPage(index);
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
      expected[index] = ACopy.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(page);
    }
    ACopy.close();
  });
  ASSERT_FALSE(page.isEmpty());
  // How many 8 x 8 blocks of the page on the screen differ in their mean grey from a page drawn
  // here (the toolkit smooths text a little differently on and off the screen), in the reading of
  // the screen that matches better.
  const auto differing = [&](const std::pair<QImage, QImage>& AShots, const QImage& AExpected) {
    int64_t best = -1;
    for (const QImage& shot : {AShots.first, AShots.second}) {
      // The page is found where it starts on the screen (the dialog may stand a few pixels off
      // where the server reports it): the first white pixel across its middle, and down from the
      // desk above it.
      const auto white = [&shot](int AX, int AY) { return qGray(shot.pixel(AX, AY)) >= 250; };
      int left = 0, top = std::max(0, page.top() - 8);
      while (left < shot.width() - 1 && !white(left, page.center().y())) ++left;
      while (top < shot.height() - 1 && !white(left + 4, top)) ++top;
      const QImage shown = shot.copy(QRect(QPoint(left, top), page.size()));
      int64_t count = 0;
      for (int top = 0; top + 8 <= AExpected.height(); top += 8)
        for (int left = 0; left + 8 <= AExpected.width(); left += 8) {
          int sum = 0;
          for (int y = top; y < top + 8; ++y)
            for (int x = left; x < left + 8; ++x)
              sum += qGray(shown.pixel(x, y)) - qGray(AExpected.pixel(x, y));
          count += std::abs(sum) > 64 * 24 ? 1 : 0;
        }
      if (best < 0 || count < best) best = count;
    }
    return best;
  };
  const int64_t area = int64_t{page.width() / 8} * (page.height() / 8);  // in blocks
  ASSERT_GT(differing({expected[0], expected[0]}, expected[1]), area / 200) << "the two pages look alike";

  const auto first = PlainAndPackedShots(dialog);
  ASSERT_FALSE(first.first.isNull());
  SaveShot(first.first, QStringLiteral("tabulara-preview-page1.png"));
  EXPECT_LT(differing(first, expected[0]), area / 1000) << "the preview does not show the first page";
  Click(dialog, next);
  const auto second = PlainAndPackedShots(dialog);
  SaveShot(second.first, QStringLiteral("tabulara-preview-page2.png"));
  EXPECT_LT(differing(second, expected[1]), area / 1000) << "Next Page does not show the second page";
  EXPECT_GT(differing(second, expected[0]), area / 200);
}

}  // namespace
}  // namespace tabulara_gui
