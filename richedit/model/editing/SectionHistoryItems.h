#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/editing/RichEditHistoryItem.h"

class TdxCustomSection;
class TdxDocumentModel;
class TdxPieceTable;
class TdxSimplePieceTable;

// Items on the document's section list; bound to the main piece table.
class TdxSectionHistoryItem : public TdxParagraphBaseHistoryItem {
 public:
  explicit TdxSectionHistoryItem(TdxDocumentModel* ADocumentModel);
  TdxDocumentModel* FullDocumentModel() const;
};

// A section break behind paragraph FParagraphIndex: the section holding it is split there. The
// new section is a copy of it and is the same object on every redo.
class TdxSectionInsertedHistoryItem : public TdxSectionHistoryItem {
 public:
  using TdxSectionHistoryItem::TdxSectionHistoryItem;
  ~TdxSectionInsertedHistoryItem() override;
  void Execute() override;

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  std::unique_ptr<TdxCustomSection> FNewSection;  // owned while out of the section list
  TdxCustomSection* FInsertedSection = nullptr;   // not owned; the section this item inserts
};

// Sections FSectionIndex .. FSectionIndex + count - 1 leave the list; the section that follows
// them takes their paragraphs.
class TdxSectionsDeletedHistoryItem : public TdxSectionHistoryItem {
 public:
  using TdxSectionHistoryItem::TdxSectionHistoryItem;
  ~TdxSectionsDeletedHistoryItem() override;
  int32_t DeletedSectionsCount() const { return FDeletedSectionsCount; }
  void SetDeletedSectionsCount(int32_t AValue) { FDeletedSectionsCount = AValue; }

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  int32_t FDeletedSectionsCount = -1;
  // The deleted sections, the last of the block first; owned while out of the list.
  std::vector<std::unique_ptr<TdxCustomSection>> FDeletedSections;
};

// Section edits that check what they are given.
class TdxSafeDocumentModelEditor {
 public:
  explicit TdxSafeDocumentModelEditor(TdxDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}

  // Ends paragraph AParagraphIndex at ALogPosition with a section mark and starts a new section
  // behind it; the bracket of an edit must be open.
  void InsertSectionCore(int32_t AParagraphIndex, int32_t ALogPosition, bool AForceVisible);
  void PerformInsertSectionCore(int32_t AParagraphIndex);
  // Takes sections out of the list; the section after them takes their paragraphs. The last
  // section cannot go: nothing would follow to take them.
  void DeleteSections(int32_t AStartSectionIndex, int32_t ACount);
  // Before the mark of paragraph AParagraphIndex goes: when it is a section mark of the main text,
  // its section goes too, so that no section ends on a plain paragraph mark or is left without
  // paragraphs. True when a section went.
  static bool DeleteSectionEndingAt(TdxSimplePieceTable* APieceTable, int32_t AParagraphIndex);

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
};
