/*
 * Turns measured boxes into rows and rows into columns: boxes are appended to a current row that
 * stands outside any column, and ending that row adds it to the current column and opens an empty
 * one below it. BeginParagraph has to run before boxes are added, because it sets the paragraph
 * edges, the line spacing calculator and the default row height that the later steps read. The
 * position controller keeps the horizontal cursor, the tabs controller the pending tab, the tables
 * controller the cells, and the column controller hands out columns. After an edit, the clearing
 * methods cut away rows that no longer hold, and the restarting ones rebuild the current row and
 * its line number from the rows left.
 */
#include "richedit/layout/RowsController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/FastCast.h"
#include "platform/core/Math.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/LineNumberBoxes.h"
#include "richedit/layout/PageAreaController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/ParagraphBorders.h"
#include "richedit/layout/TableViewInfoManager.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/tables/TableGridCalculator.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

namespace detail_rows_controller {

// The flags that AddBox gathers from the runs of a row. FirstParagraphRow is left out on purpose:
// a row emptied to move to the next column is still the first of its paragraph, and
// CurrentRowBorderSpaceBefore asks for that after the row was cleared.
constexpr TdxRowProcessingFlag ResetOnRowInit[] = {
    TdxRowProcessingFlag::ProcessCharacterLines, TdxRowProcessingFlag::ProcessHiddenText,
    TdxRowProcessingFlag::ProcessTextHighlight, TdxRowProcessingFlag::ProcessSpecialTextBoxes,
    TdxRowProcessingFlag::ProcessLayoutDependentText};

// The flags are changed in a copy and stored back, so those already on the row stay.
void AddFlag(TdxRow& ARow, TdxRowProcessingFlag AFlag) {
  TdxRowProcessingFlags flags = ARow.ProcessingFlags();
  flags.Include(AFlag);
  ARow.SetProcessingFlags(flags);
}

// Null when there is no column controller or it has no page area controller. The callers here take
// that as a layout without pages: the last page counts as empty, the header and footer limit is
// not applied, and EndSection marks no next section.
TdxPageController* PageControllerOf(TdxCustomColumnController* AColumnController) {
  if (!AColumnController || !AColumnController->PageAreaController()) return nullptr;
  return AColumnController->PageAreaController()->PageController();
}

// A line number a row can carry: a row keeps a number it does not show negated, so a number is
// at least 1, and counting stops at the largest one instead of running over.
int32_t RowLineNumber(int64_t AValue) {
  // The value comes in 64 bits so that a caller can add one to the largest number first:
  // 2147483647 + 1 arrives as 2147483648 and is cut back to 2147483647, while 0 comes out as 1.
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, 1, INT32_MAX));
}
int32_t StartingLineNumber(const TdxSectionLineNumbering& ANumbering) {
  return RowLineNumber(ANumbering.StartingLineNumber());
}

}  // namespace detail_rows_controller

using detail_rows_controller::AddFlag;

// The result tells on which side of FIndex the row lies: negative when its paragraph comes
// earlier, positive when later. A row with no paragraph counts as index -1, so it sorts before the
// rows of paragraph 0.
int32_t TdxRowParagraphComparer::CompareTo(const TdxRow& ARow) const {
  const int32_t index = ARow.Paragraph() ? ARow.Paragraph()->Index() : -1;
  if (index < FIndex) return -1;
  if (index > FIndex) return 1;
  return 0;
}

TdxRowsController::TdxRowsController(TdxPieceTable* APieceTable, TdxCustomColumnController* AColumnController,
                                     bool AMatchHorizontalTableIndentsToTextEdge)
    : FColumnController(AColumnController),
      FPieceTable(APieceTable),
      FTabsController(std::make_unique<TdxTabsController>()),
      FMatchHorizontalTableIndentsToTextEdge(AMatchHorizontalTableIndentsToTextEdge) {
  if (!APieceTable || !AColumnController) TdxRichEditExceptions::RaiseInternalError();
  // A virtual call made during construction would not reach a derived class, so this one names the
  // class's own version. It needs FColumnController to be set already, because the page controller
  // handed to the tables controller is found through it.
  FTablesController = TdxRowsController::CreateTablesController();
  OnFloatingObjectsLayoutChanged();
  OnParagraphFramesLayoutChanged();
  FHorizontalPositionController = CreateCurrentHorizontalPositionController();
  FTabsController->SetMeasurer(FColumnController->Measurer());
}

std::unique_ptr<TdxTablesController> TdxRowsController::CreateTablesController() {
  return std::make_unique<TdxTablesController>(
      detail_rows_controller::PageControllerOf(FColumnController.Get()), this);
}

// Creates the tables controller again by an ordinary call, once the object is fully built; the one
// made in the constructor is dropped.
void TdxRowsController::InitializeTablesController() { FTablesController = CreateTablesController(); }

TdxRowsController::~TdxRowsController() {
  SetCurrentRow(nullptr);
  FColumnController.Reset();
}

void TdxRowsController::SetCurrentRow(TdxRow* AValue) { FCurrentRow.Reset(AValue); }

// FColumns records the columns in the order they became current. Setting the same column again
// adds no second entry, and setting null only clears the current column, leaving the record as it
// is.
void TdxRowsController::SetCurrentColumn(TdxColumn* AValue) {
  if (FCurrentColumn == AValue) return;
  FCurrentColumn = AValue;
  if (AValue) FColumns.push_back(AValue);
}

std::unique_ptr<TdxCurrentHorizontalPositionController>
TdxRowsController::CreateCurrentHorizontalPositionController() {
  return std::make_unique<TdxCurrentHorizontalPositionController>(this);
}

std::unique_ptr<TdxCurrentHorizontalPositionController>
TdxRowsController::CreateCurrentHorizontalPositionController(int32_t APosition) {
  return std::make_unique<TdxCurrentHorizontalPositionController>(this, APosition);
}

// Units and edges.

namespace detail_rows_controller {

int32_t ToLayout(TdxPieceTable* APieceTable, int32_t AModelValue) {
  return LayoutLength(
      APieceTable->DocumentModel()->ToDocumentLayoutUnitConverter()->ToLayoutUnits(AModelValue));
}

}  // namespace detail_rows_controller

using detail_rows_controller::ToLayout;

// The left edge is the paragraph's edge plus the indent of this row: with FParagraphLeft at 300
// and a hanging indent of -100 the row starts at 200. The height is only the paragraph's default
// and is recalculated as boxes come in. The edges, the indent and the default height must belong
// to the current paragraph by now, which PrepareCurrentRowBounds sees to.
TRect TdxRowsController::CalcDefaultRowBounds(int32_t Y) const {
  // Lines that never break to another page (a header row of thousands of lines at thousands of
  // points) pile up at half the coordinates' range, so that a row's height, its boxes' tops and
  // its spacing added to its top still fit in 32 bits.
  constexpr int32_t kLowestRowTop = std::numeric_limits<int32_t>::max() / 2;
  Y = std::min(Y, kLowestRowTop);
  return TRect{FParagraphLeft + FCurrentRowIndent, Y, FParagraphRight, Y + FDefaultRowHeight};
}

// Sets the paragraph's edges inside a column: a column from 100 to 700 with a left indent of 50
// and a right indent of 30 gives 150 to 670. Without a paragraph both indents are 0. Tab stops are
// counted from the column's left edge and not from the indent, so the tabs controller gets the
// unindented value.
void TdxRowsController::ApplyCurrentColumnBounds(const TRect& ABounds) {
  const int32_t leftIndent =
      FParagraph ? ToLayout(FPieceTable, FParagraph->MergedParagraphFormatting().LeftIndent()) : 0;
  const int32_t rightIndent =
      FParagraph ? ToLayout(FPieceTable, FParagraph->MergedParagraphFormatting().RightIndent()) : 0;
  FParagraphLeft = ABounds.Left + leftIndent;
  FParagraphRight = ABounds.Right - rightIndent;
  FHorizontalPositionController->SetCurrentRowInitialHorizontalPosition();
  FTabsController->SetColumnLeft(ABounds.Left);
  FTabsController->SetParagraphRight(FParagraphRight);
}

// Only the horizontal edges are set anew; top and height stay, so a row that already has its place
// can take changed indents.
void TdxRowsController::RecalcRowBounds() {
  TRect bounds = FCurrentRow->Bounds();
  bounds.Left = FParagraphLeft + FCurrentRowIndent;
  bounds.Right = FParagraphRight;
  FCurrentRow->SetBounds(bounds);
}

void TdxRowsController::OffsetCurrentRow(int32_t AOffset) {
  TRect bounds = FCurrentRow->Bounds();
  bounds.Top += AOffset;
  bounds.Bottom += AOffset;
  FCurrentRow->SetBounds(bounds);
}

// Grows the last row already in the column, not FCurrentRow, which is not in the column yet. Null
// tells the caller that there is no such row; EndParagraph then skips the marks it would set on
// it.
TdxRow* TdxRowsController::IncreaseLastRowHeight(int32_t ADelta) {
  TdxRow* row = FCurrentColumn ? FCurrentColumn->Rows().Last() : nullptr;
  if (!row) return nullptr;
  row->Bounds().Bottom += ADelta;
  return row;
}

// Indents are relative to FParagraphLeft, which already includes the left indent. With a left
// indent of 720 and a hanging first line of 360, the first row gets -360 and so starts 360 from
// the column's edge, later rows get 0, and a row pushed aside by an object gets 720 - 360 = 360.
// OnRowFinished replaces the first-row values with the regular one.
void TdxRowsController::ObtainRowIndents() {
  const TdxParagraphFormattingInfo& formatting = FParagraph->MergedParagraphFormatting();
  const int32_t firstLine = ToLayout(FPieceTable, formatting.FirstLineIndent());
  switch (formatting.FirstLineIndentType()) {
    case TdxRichEditParagraphFirstLineIndent::Indented:
      FCurrentRowIndent = firstLine;
      FRegularRowIndent = 0;
      FCurrentRowIndentAfterFloatingObject = firstLine;
      break;
    case TdxRichEditParagraphFirstLineIndent::Hanging:
      FCurrentRowIndent = -firstLine;
      FRegularRowIndent = 0;
      FCurrentRowIndentAfterFloatingObject =
          std::max(0, ToLayout(FPieceTable, formatting.LeftIndent()) - firstLine);
      break;
    default:
      FCurrentRowIndent = 0;
      FRegularRowIndent = 0;
      FCurrentRowIndentAfterFloatingObject = 0;
      break;
  }
}

// Spacing between paragraphs.

int32_t TdxRowsController::CalculateSpacingBefore() {
  // The gap between two paragraphs is the larger of the two spacings, not their sum. The spacing
  // after is already part of the row above, so only the excess is added: 240 before against 200
  // after adds 40, and 100 against 200 adds 0.
  return std::max(0,
                  ToLayout(FPieceTable, FParagraph->ContextualSpacingBefore()) - FSpacingAfterPrevParagraph);
}

int32_t TdxRowsController::CalculateSpacingAfter(TdxParagraph* AParagraph) {
  return ToLayout(FPieceTable, AParagraph->ContextualSpacingAfter());
}

// Index -1, asked for when the first paragraph begins, gives 0, as does a paragraph that takes no
// height, since EndParagraph added no spacing for that one either.
int32_t TdxRowsController::GetActualSpacingAfter(int32_t AParagraphIndex) {
  if (AParagraphIndex < 0 || AParagraphIndex >= FPieceTable->Paragraphs()->Count()) return 0;
  TdxParagraph* paragraph = FPieceTable->Paragraphs()->GetItem(AParagraphIndex);
  if (ShouldIgnoreParagraphHeight(paragraph)) return 0;
  return CalculateSpacingAfter(paragraph);
}

// In a run without interruption EndParagraph leaves the value ready. After a restart the paragraph
// above was not the last one formatted, so the flag is cleared there and the spacing is read from
// the model here. It has to happen before CalculateSpacingBefore, which subtracts it.
void TdxRowsController::EnsureSpacingAfterPrevParagraphValid(TdxParagraph* AParagraph) {
  if (FIsSpacingAfterPrevParagraphValid) return;
  FSpacingAfterPrevParagraph = GetActualSpacingAfter(AParagraph->Index() - 1);
  FIsSpacingAfterPrevParagraphValid = true;
}

// The empty paragraph that closes a cell right after a nested table takes no height, unless the
// caret is in it and must be shown there.
bool TdxRowsController::ShouldIgnoreParagraphHeight(TdxParagraph* AParagraph) {
  if (!TdxTablesController::IsSpecialEmptyParagraphAfterInnerTable(AParagraph,
                                                                   FTablesController->GetCurrentCell()))
    return false;
  TdxDocumentModel* model = FPieceTable->DocumentModel();
  // Without a model or a selection there is no caret to show, so the paragraph's height is
  // ignored.
  return !(model && model->Selection() && model->IsCursorInParagraph(*AParagraph));
}

// Paragraphs.

std::unique_ptr<TdxLineSpacingCalculatorBase> TdxRowsController::CreateLineSpacingCalculator() {
  return TdxLineSpacingCalculatorBase::GetLineSpacingCalculator(*FParagraph);
}

// The steps build on each other: the calculator gives the default height, the indents give the
// row's start, the column gives the edges, and only then can the bounds be computed. The row keeps
// its top. A paragraph taken up in its middle starts with the regular indent, because its
// first-line indent belongs to a row laid out earlier.
void TdxRowsController::PrepareCurrentRowBounds(TdxParagraph* AParagraph, bool ABeginFromParagraphStart) {
  FParagraph = AParagraph;
  FLineSpacingCalculator = CreateLineSpacingCalculator();
  FDefaultRowHeight = FLineSpacingCalculator->DefaultRowHeight();
  ObtainRowIndents();
  if (!ABeginFromParagraphStart) FCurrentRowIndent = FRegularRowIndent;
  FTabsController->SetMeasurer(FColumnController->Measurer());
  FTabsController->BeginParagraph(AParagraph);
  ApplyCurrentColumnBounds(FCurrentColumn->Bounds());
  FCurrentRow->SetBounds(CalcDefaultRowBounds(FCurrentRow->Bounds().Top));
}

// Opens a paragraph in the current, still empty row; a row and a column must exist. The row moves
// down by the spacing before that is left over plus the room for the top border: 160 before
// against 100 after the previous paragraph leaves 60, and with a border space of 20 the row goes
// down by 80.
void TdxRowsController::BeginParagraph(TdxParagraph* AParagraph, bool ABeginFromParagraphStart,
                                       bool AParagraphFrameStarted) {
  if (!AParagraph || !FCurrentRow || !FCurrentColumn) TdxRichEditExceptions::RaiseInternalError();
  EnsureSpacingAfterPrevParagraphValid(AParagraph);
  FParagraph = AParagraph;
  // The tables controller reads the row's bounds only where it enters, leaves or is inside a
  // table; outside tables it changes nothing, and the bounds are prepared once, below.
  if (FTablesController->IsInsideTable() ||
      (!AParagraphFrameStarted && FPieceTable->TableCellsManager()->GetCell(AParagraph->Index()) != nullptr))
    PrepareCurrentRowBounds(AParagraph, ABeginFromParagraphStart);
  if (!AParagraphFrameStarted)
    FTablesController->BeginParagraph(AParagraph);
  else if (FTablesController->IsInsideTable())
    FTablesController->LeaveCurrentTableCore();
  // This has to follow the tables controller, which may have put another row or column in place
  // through SetColumnController or SetCurrentColumn; the bounds prepared earlier would then belong
  // to the wrong one.
  PrepareCurrentRowBounds(AParagraph, ABeginFromParagraphStart);
  // A paragraph laid out again from one of its rows keeps its spacing and border above the rows
  // before that one.
  int32_t offset = ABeginFromParagraphStart ? CalculateSpacingBefore() : 0;
  // The top border and its distance from the text lie between the spacing and the first row.
  if (ABeginFromParagraphStart) offset += TdxParagraphBorders::SpaceBefore(*AParagraph);
  // Kept in a field because EndParagraph needs the same answer: a paragraph that takes no height
  // gets neither spacing nor border room below it. Asking again there could give another answer if
  // the caret had moved.
  FInvisibleEmptyParagraphInCellAfterNestedTable = ShouldIgnoreParagraphHeight(AParagraph);
  if (FInvisibleEmptyParagraphInCellAfterNestedTable) {
    AddFlag(*FCurrentRow, TdxRowProcessingFlag::LastInvisibleEmptyCellRowAfterNestedTable);
    FCurrentRow->SetHeight(0);
    offset = 0;
  }
  if (ABeginFromParagraphStart) AddFlag(*FCurrentRow, TdxRowProcessingFlag::FirstParagraphRow);
  // FFrameParagraphIndex is -1 while no frame is being formatted. A framed paragraph met then adds
  // no spacing to the text around it: the row keeps its top and the spacing it had.
  const bool framedOutsideFrameFormatting =
      AParagraph->GetMergedFrameProperties() != nullptr && FFrameParagraphIndex == -1;
  if (!framedOutsideFrameFormatting) {
    // The spacing and the row's top must change together. EndRowCore takes SpacingBefore off the
    // top again when it stores the row, so changing only one of them would open a gap above the
    // row or make it overlap the one before.
    FCurrentRow->SetSpacingBefore(offset);
    OffsetCurrentRow(offset);
  }
  // The row has its final top only now, so the position controller is told after the offset and
  // before the start position is set.
  FHorizontalPositionController->OnCurrentRowHeightChanged(false);
  FHorizontalPositionController->SetCurrentRowInitialHorizontalPosition();
  AssignCurrentRowLineNumber();
  if (FTabsController->SingleDecimalTabInTable()) AddSingleDecimalTabInTable();
  if (ABeginFromParagraphStart) {
    FParagraphFirstRowOnPage = FCurrentRow.Get();
    FParagraphFirstColumnOnPage = FCurrentColumn;
  }
}

// Repeats only the horizontal part of BeginParagraph: indents, edges and start position. The row's
// top and its spacing before stay, so the spacing is not added a second time.
void TdxRowsController::OnDeferredBeginParagraph() {
  ObtainRowIndents();
  RecalcRowBounds();
  FHorizontalPositionController->OnCurrentRowHeightChanged(false);
  FHorizontalPositionController->SetCurrentRowInitialHorizontalPosition();
}

// Rows.

void TdxRowsController::InitCurrentRow(bool AKeepTextAreas) {
  FSuppressHorizontalOverfull = false;
  FHorizontalPositionController->OnCurrentRowHeightChanged(AKeepTextAreas);
  FHorizontalPositionController->SetCurrentRowInitialHorizontalPosition();
  FMaxAscentAndFree = 0;
  FMaxDescent = 0;
  FMaxPictureHeight = 0;
  // UpdateCurrentRowHeight skips a box whose run it has just handled. With -1 the first box of the
  // new row is taken into account even when it goes on with the run that ended the row before;
  // otherwise that row would keep its default height.
  FCurrentRunIndex = -1;
  if (FPendingFootNotes) FPendingFootNotes->Clear();
  TdxRowProcessingFlags flags = FCurrentRow->ProcessingFlags();
  for (TdxRowProcessingFlag flag : detail_rows_controller::ResetOnRowInit) flags.Exclude(flag);
  FCurrentRow->SetProcessingFlags(flags);
  FTabsController->ClearLastTabPosition();
  if (FTabsController->SingleDecimalTabInTable()) AddSingleDecimalTabInTable();
  AssignCurrentRowLineNumber();
}

// Empties the row but leaves its bounds, its spacing before and its numbering box as they are.
// MoveCurrentRowToNextColumnCore relies on that and deals with each of them itself.
void TdxRowsController::ClearRow(bool AKeepTextAreas) {
  FCurrentRow->Boxes().Clear();
  FCurrentRow->ClearBoxRanges();
  InitCurrentRow(AKeepTextAreas);
}

void TdxRowsController::AssignCurrentRowLineNumber() {
  if (!FCurrentRow) return;
  const bool suppressed = (FParagraph && FParagraph->MergedParagraphFormatting().SuppressLineNumbers()) ||
                          FTablesController->IsInsideTable() || FLineNumber % FLineNumberStep != 0;
  FCurrentRow->SetLineNumber(suppressed ? -FLineNumber : FLineNumber);
}

// Boxes.

TdxBox* TdxRowsController::GetBox(TdxBoxClass ABoxType, TdxBoxInfo& ABoxInfo) {
  // A box that comes with the info is used as it is. Without one, or when it is a floating object
  // anchor or a paragraph frame, which stand for something placed outside the row, a new box of
  // the given class is made over the same positions. New boxes are also kept in FBoxes until Reset
  // empties it.
  TdxBoxBase* own = ABoxInfo.Box;
  if (!own || platform::FastCast<TdxFloatingObjectAnchorBox>(own) ||
      platform::FastCast<TdxParagraphFrameBox>(own)) {
    TdxBox* box = ABoxType();
    box->SetStartPos(ABoxInfo.StartPos);
    box->SetEndPos(ABoxInfo.EndPos);
    FBoxes.Add(box);
    return box;
  }
  auto* box = platform::FastCast<TdxBox>(own);
  if (!box) TdxRichEditExceptions::RaiseInternalError();
  return box;
}

// The bounds are computed before the cursor moves on, so the box starts where the previous one
// ended. A space box remembers its measured width as its minimum. The row also takes over the
// processing flags of the box's run; RemoveLastTextBoxes puts the earlier flags back if the word
// is taken out again.
TdxBox* TdxRowsController::AddBox(TdxBoxClass ABoxType, TdxBoxInfo& ABoxInfo) {
  TdxBox* box = GetBox(ABoxType, ABoxInfo);
  box->SetBounds(FHorizontalPositionController->CalculateBoxBounds(ABoxInfo));
  if (auto* space = platform::FastCast<IdxSpaceBox>(box)) space->SetMinWidth(ABoxInfo.Size.cx);
  FCurrentRow->Boxes().Add(box);
  FHorizontalPositionController->IncrementCurrentHorizontalPosition(ABoxInfo.Size.cx);
  if (auto* run = platform::FastCast<TdxTextRunBase>(box->GetRun(FPieceTable))) {
    TdxRowProcessingFlags flags = FCurrentRow->ProcessingFlags();
    flags += run->RowProcessingFlags();
    FCurrentRow->SetProcessingFlags(flags);
  }
  return box;
}

void TdxRowsController::AddTabBox(const TdxTabInfo& ATab, TdxBoxInfo& ABoxInfo) {
  // Only a left tab has a width now: with the column at 100, a stop at 200 and the cursor at 250,
  // the tab ends at 300 and is 50 wide. For other alignments the width depends on the text after
  // the tab, so it is added later by ExpandLastTab or at the end of the row.
  int32_t endX = FHorizontalPositionController->CurrentHorizontalPosition();
  if (ATab.Alignment() == TdxRichEditTabAlignmentType::Left) {
    endX = ATab.GetLayoutPosition(*FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter()) +
           FCurrentColumn->Bounds().Left;
    // A stop left of the position (a caller's stale tab) gives an empty tab, never a negative one.
    ABoxInfo.Size.cx = std::max(0, endX - FHorizontalPositionController->CurrentHorizontalPosition());
  }
  // A custom stop may lie past the paragraph's right edge. The text after it is then out of the
  // edge by intent, so overfull handling is switched off until InitCurrentRow starts another row.
  if (endX > FParagraphRight && !ATab.IsDefault()) FSuppressHorizontalOverfull = true;
  // Saved before the box is added: the present count is the index the tab box is about to get.
  FTabsController->SaveLastTabPosition(FCurrentRow->Boxes().Count());
  auto* box = static_cast<TdxTabSpaceBox*>(AddBox(&CreateBoxOfClass<TdxTabSpaceBox>, ABoxInfo));
  box->SetTabInfo(ATab);
  box->SetLeaderCount(FTabsController->CalculateLeaderCount(*box, FPieceTable));
}

void TdxRowsController::AddSingleDecimalTabInTable() {
  if (FHorizontalPositionController->CurrentHorizontalPosition() > FParagraphRight)
    FSuppressHorizontalOverfull = true;
  // This tab has no box in the row; -1 is the index just before the first box, so the text from
  // box 0 on belongs to it.
  FTabsController->SaveLastTabPosition(-1);
}

void TdxRowsController::ExpandLastTab(TdxParagraphBoxFormatter*) {
  FHorizontalPositionController->IncrementCurrentHorizontalPosition(
      FTabsController->CalcLastTabWidth(*FCurrentRow));
}

TdxTabInfo TdxRowsController::GetNextTab(TdxParagraphBoxFormatter* AFormatter) {
  // The width of a tab that is not left aligned is known only now that its text is complete. The
  // cursor has to include it before the next stop is looked for, or a stop already passed could be
  // chosen.
  ExpandLastTab(AFormatter);
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter();
  const int32_t position = FHorizontalPositionController->CurrentHorizontalPosition();
  const int32_t columnLeft = FCurrentColumn->Bounds().Left;
  int64_t m = converter.ToModelUnits(position - columnLeft);
  // A stop must lie beyond the current position; model units round to layout units, so the
  // search steps on until one does. Positions grow with m, so this ends.
  for (;; ++m) {
    const TdxTabInfo tab = FTabsController->GetNextTab(platform::SaturateToInt32(m));
    if (static_cast<int64_t>(tab.GetLayoutPosition(converter)) + columnLeft > position || m >= INT32_MAX)
      return tab;
    // Jumps to the stop just rejected, and the loop's own step goes one unit past it. If a stop at
    // model position 1440 rounds onto the cursor itself, the next search starts from 1441. The
    // 64-bit counter can pass the 32-bit maximum without wrapping, and there the search ends with
    // whatever stop was found.
    m = std::max<int64_t>(m, tab.Position());
  }
}

// Takes the last box away only when it is a tab; otherwise nothing changes and the answer is
// false. The cursor returns to the tab's left edge, and the tabs controller learns the new box
// count so that its saved tab fits the row again.
bool TdxRowsController::TryToRemoveLastTabBox() {
  TdxBoxCollection& boxes = FCurrentRow->Boxes();
  if (boxes.Empty() || !platform::FastCast<TdxTabSpaceBox>(boxes.Last())) return false;
  FHorizontalPositionController->RollbackCurrentHorizontalPosition(boxes.Last()->Bounds().Left);
  boxes.Delete(boxes.Count() - 1);
  FTabsController->UpdateLastTabPosition(boxes.Count());
  return true;
}

// Takes the snapshot that RemoveLastTextBoxes goes back to. There is one snapshot, replaced at
// each new word, and every value that a box can change in the row's height or flags has to be in
// it; a new running maximum must be saved here and restored there.
void TdxRowsController::StartNewWord() {
  FStartWordBoxIndex = FCurrentRow->Boxes().Count();
  FHeightBeforeWord = FCurrentRow->Height();
  FMaxAscentBeforeWord = FMaxAscentAndFree;
  FMaxDescentBeforeWord = FMaxDescent;
  FMaxPictureHeightBeforeWord = FMaxPictureHeight;
  FRunIndexBeforeWord = FCurrentRunIndex;
  FRowProcessingFlagsBeforeWord = FCurrentRow->ProcessingFlags();
}

void TdxRowsController::RemoveLastTextBoxes() {
  TdxBoxCollection& boxes = FCurrentRow->Boxes();
  // The row may hold fewer boxes than when the word began, so the index is clamped. With a start
  // of 7 and 9 boxes, boxes 7 and 8 go; with a start of 7 and only 3 boxes, nothing is deleted.
  const int32_t from = std::clamp(FStartWordBoxIndex, 0, boxes.Count());
  boxes.DeleteRange(from, boxes.Count() - from);
  FCurrentRow->SetHeight(std::max(0, FHeightBeforeWord));
  FMaxAscentAndFree = FMaxAscentBeforeWord;
  FMaxDescent = FMaxDescentBeforeWord;
  FMaxPictureHeight = FMaxPictureHeightBeforeWord;
  FCurrentRunIndex = FRunIndexBeforeWord;
  FCurrentRow->SetProcessingFlags(FRowProcessingFlagsBeforeWord);
  // The cursor goes back to the end of what is left. The numbering box is not among the row's
  // boxes, so it is asked for separately; without it the first word of a list paragraph would come
  // back on top of its number.
  if (!boxes.Empty())
    FHorizontalPositionController->SetCurrentHorizontalPosition(boxes.Last()->Bounds().Right);
  else if (TdxBox* numbering = FCurrentRow->NumberingListBox())
    FHorizontalPositionController->SetCurrentHorizontalPosition(numbering->Bounds().Right);
  else
    FHorizontalPositionController->SetCurrentRowInitialHorizontalPosition();
  FTabsController->UpdateLastTabPosition(boxes.Count());
}

// The break goes to the last row stored in the column, behind its last box or at the row's left
// edge when it has none. That row's height does not change. A column without rows is an internal
// error, so the caller has to make sure that one was ended before.
void TdxRowsController::AddSectionBreakBoxToPrevRow(TdxBoxClass ABoxType, TdxBoxInfo& ABoxInfo) {
  TdxRow* row = FCurrentColumn ? FCurrentColumn->Rows().Last() : nullptr;
  if (!row) TdxRichEditExceptions::RaiseInternalError();
  TdxBox* box = GetBox(ABoxType, ABoxInfo);
  const int32_t left = row->Boxes().Empty() ? row->Bounds().Left : row->Boxes().Last()->Bounds().Right;
  box->SetBounds(TRect{left, 0, left + ABoxInfo.Size.cx, ABoxInfo.Size.cy});
  row->Boxes().Add(box);
}

// Ends the page column at the row's top, so nothing more has room below it: a column from 100 to
// 900 with the row at 400 becomes 100 to 400. With the row at the column's top or above, the
// column gets no height at all. The top-level column is cut, so a break inside a cell ends the
// page column too.
void TdxRowsController::AddPageBreakBeforeRow() {
  TdxColumn* column = FCurrentColumn->TopLevelColumn();
  TRect bounds = column->Bounds();
  const int32_t top = FCurrentRow->Bounds().Top;
  bounds.Bottom = top >= bounds.Top + 1 ? top : bounds.Top;
  column->SetBounds(bounds);
}

// Numbering-list box.

int32_t TdxRowsController::CalculateNumberingListBoxLeft(int32_t ABoxWidth, int32_t AAlignment) const {
  // The cursor is the point the number is aligned to. With the cursor at 100 and a width of 31,
  // right alignment gives 69, centered gives 84 (84.5 cut off) and left gives 100.
  const int32_t x = FHorizontalPositionController->CurrentHorizontalPosition();
  switch (static_cast<TdxListNumberAlignment>(AAlignment)) {
    case TdxListNumberAlignment::Right:
      return x - ABoxWidth;
    case TdxListNumberAlignment::Center:
      return static_cast<int32_t>(std::trunc(x - ABoxWidth / 2.0));
    default:
      return x;
  }
}

void TdxRowsController::AddNumberingListBox(TdxNumberingListBox* ABox,
                                            const IdxReadOnlyListLevelProperties& AProperties,
                                            TdxParagraphBoxFormatter* AFormatter) {
  // The measured size is saved before the box gets its place in the row. The calculation reads it,
  // and MoveCurrentRowToNextColumnCore gives it back to the box when the row moves, so that the
  // separator's width is not counted twice.
  FCurrentParagraphNumberingListBounds = ABox->Bounds();
  const TRect bounds = CalculateNumberingListBoxBounds(ABox, AProperties, AFormatter);
  ABox->SetBounds(bounds);
  FHorizontalPositionController->SetCurrentHorizontalPosition(bounds.Right);
}

TRect TdxRowsController::CalculateNumberingListBoxBounds(TdxNumberingListBox* ABox,
                                                         const IdxReadOnlyListLevelProperties& AProperties,
                                                         TdxParagraphBoxFormatter* AFormatter) {
  auto* floating = platform::FastCast<TdxFloatingObjectsCurrentHorizontalPositionController>(
      FHorizontalPositionController.get());
  if (!floating) {
    const TRect bounds = CalculateNumberingListBoxBoundsCore(ABox, AProperties, AFormatter);
    FCurrentRow->SetTextOffset(bounds.Right - FCurrentRow->Bounds().Left);
    return bounds;
  }
  // Where an object pushed the row's text right, the row already starts at the free area plus the
  // paragraph's indent after an object: the number starts there, and moves on to the next free
  // area while it does not fit.
  int32_t start = floating->CurrentHorizontalPosition();
  TRect bounds = CalculateNumberingListBoxBoundsCore(ABox, AProperties, AFormatter);
  for (;;) {
    // Computing the separator may have moved the cursor to the number's right edge, so it is put
    // back to the start before the fit is tested. When no further free area is left, the last
    // bounds tried are used although the number does not fit.
    floating->SetCurrentHorizontalPosition(start);
    if (floating->CanFitNumberingListBoxToCurrentRow(TSize{bounds.Width(), bounds.Height()})) break;
    if (!floating->AdvanceHorizontalPositionToNextTextArea()) break;
    start = floating->CurrentHorizontalPosition();
    bounds = CalculateNumberingListBoxBoundsCore(ABox, AProperties, AFormatter);
  }
  FCurrentRow->SetTextOffset(bounds.Right - start);
  return bounds;
}

TRect TdxRowsController::CalculateNumberingListBoxBoundsCore(
    TdxNumberingListBox* ABox, const IdxReadOnlyListLevelProperties& AProperties,
    TdxParagraphBoxFormatter* AFormatter) {
  // Width and height come from the saved measurement, not from the box, whose bounds may already
  // include a separator from an earlier try. The bounds returned cover number and separator
  // together, so the text starts at their right edge.
  const int32_t width = FCurrentParagraphNumberingListBounds.Width();
  const int32_t left = CalculateNumberingListBoxLeft(width, static_cast<int32_t>(AProperties.Alignment()));
  TRect bounds{left, 0, left + width, FCurrentParagraphNumberingListBounds.Height()};
  FCurrentRow->SetNumberingListBox(ABox);
  auto* withSeparator = platform::FastCast<TdxNumberingListBoxWithSeparator>(ABox);
  TdxBox* separator = withSeparator ? withSeparator->SeparatorBox() : nullptr;
  if (!separator) return bounds;
  // A space has a width of its own, which is simply added. A tab is excluded here because its
  // width is the distance to a stop, worked out below.
  if (separator->IsSpaceBox() && !platform::FastCast<TdxTabSpaceBox>(separator)) {
    bounds.Right += separator->Bounds().Width();
    return bounds;
  }
  const int32_t separatorWidth = AProperties.Legacy()
                                     ? GetLegacyNumberingListBoxSeparatorWidth(bounds, AProperties)
                                     : GetNumberingListBoxSeparatorWidth(bounds, AProperties, AFormatter);
  bounds.Right += separatorWidth;
  separator->Bounds().Right = separator->Bounds().Left + separatorWidth;
  return bounds;
}

int32_t TdxRowsController::GetNumberingListBoxSeparatorWidth(
    const TRect& ABounds, const IdxReadOnlyListLevelProperties& AProperties,
    TdxParagraphBoxFormatter* AFormatter) {
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter();
  // The search for a stop starts from the cursor, so it is moved behind the number first.
  FHorizontalPositionController->SetCurrentHorizontalPosition(ABounds.Right);
  const TdxTabInfo next = GetNextTab(AFormatter);
  const int32_t distance = ABounds.Right - FCurrentColumn->Bounds().Left;
  const int32_t width = GetActualTabInfo(next, AProperties).GetLayoutPosition(converter) - distance;
  // A number can already reach past the hanging indent. With the indent at 150, the next stop at
  // 200 and the number ending at 130, the separator is 20 wide. With the number ending at 170 the
  // indent would give -20, so the stop itself is used and the width is 30.
  return width < 0 ? next.GetLayoutPosition(converter) - distance : width;
}

int32_t TdxRowsController::GetLegacyNumberingListBoxSeparatorWidth(
    const TRect& ABounds, const IdxReadOnlyListLevelProperties& AProperties) {
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *FPieceTable->DocumentModel()->ToDocumentLayoutUnitConverter();
  const int32_t x0 = FHorizontalPositionController->CurrentHorizontalPosition();
  FHorizontalPositionController->SetCurrentHorizontalPosition(ABounds.Right);
  // The text starts at the farthest of two or three points. With the cursor at 100, the number
  // ending at 140, a legacy space of 10 and a legacy indent of 60, that is the larger of 150 and
  // 160, so the separator is 20 wide. A hanging indent of 80 moves the point to 180 and gives 40.
  int32_t end = std::max(ABounds.Right + converter.ToLayoutUnits(AProperties.LegacySpace()),
                         x0 + converter.ToLayoutUnits(AProperties.LegacyIndent()));
  const TdxParagraphFormattingInfo& formatting = FParagraph->MergedParagraphFormatting();
  if (formatting.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging)
    end = std::max(end, x0 + converter.ToLayoutUnits(formatting.FirstLineIndent()));
  return std::max(0, end - ABounds.Right);
}

// In a hanging paragraph the left indent acts as a tab stop after the number. With an indent of
// 720, a default stop at 1440 or a custom one at 900 gives way to 720, while a custom stop at 500
// comes first and is kept. In other paragraphs the stop found is used as it is.
TdxTabInfo TdxRowsController::GetActualTabInfo(const TdxTabInfo& ATabInfo,
                                               const IdxReadOnlyListLevelProperties&) const {
  const TdxParagraphFormattingInfo& formatting = FParagraph->MergedParagraphFormatting();
  if (formatting.FirstLineIndentType() != TdxRichEditParagraphFirstLineIndent::Hanging) return ATabInfo;
  const int32_t leftIndent = formatting.LeftIndent();
  return ATabInfo.IsDefault() || ATabInfo.Position() > leftIndent ? TdxTabInfo(leftIndent) : ATabInfo;
}

// Row height.

int32_t TdxRowsController::GetFontAscentAndFree(TdxBoxInfo& ABoxInfo) {
  return ABoxInfo.GetFontInfo(FPieceTable).GetBaseAscentAndFree(*FPieceTable->DocumentModel()->FontCache());
}

int32_t TdxRowsController::GetFontDescent(TdxBoxInfo& ABoxInfo) {
  return ABoxInfo.GetFontInfo(FPieceTable).GetBaseDescent(*FPieceTable->DocumentModel()->FontCache());
}

int32_t TdxRowsController::GetFontAscentAndFree(TdxRunBase* ARun) {
  return GetRunFontInfo(FPieceTable, ARun).GetBaseAscentAndFree(*FPieceTable->DocumentModel()->FontCache());
}

int32_t TdxRowsController::GetFontDescent(TdxRunBase* ARun) {
  return GetRunFontInfo(FPieceTable, ARun).GetBaseDescent(*FPieceTable->DocumentModel()->FontCache());
}

// The boxes share one baseline, so the two maxima are kept apart. Fonts of 20 above and 5 below,
// and of 15 above and 9 below, need 20 + 9 = 29, more than either font alone.
void TdxRowsController::UpdateMaxAscentAndDescent(TdxBoxInfo& ABoxInfo) {
  FMaxAscentAndFree = std::max(FMaxAscentAndFree, GetFontAscentAndFree(ABoxInfo));
  FMaxDescent = std::max(FMaxDescent, GetFontDescent(ABoxInfo));
}

// Boxes of one run share its font, so only the first of them is measured. A forced update is done
// even for the same run and does not record it, so the next ordinary box is still compared with
// the last ordinary run. The position controller hears of the row only when its height really
// changed.
void TdxRowsController::UpdateCurrentRowHeight(TdxBoxInfo& ABoxInfo) {
  const bool forced = ABoxInfo.ForceUpdateCurrentRowHeight();
  if (ABoxInfo.StartPos.RunIndex == FCurrentRunIndex && !forced) return;
  if (!forced) FCurrentRunIndex = ABoxInfo.StartPos.RunIndex;
  UpdateMaxAscentAndDescent(ABoxInfo);
  const int32_t oldHeight = FCurrentRow->Height();
  const int32_t height = FLineSpacingCalculator->CalcRowHeight(oldHeight, FMaxAscentAndFree + FMaxDescent);
  FCurrentRow->SetHeight(height);
  if (height != oldHeight) FHorizontalPositionController->OnCurrentRowHeightChanged(false);
  FTablesController->UpdateCurrentCellHeight();
}

void TdxRowsController::UpdateCurrentRowHeightFromInlineObjectRun(TdxRunBase* ARun, TdxBox* ABox,
                                                                  TdxBoxMeasurer* AMeasurer) {
  FMaxAscentAndFree = std::max(FMaxAscentAndFree, GetFontAscentAndFree(ARun));
  auto* run = platform::FastCast<TdxTextRunBase>(ARun);
  if (!run || !AMeasurer || !ABox) TdxRichEditExceptions::RaiseInternalError();
  TdxBoxInfo info;
  info.StartPos = ABox->StartPos();
  info.EndPos = ABox->EndPos();
  run->Measure(info, *AMeasurer);
  // The object's height is kept apart from the text's ascent. EndRowCore passes both to the
  // spacing calculation, so adding the object to the ascent here would mix them.
  FMaxPictureHeight = std::max(FMaxPictureHeight, info.Size.cy);
  FCurrentRow->SetHeight(FLineSpacingCalculator->CalcRowHeightFromInlineObject(
      FCurrentRow->Height(), FMaxPictureHeight, FMaxDescent));
  FTablesController->UpdateCurrentCellHeight();
}

void TdxRowsController::UpdateCurrentRowHeightFromFloatingObject(TdxRunBase* ARun,
                                                                 TdxBoxMeasurer* AMeasurer) {
  FMaxAscentAndFree = std::max(FMaxAscentAndFree, GetFontAscentAndFree(ARun));
  auto* run = platform::FastCast<TdxTextRunBase>(ARun);
  if (!run || !AMeasurer) TdxRichEditExceptions::RaiseInternalError();
  TdxBoxInfo info;
  run->Measure(info, *AMeasurer);
  FCurrentRow->SetHeight(FLineSpacingCalculator->CalcRowHeight(FCurrentRow->Height(),
                                                               std::max(info.Size.cy, FMaxAscentAndFree)));
  FTablesController->UpdateCurrentCellHeight();
}

// Computes the height the row would have with the box, without touching the running maxima. A box
// that is then refused leaves no trace in the row. An inline picture counts with its own height as
// ascent.
int32_t TdxRowsController::CalcNewCurrentRowHeight(TdxBoxInfo& ANewBoxInfo) {
  int32_t ascent = std::max(FMaxAscentAndFree, GetFontAscentAndFree(ANewBoxInfo));
  if (platform::FastCast<TdxInlinePictureRun>(ANewBoxInfo.GetRun(FPieceTable)))
    ascent = std::max(ascent, ANewBoxInfo.Size.cy);
  const int32_t descent = std::max(FMaxDescent, GetFontDescent(ANewBoxInfo));
  return FLineSpacingCalculator->CalcRowHeight(FCurrentRow->Height(), ascent + descent);
}

// False only for a row that holds one inline object alone or followed by just the paragraph mark:
// nothing there hangs below the baseline, so no descent is added under the object. An object
// followed by text uses the descent, and so does an empty row.
bool TdxRowsController::ShouldUseMaxDescent() const {
  const TdxBoxCollection& boxes = FCurrentRow->Boxes();
  if (boxes.Empty()) return true;
  if (!platform::FastCast<TdxInlineObjectRun>(boxes[0]->GetRun(FPieceTable))) return true;
  if (boxes.Count() == 1) return false;
  if (boxes.Count() == 2 && platform::FastCast<TdxParagraphMarkBox>(boxes[1])) return false;
  return true;
}

// Fitting.

TdxCanFitCurrentRowToColumnResult TdxRowsController::CanFitCurrentRowToColumnCore(int32_t ANewRowHeight) {
  return FHorizontalPositionController->CanFitCurrentRowToColumn(ANewRowHeight);
}

// Tests the row at the height it already has, with no new box in mind.
TdxCanFitCurrentRowToColumnResult TdxRowsController::CanFitCurrentRowToColumn() {
  return CanFitCurrentRowToColumnCore(
      FLineSpacingCalculator->CalcRowHeight(FCurrentRow->Height(), FCurrentRow->Height()));
}

TdxCanFitCurrentRowToColumnResult TdxRowsController::CanFitCurrentRowToColumn(TdxBoxInfo& ANewBoxInfo) {
  TdxPageController* pages = detail_rows_controller::PageControllerOf(FColumnController.Get());
  const bool lastPageEmpty = !pages || pages->Pages().Empty() || pages->Pages().Last()->IsEmpty();
  // Text past the last run meant for this page is refused, which sends the row onwards. An empty
  // last page takes it all the same, so that a page is not left without content for the sake of
  // this limit.
  if (FColumnController->PageLastRunIndex() < ANewBoxInfo.StartPos.RunIndex && !lastPageEmpty)
    return TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted;
  // An anchor takes no part in the row height test. The answer 0 lets the row go on, 1 asks for
  // formatting to restart because the object changes text already placed, and anything else leaves
  // it to the table row to say whether the object's bottom still fits.
  if (auto* anchor = platform::FastCast<TdxFloatingObjectAnchorBox>(ANewBoxInfo.Box)) {
    switch (ProcessFloatingObjectAnchor(anchor, ANewBoxInfo, lastPageEmpty)) {
      case 0:
        return TdxCanFitCurrentRowToColumnResult::RowFitted;
      case 1:
        return TdxCanFitCurrentRowToColumnResult::RestartDueFloatingObject;
      default:
        return FTablesController->CanFitFloatingObjectInTableRow(anchor->ActualBounds().Bottom,
                                                                 FCurrentColumn);
    }
  }
  // A section mark alone in a row fits whatever room is left, so it does not open a new column
  // only for itself.
  if (FCurrentRow->Boxes().Empty() && platform::FastCast<TdxSectionMarkBox>(ANewBoxInfo.Box))
    return TdxCanFitCurrentRowToColumnResult::RowFitted;
  PrepareFootNote(ANewBoxInfo);
  return CanFitCurrentRowToColumnCore(CalcNewCurrentRowHeight(ANewBoxInfo));
}

TdxCanFitCurrentRowToColumnResult TdxRowsController::CanFitCurrentRowWithFrameToColumn(
    TdxBoxInfo& ANewBoxInfo) {
  // Like the limit in CanFitCurrentRowToColumn, but the exception is made for a column without
  // rows instead of an empty last page.
  if (FColumnController->PageLastRunIndex() < ANewBoxInfo.StartPos.RunIndex && CurrentColumnHasRows())
    return TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted;
  if (platform::FastCast<TdxParagraphFrameBox>(ANewBoxInfo.Box) && FParagraph &&
      FParagraph->GetMergedFrameProperties() != nullptr) {
    // The frame takes no room in the row: it is placed, and the row is left as it stands.
    return ProcessParagraphFrameBox(ANewBoxInfo, !CurrentColumnHasRows())
               ? TdxCanFitCurrentRowToColumnResult::RowFitted
               : TdxCanFitCurrentRowToColumnResult::RestartDueFloatingObject;
  }
  return CanFitCurrentRowToColumnCore(CalcNewCurrentRowHeight(ANewBoxInfo));
}

bool TdxRowsController::CanFitBoxToCurrentRow(const TSize& ABoxSize) {
  return FHorizontalPositionController->CanFitBoxToCurrentRow(ABoxSize);
}

bool TdxRowsController::CanFitNumberingListBoxToCurrentRow(const TSize& ABoxSize) {
  return FHorizontalPositionController->CanFitNumberingListBoxToCurrentRow(ABoxSize);
}

int32_t TdxRowsController::GetMaxBoxWidth() const { return FHorizontalPositionController->GetMaxBoxWidth(); }

int32_t TdxRowsController::CurrentRowBorderSpaceBefore() const {
  if (!FParagraph || !FCurrentRow || !FCurrentRow->IsFirstParagraphRow()) return 0;
  // The border room is part of the spacing before, never more than it: a spacing of 80 with a
  // border of 20 gives 20, and a row whose spacing is 0 gives 0. Only the first row of a paragraph
  // carries the top border.
  return std::min(FCurrentRow->SpacingBefore(), TdxParagraphBorders::SpaceBefore(*FParagraph));
}

void TdxRowsController::ResetSpacingBefore() {
  // The spacing goes, the paragraph's top border stays above its text.
  const int32_t border = CurrentRowBorderSpaceBefore();
  // The row moves up by what is taken away: with a spacing of 80 and a border of 20 the offset is
  // -60, and the new spacing of 20 matches the new top.
  OffsetCurrentRow(border - FCurrentRow->SpacingBefore());
  FCurrentRow->SetSpacingBefore(border);
  FHorizontalPositionController->OnCurrentRowHeightChanged(false);
}

bool TdxRowsController::HaveAvailableSpaceInRow() const {
  return FHorizontalPositionController->CurrentHorizontalPosition() < FParagraphRight;
}

TdxTextArea TdxRowsController::GetTextAreaForTable() {
  return FHorizontalPositionController->GetTextAreaForTable();
}

int32_t TdxRowsController::MoveCurrentRowDownToFitTable(int32_t ATableWidth, int32_t ATableTop) {
  return FHorizontalPositionController->MoveCurrentRowDownToFitTable(ATableWidth, ATableTop);
}

bool TdxRowsController::CurrentColumnHasRows() const {
  return FCurrentColumn && !FCurrentColumn->Rows().Empty();
}

// Ending rows and paragraphs.

void TdxRowsController::OnRowFinished() {
  // The indents change before the next row is made, because CalcDefaultRowBounds reads them for
  // it. FCurrentRow is still the finished row while the two controllers are told.
  FCurrentRowIndent = FRegularRowIndent;
  FCurrentRowIndentAfterFloatingObject = FRegularRowIndent;
  FTablesController->OnCurrentRowFinished();
  FHorizontalPositionController->OnCurrentRowFinished();
}

bool TdxRowsController::ShouldAddParagraphBackgroundFrameBox(TdxParagraph* AParagraph) const {
  const TdxAlphaColor color = AParagraph->MergedParagraphFormatting().BackColor();
  // Borders need the box whatever the color is. The colors 0 and 0x00FFFFFF ask for none. A framed
  // paragraph outside a table cell gets no box for its color here.
  if (TdxParagraphBorders::HasBorders(*AParagraph)) return true;
  if (color == 0 || color == 0x00FFFFFF) return false;
  const bool inCell = FPieceTable->GetParagraphTableCell(AParagraph->Index()) != nullptr;
  return inCell || AParagraph->GetMergedFrameProperties() == nullptr;
}

void TdxRowsController::EndRow(TdxParagraphBoxFormatter* AFormatter) { EndRowCore(FParagraph, AFormatter); }

void TdxRowsController::EndRowCore(TdxParagraph* AParagraph, TdxParagraphBoxFormatter*) {
  FHorizontalPositionController->IncrementCurrentHorizontalPosition(
      FTabsController->CalcLastTabWidth(*FCurrentRow));
  FCurrentRow->SetParagraph(AParagraph);
  FCurrentRow->SetParagraphFormattingIndex(AParagraph->MergedParagraphFormattingCacheIndex());
  if (ShouldAddParagraphBackgroundFrameBox(AParagraph)) {
    // One background frame per paragraph and column; the final pass sizes it over the rows. A
    // cell's rows are its page column's, and so are its frames.
    TdxParagraphFrameBoxCollection& frames = FCurrentColumn->TopLevelColumn()->ParagraphFrames();
    if (frames.Empty() || frames.Last()->ParagraphIndex() != AParagraph->Index())
      frames.Add(std::make_unique<TdxParagraphFrameBox>(*AParagraph));
  }
  FForceFormattingComplete = false;
  TdxPageController* pages = detail_rows_controller::PageControllerOf(FColumnController.Get());
  const bool inCell = FPieceTable->GetParagraphTableCell(AParagraph->Index()) != nullptr;
  // A header may grow down to its offset plus half the page height, and a footer down to its
  // offset from the page's bottom. With an offset of 50 and a page of 1000, a header row ending at
  // 560 is past the limit of 550 and ends the formatting. The column must already hold a row, so
  // the first one is accepted at any height. Framed paragraphs and cells are not checked.
  if (CurrentColumnHasRows() && AParagraph->GetMergedFrameProperties() == nullptr && !inCell && pages &&
      pages->CurrentSection()) {
    TdxContentTypeBase* content = FPieceTable->ContentType();
    TdxSection* section = pages->CurrentSection();
    const TRect& page = pages->PageBounds();
    if (content && content->IsHeader())
      FForceFormattingComplete =
          ToLayout(FPieceTable, section->Margins()->HeaderOffset()) + page.Height() / 2 <
          FCurrentRow->Bounds().Bottom;
    else if (content && content->IsFooter())
      FForceFormattingComplete = page.Bottom - ToLayout(FPieceTable, section->Margins()->FooterOffset()) <
                                 FCurrentRow->Bounds().Bottom;
  }
  // The row that went past the limit is not added to the column, and its line is not counted. A
  // fresh row takes its place at the same top, and the flag stays set until another row ends.
  if (FForceFormattingComplete) {
    const int32_t top = FCurrentRow->Bounds().Top;
    OnRowFinished();
    const TdxRefPtr<TdxRow> row = FColumnController->CreateRow();
    row->SetBounds(CalcDefaultRowBounds(top));
    SetCurrentRow(row.Get());
    InitCurrentRow(false);
    return;
  }
  FCurrentColumn->Rows().Add(FCurrentRow.Get());
  // The notes collected for the row are committed now, because InitCurrentRow, reached through
  // CreateNewCurrentRow below, clears the pending ones.
  CommitFootNotes(*FCurrentRow);
  // The row got its own number when it was begun; this counts on for the next one. Lines are
  // counted whatever the step is, since the step only decides which numbers are shown. Rows in
  // tables and in paragraphs that suppress numbers do not count.
  if (!AParagraph->MergedParagraphFormatting().SuppressLineNumbers() && !FTablesController->IsInsideTable())
    FLineNumber = detail_rows_controller::RowLineNumber(int64_t{FLineNumber} + 1);
  const int32_t spacing = FLineSpacingCalculator->CalculateSpacing(
      FCurrentRow->Height(), FMaxAscentAndFree, ShouldUseMaxDescent() ? FMaxDescent : 0, FMaxPictureHeight);
  // The stored row covers its spacing before as well. A row whose text starts at 180 after a
  // spacing of 80, with a line spacing of 240, is stored as 100 to 420, and the next row starts at
  // 420. The next row must therefore be created after this, as it reads the bottom.
  const TRect bounds = FCurrentRow->Bounds();
  // A spacing of any height the model holds ends the row at the lowest position there is.
  FCurrentRow->SetBounds(TRect{bounds.Left,
                               dxUnits::SaturateToInt32(int64_t{bounds.Top} - FCurrentRow->SpacingBefore()),
                               bounds.Right, dxUnits::SaturateToInt32(int64_t{bounds.Top} + spacing)});
  OnRowFinished();
  CreateNewCurrentRow(FCurrentRow.Get(), false);
}

int32_t TdxRowsController::CalcPrevBottom(TdxRow* APrevCurrentRow, bool AAfterRestart,
                                          TdxRow* ANewRow) const {
  // With no row to follow, as after a restart that kept nothing in the column, the new row starts
  // at the column's top.
  if (!APrevCurrentRow) return FCurrentColumn->Bounds().Top;
  // A restart after a table row continues below that row's table, unless it goes on in a cell of
  // the same table.
  const TdxTableCellViewInfo* previousCell = APrevCurrentRow->GetCellViewInfo();
  if (AAfterRestart && previousCell && previousCell->TableViewInfo()) {
    const TdxTableCellViewInfo* newCell = ANewRow ? ANewRow->GetCellViewInfo() : nullptr;
    const bool sameTable = newCell && newCell->TableViewInfo() &&
                           newCell->TableViewInfo()->Table() == previousCell->TableViewInfo()->Table();
    if (!sameTable) return previousCell->TableViewInfo()->GetTableBottom();
  }
  return APrevCurrentRow->Bounds().Bottom;
}

void TdxRowsController::CreateNewCurrentRow(TdxRow* APrevCurrentRow, bool AAfterRestart) {
  const TdxRefPtr<TdxRow> row = FColumnController->CreateRow();  // held while the bounds are computed
  // Rows of one text hold about as many boxes as the row before: the new row's list gets that
  // room at once rather than growing box by box.
  constexpr int32_t MaxBoxesReservedAhead = 128;
  if (APrevCurrentRow)
    row->Boxes().Reserve(std::min(APrevCurrentRow->Boxes().Count(), MaxBoxesReservedAhead));
  row->SetBounds(CalcDefaultRowBounds(CalcPrevBottom(APrevCurrentRow, AAfterRestart, row.Get())));
  // APrevCurrentRow can be the current row itself, and this call lets go of the reference held to
  // it. It has been read by now, and nothing below uses it.
  SetCurrentRow(row.Get());
  InitCurrentRow(false);
}

void TdxRowsController::EndParagraph() {
  const int32_t spacing =
      FInvisibleEmptyParagraphInCellAfterNestedTable ? 0 : CalculateSpacingAfter(FParagraph);
  // The bottom border and its distance from the text lie between the last row and the spacing;
  // only the spacing meets the next paragraph's spacing before.
  const int32_t below =
      spacing +
      (FInvisibleEmptyParagraphInCellAfterNestedTable ? 0 : TdxParagraphBorders::SpaceAfter(*FParagraph));
  // The last row grows and the empty current row moves down by the same amount, so the two still
  // touch. With a spacing of 100 and a border room of 20 both change by 120. The row also
  // remembers its height without them.
  if (TdxRow* last = IncreaseLastRowHeight(below)) {
    last->SetLastParagraphRowOriginalHeight(last->Height() - below);
    AddFlag(*last, TdxRowProcessingFlag::LastParagraphRow);
    FTablesController->EndParagraph(last);
  }
  OffsetCurrentRow(below);
  // Only the spacing is remembered, not the border room: 100 in the case of 100 and 20. The next
  // paragraph's spacing before is reduced by this value, and the border must not shorten that gap.
  FSpacingAfterPrevParagraph = spacing;
  FIsSpacingAfterPrevParagraphValid = true;
}

// The order matters: the event names the next section and the page controller is marked before the
// column is completed and the next one asked for, so the new column can already follow the new
// section. The section is looked up by the paragraph after this one; behind the last paragraph
// there is none, and no event is raised.
void TdxRowsController::EndSection() {
  EndParagraph();
  const int32_t next = FParagraph->Index() + 1;
  if (next < FPieceTable->Paragraphs()->Count()) {
    auto* model = static_cast<TdxDocumentModel*>(FPieceTable->DocumentModel());
    RaiseBeginNextSectionFormatting(model->LookupSectionIndexByParagraphIndex(next));
  }
  if (TdxPageController* pages = detail_rows_controller::PageControllerOf(FColumnController.Get()))
    pages->SetNextSection(true);
  CompleteCurrentColumnFormatting();
  MoveRowToNextColumn();
}

TdxCompleteFormattingResult TdxRowsController::CompleteCurrentColumnFormatting() {
  return FColumnController->CompleteCurrentColumnFormatting(FCurrentColumn);
}

void TdxRowsController::RaiseBeginNextSectionFormatting(int32_t ASectionIndex) {
  FOnBeginNextSectionFormatting.Invoke(ASectionIndex);
}

void TdxRowsController::RaiseTableStarted() { FOnTableStarted.Invoke(); }

void TdxRowsController::NewTableStarted() { RaiseTableStarted(); }

// Moving rows.

void TdxRowsController::MoveCurrentRowToNextColumnCore() {
  // The same row object moves: its boxes go, and it is placed at the top of the next column. The
  // text that was in it has to be added again by the caller.
  ClearRow(false);
  SetCurrentColumn(FColumnController->GetNextColumn(FCurrentColumn, false));
  if (!FCurrentColumn) TdxRichEditExceptions::RaiseInternalError();
  ApplyCurrentColumnBounds(FCurrentColumn->Bounds());
  const int32_t spaceBefore = FCurrentRow->SpacingBefore();
  FCurrentRow->SetBounds(CalcDefaultRowBounds(FCurrentColumn->Bounds().Top));
  // At the top of the new column the spacing before is either reduced to the border room or kept
  // whole. In both cases the offset equals the SpacingBefore left on the row, which EndRowCore
  // counts on.
  if (FColumnController->ShouldZeroSpacingBeforeWhenMoveRowToNextColumn()) {
    // A paragraph that moves whole keeps its top border above its text.
    const int32_t border = CurrentRowBorderSpaceBefore();
    FCurrentRow->SetSpacingBefore(border);
    OffsetCurrentRow(border);
  } else {
    OffsetCurrentRow(spaceBefore);
  }
  FHorizontalPositionController->OnCurrentRowHeightChanged(false);
  // The number gets its measured size back and is taken off the row, so that AddNumberingListBox
  // can place it anew for the edges of the new column.
  if (TdxBox* numbering = FCurrentRow->NumberingListBox()) {
    numbering->SetBounds(FCurrentParagraphNumberingListBounds);
    FCurrentRow->SetNumberingListBox(nullptr);
  }
}

// The tables controller is told on both sides of the move: before it, the current column is still
// the one being left; after it, the new one is current and the row has its place there.
void TdxRowsController::MoveRowToNextColumn() {
  FTablesController->BeforeMoveRowToNextColumn();
  MoveCurrentRowToNextColumnCore();
  FTablesController->AfterMoveRowToNextColumn();
}

void TdxRowsController::MoveRowToNextPage() {
  // Going back to the first column first makes the next column asked for come from a new page, not
  // from beside the present one.
  FColumnController->ResetToFirstColumn();
  FTablesController->BeforeMoveRowToNextPage();
  MoveCurrentRowToNextColumnCore();
  FTablesController->AfterMoveRowToNextPage();
}

void TdxRowsController::OnPageBreakBeforeParagraph() { FColumnController->ResetToFirstColumn(); }

void TdxRowsController::EnforceNextRowToStartFromNewPage() {
  if (!FCurrentColumn || !FCurrentRow) return;
  // With its top at the column's bottom the row has no room left, so the usual fit test sends it
  // on to the next column or page. Without a row or column there is nothing to push, which Reset
  // relies on.
  FCurrentRow->SetBounds(CalcDefaultRowBounds(FCurrentColumn->Bounds().Bottom));
  FHorizontalPositionController->OnCurrentRowHeightChanged(false);
}

// Sections, restarts and clearing.

namespace detail_rows_controller {

TdxSectionLineNumbering* LineNumbering(TdxSection* ASection) {
  return ASection ? ASection->LineNumbering() : nullptr;
}

}  // namespace detail_rows_controller

void TdxRowsController::BeginSectionFormatting(TdxSection* ASection) {
  ApplySectionStart(ASection, FColumnController->TopLevelColumnsCount());
  FSpacingAfterPrevParagraph = 0;
  FIsSpacingAfterPrevParagraphValid = true;
}

// A section that starts in a new column needs a new page only when its number of columns differs:
// going from 2 columns to 3 pushes the row off the page, while 2 to 2 does not. A continuous
// section leaves the row where it is. Number and step are set only when numbering restarts with
// the page or the section; otherwise both carry on.
void TdxRowsController::ApplySectionStart(TdxSection* ASection, int32_t ACurrentColumnsCount) {
  if (!ASection) return;
  const TdxRichEditSectionStartType start = ASection->GeneralSettings()->StartType();
  if (start == TdxRichEditSectionStartType::NextPage || start == TdxRichEditSectionStartType::OddPage ||
      start == TdxRichEditSectionStartType::EvenPage ||
      (start == TdxRichEditSectionStartType::Column &&
       ACurrentColumnsCount != SectionActualColumnsCount(*ASection)))
    EnforceNextRowToStartFromNewPage();
  TdxSectionLineNumbering* numbering = ASection->LineNumbering();
  const TdxRichEditLineNumberingRestart restart = GetEffectiveLineNumberingRestartType(ASection);
  if (restart == TdxRichEditLineNumberingRestart::NewPage ||
      restart == TdxRichEditLineNumberingRestart::NewSection) {
    FInitialLineNumber = detail_rows_controller::StartingLineNumber(*numbering);
    FLineNumber = FInitialLineNumber;
    FLineNumberStep = std::max(1, numbering->Step());
  }
}

// Starts the layout from nothing. The column is cleared before the section is begun and a new one
// is fetched after it, and the row comes last because it needs the column's top.
// AKeepFloatingObjects is only passed on to the request for that column.
void TdxRowsController::Reset(TdxSection* ASection, bool AKeepFloatingObjects) {
  FCurrentColumn = nullptr;
  FColumns.clear();
  FBoxes.Clear();  // rows that use them hold their own references
  TdxCustomColumnController* topLevel = GetTopLevelColumnController();
  FColumnController.Reset(topLevel);
  // Set here for any kind of numbering, since ApplySectionStart leaves continuous numbering alone
  // and a fresh layout would otherwise go on from the last number of the old one.
  if (TdxSectionLineNumbering* numbering = detail_rows_controller::LineNumbering(ASection)) {
    FInitialLineNumber = detail_rows_controller::StartingLineNumber(*numbering);
    FLineNumber = FInitialLineNumber;
    FLineNumberStep = std::max(1, numbering->Step());
  }
  // No column is current yet, so a section start that asks for a new page changes nothing: the
  // first column of the layout is on a new page already.
  BeginSectionFormatting(ASection);
  SetCurrentColumn(FColumnController->GetNextColumn(nullptr, AKeepFloatingObjects));
  if (!FCurrentColumn) TdxRichEditExceptions::RaiseInternalError();
  const TdxRefPtr<TdxRow> row = FColumnController->CreateRow();
  const int32_t top = FCurrentColumn->Bounds().Top;
  // Only the top matters here. BeginParagraph replaces the rest once the paragraph's edges and
  // default height are known.
  row->SetBounds(TRect{0, top, 0, top});
  SetCurrentRow(row.Get());
  RecreateHorizontalPositionController();
  FParagraph = FPieceTable->Paragraphs()->Count() > 0 ? FPieceTable->Paragraphs()->First() : nullptr;
  AssignCurrentRowLineNumber();
  FTablesController->Reset();
}

void TdxRowsController::SaveCurrentInfo() {
  // ClearInvalidatedContentCore sets the paragraph's edges from these bounds, so they must be
  // saved while the column is still current. Without one, the bounds saved before stay in force.
  if (FCurrentColumn) FSavedCurrentColumnBounds = FCurrentColumn->Bounds();
}

// Removes from a column what an edit made invalid: frames and tables from the paragraph on, and
// rows from the position on. Tables are walked from the end so that deleting one does not shift
// those still to be checked. Tables still being laid out can be spared, for a restart inside one
// of them.
void TdxRowsController::ClearInvalidatedContentCore(TdxColumn* AColumn, const TdxFormatterPosition& APos,
                                                    int32_t AParagraphIndex, bool AKeepTablesBeingLaidOut) {
  AColumn->ClearInvalidatedParagraphFrames(AParagraphIndex);
  // Tables from the paragraph on are laid out again (formatting restarts at a table's start).
  if (TdxTableViewInfoCollection* tables = AColumn->InnerTables())
    for (int32_t i = tables->Count() - 1; i >= 0; --i)
      if (tables->Items(i)->Table()->StartParagraphIndex() >= AParagraphIndex &&
          !(AKeepTablesBeingLaidOut && FTablesController->IsTableBeingLaidOut(tables->Items(i)->Table())))
        tables->Delete(i);
  TdxRowCollection& rows = AColumn->Rows();
  int32_t index = rows.BinarySearchBoxIndex(APos);
  // A negative result holds the complement of the place where the position would belong: -4
  // becomes 3, and rows 3 and later are deleted. When that place is the row count, no row is
  // touched.
  if (index < 0) index = ~index;
  if (index < rows.Count()) rows.DeleteRange(index, rows.Count() - index);
  if (AParagraphIndex >= 0 && AParagraphIndex < FPieceTable->Paragraphs()->Count())
    FParagraph = FPieceTable->Paragraphs()->GetItem(AParagraphIndex);
  ApplyCurrentColumnBounds(FSavedCurrentColumnBounds);
}

// Clears for a restart outside tables: the tables controller drops its state, and the column
// controller goes back to the page's own one even if the layout had stopped inside a cell. The
// position controller is made anew because it belonged to the old state.
void TdxRowsController::ClearInvalidatedContent(TdxColumn* AColumn, const TdxFormatterPosition& APos,
                                                int32_t AParagraphIndex) {
  ClearInvalidatedContentCore(AColumn, APos, AParagraphIndex);
  FTablesController->ClearInvalidatedContent();
  TdxCustomColumnController* topLevel = GetTopLevelColumnController();
  FColumnController.Reset(topLevel);
  RecreateHorizontalPositionController();
}

void TdxRowsController::ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
    TdxColumn* AColumn, const TdxFormatterPosition& APos, int32_t AParagraphIndex) {
  // Unlike ClearInvalidatedContent, this leaves the column controller as it is, so a restart
  // inside a cell goes on in that cell.
  ClearInvalidatedContentCore(AColumn, APos, AParagraphIndex, true);
  // The tables being laid out go on, but an edit may have changed them.
  FTablesController->DropTableStartData();
  RecreateHorizontalPositionController();
}

bool TdxRowsController::HoldsTextRowBefore(TdxRowCollection& ARows, TdxRow* ARow) const {
  // The search stops at ARow, which is not counted itself. Rows with no paragraph are passed over.
  for (int32_t i = 0; i < ARows.Count() && ARows[i] != ARow; ++i) {
    TdxCustomParagraph* paragraph = ARows[i]->Paragraph();
    if (paragraph && FPieceTable->GetParagraphTableCell(paragraph->Index()) == nullptr) return true;
  }
  return false;
}

// Makes the row formatting goes on with and gives it the line number a layout without interruption
// would have reached. FCurrentColumn must be set already, because the new row takes its top from
// it when no row was kept.
void TdxRowsController::CreateNewCurrentRowAfterRestart(TdxSection* ASection, TdxColumn* AColumn) {
  TdxRow* last = AColumn && !AColumn->GetOwnRows().Empty() ? AColumn->GetOwnRows().Last() : nullptr;
  TdxSectionLineNumbering* numbering = detail_rows_controller::LineNumbering(ASection);
  FInitialLineNumber =
      numbering ? detail_rows_controller::StartingLineNumber(*numbering) : FInitialLineNumber;
  TdxRow* numbered = last;
  if (!numbered) {
    // With no rows kept in this column, the count goes on from the last row of the column before
    // it.
    TdxColumn* previous = AColumn ? FColumnController->GetPreviousColumn(AColumn) : nullptr;
    if (previous && !previous->Rows().Empty()) numbered = previous->Rows().Last();
  }
  if (numbered) {
    // The number after the last row kept, as formatting on from it would have counted: one more
    // when that row counted, which its own paragraph says. A restart from the start of a row in
    // the middle of a paragraph keeps rows of that paragraph, so the paragraph before the one
    // formatting goes on with is not the one to ask (the first paragraph has none at all).
    FLineNumber = std::abs(numbered->LineNumber());
    const int32_t index = numbered->Paragraph() ? numbered->Paragraph()->Index() : -1;
    if (index >= 0 && index < FPieceTable->Paragraphs()->Count()) {
      TdxParagraph* paragraph = FPieceTable->Paragraphs()->GetItem(index);
      if (FPieceTable->GetParagraphTableCell(index) != nullptr) {
        // A table's rows count no lines and show the number they were laid out with. A table that
        // came over from the page before was laid out there, and a page that starts its numbers
        // again does so under the table: with no text row above the table on this page, the rows
        // after it start the page's numbers.
        if (numbered == last && ASection &&
            GetEffectiveLineNumberingRestartType(ASection) == TdxRichEditLineNumberingRestart::NewPage &&
            !HoldsTextRowBefore(AColumn->GetOwnRows(), last))
          FLineNumber = FInitialLineNumber;
      } else if (!paragraph->MergedParagraphFormatting().SuppressLineNumbers()) {
        FLineNumber = detail_rows_controller::RowLineNumber(int64_t{FLineNumber} + 1);
      }
    }
  } else {
    // Nothing is kept on the page above: numbers restarting with every page start there again.
    FLineNumber = FInitialLineNumber;
    const bool pageRestarts = ASection && GetEffectiveLineNumberingRestartType(ASection) ==
                                              TdxRichEditLineNumberingRestart::NewPage;
    if (!pageRestarts && FParagraph && FParagraph->Index() > 0) {
      TdxParagraph* before = FPieceTable->Paragraphs()->GetItem(FParagraph->Index() - 1);
      if (!before->MergedParagraphFormatting().SuppressLineNumbers() &&
          FPieceTable->GetParagraphTableCell(before->Index()) == nullptr)
        FLineNumber = detail_rows_controller::RowLineNumber(int64_t{FLineNumber} + 1);
    }
  }
  if (numbering) FLineNumberStep = std::max(1, numbering->Step());
  // Last is null when the column kept no rows, and the row then starts at the column's top. The
  // restart flag places it below a whole table when the last row kept belongs to one.
  CreateNewCurrentRow(last, true);
}

void TdxRowsController::RestartFormattingFromTheMiddleOfSection(TdxSection* ASection, TdxColumn* AColumn) {
  // The paragraph above was not formatted just now, so the spacing remembered may belong to
  // another one; BeginParagraph then reads it from the model.
  FIsSpacingAfterPrevParagraphValid = false;
  SetCurrentColumn(AColumn);
  CreateNewCurrentRowAfterRestart(ASection, AColumn);
  RecreateHorizontalPositionController();
}

void TdxRowsController::RestartFormattingFromTheStartOfRowAtCurrentPage(TdxSection* ASection,
                                                                        TdxColumn* AColumn) {
  FIsSpacingAfterPrevParagraphValid = false;
  // Inside a cell the cell's own column stays current.
  if (!platform::FastCast<TdxTableCellColumn>(FCurrentColumn))
    SetCurrentColumn(AColumn ? AColumn : FColumnController->GetNextColumn(nullptr, true));
  CreateNewCurrentRowAfterRestart(ASection, FCurrentColumn);
}

void TdxRowsController::RestartFormattingFromTheStartOfSection(TdxSection* ASection, TdxColumn* AColumn) {
  SetCurrentColumn(AColumn);
  CreateNewCurrentRowAfterRestart(ASection, AColumn);
  // This comes after the row is made: a section that starts on a new page pushes the current row
  // to the column's bottom, and its numbering replaces the number just worked out.
  ApplySectionStart(ASection, FColumnController->TopLevelColumnsCount());
  // Completing the column can complete its page, which belongs to the text before the section.
  // While the flag is set, OnPageFormattingComplete returns at once, so that page gets no second
  // set of number boxes and the section's first number is not changed. It is cleared on an
  // exception too, or later pages would get no numbers.
  FSuppressLineNumberingRecalculationForLastPage = true;
  try {
    CompleteCurrentColumnFormatting();
    MoveRowToNextColumn();
  } catch (...) {
    FSuppressLineNumberingRecalculationForLastPage = false;
    throw;
  }
  FSuppressLineNumberingRecalculationForLastPage = false;
}

TdxRichEditLineNumberingRestart TdxRowsController::GetEffectiveLineNumberingRestartType(
    TdxSection* ASection) const {
  return ASection->LineNumbering()->NumberingRestartType();
}

void TdxRowsController::OnPageFormattingComplete(TdxSection* ASection, TdxPage* APage) {
  if (FSuppressLineNumberingRecalculationForLastPage || !ASection) return;
  TdxSection* section = ASection;
  // The page may be completed while the text is still in an earlier section. If ASection begins at
  // paragraph 10 and the current one is 9, the section of paragraph 9 decides the numbering.
  if (FParagraph && FParagraph->Index() < ASection->FirstParagraphIndex()) {
    auto* model = static_cast<TdxDocumentModel*>(FPieceTable->DocumentModel());
    section = model->GetSection(model->LookupSectionIndexByParagraphIndex(FParagraph->Index()));
  }
  TdxSectionLineNumbering* numbering = section->LineNumbering();
  if (GetEffectiveLineNumberingRestartType(section) == TdxRichEditLineNumberingRestart::NewPage) {
    FInitialLineNumber = detail_rows_controller::StartingLineNumber(*numbering);
    FLineNumber = FInitialLineNumber;
    FLineNumberStep = std::max(1, numbering->Step());
    // The current row is already numbered but goes to the next page, so it gets its number again
    // after the count went back to the start.
    AssignCurrentRowLineNumber();
  }
  CreateLineNumberBoxes(section, APage);
}

void TdxRowsController::CreateLineNumberBoxes(TdxSection* ASection, TdxPage* APage) {
  auto* model = static_cast<TdxDocumentModel*>(FPieceTable->DocumentModel());
  TdxLineNumberBoxesBuilder(model, FColumnController->Measurer()).CreateLineNumberBoxes(ASection, APage);
}

// Tables.

void TdxRowsController::SetColumnController(TdxCustomColumnController* ANewColumnController) {
  // Allowed only while the current row is empty, since the row is replaced by one from the new
  // controller and its boxes would be lost. Position and line number are carried over;
  // BeginParagraph sets flags and spacing after the tables controller has run, so they reach the
  // new row.
  if (!FCurrentRow || !FCurrentRow->Boxes().Empty() || !ANewColumnController)
    TdxRichEditExceptions::RaiseInternalError();
  FColumnController.Reset(ANewColumnController);
  const TdxRefPtr<TdxRow> row = FColumnController->CreateRow();
  row->SetBounds(FCurrentRow->Bounds());
  row->SetLineNumber(FCurrentRow->LineNumber());
  SetCurrentRow(row.Get());
}

// Climbs out of nested tables one cell at a time: from a table inside a cell of another table it
// takes two steps to reach the controller of the page's columns.
TdxCustomColumnController* TdxRowsController::GetTopLevelColumnController() {
  TdxCustomColumnController* result = FColumnController.Get();
  while (auto* cell = platform::FastCast<TdxTableCellColumnController>(result)) result = cell->Parent();
  return result;
}

std::unique_ptr<TdxTableGridCalculator> TdxRowsController::CreateTableGridCalculator(
    TdxDocumentModel*, TdxTableWidthsCalculatorBase* AWidthsCalculator, int32_t AMaxTableWidth) {
  return std::make_unique<TdxTableGridCalculator>(AWidthsCalculator, AMaxTableWidth,
                                                  FAllowTablesToExtendIntoMargins, false);
}

void TdxRowsController::OnCellStart() {
  // The text above the cell does not shorten the first paragraph's spacing: 160 before stays 160,
  // even if the paragraph before the table ended with 100. The value is marked valid so that
  // BeginParagraph does not read that paragraph again.
  FSpacingAfterPrevParagraph = 0;
  FIsSpacingAfterPrevParagraphValid = true;
}
