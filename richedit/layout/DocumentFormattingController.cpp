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
      FDroppedPages(APieceTable),
      FParagraphRows(APieceTable),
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
    if (TdxPage* last = FPageController->LastPage())
      FDroppedPages.SetFirstPreviousLineNumber(last->LastLineNumber());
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
  MoveBackToRestartPosition(AFrom, AKeepFloatingObjects);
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
  const bool fromRow = MoveToRowRestart(AFrom, rowRestartParagraph);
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
  const TdxDocumentModelPosition result = CleanupEmptyBoxes(AFrom);
  if (TdxPage* page = FPageController->LastPage()) return RestartOnLastPage(*page, result, AFrom, cleared);
  Reset(AKeepFloatingObjects);
  AFrom = TdxDocumentModelPosition::FromParagraphStart(FPieceTable, 0);
  return AFrom;
}

void TdxDocumentFormattingController::MoveBackToRestartPosition(TdxDocumentModelPosition& AFrom,
                                                                bool AKeepFloatingObjects) {
  AFrom = EnsurePositionVisible(AFrom);
  AFrom = MoveBeforeJoinedBorders(AFrom);
  // A table is laid out from its start only: an edit inside one lays out its outermost table again.
  AFrom = EnsureTopLevelParagraph(AFrom);
  AFrom = EnsureTopLevelParagraph(MoveToPageOfTrailingFrame(AFrom));
  if (AKeepFloatingObjects) return;
  // Moving back to where a page's paragraph starts can clear objects of the page before, which
  // restarts placed there in turn: go back until the text laid out before the start depends on
  // no object cleared, so that the objects are placed again as a fresh layout places them.
  for (;;) {
    const TdxDocumentModelPosition moved = EnsureTopLevelParagraph(MoveBeforeObjectsPlacedByRestart(AFrom));
    if (moved.LogPosition() >= AFrom.LogPosition()) break;
    AFrom = moved;
  }
}

bool TdxDocumentFormattingController::MoveToRowRestart(TdxDocumentModelPosition& AFrom,
                                                       int32_t ARowRestartParagraph) {
  // An edit inside one paragraph keeps the paragraph's rows above the one it changed.
  if (ARowRestartParagraph < 0 || ARowRestartParagraph != AFrom.ParagraphIndex() ||
      ARowRestartParagraph >= FPieceTable->Paragraphs()->Count())
    return false;
  const TdxDocumentModelPosition row = FindRowRestartPosition(ARowRestartParagraph);
  const bool fromRow =
      row.LogPosition() > FPieceTable->Paragraphs()->GetItem(ARowRestartParagraph)->LogPosition();
  if (fromRow) AFrom = row;
  return fromRow;
}

TdxDocumentModelPosition TdxDocumentFormattingController::RestartOnLastPage(
    TdxPage& APage, const TdxDocumentModelPosition& ACleanedUp, const TdxDocumentModelPosition& AFrom,
    TdxClearInvalidatedContentResult ACleared) {
  TdxDocumentModelPosition result = ACleanedUp;
  if (APage.SecondaryFormattingComplete() && APage.Areas().Count() == 1 &&
      APage.Areas()[0]->Columns().Count() == 1)
    FEditedPageRowCount = APage.Areas()[0]->Columns()[0]->Rows().Count();
  APage.SetPrimaryFormattingComplete(false);
  APage.SetSecondaryFormattingComplete(false);
  APage.SetCheckSpellingComplete(false);
  const TdxDocumentModelPosition first = APage.GetFirstPosition(FPieceTable);
  if (result.LogPosition() >= first.LogPosition()) result = first;  // the whole last page is redone
  // The rows before AFrom keep their note numbers; a reference laid out again finds its own.
  FDocumentLayout->Counters().ResetFrom(std::max(result.LogPosition(), AFrom.LogPosition()));
  ApplyNoteStartingNumbers();
  if (ACleared == TdxClearInvalidatedContentResult::RestartFromTheStartOfSection)
    RestartFormattingFromTheStartOfSection();
  else
    RestartFormattingFromTheMiddleOfSection();
  return result;
}

void TdxDocumentFormattingController::ResetFromTheStartOfRowAtCurrentPage(
    const TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects, bool AForceRestart) {
  FEditedPageRowCount = -1;  // rows of the edited page before the edit may go now
  FParagraphRows.Clear();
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
}

void TdxDocumentFormattingController::DropKeptRows() {
  FKeptRows.Clear();
  // The edited paragraph's rows stand only in front of the rows after it.
  FParagraphRows.Clear();
}

TdxDocumentModelPosition TdxDocumentFormattingController::ResetFrom(
    TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects,
    const TdxDocumentModelPosition& AReportedChangeEnd) {
  const TdxDocumentModelPosition changeEnd = NarrowChangeEnd(AFrom, AReportedChangeEnd);
  // An edit before the layout met the pages an earlier edit kept aside (a key typed before the
  // page of the last one was laid out again) keeps them too.
  TdxDroppedPages carried(FPieceTable);
  const bool carry = FDroppedPages.CarryTo(carried);
  DropKeptPages();
  FRestoredPageCount = 0;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  const bool finished = !pages.Empty() && pages.Last()->PrimaryFormattingComplete();
  // Only a finished layout can be completed by its old tail, and only when the model still has
  // the runs the tail refers to once shifted; a layout under way is completed by the pages it
  // still keeps.
  const bool complete = !pages.Empty() && (finished || carry);
  if (!pages.Empty() && !finished) MoveBackToLayoutUnderWay(AFrom);
  const int32_t runDelta = FPieceTable->Runs()->Count() - FLayoutRunCount;
  const int32_t paragraphDelta = FPieceTable->Paragraphs()->Count() - FLayoutParagraphCount;
  if (complete) FPageController->SetDroppedPagesReceiver(&FDroppedPages.Pages());
  // A finished layout keeps the rest of the edited page too: an edit that changes no line break
  // after its paragraph lays out that paragraph alone.
  if (finished && !carry) KeepRowsOfEditedPage(AFrom, changeEnd, runDelta, paragraphDelta);
  const TdxDocumentModelPosition result = ResetFromCoreDroppingPages(AFrom, AKeepFloatingObjects);
  FDroppedPages.KeepFinished(runDelta, paragraphDelta);
  // The pages laid out since the earlier edit lead up to the page still under way, not to the
  // carried ones (else those would have come back already): they go, and the carried pages are
  // the ones kept.
  if (carry) FDroppedPages.ReplaceBy(carried);
  KeepPagesOfParagraphRows();
  FDroppedPages.DropChanged(ChangedRangeEnd(changeEnd));
  RememberLayoutExtent();
  return result;
}

void TdxDocumentFormattingController::MoveBackToLayoutUnderWay(TdxDocumentModelPosition& AFrom) const {
  // An edit the layout under way has not reached yet (one in the pages kept aside): the layout
  // goes on from the paragraph it is in, never from the edit, which would pass over the text
  // between the two.
  TdxPageCollection& pages = FDocumentLayout->Pages();
  for (int32_t i = pages.Count() - 1; i >= 0; --i) {
    if (pages[i]->IsEmpty()) continue;
    // The boxes name their runs as they were before the edit: only a layout that stopped short
    // of the edit's run (or of its offset in that run) names text that is still there. One that
    // reached the edit goes on from where it is; its boxes may name runs the edit took away.
    const TdxFormatterPosition laidOut = pages[i]->GetLastFormatterPosition();
    if (laidOut.RunIndex > AFrom.RunIndex() ||
        (laidOut.RunIndex == AFrom.RunIndex() && laidOut.Offset >= AFrom.GetRunOffset()))
      return;
    const TdxDocumentModelPosition last = pages[i]->GetLastPosition(FPieceTable);
    // Right after the last position laid out nothing lies between the two.
    if (AFrom.LogPosition() > last.LogPosition() + 1)
      AFrom = TdxDocumentModelPosition::FromParagraphStart(FPieceTable, last.ParagraphIndex());
    return;
  }
}

void TdxDocumentFormattingController::KeepRowsOfEditedPage(const TdxDocumentModelPosition& AFrom,
                                                           const TdxDocumentModelPosition& AChangeEnd,
                                                           int32_t ARunDelta, int32_t AParagraphDelta) {
  DropKeptRows();
  FKeptRows.Keep(FDocumentLayout->Pages(), *FPieceTable->Paragraphs(), AChangeEnd.ParagraphIndex(),
                 ARunDelta);
  // The change may reach later paragraphs (an insertion reports the next one too): the rows of
  // its first paragraph before it stand still all the same.
  if (AParagraphDelta == 0) FRowRestartParagraphIndex = AFrom.ParagraphIndex();
}

TdxDocumentModelPosition TdxDocumentFormattingController::ResetFromCoreDroppingPages(
    TdxDocumentModelPosition& AFrom, bool AKeepFloatingObjects) {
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
  return result;
}

void TdxDocumentFormattingController::KeepPagesOfParagraphRows() {
  // The kept pages that the rows of a paragraph laid out from one of its rows reach: they begin
  // inside the paragraph, and stand again only with the rest of its rows.
  const std::vector<TdxRefPtr<TdxPage>>& later = FParagraphRows.LaterPages();
  if (later.empty()) return;
  if (FDroppedPages.StartWith(later))
    FDroppedPages.MoveFirstTo(static_cast<int32_t>(later.size()), FParagraphRows.Pages());
  else
    FParagraphRows.Clear();
}

int32_t TdxDocumentFormattingController::ChangedRangeEnd(const TdxDocumentModelPosition& AChangeEnd) const {
  // A kept page that begins inside the changed range shows text that changed; one that begins
  // later in the paragraph of its end shows characters of a run the edit shortened or lengthened,
  // by their old offsets.
  int32_t changedEnd = AChangeEnd.LogPosition();
  if (AChangeEnd.ParagraphIndex() >= 0 && AChangeEnd.ParagraphIndex() < FPieceTable->Paragraphs()->Count())
    changedEnd = std::max(changedEnd,
                          FPieceTable->Paragraphs()->GetItem(AChangeEnd.ParagraphIndex())->EndLogPosition());
  return changedEnd;
}

namespace DocumentFormattingControllerDetail {

// A page numbers its rows from the start again: the rows before it do not count.
bool LineNumbersRestartOnEachPage(const TdxSection& ASection) {
  return ASection.LineNumbering()->NumberingRestartType() == TdxRichEditLineNumberingRestart::NewPage;
}

}  // namespace DocumentFormattingControllerDetail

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
  TdxPageCollection& pages = FDocumentLayout->Pages();
  if (FDroppedPages.Empty() || pages.Count() < 2) return false;
  // Inside a table the page parts of the table are linked: the layout meets old pages only
  // outside tables.
  if (FRowsController->TablesController()->IsInsideTable()) return false;
  TdxPage* fresh = pages.Last();
  if (fresh->Areas().Count() != 1 || !fresh->IsEmpty()) return false;
  TdxPage* previous = pages[pages.Count() - 2];
  const int32_t next = NextLogPositionAfter(*previous);
  // The kept pages the layout went past, or meets in another state, cannot come back.
  for (int32_t first = 0; first < FDroppedPages.Count(); ++first) {
    const int32_t start = FDroppedPages.ShiftedFirstLogPosition(FDroppedPages[first]);
    if (start > next) {  // the new layout has not reached the old page yet
      FDroppedPages.DropFirst(first);
      return false;
    }
    if (start == next && KeptPageReplaces(first, *fresh, *previous, next)) {
      FPageController->RemoveLastPage();
      RestoreDroppedPagesFrom(first);
      return true;
    }
  }
  DropKeptPages();
  return false;
}

int32_t TdxDocumentFormattingController::NextLogPositionAfter(TdxPage& APage) const {
  int32_t next = APage.GetLastPosition(FPieceTable).LogPosition() + 1;
  // The anchors of floating objects lay out no box in a row: a page that begins with some shows
  // the text after them first.
  const TdxDocumentModelPosition at = TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, next);
  if (at.LogPosition() == at.RunStartLogPosition())
    for (int32_t run = at.RunIndex(); run >= 0 && run < FPieceTable->Runs()->Count(); ++run) {
      const TdxRunBase* item = FPieceTable->Runs()->GetItem(run);
      if (!dynamic_cast<const TdxFloatingObjectAnchorRun*>(item)) break;
      next += item->Length();
    }
  return next;
}

bool TdxDocumentFormattingController::KeptPageReplaces(int32_t AIndex, TdxPage& AFresh, TdxPage& APrevious,
                                                       int32_t ANext) const {
  using DocumentFormattingControllerDetail::LineNumbersRestartOnEachPage;
  TdxPage* candidate = FDroppedPages[AIndex];
  return candidate->PageIndex() == AFresh.PageIndex() && candidate->PageOrdinal() == AFresh.PageOrdinal() &&
         candidate->NumSkippedPages() == AFresh.NumSkippedPages() && candidate->Bounds() == AFresh.Bounds() &&
         candidate->ClientBounds() == AFresh.ClientBounds() && !candidate->Areas().Empty() &&
         candidate->Areas().First()->Section() == FPageController->CurrentSection() &&
         (LineNumbersRestartOnEachPage(*FPageController->CurrentSection()) ||
          APrevious.LastLineNumber() == FDroppedPages.PreviousLineNumber(AIndex)) &&
         FDroppedPages.ObjectsRestorable(AIndex) && !FDroppedPages.FootNotesFrom(AIndex) &&
         !BorderedParagraphStartsAt(ANext);
}

void TdxDocumentFormattingController::RestoreDroppedPagesFrom(int32_t AFirst) {
  TdxPageCollection& pages = FDocumentLayout->Pages();
  FRestoredPageCount = FDroppedPages.PutBackFrom(AFirst, pages);
  DropKeptPages();
  RaisePageCountChanged();
  // The controllers continue after the last restored page, in its section.
  TdxSection* section = pages.Last()->Areas().Last()->Section();
  const int32_t sectionIndex = DocumentModel()->Sections()->IndexOf(section);
  if (sectionIndex < 0) TdxRichEditExceptions::RaiseInternalError();
  FPageController->SetCurrentSectionIndex(sectionIndex);
  RestartFormattingFromTheMiddleOfSection();
}

bool TdxDocumentFormattingController::TryRestoreKeptRows(int32_t AParagraphIndex, int32_t ANewEnd) {
  if (FKeptRows.Empty()) return false;
  if (AParagraphIndex != FKeptRows.ParagraphIndex()) {
    // The layout went past them some other way.
    if (AParagraphIndex > FKeptRows.ParagraphIndex()) DropKeptRows();
    return false;
  }
  TdxPageCollection& pages = FDocumentLayout->Pages();
  TdxPage* page = pages.Empty() ? nullptr : pages.Last();
  TdxColumn* column = FKeptRows.ColumnOf(page);
  if (!column || !KeptRowsStandAgain(*page, AParagraphIndex)) {
    DropKeptRows();
    return false;
  }
  TdxRowCollection& rows = column->Rows();
  const int32_t restoredFrom = rows.Count();
  FKeptRows.PutBack(rows);
  DropKeptRows();
  return CompletePageAsItWas(*page, rows, restoredFrom, ANewEnd >= 0 ? ANewEnd : restoredFrom);
}

bool TdxDocumentFormattingController::KeptRowsStandAgain(TdxPage& APage, int32_t AParagraphIndex) const {
  const TdxTablesController* tables = FRowsController->TablesController();
  const TdxFloatingObjectsLayout* objects = FPageController->FloatingObjectsLayout();
  return !(tables && tables->IsInsideTable()) && FRowsController->FrameParagraphIndex() == -1 &&
         TdxKeptRows::PageHoldsOnlyRows(APage, AParagraphIndex - 1) && objects->Items().Empty() &&
         objects->ForegroundItems().Empty() && objects->BackgroundItems().Empty() &&
         FPageController->ParagraphFramesLayout()->Items().Empty() &&
         !BorderedParagraphStartsAt(FPieceTable->Paragraphs()->GetItem(AParagraphIndex)->LogPosition());
}

bool TdxDocumentFormattingController::CompletePageAsItWas(TdxPage& APage, TdxRowCollection& ARows,
                                                          int32_t ARestoredFrom, int32_t ANewEnd) {
  if (!EndsAsItEnded(APage)) {
    ARows.DeleteRange(ARestoredFrom, ARows.Count() - ARestoredFrom);
    return false;
  }
  // The rows before the edit's and the kept ones stand as they were finally formatted.
  SetPartlyNewPage(APage, ANewEnd);
  if (FDroppedPages.Empty()) return true;  // the end of the document completes the page
  OnPageFormattingComplete(&APage);
  RestoreDroppedPagesFrom(0);
  return true;
}

bool TdxDocumentFormattingController::EndsAsItEnded(TdxPage& APage) const {
  const TdxDocumentModelPosition end = APage.GetLastPosition(FPieceTable);
  // The page ends as it ended: the kept pages that followed it follow it again, or it was the
  // document's last page.
  if (!FDroppedPages.Empty()) return KeptPagesFollow(APage, end.LogPosition() + 1);
  const int32_t lastParagraph = FPieceTable->Paragraphs()->Count() - 1;
  return end.ParagraphIndex() == lastParagraph &&
         end.LogPosition() == FPieceTable->Paragraphs()->GetItem(lastParagraph)->EndLogPosition();
}

bool TdxDocumentFormattingController::KeptPagesFollow(TdxPage& APage, int32_t ANext) const {
  return FDroppedPages.FirstFollows(APage, ANext) && !BorderedParagraphStartsAt(ANext);
}

void TdxDocumentFormattingController::SetPartlyNewPage(TdxPage& APage, int32_t ANewEnd) {
  if (FEditedPageRowCount < 0 || FEditedPageRowCount > ANewEnd) return;
  FPartlyNewPage = TdxRefPtr<TdxPage>(&APage);
  FPartlyNewFirstRow = FEditedPageRowCount;
  FPartlyNewEndRow = ANewEnd;
}

TdxDocumentModelPosition TdxDocumentFormattingController::FindRowRestartPosition(int32_t AParagraphIndex) {
  const TdxDocumentModelPosition start =
      TdxDocumentModelPosition::FromParagraphStart(FPieceTable, AParagraphIndex);
  TdxParagraph* paragraph = FPieceTable->Paragraphs()->GetItem(AParagraphIndex);
  if (!RowsDependOnTextAlone(*paragraph, AParagraphIndex)) return start;
  paragraph->MergedParagraphFormatting();  // the edit may have reset what the paragraph merged
  const int32_t formatting = paragraph->MergedParagraphFormattingCacheIndex();
  if (formatting < 0 || !MeasureForRowRestart(*paragraph)) return start;
  TdxSimpleParagraphBoxCollection& boxes = paragraph->BoxCollection();
  if (boxes.ContainsFloatingObjectAnchorBox() || boxes.Count() == 0) return start;
  const int32_t restart = FParagraphRows.Keep(FDocumentLayout->Pages(), *paragraph, AParagraphIndex,
                                              formatting, start.LogPosition());
  if (restart < 0) return start;
  return TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, restart);
}

bool TdxDocumentFormattingController::RowsDependOnTextAlone(TdxParagraph& AParagraph,
                                                            int32_t AParagraphIndex) const {
  // Rows of lists, frames, cells and bordered paragraphs, rows kept together or hyphenated depend
  // on more than the text before them.
  if (!FPieceTable->IsMain() || AParagraph.IsInList() || AParagraph.GetMergedFrameProperties() ||
      FPieceTable->GetParagraphTableCell(AParagraphIndex) || TdxParagraphBorders::HasBorders(AParagraph) ||
      AParagraph.MergedParagraphFormatting().KeepLinesTogether() ||
      AParagraph.MergedParagraphFormatting().KeepWithNext() ||
      DocumentModel()->DocumentProperties()->HyphenateDocument())
    return false;
  // A hidden mark joins a paragraph to the next in the layout: the rows of the two are laid out as
  // one, and neither paragraph's own boxes show them.
  TdxVisibleTextFilterBase& filter = *FPieceTable->VisibleTextFilter();
  return filter.IsRunVisible(AParagraph.LastRunIndex()) &&
         (AParagraphIndex <= 0 ||
          filter.IsRunVisible(FPieceTable->Paragraphs()->GetItem(AParagraphIndex - 1)->LastRunIndex()));
}

bool TdxDocumentFormattingController::MeasureForRowRestart(TdxParagraph& AParagraph) {
  TdxSimpleParagraphBoxCollection& boxes = AParagraph.BoxCollection();
  if (boxes.IsValid()) return true;
  if (FDocumentLayout->Measurer() == nullptr) return false;  // a layout made by hand
  auto iterator = std::make_unique<TdxParagraphCharacterIterator>(&AParagraph, FPieceTable,
                                                                  FPieceTable->VisibleTextFilter());
  if (AParagraph.LastRunIndex() < iterator->RunIndex()) return false;
  TdxParagraphCharacterFormatter formatter(FPieceTable, FDocumentLayout->Measurer());
  formatter.SetMeasuredParagraphs(FMeasuredParagraphs.get());
  formatter.Format(std::move(iterator));
  boxes.SetParagraphStartRunIndex(AParagraph.FirstRunIndex());
  return true;
}

bool TdxDocumentFormattingController::TryRestoreParagraphRows() {
  if (FParagraphRows.Empty()) return false;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  // The layout went on to another page: the kept rows are all on the edited one.
  if (pages.Empty() || pages.Last() != FParagraphRows.Page() ||
      FRowsController->CurrentColumn() != FParagraphRows.Column()) {
    FParagraphRows.Clear();
    return false;
  }
  const int32_t twin = FParagraphRows.TwinOfLastRow();
  if (twin < 0) return false;
  const size_t after = static_cast<size_t>(twin) + 1;
  const bool restored = FParagraphRows.Pages().Empty() ? RestoreParagraphRowsOnEditedPage(after)
                                                       : RestoreParagraphRowsOnLaterPages(after);
  if (restored) ++FParagraphRowRestoreCount;
  return restored;
}

bool TdxDocumentFormattingController::RestoreParagraphRowsOnEditedPage(size_t AFrom) {
  // What follows the paragraph on its page, or the page after it, must stand again too.
  const int32_t next = FParagraphRows.Paragraph()->Index() + 1;
  const bool keptRowsFollow =
      !FKeptRows.Empty() && FKeptRows.ParagraphIndex() == next && FKeptRows.Page() == FParagraphRows.Page();
  const bool pageEnds = FKeptRows.Empty() && FParagraphRows.EndsPage();
  if (!keptRowsFollow && !pageEnds) {
    FParagraphRows.Clear();
    return false;
  }
  // The new row stays (it is finally formatted with the rows laid out before it); the kept rows
  // after its kept twin follow it.
  TdxRowCollection& rows = FParagraphRows.Column()->Rows();
  const int32_t restoredFrom = rows.Count();
  FParagraphRows.PutBack(AFrom, rows);
  FParagraphRows.Clear();
  const bool complete = keptRowsFollow ? TryRestoreKeptRows(next, restoredFrom)
                                       : CompletePageAsItWas(*FDocumentLayout->Pages().Last(), rows,
                                                             restoredFrom, restoredFrom);
  // Otherwise the layout goes on after the row it laid out, as it would have without the kept
  // rows; the boxes they took are placed when the layout reaches them.
  if (!complete && rows.Count() > restoredFrom) rows.DeleteRange(restoredFrom, rows.Count() - restoredFrom);
  return complete;
}

bool TdxDocumentFormattingController::RestoreParagraphRowsOnLaterPages(size_t AFrom) {
  // The paragraph goes on to the pages kept after the edited one, which end as they ended.
  TdxPage& edited = *FDocumentLayout->Pages().Last();
  if (!ParagraphPagesRestorable(edited)) {
    FParagraphRows.Clear();
    return false;
  }
  TdxRowCollection& rows = FParagraphRows.Column()->Rows();
  const int32_t restoredFrom = rows.Count();
  FParagraphRows.PutBack(AFrom, rows);
  SetPartlyNewPage(edited, restoredFrom);
  // The restore forgets what was kept: the rows on the later pages are taken first.
  const std::vector<TdxKeptParagraphRow> later = FParagraphRows.RowsOnLaterPages(AFrom);
  const int32_t delta = FParagraphRows.BoxDelta();
  TdxParagraph& paragraph = *FParagraphRows.Paragraph();
  const std::vector<TdxRefPtr<TdxPage>> laterPages = FParagraphRows.LaterPages();
  FDroppedPages.PutInFront(FParagraphRows.Pages());
  DropKeptRows();
  OnPageFormattingComplete(&edited);
  RestoreDroppedPagesFrom(0);
  // The pages moved their rows' boxes by the runs the edit added: the paragraph's rows show its
  // new boxes instead, which are where they are.
  for (const TdxRefPtr<TdxPage>& page : laterPages) page->Areas();  // the shift applied first
  TdxKeptParagraphRows::ShowNewBoxes(later, paragraph, delta);
  return true;
}

bool TdxDocumentFormattingController::ParagraphPagesRestorable(TdxPage& AEditedPage) {
  if (!FParagraphRows.PagesFollow(AEditedPage)) return false;
  // Where the last of them ends in the model as it is now.
  TdxPage& last = *FParagraphRows.Pages().Last();
  const TdxRowCollection& rows = last.Areas()[0]->Columns()[0]->Rows();
  if (rows.Empty()) return false;
  const bool paragraphEnds = rows.Last() == FParagraphRows.LastRow();
  const int32_t end = paragraphEnds
                          ? FParagraphRows.Paragraph()->EndLogPosition()
                          : FDroppedPages.ShiftedLogPosition(rows.Last()->GetLastFormatterPosition());
  if (!paragraphEnds && end < 0) return false;
  if (FDroppedPages.Empty()) {
    const int32_t lastParagraph = FPieceTable->Paragraphs()->Count() - 1;
    return end == FPieceTable->Paragraphs()->GetItem(lastParagraph)->EndLogPosition();
  }
  return KeptPagesFollow(last, end + 1);
}

TdxPage* TdxDocumentFormattingController::TakePartlyNewPage(int32_t& AFirstRow, int32_t& AEndRow) {
  TdxPage* page = FPartlyNewPage.Get();
  AFirstRow = FPartlyNewFirstRow;
  AEndRow = FPartlyNewEndRow;
  FPartlyNewPage = TdxRefPtr<TdxPage>();
  return page;
}
