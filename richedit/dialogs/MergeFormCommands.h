#pragma once

#include <functional>
#include <memory>

#include "platform/core/String.h"
#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/dialogs/FormController.h"
#include "richedit/formats/ImportExportHelper.h"
#include "richedit/model/document/RichEditDocument.h"
#include "richedit/model/editing/DialogParameters.h"

class TdxDocumentModel;
class TdxExportManagerService;

// The mail-merge dialogs without a window: which records a merge takes and where it goes, and the
// command that asks for both and runs the merge.

struct TdxMergeOptionsFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxMergeRecordsParameters MergeRecordsParameters{TdxRichEditMergeRecords::All, TdxMergeDestination::NewTab};
};

// "Merge Options" edits a copy of the records and the destination; the caller reads the result.
class TdxMergeOptionsFormController : public TdxFormController {
 public:
  explicit TdxMergeOptionsFormController(const TdxMergeOptionsFormControllerParameters& AParameters)
      : MergeDestination(AParameters.MergeRecordsParameters.MergeDestination),
        MergeRecords(AParameters.MergeRecordsParameters.MergeRecords),
        FControl(AParameters.Control) {}

  IdxRichEditControl* Control() const { return FControl; }
  TdxMergeRecordsParameters MergeRecordsParameters() const { return {MergeRecords, MergeDestination}; }
  // The merge itself runs after OK, from MergeRecordsParameters.
  void ApplyChanges() override {}

  TdxMergeDestination MergeDestination;
  TdxRichEditMergeRecords MergeRecords;

 private:
  IdxRichEditControl* FControl;
};

// A document a merge into a new window can write into: what a target-document handler hands
// back when it wants the merged result.
class IdxMailMergeTargetDocument : public IdxRichEditDocument {
 public:
  virtual TdxDocumentModel* DocumentModel() const = 0;
};

// How the merge dialogs reach the user: the forms library installs its own, tests their doubles.
struct TdxMergeDialogHandlers {
  // Merge Options; true for OK, with the parameters as the dialog left them.
  std::function<bool(TdxMergeOptionsFormControllerParameters&)> MergeOptions;
  // The save dialog of a merge into a file; true when a file was chosen (in FileName).
  std::function<bool(IdxRichEditControl*, TdxSaveFileDialog&)> SaveFile;
};
TdxMergeDialogHandlers& MergeDialogHandlers();

// The save dialog a merge into a file shows: the filters of every writer that has extensions,
// the document's default save format chosen, an overwrite question, an existing folder; the
// file itself need not exist yet (it is the one the merge makes).
std::unique_ptr<TdxSaveFileDialog> CreateMergeSaveFileDialog(TdxDocumentModel& ADocumentModel,
                                                             const TdxExportManagerService& AManager);
// The writer of the chosen file: the first whose filter has its extension (letter case ignored),
// RTF for none or no extension.
TdxRichEditDocumentFormat MergeFileFormat(const TdxExportManagerService& AManager, const String& AFileName);

// The base of the commands that start a merge with the chosen records and destination.
class TdxShowMergeFormCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

  // The merge with AParameters: a new window's document from a target-document handler (nothing
  // without one), or a file chosen in the save dialog. Runs over the control's data source in new
  // sections; the template stays as it was.
  void MailMerge(const TdxMergeRecordsParameters& AParameters);

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Merge Options first (all records to a new window), then the merge.
class TdxShowMergeDatabaseRecordsFormCommand : public TdxShowMergeFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowMergeFormCommandBase::TdxShowMergeFormCommandBase;

 protected:
  void ExecuteCore() override;
};

void RegisterMergeFormCommands();
