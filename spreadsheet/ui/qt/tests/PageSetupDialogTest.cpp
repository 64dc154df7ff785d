#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "platform/core/FormatSettings.h"
#include "platform/core/TextTable.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/qt/PageSetupDialog.h"
#include "spreadsheet/ui/qt/PageSetupHeaderFooterDialog.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

using M = TdxSpreadSheetTableViewOptionsPrintPage;
using TOrientation = TdxSpreadSheetTableViewOptionsPrintPageOrientation;

void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class TPageSetupDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Book.OptionsBehavior().SetHistory(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    dxSpreadSheetPageSetupDialogRelease(Book);
    FlushDeletes();
    QLocale::setDefault(QLocale::c());
    dxSpreadSheetHeaderFooterDialogExec() = [](TdxSpreadSheetPageSetupHeaderFooterDialogForm& AForm) {
      return AForm.exec();
    };
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetPageSetupDialogForm& Open(int32_t APage = -1) {
    ShowPageSetupDialog(Sheet(), APage, nullptr);
    EXPECT_NE(dxSpreadSheetPageSetupDialog(), nullptr);
    return *dxSpreadSheetPageSetupDialog();
  }
  TdxSpreadSheet Book;
};

TEST_F(TPageSetupDialogTest, ASecondShowOnlyChangesTheTabAndStaysOnItsSheet) {
  TdxSpreadSheetPageSetupDialogForm& form = Open(1);
  EXPECT_EQ(form.Tabs().currentIndex(), 1);
  EXPECT_FALSE(form.isModal());
  form.seAdjustTo().setValue(250);  // an unapplied edit survives the second call
  auto* second = static_cast<TdxSpreadSheetTableView*>(Book.AddSheet());
  ShowPageSetupDialog(*second, 3, nullptr);
  EXPECT_EQ(dxSpreadSheetPageSetupDialog(), &form);
  EXPECT_EQ(form.Tabs().currentIndex(), 3);
  EXPECT_EQ(form.Sheet(), &Sheet());
  EXPECT_EQ(form.seAdjustTo().value(), 250);
  ShowPageSetupDialog(*second, -1, nullptr);
  EXPECT_EQ(form.Tabs().currentIndex(), 3);
}

TEST_F(TPageSetupDialogTest, AdjustToTakesTenToFourHundred) {
  TdxSpreadSheetPageSetupDialogForm& form = Open(0);
  struct TCase {
    int Typed, Shown;
  };
  for (const TCase& c : {TCase{5, 10}, TCase{10, 10}, TCase{400, 400}, TCase{401, 400}}) {
    form.seAdjustTo().setValue(c.Typed);
    EXPECT_EQ(form.seAdjustTo().value(), c.Shown) << c.Typed;
  }
}

// OK writes the first header preset and portrait (as the default orientation) in one undo step
// and closes the dialog.
TEST_F(TPageSetupDialogTest, OkAppliesThePresetAndPortraitAsOneUndoStep) {
  Sheet().OptionsPrint().Page().SetOrientation(TOrientation::oppoLandscape);
  TdxSpreadSheetPageSetupDialogForm& form = Open(2);
  EXPECT_TRUE(form.rbLandscape().isChecked());
  form.rbPortrait().setChecked(true);
  ASSERT_GT(form.cbHeader().count(), 1);
  form.cbHeader().setCurrentIndex(1);
  emit form.cbHeader().activated(1);
  EXPECT_EQ(form.cbHeader().itemText(1), QStringLiteral("Page 1"));
  EXPECT_TRUE(form.lbHeaderPreview().text().contains(QStringLiteral("Page 1")));
  const int32_t undoCount = Book.History().UndoActionCount();
  form.btnOK().click();
  FlushDeletes();
  EXPECT_EQ(dxSpreadSheetPageSetupDialog(), nullptr);
  auto& options = Sheet().OptionsPrint();
  EXPECT_EQ(options.HeaderFooter().CommonHeader().LeftSection(), u"");
  EXPECT_EQ(options.HeaderFooter().CommonHeader().CenterSection(), u"Page &P");
  EXPECT_EQ(options.HeaderFooter().CommonHeader().RightSection(), u"");
  EXPECT_EQ(options.Page().Orientation(), TOrientation::oppoDefault);
  EXPECT_EQ(Book.History().UndoActionCount(), undoCount + 1);
  Book.History().Undo();
  EXPECT_EQ(options.Page().Orientation(), TOrientation::oppoLandscape);
  EXPECT_FALSE(options.HeaderFooter().CommonHeader().Assigned());
}

TEST_F(TPageSetupDialogTest, MarginsShowInInchesUnderUsMeasurementElseInMillimetres) {
  struct TCase {
    QLocale Locale;
    const char* Suffix;
    double Left;
  };
  for (const TCase& c : {TCase{QLocale(QLocale::English, QLocale::UnitedStates), " in", 0.7},
                         TCase{QLocale(QLocale::German, QLocale::Germany), " mm", 17.8}}) {
    QLocale::setDefault(c.Locale);
    TdxSpreadSheetPageSetupDialogForm& form = Open(1);
    QDoubleSpinBox& left = form.seMargin(M::mLeft);
    EXPECT_EQ(left.suffix(), QString::fromLatin1(c.Suffix));
    EXPECT_EQ(left.decimals(), 1);
    EXPECT_DOUBLE_EQ(left.value(), c.Left);
    dxSpreadSheetPageSetupDialogRelease(Book);
    FlushDeletes();
  }
}

// Under the Russian interface the margins are written with a decimal comma and a space before
// the unit, as the word processor writes them, whatever separator the system's numbers use; a
// comma or a point typed is read as the separator.
TEST_F(TPageSetupDialogTest, MarginsUseTheInterfacesDecimalSeparator) {
  const platform::FormatSettings saved = platform::FormatSettings::Default();
  platform::FormatSettings::SetDefault(platform::FormatSettings::Invariant());  // a point
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const platform::ScopeExit restore([&] { platform::FormatSettings::SetDefault(saved); });
  TdxSpreadSheetPageSetupDialogForm& form = Open(1);
  QDoubleSpinBox& top = form.seMargin(M::mTop);
  EXPECT_EQ(top.text(), QStringLiteral("19,1 мм"));
  for (const char* typed : {"20,5", "20.5 мм"}) {
    SCOPED_TRACE(typed);
    auto* edit = top.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromUtf8(typed));
    top.interpretText();
    EXPECT_DOUBLE_EQ(top.value(), 20.5);
    top.setValue(19.1);
  }
  // An emptied "pages tall" box is any number of pages down, and stays empty.
  QSpinBox& tall = form.seFitToTall();
  auto* tallEdit = tall.findChild<QLineEdit*>();
  ASSERT_NE(tallEdit, nullptr);
  tallEdit->setText(QString());
  tall.interpretText();
  EXPECT_EQ(tall.value(), 0);
  EXPECT_TRUE(tall.text().isEmpty());
  dxSpreadSheetPageSetupDialogRelease(Book);
  FlushDeletes();
}

// The page preview follows orientation, paper and margins: landscape A4 is drawn wider than tall,
// and the drawn paper is white inside its frame.
// The header preview shows the three texts where they print, a centre text in the middle; in a
// sheet laid out right to left the left and right texts change places. The orientation and
// page-order pictures follow the checked choices.
TEST_F(TPageSetupDialogTest, TheHeaderPreviewAndThePicturesFollowTheChoices) {
  auto& header = Sheet().OptionsPrint().HeaderFooter().CommonHeader();
  header.SetLeftSection(u"left");
  header.SetCenterSection(u"Page &P");
  header.SetRightSection(u"right");
  TdxSpreadSheetPageSetupDialogForm& form = Open(2);
  TdxSpreadSheetPageSetupHeaderFooterPreview& preview = form.lbHeaderPreview();
  preview.resize(300, 40);
  EXPECT_EQ(preview.text(), QStringLiteral("left    |    Page 1    |    right"));
  const std::array<QRect, 3> rects = preview.TextRects();
  EXPECT_LT(rects[0].right(), rects[1].left() + 1);
  EXPECT_LT(rects[1].right(), rects[2].left() + 1);
  EXPECT_NEAR(rects[1].center().x(), preview.width() / 2, 3);
  const QImage shot = preview.grab().toImage();
  int32_t ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = rects[1].left(); x <= rects[1].right(); ++x) ink += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
  EXPECT_GT(ink, 10) << "the centre text is not drawn";
  dxSpreadSheetPageSetupDialogRelease(Book);
  FlushDeletes();
  Sheet().Options().SetRightToLeftLayout(TdxDefaultBoolean::bTrue);
  TdxSpreadSheetPageSetupDialogForm& mirrored = Open(2);
  EXPECT_EQ(mirrored.lbHeaderPreview().text(), QStringLiteral("right    |    Page 1    |    left"));

  auto picture = [](QLabel& ALabel) { return ALabel.pixmap().toImage(); };
  mirrored.rbPortrait().setChecked(true);
  const QImage portrait = picture(mirrored.imgOrientation());
  mirrored.rbLandscape().setChecked(true);
  EXPECT_NE(picture(mirrored.imgOrientation()), portrait);
  mirrored.rbPortrait().setChecked(true);
  EXPECT_EQ(picture(mirrored.imgOrientation()), portrait);
  mirrored.rbDownThenOver().setChecked(true);
  const QImage downThenOver = picture(mirrored.imgPageOrder());
  mirrored.rbOverThenDown().setChecked(true);
  EXPECT_NE(picture(mirrored.imgPageOrder()), downThenOver);
}

TEST_F(TPageSetupDialogTest, ThePagePreviewFollowsOrientationAndPaper) {
  TdxSpreadSheetPageSetupDialogForm& form = Open(1);
  TdxSpreadSheetPageSetupPagePreview& preview = form.PagePreview();
  preview.resize(200, 200);
  form.cbPaperSize().setCurrentIndex(form.cbPaperSize().findData(QVariant(9)));
  form.rbPortrait().setChecked(true);
  const QRectF portrait = preview.PaperRect();
  EXPECT_NEAR(portrait.height() / portrait.width(), 297.0 / 210.0, 0.01);
  form.rbLandscape().setChecked(true);
  const QRectF landscape = preview.PaperRect();
  EXPECT_NEAR(landscape.width() / landscape.height(), 297.0 / 210.0, 0.01);
  const QImage shot = preview.grab().toImage();
  const QPoint inside = landscape.center().toPoint() + QPoint(static_cast<int>(landscape.width() / 3), 0);
  EXPECT_EQ(shot.pixelColor(inside * shot.devicePixelRatio()), QColor(Qt::white));
  EXPECT_NE(shot.pixelColor(QPoint(2, 2)), QColor(Qt::white));
}

TEST_F(TPageSetupDialogTest, AnInvalidPrintAreaKeepsTheDialogOpenAndAppliesNothing) {
  TdxSpreadSheetPageSetupDialogForm& form = Open(3);
  form.tePrintArea().setText(QStringLiteral("not a range"));
  form.chkGridLines().setChecked(true);
  form.btnOK().click();
  FlushDeletes();
  ASSERT_EQ(dxSpreadSheetPageSetupDialog(), &form);
  EXPECT_EQ(Book.History().UndoActionCount(), 0);
  EXPECT_FALSE(Sheet().OptionsPrint().Source().ActualGridLines());
  // Rows to repeat that are no rows are refused on leaving the box.
  form.teRowsToRepeat().setText(QStringLiteral("$1:$2"));
  emit form.teRowsToRepeat().editingFinished();
  form.teRowsToRepeat().setText(QStringLiteral("B2:C3"));
  emit form.teRowsToRepeat().editingFinished();
  EXPECT_EQ(form.teRowsToRepeat().text(), QStringLiteral("$1:$2"));
  form.tePrintArea().setText(QStringLiteral("A1:C10"));
  form.btnOK().click();
  FlushDeletes();
  EXPECT_EQ(dxSpreadSheetPageSetupDialog(), nullptr);
  EXPECT_EQ(Sheet().OptionsPrint().Source().Area().Rect(), (TRect{0, 0, 2, 9}));
  EXPECT_EQ(Sheet().OptionsPrint().Source().RowsToRepeat().Rect().Bottom, 1);
}

// The sheet goes while the dialog is open on it: OK only closes the dialog, nothing is applied.
TEST_F(TPageSetupDialogTest, ADeletedSheetIsForgottenAndOkOnlyCloses) {
  auto* second = static_cast<TdxSpreadSheetTableView*>(Book.AddSheet());
  ShowPageSetupDialog(*second, 0, nullptr);
  TdxSpreadSheetPageSetupDialogForm& form = *dxSpreadSheetPageSetupDialog();
  form.chkGridLines().setChecked(true);
  Book.DeleteSheet(second);
  QCoreApplication::processEvents();
  FlushDeletes();
  if (dxSpreadSheetPageSetupDialog() != nullptr) {
    EXPECT_EQ(dxSpreadSheetPageSetupDialog(), &form);
    form.btnOK().click();
    FlushDeletes();
  }
  EXPECT_EQ(dxSpreadSheetPageSetupDialog(), nullptr);
  EXPECT_FALSE(Sheet().OptionsPrint().Source().ActualGridLines());
}

TEST_F(TPageSetupDialogTest, CaptionsFollowTheRussianLocale) {
  // Opened in Russian, the form keeps its texts once the language is back.
  TdxSpreadSheetPageSetupDialogForm& form = [&]() -> TdxSpreadSheetPageSetupDialogForm& {
    const TdxLocaleScope russian(platform::TextTable::RussianLocale);
    return Open(0);
  }();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Параметры страницы"));
  const QStringList tabs{QStringLiteral("Страница"), QStringLiteral("Поля"), QStringLiteral("Колонтитулы"),
                         QStringLiteral("Лист")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.Tabs().tabText(i), tabs[i]);
  EXPECT_EQ(form.rbPortrait().text(), QStringLiteral("Книжная"));
  EXPECT_EQ(form.btnCancel().text(), QStringLiteral("Отмена"));
  EXPECT_EQ(form.cbComments().itemText(1), QStringLiteral("в конце листа"));
  // The dash and #N/A items read the same in every language.
  EXPECT_EQ(form.cbErrors().itemText(0), QStringLiteral("<пусто>"));
  EXPECT_EQ(form.cbErrors().itemText(2), QStringLiteral("на экране"));
  EXPECT_EQ(form.cbErrors().itemText(3), QStringLiteral("#N/A"));
}

// Cells selected while the dialog is open fill the reference box that had the focus.
TEST_F(TPageSetupDialogTest, SelectingCellsFillsTheFocusedReferenceBox) {
  TdxSpreadSheetPageSetupDialogForm& form = Open(3);
  form.tePrintArea().setFocus();
  Sheet().Selection().Clear();
  Sheet().Selection().Add({1, 1, 3, 4}, {}, 1, 1);  // B2:D5
  EXPECT_EQ(form.tePrintArea().text(), QStringLiteral("$B$2:$D$5"));
  EXPECT_TRUE(form.teRowsToRepeat().text().isEmpty());
  // Closing gives the sheet back the selection it had (A1).
  form.btnCancel().click();
  FlushDeletes();
  EXPECT_EQ(Sheet().Selection().Area(), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 0);
  EXPECT_EQ(Sheet().OptionsPrint().Source().Area().Assigned(), false);
}

// While a reference box has the focus the sheet selects what the box holds: whole rows for the
// rows to repeat, whole columns for the columns; the box's area is selected as it takes the focus.
// Another control of the dialog taking the focus, or the dialog going, ends it.
TEST_F(TPageSetupDialogTest, AReferenceBoxMakesTheSheetSelectWhatItHolds) {
  using M = TdxSpreadSheetTableViewSelectionMode;
  TdxSpreadSheetWidget widget(Book);
  widget.resize(640, 400);
  TdxSpreadSheetTableViewController& controller = widget.Control().TableViewController();
  TdxSpreadSheetPageSetupDialogForm& form = Open(3);
  form.activateWindow();
  form.teRowsToRepeat().setText(QStringLiteral("$2:$3"));
  form.teRowsToRepeat().setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(controller.ForcedSelectionMode(), M::smRows);
  EXPECT_EQ(Sheet().Selection().Area(), (TRect{0, 1, 16383, 2}));
  // A press on a cell selects its whole row, which the box takes.
  TdxSpreadSheetTableViewInfo& layout = *widget.Control().ActiveViewInfo();
  layout.Validate();
  const TRect b5 = layout.GetCellBounds(4, 1);
  widget.Control().MouseDown(0, {TShiftStateItem::ssLeft}, b5.Left + 3, b5.Top + 3);
  widget.Control().MouseUp(0, {}, b5.Left + 3, b5.Top + 3);
  EXPECT_EQ(Sheet().Selection().Area(), (TRect{0, 4, 16383, 4}));
  EXPECT_EQ(form.teRowsToRepeat().text(), QStringLiteral("$5:$5"));
  form.teColumnsToRepeat().setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(controller.ForcedSelectionMode(), M::smColumns);
  EXPECT_EQ(form.teRowsToRepeat().text(), QStringLiteral("$5:$5"));  // taking the focus wrote nothing
  form.tePrintArea().setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(controller.ForcedSelectionMode(), M::smCells);
  form.btnCancel().setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(controller.ForcedSelectionMode(), M::smNone);
  form.teRowsToRepeat().setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(controller.ForcedSelectionMode(), M::smRows);
  form.btnCancel().click();
  FlushDeletes();
  EXPECT_EQ(controller.ForcedSelectionMode(), M::smNone);
}

// Folded or not, by whether a reference box is bound (it had the focus last and no other control
// of the dialog took it), the view mode and whether the sheet is selecting by a press.
TEST_F(TPageSetupDialogTest, TheDialogFoldsToTheCompactBoxOnlyWhileABoundBoxPicksCells) {
  using S = TdxSpreadSheetTableViewSelectionMode;
  using V = TdxSpreadSheetPageSetupDialogViewMode;
  struct TCase {
    bool Bound;
    V Mode;
    S Reported;
    bool Compact;
  };
  const TCase cases[] = {
      {false, V::psdvmAuto, S::smNone, false},    {false, V::psdvmAuto, S::smCells, false},
      {false, V::psdvmCompact, S::smNone, false}, {false, V::psdvmCompact, S::smRows, false},
      {true, V::psdvmAuto, S::smNone, false},     {true, V::psdvmAuto, S::smCells, true},
      {true, V::psdvmAuto, S::smRows, true},      {true, V::psdvmAuto, S::smColumns, true},
      {true, V::psdvmCompact, S::smNone, true},   {true, V::psdvmCompact, S::smCells, true},
  };
  TdxSpreadSheetPageSetupDialogForm& form = Open(3);
  form.activateWindow();
  const QSize unfolded = form.size();
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Bound << " " << int(c.Mode) << " " << int(c.Reported));
    form.SelectionModeReported(S::smNone);
    form.SetViewMode(V::psdvmAuto);
    ASSERT_FALSE(form.IsCompactView());
    if (c.Bound)
      form.teColumnsToRepeat().setFocus(Qt::TabFocusReason);
    else
      form.cbErrors().setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    form.SetViewMode(c.Mode);
    form.SelectionModeReported(c.Reported);
    EXPECT_EQ(form.IsCompactView(), c.Compact);
    // Folded only the compact box shows; unfolded everything but it.
    EXPECT_EQ(form.beAreaSelector().isVisibleTo(&form), c.Compact);
    EXPECT_EQ(form.Tabs().isVisibleTo(&form), !c.Compact);
    EXPECT_EQ(form.btnOK().isVisibleTo(&form), !c.Compact);
    if (c.Compact) {
      EXPECT_LT(form.height(), unfolded.height());
    }
  }
  form.SelectionModeReported(S::smNone);
  form.SetViewMode(V::psdvmAuto);
  EXPECT_EQ(form.size(), unfolded);
}

// A press in the sheet folds the dialog while it selects: the compact box shows the area, the
// bound box takes it as the press ends and the dialog unfolds. A box's button keeps the dialog
// folded through presses until the compact box's button unfolds it.
TEST_F(TPageSetupDialogTest, PickingCellsFoldsTheDialogAndTheBoxTakesTheAreaAsItUnfolds) {
  TdxSpreadSheetWidget widget(Book);
  widget.resize(640, 400);
  TdxSpreadSheetPageSetupDialogForm& form = Open(3);
  form.activateWindow();
  form.tePrintArea().setText(QStringLiteral("$A$1"));
  form.tePrintArea().setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  TdxSpreadSheetTableViewInfo& layout = *widget.Control().ActiveViewInfo();
  layout.Validate();
  const TRect b2 = layout.GetCellBounds(1, 1), d5 = layout.GetCellBounds(4, 3);
  widget.Control().MouseDown(0, {TShiftStateItem::ssLeft}, b2.Left + 3, b2.Top + 3);
  EXPECT_TRUE(form.IsCompactView());
  EXPECT_EQ(form.beAreaSelector().text(), QStringLiteral("$B$2"));
  widget.Control().MouseMove({TShiftStateItem::ssLeft}, d5.Left + 3, d5.Top + 3);
  EXPECT_EQ(form.beAreaSelector().text(), QStringLiteral("$B$2:$D$5"));
  EXPECT_EQ(form.tePrintArea().text(), QStringLiteral("$A$1"));  // not yet
  widget.Control().MouseUp(0, {}, d5.Left + 3, d5.Top + 3);
  EXPECT_FALSE(form.IsCompactView());
  EXPECT_EQ(form.tePrintArea().text(), QStringLiteral("$B$2:$D$5"));
  EXPECT_TRUE(form.Tabs().isVisibleTo(&form));

  // Folded by the rows box's button: presses keep it folded, the rows box waits.
  form.btnRowsToRepeat().click();
  ASSERT_TRUE(form.IsCompactView());
  EXPECT_EQ(widget.Control().TableViewController().ForcedSelectionMode(),
            TdxSpreadSheetTableViewSelectionMode::smRows);
  const TRect c3 = layout.GetCellBounds(2, 2);
  widget.Control().MouseDown(0, {TShiftStateItem::ssLeft}, c3.Left + 3, c3.Top + 3);
  widget.Control().MouseUp(0, {}, c3.Left + 3, c3.Top + 3);
  EXPECT_TRUE(form.IsCompactView());
  EXPECT_EQ(form.beAreaSelector().text(), QStringLiteral("$3:$3"));
  EXPECT_TRUE(form.teRowsToRepeat().text().isEmpty());
  form.btnAreaSelector().click();
  EXPECT_FALSE(form.IsCompactView());
  EXPECT_EQ(form.ViewMode(), TdxSpreadSheetPageSetupDialogViewMode::psdvmAuto);
  EXPECT_EQ(form.teRowsToRepeat().text(), QStringLiteral("$3:$3"));
  EXPECT_EQ(form.tePrintArea().text(), QStringLiteral("$B$2:$D$5"));
  // OK stores both.
  form.btnOK().click();
  FlushDeletes();
  EXPECT_EQ(Sheet().OptionsPrint().Source().Area().Rect(), (TRect{1, 1, 3, 4}));
  EXPECT_EQ(Sheet().OptionsPrint().Source().RowsToRepeat().Rect().Top, 2);
  EXPECT_EQ(Sheet().OptionsPrint().Source().RowsToRepeat().Rect().Bottom, 2);
  EXPECT_EQ(widget.Control().TableViewController().ForcedSelectionMode(),
            TdxSpreadSheetTableViewSelectionMode::smNone);
}

// The custom dialog: codes go to the box with the caret, or the centre header box; a text that
// matches no preset becomes a new, selected list entry; Cancel changes nothing.
TEST_F(TPageSetupDialogTest, TheCustomHeaderFooterDialogInsertsCodesAndAddsItsEntry) {
  TdxSpreadSheetPageSetupDialogForm& form = Open(2);
  const int entries = form.cbFooter().count();
  dxSpreadSheetHeaderFooterDialogExec() = [](TdxSpreadSheetPageSetupHeaderFooterDialogForm& ADialog) {
    ADialog.SectionBox(5).setFocus();  // right footer
    ADialog.InsertButton(2).click();   // Insert Date
    ADialog.SectionBox(5).insertPlainText(QStringLiteral("\nline two"));
    ADialog.SectionBox(0).setFocus();
    ADialog.SectionBox(0).clearFocus();
    return int(QDialog::Accepted);
  };
  form.btnCustomHeaderFooter().click();
  auto& footer = form.State().Footer;
  EXPECT_EQ(footer.RightSection(), u"&D\nline two");
  EXPECT_EQ(form.cbFooter().count(), entries + 1);
  EXPECT_EQ(form.cbFooter().currentIndex(), entries);

  dxSpreadSheetHeaderFooterDialogExec() = [](TdxSpreadSheetPageSetupHeaderFooterDialogForm& ADialog) {
    ADialog.SectionBox(3).setPlainText(QStringLiteral("discarded"));
    return int(QDialog::Rejected);
  };
  form.btnCustomHeaderFooter().click();
  EXPECT_EQ(footer.LeftSection(), u"");
  EXPECT_EQ(form.cbFooter().count(), entries + 1);
}

TEST(THeaderFooterDialogTest, ACodeWithoutAFocusedBoxGoesToTheCentreHeader) {
  TdxSpreadSheet book;
  TdxSpreadSheetPageSetupHeaderFooterDialogForm dialog(nullptr);
  dialog.Initialize(*book.ActiveSheetAsTable());
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter texts(nullptr);
  texts.CommonHeader().SetCenterSection(u"Total ");
  dialog.Load(texts);
  QPlainTextEdit& center = dialog.SectionBox(1);
  EXPECT_EQ(center.toPlainText(), QStringLiteral("Total "));
  center.moveCursor(QTextCursor::End);
  dialog.InsertCode(5);  // sheet name
  EXPECT_EQ(center.toPlainText(), QStringLiteral("Total &A"));
  dialog.InsertCode(0);  // no such button: nothing
  dialog.Save(texts);
  EXPECT_EQ(texts.CommonHeader().CenterSection(), u"Total &A");
  EXPECT_TRUE(texts.CommonFooter().Assigned());
  EXPECT_EQ(dialog.InsertButton(0).toolTip(), QStringLiteral("Insert Page Number"));
}

}  // namespace
