/*
 * Applies and reverses single editing steps on a piece table: runs are inserted, lengthened,
 * split, joined and deleted, paragraphs are inserted, deleted and merged, and style indices are
 * switched. Nearly all steps find their target by stored indices, so they must be undone in the
 * reverse order of their execution, when the collections have the same shape again. Deleted
 * paragraphs, and deleted runs outside an export model, move into the item, which owns them until
 * undo hands them back. Insertions and removals are reported to the piece table with notification
 * ids that are drawn once and then reused.
 */
#include "richedit/model/editing/RichEditHistoryItem.h"

#include <typeinfo>

#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/utils/RichEditExceptions.h"

// The piece table is kept a second time under its more specific type; the item refers to it and
// does not own it.
TdxRichEditHistoryItem::TdxRichEditHistoryItem(TdxSimplePieceTable* APieceTable)
    : TdxHistoryItem(APieceTable), FPieceTable(APieceTable) {}

// FPieceTable must not be null, since it is followed without a check.
TdxSimpleDocumentModel* TdxRichEditHistoryItem::DocumentModel() const {
  return FPieceTable->SimpleDocumentModel();
}

// Inserted runs

int32_t TdxTextRunInsertedBaseHistoryItem::DrawNotificationId(int32_t& AId) {
  // Zero means that no id has been drawn yet. Later redos find the stored id, so a run that comes
  // back is reported under the id it had at first.
  if (AId == 0) AId = DocumentModel()->History()->GetNotificationId();
  return AId;
}

// Must run after the new run is in the collection, because the search starts on both sides of
// FRunIndex. With a paragraph mark at 0, a separator at 1, the new run at 2 and text at 3, the
// left search skips 1 and stops at 0, so the formatting comes from run 3.
void TdxTextRunInsertedBaseHistoryItem::InheritNeighbourFormatting(TdxTextRunCollection& ARuns,
                                                                   TdxTextRunBase* ARun) {
  int32_t index = FRunIndex - 1;
  while (index >= 0) {
    TdxTextRunBase* candidate = ARuns.GetItem(index);
    // A paragraph mark to the left ends the previous paragraph, whose formatting must not leak
    // into this one.
    if (dynamic_cast<TdxParagraphRun*>(candidate)) break;
    if (!dynamic_cast<TdxSeparatorTextRun*>(candidate)) {
      ARun->InheritStyleAndFormattingFromCore(candidate, FForceVisible);
      return;
    }
    --index;
  }
  // The right side has no stop at a paragraph mark: in an otherwise empty paragraph the new run
  // takes the formatting of the paragraph's own mark. If only separators follow, nothing is
  // inherited.
  index = FRunIndex + 1;
  while (index < ARuns.Count() && dynamic_cast<TdxSeparatorTextRun*>(ARuns.GetItem(index))) ++index;
  if (index < ARuns.Count()) ARun->InheritStyleAndFormattingFromCore(ARuns.GetItem(index), FForceVisible);
}

// FNewLength grows with each appended text. After one typed character and an append of three it is
// 4, so a redo creates the whole run of 4 at once, even when the append was not recorded as a
// step.
std::unique_ptr<TdxTextRunBase> TdxTextRunInsertedHistoryItem::CreateRun(TdxSimpleParagraph* AParagraph) {
  return std::make_unique<TdxTextRun>(AParagraph, FStartIndex, FNewLength);
}

void TdxTextRunInsertedHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  std::unique_ptr<TdxTextRunBase> owned = CreateRun(pieceTable->Paragraphs()->GetItem(FParagraphIndex));
  // The raw pointer outlives the move into the collection, which owns the run from then on.
  TdxTextRunBase* run = owned.get();
  runs.Insert(FRunIndex, std::move(owned));
  InheritNeighbourFormatting(runs, run);
  pieceTable->OnRunInserted(pieceTable, FParagraphIndex, FRunIndex, FNewLength,
                            DrawNotificationId(FNotificationId));
  // A following TdxTextRunAppendTextHistoryItem finds its run's item through this record, so it
  // must name this item again after every redo.
  TdxLastInsertedRunInfo& info = pieceTable->LastInsertedRunInfo();
  info.SetRun(run);
  info.SetRunIndex(FRunIndex);
  info.SetHistoryItem(this);
  run->AfterRunInserted();
  pieceTable->ApplyChangesCore({TdxDocumentModelChangeAction::RaiseContentChanged}, -1, -1);
}

void TdxTextRunInsertedHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  // The run has to hear of its removal while it still exists; Delete destroys it.
  pieceTable->Runs()->GetItem(FRunIndex)->BeforeRunRemoved();
  pieceTable->Runs()->Delete(FRunIndex);
  // The last inserted run record may still point to the run just destroyed, so merging is reset
  // before the removal is reported.
  DocumentModel()->ResetMerging();
  pieceTable->OnRunRemoved(pieceTable, FParagraphIndex, FRunIndex, FNewLength, FNotificationId);
  pieceTable->ApplyChangesCore({TdxDocumentModelChangeAction::RaiseContentChanged}, -1, -1);
}

// Lengthens an existing run instead of inserting one. Appending 3 characters at log position 40 to
// a run of 5 gives a run of 8, an inserting item with NewLength 8 and a recorded log position of
// 43.
void TdxTextRunAppendTextHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxLastInsertedRunInfo& info = pieceTable->LastInsertedRunInfo();
  FHistoryItem = dynamic_cast<TdxTextRunInsertedHistoryItem*>(info.HistoryItem());
  // The last insertion must have been a text run. The check comes before the run, its item or the
  // record is changed, so a failure leaves the document as it was.
  if (!FHistoryItem) TdxRichEditExceptions::RaiseInternalError();
  info.SetLogPosition(FLogPosition + FTextLength);
  TdxTextRunBase* run = pieceTable->Runs()->GetItem(FRunIndex);
  run->SetLength(run->Length() + FTextLength);
  FHistoryItem->SetNewLength(FHistoryItem->NewLength() + FTextLength);
  pieceTable->OnRunMerged(pieceTable, FParagraphIndex, FRunIndex, FTextLength);
}

// Puts the last inserted run record back to its state before the append as well as shortening the
// run, so that a redo, which reads the item from that record, finds it again. In the example
// above, the length returns to 5 and the position to 40.
void TdxTextRunAppendTextHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunBase* run = pieceTable->Runs()->GetItem(FRunIndex);
  TdxLastInsertedRunInfo& info = pieceTable->LastInsertedRunInfo();
  info.SetRunIndex(FRunIndex);
  info.SetRun(run);
  info.SetHistoryItem(FHistoryItem);
  info.SetLogPosition(FLogPosition);
  run->SetLength(run->Length() - FTextLength);
  if (FHistoryItem) FHistoryItem->SetNewLength(FHistoryItem->NewLength() - FTextLength);
  // The length is passed as a negative number, unlike in OnRunMerged.
  pieceTable->OnRunUnmerged(pieceTable, FParagraphIndex, FRunIndex, -FTextLength);
}

// Inserts a run of length 1, made by the subclass. A run must already stand at FRunIndex, since
// the new one takes over its paragraph; a mark therefore cannot be added behind the last run.
void TdxMarkRunInsertedHistoryItemBase::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  auto* paragraph = static_cast<TdxSimpleParagraph*>(runs.GetItem(FRunIndex)->Paragraph());
  std::unique_ptr<TdxTextRunBase> owned = CreateRun(paragraph);
  TdxTextRunBase* run = owned.get();
  // Set here for every subclass, whether or not its CreateRun passes the buffer index on.
  run->SetStartIndex(FStartIndex);
  runs.Insert(FRunIndex, std::move(owned));
  InheritNeighbourFormatting(runs, run);
  // Unlike an inserted text run, a mark ends merging at once.
  DocumentModel()->ResetMerging();
  pieceTable->OnRunInserted(pieceTable, FParagraphIndex, FRunIndex, 1, DrawNotificationId(FNotificationId));
  // A hook: separators, for one, keep their own record.
  SetLastInsertedRun(run);
  run->AfterRunInserted();
}

void TdxMarkRunInsertedHistoryItemBase::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  pieceTable->Runs()->GetItem(FRunIndex)->BeforeRunRemoved();
  pieceTable->Runs()->Delete(FRunIndex);
  DocumentModel()->ResetMerging();
  pieceTable->OnRunRemoved(pieceTable, FParagraphIndex, FRunIndex, 1, FNotificationId);
}

std::unique_ptr<TdxTextRunBase> TdxParagraphRunInsertedHistoryItem::CreateRun(
    TdxSimpleParagraph* AParagraph) {
  return std::make_unique<TdxParagraphRun>(AParagraph, FStartIndex);
}

std::unique_ptr<TdxTextRunBase> TdxSeparatorRunInsertedHistoryItem::CreateRun(
    TdxSimpleParagraph* AParagraph) {
  return std::make_unique<TdxSeparatorTextRun>(AParagraph, FStartIndex, 1);
}

// Separators are recorded apart from text runs, so LastInsertedRunInfo is not overwritten with an
// item that an append would reject.
void TdxSeparatorRunInsertedHistoryItem::SetLastInsertedRun(TdxTextRunBase* ARun) {
  TdxLastInsertedSeparatorRunInfo& info = PieceTable()->LastInsertedSeparatorRunInfo();
  info.SetRun(ARun);
  info.SetRunIndex(FRunIndex);
  info.SetHistoryItem(this);
}

// Split and join

void TdxTextRunSplitHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  // FSplitOffset counts from the start of this run and should lie strictly inside it, or one part
  // would be empty. A run starting at buffer index 20 with length 10, split at 4, becomes 20 with
  // length 4 and 24 with length 6.
  TdxTextRunBase* run = runs.GetItem(FRunIndex);
  // The tail is measured from the uncut run, so it must be created before SetLength shortens the
  // head.
  std::unique_ptr<TdxTextRunBase> tail =
      run->CreateRun(run->Paragraph(), run->StartIndex() + FSplitOffset, run->Length() - FSplitOffset);
  TdxTextRunBase* tailRun = tail.get();
  runs.Insert(FRunIndex + 1, std::move(tail));
  run->SetLength(FSplitOffset);
  tailRun->InheritStyleAndFormattingFromCore(run, false);
  pieceTable->OnRunSplit(pieceTable, FParagraphIndex, FRunIndex, FSplitOffset);
  // The change covers both halves; a join reports just the one run that is left.
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::SplitRun, FRunIndex, FRunIndex + 1);
  DocumentModel()->ResetMerging();
}

void TdxTextRunSplitHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  // Extract hands over the tail instead of destroying it, so its length can still be read and it
  // stays alive until OnRunJoined has returned. The head kept its start index and formatting, so
  // only its length has to grow back.
  std::unique_ptr<TdxRunBase> tail = runs.Extract(FRunIndex + 1);
  TdxTextRunBase* run = runs.GetItem(FRunIndex);
  const int32_t tailLength = tail->Length();
  run->SetLength(run->Length() + tailLength);
  pieceTable->OnRunJoined(pieceTable, FParagraphIndex, FRunIndex, FSplitOffset, tailLength);
  tail.reset();
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::JoinRun, FRunIndex, FRunIndex);
  DocumentModel()->ResetMerging();
}

void TdxTextRunsJoinedHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  TdxTextRunBase* first = runs.GetItem(FRunIndex);
  TdxTextRunBase* second = runs.GetItem(FRunIndex + 1);
  // Undo brings the tail back as a plain text run, so only plain text runs may be joined: a
  // separator or mark joined here would come back as text.
  if (typeid(*first) != typeid(TdxTextRun) || typeid(*second) != typeid(TdxTextRun)) throw std::bad_cast();
  // The joined run names one stretch of the buffer, so the tail must follow the head there.
  if (!TdxSimplePieceTable::AreAdjacentInBuffer(*first, *second)) TdxRichEditExceptions::RaiseInternalError();
  // The old length of the head is the place where undo cuts. Heads and tails of 4 and 6 give a run
  // of 10 with FSplitOffset 4. It is taken anew on each redo.
  FSplitOffset = first->Length();
  // Read before Delete, which destroys the second run.
  const int32_t tailLength = second->Length();
  runs.Delete(FRunIndex + 1);
  first->SetLength(FSplitOffset + tailLength);
  pieceTable->OnRunJoined(pieceTable, FParagraphIndex, FRunIndex, FSplitOffset, tailLength);
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::JoinRun, FRunIndex, FRunIndex);
  DocumentModel()->ResetMerging();
}

void TdxTextRunsJoinedHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  TdxTextRunBase* first = runs.GetItem(FRunIndex);
  // The joined tail was destroyed, so a new run is built over the same stretch of the buffer: it
  // starts FSplitOffset behind the head and takes the rest of the length. This must happen before
  // the head is shortened.
  auto tail = std::make_unique<TdxTextRun>(first->Paragraph(), first->StartIndex() + FSplitOffset,
                                           first->Length() - FSplitOffset);
  TdxTextRun* tailRun = tail.get();
  runs.Insert(FRunIndex + 1, std::move(tail));
  first->SetLength(FSplitOffset);
  // The new tail has no formatting of its own to bring back, so it copies that of the head.
  tailRun->InheritStyleAndFormattingFromCore(first, false);
  pieceTable->OnRunSplit(pieceTable, FParagraphIndex, FRunIndex, FSplitOffset);
  pieceTable->ApplyChanges(TdxDocumentModelChangeType::SplitRun, FRunIndex, FRunIndex + 1);
  DocumentModel()->ResetMerging();
}

// Deleted runs

TdxSimpleTextRunsDeletedHistoryItem::~TdxSimpleTextRunsDeletedHistoryItem() = default;

// Takes FDeletedRunCount runs out of the collection from FRunIndex on. In a model for export they
// are destroyed and nothing is stored, so a later undo has no runs to put back; otherwise the item
// keeps them.
void TdxSimpleTextRunsDeletedHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxSimpleDocumentModel* model = DocumentModel();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  model->ResetMerging();
  const bool forExport = model->ModelForExport();
  if (!forExport) {
    BeforeRedo();
    FDeletedRuns.clear();
    FDeltaLength = 0;
    // Ids are drawn on the first redo only, one for each run in document order.
    if (FNotificationIds.empty())
      for (int32_t i = 0; i < FDeletedRunCount; ++i)
        FNotificationIds.push_back(model->History()->GetNotificationId());
  }
  // Going from the last run to the first keeps the indices of the runs still to be removed valid.
  // With FRunIndex 5 and a count of 3, runs 7, 6 and 5 go in that order and are saved in that
  // order.
  for (int32_t index = FRunIndex + FDeletedRunCount - 1; index >= FRunIndex; --index) {
    TdxTextRunBase* run = runs.GetItem(index);
    run->BeforeRunRemoved();
    // Read now, because in an export model the run no longer exists after Delete.
    const int32_t length = run->Length();
    if (forExport) {
      runs.Delete(index);
    } else {
      FDeletedRuns.push_back(runs.Extract(index));
      FDeltaLength += length;
    }
    // Ids are in document order although the loop runs backwards: run 7 of the example uses id 2.
    // An export model draws none, so its runs are reported with 0 unless ids are already there.
    const size_t idIndex = static_cast<size_t>(index - FRunIndex);
    const int32_t id = idIndex < FNotificationIds.size() ? FNotificationIds[idIndex] : 0;
    pieceTable->OnRunRemoved(pieceTable, FParagraphIndex, index, length, id);
  }
}

// Inserts in document order, so each index is right once the runs before it are back: in the
// example, i = 0 takes the last saved entry, run 5, and puts it at 5.
void TdxSimpleTextRunsDeletedHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  const int32_t count = static_cast<int32_t>(FDeletedRuns.size());
  for (int32_t i = 0; i < count; ++i) {
    // The saved list holds the last run first.
    std::unique_ptr<TdxRunBase> run = std::move(FDeletedRuns[static_cast<size_t>(count - 1 - i)]);
    // Kept because run is empty after the move, while AfterRunInserted is called only once the
    // insertion has been reported.
    auto* textRun = static_cast<TdxTextRunBase*>(run.get());
    const int32_t length = run->Length();
    const int32_t index = FRunIndex + i;
    runs.Insert(index, std::move(run));
    const int32_t id =
        static_cast<size_t>(i) < FNotificationIds.size() ? FNotificationIds[static_cast<size_t>(i)] : 0;
    pieceTable->OnRunInserted(pieceTable, FParagraphIndex, index, length, id);
    textRun->AfterRunInserted();
  }
  FDeletedRuns.clear();
  AfterUndo();
}

// Paragraph inserted

TdxParagraphInsertedBaseHistoryItem::~TdxParagraphInsertedBaseHistoryItem() = default;

void TdxParagraphInsertedBaseHistoryItem::Execute() {
  // The paragraph object is created once. Undo takes it back out of the collection and redo
  // inserts the same object again, so RedoCore must not be called while FNewParagraph is empty.
  FNewParagraph = PieceTable()->CreateParagraph();
  RedoCore();
}

// Splits the paragraph at FParagraphIndex. The new paragraph takes the front part up to and
// including the mark run, and the existing object keeps the rest and moves to the next index.
void TdxParagraphInsertedBaseHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxSimpleParagraphCollection& paragraphs = *pieceTable->Paragraphs();
  TdxSimpleParagraph* paragraph = paragraphs.GetItem(FParagraphIndex);
  const int32_t sectionIndex = pieceTable->LookupSectionIndexByParagraphIndex(FParagraphIndex);
  TdxSimpleParagraph* newParagraph = FNewParagraph.get();
  newParagraph->SetParagraphStyleIndexCore(paragraph->ParagraphStyleIndex());
  // The old start values are saved here, since the existing paragraph is moved forward before the
  // new one receives them.
  const int32_t oldLogPosition = paragraph->LogPosition();
  const int32_t oldFirstRunIndex = paragraph->FirstRunIndex();
  // The mark itself counts, hence the + 1. A paragraph at position 100 with length 12 and its new
  // mark at 104 gives a front part of 5; the rest has length 7 and starts at 105.
  const int32_t newLength = FLogPosition - oldLogPosition + 1;
  newParagraph->SetLength(newLength);
  paragraph->SetRelativeFirstRunIndex(FParagraphMarkRunIndex + 1);
  paragraph->SetLength(paragraph->Length() - newLength);
  paragraph->ShiftLogPosition(newLength);
  paragraphs.Insert(FParagraphIndex, std::move(FNewParagraph));
  newParagraph->SetRelativeFirstRunIndex(oldFirstRunIndex);
  newParagraph->SetRelativeLastRunIndex(FParagraphMarkRunIndex);
  newParagraph->SetRelativeLogPosition(oldLogPosition);
  TdxTextRunCollection& runs = *pieceTable->Runs();
  // Only the runs up to the mark change owner; those behind it already belong to the existing
  // paragraph.
  for (int32_t i = FParagraphMarkRunIndex; i >= oldFirstRunIndex; --i)
    runs.GetItem(i)->SetParagraph(newParagraph);
  if (FNotificationId == 0) FNotificationId = DocumentModel()->History()->GetNotificationId();
  pieceTable->OnParagraphInserted(pieceTable, sectionIndex, FParagraphIndex, FParagraphMarkRunIndex + 1,
                                  GetTableCell(), false, FParagraphIndex, FNotificationId);
  newParagraph->InheritStyleAndFormattingFromCore(paragraph);
}

void TdxParagraphInsertedBaseHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxSimpleParagraphCollection& paragraphs = *pieceTable->Paragraphs();
  // The paragraph that was there before the split now stands one behind the inserted one, and it
  // survives the undo.
  TdxSimpleParagraph* paragraph = paragraphs.GetItem(FParagraphIndex + 1);
  TdxSimpleParagraph* newParagraph = paragraphs.GetItem(FParagraphIndex);
  // The bounds of both paragraphs are read before either changes: AfterRemove and the loop below
  // still need those of the removed one, and OnParagraphRemoved the former start of the other.
  const int32_t formerFirstRunIndex = paragraph->FirstRunIndex();
  const int32_t newFirst = newParagraph->FirstRunIndex();
  const int32_t newLast = newParagraph->LastRunIndex();
  const int32_t newLog = newParagraph->LogPosition();
  const int32_t sectionIndex = pieceTable->LookupSectionIndexByParagraphIndex(FParagraphIndex);
  std::unique_ptr<TdxCustomParagraph> removed = paragraphs.RemoveAt(FParagraphIndex);
  removed->AfterRemove(newFirst, newLast, newLog);
  paragraph->SetRelativeFirstRunIndex(newFirst);
  // In the example above, 7 + 5 makes 12 again, starting at position 100.
  paragraph->SetLength(paragraph->Length() + removed->Length());
  paragraph->SetRelativeLogPosition(newLog);
  TdxTextRunCollection& runs = *pieceTable->Runs();
  for (int32_t i = newLast; i >= newFirst; --i) runs.GetItem(i)->SetParagraph(paragraph);
  // Ownership returns to the item, ready for the next redo.
  FNewParagraph.reset(static_cast<TdxSimpleParagraph*>(removed.release()));
  pieceTable->OnParagraphRemoved(pieceTable, sectionIndex, FParagraphIndex, formerFirstRunIndex,
                                 FNotificationId);
}

// Deleted paragraphs

TdxParagraphsDeletedHistoryItem::~TdxParagraphsDeletedHistoryItem() = default;

// Removes paragraphs from the last to the first, so the remaining indices stay valid, and saves
// them in that order. The runs are not touched here.
void TdxParagraphsDeletedHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxSimpleParagraphCollection& paragraphs = *pieceTable->Paragraphs();
  FDeletedParagraphs.clear();
  if (FNotificationIds.empty())
    for (int32_t i = 0; i < FDeletedParagraphsCount; ++i)
      FNotificationIds.push_back(DocumentModel()->History()->GetNotificationId());
  for (int32_t index = FParagraphIndex + FDeletedParagraphsCount - 1; index >= FParagraphIndex; --index) {
    TdxSimpleParagraph* paragraph = paragraphs.GetItem(index);
    const int32_t first = paragraph->FirstRunIndex();
    const int32_t last = paragraph->LastRunIndex();
    const int32_t log = paragraph->LogPosition();
    // Reported while the paragraph is still in the collection.
    pieceTable->OnParagraphRemoved(pieceTable, FSectionIndex, index, first,
                                   FNotificationIds[static_cast<size_t>(index - FParagraphIndex)]);
    std::unique_ptr<TdxCustomParagraph> removed = paragraphs.RemoveAt(index);
    // The paragraph gets the bounds it had in the document, read before RemoveAt took it out.
    removed->AfterRemove(first, last, log);
    FDeletedParagraphs.emplace_back(static_cast<TdxSimpleParagraph*>(removed.release()));
  }
}

void TdxParagraphsDeletedHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  const int32_t count = static_cast<int32_t>(FDeletedParagraphs.size());
  for (int32_t i = 0; i < count; ++i) {
    // The list is read from its end to restore document order: paragraphs 4 and 5 were saved as 5,
    // 4 and are inserted as 4, then 5.
    std::unique_ptr<TdxSimpleParagraph> paragraph =
        std::move(FDeletedParagraphs[static_cast<size_t>(count - 1 - i)]);
    TdxSimpleParagraph* raw = paragraph.get();
    const int32_t index = FParagraphIndex + i;
    pieceTable->Paragraphs()->Insert(index, std::move(paragraph));
    // Must come before FirstRunIndex is read for the report below, as the paragraph has just left
    // its removed state.
    raw->AfterUndoRemove();
    pieceTable->OnParagraphInserted(pieceTable, FSectionIndex, index, raw->FirstRunIndex(), GetTableCell(),
                                    false, index, FNotificationIds[static_cast<size_t>(i)]);
  }
  FDeletedParagraphs.clear();
}

// Merged paragraphs

TdxMergeParagraphsHistoryItem::TdxMergeParagraphsHistoryItem(TdxSimplePieceTable* APieceTable,
                                                             TdxSimpleParagraph* AStartParagraph,
                                                             TdxSimpleParagraph* AEndParagraph,
                                                             bool AUseFirstParagraphStyle)
    : TdxParagraphBaseHistoryItem(APieceTable),
      FStartParagraph(AStartParagraph),
      FEndParagraph(AEndParagraph),
      FUseFirstParagraphStyle(AUseFirstParagraphStyle) {}

// Between redo and undo the item owns the end paragraph through FOwnedEndParagraph;
// FStartParagraph and FEndParagraph only point.
TdxMergeParagraphsHistoryItem::~TdxMergeParagraphsHistoryItem() = default;

// Appends the end paragraph to the start paragraph. The two must be neighbours, since the start
// paragraph simply extends its run range to the last run of the other.
void TdxMergeParagraphsHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  TdxSimpleParagraph* start = FStartParagraph;
  TdxSimpleParagraph* end = FEndParagraph;
  const int32_t endFirst = end->FirstRunIndex();
  const int32_t endLast = end->LastRunIndex();
  const int32_t endLog = end->LogPosition();
  // A count of runs, not a position: with end runs 5 to 6 it is 2, and undo moves that many runs
  // back.
  FIndex = endLast - endFirst + 1;
  for (int32_t i = endFirst; i <= endLast; ++i) runs.GetItem(i)->SetParagraph(start);
  start->SetLength(start->Length() + end->Length());
  // The merged paragraph takes the style of the end paragraph here, and its own is saved for undo.
  // The merged character formatting cached by its runs is dropped, as it may depend on the
  // paragraph style.
  if (!FUseFirstParagraphStyle) {
    FParagraphStyleIndex = start->ParagraphStyleIndex();
    start->SetParagraphStyleIndexCore(end->ParagraphStyleIndex());
    for (int32_t i = start->FirstRunIndex(); i <= endLast; ++i)
      runs.GetItem(i)->ResetMergedCharacterFormattingIndex();
  }
  start->SetRelativeLastRunIndex(endLast);
  FEndParagraphIndex = end->Index();
  const int32_t sectionIndex = pieceTable->LookupSectionIndexByParagraphIndex(FEndParagraphIndex);
  if (FNotificationId == 0) FNotificationId = DocumentModel()->History()->GetNotificationId();
  pieceTable->OnParagraphMerged(pieceTable, sectionIndex, FEndParagraphIndex, endFirst, FNotificationId);
  std::unique_ptr<TdxCustomParagraph> removed = pieceTable->Paragraphs()->RemoveAt(FEndParagraphIndex);
  removed->AfterRemove(endFirst, endLast, endLog);
  FOwnedEndParagraph.reset(static_cast<TdxSimpleParagraph*>(removed.release()));
}

void TdxMergeParagraphsHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  TdxSimpleParagraph* start = FStartParagraph;
  TdxSimpleParagraph* end = FEndParagraph;
  // The same object goes back, so FEndParagraph is valid again as a member of the collection.
  pieceTable->Paragraphs()->Insert(FEndParagraphIndex, std::move(FOwnedEndParagraph));
  end->AfterUndoRemove();
  // Looked up through the start paragraph, because the section is told of the reinserted one only
  // by the call below.
  const int32_t sectionIndex = pieceTable->LookupSectionIndexByParagraphIndex(FEndParagraphIndex - 1);
  pieceTable->OnParagraphInserted(pieceTable, sectionIndex, FEndParagraphIndex, end->FirstRunIndex(),
                                  GetTableCell(), true, FEndParagraphIndex, FNotificationId);
  if (!FUseFirstParagraphStyle) {
    // The start paragraph still has the style it took over, so that is given back first; the other
    // order would lose it.
    end->SetParagraphStyleIndexCore(start->ParagraphStyleIndex());
    start->SetParagraphStyleIndexCore(FParagraphStyleIndex);
    for (int32_t i = start->FirstRunIndex(); i <= start->LastRunIndex(); ++i)
      runs.GetItem(i)->ResetMergedCharacterFormattingIndex();
  }
  const int32_t startLast = start->LastRunIndex();
  // Hands back the last FIndex runs and subtracts their lengths one by one. With merged runs 2 to
  // 6 and a count of 2, runs 6 and 5 move and the start paragraph ends at run 4.
  for (int32_t i = startLast; i > startLast - FIndex; --i) {
    TdxTextRunBase* run = runs.GetItem(i);
    run->SetParagraph(end);
    start->SetLength(start->Length() - run->Length());
  }
  start->SetRelativeLastRunIndex(startLast - FIndex);
}

// Style indices

void TdxChangeCharacterStyleIndexHistoryItem::RedoCore() {
  // The run is looked up by index each time, not held by pointer, because other steps may have
  // destroyed and recreated it between undo and redo.
  PieceTable()->Runs()->GetItem(FRunIndex)->SetCharacterStyleIndexCore(FNewIndex);
}

void TdxChangeCharacterStyleIndexHistoryItem::UndoCore() {
  PieceTable()->Runs()->GetItem(FRunIndex)->SetCharacterStyleIndexCore(FOldIndex);
}

// Only the style index changes, so undo writes the old one back and needs no other saved state.
void TdxChangeParagraphStyleIndexHistoryItem::RedoCore() {
  PieceTable()->Paragraphs()->GetItem(FParagraphIndex)->SetParagraphStyleIndexCore(FNewIndex);
}

void TdxChangeParagraphStyleIndexHistoryItem::UndoCore() {
  PieceTable()->Paragraphs()->GetItem(FParagraphIndex)->SetParagraphStyleIndexCore(FOldIndex);
}
