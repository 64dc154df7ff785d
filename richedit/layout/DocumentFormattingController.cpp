#include "richedit/layout/DocumentFormattingController.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/FastCast.h"
#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/LineNumberBoxes.h"
#include "richedit/layout/ParagraphBorders.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/layout/ParagraphIterator.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/layout/paint/LayoutExporter.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxDocumentFormattingController::TdxDocumentFormattingController(TdxDocumentLayout* ADocumentLayout,
                                                                 TdxPieceTable* APieceTable)
    : FDocumentLayout(ADocumentLayout),
      FPieceTable(APieceTable),
      FMeasuredParagraphs(std::make_unique<TdxMeasuredParagraphs>()) {
  if (FDocumentLayout) FDocumentLayout->SetDetailRowCharactersExport(ExportDetailRowCharacters);
}

TdxDocumentFormattingController::~TdxDocumentFormattingController() {
  FMeasuredParagraphs.reset();
  FRowsController.reset();
  FPageAreaController.reset();
  FPageController.reset();
  SetColumnController(nullptr);
}

void TdxDocumentFormattingController::Initialize() {
  FPageController = CreatePageController();
  FPageAreaController = CreatePageAreaController();
  SetColumnController(CreateColumnController().Get());
  FRowsController = CreateRowController();
  Reset(false);
  FPageController->PageFormattingStarted.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) { RaisePageFormattingStarted(AArgs.Page()); });
  FPageController->PageFormattingComplete.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) { OnPageFormattingComplete(AArgs.Page()); });
  FPageController->PageCountChanged.Subscribe([this] { RaisePageCountChanged(); });
  FPageController->FloatingObjectsLayoutChanged.Subscribe([this] { OnFloatingObjectsLayoutChanged(); });
  FPageController->ParagraphFramesLayoutChanged.Subscribe([this] { OnParagraphFramesLayoutChanged(); });
  FRowsController->BeginNextSectionFormatting().Subscribe(
      [this](int32_t ASectionIndex) { BeginNextSectionFormatting(ASectionIndex); });
}

void TdxDocumentFormattingController::OnFloatingObjectsLayoutChanged() {
  FRowsController->OnFloatingObjectsLayoutChanged();
}

void TdxDocumentFormattingController::OnParagraphFramesLayoutChanged() {
  FRowsController->OnParagraphFramesLayoutChanged();
}

TdxDocumentModel* TdxDocumentFormattingController::DocumentModel() const {
  return FPageController->DocumentModel();
}

void TdxDocumentFormattingController::SetColumnController(TdxColumnController* AValue) {
  FColumnController.Reset(AValue);
}

std::unique_ptr<TdxPageAreaController> TdxDocumentFormattingController::CreatePageAreaController() {
  return std::make_unique<TdxPageAreaController>(FPageController.get());
}

void TdxDocumentFormattingController::ClearPages() { FDocumentLayout->Pages().Clear(); }

void TdxDocumentFormattingController::RemovePagesFrom(int32_t AIndex) {
  TdxPageCollection& pages = FDocumentLayout->Pages();
  if (AIndex >= 0 && AIndex < pages.Count()) pages.DeleteRange(AIndex, pages.Count() - AIndex);
}

TdxColumn* TdxDocumentFormattingController::LastColumn() const {
  TdxPage* page = FPageController->LastPage();
  if (!page || page->Areas().Empty()) return nullptr;
  TdxPageArea* area = page->Areas().Last();
  return area->Columns().Last();
}

void TdxDocumentFormattingController::Reset(bool AKeepFloatingObjects) {
  // A whole new layout (another document, other fonts or measurer) measures every paragraph anew.
  FMeasuredParagraphs->Clear();
  FRowRestartLogPosition = -1;
  FEditedPageRowCount = -1;
  FPartlyNewPage = TdxRefPtr<TdxPage>();
  DropKeptPages();
  FRestoredPageCount = 0;
  FDocumentLayout->Counters().Reset();
  ApplyNoteStartingNumbers();
  FPageController->Reset(AKeepFloatingObjects);
  TdxSection* section = FPageController->CurrentSection();
  FPageAreaController->Reset(section);
  FColumnController->Reset(section);
  FRowsController->Reset(section, AKeepFloatingObjects);
  RememberLayoutExtent();
}

TdxFormatterPosition TdxDocumentFormattingController::CreateFormatterPosition(
    const TdxDocumentModelPosition& AFrom, bool ARoundToParagraphBoundary) const {
  if (ARoundToParagraphBoundary)
    return TdxFormatterPosition(FPieceTable->Paragraphs()->GetItem(AFrom.ParagraphIndex())->FirstRunIndex(),
                                0, 0);
  return TdxFormatterPosition(AFrom.RunIndex(), AFrom.LogPosition() - AFrom.RunStartLogPosition(), 0);
}

TdxFormatterPosition TdxDocumentFormattingController::ClearControllers(const TdxFormatterPosition& APos,
                                                                       int32_t AParagraphIndex) {
  // The numbers of the page refer to rows that go now; the page gets new ones when it is complete.
  TdxLineNumberBoxesBuilder::ClearLineNumberBoxes(FPageController->LastPage());
  FPageAreaController->ClearInvalidatedContent(APos);
  FColumnController->ClearInvalidatedContent(APos);
  if (TdxColumn* column = LastColumn())
    FRowsController->ClearInvalidatedContent(column, APos, AParagraphIndex);
  return APos;
}

TdxClearInvalidatedContentResult TdxDocumentFormattingController::ClearInvalidatedContent(
    const TdxDocumentModelPosition& AFrom, bool ARoundToParagraphBoundary, bool AKeepFloatingObjects) {
  const TdxFormatterPosition pos = CreateFormatterPosition(AFrom, ARoundToParagraphBoundary);
  TdxRow* row = FRowsController->CurrentRow();
  const bool emptyCurrentRow = !row || row->Boxes().Empty();
  const int32_t kept = FDroppedPages.Count();
  const TdxClearInvalidatedContentResult result = FPageController->ClearInvalidatedContent(
      pos, AFrom.ParagraphIndex(), AKeepFloatingObjects, emptyCurrentRow);
  // The page before the pages just kept aside still has its rows: its last line number is what
  // the first of them followed.
  if (kept == 0 && FDroppedPages.Count() > 0)
    if (TdxPage* last = FPageController->LastPage()) FDroppedFirstPreviousLineNumber = last->LastLineNumber();
  if (result == TdxClearInvalidatedContentResult::NoRestart) return result;
  ClearControllers(pos, AFrom.ParagraphIndex());
  return result;
}

TdxClearInvalidatedContentResult
TdxDocumentFormattingController::ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
    const TdxDocumentModelPosition& AFrom, bool ARoundToParagraphBoundary, bool AKeepFloatingObjects) {
  const TdxFormatterPosition pos = CreateFormatterPosition(AFrom, ARoundToParagraphBoundary);
  TdxRow* row = FRowsController->CurrentRow();
  const bool emptyCurrentRow = !row || row->Boxes().Empty();
  bool leaveTable = false;
  const TdxClearInvalidatedContentResult result =
      FPageController->ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
          pos, AFrom.ParagraphIndex(), AKeepFloatingObjects, FRowsController->TablesController(),
          emptyCurrentRow, leaveTable);
  if (result == TdxClearInvalidatedContentResult::NoRestart) return result;
  if (result == TdxClearInvalidatedContentResult::ClearOnlyTableCellRows) {
    // The table goes on being laid out: only the rows of its current cell are formatted again.
    if (TdxColumn* column = LastColumn())
      FRowsController->ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(column, pos,
                                                                             AFrom.ParagraphIndex());
    return TdxClearInvalidatedContentResult::Restart;
  }
  if (leaveTable) {
    // The restart lies before the table: the table is laid out again from its start.
    if (TdxColumn* current = FRowsController->CurrentColumn())
      FRowsController->SetCurrentColumn(current->TopLevelColumn());
    ClearControllers(pos, AFrom.ParagraphIndex());
    return result;
  }
  TdxLineNumberBoxesBuilder::ClearLineNumberBoxes(FPageController->LastPage());
  FPageAreaController->ClearInvalidatedContent(pos);
  FColumnController->ClearInvalidatedContent(pos);
  if (TdxColumn* column = LastColumn())
    FRowsController->ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(column, pos,
                                                                           AFrom.ParagraphIndex());
  return result;
}

TdxDocumentModelPosition TdxDocumentFormattingController::CleanupEmptyBoxes(
    const TdxDocumentModelPosition& AFrom) {
  TdxPage* page = FPageController->LastPage();
  if (!page) return TdxDocumentModelPosition(FPieceTable);
  page->ClearInvalidatedContent(AFrom.RunIndex(), AFrom.PieceTable());
  if (!page->Areas().Empty()) {
    TdxPageArea* area = page->Areas().Last();
    TdxColumn* column = area->Columns().Last();
    if (column && column->IsEmpty()) {
      const TdxRefPtr<TdxColumn> held(column);
      area->Columns().Delete(area->Columns().Count() - 1);
      FColumnController->CleanupEmptyBoxes(column);
    }
    if (!area->Columns().Empty()) return AFrom;
    page->Areas().Delete(page->Areas().Count() - 1);
    if (!page->Areas().Empty()) return AFrom;
  }
  FPageController->RemoveLastPage();
  if (TdxPage* last = FPageController->LastPage()) return last->GetLastPosition(FPieceTable);
  return TdxDocumentModelPosition(FPieceTable);
}

TdxDocumentModelPosition TdxDocumentFormattingController::CleanupEmptyBoxesForCurrentPage(
    const TdxDocumentModelPosition& AFrom) {
  return AFrom;  // no floating objects are laid out yet, so the page keeps nothing to drop
}

TdxDocumentModelPosition TdxDocumentFormattingController::NarrowChangeEnd(
    const TdxDocumentModelPosition& AFrom, const TdxDocumentModelPosition& AChangeEnd) const {
  // An insertion reports the paragraph after its own as changed too. When that paragraph still
  // holds the boxes of its last measurement and its runs are as that measurement found them, the
  // edit changed nothing of it: the change ends with the edit's own paragraph, and the layout keeps
  // the rows of the next one as it keeps those of any paragraph after an edit.
  const int32_t paragraph = AFrom.ParagraphIndex();
  TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  if (AChangeEnd.ParagraphIndex() != paragraph + 1 || paragraph < 0 || paragraph + 1 >= paragraphs.Count() ||
      paragraphs.Count() != FLayoutParagraphCount || !FPieceTable->IsMain() ||
      !FMeasuredParagraphs->Unchanged(paragraphs.GetItem(paragraph + 1), FPieceTable,
                                      FDocumentLayout->Measurer()))
    return AChangeEnd;
  return TdxDocumentModelPosition::LogPositionToModelPosition(
      FPieceTable, paragraphs.GetItem(paragraph)->EndLogPosition());
}

TdxDocumentModelPosition TdxDocumentFormattingController::ResetFrom(TdxDocumentModelPosition& AFrom,
                                                                    bool AKeepFloatingObjects) {
  FRowRestartLogPosition = -1;
  DropKeptPages();
  FRestoredPageCount = 0;
  const TdxDocumentModelPosition result = ResetFromCore(AFrom, AKeepFloatingObjects);
  RememberLayoutExtent();
  return result;
}

namespace {

// Where a search from the last page back for the page that begins at or before the run may start:
// the pages follow the document, so none after the one answered begins there, and a long
// document's pages are not walked on every edit. A page without rows met on the way (a page just
// begun) leaves the whole walk to the caller.
int32_t LastPageToSearch(TdxPageCollection& APages, int32_t ARunIndex) {
  int32_t low = 0;
  int32_t high = APages.Count() - 1;
  int32_t found = -1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    TdxPage* page = APages[middle];
    if (page->IsEmpty()) return APages.Count() - 1;
    if (page->GetFirstFormatterPosition().RunIndex <= ARunIndex) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return std::min(APages.Count() - 1, found + 1);
}

}  // namespace

TdxDocumentModelPosition TdxDocumentFormattingController::MoveBeforeObjectsPlacedByRestart(
    const TdxDocumentModelPosition& AFrom) const {
  TdxPageCollection& pages = FDocumentLayout->Pages();
  // A position past the last paragraph (the end of a shortened document) has no page of its own.
  if (AFrom.ParagraphIndex() < 0 || AFrom.ParagraphIndex() >= FPieceTable->Paragraphs()->Count())
    return AFrom;
  const int32_t fromRun = FPieceTable->Paragraphs()->GetItem(AFrom.ParagraphIndex())->FirstRunIndex();
  for (int32_t i = LastPageToSearch(pages, fromRun); i >= 0; --i) {
    TdxPage* page = pages[i];
    if (page->IsEmpty()) continue;
    // Pages after the edit still name the runs the edit moved: only formatter positions are read.
    const TdxFormatterPosition first = page->GetFirstFormatterPosition();
    if (first.RunIndex > fromRun) continue;
    const auto restarted = [&](const TdxReferencedObjectList<TdxFloatingObjectBox>& AObjects) {
      for (TdxFloatingObjectBox* box : AObjects)
        if (box->PieceTable() == FPieceTable && box->StartPos().RunIndex >= fromRun && box->WasRestart())
          return true;
      return false;
    };
    // Frames placed by a restart moved text before their paragraphs just as objects do.
    const auto restartedFrame = [&](const TdxReferencedObjectList<TdxParagraphFrameBox>& AFrames) {
      for (TdxParagraphFrameBox* frame : AFrames)
        if (frame->PieceTable() == FPieceTable && frame->StartPos().RunIndex >= fromRun &&
            frame->WasRestart())
          return true;
      return false;
    };
    bool found = restarted(page->FloatingObjects()) || restarted(page->ForegroundFloatingObjects()) ||
                 restarted(page->BackgroundFloatingObjects()) || restartedFrame(page->ParagraphFrames());
    // A page that ended early to let go objects that had restarted its text kept its rows where
    // that restart left them, around objects that are on a later page now, and the objects and
    // frames placed before it where the text then stood. An edit on the page can bring the
    // objects it let go back onto it, placed from where their anchors stand now and not from
    // where they stood before: the rows before the edit follow that history only when the page
    // is laid out again whole. The last page ended no such way (the text it let go would follow
    // on another page).
    if (!found && i + 1 < pages.Count() && FPageController->PageEndedBeforeOrphanedObjects(page))
      found = true;
    if (i == pages.Count() - 1) {
      const TdxFloatingObjectsLayout& layout = *FPageController->FloatingObjectsLayout();
      found = found || restarted(layout.Items()) || restarted(layout.ForegroundItems()) ||
              restarted(layout.BackgroundItems()) ||
              restartedFrame(FPageController->ParagraphFramesLayout()->Items());
    }
    if (!found || first.RunIndex < 0 || first.RunIndex >= FPieceTable->Runs()->Count()) return AFrom;
    TdxDocumentModelPosition start = TdxDocumentModelPosition::FromParagraphStart(
        FPieceTable, TdxDocumentModelPosition::FromRunStart(FPieceTable, first.RunIndex).ParagraphIndex());
    // The page is laid out again whole, and formatting goes on at the end of the page before; when
    // that page ended early to let objects it could not keep go, a fresh layout may place them
    // there first: that page is laid out again too.
    if (i > 0 && start.RunIndex() == first.RunIndex && first.Offset == 0 && !pages[i - 1]->IsEmpty() &&
        FPageController->PageEndedBeforeOrphanedObjects(pages[i - 1])) {
      const TdxFormatterPosition previous = pages[i - 1]->GetFirstFormatterPosition();
      if (previous.RunIndex >= 0 && previous.RunIndex < FPieceTable->Runs()->Count())
        start = TdxDocumentModelPosition::FromParagraphStart(
            FPieceTable,
            TdxDocumentModelPosition::FromRunStart(FPieceTable, previous.RunIndex).ParagraphIndex());
    }
    return start.LogPosition() < AFrom.LogPosition() ? start : AFrom;
  }
  return AFrom;
}

TdxDocumentModelPosition TdxDocumentFormattingController::MoveToPageOfTrailingFrame(
    const TdxDocumentModelPosition& AFrom) const {
  TdxPageCollection& pages = FDocumentLayout->Pages();
  const int32_t paragraph = AFrom.ParagraphIndex();
  if (paragraph < 0 || paragraph >= FPieceTable->Paragraphs()->Count()) return AFrom;
  const int32_t fromRun = FPieceTable->Paragraphs()->GetItem(paragraph)->FirstRunIndex();
  // A frame placed after its page's last box belongs to that page, which a position in the
  // frame's paragraph does not find: the page is laid out again from its last paragraph.
  for (int32_t i = LastPageToSearch(pages, fromRun); i >= 0; --i) {
    TdxPage* page = pages[i];
    if (page->IsEmpty()) continue;
    const TdxFormatterPosition first = page->GetFirstFormatterPosition();
    if (first.RunIndex > fromRun) continue;
    for (TdxParagraphFrameBox* frame : page->ParagraphFramesAsLaidOut())
      if (frame->PieceTable() == FPieceTable && frame->ParagraphIndex() <= paragraph &&
          paragraph <= frame->LastParagraphIndex()) {
        // A page that reaches the paragraph holds the edit: its boxes from there on still count
        // the runs of before it, and the position of its last box may name a run the edit took
        // away, so only its run index is read.
        if (page->GetLastFormatterPosition().RunIndex >= fromRun) return AFrom;
        const TdxDocumentModelPosition last = page->GetLastPosition(FPieceTable);
        if (last.RunIndex() >= fromRun) return AFrom;
        const TdxDocumentModelPosition start =
            TdxDocumentModelPosition::FromParagraphStart(FPieceTable, last.ParagraphIndex());
        return start.LogPosition() < AFrom.LogPosition() ? start : AFrom;
      }
    return AFrom;
  }
  return AFrom;
}

TdxDocumentModelPosition TdxDocumentFormattingController::MoveBeforeJoinedBorders(
    const TdxDocumentModelPosition& AFrom) const {
  // A bordered paragraph's bottom border, and the space it takes, depend on whether the next
  // paragraph joins its box: an edit in a paragraph lays the bordered one before it out again.
  const int32_t index = AFrom.ParagraphIndex();
  if (index <= 0 || index > FPieceTable->Paragraphs()->Count()) return AFrom;
  TdxParagraph* previous = FPieceTable->Paragraphs()->GetItem(index - 1);
  if (!TdxParagraphBorders::HasBorders(*previous)) return AFrom;
  return TdxDocumentModelPosition::FromParagraphStart(FPieceTable, index - 1);
}

TdxDocumentModelPosition TdxDocumentFormattingController::ResetFromCore(TdxDocumentModelPosition& AFrom,
                                                                        bool AKeepFloatingObjects) {
  FRowsController->ReleaseCreatedBoxes();
  AFrom = EnsurePositionVisible(AFrom);
  AFrom = MoveBeforeJoinedBorders(AFrom);
  // A table is laid out from its start only: an edit inside one lays out its outermost table again.
  AFrom = EnsureTopLevelParagraph(AFrom);
  AFrom = EnsureTopLevelParagraph(MoveToPageOfTrailingFrame(AFrom));
  if (!AKeepFloatingObjects) {
    // Moving back to where a page's paragraph starts can clear objects of the page before, which
    // restarts placed there in turn: go back until the text laid out before the start depends on
    // no object cleared, so that the objects are placed again as a fresh layout places them.
    for (;;) {
      const TdxDocumentModelPosition moved = EnsureTopLevelParagraph(MoveBeforeObjectsPlacedByRestart(AFrom));
      if (moved.LogPosition() >= AFrom.LogPosition()) break;
      AFrom = moved;
    }
  }
  FRowRestartLogPosition = -1;
  FEditedPageRowCount = -1;
  FPartlyNewPage = TdxRefPtr<TdxPage>();
  const int32_t rowRestartParagraph = std::exchange(FRowRestartParagraphIndex, -1);
  if (AFrom.ParagraphIndex() == 0) {
    // An edit in the first paragraph: the paragraphs measured last stand.
    TdxMeasuredParagraphs measured = std::move(*FMeasuredParagraphs);
    Reset(AKeepFloatingObjects);
    *FMeasuredParagraphs = std::move(measured);
    return AFrom;
  }
  // An edit inside one paragraph keeps the paragraph's rows above the one it changed.
  bool fromRow = false;
  if (rowRestartParagraph >= 0 && rowRestartParagraph == AFrom.ParagraphIndex() &&
      rowRestartParagraph < FPieceTable->Paragraphs()->Count()) {
    const TdxDocumentModelPosition row = FindRowRestartPosition(rowRestartParagraph);
    fromRow = row.LogPosition() > FPieceTable->Paragraphs()->GetItem(rowRestartParagraph)->LogPosition();
    if (fromRow) AFrom = row;
  }
  FRowsController->SaveCurrentInfo();
  const TdxClearInvalidatedContentResult cleared =
      ClearInvalidatedContent(AFrom, !fromRow, AKeepFloatingObjects);
  if (cleared == TdxClearInvalidatedContentResult::NoRestart) {
    if (fromRow) TdxRichEditExceptions::RaiseInternalError();  // a kept row lies before the edit
    FDocumentLayout->Counters().ResetFrom(AFrom.LogPosition());
    ApplyNoteStartingNumbers();
    return AFrom;
  }
  if (fromRow) FRowRestartLogPosition = AFrom.LogPosition();
  TdxDocumentModelPosition result = CleanupEmptyBoxes(AFrom);
  if (TdxPage* page = FPageController->LastPage()) {
    if (page->SecondaryFormattingComplete() && page->Areas().Count() == 1 &&
        page->Areas()[0]->Columns().Count() == 1)
      FEditedPageRowCount = page->Areas()[0]->Columns()[0]->Rows().Count();
    page->SetPrimaryFormattingComplete(false);
    page->SetSecondaryFormattingComplete(false);
    page->SetCheckSpellingComplete(false);
    const TdxDocumentModelPosition first = page->GetFirstPosition(FPieceTable);
    if (result.LogPosition() >= first.LogPosition()) result = first;  // the whole last page is redone
    // The rows before AFrom keep their note numbers; a reference laid out again finds its own.
    FDocumentLayout->Counters().ResetFrom(std::max(result.LogPosition(), AFrom.LogPosition()));
    ApplyNoteStartingNumbers();
    if (cleared == TdxClearInvalidatedContentResult::RestartFromTheStartOfSection)
      RestartFormattingFromTheStartOfSection();
    else
      RestartFormattingFromTheMiddleOfSection();
    return result;
  }
  Reset(AKeepFloatingObjects);
  AFrom = TdxDocumentModelPosition::FromParagraphStart(FPieceTable, 0);
  return AFrom;
}

void TdxDocumentFormattingController::ResetFromTheStartOfRowAtCurrentPage(
    const TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects, bool AForceRestart) {
  FEditedPageRowCount = -1;  // rows of the edited page before the edit may go now
  DropParagraphRows();
  const TdxClearInvalidatedContentResult cleared =
      ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(AFrom, false, AKeepFloatingObjects);
  if (cleared == TdxClearInvalidatedContentResult::NoRestart && !AForceRestart) return;
  TdxDocumentModelPosition pos = CleanupEmptyBoxesForCurrentPage(AFrom);
  if (TdxPage* page = FPageController->LastPage()) {
    page->SetPrimaryFormattingComplete(false);
    page->SetSecondaryFormattingComplete(false);
    page->SetCheckSpellingComplete(false);
    const TdxDocumentModelPosition first = page->GetFirstPosition(FPieceTable);
    if (first.LogPosition() <= pos.LogPosition()) pos = first;
  }
  FDocumentLayout->Counters().ResetFrom(pos.LogPosition());
  ApplyNoteStartingNumbers();
  RestartFormattingFromTheStartOfRowAtCurrentPage(cleared, pos);
}

void TdxDocumentFormattingController::RestartFormattingFromTheStartOfRowAtCurrentPage(
    TdxClearInvalidatedContentResult AClearContentResult, const TdxDocumentModelPosition&) {
  TdxColumn* column = LastColumn();
  if (AClearContentResult == TdxClearInvalidatedContentResult::RestartFromTheStartOfSection)
    FPageController->RestartFormattingFromTheStartOfSection();
  else
    FPageController->RestartFormattingFromTheStartOfRowAtCurrentPage();
  TdxSection* section = DocumentModel()->GetSection(FPageController->CurrentSectionIndex());
  FPageAreaController->RestartFormattingFromTheStartOfRowAtCurrentPage();
  FColumnController->RestartFormattingFromTheStartOfRowAtCurrentPage();
  FRowsController->RestartFormattingFromTheStartOfRowAtCurrentPage(section, column);
}

void TdxDocumentFormattingController::RestartFormattingFromTheStartOfSection() {
  TdxPage* page = FPageController->LastPage();
  TdxPageArea* area = page->Areas().Last();
  TdxColumn* column = area->Columns().Last();
  FPageController->RestartFormattingFromTheStartOfSection();
  TdxSection* section = FPageController->CurrentSection();
  FPageAreaController->RestartFormattingFromTheStartOfSection(section, page->Areas().Count() - 1);
  const int32_t index = area->Columns().IndexOf(column);
  FColumnController->RestartFormattingFromTheStartOfSection(section, index);
  if (index >= 0 && index < FColumnController->TopLevelColumnsCount())
    column->SetBounds(FColumnController->ColumnsBounds()[static_cast<size_t>(index)]);
  FRowsController->RestartFormattingFromTheStartOfSection(section, column);
}

void TdxDocumentFormattingController::RestartFormattingFromTheMiddleOfSection() {
  TdxPage* page = FPageController->LastPage();
  TdxPageArea* area = page->Areas().Last();
  TdxColumn* column = area->Columns().Last();
  FPageController->RestartFormattingFromTheMiddleOfSection(
      DocumentModel()->GetSection(FPageController->CurrentSectionIndex()));
  TdxSection* section = FPageController->CurrentSection();
  FPageAreaController->RestartFormattingFromTheMiddleOfSection(section, page->Areas().Count() - 1);
  const int32_t index = area->Columns().IndexOf(column);
  FColumnController->RestartFormattingFromTheMiddleOfSection(section, index);
  if (index >= 0 && index < FColumnController->TopLevelColumnsCount())
    column->SetBounds(FColumnController->ColumnsBounds()[static_cast<size_t>(index)]);
  FRowsController->RestartFormattingFromTheMiddleOfSection(section, column);
}

void TdxDocumentFormattingController::BeginNextSectionFormatting(int32_t ASectionIndex) {
  FPageController->BeginNextSectionFormatting(ASectionIndex);
  const int32_t columns = FColumnController->TopLevelColumnsCount();
  TdxSection* section = FPageController->CurrentSection();
  FPageAreaController->BeginSectionFormatting(section, columns);
  FColumnController->BeginSectionFormatting(section);
  FRowsController->BeginSectionFormatting(section);
}

bool TdxDocumentFormattingController::PositionSectionBreakAfterParagraphBreak(int32_t AParagraphIndex,
                                                                              int32_t ARunIndex) const {
  return ARunIndex > 0 && FPieceTable->Paragraphs()->GetItem(AParagraphIndex)->Length() == 1 &&
         dynamic_cast<const TdxSectionRun*>(FPieceTable->Runs()->GetItem(ARunIndex)) != nullptr;
}

TdxDocumentModelPosition TdxDocumentFormattingController::EnsurePositionVisible(
    TdxDocumentModelPosition& APos) {
  const int32_t paragraphIndex = APos.ParagraphIndex();
  APos = EnsureRunVisible(APos);
  APos = EnsureParagraphVisible(APos);
  if (APos.ParagraphIndex() != paragraphIndex) APos = EnsureTopLevelParagraph(APos);
  return APos;
}

TdxDocumentModelPosition TdxDocumentFormattingController::EnsureTopLevelParagraph(
    const TdxDocumentModelPosition& APos) const {
  // A position moved into a table restarts with the whole outermost table.
  TdxTableCell* cell = FPieceTable->TableCellsManager()->GetCell(APos.ParagraphIndex());
  if (!cell) return APos;
  TdxTable* table = cell->Table();
  while (table->ParentCell()) table = table->ParentCell()->Table();
  return TdxDocumentModelPosition::FromParagraphStart(FPieceTable, table->StartParagraphIndex());
}

TdxDocumentModelPosition TdxDocumentFormattingController::EnsureRunVisible(TdxDocumentModelPosition& APos) {
  TdxVisibleTextFilterBase& filter = *FPieceTable->VisibleTextFilter();
  if (filter.IsRunVisible(APos.RunIndex())) return APos;
  TdxTableCellsManager& cells = *FPieceTable->TableCellsManager();
  int32_t paragraph = APos.ParagraphIndex();
  const TdxTableCell* startCell = cells.GetCell(paragraph);
  int32_t run = APos.RunIndex();
  for (;;) {
    if (filter.IsRunVisible(run) && !PositionSectionBreakAfterParagraphBreak(paragraph, run)) break;
    --run;
    if (run < 0) break;
    const int32_t firstRun = FPieceTable->Paragraphs()->GetItem(paragraph)->FirstRunIndex();
    if (run < firstRun) {
      const int32_t previous = paragraph - 1;
      const bool leavesCell =
          startCell ? previous < startCell->StartParagraphIndex() : cells.GetCell(previous) != nullptr;
      if (leavesCell) {
        run = firstRun;
        break;
      }
      paragraph = previous;
    }
  }
  APos.SetRunIndex(run);
  APos.SetParagraphIndex(paragraph);
  return APos;
}

TdxDocumentModelPosition TdxDocumentFormattingController::EnsureParagraphVisible(
    TdxDocumentModelPosition& APos) {
  TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  TdxVisibleTextFilterBase& filter = *FPieceTable->VisibleTextFilter();
  const auto isSectionRun = [&](int32_t ARunIndex) {
    return dynamic_cast<const TdxSectionRun*>(FPieceTable->Runs()->GetItem(ARunIndex)) != nullptr;
  };
  int32_t i = APos.ParagraphIndex();
  while (i > 0) {
    const TdxParagraph* paragraph = paragraphs.GetItem(i);
    if (isSectionRun(paragraph->LastRunIndex())) {
      --i;
      continue;
    }
    if (paragraph->Length() == 1 && i + 1 < paragraphs.Count()) {
      const TdxParagraph* next = paragraphs.GetItem(i + 1);
      if (next->Length() == 1 && isSectionRun(next->FirstRunIndex())) {
        --i;
        continue;
      }
    }
    break;
  }
  TdxTableCellsManager& cells = *FPieceTable->TableCellsManager();
  const TdxTableCell* cell = cells.GetCell(i);
  const int32_t bound = cell ? cell->StartParagraphIndex() : 0;
  while (i > bound) {
    if (filter.IsRunVisible(paragraphs.GetItem(i - 1)->LastRunIndex())) break;
    if (!cell && cells.GetCell(i - 1)) break;
    --i;
  }
  APos = TdxDocumentModelPosition::FromParagraphStart(FPieceTable, i);
  return APos;
}

void TdxDocumentFormattingController::RaisePageFormattingStarted(TdxPage* APage) {
  if (!PageFormattingStarted.Empty())
    PageFormattingStarted.Invoke(TdxPageFormattingCompleteEventArgs(APage, false));
}

void TdxDocumentFormattingController::RaisePageFormattingComplete(TdxPage* APage,
                                                                  bool ADocumentFormattingComplete) {
  if (!PageFormattingComplete.Empty())
    PageFormattingComplete.Invoke(TdxPageFormattingCompleteEventArgs(APage, ADocumentFormattingComplete));
}

void TdxDocumentFormattingController::RaiseResetSecondaryFormattingForPage(TdxPage* APage,
                                                                           int32_t APageIndex) {
  if (!ResetSecondaryFormattingForPage.Empty())
    ResetSecondaryFormattingForPage.Invoke(TdxResetSecondaryFormattingForPageArgs(APage, APageIndex));
}

void TdxDocumentFormattingController::OnPageFormattingComplete(TdxPage* APage) {
  FPageController->FinalizePagePrimaryFormatting(APage, false);
  FRowsController->OnPageFormattingComplete(FPageController->CurrentSection(), APage);
  APage->SetPrimaryFormattingComplete(true);
  // While formatting runs the count only grows: pages not laid out yet still count.
  int32_t count = PageCount() + APage->NumSkippedPages();
  if (count < FDocumentPageCount) count = FDocumentPageCount;
  if (count != FDocumentPageCount) SetPageCount(count, false);
  RaisePageFormattingComplete(APage, false);
}

void TdxDocumentFormattingController::NotifyDocumentFormattingComplete() {
  // Kept pages the finished layout never met show nothing of the document any more.
  DropKeptPages();
  TdxPage* page = FPageController->LastPage();
  if (!page) return;
  FPageController->FinalizePagePrimaryFormatting(page, true);
  FRowsController->OnPageFormattingComplete(FPageController->CurrentSection(), page);
  page->SetPrimaryFormattingComplete(true);
  const int32_t count = PageCount() + page->NumSkippedPages();
  if (count != FDocumentPageCount) SetPageCount(count, true);
  RaisePageFormattingComplete(page, true);
}

void TdxDocumentFormattingController::SetPageCount(int32_t APageCount, bool APrimaryFormattingFinished) {
  FDocumentPageCount = APageCount;
  FPieceTable->ContentType()->SetPageCount(APageCount);
  // Each refresh walks every page, so while formatting runs a long document refreshes its pages
  // only once the count has grown by an eighth (and at least every 101st change): a document of
  // 50,000 pages would otherwise walk its pages 500 times.
  if (!APrimaryFormattingFinished &&
      FPageCountSinceLastResetSecondaryFormatting < std::max(100, APageCount / 8)) {
    ++FPageCountSinceLastResetSecondaryFormatting;
    return;
  }
  FPageCountSinceLastResetSecondaryFormatting = 0;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  for (int32_t i = 0; i < pages.Count(); ++i) {
    TdxPage* page = pages[i];
    if (page->NumPages() == APageCount) continue;
    // Its headers and footers show the count: the page is formatted again whole.
    if (page == FPartlyNewPage.Get()) FPartlyNewPage = TdxRefPtr<TdxPage>();
    page->SetNumPages(APageCount);
    if (!page->SecondaryFormattingComplete()) continue;
    page->SetSecondaryFormattingComplete(false);
    page->SetCheckSpellingComplete(false);
    RaiseResetSecondaryFormattingForPage(page, i);
  }
}

void TdxDocumentFormattingController::RememberLayoutExtent() {
  FLayoutRunCount = FPieceTable->Runs()->Count();
  FLayoutParagraphCount = FPieceTable->Paragraphs()->Count();
  FLayoutEndLogPosition = FPieceTable->DocumentEndLogPosition();
}

void TdxDocumentFormattingController::DropKeptPages() {
  DropKeptRows();
  FDroppedPages.Clear();
  FDroppedFirstPreviousLineNumber = 0;
  FDroppedObjectStates.clear();
  FDroppedRunDelta = 0;
  FDroppedParagraphDelta = 0;
}

TdxDocumentModelPosition TdxDocumentFormattingController::ResetFrom(
    TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects,
    const TdxDocumentModelPosition& AReportedChangeEnd) {
  const TdxDocumentModelPosition changeEnd = NarrowChangeEnd(AFrom, AReportedChangeEnd);
  // An edit before the layout met the pages an earlier edit kept aside (a key typed before the
  // page of the last one was laid out again) keeps them too, shifted as a restore would have
  // shifted them. Pages with objects, frames or notes are not carried: their states were saved
  // against the layout they were kept from.
  TdxPageCollection carried;
  int32_t carriedLine = 0;
  std::vector<std::vector<TdxKeptObjectState>> carriedStates;
  const bool carry = !FDroppedPages.Empty() && !KeptFootNotesFrom(0) &&
                     std::all_of(FDroppedObjectStates.begin(), FDroppedObjectStates.end(),
                                 [](const auto& AStates) { return AStates.empty(); });
  if (carry) {
    for (int32_t i = 0; i < FDroppedPages.Count(); ++i) FDroppedPages[i]->OffsetRunIndices(FDroppedRunDelta);
    FDroppedPages.MoveTailTo(0, carried);
    carriedLine = FDroppedFirstPreviousLineNumber;
    carriedStates = std::move(FDroppedObjectStates);
  }
  DropKeptPages();
  FRestoredPageCount = 0;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  // Only a finished layout can be completed by its old tail, and only when the model still has
  // the runs the tail refers to once shifted; a layout under way is completed by the pages it
  // still keeps.
  const bool complete = !pages.Empty() && (pages.Last()->PrimaryFormattingComplete() || carry);
  if (!pages.Empty() && !pages.Last()->PrimaryFormattingComplete()) {
    // An edit the layout under way has not reached yet (one in the pages kept aside): the layout
    // goes on from the paragraph it is in, never from the edit, which would pass over the text
    // between the two.
    for (int32_t i = pages.Count() - 1; i >= 0; --i) {
      if (pages[i]->IsEmpty()) continue;
      // The boxes name their runs as they were before the edit: only a layout that stopped short
      // of the edit's run (or of its offset in that run) names text that is still there. One that
      // reached the edit goes on from where it is; its boxes may name runs the edit took away.
      const TdxFormatterPosition laidOut = pages[i]->GetLastFormatterPosition();
      if (laidOut.RunIndex > AFrom.RunIndex() ||
          (laidOut.RunIndex == AFrom.RunIndex() && laidOut.Offset >= AFrom.GetRunOffset()))
        break;
      const TdxDocumentModelPosition last = pages[i]->GetLastPosition(FPieceTable);
      // Right after the last position laid out nothing lies between the two.
      if (AFrom.LogPosition() > last.LogPosition() + 1)
        AFrom = TdxDocumentModelPosition::FromParagraphStart(FPieceTable, last.ParagraphIndex());
      break;
    }
  }
  const int32_t runDelta = FPieceTable->Runs()->Count() - FLayoutRunCount;
  const int32_t paragraphDelta = FPieceTable->Paragraphs()->Count() - FLayoutParagraphCount;
  if (complete) FPageController->SetDroppedPagesReceiver(&FDroppedPages);
  // A finished layout keeps the rest of the edited page too: an edit that changes no line break
  // after its paragraph lays out that paragraph alone.
  if (!pages.Empty() && pages.Last()->PrimaryFormattingComplete() && !carry) {
    KeepRowsAfterParagraph(changeEnd.ParagraphIndex(), runDelta);
    // The change may reach later paragraphs (an insertion reports the next one too): the rows of
    // its first paragraph before it stand still all the same.
    if (paragraphDelta == 0) FRowRestartParagraphIndex = AFrom.ParagraphIndex();
  }
  TdxDocumentModelPosition result;
  try {
    result = ResetFromCore(AFrom, AKeepFloatingObjects);
  } catch (...) {
    FPageController->SetDroppedPagesReceiver(nullptr);
    FRowRestartParagraphIndex = -1;
    FRowRestartLogPosition = -1;
    DropKeptPages();
    throw;
  }
  FPageController->SetDroppedPagesReceiver(nullptr);
  FDroppedRunDelta = runDelta;
  FDroppedParagraphDelta = paragraphDelta;
  // The page the layout was still formatting is not finished: neither it nor any page after it
  // among those just dropped can come back.
  for (int32_t i = 0; i < FDroppedPages.Count(); ++i)
    if (!FDroppedPages[i]->PrimaryFormattingComplete()) {
      FDroppedPages.DeleteRange(i, FDroppedPages.Count() - i);
      break;
    }
  if (FDroppedPages.Empty() || FDroppedPages[0]->PageIndex() <= 0) FDroppedFirstPreviousLineNumber = 0;
  for (int32_t i = 0; i < FDroppedPages.Count(); ++i)
    FDroppedObjectStates.push_back(SaveKeptObjectStates(*FDroppedPages[i]));
  if (carry) {
    // The pages laid out since the earlier edit lead up to the page still under way, not to the
    // carried ones (else those would have come back already): they go, and the carried pages
    // are the ones kept.
    FDroppedPages.Clear();
    FDroppedObjectStates.clear();
    carried.MoveTailTo(0, FDroppedPages);
    FDroppedFirstPreviousLineNumber = carriedLine;
    for (auto& states : carriedStates) FDroppedObjectStates.push_back(std::move(states));
  }
  // The kept pages that the rows of a paragraph laid out from one of its rows reach: they begin
  // inside the paragraph, and stand again only with the rest of its rows.
  if (!FParagraphRowsLaterPages.empty()) {
    const int32_t count = static_cast<int32_t>(FParagraphRowsLaterPages.size());
    bool taken = count <= FDroppedPages.Count();
    for (int32_t i = 0; taken && i < count; ++i)
      taken = FDroppedPages[i] == FParagraphRowsLaterPages[static_cast<size_t>(i)].Get() &&
              FDroppedObjectStates[static_cast<size_t>(i)].empty();
    if (taken) {
      TdxPageCollection all;
      FDroppedPages.MoveTailTo(0, all);
      all.MoveTailTo(count, FDroppedPages);
      all.MoveTailTo(0, FParagraphPages);
      FDroppedObjectStates.erase(FDroppedObjectStates.begin(), FDroppedObjectStates.begin() + count);
      FDroppedFirstPreviousLineNumber = FParagraphPages.Last()->LastLineNumber();
    } else {
      DropParagraphRows();
    }
  }
  // A kept page that begins inside the changed range shows text that changed; one that begins
  // later in the paragraph of its end shows characters of a run the edit shortened or lengthened,
  // by their old offsets.
  int32_t changedEnd = changeEnd.LogPosition();
  if (changeEnd.ParagraphIndex() >= 0 && changeEnd.ParagraphIndex() < FPieceTable->Paragraphs()->Count())
    changedEnd = std::max(changedEnd,
                          FPieceTable->Paragraphs()->GetItem(changeEnd.ParagraphIndex())->EndLogPosition());
  int32_t changed = 0;
  while (changed < FDroppedPages.Count()) {
    const int32_t start = ShiftedFirstLogPosition(FDroppedPages[changed]);
    if (start >= 0 && start > changedEnd) break;
    ++changed;
  }
  FDroppedFirstPreviousLineNumber = DroppedPreviousLineNumber(changed);
  FDroppedPages.DeleteRange(0, changed);
  FDroppedObjectStates.erase(FDroppedObjectStates.begin(), FDroppedObjectStates.begin() + changed);
  RememberLayoutExtent();
  return result;
}

int32_t TdxDocumentFormattingController::DroppedPreviousLineNumber(int32_t AIndex) const {
  // The kept pages follow each other as they were laid out: each one's predecessor is kept too.
  if (AIndex <= 0) return FDroppedFirstPreviousLineNumber;
  if (AIndex > FDroppedPages.Count()) return 0;
  return FDroppedPages[AIndex - 1]->LastLineNumber();
}

int32_t TdxDocumentFormattingController::ShiftedFirstLogPosition(TdxPage* APage) const {
  // Every box of a kept page shows the positions of the layout before the edit: the rows own or
  // share them, and a paragraph that moves its own boxes moves copies of those that rows share.
  for (int32_t a = 0; a < APage->Areas().Count(); ++a) {
    const TdxColumnCollection& columns = APage->Areas()[a]->Columns();
    const TdxRow* row = nullptr;
    for (int32_t c = 0; c < columns.Count() && !row; ++c)
      if (!columns[c]->Rows().Empty()) row = columns[c]->Rows().First();
    if (!row) continue;
    auto* paragraph = dynamic_cast<TdxSimpleParagraph*>(row->Paragraph());
    // A paragraph an edit removed from the piece table shows text that is gone.
    if (paragraph && paragraph->LogPosition() < 0) return -1;
    break;
  }
  const TdxFormatterPosition first = APage->GetFirstFormatterPosition();
  const int64_t run = static_cast<int64_t>(first.RunIndex) + FDroppedRunDelta;
  if (run < 0 || run >= FPieceTable->Runs()->Count()) return -1;
  const int32_t runIndex = static_cast<int32_t>(run);
  if (first.Offset < 0 || first.Offset >= FPieceTable->Runs()->GetItem(runIndex)->Length()) return -1;
  return TdxDocumentModelPosition::FromRunStart(FPieceTable, runIndex).LogPosition() + first.Offset;
}

namespace DocumentFormattingControllerDetail {

// A page numbers its rows from the start again: the rows before it do not count.
bool LineNumbersRestartOnEachPage(const TdxSection& ASection) {
  return ASection.LineNumbering()->NumberingRestartType() == TdxRichEditLineNumberingRestart::NewPage;
}

}  // namespace DocumentFormattingControllerDetail

std::vector<TdxDocumentFormattingController::TdxKeptObjectState>
TdxDocumentFormattingController::SaveKeptObjectStates(TdxPage& APage) {
  std::vector<TdxKeptObjectState> result;
  // As the boxes stand: reading the page's content would move every box of it to the edit.
  for (const TdxPageFloatingObjectList* objects : APage.FloatingObjectListsAsLaidOut())
    for (TdxFloatingObjectBox* box : *objects)
      result.push_back({box, box->StartPos(), box->ExtendedBounds(), box->Bounds(), box->ContentBounds(),
                        box->ActualSizeBounds(), TRect{}, box->DocumentLayout(), box->LockPosition(),
                        box->WasRestart()});
  for (TdxParagraphFrameBox* frame : APage.ParagraphFramesAsLaidOut())
    result.push_back({frame, frame->StartPos(), frame->ExtendedBounds(), frame->Bounds(),
                      frame->ContentBounds(), frame->ActualSizeBounds(), frame->ActualBounds(),
                      frame->DocumentLayout(), frame->LockPosition(), frame->WasRestart()});
  return result;
}

bool TdxDocumentFormattingController::KeptObjectsRestorable(int32_t AFirst) const {
  for (size_t i = static_cast<size_t>(AFirst); i < FDroppedObjectStates.size(); ++i)
    for (const TdxKeptObjectState& state : FDroppedObjectStates[i]) {
      const TdxDocumentLayout* layout = nullptr;
      if (const auto* box = dynamic_cast<const TdxFloatingObjectBox*>(state.Box))
        layout = box->DocumentLayout();
      else if (const auto* frame = dynamic_cast<const TdxParagraphFrameBox*>(state.Box))
        layout = frame->DocumentLayout();
      if (layout != state.Layout) return false;
    }
  return true;
}

void TdxDocumentFormattingController::RestoreKeptObjectStates(int32_t AFirst) {
  for (size_t i = static_cast<size_t>(AFirst); i < FDroppedObjectStates.size(); ++i)
    for (const TdxKeptObjectState& state : FDroppedObjectStates[i]) {
      if (auto* box = dynamic_cast<TdxFloatingObjectBox*>(state.Box)) {
        box->SetStartPos(state.Start);
        box->SetEndPos(state.Start);
        box->SetExtendedBounds(state.Extended);
        box->SetBounds(state.Bounds);
        box->SetContentBounds(state.Content);
        box->SetActualSizeBounds(state.ActualSize);
        box->SetLockPosition(state.LockPosition);
        box->SetWasRestart(state.WasRestart);
      } else if (auto* frame = dynamic_cast<TdxParagraphFrameBox*>(state.Box)) {
        frame->SetStartPos(state.Start);
        frame->SetEndPos(state.Start);
        frame->SetExtendedBounds(state.Extended);
        frame->SetBounds(state.Bounds);
        frame->SetContentBounds(state.Content);
        frame->SetActualSizeBounds(state.ActualSize);
        frame->SetActualBounds(state.Actual);
        frame->SetLockPosition(state.LockPosition);
        frame->SetWasRestart(state.WasRestart);
      }
    }
}

bool TdxDocumentFormattingController::KeptFootNotesFrom(int32_t AFirst) const {
  // The numbers of kept notes hang on every reference before them, and the counters no longer
  // hold them: such pages are laid out again.
  for (int32_t i = AFirst; i < FDroppedPages.Count(); ++i)
    if (const TdxFootNotePageAreaList* notes = FDroppedPages[i]->InnerFootNotes())
      if (!notes->Empty()) return true;
  return false;
}

void TdxDocumentFormattingController::ApplyNoteStartingNumbers() {
  // Numbering from the document's start begins at the first section's starting numbers.
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr || model->Sections()->Count() == 0) return;
  TdxSection* section = model->GetSection(0);
  const std::pair<const Char*, TdxSectionFootNote*> notes[] = {
      {TdxDocumentLayout::FootNotesCounterName, section->FootNote()},
      {TdxDocumentLayout::EndNotesCounterName, section->EndNote()}};
  for (const auto& [name, settings] : notes)
    if (TdxCounter* counter = FDocumentLayout->Counters().GetCounter(name))
      if (counter->Count() == 0 && settings != nullptr) counter->SetLastValue(settings->StartingNumber());
}

bool TdxDocumentFormattingController::BorderedParagraphStartsAt(int32_t ALogPosition) const {
  // Whether its box's top side joins the paragraph before (and takes no room) was decided
  // against the paragraph before as it was when the page was laid out.
  const TdxDocumentModelPosition at =
      TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, ALogPosition);
  const int32_t index = at.ParagraphIndex();
  if (index < 0 || index >= FPieceTable->Paragraphs()->Count()) return false;
  TdxParagraph* paragraph = FPieceTable->Paragraphs()->GetItem(index);
  return paragraph->LogPosition() == ALogPosition && TdxParagraphBorders::HasBorders(*paragraph);
}

bool TdxDocumentFormattingController::TryRestoreDroppedPages() {
  using DocumentFormattingControllerDetail::LineNumbersRestartOnEachPage;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  if (FDroppedPages.Empty() || pages.Count() < 2) return false;
  // Inside a table the page parts of the table are linked: the layout meets old pages only
  // outside tables.
  if (FRowsController->TablesController()->IsInsideTable()) return false;
  TdxPage* fresh = pages.Last();
  if (fresh->Areas().Count() != 1 || !fresh->IsEmpty()) return false;
  TdxPage* previous = pages[pages.Count() - 2];
  int32_t next = previous->GetLastPosition(FPieceTable).LogPosition() + 1;
  // The anchors of floating objects lay out no box in a row: a page that begins with some shows
  // the text after them first.
  {
    const TdxDocumentModelPosition at =
        TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, next);
    if (at.LogPosition() == at.RunStartLogPosition())
      for (int32_t run = at.RunIndex(); run >= 0 && run < FPieceTable->Runs()->Count(); ++run) {
        const TdxRunBase* item = FPieceTable->Runs()->GetItem(run);
        if (!dynamic_cast<const TdxFloatingObjectAnchorRun*>(item)) break;
        next += item->Length();
      }
  }
  // The kept pages the layout went past, or meets in another state, cannot come back.
  int32_t first = 0;
  for (;; ++first) {
    if (first == FDroppedPages.Count()) {
      DropKeptPages();
      return false;
    }
    TdxPage* candidate = FDroppedPages[first];
    const int32_t start = ShiftedFirstLogPosition(candidate);
    if (start > next) {  // the new layout has not reached the old page yet
      FDroppedFirstPreviousLineNumber = DroppedPreviousLineNumber(first);
      FDroppedPages.DeleteRange(0, first);
      FDroppedObjectStates.erase(FDroppedObjectStates.begin(), FDroppedObjectStates.begin() + first);
      return false;
    }
    const bool same =
        start == next && candidate->PageIndex() == fresh->PageIndex() &&
        candidate->PageOrdinal() == fresh->PageOrdinal() &&
        candidate->NumSkippedPages() == fresh->NumSkippedPages() && candidate->Bounds() == fresh->Bounds() &&
        candidate->ClientBounds() == fresh->ClientBounds() && !candidate->Areas().Empty() &&
        candidate->Areas().First()->Section() == FPageController->CurrentSection() &&
        (LineNumbersRestartOnEachPage(*FPageController->CurrentSection()) ||
         previous->LastLineNumber() == DroppedPreviousLineNumber(first)) &&
        KeptObjectsRestorable(first) && !KeptFootNotesFrom(first) && !BorderedParagraphStartsAt(next);
    if (same) break;
  }
  FPageController->RemoveLastPage();
  RestoreDroppedPagesFrom(first);
  return true;
}

void TdxDocumentFormattingController::RestoreDroppedPagesFrom(int32_t AFirst) {
  TdxPageCollection& pages = FDocumentLayout->Pages();
  RestoreKeptObjectStates(AFirst);
  const int32_t restoredFrom = pages.Count();
  FDroppedPages.MoveTailTo(AFirst, pages);
  for (int32_t i = restoredFrom; i < pages.Count(); ++i) {
    // The pages show what they showed; their boxes follow the edit when they are next read. The
    // final pass placed lines, highlights and brackets by box and coordinate, and the spelling
    // marks move with the boxes, so the pages stay finished. A frame names its paragraphs, which
    // are few: they move at once.
    pages[i]->OffsetRunIndices(FDroppedRunDelta);
    if (FDroppedParagraphDelta != 0) {
      for (TdxParagraphFrameBox* frame : pages[i]->ParagraphFramesAsLaidOut())
        if (frame->PieceTable() == FPieceTable) frame->OffsetParagraphIndices(FDroppedParagraphDelta);
      // So do the frames that shade and box paragraphs in the columns.
      TdxPageAreaCollection& areas = pages[i]->Areas();
      for (int32_t a = 0; a < areas.Count(); ++a)
        for (int32_t c = 0; c < areas[a]->Columns().Count(); ++c)
          if (TdxParagraphFrameBoxCollection* frames = areas[a]->Columns()[c]->InnerParagraphFrames())
            for (TdxParagraphFrameBox* frame : *frames) frame->OffsetParagraphIndices(FDroppedParagraphDelta);
    }
    pages[i]->SetPageIndex(i);
  }
  FRestoredPageCount = pages.Count() - restoredFrom;
  DropKeptPages();
  RaisePageCountChanged();
  // The controllers continue after the last restored page, in its section.
  TdxSection* section = pages.Last()->Areas().Last()->Section();
  const int32_t sectionIndex = DocumentModel()->Sections()->IndexOf(section);
  if (sectionIndex < 0) TdxRichEditExceptions::RaiseInternalError();
  FPageController->SetCurrentSectionIndex(sectionIndex);
  RestartFormattingFromTheMiddleOfSection();
}

bool TdxDocumentFormattingController::PageHoldsOnlyRows(TdxPage& APage, int32_t AParagraphIndex) const {
  if (APage.Areas().Count() != 1 || APage.Areas()[0]->Columns().Count() != 1) return false;
  if (!APage.FloatingObjects().Empty() || !APage.ForegroundFloatingObjects().Empty() ||
      !APage.BackgroundFloatingObjects().Empty() || !APage.ParagraphFrames().Empty())
    return false;
  if (const TdxFootNotePageAreaList* notes = APage.InnerFootNotes())
    if (!notes->Empty()) return false;
  const TdxPageArea& area = *APage.Areas()[0];
  if (area.Section() == nullptr || area.Section()->LineNumbering()->Step() > 0) return false;
  const TdxColumn& column = *area.Columns()[0];
  // Tables that end before the paragraph stay where they are; one after it is laid out again.
  if (const TdxTableViewInfoCollection* tables = column.InnerTables())
    for (int32_t i = 0; i < tables->Count(); ++i) {
      const TdxTable* table = tables->GetItem(i)->Table();
      if (table == nullptr || table->EndParagraphIndex() >= AParagraphIndex) return false;
    }
  if (const TdxParagraphFrameBoxCollection* frames = column.InnerParagraphFrames())
    if (!frames->Empty()) return false;
  return true;
}

void TdxDocumentFormattingController::DropKeptRows() {
  FKeptRows.clear();
  FKeptRowsPage = TdxRefPtr<TdxPage>();
  FKeptRowsColumn = TdxRefPtr<TdxColumn>();
  FKeptRowsParagraphIndex = -1;
  FKeptRowsPreviousParagraph = nullptr;
  // The edited paragraph's rows stand only in front of the rows after it.
  DropParagraphRows();
}

void TdxDocumentFormattingController::DropParagraphRows() {
  FParagraphRows.clear();
  FParagraphRowsLaterPages.clear();
  FParagraphPages.Clear();
  FParagraphRowsParagraph = nullptr;
  FParagraphRowsPage = TdxRefPtr<TdxPage>();
  FParagraphRowsColumn = TdxRefPtr<TdxColumn>();
  FParagraphRowsLastCompared = nullptr;
}

void TdxDocumentFormattingController::KeepRowsAfterParagraph(int32_t AChangedParagraphIndex,
                                                             int32_t ARunDelta) {
  DropKeptRows();
  TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  if (AChangedParagraphIndex < 0 || AChangedParagraphIndex + 1 >= paragraphs.Count()) return;
  const int32_t next = AChangedParagraphIndex + 1;
  // The layout still counts the runs of before the edit, which lies before the next paragraph.
  const int32_t firstRun = paragraphs.GetItem(next)->FirstRunIndex() - ARunDelta;
  if (firstRun < 0) return;
  const TdxFormatterPosition start(firstRun, 0, 0);
  TdxPageCollection& pages = FDocumentLayout->Pages();
  const int32_t pageIndex = pages.BinarySearchBoxIndex(start);
  if (pageIndex < 0 || pageIndex >= pages.Count()) return;
  TdxPage& page = *pages[pageIndex];
  if (!page.PrimaryFormattingComplete() || !PageHoldsOnlyRows(page, AChangedParagraphIndex)) return;
  TdxColumn* column = page.Areas()[0]->Columns()[0];
  TdxRowCollection& rows = column->Rows();
  const int32_t first = rows.BinarySearchBoxIndex(start);
  // A paragraph that begins the page follows a page end: the kept pages cover that.
  if (first <= 0 || first >= rows.Count()) return;
  const TdxFormatterPosition at = rows[first]->GetFirstFormatterPosition();
  if (at.RunIndex != firstRun || at.Offset != 0) return;
  for (int32_t i = first; i < rows.Count(); ++i) FKeptRows.emplace_back(rows[i]);
  FKeptRowsPage = TdxRefPtr<TdxPage>(&page);
  FKeptRowsColumn = TdxRefPtr<TdxColumn>(column);
  FKeptRowsParagraphIndex = next;
  FKeptRowsPreviousParagraph = rows[first - 1]->Paragraph();
  FKeptRowsPreviousBounds = rows[first - 1]->Bounds();
  FKeptRowsRunDelta = ARunDelta;
}

bool TdxDocumentFormattingController::TryRestoreKeptRows(int32_t AParagraphIndex, int32_t ANewEnd) {
  if (FKeptRows.empty()) return false;
  if (AParagraphIndex != FKeptRowsParagraphIndex) {
    // The layout went past them some other way.
    if (AParagraphIndex > FKeptRowsParagraphIndex) DropKeptRows();
    return false;
  }
  TdxPageCollection& pages = FDocumentLayout->Pages();
  TdxPage* page = pages.Empty() ? nullptr : pages.Last();
  TdxColumn* column = page && page == FKeptRowsPage.Get() && !page->Areas().Empty() &&
                              page->Areas().Count() == 1 && page->Areas()[0]->Columns().Count() == 1
                          ? page->Areas()[0]->Columns()[0]
                          : nullptr;
  const TdxRow* last = column && !column->Rows().Empty() ? column->Rows().Last() : nullptr;
  const TdxTablesController* tables = FRowsController->TablesController();
  const bool same =
      column == FKeptRowsColumn.Get() && last && last->Paragraph() == FKeptRowsPreviousParagraph &&
      last->Bounds() == FKeptRowsPreviousBounds && !(tables && tables->IsInsideTable()) &&
      FRowsController->FrameParagraphIndex() == -1 && PageHoldsOnlyRows(*page, AParagraphIndex - 1) &&
      FPageController->FloatingObjectsLayout()->Items().Empty() &&
      FPageController->FloatingObjectsLayout()->ForegroundItems().Empty() &&
      FPageController->FloatingObjectsLayout()->BackgroundItems().Empty() &&
      FPageController->ParagraphFramesLayout()->Items().Empty() &&
      !BorderedParagraphStartsAt(FPieceTable->Paragraphs()->GetItem(AParagraphIndex)->LogPosition());
  if (!same) {
    DropKeptRows();
    return false;
  }
  TdxRowCollection& rows = column->Rows();
  const int32_t restoredFrom = rows.Count();
  for (const TdxRefPtr<TdxRow>& row : FKeptRows) {
    if (FKeptRowsRunDelta != 0) row->OffsetRunIndices(FKeptRowsRunDelta);
    rows.Add(row.Get());
  }
  DropKeptRows();
  return CompletePageAsItWas(*page, rows, restoredFrom, ANewEnd >= 0 ? ANewEnd : restoredFrom);
}

bool TdxDocumentFormattingController::CompletePageAsItWas(TdxPage& APage, TdxRowCollection& ARows,
                                                          int32_t ARestoredFrom, int32_t ANewEnd) {
  TdxPage* page = &APage;
  TdxRowCollection& rows = ARows;
  const int32_t restoredFrom = ARestoredFrom;
  const TdxDocumentModelPosition end = page->GetLastPosition(FPieceTable);
  const int32_t next = end.LogPosition() + 1;
  // The page ends as it ended: the kept pages that followed it follow it again, or it was the
  // document's last page.
  bool restorable = false;
  if (!FDroppedPages.Empty()) {
    TdxPage* candidate = FDroppedPages[0];
    restorable = ShiftedFirstLogPosition(candidate) == next &&
                 candidate->PageIndex() == page->PageIndex() + 1 && !candidate->Areas().Empty() &&
                 candidate->Areas().First()->Section() == page->Areas().Last()->Section() &&
                 KeptObjectsRestorable(0) && !KeptFootNotesFrom(0) && !BorderedParagraphStartsAt(next);
  } else {
    const int32_t lastParagraph = FPieceTable->Paragraphs()->Count() - 1;
    restorable = end.ParagraphIndex() == lastParagraph &&
                 end.LogPosition() == FPieceTable->Paragraphs()->GetItem(lastParagraph)->EndLogPosition();
  }
  if (!restorable) {
    rows.DeleteRange(restoredFrom, rows.Count() - restoredFrom);
    return false;
  }
  // The rows before the edit's and the kept ones stand as they were finally formatted.
  if (FEditedPageRowCount >= 0 && FEditedPageRowCount <= ANewEnd) {
    FPartlyNewPage = TdxRefPtr<TdxPage>(page);
    FPartlyNewFirstRow = FEditedPageRowCount;
    FPartlyNewEndRow = ANewEnd;
  }
  if (FDroppedPages.Empty()) return true;  // the end of the document completes the page
  OnPageFormattingComplete(page);
  RestoreDroppedPagesFrom(0);
  return true;
}

namespace {

// The width a box of a row was measured with: a row keeps a space's in its least width, as the
// final formatting stretches the spaces of justified rows.
int32_t LaidOutBoxWidth(TdxBox& ABox) {
  if (auto* space = platform::FastCast<IdxSpaceBox>(&ABox)) return space->MinWidth();
  return ABox.Bounds().Width();
}

// A box of a row as laid out stands for the box the paragraph's new measurement made there.
bool SameMeasuredBox(TdxBox& ALaidOut, TdxBox& AMeasured) {
  return typeid(ALaidOut) == typeid(AMeasured) && ALaidOut.StartPos() == AMeasured.StartPos() &&
         ALaidOut.EndPos() == AMeasured.EndPos() && LaidOutBoxWidth(ALaidOut) == AMeasured.Bounds().Width() &&
         ALaidOut.Bounds().Height() == AMeasured.Bounds().Height();
}

bool HoldsSpace(TdxRow& ARow) {
  const TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i)
    if (boxes[i]->IsSpaceBox()) return true;
  return false;
}

}  // namespace

TdxDocumentModelPosition TdxDocumentFormattingController::FindRowRestartPosition(int32_t AParagraphIndex) {
  const TdxDocumentModelPosition start =
      TdxDocumentModelPosition::FromParagraphStart(FPieceTable, AParagraphIndex);
  TdxParagraph* paragraph = FPieceTable->Paragraphs()->GetItem(AParagraphIndex);
  // Rows of lists, frames, cells and bordered paragraphs, rows kept together or hyphenated depend
  // on more than the text before them.
  if (!FPieceTable->IsMain() || paragraph->IsInList() || paragraph->GetMergedFrameProperties() ||
      FPieceTable->GetParagraphTableCell(AParagraphIndex) || TdxParagraphBorders::HasBorders(*paragraph) ||
      paragraph->MergedParagraphFormatting().KeepLinesTogether() ||
      paragraph->MergedParagraphFormatting().KeepWithNext() ||
      DocumentModel()->DocumentProperties()->HyphenateDocument())
    return start;
  // A hidden mark joins a paragraph to the next in the layout: the rows of the two are laid out as
  // one, and neither paragraph's own boxes show them.
  TdxVisibleTextFilterBase& filter = *FPieceTable->VisibleTextFilter();
  if (!filter.IsRunVisible(paragraph->LastRunIndex()) ||
      (AParagraphIndex > 0 &&
       !filter.IsRunVisible(FPieceTable->Paragraphs()->GetItem(AParagraphIndex - 1)->LastRunIndex())))
    return start;
  paragraph->MergedParagraphFormatting();  // the edit may have reset what the paragraph merged
  const int32_t formatting = paragraph->MergedParagraphFormattingCacheIndex();
  if (formatting < 0) return start;
  TdxSimpleParagraphBoxCollection& boxes = paragraph->BoxCollection();
  if (!boxes.IsValid()) {
    if (FDocumentLayout->Measurer() == nullptr) return start;  // a layout made by hand
    auto iterator = std::make_unique<TdxParagraphCharacterIterator>(paragraph, FPieceTable,
                                                                    FPieceTable->VisibleTextFilter());
    if (paragraph->LastRunIndex() < iterator->RunIndex()) return start;
    TdxParagraphCharacterFormatter formatter(FPieceTable, FDocumentLayout->Measurer());
    formatter.SetMeasuredParagraphs(FMeasuredParagraphs.get());
    formatter.Format(std::move(iterator));
    boxes.SetParagraphStartRunIndex(paragraph->FirstRunIndex());
  }
  if (boxes.ContainsFloatingObjectAnchorBox() || boxes.Count() == 0) return start;
  // The paragraph's first run is before the edit: the layout's rows still name it as they did.
  const TdxFormatterPosition first(paragraph->FirstRunIndex(), 0, 0);
  TdxPageCollection& pages = FDocumentLayout->Pages();
  int32_t pageIndex = pages.BinarySearchBoxIndex(first);
  if (pageIndex < 0 || pageIndex >= pages.Count()) return start;
  // The paragraph's rows that show what it measures now, in order, each with the column it is in;
  // then the rows from the first that does not to the paragraph's end, each with its column and
  // the index its first box had among the boxes the rows were laid out from.
  std::vector<std::pair<TdxRow*, TdxColumn*>> alike;
  struct TLaterRow {
    TdxRow* Row;
    TdxColumn* Column;
    int32_t FirstBox;
    TdxPage* Page;
  };
  std::vector<TdxPage*> alikePages;
  std::vector<TLaterRow> later;
  int32_t next = 0;          // the measured box the next laid-out box stands for
  int32_t laidOutBoxes = 0;  // the boxes of the rows walked so far
  bool differs = false;
  bool laterComplete = true;  // the later rows reach the paragraph's end on pages of rows alone
  bool endsPage = true;       // the paragraph's last row is its column's last
  bool started = false;
  for (; pageIndex < pages.Count(); ++pageIndex) {
    TdxPage& page = *pages[pageIndex];
    if (started) {
      // A page that begins with another paragraph follows the paragraph's last row.
      const TdxPageAreaCollection& areas = page.Areas();
      const TdxRowCollection* rows =
          !areas.Empty() && !areas[0]->Columns().Empty() ? &areas[0]->Columns()[0]->Rows() : nullptr;
      if (rows && !rows->Empty() && (*rows)[0]->Paragraph() != paragraph) break;
    }
    started = true;
    if (!page.PrimaryFormattingComplete() || !PageHoldsOnlyRows(page, AParagraphIndex)) {
      if (!differs) return start;
      laterComplete = false;
      break;
    }
    TdxColumn* column = page.Areas()[0]->Columns()[0];
    TdxRowCollection& rows = column->Rows();
    int32_t index = 0;
    if (alike.empty() && !differs) {
      index = rows.BinarySearchBoxIndex(first);
      if (index < 0 || index >= rows.Count() || rows[index]->GetFirstFormatterPosition() != first)
        return start;
    }
    for (; index < rows.Count(); ++index) {
      TdxRow& row = *rows[index];
      if (row.Paragraph() != paragraph) break;
      const TdxBoxCollection& laidOut = row.Boxes();
      if (!differs) {
        bool same = row.ParagraphFormattingIndex() == formatting && row.NumberingListBox() == nullptr;
        for (int32_t b = 0; same && b < laidOut.Count(); ++b, ++next) {
          same = next < boxes.Count() && SameMeasuredBox(*laidOut[b], *boxes.GetItem(next));
        }
        if (same) {
          alike.emplace_back(&row, column);
          alikePages.push_back(&page);
          laidOutBoxes += laidOut.Count();
          continue;
        }
        differs = true;
      }
      later.push_back({&row, column, laidOutBoxes, &page});
      laidOutBoxes += laidOut.Count();
    }
    if (index < rows.Count()) {  // the paragraph ended on this page
      endsPage = false;
      break;
    }
  }
  // Every row alike: the edit changed what comes after the rows (or what they do not show).
  if (!differs) return start;
  // The paragraph's rows from the row the layout goes on from are kept aside, to stand again
  // once a row laid out anew ends as one of them ended: on that row's page, and on the pages
  // after it that the paragraph reaches.
  const auto keep = [&](size_t AFrom) {
    if (!laterComplete) return;
    TdxPage* edited = AFrom < alike.size() ? alikePages[AFrom] : later.front().Page;
    const auto add = [&](TdxRow* ARow, int32_t AFirstBox, TdxPage* APage) {
      if (APage != edited &&
          (FParagraphRowsLaterPages.empty() || FParagraphRowsLaterPages.back().Get() != APage))
        FParagraphRowsLaterPages.emplace_back(APage);
      FParagraphRows.push_back(
          {TdxRefPtr<TdxRow>(ARow), AFirstBox, static_cast<int32_t>(FParagraphRowsLaterPages.size())});
    };
    int32_t firstBox = 0;
    for (size_t i = 0; i < AFrom; ++i) firstBox += alike[i].first->Boxes().Count();
    for (size_t i = AFrom; i < alike.size(); ++i) {
      add(alike[i].first, firstBox, alikePages[i]);
      firstBox += alike[i].first->Boxes().Count();
    }
    for (const TLaterRow& row : later) add(row.Row, row.FirstBox, row.Page);
    FParagraphRowsParagraph = paragraph;
    FParagraphRowsColumn =
        TdxRefPtr<TdxColumn>(AFrom < alike.size() ? alike[AFrom].second : later.front().Column);
    FParagraphRowsPage = TdxRefPtr<TdxPage>(edited);
    FParagraphRowsBoxDelta = boxes.Count() - laidOutBoxes;
    FParagraphRowsLastCompared = nullptr;
    FParagraphRowsEndPage = endsPage;
  };
  FParagraphRows.clear();
  // The row before the changed one may take up a word of it.
  for (size_t i = alike.size() >= 2 ? alike.size() - 1 : 0; i >= 1; --i) {
    if (alike[i - 1].second != alike[i].second) break;  // no row above it on its page
    if (!HoldsSpace(*alike[i].first)) continue;
    const TdxFormatterPosition from = alike[i].first->GetFirstFormatterPosition();
    if (from.RunIndex < 0 || from.RunIndex >= FPieceTable->Runs()->Count()) break;
    const int32_t logPosition =
        TdxDocumentModelPosition::FromRunStart(FPieceTable, from.RunIndex).LogPosition() + from.Offset;
    if (logPosition <= start.LogPosition()) break;
    keep(i);
    return TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, logPosition);
  }
  keep(0);  // laid out from its start, the paragraph may still end as it ended
  return start;
}

namespace {

// The flags a row gets from the runs of the boxes it holds; the others come from its place in
// the paragraph.
constexpr TdxRowProcessingFlag RunRowProcessingFlags[] = {
    TdxRowProcessingFlag::ProcessCharacterLines, TdxRowProcessingFlag::ProcessHiddenText,
    TdxRowProcessingFlag::ProcessTextHighlight, TdxRowProcessingFlag::ProcessSpecialTextBoxes,
    TdxRowProcessingFlag::ProcessLayoutDependentText};

int32_t BoxLength(const TdxBox& ABox) {
  const TdxFormatterPosition start = ABox.StartPos();
  const TdxFormatterPosition end = ABox.EndPos();
  return end.RunIndex == start.RunIndex ? end.Offset - start.Offset : -1;
}

// A box of a kept row stands for the paragraph's new box: of its kind, as long, measured as wide
// and as high, and, for a tab, as a new layout would make it there.
bool SameLaidOutBox(TdxBox& AOld, TdxBox& ANew, int32_t ANewWidth) {
  if (typeid(AOld) != typeid(ANew) || LaidOutBoxWidth(AOld) != ANewWidth ||
      AOld.Bounds().Height() != ANew.Bounds().Height())
    return false;
  const int32_t length = BoxLength(AOld);
  return length >= 0 && length == BoxLength(ANew);
}

// What the final formatting or the rows controller gave a row that names positions of the text
// and that the row would keep unchanged when its boxes move: none of it, but the squiggles.
bool HoldsPositionedDecorations(const TdxRow& ARow) {
  const auto* extended = static_cast<const TdxRowExtendedBoxes*>(ARow.InnerExtendedBoxes());
  if (extended == nullptr) return false;
  const auto any = [](const auto* ACollection) { return ACollection != nullptr && ACollection->Count() > 0; };
  return any(extended->InnerSpecialTextBoxes()) || any(extended->InnerBoxRanges()) ||
         any(extended->InnerHiddenTextBoxes()) || any(extended->InnerBookmarkBoxes()) ||
         any(extended->InnerCommentBoxes()) || any(extended->InnerRangePermissionBoxes()) ||
         any(extended->InnerFieldHighlightAreas()) || any(extended->InnerCommentHighlightAreas()) ||
         any(extended->InnerRangePermissionHighlightAreas());
}

// The position AOld's box at AIndex of the row shows, as the box that takes its place shows it.
bool MovePosition(const TdxRow& ARow, const TdxBoxCollection& ANew, int32_t ANewFirst,
                  TdxFormatterPosition& APosition) {
  const TdxBoxCollection& boxes = ARow.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    const TdxFormatterPosition start = boxes[i]->StartPos();
    const TdxFormatterPosition end = boxes[i]->EndPos();
    if (start.RunIndex != APosition.RunIndex || APosition.Offset < start.Offset ||
        APosition.Offset > end.Offset)
      continue;
    const TdxFormatterPosition moved = ANew[ANewFirst + i]->StartPos();
    APosition = TdxFormatterPosition(moved.RunIndex, moved.Offset + APosition.Offset - start.Offset,
                                     APosition.BoxIndex);
    return true;
  }
  return false;
}

}  // namespace

bool TdxDocumentFormattingController::KeptParagraphRowsTakeOver(TdxRow& ANew, size_t AOld,
                                                                int32_t AFirstBox) const {
  TdxRow& old = *FParagraphRows[AOld].Row;
  // The row ends where the kept one ended, at its place, as high, and shows the same boxes.
  if (old.Paragraph() != ANew.Paragraph() || old.Bounds() != ANew.Bounds() ||
      old.SpacingBefore() != ANew.SpacingBefore() || old.TextOffset() != ANew.TextOffset() ||
      old.LineNumber() != ANew.LineNumber() || old.ProcessingFlags() != ANew.ProcessingFlags() ||
      old.LastParagraphRowOriginalHeight() != ANew.LastParagraphRowOriginalHeight() ||
      old.ParagraphFormattingIndex() != ANew.ParagraphFormattingIndex() ||
      old.NumberingListBox() != nullptr || ANew.NumberingListBox() != nullptr ||
      old.Boxes().Count() != ANew.Boxes().Count())
    return false;
  for (int32_t i = 0; i < old.Boxes().Count(); ++i) {
    TdxBox& before = *old.Boxes()[i];
    TdxBox& now = *ANew.Boxes()[i];
    if (!SameLaidOutBox(before, now, LaidOutBoxWidth(now))) return false;
    if (auto* tab = platform::FastCast<TdxTabSpaceBox>(&before)) {
      auto* newTab = platform::FastCast<TdxTabSpaceBox>(&now);
      if (!newTab || !(tab->TabInfo() == newTab->TabInfo()) || tab->LeaderCount() != newTab->LeaderCount())
        return false;
    }
  }
  // The paragraph's boxes after it are those the kept rows after it show, to its end.
  const TdxBoxCollection& boxes = FParagraphRowsParagraph->BoxCollection().InnerCollection();
  int32_t next = AFirstBox + ANew.Boxes().Count();
  for (size_t r = AOld + 1; r < FParagraphRows.size(); ++r) {
    TdxRow& row = *FParagraphRows[r].Row;
    if (FParagraphRows[r].FirstBox + FParagraphRowsBoxDelta != next || row.NumberingListBox() != nullptr ||
        row.ParagraphFormattingIndex() != old.ParagraphFormattingIndex() || HoldsPositionedDecorations(row))
      return false;
    TdxRowProcessingFlags flags = row.ProcessingFlags();
    for (TdxRowProcessingFlag flag : RunRowProcessingFlags) flags.Exclude(flag);
    const TdxBoxCollection& laidOut = row.Boxes();
    if (next + laidOut.Count() > boxes.Count()) return false;
    for (int32_t i = 0; i < laidOut.Count(); ++i) {
      TdxBox& now = *boxes[next + i];
      if (!SameLaidOutBox(*laidOut[i], now, now.Bounds().Width())) return false;
      if (auto* run = platform::FastCast<TdxTextRunBase>(now.GetRun(FPieceTable)))
        flags += run->RowProcessingFlags();
    }
    // A run the edit gave underlines, highlight or hidden text marks the rows it shows.
    if (flags != row.ProcessingFlags()) return false;
    // The squiggles name positions: each must fall in a box of the row.
    if (const TdxErrorBoxCollection* errors =
            row.InnerExtendedBoxes() ? row.InnerExtendedBoxes()->InnerErrors() : nullptr)
      for (int32_t e = 0; e < errors->Count(); ++e) {
        TdxFormatterPosition start = errors->GetItem(e)->StartPos();
        TdxFormatterPosition end = errors->GetItem(e)->EndPos();
        if (!MovePosition(row, boxes, next, start) || !MovePosition(row, boxes, next, end)) return false;
      }
    next += laidOut.Count();
  }
  return next == boxes.Count();
}

namespace {

// The row shows the paragraph's boxes from AFirst on in place of its own, each placed as the one it
// replaces was (by the rows controller, or by the final formatting), its squiggles moved with them.
void ShowNewBoxes(TdxRow& ARow, const TdxBoxCollection& ABoxes, int32_t AFirst) {
  TdxRow& row = ARow;
  const TdxBoxCollection& boxes = ABoxes;
  const int32_t first = AFirst;
  {
    if (TdxSimpleRowExtendedBoxes* extended = row.InnerExtendedBoxes())
      if (TdxErrorBoxCollection* errors = extended->InnerErrors())
        for (int32_t e = 0; e < errors->Count(); ++e) {
          TdxErrorBox* error = errors->GetItem(e);
          TdxFormatterPosition start = error->StartPos();
          TdxFormatterPosition end = error->EndPos();
          MovePosition(row, boxes, first, start);
          MovePosition(row, boxes, first, end);
          error->SetStartPos(start);
          error->SetEndPos(end);
        }
    TdxBoxCollection& laidOut = row.Boxes();
    for (int32_t i = 0; i < laidOut.Count(); ++i) {
      TdxBox* old = laidOut[i];
      TdxBox* now = boxes[first + i];
      // Placed as the old box was: the rows controller's bounds, or the final formatting's.
      if (auto* space = platform::FastCast<IdxSpaceBox>(now)) space->SetMinWidth(LaidOutBoxWidth(*old));
      if (auto* tab = platform::FastCast<TdxTabSpaceBox>(now)) {
        const auto* oldTab = static_cast<const TdxTabSpaceBox*>(old);
        tab->SetTabInfo(oldTab->TabInfo());
        tab->SetLeaderCount(oldTab->LeaderCount());
      }
      now->SetBounds(old->Bounds());
      laidOut.SetItem(i, now);
    }
  }
}

}  // namespace

void TdxDocumentFormattingController::PutBackParagraphRows(size_t AOld, TdxRowCollection& ARows) {
  const TdxBoxCollection& boxes = FParagraphRowsParagraph->BoxCollection().InnerCollection();
  for (size_t r = AOld; r < FParagraphRows.size() && FParagraphRows[r].Page == 0; ++r) {
    TdxRow& row = *FParagraphRows[r].Row;
    ShowNewBoxes(row, boxes, FParagraphRows[r].FirstBox + FParagraphRowsBoxDelta);
    ARows.Add(&row);
  }
}

bool TdxDocumentFormattingController::ParagraphPagesRestorable(TdxPage& AEditedPage) const {
  for (int32_t i = 0; i < FParagraphPages.Count(); ++i) {
    TdxPage* page = FParagraphPages[i];
    if (page->PageIndex() != AEditedPage.PageIndex() + 1 + i || page->Areas().Count() != 1 ||
        page->Areas()[0]->Columns().Count() != 1 ||
        page->Areas()[0]->Section() != AEditedPage.Areas().Last()->Section())
      return false;
  }
  // Where the last of them ends in the model as it is now.
  TdxPage& last = *FParagraphPages.Last();
  const TdxRowCollection& rows = last.Areas()[0]->Columns()[0]->Rows();
  if (rows.Empty()) return false;
  int32_t end = 0;
  if (rows.Last() == FParagraphRows.back().Row.Get()) {
    end = FParagraphRowsParagraph->EndLogPosition();
  } else {
    const TdxFormatterPosition at = rows.Last()->GetLastFormatterPosition();
    const int64_t run = static_cast<int64_t>(at.RunIndex) + FDroppedRunDelta;
    if (run < 0 || run >= FPieceTable->Runs()->Count()) return false;
    const auto runIndex = static_cast<int32_t>(run);
    if (at.Offset < 0 || at.Offset >= FPieceTable->Runs()->GetItem(runIndex)->Length()) return false;
    end = TdxDocumentModelPosition::FromRunStart(FPieceTable, runIndex).LogPosition() + at.Offset;
  }
  const int32_t next = end + 1;
  if (FDroppedPages.Empty()) {
    const int32_t lastParagraph = FPieceTable->Paragraphs()->Count() - 1;
    return end == FPieceTable->Paragraphs()->GetItem(lastParagraph)->EndLogPosition();
  }
  TdxPage* candidate = FDroppedPages[0];
  return ShiftedFirstLogPosition(candidate) == next && candidate->PageIndex() == last.PageIndex() + 1 &&
         !candidate->Areas().Empty() &&
         candidate->Areas().First()->Section() == last.Areas().Last()->Section() &&
         KeptObjectsRestorable(0) && !KeptFootNotesFrom(0) && !BorderedParagraphStartsAt(next);
}

bool TdxDocumentFormattingController::TryRestoreParagraphRows() {
  if (FParagraphRows.empty()) return false;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  TdxColumn* column = FParagraphRowsColumn.Get();
  // The layout went on to another page: the kept rows are all on the edited one.
  if (pages.Empty() || pages.Last() != FParagraphRowsPage.Get() ||
      FRowsController->CurrentColumn() != column) {
    DropParagraphRows();
    return false;
  }
  TdxRowCollection& rows = column->Rows();
  if (rows.Empty() || rows.Last() == FParagraphRowsLastCompared) return false;
  TdxRow& row = *rows.Last();
  FParagraphRowsLastCompared = &row;
  TdxParagraph* paragraph = FParagraphRowsParagraph;
  TdxSimpleParagraphBoxCollection& collection = paragraph->BoxCollection();
  if (row.Paragraph() != paragraph || row.Boxes().Empty() || !collection.IsValid()) return false;
  // The row shows the paragraph's new boxes from one on.
  const TdxBoxCollection& boxes = collection.InnerCollection();
  const int32_t first = boxes.BinarySearchBoxIndex(row.Boxes()[0]->StartPos());
  if (first < 0 || first + row.Boxes().Count() > boxes.Count()) return false;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    if (boxes[first + i] != row.Boxes()[i]) return false;
  const auto old = std::lower_bound(
      FParagraphRows.begin(), FParagraphRows.end(), first - FParagraphRowsBoxDelta,
      [](const TdxKeptParagraphRow& ARow, int32_t AFirstBox) { return ARow.FirstBox < AFirstBox; });
  // The paragraph's last row is laid out whole only once it ends: TryRestoreKeptRows meets it.
  if (old == FParagraphRows.end() || old->FirstBox != first - FParagraphRowsBoxDelta || old->Page != 0 ||
      old + 1 == FParagraphRows.end())
    return false;
  const size_t index = static_cast<size_t>(old - FParagraphRows.begin());
  if (!KeptParagraphRowsTakeOver(row, index, first)) return false;
  if (!FParagraphPages.Empty()) {
    // The paragraph goes on to the pages kept after the edited one, which end as they ended.
    TdxPage& edited = *pages.Last();
    if (!ParagraphPagesRestorable(edited)) {
      DropParagraphRows();
      return false;
    }
    const int32_t restoredFrom = rows.Count();
    PutBackParagraphRows(index + 1, rows);
    if (FEditedPageRowCount >= 0 && FEditedPageRowCount <= restoredFrom) {
      FPartlyNewPage = TdxRefPtr<TdxPage>(&edited);
      FPartlyNewFirstRow = FEditedPageRowCount;
      FPartlyNewEndRow = restoredFrom;
    }
    // The restore forgets what was kept: the rows on the later pages are taken first.
    std::vector<TdxKeptParagraphRow> later;
    for (size_t r = index + 1; r < FParagraphRows.size(); ++r)
      if (FParagraphRows[r].Page > 0) later.push_back(FParagraphRows[r]);
    const int32_t delta = FParagraphRowsBoxDelta;
    const std::vector<TdxRefPtr<TdxPage>> laterPages = FParagraphRowsLaterPages;
    TdxPageCollection kept;
    FDroppedPages.MoveTailTo(0, kept);
    FParagraphPages.MoveTailTo(0, FDroppedPages);
    kept.MoveTailTo(0, FDroppedPages);
    FDroppedObjectStates.insert(FDroppedObjectStates.begin(),
                                static_cast<size_t>(FDroppedPages.Count()) - FDroppedObjectStates.size(), {});
    DropKeptRows();
    OnPageFormattingComplete(&edited);
    RestoreDroppedPagesFrom(0);
    // The pages moved their rows' boxes by the runs the edit added: the paragraph's rows show its
    // new boxes instead, which are where they are.
    for (const TdxRefPtr<TdxPage>& page : laterPages) page->Areas();  // the shift applied first
    const TdxBoxCollection& boxes = paragraph->BoxCollection().InnerCollection();
    for (const TdxKeptParagraphRow& row : later) ShowNewBoxes(*row.Row, boxes, row.FirstBox + delta);
    ++FParagraphRowRestoreCount;
    return true;
  }
  // What follows the paragraph on its page, or the page after it, must stand again too.
  const int32_t next = paragraph->Index() + 1;
  const bool keptRowsFollow = !FKeptRows.empty() && FKeptRowsParagraphIndex == next &&
                              FKeptRowsPage.Get() == FParagraphRowsPage.Get();
  const bool pageEnds = FKeptRows.empty() && FParagraphRowsEndPage;
  if (!keptRowsFollow && !pageEnds) {
    DropParagraphRows();
    return false;
  }
  // The new row stays (it is finally formatted with the rows laid out before it); the kept rows
  // after its kept twin follow it.
  const int32_t restoredFrom = rows.Count();
  PutBackParagraphRows(index + 1, rows);
  DropParagraphRows();
  const bool complete = keptRowsFollow ? TryRestoreKeptRows(next, restoredFrom)
                                       : CompletePageAsItWas(*pages.Last(), rows, restoredFrom, restoredFrom);
  if (!complete) {
    // The layout goes on after the row it laid out, as it would have without the kept rows; the
    // boxes they took are placed when the layout reaches them.
    if (rows.Count() > restoredFrom) rows.DeleteRange(restoredFrom, rows.Count() - restoredFrom);
    return false;
  }
  ++FParagraphRowRestoreCount;
  return true;
}

TdxPage* TdxDocumentFormattingController::TakePartlyNewPage(int32_t& AFirstRow, int32_t& AEndRow) {
  TdxPage* page = FPartlyNewPage.Get();
  AFirstRow = FPartlyNewFirstRow;
  AEndRow = FPartlyNewEndRow;
  FPartlyNewPage = TdxRefPtr<TdxPage>();
  return page;
}
