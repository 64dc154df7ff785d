/*
 * Drives the layout of one piece table as a state machine: a paragraph is prepared, cut into rows,
 * ended, and the next one begun, until the final state. A state's step answers Continue when the
 * formatter must run the next state at once and Finish when control goes back to the caller. The
 * states share the formatter's paragraph index, and switching to either of the two beginning
 * states adds one to it, so code that picks a paragraph sets the index one lower before the
 * switch. After each step the formatter also offers the rows and pages the controller kept aside,
 * which end the run when they fit.
 */
#include "richedit/layout/DocumentFormatter.h"

#include <algorithm>

#include "platform/core/TryFinally.h"
#include "richedit/layout/BoxFormatterStates.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/layout/ParagraphIterator.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

// The states.

namespace {

// A framed paragraph outside tables starts a frame of its own; one in a table cell stays in the
// cell's text.
bool IsFrameStart(const TdxParagraphBoxFormatter& AFormatter, TdxPieceTable& APieceTable,
                  TdxParagraph* AParagraph) {
  return APieceTable.GetParagraphTableCell(AParagraph->Index()) == nullptr &&
         AFormatter.HasActualParagraphFrameProperties(AParagraph);
}

}  // namespace

TdxBeginParagraphFormatting::~TdxBeginParagraphFormatting() = default;

// Answers from the cache only while the piece table and the index are those it was filled for.
// Once FormatNextRow moves the paragraph index, a further call looks the new paragraph up instead
// of answering the old one.
TdxParagraph* TdxBeginParagraphFormatting::Paragraph() const {
  TdxPieceTable* table = Formatter()->PieceTable();
  const int32_t index = Formatter()->ParagraphIndex();
  if (FCachedParagraph.Paragraph && FCachedParagraph.PieceTable == table && FCachedParagraph.Index == index)
    return FCachedParagraph.Paragraph;
  return table->Paragraphs()->GetItem(index);
}

// Runs inside ChangeState before the paragraph index is advanced, so only facts about the whole
// piece table may be read here, not about the paragraph to come. A piece table that is not the
// main one counts as a header or footer.
void TdxBeginParagraphFormatting::Activate() { FIsHeaderFooter = !Formatter()->PieceTable()->IsMain(); }

std::unique_ptr<TdxParagraphBoxIterator> TdxBeginParagraphFormatting::CreateParagraphBoxIterator() {
  TdxPieceTable* table = Formatter()->PieceTable();
  return std::make_unique<TdxParagraphBoxIterator>(Paragraph(), table, table->VisibleTextFilter());
}

bool TdxBeginParagraphFormatting::PrepareParagraphBoxes() {
  TdxParagraph* paragraph = Paragraph();
  TdxSimpleParagraphBoxCollection& boxes = paragraph->BoxCollection();
  // Valid boxes of the main text are used again without measuring, but their start run is set anew
  // to the paragraph's present first run. An empty collection answers false, which sends the
  // paragraph to the hidden state.
  if (boxes.IsValid() && !FIsHeaderFooter) {
    boxes.SetParagraphStartRunIndex(paragraph->FirstRunIndex());
    return boxes.Count() > 0;
  }
  // Headers and footers show page numbers, which change from page to page: measured anew, unless
  // the paragraph's boxes depend on nothing that changes (TdxHeaderFooterMeasurements).
  TdxPieceTable& table = *Formatter()->PieceTable();
  TdxBoxMeasurer* measurer = Formatter()->GetMeasurer();
  TdxHeaderFooterMeasurements* kept = FIsHeaderFooter ? Formatter()->HeaderFooterMeasurements() : nullptr;
  if (kept && kept->Unchanged(*paragraph, table, measurer)) return true;
  const bool shown = MeasureParagraphBoxes(*paragraph, table, measurer, FCharacterFormatter,
                                           Formatter()->Controller()->MeasuredParagraphs());
  // Remembered only after measuring, so that what is kept for the next page describes the boxes
  // just made.
  if (kept) kept->Remember(*paragraph, table, measurer);
  return shown;
}

// Sends the paragraph one of four ways: hidden, with no boxes to lay out; start of a frame, laid
// out whole within this call; already laid out inside an earlier frame, and skipped; or ordinary,
// handed to the box formatter and continued row by row.
TdxFormattingProcess TdxBeginParagraphFormatting::FormatNextRow() {
  TdxDocumentFormatter& formatter = *Formatter();
  // Cleared before it is filled: the next line fills it through Paragraph(), which would otherwise
  // answer from an old entry whose index and piece table happen to match.
  FCachedParagraph = {};
  FCachedParagraph = {Paragraph(), formatter.PieceTable(), formatter.ParagraphIndex()};
  // The model may change between rows: nothing found here outlives this call.
  const platform::ScopeExit forget([this] { FCachedParagraph = {}; });
  TdxParagraphBoxFormatter& boxFormatter = *formatter.ParagraphFormatter();
  if (!PrepareParagraphBoxes()) {
    // An iterator that exists is kept, because the hidden state moves it on past this paragraph;
    // one is made only when there is nothing to move.
    if (!boxFormatter.Iterator()) boxFormatter.SetIterator(CreateParagraphBoxIterator());
    formatter.ChangeState(TdxDocumentFormatterStateType::EndHiddenParagraphFormatting);
    return TdxFormattingProcess::Continue;
  }
  TdxRowsController& rows = *formatter.Controller()->RowsController();
  TdxParagraphFramesLayout* frames = rows.ParagraphFramesLayout();
  TdxParagraph* paragraph = Paragraph();
  const int32_t lastParagraph = formatter.PieceTable()->Paragraphs()->Count() - 1;
  // A frame index other than -1 means this call is part of a frame's own layout. The block is then
  // skipped and the paragraph takes the ordinary way, or the frame would be started again from
  // within itself.
  if (frames && rows.FrameParagraphIndex() == -1) {
    if (!frames->ContainsParagraph(*paragraph) &&
        IsFrameStart(boxFormatter, *formatter.PieceTable(), paragraph)) {
      // The paragraph starts a frame: the frame is placed and its paragraphs laid out inside it.
      boxFormatter.BeginParagraphFormatting(CreateParagraphBoxIterator(), BeginFromParagraphStart(), true);
      TdxStateParagraphFrame state(&boxFormatter);
      state.SetPreviousState(boxFormatter.State());
      const TdxStateContinueFormatResult result = state.ContinueFormat();
      // The frame's layout leaves its last paragraph in the frame index. With a frame from
      // paragraph 4 to 6, the formatter moves to 6, the newest frame item records 6 as its end,
      // and paragraph 7 follows below. The index goes back to -1 so that the following text is not
      // taken for part of the frame.
      if (rows.FrameParagraphIndex() != -1) {
        formatter.SetParagraphIndex(rows.FrameParagraphIndex());
        if (!frames->Items().Empty())
          frames->Items()
              .Items(frames->Items().Count() - 1)
              ->SetLastParagraphIndex(rows.FrameParagraphIndex());
        rows.SetFrameParagraphIndex(-1);
      }
      // Tested after the frame index is back at -1, so the restarted row is begun as text outside
      // a frame.
      if (result == TdxStateContinueFormatResult::RestartDueFloatingObject) {
        formatter.ChangeStateRestartFromTheStartOfRow(rows.RestartModelPosition(),
                                                      /*AKeepFloatingObjects=*/true, /*AForceRestart=*/false);
        return TdxFormattingProcess::Continue;
      }
      // The state stays as it is here, and without ChangeState nothing advances the index, so it
      // is raised by hand.
      if (formatter.ParagraphIndex() < lastParagraph)
        formatter.SetParagraphIndex(formatter.ParagraphIndex() + 1);
      else
        formatter.ChangeState(TdxDocumentFormatterStateType::Final);
      return TdxFormattingProcess::Finish;
    }
    if (frames->ContainsParagraph(*paragraph)) {
      // Laid out already inside the frame an earlier paragraph started.
      if (formatter.ParagraphIndex() < lastParagraph) {
        // Answers Continue because no row was made for this paragraph: the same state runs again
        // at once with the next one.
        formatter.SetParagraphIndex(formatter.ParagraphIndex() + 1);
        return TdxFormattingProcess::Continue;
      }
      formatter.ChangeState(TdxDocumentFormatterStateType::Final);
      return TdxFormattingProcess::Finish;
    }
  }
  boxFormatter.BeginParagraphFormatting(CreateParagraphBoxIterator(), BeginFromParagraphStart(), false);
  formatter.ChangeState(TdxDocumentFormatterStateType::ContinueParagraphFormatting);
  return TdxFormattingProcess::Continue;
}

std::unique_ptr<TdxParagraphBoxIterator>
TdxBeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow::CreateParagraphBoxIterator() {
  std::unique_ptr<TdxParagraphBoxIterator> iterator =
      TdxBeginParagraphFormatting::CreateParagraphBoxIterator();
  TdxPieceTable* table = Formatter()->PieceTable();
  TdxVisibleTextFilterBase& filter = *table->VisibleTextFilter();
  // The restart position becomes a run and an offset in it: position 120 in a run that starts at
  // 100 gives offset 20. If that run is hidden, the iterator starts at offset 0 of the next
  // visible run.
  const int32_t run = FStartModelPosition.RunIndex();
  TdxFormatterPosition position;
  if (filter.IsRunVisible(run))
    position = TdxFormatterPosition(
        run, FStartModelPosition.LogPosition() - FStartModelPosition.RunStartLogPosition(), 0);
  else
    position = TdxFormatterPosition(filter.FindVisibleRunForward(run + 1), 0, 0);
  iterator->SetPosition(position.RunIndex, position.Offset);
  const TdxSimpleParagraphBoxCollection& boxes = Paragraph()->BoxCollection();
  int32_t index = boxes.InnerCollection().BinarySearchBoxIndex(position);
  // A negative answer is the complement of the box index to use when no box matches exactly: -4
  // becomes 3. The clamp below keeps the index at or under the last box, and at 0 when there are
  // no boxes.
  if (index < 0) index = ~index;
  iterator->SetBoxIndex(std::max(0, std::min(index, boxes.Count() - 1)));
  return iterator;
}

// Valid boxes are taken as they are even in a header or footer, where the base method would go on
// to measure or compare them. Only stale boxes go through the base method.
bool TdxBeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow::PrepareParagraphBoxes() {
  if (!Paragraph()->BoxCollection().IsValid()) return TdxBeginParagraphFormatting::PrepareParagraphBoxes();
  return true;
}

// Translates the box formatter's answer for one row into a step of this machine. Its Continue
// means a row is done and more follow, which is a finished unit here; its Finish means the
// paragraph has no more rows, and the end state must still run within the same call.
TdxFormattingProcess TdxContinueParagraphFormatting::FormatNextRow() {
  TdxDocumentFormatter& formatter = *Formatter();
  TdxFormattingProcessResult result;
  formatter.ParagraphFormatter()->FormatNextRow(result);
  switch (result.FormattingProcess) {
    case TdxFormattingProcess::Continue:
      return TdxFormattingProcess::Finish;
    case TdxFormattingProcess::Finish:
      formatter.ChangeState(TdxDocumentFormatterStateType::EndParagraphFormatting);
      return TdxFormattingProcess::Continue;
    case TdxFormattingProcess::ContinueFromParagraph:
      // Answers Finish before the new state has run, so that the formatter's caller is told the
      // paragraph index; the state acts on it in the next call.
      formatter.ChangeStateContinueFromParagraph(result.ParagraphIndex);
      return TdxFormattingProcess::Finish;
    case TdxFormattingProcess::RestartFromTheStartOfRow:
      formatter.ChangeStateRestartFromTheStartOfRow(result.RestartPosition, true, result.ForceRestart);
      return TdxFormattingProcess::Continue;
  }
  TdxRichEditExceptions::RaiseInternalError();
}

TdxFormattingProcess TdxEndParagraphFormatting::FormatNextRow() {
  TdxDocumentFormatter& formatter = *Formatter();
  const TdxParagraphIteratorBase* mark = formatter.ParagraphFormatter()->Iterator();
  TdxDocumentModelPosition balanceFrom;
  // Balancing is tried before the paragraph is ended and reported complete, because a restart lays
  // out rows of the section again and this state is reached once more afterwards.
  // ContinueAfterLastColumn has to follow the restart, since it sets which column comes after the
  // restarted row.
  if (mark && mark->CurrentChar() == TdxBoxFormatterChars::SectionMark &&
      formatter.Controller()->BalanceColumnsAtParagraphEnd(formatter.ParagraphIndex(), balanceFrom)) {
    formatter.ChangeStateRestartFromTheStartOfRow(balanceFrom, true, true);
    formatter.Controller()->ColumnController()->ContinueAfterLastColumn();
    return TdxFormattingProcess::Continue;
  }
  formatter.ParagraphFormatter()->EndParagraphFormatting();
  // Reported while the index still names the paragraph just ended; the loops below may move it
  // over hidden and merged paragraphs.
  formatter.NotifyParagraphFormattingComplete();
  TdxPieceTable* table = formatter.PieceTable();
  TdxParagraphCollection& paragraphs = *table->Paragraphs();
  TdxVisibleTextFilterBase& filter = *table->VisibleTextFilter();
  const int32_t count = paragraphs.Count();
  int32_t index = formatter.ParagraphIndex();
  // The paragraph just laid out is the iterator's: found without a search down the tree.
  const TdxParagraphIteratorBase* iterator = formatter.ParagraphFormatter()->Iterator();
  TdxParagraph* current = iterator ? iterator->Paragraph() : nullptr;
  const auto paragraphAt = [&](int32_t AIndex) {
    // The iterator's paragraph stands in for the lookup only if it is still in the tree, belongs
    // to this piece table and has the index asked for. As the loop moves past it, the index no
    // longer matches and the collection is searched.
    return current && current->InTree() && current->PieceTable() == table && current->Index() == AIndex
               ? current
               : paragraphs.GetItem(AIndex);
  };
  // A hidden mark joins the next paragraph to this one's rows, but not across the end of a cell:
  // the mark that ends a cell continuing a merge is hidden, and where the layout lays such a cell
  // out all the same (a table that begins with it) the text after it is still to come.
  const auto endsCell = [table](int32_t AIndex) {
    const TdxTableCell* cell = table->GetParagraphTableCell(AIndex);
    return cell && cell->EndParagraphIndex() == AIndex;
  };
  // With the mark of paragraph 5 hidden and that of 6 visible, the index stops at 6 and layout
  // goes on with 7. If the marks are hidden to the end, the index reaches the count, which the
  // tests below allow for.
  while (index < count && !filter.IsRunVisible(paragraphAt(index)->LastRunIndex()) && !endsCell(index))
    ++index;
  // The text of a cell continuing a merge, with the tables nested in it, has no rows: the
  // merge's first cell stands for it.
  const auto inContinuation = [table](int32_t AIndex) {
    for (const TdxTableCell* cell = table->GetParagraphTableCell(AIndex); cell;
         cell = cell->Table()->ParentCell())
      if (cell->VerticalMerging() == TdxMergingState::Continue) return true;
    return false;
  };
  while (index + 1 < count && inContinuation(index + 1)) ++index;
  // This is the last paragraph dealt with, not the next one: the switch to the beginning state
  // adds the one.
  formatter.SetParagraphIndex(index);
  // Inside a frame's own layout the frame ends with the last paragraph that shares its frame.
  TdxRowsController& rows = *formatter.Controller()->RowsController();
  // The index may equal the count here, and then there is no paragraph whose frame could be read.
  if (rows.FrameParagraphIndex() != -1 && index < count) {
    std::unique_ptr<TdxMergedFrameProperties> frame =
        formatter.ParagraphFormatter()->GetActualParagraphFrameProperties(paragraphs.GetItem(index));
    if (frame) {
      std::unique_ptr<TdxMergedFrameProperties> next =
          index + 1 < count ? paragraphs.GetItem(index + 1)->GetMergedFrameProperties() : nullptr;
      // The next paragraph stays in this frame only if its frame properties merge and it lies
      // outside tables. Otherwise the final state ends the frame's layout, although the piece
      // table has more paragraphs.
      const bool merges = next && frame->CanMerge(*next) && !table->GetParagraphTableCell(index + 1);
      formatter.ChangeState(merges ? TdxDocumentFormatterStateType::BeginParagraphFormatting
                                   : TdxDocumentFormatterStateType::Final);
      return TdxFormattingProcess::Finish;
    }
  }
  formatter.ChangeState(index + 1 >= count ? TdxDocumentFormatterStateType::Final
                                           : TdxDocumentFormatterStateType::BeginParagraphFormatting);
  return TdxFormattingProcess::Finish;
}

TdxFormattingProcess TdxEndHiddenParagraphFormatting::FormatNextRow() {
  TdxDocumentFormatter& formatter = *Formatter();
  TdxPieceTable* table = formatter.PieceTable();
  if (TdxParagraphIteratorBase* iterator = formatter.ParagraphFormatter()->Iterator()) {
    // The iterator tells how far the layout has come: past the hidden paragraph.
    const int32_t next = table->Paragraphs()->GetItem(formatter.ParagraphIndex())->LastRunIndex() + 1;
    if (next < table->Runs()->Count()) {
      // The offset is kept only if it lies within the next run: offset 7 in a run of length 3
      // becomes 0. When the hidden paragraph ends the last run, the iterator stays where it is.
      const int32_t offset =
          iterator->Offset() < table->Runs()->GetItem(next)->Length() ? iterator->Offset() : 0;
      iterator->SetPosition(next, offset);
    }
  }
  formatter.ChangeState(formatter.ParagraphIndex() + 1 < table->Paragraphs()->Count()
                            ? TdxDocumentFormatterStateType::BeginParagraphFormatting
                            : TdxDocumentFormatterStateType::Final);
  return TdxFormattingProcess::Finish;
}

TdxFormattingProcess TdxContinueFromParagraph::FormatNextRow() {
  // One less than the target, because the switch below adds it back: to continue from paragraph 9,
  // the index is set to 8.
  Formatter()->SetParagraphIndex(FNextParagraphIndex - 1);
  Formatter()->ChangeState(TdxDocumentFormatterStateType::BeginParagraphFormatting);
  return TdxFormattingProcess::Continue;
}

// The formatter.

TdxDocumentFormatter::TdxDocumentFormatter(TdxDocumentFormattingController* AController)
    : FController(AController) {
  // Checked before the calls below, which go through the controller for the piece table and the
  // measurer. CreateStates and CreateParagraphFormatter are virtual, but called from this
  // constructor they run this class's versions, not those of a derived class.
  if (!AController) TdxRichEditExceptions::RaiseInternalError();
  CreateStates();
  // The switch to the beginning state at the end of the constructor turns -1 into paragraph 0, so
  // the states have to exist before it.
  FParagraphIndex = -1;
  FParagraphFormatter = CreateParagraphFormatter(AController);
  ChangeState(TdxDocumentFormatterStateType::BeginParagraphFormatting);
}

TdxDocumentFormatter::~TdxDocumentFormatter() {
  FParagraphFormatter.reset();
  DestroyStates();
}

// Each state's place in the array is the numeric value of its type, which ChangeState uses as the
// index. A new or moved enumerator needs the same change here and in the array's size.
void TdxDocumentFormatter::CreateStates() {
  FStates[0] = std::make_unique<TdxBeginParagraphFormatting>(this);
  FStates[1] = std::make_unique<TdxBeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow>(this);
  FStates[2] = std::make_unique<TdxContinueParagraphFormatting>(this);
  FStates[3] = std::make_unique<TdxEndParagraphFormatting>(this);
  FStates[4] = std::make_unique<TdxEndHiddenParagraphFormatting>(this);
  FStates[5] = std::make_unique<TdxContinueFromParagraph>(this);
  FStates[6] = std::make_unique<TdxDocumentFormattingFinished>(this);
}

void TdxDocumentFormatter::DestroyStates() {
  // Cleared first, as it points into the array whose states are destroyed next.
  FState = nullptr;
  for (auto& state : FStates) state.reset();
}

std::unique_ptr<TdxParagraphBoxFormatter> TdxDocumentFormatter::CreateParagraphFormatter(
    TdxDocumentFormattingController* AController) {
  return std::make_unique<TdxParagraphBoxFormatter>(AController->PieceTable(), AController->RowsController(),
                                                    GetMeasurer());
}

TdxDocumentModel* TdxDocumentFormatter::DocumentModel() const { return FController->DocumentModel(); }

TdxPieceTable* TdxDocumentFormatter::PieceTable() const { return FController->PieceTable(); }

TdxBoxMeasurer* TdxDocumentFormatter::GetMeasurer() const {
  return FController->DocumentLayout()->Measurer();
}

// Activate runs before the index is advanced. Only the two beginning states advance it, so the
// other switches stay at the same paragraph.
void TdxDocumentFormatter::ChangeState(TdxDocumentFormatterStateType AStateType) {
  FState = FStates[static_cast<size_t>(AStateType)].get();
  FState->Activate();
  if (AStateType == TdxDocumentFormatterStateType::BeginParagraphFormatting ||
      AStateType ==
          TdxDocumentFormatterStateType::BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow)
    ++FParagraphIndex;
}

// Leaves the paragraph index alone; the target is held by the state until its step runs, and
// FormatNextRow reads it from there for its answer.
void TdxDocumentFormatter::ChangeStateContinueFromParagraph(int32_t AParagraphIndex) {
  auto* state = static_cast<TdxContinueFromParagraph*>(
      FStates[static_cast<size_t>(TdxDocumentFormatterStateType::ContinueFromParagraph)].get());
  FState = state;
  FState->Activate();
  state->SetNextParagraphIndex(AParagraphIndex);
}

void TdxDocumentFormatter::RestartFromParagraph(int32_t AParagraphIndex) {
  // Taken before the tests, so the position is taken even when formatting then starts at the
  // beginning of the paragraph.
  const int32_t row = FController->TakeRowRestartLogPosition();
  TdxParagraphCollection& paragraphs = *PieceTable()->Paragraphs();
  // The row must lie strictly after the paragraph's start and no later than its end. For a
  // paragraph from 100 to 150, row 130 resumes inside it, while row 100 goes the ordinary way from
  // the paragraph's start.
  if (row >= 0 && AParagraphIndex >= 0 && AParagraphIndex < paragraphs.Count() &&
      paragraphs.GetItem(AParagraphIndex)->LogPosition() < row &&
      row <= paragraphs.GetItem(AParagraphIndex)->EndLogPosition()) {
    // The rows of the paragraph above the row stand as they were laid out.
    const TdxDocumentModelPosition from =
        TdxDocumentModelPosition::LogPositionToModelPosition(PieceTable(), row);
    Restart(from);
    ChangeState(TdxDocumentFormatterStateType::BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow);
    auto* state = static_cast<TdxBeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow*>(FState);
    state->SetBeginFromParagraphStart(false);
    state->SetStartModelPosition(from);
    return;
  }
  FParagraphIndex = AParagraphIndex - 1;
  ChangeState(TdxDocumentFormatterStateType::BeginParagraphFormatting);
}

void TdxDocumentFormatter::ChangeStateRestartFromTheStartOfRow(
    const TdxDocumentModelPosition& ARestartPosition, bool AKeepFloatingObjects, bool AForceRestart) {
  // The controller's layout is reset before the state is set up. The cast below relies on
  // ChangeState having made the middle-of-paragraph state current, and its start position must be
  // set before its next step creates the iterator.
  FController->ResetFromTheStartOfRowAtCurrentPage(ARestartPosition, AKeepFloatingObjects, AForceRestart);
  Restart(ARestartPosition);
  ChangeState(TdxDocumentFormatterStateType::BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow);
  auto* state = static_cast<TdxBeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow*>(FState);
  TdxParagraph* paragraph = PieceTable()->Paragraphs()->GetItem(ARestartPosition.ParagraphIndex());
  // True when the restarted row is the paragraph's first: for a paragraph at 200, a restart at 200
  // gives true and one at 240 false.
  state->SetBeginFromParagraphStart(paragraph->LogPosition() == ARestartPosition.LogPosition());
  state->SetStartModelPosition(ARestartPosition);
}

void TdxDocumentFormatter::NotifyParagraphFormattingComplete() {
  FController->OnParagraphFormattingComplete(FParagraphIndex);
}

void TdxDocumentFormatter::OnNewMeasurementAndDrawingStrategyChanged() {
  // The paragraph formatter was given a measurer when it was created, so it has to be handed the
  // layout's present one.
  FParagraphFormatter->OnNewMeasurementAndDrawingStrategyChanged(GetMeasurer());
}

bool TdxDocumentFormatter::TryRestoreDroppedPages() {
  // What an edit kept aside was laid out with the columns as they were balanced before.
  if (FController->ColumnBalancing().Active()) return false;
  if (FController->DroppedPageCount() == 0 || FState->GetType() == TdxDocumentFormatterStateType::Final)
    return false;
  return FController->TryRestoreDroppedPages();
}

bool TdxDocumentFormatter::TryRestoreParagraphRows() {
  // A row of the paragraph under way has just ended.
  if (FController->ColumnBalancing().Active() || FController->KeptParagraphRowCount() == 0 ||
      FState->GetType() != TdxDocumentFormatterStateType::ContinueParagraphFormatting)
    return false;
  return FController->TryRestoreParagraphRows();
}

bool TdxDocumentFormatter::TryRestoreKeptRows() {
  // Between two paragraphs: the one before is laid out whole, the next not begun.
  if (FController->ColumnBalancing().Active() || FController->KeptRowCount() == 0 ||
      FState->GetType() != TdxDocumentFormatterStateType::BeginParagraphFormatting)
    return false;
  // The index already names the paragraph about to begin, since the switch to the beginning state
  // has advanced it.
  return FController->TryRestoreKeptRows(FParagraphIndex);
}

TdxFormattingProcessResult TdxDocumentFormatter::FormatNextRow() {
  for (;;) {
    TdxFormattingProcess process = FState->FormatNextRow();
    // Asked after each step, also one that answered Continue, because the matching state may last
    // only until the next step. The first offer that succeeds ends the loop, and the later ones
    // are not tried.
    if (TryRestoreDroppedPages() || TryRestoreKeptRows() || TryRestoreParagraphRows()) {
      // The rows and pages kept aside follow on unchanged: the layout is complete.
      ChangeState(TdxDocumentFormatterStateType::Final);
      process = TdxFormattingProcess::Finish;
    }
    if (process == TdxFormattingProcess::Finish) break;
  }
  TdxFormattingProcessResult result;
  // The answer follows from the state the loop ended in, not from the last step's result: a step
  // that finishes a row and one that finishes the document both answer Finish.
  switch (FState->GetType()) {
    case TdxDocumentFormatterStateType::ContinueFromParagraph:
      result.Init(static_cast<TdxContinueFromParagraph*>(FState)->NextParagraphIndex());
      break;
    case TdxDocumentFormatterStateType::Final:
      FController->NotifyDocumentFormattingComplete();
      result.Init(TdxFormattingProcess::Finish);
      break;
    default:
      result.Init(TdxFormattingProcess::Continue);
      break;
  }
  return result;
}

int32_t TdxDocumentFormatter::FormatToEnd(const std::function<bool()>& AEnough) {
  // Every call finishes a row, a paragraph or a hidden paragraph, so the text's length bounds
  // the calls; a run beyond that bound is a broken invariant, not a long document.
  const int64_t bound = 4 * (static_cast<int64_t>(PieceTable()->DocumentEndLogPosition()) +
                             PieceTable()->Paragraphs()->Count()) +
                        64;
  // The text a table's rollbacks take back is laid out again, as many calls once more (a page
  // break inside a cell merged down the rows restarts at the merge's first row), up to four times
  // the bound.
  const TdxTablesController* tables = FController->RowsController()->TablesController();
  const int64_t relaidBefore = tables ? tables->RelaidLength() : 0;
  int32_t calls = 0;
  while (FormatNextRow().FormattingProcess != TdxFormattingProcess::Finish) {
    // With the end at position 1000 and 10 paragraphs the bound is 4 * 1010 + 64 = 4104 calls. If
    // tables took back 300 positions during this run, 4 * 300 = 1200 more are allowed, 5304 in
    // all. The extra allowance is worked out only once the plain bound is passed.
    if (++calls > bound &&
        calls > bound + std::min(4 * ((tables ? tables->RelaidLength() : 0) - relaidBefore), 4 * bound))
      TdxRichEditExceptions::RaiseInternalError();
    // Asked only after a call that left the layout unfinished; when the text is laid out first,
    // the loop ends without it.
    if (AEnough && AEnough()) break;
  }
  return calls + 1;
}
