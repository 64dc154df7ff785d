/*
 * Finds the table border under the pointer and lets the mouse drag it. The two Find functions turn
 * a hit into a row or into a vertical border with its limits, and a drag state works on that
 * result. The base class runs the gesture: a move hit-tests the pointer and passes the point to
 * ContinueDrag, which snaps and limits it and stores the position of the line; the release first
 * returns to the default state, then calls CommitDrag, which runs one registered command. The
 * table is not changed before that, and Escape skips CommitDrag.
 */
#include "richedit/control/ResizeTableMouseHandlerStates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/TryFinally.h"
#include "richedit/model/boxes/BoxHitTest.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/RichEditControlInterfaces.h"
#include "richedit/view/RichEditView.h"

namespace {

// The finders and the drag states share this distance, so a border is picked up and snapped to
// within the same range. Without a converter it falls back to 2 layout units.
int32_t TableSnapTolerance(const TdxDocumentModel* AModel) {
  const TdxDocumentLayoutUnitConverter* converter = AModel ? AModel->LayoutUnitConverter() : nullptr;
  return converter ? converter->PixelsToLayoutUnits(2, converter->ScreenDpi()) : 2;
}

// Null when the hit has no piece table or its model is of another class. The finders then go on
// with the fallback tolerance, and the column finder also with no minimum distance.
TdxDocumentModel* ModelOfHit(const TdxRichEditHitTestResult& AResult) {
  return AResult.PieceTable() ? dynamic_cast<TdxDocumentModel*>(AResult.PieceTable()->DocumentModel())
                              : nullptr;
}

// The aligned vertical border positions of a table view info, absolute on the page.
std::vector<int32_t> TableBorderPositions(const TdxTableViewInfo& AInfo) {
  std::vector<int32_t> result;
  const TdxVerticalBorderPositions* positions = AInfo.VerticalBorderPositions();
  if (!positions) return result;
  const int32_t count = static_cast<int32_t>(positions->AlignedPosition().size());
  for (int32_t i = 0; i < count; ++i) result.push_back(AInfo.GetAlignedPosition(i));
  return result;
}

// The cell is asked first, then the row; null tells both finders that the pointer is not in a
// table.
const TdxTableViewInfo* TableViewInfoOf(const TdxRichEditHitTestResult& AResult) {
  if (AResult.TableCell()) return AResult.TableCell()->TableViewInfo();
  if (AResult.TableRow()) return AResult.TableRow()->TableViewInfo();
  return nullptr;
}

// Takes the keys while a table border is dragged: Escape cancels; no key reaches the document.
class TdxResizeTableKeyboardHandlerService : public TdxKeyboardHandlerServiceWrapper {
 public:
  TdxResizeTableKeyboardHandlerService(std::shared_ptr<IdxKeyboardHandlerService> AService,
                                       TdxResizeTableMouseHandlerStateBase* AOwner)
      : TdxKeyboardHandlerServiceWrapper(std::move(AService)), FOwner(AOwner) {}
  bool KeyDown(const TdxKeyEventArgs& AArgs) override {
    // Cancel leaves the drag state, and its Finish puts the old service back, so nothing after
    // this call reads a member of this object.
    if (ShortCutKey(AArgs.KeyData) == TdxVkEscape) FOwner->Cancel();
    return true;
  }
  bool KeyUp(const TdxKeyEventArgs&) override { return true; }
  bool KeyPress(const TdxKeyPressEventArgs&) override { return true; }

 private:
  TdxResizeTableMouseHandlerStateBase* FOwner;  // not owned; removes this service
};

}  // namespace

// --- what lies under the pointer ---------------------------------------------------------------

TdxTableRowViewInfoBase* FindTableRowToResize(const TdxRichEditHitTestResult& AResult) {
  const TdxTableViewInfo* info = TableViewInfoOf(AResult);
  if (!info) return nullptr;
  const int32_t tolerance = TableSnapTolerance(ModelOfHit(AResult));
  const int32_t y = AResult.LogicalPoint().Y;
  const TdxTableRowViewInfoCollection& rows = info->Rows();
  // A row matches from the tolerance above its bottom line to the tolerance below the line's text
  // indent: bottom 300, indent 15 and tolerance 30 accept a Y from 270 to 345. Where the ranges of
  // thin rows overlap, the upper row wins because the walk stops at its first match. Rows without
  // a bottom anchor are passed over.
  for (int32_t i = 0; i < rows.Count(); ++i) {
    TdxTableRowViewInfoBase* row = rows[i];
    const TdxTableCellVerticalAnchor* bottom = row->BottomAnchor();
    if (bottom && y >= bottom->VerticalPosition() - tolerance &&
        y <= bottom->VerticalPosition() + bottom->BottomTextIndent() + tolerance)
      return row;
  }
  return nullptr;
}

namespace {

// The right border of ARow's element on layout grid line ABorderIndex and the borders of what
// bounds it: the left edge of that element (none for the room a row leaves before its cells) and
// the right edge of the element after it (none after the row's last cell). Empty when no element
// of the row ends on that line.
struct TdxBorderNeighbours {
  std::optional<int32_t> LeftEdge;   // layout grid index
  std::optional<int32_t> RightEdge;  // layout grid index
};

std::optional<TdxBorderNeighbours> BorderNeighboursInRow(const TdxTableRow* ARow, int32_t ABorderIndex) {
  if (ARow == nullptr) return std::nullopt;
  const TdxTableCellCollection& cells = *ARow->Cells();
  const int32_t gridBefore = ARow->LayoutProperties()->GridBefore();
  const auto endOf = [](const TdxTableCell* ACell) {
    return TdxTableCellVerticalBorderCalculator::GetStartColumnIndex(ACell, true) +
           ACell->LayoutProperties()->ColumnSpan();
  };
  // No cell ends on the line where the first cell begins, so the loop below would miss it.
  if (gridBefore == ABorderIndex && gridBefore > 0 && cells.Count() > 0)
    return TdxBorderNeighbours{std::nullopt, endOf(cells.Items(0))};
  for (int32_t i = 0; i < cells.Count(); ++i) {
    const TdxTableCell* cell = cells.Items(i);
    if (endOf(cell) != ABorderIndex) continue;
    TdxBorderNeighbours result;
    result.LeftEdge = TdxTableCellVerticalBorderCalculator::GetStartColumnIndex(cell, true);
    if (i + 1 < cells.Count()) result.RightEdge = endOf(cells.Items(i + 1));
    return result;
  }
  return std::nullopt;
}

}  // namespace

// Describes the border under the pointer and works out how far it may move; the drag state later
// clamps to these limits without looking at the table again.
std::optional<TdxVirtualTableColumn> FindTableVirtualColumnToResize(const TdxRichEditHitTestResult& AResult) {
  const TdxTableViewInfo* info = TableViewInfoOf(AResult);
  if (!info) return std::nullopt;
  const TdxDocumentModel* model = ModelOfHit(AResult);
  const int32_t tolerance = TableSnapTolerance(model);
  const std::vector<int32_t> borders = TableBorderPositions(*info);
  const int32_t x = AResult.LogicalPoint().X;
  // The table's left edge moves its indent, not a column: only the borders right of a column.
  for (size_t i = 1; i < borders.size(); ++i) {
    // The first border in range is taken, so of two borders that both lie within the tolerance the
    // left one is dragged.
    if (std::abs(borders[i] - x) > tolerance) continue;
    TdxVirtualTableColumn column;
    column.TableViewInfo = const_cast<TdxTableViewInfo*>(info);
    column.BorderIndex = static_cast<int32_t>(i);
    column.Position = borders[i];
    // The walk over the neighbouring rows starts at this row, and the command receives it with the
    // column.
    if (AResult.TableRow())
      column.Row = AResult.TableRow()->Row();
    else if (AResult.TableCell())
      column.Row = AResult.TableCell()->Cell()->Row();
    const TdxColumn* layoutColumn = info->Column();
    // Limit for a border with no cell after it: the right edge of the text column, or the border's
    // own position if the table already reaches past that edge, so the limit does not force it to
    // the left.
    const int32_t columnRight =
        layoutColumn ? std::max(layoutColumn->Bounds().Right, borders[i]) : borders[i];
    // The border moves with the same border of the rows around the pressed one (those the border
    // command moves: a row of another alignment or without a border there ends the walk, except
    // from the first row): it comes no closer than 14 twips to the left edge of any of their
    // elements and to the right edge of any element after it.
    const TdxDocumentModelUnitToLayoutUnitConverter* converter =
        model ? model->ToDocumentLayoutUnitConverter() : nullptr;
    // Without a converter the distance is 0 and the border may be dragged right onto its
    // neighbours.
    const int32_t minDistance = converter ? converter->ToLayoutUnits(14) : 0;
    const int32_t borderIndex = static_cast<int32_t>(i);
    // The limits start fully open and are kept in 64 bits, so that adding the distance or summing
    // them below cannot overflow. If no row supplies a left edge, the left side stays open.
    int64_t leftLimit = INT32_MIN, rightLimit = INT32_MAX;
    const auto update = [&](const TdxBorderNeighbours& ANeighbours) {
      const auto position = [&](int32_t AIndex) {
        // A grid index outside the known borders is read as the first or last border instead of
        // running off the vector.
        return borders[static_cast<size_t>(
            std::clamp<int32_t>(AIndex, 0, static_cast<int32_t>(borders.size()) - 1))];
      };
      // Limits can only tighten from row to row: left edges at 100 and 150 with a distance of 14
      // give 114, then 164. The right limit shrinks in the same way.
      if (ANeighbours.LeftEdge)
        leftLimit = std::max<int64_t>(leftLimit, int64_t{position(*ANeighbours.LeftEdge)} + minDistance);
      rightLimit = std::min<int64_t>(rightLimit, ANeighbours.RightEdge
                                                     ? int64_t{position(*ANeighbours.RightEdge)} - minDistance
                                                     : int64_t{columnRight});
    };
    const TdxTableRow* startRow = column.Row;
    const std::optional<TdxBorderNeighbours> start = BorderNeighboursInRow(startRow, borderIndex);
    // Without a matching element in the pressed row there is nothing to compare the other rows
    // with, and the simpler limits in the else branch apply.
    if (start && startRow->Table()) {
      update(*start);
      const TdxTable& table = *startRow->Table();
      const bool skipGaps = startRow->IsFirstRowInTable();
      // Goes up from the pressed row, then down. From the first row of the table the upward pass
      // is empty.
      for (const int32_t step : {-1, 1})
        for (int32_t r = startRow->IndexInTable() + step; r >= 0 && r < table.Rows()->Count(); r += step) {
          const TdxTableRow* row = table.Rows()->Items(r);
          const std::optional<TdxBorderNeighbours> neighbours =
              row->TableRowAlignment() == startRow->TableRowAlignment()
                  ? BorderNeighboursInRow(row, borderIndex)
                  : std::nullopt;
          // The break ends this direction only; the walk the other way still runs.
          if (!neighbours) {
            if (skipGaps) continue;
            break;
          }
          update(*neighbours);
        }
    } else {
      // Fallback: the adjacent borders of the table layout are the limits, without the minimum
      // distance. The last border may go as far as the column's right edge.
      leftLimit = borders[i - 1];
      rightLimit = i + 1 < borders.size() ? borders[i + 1] : columnRight;
    }
    // Neighbours closer together than twice the distance leave no room and the limits cross: edges
    // at 100 and 120 with a distance of 14 give 114 and 106. Both become 110, which keeps left <=
    // right for the clamping in the drag state.
    if (leftLimit > rightLimit) leftLimit = rightLimit = (leftLimit + rightLimit) / 2;
    column.MaxLeftBorder = static_cast<int32_t>(leftLimit);
    column.MaxRightBorder = static_cast<int32_t>(rightLimit);
    return column;
  }
  return std::nullopt;
}

// --- the shared drag ----------------------------------------------------------------------------

TdxResizeTableMouseHandlerStateBase::TdxResizeTableMouseHandlerStateBase(
    TdxRichEditMouseController* AController, const TdxRichEditHitTestResult& AResult)
    : TdxRichEditMouseCustomState(AController), FPage(AResult.Page()) {
  // Looks up the view info of the pressed page for drawing the feedback. It stays null without an
  // active view or when the page is not among the view's pages, so users of PageViewInfo() must
  // allow for null.
  if (TdxRichEditView* view = ActiveView()) {
    const TdxPageViewInfoCollection& infos = view->PageViewInfos();
    for (int32_t i = 0; i < infos.Count(); ++i)
      if (infos.Items(i)->Page() == FPage) FPageViewInfo = infos.ItemPtr(i);
  }
}

TdxResizeTableMouseHandlerStateBase::~TdxResizeTableMouseHandlerStateBase() = default;

int32_t TdxResizeTableMouseHandlerStateBase::SnapTolerance() const {
  return TableSnapTolerance(DocumentModel());
}

void TdxResizeTableMouseHandlerStateBase::Start() {
  TdxRichEditMouseCustomState::Start();
  SetMouseCursor(Cursor());
  InstallKeyboardHandler();
}

void TdxResizeTableMouseHandlerStateBase::Finish() {
  // The key service points back to this state, so it is taken out before the state ends. The
  // redraw follows because the last feedback line may still be on the screen.
  RestoreKeyboardHandler();
  if (Control()) Control()->RedrawContent();
  TdxRichEditMouseCustomState::Finish();
}

void TdxResizeTableMouseHandlerStateBase::InstallKeyboardHandler() {
  // The factory wraps the service it is given and keeps a plain pointer to this state. Start and
  // Finish must therefore stay paired, or the service would outlive its owner.
  InstallKeyboardService(FOldKeyboardHandler, FKeyboardHandler,
                         [this](std::shared_ptr<IdxKeyboardHandlerService> A) {
                           return std::make_shared<TdxResizeTableKeyboardHandlerService>(std::move(A), this);
                         });
}

void TdxResizeTableMouseHandlerStateBase::RestoreKeyboardHandler() {
  RestoreKeyboardService(FOldKeyboardHandler, FKeyboardHandler);
}

void TdxResizeTableMouseHandlerStateBase::HandleMouseMove(const TdxMouseEventArgs& AArgs) {
  SetMouseCursor(Cursor());
  TdxRichEditView* view = ActiveView();
  IdxInnerControl* inner = InnerControl();
  if (!view || !inner) return;
  inner->BeginDocumentRendering();
  // Ends the rendering even if the hit test or ContinueDrag throws; an unmatched
  // BeginDocumentRendering would otherwise remain.
  platform::TryFinally(
      [&] {
        const std::unique_ptr<TdxRichEditHitTestResult> hit =
            view->CalculateNearestPageHitTest(AArgs.MousePos, false);
        // Over another page the line stays where it was.
        if (hit && hit->Page() == FPage)
          ContinueDrag(hit->LogicalPoint(), AArgs.Shift.Contains(TShiftStateItem::ssAlt));
      },
      [inner] { inner->EndDocumentRendering(); });
  if (Control()) Control()->RedrawContent();
}

void TdxResizeTableMouseHandlerStateBase::HandleMouseUp(const TdxMouseEventArgs& AArgs) {
  // The switch may drop the controller's last reference to this state, while CommitDrag still
  // needs its members.
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  // Alt counts if either the event or the keyboard reports it. The release point itself is not
  // read: the position stored by the last move is what gets committed, so a press and release
  // without a move changes nothing.
  const bool alt = AArgs.Shift.Contains(TShiftStateItem::ssAlt) || IsKeyPressed(TdxVkMenu);
  // Switching first lets the gesture end before the command changes the document and its layout.
  Controller()->SwitchToDefaultState();
  CommitDrag(alt);
}

void TdxResizeTableMouseHandlerStateBase::Cancel() {
  // Holds the state until the call returns, as in HandleMouseUp. Without CommitDrag the stored
  // position is simply dropped.
  const TdxRichEditMouseStatePtr keepAlive = shared_from_this();
  Controller()->SwitchToDefaultState();
}

// Runs the command registered for the role. False means nothing was executed: the control is not
// editable, no command is registered, or the command refused its arguments or cannot execute. The
// arguments are set before CanExecute is asked, so its answer can depend on them.
bool TdxResizeTableMouseHandlerStateBase::ExecuteRoleCommand(
    TdxControlCommandRole ARole, const std::function<bool(TdxControlCommand&)>& ASetUp) {
  if (!InnerControl() || !InnerControl()->IsEditable()) return false;
  std::unique_ptr<TdxControlCommand> command = TdxControlCommandRegistry::CreateRoleCommand(ARole, Control());
  if (!command) return false;
  // A command of the role that takes no mouse arguments is not run with none.
  if (!ASetUp(*command) || !command->CanExecute()) return false;
  command->Execute();
  return true;
}

// --- rows --------------------------------------------------------------------------------------

TdxResizeTableRowMouseHandlerState::TdxResizeTableRowMouseHandlerState(
    TdxRichEditMouseController* AController, const TdxRichEditHitTestResult& AResult,
    TdxTableRowViewInfoBase* ATableRow)
    : TdxResizeTableMouseHandlerStateBase(AController, AResult), FTableRow(ATableRow) {
  // ATableRow must not be null. The grab offset keeps the border from jumping to the pointer:
  // pressed at 303 over a bottom of 300, the offset is 3, and a pointer at 353 puts the border at
  // 350. Without a top anchor the bottom serves as the top, so the border can only move down.
  const int32_t bottom = FTableRow->BottomAnchor() ? FTableRow->BottomAnchor()->VerticalPosition() : 0;
  FMouseCursorOffset = AResult.LogicalPoint().Y - bottom;
  FReferenceTop = FTableRow->TopAnchor() ? FTableRow->TopAnchor()->VerticalPosition() : bottom;
  FTableRowBottom = bottom;
  FInitialTableRowBottom = bottom;
}

// Uses the same range as FindTableRowToResize, including the text indent below the line. The index
// is not checked and must be valid.
bool TdxResizeTableRowMouseHandlerState::IsNearPosition(int32_t AValue, int32_t AAnchorIndex) const {
  const TdxTableCellVerticalAnchor* anchor = FTableRow->TableViewInfo()->Anchors().GetItem(AAnchorIndex);
  const int32_t tolerance = SnapTolerance();
  return AValue >= anchor->VerticalPosition() - tolerance &&
         AValue <= anchor->VerticalPosition() + anchor->BottomTextIndent() + tolerance;
}

// Binary search for the first anchor at or below AValue, which relies on the anchors being sorted
// from top to bottom. That anchor is tried first, then the one above it. With anchors 100, 200 and
// 300, no indent and a tolerance of 30, 175 and 215 both become 200, while 250 stays.
int32_t TdxResizeTableRowMouseHandlerState::SnapPosition(int32_t AValue, bool AAltDown) const {
  if (AAltDown) return AValue;
  const TdxTableCellVerticalAnchorCollection& anchors = FTableRow->TableViewInfo()->Anchors();
  const int32_t count = anchors.Count();
  int32_t low = 0, high = count;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t position = anchors.GetItem(middle)->VerticalPosition();
    if (position == AValue) return AValue;
    if (position < AValue)
      low = middle + 1;
    else
      high = middle;
  }
  const int32_t index = low;
  if (index < count) {
    if (IsNearPosition(AValue, index)) return anchors.GetItem(index)->VerticalPosition();
    if (index > 0 && IsNearPosition(AValue, index - 1)) return anchors.GetItem(index - 1)->VerticalPosition();
    return AValue;
  }
  // Below the last anchor there is just that one to try; an empty collection leaves the value as
  // it is.
  if (count > 0 && IsNearPosition(AValue, count - 1)) return anchors.GetItem(count - 1)->VerticalPosition();
  return AValue;
}

void TdxResizeTableRowMouseHandlerState::ContinueDrag(const TPoint& ALogicalPoint, bool AAltDown) {
  const int32_t y = SnapPosition(ALogicalPoint.Y - FMouseCursorOffset, AAltDown);
  // Limited after snapping, so an anchor above the row cannot pull its bottom over its top; the
  // height is at least 0.
  FTableRowBottom = std::max(y, FReferenceTop);
}

void TdxResizeTableRowMouseHandlerState::CommitDrag(bool AAltDown) {
  if (FTableRowBottom == FInitialTableRowBottom) return;
  // Snaps again with the Alt state of the release: a position reached with Alt held still snaps if
  // Alt is up by then. Snapping may move it above the top, hence the second limit.
  const int32_t bottom = std::max(SnapPosition(FTableRowBottom, AAltDown), FReferenceTop);
  TdxDocumentModel* model = DocumentModel();
  if (!model || !model->ToDocumentLayoutUnitConverter()) return;
  // The command takes a height in model units, not a position: top 200 and bottom 350 give the
  // converted value of 150.
  const int32_t height = model->ToDocumentLayoutUnitConverter()->ToModelUnits(bottom - FReferenceTop);
  TdxTableRow* row = FTableRow->Row();
  ExecuteRoleCommand(TdxControlCommandRole::ChangeTableRowHeight, [&](TdxControlCommand& ACommand) {
    auto* change = dynamic_cast<IdxChangeTableRowHeightCommand*>(&ACommand);
    // A command of another type gets no arguments, and returning false keeps ExecuteRoleCommand
    // from running it.
    if (!change) return false;
    change->SetTableRow(row);
    change->SetRowHeight(height);
    return true;
  });
}

// --- columns -------------------------------------------------------------------------------------

TdxResizeTableVirtualColumnMouseHandlerState::TdxResizeTableVirtualColumnMouseHandlerState(
    TdxRichEditMouseController* AController, const TdxRichEditHitTestResult& AResult,
    const TdxVirtualTableColumn& AColumn)
    : TdxResizeTableMouseHandlerStateBase(AController, AResult),
      FColumn(AColumn),
      FTableColumnRight(AColumn.Position),
      FInitialTableColumnRight(AColumn.Position) {}

// Unlike a row border, a vertical one has no indent, so the range is the same on both sides.
// AIndex must be valid.
bool TdxResizeTableVirtualColumnMouseHandlerState::IsNearPosition(int32_t AValue, int32_t AIndex) const {
  return std::abs(FColumn.TableViewInfo->GetAlignedPosition(AIndex) - AValue) <= SnapTolerance();
}

// lower_bound needs the positions in ascending order. The border to the right is tried before the
// one to the left: with 0, 500 and 1000 and a tolerance of 30, both 480 and 520 become 500. The
// dragged border's own starting position is in the list too, so coming back near it restores it
// exactly, unless the limits exclude it.
int32_t TdxResizeTableVirtualColumnMouseHandlerState::SnapPosition(int32_t AValue, bool AAltDown) const {
  if (AAltDown || !FColumn.TableViewInfo) return AValue;
  const std::vector<int32_t> positions = TableBorderPositions(*FColumn.TableViewInfo);
  const auto it = std::lower_bound(positions.begin(), positions.end(), AValue);
  if (it != positions.end() && *it == AValue) return AValue;
  const int32_t count = static_cast<int32_t>(positions.size());
  const int32_t index = static_cast<int32_t>(it - positions.begin());
  if (index < count) {
    if (IsNearPosition(AValue, index)) return positions[static_cast<size_t>(index)];
    if (index > 0 && IsNearPosition(AValue, index - 1)) return positions[static_cast<size_t>(index - 1)];
    return AValue;
  }
  if (count > 0 && IsNearPosition(AValue, count - 1)) return positions.back();
  return AValue;
}

void TdxResizeTableVirtualColumnMouseHandlerState::ContinueDrag(const TPoint& ALogicalPoint, bool AAltDown) {
  // No grab offset here: the border goes to the pointer itself or to a snap position.
  const int32_t x = SnapPosition(ALogicalPoint.X, AAltDown);
  // The limits come after snapping and override it, so a border of another row beyond them cannot
  // be reached.
  FTableColumnRight = std::min(std::max(x, FColumn.MaxLeftBorder), FColumn.MaxRightBorder);
}

void TdxResizeTableVirtualColumnMouseHandlerState::CommitDrag(bool AAltDown) {
  if (FTableColumnRight == FInitialTableColumnRight) return;
  // As with rows, the Alt state at the release decides about a last snap, and the result is
  // limited again.
  int32_t x = SnapPosition(FTableColumnRight, AAltDown);
  if (x < FColumn.MaxLeftBorder) x = FColumn.MaxLeftBorder;
  if (x >= FColumn.MaxRightBorder) x = FColumn.MaxRightBorder;
  FTableColumnRight = x;
  ExecuteRoleCommand(TdxControlCommandRole::ChangeTableVirtualColumnRight, [&](TdxControlCommand& ACommand) {
    auto* change = dynamic_cast<IdxChangeTableVirtualColumnRightCommand*>(&ACommand);
    if (!change) return false;
    change->SetVirtualColumn(FColumn);
    // The new position stays in layout units of the page, unlike the row height, which is
    // converted to model units.
    change->SetColumnRight(x);
    return true;
  });
}
