#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TdxCustomSpreadSheet;

// Lists the hidden sheets; OK shows the chosen one and makes it active.
class TdxSpreadSheetUnhideSheetDialogForm : public QDialog {
 public:
  TdxSpreadSheetUnhideSheetDialogForm(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AOwner);

  QListWidget& lbHiddenSheets() const { return *FHiddenSheets; }
  QPushButton& btnOk() const { return *FOK; }
  // Makes the selected item's sheet visible and active; nothing without a selection.
  void Apply();

 private:
  TdxCustomSpreadSheet& FSpreadSheet;
  QListWidget* FHiddenSheets;
  QPushButton* FOK;
};

void ShowUnhideSheetDialog(TdxCustomSpreadSheet& ASpreadSheet, QWidget* AOwner);
