/*
 * Decides when the table dialogs are available, opens them and hands their confirmed values to the
 * commands that change the table. A command's state update tests the selection by rebuilding its
 * cell block; its execution then fills a parameters object, shows the dialog through the
 * replaceable handlers and, for inserting, splitting and deleting, runs an editing command on what
 * came back. The border and table properties dialogs get the cell block itself, and nothing is
 * applied here after they close. The class values at the end supply ids, texts and images, and the
 * last function puts the classes that belong in the control's command table there.
 */
#include "richedit/dialogs/TableFormCommands.h"

#include "richedit/commands/TableEditingCommands.h"
#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/FormShowingEvents.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/dialogs/EditStyleFormController.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/TableStyleFormController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CommandUIState.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// Runs a command with a value state holding AValue, as its dialog would.
template <typename TCommand, typename TValue>
void ExecuteWithValue(IdxRichEditControl* AControl, const TValue& AValue) {
  // The order matters: the value goes into the state first, then the command's own update sets
  // Enabled, and only an enabled command is run. A command that has become unavailable by the time
  // the dialog closes therefore does nothing.
  TCommand command(AControl);
  IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  // TValue is deduced from the argument, so the command's state must be a value state of exactly
  // that type. With another type the cast gives null and the command runs on its default state.
  if (auto* value = dynamic_cast<IdxValueBasedCommandUIState<TValue>*>(state.get())) value->SetValue(AValue);
  command.UpdateUIState(*state);
  if (state->Enabled()) command.ForceExecute(*state);
}

using TdxEvents = TdxRichEditFormShowingEvents;

// The insert- and delete-cells dialogs: they open on shifting the cells sideways; the operation
// confirmed runs through the dispatcher command.
template <typename TParameters, typename TDispatcher>
void ShowTableCellsForm(IdxRichEditControl* AControl, TdxFormShowingEvent<TParameters> TdxEvents::*AEvent,
                        const std::function<bool(IdxRichEditControl*, TdxTableCellsParameters&)>& AShowForm) {
  // The dialog or a form-showing handler edits this local object in place, which is why the
  // confirmed operation can be read from it after the call.
  TParameters parameters{AControl, TdxTableCellsParameters(TdxTableCellOperation::ShiftToTheHorizontally)};
  // An unset AShowForm counts as a dialog that was not confirmed, so calling it is guarded by the
  // test before it.
  if (!ShowDialogForm(AControl, AEvent, parameters, [&AShowForm](TParameters& AShown) {
        return AShowForm && AShowForm(AShown.Control, AShown.CellsParameters);
      }))
    return;
  ExecuteWithValue<TDispatcher>(AControl, parameters.CellsParameters);
}

}  // namespace

// One set of handlers is shared by all controls and created on first use. The caller gets a
// reference to it, so assigning a member replaces that dialog everywhere.
TdxTableDialogHandlers& TableDialogHandlers() {
  static TdxTableDialogHandlers handlers;
  return handlers;
}

// Builds a new cell block that the caller owns, apart from the selection's own structure. Null
// means there is no control or model, no selected cells, or a selection whose piece table is of
// another kind, and callers take it as "not in a table".
std::unique_ptr<TdxSelectedCellsCollection> SelectedCellsOfSelection(IdxRichEditControl* AControl) {
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  if (model == nullptr) return nullptr;
  auto* selection = static_cast<TdxSelection*>(model->Selection());
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(selection->PieceTable());
  TdxSelectedTableStructureBase* structure = selection->SelectedCells();
  if (pieceTable == nullptr || structure == nullptr || !structure->IsNotEmpty()) return nullptr;
  TdxTableStructureBySelectionCalculator calculator(pieceTable);
  // A block selection is recalculated from the start cell of its first row to the end cell of its
  // last row. Either row missing means there is nothing to span.
  if (auto* cells = dynamic_cast<TdxSelectedCellsCollection*>(structure)) {
    if (cells->First() == nullptr || cells->Last() == nullptr) return nullptr;
    return calculator.Calculate(cells->First()->StartCell(), cells->Last()->EndCell());
  }
  // A structure that is not a block, as for a caret in a cell, gives that one cell as both
  // corners, so callers get a collection in this case too.
  TdxTableCell* cell = structure->FirstSelectedCell();
  return cell ? calculator.Calculate(cell, cell) : nullptr;
}

void TdxShowTableFormCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  // The whole selection in one table, the document's Tables capability, its protection.
  const bool inTable = SelectedCellsOfSelection(GetControl()) != nullptr;
  // The block built for the test is dropped at once; the execute methods build their own from the
  // selection as it is then.
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, inTable && CanEditSelection());
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
}

void TdxShowSplitTableCellsFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxShowTableFormCommandBase::UpdateUIStateCore(AState);
  // The assignment at the end overwrites Enabled, so without this return it could switch on a
  // command that the base rules had just disabled.
  if (!AState.Enabled()) return;
  // A split divides the selected cells: every selection item must lie inside them.
  TdxSelection* selection = static_cast<TdxSelection*>(GetDocumentModel()->Selection());
  const TdxTableCommandRules::TdxSelectedCellsView view(selection);
  AState.SetEnabled(view.Cells() != nullptr && AreAllItemsInSelectedCells(*selection, *view.Cells()));
}

namespace {

// The selection's cell block, when it is one; a caret in a cell selects no block.
const TdxSelectedCellsCollection* SelectedCellBlock(IdxRichEditControl* AControl) {
  // Returns a pointer into the selection's own structure, which the caller must not delete, unlike
  // the owned copy from SelectedCellsOfSelection. Null stands for both no model and no block.
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  if (model == nullptr) return nullptr;
  return dynamic_cast<const TdxSelectedCellsCollection*>(
      static_cast<TdxSelection*>(model->Selection())->SelectedCells());
}

}  // namespace

void TdxShowSplitTableCellsFormMenuCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // Calls the common table update directly, so the split command's test of all selection items is
  // not made; the single-cell test below takes its place.
  TdxShowTableFormCommandBase::UpdateUIStateCore(AState);
  if (AState.Enabled()) {
    TdxDocumentModel* model = GetDocumentModel();
    const TdxSelectedTableStructureBase* structure =
        model ? static_cast<TdxSelection*>(model->Selection())->SelectedCells() : nullptr;
    AState.SetEnabled(structure != nullptr && structure->SelectedOnlyOneCell());
  }
  // The item disappears instead of showing disabled, so Visible has to be set after the last
  // change to Enabled.
  AState.SetVisible(AState.Enabled());
}

void TdxShowDeleteTableCellsFormMenuCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxShowDeleteTableCellsFormCommand::UpdateUIStateCore(AState);
  if (AState.Enabled()) {
    const TdxSelectedCellsCollection* block = SelectedCellBlock(GetControl());
    // No block means a caret in a cell, where the item stays. A block of entire rows or entire
    // columns hides it; a block that covers only part of them keeps it.
    AState.SetEnabled(block == nullptr ||
                      (!block->IsSelectedEntireTableRows() && !block->IsSelectedEntireTableColumns()));
  }
  AState.SetVisible(AState.Enabled());
}

void TdxShowTablePropertiesFormMenuCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxShowTablePropertiesFormCommand::UpdateUIStateCore(AState);
  AState.SetVisible(AState.Enabled());
}

// Does not use the table base's rule, since a table can be inserted where there is none yet. The
// insert command's own update is run on a separate state and only its Enabled is taken over, so
// the two agree on availability. The item stays visible even when disabled.
void TdxShowInsertTableFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertTableCommand insert(GetControl());
  IdxCommandUIStatePtr state = insert.CreateDefaultCommandUIState();
  insert.UpdateUIState(*state);
  AState.SetEnabled(state->Enabled());
  AState.SetVisible(true);
}

void TdxShowInsertTableFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IdxRichEditControl* control = GetControl();
  // The dialog opens on 5 columns and 2 rows every time.
  TdxInsertTableFormControllerParameters parameters(TdxCreateTableParameters(2, 5));
  parameters.Control = control;
  const auto& show = TableDialogHandlers().InsertTable;
  // False means the dialog was not confirmed, and the method ends before a command is created.
  if (!ShowDialogForm(control, &TdxEvents::OnInsertTableFormShowing, parameters,
                      [&show](TdxInsertTableFormControllerParameters& AShown) {
                        return show && show(AShown.Control, AShown.Parameters);
                      }))
    return;
  TdxInsertTableCommand insert(control);
  // The source type is handed on before the insertion, so that the inner command carries the same
  // origin as this one.
  insert.SetCommandSourceType(CommandSourceType());
  // Rows come before columns here, as in the (2, 5) of the starting parameters, which stands for 2
  // rows and 5 columns. Swapping them would still compile.
  insert.InsertTableWithSize(parameters.Parameters.RowCount, parameters.Parameters.ColumnCount);
}

void TdxShowSplitTableCellsFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IdxRichEditControl* control = GetControl();
  const std::unique_ptr<TdxSelectedCellsCollection> cells = SelectedCellsOfSelection(control);
  // Execution can be reached with a selection outside a table, and the starting values below need
  // a block to read.
  if (!cells) return;
  TdxSplitTableCellsFormControllerParameters parameters{control,
                                                        SplitTableCellsParametersOfSelection(*cells)};
  const auto& show = TableDialogHandlers().SplitTableCells;
  if (!ShowDialogForm(control, &TdxEvents::OnSplitTableCellsFormShowing, parameters,
                      [&show](TdxSplitTableCellsFormControllerParameters& AShown) {
                        return show && show(AShown.Control, AShown.Parameters);
                      }))
    return;
  // The split runs on the control's current selection with the confirmed counts; the block rebuilt
  // above served only to work out the starting values.
  ExecuteWithValue<TdxSplitTableCellsCommand>(control, parameters.Parameters);
}

void TdxShowInsertTableCellsFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  // The parameters type, the event and the handler must belong to the same dialog, and the
  // dispatcher to its operation; the insert and delete versions differ in nothing else.
  ShowTableCellsForm<TdxInsertTableCellsFormControllerParameters, TdxInsertTableCellsDispatcherCommand>(
      GetControl(), &TdxEvents::OnInsertTableCellsFormShowing, TableDialogHandlers().InsertTableCells);
}

void TdxShowDeleteTableCellsFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  ShowTableCellsForm<TdxDeleteTableCellsFormControllerParameters, TdxDeleteTableCellsDispatcherCommand>(
      GetControl(), &TdxEvents::OnDeleteTableCellsFormShowing, TableDialogHandlers().DeleteTableCells);
}

void TdxShowBorderShadingFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IdxRichEditControl* control = GetControl();
  const std::unique_ptr<TdxSelectedCellsCollection> cells = SelectedCellsOfSelection(control);
  // Unlike the other dialogs here, this one raises no form-showing event, so without a handler
  // there is nothing to show.
  if (!cells || !TableDialogHandlers().BorderShading) return;
  // The parameters hold a bare pointer to the block, which is destroyed when this method returns.
  // The dialog must be finished with it by then and must not keep it.
  TdxBorderShadingFormControllerParameters parameters{control, cells.get(), control->DocumentModel()};
  TableDialogHandlers().BorderShading(parameters);
}

void TdxShowTablePropertiesFormCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IdxRichEditControl* control = GetControl();
  const std::unique_ptr<TdxSelectedCellsCollection> cells = SelectedCellsOfSelection(control);
  if (!cells) return;
  // The block is lent for the length of the call only; the local unique_ptr frees it on return.
  TdxTablePropertiesFormControllerParameters parameters{control, cells.get()};
  // The dialog writes the table itself; a handler that takes it over writes what it likes.
  ShowDialogForm(control, &TdxEvents::OnTablePropertiesFormShowing, parameters,
                 TableDialogHandlers().TableProperties);
}

// The class values

const TdxCommandClass& TdxShowTablePropertiesFormCommand::ClassInfo() {
  // Like the other class values below, this is built on the first call and the same object is
  // returned from then on, so references and pointers to it stay valid.
  static const TdxCommandClass info = MakeCommandClass<TdxShowTablePropertiesFormCommand>(
      TdxRichEditCommandId::ShowTablePropertiesForm,
      &sdxRichEditCommandShowTablePropertiesFormMenuItemMenuCaption,
      &sdxRichEditCommandShowTablePropertiesFormDescription, u"Rich Edit\\TableProperties.png");
  return info;
}

const TdxCommandClass& TdxShowTablePropertiesFormMenuCommand::ClassInfo() {
  // Shares the description with the command above but has its own id and caption, and names no
  // image.
  static const TdxCommandClass info = MakeCommandClass<TdxShowTablePropertiesFormMenuCommand>(
      TdxRichEditCommandId::ShowTablePropertiesFormMenuItem,
      &sdxRichEditCommandShowTablePropertiesFormMenuItemMenuCaption,
      &sdxRichEditCommandShowTablePropertiesFormDescription);
  return info;
}

const TdxCommandClass& TdxShowInsertTableFormCommand::ClassInfo() {
  // Has no command id of its own, and is therefore left out of the list in
  // RegisterTableDialogCommands; the border and shading command is treated the same way.
  static const TdxCommandClass info = MakeCommandClass<TdxShowInsertTableFormCommand>(
      TdxRichEditCommandIdNone, &sdxRichEditCommandShowInsertTableFormMenuCaption,
      &sdxRichEditCommandShowInsertTableFormDescription, u"Rich Edit\\InsertTable.png");
  return info;
}

const TdxCommandClass& TdxShowSplitTableCellsFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowSplitTableCellsFormCommand>(
      TdxRichEditCommandId::ShowSplitTableCellsForm, &sdxRichEditCommandSplitTableCellsMenuCaption,
      &sdxRichEditCommandShowSplitTableCellsFormDescription, u"Rich Edit\\SplitTableCells.png");
  return info;
}

const TdxCommandClass& TdxShowSplitTableCellsFormMenuCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowSplitTableCellsFormMenuCommand>(
      TdxRichEditCommandId::ShowSplitTableCellsFormMenuItem,
      &sdxRichEditCommandSplitTableCellsMenuItemMenuCaption,
      &sdxRichEditCommandShowSplitTableCellsFormDescription, u"Rich Edit\\SplitTableCells.png");
  return info;
}

namespace {

// A cells dialog's command class in the texts of the dispatcher command that runs its choice.
template <typename TCommand>
TdxCommandClass MakeCellsFormCommandClass(TdxRichEditCommandId AId, const TdxCommandClass& ADispatcher,
                                          String AImageName) {
  // The null texts are placeholders: both getters are replaced by the dispatcher's on the next
  // lines, so the dialog command and the command it runs show the same caption and description.
  TdxCommandClass result = MakeCommandClass<TCommand>(AId, nullptr, nullptr, std::move(AImageName));
  result.GetMenuCaption = ADispatcher.GetMenuCaption;
  result.GetDescription = ADispatcher.GetDescription;
  return result;
}

}  // namespace

const TdxCommandClass& TdxShowInsertTableCellsFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCellsFormCommandClass<TdxShowInsertTableCellsFormCommand>(
      TdxRichEditCommandId::ShowInsertTableCellsForm, TdxInsertTableCellsDispatcherCommand::ClassInfo(),
      u"Rich Edit\\InsertTableCells.png");
  return info;
}

const TdxCommandClass& TdxShowDeleteTableCellsFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCellsFormCommandClass<TdxShowDeleteTableCellsFormCommand>(
      TdxRichEditCommandId::ShowDeleteTableCellsForm, TdxDeleteTableCellsDispatcherCommand::ClassInfo(),
      u"Rich Edit\\DeleteTableCells.png");
  return info;
}

const TdxCommandClass& TdxShowDeleteTableCellsFormMenuCommand::ClassInfo() {
  // The base's description and image, a caption of its own.
  static const TdxCommandClass info = [] {
    TdxCommandClass result = MakeCellsFormCommandClass<TdxShowDeleteTableCellsFormMenuCommand>(
        TdxRichEditCommandId::ShowDeleteTableCellsFormMenuItem,
        TdxDeleteTableCellsDispatcherCommand::ClassInfo(), u"Rich Edit\\DeleteTableCells.png");
    // Must come after the helper, which has already set the dispatcher's caption. The string is
    // looked up on each call and not stored in the static value.
    result.GetMenuCaption = [] {
      return platform::GetResourceString(&sdxRichEditCommandDeleteTableCellsMenuItem);
    };
    return result;
  }();
  return info;
}

const TdxCommandClass& TdxShowBorderShadingFormCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShowBorderShadingFormCommand>(
      TdxRichEditCommandIdNone, &sdxRichEditCommandShowBorderShadingFormMenuCaption,
      &sdxRichEditCommandShowBorderShadingFormDescription, u"Rich Edit\\BordersAndShading.png");
  return info;
}

// The split-cells class serves as the mark that the whole list has been registered, so a second
// call returns without adding duplicates. It must stay in the list below: without it the mark
// would never be found and each call would register the others again.
void RegisterTableDialogCommands() {
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ShowSplitTableCellsForm) return;
  // The table style and edit style commands are registered here too, although their class values
  // are not defined alongside the others above.
  for (const TdxCommandClass* commandClass :
       {&TdxShowInsertTableCellsFormCommand::ClassInfo(), &TdxShowDeleteTableCellsFormCommand::ClassInfo(),
        &TdxShowSplitTableCellsFormCommand::ClassInfo(), &TdxShowSplitTableCellsFormMenuCommand::ClassInfo(),
        &TdxShowDeleteTableCellsFormMenuCommand::ClassInfo(), &TdxShowTablePropertiesFormCommand::ClassInfo(),
        &TdxShowTablePropertiesFormMenuCommand::ClassInfo(), &TdxShowTableStyleFormCommand::ClassInfo(),
        &TdxShowEditStyleFormCommand::ClassInfo()})
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Control, *commandClass);
}
