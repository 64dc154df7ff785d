// A sort from one cell of a table with two summary rows under it, as a user of the Russian locale
// makes it: E5 active, Данные > По убыванию. The payments go by their sums, largest first; the
// row "Итого" (a SUM over the sums) and the unnamed row under it (a COUNT) stay where they were,
// on the screen and in the saved file, and still read every payment.
#include <vector>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"

namespace tabulara_gui {
namespace {

class TTabularaSortGuiTest : public TTabularaGuiTest {
 protected:
  void SetUp() override {
    TTabularaGuiTest::SetUp();
    ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  }
};

TEST_F(TTabularaSortGuiTest, AOneCellSortKeepsBothSummaryRowsUnderTheValues) {
  const char16_t* names[] = {u"Еда",       u"Связь", u"Аренда", u"Кино",
                             u"Транспорт", u"Книги", u"Спорт",  u"Подарки"};
  const double sums[] = {300, 100, 500, 50, 250, 120, 80, 200};
  constexpr int32_t kRows = 8;  // rows 2 to 9; "Итого" in row 10, the count in row 11
  const QString file = WriteBook(QStringLiteral("платежи.xlsx"), [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    const char16_t* heads[] = {u"Статья", u"Месяц", u"Счёт", u"Банк", u"Сумма"};
    for (int32_t column = 0; column < 5; ++column) sheet.CreateCell(0, column)->SetAsString(heads[column]);
    for (int32_t i = 0; i < kRows; ++i) {
      sheet.CreateCell(1 + i, 0)->SetAsString(names[i]);
      sheet.CreateCell(1 + i, 1)->SetAsFloat(1 + i);
      sheet.CreateCell(1 + i, 2)->SetAsFloat(4000 + i);
      sheet.CreateCell(1 + i, 3)->SetAsString(u"Касса");
      sheet.CreateCell(1 + i, 4)->SetAsFloat(sums[i]);
    }
    sheet.CreateCell(kRows + 1, 0)->SetAsString(u"Итого");
    sheet.CreateCell(kRows + 1, 4)->SetText(u"=SUM(E2:E9)", true);
    sheet.CreateCell(kRows + 2, 4)->SetText(u"=COUNT(E2:E9)", true);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const int kDataTab = 5;  // after the hidden File tab, Home, Insert, Page Layout and Formulas
  TFormTabulara& layout = LayoutOf(window, file, kDataTab);
  const QString data = ToQ(platform::GetResourceString(sTabularaTabData));
  const QPoint tab = RibbonTabCentre(layout, data);
  const QPoint descending =
      RibbonItemCentre(layout, data, ToQ(platform::GetResourceString(sTabularaGroupSortAndFilter)),
                       CaptionOf<TdxSpreadSheetSortDescending>(layout));
  const QRect e5 = CellRect(layout, 4, 4);
  // The first row of payments, and the two summary rows across the table.
  const QRect firstRow = CellRect(layout, 1, 0) | CellRect(layout, 1, 4);
  const QRect summaries = CellRect(layout, kRows + 1, 0) | CellRect(layout, kRows + 2, 4);
  ASSERT_FALSE(e5.isEmpty());
  ASSERT_FALSE(summaries.isEmpty());
  Click(window, e5.center());
  Click(window, tab);
  WaitForSettledScreen();
  const QImage before = Shot(window);
  Click(window, descending);
  WaitForSettledScreen();
  const QImage sorted = Shot(window);
  SaveShot(sorted, QStringLiteral("tabulara-sorted-summaries.png"));
  EXPECT_GT(ChangedPixels(before, sorted, firstRow.adjusted(2, 2, -2, -2)), 10)
      << "the first payment did not change";
  // The summary rows show what they showed: the same names and the same total and count (less
  // their top pixels, which the sorted rows' fill handle reaches into).
  EXPECT_EQ(ChangedPixels(before, sorted, summaries.adjusted(2, 5, -2, -2)), 0)
      << "the summary rows changed on the screen";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  std::vector<String> order;
  String sumFormula, countFormula;
  double total = 0, count = 0;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    order.clear();
    for (int32_t row = 1; row <= kRows + 2; ++row) {
      TdxSpreadSheetCell* cell = sheet.GetCell(row, 0);
      order.push_back(cell != nullptr ? cell->AsString() : String());
    }
    sumFormula = FormulaText(sheet, kRows + 1, 4);
    countFormula = FormulaText(sheet, kRows + 2, 4);
    TdxSpreadSheetCell* sum = sheet.GetCell(kRows + 1, 4);
    TdxSpreadSheetCell* counted = sheet.GetCell(kRows + 2, 4);
    total = sum != nullptr ? sum->AsVariant().ToDouble() : 0;
    count = counted != nullptr ? counted->AsVariant().ToDouble() : 0;
    return order.front() != u"Еда";
  })) << "the sorted table was not saved";
  EXPECT_EQ(order, (std::vector<String>{u"Аренда", u"Еда", u"Транспорт", u"Подарки", u"Книги", u"Связь",
                                        u"Спорт", u"Кино", u"Итого", String()}));
  EXPECT_EQ(ToQ(sumFormula).toStdString(), "=SUM(E2:E9)");
  EXPECT_EQ(ToQ(countFormula).toStdString(), "=COUNT(E2:E9)");
  EXPECT_EQ(total, 1600);
  EXPECT_EQ(count, kRows);
}

// A month's timesheet as a Russian user keeps it: "ФИО" and the days 01.01.2027 ... 31.01.2027 in
// row 1, a person a row under it with a day code ("Я", "В", "Б") for each day. Sorted from A5 with
// Данные > По возрастанию, the people go by their names and the row of dates stays on top, in the
// saved file too.
TEST_F(TTabularaSortGuiTest, AOneCellSortKeepsATimesheetsRowOfDatesOnTop) {
  const char16_t* people[] = {u"Яковлев", u"Борисова", u"Петров", u"Алексеева", u"Иванов", u"Сидорова"};
  const char16_t* codes[] = {u"Я", u"В", u"Б"};
  constexpr int32_t kDays = 31;
  const QString file = WriteBook(QStringLiteral("табель.xlsx"), [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.CreateCell(0, 0)->SetAsString(u"ФИО");
    for (int32_t day = 0; day < kDays; ++day) {
      TdxSpreadSheetCell* cell = sheet.CreateCell(0, 1 + day);
      cell->SetAsDateTime(46388 + day);  // 01.01.2027 ...
      cell->Style().DataFormat().SetFormatCodeID(14);
    }
    for (int32_t i = 0; i < 6; ++i) {
      sheet.CreateCell(1 + i, 0)->SetAsString(people[i]);
      for (int32_t day = 0; day < kDays; ++day)
        sheet.CreateCell(1 + i, 1 + day)->SetAsString(codes[(i + day) % 3]);
    }
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const int kDataTab = 5;
  TFormTabulara& layout = LayoutOf(window, file, kDataTab);
  const QString data = ToQ(platform::GetResourceString(sTabularaTabData));
  const QPoint ascending =
      RibbonItemCentre(layout, data, ToQ(platform::GetResourceString(sTabularaGroupSortAndFilter)),
                       CaptionOf<TdxSpreadSheetSortAscending>(layout));
  Click(window, CellRect(layout, 4, 0).center());  // A5
  Click(window, RibbonTabCentre(layout, data));
  WaitForSettledScreen();
  Click(window, ascending);
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  std::vector<String> names;
  bool datesOnTop = false;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    names.clear();
    for (int32_t row = 0; row <= 6; ++row) {
      TdxSpreadSheetCell* cell = sheet.GetCell(row, 0);
      names.push_back(cell != nullptr ? cell->AsString() : String());
    }
    TdxSpreadSheetCell* first = sheet.GetCell(0, 1);
    datesOnTop = first != nullptr && first->IsNumericValue() && first->AsVariant().ToDouble() == 46388;
    return names[1] != u"Яковлев";
  })) << "the sorted timesheet was not saved";
  EXPECT_EQ(names, (std::vector<String>{u"ФИО", u"Алексеева", u"Борисова", u"Иванов", u"Петров", u"Сидорова",
                                        u"Яковлев"}));
  EXPECT_TRUE(datesOnTop) << "the row of dates left the top";
}

}  // namespace
}  // namespace tabulara_gui
