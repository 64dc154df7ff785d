#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "richedit/model/formatting/CharacterFormatting.h"

class TdxCustomDocumentModel;
class TdxSimpleParagraph;
class TdxSimplePieceTable;
class TdxTextRunBase;

// Decides whether inserted characters lengthen the run inserted last or become a new run, and
// records the change. The caller has already appended the characters to the text buffer.
class TdxParagraphRunInsertedHistoryItem;
class TdxTextRunInsertedHistoryItem;

class TdxObjectInserter {
 public:
  explicit TdxObjectInserter(TdxSimplePieceTable* APieceTable);
  virtual ~TdxObjectInserter() = default;
  TdxObjectInserter(const TdxObjectInserter&) = delete;
  TdxObjectInserter& operator=(const TdxObjectInserter&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  int32_t TextLength() const { return FTextLength; }
  void SetTextLength(int32_t AValue) { FTextLength = AValue; }

  virtual bool CanMerge(int32_t ALogPosition) const = 0;
  virtual void Merge(int32_t ALogPosition, int32_t AParagraphIndex) = 0;
  virtual void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                             bool AForceVisible) = 0;

 protected:
  int32_t FTextLength = 1;

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  TdxSimplePieceTable* FPieceTable;        // not owned
};

class TdxSimplePieceTableObjectInserter : public TdxObjectInserter {
 public:
  using TdxObjectInserter::TdxObjectInserter;
  // Only the text inserter merges; the others never reach Merge.
  bool CanMerge(int32_t) const override { return false; }
  void Merge(int32_t ALogPosition, int32_t AParagraphIndex) override;
};

class TdxSimpleTextInserter : public TdxSimplePieceTableObjectInserter {
 public:
  using TdxSimplePieceTableObjectInserter::TdxSimplePieceTableObjectInserter;
  bool CanMerge(int32_t ALogPosition) const override;
  void Merge(int32_t ALogPosition, int32_t AParagraphIndex) override;
  void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                     bool AForceVisible) override;
  // The item that makes the new run; the kinds of text runs differ only here.
  virtual std::unique_ptr<TdxTextRunInsertedHistoryItem> CreateHistoryItem();
};

class TdxParagraphInserter : public TdxSimplePieceTableObjectInserter {
 public:
  using TdxSimplePieceTableObjectInserter::TdxSimplePieceTableObjectInserter;
  void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                     bool AForceVisible) override;
  // The item that makes the mark run: a paragraph mark here, a section mark for sections.
  virtual std::unique_ptr<TdxParagraphRunInsertedHistoryItem> CreateInsertParagraphRangeHistoryItem();
};

class TdxSeparatorTextRunInserter : public TdxSimplePieceTableObjectInserter {
 public:
  using TdxSimplePieceTableObjectInserter::TdxSimplePieceTableObjectInserter;
  void PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t ALogPosition,
                     bool AForceVisible) override;
};

// The insertion point with the formatting that typed text will get.
class TdxInputPosition {
 public:
  explicit TdxInputPosition(TdxSimplePieceTable* APieceTable);
  virtual ~TdxInputPosition();
  TdxInputPosition(const TdxInputPosition&) = delete;
  TdxInputPosition& operator=(const TdxInputPosition&) = delete;

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  TdxCustomDocumentModel* DocumentModel() const;
  int32_t LogPosition() const { return FLogPosition; }
  // An invalid value raises "Bad LogPosition" and leaves the position as it was.
  void SetLogPosition(int32_t AValue);
  int32_t ParagraphIndex() const { return FParagraphIndex; }
  // An invalid value raises "Bad ParagraphIndex".
  void SetParagraphIndex(int32_t AValue);
  TdxCharacterFormattingBase& CharacterFormatting() const { return *FCharacterFormatting; }
  TdxCharacterFormattingInfo& MergedCharacterFormatting() const { return *FMergedCharacterFormatting; }
  int32_t CharacterStyleIndex() const { return FCharacterStyleIndex; }
  void SetCharacterStyleIndex(int32_t AValue) { FCharacterStyleIndex = AValue; }

  std::unique_ptr<TdxInputPosition> Clone() const;
  void CopyFrom(const TdxInputPosition& AValue);
  void CopyFormattingFrom(const TdxInputPosition& AValue);
  void CopyCharacterFormattingFrom(const TdxInputPosition& AValue);
  bool IsHidden() const;
  bool IsValidLogPosition(int32_t AValue) const;
  bool IsValidParagraphIndex(int32_t AValue) const;

 private:
  TdxSimplePieceTable* FPieceTable;  // not owned
  int32_t FLogPosition = 0;
  int32_t FParagraphIndex = 0;
  std::unique_ptr<TdxCharacterFormattingBase> FCharacterFormatting;
  std::unique_ptr<TdxCharacterFormattingInfo> FMergedCharacterFormatting;
  int32_t FCharacterStyleIndex = 0;
};

// A command object that applies one property change to one run at a time.
class TdxRunPropertyModifierBase {
 public:
  virtual ~TdxRunPropertyModifierBase() = default;
  virtual void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) = 0;
};

// The modifier of one property of runs and input positions, over the property's value type.
template <typename T>
class TdxRunPropertyModifier : public TdxRunPropertyModifierBase {
 public:
  explicit TdxRunPropertyModifier(T ANewValue) : FNewValue(std::move(ANewValue)) {}
  const T& NewValue() const { return FNewValue; }

  virtual void ModifyInputPosition(TdxInputPosition& APos) { ModifyInputPositionCore(APos); }
  virtual T GetRunPropertyValue(TdxTextRunBase* ARun) const = 0;
  virtual T GetInputPositionPropertyValue(const TdxInputPosition& APos) const = 0;
  // Plain value equality: floating values compare numerically, so a NaN equals nothing.
  virtual bool IsValueEquals(const T& AValue1, const T& AValue2) const { return AValue1 == AValue2; }
  // The value of the first run of the range; true when every run of the range has it.
  bool ObtainRunsPropertyValue(TdxSimplePieceTable* APieceTable, int32_t ALogPositionStart, int32_t ALength,
                               T& AValue) const;
  // The common value of a range, for the modifiers whose values merge; the default value of T
  // for the others.
  virtual T ObtainMergedRunsPropertyValue(TdxSimplePieceTable*, int32_t, int32_t) const { return T{}; }

 protected:
  virtual void ModifyInputPositionCore(TdxInputPosition& APos) = 0;

 private:
  T FNewValue;
};

extern template class TdxRunPropertyModifier<int32_t>;
extern template class TdxRunPropertyModifier<bool>;
extern template class TdxRunPropertyModifier<float>;
extern template class TdxRunPropertyModifier<String>;
extern template class TdxRunPropertyModifier<uint32_t>;
extern template class TdxRunPropertyModifier<TdxRichEditUnderlineType>;
extern template class TdxRunPropertyModifier<TdxRichEditStrikeoutType>;
extern template class TdxRunPropertyModifier<TdxCharacterFormattingScript>;

// Puts a character style on runs, optionally dropping their own formatting first.
class TdxRunCharacterStyleModifier : public TdxRunPropertyModifier<int32_t> {
 public:
  TdxRunCharacterStyleModifier(int32_t AStyleIndex, bool AResetProperties)
      : TdxRunPropertyModifier(AStyleIndex), FResetProperties(AResetProperties) {}
  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;
  int32_t GetRunPropertyValue(TdxTextRunBase* ARun) const override;
  int32_t GetInputPositionPropertyValue(const TdxInputPosition& APos) const override {
    return APos.CharacterStyleIndex();
  }

 protected:
  void ModifyInputPositionCore(TdxInputPosition&) override {}

 private:
  bool FResetProperties;
};
