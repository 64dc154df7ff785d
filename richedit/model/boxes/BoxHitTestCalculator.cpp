/*
 * Walks the layout tree from the outside in for one point, with control alternating between
 * calculator and managers. CalcHitTest asks a box for its manager, the manager tests the point and
 * writes its level into the shared result, and CalcHitTestAmongNestedBoxes hands the children back
 * to a Process method, which finds one child and starts again. FastHitTestIndexCore does the
 * finding for boxes, characters, table rows and table cells, so their lists must be in ascending
 * order. Outer levels have to be written before inner ones, since a page area reads the page from
 * the result. Tables leave this pattern: the column's manager walks them itself, recursing into
 * nested tables.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>

#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using Level = TdxLayoutDetailsLevel;
namespace Flags = TdxHitTestAccuracyFlags;

// The binary search of every level over elements in ascending order. ACompare answers for one
// element whether the point lies after it (-1), inside it (0) or before it (1).
int32_t FastHitTestIndexCore(int32_t ACount, const std::function<int32_t(int32_t)>& ACompare,
                             bool AStrictHitTest) {
  // An empty list gives -1 in lenient mode too, so callers have to handle a miss even when they
  // did not ask for a strict search.
  if (ACount <= 0) return -1;
  int32_t start = 0;
  int32_t end = ACount - 1;
  while (start <= end) {
    const int32_t middle = start + (end - start) / 2;
    const int32_t comparison = ACompare(middle);
    if (comparison == 0) return middle;
    if (comparison < 0)
      start = middle + 1;
    else
      end = middle - 1;
  }
  // The loop ended without a match, so the point lies in a gap or beyond one end; a strict search
  // takes no neighbour.
  if (AStrictHitTest) return -1;
  // Here start is the first element lying after the point. With elements 0..10 and 20..30 and the
  // value 15, element 0 answers -1, start becomes 1, element 1 answers 1, and index 1 is returned.
  if (start < ACount) return start;
  // The point is past the last element, which is then taken. In an ascending list the first
  // element cannot lie after such a point, so 0 comes back only when the order does not hold.
  return ACompare(0) <= 0 ? ACount - 1 : 0;
}

// Right and bottom edges belong to the next element.
int32_t CompareHalfOpen(int32_t AFrom, int32_t ATo, int32_t AValue) {
  // The range 10..20 holds 10 to 19, and 20 goes on to the next element. A range of zero width
  // holds no value at all.
  if (AValue < AFrom) return 1;
  if (AValue >= ATo) return -1;
  return 0;
}

// Both edges are inside, so neighbours that share an edge both claim it and the one probed first
// wins. With cells 0..100, 100..200 and 200..300 the search starts at the middle cell, which
// therefore takes 100; with only the first two cells it starts at the first, which takes it.
int32_t CompareClosed(int32_t AFrom, int32_t ATo, int32_t AValue) {
  if (AValue < AFrom) return 1;
  if (AValue > ATo) return -1;
  return 0;
}

bool ContainsHalfOpen(const TRect& ABounds, const TPoint& APoint) {
  return ABounds.Left <= APoint.X && APoint.X < ABounds.Right && ABounds.Top <= APoint.Y &&
         APoint.Y < ABounds.Bottom;
}

}  // namespace

// --- result -------------------------------------------------------------------------------------

void TdxRichEditHitTestResult::CopyFrom(const TdxDocumentLayoutPosition& ASource) {
  TdxDocumentLayoutPosition::CopyFrom(ASource);
  // The source may be a plain layout position, which has no accuracy or points; this result then
  // keeps the ones it had.
  if (const auto* source = dynamic_cast<const TdxRichEditHitTestResult*>(&ASource)) {
    FAccuracy = source->FAccuracy;
    FLogicalPoint = source->FLogicalPoint;
    FPhysicalPoint = source->FPhysicalPoint;
  }
}

// Carries over the layout and the piece table only; accuracy, points, floating object and comment
// start at their defaults.
std::unique_ptr<TdxDocumentLayoutPosition> TdxRichEditHitTestResult::CreateEmptyClone() const {
  return std::make_unique<TdxRichEditHitTestResult>(DocumentLayout(), PieceTable());
}

// --- managers -----------------------------------------------------------------------------------

TdxBoxHitTestManager::TdxBoxHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxBox* ABox)
    : TdxBoxHitTestCustomManager(ACalculator, ABox) {}

// Hides the base accessor with a narrower type. The cast holds because the constructor accepts no
// other kind of calculator; the same goes for Box() below.
TdxBoxHitTestCalculator* TdxBoxHitTestManager::Calculator() const {
  return static_cast<TdxBoxHitTestCalculator*>(TdxBoxHitTestCustomManager::Calculator());
}

const TdxRichEditHitTestRequest& TdxBoxHitTestManager::HitTestRequest() const {
  return Calculator()->HitTestRequest();
}

// Dereferences without a check: a calculator may be constructed with a null result, but no manager
// of it may register anything then.
TdxRichEditHitTestResult& TdxBoxHitTestManager::HitTestResult() const {
  return *Calculator()->HitTestResult();
}

TdxBox* TdxBoxHitTestManager::Box() const { return static_cast<TdxBox*>(TdxBoxHitTestCustomManager::Box()); }

bool TdxBoxHitTestManager::PointInsideBox() const {
  return ContainsHalfOpen(Box()->Bounds(), HitTestRequest().LogicalPoint);
}

// Flags are only added here. A match that is not strict leaves the accuracy as it is and does not
// take a flag away.
void TdxBoxHitTestManager::AddAccuracy(TdxHitTestAccuracy AFlag, bool AStrictMatch) const {
  if (AStrictMatch) HitTestResult().SetAccuracy(HitTestResult().Accuracy() | AFlag);
}

// Registers this box before descending, so the result fills from the outer level to the inner one,
// and a miss ends the descent at this box.
void TdxBoxHitTestManager::CalcHitTest(bool AForceStrictHitTest) {
  const TdxRichEditHitTestRequest& request = HitTestRequest();
  const Level level = Box()->GetDetailsLevel();
  const bool exact = PointInsideBox();
  // A box is tested leniently only if the caller did not force strictness and the request's
  // accuracy lacks the flag of the box's own level.
  const bool lenient = !AForceStrictHitTest && (request.Accuracy & Box()->HitTestAccuracy()) == 0;
  // A lenient box is recorded even with the point outside it, and only the exact flag tells the
  // difference. A box deeper than the requested level does not qualify and must pass the strict
  // test below. The comparison relies on the level values growing from outer to inner.
  if (lenient && request.DetailsLevel >= level) {
    RegisterSuccessfulHitTest(exact);
    if (level < request.DetailsLevel) CalcHitTestAmongNestedBoxes();
    return;
  }
  if (!exact) {
    RegisterFailedHitTest();
    return;
  }
  RegisterSuccessfulHitTest(true);
  // Children are searched only if the request goes deeper than this box, so a request for a level
  // stops at that level.
  if (level < request.DetailsLevel) CalcHitTestAmongNestedBoxes();
}

// Serves the kinds of box that have no manager class of their own, such as text, spaces, hyphens
// and marks; they all end up in the result's box.
void TdxBoxHitTestManager::RegisterSuccessfulHitTest(bool AStrictMatch) {
  HitTestResult().SetBox(Box());
  HitTestResult().IncreaseDetailsLevel(Level::Box);
  AddAccuracy(Flags::ExactBox, AStrictMatch);
}

// A missed box clears the box: clearing the row instead would leave a result valid at the row
// level without a row.
void TdxBoxHitTestManager::RegisterFailedHitTest() { HitTestResult().SetBox(nullptr); }

TdxPageHitTestManager::TdxPageHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxPage* APage)
    : TdxBoxHitTestManager(ACalculator, APage) {}

TdxPage* TdxPageHitTestManager::Page() const { return static_cast<TdxPage*>(Box()); }

void TdxPageHitTestManager::CalcHitTestAmongNestedBoxes() {
  Calculator()->ProcessPageAreaCollection(&Page()->Areas());
}

void TdxPageHitTestManager::RegisterSuccessfulHitTest(bool AStrictMatch) {
  HitTestResult().SetPage(Page());
  HitTestResult().IncreaseDetailsLevel(Level::Page);
  AddAccuracy(Flags::ExactPage, AStrictMatch);
}

// Clears only the page; the details level already reached is not lowered.
void TdxPageHitTestManager::RegisterFailedHitTest() { HitTestResult().SetPage(nullptr); }

TdxPageAreaHitTestManager::TdxPageAreaHitTestManager(TdxBoxHitTestCalculator* ACalculator,
                                                     TdxPageArea* APageArea)
    : TdxBoxHitTestManager(ACalculator, APageArea) {}

TdxPageArea* TdxPageAreaHitTestManager::PageArea() const { return static_cast<TdxPageArea*>(Box()); }

TdxPageAreaHitTestManager::TPageAreaKind TdxPageAreaHitTestManager::ActualAreaKind() const {
  // A kind set through SetAreaKind wins; without one the kind follows from the piece table of the
  // request, not from the page area.
  if (FAreaKind != TPageAreaKind::Autodetect) return FAreaKind;
  const TdxCustomPieceTable* pieceTable = HitTestRequest().PieceTable;
  const TdxContentTypeBase* content = pieceTable ? pieceTable->ContentType() : nullptr;
  // The code relies on the raise not returning: content is dereferenced right after it, and the
  // last raise stands where a return value would be needed.
  if (!content) TdxRichEditExceptions::RaiseInternalError();
  if (content->IsHeader()) return TPageAreaKind::Header;
  if (content->IsFooter()) return TPageAreaKind::Footer;
  if (content->IsTextBox()) return TPageAreaKind::TextBox;
  // Comment content has no page area kind, so a request for it must not reach this point with the
  // kind left at Autodetect.
  if (content->IsComment()) TdxRichEditExceptions::RaiseInternalError();
  if (content->IsMain()) return TPageAreaKind::Main;
  TdxRichEditExceptions::RaiseInternalError();
}

void TdxPageAreaHitTestManager::CalcHitTest(bool AForceStrictHitTest) {
  // A forced strict test needs no check of the bands, because the base already rejects each point
  // outside the area's bounds.
  if (AForceStrictHitTest) {
    TdxBoxHitTestManager::CalcHitTest(true);
    return;
  }
  const TdxRichEditHitTestRequest& request = HitTestRequest();
  const TdxFloatingObjectBox* floating = HitTestResult().FloatingObjectBox();
  // A floating object already in the result lifts the check when it belongs to the piece table
  // being searched. It has to be set before the hit test starts to have this effect.
  const bool anchoredHere = floating && floating->PieceTable() == request.PieceTable;
  if (!request.IgnoreInvalidAreas && !anchoredHere) {
    const TRect& bounds = PageArea()->Bounds();
    const TPoint& point = request.LogicalPoint;
    // Comes from the result, so the page must have been recorded before its areas are tested;
    // without a page the main area rejects nothing here.
    const TdxPage* page = HitTestResult().Page();
    bool outside = false;
    switch (ActualAreaKind()) {
      case TPageAreaKind::Main:
        // Points above or below the text are refused only where the page has a header or footer to
        // claim them. With an area from 100 to 900 and both present, 99 and 901 are refused while
        // 900 passes; without a header, 99 passes as well and can resolve to the nearest text.
        outside =
            page && ((page->Header() && point.Y < bounds.Top) || (page->Footer() && point.Y > bounds.Bottom));
        break;
      case TPageAreaKind::Header:
        // Only the side facing the main text is closed: a point above the header still belongs to
        // it, as one below the footer does to the footer.
        outside = point.Y > bounds.Bottom;
        break;
      case TPageAreaKind::Footer:
        outside = point.Y < bounds.Top;
        break;
      case TPageAreaKind::TextBox:
        // A text box is closed on all four sides, with the right and bottom edges counted as
        // outside.
        outside = !ContainsHalfOpen(bounds, point);
        break;
      // ActualAreaKind does not return this value; the case only completes the switch.
      case TPageAreaKind::Autodetect:
        break;
    }
    if (outside) {
      RegisterFailedHitTest();
      return;
    }
  }
  // A point that got past the bands gives the area its exact flag even outside its bounds, for
  // instance in a side margin. The lenient pass of the base that follows can add flags but does
  // not remove this one.
  RegisterSuccessfulHitTest(true);
  TdxBoxHitTestManager::CalcHitTest(false);
}

void TdxPageAreaHitTestManager::CalcHitTestAmongNestedBoxes() {
  Calculator()->ProcessColumnCollection(&PageArea()->Columns());
}

void TdxPageAreaHitTestManager::RegisterSuccessfulHitTest(bool AStrictMatch) {
  HitTestResult().SetPageArea(PageArea());
  HitTestResult().IncreaseDetailsLevel(Level::PageArea);
  AddAccuracy(Flags::ExactPageArea, AStrictMatch);
}

void TdxPageAreaHitTestManager::RegisterFailedHitTest() { HitTestResult().SetPageArea(nullptr); }

TdxColumnHitTestManager::TdxColumnHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxColumn* AColumn)
    : TdxBoxHitTestManager(ACalculator, AColumn) {}

TdxColumn* TdxColumnHitTestManager::Column() const { return static_cast<TdxColumn*>(Box()); }

void TdxColumnHitTestManager::CalcHitTestAmongNestedBoxes() {
  const TPoint& point = HitTestRequest().LogicalPoint;
  // The list may be null for a column without tables.
  if (TdxTableViewInfoCollection* tables = Column()->InnerTables()) {
    for (int32_t i = 0; i < tables->Count(); ++i) {
      TdxTableViewInfo* table = tables->Items(i);
      const TdxTableCellVerticalAnchor* top = table->Anchors().First();
      // Only the height is compared, with both ends included, so a point beside a table still goes
      // to that table. A table without anchors is passed over, and the first table that matches
      // ends the search.
      if (!top || point.Y < top->VerticalPosition() || point.Y > table->GetActualBottomPosition()) continue;
      // The answer is not used: even if no row or cell takes the point, the column's rows are not
      // searched for it.
      HitTestTable(table, /*AExact=*/true, /*AStrict=*/false);
      return;
    }
  }
  TdxRowCollection& rows = Column()->GetOwnRows();
  const int32_t index = Calculator()->FastHitTestRowIndex(rows);
  if (index < 0) {
    rows.RegisterFailedItemHitTest(*Calculator());
    return;
  }
  TdxRow* row = rows[index];
  // A lenient search can return a row that the point is not in. If that row sits in a table cell,
  // the table must be walked so that the result gets its table row and cell too.
  if (!ContainsHalfOpen(row->Bounds(), point)) {
    if (TdxTableCellViewInfo* cell = row->GetCellViewInfo()) {
      // Starts from the cell's table and climbs to the outermost one, because HitTestTable finds
      // its way down into nested tables by itself.
      TdxTableViewInfo* table = cell->TableViewInfo();
      while (table->ParentTableCellViewInfo()) table = table->ParentTableCellViewInfo()->TableViewInfo();
      // The point only came near the table, so the exact flags for table row and cell are
      // withheld.
      if (HitTestTable(table, /*AExact=*/false, /*AStrict=*/false)) return;
    }
  }
  // Tested directly rather than through HitTestCollection, so a row that fails a strict test stays
  // cleared in the result.
  Calculator()->CalcHitTest(row, false);
}

// Finds the row by y and the cell by x, offers the point to the tables nested in that cell, and
// records its own row and cell only if none of them took it. The result therefore names the
// innermost row and cell.
bool TdxColumnHitTestManager::HitTestTable(TdxTableViewInfo* ATable, bool AExact, bool AStrict) {
  TdxBoxHitTestCalculator& calculator = *Calculator();
  TdxRichEditHitTestResult& result = HitTestResult();
  const TPoint& point = HitTestRequest().LogicalPoint;
  const TdxTableRowViewInfoCollection& rows = ATable->Rows();
  // Leaves the result untouched, unlike the misses below, which clear the table row or the cell.
  if (rows.Empty()) return false;
  const TdxTableRowViewInfoBase* lastRow = rows.Last();
  const int32_t rowIndex = FastHitTestIndexCore(
      rows.Count(),
      [&](int32_t AIndex) {
        const TdxTableRowViewInfoBase* row = rows.Items(AIndex);
        const TdxTableCellVerticalAnchor* top = row->TopAnchor();
        const TdxTableCellVerticalAnchor* bottom = row->BottomAnchor();
        if (!top || !bottom) return -1;  // a row still being laid out holds nothing
        int32_t bottomPosition = bottom->VerticalPosition();
        // The last row also covers the indent under its text. With its bottom anchor at 500 and an
        // indent of 15, a point at 510 is still inside it.
        if (row == lastRow) bottomPosition += bottom->BottomTextIndent();
        return CompareClosed(top->VerticalPosition(), bottomPosition, point.Y);
      },
      AStrict || calculator.IsStrict(Flags::ExactTableRow));
  if (rowIndex < 0) {
    result.SetTableRow(nullptr);
    return false;
  }
  TdxTableRowViewInfoBase* row = rows.Items(rowIndex);
  const TdxTableCellViewInfoCollection& cells = row->Cells();
  const int32_t cellIndex = FastHitTestIndexCore(
      cells.Count(),
      [&](int32_t AIndex) {
        const TdxTableCellViewInfo* cell = cells.Items(AIndex);
        // A cell with left 100 and width 50 holds 100 to 150, both included.
        return CompareClosed(cell->Left(), cell->Left() + cell->Width(), point.X);
      },
      AStrict || calculator.IsStrict(Flags::ExactTableCell));
  if (cellIndex < 0) {
    result.SetTableCell(nullptr);
    return false;
  }
  TdxTableCellViewInfo* cell = cells.Items(cellIndex);
  // The rows of the cell that lie in this column. The collection is owned here and has to live
  // until the row search at the end.
  std::unique_ptr<TdxRowCollection> cellRows = cell->GetRows(*Column());
  // Under a strict search the empty cell is kept, since moving to a neighbour would break the
  // demand that the point lie inside the cell.
  if (cellRows->Count() == 0 && !AStrict && !calculator.IsStrict(Flags::ExactTableCell)) {
    // A row split across pages (or columns) whose cell under the point has all its text in the
    // other part: the nearest cell that shows text here takes the point.
    int32_t nearest = INT32_MAX;
    for (int32_t i = 0; i < cells.Count(); ++i) {
      TdxTableCellViewInfo* other = cells.Items(i);
      std::unique_ptr<TdxRowCollection> otherRows = other->GetRows(*Column());
      if (otherRows->Count() == 0) continue;
      // Zero inside the cell, else the gap to its nearer edge. For a cell from 100 to 150, x = 90
      // gives 10, x = 120 gives 0 and x = 170 gives 20.
      const int32_t distance =
          std::max({0, other->Left() - point.X, point.X - (other->Left() + other->Width())});
      // On equal distances the earlier cell stays.
      if (distance >= nearest) continue;
      nearest = distance;
      // The cell and its rows change together, so the recorded cell is the one whose rows are
      // searched. If no cell has rows here, the first choice stays with its empty collection.
      cell = other;
      cellRows = std::move(otherRows);
    }
  }
  // A lenient search may have picked a cell to the right of the point; its nested tables are then
  // not tried.
  if (point.X >= cell->Left()) {
    // Nested tables are searched strictly, so a point in the cell but beside a nested table falls
    // through to the cell's own rows.
    TdxTableViewInfoCollection& inner = cell->InnerTables();
    for (int32_t i = 0; i < inner.Count(); ++i)
      if (HitTestTable(inner.Items(i), AExact, true)) return true;
  }
  // Recording waits until the nested tables have been tried, because a nested miss clears the
  // table row or cell in the shared result; both are set afresh from here on.
  result.IncreaseDetailsLevel(Level::TableRow);
  AddAccuracy(Flags::ExactTableRow, AExact);
  result.SetTableRow(row);
  result.IncreaseDetailsLevel(Level::TableCell);
  AddAccuracy(Flags::ExactTableCell, AExact);
  result.SetTableCell(cell);
  // With no rows to search, this registers a failed row; the table row and cell recorded above are
  // still reported as a hit.
  calculator.ProcessRowCollection(cellRows.get());
  return true;
}

void TdxColumnHitTestManager::RegisterSuccessfulHitTest(bool AStrictMatch) {
  HitTestResult().SetColumn(Column());
  HitTestResult().IncreaseDetailsLevel(Level::Column);
  AddAccuracy(Flags::ExactColumn, AStrictMatch);
}

void TdxColumnHitTestManager::RegisterFailedHitTest() { HitTestResult().SetColumn(nullptr); }

TdxRowHitTestManager::TdxRowHitTestManager(TdxBoxHitTestCalculator* ACalculator, TdxSimpleRow* ARow)
    : TdxBoxHitTestManager(ACalculator, ARow) {}

TdxSimpleRow* TdxRowHitTestManager::Row() const { return static_cast<TdxSimpleRow*>(Box()); }

void TdxRowHitTestManager::CalcHitTestAmongNestedBoxes() {
  Calculator()->ProcessBoxCollection(&Row()->Boxes());
}

void TdxRowHitTestManager::RegisterSuccessfulHitTest(bool AStrictMatch) {
  // The manager takes any TdxSimpleRow, but the result stores a TdxRow; for a simple row of
  // another kind the stored row is null, while its boxes can still be searched.
  HitTestResult().SetRow(dynamic_cast<TdxRow*>(Row()));
  HitTestResult().IncreaseDetailsLevel(Level::Row);
  AddAccuracy(Flags::ExactRow, AStrictMatch);
}

void TdxRowHitTestManager::RegisterFailedHitTest() { HitTestResult().SetRow(nullptr); }

TdxCharacterBoxHitTestManager::TdxCharacterBoxHitTestManager(TdxBoxHitTestCalculator* ACalculator,
                                                             TdxCharacterBox* ACharacter)
    : TdxBoxHitTestManager(ACalculator, ACharacter) {}

TdxCharacterBox* TdxCharacterBoxHitTestManager::Character() const {
  return static_cast<TdxCharacterBox*>(Box());
}

void TdxCharacterBoxHitTestManager::RegisterSuccessfulHitTest(bool AStrictMatch) {
  HitTestResult().SetCharacter(Character());
  HitTestResult().IncreaseDetailsLevel(Level::Character);
  AddAccuracy(Flags::ExactCharacter, AStrictMatch);
}

void TdxCharacterBoxHitTestManager::RegisterFailedHitTest() { HitTestResult().SetCharacter(nullptr); }

// --- calculator ---------------------------------------------------------------------------------

TdxBoxHitTestCalculator::TdxBoxHitTestCalculator(const TdxRichEditHitTestRequest& ARequest,
                                                 TdxRichEditHitTestResult* AResult)
    : FHitTestRequest(ARequest), FHitTestResult(AResult) {
  // The physical point is not copied from the request; the result keeps whatever its creator set.
  if (FHitTestResult) FHitTestResult->SetLogicalPoint(ARequest.LogicalPoint);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateCharacterBoxHitTestManager(
    TdxCharacterBox* ABox) {
  // Like each manager created below, it keeps a plain pointer to this calculator and must not
  // outlive it.
  return std::make_unique<TdxCharacterBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateHyphenBoxHitTestManager(
    TdxHyphenBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateRowHitTestManager(
    TdxSimpleRow* ARow) {
  return std::make_unique<TdxRowHitTestManager>(this, ARow);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateTextBoxHitTestManager(
    TdxTextBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateInlinePictureBoxHitTestManager(
    TdxInlinePictureBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateSeparatorMarkBoxHitTestManager(
    TdxSeparatorBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateSpaceBoxHitTestManager(
    IdxSpaceBox* ABox) {
  // IdxSpaceBox is not itself the box that the manager needs, so the box is asked for through it.
  return std::make_unique<TdxBoxHitTestManager>(this, ABox->Box());
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateLineBreakBoxHitTestManager(
    TdxLineBreakBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateParagraphMarkBoxHitTestManager(
    TdxParagraphMarkBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreatePageHitTestManager(
    TdxPage* APage) {
  return std::make_unique<TdxPageHitTestManager>(this, APage);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreatePageAreaHitTestManager(
    TdxPageArea* APageArea) {
  // The area kind stays at Autodetect, so it is worked out from the request's piece table when the
  // area is tested.
  return std::make_unique<TdxPageAreaHitTestManager>(this, APageArea);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateColumnHitTestManager(
    TdxColumn* AColumn) {
  return std::make_unique<TdxColumnHitTestManager>(this, AColumn);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateNumberingListBoxHitTestManager(
    TdxBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreatePageBreakBoxHitTestManager(
    TdxBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateColumnBreakBoxHitTestManager(
    TdxBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateSectionMarkBoxHitTestManager(
    TdxBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

std::unique_ptr<TdxBoxHitTestCustomManager> TdxBoxHitTestCalculator::CreateTabSpaceBoxHitTestManager(
    TdxBox* ABox) {
  return std::make_unique<TdxBoxHitTestManager>(this, ABox);
}

void TdxBoxHitTestCalculator::CalcHitTest(TdxBox* ABox, bool AForceStrictHitTest) {
  // A null box is ignored and changes nothing in the result.
  if (!ABox) return;
  std::unique_ptr<TdxBoxHitTestCustomManager> manager = ABox->CreateHitTestManager(*this);
  // The cast gives null both for a box without a manager and for a manager not made for the full
  // calculator; neither is run.
  if (auto* full = dynamic_cast<TdxBoxHitTestManager*>(manager.get())) full->CalcHitTest(AForceStrictHitTest);
}

int32_t TdxBoxHitTestCalculator::FastHitTestAssumingArrangedHorizontally(
    const TdxCustomBoxCollection& ACollection, bool AStrictHitTest) const {
  // Only x counts here. Whether y also lies in the element is left to that element's own test.
  const int32_t x = FHitTestRequest.LogicalPoint.X;
  return FastHitTestIndexCore(
      ACollection.Count(),
      [&](int32_t AIndex) {
        const TRect& bounds = ACollection.GetItem(AIndex)->Bounds();
        return CompareHalfOpen(bounds.Left, bounds.Right, x);
      },
      AStrictHitTest);
}

int32_t TdxBoxHitTestCalculator::FastHitTestAssumingArrangedVertically(
    const TdxCustomBoxCollection& ACollection, bool AStrictHitTest) const {
  const int32_t y = FHitTestRequest.LogicalPoint.Y;
  return FastHitTestIndexCore(
      ACollection.Count(),
      [&](int32_t AIndex) {
        const TRect& bounds = ACollection.GetItem(AIndex)->Bounds();
        return CompareHalfOpen(bounds.Top, bounds.Bottom, y);
      },
      AStrictHitTest);
}

// Shared by the column's manager, which needs the index itself to look at the row's cell before
// testing the row.
int32_t TdxBoxHitTestCalculator::FastHitTestRowIndex(const TdxRowCollection& ARows) const {
  return FastHitTestAssumingArrangedVertically(ARows, IsStrict(Flags::ExactRow));
}

void TdxBoxHitTestCalculator::HitTestCollection(TdxCustomBoxCollection* ACollection, bool AHorizontal,
                                                bool AStrictHitTest) {
  if (!ACollection) return;
  const int32_t index = AHorizontal ? FastHitTestAssumingArrangedHorizontally(*ACollection, AStrictHitTest)
                                    : FastHitTestAssumingArrangedVertically(*ACollection, AStrictHitTest);
  // Reached by a strict search that found nothing, and by an empty collection in either mode.
  if (index < 0) {
    ACollection->RegisterFailedItemHitTest(*this);
    return;
  }
  TdxBox* item = ACollection->GetItem(index);
  // Must come before the registration below: a failed strict test clears this level in the result,
  // and in the opposite order it would wipe out the item just recorded.
  CalcHitTest(item, false);
  ACollection->RegisterSuccessfulItemHitTest(*this, item);
}

// Each Process method pairs a level with its axis and its strictness flag: boxes, characters and
// columns are searched by x, page areas and rows by y. The elements must be sorted along that
// axis.
void TdxBoxHitTestCalculator::ProcessBoxCollection(TdxBoxCollection* ACollection) {
  HitTestCollection(ACollection, true, IsStrict(Flags::ExactBox));
}

void TdxBoxHitTestCalculator::ProcessCharacterBoxCollection(TdxCharacterBoxCollection* ACollection) {
  HitTestCollection(ACollection, true, IsStrict(Flags::ExactCharacter));
}

void TdxBoxHitTestCalculator::ProcessPageAreaCollection(TdxPageAreaCollection* ACollection) {
  HitTestCollection(ACollection, false, IsStrict(Flags::ExactPageArea));
}

void TdxBoxHitTestCalculator::ProcessColumnCollection(TdxColumnCollection* ACollection) {
  HitTestCollection(ACollection, true, IsStrict(Flags::ExactColumn));
}

void TdxBoxHitTestCalculator::ProcessRowCollection(TdxRowCollection* ACollection) {
  HitTestCollection(ACollection, false, IsStrict(Flags::ExactRow));
}

void TdxBoxHitTestCalculator::FastHitTestCharacter(TdxCharacterBoxCollection* ACharacters,
                                                   bool AStrictHitTest) {
  if (!ACharacters) return;
  int32_t index = FastHitTestAssumingArrangedHorizontally(*ACharacters, AStrictHitTest);
  if (index < 0) {
    ACharacters->RegisterFailedItemHitTest(*this);
    return;
  }
  bool movedToNext = false;
  // The last character has no successor, so a point on its right half stays with it. Strict
  // searches do not move on, as the next character would not contain the point.
  if (!AStrictHitTest && index + 1 < ACharacters->Count()) {
    const TRect& bounds = ACharacters->Items(index)->Bounds();
    const int32_t x = FHitTestRequest.LogicalPoint.X;
    // The right half of a character, its exact middle included, puts the caret after it.
    if (bounds.Left <= x && x <= bounds.Right && x - bounds.Left >= bounds.Right - x) {
      // For a character from 10 to 20, x = 15 is 5 from both edges and moves on, while x = 14 is 4
      // from the left and 6 from the right and stays.
      ++index;
      movedToNext = true;
    }
  }
  TdxBox* item = ACharacters->Items(index);
  CalcHitTest(item, false);
  ACharacters->RegisterSuccessfulItemHitTest(*this, item);
  // The point lies in the previous character, so the one recorded is not an exact hit. Clearing
  // the flag comes last so that nothing in the two calls above can leave it set.
  if (movedToNext) FHitTestResult->SetAccuracy(FHitTestResult->Accuracy() & ~Flags::ExactCharacter);
}
