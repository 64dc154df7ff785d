// A morning's work undone and redone through a save, as a user of the Russian locale does it: values
// and a formula typed, another program's table pasted and part of it cut and pasted elsewhere, a
// block copied and pasted, a cell cleared, a one-cell sort from the ribbon, then Ctrl+Z to the
// empty sheet, Ctrl+S, and Ctrl+Y back to the end: the saved file holds every cell of the work
// again.
#include <QFile>
#include <QStandardPaths>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"

namespace tabulara_gui {
namespace {

TEST_F(TTabularaGuiTest, WorkUndoneSavedAndRedoneComesBackWhole) {
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "the test needs xclip (./build.sh deps installs it)";
  ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  const QString file = WriteBook(QStringLiteral("утро.xlsx"), [](TdxSpreadSheet&) {});
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const int kDataTab = 5;
  TFormTabulara& layout = LayoutOf(window, file, kDataTab);
  const QString data = ToQ(platform::GetResourceString(sTabularaTabData));
  const QPoint descending =
      RibbonItemCentre(layout, data, ToQ(platform::GetResourceString(sTabularaGroupSortAndFilter)),
                       CaptionOf<TdxSpreadSheetSortDescending>(layout));
  Click(window, CellRect(layout, 0, 0).center());
  for (const QString& text : {QStringLiteral("Статья"), QStringLiteral("120"), QStringLiteral("300,5"),
                              QStringLiteral("45"), QStringLiteral("=A2+A3+A4")}) {
    Type(window.Id, text);
    Key(window.Id, {QStringLiteral("Return")});
  }
  Click(window, CellRect(layout, 0, 1).center());
  Type(window.Id, QStringLiteral("Примечание"));
  Key(window.Id, {QStringLiteral("Return")});
  // Another program's table at F1, and its first column cut and pasted at H4.
  const QString table = Scratch.filePath(QStringLiteral("table.txt"));
  {
    QFile out(table);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("Пн\t5\r\nВт\t12,5%\r\nСр\t1 000,5\r\n").toUtf8());
  }
  ASSERT_TRUE(
      Run(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"), table}));
  Click(window, CellRect(layout, 0, 5).center());
  Key(window.Id, {QStringLiteral("ctrl+v")});
  Click(window, CellRect(layout, 0, 5).center());
  Key(window.Id, {QStringLiteral("shift+Down"), QStringLiteral("shift+Down"), QStringLiteral("ctrl+x")});
  Click(window, CellRect(layout, 3, 7).center());
  Key(window.Id, {QStringLiteral("ctrl+v")});
  // A2:A4 copied to C2, C3 cleared.
  Click(window, CellRect(layout, 1, 0).center());
  Key(window.Id, {QStringLiteral("shift+Down"), QStringLiteral("shift+Down"), QStringLiteral("ctrl+c")});
  Click(window, CellRect(layout, 1, 2).center());
  Key(window.Id, {QStringLiteral("ctrl+v")});
  Click(window, CellRect(layout, 2, 2).center());
  Key(window.Id, {QStringLiteral("Delete")});
  // A one-cell sort from A3, by the ribbon.
  Click(window, CellRect(layout, 2, 0).center());
  Click(window, RibbonTabCentre(layout, data));
  WaitForSettledScreen();
  Click(window, descending);
  WaitForSettledScreen();
  Click(window, CellRect(layout, 0, 3).center());
  Type(window.Id, QStringLiteral("Итог"));
  Key(window.Id, {QStringLiteral("Return")});
  Key(window.Id, {QStringLiteral("ctrl+s")});
  struct TSaved {
    std::vector<String> Cells;
    bool operator==(const TSaved&) const = default;
  };
  const auto read = [&](TdxSpreadSheet& ABook) {
    TSaved saved;
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    for (int32_t row = 0; row < 8; ++row)
      for (int32_t column = 0; column < 8; ++column) saved.Cells.push_back(SavedContent(sheet, row, column));
    return saved;
  };
  TSaved done;
  ASSERT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    done = read(ABook);
    return done.Cells[3] == u"Итог";
  })) << "the work was not saved";
  EXPECT_EQ(ToQ(done.Cells[3 * 8 + 7]).toStdString(), "Пн") << "the cut cells were not pasted";
  // Everything undone (more presses than steps), saved, and redone.
  for (int i = 0; i < 20; ++i) Key(window.Id, {QStringLiteral("ctrl+z")});
  Key(window.Id, {QStringLiteral("ctrl+s")});
  TSaved undone;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    undone = read(ABook);
    return undone.Cells[3] == u"<none>";
  })) << "the undone sheet was not saved";
  EXPECT_EQ(undone.Cells, std::vector<String>(64, u"<none>"));
  for (int i = 0; i < 20; ++i) Key(window.Id, {QStringLiteral("ctrl+y")});
  Key(window.Id, {QStringLiteral("ctrl+s")});
  TSaved redone;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    redone = read(ABook);
    return redone.Cells[3] == u"Итог";
  })) << "nothing came back with Ctrl+Y";
  EXPECT_EQ(redone.Cells, done.Cells);
}

}  // namespace
}  // namespace tabulara_gui
