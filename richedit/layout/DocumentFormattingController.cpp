#include "richedit/layout/DocumentFormattingController.h"

#include "richedit/layout/RowsController.h"
#include "richedit/model/ContentTypeBase.h"
#include "richedit/model/DocumentLayout.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/Page.h"
#include "richedit/model/Paragraph.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/Section.h"
#include "richedit/model/Table.h"
#include "richedit/model/TextRunBase.h"
#include "richedit/model/VisibleTextFilter.h"
#include "richedit/model/utils/Exceptions.h"

TdxDocumentFormattingController::TdxDocumentFormattingController(TdxDocumentLayout* ADocumentLayout,
                                                                 TdxPieceTable* APieceTable)
    : FDocumentLayout(ADocumentLayout), FPieceTable(APieceTable) {}

TdxDocumentFormattingController::~TdxDocumentFormattingController() {
  FRowsController.reset();
  FPageAreaController.reset();
  FPageController.reset();
  SetColumnController(nullptr);
}

void TdxDocumentFormattingController::Initialize() {
  FPageController = CreatePageController();
  FPageAreaController = CreatePageAreaController();
  SetColumnController(CreateColumnController());
  FRowsController = CreateRowController();
  Reset(false);
  FPageController->PageFormattingStarted.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) { RaisePageFormattingStarted(AArgs.Page()); });
  FPageController->PageFormattingComplete.Subscribe(
      [this](const TdxPageFormattingCompleteEventArgs& AArgs) { OnPageFormattingComplete(AArgs.Page()); });
  FPageController->PageCountChanged.Subscribe([this] { RaisePageCountChanged(); });
  FRowsController->BeginNextSectionFormatting().Subscribe(
      [this](int32_t ASectionIndex) { BeginNextSectionFormatting(ASectionIndex); });
}

TdxDocumentModel* TdxDocumentFormattingController::DocumentModel() const {
  return FPageController->DocumentModel();
}

void TdxDocumentFormattingController::SetColumnController(TdxColumnController* AValue) {
  if (FColumnController == AValue) return;
  TdxReferencedObject::AddReference(AValue);
  TdxColumnController* old = FColumnController;
  FColumnController = AValue;
  TdxReferencedObject::Release(old);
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
  FDocumentLayout->Counters().Reset();
  FPageController->Reset(AKeepFloatingObjects);
  TdxSection* section = FPageController->CurrentSection();
  FPageAreaController->Reset(section);
  FColumnController->Reset(section);
  FRowsController->Reset(section, AKeepFloatingObjects);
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
  const TdxClearInvalidatedContentResult result = FPageController->ClearInvalidatedContent(
      pos, AFrom.ParagraphIndex(), AKeepFloatingObjects, emptyCurrentRow);
  if (result == TdxClearInvalidatedContentResult::NoRestart) return result;
  ClearControllers(pos, AFrom.ParagraphIndex());
  return result;
}

TdxClearInvalidatedContentResult
TdxDocumentFormattingController::ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
    const TdxDocumentModelPosition& AFrom, bool ARoundToParagraphBoundary, bool AKeepFloatingObjects) {
  // Tables are not laid out yet, so a row is never cleared inside a cell: the page controller's
  // plain clearing decides.
  const TdxFormatterPosition pos = CreateFormatterPosition(AFrom, ARoundToParagraphBoundary);
  TdxRow* row = FRowsController->CurrentRow();
  const bool emptyCurrentRow = !row || row->Boxes().Empty();
  const TdxClearInvalidatedContentResult result = FPageController->ClearInvalidatedContent(
      pos, AFrom.ParagraphIndex(), AKeepFloatingObjects, emptyCurrentRow);
  if (result == TdxClearInvalidatedContentResult::NoRestart) return result;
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
      column->AddReference(column);
      area->Columns().Delete(area->Columns().Count() - 1);
      FColumnController->CleanupEmptyBoxes(column);
      TdxReferencedObject::Release(column);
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

TdxDocumentModelPosition TdxDocumentFormattingController::ResetFrom(TdxDocumentModelPosition& AFrom,
                                                                    bool AKeepFloatingObjects) {
  AFrom = EnsurePositionVisible(AFrom);
  if (AFrom.ParagraphIndex() == 0) {
    Reset(AKeepFloatingObjects);
    return AFrom;
  }
  FRowsController->SaveCurrentInfo();
  const TdxClearInvalidatedContentResult cleared = ClearInvalidatedContent(AFrom, true, AKeepFloatingObjects);
  if (cleared == TdxClearInvalidatedContentResult::NoRestart) {
    FDocumentLayout->Counters().ResetFrom(AFrom.LogPosition());
    return AFrom;
  }
  TdxDocumentModelPosition result = CleanupEmptyBoxes(AFrom);
  if (TdxPage* page = FPageController->LastPage()) {
    page->SetPrimaryFormattingComplete(false);
    page->SetSecondaryFormattingComplete(false);
    page->SetCheckSpellingComplete(false);
    const TdxDocumentModelPosition first = page->GetFirstPosition(FPieceTable);
    if (result.LogPosition() >= first.LogPosition()) result = first;  // the whole last page is redone
    FDocumentLayout->Counters().ResetFrom(result.LogPosition());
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
  if (!APrimaryFormattingFinished && FPageCountSinceLastResetSecondaryFormatting < 100) {
    ++FPageCountSinceLastResetSecondaryFormatting;
    return;
  }
  FPageCountSinceLastResetSecondaryFormatting = 0;
  TdxPageCollection& pages = FDocumentLayout->Pages();
  for (int32_t i = 0; i < pages.Count(); ++i) {
    TdxPage* page = pages[i];
    if (page->NumPages() == APageCount) continue;
    page->SetNumPages(APageCount);
    if (!page->SecondaryFormattingComplete()) continue;
    page->SetSecondaryFormattingComplete(false);
    page->SetCheckSpellingComplete(false);
    RaiseResetSecondaryFormattingForPage(page, i);
  }
}
