#include "richedit/layout/TablesController.h"

#include "richedit/layout/RowsController.h"
#include "richedit/model/Column.h"
#include "richedit/model/Row.h"

TdxCanFitCurrentRowToColumnResult TdxTablesControllerNoTableState::CanFitRowToColumn(
    int32_t ALastTextRowBottom, TdxColumn* AColumn) {
  if (!AColumn->IsEmpty() && AColumn->Bounds().Bottom < ALastTextRowBottom)
    return TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted;
  return TdxCanFitCurrentRowToColumnResult::RowFitted;
}

TdxCanFitCurrentRowToColumnResult TdxTablesControllerNoTableState::CanFitFloatingObjectInTableRow(
    int32_t, TdxColumn*) {
  return TdxCanFitCurrentRowToColumnResult::RowFitted;
}

TdxTablesController::TdxTablesController(TdxPageController* APageController,
                                         TdxRowsController* ARowsController)
    : FPageController(APageController), FRowsController(ARowsController) {
  ResetStates();
}

TdxTablesController::~TdxTablesController() = default;

void TdxTablesController::ResetStates() {
  FStates.clear();
  FStates.push_back(std::make_unique<TdxTablesControllerNoTableState>(this));
}

void TdxTablesController::BeginParagraph(TdxParagraph* AParagraph) { State()->EnsureCurrentCell(AParagraph); }

void TdxTablesController::EndParagraph(TdxRow* ALastRow) {
  for (auto it = FStates.rbegin(); it != FStates.rend(); ++it) (*it)->EndParagraph(ALastRow);
}

void TdxTablesController::UpdateCurrentCellBottom(int32_t ABottom) {
  for (auto& state : FStates) state->UpdateCurrentCellBottom(ABottom);
}

void TdxTablesController::UpdateCurrentCellHeight() {
  for (auto& state : FStates) state->UpdateCurrentCellHeight(FRowsController->CurrentRow());
}

void TdxTablesController::OnCurrentRowFinished() {
  for (auto& state : FStates) state->OnCurrentRowFinished();
}

void TdxTablesController::BeforeMoveRowToNextColumn() {
  for (auto& state : FStates) state->BeforeMoveRowToNextColumn();
}

void TdxTablesController::AfterMoveRowToNextColumn() {
  for (auto& state : FStates) state->AfterMoveRowToNextColumn();
}

TdxCanFitCurrentRowToColumnResult TdxTablesController::CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                                         TdxColumn* AColumn) {
  return State()->CanFitRowToColumn(ALastTextRowBottom, AColumn);
}

TdxCanFitCurrentRowToColumnResult TdxTablesController::CanFitFloatingObjectInTableRow(int32_t ABottom,
                                                                                      TdxColumn* AColumn) {
  return State()->CanFitFloatingObjectInTableRow(ABottom, AColumn);
}

void TdxTablesController::LeaveCurrentTableCore() {
  if (IsInsideTable()) ReturnToPrevState();
}

void TdxTablesController::ReturnToPrevState() {
  // The no-table state stays: it is what every notification outside tables reaches.
  if (IsInsideTable()) FStates.pop_back();
}
