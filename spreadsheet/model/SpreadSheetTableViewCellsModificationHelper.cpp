/*
 * Inserts, deletes and moves blocks of cells, rows or columns in a table view, and makes whatever
 * hangs on those cells follow them: formula references, defined names, merged cells, hyperlinks,
 * conditional formatting, print options, outline groups, styles and floating containers. The
 * functions at the end build a helper and call its Process, which fixes the area and then does the
 * work inside Run. References are updated while the cells still stand at their old places; the
 * cells move next, and the objects tied to them are adjusted last. Containers are recorded before
 * this and put back after it. The steps add commands to the history, and when the history itself
 * replays an operation, the steps guarded by IsHistoryAction are skipped because recorded commands
 * restore their results.
 */
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

using Mode = TdxSpreadSheetFormulaUpdateReferencesMode;
using Resolution = TdxSpreadSheetTableViewMergedCellsConflictResolution;
using CM = TdxSpreadSheetCellsModification;

namespace {

// Stands for an open far edge: whole rows, whole columns and FMovableArea reach up to it. Adding a
// shift to such an edge overflows 32 bits, so index arithmetic on edges is done in int64_t.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// The handler is created empty on first use and returned by reference, so that
// dxSpreadSheetSetConfirmationHandler can replace it in place.
TdxSpreadSheetConfirmationHandler& ConfirmationHandler() {
  static TdxSpreadSheetConfirmationHandler handler;
  return handler;
}

// Keeps a defined name's reference text from before an update that changed it; undo gives the name
// that text again (redo needs nothing: redoing the update rewrites it).
class TdxSpreadSheetHistoryDefinedNameChangedCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  // The command keeps the caption and scope instead of the name's pointer and looks the name up
  // again at undo. If no such name is found then, undo leaves things as they are.
  TdxSpreadSheetHistoryDefinedNameChangedCommand(TdxSpreadSheetDefinedName* AName, const String& AText)
      : FNames(AName->Names()), FCaption(AName->Caption()), FScope(AName->Scope()), FText(AText) {}
  void Undo() override {
    if (TdxSpreadSheetDefinedName* name = FNames->GetItemByName(FCaption, FScope)) name->SetReference(FText);
  }

 private:
  TdxSpreadSheetDefinedNames* FNames;  // not owned
  String FCaption;
  TdxSpreadSheetCustomView* FScope;  // not owned
  String FText;
};

// Every formula of the workbook and every defined name's reference follow an insert, delete or
// move of cells of AView. With ARecord, the old texts of what a delete or move changed are kept.
void UpdateAllReferences(TdxSpreadSheetTableView* AView, const TRect& AArea, const TPoint& AOrigin,
                         Mode AMode, bool ARecord) {
  TdxSpreadSheetFormulaController& controller = AView->SpreadSheet()->FormulaController();
  // Anchors are refreshed when changes are applied; an enclosing bracket or the commands undone
  // before this one may have moved cells since.
  controller.UpdateAnchorsAndBounds();
  // The cell formulas go through the controller; the defined names hold formulas of their own and
  // are updated one by one below.
  controller.UpdateReferences(AView, AArea, AOrigin, AMode);
  TdxSpreadSheetDefinedNames& names = AView->SpreadSheet()->DefinedNames();
  TdxSpreadSheetHistory* history = AView->GetHistory();
  for (int32_t i = 0; i < names.Count(); ++i) {
    TdxSpreadSheetDefinedName* name = names.GetName(i);
    if (name->Formula() == nullptr) continue;
    // The text has to be read before UpdateReferences, which rewrites the formula it comes from.
    const String text = name->Reference();
    if (!name->Formula()->UpdateReferences(AView, AArea, AOrigin, AMode)) continue;
    // The formulas that use the name read something else now.
    controller.SetFullRecalculationNeeded();
    // An insert keeps no old texts: the inverse delete update recorded after its moves takes the
    // shift back.
    if (ARecord && AMode != Mode::urmInsert && history != nullptr && history->CanAddCommand())
      history->AddCommand(std::make_unique<TdxSpreadSheetHistoryDefinedNameChangedCommand>(name, text));
  }
}

// One formula-reference update of an insert or delete, replayed by the history. The model's
// moves of cells and items record their own commands, and the references must change while the
// cells stand where they stood when the operation made the change. So an operation records two
// of these: one before its moves, replayed by redo, and the inverse update after its moves,
// replayed by undo (undo runs the commands backwards). What the inverse cannot bring back (a
// reference that became #REF!) comes back through the old texts the controller records.
class TdxSpreadSheetHistoryUpdateReferencesCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  // AOnRedo picks the direction in which the command acts; in the other direction it does nothing,
  // since its partner does the work there.
  TdxSpreadSheetHistoryUpdateReferencesCommand(TdxSpreadSheetTableView* AView, const TRect& AArea,
                                               const TPoint& AOrigin, Mode AMode, bool AOnRedo)
      : FView(AView), FArea(AArea), FOrigin(AOrigin), FMode(AMode), FOnRedo(AOnRedo) {}
  void Redo() override {
    if (FOnRedo) Update();
  }
  void Undo() override {
    if (!FOnRedo) Update();
  }

 private:
  void Update() {
    // ARecord is false because a replay must not add commands of its own. The area, origin and
    // mode are those given at construction, so the update does not depend on where the cells stand
    // now.
    UpdateAllReferences(FView, FArea, FOrigin, FMode, false);
    FView->SpreadSheet()->FormulaController().UpdateAnchorsAndBounds();
  }
  TdxSpreadSheetTableView* FView;  // not owned
  TRect FArea;
  TPoint FOrigin;
  Mode FMode;
  // True for the command recorded before the moves, false for the inverse one recorded after them.
  bool FOnRedo;
};

// An index along the shift axis after the insert (ACount > 0) or delete (ACount < 0) of the
// indexes AFirst..AFirst+|ACount|-1; AIsEnd tells an area's far edge from its near edge.
int64_t MapIndex(int64_t AIndex, int32_t AFirst, int32_t ACount, bool AIsEnd) {
  // Indexes before the change stay as they are. Inserting 3 at 5 leaves 4 alone and sends 5 to 8.
  if (AIndex < AFirst) return AIndex;
  if (ACount > 0) return AIndex + ACount;
  // The last deleted index. Deleting 3 at 5 (ACount = -3) gives 5 + 3 - 1 = 7, so index 8 moves to
  // 5.
  const int64_t last = static_cast<int64_t>(AFirst) - ACount - 1;
  if (AIndex > last) return AIndex + ACount;
  // An edge inside the deleted block falls back to the block's border: with 5..7 deleted, a near
  // edge at 6 becomes 5 and a far edge at 6 becomes 4. An area lying wholly inside therefore comes
  // out with its far edge before its near one, which callers can test for.
  return AIsEnd ? AFirst - 1 : AFirst;
}

// Compares handles by pointer: an item counts as unstyled when it holds the pool's own default
// handle.
bool IsDefaultItemStyle(TdxSpreadSheetTableView* AView, TdxSpreadSheetTableItem* AItem) {
  return AItem->StyleHandle() == AView->GetCellStyles().DefaultStyle();
}

// Keeps a sheet's whole print options; undo and redo exchange them with the live ones.
class TdxSpreadSheetHistoryChangePrintingOptionsCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryChangePrintingOptionsCommand(TdxSpreadSheetTableView* AView)
      : FView(AView), FSaved(nullptr) {
    // The snapshot is taken at construction, so the command has to be created before the options
    // are changed.
    FSaved.Assign(AView->OptionsPrint());
  }
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange() {
    // The live options are copied out before FSaved overwrites them. After an undo FSaved thus
    // holds the newer options, and the same exchange serves redo.
    TdxSpreadSheetTableViewOptionsPrint current(nullptr);
    current.Assign(FView->OptionsPrint());
    FView->OptionsPrint().Assign(FSaved);
    FSaved.Assign(current);
  }
  TdxSpreadSheetTableView* FView;  // not owned
  TdxSpreadSheetTableViewOptionsPrint FSaved;
};

// The far edge is tested as "at least the last index", so an area clamped to the grid and one left
// open at kMaxInt both count as whole.
bool IsWholeRowsArea(const TRect& A) { return A.Left <= 0 && A.Right > dxSpreadSheetMaxColumnIndex - 1; }
bool IsWholeColumnsArea(const TRect& A) { return A.Top <= 0 && A.Bottom > dxSpreadSheetMaxRowIndex - 1; }

// Shifts a rectangle that meets the moving region M: the edges inside M move by the delta, a
// near edge on M's own edge only when the start is not kept (an insert). Computed wide, since
// open edges stand at the largest integer. False when nothing is left of it.
bool ShiftArea(TRect& G, const TRect& M, int32_t DX, int32_t DY, bool AKeepStart) {
  TRect overlap;
  // An area that M does not touch stays as it is; the result then tells just whether it was valid
  // to begin with.
  if (!dxSpreadSheetIntersects(G, M, overlap)) return dxSpreadSheetIsValidArea(G);
  int64_t left = G.Left, top = G.Top, right = G.Right, bottom = G.Bottom;
  // The columns shift only if G lies within M's rows; otherwise a part of G would stay behind and
  // the rectangle would break up. An area of whole rows has no column edges to move.
  if (!IsWholeRowsArea(G) && G.Top >= M.Top && G.Bottom <= M.Bottom && DX != 0) {
    right += DX;
    // Inserting 2 columns at 3 turns columns 3..5 into 5..7, as the start goes along, and 1..5
    // into 1..7, as the start lies before M. Deleting columns 3..4 keeps the start of 3..8 and
    // gives 3..6.
    if (M.Left < G.Left || (G.Left == M.Left && !AKeepStart)) left = std::max<int64_t>(0, left + DX);
  }
  if (!IsWholeColumnsArea(G) && G.Left >= M.Left && G.Right <= M.Right && DY != 0) {
    bottom += DY;
    if (M.Top < G.Top || (G.Top == M.Top && !AKeepStart)) top = std::max<int64_t>(0, top + DY);
  }
  // Deleting columns 3..4 leaves an area on just those columns with left 3 and right 2, which
  // means it is gone.
  if (left > right || top > bottom) return false;
  // An open edge may have been pushed past the largest integer, so the values are cut back before
  // they are narrowed to 32 bits.
  auto clamp = [](int64_t AValue) { return static_cast<int32_t>(std::clamp<int64_t>(AValue, 0, kMaxInt)); };
  G = dxSpreadSheetNormalizeAndClampArea(TRect{clamp(left), clamp(top), clamp(right), clamp(bottom)});
  return dxSpreadSheetIsValidArea(G);
}

// The print area, titles and page breaks follow the cells; recorded as one snapshot.
void AdjustPrintOptions(TdxSpreadSheetTableView* AView, const TRect& M, int32_t DX, int32_t DY,
                        bool AKeepStart) {
  TdxSpreadSheetTableViewOptionsPrint& options = AView->OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintSource& source = options.Source();
  TdxSpreadSheetTableViewOptionsPrintPagination& pagination = options.Pagination();
  // With nothing set there is nothing to shift, and leaving here also keeps a pointless snapshot
  // out of the history.
  if (!source.Area().Assigned() && !source.ColumnsToRepeat().Assigned() &&
      !source.RowsToRepeat().Assigned() && pagination.ColumnPageBreaks().empty() &&
      pagination.RowPageBreaks().empty())
    return;
  TdxSpreadSheetHistory* history = AView->GetHistory();
  // This has to come before the setters below, since the command copies the options as they are at
  // this moment.
  if (history != nullptr && history->CanAddCommand())
    history->AddCommand(std::make_unique<TdxSpreadSheetHistoryChangePrintingOptionsCommand>(AView));
  // Without an assigned print area the page breaks are handled as if the whole grid were printed.
  const TRect printArea = source.Area().Assigned()
                              ? source.Area().Rect()
                              : TRect{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex};
  auto shiftBreaks = [&](const std::vector<uint32_t>& ABreaks, bool AColumns) {
    std::vector<uint32_t> result;
    for (uint32_t value : ABreaks) {
      // Such a value does not fit the signed edges of a rectangle, so the break is dropped.
      if (value > static_cast<uint32_t>(kMaxInt)) continue;
      const int32_t p = static_cast<int32_t>(value);
      // A break is treated as a strip one column or row wide, so that ShiftArea can move it like
      // other areas.
      TRect r = AColumns ? TRect{p, 0, p, kMaxInt} : TRect{0, p, kMaxInt, p};
      // Clipping the strip to the print area also sets its extent across the shift. A cell shift
      // therefore moves a break only when the printed rows (or columns) lie within the moving
      // region, and breaks outside the print area are dropped.
      if (!dxSpreadSheetIntersects(r, printArea, r)) continue;
      if (!ShiftArea(r, M, DX, DY, AKeepStart)) continue;
      const uint32_t shifted = static_cast<uint32_t>(AColumns ? r.Right : r.Bottom);
      // Two breaks can end up on the same index after a shift; one of them is enough.
      if (std::find(result.begin(), result.end(), shifted) == result.end()) result.push_back(shifted);
    }
    return result;
  };
  // Breaks along the other axis are not affected by this shift and are taken over unchanged.
  std::vector<uint32_t> columnBreaks =
      DX != 0 ? shiftBreaks(pagination.ColumnPageBreaks(), true) : pagination.ColumnPageBreaks();
  std::vector<uint32_t> rowBreaks =
      DY != 0 ? shiftBreaks(pagination.RowPageBreaks(), false) : pagination.RowPageBreaks();
  // Returns true only when the shift removed the range. An unassigned range and one that still
  // exists both give false.
  auto shiftRect = [&](TdxSpreadSheetTableViewOptionsPrintRect& ARect) {
    if (!ARect.Assigned()) return false;
    TRect r = ARect.Rect();
    if (ShiftArea(r, M, DX, DY, AKeepStart)) {
      ARect.SetRect(r);
      return false;
    }
    ARect.Reset();
    return true;
  };
  if (source.Area().Rects().size() > 1) {
    // Each range of a print area of several follows its cells; one that goes away is dropped.
    std::vector<TRect> areas;
    // The ranges are copied by value because ShiftArea changes its argument in place.
    for (TRect r : source.Area().Rects())
      if (ShiftArea(r, M, DX, DY, AKeepStart)) areas.push_back(r);
    source.Area().SetRects(areas);
  } else {
    shiftRect(source.Area());
  }
  if (shiftRect(source.ColumnsToRepeat())) source.RowsToRepeat().Reset();
  if (shiftRect(source.RowsToRepeat())) source.ColumnsToRepeat().Reset();
  // Runs after the print area has been shifted, so the breaks, already at their new places, are
  // compared with the area's new start. A break at the first column or row is dropped because
  // printing begins there anyway.
  if (source.Area().Assigned()) {
    const TRect& area = source.Area().Rect();
    std::erase(columnBreaks, static_cast<uint32_t>(area.Left));
    std::erase(rowBreaks, static_cast<uint32_t>(area.Top));
  }
  pagination.SetColumnPageBreaks(columnBreaks);
  pagination.SetRowPageBreaks(rowBreaks);
}

// Outline groups after an insert (ADelta > 0) or delete of items at AStart. Works on the tree's
// values; a group that ends right before an insertion point grows with it, one that loses all its
// items goes.
bool AdjustGroupChildren(std::vector<TdxSpreadSheetTableItemGroupState>& AChildren, int32_t S, int32_t D) {
  bool changed = false;
  // Walked backwards so that erasing a child does not shift the ones still to be visited.
  for (size_t k = AChildren.size(); k-- > 0;) {
    TdxSpreadSheetTableItemGroupState& child = AChildren[k];
    const int64_t F = child.StartIndex, L = child.FinishIndex;
    // Deleting 3 items at 5 (S = 5, D = -3) turns group 6..10 into 5..7: its start lay in the
    // deleted block and falls on S, and its finish moves back by 3.
    int64_t start = F < S ? F : (D < 0 && F - S < -D ? S : F + D);
    int64_t finish;
    // For an insert of 2 at 5, group 3..4 ends right before the point and becomes 3..6, while
    // group 3..3 keeps its finish because 3 + 1 < 5.
    if (D > 0)
      finish = L + 1 < S ? L : L + D;
    else
      finish = L < S ? L : (L - S < -D ? S - 1 : L + D);
    // A group whose items were all deleted ends before it starts: with 5..7 deleted, group 5..7
    // comes out as 5..4. Erasing it takes the groups nested in it along.
    if (finish < start) {
      AChildren.erase(AChildren.begin() + static_cast<std::ptrdiff_t>(k));
      changed = true;
      continue;
    }
    // An unchanged group ends before the point of change, and so do its nested groups, so there is
    // no need to go down into it.
    if (start == F && finish == L) continue;
    AdjustGroupChildren(child.Children, S, D);
    child.StartIndex = static_cast<int32_t>(start);
    // The finish is computed wide and cut here, since an insert could push it past the 32-bit
    // range.
    child.FinishIndex = static_cast<int32_t>(std::min<int64_t>(finish, kMaxInt));
    changed = true;
  }
  return changed;
}

void AdjustOutlineGroups(TdxSpreadSheetTableItems& AItems, int32_t AStart, int32_t ADelta) {
  TdxSpreadSheetTableItemGroups& groups = AItems.Groups();
  if (groups.Count() == 0) return;
  TdxSpreadSheetTableItemGroupState before = groups.SaveState();
  // The changes are made on a copy: "before" stays intact for the history, and the live groups are
  // left alone when nothing changes.
  TdxSpreadSheetTableItemGroupState after = before;
  if (!AdjustGroupChildren(after.Children, AStart, ADelta)) return;
  const int32_t maxIndex = AItems.GetMaxItemIndex();
  // An insert can push groups past the last index. Those that start beyond it are dropped and the
  // others are cut at it, level by level. It is a std::function because the lambda calls itself
  // for the nested groups.
  std::function<void(std::vector<TdxSpreadSheetTableItemGroupState>&)> clip =
      [&](std::vector<TdxSpreadSheetTableItemGroupState>& AChildren) {
        std::erase_if(AChildren,
                      [&](const TdxSpreadSheetTableItemGroupState& A) { return A.StartIndex > maxIndex; });
        for (auto& child : AChildren) {
          child.FinishIndex = std::min(child.FinishIndex, maxIndex);
          clip(child.Children);
        }
      };
  clip(after.Children);
  groups.RestoreState(after);
  TdxSpreadSheetHistory* history = AItems.Sheet().GetHistory();
  // Recorded after RestoreState with the earlier state, which is moved into the command and must
  // not be used here afterwards.
  if (history != nullptr && history->CanAddCommand())
    history->AddCommand(
        std::make_unique<TdxSpreadSheetHistoryChangeGroupsCommand>(&groups, std::move(before)));
}

// A missing style, missing borders and the default and none styles all count as "no border drawn".
bool HasBorder(const TdxSpreadSheetCellStyleHandle* AStyle, size_t AIndex) {
  if (AStyle == nullptr || AStyle->Borders() == nullptr) return false;
  const TdxSpreadSheetCellBorderStyle style = AStyle->Borders()->BorderStyle[AIndex];
  return style != TdxSpreadSheetCellBorderStyle::sscbsDefault &&
         style != TdxSpreadSheetCellBorderStyle::sscbsNone;
}

}  // namespace

// The style of an inserted cell or item from its neighbours before (B) and after (F): B's style,
// and a border between B and F only where one of them drew it towards the new cells.
TdxSpreadSheetCellStyleHandle* dxSpreadSheetCalculateInsertedStyle(
    TdxSpreadSheetCellStyles& AStyles, const TdxSpreadSheetCellStyleHandle* ATarget,
    const TdxSpreadSheetCellStyleHandle* B, const TdxSpreadSheetCellStyleHandle* F, bool AIsFirst,
    bool AIsLast, bool AHorizontal) {
  // "Far" is the side that looks along the insert direction (right for columns, bottom for rows),
  // "near" the opposite one. B touches the new cells with its far side, F with its near side.
  const size_t farIndex = static_cast<size_t>(AHorizontal ? TcxBorder::bRight : TcxBorder::bBottom);
  const size_t nearIndex = static_cast<size_t>(AHorizontal ? TcxBorder::bLeft : TcxBorder::bTop);
  const bool b = HasBorder(B, farIndex), f = HasBorder(F, nearIndex);
  // Without a neighbour before, the target's own style is the starting point.
  std::unique_ptr<TdxSpreadSheetCellStyleHandle> style((B != nullptr ? B : ATarget)->Clone());
  // When both neighbours draw a border towards the new cells, B's whole border set is kept, so the
  // pattern repeats through the inserted block. Otherwise the borders start from the default set
  // and just the outer edges are filled in below.
  std::unique_ptr<TdxSpreadSheetBordersHandle> borders(
      (b && f ? style->Borders() : AStyles.DefaultStyle()->Borders())->Clone());
  // If B has a right border and F has no left one, inserting 3 columns gives the first new column
  // a left border and leaves the other two without borders.
  if (AIsFirst && b) {
    borders->BorderStyle[nearIndex] = B->Borders()->BorderStyle[farIndex];
    borders->BorderColor[nearIndex] = B->Borders()->BorderColor[farIndex];
  }
  if (AIsLast && f) {
    borders->BorderStyle[farIndex] = F->Borders()->BorderStyle[nearIndex];
    borders->BorderColor[farIndex] = F->Borders()->BorderColor[nearIndex];
  }
  // Both clones are handed over to the pools. The handle that AddStyle returns is the one to use,
  // as callers compare it by pointer with the style a cell or item already has.
  style->SetBorders(AStyles.Borders().AddBorders(borders.release()));
  return AStyles.AddStyle(style.release());
}

namespace {

// The styles that an insert gave its new cells and items. The insert's undo action takes no
// style commands (its own moves would record style changes that mean nothing), so redo puts
// these styles back from here; undo needs nothing, as taking the inserted block away takes
// them along.
class TdxSpreadSheetHistoryInsertedStylesCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  struct TEntry {
    bool Item;  // the walked item itself, else the cell (Row, Column)
    int32_t Row, Column;
    // Counted, so that the style stays alive for redo even when no cell uses it after an undo.
    platform::CountedHandle<TdxSpreadSheetCellStyleHandle> Style;
  };
  TdxSpreadSheetHistoryInsertedStylesCommand(TdxSpreadSheetTableView* AView, bool AColumns,
                                             std::vector<TEntry> AEntries)
      : FView(AView), FColumns(AColumns), FEntries(std::move(AEntries)) {}
  void Undo() override {}
  void Redo() override {
    // By the time redo gets here, the commands recorded earlier have put the inserted block back,
    // so the stored rows and columns are right again. Items and cells that do not exist yet are
    // created.
    for (const TEntry& entry : FEntries) {
      if (entry.Item) {
        TdxSpreadSheetTableItems& items = FColumns ? static_cast<TdxSpreadSheetTableItems&>(FView->Columns())
                                                   : static_cast<TdxSpreadSheetTableItems&>(FView->Rows());
        items.CreateItem(FColumns ? entry.Column : entry.Row)->Style().SetHandle(entry.Style.Get());
      } else {
        FView->CreateCell(entry.Row, entry.Column)->SetStyleHandle(entry.Style.Get());
      }
    }
  }

 private:
  TdxSpreadSheetTableView* FView;  // not owned
  bool FColumns;
  std::vector<TEntry> FEntries;
};

// Gives the inserted items AFirst..ALast of the walked list (columns when AHorizontal, rows
// otherwise) and their cells in ACrossFirst..ACrossLast the styles of their neighbours. With
// AItems the items themselves take the style (and the size) of the one before them; cells are
// made only where the computed style differs from what their row or column gives them anyway.
void ApplyInsertedStyles(TdxSpreadSheetTableView* AView, bool AHorizontal, int32_t AFirst, int32_t ALast,
                         int32_t ACrossFirst, int32_t ACrossLast, bool AItems) {
  // An insert at the very start has no item before it whose style or size could be taken over.
  if (AFirst <= 0) return;
  TdxSpreadSheetTableItems& walked = AHorizontal ? static_cast<TdxSpreadSheetTableItems&>(AView->Columns())
                                                 : static_cast<TdxSpreadSheetTableItems&>(AView->Rows());
  TdxSpreadSheetTableItems& crossing = walked.GetOppositeItems();
  TdxSpreadSheetCellStyles& styles = AView->GetCellStyles();
  TdxSpreadSheetCellStyleHandle* defaultStyle = styles.DefaultStyle();
  // Called after the shift, so the new block is AFirst..ALast and the old neighbours stand right
  // outside it. Either may be null when no item exists there.
  TdxSpreadSheetTableItem* before = walked.GetItem(AFirst - 1);
  TdxSpreadSheetTableItem* after = walked.GetItem(ALast + 1);
  // The size of the one before: its item's or, in a range resized at once, its run's.
  const TdxSpreadSheetTableItemState beforeState = walked.ItemState(AFirst - 1);
  // Neither neighbour has an item and the size is the default one, so new items would look like
  // empty ones; none are made.
  if (AItems && before == nullptr && after == nullptr && beforeState.DefaultSize) return;
  // The look of a neighbour position whose cell may be missing.
  auto neighbour = [&](TdxSpreadSheetTableItem* AItem, int32_t ACross) -> TdxSpreadSheetCellStyleHandle* {
    if (AItem != nullptr)
      if (TdxSpreadSheetCell* cell = AItem->GetCell(ACross)) return cell->StyleHandle();
    // As it stands: a plain row of one cell has no item and the default style.
    const TdxSpreadSheetTableItem* cross = crossing.ExistingItem(ACross);
    // A cell's own style comes first, then the row's if it is not the default, then the column's.
    // The branches differ because the walked item is a column in one and a row in the other.
    if (AHorizontal) {
      if (cross != nullptr && cross->StyleHandle() != defaultStyle) return cross->StyleHandle();
      return AItem != nullptr ? AItem->StyleHandle() : nullptr;
    }
    if (AItem != nullptr && AItem->StyleHandle() != defaultStyle) return AItem->StyleHandle();
    return cross != nullptr ? cross->StyleHandle() : nullptr;
  };
  std::vector<TdxSpreadSheetHistoryInsertedStylesCommand::TEntry> entries;
  for (int32_t i = AFirst; i <= ALast; ++i) {
    // For a cell shift the row or column itself is not new, so it is looked up without being
    // created and keeps its style and size.
    TdxSpreadSheetTableItem* item = AItems ? walked.CreateItem(i) : walked.GetItem(i);
    if (AItems) {
      TdxSpreadSheetCellStyleHandle* style = dxSpreadSheetCalculateInsertedStyle(
          styles, item->StyleHandle(), before != nullptr ? before->StyleHandle() : nullptr,
          after != nullptr ? after->StyleHandle() : nullptr, i == AFirst, i == ALast, AHorizontal);
      // Items that already have the computed style are left out of the entries, so redo touches
      // only what was changed here.
      if (style != item->StyleHandle()) {
        item->Style().SetHandle(style);
        entries.push_back({true, AHorizontal ? 0 : i, AHorizontal ? i : 0,
                           platform::CountedHandle<TdxSpreadSheetCellStyleHandle>(style)});
      }
      if (!beforeState.DefaultSize && beforeState.Size != item->OwnSize()) item->SetSize(beforeState.Size);
    }
    // No cell can lie past the last crossing item, so the walk ends there. Without crossing items
    // the limit is -1 and nothing is visited.
    const int32_t lastCross =
        std::min(ACrossLast, crossing.Count() > 0 ? crossing.IndexAt(crossing.Count() - 1) : -1);
    auto visit = [&](int32_t d) {
      TdxSpreadSheetCellStyleHandle* b = neighbour(before, d);
      TdxSpreadSheetCellStyleHandle* f = neighbour(after, d);
      if (b == nullptr && f == nullptr) return;
      const TdxSpreadSheetTableItem* cross = crossing.ExistingItem(d);
      // What an empty position shows already. It is also the target style for a position that has
      // no cell yet.
      TdxSpreadSheetCellStyleHandle* inherited = item != nullptr && item->StyleHandle() != defaultStyle
                                                     ? item->StyleHandle()
                                                 : cross != nullptr ? cross->StyleHandle()
                                                                    : defaultStyle;
      TdxSpreadSheetCell* cell = item != nullptr ? item->GetCell(d) : nullptr;
      TdxSpreadSheetCellStyleHandle* style =
          dxSpreadSheetCalculateInsertedStyle(styles, cell != nullptr ? cell->StyleHandle() : inherited, b, f,
                                              i == AFirst, i == ALast, AHorizontal);
      // Making a cell that looks just like the empty position would fill the sheet with cells for
      // nothing.
      if (cell == nullptr && style == inherited) return;
      if (cell == nullptr) {
        // Through the sheet, which records the new cell for undo.
        cell = AHorizontal ? AView->CreateCell(d, i) : AView->CreateCell(i, d);
        // Creating the cell may have created its row or column too, so an item that was null has
        // to be fetched again for the next positions.
        item = walked.GetItem(i);
      }
      cell->SetStyleHandle(style);
      entries.push_back({false, cell->RowIndex(), cell->ColumnIndex(),
                         platform::CountedHandle<TdxSpreadSheetCellStyleHandle>(style)});
    };
    if (AItems) {
      // Every cell has its column and row items, and a position whose neighbours have neither
      // looks like the new item already: only the existing crossing items need a look.
      // By index: walking the items would make one for every plain row of one cell.
      std::vector<int32_t> candidates;
      // The indexes are collected before the first visit, since visit can create cells and, with
      // them, crossing items, which would change the positions under this loop. The early break
      // relies on ascending indexes.
      for (int32_t position = 0; position < crossing.Count(); ++position) {
        const int32_t index = crossing.IndexAt(position);
        if (index > lastCross) break;
        if (index >= ACrossFirst) candidates.push_back(index);
      }
      for (int32_t d : candidates) visit(d);
    } else {
      for (int32_t d = ACrossFirst; d <= lastCross; ++d) visit(d);
    }
  }
  TdxSpreadSheetHistory* history = AView->GetHistory();
  // One command holds the whole block's styles; without a style change nothing is recorded.
  if (!entries.empty() && history != nullptr && history->CanAddCommand())
    history->AddCommand(
        std::make_unique<TdxSpreadSheetHistoryInsertedStylesCommand>(AView, AHorizontal, std::move(entries)));
}

}  // namespace

namespace {

// Before an operation on cells: the objects' states for undo, and the bounds of those that keep
// their pixel place.
template <typename TIsFixed>
void RecordContainers(TdxSpreadSheetTableView* AView, bool AHistoryAction,
                      std::vector<TdxSpreadSheetFixedContainer>& AFixed, TIsFixed&& AIsFixed) {
  TdxSpreadSheetContainers& list = AView->Containers();
  AFixed.clear();
  // When the history replays an operation, its own container commands restore the objects, so
  // nothing is recorded or held in place.
  if (list.Count() == 0 || AHistoryAction) return;
  TdxSpreadSheetHistory* history = AView->GetHistory();
  if (history != nullptr && history->CanAddCommand())
    history->AddCommand(std::make_unique<TdxSpreadSheetHistoryContainerStatesCommand>(&list, false));
  for (int32_t i = 0; i < list.Count(); ++i) {
    TdxSpreadSheetContainer* container = list.Items(i);
    // The bounds must be read now, while the cells still stand at their old places; after the
    // shift the anchors would give different ones.
    if (AIsFixed(container))
      AFixed.push_back({container, container->Calculator().CalculateBounds(), container->AnchorType()});
  }
}

// After it, also when it failed: the comments index under the cells' new places, the fixed
// objects back at their bounds, and the states for redo.
void RestoreContainers(TdxSpreadSheetTableView* AView, bool AHistoryAction,
                       std::vector<TdxSpreadSheetFixedContainer>& AFixed, bool AResetAnchorType) {
  TdxSpreadSheetContainers& list = AView->Containers();
  // Done before the early return because the cells have moved in a replay too, and the comments
  // have to be found under their new places.
  list.RebuildCommentIndex();
  if (AHistoryAction || list.Count() == 0) return;
  for (const TdxSpreadSheetFixedContainer& fixed : AFixed) {
    TdxSpreadSheetContainer* container = fixed.Container;
    // The container is looked up by its pointer before it is used, as the object may no longer
    // exist.
    if (list.IndexOf(container) < 0) continue;  // freed by the operation
    container->BeginUpdate();
    // EndUpdate has to run even if updating the anchors throws, or the container would stay in its
    // update state.
    platform::TryFinally(
        [&] {
          // If the operation left the anchor type alone, the existing anchors are fitted to the
          // old bounds. Otherwise, or when AResetAnchorType asks for it, the type is set first and
          // the anchors are then worked out from the bounds.
          if (!AResetAnchorType && container->AnchorType() == fixed.AnchorType) {
            container->Calculator().UpdateAnchorsAfterResize(fixed.Bounds, true);
          } else {
            container->SetAnchorType(fixed.AnchorType);
            container->Calculator().UpdateAnchors(fixed.Bounds);
          }
        },
        [&] { container->EndUpdate(); });
  }
  AFixed.clear();
  TdxSpreadSheetHistory* history = AView->GetHistory();
  // Recorded last, so that the states kept for redo include the anchors just corrected.
  if (history != nullptr && history->CanAddCommand())
    history->AddCommand(std::make_unique<TdxSpreadSheetHistoryContainerStatesCommand>(&list, true));
}

// A null cell, as in an anchor without one, is in no area.
bool IsCellIn(const TdxSpreadSheetCell* ACell, const TRect& AArea) {
  return ACell != nullptr && dxSpreadSheetContains(AArea, ACell->RowIndex(), ACell->ColumnIndex());
}

bool IsFixedToCellIn(TdxSpreadSheetContainerAnchorPoint& APoint, const TRect& AArea) {
  return APoint.FixedToCell() && IsCellIn(APoint.Cell(), AArea);
}

}  // namespace

// Decides which objects RestoreContainers puts back at their old pixel bounds. Those not fixed go
// along with the cells that hold their anchors.
bool TdxSpreadSheetTableViewCellsModificationHelper::IsContainerFixed(
    TdxSpreadSheetContainer* AContainer) const {
  using AT = TdxSpreadSheetContainerAnchorType;
  switch (AContainer->AnchorType()) {
    case AT::catAbsolute:
      // An absolute object does not depend on cells, so there is nothing to put back.
      return false;
    case AT::catOneCell:
      return !IsFixedToCellIn(AContainer->AnchorPoint1(), FMovableArea);
    case AT::catTwoCell: {
      // The region is widened back to the first column or row, so an object that begins before the
      // insertion point and ends after it also counts as moving. Inserting columns at 3 thus
      // stretches an object from column 1 to 5 instead of holding its size. An object that sticks
      // out of the block across the shift stays put.
      TRect r = FMovableArea;
      if (FIsHorizontalShifting)
        r.Left = 0;
      else
        r.Top = 0;
      return !(IsFixedToCellIn(AContainer->AnchorPoint1(), r) &&
               IsFixedToCellIn(AContainer->AnchorPoint2(), r));
    }
  }
  return false;
}

// Runs before the block's cells are deleted, so that anchors leave these cells while they still
// exist. Objects handled here are taken off the fixed list where needed, or RestoreContainers
// would put them back at their old bounds.
void TdxSpreadSheetTableViewCellsModificationHelper::AdjustContainersInDeletedArea() {
  using AT = TdxSpreadSheetContainerAnchorType;
  const TRect& a = FArea;
  TdxSpreadSheetContainers& list = FView->Containers();
  auto unfix = [&](TdxSpreadSheetContainer* AContainer) {
    std::erase_if(FFixedContainers,
                  [&](const TdxSpreadSheetFixedContainer& AFixed) { return AFixed.Container == AContainer; });
  };
  // The point goes to the cell right after the area (offset 0 along the shift) or right
  // before it (on that cell's far edge).
  auto movePoint = [&](TdxSpreadSheetContainerAnchorPoint& APoint, bool AAfter) {
    TdxSpreadSheetCell* cell = APoint.Cell();
    int32_t row = cell->RowIndex(), column = cell->ColumnIndex();
    TPoint offset = APoint.Offset();
    if (FIsHorizontalShifting) {
      column =
          std::clamp(AAfter ? a.Right + 1 : a.Left - 1, 0, static_cast<int32_t>(dxSpreadSheetMaxColumnIndex));
      offset.X = AAfter ? 0 : Columns().GetItemSize(column);
    } else {
      row = std::clamp(AAfter ? a.Bottom + 1 : a.Top - 1, 0, static_cast<int32_t>(dxSpreadSheetMaxRowIndex));
      offset.Y = AAfter ? 0 : Rows().GetItemSize(row);
    }
    // The neighbour cell is created if it is missing. As this happens before the shift, it then
    // moves with the others: when columns 3..4 are deleted, an anchor sent to column 5 ends up in
    // column 3.
    APoint.SetCell(FView->CreateCell(row, column));
    APoint.SetOffset(offset);
  };
  // Walked backwards because Delete removes entries from the list.
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    TdxSpreadSheetContainer* container = list.Items(i);
    TdxSpreadSheetContainerAnchorPoint& a1 = container->AnchorPoint1();
    TdxSpreadSheetContainerAnchorPoint& a2 = container->AnchorPoint2();
    if (container->AnchorType() == AT::catOneCell) {
      if (IsCellIn(a1.Cell(), a)) {
        movePoint(a1, true);
        unfix(container);
      }
    } else if (container->AnchorType() == AT::catTwoCell) {
      // An object with both ends in the deleted block goes with it. Its entry is removed from the
      // fixed list first, while the pointer is still valid.
      if (IsFixedToCellIn(a1, a) && IsFixedToCellIn(a2, a)) {
        unfix(container);
        // Just the beginning was in the block: the object now starts at the first cell after it.
        // It is released from its old bounds only if its other end hangs on a cell too.
        list.Delete(container);
      } else if (IsFixedToCellIn(a1, a)) {
        movePoint(a1, true);
        if (a2.FixedToCell() && a2.Cell() != nullptr) unfix(container);
      } else if (a1.FixedToCell() && a1.Cell() != nullptr && IsFixedToCellIn(a2, a)) {
        movePoint(a2, false);
        unfix(container);
      }
    }
  }
}

bool TdxSpreadSheetTableViewMoveCellsModificationHelper::IsContainerFixed(
    TdxSpreadSheetContainer* AContainer) const {
  using AT = TdxSpreadSheetContainerAnchorType;
  // Objects stay where they are when cells are moved beneath them. The target block counts as well
  // as the source, because its cells are cleared and replaced; one anchor on either block is
  // enough.
  auto onBlock = [&](TdxSpreadSheetContainerAnchorPoint& APoint) {
    return IsFixedToCellIn(APoint, FSourceArea) || IsFixedToCellIn(APoint, FTargetArea);
  };
  switch (AContainer->AnchorType()) {
    case AT::catAbsolute:
      return false;
    case AT::catOneCell:
      return onBlock(AContainer->AnchorPoint1());
    case AT::catTwoCell:
      return onBlock(AContainer->AnchorPoint1()) || onBlock(AContainer->AnchorPoint2());
  }
  return false;
}

void dxSpreadSheetSetConfirmationHandler(TdxSpreadSheetConfirmationHandler AHandler) {
  ConfirmationHandler() = std::move(AHandler);
}

// Without a handler the answer is no, so CheckMergedCells then aborts the operation instead of
// unmerging anything unasked.
bool dxSpreadSheetConfirm(const String& AMessage) {
  const TdxSpreadSheetConfirmationHandler& handler = ConfirmationHandler();
  return handler ? handler(AMessage) : false;
}

// --- TdxSpreadSheetTableViewCellsModificationHelper --------------------------------------------

TdxSpreadSheetTableViewCellsModificationHelper::TdxSpreadSheetTableViewCellsModificationHelper(
    TdxSpreadSheetTableView* AView, TdxSpreadSheetCellsModification AModification,
    TdxSpreadSheetTableViewMergedCellsConflictResolution AResolution)
    : TdxSpreadSheetCustomTableViewHelper(AView),
      FModification(AModification),
      FMergedCellsConflictResolution(AResolution) {}

void TdxSpreadSheetTableViewCellsModificationHelper::PrepareArea(const TRect& AArea) {
  TRect a = AArea;
  // A cell shift that covers whole rows or columns is turned into a shift of the rows or columns
  // themselves, so that their sizes, styles and outline groups move too. FModification itself is
  // changed because the later steps branch on it.
  const bool wholeRows = a.Left <= 0 && a.Right > dxSpreadSheetMaxColumnIndex - 1;
  const bool wholeColumns = a.Top <= 0 && a.Bottom > dxSpreadSheetMaxRowIndex - 1;
  if (wholeRows && FModification == CM::cmShiftCellsVertically) FModification = CM::cmShiftRows;
  if (wholeColumns && FModification == CM::cmShiftCellsHorizontally) FModification = CM::cmShiftColumns;
  // The edges across the shift are opened before clamping, so a caller need not pass the full
  // extent of the rows or columns.
  if (FModification == CM::cmShiftColumns) a = TRect{a.Left, 0, a.Right, kMaxInt};
  if (FModification == CM::cmShiftRows) a = TRect{0, a.Top, kMaxInt, a.Bottom};
  FArea = dxSpreadSheetNormalizeAndClampArea(a);
  FIsHorizontalShifting =
      FModification == CM::cmShiftCellsHorizontally || FModification == CM::cmShiftColumns;
  // What the shift can affect: from the near edge of the area to the open end along the shift, as
  // wide as the area across it. On a delete it includes the deleted block itself.
  FMovableArea = FIsHorizontalShifting ? TRect{FArea.Left, FArea.Top, kMaxInt, FArea.Bottom}
                                       : TRect{FArea.Left, FArea.Top, FArea.Right, kMaxInt};
}

void TdxSpreadSheetTableViewCellsModificationHelper::Process(const TRect& AArea) {
  // An area with nothing left after clamping is ignored before Run is entered.
  if (!dxSpreadSheetIsValidArea(dxSpreadSheetNormalizeAndClampArea(AArea))) return;
  PrepareArea(AArea);
  try {
    Run([&] {
      const bool historyAction = IsHistoryAction();
      RecordContainers(FView, historyAction, FFixedContainers,
                       [&](TdxSpreadSheetContainer* AContainer) { return IsContainerFixed(AContainer); });
      platform::TryFinally([&] { ProcessPreparedArea(); },
                           [&] { RestoreContainers(FView, historyAction, FFixedContainers, false); });
      // The cells now stand at their new places, so the formula anchors are brought up to date
      // before the view reports its changes.
      SpreadSheet()->FormulaController().UpdateAnchorsAndBounds();
      FView->AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscData,
                         TdxSpreadSheetChange::sscModified, TdxSpreadSheetChange::sscDimension});
    });
  } catch (const EdxSpreadSheetAbort&) {
    // the user refused the confirmation: nothing was changed
  }
}

void TdxSpreadSheetTableViewCellsModificationHelper::CheckDataLoss(bool ARows, int32_t AFirst,
                                                                   int32_t ACrossFirst, int32_t ACrossLast) {
  if (IsHistoryAction()) return;
  auto fail = [] { throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorPossibleDataLoss)); };
  TdxSpreadSheetTableItems& walked = ARows ? static_cast<TdxSpreadSheetTableItems&>(Rows())
                                           : static_cast<TdxSpreadSheetTableItems&>(Columns());
  // Only an insert of whole rows or columns pushes the items themselves off the grid, so only then
  // does an item's own style count as data.
  const bool wholeItems = ACrossFirst <= 0 && ACrossLast >= walked.GetOppositeItems().GetMaxItemIndex();
  if (wholeItems)
    for (TdxSpreadSheetTableItem* item = walked.Last(); item != nullptr && item->Index() >= AFirst;
         item = item->Prev())
      if (!IsDefaultItemStyle(FView, item)) fail();
  if (ARows) {
    for (TdxSpreadSheetTableItem* item = Rows().Last(); item != nullptr && item->Index() >= AFirst;
         item = item->Prev()) {
      // The nearest cell from ACrossFirst on tells enough: if it lies past ACrossLast, this row
      // has no cell within the range.
      TdxSpreadSheetCell* cell =
          static_cast<TdxSpreadSheetTableRow*>(item)->RowCells().FindNearest(ACrossFirst, true);
      if (cell != nullptr && cell->ColumnIndex() <= ACrossLast) fail();
    }
  } else {
    // By position: a plain row of one cell has no item to make.
    for (int32_t i = 0; i < Rows().Count(); ++i) {
      const int32_t row = Rows().IndexAt(i);
      if (row < ACrossFirst || row > ACrossLast) continue;
      // If a row has a cell at AFirst or beyond, its last cell is one, so looking at that cell
      // suffices.
      const TdxSpreadSheetCell* last = Rows().LastCellAt(i);
      if (last != nullptr && last->ColumnIndex() >= AFirst) fail();
    }
  }
}

void TdxSpreadSheetTableViewCellsModificationHelper::CheckMergedCells() {
  // Whole rows and columns cannot tear a merged cell apart; AdjustMergedCells lets it grow or
  // shrink.
  if (FModification == CM::cmShiftColumns || FModification == CM::cmShiftRows) return;
  TdxSpreadSheetMergedCellList& list = FView->MergedCells();
  std::vector<TdxSpreadSheetMergedCell*> conflicts;
  list.Extract(FMovableArea, conflicts);
  // Merged cells wholly inside the moving region travel with it and are no conflict. Shifting
  // cells down in column 1 from row 1 on conflicts with a merged cell over columns 0..1 in row 4,
  // as half of it would stay behind.
  std::erase_if(conflicts, [&](TdxSpreadSheetMergedCell* ACell) {
    const TRect& r = ACell->Area();
    return r.Left >= FMovableArea.Left && r.Top >= FMovableArea.Top && r.Right <= FMovableArea.Right &&
           r.Bottom <= FMovableArea.Bottom;
  });
  if (conflicts.empty()) return;
  switch (FMergedCellsConflictResolution) {
    case Resolution::mccrShowConfirmation:
      // A refusal throws EdxSpreadSheetAbort, which Process catches, so the operation ends
      // quietly.
      if (!dxSpreadSheetConfirm(platform::GetResourceString(sdxUnmergeCellsConfirmation)))
        throw EdxSpreadSheetAbort();
      break;
    case Resolution::mccrUnmergeAllAffectedCells:
      break;
    case Resolution::mccrRaiseException:
      throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorCannotMoveBecauseOfMergedCells));
  }
  // Reached after a yes or when unmerging was asked for in advance. The remaining steps can then
  // rely on merged cells in the region not sticking out of it.
  for (auto it = conflicts.rbegin(); it != conflicts.rend(); ++it) list.Delete(*it);
}

void TdxSpreadSheetTableViewCellsModificationHelper::UpdateFormulaReferences() {
  // The forward update now (redo replays it) and its inverse for undo, recorded after the moves.
  const TRect& a = FArea;
  // The place where the first shifted cell arrives: inserting columns 3..4 gives column 5, since
  // what stood in column 3 goes there.
  const TPoint insertOrigin =
      FIsHorizontalShifting ? TPoint{a.Right + 1, a.Top} : TPoint{a.Left, a.Bottom + 1};
  // The -1 stands on the axis along which the gap closes, X for a horizontal shift and Y for a
  // vertical one.
  const TPoint deleteOrigin = FIsHorizontalShifting ? TPoint{-1, a.Top} : TPoint{a.Left, -1};
  if (IsInsert())
    UpdateAllReferences(FView, a, insertOrigin, Mode::urmInsert, true);
  else
    UpdateAllReferences(FView, a, deleteOrigin, Mode::urmDelete, true);
  TdxSpreadSheetHistory& history = History();
  // Added before the cells move, so that redo, which replays the commands in this order, also
  // meets it before the moves.
  if (history.CanAddCommand())
    history.AddCommand(std::make_unique<TdxSpreadSheetHistoryUpdateReferencesCommand>(
        FView, a, IsInsert() ? insertOrigin : deleteOrigin, IsInsert() ? Mode::urmInsert : Mode::urmDelete,
        true));
}

// ADelta is positive for an insert and negative for a delete. Runs after the cells have moved, but
// the areas it reads are still the old ones, which MapIndex translates.
void TdxSpreadSheetTableViewCellsModificationHelper::AdjustMergedCells(int32_t ADelta) {
  if (IsHistoryAction()) return;
  TdxSpreadSheetMergedCellList& list = FView->MergedCells();
  std::vector<TdxSpreadSheetMergedCell*> cells;
  list.Extract(FMovableArea, cells);
  const int32_t first = FIsHorizontalShifting ? FArea.Left : FArea.Top;
  for (TdxSpreadSheetMergedCell* cell : cells) {
    TRect r = cell->Area();
    // With columns 3..4 deleted, a merged cell over 2..6 becomes 2..4; with 2 columns inserted at
    // 3 it becomes 2..8.
    int64_t nearEdge = MapIndex(FIsHorizontalShifting ? r.Left : r.Top, first, ADelta, false);
    int64_t farEdge = MapIndex(FIsHorizontalShifting ? r.Right : r.Bottom, first, ADelta, true);
    const int32_t maxIndex = FIsHorizontalShifting ? dxSpreadSheetMaxColumnIndex : dxSpreadSheetMaxRowIndex;
    // An insert pushed the whole merged cell off the grid. If only its far edge went past the end,
    // it is cut there instead.
    if (nearEdge > maxIndex) {
      list.Delete(cell);
      continue;
    }
    farEdge = std::min<int64_t>(farEdge, maxIndex);
    if (FIsHorizontalShifting) {
      r.Left = static_cast<int32_t>(nearEdge);
      r.Right = static_cast<int32_t>(farEdge);
    } else {
      r.Top = static_cast<int32_t>(nearEdge);
      r.Bottom = static_cast<int32_t>(farEdge);
    }
    list.ChangeArea(cell, r);
  }
  // Hyperlinks follow the same way; one cell is a hyperlink area too.
  TdxSpreadSheetHyperlinks& hyperlinks = FView->Hyperlinks();
  // The links are collected first because Delete, called below, would change the list while it is
  // being walked.
  std::vector<TdxSpreadSheetHyperlink*> links;
  for (TdxSpreadSheetHyperlink* link : hyperlinks)
    if (link->Area().Right >= FMovableArea.Left && link->Area().Bottom >= FMovableArea.Top &&
        link->Area().Left <= FMovableArea.Right && link->Area().Top <= FMovableArea.Bottom)
      links.push_back(link);
  for (TdxSpreadSheetHyperlink* link : links) {
    TRect r = link->Area();
    const int64_t nearEdge = MapIndex(FIsHorizontalShifting ? r.Left : r.Top, first, ADelta, false);
    const int64_t farEdge = MapIndex(FIsHorizontalShifting ? r.Right : r.Bottom, first, ADelta, true);
    const int32_t maxIndex = FIsHorizontalShifting ? dxSpreadSheetMaxColumnIndex : dxSpreadSheetMaxRowIndex;
    // Besides links pushed off the grid, this drops those wholly inside a deleted block: with 3..4
    // deleted, a link on 3..4 maps to near edge 3 and far edge 2.
    if (nearEdge > maxIndex || farEdge < nearEdge) {
      hyperlinks.Delete(link);
      continue;
    }
    const int32_t a = static_cast<int32_t>(nearEdge),
                  b = static_cast<int32_t>(std::min<int64_t>(farEdge, maxIndex));
    if (FIsHorizontalShifting) {
      r.Left = a;
      r.Right = b;
    } else {
      r.Top = a;
      r.Bottom = b;
    }
    link->ChangeArea(r);
  }
}

// Opens the gap for an insert. The checks that can throw come first, then the reference update,
// then the moves, so that a refused insert leaves the cells and formulas untouched.
void TdxSpreadSheetTableViewCellsModificationHelper::ShiftCells(int32_t ADelta) {
  const TRect& a = FArea;
  switch (FModification) {
    case CM::cmShiftRows:
      // Inserting 2 rows would push the last 2 off the grid, so the check starts at the row count
      // minus 2.
      if (ADelta > 0) CheckDataLoss(true, dxSpreadSheetMaxRowCount - ADelta, 0, dxSpreadSheetMaxColumnIndex);
      UpdateFormulaReferences();
      Rows().ShiftIndexes(a.Top, ADelta);
      // An insert at or above the frozen row pushes the freeze line along, so the same rows stay
      // frozen.
      if (FView->FrozenRow() >= a.Top) FView->SetFrozenRow(FView->FrozenRow() + ADelta);
      break;
    case CM::cmShiftColumns:
      if (ADelta > 0) CheckDataLoss(false, dxSpreadSheetMaxColumnCount - ADelta, 0, dxSpreadSheetMaxRowIndex);
      UpdateFormulaReferences();
      Columns().ShiftIndexes(a.Left, ADelta);
      if (FView->FrozenColumn() >= a.Left) FView->SetFrozenColumn(FView->FrozenColumn() + ADelta);
      break;
    case CM::cmShiftCellsHorizontally:
      if (ADelta > 0) CheckDataLoss(false, dxSpreadSheetMaxColumnCount - ADelta, a.Top, a.Bottom);
      CheckMergedCells();
      UpdateFormulaReferences();
      Rows().ShiftCellIndexes(a.Left, ADelta, a.Top, a.Bottom);
      break;
    case CM::cmShiftCellsVertically: {
      if (ADelta > 0) CheckDataLoss(true, dxSpreadSheetMaxRowCount - ADelta, a.Left, a.Right);
      CheckMergedCells();
      UpdateFormulaReferences();
      // The cells are collected first, since SetRowIndex changes the rows that ForEachCell walks.
      std::vector<TdxSpreadSheetCell*> cells;
      Rows().ForEachCell(TRect{a.Left, a.Top, a.Right, dxSpreadSheetMaxRowIndex},
                         [&](TdxSpreadSheetCell* ACell) { cells.push_back(ACell); });
      // Walked so that no cell lands on one that has not moved yet.
      if (ADelta > 0) std::reverse(cells.begin(), cells.end());
      dxSpreadSheetShiftChange(*FView, [&] {
        for (TdxSpreadSheetCell* cell : cells) {
          // The sum is taken in 64 bits. Outside a replay CheckDataLoss has already refused an
          // insert that would push a cell off the grid.
          if (static_cast<int64_t>(cell->RowIndex()) + ADelta > dxSpreadSheetMaxRowIndex) {
            cell->Row()->RowCells().Delete(cell->ColumnIndex());
            continue;
          }
          cell->SetRowIndex(cell->RowIndex() + ADelta);
        }
      });
      break;
    }
  }
  // These read the old areas of merged cells and other objects and move them, after the cells, to
  // match.
  AdjustMergedCells(ADelta);
  AdjustSheetObjects(ADelta);
}

namespace {

// Cells moved across columns (rows) by a cell shift leave behind the look their old column's
// (row's) style gave them: it is made into cell styles. Q is the region the shift moved along
// the walked list (columns when AHorizontal), ADelta the shift.
void CarryOverStyles(TdxSpreadSheetTableView* AView, bool AHorizontal, int32_t ADelta, const TRect& Q) {
  TdxSpreadSheetTableItems& walked = AHorizontal ? static_cast<TdxSpreadSheetTableItems&>(AView->Columns())
                                                 : static_cast<TdxSpreadSheetTableItems&>(AView->Rows());
  TdxSpreadSheetTableItems& crossing = walked.GetOppositeItems();
  TdxSpreadSheetCellStyleHandle* defaultStyle = AView->GetCellStyles().DefaultStyle();
  const int64_t first = AHorizontal ? Q.Left : Q.Top, last = AHorizontal ? Q.Right : Q.Bottom;
  const int32_t crossFirst = AHorizontal ? Q.Top : Q.Left;
  // The extent across the shift ends at the last existing crossing item; past it there are no
  // cells to compare with.
  const int32_t crossLast =
      std::min(AHorizontal ? Q.Bottom : Q.Right, crossing.Last() != nullptr ? crossing.Last()->Index() : -1);
  if (walked.Last() == nullptr || crossLast < crossFirst) return;
  const int64_t lastExisting = walked.Last()->Index();
  std::vector<int32_t> styled;  // the walked objects with a style of their own, last first
  for (TdxSpreadSheetTableItem* item =
           walked.FindNearest(static_cast<int32_t>(std::min<int64_t>(last, kMaxInt)), false);
       item != nullptr && item->Index() >= first; item = item->Prev())
    if (item->StyleHandle() != defaultStyle) styled.push_back(item->Index());
  std::vector<TdxSpreadSheetHistoryInsertedStylesCommand::TEntry> entries;
  // With ACarried, empty positions of the target take the look of the column (row) they came from.
  // With null they take the crossing item's style, so that the target's own style does not show on
  // positions that moved in from elsewhere.
  auto visit = [&](int32_t ATarget, TdxSpreadSheetCellStyleHandle* ACarried) {
    TdxSpreadSheetTableItem* target = walked.GetItem(ATarget);
    for (int32_t x = crossFirst; x <= crossLast; ++x) {
      // A real cell brought its own style along and is left alone.
      if (target != nullptr && target->GetCell(x) != nullptr) continue;
      TdxSpreadSheetTableItem* cross = crossing.GetItem(x);
      // A row's own style wins over a column's, so on a horizontal shift the column style did not
      // show in this row and has nothing to carry.
      if (AHorizontal && cross != nullptr && cross->StyleHandle() != defaultStyle) continue;
      TdxSpreadSheetCellStyleHandle* style = nullptr;
      if (ACarried != nullptr) {
        if (target != nullptr && ACarried == target->StyleHandle()) continue;
        style = ACarried;
      } else if (cross != nullptr) {
        style = cross->StyleHandle();
      } else {
        continue;
      }
      TdxSpreadSheetCell* cell = AHorizontal ? AView->CreateCell(x, ATarget) : AView->CreateCell(ATarget, x);
      cell->SetStyleHandle(style);
      // CreateCell may have created the target column or row, so it is fetched again.
      target = walked.GetItem(ATarget);
      entries.push_back({false, cell->RowIndex(), cell->ColumnIndex(),
                         platform::CountedHandle<TdxSpreadSheetCellStyleHandle>(style)});
    }
  };
  for (int32_t j : styled) {
    const int64_t to = static_cast<int64_t>(j) + ADelta;
    // Targets before the region or past the last existing column (row) are skipped.
    if (to < first || to > lastExisting) continue;
    walked.CreateItem(static_cast<int32_t>(to));
    visit(static_cast<int32_t>(to), walked.GetItem(j)->StyleHandle());
  }
  // The second pass has to follow the first: positions that received a carried style have cells by
  // now and are skipped. If column 2 is styled and the shift is 1, the first pass fills empty
  // places in column 3 with that style and this one clears it from those in column 2.
  for (int32_t j : styled) visit(j, nullptr);
  TdxSpreadSheetHistory* history = AView->GetHistory();
  if (!entries.empty() && history != nullptr && history->CanAddCommand())
    history->AddCommand(
        std::make_unique<TdxSpreadSheetHistoryInsertedStylesCommand>(AView, AHorizontal, std::move(entries)));
}

}  // namespace

void TdxSpreadSheetTableViewCellsModificationHelper::AdjustSheetObjects(int32_t ADelta) {
  if (IsHistoryAction()) return;  // the recorded commands bring these back
  const TRect& a = FArea;
  const bool insert = ADelta > 0;
  // Only one of the two is non-zero, as the shift runs along a single axis.
  const int32_t dx = FIsHorizontalShifting ? ADelta : 0, dy = FIsHorizontalShifting ? 0 : ADelta;
  TdxSpreadSheetConditionalFormatting& rules = FView->ConditionalFormatting();
  // Cell shifts cut the rules' areas at the border of what moves first; whole rows and columns
  // never cut them.
  if (FModification == CM::cmShiftCellsHorizontally || FModification == CM::cmShiftCellsVertically)
    rules.SplitAreas(FMovableArea, !insert ? 0 : FIsHorizontalShifting ? 2 : 1);
  // The last argument keeps the start of an area on a delete. On an insert, an area that begins at
  // the insertion point moves along.
  rules.ShiftAreas(FMovableArea, dx, dy, !insert);
  AdjustPrintOptions(FView, FMovableArea, dx, dy, !insert);
  switch (FModification) {
    case CM::cmShiftRows:
      AdjustOutlineGroups(Rows(), a.Top, ADelta);
      // Only an insert creates positions that need a style; a delete just closes the gap.
      if (insert)
        ApplyInsertedStyles(FView, /*AHorizontal=*/false, a.Top, a.Bottom, 0, dxSpreadSheetMaxColumnIndex,
                            /*AItems=*/true);
      break;
    case CM::cmShiftColumns:
      AdjustOutlineGroups(Columns(), a.Left, ADelta);
      if (insert)
        ApplyInsertedStyles(FView, /*AHorizontal=*/true, a.Left, a.Right, 0, dxSpreadSheetMaxRowIndex,
                            /*AItems=*/true);
      break;
    case CM::cmShiftCellsHorizontally:
      // The carried styles come first, so that ApplyInsertedStyles finds the neighbour after the
      // block with the look it had before the shift.
      CarryOverStyles(FView, true, ADelta, insert ? TRect{a.Left, a.Top, kMaxInt, a.Bottom} : FMovableArea);
      if (insert)
        ApplyInsertedStyles(FView, /*AHorizontal=*/true, a.Left, a.Right, a.Top, a.Bottom, /*AItems=*/false);
      break;
    case CM::cmShiftCellsVertically:
      CarryOverStyles(FView, false, ADelta, insert ? TRect{a.Left, a.Top, a.Right, kMaxInt} : FMovableArea);
      if (insert)
        ApplyInsertedStyles(FView, /*AHorizontal=*/false, a.Top, a.Bottom, a.Left, a.Right, /*AItems=*/false);
      break;
  }
}

void TdxSpreadSheetTableViewCellsModificationHelper::ProcessPreparedArea() {
  const TRect& a = FArea;
  // Both edges belong to the area, so columns 3..4 give a size of 2.
  const int32_t size = FIsHorizontalShifting ? a.Right - a.Left + 1 : a.Bottom - a.Top + 1;
  if (IsInsert()) {
    ShiftCells(size);
  } else {
    // Checked before anything is deleted, since it can throw on a conflict or on the user's
    // refusal.
    if (FModification == CM::cmShiftCellsHorizontally || FModification == CM::cmShiftCellsVertically)
      CheckMergedCells();
    if (!IsHistoryAction()) {
      FView->Containers().DeleteComments(a);
      FView->MergedCells().DeleteItemsInArea(a, true);
    }
    // The delete's own reference update; the shift below finds nothing more to update.
    UpdateFormulaReferences();
    // Has to come before the cells go, because the anchors point at those cells.
    if (!IsHistoryAction()) AdjustContainersInDeletedArea();
    // Positions are collected first, as deleting cells while ForEachCell walks them would disturb
    // the walk.
    std::vector<std::pair<int32_t, int32_t>> cells;
    FView->ForEachCell(
        a, [&](TdxSpreadSheetCell* ACell) { cells.emplace_back(ACell->RowIndex(), ACell->ColumnIndex()); });
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
      Rows().GetItem(it->first)->RowCells().Delete(it->second);
    const int32_t delta = -size;
    switch (FModification) {
      case CM::cmShiftRows:
        // The rows go first and the shift then closes the gap: deleting rows 3..4 moves row 5 to
        // 3. Going from the last to the first leaves the indexes still to be deleted unchanged.
        for (int32_t i = a.Bottom; i >= a.Top; --i) Rows().Delete(i);
        Rows().ShiftIndexes(a.Bottom + 1, delta);
        if (FView->FrozenRow() >= a.Top) FView->SetFrozenRow(FView->FrozenRow() + delta);
        break;
      case CM::cmShiftColumns:
        for (int32_t i = a.Right; i >= a.Left; --i) Columns().Delete(i);
        Columns().ShiftIndexes(a.Right + 1, delta);
        if (FView->FrozenColumn() >= a.Left) FView->SetFrozenColumn(FView->FrozenColumn() + delta);
        break;
      case CM::cmShiftCellsHorizontally:
        Rows().ShiftCellIndexes(a.Right + 1, delta, a.Top, a.Bottom);
        break;
      case CM::cmShiftCellsVertically: {
        std::vector<TdxSpreadSheetCell*> moved;
        // If the block reaches the last row, nothing lies below it that could move up.
        if (a.Bottom < dxSpreadSheetMaxRowIndex)
          Rows().ForEachCell(TRect{a.Left, a.Bottom + 1, a.Right, dxSpreadSheetMaxRowIndex},
                             [&](TdxSpreadSheetCell* ACell) { moved.push_back(ACell); });
        dxSpreadSheetShiftChange(*FView, [&] {
          // The cells move up in the order they were collected, from the top down, so each one's
          // new place has been vacated by the deletion or by an earlier move.
          for (TdxSpreadSheetCell* cell : moved) cell->SetRowIndex(cell->RowIndex() + delta);
        });
        break;
      }
    }
    AdjustMergedCells(delta);
    AdjustSheetObjects(delta);
  }
  // The inverse reference update, replayed by undo before the moves are taken back.
  TdxSpreadSheetHistory& history = History();
  if (history.CanAddCommand()) {
    // The pairs are swapped against UpdateFormulaReferences: an insert records a delete here, and
    // a delete records an insert. The false at the end makes the command act on undo.
    const TPoint insertOrigin =
        FIsHorizontalShifting ? TPoint{a.Right + 1, a.Top} : TPoint{a.Left, a.Bottom + 1};
    const TPoint deleteOrigin = FIsHorizontalShifting ? TPoint{-1, a.Top} : TPoint{a.Left, -1};
    history.AddCommand(std::make_unique<TdxSpreadSheetHistoryUpdateReferencesCommand>(
        FView, a, IsInsert() ? deleteOrigin : insertOrigin, IsInsert() ? Mode::urmDelete : Mode::urmInsert,
        false));
  }
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetTableViewInsertCellsHelper::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryInsertCellsAction>;
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetTableViewDeleteCellsHelper::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteCellsAction>;
}

// --- TdxSpreadSheetTableViewMoveCellsModificationHelper ---------------------------------------

TdxSpreadSheetHistoryActionClass TdxSpreadSheetTableViewMoveCellsModificationHelper::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryMoveCellsAction>;
}

void TdxSpreadSheetTableViewMoveCellsModificationHelper::Process(const TRect& AArea,
                                                                 const TPoint& ATargetPoint) {
  FSourceArea = dxSpreadSheetNormalizeAndClampArea(AArea);
  if (!dxSpreadSheetIsValidArea(FSourceArea)) return;
  // These are distances between edges, one less than the number of columns and rows, so adding
  // them to the target point gives inclusive far edges.
  const int32_t width = FSourceArea.Right - FSourceArea.Left, height = FSourceArea.Bottom - FSourceArea.Top;
  if (ATargetPoint.X < 0 || ATargetPoint.Y < 0 || ATargetPoint.X + width > dxSpreadSheetMaxColumnIndex ||
      ATargetPoint.Y + height > dxSpreadSheetMaxRowIndex)
    return;  // a block that would leave the grid does not move
  FTargetArea = TRect{ATargetPoint.X, ATargetPoint.Y, ATargetPoint.X + width, ATargetPoint.Y + height};
  // A move onto itself ends here and leaves no entry in the history.
  if (FTargetArea == FSourceArea) return;
  Run([&] {
    const bool historyAction = IsHistoryAction();
    std::vector<TdxSpreadSheetFixedContainer> fixed;
    RecordContainers(FView, historyAction, fixed,
                     [&](TdxSpreadSheetContainer* AContainer) { return IsContainerFixed(AContainer); });
    // The true passed to RestoreContainers has the anchors rebuilt from the saved bounds even if
    // the type is unchanged, because the cells they hung on have moved away or been cleared.
    platform::TryFinally([&] { ProcessCore(); },
                         [&] { RestoreContainers(FView, historyAction, fixed, true); });
    SpreadSheet()->FormulaController().UpdateAnchorsAndBounds();
    FView->AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscData,
                       TdxSpreadSheetChange::sscModified, TdxSpreadSheetChange::sscDimension});
  });
}

void TdxSpreadSheetTableViewMoveCellsModificationHelper::ProcessCore() {
  const TRect& s = FSourceArea;
  const TRect& t = FTargetArea;
  const int32_t dx = t.Left - s.Left, dy = t.Top - s.Top;
  TdxSpreadSheetMergedCellList& merged = FView->MergedCells();
  std::vector<TRect> moving;
  // Both blocks are checked before the first change, since the move empties one and overwrites the
  // other.
  if (!IsHistoryAction()) {
    FView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmClear, s);
    FView->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmClear, t);
    merged.EnumCells(s, [&](TdxSpreadSheetMergedCell* ACell) {
      const TRect& r = ACell->Area();
      // Only merged cells wholly inside the source travel with it. Their rectangles are copied
      // because the list entries are deleted below, before they are added again at the target.
      if (r.Left >= s.Left && r.Top >= s.Top && r.Right <= s.Right && r.Bottom <= s.Bottom)
        moving.push_back(r);
    });
  }
  // Must run while the cells still stand in the source, because the update finds what to change by
  // the old area.
  UpdateAllReferences(FView, s, TPoint{t.Left, t.Top}, Mode::urmMove, true);
  TdxSpreadSheetHistory& history = History();
  if (history.CanAddCommand())
    history.AddCommand(std::make_unique<TdxSpreadSheetHistoryUpdateReferencesCommand>(
        FView, s, TPoint{t.Left, t.Top}, Mode::urmMove, true));
  merged.DeleteItemsInArea(s, false);
  merged.DeleteItemsInArea(t, false);
  if (!IsHistoryAction()) {
    // The rules' areas are cut along the source border first, so that just the part inside it
    // moves with the cells.
    FView->ConditionalFormatting().SplitAreas(s);
    FView->ConditionalFormatting().MoveAreas(s, dx, dy);
  }
  TdxSpreadSheetTableViewClearCellsOptions options;
  for (auto option : {TdxSpreadSheetTableViewClearCellsOption::ccoValues,
                      TdxSpreadSheetTableViewClearCellsOption::ccoHyperlinks,
                      TdxSpreadSheetTableViewClearCellsOption::ccoComments,
                      TdxSpreadSheetTableViewClearCellsOption::ccoStyles,
                      TdxSpreadSheetTableViewClearCellsOption::ccoFreeCellInstances})
    options.Include(option);
  // The blocks may overlap, and cells of the source must not be cleared before they have moved.
  // Moving columns 1..3 to 2..4 clears column 4 alone.
  FView->ClearCellsExceptArea(t, s, options);
  // Walked so that every cell lands on a place already vacated.
  std::vector<TdxSpreadSheetCell*> cells;
  FView->ForEachCell(s, [&](TdxSpreadSheetCell* ACell) { cells.push_back(ACell); });
  // Moving right by 1, column 3 goes to 4 before 2 goes to 3 and 1 to 2; moving left, the order is
  // reversed. Rows are handled in the same way and decide first.
  std::stable_sort(cells.begin(), cells.end(), [&](TdxSpreadSheetCell* A, TdxSpreadSheetCell* B) {
    if (A->RowIndex() != B->RowIndex())
      return dy <= 0 ? A->RowIndex() < B->RowIndex() : A->RowIndex() > B->RowIndex();
    return dx <= 0 ? A->ColumnIndex() < B->ColumnIndex() : A->ColumnIndex() > B->ColumnIndex();
  });
  dxSpreadSheetShiftChange(*FView, [&] {
    // The target column may not exist yet, so its item is created on the way.
    for (TdxSpreadSheetCell* cell : cells)
      cell->MoveTo(cell->RowIndex() + dy, Columns().CreateItem(cell->ColumnIndex() + dx));
  });
  // The blocks arrive as they left: joining them again would move a value held by a covered cell
  // into the top-left one, so that moving a block would change what it holds.
  for (const TRect& r : moving) merged.AddMoved(TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
  // The inverse, from the target back to the source. Being recorded after the moves, it is the
  // first of these commands that undo meets, while the cells still stand in the target.
  if (history.CanAddCommand())
    history.AddCommand(std::make_unique<TdxSpreadSheetHistoryUpdateReferencesCommand>(
        FView, t, TPoint{s.Left, s.Top}, Mode::urmMove, false));
}

// --- entry points ------------------------------------------------------------------------------

void dxSpreadSheetInsertCells(TdxSpreadSheetTableView* AView, const TRect& AArea,
                              TdxSpreadSheetCellsModification AModification,
                              TdxSpreadSheetTableViewMergedCellsConflictResolution AResolution) {
  // A helper serves a single operation, as Process changes its modification and areas, so a new
  // one is made for the call.
  TdxSpreadSheetTableViewInsertCellsHelper(AView, AModification, AResolution).Process(AArea);
}

void dxSpreadSheetDeleteCells(TdxSpreadSheetTableView* AView, const TRect& AArea,
                              TdxSpreadSheetCellsModification AModification,
                              TdxSpreadSheetTableViewMergedCellsConflictResolution AResolution) {
  TdxSpreadSheetTableViewDeleteCellsHelper(AView, AModification, AResolution).Process(AArea);
}

void dxSpreadSheetMoveCells(TdxSpreadSheetTableView* AView, const TRect& AArea, const TPoint& ATargetPoint) {
  TdxSpreadSheetTableViewMoveCellsModificationHelper(AView).Process(AArea, ATargetPoint);
}

void dxSpreadSheetInsertRows(TdxSpreadSheetTableView* AView, int32_t AStartRow, int32_t ACount) {
  if (ACount <= 0) return;
  // The far edge is inclusive: 3 rows from row 4 on give 4..6. The resolution passed has no
  // effect, because CheckMergedCells returns at once for whole rows.
  dxSpreadSheetInsertCells(AView, TRect{0, AStartRow, dxSpreadSheetMaxColumnIndex, AStartRow + ACount - 1},
                           CM::cmShiftRows, Resolution::mccrRaiseException);
}

void dxSpreadSheetDeleteRows(TdxSpreadSheetTableView* AView, int32_t AStartRow, int32_t ACount) {
  // A count of zero or less would give an area whose end lies before its start, so it is refused
  // here.
  if (ACount <= 0) return;
  dxSpreadSheetDeleteCells(AView, TRect{0, AStartRow, dxSpreadSheetMaxColumnIndex, AStartRow + ACount - 1},
                           CM::cmShiftRows, Resolution::mccrRaiseException);
}

void dxSpreadSheetInsertColumns(TdxSpreadSheetTableView* AView, int32_t AStartColumn, int32_t ACount) {
  if (ACount <= 0) return;
  // The area spans the full row range, so PrepareArea and the later steps treat it as whole
  // columns.
  dxSpreadSheetInsertCells(AView, TRect{AStartColumn, 0, AStartColumn + ACount - 1, dxSpreadSheetMaxRowIndex},
                           CM::cmShiftColumns, Resolution::mccrRaiseException);
}

void dxSpreadSheetDeleteColumns(TdxSpreadSheetTableView* AView, int32_t AStartColumn, int32_t ACount) {
  if (ACount <= 0) return;
  // As with whole rows, merged cells that reach into the deleted columns shrink instead of raising
  // an error.
  dxSpreadSheetDeleteCells(AView, TRect{AStartColumn, 0, AStartColumn + ACount - 1, dxSpreadSheetMaxRowIndex},
                           CM::cmShiftColumns, Resolution::mccrRaiseException);
}
