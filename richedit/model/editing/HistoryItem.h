#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TdxCustomPieceTable;
class TdxCustomDocumentModel;

// One undoable change. Items are created, added to the history and then executed, so the first
// application and every redo run the same code.
class TdxHistoryItem {
 public:
  explicit TdxHistoryItem(TdxCustomPieceTable* APieceTable);
  virtual ~TdxHistoryItem() = default;
  TdxHistoryItem(const TdxHistoryItem&) = delete;
  TdxHistoryItem& operator=(const TdxHistoryItem&) = delete;

  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  TdxCustomDocumentModel* DocumentModel() const;

  // False for items that do not change the document (a selection change only).
  virtual bool ChangeModified() const { return true; }
  virtual void Execute() { RedoCore(); }
  virtual bool NeedStoreSelection() const { return true; }

  void Undo() { UndoCore(); }
  void Redo() { RedoCore(); }

 protected:
  virtual void UndoCore() = 0;
  virtual void RedoCore() = 0;

 private:
  TdxCustomPieceTable* FPieceTable;  // not owned
};

// A history item made of items: undone from the last to the first, redone in order.
class TdxCompositeHistoryItem : public TdxHistoryItem {
 public:
  explicit TdxCompositeHistoryItem(TdxCustomPieceTable* APieceTable) : TdxHistoryItem(APieceTable) {}

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxHistoryItem* GetItem(int32_t AIndex) const { return FItems[static_cast<size_t>(AIndex)].get(); }
  const std::vector<std::unique_ptr<TdxHistoryItem>>& Items() const { return FItems; }
  void AddItem(std::unique_ptr<TdxHistoryItem> AItem) { FItems.push_back(std::move(AItem)); }
  // Takes an item out without freeing it; none when it is not an item of this composite.
  std::unique_ptr<TdxHistoryItem> ExtractItem(TdxHistoryItem* AItem);
  virtual void ClearItems() { FItems.clear(); }

  bool ChangeModified() const override;

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  std::vector<std::unique_ptr<TdxHistoryItem>> FItems;  // owned
};
