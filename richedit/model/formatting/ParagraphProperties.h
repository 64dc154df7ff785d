#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/PropertyObjects.h"

class TdxCustomPieceTable;
class TdxMergedParagraphProperties;

// The owner of paragraph properties: paragraphs, paragraph and table styles, the document defaults.
class IdxParagraphPropertiesContainer {
 public:
  virtual ~IdxParagraphPropertiesContainer() = default;
  virtual TdxCustomPieceTable* PieceTable() const = 0;
  // The history item that will carry an index change of these properties.
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem() = 0;
  virtual void OnParagraphPropertiesChanged() = 0;
};

// The undoable paragraph formatting of one owner; holds only an index into the document's
// paragraph formatting cache.
class TdxParagraphProperties : public TdxRichEditIndexBasedObject<TdxParagraphFormattingBase> {
 public:
  using TOption = TdxRichEditUsedParagraphFormattingOption;

  explicit TdxParagraphProperties(IdxParagraphPropertiesContainer* AOwner);

  IdxParagraphPropertiesContainer* Owner() const { return FOwner; }

  TdxRichEditParagraphAlignment Alignment() const { return Info().Alignment(); }
  int32_t LeftIndent() const { return Info().LeftIndent(); }
  int32_t RightIndent() const { return Info().RightIndent(); }
  int32_t SpacingBefore() const { return Info().SpacingBefore(); }
  int32_t SpacingAfter() const { return Info().SpacingAfter(); }
  TdxRichEditParagraphLineSpacing LineSpacingType() const { return Info().LineSpacingType(); }
  float LineSpacing() const { return Info().LineSpacing(); }
  TdxRichEditParagraphFirstLineIndent FirstLineIndentType() const { return Info().FirstLineIndentType(); }
  int32_t FirstLineIndent() const { return Info().FirstLineIndent(); }
  bool SuppressHyphenation() const { return Info().SuppressHyphenation(); }
  bool SuppressLineNumbers() const { return Info().SuppressLineNumbers(); }
  bool ContextualSpacing() const { return Info().ContextualSpacing(); }
  bool PageBreakBefore() const { return Info().PageBreakBefore(); }
  bool BeforeAutoSpacing() const { return Info().BeforeAutoSpacing(); }
  bool AfterAutoSpacing() const { return Info().AfterAutoSpacing(); }
  bool KeepWithNext() const { return Info().KeepWithNext(); }
  bool KeepLinesTogether() const { return Info().KeepLinesTogether(); }
  bool WidowOrphanControl() const { return Info().WidowOrphanControl(); }
  int32_t OutlineLevel() const { return Info().OutlineLevel(); }
  TdxAlphaColor BackColor() const { return Info().BackColor(); }
  const TdxBorderInfo& LeftBorder() const { return Info().LeftBorder(); }
  const TdxBorderInfo& RightBorder() const { return Info().RightBorder(); }
  const TdxBorderInfo& TopBorder() const { return Info().TopBorder(); }
  const TdxBorderInfo& BottomBorder() const { return Info().BottomBorder(); }

  void SetAlignment(TdxRichEditParagraphAlignment AValue);
  void SetLeftIndent(int32_t AValue);
  void SetRightIndent(int32_t AValue);
  void SetSpacingBefore(int32_t AValue);
  void SetSpacingAfter(int32_t AValue);
  void SetLineSpacingType(TdxRichEditParagraphLineSpacing AValue);
  void SetLineSpacing(float AValue);
  void SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent AValue);
  void SetFirstLineIndent(int32_t AValue);
  void SetSuppressHyphenation(bool AValue);
  void SetSuppressLineNumbers(bool AValue);
  void SetContextualSpacing(bool AValue);
  void SetPageBreakBefore(bool AValue);
  void SetBeforeAutoSpacing(bool AValue);
  void SetAfterAutoSpacing(bool AValue);
  void SetKeepWithNext(bool AValue);
  void SetKeepLinesTogether(bool AValue);
  void SetWidowOrphanControl(bool AValue);
  void SetOutlineLevel(int32_t AValue);
  void SetBackColor(TdxAlphaColor AValue);
  void SetLeftBorder(const TdxBorderInfo& AValue);
  void SetRightBorder(const TdxBorderInfo& AValue);
  void SetTopBorder(const TdxBorderInfo& AValue);
  void SetBottomBorder(const TdxBorderInfo& AValue);

  bool UseAlignment() const { return UseVal(TOption::UseAlignment); }
  bool UseLeftIndent() const { return UseVal(TOption::UseLeftIndent); }
  bool UseRightIndent() const { return UseVal(TOption::UseRightIndent); }
  bool UseSpacingBefore() const { return UseVal(TOption::UseSpacingBefore); }
  bool UseSpacingAfter() const { return UseVal(TOption::UseSpacingAfter); }
  bool UseLineSpacing() const { return UseVal(TOption::UseLineSpacing); }
  bool UseLineSpacingType() const { return UseVal(TOption::UseLineSpacing); }
  bool UseFirstLineIndent() const { return UseVal(TOption::UseFirstLineIndent); }
  bool UseFirstLineIndentType() const { return UseVal(TOption::UseFirstLineIndent); }
  bool UseSuppressHyphenation() const { return UseVal(TOption::UseSuppressHyphenation); }
  bool UseSuppressLineNumbers() const { return UseVal(TOption::UseSuppressLineNumbers); }
  bool UseContextualSpacing() const { return UseVal(TOption::UseContextualSpacing); }
  bool UsePageBreakBefore() const { return UseVal(TOption::UsePageBreakBefore); }
  bool UseBeforeAutoSpacing() const { return UseVal(TOption::UseBeforeAutoSpacing); }
  bool UseAfterAutoSpacing() const { return UseVal(TOption::UseAfterAutoSpacing); }
  bool UseKeepWithNext() const { return UseVal(TOption::UseKeepWithNext); }
  bool UseKeepLinesTogether() const { return UseVal(TOption::UseKeepLinesTogether); }
  bool UseWidowOrphanControl() const { return UseVal(TOption::UseWidowOrphanControl); }
  bool UseOutlineLevel() const { return UseVal(TOption::UseOutlineLevel); }
  bool UseBackColor() const { return UseVal(TOption::UseBackColor); }
  bool UseLeftBorder() const { return UseVal(TOption::UseLeftBorder); }
  bool UseRightBorder() const { return UseVal(TOption::UseRightBorder); }
  bool UseTopBorder() const { return UseVal(TOption::UseTopBorder); }
  bool UseBottomBorder() const { return UseVal(TOption::UseBottomBorder); }
  bool UseVal(TOption AMask) const { return Info().Options().GetValue(AMask); }

  // Whole-value changes, each one recorded move (or one write of the batch copy).
  void Reset();
  void ResetUse(TdxUsedParagraphFormattingOptions AMask);
  void ResetAllUse();
  void CopyFrom(const TdxMergedParagraphProperties& AParagraphProperties);
  virtual void Merge(const TdxParagraphProperties& AProperties);
  using TdxUndoableIndexBasedObject<TdxParagraphFormattingBase>::CopyFrom;

  // Within one document equal indices; across documents equal formatting bases.
  bool Equals(const TdxParagraphProperties& AOther) const;
  int32_t GetHashCode() const { return Index(); }

  // Sets on ATarget every compared property whose value differs between the two merged infos.
  static void ApplyPropertiesDiff(TdxParagraphProperties& ATarget,
                                  const TdxParagraphFormattingInfo& ATargetMergedInfo,
                                  const TdxParagraphFormattingInfo& ASourceMergedInfo);

 protected:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem() override;
  TdxUniqueItemsCache<TdxParagraphFormattingBase>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  void OnAfterSetIndex() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  IdxObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override;

 private:
  template <typename TValue, typename TGet, typename TWrite>
  void SetParagraphValue(int32_t AKind, TOption AOption, const TValue& AValue, TGet AGet, TWrite AWrite);
  template <typename TChange>
  void ChangeWholeValue(TChange AChange);

  IdxParagraphPropertiesContainer* FOwner;  // not owned
};

// The index change of a paragraph's properties; the properties are looked up through the
// paragraph index at undo and redo time, since the paragraph object may have been re-created.
class TdxParagraphParagraphPropertiesChangedHistoryItem : public TdxIndexChangedHistoryItemCore {
 public:
  TdxParagraphParagraphPropertiesChangedHistoryItem(TdxCustomPieceTable* APieceTable,
                                                    int32_t AParagraphIndex);
  int32_t ParagraphIndex() const { return FParagraphIndex; }
  TdxIndexBasedObject<>* GetObject() override;

 private:
  int32_t FParagraphIndex;
};

// Effective paragraph formatting merged from several levels by their use bits.
class TdxMergedParagraphProperties
    : public TdxMergedProperties<TdxParagraphFormattingInfo, TdxParagraphFormattingOptions> {
 public:
  TdxMergedParagraphProperties() = default;
  TdxMergedParagraphProperties(const TdxParagraphFormattingInfo& AInfo,
                               const TdxParagraphFormattingOptions& AOptions)
      : TdxMergedProperties(AInfo, AOptions) {}
  explicit TdxMergedParagraphProperties(const TdxParagraphProperties& AProperties)
      : TdxMergedProperties(*AProperties.Info().Info(), AProperties.Info().Options()) {}
  explicit TdxMergedParagraphProperties(const TdxMergedParagraphProperties& AProperties)
      : TdxMergedProperties(AProperties.Info(), AProperties.Options()) {}

  void Merge(const TdxParagraphProperties& AProperties) {
    MergeCore(*AProperties.Info().Info(), AProperties.Info().Options());
  }
  void Merge(const TdxMergedParagraphProperties& AProperties) {
    MergeCore(AProperties.Info(), AProperties.Options());
  }
  // Copies every option this object lacks and the source sets; options already set stay.
  void MergeCore(const TdxParagraphFormattingInfo& AInfo, const TdxParagraphFormattingOptions& AOptions);
};

// A paragraph's cached merge result; -1 means nothing recorded.
class TdxParagraphMergedParagraphPropertiesCachedResult {
 public:
  int32_t TableStyleParagraphPropertiesIndex() const { return FTableStyleParagraphPropertiesIndex; }
  void SetTableStyleParagraphPropertiesIndex(int32_t AValue) { FTableStyleParagraphPropertiesIndex = AValue; }
  int32_t OwnListLevelParagraphPropertiesIndex() const { return FOwnListLevelParagraphPropertiesIndex; }
  void SetOwnListLevelParagraphPropertiesIndex(int32_t AValue) {
    FOwnListLevelParagraphPropertiesIndex = AValue;
  }
  int32_t ParagraphPropertiesIndex() const { return FParagraphPropertiesIndex; }
  void SetParagraphPropertiesIndex(int32_t AValue) { FParagraphPropertiesIndex = AValue; }
  TdxMergedParagraphProperties* MergedParagraphProperties() const { return FMergedParagraphProperties.get(); }
  void SetMergedParagraphProperties(std::unique_ptr<TdxMergedParagraphProperties> AValue) {
    if (AValue.get() != FMergedParagraphProperties.get()) FMergedParagraphProperties = std::move(AValue);
  }
  int32_t ParagraphStyleIndex() const { return FParagraphStyleIndex; }
  void SetParagraphStyleIndex(int32_t AValue) { FParagraphStyleIndex = AValue; }

 private:
  int32_t FTableStyleParagraphPropertiesIndex = -1;
  int32_t FOwnListLevelParagraphPropertiesIndex = -1;
  int32_t FParagraphPropertiesIndex = -1;
  std::unique_ptr<TdxMergedParagraphProperties> FMergedParagraphProperties;  // owned
  int32_t FParagraphStyleIndex = -1;
};
