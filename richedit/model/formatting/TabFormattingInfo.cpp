/*
 * Holds lists of tab stops ordered by position, combines them with a parent's list, and stores
 * them as shared values behind paragraph properties. Add puts a stop in its place, and FAscending
 * remembers that positions strictly ascend so that sorting can be skipped. Merge lays one list
 * over another, while NormalizeTabs goes the other way and finds what must be stored on top of a
 * parent to get a wanted list. TdxTabProperties does not edit its current value in place: it
 * prepares a list and hands it to ReplaceInfo with the change actions.
 */
#include "richedit/model/formatting/TabFormattingInfo.h"

#include <algorithm>

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/utils/UnitConverter.h"

int32_t TdxTabInfo::GetLayoutPosition(const TdxDocumentModelUnitToLayoutUnitConverter& AUnitConverter) const {
  // A stop anywhere the model holds one is within the layout's lengths: the layout adds the
  // column's edge to it.
  return LayoutLength(AUnitConverter.ToLayoutUnits(FPosition));
}

// --- TdxTabFormattingInfo -------------------------------------------------------------------

namespace {
// Looks for a neighbouring pair that fails to rise. Equal positions count as a failure, so 100,
// 200, 200 gives false, while an empty list or a single stop gives true.
bool TabsStrictlyAscending(const std::vector<TdxTabInfo>& ATabs) {
  return std::adjacent_find(ATabs.begin(), ATabs.end(), [](const TdxTabInfo& A, const TdxTabInfo& B) {
           return A.FPosition >= B.FPosition;
         }) == ATabs.end();
}
}  // namespace

void TdxTabFormattingInfo::CopyFrom(const TdxCloneable& ASource) {
  // The reference cast throws std::bad_cast for a source of another class, whereas Equals uses the
  // pointer form and answers false.
  const auto& source = dynamic_cast<const TdxTabFormattingInfo&>(ASource);
  FTabInfos = source.FTabInfos;
  // The flag describes the list, so the two must be copied together.
  FAscending = source.FAscending;
}

bool TdxTabFormattingInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxTabFormattingInfo*>(&AObj);
  return other != nullptr && FTabInfos == other->FTabInfos;
}

int32_t TdxTabFormattingInfo::GetHashCode() const {
  // Equal lists must hash alike, so a field that the comparison of stops ignores must stay out of
  // this sum. One undeleted stop at 720 with alignment and leader both 0 gives 1 * 31 + 720 = 751.
  uint32_t hash = static_cast<uint32_t>(FTabInfos.size());
  for (const TdxTabInfo& tab : FTabInfos) {
    const uint32_t item = static_cast<uint32_t>(tab.FPosition) ^
                          (static_cast<uint32_t>(tab.FAlignment) << 24) ^
                          (static_cast<uint32_t>(tab.FLeader) << 27) ^ (tab.FDeleted ? 1u << 31 : 0u);
    hash = hash * 31u + item;
  }
  return static_cast<int32_t>(hash);
}

const TdxTabInfo& TdxTabFormattingInfo::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw platform::ArgumentOutOfRangeException(u"Index");
  return FTabInfos[static_cast<size_t>(AIndex)];
}

void TdxTabFormattingInfo::SetItem(int32_t AIndex, const TdxTabInfo& AValue) {
  if (AIndex < 0 || AIndex >= Count()) throw platform::ArgumentOutOfRangeException(u"Index");
  FTabInfos[static_cast<size_t>(AIndex)] = AValue;
  // The new position may fall anywhere or repeat another stop's, so the next Add has to test the
  // order again. The sort may also move the stop away from AIndex: setting item 0 of 100, 200, 300
  // to 250 leaves 200, 250, 300.
  FAscending = false;
  OnChanged();
}

void TdxTabFormattingInfo::Add(const TdxTabInfo& AItem) {
  // Readers give the stops of a paragraph in ascending order: one past the last of a list known
  // to ascend is appended as it is, with nothing to look up and nothing to sort, so that a list
  // of many stops is built in linear time.
  if (!FAscending) FAscending = TabsStrictlyAscending(FTabInfos);
  // With 100 and 200 in the list, 300 is appended here; 200 replaces the stop already there and
  // 150 goes between the two, both in the search below.
  if (FAscending && (FTabInfos.empty() || AItem.FPosition > FTabInfos.back().FPosition)) {
    FTabInfos.push_back(AItem);
    return;
  }
  if (FAscending) {
    // In a list known to ascend, the stop's place is found by a search and taken in place, so the
    // list still ascends and needs no sort: a file's stops that repeat a position (as many do
    // once cut to the largest position) cost no walk and no sort each.
    const auto place = std::lower_bound(
        FTabInfos.begin(), FTabInfos.end(), AItem.FPosition,
        [](const TdxTabInfo& ATab, int32_t APosition) { return ATab.FPosition < APosition; });
    if (place != FTabInfos.end() && place->FPosition == AItem.FPosition)
      *place = AItem;
    else
      FTabInfos.insert(place, AItem);
    return;
  }
  // Reached only when the list repeats a position or is out of order, where a binary search could
  // not be relied on. The first stop at the same position is replaced; otherwise the new one is
  // appended and sorted in.
  const int32_t index = FindTabItemIndexByPosition(AItem.FPosition);
  if (index >= 0) {
    SetItem(index, AItem);
    return;
  }
  FTabInfos.push_back(AItem);
  OnChanged();
}

void TdxTabFormattingInfo::AddRange(const TdxTabFormattingInfo& AFrom) { AddRange(AFrom.FTabInfos); }

void TdxTabFormattingInfo::AddRange(const std::vector<TdxTabInfo>& AFrom) {
  // AFrom may be this object's own list.
  const std::vector<TdxTabInfo> items = AFrom;
  for (const TdxTabInfo& item : items) Add(item);
  OnChanged();
}

void TdxTabFormattingInfo::Remove(const TdxTabInfo& AItem) {
  // The stop must match in every field, not just in position, and a stop that is not found changes
  // nothing. Erasing keeps the order of the rest, so FAscending stays true if it was.
  const int32_t index = IndexOf(AItem);
  if (index >= 0) FTabInfos.erase(FTabInfos.begin() + index);
}

int32_t TdxTabFormattingInfo::IndexOf(const TdxTabInfo& AItem) const {
  for (size_t i = 0; i < FTabInfos.size(); ++i)
    if (FTabInfos[i].SameInEveryField(AItem)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TdxTabFormattingInfo::FindTabItemIndexByPosition(int32_t APosition) const {
  for (size_t i = 0; i < FTabInfos.size(); ++i)
    if (FTabInfos[i].FPosition == APosition) return static_cast<int32_t>(i);
  return -1;
}

std::optional<TdxTabInfo> TdxTabFormattingInfo::FindNextTab(int32_t APos) const {
  // The first match is the nearest stop only because the list is ordered. The comparison is
  // strict: with stops at 100 and 200, a search from 100 gives 200. Stops marked deleted are
  // returned like the others.
  for (const TdxTabInfo& tab : FTabInfos)
    if (tab.FPosition > APos) return tab;
  return std::nullopt;
}

void TdxTabFormattingInfo::OnChanged() {
  // Being stable, the sort keeps stops at the same position in their existing order. FAscending is
  // not set here, since a sorted list may still repeat a position.
  std::stable_sort(FTabInfos.begin(), FTabInfos.end(),
                   [](const TdxTabInfo& X, const TdxTabInfo& Y) { return X.FPosition < Y.FPosition; });
}

std::unique_ptr<TdxTabFormattingInfo> TdxTabFormattingInfo::Merge(const TdxTabFormattingInfo& AMaster,
                                                                  const TdxTabFormattingInfo& ASlave) {
  auto result = std::make_unique<TdxTabFormattingInfoWithoutSort>();
  result->BeginUpdate();
  // The update bracket is closed even when merging throws.
  platform::TryFinally([&] { MergeCore(AMaster, ASlave, *result); }, [&] { result->EndUpdate(); });
  return result;
}

void TdxTabFormattingInfo::MergeCore(const TdxTabFormattingInfo& AMaster, const TdxTabFormattingInfo& ASlave,
                                     TdxTabFormattingInfo& AResult) {
  // The slave's stops go in first so that a master's stop at the same position replaces them. The
  // master's deleted stops are added too, as they must displace the slave's before being dropped.
  // Slave 100, 200 under master 200 (deleted), 300 gives 100, 300.
  for (const TdxTabInfo& tab : ASlave.FTabInfos)
    if (!tab.FDeleted) AResult.Add(tab);
  for (const TdxTabInfo& tab : AMaster.FTabInfos) AResult.Add(tab);
  std::vector<TdxTabInfo>& list = AResult.FTabInfos;
  // Walking backwards keeps the indices still to be visited valid after an erase.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].FDeleted) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

std::unique_ptr<TdxTabFormattingInfo> TdxTabFormattingInfo::NormalizeTabs(
    const TdxTabFormattingInfo& ATabs, const TdxTabFormattingInfo& AParentTabs) {
  // Null means that the parent has no stops to compare with; it does not stand for an empty
  // result.
  if (AParentTabs.Count() == 0) return nullptr;
  std::vector<TdxTabInfo> taken;
  auto deletedCopy = [](const TdxTabInfo& AParent) {
    return TdxTabInfo(AParent.FPosition, AParent.FAlignment, AParent.FLeader, /*ADeleted=*/true,
                      /*AIsDefault=*/false);
  };
  const std::vector<TdxTabInfo>& tabs = ATabs.FTabInfos;
  const std::vector<TdxTabInfo>& parent = AParentTabs.FTabInfos;
  size_t i = 0;
  size_t j = 0;
  // Both lists are walked in step, which needs both in ascending order. Stops 100, 300 over a
  // parent's 100, 200 give 200 (deleted), 300, provided the two stops at 100 are equal: that one
  // is inherited and left out. Merging the result over the parent gives 100, 300 again.
  while (i < tabs.size() && j < parent.size()) {
    if (tabs[i].FPosition == parent[j].FPosition) {
      if (!(tabs[i] == parent[j])) taken.push_back(tabs[i]);
      ++i;
      ++j;
    } else if (tabs[i].FPosition < parent[j].FPosition) {
      taken.push_back(tabs[i++]);
    } else {
      // A parent's stop that is absent from the wanted list must be cancelled explicitly, or Merge
      // would bring it back. One the parent itself marks deleted needs no cancelling.
      if (!parent[j].FDeleted) taken.push_back(deletedCopy(parent[j]));
      ++j;
    }
  }
  for (; i < tabs.size(); ++i) taken.push_back(tabs[i]);
  for (; j < parent.size(); ++j)
    if (!parent[j].FDeleted) taken.push_back(deletedCopy(parent[j]));
  return std::make_unique<TdxTabFormattingInfo>(taken);
}

// --- TdxTabFormattingInfoCache ---------------------------------------------------------------

TdxTabFormattingInfoCache::TdxTabFormattingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                                     TdxCustomDocumentModel* ADocumentModel)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel) {
  // Called from this constructor because a virtual call made in the base's constructor would not
  // reach this class.
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxTabFormattingInfo> TdxTabFormattingInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter*) {
  // The default is a list without stops, so there is no length to convert and the converter goes
  // unused.
  return std::make_unique<TdxTabFormattingInfo>();
}

// --- TdxTabProperties ------------------------------------------------------------------------

TdxTabProperties::TdxTabProperties(IdxParagraphPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(AOwner != nullptr ? AOwner->PieceTable() : nullptr), FOwner(AOwner) {}

std::unique_ptr<TdxTabFormattingInfo> TdxTabProperties::GetTabs() const {
  // The caller gets its own copy; changes to it reach the paragraph only through SetTabs.
  return TdxTabFormattingInfo::CloneOf(&Info());
}

void TdxTabProperties::SetTabs(const TdxTabFormattingInfo& ATabs) {
  // Replacing an empty list by an empty one stops here, before ReplaceInfo is called.
  if (Info().Count() == 0 && ATabs.Count() == 0) return;
  // The interned value is a plain list, whatever class the caller built it in.
  TdxTabFormattingInfo value(ATabs.List());
  ReplaceInfo(value, GetBatchUpdateChangeActions());
}

void TdxTabProperties::SetItem(int32_t AIndex, const TdxTabInfo& AValue) {
  if (GetItem(AIndex) == AValue) return;
  SetTabCore(AIndex, AValue);
}

void TdxTabProperties::SetTabCore(int32_t AIndex, const TdxTabInfo& AValue) {
  // Declared outside the call because value may point into it and must stay valid until
  // ReplaceInfo has run.
  std::unique_ptr<TdxTabFormattingInfo> owned;
  TdxTabFormattingInfo* value = GetInfoForModification(owned);
  value->SetItem(AIndex, AValue);
  ReplaceInfo(*value, GetBatchUpdateChangeActions());
}

TdxUniqueItemsCache<TdxTabFormattingInfo>& TdxTabProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *SimpleDocumentCacheOf(ADocumentModel).TabFormattingInfoCache();
}

TdxDocumentModelChangeActions TdxTabProperties::GetBatchUpdateChangeActions() const {
  using A = TdxDocumentModelChangeAction;
  // Both SetTabs and SetTabCore pass this set, so replacing the whole list and changing one stop
  // have the same effects on the document.
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::RaiseContentChanged,
          A::ForceResetHorizontalRuler};
}

IdxObtainAffectedRangeListener* TdxTabProperties::GetObtainAffectedRangeListener() const {
  // The result is null when there is no owner or the owner does not implement the listener.
  return dynamic_cast<IdxObtainAffectedRangeListener*>(FOwner);
}
