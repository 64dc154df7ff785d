#pragma once

#include <cstdint>

#include "richedit/model/editing/RichEditHistoryItem.h"

class TdxParagraph;
class TdxPieceTable;

// The undo records of a paragraph's own list membership.
class TdxParagraphListHistoryItemBase : public TdxRichEditHistoryItem {
 public:
  explicit TdxParagraphListHistoryItemBase(TdxPieceTable* APieceTable);
  int32_t ParagraphIndex() const { return FParagraphIndex; }
  void SetParagraphIndex(int32_t AValue) { FParagraphIndex = AValue; }
  int32_t NumberingListIndex() const { return FNumberingListIndex; }
  void SetNumberingListIndex(int32_t AValue) { FNumberingListIndex = AValue; }
  int32_t ListLevelIndex() const { return FListLevelIndex; }
  void SetListLevelIndex(int32_t AValue) { FListLevelIndex = AValue; }

 protected:
  TdxParagraph& Paragraph() const;
  // The counts of paragraphs that a list keeps, for lists (not -1 or -2).
  void OnListParagraphAdded(int32_t ANumberingListIndex) const;
  void OnListParagraphRemoved(int32_t ANumberingListIndex) const;

 private:
  int32_t FParagraphIndex = -1;
  int32_t FNumberingListIndex = -1;
  int32_t FListLevelIndex = -1;
};

// Puts the paragraph into a list at a level. Undo gives it back its former own list and level.
class TdxAddParagraphToListHistoryItem : public TdxParagraphListHistoryItemBase {
 public:
  using TdxParagraphListHistoryItemBase::TdxParagraphListHistoryItemBase;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FOldOwnNumberingListIndex = -1;
  int32_t FOldOwnListLevelIndex = -1;
};

// Takes the paragraph out of its own list: back to its style's list (-1) when it had a list of
// its own, otherwise out of the style's list too (-2).
class TdxRemoveParagraphFromListHistoryItem : public TdxParagraphListHistoryItemBase {
 public:
  using TdxParagraphListHistoryItemBase::TdxParagraphListHistoryItemBase;

 protected:
  void RedoCore() override;
  void UndoCore() override;
};
