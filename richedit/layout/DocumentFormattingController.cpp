#include "richedit/layout/DocumentFormattingController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/LineNumberBoxes.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/layout/ParagraphIterator.h"
#include "richedit/layout/RestartSearch.h"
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
  FColumnBalancing.Clear();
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
    FRowsController->SetCurrentColumn(LastColumn());  // that column may be gone too, as below
    return result;
  }
  TdxLineNumberBoxesBuilder::ClearLineNumberBoxes(FPageController->LastPage());
  FPageAreaController->ClearInvalidatedContent(pos);
  FColumnController->ClearInvalidatedContent(pos);
  // The areas after the restart are gone, and with them the column the rows went into when it
  // was one of theirs (a continuous section after the restart's row has an area of its own):
  // formatting goes on in the last column that stays.
  FRowsController->SetCurrentColumn(LastColumn());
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

TdxDocumentModelPosition TdxDocumentFormattingController::ResetFromCore(TdxDocumentModelPosition& AFrom,
                                                                        bool AKeepFloatingObjects) {
  FRowsController->ReleaseCreatedBoxes();
  // Columns being balanced are balanced again from their start when the layout meets their end.
  FColumnBalancing.Clear();
  FColumnController->SetBalancedBottom(0);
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
  const TdxRestartSearch search(FPieceTable, FDocumentLayout->Pages(), *FPageController);
  AFrom = EnsurePositionVisible(AFrom);
  AFrom = search.MoveBeforeRowHoldingLaterMarks(AFrom);
  AFrom = search.MoveBeforeJoinedBorders(AFrom);
  AFrom = search.MoveIntoFirstBalancedColumn(AFrom);
  // A table is laid out from its start only: an edit inside one lays out its outermost table again.
  AFrom = EnsureTopLevelParagraph(AFrom);
  AFrom = EnsureTopLevelParagraph(search.MoveToPageOfTrailingFrame(AFrom));
  if (AKeepFloatingObjects) return;
  // Moving back to where a page's paragraph starts can clear objects of the page before, which
  // restarts placed there in turn: go back until the text laid out before the start depends on
  // no object cleared, so that the objects are placed again as a fresh layout places them.
  for (;;) {
    const TdxDocumentModelPosition moved =
        EnsureTopLevelParagraph(search.MoveBeforeObjectsPlacedByRestart(AFrom));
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
  // A column of the section before keeps its bounds: the section starts in an area of its own.
  if (index >= 0 && index < FColumnController->TopLevelColumnsCount() && area->Section() == section)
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
  // While formatting runs the count only grows: pages not laid out yet still count. A layout begun
  // again (after an edit) counts from its first page, and until it passes the count the document
  // had, the page it finishes shows that count rather than the few pages laid out so far.
  const int32_t count = PageCount() + APage->NumSkippedPages();
  if (count < FDocumentPageCount)
    APage->SetNumPages(FDocumentPageCount);
  else if (count != FDocumentPageCount)
    SetPageCount(count, false);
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
  // The count may have reached its final value while the last page was laid out, held back from
  // the pages then: every page that shows another one learns it now, whether it changed or not.
  SetPageCount(PageCount() + page->NumSkippedPages(), true);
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

int32_t TdxDocumentFormattingController::PlacedObjectsEndLogPosition() const {
  const TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  const int32_t runCount = FPieceTable->Runs()->Count();
  if (paragraphs.Count() == 0 || runCount == 0) return -1;
  // An index the edit left behind the end stands for the end of the document.
  const auto endOfParagraph = [&](int32_t AIndex) {
    return paragraphs.GetItem(std::clamp(AIndex, 0, paragraphs.Count() - 1))->EndLogPosition();
  };
  int32_t result = -1;
  const TdxFloatingObjectsLayout& objects = *FPageController->FloatingObjectsLayout();
  for (const TdxFloatingObjectBoxList* list :
       {&objects.Items(), &objects.ForegroundItems(), &objects.BackgroundItems()})
    for (const TdxFloatingObjectBox* box : *list)
      if (box && box->PieceTable() == FPieceTable) {
        const int32_t run = std::clamp(box->StartPos().RunIndex, 0, runCount - 1);
        result = std::max(result, endOfParagraph(FPieceTable->Runs()->GetItem(run)->Paragraph()->Index()));
      }
  for (const TdxParagraphFrameBox* frame : FPageController->ParagraphFramesLayout()->Items())
    if (frame && frame->PieceTable() == FPieceTable)
      result = std::max(result, endOfParagraph(frame->LastParagraphIndex()));
  return result;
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
  if (!pages.Empty() && !finished)
    TdxRestartSearch(FPieceTable, pages, *FPageController).MoveBackToLayoutUnderWay(AFrom);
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
  FDroppedPages.DropChanged(changeEnd);
  RememberLayoutExtent();
  return result;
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

bool TdxDocumentFormattingController::TryRestoreDroppedPages() {
  TdxPageCollection& pages = FDocumentLayout->Pages();
  if (FDroppedPages.Empty() || pages.Count() < 2) return false;
  // Inside a table the page parts of the table are linked: the layout meets old pages only
  // outside tables.
  if (FRowsController->TablesController()->IsInsideTable()) return false;
  TdxPage* fresh = pages.Last();
  if (fresh->Areas().Count() != 1 || !fresh->IsEmpty()) return false;
  TdxPage* previous = pages[pages.Count() - 2];
  const int32_t next = FDroppedPages.NextLogPositionAfter(*previous);
  // The kept pages the layout went past, or meets in another state, cannot come back.
  for (int32_t first = 0; first < FDroppedPages.Count(); ++first) {
    const int32_t start = FDroppedPages.ShiftedFirstLogPosition(FDroppedPages[first]);
    if (start > next) {  // the new layout has not reached the old page yet
      FDroppedPages.DropFirst(first);
      return false;
    }
    if (start == next && DroppedPagesEndInASection() &&
        FDroppedPages.Replaces(first, *fresh, *previous, FPageController->CurrentSection(), next)) {
      FPageController->RemoveLastPage();
      RestoreDroppedPagesFrom(first);
      return true;
    }
  }
  DropKeptPages();
  return false;
}

bool TdxDocumentFormattingController::DroppedPagesEndInASection() {
  // The layout goes on after the kept pages in the section their last area is of; an edit that
  // took section breaks away may have taken that section.
  TdxPageCollection& kept = FDroppedPages.Pages();
  if (kept.Empty() || kept.Last()->Areas().Empty()) return false;
  return DocumentModel()->Sections()->IndexOf(kept.Last()->Areas().Last()->Section()) >= 0;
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
         !FDroppedPages.BorderedParagraphStartsAt(
             FPieceTable->Paragraphs()->GetItem(AParagraphIndex)->LogPosition());
}

bool TdxDocumentFormattingController::CompletePageAsItWas(TdxPage& APage, TdxRowCollection& ARows,
                                                          int32_t ARestoredFrom, int32_t ANewEnd) {
  if (!EndsAsItEnded(APage)) {
    ARows.DeleteRange(ARestoredFrom, ARows.Count() - ARestoredFrom);
    return false;
  }
  if (!FDroppedPages.Empty() && !DroppedPagesEndInASection()) {
    ARows.DeleteRange(ARestoredFrom, ARows.Count() - ARestoredFrom);
    DropKeptPages();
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
  if (!FDroppedPages.Empty()) return FDroppedPages.FirstFollows(APage, end.LogPosition() + 1);
  const int32_t lastParagraph = FPieceTable->Paragraphs()->Count() - 1;
  return end.ParagraphIndex() == lastParagraph &&
         end.LogPosition() == FPieceTable->Paragraphs()->GetItem(lastParagraph)->EndLogPosition();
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
  if (!FParagraphRows.RowsDependOnTextAlone(*paragraph, AParagraphIndex, DocumentModel())) return start;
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
  if (!FParagraphRows.PagesRestorable(edited, FDroppedPages)) {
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

TdxPage* TdxDocumentFormattingController::TakePartlyNewPage(int32_t& AFirstRow, int32_t& AEndRow) {
  TdxPage* page = FPartlyNewPage.Get();
  AFirstRow = FPartlyNewFirstRow;
  AEndRow = FPartlyNewEndRow;
  FPartlyNewPage = TdxRefPtr<TdxPage>();
  return page;
}
