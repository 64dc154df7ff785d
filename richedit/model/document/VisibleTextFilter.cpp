#include "richedit/model/document/VisibleTextFilter.h"

#include <algorithm>

#include "platform/core/FastCast.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"

template <typename TRun>
bool TdxVisibleTextFilterBase::IsRunOf(int32_t ARunIndex) const {
  return ARunIndex >= 0 && ARunIndex < FPieceTable->Runs()->Count() &&
         platform::FastCast<const TRun>(FPieceTable->Runs()->GetItem(ARunIndex)) != nullptr;
}

// The position stands right before a run of that kind: at its start, or at the end of the run
// before it.
template <typename TRun>
bool TdxVisibleTextFilterBase::IsBeforeRunOf(const TdxDocumentModelPosition& APosition) const {
  if (APosition.GetRunOffset() == 0 && IsRunOf<TRun>(APosition.RunIndex())) return true;
  const int32_t length = FPieceTable->Runs()->GetItem(APosition.RunIndex())->Length();
  return APosition.GetRunOffset() == length && IsRunOf<TRun>(APosition.RunIndex() + 1);
}

bool TdxVisibleTextFilterBase::IsLastRun(int32_t ARunIndex) const {
  return ARunIndex == FPieceTable->Runs()->Count() - 1;
}

bool TdxVisibleTextFilterBase::IsFloatingObjectAnchorRun(int32_t ARunIndex) const {
  return IsRunOf<TdxFloatingObjectAnchorRun>(ARunIndex);
}

bool TdxVisibleTextFilterBase::HasTableCells() const {
  // The cell of a paragraph is found down the tree of cells from its root, whose own cell is
  // none: a root without children gives that for every paragraph.
  const auto* pieceTable = platform::FastCast<const TdxPieceTable>(FPieceTable);
  if (pieceTable == nullptr) return true;
  const TdxTableCellsManager* cells = pieceTable->TableCellsManager();
  return cells != nullptr && cells->HasCells();
}

bool TdxVisibleTextFilterBase::IsRunHidden(int32_t ARunIndex) const {
  TdxTextRunBase* run = FPieceTable->Runs()->GetItem(ARunIndex);
  // A run whose merged formatting is already kept in a cache without any hidden formatting is
  // not hidden: its formatting is not looked up.
  if (run->MergedCharacterFormattingCacheIndex() >= 0 &&
      !static_cast<TdxSimpleDocumentModel*>(FPieceTable->DocumentModel())
           ->Cache()
           ->MergedCharacterFormattingInfoCache()
           ->HasHiddenItems())
    return false;
  return run->Hidden();
}

bool TdxVisibleTextFilterBase::IsFieldRunVisible(int32_t ARunIndex, const TdxField* AField) const {
  if (AField == nullptr) return true;
  // A run of the field lies where the field lies in each field around it: whether one of those
  // hides it is kept for the field, so a run nested thousands deep is not asked of every level.
  if (AField->FirstRunIndex() <= ARunIndex && ARunIndex <= AField->LastRunIndex())
    return (AField->IsCodeView() ? AField->Code() : AField->Result()).Contains(ARunIndex) &&
           AField->PartHidingField() == nullptr;
  for (const TdxField* field = AField; field != nullptr; field = field->Parent()) {
    const bool visible =
        field->IsCodeView() ? field->Code().Contains(ARunIndex) : field->Result().Contains(ARunIndex);
    if (!visible) return false;
  }
  return true;
}

TdxRunVisibility TdxVisibleTextFilterBase::IsRunVisibleCore(int32_t ARunIndex) const {
  const TdxRunBase* run = FPieceTable->Runs()->GetItem(ARunIndex);
  if (platform::FastCast<const TdxFieldResultEndRun>(run) != nullptr) return TdxRunVisibility::Hidden;
  if (platform::FastCast<const TdxSeparatorTextRun>(run) != nullptr && IsRunHidden(ARunIndex))
    return TdxRunVisibility::Hidden;
  // A piece table without fields has no field code or result to hide the run: the search for its
  // field, made for every run the layout steps over, is skipped.
  if (FPieceTable->Fields().Count() > 0)
    if (const TdxField* field = FPieceTable->FindFieldByRunIndex(ARunIndex))
      if (field->FirstRunIndex() <= ARunIndex && ARunIndex <= field->LastRunIndex() &&
          !IsFieldRunVisible(ARunIndex, field))
        return TdxRunVisibility::Hidden;
  if (platform::FastCast<const TdxParagraphRun>(run) == nullptr) return TdxRunVisibility::Visible;
  // Outside tables every paragraph has the same cell, none: its mark is visible, and the
  // paragraph's index (a walk of the paragraph tree) is not needed.
  if (!HasTableCells()) return TdxRunVisibility::Visible;
  const int32_t paragraph = run->Paragraph()->Index();
  const TdxTableCell* cell = FPieceTable->GetParagraphTableCell(paragraph);
  if (cell != nullptr && cell->VerticalMerging() == TdxMergingState::Continue)
    return TdxRunVisibility::Hidden;
  if (cell != nullptr && cell->EndParagraphIndex() == paragraph) return TdxRunVisibility::ForceVisible;
  if (paragraph == FPieceTable->Paragraphs()->Count() - 1) return TdxRunVisibility::Visible;
  const TdxTableCell* nextCell = FPieceTable->GetParagraphTableCell(paragraph + 1);
  if (nextCell != cell) {
    // The paragraph leads into another cell (or out of the table): keep its mark when it has
    // visible content.
    for (int32_t i = ARunIndex - 1; i >= run->Paragraph()->FirstRunIndex(); --i)
      if (IsRunVisible(i)) return TdxRunVisibility::ForceVisible;
  }
  return TdxRunVisibility::Visible;
}

bool TdxVisibleTextFilterBase::IsRunVisible(int32_t ARunIndex) const {
  return IsRunVisibleCore(ARunIndex) != TdxRunVisibility::Hidden;
}

bool TdxVisibleTextFilter::IsRunVisible(int32_t ARunIndex) const {
  const TdxRunVisibility visibility = IsRunVisibleCore(ARunIndex);
  if (IsLastRun(ARunIndex) || visibility == TdxRunVisibility::ForceVisible) return true;
  if (visibility == TdxRunVisibility::Hidden) return false;
  const TdxSimpleDocumentModel* model = PieceTable()->SimpleDocumentModel();
  const bool showHidden = model && model->FormattingMarkVisibilityOptions() &&
                          model->FormattingMarkVisibilityOptions()->ShowHiddenText();
  return showHidden || !IsRunHidden(ARunIndex);
}

bool TdxVisibleOnlyTextFilter::IsRunVisible(int32_t ARunIndex) const {
  const TdxRunVisibility visibility = IsRunVisibleCore(ARunIndex);
  if (IsLastRun(ARunIndex) || visibility == TdxRunVisibility::ForceVisible) return true;
  return visibility == TdxRunVisibility::Visible && !IsRunHidden(ARunIndex);
}

// Run stepping

// A run that a field hides lies in a part the field does not show (its code while it shows its
// result, or the other way round), and so does every run up to that part's end: a step over
// hidden runs jumps there at once. A field left open over thousands of paragraphs hides them
// all, and stepping run by run from each paragraph to the end of that code made the layout
// quadratic. The outermost field that hides the run hides the widest part.
const TdxFieldRunInterval* TdxVisibleTextFilterBase::GetPartHidingRun(int32_t ARunIndex) const {
  if (FPieceTable->Fields().Count() == 0) return nullptr;
  const TdxField* field = FPieceTable->FindFieldByRunIndex(ARunIndex);
  if (field == nullptr) return nullptr;
  // The innermost field holding the run lies in one part of each field around it: the widest part
  // that hides it (kept for the field) hides the run too, and holds whatever part of the field does.
  if (const TdxFieldRunInterval* outer = field->PartHidingField()) return outer;
  const bool codeView = field->IsCodeView();
  if ((codeView ? field->Code() : field->Result()).Contains(ARunIndex)) return nullptr;
  return &(codeView ? field->Result() : field->Code());
}

int32_t TdxVisibleTextFilterBase::SkipHiddenRunsForward(int32_t ARunIndex, int32_t ALast,
                                                        bool AParagraphRun) const {
  int32_t index = ARunIndex;
  while (index < ALast) {
    if (!AParagraphRun || IsRunOf<TdxParagraphRun>(index))
      if (IsRunVisible(index)) break;
    // A result end mark is hidden by its kind: the fields around it are not asked (a run of
    // thousands of them ends thousands of nested fields).
    const TdxFieldRunInterval* hidden =
        IsRunOf<TdxFieldResultEndRun>(index) ? nullptr : GetPartHidingRun(index);
    const int32_t hiddenEnd = hidden ? hidden->End() : -1;
    // The last run may be visible whatever hides it: the jump stops there.
    index = hiddenEnd >= index ? std::min(hiddenEnd + 1, ALast) : index + 1;
  }
  return index;
}

int32_t TdxVisibleTextFilterBase::GetNextVisibleRunIndex(int32_t ARunIndex) const {
  const int32_t last = FPieceTable->Runs()->Count() - 1;
  return std::min(SkipHiddenRunsForward(ARunIndex + 1, last, false), last);
}

int32_t TdxVisibleTextFilterBase::GetPrevVisibleRunIndex(int32_t ARunIndex) const {
  int32_t index = ARunIndex - 1;
  while (index > 0 && !IsRunVisible(index)) {
    const TdxFieldRunInterval* hidden =
        IsRunOf<TdxFieldResultEndRun>(index) ? nullptr : GetPartHidingRun(index);
    const int32_t hiddenStart = hidden ? hidden->Start() : -1;
    index = hiddenStart >= 0 && hiddenStart <= index ? hiddenStart - 1 : index - 1;
  }
  return std::max(index, 0);
}

int32_t TdxVisibleTextFilterBase::FindVisibleRunForward(int32_t ARunIndex) const {
  return SkipHiddenRunsForward(ARunIndex, FPieceTable->Runs()->Count() - 1, false);
}

int32_t TdxVisibleTextFilterBase::FindVisibleParagraphRunForward(int32_t ARunIndex) const {
  return SkipHiddenRunsForward(ARunIndex, FPieceTable->Runs()->Count() - 1, true);
}

// Positions

TdxDocumentModelPosition TdxVisibleTextFilterBase::GetModelPosition(int32_t ALogPosition) const {
  TdxDocumentModelPosition position(FPieceTable);
  const int32_t paragraph = FPieceTable->FindParagraphIndex(ALogPosition);
  int32_t run = 0;
  const int32_t runStart = FPieceTable->FindRunStartLogPosition(
      FPieceTable->Paragraphs()->GetItemBase(paragraph), ALogPosition, run);
  position.SetParagraphIndex(paragraph);
  position.SetRunIndex(run);
  position.SetRunStartLogPosition(runStart);
  position.SetLogPosition(ALogPosition);
  return position;
}

bool TdxVisibleTextFilterBase::IsPositionBeforeFieldResultEndRun(
    const TdxDocumentModelPosition& APosition) const {
  return IsBeforeRunOf<TdxFieldResultEndRun>(APosition);
}

bool TdxVisibleTextFilterBase::IsPositionAfterFieldCodeEndRun(
    const TdxDocumentModelPosition& APosition) const {
  const int32_t run = APosition.RunIndex();
  if (IsRunOf<TdxFieldCodeEndRun>(run) &&
      APosition.GetRunOffset() == FPieceTable->Runs()->GetItem(run)->Length())
    return true;
  return APosition.GetRunOffset() == 0 && IsRunOf<TdxFieldCodeEndRun>(run - 1);
}

bool TdxVisibleTextFilterBase::IsPositionVisible(int32_t AFieldCodeStartRunIndex) const {
  const TdxField* field = FPieceTable->FindFieldByRunIndex(AFieldCodeStartRunIndex);
  if (field == nullptr || field->Parent() == nullptr) return true;
  const TdxField& parent = *field->Parent();
  const bool inCode = parent.Code().Contains(AFieldCodeStartRunIndex);
  return parent.IsCodeView() ? inCode : !inCode;
}

bool TdxVisibleTextFilterBase::IsPositionBeforeInvisibleFieldCodeStartRun(
    const TdxDocumentModelPosition& APosition) const {
  if (!IsBeforeRunOf<TdxFieldCodeStartRun>(APosition)) return false;
  const int32_t run = APosition.GetRunOffset() == 0 && IsRunOf<TdxFieldCodeStartRun>(APosition.RunIndex())
                          ? APosition.RunIndex()
                          : APosition.RunIndex() + 1;
  return !IsPositionVisible(run);
}

bool TdxVisibleTextFilterBase::IsPositionBeforeInvisibleFieldCodeEndRun(
    const TdxDocumentModelPosition& APosition) const {
  return IsPositionBeforeInvisibleFieldCodeStartRun(APosition);
}

bool TdxVisibleTextFilterBase::IsParagraphMarkOfMergedContinuationCell(
    const TdxDocumentModelPosition& APosition) const {
  const int32_t length = FPieceTable->Runs()->GetItem(APosition.RunIndex())->Length();
  int32_t run = -1;
  if (APosition.GetRunOffset() == 0)
    run = APosition.RunIndex();
  else if (APosition.GetRunOffset() == length)
    run = APosition.RunIndex() + 1;
  if (!IsRunOf<TdxParagraphRun>(run)) return false;
  const TdxTableCell* cell =
      FPieceTable->GetParagraphTableCell(FPieceTable->Runs()->GetItem(run)->Paragraph()->Index());
  return cell != nullptr && cell->VerticalMerging() == TdxMergingState::Continue;
}

int32_t TdxVisibleTextFilterBase::GetVisibleLogPosition(const TdxDocumentModelPosition& APosition) const {
  if (IsRunVisible(APosition.RunIndex())) return APosition.LogPosition();
  const int32_t last = FPieceTable->Runs()->Count() - 1;
  int64_t log = APosition.RunStartLogPosition();
  for (int32_t run = APosition.RunIndex(); run <= last; ++run) {
    if (run > APosition.RunIndex() && IsRunVisible(run)) return static_cast<int32_t>(log);
    log += FPieceTable->Runs()->GetItem(run)->Length();
  }
  return static_cast<int32_t>(log);
}

bool TdxVisibleTextFilterBase::StepForward(TdxDocumentModelPosition& APosition,
                                           bool ABreakAfterFieldResultEnd) const {
  const auto& runs = *FPieceTable->Runs();
  const int32_t last = runs.Count() - 1;
  int32_t run = APosition.RunIndex();
  const int32_t length = runs.GetItem(run)->Length();
  if (APosition.GetRunOffset() < length && IsRunVisible(run)) {
    APosition.SetLogPosition(APosition.LogPosition() + 1);
    if (APosition.GetRunOffset() >= length && run < last) {
      APosition.SetRunStartLogPosition(APosition.LogPosition());
      APosition.SetRunIndex(run + 1);
      APosition.SetParagraphIndex(runs.GetItem(run + 1)->Paragraph()->Index());
    }
    return true;
  }
  // Skip the rest of this run and the invisible runs after it.
  int32_t log = APosition.RunStartLogPosition() + length;
  while (run < last) {
    const bool resultEnd = IsRunOf<TdxFieldResultEndRun>(run);
    ++run;
    if (IsRunVisible(run) || (ABreakAfterFieldResultEnd && resultEnd)) break;
    log += runs.GetItem(run)->Length();
  }
  if (run > APosition.RunIndex()) {
    APosition.SetRunIndex(run);
    APosition.SetRunStartLogPosition(log);
    APosition.SetLogPosition(log);
    APosition.SetParagraphIndex(runs.GetItem(run)->Paragraph()->Index());
  }
  return false;
}

bool TdxVisibleTextFilterBase::StepBackward(TdxDocumentModelPosition& APosition,
                                            bool ABreakOnFieldCodeStart) const {
  const auto& runs = *FPieceTable->Runs();
  const int32_t original = APosition.RunIndex();
  if (APosition.GetRunOffset() > 0 && IsRunVisible(original)) {
    APosition.SetLogPosition(APosition.LogPosition() - 1);
    return true;
  }
  int32_t run = original;
  int32_t log = APosition.RunStartLogPosition();
  bool found = false, atCodeStart = false;
  while (run > 0 && !found && !atCodeStart) {
    --run;
    log -= runs.GetItem(run)->Length();
    found = IsRunVisible(run);
    atCodeStart = !found && ABreakOnFieldCodeStart && IsRunOf<TdxFieldCodeStartRun>(run);
  }
  if (run == original) {
    APosition.SetLogPosition(log);  // the start of the first run: nothing before it
    return false;
  }
  // The end of the visible run found; before a hidden field code, its start (never inside the
  // code); with neither, the start of the piece table.
  APosition.SetRunIndex(run);
  APosition.SetRunStartLogPosition(log);
  APosition.SetLogPosition(found ? log + runs.GetItem(run)->Length() : log);
  APosition.SetParagraphIndex(runs.GetItem(run)->Paragraph()->Index());
  return false;
}

int32_t TdxVisibleTextFilterBase::GetNextVisibleLogPosition(const TdxDocumentModelPosition& APosition,
                                                            bool ASkipFieldResultEnd,
                                                            bool AEnsureVisible) const {
  TdxDocumentModelPosition position(APosition);
  bool passed = false;
  const int32_t end = FPieceTable->Runs()->Count() > 0
                          ? FPieceTable->GetRunLogPosition(FPieceTable->Runs()->Count() - 1) +
                                FPieceTable->Runs()->GetItem(FPieceTable->Runs()->Count() - 1)->Length()
                          : 0;
  // Each step moves on by a character or a run, so the walk ends at the piece table's end.
  do {
    const int32_t before = position.LogPosition();
    passed = StepForward(position, ASkipFieldResultEnd) || passed;
    if (position.LogPosition() == before && (position.RunIndex() == FPieceTable->Runs()->Count() - 1)) break;
  } while (position.LogPosition() < end &&
           ((ASkipFieldResultEnd && (IsPositionBeforeFieldResultEndRun(position) || !passed ||
                                     IsPositionAfterFieldCodeEndRun(position))) ||
            IsParagraphMarkOfMergedContinuationCell(position)));
  return AEnsureVisible ? GetVisibleLogPosition(position) : position.LogPosition();
}

int32_t TdxVisibleTextFilterBase::GetNextVisibleLogPosition(int32_t ALogPosition,
                                                            bool ASkipFieldResultEnd) const {
  return GetNextVisibleLogPosition(GetModelPosition(ALogPosition), ASkipFieldResultEnd);
}

int32_t TdxVisibleTextFilterBase::GetPrevVisibleLogPosition(const TdxDocumentModelPosition& APosition,
                                                            bool ASkipFieldBoundaryRanges) const {
  TdxDocumentModelPosition position(APosition);
  bool passed = false;
  while (position.LogPosition() > 0) {
    const int32_t before = position.LogPosition(), beforeRun = position.RunIndex();
    passed = StepBackward(position, ASkipFieldBoundaryRanges) || passed;
    if (position.LogPosition() == before && position.RunIndex() == beforeRun) break;
    const bool again = (ASkipFieldBoundaryRanges && (IsPositionBeforeFieldResultEndRun(position) || !passed ||
                                                     IsPositionAfterFieldCodeEndRun(position) ||
                                                     IsPositionBeforeInvisibleFieldCodeEndRun(position))) ||
                       IsParagraphMarkOfMergedContinuationCell(position);
    if (!again) break;
  }
  return position.LogPosition();
}

int32_t TdxVisibleTextFilterBase::GetPrevVisibleLogPosition(int32_t ALogPosition,
                                                            bool ASkipFieldBoundaryRanges) const {
  return GetPrevVisibleLogPosition(GetModelPosition(ALogPosition), ASkipFieldBoundaryRanges);
}

int32_t TdxVisibleTextFilterBase::GetVisibleLogPosition(const TdxDocumentModelPosition& APosition,
                                                        bool ASkipFieldBoundaryRanges) const {
  TdxDocumentModelPosition position(APosition);
  while (position.LogPosition() > 0 &&
         ((ASkipFieldBoundaryRanges &&
           (IsPositionBeforeFieldResultEndRun(position) || IsPositionAfterFieldCodeEndRun(position) ||
            IsPositionBeforeInvisibleFieldCodeStartRun(position))) ||
          IsParagraphMarkOfMergedContinuationCell(position))) {
    const int32_t before = position.LogPosition();
    StepBackward(position, ASkipFieldBoundaryRanges);
    if (position.LogPosition() == before) break;
  }
  return position.LogPosition();
}
