#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"

#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>

#include "spreadsheet/view/qt/SpreadSheetWidget.h"

TdxSpreadSheetInplaceEdit::TdxSpreadSheetInplaceEdit(TdxSpreadSheetWidget* AOwner)
    : QLineEdit(AOwner), FOwner(AOwner), FAutoComplete(new QListWidget(AOwner)) {
  setFrame(false);
  hide();
  FAutoComplete->hide();
  FAutoComplete->setFocusPolicy(Qt::NoFocus);
  connect(this, &QLineEdit::textEdited, this, [this] { UpdateAutoComplete(); });
  connect(FAutoComplete, &QListWidget::itemClicked, this, [this] { InsertSuggestion(); });
}

void TdxSpreadSheetInplaceEdit::UpdateAutoComplete() {
  if (!isVisible()) return HideAutoComplete();
  String word;
  const std::vector<String> names =
      TdxSpreadSheetTableViewEditingController::AutoCompleteSuggestions(EditorText(), cursorPosition(), word);
  if (names.empty()) return HideAutoComplete();
  FSearchText = word;
  FAutoComplete->clear();
  for (const String& name : names) FAutoComplete->addItem(QString::fromStdU16String(name));
  FAutoComplete->setCurrentRow(0);
  const int rows = std::min(static_cast<int>(names.size()), 8);
  const int height = FAutoComplete->sizeHintForRow(0) * rows + 2 * FAutoComplete->frameWidth();
  FAutoComplete->setGeometry(x(), y() + this->height(), std::max(width(), 160), height);
  FAutoComplete->show();
  FAutoComplete->raise();
}

void TdxSpreadSheetInplaceEdit::HideAutoComplete() {
  FAutoComplete->hide();
  FAutoComplete->clear();
  FSearchText.clear();
}

bool TdxSpreadSheetInplaceEdit::InsertSuggestion() {
  QListWidgetItem* item = FAutoComplete->currentItem();
  if (!FAutoComplete->isVisible() || item == nullptr) return false;
  const int caret = cursorPosition();
  const int start = std::max(caret - static_cast<int>(FSearchText.size()), 0);
  QString value = text();
  const QString inserted = item->text() + u'(';
  value.replace(start, caret - start, inserted);
  setText(value);
  setCursorPosition(start + static_cast<int>(inserted.size()));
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
      const int step = AEvent->key() == Qt::Key_Up ? -1 : 1;
      FAutoComplete->setCurrentRow(
          std::clamp(FAutoComplete->currentRow() + step, 0, FAutoComplete->count() - 1));
      return true;
    }
    default:
      return false;
  }
}

String TdxSpreadSheetInplaceEdit::EditorText() const { return text().toStdU16String(); }

void TdxSpreadSheetInplaceEdit::SetEditorText(const String& AText) {
  setText(QString::fromStdU16String(AText));
  setCursorPosition(static_cast<int>(text().size()));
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
  return QLineEdit::event(AEvent);
}

void TdxSpreadSheetInplaceEdit::keyPressEvent(QKeyEvent* AEvent) {
  if (AutoCompleteKey(AEvent) || FOwner->EditorKeyPress(AEvent)) {
    AEvent->accept();
    return;
  }
  QLineEdit::keyPressEvent(AEvent);
}
