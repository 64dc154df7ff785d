#pragma once

#include <array>

#include "richedit/dialogs/TableOptionsFormController.h"
#include "richedit/dialogs/qt/DialogForm.h"

class QBoxLayout;
class QCheckBox;

// The four margin edits that Table Options and Cell Options share: top and bottom on the left,
// left and right on the right.
class TdxRichEditCustomTableOptionsDialogForm : public TdxRichEditCustomDialogForm {
 public:
  explicit TdxRichEditCustomTableOptionsDialogForm(QWidget* AOwner) : TdxRichEditCustomDialogForm(AOwner) {}
  // Top, bottom, left, right.
  TdxMeasurementSpinEdit* MarginEdit(int32_t AIndex) const { return FMargins[static_cast<size_t>(AIndex)]; }

 protected:
  void CreateMarginEdits(QBoxLayout* ALayout);
  void LocalizeMargins(const platform::ResourceString& ACaption);
  void InitializeMargins();
  void ShowMargins();
  bool ValidateMargins();
  void EnableMargins(bool AEnabled);
  // The controller's value of a margin, in the edits' order.
  virtual std::optional<int32_t>& MarginValue(size_t AIndex) const = 0;

 private:
  QLabel* FMarginsLabel = nullptr;
  std::array<QLabel*, 4> FMarginLabels{};
  std::array<TdxMeasurementSpinEdit*, 4> FMargins{};
};

// "Table Options": the default cell margins, the spacing between cells and automatic resizing.
class TdxRichEditTableOptionsDialogForm : public TdxRichEditCustomTableOptionsDialogForm {
 public:
  TdxRichEditTableOptionsDialogForm(QWidget* AOwner,
                                    const TdxTableOptionsFormControllerParameters& AParameters,
                                    TdxRichEditDocumentUnit AUnit);
  TdxTableOptionsFormController* Controller() const {
    return static_cast<TdxTableOptionsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  TdxMeasurementSpinEdit* SpacingEdit() const { return FSpacing; }
  QCheckBox* AllowSpacingBox() const { return FAllowSpacing; }
  QCheckBox* ResizeBox() const { return FResize; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  std::optional<int32_t>& MarginValue(size_t AIndex) const override;

  QLabel* FSpacingLabel;
  QCheckBox* FAllowSpacing;
  TdxMeasurementSpinEdit* FSpacing;
  QLabel* FOptionsLabel;
  QCheckBox* FResize;
};

// "Cell Options": the selected cells' margins or the table's, wrapping and fitting of their text.
class TdxRichEditTableCellOptionsDialogForm : public TdxRichEditCustomTableOptionsDialogForm {
 public:
  TdxRichEditTableCellOptionsDialogForm(QWidget* AOwner,
                                        const TdxTableCellOptionsFormControllerParameters& AParameters,
                                        TdxRichEditDocumentUnit AUnit);
  TdxTableCellOptionsFormController* Controller() const {
    return static_cast<TdxTableCellOptionsFormController*>(TdxRichEditCustomDialogForm::Controller());
  }
  QCheckBox* SameAsTableBox() const { return FSameAsTable; }
  QCheckBox* WrapTextBox() const { return FWrapText; }
  QCheckBox* FitTextBox() const { return FFitText; }

 protected:
  void ApplyLocalization() override;
  void InitializeForm() override;
  void UpdateFormCore() override;
  bool OnOk() override;

 private:
  std::optional<int32_t>& MarginValue(size_t AIndex) const override;

  QCheckBox* FSameAsTable;
  QLabel* FOptionsLabel;
  QCheckBox* FWrapText;
  QCheckBox* FFitText;
};
