#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/BorderInfo.h"
#include "richedit/model/CharacterFormatting.h"
#include "richedit/model/utils/Types.h"

// Holders of style values that have no home in the document's formatting objects until the
// reader knows what they apply to: list markers, block borders, tables, rows and images. Every
// value has a use flag, so holders from a style rule, the tag's attributes and the inline style
// merge with a fixed precedence before they are applied.

// ---------------------------------------------------------------------------------------------
// Stand-ins for the model's table, row, cell and list-level types, which the model does not have
// yet. They carry only what the holders read and write, with the model's names and ordinals, so
// that the model's own types replace them one for one.

// The model's number formats, by their stored ordinals; only those the holders need so far.
enum class TdxHtmlNumberingFormat : uint8_t {
  Decimal = 0,
  Bullet = 5,
  LowerLetter = 43,
  LowerRoman = 44,
  None = 45,
  UpperLetter = 57,
  UpperRoman = 58,
};

enum class TdxHtmlWidthUnitType : uint8_t { Nil = 0, Auto = 1, FiftiethsOfPercent = 2, ModelUnits = 3 };

// A width with its unit (the model's width unit info); a new one is Nil, 0.
struct TdxHtmlWidthUnitInfo {
  TdxHtmlWidthUnitType Type = TdxHtmlWidthUnitType::Nil;
  int32_t Value = 0;
  bool operator==(const TdxHtmlWidthUnitInfo&) const = default;
};

enum class TdxHtmlHeightUnitType : uint8_t { Minimum = 0, Auto = 1, Exact = 2 };

// A row height with its rule (the model's height unit info); a new one is Minimum, 0.
struct TdxHtmlHeightUnitInfo {
  TdxHtmlHeightUnitType Type = TdxHtmlHeightUnitType::Minimum;
  int32_t Value = 0;
  bool operator==(const TdxHtmlHeightUnitInfo&) const = default;
};

// The model's table and row alignment.
enum class TdxHtmlTableRowAlignment : uint8_t {
  Both = 0,
  Center = 1,
  Distribute = 2,
  Left = 3,
  NumTab = 4,
  Right = 5
};

// The model's cell vertical alignment.
enum class TdxHtmlVerticalAlignment : uint8_t { Top = 0, Both = 1, Center = 2, Bottom = 3 };

// What the list-level holder writes of a list level: the font of its marker, its number format
// and its start.
struct TdxHtmlListLevelTarget {
  String FontName;
  bool UseFontName = false;
  TdxHtmlNumberingFormat Format = TdxHtmlNumberingFormat::Decimal;
  int32_t Start = 1;
};

// What the table holder writes of a table's properties.
struct TdxHtmlTableTarget {
  TdxHtmlWidthUnitInfo PreferredWidth;
  TdxHtmlWidthUnitInfo CellMarginTop;
  TdxHtmlWidthUnitInfo CellMarginLeft;
  TdxHtmlWidthUnitInfo CellMarginBottom;
  TdxHtmlWidthUnitInfo CellMarginRight;
  TdxHtmlWidthUnitInfo CellSpacing;
  TdxBorderInfo TopBorder;
  TdxBorderInfo LeftBorder;
  TdxBorderInfo BottomBorder;
  TdxBorderInfo RightBorder;
  TdxBorderInfo InsideHorizontalBorder;
  TdxBorderInfo InsideVerticalBorder;
  TdxAlphaColor BackgroundColor = 0;
  TdxHtmlTableRowAlignment TableAlignment = TdxHtmlTableRowAlignment::Left;
  TdxHtmlWidthUnitInfo TableIndent;
};

// What the row holder writes of a row's properties.
struct TdxHtmlTableRowTarget {
  TdxHtmlHeightUnitInfo Height;
};

// The cell properties that the holders write, with their use flags; also the cell properties of
// a style property set.
class TdxHtmlTableCellTarget {
 public:
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TdxAlphaColor AValue) {
    FBackgroundColor = AValue;
    FUseBackgroundColor = true;
  }
  bool UseBackgroundColor() const { return FUseBackgroundColor; }
  TdxHtmlVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TdxHtmlVerticalAlignment AValue) {
    FVerticalAlignment = AValue;
    FUseVerticalAlignment = true;
  }
  bool UseVerticalAlignment() const { return FUseVerticalAlignment; }

  // The document's default cell options: nothing used.
  bool IsDefaultProperties() const { return !FUseBackgroundColor && !FUseVerticalAlignment; }
  void Reset() { *this = TdxHtmlTableCellTarget(); }
  void CopyFrom(const TdxHtmlTableCellTarget& ASource) { *this = ASource; }

 private:
  TdxAlphaColor FBackgroundColor = 0;
  TdxHtmlVerticalAlignment FVerticalAlignment = TdxHtmlVerticalAlignment::Top;
  bool FUseBackgroundColor = false;
  bool FUseVerticalAlignment = false;
};

// ---------------------------------------------------------------------------------------------

enum class TdxHtmlCssFloat : uint8_t { NotSet = 0, Left = 1, Right = 2, None = 3 };

enum class TdxHtmlImageAlignment : uint8_t { None = 0, Left = 1, Right = 2, Middle = 3, Top = 4, Bottom = 5 };

enum class TdxBorderCollapse : uint8_t { Separate = 0, Collapse = 1 };

class TdxHtmlListLevelProperties {
 public:
  TdxHtmlListLevelProperties() = default;
  TdxHtmlListLevelProperties(const TdxHtmlListLevelProperties&) = delete;
  TdxHtmlListLevelProperties& operator=(const TdxHtmlListLevelProperties&) = delete;

  int32_t Start() const { return FStart; }
  void SetStart(int32_t AValue);  // a negative start raises the invalid-value error
  bool LevelPositionIsOutside() const { return FLevelPositionIsOutside; }
  void SetLevelPositionIsOutside(bool AValue);
  TdxHtmlNumberingFormat Format() const { return FFormat; }
  void SetFormat(TdxHtmlNumberingFormat AValue);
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
  TdxHtmlListLevelTarget& ApplyPropertiesToListLevel(TdxHtmlListLevelTarget& AListLevel) const;
  bool IsDefaultProperties() const { return !FUseFormat && !FUseLevelPositionIsOutside; }

 private:
  int32_t FStart = 1;
  bool FLevelPositionIsOutside = false;
  TdxHtmlNumberingFormat FFormat = TdxHtmlNumberingFormat::Decimal;
  String FBulletFontName;
  bool FUseStart = false;
  bool FUseFormat = false;
  bool FUseLevelPositionIsOutside = false;
  bool FUseBulletFontName = false;
};

class TdxHtmlBorderProperty {
 public:
  TdxHtmlBorderProperty() = default;
  TdxHtmlBorderProperty(const TdxHtmlBorderProperty&) = delete;
  TdxHtmlBorderProperty& operator=(const TdxHtmlBorderProperty&) = delete;

  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue);
  TdxAlphaColor Color() const { return FColor; }
  void SetColor(TdxAlphaColor AValue);
  TdxBorderLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TdxBorderLineStyle AValue);

  bool UseWidth() const { return FUseWidth; }
  bool UseColor() const { return FUseColor; }
  bool UseLineStyle() const { return FUseLineStyle; }

  void CopyFrom(const TdxHtmlBorderProperty& ASource);
  std::unique_ptr<TdxHtmlBorderProperty> MergeWith(const TdxHtmlBorderProperty& AOther) const;
  // A used line style with a used width of 0 or less is applied as None: no visible line.
  void Apply(TdxBorderInfo& ABorder) const;
  bool IsDefaultProperties() const { return !FUseWidth && !FUseColor && !FUseLineStyle; }

 private:
  int32_t FWidth = 0;
  TdxAlphaColor FColor = 0;
  TdxBorderLineStyle FLineStyle = TdxBorderLineStyle::Nil;
  bool FUseWidth = false;
  bool FUseColor = false;
  bool FUseLineStyle = false;
};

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

class TdxHtmlTableProperties {
 public:
  TdxHtmlTableProperties();
  TdxHtmlTableProperties(const TdxHtmlTableProperties&) = delete;
  TdxHtmlTableProperties& operator=(const TdxHtmlTableProperties&) = delete;

  // Width, cell margins and cell spacing refuse a negative value with the invalid-value error.
  const TdxHtmlWidthUnitInfo& Width() const { return FWidth; }
  void SetWidth(const TdxHtmlWidthUnitInfo& AValue);
  const TdxHtmlWidthUnitInfo& CellMargin() const { return FCellMargins; }
  void SetCellMargin(const TdxHtmlWidthUnitInfo& AValue);
  const TdxHtmlWidthUnitInfo& CellSpacing() const { return FCellSpacing; }
  void SetCellSpacing(const TdxHtmlWidthUnitInfo& AValue);
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TdxAlphaColor AValue);
  bool SetInnerBorders() const { return FSetInnerBorders; }
  void SetSetInnerBorders(bool AValue) { FSetInnerBorders = AValue; }
  TdxHtmlBordersProperties& BordersProperties() const { return *FBordersProperties; }
  // Copies the four borders of AValue.
  void SetBordersProperties(const TdxHtmlBordersProperties& AValue) { FBordersProperties->CopyFrom(AValue); }
  TdxHtmlTableRowAlignment TableAlignment() const { return FTableAlignment; }
  void SetTableAlignment(TdxHtmlTableRowAlignment AValue);
  // Any value, negative ones included: a table may stand out to the left.
  const TdxHtmlWidthUnitInfo& Indent() const { return FIndent; }
  void SetIndent(const TdxHtmlWidthUnitInfo& AValue);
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
  std::unique_ptr<TdxHtmlTableProperties> MergeWith(const TdxHtmlTableProperties& AOther) const;
  void ApplyPropertiesToTable(TdxHtmlTableTarget& ATableProperties) const;
  void ApplyBackgroundColorToCell(TdxHtmlTableCellTarget& ACellProperties) const;
  void ApplyPropertiesToCharacter(IdxCharacterProperties& ACharacterProperties) const;
  // A background colour alone does not count.
  bool IsDefaultProperties() const;

 private:
  TdxHtmlWidthUnitInfo FWidth;
  TdxHtmlWidthUnitInfo FCellMargins;
  TdxHtmlWidthUnitInfo FCellSpacing;
  TdxAlphaColor FBackgroundColor = 0;
  bool FSetInnerBorders = false;
  bool FUseWidth = false;
  bool FUseCellMargins = false;
  bool FUseCellSpacing = false;
  bool FUseBackgroundColor = false;
  std::unique_ptr<TdxHtmlBordersProperties> FBordersProperties;  // owned, never none
  TdxHtmlTableRowAlignment FTableAlignment = TdxHtmlTableRowAlignment::Left;
  bool FUseTableAlignment = false;
  TdxHtmlWidthUnitInfo FIndent;
  bool FUseIndent = false;
  TdxBorderCollapse FBorderCollapse = TdxBorderCollapse::Separate;
  bool FUseBorderCollapse = false;
};

class TdxHtmlTableRowProperties {
 public:
  TdxHtmlTableRowProperties() = default;
  TdxHtmlTableRowProperties(const TdxHtmlTableRowProperties&) = delete;
  TdxHtmlTableRowProperties& operator=(const TdxHtmlTableRowProperties&) = delete;

  const TdxHtmlHeightUnitInfo& Height() const { return FHeight; }
  void SetHeight(const TdxHtmlHeightUnitInfo& AValue);  // a negative height raises
  TdxAlphaColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TdxAlphaColor AValue);
  TdxHtmlVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TdxHtmlVerticalAlignment AValue);

  bool UseHeight() const { return FUseHeight; }
  bool UseBackgroundColor() const { return FUseBackgroundColor; }
  bool UseVerticalAlignment() const { return FUseVerticalAlignment; }

  void CopyFrom(const TdxHtmlTableRowProperties& ASource);
  std::unique_ptr<TdxHtmlTableRowProperties> MergeWith(const TdxHtmlTableRowProperties& AOther) const;
  void ApplyPropertiesToRow(TdxHtmlTableRowTarget& ARowProperties) const;
  void ApplyBackgroundColorToCell(TdxHtmlTableCellTarget& ACellProperties) const;
  void ApplyVerticalAlignmentToCell(TdxHtmlTableCellTarget& ACellProperties) const;
  void ApplyPropertiesToCharacter(IdxCharacterProperties& ACharacterProperties) const;
  bool IsDefaultProperties() const { return !FUseHeight && !FUseBackgroundColor && !FUseVerticalAlignment; }

 private:
  TdxHtmlHeightUnitInfo FHeight;
  bool FUseHeight = false;
  TdxAlphaColor FBackgroundColor = 0;
  bool FUseBackgroundColor = false;
  TdxHtmlVerticalAlignment FVerticalAlignment = TdxHtmlVerticalAlignment::Top;
  bool FUseVerticalAlignment = false;
};

class TdxHtmlImageProperties {
 public:
  TdxHtmlImageProperties() = default;
  TdxHtmlImageProperties(const TdxHtmlImageProperties&) = delete;
  TdxHtmlImageProperties& operator=(const TdxHtmlImageProperties&) = delete;

  // Negative sizes raise the invalid-value error.
  const TdxHtmlWidthUnitInfo& Width() const { return FWidth; }
  void SetWidth(const TdxHtmlWidthUnitInfo& AValue);
  const TdxHtmlWidthUnitInfo& Height() const { return FHeight; }
  void SetHeight(const TdxHtmlWidthUnitInfo& AValue);
  TdxHtmlCssFloat CssFloat() const { return FCssFloat; }
  void SetCssFloat(TdxHtmlCssFloat AValue);
  TdxHtmlImageAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TdxHtmlImageAlignment AValue) { FAlignment = AValue; }

  bool UseWidth() const { return FUseWidth; }
  bool UseHeight() const { return FUseHeight; }
  bool UseCssFloat() const { return FUseCssFloat; }

  void ResetFloat();
  void CopyFrom(const TdxHtmlImageProperties& ASource);
  // The alignment always comes from this holder.
  std::unique_ptr<TdxHtmlImageProperties> MergeWith(const TdxHtmlImageProperties& AOther) const;
  bool IsDefaultProperties() const {
    return !FUseWidth && !FUseHeight && !FUseCssFloat && FAlignment == TdxHtmlImageAlignment::None;
  }

 private:
  TdxHtmlWidthUnitInfo FWidth;
  TdxHtmlWidthUnitInfo FHeight;
  TdxHtmlCssFloat FCssFloat = TdxHtmlCssFloat::NotSet;
  bool FUseWidth = false;
  bool FUseHeight = false;
  bool FUseCssFloat = false;
  TdxHtmlImageAlignment FAlignment = TdxHtmlImageAlignment::None;
};
