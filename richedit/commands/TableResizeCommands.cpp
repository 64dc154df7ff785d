#include "richedit/commands/TableResizeCommands.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/SectionCommands.h"
#include "richedit/commands/TableSelectionCommands.h"
#include "richedit/control/ResizeTableMouseHandlerStates.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/CaretPosition.h"

// TdxChangeTableByDragCommandBase

TdxTable* TdxChangeTableByDragCommandBase::CaretTable() const {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  TdxSelection* selection = DocumentSelection();
  if (pieceTable == nullptr || selection == nullptr) return nullptr;
  const int32_t index = pieceTable->FindParagraphIndex(selection->End());
  if (index < 0 || index >= pieceTable->Paragraphs()->Count()) return nullptr;
  TdxTableCell* cell = pieceTable->Paragraphs()->GetItem(index)->GetCell();
  return cell ? cell->Table() : nullptr;
}

void TdxChangeTableByDragCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTable* table = TargetTable();
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, table != nullptr);
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
  if (AState.Enabled() && table != nullptr) ApplyDocumentProtectionToTable(AState, *table);
}

// TdxChangeTableRowHeightCommand

void TdxChangeTableRowHeightCommand::SetTableArguments(int32_t AIndex, int32_t AValue) {
  FRow = nullptr;
  FRowIndex = AIndex;
  FHeight = AValue;
}

TdxTableRow* TdxChangeTableRowHeightCommand::Row() const {
  if (FRow != nullptr) return FRow;
  TdxTable* table = CaretTable();
  if (table == nullptr || FRowIndex < 0 || FRowIndex >= table->Rows()->Count()) return nullptr;
  return table->Rows()->Items(FRowIndex);
}

TdxTable* TdxChangeTableRowHeightCommand::TargetTable() const {
  TdxTableRow* row = Row();
  return row && FHeight >= 0 ? row->Table() : nullptr;
}

void TdxChangeTableRowHeightCommand::PerformModifyModel() {
  TdxTableRow* row = Row();
  if (row == nullptr || FHeight < 0) return;
  TdxHeightUnit& height = *row->Properties()->Height();
  height.SetType(TdxHeightUnitType::Minimum);
  height.SetValue(FHeight);
}

// TdxChangeTableVirtualColumnRightCommand

void TdxChangeTableVirtualColumnRightCommand::SetVirtualColumn(const TdxVirtualTableColumn& AValue) {
  FTableViewInfo = AValue.TableViewInfo;
  FBorderIndex = AValue.BorderIndex;
  FOffset.reset();
}

void TdxChangeTableVirtualColumnRightCommand::SetTableArguments(int32_t AIndex, int32_t AValue) {
  FTableViewInfo = nullptr;
  FBorderIndex = AIndex;
  FOffset = AValue;
}

const TdxTableViewInfo* TdxChangeTableVirtualColumnRightCommand::TableViewInfo() {
  if (FTableViewInfo != nullptr) return FTableViewInfo;
  TdxTable* table = CaretTable();
  TdxCaretPosition* caret = CaretPosition();
  if (table == nullptr || caret == nullptr) return nullptr;
  if (!UpdateCaretPosition(static_cast<int32_t>(TdxLayoutDetailsLevel::TableCell))) return nullptr;
  // The caret's cell may be of a table nested in the one the ruler shows: walk out to it.
  for (const TdxTableViewInfo* info =
           caret->Position().TableCell() ? caret->Position().TableCell()->TableViewInfo() : nullptr;
       info != nullptr;
       info = info->ParentTableCellViewInfo() ? info->ParentTableCellViewInfo()->TableViewInfo() : nullptr)
    if (info->Table() == table) return info;
  return nullptr;
}

TdxTable* TdxChangeTableVirtualColumnRightCommand::TargetTable() const {
  if (FBorderIndex < 0) return nullptr;
  return FTableViewInfo != nullptr ? FTableViewInfo->Table() : CaretTable();
}

void TdxChangeTableVirtualColumnRightCommand::PerformModifyModel() {
  const TdxTableViewInfo* info = TableViewInfo();
  if (info == nullptr || info->Table() == nullptr || info->VerticalBorderPositions() == nullptr) return;
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *GetDocumentModel()->ToDocumentLayoutUnitConverter();
  std::vector<int32_t> positions = info->VerticalBorderPositions()->InitialPositions();
  const int32_t count = static_cast<int32_t>(positions.size());
  if (FBorderIndex < 0 || FBorderIndex >= count || count < 2) return;
  const size_t k = static_cast<size_t>(FBorderIndex);
  int32_t delta =
      FOffset ? converter.ToLayoutUnits(*FOffset) : FColumnRight - info->GetAlignedPosition(FBorderIndex);
  // Never onto or past a neighbouring grid line: a cell keeps at least a layout unit.
  if (k > 0) delta = std::max(delta, positions[k - 1] + 1 - positions[k]);
  if (k + 1 < positions.size()) delta = std::min(delta, positions[k + 1] - 1 - positions[k]);
  if (delta == 0) return;
  TdxTable& table = *info->Table();
  // The laid-out widths become the stored ones, then the moved grid gives the new widths.
  TdxFromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(table, positions, converter);
  positions[k] += delta;
  TdxFromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(table, positions, converter);
  if (k == 0) {
    // The left edge: the table moves right by as much as its first cells narrow.
    TdxTableIndent& indent = *table.TableProperties()->TableIndent();
    const int32_t current = indent.Type() == TdxWidthUnitType::ModelUnits ? indent.Value() : 0;
    const int32_t moved = current + converter.ToModelUnits(delta);
    indent.SetType(TdxWidthUnitType::ModelUnits);
    indent.SetValue(table.ParentCell() != nullptr ? std::max(0, moved) : moved);
  }
  // A table of a set width takes the width of its first row.
  TdxPreferredWidth& width = *table.TableProperties()->PreferredWidth();
  if (width.Type() == TdxWidthUnitType::ModelUnits && table.FirstRow() != nullptr) {
    int64_t sum = 0;
    const TdxTableRow& row = *table.FirstRow();
    if (row.WidthBefore().Type() == TdxWidthUnitType::ModelUnits) sum += row.WidthBefore().Value();
    if (row.WidthAfter().Type() == TdxWidthUnitType::ModelUnits) sum += row.WidthAfter().Value();
    for (int32_t i = 0; i < row.Cells()->Count(); ++i)
      if (row.Cells()->Items(i)->PreferredWidth().Type() == TdxWidthUnitType::ModelUnits)
        sum += row.Cells()->Items(i)->PreferredWidth().Value();
    width.SetValue(static_cast<int32_t>(std::clamp<int64_t>(sum, 1, INT32_MAX)));
  }
}

// TdxChangeTableIndentCommand

void TdxChangeTableIndentCommand::PerformModifyModel() {
  TdxTable* table = CaretTable();
  if (table == nullptr) return;
  TdxTableIndent& indent = *table->TableProperties()->TableIndent();
  indent.SetType(TdxWidthUnitType::ModelUnits);
  indent.SetValue(FIndent);
}

// TdxChangeColumnSizeCommand

void TdxChangeColumnSizeCommand::SetArguments(int32_t AOffset, int32_t AColumnIndex,
                                              TdxRulerSectionProperties* ASectionProperties) {
  FOffset = AOffset;
  FColumnIndex = AColumnIndex;
  FSectionProperties = ASectionProperties;
}

void TdxChangeColumnSizeCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxDocumentModel* model = GetDocumentModel();
  const TdxDocumentCapability capability = model && model->DocumentCapabilities()
                                               ? model->DocumentCapabilities()->Sections()
                                               : TdxDocumentCapability::Default;
  ApplyEditableCapabilityToUIState(AState, capability, FSectionProperties != nullptr);
  if (AState.Enabled()) ApplyDocumentProtectionToSelectedSections(AState);
}

bool TdxChangeColumnSizeCommand::IsColumnOf(const TdxRulerSectionProperties& AProperties) const {
  return FColumnIndex >= 0 && FColumnIndex < AProperties.ColumnCount;
}

int32_t TdxChangeColumnSizeCommand::DefaultTabWidth() const {
  TdxDocumentModel* model = GetDocumentModel();
  return model && model->DocumentProperties() ? model->DocumentProperties()->DefaultTabWidth() : 0;
}

int32_t TdxChangeColumnSizeCommand::ColumnWidth(const TdxRulerSectionProperties& AProperties,
                                                int32_t AIndex) {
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
  AProperties.Columns[static_cast<size_t>(AIndex)] = {AWidth, ASpace};
}

int32_t TdxChangeColumnSizeCommand::EqualColumnWidth(int32_t AAvailable, int32_t ASpace, int32_t ACount) {
  if (ACount <= 0) return 0;
  return static_cast<int32_t>((static_cast<int64_t>(AAvailable) - static_cast<int64_t>(ASpace) * ACount) /
                              ACount);
}

void TdxChangeColumnSizeCommand::ExecuteCore() {
  TdxDocumentModel* model = GetDocumentModel();
  if (model == nullptr || FSectionProperties == nullptr) return;
  if (FColumnIndex < 0 || FColumnIndex >= FSectionProperties->ColumnCount) return;
  TdxSection* section = GetActiveSectionBySelectionEnd(*model);
  if (section == nullptr) return;
  BeginControlUpdate();
  platform::TryFinally(
      [&] {
        GetNewSection(*FSectionProperties);
        const TdxRulerSectionProperties& source = *FSectionProperties;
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
        if (!source.EqualWidthColumns) {
          target.ColumnInfoCollection().Clear();
          for (const TdxRulerColumnInfo& column : source.Columns)
            target.ColumnInfoCollection().Add(std::make_unique<TdxColumnInfo>(column.Width, column.Space));
        }
        model->BeginUpdate();
        platform::TryFinally([&] { target.CopyToSection(*section); }, [&] { model->EndUpdate(); });
      },
      [&] { EndControlUpdate(); });
}

bool TdxChangeColumnWidthCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  if (!IsColumnOf(AProperties)) return false;
  const int32_t i = ColumnIndex();
  const int32_t o = Offset();
  const int32_t width = ColumnWidth(AProperties, i) - o;
  if (width <= DefaultTabWidth()) return false;
  if (i + 1 >= AProperties.ColumnCount) {
    if (AProperties.RightMargin + o <= 0) return false;
    AProperties.RightMargin += o;
    SetColumn(AProperties, i, width, ColumnSpace(AProperties, i));
    return true;
  }
  const int32_t space = ColumnSpace(AProperties, i) + o;
  if (space <= 0) return false;
  SetColumn(AProperties, i, width, space);
  return true;
}

bool TdxMoveColumnCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  if (!IsColumnOf(AProperties)) return false;
  const int32_t i = ColumnIndex();
  const int32_t o = Offset();
  const int32_t tab = DefaultTabWidth();
  if (i + 1 >= static_cast<int32_t>(AProperties.Columns.size())) return false;
  const int32_t left = ColumnWidth(AProperties, i) + o;
  const int32_t right = ColumnWidth(AProperties, i + 1) - o;
  if (left <= tab || right <= tab) return false;
  SetColumn(AProperties, i, left, ColumnSpace(AProperties, i));
  SetColumn(AProperties, i + 1, right, ColumnSpace(AProperties, i + 1));
  return true;
}

bool TdxChangeColumnSizeByLeftCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  if (!IsColumnOf(AProperties)) return false;
  const int32_t i = ColumnIndex();
  const int32_t o = Offset();
  const int32_t width = ColumnWidth(AProperties, i) + o;
  if (width <= DefaultTabWidth()) return false;
  if (i == 0) {
    if (AProperties.LeftMargin - o <= 0) return false;
    AProperties.LeftMargin -= o;
    SetColumn(AProperties, 0, width, ColumnSpace(AProperties, 0));
    return true;
  }
  const int32_t space = ColumnSpace(AProperties, i - 1) - o;
  if (space < 1) return false;
  SetColumn(AProperties, i - 1, ColumnWidth(AProperties, i - 1), space);
  SetColumn(AProperties, i, width, ColumnSpace(AProperties, i));
  return true;
}

bool TdxChangeSectionHeightByTopCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  const int32_t top = AProperties.TopMargin - Offset();
  if (top <= 0 || top + AProperties.BottomMargin >= AProperties.PageHeight) return false;
  AProperties.TopMargin = top;
  return true;
}

bool TdxChangeSectionHeightByBottomCommand::GetNewSection(TdxRulerSectionProperties& AProperties) {
  const int32_t bottom = AProperties.BottomMargin + Offset();
  if (bottom <= 0 || bottom + AProperties.TopMargin >= AProperties.PageHeight) return false;
  AProperties.BottomMargin = bottom;
  return true;
}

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
  const int32_t left = AProperties.LeftMargin - o;
  const int32_t width =
      EqualColumnWidth(AProperties.PageWidth - left - AProperties.RightMargin, AProperties.Space, count);
  if (left <= 0 || width <= DefaultTabWidth()) return false;
  AProperties.LeftMargin = left;
  return true;
}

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
OFFICE_TABLE_DRAG_CLASS(TdxChangeTableRowHeightCommand)
OFFICE_TABLE_DRAG_CLASS(TdxChangeTableVirtualColumnRightCommand)
OFFICE_TABLE_DRAG_CLASS(TdxChangeTableIndentCommand)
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
  auto role = [](Role ARole, const TdxCommandClass& AClass) {
    TdxControlCommandRegistry::RegisterRoleCommand(ARole, AClass);
  };
  role(Role::ChangeTableRowHeight, TdxChangeTableRowHeightCommand::ClassInfo());
  role(Role::ChangeTableVirtualColumnRight, TdxChangeTableVirtualColumnRightCommand::ClassInfo());
  role(Role::ChangeTableIndent, TdxChangeTableIndentCommand::ClassInfo());
  role(Role::ChangeColumnWidth, TdxChangeColumnWidthCommand::ClassInfo());
  role(Role::MoveColumn, TdxMoveColumnCommand::ClassInfo());
  role(Role::ChangeColumnSizeByLeft, TdxChangeColumnSizeByLeftCommand::ClassInfo());
  role(Role::ChangeSectionHeightByTop, TdxChangeSectionHeightByTopCommand::ClassInfo());
  role(Role::ChangeSectionHeightByBottom, TdxChangeSectionHeightByBottomCommand::ClassInfo());
  role(Role::ChangeWidthEqualWidthColumnsByLeft, TdxChangeWidthEqualWidthColumnsByLeftCommand::ClassInfo());
  role(Role::ChangeWidthEqualWidthColumnsByRight, TdxChangeWidthEqualWidthColumnsByRightCommand::ClassInfo());
}
