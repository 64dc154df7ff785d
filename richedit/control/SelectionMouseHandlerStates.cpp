#include "richedit/control/SelectionMouseHandlerStates.h"

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/SimpleRow.h"
#include "richedit/model/document/PieceTable.h"

namespace {

const TdxBoxBase* StartBox(const TdxRichEditHitTestResult& AResult, TdxBoxAccessorKind AAccessor) {
  switch (AAccessor) {
    case TdxBoxAccessorKind::Row:
      return AResult.Row();
    case TdxBoxAccessorKind::Character:
      if (AResult.Character()) return AResult.Character();
      return AResult.Box();
    case TdxBoxAccessorKind::Box:
    default:
      return AResult.Box();
  }
}

}  // namespace

TdxContinueSelectionByRangesMouseHandlerState::TdxContinueSelectionByRangesMouseHandlerState(
    TdxRichEditMouseController* AController, TdxBoxAccessorKind AInitialBoxAccessor,
    const TdxRichEditHitTestResult& AInitialResult)
    : TdxRichEditMouseCustomState(AController),
      FInitialBoxAccessor(AInitialBoxAccessor),
      FInitialPoint(AInitialResult.PhysicalPoint()) {
  TdxPieceTable* pieceTable = ActivePieceTable();
  if (const TdxBoxBase* box = StartBox(AInitialResult, AInitialBoxAccessor); box && pieceTable)
    FInitialLogPosition = box->GetFirstPosition(pieceTable).LogPosition();
}

void TdxContinueSelectionByRangesMouseHandlerState::ExtendSelection(const TdxMouseEventArgs& AArgs) {
  std::unique_ptr<TdxControlCommand> command =
      TdxControlCommandRegistry::CreateRoleCommand(ExtendSelectionRole(), Control());
  if (!command) return;
  if (auto* extend = dynamic_cast<IdxExtendSelectionCommand*>(command.get()))
    extend->SetInitialLogPosition(FInitialLogPosition);
  if (auto* point = dynamic_cast<IdxPhysicalPointCommand*>(command.get()))
    point->SetPhysicalPoint(AArgs.MousePos);
  command->Execute();
}

void TdxContinueSelectionByRangesMouseHandlerState::ContinueSelection(const TdxMouseEventArgs& AArgs) {
  ExtendSelection(AArgs);
}

TdxRichEditCursor TdxContinueSelectionByRangesMouseHandlerState::GetMouseCursor(const TdxMouseEventArgs&) {
  // The pointer is over the text being selected: the text cursor, whatever lies under it.
  return TdxRichEditCursor::IBeam;
}

void TdxContinueSelectionByRangesMouseHandlerState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  ContinueSelection(AArgs);
  if (!IsFinished()) SetMouseCursor(GetMouseCursor(AArgs));
}

void TdxContinueSelectionByRangesMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs&) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}

void TdxContinueSelectionByRangesMouseHandlerState::HandleMouseWheel(const TdxMouseEventArgs& AArgs) {
  ContinueSelection(AArgs);
}
