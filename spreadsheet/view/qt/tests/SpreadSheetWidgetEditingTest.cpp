#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"
#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"
#include "spreadsheet/view/qt/SpreadSheetMenuGlyphs.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

// A sheet in a widget, typed into as a user would: keys go to whichever of the widget and its
// editor has them.
class TSpreadSheetWidgetEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    Widget = std::make_unique<TdxSpreadSheetWidget>(Book);
    Widget->resize(640, 400);
    Widget->OnError = [this](const String& AMessage) { Errors.push_back(AMessage); };
    Widget->show();
  }
  void TearDown() override { Widget.reset(); }

  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetTableViewEditingController& Editing() {
    return Widget->Control().TableViewController().EditingController();
  }
  QWidget* Target() {
    return Editing().IsEditing() ? static_cast<QWidget*>(&Widget->InplaceEdit()) : Widget.get();
  }
  void Press(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString()) {
    QKeyEvent event(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(Target(), &event);
  }
  void Type(const QString& AText) {
    for (const QChar c : AText)
      Press(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0, Qt::NoModifier, c);
  }
  String EditorText() { return Widget->InplaceEdit().text().toStdU16String(); }
  TdxSpreadSheetCell* Cell(int32_t ARow, int32_t AColumn) { return Sheet().GetCell(ARow, AColumn); }
  String FormulaText(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Cell(ARow, AColumn);
    return cell != nullptr && cell->AsFormula() != nullptr ? cell->AsFormula()->AsText() : String(u"<none>");
  }

  TdxSpreadSheet Book;
  std::unique_ptr<TdxSpreadSheetWidget> Widget;
  std::vector<String> Errors;
};

TEST_F(TSpreadSheetWidgetEditingTest, TypingReplacesTheContentAndF2EditsIt) {
  Sheet().CreateCell(0, 0)->SetAsFloat(5);
  Type(u"x"_qs);
  ASSERT_TRUE(Editing().IsEditing());
  EXPECT_TRUE(Widget->InplaceEdit().isVisible());
  EXPECT_EQ(EditorText(), u"x");
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Editing().IsEditing());
  EXPECT_EQ(Cell(0, 0)->AsFloat(), 5.0);  // Esc keeps the cell as it was

  Press(Qt::Key_F2);
  ASSERT_TRUE(Editing().IsEditing());
  EXPECT_EQ(EditorText(), u"5");
  EXPECT_EQ(Widget->InplaceEdit().cursorPosition(), 1);
  Press(Qt::Key_Left);  // after F2 the caret moves inside the editor
  EXPECT_TRUE(Editing().IsEditing());
  EXPECT_EQ(Widget->InplaceEdit().cursorPosition(), 0);
}

TEST_F(TSpreadSheetWidgetEditingTest, EnterStoresWhatWasTyped) {
  struct TCase {
    QString Typed;
    bool TextFormat;
    TdxSpreadSheetCellDataType Type;
    String Shown;  // the formula text, or the stored string
  } const cases[] = {
      {u"12"_qs, false, TdxSpreadSheetCellDataType::cdtFloat, u""},
      {u"#n/a"_qs, false, TdxSpreadSheetCellDataType::cdtError, u""},
      {u"abc"_qs, false, TdxSpreadSheetCellDataType::cdtString, u"abc"},
      {u"12"_qs, true, TdxSpreadSheetCellDataType::cdtString, u"12"},
      {u"=1+2"_qs, false, TdxSpreadSheetCellDataType::cdtFormula, u"=1+2"},
      {u"=SUM(A1"_qs, false, TdxSpreadSheetCellDataType::cdtFormula, u"=SUM(A1)"},
      {u"=LEN(\"(\")"_qs, false, TdxSpreadSheetCellDataType::cdtFormula, u"=LEN(\"(\")"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    Sheet().Selection().SetFocused(4, 2);
    Sheet().CreateCell(4, 2)->Clear();
    if (c.TextFormat) Sheet().CreateCell(4, 2)->Style().DataFormat().SetFormatCode(u"@");
    Type(c.Typed);
    Press(Qt::Key_Return);
    EXPECT_FALSE(Editing().IsEditing());
    EXPECT_EQ(Sheet().Selection().FocusedRow(), 5);  // Enter moves down after the commit
    TdxSpreadSheetCell* cell = Cell(4, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->DataType(), c.Type);
    if (c.Type == TdxSpreadSheetCellDataType::cdtFloat) {
      EXPECT_EQ(cell->AsFloat(), 12.0);
    }
    if (c.Type == TdxSpreadSheetCellDataType::cdtError) {
      EXPECT_EQ(cell->AsError(), TdxSpreadSheetFormulaErrorCode::ecNA);
    }
    if (c.Type == TdxSpreadSheetCellDataType::cdtString) {
      EXPECT_EQ(cell->AsString(), c.Shown);
    }
    if (c.Type == TdxSpreadSheetCellDataType::cdtFormula) {
      EXPECT_EQ(FormulaText(4, 2), c.Shown);
    }
    Sheet().CreateCell(4, 2)->Style().DataFormat().SetFormatCode(u"General");
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TSpreadSheetWidgetEditingTest, KeysThatEndAnEditMoveOn) {
  Type(u"7"_qs);
  Press(Qt::Key_Right);  // replacement mode: commit and move
  EXPECT_FALSE(Editing().IsEditing());
  EXPECT_EQ(Cell(0, 0)->AsFloat(), 7.0);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 1);
  Type(u"8"_qs);
  Press(Qt::Key_Tab);
  EXPECT_EQ(Cell(0, 1)->AsFloat(), 8.0);
  EXPECT_EQ(Sheet().Selection().FocusedColumn(), 2);
  Type(u"9"_qs);
  Press(Qt::Key_Return, Qt::ShiftModifier);  // up: the first row keeps the focus
  EXPECT_EQ(Cell(0, 2)->AsFloat(), 9.0);
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 0);
}

TEST_F(TSpreadSheetWidgetEditingTest, UndoAndRedoInsideTheEditor) {
  Sheet().CreateCell(0, 0)->SetAsString(u"old");
  Press(Qt::Key_F2);
  Type(u"er"_qs);
  EXPECT_EQ(EditorText(), u"older");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(EditorText(), u"old");
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(EditorText(), u"older");
  Press(Qt::Key_Y, Qt::ControlModifier);  // nothing more to redo
  EXPECT_EQ(EditorText(), u"older");
  EXPECT_TRUE(Editing().IsEditing());
}

TEST_F(TSpreadSheetWidgetEditingTest, ArrayFormulasAreEnteredWholeAndKeptWhole) {
  Sheet().Selection().Add(TRect{0, 0, 1, 1}, {}, 0, 0);  // A1:B2 focused on A1
  Type(u"=1"_qs);
  Press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(Editing().IsEditing());
  ASSERT_NE(Cell(0, 0)->AsFormula(), nullptr);
  EXPECT_TRUE(Cell(0, 0)->AsFormula()->IsArrayFormula());
  EXPECT_EQ(Cell(0, 0)->AsFormula()->ArrayFormulaArea(), (TRect{0, 0, 1, 1}));
  EXPECT_EQ(FormulaText(0, 0), u"=1");
  Sheet().Selection().SetFocused(1, 1);
  Type(u"5"_qs);  // refused when the editor opens or when it commits
  if (Editing().IsEditing()) Press(Qt::Key_Return);
  EXPECT_FALSE(Editing().IsEditing());
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 1);  // a failed commit does not move on
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], u"You cannot change part of an array.");
  EXPECT_EQ(Cell(0, 0)->AsFormula()->ArrayFormulaArea(), (TRect{0, 0, 1, 1}));
  EXPECT_FALSE(Cell(1, 1) != nullptr && Cell(1, 1)->DataType() == TdxSpreadSheetCellDataType::cdtFloat &&
               Cell(1, 1)->AsFloat() == 5.0);
}

}  // namespace

namespace {

TEST_F(TSpreadSheetWidgetEditingTest, FunctionNamesAreOfferedAndTabInsertsOne) {
  Type(u"=su"_qs);
  QListWidget& list = Widget->InplaceEdit().AutoComplete();
  ASSERT_TRUE(list.isVisible());
  QStringList names;
  for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
  for (const QString& name : {u"SUM"_qs, u"SUMIF"_qs, u"SUMPRODUCT"_qs, u"SUBSTITUTE"_qs})
    EXPECT_TRUE(names.contains(name)) << name.toStdString();
  for (const QString& name : names) EXPECT_TRUE(name.startsWith(u"SU"_qs)) << name.toStdString();
  QStringList sorted = names;
  std::sort(sorted.begin(), sorted.end(), [](const QString& A, const QString& B) {
    return QString::compare(A, B, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(names, sorted);
  Type(u"m"_qs);  // =sum: SUM comes first and is selected
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.currentItem()->text(), u"SUM"_qs);
  Press(Qt::Key_Tab);
  EXPECT_TRUE(Editing().IsEditing());  // the Tab went to the list, not to the sheet
  EXPECT_EQ(EditorText(), u"=SUM(");
  EXPECT_FALSE(list.isVisible());
  Type(u"1+qq"_qs);  // no function begins with QQ: nothing offered
  EXPECT_FALSE(list.isVisible());
  Type(u"+co"_qs);
  ASSERT_TRUE(list.isVisible());
  Press(Qt::Key_Escape);  // the first Esc closes the list, the second the edit
  EXPECT_FALSE(list.isVisible());
  EXPECT_TRUE(Editing().IsEditing());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Editing().IsEditing());
}

// The list of names hangs from the caret: by its left edge, or by its right edge in a sheet laid
// out right to left; the description goes beside it on the side the sheet reads towards while
// the screen has room there.
TEST_F(TSpreadSheetWidgetEditingTest, TheNamesListAndItsDescriptionFollowTheSheetsDirection) {
  struct TCase {
    bool Mirrored;
    int WidgetX;
    bool DescriptionLeft;
  };
  // The editor over A4: near the screen's left edge left to right, near the widget's right edge
  // mirrored; a widget moved far right leaves no room right of the list.
  for (const TCase& c : {TCase{false, 0, false}, TCase{true, 0, true}, TCase{false, 700, true}}) {
    SCOPED_TRACE(testing::Message() << c.Mirrored << " " << c.WidgetX);
    Widget->move(c.WidgetX, 80);
    Sheet().Selection().SetFocused(3, 0);
    Sheet().Options().SetRightToLeftLayout(c.Mirrored ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse);
    Widget->Control().LayoutChanged();
    QApplication::processEvents();
    Type(u"=su"_qs);
    TdxSpreadSheetInplaceEdit& editor = Widget->InplaceEdit();
    QListWidget& list = editor.AutoComplete();
    ASSERT_TRUE(list.isVisible());
    const int caret = editor.x() + editor.cursorRect().left();
    if (c.Mirrored) {
      EXPECT_EQ(list.geometry().right() + 1, caret);
      EXPECT_EQ(list.layoutDirection(), Qt::RightToLeft);
    } else {
      EXPECT_EQ(list.x(), caret);
      EXPECT_EQ(list.layoutDirection(), Qt::LeftToRight);
    }
    ASSERT_FALSE(editor.DescriptionHint().isEmpty());
    const QPoint listLeft = list.mapToGlobal(QPoint(0, 0));
    const QPoint at = editor.DescriptionPosition();
    if (c.DescriptionLeft) {
      EXPECT_LT(at.x(), listLeft.x());
    } else {
      EXPECT_GT(at.x(), listLeft.x() + list.width());
    }
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    ASSERT_FALSE(Editing().IsEditing());
  }
}

TEST(EditingControllerSuggestions, TheWordIsTakenBackToTheLastDelimiter) {
  dxSpreadSheetFormulaEngineInitialize();
  const struct {
    String Text;
    int32_t Caret;
    String Word;
    bool Any;
  } cases[] = {
      {u"=A1+co", 6, u"co", true}, {u"=su", 2, u"s", true},     {u"su", 2, u"", false},
      {u"=(", 2, u"", false},      {u"=zzq", 4, u"zzq", false},
  };
  for (const auto& c : cases) {
    String word;
    const std::vector<String> names =
        TdxSpreadSheetTableViewEditingController::AutoCompleteSuggestions(c.Text, c.Caret, word);
    EXPECT_EQ(word, c.Word);
    EXPECT_EQ(!names.empty(), c.Any);
  }
}

}  // namespace

namespace {

// Defined names the sheet can use come with the functions, marked apart; the selected
// function's description shows beside the list, unless the behaviour turns the hint off.
TEST_F(TSpreadSheetWidgetEditingTest, DefinedNamesAreOfferedWithTheFunctions) {
  Book.DefinedNames().Add(u"Sumlist", u"=Sheet1!$A$1:$A$3");
  Book.DefinedNames().Add(u"Total", u"=Sheet1!$B$1");
  Type(u"=su"_qs);
  QListWidget& list = Widget->InplaceEdit().AutoComplete();
  ASSERT_TRUE(list.isVisible());
  QStringList names;
  for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
  EXPECT_TRUE(names.contains(u"Sumlist"_qs));
  EXPECT_FALSE(names.contains(u"Total"_qs));
  // Each item shows whether it is a function or a name, in the list's text colour.
  const QColor ink = list.palette().color(QPalette::Text);
  for (int i = 0; i < list.count(); ++i) {
    SCOPED_TRACE(list.item(i)->text().toStdString());
    const bool function = list.item(i)->text() != u"Sumlist"_qs;
    EXPECT_EQ(
        list.item(i)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
        dxSpreadSheetAutoCompleteGlyphImage(function, ink));
  }
  Type(u"mli"_qs);  // =sumli: only the name is left
  ASSERT_EQ(list.count(), 1);
  EXPECT_TRUE(Widget->InplaceEdit().DescriptionHint().isEmpty());  // names have no description
  Press(Qt::Key_Tab);
  EXPECT_EQ(EditorText(), u"=Sumlist");  // no bracket after a name
  Type(u"+su"_qs);
  Type(u"m"_qs);
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.currentItem()->text(), u"SUM"_qs);
  EXPECT_FALSE(Widget->InplaceEdit().DescriptionHint().isEmpty());
  Press(Qt::Key_Escape);
  Book.OptionsBehavior().FormulaAutoCompleteShowHint = false;
  Type(u"m"_qs);
  Press(Qt::Key_Backspace);
  ASSERT_TRUE(list.isVisible());
  EXPECT_TRUE(Widget->InplaceEdit().DescriptionHint().isEmpty());
  Book.OptionsBehavior().FormulaAutoComplete = false;
  Type(u"+av"_qs);
  EXPECT_FALSE(list.isVisible());
}

TEST_F(TSpreadSheetWidgetEditingTest, AltEnterBreaksTheLineAndCtrlEnterCommitsInPlace) {
  Sheet().Selection().SetFocused(2, 1);
  Type(u"ab"_qs);
  Press(Qt::Key_Return, Qt::AltModifier);
  Type(u"cd"_qs);
  EXPECT_TRUE(Editing().IsEditing());
  EXPECT_EQ(EditorText(), u"ab\ncd");
  Press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(Editing().IsEditing());
  EXPECT_EQ(Cell(2, 1)->AsString(), u"ab\ncd");
  EXPECT_EQ(Sheet().Selection().FocusedRow(), 2);  // Ctrl+Enter leaves the focus on the cell
  // The row grew to show both lines, and the editor opens again taller than one row.
  Press(Qt::Key_F2);
  const TRect cell = Widget->Control().ActiveViewInfo()->GetCellBounds(2, 1);
  const int32_t oneRow = Sheet().Rows().DefaultSize();
  EXPECT_GT(cell.Height(), 3 * oneRow / 2);
  EXPECT_GT(Widget->InplaceEdit().height(), oneRow);
  Press(Qt::Key_Escape);
}

TEST_F(TSpreadSheetWidgetEditingTest, TheEditorWidensAsALongTextIsTyped) {
  Sheet().Selection().SetFocused(1, 1);
  Type(u"x"_qs);
  const int width = Widget->InplaceEdit().width();
  Type(u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"_qs);
  EXPECT_GT(Widget->InplaceEdit().width(), width);
  EXPECT_EQ(Widget->InplaceEdit().x(), Widget->Control().ActiveViewInfo()->GetCellBounds(1, 1).Left + 1);
  Press(Qt::Key_Escape);
}

// The sheet window repaints, for a key in the editor, only what the editor grew over or left:
// never the whole sheet, and nothing at all while the editor keeps its size.
TEST_F(TSpreadSheetWidgetEditingTest, KeysInTheEditorRepaintOnlyWhatTheEditorChanged) {
  struct TPaintRecorder : QObject {
    std::vector<QRect> Rects;
    bool eventFilter(QObject*, QEvent* AEvent) override {
      if (AEvent->type() == QEvent::Paint) Rects.push_back(static_cast<QPaintEvent*>(AEvent)->rect());
      return false;
    }
  } recorder;
  Sheet().CreateCell(1, 5)->SetAsFloat(7);  // the editor stops growing before F2
  for (int32_t row = 3; row < 13; ++row)
    for (int32_t column = 0; column < 8; ++column) Sheet().CreateCell(row, column)->SetAsFloat(row + column);
  // What each paint draws: the cells' drawing stages, counted.
  int32_t drawn = 0;
  Widget->Control().OnCustomDrawTableViewCell =
      [&](TdxSpreadSheetControl&, TdxSpreadSheetTableView&, platform::Canvas&,
          TdxSpreadSheetTableViewCustomDataCellViewInfo&, bool&) { ++drawn; };
  Sheet().Selection().SetFocused(1, 1);
  Type(u"x"_qs);
  ASSERT_TRUE(Editing().IsEditing());
  QApplication::processEvents();
  Widget->installEventFilter(&recorder);
  QRect reach = Widget->InplaceEdit().geometry();
  const auto key = [&](const std::function<void()>& AKey) {
    recorder.Rects.clear();
    drawn = 0;
    AKey();
    reach = reach.united(Widget->InplaceEdit().geometry());
    QApplication::processEvents();
  };
  key([&] { Type(u"y"_qs); });
  EXPECT_TRUE(recorder.Rects.empty());
  const QRect cell = Widget->InplaceEdit().geometry();
  key([&] { Type(u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"_qs); });
  // Growing, the editor covers what it asked for: the window has nothing to paint under it.
  EXPECT_GT(Widget->InplaceEdit().width(), cell.width());
  size_t painted = 0;
  for (int i = 0; i < 43; ++i) {
    key([&] { Press(Qt::Key_Backspace); });
    painted += recorder.Rects.size();
    // The few cells under what the editor uncovered, not the eighty the sheet shows.
    EXPECT_LT(drawn, 2 * 20);
    for (const QRect& r : recorder.Rects) {
      EXPECT_TRUE(reach.adjusted(-2, -2, 2, 2).contains(r)) << r.x() << "," << r.y() << " " << r.width();
      EXPECT_LT(r.width() * r.height(), Widget->width() * Widget->height() / 4);
    }
  }
  EXPECT_EQ(EditorText(), u"x");
  EXPECT_EQ(Widget->InplaceEdit().width(), cell.width());
  EXPECT_GT(painted, 0u);  // shrinking, it uncovered cells that were painted again
  Widget->removeEventFilter(&recorder);
  Widget->Control().OnCustomDrawTableViewCell = nullptr;
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(1, 1)->AsString(), u"x");
}

// Focus leaving the editor for another widget of the window stores the text once the event loop
// has run; the focus going to a menu for a while, or coming back to the sheet itself, leaves the
// edit open.
TEST_F(TSpreadSheetWidgetEditingTest, TheEditEndsWhenTheFocusGoesElsewhere) {
  QWidget window;
  QLineEdit other(&window);
  Widget->setParent(&window);
  struct TGiveBack {
    TdxSpreadSheetWidget* Sheet;
    ~TGiveBack() { Sheet->setParent(nullptr); }  // the fixture owns the sheet widget
  } giveBack{Widget.get()};
  Widget->setGeometry(0, 30, 640, 400);
  window.resize(640, 440);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  if (QApplication::activeWindow() != &window) GTEST_SKIP() << "the platform does not activate windows";

  struct TCase {
    const char* Name;
    std::function<void()> MoveFocus;
    bool Ends;
  } const cases[] = {
      {"another widget by mouse", [&] { other.setFocus(Qt::MouseFocusReason); }, true},
      {"another widget by Tab", [&] { other.setFocus(Qt::TabFocusReason); }, true},
      {"the sheet itself", [&] { Widget->setFocus(Qt::MouseFocusReason); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Widget->setFocus();
    Sheet().Selection().SetFocused(4, 2);
    Sheet().CreateCell(4, 2)->SetAsString(u"old");
    Type(u"new"_qs);
    ASSERT_TRUE(Editing().IsEditing());
    ASSERT_EQ(QApplication::focusWidget(), &Widget->InplaceEdit());
    c.MoveFocus();
    EXPECT_TRUE(Editing().IsEditing());  // nothing ends inside the focus change itself
    QApplication::processEvents();
    EXPECT_EQ(Editing().IsEditing(), !c.Ends);
    if (Editing().IsEditing()) Press(Qt::Key_Escape);
    EXPECT_EQ(Cell(4, 2)->AsString(), c.Ends ? u"new" : u"old");
    EXPECT_EQ(Sheet().Selection().FocusedRow(), 4);  // the focus stays on the edited cell
  }
  // A synthetic loss to a popup keeps the edit.
  Widget->setFocus();
  Type(u"z"_qs);
  ASSERT_TRUE(Editing().IsEditing());
  QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(&Widget->InplaceEdit(), &toPopup);
  QApplication::processEvents();
  EXPECT_TRUE(Editing().IsEditing());
  Press(Qt::Key_Escape);
  EXPECT_TRUE(Errors.empty());
}

// Text from an input method opens the editor over the focused cell like a typed character: a
// composition opens it empty, the committed text lands in it and Enter stores it.
TEST_F(TSpreadSheetWidgetEditingTest, InputMethodTextOpensTheEditor) {
  EXPECT_TRUE(Widget->testAttribute(Qt::WA_InputMethodEnabled));
  Sheet().Selection().SetFocused(2, 3);
  Sheet().CreateCell(2, 3)->SetAsFloat(7);
  QInputMethodEvent composing(u"にほ"_qs, {});
  QApplication::sendEvent(Widget.get(), &composing);
  ASSERT_TRUE(Editing().IsEditing());
  EXPECT_TRUE(Editing().ReplacementMode());
  EXPECT_EQ(EditorText(), u"");  // the cell's 7 is replaced
  QInputMethodEvent committed;
  committed.setCommitString(u"日本"_qs);
  QApplication::sendEvent(Target(), &committed);
  EXPECT_EQ(EditorText(), u"日本");
  Press(Qt::Key_Return);
  EXPECT_FALSE(Editing().IsEditing());
  EXPECT_EQ(Cell(2, 3)->AsString(), u"日本");
  // A commit without a composition goes the same way; an empty event opens nothing.
  QInputMethodEvent nothing;
  QApplication::sendEvent(Widget.get(), &nothing);
  EXPECT_FALSE(Editing().IsEditing());
  QInputMethodEvent direct;
  direct.setCommitString(u"é"_qs);
  QApplication::sendEvent(Widget.get(), &direct);
  ASSERT_TRUE(Editing().IsEditing());
  EXPECT_EQ(EditorText(), u"é");
  Press(Qt::Key_Escape);
  EXPECT_TRUE(Errors.empty());
}

}  // namespace

namespace {

// A double click opens the editor on the cell's content with the caret at the clicked character;
// the press before it has focused the cell.
TEST_F(TSpreadSheetWidgetEditingTest, DoubleClickingACellPutsTheCaretUnderThePointer) {
  Sheet().CreateCell(3, 1)->SetAsString(u"abcdefgh");
  TdxSpreadSheetTableViewInfo* layout = Widget->Control().ActiveViewInfo();
  layout->Validate();
  const TRect cell = layout->GetCellBounds(3, 1);
  const QPointF start(cell.Left + 2, (cell.Top + cell.Bottom) / 2.0);
  const QPointF far(cell.Right - 3, (cell.Top + cell.Bottom) / 2.0);
  int caretAtStart = -1;
  for (const QPointF& at : {start, far}) {
    QMouseEvent press(QEvent::MouseButtonPress, at, Widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &twice);
    ASSERT_TRUE(Editing().IsEditing());
    EXPECT_EQ(EditorText(), u"abcdefgh");
    EXPECT_FALSE(Editing().ReplacementMode());
    if (caretAtStart < 0) {
      caretAtStart = Widget->InplaceEdit().cursorPosition();
      EXPECT_LE(caretAtStart, 1);
    } else {
      EXPECT_GT(Widget->InplaceEdit().cursorPosition(), caretAtStart);
    }
    Press(Qt::Key_Escape);
  }
}

// Typing a formula, a click on a cell after an operator writes its reference and keeps the edit
// open; the reference's frame then drags it; Enter stores the result.
TEST_F(TSpreadSheetWidgetEditingTest, ClicksOnTheSheetPickAndMoveTheFormulasReferences) {
  Sheet().CreateCell(2, 1)->SetAsFloat(5);
  Sheet().CreateCell(2, 3)->SetAsFloat(7);
  Type(QStringLiteral("=1+"));
  ASSERT_TRUE(Editing().IsEditing());
  TdxSpreadSheetTableViewInfo* layout = Widget->Control().ActiveViewInfo();
  layout->Validate();
  const auto click = [&](const QPointF& AAt, QEvent::Type AType, Qt::MouseButtons AButtons) {
    QMouseEvent event(AType, AAt, Widget->mapToGlobal(AAt), Qt::LeftButton, AButtons, Qt::NoModifier);
    QApplication::sendEvent(Widget.get(), &event);
  };
  const TRect b3 = layout->GetCellBounds(2, 1);
  const QPointF b3Centre((b3.Left + b3.Right) / 2.0, (b3.Top + b3.Bottom) / 2.0);
  click(b3Centre, QEvent::MouseButtonPress, Qt::LeftButton);
  click(b3Centre, QEvent::MouseButtonRelease, Qt::NoButton);
  ASSERT_TRUE(Editing().IsEditing());
  EXPECT_EQ(EditorText(), u"=1+B3");

  // The frame's left edge, level with the cell's middle, moves it two columns right.
  const TRect d3 = layout->GetCellBounds(2, 3);
  const QPointF edge(b3.Left, (b3.Top + b3.Bottom) / 2.0);
  const QPointF d3Centre((d3.Left + d3.Right) / 2.0, (d3.Top + d3.Bottom) / 2.0);
  click(edge, QEvent::MouseButtonPress, Qt::LeftButton);
  click(d3Centre, QEvent::MouseMove, Qt::LeftButton);
  click(d3Centre, QEvent::MouseButtonRelease, Qt::NoButton);
  ASSERT_TRUE(Editing().IsEditing());
  EXPECT_EQ(EditorText(), u"=1+D3");
  Press(Qt::Key_Return);
  ASSERT_NE(Cell(0, 0), nullptr);
  EXPECT_EQ(Cell(0, 0)->AsFloat(), 8);
}

}  // namespace
