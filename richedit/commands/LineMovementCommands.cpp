#include "richedit/commands/LineMovementCommands.h"

#include <algorithm>

#include "richedit/commands/CaretVisibilityCommands.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"
#include "richedit/view/ViewHitTest.h"

namespace {

constexpr Char LineBreakCharacter = 11;
// How far left of a cell's right edge a selection growing down aims (layout units).
constexpr int32_t ExtendDownCellRightOffset = 10;

template <typename TCommand>
const TdxCommandClass& LineMovementClass(TdxRichEditCommandId AId, const platform::ResourceString& ACaption,
                                         const platform::ResourceString& ADescription) {
  static const TdxCommandClass info = MakeCommandClass<TCommand>(AId, &ACaption, &ADescription);
  return info;
}

int32_t IndexOfRow(const TdxRowCollection& ARows, const TdxRow* ARow) {
  for (int32_t i = 0; i < ARows.Count(); ++i)
    if (ARows[i] == ARow) return i;
  return -1;
}

// The column of a page where a vertical move enters it: the first column of its first area
// moving down, the last column of its last area moving up; none on a page without rows.
const TdxColumn* EntryColumn(const TdxPage& APage, bool ADown) {
  const TdxPageAreaCollection& areas = APage.Areas();
  for (int32_t a = 0; a < areas.Count(); ++a) {
    const TdxPageArea* area = areas[ADown ? a : areas.Count() - 1 - a];
    const TdxColumnCollection& columns = area->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c) {
      const TdxColumn* column = columns[ADown ? c : columns.Count() - 1 - c];
      if (!column->Rows().Empty()) return column;
    }
  }
  return nullptr;
}

const TdxTableCellViewInfo* ParentCell(const TdxTableCellViewInfo& ACell) {
  return ACell.TableViewInfo() ? ACell.TableViewInfo()->ParentTableCellViewInfo() : nullptr;
}

// Whether ARow lies in ACell, in its own text or in a table nested in it.
bool RowInCell(const TdxRow& ARow, const TdxTableCellViewInfo& ACell) {
  for (const TdxTableCellViewInfo* cell = ARow.GetCellViewInfo(); cell != nullptr; cell = ParentCell(*cell))
    if (cell == &ACell) return true;
  return false;
}

bool RowInTable(const TdxRow& ARow, const TdxTableViewInfo& ATable) {
  for (const TdxTableCellViewInfo* cell = ARow.GetCellViewInfo(); cell != nullptr; cell = ParentCell(*cell))
    if (cell->TableViewInfo() == &ATable) return true;
  return false;
}

// The cell of ARow one level inside AOuter (the outermost cell when AOuter is none); none when
// ARow lies directly in AOuter's text, or outside it.
const TdxTableCellViewInfo* CellInside(const TdxRow& ARow, const TdxTableCellViewInfo* AOuter) {
  const TdxTableCellViewInfo* result = nullptr;
  for (const TdxTableCellViewInfo* cell = ARow.GetCellViewInfo(); cell != nullptr; cell = ParentCell(*cell)) {
    if (cell == AOuter) return result;
    result = cell;
  }
  return AOuter == nullptr ? result : nullptr;
}

// The cell of the table that covers the table row at AX: the one whose span holds AX, else the
// nearest at the row's ends. Cells merged from the rows above count for the row they cover.
const TdxTableCellViewInfo* CellAtX(const TdxTableViewInfo& ATable, int32_t ARowIndex, int32_t AX) {
  const TdxTableCellViewInfo* leftmost = nullptr;
  const TdxTableCellViewInfo* rightmost = nullptr;
  const TdxTableCellViewInfoCollection& cells = ATable.Cells();
  for (int32_t i = 0; i < cells.Count(); ++i) {
    const TdxTableCellViewInfo* cell = cells[i];
    if (ARowIndex < cell->StartRowIndex() ||
        ARowIndex >= cell->StartRowIndex() + std::max(cell->RowSpan(), 1))
      continue;
    const int64_t left = cell->Left();
    const int64_t right = left + cell->Width();
    if (left <= AX && AX < right) return cell;
    if (!leftmost || left < leftmost->Left()) leftmost = cell;
    if (!rightmost || left > rightmost->Left()) rightmost = cell;
  }
  if (!leftmost) return nullptr;
  return AX < leftmost->Left() ? leftmost : rightmost;
}

}  // namespace

// TdxNextCaretPositionVerticalDirectionCalculator

const TdxRow* TdxNextCaretPositionVerticalDirectionCalculator::EntryRowOfCell(
    const TdxRowCollection& ARows, const TdxTableCellViewInfo& ACell, int32_t AX) const {
  const TdxRow* entry = nullptr;
  for (int32_t i = 0; i < ARows.Count(); ++i) {
    const TdxRow* row = ARows[FDown ? i : ARows.Count() - 1 - i];
    if (RowInCell(*row, ACell)) {
      entry = row;
      break;
    }
  }
  if (entry == nullptr) return nullptr;
  // A table nested at the cell's start (or end) is entered at the cell under AX.
  if (const TdxTableCellViewInfo* inner = CellInside(*entry, &ACell))
    if (const TdxRow* nested = EnterTable(ARows, *inner->TableViewInfo(), AX)) return nested;
  return entry;
}

const TdxRow* TdxNextCaretPositionVerticalDirectionCalculator::EnterTable(const TdxRowCollection& ARows,
                                                                          const TdxTableViewInfo& ATable,
                                                                          int32_t AX) const {
  const int32_t rowIndex = FDown ? ATable.TopRowIndex() : ATable.BottomRowIndex();
  const TdxTableCellViewInfo* cell = CellAtX(ATable, rowIndex, AX);
  return cell ? EntryRowOfCell(ARows, *cell, AX) : nullptr;
}

const TdxRow* TdxNextCaretPositionVerticalDirectionCalculator::NextRowInColumn(const TdxRowCollection& ARows,
                                                                               const TdxRow& ARow, int32_t AX,
                                                                               bool AOverCells) const {
  int32_t index = IndexOfRow(ARows, &ARow);
  if (index < 0) return nullptr;
  const int32_t step = FDown ? 1 : -1;
  const TdxTableCellViewInfo* cell = ARow.GetCellViewInfo();
  // Selected cells grow by whole cells: the move leaves the caret's cell at once.
  bool leaveCell = AOverCells && cell != nullptr;
  while (true) {
    const int32_t next = index + step;
    const TdxRow* candidate = next >= 0 && next < ARows.Count() ? ARows[next] : nullptr;
    if (cell == nullptr || (!leaveCell && candidate && RowInCell(*candidate, *cell))) {
      if (candidate == nullptr) return nullptr;
      // Into a table (or a table nested in the cell): the cell under AX, at its entry row.
      if (const TdxTableCellViewInfo* inner = CellInside(*candidate, cell))
        if (const TdxRow* entered = EnterTable(ARows, *inner->TableViewInfo(), AX)) return entered;
      return candidate;
    }
    // The cell's boundary row: the cell under AX in the table row above or below, past the rows a
    // vertical merge covers.
    const TdxTableViewInfo& table = *cell->TableViewInfo();
    const int32_t adjacent =
        FDown ? cell->StartRowIndex() + std::max(cell->RowSpan(), 1) : cell->StartRowIndex() - 1;
    if (adjacent >= table.TopRowIndex() && adjacent <= table.BottomRowIndex())
      if (const TdxTableCellViewInfo* target = CellAtX(table, adjacent, AX))
        if (const TdxRow* entry = EntryRowOfCell(ARows, *target, AX)) return entry;
    // Out of the table: on from its boundary row, in the cell (or the text) around it.
    for (int32_t i = 0; i < ARows.Count(); ++i) {
      const int32_t probe = FDown ? ARows.Count() - 1 - i : i;
      if (RowInTable(*ARows[probe], table)) {
        index = probe;
        break;
      }
    }
    cell = ParentCell(*cell);
    leaveCell = false;
  }
}

const TdxRow* TdxNextCaretPositionVerticalDirectionCalculator::EntryRowOfColumn(const TdxColumn& AColumn,
                                                                                int32_t AX) const {
  const TdxRowCollection& rows = AColumn.Rows();
  const TdxRow* entry = FDown ? rows.First() : rows.Last();
  if (entry != nullptr)
    if (const TdxTableCellViewInfo* outer = CellInside(*entry, nullptr))
      if (const TdxRow* entered = EnterTable(rows, *outer->TableViewInfo(), AX)) return entered;
  return entry;
}

const TdxRow* TdxNextCaretPositionVerticalDirectionCalculator::TargetRow(const TdxCaretPosition& ACaret,
                                                                         const TdxPage*& APage,
                                                                         int32_t& AX) const {
  const TdxDocumentLayoutPosition& position = ACaret.Position();
  const TdxColumn* column = position.Column();
  const TdxRow* row = position.Row();
  APage = position.Page();
  if (!column || !row || !APage) return nullptr;
  const TdxRowCollection& rows = column->Rows();
  const int32_t index = IndexOfRow(rows, row);
  if (index < 0) return nullptr;
  const TdxDocumentModel* model = ACaret.DocumentModel();
  const auto* selection = model ? dynamic_cast<const TdxSelection*>(model->Selection()) : nullptr;
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(FPieceTable);
  // A forward selection ending at a row's start in a table shows its caret at the end of the row
  // before (the end of the previous cell, past cells merged from above): the move starts there.
  if (selection && pieceTable && row->GetCellViewInfo() != nullptr) {
    const int32_t last =
        LastSelectedPositionBeforeRowStart(*selection, *pieceTable, *row, ACaret.LogPosition());
    for (int32_t i = index - 1; last >= 0 && i >= 0; --i)
      if (rows[i]->GetFirstPosition(pieceTable).LogPosition() <= last) {
        if (last <= rows[i]->GetLastPosition(pieceTable).LogPosition()) row = rows[i];
        break;
      }
  }
  if (const TdxTableCellViewInfo* cell = row->GetCellViewInfo()) {
    // Inside a cell the aim stays over the cell; a selection growing down aims at the cell's right
    // edge, so that it takes in whole rows of text and the cell below.
    if (FExtending && FDown)
      AX = cell->Left() + cell->Width() - ExtendDownCellRightOffset;
    else
      AX = std::clamp(AX, cell->Left(), cell->Left() + std::max(cell->Width() - 1, 0));
  }
  const auto* cells =
      selection ? dynamic_cast<const TdxSelectedCellsCollection*>(selection->SelectedCells()) : nullptr;
  const bool overCells =
      FExtending && cells != nullptr && cells->IsNotEmpty() && !cells->SelectedOnlyOneCell();
  if (const TdxRow* next = NextRowInColumn(rows, *row, AX, overCells)) return next;
  // Past the column's boundary row: the other columns of the page, then the pages beyond.
  const TdxPageAreaCollection& areas = APage->Areas();
  bool passed = false;
  for (int32_t a = 0; a < areas.Count(); ++a) {
    const TdxPageArea* area = areas[FDown ? a : areas.Count() - 1 - a];
    for (int32_t c = 0; c < area->Columns().Count(); ++c) {
      const TdxColumn* candidate = area->Columns()[FDown ? c : area->Columns().Count() - 1 - c];
      if (candidate == column) {
        passed = true;
      } else if (passed && !candidate->Rows().Empty()) {
        return EntryRowOfColumn(*candidate, AX);
      }
    }
  }
  const TdxDocumentLayout* layout = position.DocumentLayout();
  if (!layout) return nullptr;
  const TdxPageCollection& pages = const_cast<TdxDocumentLayout*>(layout)->Pages();
  int32_t pageIndex = -1;
  for (int32_t i = 0; i < pages.Count(); ++i)
    if (pages[i] == APage) pageIndex = i;
  if (pageIndex < 0) return nullptr;
  for (int32_t i = FDown ? pageIndex + 1 : pageIndex - 1; i >= 0 && i < pages.Count(); i += FDown ? 1 : -1) {
    if (const TdxColumn* entry = EntryColumn(*pages[i], FDown)) {
      APage = pages[i];
      return EntryRowOfColumn(*entry, AX);
    }
  }
  return nullptr;
}

int32_t TdxNextCaretPositionVerticalDirectionCalculator::GetTargetCharacterPosition(const TdxPage& APage,
                                                                                    const TdxRow& ARow,
                                                                                    int32_t AX) const {
  const int32_t last = ARow.GetLastPosition(FPieceTable).LogPosition();
  TdxDocumentFormattingController* controller = FView ? FView->FormattingController() : nullptr;
  if (!controller || !controller->PageController()) return ARow.GetFirstPosition(FPieceTable).LogPosition();
  TdxRichEditHitTestRequest request(FPieceTable);
  request.DetailsLevel = TdxLayoutDetailsLevel::Character;
  request.LogicalPoint = TPoint{AX, ARow.Bounds().Top + ARow.BaseLineOffset()};
  TdxRichEditHitTestResult result(FView->DocumentLayout(), FPieceTable);
  PerformHitTest(*controller->PageController(), const_cast<TdxPage*>(&APage), request, result);
  if (!result.IsValid(TdxLayoutDetailsLevel::Character) || !result.Character() || result.Row() != &ARow)
    return ARow.GetFirstPosition(FPieceTable).LogPosition();
  const TRect& bounds = result.Character()->Bounds();
  int32_t position = result.Character()->GetFirstPosition(FPieceTable).LogPosition();
  if (position < last && (bounds.Left + bounds.Right) / 2 < AX && AX < bounds.Right) ++position;
  return position;
}

TdxDocumentModelPosition TdxNextCaretPositionVerticalDirectionCalculator::NoTarget() const {
  if (!FExtending) return TdxDocumentModelPosition::Null();
  auto* pieceTable = static_cast<TdxPieceTable*>(FPieceTable);
  const int32_t position = FDown ? pieceTable->Paragraphs()->Last()->EndLogPosition() : 0;
  return TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, position);
}

TdxDocumentModelPosition TdxNextCaretPositionVerticalDirectionCalculator::CalculateNextPosition(
    TdxCaretPosition& ACaret) const {
  if (FView) FView->CheckExecutedAtUIThread();
  int32_t x = ACaret.X();
  if (ACaret.Update(TdxLayoutDetailsLevel::Character)) x = ACaret.CalculateCaretBounds().Left;
  const TdxPage* page = nullptr;
  const TdxRow* row = TargetRow(ACaret, page, x);
  if (!row || !page) return NoTarget();
  if (!row->Paragraph() || row->Paragraph()->PieceTable() != FPieceTable)
    return TdxDocumentModelPosition::Null();
  return TdxDocumentModelPosition::LogPositionToModelPosition(static_cast<TdxPieceTable*>(FPieceTable),
                                                              GetTargetCharacterPosition(*page, *row, x));
}

// Start and end of line

int32_t TdxStartOfLineCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  TdxCaretPosition* caret = CaretPosition();
  if (!caret || !caret->Position().IsValid(TdxLayoutDetailsLevel::Row) || !caret->Position().Row())
    return APosition.LogPosition();
  return GetVisiblePosition(caret->Position().Row()->GetFirstPosition(PieceTable()));
}

void TdxExtendStartOfLineCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection,
                                                                int32_t ALogPosition) {
  ASelection.UpdateTableSelectionEnd(ALogPosition);
}

int32_t TdxEndOfLineCommand::ChangePosition(const TdxDocumentModelPosition& APosition) {
  TdxCaretPosition* caret = CaretPosition();
  if (!caret || !caret->Position().IsValid(TdxLayoutDetailsLevel::Row) || !caret->Position().Row())
    return APosition.LogPosition();
  return caret->Position().Row()->GetLastPosition(PieceTable()).LogPosition();
}

bool TdxEndOfLineCommand::ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition) {
  ASelection.SetEnd(ALogPosition);
  if (ExtendsSelection()) {
    if (ALogPosition >= DocumentEnd()) return false;
    ASelection.SetEnd(ALogPosition + 1);
    return true;
  }
  // A row that ends in its paragraph's mark or a line break keeps the caret before it; any other
  // row end puts the caret after the row's last character, drawn at the end of that row.
  TdxPieceTable* pieceTable = PieceTable();
  const TdxParagraph* paragraph =
      pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(ALogPosition));
  if (ALogPosition == paragraph->LogPosition() + paragraph->Length() - 1) return false;
  if (pieceTable->GetPlainText(ALogPosition, 1) == String(1, LineBreakCharacter)) return false;
  ASelection.SetEnd(ALogPosition + 1);
  return true;
}

void TdxExtendEndOfLineCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection,
                                                              int32_t ALogPosition) {
  ASelection.UpdateTableSelectionEnd(ALogPosition);
}

// Lines

void TdxLineUpDownCommandBase::BeforeUpdate() {
  TdxCaretPosition* caret = CaretPosition();
  if (!MovesDown() || !caret || !caret->Position().IsValid(TdxLayoutDetailsLevel::Row) ||
      !caret->Position().Row())
    return;
  const int32_t rowEnd = caret->Position().Row()->GetLastPosition(PieceTable()).LogPosition();
  WaitForLayoutReaches(std::min(rowEnd + 1, DocumentEnd()));
  UpdateCaretPosition();
}

int32_t TdxLineUpDownCommandBase::ChangePosition(const TdxDocumentModelPosition& APosition) {
  TdxCaretPosition* caret = CaretPosition();
  if (!caret || !caret->Position().IsValid(TdxLayoutDetailsLevel::Row)) return APosition.LogPosition();
  const TdxNextCaretPositionVerticalDirectionCalculator calculator(ActiveView(), PieceTable(), MovesDown(),
                                                                   ExtendsSelection());
  const TdxDocumentModelPosition target = calculator.CalculateNextPosition(*caret);
  if (!target.IsValidPosition()) return APosition.LogPosition();
  return GetVisiblePosition(target);
}

void TdxExtendPreviousLineCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection,
                                                                 int32_t ALogPosition) {
  ASelection.UpdateTableSelectionStart(ALogPosition);
  ASelection.UpdateTableSelectionEnd(ALogPosition);
}

void TdxExtendNextLineCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection, int32_t ALogPosition) {
  ASelection.UpdateTableSelectionEnd(ALogPosition);
  ASelection.UpdateTableSelectionStart(ALogPosition);
}

// The class values

#define OFFICE_LINE_CLASS(AClass, AId, AStem)                                                           \
  const TdxCommandClass& AClass::ClassInfo() {                                                          \
    return LineMovementClass<AClass>(TdxRichEditCommandId::AId, sdxRichEditCommand##AStem##MenuCaption, \
                                     sdxRichEditCommand##AStem##Description);                           \
  }

OFFICE_LINE_CLASS(TdxStartOfLineCommand, StartOfLine, MoveToStartOfLine)
OFFICE_LINE_CLASS(TdxExtendStartOfLineCommand, ExtendStartOfLine, MoveToStartOfLine)
OFFICE_LINE_CLASS(TdxEndOfLineCommand, EndOfLine, MoveToEndOfLine)
OFFICE_LINE_CLASS(TdxExtendEndOfLineCommand, ExtendEndOfLine, MoveToEndOfLine)
OFFICE_LINE_CLASS(TdxPreviousLineCommand, PreviousLine, MoveLineUp)
OFFICE_LINE_CLASS(TdxExtendPreviousLineCommand, ExtendPreviousLine, MoveLineUp)
OFFICE_LINE_CLASS(TdxNextLineCommand, NextLine, MoveLineDown)
OFFICE_LINE_CLASS(TdxExtendNextLineCommand, ExtendNextLine, MoveLineDown)
