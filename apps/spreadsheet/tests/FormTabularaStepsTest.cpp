#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/AppFolders.h"
#include "apps/spreadsheet/FormTabulara.h"
#include "apps/spreadsheet/TabularaProgress.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/testing/XLSXTestSupport.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"

namespace {

// The window with scripted dialogs, over a scratch settings folder (the program's environment
// comes from the binary's other tests).
class TTabularaStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("config")).toUtf8());
    Form = std::make_unique<TFormTabulara>();
    Form->OnAsk = [](const QString&, const QString&) { return QMessageBox::Cancel; };
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
  }
  TdxSpreadSheetTableView& Sheet() const { return *Form->SpreadSheet().ActiveSheetAsTable(); }
  template <typename TAction>
  TdxBasicAction& Action() const {
    for (const auto& action : Form->ActionList().Actions())
      if (auto* found = dynamic_cast<TAction*>(action.get())) return *found;
    ADD_FAILURE() << "no such action";
    return *Form->ActionList().Actions().front();
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormTabulara> Form;
  QStringList Messages;
};

// The bar shows for a step that will take a second or more: once half a second has gone by with
// less than half done, or once a second has. It goes when the step is over, and the next step
// counts its own time.
TEST_F(TTabularaStepsTest, TheProgressBarShowsForALongStepOnly) {
  struct TReport {
    int64_t Ms;
    int32_t Percent;
  };
  struct TCase {
    const char* Name;
    std::vector<TReport> Reports;
    int32_t Shown;  // the percentage shown at the end, -1 for none
  };
  const TCase cases[] = {
      {"too early to tell", {{0, 0}, {400, 40}}, -1},
      {"slow at half a second", {{0, 0}, {600, 40}, {700, 45}}, 45},
      {"nearly done at half a second", {{0, 0}, {600, 70}}, -1},
      {"still going after a second", {{0, 0}, {600, 70}, {1100, 90}}, 90},
  };
  TTabularaProgress& progress = Form->Progress();
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    int64_t now = 0;
    progress.SetClock([&] { return now; });
    for (const TReport& report : test.Reports) {
      now = 5000 + report.Ms;  // the clock does not start with the step
      progress.Report(report.Percent);
    }
    EXPECT_EQ(progress.Showing() ? progress.Percent() : -1, test.Shown);
    QCoreApplication::processEvents();
    EXPECT_FALSE(progress.Showing()) << "the step is over";
    now += 2000;
    progress.Report(10);
    EXPECT_FALSE(progress.Showing()) << "a new step starts its own time";
    QCoreApplication::processEvents();
  }
}

// A sort run from the ribbon reports through the workbook: with a clock that makes every step
// long, the bar stands at 100 % when the sort returns and is gone once the window is idle.
TEST_F(TTabularaStepsTest, ASortFromTheRibbonShowsItsProgress) {
  int64_t now = 0;
  Form->Progress().SetClock([&] { return now += 300; });
  dxSpreadSheetUpdate(Form->SpreadSheet(), [&] {
    for (int32_t row = 0; row < 3000; ++row) Sheet().CreateCell(row, 0)->SetAsFloat((row * 7) % 3000);
  });
  Sheet().Selection().Clear();
  Sheet().Selection().Add(TRect{0, 5, 0, 5}, {}, 0, 5);
  Form->RunAction(Action<TdxSpreadSheetSortAscending>());
  ASSERT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
  EXPECT_EQ(Sheet().GetCell(2999, 0)->AsFloat(), 2999);
  EXPECT_TRUE(Form->Progress().Showing());
  EXPECT_EQ(Form->Progress().Percent(), 100);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Form->Progress().Showing());
}

// A size typed into the font size box and confirmed with Return, a size given up with Escape, or
// a Return on an emptied box: each time the keyboard goes back to the sheet, so that the letters
// typed next go into the active cell and Ctrl+Home goes to A1. The font name box does the same.
TEST_F(TTabularaStepsTest, TheFontBoxesGiveTheKeyboardBackToTheSheet) {
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  QComboBox* size = nullptr;
  QFontComboBox* name = Form->Ribbon().findChild<QFontComboBox*>();
  for (QComboBox* box : Form->Ribbon().findChildren<QComboBox*>())
    if (box->isEditable() && box->findText(QStringLiteral("72")) >= 0) size = box;
  ASSERT_NE(size, nullptr);
  ASSERT_NE(name, nullptr);
  const auto type = [](const QString& AText) {
    for (const QChar letter : AText) QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
  };
  struct TCase {
    const char* Name;
    QComboBox* Box;
    QString Typed;
    int Key;
    int32_t Size;  // the size of B2 afterwards
  };
  const TCase cases[] = {
      {"a size and Return", size, QStringLiteral("14"), Qt::Key_Return, 14},
      {"a size and Escape", size, QStringLiteral("30"), Qt::Key_Escape, 14},
      {"Return on an empty box", size, QString(), Qt::Key_Return, 14},
      {"a font name and Escape", name, QStringLiteral("Arial"), Qt::Key_Escape, 14},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Sheet().Selection().Clear();
    Sheet().Selection().Add(TRect{1, 1, 1, 1}, {}, 1, 1);  // B2
    Form->UpdateActions();
    test.Box->setFocus();
    ASSERT_TRUE(test.Box->lineEdit()->hasFocus());
    test.Box->lineEdit()->selectAll();
    if (test.Typed.isEmpty())
      QTest::keyClick(test.Box->lineEdit(), Qt::Key_Delete);
    else
      QTest::keyClicks(test.Box->lineEdit(), test.Typed);
    QTest::keyClick(test.Box->lineEdit(), static_cast<Qt::Key>(test.Key));
    EXPECT_EQ(Sheet().CreateCell(1, 1)->Style().Font().Size(), test.Size);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(test.Box->isAncestorOf(QApplication::focusWidget())) << "the box keeps the keyboard";
    // The box shows the cell's font again, not what was given up.
    if (test.Box == size) {
      EXPECT_EQ(size->currentText(), QString::number(test.Size));
    }
    type(QStringLiteral("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Sheet().GetCell(1, 1) != nullptr ? Sheet().GetCell(1, 1)->AsString() : String(), u"abc");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Sheet().Selection().FocusedRow(), 0);
    EXPECT_EQ(Sheet().Selection().FocusedColumn(), 0);
    Sheet().GetCell(1, 1)->SetAsString(String());
  }
}

// A file that cannot be opened (a sheet of 1,048,577 rows) keeps the workbook shown, and the
// steps made on it: the ribbon's Undo still takes back the edit made before, and Redo brings it.
TEST_F(TTabularaStepsTest, AFailedOpenKeepsTheUndoHistory) {
  TdxSpreadSheetHistory& history = Form->SpreadSheet().History();
  history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  Sheet().CreateCell(1, 1)->SetAsString(u"kept");
  history.EndAction();
  ASSERT_EQ(history.UndoActionCount(), 1);
  const std::vector<uint8_t> tooLong =
      xlsxtest::SheetPackage(R"(<sheetData><row r="1048577"><c r="A1048577"><v>1</v></c></row></sheetData>)");
  const QString path = Scratch.filePath(QStringLiteral("длинный.xlsx"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(tooLong.data()), static_cast<qint64>(tooLong.size()));
  }
  EXPECT_FALSE(Form->LoadDocumentFromFile(dxFromQString(path)));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("длинный.xlsx"))) << Messages[0].toStdString();
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(history.UndoActionCount(), 1);
  Form->UpdateActions();
  TdxBasicAction& undo = Action<TdxSpreadSheetUndo>();
  ASSERT_TRUE(undo.Enabled());
  Form->RunAction(undo);
  EXPECT_EQ(Sheet().GetCell(1, 1) != nullptr ? Sheet().GetCell(1, 1)->AsString() : String(), String());
  Form->RunAction(Action<TdxSpreadSheetRedo>());
  ASSERT_NE(Sheet().GetCell(1, 1), nullptr);
  EXPECT_EQ(Sheet().GetCell(1, 1)->AsString(), u"kept");
}

// A file whose formulas cannot be read opens with one message however many there are: it names
// the file and the count, and lists the first ten (a formula repeated counts each time).
TEST_F(TTabularaStepsTest, AFileOfUnreadableFormulasOpensWithOneMessage) {
  struct TCase {
    const char* Name;
    int32_t Formulas;
    bool Same;  // every cell the same formula
    int32_t Listed;
    const char* More;
  };
  const TCase cases[] = {
      {"nine formulas", 9, false, 9, nullptr},
      {"a hundred and twenty", 120, false, 10, "...и еще 110."},
      {"one formula in three cells", 3, true, 1, "...и еще 2."},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    std::string cells;
    for (int32_t i = 1; i <= test.Formulas; ++i) {
      const std::string row = std::to_string(i);
      cells += "<row r=\"" + row + "\"><c r=\"B" + row + "\"><f>SUM((A" + (test.Same ? "1" : row) +
               "</f><v>0</v></c></row>";
    }
    const std::vector<uint8_t> data = xlsxtest::SheetPackage("<sheetData>" + cells + "</sheetData>");
    const QString path = Scratch.filePath(QStringLiteral("формулы.xlsx"));
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size()));
    }
    Messages.clear();
    ASSERT_TRUE(Form->LoadDocumentFromFile(dxFromQString(path)));
    ASSERT_EQ(Messages.size(), 1);
    const QStringList lines = Messages[0].split(u'\n');
    EXPECT_EQ(lines[0],
              QStringLiteral("Файл \"формулы.xlsx\" открыт с предупреждениями (%1):").arg(test.Formulas));
    const QStringList listed = lines.filter(QStringLiteral("Недопустимая формула"));
    EXPECT_EQ(listed.size(), test.Listed);
    EXPECT_TRUE(listed.isEmpty() || listed[0].contains(QStringLiteral("SUM((A1")))
        << Messages[0].toStdString();
    EXPECT_EQ(lines.back(),
              test.More != nullptr ? QString::fromUtf8(test.More) : listed.value(listed.size() - 1));
  }
}

}  // namespace
