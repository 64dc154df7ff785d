/*
 * Declares the settings of a text box's inner area in three layers: a plain record of values, a
 * formatting that adds use options telling which values are set, and a properties object that
 * edits them undoably. The properties object holds an index into the document's formatting cache;
 * getters read the item through Info(), and a change leads to another index. Its container
 * supplies the piece table and history items and is notified of changes. A new setting has to be
 * added to the record, both enums and each of the field macro lists.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/FloatingObjectFormattingBase.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentModelUnitConverter;
class TdxIndexChangedHistoryItemCore;

// The inner text area of a text box. A record made here is all zero; the caches' default comes
// from CreateDefault.
class TdxTextBoxInfo : public TdxCloneable {
 public:
  // Margins of 30 and 15 documents (0.1 and 0.05 inch) in the converter's model unit, text wrapped.
  static std::unique_ptr<TdxTextBoxInfo> CreateDefault(const TdxDocumentModelUnitConverter* AUnitConverter);

  // Gives an all-zero record, not a copy; CopyFrom has to follow to carry the values over.
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxTextBoxInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

// The setters store the value as given, with no range check and no notification.
#define DX_TEXT_BOX_INFO_FIELD(Type, Name)   \
  Type Name() const { return FValues.Name; } \
  void Set##Name(Type AValue) { FValues.Name = AValue; }
  DX_TEXT_BOX_INFO_FIELD(int32_t, LeftMargin)
  DX_TEXT_BOX_INFO_FIELD(int32_t, RightMargin)
  DX_TEXT_BOX_INFO_FIELD(int32_t, TopMargin)
  DX_TEXT_BOX_INFO_FIELD(int32_t, BottomMargin)
  DX_TEXT_BOX_INFO_FIELD(bool, ResizeShapeToFitText)
  DX_TEXT_BOX_INFO_FIELD(bool, WrapText)
  DX_TEXT_BOX_INFO_FIELD(bool, Upright)
  DX_TEXT_BOX_INFO_FIELD(TdxVerticalAlignment, VerticalAlignment)
#undef DX_TEXT_BOX_INFO_FIELD

 private:
  // Keeping the fields in one struct lets CopyFrom and Equals handle them in a single expression,
  // so a field added here joins both by itself. GetHashCode lists its fields by hand and has to be
  // extended separately.
  struct TValues {
    int32_t LeftMargin = 0;
    int32_t RightMargin = 0;
    int32_t TopMargin = 0;
    int32_t BottomMargin = 0;
    bool ResizeShapeToFitText = false;
    bool WrapText = false;
    bool Upright = false;
    TdxVerticalAlignment VerticalAlignment = TdxVerticalAlignment::Top;
    bool operator==(const TValues&) const = default;
  };
  TValues FValues;
};

// Whether a text box grows to its text (the resize-to-fit flag) or keeps its height.
enum class TdxRichEditTextBoxSizeRule : uint8_t {
  Auto = 0,
  Exact = 1,
};
// The eight values run from 0 to 7, in step with the uint8_t storage of TdxTextBoxOptions and the
// uint8_t argument of ResetUse. The names matter too: the setter macros build them as Use plus the
// property name.
enum class TdxUseTextBoxOption : uint8_t {
  UseLeftMargin = 0,
  UseRightMargin = 1,
  UseTopMargin = 2,
  UseBottomMargin = 3,
  UseResizeShapeToFitText = 4,
  UseWrapText = 5,
  UseVerticalAlignment = 6,
  UseUpright = 7,
};

using TdxTextBoxOptions = TdxUseOptionSet<TdxUseTextBoxOption, uint8_t>;

// Each property's number is its use option's number plus one, for example UseWrapText 5 and
// WrapText 6, so the two enums cannot be cast into each other. BatchUpdate has to stay last, as it
// is the upper bound of the range check.
enum class TdxTextBoxChangeType : uint8_t {
  None = 0,
  LeftMargin = 1,
  RightMargin = 2,
  TopMargin = 3,
  BottomMargin = 4,
  ResizeShapeToFitText = 5,
  WrapText = 6,
  VerticalAlignment = 7,
  Upright = 8,
  BatchUpdate = 9,
};

// None gives an empty set; the other kinds share one set that redraws and resets the primary,
// secondary and selection layouts and the ruler. An undefined kind raises an internal error.
TdxDocumentModelChangeActions CalculateTextBoxFormattingChangeActions(TdxTextBoxChangeType AKind);

class TdxTextBoxInfoCache : public TdxUniqueItemsCache<TdxTextBoxInfo> {
 public:
  explicit TdxTextBoxInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxTextBoxInfo> CreateDefaultItem(TdxDocumentModelUnitConverter* AUnitConverter) override {
    return TdxTextBoxInfo::CreateDefault(AUnitConverter);
  }
};

// Joins a value record with the set of options that mark which of its values are in use.
class TdxTextBoxFormatting : public TdxFloatingFormattingBase<TdxTextBoxInfo, TdxTextBoxOptions> {
 public:
  using TOption = TdxUseTextBoxOption;
  TdxTextBoxFormatting(TdxCustomPieceTable* APieceTable, const TdxTextBoxOptions& AOptions,
                       const TdxTextBoxInfo* AInfo, TdxCustomDocumentModel* ADocumentModel)
      : TdxFloatingFormattingBase(APieceTable, AOptions, AInfo, ADocumentModel) {}

  // Unlike the record's Create, this starts from the present object's piece table, options, values
  // and document model.
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxTextBoxFormatting>(PieceTable(), Options(), Info(), DocumentModel());
  }
  using TdxFloatingFormattingBase::CopyFrom;

// Getters read straight from the record. Setters go through SetValueCore and name the use option,
// so value and option are handled together.
#define DX_TEXT_BOX_FORMATTING_FIELD(Type, Name)                                                 \
  Type Name() const { return Info()->Name(); }                                                   \
  void Set##Name(Type AValue) {                                                                  \
    SetValueCore(TOption::Use##Name, AValue, &TdxTextBoxInfo::Name, &TdxTextBoxInfo::Set##Name); \
  }
  DX_TEXT_BOX_FORMATTING_FIELD(int32_t, LeftMargin)
  DX_TEXT_BOX_FORMATTING_FIELD(int32_t, RightMargin)
  DX_TEXT_BOX_FORMATTING_FIELD(int32_t, TopMargin)
  DX_TEXT_BOX_FORMATTING_FIELD(int32_t, BottomMargin)
  DX_TEXT_BOX_FORMATTING_FIELD(bool, ResizeShapeToFitText)
  DX_TEXT_BOX_FORMATTING_FIELD(bool, WrapText)
  DX_TEXT_BOX_FORMATTING_FIELD(bool, Upright)
  DX_TEXT_BOX_FORMATTING_FIELD(TdxVerticalAlignment, VerticalAlignment)
#undef DX_TEXT_BOX_FORMATTING_FIELD
};

class TdxTextBoxFormattingCache : public TdxUniqueItemsCache<TdxTextBoxFormatting> {
 public:
  TdxTextBoxFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                            TdxDocumentModelUnitConverter* AUnitConverter,
                            TdxCustomPieceTable* AMainPieceTable);
  // The reference stays valid only as long as this cache lives.
  const TdxTextBoxInfo& DefaultTextBoxInfo() const { return *FDefaultTextBoxInfo; }

 protected:
  // Null because the constructor appends the default item itself; this function has no piece table
  // to build one with.
  std::unique_ptr<TdxTextBoxFormatting> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return nullptr;
  }

 private:
  std::unique_ptr<TdxTextBoxInfo> FDefaultTextBoxInfo;
};

// What a text box's owner provides to its TdxTextBoxProperties, which keeps a plain pointer to it
// and so must not use it after the owner is gone.
class IdxTextBoxPropertiesContainer {
 public:
  virtual ~IdxTextBoxPropertiesContainer() = default;
  // Called while TdxTextBoxProperties is being constructed, so the owner must be able to answer by
  // then.
  virtual TdxCustomPieceTable* GetPieceTable() const = 0;
  // Ownership of the new item passes to the caller.
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateTextBoxChangedHistoryItem() = 0;
  // Runs after the index has been set, so the getters already show the new values.
  virtual void OnTextBoxChanged() = 0;
};

// The undoable settings of a text box's inner text area.
class TdxTextBoxProperties : public TdxRichEditIndexBasedObject<TdxTextBoxFormatting> {
 public:
  using TOption = TdxUseTextBoxOption;
  // AContainer may be null: the base then gets a null piece table, history items come from the
  // base class and no change is notified.
  explicit TdxTextBoxProperties(IdxTextBoxPropertiesContainer* AContainer);

  IdxTextBoxPropertiesContainer* Container() const { return FContainer; }

// Declares the setters only; their bodies come from a matching macro list in the source file, and
// an entry missing there fails at link time once the setter is called.
#define DX_TEXT_BOX_PROPERTY(Type, Name)      \
  Type Name() const { return Info().Name(); } \
  void Set##Name(Type AValue);
  DX_TEXT_BOX_PROPERTY(int32_t, LeftMargin)
  DX_TEXT_BOX_PROPERTY(int32_t, RightMargin)
  DX_TEXT_BOX_PROPERTY(int32_t, TopMargin)
  DX_TEXT_BOX_PROPERTY(int32_t, BottomMargin)
  DX_TEXT_BOX_PROPERTY(bool, ResizeShapeToFitText)
  DX_TEXT_BOX_PROPERTY(bool, WrapText)
  DX_TEXT_BOX_PROPERTY(bool, Upright)
  DX_TEXT_BOX_PROPERTY(TdxVerticalAlignment, VerticalAlignment)
#undef DX_TEXT_BOX_PROPERTY

  bool UseLeftMargin() const { return UseVal(TOption::UseLeftMargin); }
  bool UseRightMargin() const { return UseVal(TOption::UseRightMargin); }
  bool UseTopMargin() const { return UseVal(TOption::UseTopMargin); }
  bool UseBottomMargin() const { return UseVal(TOption::UseBottomMargin); }
  bool UseResizeShapeToFitText() const { return UseVal(TOption::UseResizeShapeToFitText); }
  bool UseWrapText() const { return UseVal(TOption::UseWrapText); }
  bool UseVerticalAlignment() const { return UseVal(TOption::UseVerticalAlignment); }
  bool UseUpright() const { return UseVal(TOption::UseUpright); }
  // Tells whether the value is marked as set here; the plain getter returns the stored value
  // either way.
  bool UseVal(TOption AOption) const { return Info().Options().GetValue(AOption); }

  void Reset();
  // The option set becomes exactly AOptions; the values stay.
  void ResetUse(uint8_t AOptions);
  // Clears the options but keeps the numbers: a left margin of 200 still reads 200, while
  // UseLeftMargin turns false.
  void ResetAllUse() { ResetUse(0); }
  void CopyFrom(const TdxTextBoxFormatting& AFormatting);
  using TdxUndoableIndexBasedObject<TdxTextBoxFormatting>::CopyFrom;

  // Same document: equal indices; another document: equal formattings.
  bool Equals(const TdxTextBoxProperties& AOther) const;
  // Follows the index, so the hash changes when an edit moves this object to another cache item.
  int32_t GetHashCode() const { return Index(); }

 protected:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem() override;
  TdxUniqueItemsCache<TdxTextBoxFormatting>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  void OnAfterSetIndex() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;

 private:
  // Both templates are defined in the source file, so they can be used only from there.
  template <typename TValue>
  void SetValue(TdxTextBoxChangeType AKind, TOption AOption, const TValue& ACurrent, const TValue& AValue,
                void (TdxTextBoxFormatting::*ASet)(TValue));
  template <typename TChange>
  void ChangeWholeValue(TChange AChange);

  IdxTextBoxPropertiesContainer* FContainer;  // not owned
};
