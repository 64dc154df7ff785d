#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/RichEditHistoryItem.h"

class TdxCustomDocumentModelCopyManager;
class TdxDocumentModelPosition;
class TdxSimplePieceTable;

// What the three one-character mark runs that delimit a field share, over the run kind each
// mark is: none of them joins a neighbour, takes typed text or changes its length.
template <typename TBase>
class TdxFieldMarkRun : public TBase {
 public:
  using TBase::TBase;
  int32_t Length() const override { return 1; }
  void SetLength(int32_t) override {}
  bool CanSetLength(int32_t AValue) const override { return AValue == 1; }
  bool CanJoinWith(const TdxTextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  bool MatchFormatting(const TdxCharacterFormattingInfo&, const TdxCharacterFormattingOptions&,
                       int32_t) const override {
    return false;
  }
  bool IsFieldMarkRun() const override { return true; }
};

// The marks at both ends of a field code; the layout gives them special text boxes.
class TdxFieldCodeRunBase : public TdxFieldMarkRun<TdxSpecialTextRun> {
 public:
  using TdxFieldMarkRun<TdxSpecialTextRun>::TdxFieldMarkRun;
  // A mark of the same kind at the target position, with the source's formatting and style
  // whatever the target allows: a field without its marks would turn into plain text.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;

 protected:
  // Inserts the mark at the position and returns the new run's index.
  virtual int32_t InsertFieldRun(TdxSimplePieceTable* APieceTable, const TdxDocumentModelPosition& APos) = 0;
};

class TdxFieldCodeStartRun : public TdxFieldCodeRunBase {
 public:
  static constexpr Char Mark = u'{';
  using TdxFieldCodeRunBase::TdxFieldCodeRunBase;
  String GetPlainText(const TdxChunkedStringBuilder&) const override { return String(1, Char(0x13)); }
  String GetDisplayText() const { return String(1, Mark); }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;

 protected:
  int32_t InsertFieldRun(TdxSimplePieceTable* APieceTable, const TdxDocumentModelPosition& APos) override;
};

class TdxFieldCodeEndRun : public TdxFieldCodeRunBase {
 public:
  static constexpr Char Mark = u'}';
  using TdxFieldCodeRunBase::TdxFieldCodeRunBase;
  String GetPlainText(const TdxChunkedStringBuilder&) const override { return String(1, Char(0x15)); }
  String GetDisplayText() const { return String(1, Mark); }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;

 protected:
  int32_t InsertFieldRun(TdxSimplePieceTable* APieceTable, const TdxDocumentModelPosition& APos) override;
};

class TdxFieldResultEndRun : public TdxFieldMarkRun<TdxTextRun> {
 public:
  static constexpr Char Mark = 0x203A;
  using TdxFieldMarkRun<TdxTextRun>::TdxFieldMarkRun;
  String GetPlainText(const TdxChunkedStringBuilder&) const override { return String(); }
  String GetDisplayText() const { return u" "; }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
  // A result end mark at the target position, formatted as far as the target allows.
  TdxTextRunBase* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) override;
  // The layout never makes a box of a result end mark: measuring one is an internal error.
  void Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) override;
  bool TryAdjustEndPositionToFit(TdxBoxInfo&, int32_t, IdxObjectMeasurer&) override { return false; }
};

// Whether the run is one of the three field marks.
inline bool IsFieldMarkRun(const TdxRunBase* ARun) {
  const auto* run = dynamic_cast<const TdxTextRun*>(ARun);
  return run && run->IsFieldMarkRun();
}

// The undo records of the three mark insertions.
template <typename TRun>
class TdxFieldMarkRunInsertedHistoryItem : public TdxMarkRunInsertedHistoryItemBase {
 public:
  using TdxMarkRunInsertedHistoryItemBase::TdxMarkRunInsertedHistoryItemBase;

 protected:
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxSimpleParagraph* AParagraph) override {
    return std::make_unique<TRun>(AParagraph, FStartIndex, 1);
  }
};
using TdxFieldCodeStartRunInsertedHistoryItem = TdxFieldMarkRunInsertedHistoryItem<TdxFieldCodeStartRun>;
using TdxFieldCodeEndRunInsertedHistoryItem = TdxFieldMarkRunInsertedHistoryItem<TdxFieldCodeEndRun>;
using TdxFieldResultEndRunInsertedHistoryItem = TdxFieldMarkRunInsertedHistoryItem<TdxFieldResultEndRun>;

// Inserts one mark run whose character the caller has just appended to the text buffer.
template <typename TItem>
class TdxFieldMarkRunInserter : public TdxSimplePieceTableObjectInserter {
 public:
  using TdxSimplePieceTableObjectInserter::TdxSimplePieceTableObjectInserter;
  void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                     bool AForceVisible) override;
};
using TdxFieldCodeStartRunInserter = TdxFieldMarkRunInserter<TdxFieldCodeStartRunInsertedHistoryItem>;
using TdxFieldCodeEndRunInserter = TdxFieldMarkRunInserter<TdxFieldCodeEndRunInsertedHistoryItem>;
using TdxFieldResultEndRunInserter = TdxFieldMarkRunInserter<TdxFieldResultEndRunInsertedHistoryItem>;
