#include "richedit/view/DocumentFormatterLayoutSteps.h"

#include <algorithm>

#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"

TdxDocumentFormatterLayoutSteps::TdxDocumentFormatterLayoutSteps(TdxDocumentFormattingController& AController)
    : FController(AController),
      FFormatter(std::make_unique<TdxDocumentFormatter>(&AController)),
      FFinalFormatter(std::make_unique<TdxParagraphFinalFormatter>(AController.DocumentLayout())) {}

TdxDocumentFormatterLayoutSteps::~TdxDocumentFormatterLayoutSteps() = default;

bool TdxDocumentFormatterLayoutSteps::FormatNextRow() {
  if (FFinished) return true;
  // A row that failed halfway left the engine's state unknown: whoever formats next starts over.
  if (FFailed) RestartPrimaryLayout();
  FFailed = true;
  FFinished = FFormatter->FormatNextRow().FormattingProcess == TdxFormattingProcess::Finish;
  FFailed = false;
  return FFinished;
}

int32_t TdxDocumentFormatterLayoutSteps::CurrentLogPosition() const {
  TdxPieceTable& table = *FController.PieceTable();
  if (FFinished) return table.DocumentEndLogPosition();
  const int32_t index = FFormatter->ParagraphIndex();
  if (index < 0) return -1;
  if (index >= table.Paragraphs()->Count()) return table.DocumentEndLogPosition();
  // The paragraph under way is not laid out until its last row is placed.
  return table.Paragraphs()->GetItem(index)->LogPosition();
}

int32_t TdxDocumentFormatterLayoutSteps::LaidOutUpTo() const {
  TdxPieceTable& table = *FController.PieceTable();
  // Rows and pages kept aside after an edit may be put back unchanged: what they show counts as
  // laid out.
  if (FFinished || FController.DroppedPageCount() > 0 || FController.KeptRowCount() > 0)
    return table.DocumentEndLogPosition();
  const int32_t index = FFormatter->ParagraphIndex();
  if (index < 0) return -1;
  if (index >= table.Paragraphs()->Count()) return table.DocumentEndLogPosition();
  // So do the frames and objects the page under way placed ahead of the layout by a restart.
  return std::max(table.Paragraphs()->GetItem(index)->EndLogPosition(),
                  FController.PlacedObjectsEndLogPosition());
}

bool TdxDocumentFormatterLayoutSteps::IsInsideTable() const {
  TdxRowsController* rows = FController.RowsController();
  return rows && rows->TablesController() && rows->TablesController()->IsInsideTable();
}

int32_t TdxDocumentFormatterLayoutSteps::PageCount() const { return FController.PageCount(); }

void TdxDocumentFormatterLayoutSteps::RestartPrimaryLayout() {
  FController.Reset(false);
  FFormatter->RestartFromParagraph(0);
  FFinished = false;
  FFailed = false;
}

int32_t TdxDocumentFormatterLayoutSteps::RestartPrimaryLayoutFrom(int32_t ALogPosition) {
  TdxPieceTable& table = *FController.PieceTable();
  const int32_t position = std::clamp(ALogPosition, 0, table.DocumentEndLogPosition());
  const int32_t paragraph = std::max(0, table.FindParagraphIndex(position));
  FFinished = false;
  // The last reset after an edit may have kept the edited paragraph's rows above a row of it.
  const int32_t row = FController.RowRestartLogPosition();
  FFormatter->RestartFromParagraph(paragraph);
  const TdxParagraph& restarted = *table.Paragraphs()->GetItem(paragraph);
  if (row > restarted.LogPosition() && row <= restarted.EndLogPosition()) return row;
  return restarted.LogPosition();
}

int32_t TdxDocumentFormatterLayoutSteps::LastPageEndLogPosition() const {
  TdxPageCollection& pages = FController.DocumentLayout()->Pages();
  for (int32_t i = pages.Count() - 1; i >= 0; --i)
    if (!pages[i]->IsEmpty()) return pages[i]->GetLastPosition(FController.PieceTable()).LogPosition();
  return 0;
}

void TdxDocumentFormatterLayoutSteps::TakePartlyNewPage() {
  int32_t first = 0;
  int32_t end = 0;
  if (TdxPage* page = FController.TakePartlyNewPage(first, end))
    FFinalFormatter->SetPartlyNewPage(page, first, end);
}

bool TdxDocumentFormatterLayoutSteps::PerformSecondaryLayout(int32_t, int32_t, int32_t AMaxPages) {
  TakePartlyNewPage();
  // Pages not yet given their final formatting say so themselves, so a pass over the pending
  // ones covers any range asked for and skips the pages already done.
  return FFinalFormatter->FormatPendingPages(FController.DocumentLayout()->Pages(), AMaxPages) < AMaxPages;
}

void TdxDocumentFormatterLayoutSteps::PerformPendingSecondaryLayout() {
  TakePartlyNewPage();
  FFinalFormatter->FormatPendingPages(FController.DocumentLayout()->Pages());
}
