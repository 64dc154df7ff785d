#include "richedit/layout/DroppedPages.h"

#include <algorithm>
#include <utility>

#include "richedit/layout/ParagraphBorders.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"

namespace {

// A page numbers its rows from the start again: the rows before it do not count.
bool LineNumbersRestartOnEachPage(const TdxSection& ASection) {
  return ASection.LineNumbering()->NumberingRestartType() == TdxRichEditLineNumberingRestart::NewPage;
}

}  // namespace

void TdxDroppedPages::Clear() {
  FPages.Clear();
  FFirstPreviousLineNumber = 0;
  FObjectStates.clear();
  FRunDelta = 0;
  FParagraphDelta = 0;
}

bool TdxDroppedPages::CarryTo(TdxDroppedPages& ACarried) {
  const bool carriable = !FPages.Empty() && !FootNotesFrom(0) &&
                         std::all_of(FObjectStates.begin(), FObjectStates.end(),
                                     [](const auto& AStates) { return AStates.empty(); });
  if (!carriable) return false;
  for (int32_t i = 0; i < FPages.Count(); ++i) FPages[i]->OffsetRunIndices(FRunDelta);
  FPages.MoveTailTo(0, ACarried.FPages);
  ACarried.FFirstPreviousLineNumber = FFirstPreviousLineNumber;
  ACarried.FObjectStates = std::move(FObjectStates);
  return true;
}

void TdxDroppedPages::ReplaceBy(TdxDroppedPages& ACarried) {
  FPages.Clear();
  FObjectStates.clear();
  ACarried.FPages.MoveTailTo(0, FPages);
  FFirstPreviousLineNumber = ACarried.FFirstPreviousLineNumber;
  for (auto& states : ACarried.FObjectStates) FObjectStates.push_back(std::move(states));
}

void TdxDroppedPages::KeepFinished(int32_t ARunDelta, int32_t AParagraphDelta) {
  FRunDelta = ARunDelta;
  FParagraphDelta = AParagraphDelta;
  // The page the layout was still formatting is not finished: neither it nor any page after it
  // among those just dropped can come back.
  for (int32_t i = 0; i < FPages.Count(); ++i)
    if (!FPages[i]->PrimaryFormattingComplete()) {
      FPages.DeleteRange(i, FPages.Count() - i);
      break;
    }
  if (FPages.Empty() || FPages[0]->PageIndex() <= 0) FFirstPreviousLineNumber = 0;
  for (int32_t i = 0; i < FPages.Count(); ++i) FObjectStates.push_back(SaveObjectStates(*FPages[i]));
}

bool TdxDroppedPages::StartWith(const std::vector<TdxRefPtr<TdxPage>>& APages) const {
  const int32_t count = static_cast<int32_t>(APages.size());
  bool taken = count <= FPages.Count();
  for (int32_t i = 0; taken && i < count; ++i)
    taken =
        FPages[i] == APages[static_cast<size_t>(i)].Get() && FObjectStates[static_cast<size_t>(i)].empty();
  return taken;
}

void TdxDroppedPages::MoveFirstTo(int32_t ACount, TdxPageCollection& ATarget) {
  TdxPageCollection all;
  FPages.MoveTailTo(0, all);
  all.MoveTailTo(ACount, FPages);
  all.MoveTailTo(0, ATarget);
  FObjectStates.erase(FObjectStates.begin(), FObjectStates.begin() + ACount);
  FFirstPreviousLineNumber = ATarget.Last()->LastLineNumber();
}

void TdxDroppedPages::PutInFront(TdxPageCollection& APages) {
  TdxPageCollection kept;
  FPages.MoveTailTo(0, kept);
  APages.MoveTailTo(0, FPages);
  kept.MoveTailTo(0, FPages);
  FObjectStates.insert(FObjectStates.begin(), static_cast<size_t>(FPages.Count()) - FObjectStates.size(), {});
}

void TdxDroppedPages::DropChanged(const TdxDocumentModelPosition& AChangeEnd) {
  // A kept page that begins inside the changed range shows text that changed; one that begins
  // later in the paragraph of its end shows characters of a run the edit shortened or lengthened,
  // by their old offsets.
  int32_t changedEnd = AChangeEnd.LogPosition();
  if (AChangeEnd.ParagraphIndex() >= 0 && AChangeEnd.ParagraphIndex() < FPieceTable->Paragraphs()->Count())
    changedEnd = std::max(changedEnd,
                          FPieceTable->Paragraphs()->GetItem(AChangeEnd.ParagraphIndex())->EndLogPosition());
  int32_t changed = 0;
  while (changed < FPages.Count()) {
    const int32_t start = ShiftedFirstLogPosition(FPages[changed]);
    if (start >= 0 && start > changedEnd) break;
    ++changed;
  }
  DropFirst(changed);
}

void TdxDroppedPages::DropFirst(int32_t ACount) {
  FFirstPreviousLineNumber = PreviousLineNumber(ACount);
  FPages.DeleteRange(0, ACount);
  FObjectStates.erase(FObjectStates.begin(), FObjectStates.begin() + ACount);
}

int32_t TdxDroppedPages::PreviousLineNumber(int32_t AIndex) const {
  // The kept pages follow each other as they were laid out: each one's predecessor is kept too.
  if (AIndex <= 0) return FFirstPreviousLineNumber;
  if (AIndex > FPages.Count()) return 0;
  return FPages[AIndex - 1]->LastLineNumber();
}

int32_t TdxDroppedPages::ShiftedFirstLogPosition(TdxPage* APage) const {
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
  return ShiftedLogPosition(APage->GetFirstFormatterPosition());
}

int32_t TdxDroppedPages::ShiftedLogPosition(const TdxFormatterPosition& APosition) const {
  const int64_t run = static_cast<int64_t>(APosition.RunIndex) + FRunDelta;
  if (run < 0 || run >= FPieceTable->Runs()->Count()) return -1;
  const auto runIndex = static_cast<int32_t>(run);
  if (APosition.Offset < 0 || APosition.Offset >= FPieceTable->Runs()->GetItem(runIndex)->Length()) return -1;
  return TdxDocumentModelPosition::FromRunStart(FPieceTable, runIndex).LogPosition() + APosition.Offset;
}

std::vector<TdxDroppedPages::TdxKeptObjectState> TdxDroppedPages::SaveObjectStates(TdxPage& APage) {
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

bool TdxDroppedPages::ObjectsRestorable(int32_t AFirst) const {
  for (size_t i = static_cast<size_t>(AFirst); i < FObjectStates.size(); ++i)
    for (const TdxKeptObjectState& state : FObjectStates[i]) {
      const TdxDocumentLayout* layout = nullptr;
      if (const auto* box = dynamic_cast<const TdxFloatingObjectBox*>(state.Box))
        layout = box->DocumentLayout();
      else if (const auto* frame = dynamic_cast<const TdxParagraphFrameBox*>(state.Box))
        layout = frame->DocumentLayout();
      if (layout != state.Layout) return false;
    }
  return true;
}

void TdxDroppedPages::RestoreObjectStates(int32_t AFirst) {
  for (size_t i = static_cast<size_t>(AFirst); i < FObjectStates.size(); ++i)
    for (const TdxKeptObjectState& state : FObjectStates[i]) {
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

bool TdxDroppedPages::FootNotesFrom(int32_t AFirst) const {
  // The numbers of kept notes hang on every reference before them, and the counters no longer
  // hold them: such pages are laid out again.
  for (int32_t i = AFirst; i < FPages.Count(); ++i)
    if (const TdxFootNotePageAreaList* notes = FPages[i]->InnerFootNotes())
      if (!notes->Empty()) return true;
  return false;
}

bool TdxDroppedPages::FirstFollows(TdxPage& APage, int32_t ANext) const {
  TdxPage* candidate = FPages[0];
  return ShiftedFirstLogPosition(candidate) == ANext && candidate->PageIndex() == APage.PageIndex() + 1 &&
         !candidate->Areas().Empty() &&
         candidate->Areas().First()->Section() == APage.Areas().Last()->Section() && ObjectsRestorable(0) &&
         !FootNotesFrom(0) && !BorderedParagraphStartsAt(ANext);
}

int32_t TdxDroppedPages::NextLogPositionAfter(TdxPage& APage) const {
  int32_t next = APage.GetLastPosition(FPieceTable).LogPosition() + 1;
  // A page that begins with anchors shows the text after them first.
  const TdxDocumentModelPosition at = TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, next);
  if (at.LogPosition() == at.RunStartLogPosition())
    for (int32_t run = at.RunIndex(); run >= 0 && run < FPieceTable->Runs()->Count(); ++run) {
      const TdxRunBase* item = FPieceTable->Runs()->GetItem(run);
      if (!dynamic_cast<const TdxFloatingObjectAnchorRun*>(item)) break;
      next += item->Length();
    }
  return next;
}

bool TdxDroppedPages::Replaces(int32_t AIndex, TdxPage& AFresh, TdxPage& APrevious, TdxSection* ASection,
                               int32_t ANext) const {
  TdxPage* candidate = FPages[AIndex];
  return candidate->PageIndex() == AFresh.PageIndex() && candidate->PageOrdinal() == AFresh.PageOrdinal() &&
         candidate->NumSkippedPages() == AFresh.NumSkippedPages() && candidate->Bounds() == AFresh.Bounds() &&
         candidate->ClientBounds() == AFresh.ClientBounds() && !candidate->Areas().Empty() &&
         candidate->Areas().First()->Section() == ASection &&
         (LineNumbersRestartOnEachPage(*ASection) ||
          APrevious.LastLineNumber() == PreviousLineNumber(AIndex)) &&
         ObjectsRestorable(AIndex) && !FootNotesFrom(AIndex) && !BorderedParagraphStartsAt(ANext);
}

bool TdxDroppedPages::BorderedParagraphStartsAt(int32_t ALogPosition) const {
  // Whether its box's top side joins the paragraph before (and takes no room) was decided
  // against the paragraph before as it was when the page was laid out.
  const TdxDocumentModelPosition at =
      TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, ALogPosition);
  const int32_t index = at.ParagraphIndex();
  if (index < 0 || index >= FPieceTable->Paragraphs()->Count()) return false;
  TdxParagraph* paragraph = FPieceTable->Paragraphs()->GetItem(index);
  return paragraph->LogPosition() == ALogPosition && TdxParagraphBorders::HasBorders(*paragraph);
}

int32_t TdxDroppedPages::PutBackFrom(int32_t AFirst, TdxPageCollection& APages) {
  RestoreObjectStates(AFirst);
  const int32_t restoredFrom = APages.Count();
  FPages.MoveTailTo(AFirst, APages);
  for (int32_t i = restoredFrom; i < APages.Count(); ++i) {
    // The pages show what they showed; their boxes follow the edit when they are next read. The
    // final pass placed lines, highlights and brackets by box and coordinate, and the spelling
    // marks move with the boxes, so the pages stay finished.
    APages[i]->OffsetRunIndices(FRunDelta);
    if (FParagraphDelta != 0) OffsetParagraphIndices(*APages[i]);
    APages[i]->SetPageIndex(i);
  }
  return APages.Count() - restoredFrom;
}

void TdxDroppedPages::OffsetParagraphIndices(TdxPage& APage) const {
  // A frame names its paragraphs, which are few: they move at once.
  for (TdxParagraphFrameBox* frame : APage.ParagraphFramesAsLaidOut())
    if (frame->PieceTable() == FPieceTable) frame->OffsetParagraphIndices(FParagraphDelta);
  // So do the frames that shade and box paragraphs in the columns.
  TdxPageAreaCollection& areas = APage.Areas();
  for (int32_t a = 0; a < areas.Count(); ++a)
    for (int32_t c = 0; c < areas[a]->Columns().Count(); ++c)
      if (TdxParagraphFrameBoxCollection* frames = areas[a]->Columns()[c]->InnerParagraphFrames())
        for (TdxParagraphFrameBox* frame : *frames) frame->OffsetParagraphIndices(FParagraphDelta);
}
