#include "richedit/dialogs/qt/TableOptionsDialogForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/dialogs/DialogTexts.h"

TdxRichEditTableOptionsDialogForm::TdxRichEditTableOptionsDialogForm(
    QWidget* AOwner, const TdxTableOptionsFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FMarginsLabel = new QLabel(this);
  root->addWidget(FMarginsLabel);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  // Top and bottom on the left, left and right on the right; Tab runs top, bottom, left, right.
  for (size_t i = 0; i < FMargins.size(); ++i) {
    FMargins[i] = new TdxMeasurementSpinEdit(this);
    FMarginLabels[i] = CreateLabel(this, FMargins[i]);
    const int row = static_cast<int>(i % 2);
    const int column = static_cast<int>(i / 2) * 2;
    grid->addWidget(FMarginLabels[i], row, column);
    grid->addWidget(FMargins[i], row, column + 1);
  }
  FSpacingLabel = new QLabel(this);
  root->addWidget(FSpacingLabel);
  auto* spacing = new QHBoxLayout();
  root->addLayout(spacing);
  FAllowSpacing = new QCheckBox(this);
  FSpacing = new TdxMeasurementSpinEdit(this);
  spacing->addWidget(FAllowSpacing);
  spacing->addWidget(FSpacing);
  FOptionsLabel = new QLabel(this);
  root->addWidget(FOptionsLabel);
  FResize = new QCheckBox(this);
  root->addWidget(FResize);
  AddOkCancelButtons(root);
  SetController(std::make_unique<TdxTableOptionsFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

std::optional<int32_t>& TdxRichEditTableOptionsDialogForm::MarginValue(size_t AIndex) const {
  TdxTableOptionsFormController& c = *Controller();
  switch (AIndex) {
    case 0:
      return c.TopMargin;
    case 1:
      return c.BottomMargin;
    case 2:
      return c.LeftMargin;
    default:
      return c.RightMargin;
  }
}

void TdxRichEditTableOptionsDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditTableOptionsDialogForm));
  FMarginsLabel->setText(ResourceText(sdxRichEditTableOptionsDialogMargins));
  FMarginLabels[0]->setText(ResourceText(sdxRichEditCustomTableOptionsDialogTopMargin));
  FMarginLabels[1]->setText(ResourceText(sdxRichEditCustomTableOptionsDialogBottomMargin));
  FMarginLabels[2]->setText(ResourceText(sdxRichEditCustomTableOptionsDialogLeftMargin));
  FMarginLabels[3]->setText(ResourceText(sdxRichEditCustomTableOptionsDialogRightMargin));
  FSpacingLabel->setText(ResourceText(sdxRichEditTableOptionsDialogDefaultCellSpacing));
  FAllowSpacing->setText(ResourceText(sdxRichEditTableOptionsDialogAllowCellSpacing));
  FOptionsLabel->setText(ResourceText(sdxRichEditTableOptionsDialogOptions));
  FResize->setText(ResourceText(sdxRichEditTableOptionsDialogResizeToFitContent));
}

void TdxRichEditTableOptionsDialogForm::InitializeForm() {
  for (size_t i = 0; i < FMargins.size(); ++i) {
    AddMeasurementEdit(FMargins[i], CreateUnitMeasurementHelper(UnitType(), 0, 22, 2, 0.1));
    FMargins[i]->OnTextChanged = [this, i] {
      if (const std::optional<int32_t> value = GetMeasurementValue(FMargins[i], true))
        MarginValue(i) = *value;
    };
  }
  AddMeasurementEdit(FSpacing, CreateUnitMeasurementHelper(UnitType(), 0, 5.5, 2, 0.1));
  FSpacing->OnTextChanged = [this] {
    if (const std::optional<int32_t> value = GetMeasurementValue(FSpacing, true))
      Controller()->CellSpacing = *value;
  };
  connect(FAllowSpacing, &QCheckBox::clicked, this, [this] {
    const bool on = FAllowSpacing->isChecked();
    // Switched on at nothing, the spacing starts at 20 twips.
    if (on && GetMeasurementValue(FSpacing, false).value_or(0) == 0) {
      SetMeasurementValue(FSpacing, 20);
      Controller()->CellSpacing = 20;
    }
    Controller()->AllowCellSpacing = on;
    FSpacing->setEnabled(on);
  });
  connect(FResize, &QCheckBox::clicked, this,
          [this] { Controller()->ResizeToFitContent = FResize->isChecked(); });
}

void TdxRichEditTableOptionsDialogForm::UpdateFormCore() {
  const TdxTableOptionsFormController& c = *Controller();
  for (size_t i = 0; i < FMargins.size(); ++i) SetMeasurementValue(FMargins[i], MarginValue(i));
  SetMeasurementValue(FSpacing, c.CellSpacing);
  const bool allow = c.AllowCellSpacing.value_or(false);
  FAllowSpacing->setChecked(allow);
  FSpacing->setEnabled(allow);
  FResize->setChecked(c.ResizeToFitContent.value_or(false));
}

bool TdxRichEditTableOptionsDialogForm::OnOk() {
  for (TdxMeasurementSpinEdit* edit : {FMargins[0], FMargins[1], FMargins[2], FMargins[3], FSpacing})
    if (edit->isEnabled() && !ValidateMeasurementEdit(edit)) return false;
  Controller()->ApplyChanges();
  return true;
}
