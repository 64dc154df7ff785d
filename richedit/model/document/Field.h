#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/GapOwningPtrList.h"
#include "platform/core/String.h"
#include "richedit/model/utils/ObjectSerial.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxFieldCollectionBase;
class TdxSimplePieceTable;

// A closed interval of run indices of one piece table: the code or the result of a field.
// The code and result of a field in a collection may hold shifts the collection noted for
// them (see TdxFieldCollectionBase::ShiftRunIndices); every read and change takes them first, and
// a copy is a plain interval holding the bounds as they are.
class TdxFieldRunInterval {
 public:
  TdxFieldRunInterval() = default;
  TdxFieldRunInterval(int32_t AStart, int32_t AEnd) : FStart(AStart), FEnd(AEnd) {}
  TdxFieldRunInterval(const TdxFieldRunInterval& ASource) : FStart(ASource.Start()), FEnd(ASource.End()) {}
  TdxFieldRunInterval& operator=(const TdxFieldRunInterval& ASource) {
    if (this != &ASource) CopyFrom(ASource);
    return *this;
  }

  int32_t Start() const {
    Settle();
    return FStart;
  }
  int32_t End() const {
    Settle();
    return FEnd;
  }
  void CopyFrom(const TdxFieldRunInterval& ASource);
  std::unique_ptr<TdxFieldRunInterval> Clone() const {
    return std::make_unique<TdxFieldRunInterval>(Start(), End());
  }
  bool Contains(int32_t ARunIndex) const { return Start() <= ARunIndex && ARunIndex <= End(); }
  bool Contains(const class TdxField& AField) const;
  // The plain text of the runs of the interval, marks included.
  String GetText(const TdxSimplePieceTable& APieceTable) const;
  // Negative bounds and an end before the start raise the invalid-value error.
  void SetInterval(int32_t AStart, int32_t AEnd);
  // Both bounds; a start moved below 0 raises the error naming "offset".
  void ShiftRunIndex(int32_t AOffset);
  // The end only; an end moved before the start raises the error naming "offset".
  void ShiftEndRunIndex(int32_t AOffset);

 private:
  friend class TdxField;
  friend class TdxFieldCollectionBase;
  inline void Settle() const;
  // Tells the owning field's collection that the bounds were set directly.
  void Changed();

  // Mutable: taking noted shifts changes how the bounds are stored, not what they are.
  mutable int32_t FStart = -1;
  mutable int32_t FEnd = -1;
  const class TdxField* FOwner = nullptr;  // the field this is the code or result of; not owned
};

// A field of a piece table: the code interval runs from the code start mark to the code end
// mark, the result interval from the run after the code end mark to the result end mark.
class TdxField {
 public:
  TdxField(TdxCustomPieceTable* APieceTable, int32_t AIndex = -1);
  ~TdxField();
  TdxField(const TdxField&) = delete;
  TdxField& operator=(const TdxField&) = delete;

  TdxFieldRunInterval& Code() { return FCode; }
  const TdxFieldRunInterval& Code() const { return FCode; }
  TdxFieldRunInterval& Result() { return FResult; }
  const TdxFieldRunInterval& Result() const { return FResult; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  TdxCustomDocumentModel* DocumentModel() const;
  bool IsCodeView() const { return (FBitProperties & CodeViewBit) != 0; }
  inline void SetIsCodeView(bool AValue);
  bool Locked() const { return (FBitProperties & LockedBit) != 0; }
  void SetLocked(bool AValue) { SetBit(LockedBit, AValue); }
  bool DisableUpdate() const { return FDisableUpdate; }
  // Undoable for a field of a collection (a history item inside a document update); a field
  // outside any collection just takes the value.
  void SetDisableUpdate(bool AValue);
  void ToggleDisableUpdate() { FDisableUpdate = !FDisableUpdate; }
  bool HideByParent() const { return FHideByParent; }
  void SetHideByParent(bool AValue) { FHideByParent = AValue; }
  int32_t FirstRunIndex() const { return FCode.Start(); }
  int32_t LastRunIndex() const { return FResult.End(); }
  TdxField* Parent() const { return FParent; }
  inline void SetParent(TdxField* AValue);
  // The widest part of a field around this one that holds it and is not shown (the code of a
  // field that shows its result, or the result of one that shows its code); null when every field
  // around shows the part that holds this one. Kept on each field until the fields of its
  // collection next change, so that the layout asking for every field of a chain nested thousands
  // deep walks the chain once, not once for each field on it.
  const TdxFieldRunInterval* PartHidingField() const;
  // The field's place in its collection (worked out from the collection's tree, so that a field
  // inserted in front does not renumber every field behind it); outside a collection, the index
  // it was given.
  inline int32_t Index() const;
  // Taken only outside a collection: inside one the place is the index.
  void SetIndex(int32_t AValue) {
    if (!FCollection) FIndex = AValue;
  }

  // Strict: a field does not contain itself nor a field that starts or ends with it.
  bool ContainsField(const TdxField& AField) const {
    return FirstRunIndex() < AField.FirstRunIndex() && AField.LastRunIndex() < LastRunIndex();
  }
  bool Inside(const TdxField& AField) const { return AField.ContainsField(*this); }
  TdxField* GetTopLevelParent();
  // The length of the result text without the result end mark.
  int32_t GetResultLength(const TdxSimplePieceTable& APieceTable) const;
  // Intervals, flags, disable-update and hide-by-parent; not the parent, index or piece table.
  void CopyFrom(const TdxField& ASource);
  std::unique_ptr<TdxField> Clone() const { return CloneToNewPieceTable(FPieceTable); }
  std::unique_ptr<TdxField> CloneToNewPieceTable(TdxCustomPieceTable* APieceTable) const;
  String ToString() const;
  // Tells this field from another made later at its address (utils/ObjectSerial.h).
  uint64_t Serial() const { return FSerial; }

 private:
  static constexpr uint8_t CodeViewBit = 1;
  uint64_t FSerial = NextModelObjectSerial();
  static constexpr uint8_t LockedBit = 2;
  void SetBit(uint8_t ABit, bool AValue) {
    FBitProperties =
        AValue ? static_cast<uint8_t>(FBitProperties | ABit) : static_cast<uint8_t>(FBitProperties & ~ABit);
  }

  friend class TdxFieldRunInterval;
  friend class TdxFieldCollectionBase;
  // Takes the shifts its collection noted for it since it last took them.
  inline void SettleRunIndices() const;

  TdxFieldRunInterval FCode;
  TdxFieldRunInterval FResult;
  TdxCustomPieceTable* FPieceTable;               // not owned
  TdxFieldCollectionBase* FCollection = nullptr;  // the collection that holds it; not owned
  // The field's node in its collection's tree (see TdxFieldCollectionBase): children and parent,
  // the number of fields in its subtree, its heap priority, the shifts noted for its whole subtree
  // and not yet passed down (one for every bound, and besides it one for the code start and one
  // for the code end and result start, so that the fields holding an edit keep what stays), the
  // least and greatest bounds in the subtree (holding those shifts but not its ancestors'), and
  // the collection's shift generation its bounds were last brought up to.
  mutable TdxField* FTreeLeft = nullptr;
  mutable TdxField* FTreeRight = nullptr;
  mutable TdxField* FTreeUp = nullptr;
  mutable int64_t FTreeShift = 0;
  mutable int64_t FTreeStartShift = 0;
  mutable int64_t FTreeMiddleShift = 0;
  mutable int64_t FTreeLeastStart = 0;
  mutable int64_t FTreeGreatestStart = 0;
  mutable int64_t FTreeLeastCodeEnd = 0;
  mutable int64_t FTreeGreatestCodeEnd = 0;
  mutable int64_t FTreeLeastResultStart = 0;
  mutable int64_t FTreeGreatestResultStart = 0;
  mutable int64_t FTreeLeastResultEnd = 0;
  mutable uint64_t FSettledGeneration = 0;
  // Its place in the collection as last worked out, and the collection's order generation then;
  // outside a collection the index it was given.
  mutable uint64_t FIndexGeneration = 0;
  mutable int32_t FIndex;
  // The part PartHidingField found, and the collection's nesting generation then.
  mutable const TdxFieldRunInterval* FHidingPart = nullptr;
  mutable uint64_t FHidingGeneration = 0;
  int32_t FTreeSize = 1;
  uint32_t FTreePriority = 0;
  uint8_t FBitProperties = 0;
  TdxField* FParent = nullptr;  // not owned
  bool FDisableUpdate = false;
  bool FHideByParent = false;
};

// The fields of a piece table ordered by last run index, so that nested fields come before
// the fields that hold them. Owns its fields. Indices outside the list raise
// "List index out of bounds (%d)".
//
// Beside the list, the fields form a tree over the same order (a treap whose nodes are the fields
// themselves, counted per subtree), so that a field's index, a search by run index, a shift of
// every field behind an edit and a field taken in or let go each cost a logarithm of the number
// of fields: a field inserted in front renumbers nothing and brings no other field up to date.
class TdxFieldCollectionBase {
 public:
  explicit TdxFieldCollectionBase(TdxCustomPieceTable* APieceTable);
  virtual ~TdxFieldCollectionBase() = default;
  TdxFieldCollectionBase(const TdxFieldCollectionBase&) = delete;
  TdxFieldCollectionBase& operator=(const TdxFieldCollectionBase&) = delete;

  int32_t Count() const { return FInnerList.Count(); }
  TdxField* First() const { return FInnerList.First(); }
  TdxField* Last() const { return FInnerList.Last(); }
  TdxField* GetItem(int32_t AIndex) const { return FInnerList.Get(AIndex); }
  TdxField* operator[](int32_t AIndex) const { return GetItem(AIndex); }
  // Counters cached from field codes (sequence numbers) go stale with every change.
  virtual void ClearCounters() {}

  void Add(std::unique_ptr<TdxField> AItem);
  void Insert(int32_t AIndex, std::unique_ptr<TdxField> AItem);
  void RemoveAt(int32_t AIndex);
  bool Remove(const TdxField* AItem);
  std::unique_ptr<TdxField> ExtractAt(int32_t AIndex);
  std::unique_ptr<TdxField> Extract(const TdxField* AItem);
  void SetItem(int32_t AIndex, std::unique_ptr<TdxField> AItem);
  void Clear();
  // AItem is a live field (of any collection or none) or null: its place is read from the field.
  int32_t IndexOf(const TdxField* AItem) const;
  // Any pointer, a field already destroyed included (callers keep fields they do not own and ask
  // whether they are still here): compared with the members, never read.
  bool Contains(const TdxField* AItem) const;
  void ForEach(const std::function<void(TdxField*)>& AAction) const;
  // The first index at or after AIndex whose field has no parent; -1 when none.
  int32_t LookupParentFieldIndex(int32_t AIndex) const;
  // The first field whose last run index is at or above ARunIndex: its index when that last run
  // index equals ARunIndex, the complement of the first such index otherwise.
  int32_t BinarySearch(int32_t ARunIndex) const;
  // The fields from index AFrom on whose code starts before ARunIndex, in the collection's order:
  // behind the first field that ends at or after a run, those are the fields that hold it, so
  // there are as many as fields nest there.
  std::vector<TdxField*> FieldsStartingBefore(int32_t AFrom, int32_t ARunIndex) const;
  // The first index at or after AFrom whose field's code starts at or before ARunIndex; -1 when
  // there is none. With AFrom the first field that ends at or after the run, that is the
  // innermost field holding it: the fields there that start no later than the run hold it, and
  // nested fields come before those holding them. Found down the tree by its least starts, so
  // it costs a logarithm of the number of fields however deep they nest.
  int32_t FirstStartingAtOrBefore(int32_t AFrom, int32_t ARunIndex) const;

  // Moves the fields from AFrom on (the first field whose last run index is at or after
  // ARunIndex) for ADelta runs inserted or removed at ARunIndex: a field that starts at or after
  // the run moves whole; one whose code holds the run keeps its start; one whose result holds it
  // keeps all but its end. A typed word would otherwise visit every field behind it, and a run
  // inserted deep in nested fields every field that holds it. Instead the shift is noted in the
  // tree on whole subtrees whose fields all move one of these three ways (told by the subtree's
  // least and greatest bounds), and only the fields of mixed subtrees along the way move at once;
  // a field takes what is noted above it when its bounds are next read or changed, so one edit
  // costs a logarithm of the number of fields times the number of alternations between fields
  // that hold the run and fields that do not (one stretch for a chain of nested fields).
  // Answers whether a field's code held the run.
  bool ShiftRunIndices(int32_t AFrom, int32_t ARunIndex, int32_t ADelta);
  // Whether shifts are noted at all; with false every field moves at once (tests compare both ways
  // on twin documents).
  bool RunShiftsDeferrable() const { return FRunShiftsDeferrable; }
  void SetRunShiftsDeferrable(bool AValue);
  // An edit with at most this many fields behind it moves them at once rather than noting the
  // shift; tests set 0 so that every edit notes its shift, or small values to mix both ways.
  int32_t FewestFieldsToDefer() const { return FFewestFieldsToDefer; }
  void SetFewestFieldsToDefer(int32_t AValue) { FFewestFieldsToDefer = AValue < 0 ? 0 : AValue; }
  // Brings every field up to date.
  void SettleRunShifts();
  // Whether a shift is noted that some field has not taken yet.
  bool HoldsRunShifts() const { return FShiftedNodes > 0; }
  // Between these, bounds set on many fields (a pass that sets every field anew) leave the tree's
  // least starts to be worked out once at the end instead of after every change.
  void BeginBoundsUpdate() { ++FBoundsUpdateDepth; }
  void EndBoundsUpdate();

 private:
  friend class TdxField;
  friend class TdxFieldRunInterval;
  static int32_t SizeOf(const TdxField* ANode) { return ANode ? ANode->FTreeSize : 0; }
  static int64_t LeastStartOf(const TdxField* ANode);
  void SettleField(const TdxField& AField) const;
  int32_t IndexOfMember(const TdxField& AField) const;
  void FieldBoundsChanged(const TdxField& AField);
  // The tree's steps: a shift noted for a whole subtree, passed down one level, the counts and
  // least start of a node made again from its children.
  static bool HoldsShift(const TdxField& ANode) {
    return ANode.FTreeShift != 0 || ANode.FTreeStartShift != 0 || ANode.FTreeMiddleShift != 0;
  }
  // ADelta for every bound of the subtree, AStartDelta more for code starts, AMiddleDelta more for
  // code ends and result starts.
  void NoteShift(const TdxField* ANode, int64_t ADelta, int64_t AStartDelta = 0,
                 int64_t AMiddleDelta = 0) const;
  // Moves a field's own bounds as NoteShift notes them for a subtree.
  static void MoveBounds(const TdxField& ANode, int64_t ADelta, int64_t AStartDelta, int64_t AMiddleDelta);
  void PassDown(const TdxField& ANode) const;
  void PassDownFromRoot(const TdxField& ANode) const;
  void SettleSubtree(const TdxField* ANode) const;
  static void Recount(TdxField& ANode);
  static void RecountUpwards(TdxField* ANode);
  void RecountSubtree(TdxField* ANode);
  void Split(TdxField* ANode, int32_t ACount, TdxField*& ALeft, TdxField*& ARight);
  TdxField* Merge(TdxField* ALeft, TdxField* ARight);
  void ShiftFrom(TdxField* ANode, int32_t ABase, int32_t AFrom, int32_t ARunIndex, int32_t ADelta,
                 bool& ACodeHeldRun);
  void CollectStartsBefore(const TdxField* ANode, int32_t ABase, int64_t AAbove, int32_t AFrom,
                           int32_t ARunIndex, std::vector<TdxField*>& AResult) const;
  int32_t FindStartAtOrBefore(const TdxField* ANode, int32_t ABase, int64_t AAbove, int32_t AFrom,
                              int32_t ARunIndex) const;
  // Takes a field into the tree at AIndex (the list holds it already), or lets it go up to date.
  void Adopt(TdxField* AItem, int32_t AIndex);
  void Release(TdxField* AItem);

  // With a gap where the last field came or went: fields inserted one after another at one place
  // (a field at the start, a paste, a reader's nested fields) move only the fields in between.
  platform::GapOwningPtrList<TdxField> FInnerList;
  TdxField* FRoot = nullptr;
  bool FRunShiftsDeferrable = true;
  int32_t FFewestFieldsToDefer = 64;
  int32_t FBoundsUpdateDepth = 0;
  bool FLeastStartsStale = false;
  mutable int32_t FShiftedNodes = 0;  // nodes holding a noted shift they did not pass down
  uint64_t FShiftGeneration = 1;      // grows with every noted shift
  uint64_t FOrderGeneration = 1;      // grows with every field taken in or let go
  // Grows with every change that may move a field into another part of the fields around it, or
  // change the part they show: fields taken in or let go, bounds set or shifted, parents, views.
  uint64_t FNestingGeneration = 1;
  uint64_t FPrioritySeed = 0;
};

void TdxField::SetIsCodeView(bool AValue) {
  SetBit(CodeViewBit, AValue);
  if (FCollection) ++FCollection->FNestingGeneration;
}

void TdxField::SetParent(TdxField* AValue) {
  FParent = AValue;
  if (FCollection) ++FCollection->FNestingGeneration;
}

void TdxField::SettleRunIndices() const {
  if (FCollection && FSettledGeneration != FCollection->FShiftGeneration) FCollection->SettleField(*this);
}

int32_t TdxField::Index() const {
  return FCollection && FIndexGeneration != FCollection->FOrderGeneration ? FCollection->IndexOfMember(*this)
                                                                          : FIndex;
}

void TdxFieldRunInterval::Settle() const {
  if (FOwner) FOwner->SettleRunIndices();
}

// The order of the run-index search of the field collection.
class TdxFieldRunIndexComparable {
 public:
  explicit TdxFieldRunIndexComparable(int32_t ARunIndex) : FRunIndex(ARunIndex) {}
  int32_t RunIndex() const { return FRunIndex; }
  int32_t CompareTo(const TdxField& AField) const {
    if (AField.LastRunIndex() < FRunIndex) return -1;
    return AField.LastRunIndex() == FRunIndex ? 0 : 1;
  }

 private:
  int32_t FRunIndex;
};
