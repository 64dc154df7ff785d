#include "richedit/model/editing/DeleteContentOperation.h"

#include <algorithm>
#include <memory>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/editing/SectionHistoryItems.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableColumnWidthCalculator.h"
#include "richedit/model/tables/TableGridNormalization.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
int32_t DeleteContentRunStart(TdxPieceTable* APieceTable, int32_t ARunIndex) {
  return TdxDocumentModelPosition::FromRunStart(APieceTable, ARunIndex).LogPosition();
}

int32_t DeleteContentRunLast(TdxPieceTable* APieceTable, int32_t ARunIndex) {
  return DeleteContentRunStart(APieceTable, ARunIndex) + APieceTable->Runs()->GetItem(ARunIndex)->Length() -
         1;
}

// Whether the run lies in the part of the field that is not shown: the result when the field
// shows its code, else the code between its marks.
bool DeleteContentInHiddenPart(const TdxField& AField, int32_t AFirstRun, int32_t ALastRun) {
  if (AField.IsCodeView()) return AField.Result().Start() <= AFirstRun && ALastRun < AField.Result().End();
  return AField.Code().Start() < AFirstRun && ALastRun < AField.Code().End();
}
}  // namespace

// Paragraphs

bool TdxDeleteParagraphOperation::Execute(int32_t AStartLogPosition, int32_t ALength, bool) {
  TdxPieceTable* pieceTable = FPieceTable;
  const int64_t available = static_cast<int64_t>(pieceTable->DocumentEndLogPosition()) - AStartLogPosition;
  const int32_t length = static_cast<int32_t>(std::min<int64_t>(ALength, available));
  if (length <= 0) return false;
  std::unique_ptr<TdxRunInfo> info = pieceTable->ObtainAffectedRunInfo(AStartLogPosition, length);
  const int32_t firstRun = info->Start().RunIndex();
  const int32_t lastRun = info->End().RunIndex();
  const int32_t firstParagraph = info->Start().ParagraphIndex();
  const int32_t lastParagraph = info->End().ParagraphIndex();
  pieceTable->RemoveFieldsWithMarksInRuns(firstRun, lastRun);
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::DeleteContent, firstRun, lastRun);
  TdxUnsafeDocumentModelEditor& editor = *pieceTable->SimpleDocumentModel()->UnsafeEditor();
  bool markRemoved = false;
  for (int32_t p = lastParagraph; p >= firstParagraph; --p) {
    TdxParagraph& paragraph = *pieceTable->Paragraphs()->GetItem(p);
    const int32_t from = std::max(firstRun, paragraph.FirstRunIndex());
    const int32_t markRun = paragraph.LastRunIndex();
    if (lastRun < markRun) {
      editor.DeleteRuns(pieceTable, from, lastRun - from + 1);
      continue;
    }
    markRemoved = true;
    TdxSafeDocumentModelEditor::DeleteSectionEndingAt(pieceTable, p);
    const bool loneMark = firstParagraph == lastParagraph && firstRun == markRun;
    if (loneMark) {
      // Delete at the end of a paragraph: an empty list paragraph goes, any other joins the next
      // one and keeps its own style.
      if (paragraph.IsInList() && paragraph.Length() < 2)
        DeleteWholeParagraph(p);
      else
        MergeWithNext(p, markRun, true);
    } else if (from == paragraph.FirstRunIndex()) {
      DeleteWholeParagraph(p);
    } else {
      editor.DeleteRuns(pieceTable, from, markRun - from);
      MergeWithNext(p, from, FMergeUseFirstParagraphStyle);
    }
  }
  return markRemoved;
}

void TdxDeleteParagraphOperation::DeleteWholeParagraph(int32_t AParagraphIndex) {
  TdxUnsafeDocumentModelEditor& editor = *FPieceTable->SimpleDocumentModel()->UnsafeEditor();
  editor.DeleteAllRunsInParagraph(FPieceTable, AParagraphIndex);
  editor.DeleteParagraphs(FPieceTable, AParagraphIndex, 1);
}

void TdxDeleteParagraphOperation::MergeWithNext(int32_t AParagraphIndex, int32_t AMarkRunIndex,
                                                bool AUseFirstParagraphStyle) {
  TdxParagraph& paragraph = *FPieceTable->Paragraphs()->GetItem(AParagraphIndex);
  TdxParagraph& next = *FPieceTable->Paragraphs()->GetItem(AParagraphIndex + 1);
  HandOverNumbering(paragraph, next);
  TdxUnsafeDocumentModelEditor& editor = *FPieceTable->SimpleDocumentModel()->UnsafeEditor();
  // The paragraph takes the next one's runs, then loses its own mark.
  editor.MergeParagraphs(FPieceTable, &paragraph, &next, AUseFirstParagraphStyle);
  editor.DeleteRuns(FPieceTable, AMarkRunIndex, 1);
}

void TdxDeleteParagraphOperation::HandOverNumbering(TdxParagraph& A, TdxParagraph& B) {
  const bool useFirst = FMergeUseFirstParagraphStyle;
  const bool firstInList = A.IsInList();
  const bool secondInList = B.IsInList();
  if (firstInList && secondInList && useFirst) return;
  if (firstInList && !useFirst) RemoveNumbering(A);
  if (!secondInList) return;
  if (!useFirst) FPieceTable->AddParagraphToList(A.Index(), B.GetNumberingListIndex(), B.GetListLevelIndex());
  RemoveNumbering(B);
}

void TdxDeleteParagraphOperation::RemoveNumbering(TdxParagraph& AParagraph) {
  if (AParagraph.NumberingListIndex() >= 0)
    FPieceTable->RemoveParagraphFromList(AParagraph.Index());
  else
    FPieceTable->AddParagraphToList(AParagraph.Index(), TdxParagraph::NumberingListIndexNoNumberingList, 0);
}

// Content

TdxDeleteContentOperation::TdxDeleteContentOperation(TdxPieceTable* APieceTable)
    : TdxDeleteContentOperationBase(APieceTable) {}

TdxPieceTable* TdxDeleteContentOperation::FullPieceTable() const {
  return static_cast<TdxPieceTable*>(PieceTable());
}

bool TdxDeleteContentOperation::Execute(int32_t AStartLogPosition, int32_t ALength,
                                        bool ADocumentLastParagraphSelected) {
  if (ALength <= 0) return false;
  TdxPieceTable* pieceTable = FullPieceTable();
  if (AStartLogPosition < 0 || AStartLogPosition > pieceTable->DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", AStartLogPosition);
  // The final paragraph mark belongs to the range when it is selected, but is never deleted.
  const int64_t available =
      static_cast<int64_t>(pieceTable->DocumentEndLogPosition()) - AStartLogPosition + 1;
  const int32_t length = static_cast<int32_t>(std::min<int64_t>(ALength, available));
  FDeletingResult = false;
  TdxDocumentModel* model = pieceTable->DocumentModel();
  model->RunInUpdate([&] {
    TdxHistoryTransaction::Run(model->History(), [&] {
      if (pieceTable->ShouldForceUpdateIntervals()) pieceTable->UpdateIntervals();
      std::unique_ptr<TdxRunInfo> info = pieceTable->ObtainAffectedRunInfo(AStartLogPosition, length);
      BeforeDelete(*info);
      pieceTable->RunWithDeferredIntervalShifts(
          [&] { DeleteRunInfo(*info, ADocumentLastParagraphSelected); });
      AfterDelete();
    });
  });
  return FDeletingResult;
}

void TdxDeleteContentOperation::DeleteRange(const TdxDocumentModelPosition& AStart,
                                            const TdxDocumentModelPosition& AEnd,
                                            bool ADocumentLastParagraphSelected) {
  DeleteLogRange(AStart.LogPosition(), AEnd.LogPosition() - AStart.LogPosition() + 1,
                 ADocumentLastParagraphSelected);
}

void TdxDeleteContentOperation::DeleteLogRange(int32_t AStart, int32_t ALength,
                                               bool ADocumentLastParagraphSelected) {
  TdxDeleteParagraphOperation operation(FullPieceTable());
  operation.SetMergeUseFirstParagraphStyle(FMergeUseFirstParagraphStyle);
  FDeletingResult = operation.Execute(AStart, ALength, ADocumentLastParagraphSelected) || FDeletingResult;
}

bool TdxDeleteContentOperation::ShouldDeleteBookmark(int32_t AStart, int32_t AEnd,
                                                     const TdxBookmark& ABookmark) const {
  if (ABookmark.CanExpand()) return ABookmark.Start() >= AStart && ABookmark.End() <= AEnd;
  return ABookmark.Start() > AStart && ABookmark.End() < AEnd;
}

bool TdxDeleteContentOperation::ShouldDeleteRangePermission(int32_t AStart, int32_t AEnd,
                                                            const TdxRangePermission& APermission) const {
  return APermission.Start() > AStart && APermission.End() < AEnd;
}

void TdxDeleteContentOperation::DeleteIntervalsInRange(const TdxRunInfo& ARunInfo) {
  TdxPieceTable* pieceTable = FullPieceTable();
  const int32_t start = ARunInfo.Start().LogPosition();
  const int32_t end = ARunInfo.End().LogPosition() + 1;
  TdxBookmarkCollection& bookmarks = *pieceTable->Bookmarks();
  for (int32_t i = bookmarks.Count() - 1; i >= 0; --i)
    if (ShouldDeleteBookmark(start, end, *bookmarks.GetItem(i))) bookmarks.GetItem(i)->Delete(i);
  TdxRangePermissionCollection& permissions = *pieceTable->RangePermissions();
  for (int32_t i = permissions.Count() - 1; i >= 0; --i)
    if (ShouldDeleteRangePermission(start, end, *permissions.GetItem(i))) permissions.GetItem(i)->Delete(i);
}

void TdxDeleteContentOperation::DeleteRunInfo(const TdxRunInfo& ARunInfo,
                                              bool ADocumentLastParagraphSelected) {
  if (FSuppressFieldDelete || !DeleteFieldsInRange(ARunInfo, ADocumentLastParagraphSelected))
    DeleteRange(ARunInfo.Start(), ARunInfo.End(), ADocumentLastParagraphSelected);
}

bool TdxDeleteContentOperation::DeleteFieldsInRange(const TdxRunInfo& ARunInfo,
                                                    bool ADocumentLastParagraphSelected) {
  TdxPieceTable* pieceTable = FullPieceTable();
  const int32_t startRun = ARunInfo.Start().RunIndex();
  const int32_t endRun = ARunInfo.End().RunIndex();
  TdxField* first = pieceTable->FindFieldByRunIndex(startRun);
  TdxField* last = pieceTable->FindFieldByRunIndex(endRun);
  TdxDeleteContentWithFieldsOperation fields(pieceTable);
  fields.SetAllowPartiallyDeletingField(AllowPartiallyDeletingField());
  fields.SetForceRemoveInnerFields(ForceRemoveInnerFields());
  fields.SetMergeUseFirstParagraphStyle(FMergeUseFirstParagraphStyle);
  if (!first && !last) {
    fields.RemoveFieldsInRange(ARunInfo);
    return false;
  }
  if (first == last && !first->IsCodeView() && first->Result().End() - 1 >= first->Result().Start() &&
      first->Result().Start() == startRun && first->Result().End() - 1 == endRun &&
      !LeaveFieldIfResultIsRemoved()) {
    // Exactly the shown result: the field goes with it.
    TdxRunInfo whole(pieceTable);
    whole.Start() = TdxDocumentModelPosition::FromRunStart(pieceTable, first->FirstRunIndex());
    whole.End() = TdxDocumentModelPosition::LogPositionToModelPosition(
        pieceTable, DeleteContentRunLast(pieceTable, first->LastRunIndex()));
    fields.RemoveFieldsInRange(whole);
    DeleteRange(whole.Start(), whole.End(), ADocumentLastParagraphSelected);
    return true;
  }
  fields.DeleteRunInfo(ARunInfo, ADocumentLastParagraphSelected);
  FDeletingResult = fields.DeletingResult() || FDeletingResult;
  return true;
}

// Fields

void TdxDeleteContentWithFieldsOperation::DeleteRunInfo(const TdxRunInfo& ARunInfo,
                                                        bool ADocumentLastParagraphSelected) {
  RemoveFieldsInRange(ARunInfo);
  DeleteRangeKeepingFieldMarks(ARunInfo, ADocumentLastParagraphSelected);
}

void TdxDeleteContentWithFieldsOperation::RemoveFieldsInRange(const TdxRunInfo& ARunInfo) {
  for (TdxField* field : GetFieldsToRemove(ARunInfo)) FullPieceTable()->RemoveField(field);
}

std::vector<TdxField*> TdxDeleteContentWithFieldsOperation::GetFieldsToRemove(
    const TdxRunInfo& ARunInfo) const {
  std::vector<TdxField*> result;
  const TdxFieldCollectionBase& fields = FullPieceTable()->Fields();
  for (int32_t i = fields.Count() - 1; i >= 0; --i) {
    TdxField* field = fields[i];
    if (!IsFieldInsideRange(ARunInfo, *field)) continue;
    if (ForceRemoveInnerFields() || !IsInHiddenPartOfParent(*field) ||
        IsParentFieldInsideRange(*field, ARunInfo))
      result.push_back(field);
  }
  return result;
}

bool TdxDeleteContentWithFieldsOperation::IsFieldInsideRange(const TdxRunInfo& ARunInfo,
                                                             const TdxField& AField) const {
  return AField.FirstRunIndex() >= ARunInfo.Start().RunIndex() &&
         AField.LastRunIndex() <= ARunInfo.End().RunIndex();
}

bool TdxDeleteContentWithFieldsOperation::IsParentFieldInsideRange(const TdxField& AField,
                                                                   const TdxRunInfo& ARunInfo) const {
  return AField.Parent() && IsFieldInsideRange(ARunInfo, *AField.Parent());
}

bool TdxDeleteContentWithFieldsOperation::IsInHiddenPartOfParent(const TdxField& AField) const {
  const TdxField* parent = AField.Parent();
  return parent && DeleteContentInHiddenPart(*parent, AField.FirstRunIndex(), AField.LastRunIndex());
}

bool TdxDeleteContentWithFieldsOperation::IsProtectedFieldRun(int32_t ARunIndex) const {
  const TdxField* field = FullPieceTable()->FindFieldByRunIndex(ARunIndex);
  if (!field) return false;
  if (ARunIndex == field->Code().Start() || ARunIndex == field->Code().End() ||
      ARunIndex == field->Result().End())
    return true;
  return IsInHiddenPartOfParent(*field) || DeleteContentInHiddenPart(*field, ARunIndex, ARunIndex);
}

void TdxDeleteContentWithFieldsOperation::DeleteRangeKeepingFieldMarks(const TdxRunInfo& ARunInfo,
                                                                       bool ADocumentLastParagraphSelected) {
  if (AllowPartiallyDeletingField())
    return DeleteRange(ARunInfo.Start(), ARunInfo.End(), ADocumentLastParagraphSelected);
  TdxPieceTable* pieceTable = FullPieceTable();
  // From the end back, so that the positions still to visit stay where they are.
  int32_t cursor = ARunInfo.End().LogPosition();
  int32_t block = 0;
  const auto flush = [&] {
    if (block == 0) return;
    DeleteLogRange(cursor - block + 1, block, ADocumentLastParagraphSelected);
    cursor -= block;
    block = 0;
  };
  for (int32_t i = ARunInfo.End().RunIndex(); i >= ARunInfo.Start().RunIndex(); --i) {
    const int32_t length = pieceTable->Runs()->GetItem(i)->Length();
    if (IsProtectedFieldRun(i)) {
      flush();
      cursor -= length;
    } else {
      block += length;
    }
  }
  flush();
}
