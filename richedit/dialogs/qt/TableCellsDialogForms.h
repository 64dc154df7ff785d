#pragma once

#include <array>
#include <functional>

#include "richedit/dialogs/TableCellsFormControllers.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Insert Table": columns and rows; each edit is checked as it changes and only valid counts are
// kept; OK closes with the last valid ones.
class TdxRichEditInsertTableForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditInsertTableForm(QWidget* AOwner, IdxRichEditControl* AControl,
                             TdxCreateTableParameters& AParameters, TdxRichEditDocumentUnit AUnit);
  TdxInsertTableFormController* Controller() const {
    return static_cast<TdxInsertTableFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QLineEdit* ColumnsEdit() const { return FColumns; }
  QLineEdit* RowsEdit() const { return FRows; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  QLabel* FTableSize;
  QLabel* FColumnsLabel;
  QLineEdit* FColumns;
  QLabel* FRowsLabel;
  QLineEdit* FRows;
};

// "Split Cells": columns, rows (a divisor of the merged rows when the cells are merged first) and
// the merge box; OK is refused while the rows are not allowed.
class TdxRichEditSplitTableCellsDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditSplitTableCellsDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                       TdxSplitTableCellsParameters& AParameters,
                                       TdxRichEditDocumentUnit AUnit);
  TdxSplitTableCellsFormController* Controller() const {
    return static_cast<TdxSplitTableCellsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QLineEdit* ColumnsEdit() const { return FColumns; }
  QLineEdit* RowsEdit() const { return FRows; }
  QCheckBox* MergeBox() const { return FMerge; }
  bool IsRowsCountValid() const { return FIsRowsCountValid; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;
  void showEvent(QShowEvent* AEvent) override;

 private:
  void RowsChanged();
  void ColumnsChanged();
  void MergeClicked();
  void CheckDivisor();

  QLabel* FColumnsLabel;
  QLineEdit* FColumns;
  QLabel* FRowsLabel;
  QLineEdit* FRows;
  QCheckBox* FMerge;
  bool FIsRowsCountValid = true;
  bool FUseMessage = false;  // the divisor message is shown once the form is on screen
};

// "Insert Cells" and "Delete Cells": four choices; a double click on one closes with it.
class TdxRichEditCustomInsertDeleteTableCellsDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxInsertDeleteTableCellsFormController* Controller() const {
    return static_cast<TdxInsertDeleteTableCellsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  TdxTableCellOperation CellOperation() const;
  void SetCellOperation(TdxTableCellOperation AValue);
  QRadioButton* OperationButton(TdxTableCellOperation AOperation) const {
    return FOperations[static_cast<size_t>(AOperation)];
  }

 protected:
  TdxRichEditCustomInsertDeleteTableCellsDialogForm(QWidget* AOwner, bool AInsert);
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private:
  bool FInsert;
  std::array<QRadioButton*, 4> FOperations{};
};

class TdxRichEditInsertTableCellsDialogForm : public TdxRichEditCustomInsertDeleteTableCellsDialogForm {
 public:
  TdxRichEditInsertTableCellsDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                        TdxTableCellsParameters& AParameters, TdxRichEditDocumentUnit AUnit);
};

class TdxRichEditDeleteTableCellsDialogForm : public TdxRichEditCustomInsertDeleteTableCellsDialogForm {
 public:
  TdxRichEditDeleteTableCellsDialogForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                        TdxTableCellsParameters& AParameters, TdxRichEditDocumentUnit AUnit);
};

// Installs the table dialogs (insert table, split, insert and delete cells, borders and shading)
// as what their commands show.
void RegisterTableDialogForms(std::function<TdxRichEditDocumentUnit()> AUnit);
