#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "spreadsheet/model/SpreadSheetHistory.h"

class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableItemGroups;

// A group and its subtree as plain values: what undo puts back and a refused change restores.
struct TdxSpreadSheetTableItemGroupState {
  int32_t StartIndex = 0;
  int32_t FinishIndex = 0;
  bool CollapsedByUser = false;
  std::vector<TdxSpreadSheetTableItemGroupState> Children;
};

enum class TdxSpreadSheetTableItemGroupExpandButtonPosition : uint8_t { gebpGroupStart, gebpGroupFinish };

// One outline group: an inclusive range of row or column indexes with nested child groups,
// kept sorted by StartIndex. The invisible root spans all top-level groups.
class TdxSpreadSheetTableItemGroup {
 public:
  static constexpr int32_t MaxOutlineLevelCount = 8;

  ~TdxSpreadSheetTableItemGroup();
  TdxSpreadSheetTableItemGroup(const TdxSpreadSheetTableItemGroup&) = delete;
  TdxSpreadSheetTableItemGroup& operator=(const TdxSpreadSheetTableItemGroup&) = delete;

  int32_t StartIndex() const { return FStartIndex; }
  void SetStartIndex(int32_t AValue);
  int32_t FinishIndex() const { return FFinishIndex; }
  void SetFinishIndex(int32_t AValue);
  bool Expanded();
  void SetExpanded(bool AValue);
  void ToggleExpanded() { SetExpanded(!Expanded()); }
  bool CollapsedByUser() const { return FCollapsedByUser; }
  int32_t Level() const;
  int32_t Index() const;
  int32_t Count() const { return static_cast<int32_t>(FChildren.size()); }
  // Raises platform::ArgumentOutOfRangeException for an index outside 0..Count-1.
  TdxSpreadSheetTableItemGroup* GetItem(int32_t AIndex) const;
  TdxSpreadSheetTableItemGroup* Items(int32_t AIndex) const { return GetItem(AIndex); }
  TdxSpreadSheetTableItems* Owner() const { return FOwner; }
  TdxSpreadSheetTableItemGroup* Parent() const { return FParent; }
  // Moves the group under another parent; raises EdxSpreadSheetError beyond eight outline levels
  // and then keeps the previous parent.
  void SetParent(TdxSpreadSheetTableItemGroup* AParent);

  TdxSpreadSheetTableItemGroup* Find(int32_t AIndex, bool ARecursive);
  void DeleteAll();
  void BeginUpdate();
  void EndUpdate();
  // Depth of the subtree: 1 for a group without children.
  int32_t GetDepth() const;
  bool HasOwnItems() const;

 private:
  friend class TdxSpreadSheetTableItemGroups;
  friend class TdxSpreadSheetTableItems;
  TdxSpreadSheetTableItemGroupState SaveState() const;
  void RestoreChildren(const TdxSpreadSheetTableItemGroupState& AState);
  TdxSpreadSheetTableItemGroups& Groups() const;
  TdxSpreadSheetTableItemGroup(TdxSpreadSheetTableItems* AOwner, TdxSpreadSheetTableItemGroup* AParent,
                               int32_t AStartIndex, int32_t AFinishIndex);
  static std::unique_ptr<TdxSpreadSheetTableItemGroup> CreateChild(TdxSpreadSheetTableItemGroup* AParent,
                                                                   int32_t AStartIndex, int32_t AFinishIndex);
  void Changed();
  void ApplyChanges();
  void Validate(bool ARecursive = false);
  void SortChildren();
  void AttachChild(std::unique_ptr<TdxSpreadSheetTableItemGroup> AChild);
  std::unique_ptr<TdxSpreadSheetTableItemGroup> DetachChild(TdxSpreadSheetTableItemGroup* AChild);
  bool CanChangeExpandedState() const;
  void SetItemsVisible(int32_t AStart, int32_t AFinish, bool AVisible);
  void ExpandOwnItems();
  void Collapse();
  int32_t MaxIndex() const;
  void ClampRange(int32_t& AStart, int32_t& AFinish) const;

  int32_t FFinishIndex;
  bool FHasChanges = false;
  int32_t FLockCount = 0;
  TdxSpreadSheetTableItems* FOwner;       // not owned
  TdxSpreadSheetTableItemGroup* FParent;  // not owned; none for the root
  int32_t FStartIndex;
  std::vector<std::unique_ptr<TdxSpreadSheetTableItemGroup>> FChildren;
  int32_t FChildrenLockCount = 0;
  bool FCollapsedByUser = false;
};

// The outline tree of a row or column list.
class TdxSpreadSheetTableItemGroups {
 public:
  explicit TdxSpreadSheetTableItemGroups(TdxSpreadSheetTableItems* AOwner);
  ~TdxSpreadSheetTableItemGroups();

  TdxSpreadSheetTableItemGroup* Add(int32_t AIndex);
  void Add(int32_t AStartIndex, int32_t AFinishIndex);
  void Delete(int32_t AStartIndex, int32_t AFinishIndex);
  void DeleteAll() { FRoot->DeleteAll(); }
  void ExpandToLevel(int32_t ALevel);
  TdxSpreadSheetTableItemGroup* Find(int32_t AIndex, bool ARecursive = true) {
    return FRoot->Find(AIndex, ARecursive);
  }
  int32_t Count() const { return FRoot->Count(); }
  TdxSpreadSheetTableItemGroup* Items(int32_t AIndex) const { return FRoot->GetItem(AIndex); }
  TdxSpreadSheetTableItemGroup& Root() const { return *FRoot; }
  void BeginUpdate() { FRoot->BeginUpdate(); }
  void EndUpdate() { FRoot->EndUpdate(); }
  TdxSpreadSheetTableItemGroupExpandButtonPosition ExpandButtonPosition() const {
    return FExpandButtonPosition;
  }
  void SetExpandButtonPosition(TdxSpreadSheetTableItemGroupExpandButtonPosition AValue);
  // The deepest level in use (0 without groups).
  int32_t GetMaxLevel() const;

  // The whole tree as values, and back (the root's range included).
  TdxSpreadSheetTableItemGroupState SaveState() const;
  void RestoreState(const TdxSpreadSheetTableItemGroupState& AState);
  // Runs one change of the tree as an undo step of AActionClass, the tree recorded first; a
  // change that fails puts the tree back as it was and raises on. Nested changes join the
  // outermost one.
  void Change(TdxSpreadSheetHistoryActionClass AActionClass, const std::function<void()>& ABody);

 private:
  void AddCore(int32_t AStartIndex, int32_t AFinishIndex);
  void DeleteCore(int32_t AStartIndex, int32_t AFinishIndex);
  void ExpandToLevelCore(int32_t ALevel);

  TdxSpreadSheetTableItems* FOwner;  // not owned
  TdxSpreadSheetTableItemGroupExpandButtonPosition FExpandButtonPosition =
      TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupFinish;
  std::unique_ptr<TdxSpreadSheetTableItemGroup> FRoot;
  int32_t FChangeDepth = 0;
};
