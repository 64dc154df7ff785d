#pragma once

#include "platform/core/TryFinally.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

class TdxCustomSpreadSheet;

// Base of the helpers made for one long operation on a worksheet (merging, inserting,
// deleting, moving, sorting). Run holds the sheet's update bracket open and the helper's undo
// action around the operation and closes both on every way out; the closing halves can fail
// (applying the pending changes may report circular references), so they run through
// try/finally in an ordinary call and never from a destructor.
class TdxSpreadSheetCustomTableViewHelper {
 public:
  explicit TdxSpreadSheetCustomTableViewHelper(TdxSpreadSheetTableView* AView) : FView(AView) {}
  virtual ~TdxSpreadSheetCustomTableViewHelper() = default;
  TdxSpreadSheetCustomTableViewHelper(const TdxSpreadSheetCustomTableViewHelper&) = delete;
  TdxSpreadSheetCustomTableViewHelper& operator=(const TdxSpreadSheetCustomTableViewHelper&) = delete;

  TdxSpreadSheetTableView* View() const { return FView; }
  TdxSpreadSheetTableRows& Rows() const { return FView->Rows(); }
  TdxSpreadSheetTableColumns& Columns() const { return FView->Columns(); }
  TdxSpreadSheetHistory& History() const { return *FView->GetHistory(); }
  TdxCustomSpreadSheet* SpreadSheet() const { return FView->SpreadSheet(); }
  // True while the history performs an undo or redo.
  bool IsHistoryAction() const { return FView->IsUndoRedoInProgress(); }

 protected:
  // The undo action the operation's commands form; none opens no action of its own.
  virtual TdxSpreadSheetHistoryActionClass ActionClass() const { return nullptr; }
  virtual void BeginOperation() {}
  virtual void EndOperation() {}

  // The update bracket sits inside the undo action: what applying the pending changes records
  // (cells packed away) belongs to this operation's step.
  template <typename TBody>
  void Run(TBody&& ABody) {
    const TdxSpreadSheetHistoryActionClass actionClass = ActionClass();
    TdxSpreadSheetHistory* history = actionClass != nullptr ? FView->GetHistory() : nullptr;
    dxSpreadSheetHistoryActionBracket(history, actionClass, [&] {
      FView->BeginUpdate();
      platform::TryFinally(
          [&] {
            BeginOperation();
            platform::TryFinally(std::forward<TBody>(ABody), [&] { EndOperation(); });
          },
          [&] { FView->EndUpdate(); });
    });
  }

  TdxSpreadSheetTableView* FView;  // not owned
};
