/*
 * Declares holders that pair style values with flags telling whether they were set, so that a
 * default can be told from a chosen value. The getters return the stored value whatever its flag
 * says, so callers ask the matching Use method first when a default must not be taken for a
 * setting. A table holder owns a set of borders, which in turn owns one holder for each side. Copy
 * construction and assignment are deleted throughout; state moves between holders through
 * CopyFrom, which overwrites, and MergeWith, which combines two holders into a new one. The
 * table's inner-borders switch and the image alignment work without a flag.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/NumberConverter.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"

// Holders of style values that have no home in the document's formatting objects until the
// reader knows what they apply to: list markers, block borders, tables, rows and images. Every
// value has a use flag, so holders from a style rule, the tag's attributes and the inline style
// merge with a fixed precedence before they are applied.

class TdxListLevel;
class TdxTableProperties;
class TdxTableRowProperties;
class TdxTableCellProperties;

// NotSet is the state without any float, and None is a value of its own: set with SetCssFloat, it
// overrides a Left from the other holder in a merge.
enum class TdxHtmlCssFloat : uint8_t { NotSet = 0, Left = 1, Right = 2, None = 3 };

// None doubles as "not set", because the image holder keeps no use flag for its alignment.
enum class TdxHtmlImageAlignment : uint8_t { None = 0, Left = 1, Right = 2, Middle = 3, Top = 4, Bottom = 5 };

// Collapse, when set, makes the table holder leave out its cell spacing. Separate acts there just
// like an unset mode.
enum class TdxBorderCollapse : uint8_t { Separate = 0, Collapse = 1 };

// Settings of one list level. The format, start and bullet font can be applied to a level of the
// document, while the position flag is only stored and merged here.
class TdxHtmlListLevelProperties {
 public:
  TdxHtmlListLevelProperties() = default;
  TdxHtmlListLevelProperties(const TdxHtmlListLevelProperties&) = delete;
  TdxHtmlListLevelProperties& operator=(const TdxHtmlListLevelProperties&) = delete;

  // Gives 1 until a start is set, so UseStart is needed to tell a chosen 1 from the default.
  int32_t Start() const { return FStart; }
  void SetStart(int32_t AValue);  // a negative start raises the invalid-value error
  bool LevelPositionIsOutside() const { return FLevelPositionIsOutside; }
  void SetLevelPositionIsOutside(bool AValue);
  TdxRichEditNumberingFormat Format() const { return FFormat; }
  void SetFormat(TdxRichEditNumberingFormat AValue);
  // Refers to the field itself, so the text changes with the next SetBulletFontName or CopyFrom
  // and must not be used after the holder is gone.
  const String& BulletFontName() const { return FBulletFontName; }
  void SetBulletFontName(const String& AValue);

  bool UseStart() const { return FUseStart; }
  bool UseFormat() const { return FUseFormat; }
  bool UseLevelPositionIsOutside() const { return FUseLevelPositionIsOutside; }
  bool UseBulletFontName() const { return FUseBulletFontName; }

  void CopyFrom(const TdxHtmlListLevelProperties& ASource);
  // Each value from this holder when it uses it, else from AOther; the caller owns the result.
  std::unique_ptr<TdxHtmlListLevelProperties> MergeWith(const TdxHtmlListLevelProperties& AOther) const;
  // The position flag is left to the caller.
  TdxListLevel& ApplyPropertiesToListLevel(TdxListLevel& AListLevel) const;
  bool IsDefaultProperties() const { return !FUseFormat && !FUseLevelPositionIsOutside; }

 private:
  // These defaults show through the getters and in merge results, but are not applied to a level
  // while their flags are down.
  int32_t FStart = 1;
  bool FLevelPositionIsOutside = false;
  TdxRichEditNumberingFormat FFormat = TdxRichEditNumberingFormat::Decimal;
  String FBulletFontName;
  bool FUseStart = false;
  bool FUseFormat = false;
  bool FUseLevelPositionIsOutside = false;
  bool FUseBulletFontName = false;
};

// One side of a border. Its width, colour and line style are set, merged and applied independently
// of each other.
class TdxHtmlBorderProperty {
 public:
  TdxHtmlBorderProperty() = default;
  TdxHtmlBorderProperty(const TdxHtmlBorderProperty&) = delete;
  TdxHtmlBorderProperty& operator=(const TdxHtmlBorderProperty&) = delete;

  int32_t Width() const { return FWidth; }
  // Accepts any number, negative ones included; such a width matters when Apply picks the line
  // style.
  void SetWidth(int32_t AValue);
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue);
  TdxBorderLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TdxBorderLineStyle AValue);

  bool UseWidth() const { return FUseWidth; }
  bool UseColor() const { return FUseColor; }
  bool UseLineStyle() const { return FUseLineStyle; }

  void CopyFrom(const TdxHtmlBorderProperty& ASource);
  // Values set here win over those of AOther; the caller owns the new border and both operands
  // stay unchanged.
  std::unique_ptr<TdxHtmlBorderProperty> MergeWith(const TdxHtmlBorderProperty& AOther) const;
  // A used line style with a used width of 0 or less is applied as None: no visible line.
  void Apply(TdxBorderBase& ABorder) const;
  bool IsDefaultProperties() const { return !FUseWidth && !FUseColor && !FUseLineStyle; }

 private:
  int32_t FWidth = 0;
  TdxAlphaColor FColor = 0;
  // Nil is what the getter reports before a style is set. Apply does not write it to a border as
  // long as the flag is down.
  TdxBorderLineStyle FLineStyle = TdxBorderLineStyle::Nil;
  bool FUseWidth = false;
  bool FUseColor = false;
  bool FUseLineStyle = false;
};

// The four sides of a box, each one always present, so a missing border is expressed by lowered
// flags and not by a null pointer.
class TdxHtmlBordersProperties {
 public:
  TdxHtmlBordersProperties();
  // Takes the four borders in the order top, left, bottom, right; none of them may be none.
  TdxHtmlBordersProperties(std::unique_ptr<TdxHtmlBorderProperty> ATopBorder,
                           std::unique_ptr<TdxHtmlBorderProperty> ALeftBorder,
                           std::unique_ptr<TdxHtmlBorderProperty> ABottomBorder,
                           std::unique_ptr<TdxHtmlBorderProperty> ARightBorder);
  TdxHtmlBordersProperties(const TdxHtmlBordersProperties&) = delete;
  TdxHtmlBordersProperties& operator=(const TdxHtmlBordersProperties&) = delete;

  // A const method that gives write access: const covers the pointer and not the border behind it.
  // Callers can therefore change a side even through a const holder, and the reference lives as
  // long as this object.
  TdxHtmlBorderProperty& TopBorder() const { return *FTopBorder; }
  TdxHtmlBorderProperty& LeftBorder() const { return *FLeftBorder; }
  TdxHtmlBorderProperty& BottomBorder() const { return *FBottomBorder; }
  TdxHtmlBorderProperty& RightBorder() const { return *FRightBorder; }

  void CopyFrom(const TdxHtmlBordersProperties& ASource);
  std::unique_ptr<TdxHtmlBordersProperties> MergeWith(const TdxHtmlBordersProperties& AOther) const;
  bool IsDefaultProperties() const;

 private:
  std::unique_ptr<TdxHtmlBorderProperty> FTopBorder;  // each owned, never none
  std::unique_ptr<TdxHtmlBorderProperty> FLeftBorder;
  std::unique_ptr<TdxHtmlBorderProperty> FBottomBorder;
  std::unique_ptr<TdxHtmlBorderProperty> FRightBorder;
};

// Settings of a whole table. Besides the table's own properties, its background colour can be
// passed on to cells and to character properties.
class TdxHtmlTableProperties {
 public:
  TdxHtmlTableProperties();
  TdxHtmlTableProperties(const TdxHtmlTableProperties&) = delete;
  TdxHtmlTableProperties& operator=(const TdxHtmlTableProperties&) = delete;

  // Width, cell margins and cell spacing refuse a negative value with the invalid-value error.
  const TdxWidthUnitInfo& Width() const { return FWidth; }
  void SetWidth(const TdxWidthUnitInfo& AValue);
  const TdxWidthUnitInfo& CellMargin() const { return FCellMargins; }
  void SetCellMargin(const TdxWidthUnitInfo& AValue);
  const TdxWidthUnitInfo& CellSpacing() const { return FCellSpacing; }
  void SetCellSpacing(const TdxWidthUnitInfo& AValue);
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TdxAlphaColor AValue);
  // The getter of the switch, in spite of its name; the setter is SetSetInnerBorders. When false,
  // applying the holder clears the lines between the cells.
  bool SetInnerBorders() const { return FSetInnerBorders; }
  void SetSetInnerBorders(bool AValue) { FSetInnerBorders = AValue; }
  // Gives write access to the owned borders. Changing a side through it is enough, and no further
  // call on the table holder is needed.
  TdxHtmlBordersProperties& BordersProperties() const { return *FBordersProperties; }
  // Copies the four borders of AValue.
  void SetBordersProperties(const TdxHtmlBordersProperties& AValue) { FBordersProperties->CopyFrom(AValue); }
  TdxRichEditTableRowAlignment TableAlignment() const { return FTableAlignment; }
  void SetTableAlignment(TdxRichEditTableRowAlignment AValue);
  // Any value, negative ones included: a table may stand out to the left.
  const TdxWidthUnitInfo& Indent() const { return FIndent; }
  void SetIndent(const TdxWidthUnitInfo& AValue);
  TdxBorderCollapse BorderCollapse() const { return FBorderCollapse; }
  void SetBorderCollapse(TdxBorderCollapse AValue);

  bool UseWidth() const { return FUseWidth; }
  bool UseCellMargins() const { return FUseCellMargins; }
  bool UseCellSpacing() const { return FUseCellSpacing; }
  bool UseBackgroundColor() const { return FUseBackgroundColor; }
  bool UseTableAlignment() const { return FUseTableAlignment; }
  bool UseIndent() const { return FUseIndent; }
  bool UseBorderCollapse() const { return FUseBorderCollapse; }

  // A cell spacing of 0 that is not in model units ends up unused in the copy.
  void CopyFrom(const TdxHtmlTableProperties& ASource);
  // Follows the same precedence as the other holders, except that the inner-borders switch is on
  // when either side has it on.
  std::unique_ptr<TdxHtmlTableProperties> MergeWith(const TdxHtmlTableProperties& AOther) const;
  // Changes the table even when nothing is set here: the preferred width becomes Auto and the
  // inner borders lose their line. Skip the call if the table must stay untouched.
  void ApplyPropertiesToTable(TdxTableProperties& ATableProperties) const;
  void ApplyBackgroundColorToCell(TdxTableCellProperties& ACellProperties) const;
  void ApplyPropertiesToCharacter(IdxCharacterProperties& ACharacterProperties) const;
  // A background colour alone does not count.
  bool IsDefaultProperties() const;

 private:
  TdxWidthUnitInfo FWidth;
  // A single value for all four sides of a cell.
  TdxWidthUnitInfo FCellMargins;
  TdxWidthUnitInfo FCellSpacing;
  // 0 before a colour is set; the flag, not the number, tells whether there is a background.
  TdxAlphaColor FBackgroundColor = 0;
  bool FSetInnerBorders = false;
  bool FUseWidth = false;
  bool FUseCellMargins = false;
  bool FUseCellSpacing = false;
  bool FUseBackgroundColor = false;
  std::unique_ptr<TdxHtmlBordersProperties> FBordersProperties;  // owned, never none
  TdxRichEditTableRowAlignment FTableAlignment = TdxRichEditTableRowAlignment::Left;
  bool FUseTableAlignment = false;
  TdxWidthUnitInfo FIndent;
  bool FUseIndent = false;
  TdxBorderCollapse FBorderCollapse = TdxBorderCollapse::Separate;
  bool FUseBorderCollapse = false;
};

// Settings of one table row. Just the height is a row property in the document; colour and
// vertical alignment have to be applied cell by cell.
class TdxHtmlTableRowProperties {
 public:
  TdxHtmlTableRowProperties() = default;
  TdxHtmlTableRowProperties(const TdxHtmlTableRowProperties&) = delete;
  TdxHtmlTableRowProperties& operator=(const TdxHtmlTableRowProperties&) = delete;

  const TdxHeightUnitInfo& Height() const { return FHeight; }
  void SetHeight(const TdxHeightUnitInfo& AValue);  // a negative height raises
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TdxAlphaColor AValue);
  TdxVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TdxVerticalAlignment AValue);

  bool UseHeight() const { return FUseHeight; }
  bool UseBackgroundColor() const { return FUseBackgroundColor; }
  bool UseVerticalAlignment() const { return FUseVerticalAlignment; }

  void CopyFrom(const TdxHtmlTableRowProperties& ASource);
  std::unique_ptr<TdxHtmlTableRowProperties> MergeWith(const TdxHtmlTableRowProperties& AOther) const;
  void ApplyPropertiesToRow(TdxTableRowProperties& ARowProperties) const;
  void ApplyBackgroundColorToCell(TdxTableCellProperties& ACellProperties) const;
  void ApplyVerticalAlignmentToCell(TdxTableCellProperties& ACellProperties) const;
  void ApplyPropertiesToCharacter(IdxCharacterProperties& ACharacterProperties) const;
  // Unlike in the table holder, a background colour alone makes the row count as not default.
  bool IsDefaultProperties() const { return !FUseHeight && !FUseBackgroundColor && !FUseVerticalAlignment; }

 private:
  TdxHeightUnitInfo FHeight;
  bool FUseHeight = false;
  TdxAlphaColor FBackgroundColor = 0;
  bool FUseBackgroundColor = false;
  // Reaches a cell only when it was set; the default Top is not written.
  TdxVerticalAlignment FVerticalAlignment = TdxVerticalAlignment::Top;
  bool FUseVerticalAlignment = false;
};

// Settings of an image. There is no apply method, so the values are read through the getters, with
// the use flags telling which sizes and float were given.
class TdxHtmlImageProperties {
 public:
  TdxHtmlImageProperties() = default;
  TdxHtmlImageProperties(const TdxHtmlImageProperties&) = delete;
  TdxHtmlImageProperties& operator=(const TdxHtmlImageProperties&) = delete;

  // Negative sizes raise the invalid-value error.
  const TdxWidthUnitInfo& Width() const { return FWidth; }
  void SetWidth(const TdxWidthUnitInfo& AValue);
  const TdxWidthUnitInfo& Height() const { return FHeight; }
  void SetHeight(const TdxWidthUnitInfo& AValue);
  TdxHtmlCssFloat CssFloat() const { return FCssFloat; }
  void SetCssFloat(TdxHtmlCssFloat AValue);
  TdxHtmlImageAlignment Alignment() const { return FAlignment; }
  // Works without a flag, so setting None is the same as taking the alignment back.
  void SetAlignment(TdxHtmlImageAlignment AValue) { FAlignment = AValue; }

  bool UseWidth() const { return FUseWidth; }
  bool UseHeight() const { return FUseHeight; }
  bool UseCssFloat() const { return FUseCssFloat; }

  // Makes the float unset again, so that in a merge the other holder's float gets through.
  void ResetFloat();
  void CopyFrom(const TdxHtmlImageProperties& ASource);
  // The alignment always comes from this holder.
  std::unique_ptr<TdxHtmlImageProperties> MergeWith(const TdxHtmlImageProperties& AOther) const;
  // The alignment is compared with None because it has no flag to ask.
  bool IsDefaultProperties() const {
    return !FUseWidth && !FUseHeight && !FUseCssFloat && FAlignment == TdxHtmlImageAlignment::None;
  }

 private:
  TdxWidthUnitInfo FWidth;
  TdxWidthUnitInfo FHeight;
  TdxHtmlCssFloat FCssFloat = TdxHtmlCssFloat::NotSet;
  bool FUseWidth = false;
  bool FUseHeight = false;
  bool FUseCssFloat = false;
  TdxHtmlImageAlignment FAlignment = TdxHtmlImageAlignment::None;
};
