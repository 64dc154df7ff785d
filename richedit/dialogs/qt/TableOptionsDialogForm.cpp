/*
 * Runs the two option dialogs for tables and for cells on top of one shared block of four margin
 * edits. The shared base creates, labels, fills and validates the edits, and reaches the values
 * through the virtual MarginValue, which each dialog maps to its own controller. Edits write to
 * the controller as the user types, while OK validates the enabled edits and then calls
 * ApplyChanges. Each constructor builds its widgets, sets the controller and only then calls
 * Initialize.
 */
#include "richedit/dialogs/qt/TableOptionsDialogForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/dialogs/DialogTexts.h"

// TdxRichEditCustomTableOptionsDialogForm

void TdxRichEditCustomTableOptionsDialogForm::CreateMarginEdits(QBoxLayout* ALayout) {
  // Must run before the other margin methods, which use these pointers without a null test.
  FMarginsLabel = new QLabel(this);
  ALayout->addWidget(FMarginsLabel);
  auto* grid = new QGridLayout();
  ALayout->addLayout(grid);
  // Top and bottom on the left, left and right on the right; Tab runs top, bottom, left, right.
  for (size_t i = 0; i < FMargins.size(); ++i) {
    // The edit is created before its label because CreateLabel takes it, and creation order is
    // also what gives Qt its default Tab order.
    FMargins[i] = new TdxMeasurementSpinEdit(this);
    FMarginLabels[i] = CreateLabel(this, FMargins[i]);
    // Index 1 (bottom) gives row 1, column 0 and index 2 (left) gives row 0, column 2; the edit
    // sits one column right of its label.
    const int row = static_cast<int>(i % 2);
    const int column = static_cast<int>(i / 2) * 2;
    grid->addWidget(FMarginLabels[i], row, column);
    grid->addWidget(FMargins[i], row, column + 1);
  }
}

void TdxRichEditCustomTableOptionsDialogForm::LocalizeMargins(const platform::ResourceString& ACaption) {
  FMarginsLabel->setText(ResourceText(ACaption));
  FMarginLabels[0]->setText(ResourceText(sdxRichEditCustomTableOptionsDialogTopMargin));
  FMarginLabels[1]->setText(ResourceText(sdxRichEditCustomTableOptionsDialogBottomMargin));
  FMarginLabels[2]->setText(ResourceText(sdxRichEditCustomTableOptionsDialogLeftMargin));
  FMarginLabels[3]->setText(ResourceText(sdxRichEditCustomTableOptionsDialogRightMargin));
}

void TdxRichEditCustomTableOptionsDialogForm::InitializeMargins() {
  for (size_t i = 0; i < FMargins.size(); ++i) {
    AddMeasurementEdit(FMargins[i], CreateUnitMeasurementHelper(UnitType(), 0, 22, 2, 0.1));
    // Writes through the reference that MarginValue returns. Text that yields no value leaves the
    // last good margin in the controller, and ValidateMargins deals with such text on OK.
    FMargins[i]->OnTextChanged = [this, i] {
      if (const std::optional<int32_t> value = GetMeasurementValue(FMargins[i], true))
        MarginValue(i) = *value;
    };
  }
}

void TdxRichEditCustomTableOptionsDialogForm::ShowMargins() {
  for (size_t i = 0; i < FMargins.size(); ++i) SetMeasurementValue(FMargins[i], MarginValue(i));
}

// Stops at the first edit that fails. Disabled edits are skipped, so margins that are switched off
// cannot block OK.
bool TdxRichEditCustomTableOptionsDialogForm::ValidateMargins() {
  for (TdxMeasurementSpinEdit* edit : FMargins)
    if (edit->isEnabled() && !ValidateMeasurementEdit(edit)) return false;
  return true;
}

void TdxRichEditCustomTableOptionsDialogForm::EnableMargins(bool AEnabled) {
  for (TdxMeasurementSpinEdit* edit : FMargins) edit->setEnabled(AEnabled);
}

// TdxRichEditTableOptionsDialogForm

TdxRichEditTableOptionsDialogForm::TdxRichEditTableOptionsDialogForm(
    QWidget* AOwner, const TdxTableOptionsFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomTableOptionsDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  CreateMarginEdits(root);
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
  // MarginValue and the handlers dereference the controller, so it has to be set before
  // Initialize.
  SetController(std::make_unique<TdxTableOptionsFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

// Maps the edit order to the controller's fields: 0 top, 1 bottom, 2 left, and 3 falls to default
// as right. The result is a live reference, so assigning to it changes the controller even though
// the method is const.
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
  LocalizeMargins(sdxRichEditTableOptionsDialogMargins);
  FSpacingLabel->setText(ResourceText(sdxRichEditTableOptionsDialogDefaultCellSpacing));
  FAllowSpacing->setText(ResourceText(sdxRichEditTableOptionsDialogAllowCellSpacing));
  FOptionsLabel->setText(ResourceText(sdxRichEditTableOptionsDialogOptions));
  FResize->setText(ResourceText(sdxRichEditTableOptionsDialogResizeToFitContent));
}

void TdxRichEditTableOptionsDialogForm::InitializeForm() {
  InitializeMargins();
  AddMeasurementEdit(FSpacing, CreateUnitMeasurementHelper(UnitType(), 0, 5.5, 2, 0.1));
  FSpacing->OnTextChanged = [this] {
    if (const std::optional<int32_t> value = GetMeasurementValue(FSpacing, true))
      Controller()->CellSpacing = *value;
  };
  // clicked, unlike toggled, does not fire on setChecked, so no IsUpdating test is needed here.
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
  ShowMargins();
  SetMeasurementValue(FSpacing, c.CellSpacing);
  // No value is shown as unchecked, yet the controller keeps it as no value until the user clicks
  // the box. The resize box below works the same way.
  const bool allow = c.AllowCellSpacing.value_or(false);
  FAllowSpacing->setChecked(allow);
  FSpacing->setEnabled(allow);
  FResize->setChecked(c.ResizeToFitContent.value_or(false));
}

// All checks come before ApplyChanges, so a bad margin or spacing means that nothing is applied.
// Spacing counts only while it is allowed.
bool TdxRichEditTableOptionsDialogForm::OnOk() {
  if (!ValidateMargins()) return false;
  if (FSpacing->isEnabled() && !ValidateMeasurementEdit(FSpacing)) return false;
  Controller()->ApplyChanges();
  return true;
}

// TdxRichEditTableCellOptionsDialogForm

TdxRichEditTableCellOptionsDialogForm::TdxRichEditTableCellOptionsDialogForm(
    QWidget* AOwner, const TdxTableCellOptionsFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomTableOptionsDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FSameAsTable = new QCheckBox(this);
  root->addWidget(FSameAsTable);
  CreateMarginEdits(root);
  FOptionsLabel = new QLabel(this);
  root->addWidget(FOptionsLabel);
  FWrapText = new QCheckBox(this);
  FFitText = new QCheckBox(this);
  root->addWidget(FWrapText);
  root->addWidget(FFitText);
  AddOkCancelButtons(root);
  SetController(std::make_unique<TdxTableCellOptionsFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

// Same index order as in Table Options, but into the cell controller's fields.
std::optional<int32_t>& TdxRichEditTableCellOptionsDialogForm::MarginValue(size_t AIndex) const {
  TdxTableCellOptionsFormController& c = *Controller();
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

void TdxRichEditTableCellOptionsDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditTableCellOptionsDialogForm));
  LocalizeMargins(sdxRichEditTableCellOptionsDialogMargins);
  FSameAsTable->setText(ResourceText(sdxRichEditTableCellOptionsDialogSameAsWholeTable));
  FOptionsLabel->setText(ResourceText(sdxRichEditTableCellOptionsDialogOptions));
  FWrapText->setText(ResourceText(sdxRichEditTableCellOptionsDialogWrapText));
  FFitText->setText(ResourceText(sdxRichEditTableCellOptionsDialogFitText));
}

void TdxRichEditTableCellOptionsDialogForm::InitializeForm() {
  InitializeMargins();
  connect(FSameAsTable, &QCheckBox::toggled, this, [this](bool AOn) {
    if (IsUpdating()) return;
    Controller()->CellMarginsSameAsTable = AOn;
    EnableMargins(!AOn);
  });
  // A grayed box is no value: each cell keeps its own.
  const auto state = [](const QCheckBox* ABox) -> std::optional<bool> {
    if (ABox->checkState() == Qt::PartiallyChecked) return std::nullopt;
    return ABox->checkState() == Qt::Checked;
  };
  // stateChanged is needed because toggled misses the step from grayed to checked: Qt counts both
  // as checked.
  connect(FWrapText, &QCheckBox::stateChanged, this, [this, state] {
    if (IsUpdating()) return;
    const std::optional<bool> wrap = state(FWrapText);
    // The box says "wrap" while the controller stores the opposite: checked gives NoWrap false,
    // unchecked gives true, grayed gives no value.
    Controller()->NoWrap = wrap ? std::optional<bool>(!*wrap) : std::nullopt;
  });
  connect(FFitText, &QCheckBox::stateChanged, this, [this, state] {
    if (!IsUpdating()) Controller()->FitText = state(FFitText);
  });
}

void TdxRichEditTableCellOptionsDialogForm::UpdateFormCore() {
  const TdxTableCellOptionsFormController& c = *Controller();
  ShowMargins();
  FSameAsTable->setChecked(c.CellMarginsSameAsTable);
  // Called directly, since the toggled handler does nothing during an update and does not fire at
  // all when the state stays the same.
  EnableMargins(!c.CellMarginsSameAsTable);
  const auto show = [](QCheckBox* ABox, std::optional<bool> AValue) {
    // Only a box that starts without a value can be grayed, so the user can click back to "leave
    // as is"; a box with a value has just two states.
    ABox->setTristate(!AValue.has_value());
    ABox->setCheckState(!AValue ? Qt::PartiallyChecked : (*AValue ? Qt::Checked : Qt::Unchecked));
  };
  show(FWrapText, c.NoWrap ? std::optional<bool>(!*c.NoWrap) : std::nullopt);
  show(FFitText, c.FitText);
}

bool TdxRichEditTableCellOptionsDialogForm::OnOk() {
  // With the table's margins in use the edits are disabled and this check passes whatever they
  // contain.
  if (!ValidateMargins()) return false;
  Controller()->ApplyChanges();
  return true;
}
