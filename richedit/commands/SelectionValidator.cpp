#include "richedit/commands/SelectionValidator.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"

void TdxSelectionValidator::ValidateSelection(TdxSelection& ASelection) {
  // Taking in or leaving out whole fields keeps the cells the selection had for its bounds: a
  // field never crosses a cell's edge. Bounds set before, for which the cells are still to be
  // found, are found at the end of the update as ever.
  const bool outdated = ASelection.SelectedCellsOutdated();
  ASelection.BeginUpdate();
  platform::TryFinally(
      [&] {
        if (ASelection.Length() == 0 && ASelection.ItemCount() == 1)
          ValidateEmptySelection(ASelection);
        else
          ValidateFieldSelection(ASelection);
        ValidateMergedCellsSelection(ASelection);
        if (!outdated) ASelection.KeepSelectedCells();
      },
      [&] { ASelection.EndUpdate(); });
}

int32_t TdxSelectionValidator::ContinuingMergeParagraphs(int32_t AParagraphIndex, int32_t AStep) const {
  const int32_t count = FPieceTable->Paragraphs()->Count();
  int32_t result = 0;
  for (int32_t i = AParagraphIndex; i >= 0 && i < count; i += AStep) {
    const TdxTableCell* cell = FPieceTable->Paragraphs()->GetItem(i)->GetCell();
    if (cell == nullptr || !cell->IsContinueVerticalMerging()) break;
    ++result;
  }
  return result;
}

void TdxSelectionValidator::ValidateEmptySelection(TdxSelection& ASelection) {
  TdxSelectionItem* item = ASelection.ActiveSelection();
  const int32_t start = std::clamp(item->NormalizedStart(), 0, FPieceTable->DocumentEndLogPosition());
  const int32_t offset = ContinuingMergeParagraphs(FPieceTable->FindParagraphIndex(start), 1);
  item->SetLeftOffset(offset);
  item->SetRightOffset(-offset);
}

bool TdxSelectionValidator::IsFieldCrossedBySelection(const TdxRunInfo& ARunInfo, int32_t AFirstRunIndex,
                                                      int32_t ALastRunIndex) const {
  const int32_t start = ARunInfo.Start().RunIndex();
  const int32_t end = ARunInfo.End().RunIndex();
  return (AFirstRunIndex < start && end >= ALastRunIndex) || (AFirstRunIndex >= start && end < ALastRunIndex);
}

bool TdxSelectionValidator::IsFieldPartiallySelected(const TdxRunInfo& ARunInfo,
                                                     const TdxField& AField) const {
  // The part of the field the user sees: its code in code view, else its result.
  if (AField.IsCodeView())
    return IsFieldCrossedBySelection(ARunInfo, AField.Code().Start(), AField.Code().End());
  return IsFieldCrossedBySelection(ARunInfo, AField.Code().End(), AField.Result().End());
}

void TdxSelectionValidator::ValidateFieldSelection(TdxSelection& ASelection) {
  const int32_t length = ASelection.Length();
  if (length <= 0) return;
  const std::unique_ptr<TdxRunInfo> info = FPieceTable->FindRunInfo(ASelection.NormalizedStart(), length);
  const TdxField* endField = FPieceTable->FindFieldByRunIndex(info->End().RunIndex());
  const TdxField* startField = FPieceTable->FindFieldByRunIndex(info->Start().RunIndex());
  for (const TdxField* field = endField; field != nullptr; field = field->Parent())
    if (IsFieldPartiallySelected(*info, *field)) ChangeFieldSelection(ASelection, *field);
  if (startField == endField) return;
  for (const TdxField* field = startField; field != nullptr; field = field->Parent())
    if (IsFieldPartiallySelected(*info, *field)) ChangeFieldSelection(ASelection, *field);
}

void TdxSelectionValidator::ValidateMergedCellsSelection(TdxSelection& ASelection) {
  const int32_t documentEnd = FPieceTable->DocumentEndLogPosition();
  const int32_t paragraphs = FPieceTable->Paragraphs()->Count();
  for (int32_t i = 0; i < ASelection.ItemCount(); ++i) {
    TdxSelectionItem* item = ASelection.Items(i);
    item->SetIsCovered(false);
    if (item->Length() == 0 && ASelection.ItemCount() == 1) continue;  // the empty caret's offsets stay
    const int32_t first =
        FPieceTable->FindParagraphIndex(std::clamp(item->NormalizedStart(), 0, documentEnd));
    const int32_t last = FPieceTable->FindParagraphIndex(
        std::clamp(std::max(item->NormalizedEnd() - 1, item->NormalizedStart()), 0, documentEnd));
    const int32_t forward = ContinuingMergeParagraphs(first, 1);
    if (ASelection.ItemCount() > 1 && first + forward > last && first < paragraphs) {
      item->SetIsCovered(true);
      continue;
    }
    item->SetLeftOffset(forward);
    item->SetRightOffset(ContinuingMergeParagraphs(last, -1));
  }
}

int32_t TdxSelectionValidator::FieldStart(const TdxField& AField) const {
  return TdxDocumentModelPosition::FromRunStart(FPieceTable, AField.FirstRunIndex()).LogPosition();
}

int32_t TdxSelectionValidator::FieldEnd(const TdxField& AField) const {
  return TdxDocumentModelPosition::FromRunEnd(FPieceTable, AField.LastRunIndex()).LogPosition();
}

void TdxFieldIsSelectValidator::ChangeFieldSelection(TdxSelection& ASelection, const TdxField& AField) {
  const int32_t fieldStart = FieldStart(AField);
  const int32_t fieldEnd = FieldEnd(AField);
  const int32_t start = ASelection.Start();
  const int32_t end = ASelection.End();
  if (start <= end) {
    ASelection.SetStart(std::min(start, fieldStart));
    ASelection.SetEnd(std::max(end, fieldEnd));
  } else {
    ASelection.SetEnd(std::min(end, fieldStart));
    ASelection.SetStart(std::max(start, fieldEnd));
  }
}

void TdxFieldIsUnselectValidator::ChangeFieldSelection(TdxSelection& ASelection, const TdxField& AField) {
  if (ASelection.Start() <= ASelection.End())
    ASelection.SetEnd(std::min(ASelection.End(), FieldStart(AField)));
  else
    ASelection.SetEnd(std::max(ASelection.End(), FieldEnd(AField)));
}
