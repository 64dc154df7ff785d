#pragma once

#include <functional>
#include <memory>

#include "richedit/commands/RichEditMenuItemSimpleCommand.h"
#include "richedit/dialogs/BorderShadingFormController.h"
#include "richedit/dialogs/TableOptionsFormController.h"
#include "richedit/dialogs/TablePropertiesFormController.h"
#include "richedit/model/editing/DialogParameters.h"

class TdxSelectedCellsCollection;

// How the table dialogs are shown: the forms library installs its forms here, tests their doubles.
// Each answers true for OK, with the record as the dialog left it.
struct TdxTableDialogHandlers {
  std::function<bool(IdxRichEditControl*, TdxCreateTableParameters&)> InsertTable;
  std::function<bool(IdxRichEditControl*, TdxSplitTableCellsParameters&)> SplitTableCells;
  std::function<bool(IdxRichEditControl*, TdxTableCellsParameters&)> InsertTableCells;
  std::function<bool(IdxRichEditControl*, TdxTableCellsParameters&)> DeleteTableCells;
  // The dialog applies its result itself.
  std::function<void(TdxBorderShadingFormControllerParameters&)> BorderShading;
  // The dialog applies its result itself.
  std::function<void(TdxTablePropertiesFormControllerParameters&)> TableProperties;
  // The dialog applies its result itself.
  std::function<void(TdxTableOptionsFormControllerParameters&)> TableOptions;
};
TdxTableDialogHandlers& TableDialogHandlers();

// What the cell dialogs' form-showing events carry: the cell operation or the split the dialog
// opens on and, after OK, the one confirmed.
struct TdxInsertTableCellsFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxTableCellsParameters CellsParameters;
};
struct TdxDeleteTableCellsFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxTableCellsParameters CellsParameters;
};
struct TdxSplitTableCellsFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxSplitTableCellsParameters Parameters;
};

// The selected cells of the selection: the cell block, or the caret's cell alone; none outside a
// table.
std::unique_ptr<TdxSelectedCellsCollection> SelectedCellsOfSelection(IdxRichEditControl* AControl);

// Base of the table dialogs' commands: enabled in a table of an editable document.
class TdxShowTableFormCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Insert Table through its dialog; OK inserts the table in one undo step.
class TdxShowInsertTableFormCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

class TdxShowSplitTableCellsFormCommand : public TdxShowTableFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowTableFormCommandBase::TdxShowTableFormCommandBase;

 protected:
  void ExecuteCore() override;
};

class TdxShowInsertTableCellsFormCommand : public TdxShowTableFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowTableFormCommandBase::TdxShowTableFormCommandBase;

 protected:
  void ExecuteCore() override;
};

class TdxShowDeleteTableCellsFormCommand : public TdxShowTableFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowTableFormCommandBase::TdxShowTableFormCommandBase;

 protected:
  void ExecuteCore() override;
};

// Borders and Shading on the selected cells (the caret's cell without a cell selection).
class TdxShowBorderShadingFormCommand : public TdxShowTableFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowTableFormCommandBase::TdxShowTableFormCommandBase;

 protected:
  void ExecuteCore() override;
};

// Table Properties on the table of the selection, which the dialog writes itself.
class TdxShowTablePropertiesFormCommand : public TdxShowTableFormCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxShowTableFormCommandBase::TdxShowTableFormCommandBase;

 protected:
  void ExecuteCore() override;
};

// Puts the table dialogs' commands in the control's command table; repeated calls change nothing.
void RegisterTableDialogCommands();
