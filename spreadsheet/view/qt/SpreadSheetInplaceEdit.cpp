/*
 * Edits a cell's text in a QTextEdit laid over the sheet, either as plain text or as runs of
 * character looks. The setter used last decides the mode through FRich, and FDefault fills in
 * whatever a run or a format leaves unstated. A change by the user passes through TextChanged,
 * which resizes the editor, tells the editing controller and refills the list of suggestions;
 * FSettingText keeps text set by the program out of that path. Keys are offered to the list, then
 * to the owner widget, and what neither takes is handled here or by QTextEdit.
 */
#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <algorithm>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/qt/SpreadSheetMenuGlyphs.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

// The list is a child of the owner and not of the editor, because a child widget is clipped to its
// parent and the list has to show below the editor.
TdxSpreadSheetInplaceEdit::TdxSpreadSheetInplaceEdit(TdxSpreadSheetWidget* AOwner)
    : QTextEdit(AOwner), FOwner(AOwner), FAutoComplete(new QListWidget(AOwner)) {
  setFrameShape(QFrame::NoFrame);
  // No scroll bars and no wrapping: TextChanged enlarges the editor to the controller's bounds
  // instead.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::NoWrap);
  // A paste brings text only: the looks come from where it lands.
  setAcceptRichText(false);
  setTabChangesFocus(false);
  document()->setDocumentMargin(1);
  hide();
  FAutoComplete->hide();
  // The list takes no focus of its own, so the keys keep coming to the editor, and AutoCompleteKey
  // moves the selected row.
  FAutoComplete->setFocusPolicy(Qt::NoFocus);
  connect(this, &QTextEdit::textChanged, this, [this] { TextChanged(); });
  connect(FAutoComplete, &QListWidget::itemClicked, this, [this] { InsertSuggestion(); });
  connect(FAutoComplete, &QListWidget::currentRowChanged, this, [this] { ShowDescription(); });
}

namespace {

using InplaceEditProps = platform::FormattedTextCharacterProperties;

// Writes a look as a Qt format, the inverse of InplaceEditPropsOf. Apart from the automatic colour
// each property is set explicitly, even when it is off, so that reading the format back does not
// fall through to the default: a plain run in a cell with a bold font has to come back plain. A
// font size of zero or less becomes 11 points. A colour whose top byte, the alpha, is zero counts
// as automatic.
QTextCharFormat InplaceEditCharFormat(const InplaceEditProps& AProps) {
  QTextCharFormat format;
  format.setFontFamilies(QStringList{QString::fromStdU16String(AProps.FontName)});
  format.setFontPointSize(AProps.FontSize > 0 ? AProps.FontSize : 11);
  format.setFontWeight(AProps.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(AProps.Italic);
  format.setFontUnderline(AProps.Underline);
  format.setFontStrikeOut(AProps.StrikeOut);
  switch (AProps.Script) {
    case platform::FormattedTextScript::Superscript:
      format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
      break;
    case platform::FormattedTextScript::Subscript:
      format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
      break;
    default:
      format.setVerticalAlignment(QTextCharFormat::AlignNormal);
      break;
  }
  // The automatic colour is the editor's own text colour.
  if ((AProps.Color >> 24) != 0)
    format.setForeground(QColor::fromRgba(AProps.Color));
  else
    format.clearForeground();
  return format;
}

// A format states what the editor set; what it leaves unstated is the default look.
InplaceEditProps InplaceEditPropsOf(const QTextCharFormat& AFormat, const InplaceEditProps& ADefault) {
  InplaceEditProps result = ADefault;
  if (AFormat.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = AFormat.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
      result.FontName = families.front().toStdU16String();
  }
  if (AFormat.hasProperty(QTextFormat::FontPointSize) && AFormat.fontPointSize() > 0)
    result.FontSize = AFormat.fontPointSize();
  // Weights from DemiBold up count as bold, so the Bold that InplaceEditCharFormat writes reads
  // back as true and Normal as false.
  if (AFormat.hasProperty(QTextFormat::FontWeight)) result.Bold = AFormat.fontWeight() >= QFont::DemiBold;
  if (AFormat.hasProperty(QTextFormat::FontItalic)) result.Italic = AFormat.fontItalic();
  // Qt can hold underlining under either of two properties, so the presence of one is enough to
  // override the default.
  if (AFormat.hasProperty(QTextFormat::TextUnderlineStyle) || AFormat.hasProperty(QTextFormat::FontUnderline))
    result.Underline = AFormat.fontUnderline();
  if (AFormat.hasProperty(QTextFormat::FontStrikeOut)) result.StrikeOut = AFormat.fontStrikeOut();
  if (AFormat.hasProperty(QTextFormat::TextVerticalAlignment)) {
    switch (AFormat.verticalAlignment()) {
      case QTextCharFormat::AlignSuperScript:
        result.Script = platform::FormattedTextScript::Superscript;
        break;
      case QTextCharFormat::AlignSubScript:
        result.Script = platform::FormattedTextScript::Subscript;
        break;
      default:
        result.Script = platform::FormattedTextScript::Normal;
        break;
    }
  }
  if (AFormat.hasProperty(QTextFormat::ForegroundBrush)) {
    const QBrush brush = AFormat.foreground();
    result.Color = brush.style() == Qt::NoBrush ? 0u : static_cast<uint32_t>(brush.color().rgba());
  } else {
    // Unlike the other properties, a missing foreground does not mean the default's colour: it is
    // how InplaceEditCharFormat writes the automatic one. Taking ADefault.Color here would turn an
    // automatic run red in a cell whose font is red.
    result.Color = 0;
  }
  return result;
}

}  // namespace

void TdxSpreadSheetInplaceEdit::SetEditorFormattedText(const platform::FormattedText& AText,
                                                       const InplaceEditProps& ADefault) {
  // clear and insertText emit textChanged at once; the flag keeps TextChanged from resizing the
  // editor and asking for suggestions while the text is half filled.
  FSettingText = true;
  FRich = true;
  FDefault = ADefault;
  clear();
  QTextCursor cursor(document());
  const QString text = QString::fromStdU16String(AText.Text);
  // The end of what has been inserted so far. Text between runs, before the first and after the
  // last gets the default look.
  int32_t at = 0;
  auto insert = [&](int32_t AFrom, int32_t ATo, const InplaceEditProps& AProps) {
    if (ATo <= AFrom) return;
    // Line breaks become the editor's paragraphs, which read back as line breaks.
    QString part = text.mid(AFrom, ATo - AFrom);
    // The pair goes first; replacing the lone carriage return first would make two line breaks out
    // of one.
    part.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    part.replace(u'\r', u'\n');
    cursor.insertText(part, InplaceEditCharFormat(AProps));
  };
  for (const platform::FormattedTextRun& run : AText.Runs) {
    // Clamping to the end of the previous run and to the text's length cuts overlaps and overruns.
    // In a text of 10 characters the runs (start 2, length 3) and (start 4, length 4) insert 0 to
    // 2 by default, 2 to 5 with the first look, 5 to 8 with the second and 8 to 10 by default
    // again.
    const int32_t start = std::clamp(run.Start, at, static_cast<int32_t>(text.size()));
    const int32_t end = std::clamp(run.Start + run.Length, start, static_cast<int32_t>(text.size()));
    insert(at, start, ADefault);
    insert(start, end, run.Properties);
    at = end;
  }
  insert(at, static_cast<int32_t>(text.size()), ADefault);
  FSettingText = false;
  moveCursor(QTextCursor::End);
  // Typing at the end takes the look of the last character, or the default in an empty cell.
  if (text.isEmpty()) setCurrentCharFormat(InplaceEditCharFormat(ADefault));
}

bool TdxSpreadSheetInplaceEdit::EditorFormattedText(platform::FormattedText& AText) const {
  // False tells the caller that this is a plain text edit, and AText is left untouched; EditorText
  // gives the text then.
  if (!FRich) return false;
  AText = {};
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin()) {
      // The break between two paragraphs lies in no fragment, so it gets a run of its own of
      // length 1. Paragraphs "ab" and "c" in one look each give the text "ab\nc" with the runs (0,
      // 2), (2, 1) and (3, 1), before Normalize.
      AText.Runs.push_back(
          {static_cast<int32_t>(AText.Text.size()), 1, InplaceEditPropsOf(block.charFormat(), FDefault)});
      AText.Text += u'\n';
    }
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      // The editor's own line separators (Alt+Enter may make them) are line breaks too.
      QString part = fragment.text();
      // One character replaces one character, so the run's length below still matches the text.
      part.replace(QChar::LineSeparator, u'\n');
      AText.Runs.push_back({static_cast<int32_t>(AText.Text.size()), static_cast<int32_t>(part.size()),
                            InplaceEditPropsOf(fragment.charFormat(), FDefault)});
      AText.Text += part.toStdU16String();
    }
  }
  AText.Normalize(FDefault);
  return true;
}

InplaceEditProps TdxSpreadSheetInplaceEdit::SelectionProperties() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return InplaceEditPropsOf(currentCharFormat(), FDefault);
  // The format a cursor reports is the one before its position: one past the selection's start.
  QTextCursor first(document());
  // For a selection from 3 to 6 the cursor stands at 4 and reports the look of character 3, the
  // first one selected.
  first.setPosition(cursor.selectionStart() + 1);
  return InplaceEditPropsOf(first.charFormat(), FDefault);
}

// Works in two passes, first collecting the new look of each selected piece and then applying
// them. Setting a format may split or join fragments, which would upset the block iterators if it
// were done during the walk. Without a selection no text changes; the new look waits in the
// current format for the next typed character.
void TdxSpreadSheetInplaceEdit::ChangeSelectionProperties(
    const std::function<void(InplaceEditProps&)>& AChange) {
  if (!FRich) return;
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) {
    InplaceEditProps props = InplaceEditPropsOf(currentCharFormat(), FDefault);
    AChange(props);
    setCurrentCharFormat(InplaceEditCharFormat(props));
    return;
  }
  const int from = cursor.selectionStart();
  const int to = cursor.selectionEnd();
  // Each character run of the selection keeps what the change leaves alone.
  std::vector<std::pair<std::pair<int, int>, InplaceEditProps>> parts;
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
       block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      // The fragment is cut to the selection: with 3 to 8 selected, a fragment at 5 of length 6
      // gives the piece 5 to 8. Fragments of the first block that end before the selection come
      // out empty and are skipped.
      const int start = std::max(from, fragment.position());
      const int end = std::min(to, fragment.position() + fragment.length());
      if (end <= start) continue;
      InplaceEditProps props = InplaceEditPropsOf(fragment.charFormat(), FDefault);
      AChange(props);
      parts.push_back({{start, end}, props});
    }
  }
  // The edit block makes the changes one step for undo, however many runs there are.
  cursor.beginEditBlock();
  for (const auto& [range, props] : parts) {
    // A cursor of its own, so that the user's selection stays as it is and the next command can
    // act on it again.
    QTextCursor part(document());
    part.setPosition(range.first);
    part.setPosition(range.second, QTextCursor::KeepAnchor);
    part.setCharFormat(InplaceEditCharFormat(props));
  }
  cursor.endEditBlock();
  TextChanged();
}

void TdxSpreadSheetInplaceEdit::setCursorPosition(int APosition) {
  QTextCursor cursor = textCursor();
  // Out of range goes to the nearer end: in a text of 5 characters 12 becomes 5 and -1 becomes 0.
  cursor.setPosition(std::clamp(APosition, 0, static_cast<int>(toPlainText().size())));
  setTextCursor(cursor);
}

// Runs for changes the user makes in a visible editor. The resizing has to come before
// UpdateAutoComplete, which places the list by the editor's position and height.
void TdxSpreadSheetInplaceEdit::TextChanged() {
  if (FSettingText || !isVisible()) return;
  // The editor grows over its neighbours as the text does.
  TdxSpreadSheetTableViewEditingController& editing =
      FOwner->Control().TableViewController().EditingController();
  const TRect r = editing.EditorBounds();
  setGeometry(r.Left, r.Top, r.Width(), r.Height());
  // The frames around the cells the formula refers to follow the typing.
  editing.EditorTextChanged();
  UpdateAutoComplete();
}

void TdxSpreadSheetInplaceEdit::UpdateAutoComplete() {
  TdxCustomSpreadSheet& book = FOwner->SpreadSheet();
  if (!isVisible() || !book.OptionsBehavior().FormulaAutoComplete) return HideAutoComplete();
  // AutoCompleteItems fills in the word it matched. It is kept in FSearchText because
  // InsertSuggestion needs its length to know how much to replace.
  String word;
  FItems = TdxSpreadSheetTableViewEditingController::AutoCompleteItems(book.ActiveSheetAsTable(),
                                                                       EditorText(), cursorPosition(), word);
  if (FItems.empty()) return HideAutoComplete();
  FSearchText = word;
  // Without blocking, clearing the list and choosing a row would emit currentRowChanged and run
  // ShowDescription on a list that is not yet placed. It is called once at the end instead, after
  // show, since it does nothing for a hidden list.
  FAutoComplete->blockSignals(true);
  FAutoComplete->clear();
  const QColor ink = FAutoComplete->palette().color(QPalette::Text);
  for (const TdxSpreadSheetAutoCompleteItem& item : FItems)
    FAutoComplete->addItem(new QListWidgetItem(dxSpreadSheetAutoCompleteGlyph(item.IsFunction, ink),
                                               QString::fromStdU16String(item.Name)));
  FAutoComplete->setCurrentRow(0);
  FAutoComplete->blockSignals(false);
  // Twelve rows at most, placed under the editor from the caret: its left edge there, or in a
  // sheet laid out right to left its right edge, the list then reading right to left.
  const bool mirrored = FOwner->Control().UseRightToLeftAlignment();
  const int rows = std::min(static_cast<int>(FItems.size()), 12);
  // The frame counts at top and bottom, with two pixels to spare: at 18 pixels a row and a frame
  // of 1, five items give 94 and twenty items, cut to twelve rows, give 220.
  const int height = FAutoComplete->sizeHintForRow(0) * rows + 2 * FAutoComplete->frameWidth() + 2;
  // Editor and list share a parent, so the editor's x plus the caret's offset inside it is already
  // in the list's coordinates.
  const int caret = x() + cursorRect().left();
  const int listWidth = std::max(width(), 160);
  FAutoComplete->setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
  FAutoComplete->setGeometry(mirrored ? caret - listWidth : caret, y() + this->height(), listWidth, height);
  FAutoComplete->show();
  FAutoComplete->raise();
  ShowDescription();
}

void TdxSpreadSheetInplaceEdit::ShowDescription() {
  const int row = FAutoComplete->currentRow();
  const bool hints = FOwner->SpreadSheet().OptionsBehavior().FormulaAutoCompleteShowHint;
  // The list may be hidden or have no current row when currentRowChanged arrives, so the row is
  // checked before it indexes FItems.
  if (!FAutoComplete->isVisible() || row < 0 || row >= static_cast<int>(FItems.size()) || !hints ||
      FItems[static_cast<size_t>(row)].Description.empty()) {
    // The tooltip is shared by the whole application; it is hidden just when this editor has put a
    // description there, so that a tip of another widget is left alone.
    if (!FDescription.isEmpty()) QToolTip::hideText();
    FDescription.clear();
    return;
  }
  // Stored before the call below, because DescriptionPosition measures FDescription.
  FDescription = QString::fromStdU16String(FItems[static_cast<size_t>(row)].Description);
  // Beside the list at the selected item: on the side the sheet reads towards when the screen
  // has room there for the whole text, or at least as much as on the other side; else on the
  // other side.
  QToolTip::showText(DescriptionPosition(), FDescription, FAutoComplete);
}

QPoint TdxSpreadSheetInplaceEdit::DescriptionPosition() const {
  const bool mirrored = FOwner->Control().UseRightToLeftAlignment();
  const QRect item = FAutoComplete->visualItemRect(FAutoComplete->currentItem());
  // The list's bounds on the screen, widened by 3 pixels each side, at the selected item's top.
  const QPoint topLeft = FAutoComplete->mapToGlobal(QPoint(0, item.top()));
  const QRect list(topLeft - QPoint(3, 0), QSize(FAutoComplete->width() + 6, item.height()));
  const QScreen* screen = FAutoComplete->screen();
  // Without a screen a large rectangle stands in, which leaves ample room on the right.
  const QRect monitor = screen != nullptr ? screen->geometry() : QRect(list.topLeft(), QSize(65535, 65535));
  const int needed = QFontMetrics(QToolTip::font()).boundingRect(FDescription).width() + 8;
  const int roomRight = monitor.right() - list.right();
  const int roomLeft = list.left() - monitor.left();
  // With a monitor from 0 to 1919, a widened list from 1600 to 1799 and 200 pixels needed, the
  // right has 120 and the left 1600. Read left to right, 120 is less than both 200 and 1600, so
  // the text goes left, at 1600 - 200 = 1400. The minimum below keeps a text wider than the left
  // room from starting beyond the monitor's edge.
  const bool right = mirrored ? !(roomLeft >= needed || roomLeft >= roomRight)
                              : roomRight >= needed || roomRight >= roomLeft;
  return right ? QPoint(list.right() + 1, list.top())
               : QPoint(list.left() - std::min(needed, roomLeft), list.top());
}

void TdxSpreadSheetInplaceEdit::HideAutoComplete() {
  // Hidden before it is cleared, so that a currentRowChanged sent by the clearing finds an
  // invisible list and shows no description.
  FAutoComplete->hide();
  FAutoComplete->clear();
  FItems.clear();
  FSearchText.clear();
  if (!FDescription.isEmpty()) QToolTip::hideText();
  FDescription.clear();
}

bool TdxSpreadSheetInplaceEdit::InsertSuggestion() {
  const int row = FAutoComplete->currentRow();
  if (!FAutoComplete->isVisible() || row < 0 || row >= static_cast<int>(FItems.size())) return false;
  // A copy, since HideAutoComplete empties FItems before the name has been used for the last time.
  const TdxSpreadSheetAutoCompleteItem item = FItems[static_cast<size_t>(row)];
  QTextCursor cursor = textCursor();
  const int caret = cursor.position();
  // Selects the typed word so that insertText replaces it: in "=1+SU" with the caret at 5 and the
  // word "SU", positions 3 to 5 are replaced and a function SUM gives "=1+SUM(".
  cursor.setPosition(std::max(caret - static_cast<int>(FSearchText.size()), 0), QTextCursor::MoveAnchor);
  cursor.setPosition(caret, QTextCursor::KeepAnchor);
  QString inserted = QString::fromStdU16String(item.Name);
  if (item.IsFunction) inserted += u'(';
  HideAutoComplete();
  cursor.insertText(inserted);
  setTextCursor(cursor);
  // The insertion emits textChanged, which may have filled and opened the list again for the new
  // text; this closes it.
  HideAutoComplete();
  return true;
}

// True means that the list has used the key. Escape closes just the list here, so it takes a
// second Escape to reach the owner; Enter is not among the list's keys and goes on to the owner
// even while the list is open.
bool TdxSpreadSheetInplaceEdit::AutoCompleteKey(QKeyEvent* AEvent) {
  if (!FAutoComplete->isVisible()) return false;
  switch (AEvent->key()) {
    case Qt::Key_Tab:
      return InsertSuggestion();
    case Qt::Key_Escape:
      HideAutoComplete();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // The list does not wrap around.
      const int step = AEvent->key() == Qt::Key_Up ? -1 : 1;
      // A changed row emits currentRowChanged, by which the description follows the selection.
      FAutoComplete->setCurrentRow(
          std::clamp(FAutoComplete->currentRow() + step, 0, FAutoComplete->count() - 1));
      return true;
    }
    default:
      return false;
  }
}

String TdxSpreadSheetInplaceEdit::EditorText() const { return toPlainText().toStdU16String(); }

void TdxSpreadSheetInplaceEdit::SetEditorText(const String& AText) {
  FSettingText = true;
  // From here on EditorFormattedText refuses and the font commands do nothing, until
  // SetEditorFormattedText opens the next rich edit.
  FRich = false;
  // No look of an earlier rich edit stays behind in plain text.
  clear();
  setCurrentCharFormat(QTextCharFormat());
  setPlainText(QString::fromStdU16String(AText));
  FSettingText = false;
  moveCursor(QTextCursor::End);
}

void TdxSpreadSheetInplaceEdit::ShowEditor(const TRect& ABounds) {
  setGeometry(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height());
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
}

void TdxSpreadSheetInplaceEdit::HideEditor() {
  HideAutoComplete();
  // Asked before hide, because a hidden widget loses the focus. The owner gets it back just when
  // the editor had it, so a focus that has already moved elsewhere is not pulled back.
  const bool hadFocus = hasFocus();
  hide();
  if (hadFocus) FOwner->setFocus(Qt::OtherFocusReason);
}

bool TdxSpreadSheetInplaceEdit::event(QEvent* AEvent) {
  // Tab ends the edit and moves inside the selection rather than to the next widget.
  if (AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QTextEdit::event(AEvent);
}

void TdxSpreadSheetInplaceEdit::keyPressEvent(QKeyEvent* AEvent) {
  // The keypad bit is masked out, so that Alt with the keypad's Enter, which carries it, still
  // equals AltModifier below.
  const Qt::KeyboardModifiers modifiers =
      AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = AEvent->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (AutoCompleteKey(AEvent)) {
    AEvent->accept();
    return;
  }
  // Handled before the owner is asked, so that the owner does not get this Enter as a key of the
  // edit.
  if (enter && modifiers == Qt::AltModifier) {
    textCursor().insertText(QStringLiteral("\n"));
    AEvent->accept();
    return;
  }
  if (FOwner->EditorKeyPress(AEvent)) {
    AEvent->accept();
    return;
  }
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  // Ctrl+B, Ctrl+I and Ctrl+U toggle the look of the selected characters of rich text: on when the
  // first of them lacks it, off otherwise.
  if (ctrl && (modifiers & (Qt::ShiftModifier | Qt::AltModifier)) == 0 && IsRichText() &&
      !toPlainText().startsWith(u'=') && (key == Qt::Key_B || key == Qt::Key_I || key == Qt::Key_U)) {
    // Taken once, before any run changes, so that the whole selection ends up alike. With a bold
    // "ab" and a plain "cd" selected, Ctrl+B makes both plain; toggling each run by itself would
    // merely swap them.
    const InplaceEditProps first = SelectionProperties();
    ChangeSelectionProperties([&](InplaceEditProps& AProps) {
      if (key == Qt::Key_B) AProps.Bold = !first.Bold;
      if (key == Qt::Key_I) AProps.Italic = !first.Italic;
      if (key == Qt::Key_U) AProps.Underline = !first.Underline;
    });
    AEvent->accept();
    return;
  }
  // Enter never reaches the text, nor do the other shortcuts of formatting (they are the sheet's).
  if (enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
      (ctrl && ((key >= Qt::Key_1 && key <= Qt::Key_5) || key == Qt::Key_E || key == Qt::Key_J ||
                key == Qt::Key_L || key == Qt::Key_R || key == Qt::Key_B || key == Qt::Key_I ||
                key == Qt::Key_U || (key == Qt::Key_A && (modifiers & Qt::ShiftModifier))))) {
    // Ctrl+A without Shift is not in the condition, so it falls through to QTextEdit and selects
    // the text.
    AEvent->accept();
    return;
  }
  // The keypad's decimal key types the workbook's decimal separator.
  if ((AEvent->modifiers() & Qt::KeypadModifier) && (key == Qt::Key_Period || key == Qt::Key_Comma)) {
    // The test above reads the event's own modifiers, as the local copy has lost the keypad bit.
    // Comma is accepted beside the period because the key's code depends on the keyboard layout.
    textCursor().insertText(QString(QChar(FOwner->SpreadSheet().FormatSettings().DecimalSeparator())));
    AEvent->accept();
    return;
  }
  QTextEdit::keyPressEvent(AEvent);
}

void TdxSpreadSheetInplaceEdit::focusOutEvent(QFocusEvent* AEvent) {
  QTextEdit::focusOutEvent(AEvent);
  // Another window or a menu taking the focus for a while leaves the edit open.
  if (AEvent->reason() == Qt::ActiveWindowFocusReason || AEvent->reason() == Qt::PopupFocusReason) return;
  QWidget* focus = QApplication::focusWidget();
  // The owner is tested by itself since a widget is not its own ancestor. With no focused widget
  // in the application the answer is false.
  const bool sameControl = focus != nullptr && (focus == FOwner || FOwner->isAncestorOf(focus));
  FOwner->EditorFocusLost(sameControl);
}
