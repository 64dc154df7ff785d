#pragma once

#include <QTextEdit>
#include <functional>
#include <vector>

#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

class QListWidget;
class TdxSpreadSheetWidget;

// The editor over a cell: a frameless text edit on the sheet's widget, one line unless Alt+Enter
// breaks it. Text that is no formula is edited as runs of character looks (the cell's runs, or the
// cell's font), so that the font commands and Ctrl+B, Ctrl+I and Ctrl+U act on the selected
// characters; a formula is plain text. Keys go first to the list of names offered while a formula
// is typed, then to the widget, which lets the editing controller commit, cancel or move; the rest
// edit the text. Enter, Tab and the formatting shortcuts never reach the text; the keypad's decimal
// key types the workbook's separator. The focus going to another widget of the window commits the
// edit once the event loop has run; another window or a menu taking it leaves the edit open.
class TdxSpreadSheetInplaceEdit : public QTextEdit, public IdxSpreadSheetInplaceEditor {
 public:
  explicit TdxSpreadSheetInplaceEdit(TdxSpreadSheetWidget* AOwner);

  String EditorText() const override;
  void SetEditorText(const String& AText) override;
  void ShowEditor(const TRect& ABounds) override;
  void HideEditor() override;
  int32_t CaretPosition() const override { return cursorPosition(); }
  void SetCaretPosition(int32_t APosition) override { setCursorPosition(APosition); }
  void SetEditorFormattedText(const platform::FormattedText& AText,
                              const platform::FormattedTextCharacterProperties& ADefault) override;
  bool EditorFormattedText(platform::FormattedText& AText) const override;

  // Opened with runs: the font commands act on the characters.
  bool IsRichText() const { return FRich; }
  // The look of the first selected character; without a selection, the look typing takes.
  platform::FormattedTextCharacterProperties SelectionProperties() const;
  // AChange applied to the look of each run of the selected characters (so that a size step
  // works per run), or to the look typing takes when nothing is selected. Nothing in plain text.
  void ChangeSelectionProperties(
      const std::function<void(platform::FormattedTextCharacterProperties&)>& AChange);

  // The text and the caret as a line edit reports them (a line break is "\n").
  QString text() const { return toPlainText(); }
  int cursorPosition() const { return textCursor().position(); }
  void setCursorPosition(int APosition);

  // The defined names and functions offered for the word being typed in a formula; hidden when
  // none fit. The selected function's description shows beside it.
  QListWidget& AutoComplete() const { return *FAutoComplete; }
  // The description shown beside the list; empty when none is shown.
  QString DescriptionHint() const { return FDescription; }
  // Where the description's top-left corner goes on the screen.
  QPoint DescriptionPosition() const;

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
  bool FRich = false;
  platform::FormattedTextCharacterProperties FDefault;  // the look of text no run states
};
