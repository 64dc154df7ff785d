/*
 * Applies ruler and drag results to tables and sections: a row's height, a table's indent, section
 * margins and columns, and the vertical borders inside a table. The table commands take their
 * arguments first, resolve a target table for their UI state, and write the model in
 * PerformModifyModel. The section commands share one ExecuteCore, which lets GetNewSection edit
 * the caller's ruler properties and then copies them to the active section. Moving a table border
 * is the long path: ResolveBorder finds the border in the layout, MoveBorder turns the page
 * position into a grid line, and the helpers before it rewrite spans, widths, indent and table
 * width in a fixed order.
 */
#include "richedit/commands/TableResizeCommands.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/SectionCommands.h"
#include "richedit/commands/TableElementAccessor.h"
#include "richedit/commands/TableSelectionCommands.h"
#include "richedit/control/ResizeTableMouseHandlerStates.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CaretPosition.h"

// TdxChangeTableByDragCommandBase

TdxTable* TdxChangeTableByDragCommandBase::CaretTable() const {
  // The table is looked up afresh from the selection's end on each call, so it follows the
  // selection between the state update and the run. A missing piece table or selection, a
  // paragraph index out of range and a paragraph outside a cell give null.
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxSelection* selection = DocumentSelection();
  if (pieceTable == nullptr || selection == nullptr) return nullptr;
  const int32_t index = pieceTable->FindParagraphIndex(selection->End());
  if (index < 0 || index >= pieceTable->Paragraphs()->Count()) return nullptr;
  TdxTableCell* cell = pieceTable->Paragraphs()->GetItem(index)->GetCell();
  return cell ? cell->Table() : nullptr;
}

// TargetTable is virtual in effect: a null from it, for bad arguments as much as for a caret
// outside a table, disables the command through the editing rule. The table's own protection is
// asked about last, and just when there is a table to ask about.
void TdxChangeTableByDragCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTable* table = TargetTable();
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, table != nullptr);
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
  if (AState.Enabled() && table != nullptr) ApplyDocumentProtectionToTable(AState, *table);
}

// TdxChangeTableRowHeightCommand

void TdxChangeTableRowHeightCommand::SetTableArguments(int32_t AIndex, int32_t AValue) {
  // Dropping the stored row makes the index count, since Row prefers FRow whenever it is set.
  FRow = nullptr;
  FRowIndex = AIndex;
  FHeight = AValue;
}

// A row given directly wins; otherwise the index is read against the caret's table at the time of
// the call. An index past the last row gives null, which disables the command and makes the run do
// nothing.
TdxTableRow* TdxChangeTableRowHeightCommand::Row() const {
  if (FRow != nullptr) return FRow;
  TdxTable* table = CaretTable();
  if (table == nullptr || FRowIndex < 0 || FRowIndex >= table->Rows()->Count()) return nullptr;
  return table->Rows()->Items(FRowIndex);
}

TdxTable* TdxChangeTableRowHeightCommand::TargetTable() const {
  TdxTableRow* row = Row();
  // A negative height has no target table, so the state refuses it; zero is accepted.
  // PerformModifyModel repeats the test because it can't count on the state having been updated.
  return row && FHeight >= 0 ? row->Table() : nullptr;
}

void TdxChangeTableRowHeightCommand::PerformModifyModel() {
  TdxTableRow* row = Row();
  if (row == nullptr || FHeight < 0) return;
  TdxHeightUnit& height = *row->Properties()->Height();
  // The height is written as a minimum, not as an exact height, whatever type the row had before.
  height.SetType(TdxHeightUnitType::Minimum);
  height.SetValue(FHeight);
}

// TdxChangeTableIndentCommand

void TdxChangeTableIndentCommand::PerformModifyModel() {
  TdxTable* table = CaretTable();
  if (table == nullptr) return;
  // The type is set along with the value, because the number is in model units and would mean
  // something else under the type the indent had before.
  TdxTableIndent& indent = *table->TableProperties()->TableIndent();
  indent.SetType(TdxWidthUnitType::ModelUnits);
  indent.SetValue(FIndent);
}

// TdxChangeColumnSizeCommand

void TdxChangeColumnSizeCommand::SetArguments(int32_t AOffset, int32_t AColumnIndex,
                                              TdxRulerSectionProperties* ASectionProperties) {
  // The properties are held by pointer and not copied. ExecuteCore edits them in place, so they
  // must outlive the run, and the caller finds the new margins and columns in them afterwards.
  FOffset = AOffset;
  FColumnIndex = AColumnIndex;
  FSectionProperties = ASectionProperties;
}

// These commands depend on the Sections capability instead of the Tables one, and on ruler
// properties having been supplied. Without a model or its options the capability falls back to
// Default.
void TdxChangeColumnSizeCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  const TdxDocumentCapability capability = model && model->DocumentCapabilities()
                                               ? model->DocumentCapabilities()->Sections()
                                               : TdxDocumentCapability::Default;
  ApplyEditableCapabilityToUIState(AState, capability, FSectionProperties != nullptr);
  if (AState.Enabled()) ApplyDocumentProtectionToSelectedSections(AState);
}

// Tests against ColumnCount, which is kept apart from the size of the Columns list. The accessors
// below check the list's size themselves, so a count larger than the list can't index past its
// end.
bool TdxChangeColumnSizeCommand::IsColumnOf(const TdxRulerSectionProperties& AProperties) const {
  return FColumnIndex >= 0 && FColumnIndex < AProperties.ColumnCount;
}

// Serves as the lower limit for column widths: a new width must be greater than it, not equal.
// With no document properties it is 0, so any positive width passes.
int32_t TdxChangeColumnSizeCommand::DefaultTabWidth() const {
  TdxDocumentModel* model = GetDocumentModel();
  return model && model->DocumentProperties() ? model->DocumentProperties()->DefaultTabWidth() : 0;
}

int32_t TdxChangeColumnSizeCommand::ColumnWidth(const TdxRulerSectionProperties& AProperties,
                                                int32_t AIndex) {
  // An index without an entry reads as width 0 instead of failing; ColumnSpace does the same, and
  // SetColumn ignores such an index.
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= AProperties.Columns.size()) return 0;
  return AProperties.Columns[static_cast<size_t>(AIndex)].Width;
}

int32_t TdxChangeColumnSizeCommand::ColumnSpace(const TdxRulerSectionProperties& AProperties,
                                                int32_t AIndex) {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= AProperties.Columns.size()) return 0;
  return AProperties.Columns[static_cast<size_t>(AIndex)].Space;
}

void TdxChangeColumnSizeCommand::SetColumn(TdxRulerSectionProperties& AProperties, int32_t AIndex,
                                           int32_t AWidth, int32_t ASpace) {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= AProperties.Columns.size()) return;
  // Replaces width and space together, so a caller that changes one of them has to pass the
  // other's present value back in.
  AProperties.Columns[static_cast<size_t>(AIndex)] = {AWidth, ASpace};
}

// The product of space and count is formed in 64 bits so that it can't overflow before the
// division, which truncates. The callers pass IsColumnOf first and so have a count of at least 1;
// the test for zero guards the division for anyone else.
int32_t TdxChangeColumnSizeCommand::EqualColumnWidth(int32_t AAvailable, int32_t ASpace, int32_t ACount) {
  if (ACount <= 0) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(AAvailable) - static_cast<int64_t>(ASpace) * ACount) /
                              ACount);
}

void TdxChangeColumnSizeCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr || FSectionProperties == nullptr) return;
  // The test covers the top and bottom margin commands too: they don't use the column index
  // themselves, yet nothing happens unless it names a column.
  if (FColumnIndex < 0 || FColumnIndex >= FSectionProperties->ColumnCount) return;
  TdxSection* section = GetActiveSectionBySelectionEnd(*model);
  if (section == nullptr) return;
  // Everything after this call runs inside TryFinally, so the control's update is ended even when
  // an edit throws. The model's own update is nested inside and ends first.
  BeginControlUpdate();
  platform::TryFinally(
      [&] {
        // Edits the ruler properties in place. The result isn't needed here: each GetNewSection
        // makes its tests before its first write, so a refused drag leaves the properties as they
        // were and those values are what gets copied.
        GetNewSection(*FSectionProperties);
        const TdxRulerSectionProperties& source = *FSectionProperties;
        // Collects the new values apart from the section, so that they reach it in the single
        // CopyToSection below.
        TdxSectionProperties target(section);
        target.PageWidth = source.PageWidth;
        target.PageHeight = source.PageHeight;
        target.LeftMargin = source.LeftMargin;
        target.RightMargin = source.RightMargin;
        target.TopMargin = source.TopMargin;
        target.BottomMargin = source.BottomMargin;
        target.EqualWidthColumns = source.EqualWidthColumns;
        target.ColumnCount = source.ColumnCount;
        target.Space = source.Space;
        // With equal widths the count and the space describe the columns, so the list is left
        // alone. Otherwise it is cleared before filling, since Add would put the new columns after
        // the old ones.
        if (!source.EqualWidthColumns) {
          target.ColumnInfoCollection().Clear();
          for (const TdxRulerColumnInfo& column : source.Columns)
            target.ColumnInfoCollection().Add(std::make_unique<TdxColumnInfo>(column.Width, column.Space));
        }
        // The model update brackets the whole copy, and EndUpdate runs even if the copy throws,
        // which keeps the two calls paired.
        model->BeginUpdate();
        platform::TryFinally([&] { target.CopyToSection(*section); }, [&] { model->EndUpdate(); });
      },
      [&] { EndControlUpdate(); });
}

// Moves the column's right edge; a positive offset moves it left. The room given up goes to the
// space after the column, so the next column stays in place: width 3000 and space 500 with offset
// 200 become 2800 and 700.
bool TdxChangeColumnWidthCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  if (!IsColumnOf(AProperties)) return false;
  const int32_t i = ColumnIndex();
  const int32_t o = Offset();
  const int32_t width = ColumnWidth(AProperties, i) - o;
  if (width <= DefaultTabWidth()) return false;
  // The last column has no space to its right to trade with, so the right margin takes the offset
  // instead and must stay above zero.
  if (i + 1 >= AProperties.ColumnCount) {
    if (AProperties.RightMargin + o <= 0) return false;
    AProperties.RightMargin += o;
    SetColumn(AProperties, i, width, ColumnSpace(AProperties, i));
    return true;
  }
  // A negative offset widens the column at the cost of the space, which may not be used up
  // entirely.
  const int32_t space = ColumnSpace(AProperties, i) + o;
  if (space <= 0) return false;
  SetColumn(AProperties, i, width, space);
  return true;
}

// Moves the gap between a column and the next one: what one gains the other loses, and the space
// between them keeps its size. Widths 3000 and 2000 with offset 200 become 3200 and 1800. A
// positive offset moves right here.
bool TdxMoveColumnCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  if (!IsColumnOf(AProperties)) return false;
  const int32_t i = ColumnIndex();
  const int32_t o = Offset();
  const int32_t tab = DefaultTabWidth();
  // The list's size decides whether there is a right neighbour, because both entries are about to
  // be written. The last column has none and is refused.
  if (i + 1 >= static_cast<int32_t>(AProperties.Columns.size())) return false;
  const int32_t left = ColumnWidth(AProperties, i) + o;
  const int32_t right = ColumnWidth(AProperties, i + 1) - o;
  if (left <= tab || right <= tab) return false;
  SetColumn(AProperties, i, left, ColumnSpace(AProperties, i));
  SetColumn(AProperties, i + 1, right, ColumnSpace(AProperties, i + 1));
  return true;
}

// Moves the column's left edge; a positive offset moves it left and widens the column, the reverse
// of the width command. A width of 3000 after a space of 500 becomes 3200 after 300 with offset
// 200.
bool TdxChangeColumnSizeByLeftCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  if (!IsColumnOf(AProperties)) return false;
  const int32_t i = ColumnIndex();
  const int32_t o = Offset();
  const int32_t width = ColumnWidth(AProperties, i) + o;
  if (width <= DefaultTabWidth()) return false;
  // The first column borders on the left margin, which shrinks by what the column gains and must
  // stay above zero.
  if (i == 0) {
    if (AProperties.LeftMargin - o <= 0) return false;
    AProperties.LeftMargin -= o;
    SetColumn(AProperties, 0, width, ColumnSpace(AProperties, 0));
    return true;
  }
  // The space before a column is stored with the previous column, so that entry is rewritten with
  // its width unchanged and the space reduced.
  const int32_t space = ColumnSpace(AProperties, i - 1) - o;
  if (space < 1) return false;
  SetColumn(AProperties, i - 1, ColumnWidth(AProperties, i - 1), space);
  SetColumn(AProperties, i, width, ColumnSpace(AProperties, i));
  return true;
}

// A positive offset moves the top edge of the text up: a top margin of 1440 with offset 240
// becomes 1200. The margin must stay positive, and the two margins together must leave some of the
// page's height for text.
bool TdxChangeSectionHeightByTopCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  const int32_t top = AProperties.TopMargin - Offset();
  if (top <= 0 || top + AProperties.BottomMargin >= AProperties.PageHeight) return false;
  AProperties.TopMargin = top;
  return true;
}

// The sign is the opposite of the top command's: a positive offset makes the bottom margin larger.
// The same two limits apply.
bool TdxChangeSectionHeightByBottomCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  const int32_t bottom = AProperties.BottomMargin + Offset();
  if (bottom <= 0 || bottom + AProperties.TopMargin >= AProperties.PageHeight) return false;
  AProperties.BottomMargin = bottom;
  return true;
}

// Equal columns have no widths of their own to edit, so the drag changes a value they share. Left
// of any column but the first that is the common space; left of the first it is the left margin.
// The resulting width is worked out just to check it against the tab width.
bool TdxChangeWidthEqualWidthColumnsByLeftCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  if (!IsColumnOf(AProperties)) return false;
  const int32_t o = Offset();
  const int32_t count = AProperties.ColumnCount;
  if (ColumnIndex() > 0) {
    const int32_t space = AProperties.Space - o;
    const int32_t width = EqualColumnWidth(
        AProperties.PageWidth - AProperties.LeftMargin - AProperties.RightMargin, space, count);
    if (space <= 0 || width <= DefaultTabWidth()) return false;
    AProperties.Space = space;
    return true;
  }
  // The new margin is tried in the width formula before it is stored, so that a refusal leaves the
  // properties unchanged.
  const int32_t left = AProperties.LeftMargin - o;
  const int32_t width =
      EqualColumnWidth(AProperties.PageWidth - left - AProperties.RightMargin, AProperties.Space, count);
  if (left <= 0 || width <= DefaultTabWidth()) return false;
  AProperties.LeftMargin = left;
  return true;
}

// Mirrors the left command: a positive offset enlarges the right margin at the last column and the
// common space at any other, so the columns get narrower.
bool TdxChangeWidthEqualWidthColumnsByRightCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  if (!IsColumnOf(AProperties)) return false;
  const int32_t o = Offset();
  const int32_t count = AProperties.ColumnCount;
  if (ColumnIndex() + 1 >= count) {
    const int32_t right = AProperties.RightMargin + o;
    const int32_t width =
        EqualColumnWidth(AProperties.PageWidth - right - AProperties.LeftMargin, AProperties.Space, count);
    if (right <= 0 || width <= DefaultTabWidth()) return false;
    AProperties.RightMargin = right;
    return true;
  }
  // Changing the common space moves every gap at once, and the width is tested with the margins as
  // they are.
  const int32_t space = AProperties.Space + o;
  const int32_t width = EqualColumnWidth(
      AProperties.PageWidth - AProperties.LeftMargin - AProperties.RightMargin, space, count);
  if (space <= 0 || width <= DefaultTabWidth()) return false;
  AProperties.Space = space;
  return true;
}

// Class values and registration

#define OFFICE_TABLE_DRAG_CLASS(AClass)                                         \
  const TdxCommandClass& AClass::ClassInfo() {                                  \
    static const TdxCommandClass info =                                         \
        MakeCommandClass<AClass>(TdxRichEditCommandId::None, nullptr, nullptr); \
    return info;                                                                \
  }
// Each use defines ClassInfo with a function-local static, so the class value is made on the first
// call and the same object is returned after that. These three have no command id, caption or
// description.
OFFICE_TABLE_DRAG_CLASS(TdxChangeTableRowHeightCommand)
OFFICE_TABLE_DRAG_CLASS(TdxChangeTableIndentCommand)
OFFICE_TABLE_DRAG_CLASS(TdxChangeTableVirtualColumnRightCommand)
#undef OFFICE_TABLE_DRAG_CLASS

#define OFFICE_COLUMN_SIZE_CLASS(AClass)                                                                     \
  const TdxCommandClass& AClass::ClassInfo() {                                                               \
    static const TdxCommandClass info =                                                                      \
        MakeCommandClass<AClass>(TdxRichEditCommandId::None, &sdxRichEditCommandChangeColumnSizeMenuCaption, \
                                 &sdxRichEditCommandChangeColumnSizeDescription);                            \
    return info;                                                                                             \
  }
OFFICE_COLUMN_SIZE_CLASS(TdxChangeColumnWidthCommand)
OFFICE_COLUMN_SIZE_CLASS(TdxMoveColumnCommand)
OFFICE_COLUMN_SIZE_CLASS(TdxChangeColumnSizeByLeftCommand)
OFFICE_COLUMN_SIZE_CLASS(TdxChangeSectionHeightByTopCommand)
OFFICE_COLUMN_SIZE_CLASS(TdxChangeSectionHeightByBottomCommand)
OFFICE_COLUMN_SIZE_CLASS(TdxChangeWidthEqualWidthColumnsByLeftCommand)
OFFICE_COLUMN_SIZE_CLASS(TdxChangeWidthEqualWidthColumnsByRightCommand)
#undef OFFICE_COLUMN_SIZE_CLASS

void RegisterTableResizeCommands() {
  using Role = TdxControlCommandRole;
  // The classes carry the id None and can't be told apart by it, so each is registered under a
  // role of its own. A new command of this kind needs a ClassInfo above and a line below.
  auto role = [](Role ARole, const TdxCommandClass& AClass) {
    TdxControlCommandRegistry::RegisterRoleCommand(ARole, AClass);
  };
  role(Role::ChangeTableRowHeight, TdxChangeTableRowHeightCommand::ClassInfo());
  role(Role::ChangeTableIndent, TdxChangeTableIndentCommand::ClassInfo());
  role(Role::ChangeTableVirtualColumnRight, TdxChangeTableVirtualColumnRightCommand::ClassInfo());
  role(Role::ChangeColumnWidth, TdxChangeColumnWidthCommand::ClassInfo());
  role(Role::MoveColumn, TdxMoveColumnCommand::ClassInfo());
  role(Role::ChangeColumnSizeByLeft, TdxChangeColumnSizeByLeftCommand::ClassInfo());
  role(Role::ChangeSectionHeightByTop, TdxChangeSectionHeightByTopCommand::ClassInfo());
  role(Role::ChangeSectionHeightByBottom, TdxChangeSectionHeightByBottomCommand::ClassInfo());
  role(Role::ChangeWidthEqualWidthColumnsByLeft, TdxChangeWidthEqualWidthColumnsByLeftCommand::ClassInfo());
  role(Role::ChangeWidthEqualWidthColumnsByRight, TdxChangeWidthEqualWidthColumnsByRightCommand::ClassInfo());
}

// TdxChangeTableVirtualColumnRightCommand

namespace {

using TdxElementPtr = std::unique_ptr<TdxTableElementAccessorBase>;

// Compares with Equals, because two accessors made separately for the same cell are different
// objects. The list must hold no null entries.
bool ContainsElement(const std::vector<TdxElementPtr>& AList, const TdxTableElementAccessorBase& AElement) {
  return std::any_of(AList.begin(), AList.end(),
                     [&](const TdxElementPtr& AItem) { return AItem->Equals(AElement); });
}

// One element whose right border moves and the element right of it in its row (none after the
// row's grid after).
struct TdxTableElementPair {
  // Owned by the pair and never null: it is moved in from a list of existing elements.
  TdxElementPtr Element;
  // May be null, and may also be an element without a cell; both cases are tested separately where
  // limits and widths are set.
  TdxElementPtr NextElement;
};

bool IsCellSelected(const TdxSelectedCellsCollection& ACells, const TdxTableCell* ACell) {
  // Looks through the selected rows one by one, so it also works for selections that cover
  // different cells in different rows.
  for (int32_t i = 0; i < ACells.RowsCount(); ++i)
    if (ACells.GetItem(i)->ContainsCell(ACell)) return true;
  return false;
}

// A border belongs to the cells on both sides of it, so it counts as selected when either the
// element or its right neighbour is a selected cell. Elements without a cell never count by
// themselves.
bool IsRightBoundarySelected(const TdxSelectedCellsCollection& ACells,
                             const TdxTableElementAccessorBase& AElement) {
  if (AElement.Cell() && IsCellSelected(ACells, AElement.Cell())) return true;
  const TdxElementPtr next = AElement.GetNextElement();
  return next && next->Cell() && IsCellSelected(ACells, next->Cell());
}

// The selected cells, when every one of them lies in ATable.
const TdxSelectedCellsCollection* SelectedCellsOf(TdxSelection* ASelection, const TdxTable& ATable) {
  // The selection may hold another kind of content than rows of cells; the cast then gives null,
  // as it does for a null pointer, and the border moves as if nothing were selected.
  const auto* cells =
      ASelection ? dynamic_cast<const TdxSelectedCellsCollection*>(ASelection->SelectedCells()) : nullptr;
  if (cells == nullptr || !cells->IsNotEmpty()) return nullptr;
  for (int32_t i = 0; i < cells->RowsCount(); ++i) {
    const TdxSelectedCellsIntervalInRow* row = cells->GetItem(i);
    // A single row from another table, or none at all, discards the whole selection, so a border
    // never follows a mixture of tables.
    if (row->Row() == nullptr || row->Row()->Table() != &ATable) return nullptr;
  }
  return cells;
}

// Makes grid column AColumn two: the cells over it span one more column, and the rows that leave
// it empty before or after their cells leave one more.
void InsertGridColumn(TdxTable& ATable, int32_t AColumn) {
  // Rows and cells are gathered first and changed afterwards, so each test reads the grid as it
  // was. For a row with one column before it and cells spanning 2 and 1, the cells cover columns 1
  // to 2 and 3: column 0 widens the room before, column 2 the first cell, and column 4 the room
  // after.
  std::vector<TdxTableCell*> widened;
  std::vector<TdxTableRow*> before, after;
  for (TdxTableRow* row : *ATable.Rows()) {
    // A column of -1 stands left of the whole grid and matches each row here, since no row begins
    // before column 0. That is how a border dragged past the left edge gets its new column.
    if (row->GridBefore() > AColumn) before.push_back(row);
    int32_t end = row->GridBefore() - 1;
    for (TdxTableCell* cell : *row->Cells()) {
      const int32_t start = end + 1;
      end = start + cell->ColumnSpan() - 1;
      if (start <= AColumn && AColumn <= end) widened.push_back(cell);
    }
    // Reached when the column lies past the row's last cell. The test on GridBefore keeps a row
    // out of this list when its first cell begins further right, and a row without cells isn't
    // given room after.
    if (row->Cells()->Count() > 0 && AColumn >= end + 1 && row->GridBefore() <= AColumn) after.push_back(row);
  }
  for (TdxTableCell* cell : widened) cell->Properties()->SetColumnSpan(cell->ColumnSpan() + 1);
  for (TdxTableRow* row : before) {
    // A row that had no room before may still have a width of some other type there. Setting it to
    // 0 model units gives FollowTheTableEdge a known value to add to.
    if (row->GridBefore() == 0) {
      row->Properties()->WidthBefore()->SetType(TdxWidthUnitType::ModelUnits);
      row->Properties()->WidthBefore()->SetValue(0);
    }
    row->SetGridBefore(row->GridBefore() + 1);
  }
  for (TdxTableRow* row : after) {
    // The same starting value for the room after the cells, set before the grid count leaves zero.
    if (row->GridAfter() == 0) {
      row->Properties()->WidthAfter()->SetType(TdxWidthUnitType::ModelUnits);
      row->Properties()->WidthAfter()->SetValue(0);
    }
    row->SetGridAfter(row->GridAfter() + 1);
  }
}

int32_t ModelWidthOf(const TdxWidthUnit& AWidth) {
  // Widths of any other type, automatic ones included, count as 0 instead of being converted, so
  // sums made with this leave them out.
  return AWidth.Type() == TdxWidthUnitType::ModelUnits ? AWidth.Value() : 0;
}

void SetModelUnitsWidth(TdxWidthUnit& AWidth, int32_t AValue) {
  AWidth.SetType(TdxWidthUnitType::ModelUnits);
  AWidth.SetValue(AValue);
}

// A layout distance in model units, kept within 32 bits first.
int32_t ModelUnitsOf(const TdxDocumentModelUnitToLayoutUnitConverter& AConverter, int64_t ALayout) {
  // Callers subtract grid lines in 64 bits; saturating first keeps an extreme distance at the end
  // of the 32-bit range instead of wrapping to the other sign.
  return AConverter.ToModelUnits(platform::SaturateToInt32(ALayout));
}

// The elements of every row whose right border stands on the same grid line as AStart's, AStart
// first, walking up and down from AStartRow over rows of its alignment. With cells of this table
// selected and the border at their edge, only the selected boundaries move.
std::vector<TdxElementPtr> ElementsOnBorderLine(TdxTable& ATable, TdxTableRow& AStartRow,
                                                TdxElementPtr AStart,
                                                const TdxSelectedCellsCollection* ASelected) {
  // The column, the alignment and the selection test are all read from AStart before it is moved
  // into the list, after which the pointer is empty.
  const int32_t modelBorder = AStart->GetEndColumnIndex();
  const TdxRichEditTableRowAlignment alignment = AStartRow.TableRowAlignment();
  const bool selectedOnly = ASelected != nullptr && IsRightBoundarySelected(*ASelected, *AStart);
  // Normally the walk stops at the first row that has no border on this line, so only a connected
  // stretch moves. With a selected border, or when the drag begins in the table's first row, it
  // passes over such rows and takes matching ones further on.
  const bool skipGaps = selectedOnly || AStartRow.IsFirstRowInTable();
  std::vector<TdxElementPtr> elements;
  elements.push_back(std::move(AStart));
  // Walks up from the start row to the top, then down from it to the bottom. The start row is
  // skipped both times because it is already in the list.
  for (const int32_t step : {-1, 1}) {
    const int32_t rowCount = ATable.Rows()->Count();
    for (int32_t r = AStartRow.IndexInTable() + step; r >= 0 && r < rowCount; r += step) {
      TdxTableRow* row = ATable.Rows()->Items(r);
      TdxElementPtr element =
          row->TableRowAlignment() == alignment ? FindTableElementEndingAtColumn(row, modelBorder) : nullptr;
      if (element == nullptr) {
        if (skipGaps) continue;
        break;
      }
      // An unselected boundary is passed over without ending the walk, so selected rows beyond it
      // still move.
      if (selectedOnly && !IsRightBoundarySelected(*ASelected, *element)) continue;
      elements.push_back(std::move(element));
    }
  }
  return elements;
}

// Each element with the cells a vertical merge joins it with, once each, and the element right
// of each.
std::vector<TdxTableElementPair> WithMergedCellsAndNeighbours(const std::vector<TdxElementPtr>& AElements) {
  std::vector<TdxTableElementPair> pairs;
  // Two elements on the line can belong to the same vertical merge and would each bring in the
  // whole merge. The clone kept here stays for comparison after the original has been moved into
  // its pair.
  std::vector<TdxElementPtr> seen;
  for (const TdxElementPtr& element : AElements)
    for (TdxElementPtr& span : element->GetVerticalSpanElements()) {
      if (ContainsElement(seen, *span)) continue;
      seen.push_back(span->Clone());
      TdxElementPtr next = span->GetNextElement();
      pairs.push_back({std::move(span), std::move(next)});
    }
  return pairs;
}

// The rows share one alignment, and a cell right of the border that a vertical merge joins with
// cells of other rows is right of the border in all of them: else the border stays.
bool MergesLetTheBorderMove(const std::vector<TdxTableElementPair>& APairs,
                            TdxRichEditTableRowAlignment AAlignment) {
  // Gathers the cells merged with any right neighbour, then strikes out those that are right
  // neighbours themselves. Say the right cell is merged over rows 1 and 2 but the border moves in
  // row 1 only: the cell in row 2 remains, and the move is refused because the merged cell would
  // get two different left edges.
  std::vector<TdxElementPtr> mergedRight;
  for (const TdxTableElementPair& pair : APairs) {
    if (pair.Element->Row()->TableRowAlignment() != AAlignment) return false;
    if (pair.NextElement)
      for (TdxElementPtr& span : pair.NextElement->GetVerticalSpanElements())
        if (!ContainsElement(mergedRight, *span)) mergedRight.push_back(std::move(span));
  }
  for (const TdxTableElementPair& pair : APairs)
    if (pair.NextElement)
      std::erase_if(mergedRight,
                    [&](const TdxElementPtr& AItem) { return AItem->Equals(*pair.NextElement); });
  return mergedRight.empty();
}

// The table's grid lines in layout units, its automatic widths made real first; none when the
// elements' grid lines are not among them (a table laid out from another grid is left alone).
std::optional<std::vector<int32_t>> LayoutGridLines(
    const TdxTableViewInfo& AInfo, const TdxDocumentModelUnitToLayoutUnitConverter& AConverter,
    const std::vector<TdxTableElementPair>& APairs) {
  // Comes before the positions and columns are read, so that the later width arithmetic starts
  // from real widths.
  TdxFromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(AInfo, AConverter);
  // A copy, so shifting it here and adding a line to it in BorderGridLine leaves the layout's own
  // positions as they are.
  std::vector<int32_t> positions = AInfo.VerticalBorderPositions()->InitialPositions();
  if (AInfo.TextAreaOffset() != 0) {
    for (int32_t& position : positions) position -= AInfo.TextAreaOffset();
    std::sort(positions.begin(), positions.end());
  }
  const auto count = static_cast<int32_t>(positions.size());
  // Later steps index the positions without a range check, so this is where the columns they use
  // are tested: the start and end of each element and the end of its neighbour.
  const auto inPositions = [count](int32_t AIndex) { return AIndex >= 0 && AIndex < count; };
  for (const TdxTableElementPair& pair : APairs)
    if (!inPositions(pair.Element->GetStartColumnIndex()) ||
        !inPositions(pair.Element->GetEndColumnIndex()) ||
        (pair.NextElement && !inPositions(pair.NextElement->GetEndColumnIndex())))
      return std::nullopt;
  return positions;
}

// Where the border goes on the scale of the grid lines APositions: the page position
// AColumnRight seen from the first element's row, no closer than 14 twips to the borders left
// and right of its elements. None when that row's grid is not the layout's, or when those
// limits cross and the border cannot move.
std::optional<int32_t> BorderTarget(const TdxTableViewInfo& AInfo,
                                    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter,
                                    const std::vector<TdxTableElementPair>& APairs,
                                    const std::vector<int32_t>& APositions, int32_t AColumnRight) {
  if (APairs.empty()) return std::nullopt;
  // Two scales meet here. The aligned positions locate the row's start on the page, and APositions
  // locates the same start on the initial grid, each with its own index for the room before the
  // row.
  const std::vector<int32_t>& aligned = AInfo.VerticalBorderPositions()->AlignedPosition();
  TdxTableRow* firstRow = APairs.front().Element->Row();
  const int32_t layoutGridBefore = firstRow->LayoutProperties()->GridBefore();
  if (layoutGridBefore < 0 || layoutGridBefore >= static_cast<int32_t>(aligned.size()) ||
      firstRow->GridBefore() < 0 || firstRow->GridBefore() >= static_cast<int32_t>(APositions.size()))
    return std::nullopt;
  const auto at = [&](int32_t AIndex) { return int64_t{APositions[static_cast<size_t>(AIndex)]}; };
  const int32_t columnLeft = AInfo.Column() ? AInfo.Column()->Bounds().Left : 0;
  // Takes the page position relative to the row's start and adds that start on the grid scale.
  // With the border at 5000, a column beginning at 1000, the row's start at 100 in it and at 0 on
  // the grid, the target is 5000 - 1000 - 100 + 0 = 3900.
  int64_t position = static_cast<int64_t>(AColumnRight) - columnLeft -
                     aligned[static_cast<size_t>(layoutGridBefore)] + at(firstRow->GridBefore());

  const int32_t minDistance = AConverter.ToLayoutUnits(14);
  // The limits start wide open and each pair can only tighten them. Room without a cell sets no
  // limit, so the border may close it entirely or run past it, and a last cell with nothing to its
  // right can grow freely.
  int64_t leftLimit = INT64_MIN, rightLimit = INT64_MAX;
  for (const TdxTableElementPair& pair : APairs) {
    if (pair.Element->Cell())
      leftLimit = std::max(leftLimit, at(pair.Element->GetStartColumnIndex()) + minDistance);
    if (pair.NextElement && pair.NextElement->Cell())
      rightLimit = std::min(rightLimit, at(pair.NextElement->GetEndColumnIndex()) - minDistance);
  }
  // Must come before the clamp, which is undefined when its lower limit is above its upper one.
  if (leftLimit > rightLimit) return std::nullopt;
  position = std::clamp(position, leftLimit, rightLimit);
  // An unlimited side can leave a position beyond 32 bits; half the range keeps it well inside
  // before it joins the grid lines.
  return static_cast<int32_t>(std::clamp<int64_t>(position, INT32_MIN / 2, INT32_MAX / 2));
}

// The index of the border's grid line: an existing one at APosition, or a new one between two,
// which splits the grid column it falls in.
int32_t BorderGridLine(TdxTable& ATable, std::vector<int32_t>& APositions, int32_t APosition) {
  const auto found = std::lower_bound(APositions.begin(), APositions.end(), APosition);
  const auto index = static_cast<int32_t>(found - APositions.begin());
  // Landing exactly on a line reuses it, so the grid doesn't gain a column of zero width.
  if (found != APositions.end() && *found == APosition) return index;
  // The model's grid and the positions grow together, by one column and one line, which keeps the
  // column indexes usable in both. The index was computed beforehand because the insertion
  // invalidates the iterator.
  InsertGridColumn(ATable, index - 1);
  APositions.insert(found, APosition);
  return index;
}

// The new spans and widths of each element and its right neighbour with the border on grid line
// ALine; true when one of them is now narrower than its content.
bool SetSpansAndWidths(const std::vector<TdxTableElementPair>& APairs, int32_t ALine,
                       const std::vector<int32_t>& APositions,
                       const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  // Widened to 64 bits so that the difference of two far apart grid lines can't overflow before it
  // is saturated.
  const auto at = [&](int32_t AIndex) { return int64_t{APositions[static_cast<size_t>(AIndex)]}; };
  const auto model = [&](int64_t ALayout) { return ModelUnitsOf(AConverter, ALayout); };
  bool narrowerThanContent = false;
  for (const TdxTableElementPair& pair : APairs) {
    TdxTableElementAccessorBase& element = *pair.Element;
    const int32_t s = element.GetStartColumnIndex();
    const int32_t width = model(at(ALine) - at(s));
    if (pair.NextElement) {
      TdxTableElementAccessorBase& next = *pair.NextElement;
      const int32_t e = next.GetEndColumnIndex();
      // Normally the neighbour gets what the pair's old widths leave over, so rounding can't
      // change their sum: 1000 and 1000 with a new width of 1400 give 600. When one side has
      // shrunk to no columns, the grid distance is used instead, never below zero.
      const int32_t nextWidth = ALine == s || ALine == e ? std::max(0, model(at(e) - at(ALine)))
                                                         : element.ModelWidth() + next.ModelWidth() - width;
      element.SetModelColumnSpan(ALine - s);
      element.SetPreferredWidth(width);
      next.SetModelColumnSpan(e - ALine);
      next.SetPreferredWidth(nextWidth);
      // Content widths come in layout units and are converted before comparing. One element that
      // is too narrow is enough for MoveBorder to reconsider the table's layout type.
      if (nextWidth < model(next.GetMinContentWidth())) narrowerThanContent = true;
    } else {
      element.SetModelColumnSpan(ALine - s);
      element.SetPreferredWidth(width);
    }
    if (width < model(element.GetMinContentWidth())) narrowerThanContent = true;
  }
  return narrowerThanContent;
}

void SetTableIndent(TdxTable& ATable, const TdxTableViewInfo& AInfo, int32_t AValue) {
  // A nested table isn't given a negative indent, whatever the border's position works out to.
  if (AInfo.IsNested()) AValue = std::max(0, AValue);
  SetModelUnitsWidth(*ATable.TableProperties()->TableIndent(), AValue);
}

// A border moved onto the table's left edge moves the indent, and the rows that begin later grow
// their room before by the new column; onto the right edge, the rows that end earlier grow their
// room after.
void FollowTheTableEdge(TdxTable& ATable, const TdxTableViewInfo& AInfo, int32_t ALine,
                        const std::vector<int32_t>& APositions,
                        const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  const auto at = [&](int32_t AIndex) { return int64_t{APositions[static_cast<size_t>(AIndex)]}; };
  const auto model = [&](int64_t ALayout) { return ModelUnitsOf(AConverter, ALayout); };
  const int32_t last = static_cast<int32_t>(APositions.size()) - 1;
  // Two lines are needed for there to be a column next to the edge, whose width the branches read.
  // A border on an inner line changes nothing here.
  if (ALine == 0 && last >= 1) {
    // The grid's first line becomes the table's left edge, less the part of the indent the layout
    // already counts relative to the model.
    SetTableIndent(ATable, AInfo, model(at(0)) - AInfo.ModelRelativeIndent());
    for (TdxTableRow* row : *ATable.Rows())
      if (row->GridBefore() > 0)
        SetModelUnitsWidth(*row->Properties()->WidthBefore(),
                           ModelWidthOf(row->WidthBefore()) + model(at(1) - at(0)));
  } else if (ALine == last && last >= 1) {
    for (TdxTableRow* row : *ATable.Rows())
      if (row->GridAfter() > 0)
        SetModelUnitsWidth(*row->Properties()->WidthAfter(),
                           ModelWidthOf(row->WidthAfter()) + model(at(last) - at(last - 1)));
  }
}

// Room every row leaves before or after its cells is the table's indent and width instead.
void MoveCommonRoomIntoTheTable(TdxTable& ATable, const TdxTableViewInfo& AInfo,
                                const std::vector<int32_t>& APositions,
                                const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  // Keeps the smallest room on each side and the width of the first row that has it. The INT32_MAX
  // start stays in place for a table without rows and is ruled out below.
  int32_t minBefore = INT32_MAX, minAfter = INT32_MAX, widthBefore = 0, widthAfter = 0;
  for (TdxTableRow* row : *ATable.Rows()) {
    if (row->GridBefore() < minBefore) {
      minBefore = row->GridBefore();
      widthBefore = ModelWidthOf(row->WidthBefore());
    }
    if (row->GridAfter() < minAfter) {
      minAfter = row->GridAfter();
      widthAfter = ModelWidthOf(row->WidthAfter());
    }
  }
  // With rooms of 200 and 500 before two rows, the one spanning fewer columns being the 200, the
  // indent takes over 200 and the rows keep 0 and 300. Only widths change here; the rows' grid
  // counts stay as they are. One row without room before it is enough to skip the step.
  if (minBefore > 0 && minBefore != INT32_MAX) {
    SetTableIndent(ATable, AInfo,
                   ModelUnitsOf(AConverter, APositions.front()) + widthBefore - AInfo.ModelRelativeIndent());
    for (TdxTableRow* row : *ATable.Rows())
      SetModelUnitsWidth(*row->Properties()->WidthBefore(), ModelWidthOf(row->WidthBefore()) - widthBefore);
  }
  // The room after is reduced in the same way but has no counterpart of the indent;
  // KeepTheTablesOwnWidth later sums the reduced widths.
  if (minAfter > 0 && minAfter != INT32_MAX)
    for (TdxTableRow* row : *ATable.Rows())
      SetModelUnitsWidth(*row->Properties()->WidthAfter(), ModelWidthOf(row->WidthAfter()) - widthAfter);
}

// A table with a width of its own keeps the width its first row now adds up to.
void KeepTheTablesOwnWidth(TdxTable& ATable, const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  const TdxWidthUnit& preferred = ATable.PreferredWidth();
  // A table sized automatically has no width to keep in step, and writing one would fix its size.
  if (preferred.Type() == TdxWidthUnitType::Nil || preferred.Type() == TdxWidthUnitType::Auto) return;
  TdxTableRow* first = ATable.Rows()->First();
  // Summed in 64 bits over the first row with its room on both sides, then held to at least 1, so
  // the table is never given a zero or negative width.
  int64_t sum = int64_t{ModelWidthOf(first->WidthBefore())} + ModelWidthOf(first->WidthAfter());
  for (TdxTableCell* cell : *first->Cells()) sum += ModelWidthOf(cell->PreferredWidth());
  const auto total = static_cast<int32_t>(std::clamp<int64_t>(sum, 1, INT32_MAX));
  // Written when the table has no such width set itself, when the type isn't model units, or when
  // the two widths are more than 2 layout units apart. Smaller differences are left as rounding.
  const bool differs =
      !ATable.TableProperties()->UsePreferredWidth() || preferred.Type() != TdxWidthUnitType::ModelUnits ||
      std::abs(AConverter.ToLayoutUnits(preferred.Value()) - AConverter.ToLayoutUnits(total)) > 2;
  if (differs) SetModelUnitsWidth(*ATable.TableProperties()->PreferredWidth(), total);
}

}  // namespace

void TdxChangeTableVirtualColumnRightCommand::SetVirtualColumn(const TdxVirtualTableColumn& AValue) {
  // Switches to the mode where the layout and row come from the caller. The view info and row are
  // kept as plain pointers, so they must stay valid until the command runs. The target,
  // FColumnRight, isn't set here and is read from the field at the run.
  FFromRuler = false;
  FTableViewInfo = AValue.TableViewInfo;
  FRow = AValue.Row;
  FLayoutBorderIndex = AValue.BorderIndex;
}

void TdxChangeTableVirtualColumnRightCommand::SetTableArguments(int32_t AIndex, int32_t AValue) {
  // Switches to ruler mode: the index names a layout border and the value is an offset in model
  // units from the left of the text column. Clearing the view info and row keeps an earlier drag's
  // layout from lingering.
  FFromRuler = true;
  FTableViewInfo = nullptr;
  FRow = nullptr;
  FLayoutBorderIndex = AIndex;
  FRulerOffset = AValue;
}

// Rejects a negative border index for both modes, so ResolveBorder checks only the upper end.
// Outside ruler mode the table must belong to the active piece table.
TdxTable* TdxChangeTableVirtualColumnRightCommand::TargetTable() const {
  if (FLayoutBorderIndex < 0) return nullptr;
  if (FFromRuler) return CaretTable();
  TdxTable* table = FTableViewInfo ? FTableViewInfo->Table() : nullptr;
  return table && table->PieceTable() == GetActivePieceTable() ? table : nullptr;
}

// ResolveBorder reads the caret's cell in ruler mode and gives up if the caret's layout doesn't
// reach that level. The other mode brings its own table layout and needs no caret update.
int32_t TdxChangeTableVirtualColumnRightCommand::CaretUpdateDetailsLevel() const {
  // The ruler names a border of the caret's row: its table's layout is the caret's.
  return FFromRuler ? static_cast<int32_t>(TdxLayoutDetailsLevel::TableCell) : CaretUpdateNone;
}

// Fills ABorder from whichever source the mode uses, then checks both the same way. On false the
// contents of ABorder may be half set and mustn't be used.
bool TdxChangeTableVirtualColumnRightCommand::ResolveBorder(TdxBorder& ABorder) const {
  TdxTable* table = TargetTable();
  if (table == nullptr) return false;
  if (FFromRuler) {
    TdxCaretPosition* caret = CaretPosition();
    const TdxTableCellViewInfo* cell = caret && caret->Position().IsValid(TdxLayoutDetailsLevel::TableCell)
                                           ? caret->Position().TableCell()
                                           : nullptr;
    if (cell == nullptr) return false;
    ABorder.TableViewInfo = cell->TableViewInfo();
    // Neither the piece table nor the selection can be null at this point: in ruler mode
    // TargetTable went through CaretTable, which tests both.
    TdxPieceTable* pieceTable = GetActivePieceTable();
    const int32_t index = pieceTable->FindParagraphIndex(DocumentSelection()->End());
    TdxTableCell* modelCell = index >= 0 && index < pieceTable->Paragraphs()->Count()
                                  ? pieceTable->Paragraphs()->GetItem(index)->GetCell()
                                  : nullptr;
    ABorder.Row = modelCell ? modelCell->Row() : nullptr;
    const TdxColumn* column = ABorder.TableViewInfo ? ABorder.TableViewInfo->Column() : nullptr;
    // Turns the ruler's offset into a page position in layout units, the scale on which
    // FColumnRight is taken in the other branch.
    ABorder.ColumnRight = GetDocumentModel()->ToDocumentLayoutUnitConverter()->ToLayoutUnits(FRulerOffset) +
                          (column ? column->Bounds().Left : 0);
  } else {
    ABorder.TableViewInfo = FTableViewInfo;
    ABorder.Row = FRow;
    ABorder.ColumnRight = FColumnRight;
  }
  ABorder.LayoutBorderIndex = FLayoutBorderIndex;
  const TdxTableViewInfo* info = ABorder.TableViewInfo;
  // The layout must be that of the target table; otherwise its border indexes would be applied to
  // a different grid.
  if (info == nullptr || info->Table() != table || info->VerticalBorderPositions() == nullptr) return false;
  if (ABorder.LayoutBorderIndex >=
      static_cast<int32_t>(info->VerticalBorderPositions()->AlignedPosition().size()))
    return false;
  if (ABorder.Row == nullptr || ABorder.Row->Table() != table) {
    // A border named without its row: the first row that has an element ending on it.
    ABorder.Row = nullptr;
    // Rows are tried from the top, so the first match decides the starting row, whose alignment
    // and position then guide the whole move.
    for (TdxTableRow* row : *table->Rows())
      if (FindTableElementEndingAtLayoutColumn(row, ABorder.LayoutBorderIndex)) {
        ABorder.Row = row;
        break;
      }
  }
  // Still null when no row has an element ending on the border, as with the table's outer left
  // edge if no row leaves room before it.
  return ABorder.Row != nullptr;
}

void TdxChangeTableVirtualColumnRightCommand::PerformModifyModel() {
  TdxBorder border;
  // A border that can't be resolved ends the command without touching the model.
  if (ResolveBorder(border)) MoveBorder(border);
}

// Expects a border that ResolveBorder accepted, since the view info, its table and the row are
// dereferenced unchecked. The steps first decide what moves, then where to, and only then write
// the new grid.
void TdxChangeTableVirtualColumnRightCommand::MoveBorder(const TdxBorder& ABorder) {
  TdxTableViewInfo& info = *ABorder.TableViewInfo;
  TdxTable& table = *info.Table();
  TdxTableRow& startRow = *ABorder.Row;
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *GetDocumentModel()->ToDocumentLayoutUnitConverter();
  TdxElementPtr start = FindTableElementEndingAtLayoutColumn(&startRow, ABorder.LayoutBorderIndex);
  if (start == nullptr) return;

  // What moves: the elements on the border's grid line, with the cells merged with them.
  const std::vector<TdxTableElementPair> pairs = WithMergedCellsAndNeighbours(
      ElementsOnBorderLine(table, startRow, std::move(start), SelectedCellsOf(DocumentSelection(), table)));
  // Comes before LayoutGridLines, which makes automatic widths real, so a move refused because of
  // merged cells leaves those widths alone.
  if (!MergesLetTheBorderMove(pairs, startRow.TableRowAlignment())) return;

  // Where it moves to, on the layout's grid lines.
  std::optional<std::vector<int32_t>> positions = LayoutGridLines(info, converter, pairs);
  if (!positions) return;
  const std::optional<int32_t> target = BorderTarget(info, converter, pairs, *positions, ABorder.ColumnRight);
  if (!target) return;
  // The grid is split before any span is set, because the spans are differences between line
  // indexes on the finished grid.
  const int32_t line = BorderGridLine(table, *positions, *target);

  // The model follows: spans and widths, the table's edges and the room its rows leave.
  const bool narrowerThanContent = SetSpansAndWidths(pairs, line, *positions, converter);
  // Has to precede the next call, which reads the widths before and after the rows that this one
  // enlarges.
  FollowTheTableEdge(table, info, line, *positions, converter);
  MoveCommonRoomIntoTheTable(table, info, *positions, converter);
  table.NormalizeCellColumnSpans();
  // An autofit table sizes itself by its content and would undo a width smaller than that, so it
  // is switched to a fixed layout. Tables whose cells still fit stay autofit.
  if (narrowerThanContent && table.TableLayout() == TdxRichEditTableLayoutType::Autofit)
    table.SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  // Goes last because it adds up the first row's cell widths and side rooms, which the steps above
  // may still have changed.
  KeepTheTablesOwnWidth(table, converter);
}
