/*
 * Keeps outline groups as a tree of inclusive index ranges under a root that is itself no group to
 * the user. A changed range passes through Changed and ApplyChanges, which trim the children,
 * merge touching siblings and widen the parent, step by step up to the root, which notifies the
 * owner. BeginUpdate and EndUpdate postpone that work while several edits are made. Edits of the
 * tree and of the expanded state run inside Change, which takes a snapshot first, restores it when
 * the edit throws and otherwise hands it to the history for undo. Restoring builds new group
 * objects, so pointers to groups do not survive it.
 */
#include "spreadsheet/model/TableItemGroups.h"

#include <algorithm>
#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/TableItems.h"

namespace {
using TdxChangeGroupAction = TdxSpreadSheetHistoryChangeGroupAction;
const TdxSpreadSheetHistoryActionClass kAddGroup =
    &dxHistoryActionFactory<TdxSpreadSheetHistoryAddGroupAction>;
const TdxSpreadSheetHistoryActionClass kChangeGroup = &dxHistoryActionFactory<TdxChangeGroupAction>;
const TdxSpreadSheetHistoryActionClass kDeleteGroup =
    &dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteGroupAction>;
const TdxSpreadSheetHistoryActionClass kExpandGroup =
    &dxHistoryActionFactory<TdxSpreadSheetHistoryExpandGroupAction>;

// Runs ABody inside the group's update bracket, closed on every way out.
template <typename TBody>
decltype(auto) dxGroupUpdate(TdxSpreadSheetTableItemGroup& AGroup, TBody&& ABody) {
  AGroup.BeginUpdate();
  return platform::TryFinally(std::forward<TBody>(ABody), [&AGroup] { AGroup.EndUpdate(); });
}
}  // namespace

TdxSpreadSheetTableItemGroup::TdxSpreadSheetTableItemGroup(TdxSpreadSheetTableItems* AOwner,
                                                           TdxSpreadSheetTableItemGroup* AParent,
                                                           int32_t AStartIndex, int32_t AFinishIndex)
    : FFinishIndex(AFinishIndex), FOwner(AOwner), FParent(AParent), FStartIndex(AStartIndex) {}

TdxSpreadSheetTableItemGroup::~TdxSpreadSheetTableItemGroup() {
  while (!FChildren.empty()) FChildren.pop_back();
}

int32_t TdxSpreadSheetTableItemGroup::MaxIndex() const { return FOwner->GetMaxItemIndex(); }

// Each end is limited to the grid before the swap, so a reversed range such as 7, 3 comes out as
// 3, 7.
void TdxSpreadSheetTableItemGroup::ClampRange(int32_t& AStart, int32_t& AFinish) const {
  AStart = std::clamp(AStart, 0, MaxIndex());
  AFinish = std::clamp(AFinish, 0, MaxIndex());
  if (AStart > AFinish) std::swap(AStart, AFinish);
}

// The root is at -1, a top-level group at 0 and its children at 1. A detached group also answers
// -1, having no parent.
int32_t TdxSpreadSheetTableItemGroup::Level() const { return FParent != nullptr ? FParent->Level() + 1 : -1; }

int32_t TdxSpreadSheetTableItemGroup::Index() const {
  if (FParent == nullptr) return -1;
  for (size_t i = 0; i < FParent->FChildren.size(); ++i)
    if (FParent->FChildren[i].get() == this) return static_cast<int32_t>(i);
  return -1;
}

TdxSpreadSheetTableItemGroup* TdxSpreadSheetTableItemGroup::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::ArgumentOutOfRangeException(u"Group index " + platform::IntToStr(AIndex) +
                                                u" is out of range");
  return FChildren[static_cast<size_t>(AIndex)].get();
}

// Counts this group too: a group without children has depth 1.
int32_t TdxSpreadSheetTableItemGroup::GetDepth() const {
  int32_t deepest = 0;
  for (const auto& child : FChildren) deepest = std::max(deepest, child->GetDepth());
  return 1 + deepest;
}

// Compares lengths instead of testing indexes, which relies on children that lie inside the group
// and do not overlap. Group 2..8 has 7 indexes; children 2..4 and 6..8 cover 6 of them, so index 5
// is its own.
bool TdxSpreadSheetTableItemGroup::HasOwnItems() const {
  int64_t covered = 0;
  for (const auto& child : FChildren)
    covered += static_cast<int64_t>(child->FFinishIndex) - child->FStartIndex + 1;
  return static_cast<int64_t>(FFinishIndex) - FStartIndex + 1 > covered;
}

TdxSpreadSheetTableItemGroups& TdxSpreadSheetTableItemGroup::Groups() const { return FOwner->Groups(); }

void TdxSpreadSheetTableItemGroup::SetStartIndex(int32_t AValue) {
  AValue = std::clamp(AValue, 0, MaxIndex());
  if (AValue == FStartIndex) return;
  Groups().Change(kChangeGroup, [&] {
    FStartIndex = AValue;
    // A start moved past the finish takes the finish along: 2..4 with a new start of 6 becomes
    // 6..6.
    FFinishIndex = std::max(FFinishIndex, AValue);
    if (FParent != nullptr) FParent->SortChildren();
    Changed();
  });
}

void TdxSpreadSheetTableItemGroup::SetFinishIndex(int32_t AValue) {
  AValue = std::clamp(AValue, 0, MaxIndex());
  if (AValue == FFinishIndex) return;
  Groups().Change(kChangeGroup, [&] {
    FFinishIndex = AValue;
    // The mirror case: 4..8 with a new finish of 2 becomes 2..2, and since the start moved, the
    // siblings need sorting again.
    if (FStartIndex > AValue) {
      FStartIndex = AValue;
      if (FParent != nullptr) FParent->SortChildren();
    }
    Changed();
  });
}

// Inside an update bracket the change is only noted; the outermost EndUpdate applies it.
void TdxSpreadSheetTableItemGroup::Changed() {
  FHasChanges = true;
  if (FLockCount == 0) ApplyChanges();
}

// The flag is cleared before the work starts. A group other than the root trims its direct
// children and then reports to its parent, so one edit climbs through all ancestors.
void TdxSpreadSheetTableItemGroup::ApplyChanges() {
  FHasChanges = false;
  if (FParent == nullptr) {
    // The root only widens to cover its children.
    for (const auto& child : FChildren) {
      FStartIndex = std::min(FStartIndex, child->FStartIndex);
      FFinishIndex = std::max(FFinishIndex, child->FFinishIndex);
    }
    FOwner->Changed();
    return;
  }
  for (const auto& child : FChildren) {
    child->FStartIndex = std::max(child->FStartIndex, FStartIndex);
    // The outer max keeps a child from ending before it starts: when the group becomes 5..9, a
    // child 2..7 turns into 5..7 and a child 2..3 into 5..5.
    child->FFinishIndex = std::max(std::min(child->FFinishIndex, FFinishIndex), child->FStartIndex);
  }
  TdxSpreadSheetTableItemGroup* parent = FParent;
  parent->Validate();
  parent->FStartIndex = std::min(parent->FStartIndex, FStartIndex);
  parent->FFinishIndex = std::max(parent->FFinishIndex, FFinishIndex);
  parent->Changed();
}

void TdxSpreadSheetTableItemGroup::SortChildren() {
  std::stable_sort(FChildren.begin(), FChildren.end(),
                   [](const auto& A, const auto& B) { return A->FStartIndex < B->FStartIndex; });
}

// Merges neighbouring children that overlap or touch. Does nothing while the children are locked,
// since callers then hold pointers to groups that a merge would destroy, nor during undo and redo.
void TdxSpreadSheetTableItemGroup::Validate(bool ARecursive) {
  if (FChildrenLockCount > 0 || FOwner->Sheet().IsUndoRedoInProgress()) return;
  if (FChildren.size() >= 2) {
    SortChildren();
    // Goes from right to left, so that a merged range is next compared with its left neighbour,
    // and erasing at i + 1 leaves the positions still to be visited alone.
    for (size_t i = FChildren.size() - 1; i-- > 0;) {
      TdxSpreadSheetTableItemGroup* earlier = FChildren[i].get();
      TdxSpreadSheetTableItemGroup* later = FChildren[i + 1].get();
      // One free index between the two is enough to keep them apart: 1..3 and 5..6 stay, while
      // 1..3 and 4..6 become 1..6. The sum is 64-bit so that adding 1 cannot overflow.
      if (static_cast<int64_t>(earlier->FFinishIndex) + 1 < later->FStartIndex) continue;
      earlier->FFinishIndex = std::max(earlier->FFinishIndex, later->FFinishIndex);
      earlier->FCollapsedByUser = earlier->FCollapsedByUser || later->FCollapsedByUser;
      // The later group's children must move over before it is erased, because it owns them and
      // would destroy them with it.
      for (auto& grandChild : later->FChildren) {
        grandChild->FParent = earlier;
        earlier->FChildren.push_back(std::move(grandChild));
      }
      later->FChildren.clear();
      FChildren.erase(FChildren.begin() + static_cast<ptrdiff_t>(i + 1));
      earlier->SortChildren();
      // The adopted children may touch the ones already there, so the next level down is merged as
      // well.
      earlier->Validate();
    }
  }
  if (ARecursive)
    for (const auto& child : FChildren) child->Validate(true);
}

// Calls nest; only the outermost one locks the sheet and holds back the merging of this group's
// children.
void TdxSpreadSheetTableItemGroup::BeginUpdate() {
  if (FLockCount++ == 0) {
    FOwner->Sheet().BeginUpdate();
    ++FChildrenLockCount;
  }
}

void TdxSpreadSheetTableItemGroup::EndUpdate() {
  // A surplus call is ignored, so the counter cannot go negative.
  if (FLockCount <= 0) return;
  if (--FLockCount == 0) {
    // Has to come before Validate, which returns at once while this count is above zero.
    --FChildrenLockCount;
    Validate(FParent == nullptr);
    FOwner->Sheet().EndUpdate();
    // Applies whatever Changed noted during the bracket. The lock count is already zero here, so
    // changes now travel upwards directly.
    if (FHasChanges) ApplyChanges();
  }
}

// Builds a group that the caller owns and that has no parent until AttachChild. The range is
// limited to the grid, not to the parent, which widens later when the child's change reaches it.
std::unique_ptr<TdxSpreadSheetTableItemGroup> TdxSpreadSheetTableItemGroup::CreateChild(
    TdxSpreadSheetTableItemGroup* AParent, int32_t AStartIndex, int32_t AFinishIndex) {
  // Level() + 1 is the new group's own level, so the deepest level allowed is MaxOutlineLevelCount
  // - 2.
  if (AParent->Level() + 1 + 2 > MaxOutlineLevelCount)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorMaxOutlineLevel));
  AParent->ClampRange(AStartIndex, AFinishIndex);
  return std::unique_ptr<TdxSpreadSheetTableItemGroup>(
      new TdxSpreadSheetTableItemGroup(AParent->FOwner, nullptr, AStartIndex, AFinishIndex));
}

void TdxSpreadSheetTableItemGroup::AttachChild(std::unique_ptr<TdxSpreadSheetTableItemGroup> AChild) {
  TdxSpreadSheetTableItemGroup* child = AChild.get();
  // The parent must be set before Changed, which would otherwise treat the child as a root and
  // widen nothing.
  child->FParent = this;
  FChildren.push_back(std::move(AChild));
  SortChildren();
  child->Changed();
}

// Hands ownership of a direct child to the caller, who destroys it by dropping the result. A group
// that is not a direct child gives null and changes nothing.
std::unique_ptr<TdxSpreadSheetTableItemGroup> TdxSpreadSheetTableItemGroup::DetachChild(
    TdxSpreadSheetTableItemGroup* AChild) {
  for (size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i].get() == AChild) {
      std::unique_ptr<TdxSpreadSheetTableItemGroup> result = std::move(FChildren[i]);
      FChildren.erase(FChildren.begin() + static_cast<ptrdiff_t>(i));
      result->FParent = nullptr;
      Validate();
      Changed();
      return result;
    }
  return nullptr;
}

void TdxSpreadSheetTableItemGroup::SetParent(TdxSpreadSheetTableItemGroup* AParent) {
  // The root cannot be moved, and a null or unchanged parent is ignored without an undo record.
  if (AParent == FParent || AParent == nullptr || FParent == nullptr) return;
  // Walking up from the new parent finds this group when the move would close a cycle, which would
  // cut the subtree off from the root.
  for (const TdxSpreadSheetTableItemGroup* g = AParent; g != nullptr; g = g->FParent)
    if (g == this) throw platform::InvalidOperationException(u"A group cannot be moved under itself");
  // The whole subtree moves, so its depth counts: under a parent at level 0, a subtree of depth 2
  // reaches level 2. For a single group this equals the limit in CreateChild.
  if (AParent->Level() + GetDepth() + 2 > MaxOutlineLevelCount)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorMaxOutlineLevel));
  Groups().Change(kChangeGroup, [&] {
    std::unique_ptr<TdxSpreadSheetTableItemGroup> self = FParent->DetachChild(this);
    AParent->AttachChild(std::move(self));
  });
}

TdxSpreadSheetTableItemGroup* TdxSpreadSheetTableItemGroup::Find(int32_t AIndex, bool ARecursive) {
  if (AIndex < FStartIndex || AIndex > FFinishIndex) return nullptr;
  for (const auto& child : FChildren)
    if (AIndex >= child->FStartIndex && AIndex <= child->FFinishIndex)
      return ARecursive ? child->Find(AIndex, true) : child.get();
  return FParent != nullptr ? this : nullptr;
}

void TdxSpreadSheetTableItemGroup::DeleteAll() {
  if (FChildren.empty()) return;
  Groups().Change(kDeleteGroup, [&] {
    while (!FChildren.empty()) FChildren.pop_back();
    Changed();
  });
}

// Not a pure query: as soon as one index of the range is visible, the remembered collapse is
// dropped, for instance after a single row was shown by other means.
bool TdxSpreadSheetTableItemGroup::Expanded() {
  // Collapsed when every index of the group is hidden, by its item or by a run.
  const bool result = FOwner->AnyItemVisible(FStartIndex, FFinishIndex);
  if (result) FCollapsedByUser = false;
  return result;
}

// Looks at the ancestors only; the group's own collapsed flag does not matter.
bool TdxSpreadSheetTableItemGroup::CanChangeExpandedState() const {
  for (const TdxSpreadSheetTableItemGroup* g = FParent; g != nullptr; g = g->FParent)
    if (g->FCollapsedByUser) return false;
  return true;
}

void TdxSpreadSheetTableItemGroup::SetItemsVisible(int32_t AStart, int32_t AFinish, bool AVisible) {
  // A run for the range, not an item per index.
  FOwner->SetItemsVisible(AStart, AFinish, AVisible);
}

void TdxSpreadSheetTableItemGroup::Collapse() { SetItemsVisible(FStartIndex, FFinishIndex, false); }

// Shows the gaps between the children first: group 1..10 with children 3..4 and 7..8 shows 1..2,
// 5..6 and 9..10. Then it enters the children, except those the user collapsed, which stay hidden.
void TdxSpreadSheetTableItemGroup::ExpandOwnItems() {
  int32_t from = FStartIndex;
  for (const auto& child : FChildren) {
    if (child->FStartIndex > from) SetItemsVisible(from, child->FStartIndex - 1, true);
    from = std::max(from, child->FFinishIndex + 1);
  }
  if (from <= FFinishIndex) SetItemsVisible(from, FFinishIndex, true);
  for (const auto& child : FChildren)
    if (!child->FCollapsedByUser) child->ExpandOwnItems();
}

void TdxSpreadSheetTableItemGroup::SetExpanded(bool AValue) {
  Groups().Change(kExpandGroup, [&] {
    // Read before the flag is set, because Expanded clears the flag while items are still visible
    // and would lose the collapse being made.
    const bool current = Expanded();
    FCollapsedByUser = !AValue;
    // Under a collapsed ancestor only the flag changes; ExpandOwnItems follows it when that
    // ancestor opens.
    if (AValue == current || !CanChangeExpandedState()) return;
    IdxSpreadSheetTableItemsView& sheet = FOwner->Sheet();
    sheet.BeginUpdate();
    platform::TryFinally(
        [&] {
          FOwner->BeforeResize();
          platform::TryFinally(
              [&] {
                if (AValue)
                  ExpandOwnItems();
                else
                  Collapse();
              },
              [this] { FOwner->AfterResize(); });
        },
        [&sheet] { sheet.EndUpdate(); });
  });
}

// Groups

TdxSpreadSheetTableItemGroups::TdxSpreadSheetTableItemGroups(TdxSpreadSheetTableItems* AOwner)
    : FOwner(AOwner), FRoot(new TdxSpreadSheetTableItemGroup(AOwner, nullptr, 0, 0)) {}

TdxSpreadSheetTableItemGroups::~TdxSpreadSheetTableItemGroups() = default;

TdxSpreadSheetTableItemGroup* TdxSpreadSheetTableItemGroups::Add(int32_t AIndex) {
  TdxSpreadSheetTableItemGroup* parent = FRoot->Find(AIndex, true);
  if (parent == nullptr) parent = FRoot.get();
  // Created outside Change, so that an exceeded level limit throws before a history action begins.
  std::unique_ptr<TdxSpreadSheetTableItemGroup> group =
      TdxSpreadSheetTableItemGroup::CreateChild(parent, AIndex, AIndex);
  TdxSpreadSheetTableItemGroup* result = group.get();
  Change(kAddGroup, [&] { dxGroupUpdate(*parent, [&] { parent->AttachChild(std::move(group)); }); });
  return result;
}

void TdxSpreadSheetTableItemGroups::Add(int32_t AStartIndex, int32_t AFinishIndex) {
  FRoot->ClampRange(AStartIndex, AFinishIndex);
  Change(kAddGroup, [&] { AddCore(AStartIndex, AFinishIndex); });
}

void TdxSpreadSheetTableItemGroups::AddCore(int32_t AStartIndex, int32_t AFinishIndex) {
  dxGroupUpdate(*FRoot, [&] {
    int32_t from = AStartIndex;
    while (from <= AFinishIndex) {
      TdxSpreadSheetTableItemGroup* parent = FRoot->Find(from, true);
      if (parent == nullptr) parent = FRoot.get();
      int32_t to = AFinishIndex;
      if (parent != FRoot.get()) to = std::min(to, parent->FinishIndex());
      // Children are sorted by start, so the first one starting at or after from is the nearest
      // boundary.
      for (int32_t i = 0; i < parent->Count(); ++i) {
        const TdxSpreadSheetTableItemGroup* child = parent->GetItem(i);
        if (child->StartIndex() >= from) {
          to = std::min(to, child->StartIndex() - 1);
          break;
        }
      }
      // Makes every piece at least one index long, so that from advances and the loop ends.
      if (to < from) to = from;
      dxGroupUpdate(*parent, [&] {
        parent->AttachChild(TdxSpreadSheetTableItemGroup::CreateChild(parent, from, to));
        from = to + 1;
      });
    }
  });
}

void TdxSpreadSheetTableItemGroups::Delete(int32_t AStartIndex, int32_t AFinishIndex) {
  FRoot->ClampRange(AStartIndex, AFinishIndex);
  Change(kDeleteGroup, [&] { DeleteCore(AStartIndex, AFinishIndex); });
}

void TdxSpreadSheetTableItemGroups::DeleteCore(int32_t AStartIndex, int32_t AFinishIndex) {
  dxGroupUpdate(*FRoot, [&] {
    for (int32_t index = AStartIndex; index <= AFinishIndex; ++index) {
      TdxSpreadSheetTableItemGroup* group = FRoot->Find(index, true);
      if (group == nullptr) continue;
      TdxSpreadSheetTableItemGroup* parent = group->Parent();
      if (group->StartIndex() == index) {
        if (group->FinishIndex() == index)
          parent->DetachChild(group).reset();
        else
          group->SetStartIndex(index + 1);
      } else if (group->FinishIndex() == index) {
        group->SetFinishIndex(index - 1);
      } else {
        std::unique_ptr<TdxSpreadSheetTableItemGroup> sibling =
            TdxSpreadSheetTableItemGroup::CreateChild(parent, index + 1, group->FinishIndex());
        // No child spans the index, since Find would have answered that child, so each one belongs
        // wholly to one side. They move before the finish is cut, which would otherwise trim those
        // on the right to a single index.
        for (size_t i = 0; i < group->FChildren.size();) {
          if (group->FChildren[i]->FStartIndex > index) {
            group->FChildren[i]->FParent = sibling.get();
            sibling->FChildren.push_back(std::move(group->FChildren[i]));
            group->FChildren.erase(group->FChildren.begin() + static_cast<ptrdiff_t>(i));
          } else {
            ++i;
          }
        }
        // The group must shrink before its sibling is attached; while the two overlap, validating
        // the parent could merge them again.
        group->SetFinishIndex(index - 1);
        parent->AttachChild(std::move(sibling));
      }
    }
  });
}

void TdxSpreadSheetTableItemGroups::ExpandToLevel(int32_t ALevel) {
  Change(kExpandGroup, [&] { ExpandToLevelCore(ALevel); });
}

// Opens groups down to the 0-based level and collapses those below it: 0 shows the top-level
// groups with their nested ones closed, and a negative level closes the top-level groups too.
void TdxSpreadSheetTableItemGroups::ExpandToLevelCore(int32_t ALevel) {
  dxGroupUpdate(*FRoot, [&] {
    if (ALevel < 0) {
      for (int32_t i = 0; i < FRoot->Count(); ++i) FRoot->GetItem(i)->SetExpanded(false);
      return;
    }
    std::function<void(TdxSpreadSheetTableItemGroup*, int32_t)> visit =
        [&](TdxSpreadSheetTableItemGroup* AGroup, int32_t ADepth) {
          if (AGroup->Count() == 0 || ADepth == ALevel) {
            for (int32_t i = 0; i < AGroup->Count(); ++i) AGroup->GetItem(i)->SetExpanded(false);
            // A group fully covered by its children has nothing of its own to show, so it is not
            // opened here.
            if (AGroup->HasOwnItems()) {
              std::vector<TdxSpreadSheetTableItemGroup*> chain;
              for (TdxSpreadSheetTableItemGroup* g = AGroup; g != nullptr && g->Parent() != nullptr;
                   g = g->Parent())
                chain.push_back(g);
              // Outermost first, because a group under a collapsed ancestor cannot change its
              // visible state.
              for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SetExpanded(true);
            }
            return;
          }
          for (int32_t i = 0; i < AGroup->Count(); ++i) visit(AGroup->GetItem(i), ADepth + 1);
        };
    for (int32_t i = 0; i < FRoot->Count(); ++i) visit(FRoot->GetItem(i), 0);
  });
}

void TdxSpreadSheetTableItemGroups::SetExpandButtonPosition(
    TdxSpreadSheetTableItemGroupExpandButtonPosition AValue) {
  // This setting goes straight to the owner, outside Change, so it leaves no undo record.
  if (AValue == FExpandButtonPosition) return;
  FExpandButtonPosition = AValue;
  FOwner->Changed();
}

// The root's own layer is taken off: 0 without groups, 1 with top-level groups only.
int32_t TdxSpreadSheetTableItemGroups::GetMaxLevel() const { return FRoot->GetDepth() - 1; }

// Copies ranges and collapsed flags by value, with no pointers to live groups, so the state
// outlives the tree. Item visibility is not stored in it.
TdxSpreadSheetTableItemGroupState TdxSpreadSheetTableItemGroup::SaveState() const {
  TdxSpreadSheetTableItemGroupState state;
  state.StartIndex = FStartIndex;
  state.FinishIndex = FFinishIndex;
  state.CollapsedByUser = FCollapsedByUser;
  state.Children.reserve(FChildren.size());
  for (const auto& child : FChildren) state.Children.push_back(child->SaveState());
  return state;
}

// Expects a group without children, since it appends. Fields are written directly, without Changed
// or Validate, so the saved ranges come back exactly, neither merged nor trimmed.
void TdxSpreadSheetTableItemGroup::RestoreChildren(const TdxSpreadSheetTableItemGroupState& AState) {
  FStartIndex = AState.StartIndex;
  FFinishIndex = AState.FinishIndex;
  FCollapsedByUser = AState.CollapsedByUser;
  FHasChanges = false;
  for (const TdxSpreadSheetTableItemGroupState& childState : AState.Children) {
    std::unique_ptr<TdxSpreadSheetTableItemGroup> child(
        new TdxSpreadSheetTableItemGroup(FOwner, this, childState.StartIndex, childState.FinishIndex));
    child->RestoreChildren(childState);
    FChildren.push_back(std::move(child));
  }
}

TdxSpreadSheetTableItemGroupState TdxSpreadSheetTableItemGroups::SaveState() const {
  return FRoot->SaveState();
}

void TdxSpreadSheetTableItemGroups::RestoreState(const TdxSpreadSheetTableItemGroupState& AState) {
  // The new tree is complete before the old one goes, so that a failed allocation keeps the old.
  std::unique_ptr<TdxSpreadSheetTableItemGroup> root(new TdxSpreadSheetTableItemGroup(FOwner, nullptr, 0, 0));
  root->RestoreChildren(AState);
  // Open update brackets carry over; with counts of zero the new root would apply changes at once
  // and ignore the closing EndUpdate.
  root->FLockCount = FRoot->FLockCount;
  root->FChildrenLockCount = FRoot->FChildrenLockCount;
  FRoot.swap(root);
  root.reset();
  FOwner->Changed();
}

// Runs an edit as one undoable step. The snapshot is taken even without a history, as the rollback
// needs it too.
void TdxSpreadSheetTableItemGroups::Change(TdxSpreadSheetHistoryActionClass AActionClass,
                                           const std::function<void()>& ABody) {
  TdxSpreadSheetHistory* history = FOwner->Sheet().GetHistory();
  // Nested changes and the changes that undo itself makes are covered by the outer record.
  if (FChangeDepth > 0 || (history != nullptr && history->InProcess())) {
    ABody();
    return;
  }
  TdxSpreadSheetTableItemGroupState before = SaveState();
  ++FChangeDepth;
  bool succeeded = false;
  if (history != nullptr) history->BeginAction(AActionClass);
  platform::TryFinally(
      [&] {
        try {
          ABody();
        } catch (...) {
          // Puts back the groups as they were before the whole outer edit, including any nested
          // changes that had already succeeded.
          RestoreState(before);
          throw;
        }
        succeeded = true;
        // The snapshot from before the edit becomes the undo data, and is moved because the
        // rollback no longer needs it.
        if (history != nullptr && history->CanAddCommand())
          history->AddCommand(
              std::make_unique<TdxSpreadSheetHistoryChangeGroupsCommand>(this, std::move(before)));
      },
      [&] {
        --FChangeDepth;
        // A refused change left nothing behind, so its action has nothing to undo.
        if (history != nullptr) history->EndAction(!succeeded);
      });
}
