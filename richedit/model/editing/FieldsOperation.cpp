/*
 * Decides how a run range must grow so as not to split fields, then copies the fields inside it to
 * another piece table. A caller widens the range with RecalculateRunInfo, copies the runs, and
 * then calls Execute, which needs the target runs in place, and finally UpdateCopiedFields.
 * Execute leaves its result in FUpdateFieldsParameters, and UpdateCopiedFields reads it to delete
 * and update copies. Run ranges here include both end runs.
 */
#include "richedit/model/editing/FieldsOperation.h"

#include <algorithm>

#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/FieldHistoryItems.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Range tests

bool TdxFieldsOperation::IsEntireFieldAffected(const TdxRunInfo& ARunInfo, const TdxField& AField) {
  // With code 4..6 and result 7..9, the range must reach from 4 or lower to 9 or higher; 5..9 is
  // not enough.
  return AField.Code().Start() >= ARunInfo.NormalizedStart().RunIndex() &&
         ARunInfo.NormalizedEnd().RunIndex() >= AField.Result().End();
}

bool TdxFieldsOperation::IsFieldCodeTextAffectedOnly(const TdxRunInfo& ARunInfo, const TdxField& AField) {
  // Both comparisons are strict, so neither code mark may be in the range: for code 4..6 only 5..5
  // qualifies.
  return AField.Code().Start() < ARunInfo.NormalizedStart().RunIndex() &&
         ARunInfo.NormalizedEnd().RunIndex() < AField.Code().End();
}

bool TdxFieldsOperation::IsFieldResultTextAffectedOnly(const TdxRunInfo& ARunInfo, const TdxField& AField) {
  // The result end mark is excluded: for result 7..9 the range must lie within 7..8.
  return ARunInfo.NormalizedStart().RunIndex() >= AField.Result().Start() &&
         ARunInfo.NormalizedEnd().RunIndex() < AField.Result().End();
}

bool TdxFieldsOperation::IsEntireFieldResultAffected(const TdxRunInfo& ARunInfo, const TdxField& AField) {
  if (AField.IsCodeView()) return false;
  // An empty result holds just its end mark, so start equals end and the answer is false. For
  // result 7..9 only the exact range 7..8 matches.
  return AField.Result().End() - 1 >= AField.Result().Start() &&
         AField.Result().Start() == ARunInfo.NormalizedStart().RunIndex() &&
         AField.Result().End() == ARunInfo.NormalizedEnd().RunIndex() + 1;
}

void TdxFieldsOperation::EnsureIntervalContainsField(TdxRunInfo& AInterval, const TdxField& AField) {
  const TdxDocumentModelPosition first =
      TdxDocumentModelPosition::FromRunStart(AInterval.Start().PieceTable(), AField.FirstRunIndex());
  // Each end moves outward only, so a range already wider than the field stays as it is.
  if (first.LogPosition() < AInterval.Start().LogPosition()) AInterval.Start().CopyFrom(first);
  const TdxDocumentModelPosition last =
      TdxDocumentModelPosition::FromRunStart(AInterval.End().PieceTable(), AField.LastRunIndex());
  if (AInterval.End().LogPosition() < last.LogPosition()) AInterval.End().CopyFrom(last);
}

// Copying fields

TdxCopyFieldsOperation::TdxCopyFieldsOperation(TdxSimplePieceTable* ASourcePieceTable,
                                               TdxSimplePieceTable* ATargetPieceTable)
    : FSourcePieceTable(ASourcePieceTable), FTargetPieceTable(ATargetPieceTable) {}

TdxCustomDocumentModel* TdxCopyFieldsOperation::SourceModel() const {
  return FSourcePieceTable->DocumentModel();
}
TdxCustomDocumentModel* TdxCopyFieldsOperation::TargetModel() const {
  return FTargetPieceTable->DocumentModel();
}

bool TdxCopyFieldsOperation::ShouldEnsureIntervalContainsField(const TdxRunInfo& ARunInfo,
                                                               const TdxField& AField) const {
  if (IsEntireFieldAffected(ARunInfo, AField) || IsFieldCodeTextAffectedOnly(ARunInfo, AField)) return false;
  // By default a range of exactly the whole result, 7..8 in result 7..9, pulls in the field, while
  // 7..7 stays plain text.
  return !(IsFieldResultTextAffectedOnly(ARunInfo, AField) &&
           (FAllowCopyWholeFieldResult || !IsEntireFieldResultAffected(ARunInfo, AField)));
}

void TdxCopyFieldsOperation::RecalculateRunInfo(TdxRunInfo& ARunInfo) const {
  const int32_t runCount = FSourcePieceTable->Runs()->Count();
  // Both indices are read into the list before the loop, so widening the range does not change
  // which runs are looked up. The walk up the parents tests each outer field against the range as
  // already widened.
  for (const int32_t runIndex : {ARunInfo.End().RunIndex(), ARunInfo.Start().RunIndex()}) {
    if (runIndex < 0 || runIndex >= runCount)
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"runIndex", runIndex);
    for (TdxField* field = FSourcePieceTable->FindFieldByRunIndex(runIndex); field; field = field->Parent())
      if (ShouldEnsureIntervalContainsField(ARunInfo, *field)) EnsureIntervalContainsField(ARunInfo, *field);
  }
}

void TdxCopyFieldsOperation::Execute(const TdxRunInfo& ARunInfo, int32_t ARunIndex) {
  // Cleared first, so an execution that raises or finds no field leaves nothing for
  // UpdateCopiedFields to act on.
  FUpdateFieldsParameters.reset();
  const int32_t start = ARunInfo.NormalizedStart().RunIndex();
  const int32_t end = ARunInfo.NormalizedEnd().RunIndex();
  if (start < 0 || start >= FSourcePieceTable->Runs()->Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"runInfo", start);
  if (end >= FSourcePieceTable->Runs()->Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"runInfo", end);
  // The whole copied span must fit: source 10..14 placed at 3 needs runs 3..7 in the target. The
  // sum is 64-bit so that a large index cannot overflow.
  if (ARunIndex < 0 || static_cast<int64_t>(ARunIndex) + (end - start) >= FTargetPieceTable->Runs()->Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"runIndex", ARunIndex);

  const TdxFieldCollectionBase& sourceFields = FSourcePieceTable->Fields();
  std::vector<TdxField*> entire;
  for (int32_t i = 0; i < sourceFields.Count(); ++i) {
    TdxField* field = sourceFields[i];
    // Kept in collection order, which the copies follow when they are inserted.
    if (field->FirstRunIndex() >= start && field->LastRunIndex() <= end) entire.push_back(field);
  }
  if (entire.empty()) return;

  // The copies sit on the target's runs; marks of another kind there mean the runs were not
  // copied as the fields say, and nothing is added.
  const int32_t shift = ARunIndex - start;
  // All copies are made and checked before the first is inserted, so a mismatch raises with the
  // target's fields untouched.
  std::vector<std::unique_ptr<TdxField>> copies;
  const TdxTextRunCollection& targetRuns = *FTargetPieceTable->Runs();
  for (TdxField* field : entire) {
    std::unique_ptr<TdxField> copy = field->CloneToNewPieceTable(FTargetPieceTable);
    // With source start 10 and target start 3 the shift is -7, so code 11..13 becomes 4..6.
    copy->Code().ShiftRunIndex(shift);
    copy->Result().ShiftRunIndex(shift);
    if (!dynamic_cast<const TdxFieldCodeStartRun*>(targetRuns.GetItem(copy->Code().Start())) ||
        !dynamic_cast<const TdxFieldCodeEndRun*>(targetRuns.GetItem(copy->Code().End())) ||
        !dynamic_cast<const TdxFieldResultEndRun*>(targetRuns.GetItem(copy->Result().End())))
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"runIndex", ARunIndex);
    copies.push_back(std::move(copy));
  }

  TdxFieldCollectionBase& targetFields = FTargetPieceTable->Fields();
  // Looked up before the insertions, as afterwards the search could find one of the copies.
  const int32_t outerIndex = FTargetPieceTable->FindFieldIndexByRunIndex(ARunIndex);
  TdxField* outer = outerIndex >= 0 ? targetFields[outerIndex] : nullptr;
  // A parent copied along is replaced by its copy; a missing parent, or one reaching outside the
  // range, gives way to the target field around the insertion. This is a loop of its own because
  // the next one empties the pointers it reads.
  for (size_t k = 0; k < copies.size(); ++k) {
    const auto parent = std::find(entire.begin(), entire.end(), entire[k]->Parent());
    copies[k]->SetParent(parent != entire.end() ? copies[static_cast<size_t>(parent - entire.begin())].get()
                                                : outer);
  }
  // Copies go before the enclosing field and before fields ending at or after ARunIndex. With
  // outer at 5, field 4 ending at run 20, field 3 at run 8 and ARunIndex 12, the index steps back
  // to 4. Without an enclosing field the complement is the insertion point.
  int32_t index = outerIndex;
  if (index < 0) {
    index = ~index;
  } else {
    while (index > 0 && targetFields[index - 1]->LastRunIndex() >= ARunIndex) --index;
  }

  auto parameters = std::make_unique<TdxUpdateFieldsParameters>();
  parameters->Parent = outer;
  const bool hyperlinksAllowed = TargetModel()->DocumentCapabilities()->HyperlinksAllowed();
  for (size_t k = 0; k < copies.size(); ++k, ++index) {
    TdxField* copy = copies[k].get();
    auto item = std::make_unique<TdxInsertFieldHistoryItem>(FTargetPieceTable);
    item->SetInsertedField(std::move(copies[k]));
    item->SetInsertedFieldIndex(index);
    // Must precede the hyperlink step, as the insertion is what gives the copy its index. Later
    // copies go in behind it and leave that index unchanged.
    TargetModel()->AddAndExecuteHistoryItem(std::move(item));
    parameters->Fields.push_back(copy);
    TdxHyperlinkInfo* info = nullptr;
    // Hyperlink data is keyed by field index, the source's for reading and the copy's for writing.
    if (!FSourcePieceTable->HyperlinkInfos().TryGetHyperlinkInfo(entire[k]->Index(), info)) continue;
    if (hyperlinksAllowed)
      FTargetPieceTable->InsertHyperlinkInfo(copy->Index(), *info);
    else
      parameters->FieldsToDelete.push_back(copy);
  }
  // Published only after every copy is in, so an error midway leaves no partial list.
  FUpdateFieldsParameters = std::move(parameters);
}

void TdxCopyFieldsOperation::UpdateCopiedFields() {
  if (!FUpdateFieldsParameters) return;
  std::vector<TdxField*>& fields = FUpdateFieldsParameters->Fields;
  std::vector<TdxField*>& toDelete = FUpdateFieldsParameters->FieldsToDelete;
  for (auto it = toDelete.rbegin(); it != toDelete.rend(); ++it) {
    // The pointer leaves the update list before the field is deleted, so the updater below never
    // receives it.
    fields.erase(std::remove(fields.begin(), fields.end(), *it), fields.end());
    FTargetPieceTable->DeleteFieldWithoutResult(*it);
  }
  // Emptied so that a second call does not delete the same fields again.
  toDelete.clear();
  // Tested after the deletions: suppressing updates does not keep copies that lost their
  // hyperlink.
  if (FSuppressFieldsUpdate || fields.empty()) return;
  // The target's field updater updates the copies; a document without a field engine keeps
  // their results.
  if (auto* target = dynamic_cast<TdxPieceTable*>(FTargetPieceTable)) {
    target->FieldUpdater()->UpdateFields(fields, FUpdateFieldsParameters->Parent, FUpdateFieldOperationType);
  } else if (const std::shared_ptr<IdxFieldCalculatorService> service =
                 TargetModel()->GetService<IdxFieldCalculatorService>()) {
    service->UpdateFields(*FTargetPieceTable, fields, FUpdateFieldsParameters->Parent,
                          FUpdateFieldOperationType);
  }
}
