#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/OwningPtrList.h"
#include "richedit/model/editing/Bookmark.h"

class TdxSimplePieceTable;

using TdxVisitableDocumentIntervalBoundaryComparer = std::function<int32_t(
    const TdxVisitableDocumentIntervalBoundary&, const TdxVisitableDocumentIntervalBoundary&)>;

// An owning list of boundaries.
class TdxVisitableDocumentIntervalBoundaryCollection
    : public platform::OwningPtrList<TdxVisitableDocumentIntervalBoundary> {
 public:
  // A new, non-owning list of ALength boundaries from AIndex.
  std::vector<TdxVisitableDocumentIntervalBoundary*> GetRange(int32_t AIndex, int32_t ALength) const;
  // Orders the sub-range by the comparer; a bad sub-range raises "Argument out of range".
  void Sort(int32_t AIndex, int32_t ACount, const TdxVisitableDocumentIntervalBoundaryComparer& AComparer);
};

// The bookmark boundaries of a piece table in document order: by position, then by the
// interval's list index, a start before an end.
class TdxVisitableDocumentIntervalBoundaryIterator {
 public:
  TdxVisitableDocumentIntervalBoundaryIterator(TdxSimplePieceTable* APieceTable,
                                               bool AIncludeHiddenIntervals);
  virtual ~TdxVisitableDocumentIntervalBoundaryIterator() = default;
  TdxVisitableDocumentIntervalBoundaryIterator(const TdxVisitableDocumentIntervalBoundaryIterator&) = delete;
  TdxVisitableDocumentIntervalBoundaryIterator& operator=(
      const TdxVisitableDocumentIntervalBoundaryIterator&) = delete;

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  const TdxVisitableDocumentIntervalBoundaryCollection& Boundaries() const { return FBoundaries; }
  bool IncludeHiddenIntervals() const { return FIncludeHiddenIntervals; }
  bool IsDone() const { return FCurrentIndex >= FBoundaries.Count(); }
  void MoveNext() { ++FCurrentIndex; }
  void Reset() { FCurrentIndex = 0; }
  TdxVisitableDocumentIntervalBoundary* Current() const { return FBoundaries.Get(FCurrentIndex); }

  // Log position, then list index, then start before end.
  static int32_t Compare(const TdxVisitableDocumentIntervalBoundary& A,
                         const TdxVisitableDocumentIntervalBoundary& B);

 protected:
  // Descendants build in their own constructors, once their overrides are in place.
  struct TdxDeferBuild {};
  TdxVisitableDocumentIntervalBoundaryIterator(TdxSimplePieceTable* APieceTable, bool AIncludeHiddenIntervals,
                                               TdxDeferBuild);
  void Build();
  // Adds the source lists in order.
  virtual void Populate();
  void PopulateFrom(const std::vector<TdxBookmarkBase*>& AIntervals);
  virtual bool IsVisibleInterval(const TdxBookmarkBase&) const { return true; }
  std::vector<TdxBookmarkBase*> Bookmarks() const;
  std::vector<TdxBookmarkBase*> RangePermissions() const;

 private:
  int32_t FCurrentIndex = 0;
  TdxSimplePieceTable* FPieceTable;  // not owned
  TdxVisitableDocumentIntervalBoundaryCollection FBoundaries;
  bool FIncludeHiddenIntervals;
};

// Bookmarks, then range permissions.
class TdxVisitableDocumentIntervalBasedObjectBoundaryIterator
    : public TdxVisitableDocumentIntervalBoundaryIterator {
 public:
  TdxVisitableDocumentIntervalBasedObjectBoundaryIterator(TdxSimplePieceTable* APieceTable,
                                                          bool AIncludeHiddenIntervals);

 protected:
  void Populate() override;
};

// Range permissions only; under enforced protection only those the current user holds.
class TdxRangePermissionBoundaryIterator : public TdxVisitableDocumentIntervalBoundaryIterator {
 public:
  TdxRangePermissionBoundaryIterator(TdxSimplePieceTable* APieceTable, bool AIncludeHiddenIntervals);

 protected:
  void Populate() override;
  bool IsVisibleInterval(const TdxBookmarkBase& AInterval) const override;
};
