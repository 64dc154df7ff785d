#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableMergedProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStylesContainer.h"

class TdxTableStyleCollection;
class TdxTableCellStyleCollection;

using TdxConditionType = TdxRichEditConditionalTableStyleFormattingType;

// A style of whole tables: table, row, cell, paragraph and character formatting, and up to
// thirteen parts for positions in the table. Lookups and merges for a cell position take the
// cell's conditional row and column types; on a deleted style they raise the internal error.
class TdxTableStyle : public TdxParagraphPropertiesBasedStyle,
                      public IdxTableStyle,
                      public IdxCharacterPropertiesContainer,
                      public IdxCellPropertiesOwner {
 public:
  TdxTableStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName = String(),
                TdxTableStyle* AParent = nullptr);
  ~TdxTableStyle() override;

  TdxStyleType StyleType() const override { return TdxStyleType::TableStyle; }
  TdxTableStyle* Parent() const override { return static_cast<TdxTableStyle*>(TdxStyleBase::Parent()); }

  // IdxTableStyle: the own objects, table, row and cell ones made on first access.
  TdxTableProperties* TableProperties() const override;
  TdxTableRowProperties* TableRowProperties() const override;
  TdxTableCellProperties* TableCellProperties() const override;
  TdxCharacterProperties* CharacterProperties() const override { return FCharacterProperties.get(); }
  TdxParagraphProperties* ParagraphProperties() const override {
    return TdxParagraphPropertiesBasedStyle::ParagraphProperties();
  }
  const TdxTableProperties* PeekTableProperties() const { return FTableProperties.get(); }
  const TdxTableRowProperties* PeekTableRowProperties() const { return FTableRowProperties.get(); }
  const TdxTableCellProperties* PeekTableCellProperties() const { return FTableCellProperties.get(); }

  TdxTableConditionalStyleProperties* ConditionalStyleProperties() const;
  const TdxTableConditionalStyleProperties* PeekConditionalStyleProperties() const {
    return FConditionalStyleProperties.get();
  }
  TdxTableConditionalStyle* GetConditionalStyle(TdxConditionType AType) const;
  bool HasConditionalStyleProperties() const;
  bool HasRowBandingStyleProperties() const;
  bool HasColumnBandingStyleProperties() const;

  // --- Choosing the parts for a cell ---

  // The first part of type AType along the parent chain, from this style up, for which
  // APredicate holds; none when no style's part does.
  TdxTableConditionalStyle* TryGetConditionalStyle(TdxConditionType AType,
                                                   const TdxMaskPredicate& APredicate) const;
  // The same with the predicate: the part's table properties use a bit of AMask.
  TdxTableConditionalStyle* TryGetConditionalStyle(TdxConditionType AType, int32_t AMask) const;
  // The first candidate part for the cell (corner, row, column, row band, whole table) for which
  // APredicate holds.
  TdxTableConditionalStyle* GetConditionalPropertiesSource(TdxConditionalRowType ARowType,
                                                           TdxConditionalColumnType AColumnType,
                                                           const TdxMaskPredicate& APredicate) const;
  // The part that sets a table property (a border among them) for the cell; AInsideBorder tells
  // the caller to read the inside border instead of the outer one.
  TdxTableConditionalStyle* GetConditionalPropertiesSource(TdxConditionalRowType ARowType,
                                                           TdxConditionalColumnType AColumnType,
                                                           bool& AInsideBorder, bool AIsBorderCell,
                                                           int32_t AMask) const;
  // Merges this style's own candidate parts for the cell into AProperties, earlier ones winning.
  void MergeConditionalProperties(TdxMergedCharacterProperties& AProperties, TdxConditionalRowType ARowType,
                                  TdxConditionalColumnType AColumnType) const;
  TdxRichEditConditionalTableStyleFormattingTypes GetConditionalPropertiesMask(
      TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const;
  bool HasRowStyle(TdxConditionalRowType ARowType) const;
  bool HasColumnStyle(TdxConditionalColumnType AColumnType) const;

  // --- Lookups: the property object that decides a value for a cell position, or none ---

  TdxTableProperties* GetTableProperties(int32_t AMask, TdxConditionalRowType ARowType, bool& AInsideBorder,
                                         bool AIsBorderCell, TdxConditionalColumnType AColumnType) const;
  // As for a cell on the table's edge.
  TdxTableProperties* GetTableProperties(int32_t AMask, TdxConditionalRowType ARowType,
                                         TdxConditionalColumnType AColumnType) const;
  TdxTableRowProperties* GetTableRowProperties(int32_t AMask, TdxConditionalRowType ARowType) const;
  TdxTableCellProperties* GetTableCellProperties(int32_t AMask, TdxConditionalRowType ARowType,
                                                 TdxConditionalColumnType AColumnType) const;
  TdxCharacterProperties* GetCharacterProperties(TdxRichEditUsedCharacterFormattingOption AMask,
                                                 TdxConditionalRowType ARowType,
                                                 TdxConditionalColumnType AColumnType) const;
  TdxParagraphProperties* GetParagraphProperties(TdxRichEditUsedParagraphFormattingOption AMask,
                                                 TdxConditionalRowType ARowType,
                                                 TdxConditionalColumnType AColumnType) const;

  // --- Merges for a cell position; each result is new and the caller's ---

  std::unique_ptr<TdxMergedTableProperties> GetMergedTableProperties() const;
  std::unique_ptr<TdxMergedTableRowProperties> GetMergedTableRowProperties(
      TdxConditionalRowType ARowType) const;
  std::unique_ptr<TdxMergedTableRowProperties> GetMergedTableRowProperties() const {
    return GetMergedTableRowProperties(TdxConditionalRowType::Normal);
  }
  std::unique_ptr<TdxMergedTableCellProperties> GetMergedTableCellProperties(
      TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const;
  std::unique_ptr<TdxMergedTableCellProperties> GetMergedTableCellProperties() const {
    return GetMergedTableCellProperties(TdxConditionalRowType::Normal, TdxConditionalColumnType::Normal);
  }
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties(
      TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const override {
    return GetMergedParagraphProperties(TdxConditionalRowType::Normal, TdxConditionalColumnType::Normal);
  }
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties(
      TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const {
    return GetMergedCharacterProperties(TdxConditionalRowType::Normal, TdxConditionalColumnType::Normal);
  }
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedWithDefaultCharacterProperties(
      TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType) const;
  std::unique_ptr<TdxMergedTableProperties> GetMergedWithDefaultTableProperties() const;
  std::unique_ptr<TdxMergedTableRowProperties> GetMergedWithDefaultTableRowProperties() const;
  std::unique_ptr<TdxMergedTableCellProperties> GetMergedWithDefaultTableCellProperties() const;

  // --- Merges for one part type: the nearest style's part of that type, else empty ---

  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties(TdxConditionType AType) const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties(TdxConditionType AType) const;
  std::unique_ptr<TdxMergedTableRowProperties> GetMergedTableRowProperties(TdxConditionType AType) const;
  std::unique_ptr<TdxMergedTableCellProperties> GetMergedTableCellProperties(TdxConditionType AType) const;

  // --- Copying and deleting ---

  void MergePropertiesWithParent() override;
  void CopyProperties(const TdxStyleBase& ASource) override;
  // The index of the live style of the same name in the target, the style (and its parents)
  // copied there first when there is none.
  int32_t Copy(TdxCustomDocumentModel* ATargetModel) override;
  std::unique_ptr<TdxTableStyle> CopyTo(TdxCustomDocumentModel* ATargetModel) const;
  // Makes AStyle's own paragraph and character formatting show, in its document, what this
  // style shows in its own.
  void ApplyPropertiesDiff(TdxTableStyle& AStyle) const;

  // IdxCharacterPropertiesContainer (PieceTable is shared with the paragraph side)
  TdxCustomPieceTable* PieceTable() const override { return GetMainPieceTable(); }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override;
  void OnCharacterPropertiesChanged() override;
  // IdxCellPropertiesOwner
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties* AProperties) override;

 private:
  void CheckLive() const;
  void VisitConditionalStyles(TdxConditionalRowType ARowType, TdxConditionalColumnType AColumnType,
                              const std::function<void(const TdxTableConditionalStyle&)>& AVisit) const;

  mutable std::unique_ptr<TdxTableProperties> FTableProperties;
  mutable std::unique_ptr<TdxTableRowProperties> FTableRowProperties;
  mutable std::unique_ptr<TdxTableCellProperties> FTableCellProperties;
  std::unique_ptr<TdxCharacterProperties> FCharacterProperties;
  mutable std::unique_ptr<TdxTableConditionalStyleProperties> FConditionalStyleProperties;
};

// A style of cells: cell, paragraph and character formatting with a parent chain. Row and
// column types select nothing here.
class TdxTableCellStyle : public TdxParagraphPropertiesBasedStyle,
                          public IdxCharacterPropertiesContainer,
                          public IdxCellPropertiesOwner {
 public:
  TdxTableCellStyle(TdxCustomDocumentModel* ADocumentModel, const String& AStyleName = String(),
                    TdxTableCellStyle* AParent = nullptr);
  ~TdxTableCellStyle() override;

  TdxStyleType StyleType() const override { return TdxStyleType::TableCellStyle; }
  TdxTableCellStyle* Parent() const { return static_cast<TdxTableCellStyle*>(TdxStyleBase::Parent()); }
  TdxTableCellProperties* TableCellProperties() const;
  const TdxTableCellProperties* PeekTableCellProperties() const { return FTableCellProperties.get(); }
  TdxCharacterProperties* CharacterProperties() const { return FCharacterProperties.get(); }

  TdxTableCellProperties* GetTableCellProperties(int32_t AMask) const;
  TdxCharacterProperties* GetCharacterProperties(TdxRichEditUsedCharacterFormattingOption AMask) const;
  using TdxParagraphPropertiesBasedStyle::GetParagraphProperties;

  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedWithDefaultCharacterProperties() const;
  std::unique_ptr<TdxMergedTableCellProperties> GetMergedTableCellProperties() const;
  std::unique_ptr<TdxMergedTableCellProperties> GetMergedWithDefaultTableCellProperties() const;

  void MergePropertiesWithParent() override;
  void CopyProperties(const TdxStyleBase& ASource) override;
  int32_t Copy(TdxCustomDocumentModel* ATargetModel) override;
  std::unique_ptr<TdxTableCellStyle> CopyTo(TdxCustomDocumentModel* ATargetModel) const;

  TdxCustomPieceTable* PieceTable() const override { return GetMainPieceTable(); }
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override;
  void OnCharacterPropertiesChanged() override;
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties* AProperties) override;

 private:
  void CheckLive() const;

  mutable std::unique_ptr<TdxTableCellProperties> FTableCellProperties;
  std::unique_ptr<TdxCharacterProperties> FCharacterProperties;
};

class TdxTableStyleCollection : public TdxStyleCollectionBase {
 public:
  static constexpr const Char* DefaultTableStyleName = u"Normal Table";
  static constexpr const Char* TableSimpleStyleName = u"Table Simple 1";

  // "Normal Table" (with its cell margins when AChangeDefaultTableStyle) and "Table Simple 1".
  TdxTableStyleCollection(TdxCustomDocumentModel* ADocumentModel, bool AChangeDefaultTableStyle);

  TdxTableStyle* GetItem(int32_t AIndex) const {
    return static_cast<TdxTableStyle*>(TdxStyleCollectionBase::GetItem(AIndex));
  }
  TdxTableStyle* DefaultItem() const {
    return static_cast<TdxTableStyle*>(TdxStyleCollectionBase::DefaultItem());
  }
  // The index of "Table Simple 1" (exact name), or -1 when there is none or it is deleted.
  int32_t GetTableSimpleStyle() const;
  // The first style of that exact name that is not deleted; -1 when none.
  int32_t GetLiveStyleIndexByName(const String& AStyleName) const;

 protected:
  std::unique_ptr<TdxStyleBase> CreateDefaultStyle() override;
  std::unique_ptr<TdxTableStyle> CreateDefaultTableStyle(bool AChangeDefaultTableStyle);
  std::unique_ptr<TdxTableStyle> CreateSimpleTableStyle();
  void RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable, TdxStyleBase* AStyle) override;

 private:
  bool FChangeDefaultTableStyle;
};

class TdxTableCellStyleCollection : public TdxStyleCollectionBase {
 public:
  static constexpr const Char* DefaultTableCellStyleName = u"Normal Table Cell";
  static constexpr const Char* TableCellSimpleStyleName = u"Table Cell Simple 1";

  TdxTableCellStyleCollection(TdxCustomDocumentModel* ADocumentModel, bool AChangeDefaultTableCellStyle);

  TdxTableCellStyle* GetItem(int32_t AIndex) const {
    return static_cast<TdxTableCellStyle*>(TdxStyleCollectionBase::GetItem(AIndex));
  }
  TdxTableCellStyle* DefaultItem() const {
    return static_cast<TdxTableCellStyle*>(TdxStyleCollectionBase::DefaultItem());
  }
  int32_t GetLiveStyleIndexByName(const String& AStyleName) const;

 protected:
  std::unique_ptr<TdxStyleBase> CreateDefaultStyle() override;
  std::unique_ptr<TdxTableCellStyle> CreateDefaultTableCellStyle(bool AChangeDefaultTableCellStyle);
  std::unique_ptr<TdxTableCellStyle> CreateSimpleTableCellStyle();
  void RemoveStyleUsagesFromPieceTable(TdxCustomPieceTable* APieceTable, TdxStyleBase* AStyle) override;

 private:
  bool FChangeDefaultTableCellStyle;
};

// Forgets the cached row and column types and cell paragraph formatting of every table of the
// document; a table style's change can move any of them.
void ResetAllTablesCachedFormatting(TdxCustomDocumentModel* ADocumentModel);
