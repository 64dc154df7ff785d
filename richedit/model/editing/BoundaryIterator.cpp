#include "richedit/model/editing/BoundaryIterator.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/RangePermission.h"

std::vector<TdxVisitableDocumentIntervalBoundary*> TdxVisitableDocumentIntervalBoundaryCollection::GetRange(
    int32_t AIndex, int32_t ALength) const {
  std::vector<TdxVisitableDocumentIntervalBoundary*> result;
  for (int32_t i = AIndex; i < AIndex + ALength; ++i) result.push_back(Get(i));
  return result;
}

void TdxVisitableDocumentIntervalBoundaryCollection::Sort(
    int32_t AIndex, int32_t ACount, const TdxVisitableDocumentIntervalBoundaryComparer& AComparer) {
  const int64_t last = static_cast<int64_t>(AIndex) + ACount - 1;
  if (AIndex < 0 || (AIndex >= Count() && ACount > 0) || last >= Count() || ACount < 0 ||
      static_cast<int64_t>(AIndex) + ACount < 0)
    throw platform::ArgumentOutOfRangeException(u"Argument out of range");
  if (ACount < 2) return;
  // The list owns raw pointers; ordering a copy and writing it back moves no ownership.
  std::vector<TdxVisitableDocumentIntervalBoundary*> items = GetRange(AIndex, ACount);
  std::stable_sort(items.begin(), items.end(),
                   [&](const TdxVisitableDocumentIntervalBoundary* A,
                       const TdxVisitableDocumentIntervalBoundary* B) { return AComparer(*A, *B) < 0; });
  std::vector<std::unique_ptr<TdxVisitableDocumentIntervalBoundary>> held;
  // Taken from the back, so that no extraction moves the items after it.
  for (int32_t i = ACount - 1; i >= 0; --i) held.push_back(Extract(AIndex + i));
  for (auto& item : held) item.release();  // still owned: the same objects go back below
  for (int32_t i = 0; i < ACount; ++i)
    Insert(AIndex + i, std::unique_ptr<TdxVisitableDocumentIntervalBoundary>(items[static_cast<size_t>(i)]));
}

TdxVisitableDocumentIntervalBoundaryIterator::TdxVisitableDocumentIntervalBoundaryIterator(
    TdxSimplePieceTable* APieceTable, bool AIncludeHiddenIntervals)
    : TdxVisitableDocumentIntervalBoundaryIterator(APieceTable, AIncludeHiddenIntervals, TdxDeferBuild{}) {
  Build();
}

TdxVisitableDocumentIntervalBoundaryIterator::TdxVisitableDocumentIntervalBoundaryIterator(
    TdxSimplePieceTable* APieceTable, bool AIncludeHiddenIntervals, TdxDeferBuild)
    : FPieceTable(APieceTable), FIncludeHiddenIntervals(AIncludeHiddenIntervals) {}

int32_t TdxVisitableDocumentIntervalBoundaryIterator::Compare(const TdxVisitableDocumentIntervalBoundary& A,
                                                              const TdxVisitableDocumentIntervalBoundary& B) {
  const int32_t positionA = A.Position().LogPosition();
  const int32_t positionB = B.Position().LogPosition();
  if (positionA != positionB) return positionA < positionB ? -1 : 1;
  if (A.IntervalIndex() != B.IntervalIndex()) return A.IntervalIndex() < B.IntervalIndex() ? -1 : 1;
  return static_cast<int32_t>(A.Order()) - static_cast<int32_t>(B.Order());
}

void TdxVisitableDocumentIntervalBoundaryIterator::Build() {
  FBoundaries.Clear();
  FCurrentIndex = 0;
  Populate();
  FBoundaries.Sort(0, FBoundaries.Count(), &Compare);
}

std::vector<TdxBookmarkBase*> TdxVisitableDocumentIntervalBoundaryIterator::Bookmarks() const {
  std::vector<TdxBookmarkBase*> result;
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(FPieceTable);
  if (pieceTable == nullptr) return result;
  for (TdxBookmark* bookmark : pieceTable->GetBookmarks(FIncludeHiddenIntervals)) result.push_back(bookmark);
  return result;
}

std::vector<TdxBookmarkBase*> TdxVisitableDocumentIntervalBoundaryIterator::RangePermissions() const {
  std::vector<TdxBookmarkBase*> result;
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(FPieceTable);
  if (pieceTable == nullptr) return result;
  const TdxRangePermissionCollection& permissions = *pieceTable->RangePermissions();
  for (int32_t i = 0; i < permissions.Count(); ++i) result.push_back(permissions.GetItem(i));
  return result;
}

void TdxVisitableDocumentIntervalBoundaryIterator::Populate() { PopulateFrom(Bookmarks()); }

void TdxVisitableDocumentIntervalBoundaryIterator::PopulateFrom(
    const std::vector<TdxBookmarkBase*>& AIntervals) {
  for (size_t i = 0; i < AIntervals.size(); ++i) {
    TdxBookmarkBase* interval = AIntervals[i];
    if (!IsVisibleInterval(*interval)) continue;
    std::unique_ptr<TdxVisitableDocumentIntervalBoundary> start;
    std::unique_ptr<TdxVisitableDocumentIntervalBoundary> end;
    if (auto* permission = dynamic_cast<TdxRangePermission*>(interval)) {
      start = std::make_unique<TdxRangePermissionStartBoundary>(permission);
      end = std::make_unique<TdxRangePermissionEndBoundary>(permission);
    } else if (auto* bookmark = dynamic_cast<TdxBookmark*>(interval)) {
      start = std::make_unique<TdxBookmarkStartBoundary>(bookmark);
      end = std::make_unique<TdxBookmarkEndBoundary>(bookmark);
    } else {
      continue;
    }
    start->SetIntervalIndex(static_cast<int32_t>(i));
    end->SetIntervalIndex(static_cast<int32_t>(i));
    FBoundaries.Add(std::move(start));
    FBoundaries.Add(std::move(end));
  }
}

TdxVisitableDocumentIntervalBasedObjectBoundaryIterator::
    TdxVisitableDocumentIntervalBasedObjectBoundaryIterator(TdxSimplePieceTable* APieceTable,
                                                            bool AIncludeHiddenIntervals)
    : TdxVisitableDocumentIntervalBoundaryIterator(APieceTable, AIncludeHiddenIntervals, TdxDeferBuild{}) {
  Build();
}

void TdxVisitableDocumentIntervalBasedObjectBoundaryIterator::Populate() {
  PopulateFrom(Bookmarks());
  PopulateFrom(RangePermissions());
}

TdxRangePermissionBoundaryIterator::TdxRangePermissionBoundaryIterator(TdxSimplePieceTable* APieceTable,
                                                                       bool AIncludeHiddenIntervals)
    : TdxVisitableDocumentIntervalBoundaryIterator(APieceTable, AIncludeHiddenIntervals, TdxDeferBuild{}) {
  Build();
}

void TdxRangePermissionBoundaryIterator::Populate() { PopulateFrom(RangePermissions()); }

bool TdxRangePermissionBoundaryIterator::IsVisibleInterval(const TdxBookmarkBase& AInterval) const {
  const auto* permission = dynamic_cast<const TdxRangePermission*>(&AInterval);
  if (permission == nullptr) return false;
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(PieceTable());
  if (pieceTable == nullptr) return false;
  const auto* model = dynamic_cast<const TdxDocumentModel*>(pieceTable->DocumentModel());
  if (model == nullptr || !model->ProtectionProperties() ||
      !model->ProtectionProperties()->EnforceProtection())
    return true;
  return pieceTable->IsPermissionGranted(*permission);
}
