#include "spreadsheet/model/SpreadSheetHistory.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

// Frees a list of steps from its front. A step that keeps a sheet out of the workbook (a deletion
// that is done, an addition that is undone) stands behind every step of its list that names that
// sheet or its cells, so the sheet goes only after they have gone.
void FreeActions(std::vector<std::unique_ptr<TdxSpreadSheetHistoryAction>>& AActions) {
  for (auto& action : AActions) action.reset();
  AActions.clear();
}

}  // namespace

// --- commands and actions -----------------------------------------------------------------

TdxSpreadSheetCustomView* TdxSpreadSheetHistoryCustomCommand::View() const {
  return FOwner != nullptr ? FOwner->View() : nullptr;
}

bool TdxSpreadSheetHistoryInsertCellsAction::AcceptCommand(
    const TdxSpreadSheetHistoryCustomCommand& ACommand) const {
  return !ACommand.IsCellStyleCommand();
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryCustomCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryAction>;
}

TdxSpreadSheetHistoryAction::TdxSpreadSheetHistoryAction(TdxSpreadSheetHistory* AHistory)
    : FHistory(AHistory),
      FView(AHistory != nullptr && AHistory->SpreadSheet() != nullptr ? AHistory->SpreadSheet()->ActiveSheet()
                                                                      : nullptr),
      FModified(AHistory != nullptr && AHistory->SpreadSheet() != nullptr &&
                AHistory->SpreadSheet()->Modified()),
      FData(dxSpreadSheetSaveSelection(FView)) {}

TdxSpreadSheetHistoryAction::~TdxSpreadSheetHistoryAction() {
  if (FHistory != nullptr && FHistory->FCurrentAction == this) FHistory->FCurrentAction = nullptr;
}

void TdxSpreadSheetHistoryAction::AddCommand(std::unique_ptr<TdxSpreadSheetHistoryCustomCommand> ACommand) {
  ACommand->FOwner = this;
  if (TdxSpreadSheetHistoryCellChangesCommand::CanTake(*ACommand) && !FCommands.empty()) {
    // Cell commands that follow each other join one command of small entries: an operation over
    // a million cells must not cost a command object per cell.
    ACommand->Initialize();
    auto* cells = dynamic_cast<TdxSpreadSheetHistoryCellChangesCommand*>(FCommands.back().get());
    if (cells == nullptr && TdxSpreadSheetHistoryCellChangesCommand::CanTake(*FCommands.back()))
      if (auto made = TdxSpreadSheetHistoryCellChangesCommand::Make(*FCommands.back())) {
        made->FOwner = this;
        cells = made.get();
        FCommands.back() = std::move(made);
      }
    if (cells != nullptr && cells->Take(*ACommand)) return;  // its state moved; the object goes
    FCommands.emplace_back(std::move(ACommand));
    return;
  }
  TdxSpreadSheetHistoryCustomCommand& command = *FCommands.emplace_back(std::move(ACommand));
  command.Initialize();
}

void TdxSpreadSheetHistoryAction::Compact() {
  FCommands.shrink_to_fit();
  for (auto& command : FCommands)
    if (auto* cells = dynamic_cast<TdxSpreadSheetHistoryCellChangesCommand*>(command.get())) cells->Compact();
}

void TdxSpreadSheetHistoryAction::DoUndo() {
  TdxCustomSpreadSheet* spreadSheet = FHistory->SpreadSheet();
  if (spreadSheet != nullptr && FView != nullptr) spreadSheet->SetActiveSheet(FView);
  for (size_t i = FCommands.size(); i-- > 0;) FCommands[i]->Undo();
}

void TdxSpreadSheetHistoryAction::DoRedo() {
  TdxCustomSpreadSheet* spreadSheet = FHistory->SpreadSheet();
  if (spreadSheet != nullptr && FView != nullptr) spreadSheet->SetActiveSheet(FView);
  for (auto& command : FCommands) command->Redo();
}

void TdxSpreadSheetHistoryAction::ExchangeSelection(std::vector<uint8_t>& ACurrent) {
  // The redo of a sheet's deletion leaves the action's sheet outside the workbook: it keeps the
  // selection it has, which the next undo saves and shows again.
  TdxCustomSpreadSheet* spreadSheet = FHistory->SpreadSheet();
  if (spreadSheet == nullptr || spreadSheet->Sheets().IndexOf(FView) >= 0)
    dxSpreadSheetLoadSelection(FView, FData);
  FData = std::move(ACurrent);
}

void TdxSpreadSheetHistoryAction::Undo() { Replay(true); }

void TdxSpreadSheetHistoryAction::Redo() { Replay(false); }

// Runs the action one way and moves it from the end of one list to the other. Undo also gives
// the document back the modified flag it had before the action; redo trims the undo list.
void TdxSpreadSheetHistoryAction::Replay(bool AUndo) {
  TdxSpreadSheetHistory& history = *FHistory;
  history.FCurrentAction = nullptr;
  history.FUpdateAction = nullptr;
  auto& from = AUndo ? history.FUndoActions : history.FRedoActions;
  auto& to = AUndo ? history.FRedoActions : history.FUndoActions;
  if (from.empty() || from.back().get() != this) return;
  TdxCustomSpreadSheet& spreadSheet = *history.SpreadSheet();
  spreadSheet.BeginUpdate(TcxLockedStateImageShowingMode::lsimNever);
  ++history.FInProcessRefCount;
  platform::TryFinally(
      [&] {
        std::vector<uint8_t> current = dxSpreadSheetSaveSelection(FView);
        platform::TryFinally([&] { AUndo ? DoUndo() : DoRedo(); }, [&] { ExchangeSelection(current); });
        std::unique_ptr<TdxSpreadSheetHistoryAction> self = std::move(from.back());
        from.pop_back();
        to.push_back(std::move(self));
        if (!AUndo)
          history.Trim();  // this action may be the one trimmed: nothing of it is used after this line
      },
      [&] {
        --history.FInProcessRefCount;
        if (AUndo)
          platform::TryFinally([&] { spreadSheet.SetModified(FModified); }, [&] { spreadSheet.EndUpdate(); });
        else
          spreadSheet.EndUpdate();
      });
}

std::vector<uint8_t> dxSpreadSheetSaveSelection(TdxSpreadSheetCustomView* AView) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(AView);
  if (view == nullptr) return {};
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  view->Selection().SaveToStream(writer);
  return stream.Data();
}

void dxSpreadSheetLoadSelection(TdxSpreadSheetCustomView* AView, const std::vector<uint8_t>& AData) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(AView);
  if (view == nullptr || AData.empty()) return;
  platform::MemoryStream stream(AData);
  TcxReader reader(stream);
  try {
    view->Selection().LoadFromStream(reader);
  } catch (const platform::ArgumentOutOfRangeException&) {
    // The floating object that was focused is gone: the selection stays as it is.
  } catch (const EdxSpreadSheetReaderError&) {
    // A damaged record: the selection stays as it is.
  }
}

// --- TdxSpreadSheetHistory ----------------------------------------------------------------

TdxSpreadSheetHistory::TdxSpreadSheetHistory(TdxCustomSpreadSheet* ASpreadSheet)
    : TdxSpreadSheetPersistentObject(ASpreadSheet) {
  RegisterSpreadSheetCoreTexts();
}

TdxSpreadSheetHistory::~TdxSpreadSheetHistory() {
  FCurrentAction = nullptr;
  FPendingAction.reset();
  FreeActions(FRedoActions);
  FreeActions(FUndoActions);
}

bool TdxSpreadSheetHistory::IsLocked() const {
  if (FLockCount > 0 || FSuspendCount > 0) return true;
  TdxCustomSpreadSheet* spreadSheet = SpreadSheet();
  if (spreadSheet == nullptr) return false;
  return spreadSheet->IsDestroying() || spreadSheet->IsLoading() || !spreadSheet->OptionsBehavior().History();
}

void TdxSpreadSheetHistory::Changed() {
  if (SpreadSheet() != nullptr) SpreadSheet()->DoHistoryChanged();
}

void TdxSpreadSheetHistory::ClearRedo() { FreeActions(FRedoActions); }

void TdxSpreadSheetHistory::BeginAction(TdxSpreadSheetHistoryActionClass AActionClass) {
  ++FActionLockCount;
  if (InProcess()) return;
  if (IsLocked()) {
    // A bracket nested in a recording one while recording is suspended leaves the outer
    // action to take the commands that follow it.
    if (FActionLockCount == 1) FCurrentAction = nullptr;
    return;
  }
  if (FActionLockCount == 1) {
    FPendingAction = AActionClass(this);
    FCurrentAction = FPendingAction.get();
  }
  // The redo steps go when the action records a change (EndAction), not here: a bracket that
  // changes nothing (an edit committed as it was, a dialog closed without a change) keeps them.
}

void TdxSpreadSheetHistory::EndAction(bool ACanceled) {
  if (FActionLockCount <= 0) return;
  if (--FActionLockCount != 0) return;
  std::unique_ptr<TdxSpreadSheetHistoryAction> action = std::move(FPendingAction);
  FCurrentAction = nullptr;
  if (!action || action->Count() == 0) return;
  // What the action changed, kept or not, leaves the redo steps nothing to redo onto.
  const bool hadRedo = !FRedoActions.empty();
  ClearRedo();
  if (ACanceled) {
    if (hadRedo) Changed();
    return;  // freed here
  }
  action->Compact();
  FUndoActions.push_back(std::move(action));
  Trim();
  Changed();
}

TdxSpreadSheetHistoryAction* TdxSpreadSheetHistory::UpdateAction() const {
  if (FUpdateAction == nullptr || FActionLockCount != 0 || FUndoActions.empty() ||
      FUndoActions.back().get() != FUpdateAction)
    return nullptr;
  TdxCustomSpreadSheet* spreadSheet = SpreadSheet();
  return spreadSheet != nullptr && spreadSheet->LockCount() > 0 &&
                 spreadSheet->UpdateSerial() == FUpdateSerial
             ? FUpdateAction
             : nullptr;
}

void TdxSpreadSheetHistory::UpdateClosed() {
  if (FUpdateAction == nullptr) return;
  if (!FUndoActions.empty() && FUndoActions.back().get() == FUpdateAction) FUpdateAction->Compact();
  FUpdateAction = nullptr;
}

void TdxSpreadSheetHistory::AddCommand(std::unique_ptr<TdxSpreadSheetHistoryCustomCommand> ACommand) {
  if (!ACommand || !CanAddCommand()) return;
  if (FCurrentAction != nullptr && !FCurrentAction->AcceptCommand(*ACommand)) return;
  // Inside one update bracket of the workbook, the commands that no action bracket holds form
  // one step, the action that the bracket's first such command opened: a program that fills a
  // million cells in a bracket undoes them at once, and keeps one action, not one per cell.
  if (TdxSpreadSheetHistoryAction* updateAction = UpdateAction()) {
    FCurrentAction = updateAction;
    if (FCurrentAction->AcceptCommand(*ACommand)) FCurrentAction->AddCommand(std::move(ACommand));
    return;
  }
  if (FCurrentAction == nullptr || FActionLockCount == 0) {
    FCurrentAction = FUndoActions.empty() ? nullptr : FUndoActions.back().get();
    if (FCurrentAction != nullptr &&
        (FCurrentAction->Count() == 0 || !FCurrentAction->Commands(0)->CompatibleWith(*ACommand)))
      FCurrentAction = nullptr;
    ClearRedo();
    if (FCurrentAction == nullptr) {
      FUndoActions.push_back(ACommand->ActionClass()(this));
      FCurrentAction = FUndoActions.back().get();
      FCurrentAction->AddCommand(std::move(ACommand));
      if (FActionLockCount == 0 && SpreadSheet() != nullptr && SpreadSheet()->LockCount() > 0) {
        FUpdateAction = FCurrentAction;
        FUpdateSerial = SpreadSheet()->UpdateSerial();
      }
      Trim();
      Changed();
      return;
    }
  }
  FCurrentAction->AddCommand(std::move(ACommand));
}

bool TdxSpreadSheetHistory::Trim() {
  bool result = false;
  if (FMaxActionCount <= 0) return false;
  while (!FUndoActions.empty() && UndoActionCount() + RedoActionCount() > FMaxActionCount) {
    if (FCurrentAction == FUndoActions.front().get()) FCurrentAction = nullptr;
    if (FUpdateAction == FUndoActions.front().get()) FUpdateAction = nullptr;
    FUndoActions.erase(FUndoActions.begin());
    result = true;
  }
  return result;
}

void TdxSpreadSheetHistory::SetMaxActionCount(int32_t AValue) {
  if (AValue < 0) AValue = 0;
  if (AValue == FMaxActionCount) return;
  FMaxActionCount = AValue;
  if (Trim()) Changed();
}

void TdxSpreadSheetHistory::Clear() {
  // An open bracket's commands may refer to what the clearing operation removes: they go too,
  // and the bracket's further commands start a fresh action of their own.
  FCurrentAction = nullptr;
  FUpdateAction = nullptr;
  FPendingAction.reset();
  const bool hadItems = !FUndoActions.empty() || !FRedoActions.empty();
  FreeActions(FUndoActions);
  FreeActions(FRedoActions);
  if (hadItems) Changed();
}

TdxSpreadSheetHistoryActions TdxSpreadSheetHistory::TakeActions() {
  FCurrentAction = nullptr;
  FUpdateAction = nullptr;
  FPendingAction.reset();
  TdxSpreadSheetHistoryActions result{std::move(FUndoActions), std::move(FRedoActions)};
  FUndoActions.clear();
  FRedoActions.clear();
  return result;
}

void TdxSpreadSheetHistory::PutBackActions(TdxSpreadSheetHistoryActions&& AActions) {
  FCurrentAction = nullptr;
  FUpdateAction = nullptr;
  FPendingAction.reset();
  FreeActions(FUndoActions);
  FreeActions(FRedoActions);
  FUndoActions = std::move(AActions.Undo);
  FRedoActions = std::move(AActions.Redo);
  AActions.Undo.clear();
  AActions.Redo.clear();
}

void TdxSpreadSheetHistory::Unlock() {
  if (FLockCount <= 0) return;
  if (--FLockCount == 0) Clear();
}

TdxSpreadSheetHistoryAction* TdxSpreadSheetHistory::GetUndoAction(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < UndoActionCount() ? FUndoActions[static_cast<size_t>(AIndex)].get()
                                                   : nullptr;
}

TdxSpreadSheetHistoryAction* TdxSpreadSheetHistory::GetRedoAction(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < RedoActionCount() ? FRedoActions[static_cast<size_t>(AIndex)].get()
                                                   : nullptr;
}

void TdxSpreadSheetHistory::Undo(int32_t ACount) {
  if (ACount <= 0 || FUndoActions.empty()) return;
  TdxCustomSpreadSheet& spreadSheet = *SpreadSheet();
  ++FLockCount;
  FCurrentAction = nullptr;
  FUpdateAction = nullptr;
  const bool modifiedBefore = spreadSheet.Modified();
  ++FInProcessRefCount;
  spreadSheet.BeginUpdate(TcxLockedStateImageShowingMode::lsimNever);
  bool undone = false;
  platform::TryFinally(
      [&] {
        spreadSheet.AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout});
        const int32_t last = std::max(0, UndoActionCount() - ACount);
        while (UndoActionCount() > last) {
          const int32_t before = UndoActionCount();
          FUndoActions.back()->Undo();
          if (UndoActionCount() == before) break;  // an action that did not move would loop forever
        }
        undone = true;
      },
      [&] {
        --FLockCount;
        // After the undo: the value the last undone action restored, which applying the changes
        // of the undo must not overwrite. After a failure: the value from before.
        const bool modified = undone ? spreadSheet.Modified() : modifiedBefore;
        // Ending the update can raise the circular-reference warning of what was undone: the
        // listeners still hear of the history's new state.
        platform::TryFinally([&] { spreadSheet.EndUpdate(); },
                             [&] {
                               spreadSheet.SetModified(modified);
                               FInProcessRefCount = 0;
                               Changed();
                             });
      });
  RefitAfterReplay(spreadSheet);
}

// The layout made while the actions replayed could not fit the rows whose content they put back
// (no fit runs inside an undo or redo): laid out again now, those rows fit as upkeep.
void TdxSpreadSheetHistory::RefitAfterReplay(TdxCustomSpreadSheet& ASpreadSheet) {
  if (!ASpreadSheet.IsDestroying()) ASpreadSheet.LayoutChanged();
}

void TdxSpreadSheetHistory::Redo(int32_t ACount) {
  if (ACount <= 0 || FRedoActions.empty()) return;
  TdxCustomSpreadSheet& spreadSheet = *SpreadSheet();
  ++FLockCount;
  FCurrentAction = nullptr;
  FUpdateAction = nullptr;
  ++FInProcessRefCount;
  spreadSheet.BeginUpdate(TcxLockedStateImageShowingMode::lsimNever);
  platform::TryFinally(
      [&] {
        spreadSheet.AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout});
        for (int32_t i = 0; i < ACount && !FRedoActions.empty(); ++i) {
          const int32_t before = RedoActionCount();
          FRedoActions.back()->Redo();
          if (RedoActionCount() == before) break;
        }
      },
      [&] {
        --FLockCount;
        platform::TryFinally([&] { spreadSheet.EndUpdate(); },
                             [&] {
                               FInProcessRefCount = 0;
                               Changed();
                             });
      });
  RefitAfterReplay(spreadSheet);
}
