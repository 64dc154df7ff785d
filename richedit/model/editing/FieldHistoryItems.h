#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/document/Field.h"
#include "richedit/model/editing/RichEditHistoryItem.h"

// The base of the items that put a field into the collection: the fields it took as children.
class TdxRichEditFieldHistoryItem : public TdxRichEditHistoryItem {
 public:
  using TdxRichEditHistoryItem::TdxRichEditHistoryItem;
  const std::vector<int32_t>& ChildFieldIndices() const { return FChildFieldIndices; }

 protected:
  // The fields inside AField that hung on AField's parent now hang on AField; deeper
  // descendants keep their parents.
  void ReparentChildFields(TdxField& AField);
  // The recorded children of AField go back to AParent.
  void RestoreChildFieldsParent(const TdxField& AField, TdxField* AParent);

 private:
  std::vector<int32_t> FChildFieldIndices;
};

// Builds the field of three freshly inserted mark runs; undo takes it out again.
class TdxAddFieldHistoryItem : public TdxRichEditFieldHistoryItem {
 public:
  using TdxRichEditFieldHistoryItem::TdxRichEditFieldHistoryItem;
  int32_t CodeStartRunIndex() const { return FCodeStartRunIndex; }
  void SetCodeStartRunIndex(int32_t AValue) { FCodeStartRunIndex = AValue; }
  int32_t CodeEndRunIndex() const { return FCodeEndRunIndex; }
  void SetCodeEndRunIndex(int32_t AValue) { FCodeEndRunIndex = AValue; }
  int32_t ResultEndRunIndex() const { return FResultEndRunIndex; }
  void SetResultEndRunIndex(int32_t AValue) { FResultEndRunIndex = AValue; }
  int32_t InsertedFieldIndex() const { return FInsertedFieldIndex; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FCodeStartRunIndex = -1;
  int32_t FResultEndRunIndex = -1;
  int32_t FCodeEndRunIndex = -1;
  int32_t FInsertedFieldIndex = -1;
};

// Puts a field built elsewhere (a copy, a reader) into the collection at a given index.
class TdxInsertFieldHistoryItem : public TdxRichEditFieldHistoryItem {
 public:
  using TdxRichEditFieldHistoryItem::TdxRichEditFieldHistoryItem;
  TdxField* InsertedField() const { return FInsertedField; }
  void SetInsertedField(std::unique_ptr<TdxField> AValue);
  int32_t InsertedFieldIndex() const { return FInsertedFieldIndex; }
  void SetInsertedFieldIndex(int32_t AValue) { FInsertedFieldIndex = AValue; }
  // The first time only: the caller has set the parents already.
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  void InsertCore();

  TdxField* FInsertedField = nullptr;
  std::unique_ptr<TdxField> FOwnedField;  // while out of the collection
  int32_t FInsertedFieldIndex = -1;
  bool FDisableUpdate = false;
  TdxField* FParentBeforeUndo = nullptr;
};

// Takes the field object at an index out of the collection; the runs stay.
class TdxRemoveFieldHistoryItem : public TdxRichEditHistoryItem {
 public:
  using TdxRichEditHistoryItem::TdxRichEditHistoryItem;
  int32_t RemovedFieldIndex() const { return FRemovedFieldIndex; }
  void SetRemovedFieldIndex(int32_t AValue) { FRemovedFieldIndex = AValue; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  std::unique_ptr<TdxField> FDeletedField;
  int32_t FRemovedFieldIndex = -1;
  std::vector<TdxField*> FChildFields;  // not owned
};

// Flips one flag of the field at an index; undo and redo do the same.
class TdxToggleFieldFlagHistoryItemBase : public TdxRichEditHistoryItem {
 public:
  TdxToggleFieldFlagHistoryItemBase(TdxSimplePieceTable* APieceTable, int32_t AFieldIndex)
      : TdxRichEditHistoryItem(APieceTable), FFieldIndex(AFieldIndex) {}
  int32_t FieldIndex() const { return FFieldIndex; }

 protected:
  void UndoCore() override { Toggle(); }
  void RedoCore() override { Toggle(); }
  virtual void Toggle() = 0;
  TdxField& Field() const;

 private:
  int32_t FFieldIndex;
};

// Showing codes or results is a view change: the document is not marked modified.
class TdxToggleFieldCodesHistoryItem : public TdxToggleFieldFlagHistoryItemBase {
 public:
  using TdxToggleFieldFlagHistoryItemBase::TdxToggleFieldFlagHistoryItemBase;
  bool ChangeModified() const override { return false; }

 protected:
  void Toggle() override;
};

class TdxToggleFieldLockedHistoryItem : public TdxToggleFieldFlagHistoryItemBase {
 public:
  using TdxToggleFieldFlagHistoryItemBase::TdxToggleFieldFlagHistoryItemBase;
  bool ChangeModified() const override { return false; }

 protected:
  void Toggle() override;
};

class TdxDisableUpdateChangedHistoryItem : public TdxToggleFieldFlagHistoryItemBase {
 public:
  using TdxToggleFieldFlagHistoryItemBase::TdxToggleFieldFlagHistoryItemBase;

 protected:
  void Toggle() override { Field().ToggleDisableUpdate(); }
};
