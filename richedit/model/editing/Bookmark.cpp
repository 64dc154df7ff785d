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
  Interval().Start().SetLogPosition(AStart);
  UpdateStartPosition();
  Interval().End().SetLogPosition(AEnd);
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
  if (const TdxBookmarkBaseCollection* owner = OwnerCollection()) owner->SettleDeferredEditShiftsForReading();
  return TdxVisitableDocumentInterval::Start();
}

int32_t TdxBookmarkBase::End() const {
  if (const TdxBookmarkBaseCollection* owner = OwnerCollection()) owner->SettleDeferredEditShiftsForReading();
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

void TdxBookmarkBaseCollection::RestoreOrder() {
  if (FDeferredRunShiftDepth > 0 || FDeferredEditShiftDepth > 0 || HasDeferredRunShifts() ||
      !FDeferredBounds.empty())
    return;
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
    if (!DeferEditShift(APieceTable, TdxEditKey::Run, ARunIndex, ARunIndex, {1, 0, 0, 0}, INT32_MAX, notify))
      notify();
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
    if (!DeferEditShift(APieceTable, TdxEditKey::Run, AJoinedRunIndex + 1, AJoinedRunIndex + 1, {-1, 0, 0, 0},
                        INT32_MAX, notify))
      notify();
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
  if (!DeferEditShift(APieceTable, TdxEditKey::Run, ARunIndex, ARunIndex, {0, 0, 0, 1}, AParagraphIndex,
                      notify))
    notify();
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
  if (!DeferEditShift(APieceTable, TdxEditKey::Paragraph, AParagraphIndex, AParagraphIndex, {0, 0, 0, -1},
                      INT32_MAX, notify))
    notify();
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
  if (!DeferEditShift(APieceTable, TdxEditKey::Paragraph, AParagraphIndex, AParagraphIndex, {0, 0, 0, -1},
                      INT32_MAX, notify))
    notify();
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
  if (!DeferEditShift(APieceTable, TdxEditKey::Run, ANewRunIndex, ANewRunIndex, {1, ALength, ALength, 0},
                      INT32_MAX, notify))
    notify();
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
  if (!DeferEditShift(APieceTable, TdxEditKey::Run, ARunIndex, ARunIndex + 1, {-1, -ALength, -ALength, 0},
                      INT32_MAX, notify))
    notify();
  RestoreOrder();
}

void TdxBookmarkBaseCollection::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                            int32_t ARunIndex, int32_t ADeltaRunLength) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnRunMerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  };
  if (!DeferEditShift(APieceTable, TdxEditKey::Run, ARunIndex + 1, ARunIndex + 1,
                      {0, ADeltaRunLength, ADeltaRunLength, 0}, INT32_MAX, notify))
    notify();
  RestoreOrder();
}

void TdxBookmarkBaseCollection::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex,
                                              int32_t ARunIndex, int32_t ADeltaRunLength) {
  ApplyDeferredRunShifts();
  const auto notify = [&] {
    TdxDocumentIntervalCollection::OnRunUnmerged(APieceTable, AParagraphIndex, ARunIndex, ADeltaRunLength);
  };
  if (!DeferEditShift(APieceTable, TdxEditKey::Run, ARunIndex + 1, ARunIndex + 1,
                      {0, ADeltaRunLength, ADeltaRunLength, 0}, INT32_MAX, notify))
    notify();
  RestoreOrder();
}

// Deferred edit shifts

namespace {
void AddEditShift(TdxDocumentModelPosition& APos, int32_t ARunIndex, int32_t ARunStart, int32_t ALogPosition,
                  int32_t AParagraphIndex) {
  APos.SetRunIndex(APos.RunIndex() + ARunIndex);
  APos.SetRunStartLogPosition(APos.RunStartLogPosition() + ARunStart);
  APos.SetLogPosition(APos.LogPosition() + ALogPosition);
  APos.SetParagraphIndex(APos.ParagraphIndex() + AParagraphIndex);
}

bool SameBound(const TdxDocumentModelPosition& A, const TdxDocumentModelPosition& B) {
  return A.LogPosition() == B.LogPosition() && A.ParagraphIndex() == B.ParagraphIndex() &&
         A.RunIndex() == B.RunIndex() && A.RunStartLogPosition() == B.RunStartLogPosition();
}
}  // namespace

void TdxBookmarkBaseCollection::EndDeferredEditShifts() {
  if (FDeferredEditShiftDepth <= 0) return;
  if (--FDeferredEditShiftDepth > 0) return;
  BeforeItemsChange();
  FEditShiftsOff = false;
  RestoreOrder();
}

void TdxBookmarkBaseCollection::SetEditShiftsDeferrable(bool AValue) {
  if (!AValue) BeforeItemsChange();
  FEditShiftsDeferrable = AValue;
}

void TdxBookmarkBaseCollection::SettleItems() const {
  // Inside a notification the bounds at the edit point are being moved; nothing else reads them.
  if (FInEditShift || FDeferredBounds.empty()) return;
  MoveDeferredSplit(FDeferredBounds.size());
}

void TdxBookmarkBaseCollection::BeforeItemsChange() {
  SettleItems();
  DropDeferredBounds();
}

void TdxBookmarkBaseCollection::DropDeferredBounds() const {
  FDeferredBounds.clear();
  FDeferredBoundEntries.clear();
  FDeferredSplit = 0;
  FDeferredShift = {};
}

void TdxBookmarkBaseCollection::GiveUpDeferredEditShifts() {
  BeforeItemsChange();
  FEditShiftsOff = true;
}

int32_t TdxBookmarkBaseCollection::DeferredBoundKey(size_t AEntry, TdxEditKey AKey) const {
  const TdxDocumentModelPosition& pos = *FDeferredBounds[AEntry].Position;
  const bool held = AEntry >= FDeferredSplit;
  if (AKey == TdxEditKey::Run) return pos.RunIndex() + (held ? FDeferredShift.RunIndex : 0);
  return pos.ParagraphIndex() + (held ? FDeferredShift.ParagraphIndex : 0);
}

size_t TdxBookmarkBaseCollection::FirstDeferredBoundFrom(TdxEditKey AKey, int32_t AValue) const {
  // Edits come in series at neighbouring places, so the search gallops out from the last one:
  // a series costs a few steps per notification, however many bounds there are. Every bound
  // before low has a smaller key; the one at high (unless it is the end) does not.
  const size_t count = FDeferredBounds.size();
  const size_t hint = std::min(FDeferredSplit, count);
  size_t low = hint;
  size_t high = hint;
  size_t step = 1;
  if (hint < count && DeferredBoundKey(hint, AKey) < AValue) {
    low = high = hint + 1;
    while (high < count && DeferredBoundKey(high, AKey) < AValue) {
      low = high + 1;
      high = std::min(count, high + step);
      step *= 2;
    }
  } else {
    while (low > 0 && DeferredBoundKey(low - 1, AKey) >= AValue) {
      high = low - 1;
      low = low - 1 >= step ? low - 1 - step : 0;
      step *= 2;
    }
  }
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

void TdxBookmarkBaseCollection::MoveDeferredSplit(size_t ASplit) const {
  if (!FDeferredShift.IsZero()) {
    const TdxEditShift& d = FDeferredShift;
    for (size_t i = ASplit; i < FDeferredSplit; ++i)
      AddEditShift(*FDeferredBounds[i].Position, -d.RunIndex, -d.RunStartLogPosition, -d.LogPosition,
                   -d.ParagraphIndex);
    for (size_t i = FDeferredSplit; i < ASplit; ++i)
      AddEditShift(*FDeferredBounds[i].Position, d.RunIndex, d.RunStartLogPosition, d.LogPosition,
                   d.ParagraphIndex);
  }
  FDeferredSplit = ASplit;
  if (FDeferredSplit == FDeferredBounds.size()) FDeferredShift = {};
}

bool TdxBookmarkBaseCollection::BuildDeferredBounds() {
  const int32_t count = Count();
  FDeferredBounds.reserve(static_cast<size_t>(count) * 2);
  for (int32_t i = 0; i < count; ++i) {
    TdxRunInfo& interval = RawItem(i)->Interval();
    FDeferredBounds.push_back({&interval.Start(), i, false});
    FDeferredBounds.push_back({&interval.End(), i, true});
  }
  const auto less = [](const TdxDeferredBound& A, const TdxDeferredBound& B) {
    if (A.Position->RunIndex() != B.Position->RunIndex())
      return A.Position->RunIndex() < B.Position->RunIndex();
    if (A.Position->ParagraphIndex() != B.Position->ParagraphIndex())
      return A.Position->ParagraphIndex() < B.Position->ParagraphIndex();
    return A.Item != B.Item ? A.Item < B.Item : A.IsEnd < B.IsEnd;
  };
  std::sort(FDeferredBounds.begin(), FDeferredBounds.end(), less);
  FDeferredSplit = FDeferredBounds.size();
  FDeferredShift = {};
  // Bounds whose paragraph indices disagree with their run order (a reader's bounds before its
  // positions are complete) cannot be found by paragraph: they take the single notifications.
  for (size_t i = 1; i < FDeferredBounds.size(); ++i)
    if (FDeferredBounds[i - 1].Position->ParagraphIndex() > FDeferredBounds[i].Position->ParagraphIndex()) {
      GiveUpDeferredEditShifts();
      return false;
    }
  FDeferredBoundEntries.assign(FDeferredBounds.size(), 0);
  for (size_t i = 0; i < FDeferredBounds.size(); ++i)
    FDeferredBoundEntries[static_cast<size_t>(FDeferredBounds[i].Item) * 2 + FDeferredBounds[i].IsEnd] =
        static_cast<int32_t>(i);
  return true;
}

template <typename TNotify>
bool TdxBookmarkBaseCollection::DeferEditShift(TdxCustomPieceTable* APieceTable, TdxEditKey AKey,
                                               int32_t ALowKey, int32_t AHighKey, const TdxEditShift& AShift,
                                               int32_t AMaxPrefixParagraph, TNotify ANotify) {
  if (FDeferredEditShiftDepth == 0 || FEditShiftsOff || !FEditShiftsDeferrable || FInEditShift ||
      APieceTable != PieceTable() || Count() == 0)
    return false;
  if (FDeferredBounds.empty() && !BuildDeferredBounds()) return false;
  const size_t low = FirstDeferredBoundFrom(AKey, ALowKey);
  const size_t high = FirstDeferredBoundFrom(AKey, AHighKey + 1);
  if (low > 0 && DeferredBoundKey(low - 1, TdxEditKey::Paragraph) > AMaxPrefixParagraph) {
    GiveUpDeferredEditShifts();
    return false;
  }
  MoveDeferredSplit(high);
  // The items with a bound at the edit point; their other bound, wherever it is, is brought up
  // to date for the notification and, when it lies behind the edit point, held back again after.
  std::vector<int32_t> items;
  items.reserve(high - low);
  for (size_t i = low; i < high; ++i) items.push_back(FDeferredBounds[i].Item);
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  struct TOtherBound {
    size_t Entry;
    TdxDocumentModelPosition Before;
  };
  std::vector<TOtherBound> others;
  for (const int32_t item : items)
    for (const int32_t end : {0, 1}) {
      const auto entry = static_cast<size_t>(FDeferredBoundEntries[static_cast<size_t>(item) * 2 + end]);
      if (entry >= low && entry < high) continue;
      TdxDocumentModelPosition& pos = *FDeferredBounds[entry].Position;
      others.push_back({entry, pos});
      if (entry >= high)
        AddEditShift(pos, FDeferredShift.RunIndex, FDeferredShift.RunStartLogPosition,
                     FDeferredShift.LogPosition, FDeferredShift.ParagraphIndex);
    }
  FInEditShift = true;
  SetNotificationScope(&items);
  platform::TryFinally(ANotify, [&] {
    SetNotificationScope(nullptr);
    FInEditShift = false;
  });
  if (high < FDeferredBounds.size()) {
    FDeferredShift.RunIndex += AShift.RunIndex;
    FDeferredShift.RunStartLogPosition += AShift.RunStartLogPosition;
    FDeferredShift.LogPosition += AShift.LogPosition;
    FDeferredShift.ParagraphIndex += AShift.ParagraphIndex;
  }
  // A bound away from the edit point must have moved exactly as the ones it stands with.
  bool moved = false;
  for (const TOtherBound& other : others) {
    TdxDocumentModelPosition& pos = *FDeferredBounds[other.Entry].Position;
    if (other.Entry >= high)
      AddEditShift(pos, -FDeferredShift.RunIndex, -FDeferredShift.RunStartLogPosition,
                   -FDeferredShift.LogPosition, -FDeferredShift.ParagraphIndex);
    if (!SameBound(pos, other.Before)) moved = true;
  }
  // The bounds at the edit point may now stand in another order among themselves.
  const auto first = FDeferredBounds.begin() + static_cast<std::ptrdiff_t>(low);
  const auto last = FDeferredBounds.begin() + static_cast<std::ptrdiff_t>(high);
  std::sort(first, last, [](const TdxDeferredBound& A, const TdxDeferredBound& B) {
    if (A.Position->RunIndex() != B.Position->RunIndex())
      return A.Position->RunIndex() < B.Position->RunIndex();
    if (A.Position->ParagraphIndex() != B.Position->ParagraphIndex())
      return A.Position->ParagraphIndex() < B.Position->ParagraphIndex();
    return A.Item != B.Item ? A.Item < B.Item : A.IsEnd < B.IsEnd;
  });
  for (size_t i = low; i < high; ++i)
    FDeferredBoundEntries[static_cast<size_t>(FDeferredBounds[i].Item) * 2 + FDeferredBounds[i].IsEnd] =
        static_cast<int32_t>(i);
  bool ordered = true;
  for (size_t i = low > 0 ? low : 1; i <= high && i < FDeferredBounds.size(); ++i)
    if (!DeferredBoundsInOrder(i - 1, i)) {
      ordered = false;
      break;
    }
  if (moved || !ordered) GiveUpDeferredEditShifts();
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
  if (high > FDeferredSplit) MoveDeferredSplit(high);
  std::vector<size_t> entries;
  for (size_t i = low; i < high; ++i) entries.push_back(i);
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
