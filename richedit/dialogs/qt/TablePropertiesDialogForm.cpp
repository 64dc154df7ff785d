/*
 * Shows and edits the size, alignment and indent of a table and the sizes of its rows, columns and
 * cells on four tabs. CreateSizePage builds the part the tabs share, and FSizes keeps its check
 * box, edit and unit list by kind. UpdateFormCore fills the widgets from the controller, and the
 * change handlers write back to it except while the form is updating. Percent and absolute widths
 * need different edit helpers, so a unit change converts the value and shows it again. Borders,
 * Table Options and Cell Options open dialogs of their own, while OK validates the enabled edits
 * and applies the controller.
 */
#include "richedit/dialogs/qt/TablePropertiesDialogForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/TableOptionsDialogForm.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// Names the absolute choice in the width unit lists. Every unit not listed, Document included, is
// named as inches.
const platform::ResourceString& UnitName(TdxRichEditDocumentUnit AUnit) {
  switch (AUnit) {
    case TdxRichEditDocumentUnit::Millimeter:
      return sdxRichEditCaptionUnitMillimeters;
    case TdxRichEditDocumentUnit::Centimeter:
      return sdxRichEditCaptionUnitCentimeters;
    case TdxRichEditDocumentUnit::Point:
      return sdxRichEditCaptionUnitPoints;
    default:
      return sdxRichEditCaptionUnitInches;
  }
}

using TAlignment = TdxRichEditTableRowAlignment;
// The position in these two arrays is the position of the radio button, both when a value is shown
// and when it is read back. The captions in ApplyLocalization follow the same order, so all of
// them have to change together.
constexpr std::array<TAlignment, 3> kTableAlignments = {TAlignment::Left, TAlignment::Center,
                                                        TAlignment::Right};
constexpr std::array<TdxVerticalAlignment, 3> kVerticalAlignments = {
    TdxVerticalAlignment::Top, TdxVerticalAlignment::Center, TdxVerticalAlignment::Bottom};

// Shows a nullable choice in a group of exclusive buttons: none checked for no value.
template <typename T, size_t N>
void ShowChoice(const std::array<QRadioButton*, N>& AButtons, const std::array<T, N>& AValues,
                std::optional<T> AValue) {
  for (size_t i = 0; i < N; ++i) {
    QRadioButton* button = AButtons[i];
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // around each change. Going from Center to no value, for example, would otherwise leave Center
    // checked.
    button->setAutoExclusive(false);
    button->setChecked(AValue && AValues[i] == *AValue);
    button->setAutoExclusive(true);
  }
}

}  // namespace

TdxRichEditTablePropertiesDialogForm::TdxRichEditTablePropertiesDialogForm(
    QWidget* AOwner, const TdxTablePropertiesFormControllerParameters& AParameters,
    TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  auto* root = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  root->addWidget(FTabs);
  // CreateSizePage points this at the grid of the page it has just built. Rows 0 to 2 are filled
  // there, and each page adds its own controls from row 3 on.
  QGridLayout* grid = nullptr;
  // Table
  QWidget* table = CreateSizePage(skTable, grid, FSizeLabels[0], nullptr);
  FTableAlignmentLabel = new QLabel(table);
  grid->addWidget(FTableAlignmentLabel, 3, 0, 1, 4);
  auto* alignment = new QHBoxLayout();
  grid->addLayout(alignment, 4, 0, 1, 4);
  for (QRadioButton*& button : FTableAlignment) {
    button = new QRadioButton(table);
    alignment->addWidget(button);
  }
  FIndent = new TdxMeasurementSpinEdit(table);
  FIndentLabel = CreateLabel(table, FIndent);
  grid->addWidget(FIndentLabel, 5, 0);
  grid->addWidget(FIndent, 5, 1);
  FBorders = new QPushButton(table);
  // Push buttons in a dialog are auto-default in Qt and could take the Enter key; this is turned
  // off here and for the other two option buttons.
  FBorders->setAutoDefault(false);
  grid->addWidget(FBorders, 6, 2, 1, 1);
  FTableOptions = new QPushButton(table);
  FTableOptions->setAutoDefault(false);
  grid->addWidget(FTableOptions, 6, 3, 1, 1);
  FTabs->addTab(table, QString());
  // Row, column, cell
  FTabs->addTab(CreateSizePage(skRow, grid, FSizeLabels[1], &FRowNumber), QString());
  FTabs->addTab(CreateSizePage(skColumn, grid, FSizeLabels[2], &FColumnNumber), QString());
  QWidget* cell = CreateSizePage(skCell, grid, FSizeLabels[3], nullptr);
  FVerticalAlignmentLabel = new QLabel(cell);
  grid->addWidget(FVerticalAlignmentLabel, 3, 0, 1, 4);
  auto* vertical = new QHBoxLayout();
  grid->addLayout(vertical, 4, 0, 1, 4);
  for (QRadioButton*& button : FVerticalAlignment) {
    button = new QRadioButton(cell);
    vertical->addWidget(button);
  }
  FCellOptions = new QPushButton(cell);
  FCellOptions->setAutoDefault(false);
  grid->addWidget(FCellOptions, 5, 3);
  FTabs->addTab(cell, QString());
  AddOkCancelButtons(root);
  // The handlers and UpdateFormCore use the controller and all the widgets above, so Initialize
  // can only come after both.
  SetController(std::make_unique<TdxTablePropertiesFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

// Builds the top of a page: caption, optional number label and the size line. AGrid and ASizeLabel
// are outputs. A null ANumberLabel, as for table and cell, leaves row 1 empty, so the size line is
// in row 2 on every page.
QWidget* TdxRichEditTablePropertiesDialogForm::CreateSizePage(TSizeKind AKind, QGridLayout*& AGrid,
                                                              QLabel*& ASizeLabel, QLabel** ANumberLabel) {
  auto* page = new QWidget(FTabs);
  AGrid = new QGridLayout(page);
  ASizeLabel = new QLabel(page);
  AGrid->addWidget(ASizeLabel, 0, 0, 1, 4);
  if (ANumberLabel != nullptr) {
    *ANumberLabel = new QLabel(page);
    AGrid->addWidget(*ANumberLabel, 1, 0, 1, 4);
  }
  TSize& size = FSizes[AKind];
  size.Check = new QCheckBox(page);
  size.Edit = new TdxMeasurementSpinEdit(page);
  size.Unit = new QComboBox(page);
  size.UnitLabel = CreateLabel(page, size.Unit);
  AGrid->addWidget(size.Check, 2, 0);
  AGrid->addWidget(size.Edit, 2, 1);
  AGrid->addWidget(size.UnitLabel, 2, 2);
  AGrid->addWidget(size.Unit, 2, 3);
  // Row 7 lies below the controls of every page and takes the spare height, which keeps them at
  // the top.
  AGrid->setRowStretch(7, 1);
  return page;
}

void TdxRichEditTablePropertiesDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditTablePropertiesDialogForm));
  const std::array<const platform::ResourceString*, 4> tabs = {
      &sdxRichEditTablePropertiesDialogTable, &sdxRichEditTablePropertiesDialogRow,
      &sdxRichEditTablePropertiesDialogColumn, &sdxRichEditTablePropertiesDialogCell};
  for (int i = 0; i < 4; ++i) FTabs->setTabText(i, ResourceText(*tabs[static_cast<size_t>(i)]));
  for (QLabel* label : FSizeLabels) label->setText(ResourceText(sdxRichEditTablePropertiesDialogSize));
  for (const TSizeKind kind : {skTable, skColumn, skCell}) {
    FSizes[kind].Check->setText(ResourceText(sdxRichEditTablePropertiesDialogPreferredWidth));
    FSizes[kind].UnitLabel->setText(ResourceText(sdxRichEditTablePropertiesDialogWidthType));
  }
  // The row page has captions of its own because its list picks exact or minimum height, not a
  // unit.
  FSizes[skRow].Check->setText(ResourceText(sdxRichEditTablePropertiesDialogSpecifyHeight));
  FSizes[skRow].UnitLabel->setText(ResourceText(sdxRichEditTablePropertiesDialogRowHeightType));
  FRowNumber->setText(ResourceText(sdxRichEditTablePropertiesDialogRowNumber));
  FColumnNumber->setText(ResourceText(sdxRichEditTablePropertiesDialogColumnNumber));
  FTableAlignmentLabel->setText(ResourceText(sdxRichEditTablePropertiesDialogTableAlignment));
  FTableAlignment[0]->setText(ResourceText(sdxRichEditTablePropertiesDialogTableAlignmentLeft));
  FTableAlignment[1]->setText(ResourceText(sdxRichEditTablePropertiesDialogTableAlignmenCenter));
  FTableAlignment[2]->setText(ResourceText(sdxRichEditTablePropertiesDialogTableAlignmenRight));
  FIndentLabel->setText(ResourceText(sdxRichEditTablePropertiesDialogIndentFromLeft));
  FBorders->setText(ResourceText(sdxRichEditTablePropertiesDialogButtonBorder));
  FTableOptions->setText(ResourceText(sdxRichEditTablePropertiesDialogButtonTableOptions));
  FCellOptions->setText(ResourceText(sdxRichEditTablePropertiesDialogButtonCellOptions));
  FVerticalAlignmentLabel->setText(ResourceText(sdxRichEditTablePropertiesDialogCellVerticalAlighment));
  FVerticalAlignment[0]->setText(ResourceText(sdxRichEditTablePropertiesDialogCellVerticalAlignmentTop));
  FVerticalAlignment[1]->setText(ResourceText(sdxRichEditTablePropertiesDialogCellVerticalAlignmentCenter));
  FVerticalAlignment[2]->setText(ResourceText(sdxRichEditTablePropertiesDialogCellVerticalAlignmentBottom));
}

void TdxRichEditTablePropertiesDialogForm::InitializeForm() {
  // The indent alone may be negative; the sizes start at 0.
  AddMeasurementEdit(FIndent, CreateUnitMeasurementHelper(UnitType(), -15, 15, 2, 0.1));
  for (const TSizeKind kind : {skTable, skColumn, skCell}) {
    // Items are added before the handlers are connected, because the first item added to an empty
    // list already changes its current index. Each item carries its enum value, and the code looks
    // items up by that value, not by position.
    QComboBox* unit = FSizes[kind].Unit;
    unit->addItem(ResourceText(sdxRichEditCaptionUnitPercent),
                  static_cast<int>(TdxWidthUnitType::FiftiethsOfPercent));
    unit->addItem(ResourceText(UnitName(UnitType())), static_cast<int>(TdxWidthUnitType::ModelUnits));
  }
  QComboBox* height = FSizes[skRow].Unit;
  height->addItem(ResourceText(sdxRichEditTablePropertiesHeightTypeExact),
                  static_cast<int>(TdxHeightUnitType::Exact));
  height->addItem(ResourceText(sdxRichEditTablePropertiesHeightTypeMinimum),
                  static_cast<int>(TdxHeightUnitType::Minimum));
  // The row edit gets its helper once, here. Width edits get theirs in ShowWidth, since it depends
  // on the unit of the value.
  AddMeasurementEdit(FSizes[skRow].Edit, CreateUnitMeasurementHelper(UnitType(), 0, 22, 2, 0.1));

  for (const TSizeKind kind : {skTable, skColumn, skCell}) {
    const TSize& size = FSizes[kind];
    connect(size.Check, &QCheckBox::clicked, this, [this, kind] {
      // The first click on a grayed box checks it and ends the third state, so the user cannot
      // return to "no value".
      FSizes[kind].Check->setTristate(false);
      EnableSize(kind);
      WidthChanged(kind);
    });
    size.Edit->OnTextChanged = [this, kind] { WidthChanged(kind); };
    connect(size.Unit, &QComboBox::currentIndexChanged, this, [this, kind] {
      if (!IsUpdating()) WidthUnitChanged(kind);
    });
  }
  connect(FSizes[skRow].Check, &QCheckBox::clicked, this, [this] {
    FSizes[skRow].Check->setTristate(false);
    EnableSize(skRow);
    HeightChanged();
  });
  FSizes[skRow].Edit->OnTextChanged = [this] { HeightChanged(); };
  connect(FSizes[skRow].Unit, &QComboBox::currentIndexChanged, this, [this] {
    if (!IsUpdating()) HeightChanged();
  });
  FIndent->OnTextChanged = [this] {
    if (const std::optional<int32_t> value = GetMeasurementValue(FIndent, true))
      Controller()->TableIndent = *value;
  };
  for (QRadioButton* button : FTableAlignment)
    connect(button, &QRadioButton::clicked, this, [this] {
      // Read from the whole group, so one handler serves all three buttons. The indent can be
      // edited only with left alignment.
      Controller()->TableAlignment = CheckedTableAlignment();
      FIndent->setEnabled(Controller()->TableAlignment == TdxRichEditTableRowAlignment::Left);
    });
  for (QRadioButton* button : FVerticalAlignment)
    connect(button, &QRadioButton::clicked, this,
            [this] { Controller()->CellVerticalAlignment = CheckedVerticalAlignment(); });
  connect(FBorders, &QPushButton::clicked, this, [this] { ShowBorders(); });
  // Table Options writes its own result when it closes with OK.
  connect(FTableOptions, &QPushButton::clicked, this, [this] {
    if (Controller()->Table() == nullptr) return;
    TdxTableOptionsFormControllerParameters parameters{Controller()->Control(), Controller()->Table()};
    ShowDialogForm(Controller()->Control(), &TdxRichEditFormShowingEvents::OnTableOptionsFormShowing,
                   parameters, TableDialogHandlers().TableOptions);
  });
  // Cell Options on the selected cells, with no form-showing event of its own.
  connect(FCellOptions, &QPushButton::clicked, this, [this] {
    TdxTableCellOptionsFormControllerParameters parameters{Controller()->Control(),
                                                           &Controller()->SelectedCells()};
    // Cell Options has a controller of its own and applies its result on its own OK, whatever the
    // user then does with this dialog. The parameters point at the selected cells held by this
    // form's controller, which outlives the nested form.
    TdxRichEditTableCellOptionsDialogForm form(this, parameters, UnitType());
    TdxRichEditDialogForms::Runner()(form);
  });
}

// Replaces the helper of a width edit: percent runs from 0 to the given maximum with a " %"
// suffix, anything else uses the dialog's unit. Call it before setting a value, so that the value
// is shown by the matching helper.
void TdxRichEditTablePropertiesDialogForm::SetEditUnit(TSizeKind AKind, bool APercent, int32_t AMaxPercent) {
  if (APercent)
    AddMeasurementEdit(FSizes[AKind].Edit,
                       TdxMeasurementHelper(TdxMeasurementType::mtCustom, u" %", 0, AMaxPercent, 2, 1));
  else
    AddMeasurementEdit(FSizes[AKind].Edit, CreateUnitMeasurementHelper(UnitType(), 0, 22, 2, 0.1));
}

// A grayed box counts as off here, so a size without a common state can be edited only after the
// box is checked.
void TdxRichEditTablePropertiesDialogForm::EnableSize(TSizeKind AKind) {
  const TSize& size = FSizes[AKind];
  const bool on = size.Check->checkState() == Qt::Checked;
  size.Edit->setEnabled(on);
  size.Unit->setEnabled(on);
}

// Shows one width from the controller. The box means "use a preferred width", the reverse of
// AUseDefault: true gives unchecked, false gives checked and no value gives grayed.
void TdxRichEditTablePropertiesDialogForm::ShowWidth(TSizeKind AKind, std::optional<bool> AUseDefault,
                                                     int32_t AValue, TdxWidthUnitType AUnit) {
  const TSize& size = FSizes[AKind];
  // Any unit type other than percent is shown as the absolute choice.
  const bool percent = AUnit == TdxWidthUnitType::FiftiethsOfPercent;
  const TdxTablePropertiesFormController& controller = *Controller();
  const int32_t maxPercent = AKind == skTable ? TdxTablePropertiesFormController::MaxTablePercent
                                              : TdxTablePropertiesFormController::MaxColumnPercent;
  SetEditUnit(AKind, percent, maxPercent);
  size.Check->setTristate(!AUseDefault.has_value());
  size.Check->setCheckState(!AUseDefault ? Qt::PartiallyChecked
                                         : (*AUseDefault ? Qt::Unchecked : Qt::Checked));
  {
    // WidthUnitChanged calls this method outside an update as well. Without the blocker, setting
    // the cell's list after a change on the column page would run that handler again.
    const QSignalBlocker blocker(size.Unit);
    size.Unit->setCurrentIndex(size.Unit->findData(
        static_cast<int>(percent ? TdxWidthUnitType::FiftiethsOfPercent : TdxWidthUnitType::ModelUnits)));
  }
  // The unit is selected before the value is set, because WidthChanged reads both from the
  // controls.
  SetMeasurementValue(size.Edit, AValue);
  EnableSize(AKind);
  (void)controller;
}

void TdxRichEditTablePropertiesDialogForm::UpdateFormCore() {
  TdxTablePropertiesFormController& c = *Controller();
  ShowWidth(skTable, c.UseDefaultTableWidth, c.TableWidth, c.TableWidthUnitType);
  ShowChoice(FTableAlignment, kTableAlignments, c.TableAlignment);
  SetMeasurementValue(FIndent, c.TableIndent);
  FIndent->setEnabled(c.TableAlignment == TdxRichEditTableRowAlignment::Left);
  const TSize& row = FSizes[skRow];
  row.Check->setTristate(!c.UseDefaultRowHeight.has_value());
  row.Check->setCheckState(!c.UseDefaultRowHeight ? Qt::PartiallyChecked
                                                  : (*c.UseDefaultRowHeight ? Qt::Unchecked : Qt::Checked));
  // A height type that is not in the list gives index -1, so nothing is selected; HeightChanged
  // reads that as Minimum.
  row.Unit->setCurrentIndex(row.Unit->findData(static_cast<int>(c.RowHeightType)));
  SetMeasurementValue(row.Edit, c.RowHeight);
  EnableSize(skRow);
  ShowWidth(skColumn, c.UseDefaultColumnWidth, c.ColumnWidth, c.ColumnWidthUnitType);
  ShowWidth(skCell, c.UseDefaultCellWidth, c.CellWidth, c.CellWidthUnitType);
  ShowChoice(FVerticalAlignment, kVerticalAlignments, c.CellVerticalAlignment);
}

// Copies the box, edit and unit of one kind to the controller together, whichever of them changed.
// The update test keeps values that are only being shown from being written back.
void TdxRichEditTablePropertiesDialogForm::WidthChanged(TSizeKind AKind) {
  if (IsUpdating()) return;
  TdxTablePropertiesFormController& c = *Controller();
  const TSize& size = FSizes[AKind];
  std::optional<bool> useDefault;
  // Grayed leaves this without a value, which columns and cells store as it is. For the table it
  // becomes false.
  if (size.Check->checkState() != Qt::PartiallyChecked) useDefault = size.Check->checkState() != Qt::Checked;
  // Text that yields no value keeps the last good width, while the flag and the unit are still
  // stored.
  const std::optional<int32_t> value = GetMeasurementValue(size.Edit, true);
  const auto unit = static_cast<TdxWidthUnitType>(size.Unit->currentData().toInt());
  switch (AKind) {
    case skTable:
      c.UseDefaultTableWidth = useDefault.value_or(false);
      if (value) c.TableWidth = *value;
      c.TableWidthUnitType = unit;
      break;
    case skColumn:
      c.UseDefaultColumnWidth = useDefault;
      if (value) c.ColumnWidth = *value;
      c.ColumnWidthUnitType = unit;
      break;
    default:
      c.UseDefaultCellWidth = useDefault;
      if (value) c.CellWidth = *value;
      c.CellWidthUnitType = unit;
      break;
  }
}

// Runs when the user picks another unit: converts the stored value, then calls ShowWidth to
// replace the helper, the range and the text.
void TdxRichEditTablePropertiesDialogForm::WidthUnitChanged(TSizeKind AKind) {
  TdxTablePropertiesFormController& c = *Controller();
  const auto unit = static_cast<TdxWidthUnitType>(FSizes[AKind].Unit->currentData().toInt());
  const auto convert = [&](int32_t& AValue, TdxWidthUnitType& AUnit) {
    // Only a change to or from percent needs converting. If the column is in percent and the cell
    // already absolute, switching the column to absolute converts the column and leaves the cell's
    // value alone.
    if (AUnit == unit ||
        (AUnit != TdxWidthUnitType::FiftiethsOfPercent && unit != TdxWidthUnitType::FiftiethsOfPercent))
      return;
    // A conversion without a result gives 0. The value and its unit type change together, so the
    // controller never keeps a number with the wrong unit.
    AValue = c.CalculateValue(AValue, unit).value_or(0);
    AUnit = unit;
  };
  // The column and the cell are measured alike: switching one switches the other.
  switch (AKind) {
    case skTable:
      convert(c.TableWidth, c.TableWidthUnitType);
      ShowWidth(skTable, c.UseDefaultTableWidth, c.TableWidth, c.TableWidthUnitType);
      break;
    default:
      convert(c.ColumnWidth, c.ColumnWidthUnitType);
      convert(c.CellWidth, c.CellWidthUnitType);
      ShowWidth(skColumn, c.UseDefaultColumnWidth, c.ColumnWidth, c.ColumnWidthUnitType);
      ShowWidth(skCell, c.UseDefaultCellWidth, c.CellWidth, c.CellWidthUnitType);
      break;
  }
}

// The row's counterpart of WidthChanged. Its list holds height types, so a new choice needs no
// conversion and no new helper.
void TdxRichEditTablePropertiesDialogForm::HeightChanged() {
  if (IsUpdating()) return;
  TdxTablePropertiesFormController& c = *Controller();
  const TSize& row = FSizes[skRow];
  if (row.Check->checkState() != Qt::PartiallyChecked)
    c.UseDefaultRowHeight = row.Check->checkState() != Qt::Checked;
  else
    c.UseDefaultRowHeight.reset();
  if (const std::optional<int32_t> value = GetMeasurementValue(row.Edit, true)) c.RowHeight = *value;
  c.RowHeightType = row.Unit->currentIndex() < 0
                        ? TdxHeightUnitType::Minimum
                        : static_cast<TdxHeightUnitType>(row.Unit->currentData().toInt());
}

// The reverse of ShowChoice: the second button gives Center, and no checked button gives no value.
std::optional<TdxRichEditTableRowAlignment> TdxRichEditTablePropertiesDialogForm::CheckedTableAlignment()
    const {
  for (size_t i = 0; i < FTableAlignment.size(); ++i)
    if (FTableAlignment[i]->isChecked()) return kTableAlignments[i];
  return std::nullopt;
}

std::optional<TdxVerticalAlignment> TdxRichEditTablePropertiesDialogForm::CheckedVerticalAlignment() const {
  for (size_t i = 0; i < FVerticalAlignment.size(); ++i)
    if (FVerticalAlignment[i]->isChecked()) return kVerticalAlignments[i];
  return std::nullopt;
}

// Opens the borders dialog on the cells to be changed. It does nothing without a handler, a
// control or a table.
void TdxRichEditTablePropertiesDialogForm::ShowBorders() {
  TdxTablePropertiesFormController& c = *Controller();
  IdxRichEditControl* control = c.Control();
  if (!TableDialogHandlers().BorderShading || control == nullptr || c.Table() == nullptr) return;
  TdxDocumentModel* model = control->DocumentModel();
  auto* selection = static_cast<TdxSelection*>(model->Selection());
  // With a real selection the cells the dialog was opened for are used, and the selection is left
  // untouched.
  if (selection->Start() != selection->End()) {
    TdxBorderShadingFormControllerParameters parameters{control, c.SourceSelectedCells(), model};
    TableDialogHandlers().BorderShading(parameters);
    return;
  }
  // A caret: the dialog works on the whole table, and the caret comes back where it was.
  const int32_t caret = selection->Start();
  TdxTable& table = *c.Table();
  // Selects from the first cell of the first row to the last cell of the last row, so that the
  // next call can collect the whole table's cells from the selection.
  selection->ManuallySetTableSelectionStructureAndChangeSelection(table.Rows()->First()->Cells()->First(),
                                                                  table.Rows()->Last()->Cells()->Last());
  // Owned here and passed on as a plain pointer, so the handler has to finish with the cells
  // before it returns.
  const std::unique_ptr<TdxSelectedCellsCollection> cells = SelectedCellsOfSelection(control);
  if (cells) {
    TdxBorderShadingFormControllerParameters parameters{control, cells.get(), model};
    TableDialogHandlers().BorderShading(parameters);
  }
  // Runs even when no cells were collected, because the selection was changed in any case. Start
  // and end get the same position, which makes it a caret again.
  selection->ClearSelectionInTable();
  selection->SetStart(caret);
  selection->SetEnd(caret);
}

// Checks the enabled edits in tab order and applies only if all pass. An edit is looked up among
// the tabs so that a bad value on a hidden page can be brought into view.
bool TdxRichEditTablePropertiesDialogForm::OnOk() {
  for (TdxMeasurementSpinEdit* edit :
       {FSizes[skTable].Edit, FIndent, FSizes[skRow].Edit, FSizes[skColumn].Edit, FSizes[skCell].Edit}) {
    if (!edit->isEnabled()) continue;
    for (int i = 0; i < FTabs->count(); ++i)
      if (FTabs->widget(i)->isAncestorOf(edit) && !ValidateMeasurementEdit(edit)) {
        // The page is brought forward before the focus is set, since an edit on a hidden page
        // cannot take it.
        FTabs->setCurrentIndex(i);
        edit->setFocus();
        return false;
      }
  }
  Controller()->ApplyChanges();
  return true;
}
