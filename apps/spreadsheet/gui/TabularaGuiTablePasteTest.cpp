// Table rows copied in the word processor and pasted into the spreadsheet through the desktop's
// clipboard, on a Russian desktop: the text another program reads of the copy is the grid, and
// the rows paste as rows and columns.
#include <QFile>
#include <QStandardPaths>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"

namespace tabulara_gui {
namespace {

class TTabularaTablePasteGuiTest : public TTabularaGuiTest {
 protected:
  void SetUp() override {
    TTabularaGuiTest::SetUp();
    ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  }
  void TearDown() override {
    StopProcess(WordProcessor.get());
    TTabularaGuiTest::TearDown();
  }

  std::unique_ptr<QProcess> WordProcessor;
};

// A document of a table (a heading row, then the rows "I 100 96,5" and "II 110 120", 110 with a
// second paragraph "млн") and a paragraph after it. Its rows 2 and 3 are selected with the keys
// and copied; the clipboard's text has a tab between cells, and the paste at A1 of a workbook
// gives the two rows in three columns, the cell of two paragraphs one cell.
TEST_F(TTabularaTablePasteGuiTest, TableRowsCopiedInTheWordProcessorPasteAsRowsAndColumns) {
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "the test needs xclip (./build.sh deps installs it)";
  const QString document = Scratch.filePath(QStringLiteral("отчёт.html"));
  {
    QFile out(document);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">"
                             "<tr><td>Квартал</td><td>План</td><td>Факт</td></tr>"
                             "<tr><td>I</td><td>100</td><td>96,5</td></tr>"
                             "<tr><td>II</td><td><p>110</p><p>млн</p></td><td>120</td></tr>"
                             "</table><p>Итог</p></body></html>")
                  .toUtf8());
  }
  WordProcessor = std::make_unique<QProcess>();
  WordProcessor->setProcessEnvironment(Environment());
  WordProcessor->setProcessChannelMode(QProcess::ForwardedChannels);
  WordProcessor->start(QStringLiteral(OFFICE_VELLUMO), {document});
  ASSERT_TRUE(WordProcessor->waitForStarted(10000));
  const QString editor = WaitForWindow(QStringLiteral("^отчёт\\.html - Scrivora$"));
  ASSERT_FALSE(editor.isEmpty()) << "no window \"отчёт.html - Scrivora\" appeared";
  WaitForSettledScreen();
  Focus(editor);
  // From the first cell of row 2 to the end: rows 2 and 3 and the paragraph after the table.
  Key(editor, {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("ctrl+shift+End"),
               QStringLiteral("ctrl+c")});
  const QString expected = QStringLiteral("I\t100\t96,5\nII\t110\nмлн\t120\nИтог");
  QString copied;
  EXPECT_TRUE(WaitUntil([&] {
    copied = DesktopClipboardText(xclip).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    return copied == expected;
  })) << "the desktop's clipboard holds \""
      << copied.toStdString() << "\"";

  const QString file = WriteBook(QStringLiteral("таблица.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(9, 9)->SetAsString(u"J10");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QImage opened = Shot(window);
  ASSERT_FALSE(opened.isNull());
  Key(window.Id, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+v")});
  // The selection away from the cells the screen is read at.
  Click(window, CellRect(layout, 6, 6).center());
  const QImage pasted = Shot(window);
  SaveShot(pasted, QStringLiteral("tabulara-table-paste.png"));
  ASSERT_FALSE(pasted.isNull());
  // The screen shows the first row across three columns, and nothing in column A past the two
  // rows (the second row grows to show its cell of two lines, so the rows under it move down).
  for (const int32_t column : {0, 1, 2})
    EXPECT_GT(ChangedPixels(opened, pasted, CellRect(layout, 0, column).adjusted(2, 2, -2, -2)), 5)
        << "row 1, column " << column + 1 << " shows nothing pasted";
  for (const int32_t row : {4, 5})
    EXPECT_EQ(ChangedPixels(opened, pasted, CellRect(layout, row, 0).adjusted(2, 2, -2, -2)), 0)
        << "row " << row + 1 << ", column 1 took a pasted line";
  Key(window.Id, {QStringLiteral("ctrl+s")});
  String found;
  EXPECT_TRUE(WaitForSaved(file,
                           [&](TdxSpreadSheet& ABook) {
                             TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
                             const std::pair<TPoint, String> cells[] = {
                                 {{0, 0}, u"I"},      {{1, 0}, u"100"},      {{2, 0}, u"96.5"},
                                 {{0, 1}, u"II"},     {{1, 1}, u"110\nмлн"}, {{2, 1}, u"120"},
                                 {{0, 2}, u"<none>"}, {{1, 2}, u"<none>"},   {{0, 3}, u"<none>"}};
                             found.clear();
                             bool all = true;
                             for (const auto& [at, text] : cells) {
                               const TdxSpreadSheetCell* cell = sheet.GetCell(at.Y, at.X);
                               const String shown = cell == nullptr ? String(u"<none>") : cell->AsString();
                               found += shown + u"; ";
                               all = all && shown == text;
                             }
                             return all;
                           }))
      << "the saved cells A1, B1, C1, A2, B2, C2, A3, B3, A4: " << platform::ToUtf8(found);
}

}  // namespace
}  // namespace tabulara_gui
