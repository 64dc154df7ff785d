#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxDocumentModelUnitConverter;

// The use masks of table, row and cell formatting: which properties a level sets itself. The
// values live in the sub-objects of the property objects; only the mask is interned.
template <typename TSelf>
class TdxTableOptionsMaskBase : public TdxCloneable {
 public:
  TdxTableOptionsMaskBase() = default;
  explicit TdxTableOptionsMaskBase(int32_t AValue) : FValue(AValue) {}

  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TSelf>(); }
  void CopyFrom(const TdxCloneable& ASource) override {
    FValue = dynamic_cast<const TdxTableOptionsMaskBase&>(ASource).FValue;
  }
  bool Equals(const TdxCloneable& AObj) const override {
    const auto* other = dynamic_cast<const TSelf*>(&AObj);
    return other != nullptr && other->FValue == FValue;
  }
  int32_t GetHashCode() const override { return FValue; }

  int32_t Value() const { return FValue; }
  // True when any bit of AMask is set.
  bool GetVal(int32_t AMask) const { return (FValue & AMask) != 0; }
  bool GetValue(int32_t AMask) const { return GetVal(AMask); }
  void SetVal(int32_t AMask, bool AValue) {
    if (AValue)
      FValue |= AMask;
    else
      FValue &= ~AMask;
  }

 protected:
  int32_t FValue = 0;
};

#define DX_TABLE_OPTION_FLAG(Name, AMask)      \
  static constexpr int32_t Mask##Name = AMask; \
  bool Name() const { return GetVal(AMask); }  \
  void Set##Name(bool AValue) { SetVal(AMask, AValue); }

class TdxTablePropertiesOptions : public TdxTableOptionsMaskBase<TdxTablePropertiesOptions> {
 public:
  using TdxTableOptionsMaskBase::TdxTableOptionsMaskBase;
  void SetValue(int32_t AValue) { FValue = AValue; }

  DX_TABLE_OPTION_FLAG(UseLeftMargin, 0x1)
  DX_TABLE_OPTION_FLAG(UseRightMargin, 0x2)
  DX_TABLE_OPTION_FLAG(UseTopMargin, 0x4)
  DX_TABLE_OPTION_FLAG(UseBottomMargin, 0x8)
  DX_TABLE_OPTION_FLAG(UseCellSpacing, 0x10)
  DX_TABLE_OPTION_FLAG(UseTableIndent, 0x20)
  DX_TABLE_OPTION_FLAG(UseTableLayout, 0x40)
  DX_TABLE_OPTION_FLAG(UseTableLook, 0x80)
  DX_TABLE_OPTION_FLAG(UsePreferredWidth, 0x100)
  DX_TABLE_OPTION_FLAG(UseTableStyleColBandSize, 0x200)
  DX_TABLE_OPTION_FLAG(UseTableStyleRowBandSize, 0x400)
  DX_TABLE_OPTION_FLAG(UseIsTableOverlap, 0x800)
  DX_TABLE_OPTION_FLAG(UseFloatingPosition, 0x1000)
  DX_TABLE_OPTION_FLAG(UseLeftBorder, 0x2000)
  DX_TABLE_OPTION_FLAG(UseRightBorder, 0x4000)
  DX_TABLE_OPTION_FLAG(UseTopBorder, 0x8000)
  DX_TABLE_OPTION_FLAG(UseBottomBorder, 0x10000)
  DX_TABLE_OPTION_FLAG(UseInsideHorizontalBorder, 0x20000)
  DX_TABLE_OPTION_FLAG(UseInsideVerticalBorder, 0x40000)
  DX_TABLE_OPTION_FLAG(UseBackgroundColor, 0x80000)
  DX_TABLE_OPTION_FLAG(UseTableAlignment, 0x100000)
  DX_TABLE_OPTION_FLAG(UseAvoidDoubleBorders, 0x200000)
  // A group flag: any of the six border bits reads as set; writing sets or clears all six.
  DX_TABLE_OPTION_FLAG(UseBorders, 0x7E000)

  // For a cell inside the table, an outer border question becomes the matching inside border.
  static int32_t OuterOrInside(int32_t AMask, bool AIsBorderCell);
};

class TdxTableCellPropertiesOptions : public TdxTableOptionsMaskBase<TdxTableCellPropertiesOptions> {
 public:
  using TdxTableOptionsMaskBase::TdxTableOptionsMaskBase;
  void SetValue(int32_t AValue) { FValue = AValue; }

  DX_TABLE_OPTION_FLAG(UsePreferredWidth, 0x1)
  DX_TABLE_OPTION_FLAG(UseHideCellMark, 0x2)
  DX_TABLE_OPTION_FLAG(UseNoWrap, 0x4)
  DX_TABLE_OPTION_FLAG(UseFitText, 0x8)
  DX_TABLE_OPTION_FLAG(UseLeftMargin, 0x10)
  DX_TABLE_OPTION_FLAG(UseRightMargin, 0x20)
  DX_TABLE_OPTION_FLAG(UseTopMargin, 0x40)
  DX_TABLE_OPTION_FLAG(UseBottomMargin, 0x80)
  DX_TABLE_OPTION_FLAG(UseTextDirection, 0x100)
  DX_TABLE_OPTION_FLAG(UseVerticalAlignment, 0x200)
  DX_TABLE_OPTION_FLAG(UseCellConditionalFormatting, 0x800)
  DX_TABLE_OPTION_FLAG(UseLeftBorder, 0x1000)
  DX_TABLE_OPTION_FLAG(UseRightBorder, 0x2000)
  DX_TABLE_OPTION_FLAG(UseTopBorder, 0x4000)
  DX_TABLE_OPTION_FLAG(UseBottomBorder, 0x8000)
  DX_TABLE_OPTION_FLAG(UseInsideHorizontalBorder, 0x10000)
  DX_TABLE_OPTION_FLAG(UseInsideVerticalBorder, 0x20000)
  DX_TABLE_OPTION_FLAG(UseTopLeftDiagonalBorder, 0x40000)
  DX_TABLE_OPTION_FLAG(UseTopRightDiagonalBorder, 0x80000)
  DX_TABLE_OPTION_FLAG(UseBackgroundColor, 0x100000)
  DX_TABLE_OPTION_FLAG(UseForegroundColor, 0x200000)
  DX_TABLE_OPTION_FLAG(UseShading, 0x400000)

  // Column span and vertical merging have no bit: they always count as set.
  bool AlwaysUsed() const { return true; }
  void IgnoreUse(bool) {}
};

class TdxTableRowPropertiesOptions : public TdxTableOptionsMaskBase<TdxTableRowPropertiesOptions> {
 public:
  using TdxTableOptionsMaskBase::TdxTableOptionsMaskBase;

  DX_TABLE_OPTION_FLAG(UseHeight, 0x1)
  DX_TABLE_OPTION_FLAG(UseCantSplit, 0x2)
  DX_TABLE_OPTION_FLAG(UseHideCellMark, 0x4)
  DX_TABLE_OPTION_FLAG(UseGridBefore, 0x8)
  DX_TABLE_OPTION_FLAG(UseGridAfter, 0x10)
  DX_TABLE_OPTION_FLAG(UseWidthBefore, 0x20)
  DX_TABLE_OPTION_FLAG(UseWidthAfter, 0x40)
  DX_TABLE_OPTION_FLAG(UseCellSpacing, 0x80)
  DX_TABLE_OPTION_FLAG(UseTableRowAlignment, 0x100)
  DX_TABLE_OPTION_FLAG(UseHeader, 0x400)
};

#undef DX_TABLE_OPTION_FLAG

// Item 0 is the empty mask (nothing used) and item 1 the mask of everything used, so that
// property objects can start at either without interning.
template <typename T, int32_t AAllUsed>
class TdxTableOptionsCache : public TdxUniqueItemsCache<T> {
 public:
  static constexpr int32_t EmptyOptionsIndex = 0;
  static constexpr int32_t RootOptionsIndex = 1;

  explicit TdxTableOptionsCache(TdxDocumentModelUnitConverter* AUnitConverter)
      : TdxUniqueItemsCache<T>(AUnitConverter, nullptr) {
    this->AddDefaultItem(AUnitConverter);
    this->AppendItem(std::make_unique<T>(AAllUsed));
  }

 protected:
  std::unique_ptr<T> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<T>(0);
  }
};

// The table mask of everything covers 31 bits; the row and cell ones 27.
using TdxTablePropertiesOptionsCache = TdxTableOptionsCache<TdxTablePropertiesOptions, 0x7FFFFFFF>;
using TdxTableCellPropertiesOptionsCache = TdxTableOptionsCache<TdxTableCellPropertiesOptions, 0x07FFFFFF>;
using TdxTableRowPropertiesOptionsCache = TdxTableOptionsCache<TdxTableRowPropertiesOptions, 0x07FFFFFF>;
