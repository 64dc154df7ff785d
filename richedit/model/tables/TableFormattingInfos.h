/*
 * Holds the plain values behind table, row and cell formatting, together with the enumerations
 * those values use. Four value classes carry their settings as ordinary fields and implement
 * create, copy, compare and hash, which lets a matching unique-items cache keep one instance for
 * equal values. A new value object starts with the defaults written at its fields or in its
 * constructor, and the caches build their default item in exactly that way. The flow is therefore
 * to create an item, copy or set values on it, and hand it to the cache of its type; once shared
 * there, it is to be treated as read-only.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/Set.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/ShadingPattern.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxDocumentModelUnitConverter;

enum class TdxRichEditTableLayoutType : uint8_t { Fixed = 0, Autofit = 1 };
// The first four values switch a part on while the last two switch banding off, so a set holding
// none of the six leaves both bandings on and the special rows and columns off. Test the banding
// values with the opposite sense.
enum class TdxRichEditTableLookType : uint8_t {
  ApplyFirstRow = 0,
  ApplyLastRow = 1,
  ApplyFirstColumn = 2,
  ApplyLastColumn = 3,
  DoNotApplyRowBanding = 4,
  DoNotApplyColumnBanding = 5,
};
using TdxRichEditTableLookTypes = platform::Set<TdxRichEditTableLookType, 8>;
// Center, Left and Right carry the same numbers as in TdxHorizontalAlignMode, but 0, 2 and 4 mean
// other things there (0 is Both here, None there), so a cast between the two is not a conversion.
enum class TdxRichEditTableRowAlignment : uint8_t {
  Both = 0,
  Center = 1,
  Distribute = 2,
  Left = 3,
  NumTab = 4,
  Right = 5
};
// A cell's vertical alignment as the document API hands it out.
enum class TdxRichEditTableCellVerticalAlignment : uint8_t {
  Top = 0,
  Center = 1,
  Bottom = 2,
};
// Which cell properties a cell's own formatting sets, as the document API names them.
enum class TdxRichEditUsedTableCellFormattingOption : uint8_t {
  // Numbered independently of the table options below: UseLeftPadding is 2 here but 0 there.
  // Convert by name, never by number.
  UsePreferredWidth = 0,
  UseNoWrap = 1,
  UseLeftPadding = 2,
  UseRightPadding = 3,
  UseTopPadding = 4,
  UseBottomPadding = 5,
  UseVerticalAlignment = 6,
  UseLeftBorder = 7,
  UseRightBorder = 8,
  UseTopBorder = 9,
  UseBottomBorder = 10,
  UseInsideHorizontalBorder = 11,
  UseInsideVerticalBorder = 12,
  UseTopLeftDiagonalBorder = 13,
  UseTopRightDiagonalBorder = 14,
  UseBackgroundColor = 15,
};
// Which table properties a table's own formatting sets, as the document API names them.
enum class TdxRichEditUsedTableFormattingOption : uint8_t {
  UseLeftPadding = 0,
  UseRightPadding = 1,
  UseTopPadding = 2,
  UseBottomPadding = 3,
  UseCellSpacing = 4,
  UseTableIndent = 5,
  UseTableLayout = 6,
  UseTableLook = 7,
  UsePreferredWidth = 8,
  UseTableStyleColBandSize = 9,
  UseTableStyleRowBandSize = 10,
  UseLeftBorder = 11,
  UseRightBorder = 12,
  UseTopBorder = 13,
  UseBottomBorder = 14,
  UseInsideHorizontalBorder = 15,
  UseInsideVerticalBorder = 16,
  UseBackgroundColor = 17,
  UseTableAlignment = 18,
  // A value of its own beside the single borders 11 to 16, not a combination of them; testing for
  // it says nothing about the single ones. It also takes the range to 19, so a set over this
  // enumeration needs room for 20 members.
  UseBorders = 19,
};
enum class TdxHorizontalAlignMode : uint8_t {
  None = 0,
  Center = 1,
  Inside = 2,
  Left = 3,
  Outside = 4,
  Right = 5
};
// Center is 2 here but 1 in the horizontal modes; only None shares its number, and it is None that
// the absolute-position tests of the floating position rely on.
enum class TdxVerticalAlignMode : uint8_t {
  None = 0,
  Bottom = 1,
  Center = 2,
  Inline = 3,
  Inside = 4,
  Outside = 5,
  Top = 6
};
enum class TdxHorizontalAnchorTypes : uint8_t { Margin = 0, Page = 1, Column = 2 };
enum class TdxVerticalAnchorTypes : uint8_t { Margin = 0, Page = 1, Paragraph = 2 };
enum class TdxTextWrapping : uint8_t { Never = 0, Around = 1 };

// The values of a table's general settings and floating position, interned per document.

class TdxTableGeneralSettingsInfo : public TdxCloneable {
 public:
  // Gives a fresh item with the default values, not a copy of this one; the values come across
  // only through CopyFrom.
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxTableGeneralSettingsInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;
  // Equals and GetHashCode have to agree: items that compare equal must give the same code. A new
  // field belongs in CopyFrom, Equals and GetHashCode together, since one missing from Equals
  // makes two items that differ only there count as the same.
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  int32_t TableStyleColBandSize() const { return FTableStyleColumnBandSize; }
  // The setters store what they get without a range check and change the object in place. Calling
  // one on an item that is already shared would change the value for all its holders, so set
  // values on a private copy.
  void SetTableStyleColBandSize(int32_t AValue) { FTableStyleColumnBandSize = AValue; }
  int32_t TableStyleRowBandSize() const { return FTableStyleRowBandSize; }
  void SetTableStyleRowBandSize(int32_t AValue) { FTableStyleRowBandSize = AValue; }
  bool IsTableOverlap() const { return FIsTableOverlap; }
  void SetIsTableOverlap(bool AValue) { FIsTableOverlap = AValue; }
  bool AvoidDoubleBorders() const { return FAvoidDoubleBorders; }
  void SetAvoidDoubleBorders(bool AValue) { FAvoidDoubleBorders = AValue; }
  TdxRichEditTableLayoutType TableLayout() const { return FTableLayout; }
  void SetTableLayout(TdxRichEditTableLayoutType AValue) { FTableLayout = AValue; }
  TdxRichEditTableLookTypes TableLook() const { return FTableLook; }
  void SetTableLook(TdxRichEditTableLookTypes AValue) { FTableLook = AValue; }
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TdxAlphaColor AValue) { FBackgroundColor = AValue; }
  TdxRichEditTableRowAlignment TableAlignment() const { return FTableAlignment; }
  void SetTableAlignment(TdxRichEditTableRowAlignment AValue) { FTableAlignment = AValue; }

 private:
  // A band covers one column, and below one row, until set otherwise; 0 would describe a band with
  // nothing in it, and nothing here rejects it.
  int32_t FTableStyleColumnBandSize = 1;
  int32_t FTableStyleRowBandSize = 1;
  // The one flag in these value classes that starts out true, so a zero-filled object would not
  // match the default item. The same goes for the layout (Autofit is 1) and the alignment (Left is
  // 3).
  bool FIsTableOverlap = true;
  bool FAvoidDoubleBorders = false;
  TdxRichEditTableLayoutType FTableLayout = TdxRichEditTableLayoutType::Autofit;
  TdxRichEditTableLookTypes FTableLook;
  TdxAlphaColor FBackgroundColor = 0;
  TdxRichEditTableRowAlignment FTableAlignment = TdxRichEditTableRowAlignment::Left;
};

class TdxTableGeneralSettingsInfoCache : public TdxUniqueItemsCache<TdxTableGeneralSettingsInfo> {
 public:
  explicit TdxTableGeneralSettingsInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  // The converter is ignored because the defaults hold no measurements to convert.
  std::unique_ptr<TdxTableGeneralSettingsInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxTableGeneralSettingsInfo>();
  }
};

class TdxTableFloatingPositionInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxTableFloatingPositionInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

// The field name is a separate argument because some fields are shortened: HorizontalAlign is
// stored in FHorizAlign, so it can't be built from the property name.
#define DX_FLOATING_FIELD(Type, Name, Field) \
  Type Name() const { return Field; }        \
  void Set##Name(Type AValue) { Field = AValue; }
  DX_FLOATING_FIELD(int32_t, BottomFromText, FBottomFromText)
  DX_FLOATING_FIELD(int32_t, LeftFromText, FLeftFromText)
  DX_FLOATING_FIELD(int32_t, TopFromText, FTopFromText)
  DX_FLOATING_FIELD(int32_t, RightFromText, FRightFromText)
  DX_FLOATING_FIELD(int32_t, TableHorizontalPosition, FTableHorizontalPosition)
  DX_FLOATING_FIELD(int32_t, TableVerticalPosition, FTableVerticalPosition)
  DX_FLOATING_FIELD(TdxHorizontalAlignMode, HorizontalAlign, FHorizAlign)
  DX_FLOATING_FIELD(TdxVerticalAlignMode, VerticalAlign, FVertAlign)
  DX_FLOATING_FIELD(TdxHorizontalAnchorTypes, HorizontalAnchor, FHorizAnchor)
  DX_FLOATING_FIELD(TdxVerticalAnchorTypes, VerticalAnchor, FVertAnchor)
  DX_FLOATING_FIELD(TdxTextWrapping, TextWrapping, FTextWrapping)
#undef DX_FLOATING_FIELD
  bool IsHorizontalAbsolutePositionUse() const { return FHorizAlign == TdxHorizontalAlignMode::None; }
  // The position number counts only while the matching align mode is None, and the two axes are
  // independent. A new item answers true for both; after SetHorizontalAlign(Center) the horizontal
  // test turns false and the vertical one stays true. The stored position is not cleared by that,
  // so going back to None brings the old number into use again.
  bool IsVerticalAbsolutePositionUse() const { return FVertAlign == TdxVerticalAlignMode::None; }

 private:
  int32_t FBottomFromText = 0;
  int32_t FLeftFromText = 0;
  int32_t FTopFromText = 0;
  int32_t FRightFromText = 0;
  int32_t FTableHorizontalPosition = 0;
  int32_t FTableVerticalPosition = 0;
  TdxHorizontalAlignMode FHorizAlign = TdxHorizontalAlignMode::None;
  TdxVerticalAlignMode FVertAlign = TdxVerticalAlignMode::None;
  // Both anchors start at Page, which is 1, and not at the zero value Margin.
  TdxHorizontalAnchorTypes FHorizAnchor = TdxHorizontalAnchorTypes::Page;
  TdxVerticalAnchorTypes FVertAnchor = TdxVerticalAnchorTypes::Page;
  TdxTextWrapping FTextWrapping = TdxTextWrapping::Never;
};

class TdxTableFloatingPositionInfoCache : public TdxUniqueItemsCache<TdxTableFloatingPositionInfo> {
 public:
  explicit TdxTableFloatingPositionInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  // The converter can be ignored here too: the default distances and positions are 0, which is the
  // same in any unit.
  std::unique_ptr<TdxTableFloatingPositionInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxTableFloatingPositionInfo>();
  }
};

enum class TdxMergingState : uint8_t { None = 0, Continue = 1, Restart = 2 };
// Consecutive member numbers, not bit masks: BottomLeftCell is 0 and would vanish in a bitwise OR.
// Combine them through the set type declared below.
enum class TdxRichEditConditionalTableStyleFormattingType : uint8_t {
  BottomLeftCell = 0,
  BottomRightCell = 1,
  TopLeftCell = 2,
  TopRightCell = 3,
  EvenRowBanding = 4,
  OddRowBanding = 5,
  EvenColumnBanding = 6,
  OddColumnBanding = 7,
  LastColumn = 8,
  FirstColumn = 9,
  LastRow = 10,
  FirstRow = 11,
  WholeTable = 12,
};
using TdxRichEditConditionalTableStyleFormattingTypes =
    platform::Set<TdxRichEditConditionalTableStyleFormattingType, 16>;

// The general settings of a cell. Horizontal merging has no setter of its own but is copied,
// compared and interned with the rest.
class TdxTableCellGeneralSettingsInfo : public TdxCloneable {
 public:
  // A new item, the cache's default one included, already contains WholeTable. CopyFrom has to
  // replace the whole set rather than add to it, or a source without WholeTable would not be
  // copied faithfully.
  TdxTableCellGeneralSettingsInfo() {
    FCellConditionalFormatting.Include(TdxRichEditConditionalTableStyleFormattingType::WholeTable);
  }
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxTableCellGeneralSettingsInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

// Builds the getter, the setter and the field name from one property name, so each field must be
// called F plus that name. The macro stays defined past the end of this class because the row
// settings further down use it as well; it is undefined there, and moving that class above this
// one would break the build.
#define DX_INFO_FIELD(Type, Name)       \
  Type Name() const { return F##Name; } \
  void Set##Name(Type AValue) { F##Name = AValue; }
  DX_INFO_FIELD(bool, HideCellMark)
  DX_INFO_FIELD(bool, NoWrap)
  DX_INFO_FIELD(bool, FitText)
  DX_INFO_FIELD(TdxTextDirection, TextDirection)
  DX_INFO_FIELD(TdxVerticalAlignment, VerticalAlignment)
  DX_INFO_FIELD(int32_t, ColumnSpan)
  DX_INFO_FIELD(TdxMergingState, HorizontalMerging)
  DX_INFO_FIELD(TdxMergingState, VerticalMerging)
  DX_INFO_FIELD(TdxRichEditConditionalTableStyleFormattingTypes, CellConditionalFormatting)
  DX_INFO_FIELD(TdxAlphaColor, BackgroundColor)
  DX_INFO_FIELD(TdxAlphaColor, ForegroundColor)
  DX_INFO_FIELD(TdxShadingPattern, Shading)

 private:
  bool FHideCellMark = false;
  bool FNoWrap = false;
  bool FFitText = false;
  TdxTextDirection FTextDirection = TdxTextDirection::LeftToRightTopToBottom;
  // Stored as the model's TdxVerticalAlignment, not as the enumeration the document API hands out,
  // so a value has to be translated on its way between them.
  TdxVerticalAlignment FVerticalAlignment = TdxVerticalAlignment::Top;
  // Counts the cell's own column, so an unmerged cell has 1, not 0.
  int32_t FColumnSpan = 1;
  TdxMergingState FHorizontalMerging = TdxMergingState::None;
  TdxMergingState FVerticalMerging = TdxMergingState::None;
  TdxRichEditConditionalTableStyleFormattingTypes FCellConditionalFormatting;
  TdxAlphaColor FBackgroundColor = 0;
  TdxAlphaColor FForegroundColor = 0;
  TdxShadingPattern FShading = TdxShadingPattern::Clear;
};

class TdxTableCellGeneralSettingsInfoCache : public TdxUniqueItemsCache<TdxTableCellGeneralSettingsInfo> {
 public:
  explicit TdxTableCellGeneralSettingsInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
      : TdxUniqueItemsCache(AUnitConverter, nullptr) {
    // Done in this body and not left to the base constructor: while the base is being constructed,
    // a virtual call would not reach the CreateDefaultItem override below. By now it does.
    AddDefaultItem(AUnitConverter);
  }

 protected:
  std::unique_ptr<TdxTableCellGeneralSettingsInfo> CreateDefaultItem(
      TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxTableCellGeneralSettingsInfo>();
  }
};

class TdxTableRowGeneralSettingsInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxTableRowGeneralSettingsInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  DX_INFO_FIELD(bool, CantSplit)
  DX_INFO_FIELD(bool, HideCellMark)
  DX_INFO_FIELD(bool, Header)
  DX_INFO_FIELD(int32_t, GridBefore)
  DX_INFO_FIELD(int32_t, GridAfter)
  DX_INFO_FIELD(TdxRichEditTableRowAlignment, TableRowAlignment)
#undef DX_INFO_FIELD

 private:
  bool FCantSplit = false;
  bool FHideCellMark = false;
  bool FHeader = false;
  // Grid columns skipped before the first cell and, below, after the last; 0 means the row leaves
  // none out at that end.
  int32_t FGridBefore = 0;
  int32_t FGridAfter = 0;
  TdxRichEditTableRowAlignment FTableRowAlignment = TdxRichEditTableRowAlignment::Left;
};

class TdxTableRowGeneralSettingsInfoCache : public TdxUniqueItemsCache<TdxTableRowGeneralSettingsInfo> {
 public:
  explicit TdxTableRowGeneralSettingsInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
      : TdxUniqueItemsCache(AUnitConverter, nullptr) {
    // Added here for the same reason as in the cell settings cache: the override is reachable only
    // once the base part is complete.
    AddDefaultItem(AUnitConverter);
  }

 protected:
  std::unique_ptr<TdxTableRowGeneralSettingsInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxTableRowGeneralSettingsInfo>();
  }
};
