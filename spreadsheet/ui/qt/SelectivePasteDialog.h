#pragma once

#include <QDialog>

#include "spreadsheet/ui/SelectivePaste.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

// The Paste Special window over TdxSpreadSheetPasteSpecialDialogState: either the paste options
// (values, formulas, comments, styles or number formatting, skip blanks, column widths) or the
// list of clipboard formats, never both.
class TdxSpreadSheetPasteSpecialDialogForm : public QDialog {
 public:
  explicit TdxSpreadSheetPasteSpecialDialogForm(QWidget* AParent = nullptr);

  // Keeps the workbook, shows the right group, fills the formats list and sets the texts.
  void Setup(TdxCustomSpreadSheet* ASpreadSheet);
  // The controls' states as the paste will read them.
  const TdxSpreadSheetPasteSpecialDialogState& State() const { return FState; }

  QWidget* lgPasteOptions = nullptr;
  QLabel* lbPasteOptions = nullptr;
  QCheckBox* cbValues = nullptr;
  QCheckBox* cbFormulas = nullptr;
  QCheckBox* cbComments = nullptr;
  QCheckBox* cbStyles = nullptr;
  QCheckBox* cbSkipBlanks = nullptr;
  QCheckBox* cbColumnWidths = nullptr;
  QRadioButton* rbAll = nullptr;
  QRadioButton* rbNumberFormatting = nullptr;
  QWidget* lgPasteFormats = nullptr;
  QLabel* liPasteFormat = nullptr;
  QListWidget* lbFormats = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  // Reads the controls into the state and brings the enabled states up to date.
  void UpdateStates();

  TdxSpreadSheetPasteSpecialDialogState FState;
};

// Opens the dialog for the workbook's active sheet and, after OK, pastes in one undo step under
// the busy cursor. An error of the paste (a target that does not fit) reaches the caller after
// the dialog is gone.
void ShowPasteSpecialDialog(TdxCustomSpreadSheet* ASpreadSheet, QWidget* AParent = nullptr);
