// The spreadsheet program end to end under the Russian locale, on what the cells show: a CSV saved
// from a workbook longer than the window writes every row in the form the screen shows, drawn or
// not, and dates typed and saved as XLS show after the file is opened again as they were typed.
#include <QFile>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"

namespace tabulara_gui {
namespace {

class TTabularaShownTextGuiTest : public TTabularaGuiTest {
 protected:
  void SetUp() override {
    TTabularaGuiTest::SetUp();
    ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  }

  // The program's window that ABefore did not list (a dialog or a note), focused and settled.
  QString NewWindow(const QStringList& ABefore) {
    if (!WaitForWindowBeyond(ABefore)) return {};
    QString found;
    for (const QString& id : VisibleWindows())
      if (!ABefore.contains(id)) found = id;
    if (found.isEmpty()) return {};
    Focus(found);
    WaitForSettledScreen();
    return found;
  }

  // Answers the file dialog that AKeys open with the path AFile.
  bool ChooseFile(const TProgramWindow& AWindow, const QString& AKeys, const QString& AFile) {
    const QStringList before = VisibleWindows();
    Key(AWindow.Id, {AKeys});
    const QString dialog = NewWindow(before);
    if (dialog.isEmpty()) return false;
    Key({QStringLiteral("ctrl+a")});
    Type(dialog, AFile);
    Key({QStringLiteral("Return")});
    return true;
  }

  // A line of text with every digit made "9": the form of a row whatever its figures.
  static std::string Shape(const QByteArray& ALine) {
    std::string shape = ALine.trimmed().toStdString();
    for (char& c : shape)
      if (c >= '0' && c <= '9') c = '9';
    return shape;
  }
};

// 120 rows of a date, a product, a count, an amount and a share, of which the window shows the
// first thirty or so: the saved CSV writes all 120 as the screen shows the first, with the day
// first and decimal commas, and the shares come back as percentages.
TEST_F(TTabularaShownTextGuiTest, ACsvOfAWorkbookLongerThanTheWindowHasEveryRowInOneForm) {
  QByteArray source;
  for (int row = 0; row < 120; ++row)
    source += QStringLiteral("%1.01.2027,\"Яйца\",%2,\"319 607,%3\",\"2,%4%\"\r\n")
                  .arg(row % 28 + 1, 2, 10, QLatin1Char('0'))
                  .arg(100 + row)
                  .arg(11 * (1 + row % 9))
                  .arg(11 * (1 + row % 9))
                  .toUtf8();
  const QString file = WriteScratchFile(QStringLiteral("продажи.csv"), source);
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  ASSERT_TRUE(CellRect(layout, 119, 0).isEmpty() || !layout.rect().contains(CellRect(layout, 119, 0)))
      << "the window shows the last row: nothing would be left undrawn";
  SaveShot(Shot(window), QStringLiteral("tabulara-long-csv.png"));

  const QByteArray saved = SaveCsv(window, file, source);
  ASSERT_FALSE(saved.isEmpty());
  const QList<QByteArray> lines = saved.split('\n');
  ASSERT_EQ(lines.size(), 120);
  EXPECT_EQ(Shape(lines.front()), "99.99.9999,\"Яйца\",999,\"999999,99\",\"9,99%\"");
  for (int row = 1; row < lines.size(); ++row)
    EXPECT_EQ(Shape(lines[row]), Shape(lines.front()))
        << "row " << row + 1 << ": " << lines[row].toStdString();
  EXPECT_EQ(lines.back().trimmed().toStdString(), "08.01.2027,\"Яйца\",219,\"319607,33\",\"2,33%\"");
}

// 01.01.2027 to 20.01.2027 typed down A1:A20, saved as XLS and opened again: each cell shows the
// date as it was typed, pixel for pixel as before the save.
TEST_F(TTabularaShownTextGuiTest, DatesTypedAndSavedAsXlsShowAsTypedWhenOpenedAgain) {
  const TProgramWindow window = StartOn(QString());
  ASSERT_FALSE(window.Id.isEmpty());
  for (int day = 1; day <= 20; ++day) {
    Type(window.Id, QStringLiteral("%1.01.2027").arg(day, 2, 10, QLatin1Char('0')));
    Key(window.Id, {QStringLiteral("Return")});
  }
  // The selection away from the dates, so that only their texts are compared.
  Key(window.Id, {QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Right")});
  const QImage typed = Shot(window);
  SaveShot(typed, QStringLiteral("tabulara-xls-dates-typed.png"));

  const QString file = Scratch.filePath(QStringLiteral("даты.xls"));
  ASSERT_TRUE(ChooseFile(window, QStringLiteral("ctrl+s"), file)) << "no Save As dialog appeared";
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo(file).size() > 0; }, 20000, 100)) << "no XLS was written";
  WaitForSettledScreen();
  ASSERT_TRUE(ChooseFile(window, QStringLiteral("ctrl+o"), file)) << "no Open dialog appeared";
  ASSERT_TRUE(
      WaitUntil([&] { return !WindowNames().filter(QStringLiteral("даты.xls")).isEmpty(); }, 20000, 100))
      << "the XLS was not opened: " << WindowNames().join(QStringLiteral(", ")).toStdString();
  Key(window.Id, {QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Right")});
  const QImage reopened = Shot(window);
  SaveShot(reopened, QStringLiteral("tabulara-xls-dates-reopened.png"));

  TFormTabulara& layout = LayoutOf(window, file);
  for (int32_t row = 0; row < 20; ++row) {
    const QRect cell = CellRect(layout, row, 0).adjusted(2, 2, -2, -2);
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_GT(CountPixels(typed, cell, [](QRgb APixel) { return qGray(APixel) < 110; }), 20)
        << "A" << row + 1 << " showed no date";
    EXPECT_EQ(ChangedPixels(typed, reopened, cell), 0) << "A" << row + 1 << " shows another text";
  }
}

}  // namespace
}  // namespace tabulara_gui
