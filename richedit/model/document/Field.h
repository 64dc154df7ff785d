#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/OwningPtrList.h"
#include "platform/core/String.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxSimplePieceTable;

// A closed interval of run indices of one piece table: the code or the result of a field.
class TdxFieldRunInterval {
 public:
  TdxFieldRunInterval() = default;
  TdxFieldRunInterval(int32_t AStart, int32_t AEnd) : FStart(AStart), FEnd(AEnd) {}

  int32_t Start() const { return FStart; }
  int32_t End() const { return FEnd; }
  void CopyFrom(const TdxFieldRunInterval& ASource) {
    FStart = ASource.FStart;
    FEnd = ASource.FEnd;
  }
  std::unique_ptr<TdxFieldRunInterval> Clone() const {
    return std::make_unique<TdxFieldRunInterval>(FStart, FEnd);
  }
  bool Contains(int32_t ARunIndex) const { return FStart <= ARunIndex && ARunIndex <= FEnd; }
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
  int32_t FStart = -1;
  int32_t FEnd = -1;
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
  void SetIsCodeView(bool AValue) { SetBit(CodeViewBit, AValue); }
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
  void SetParent(TdxField* AValue) { FParent = AValue; }
  int32_t Index() const { return FIndex; }
  void SetIndex(int32_t AValue) { FIndex = AValue; }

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

 private:
  static constexpr uint8_t CodeViewBit = 1;
  static constexpr uint8_t LockedBit = 2;
  void SetBit(uint8_t ABit, bool AValue) {
    FBitProperties =
        AValue ? static_cast<uint8_t>(FBitProperties | ABit) : static_cast<uint8_t>(FBitProperties & ~ABit);
  }

  TdxFieldRunInterval FCode;
  TdxFieldRunInterval FResult;
  TdxCustomPieceTable* FPieceTable;  // not owned
  uint8_t FBitProperties = 0;
  TdxField* FParent = nullptr;  // not owned
  int32_t FIndex;
  bool FDisableUpdate = false;
  bool FHideByParent = false;
};

// The fields of a piece table ordered by last run index, so that nested fields come before
// the fields that hold them. Owns its fields. Indices outside the list raise
// "List index out of bounds (%d)".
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
  int32_t IndexOf(const TdxField* AItem) const;
  bool Contains(const TdxField* AItem) const { return IndexOf(AItem) >= 0; }
  void ForEach(const std::function<void(TdxField*)>& AAction) const;
  // The first index at or after AIndex whose field has no parent; -1 when none.
  int32_t LookupParentFieldIndex(int32_t AIndex) const;
  // The first field whose last run index is at or above ARunIndex, by halving: its index when
  // that last run index equals ARunIndex, the complement of the first such index otherwise.
  int32_t BinarySearch(int32_t ARunIndex) const;

 private:
  platform::OwningPtrList<TdxField> FInnerList;
};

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
