#include "richedit/commands/MouseSelectionCommands.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/HeaderFooterCommands.h"
#include "richedit/commands/SelectionValidator.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/SimpleRow.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelIterators.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/SelectTableCommands.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

bool IsInSelectionBar(const TdxRichEditHitTestResult& AHit, const TPoint& ALogicalPoint) {
  return (AHit.Accuracy() & TdxHitTestAccuracyFlags::ExactCharacter) == 0 && AHit.Row() &&
         ALogicalPoint.X < AHit.Row()->Bounds().Left;
}

TdxDocumentModelPosition ModelPosition(TdxPieceTable* APieceTable, int32_t ALogPosition) {
  return TdxDocumentModelPosition::LogPositionToModelPosition(APieceTable, ALogPosition);
}

// Runs AAction with the formatting thread held, as a hit test or a scroll needs the pages.
template <typename F>
void HoldingLayout(IdxInnerControl* AInner, F AAction) {
  if (AInner) AInner->BeginDocumentRendering();
  platform::TryFinally(AAction, [AInner] {
    if (AInner) AInner->EndDocumentRendering();
  });
}

}  // namespace

// --- clicks ----------------------------------------------------------------------------------------

bool TdxPlaceCaretToPhysicalPointCommand2::ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                                                              const TdxRichEditHitTestResult& AHit,
                                                              const TPoint& ALogicalPoint) {
  if (IsInSelectionBar(AHit, ALogicalPoint)) return SelectToTheEndOfRow(ASelection, *AHit.Row(), true);
  return TdxPlaceCaretToPhysicalPointCommand::ChangeSelectionEnd(ASelection, ALogPosition, AHit,
                                                                 ALogicalPoint);
}

bool TdxSelectLineCommand::ChangeSelectionEnd(TdxSelection& ASelection, int32_t,
                                              const TdxRichEditHitTestResult& AHit, const TPoint&) {
  if (!AHit.Row()) return false;
  FRowStart = AHit.Row()->GetFirstPosition(GetActivePieceTable()).LogPosition();
  return SelectToTheEndOfRow(ASelection, *AHit.Row(), true);
}

void TdxSelectLineCommand::ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition) {
  ASelection.ClearMultiSelection();
  ASelection.SetStart(FRowStart);
  ASelection.SetStartCell(ALogPosition);
}

// --- words and paragraphs ------------------------------------------------------------------------

int32_t TdxExtendSelectionByRangesCommand::GetRangeEndAfter(int32_t ALogPosition) const {
  std::unique_ptr<TdxPieceTableIterator> iterator = CreateRangeIterator();
  return iterator->MoveForward(ModelPosition(GetActivePieceTable(), ALogPosition)).LogPosition();
}

int32_t TdxExtendSelectionByRangesCommand::GetRangeStartBefore(int32_t ALogPosition) const {
  std::unique_ptr<TdxPieceTableIterator> iterator = CreateRangeIterator();
  const TdxDocumentModelPosition position = ModelPosition(GetActivePieceTable(), ALogPosition);
  // A position at a word's start is that word's start already.
  return iterator->IsNewElement(position) ? ALogPosition : iterator->MoveBack(position).LogPosition();
}

int32_t TdxExtendSelectionByRangesCommand::GetInitialRangeStart() const {
  return GetRangeStartBefore(InitialLogPosition());
}

int32_t TdxExtendSelectionByRangesCommand::GetInitialRangeEnd() const {
  return GetRangeEndAfter(InitialLogPosition());
}

bool TdxExtendSelectionByRangesCommand::ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                                                           const TdxRichEditHitTestResult&, const TPoint&) {
  const int32_t end = ALogPosition >= InitialLogPosition() ? GetRangeEndAfter(ALogPosition)
                                                           : GetRangeStartBefore(ALogPosition);
  ASelection.SetEnd(end);
  ASelection.UpdateTableSelectionEnd(end);
  return false;
}

void TdxExtendSelectionByRangesCommand::ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition) {
  const int32_t start = ALogPosition < InitialLogPosition() ? GetInitialRangeEnd() : GetInitialRangeStart();
  ASelection.SetStart(start);
  ASelection.UpdateTableSelectionStart(start);
}

std::unique_ptr<TdxPieceTableIterator> TdxExtendSelectionByWordsCommand::CreateRangeIterator() const {
  return std::make_unique<TdxWordsDocumentModelIterator>(GetActivePieceTable());
}

std::unique_ptr<TdxPieceTableIterator> TdxExtendSelectionByParagraphsCommand::CreateRangeIterator() const {
  return std::make_unique<TdxParagraphsDocumentModelIterator>(GetActivePieceTable());
}

// --- lines -----------------------------------------------------------------------------------------

int32_t TdxExtendSelectionByLinesCommand::InitialRowEnd() const {
  TdxRichEditView* view = ActiveView();
  TdxDocumentLayout* layout = view ? view->DocumentLayout() : nullptr;
  if (!layout) return InitialLogPosition();
  TdxDocumentLayoutPosition position(layout, InitialLogPosition(), GetActivePieceTable());
  if (!position.Update(layout->Pages(), TdxLayoutDetailsLevel::Row) || !position.Row())
    return InitialLogPosition();
  return position.Row()->GetLastPosition(GetActivePieceTable()).LogPosition() + 1;
}

bool TdxExtendSelectionByLinesCommand::ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition,
                                                          const TdxRichEditHitTestResult& AHit,
                                                          const TPoint&) {
  if (!AHit.Row()) return false;
  if (ALogPosition >= InitialLogPosition()) return SelectToTheEndOfRow(ASelection, *AHit.Row(), true);
  const int32_t start = AHit.Row()->GetFirstPosition(GetActivePieceTable()).LogPosition();
  ASelection.SetEnd(start);
  ASelection.UpdateTableSelectionEnd(start);
  return false;
}

void TdxExtendSelectionByLinesCommand::ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition) {
  const int32_t start = ALogPosition < InitialLogPosition() ? InitialRowEnd() : InitialLogPosition();
  ASelection.SetStart(start);
  ASelection.UpdateTableSelectionStart(start);
}

// --- scrolling -------------------------------------------------------------------------------------

TdxScrollVerticallyByPhysicalOffsetCommand::TdxScrollVerticallyByPhysicalOffsetCommand(
    IdxRichEditControl* AControl)
    : TdxRichEditMenuItemSimpleCommand(AControl) {
  if (TdxDocumentModel* model = GetDocumentModel())
    if (model->LayoutUnitConverter())
      FPhysicalOffset = model->LayoutUnitConverter()->DocumentsToLayoutUnits(50);
}

void TdxScrollVerticallyByPhysicalOffsetCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(true);
  AState.SetVisible(true);
}

void TdxScrollVerticallyByPhysicalOffsetCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  FScrollPositionChanged = false;
  TdxRichEditView* view = ActiveView();
  if (!view) return;
  // The view passes the offset's pixels over its rows, and over rows it arranges off screen.
  HoldingLayout(GetInnerControl(), [&] {
    FScrollPositionChanged = view->ScrollVerticallyByPhysicalOffset(AbsolutePhysicalVerticalOffset());
  });
}

TdxScrollVerticallyByLogicalOffsetCommand::TdxScrollVerticallyByLogicalOffsetCommand(
    IdxRichEditControl* AControl)
    : TdxScrollVerticallyByPhysicalOffsetCommand(AControl) {
  if (TdxDocumentModel* model = GetDocumentModel())
    if (model->LayoutUnitConverter())
      FLogicalOffset = model->LayoutUnitConverter()->DocumentsToLayoutUnits(150);
}

int64_t TdxScrollVerticallyByLogicalOffsetCommand::AbsolutePhysicalVerticalOffset() const {
  TdxRichEditView* view = ActiveView();
  const double scale = view ? static_cast<double>(view->ScaleFactor()) : 1.0;
  return platform::RoundHalfEven(static_cast<double>(FLogicalOffset) * scale);
}

TdxScrollHorizontallyByPhysicalOffsetCommand::TdxScrollHorizontallyByPhysicalOffsetCommand(
    IdxRichEditControl* AControl)
    : TdxRichEditMenuItemSimpleCommand(AControl) {
  if (TdxDocumentModel* model = GetDocumentModel())
    if (model->LayoutUnitConverter())
      FPhysicalOffset = model->LayoutUnitConverter()->DocumentsToLayoutUnits(50);
}

void TdxScrollHorizontallyByPhysicalOffsetCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(true);
  AState.SetVisible(true);
}

void TdxScrollHorizontallyByPhysicalOffsetCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxRichEditView* view = ActiveView();
  if (!view) return;
  HoldingLayout(GetInnerControl(), [&] {
    TdxPageViewInfoGenerator& generator = view->PageViewInfoGenerator();
    const int64_t left = generator.LeftInvisibleWidth();
    const int64_t right = std::max<int64_t>(0, generator.TotalWidth() - generator.VisibleWidth());
    // The offset is in layout units already, as the left invisible width is: every caller (the
    // pan, the wheel, the auto-scroll zones) has divided its pixels by the zoom.
    const int64_t target = std::clamp<int64_t>(left + FPhysicalOffset, 0, std::max(left, right));
    if (target == left) return;
    generator.SetLeftInvisibleWidth(target);
    // The pages are placed again at the new left edge.
    view->ScrollVertically(generator.TopInvisibleHeight());
  });
}

// --- dragging the selection -------------------------------------------------------------------------

void TdxDragContentToLogPositionCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxDocumentModel* model = GetDocumentModel();
  // The drop position is kept by an anchor of the document's internal interface.
  AState.SetEnabled(pieceTable && model && model->InternalAPI() && FDropLogPosition >= 0 &&
                    FDropLogPosition <= pieceTable->DocumentEndLogPosition());
  AState.SetVisible(true);
}

void TdxDragContentToLogPositionCommandBase::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (!pieceTable) return;
  const TdxDocumentModelPosition position = ModelPosition(pieceTable, FDropLogPosition);
  std::unique_ptr<TdxCommand> command;
  if (KeepSource())
    command = std::make_unique<TdxDragCopyContentCommand>(RichEditControl(), position);
  else
    command = std::make_unique<TdxDragMoveContentCommand>(RichEditControl(), position);
  command->Execute();
}

void TdxDragCopyExternalContentToLogPositionCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (!pieceTable || !FDataObject) return;
  TdxDragCopyExternalContentCommand command(RichEditControl(), FDataObject,
                                            ModelPosition(pieceTable, DropLogPosition()));
  command.Execute();
}

// --- table drags ---------------------------------------------------------------------------------

namespace {

TdxTableCell* DragCellAt(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  const int32_t end = APieceTable.DocumentEndLogPosition();
  const int32_t index = APieceTable.FindParagraphIndex(std::clamp(ALogPosition, 0, end));
  return APieceTable.Paragraphs()->GetItem(index)->GetCell();
}

// The cell holding ALogPosition at the nesting level of ATable; none outside it.
TdxTableCell* CellAtLevel(TdxPieceTable& APieceTable, int32_t ALogPosition, int32_t ANestingLevel) {
  const int32_t end = APieceTable.DocumentEndLogPosition();
  const int32_t index = APieceTable.FindParagraphIndex(std::clamp(ALogPosition, 0, end));
  return APieceTable.TableCellsManager()->GetCellByNestingLevel(index, ANestingLevel);
}

}  // namespace

void TdxExtendSelectionByTableElementsCommandBase::ChangeSelectionAtHitPoint(TdxSelection& ASelection,
                                                                             int32_t ALogPosition,
                                                                             const TdxRichEditHitTestResult&,
                                                                             const TPoint&) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return;
  TdxTableCell* start = DragCellAt(*pieceTable, InitialLogPosition());
  if (start == nullptr) return;
  TdxTableCell* end = CellAtLevel(*pieceTable, ALogPosition, start->Table()->NestedLevel());
  if (!MatchCells(*pieceTable, ALogPosition, start, end)) return;
  SelectTableElements(ASelection, *start, *end);
  TdxFieldIsSelectValidator(pieceTable).ValidateSelection(ASelection);
}

bool TdxExtendSelectionByTableElementsCommandBase::MatchCells(TdxPieceTable&, int32_t,
                                                              TdxTableCell*& AStartCell,
                                                              TdxTableCell*& AEndCell) const {
  return AEndCell != nullptr && AEndCell->Table() == AStartCell->Table();
}

void TdxExtendSelectionByTableRowsCommand::SelectTableElements(TdxSelection&, TdxTableCell& AStartCell,
                                                               TdxTableCell& AEndCell) {
  TdxSelectTableRowCommand rows(GetDocumentModel(), AStartCell.Table()->Rows(), AStartCell.RowIndex(),
                                AEndCell.RowIndex());
  rows.SetCanCalculateExecutionParameters(false);
  rows.Execute();
}

void TdxExtendSelectionByTableColumnsCommand::SelectTableElements(TdxSelection&, TdxTableCell& AStartCell,
                                                                  TdxTableCell& AEndCell) {
  const int32_t first = AStartCell.GetStartColumnIndexConsiderRowGrid();
  const int32_t last = AEndCell.GetEndColumnIndexConsiderRowGrid();
  TdxSelectTableColumnsCommand columns(GetDocumentModel(), AStartCell.Table()->Rows(), std::min(first, last),
                                       std::max(first, last));
  columns.SetCanCalculateExecutionParameters(false);
  columns.Execute();
}

bool TdxExtendSelectionByCellsCommand::MatchCells(TdxPieceTable& APieceTable, int32_t ALogPosition,
                                                  TdxTableCell*& AStartCell, TdxTableCell*& AEndCell) const {
  if (AEndCell == nullptr) AEndCell = DragCellAt(APieceTable, ALogPosition);
  if (AEndCell == nullptr) return false;
  // Ends at different levels: the deeper one stands for its cell at the other's level.
  if (AEndCell->Table()->NestedLevel() < AStartCell->Table()->NestedLevel())
    if (TdxTableCell* outer =
            CellAtLevel(APieceTable, InitialLogPosition(), AEndCell->Table()->NestedLevel()))
      AStartCell = outer;
  while (AStartCell != nullptr && AEndCell != nullptr) {
    if (AStartCell->Table() == AEndCell->Table()) return true;
    AStartCell = AStartCell->Table()->ParentCell();
    AEndCell = AEndCell->Table()->ParentCell();
  }
  return false;
}

void TdxExtendSelectionByCellsCommand::SelectTableElements(TdxSelection& ASelection, TdxTableCell& AStartCell,
                                                           TdxTableCell& AEndCell) {
  ASelection.ManuallySetTableSelectionStructureAndChangeSelection(&AStartCell, &AEndCell);
}

// --- a double click's switch of the active piece table -----------------------------------------

void TdxMouseChangeActivePieceTableCommand::SetNewActivePieceTable(TdxPieceTable* APieceTable,
                                                                   TdxSection* ASection,
                                                                   int32_t APreferredPageIndex) {
  auto change = std::make_unique<TdxChangeActivePieceTableCommand>(RichEditControl(), APieceTable, ASection,
                                                                   APreferredPageIndex);
  // The part opens where the double click was, on the screen, and the caret goes to the character
  // clicked next: the view keeps its place. Bringing the caret the switch leaves into view first
  // (the body's caret, scrolled away from) would move the page under the click.
  change->SetShouldEnsureCaretVisibleVerticallyBeforeUpdate(false);
  change->SetShouldEnsureCaretVisibleVerticallyAfterUpdate(false);
  FChange = std::move(change);
}

void TdxMouseChangeActivePieceTableCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  if (FChange) {
    FChange->UpdateUIState(AState);
    return;
  }
  AState.SetVisible(true);
  AState.SetEnabled(false);
}

void TdxMouseChangeActivePieceTableCommand::ForceExecute(IdxCommandUIState& AState) {
  if (FChange) FChange->ForceExecute(AState);
}

const TdxCommandClass& TdxMouseChangeActivePieceTableCommand::ClassInfo() {
  // Never offered to the user: it has no caption of its own.
  static const TdxCommandClass info =
      MakeCommandClass<TdxMouseChangeActivePieceTableCommand>(TdxRichEditCommandId::None, nullptr, nullptr);
  return info;
}

// --- class values --------------------------------------------------------------------------------

#define DX_MOUSE_COMMAND_CLASS(Name)                                                           \
  const TdxCommandClass& Name::ClassInfo() {                                                   \
    static const TdxCommandClass info =                                                        \
        MakeCommandClass<Name>(TdxRichEditCommandId::None, &sdxRichEditCommand##Name##Caption, \
                               &sdxRichEditCommand##Name##Description);                        \
    return info;                                                                               \
  }
DX_MOUSE_COMMAND_CLASS(TdxPlaceCaretToPhysicalPointCommand2)
DX_MOUSE_COMMAND_CLASS(TdxExtendSelectionByCharactersCommand)
DX_MOUSE_COMMAND_CLASS(TdxExtendSelectionByWordsCommand)
DX_MOUSE_COMMAND_CLASS(TdxExtendSelectionByParagraphsCommand)
DX_MOUSE_COMMAND_CLASS(TdxExtendSelectionByLinesCommand)
DX_MOUSE_COMMAND_CLASS(TdxExtendSelectionByTableRowsCommand)
DX_MOUSE_COMMAND_CLASS(TdxExtendSelectionByTableColumnsCommand)
DX_MOUSE_COMMAND_CLASS(TdxExtendSelectionByCellsCommand)
DX_MOUSE_COMMAND_CLASS(TdxSelectLineCommand)
DX_MOUSE_COMMAND_CLASS(TdxScrollVerticallyByPhysicalOffsetCommand)
DX_MOUSE_COMMAND_CLASS(TdxScrollVerticallyByLogicalOffsetCommand)
DX_MOUSE_COMMAND_CLASS(TdxScrollHorizontallyByPhysicalOffsetCommand)
DX_MOUSE_COMMAND_CLASS(TdxDragMoveContentToLogPositionCommand)
DX_MOUSE_COMMAND_CLASS(TdxDragCopyContentToLogPositionCommand)
DX_MOUSE_COMMAND_CLASS(TdxDragCopyExternalContentToLogPositionCommand)
#undef DX_MOUSE_COMMAND_CLASS

void RegisterMouseSelectionCommands() {
  auto role = [](TdxControlCommandRole ARole, const TdxCommandClass& AClass) {
    TdxControlCommandRegistry::RegisterRoleCommand(ARole, AClass);
  };
  role(TdxControlCommandRole::PlaceCaretToPhysicalPoint, TdxPlaceCaretToPhysicalPointCommand::ClassInfo());
  role(TdxControlCommandRole::PlaceCaretToPhysicalPoint2, TdxPlaceCaretToPhysicalPointCommand2::ClassInfo());
  role(TdxControlCommandRole::ExtendSelectionToPhysicalPoint,
       TdxExtendSelectionToPhysicalPointCommand::ClassInfo());
  role(TdxControlCommandRole::SelectLine, TdxSelectLineCommand::ClassInfo());
  role(TdxControlCommandRole::ExtendSelectionByCharacters,
       TdxExtendSelectionByCharactersCommand::ClassInfo());
  role(TdxControlCommandRole::ExtendSelectionByWords, TdxExtendSelectionByWordsCommand::ClassInfo());
  role(TdxControlCommandRole::ExtendSelectionByParagraphs,
       TdxExtendSelectionByParagraphsCommand::ClassInfo());
  role(TdxControlCommandRole::ExtendSelectionByLines, TdxExtendSelectionByLinesCommand::ClassInfo());
  role(TdxControlCommandRole::ExtendSelectionByTableRows, TdxExtendSelectionByTableRowsCommand::ClassInfo());
  role(TdxControlCommandRole::ExtendSelectionByTableColumns,
       TdxExtendSelectionByTableColumnsCommand::ClassInfo());
  role(TdxControlCommandRole::ExtendSelectionByCells, TdxExtendSelectionByCellsCommand::ClassInfo());
  role(TdxControlCommandRole::ScrollVerticallyByPhysicalOffset,
       TdxScrollVerticallyByPhysicalOffsetCommand::ClassInfo());
  role(TdxControlCommandRole::ScrollVerticallyByLogicalOffset,
       TdxScrollVerticallyByLogicalOffsetCommand::ClassInfo());
  role(TdxControlCommandRole::ScrollHorizontallyByPhysicalOffset,
       TdxScrollHorizontallyByPhysicalOffsetCommand::ClassInfo());
  role(TdxControlCommandRole::DragMoveContent, TdxDragMoveContentToLogPositionCommand::ClassInfo());
  role(TdxControlCommandRole::DragCopyContent, TdxDragCopyContentToLogPositionCommand::ClassInfo());
  role(TdxControlCommandRole::DragCopyExternalContent,
       TdxDragCopyExternalContentToLogPositionCommand::ClassInfo());
  role(TdxControlCommandRole::ChangeActivePieceTable, TdxMouseChangeActivePieceTableCommand::ClassInfo());
}
