#pragma once

#include <cstdint>

#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/formatting/PropertyObjects.h"

class TdxCustomPieceTable;

// The undo record of a property object's index change: undo applies the old index, redo the new
// one, each with the recorded change actions. It never asks for the selection to be stored.
class TdxIndexChangedHistoryItemCore : public TdxHistoryItem {
 public:
  explicit TdxIndexChangedHistoryItemCore(TdxCustomPieceTable* ADocumentModelPart)
      : TdxHistoryItem(ADocumentModelPart) {}

  int32_t OldIndex() const { return FOldIndex; }
  void SetOldIndex(int32_t AValue) { FOldIndex = AValue; }
  int32_t NewIndex() const { return FNewIndex; }
  void SetNewIndex(int32_t AValue) { FNewIndex = AValue; }
  const TdxDocumentModelChangeActions& ChangeActions() const { return FChangeActions; }
  void SetChangeActions(const TdxDocumentModelChangeActions& AValue) { FChangeActions = AValue; }

  bool NeedStoreSelection() const override { return false; }
  // The property object whose index moves; looked up anew at every undo and redo.
  virtual TdxIndexBasedObject<>* GetObject() = 0;

 protected:
  void UndoCore() override { GetObject()->SetIndex(FOldIndex, FChangeActions); }
  void RedoCore() override { GetObject()->SetIndex(FNewIndex, FChangeActions); }

 private:
  int32_t FOldIndex = 0;
  int32_t FNewIndex = 0;
  TdxDocumentModelChangeActions FChangeActions;
};

// For property objects that live as long as the document (the default properties and the like).
class TdxIndexChangedHistoryItem : public TdxIndexChangedHistoryItemCore {
 public:
  TdxIndexChangedHistoryItem(TdxCustomPieceTable* ADocumentModelPart, TdxIndexBasedObject<>* AObject)
      : TdxIndexChangedHistoryItemCore(ADocumentModelPart), FObj(AObject) {}
  TdxIndexBasedObject<>* Object() const { return FObj; }
  TdxIndexBasedObject<>* GetObject() override { return FObj; }

 private:
  TdxIndexBasedObject<>* FObj;  // not owned
};
