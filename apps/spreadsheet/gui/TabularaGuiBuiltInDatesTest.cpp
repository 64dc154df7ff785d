// The spreadsheet program end to end on a Russian desktop, on how dates show: a workbook whose
// cells hold the built-in date and time and a date with the month's name shows them as Russian
// writes them, on the screen and in what the desktop's clipboard gets from a copy.
#include <QStandardPaths>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/TableItems.h"

namespace tabulara_gui {
namespace {

class TTabularaBuiltInDatesGuiTest : public TTabularaGuiTest {
 protected:
  void SetUp() override {
    TTabularaGuiTest::SetUp();
    ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  }

  // The dark pixels of a cell cut to their bounds: the shape of the text it shows.
  static QImage Ink(const QImage& AShot, const QRect& ACell) {
    const QRect inside = ACell.adjusted(2, 2, -2, -2);
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        if (qGray(AShot.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink.isEmpty() ? QImage() : AShot.copy(ink);
  }

  // Pixels that differ between two inks of one size; -1 when their sizes differ.
  static int64_t InkDifference(const QImage& A, const QImage& B) {
    if (A.isNull() || A.size() != B.size()) return -1;
    return ChangedPixels(A, B, A.rect());
  }
};

// A1 holds 1 May 2027 18:00 in the built-in date and time, A2 8 March 2027 as "d mmmm yyyy";
// C1 and C2 hold the texts a Russian reads there, aligned right as numbers are. Each date shows
// the same ink as its text, and a copy of each gives the desktop's clipboard that text.
TEST_F(TTabularaBuiltInDatesGuiTest, DatesShowAsRussianWritesThem) {
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "the test needs xclip (./build.sh deps installs it)";
  const QString file = WriteBook(QStringLiteral("даты.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    for (int32_t column : {0, 2}) sheet.Columns().CreateItem(column)->SetSize(160);
    TdxSpreadSheetCell* dateAndTime = sheet.CreateCell(0, 0);
    dateAndTime->SetAsFloat(46508.75);
    dateAndTime->Style().DataFormat().SetFormatCodeID(22);
    TdxSpreadSheetCell* named = sheet.CreateCell(1, 0);
    named->SetAsFloat(46454);
    named->Style().DataFormat().SetFormatCode(u"d mmmm yyyy");
    for (const auto& [row, text] : {std::pair{0, u"01.05.2027 18:00"}, std::pair{1, u"8 марта 2027"}}) {
      TdxSpreadSheetCell* cell = sheet.CreateCell(row, 2);
      cell->SetAsString(text);
      cell->Style().SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahRight);
    }
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);

  // The active cell away from the four, so that its frame covers none of them.
  Key(window.Id, {QStringLiteral("ctrl+End"), QStringLiteral("Down"), QStringLiteral("Down")});
  const QImage shot = Shot(window);
  SaveShot(shot, QStringLiteral("tabulara-russian-dates.png"));
  for (int32_t row : {0, 1}) {
    SCOPED_TRACE(row + 1);
    const QImage date = Ink(shot, CellRect(layout, row, 0));
    const QImage text = Ink(shot, CellRect(layout, row, 2));
    ASSERT_FALSE(text.isNull()) << "C" << row + 1 << " shows nothing";
    EXPECT_EQ(InkDifference(date, text), 0) << "A" << row + 1 << " shows another text than C" << row + 1;
  }

  const char* const expected[] = {"01.05.2027 18:00", "8 марта 2027"};
  Key(window.Id, {QStringLiteral("ctrl+Home")});
  for (int32_t row : {0, 1}) {
    if (row > 0) Key(window.Id, {QStringLiteral("Down")});
    Key(window.Id, {QStringLiteral("ctrl+c")});
    std::optional<QByteArray> copied;
    EXPECT_TRUE(WaitUntil([&] {
      copied = Run(xclip, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                           QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
      return copied && QString::fromUtf8(*copied).trimmed() == QString::fromUtf8(expected[row]);
    })) << "A"
        << row + 1 << " was copied as \"" << (copied ? copied->toStdString() : std::string("nothing"))
        << "\"";
  }
}

}  // namespace
}  // namespace tabulara_gui
