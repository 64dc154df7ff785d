#include "richedit/model/document/Field.h"

#include "platform/core/Format.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/FieldHistoryItems.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Run intervals

bool TdxFieldRunInterval::Contains(const TdxField& AField) const {
  return AField.FirstRunIndex() >= FStart && AField.LastRunIndex() <= FEnd;
}

String TdxFieldRunInterval::GetText(const TdxSimplePieceTable& APieceTable) const {
  String result;
  for (int32_t i = FStart; i <= FEnd; ++i) result += APieceTable.GetRunPlainText(i);
  return result;
}

void TdxFieldRunInterval::SetInterval(int32_t AStart, int32_t AEnd) {
  if (AStart < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"start", AStart);
  if (AEnd < 0 || AEnd < AStart) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"end", AEnd);
  FStart = AStart;
  FEnd = AEnd;
}

void TdxFieldRunInterval::ShiftRunIndex(int32_t AOffset) {
  if (static_cast<int64_t>(FStart) + AOffset < 0)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"offset", AOffset);
  FStart += AOffset;
  FEnd += AOffset;
}

void TdxFieldRunInterval::ShiftEndRunIndex(int32_t AOffset) {
  if (static_cast<int64_t>(FEnd) + AOffset < FStart)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"offset", AOffset);
  FEnd += AOffset;
}

// Field

TdxField::TdxField(TdxCustomPieceTable* APieceTable, int32_t AIndex)
    : FPieceTable(APieceTable), FIndex(AIndex) {}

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

void TdxFieldCollectionBase::Add(std::unique_ptr<TdxField> AItem) {
  ClearCounters();
  FInnerList.Add(std::move(AItem));
}

void TdxFieldCollectionBase::Insert(int32_t AIndex, std::unique_ptr<TdxField> AItem) {
  ClearCounters();
  FInnerList.Insert(AIndex, std::move(AItem));
}

void TdxFieldCollectionBase::RemoveAt(int32_t AIndex) {
  ClearCounters();
  FInnerList.Delete(AIndex);
}

bool TdxFieldCollectionBase::Remove(const TdxField* AItem) {
  ClearCounters();
  const int32_t index = IndexOf(AItem);
  if (index < 0) return false;
  FInnerList.Delete(index);
  return true;
}

std::unique_ptr<TdxField> TdxFieldCollectionBase::ExtractAt(int32_t AIndex) {
  ClearCounters();
  return FInnerList.Extract(AIndex);
}

std::unique_ptr<TdxField> TdxFieldCollectionBase::Extract(const TdxField* AItem) {
  ClearCounters();
  const int32_t index = IndexOf(AItem);
  return index < 0 ? nullptr : FInnerList.Extract(index);
}

void TdxFieldCollectionBase::SetItem(int32_t AIndex, std::unique_ptr<TdxField> AItem) {
  ClearCounters();
  FInnerList.Set(AIndex, std::move(AItem));
}

void TdxFieldCollectionBase::Clear() {
  ClearCounters();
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
