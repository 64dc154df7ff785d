#include "richedit/layout/RestartSearch.h"

#include <algorithm>

#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/ParagraphBorders.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"

TdxDocumentModelPosition TdxRestartSearch::MoveBeforeJoinedBorders(
    const TdxDocumentModelPosition& AFrom) const {
  // A bordered paragraph's bottom border, and the space it takes, depend on whether the next
  // paragraph joins its box: an edit in a paragraph lays the bordered one before it out again.
  const int32_t index = AFrom.ParagraphIndex();
  if (index <= 0 || index > FPieceTable->Paragraphs()->Count()) return AFrom;
  TdxParagraph* previous = FPieceTable->Paragraphs()->GetItem(index - 1);
  if (!TdxParagraphBorders::HasBorders(*previous)) return AFrom;
  return TdxDocumentModelPosition::FromParagraphStart(FPieceTable, index - 1);
}

int32_t TdxRestartSearch::LastPageToSearch(int32_t ARunIndex) const {
  // The pages follow the document, so none after the one answered begins there, and a long
  // document's pages are not walked on every edit. A page without rows met on the way (a page just
  // begun) leaves the whole walk to the caller.
  int32_t low = 0;
  int32_t high = FPages.Count() - 1;
  int32_t found = -1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    TdxPage* page = FPages[middle];
    if (page->IsEmpty()) return FPages.Count() - 1;
    if (page->GetFirstFormatterPosition().RunIndex <= ARunIndex) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return std::min(FPages.Count() - 1, found + 1);
}

TdxDocumentModelPosition TdxRestartSearch::MoveBeforeObjectsPlacedByRestart(
    const TdxDocumentModelPosition& AFrom) const {
  // A position past the last paragraph (the end of a shortened document) has no page of its own.
  if (AFrom.ParagraphIndex() < 0 || AFrom.ParagraphIndex() >= FPieceTable->Paragraphs()->Count())
    return AFrom;
  const int32_t fromRun = FPieceTable->Paragraphs()->GetItem(AFrom.ParagraphIndex())->FirstRunIndex();
  for (int32_t i = LastPageToSearch(fromRun); i >= 0; --i) {
    TdxPage* page = FPages[i];
    if (page->IsEmpty()) continue;
    // Pages after the edit still name the runs the edit moved: only formatter positions are read.
    const TdxFormatterPosition first = page->GetFirstFormatterPosition();
    if (first.RunIndex > fromRun) continue;
    if (!ObjectsPlacedByRestart(i, fromRun) || first.RunIndex < 0 ||
        first.RunIndex >= FPieceTable->Runs()->Count())
      return AFrom;
    const TdxDocumentModelPosition start = StartOfPageLaidOutAgain(i, first);
    return start.LogPosition() < AFrom.LogPosition() ? start : AFrom;
  }
  return AFrom;
}

bool TdxRestartSearch::ObjectsPlacedByRestart(int32_t APageIndex, int32_t AFromRun) const {
  TdxPage* page = FPages[APageIndex];
  // Frames placed by a restart moved text before their paragraphs just as objects do.
  bool found = Restarted(page->FloatingObjects(), AFromRun) ||
               Restarted(page->ForegroundFloatingObjects(), AFromRun) ||
               Restarted(page->BackgroundFloatingObjects(), AFromRun) ||
               Restarted(page->ParagraphFrames(), AFromRun);
  // A page that ended early to let go objects that had restarted its text kept its rows where
  // that restart left them, around objects that are on a later page now, and the objects and
  // frames placed before it where the text then stood. An edit on the page can bring the
  // objects it let go back onto it, placed from where their anchors stand now and not from
  // where they stood before: the rows before the edit follow that history only when the page
  // is laid out again whole. The last page ended no such way (the text it let go would follow
  // on another page).
  if (!found && APageIndex + 1 < FPages.Count() && FPageController.PageEndedBeforeOrphanedObjects(page))
    found = true;
  if (APageIndex == FPages.Count() - 1) {
    const TdxFloatingObjectsLayout& layout = *FPageController.FloatingObjectsLayout();
    found = found || Restarted(layout.Items(), AFromRun) || Restarted(layout.ForegroundItems(), AFromRun) ||
            Restarted(layout.BackgroundItems(), AFromRun) ||
            Restarted(FPageController.ParagraphFramesLayout()->Items(), AFromRun);
  }
  return found;
}

bool TdxRestartSearch::Restarted(const TdxReferencedObjectList<TdxFloatingObjectBox>& AObjects,
                                 int32_t AFromRun) const {
  for (TdxFloatingObjectBox* box : AObjects)
    if (box->PieceTable() == FPieceTable && box->StartPos().RunIndex >= AFromRun && box->WasRestart())
      return true;
  return false;
}

bool TdxRestartSearch::Restarted(const TdxReferencedObjectList<TdxParagraphFrameBox>& AFrames,
                                 int32_t AFromRun) const {
  for (TdxParagraphFrameBox* frame : AFrames)
    if (frame->PieceTable() == FPieceTable && frame->StartPos().RunIndex >= AFromRun && frame->WasRestart())
      return true;
  return false;
}

TdxDocumentModelPosition TdxRestartSearch::StartOfPageLaidOutAgain(int32_t APageIndex,
                                                                   const TdxFormatterPosition& AFirst) const {
  TdxDocumentModelPosition start = TdxDocumentModelPosition::FromParagraphStart(
      FPieceTable, TdxDocumentModelPosition::FromRunStart(FPieceTable, AFirst.RunIndex).ParagraphIndex());
  // The page is laid out again whole, and formatting goes on at the end of the page before; when
  // that page ended early to let objects it could not keep go, a fresh layout may place them
  // there first: that page is laid out again too.
  const int32_t i = APageIndex;
  if (i > 0 && start.RunIndex() == AFirst.RunIndex && AFirst.Offset == 0 && !FPages[i - 1]->IsEmpty() &&
      FPageController.PageEndedBeforeOrphanedObjects(FPages[i - 1])) {
    const TdxFormatterPosition previous = FPages[i - 1]->GetFirstFormatterPosition();
    if (previous.RunIndex >= 0 && previous.RunIndex < FPieceTable->Runs()->Count())
      start = TdxDocumentModelPosition::FromParagraphStart(
          FPieceTable,
          TdxDocumentModelPosition::FromRunStart(FPieceTable, previous.RunIndex).ParagraphIndex());
  }
  return start;
}

TdxDocumentModelPosition TdxRestartSearch::MoveBeforeRowHoldingLaterMarks(
    const TdxDocumentModelPosition& AFrom) const {
  const int32_t paragraph = AFrom.ParagraphIndex();
  if (paragraph <= 0 || paragraph >= FPieceTable->Paragraphs()->Count()) return AFrom;
  const int32_t fromRun = FPieceTable->Paragraphs()->GetItem(paragraph)->FirstRunIndex();
  for (int32_t i = LastPageToSearch(fromRun); i >= 0; --i) {
    TdxPage* page = FPages[i];
    if (page->IsEmpty() || page->GetFirstFormatterPosition().RunIndex >= fromRun) continue;
    // The page that begins before the paragraph holds the row before it. Its rows before the
    // edit name the runs as they are; those after it never begin before the paragraph.
    const TdxPageAreaCollection& areas = page->Areas();
    for (int32_t a = 0; a < areas.Count(); ++a) {
      const TdxColumnCollection& columns = areas[a]->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        const TdxRowCollection& rows = columns[c]->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) {
          const TdxRow& row = *rows[r];
          if (row.Boxes().Empty()) continue;
          const int32_t first = row.GetFirstFormatterPosition().RunIndex;
          if (first < 0 || first >= fromRun || row.GetLastFormatterPosition().RunIndex < fromRun) continue;
          const TdxDocumentModelPosition start = TdxDocumentModelPosition::FromParagraphStart(
              FPieceTable, TdxDocumentModelPosition::FromRunStart(FPieceTable, first).ParagraphIndex());
          return start.LogPosition() < AFrom.LogPosition() ? start : AFrom;
        }
      }
    }
    return AFrom;
  }
  return AFrom;
}

TdxDocumentModelPosition TdxRestartSearch::MoveIntoFirstBalancedColumn(
    const TdxDocumentModelPosition& AFrom) const {
  const int32_t paragraph = AFrom.ParagraphIndex();
  if (paragraph <= 0 || paragraph >= FPieceTable->Paragraphs()->Count() || !FPieceTable->IsMain())
    return AFrom;
  const int32_t fromRun = FPieceTable->Paragraphs()->GetItem(paragraph)->FirstRunIndex();
  // The rows before the edit name the runs as they are; those after it never begin before the
  // edited paragraph's first run. Only run indices are compared, and only rows before are read.
  const auto firstRun = [](const TdxRowCollection& ARows) {
    return ARows.Empty() || ARows.First()->Boxes().Empty()
               ? -1
               : ARows.First()->GetFirstFormatterPosition().RunIndex;
  };
  for (int32_t i = LastPageToSearch(fromRun); i >= 0; --i) {
    TdxPage* page = FPages[i];
    if (page->IsEmpty() || page->GetFirstFormatterPosition().RunIndex > fromRun) continue;
    // The area holding the paragraph is the last one that begins at or before it.
    const TdxPageAreaCollection& areas = page->Areas();
    const TdxPageArea* holding = nullptr;
    for (int32_t a = 0; a < areas.Count(); ++a) {
      const TdxColumnCollection& columns = areas[a]->Columns();
      const int32_t run = columns.Empty() ? -1 : firstRun(columns[0]->Rows());
      if (run >= 0 && run <= fromRun) holding = areas[a];
    }
    if (holding == nullptr || holding->Columns().Count() < 2) return AFrom;
    const TdxColumnCollection& columns = holding->Columns();
    const int32_t secondRun = firstRun(columns[1]->Rows());
    if (secondRun < 0 || secondRun > fromRun || columns[0]->Rows().Last()->Boxes().Empty()) return AFrom;
    TdxDocumentModel& model = *FPageController.DocumentModel();
    const int32_t section = model.Sections()->IndexOf(holding->Section());
    if (section < 0 || section + 1 >= model.Sections()->Count() ||
        model.GetSection(section + 1)->GeneralSettings()->StartType() !=
            TdxRichEditSectionStartType::Continuous)
      return AFrom;
    // From the last row of the first column on, every column takes the rows it holds unbalanced,
    // as a fresh layout's do before it balances them.
    const int32_t lastRun = columns[0]->Rows().Last()->GetFirstFormatterPosition().RunIndex;
    const TdxDocumentModelPosition start = TdxDocumentModelPosition::FromParagraphStart(
        FPieceTable, TdxDocumentModelPosition::FromRunStart(FPieceTable, lastRun).ParagraphIndex());
    return start.LogPosition() < AFrom.LogPosition() ? start : AFrom;
  }
  return AFrom;
}

TdxDocumentModelPosition TdxRestartSearch::MoveToPageOfTrailingFrame(
    const TdxDocumentModelPosition& AFrom) const {
  const int32_t paragraph = AFrom.ParagraphIndex();
  if (paragraph < 0 || paragraph >= FPieceTable->Paragraphs()->Count()) return AFrom;
  const int32_t fromRun = FPieceTable->Paragraphs()->GetItem(paragraph)->FirstRunIndex();
  // A frame placed after its page's last box belongs to that page, which a position in the
  // frame's paragraph does not find: the page is laid out again from its last paragraph.
  for (int32_t i = LastPageToSearch(fromRun); i >= 0; --i) {
    TdxPage* page = FPages[i];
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

void TdxRestartSearch::MoveBackToLayoutUnderWay(TdxDocumentModelPosition& AFrom) const {
  // The layout goes on from the paragraph it is in, never from the edit, which would pass over
  // the text between the two.
  for (int32_t i = FPages.Count() - 1; i >= 0; --i) {
    if (FPages[i]->IsEmpty()) continue;
    // The boxes name their runs as they were before the edit: only a layout that stopped short
    // of the edit's run (or of its offset in that run) names text that is still there. One that
    // reached the edit goes on from where it is; its boxes may name runs the edit took away.
    const TdxFormatterPosition laidOut = FPages[i]->GetLastFormatterPosition();
    if (laidOut.RunIndex > AFrom.RunIndex() ||
        (laidOut.RunIndex == AFrom.RunIndex() && laidOut.Offset >= AFrom.GetRunOffset()))
      return;
    const TdxDocumentModelPosition last = FPages[i]->GetLastPosition(FPieceTable);
    // Right after the last position laid out nothing lies between the two.
    if (AFrom.LogPosition() > last.LogPosition() + 1)
      AFrom = TdxDocumentModelPosition::FromParagraphStart(FPieceTable, last.ParagraphIndex());
    return;
  }
}
