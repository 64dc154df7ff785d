#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "richedit/model/tables/TableWidthsCalculator.h"
#include "richedit/model/utils/UnitConverter.h"

class TdxDocumentModel;
class TdxTable;
class TdxTableCell;
class TdxTableGrid;
class TdxTableProperties;
class TdxTableRow;

// The widths of a table's cells that give none, in model units (DocCalculateTableGridWidths).
std::unordered_map<const TdxTableCell*, int64_t> DocWidthlessCellWidths(const TdxTable& ATable);

// The grid widths the writer derives a row's cells from: a cell is as wide as its preferred
// width in model units, else, for a cell of ATable, what DocWidthlessCellWidths gives it, else
// 168 twips for each column it spans; nothing is measured.
class TdxDocTableWidthsCalculator : public TdxTableWidthsCalculatorBase {
 public:
  explicit TdxDocTableWidthsCalculator(const TdxDocumentModelUnitToLayoutUnitConverter* AConverter,
                                       const TdxTable* ATable = nullptr);
  void CalculateCellContentWidths(TdxTableCell* ACell, int32_t APercentBaseWidth,
                                  TdxWidthsContentInfo& AContent, bool ASimpleView) override;
  bool CanUseCachedTableLayoutInfo(const TdxTableLayoutInfo&) const override { return false; }
  std::unique_ptr<TdxTableLayoutInfo> CreateTableLayoutInfo(std::unique_ptr<TdxTableGrid>&, int32_t, bool,
                                                            bool, int32_t) override {
    return nullptr;
  }

 protected:
  // A fixed-layout table's grid takes its cells' preferred widths alone: a cell without one gets
  // its share there too.
  int32_t PreferredWidthInLayoutUnits(const TdxTableCell& ACell, int32_t APercentBaseWidth) const override;

 private:
  int32_t WidthlessCellWidth(const TdxTableCell& ACell) const;

  std::unordered_map<const TdxTableCell*, int64_t> FWidthlessCells;
};

// The grid of a table as the writer uses it: column widths in twips.
std::vector<int32_t> DocCalculateTableGridWidths(TdxTable& ATable, int32_t AMaxTableWidth);

// The modifiers a paragraph of a cell carries after its own: in a table, its depth and, for the
// last paragraph of a nested cell, the inner cell mark.
// A floating table's paragraphs also carry its anchors (APositionCode, from
// DocTableParagraphPositionCode), so that readers that place paragraphs, not rows, keep them where
// the table stands.
std::vector<uint8_t> DocTableCellPropertyModifiers(int32_t ATableDepth, bool AFinalParagraphInCell,
                                                   std::optional<uint8_t> APositionCode = std::nullopt);

// The anchor code a floating table's cell paragraphs carry: the table's properties merged with
// its style float around the text and do not place the table by absolute positions on both axes.
// None for any other table.
std::optional<uint8_t> DocTableParagraphPositionCode(const TdxTable& ATable);

// The table-wide modifiers of a table style's own table properties.
std::vector<uint8_t> DocTableStylePropertyModifiers(const TdxTableProperties& AProperties,
                                                    const TdxDocumentModelUnitConverter& AUnits);

// The whole row and its table, for the row end's properties: the row's depth and trailer marks,
// its cells' widths, borders, margins, shading, alignment and merging, and the table's settings
// (or the row's own exception to them). ATableStyleIndex is the DOC index, -1 for none.
std::vector<uint8_t> DocTableRowPropertyModifiers(TdxDocumentModel& ADocumentModel, TdxTableRow& ARow,
                                                  const std::vector<int32_t>& AGridWidths,
                                                  int32_t ATableDepth, int32_t ATableStyleIndex);
