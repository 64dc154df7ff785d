#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

TdxSpreadSheetInplaceEdit::TdxSpreadSheetInplaceEdit(TdxSpreadSheetWidget* AOwner)
    : QPlainTextEdit(AOwner), FOwner(AOwner), FAutoComplete(new QListWidget(AOwner)) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
  document()->setDocumentMargin(1);
  hide();
  FAutoComplete->hide();
  FAutoComplete->setFocusPolicy(Qt::NoFocus);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
  connect(FAutoComplete, &QListWidget::itemClicked, this, [this] { InsertSuggestion(); });
  connect(FAutoComplete, &QListWidget::currentRowChanged, this, [this] { ShowDescription(); });
}

void TdxSpreadSheetInplaceEdit::setCursorPosition(int APosition) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(std::clamp(APosition, 0, static_cast<int>(toPlainText().size())));
  setTextCursor(cursor);
}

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
  String word;
  FItems = TdxSpreadSheetTableViewEditingController::AutoCompleteItems(book.ActiveSheetAsTable(),
                                                                       EditorText(), cursorPosition(), word);
  if (FItems.empty()) return HideAutoComplete();
  FSearchText = word;
  FAutoComplete->blockSignals(true);
  FAutoComplete->clear();
  for (const TdxSpreadSheetAutoCompleteItem& item : FItems)
    FAutoComplete->addItem(QString::fromStdU16String(item.Name));
  FAutoComplete->setCurrentRow(0);
  FAutoComplete->blockSignals(false);
  // Twelve rows at most, placed under the editor from the caret.
  const int rows = std::min(static_cast<int>(FItems.size()), 12);
  const int height = FAutoComplete->sizeHintForRow(0) * rows + 2 * FAutoComplete->frameWidth() + 2;
  const int caret = x() + cursorRect().left();
  FAutoComplete->setGeometry(caret, y() + this->height(), std::max(width(), 160), height);
  FAutoComplete->show();
  FAutoComplete->raise();
  ShowDescription();
}

void TdxSpreadSheetInplaceEdit::ShowDescription() {
  const int row = FAutoComplete->currentRow();
  const bool hints = FOwner->SpreadSheet().OptionsBehavior().FormulaAutoCompleteShowHint;
  if (!FAutoComplete->isVisible() || row < 0 || row >= static_cast<int>(FItems.size()) || !hints ||
      FItems[static_cast<size_t>(row)].Description.empty()) {
    if (!FDescription.isEmpty()) QToolTip::hideText();
    FDescription.clear();
    return;
  }
  FDescription = QString::fromStdU16String(FItems[static_cast<size_t>(row)].Description);
  // Beside the list at the selected item: right of it, or left when the screen has no room.
  const QRect item = FAutoComplete->visualItemRect(FAutoComplete->currentItem());
  QPoint at = FAutoComplete->mapToGlobal(QPoint(FAutoComplete->width() + 3, item.top()));
  QToolTip::showText(at, FDescription, FAutoComplete);
}

void TdxSpreadSheetInplaceEdit::HideAutoComplete() {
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
  const TdxSpreadSheetAutoCompleteItem item = FItems[static_cast<size_t>(row)];
  QTextCursor cursor = textCursor();
  const int caret = cursor.position();
  cursor.setPosition(std::max(caret - static_cast<int>(FSearchText.size()), 0), QTextCursor::MoveAnchor);
  cursor.setPosition(caret, QTextCursor::KeepAnchor);
  QString inserted = QString::fromStdU16String(item.Name);
  if (item.IsFunction) inserted += u'(';
  HideAutoComplete();
  cursor.insertText(inserted);
  setTextCursor(cursor);
  HideAutoComplete();
  return true;
}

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
  return QPlainTextEdit::event(AEvent);
}

void TdxSpreadSheetInplaceEdit::keyPressEvent(QKeyEvent* AEvent) {
  const Qt::KeyboardModifiers modifiers =
      AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = AEvent->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (AutoCompleteKey(AEvent)) {
    AEvent->accept();
    return;
  }
  if (enter && modifiers == Qt::AltModifier) {
    textCursor().insertText(QStringLiteral("\n"));
    AEvent->accept();
    return;
  }
  if (FOwner->EditorKeyPress(AEvent)) {
    AEvent->accept();
    return;
  }
  // Enter never reaches the text, nor do the shortcuts of formatting (no cell takes rich text
  // here: the toggles have nothing to apply to).
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  if (enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
      (ctrl && ((key >= Qt::Key_1 && key <= Qt::Key_5) || key == Qt::Key_E || key == Qt::Key_J ||
                key == Qt::Key_L || key == Qt::Key_R || key == Qt::Key_B || key == Qt::Key_I ||
                key == Qt::Key_U || (key == Qt::Key_A && (modifiers & Qt::ShiftModifier))))) {
    AEvent->accept();
    return;
  }
  // The keypad's decimal key types the workbook's decimal separator.
  if ((AEvent->modifiers() & Qt::KeypadModifier) && (key == Qt::Key_Period || key == Qt::Key_Comma)) {
    textCursor().insertText(QString(QChar(FOwner->SpreadSheet().FormatSettings().DecimalSeparator())));
    AEvent->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(AEvent);
}

void TdxSpreadSheetInplaceEdit::focusOutEvent(QFocusEvent* AEvent) {
  QPlainTextEdit::focusOutEvent(AEvent);
  // Another window or a menu taking the focus for a while leaves the edit open.
  if (AEvent->reason() == Qt::ActiveWindowFocusReason || AEvent->reason() == Qt::PopupFocusReason) return;
  QWidget* focus = QApplication::focusWidget();
  const bool sameControl = focus != nullptr && (focus == FOwner || FOwner->isAncestorOf(focus));
  FOwner->EditorFocusLost(sameControl);
}
