/*
 * Sets aside the laid-out rows that follow an edited paragraph on its page, so that they can
 * rejoin the layout without being formatted again. Keep finds them by the run numbers of the old
 * layout and records the row just above them. ColumnOf then checks a column laid out anew against
 * that record, and PutBack adds the rows with their run indices shifted. Keep appends to the rows
 * already held, so a Clear belongs between two uses.
 */
#include "richedit/layout/KeptRows.h"

#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/tables/Table.h"

// The bounds and run delta may stay stale: with no page ColumnOf answers nil, and with no rows
// PutBack does nothing.
void TdxKeptRows::Clear() {
  FRows.clear();
  FPage = TdxRefPtr<TdxPage>();
  FColumn = TdxRefPtr<TdxColumn>();
  FParagraphIndex = -1;
  FPreviousParagraph = nullptr;
}

void TdxKeptRows::Keep(TdxPageCollection& APages, TdxParagraphCollection& AParagraphs,
                       int32_t AChangedParagraphIndex, int32_t ARunDelta) {
  if (AChangedParagraphIndex < 0 || AChangedParagraphIndex + 1 >= AParagraphs.Count()) return;
  // If the next paragraph now starts at run 12 and the edit added 2 runs, its old rows are found
  // at run 10.
  const int32_t next = AChangedParagraphIndex + 1;
  // The layout still counts the runs of before the edit, which lies before the next paragraph.
  const int32_t firstRun = AParagraphs.GetItem(next)->FirstRunIndex() - ARunDelta;
  if (firstRun < 0) return;
  const TdxFormatterPosition start(firstRun, 0, 0);
  const int32_t pageIndex = APages.BinarySearchBoxIndex(start);
  if (pageIndex < 0 || pageIndex >= APages.Count()) return;
  TdxPage& page = *APages[pageIndex];
  // The page check must come before the next line, which relies on there being exactly one area
  // and one column.
  if (!page.PrimaryFormattingComplete() || !PageHoldsOnlyRows(page, AChangedParagraphIndex)) return;
  TdxColumn* column = page.Areas()[0]->Columns()[0];
  TdxRowCollection& rows = column->Rows();
  const int32_t first = rows.BinarySearchBoxIndex(start);
  // A paragraph that begins the page follows a page end: the kept pages cover that.
  if (first <= 0 || first >= rows.Count()) return;
  // The row found must begin exactly at the paragraph's first run, since rows are kept whole.
  const TdxFormatterPosition at = rows[first]->GetFirstFormatterPosition();
  if (at.RunIndex != firstRun || at.Offset != 0) return;
  for (int32_t i = first; i < rows.Count(); ++i) FRows.emplace_back(rows[i]);
  FPage = TdxRefPtr<TdxPage>(&page);
  FColumn = TdxRefPtr<TdxColumn>(column);
  FParagraphIndex = next;
  FPreviousParagraph = rows[first - 1]->Paragraph();
  FPreviousBounds = rows[first - 1]->Bounds();
  FRunDelta = ARunDelta;
}

TdxColumn* TdxKeptRows::ColumnOf(TdxPage* APage) const {
  TdxColumn* column = APage && APage == FPage.Get() && !APage->Areas().Empty() &&
                              APage->Areas().Count() == 1 && APage->Areas()[0]->Columns().Count() == 1
                          ? APage->Areas()[0]->Columns()[0]
                          : nullptr;
  const TdxRow* last = column && !column->Rows().Empty() ? column->Rows().Last() : nullptr;
  // Equal bounds mean the kept rows still fit directly below; if the edited paragraph now ends a
  // line lower, the bounds differ and the result is nil.
  const bool same = column == FColumn.Get() && last && last->Paragraph() == FPreviousParagraph &&
                    last->Bounds() == FPreviousBounds;
  return same ? column : nullptr;
}

void TdxKeptRows::PutBack(TdxRowCollection& ARows) {
  for (const TdxRefPtr<TdxRow>& row : FRows) {
    // The shift changes the kept rows themselves, so a second PutBack after the same Keep would
    // shift them twice.
    if (FRunDelta != 0) row->OffsetRunIndices(FRunDelta);
    ARows.Add(row.Get());
  }
}

bool TdxKeptRows::PageHoldsOnlyRows(TdxPage& APage, int32_t AParagraphIndex) {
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
      // With paragraph index 5, a table ending at paragraph 4 is accepted and one ending at 5 is
      // refused.
      if (table == nullptr || table->EndParagraphIndex() >= AParagraphIndex) return false;
    }
  if (const TdxParagraphFrameBoxCollection* frames = column.InnerParagraphFrames())
    if (!frames->Empty()) return false;
  return true;
}
