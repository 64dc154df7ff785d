/*
 * Keeps the floating objects of a sheet (pictures, shapes, comments), works out their pixel bounds
 * from anchors on cells, and saves, loads and undoes them. The calculator turns anchors into
 * bounds and back, allowing for rotation, so code that must hold an object in place takes its
 * bounds, changes something and calls UpdateAnchors. Setters report through Changed, which
 * collects changes while BeginUpdate is in force; BeginChanging adds an undo record around that.
 * The sheet's list owns the objects in order and keeps an index of comments by cell. Undo commands
 * find objects by list position and restore them from stream records.
 */
#include "spreadsheet/model/SpreadSheetContainers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/TableItems.h"

using CC = TdxSpreadSheetContainerChange;
using AT = TdxSpreadSheetContainerAnchorType;
using CR = TdxSpreadSheetContainerRestriction;

namespace {

// Written after the anchor type in each container record and handed to DoLoadFromStream on
// reading.
constexpr uint16_t kRecordVersion = 1;

// Gives the history only when a command can be added right now. Callers take null to mean that the
// change goes ahead unrecorded.
TdxSpreadSheetHistory* AcceptingHistory(TdxSpreadSheetTableView* AView) {
  if (AView == nullptr || AView->SpreadSheet() == nullptr) return nullptr;
  TdxSpreadSheetHistory* history = AView->GetHistory();
  return history != nullptr && history->CanAddCommand() ? history : nullptr;
}

TRect Normalized(const TRect& R) {
  return TRect{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
               std::max(R.Top, R.Bottom)};
}

using platform::SaturateToInt32;

[[noreturn]] void RaiseInvalidAnchorCell(const TdxSpreadSheetCell* ACell) {
  throw EdxSpreadSheetError(platform::Format(platform::GetResourceString(sdxErrorInvalidAnchorCell),
                                             {TdxSpreadSheetCellHelper::EncodeRefAsString(ACell)}));
}

}  // namespace

// --- TdxSpreadSheetCellHelper ------------------------------------------------------------------

int64_t TdxSpreadSheetCellHelper::EncodeRef(const TdxSpreadSheetCell* ACell) {
  return ACell == nullptr ? NoCell : EncodeRef(ACell->RowIndex(), ACell->ColumnIndex());
}

// The row goes in the high 32 bits and the column in the low ones, so row 2, column 3 is
// 0x0000000200000003. For cells on the grid, comparing two keys therefore compares rows first and
// columns second, which the comment index relies on for its order. The column passes through an
// unsigned type so that a negative value cannot spill its sign into the row.
int64_t TdxSpreadSheetCellHelper::EncodeRef(int32_t ARow, int32_t AColumn) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(ARow)) << 32) |
                              static_cast<uint32_t>(AColumn));
}

void TdxSpreadSheetCellHelper::DecodeRef(int64_t ARef, int32_t& ARow, int32_t& AColumn) {
  ARow = static_cast<int32_t>(static_cast<uint64_t>(ARef) >> 32);
  AColumn = static_cast<int32_t>(static_cast<uint64_t>(ARef) & 0xFFFFFFFFu);
}

String TdxSpreadSheetCellHelper::EncodeRefAsString(const TdxSpreadSheetCell* ACell) {
  if (ACell == nullptr) return String();
  const TdxSpreadSheetTableView* view = ACell->View();
  // Row indices count from 0 and the text from 1, so row index 4 is shown as 5.
  return (view != nullptr ? view->Caption() : String()) + u"." +
         dxSpreadSheetColumnName(ACell->ColumnIndex()) + platform::IntToStr(ACell->RowIndex() + 1);
}

TdxSpreadSheetCell* TdxSpreadSheetCellHelper::GetCell(int32_t ARow, int32_t AColumn,
                                                      TdxSpreadSheetTableView* AView) {
  if (AView == nullptr || ARow < 0 || AColumn < 0 || ARow > dxSpreadSheetMaxRowIndex ||
      AColumn > dxSpreadSheetMaxColumnIndex)
    return nullptr;
  return AView->CreateCell(ARow, AColumn);
}

// Writes column before row, both relative to the anchor position: with the anchor at column 2, row
// 5, a cell at column 4, row 9 is written as 2 and 4. A missing cell is a pair of -1, which
// ReadRef leaves unshifted.
void TdxSpreadSheetCellHelper::WriteRef(TcxWriter& AWriter, const TdxSpreadSheetCell* ACell,
                                        int32_t AAnchorColumn, int32_t AAnchorRow) {
  if (ACell == nullptr) {
    AWriter.WriteInteger(-1);
    AWriter.WriteInteger(-1);
    return;
  }
  AWriter.WriteInteger(ACell->ColumnIndex() - AAnchorColumn);
  AWriter.WriteInteger(ACell->RowIndex() - AAnchorRow);
}

TdxSpreadSheetCell* TdxSpreadSheetCellHelper::ReadRef(TcxReader& AReader, TdxSpreadSheetTableView* AView,
                                                      int32_t AAnchorColumn, int32_t AAnchorRow) {
  int64_t column = AReader.ReadInteger();
  int64_t row = AReader.ReadInteger();
  // Only non-negative values are moved by the anchor, so the -1 of a missing cell stays negative
  // and CellAt answers null. The sums are made in 64 bits, so a large stored value cannot wrap
  // round to a valid index before the range is tested.
  if (column >= 0) column += AAnchorColumn;
  if (row >= 0) row += AAnchorRow;
  return CellAt(row, column, AView);
}

TdxSpreadSheetCell* TdxSpreadSheetCellHelper::CellAt(int64_t ARow, int64_t AColumn,
                                                     TdxSpreadSheetTableView* AView) {
  // A position off the grid is no cell: the record came from elsewhere.
  if (AColumn < 0 || ARow < 0 || AColumn > dxSpreadSheetMaxColumnIndex || ARow > dxSpreadSheetMaxRowIndex)
    return nullptr;
  return GetCell(static_cast<int32_t>(ARow), static_cast<int32_t>(AColumn), AView);
}

// --- anchor point and transform ----------------------------------------------------------------

void TdxSpreadSheetContainerAnchorPoint::SetCell(TdxSpreadSheetCell* AValue) {
  // A cell of another sheet is refused before anything is stored, so the point keeps its old cell
  // when this throws. Null is accepted and detaches the point.
  if (AValue != nullptr && AValue->View() != FOwner->Parent()) RaiseInvalidAnchorCell(AValue);
  if (AValue == FCell) return;
  FCell = AValue;
  Changed();
}

void TdxSpreadSheetContainerAnchorPoint::SetOffset(const TPoint& AValue) {
  if (AValue.X == FOffset.X && AValue.Y == FOffset.Y) return;
  FOffset = AValue;
  Changed();
}

// Moving an anchor moves the object, so both changes are reported together.
void TdxSpreadSheetContainerAnchorPoint::Changed() { FOwner->Changed({CC::ccAnchors, CC::ccPosition}); }

// Works between objects of one sheet, or with points that have no cell, because SetCell throws for
// a cell of another sheet. AssignContent is the way to copy across sheets.
void TdxSpreadSheetContainerAnchorPoint::Assign(const TdxSpreadSheetContainerAnchorPoint& ASource) {
  if (&ASource == this) return;
  SetCell(ASource.FCell);
  SetOffset(ASource.FOffset);
  FFixedToCell = ASource.FFixedToCell;
}

// The order of these fields is also the order in ReadRecord, and the two have to change together.
// With a base of 0, 0 the cell is stored by its plain column and row index.
void TdxSpreadSheetContainerAnchorPoint::SaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetCellHelper::WriteRef(AWriter, FCell, 0, 0);
  AWriter.WriteBoolean(FFixedToCell);
  AWriter.WriteInteger(FOffset.X);
  AWriter.WriteInteger(FOffset.Y);
}

void TdxSpreadSheetContainerAnchorPoint::LoadFromStream(TcxReader& AReader) {
  ApplyRecord(ReadRecord(AReader));
}

// Only reads and touches no state, so a stream that ends early throws while the point is still as
// it was. ApplyRecord does the changing afterwards.
TdxSpreadSheetContainerAnchorPoint::TRecord TdxSpreadSheetContainerAnchorPoint::ReadRecord(
    TcxReader& AReader) {
  TRecord record;
  record.Column = AReader.ReadInteger();
  record.Row = AReader.ReadInteger();
  record.FixedToCell = AReader.ReadBoolean();
  record.Offset.X = AReader.ReadInteger();
  record.Offset.Y = AReader.ReadInteger();
  return record;
}

void TdxSpreadSheetContainerAnchorPoint::ApplyRecord(const TRecord& ARecord) {
  // A position off the grid gives null here, which leaves the point without a cell instead of
  // failing the load.
  SetCell(TdxSpreadSheetCellHelper::CellAt(ARecord.Row, ARecord.Column, FOwner->Parent()));
  FFixedToCell = ARecord.FixedToCell;
  SetOffset(ARecord.Offset);
}

void TdxSpreadSheetContainerTransform::Changed() { FOwner->Changed({CC::ccTransform}); }

void TdxSpreadSheetContainerTransform::SetFlipHorizontally(bool AValue) {
  if (AValue == FFlipHorizontally) return;
  FFlipHorizontally = AValue;
  Changed();
}

void TdxSpreadSheetContainerTransform::SetFlipVertically(bool AValue) {
  if (AValue == FFlipVertically) return;
  FFlipVertically = AValue;
  Changed();
}

void TdxSpreadSheetContainerTransform::SetRotationAngle(double AValue) {
  // NaN and infinities are dropped, since the sine taken from the angle would make the bounds
  // meaningless.
  if (AValue == FRotationAngle || !std::isfinite(AValue)) return;
  // While updates are locked, as in Assign or a load, the angle is stored by itself, because the
  // anchors that belong to it are set by the caller.
  if (FOwner->IsUpdateLocked()) {
    FRotationAngle = AValue;
  } else {
    // The bounds are taken under the old angle and turned back into anchors under the new one, so
    // the occupied rectangle stays put. An object of 100 by 40 turned from 0 to 90 degrees still
    // covers 100 by 40, but its anchors now describe 40 by 100.
    const TRect bounds = FOwner->Calculator().CalculateBounds();
    FRotationAngle = AValue;
    FOwner->Calculator().UpdateAnchors(bounds);
  }
  Changed();
}

void TdxSpreadSheetContainerTransform::Assign(const TdxSpreadSheetContainerTransform& ASource) {
  if (&ASource == this) return;
  SetFlipHorizontally(ASource.FFlipHorizontally);
  SetFlipVertically(ASource.FFlipVertically);
  SetRotationAngle(ASource.FRotationAngle);
}

// DoLoadFromStream reads these three values itself, so a change of this layout has to be made
// there as well as in LoadFromStream.
void TdxSpreadSheetContainerTransform::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteBoolean(FFlipHorizontally);
  AWriter.WriteBoolean(FFlipVertically);
  AWriter.WriteDouble(FRotationAngle);
}

void TdxSpreadSheetContainerTransform::LoadFromStream(TcxReader& AReader) {
  // All three values are read before the first setter runs, so a short record changes nothing.
  const bool flipH = AReader.ReadBoolean();
  const bool flipV = AReader.ReadBoolean();
  const double angle = AReader.ReadDouble();
  SetFlipHorizontally(flipH);
  SetFlipVertically(flipV);
  SetRotationAngle(angle);
}

// --- calculator --------------------------------------------------------------------------------

TRect TdxSpreadSheetContainerCalculator::CellBounds(TdxSpreadSheetTableView* AView, int32_t ARow,
                                                    int32_t AColumn) {
  // The left edge is the total size of the columns before this one. Index 0 is handled apart
  // because it has none before it and the range would end at -1. The size is added in 64 bits and
  // held to the 32-bit range, so cells far out do not wrap to negative positions.
  TdxSpreadSheetTableColumns& columns = AView->Columns();
  TdxSpreadSheetTableRows& rows = AView->Rows();
  const int32_t left = AColumn > 0 ? columns.GetDistance(0, AColumn - 1) : 0;
  const int32_t top = ARow > 0 ? rows.GetDistance(0, ARow - 1) : 0;
  return TRect{left, top, SaturateToInt32(static_cast<int64_t>(left) + columns.GetItemSize(AColumn)),
               SaturateToInt32(static_cast<int64_t>(top) + rows.GetItemSize(ARow))};
}

// Finds the column or row that covers a pixel position. With a default size of 20 and a single
// item of size 50 at index 3, position 70 lies past the gap of 60 and inside the item, giving 3;
// position 130 lies 20 past its end at 110, giving 4 + 20 / 20 = 5. A position right on a border
// belongs to the item after it, and positions of zero or less give 0.
int32_t TdxSpreadSheetContainerCalculator::IndexAt(TdxSpreadSheetTableView* AView, bool AColumns,
                                                   int32_t APosition) {
  TdxSpreadSheetTableItems& items = AColumns ? static_cast<TdxSpreadSheetTableItems&>(AView->Columns())
                                             : static_cast<TdxSpreadSheetTableItems&>(AView->Rows());
  const int32_t maxIndex = items.GetMaxItemIndex();
  // At least 1, because it is used as a divisor below.
  const int64_t defaultSize = std::max(items.DefaultSize(), 1);
  if (APosition <= 0) return 0;
  int64_t position = 0;
  int64_t index = 0;
  // Only the existing items differ from the default size: walk them, jump over the gaps.
  for (TdxSpreadSheetTableItem* item = items.First(); item != nullptr; item = item->Next()) {
    const int64_t gap = (item->Index() - index) * defaultSize;
    if (APosition < position + gap) return static_cast<int32_t>(index + (APosition - position) / defaultSize);
    position += gap;
    index = item->Index();
    // An item of size zero can never satisfy this, so hidden columns and rows are passed over.
    if (APosition < position + item->Size()) return static_cast<int32_t>(index);
    position += item->Size();
    ++index;
  }
  // Past the last existing item the rest has the default size. The result is capped at the last
  // valid index however far out the position is.
  return static_cast<int32_t>(std::min<int64_t>(index + (APosition - position) / defaultSize, maxIndex));
}

TPoint TdxSpreadSheetContainerCalculator::AnchorPosition(const TdxSpreadSheetContainerAnchorPoint& APoint) {
  TdxSpreadSheetCell* cell = APoint.Cell();
  // Without a cell or a sheet the offset is itself the position.
  if (cell == nullptr || FOwner->Parent() == nullptr) return APoint.Offset();
  const TRect bounds = CellBounds(FOwner->Parent(), cell->RowIndex(), cell->ColumnIndex());
  TPoint result{bounds.Left, bounds.Top};
  // In a hidden column or row the object sits at the cell's edge.
  if (APoint.Offset().X < 0 || bounds.Right > bounds.Left)
    result.X = SaturateToInt32(static_cast<int64_t>(result.X) + APoint.Offset().X);
  if (APoint.Offset().Y < 0 || bounds.Bottom > bounds.Top)
    result.Y = SaturateToInt32(static_cast<int64_t>(result.Y) + APoint.Offset().Y);
  return result;
}

TRect TdxSpreadSheetContainerCalculator::CalculateBounds() {
  // What the second point means depends on the anchor type. With two cells it is the bottom right
  // corner; otherwise its offset is the size. A one-cell anchor at 100, 40 with a second offset of
  // 60, 20 gives 100, 40 to 160, 60.
  TRect r{0, 0, 0, 0};
  TdxSpreadSheetContainerAnchorPoint& a1 = FOwner->AnchorPoint1();
  TdxSpreadSheetContainerAnchorPoint& a2 = FOwner->AnchorPoint2();
  const TPoint topLeft = FOwner->AnchorType() == AT::catAbsolute ? a1.Offset() : AnchorPosition(a1);
  r.Left = topLeft.X;
  r.Top = topLeft.Y;
  if (FOwner->AnchorType() == AT::catTwoCell) {
    const TPoint bottomRight = AnchorPosition(a2);
    r.Right = bottomRight.X;
    r.Bottom = bottomRight.Y;
  } else {
    r.Right = SaturateToInt32(static_cast<int64_t>(r.Left) + a2.Offset().X);
    r.Bottom = SaturateToInt32(static_cast<int64_t>(r.Top) + a2.Offset().Y);
  }
  // Where the second corner lies before the first, the size becomes zero instead of negative. This
  // has to come before the rotation, which works with half widths and heights.
  r.Bottom = std::max(r.Bottom, r.Top);
  r.Right = std::max(r.Right, r.Left);
  return Normalized(AdjustBoundsForRotation(r, true));
}

TRect TdxSpreadSheetContainerCalculator::AdjustBoundsForRotation(const TRect& ABounds, bool /*AInverse*/) {
  constexpr double kPi = 3.14159265358979323846;
  const double angle = FOwner->Transform().RotationAngle() * kPi / 180.0;
  // Width and height change places only when the angle is nearer to 90 or 270 degrees than to 0 or
  // 180; otherwise the rectangle stays as it is. The rectangle 0, 0 to 100, 40 at 90 degrees has
  // its centre at 50, 20 and becomes 30, -30 to 70, 70. Doing it again gives the first one back,
  // so CalculateBounds and UpdateAnchors can share this method.
  if (std::fabs(std::sin(angle)) <= std::sin(kPi / 4)) return ABounds;
  // A quarter turn about the centre; the turned rectangle is the same either way round.
  const float centerX = (static_cast<float>(ABounds.Left) + static_cast<float>(ABounds.Right)) / 2.0f;
  const float centerY = (static_cast<float>(ABounds.Top) + static_cast<float>(ABounds.Bottom)) / 2.0f;
  const float halfWidth = (static_cast<float>(ABounds.Right) - static_cast<float>(ABounds.Left)) / 2.0f;
  const float halfHeight = (static_cast<float>(ABounds.Bottom) - static_cast<float>(ABounds.Top)) / 2.0f;
  return TRect{static_cast<int32_t>(std::lround(centerX - halfHeight)),
               static_cast<int32_t>(std::lround(centerY - halfWidth)),
               static_cast<int32_t>(std::lround(centerX + halfHeight)),
               static_cast<int32_t>(std::lround(centerY + halfWidth))};
}

// Looks up the cells under the top left and bottom right corners. False means that there is no
// sheet or that one of the cells could not be had, and UpdateAnchors then falls back to absolute
// anchoring.
bool TdxSpreadSheetContainerCalculator::GetAnchorCells(const TRect& ABounds, TdxSpreadSheetCell*& ACell1,
                                                       TdxSpreadSheetCell*& ACell2) {
  TdxSpreadSheetTableView* view = FOwner->Parent();
  ACell1 = ACell2 = nullptr;
  if (view == nullptr) return false;
  ACell1 = view->CreateCell(IndexAt(view, /*AColumns=*/false, ABounds.Top),
                            IndexAt(view, /*AColumns=*/true, ABounds.Left));
  ACell2 = view->CreateCell(IndexAt(view, /*AColumns=*/false, ABounds.Bottom),
                            IndexAt(view, /*AColumns=*/true, ABounds.Right));
  return ACell1 != nullptr && ACell2 != nullptr;
}

// The reverse of CalculateBounds: stores anchors that produce ABounds again under the present
// anchor type and angle. Updates are locked meanwhile, so the several setters end in one report
// and nobody is told of a half-moved object.
void TdxSpreadSheetContainerCalculator::UpdateAnchors(const TRect& ABounds) {
  FOwner->BeginUpdate();
  platform::TryFinally(
      [&] {
        // ABounds is the rectangle as seen on the sheet, while anchors describe the object before
        // rotation, so the turn is undone first.
        const TRect r = Normalized(AdjustBoundsForRotation(ABounds, false));
        TdxSpreadSheetContainerAnchorPoint& a1 = FOwner->AnchorPoint1();
        TdxSpreadSheetContainerAnchorPoint& a2 = FOwner->AnchorPoint2();
        const TPoint size{r.Right - r.Left, r.Bottom - r.Top};
        if (FOwner->AnchorType() != AT::catAbsolute) {
          TdxSpreadSheetCell* cell1 = nullptr;
          TdxSpreadSheetCell* cell2 = nullptr;
          if (GetAnchorCells(r, cell1, cell2)) {
            TdxSpreadSheetTableView* view = FOwner->Parent();
            const TRect b1 = CellBounds(view, cell1->RowIndex(), cell1->ColumnIndex());
            a1.SetCell(cell1);
            // Offsets count from the cell's own corner: with r.Left at 70 and the cell starting at
            // 64, the offset is 6.
            a1.SetOffset(TPoint{r.Left - b1.Left, r.Top - b1.Top});
            if (FOwner->AnchorType() == AT::catOneCell) {
              // A one-cell anchor needs no second cell; its second offset holds the size, as
              // CalculateBounds expects.
              a2.SetCell(nullptr);
              a2.SetOffset(size);
            } else {
              const TRect b2 = CellBounds(view, cell2->RowIndex(), cell2->ColumnIndex());
              a2.SetCell(cell2);
              a2.SetOffset(TPoint{r.Right - b2.Left, r.Bottom - b2.Top});
            }
          } else {
            FOwner->SetAnchorType(AT::catAbsolute);
          }
        }
        // Tested anew rather than as an else, because the block above may just have switched the
        // type to absolute. The cells of the points are left alone here, so callers that must drop
        // them do it themselves.
        if (FOwner->AnchorType() == AT::catAbsolute) {
          a1.SetOffset(TPoint{r.Left, r.Top});
          a2.SetOffset(size);
        }
      },
      [&] { FOwner->EndUpdate(); });
}

// Puts the anchors right after columns or rows have changed size. A first point that is not fixed
// means that the object stays where it was, so its old bounds are applied to the new grid;
// absolute anchors do not depend on the grid and need this only when forced. With a fixed first
// point the object moves with its cell, and if both points of a two-cell anchor are fixed it also
// stretches, which the existing anchors already express.
void TdxSpreadSheetContainerCalculator::UpdateAnchorsAfterResize(const TRect& APrevBounds,
                                                                 bool AForceUpdate) {
  TdxSpreadSheetContainerAnchorPoint& a1 = FOwner->AnchorPoint1();
  TdxSpreadSheetContainerAnchorPoint& a2 = FOwner->AnchorPoint2();
  if (a1.FixedToCell()) {
    if (FOwner->AnchorType() == AT::catTwoCell && !a2.FixedToCell()) {
      // The object follows its first cell but keeps its old size. UpdateAnchors would work out the
      // first point anew from pixels, and in a hidden column that loses both the cell and the
      // offset. They are therefore saved here and put back afterwards.
      TdxSpreadSheetCell* cell = a1.Cell();
      const TPoint offset = a1.Offset();
      const TRect bounds = CalculateBounds();
      UpdateAnchors(TRect{bounds.Left, bounds.Top, bounds.Left + (APrevBounds.Right - APrevBounds.Left),
                          bounds.Top + (APrevBounds.Bottom - APrevBounds.Top)});
      a1.SetOffset(offset);
      a1.SetCell(cell);
    } else if (AForceUpdate) {
      UpdateAnchors(APrevBounds);
    }
  } else if (AForceUpdate || FOwner->AnchorType() != AT::catAbsolute) {
    UpdateAnchors(APrevBounds);
  }
}

void TdxSpreadSheetContainerCalculator::ModifyBounds(int32_t ALeft, int32_t ATop, int32_t ARight,
                                                     int32_t ABottom) {
  const TRect r = CalculateBounds();
  // The deltas are added edge by edge, so a large one can push an edge past its opposite;
  // normalizing swaps them back.
  UpdateAnchors(Normalized(TRect{r.Left + ALeft, r.Top + ATop, r.Right + ARight, r.Bottom + ABottom}));
}

// Grows or shrinks the object about its centre, each step moving every edge by a tenth of the
// size. A width of 100 with one step gains 10 on both sides and becomes 120; with -2 steps it
// loses 20 on both sides and becomes 60.
void TdxSpreadSheetContainerCalculator::ScaleBySteps(int32_t AHorzSteps, int32_t AVertSteps) {
  const TRect r = CalculateBounds();
  auto step = [](int32_t ASize, int32_t ASteps) {
    int32_t value = static_cast<int32_t>(std::lround(ASize / 10.0));
    // When growing, a small object still gains a pixel a side: a size of 4 would round to a step
    // of 0 and never grow.
    if (ASteps > 0 && value < 2) value = 1;
    return value;
  };
  // One step count then serves both directions, the horizontal one if it is not zero, so that the
  // sides keep their proportion.
  if (FOwner->KeepAspectRatio()) AHorzSteps = AVertSteps = AHorzSteps != 0 ? AHorzSteps : AVertSteps;
  const int32_t dx = AHorzSteps * step(r.Right - r.Left, AHorzSteps);
  const int32_t dy = AVertSteps * step(r.Bottom - r.Top, AVertSteps);
  ModifyBounds(-dx, -dy, dx, dy);
}

// Pushes a rectangle that sticks out at the left or top back to zero without changing its size:
// -5, 10 to 45, 30 becomes 0, 10 to 50, 30.
TRect TdxSpreadSheetContainerCalculator::CheckBounds(const TRect& ABounds) {
  TRect r = ABounds;
  const int32_t dx = r.Left < 0 ? -r.Left : 0, dy = r.Top < 0 ? -r.Top : 0;
  r = TRect{SaturateToInt32(static_cast<int64_t>(r.Left) + dx),
            SaturateToInt32(static_cast<int64_t>(r.Top) + dy),
            SaturateToInt32(static_cast<int64_t>(r.Right) + dx),
            SaturateToInt32(static_cast<int64_t>(r.Bottom) + dy)};
  return r;
}

// --- view info ---------------------------------------------------------------------------------

namespace {
// Kept inside a function so that it is constructed on first use, whatever the order in which other
// static objects start up.
TdxSpreadSheetContainerViewInfoFactory& ContainerViewInfoFactory() {
  static TdxSpreadSheetContainerViewInfoFactory factory;
  return factory;
}
}  // namespace

void dxSpreadSheetSetContainerViewInfoFactory(TdxSpreadSheetContainerViewInfoFactory AFactory) {
  ContainerViewInfoFactory() = std::move(AFactory);
}

std::unique_ptr<IdxSpreadSheetContainerViewInfo> TdxSpreadSheetContainer::CreateViewInfo() {
  const TdxSpreadSheetContainerViewInfoFactory& factory = ContainerViewInfoFactory();
  // With no factory set the result is null, so callers have to be ready for an object without view
  // info.
  return factory ? factory(*this) : nullptr;
}

// --- container ---------------------------------------------------------------------------------

TdxSpreadSheetContainer::TdxSpreadSheetContainer() = default;

TdxSpreadSheetContainer::~TdxSpreadSheetContainer() = default;

// Until this has run, the calculator, anchor points and transform do not exist, and most other
// methods use them unchecked. Whoever creates a container therefore calls it before inserting or
// loading, as Add and the history's Create do.
void TdxSpreadSheetContainer::Initialize() {
  FCalculator = CreateCalculator();
  FAnchorPoint1 = std::make_unique<TdxSpreadSheetContainerAnchorPoint>(this);
  FAnchorPoint2 = std::make_unique<TdxSpreadSheetContainerAnchorPoint>(this);
  FTransform = std::make_unique<TdxSpreadSheetContainerTransform>(this);
  FVisible = true;
}

void TdxSpreadSheetContainer::SetParent(TdxSpreadSheetTableView* AValue) {
  // Only moves an object from one sheet to another. First placement is the work of the list's
  // Insert, and removal that of Extract or Delete.
  if (AValue == FParent || AValue == nullptr || FParent == nullptr) return;
  BeginUpdate();
  platform::TryFinally([&] { DoSetParent(AValue); }, [&] { EndUpdate(); });
  Changed({CC::ccPosition});
}

void TdxSpreadSheetContainer::DoSetParent(TdxSpreadSheetTableView* AValue) {
  // Taken first, because it needs the cells and column sizes of the old sheet. The object then
  // keeps its pixel position on the new one.
  const TRect bounds = FCalculator->CalculateBounds();
  // Holds ownership between the two lists; without it the object would be destroyed while this
  // method is still running.
  std::unique_ptr<TdxSpreadSheetContainer> self = FParent->Containers().Extract(this);
  FParent = AValue;
  // These cells belong to the old sheet. UpdateAnchors would not clear them for an absolute
  // anchor, so they would otherwise stay behind.
  FAnchorPoint1->FCell = nullptr;
  FAnchorPoint2->FCell = nullptr;
  if (FHyperlink) FHyperlink->FOwner = &AValue->Hyperlinks();
  AValue->Containers().Insert(std::move(self), AValue->Containers().Count());
  FCalculator->UpdateAnchors(bounds);
}

// Changes only how the anchor points are read, without converting them. To keep the object in
// place, a caller takes the bounds before and calls UpdateAnchors after.
void TdxSpreadSheetContainer::SetAnchorType(TdxSpreadSheetContainerAnchorType AValue) {
  if (AValue == FAnchorType) return;
  FAnchorType = AValue;
  Changed({CC::ccAnchors, CC::ccPosition});
}

void TdxSpreadSheetContainer::SetName(const String& AValue) {
  if (AValue == FName) return;
  FName = AValue;
  Changed({CC::ccContent});
}

void TdxSpreadSheetContainer::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  FVisible = AValue;
  Changed({CC::ccVisibility});
}

int32_t TdxSpreadSheetContainer::Index() const {
  return FParent != nullptr ? FParent->Containers().IndexOf(this) : -1;
}

void TdxSpreadSheetContainer::SetIndex(int32_t AValue) {
  if (FParent == nullptr) return;
  TdxSpreadSheetContainers& list = FParent->Containers();
  // Clamped before the comparison and before the command is made, so the history stores the index
  // really used. BringToFront relies on this by passing the largest integer.
  AValue = std::clamp(AValue, 0, list.Count() - 1);
  if (AValue == Index()) return;
  TdxSpreadSheetHistory* history = FParent->GetHistory();
  dxSpreadSheetHistoryActionBracket(
      history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeContainerAction>, [&] {
        // Recorded before the move, since the command reads the object's present index as the one
        // to return to.
        if (TdxSpreadSheetHistory* accepting = AcceptingHistory(FParent))
          accepting->AddCommand(
              std::make_unique<TdxSpreadSheetHistoryChangeContainerIndexCommand>(this, AValue));
        list.Move(this, AValue);
        Changed({CC::ccPosition});
      });
}

void TdxSpreadSheetContainer::BringToFront() { SetIndex(std::numeric_limits<int32_t>::max()); }

void TdxSpreadSheetContainer::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  // Reports what has gathered during the lock; with nothing gathered, Changed returns at once. A
  // surplus call does not take the counter below zero.
  if (FUpdateCount == 0) Changed({});
}

// Calls may be nested, and the outermost one opens the history action and stores the state before
// the change. It therefore has to come before the first modification. Every level also locks
// updates once, and EndChanging releases that lock level by level.
void TdxSpreadSheetContainer::BeginChanging() {
  if (FChangingCount++ == 0) {
    TdxSpreadSheetHistory* history = AcceptingHistory(FParent);
    // Remembered so that EndChanging closes an action exactly when one was opened, even if the
    // history's readiness has changed in between.
    FChangingAction = history != nullptr;
    if (FChangingAction) {
      history->BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryChangeContainerAction>);
      auto command = std::make_unique<TdxSpreadSheetHistoryChangeContainerCommand>(this);
      // A borrowed pointer: the history owns the command. It is kept so that EndChanging can add
      // the state after the change for a redo.
      FChangingCommand = command.get();
      history->AddCommand(std::move(command));
    }
  }
  BeginUpdate();
}

void TdxSpreadSheetContainer::EndChanging() {
  // The closing halves run even when passing the changes on fails.
  platform::TryFinally([&] { EndUpdate(); },
                       [&] {
                         // Runs after EndUpdate, so the state captured for redo includes whatever
                         // the final report of changes brought about.
                         if (--FChangingCount == 0 && FChangingAction) {
                           FChangingAction = false;
                           if (FChangingCommand != nullptr) FChangingCommand->CaptureAfter(*this);
                           FChangingCommand = nullptr;
                           if (FParent != nullptr && FParent->GetHistory() != nullptr)
                             FParent->GetHistory()->EndAction(false);
                         }
                       });
}

void TdxSpreadSheetContainer::Assign(const TdxSpreadSheetContainer& ASource) {
  if (&ASource == this) return;
  BeginChanging();
  platform::TryFinally([&] { DoAssign(ASource); }, [&] { EndChanging(); });
}

// Copies everything but the position, so the source may be on another sheet or in another
// workbook. Anchor cells are not taken over, only their fixed flags; the place comes from ABounds.
void TdxSpreadSheetContainer::AssignContent(const TdxSpreadSheetContainer& ASource, const TRect& ABounds) {
  if (&ASource == this || FParent == nullptr) return;
  BeginChanging();
  platform::TryFinally(
      [&] {
        SetAnchorType(ASource.FAnchorType);
        FAnchorPoint1->SetFixedToCell(ASource.FAnchorPoint1->FixedToCell());
        FAnchorPoint2->SetFixedToCell(ASource.FAnchorPoint2->FixedToCell());
        FDescription = ASource.FDescription;
        SetName(ASource.FName);
        FRestrictions = ASource.FRestrictions;
        FTitle = ASource.FTitle;
        FTransform->Assign(*ASource.FTransform);
        SetVisible(ASource.FVisible);
        DoAssignContent(ASource);
        if (ASource.FHyperlink) {
          // Through its record: a place of the other workbook is looked up again in this one.
          platform::MemoryStream stream;
          // Writer and reader are given the same stream version, as the layout being read may
          // depend on it.
          TcxWriter writer(stream, 13);
          ASource.FHyperlink->SaveToStream(writer);
          stream.Seek(0, platform::SeekOrigin::Begin);
          TcxReader reader(stream, 13);
          AttachHyperlink()->LoadFromStream(reader);
        } else {
          FHyperlink.reset();
        }
        // Description, title, restrictions and hyperlink are set without a report of their own;
        // this one stands for them all.
        Changed({CC::ccContent});
        // Comes last because the result depends on the anchor type and rotation set above.
        FCalculator->UpdateAnchors(ABounds);
      },
      [&] { EndChanging(); });
}

// Runs with updates locked by Assign, so setting the rotation does not recalculate the anchors
// just copied. The hyperlink is left as it is, unlike in AssignContent.
void TdxSpreadSheetContainer::DoAssign(const TdxSpreadSheetContainer& ASource) {
  FAnchorPoint1->Assign(*ASource.FAnchorPoint1);
  FAnchorPoint2->Assign(*ASource.FAnchorPoint2);
  SetAnchorType(ASource.FAnchorType);
  FDescription = ASource.FDescription;
  SetName(ASource.FName);
  FRestrictions = ASource.FRestrictions;
  FTitle = ASource.FTitle;
  FTransform->Assign(*ASource.FTransform);
  SetVisible(ASource.FVisible);
}

void TdxSpreadSheetContainer::Changed(const TdxSpreadSheetContainerChanges& AChanges) {
  FChanges = FChanges + AChanges;
  if (FUpdateCount > 0 || FChanges.Empty()) return;
  // Copied and cleared before being passed on, so a change raised from inside DoChanged starts a
  // new set and is not lost.
  const TdxSpreadSheetContainerChanges changes = FChanges;
  FChanges = {};
  DoChanged(changes);
}

// Translates the object's changes for the sheet: whatever affects place or visibility asks for a
// new layout, and content counts as data. Any change at all marks the document as modified.
void TdxSpreadSheetContainer::DoChanged(const TdxSpreadSheetContainerChanges& AChanges) {
  if (FParent == nullptr) return;
  TdxSpreadSheetChanges changes{TdxSpreadSheetChange::sscModified};
  if (AChanges.Contains(CC::ccAnchors) || AChanges.Contains(CC::ccPosition) ||
      AChanges.Contains(CC::ccTransform) || AChanges.Contains(CC::ccVisibility))
    changes.Include(TdxSpreadSheetChange::sscLayout);
  if (AChanges.Contains(CC::ccContent)) changes.Include(TdxSpreadSheetChange::sscData);
  FParent->AddChanges(changes);
}

void TdxSpreadSheetContainer::CellRemoving(TdxSpreadSheetCell* ACell) {
  if (!IsAnchorCell(ACell)) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        if (FAnchorType != AT::catAbsolute) {
          // Taken while the cell is still there, so that the object stays where it is.
          const TRect bounds = FCalculator->CalculateBounds();
          FAnchorPoint1->FCell = nullptr;
          FAnchorPoint2->FCell = nullptr;
          SetAnchorType(AT::catAbsolute);
          FCalculator->UpdateAnchors(bounds);
        }
        // Also serves an object that was absolute already but still held the cell. Its bounds come
        // from offsets alone, so dropping the cells does not move it.
        FAnchorPoint1->SetCell(nullptr);
        FAnchorPoint2->SetCell(nullptr);
      },
      [&] { EndUpdate(); });
}

bool TdxSpreadSheetContainer::IsAnchorCell(const TdxSpreadSheetCell* ACell) const {
  return ACell != nullptr && (FAnchorPoint1->Cell() == ACell || FAnchorPoint2->Cell() == ACell);
}

bool TdxSpreadSheetContainer::CanMove() const {
  return FParent != nullptr && FParent->CanEditContainers() && !FRestrictions.Contains(CR::crNoMove);
}

bool TdxSpreadSheetContainer::CanResize() const {
  return FParent != nullptr && FParent->CanEditContainers() && !FRestrictions.Contains(CR::crNoResize);
}

// Besides the sheet's permission and the object's own restriction, which moving and resizing also
// ask for, the kind of object has to support a transform.
bool TdxSpreadSheetContainer::CanRotate() const {
  return IsTransformSupported() && FParent != nullptr && FParent->CanEditContainers() &&
         !FRestrictions.Contains(CR::crNoRotation);
}

bool TdxSpreadSheetContainer::KeepAspectRatio() const {
  return FRestrictions.Contains(CR::crNoChangeAspectUsingCornerHandles);
}

// The same record serves files and undo states. DoLoadFromStream reads the fields in exactly this
// order, so a field added here needs its counterpart there, for undo as much as for loading.
void TdxSpreadSheetContainer::SaveToStream(TcxWriter& AWriter, bool /*AWithContent*/) const {
  AWriter.WriteWord(static_cast<uint16_t>(FAnchorType));
  AWriter.WriteWord(kRecordVersion);
  FAnchorPoint1->SaveToStream(AWriter);
  FAnchorPoint2->SaveToStream(AWriter);
  AWriter.WriteWideString(FDescription);
  AWriter.WriteWideString(FName);
  AWriter.WriteWideString(FTitle);
  AWriter.WriteBoolean(FVisible);
  FTransform->SaveToStream(AWriter);
  // One boolean for each restriction in a fixed order, so the record does not depend on the
  // numeric values of the enumeration.
  for (CR restriction :
       {CR::crNoCrop, CR::crNoMove, CR::crNoResize, CR::crNoRotation, CR::crNoChangeAspectUsingCornerHandles})
    AWriter.WriteBoolean(FRestrictions.Contains(restriction));
  AWriter.WriteBoolean(FHyperlink != nullptr);
  if (FHyperlink) {
    if (auto* reference = dynamic_cast<TdxSpreadSheetHyperlinkDocumentReference*>(&FHyperlink->Data()))
      reference->Validate(FParent);
    FHyperlink->SaveToStream(AWriter);
  }
}

// Works in two phases. The whole record is read into a function first, and only then is that
// function run, so a damaged record throws while the object is still unchanged.
void TdxSpreadSheetContainer::LoadFromStream(TcxReader& AReader, bool AWithContent) {
  AT type = AT::catAbsolute;
  std::function<void()> apply;
  try {
    const uint16_t stored = AReader.ReadWord();
    // Checked before the cast, so that no value outside the enumeration gets into the anchor type.
    if (stored > static_cast<uint16_t>(AT::catTwoCell))
      throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorInvalidAnchorDefinition));
    type = static_cast<AT>(stored);
    const uint16_t version = AReader.ReadWord();
    apply = DoLoadFromStream(AReader, version, AWithContent);
  } catch (const EdxSpreadSheetError&) {
    throw;
  } catch (const platform::Exception&) {
    // Short data, a count the bytes cannot hold, a picture that does not decode.
    throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
  }
  // Raised only around the second phase and lowered again even if applying fails.
  ++FLoadingCount;
  platform::TryFinally(
      [&] {
        BeginChanging();
        platform::TryFinally(
            [&] {
              // Setting the type does not recalculate anchors, so the points applied next are
              // taken as stored.
              SetAnchorType(type);
              apply();
            },
            [&] { EndChanging(); });
      },
      [&] { --FLoadingCount; });
}

std::function<void()> TdxSpreadSheetContainer::DoLoadFromStream(TcxReader& AReader, uint16_t /*AVersion*/,
                                                                bool /*AWithContent*/) {
  const TdxSpreadSheetContainerAnchorPoint::TRecord point1 =
      TdxSpreadSheetContainerAnchorPoint::ReadRecord(AReader);
  const TdxSpreadSheetContainerAnchorPoint::TRecord point2 =
      TdxSpreadSheetContainerAnchorPoint::ReadRecord(AReader);
  String description = AReader.ReadWideString();
  String name = AReader.ReadWideString();
  String title = AReader.ReadWideString();
  const bool visible = AReader.ReadBoolean();
  const bool flipH = AReader.ReadBoolean();
  const bool flipV = AReader.ReadBoolean();
  const double angle = AReader.ReadDouble();
  TdxSpreadSheetContainerRestrictions restrictions;
  for (CR restriction :
       {CR::crNoCrop, CR::crNoMove, CR::crNoResize, CR::crNoRotation, CR::crNoChangeAspectUsingCornerHandles})
    if (AReader.ReadBoolean()) restrictions.Include(restriction);
  // Read aside, so that a bad record leaves the hyperlink the object had; the step below is run
  // once and takes it over.
  auto hyperlink = std::make_shared<std::unique_ptr<TdxSpreadSheetHyperlink>>();
  // Streams up to version 6 have no hyperlink flag. The version is tested first so that nothing is
  // read for them, which would shift all that follows in the stream.
  if (AReader.Version() > 6 && AReader.ReadBoolean()) {
    // A hyperlink is built on the sheet's own hyperlink list, so one in the record cannot be
    // loaded without a sheet.
    if (FParent == nullptr)
      throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorInvalidDocumentType));
    *hyperlink = std::make_unique<TdxSpreadSheetHyperlink>(&FParent->Hyperlinks());
    (*hyperlink)->FContainer = this;
    (*hyperlink)->FArea = cxInvalidRect;
    (*hyperlink)->LoadFromStream(AReader);
  }
  // The values are captured by copy because the locals are gone when LoadFromStream runs this. The
  // hyperlink sits in a shared pointer since a std::function has to be copyable and a unique
  // pointer is not. The object itself is captured by address and must outlive the function.
  return [=, this] {
    FAnchorPoint1->ApplyRecord(point1);
    FAnchorPoint2->ApplyRecord(point2);
    FDescription = description;
    SetName(name);
    FTitle = title;
    SetVisible(visible);
    FTransform->SetFlipHorizontally(flipH);
    FTransform->SetFlipVertically(flipV);
    FTransform->SetRotationAngle(angle);
    FRestrictions = restrictions;
    // A record without a hyperlink removes the one the object had. If there was none on either
    // side, no content change is reported.
    if (*hyperlink || FHyperlink) {
      FHyperlink = std::move(*hyperlink);
      Changed({CC::ccContent});
    }
  };
}

// Replaces any hyperlink the object already has, so earlier pointers to it become invalid. The
// container owns the new one, which gets no cell area as it belongs to an object. The container
// must be on a sheet.
TdxSpreadSheetHyperlink* TdxSpreadSheetContainer::AttachHyperlink() {
  FHyperlink = std::make_unique<TdxSpreadSheetHyperlink>(&FParent->Hyperlinks());
  FHyperlink->FContainer = this;
  FHyperlink->FArea = cxInvalidRect;
  return FHyperlink.get();
}

// --- classes -----------------------------------------------------------------------------------

namespace {

// The transparent comparison lets a lookup use a string_view without building a string first.
std::map<std::string, TdxSpreadSheetContainerClass, std::less<>>& ContainersRegisteredClasses() {
  static std::map<std::string, TdxSpreadSheetContainerClass, std::less<>> classes{
      {"TdxSpreadSheetContainer", &dxSpreadSheetContainerFactory<TdxSpreadSheetContainer>},
      {"TdxSpreadSheetCommentContainer", &dxSpreadSheetContainerFactory<TdxSpreadSheetCommentContainer>},
      {"TdxSpreadSheetPictureContainer", &dxSpreadSheetContainerFactory<TdxSpreadSheetPictureContainer>},
      {"TdxSpreadSheetShapeContainer", &dxSpreadSheetContainerFactory<TdxSpreadSheetShapeContainer>},
      {"TdxSpreadSheetTextBoxContainer", &dxSpreadSheetContainerFactory<TdxSpreadSheetTextBoxContainer>}};
  return classes;
}

}  // namespace

// An unknown name gives null, which the caller has to test before calling the result.
TdxSpreadSheetContainerClass dxSpreadSheetFindContainerClass(std::string_view AName) {
  auto it = ContainersRegisteredClasses().find(AName);
  return it != ContainersRegisteredClasses().end() ? it->second : nullptr;
}

void dxSpreadSheetRegisterContainerClass(std::string_view AName, TdxSpreadSheetContainerClass AClass) {
  // Registering a name again replaces its class, the built-in ones included.
  ContainersRegisteredClasses()[std::string(AName)] = AClass;
}

// --- list --------------------------------------------------------------------------------------

TdxSpreadSheetContainers::~TdxSpreadSheetContainers() {
  // The index holds plain pointers into the list, so it is emptied before the objects they point
  // to go away.
  FComments.clear();
  FItems.clear();
}

TdxSpreadSheetContainer* TdxSpreadSheetContainers::Items(int32_t AIndex) const {
  // Out-of-range indices give null, on which the history commands depend when an object is no
  // longer at its recorded place.
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FItems[static_cast<size_t>(AIndex)].get();
}

int32_t TdxSpreadSheetContainers::IndexOf(const TdxSpreadSheetContainer* AContainer) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == AContainer) return static_cast<int32_t>(i);
  return -1;
}

// Takes ownership and returns a plain pointer, which stays valid when the list grows because the
// object itself does not move. An index beyond either end is clamped.
TdxSpreadSheetContainer* TdxSpreadSheetContainers::Insert(std::unique_ptr<TdxSpreadSheetContainer> AContainer,
                                                          int32_t AIndex) {
  AIndex = std::clamp(AIndex, 0, Count());
  TdxSpreadSheetContainer* result = AContainer.get();
  result->FParent = FOwner;
  FItems.insert(FItems.begin() + AIndex, std::move(AContainer));
  // A comment that already has its cell, as when it moves over from another sheet, has to enter
  // the index here. One without a cell is left out.
  if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(result);
      comment != nullptr && comment->Cell())
    AddCommentToIndex(comment);
  FOwner->AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
  return result;
}

// Hands ownership to the caller, and dropping the result destroys the object. The plain pointers
// to it in the comment index, the stored bounds and the sheet's focus are cleared first, so none
// is left dangling.
std::unique_ptr<TdxSpreadSheetContainer> TdxSpreadSheetContainers::Extract(
    TdxSpreadSheetContainer* AContainer) {
  const int32_t index = IndexOf(AContainer);
  if (index < 0) return nullptr;
  if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(AContainer))
    RemoveCommentFromIndex(comment);
  FBoundsStorage.erase(AContainer);
  if (FOwner->FocusedContainer() == AContainer) FOwner->SetFocusedContainer(nullptr);
  std::unique_ptr<TdxSpreadSheetContainer> result = std::move(FItems[static_cast<size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  FOwner->AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
  return result;
}

// AIndex is the position after the move: moving A to 2 in A B C D first leaves B C D and then
// gives B C A D. It neither records nor reports anything; SetIndex does both around it.
void TdxSpreadSheetContainers::Move(TdxSpreadSheetContainer* AContainer, int32_t AIndex) {
  const int32_t from = IndexOf(AContainer);
  if (from < 0) return;
  AIndex = std::clamp(AIndex, 0, Count() - 1);
  if (from == AIndex) return;
  std::unique_ptr<TdxSpreadSheetContainer> item = std::move(FItems[static_cast<size_t>(from)]);
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + AIndex, std::move(item));
}

TdxSpreadSheetContainer* TdxSpreadSheetContainers::Add(TdxSpreadSheetContainerClass AClass) {
  std::unique_ptr<TdxSpreadSheetContainer> object = AClass();
  object->FParent = FOwner;  // the object's parts are made for the sheet's workbook
  object->Initialize();
  TdxSpreadSheetContainer* result = Insert(std::move(object), Count());
  // Made after the insertion, because the command stores the object's index, which does not exist
  // before.
  if (TdxSpreadSheetHistory* history = AcceptingHistory(FOwner))
    dxSpreadSheetHistoryActionBracket(
        history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeContainerAction>,
        [&] { history->AddCommand(std::make_unique<TdxSpreadSheetHistoryCreateContainerCommand>(result)); });
  return result;
}

// Creation, cell and placement form a single history action, so one undo takes the whole comment
// away. Without a cell the comment is returned unattached and with no position set.
TdxSpreadSheetCommentContainer* TdxSpreadSheetContainers::AddCommentContainer(TdxSpreadSheetCell* ACell) {
  TdxSpreadSheetHistory* history = FOwner->GetHistory();
  TdxSpreadSheetCommentContainer* comment = nullptr;
  dxSpreadSheetHistoryActionBracket(
      history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeContainerAction>, [&] {
        comment = Add<TdxSpreadSheetCommentContainer>();
        if (ACell == nullptr) return;
        try {
          comment->BeginChanging();
          platform::TryFinally(
              [&] {
                comment->SetCell(ACell);
                // Set before the anchors are worked out, so that the default position is stored as
                // plain offsets.
                comment->SetAnchorType(AT::catAbsolute);
                comment->Calculator().UpdateAnchors(
                    TdxSpreadSheetCommentContainer::GetDefaultPosition(FOwner, ACell));
              },
              [&] { comment->EndChanging(); });
        } catch (...) {
          // If attaching or placing fails, the new comment is taken out again and the caller gets
          // the original exception.
          Delete(comment);
          throw;
        }
      });
  return comment;
}

void TdxSpreadSheetContainers::Delete(TdxSpreadSheetContainer* AContainer) {
  // Compares addresses only, so a pointer that is not in this list is ignored without being
  // followed.
  if (IndexOf(AContainer) < 0) return;
  if (TdxSpreadSheetHistory* history = AcceptingHistory(FOwner))
    dxSpreadSheetHistoryActionBracket(
        history, &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeContainerAction>, [&] {
          // The command has to be made while the object is still in the list, as it reads its
          // index and class there.
          history->AddCommand(std::make_unique<TdxSpreadSheetHistoryDeleteContainerCommand>(AContainer));
        });
  std::unique_ptr<TdxSpreadSheetContainer> doomed = Extract(AContainer);
}

void TdxSpreadSheetContainers::Clear() {
  // From the end, so that no deletion shifts the objects still to come.
  for (int32_t i = Count() - 1; i >= 0; --i) Delete(Items(i));
}

TdxSpreadSheetContainer* TdxSpreadSheetContainers::FindByName(const String& AName) const {
  // Without this an empty name would match the first object that has none.
  if (AName.empty()) return nullptr;
  for (const auto& item : FItems)
    if (item->Name().size() == AName.size() && platform::SameTextAscii(item->Name(), AName))
      return item.get();
  return nullptr;
}

TdxSpreadSheetContainer* TdxSpreadSheetContainers::GetFirstVisibleContainer() const {
  for (const auto& item : FItems)
    if (item->Visible()) return item.get();
  return nullptr;
}

TdxSpreadSheetContainer* TdxSpreadSheetContainers::GetLastVisibleContainer() const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->Visible()) return it->get();
  return nullptr;
}

TdxSpreadSheetContainer* TdxSpreadSheetContainers::GetNextVisibleContainer(
    const TdxSpreadSheetContainer* ACurrent) const {
  // For null or an object not in the list IndexOf gives -1, so the search begins at the first
  // object.
  for (int32_t i = IndexOf(ACurrent) + 1; i < Count(); ++i)
    if (Items(i)->Visible()) return Items(i);
  return nullptr;
}

TdxSpreadSheetContainer* TdxSpreadSheetContainers::GetPrevVisibleContainer(
    const TdxSpreadSheetContainer* ACurrent) const {
  const int32_t index = IndexOf(ACurrent);
  // With no current object the search begins at the last one, the mirror image of the search
  // forwards.
  for (int32_t i = (index < 0 ? Count() : index) - 1; i >= 0; --i)
    if (Items(i)->Visible()) return Items(i);
  return nullptr;
}

// A cell counts as used when an object is anchored to it or a comment belongs to it.
// CollectUsedCells gathers cells by the same rule in one pass, so the two have to agree.
bool TdxSpreadSheetContainers::IsCellUsed(const TdxSpreadSheetCell* ACell) const {
  if (ACell == nullptr) return false;
  for (const auto& item : FItems) {
    if (item->IsAnchorCell(ACell)) return true;
    if (auto* comment = dynamic_cast<const TdxSpreadSheetCommentContainer*>(item.get());
        comment != nullptr && comment->Cell() == ACell)
      return true;
  }
  return false;
}

void TdxSpreadSheetContainers::CollectUsedCells(std::unordered_set<const TdxSpreadSheetCell*>& ACells) const {
  for (const auto& item : FItems) {
    if (item->AnchorPoint1().Cell() != nullptr) ACells.insert(item->AnchorPoint1().Cell());
    if (item->AnchorPoint2().Cell() != nullptr) ACells.insert(item->AnchorPoint2().Cell());
    if (auto* comment = dynamic_cast<const TdxSpreadSheetCommentContainer*>(item.get());
        comment != nullptr && comment->Cell() != nullptr)
      ACells.insert(comment->Cell());
  }
}

void TdxSpreadSheetContainers::CellRemoving(TdxSpreadSheetCell* ACell) {
  // Backwards, so that an object leaving the list during its call would not make the loop skip
  // another.
  for (int32_t i = Count() - 1; i >= 0; --i) Items(i)->CellRemoving(ACell);
}

// Called before columns or rows change and paired with RestoreBounds. Pairs may be nested: only
// the outermost call measures, so that inner ones do not overwrite the bounds with half-changed
// ones.
void TdxSpreadSheetContainers::StoreBounds() {
  if (FBoundsStorageLockCount++ == 0 && !FItems.empty()) {
    FBoundsStorage.clear();
    for (const auto& item : FItems) FBoundsStorage[item.get()] = item->Calculator().CalculateBounds();
  }
}

void TdxSpreadSheetContainers::RestoreBounds() {
  // Acts only when the outermost pair closes; a call without a matching StoreBounds does nothing.
  if (FBoundsStorageLockCount == 0 || --FBoundsStorageLockCount > 0) return;
  std::unordered_map<TdxSpreadSheetContainer*, TRect> stored = std::move(FBoundsStorage);
  FBoundsStorage.clear();
  // Goes through the present objects and not the stored keys, so a key is never followed to a
  // deleted object. Objects added since have no entry and keep their anchors.
  for (const auto& item : FItems)
    if (auto it = stored.find(item.get()); it != stored.end())
      item->Calculator().UpdateAnchorsAfterResize(it->second, false);
}

TdxSpreadSheetCommentContainer* TdxSpreadSheetContainers::FindCommentContainer(int32_t ARow,
                                                                               int32_t AColumn) const {
  // The comment of a merged area is kept under its top left cell, so any cell within leads there.
  // During undo and redo the position is taken literally.
  if (!FOwner->IsUndoRedoInProgress())
    if (TdxSpreadSheetMergedCell* merged = FOwner->MergedCells().FindCell(ARow, AColumn)) {
      ARow = merged->Area().Top;
      AColumn = merged->Area().Left;
    }
  const int64_t key = TdxSpreadSheetCellHelper::EncodeRef(ARow, AColumn);
  auto it = FComments.find(key);
  if (it == FComments.end()) return nullptr;
  // Confirms that the comment found is still at the key: an entry stored for row 4 whose cell has
  // moved to row 6 fails here.
  if (TdxSpreadSheetCellHelper::EncodeRef(it->second->Cell()) == key) return it->second;
  // Cells moved under the index (an undo that stepped over an operation of many cells): the
  // index is put together again from the comments themselves.
  const_cast<TdxSpreadSheetContainers*>(this)->RebuildCommentIndex();
  it = FComments.find(key);
  return it != FComments.end() ? it->second : nullptr;
}

TdxSpreadSheetCommentContainer* TdxSpreadSheetContainers::FindCommentContainer(
    const TdxSpreadSheetCell* ACell) const {
  return ACell != nullptr ? FindCommentContainer(ACell->RowIndex(), ACell->ColumnIndex()) : nullptr;
}

// Follows the key order, row by row and then by column, and leaves out ACell itself. With comments
// at row 1 column 5, row 3 column 0 and row 3 column 4, going from row 3 column 0 gives column 4
// of that row forwards and row 1 column 5 backwards.
TdxSpreadSheetCommentContainer* TdxSpreadSheetContainers::FindNextCommentContainer(
    const TdxSpreadSheetCell* ACell, bool AGoForward) const {
  const int64_t key = TdxSpreadSheetCellHelper::EncodeRef(ACell);
  if (AGoForward) {
    auto it = FComments.upper_bound(key);
    return it != FComments.end() ? it->second : nullptr;
  }
  if (ACell == nullptr) return nullptr;
  auto it = FComments.lower_bound(key);
  return it != FComments.begin() ? std::prev(it)->second : nullptr;
}

void TdxSpreadSheetContainers::EnumCommentContainers(
    const std::function<bool(TdxSpreadSheetCommentContainer*)>& AProc) const {
  // Works on a copy, so AProc may change the index without breaking the loop. It must not destroy
  // comments still to be visited, as the copy holds plain pointers. Returning false ends the walk.
  std::vector<TdxSpreadSheetCommentContainer*> comments;
  for (const auto& [key, comment] : FComments) comments.push_back(comment);
  for (TdxSpreadSheetCommentContainer* comment : comments)
    if (!AProc(comment)) return;
}

void TdxSpreadSheetContainers::EnumCommentContainers(
    const TRect& AArea, const std::function<bool(TdxSpreadSheetCommentContainer*)>& AProc) const {
  EnumCommentContainers([&](TdxSpreadSheetCommentContainer* AComment) {
    const TdxSpreadSheetCell* cell = AComment->Cell();
    // True here means skip and go on. A comment without a cell is not filtered by the area and is
    // passed to AProc.
    if (cell != nullptr && !dxSpreadSheetContains(AArea, cell->RowIndex(), cell->ColumnIndex())) return true;
    return AProc(AComment);
  });
}

void TdxSpreadSheetContainers::AddCommentToIndex(TdxSpreadSheetCommentContainer* AComment) {
  if (AComment->Cell() != nullptr)
    FComments[TdxSpreadSheetCellHelper::EncodeRef(AComment->Cell())] = AComment;
}

void TdxSpreadSheetContainers::RemoveCommentFromIndex(TdxSpreadSheetCommentContainer* AComment) {
  // Searched by comment and not by key, since its cell may have moved or been cleared after the
  // entry was made.
  for (auto it = FComments.begin(); it != FComments.end(); ++it)
    if (it->second == AComment) {
      FComments.erase(it);
      return;
    }
}

bool TdxSpreadSheetContainers::HasComments(const TRect& AArea) const {
  bool found = false;
  EnumCommentContainers(AArea, [&](TdxSpreadSheetCommentContainer*) {
    found = true;
    // One comment is enough, so the walk stops at the first.
    return false;
  });
  return found;
}

// One record for each object in list order, with no identity stored. LoadStates matches them
// purely by position.
std::vector<std::vector<uint8_t>> TdxSpreadSheetContainers::SaveStates() const {
  std::vector<std::vector<uint8_t>> result;
  result.reserve(FItems.size());
  for (const auto& item : FItems) {
    platform::MemoryStream stream;
    TcxWriter writer(stream, 13);
    item->SaveToStream(writer);
    result.push_back(std::move(stream.Data()));
  }
  return result;
}

void TdxSpreadSheetContainers::LoadStates(const std::vector<std::vector<uint8_t>>& AStates) {
  if (AStates.size() != FItems.size()) {  // the list no longer matches the record
    RebuildCommentIndex();
    return;
  }
  // Comments give up their cells first, so that none finds its cell still held by another.
  FComments.clear();
  for (const auto& item : FItems)
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(item.get())) comment->FCell = nullptr;
  // Each record is loaded into the object now at its position, so the order must be the one that
  // held when SaveStates ran; only the count was checked above.
  for (size_t i = 0; i < FItems.size(); ++i) {
    platform::MemoryStream stream(AStates[i]);
    TcxReader reader(stream, 13);
    FItems[i]->LoadFromStream(reader);
  }
}

void TdxSpreadSheetContainers::RebuildCommentIndex() {
  FComments.clear();
  for (const auto& item : FItems)
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(item.get())) AddCommentToIndex(comment);
}

void TdxSpreadSheetContainers::DeleteComments(const TRect& AArea) {
  // Backwards because Delete shortens the list. It goes through the objects themselves, so a
  // comment is found even if its index entry is out of date.
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(Items(i));
        comment != nullptr && comment->Cell() != nullptr &&
        dxSpreadSheetContains(AArea, comment->Cell()->RowIndex(), comment->Cell()->ColumnIndex()))
      Delete(comment);
}

// --- history commands --------------------------------------------------------------------------

TdxSpreadSheetHistoryCustomContainerCommand::TdxSpreadSheetHistoryCustomContainerCommand(
    TdxSpreadSheetContainer* AContainer)
    : FList(&AContainer->Parent()->Containers()),
      FIndex(AContainer->Index()),
      FClass(AContainer->ClassType()) {}

// Looks the object up by position and not by a stored pointer, because undoing a deletion creates
// a new object. This holds as long as commands are undone and redone strictly in sequence.
TdxSpreadSheetContainer* TdxSpreadSheetHistoryCustomContainerCommand::Target() const {
  return FList->Items(FIndex);
}

// Must use the same stream version as LoadState, which reads these bytes back.
std::vector<uint8_t> TdxSpreadSheetHistoryCustomContainerCommand::SaveState(
    const TdxSpreadSheetContainer& AContainer) {
  platform::MemoryStream stream;
  TcxWriter writer(stream, 13);
  AContainer.SaveToStream(writer);
  return stream.Data();
}

void TdxSpreadSheetHistoryCustomContainerCommand::LoadState(TdxSpreadSheetContainer& AContainer,
                                                            const std::vector<uint8_t>& AState) {
  platform::MemoryStream stream(AState);
  TcxReader reader(stream, 13);
  AContainer.LoadFromStream(reader);
}

// The counterpart of Add without history: it makes a bare object of the recorded class at the
// recorded index. The sheet is set before Initialize, as in Add, and the contents come from a
// later LoadState.
void TdxSpreadSheetHistoryCustomContainerCommand::Create() {
  std::unique_ptr<TdxSpreadSheetContainer> object = FClass();
  object->FParent = FList->Owner();
  object->Initialize();
  FList->Insert(std::move(object), FIndex);
}

void TdxSpreadSheetHistoryCustomContainerCommand::Destroy() {
  if (TdxSpreadSheetContainer* target = Target())
    std::unique_ptr<TdxSpreadSheetContainer> doomed = FList->Extract(target);
}

// The state is taken on construction, so the command has to be created before the object is
// changed.
TdxSpreadSheetHistoryChangeContainerCommand::TdxSpreadSheetHistoryChangeContainerCommand(
    TdxSpreadSheetContainer* AContainer)
    : TdxSpreadSheetHistoryCustomContainerCommand(AContainer), FState(SaveState(*AContainer)) {}

void TdxSpreadSheetHistoryChangeContainerCommand::Undo() {
  TdxSpreadSheetContainer* target = Target();
  if (target == nullptr) return;
  // EndChanging normally supplies the later state. If it did not, it has to be taken now, before
  // the old state overwrites it, or there would be nothing to redo.
  if (!FHasAfter) CaptureAfter(*target);
  LoadState(*target, FState);
}

void TdxSpreadSheetHistoryChangeContainerCommand::Redo() {
  if (TdxSpreadSheetContainer* target = Target(); target != nullptr && FHasAfter) LoadState(*target, FAfter);
}

void TdxSpreadSheetHistoryDeleteContainerCommand::Undo() {
  // The object has to exist at its old index first, because Target then finds it there for the
  // state to be loaded.
  Create();
  if (TdxSpreadSheetContainer* target = Target()) LoadState(*target, FState);
}

// Serves both directions by swapping the indices after each move. For a move from 1 to 3, the
// first call takes the object at 3 back to 1 and the next takes it from 1 to 3 again.
void TdxSpreadSheetHistoryChangeContainerIndexCommand::Exchange() {
  TdxSpreadSheetContainer* target = FList->Items(FNewIndex);
  if (target == nullptr) return;
  FList->Move(target, FIndex);
  std::swap(FIndex, FNewIndex);
}
