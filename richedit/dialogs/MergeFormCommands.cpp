/*
 * Runs a mail merge from a dialog's answers, either into a document supplied by an event handler
 * or into a file picked in a save dialog. The command first lets the options handler fill in the
 * records and the destination, then MailMerge builds the merge options and branches on the
 * destination. Both branches read the data source held by the model's mail-merge options, the same
 * one that decides whether the command is enabled. The dialogs are reached through one
 * process-wide set of handlers.
 */
#include "richedit/dialogs/MergeFormCommands.h"

#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/control/InnerRichEditDocumentServer.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/formats/DocumentFormat.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/FileFormats.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/document/RichEditEventArgs.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// The document writers' own dialog set-up, reached for the merge's save dialog.
class TdxMergeExportHelper : public TdxDocumentExportHelper {
 public:
  using TdxDocumentExportHelper::TdxDocumentExportHelper;
  std::unique_ptr<TdxSaveFileDialog> CreateDialog(const TdxExportManagerService& AManager) const {
    // One exporter list feeds both the filter collection and the index loop below, which keeps
    // their positions in step.
    const TdxExporterList exporters = AManager.GetExporters();
    const std::unique_ptr<TdxFileDialogFilterCollection> filters = CollectExporterFilters(exporters);
    // The index counts among the writers that have extensions, as the filter list does.
    int32_t index = 0;
    const TdxRichEditDocumentFormat format = GetDefaultFormat();
    for (const auto& exporter : exporters) {
      // Writers without extensions are skipped without being counted. With writers A, B and C
      // where B has no extensions and C has the default format, the index is 1, not 2.
      if (!exporter->Filter() || exporter->Filter()->Extensions().empty()) continue;
      if (exporter->FormatEquals(format)) break;
      ++index;
    }
    // When no writer has the default format, the loop ends with the index one past the last
    // counted writer; the first filter is then chosen.
    if (index >= filters->Count()) index = 0;
    return CreateSaveFileDialog(*filters, index);
  }
};

std::shared_ptr<IdxMailMergeRecordSet> ControlDataSource(const TdxDocumentModel& AModel) {
  // MailMergeOptions() is called on a non-const model, hence the cast; the options are only read
  // here. The result is null when there are no options or no data source is set.
  const TdxRichEditMailMergeOptions* options = const_cast<TdxDocumentModel&>(AModel).MailMergeOptions();
  return options ? options->DataSource() : nullptr;
}

}  // namespace

TdxMergeDialogHandlers& MergeDialogHandlers() {
  static TdxMergeDialogHandlers handlers;
  return handlers;
}

std::unique_ptr<TdxSaveFileDialog> CreateMergeSaveFileDialog(TdxDocumentModel& ADocumentModel,
                                                             const TdxExportManagerService& AManager) {
  std::unique_ptr<TdxSaveFileDialog> dialog = TdxMergeExportHelper(&ADocumentModel).CreateDialog(AManager);
  dialog->OverwritePrompt = true;
  dialog->CheckPathExists = true;
  // The merge writes a new file: asking for an existing one would refuse every new name.
  dialog->CheckFileExists = false;
  return dialog;
}

TdxRichEditDocumentFormat MergeFileFormat(const TdxExportManagerService& AManager, const String& AFileName) {
  const String extension = NormalizedFileExtension(AFileName);
  // Writers are asked in the manager's order, so the earlier one wins when two share an extension.
  if (!extension.empty())
    for (const auto& exporter : AManager.GetExporters())
      if (exporter->Filter() && exporter->Filter()->HasExtension(extension)) return exporter->Format();
  return TdxRichEditDocumentFormat::Rtf;
}

// TdxShowMergeFormCommandBase

void TdxShowMergeFormCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxDocumentModel* model = GetDocumentModel();
  // Null without a model or a data source, which disables the command. With 5 records the current
  // position must be 0 to 4; -1 or 5 disables it too, as does an inactive source.
  const std::shared_ptr<IdxMailMergeRecordSet> records = model ? ControlDataSource(*model) : nullptr;
  // A merge needs records to read from where the data source stands.
  AState.SetEnabled(records && records->Active() && records->CurrentRecord() >= 0 &&
                    records->CurrentRecord() < records->RecordCount());
  AState.SetVisible(true);
}

// Each missing precondition or cancelled dialog returns before the server is called, so no merge
// is started in those cases.
void TdxShowMergeFormCommandBase::MailMerge(const TdxMergeRecordsParameters& AParameters) {
  TdxDocumentModel* model = GetDocumentModel();
  IdxRichEditControl* control = GetControl();
  // The merge runs on the inner document server, so a control whose inner object is of another
  // type ends at the check below. A non-null server also implies a non-null control for the save
  // dialog.
  auto* server =
      control ? dynamic_cast<TdxInnerRichEditDocumentServer*>(control->GetInnerControl()) : nullptr;
  if (model == nullptr || server == nullptr) return;
  TdxMailMergeOptions options;
  options.SetDataSource(ControlDataSource(*model));
  options.SetMergeMode(TdxRichEditMergeMode::NewSection);
  options.SetMergeRecords(AParameters.MergeRecords);
  if (AParameters.MergeDestination == TdxMergeDestination::NewTab) {
    TdxMailMergeEvents& events = *model->MailMergeEvents();
    // Without a subscriber nobody can supply a target, so the event is not raised.
    if (events.MailMergeGetTargetDocument.Empty()) return;
    TdxMailMergeGetTargetDocumentEventArgs args;
    events.RaiseMailMergeGetTargetDocument(args);
    // Only a document that implements IdxMailMergeTargetDocument exposes the model to write into;
    // any other gives null here. The shared pointer keeps the target alive while the merge runs.
    const auto target = std::dynamic_pointer_cast<IdxMailMergeTargetDocument>(args.TargetDocument());
    // The template's own model is refused as a target, because the merge would write into the
    // document it is reading from.
    if (target && target->DocumentModel() != nullptr && target->DocumentModel() != model)
      server->MailMerge(options, *target->DocumentModel());
    // Ends this branch whether or not a merge ran, so a missing target never leads on to the save
    // dialog.
    return;
  }
  const std::shared_ptr<IdxDocumentExportManagerService> manager = GetExportManagerService(*model);
  // Checked before the dialog is built, since CreateMergeSaveFileDialog and MergeFileFormat both
  // need the manager by reference.
  if (!manager || !MergeDialogHandlers().SaveFile) return;
  const std::unique_ptr<TdxSaveFileDialog> dialog = CreateMergeSaveFileDialog(*model, *manager);
  if (!MergeDialogHandlers().SaveFile(control, *dialog) || dialog->FileName.empty()) return;
  // The format follows the extension of the final file name, not the filter selected in the
  // dialog.
  server->MailMerge(options, dialog->FileName, MergeFileFormat(*manager, dialog->FileName));
}

// TdxShowMergeDatabaseRecordsFormCommand

void TdxShowMergeDatabaseRecordsFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxMergeOptionsFormControllerParameters parameters;
  parameters.Control = GetControl();
  // The parameters start as all records to a new tab and are passed on to the handler, which
  // changes them in place; a false result leaves without merging.
  if (!ShowDialogForm(GetControl(), &TdxRichEditFormShowingEvents::OnMergeDatabaseRecordsFormShowing,
                      parameters, MergeDialogHandlers().MergeOptions))
    return;
  MailMerge(parameters.MergeRecordsParameters);
}

const TdxCommandClass& TdxShowMergeDatabaseRecordsFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowMergeDatabaseRecordsFormCommand>(
      TdxRichEditCommandId::ShowMergeDatabaseRecordsForm,
      &sdxRichEditCommandShowMergeDatabaseRecordsFormMenuCaption,
      &sdxRichEditCommandShowMergeDatabaseRecordsFormDescription, u"Rich Edit\\MailMerge.png");
  return info;
}

void RegisterMergeFormCommands() {
  // An entry with this id means an earlier call already registered the command, so the table is
  // left as it is.
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ShowMergeDatabaseRecordsForm) return;
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Control,
                                                       TdxShowMergeDatabaseRecordsFormCommand::ClassInfo());
}
