#include "richedit/model/tables/TableCellsManager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"

namespace TableCellsManagerDetail {

int32_t NestingLevel(const TdxTableCell* ACell) { return ACell->Table()->NestedLevel(); }

// A lies within B.
bool LiesWithin(const TdxTableCell* A, const TdxTableCell* B) {
  return A->StartParagraphIndex() >= B->StartParagraphIndex() &&
         A->EndParagraphIndex() <= B->EndParagraphIndex();
}

// 1 when the paragraph is before the node's cell, -1 when after it, 0 inside it.
struct TdxTableCellNodeAndParagraphIndexComparer {
  int32_t FIndex;
  int32_t operator()(const TdxTableCellNode& ANode) const {
    const TdxTableCell* cell = ANode.Cell();
    if (FIndex < cell->StartParagraphIndex()) return 1;
    if (FIndex > cell->EndParagraphIndex()) return -1;
    return 0;
  }
};

struct TdxTableCellNodeAndCellComparer {
  const TdxTableCell* FCellToInsert;
  int32_t operator()(const TdxTableCellNode& ANode) const {
    const TdxTableCell* cell = ANode.Cell();
    if (LiesWithin(FCellToInsert, cell)) return 0;
    if (LiesWithin(cell, FCellToInsert)) return 1;
    const int64_t difference =
        static_cast<int64_t>(cell->StartParagraphIndex()) - FCellToInsert->StartParagraphIndex();
    return difference < 0 ? -1 : 1;
  }
};

// Each table below the node takes its nesting level from its parent cell, outermost first.
void RecalcNestedLevelsBelow(const TdxTableCellNode& ANode) {
  const TdxTableCellNodeSortedList* children = ANode.ChildNodes();
  if (children == nullptr) return;
  for (int32_t i = 0; i < children->Count(); ++i) {
    TdxTableCellNode* child = children->Items(i);
    child->Cell()->Table()->RecalcNestedLevel();
    RecalcNestedLevelsBelow(*child);
  }
}

void ResetTablesBelow(const TdxTableCellNode& ANode) {
  const TdxTableCellNodeSortedList* children = ANode.ChildNodes();
  if (children == nullptr) return;
  for (int32_t i = 0; i < children->Count(); ++i) {
    children->Items(i)->Cell()->Table()->ResetCachedLayoutInfo();
    ResetTablesBelow(*children->Items(i));
  }
}

}  // namespace TableCellsManagerDetail

namespace tcmd = TableCellsManagerDetail;

// Sorted list

TdxTableCellNodeSortedList::~TdxTableCellNodeSortedList() = default;

template <typename TComparable>
int32_t TdxTableCellNodeSortedList::BinarySearch(const TComparable& AComparable) const {
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t compare = AComparable(*Items(middle));
    if (compare == 0) return middle;
    if (compare < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return ~low;
}

void TdxTableCellNodeSortedList::Add(std::unique_ptr<TdxTableCellNode> ANode) {
  const auto key = [](const TdxTableCell* ACell) {
    return std::pair(ACell->StartParagraphIndex(), ACell->EndParagraphIndex());
  };
  const auto cell = key(ANode->Cell());
  // Readers add a table's cells in document order: a node that does not sort before the last one
  // goes behind it, without a search.
  if (Count() == 0 || !(cell < key(FItems.Last()->Cell()))) {
    FItems.Add(std::move(ANode));
    return;
  }
  // After every node that does not sort behind the new one.
  int32_t low = 0;
  int32_t high = Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (cell < key(Items(middle)->Cell()))
      high = middle;
    else
      low = middle + 1;
  }
  FItems.Insert(low, std::move(ANode));
}

void TdxTableCellNodeSortedList::Insert(int32_t AIndex, std::unique_ptr<TdxTableCellNode> ANode) {
  FItems.Insert(AIndex, std::move(ANode));
}

std::unique_ptr<TdxTableCellNode> TdxTableCellNodeSortedList::Extract(int32_t AIndex) {
  return FItems.Extract(AIndex);
}

// Node

TdxTableCellNode::~TdxTableCellNode() = default;

TdxTableCellNodeSortedList& TdxTableCellNode::EnsureChildNodes() {
  if (ChildNodes() == nullptr) SetChildNodes(std::make_unique<TdxTableCellNodeSortedList>());
  return *ChildNodes();
}

std::unique_ptr<TdxTableCellNode> TdxTableCellNode::GetReference() {
  return std::make_unique<TdxTableCellNodeReference>(this);
}

int32_t TdxTableCellNode::SearchChild(int32_t AParagraphIndex) const {
  const TdxTableCellNodeSortedList* children = ChildNodes();
  if (children == nullptr) return ~0;
  return children->BinarySearch(tcmd::TdxTableCellNodeAndParagraphIndexComparer{AParagraphIndex});
}

void TdxTableCellNode::Add(TdxTableCell* ACell) {
  TdxTableCellNodeSortedList* children = ChildNodes();
  if (children == nullptr) {
    EnsureChildNodes().Add(std::make_unique<TdxTableCellNode>(ACell));
    return;
  }
  // A cell after the last child, as a reader adds them, neither holds nor lies in any child: the
  // children cover paragraph ranges one after another.
  const TdxTableCell* last = children->Count() > 0 ? children->Items(children->Count() - 1)->Cell() : nullptr;
  if (last != nullptr && last->StartParagraphIndex() <= last->EndParagraphIndex() &&
      last->EndParagraphIndex() < ACell->StartParagraphIndex() &&
      ACell->StartParagraphIndex() <= ACell->EndParagraphIndex()) {
    children->Add(std::make_unique<TdxTableCellNode>(ACell));
    return;
  }
  const int32_t found = children->BinarySearch(tcmd::TdxTableCellNodeAndCellComparer{ACell});
  if (found >= 0) {
    TdxTableCellNode* child = children->Items(found);
    // A cell never holds another cell of its own table: should their ranges ever meet, nesting
    // one in the other would make the table its own parent and every walk up the parents endless.
    if (child->Cell()->Table() == ACell->Table()) {
      children->Add(std::make_unique<TdxTableCellNode>(ACell));
      return;
    }
    if (tcmd::NestingLevel(child->Cell()) < tcmd::NestingLevel(ACell)) {
      child->Add(ACell);
      return;
    }
    // The new cell takes the place of a cell it holds, whose table now nests in it.
    std::unique_ptr<TdxTableCellNode> extracted = children->Extract(found);
    auto node = std::make_unique<TdxTableCellNode>(ACell);
    TdxTableCellNode* moved = extracted.get();
    node->EnsureChildNodes().Add(std::move(extracted));
    moved->Cell()->Table()->SetParentCell(ACell);
    tcmd::RecalcNestedLevelsBelow(*moved);
    children->Add(std::move(node));
    return;
  }
  const int32_t index = ~found;
  if (index >= children->Count()) {
    children->Add(std::make_unique<TdxTableCellNode>(ACell));
    return;
  }
  // From the insertion point on every child starts at or after the new cell. One that ends after
  // it lies outside; the others lie within it, whatever the nesting level their tables have now
  // (a table lifted when its parent cell left comes back under that cell on undo).
  if (children->Items(index)->Cell()->EndParagraphIndex() > ACell->EndParagraphIndex()) {
    children->Insert(index, std::make_unique<TdxTableCellNode>(ACell));
    return;
  }
  // The new cell spans children: they move into it and their tables nest in it.
  auto node = std::make_unique<TdxTableCellNode>(ACell);
  while (index < children->Count() &&
         children->Items(index)->Cell()->EndParagraphIndex() <= ACell->EndParagraphIndex() &&
         children->Items(index)->Cell()->Table() != ACell->Table()) {
    std::unique_ptr<TdxTableCellNode> extracted = children->Extract(index);
    TdxTableCellNode* moved = extracted.get();
    node->EnsureChildNodes().Add(std::move(extracted));
    moved->Cell()->Table()->SetParentCell(ACell);
    tcmd::RecalcNestedLevelsBelow(*moved);
  }
  children->Add(std::move(node));
}

bool TdxTableCellNode::Remove(TdxTableCell* ACell) {
  TdxTableCellNodeSortedList* children = ChildNodes();
  if (children == nullptr) return false;
  const auto visit = [&](int32_t AIndex, bool& AFound) {
    TdxTableCellNode* child = children->Items(AIndex);
    if (child->Cell() == ACell) {
      RemoveChild(AIndex);
      AFound = true;
      return true;
    }
    if (tcmd::LiesWithin(ACell, child->Cell()) &&
        tcmd::NestingLevel(child->Cell()) < tcmd::NestingLevel(ACell)) {
      AFound = child->Remove(ACell);
      return true;
    }
    return false;
  };
  // The siblings cover paragraph ranges one after another, so the node of the cell, or of the
  // cell that holds it, is among the ones that start where the cell starts and the one before
  // them. Only siblings out of that order (a table being taken apart) need the whole walk.
  const int32_t start = ACell->StartParagraphIndex();
  int32_t low = 0;
  int32_t high = children->Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (children->Items(middle)->Cell()->StartParagraphIndex() < start)
      low = middle + 1;
    else
      high = middle;
  }
  bool found = false;
  for (int32_t i = std::max(low - 1, 0); i < children->Count(); ++i) {
    if (i >= low && children->Items(i)->Cell()->StartParagraphIndex() != start) break;
    if (visit(i, found)) return found;
  }
  for (int32_t i = 0; i < children->Count(); ++i)
    if (visit(i, found)) return found;
  return false;
}

void TdxTableCellNode::RemoveChild(int32_t AIndex) {
  TdxTableCellNodeSortedList& children = *ChildNodes();
  std::unique_ptr<TdxTableCellNode> removed = children.Extract(AIndex);
  if (TdxTableCellNodeSortedList* grandChildren = removed->ChildNodes()) {
    while (grandChildren->Count() > 0) {
      std::unique_ptr<TdxTableCellNode> moved = grandChildren->Extract(0);
      TdxTableCellNode* raw = moved.get();
      children.Add(std::move(moved));
      raw->Cell()->Table()->SetParentCell(Cell());
      tcmd::RecalcNestedLevelsBelow(*raw);
    }
  }
}

TdxTableCell* TdxTableCellNode::GetCellByParagraphIndex(int32_t AParagraphIndex) {
  TdxTableCellNode* node = this;
  for (;;) {
    const int32_t found = node->SearchChild(AParagraphIndex);
    if (found < 0) return node->Cell();
    node = node->ChildNodes()->Items(found);
  }
}

TdxTableCell* TdxTableCellNode::GetCellByNestingLevel(int32_t AParagraphIndex, int32_t ANestingLevel) {
  TdxTableCellNode* node = this;
  TdxTableCell* result = nullptr;
  for (;;) {
    const int32_t found = node->SearchChild(AParagraphIndex);
    if (found < 0) return result;
    node = node->ChildNodes()->Items(found);
    result = node->Cell();
    if (tcmd::NestingLevel(result) == ANestingLevel) return result;
  }
}

void TdxTableCellNode::GetCellsByParagraphIndex(int32_t AParagraphIndex, int32_t ANestedLevel,
                                                TdxTableCellList& AResult) {
  TdxTableCellNode* node = this;
  for (;;) {
    const int32_t found = node->SearchChild(AParagraphIndex);
    if (found < 0) return;
    node = node->ChildNodes()->Items(found);
    if (tcmd::NestingLevel(node->Cell()) >= ANestedLevel) AResult.push_back(node->Cell());
  }
}

bool TdxTableCellNode::IsParagraphInCell(int32_t AParagraphIndex) {
  return ChildNodes() != nullptr && ChildNodes()->Count() > 0 && SearchChild(AParagraphIndex) >= 0;
}

std::unique_ptr<TdxTableCellNode> TdxTableCellNode::GetCellSubTree(int32_t AStartParagraphIndex,
                                                                   int32_t AEndParagraphIndex,
                                                                   int32_t AFromNestedLevel) {
  TdxTableCellNodeSortedList* children = ChildNodes();
  if (children == nullptr) return nullptr;
  auto result = std::make_unique<TdxTableCellNode>(nullptr);
  TdxTableCellNodeSortedList& resultChildren = result->EnsureChildNodes();
  const auto endsInRange = [&](const TdxTableCellNode& ANode) {
    return ANode.Cell()->StartParagraphIndex() <= AEndParagraphIndex &&
           ANode.Cell()->EndParagraphIndex() <= AEndParagraphIndex;
  };
  const auto addReference = [&](TdxTableCellNode* ANode) {
    resultChildren.Insert(resultChildren.Count(), ANode->GetReference());
  };
  const int32_t start = SearchChild(AStartParagraphIndex);
  if (start < 0) {
    int32_t end = SearchChild(AEndParagraphIndex);
    if (end < 0) end = std::min(children->Count() - 1, ~end);
    for (int32_t i = ~start; i <= end; ++i)
      if (endsInRange(*children->Items(i))) addReference(children->Items(i));
    return result;
  }
  TdxTableCellNode* child = children->Items(start);
  if (tcmd::NestingLevel(child->Cell()) < AFromNestedLevel) {
    int32_t end = SearchChild(AEndParagraphIndex);
    if (end < 0) end = start;
    for (int32_t i = start; i <= end; ++i) {
      std::unique_ptr<TdxTableCellNode> sub =
          children->Items(i)->GetCellSubTree(AStartParagraphIndex, AEndParagraphIndex, AFromNestedLevel);
      if (!sub) continue;
      // The sub tree's own root carries no cell: its references join this result directly.
      TdxTableCellNodeSortedList& subChildren = *sub->ChildNodes();
      while (subChildren.Count() > 0) resultChildren.Insert(resultChildren.Count(), subChildren.Extract(0));
    }
    return result;
  }
  const TdxTableCell* cell = child->Cell();
  if (cell->EndParagraphIndex() == AEndParagraphIndex) {
    addReference(child);
    return result;
  }
  if (cell->StartParagraphIndex() >= AStartParagraphIndex &&
      cell->EndParagraphIndex() <= AEndParagraphIndex) {
    addReference(child);
    int32_t end = SearchChild(AEndParagraphIndex);
    if (end < 0) end = children->Count() - 1;
    for (int32_t i = start + 1; i <= end; ++i)
      if (endsInRange(*children->Items(i))) addReference(children->Items(i));
    return result;
  }
  return child->GetCellSubTree(AStartParagraphIndex, AEndParagraphIndex, AFromNestedLevel);
}

void TdxTableCellNode::Shift(int32_t ADelta) {
  if (TdxTableCell* cell = Cell()) {
    cell->SetStartParagraphIndex(cell->StartParagraphIndex() + ADelta);
    cell->SetEndParagraphIndex(cell->EndParagraphIndex() + ADelta);
  }
  ShiftChildren(0, ADelta);
}

void TdxTableCellNode::ShiftChildren(int32_t AFrom, int32_t ADelta) {
  TdxTableCellNodeSortedList* children = ChildNodes();
  if (children == nullptr) return;
  for (int32_t i = std::max(AFrom, 0); i < children->Count(); ++i) children->Items(i)->Shift(ADelta);
}

void TdxTableCellNode::SetParagraphIndexShift(const std::shared_ptr<TdxCellParagraphIndexShift>& AShift) {
  if (TdxTableCell* cell = Cell()) cell->SetParagraphIndexShift(AShift);
  if (TdxTableCellNodeSortedList* children = ChildNodes())
    for (int32_t i = 0; i < children->Count(); ++i) children->Items(i)->SetParagraphIndexShift(AShift);
}

void TdxTableCellNode::OnParagraphInserted(int32_t AParagraphIndex, const std::vector<TdxTableCell*>& APath,
                                           size_t ADepth) {
  if (TdxTableCell* cell = Cell()) cell->SetEndParagraphIndex(cell->EndParagraphIndex() + 1);
  // The way down follows the path's cells, not the paragraph: a paragraph that comes back at the
  // end of a cell lies just past it and would lead to the cell after it.
  const int32_t found = ADepth < APath.size() ? SearchChild(APath[ADepth]->StartParagraphIndex()) : -1;
  if (found < 0) {
    // At the receiving cell the paragraph goes in front of a nested cell that holds it.
    const int32_t at = SearchChild(AParagraphIndex);
    ShiftChildren(at >= 0 ? at : ~at, 1);
    return;
  }
  ShiftChildren(found + 1, 1);
  ChildNodes()->Items(found)->OnParagraphInserted(AParagraphIndex, APath, ADepth + 1);
}

void TdxTableCellNode::OnParagraphRemove(int32_t AParagraphIndex) {
  if (TdxTableCell* cell = Cell()) cell->SetEndParagraphIndex(cell->EndParagraphIndex() - 1);
  const int32_t found = SearchChild(AParagraphIndex);
  if (found >= 0) {
    ChildNodes()->Items(found)->OnParagraphRemove(AParagraphIndex);
    ShiftChildren(found + 1, -1);
  } else {
    ShiftChildren(~found, -1);
  }
}

void TdxTableCellNode::ResetCachedTableLayoutInfo(int32_t AFrom, int32_t ATo) {
  TdxTableCellNodeSortedList* children = ChildNodes();
  if (children == nullptr) return;
  int32_t first = SearchChild(AFrom);
  if (first >= 0) {
    children->Items(first)->Cell()->Table()->ResetCachedLayoutInfo();
    children->Items(first)->ResetCachedTableLayoutInfo(AFrom, ATo);
    ++first;
  } else {
    first = ~first;
  }
  int32_t last = SearchChild(ATo);
  if (last >= 0) {
    children->Items(last)->Cell()->Table()->ResetCachedLayoutInfo();
    children->Items(last)->ResetCachedTableLayoutInfo(AFrom, ATo);
  } else {
    last = ~last;
  }
  for (int32_t i = first; i < last; ++i) {
    children->Items(i)->Cell()->Table()->ResetCachedLayoutInfo();
    tcmd::ResetTablesBelow(*children->Items(i));
  }
}

// Tree

int32_t TdxTableCellTree::OutermostCount() const {
  const TdxTableCellNodeSortedList* children = FRoot->ChildNodes();
  return children ? children->Count() : 0;
}

void TdxTableCellTree::Add(TdxTableCell* ACell) {
  DissolveSharedGroup();
  FRoot->Add(ACell);
}

void TdxTableCellTree::Remove(TdxTableCell* ACell) {
  DissolveSharedGroup();
  FRoot->Remove(ACell);
}

void TdxTableCellTree::Clear() {
  // The cells may be gone already; any still alive keep reading through the shift they hold.
  FShift.reset();
  FSharedCount = 0;
  FRoot = std::make_unique<TdxTableCellNode>(nullptr);
}

void TdxTableCellTree::SetSharedShifts(bool AValue) {
  if (!AValue) DissolveSharedGroup();
  FSharedShifts = AValue;
}

void TdxTableCellTree::MoveSharedBoundary(int32_t AFrom) {
  TdxTableCellNodeSortedList* children = FRoot->ChildNodes();
  const int32_t count = OutermostCount();
  const int32_t target = count - std::clamp(AFrom, 0, count);
  if (target == FSharedCount) return;
  if (!FShift) FShift = std::make_shared<TdxCellParagraphIndexShift>();
  while (FSharedCount < target) {
    ++FSharedCount;
    children->Items(count - FSharedCount)->SetParagraphIndexShift(FShift);
  }
  while (FSharedCount > target) {
    children->Items(count - FSharedCount)->SetParagraphIndexShift(nullptr);
    --FSharedCount;
  }
  // An empty group starts afresh: its shift then never has to grow without bound.
  if (FSharedCount == 0) FShift.reset();
}

void TdxTableCellTree::ShiftOutermostFrom(int32_t AFrom, int32_t ADelta) {
  const int32_t count = OutermostCount();
  if (AFrom >= count) return;
  if (!FSharedShifts) {
    TdxTableCellNodeSortedList& children = *FRoot->ChildNodes();
    for (int32_t i = std::max(AFrom, 0); i < count; ++i) children.Items(i)->Shift(ADelta);
    return;
  }
  MoveSharedBoundary(AFrom);
  FShift->Delta += ADelta;
}

void TdxTableCellTree::OnParagraphInserted(int32_t AParagraphIndex, const std::vector<TdxTableCell*>& APath) {
  const int32_t found = APath.empty() ? -1 : FRoot->SearchChild(APath.front()->StartParagraphIndex());
  if (found < 0) {
    // Outside every cell the paragraph goes in front of an outermost cell that holds it.
    const int32_t at = FRoot->SearchChild(AParagraphIndex);
    ShiftOutermostFrom(at >= 0 ? at : ~at, 1);
    return;
  }
  ShiftOutermostFrom(found + 1, 1);
  FRoot->ChildNodes()->Items(found)->OnParagraphInserted(AParagraphIndex, APath, 1);
}

void TdxTableCellTree::OnParagraphRemove(int32_t AParagraphIndex) {
  const int32_t found = FRoot->SearchChild(AParagraphIndex);
  if (found >= 0) {
    FRoot->ChildNodes()->Items(found)->OnParagraphRemove(AParagraphIndex);
    ShiftOutermostFrom(found + 1, -1);
  } else {
    ShiftOutermostFrom(~found, -1);
  }
}

// Manager

void TdxTableCellsManager::ResetCellParagraphsFormatting(const TdxTableCell* ACell) const {
  ResetParagraphsFormatting(ACell->StartParagraphIndex(), ACell->EndParagraphIndex());
}

void TdxTableCellsManager::ResetParagraphsFormatting(int32_t AFirst, int32_t ALast) const {
  if (AFirst > ALast) return;
  if (FResetDeferral > 0) {
    FDeferredResetFirst = std::min(FDeferredResetFirst, AFirst);
    FDeferredResetLast = std::max(FDeferredResetLast, ALast);
    return;
  }
  TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  const int32_t last = std::min(ALast, paragraphs.Count() - 1);
  for (int32_t p = std::max(0, AFirst); p <= last; ++p)
    paragraphs.GetItem(p)->ResetCachedIndices(TdxResetFormattingCacheType::All);
}

void TdxTableCellsManager::EndParagraphResetDeferral() {
  if (--FResetDeferral > 0) return;
  ResetParagraphsFormatting(std::exchange(FDeferredResetFirst, INT32_MAX),
                            std::exchange(FDeferredResetLast, -1));
}

void TdxTableCellsManager::AddToTree(TdxTableCell* ACell) {
  FCellTree.Add(ACell);
  ResetCellParagraphsFormatting(ACell);
}

void TdxTableCellsManager::RemoveFromTree(TdxTableCell* ACell) {
  FCellTree.Remove(ACell);
  ResetCellParagraphsFormatting(ACell);
}

void TdxTableCellsManager::InitializeTableCell(TdxTableCell* ACell, int32_t AStartParagraphIndex,
                                               int32_t AEndParagraphIndex) {
  ACell->SetStartParagraphIndex(AStartParagraphIndex);
  ACell->SetEndParagraphIndex(AEndParagraphIndex);
  AddToTree(ACell);
}

void TdxTableCellsManager::ConvertParagraphsIntoTableCells(TdxTableRow* ARow, int32_t AParagraphIndex,
                                                           int32_t AParagraphCount) {
  for (int32_t i = 0; i < AParagraphCount; ++i) {
    auto cell = std::make_unique<TdxTableCell>(ARow);
    TdxTableCell* raw = cell.get();
    ARow->Cells()->AddInternal(std::move(cell));
    InitializeTableCell(raw, AParagraphIndex + i, AParagraphIndex + i);
  }
}

TdxTable* TdxTableCellsManager::CreateTableCore(int32_t AFirstParagraphIndex, int32_t ARowCount,
                                                int32_t ACellCount) {
  auto table = std::make_unique<TdxTable>(FPieceTable, GetCell(AFirstParagraphIndex), ARowCount, ACellCount);
  int32_t paragraphIndex = AFirstParagraphIndex;
  for (TdxTableRow* row : *table->Rows())
    for (TdxTableCell* cell : *row->Cells()) {
      InitializeTableCell(cell, paragraphIndex, paragraphIndex);
      ++paragraphIndex;
    }
  TdxTable* result = table.release();
  FPieceTable->Tables()->Add(result);
  return result;
}

void TdxTableCellsManager::InsertTable(TdxTable* ATable) {
  ATable->ForEachCell([this](TdxTableCell* ACell) { AddToTree(ACell); });
  FPieceTable->Tables()->Add(ATable);
}

void TdxTableCellsManager::RemoveTable(TdxTable* ATable) {
  ATable->ForEachCell([this](TdxTableCell* ACell) { RemoveFromTree(ACell); });
  const int32_t index = FPieceTable->Tables()->IndexOf(ATable);
  if (index >= 0) FPieceTable->Tables()->Remove(index);
}

void TdxTableCellsManager::RemoveTableCell(TdxTableCell* ACell) { RemoveFromTree(ACell); }

void TdxTableCellsManager::RevertParagraphsFromTableCells(
    TdxTableRow* ARow, std::vector<std::unique_ptr<TdxTableCell>>* AExtracted) {
  TdxTableCellCollection& cells = *ARow->Cells();
  for (int32_t i = cells.Count() - 1; i >= 0; --i) {
    TdxTableCell* cell = cells.Items(i);
    RemoveFromTree(cell);
    std::unique_ptr<TdxTableCell> extracted = cells.ExtractInternal(cell);
    if (AExtracted) AExtracted->insert(AExtracted->begin(), std::move(extracted));
  }
}

bool TdxTableCellsManager::HasCells() const {
  const TdxTableCellNode* root = FCellTree.Root();
  return root == nullptr || root->Cell() != nullptr ||
         (root->ChildNodes() != nullptr && root->ChildNodes()->Count() > 0);
}

bool TdxTableCellsManager::IsInCell(const TdxParagraphBase& AParagraph) const {
  return IsInCell(AParagraph.Index());
}

TdxTableCell* TdxTableCellsManager::GetCell(const TdxParagraphBase& AParagraph) const {
  return GetCell(AParagraph.Index());
}

TdxTableCellList TdxTableCellsManager::GetCellsByParagraphIndex(int32_t AParagraphIndex,
                                                                int32_t ANestedLevel) const {
  TdxTableCellList result;
  FCellTree.Root()->GetCellsByParagraphIndex(AParagraphIndex, ANestedLevel, result);
  return result;
}

void TdxTableCellsManager::ResetCachedTableLayoutInfo(int32_t AFrom, int32_t ATo) {
  if (AFrom <= 0 && ATo >= FPieceTable->Paragraphs()->Count() - 1) {
    FPieceTable->Tables()->ForEach([](TdxTable* ATable) { ATable->ResetCachedLayoutInfo(); });
    return;
  }
  FCellTree.Root()->ResetCachedTableLayoutInfo(AFrom, ATo);
}

void TdxTableCellsManager::OnParagraphInserted(TdxCustomPieceTable*, int32_t, int32_t AParagraphIndex,
                                               int32_t, const TdxTableCell* ACell, bool AIsParagraphMerged,
                                               int32_t, int32_t) {
  int32_t paragraphIndex = AIsParagraphMerged ? AParagraphIndex - 1 : AParagraphIndex;
  std::vector<TdxTableCell*> path;
  if (ACell != nullptr) {
    // A paragraph put back after the cell's last one (undoing the deletion of a cell's closing
    // paragraphs) extends the cell at its end, behind any table nested at the end.
    paragraphIndex =
        std::max(std::min(paragraphIndex, ACell->EndParagraphIndex() + 1), ACell->StartParagraphIndex());
    // The cells are the tree's own; the notification only names them.
    for (auto* cell = const_cast<TdxTableCell*>(ACell); cell != nullptr; cell = cell->Table()->ParentCell())
      path.push_back(cell);
    std::reverse(path.begin(), path.end());
  }
  FCellTree.OnParagraphInserted(paragraphIndex, path);
}

void TdxTableCellsManager::OnParagraphRemoved(TdxCustomPieceTable*, int32_t, int32_t AParagraphIndex, int32_t,
                                              int32_t) {
  FCellTree.OnParagraphRemove(AParagraphIndex);
}

void TdxTableCellsManager::OnParagraphMerged(TdxCustomPieceTable*, int32_t, int32_t AParagraphIndex, int32_t,
                                             int32_t) {
  FCellTree.OnParagraphRemove(AParagraphIndex - 1);
}

// Creating a table over paragraphs

TdxCreateTableHistoryItem::TdxCreateTableHistoryItem(TdxPieceTable* APieceTable, int32_t AFirstParagraphIndex,
                                                     int32_t ARowCount, int32_t ACellCount)
    : TdxRichEditHistoryItem(APieceTable),
      FFirstParagraphIndex(AFirstParagraphIndex),
      FRowCount(ARowCount),
      FCellCount(ACellCount) {}

TdxCreateTableHistoryItem::~TdxCreateTableHistoryItem() {
  if (FOwnTable) delete FTable;
}

TdxPieceTable* TdxCreateTableHistoryItem::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
}

void TdxCreateTableHistoryItem::Execute() {
  FTable = PieceTable()->TableCellsManager()->CreateTableCore(FFirstParagraphIndex, FRowCount, FCellCount);
  FOwnTable = false;
}

void TdxCreateTableHistoryItem::RedoCore() {
  PieceTable()->TableCellsManager()->InsertTable(FTable);
  FOwnTable = false;
}

void TdxCreateTableHistoryItem::UndoCore() {
  PieceTable()->TableCellsManager()->RemoveTable(FTable);
  FOwnTable = true;
}

// Deleting a table

TdxDeleteTableHistoryItem::TdxDeleteTableHistoryItem(TdxPieceTable* APieceTable, TdxTable* ADeletedTable)
    : TdxRichEditHistoryItem(APieceTable), FDeletedTable(ADeletedTable) {}

TdxDeleteTableHistoryItem::~TdxDeleteTableHistoryItem() {
  if (FOwnDeletedTable) delete FDeletedTable;
}

TdxPieceTable* TdxDeleteTableHistoryItem::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
}

void TdxDeleteTableHistoryItem::RedoCore() {
  PieceTable()->TableCellsManager()->RemoveTable(FDeletedTable);
  FOwnDeletedTable = true;
}

void TdxDeleteTableHistoryItem::UndoCore() {
  PieceTable()->TableCellsManager()->InsertTable(FDeletedTable);
  FOwnDeletedTable = false;
}

// Paragraphs into a row

TdxConvertParagraphsIntoTableRowHistoryItem::TdxConvertParagraphsIntoTableRowHistoryItem(
    TdxPieceTable* APieceTable, TdxTableRow* ARow, int32_t AParagraphIndex, int32_t AParagraphCount)
    : TdxRichEditHistoryItem(APieceTable),
      FParagraphIndex(AParagraphIndex),
      FParagraphCount(AParagraphCount),
      FRow(ARow) {}

TdxPieceTable* TdxConvertParagraphsIntoTableRowHistoryItem::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
}

void TdxConvertParagraphsIntoTableRowHistoryItem::Execute() {
  FNewCells.clear();
  for (int32_t i = 0; i < FParagraphCount; ++i) FNewCells.push_back(std::make_unique<TdxTableCell>(FRow));
  RedoCore();
}

void TdxConvertParagraphsIntoTableRowHistoryItem::RedoCore() {
  TdxTableCellsManager& manager = *PieceTable()->TableCellsManager();
  for (size_t i = 0; i < FNewCells.size(); ++i) {
    TdxTableCell* cell = FNewCells[i].get();
    FRow->Cells()->AddInternal(std::move(FNewCells[i]));
    manager.InitializeTableCell(cell, FParagraphIndex + static_cast<int32_t>(i),
                                FParagraphIndex + static_cast<int32_t>(i));
  }
  FNewCells.clear();
  TdxTableCachedFormattingResetter{FRow->Table()}.ResetFromRow(FRow->IndexInTable());
}

void TdxConvertParagraphsIntoTableRowHistoryItem::UndoCore() {
  // Only the cells this item appended leave the row: a row that had cells before keeps them.
  FNewCells.clear();
  TdxTableCellsManager& manager = *PieceTable()->TableCellsManager();
  TdxTableCellCollection& cells = *FRow->Cells();
  const int32_t first = std::max(cells.Count() - FParagraphCount, 0);
  for (int32_t i = cells.Count() - 1; i >= first; --i) {
    TdxTableCell* cell = cells.Items(i);
    manager.RemoveTableCell(cell);
    FNewCells.insert(FNewCells.begin(), cells.ExtractInternal(cell));
  }
  TdxTableCachedFormattingResetter{FRow->Table()}.ResetFromRow(FRow->IndexInTable());
}

// Cell ranges

TdxChangeCellParagraphIndexCoreHistoryItem::TdxChangeCellParagraphIndexCoreHistoryItem(
    TdxPieceTable* APieceTable, TdxTableCell* ACell, int32_t AParagraphIndex)
    : TdxRichEditHistoryItem(APieceTable),
      FParagraphIndex(AParagraphIndex),
      FTableCellIndex(ACell->IndexInRow()),
      FTableRowIndex(ACell->RowIndex()),
      FTableIndex(ACell->Table()->Index()) {}

TdxPieceTable* TdxChangeCellParagraphIndexCoreHistoryItem::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
}

TdxTableCell* TdxChangeCellParagraphIndexCoreHistoryItem::GetCell() const {
  return PieceTable()
      ->Tables()
      ->GetTable(FTableIndex)
      ->Rows()
      ->Items(FTableRowIndex)
      ->Cells()
      ->Items(FTableCellIndex);
}
