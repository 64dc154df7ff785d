/*
 * Builds the dialogs of a mail merge and hooks two of them into the merge commands. The options
 * form copies its controller's choices into radio buttons, copies clicks back, and on OK hands the
 * resulting record parameters to the caller through a reference. The insert form has no
 * controller: it keeps a vector of field names parallel to the rows of its list and runs an insert
 * command on the control for the chosen row. RegisterMergeDialogForms fills the shared handler
 * table, so it has to run before a command asks for the options or the save dialog.
 */
#include "richedit/dialogs/qt/MergeDialogForms.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include "richedit/commands/FieldCommands.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/RichEditEventArgs.h"

namespace {

// The save dialog's filter ("Text (*.txt)|*.txt|...") as the toolkit reads it: each entry's
// patterns inside its parentheses, separated by blanks.
QString ToolkitFilter(const String& AFilter) {
  // The filter is a flat list of description and pattern pairs, so the loop steps by two and a
  // last description without patterns is dropped. For example, "Rich Text|*.rtf; *.doc" becomes
  // "Rich Text (*.rtf *.doc)".
  const QStringList parts = ToQString(AFilter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // Cuts a pattern list already written in the description, or "Text (*.txt)" would end up with
    // two pairs of parentheses. A parenthesis at position 0 is kept, since cutting there would
    // leave no description.
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open > 0) description = description.left(open).trimmed();
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    // Trimming can leave empty patterns, as in "*.rtf; ", which SkipEmptyParts didn't see because
    // the part still held a blank.
    patterns.removeAll(QString());
    if (!description.isEmpty() && !patterns.isEmpty())
      entries << description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QLatin1String(";;"));
}

}  // namespace

// TdxRichEditMergeOptionsDialogForm

TdxRichEditMergeOptionsDialogForm::TdxRichEditMergeOptionsDialogForm(
    QWidget* AOwner, TdxMergeOptionsFormControllerParameters& AParameters, TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner), FParameters(AParameters) {
  auto* root = new QVBoxLayout(this);
  FMergeRecords = new QLabel(this);
  auto* records = new QWidget(this);
  auto* recordsLayout = new QVBoxLayout(records);
  recordsLayout->setContentsMargins(12, 0, 0, 0);
  FMergeAllRecords = new QRadioButton(records);
  FMergeSelectedRecords = new QRadioButton(records);
  recordsLayout->addWidget(FMergeAllRecords);
  recordsLayout->addWidget(FMergeSelectedRecords);
  FMergeTo = new QLabel(this);
  auto* destination = new QWidget(this);
  auto* destinationLayout = new QVBoxLayout(destination);
  destinationLayout->setContentsMargins(12, 0, 0, 0);
  FMergeToWindow = new QRadioButton(destination);
  FMergeToFile = new QRadioButton(destination);
  destinationLayout->addWidget(FMergeToWindow);
  destinationLayout->addWidget(FMergeToFile);
  // Tab enters each group at its checked button.
  auto* recordsGroup = new QButtonGroup(this);
  // The groups make the two choices independent of each other: checking a button clears only its
  // partner in the same group.
  recordsGroup->addButton(FMergeAllRecords);
  recordsGroup->addButton(FMergeSelectedRecords);
  auto* destinationGroup = new QButtonGroup(this);
  destinationGroup->addButton(FMergeToWindow);
  destinationGroup->addButton(FMergeToFile);
  root->addWidget(FMergeRecords);
  root->addWidget(records);
  root->addWidget(FMergeTo);
  root->addWidget(destination);
  AddOkCancelButtons(root);
  // InitializeForm and UpdateFormCore work on the buttons and on Controller(), so the widgets and
  // the controller have to exist before Initialize. The form also keeps AParameters by reference,
  // so the caller's structure must outlive it.
  SetController(std::make_unique<TdxMergeOptionsFormController>(AParameters));
  Initialize(AParameters.Control, AUnit);
}

void TdxRichEditMergeOptionsDialogForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditMergeOptionsDialogForm));
  FMergeRecords->setText(ResourceText(sdxRichEditMergeOptionsDialogMergeRecords));
  FMergeAllRecords->setText(ResourceText(sdxRichEditMergeOptionsDialogMergeAllRecords));
  FMergeSelectedRecords->setText(ResourceText(sdxRichEditMergeOptionsDialogMergeSelectedRecords));
  FMergeTo->setText(ResourceText(sdxRichEditMergeOptionsDialogMergeTo));
  FMergeToWindow->setText(ResourceText(sdxRichEditMergeOptionsDialogMergeToWindow));
  FMergeToFile->setText(ResourceText(sdxRichEditMergeOptionsDialogMergeToFile));
}

void TdxRichEditMergeOptionsDialogForm::InitializeForm() {
  // One change emits toggled twice, for the button that goes off and the one that goes on. Both
  // calls read the state of the same button instead of the signal's argument, so they store the
  // same value and their order doesn't matter. IsUpdating keeps checks made by the form itself
  // from being written back to the controller.
  const auto recordsClick = [this] {
    if (IsUpdating()) return;
    Controller()->MergeRecords =
        FMergeAllRecords->isChecked() ? TdxRichEditMergeRecords::All : TdxRichEditMergeRecords::Selected;
  };
  const auto destinationClick = [this] {
    if (IsUpdating()) return;
    Controller()->MergeDestination =
        FMergeToWindow->isChecked() ? TdxMergeDestination::NewTab : TdxMergeDestination::File;
  };
  connect(FMergeAllRecords, &QRadioButton::toggled, this, recordsClick);
  connect(FMergeSelectedRecords, &QRadioButton::toggled, this, recordsClick);
  connect(FMergeToWindow, &QRadioButton::toggled, this, destinationClick);
  connect(FMergeToFile, &QRadioButton::toggled, this, destinationClick);
}

void TdxRichEditMergeOptionsDialogForm::UpdateFormCore() {
  // A value other than Selected shows as all records, and a destination other than File shows as
  // the window, so each group ends up with one checked button.
  QRadioButton* records = Controller()->MergeRecords == TdxRichEditMergeRecords::Selected
                              ? FMergeSelectedRecords
                              : FMergeAllRecords;
  records->setChecked(true);
  (Controller()->MergeDestination == TdxMergeDestination::File ? FMergeToFile : FMergeToWindow)
      ->setChecked(true);
  // Tab enters each group at its checked button; arrows move inside it.
  for (QRadioButton* button : {FMergeAllRecords, FMergeSelectedRecords, FMergeToWindow, FMergeToFile})
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  // Comes after the checks and focus policies are set, so the keyboard starts on the button that
  // is really chosen.
  records->setFocus();
}

bool TdxRichEditMergeOptionsDialogForm::OnOk() {
  // ApplyChanges has to run before the parameters are read, as the caller should get the state
  // after it. This form writes to FParameters nowhere else, so a cancelled dialog doesn't reach
  // this assignment.
  Controller()->ApplyChanges();
  FParameters.MergeRecordsParameters = Controller()->MergeRecordsParameters();
  return true;
}

// TdxRichEditInsertMergeFieldForm

TdxRichEditInsertMergeFieldForm::TdxRichEditInsertMergeFieldForm(QWidget* AOwner,
                                                                 IdxRichEditControl* AControl,
                                                                 TdxRichEditDocumentUnit AUnit)
    : TdxRichEditCustomDialogForm(AOwner) {
  setWindowFlag(Qt::Tool);
  setModal(false);
  setMinimumSize(200, 300);
  resize(284, 315);
  auto* root = new QVBoxLayout(this);
  // The list is created before its label because CreateLabel takes it as an argument.
  FMergeFields = new QListWidget(this);
  FFieldsLabel = CreateLabel(this, FMergeFields);
  root->addWidget(FFieldsLabel);
  root->addWidget(FMergeFields, 1);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  FInsert = new QPushButton(this);
  FClose = new QPushButton(this);
  // Enter inserts the selected field. Close gives up autoDefault so that it doesn't take over as
  // the default button when it gets the focus.
  FInsert->setDefault(true);
  FInsert->setAutoDefault(true);
  FClose->setAutoDefault(false);
  row->addWidget(FInsert);
  row->addWidget(FClose);
  root->addLayout(row);
  Initialize(AControl, AUnit);
}

TdxRichEditInsertMergeFieldForm::~TdxRichEditInsertMergeFieldForm() = default;

void TdxRichEditInsertMergeFieldForm::ApplyLocalization() {
  setWindowTitle(ResourceText(sdxRichEditInsertMergeFieldForm));
  FFieldsLabel->setText(ResourceText(sdxRichEditInsertMergeFieldFields));
  FInsert->setText(ResourceText(sdxRichEditInsertMergeFieldButtonInsert));
  FClose->setText(ResourceText(sdxRichEditInsertMergeFieldButtonCancel));
}

void TdxRichEditInsertMergeFieldForm::InitializeForm() {
  connect(FInsert, &QPushButton::clicked, this, [this] { InsertSelectedField(); });
  connect(FMergeFields, &QListWidget::itemDoubleClicked, this, [this] { InsertSelectedField(); });
  // Escape and Close close the window; the control then forgets it and it frees itself.
  connect(FClose, &QPushButton::clicked, this, &QDialog::close);
  // Filling comes last here and also sets the first enabled state of Insert.
  FillList();
}

void TdxRichEditInsertMergeFieldForm::FillList() {
  FMergeFields->clear();
  FDatabaseFieldsNames.clear();
  // Without a control or a model the list stays empty and Insert ends up disabled.
  TdxDocumentModel* model = Control() ? Control()->DocumentModel() : nullptr;
  if (model != nullptr) {
    for (const TdxMergeFieldName& name : GetDatabaseFieldNames(*model))
      FDatabaseFieldsNames.push_back(std::make_shared<TdxMergeFieldName>(name.Name(), name.DisplayName()));
    // The customize event is raised only when there are names to customize. The handler gets
    // copies made above and may change, add or remove entries; whatever the arguments hold
    // afterwards becomes the list.
    if (!FDatabaseFieldsNames.empty()) {
      if (auto* control = dynamic_cast<TdxCustomRichEditControl*>(Control())) {
        TdxCustomizeMergeFieldsEventArgs args(FDatabaseFieldsNames);
        control->OnCustomizeMergeFields.Invoke(args);
        FDatabaseFieldsNames = args.MergeFieldsNames();
      }
    }
  }
  // Null entries have to go before the rows are added: the loop below dereferences each pointer,
  // and InsertSelectedField uses the row number as an index into this vector.
  std::erase(FDatabaseFieldsNames, nullptr);
  for (const auto& name : FDatabaseFieldsNames) FMergeFields->addItem(ToQString(name->DisplayName()));
  FInsert->setEnabled(!FDatabaseFieldsNames.empty());
  // Selecting row 0 lets Insert work at once, without a click in the list.
  if (!FDatabaseFieldsNames.empty()) FMergeFields->setCurrentRow(0);
}

void TdxRichEditInsertMergeFieldForm::InsertSelectedField() {
  const int row = FMergeFields->currentRow();
  // The current row is -1 when nothing is selected. With five names, rows 0 to 4 pass.
  if (row < 0 || row >= static_cast<int>(FDatabaseFieldsNames.size()) || Control() == nullptr) return;
  IdxInnerControl* inner = Control()->GetInnerControl();
  auto* server = dynamic_cast<TdxInnerRichEditControl*>(inner);
  if (server == nullptr) return;
  // Each insertion creates its own command, and the window stays open for the next one.
  std::unique_ptr<TdxControlCommand> command =
      server->CreateCommand(TdxRichEditCommandId::InsertMailMergeField);
  if (auto* insert = dynamic_cast<TdxInsertMergeFieldCommand*>(command.get())) {
    // The list shows DisplayName, but the field is made from Name, so a handler can change the
    // caption without changing the field. The name must be set before Execute.
    insert->SetFieldName(FDatabaseFieldsNames[static_cast<size_t>(row)]->Name());
    insert->Execute();
  }
}

void RegisterMergeDialogForms(std::function<TdxRichEditDocumentUnit()> AUnit) {
  // The unit is asked for each time the options dialog opens, not once at registration, so a later
  // change of the setting is picked up. An empty AUnit gives Document.
  auto unit = [AUnit] { return AUnit ? AUnit() : TdxRichEditDocumentUnit::Document; };
  TdxMergeDialogHandlers& handlers = MergeDialogHandlers();
  handlers.MergeOptions = [unit](TdxMergeOptionsFormControllerParameters& AParameters) {
    // The form lives on the stack for the length of the run and writes its result into
    // AParameters. A control that isn't a widget gives a null owner.
    TdxRichEditMergeOptionsDialogForm form(dynamic_cast<QWidget*>(AParameters.Control), AParameters, unit());
    return TdxRichEditDialogForms::Runner()(form) == QDialog::Accepted;
  };
  handlers.SaveFile = [](IdxRichEditControl* AControl, TdxSaveFileDialog& ADialog) {
    QFileDialog dialog(dynamic_cast<QWidget*>(AControl), QString(), ToQString(ADialog.InitialDirectory),
                       ToolkitFilter(ADialog.Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A new file is what the merge writes: the dialog asks before replacing one, and wants no
    // existing file.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The toolkit's option is the negative of OverwritePrompt, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !ADialog.OverwritePrompt);
    dialog.setDefaultSuffix(ToQString(ADialog.DefaultExt));
    const QStringList filters = dialog.nameFilters();
    // FilterIndex counts from 1 and the toolkit's list from 0, so 2 selects filters[1]. An index
    // outside the list, such as 0, leaves the dialog's own choice.
    if (ADialog.FilterIndex >= 1 && ADialog.FilterIndex <= filters.size())
      dialog.selectNameFilter(filters[ADialog.FilterIndex - 1]);
    if (!ADialog.FileName.empty()) dialog.selectFile(ToQString(ADialog.FileName));
    // On cancel ADialog is left as it came in; the file name and filter index are written only
    // after acceptance.
    if (TdxRichEditDialogForms::Runner()(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return false;
    ADialog.FileName = FromQString(dialog.selectedFiles().first());
    // Converts back to counting from 1. A filter that isn't in the list gives indexOf -1 and so 0.
    ADialog.FilterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
  };
}
