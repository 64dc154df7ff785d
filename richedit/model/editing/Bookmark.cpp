#include "richedit/model/editing/Bookmark.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "platform/text/CharClass.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"

namespace {
void AddChangeNotificationId(std::vector<int32_t>& AChangeIds, int32_t AId) {
  if (AId == 0) return;
  const auto place = std::lower_bound(AChangeIds.begin(), AChangeIds.end(), AId);
  if (place == AChangeIds.end() || *place != AId) AChangeIds.insert(place, AId);
}
}  // namespace

bool TdxBookmarkBase::ShouldChange(const std::vector<int32_t>& AChangeIds, int32_t AHistoryNotificationId) {
  return AHistoryNotificationId != 0 &&
         std::binary_search(AChangeIds.begin(), AChangeIds.end(), AHistoryNotificationId);
}

TdxBookmarkBase::TdxBookmarkBase(TdxCustomPieceTable* APieceTable, int32_t AStart, int32_t AEnd,
                                 bool AForceUpdateInterval)
    : TdxVisitableDocumentInterval(APieceTable), FForceUpdateInterval(AForceUpdateInterval) {
  // Both bounds start at the piece table's start; the setters skip a value equal to the current
  // one, so the first bound is completed explicitly.
  TdxVisitableDocumentInterval::Interval().Start().SetLogPosition(AStart);
  UpdateStartPosition();
  TdxVisitableDocumentInterval::Interval().End().SetLogPosition(AEnd);
  UpdateEndPosition();
}

TdxPieceTable* TdxBookmarkBase::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxCustomDocumentInterval::PieceTable());
}

bool TdxBookmarkBase::ShouldUpdatePositions() const {
  if (FForceUpdateInterval) return true;
  const auto* model = static_cast<const TdxSimpleDocumentModel*>(DocumentModel());
  const TdxSimpleDocumentModelDeferredChanges* changes = model->DeferredChanges();
  return !model->IsUpdateLocked() || !changes || !changes->IsSetContentMode();
}

void TdxBookmarkBase::UpdateStartPosition() {
  if (ShouldUpdatePositions()) TdxVisitableDocumentInterval::UpdateStartPosition();
}

void TdxBookmarkBase::UpdateEndPosition() {
  if (ShouldUpdatePositions()) TdxVisitableDocumentInterval::UpdateEndPosition();
}

int32_t TdxBookmarkBase::Start() const {
  SettleHeldShifts();
  return TdxVisitableDocumentInterval::Start();
}

int32_t TdxBookmarkBase::End() const {
  SettleHeldShifts();
  return TdxVisitableDocumentInterval::End();
}

void TdxBookmarkBase::UpdateInterval() {
  TdxVisitableDocumentInterval::UpdateStartPosition();
  TdxVisitableDocumentInterval::UpdateEndPosition();
}

bool TdxBookmarkBase::ShiftOnRunInserted(TdxDocumentModelPosition& APos, std::vector<int32_t>& AChangeIds,
                                         int32_t ANewRunIndex, int32_t ALength,
                                         int32_t AHistoryNotificationId) {
  const int32_t offset = APos.GetRunOffset();
  const bool shift =
      ANewRunIndex < APos.RunIndex() || (ANewRunIndex == APos.RunIndex() && offset > 0) ||
      (ANewRunIndex == APos.RunIndex() && offset == 0 && ShouldChange(AChangeIds, AHistoryNotificationId));
  if (!shift) return false;
  APos.SetRunIndex(APos.RunIndex() + 1);
  APos.SetRunStartLogPosition(APos.RunStartLogPosition() + ALength);
  APos.SetLogPosition(APos.LogPosition() + ALength);
  return true;
}

bool TdxBookmarkBase::ShiftOnRunRemoved(TdxDocumentModelPosition& APos, std::vector<int32_t>& AChangeIds,
                                        int32_t ARunIndex, int32_t ALength, int32_t AHistoryNotificationId) {
  const int32_t offset = APos.GetRunOffset();
  if (ARunIndex == APos.RunIndex()) {
    if (offset > 0) APos.SetLogPosition(APos.LogPosition() - offset);
    return true;
  }
  if (APos.RunIndex() > ARunIndex) {
    // A bound right behind the removed run goes back behind it when the removal is undone.
    if (ARunIndex == APos.RunIndex() - 1 && offset == 0)
      AddChangeNotificationId(AChangeIds, AHistoryNotificationId);
    APos.SetRunIndex(APos.RunIndex() - 1);
    APos.SetRunStartLogPosition(APos.RunStartLogPosition() - ALength);
    APos.SetLogPosition(APos.LogPosition() - ALength);
    return true;
  }
  return false;
}

void TdxBookmarkBase::RunInserted(int32_t, int32_t ANewRunIndex, int32_t ALength,
                                  int32_t AHistoryNotificationId) {
  const bool startChanged = ShiftOnRunInserted(Interval().Start(), FStartChangeNotificationIds, ANewRunIndex,
                                               ALength, AHistoryNotificationId);
  const bool endChanged = ShiftOnRunInserted(Interval().End(), FEndChangeNotificationIds, ANewRunIndex,
                                             ALength, AHistoryNotificationId);
  OnChanged(startChanged, endChanged);
}

void TdxBookmarkBase::RunRemoved(int32_t, int32_t ARunIndex, int32_t ALength,
                                 int32_t AHistoryNotificationId) {
  const bool startChanged = ShiftOnRunRemoved(Interval().Start(), FStartChangeNotificationIds, ARunIndex,
                                              ALength, AHistoryNotificationId);
  const bool endChanged = ShiftOnRunRemoved(Interval().End(), FEndChangeNotificationIds, ARunIndex, ALength,
                                            AHistoryNotificationId);
  OnChanged(startChanged, endChanged);
}

// Bookmark

bool TdxBookmark::IsNameValid(const String& AName) {
  const String name = platform::Trim(AName);
  if (name.empty()) return true;
  if (!platform::text::IsLetter(name, 0)) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const Char c = name[i];
    // The trailing unit of a pair was judged with its lead unit.
    if (i > 0 && c >= 0xDC00 && c <= 0xDFFF && name[i - 1] >= 0xD800 && name[i - 1] <= 0xDBFF) continue;
    if (c != u'_' && !platform::text::IsLetterOrDigit(name, i)) return false;
  }
  return true;
}

void TdxBookmark::Delete(int32_t AIndex) { PieceTable()->DeleteBookmark(AIndex); }

const TdxBookmarkBaseCollection* TdxBookmark::OwnerCollection() const { return PieceTable()->Bookmarks(); }

// Collections

void TdxBookmarkBaseCollection::UpdateIntervals() {
  BeforeItemsChange();
  if (FDeferredEditShiftDepth == 0) FEditShiftsOff = false;
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->UpdateInterval();
}

TdxBookmarkBaseList TdxBookmarkBaseCollection::GetEntireBookmarksCore(int32_t AStart, int32_t ALength) const {
  TdxBookmarkBaseList result;
  const int64_t end = static_cast<int64_t>(AStart) + ALength;
  for (int32_t i = 0; i < Count(); ++i) {
    TdxBookmarkBase* item = GetItem(i);
    if (item->Start() >= AStart && item->End() <= end && item->Start() < end) result.push_back(item);
  }
  return result;
}

TdxBookmark* TdxBookmarkCollection::FindByName(const String& AName) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (GetItem(i)->Name() == AName) return GetItem(i);
  return nullptr;
}

// Deferred run shifts

void TdxBookmarkBaseCollection::EndDeferredRunShifts() {
  if (FDeferredRunShiftDepth <= 0) return;
  if (--FDeferredRunShiftDepth > 0) return;
  ApplyDeferredRunShifts();
  RestoreOrder();
}

void TdxBookmarkBaseCollection::EndDirectBoundChanges() {
  // No list of moved items knows which bounds were set: the whole list is checked.
  FOrderUnknown = true;
  RestoreOrder();
}

void TdxBookmarkBaseCollection::RestoreOrder() {
  if (FDeferredRunShiftDepth > 0 || FDeferredEditShiftDepth > 0 || HasDeferredRunShifts()) return;
  if (!FDeferredBounds.empty()) {
    // The notifications that hold shifts back keep the order themselves, unless bounds were
    // moved where they could not see it.
    if (!FOrderUnknown) return;
    BeforeItemsChange();
  }
  FOrderUnknown = false;
  const std::unique_ptr<TdxDocumentIntervalComparer> comparer = CreateComparer();
  bool sorted = true;
  for (int32_t i = 1; i < Count() && sorted; ++i)
    sorted = comparer->Compare(*RawItem(i - 1), *RawItem(i)) <= 0;
  if (sorted) return;
  platform::OwningPtrList<TdxDocumentInterval>& list = InnerList();
  std::vector<std::unique_ptr<TdxDocumentInterval>> items;
  items.reserve(static_cast<size_t>(list.Count()));
  while (list.Count() > 0) items.push_back(list.Extract(list.Count() - 1));
  std::reverse(items.begin(), items.end());
  // Stable: items of equal bounds keep the order they had among themselves.
  std::stable_sort(
      items.begin(), items.end(),
      [&](const std::unique_ptr<TdxDocumentInterval>& A, const std::unique_ptr<TdxDocumentInterval>& B) {
        return comparer->Compare(*A, *B) < 0;
      });
  for (std::unique_ptr<TdxDocumentInterval>& item : items) list.Add(std::move(item));
}

namespace {
// How a bound moves for all the noted cuts at once. A cut at (r, k) moves a bound of run r
// whose offset is k or more into the next run, and every bound of a later run one run on.
void ShiftForSplits(TdxDocumentModelPosition& APos, const std::vector<std::pair<int32_t, int32_t>>& ACuts) {
  const std::pair<int32_t, int32_t> key{APos.RunIndex(), APos.GetRunOffset()};
  const auto after = std::upper_bound(ACuts.begin(), ACuts.end(), key);
  const auto before = static_cast<int32_t>(after - ACuts.begin());
  if (before == 0) return;
  const std::pair<int32_t, int32_t>& last = *(after - 1);
  if (last.first == key.first) APos.SetRunStartLogPosition(APos.RunStartLogPosition() + last.second);
  APos.SetRunIndex(APos.RunIndex() + before);
}

// How a bound moves for all the noted joins at once: AAbsorbed ascending, AShift[i] the distance
// from the start of AAbsorbed[i] to the start of the run it ends up in.
void ShiftForJoins(TdxDocumentModelPosition& APos, const std::vector<int32_t>& AAbsorbed,
                   const std::vector<int32_t>& AShift) {
  const auto after = std::upper_bound(AAbsorbed.begin(), AAbsorbed.end(), APos.RunIndex());
  const auto before = static_cast<int32_t>(after - AAbsorbed.begin());
  if (before == 0) return;
  if (AAbsorbed[before - 1] == APos.RunIndex())
    APos.SetRunStartLogPosition(APos.RunStartLogPosition() - AShift[before - 1]);
  APos.SetRunIndex(APos.RunIndex() - before);
}

bool SamePlace(const TdxDocumentModelPosition& A, const TdxDocumentModelPosition& B) {
  return A.RunIndex() == B.RunIndex() && A.RunStartLogPosition() == B.RunStartLogPosition();
}
}  // namespace

void TdxBookmarkBaseCollection::ApplyDeferredRunShifts() {
  if (!HasDeferredRunShifts()) return;
  // The bounds are moved directly here.
  BeforeItemsChange();
  std::vector<std::pair<int32_t, int32_t>> cuts = std::move(FDeferredSplits);
  std::vector<TdxDeferredJoin> joins = std::move(FDeferredJoins);
  FDeferredSplits.clear();
  FDeferredJoins.clear();
  FLastSplitTailRunIndex = -1;
  std::vector<int32_t> absorbed;
  std::vector<int32_t> shift;
  if (!joins.empty()) {
    // A run absorbed right after another absorbed run ends up in the same run as that one.
    absorbed.reserve(joins.size());
    shift.reserve(joins.size());
    for (auto join = joins.rbegin(); join != joins.rend(); ++join) {
      int32_t distance = join->HeadLength;
      if (!absorbed.empty() && absorbed.back() == join->RunIndex - 1) distance += shift.back();
      absorbed.push_back(join->RunIndex);
      shift.push_back(distance);
    }
  }
  for (int32_t i = 0; i < Count(); ++i) {
    TdxBookmarkBase& item = *GetItem(i);
    TdxDocumentModelPosition& start = item.Interval().Start();
    TdxDocumentModelPosition& end = item.Interval().End();
    const TdxDocumentModelPosition oldStart = start;
    const TdxDocumentModelPosition oldEnd = end;
    if (!cuts.empty()) {
      ShiftForSplits(start, cuts);
      ShiftForSplits(end, cuts);
    } else {
      ShiftForJoins(start, absorbed, shift);
      ShiftForJoins(end, absorbed, shift);
    }
    item.OnChanged(!SamePlace(start, oldStart), !SamePlace(end, oldEnd));
  }
}

void TdxBookmarkBaseCollection::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                           int32_t ARunIndex, int32_t ASplitOffset) {
  if (APieceTable != PieceTable() || FDeferredRunShiftDepth == 0) {
    ApplyDeferredRunShifts();
    const auto notify = [&] {
      TdxDocumentIntervalCollection::OnRunSplit(APieceTable, AParagraphIndex, ARunIndex, ASplitOffset);
    };
    NotifyEditShift(APieceTable, TdxEditKey::Run, ARunIndex, ARunIndex, {1, 0, 0, 0}, INT32_MAX, notify);
    RestoreOrder();
    return;
  }
  // Only a cut behind every noted one can be numbered as before the first: the earlier cuts
  // added one run each in front of it, or it falls into the tail the last cut left.
  if (!FDeferredJoins.empty() || (!FDeferredSplits.empty() && ARunIndex < FLastSplitTailRunIndex))
    ApplyDeferredRunShifts();
  if (!FDeferredSplits.empty() && ARunIndex == FLastSplitTailRunIndex) {
    const std::pair<int32_t, int32_t> last = FDeferredSplits.back();
    FDeferredSplits.emplace_back(last.first, last.second + ASplitOffset);
  } else {
    FDeferredSplits.emplace_back(ARunIndex - static_cast<int32_t>(FDeferredSplits.size()), ASplitOffset);
  }
  FLastSplitTailRunIndex = ARunIndex + 1;
}

void TdxBookmarkBaseCollection::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                            int32_t AJoinedRunIndex, int32_t ASplitOffset,
                                            int32_t ATailRunLength) {
  if (APieceTable != PieceTable() || FDeferredRunShiftDepth == 0) {
    ApplyDeferredRunShifts();
    const auto notify = [&] {
      TdxDocumentIntervalCollection::OnRunJoined(APieceTable, AParagraphIndex, AJoinedRunIndex, ASplitOffset,
                                                 ATailRunLength);
    };
    NotifyEditShift(APieceTable, TdxEditKey::Run, AJoinedRunIndex + 1, AJoinedRunIndex + 1, {-1, 0, 0, 0},
                    INT32_MAX, notify);
    RestoreOrder();
    return;
  }
  // Joins front of every noted one number their runs as before the first join.
  const int32_t absorbed = AJoinedRunIndex + 1;
  if (!FDeferredSplits.empty() || (!FDeferredJoins.empty() && absorbed >= FDeferredJoins.back().RunIndex))
    ApplyDeferredRunShifts();
  FDeferredJoins.push_back({absorbed, ASplitOffset});
}

void TdxBookmarkBaseCollection::OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                                    int32_t AParagraphIndex, int32_t ARunIndex,
                                                    const TdxTableCell* ACell, bool AIsParagraphMerged,
                                                    int32_t AActualParagraphIndex,
                                                    int32_t AHistoryNotificationId) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnParagraphInserted(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                                       ACell, AIsParagraphMerged, AActualParagraphIndex,
                                                       AHistoryNotificationId);
  };
  // A bound before the new paragraph's first run moves only when it lies in a later paragraph,
  // which the order of the bounds rules out once the bound just before that run is no further.
  NotifyEditShift(APieceTable, TdxEditKey::Run, ARunIndex, ARunIndex, {0, 0, 0, 1}, AParagraphIndex, notify);
  RestoreOrder();
}

void TdxBookmarkBaseCollection::OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                                   int32_t AParagraphIndex, int32_t ARunIndex,
                                                   int32_t AHistoryNotificationId) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnParagraphRemoved(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                                      AHistoryNotificationId);
  };
  NotifyEditShift(APieceTable, TdxEditKey::Paragraph, AParagraphIndex, AParagraphIndex, {0, 0, 0, -1},
                  INT32_MAX, notify);
  RestoreOrder();
}

void TdxBookmarkBaseCollection::OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex,
                                                  int32_t AParagraphIndex, int32_t ARunIndex,
                                                  int32_t AHistoryNotificationId) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnParagraphMerged(APieceTable, ASectionIndex, AParagraphIndex, ARunIndex,
                                                     AHistoryNotificationId);
  };
  NotifyEditShift(APieceTable, TdxEditKey::Paragraph, AParagraphIndex, AParagraphIndex, {0, 0, 0, -1},
                  INT32_MAX, notify);
  RestoreOrder();
}

void TdxBookmarkBaseCollection::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                              int32_t ANewRunIndex, int32_t ALength,
                                              int32_t AHistoryNotificationId) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnRunInserted(APieceTable, AParagraphIndex, ANewRunIndex, ALength,
                                                 AHistoryNotificationId);
  };
  NotifyEditShift(APieceTable, TdxEditKey::Run, ANewRunIndex, ANewRunIndex, {1, ALength, ALength, 0},
                  INT32_MAX, notify);
  RestoreOrder();
}

void TdxBookmarkBaseCollection::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                             int32_t ARunIndex, int32_t ALength,
                                             int32_t AHistoryNotificationId) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnRunRemoved(APieceTable, AParagraphIndex, ARunIndex, ALength,
                                                AHistoryNotificationId);
  };
  // A bound right behind the removed run notes the removal, so it is taken with the run's own.
  NotifyEditShift(APieceTable, TdxEditKey::Run, ARunIndex, ARunIndex + 1, {-1, -ALength, -ALength, 0},
                  INT32_MAX, notify);
  RestoreOrder();
}

void TdxBookmarkBaseCollection::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                            int32_t ARunIndex, int32_t ADeltaRunLength) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnRunMerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  };
  NotifyEditShift(APieceTable, TdxEditKey::Run, ARunIndex + 1, ARunIndex + 1,
                  {0, ADeltaRunLength, ADeltaRunLength, 0}, INT32_MAX, notify);
  RestoreOrder();
}

void TdxBookmarkBaseCollection::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                              int32_t ARunIndex, int32_t ADeltaRunLength) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  };
  NotifyEditShift(APieceTable, TdxEditKey::Run, ARunIndex + 1, ARunIndex + 1,
                  {0, ADeltaRunLength, ADeltaRunLength, 0}, INT32_MAX, notify);
  RestoreOrder();
}

// Deferred edit shifts

TdxBookmarkBaseCollection::TdxEditShift& TdxBookmarkBaseCollection::TdxEditShift::operator+=(
    const TdxEditShift& AOther) {
  RunIndex += AOther.RunIndex;
  RunStartLogPosition += AOther.RunStartLogPosition;
  LogPosition += AOther.LogPosition;
  ParagraphIndex += AOther.ParagraphIndex;
  return *this;
}

TdxBookmarkBaseCollection::TdxEditShift TdxBookmarkBaseCollection::TdxEditShift::operator-(
    const TdxEditShift& AOther) const {
  return {RunIndex - AOther.RunIndex, RunStartLogPosition - AOther.RunStartLogPosition,
          LogPosition - AOther.LogPosition, ParagraphIndex - AOther.ParagraphIndex};
}

namespace {
// A bound's shift is the sum of whole edits on it, which a valid position keeps in range.
void AddEditShift(TdxDocumentModelPosition& APos, int64_t ARunIndex, int64_t ARunStart, int64_t ALogPosition,
                  int64_t AParagraphIndex) {
  APos.SetRunIndex(static_cast<int32_t>(APos.RunIndex() + ARunIndex));
  APos.SetRunStartLogPosition(static_cast<int32_t>(APos.RunStartLogPosition() + ARunStart));
  APos.SetLogPosition(static_cast<int32_t>(APos.LogPosition() + ALogPosition));
  APos.SetParagraphIndex(static_cast<int32_t>(APos.ParagraphIndex() + AParagraphIndex));
}

bool BoundLess(const TdxDocumentModelPosition& A, int32_t AItemA, bool AEndA,
               const TdxDocumentModelPosition& B, int32_t AItemB, bool AEndB) {
  if (A.RunIndex() != B.RunIndex()) return A.RunIndex() < B.RunIndex();
  if (A.ParagraphIndex() != B.ParagraphIndex()) return A.ParagraphIndex() < B.ParagraphIndex();
  return AItemA != AItemB ? AItemA < AItemB : AEndA < AEndB;
}
}  // namespace

void TdxBookmarkBase::SettleHeldShifts() const {
  if (const TdxBookmarkBaseCollection* owner = OwnerCollection()) owner->SettleBoundsOf(*this);
}

TdxRunInfo& TdxBookmarkBase::Interval() {
  SettleHeldShifts();
  return TdxVisitableDocumentInterval::Interval();
}

const TdxRunInfo& TdxBookmarkBase::Interval() const {
  SettleHeldShifts();
  return TdxVisitableDocumentInterval::Interval();
}

void TdxBookmarkBaseCollection::EndDeferredEditShifts() {
  if (FDeferredEditShiftDepth <= 0) return;
  if (--FDeferredEditShiftDepth > 0) return;
  FEditShiftsOff = false;
  std::vector<int32_t> moved = std::move(FItemsMovedInBracket);
  FItemsMovedInBracket.clear();
  if (!FDeferredBounds.empty() && !FOrderUnknown) {
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    if (ItemsInOrderAround(moved)) return;
  }
  BeforeItemsChange();
  RestoreOrder();
}

void TdxBookmarkBaseCollection::SetEditShiftsDeferrable(bool AValue) {
  if (!AValue) BeforeItemsChange();
  FEditShiftsDeferrable = AValue;
}

void TdxBookmarkBaseCollection::SettleItems() const {
  if (FDeferredBounds.empty()) return;
  // One pass adds the noted shifts up along the array; then nothing is held back any more.
  TdxEditShift sum;
  for (size_t i = 0; i < FDeferredBounds.size(); ++i) {
    sum += FShiftAdditions[i];
    TdxDeferredBound& bound = FDeferredBounds[i];
    const TdxEditShift d = sum - bound.Applied;
    if (!d.IsZero())
      AddEditShift(*bound.Position, d.RunIndex, d.RunStartLogPosition, d.LogPosition, d.ParagraphIndex);
    bound.Applied = {};
  }
  std::fill(FShiftTree.begin(), FShiftTree.end(), TdxEditShift{});
  std::fill(FShiftAdditions.begin(), FShiftAdditions.end(), TdxEditShift{});
}

void TdxBookmarkBaseCollection::SettleItem(int32_t AIndex) const {
  if (FDeferredBounds.empty() || AIndex < 0 || AIndex >= Count()) return;
  SettleBoundsOf(*static_cast<const TdxBookmarkBase*>(RawItem(AIndex)));
}

void TdxBookmarkBaseCollection::SettleBoundsOf(const TdxBookmarkBase& AItem) const {
  if (AItem.FSettledGeneration == FShiftGeneration) return;
  AItem.FSettledGeneration = FShiftGeneration;
  for (const int32_t entry : AItem.FBoundEntries)
    if (entry >= 0 && static_cast<size_t>(entry) < FDeferredBounds.size() &&
        FDeferredBounds[static_cast<size_t>(entry)].Position != nullptr)
      SettleEntry(static_cast<size_t>(entry));
}

void TdxBookmarkBaseCollection::SettleEntry(size_t AEntry) const {
  TdxDeferredBound& bound = FDeferredBounds[AEntry];
  const TdxEditShift now = ShiftAt(AEntry);
  const TdxEditShift d = now - bound.Applied;
  if (d.IsZero()) return;
  AddEditShift(*bound.Position, d.RunIndex, d.RunStartLogPosition, d.LogPosition, d.ParagraphIndex);
  bound.Applied = now;
}

void TdxBookmarkBaseCollection::AddShiftFrom(size_t AEntry, const TdxEditShift& AShift) {
  FShiftAdditions[AEntry] += AShift;
  for (size_t i = AEntry + 1; i < FShiftTree.size(); i += i & (~i + 1)) FShiftTree[i] += AShift;
  ++FShiftGeneration;
}

TdxBookmarkBaseCollection::TdxEditShift TdxBookmarkBaseCollection::ShiftAt(size_t AEntry) const {
  TdxEditShift sum;
  for (size_t i = AEntry + 1; i > 0; i -= i & (~i + 1)) sum += FShiftTree[i];
  return sum;
}

void TdxBookmarkBaseCollection::BeforeItemsChange() {
  SettleItems();
  DropDeferredBounds();
}

void TdxBookmarkBaseCollection::OnInserted(int32_t AIndex) {
  if (FDeferredEditShiftDepth == 0) FEditShiftsOff = false;
  TdxDocumentIntervalCollection::OnInserted(AIndex);
}

void TdxBookmarkBaseCollection::OnRemoved(int32_t AIndex) {
  if (FDeferredEditShiftDepth == 0) FEditShiftsOff = false;
  TdxDocumentIntervalCollection::OnRemoved(AIndex);
}

void TdxBookmarkBaseCollection::DropDeferredBounds() const {
  if (FDeferredBounds.empty()) return;
  for (const TdxDeferredBound& bound : FDeferredBounds) {
    const auto* item = static_cast<const TdxBookmarkBase*>(RawItem(bound.Item));
    item->FBoundEntries[0] = item->FBoundEntries[1] = -1;
  }
  FDeferredBounds.clear();
  FShiftTree.clear();
  FShiftAdditions.clear();
  ++FShiftGeneration;
  // The items moved so far inside a bracket are forgotten with the array.
  if (FDeferredEditShiftDepth > 0) FOrderUnknown = true;
  FItemsMovedInBracket.clear();
}

void TdxBookmarkBaseCollection::GiveUpDeferredEditShifts(bool AUntilItemsChange) {
  BeforeItemsChange();
  if (AUntilItemsChange || FDeferredEditShiftDepth > 0) FEditShiftsOff = true;
}

int32_t TdxBookmarkBaseCollection::DeferredBoundKey(size_t AEntry, TdxEditKey AKey) const {
  const TdxDeferredBound& bound = FDeferredBounds[AEntry];
  const TdxEditShift d = ShiftAt(AEntry) - bound.Applied;
  if (AKey == TdxEditKey::Run) return static_cast<int32_t>(bound.Position->RunIndex() + d.RunIndex);
  return static_cast<int32_t>(bound.Position->ParagraphIndex() + d.ParagraphIndex);
}

size_t TdxBookmarkBaseCollection::FirstDeferredBoundFrom(TdxEditKey AKey, int32_t AValue) const {
  size_t low = 0;
  size_t high = FDeferredBounds.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (DeferredBoundKey(middle, AKey) < AValue)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

bool TdxBookmarkBaseCollection::DeferredBoundsInOrder(size_t AFirst, size_t ASecond) const {
  return DeferredBoundKey(AFirst, TdxEditKey::Run) <= DeferredBoundKey(ASecond, TdxEditKey::Run) &&
         DeferredBoundKey(AFirst, TdxEditKey::Paragraph) <= DeferredBoundKey(ASecond, TdxEditKey::Paragraph);
}

bool TdxBookmarkBaseCollection::ItemsInOrderAround(const std::vector<int32_t>& AItems) const {
  // The items no notification moved on its own kept their order among themselves, so the list
  // is in order when every moved item is in order with its neighbours.
  const std::unique_ptr<TdxDocumentIntervalComparer> comparer = CreateComparer();
  const auto inOrder = [&](int32_t A, int32_t B) { return comparer->Compare(*GetItem(A), *GetItem(B)) <= 0; };
  for (const int32_t item : AItems) {
    if (item > 0 && !inOrder(item - 1, item)) return false;
    if (item + 1 < Count() && !inOrder(item, item + 1)) return false;
  }
  return true;
}

bool TdxBookmarkBaseCollection::CanDeferEditShifts(TdxCustomPieceTable* APieceTable) const {
  if (!FEditShiftsDeferrable || FEditShiftsOff || FInEditShift || APieceTable != PieceTable() || Count() == 0)
    return false;
  if (FDeferredEditShiftDepth > 0) return true;
  // While a reader fills the document the items keep only their log positions.
  const auto* model = static_cast<const TdxSimpleDocumentModel*>(PieceTable()->DocumentModel());
  const TdxSimpleDocumentModelDeferredChanges* changes = model->DeferredChanges();
  return !(model->IsUpdateLocked() && changes && changes->IsSetContentMode());
}

bool TdxBookmarkBaseCollection::BuildDeferredBounds() {
  const int32_t count = Count();
  FDeferredBounds.reserve(static_cast<size_t>(count) * 2);
  for (int32_t i = 0; i < count; ++i) {
    TdxRunInfo& interval = RawItem(i)->Interval();
    FDeferredBounds.push_back({&interval.Start(), i, false, {}});
    FDeferredBounds.push_back({&interval.End(), i, true, {}});
  }
  std::sort(FDeferredBounds.begin(), FDeferredBounds.end(),
            [](const TdxDeferredBound& A, const TdxDeferredBound& B) {
              return BoundLess(*A.Position, A.Item, A.IsEnd, *B.Position, B.Item, B.IsEnd);
            });
  FShiftTree.assign(FDeferredBounds.size() + 1, TdxEditShift{});
  FShiftAdditions.assign(FDeferredBounds.size(), TdxEditShift{});
  ++FShiftGeneration;
  for (size_t i = 0; i < FDeferredBounds.size(); ++i) {
    const auto* item = static_cast<const TdxBookmarkBase*>(RawItem(FDeferredBounds[i].Item));
    item->FBoundEntries[FDeferredBounds[i].IsEnd ? 1 : 0] = static_cast<int32_t>(i);
  }
  // Bounds whose paragraph indices disagree with their run order (a reader's bounds before its
  // positions are complete) cannot be found by paragraph: they take the single notifications.
  for (size_t i = 1; i < FDeferredBounds.size(); ++i)
    if (FDeferredBounds[i - 1].Position->ParagraphIndex() > FDeferredBounds[i].Position->ParagraphIndex()) {
      GiveUpDeferredEditShifts(true);
      return false;
    }
  return true;
}

template <typename TNotify>
void TdxBookmarkBaseCollection::NotifyEditShift(TdxCustomPieceTable* APieceTable, TdxEditKey AKey,
                                                int32_t ALowKey, int32_t AHighKey, const TdxEditShift& AShift,
                                                int32_t AMaxPrefixParagraph, TNotify ANotify) {
  if (DeferEditShift(APieceTable, AKey, ALowKey, AHighKey, AShift, AMaxPrefixParagraph, ANotify)) return;
  // The usual path moves the stored bounds, which must hold every shift noted so far.
  if (APieceTable == PieceTable() && !FInEditShift) BeforeItemsChange();
  ANotify();
}

template <typename TNotify>
bool TdxBookmarkBaseCollection::DeferEditShift(TdxCustomPieceTable* APieceTable, TdxEditKey AKey,
                                               int32_t ALowKey, int32_t AHighKey, const TdxEditShift& AShift,
                                               int32_t AMaxPrefixParagraph, TNotify ANotify) {
  if (!CanDeferEditShifts(APieceTable)) return false;
  if (FDeferredBounds.empty() && !BuildDeferredBounds()) return false;
  const size_t low = FirstDeferredBoundFrom(AKey, ALowKey);
  const size_t high = FirstDeferredBoundFrom(AKey, AHighKey + 1);
  if (low > 0 && DeferredBoundKey(low - 1, TdxEditKey::Paragraph) > AMaxPrefixParagraph) {
    GiveUpDeferredEditShifts(false);
    return false;
  }
  // The items with a bound at the edit point are notified, with both bounds up to date; their
  // other bound, wherever it is, stands where the notification puts it.
  std::vector<int32_t> items;
  items.reserve(high - low);
  for (size_t i = low; i < high; ++i) items.push_back(FDeferredBounds[i].Item);
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  std::vector<size_t> others;
  for (const int32_t item : items) {
    const auto& bookmark = *static_cast<const TdxBookmarkBase*>(RawItem(item));
    SettleBoundsOf(bookmark);
    for (const int32_t entry : bookmark.FBoundEntries)
      if (static_cast<size_t>(entry) < low || static_cast<size_t>(entry) >= high)
        others.push_back(static_cast<size_t>(entry));
  }
  FInEditShift = true;
  SetNotificationScope(&items);
  platform::TryFinally(ANotify, [&] {
    SetNotificationScope(nullptr);
    FInEditShift = false;
  });
  // A notification moves bounds and never changes the set of items, which would drop the array.
  if (FDeferredBounds.empty()) return true;
  if (high < FDeferredBounds.size() && !AShift.IsZero()) AddShiftFrom(high, AShift);
  for (const size_t entry : others) FDeferredBounds[entry].Applied = ShiftAt(entry);
  // The bounds at the edit point may now stand in another order among themselves.
  const auto first = FDeferredBounds.begin() + static_cast<std::ptrdiff_t>(low);
  const auto last = FDeferredBounds.begin() + static_cast<std::ptrdiff_t>(high);
  std::sort(first, last, [](const TdxDeferredBound& A, const TdxDeferredBound& B) {
    return BoundLess(*A.Position, A.Item, A.IsEnd, *B.Position, B.Item, B.IsEnd);
  });
  for (size_t i = low; i < high; ++i) {
    TdxDeferredBound& bound = FDeferredBounds[i];
    bound.Applied = ShiftAt(i);
    static_cast<const TdxBookmarkBase*>(RawItem(bound.Item))->FBoundEntries[bound.IsEnd ? 1 : 0] =
        static_cast<int32_t>(i);
  }
  for (const int32_t item : items)
    static_cast<const TdxBookmarkBase*>(RawItem(item))->FSettledGeneration = FShiftGeneration;
  bool ordered = true;
  for (size_t i = low > 0 ? low : 1; ordered && i <= high && i < FDeferredBounds.size(); ++i)
    ordered = DeferredBoundsInOrder(i - 1, i);
  for (const size_t entry : others) {
    if (!ordered) break;
    if (entry > 0) ordered = DeferredBoundsInOrder(entry - 1, entry);
    if (ordered && entry + 1 < FDeferredBounds.size()) ordered = DeferredBoundsInOrder(entry, entry + 1);
  }
  if (!ordered) {
    GiveUpDeferredEditShifts(false);
    return true;
  }
  // Only the notified items can now stand out of the list's order: inside a bracket they are
  // put back when it closes; outside one the list is put back at once when they do.
  if (FDeferredEditShiftDepth > 0)
    FItemsMovedInBracket.insert(FItemsMovedInBracket.end(), items.begin(), items.end());
  else if (!ItemsInOrderAround(items))
    BeforeItemsChange();
  return true;
}

void TdxBookmarkBaseCollection::CollectBoundsInRuns(int32_t AFirstRun, int32_t ALastRun,
                                                    std::vector<TdxBookmarkInfo>& AResult) const {
  AResult.clear();
  const auto inside = [&](const TdxDocumentModelPosition& APos) {
    return APos.RunIndex() >= AFirstRun && APos.RunIndex() <= ALastRun;
  };
  if (FDeferredBounds.empty() || FInEditShift) {
    for (int32_t i = 0; i < Count(); ++i) {
      TdxBookmarkBase* item = GetItem(i);
      const TdxRunInfo& interval = item->Interval();
      if (!inside(interval.Start()) && !inside(interval.End())) continue;
      TdxBookmarkInfo info;
      info.Bookmark = item;
      if (inside(interval.Start())) info.StartPosition.CopyFrom(interval.Start());
      if (inside(interval.End())) info.EndPosition.CopyFrom(interval.End());
      AResult.push_back(info);
    }
    return;
  }
  // The bounds in those runs stand together; only they are brought up to date.
  const size_t low = FirstDeferredBoundFrom(TdxEditKey::Run, AFirstRun);
  const size_t high = FirstDeferredBoundFrom(TdxEditKey::Run, ALastRun + 1);
  std::vector<size_t> entries;
  for (size_t i = low; i < high; ++i) {
    SettleEntry(i);
    entries.push_back(i);
  }
  std::sort(entries.begin(), entries.end(), [&](size_t A, size_t B) {
    const TdxDeferredBound& x = FDeferredBounds[A];
    const TdxDeferredBound& y = FDeferredBounds[B];
    return x.Item != y.Item ? x.Item < y.Item : x.IsEnd < y.IsEnd;
  });
  for (const size_t entry : entries) {
    const TdxDeferredBound& bound = FDeferredBounds[entry];
    if (AResult.empty() || AResult.back().Bookmark != RawItem(bound.Item)) {
      TdxBookmarkInfo info;
      info.Bookmark = static_cast<TdxBookmarkBase*>(RawItem(bound.Item));
      AResult.push_back(info);
    }
    (bound.IsEnd ? AResult.back().EndPosition : AResult.back().StartPosition).CopyFrom(*bound.Position);
  }
}
