// The spreadsheet program end to end under the Russian locale, where a day's work could lose
// data: a formula pointing at another sheet's cell stays on the sheet it is typed on, and a
// workbook saved to a file of one sheet (CSV, XML) still asks before it closes and shows it.
#include <QLabel>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"

namespace tabulara_gui {
namespace {

class TTabularaPointingGuiTest : public TTabularaGuiTest {
 protected:
  void SetUp() override {
    ProgramLocale = QStringLiteral("ru_RU.UTF-8");
    TTabularaGuiTest::SetUp();
  }
  // The centre of a sheet's tab in the window, from the bar's own layout.
  static QPoint TabCentre(TFormTabulara& ALayout, int32_t ASheet) {
    TdxSpreadSheetWidget& widget = ALayout.SpreadSheetWidget();
    TdxSpreadSheetPageControl& tabs = widget.Control().PageControl();
    tabs.Calculate();
    TdxSpreadSheetPageControlTabCellViewInfo* tab =
        tabs.ViewInfo().FindTab(ALayout.SpreadSheet().GetSheet(ASheet));
    if (tab == nullptr) {
      ADD_FAILURE() << "no tab of sheet " << ASheet;
      return {};
    }
    const TRect b = tab->Bounds();
    return widget.mapTo(&ALayout, QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
  }
};

// On Лист2, "=" typed into A1, a click on the tab of Лист1 and on its A1, and Return: Лист2!A1
// holds =Лист1!A1, and Лист1 is as it was.
TEST_F(TTabularaPointingGuiTest, AClickOnAnotherSheetsCellWritesItsReferenceIntoTheEditedCell) {
  const QString file = WriteBook(QStringLiteral("point.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& first = *ABook.ActiveSheetAsTable();
    first.SetCaption(u"Лист1");
    first.CreateCell(0, 0)->SetAsFloat(10);
    first.CreateCell(0, 1)->SetText(u"=A1*3", true);
    ABook.AddSheet(u"Лист2");
    ABook.SetActiveSheetIndex(0);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QPoint firstTab = TabCentre(layout, 0), secondTab = TabCentre(layout, 1);
  const QPoint a1 = CellRect(layout, 0, 0).center();

  Click(window, secondTab);
  WaitForSettledScreen();
  Click(window, a1);
  WaitForSettledScreen();
  Type(window.Id, QStringLiteral("="));
  WaitForSettledScreen();
  Click(window, firstTab);
  WaitForSettledScreen();
  Click(window, a1);
  WaitForSettledScreen();
  SaveShot(Shot(window), QStringLiteral("tabulara-pointing.png"));
  Key(window.Id, {QStringLiteral("Return")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    auto* first = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheetByName(u"Лист1"));
    auto* second = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheetByName(u"Лист2"));
    if (first == nullptr || second == nullptr) return false;
    return FormulaText(*second, 0, 0) == u"=Лист1!A1" && FormulaText(*first, 0, 1) == u"=A1*3";
  })) << "Лист2!A1 does not hold =Лист1!A1, or Лист1 changed";
}

// A formula on Лист1 and a text on Лист2, saved as CSV from Лист2: the file holds Лист2, the
// workbook stays modified, and closing asks; Cancel keeps the window.
TEST_F(TTabularaPointingGuiTest, AWorkbookSavedAsCsvAsksBeforeItCloses) {
  const TProgramWindow window = StartOn(QString());
  ASSERT_FALSE(window.Id.isEmpty());
  Type(window.Id, QStringLiteral("=1+1"));
  Key(window.Id, {QStringLiteral("Return"), QStringLiteral("shift+F11")});
  WaitForSettledScreen();
  Type(window.Id, QStringLiteral("text"));
  Key(window.Id, {QStringLiteral("Return")});
  WaitForSettledScreen();
  const QString csv = Scratch.filePath(QStringLiteral("saved.csv"));
  const QStringList before = VisibleWindows();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitForWindowBeyond(before)) << "no Save As dialog appeared";
  QString dialog;
  for (const QString& id : VisibleWindows())
    if (!before.contains(id)) dialog = id;
  ASSERT_FALSE(dialog.isEmpty());
  Focus(dialog);
  WaitForSettledScreen();
  Key({QStringLiteral("ctrl+a")});
  Type(dialog, csv);
  const QStringList withDialog = VisibleWindows();
  Key({QStringLiteral("Return")});
  // The format's note that it keeps the active sheet only.
  ASSERT_TRUE(WaitForWindowBeyond(withDialog)) << "no note on the one-sheet format";
  QString note;
  for (const QString& id : VisibleWindows())
    if (!withDialog.contains(id)) note = id;
  ASSERT_FALSE(note.isEmpty());
  Focus(note);
  Key({QStringLiteral("Return")});
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(csv); }, 20000, 100)) << "no CSV was written";
  QFile written(csv);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().contains("text")) << "the CSV does not hold the active sheet";
  WaitForSettledScreen();

  const QStringList open = VisibleWindows();
  Key(window.Id, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(WaitForWindowBeyond(open)) << "closing after a save to CSV asked nothing";
  SaveShot(SettledScreenshot(), QStringLiteral("tabulara-csv-question.png"));
  QString question;
  for (const QString& id : VisibleWindows())
    if (!open.contains(id)) question = id;
  if (!question.isEmpty()) Key(question, {QStringLiteral("Escape")});
  WaitForSettledScreen();
  EXPECT_EQ(Program->state(), QProcess::Running) << "Cancel closed the window";
}

// A new workbook of one sheet saved at once as an XML document: after the note on what the format
// keeps, the status bar's marker shows the workbook modified, as the note says it stays.
TEST_F(TTabularaPointingGuiTest, AOneSheetWorkbookSavedAsXmlIsShownModified) {
  const TProgramWindow window = StartOn(QString());
  ASSERT_FALSE(window.Id.isEmpty());
  WaitForSettledScreen();
  const QString xml = Scratch.filePath(QStringLiteral("saved.xml"));
  const QStringList before = VisibleWindows();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitForWindowBeyond(before)) << "no Save As dialog appeared";
  QString dialog;
  for (const QString& id : VisibleWindows())
    if (!before.contains(id)) dialog = id;
  ASSERT_FALSE(dialog.isEmpty());
  Focus(dialog);
  WaitForSettledScreen();
  Key({QStringLiteral("ctrl+a")});
  Type(dialog, xml);
  const QStringList withDialog = VisibleWindows();
  Key({QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowBeyond(withDialog)) << "no note on the one-sheet format";
  QString note;
  for (const QString& id : VisibleWindows())
    if (!withDialog.contains(id)) note = id;
  ASSERT_FALSE(note.isEmpty());
  SaveShot(SettledScreenshot(), QStringLiteral("tabulara-xml-note.png"));
  Focus(note);
  Key({QStringLiteral("Return")});
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(xml); }, 20000, 100)) << "no XML was written";
  WaitForSettledScreen();
  const QImage shot = Shot(window);
  SaveShot(shot, QStringLiteral("tabulara-xml-saved.png"));
  TFormTabulara& layout = LayoutOf(window, xml);
  QLabel& marker = layout.ModifiedPanel();
  const QRect area(marker.mapTo(&layout, QPoint(0, 0)), marker.size());
  const int64_t red = CountPixels(shot, area, [](QRgb APixel) {
    return qRed(APixel) > 180 && qGreen(APixel) < 80 && qBlue(APixel) < 80;
  });
  EXPECT_GT(red, area.width() * area.height() / 4) << "the status bar shows the workbook saved";
}

}  // namespace
}  // namespace tabulara_gui
