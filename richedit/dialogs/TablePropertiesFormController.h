#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "richedit/dialogs/FormController.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"

class IdxRichEditControl;
class TdxSelectedCellsCollection;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// The table properties dialog without a window: the table's preferred width, alignment and
// indent, the selected rows' height, the selected columns' and cells' widths and the cells'
// vertical alignment. Percent widths are whole percent here (the document keeps fiftieths).
struct TdxTablePropertiesFormControllerParameters {
  IdxRichEditControl* Control = nullptr;                // not owned
  TdxSelectedCellsCollection* SelectedCells = nullptr;  // not owned
};

// Widths equal in unit and value.
bool SameTableWidth(const TdxWidthUnit& A, const TdxWidthUnit& B);
// Writes unit and value where they differ, so that an unchanged width writes nothing.
void WriteTableWidth(TdxWidthUnit& ATarget, TdxWidthUnitType AType, int32_t AValue);

// A width as it is stored: unit and value.
struct TdxTableWidthValue {
  TdxWidthUnitType Type = TdxWidthUnitType::Nil;
  int32_t Value = 0;
  bool operator==(const TdxTableWidthValue&) const = default;
};

class TdxTablePropertiesFormController : public TdxFormController {
 public:
  static constexpr int32_t MaxModelUnitsValue = 31680;  // 22 inches
  static constexpr int32_t MaxTablePercent = 600;
  static constexpr int32_t MaxColumnPercent = 100;
  static constexpr int32_t MinIndent = -21600;
  static constexpr int32_t MaxIndent = 21600;

  explicit TdxTablePropertiesFormController(const TdxTablePropertiesFormControllerParameters& AParameters);

  bool UseDefaultTableWidth = false;
  int32_t TableWidth = 0;
  TdxWidthUnitType TableWidthUnitType = TdxWidthUnitType::ModelUnits;
  std::optional<TdxRichEditTableRowAlignment> TableAlignment;
  int32_t TableIndent = 0;
  std::optional<bool> UseDefaultRowHeight;
  int32_t RowHeight = 0;
  TdxHeightUnitType RowHeightType = TdxHeightUnitType::Minimum;
  std::optional<bool> RowCantSplit;
  std::optional<bool> RowHeader;
  std::optional<bool> UseDefaultColumnWidth;
  int32_t ColumnWidth = 0;
  TdxWidthUnitType ColumnWidthUnitType = TdxWidthUnitType::ModelUnits;
  std::optional<bool> UseDefaultCellWidth;
  int32_t CellWidth = 0;
  TdxWidthUnitType CellWidthUnitType = TdxWidthUnitType::ModelUnits;
  std::optional<TdxVerticalAlignment> CellVerticalAlignment;

  IdxRichEditControl* Control() const { return FParameters.Control; }
  TdxSelectedCellsCollection* SourceSelectedCells() const { return FParameters.SelectedCells; }
  TdxTable* Table() const { return FTable; }
  const std::vector<TdxTableCell*>& SelectedCells() const { return FSelectedCells; }
  const std::vector<TdxTableCell*>& SelectedColumnCells() const { return FColumnCells; }
  // The width of the first text column of the table's section: what percent is taken of.
  int32_t PageFirstColumnWidth() const { return FPageFirstColumnWidth; }
  void SetPageFirstColumnWidth(int32_t AValue) { FPageFirstColumnWidth = AValue; }

  // AValue in the unit AUnit: into whole percent of the first column's width for
  // FiftiethsOfPercent, else from whole percent into model units; truncating.
  std::optional<int32_t> CalculateValue(std::optional<int32_t> AValue,
                                        std::optional<TdxWidthUnitType> AUnit) const;
  int32_t GetTableWidthMaxValueConsiderWidthUnitType() const;
  int32_t GetColumnWidthMaxValueConsiderWidthUnitType() const;
  int32_t GetCellWidthMaxValueConsiderWidthUnitType() const;
  bool IsSelectedFirstRowInTable() const;

  // One model update; a value is written only where it changed.
  void ApplyChanges() override;

 private:
  // A unit switch alone, with the value converted, is no change.
  bool IsWidthChanged(const TdxTableWidthValue& ANew, const TdxTableWidthValue& AOld) const;

  TdxTablePropertiesFormControllerParameters FParameters;
  TdxTable* FTable = nullptr;
  std::vector<TdxTableRow*> FRows;
  std::vector<TdxTableCell*> FSelectedCells;
  std::vector<TdxTableCell*> FColumnCells;
  TdxTableWidthValue FOldCellWidth;
  TdxTableWidthValue FOldColumnWidth;
  // As read, so that an unchanged OK writes nothing.
  std::optional<TdxRichEditTableRowAlignment> FReadTableAlignment;
  int32_t FReadTableIndent = 0;
  int32_t FPageFirstColumnWidth = 0;
};
