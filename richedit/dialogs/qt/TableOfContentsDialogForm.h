#pragma once

#include "richedit/dialogs/TableOfContentsFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QCheckBox;
class QSpinBox;

// "Table of Contents": page numbers, their alignment, hyperlinks and the levels shown, with a
// preview of such a table; OK rewrites the field's switches and regenerates it.
class TdxRichEditTableOfContentsForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditTableOfContentsForm(QWidget* AOwner, const TdxTOCFormControllerParameters& AParameters,
                                 TdxRichEditDocumentUnit AUnit);
  TdxTableOfContentsFormController* Controller() const {
    return static_cast<TdxTableOfContentsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QCheckBox* ShowPageNumbersBox() const { return FShowPageNumbers; }
  QCheckBox* RightAlignBox() const { return FRightAlign; }
  QCheckBox* HyperlinksBox() const { return FHyperlinks; }
  QSpinBox* LevelsEdit() const { return FLevels; }
  QWidget* Preview() const { return FPreview; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  QLabel* FPreviewLabel;
  QWidget* FPreview;
  QCheckBox* FShowPageNumbers;
  QCheckBox* FRightAlign;
  QCheckBox* FHyperlinks;
  QLabel* FLevelsLabel;
  QSpinBox* FLevels;
};

// Installs the form for the Edit Table of Contents command.
void RegisterTableOfContentsForm(std::function<TdxRichEditDocumentUnit()> AUnit);
