#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Geometry.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"

class TdxFloatingObjectAnchorRun;
class TdxFloatingObjectAnchorRunMovedHistoryItem;
class TdxPieceTable;

// What the editing control's hit testing found under a point of the control, as far as a drop of
// a floating object needs it. Points and bounds are layout units.
struct TdxFloatingObjectDropHitTestResult {
  // The details levels of a layout position that a drop uses.
  static constexpr int32_t ColumnLevel = 2;
  static constexpr int32_t TableCellLevel = 4;
  static constexpr int32_t RowLevel = 5;

  // The deepest level the result is valid to; -1 for a result that found nothing.
  int32_t DetailsLevel = -1;
  int32_t PageIndex = -1;
  TPoint LogicalPoint;
  TRect PageBounds;
  TRect PageClientBounds;
  TRect ColumnBounds;
  bool HasTableCell = false;
  TRect TableCellBounds;
  // The log position of the first character of the hit row.
  int32_t RowFirstLogPosition = 0;

  bool IsValid(int32_t ALevel) const { return DetailsLevel >= ALevel; }
};

// The frame an offset of a floating object is measured in: the hit page and column, or the hit
// table cell for all three.
struct TdxFloatingObjectDropPlacement {
  TRect PageBounds;
  TRect PageClientBounds;
  TRect ColumnBounds;
  TRect OriginalColumnBounds;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
};

// The editing control's side of a drop: its hit testing, its formatted pages and its position
// calculators. The model computes the new anchor and offsets from what this answers; log
// positions are those of the dragged object's piece table.
class IdxFloatingObjectDropHitTester {
 public:
  virtual ~IdxFloatingObjectDropHitTester() = default;
  // The hit test of a point of the control down to ADetailsLevel; none when nothing is hit.
  virtual std::optional<TdxFloatingObjectDropHitTestResult> HitTest(const TPoint& APhysicalPoint,
                                                                    int32_t ADetailsLevel) = 0;
  virtual int32_t PageCount() = 0;
  // The index of the page whose content holds the log position; PageCount() past the last page.
  virtual int32_t FindPageIndex(int32_t ALogPosition) = 0;
  // The log position of the last character of a page.
  virtual int32_t PageLastLogPosition(int32_t APageIndex) = 0;
  // The row that shows the log position, looked for on APreferredPage first: its page and bounds,
  // or false when the position is not formatted.
  virtual bool FindRow(int32_t ALogPosition, int32_t APreferredPage, int32_t& APageIndex,
                       TRect& ARowBounds) = 0;
  // The offsets that place an object's corner at X (or Y) relative to the frame of the type; layout
  // units.
  virtual int32_t CalculateFloatingObjectOffsetX(TdxRichEditShapeRelativeHorizontalPosition AType, int32_t X,
                                                 const TdxFloatingObjectDropPlacement& APlacement) = 0;
  virtual int32_t CalculateFloatingObjectOffsetY(TdxRichEditShapeRelativeVerticalPosition AType, int32_t Y,
                                                 const TdxFloatingObjectDropPlacement& APlacement) = 0;
};

// Finishes a drag or resize of a floating object with the mouse: the anchor moves to the text
// position under the point where the object's top-left corner was dropped, and the offsets change
// so that the object stays where it was dropped. One drop is one undo step.
class TdxFloatingObjectLayoutModifier {
 public:
  TdxFloatingObjectLayoutModifier(IdxFloatingObjectDropHitTester* AControl,
                                  int32_t AFloatingObjectAnchorRunIndex, TdxFloatingObjectAnchorRun* ARun);
  virtual ~TdxFloatingObjectLayoutModifier();

  IdxFloatingObjectDropHitTester* Control() const { return FControl; }
  TdxFloatingObjectAnchorRun* AnchorRun() const { return FRun; }
  TPoint CurrentTopLeftCorner() const { return FCurrentTopLeftCorner; }
  void SetCurrentTopLeftCorner(const TPoint& AValue) { FCurrentTopLeftCorner = AValue; }
  TPoint OldTopLeftCorner() const { return FOldTopLeftCorner; }
  void SetOldTopLeftCorner(const TPoint& AValue) { FOldTopLeftCorner = AValue; }
  int32_t MinAffectedRunIndex() const { return FMinAffectedRunIndex; }
  void SetMinAffectedRunIndex(int32_t AValue) { FMinAffectedRunIndex = AValue; }
  const TdxFloatingObjectDropHitTestResult* CurrentHitTestResult() const {
    return FCurrentHitTestResult ? &*FCurrentHitTestResult : nullptr;
  }

  // Applies the drop at a point of the control (where the object's top-left corner lands); the
  // document update it opens is closed on every way out.
  void Commit(const TPoint& APhysicalPoint);

 protected:
  virtual void ApplyAtPosition(const TPoint& APhysicalPoint);
  virtual bool ResetHorizontalAlignment();
  virtual bool ResetVerticalAlignment(int32_t ALogPosition);

 private:
  TdxPieceTable* PieceTable() const;
  TdxFloatingObjectProperties* Properties() const;
  int32_t ToModelUnits(int32_t AValue) const;
  void ApplyBatchChangesToParagraphs(int32_t AFirstParagraphIndex, int32_t ALastParagraphIndex);
  int32_t CalculateLogPosition(const TPoint& APhysicalPoint, int32_t ADetailsLevel);
  bool IsLogPositionOnPage(int32_t APageIndex, int32_t ALogPosition);
  int32_t GetPageStartLogPosition(int32_t APageIndex);
  bool TryMoveAnchor(int32_t ALogPosition);
  // Takes the item when the move is made; a refused move leaves it to be freed unrecorded.
  bool MoveAnchorAndApplyOffsets(std::unique_ptr<TdxFloatingObjectAnchorRunMovedHistoryItem>& AItem,
                                 int32_t ALogPosition);
  bool ApplyOffsetsWithoutMove(int32_t ALogPosition);
  TdxFloatingObjectAnchorRunMovedHistoryItem& ExecuteAnchorMove(
      std::unique_ptr<TdxFloatingObjectAnchorRunMovedHistoryItem> AItem);
  // The top of the row that shows the position on the hit page, or none.
  std::optional<int32_t> RowTopOnHitPage(int32_t ALogPosition);
  TdxFloatingObjectDropPlacement FillPlacementInfo(int32_t AOriginX, int32_t AOriginY) const;

  IdxFloatingObjectDropHitTester* FControl;  // not owned
  TdxFloatingObjectAnchorRun* FRun;          // not owned
  int32_t FFloatingObjectAnchorRunIndex;
  std::optional<TdxFloatingObjectDropHitTestResult> FCurrentHitTestResult;
  TPoint FCurrentTopLeftCorner;
  TPoint FOldTopLeftCorner;
  int32_t FMinAffectedRunIndex = 0;
};
