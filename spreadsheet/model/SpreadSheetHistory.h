#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetPersistentObject.h"

class TdxSpreadSheetHistory;
class TdxSpreadSheetHistoryAction;
class TdxSpreadSheetHistoryCustomCommand;

// An action "class": the factory the history calls to open an action of that kind.
using TdxSpreadSheetHistoryActionClass =
    std::unique_ptr<TdxSpreadSheetHistoryAction> (*)(TdxSpreadSheetHistory*);

template <typename TAction>
std::unique_ptr<TdxSpreadSheetHistoryAction> dxHistoryActionFactory(TdxSpreadSheetHistory* AHistory) {
  return std::make_unique<TAction>(AHistory);
}

// One undoable change; holds what it needs to reverse itself. Undo and Redo default to nothing.
class TdxSpreadSheetHistoryCustomCommand {
 public:
  virtual ~TdxSpreadSheetHistoryCustomCommand() = default;

  TdxSpreadSheetHistoryAction* Owner() const { return FOwner; }
  TdxSpreadSheetCustomView* View() const;

  virtual void Initialize() {}
  virtual TdxSpreadSheetHistoryActionClass ActionClass() const;
  virtual bool CompatibleWith(const TdxSpreadSheetHistoryCustomCommand& /*ACommand*/) const { return false; }
  virtual void Redo() {}
  virtual void Undo() {}
  // True for the change-cell-style command and its descendants.
  virtual bool IsCellStyleCommand() const { return false; }

 private:
  friend class TdxSpreadSheetHistoryAction;
  TdxSpreadSheetHistoryAction* FOwner = nullptr;  // not owned
};

// One user operation: its commands, the sheet that was active and the Modified flag at its start.
class TdxSpreadSheetHistoryAction {
 public:
  explicit TdxSpreadSheetHistoryAction(TdxSpreadSheetHistory* AHistory);
  virtual ~TdxSpreadSheetHistoryAction();
  TdxSpreadSheetHistoryAction(const TdxSpreadSheetHistoryAction&) = delete;
  TdxSpreadSheetHistoryAction& operator=(const TdxSpreadSheetHistoryAction&) = delete;

  TdxSpreadSheetHistory* History() const { return FHistory; }
  TdxSpreadSheetCustomView* View() const { return FView; }
  bool Modified() const { return FModified; }
  // The selection of View() that the next undo or redo of this action puts back.
  const std::vector<uint8_t>& Data() const { return FData; }
  int32_t Count() const { return static_cast<int32_t>(FCommands.size()); }
  TdxSpreadSheetHistoryCustomCommand* Commands(int32_t AIndex) const { return FCommands[AIndex].get(); }

  virtual bool AcceptCommand(const TdxSpreadSheetHistoryCustomCommand& /*ACommand*/) const { return true; }
  virtual String GetDescription() const { return String(); }

  void AddCommand(std::unique_ptr<TdxSpreadSheetHistoryCustomCommand> ACommand);
  // Gives back the room that the commands reserved for growth (the action is complete).
  void Compact();
  // Undo runs only for the last action of the undo list and moves it to the redo list; Redo
  // only for the last of the redo list, moving it back. Both show the action's sheet and swap the
  // sheet's selection with the one the action keeps, so that undoing shows the selection of the
  // moment the action was made and redoing the one of the moment before the undo.
  void Undo();
  void Redo();

 protected:
  virtual void DoUndo();
  virtual void DoRedo();

 private:
  void ExchangeSelection(std::vector<uint8_t>& ACurrent);
  void Replay(bool AUndo);

  TdxSpreadSheetHistory* FHistory;  // not owned
  TdxSpreadSheetCustomView* FView;  // not owned: the active sheet when the action began
  bool FModified;
  std::vector<uint8_t> FData;
  std::vector<std::unique_ptr<TdxSpreadSheetHistoryCustomCommand>> FCommands;
};

// The selection of a worksheet as a native record (empty for other sheets), and back.
std::vector<uint8_t> dxSpreadSheetSaveSelection(TdxSpreadSheetCustomView* AView);
void dxSpreadSheetLoadSelection(TdxSpreadSheetCustomView* AView, const std::vector<uint8_t>& AData);

// An action whose description is a resource string.
template <const platform::ResourceString* AText>
class TdxSpreadSheetHistoryDescribedAction : public TdxSpreadSheetHistoryAction {
 public:
  using TdxSpreadSheetHistoryAction::TdxSpreadSheetHistoryAction;
  String GetDescription() const override { return platform::GetResourceString(*AText); }
};

using TdxSpreadSheetHistoryEditCellAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionCellEditing>;
using TdxSpreadSheetHistoryEditCommentAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionEditComment>;
using TdxSpreadSheetHistoryExpandGroupAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionExpandCollapseGroup>;
using TdxSpreadSheetHistoryMergeCellsAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionCellsMerge>;
using TdxSpreadSheetHistoryClearCellsAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionClearCells>;
using TdxSpreadSheetHistoryDeleteCellsAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionDeleteCells>;
using TdxSpreadSheetHistoryDeleteCommentsAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionDeleteComment>;
using TdxSpreadSheetHistoryFillCellsAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionFillCells>;
using TdxSpreadSheetHistoryMoveCellsAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionMoveCells>;
using TdxSpreadSheetHistoryFormatCellAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionFormatCells>;
using TdxSpreadSheetHistoryReplaceAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionReplace>;
using TdxSpreadSheetHistorySortingAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionSortCells>;
using TdxSpreadSheetHistoryCutToClipboardAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionCutCells>;
using TdxSpreadSheetHistoryPasteFromClipboardAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionPasteCells>;
using TdxSpreadSheetHistoryAddGroupAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionAddGroup>;
using TdxSpreadSheetHistoryChangeGroupAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionChangeGroup>;
using TdxSpreadSheetHistoryDeleteGroupAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionDeleteGroup>;
using TdxSpreadSheetHistoryDragAndDropAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionDragAndDrop>;
using TdxSpreadSheetHistoryChangeRowColumnItemAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionChangeRowColumn>;
using TdxSpreadSheetHistoryChangeContainerAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionChangeContainer>;
using TdxSpreadSheetHistoryChangeConditionalFormattingAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionChangeConditionalFormatting>;
using TdxSpreadSheetHistoryChangePrintingOptionsAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionChangePrintingOptions>;
using TdxSpreadSheetHistoryChangeProtectionAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionChangeProtection>;
using TdxSpreadSheetHistoryInsertSheetAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionInsertSheet>;
using TdxSpreadSheetHistoryDeleteSheetAction = TdxSpreadSheetHistoryDescribedAction<&sdxActionDeleteSheet>;

// Inserting cells moves styles along with the cells; style commands recorded meanwhile would undo
// a state that no longer exists, so this action refuses them.
class TdxSpreadSheetHistoryInsertCellsAction
    : public TdxSpreadSheetHistoryDescribedAction<&sdxActionInsertCells> {
 public:
  using TdxSpreadSheetHistoryDescribedAction::TdxSpreadSheetHistoryDescribedAction;
  bool AcceptCommand(const TdxSpreadSheetHistoryCustomCommand& ACommand) const override;
};

// A history's undo and redo lists, taken out of it.
struct TdxSpreadSheetHistoryActions {
  std::vector<std::unique_ptr<TdxSpreadSheetHistoryAction>> Undo;
  std::vector<std::unique_ptr<TdxSpreadSheetHistoryAction>> Redo;
  bool Empty() const { return Undo.empty() && Redo.empty(); }
};

// The workbook's undo and redo lists. Recording is off while locked, while an undo or redo runs,
// and while the control's OptionsBehavior.History is false.
class TdxSpreadSheetHistory : public TdxSpreadSheetPersistentObject {
 public:
  explicit TdxSpreadSheetHistory(TdxCustomSpreadSheet* ASpreadSheet);
  ~TdxSpreadSheetHistory() override;

  void BeginAction(TdxSpreadSheetHistoryActionClass AActionClass);
  void EndAction(bool ACanceled = false);
  // Ownership passes to the history in every case; a command that cannot be recorded is freed.
  void AddCommand(std::unique_ptr<TdxSpreadSheetHistoryCustomCommand> ACommand);
  bool CanAddCommand() const { return !IsLocked() && !InProcess(); }

  void Undo(int32_t ACount = 1);
  void Redo(int32_t ACount = 1);
  void Clear();
  // The undo and redo lists taken out whole, and put back in place of what the history holds
  // then: a load that fails gives the workbook it kept the steps that were made on it. Neither
  // reports a change: put back, the lists are what they were.
  TdxSpreadSheetHistoryActions TakeActions();
  void PutBackActions(TdxSpreadSheetHistoryActions&& AActions);
  void Lock() { ++FLockCount; }
  void Unlock();
  // Recording off as while locked, but the lists stay: a change that is itself one step (adding
  // a sheet) makes what it needs without recording it, and keeps the steps before it.
  void Suspend() { ++FSuspendCount; }
  void Resume() {
    if (FSuspendCount > 0) --FSuspendCount;
  }
  // The workbook's outermost update bracket closed: the commands recorded inside it outside any
  // action bracket formed one action, which is complete now.
  void UpdateClosed();

  bool IsLocked() const;
  bool InProcess() const { return FInProcessRefCount > 0; }
  TdxSpreadSheetHistoryAction* CurrentAction() const { return FCurrentAction; }
  TdxSpreadSheetHistoryAction* GetUndoAction(int32_t AIndex) const;
  TdxSpreadSheetHistoryAction* GetRedoAction(int32_t AIndex) const;
  int32_t UndoActionCount() const { return static_cast<int32_t>(FUndoActions.size()); }
  int32_t RedoActionCount() const { return static_cast<int32_t>(FRedoActions.size()); }
  int32_t MaxActionCount() const { return FMaxActionCount; }
  void SetMaxActionCount(int32_t AValue);

 private:
  friend class TdxSpreadSheetHistoryAction;
  bool Trim();
  void Changed();
  void RefitAfterReplay(TdxCustomSpreadSheet& ASpreadSheet);
  void ClearRedo();
  // The action that the commands of the workbook's open update bracket join; none outside one.
  TdxSpreadSheetHistoryAction* UpdateAction() const;

  std::vector<std::unique_ptr<TdxSpreadSheetHistoryAction>> FUndoActions;
  std::vector<std::unique_ptr<TdxSpreadSheetHistoryAction>> FRedoActions;
  TdxSpreadSheetHistoryAction* FCurrentAction = nullptr;        // in FUndoActions, or FPendingAction
  std::unique_ptr<TdxSpreadSheetHistoryAction> FPendingAction;  // the open bracket's action
  TdxSpreadSheetHistoryAction* FUpdateAction = nullptr;         // in FUndoActions, see UpdateAction
  uint32_t FUpdateSerial = 0;                                   // the workbook's bracket it belongs to
  int32_t FActionLockCount = 0;
  int32_t FLockCount = 0;
  int32_t FSuspendCount = 0;
  int32_t FInProcessRefCount = 0;
  int32_t FMaxActionCount = 0;
};

// Runs ABody with AHistory locked: nothing is recorded, and the last unlock clears the history
// (which reports a change, so the unlock can fail and closes through try/finally).
template <typename TBody>
decltype(auto) dxSpreadSheetHistoryLocked(TdxSpreadSheetHistory& AHistory, TBody&& ABody);

// Runs ABody inside an action bracket of AHistory (with none, just ABody). The bracket closes on
// every way out and is never canceled: what was recorded before a failure stays undoable.
template <typename TBody>
void dxSpreadSheetHistoryActionBracket(TdxSpreadSheetHistory* AHistory,
                                       TdxSpreadSheetHistoryActionClass AClass, TBody&& ABody) {
  if (AHistory == nullptr) {
    ABody();
    return;
  }
  AHistory->BeginAction(AClass);
  platform::TryFinally(std::forward<TBody>(ABody), [AHistory] { AHistory->EndAction(false); });
}

template <typename TBody>
decltype(auto) dxSpreadSheetHistoryLocked(TdxSpreadSheetHistory& AHistory, TBody&& ABody) {
  AHistory.Lock();
  return platform::TryFinally(std::forward<TBody>(ABody), [&AHistory] { AHistory.Unlock(); });
}

// Runs ABody with recording suspended and the history's lists kept.
template <typename TBody>
decltype(auto) dxSpreadSheetHistorySuspended(TdxSpreadSheetHistory& AHistory, TBody&& ABody) {
  AHistory.Suspend();
  return platform::TryFinally(std::forward<TBody>(ABody), [&AHistory] { AHistory.Resume(); });
}
