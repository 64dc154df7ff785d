// The spreadsheet program end to end on a Russian desktop: what another program pastes of a copy
// is what the copy showed, though the workbook was edited in between and the desktop's clipboard
// asked for the text only then.
#include <QStandardPaths>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

namespace tabulara_gui {
namespace {

class TTabularaCopyAfterEditGuiTest : public TTabularaGuiTest {
 protected:
  void SetUp() override {
    TTabularaGuiTest::SetUp();
    ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  }
};

// A workbook of the 1904 date system: A1 a date (16.03.2027), B1 the rate 0,19 that the name Rate
// stands for, A2 100 and B2 =A2*(1+Rate). A1:B2 is copied, a cell elsewhere typed into, and only
// then is the desktop's clipboard read: it holds the four texts the cells showed.
TEST_F(TTabularaCopyAfterEditGuiTest, ACopyReadAfterAnEditIsWhatItShowed) {
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "the test needs xclip (./build.sh deps installs it)";
  const QString file = WriteBook(QStringLiteral("ставки.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.OptionsView().SetDateTimeSystem(TdxSpreadSheetDateTimeSystem::dts1904);
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.SetCaption(u"Prices");
    TdxSpreadSheetCell* date = sheet.CreateCell(0, 0);
    date->SetAsFloat(45000);
    date->Style().DataFormat().SetFormatCode(u"dd.mm.yyyy");
    sheet.CreateCell(0, 1)->SetAsFloat(0.19);
    ABook.DefinedNames().Add(u"Rate", u"=Prices!$B$1");
    sheet.CreateCell(1, 0)->SetAsFloat(100);
    sheet.CreateCell(1, 1)->SetText(u"=A2*(1+Rate)", true);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  LayoutOf(window, file);

  Key(window.Id, {QStringLiteral("ctrl+Home"), QStringLiteral("shift+Right"), QStringLiteral("shift+Down"),
                  QStringLiteral("ctrl+c")});
  // The edit: C4 takes a number.
  Key(window.Id, {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Down"),
                  QStringLiteral("Down"), QStringLiteral("Down")});
  Type(window.Id, QStringLiteral("7"));
  Key(window.Id, {QStringLiteral("Return")});

  const QString expected = QStringLiteral("16.03.2027\t0,19\n100\t119");
  QString copied;
  EXPECT_TRUE(WaitUntil([&] {
    copied = DesktopClipboardText(xclip).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    return copied == expected;
  })) << "the desktop's clipboard holds \""
      << copied.toStdString() << "\"";
}

}  // namespace
}  // namespace tabulara_gui
