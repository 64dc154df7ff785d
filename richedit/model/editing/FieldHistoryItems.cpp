/*
 * Undoable edits of a piece table's field collection: adding a field over three marks, inserting a
 * prepared one, removing one and flipping a flag. Fields refer to their parents by raw pointer, so
 * an edit that moves a field in or out also rehangs the fields inside it. The collection owns a
 * field while it is in; a removed or undone field passes to its history item, except that
 * TdxAddFieldHistoryItem drops its field on undo and builds a new one on redo. Collection changes
 * are reported through ApplyChanges first, then OnFieldInserted or OnFieldRemoved.
 */
#include "richedit/model/editing/FieldHistoryItems.h"

#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
// A field stands on its three marks; indices from a reader or a copy are checked before a field
// is built on them.
template <typename TRun>
void CheckMark(const TdxSimplePieceTable& APieceTable, const Char* AName, int32_t ARunIndex) {
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  // The range is tested before GetItem, so a bad index ends in the same error as a run of the
  // wrong kind.
  if (ARunIndex < 0 || ARunIndex >= runs.Count() || !dynamic_cast<const TRun*>(runs.GetItem(ARunIndex)))
    TdxRichEditExceptions::RaiseInvalidIntegerValue(AName, ARunIndex);
}

void CheckMarks(const TdxSimplePieceTable& APieceTable, const TdxField& AField) {
  CheckMark<TdxFieldCodeStartRun>(APieceTable, u"codeStartRunIndex", AField.Code().Start());
  CheckMark<TdxFieldCodeEndRun>(APieceTable, u"codeEndRunIndex", AField.Code().End());
  CheckMark<TdxFieldResultEndRun>(APieceTable, u"resultEndRunIndex", AField.Result().End());
  // The result begins on the run right after the code end mark: with code 4..6 it must start at 7.
  if (AField.Result().Start() != AField.Code().End() + 1)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"resultStartRunIndex", AField.Result().Start());
}
}  // namespace

void TdxRichEditFieldHistoryItem::ReparentChildFields(TdxField& AField) {
  TdxFieldCollectionBase& fields = PieceTable()->Fields();
  // Positions are recorded as they stand before AField enters the collection, so they fit again
  // once undo has extracted it.
  FChildFieldIndices = PieceTable()->GetChildFieldIndexes(AField);
  for (const int32_t index : FChildFieldIndices) {
    TdxField* child = fields[index];
    // The test compares with AField's own parent, which must therefore be set before this call.
    if (child->Parent() == AField.Parent()) child->SetParent(&AField);
  }
}

void TdxRichEditFieldHistoryItem::RestoreChildFieldsParent(const TdxField& AField, TdxField* AParent) {
  TdxFieldCollectionBase& fields = PieceTable()->Fields();
  for (const int32_t index : FChildFieldIndices) {
    TdxField* child = fields[index];
    if (child->Parent() == &AField) child->SetParent(AParent);
  }
}

// Adding a field over its marks

void TdxAddFieldHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxFieldCollectionBase& fields = pieceTable->Fields();
  CheckMark<TdxFieldCodeStartRun>(*pieceTable, u"codeStartRunIndex", FCodeStartRunIndex);
  CheckMark<TdxFieldCodeEndRun>(*pieceTable, u"codeEndRunIndex", FCodeEndRunIndex);
  CheckMark<TdxFieldResultEndRun>(*pieceTable, u"resultEndRunIndex", FResultEndRunIndex);
  // The marks must rise strictly, but code and result may be empty: 4, 5, 6 is accepted.
  if (FCodeEndRunIndex <= FCodeStartRunIndex || FResultEndRunIndex <= FCodeEndRunIndex)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"codeEndRunIndex", FCodeEndRunIndex);
  auto field = std::make_unique<TdxField>(pieceTable, -1);
  field->SetIsCodeView(true);
  // Marks 4, 6 and 9 give code 4..6 and result 7..9; both intervals include their end marks.
  field->Code().SetInterval(FCodeStartRunIndex, FCodeEndRunIndex);
  field->Result().SetInterval(FCodeEndRunIndex + 1, FResultEndRunIndex);
  const int32_t found = pieceTable->GetInsertIndex(*field);
  int32_t index;
  // A found index names the enclosing field: the new one takes its place and pushes it up by one.
  // Otherwise the value is the complement of the insertion point, so -3 means 2.
  if (found >= 0) {
    field->SetParent(fields[found]);
    index = found;
  } else {
    index = ~found;
    // The parent holds the fields the new one will hold too: the walk up starts from the last of
    // its children, not from the innermost field inside it.
    const std::vector<int32_t> children = pieceTable->GetChildFieldIndexes(*field);
    TdxField* candidate = !children.empty()        ? fields[children.back()]
                          : index < fields.Count() ? fields[index]
                                                   : nullptr;
    while (candidate && !candidate->ContainsField(*field)) candidate = candidate->Parent();
    field->SetParent(candidate);
  }
  ReparentChildFields(*field);
  // Nested fields stand before the field around them, so the new one goes right behind its last
  // child.
  if (!ChildFieldIndices().empty()) index = ChildFieldIndices().back() + 1;
  field->SetIndex(index);
  // The raw pointer is taken first because the move into the collection empties the unique_ptr.
  TdxField* added = field.get();
  fields.Insert(index, std::move(field));
  FInsertedFieldIndex = index;
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::Fields, added->FirstRunIndex(), added->LastRunIndex());
  pieceTable->OnFieldInserted(pieceTable, index);
}

void TdxAddFieldHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  // The field dies at the end of this method, so its children must be rehung before then or they
  // would point to a freed parent.
  std::unique_ptr<TdxField> field = pieceTable->Fields().ExtractAt(FInsertedFieldIndex);
  RestoreChildFieldsParent(*field, field->Parent());
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::Fields, 0, 0);
  pieceTable->OnFieldRemoved(pieceTable, FInsertedFieldIndex);
}

// Inserting a prepared field

void TdxInsertFieldHistoryItem::SetInsertedField(std::unique_ptr<TdxField> AValue) {
  FOwnedField = std::move(AValue);
  // This pointer still reaches the field after InsertCore has moved ownership to the collection.
  FInsertedField = FOwnedField.get();
}

void TdxInsertFieldHistoryItem::InsertCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  if (!FInsertedField) TdxRichEditExceptions::RaiseInvalidObjectValue(u"insertedField", nullptr);
  CheckMarks(*pieceTable, *FInsertedField);
  // An index equal to the count is valid and appends. All checks come before the insertion, so a
  // raised error leaves the collection as it was.
  if (FInsertedFieldIndex < 0 || FInsertedFieldIndex > pieceTable->Fields().Count())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"insertedFieldIndex", FInsertedFieldIndex);
  FInsertedField->SetIndex(FInsertedFieldIndex);
  pieceTable->Fields().Insert(FInsertedFieldIndex, std::move(FOwnedField));
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::Fields, FInsertedField->FirstRunIndex(),
                           FInsertedField->LastRunIndex());
  pieceTable->OnFieldInserted(pieceTable, FInsertedFieldIndex);
}

void TdxInsertFieldHistoryItem::Execute() { InsertCore(); }

void TdxInsertFieldHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  // Looked up while the field is not in the collection yet.
  FInsertedField->SetParent(pieceTable->FindFieldByRunIndex(FInsertedField->FirstRunIndex()));
  // Needs the parent found just above, and must run before InsertCore, while the recorded indices
  // do not yet count this field.
  ReparentChildFields(*FInsertedField);
  InsertCore();
  // Puts back the flag that UndoCore saved.
  FInsertedField->SetDisableUpdate(FDisableUpdate);
}

void TdxInsertFieldHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  FDisableUpdate = FInsertedField->DisableUpdate();
  FOwnedField = pieceTable->Fields().ExtractAt(FInsertedFieldIndex);
  FParentBeforeUndo = FInsertedField->Parent();
  // The parent is read before it is cleared below, since the children go back to it.
  RestoreChildFieldsParent(*FInsertedField, FParentBeforeUndo);
  FInsertedField->SetParent(nullptr);
  FInsertedField->SetIndex(-1);
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::Fields, 0, 0);
  pieceTable->OnFieldRemoved(pieceTable, FInsertedFieldIndex);
}

// Removing a field object

void TdxRemoveFieldHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxFieldCollectionBase& fields = pieceTable->Fields();
  FDeletedField = fields.ExtractAt(FRemovedFieldIndex);
  // Child pointers are gathered anew on each redo, because a redone TdxAddFieldHistoryItem creates
  // a different object.
  FChildFields.clear();
  // Only lower indices are searched, as nested fields precede their parent. The removed field
  // keeps its own parent link, so undo has only the children to rehang.
  for (int32_t i = FRemovedFieldIndex - 1; i >= 0; --i) {
    TdxField* field = fields[i];
    if (field->Parent() != FDeletedField.get()) continue;
    FChildFields.push_back(field);
    field->SetParent(FDeletedField->Parent());
  }
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::Fields, 0, 0);
  pieceTable->OnFieldRemoved(pieceTable, FRemovedFieldIndex);
}

void TdxRemoveFieldHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxField* field = FDeletedField.get();
  field->SetIndex(FRemovedFieldIndex);
  pieceTable->Fields().Insert(FRemovedFieldIndex, std::move(FDeletedField));
  for (TdxField* child : FChildFields) child->SetParent(field);
  FChildFields.clear();
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::Fields, field->FirstRunIndex(), field->LastRunIndex());
  pieceTable->OnFieldInserted(pieceTable, FRemovedFieldIndex);
}

// Flags

TdxField& TdxToggleFieldFlagHistoryItemBase::Field() const { return *PieceTable()->Fields()[FFieldIndex]; }

void TdxToggleFieldCodesHistoryItem::Toggle() {
  TdxField& field = Field();
  // A flip is its own inverse, which lets undo and redo share this method.
  field.SetIsCodeView(!field.IsCodeView());
  PieceTable()->ApplyChanges(TdxDocumentModelChangeType::ToggleFieldCodes, field.FirstRunIndex(),
                             field.LastRunIndex());
}

void TdxToggleFieldLockedHistoryItem::Toggle() {
  TdxField& field = Field();
  field.SetLocked(!field.Locked());
  PieceTable()->ApplyChanges(TdxDocumentModelChangeType::ToggleFieldLocked, field.FirstRunIndex(),
                             field.LastRunIndex());
}
