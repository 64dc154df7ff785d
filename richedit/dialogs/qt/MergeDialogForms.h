#pragma once

#include <memory>
#include <vector>

#include "richedit/dialogs/MergeFormCommands.h"
#include "richedit/dialogs/qt/DialogForm.h"

class IdxRichEditMergeFieldName;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TdxMergeFieldName;

// "Merge Options": all or the selected records, to a new window or a file.
class TdxRichEditMergeOptionsDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditMergeOptionsDialogForm(QWidget* AOwner, TdxMergeOptionsFormControllerParameters& AParameters,
                                    TdxRichEditDocumentUnit AUnit);
  TdxMergeOptionsFormController* Controller() const {
    return static_cast<TdxMergeOptionsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QRadioButton* AllRecordsButton() const { return FMergeAllRecords; }
  QRadioButton* SelectedRecordsButton() const { return FMergeSelectedRecords; }
  QRadioButton* ToWindowButton() const { return FMergeToWindow; }
  QRadioButton* ToFileButton() const { return FMergeToFile; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  TdxMergeOptionsFormControllerParameters& FParameters;
  QLabel* FMergeRecords;
  QRadioButton* FMergeAllRecords;
  QRadioButton* FMergeSelectedRecords;
  QLabel* FMergeTo;
  QRadioButton* FMergeToWindow;
  QRadioButton* FMergeToFile;
};

// "Insert Merge Field": a modeless tool window listing the data source's fields; Insert (or a
// double click) puts a merge field for the chosen one at the caret, as often as the user likes.
// An empty list disables Insert.
class TdxRichEditInsertMergeFieldForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditInsertMergeFieldForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                  TdxRichEditDocumentUnit AUnit);
  ~TdxRichEditInsertMergeFieldForm() override;
  QListWidget* FieldList() const { return FMergeFields; }
  QPushButton* InsertButton() const { return FInsert; }
  QPushButton* CloseButton() const { return FClose; }
  // Fills the list anew from the document's data source.
  void FillList();
  void InsertSelectedField();

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;

 private:
  QLabel* FFieldsLabel;
  QListWidget* FMergeFields;
  QPushButton* FInsert;
  QPushButton* FClose;
  // The names the list shows, as the customize handler left them.
  std::vector<std::shared_ptr<IdxRichEditMergeFieldName>> FDatabaseFieldsNames;
};

// Installs Merge Options and the save dialog of a merge into a file.
void RegisterMergeDialogForms(std::function<TdxRichEditDocumentUnit()> AUnit);
