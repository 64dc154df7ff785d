#include "richedit/commands/TableCellsCommands.h"

#include <algorithm>

#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphPropertyModifiers.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

// The cells of a vertical merge that starts at ACell, the cell itself first.
std::vector<TdxTableCell*> VerticalMergeGroup(TdxTableCell* ACell) {
  std::vector<TdxTableCell*> group{ACell};
  if (ACell->VerticalMerging() != TdxMergingState::Restart) return group;
  TdxTable* table = ACell->Table();
  const int32_t column = ACell->GetStartColumnIndexConsiderRowGrid();
  for (TdxTableRow* row = ACell->Row()->Next(); row != nullptr; row = row->Next()) {
    TdxTableCell* below = table->GetCell(row, column);
    if (below == nullptr || below->VerticalMerging() != TdxMergingState::Continue) break;
    group.push_back(below);
  }
  return group;
}

bool CellsTouch(const TdxTable& ATable) { return ATable.CellSpacing().Value() <= 0; }

bool RuleTakesEdge(TdxGovernedBorders::TdxCellRule ARule, bool AOnEdge) {
  return ARule == TdxGovernedBorders::Always || (ARule == TdxGovernedBorders::OnEdge && AOnEdge) ||
         (ARule == TdxGovernedBorders::OffEdge && !AOnEdge);
}

bool IsBorderDrawn(const TdxBorderInfo& ABorder) {
  return ABorder.Style() != TdxBorderLineStyle::None && ABorder.Style() != TdxBorderLineStyle::Nil;
}

}  // namespace

// Walking the selected cells

void TdxChangeTableCellsCommandBase::ForceExecute(IdxCommandUIState& AState) {
  FExecuteStateChecked = AState.Checked();
  TdxTableSelectionCommandBase::ForceExecute(AState);
}

void TdxChangeTableCellsCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  AState.SetVisible(true);
  AState.SetChecked(false);
  if (!TdxTableCommandRules::IsWholeSelectionInOneTable(*this)) {
    AState.SetEnabled(false);
    return;
  }
  TdxTableCommandRules::ApplyTablesEditingRule(*this, AState, true);
  TdxTableCommandRules::ApplyProtectionRule(*this, AState);
  if (AState.Enabled()) UpdateUIStateForTableSelection(AState);
}

void TdxChangeTableCellsCommandBase::AddCell(TdxTableCell* ACell, const TdxSelectedCellEdges& AEdges) {
  if (std::find(FCells.begin(), FCells.end(), ACell) != FCells.end()) return;
  FCells.push_back(ACell);
  FEdges.push_back(AEdges);
}

void TdxChangeTableCellsCommandBase::CollectCells(const TdxSelectedCellsCollection& ACells) {
  FCells.clear();
  FEdges.clear();
  FIsSelectedCellsSquare = ACells.SelectedOnlyOneCell() || ACells.IsSquare();
  const std::vector<TdxSelectedCellsIntervalInRow*> rows = TdxTableCommandRules::SelectedRowsTopDown(ACells);
  for (size_t r = 0; r < rows.size(); ++r) {
    const TdxSelectedCellsIntervalInRow& interval = *rows[r];
    const bool top = !FIsSelectedCellsSquare || r == 0;
    const bool bottom = !FIsSelectedCellsSquare || r + 1 == rows.size();
    const int32_t first = interval.NormalizedStartCellIndex();
    const int32_t last = std::min(interval.NormalizedEndCellIndex(), interval.Row()->Cells()->Count() - 1);
    for (int32_t c = first; c <= last; ++c) {
      TdxSelectedCellEdges edges{top, bottom, c == first, c == last};
      TdxTableCell* cell = interval.Row()->Cells()->Items(c);
      if (!FIsSelectedCellsSquare) {
        AddCell(cell, edges);
        continue;
      }
      const std::vector<TdxTableCell*> group = VerticalMergeGroup(cell);
      for (size_t g = 0; g < group.size(); ++g) {
        TdxSelectedCellEdges member = edges;
        if (g > 0) member.Top = false;
        if (group.size() > 1) member.Bottom = g + 1 == group.size();
        AddCell(group[g], member);
      }
    }
  }
}

bool TdxChangeTableCellsCommandBase::CollectCellsForState(IdxCommandUIState& AState) {
  const TdxTableCommandRules::TdxSelectedCellsView view(DocumentSelection());
  if (view.Cells() != nullptr) CollectCells(*view.Cells());
  if (view.Cells() == nullptr || FCells.empty()) {
    AState.SetEnabled(false);
    return false;
  }
  return true;
}

void TdxChangeTableCellsCommandBase::PerformModifyModel() {
  TdxSelectedCellsCollection* cells = TdxTableCommandRules::EnsureSelectedCells(DocumentSelection());
  if (cells == nullptr) return;
  TdxTable* table = cells->First()->Table();
  ChangeCells(*cells);
  UpdateTableInsideBorders(*table);
}

void TdxChangeTableCellsCommandBase::UpdateTableInsideBorders(TdxTable& ATable) {
  // A table whose cells draw no inside line of their own shows none from the table either; one
  // that has such a line takes the inside border its style gives.
  const TdxTableStyle* style = ATable.TableStyle();
  const TdxTableProperties* styleProperties = style ? style->PeekTableProperties() : nullptr;
  auto update = [&](TdxBorderBase& ABorder, bool AFound, const TdxBorderBase* AStyleBorder) {
    const TdxBorderInfo& empty = TdxBorderInfo::Empty();
    const bool fromStyle = AFound && AStyleBorder != nullptr;
    ABorder.SetStyle(fromStyle ? AStyleBorder->Style() : empty.Style());
    ABorder.SetColor(fromStyle ? AStyleBorder->Color() : empty.Color());
    ABorder.SetWidth(fromStyle ? AStyleBorder->Width() : empty.Width());
  };
  bool horizontal = false, vertical = false;
  for (int32_t r = 1; r < ATable.Rows()->Count(); ++r) {
    const TdxTableRow* row = ATable.Rows()->Items(r);
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      const TdxTableCellBorders& borders = *row->Cells()->Items(c)->Properties()->Borders();
      horizontal = horizontal || borders.TopBorder()->Style() != TdxBorderLineStyle::None;
      vertical = vertical || borders.LeftBorder()->Style() != TdxBorderLineStyle::None;
    }
  }
  TdxTableBorders& own = *ATable.TableProperties()->Borders();
  update(*own.InsideHorizontalBorder(), horizontal,
         styleProperties ? styleProperties->Borders()->InsideHorizontalBorder() : nullptr);
  update(*own.InsideVerticalBorder(), vertical,
         styleProperties ? styleProperties->Borders()->InsideVerticalBorder() : nullptr);
}

// Borders

TdxToggleTableCellsBordersCommandBase::TLook TdxToggleTableCellsBordersCommandBase::LookOf(
    const TdxBorderInfo& ABorder) {
  return {static_cast<int32_t>(ABorder.Style()), ABorder.Width(), ABorder.Color()};
}

const TdxBorderInfo& TdxToggleTableCellsBordersCommandBase::CurrentBorder() const {
  return FNewBorder ? *FNewBorder : GetDocumentModel()->TableBorderInfoRepository()->CurrentItem();
}

bool TdxToggleTableCellsBordersCommandBase::AreBordersApplied() const {
  if (FActualBorders.empty()) return false;
  const TLook current = LookOf(CurrentBorder());
  return std::all_of(FActualBorders.begin(), FActualBorders.end(),
                     [&current](const TLook& ALook) { return ALook == current; });
}

void TdxToggleTableCellsBordersCommandBase::CollectBorders(const TdxSelectedCellsCollection& ACells) {
  FBorders.clear();
  FActualBorders.clear();
  const TdxGovernedBorders governed = Governed();
  auto add = [this](TdxBorderBase* ABorder) {
    if (ABorder != nullptr && std::find(FBorders.begin(), FBorders.end(), ABorder) == FBorders.end())
      FBorders.push_back(ABorder);
  };
  TdxTable& table = *ACells.First()->Table();
  if (ACells.IsSelectedEntireTable()) {
    TdxTableBorders& borders = *table.TableProperties()->Borders();
    if (governed.TableLeft) add(borders.LeftBorder());
    if (governed.TableTop) add(borders.TopBorder());
    if (governed.TableRight) add(borders.RightBorder());
    if (governed.TableBottom) add(borders.BottomBorder());
  }
  CollectCells(ACells);
  const std::vector<TdxSelectedCellsIntervalInRow*> rows = TdxTableCommandRules::SelectedRowsTopDown(ACells);
  if (CellsTouch(table) && !rows.empty()) {
    // The rows above and below the block: the cells within its columns, a partly covered cell
    // left out.
    auto columnRange = [&table](const TdxSelectedCellsIntervalInRow& AInterval) {
      const int32_t from = table.GetCellColumnIndexConsiderRowGrid(AInterval.NormalizedStartCell());
      const TdxTableCell* end = AInterval.NormalizedEndCell();
      return std::pair{from, table.GetCellColumnIndexConsiderRowGrid(const_cast<TdxTableCell*>(end)) +
                                 end->ColumnSpan() - 1};
    };
    auto addWithin = [&](TdxTableRow* ARow, std::pair<int32_t, int32_t> ARange, bool ABottom) {
      if (ARow == nullptr) return;
      for (int32_t c = 0; c < ARow->Cells()->Count(); ++c) {
        TdxTableCell* cell = ARow->Cells()->Items(c);
        const int32_t start = table.GetCellColumnIndexConsiderRowGrid(cell);
        const int32_t end = start + cell->ColumnSpan() - 1;
        if (start < ARange.first || end > ARange.second) continue;
        TdxTableCellBorders& borders = *cell->Properties()->Borders();
        add(ABottom ? static_cast<TdxBorderBase*>(borders.BottomBorder()) : borders.TopBorder());
      }
    };
    const TdxSelectedCellsIntervalInRow& top = *rows.front();
    const TdxSelectedCellsIntervalInRow& bottom = *rows.back();
    if (governed.Above && top.NormalizedStartCell() && top.NormalizedEndCell())
      addWithin(top.Row()->Previous(), columnRange(top), true);
    if (governed.Below && bottom.NormalizedStartCell() && bottom.NormalizedEndCell()) {
      TdxTableRow* lastRow = bottom.Row();
      if (FIsSelectedCellsSquare) lastRow = VerticalMergeGroup(bottom.NormalizedStartCell()).back()->Row();
      addWithin(lastRow->Next(), columnRange(bottom), false);
    }
    for (const TdxSelectedCellsIntervalInRow* interval : rows) {
      TdxTableCell* first = interval->NormalizedStartCell();
      TdxTableCell* last = interval->NormalizedEndCell();
      if (governed.Before && first != nullptr && !first->IsFirstCellInRow())
        add(interval->Row()->Cells()->Items(first->IndexInRow() - 1)->Properties()->Borders()->RightBorder());
      if (governed.After && last != nullptr && !last->IsLastCellInRow())
        add(interval->Row()->Cells()->Items(last->IndexInRow() + 1)->Properties()->Borders()->LeftBorder());
    }
  }
  const auto applies = RuleTakesEdge;
  for (size_t i = 0; i < FCells.size(); ++i) {
    TdxTableCell& cell = *FCells[i];
    const TdxSelectedCellEdges& edges = FEdges[i];
    TdxTableCellBorders& borders = *cell.Properties()->Borders();
    if (applies(governed.Left, edges.Left)) {
      add(borders.LeftBorder());
      FActualBorders.push_back(LookOf(cell.GetActualLeftCellBorder()));
    }
    if (applies(governed.Top, edges.Top)) {
      add(borders.TopBorder());
      FActualBorders.push_back(LookOf(cell.GetActualTopCellBorder()));
    }
    if (applies(governed.Right, edges.Right)) {
      add(borders.RightBorder());
      FActualBorders.push_back(LookOf(cell.GetActualRightCellBorder()));
    }
    if (applies(governed.Bottom, edges.Bottom)) {
      add(borders.BottomBorder());
      FActualBorders.push_back(LookOf(cell.GetActualBottomCellBorder()));
    }
  }
}

void TdxToggleTableCellsBordersCommandBase::UpdateUIStateForTableSelection(IdxCommandUIState& AState) {
  const TdxTableCommandRules::TdxSelectedCellsView view(DocumentSelection());
  if (view.Cells() == nullptr) return;
  CollectBorders(*view.Cells());
  AState.SetChecked(AreBordersApplied());
}

bool TdxToggleTableCellsBordersCommandBase::MatchesSelectedBorders() {
  if (!TdxTableCommandRules::IsWholeSelectionInOneTable(*this)) return false;
  const TdxTableCommandRules::TdxSelectedCellsView view(DocumentSelection());
  if (view.Cells() == nullptr) return false;
  CollectCells(*view.Cells());
  if (FCells.empty()) return false;
  const TdxGovernedBorders wanted = DrawnForMatch();
  const bool wantsNone =
      wanted.Top == TdxGovernedBorders::Never && wanted.Bottom == TdxGovernedBorders::Never &&
      wanted.Left == TdxGovernedBorders::Never && wanted.Right == TdxGovernedBorders::Never;
  bool anyWanted = false;
  for (size_t i = 0; i < FCells.size(); ++i) {
    const TdxTableCell& cell = *FCells[i];
    const TdxSelectedCellEdges& edges = FEdges[i];
    const std::pair<bool, bool> sides[] = {
        {RuleTakesEdge(wanted.Left, edges.Left), IsBorderDrawn(cell.GetActualLeftCellBorder())},
        {RuleTakesEdge(wanted.Top, edges.Top), IsBorderDrawn(cell.GetActualTopCellBorder())},
        {RuleTakesEdge(wanted.Right, edges.Right), IsBorderDrawn(cell.GetActualRightCellBorder())},
        {RuleTakesEdge(wanted.Bottom, edges.Bottom), IsBorderDrawn(cell.GetActualBottomCellBorder())}};
    for (const auto& [want, drawn] : sides) {
      if (want != drawn) return false;
      anyWanted = anyWanted || want;
    }
  }
  return anyWanted || wantsNone;
}

void TdxToggleTableCellsBordersCommandBase::ChangeCells(const TdxSelectedCellsCollection& ACells) {
  CollectBorders(ACells);
  const TdxBorderInfo& border = FExecuteStateChecked ? TdxBorderInfo::Empty() : CurrentBorder();
  for (TdxBorderBase* target : FBorders) {
    target->SetStyle(border.Style());
    target->SetWidth(border.Width());
    target->SetColor(border.Color());
  }
}

void TdxResetTableCellsBordersCommand::UpdateUIStateForTableSelection(IdxCommandUIState& AState) {
  AState.SetChecked(true);
}

namespace {
using R = TdxGovernedBorders;
}  // namespace

TdxGovernedBorders TdxToggleTableCellsAllBordersCommand::Governed() const {
  return {R::Always, R::Always, R::Always, R::Always, true, true, true, true, true, true, true, true};
}
TdxGovernedBorders TdxToggleTableCellsOutsideBorderCommand::Governed() const {
  return {R::OnEdge, R::OnEdge, R::OnEdge, R::OnEdge, true, true, true, true, true, true, true, true};
}
TdxGovernedBorders TdxToggleTableCellsInsideBorderCommand::Governed() const {
  return {R::OffEdge, R::OffEdge, R::OffEdge, R::OffEdge};
}
TdxGovernedBorders TdxToggleTableCellsInsideHorizontalBorderCommand::Governed() const {
  return {R::OffEdge, R::OffEdge, R::Never, R::Never};
}
TdxGovernedBorders TdxToggleTableCellsInsideVerticalBorderCommand::Governed() const {
  return {R::Never, R::Never, R::OffEdge, R::OffEdge};
}
TdxGovernedBorders TdxToggleTableCellsTopBorderCommand::Governed() const {
  TdxGovernedBorders result;
  result.Top = R::OnEdge;
  result.TableTop = true;
  result.Above = true;
  return result;
}
TdxGovernedBorders TdxToggleTableCellsBottomBorderCommand::Governed() const {
  TdxGovernedBorders result;
  result.Bottom = R::OnEdge;
  result.TableBottom = true;
  result.Below = true;
  return result;
}
TdxGovernedBorders TdxToggleTableCellsLeftBorderCommand::Governed() const {
  TdxGovernedBorders result;
  result.Left = R::OnEdge;
  result.TableLeft = true;
  result.Before = true;
  return result;
}
TdxGovernedBorders TdxToggleTableCellsRightBorderCommand::Governed() const {
  TdxGovernedBorders result;
  result.Right = R::OnEdge;
  result.TableRight = true;
  result.After = true;
  return result;
}

// Alignment

void TdxToggleTableCellsContentAlignmentCommandBase::UpdateUIStateForTableSelection(
    IdxCommandUIState& AState) {
  if (!CollectCellsForState(AState)) return;
  TdxParagraphAlignmentModifier reader(ParagraphAlignment());
  bool checked = true;
  for (TdxTableCell* cell : FCells) {
    if (cell->VerticalAlignment() != CellVerticalAlignment()) checked = false;
    for (int32_t p = cell->StartParagraphIndex(); checked && p <= cell->EndParagraphIndex(); ++p)
      if (reader.GetParagraphPropertyValue(cell->PieceTable()->Paragraphs()->GetItem(p)) !=
          ParagraphAlignment())
        checked = false;
    if (!checked) break;
  }
  AState.SetChecked(checked);
}

void TdxToggleTableCellsContentAlignmentCommandBase::ChangeCells(const TdxSelectedCellsCollection& ACells) {
  CollectCells(ACells);
  TdxParagraphAlignmentModifier modifier(ParagraphAlignment());
  for (TdxTableCell* cell : FCells) {
    cell->Properties()->SetVerticalAlignment(CellVerticalAlignment());
    TdxPieceTable* pieceTable = cell->PieceTable();
    const int32_t start = pieceTable->Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition();
    const TdxParagraph* last = pieceTable->Paragraphs()->GetItem(cell->EndParagraphIndex());
    pieceTable->ApplyParagraphFormatting(start, last->LogPosition() + last->Length() - start, modifier);
  }
}

IdxCommandUIStatePtr TdxChangeTableCellsContentAlignmentPlaceholderCommand::CreateDefaultCommandUIState() {
  return std::make_shared<TdxDefaultCommandUIState>();
}

void TdxChangeTableCellsContentAlignmentPlaceholderCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxChangeTableCellsCommandBase::UpdateUIStateCore(AState);
  AState.SetVisible(AState.Enabled());
}

// The pen

template <typename T>
void TdxChangeTableCellsBorderPenCommandBase<T>::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxTableCommandRules::ApplyTablesCapabilityRule(*this, AState, true);
  AState.SetChecked(false);
  if (auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<T>*>(&AState))
    valueState->SetValue(PenValue(GetDocumentModel()->TableBorderInfoRepository()->CurrentItem()));
}

template <typename T>
void TdxChangeTableCellsBorderPenCommandBase<T>::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<T>*>(&AState);
  if (valueState == nullptr) return;
  // The repository tells its OnUpdateUI listener of the change.
  SetPenValue(*GetDocumentModel()->TableBorderInfoRepository(), valueState->Value());
}

template <typename T>
void TdxChangeTableCellsBorderPenCommandBase<T>::EnsureVisibleLine(TdxBorderInfoRepository& ARepository) {
  const TdxBorderLineStyle style = ARepository.CurrentItem().Style();
  if (style != TdxBorderLineStyle::None && style != TdxBorderLineStyle::Nil &&
      style != TdxBorderLineStyle::Disabled)
    return;
  const int32_t single = ARepository.GetItemIndexByLineStyle(TdxBorderLineStyle::Single);
  if (single >= 0) ARepository.SetCurrentItemIndex(single);
}

TdxBorderLineStyle TdxChangeTableCellsBorderLineStyleCommand::PenValue(const TdxBorderInfo& APen) const {
  return APen.Style();
}

void TdxChangeTableCellsBorderLineStyleCommand::SetPenValue(TdxBorderInfoRepository& ARepository,
                                                            const TdxBorderLineStyle& AValue) const {
  const int32_t index = ARepository.GetItemIndexByLineStyle(AValue);
  if (index < 0) return;
  const TdxAlphaColor color = ARepository.CurrentItem().Color();
  const int32_t width = ARepository.CurrentItem().Width();
  ARepository.SetCurrentItemIndex(index);
  if (AValue == TdxBorderLineStyle::None || AValue == TdxBorderLineStyle::Disabled) return;
  ARepository.SetCurrentItemColor(color);
  if (width > 0) ARepository.SetCurrentItemWidth(width);
}

int32_t TdxChangeTableCellsBorderLineWeightCommand::PenValue(const TdxBorderInfo& APen) const {
  return APen.Width();
}

void TdxChangeTableCellsBorderLineWeightCommand::SetPenValue(TdxBorderInfoRepository& ARepository,
                                                             const int32_t& AValue) const {
  EnsureVisibleLine(ARepository);
  ARepository.SetCurrentItemWidth(std::max(1, AValue));
}

TdxAlphaColor TdxChangeTableCellsBorderColorCommand::PenValue(const TdxBorderInfo& APen) const {
  return APen.Color();
}

void TdxChangeTableCellsBorderColorCommand::SetPenValue(TdxBorderInfoRepository& ARepository,
                                                        const TdxAlphaColor& AValue) const {
  EnsureVisibleLine(ARepository);
  ARepository.SetCurrentItemColor(AValue);
}

template class TdxChangeTableCellsBorderPenCommandBase<TdxBorderLineStyle>;
template class TdxChangeTableCellsBorderPenCommandBase<int32_t>;
template class TdxChangeTableCellsBorderPenCommandBase<TdxAlphaColor>;

// Classes

#define OFFICE_TABLE_CELLS_CLASS(AClass, AStem, ACaption, AImage)                                         \
  const TdxCommandClass& AClass::ClassInfo() {                                                            \
    static const TdxCommandClass info =                                                                   \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AStem, &sdxRichEditCommand##ACaption##MenuCaption, \
                                 &sdxRichEditCommand##ACaption##Description, AImage);                     \
    return info;                                                                                          \
  }

OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsAllBordersCommand, ToggleTableCellsAllBorders,
                         ToggleTableCellsAllBorders, u"Rich Edit\\BordersAll.png")
OFFICE_TABLE_CELLS_CLASS(TdxResetTableCellsBordersCommand, ResetTableCellsAllBorders, ResetTableCellsBorders,
                         u"Rich Edit\\BorderNone.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsOutsideBorderCommand, ToggleTableCellsOutsideBorder,
                         ToggleTableCellsOutsideBorder, u"Rich Edit\\BordersOutside.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsInsideBorderCommand, ToggleTableCellsInsideBorder,
                         ToggleTableCellsInsideBorder, u"Rich Edit\\BordersInside.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsInsideHorizontalBorderCommand,
                         ToggleTableCellsInsideHorizontalBorder, ToggleTableCellsInsideHorizontalBorder,
                         u"Rich Edit\\BorderInsideHorizontal.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsInsideVerticalBorderCommand, ToggleTableCellsInsideVerticalBorder,
                         ToggleTableCellsInsideVerticalBorder, u"Rich Edit\\BorderInsideVertical.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsTopBorderCommand, ToggleTableCellsTopBorder,
                         ToggleTableCellsTopBorder, u"Rich Edit\\BorderTop.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsBottomBorderCommand, ToggleTableCellsBottomBorder,
                         ToggleTableCellsBottomBorder, u"Rich Edit\\BorderBottom.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsLeftBorderCommand, ToggleTableCellsLeftBorder,
                         ToggleTableCellsLeftBorder, u"Rich Edit\\BorderLeft.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsRightBorderCommand, ToggleTableCellsRightBorder,
                         ToggleTableCellsRightBorder, u"Rich Edit\\BorderRight.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsTopLeftAlignmentCommand, ToggleTableCellsTopLeftAlignment,
                         ToggleTableCellsTopLeftAlignment, u"Rich Edit\\AlignTopLeft.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsTopCenterAlignmentCommand, ToggleTableCellsTopCenterAlignment,
                         ToggleTableCellsTopCenterAlignment, u"Rich Edit\\AlignTopCenter.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsTopRightAlignmentCommand, ToggleTableCellsTopRightAlignment,
                         ToggleTableCellsTopRightAlignment, u"Rich Edit\\AlignTopRight.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsMiddleLeftAlignmentCommand, ToggleTableCellsMiddleLeftAlignment,
                         ToggleTableCellsMiddleLeftAlignment, u"Rich Edit\\AlignMiddleLeft.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsMiddleCenterAlignmentCommand,
                         ToggleTableCellsMiddleCenterAlignment, ToggleTableCellsMiddleCenterAlignment,
                         u"Rich Edit\\AlignMiddleCenter.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsMiddleRightAlignmentCommand, ToggleTableCellsMiddleRightAlignment,
                         ToggleTableCellsMiddleRightAlignment, u"Rich Edit\\AlignMiddleRight.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsBottomLeftAlignmentCommand, ToggleTableCellsBottomLeftAlignment,
                         ToggleTableCellsBottomLeftAlignment, u"Rich Edit\\AlignBottomLeft.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsBottomCenterAlignmentCommand,
                         ToggleTableCellsBottomCenterAlignment, ToggleTableCellsBottomCenterAlignment,
                         u"Rich Edit\\AlignBottomCenter.png")
OFFICE_TABLE_CELLS_CLASS(TdxToggleTableCellsBottomRightAlignmentCommand, ToggleTableCellsBottomRightAlignment,
                         ToggleTableCellsBottomRightAlignment, u"Rich Edit\\AlignBottomRight.png")
OFFICE_TABLE_CELLS_CLASS(TdxChangeTableCellsContentAlignmentPlaceholderCommand,
                         ChangeTableCellsContentAlignmentPlaceholder, ChangeTableCellsContentAlignment, u"")
OFFICE_TABLE_CELLS_CLASS(TdxChangeTableCellsBorderLineStyleCommand, ChangeTableCellsBorderLineStyle,
                         ChangeTableCellsBorderLineStyle, u"")
OFFICE_TABLE_CELLS_CLASS(TdxChangeTableCellsBorderLineWeightCommand, ChangeTableCellsBorderLineWeight,
                         ChangeTableCellsBorderLineWeight, u"")
OFFICE_TABLE_CELLS_CLASS(TdxChangeTableCellsBorderColorCommand, ChangeTableCellsBorderColor,
                         ChangeTableCellsBorderColor, u"")

#undef OFFICE_TABLE_CELLS_CLASS

void RegisterTableCellsCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxToggleTableCellsAllBordersCommand::ClassInfo(),
           &TdxResetTableCellsBordersCommand::ClassInfo(),
           &TdxToggleTableCellsOutsideBorderCommand::ClassInfo(),
           &TdxToggleTableCellsInsideBorderCommand::ClassInfo(),
           &TdxToggleTableCellsInsideHorizontalBorderCommand::ClassInfo(),
           &TdxToggleTableCellsInsideVerticalBorderCommand::ClassInfo(),
           &TdxToggleTableCellsTopBorderCommand::ClassInfo(),
           &TdxToggleTableCellsBottomBorderCommand::ClassInfo(),
           &TdxToggleTableCellsLeftBorderCommand::ClassInfo(),
           &TdxToggleTableCellsRightBorderCommand::ClassInfo(),
           &TdxToggleTableCellsTopLeftAlignmentCommand::ClassInfo(),
           &TdxToggleTableCellsTopCenterAlignmentCommand::ClassInfo(),
           &TdxToggleTableCellsTopRightAlignmentCommand::ClassInfo(),
           &TdxToggleTableCellsMiddleLeftAlignmentCommand::ClassInfo(),
           &TdxToggleTableCellsMiddleCenterAlignmentCommand::ClassInfo(),
           &TdxToggleTableCellsMiddleRightAlignmentCommand::ClassInfo(),
           &TdxToggleTableCellsBottomLeftAlignmentCommand::ClassInfo(),
           &TdxToggleTableCellsBottomCenterAlignmentCommand::ClassInfo(),
           &TdxToggleTableCellsBottomRightAlignmentCommand::ClassInfo(),
           &TdxChangeTableCellsContentAlignmentPlaceholderCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);
}
