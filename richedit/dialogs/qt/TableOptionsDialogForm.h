#pragma once

#include <array>

#include "richedit/dialogs/TableOptionsFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QCheckBox;

// "Table Options": the default cell margins, the spacing between cells and automatic resizing.
class TdxRichEditTableOptionsDialogForm : public TdxRichEditCustomDialogForm {
 public:
  TdxRichEditTableOptionsDialogForm(QWidget* AOwner,
                                    const TdxTableOptionsFormControllerParameters& AParameters,
                                    TdxRichEditDocumentUnit AUnit);
  TdxTableOptionsFormController* Controller() const {
    return static_cast<TdxTableOptionsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  // Top, bottom, left, right.
  TdxMeasurementSpinEdit* MarginEdit(int32_t AIndex) const { return FMargins[static_cast<size_t>(AIndex)]; }
  TdxMeasurementSpinEdit* SpacingEdit() const { return FSpacing; }
  QCheckBox* AllowSpacingBox() const { return FAllowSpacing; }
  QCheckBox* ResizeBox() const { return FResize; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  std::optional<int32_t>& MarginValue(size_t AIndex) const;

  QLabel* FMarginsLabel;
  std::array<QLabel*, 4> FMarginLabels{};
  std::array<TdxMeasurementSpinEdit*, 4> FMargins{};
  QLabel* FSpacingLabel;
  QCheckBox* FAllowSpacing;
  TdxMeasurementSpinEdit* FSpacing;
  QLabel* FOptionsLabel;
  QCheckBox* FResize;
};
