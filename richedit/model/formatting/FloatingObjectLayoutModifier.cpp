/*
 * Drops a floating object at a point by moving its anchor run to a suitable text position and
 * rewriting its offsets. Commit takes the run out of the layout and back in, then ApplyAtPosition
 * finds a position and TryMoveAnchor either moves the anchor or just shifts the offsets.
 * CalculateLogPosition stores the hit test result that the row, alignment and placement steps read
 * later, so it has to run before them. Distances are worked out in layout units and pass through
 * ToModelUnits before they are stored in the properties.
 */
#include "richedit/model/formatting/FloatingObjectLayoutModifier.h"

#include <algorithm>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/FloatingObjectModifiers.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxFloatingObjectLayoutModifier::TdxFloatingObjectLayoutModifier(IdxFloatingObjectDropHitTester* AControl,
                                                                 int32_t AFloatingObjectAnchorRunIndex,
                                                                 TdxFloatingObjectAnchorRun* ARun)
    : FControl(AControl), FRun(ARun), FFloatingObjectAnchorRunIndex(AFloatingObjectAnchorRunIndex) {
  // The other methods use both pointers without a check, so null is refused here.
  if (AControl == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"AControl", String(u"nil"));
  if (ARun == nullptr) TdxRichEditExceptions::ThrowArgumentException(u"ARun", String(u"nil"));
}

TdxFloatingObjectLayoutModifier::~TdxFloatingObjectLayoutModifier() = default;

// The cast is unchecked: the run has to belong to a TdxPieceTable.
TdxPieceTable* TdxFloatingObjectLayoutModifier::PieceTable() const {
  return static_cast<TdxPieceTable*>(FRun->PieceTable());
}

TdxFloatingObjectProperties* TdxFloatingObjectLayoutModifier::Properties() const {
  return FRun->FloatingObjectProperties();
}

int32_t TdxFloatingObjectLayoutModifier::ToModelUnits(int32_t AValue) const {
  return PieceTable()->DocumentModel()->ToDocumentLayoutUnitConverter()->ToModelUnits(AValue);
}

// Covers whole paragraphs, from the first run of the first to the last run of the last, with the
// change actions the run itself names. Both indexes must be those of existing paragraphs.
void TdxFloatingObjectLayoutModifier::ApplyBatchChangesToParagraphs(int32_t AFirstParagraphIndex,
                                                                    int32_t ALastParagraphIndex) {
  TdxPieceTable* pieceTable = PieceTable();
  const int32_t first = pieceTable->Paragraphs()->GetItem(AFirstParagraphIndex)->FirstRunIndex();
  const int32_t last = pieceTable->Paragraphs()->GetItem(ALastParagraphIndex)->LastRunIndex();
  pieceTable->ApplyChangesCore(FRun->GetBatchUpdateChangeActions(), first, last);
}

void TdxFloatingObjectLayoutModifier::Commit(const TPoint& APhysicalPoint) {
  TdxCustomDocumentModel* model = PieceTable()->DocumentModel();
  // Out of the layout and back in: the paragraph is formatted again without the object's old
  // place, whatever the drop does.
  model->RunInUpdate([&] {
    const int32_t paragraph = FRun->Paragraph()->Index();
    FRun->SetExcludeFromLayout(true);
    ApplyBatchChangesToParagraphs(paragraph, paragraph);
  });
  model->RunInUpdate([&] {
    // Read again, since this is a separate update from the one above.
    const int32_t paragraph = FRun->Paragraph()->Index();
    FRun->SetExcludeFromLayout(false);
    ApplyBatchChangesToParagraphs(paragraph, paragraph);
    // The anchor move and the property changes share one history transaction, while the two
    // changes of the exclude flag stand outside it.
    TdxHistoryTransaction::Run(model->History(), [&] { ApplyAtPosition(APhysicalPoint); });
  });
}

// When the position found is refused, for example because it falls on a field result end run, the
// next one gets a single try. If that fails too, the anchor stays where it is.
void TdxFloatingObjectLayoutModifier::ApplyAtPosition(const TPoint& APhysicalPoint) {
  const int32_t position = CalculateLogPosition(APhysicalPoint, TdxFloatingObjectDropHitTestResult::RowLevel);
  if (!TryMoveAnchor(position) && position < PieceTable()->DocumentEndLogPosition())
    TryMoveAnchor(position + 1);
}

// Chooses where the anchor should go, in order of preference: the start of a paragraph on the hit
// page, the present anchor, the start of the page. If the hit row belongs to a paragraph that
// began on an earlier page, that paragraph is passed over and the next one starting on this page
// is taken. Without a valid row hit the answer is 0.
int32_t TdxFloatingObjectLayoutModifier::CalculateLogPosition(const TPoint& APhysicalPoint,
                                                              int32_t ADetailsLevel) {
  // Kept in the field because the row lookup, the alignment resets and the placement all refer to
  // this hit.
  FCurrentHitTestResult = FControl->HitTest(APhysicalPoint, ADetailsLevel);
  if (!FCurrentHitTestResult || !FCurrentHitTestResult->IsValid(TdxFloatingObjectDropHitTestResult::RowLevel))
    return 0;
  TdxPieceTable* pieceTable = PieceTable();
  const int32_t page = FCurrentHitTestResult->PageIndex;
  // Positions from the control are held to the document's range before they are used to look up a
  // paragraph.
  const int32_t last = pieceTable->FindParagraphIndex(
      std::clamp(FControl->PageLastLogPosition(page), 0, pieceTable->DocumentEndLogPosition()));
  const int32_t first = pieceTable->FindParagraphIndex(
      std::clamp(FCurrentHitTestResult->RowFirstLogPosition, 0, pieceTable->DocumentEndLogPosition()));
  // The first paragraph that starts on the page from the hit row on.
  for (int32_t i = first; i == first || i <= last; ++i) {
    // The loop tries the first paragraph even if it lies after the last one, so the index is
    // checked against the count here.
    if (i >= pieceTable->Paragraphs()->Count()) break;
    const int32_t start = pieceTable->Paragraphs()->GetItem(i)->LogPosition();
    if (IsLogPositionOnPage(page, start)) return start;
  }
  // The index was given at construction and may be out of range, in which case the present anchor
  // is not considered.
  if (FFloatingObjectAnchorRunIndex >= 0 && FFloatingObjectAnchorRunIndex < pieceTable->Runs()->Count()) {
    const int32_t anchor = pieceTable->GetRunLogPosition(FFloatingObjectAnchorRunIndex);
    // The present anchor serves only if it is on the hit page and not below the hit row.
    if (IsLogPositionOnPage(page, anchor) && anchor <= FCurrentHitTestResult->RowFirstLogPosition)
      return anchor;
  }
  return GetPageStartLogPosition(page);
}

// A page index past the end counts as the last page: with three pages, a found index of 3 is read
// as 2. With no pages the answer is false.
bool TdxFloatingObjectLayoutModifier::IsLogPositionOnPage(int32_t APageIndex, int32_t ALogPosition) {
  const int32_t count = FControl->PageCount();
  if (count <= 0) return false;
  const int32_t found = std::min(FControl->FindPageIndex(ALogPosition), count - 1);
  return found == APageIndex;
}

// Derived from the page before: if that ends at position 499, this one starts at 500. The first
// page, and any page when the piece table is not the main one, gives 0.
int32_t TdxFloatingObjectLayoutModifier::GetPageStartLogPosition(int32_t APageIndex) {
  if (APageIndex <= 0 || !PieceTable()->IsMain()) return 0;
  return std::clamp(FControl->PageLastLogPosition(APageIndex - 1) + 1, 0,
                    PieceTable()->DocumentEndLogPosition());
}

// Returns false when the position is refused, which lets ApplyAtPosition try the next one. The
// checks that can refuse or avoid a move come before the history item is created.
bool TdxFloatingObjectLayoutModifier::TryMoveAnchor(int32_t ALogPosition) {
  TdxPieceTable* pieceTable = PieceTable();
  if (ALogPosition < 0 || ALogPosition > pieceTable->DocumentEndLogPosition()) return false;
  int32_t runIndex = -1;
  pieceTable->FindRunStartLogPosition(
      pieceTable->Paragraphs()->GetItem(pieceTable->FindParagraphIndex(ALogPosition)), ALogPosition,
      runIndex);
  // The index stays -1 if the lookup does not set it. An anchor is not placed at the end run of a
  // field result.
  if (runIndex < 0 || dynamic_cast<TdxFieldResultEndRun*>(pieceTable->Runs()->GetItem(runIndex)))
    return false;
  // The anchor already stands there, so only the object's offsets have to change.
  if (ALogPosition == pieceTable->GetRunLogPosition(FRun)) return ApplyOffsetsWithoutMove(ALogPosition);
  // A move that will be refused for want of a row on the hit page is refused before the target
  // run is split, so that it leaves the text as it was.
  if (!RowTopOnHitPage(ALogPosition)) return false;
  std::unique_ptr<TdxFloatingObjectAnchorRunMovedHistoryItem> item =
      TdxFloatingObjectAnchorMover(FRun).CreateAnchorMovedHistoryItem(ALogPosition);
  // No item means there is no move to carry out, and the drop is handled as a shift of the
  // offsets.
  if (!item) return ApplyOffsetsWithoutMove(ALogPosition);
  return MoveAnchorAndApplyOffsets(item, ALogPosition);
}

// Serves both as the test whether a position can take the anchor and as the source of the row's
// top. It is empty without a valid row hit.
std::optional<int32_t> TdxFloatingObjectLayoutModifier::RowTopOnHitPage(int32_t ALogPosition) {
  if (!FCurrentHitTestResult || !FCurrentHitTestResult->IsValid(TdxFloatingObjectDropHitTestResult::RowLevel))
    return std::nullopt;
  int32_t page = -1;
  TRect row;
  // A row on another page is refused, because its top cannot be set against a hit point on this
  // page.
  if (!FControl->FindRow(ALogPosition, FCurrentHitTestResult->PageIndex, page, row) ||
      page != FCurrentHitTestResult->PageIndex)
    return std::nullopt;
  return row.Top;
}

bool TdxFloatingObjectLayoutModifier::MoveAnchorAndApplyOffsets(
    std::unique_ptr<TdxFloatingObjectAnchorRunMovedHistoryItem>& AItem, int32_t ALogPosition) {
  // Read before the move, which shifts the runs and resets the layout that this row was found in.
  const std::optional<int32_t> rowTop = RowTopOnHitPage(ALogPosition);
  if (!rowTop) return false;
  // Each reset returns true when the axis had an alignment and has been dealt with. The offsets
  // below are written only for an axis that had none, so neither is set twice.
  const bool horizontalReset = ResetHorizontalAlignment();
  const bool verticalReset = ResetVerticalAlignment(ALogPosition);
  TdxFloatingObjectAnchorRunMovedHistoryItem& executed = ExecuteAnchorMove(std::move(AItem));
  // Needs the item after it has been executed, as it works on the place the anchor has left.
  TdxFloatingObjectAnchorMover(FRun).JoinRunsAtOldAnchor(executed);
  TdxFloatingObjectProperties* properties = Properties();
  const TPoint hit = FCurrentHitTestResult->LogicalPoint;
  if (!horizontalReset) {
    // The horizontal offset is worked out with the hit's X as origin, the vertical one below with
    // the top of the target row.
    const TdxFloatingObjectDropPlacement placement = FillPlacementInfo(hit.X, 0);
    properties->SetOffsetX(ToModelUnits(
        FControl->CalculateFloatingObjectOffsetX(properties->HorizontalPositionType(), hit.X, placement)));
  }
  if (!verticalReset) {
    const TdxFloatingObjectDropPlacement placement = FillPlacementInfo(0, *rowTop);
    properties->SetOffsetY(ToModelUnits(
        FControl->CalculateFloatingObjectOffsetY(properties->VerticalPositionType(), hit.Y, placement)));
  }
  return true;
}

// Hands the item to the document model and returns a reference to it, so the reference holds only
// as long as the model keeps the item.
TdxFloatingObjectAnchorRunMovedHistoryItem& TdxFloatingObjectLayoutModifier::ExecuteAnchorMove(
    std::unique_ptr<TdxFloatingObjectAnchorRunMovedHistoryItem> AItem) {
  TdxPieceTable* pieceTable = PieceTable();
  // Taken before the pointer is moved away, since AItem is empty after the next call.
  TdxFloatingObjectAnchorRunMovedHistoryItem& item = *AItem;
  pieceTable->DocumentModel()->AddAndExecuteHistoryItem(std::move(AItem));
  // Covers the old and the new place of the anchor and the runs between them, with one more run at
  // the end. Moving from run 12 to run 5 with FMinAffectedRunIndex at 9 gives 5 to 13, held to the
  // runs that exist.
  const int32_t from = std::max(0, std::min({FMinAffectedRunIndex, item.RunIndex(), item.NewRunIndex()}));
  const int32_t to =
      std::min(std::max(item.RunIndex(), item.NewRunIndex()) + 1, pieceTable->Runs()->Count() - 1);
  pieceTable->ApplyChangesCore(
      {TdxDocumentModelChangeAction::Redraw, TdxDocumentModelChangeAction::ResetPrimaryLayout}, from, to);
  // Follows the paragraph the anchor now belongs to, so the flag changes when a drop goes into a
  // table cell or out of one.
  Properties()->SetLayoutInTableCell(pieceTable->TableCellsManager()->IsInCell(item.NewParagraphIndex()));
  return item;
}

// Adds the distance between the old and the current top left corner to the stored offsets: from X
// 100 to X 160, ToModelUnits(60) is added. An axis that had an alignment already got its offset
// from the reset and is left out. This path does not refuse and returns true.
bool TdxFloatingObjectLayoutModifier::ApplyOffsetsWithoutMove(int32_t ALogPosition) {
  TdxFloatingObjectProperties* properties = Properties();
  if (!ResetHorizontalAlignment())
    properties->SetOffsetX(properties->OffsetX() +
                           ToModelUnits(FCurrentTopLeftCorner.X - FOldTopLeftCorner.X));
  if (!ResetVerticalAlignment(ALogPosition))
    properties->SetOffsetY(properties->OffsetY() +
                           ToModelUnits(FCurrentTopLeftCorner.Y - FOldTopLeftCorner.Y));
  const int32_t paragraph = FRun->Paragraph()->Index();
  // Starts one paragraph earlier, or at 0 when the anchor is in the first one.
  ApplyBatchChangesToParagraphs(std::max(0, paragraph - 1), paragraph);
  return true;
}

// Turns an alignment into an offset from the column and returns true, or returns false and changes
// nothing if there was none. With the corner at X 700 and the column's left edge at 500, the new
// offset is ToModelUnits(200).
bool TdxFloatingObjectLayoutModifier::ResetHorizontalAlignment() {
  TdxFloatingObjectProperties* properties = Properties();
  if (properties->HorizontalPositionAlignment() == TdxRichEditShapeHorizontalAlignment::None) return false;
  properties->SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::None);
  properties->SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Column);
  int32_t offset = 0;
  const TdxFloatingObjectDropHitTestResult* hit = CurrentHitTestResult();
  // Inside a table cell the cell's left edge is the reference, so it is tested before the column.
  // With neither hit the offset is 0.
  if (hit && hit->IsValid(TdxFloatingObjectDropHitTestResult::TableCellLevel) && hit->HasTableCell)
    offset = ToModelUnits(FCurrentTopLeftCorner.X - hit->TableCellBounds.Left);
  else if (hit && hit->IsValid(TdxFloatingObjectDropHitTestResult::ColumnLevel))
    offset = ToModelUnits(FCurrentTopLeftCorner.X - hit->ColumnBounds.Left);
  properties->SetOffsetX(offset);
  return true;
}

// The vertical counterpart, with the paragraph as reference. If the position has no row on the hit
// page, the alignment is still removed but the old offset stays.
bool TdxFloatingObjectLayoutModifier::ResetVerticalAlignment(int32_t ALogPosition) {
  TdxFloatingObjectProperties* properties = Properties();
  if (properties->VerticalPositionAlignment() == TdxRichEditShapeVerticalAlignment::None) return false;
  properties->SetVerticalPositionAlignment(TdxRichEditShapeVerticalAlignment::None);
  // Set before the offset is computed, because the calculation below reads the position type back
  // from the properties.
  properties->SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  if (const std::optional<int32_t> rowTop = RowTopOnHitPage(ALogPosition)) {
    const TdxFloatingObjectDropPlacement placement = FillPlacementInfo(0, *rowTop);
    properties->SetOffsetY(ToModelUnits(FControl->CalculateFloatingObjectOffsetY(
        properties->VerticalPositionType(), FCurrentHitTestResult->LogicalPoint.Y, placement)));
  }
  return true;
}

// Gathers the bounds that the control's offset calculations start from. Without a hit the bounds
// keep their initial values and just the origins are filled in.
TdxFloatingObjectDropPlacement TdxFloatingObjectLayoutModifier::FillPlacementInfo(int32_t AOriginX,
                                                                                  int32_t AOriginY) const {
  TdxFloatingObjectDropPlacement placement;
  const TdxFloatingObjectDropHitTestResult* hit = CurrentHitTestResult();
  if (hit && hit->IsValid(TdxFloatingObjectDropHitTestResult::TableCellLevel) && hit->HasTableCell) {
    // In a table cell, the cell stands in for the page, its client area and the column, so offsets
    // relative to any of them are measured from the cell.
    placement.PageBounds = placement.PageClientBounds = placement.ColumnBounds = hit->TableCellBounds;
  } else if (hit) {
    placement.PageBounds = hit->PageBounds;
    placement.PageClientBounds = hit->PageClientBounds;
    placement.ColumnBounds = hit->ColumnBounds;
  }
  placement.OriginalColumnBounds = placement.ColumnBounds;
  placement.OriginX = AOriginX;
  placement.OriginY = AOriginY;
  return placement;
}
