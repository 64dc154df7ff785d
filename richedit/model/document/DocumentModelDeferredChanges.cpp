#include "richedit/model/document/DocumentModelDeferredChanges.h"

#include <algorithm>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/Table.h"

// Sorted run indices

size_t TdxSortedRunIndexCollection::LowerBound(int32_t ARunIndex) const {
  size_t low = 0;
  size_t high = Size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (Value(middle) < ARunIndex)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

const std::vector<int32_t>& TdxSortedRunIndexCollection::Indices() const {
  MoveSplit(Size());
  FIndices.resize(Size());  // the gap, now at the end, goes; the capacity stays
  FGapLength = 0;
  return FIndices;
}

void TdxSortedRunIndexCollection::MoveSplit(size_t ASplit) const {
  // Entries that cross the gap take the shift on or off as they go.
  for (size_t i = FSplit; i > ASplit; --i) FIndices[i - 1 + FGapLength] = FIndices[i - 1] - FShift;
  for (size_t i = FSplit; i < ASplit; ++i) FIndices[i] = FIndices[i + FGapLength] + FShift;
  FSplit = ASplit;
  if (FSplit >= Size()) FShift = 0;
}

void TdxSortedRunIndexCollection::InsertAt(size_t APosition, int32_t ARunIndex) {
  MoveSplit(APosition);
  if (FGapLength == 0) {
    // Grows by half the entries, so that adding entries one by one costs a constant each.
    const size_t grown = std::max<size_t>(16, Size() / 2);
    FIndices.insert(FIndices.begin() + static_cast<std::ptrdiff_t>(FSplit), grown, 0);
    FGapLength = grown;
  }
  FIndices[FSplit] = ARunIndex;
  ++FSplit;
  --FGapLength;
  if (FSplit >= Size()) FShift = 0;
}

void TdxSortedRunIndexCollection::EraseAt(size_t APosition) {
  MoveSplit(APosition);
  ++FGapLength;  // the gap takes the entry's slot
  if (FSplit >= Size()) FShift = 0;
}

void TdxSortedRunIndexCollection::Add(int32_t ARunIndex) {
  const size_t position = LowerBound(ARunIndex);
  if (position < Size() && Value(position) == ARunIndex) return;
  InsertAt(position, ARunIndex);
}

void TdxSortedRunIndexCollection::ShiftIndices(int32_t AFrom, int32_t ADelta) {
  const auto from = static_cast<size_t>(std::max(AFrom, 0));
  if (from >= Size() || ADelta == 0) return;
  MoveSplit(from);
  FShift += ADelta;
}

void TdxSortedRunIndexCollection::OnRunInserted(TdxCustomPieceTable*, int32_t, int32_t ANewRunIndex, int32_t,
                                                int32_t) {
  ShiftIndices(static_cast<int32_t>(LowerBound(ANewRunIndex)), 1);
}

void TdxSortedRunIndexCollection::OnRunRemoved(TdxCustomPieceTable*, int32_t, int32_t ARunIndex, int32_t,
                                               int32_t) {
  const size_t position = LowerBound(ARunIndex);
  if (position < Size() && Value(position) == ARunIndex) EraseAt(position);
  ShiftIndices(static_cast<int32_t>(position), -1);
}

void TdxSortedRunIndexCollection::OnRunSplit(TdxCustomPieceTable*, int32_t, int32_t ARunIndex, int32_t) {
  const size_t position = LowerBound(ARunIndex);
  if (position < Size() && Value(position) == ARunIndex) {
    // Both halves of a run waiting for its split still need it.
    InsertAt(position + 1, ARunIndex + 1);
    ShiftIndices(static_cast<int32_t>(position + 2), 1);
  } else {
    ShiftIndices(static_cast<int32_t>(position), 1);
  }
}

void TdxSortedRunIndexCollection::OnRunJoined(TdxCustomPieceTable*, int32_t, int32_t AJoinedRunIndex, int32_t,
                                              int32_t) {
  const size_t position = LowerBound(AJoinedRunIndex);
  if (position < Size() && Value(position) == AJoinedRunIndex) {
    if (position + 1 < Size() && Value(position + 1) == AJoinedRunIndex + 1) EraseAt(position + 1);
    ShiftIndices(static_cast<int32_t>(position + 1), -1);
  } else {
    ShiftIndices(static_cast<int32_t>(position), -1);
  }
}

// Simple deferred changes

TdxSimpleDocumentModelDeferredChanges::TdxSimpleDocumentModelDeferredChanges(
    TdxCustomDocumentModel* ADocumentModel)
    : TdxCustomDocumentModelDeferredChanges(ADocumentModel) {}

TdxSimpleDocumentModelDeferredChanges::~TdxSimpleDocumentModelDeferredChanges() = default;

void TdxSimpleDocumentModelDeferredChanges::TakeSelectionSnapshot() {
  const TdxSimpleSelection* selection = static_cast<TdxSimpleDocumentModel*>(DocumentModel())->Selection();
  FOriginalSelectionLength = selection ? selection->Length() : 0;
}

bool TdxSimpleDocumentModelDeferredChanges::SelectionLengthChanged() const {
  const TdxSimpleSelection* selection = static_cast<TdxSimpleDocumentModel*>(DocumentModel())->Selection();
  return selection && selection->Length() != FOriginalSelectionLength;
}

TdxSortedRunIndexCollection& TdxSimpleDocumentModelDeferredChanges::GetRunIndicesForSplit(
    TdxCustomPieceTable* APieceTable) {
  for (auto& collection : FRunIndicesForSplit)
    if (collection->PieceTable() == APieceTable) return *collection;
  FRunIndicesForSplit.push_back(std::make_unique<TdxSortedRunIndexCollection>(APieceTable));
  return *FRunIndicesForSplit.back();
}

void TdxSimpleDocumentModelDeferredChanges::RemovePieceTable(const TdxCustomPieceTable* APieceTable) {
  std::erase_if(FRunIndicesForSplit, [&](const std::unique_ptr<TdxSortedRunIndexCollection>& ACollection) {
    return ACollection->PieceTable() == APieceTable;
  });
}

// Full deferred changes

void TdxDocumentModelDeferredChanges::RemovePieceTable(const TdxCustomPieceTable* APieceTable) {
  TdxSimpleDocumentModelDeferredChanges::RemovePieceTable(APieceTable);
  if (FAdditionalChangedPieceTableSet.erase(APieceTable) != 0)
    std::erase(FAdditionalChangedPieceTables, APieceTable);
}

TdxDocumentModelDeferredChanges::TdxDocumentModelDeferredChanges(TdxDocumentModel* ADocumentModel)
    : TdxSimpleDocumentModelDeferredChanges(ADocumentModel) {
  TdxSimplePieceTable* main = ADocumentModel->MainPieceTable();
  // Start after end: the first reported range sets both ends.
  if (main && main->Paragraphs()->Count() > 0) {
    FChangeStart = std::make_unique<TdxDocumentModelPosition>(
        TdxDocumentModelPosition::FromParagraphEnd(main, main->Paragraphs()->Count() - 1));
    FChangeEnd =
        std::make_unique<TdxDocumentModelPosition>(TdxDocumentModelPosition::FromParagraphStart(main, 0));
  } else {
    FChangeStart = std::make_unique<TdxDocumentModelPosition>(main);
    FChangeEnd = std::make_unique<TdxDocumentModelPosition>(main);
  }
  FStartAnchor = std::make_unique<TdxDocumentModelPositionAnchor>(FChangeStart.get());
  FEndAnchor = std::make_unique<TdxDocumentModelPositionAnchor>(FChangeEnd.get());
  TakeSelectionSnapshot();
}

TdxDocumentModelDeferredChanges::~TdxDocumentModelDeferredChanges() = default;

TdxDocumentModel* TdxDocumentModelDeferredChanges::DocumentModel() const {
  return static_cast<TdxDocumentModel*>(TdxCustomDocumentModelDeferredChanges::DocumentModel());
}

bool TdxDocumentModelDeferredChanges::IsMainPieceTable(TdxCustomPieceTable* APieceTable) const {
  return APieceTable == DocumentModel()->MainPieceTable();
}

void TdxDocumentModelDeferredChanges::TakeSelectionSnapshot() {
  TdxSimpleDocumentModelDeferredChanges::TakeSelectionSnapshot();
  const TdxSimpleSelection* selection = DocumentModel()->Selection();
  FOriginalSelectionUsePreviousBoxBounds = selection && selection->UsePreviousBoxBounds();
  FSelectionChanged = false;
}

bool TdxDocumentModelDeferredChanges::SelectionChanged() const {
  const TdxSimpleSelection* selection = DocumentModel()->Selection();
  return FSelectionChanged ||
         (selection && selection->UsePreviousBoxBounds() != FOriginalSelectionUsePreviousBoxBounds);
}

void TdxDocumentModelDeferredChanges::ApplyChanges(TdxCustomPieceTable* APieceTable,
                                                   const TdxDocumentModelChangeActions& AActions,
                                                   int32_t AStartRunIndex, int32_t AEndRunIndex) {
  using A = TdxDocumentModelChangeAction;
  TdxDocumentModelChangeActions actions = AActions;
  if (DocumentModel()->SuppressPerformLayout()) {
    actions.Exclude(A::ResetPrimaryLayout);
    actions.Exclude(A::ResetAllPrimaryLayout);
    actions.Exclude(A::ResetSecondaryLayout);
  }
  FChangeActions += actions;
  if (actions.Contains(A::SplitRunByCharset) && !IsSetContentMode())
    GetRunIndicesForSplit(APieceTable).Add(AStartRunIndex);
  if (TdxDocumentModelChangeActionsCalculator::ShouldUpdatePositions(actions)) {
    // The range is kept in the main piece table; run indices of other piece tables are clipped
    // to it rather than read past its end.
    const int32_t lastRun = DocumentModel()->MainPieceTable()->Runs()->Count() - 1;
    if (AStartRunIndex >= 0) {
      const int32_t start = std::min(AStartRunIndex, lastRun);
      if (start < FChangeStart->RunIndex() ||
          (start == FChangeStart->RunIndex() &&
           FChangeStart->RunStartLogPosition() != FChangeStart->LogPosition()))
        FChangeStart->SetRunStart(start);
    }
    if (AEndRunIndex >= 0 && AEndRunIndex >= FChangeEnd->RunIndex())
      FChangeEnd->SetRunEnd(std::min(AEndRunIndex, lastRun));
  }
  if (!IsMainPieceTable(APieceTable) && FAdditionalChangedPieceTableSet.insert(APieceTable).second)
    FAdditionalChangedPieceTables.push_back(APieceTable);
}

void TdxDocumentModelDeferredChanges::SetChangeParagraphStart(int32_t AParagraphIndex) {
  FChangeStart->SetParagraphStart(AParagraphIndex);
}

void TdxDocumentModelDeferredChanges::SetChangeParagraphEnd(int32_t AParagraphIndex) {
  FChangeEnd->SetParagraphEnd(AParagraphIndex);
}

void TdxDocumentModelDeferredChanges::OnParagraphInserted(TdxCustomPieceTable* APieceTable,
                                                          int32_t ASectionIndex, int32_t AParagraphIndex,
                                                          int32_t ARunIndex, const TdxTableCell* ACell,
                                                          bool AIsParagraphMerged,
                                                          int32_t AActualParagraphIndex,
                                                          int32_t AHistoryNotificationId) {
  GetRunIndicesForSplit(APieceTable)
      .OnParagraphInserted(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, ACell, AIsParagraphMerged,
                           AActualParagraphIndex, AHistoryNotificationId);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnParagraphInserted(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  FEndAnchor->OnParagraphInserted(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
}

void TdxDocumentModelDeferredChanges::OnParagraphRemoved(TdxCustomPieceTable* APieceTable,
                                                         int32_t ASectionIndex, int32_t AParagraphIndex,
                                                         int32_t ARunIndex, int32_t AHistoryNotificationId) {
  GetRunIndicesForSplit(APieceTable)
      .OnParagraphRemoved(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnParagraphRemoved(APieceTable, AParagraphIndex, AHistoryNotificationId);
  FEndAnchor->OnParagraphRemoved(APieceTable, AParagraphIndex, AHistoryNotificationId);
}

void TdxDocumentModelDeferredChanges::OnParagraphMerged(TdxCustomPieceTable* APieceTable,
                                                        int32_t ASectionIndex, int32_t AParagraphIndex,
                                                        int32_t ARunIndex, int32_t AHistoryNotificationId) {
  GetRunIndicesForSplit(APieceTable)
      .OnParagraphMerged(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnParagraphMerged(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  FEndAnchor->OnParagraphMerged(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
}

void TdxDocumentModelDeferredChanges::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                    int32_t ANewRunIndex, int32_t ALength,
                                                    int32_t AHistoryNotificationId) {
  GetRunIndicesForSplit(APieceTable)
      .OnRunInserted(APieceTable, AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnRunInserted(APieceTable, ANewRunIndex, ALength, AHistoryNotificationId);
  FEndAnchor->OnRunInserted(APieceTable, ANewRunIndex, ALength, AHistoryNotificationId);
}

void TdxDocumentModelDeferredChanges::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                   int32_t ARunIndex, int32_t ALength,
                                                   int32_t AHistoryNotificationId) {
  GetRunIndicesForSplit(APieceTable)
      .OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnRunRemoved(APieceTable, ARunIndex, ALength, AHistoryNotificationId);
  FEndAnchor->OnRunRemoved(APieceTable, ARunIndex, ALength, AHistoryNotificationId);
}

void TdxDocumentModelDeferredChanges::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                 int32_t ARunIndex, int32_t ASplitOffset) {
  GetRunIndicesForSplit(APieceTable).OnRunSplit(APieceTable, AParagraphIndex, ARunIndex, ASplitOffset);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnRunSplit(APieceTable, ARunIndex, ASplitOffset);
  FEndAnchor->OnRunSplit(APieceTable, ARunIndex, ASplitOffset);
}

void TdxDocumentModelDeferredChanges::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                  int32_t AJoinedRunIndex, int32_t ASplitOffset,
                                                  int32_t ATailRunLength) {
  GetRunIndicesForSplit(APieceTable)
      .OnRunJoined(APieceTable, AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnRunJoined(APieceTable, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  FEndAnchor->OnRunJoined(APieceTable, AJoinedRunIndex, ASplitOffset, ATailRunLength);
}

void TdxDocumentModelDeferredChanges::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                  int32_t ARunIndex, int32_t ADeltaRunLength) {
  GetRunIndicesForSplit(APieceTable).OnRunMerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnRunMerged(APieceTable, ARunIndex, ADeltaRunLength);
  FEndAnchor->OnRunMerged(APieceTable, ARunIndex, ADeltaRunLength);
}

void TdxDocumentModelDeferredChanges::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                                    int32_t ARunIndex, int32_t ADeltaRunLength) {
  GetRunIndicesForSplit(APieceTable).OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  if (!IsMainPieceTable(APieceTable)) return;
  FStartAnchor->OnRunUnmerged(APieceTable, ARunIndex, ADeltaRunLength);
  FEndAnchor->OnRunUnmerged(APieceTable, ARunIndex, ADeltaRunLength);
}
