#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/ParagraphIndexedTree.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

class TdxFrameProperties;
class TdxMergedCharacterProperties;
class TdxMergedFrameProperties;
class TdxParagraphStyle;
class TdxSimpleParagraphBoxCollection;
class TdxSimplePieceTable;
class TdxTextRunBase;

// The paragraph of the simple document: its own paragraph properties, style, list membership and
// a cached index of its merged paragraph formatting (-1 = stale).
class TdxSimpleParagraph : public TdxCustomParagraph,
                           public IdxParagraphPropertiesContainer,
                           public IdxObtainAffectedRangeListener {
 public:
  explicit TdxSimpleParagraph(TdxCustomPieceTable* APieceTable);
  ~TdxSimpleParagraph() override;

  TdxCustomPieceTable* PieceTable() const override { return TdxParagraphBase::PieceTable(); }
  TdxSimplePieceTable* SimplePieceTable() const;
  TdxCustomDocumentModel* DocumentModel() const;
  TdxParagraphProperties* ParagraphProperties() const { return &FParagraphProperties; }
  // The measured boxes of the paragraph, kept between formatting passes; valid or not. Made when
  // the layout first asks for them: a document that is loaded and never laid out holds none.
  TdxSimpleParagraphBoxCollection& BoxCollection() const;

  int32_t ParagraphStyleIndex() const { return FParagraphStyleIndex; }
  // Undoable: recorded as a style-index change of this paragraph.
  void SetParagraphStyleIndex(int32_t AValue);
  void SetParagraphStyleIndexCore(int32_t ANewStyleIndex);
  int32_t GetListLevelIndex() const override { return FListLevelIndex; }
  int32_t NumberingListIndex() const { return FNumberingListIndex; }
  bool IsInList() const override { return FNumberingListIndex >= 0; }
  // List membership as readers set it at load time: stored, cached indices reset, no history.
  void SetNumberingListIndexCore(int32_t AValue) {
    FNumberingListIndex = AValue;
    ResetCachedIndices(TdxResetFormattingCacheType::All);
  }
  void SetListLevelIndexCore(int32_t AValue) { FListLevelIndex = AValue; }

  const TdxParagraphFormattingInfo& MergedParagraphFormatting();
  int32_t MergedParagraphFormattingCacheIndex() const { return FMergedParagraphFormattingCacheIndex; }
  // The own properties over the paragraph style's, over the document's defaults.
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const;
  virtual std::unique_ptr<TdxMergedParagraphProperties> GetParentMergedParagraphProperties() const;
  // The character level that the paragraph gives its runs: its style's, over the defaults.
  virtual std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  // True when the merged formatting of the paragraph or of its runs takes more than the own
  // properties, the styles and the document's defaults (a list level, a table cell): such merges
  // are not shared through the document's merged formatting index cache.
  virtual bool MergesBeyondStyles() const { return false; }
  // The effective stops: the own stops merged over the paragraph style's, an own stop winning at
  // its position and an own deleted stop removing the style's; the caller owns the result.
  std::unique_ptr<TdxTabFormattingInfo> GetTabs() const;
  // The stops the paragraph inherits: its style's; the caller owns the result.
  virtual std::unique_ptr<TdxTabFormattingInfo> GetParentTabs() const;
  // The own stops as a property object, made at the first call: most paragraphs have no stops of
  // their own, and until then they read the cache's first item, the empty list, as the object would.
  TdxTabProperties* Tabs() const;
  // A copy of the own stops (deleted ones included); the caller owns it.
  std::unique_ptr<TdxTabFormattingInfo> GetOwnTabs() const;
  // Replaces the own stops, undoably.
  void SetOwnTabs(const TdxTabFormattingInfo& ATabs);
  // Clears on every run of the paragraph the own character settings that the paragraph style
  // also makes (all but NoProof), undoably, so that the style's values show.
  void ResetRunsCharacterFormatting();
  // The document's paragraph style at the paragraph's index; none when the index names no style.
  TdxParagraphStyle* ParagraphStyle() const;
  TdxRichEditParagraphAlignment Alignment() { return MergedParagraphFormatting().Alignment(); }
  int32_t LeftIndent() { return MergedParagraphFormatting().LeftIndent(); }
  int32_t FirstLineIndent() { return MergedParagraphFormatting().FirstLineIndent(); }
  int32_t SpacingBefore() { return MergedParagraphFormatting().SpacingBefore(); }
  void SetAlignment(TdxRichEditParagraphAlignment AValue) { FParagraphProperties.SetAlignment(AValue); }
  void SetLeftIndent(int32_t AValue) { FParagraphProperties.SetLeftIndent(AValue); }

  // True when every run of the paragraph is hidden.
  bool IsHidden() const;
  void ResetCachedIndices(TdxResetFormattingCacheType AResetFormattingCacheType);
  // Takes style, formatting and own tab stops of another paragraph, undoably; none raises the
  // invalid-value error naming "paragraph".
  void InheritStyleAndFormattingFrom(TdxSimpleParagraph* AParagraph);
  void InheritStyleAndFormattingFromCore(TdxSimpleParagraph* AParagraph);

  // The paragraph's frame, made only when it is given one; none without.
  TdxFrameProperties* FrameProperties() const { return FFrameProperties.get(); }
  void CreateFrameProperties();
  // Takes the given frame's value (undoably); none drops the frame.
  void SetFrameProperties(const TdxFrameProperties* AValue);
  // Explicitly no frame, whatever the style says.
  void SetDefaultFrameProperties();
  // The own frame over the style's; none when the paragraph shows no frame. The caller owns it.
  std::unique_ptr<TdxMergedFrameProperties> GetMergedFrameProperties() const;

  // IdxParagraphPropertiesContainer
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem() override;
  void OnParagraphPropertiesChanged() override { FMergedParagraphFormattingCacheIndex = -1; }
  // IdxObtainAffectedRangeListener: the paragraph's first and last run.
  void NotifyObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override;

 private:
  // The own stops: the object's, or the cache's first item while there is none.
  const TdxTabFormattingInfo& OwnTabsInfo() const;

  // Part of the paragraph rather than an object of its own: every paragraph has one, the readers
  // ask for it as they insert the paragraph, and a separate object costs a pointer and the
  // allocator's own bytes.
  mutable TdxParagraphProperties FParagraphProperties;
  mutable std::unique_ptr<TdxTabProperties> FTabs;  // none until Tabs() is first called
  std::unique_ptr<TdxFrameProperties> FFrameProperties;
  mutable std::unique_ptr<TdxSimpleParagraphBoxCollection> FBoxCollection;  // none until laid out
  int32_t FParagraphStyleIndex = 0;
  int32_t FListLevelIndex = 0;
  int32_t FMergedParagraphFormattingCacheIndex = -1;
  int32_t FNumberingListIndex = -1;
};

// The paragraph tree of a simple piece table, typed to its paragraphs.
class TdxSimpleParagraphCollection : public TdxCustomParagraphCollection {
 public:
  TdxSimpleParagraphCollection() : TdxCustomParagraphCollection(16) {}
  TdxSimpleParagraph* GetItem(int32_t AIndex) const {
    return static_cast<TdxSimpleParagraph*>(TdxCustomParagraphCollection::GetItem(AIndex));
  }
  TdxSimpleParagraph* First() const {
    return static_cast<TdxSimpleParagraph*>(TdxCustomParagraphCollection::First());
  }
  TdxSimpleParagraph* Last() const {
    return static_cast<TdxSimpleParagraph*>(TdxCustomParagraphCollection::Last());
  }
};
