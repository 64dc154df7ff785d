// The spreadsheet program end to end in the user's language and locale, and the sheet following
// what the user does: the toolkit's own dialogs in Russian, dates, decimals and times typed as
// the locale writes them, the view following the active cell, numbers too wide for their column,
// undo across an added sheet, renaming a tab by a double click and a comment typed into its note.
#include <cmath>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/view/SpreadSheetPageControl.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"

namespace tabulara_gui {
namespace {

class TTabularaLocaleGuiTest : public TTabularaGuiTest {
 protected:
  QString NameOf(const QString& AWindow) {
    const std::optional<QByteArray> name = Run(Xdotool, {QStringLiteral("getwindowname"), AWindow});
    return name ? QString::fromUtf8(*name).trimmed() : QString();
  }
};

TEST_F(TTabularaLocaleGuiTest, TheSaveAsDialogSpeaksRussian) {
  const TProgramWindow window = StartOn(QString());
  ASSERT_FALSE(window.Id.isEmpty());
  // A new workbook has no file: Ctrl+S asks for one in the toolkit's own file dialog, whose
  // title and buttons come from the toolkit's Russian catalogue.
  Key(window.Id, {QStringLiteral("ctrl+s")});
  const QString dialog = OtherWindow(window.Id);
  ASSERT_FALSE(dialog.isEmpty()) << "no Save As dialog appeared";
  // The toolkit names the window after the dialog and the program ("Сохранить как — Gridora").
  EXPECT_TRUE(NameOf(dialog).startsWith(QStringLiteral("Сохранить как"))) << NameOf(dialog).toStdString();
  Key(dialog, {QStringLiteral("Escape")});
}

// Typed as the user's locale writes them, a date and a decimal are a date and a number in the
// saved file: "01.02.2024" and "1,5" under ru_RU, "1/2/2024" and "1.5" under en_US.
TEST_F(TTabularaLocaleGuiTest, ADateAndADecimalTypeAsTheLocaleWritesThem) {
  struct TCase {
    const char* Locale;
    const char* Date;
    const char* Decimal;
    double Serial;  // the date's serial in the file
  };
  for (const TCase& c :
       {TCase{"ru_RU.UTF-8", "01.02.2024", "1,5", 45323}, TCase{"en_US.UTF-8", "1/2/2024", "1.5", 45293}}) {
    SCOPED_TRACE(c.Locale);
    ProgramLocale = QString::fromLatin1(c.Locale);
    const QString file =
        WriteBook(QStringLiteral("%1.xlsx").arg(QString::fromLatin1(c.Locale).left(5)),
                  [](TdxSpreadSheet& ABook) { ABook.ActiveSheetAsTable()->CreateCell(5, 5); });
    const TProgramWindow window = StartOn(file);
    ASSERT_FALSE(window.Id.isEmpty());
    Type(window.Id, QString::fromUtf8(c.Date));
    Key(window.Id, {QStringLiteral("Return")});
    Type(window.Id, QString::fromUtf8(c.Decimal));
    Key(window.Id, {QStringLiteral("Return"), QStringLiteral("ctrl+s")});
    const double serial = c.Serial;
    EXPECT_TRUE(WaitForSaved(file, [serial](TdxSpreadSheet& ABook) {
      TdxSpreadSheetCell* date = ABook.ActiveSheetAsTable()->GetCell(0, 0);
      TdxSpreadSheetCell* decimal = ABook.ActiveSheetAsTable()->GetCell(1, 0);
      return date != nullptr && decimal != nullptr && date->AsFloat() == serial &&
             date->Style().DataFormat().GetHandle()->IsDateTime() && decimal->AsFloat() == 1.5;
    })) << "the file does not hold the date and the decimal as typed";
    TearDown();
    SetUp();
  }
}

// A time typed under ru_RU with seconds and a fraction of a second keeps them: the saved cell
// holds every millisecond and the format that shows the seconds and their hundredths.
TEST_F(TTabularaLocaleGuiTest, ATimeTypedWithAFractionOfASecondKeepsIt) {
  ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  const QString file = WriteBook(QStringLiteral("time.xlsx"),
                                 [](TdxSpreadSheet& ABook) { ABook.ActiveSheetAsTable()->CreateCell(5, 5); });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  Type(window.Id, QStringLiteral("12:34:56,789"));
  Key(window.Id, {QStringLiteral("Return"), QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetCell* time = ABook.ActiveSheetAsTable()->GetCell(0, 0);
    return time != nullptr && std::fabs(time->AsFloat() * 86400 - 45296.789) < 1e-4 &&
           time->Style().DataFormat().FormatCode().find(u"ss.00") != String::npos;
  })) << "the file does not hold the time with its seconds and their fraction";
}

// From A1, Right 25 times and Down 60 times reach Z61, which the view follows: what is typed
// there shows on the screen, and the file keeps it there.
TEST_F(TTabularaLocaleGuiTest, TheViewFollowsTheActiveCell) {
  const QString file = WriteBook(QStringLiteral("follow.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"start");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  QStringList moves;
  for (int i = 0; i < 25; ++i) moves << QStringLiteral("Right");
  for (int i = 0; i < 60; ++i) moves << QStringLiteral("Down");
  Key(window.Id, moves);
  const QImage before = Shot(window);
  Type(window.Id, QStringLiteral("777"));
  const QImage typed = Shot(window);
  // The cell editor opened over Z61 inside the sheet: the sheet's area changed, well below the
  // ribbon and above the status bar.
  TFormTabulara& layout = LayoutOf(window, file);
  const QRect sheet(layout.SpreadSheetWidget().mapTo(&layout, QPoint(0, 0)),
                    layout.SpreadSheetWidget().size());
  EXPECT_GT(ChangedPixels(before, typed, sheet.adjusted(40, 20, -20, -40)), 40)
      << "what was typed does not show in the sheet";
  Key(window.Id, {QStringLiteral("Return"), QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+End"),
                  QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetCell* z61 = ABook.ActiveSheetAsTable()->GetCell(60, 25);
    return z61 != nullptr && z61->AsFloat() == 777;
  }));
}

// A number too wide for its column shows "#" marks (or, in General, a shorter form) inside the
// cell, never cut at the cell's edge: its ink stays off the cell's left border.
TEST_F(TTabularaLocaleGuiTest, ANumberTooWideForItsColumnIsNotCut) {
  const QString file = WriteBook(QStringLiteral("wide.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.Columns().CreateItem(1)->SetSize(30);
    TdxSpreadSheetCell* cell = sheet.CreateCell(1, 1);
    cell->SetAsFloat(1000000);
    cell->Style().DataFormat().SetFormatCode(u"#,##0.00");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  TdxSpreadSheetTableViewInfo* info = layout.SpreadSheetWidget().Control().ActiveViewInfo();
  ASSERT_NE(info, nullptr);
  info->Validate();
  TdxSpreadSheetTableViewCellViewInfo* cellInfo = info->Cells().FindItemForCell(1, 1);
  ASSERT_NE(cellInfo, nullptr);
  EXPECT_EQ(cellInfo->DisplayText().find_first_not_of(u'#'), String::npos);
  const QRect cell = CellRect(layout, 1, 1);
  const QImage shot = Shot(window);
  SaveShot(shot, QStringLiteral("tabulara-wide-number.png"));
  // Dark ink inside the cell, and none on its first two pixel columns, where a cut number's
  // digits would run into the border.
  const auto dark = [](QRgb APixel) { return qGray(APixel) < 100; };
  EXPECT_GT(CountPixels(shot, cell.adjusted(2, 2, -2, -2), dark), 10);
  EXPECT_EQ(CountPixels(shot, QRect(cell.left() + 1, cell.top() + 2, 2, cell.height() - 4), dark), 0);
}

// Adding a sheet is one more step of the history: undo takes the sheet away, then the value
// typed before it.
TEST_F(TTabularaLocaleGuiTest, UndoReachesPastAnAddedSheet) {
  const QString file = WriteBook(QStringLiteral("undo.xlsx"),
                                 [](TdxSpreadSheet& ABook) { ABook.ActiveSheetAsTable()->CreateCell(2, 2); });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  Type(window.Id, QStringLiteral("5"));
  Key(window.Id, {QStringLiteral("Return"), QStringLiteral("shift+F11")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+z")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+z")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetCell* a1 = ABook.ActiveSheetAsTable()->GetCell(0, 0);
    return ABook.SheetCount() == 1 && (a1 == nullptr || a1->IsEmpty());
  })) << "undo did not take back both the added sheet and the value typed before it";
}

// A double click on a sheet's tab asks for its new name in Russian; the name typed is saved.
TEST_F(TTabularaLocaleGuiTest, ADoubleClickOnATabRenamesTheSheet) {
  const QString file = WriteBook(QStringLiteral("rename.xlsx"), [](TdxSpreadSheet&) {});
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  TdxSpreadSheetControl& control = layout.SpreadSheetWidget().Control();
  control.PageControl().Calculate();
  const TRect tab = control.PageControl().ViewInfo().FindTab(layout.SpreadSheet().GetSheet(0))->Bounds();
  const QPoint at = layout.SpreadSheetWidget().mapTo(
      &layout, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
  MoveTo(window, at);
  WaitForSettledScreen();
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                            QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
  const QString dialog = OtherWindow(window.Id);
  ASSERT_FALSE(dialog.isEmpty()) << "no rename dialog appeared";
  EXPECT_TRUE(NameOf(dialog).startsWith(QStringLiteral("Переименование листа")))
      << NameOf(dialog).toStdString();
  Focus(dialog);
  WaitForSettledScreen();
  Key({QStringLiteral("ctrl+a")});
  Type(dialog, QStringLiteral("Itogi"));
  Key({QStringLiteral("Return")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    return ABook.GetSheet(0)->Caption() == u"Itogi";
  })) << "the sheet was not renamed";
}

// The Review tab's New Comment opens the comment's note: what is typed there is the comment's
// text in the saved file.
TEST_F(TTabularaLocaleGuiTest, ANewCommentIsTypedIntoItsNote) {
  const QString file = WriteBook(QStringLiteral("comment.xlsx"), [](TdxSpreadSheet& ABook) {
    ABook.ActiveSheetAsTable()->CreateCell(0, 0)->SetAsString(u"note");
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  const QString review = ToQ(platform::GetResourceString(sTabularaTabReview));
  TFormTabulara& layout = LayoutOf(window, file, 6);
  Click(window, RibbonTabCentre(layout, review));
  WaitForSettledScreen();
  const QString caption = CaptionOf<TdxSpreadSheetNewComment>(layout);
  ASSERT_TRUE(ClickAndWaitForWindow(
      window,
      RibbonItemCentre(layout, review, ToQ(platform::GetResourceString(sTabularaGroupComments)), caption)))
      << "New Comment opened no note";
  WaitForSettledScreen();
  // The note holds the keyboard while it shows.
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                            QStringLiteral("Check totals")}));
  Key({QStringLiteral("ctrl+Return")});
  WaitForSettledScreen();
  Key(window.Id, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    TdxSpreadSheetCommentContainer* comment = sheet.Containers().FindCommentContainer(0, 0);
    return comment != nullptr && comment->Text().find(u"Check totals") != String::npos;
  })) << "the comment's text was not saved";
}

}  // namespace
}  // namespace tabulara_gui
