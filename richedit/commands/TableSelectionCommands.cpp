/*
 * Selects table rows, columns or a single cell, switches a table between the auto-fit modes and
 * toggles table gridlines. The selection commands do their work in ChangeSelection and finish with
 * ValidateSelectionFields. The auto-fit commands share one ExecuteCore: it finds the table, may
 * turn the laid-out column positions into stored widths, then lets the derived class set the
 * table's layout and the cells' widths. That order matters, because new cell widths can be worked
 * out from the stored ones. Command classes are static values that RegisterTableSelectionCommands
 * enters in the registries.
 */
#include "richedit/commands/TableSelectionCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/GalleryCommands.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/tables/TableOptions.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CaretPosition.h"

// Selecting rows, columns and cells

TdxSelectTableRowSelectionCommand::TdxSelectTableRowSelectionCommand(IdxRichEditControl* AControl)
    : TdxTableSelectionCommandBase(AControl), FSelector(AControl ? AControl->DocumentModel() : nullptr) {}

// The result of EnsureSelectedCells is dropped: the call is made for its effect on the selection,
// from which the selector takes its rows when the caller set none. FSelector works on the model
// given to it in the constructor and not on ASelection, so the fields are validated only once it
// has run.
void TdxSelectTableRowSelectionCommand::ChangeSelection(TdxSelection& ASelection) {
  TdxTableCommandRules::EnsureSelectedCells(&ASelection);
  FSelector.Execute();
  ValidateSelectionFields(ASelection, true);
}

TdxSelectTableColumnsSelectionCommand::TdxSelectTableColumnsSelectionCommand(IdxRichEditControl* AControl)
    : TdxTableSelectionCommandBase(AControl), FSelector(AControl ? AControl->DocumentModel() : nullptr) {}

// Takes the same three steps as the row command. The cell structure has to come before the
// selector, which looks for its columns there unless the caller set them.
void TdxSelectTableColumnsSelectionCommand::ChangeSelection(TdxSelection& ASelection) {
  TdxTableCommandRules::EnsureSelectedCells(&ASelection);
  FSelector.Execute();
  ValidateSelectionFields(ASelection, true);
}

// Stretches the selection from the start of the cell's first paragraph to the end of its last one.
// A cell given through SetCell is used as it is; otherwise the cell is looked up in the selection
// and kept in FCell, so a later call on the same object goes straight to that cell.
void TdxSelectTableCellCommand::ChangeSelection(TdxSelection& ASelection) {
  if (FCell == nullptr) {
    const TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(&ASelection);
    // Cells in several rows don't point to one cell, so the selection is left as it was.
    if (cells == nullptr || cells->RowsCount() != 1) return;
    const TdxSelectedCellsIntervalInRow& row = *cells->First();
    // A length above zero means that the row's interval reaches past a single cell.
    if (row.NormalizedLength() > 0 && cells->IsSquare()) return;
    FCell = cells->TopLeftCell();
  }
  if (FCell == nullptr) return;
  TdxPieceTable* pieceTable = FCell->PieceTable();
  const TdxParagraph* last = pieceTable->Paragraphs()->GetItem(FCell->EndParagraphIndex());
  const int32_t start = pieceTable->Paragraphs()->GetItem(FCell->StartParagraphIndex())->LogPosition();
  // Length counts the paragraph mark, so the end lies just behind the cell's end mark. With the
  // first paragraph at 10 and the last at 14 with length 6, the selection runs from 10 to 20.
  const int32_t end = last->LogPosition() + last->Length();
  // The old cell selection is cleared before the new bounds are set. SetStartCell has to follow
  // SetStart and SetEnd, because it is given the normalized start that results from them.
  ASelection.ClearSelectionInTable();
  ASelection.SetStart(start);
  ASelection.SetEnd(end);
  ASelection.TryMergeByActiveSelection();
  ASelection.SetStartCell(ASelection.NormalizedStart());
  ValidateSelectionFields(ASelection, true);
}

// Real widths from the layout

namespace {

// A width that is undefined or in another unit always counts as different, since its number can't
// be compared with model units. Otherwise only a gap above the tolerance counts: with a stored
// 1440 and a tolerance of 30, 1460 is left alone and 1480 is written.
bool WidthDiffers(bool ADefined, const TdxWidthUnit& AWidth, int32_t ANewValue, int32_t ATolerance) {
  return !ADefined || AWidth.Type() != TdxWidthUnitType::ModelUnits ||
         std::abs(AWidth.Value() - ANewValue) > ATolerance;
}

void SetModelUnits(TdxWidthUnit& AWidth, int32_t AValue) {
  AWidth.SetType(TdxWidthUnitType::ModelUnits);
  AWidth.SetValue(AValue);
}

// Clamps the index to the ends of the list, so a span that runs past the last grid line stops
// there: with four positions, index 6 reads position 3. The list must not be empty, which the
// caller ensures by returning early on fewer than two positions.
int32_t PositionAt(const std::vector<int32_t>& APositions, int32_t AIndex) {
  return APositions.at(
      static_cast<size_t>(std::clamp(AIndex, 0, static_cast<int32_t>(APositions.size()) - 1)));
}

}  // namespace

void TdxFromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(
    TdxTable& ATable, const std::vector<int32_t>& APositions,
    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  // One column needs two grid lines, so a shorter list holds no width to apply.
  if (APositions.size() < 2) return;
  // The threshold is given in layout units but compared with stored widths, so it is converted
  // first. It keeps rounding between the two units from rewriting widths that hardly changed.
  const int32_t tolerance = AConverter.ToModelUnits(2);
  auto width = [&](int32_t AFrom, int32_t ATo) {
    // The difference is taken in layout units and converted once. With positions 0, 100 and 250, a
    // cell at column 1 with span 1 gets 150 layout units in model units. The lower bound of 1
    // covers spans whose two ends clamp to the same grid line and would come out as zero.
    return std::max(1, AConverter.ToModelUnits(PositionAt(APositions, ATo) - PositionAt(APositions, AFrom)));
  };
  ATable.ForEachCell([&](TdxTableCell* ACell) {
    const int32_t start = ACell->GetStartColumnIndexConsiderRowGrid();
    const int32_t w = width(start, start + ACell->ColumnSpan());
    TdxTableCellProperties& properties = *ACell->Properties();
    if (WidthDiffers(properties.UsePreferredWidth(), *properties.PreferredWidth(), w, tolerance))
      SetModelUnits(*properties.PreferredWidth(), w);
  });
  ATable.ForEachRow([&](TdxTableRow* ARow) {
    TdxTableRowProperties& properties = *ARow->Properties();
    if (ARow->GridBefore() > 0) {
      const int32_t w = width(0, ARow->GridBefore());
      if (WidthDiffers(properties.UseWidthBefore(), *properties.WidthBefore(), w, tolerance))
        SetModelUnits(*properties.WidthBefore(), w);
    }
    if (ARow->GridAfter() > 0 && ARow->LastCell() != nullptr) {
      // The end column is inclusive, so the skipped columns after the row start at grid line c +
      // 1. If the last cell ends in column 2 and GridAfter is 1, the width is the distance from
      // position 3 to position 4.
      const int32_t c = ARow->LastCell()->GetEndColumnIndexConsiderRowGrid();
      const int32_t w = width(c + 1, ARow->GridAfter() + c + 1);
      if (WidthDiffers(properties.UseWidthAfter(), *properties.WidthAfter(), w, tolerance))
        SetModelUnits(*properties.WidthAfter(), w);
    }
  });
}

// Takes the table and its grid lines from a laid-out table. Without a table or border positions
// nothing is written and no error is raised.
void TdxFromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(
    const TdxTableViewInfo& ATableViewInfo, const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  if (ATableViewInfo.Table() == nullptr || ATableViewInfo.VerticalBorderPositions() == nullptr) return;
  ApplyRealWidthToTable(*ATableViewInfo.Table(), ATableViewInfo.VerticalBorderPositions()->InitialPositions(),
                        AConverter);
}

// Auto-fit

void TdxToggleTableAutoFitPlaceholderCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableCommandRules::ApplyTableElementRules(*this, AState);
}

void TdxToggleTableAutoFitPlaceholderMenuCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxToggleTableAutoFitPlaceholderCommand::UpdateUIStateCore(AState);
  // Runs after the inherited update because it copies the Enabled value set there: this variant
  // disappears where the other one is merely disabled.
  AState.SetVisible(AState.Enabled());
}

// These commands act once and don't show which mode the table is in, so none of them appears
// checked.
void TdxToggleTableAutoFitCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableCommandRules::ApplyTableElementRules(*this, AState);
  AState.SetChecked(false);
}

// Tries three sources in turn: the first selected cell, the cell in the caret's layout position,
// and the paragraph at the selection's start. The last needs no layout. The result is null when
// that paragraph lies outside a table, and ExecuteCore then does nothing.
TdxTable* TdxToggleTableAutoFitCommandBase::GetTable() const {
  TdxSelection* selection = DocumentSelection();
  if (selection == nullptr) return nullptr;
  if (const TdxSelectedTableStructureBase* cells = selection->SelectedCells())
    if (TdxTableCell* first = cells->FirstSelectedCell()) return first->Table();
  if (TdxCaretPosition* caret = CaretPosition())
    if (const TdxTableCellViewInfo* cell = caret->Position().TableCell())
      if (cell->TableViewInfo() != nullptr) return cell->TableViewInfo()->Table();
  // A control without a view: the cell of the selection's start.
  TdxPieceTable* pieceTable = GetActivePieceTable();
  // The start is brought into the document's range before it is used to look up a paragraph.
  const int32_t start = std::clamp(selection->NormalizedStart(), 0, pieceTable->DocumentEndLogPosition());
  TdxTableCell* cell = pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(start))->GetCell();
  return cell ? cell->Table() : nullptr;
}

// Stores the widths the user currently sees, so that later steps can start from them. The caret's
// layout has to reach down to table cells before the cell's view can be read.
void TdxToggleTableAutoFitCommandBase::ApplyRealWidths(TdxTable& ATable) {
  TdxCaretPosition* caret = CaretPosition();
  // Nothing laid out to read: the stored widths are the real ones.
  if (caret == nullptr) return;
  const TdxTableViewInfo* viewInfo = nullptr;
  if (UpdateCaretPosition(static_cast<int32_t>(TdxLayoutDetailsLevel::TableCell)))
    if (const TdxTableCellViewInfo* cell = caret->Position().TableCell()) viewInfo = cell->TableViewInfo();
  // The widths are about to be written to the table of the view, so a view that is absent or
  // belongs to a different table is an error instead of a reason to go on.
  if (viewInfo == nullptr || viewInfo->Table() != &ATable) TdxRichEditExceptions::RaiseInternalError();
  TdxFromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(
      *viewInfo, *GetDocumentModel()->ToDocumentLayoutUnitConverter());
}

// Adds up the numbers as stored, without looking at their units. The sum is kept in 64 bits and
// then clamped, so many large widths can't overflow and a negative total becomes 0.
int32_t TdxToggleTableAutoFitCommandBase::RowWidth(const TdxTableRow& ARow) {
  int64_t total = static_cast<int64_t>(ARow.WidthBefore().Value()) + ARow.WidthAfter().Value();
  for (int32_t i = 0; i < ARow.Cells()->Count(); ++i)
    total += ARow.Cells()->Items(i)->PreferredWidth().Value();
  return static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

void TdxToggleTableAutoFitCommandBase::SetCellWidths(TdxTable& ATable) {
  // The total is taken before the loop, because the loop overwrites the very widths it is made of.
  // The first row's total is used for the cells of all rows.
  const int32_t total = RowWidth(*ATable.FirstRow());
  ATable.ForEachCell([this, total](TdxTableCell* ACell) {
    // The cell's old width is read here, before the two setters below replace it.
    const auto [type, value] = NewCellPreferredWidth(*ACell, total);
    TdxPreferredWidth& width = *ACell->Properties()->PreferredWidth();
    width.SetType(type);
    width.SetValue(value);
  });
}

// The model update is nested in the control update and ends first, also when a step fails. A table
// without rows is turned away at the start, since SetCellWidths reads the first row.
void TdxToggleTableAutoFitCommandBase::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  TdxTable* table = GetTable();
  if (model == nullptr || table == nullptr || table->Rows()->Count() == 0) return;
  BeginControlUpdate();
  platform::TryFinally(
      [this, model, table] {
        model->BeginUpdate();
        platform::TryFinally(
            [this, table] {
              // Has to come first: it relies on the current layout, and the widths it stores feed
              // SetCellWidths.
              if (ShouldApplyRealWidths()) ApplyRealWidths(*table);
              SetTableWidthAndLayout(*table);
              SetCellWidths(*table);
            },
            [model] { model->EndUpdate(); });
      },
      [this] { EndControlUpdate(); });
}

// The table's own width is dropped too, so that nothing but the contents decides it. Old widths
// play no part here, which is why this command skips ApplyRealWidths.
void TdxToggleTableAutoFitContentsCommand::SetTableWidthAndLayout(TdxTable& ATable) {
  TdxTableProperties& properties = *ATable.TableProperties();
  properties.PreferredWidth()->SetType(TdxWidthUnitType::Auto);
  properties.PreferredWidth()->SetValue(0);
  properties.SetTableLayout(TdxRichEditTableLayoutType::Autofit);
}

std::pair<TdxWidthUnitType, int32_t> TdxToggleTableAutoFitContentsCommand::NewCellPreferredWidth(
    const TdxTableCell&, int32_t) const {
  return {TdxWidthUnitType::Auto, 0};
}

void TdxToggleTableAutoFitWindowCommand::SetTableWidthAndLayout(TdxTable& ATable) {
  TdxTableProperties& properties = *ATable.TableProperties();
  properties.PreferredWidth()->SetType(TdxWidthUnitType::FiftiethsOfPercent);
  // The unit is a fiftieth of a percent, so 5000 stands for 5000 / 50 = 100 percent.
  properties.PreferredWidth()->SetValue(FHundredPercent);
  properties.SetTableLayout(TdxRichEditTableLayoutType::Autofit);
}

// Turns the cell's width into its share of the row. A cell of 2000 in a row of 6000 gives 2000 *
// 5000 / 6000 = 1666.67, rounded up to 1667; three such cells add up to 5001, slightly over the
// full width.
std::pair<TdxWidthUnitType, int32_t> TdxToggleTableAutoFitWindowCommand::NewCellPreferredWidth(
    const TdxTableCell& ACell, int32_t ARowWidth) const {
  // Avoids a division by zero when the first row has no stored widths.
  if (ARowWidth <= 0) return {TdxWidthUnitType::FiftiethsOfPercent, 0};
  // Multiplied in 64 bits, since a width above 429496 times 5000 no longer fits into 32.
  const int64_t product = static_cast<int64_t>(ACell.PreferredWidth().Value()) * FHundredPercent;
  const double share = std::ceil(static_cast<double>(product) / ARowWidth);
  // The clamp comes before the cast, because converting a double outside the range of int32_t is
  // undefined.
  return {TdxWidthUnitType::FiftiethsOfPercent, static_cast<int32_t>(std::clamp(share, 0.0, 1e9))};
}

// Groups the changes in one update of the properties. The cell widths stored by ApplyRealWidths
// stay as they are, because SetCellWidths is empty in this class; the columns are thus fixed at
// their laid-out size. A table width that is already Nil isn't written again.
void TdxToggleTableFixedColumnWidthCommand::SetTableWidthAndLayout(TdxTable& ATable) {
  TdxTableProperties& properties = *ATable.TableProperties();
  properties.BeginUpdate();
  platform::TryFinally(
      [&properties] {
        properties.SetTableLayout(TdxRichEditTableLayoutType::Fixed);
        if (properties.PreferredWidth()->Type() != TdxWidthUnitType::Nil) {
          properties.PreferredWidth()->SetType(TdxWidthUnitType::Nil);
          properties.PreferredWidth()->SetValue(0);
        }
      },
      [&properties] { properties.EndUpdate(); });
}

std::pair<TdxWidthUnitType, int32_t> TdxToggleTableFixedColumnWidthCommand::NewCellPreferredWidth(
    const TdxTableCell& ACell, int32_t) const {
  return {ACell.PreferredWidth().Type(), ACell.PreferredWidth().Value()};
}

// Gridlines

void TdxToggleShowTableGridLinesCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  const TdxDocumentModel* model = GetDocumentModel();
  AState.SetEnabled(model != nullptr);
  AState.SetVisible(true);
  AState.SetChecked(model != nullptr &&
                    model->TableOptions()->GridLines() == TdxRichEditTableGridLinesVisibility::Visible);
}

// Any value other than Visible turns into Visible, so the first click on an Auto setting shows the
// lines. Needs a model, which is also the condition for Enabled above.
void TdxToggleShowTableGridLinesCommand::ExecuteCore() {
  TdxTableOptions* options = GetDocumentModel()->TableOptions();
  options->SetGridLines(options->GridLines() == TdxRichEditTableGridLinesVisibility::Visible
                            ? TdxRichEditTableGridLinesVisibility::Hidden
                            : TdxRichEditTableGridLinesVisibility::Visible);
}

// Classes

#define OFFICE_TABLE_SELECT_CLASS(AClass, AId, ACaption, ADescription, AImage)                         \
  const TdxCommandClass& AClass::ClassInfo() {                                                         \
    static const TdxCommandClass info = MakeCommandClass<AClass>(AId, ACaption, ADescription, AImage); \
    return info;                                                                                       \
  }

// Each ClassInfo builds its value on the first call and returns the same object from then on, so
// the references and pointers passed to the registries stay valid.
OFFICE_TABLE_SELECT_CLASS(TdxSelectTableRowSelectionCommand, TdxRichEditCommandId::SelectTableRow,
                          &sdxRichEditCommandSelectTableRowMenuCaption,
                          &sdxRichEditCommandSelectTableRowDescription, u"")
OFFICE_TABLE_SELECT_CLASS(TdxSelectTableColumnsSelectionCommand, TdxRichEditCommandId::SelectTableColumns,
                          &sdxRichEditCommandSelectTableColumnsMenuCaption,
                          &sdxRichEditCommandSelectTableColumnsDescription, u"")
OFFICE_TABLE_SELECT_CLASS(TdxSelectTableCellCommand, TdxRichEditCommandId::SelectTableCell,
                          &sdxRichEditCommandSelectTableCellMenuCaption,
                          &sdxRichEditCommandSelectTableCellDescription, u"")
OFFICE_TABLE_SELECT_CLASS(TdxToggleTableAutoFitPlaceholderCommand,
                          TdxRichEditCommandId::ToggleTableAutoFitPlaceholder,
                          &sdxRichEditCommandToggleTableAutoFitPlaceholderMenuCaption,
                          &sdxRichEditCommandToggleTableAutoFitPlaceholderDescription, u"")
OFFICE_TABLE_SELECT_CLASS(TdxToggleTableAutoFitPlaceholderMenuCommand,
                          TdxRichEditCommandId::ToggleTableAutoFitMenuPlaceholder,
                          &sdxRichEditCommandToggleTableAutoFitPlaceholderMenuCaption,
                          &sdxRichEditCommandToggleTableAutoFitPlaceholderDescription, u"")
OFFICE_TABLE_SELECT_CLASS(TdxToggleTableAutoFitContentsCommand,
                          TdxRichEditCommandId::ToggleTableAutoFitContents,
                          &sdxRichEditCommandToggleTableAutoFitContentsMenuCaption,
                          &sdxRichEditCommandToggleTableAutoFitContentsDescription,
                          u"Rich Edit\\TableAutoFitContents.png")
OFFICE_TABLE_SELECT_CLASS(TdxToggleTableAutoFitWindowCommand, TdxRichEditCommandId::ToggleTableAutoFitWindow,
                          &sdxRichEditCommandToggleTableAutoFitWindowMenuCaption,
                          &sdxRichEditCommandToggleTableAutoFitWindowDescription,
                          u"Rich Edit\\TableAutoFitWindow.png")
OFFICE_TABLE_SELECT_CLASS(TdxToggleTableFixedColumnWidthCommand,
                          TdxRichEditCommandId::ToggleTableFixedColumnWidth,
                          &sdxRichEditCommandToggleTableFixedColumnWidthMenuCaption,
                          &sdxRichEditCommandToggleTableFixedColumnWidthDescription,
                          u"Rich Edit\\TableFixedColumnWidth.png")
OFFICE_TABLE_SELECT_CLASS(TdxToggleShowTableGridLinesCommand, TdxRichEditCommandId::ToggleShowTableGridLines,
                          &sdxRichEditCommandToggleShowTableGridLinesMenuCaption,
                          &sdxRichEditCommandToggleShowTableGridLinesDescription,
                          u"Rich Edit\\ViewTableGridlines.png")
OFFICE_TABLE_SELECT_CLASS(TdxTableStylesGalleryCommand, TdxRichEditCommandIdNone,
                          &sdxRichEditCommandTableStylesGalleryCaption, nullptr,
                          u"Actions\\FormatAsTable.png")

#undef OFFICE_TABLE_SELECT_CLASS

void RegisterTableSelectionCommands() {
  // The ribbon's table-style gallery stands on this command.
  TdxGalleryCommandRegistry::Register(TdxGalleryCommandKind::TableStyles,
                                      TdxTableStylesGalleryCommand::ClassInfo());
  // The gallery command isn't in this list: it has no command id of its own and is reached through
  // the gallery registry above.
  for (const TdxCommandClass* commandClass : {
           &TdxSelectTableRowSelectionCommand::ClassInfo(),
           &TdxSelectTableColumnsSelectionCommand::ClassInfo(),
           &TdxSelectTableCellCommand::ClassInfo(),
           &TdxToggleTableAutoFitPlaceholderCommand::ClassInfo(),
           &TdxToggleTableAutoFitPlaceholderMenuCommand::ClassInfo(),
           &TdxToggleTableAutoFitContentsCommand::ClassInfo(),
           &TdxToggleTableAutoFitWindowCommand::ClassInfo(),
           &TdxToggleTableFixedColumnWidthCommand::ClassInfo(),
           &TdxToggleShowTableGridLinesCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
