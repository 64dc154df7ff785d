#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "richedit/model/editing/HistoryItem.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableFormattingInfos.h"
#include "richedit/model/tables/TableMergedProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxTableStyle;

// What a table style and each of its parts are read and filled through alike.
class IdxTableStyle {
 public:
  virtual ~IdxTableStyle() = default;
  virtual TdxTableProperties* TableProperties() const = 0;
  virtual TdxTableRowProperties* TableRowProperties() const = 0;
  virtual TdxTableCellProperties* TableCellProperties() const = 0;
  virtual TdxCharacterProperties* CharacterProperties() const = 0;
  virtual TdxParagraphProperties* ParagraphProperties() const = 0;
  virtual TdxTableStyle* Parent() const = 0;
};

class TdxTableConditionalStyle;
using TdxMaskPredicate = std::function<bool(const TdxTableConditionalStyle&)>;

// The formatting of one position of a table (a corner, the first row, a band...) inside a table
// style. Its property objects are made on first access; the whole-table part has no table, cell,
// paragraph or character properties of its own and answers with the owner style's.
class TdxTableConditionalStyle : public IdxTableStyle,
                                 public IdxParagraphPropertiesContainer,
                                 public IdxCharacterPropertiesContainer,
                                 public IdxCellPropertiesOwner {
 public:
  TdxTableConditionalStyle(TdxTableStyle* AOwner,
                           TdxRichEditConditionalTableStyleFormattingType AConditionType);
  ~TdxTableConditionalStyle() override;
  TdxTableConditionalStyle(const TdxTableConditionalStyle&) = delete;
  TdxTableConditionalStyle& operator=(const TdxTableConditionalStyle&) = delete;

  TdxRichEditConditionalTableStyleFormattingType ConditionType() const { return FConditionType; }
  TdxTableStyle* Owner() const { return FOwner; }
  TdxCustomDocumentModel* DocumentModel() const;

  // IdxTableStyle
  TdxTableProperties* TableProperties() const override;
  TdxTableRowProperties* TableRowProperties() const override;
  TdxTableCellProperties* TableCellProperties() const override;
  TdxCharacterProperties* CharacterProperties() const override;
  TdxParagraphProperties* ParagraphProperties() const override;
  TdxTableStyle* Parent() const override;
  TdxTabProperties* Tabs() const;

  // The same objects when they exist already, else none: lookups ask without making any.
  const TdxTableProperties* PeekTableProperties() const;
  const TdxTableRowProperties* PeekTableRowProperties() const { return FTableRowProperties.get(); }
  const TdxTableCellProperties* PeekTableCellProperties() const;
  const TdxCharacterProperties* PeekCharacterProperties() const;
  const TdxParagraphProperties* PeekParagraphProperties() const;

  // This part's own objects when they use a bit of the mask, else none; the whole-table part too
  // tests only its own (absent) objects here.
  TdxTableProperties* GetTableProperties(int32_t AMask) const;
  TdxTableRowProperties* GetTableRowProperties(int32_t AMask) const;
  TdxTableCellProperties* GetTableCellProperties(int32_t AMask) const;

  // New merged objects: this part's values over the owner's parent's values for the same part.
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedCharacterProperties() const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedParagraphProperties() const;
  std::unique_ptr<TdxMergedTableProperties> GetMergedTableProperties() const;
  std::unique_ptr<TdxMergedTableRowProperties> GetMergedTableRowProperties() const;
  std::unique_ptr<TdxMergedTableCellProperties> GetMergedTableCellProperties() const;
  std::unique_ptr<TdxMergedCharacterProperties> GetMergedWithDefaultCharacterProperties() const;
  std::unique_ptr<TdxMergedParagraphProperties> GetMergedWithDefaultParagraphProperties() const;

  // Within one document paragraph and character formatting go by index, across documents by value.
  void CopyFrom(const TdxTableConditionalStyle& ACondition);

  // IdxParagraphPropertiesContainer and IdxCharacterPropertiesContainer
  TdxCustomPieceTable* PieceTable() const override;
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateParagraphPropertiesChangedHistoryItem() override;
  void OnParagraphPropertiesChanged() override;
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem() override;
  void OnCharacterPropertiesChanged() override;
  // IdxCellPropertiesOwner
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties* AProperties) override;

 private:
  bool IsWholeTable() const {
    return FConditionType == TdxRichEditConditionalTableStyleFormattingType::WholeTable;
  }

  TdxRichEditConditionalTableStyleFormattingType FConditionType;
  TdxTableStyle* FOwner;  // not owned
  mutable std::unique_ptr<TdxTableProperties> FTableProperties;
  mutable std::unique_ptr<TdxTableRowProperties> FTableRowProperties;
  mutable std::unique_ptr<TdxTableCellProperties> FTableCellProperties;
  mutable std::unique_ptr<TdxParagraphProperties> FParagraphProperties;
  mutable std::unique_ptr<TdxTabProperties> FTabs;
  mutable std::unique_ptr<TdxCharacterProperties> FCharacterProperties;
};

// The thirteen parts of one table style, one slot per position; a slot is empty when the style
// has no part for it. Storing and removing parts is undoable.
class TdxTableConditionalStyleProperties {
 public:
  static constexpr int32_t TypeCount = 13;

  explicit TdxTableConditionalStyleProperties(TdxTableStyle* AOwner);
  ~TdxTableConditionalStyleProperties();
  TdxTableConditionalStyleProperties(const TdxTableConditionalStyleProperties&) = delete;
  TdxTableConditionalStyleProperties& operator=(const TdxTableConditionalStyleProperties&) = delete;

  TdxTableStyle* Owner() const { return FOwner; }
  TdxCustomDocumentModel* DocumentModel() const;

  // Stores the part under its own type, replacing (and, once no undo step needs it, freeing) a
  // different one stored there. A band part makes the owner use a band size of 1 when it sets
  // none, so that banding has a size to count by.
  void AddStyle(std::unique_ptr<TdxTableConditionalStyle> AStyle);
  // Empties the slot; none stored does nothing.
  void RemoveStyle(TdxRichEditConditionalTableStyleFormattingType ACondition);
  bool ContainsStyle(TdxRichEditConditionalTableStyleFormattingType ACondition) const {
    return GetItem(ACondition) != nullptr;
  }
  TdxTableConditionalStyle* GetItem(TdxRichEditConditionalTableStyleFormattingType ACondition) const {
    return FItems[static_cast<size_t>(ACondition)].get();
  }
  // The stored part, made and stored (undoably) when there is none.
  TdxTableConditionalStyle* GetStyleSafe(TdxRichEditConditionalTableStyleFormattingType ACondition);
  void CopyFrom(const TdxTableConditionalStyleProperties& AConditionalProperties);
  bool HasNonNullStyle() const;
  // Thirteen calls in type order, with none for an empty slot.
  void ForEachStyle(const std::function<void(TdxTableConditionalStyle*)>& AAction) const;

  // The history items' direct access: puts AStyle into its slot and gives back what was there.
  std::unique_ptr<TdxTableConditionalStyle> SwapCore(
      TdxRichEditConditionalTableStyleFormattingType ACondition,
      std::unique_ptr<TdxTableConditionalStyle> AStyle);

 private:
  void ReplaceUndoable(TdxRichEditConditionalTableStyleFormattingType ACondition,
                       std::unique_ptr<TdxTableConditionalStyle> AStyle);

  TdxTableStyle* FOwner;  // not owned
  std::array<std::unique_ptr<TdxTableConditionalStyle>, TypeCount> FItems;
};

// Swaps the content of one slot with the part it holds; the part that is out of the slot lives
// here, so undo steps recorded on its properties stay valid.
class TdxChangeTableConditionalStyleHistoryItem : public TdxHistoryItem {
 public:
  TdxChangeTableConditionalStyleHistoryItem(TdxTableConditionalStyleProperties* AOwner,
                                            TdxRichEditConditionalTableStyleFormattingType ACondition,
                                            std::unique_ptr<TdxTableConditionalStyle> AStyle);

 protected:
  void RedoCore() override { Swap(); }
  void UndoCore() override { Swap(); }

 private:
  void Swap();

  TdxTableConditionalStyleProperties* FOwner;  // not owned
  TdxRichEditConditionalTableStyleFormattingType FCondition;
  std::unique_ptr<TdxTableConditionalStyle> FStyle;
};
