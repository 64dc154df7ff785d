#pragma once

#include <QPlainTextEdit>
#include <vector>

#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

class QListWidget;
class TdxSpreadSheetWidget;

// The editor over a cell: a frameless plain-text edit on the sheet's widget, one line unless
// Alt+Enter breaks it. Keys go first to the list of names offered while a formula is typed, then
// to the widget, which lets the editing controller commit, cancel or move; the rest edit the text.
class TdxSpreadSheetInplaceEdit : public QPlainTextEdit, public IdxSpreadSheetInplaceEditor {
 public:
  explicit TdxSpreadSheetInplaceEdit(TdxSpreadSheetWidget* AOwner);

  String EditorText() const override;
  void SetEditorText(const String& AText) override;
  void ShowEditor(const TRect& ABounds) override;
  void HideEditor() override;
  int32_t CaretPosition() const override { return cursorPosition(); }
  void SetCaretPosition(int32_t APosition) override { setCursorPosition(APosition); }

  // The text and the caret as a line edit reports them (a line break is "\n").
  QString text() const { return toPlainText(); }
  int cursorPosition() const { return textCursor().position(); }
  void setCursorPosition(int APosition);

  // The defined names and functions offered for the word being typed in a formula; hidden when
  // none fit. The selected function's description shows beside it.
  QListWidget& AutoComplete() const { return *FAutoComplete; }
  // The description shown beside the list; empty when none is shown.
  QString DescriptionHint() const { return FDescription; }

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool event(QEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;

 private:
  void TextChanged();
  void UpdateAutoComplete();
  void HideAutoComplete();
  void ShowDescription();
  // Replaces the word before the caret by the selected name (a function with its opening bracket).
  bool InsertSuggestion();
  bool AutoCompleteKey(QKeyEvent* AEvent);

  TdxSpreadSheetWidget* FOwner;  // the parent
  QListWidget* FAutoComplete;    // a child of the owner, beside the editor
  std::vector<TdxSpreadSheetAutoCompleteItem> FItems;
  String FSearchText;
  QString FDescription;
  bool FSettingText = false;
};
