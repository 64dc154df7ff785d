#pragma once

#include <QLineEdit>

#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

class QListWidget;
class TdxSpreadSheetWidget;

// The editor over a cell: a frameless line edit on the sheet's widget. Keys go first to the
// widget, which lets the editing controller commit, cancel or move; the rest edit the text.
class TdxSpreadSheetInplaceEdit : public QLineEdit, public IdxSpreadSheetInplaceEditor {
 public:
  explicit TdxSpreadSheetInplaceEdit(TdxSpreadSheetWidget* AOwner);

  String EditorText() const override;
  void SetEditorText(const String& AText) override;
  void ShowEditor(const TRect& ABounds) override;
  void HideEditor() override;

  // The list of functions offered for the word being typed in a formula; hidden when none fit.
  QListWidget& AutoComplete() const { return *FAutoComplete; }

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool event(QEvent* AEvent) override;

 private:
  void UpdateAutoComplete();
  void HideAutoComplete();
  // Replaces the word before the caret by the selected function and its opening bracket.
  bool InsertSuggestion();
  bool AutoCompleteKey(QKeyEvent* AEvent);

  TdxSpreadSheetWidget* FOwner;  // the parent
  QListWidget* FAutoComplete;    // a child of the owner, beside the editor
  String FSearchText;
};
