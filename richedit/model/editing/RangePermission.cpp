/*
 * Keeps permission ranges in step with inserted and merged runs, and adds and subtracts ranges in
 * working sets. On an edit the collection wraps the bounds of its permissions in boundary objects,
 * shifts those away from the edit point at once and gathers those at the point. That group is then
 * sorted and split into bounds that stay and bounds that move, depending on whose permission the
 * user holds. Working sets build on Union and Subtract, which leave their operands alone and
 * return new permissions; the affected members are removed afterwards and the results appended.
 */
#include "richedit/model/editing/RangePermission.h"

#include <algorithm>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"

TdxRangePermission::TdxRangePermission(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd)
    : TdxBookmarkBase(APieceTable, AStart, AEnd, false),
      FProperties(std::make_unique<TdxRangePermissionProperties>(APieceTable)) {}

TdxRangePermission::TdxRangePermission(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd,
                                       int32_t APropertiesIndex)
    : TdxRangePermission(APieceTable, AStart, AEnd) {
  // Delegating to the other constructor first matters: FProperties has to exist before its index
  // can be set.
  FProperties->SetIndexInitial(APropertiesIndex);
}

std::unique_ptr<TdxRangePermission> TdxRangePermission::Clone() const {
  auto result = std::make_unique<TdxRangePermission>(TdxCustomDocumentInterval::PieceTable(), Start(), End(),
                                                     FProperties->Index());
  // A clone stands in for the permission when a change is undone, so it must meet the undo of
  // earlier edits as the permission would have: with the same notification lists.
  result->StartChangeNotificationIds() = StartChangeNotificationIds();
  result->EndChangeNotificationIds() = EndChangeNotificationIds();
  result->NotChangedStartIds() = NotChangedStartIds();
  result->NotChangedEndIds() = NotChangedEndIds();
  return result;
}

std::unique_ptr<TdxRangePermission> TdxRangePermission::Union(const TdxRangePermission& AInterval1,
                                                              const TdxRangePermission& AInterval2) {
  // Nothing checks that the two ranges meet, so a gap would be swallowed: 2..5 and 8..10 give
  // 2..10. Argument order matters, since the properties of AInterval2 are dropped.
  return std::make_unique<TdxRangePermission>(
      AInterval1.TdxCustomDocumentInterval::PieceTable(), std::min(AInterval1.Start(), AInterval2.Start()),
      std::max(AInterval1.End(), AInterval2.End()), AInterval1.Properties().Index());
}

std::unique_ptr<TdxRangePermissionMergedCollection> TdxRangePermission::Subtract(
    const TdxRangePermission* AInterval) const {
  auto result = std::make_unique<TdxRangePermissionMergedCollection>(PieceTable());
  const int32_t index = FProperties->Index();
  TdxCustomPieceTable* pieceTable = TdxCustomDocumentInterval::PieceTable();
  // Ranges that merely share a bound do not overlap here. The clone keeps the notification lists,
  // whereas the cut pieces below start without them.
  if (!AInterval || !IntersectsWithExcludingBounds(AInterval)) {
    result->Add(Clone());
    return result;
  }
  // Nothing is left over, so the result is an empty collection, not null.
  if (AInterval->Contains(this)) return result;
  if (Contains(AInterval)) {
    // The cut lies inside: 10..30 minus 15..20 leaves 10..15 and 20..30. The strict comparisons
    // avoid an empty piece when both ranges share a start or an end.
    if (Start() < AInterval->Start())
      result->Add(std::make_unique<TdxRangePermission>(pieceTable, Start(), AInterval->Start(), index));
    if (AInterval->End() < End())
      result->Add(std::make_unique<TdxRangePermission>(pieceTable, AInterval->End(), End(), index));
    return result;
  }
  // Partial overlap leaves one piece: 10..30 minus 20..40 gives 10..20, and 10..30 minus 5..15
  // gives 15..30.
  if (Start() < AInterval->Start())
    result->Add(std::make_unique<TdxRangePermission>(pieceTable, Start(), AInterval->Start(), index));
  else
    result->Add(std::make_unique<TdxRangePermission>(pieceTable, AInterval->End(), End(), index));
  return result;
}

// The index is ignored; the piece table is given the permission itself.
void TdxRangePermission::Delete(int32_t) { PieceTable()->DeleteRangePermission(*this); }

const TdxBookmarkBaseCollection* TdxRangePermission::OwnerCollection() const {
  return PieceTable()->RangePermissions();
}

// Boundaries

void TdxRangePermissionBoundary::Changed(bool AChanged) {
  const bool start = FOrder == TdxBookmarkBoundaryOrder::Start;
  // At most one flag is true, so moving one bound is not reported as a change of the other.
  VisitableInterval()->OnChanged(start && AChanged, !start && AChanged);
}

void TdxRangePermissionBoundary::ShiftOnRunInserted(int32_t ANewRunIndex, int32_t ALength) {
  TdxDocumentModelPositionAnchor anchor(&Position());
  // The anchor works on the address of the position and moves it in place, so a second call for
  // the same edit would shift the bound twice.
  anchor.OnRunInserted(VisitableInterval()->TdxCustomDocumentInterval::PieceTable(), ANewRunIndex, ALength,
                       0);
  Changed(anchor.PositionChanged());
}

void TdxRangePermissionBoundary::ShiftOnRunMerged(int32_t ARunIndex, int32_t ADeltaRunLength) {
  TdxDocumentModelPositionAnchor anchor(&Position());
  anchor.OnRunMerged(VisitableInterval()->TdxCustomDocumentInterval::PieceTable(), ARunIndex,
                     ADeltaRunLength);
  Changed(anchor.PositionChanged());
}

// Collection

template <typename TIsAffected, typename TShift>
std::vector<TdxRangePermissionBoundary> TdxRangePermissionCollection::CreateAffectedBoundaries(
    TIsAffected AIsAffected, TShift AShift) {
  // Every bound away from the edit point just follows the edit; the ones at the point (all at
  // one log position) are decided together. One pass, no sort: typing stays linear in the
  // number of permissions.
  std::vector<TdxRangePermissionBoundary> affected;
  const auto visit = [&](int32_t AIndex) {
    for (TdxBookmarkBoundaryOrder order : {TdxBookmarkBoundaryOrder::Start, TdxBookmarkBoundaryOrder::End}) {
      TdxRangePermissionBoundary boundary(static_cast<TdxRangePermission*>(RawItem(AIndex)), order);
      boundary.SetIntervalIndex(AIndex);
      // Tested before any shift, as the test reads the position from before the edit. An empty
      // permission at the edit point contributes both of its bounds.
      if (AIsAffected(boundary.Position()))
        affected.push_back(std::move(boundary));
      else
        AShift(boundary);
    }
  };
  // A null scope means all permissions; otherwise just the listed indexes are visited and the
  // others are left alone.
  if (const std::vector<int32_t>* scope = NotificationScope())
    for (const int32_t i : *scope) visit(i);
  else
    for (int32_t i = 0; i < Count(); ++i) visit(i);
  return affected;
}

bool TdxRangePermissionCollection::ShouldUpdate(const TdxRangePermissionBoundary& ABoundary) const {
  // A start bound does not trigger a shift by itself. When text is inserted where permissions
  // start and none ends, the starts stay put and those permissions take the text in.
  if (ABoundary.Order() != TdxBookmarkBoundaryOrder::End) return false;
  const auto* pieceTable = static_cast<const TdxPieceTable*>(PieceTable());
  return !pieceTable->DocumentModel()->IsDocumentProtectionEnabled() ||
         pieceTable->IsPermissionGranted(*ABoundary.VisitableInterval());
}

template <typename TIsAffected, typename TShift, typename TRemain>
void TdxRangePermissionCollection::UpdateBoundaries(std::vector<TdxRangePermissionBoundary> ABoundaries,
                                                    TIsAffected AIsAffected, TShift AShift, TRemain ARemain) {
  std::vector<TdxRangePermissionBoundary>& boundaries = ABoundaries;
  // Compares whole permissions, not the bounds, which share one position. At 10, the end of 5..10
  // sorts before the start of 10..20 because 5 is less than 10.
  const auto orderLess = [](const TdxRangePermissionBoundary& A, const TdxRangePermissionBoundary& B) {
    const TdxRangePermission& x = *A.VisitableInterval();
    const TdxRangePermission& y = *B.VisitableInterval();
    if (x.NormalizedStart() != y.NormalizedStart()) return x.NormalizedStart() < y.NormalizedStart();
    if (x.NormalizedEnd() != y.NormalizedEnd()) return x.NormalizedEnd() < y.NormalizedEnd();
    return A.Order() < B.Order();
  };
  size_t i = 0;
  while (i < boundaries.size()) {
    if (!AIsAffected(boundaries[i].Position())) {
      AShift(boundaries[i]);
      ++i;
      continue;
    }
    const int32_t logPosition = boundaries[i].Position().LogPosition();
    size_t groupEnd = i + 1;
    while (groupEnd < boundaries.size() && boundaries[groupEnd].Position().LogPosition() == logPosition)
      ++groupEnd;
    // Sorting has to finish before the group is shifted, because the comparison reads the live
    // positions of the permissions.
    std::sort(boundaries.begin() + static_cast<std::ptrdiff_t>(i),
              boundaries.begin() + static_cast<std::ptrdiff_t>(groupEnd), orderLess);
    // Start of the current streak of bounds of the same order. End bounds directly before the
    // deciding one belong to its streak and move with it.
    size_t runStart = i;
    for (size_t k = i; k < groupEnd; ++k) {
      if (k > i && boundaries[k].Order() != boundaries[k - 1].Order()) runStart = k;
      if (!ShouldUpdate(boundaries[k])) continue;
      // Example: an empty permission 10..10 that the user holds meets 10..20. Sorted, they give
      // start, end, start; the end decides, so the first start stays while the end and the second
      // start move. The empty permission thus grows over the new text.
      for (size_t m = i; m < runStart; ++m) ARemain(boundaries[m]);
      for (size_t m = runStart; m < groupEnd; ++m) AShift(boundaries[m]);
      // The first deciding end settles the whole group; going on could shift the same bounds
      // again.
      break;
    }
    i = groupEnd;
  }
}

void TdxRangePermissionCollection::OnRunInsertedCore(int32_t, int32_t ANewRunIndex, int32_t ALength,
                                                     int32_t AHistoryNotificationId) {
  const auto atInsertion = [&](const TdxDocumentModelPosition& APos) {
    // A bound at the insertion point still carries the index that the new run has now taken, with
    // offset 0.
    return APos.RunIndex() == ANewRunIndex && APos.GetRunOffset() == 0;
  };
  const auto shift = [&](TdxRangePermissionBoundary& ABoundary) {
    ABoundary.ShiftOnRunInserted(ANewRunIndex, ALength);
  };
  std::vector<TdxRangePermissionBoundary> boundaries = CreateAffectedBoundaries(atInsertion, shift);
  // A run put back by undo goes in front of the bounds that stood right behind it before it was
  // removed, whoever may edit there: undoing a deletion must not move permissions.
  std::erase_if(boundaries, [&](TdxRangePermissionBoundary& ABoundary) {
    TdxRangePermission& permission = *ABoundary.VisitableInterval();
    // Start and end have separate lists, so one bound of a permission may be moved here while the
    // other is left to the group decision.
    const std::vector<int32_t>& ids = ABoundary.Order() == TdxBookmarkBoundaryOrder::Start
                                          ? permission.StartChangeNotificationIds()
                                          : permission.EndChangeNotificationIds();
    if (!atInsertion(ABoundary.Position()) || !TdxBookmarkBase::ShouldChange(ids, AHistoryNotificationId))
      return false;
    // The bound is shifted here and then erased from the list. Left in, it would no longer be at
    // the insertion point, and UpdateBoundaries would shift it a second time.
    ABoundary.ShiftOnRunInserted(ANewRunIndex, ALength);
    return true;
  });
  // Bounds that stay need no work: run index ANewRunIndex with offset 0 now denotes the start of
  // the new run, which is in front of the text.
  UpdateBoundaries(std::move(boundaries), atInsertion, shift, [](TdxRangePermissionBoundary&) {});
}

void TdxRangePermissionCollection::OnRunMergedCore(int32_t, int32_t ARunIndex, int32_t ADeltaRunLength) {
  const auto* pieceTable = static_cast<const TdxSimplePieceTable*>(PieceTable());
  const auto atMerge = [&](const TdxDocumentModelPosition& APos) {
    // The end of run ARunIndex is held as the start of the run after it: when run 4 grows, the
    // bounds in question are at run 5, offset 0.
    return APos.RunIndex() == ARunIndex + 1 && APos.GetRunOffset() == 0;
  };
  const auto shift = [&](TdxRangePermissionBoundary& ABoundary) {
    ABoundary.ShiftOnRunMerged(ARunIndex, ADeltaRunLength);
  };
  UpdateBoundaries(CreateAffectedBoundaries(atMerge, shift), atMerge, shift,
                   [&](TdxRangePermissionBoundary& ABoundary) {
                     // The bound stays where it was, which is now inside the grown run.
                     TdxDocumentModelPosition& pos = ABoundary.Position();
                     const TdxTextRunBase* run = pieceTable->Runs()->GetItem(ARunIndex);
                     pos.SetRunIndex(ARunIndex);
                     // The run's length already includes the added text. A run at 100 that grew
                     // from 5 to 8 with a bound at 105 gives 105 + 3 - 8 = 100, the start of the
                     // run.
                     pos.SetRunStartLogPosition(pos.LogPosition() + ADeltaRunLength - run->Length());
                     // Taken from the grown run, since the run after it may belong to the next
                     // paragraph.
                     pos.SetParagraphIndex(run->Paragraph()->Index());
                   });
}

// Working sets

bool TdxRangePermissionCollectionEx::Contains(const TdxRangePermission* AInterval) const {
  // A single member must cover the range; one covered only by two members together does not count.
  for (int32_t i = 0; i < Count(); ++i)
    if (GetItem(i) == AInterval || GetItem(i)->Contains(AInterval)) return true;
  return false;
}

void TdxRangePermissionCollectionEx::RemoveMarked(std::vector<TdxDocumentInterval*>& AMarked) {
  for (TdxDocumentInterval* item : AMarked) {
    // Looked up again for each item, because every deletion moves the indexes of the items behind
    // it.
    const int32_t index = IndexOf(item);
    if (index >= 0) Delete(index, true);
  }
  // The pointers refer to freed items by now and must not be used again.
  AMarked.clear();
}

void TdxRangePermissionCollectionEx::AddCore(std::unique_ptr<TdxRangePermission> AValue) {
  InnerList().Add(std::move(AValue));
}

int32_t TdxRangePermissionCollectionEx::Add(std::unique_ptr<TdxDocumentInterval> AValue) {
  // The caller must pass a TdxRangePermission, as the cast is unchecked.
  std::unique_ptr<TdxRangePermission> permission(static_cast<TdxRangePermission*>(AValue.release()));
  if (Contains(permission.get())) return 0;
  std::vector<TdxDocumentInterval*> marked;
  for (int32_t i = 0; i < Count(); ++i) {
    TdxRangePermission* member = GetItem(i);
    // Touching is enough to merge here, unlike in Remove. The range widens as the loop runs:
    // adding 4..9 to 0..5 and 8..12 gives 0..9, then 0..12.
    if (!member->IntersectsWith(permission.get())) continue;
    // The member goes first, so its properties win over those of the added permission.
    permission = TdxRangePermission::Union(*member, *permission);
    marked.push_back(member);
  }
  // Members are deleted after the loop, as deleting inside it would shift the indexes still to be
  // visited.
  RemoveMarked(marked);
  AddCore(std::move(permission));
  return Count() - 1;
}

bool TdxRangePermissionCollectionEx::Remove(std::unique_ptr<TdxRangePermission> AInterval) {
  if (!AInterval) return false;
  // A caller may hand in a member of this very collection. That leaves two owners for one object,
  // so the case is settled before any cutting.
  const int32_t own = IndexOf(AInterval.get());
  if (own >= 0) {
    AInterval.release();  // the collection owns it and frees it now
    Delete(own, true);
    return true;
  }
  std::vector<TdxDocumentInterval*> marked;
  std::vector<std::unique_ptr<TdxRangePermissionMergedCollection>> pieces;
  for (int32_t i = 0; i < Count(); ++i) {
    TdxRangePermission* member = GetItem(i);
    if (!member->IntersectsWithExcludingBounds(AInterval.get())) continue;
    marked.push_back(member);
    // Subtract needs the member alive, so the pieces are collected before RemoveMarked frees it.
    pieces.push_back(member->Subtract(AInterval.get()));
  }
  RemoveMarked(marked);
  // The pieces change owner without being freed, then go to the end of the list through AddCore,
  // which skips the merging. Cutting 4..6 out of 0..10 appends 0..4 and 6..10.
  for (auto& piece : pieces)
    while (piece->Count() > 0)
      AddCore(std::unique_ptr<TdxRangePermission>(
          static_cast<TdxRangePermission*>(piece->Delete(0, false).release())));
  // Also true when no member overlapped and nothing changed.
  return true;
}

void TdxRangePermissionCollectionEx::AddRange(const TdxRangePermissionCollectionEx& AOther) {
  // Add takes ownership, so it gets clones and AOther keeps its items; the clones merge with the
  // members here as usual.
  for (int32_t i = 0; i < AOther.Count(); ++i) Add(AOther.GetItem(i)->Clone());
}
