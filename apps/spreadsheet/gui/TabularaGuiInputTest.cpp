// What a user of the Russian locale feeds the program, end to end: a CSV exported with dot
// decimals sums to its amounts, a date typed and deleted again leaves the saved CSV as it was, a
// sort from one cell of a table keeps the totals row and goes by the active column, a
// percentage typed with a decimal comma is a number, and rows typed with Tab and Enter start under
// each other.
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QFontComboBox>
#include <QFontMetrics>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"

namespace tabulara_gui {
namespace {

class TTabularaInputGuiTest : public TTabularaGuiTest {
 protected:
  void SetUp() override {
    TTabularaGuiTest::SetUp();
    ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  }

  // The columns of ARect that hold dark ink: how wide the text drawn there is.
  static int InkWidth(const QImage& AShot, const QRect& ARect) {
    int first = -1, last = -1;
    for (int x = ARect.left(); x <= ARect.right(); ++x)
      for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        if (qGray(AShot.pixel(x, y)) < 110) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return first < 0 ? 0 : last - first + 1;
  }
};

// Amounts written "43893.80", "18.07" and "5.12", as other programs export them, are numbers under
// ru_RU: a SUM typed under them shows their total, and saving the CSV back writes the amounts and
// the total as the locale shows numbers.
TEST_F(TTabularaInputGuiTest, ADotDecimalCsvSumsToItsAmounts) {
  const QByteArray kExport("Item,Amount\r\nRent,43893.80\r\nFood,18.07\r\nPhone,5.12\r\n");
  const QString file = WriteScratchFile(QStringLiteral("export.csv"), kExport);
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QRect b5 = CellRect(layout, 4, 1);
  ASSERT_FALSE(b5.isEmpty());
  // Down to B5, where the sum goes.
  Key(window.Id, {QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Down"),
                  QStringLiteral("Down"), QStringLiteral("Down")});
  Type(window.Id, QStringLiteral("=SUM(B2:B4)"));
  Key(window.Id, {QStringLiteral("Return")});
  const QImage summed = Shot(window);
  SaveShot(summed, QStringLiteral("tabulara-csv-sum.png"));
  // The total's text is as wide as "43916,99" in the sheet's font; a sum of texts ("0") or of
  // amounts read as dates ("92582") is narrower.
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(15);  // 11 points at 96 dpi
  const QFontMetrics metrics(font);
  const int expected = metrics.horizontalAdvance(QStringLiteral("43916,99"));
  ASSERT_LT(metrics.horizontalAdvance(QStringLiteral("92582")), expected * 4 / 5);
  const int ink = InkWidth(summed, b5.adjusted(2, 2, -2, -2));
  EXPECT_GE(ink, expected * 4 / 5) << "B5 shows a text " << ink << " pixels wide, not 43916,99";
  EXPECT_LE(ink, expected * 6 / 5);

  const QByteArray saved = SaveCsv(window, file, kExport);
  EXPECT_TRUE(saved.contains("\"43893,8\"")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("\"18,07\"")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("\"43916,99\"")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("43893.80")) << saved.toStdString();
}

// A date typed beside a table and deleted again, and once more below it: each cell keeps the date
// format it got, but holds no value, so the CSV saved over the opened one is the table as it was,
// with no empty fields after a row's last value and no empty lines after the last row.
TEST_F(TTabularaInputGuiTest, ADeletedDateLeavesNoEmptyFieldsInTheCsv) {
  // "Статья","Сумма" / "Аренда",500 / "Связь",30, with the line breaks of another program: the
  // saved file differs from it by its breaks alone.
  const QByteArray kSource = QStringLiteral("\"Статья\",\"Сумма\"\n\"Аренда\",500\n\"Связь\",30").toUtf8();
  const QByteArray kSaved = QStringLiteral("\"Статья\",\"Сумма\"\r\n\"Аренда\",500\r\n\"Связь\",30").toUtf8();
  const QString file = WriteScratchFile(QStringLiteral("бюджет.csv"), kSource);
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QRect d2 = CellRect(layout, 1, 3);
  const QRect d5 = CellRect(layout, 4, 3);
  ASSERT_FALSE(d2.isEmpty());
  ASSERT_FALSE(d5.isEmpty());
  // D2: the date, entered, then deleted from the cell above the one Return moved to.
  Key(window.Id,
      {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Down")});
  Type(window.Id, QStringLiteral("01.03.2027"));
  Key(window.Id, {QStringLiteral("Return")});
  const QImage typed = Shot(window);
  EXPECT_GT(InkWidth(typed, d2.adjusted(2, 2, -2, -2)), 0) << "D2 shows no date";
  Key(window.Id, {QStringLiteral("Up"), QStringLiteral("Delete")});
  // D5, below the table, the same.
  Key(window.Id, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
  Type(window.Id, QStringLiteral("01.03.2027"));
  Key(window.Id, {QStringLiteral("Return"), QStringLiteral("Up"), QStringLiteral("Delete")});
  const QImage cleared = Shot(window);
  SaveShot(cleared, QStringLiteral("tabulara-deleted-date.png"));
  EXPECT_EQ(InkWidth(cleared, d2.adjusted(2, 2, -2, -2)), 0) << "D2 still shows something";
  EXPECT_EQ(InkWidth(cleared, d5.adjusted(2, 2, -2, -2)), 0) << "D5 still shows something";

  const QByteArray saved = SaveCsv(window, file, kSource);
  EXPECT_EQ(saved.toStdString(), kSaved.toStdString());
}

// A table typed row by row: each row's values with Tab between them and Enter at its end. Enter
// goes back to the row's first column, so the second row lands under the first; the CSV saved
// over the opened one holds both rows in their columns.
TEST_F(TTabularaInputGuiTest, RowsTypedWithTabAndEnterStartUnderEachOther) {
  const QByteArray kSource = QStringLiteral("\"Статья\",\"Сумма\"").toUtf8();
  const QByteArray kSaved = QStringLiteral("\"Статья\",\"Сумма\"\r\n\"Аренда\",500\r\n\"Связь\",30").toUtf8();
  const QString file = WriteScratchFile(QStringLiteral("строки.csv"), kSource);
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QRect a3 = CellRect(layout, 2, 0);
  const QRect c3 = CellRect(layout, 2, 2);
  ASSERT_FALSE(a3.isEmpty());
  Key(window.Id, {QStringLiteral("Down")});
  Type(window.Id, QStringLiteral("Аренда"));
  Key(window.Id, {QStringLiteral("Tab")});
  Type(window.Id, QStringLiteral("500"));
  Key(window.Id, {QStringLiteral("Return")});
  Type(window.Id, QStringLiteral("Связь"));
  Key(window.Id, {QStringLiteral("Tab")});
  Type(window.Id, QStringLiteral("30"));
  Key(window.Id, {QStringLiteral("Return")});
  const QImage typed = Shot(window);
  SaveShot(typed, QStringLiteral("tabulara-tab-enter-rows.png"));
  EXPECT_GT(InkWidth(typed, a3.adjusted(2, 2, -2, -2)), 0) << "A3 shows nothing";
  EXPECT_EQ(InkWidth(typed, c3.adjusted(2, 2, -2, -2)), 0) << "the second row was typed from column B";

  const QByteArray saved = SaveCsv(window, file, kSource);
  EXPECT_EQ(saved.toStdString(), kSaved.toStdString());
}

// The budget table: a title merged over it, the column names, six items and a "Всего" row of
// SUMs. B6 active and Данные > По убыванию: the items go by their plans (column B), largest first,
// the title, the names and the totals row stay, and the totals still sum the six rows.
TEST_F(TTabularaInputGuiTest, ASortFromOneCellGoesByItsColumnAndKeepsTheTotals) {
  const char16_t* items[] = {u"Еда", u"Связь", u"Аренда", u"Кино", u"Транспорт", u"Книги"};
  const double plans[] = {300, 100, 500, 50, 250, 120};
  const QString file = WriteBook(QStringLiteral("budget.xlsx"), [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.CreateCell(0, 0)->SetAsString(u"Бюджет");
    sheet.MergedCells().Add(TRect{0, 0, 2, 0});
    sheet.CreateCell(1, 0)->SetAsString(u"Статья");
    sheet.CreateCell(1, 1)->SetAsString(u"План");
    sheet.CreateCell(1, 2)->SetAsString(u"Факт");
    for (int32_t i = 0; i < 6; ++i) {
      sheet.CreateCell(2 + i, 0)->SetAsString(items[i]);
      sheet.CreateCell(2 + i, 1)->SetAsFloat(plans[i]);
      sheet.CreateCell(2 + i, 2)->SetAsFloat(plans[i] + 1);
    }
    sheet.CreateCell(8, 0)->SetAsString(u"Всего");
    sheet.CreateCell(8, 1)->SetText(u"=SUM(B3:B8)", true);
    sheet.CreateCell(8, 2)->SetText(u"=SUM(C3:C8)", true);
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
  const QRect a3 = CellRect(layout, 2, 0);
  const QRect b6 = CellRect(layout, 5, 1);
  ASSERT_FALSE(b6.isEmpty());
  Click(window, b6.center());
  Click(window, tab);
  WaitForSettledScreen();
  const QImage before = Shot(window);
  Click(window, descending);
  WaitForSettledScreen();
  const QImage sorted = Shot(window);
  SaveShot(sorted, QStringLiteral("tabulara-sorted.png"));
  EXPECT_GT(ChangedPixels(before, sorted, a3.adjusted(2, 2, -2, -2)), 10) << "the first item did not change";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  std::vector<String> order;
  String total, totalFormula;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    order.clear();
    for (int32_t row = 2; row <= 8; ++row) order.push_back(sheet.GetCell(row, 0)->AsString());
    totalFormula = FormulaText(sheet, 8, 1);
    TdxSpreadSheetCell* sum = sheet.GetCell(8, 1);
    total = sum != nullptr ? sum->AsVariant().ToString() : String();
    return order.front() != u"Еда";
  })) << "the sorted table was not saved";
  EXPECT_EQ(order,
            (std::vector<String>{u"Аренда", u"Еда", u"Транспорт", u"Книги", u"Связь", u"Кино", u"Всего"}));
  EXPECT_EQ(ToQ(totalFormula).toStdString(), "=SUM(B3:B8)");
  EXPECT_EQ(ToQ(total).toStdString(), "1320");
}

// "7,5%" typed under ru_RU is the number 0,075 shown as a percentage, and a formula reading it
// computes with it; "12%" too.
TEST_F(TTabularaInputGuiTest, APercentageTypedWithADecimalCommaIsANumber) {
  const QString file = WriteBook(QStringLiteral("percent.xlsx"),
                                 [](TdxSpreadSheet& ABook) { ABook.ActiveSheetAsTable()->CreateCell(5, 5); });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  const QRect a1 = CellRect(layout, 0, 0);
  const QImage opened = Shot(window);
  Type(window.Id, QStringLiteral("7,5%"));
  Key(window.Id, {QStringLiteral("Return")});
  Type(window.Id, QStringLiteral("12%"));
  Key(window.Id, {QStringLiteral("Return")});
  Type(window.Id, QStringLiteral("=A1*2+A2"));
  Key(window.Id, {QStringLiteral("Return")});
  const QImage typed = Shot(window);
  SaveShot(typed, QStringLiteral("tabulara-percent.png"));
  EXPECT_GT(ChangedPixels(opened, typed, a1.adjusted(2, 2, -2, -2)), 10) << "A1 shows nothing";
  Key(window.Id, {QStringLiteral("ctrl+s")});
  double a1Value = 0, a2Value = 0, a3Value = 0;
  bool percentFormats = false;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    TdxSpreadSheetCell* a1Cell = sheet.GetCell(0, 0);
    TdxSpreadSheetCell* a2Cell = sheet.GetCell(1, 0);
    TdxSpreadSheetCell* a3Cell = sheet.GetCell(2, 0);
    if (a1Cell == nullptr || a2Cell == nullptr || a3Cell == nullptr) return false;
    a1Value = a1Cell->AsVariant().ToDouble();
    a2Value = a2Cell->AsVariant().ToDouble();
    a3Value = a3Cell->AsVariant().ToDouble();
    percentFormats = a1Cell->Style().DataFormat().FormatCode().find(u'%') != String::npos &&
                     a2Cell->Style().DataFormat().FormatCode().find(u'%') != String::npos;
    return a1Cell->DataType() == TdxSpreadSheetCellDataType::cdtFloat;
  })) << "A1 was not saved as a number";
  EXPECT_DOUBLE_EQ(a1Value, 0.075);
  EXPECT_DOUBLE_EQ(a2Value, 0.12);
  EXPECT_DOUBLE_EQ(a3Value, 0.27);
  EXPECT_TRUE(percentFormats);
}

// A size typed into the ribbon's font size box and given up with Escape, then the font name box
// the same way: each time the keyboard goes back to the sheet, so that the letters typed next go
// into the active cell, whose font stays as it was.
TEST_F(TTabularaInputGuiTest, EscapeInTheFontBoxesGivesTheKeyboardBackToTheSheet) {
  const QString file = WriteBook(QStringLiteral("escape.xlsx"),
                                 [](TdxSpreadSheet& ABook) { ABook.ActiveSheetAsTable()->CreateCell(5, 5); });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  QComboBox* size = nullptr;
  QFontComboBox* name = layout.Ribbon().findChild<QFontComboBox*>();
  for (QComboBox* box : layout.Ribbon().findChildren<QComboBox*>())
    if (box->isEditable() && box->findText(QStringLiteral("72")) >= 0) size = box;
  ASSERT_NE(size, nullptr);
  ASSERT_NE(name, nullptr);
  const auto centre = [&](QWidget* ABox) { return ABox->mapTo(&layout, ABox->rect().center()); };
  Click(window, CellRect(layout, 0, 0).center());  // A1
  Click(window, centre(size));
  Key(window.Id, {QStringLiteral("ctrl+a")});
  Type(window.Id, QStringLiteral("30"));
  SaveShot(Shot(window), QStringLiteral("tabulara-escape-typed.png"));
  Key(window.Id, {QStringLiteral("Escape")});
  Type(window.Id, QStringLiteral("abc"));
  SaveShot(Shot(window), QStringLiteral("tabulara-escape-abc.png"));
  Key(window.Id, {QStringLiteral("Return")});
  Click(window, centre(name));
  Key(window.Id, {QStringLiteral("ctrl+a")});
  Type(window.Id, QStringLiteral("Courier"));
  Key(window.Id, {QStringLiteral("Escape")});
  Type(window.Id, QStringLiteral("xyz"));
  Key(window.Id, {QStringLiteral("Return")});
  Key(window.Id, {QStringLiteral("ctrl+s")});
  String a1, a2;
  int32_t a1Size = 0;
  String a2Font;
  EXPECT_TRUE(WaitForSaved(file, [&](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    TdxSpreadSheetCell* first = sheet.GetCell(0, 0);
    TdxSpreadSheetCell* second = sheet.GetCell(1, 0);
    a1 = first != nullptr ? first->AsString() : String();
    a2 = second != nullptr ? second->AsString() : String();
    a1Size = first != nullptr ? first->Style().Font().Size() : 0;
    a2Font = second != nullptr ? second->Style().Font().Name() : String();
    return !a1.empty();
  })) << "nothing typed reached the sheet";
  EXPECT_EQ(ToQ(a1).toStdString(), "abc");
  EXPECT_EQ(ToQ(a2).toStdString(), "xyz");
  EXPECT_NE(a1Size, 30);
  EXPECT_EQ(ToQ(a2Font).indexOf(QStringLiteral("Courier")), -1);
}

}  // namespace
}  // namespace tabulara_gui
