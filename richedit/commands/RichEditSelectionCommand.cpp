#include "richedit/commands/RichEditSelectionCommand.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CaretVisibilityCommands.h"
#include "richedit/commands/SelectionValidator.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditControlInterfaces.h"

bool IsInsideSurrogatePair(const TdxPieceTable& APieceTable, int32_t ALogPosition) {
  if (ALogPosition <= 0 || ALogPosition >= APieceTable.DocumentEndLogPosition()) return false;
  const String pair = APieceTable.GetPlainText(ALogPosition - 1, 2);
  return pair.size() == 2 && pair[0] >= 0xD800 && pair[0] <= 0xDBFF && pair[1] >= 0xDC00 && pair[1] <= 0xDFFF;
}

// Execution

void TdxRichEditSelectionCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  // The layout the caret and the moves read stays still until the command ends: the
  // formatting thread is held (the waits of the caret's updates format on this thread).
  IdxInnerControl* inner = GetInnerControl();
  TdxBackgroundFormatter* formatter = inner ? inner->Formatter() : nullptr;
  if (formatter) formatter->SuspendWorkThread();
  platform::TryFinally([this] { ExecuteCoreHoldingLayout(); },
                       [formatter] {
                         if (formatter) formatter->ResumeWorkThread();
                       });
}

void TdxRichEditSelectionCommand::ExecuteCoreHoldingLayout() {
  BeginControlUpdate();
  platform::TryFinally(
      [this] {
        UpdateCaretPosition();
        if (FEnsureVisibleBefore) EnsureCaretVisible();
        BeforeUpdate();
        TdxDocumentModel* model = GetDocumentModel();
        bool changed = false;
        model->BeginUpdate();
        platform::TryFinally(
            [this, &changed] {
              PerformModifyModel();
              changed = PerformChangeSelection();
            },
            [model] { model->EndUpdate(); });
        AfterUpdate();
        if (FEnsureVisibleAfter) EnsureCaretVisible();
        TdxCaretPosition* caret = CaretPosition();
        if (caret) {
          if (!PreservesCaretX() && caret->Position().IsValid(TdxLayoutDetailsLevel::Character))
            caret->SetX(caret->CalculateCaretBounds().Left);
          if (UpdatesCaretTableAnchor())
            if (const TdxTableCellViewInfo* cell = caret->Position().TableCell())
              caret->SetTableCellTopAnchorIndex(cell->TopAnchorIndex());
          if (changed) caret->Update(TdxLayoutDetailsLevel::Character);
        }
      },
      [this] { EndControlUpdate(); });
}

void TdxRichEditSelectionCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(GetDocumentModel() != nullptr && DocumentSelection() != nullptr &&
                    CanChangePosition(GetCurrentPosition()));
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxRichEditSelectionCommand::ValidateSelectionFields(TdxSelection& ASelection, bool AGrew) {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (pieceTable == nullptr) return;
  if (AGrew)
    TdxFieldIsSelectValidator(pieceTable).ValidateSelection(ASelection);
  else
    TdxFieldIsUnselectValidator(pieceTable).ValidateSelection(ASelection);
}

bool TdxRichEditSelectionCommand::PerformChangeSelection() {
  TdxSelection* selection = DocumentSelection();
  if (!selection) return false;
  const bool wasSelected = selection->Length() > 0;
  selection->BeginUpdate();
  platform::TryFinally([this, selection] { ChangeSelection(*selection); },
                       [selection] { selection->EndUpdate(); });
  return wasSelected || selection->Length() > 0;
}

std::unique_ptr<TdxEnsureCaretVisibleVerticallyCommand>
TdxRichEditSelectionCommand::CreateEnsureCaretVisibleVerticallyCommand() const {
  return std::make_unique<TdxEnsureCaretVisibleVerticallyCommand>(RichEditControl());
}

void TdxRichEditSelectionCommand::EnsureCaretVisible() {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr || model->IsUpdateLocked()) return;
  if (!CaretPosition()) {
    // Without a view of its own the control scrolls, if it can.
    TdxRichEditMenuItemSimpleCommand::EnsureCaretVisible();
    return;
  }
  CreateEnsureCaretVisibleVerticallyCommand()->Execute();
  UpdateCaretPosition();
  if (!PreservesCaretX()) TdxEnsureCaretVisibleHorizontallyCommand(RichEditControl()).Execute();
}

// The selection step

TdxDocumentModelPosition TdxRichEditSelectionCommand::ModelPosition(int32_t ALogPosition) const {
  return TdxDocumentModelPosition::LogPositionToModelPosition(PieceTable(), ALogPosition);
}

int32_t TdxRichEditSelectionCommand::DocumentEnd() const { return PieceTable()->DocumentEndLogPosition(); }

TdxDocumentModelPosition TdxRichEditSelectionCommand::GetCurrentPosition() const {
  const TdxSelection* selection = DocumentSelection();
  if (!selection) return TdxDocumentModelPosition::Null();
  int32_t position = selection->End();
  if (!ExtendsSelection()) {
    const bool endIsSmaller = selection->End() < selection->Start();
    const bool startIsSmaller = selection->Start() < selection->End();
    if (StartIsCurrentPosition() ? startIsSmaller : endIsSmaller) position = selection->Start();
  }
  return ModelPosition(std::clamp(position, 0, DocumentEnd() + 1));
}

int32_t ExtendSelectionStartToParagraphMark(const TdxPieceTable& APieceTable, const TdxSelection& ASelection,
                                            int32_t ALogPosition) {
  const int32_t documentEnd = APieceTable.DocumentEndLogPosition();
  const int32_t start = ASelection.Start();
  if (start < 0 || start > documentEnd) return start;
  const int32_t index = APieceTable.FindParagraphIndex(std::min(ASelection.NormalizedEnd(), documentEnd));
  const TdxParagraph* paragraph = APieceTable.Paragraphs()->GetItem(index);
  const int32_t mark = paragraph->LogPosition() + paragraph->Length() - 1;
  if (paragraph->LogPosition() >= ALogPosition && mark == start && paragraph->Length() > 1) return start + 1;
  return start;
}

int32_t ExtendSelectionEndToParagraphMark(const TdxPieceTable& APieceTable, const TdxSelection& ASelection,
                                          int32_t ALogPosition) {
  const int32_t documentEnd = APieceTable.DocumentEndLogPosition();
  if (ASelection.NormalizedEnd() > documentEnd || ALogPosition > documentEnd) return ALogPosition;
  const int32_t index = APieceTable.FindParagraphIndex(ASelection.NormalizedEnd());
  const TdxParagraph* paragraph = APieceTable.Paragraphs()->GetItem(index);
  const int32_t mark = paragraph->LogPosition() + paragraph->Length() - 1;
  if (ALogPosition == mark && paragraph->LogPosition() >= ASelection.NormalizedStart() &&
      paragraph->Length() > 1)
    return ALogPosition + 1;
  return ALogPosition;
}

int32_t TdxRichEditSelectionCommand::ExtendSelectionStartToParagraphMark(const TdxSelection& ASelection,
                                                                         int32_t ALogPosition) const {
  return ::ExtendSelectionStartToParagraphMark(*PieceTable(), ASelection, ALogPosition);
}

int32_t TdxRichEditSelectionCommand::ExtendSelectionEndToParagraphMark(const TdxSelection& ASelection,
                                                                       int32_t ALogPosition) const {
  return ::ExtendSelectionEndToParagraphMark(*PieceTable(), ASelection, ALogPosition);
}

void TdxRichEditSelectionCommand::UpdateTableSelectionAfterMove(TdxSelection& ASelection,
                                                                int32_t ALogPosition) {
  ASelection.SetStartCell(ALogPosition);
}

bool TdxRichEditSelectionCommand::ChangeSelectionEnd(TdxSelection& ASelection, int32_t ALogPosition) {
  ASelection.SetEnd(ALogPosition);
  return false;
}

void TdxRichEditSelectionCommand::ChangeSelectionStart(TdxSelection& ASelection, int32_t ALogPosition) {
  if (ExtendsSelection())
    ASelection.SetStart(ExtendSelectionStartToParagraphMark(ASelection, ALogPosition));
  else
    ASelection.SetStart(ASelection.VirtualEnd());
}

void TdxRichEditSelectionCommand::ChangeSelection(TdxSelection& ASelection) {
  const TdxDocumentModelPosition current = GetCurrentPosition();
  int32_t target = ChangePosition(current);
  bool usePreviousBoxBounds = false;
  if (ExtendsSelection()) {
    target = std::clamp(target, 0, DocumentEnd() + 1);
    usePreviousBoxBounds = ExtendSelectionEndToParagraphMark(ASelection, target) != target;
  } else {
    target = std::clamp(target, 0, DocumentEnd());
  }
  // The caret never stands inside a surrogate pair, whatever a calculation gave.
  if (IsInsideSurrogatePair(*PieceTable(), target)) target += target < current.LogPosition() ? -1 : 1;
  const int32_t oldEnd = std::clamp(ASelection.End(), 0, DocumentEnd());
  const int32_t oldLength = ASelection.Length();
  if (ChangeSelectionEnd(ASelection, target)) usePreviousBoxBounds = true;
  ChangeSelectionStart(ASelection, target);
  if (!ExtendsSelection()) ASelection.SetEnd(ASelection.Start());
  ASelection.SetUsePreviousBoxBounds(usePreviousBoxBounds);
  if (!ExtendsSelection()) ASelection.ClearMultiSelection();
  TdxPieceTable* pieceTable = PieceTable();
  const TdxTableCell* cellBefore =
      pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(oldEnd))->GetCell();
  const TdxTableCell* cellAfter =
      pieceTable->Paragraphs()
          ->GetItem(pieceTable->FindParagraphIndex(std::clamp(ASelection.End(), 0, DocumentEnd())))
          ->GetCell();
  if (ASelection.Length() >= oldLength || cellAfter == nullptr || cellBefore != nullptr)
    UpdateTableSelectionAfterMove(ASelection, target);
  ValidateSelectionFields(ASelection, ASelection.Length() > oldLength);
  // The cells are this command's to decide: it set them above, or left them as they were on
  // purpose (a selection that shrinks back into a table from outside keeps its start cell).
  ASelection.KeepSelectedCells();
}

// Queries of the last selected paragraph

int32_t TdxRichEditSelectionCommand::GetLastSelectedParagraphIndex() const {
  const TdxSelection* selection = DocumentSelection();
  const TdxSelectionRangeCollection ranges = selection->GetSortedSelectionCollection();
  const TdxSelectionRange& last = ranges.back();
  return PieceTable()->FindParagraphIndex(std::min(last.End(), DocumentEnd()));
}

bool TdxRichEditSelectionCommand::IsLastSelectedParagraphInCell() const {
  return GetLastSelectedCell() != nullptr;
}

TdxTableCell* TdxRichEditSelectionCommand::GetLastSelectedCell() const {
  return PieceTable()->Paragraphs()->GetItem(GetLastSelectedParagraphIndex())->GetCell();
}

int32_t TdxRichEditSelectionCommand::GetVisiblePosition(const TdxDocumentModelPosition& APosition) const {
  const TdxVisibleTextFilterBase* filter = PieceTable()->NavigationVisibleTextFilter();
  if (!filter) return APosition.LogPosition();
  const int32_t result = filter->GetVisibleLogPosition(APosition, true);
  return result < 0 ? APosition.LogPosition() : result;
}
