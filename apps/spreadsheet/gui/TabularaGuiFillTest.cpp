// The spreadsheet program end to end: numbers and formulas typed into cells and committed with
// Enter, then filled upwards with the fill handle, saved and seen on the screen. Skips when Xvfb,
// xdotool or xwd are missing (./build.sh deps installs them).
#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

namespace tabulara_gui {
namespace {

// B9 and B10 get 5 and 8, C9 and C10 two formulas, each typed and committed with Enter; the
// fill handle of B9:C10 dragged up to row 5 continues the series upwards (2, -1, -4, -7) and
// repeats the formulas with their references moved to their own rows. The screen shows the typed
// and the filled cells, and the saved file holds them.
TEST_F(TTabularaGuiTest, CellsTypedAndFilledUpwardsWithTheFillHandleAreSeenAndSaved) {
  const QString file = WriteBook(QStringLiteral("fill.xlsx"), [](TdxSpreadSheet& ABook) {
    for (int32_t row = 0; row < 12; ++row)
      ABook.ActiveSheetAsTable()->CreateCell(row, 0)->SetAsFloat(row * 10);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QImage opened = Shot(window);
  ASSERT_FALSE(opened.isNull());

  // To B9: typed, each committed with Enter (which moves down a row).
  Key(window.Id, {QStringLiteral("ctrl+Home"), QStringLiteral("Right")});
  for (int i = 0; i < 8; ++i) Key(window.Id, {QStringLiteral("Down")});
  Type(window.Id, QStringLiteral("5"));
  Key(window.Id, {QStringLiteral("Return")});
  Type(window.Id, QStringLiteral("8"));
  Key(window.Id, {QStringLiteral("Return")});
  // To C9 from B11.
  Key(window.Id, {QStringLiteral("Right"), QStringLiteral("Up"), QStringLiteral("Up")});
  Type(window.Id, QStringLiteral("=A9*2"));
  Key(window.Id, {QStringLiteral("Return")});
  Type(window.Id, QStringLiteral("=A10*2+1"));
  Key(window.Id, {QStringLiteral("Return")});
  const QImage typed = Shot(window);
  SaveShot(typed, QStringLiteral("tabulara-fill-typed.png"));
  for (const auto& [row, column] : {std::pair{8, 1}, std::pair{9, 1}, std::pair{8, 2}, std::pair{9, 2}})
    EXPECT_GT(ChangedPixels(opened, typed, CellRect(layout, row, column)), 5)
        << "nothing shows in row " << row + 1 << ", column " << column + 1;

  // B9:C10 selected, its fill handle (the bottom-right corner of C10) dragged up into row 5.
  Key(window.Id, {QStringLiteral("Left"), QStringLiteral("Up"), QStringLiteral("Up"),
                  QStringLiteral("shift+Right"), QStringLiteral("shift+Down")});
  const QImage selected = Shot(window);
  const QRect c10 = CellRect(layout, 9, 2);
  ASSERT_FALSE(c10.isEmpty());
  Drag(window, c10.bottomRight(), QPoint(c10.center().x(), CellRect(layout, 4, 2).center().y()));
  const QImage filled = Shot(window);
  SaveShot(filled, QStringLiteral("tabulara-fill-up.png"));
  for (int32_t row = 4; row < 8; ++row)
    for (int32_t column = 1; column <= 2; ++column)
      EXPECT_GT(ChangedPixels(selected, filled, CellRect(layout, row, column)), 5)
          << "row " << row + 1 << ", column " << column + 1 << " shows no filled value";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  String why;
  EXPECT_TRUE(WaitForSaved(
      file,
      [&](TdxSpreadSheet& ABook) {
        TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
        const auto number = [&](int32_t ARow) {
          TdxSpreadSheetCell* cell = sheet.GetCell(ARow, 1);
          return cell != nullptr ? cell->AsFloat() : -1000.0;
        };
        // Typed, and filled upwards from them.
        const double expected[] = {-7, -4, -1, 2, 5, 8};  // B5 to B10
        for (int32_t row = 4; row <= 9; ++row)
          if (number(row) != expected[row - 4]) {
            why = u"B" + platform::IntToStr(row + 1) + u" holds " + platform::FloatToStr(number(row));
            return false;
          }
        for (int32_t row = 4; row <= 9; ++row) {
          // The pattern of C9:C10 repeats every two rows, each copy reading its own row.
          const String own = u"=A" + platform::IntToStr(row + 1);
          const String wanted = (row - 8) % 2 == 0 ? own + u"*2" : own + u"*2+1";
          const String formula = FormulaText(sheet, row, 2);
          if (formula != wanted) {
            why = u"C" + platform::IntToStr(row + 1) + u" holds " +
                  (formula.empty() ? String(u"no formula") : formula);
            return false;
          }
        }
        return sheet.GetCell(3, 1) == nullptr && sheet.GetCell(3, 2) == nullptr;  // no further than row 5
      }))
      << "the saved file lacks the typed or the filled cells: " << platform::ToUtf8(why);
}

}  // namespace
}  // namespace tabulara_gui
