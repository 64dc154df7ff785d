// The spreadsheet program end to end under the Russian locale: cells cut with Ctrl+X and pasted
// with Ctrl+V elsewhere on the sheet move, and the formulas that read them follow, on the screen
// and in the saved XLSX file. Skips when Xvfb, xdotool or xwd are missing (./build.sh deps
// installs them).
#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

namespace tabulara_gui {
namespace {

// A13 holds 5 and B13 =A13*2; A20:A21 hold 1 and 2, read by =SUM(A20:A21) and =A20+A21. A13 is
// cut and pasted at D13, A20:A21 at D20: the formulas read the moved cells there, so B13, B20 and
// B21 show what they showed; the cut cells are empty and the moved ones show their values.
TEST_F(TTabularaGuiTest, CutCellsPastedElsewhereKeepTheFormulasThatReadThem) {
  ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  const QString file = WriteBook(QStringLiteral("бюджет.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.CreateCell(12, 0)->SetAsFloat(5);
    sheet.CreateCell(12, 1)->SetText(u"=A13*2", true);
    sheet.CreateCell(19, 0)->SetAsFloat(1);
    sheet.CreateCell(20, 0)->SetAsFloat(2);
    sheet.CreateCell(19, 1)->SetText(u"=SUM(A20:A21)", true);
    sheet.CreateCell(20, 1)->SetText(u"=A20+A21", true);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QImage opened = Shot(window);
  ASSERT_FALSE(opened.isNull());
  SaveShot(opened, QStringLiteral("tabulara-cut-opened.png"));

  Click(window, CellRect(layout, 12, 0).center());
  Key(window.Id, {QStringLiteral("ctrl+x")});
  Click(window, CellRect(layout, 12, 3).center());
  Key(window.Id, {QStringLiteral("ctrl+v")});
  Click(window, CellRect(layout, 19, 0).center());
  Key(window.Id, {QStringLiteral("shift+Down"), QStringLiteral("ctrl+x")});
  Click(window, CellRect(layout, 19, 3).center());
  Key(window.Id, {QStringLiteral("ctrl+v")});
  // The selection away from the cells the screen is read at.
  Click(window, CellRect(layout, 2, 6).center());
  const QImage moved = Shot(window);
  SaveShot(moved, QStringLiteral("tabulara-cut-pasted.png"));
  ASSERT_FALSE(moved.isNull());
  // The formulas' cells show the same figures; a formula left reading the emptied cells shows 0.
  for (const auto& [row, column] : {std::pair{12, 1}, std::pair{19, 1}, std::pair{20, 1}}) {
    const QRect cell = CellRect(layout, row, column).adjusted(2, 2, -2, -2);
    EXPECT_EQ(ChangedPixels(opened, moved, cell), 0) << "B" << row + 1 << " shows another figure";
  }
  for (const auto& [row, column] : {std::pair{12, 0}, std::pair{19, 0}, std::pair{20, 0}, std::pair{12, 3},
                                    std::pair{19, 3}, std::pair{20, 3}})
    EXPECT_GT(ChangedPixels(opened, moved, CellRect(layout, row, column).adjusted(2, 2, -2, -2)), 5)
        << "row " << row + 1 << ", column " << column + 1 << " did not change";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  String why;
  EXPECT_TRUE(WaitForSaved(file,
                           [&](TdxSpreadSheet& ABook) {
                             TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
                             const std::pair<TPoint, String> expected[] = {
                                 {{1, 12}, u"=D13*2"},   {{1, 19}, u"=SUM(D20:D21)"},
                                 {{1, 20}, u"=D20+D21"}, {{3, 12}, u"5"},
                                 {{3, 19}, u"1"},        {{3, 20}, u"2"},
                                 {{0, 12}, u"<none>"},   {{0, 19}, u"<none>"},
                                 {{0, 20}, u"<none>"},
                             };
                             for (const auto& [at, content] : expected) {
                               const String saved = SavedContent(sheet, at.Y, at.X);
                               if (saved != content) {
                                 why = dxSpreadSheetColumnName(at.X) + platform::IntToStr(at.Y + 1) +
                                       u" holds " + saved;
                                 return false;
                               }
                             }
                             return true;
                           }))
      << "the saved file: " << platform::ToUtf8(why);
}

// Under the Russian desktop a formula typed in the Russian names, cut and pasted on the second
// sheet, stays a formula there reading its first sheet, and the file's formula that reads its
// cell follows it; Ctrl+Z brings both back as the formulas they were, and the saved workbook
// holds each step.
TEST_F(TTabularaGuiTest, AFormulaCutToTheNextSheetStaysAFormulaAndComesBackOnUndo) {
  ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  const QString file = WriteBook(QStringLiteral("склад.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.SetCaption(u"Склад");
    sheet.CreateCell(0, 0)->SetAsFloat(1);
    sheet.CreateCell(2, 0)->SetAsFloat(2);
    sheet.CreateCell(1, 1)->SetText(u"=A2", true);
    ABook.AddSheet(u"Итоги");
    ABook.SetActiveSheetIndex(0);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  Click(window, CellRect(layout, 1, 0).center());
  Type(window.Id, QStringLiteral("=СУММ(A1;2)"));
  Key(window.Id, {QStringLiteral("Return")});
  Click(window, CellRect(layout, 1, 0).center());
  Key(window.Id, {QStringLiteral("ctrl+x"), QStringLiteral("ctrl+Next")});
  Click(window, CellRect(layout, 2, 1).center());
  Key(window.Id, {QStringLiteral("ctrl+v"), QStringLiteral("ctrl+s")});
  // The four cells' contents, and whether each formula among them computes 3.
  String why;
  const auto holds = [&](TdxSpreadSheet& ABook, const std::vector<String>& AExpected) {
    auto* first = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
    auto* second = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(1));
    if (first == nullptr || second == nullptr) return false;
    const std::pair<TdxSpreadSheetTableView*, TPoint> cells[] = {
        {first, {0, 1}}, {first, {1, 1}}, {second, {1, 2}}, {second, {2, 2}}};
    why.clear();
    bool same = true;
    for (size_t i = 0; i < std::size(cells); ++i) {
      const auto& [sheet, at] = cells[i];
      const String content = SavedContent(*sheet, at.Y, at.X);
      why += content + u"; ";
      TdxSpreadSheetCell* cell = sheet->GetCell(at.Y, at.X);
      same = same && content == AExpected[i] &&
             (cell == nullptr || cell->AsFormula() == nullptr || cell->AsFormula()->Value().ToDouble() == 3);
    }
    return same;
  };
  EXPECT_TRUE(WaitForSaved(file,
                           [&](TdxSpreadSheet& ABook) {
                             return holds(ABook, {u"<none>", u"=Итоги!B3", u"=SUM(Склад!A1,2)", u"<none>"});
                           }))
      << "after the paste A2, B2, Итоги!B3 and C3 hold " << platform::ToUtf8(why);
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+z")});
  WaitForSettledScreen();
  SaveShot(Shot(window), QStringLiteral("tabulara-cut-to-next-sheet-undone.png"));
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file,
                           [&](TdxSpreadSheet& ABook) {
                             return holds(ABook, {u"=SUM(A1,2)", u"=A2", u"<none>", u"<none>"});
                           }))
      << "after the undo A2, B2, Итоги!B3 and C3 hold " << platform::ToUtf8(why);
  EXPECT_EQ(Program->state(), QProcess::Running) << "the program ended";
}

}  // namespace
}  // namespace tabulara_gui
