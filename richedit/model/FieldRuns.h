#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/ObjectInserter.h"
#include "richedit/model/RichEditHistoryItem.h"
#include "richedit/model/SimpleParagraph.h"
#include "richedit/model/TextRunBase.h"

// The three one-character mark runs that delimit a field in the run list. None of them joins a
// neighbour, takes typed text or changes its length.
class TdxFieldMarkRunBase : public TdxTextRun {
 public:
  using TdxTextRun::TdxTextRun;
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

// The marks at both ends of a field code.
class TdxFieldCodeRunBase : public TdxFieldMarkRunBase {
 public:
  using TdxFieldMarkRunBase::TdxFieldMarkRunBase;
};

class TdxFieldCodeStartRun : public TdxFieldCodeRunBase {
 public:
  static constexpr Char Mark = u'{';
  using TdxFieldCodeRunBase::TdxFieldCodeRunBase;
  String GetPlainText(const TdxChunkedStringBuilder&) const override { return String(1, Char(0x13)); }
  String GetDisplayText() const { return String(1, Mark); }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
};

class TdxFieldCodeEndRun : public TdxFieldCodeRunBase {
 public:
  static constexpr Char Mark = u'}';
  using TdxFieldCodeRunBase::TdxFieldCodeRunBase;
  String GetPlainText(const TdxChunkedStringBuilder&) const override { return String(1, Char(0x15)); }
  String GetDisplayText() const { return String(1, Mark); }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
};

class TdxFieldResultEndRun : public TdxFieldMarkRunBase {
 public:
  static constexpr Char Mark = 0x203A;
  using TdxFieldMarkRunBase::TdxFieldMarkRunBase;
  String GetPlainText(const TdxChunkedStringBuilder&) const override { return String(); }
  String GetDisplayText() const { return u" "; }
  std::unique_ptr<TdxTextRunBase> CreateRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                            int32_t ALength) const override;
};

// Whether the run is one of the three field marks.
inline bool IsFieldMarkRun(const TdxRunBase* ARun) { return dynamic_cast<const TdxFieldMarkRunBase*>(ARun); }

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
