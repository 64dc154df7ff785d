// The fields and hyperlinks of the simple piece table.

#include <algorithm>
#include <climits>

#include "platform/core/TryFinally.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/FieldHistoryItems.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ReplaceRunCharacterStylePropertiesModifier.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
// The first field that ends at or after the run: every field before it ends before the run, so
// it can neither hold nor lie inside a field that starts there. The scans for a new field's place
// and children start there instead of at the front, so adding fields to a long document stays
// linear.
int32_t FirstFieldEndingAtOrAfter(const TdxFieldCollectionBase& AFields, int32_t ARunIndex) {
  const int32_t found = AFields.BinarySearch(ARunIndex);
  return found >= 0 ? found : ~found;
}

// Moves the code and result bounds of the fields from AFrom on as AMoved says; the collection's
// counters are cleared, since the fields' run indices changed.
template <typename TMove>
void MoveFieldIntervals(TdxFieldCollectionBase& AFields, int32_t AFrom, const TMove& AMoved) {
  AFields.SettleRunShifts();  // every field is set anew below: no noted shift is worth keeping
  AFields.BeginBoundsUpdate();
  platform::TryFinally(
      [&] {
        for (int32_t i = AFrom; i < AFields.Count(); ++i) {
          TdxField* field = AFields[i];
          const TdxFieldRunInterval code = field->Code();
          const TdxFieldRunInterval result = field->Result();
          field->Code().SetInterval(AMoved(code.Start()), AMoved(code.End()));
          field->Result().SetInterval(AMoved(result.Start()), AMoved(result.End()));
        }
      },
      [&] { AFields.EndBoundsUpdate(); });
  AFields.ClearCounters();
}
}  // namespace

// Lookup

int32_t TdxSimplePieceTable::FindFieldIndexByRunIndexCore(int32_t ARunIndex) const {
  const int32_t found = Fields().BinarySearch(ARunIndex);
  if (found >= 0) return found;
  const int32_t insertIndex = ~found;
  return insertIndex < Fields().Count() ? insertIndex : ~Fields().Count();
}

int32_t TdxSimplePieceTable::FindFieldIndexByRunIndex(int32_t ARunIndex,
                                                      const TdxFieldPredicate& APredicate) const {
  const int32_t core = FindFieldIndexByRunIndexCore(ARunIndex);
  if (core < 0) return core;
  // Not up the parents of the field found first: in front of a field nested deep, that field is
  // the innermost one, and the walk up to the field holding the run would cross every level.
  const int32_t innermost = Fields().FirstStartingAtOrBefore(core, ARunIndex);
  if (innermost < 0) return ~core;
  if (!APredicate) return innermost;
  for (TdxField* field = Fields()[innermost]; field; field = field->Parent())
    if (APredicate(*field)) return field->Index();
  return ~core;
}

TdxField* TdxSimplePieceTable::FindFieldByRunIndex(int32_t ARunIndex) const {
  const int32_t index = FindFieldIndexByRunIndex(ARunIndex);
  return index < 0 ? nullptr : Fields()[index];
}

TdxField* TdxSimplePieceTable::GetHyperlinkField(int32_t ARunIndex) const {
  TdxField* field = FindFieldByRunIndex(ARunIndex);
  return field && IsHyperlinkField(field) ? field : nullptr;
}

bool TdxSimplePieceTable::IsHyperlinkField(const TdxField* AField) const {
  return AField && FHyperlinkInfos->IsHyperlink(AField->Index());
}

const TdxHyperlinkInfo& TdxSimplePieceTable::GetHyperlinkInfo(const TdxField& AField) const {
  TdxHyperlinkInfo* info = nullptr;
  return FHyperlinkInfos->TryGetHyperlinkInfo(AField.Index(), info) ? *info : TdxHyperlinkInfo::Empty();
}

std::vector<TdxField*> TdxSimplePieceTable::GetHyperlinkFields(int32_t AStart, int32_t AEnd) const {
  std::vector<TdxField*> result;
  const TdxFieldPredicate isHyperlink = [this](const TdxField& AField) { return IsHyperlinkField(&AField); };
  int32_t first = FindFieldIndexByRunIndex(AStart, isHyperlink);
  if (first < 0) first = ~first;
  if (first >= Fields().Count()) return result;
  int32_t last = FindFieldIndexByRunIndex(AEnd, isHyperlink);
  if (last < 0) last = ~last - 1;
  last = std::min(last, Fields().Count() - 1);
  for (int32_t i = first; i <= last; ++i)
    if (IsHyperlinkField(Fields()[i])) result.push_back(Fields()[i]);
  return result;
}

// The collection is sorted by the fields' ends, so the fields inside another stand just before it:
// the walk goes back from the last field ending inside AField and jumps over each child's own
// fields. A chain of thousands of nested fields, each added around the ones before (as a reader
// closes them, innermost first), costs one child a field instead of every field inside it.
std::vector<int32_t> TdxSimplePieceTable::GetChildFieldIndexes(const TdxField& AField) const {
  const TdxFieldCollectionBase& fields = Fields();
  const int32_t from = FirstFieldEndingAtOrAfter(fields, AField.FirstRunIndex());
  std::vector<int32_t> result;
  for (int32_t i = FirstFieldEndingAtOrAfter(fields, AField.LastRunIndex()) - 1; i >= from;) {
    const TdxField* field = fields[i];
    if (field->FirstRunIndex() <= AField.FirstRunIndex()) {
      --i;
      continue;
    }
    result.push_back(i);
    i = std::min(i, FirstFieldEndingAtOrAfter(fields, field->FirstRunIndex())) - 1;
  }
  std::reverse(result.begin(), result.end());
  return result;
}

int32_t TdxSimplePieceTable::GetInsertIndex(const TdxField& AField) const {
  for (int32_t i = FirstFieldEndingAtOrAfter(Fields(), AField.FirstRunIndex()); i < Fields().Count(); ++i) {
    const TdxField* field = Fields()[i];
    if (field->FirstRunIndex() >= AField.FirstRunIndex()) return ~i;
    if (field->LastRunIndex() > AField.LastRunIndex()) return i;
  }
  return ~Fields().Count();
}

std::unique_ptr<TdxRunInfo> TdxSimplePieceTable::GetFieldResultRunInfo(const TdxField& AField) const {
  auto* self = const_cast<TdxSimplePieceTable*>(this);
  auto result = std::make_unique<TdxRunInfo>(self);
  result->Start().CopyFrom(TdxDocumentModelPosition::FromRunStart(self, AField.Result().Start()));
  const int32_t lastResultRun = AField.Result().End() - 1;
  result->End().CopyFrom(TdxDocumentModelPosition::FromRunStart(self, lastResultRun));
  result->End().SetLogPosition(result->End().LogPosition() + Runs()->GetItem(lastResultRun)->Length() - 1);
  return result;
}

std::unique_ptr<TdxRunInfo> TdxSimplePieceTable::GetFieldRunInfo(const TdxField& AField) const {
  auto* self = const_cast<TdxSimplePieceTable*>(this);
  auto result = std::make_unique<TdxRunInfo>(self);
  result->Start().CopyFrom(TdxDocumentModelPosition::FromRunStart(self, AField.FirstRunIndex()));
  result->End().CopyFrom(TdxDocumentModelPosition::FromRunStart(self, AField.LastRunIndex()));
  return result;
}

TdxField* TdxSimplePieceTable::CheckField(TdxField* AField) const {
  if (!AField) TdxRichEditExceptions::RaiseInvalidObjectValue(u"field", nullptr);
  const int32_t index = AField->Index();
  if (AField->PieceTable() != this || index < 0 || index >= Fields().Count() || Fields()[index] != AField)
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"field", AField);
  return AField;
}

// Interval upkeep

void TdxSimplePieceTable::ShiftFieldRunIndices(int32_t ARunIndex, int32_t ADelta) {
  TdxFieldCollectionBase& fields = Fields();
  if (fields.Count() == 0 || fields.Last()->LastRunIndex() < ARunIndex) return;
  int32_t from = fields.BinarySearch(ARunIndex);
  if (from < 0) from = ~from;
  if (fields.ShiftRunIndices(from, ARunIndex, ADelta)) fields.ClearCounters();
}

void TdxSimplePieceTable::BeginDeferredFieldRemovals(int32_t AFirstRunIndex, int32_t ALastRunIndex) {
  Fields();  // whatever else is noted is numbered otherwise
  FDeferringFieldRemovals = true;
  FDeferredFieldRemovalFirst = AFirstRunIndex;
  FDeferredFieldRemovalLast = ALastRunIndex;
  FDeferredFieldRemovals = 0;
}

void TdxSimplePieceTable::EndDeferredFieldRemovals() {
  ApplyDeferredFieldRemovals();
  FDeferringFieldRemovals = false;
}

void TdxSimplePieceTable::ApplyDeferredFieldRemovals() const {
  if (FDeferredFieldRemovals <= 0) return;
  const int32_t removed = FDeferredFieldRemovals;
  const int32_t last = FDeferredFieldRemovalLast;
  FDeferredFieldRemovals = 0;
  // What is left of the block stands where it stood, numbered as the fields now are.
  FDeferredFieldRemovalLast -= removed;
  TdxFieldCollectionBase& fields = *FFields;
  if (fields.Count() == 0 || fields.Last()->LastRunIndex() <= last) return;
  int32_t from = fields.BinarySearch(FDeferredFieldRemovalFirst);
  if (from < 0) from = ~from;
  const auto moved = [&](int32_t AIndex) { return AIndex > last ? AIndex - removed : AIndex; };
  MoveFieldIntervals(fields, from, moved);
}

void TdxSimplePieceTable::ShiftFieldRunIndicesForSplitOrJoin(int32_t ARunIndex, int32_t ADelta) {
  ApplyDeferredFieldRemovals();
  if (FDeferredFieldShiftDepth == 0 || FFields->Count() == 0) {
    ShiftFieldRunIndices(ARunIndex, ADelta);
    return;
  }
  if (ADelta > 0) {
    // Only a split behind every noted one can be numbered as before the first: the earlier
    // splits added one run each in front of it, or it falls into the tail the last one left.
    if (!FDeferredFieldJoins.empty() ||
        (!FDeferredFieldSplits.empty() && ARunIndex < FLastFieldSplitTailRunIndex))
      ApplyDeferredFieldRunShifts();
    FDeferredFieldSplits.push_back(ARunIndex - static_cast<int32_t>(FDeferredFieldSplits.size()));
    FLastFieldSplitTailRunIndex = ARunIndex + 1;
  } else {
    // Joins in front of every noted one number their runs as before the first join.
    if (!FDeferredFieldSplits.empty() ||
        (!FDeferredFieldJoins.empty() && ARunIndex >= FDeferredFieldJoins.back()))
      ApplyDeferredFieldRunShifts();
    FDeferredFieldJoins.push_back(ARunIndex);
  }
}

void TdxSimplePieceTable::EndDeferredFieldRunShifts() {
  if (FDeferredFieldShiftDepth <= 0) return;
  if (--FDeferredFieldShiftDepth == 0) ApplyDeferredFieldRunShifts();
}

void TdxSimplePieceTable::ApplyDeferredFieldRunShifts() const {
  if (FDeferredFieldSplits.empty() && FDeferredFieldJoins.empty()) return;
  std::vector<int32_t> splits = std::move(FDeferredFieldSplits);
  std::vector<int32_t> joins = std::move(FDeferredFieldJoins);
  FDeferredFieldSplits.clear();
  FDeferredFieldJoins.clear();
  std::reverse(joins.begin(), joins.end());
  // A split of run r moves every later run one on, a join onto run r every run after r one back;
  // the split run itself stays, and no field mark is ever split or joined (marks are single
  // characters and not plain text). Composed over the series, a run index x moves by the number
  // of noted runs below it.
  const auto moved = [&](int32_t AIndex) {
    if (!splits.empty())
      return AIndex +
             static_cast<int32_t>(std::lower_bound(splits.begin(), splits.end(), AIndex) - splits.begin());
    return AIndex -
           static_cast<int32_t>(std::lower_bound(joins.begin(), joins.end(), AIndex) - joins.begin());
  };
  TdxFieldCollectionBase& fields = *FFields;
  MoveFieldIntervals(fields, 0, moved);
}

void TdxSimplePieceTable::RemoveFieldsWithMarksInRuns(int32_t AFirstRunIndex, int32_t ALastRunIndex) {
  const auto inRange = [&](int32_t ARunIndex) {
    return AFirstRunIndex <= ARunIndex && ARunIndex <= ALastRunIndex;
  };
  // Back to front, so that every field still to be looked at keeps its index.
  for (int32_t i = Fields().Count() - 1; i >= 0; --i) {
    TdxField* field = Fields()[i];
    if (field->LastRunIndex() < AFirstRunIndex) break;
    if (inRange(field->Code().Start()) || inRange(field->Code().End()) || inRange(field->Result().End()))
      RemoveField(field);
  }
}

// Field marks

template <typename TInserter>
int32_t TdxSimplePieceTable::InsertFieldMarkRunCore(Char AMark, int32_t AParagraphIndex, int32_t ALogPosition,
                                                    bool AForceVisible) {
  FTextBuffer.Append(AMark);
  TInserter inserter(this);
  return InsertObjectCore(inserter, AParagraphIndex, ALogPosition, AForceVisible);
}

template <typename TInserter>
int32_t TdxSimplePieceTable::InsertFieldMarkRunCore(Char AMark, TdxInputPosition& APos) {
  const int32_t runIndex =
      InsertFieldMarkRunCore<TInserter>(AMark, InputPositionParagraphIndex(APos), APos.LogPosition(), false);
  Runs()->GetItem(runIndex)->ApplyFormatting(APos, false);
  APos.SetLogPosition(APos.LogPosition() + 1);
  return runIndex;
}

int32_t TdxSimplePieceTable::InsertFieldCodeStartRunCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                         bool AForceVisible) {
  return InsertFieldMarkRunCore<TdxFieldCodeStartRunInserter>(FieldCodeStartMark, AParagraphIndex,
                                                              ALogPosition, AForceVisible);
}

int32_t TdxSimplePieceTable::InsertFieldCodeEndRunCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                       bool AForceVisible) {
  return InsertFieldMarkRunCore<TdxFieldCodeEndRunInserter>(FieldCodeEndMark, AParagraphIndex, ALogPosition,
                                                            AForceVisible);
}

int32_t TdxSimplePieceTable::InsertFieldResultEndRunCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                         bool AForceVisible) {
  return InsertFieldMarkRunCore<TdxFieldResultEndRunInserter>(FieldResultEndMark, AParagraphIndex,
                                                              ALogPosition, AForceVisible);
}

int32_t TdxSimplePieceTable::InsertFieldCodeStartRunCore(TdxInputPosition& APos) {
  return InsertFieldMarkRunCore<TdxFieldCodeStartRunInserter>(FieldCodeStartMark, APos);
}

int32_t TdxSimplePieceTable::InsertFieldCodeEndRunCore(TdxInputPosition& APos) {
  return InsertFieldMarkRunCore<TdxFieldCodeEndRunInserter>(FieldCodeEndMark, APos);
}

int32_t TdxSimplePieceTable::InsertFieldResultEndRunCore(TdxInputPosition& APos) {
  return InsertFieldMarkRunCore<TdxFieldResultEndRunInserter>(FieldResultEndMark, APos);
}

// Field operations

namespace {
void CheckLogRange(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition, int32_t ALength) {
  if (ALogPosition < 0 || ALogPosition > APieceTable.DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ALogPosition);
  if (ALength < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", ALength);
}

// The document's "Hyperlink" character style (the name is matched exactly); -1 when there is
// none or it was deleted.
int32_t HyperlinkStyleIndex(const TdxSimplePieceTable& APieceTable) {
  const TdxCharacterStyleCollection& styles = *APieceTable.SimpleDocumentModel()->CharacterStyles();
  const int32_t index = styles.GetStyleIndexByName(TdxCharacterStyleCollection::HyperlinkStyleName);
  return index >= 0 && !styles.GetItem(index)->Deleted() ? index : -1;
}

int32_t ClampedEnd(int64_t AEnd, int32_t ADocumentEnd) {
  return static_cast<int32_t>(std::min<int64_t>(AEnd, ADocumentEnd));
}

// Fields nest or stay apart: a new field whose marks go before the characters at ACodeStart,
// ACodeEnd and AResultEnd must hold every field it meets whole (in its code or its result) or lie
// whole in one part of it. Marks that would cross a field raise the invalid-value error.
void CheckFieldPlacementIn(const TdxSimplePieceTable& APieceTable, int32_t ACodeStart, int32_t ACodeEnd,
                           int32_t AResultEnd) {
  // The three marks lie in one table cell, or all outside tables: a field cut by a cell's edge
  // would leave marks behind whenever a table command moves or deletes one of its cells.
  const TdxTableCell* cell = APieceTable.GetParagraphTableCell(APieceTable.FindParagraphIndex(ACodeStart));
  for (const int32_t position : {ACodeEnd, AResultEnd})
    if (APieceTable.GetParagraphTableCell(APieceTable.FindParagraphIndex(position)) != cell)
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ACodeStart);
  const TdxFieldCollectionBase& fields = APieceTable.Fields();
  if (fields.Count() == 0) return;
  // Only fields whose runs reach from the run at ACodeStart to the run at AResultEnd can be cut;
  // the others are told apart by run indices alone.
  auto* pieceTable = const_cast<TdxSimplePieceTable*>(&APieceTable);
  const int32_t firstRun =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, ACodeStart).RunIndex();
  const int32_t lastRun =
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, AResultEnd).RunIndex();
  // Those are the fields that end from the first run to the last, and those behind them that
  // start before the last run ends (the fields holding it, as many as nest there).
  const int32_t from = FirstFieldEndingAtOrAfter(fields, firstRun);
  const int32_t to = FirstFieldEndingAtOrAfter(fields, lastRun + 1);
  std::vector<const TdxField*> reaching;
  for (int32_t i = from; i < to; ++i) reaching.push_back(fields[i]);
  for (const TdxField* field : fields.FieldsStartingBefore(to, lastRun + 1)) reaching.push_back(field);
  for (const TdxField* reached : reaching) {
    const TdxField& field = *reached;
    if (field.FirstRunIndex() > lastRun) continue;
    const int32_t start = APieceTable.GetRunLogPosition(field.FirstRunIndex());
    const int32_t codeEnd = APieceTable.GetRunLogPosition(field.Code().End());
    const int32_t end = APieceTable.GetRunLogPosition(field.LastRunIndex());
    // 0 before the field, 1 in its code, 2 in its result, 3 after it.
    const auto part = [&](int32_t APosition) {
      if (APosition <= start) return 0;
      if (APosition <= codeEnd) return 1;
      return APosition <= end ? 2 : 3;
    };
    const int32_t a = part(ACodeStart);
    const int32_t b = part(ACodeEnd);
    const int32_t c = part(AResultEnd);
    const bool apart = a == b && b == c;
    const bool inCode = a == 0 && b == 3;
    const bool inResult = b == 0 && c == 3;
    if (!apart && !inCode && !inResult)
      TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ACodeStart);
  }
}
}  // namespace

TdxField* TdxSimplePieceTable::AddFieldForMarks(int32_t ACodeStart, int32_t ACodeEnd, int32_t AResultEnd) {
  auto item = std::make_unique<TdxAddFieldHistoryItem>(this);
  item->SetCodeStartRunIndex(ACodeStart);
  item->SetCodeEndRunIndex(ACodeEnd);
  item->SetResultEndRunIndex(AResultEnd);
  auto* added =
      static_cast<TdxAddFieldHistoryItem*>(DocumentModel()->AddAndExecuteHistoryItem(std::move(item)));
  return Fields()[added->InsertedFieldIndex()];
}

void TdxSimplePieceTable::CheckFieldPlacement(int32_t ACodeStart, int32_t ACodeEnd,
                                              int32_t AResultEnd) const {
  CheckFieldPlacementIn(*this, ACodeStart, ACodeEnd, AResultEnd);
}

TdxField* TdxSimplePieceTable::CreateField(int32_t ALogPosition, int32_t ALength, bool AForceVisible) {
  TdxPieceTableCreateFieldCommand command(this, ALogPosition, ALength, AForceVisible);
  command.Execute();
  return command.InsertedField();
}

TdxField* TdxSimplePieceTable::CreateFieldWithResult(int32_t AStartCode, int32_t AEndCode,
                                                     int32_t AResultLength, bool AForceVisible) {
  TdxPieceTableCreateFieldWithResultCommand command(this, AStartCode, AEndCode, AResultLength, AForceVisible);
  command.Execute();
  return command.InsertedField();
}

void TdxSimplePieceTable::DeleteFieldWithoutResult(TdxField* AField) {
  TdxPieceTableDeleteFieldWithoutResultCommand(this, AField).Execute();
}

void TdxSimplePieceTable::RemoveField(TdxField* AField) {
  CheckField(AField);
  // In the update bracket, so that a handler of its events that raises meets the removal whole
  // (with its hyperlink address) or not at all.
  DocumentModel()->RunInUpdate([&] {
    TdxHistoryTransaction::Run(DocumentModel()->History(), [&] {
      const int32_t index = AField->Index();
      if (IsHyperlinkField(AField)) RemoveHyperlinkInfo(index);
      auto item = std::make_unique<TdxRemoveFieldHistoryItem>(this);
      item->SetRemovedFieldIndex(index);
      DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
    });
  });
}

void TdxSimplePieceTable::ToggleFieldCodes(TdxField* AField) {
  CheckField(AField);
  DocumentModel()->RunInUpdate([&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxToggleFieldCodesHistoryItem>(this, AField->Index()));
  });
}

void TdxSimplePieceTable::ToggleAllFieldCodes(bool AShowCodes) {
  DocumentModel()->RunInUpdate([&] {
    for (int32_t i = 0; i < Fields().Count(); ++i)
      if (Fields()[i]->IsCodeView() != AShowCodes) ToggleFieldCodes(Fields()[i]);
  });
}

void TdxSimplePieceTable::ToggleFieldLocked(TdxField* AField) {
  CheckField(AField);
  DocumentModel()->RunInUpdate([&] {
    DocumentModel()->AddAndExecuteHistoryItem(
        std::make_unique<TdxToggleFieldLockedHistoryItem>(this, AField->Index()));
  });
}

void TdxSimplePieceTable::ReplaceFieldCodeText(TdxField* AField, const String& AText) {
  CheckField(AField);
  const bool codeView = AField->IsCodeView();
  AField->SetIsCodeView(true);
  platform::TryFinally(
      [&] {
        const int32_t start = GetRunLogPosition(AField->Code().Start()) + 1;
        ReplaceText(start, GetRunLogPosition(AField->Code().End()) - start, AText);
      },
      [&] { AField->SetIsCodeView(codeView); });
}

void TdxSimplePieceTable::ReplaceFieldResultText(TdxField* AField, const String& AText) {
  CheckField(AField);
  const bool codeView = AField->IsCodeView();
  AField->SetIsCodeView(false);
  platform::TryFinally(
      [&] {
        const int32_t start = GetRunLogPosition(AField->Result().Start());
        ReplaceText(start, GetRunLogPosition(AField->Result().End()) - start, AText);
      },
      [&] { AField->SetIsCodeView(codeView); });
}

// Hyperlinks

TdxField* TdxSimplePieceTable::CreateHyperlink(int32_t APosition, int32_t ALength,
                                               const TdxHyperlinkInfo& AInfo, bool AForceVisible) {
  return DocumentModel()->RunInUpdate([&] {
    TdxField* field = CreateHyperlinkField(APosition, ALength, AInfo, AForceVisible);
    ApplyHyperlinkStyle(field, true);
    ToggleFieldCodes(field);
    return field;
  });
}

TdxField* TdxSimplePieceTable::CreateHyperlinkField(int32_t AStart, int32_t ALength,
                                                    const TdxHyperlinkInfo& AInfo, bool AForceVisible) {
  CheckLogRange(*this, AStart, ALength);
  // Checked before the code text goes in, so that a refused hyperlink leaves no text behind.
  CheckFieldPlacement(AStart, AStart,
                      ClampedEnd(static_cast<int64_t>(AStart) + ALength, DocumentEndLogPosition()));
  const String instruction = TdxHyperlinkInstructionBuilder(AInfo).GetFieldInstruction();
  return TdxHistoryTransaction::Run(DocumentModel()->History(), [&] {
    InsertText(AStart, instruction, AForceVisible);
    TdxField* field = CreateFieldWithResult(AStart, AStart + static_cast<int32_t>(instruction.size()),
                                            ALength, AForceVisible);
    InsertHyperlinkInfo(field->Index(), AInfo);
    return field;
  });
}

TdxHyperlinkInfo* TdxSimplePieceTable::InsertHyperlinkInfo(int32_t AFieldIndex,
                                                           const TdxHyperlinkInfo& AInfo) {
  if (AFieldIndex < 0 || AFieldIndex >= Fields().Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  auto item = std::make_unique<TdxInsertHyperlinkInfoHistoryItem>(this);
  item->SetFieldIndex(AFieldIndex);
  item->SetHyperlinkInfo(AInfo.Clone());
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  return FHyperlinkInfos->GetItem(AFieldIndex);
}

void TdxSimplePieceTable::RemoveHyperlinkInfo(int32_t AFieldIndex) {
  if (!FHyperlinkInfos->IsHyperlink(AFieldIndex))
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  auto item = std::make_unique<TdxDeleteHyperlinkInfoHistoryItem>(this);
  item->SetFieldIndex(AFieldIndex);
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

void TdxSimplePieceTable::ReplaceHyperlinkInfo(int32_t AFieldIndex, const TdxHyperlinkInfo& ANewInfo) {
  if (!FHyperlinkInfos->IsHyperlink(AFieldIndex))
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"fieldIndex", AFieldIndex);
  auto item = std::make_unique<TdxReplaceHyperlinkInfoHistoryItem>(this);
  item->SetFieldIndex(AFieldIndex);
  item->SetNewInfo(ANewInfo.Clone());
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

void TdxSimplePieceTable::UpdateHyperlinkFieldCode(TdxField* AField) {
  CheckField(AField);
  ReplaceFieldCodeText(AField,
                       TdxHyperlinkInstructionBuilder(GetHyperlinkInfo(*AField)).GetFieldInstruction());
}

void TdxSimplePieceTable::ModifyHyperlinkCode(TdxField* AField, const TdxHyperlinkInfo& AInfo) {
  CheckField(AField);
  RunCommand([&] {
    ReplaceHyperlinkInfo(AField->Index(), AInfo);
    UpdateHyperlinkFieldCode(AField);
  });
}

void TdxSimplePieceTable::ModifyHyperlinkResult(TdxField* AField, const String& AResult) {
  CheckField(AField);
  RunCommand([&] {
    ReplaceFieldResultText(AField, AResult);
    if (AResult.empty()) return;
    const int32_t start = GetRunLogPosition(AField->Result().Start());
    std::unique_ptr<TdxRunInfo> info = ObtainAffectedRunInfo(start, static_cast<int32_t>(AResult.size()));
    ApplyHyperlinkStyle(info.get(), true);
  });
}

void TdxSimplePieceTable::DeleteHyperlink(TdxField* AField) {
  if (!IsHyperlinkField(AField)) TdxRichEditExceptions::RaiseInvalidObjectValue(u"AField", AField);
  CheckField(AField);
  DocumentModel()->RunInUpdate([&] {
    std::unique_ptr<TdxMergedCharacterProperties> source =
        Runs()->GetItem(AField->Code().Start())->GetMergedCharacterProperties();
    if (AField->Result().Start() < AField->Result().End())
      ApplyEmptyStyle(*source, *GetFieldResultRunInfo(*AField));
    DeleteFieldWithoutResult(AField);
  });
}

void TdxSimplePieceTable::ApplyHyperlinkStyle(const TdxRunInfo* ARunInfo, bool AApplyDefaultHyperlinkStyle) {
  if (!ARunInfo || ARunInfo->End().LogPosition() < ARunInfo->Start().LogPosition())
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"runInfo", ARunInfo);
  const int32_t styleIndex = HyperlinkStyleIndex(*this);
  if (styleIndex < 0) return;
  TdxRunCharacterStyleKeepOldStylePropertiesModifier modifier(styleIndex, AApplyDefaultHyperlinkStyle);
  ApplyRunModifier(*ARunInfo, modifier);
}

void TdxSimplePieceTable::ApplyHyperlinkStyle(TdxField* AHyperlink, bool AApplyDefaultHyperlinkStyle) {
  CheckField(AHyperlink);
  if (AHyperlink->Result().Start() >= AHyperlink->Result().End()) return;
  ApplyHyperlinkStyle(GetFieldResultRunInfo(*AHyperlink).get(), AApplyDefaultHyperlinkStyle);
}

void TdxSimplePieceTable::ApplyEmptyStyle(const TdxMergedCharacterProperties& ASource,
                                          const TdxRunInfo& ARunInfo) {
  if (ARunInfo.Start().RunIndex() < 0 || ARunInfo.End().RunIndex() < ARunInfo.Start().RunIndex()) return;
  TdxHistoryTransaction::Run(DocumentModel()->History(), [&] {
    const int32_t styleIndex = HyperlinkStyleIndex(*this);
    if (styleIndex >= 0) {
      TdxReplaceRunCharacterStylePropertiesModifier modifier(styleIndex, ASource);
      ApplyRunModifier(ARunInfo, modifier);
    }
    JoinEqualRuns(ARunInfo);
  });
}
