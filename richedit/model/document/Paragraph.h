#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/NumberingListCountersCalculator.h"

class TdxAbstractListLevel;
class TdxAbstractNumberingList;
class TdxFontInfo;
class TdxListLevelCollection;
class TdxMergedCharacterProperties;
class TdxNumberingList;
class TdxCustomDocumentModelCopyManager;
class TdxDocumentModel;
class TdxPieceTable;
class TdxTabFormattingInfo;
class TdxTableCell;
class TdxTableStyle;
class TdxParagraphMergedParagraphPropertiesCachedResult;

// The paragraph of the full piece table: list membership through its own list or its style's,
// the list number text and its formatting, contextual spacing and the formatting merged from
// its list level.
class TdxParagraph : public TdxSimpleParagraph {
 public:
  // An own numbering list index of -1 means "the style's list"; -2 means "no list even when the
  // style has one".
  static constexpr int32_t NumberingListIndexListIndexNotSetted = -1;
  static constexpr int32_t NumberingListIndexNoNumberingList = -2;

  using TdxSimpleParagraph::TdxSimpleParagraph;

  TdxPieceTable* PieceTableFull() const;

  // The own index when it is a list or -2, otherwise the paragraph style's.
  int32_t GetNumberingListIndex() const;
  // The style's level while the own index is negative, otherwise the own level.
  int32_t GetListLevelIndex() const override;
  // In a list whose level at the paragraph's level shows a number or bullet.
  bool IsInList() const override;
  int32_t GetAbstractNumberingListIndex() const;
  TdxAbstractNumberingList* GetAbstractNumberingList() const;
  // Undoable in the sense of the layout: the runs from the paragraph's first to the end of the
  // piece table are laid out again.
  void SetNumberingListIndex(int32_t ANumberingListIndex);
  void SetListLevelIndex(int32_t AListLevelIndex);
  void ResetListLevelIndex() { SetListLevelIndex(-1); }

  // The paragraph properties of the paragraph's level; none outside lists.
  const TdxParagraphProperties* GetListLevelParagraphProperties() const;
  // The same, only when the list is the paragraph's own.
  const TdxParagraphProperties* GetOwnListLevelParagraphProperties() const;
  int32_t GetOwnListLevelParagraphPropertiesIndex() const;
  // The level's separator character, empty when it has none.
  String GetListLevelSeparator() const;
  String GetNumberingListText() const;
  // The number text for the given counters of the paragraph's list, one per level; a bullet
  // level shows its first character only.
  String GetNumberingListText(const TdxNumberingListCounters& ACounters) const;
  // The formatting of the list number: the level's own over the paragraph mark's, without the
  // mark's underline (and, for bullets, without its bold and italic). The caller owns it.
  std::unique_ptr<TdxMergedCharacterProperties> GetNumerationCharacterProperties() const;
  // The font of the list number in the document's font cache; the internal error when the
  // document has no font cache.
  int32_t GetNumerationFontCacheIndex() const;
  TdxFontInfo& GetNumerationFontInfo() const;

  int32_t ContextualSpacingBefore();
  int32_t ContextualSpacingAfter();
  // The style's properties with the list level's merged in (own list: the level first), then
  // those of the paragraph's cell and table, then the document's defaults.
  std::unique_ptr<TdxMergedParagraphProperties> GetParentMergedParagraphProperties() const override {
    return GetParentMergedWithTableStyleParagraphProperties(false, nullptr);
  }
  // A list (own or the style's) or a table cell takes part in the merges.
  bool MergesBeyondStyles() const override { return GetNumberingListIndex() >= 0 || GetCell() != nullptr; }
  // The character level the paragraph gives its runs, its cell and table taking part.
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const override {
    return GetMergedCharacterProperties(false, nullptr);
  }

  // A paragraph mark at the copy target with this paragraph's formatting, style, list and frame;
  // returns the target paragraph.
  TdxParagraph* Copy(TdxCustomDocumentModelCopyManager& ACopyManager) const;
  void CopyFrom(TdxDocumentModel* ADocumentModel, TdxParagraph& AResultParagraph) const;
  // The target joins this paragraph's list, copied into its document when needed, at this
  // paragraph's level.
  void CopyNumberingListProperties(TdxParagraph& ATargetParagraph) const;

  // Table membership: the innermost cell that holds the paragraph, none outside tables.
  TdxTableCell* GetCell() const;
  TdxTableCell* GetCellCore() const { return GetCell(); }
  bool IsInCell() const { return GetCell() != nullptr; }
  // The style of the cell's table and that style's character properties; -1 outside tables.
  int32_t GetTableStyleIndex() const;
  int32_t GetTableStyleCharacterPropertiesIndex() const;
  void ResetNumberingListIndex(int32_t AIndex) { SetNumberingListIndex(AIndex); }
  // A copy of the tab stops of the paragraph's list level; none outside lists. The caller owns it.
  std::unique_ptr<TdxTabFormattingInfo> GetListLevelTabs() const;
  // The list level's stops over the paragraph style's; the style's alone outside lists or when
  // the level has none.
  std::unique_ptr<TdxTabFormattingInfo> GetParentTabs() const override;
  // Whether a writer is to write the paragraph's list: the document allows numbering of the
  // list's kind.
  bool ShouldExportNumbering() const;
  // The style's character level, then the cell's, then the table style's for the cell (or the
  // given style instead), then the document's defaults. The caller owns the result.
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties(
      bool AUseSpecialTableStyle, const TdxTableStyle* ATableStyle) const;
  // The paragraph level the paragraph inherits, with the cell and its table (or the given table
  // style) taking part. The caller owns the result.
  std::unique_ptr<TdxMergedParagraphProperties> GetParentMergedWithTableStyleParagraphProperties(
      bool AUseSpecialTableStyle, const TdxTableStyle* ATableStyle) const;
  // Whether the cache entry holds this paragraph's parent-level merge; when not, the entry is
  // keyed for it and the caller computes and stores the merge.
  bool TryUseParentMergedCachedResult(TdxParagraphMergedParagraphPropertiesCachedResult& ACachedResult,
                                      int32_t ATableStyleIndex) const;
  bool TryUseParentMergedCachedResultCore(TdxParagraphMergedParagraphPropertiesCachedResult& ACachedResult,
                                          int32_t AOwnListLevelParagraphPropertiesIndex,
                                          int32_t ATableStyleParagraphPropertiesIndex) const;

 private:
  TdxNumberingList* GetNumberingList() const;
  TdxAbstractListLevel* GetListLevel() const;
  void ApplyNumberingChangeActions();
};

// A list of full paragraphs that does not own them.
using TdxParagraphList = std::vector<TdxParagraph*>;

// The paragraph tree of a full piece table, typed to its paragraphs.
class TdxParagraphCollection : public TdxSimpleParagraphCollection {
 public:
  TdxParagraph* GetItem(int32_t AIndex) const {
    return static_cast<TdxParagraph*>(TdxSimpleParagraphCollection::GetItem(AIndex));
  }
  TdxParagraph* First() const { return static_cast<TdxParagraph*>(TdxSimpleParagraphCollection::First()); }
  TdxParagraph* Last() const { return static_cast<TdxParagraph*>(TdxSimpleParagraphCollection::Last()); }
};
