#pragma once

#include <cstdint>

#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/editing/HistoryItem.h"

class TdxDocumentModel;

// The content type of the word processor's main body: the fix of the last paragraph also fixes
// the last section's bounds, as one undoable step, and the layout's page count is published in
// the document's extended properties.
class TdxMainContentType : public TdxSimpleMainContentType {
 public:
  explicit TdxMainContentType(TdxDocumentModel* ADocumentModel);

  void FixLastParagraphOfLastSection(int32_t AOriginalParagraphCount) override;
  void SetPageCount(int32_t APageCount) override;
};

// After the empty last paragraph of the main body went, the last section ends at the paragraph
// before it. The section's own end from before is kept, so that undo gives back exactly that,
// whether or not the paragraph removal already moved it.
class TdxFixLastParagraphOfLastSectionHistoryItem : public TdxHistoryItem {
 public:
  explicit TdxFixLastParagraphOfLastSectionHistoryItem(TdxCustomPieceTable* APieceTable)
      : TdxHistoryItem(APieceTable) {}

  // The paragraph count of the main body before its last paragraph was removed.
  int32_t OriginalParagraphCount() const { return FOriginalParagraphCount; }
  void SetOriginalParagraphCount(int32_t AValue) { FOriginalParagraphCount = AValue; }

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  int32_t FOriginalParagraphCount = 0;
  int32_t FPreviousLastParagraphIndex = -1;  // -1: nothing changed by the last redo
};
