#include "richedit/dialogs/qt/TableCellsDialogForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/FormatSettings.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/qt/BorderShadingDialogForm.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/TableOptionsDialogForm.h"
#include "richedit/dialogs/qt/TablePropertiesDialogForm.h"

// TdxRichEditInsertTableForm

TdxRichEditInsertTableForm::TdxRichEditInsertTableForm(QWidget* AOwner, IdxRichEditControl* AControl,
                                                       TdxCreateTableParameters& AParameters,
                                                       TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FTableSize = new QLabel(this);
  root->addWidget(FTableSize);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  FColumns = new QLineEdit(this);
  FColumnsLabel = CreateLabel(this, FColumns);
  FRows = new QLineEdit(this);
  FRowsLabel = CreateLabel(this, FRows);
  grid->addWidget(FColumnsLabel, 0, 0);
  grid->addWidget(FColumns, 0, 1);
  grid->addWidget(FRowsLabel, 1, 0);
  grid->addWidget(FRows, 1, 1);
  AddOkCancelButtons(root);
  SetController(std::make_unique<TdxInsertTableFormController>(AParameters));
  Initialize(AControl, AUnit);
}

void TdxRichEditInsertTableForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditInsertTableForm));
  FTableSize->setText(ResourceText(sdxRichEditInsertTableTableSize));
  FColumnsLabel->setText(ResourceText(sdxRichEditInsertTableColumns));
  FRowsLabel->setText(ResourceText(sdxRichEditInsertTableRows));
}

void TdxRichEditInsertTableForm::InitializeForm() {
  AcceptOnlyCharacters(FColumns, IsCountCharacter);
  AcceptOnlyCharacters(FRows, IsCountCharacter);
  connect(FColumns, &QLineEdit::textEdited, this, [this](const QString& AText) {
    if (const std::optional<String> error = Controller()->SetColumnCountText(FromQString(AText))) {
      FColumns->setFocus();
      ShowWarning(this, *error);
    }
  });
  connect(FRows, &QLineEdit::textEdited, this, [this](const QString& AText) {
    if (const std::optional<String> error = Controller()->SetRowCountText(FromQString(AText))) {
      FRows->setFocus();
      ShowWarning(this, *error);
    }
  });
}

void TdxRichEditInsertTableForm::UpdateFormCore() {
  FColumns->setText(QString::number(Controller()->ColumnCount));
  FRows->setText(QString::number(Controller()->RowCount));
}

bool TdxRichEditInsertTableForm::OnOk() {
  Controller()->ApplyChanges();
  return true;
}

// TdxRichEditSplitTableCellsDialogForm

TdxRichEditSplitTableCellsDialogForm::TdxRichEditSplitTableCellsDialogForm(
    QWidget* AOwner, IdxRichEditControl* AControl, TdxSplitTableCellsParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  root->addLayout(grid);
  FColumns = new QLineEdit(this);
  FColumnsLabel = CreateLabel(this, FColumns);
  FRows = new QLineEdit(this);
  FRowsLabel = CreateLabel(this, FRows);
  grid->addWidget(FColumnsLabel, 0, 0);
  grid->addWidget(FColumns, 0, 1);
  grid->addWidget(FRowsLabel, 1, 0);
  grid->addWidget(FRows, 1, 1);
  FMerge = new QCheckBox(this);
  root->addWidget(FMerge);
  AddOkCancelButtons(root);
  SetController(std::make_unique<TdxSplitTableCellsFormController>(AParameters));
  Initialize(AControl, AUnit);
}

void TdxRichEditSplitTableCellsDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditSplitTableCellsDialogForm));
  FColumnsLabel->setText(ResourceText(sdxRichEditSplitTableCellsDialogNumberOfColumns));
  FRowsLabel->setText(ResourceText(sdxRichEditSplitTableCellsDialogNumberOfRows));
  FMerge->setText(ResourceText(sdxRichEditSplitTableCellsDialogMergeBeforeSplit));
}

void TdxRichEditSplitTableCellsDialogForm::InitializeForm() {
  FIsRowsCountValid = true;
  AcceptOnlyCharacters(FColumns, IsCountCharacter);
  AcceptOnlyCharacters(FRows, IsCountCharacter);
  connect(FRows, &QLineEdit::textChanged, this, [this] {
    if (!IsUpdating()) RowsChanged();
  });
  connect(FColumns, &QLineEdit::textChanged, this, [this] {
    if (!IsUpdating()) ColumnsChanged();
  });
  connect(FMerge, &QCheckBox::clicked, this, [this] { MergeClicked(); });
}

void TdxRichEditSplitTableCellsDialogForm::showEvent(QShowEvent* AEvent) {
  TdxRichEditCustomDialogForm::showEvent(AEvent);
  FUseMessage = true;
}

void TdxRichEditSplitTableCellsDialogForm::UpdateFormCore() {
  TdxSplitTableCellsFormController& controller = *Controller();
  if (controller.SourceParameters().IsSelectedCellsSquare()) {
    FRows->setText(QString::number(controller.SourceRowsCount()));
    FRows->setEnabled(true);
    CheckDivisor();
  } else {
    controller.RowsCount = 1;
    FRows->setText(QStringLiteral("1"));
    FRows->setEnabled(false);
  }
  FColumns->setText(QString::number(controller.ColumnsCount));
  FMerge->setChecked(controller.MergeCellsBeforeSplit);
  FMerge->setEnabled(controller.MergeCellsBeforeSplit);
}

void TdxRichEditSplitTableCellsDialogForm::CheckDivisor() {
  TdxSplitTableCellsFormController& controller = *Controller();
  const std::optional<int32_t> rows = CountOfEdit(FRows);
  // A value of 0 (or none) is refused before any division.
  FIsRowsCountValid = rows.has_value() && *rows > 0 && controller.RowsCountAfterMerge() % *rows == 0;
  if (!FIsRowsCountValid && FUseMessage && rows.has_value() && *rows > 0) {
    FRows->setFocus();
    ShowWarning(this, controller.DivisorMessage());
  }
  if (rows && !controller.IsRowsCountValid(*rows)) FIsRowsCountValid = false;
}

void TdxRichEditSplitTableCellsDialogForm::RowsChanged() {
  TdxSplitTableCellsFormController& controller = *Controller();
  const std::optional<int32_t> rows = CountOfEdit(FRows);
  FIsRowsCountValid = rows.has_value() && *rows >= 1 && *rows <= controller.RowsMaximum();
  if (!FIsRowsCountValid) return;
  controller.RowsCount = *rows;
  if (controller.AllowedRowsCount()) CheckDivisor();
}

void TdxRichEditSplitTableCellsDialogForm::ColumnsChanged() {
  const std::optional<int32_t> columns = CountOfEdit(FColumns);
  if (columns && *columns >= 1 && *columns <= TdxSplitTableCellsFormController::MaxColumnsCount)
    Controller()->ColumnsCount = *columns;
}

void TdxRichEditSplitTableCellsDialogForm::MergeClicked() {
  TdxSplitTableCellsFormController& controller = *Controller();
  if (FMerge->isChecked()) {
    FRows->setEnabled(true);
    FColumns->setText(QString::number(controller.SourceParameters().ColumnsCount()));
    FRows->setText(QString::number(controller.SourceRowsCount()));
  } else {
    if (controller.SourceRowsCount() > 1) FRows->setEnabled(false);
    FColumns->setText(QStringLiteral("2"));
    FRows->setText(QStringLiteral("1"));
  }
  controller.MergeCellsBeforeSplit = FMerge->isChecked();
}

bool TdxRichEditSplitTableCellsDialogForm::OnOk() {
  Controller()->ApplyChanges();
  if (FIsRowsCountValid) return true;
  FRows->setFocus();
  ShowWarning(this, Controller()->DivisorMessage());
  return false;
}

// TdxRichEditCustomInsertDeleteTableCellsDialogForm

TdxRichEditCustomInsertDeleteTableCellsDialogForm::TdxRichEditCustomInsertDeleteTableCellsDialogForm(
    QWidget* AOwner, bool AInsert)
    : TdxRichEditCustomDialogForm(AOwner), FInsert(AInsert) {
  auto* root = new QVBoxLayout(this);
  auto* group = new QButtonGroup(this);
  for (QRadioButton*& button : FOperations) {
    button = new QRadioButton(this);
    group->addButton(button);
    root->addWidget(button);
    button->installEventFilter(this);
  }
  FOperations[0]->setChecked(true);
  AddOkCancelButtons(root);
}

void TdxRichEditCustomInsertDeleteTableCellsDialogForm::ApplyLocalization() {
  const std::array<const platform::ResourceString*, 4> insert = {
      &sdxRichEditInsertTableCellsDialogCellOperationShiftLeft,
      &sdxRichEditInsertTableCellsDialogCellOperationShiftUp,
      &sdxRichEditInsertTableCellsDialogCellOperationDeleteRow,
      &sdxRichEditInsertTableCellsDialogCellOperationDeleteColumn};
  const std::array<const platform::ResourceString*, 4> remove = {
      &sdxRichEditDeleteTableCellsDialogCellOperationShiftLeft,
      &sdxRichEditDeleteTableCellsDialogCellOperationShiftUp,
      &sdxRichEditDeleteTableCellsDialogCellOperationDeleteRow,
      &sdxRichEditDeleteTableCellsDialogCellOperationDeleteColumn};
  setWindowTitle(
      ResourceText(FInsert ? sdxRichEditInsertTableCellsDialogForm : sdxRichEditDeleteTableCellsDialogForm));
  for (size_t i = 0; i < FOperations.size(); ++i)
    FOperations[i]->setText(ResourceText(*(FInsert ? insert : remove)[i]));
}

void TdxRichEditCustomInsertDeleteTableCellsDialogForm::InitializeForm() {
  for (QRadioButton* button : FOperations)
    connect(button, &QRadioButton::clicked, this, [this] { Controller()->CellOperation = CellOperation(); });
}

void TdxRichEditCustomInsertDeleteTableCellsDialogForm::UpdateFormCore() {
  SetCellOperation(Controller()->CellOperation);
}

TdxTableCellOperation TdxRichEditCustomInsertDeleteTableCellsDialogForm::CellOperation() const {
  for (size_t i = 0; i < FOperations.size(); ++i)
    if (FOperations[i]->isChecked()) return static_cast<TdxTableCellOperation>(i);
  return TdxTableCellOperation::ShiftToTheHorizontally;
}

void TdxRichEditCustomInsertDeleteTableCellsDialogForm::SetCellOperation(TdxTableCellOperation AValue) {
  const size_t index = static_cast<size_t>(AValue);
  if (index < FOperations.size()) FOperations[index]->setChecked(true);
}

bool TdxRichEditCustomInsertDeleteTableCellsDialogForm::OnOk() {
  Controller()->ApplyChanges();
  return true;
}

bool TdxRichEditCustomInsertDeleteTableCellsDialogForm::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (AEvent->type() == QEvent::MouseButtonDblClick) {
    for (QRadioButton* button : FOperations)
      if (AObject == button) {
        button->setChecked(true);
        Controller()->CellOperation = CellOperation();
        Controller()->ApplyChanges();
        accept();
        return true;
      }
  }
  return TdxRichEditCustomDialogForm::eventFilter(AObject, AEvent);
}

TdxRichEditInsertTableCellsDialogForm::TdxRichEditInsertTableCellsDialogForm(
    QWidget* AOwner, IdxRichEditControl* AControl, TdxTableCellsParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomInsertDeleteTableCellsDialogForm(AOwner, true) {
  SetController(std::make_unique<TdxInsertTableCellsFormController>(AParameters));
  Initialize(AControl, AUnit);
}

TdxRichEditDeleteTableCellsDialogForm::TdxRichEditDeleteTableCellsDialogForm(
    QWidget* AOwner, IdxRichEditControl* AControl, TdxTableCellsParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomInsertDeleteTableCellsDialogForm(AOwner, false) {
  SetController(std::make_unique<TdxDeleteTableCellsFormController>(AParameters));
  Initialize(AControl, AUnit);
}

void RegisterTableDialogForms(std::function<TdxRichEditDocumentUnit()> AUnit) {
  auto unit = [AUnit] { return AUnit ? AUnit() : TdxRichEditDocumentUnit::Document; };
  auto run = [](QDialog& AForm) { return TdxRichEditDialogForms::Runner()(AForm) == QDialog::Accepted; };
  TdxTableDialogHandlers& handlers = TableDialogHandlers();
  handlers.InsertTable = [unit, run](IdxRichEditControl* AControl, TdxCreateTableParameters& AParameters) {
    TdxRichEditInsertTableForm form(dynamic_cast<QWidget*>(AControl), AControl, AParameters, unit());
    return run(form);
  };
  handlers.SplitTableCells = [unit, run](IdxRichEditControl* AControl,
                                         TdxSplitTableCellsParameters& AParameters) {
    TdxRichEditSplitTableCellsDialogForm form(dynamic_cast<QWidget*>(AControl), AControl, AParameters,
                                              unit());
    return run(form);
  };
  handlers.InsertTableCells = [unit, run](IdxRichEditControl* AControl,
                                          TdxTableCellsParameters& AParameters) {
    TdxRichEditInsertTableCellsDialogForm form(dynamic_cast<QWidget*>(AControl), AControl, AParameters,
                                               unit());
    return run(form);
  };
  handlers.DeleteTableCells = [unit, run](IdxRichEditControl* AControl,
                                          TdxTableCellsParameters& AParameters) {
    TdxRichEditDeleteTableCellsDialogForm form(dynamic_cast<QWidget*>(AControl), AControl, AParameters,
                                               unit());
    return run(form);
  };
  handlers.TableProperties = [unit, run](TdxTablePropertiesFormControllerParameters& AParameters) {
    TdxRichEditTablePropertiesDialogForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters,
                                              unit());
    run(form);
  };
  handlers.TableOptions = [unit, run](TdxTableOptionsFormControllerParameters& AParameters) {
    TdxRichEditTableOptionsDialogForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters, unit());
    run(form);
  };
  handlers.BorderShading = [unit, run](TdxBorderShadingFormControllerParameters& AParameters) {
    TdxRichEditBorderShadingDialogForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters, unit());
    run(form);
  };
}
