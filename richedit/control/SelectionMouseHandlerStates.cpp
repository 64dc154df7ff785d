/*
 * Turns pointer moves made with the button held into document selections, with one mouse state for
 * each shape: text by unit, whole table rows, a rectangle of cells, whole columns. A move
 * hit-tests the pointer with the layout held, takes only model objects or indexes out of it, and
 * after the release either updates the selection or switches the controller to another state,
 * which then handles the same move. A log position and the press's point travel from state to
 * state, so a drag can enter a table and leave it and still have an origin to select from. A
 * switch can drop the controller's hold on the running state, so a shared pointer to it is kept
 * across the switch. Releasing the button returns to the default state and leaves the selection as
 * the last move set it.
 */
#include "richedit/control/SelectionMouseHandlerStates.h"

#include <algorithm>
#include <utility>

#include "platform/core/TryFinally.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/SimpleRow.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/SelectTableCommands.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// Only Character has a fallback: a hit with no character gives its box instead. The result can be
// null and points into the layout, so it must be used while the layout is still held.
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
  // The box is turned into a log position here and then forgotten. With no box or no piece table
  // the position keeps its initial 0, the start of the document.
  if (const TdxBoxBase* box = StartBox(AInitialResult, AInitialBoxAccessor); box && pieceTable)
    FInitialLogPosition = box->GetFirstPosition(pieceTable).LogPosition();
}

// Takes the position ready-made and reads no box, so unlike the constructor above it does not need
// the layout held.
TdxContinueSelectionByRangesMouseHandlerState::TdxContinueSelectionByRangesMouseHandlerState(
    TdxRichEditMouseController* AController, TdxBoxAccessorKind AInitialBoxAccessor,
    int32_t AInitialLogPosition, const TPoint& AInitialPoint)
    : TdxRichEditMouseCustomState(AController),
      FInitialBoxAccessor(AInitialBoxAccessor),
      FInitialLogPosition(AInitialLogPosition),
      FInitialPoint(AInitialPoint) {}

// The command is made anew for every move and told both ends: the fixed start of the gesture and
// the pointer's present place. The subclass picks the unit through ExtendSelectionRole. When the
// registry gives no command for the role, the selection stays as it is.
void TdxContinueSelectionByRangesMouseHandlerState::ExtendSelection(const TdxMouseEventArgs& AArgs) {
  std::unique_ptr<TdxControlCommand> command =
      TdxControlCommandRegistry::CreateRoleCommand(ExtendSelectionRole(), Control());
  if (!command) return;
  // Both interfaces are optional: a command that lacks one still runs, just without that value.
  if (auto* extend = dynamic_cast<IdxExtendSelectionCommand*>(command.get()))
    extend->SetInitialLogPosition(FInitialLogPosition);
  if (auto* point = dynamic_cast<IdxPhysicalPointCommand*>(command.get()))
    point->SetPhysicalPoint(AArgs.MousePos);
  command->Execute();
}

std::shared_ptr<TdxContinueSelectionByRangesMouseHandlerState>
TdxContinueSelectionByRangesMouseHandlerState::Create(TdxRichEditMouseController* AController,
                                                      TdxSelectionUnit AUnit, int32_t AInitialLogPosition,
                                                      const TPoint& AInitialPoint) {
  // The accessor is only recorded in the new state, since the start position is already known. A
  // unit not listed here is treated as characters.
  switch (AUnit) {
    case TdxSelectionUnit::Words:
      return std::make_shared<TdxContinueSelectionByWordsMouseHandlerState>(
          AController, TdxBoxAccessorKind::Character, AInitialLogPosition, AInitialPoint);
    case TdxSelectionUnit::Paragraphs:
      return std::make_shared<TdxContinueSelectionByParagraphsMouseHandlerState>(
          AController, TdxBoxAccessorKind::Character, AInitialLogPosition, AInitialPoint);
    case TdxSelectionUnit::Lines:
      return std::make_shared<TdxContinueSelectionByLinesMouseHandlerState>(
          AController, TdxBoxAccessorKind::Row, AInitialLogPosition, AInitialPoint);
    case TdxSelectionUnit::Characters:
    default:
      return std::make_shared<TdxContinueSelectionByCharactersMouseHandlerState>(
          AController, TdxBoxAccessorKind::Character, AInitialLogPosition, AInitialPoint);
  }
}

void TdxContinueSelectionByRangesMouseHandlerState::SwitchTo(TdxRichEditMouseCustomState& AFrom,
                                                             TdxSelectionUnit AUnit,
                                                             int32_t AInitialLogPosition,
                                                             const TPoint& AInitialPoint,
                                                             const TdxMouseEventArgs& AArgs) {
  // The state being left stays alive until its handler returns.
  const TdxRichEditMouseStatePtr keepAlive = AFrom.shared_from_this();
  // AInitialPoint is usually a reference to a member of AFrom. Create copies it into the new state
  // before the switch, and keepAlive covers the rest of this method.
  auto ranges = Create(AFrom.Controller(), AUnit, AInitialLogPosition, AInitialPoint);
  // The new state has to be installed before it gets the move, because handling that move may make
  // it switch again.
  AFrom.Controller()->SwitchStateCore(ranges, AArgs.MousePos);
  // The new state handles the move whole, so that the pointer takes its shape at once.
  ranges->HandleMouseMove(AArgs);
}

TdxRichEditCursor TdxContinueSelectionByRangesMouseHandlerState::GetMouseCursor(const TdxMouseEventArgs&) {
  // The pointer is over the text being selected: the text cursor, whatever lies under it.
  return TdxRichEditCursor::IBeam;
}

void TdxContinueSelectionByRangesMouseHandlerState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  // ContinueSelection may put another state in this one's place, and IsFinished is still asked
  // afterwards, so the object must outlive the call. A state that has given way does not set the
  // pointer's shape, or it would overwrite the one its successor has just chosen.
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  ContinueSelection(AArgs);
  if (!IsFinished()) SetMouseCursor(GetMouseCursor(AArgs));
}

void TdxContinueSelectionByRangesMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs&) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}

// Scrolling can bring other text under a pointer that has not moved, so the selection is worked
// out again. No hold on this state is needed here: ContinueSelection takes its own before it
// switches.
void TdxContinueSelectionByRangesMouseHandlerState::HandleMouseWheel(const TdxMouseEventArgs& AArgs) {
  ContinueSelection(AArgs);
}

// --- whole rows of a table -------------------------------------------------------------------

namespace {

// The first log position of a row and the position after its last cell.
std::pair<int32_t, int32_t> RowRange(TdxTable& ATable, int32_t ARowIndex) {
  // ARowIndex must name an existing row; callers rule out an empty table first or use an index
  // taken from a cell.
  TdxPieceTable* pieceTable = ATable.PieceTable();
  TdxTableRow* row = ATable.Rows()->Items(ARowIndex);
  const TdxParagraph* first = pieceTable->Paragraphs()->GetItem(row->FirstCell()->StartParagraphIndex());
  const TdxParagraph* last = pieceTable->Paragraphs()->GetItem(row->LastCell()->EndParagraphIndex());
  // The end is exclusive: a last paragraph at 40 with length 6 gives 46, which is where the next
  // row begins if there is one.
  return {first->LogPosition(), last->LogPosition() + last->Length()};
}

// The table of ACell, or the table of one of its ancestors, that AOuter is; none otherwise.
TdxTableCell* CellOf(TdxTableCell* ACell, const TdxTable* AOuter) {
  // Climbs from a cell to the cell that holds its table until the table is AOuter. For a cell of a
  // table nested in cell C of AOuter, the first pass sees the nested table and moves on to C, the
  // second finds C in AOuter and returns it. A null ACell gives null at once.
  for (TdxTableCell* cell = ACell; cell != nullptr;
       cell = cell->Table() ? cell->Table()->ParentCell() : nullptr)
    if (cell->Table() == AOuter) return cell;
  return nullptr;
}

// Runs AAction with the formatter's baton held, so that the layout stays as it is.
template <typename F>
void WithLayoutOf(IdxInnerControl* AInner, F AAction) {
  // With no inner control the action runs without the hold. The hold is released even if the
  // action throws. Callers do only hit tests inside and change the selection or the state after
  // the release; keep it so when adding to an action.
  if (AInner) AInner->BeginDocumentRendering();
  platform::TryFinally(AAction, [AInner] {
    if (AInner) AInner->EndDocumentRendering();
  });
}

}  // namespace

TdxTable* TableEnteredAt(const TdxRichEditMouseCustomState& AState, const TPoint& APhysicalPoint,
                         int32_t ALogPosition) {
  const std::unique_ptr<TdxRichEditHitTestResult> hit = AState.CalculateNearestHitTest(APhysicalPoint);
  if (!hit || !hit->TableCell() || !hit->TableCell()->Cell()) return nullptr;
  // Climbs to the outermost table, because a drag coming from outside takes the rows of that one
  // even when the pointer is in a table nested in it.
  TdxTable* table = hit->TableCell()->Cell()->Table();
  while (table && table->ParentCell()) table = table->ParentCell()->Table();
  // A table without rows has no range to compare with, and RowRange would be asked for row -1.
  if (!table || table->Rows()->Count() == 0) return nullptr;
  const int32_t start = RowRange(*table, 0).first;
  const int32_t end = RowRange(*table, table->Rows()->Count() - 1).second;
  // The table's range is half-open. With rows covering 10 to 46, a gesture that began at 10 or 45
  // is inside and gets null, while one that began at 9 or 46 has entered the table.
  return ALogPosition >= start && ALogPosition < end ? nullptr : table;
}

TdxTableCell* TableCellAt(const TdxRichEditMouseCustomState& AState, const TPoint& APhysicalPoint,
                          const TdxTable* ATable) {
  const std::unique_ptr<TdxRichEditHitTestResult> hit = AState.CalculateNearestHitTest(APhysicalPoint);
  if (!hit || !hit->TableCell()) return nullptr;
  return CellOf(hit->TableCell()->Cell(), ATable);
}

namespace {

// The cell that holds ALogPosition of APieceTable, none outside tables.
TdxTableCell* CellHolding(TdxPieceTable* APieceTable, int32_t ALogPosition) {
  // The end position of the document itself is accepted. The position is checked before the
  // paragraph lookup and the index after it, so a position that leads to no paragraph gives no
  // cell.
  if (!APieceTable || ALogPosition < 0 || ALogPosition > APieceTable->DocumentEndLogPosition())
    return nullptr;
  const int32_t index = APieceTable->FindParagraphIndex(ALogPosition);
  if (index < 0 || index >= APieceTable->Paragraphs()->Count()) return nullptr;
  return APieceTable->Paragraphs()->GetItem(index)->GetCell();
}

}  // namespace

// A table entered from outside is looked for first, then another cell of the start cell's table;
// if neither is found, the text selection is extended.
void TdxContinueSelectionByRangesMouseHandlerState::ContinueSelection(const TdxMouseEventArgs& AArgs) {
  TdxTable* entered = nullptr;
  // Looked up from the log position on each move instead of being kept in the state; null when the
  // gesture began outside tables.
  TdxTableCell* startCell = CellHolding(ActivePieceTable(), InitialLogPosition());
  TdxTableCell* otherCell = nullptr;
  WithLayoutOf(InnerControl(), [&] {
    entered = TableEnteredAt(*this, AArgs.MousePos, InitialLogPosition());
    if (!entered && startCell) {
      // A pointer in a nested table is lifted to the cell of the start cell's table around it. If
      // that is the start cell itself, the drag is still inside one cell and goes on as text.
      TdxTableCell* cell = TableCellAt(*this, AArgs.MousePos, startCell->Table());
      if (cell != startCell) otherCell = cell;
    }
  });
  // Taken here as well as in HandleMouseMove, since the wheel handler calls this method with no
  // hold of its own.
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  if (otherCell) {
    // The whole-start-cell flag is left false, so coming back to the start cell returns to
    // selecting characters.
    auto cells = std::make_shared<TdxContinueSelectionByTableCellsMouseHandlerState>(
        Controller(), startCell, InitialLogPosition(), InitialPoint());
    Controller()->SwitchStateCore(cells, AArgs.MousePos);
    cells->HandleMouseMove(AArgs);
    return;
  }
  if (!entered) {
    ExtendSelection(AArgs);
    return;
  }
  // Words and paragraphs keep the whole unit the gesture began in: the rows join the selection
  // from its far side.
  int32_t from = InitialLogPosition();
  // Say the gesture began at 12 inside a word selected from 10 to 15. For a table starting at 50
  // the rows are joined from min(12, 10) = 10, so the word stays whole in front of them. For a
  // table that starts at 0 and ends before the word, they are joined from max(12, 15) = 15.
  // Characters and lines go from 12 itself.
  if (TdxDocumentModel* model = DocumentModel();
      model && (Unit() == TdxSelectionUnit::Words || Unit() == TdxSelectionUnit::Paragraphs)) {
    const auto* selection = static_cast<const TdxSelection*>(model->Selection());
    from = RowRange(*entered, 0).first > from ? std::min(from, selection->NormalizedStart())
                                              : std::max(from, selection->NormalizedEnd());
  }
  // The row index of -1 tells the new state to select from a text position and not from a row.
  auto rows = std::make_shared<TdxContinueSelectionByTableRowsMouseHandlerState>(
      Controller(), entered, -1, from, InitialPoint(), Unit());
  Controller()->SwitchStateCore(rows, AArgs.MousePos);
  rows->HandleMouseMove(AArgs);
}

TdxContinueSelectionByTableRowsMouseHandlerState::TdxContinueSelectionByTableRowsMouseHandlerState(
    TdxRichEditMouseController* AController, TdxTable* ATable, int32_t AStartRowIndex,
    int32_t AInitialLogPosition, const TPoint& AInitialPoint, TdxSelectionUnit AUnit)
    : TdxRichEditMouseCustomState(AController),
      FTable(ATable),
      FStartRowIndex(AStartRowIndex),
      FInitialLogPosition(AInitialLogPosition),
      FInitialPoint(AInitialPoint),
      FUnit(AUnit) {}

// A pointer in a table nested in FTable counts for the row of FTable around it, because CellOf
// climbs to FTable's own cell. Call it with the layout held.
int32_t TdxContinueSelectionByTableRowsMouseHandlerState::RowAt(const TPoint& APhysicalPoint) const {
  const std::unique_ptr<TdxRichEditHitTestResult> hit = CalculateNearestHitTest(APhysicalPoint);
  if (!hit || !hit->TableCell()) return -1;
  TdxTableCell* cell = CellOf(hit->TableCell()->Cell(), FTable);
  return cell && cell->Row() ? cell->Row()->IndexInTable() : -1;
}

void TdxContinueSelectionByTableRowsMouseHandlerState::SelectRows(TdxDocumentModel& AModel, TdxTable& ATable,
                                                                  int32_t AFirst, int32_t ALast) {
  // Dragging up from row 4 to row 1 still asks for rows 1 to 4.
  TdxSelectTableRowCommand select(&AModel, ATable.Rows(), std::min(AFirst, ALast), std::max(AFirst, ALast));
  select.SetCanCalculateExecutionParameters(false);
  AModel.BeginUpdate();
  platform::TryFinally([&] { select.Execute(); }, [&] { AModel.EndUpdate(); });
}

void TdxContinueSelectionByTableRowsMouseHandlerState::ContinueSelection(const TdxMouseEventArgs& AArgs) {
  TdxDocumentModel* model = DocumentModel();
  if (!model || !FTable) return;
  int32_t row = -1;
  WithLayoutOf(InnerControl(), [&] { row = RowAt(AArgs.MousePos); });
  // LeaveTable replaces this state, and the wheel handler keeps no hold on it, so nothing may
  // touch a member after that call.
  if (row < 0) {
    LeaveTable(AArgs);
    return;
  }
  // A start row means the gesture began on a row of this table; -1 means it came in from text
  // outside.
  if (FStartRowIndex >= 0) {
    SelectRows(*model, *FTable, FStartRowIndex, row);
    return;
  }
  // From the gesture's start to the far edge of the row under the pointer.
  const auto [rowStart, rowEnd] = RowRange(*FTable, row);
  // The gesture's start lies outside the table, so a row is wholly after it or wholly before it.
  // For a row covering 20 to 30, a start at 5 gives the end 30, and the table part is named by 29;
  // a start at 60 gives the end 20, which is passed on unchanged.
  const int32_t end = rowStart >= FInitialLogPosition ? rowEnd : rowStart;
  auto* selection = static_cast<TdxSelection*>(model->Selection());
  // The model's update encloses the selection's, and both are closed in reverse order even if a
  // step throws. An early exit that skipped either EndUpdate would leave the update open.
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        selection->BeginUpdate();
        platform::TryFinally(
            [&] {
              // The order matters: what earlier moves gathered is cleared first, then both ends
              // are set, and only then are the row's cells joined to them.
              selection->ClearMultiSelection();
              selection->SetStart(FInitialLogPosition);
              selection->SetEnd(end);
              // The row's cells join as whole rows; a forward end names the row by its last mark,
              // since the position after it already belongs to the next row.
              selection->UpdateTableSelectionEnd(end > FInitialLogPosition ? end - 1 : end);
            },
            [selection] { selection->EndUpdate(); });
      },
      [model] { model->EndUpdate(); });
}

// The text state gets the same move and may switch on at once. When the pointer jumps from this
// table straight into another that does not hold the gesture's start, one move passes from this
// state through the text state to a new rows state for the other table.
void TdxContinueSelectionByTableRowsMouseHandlerState::LeaveTable(const TdxMouseEventArgs& AArgs) {
  TdxContinueSelectionByRangesMouseHandlerState::SwitchTo(*this, FUnit, FInitialLogPosition, FInitialPoint,
                                                          AArgs);
}

void TdxContinueSelectionByTableRowsMouseHandlerState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  ContinueSelection(AArgs);
  // Words keep the text cursor: the pointer is over the text they follow.
  if (!IsFinished())
    SetMouseCursor(FUnit == TdxSelectionUnit::Words ? TdxRichEditCursor::IBeam
                                                    : TdxRichEditCursor::ReverseArrow);
}

void TdxContinueSelectionByTableRowsMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs&) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}

// --- a rectangle of cells --------------------------------------------------------------------

TdxContinueSelectionByTableCellsMouseHandlerState::TdxContinueSelectionByTableCellsMouseHandlerState(
    TdxRichEditMouseController* AController, TdxTableCell* AStartCell, int32_t AInitialLogPosition,
    const TPoint& AInitialPoint, bool AWholeStartCell)
    : TdxRichEditMouseCustomState(AController),
      FStartCell(AStartCell),
      FInitialLogPosition(AInitialLogPosition),
      FInitialPoint(AInitialPoint),
      FWholeStartCell(AWholeStartCell) {}

// The two cells are passed on in the order given, not sorted as SelectRows does with its rows.
// Both must belong to one table; if either is null, the selection is left alone.
void TdxContinueSelectionByTableCellsMouseHandlerState::SelectCells(TdxDocumentModel& AModel,
                                                                    TdxTableCell* AStart,
                                                                    TdxTableCell* AEnd) {
  auto* selection = static_cast<TdxSelection*>(AModel.Selection());
  if (!selection || !AStart || !AEnd) return;
  AModel.BeginUpdate();
  platform::TryFinally(
      [&] {
        selection->BeginUpdate();
        platform::TryFinally(
            [&] { selection->ManuallySetTableSelectionStructureAndChangeSelection(AStart, AEnd); },
            [selection] { selection->EndUpdate(); });
      },
      [&AModel] { AModel.EndUpdate(); });
}

bool TdxContinueSelectionByTableCellsMouseHandlerState::SelectCellsBetween(TdxDocumentModel& AModel,
                                                                           TdxPieceTable* APieceTable,
                                                                           int32_t AAnchor,
                                                                           TdxTableCell* AEndCell) {
  // Climbs outward from the anchor's cell and asks at each level whether AEndCell lies in that
  // table too, so the first match is the innermost common table. With the anchor in a table nested
  // in cell A and the end in cell B beside A, the nested table does not match, the climb reaches
  // A, and the rectangle runs from A to B.
  for (TdxTableCell* start = CellHolding(APieceTable, AAnchor); start != nullptr && AEndCell != nullptr;
       start = start->Table()->ParentCell())
    if (TdxTableCell* other = CellOf(AEndCell, start->Table())) {
      // Both ends are inside one cell, so this is a plain text selection and the caller keeps it.
      // Climbing further could not help, since the two share every cell above this one.
      if (other == start) return false;
      SelectCells(AModel, start, other);
      return true;
    }
  return false;
}

void TdxContinueSelectionByTableCellsMouseHandlerState::ContinueSelection(const TdxMouseEventArgs& AArgs) {
  TdxDocumentModel* model = DocumentModel();
  if (!model || !FStartCell) return;
  TdxTableCell* cell = nullptr;
  WithLayoutOf(InnerControl(), [&] { cell = TableCellAt(*this, AArgs.MousePos, FStartCell->Table()); });
  // The counterpart of the test in the text state, which comes here only for a cell other than the
  // start cell. The two must stay in agreement, or one move would bounce between the states
  // without end. With FWholeStartCell set, the start cell goes to SelectCells as both ends and
  // stays selected alone.
  if (!cell || (cell == FStartCell && !FWholeStartCell)) {
    TdxContinueSelectionByRangesMouseHandlerState::SwitchTo(*this, TdxSelectionUnit::Characters,
                                                            FInitialLogPosition, FInitialPoint, AArgs);
    return;
  }
  SelectCells(*model, FStartCell, cell);
}

void TdxContinueSelectionByTableCellsMouseHandlerState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  ContinueSelection(AArgs);
  if (!IsFinished())
    SetMouseCursor(FWholeStartCell ? TdxRichEditCursor::SelectTableCell : TdxRichEditCursor::IBeam);
}

void TdxContinueSelectionByTableCellsMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs&) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}

// --- whole columns ---------------------------------------------------------------------------

TdxContinueSelectionByTableColumnsMouseHandlerState::TdxContinueSelectionByTableColumnsMouseHandlerState(
    TdxRichEditMouseController* AController, TdxTable* ATable, int32_t AStartColumnIndex,
    int32_t AInitialLogPosition, const TPoint& AInitialPoint)
    : TdxRichEditMouseCustomState(AController),
      FTable(ATable),
      FStartColumnIndex(AStartColumnIndex),
      FInitialLogPosition(AInitialLogPosition),
      FInitialPoint(AInitialPoint) {}

void TdxContinueSelectionByTableColumnsMouseHandlerState::SelectColumns(TdxDocumentModel& AModel,
                                                                        TdxTable& ATable, int32_t AFirst,
                                                                        int32_t ALast) {
  TdxSelectTableColumnsCommand select(&AModel, ATable.Rows(), std::min(AFirst, ALast),
                                      std::max(AFirst, ALast));
  select.SetCanCalculateExecutionParameters(false);
  auto* selection = static_cast<TdxSelection*>(AModel.Selection());
  AModel.BeginUpdate();
  platform::TryFinally(
      [&] {
        // Leaves only this action: the model's EndUpdate still runs, and without a selection the
        // command is not executed.
        if (!selection) return;
        selection->BeginUpdate();
        platform::TryFinally([&] { select.Execute(); }, [selection] { selection->EndUpdate(); });
      },
      [&AModel] { AModel.EndUpdate(); });
}

void TdxContinueSelectionByTableColumnsMouseHandlerState::ContinueSelection(const TdxMouseEventArgs& AArgs) {
  TdxDocumentModel* model = DocumentModel();
  if (!model || !FTable) return;
  TdxTableCell* cell = nullptr;
  WithLayoutOf(InnerControl(), [&] { cell = TableCellAt(*this, AArgs.MousePos, FTable); });
  // The switch goes one way. The text state can hand over to rows or cells but not to columns, so
  // a pointer that comes back into the table no longer selects columns.
  if (!cell) {
    TdxContinueSelectionByRangesMouseHandlerState::SwitchTo(*this, TdxSelectionUnit::Characters,
                                                            FInitialLogPosition, FInitialPoint, AArgs);
    return;
  }
  // Columns are counted on the table's grid, where a merged cell covers several. With the press in
  // column 2, a cell covering 4 to 5 gives columns 2 to 5, and one covering 0 to 1 gives 0 to 2.
  // The pressed column stays in the range on either side.
  const int32_t first = cell->GetStartColumnIndexConsiderRowGrid();
  const int32_t last = cell->GetEndColumnIndexConsiderRowGrid(first);
  // The far side of the cell under the pointer, so that a wide cell is taken whole.
  SelectColumns(*model, *FTable, std::min(FStartColumnIndex, first), std::max(FStartColumnIndex, last));
}

void TdxContinueSelectionByTableColumnsMouseHandlerState::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  // The wheel handler does without this hold because it touches nothing of the state once
  // ContinueSelection has returned.
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  ContinueSelection(AArgs);
  if (!IsFinished()) SetMouseCursor(TdxRichEditCursor::SelectColumn);
}

void TdxContinueSelectionByTableColumnsMouseHandlerState::HandleMouseUp(const TdxMouseEventArgs&) {
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}
