#pragma once

#include <QLineEdit>

#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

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

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool event(QEvent* AEvent) override;

 private:
  TdxSpreadSheetWidget* FOwner;  // the parent
};
