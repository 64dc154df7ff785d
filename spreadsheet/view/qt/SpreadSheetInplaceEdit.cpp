#include "spreadsheet/view/qt/SpreadSheetInplaceEdit.h"

#include <QKeyEvent>

#include "spreadsheet/view/qt/SpreadSheetWidget.h"

TdxSpreadSheetInplaceEdit::TdxSpreadSheetInplaceEdit(TdxSpreadSheetWidget* AOwner)
    : QLineEdit(AOwner), FOwner(AOwner) {
  setFrame(false);
  hide();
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
  if (FOwner->EditorKeyPress(AEvent)) {
    AEvent->accept();
    return;
  }
  QLineEdit::keyPressEvent(AEvent);
}
