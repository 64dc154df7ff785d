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

// Base of the table dialogs' commands: enabled when the whole selection lies in one table of an
// editable document whose Tables capability allows it (hidden with it), under its protection.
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
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

// The content menu's Split Cells...: offered only where it applies, one cell selected.
class TdxShowSplitTableCellsFormMenuCommand : public TdxShowSplitTableCellsFormCommand {
  OFFICE_COMMAND_CLASS
  using TdxShowSplitTableCellsFormCommand::TdxShowSplitTableCellsFormCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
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

// The content menu's Delete Cells...: offered only where it applies, and not on whole rows or
// columns, which the menu's Delete Rows and Delete Columns serve.
class TdxShowDeleteTableCellsFormMenuCommand : public TdxShowDeleteTableCellsFormCommand {
  OFFICE_COMMAND_CLASS
  using TdxShowDeleteTableCellsFormCommand::TdxShowDeleteTableCellsFormCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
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

// The content menu's Table Properties...: offered only where it applies.
class TdxShowTablePropertiesFormMenuCommand : public TdxShowTablePropertiesFormCommand {
  OFFICE_COMMAND_CLASS
  using TdxShowTablePropertiesFormCommand::TdxShowTablePropertiesFormCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Puts the table dialogs' commands in the control's command table; repeated calls change nothing.
void RegisterTableDialogCommands();
