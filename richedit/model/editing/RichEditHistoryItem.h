#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/editing/HistoryItem.h"

class TdxSimpleDocumentModel;
class TdxSimpleParagraph;
class TdxSimplePieceTable;
class TdxTableCell;
class TdxTextRunBase;
class TdxTextRunCollection;
class TdxRunBase;

// The base of the model's history items: bound to a simple piece table.
class TdxRichEditHistoryItem : public TdxHistoryItem {
 public:
  explicit TdxRichEditHistoryItem(TdxSimplePieceTable* APieceTable);
  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  TdxSimpleDocumentModel* DocumentModel() const;

 private:
  TdxSimplePieceTable* FPieceTable;  // not owned
};

class TdxParagraphBaseHistoryItem : public TdxRichEditHistoryItem {
 public:
  using TdxRichEditHistoryItem::TdxRichEditHistoryItem;
  int32_t ParagraphIndex() const { return FParagraphIndex; }
  void SetParagraphIndex(int32_t AValue) { FParagraphIndex = AValue; }
  int32_t SectionIndex() const { return FSectionIndex; }
  void SetSectionIndex(int32_t AValue) { FSectionIndex = AValue; }
  // The innermost table cell of the paragraph, none outside tables; undo and redo hand it to
  // the cells manager so that the paragraph goes back into that cell.
  virtual const TdxTableCell* GetTableCell() const { return FTableCell; }
  virtual void SetTableCell(const TdxTableCell* AValue) { FTableCell = AValue; }

 protected:
  int32_t FParagraphIndex = -1;
  int32_t FSectionIndex = -1;
  const TdxTableCell* FTableCell = nullptr;  // not owned
};

class TdxTextRunBaseHistoryItem : public TdxParagraphBaseHistoryItem {
 public:
  using TdxParagraphBaseHistoryItem::TdxParagraphBaseHistoryItem;
  int32_t RunIndex() const { return FRunIndex; }
  void SetRunIndex(int32_t AValue) { FRunIndex = AValue; }

 protected:
  int32_t FRunIndex = -1;
};

class TdxTextRunInsertedBaseHistoryItem : public TdxTextRunBaseHistoryItem {
 public:
  using TdxTextRunBaseHistoryItem::TdxTextRunBaseHistoryItem;
  int32_t StartIndex() const { return FStartIndex; }
  void SetStartIndex(int32_t AValue) { FStartIndex = AValue; }
  bool ForceVisible() const { return FForceVisible; }
  void SetForceVisible(bool AValue) { FForceVisible = AValue; }

 protected:
  // The new run takes style and formatting from the nearest text neighbour before it (or after
  // it when there is none before in the paragraph).
  virtual void InheritNeighbourFormatting(TdxTextRunCollection& ARuns, TdxTextRunBase* ARun);
  int32_t DrawNotificationId(int32_t& AId);

  int32_t FStartIndex = -1;
  bool FForceVisible = false;
};

// A text run of FNewLength characters at FStartIndex of the buffer. Typed text that merges into
// the run grows FNewLength, so that one undo removes the whole typed stretch.
class TdxTextRunInsertedHistoryItem : public TdxTextRunInsertedBaseHistoryItem {
 public:
  using TdxTextRunInsertedBaseHistoryItem::TdxTextRunInsertedBaseHistoryItem;
  int32_t NewLength() const { return FNewLength; }
  void SetNewLength(int32_t AValue) { FNewLength = AValue; }

 protected:
  void RedoCore() override;
  void UndoCore() override;
  virtual std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph);

 private:
  int32_t FNewLength = -1;
  int32_t FNotificationId = 0;
};

// Text appended to the run inserted last (typing).
class TdxTextRunAppendTextHistoryItem : public TdxTextRunBaseHistoryItem {
 public:
  using TdxTextRunBaseHistoryItem::TdxTextRunBaseHistoryItem;
  int32_t TextLength() const { return FTextLength; }
  void SetTextLength(int32_t AValue) { FTextLength = AValue; }
  int32_t LogPosition() const { return FLogPosition; }
  void SetLogPosition(int32_t AValue) { FLogPosition = AValue; }
  // The item that inserted the run, known once this item has run.
  TdxTextRunInsertedHistoryItem* HistoryItem() const { return FHistoryItem; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FTextLength = 0;
  int32_t FLogPosition = -1;
  TdxTextRunInsertedHistoryItem* FHistoryItem = nullptr;  // not owned
};

// A one-character run (paragraph mark, separator, field marks).
class TdxMarkRunInsertedHistoryItemBase : public TdxTextRunInsertedBaseHistoryItem {
 public:
  using TdxTextRunInsertedBaseHistoryItem::TdxTextRunInsertedBaseHistoryItem;

 protected:
  void RedoCore() override;
  void UndoCore() override;
  virtual void SetLastInsertedRun(TdxTextRunBase*) {}
  virtual std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) = 0;

 private:
  int32_t FNotificationId = 0;
};

class TdxParagraphRunInsertedHistoryItem : public TdxMarkRunInsertedHistoryItemBase {
 public:
  using TdxMarkRunInsertedHistoryItemBase::TdxMarkRunInsertedHistoryItemBase;

 protected:
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) override;
};

class TdxSeparatorRunInsertedHistoryItem : public TdxMarkRunInsertedHistoryItemBase {
 public:
  using TdxMarkRunInsertedHistoryItemBase::TdxMarkRunInsertedHistoryItemBase;

 protected:
  void SetLastInsertedRun(TdxTextRunBase* ARun) override;
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) override;
};

class TdxTextRunSplitHistoryItem : public TdxTextRunBaseHistoryItem {
 public:
  using TdxTextRunBaseHistoryItem::TdxTextRunBaseHistoryItem;
  int32_t SplitOffset() const { return FSplitOffset; }
  void SetSplitOffset(int32_t AValue) { FSplitOffset = AValue; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FSplitOffset = -1;
};

class TdxTextRunsJoinedHistoryItem : public TdxTextRunBaseHistoryItem {
 public:
  using TdxTextRunBaseHistoryItem::TdxTextRunBaseHistoryItem;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FSplitOffset = -1;
};

// Runs taken out of the piece table; the item keeps them (no copy) to put them back on undo.
class TdxSimpleTextRunsDeletedHistoryItem : public TdxTextRunBaseHistoryItem {
 public:
  using TdxTextRunBaseHistoryItem::TdxTextRunBaseHistoryItem;
  // Out of line, where a run is a complete type: the runs it owns are destroyed there.
  ~TdxSimpleTextRunsDeletedHistoryItem() override;
  int32_t DeletedRunCount() const { return FDeletedRunCount; }
  void SetDeletedRunCount(int32_t AValue) { FDeletedRunCount = AValue; }

 protected:
  void RedoCore() override;
  void UndoCore() override;
  virtual void AfterUndo() {}
  virtual void BeforeRedo() {}

 private:
  int32_t FDeletedRunCount = -1;
  std::vector<std::unique_ptr<TdxRunBase>> FDeletedRuns;  // owned while out of the model; last first
  int32_t FDeltaLength = 0;
  std::vector<int32_t> FNotificationIds;
};

// A paragraph split at a new paragraph mark: the new paragraph takes the runs up to the mark.
class TdxParagraphInsertedBaseHistoryItem : public TdxParagraphBaseHistoryItem {
 public:
  using TdxParagraphBaseHistoryItem::TdxParagraphBaseHistoryItem;
  ~TdxParagraphInsertedBaseHistoryItem() override;
  int32_t LogPosition() const { return FLogPosition; }
  void SetLogPosition(int32_t AValue) { FLogPosition = AValue; }
  int32_t ParagraphMarkRunIndex() const { return FParagraphMarkRunIndex; }
  void SetParagraphMarkRunIndex(int32_t AValue) { FParagraphMarkRunIndex = AValue; }
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FLogPosition = -1;
  int32_t FParagraphMarkRunIndex = -1;
  int32_t FNotificationId = 0;
  std::unique_ptr<TdxSimpleParagraph> FNewParagraph;  // owned while out of the tree
};

// Paragraphs (already emptied of their runs) taken out of the tree; kept to be put back on undo.
class TdxParagraphsDeletedHistoryItem : public TdxParagraphBaseHistoryItem {
 public:
  using TdxParagraphBaseHistoryItem::TdxParagraphBaseHistoryItem;
  ~TdxParagraphsDeletedHistoryItem() override;
  int32_t DeletedParagraphsCount() const { return FDeletedParagraphsCount; }
  void SetDeletedParagraphsCount(int32_t AValue) { FDeletedParagraphsCount = AValue; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FDeletedParagraphsCount = -1;
  std::vector<std::unique_ptr<TdxSimpleParagraph>> FDeletedParagraphs;  // last first, while removed
  std::vector<int32_t> FNotificationIds;
};

// The start paragraph absorbs the runs of the end paragraph.
class TdxMergeParagraphsHistoryItem : public TdxParagraphBaseHistoryItem {
 public:
  TdxMergeParagraphsHistoryItem(TdxSimplePieceTable* APieceTable, TdxSimpleParagraph* AStartParagraph,
                                TdxSimpleParagraph* AEndParagraph, bool AUseFirstParagraphStyle);
  ~TdxMergeParagraphsHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxSimpleParagraph* FStartParagraph;  // not owned
  TdxSimpleParagraph* FEndParagraph;    // owned while removed (FOwnedEndParagraph)
  std::unique_ptr<TdxSimpleParagraph> FOwnedEndParagraph;
  int32_t FIndex = 0;
  int32_t FEndParagraphIndex = -1;
  int32_t FParagraphStyleIndex = 0;
  bool FUseFirstParagraphStyle;
  int32_t FNotificationId = 0;
};

// Style index changes of a run or a paragraph, found by index at undo and redo time.
class TdxChangeCharacterStyleIndexHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxChangeCharacterStyleIndexHistoryItem(TdxSimplePieceTable* APieceTable, int32_t ARunIndex,
                                          int32_t AOldIndex, int32_t ANewIndex)
      : TdxRichEditHistoryItem(APieceTable),
        FRunIndex(ARunIndex),
        FOldIndex(AOldIndex),
        FNewIndex(ANewIndex) {}

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FRunIndex;
  int32_t FOldIndex;
  int32_t FNewIndex;
};

class TdxChangeParagraphStyleIndexHistoryItem : public TdxRichEditHistoryItem {
 public:
  TdxChangeParagraphStyleIndexHistoryItem(TdxSimplePieceTable* APieceTable, int32_t AParagraphIndex,
                                          int32_t AOldIndex, int32_t ANewIndex)
      : TdxRichEditHistoryItem(APieceTable),
        FParagraphIndex(AParagraphIndex),
        FOldIndex(AOldIndex),
        FNewIndex(ANewIndex) {}

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FParagraphIndex;
  int32_t FOldIndex;
  int32_t FNewIndex;
};
