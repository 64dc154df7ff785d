#include "richedit/model/document/Field.h"

#include <algorithm>
#include <limits>

#include "platform/core/Format.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/FieldHistoryItems.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Run intervals

bool TdxFieldRunInterval::Contains(const TdxField& AField) const {
  return AField.FirstRunIndex() >= Start() && AField.LastRunIndex() <= End();
}

String TdxFieldRunInterval::GetText(const TdxSimplePieceTable& APieceTable) const {
  String result;
  for (int32_t i = Start(); i <= End(); ++i) result += APieceTable.GetRunPlainText(i);
  return result;
}

void TdxFieldRunInterval::Changed() {
  if (FOwner && FOwner->FCollection) FOwner->FCollection->FieldBoundsChanged(*FOwner);
}

void TdxFieldRunInterval::CopyFrom(const TdxFieldRunInterval& ASource) {
  const int32_t start = ASource.Start();
  const int32_t end = ASource.End();
  Settle();
  FStart = start;
  FEnd = end;
  Changed();
}

void TdxFieldRunInterval::SetInterval(int32_t AStart, int32_t AEnd) {
  if (AStart < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"start", AStart);
  if (AEnd < 0 || AEnd < AStart) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"end", AEnd);
  Settle();
  FStart = AStart;
  FEnd = AEnd;
  Changed();
}

void TdxFieldRunInterval::ShiftRunIndex(int32_t AOffset) {
  Settle();
  if (static_cast<int64_t>(FStart) + AOffset < 0)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"offset", AOffset);
  FStart += AOffset;
  FEnd += AOffset;
  Changed();
}

void TdxFieldRunInterval::ShiftEndRunIndex(int32_t AOffset) {
  Settle();
  if (static_cast<int64_t>(FEnd) + AOffset < FStart)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"offset", AOffset);
  FEnd += AOffset;
  Changed();
}

// Field

TdxField::TdxField(TdxCustomPieceTable* APieceTable, int32_t AIndex)
    : FPieceTable(APieceTable), FIndex(AIndex) {
  FCode.FOwner = this;
  FResult.FOwner = this;
}

TdxField::~TdxField() = default;

TdxCustomDocumentModel* TdxField::DocumentModel() const {
  return FPieceTable ? FPieceTable->DocumentModel() : nullptr;
}

void TdxField::SetDisableUpdate(bool AValue) {
  if (AValue == FDisableUpdate) return;
  if (FIndex < 0 || !FPieceTable) {
    FDisableUpdate = AValue;
    return;
  }
  TdxCustomDocumentModel* model = DocumentModel();
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(FPieceTable);
  model->RunInUpdate([&] {
    model->AddAndExecuteHistoryItem(std::make_unique<TdxDisableUpdateChangedHistoryItem>(pieceTable, FIndex));
  });
}

TdxField* TdxField::GetTopLevelParent() {
  TdxField* result = this;
  while (result->FParent) result = result->FParent;
  return result;
}

int32_t TdxField::GetResultLength(const TdxSimplePieceTable& APieceTable) const {
  int64_t result = 0;
  for (int32_t i = FResult.Start(); i < FResult.End(); ++i)
    result += APieceTable.Runs()->GetItem(i)->Length();
  return static_cast<int32_t>(result);
}

void TdxField::CopyFrom(const TdxField& ASource) {
  FCode.CopyFrom(ASource.FCode);
  FResult.CopyFrom(ASource.FResult);
  FBitProperties = ASource.FBitProperties;
  FDisableUpdate = ASource.FDisableUpdate;
  FHideByParent = ASource.FHideByParent;
}

std::unique_ptr<TdxField> TdxField::CloneToNewPieceTable(TdxCustomPieceTable* APieceTable) const {
  auto result = std::make_unique<TdxField>(APieceTable, -1);
  result->CopyFrom(*this);
  return result;
}

String TdxField::ToString() const {
  return platform::Format(u"Field %d [%d..%d, %d..%d]",
                          {FIndex, FCode.Start(), FCode.End(), FResult.Start(), FResult.End()});
}

// Collection

TdxFieldCollectionBase::TdxFieldCollectionBase(TdxCustomPieceTable*) {}

void TdxFieldCollectionBase::Adopt(TdxField* AItem) {
  if (!AItem) return;
  AItem->SettleRunIndices();  // from a collection it was in before
  AItem->FCollection = this;
  AItem->FShiftSlot = -1;
  AItem->FAppliedShift = 0;
  AItem->FSettledGeneration = FShiftGeneration;
}

void TdxFieldCollectionBase::Release(TdxField* AItem) {
  if (!AItem) return;
  AItem->SettleRunIndices();
  AItem->FCollection = nullptr;
  AItem->FShiftSlot = -1;
  AItem->FAppliedShift = 0;
}

void TdxFieldCollectionBase::Add(std::unique_ptr<TdxField> AItem) {
  ClearCounters();
  SettleRunShifts();
  Adopt(AItem.get());
  FInnerList.Add(std::move(AItem));
}

void TdxFieldCollectionBase::Insert(int32_t AIndex, std::unique_ptr<TdxField> AItem) {
  ClearCounters();
  SettleRunShifts();
  TdxField* item = AItem.get();
  FInnerList.Insert(AIndex, std::move(AItem));
  Adopt(item);
}

void TdxFieldCollectionBase::RemoveAt(int32_t AIndex) {
  ClearCounters();
  SettleRunShifts();
  FInnerList.Delete(AIndex);
}

bool TdxFieldCollectionBase::Remove(const TdxField* AItem) {
  ClearCounters();
  const int32_t index = IndexOf(AItem);
  if (index < 0) return false;
  SettleRunShifts();
  FInnerList.Delete(index);
  return true;
}

std::unique_ptr<TdxField> TdxFieldCollectionBase::ExtractAt(int32_t AIndex) {
  ClearCounters();
  SettleRunShifts();
  std::unique_ptr<TdxField> result = FInnerList.Extract(AIndex);
  Release(result.get());
  return result;
}

std::unique_ptr<TdxField> TdxFieldCollectionBase::Extract(const TdxField* AItem) {
  ClearCounters();
  const int32_t index = IndexOf(AItem);
  return index < 0 ? nullptr : ExtractAt(index);
}

void TdxFieldCollectionBase::SetItem(int32_t AIndex, std::unique_ptr<TdxField> AItem) {
  ClearCounters();
  SettleRunShifts();
  TdxField* item = AItem.get();
  FInnerList.Set(AIndex, std::move(AItem));
  Adopt(item);
}

void TdxFieldCollectionBase::Clear() {
  ClearCounters();
  SettleRunShifts();
  FInnerList.Clear();
}

int32_t TdxFieldCollectionBase::IndexOf(const TdxField* AItem) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FInnerList.Get(i) == AItem) return i;
  return -1;
}

void TdxFieldCollectionBase::ForEach(const std::function<void(TdxField*)>& AAction) const {
  for (int32_t i = 0; i < Count(); ++i) AAction(FInnerList.Get(i));
}

int32_t TdxFieldCollectionBase::LookupParentFieldIndex(int32_t AIndex) const {
  for (int32_t i = std::max(AIndex, 0); i < Count(); ++i)
    if (!FInnerList.Get(i)->Parent()) return i;
  return -1;
}

int32_t TdxFieldCollectionBase::BinarySearch(int32_t ARunIndex) const {
  const TdxFieldRunIndexComparable comparable(ARunIndex);
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t order = comparable.CompareTo(*FInnerList.Get(middle));
    if (order == 0) return middle;
    if (order < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return ~low;
}

// Noted run shifts

void TdxFieldCollectionBase::SetRunShiftsDeferrable(bool AValue) {
  if (!AValue) SettleRunShifts();
  FRunShiftsDeferrable = AValue;
}

void TdxFieldCollectionBase::SettleRunShifts() {
  if (FShiftTreeSize == 0) return;
  // The tree goes: push every node's shift down to the leaves once (each leaf then holds the
  // whole shift noted for its field) instead of summing each field's way to the root.
  for (size_t node = 1; node < static_cast<size_t>(FShiftTreeSize); ++node) {
    FShiftAdd[2 * node] += FShiftAdd[node];
    FShiftAdd[2 * node + 1] += FShiftAdd[node];
  }
  for (int32_t i = 0; i < FShiftTreeCount; ++i) {
    TdxField* field = FInnerList.Get(i);
    const auto delta =
        static_cast<int32_t>(FShiftAdd[static_cast<size_t>(FShiftTreeSize + i)] - field->FAppliedShift);
    for (TdxFieldRunInterval* interval : {&field->FCode, &field->FResult}) {
      interval->FStart += delta;
      interval->FEnd += delta;
    }
    field->FSettledGeneration = FShiftGeneration;
    field->FShiftSlot = -1;
    field->FAppliedShift = 0;
  }
  FShiftTreeSize = 0;
  FShiftTreeCount = 0;
  FShiftAdd.clear();
  FLeastStart.clear();
}

void TdxFieldCollectionBase::BuildShiftTree() {
  constexpr int64_t none = std::numeric_limits<int64_t>::max() / 4;
  const int32_t count = Count();
  int32_t size = 1;
  while (size < count) size *= 2;
  FShiftTreeSize = size;
  FShiftTreeCount = count;
  FShiftAdd.assign(static_cast<size_t>(2) * size, 0);
  FLeastStart.assign(static_cast<size_t>(2) * size, none);
  for (int32_t i = 0; i < count; ++i) {
    TdxField* field = FInnerList.Get(i);
    field->SettleRunIndices();
    field->FShiftSlot = i;
    field->FAppliedShift = 0;
    field->FSettledGeneration = FShiftGeneration;
    FLeastStart[static_cast<size_t>(size + i)] = field->FCode.FStart;
  }
  for (int32_t node = size - 1; node >= 1; --node)
    FLeastStart[static_cast<size_t>(node)] =
        std::min(FLeastStart[static_cast<size_t>(2 * node)], FLeastStart[static_cast<size_t>(2 * node + 1)]);
}

int64_t TdxFieldCollectionBase::NotedShift(int32_t ASlot) const {
  int64_t result = 0;
  for (size_t node = static_cast<size_t>(FShiftTreeSize + ASlot); node >= 1; node /= 2)
    result += FShiftAdd[node];
  return result;
}

void TdxFieldCollectionBase::SettleField(const TdxField& AField) const {
  AField.FSettledGeneration = FShiftGeneration;
  if (FShiftTreeSize == 0 || AField.FShiftSlot < 0) return;
  const int64_t noted = NotedShift(AField.FShiftSlot);
  const auto delta = static_cast<int32_t>(noted - AField.FAppliedShift);
  AField.FAppliedShift = noted;
  if (delta == 0) return;
  for (const TdxFieldRunInterval* interval : {&AField.FCode, &AField.FResult}) {
    interval->FStart += delta;
    interval->FEnd += delta;
  }
}

void TdxFieldCollectionBase::UpdateLeastStart(int32_t ASlot) {
  const TdxField& field = *FInnerList.Get(ASlot);
  size_t node = static_cast<size_t>(FShiftTreeSize + ASlot);
  // The leaf holds the start as its bounds stand less what they took of the noted shifts, plus
  // what is noted at the leaf itself: its ancestors add the rest.
  FLeastStart[node] = field.FCode.FStart - field.FAppliedShift + FShiftAdd[node];
  for (node /= 2; node >= 1; node /= 2)
    FLeastStart[node] = std::min(FLeastStart[2 * node], FLeastStart[2 * node + 1]) + FShiftAdd[node];
}

void TdxFieldCollectionBase::FieldBoundsChanged(const TdxField& AField) {
  if (FShiftTreeSize == 0 || AField.FShiftSlot < 0) return;
  UpdateLeastStart(AField.FShiftSlot);
}

void TdxFieldCollectionBase::AddShiftFrom(int32_t ANode, int32_t ALow, int32_t AHigh, int32_t AFrom,
                                          int64_t ADelta) {
  if (AHigh <= AFrom) return;
  const auto node = static_cast<size_t>(ANode);
  if (ALow >= AFrom) {
    FShiftAdd[node] += ADelta;
    FLeastStart[node] += ADelta;
    return;
  }
  const int32_t middle = ALow + (AHigh - ALow) / 2;
  AddShiftFrom(2 * ANode, ALow, middle, AFrom, ADelta);
  AddShiftFrom(2 * ANode + 1, middle, AHigh, AFrom, ADelta);
  FLeastStart[node] = std::min(FLeastStart[2 * node], FLeastStart[2 * node + 1]) + FShiftAdd[node];
}

void TdxFieldCollectionBase::CollectStartsBelow(int32_t ANode, int32_t ALow, int32_t AHigh, int32_t AFrom,
                                                int64_t AAbove, int32_t ARunIndex,
                                                std::vector<int32_t>& ASlots) const {
  if (AHigh <= AFrom || ALow >= FShiftTreeCount) return;
  const auto node = static_cast<size_t>(ANode);
  if (FLeastStart[node] + AAbove >= ARunIndex) return;
  if (AHigh - ALow == 1) {
    ASlots.push_back(ALow);
    return;
  }
  const int32_t middle = ALow + (AHigh - ALow) / 2;
  const int64_t above = AAbove + FShiftAdd[node];
  CollectStartsBelow(2 * ANode, ALow, middle, AFrom, above, ARunIndex, ASlots);
  CollectStartsBelow(2 * ANode + 1, middle, AHigh, AFrom, above, ARunIndex, ASlots);
}

bool TdxFieldCollectionBase::ShiftRunIndices(int32_t AFrom, int32_t ARunIndex, int32_t ADelta) {
  bool codeHeldRun = false;
  if (AFrom < 0 || AFrom >= Count()) return false;
  if (!FRunShiftsDeferrable || (FShiftTreeSize == 0 && Count() - AFrom <= FFewestFieldsToDefer)) {
    for (int32_t i = AFrom; i < Count(); ++i) {
      TdxField* field = FInnerList.Get(i);
      if (field->Code().Start() < ARunIndex && ARunIndex <= field->Code().End()) {
        field->Code().ShiftEndRunIndex(ADelta);
        field->Result().ShiftRunIndex(ADelta);
        codeHeldRun = true;
      } else if (field->Result().Contains(ARunIndex)) {
        field->Result().ShiftEndRunIndex(ADelta);
      } else {
        field->Code().ShiftRunIndex(ADelta);
        field->Result().ShiftRunIndex(ADelta);
      }
    }
    return codeHeldRun;
  }
  if (FShiftTreeSize == 0) BuildShiftTree();
  // Every field from AFrom on ends at or after the run, so those that start before it hold it.
  std::vector<int32_t> holding;
  CollectStartsBelow(1, 0, FShiftTreeSize, AFrom, 0, ARunIndex, holding);
  enum class THeld : uint8_t { Code, Result, Neither };
  std::vector<THeld> held;
  held.reserve(holding.size());
  for (const int32_t slot : holding) {
    const TdxField& field = *FInnerList.Get(slot);
    field.SettleRunIndices();
    const TdxFieldRunInterval& code = field.FCode;
    const TdxFieldRunInterval& result = field.FResult;
    if (code.FStart < ARunIndex && ARunIndex <= code.FEnd)
      held.push_back(THeld::Code);
    else if (result.FStart <= ARunIndex && ARunIndex <= result.FEnd)
      held.push_back(THeld::Result);
    else
      held.push_back(THeld::Neither);
  }
  AddShiftFrom(1, 0, FShiftTreeSize, AFrom, ADelta);
  ++FShiftGeneration;
  // The fields that hold the run took the whole shift with the rest; give back what stays.
  for (size_t k = 0; k < holding.size(); ++k) {
    if (held[k] == THeld::Neither) continue;
    const TdxField& field = *FInnerList.Get(holding[k]);
    field.SettleRunIndices();
    field.FCode.FStart -= ADelta;
    if (held[k] == THeld::Result) {
      field.FCode.FEnd -= ADelta;
      field.FResult.FStart -= ADelta;
    } else {
      codeHeldRun = true;
    }
    UpdateLeastStart(holding[k]);
  }
  return codeHeldRun;
}
