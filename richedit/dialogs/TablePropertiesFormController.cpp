/*
 * Reads the width, alignment, indent, height and cell settings around the selected cells and
 * writes them back in one model update. The constructor gathers three sets, the selected cells,
 * the selected rows and the cells of all rows in the same grid columns, and remembers the old
 * widths, alignment and indent for comparison. ApplyChanges goes from the table through rows and
 * columns to the cells, so the narrower setting is written last. The model keeps percentages in
 * fiftieths, the controller in whole percents. SameTableWidth and WriteTableWidth also serve the
 * table options and cell options controllers.
 */
#include "richedit/dialogs/TablePropertiesFormController.h"

#include <algorithm>

#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"

namespace {

// A stored width that changes only when unit or value differ.
void WriteWidth(TdxWidthUnit& ATarget, const TdxTableWidthValue& AValue) {
  WriteTableWidth(ATarget, AValue.Type, AValue.Value);
}

// The width to write from a use-default flag, a value and its unit; none to write nothing.
std::optional<TdxTableWidthValue> BuildWidth(std::optional<bool> AUseDefault, int32_t AValue,
                                             TdxWidthUnitType AUnit) {
  // An empty flag means that the cells disagree and no choice was made.
  if (!AUseDefault) return std::nullopt;
  if (*AUseDefault) return TdxTableWidthValue{TdxWidthUnitType::Auto, 0};
  // The controller's 45 percent becomes 45 * 50 = 2250 in the model; other units pass unchanged.
  return TdxTableWidthValue{AUnit, AUnit == TdxWidthUnitType::FiftiethsOfPercent ? AValue * 50 : AValue};
}

// The width of the first text column of the section holding the cell.
int32_t FirstColumnWidth(const TdxTableCell& ACell) {
  TdxPieceTable* table = ACell.PieceTable();
  auto* model = table ? static_cast<TdxDocumentModel*>(table->DocumentModel()) : nullptr;
  // A result of 0 tells CalculateValue that there is no width to take percentages of. The test
  // also keeps the clamp below from getting an upper bound under 0.
  if (model == nullptr || model->Sections()->Count() == 0) return 0;
  // A header's cell stands in the section the header is edited in, a text box's in its anchor's.
  const int32_t position = table->Paragraphs()->GetItem(ACell.StartParagraphIndex())->LogPosition();
  const int32_t index =
      std::clamp(model->FindSectionIndexInStory(*table, position), 0, model->Sections()->Count() - 1);
  const TdxSection& section = *model->GetSection(index);
  // The width left for text, the page's less its left and right margins.
  const int32_t text = section.Page()->Width() - section.Margins()->Left() - section.Margins()->Right();
  const TdxSectionColumns& columns = *section.Columns();
  if (columns.EqualWidthColumns() || columns.ColumnCount() <= 1) {
    // Equal columns share what the gaps leave: a text width of 9000 with two columns and a space
    // of 720 gives (9000 - 720) / 2 = 4140. The count is raised to at least 1 to rule out a
    // division by zero.
    const int32_t count = std::max(columns.ColumnCount(), 1);
    return std::max((text - columns.Space() * (count - 1)) / count, 0);
  }
  // Columns of unequal width carry their own; an empty list falls back to the whole text width.
  const std::unique_ptr<TdxColumnInfoCollection> list = columns.GetColumns();
  return list->Count() > 0 ? list->GetItem(0)->Width() : text;
}

}  // namespace

// The number counts for every unit, so two Auto widths with different stored values are not the
// same.
bool SameTableWidth(const TdxWidthUnit& A, const TdxWidthUnit& B) {
  return A.Type() == B.Type() && A.Value() == B.Value();
}

// Unit and value are set separately and only where they differ, so writing an equal width calls no
// setter.
void WriteTableWidth(TdxWidthUnit& ATarget, TdxWidthUnitType AType, int32_t AValue) {
  if (ATarget.Type() != AType) ATarget.SetType(AType);
  if (ATarget.Value() != AValue) ATarget.SetValue(AValue);
}

TdxTablePropertiesFormController::TdxTablePropertiesFormController(
    const TdxTablePropertiesFormControllerParameters& AParameters)
    : FParameters(AParameters) {
  TdxSelectedCellsCollection* cells = AParameters.SelectedCells;
  TdxTableCell* first = cells ? cells->FirstSelectedCell() : nullptr;
  // FTable is then left unset, and ApplyChanges returns on a null table.
  if (first == nullptr) return;
  FTable = first->Table();
  for (int32_t i = 0; i < cells->RowsCount(); ++i) {
    const TdxSelectedCellsIntervalInRow& interval = *cells->GetItem(i);
    // Normalized indexes give the interval from its lower to its upper cell, the last one
    // included, whichever way the selection was made.
    for (int32_t c = interval.NormalizedStartCellIndex(); c <= interval.NormalizedEndCellIndex(); ++c)
      if (TdxTableCell* cell = interval.Row()->Cells()->Items(c)) FSelectedCells.push_back(cell);
  }
  if (cells->RowsCount() > 0) {
    const TdxSelectedCellsIntervalInRow& interval = *cells->GetItem(0);
    // The column range comes from the first selected row alone. It is counted in grid columns, not
    // cell indexes, because merged cells can give rows different numbers of cells.
    const int32_t startColumn = interval.NormalizedStartCell()->GetStartColumnIndexConsiderRowGrid();
    const int32_t endColumn = interval.NormalizedEndCell()->GetEndColumnIndexConsiderRowGrid();
    // Every row of the table is visited, not just the selected ones, since a column width applies
    // from top to bottom.
    for (int32_t r = 0; r < FTable->Rows()->Count(); ++r) {
      const std::unique_ptr<TdxTableCellList> row =
          TdxTableCellVerticalBorderCalculator::GetCellsByIntervalColumnIndex(FTable->Rows()->Items(r),
                                                                              startColumn, endColumn);
      for (TdxTableCell* cell : *row) FColumnCells.push_back(cell);
    }
  }
  // Table
  const TdxWidthUnit& width = FTable->PreferredWidth();
  UseDefaultTableWidth = width.Type() == TdxWidthUnitType::Nil || width.Type() == TdxWidthUnitType::Auto;
  const bool percent = width.Type() == TdxWidthUnitType::FiftiethsOfPercent;
  // A stored 2500 is shown as 50 percent. Every unit other than percent is presented as model
  // units.
  TableWidth = percent ? width.Value() / 50 : width.Value();
  TableWidthUnitType = percent ? TdxWidthUnitType::FiftiethsOfPercent : TdxWidthUnitType::ModelUnits;
  TableAlignment = FTable->Rows()->First()->TableRowAlignment();
  for (int32_t r = 1; r < FTable->Rows()->Count(); ++r)
    if (FTable->Rows()->Items(r)->TableRowAlignment() != *TableAlignment) TableAlignment.reset();
  // An indent in any other unit is shown as 0.
  TableIndent =
      FTable->TableIndent().Type() == TdxWidthUnitType::ModelUnits ? FTable->TableIndent().Value() : 0;
  FReadTableAlignment = TableAlignment;
  FReadTableIndent = TableIndent;
  // Rows
  FRows = cells->GetSelectedTableRows();
  if (!FRows.empty()) {
    const TdxTableRow& row = *FRows.front();
    bool sameHeight = true, sameCantSplit = true, sameHeader = true;
    for (const TdxTableRow* other : FRows) {
      sameHeight = sameHeight && other->Height().Type() == row.Height().Type() &&
                   other->Height().Value() == row.Height().Value();
      sameCantSplit = sameCantSplit && other->CantSplit() == row.CantSplit();
      sameHeader = sameHeader && other->Header() == row.Header();
    }
    // When heights differ, UseDefaultRowHeight isn't filled in here, and ApplyChanges leaves the
    // rows' heights alone unless it is set later.
    if (sameHeight) {
      // A height of 0 stands for the default, whatever its type.
      UseDefaultRowHeight = row.Height().Value() == 0;
      RowHeight = row.Height().Value();
    }
    // Taken from the first row even when the rows disagree; everything but Exact is offered as a
    // minimum.
    RowHeightType = row.Height().Type() == TdxHeightUnitType::Exact ? TdxHeightUnitType::Exact
                                                                    : TdxHeightUnitType::Minimum;
    if (sameCantSplit) RowCantSplit = row.CantSplit();
    if (sameHeader) RowHeader = row.Header();
  }
  // Columns and cells: one width when they all agree.
  const auto readWidths = [](const std::vector<TdxTableCell*>& ACells, std::optional<bool>& AUseDefault,
                             int32_t& AValue, TdxWidthUnitType& AUnit) {
    if (ACells.empty()) return;
    const TdxWidthUnit& first = ACells.front()->PreferredWidth();
    const bool same = std::all_of(ACells.begin(), ACells.end(), [&](const TdxTableCell* ACell) {
      return SameTableWidth(ACell->PreferredWidth(), first);
    });
    // Only Auto counts as the default here. A Nil width keeps its unit, so when left alone it is
    // built as Nil again and IsWidthChanged finds no difference.
    if (same) AUseDefault = first.Type() == TdxWidthUnitType::Auto;
    // Value and unit come from the first cell even when the others differ; the flag left unfilled
    // is what tells the two cases apart.
    AValue = first.Type() == TdxWidthUnitType::FiftiethsOfPercent ? first.Value() / 50 : first.Value();
    AUnit = first.Type();
  };
  readWidths(FColumnCells, UseDefaultColumnWidth, ColumnWidth, ColumnWidthUnitType);
  // Kept in the model's own units, fiftieths included, because IsWidthChanged compares it with a
  // width from BuildWidth.
  if (!FColumnCells.empty())
    FOldColumnWidth = TdxTableWidthValue{FColumnCells.front()->PreferredWidth().Type(),
                                         FColumnCells.front()->PreferredWidth().Value()};
  readWidths(FSelectedCells, UseDefaultCellWidth, CellWidth, CellWidthUnitType);
  if (!FSelectedCells.empty()) {
    const TdxWidthUnit& old = FSelectedCells.front()->PreferredWidth();
    FOldCellWidth = TdxTableWidthValue{old.Type(), old.Value()};
    CellVerticalAlignment = FSelectedCells.front()->VerticalAlignment();
    for (const TdxTableCell* cell : FSelectedCells)
      if (cell->VerticalAlignment() != *CellVerticalAlignment) CellVerticalAlignment.reset();
  }
  FPageFirstColumnWidth = FirstColumnWidth(*first);
}

// AUnit is the unit to convert to, with the first text column as 100 percent. At a column width of
// 9000, 4500 gives 50 for percent, and 50 gives 4500 for a length. An empty value counts as 0, an
// empty unit gives no result.
std::optional<int32_t> TdxTablePropertiesFormController::CalculateValue(
    std::optional<int32_t> AValue, std::optional<TdxWidthUnitType> AUnit) const {
  if (!AUnit) return std::nullopt;
  // The product is formed in 64 bits, as a large length times 100 could overflow 32 bits before
  // the division.
  const int64_t value = AValue.value_or(0);
  if (*AUnit == TdxWidthUnitType::FiftiethsOfPercent)
    return FPageFirstColumnWidth == 0 ? 0 : static_cast<int32_t>(value * 100 / FPageFirstColumnWidth);
  return static_cast<int32_t>(value * FPageFirstColumnWidth / 100);
}

// The limit follows the unit currently chosen, so it has to be asked for again after a change of
// unit. Tables have their own percent limit; columns and cells share one.
int32_t TdxTablePropertiesFormController::GetTableWidthMaxValueConsiderWidthUnitType() const {
  return TableWidthUnitType == TdxWidthUnitType::FiftiethsOfPercent ? MaxTablePercent : MaxModelUnitsValue;
}
int32_t TdxTablePropertiesFormController::GetColumnWidthMaxValueConsiderWidthUnitType() const {
  return ColumnWidthUnitType == TdxWidthUnitType::FiftiethsOfPercent ? MaxColumnPercent : MaxModelUnitsValue;
}
int32_t TdxTablePropertiesFormController::GetCellWidthMaxValueConsiderWidthUnitType() const {
  return CellWidthUnitType == TdxWidthUnitType::FiftiethsOfPercent ? MaxColumnPercent : MaxModelUnitsValue;
}

bool TdxTablePropertiesFormController::IsSelectedFirstRowInTable() const {
  // One selected row at the table's top is enough; with no rows the answer is false.
  return std::any_of(FRows.begin(), FRows.end(),
                     [](const TdxTableRow* ARow) { return ARow == ARow->Table()->Rows()->First(); });
}

// Equal units compare directly. A length against a percentage is compared in whole percents, so
// small differences vanish: at a column width of 9000, 4500 and 4540 both count as 50 percent and
// as unchanged.
bool TdxTablePropertiesFormController::IsWidthChanged(const TdxTableWidthValue& ANew,
                                                      const TdxTableWidthValue& AOld) const {
  constexpr TdxWidthUnitType percent = TdxWidthUnitType::FiftiethsOfPercent;
  if (ANew.Type == AOld.Type) return ANew.Value != AOld.Value;
  if (ANew.Type == percent && AOld.Type == TdxWidthUnitType::ModelUnits)
    return CalculateValue(AOld.Value, percent) != ANew.Value / 50;
  if (ANew.Type == TdxWidthUnitType::ModelUnits && AOld.Type == percent)
    return CalculateValue(ANew.Value, percent) != AOld.Value / 50;
  // Between Auto or Nil and a length: a different width.
  return true;
}

void TdxTablePropertiesFormController::ApplyChanges() {
  if (FTable == nullptr) return;
  TdxDocumentModel* model = static_cast<TdxDocumentModel*>(FTable->PieceTable()->DocumentModel());
  model->BeginUpdate();
  // 1. Table width
  if (const std::optional<TdxTableWidthValue> width =
          BuildWidth(UseDefaultTableWidth, TableWidth, TableWidthUnitType))
    WriteWidth(*FTable->TableProperties()->PreferredWidth(), *width);
  // 2. Alignment, of the table and of every row
  if (TableAlignment && TableAlignment != FReadTableAlignment) {
    if (FTable->TableAlignment() != *TableAlignment) FTable->SetTableAlignment(*TableAlignment);
    // The rows are written along with the table, because the constructor reads the alignment from
    // them.
    for (int32_t r = 0; r < FTable->Rows()->Count(); ++r) {
      TdxTableRow* row = FTable->Rows()->Items(r);
      if (row->TableRowAlignment() != *TableAlignment) row->SetTableRowAlignment(*TableAlignment);
    }
  }
  // 3. The indent counts only for a left-aligned table; rows that disagree on their alignment
  // keep the table's indent as it is.
  if (TableAlignment) {
    // Changing from left to centered with an indent of 200 makes this 0, so the old indent doesn't
    // linger in the table.
    const int32_t indent = *TableAlignment == TdxRichEditTableRowAlignment::Left ? TableIndent : 0;
    if (indent != FReadTableIndent || TableAlignment != FReadTableAlignment)
      WriteWidth(*FTable->TableProperties()->TableIndent(),
                 TdxTableWidthValue{TdxWidthUnitType::ModelUnits, indent});
  }
  // 4. Rows
  for (TdxTableRow* row : FRows) {
    // The flag is the same for all rows, so an empty one ends the loop at the first.
    if (!UseDefaultRowHeight) break;
    TdxHeightUnit& height = *row->Properties()->Height();
    // The default height is stored as Auto with 0, and the type and height in the controller are
    // then ignored.
    const TdxHeightUnitType type = *UseDefaultRowHeight ? TdxHeightUnitType::Auto : RowHeightType;
    const int32_t value = *UseDefaultRowHeight ? 0 : RowHeight;
    if (height.Type() != type) height.SetType(type);
    if (height.Value() != value) height.SetValue(value);
  }
  // 5. Columns, then 6. cells, so that a cell in a selected column ends with the cell's width.
  if (const std::optional<TdxTableWidthValue> width =
          BuildWidth(UseDefaultColumnWidth, ColumnWidth, ColumnWidthUnitType))
    if (IsWidthChanged(*width, FOldColumnWidth))
      for (TdxTableCell* cell : FColumnCells) WriteWidth(*cell->Properties()->PreferredWidth(), *width);
  // An unchanged cell width is skipped, so a new column width written just above also stays in the
  // selected cells.
  if (const std::optional<TdxTableWidthValue> width =
          BuildWidth(UseDefaultCellWidth, CellWidth, CellWidthUnitType))
    if (IsWidthChanged(*width, FOldCellWidth))
      for (TdxTableCell* cell : FSelectedCells) WriteWidth(*cell->Properties()->PreferredWidth(), *width);
  // Left empty, each cell keeps its own vertical alignment.
  if (CellVerticalAlignment)
    for (TdxTableCell* cell : FSelectedCells)
      if (cell->VerticalAlignment() != *CellVerticalAlignment)
        cell->SetVerticalAlignment(*CellVerticalAlignment);
  model->EndUpdate();
}
