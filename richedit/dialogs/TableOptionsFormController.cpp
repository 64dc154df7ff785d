/*
 * Fills the table options and the cell options from the model and writes them back, each in one
 * model update. Both controllers loop over a static list of the four sides, whose member pointers
 * tie a controller value to the getter of the margin in effect, to the stored margin and to the
 * flag that marks it as used. A margin is filled in only where the rows or cells agree, and an
 * empty margin is not written. Clearing a setting takes two steps, copying the default value back
 * and then resetting the use flag, so that the level above counts again.
 */
#include "richedit/dialogs/TableOptionsFormController.h"

#include <array>
#include <functional>

#include "platform/core/TryFinally.h"
#include "richedit/dialogs/TablePropertiesFormController.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TablePropertiesOptions.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

// Goes through WriteTableWidth, which leaves a target alone that already holds this unit and
// value.
void WriteModelUnits(TdxWidthUnit& ATarget, int32_t AValue) {
  WriteTableWidth(ATarget, TdxWidthUnitType::ModelUnits, AValue);
}

void CopyWidth(TdxWidthUnit& ATarget, const TdxWidthUnit& ASource) {
  WriteTableWidth(ATarget, ASource.Type(), ASource.Value());
}

// One side: its value in the controller, the row's margin with its exceptions, the table's own
// margin, the exception's use flag.
struct TSide {
  std::optional<int32_t> TdxTableOptionsFormController::*Value;
  const TdxWidthUnit& (TdxTableRow::*RowMargin)() const;
  TdxMarginUnitBase* (TdxCellMargins::*Margin)() const;
  int32_t UseMask;
};

const std::array<TSide, 4>& Sides() {
  using C = TdxTableOptionsFormController;
  static const std::array<TSide, 4> sides = {{
      {&C::LeftMargin, &TdxTableRow::GetLeftCellMarginConsiderExceptions, &TdxCellMargins::Left,
       TdxTablePropertiesOptions::MaskUseLeftMargin},
      {&C::RightMargin, &TdxTableRow::GetRightCellMarginConsiderExceptions, &TdxCellMargins::Right,
       TdxTablePropertiesOptions::MaskUseRightMargin},
      {&C::TopMargin, &TdxTableRow::GetTopCellMarginConsiderExceptions, &TdxCellMargins::Top,
       TdxTablePropertiesOptions::MaskUseTopMargin},
      {&C::BottomMargin, &TdxTableRow::GetBottomCellMarginConsiderExceptions, &TdxCellMargins::Bottom,
       TdxTablePropertiesOptions::MaskUseBottomMargin},
  }};
  return sides;
}

}  // namespace

TdxTableOptionsFormController::TdxTableOptionsFormController(
    const TdxTableOptionsFormControllerParameters& AParameters)
    : FParameters(AParameters) {
  TdxTable* table = AParameters.Table;
  // With no first row to compare the others with, the settings stay empty.
  if (table == nullptr || table->Rows()->Count() == 0) return;
  const TdxTableRow& first = *table->Rows()->First();
  for (const TSide& side : Sides()) {
    const TdxWidthUnit& margin = (first.*side.RowMargin)();
    // Units are compared as well as numbers, so 100 in model units and 100 in another unit
    // disagree and leave the margin empty. A table of one row always agrees with itself.
    bool same = true;
    for (int32_t r = 1; r < table->Rows()->Count(); ++r)
      same = same && SameTableWidth((table->Rows()->Items(r)->*side.RowMargin)(), margin);
    if (same) this->*side.Value = margin.Value();
  }
  bool sameSpacing = true;
  for (int32_t r = 1; r < table->Rows()->Count(); ++r)
    sameSpacing = sameSpacing && SameTableWidth(table->Rows()->Items(r)->CellSpacing(), first.CellSpacing());
  // The rows store half the gap, so a stored 15 is shown as 30. A spacing in another unit than
  // model units is shown as 0.
  if (sameSpacing)
    CellSpacing =
        (first.CellSpacing().Type() == TdxWidthUnitType::ModelUnits ? first.CellSpacing().Value() : 0) * 2;
  // When the rows disagree, CellSpacing is empty, and an empty optional compares unequal to 0: the
  // option then reads as on, with no value.
  AllowCellSpacing = CellSpacing != 0;
  ResizeToFitContent = table->TableLayout() == TdxRichEditTableLayoutType::Autofit;
}

void TdxTableOptionsFormController::ApplyChanges() {
  TdxTable* table = FParameters.Table;
  if (table == nullptr) return;
  auto* model = static_cast<TdxDocumentModel*>(table->PieceTable()->DocumentModel());
  TdxTableProperties& own = *table->TableProperties();
  // The document's defaults supply the values that cleared settings go back to.
  const TdxTableProperties& defaults = *model->DefaultTableProperties();
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        for (const TSide& side : Sides()) {
          const std::optional<int32_t> value = this->*side.Value;
          if (!value) continue;
          // Written at table level first; the loop below then removes the row exceptions for this
          // side only, so exceptions on sides left empty survive.
          WriteModelUnits(*(own.CellMargins()->*side.Margin)(), *value);
          // Older per-row exceptions would hide the new margin.
          for (int32_t r = 0; r < table->Rows()->Count(); ++r) {
            TdxTableProperties& exception = *table->Rows()->Items(r)->TablePropertiesException();
            if (!exception.GetUse(side.UseMask)) continue;
            // The flag is reset after the copy, so that the exception ends up unused whatever
            // writing its value does to the flag.
            CopyWidth(*(exception.CellMargins()->*side.Margin)(), *(defaults.CellMargins()->*side.Margin)());
            exception.ResetUse(side.UseMask);
          }
        }
        // An empty setting counts as off and gives the fixed layout.
        const TdxRichEditTableLayoutType layout = ResizeToFitContent.value_or(false)
                                                      ? TdxRichEditTableLayoutType::Autofit
                                                      : TdxRichEditTableLayoutType::Fixed;
        if (table->TableLayout() != layout) table->SetTableLayout(layout);
        // Empty means that the rows disagree and no value was entered, so each keeps its spacing.
        // The return leaves only this lambda; EndUpdate still follows.
        if (!CellSpacing) return;
        if (AllowCellSpacing.value_or(false) && *CellSpacing != 0) {
          // Whole-number halving: a gap of 31 is stored as 15 and reads back as 30, and a gap of 1
          // is stored as 0.
          const int32_t spacing = *CellSpacing / 2;
          WriteModelUnits(*own.CellSpacing(), spacing);
          // The rows get the value as well as the table, since the constructor reads the spacing
          // from the rows.
          for (int32_t r = 0; r < table->Rows()->Count(); ++r)
            WriteModelUnits(*table->Rows()->Items(r)->Properties()->CellSpacing(), spacing);
          return;
        }
        // Reached when spacing is switched off or is 0: the table, and each row with a spacing of
        // its own, return to the default and give up their use flags.
        CopyWidth(*own.CellSpacing(), *defaults.CellSpacing());
        own.ResetUse(TdxTablePropertiesOptions::MaskUseCellSpacing);
        for (int32_t r = 0; r < table->Rows()->Count(); ++r) {
          TdxTableRowProperties& row = *table->Rows()->Items(r)->Properties();
          if (!row.UseCellSpacing()) continue;
          CopyWidth(*row.CellSpacing(), *defaults.CellSpacing());
          row.ResetUse(TdxTableRowPropertiesOptions::MaskUseCellSpacing);
        }
      },
      [&] { model->EndUpdate(); });
}

// Cell options

namespace {

// The cell's counterpart of TSide. Actual is the margin in effect for the cell, wherever it is
// set, while Margin leads to the cell's own stored one. UseMask belongs to the cell property
// options and can't be exchanged for a table mask.
struct TCellSide {
  std::optional<int32_t> TdxTableCellOptionsFormController::*Value;
  const TdxWidthUnit& (TdxTableCell::*Actual)() const;
  TdxMarginUnitBase* (TdxCellMargins::*Margin)() const;
  int32_t UseMask;
};

const std::array<TCellSide, 4>& CellSides() {
  using C = TdxTableCellOptionsFormController;
  using O = TdxTableCellPropertiesOptions;
  static const std::array<TCellSide, 4> sides = {{
      {&C::LeftMargin, &TdxTableCell::GetActualLeftMargin, &TdxCellMargins::Left, O::MaskUseLeftMargin},
      {&C::RightMargin, &TdxTableCell::GetActualRightMargin, &TdxCellMargins::Right, O::MaskUseRightMargin},
      {&C::TopMargin, &TdxTableCell::GetActualTopMargin, &TdxCellMargins::Top, O::MaskUseTopMargin},
      {&C::BottomMargin, &TdxTableCell::GetActualBottomMargin, &TdxCellMargins::Bottom,
       O::MaskUseBottomMargin},
  }};
  return sides;
}

}  // namespace

TdxTableCellOptionsFormController::TdxTableCellOptionsFormController(
    const TdxTableCellOptionsFormControllerParameters& AParameters)
    : FParameters(AParameters) {
  // With no cell selected the margins, NoWrap and FitText stay empty, and ApplyChanges returns
  // early on the same test.
  if (AParameters.SelectedCells == nullptr || AParameters.SelectedCells->empty()) return;
  const std::vector<TdxTableCell*>& cells = *AParameters.SelectedCells;
  const TdxTableCell& first = *cells.front();
  for (const TCellSide& side : CellSides()) {
    bool same = true;
    for (const TdxTableCell* cell : cells)
      same = same && SameTableWidth((cell->*side.Actual)(), (first.*side.Actual)());
    if (same) this->*side.Value = (first.*side.Actual)().Value();
    for (const TdxTableCell* cell : cells) {
      const TdxTableStyle* style = cell->Table()->TableStyle();
      const TdxTableCellProperties* styleCells = style ? style->PeekTableCellProperties() : nullptr;
      // One flag on one side of one cell, or of its table's style, is enough to turn the option
      // off for all four sides.
      if (cell->Properties()->GetUse(side.UseMask) || (styleCells && styleCells->GetUse(side.UseMask)))
        CellMarginsSameAsTable = false;
    }
  }
  NoWrap = first.NoWrap();
  FitText = first.FitText();
  for (const TdxTableCell* cell : cells) {
    if (cell->NoWrap() != *NoWrap) NoWrap.reset();
    if (FitText && cell->FitText() != *FitText) FitText.reset();
  }
}

void TdxTableCellOptionsFormController::ApplyChanges() {
  if (FParameters.SelectedCells == nullptr || FParameters.SelectedCells->empty()) return;
  // The first cell's document serves the whole list, so the selected cells must all belong to one
  // document.
  auto* model =
      static_cast<TdxDocumentModel*>(FParameters.SelectedCells->front()->PieceTable()->DocumentModel());
  const TdxTableCellProperties& defaults = *model->DefaultTableCellProperties();
  model->BeginUpdate();
  platform::TryFinally(
      [&] {
        for (TdxTableCell* cell : *FParameters.SelectedCells) {
          // An empty value stands for cells that disagree and leaves each one as it is; otherwise
          // only the cells that differ are written.
          if (NoWrap && cell->NoWrap() != *NoWrap) cell->SetNoWrap(*NoWrap);
          if (FitText && cell->FitText() != *FitText) cell->SetFitText(*FitText);
          TdxTableCellProperties& own = *cell->Properties();
          for (const TCellSide& side : CellSides()) {
            // Here the values in the margin fields are ignored. A cell without a margin of its own
            // on this side is skipped; the others drop theirs and follow the table again.
            if (CellMarginsSameAsTable) {
              if (!own.GetUse(side.UseMask)) continue;
              CopyWidth(*(own.CellMargins()->*side.Margin)(), *(defaults.CellMargins()->*side.Margin)());
              own.ResetUse(side.UseMask);
              continue;
            }
            const std::optional<int32_t> value = this->*side.Value;
            const TdxWidthUnit& actual = (cell->*side.Actual)();
            // The comparison is with the margin in effect, not the cell's own: a cell that already
            // gets 108 from its table gains no setting of its own when 108 is entered.
            if (value && (actual.Type() != TdxWidthUnitType::ModelUnits || actual.Value() != *value))
              WriteModelUnits(*(own.CellMargins()->*side.Margin)(), *value);
          }
        }
      },
      [&] { model->EndUpdate(); });
}
