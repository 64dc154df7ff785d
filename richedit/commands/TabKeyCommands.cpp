#include "richedit/commands/TabKeyCommands.h"

#include <algorithm>

#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/IndentCommands.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/commands/TableSelectionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/CaretPosition.h"

namespace {

const TdxParagraph* ParagraphAt(const TdxPieceTable& APieceTable, int32_t ALogPosition) {
  const int32_t clamped = std::clamp(ALogPosition, 0, APieceTable.DocumentEndLogPosition());
  return APieceTable.Paragraphs()->GetItem(APieceTable.FindParagraphIndex(clamped));
}

}  // namespace

void TdxTabKeyCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxTabKeyCommand::ExecuteCore() {
  TdxSelection* selection = DocumentSelection();
  if (selection == nullptr || GetActivePieceTable() == nullptr) return;
  if (TdxTableCommandRules::IsWholeSelectionInOneTable(*this)) {
    const TdxTableCommandRules::TdxSelectedCellsView view(selection);
    if (view.Cells() == nullptr) return;
    MoveToNeighbourCell(view.Cells()->TopLeftCell());
    selection->ClearMultiSelection();
    selection->SetStartCell(selection->NormalizedStart());
    return;
  }
  if (ShouldChangeIndent()) {
    ChangeIndent();
    return;
  }
  std::unique_ptr<TdxCommand> insertTab = CreateInsertTabCommand();
  insertTab->SetCommandSourceType(CommandSourceType());
  const IdxCommandUIStatePtr state = CreateDefaultCommandUIState();
  insertTab->ForceExecute(*state);
}

bool TdxTabKeyCommand::ShouldChangeIndent() const {
  const TdxSelection* selection = DocumentSelection();
  const TdxPieceTable& pieceTable = *GetActivePieceTable();
  const int32_t start = selection->NormalizedStart();
  const int32_t end = selection->NormalizedEnd();
  const TdxParagraph* first = ParagraphAt(pieceTable, start);
  const TdxParagraph* last = ParagraphAt(pieceTable, selection->Length() > 0 ? end - 1 : end);
  // The start of a laid-out row; without a layout to ask, the start of a paragraph.
  bool atRowStart = start == first->LogPosition();
  if (TdxCaretPosition* caret = CaretPosition())
    if (const TdxRow* row = caret->Position().Row())
      if (caret->Position().LogPosition() == start)
        atRowStart = row->GetFirstPosition(const_cast<TdxPieceTable*>(&pieceTable)).LogPosition() == start;
  if (!atRowStart) return false;
  if (selection->Length() == 0) {
    if (first->Length() <= 1 && !first->IsInList()) return false;
  } else if (first == last && end < first->LogPosition() + first->Length() - 1) {
    return false;
  }
  if (first == last && !first->IsInList()) {
    const std::unique_ptr<TdxTabFormattingInfo> tabs = first->GetOwnTabs();
    if (tabs && tabs->Count() > 0) return false;
  }
  const TdxDocumentCapabilitiesOptions* capabilities = GetDocumentModel()->DocumentCapabilities();
  return capabilities == nullptr || capabilities->ParagraphFormattingAllowed();
}

void TdxTabKeyCommand::ChangeIndent() {
  std::unique_ptr<TdxInputPosition> kept;
  if (DocumentSelection()->Length() == 0)
    if (TdxInputPosition* input = TryGetInputPosition()) kept = input->Clone();
  std::unique_ptr<TdxCommand> command = CreateIncrementIndentCommand();
  command->SetCommandSourceType(CommandSourceType());
  const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  command->ForceExecute(*state);
  // The typing formatting the caret had survives the indent change.
  if (kept != nullptr) {
    UpdateCaretPosition(CaretUpdateCharacter);
    if (TdxInputPosition* input = GetInputPosition()) input->CopyFormattingFrom(*kept);
  }
}

std::unique_ptr<TdxCommand> TdxTabKeyCommand::CreateIncrementIndentCommand() {
  return std::make_unique<TdxIncrementIndentByTheTabCommand>(RichEditControl());
}

std::unique_ptr<TdxCommand> TdxTabKeyCommand::CreateInsertTabCommand() {
  return std::make_unique<TdxInsertTabCommand>(RichEditControl());
}

void TdxTabKeyCommand::SelectCell(TdxTableCell* ACell, bool AShouldUpdateCaretTableAnchorVerticalPositionY) {
  TdxSelectTableCellCommand command(RichEditControl());
  command.SetCell(ACell);
  command.SetShouldUpdateCaretTableAnchorVerticalPositionY(AShouldUpdateCaretTableAnchorVerticalPositionY);
  const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.ForceExecute(*state);
}

void TdxTabKeyCommand::AppendRow(TdxTableCell& ALastCell) {
  TdxInsertTableRowBelowCoreCommand command(RichEditControl());
  command.SetCommandSourceType(CommandSourceType());
  command.SetRow(ALastCell.Table()->LastRow());
  const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  if (state->Enabled() && state->Visible()) command.ForceExecute(*state);
}

TdxTableCell* TdxTabKeyCommand::NeighbourCell(const TdxTableCell& ACell) const { return ACell.Next(); }

bool TdxTabKeyCommand::IsCellAtRowEnd(const TdxTableCell& ACell) const { return ACell.IsLastCellInRow(); }

void TdxTabKeyCommand::StepCaretAnchor() {
  if (TdxCaretPosition* caret = CaretPosition())
    caret->SetTableCellTopAnchorIndex(caret->TableCellTopAnchorIndex() + 1);
}

bool TdxTabKeyCommand::IsLastCellOfTable(const TdxTableCell& ACell) const {
  return ACell.IsLastCellInTable();
}

int32_t TdxTabKeyCommand::CaretAnchor() const {
  const TdxCaretPosition* caret = CaretPosition();
  return caret ? caret->TableCellTopAnchorIndex() : -1;
}

TdxTableCell* TdxTabKeyCommand::CellInAnchorRow(TdxTableCell& ACell) const {
  TdxTable* table = ACell.Table();
  const int32_t rows = table->Rows()->Count();
  const int32_t anchor = CaretAnchor();
  TdxTableRow* row = ACell.Row();
  if (anchor >= 0) {
    row = anchor < rows ? table->Rows()->Items(anchor) : table->LastRow();
  } else if (const TdxCaretPosition* caret = CaretPosition()) {
    const TdxTableCellViewInfo* cell = caret->Position().TableCell();
    const TdxTableViewInfo* viewInfo = cell ? cell->TableViewInfo() : nullptr;
    if (viewInfo != nullptr && -anchor >= viewInfo->Anchors().Count()) row = table->LastRow();
  }
  const int32_t column = ACell.GetStartColumnIndexConsiderRowGrid();
  const int32_t index = table->GetAbsoluteCellIndexInRow(row, column, false);
  if (index < 0 || index >= row->Cells()->Count()) return &ACell;
  return row->Cells()->Items(index);
}

void TdxTabKeyCommand::MoveToNeighbourCell(TdxTableCell* ACell) {
  if (ACell == nullptr) return;
  TdxTableCell* current = ACell;
  if (IsCellAtRowEnd(*current) && current->VerticalMerging() == TdxMergingState::Restart)
    current = CellInAnchorRow(*current);
  if (IsLastCellOfTable(*current)) {
    AppendRow(*current);
    return;
  }
  TdxTableCell* next = NeighbourCell(*current);
  if (next == nullptr) return;
  bool otherRow = next->Row() != current->Row();
  if (current->VerticalMerging() == TdxMergingState::Continue ||
      (current->VerticalMerging() == TdxMergingState::Restart &&
       next->VerticalMerging() == TdxMergingState::None)) {
    next = NeighbourCell(*CellInAnchorRow(*current));
    if (next == nullptr) return;
  }
  if (next->VerticalMerging() == TdxMergingState::Continue) {
    next = next->Table()->GetFirstCellInVerticalMergingGroup(next);
    if (otherRow && next->IsFirstCellInRow()) {
      StepCaretAnchor();
      otherRow = false;
    }
  }
  if (otherRow && current->IsFirstCellInRow()) {
    StepCaretAnchor();
    otherRow = false;
  }
  SelectCell(next, otherRow);
}

// Shift+Tab

void TdxShiftTabKeyCommand::ChangeIndent() {
  std::unique_ptr<TdxCommand> command = CreateDecrementIndentCommand();
  command->SetCommandSourceType(CommandSourceType());
  const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  command->ForceExecute(*state);
}

std::unique_ptr<TdxCommand> TdxShiftTabKeyCommand::CreateDecrementIndentCommand() {
  return std::make_unique<TdxDecrementIndentByTheTabCommand>(RichEditControl());
}

TdxTableCell* TdxShiftTabKeyCommand::NeighbourCell(const TdxTableCell& ACell) const {
  return ACell.Previous();
}

bool TdxShiftTabKeyCommand::IsCellAtRowEnd(const TdxTableCell& ACell) const {
  return ACell.IsFirstCellInRow();
}

void TdxShiftTabKeyCommand::StepCaretAnchor() {
  if (TdxCaretPosition* caret = CaretPosition())
    caret->SetTableCellTopAnchorIndex(caret->TableCellTopAnchorIndex() - 1);
}

void TdxShiftTabKeyCommand::MoveToNeighbourCell(TdxTableCell* ACell) {
  if (ACell == nullptr || (ACell->IsFirstCellInTable() && CaretAnchor() == 0)) return;
  TdxTabKeyCommand::MoveToNeighbourCell(ACell);
}

// Classes

const TdxCommandClass& TdxTabKeyCommand::ClassInfo() {
  static const TdxCommandClass info =
      MakeCommandClass<TdxTabKeyCommand>(TdxRichEditCommandId::TabKey, &sdxRichEditCommandTabKeyMenuCaption,
                                         &sdxRichEditCommandTabKeyDescription);
  return info;
}

const TdxCommandClass& TdxShiftTabKeyCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxShiftTabKeyCommand>(
      TdxRichEditCommandId::ShiftTabKey, &sdxRichEditCommandTabKeyMenuCaption,
      &sdxRichEditCommandTabKeyDescription);
  return info;
}

void RegisterTabKeyCommands() {
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                       TdxTabKeyCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                       TdxShiftTabKeyCommand::ClassInfo());
  constexpr uint16_t tabKey = 9;  // the window system's virtual key
  TShiftState shift;
  shift.Include(TShiftStateItem::ssShift);
  TdxControlCommandRegistry::RegisterKeyCommand(TdxKeyboardTableKind::Main, tabKey, TShiftState{},
                                                TdxTabKeyCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCommand(TdxKeyboardTableKind::Main, tabKey, shift,
                                                TdxShiftTabKeyCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterEditingCommandId(TdxRichEditCommandId::TabKey);
  TdxControlCommandRegistry::RegisterEditingCommandId(TdxRichEditCommandId::ShiftTabKey);
}
