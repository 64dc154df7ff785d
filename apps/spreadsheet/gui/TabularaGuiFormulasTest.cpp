// Formulas end to end: a sum from the Formulas tab's AutoSum gallery over a selected column, and a
// function picked from the cell editor's list of names as the user types.
#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/ui/SpreadSheetFormulaGalleryActions.h"

namespace tabulara_gui {
namespace {

TEST_F(TTabularaGuiTest, AnAutoSumAndAFunctionPickedWhileTypingAreSavedAsFormulas) {
  const QString file = WriteBook(QStringLiteral("sums.xlsx"), [](TdxSpreadSheet& ABook) {
    for (int32_t row = 1; row <= 3; ++row)
      ABook.ActiveSheetAsTable()->CreateCell(row, 1)->SetAsFloat(row * 10);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const int kFormulasTab = 4;  // after the hidden File tab, Home, Insert and Page Layout
  TFormTabulara& layout = LayoutOf(window, file, kFormulasTab);
  const QPoint formulas = RibbonTabCentre(layout, QStringLiteral("Формулы"));
  const QPoint autoSum =
      RibbonItemCentre(layout, QStringLiteral("Формулы"), QStringLiteral("Библиотека функций"),
                       CaptionOf<TdxSpreadSheetAutoSumGallery>(layout));
  const QRect b5 = CellRect(layout, 4, 1);
  const QImage opened = Shot(window);

  // B2:B5 selected, then AutoSum > Sum: the total lands in the empty B5.
  Key(window.Id, {QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("shift+Down"),
                  QStringLiteral("shift+Down"), QStringLiteral("shift+Down")});
  Click(window, formulas);
  ASSERT_TRUE(ClickAndWaitForWindow(window, autoSum)) << "the AutoSum menu did not open";
  Key({QStringLiteral("Down"), QStringLiteral("Return")});

  // In D2: "=sum" offers SUM first (SUBSTITUTE and SUBTOTAL sort before it after "=su"); Tab takes
  // it with its bracket, the rest is typed.
  Key(window.Id, {QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Right"),
                  QStringLiteral("Right"), QStringLiteral("Down")});
  const QStringList before = VisibleWindows();
  Type(window.Id, QStringLiteral("=sum"));
  ASSERT_TRUE(WaitForWindowBeyond(before)) << "no list of names appeared";
  Key({QStringLiteral("Tab")});
  Type(window.Id, QStringLiteral("B2:B4)"));
  Key(window.Id, {QStringLiteral("Return")});

  const QImage summed = Shot(window);
  SaveShot(summed, QStringLiteral("tabulara-sums.png"));
  // B5 shows its total where it showed nothing.
  EXPECT_GT(ChangedPixels(opened, summed, b5.adjusted(1, 1, -1, -1)), 10) << "B5 shows no total";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  String b5Formula, d2Formula;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    b5Formula = FormulaText(*ABook.ActiveSheetAsTable(), 4, 1);
    d2Formula = FormulaText(*ABook.ActiveSheetAsTable(), 1, 3);
    return !b5Formula.empty() && !d2Formula.empty();
  })) << "the file has no formulas in B5 and D2";
  EXPECT_EQ(ToQ(b5Formula).toStdString(), "=SUM(B2:B4)");
  EXPECT_EQ(ToQ(d2Formula).toStdString(), "=SUM(B2:B4)");
}

}  // namespace
}  // namespace tabulara_gui
