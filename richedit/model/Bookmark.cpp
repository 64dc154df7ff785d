#include "richedit/model/Bookmark.h"

#include <algorithm>

#include "platform/text/CharClass.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/PieceTable.h"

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

// Collections

void TdxBookmarkBaseCollection::UpdateIntervals() {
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
