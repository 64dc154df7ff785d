#include "richedit/layout/HorizontalPositionController.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/BoxBase.h"
#include "richedit/model/Column.h"
#include "richedit/model/Row.h"

TdxTextArea TdxTextArea::Union(const TdxTextArea& AInterval1, const TdxTextArea& AInterval2) {
  return TdxTextArea(std::min(AInterval1.Start, AInterval2.Start), std::max(AInterval1.End, AInterval2.End));
}

std::vector<TdxTextArea> TdxTextArea::Subtract(const TdxTextArea& AInterval) const {
  TdxTextAreaCollectionEx pieces;
  if (!IntersectsWithExcludingBounds(AInterval)) {
    pieces.Add(*this);
  } else if (AInterval.Contains(*this)) {
    // nothing of this area is left
  } else if (Contains(AInterval)) {
    if (AInterval.Start != Start) pieces.Add(TdxTextArea(Start, AInterval.Start));
    if (AInterval.End != End) pieces.Add(TdxTextArea(AInterval.End, End));
  } else if (Start >= AInterval.Start) {
    if (AInterval.End != End) pieces.Add(TdxTextArea(AInterval.End, End));
  } else if (AInterval.Start != Start) {
    pieces.Add(TdxTextArea(Start, AInterval.Start));
  }
  return pieces.DetachList();
}

String TdxTextArea::ToString() const { return platform::Format(u"[%d - %d]", {Start, End}); }

const TdxTextArea& TdxTextAreaCollectionEx::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw platform::ArgumentOutOfRangeException(u"Index");
  return FInnerList[static_cast<size_t>(AIndex)];
}

bool TdxTextAreaCollectionEx::Contains(const TdxTextArea& AInterval) const {
  return std::any_of(FInnerList.begin(), FInnerList.end(), [&](const TdxTextArea& AItem) {
    return AItem == AInterval || AItem.Contains(AInterval);
  });
}

int32_t TdxTextAreaCollectionEx::AddCore(const TdxTextArea& AInterval) {
  if (Contains(AInterval)) return Count() - 1;
  TdxTextArea grown = AInterval;
  std::vector<TdxTextArea> reached;
  for (const TdxTextArea& item : FInnerList) {
    if (!item.IntersectsWith(grown)) continue;
    reached.push_back(item);
    grown = TdxTextArea::Union(item, grown);
  }
  RemoveAreas(reached);
  if (grown.GetWidth() > 0) FInnerList.push_back(grown);
  return Count() - 1;
}

bool TdxTextAreaCollectionEx::Remove(const TdxTextArea& AInterval) {
  auto equal = std::find(FInnerList.begin(), FInnerList.end(), AInterval);
  if (equal != FInnerList.end()) {
    FInnerList.erase(equal);
    return true;
  }
  std::vector<TdxTextArea> cut;
  std::vector<TdxTextArea> pieces;
  for (const TdxTextArea& item : FInnerList) {
    if (!item.IntersectsWithExcludingBounds(AInterval)) continue;
    cut.push_back(item);
    std::vector<TdxTextArea> left = item.Subtract(AInterval);
    pieces.insert(pieces.end(), left.begin(), left.end());
  }
  RemoveAreas(cut);
  AddAreas(pieces);
  return true;
}

void TdxTextAreaCollectionEx::RemoveAreas(const std::vector<TdxTextArea>& AList) {
  for (const TdxTextArea& area : AList) {
    auto found = std::find(FInnerList.begin(), FInnerList.end(), area);
    if (found != FInnerList.end()) FInnerList.erase(found);
  }
}

void TdxTextAreaCollectionEx::AddAreas(const std::vector<TdxTextArea>& AList) {
  FInnerList.insert(FInnerList.end(), AList.begin(), AList.end());
}

void TdxTextAreaCollectionEx::Sort() {
  const TdxTextArea::TdxTextAreaStartComparer comparer;
  std::sort(FInnerList.begin(), FInnerList.end(),
            [&](const TdxTextArea& A, const TdxTextArea& B) { return comparer.Compare(A, B) < 0; });
}

std::vector<TdxTextArea> TdxTextAreaCollectionEx::DetachList() {
  std::vector<TdxTextArea> result;
  result.swap(FInnerList);
  return result;
}

// The base controller.

int32_t TdxCurrentHorizontalPositionController::IncrementCurrentHorizontalPosition(int32_t ADelta) {
  FCurrentHorizontalPosition += ADelta;
  return FCurrentHorizontalPosition;
}

int32_t TdxCurrentHorizontalPositionController::RollbackCurrentHorizontalPosition(int32_t APosition) {
  FCurrentHorizontalPosition = APosition;
  return FCurrentHorizontalPosition;
}

void TdxCurrentHorizontalPositionController::SetCurrentRowInitialHorizontalPosition() {
  FCurrentHorizontalPosition = FRowsController->ParagraphLeft() + FRowsController->CurrentRowIndent();
}

void TdxCurrentHorizontalPositionController::OnCurrentRowHeightChanged(bool) {}

TRect TdxCurrentHorizontalPositionController::CalculateBoxBounds(const TdxBoxInfo& ABoxInfo) {
  return TRect{FCurrentHorizontalPosition, 0, FCurrentHorizontalPosition + ABoxInfo.Size.cx,
               ABoxInfo.Size.cy};
}

TdxCanFitCurrentRowToColumnResult TdxCurrentHorizontalPositionController::CanFitCurrentRowToColumn(
    int32_t ANewRowHeight) {
  TdxRow* row = FRowsController->CurrentRow();
  return FRowsController->TablesController()->CanFitRowToColumn(row->Bounds().Top + ANewRowHeight,
                                                                FRowsController->CurrentColumn());
}

bool TdxCurrentHorizontalPositionController::CanFitBoxToCurrentRow(const TSize& ABoxSize) {
  return static_cast<int64_t>(FCurrentHorizontalPosition) + ABoxSize.cx <=
             FRowsController->CurrentRow()->Bounds().Right ||
         FRowsController->SuppressHorizontalOverfull();
}

bool TdxCurrentHorizontalPositionController::CanFitNumberingListBoxToCurrentRow(const TSize&) { return true; }

int32_t TdxCurrentHorizontalPositionController::GetMaxBoxWidth() {
  if (FRowsController->SuppressHorizontalOverfull()) return MaxBoxWidth;
  return std::max(1, FRowsController->CurrentRow()->Bounds().Right - FCurrentHorizontalPosition);
}

void TdxCurrentHorizontalPositionController::SetCurrentHorizontalPosition(int32_t APosition) {
  FCurrentHorizontalPosition = APosition;
}

void TdxCurrentHorizontalPositionController::OnCurrentRowFinished() {}

int32_t TdxCurrentHorizontalPositionController::MoveCurrentRowDownToFitTable(int32_t, int32_t ATableTop) {
  return ATableTop;
}

TRect TdxCurrentHorizontalPositionController::GetBoxBounds(const TdxBoxBase& ABox) { return ABox.Bounds(); }

TdxTextArea TdxCurrentHorizontalPositionController::GetTextAreaForTable() {
  const TRect& bounds = FRowsController->CurrentColumn()->Bounds();
  return TdxTextArea(bounds.Left, bounds.Right);
}
