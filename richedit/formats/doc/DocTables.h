#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "richedit/formats/doc/DocBorders.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"

class TdxDocumentModel;
class TdxDocumentModelUnitConverter;
class TdxTableProperties;
class TdxTableStyle;

// The table modifiers' operands and what the modifiers collect for a row end. Cell indexes are
// bytes; an end index is held as the last cell (the file's limit less one).

// A width, a height and a border as plain values, compared and copied freely.
struct TdxDocWidthValue {
  TdxWidthUnitType Type = TdxWidthUnitType::Nil;
  int32_t Value = 0;
  bool operator==(const TdxDocWidthValue&) const = default;
};

struct TdxDocHeightValue {
  TdxHeightUnitType Type = TdxHeightUnitType::Auto;
  int32_t Value = 0;
};

struct TdxDocBorderValue {
  TdxBorderLineStyle Style = TdxBorderLineStyle::None;
  TdxAlphaColor Color = 0;
  int32_t Width = 0;
  int32_t Offset = 0;
  bool Frame = false;
  bool Shadow = false;
  static TdxDocBorderValue From(const TdxBorderInfo& AInfo) {
    return {AInfo.Style(), AInfo.Color(), AInfo.Width(), AInfo.Offset(), AInfo.Frame(), AInfo.Shadow()};
  }
  bool operator==(const TdxDocBorderValue&) const = default;
};

// FtsWWidth: a unit code and a signed 16-bit value (3 bytes).
struct TdxWidthUnitOperand {
  static constexpr size_t Size = 3;
  TdxWidthUnitType Type = TdxWidthUnitType::Nil;
  int16_t Value = 0;

  static TdxWidthUnitOperand FromByteArray(std::span<const uint8_t> AData, size_t AStart = 0);
  static TdxWidthUnitOperand NonNegativeFromByteArray(std::span<const uint8_t> AData, size_t AStart = 0);
  // Model units become twips held to 31680 (22 inches); the other units keep their low 16 bits.
  static TdxWidthUnitOperand ConvertFromWidthUnitInfo(const TdxWidthUnitInfo& AInfo,
                                                      const TdxDocumentModelUnitConverter& AUnitConverter);
  std::vector<uint8_t> GetBytes() const;
  // The width in the model: a width in twips becomes model units.
  TdxDocWidthValue ToModel(const TdxDocumentModelUnitConverter& AUnitConverter) const;
};

// sprmTCellWidth: a cell range and its preferred width (5 bytes).
struct TdxTableCellWidthOperand {
  uint8_t StartIndex = 0;
  uint8_t EndIndex = 0;
  TdxWidthUnitOperand WidthUnit;
  static std::optional<TdxTableCellWidthOperand> FromByteArray(std::span<const uint8_t> AData);
  std::vector<uint8_t> GetBytes() const;
};

// sprmTDxaCol: a cell range and a width in twips (4 bytes).
struct TdxColumnWidthOperand {
  uint8_t StartIndex = 0;
  uint8_t EndIndex = 0;
  int16_t WidthInTwips = 0;
  static std::optional<TdxColumnWidthOperand> FromByteArray(std::span<const uint8_t> AData);
};

// sprmTInsert: where, how many and how wide the inserted cells are (4 bytes).
struct TdxInsertOperand {
  uint8_t StartIndex = 0;
  uint8_t Count = 0;
  int16_t WidthInTwips = 0;
  static std::optional<TdxInsertOperand> FromByteArray(std::span<const uint8_t> AData);
  std::vector<uint8_t> GetBytes() const;
};

// The sides bits of the cell-range operands.
enum TdxDocCellSides : uint8_t { DocSideTop = 1, DocSideLeft = 2, DocSideBottom = 4, DocSideRight = 8 };

// Margins of one or more cell sides (CSSA, 6 bytes).
struct TdxCellSpacingOperand {
  uint8_t StartIndex = 0;
  uint8_t EndIndex = 0;
  uint8_t CellBorders = 0;
  TdxWidthUnitOperand WidthUnit;
  static std::optional<TdxCellSpacingOperand> FromByteArray(std::span<const uint8_t> AData);
  std::vector<uint8_t> GetBytes() const;
};

// A border for sides of a cell range (11 bytes).
struct TdxTableBordersOverrideOperand {
  uint8_t StartIndex = 0;
  uint8_t EndIndex = 0;
  uint8_t CellBorders = 0;
  TdxBorderDescriptor Border;
  static std::optional<TdxTableBordersOverrideOperand> FromByteArray(std::span<const uint8_t> AData);
  std::vector<uint8_t> GetBytes() const;
};

struct TdxCellRangeVerticalAlignmentOperand {
  uint8_t StartIndex = 0;
  uint8_t EndIndex = 0;
  TdxVerticalAlignment VerticalAlignment = TdxVerticalAlignment::Top;
  static std::optional<TdxCellRangeVerticalAlignmentOperand> FromByteArray(std::span<const uint8_t> AData);
  std::vector<uint8_t> GetBytes() const;
};

struct TdxCellHideMarkOperand {
  uint8_t StartIndex = 0;
  uint8_t EndIndex = 0;
  bool HideCellMark = false;
  static std::optional<TdxCellHideMarkOperand> FromByteArray(std::span<const uint8_t> AData);
  std::vector<uint8_t> GetBytes() const;
};

// TC80: one cell of a row definition (20 bytes).
struct TdxTableCellDescriptor {
  static constexpr size_t Size = 20;
  TdxMergingState HorizontalMerging = TdxMergingState::None;
  TdxMergingState VerticalMerging = TdxMergingState::None;
  TdxVerticalAlignment VerticalAlignment = TdxVerticalAlignment::Top;
  bool FitText = false;
  bool NoWrap = false;
  bool HideCellMark = false;
  int16_t PreferredWidth = 0;
  TdxBorderDescriptor97 TopBorder;
  TdxBorderDescriptor97 LeftBorder;
  TdxBorderDescriptor97 BottomBorder;
  TdxBorderDescriptor97 RightBorder;
  static TdxTableCellDescriptor FromByteArray(std::span<const uint8_t> AData, size_t AStart);
};

// sprmTDefTable: the cell boundaries of a row (twips) and its cell descriptors.
struct TdxTableDefinitionOperand {
  int32_t ColumnsCount = 0;
  std::vector<int16_t> Positions;
  std::vector<TdxTableCellDescriptor> Cells;
  // A definition shorter than its cell count says keeps the boundaries it holds: the cell count
  // becomes one less than them.
  static TdxTableDefinitionOperand FromByteArray(std::span<const uint8_t> AData);
};

// The table look (TLP): a predefined table style by number and what of it applies.
struct TdxTableLookOperand {
  int16_t TableStyleNumber = -1;
  uint16_t TableStyleOptions = 0;
  static std::optional<TdxTableLookOperand> FromByteArray(std::span<const uint8_t> AData);
  // The model style named by the number (0 to 39), none otherwise.
  TdxTableStyle* GetTableStyle(TdxDocumentModel& ADocumentModel) const;
  void ApplyProperties(TdxTableProperties& AProperties, TdxDocumentModel& ADocumentModel) const;
};

// The name of a predefined table style by its number; empty outside 0 to 39.
String DocPredefinedTableStyleName(int32_t ANumber);

enum TdxDocTableSide : uint8_t {
  DocTableTop,
  DocTableLeft,
  DocTableBottom,
  DocTableRight,
  DocTableInsideHorizontal,
  DocTableInsideVertical
};

// The table-wide values a row end sets; each unset until a modifier sets it.
struct TdxDocTablePropertiesValues {
  std::optional<TdxDocWidthValue> PreferredWidth;
  std::optional<TdxDocWidthValue> Indent;
  std::optional<TdxDocWidthValue> CellSpacing;
  std::array<std::optional<TdxDocWidthValue>, 4> CellMargins;  // top, left, bottom, right
  std::optional<TdxRichEditTableRowAlignment> Alignment;
  std::optional<TdxRichEditTableLayoutType> Layout;
  std::optional<TdxAlphaColor> BackgroundColor;
  std::optional<bool> IsTableOverlap;
  std::optional<int32_t> RowBandSize;
  std::optional<int32_t> ColBandSize;
  std::array<std::optional<TdxDocBorderValue>, 6> Borders;
  bool UseFloatingPosition = false;

  bool AnyUsed() const;
  bool operator==(const TdxDocTablePropertiesValues& AOther) const;
  // Into the model's table properties (or a row's exception); the floating position as given.
  void ApplyTo(TdxTableProperties& ATarget, const TdxTableFloatingPositionInfo& AFloatingPosition) const;
};

// What the table modifiers collect for the table of a row end.
class TdxDocTableInfo {
 public:
  static std::unique_ptr<TdxDocTableInfo> CreateDefault();

  int32_t TableStyleIndex = -1;
  std::unique_ptr<TdxTableFloatingPositionInfo> FloatingPosition;  // owned
  std::optional<TdxTableDefinitionOperand> TableDefinition;
  TdxDocTablePropertiesValues TableProperties;
};

struct TdxVerticalMergeInfo {
  uint8_t CellIndex = 0;
  TdxMergingState VerticalMerging = TdxMergingState::None;
};

struct TdxHorizontalMergeInfo {
  uint8_t FirstCellIndex = 0;
  uint8_t LastCellIndex = 0;
  bool Split = false;
};

// What the row modifiers collect: row values, and the actions on cell ranges, queued because the
// cells do not exist yet when the row's properties are read.
class TdxDocTableRowInfo {
 public:
  std::optional<TdxDocHeightValue> Height;
  std::optional<TdxDocWidthValue> WidthBefore;
  std::optional<TdxDocWidthValue> WidthAfter;
  bool WidthBeforeAssign = false;
  int32_t RowLeft = 0;
  bool RowLeftAssigned = false;
  int32_t RowLeftOffset = 0;
  bool RowLeftOffsetAssigned = false;
  std::vector<TdxInsertOperand> InsertActions;
  std::vector<TdxColumnWidthOperand> ColumnWidthActions;
  std::vector<TdxTableCellWidthOperand> PreferredCellWidths;
  std::vector<TdxTableBordersOverrideOperand> OverrideCellBordersActions;
  std::vector<TdxCellSpacingOperand> CellMarginsActions;
  std::vector<TdxCellRangeVerticalAlignmentOperand> CellRangeVerticalAlignmentActions;
  std::vector<TdxCellHideMarkOperand> CellHideMarkActions;
  std::vector<TdxVerticalMergeInfo> VerticalMerging;
  std::vector<TdxHorizontalMergeInfo> HorizontalMerging;
  std::vector<TdxAlphaColor> TopBorders;
  std::vector<TdxAlphaColor> LeftBorders;
  std::vector<TdxAlphaColor> BottomBorders;
  std::vector<TdxAlphaColor> RightBorders;
  std::vector<TdxAlphaColor> DefaultCellsShading;
  std::vector<TdxAlphaColor> CellShading1;
  std::vector<TdxAlphaColor> CellShading2;
  std::vector<TdxAlphaColor> CellShading3;
  std::optional<TdxTableLookOperand> TableAutoformatLookSpecifier;
};

// What the cell modifiers collect: the cells' shading colours by cell index.
class TdxDocTableCellInfo {
 public:
  // Groups of shading colours start at cells 0, 22 and 44; a group past the colours held
  // fails with the list-index error.
  void InsertCellColors(size_t AFirst, const std::vector<TdxAlphaColor>& AColors);

  std::vector<TdxAlphaColor> CellColors;
};
