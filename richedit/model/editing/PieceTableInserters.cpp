/*
 * Builds the inserters of the full piece table and the history items that create their runs. A
 * layout-dependent inserter fills a history item with indexes, length and formatting and passes it
 * to the document model, which executes it; the item's CreateRun then builds the run. Inserters
 * and items form parallel hierarchies in which the kinds differ mainly in what their factory
 * methods return. Text must be in the text buffer before such an insertion starts, because a run
 * is given a start index and a length rather than characters.
 */
#include "richedit/model/editing/PieceTableInserters.h"

#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/utils/RichEditExceptions.h"

// History items

std::unique_ptr<TdxTextRunBase> TdxFieldSymbolResultInsertedHistoryItem::CreateRun(
    TdxSimpleParagraph* AParagraph) {
  return std::make_unique<TdxFieldSymbolRun>(AParagraph, FStartIndex, NewLength());
}

std::unique_ptr<TdxTextRunBase> TdxLayoutDependentTextRunInsertedHistoryItem::CreateRun(
    TdxSimpleParagraph* AParagraph) {
  // The virtual call picks the kind of run; formatting is applied here for all of them, so a
  // subclass only supplies the object.
  std::unique_ptr<TdxLayoutDependentTextRun> run = CreateLayoutDependentRun(AParagraph);
  // Cloned rather than moved: a moved-out member would be null the next time this item creates its
  // run. Null formatting stays null.
  run->SetFieldResultFormatting(FFieldResultFormatting ? FFieldResultFormatting->Clone() : nullptr);
  return run;
}

std::unique_ptr<TdxLayoutDependentTextRun>
TdxLayoutDependentTextRunInsertedHistoryItem::CreateLayoutDependentRun(TdxSimpleParagraph* AParagraph) {
  return std::make_unique<TdxLayoutDependentTextRun>(AParagraph, FStartIndex, NewLength());
}

std::unique_ptr<TdxLayoutDependentTextRun> TdxFootNoteRunInsertedHistoryItemBase::CreateLayoutDependentRun(
    TdxSimpleParagraph* AParagraph) {
  std::unique_ptr<TdxFootNoteRunBase> run = CreateNoteRun(AParagraph);
  // The index is -1 unless the note inserter's FillHistoryItem has set it. CreateRun adds the
  // formatting after this returns.
  run->SetNoteIndex(FNoteIndex);
  return run;
}

std::unique_ptr<TdxFootNoteRunBase> TdxFootNoteRunInsertedHistoryItem::CreateNoteRun(
    TdxSimpleParagraph* AParagraph) {
  return std::make_unique<TdxFootNoteRun>(AParagraph, FStartIndex, NewLength());
}

std::unique_ptr<TdxFootNoteRunBase> TdxEndNoteRunInsertedHistoryItem::CreateNoteRun(
    TdxSimpleParagraph* AParagraph) {
  return std::make_unique<TdxEndNoteRun>(AParagraph, FStartIndex, NewLength());
}

std::unique_ptr<TdxTextRunBase> TdxSectionRunInsertedHistoryItem::CreateRun(TdxSimpleParagraph* AParagraph) {
  // Takes a start index but no length, unlike the other runs created here.
  return std::make_unique<TdxSectionRun>(AParagraph, FStartIndex);
}

// Text

bool TdxTextInserter::CanMerge(int32_t ALogPosition) const {
  if (!TdxSimpleTextInserter::CanMerge(ALogPosition)) return false;
  // The cast also matches derived classes, so foot and end note runs refuse merging too.
  return dynamic_cast<const TdxLayoutDependentTextRun*>(PieceTable()->LastInsertedRunInfo().Run()) == nullptr;
}

std::unique_ptr<TdxTextRunInsertedHistoryItem> TdxFieldSymbolResultInserter::CreateHistoryItem() {
  return std::make_unique<TdxFieldSymbolResultInsertedHistoryItem>(PieceTable());
}

// Layout-dependent text and notes

TdxPieceTableObjectInserter::TdxPieceTableObjectInserter(TdxPieceTable* APieceTable)
    : TdxObjectInserter(APieceTable) {}

TdxPieceTable* TdxPieceTableObjectInserter::PieceTable() const {
  // The cast holds because the constructor accepts nothing but a TdxPieceTable.
  return static_cast<TdxPieceTable*>(TdxObjectInserter::PieceTable());
}

void TdxLayoutDependentTextInserter::Merge(int32_t, int32_t) { TdxRichEditExceptions::RaiseInternalError(); }

void TdxLayoutDependentTextInserter::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex,
                                                   int32_t ALogPosition, bool AForceVisible) {
  InsertRunCore(AParagraph, ARunIndex, AForceVisible);
  // The recorded position is the one behind the new text: inserting 1 character at 10 records 11.
  PieceTable()->LastInsertedRunInfo().SetLogPosition(ALogPosition + FTextLength);
}

void TdxLayoutDependentTextInserter::InsertRunCore(TdxSimpleParagraph* AParagraph, int32_t ARunIndex,
                                                   bool AForceVisible) {
  std::unique_ptr<TdxLayoutDependentTextRunInsertedHistoryItem> item = CreateHistoryItem();
  // The start index is counted back from the buffer's end, so the text must be the last thing
  // appended: with a buffer length of 120 and 3 new characters the run starts at 117.
  FillHistoryItem(*item, AParagraph, AForceVisible, FTextLength,
                  PieceTable()->TextBuffer().Length() - FTextLength, ARunIndex);
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

void TdxLayoutDependentTextInserter::FillHistoryItem(TdxLayoutDependentTextRunInsertedHistoryItem& AItem,
                                                     TdxSimpleParagraph* AParagraph, bool AForceVisible,
                                                     int32_t ANewLength, int32_t AStartIndex,
                                                     int32_t ARunIndex) {
  AItem.SetForceVisible(AForceVisible);
  AItem.SetRunIndex(ARunIndex);
  AItem.SetStartIndex(AStartIndex);
  AItem.SetNewLength(ANewLength);
  AItem.SetParagraphIndex(AParagraph->Index());
  // The item makes its own copy, so this inserter keeps its formatting for the next insertion.
  AItem.SetFieldResultFormatting(FFieldResultFormatting.get());
}

std::unique_ptr<TdxLayoutDependentTextRunInsertedHistoryItem>
TdxLayoutDependentTextInserter::CreateHistoryItem() {
  return std::make_unique<TdxLayoutDependentTextRunInsertedHistoryItem>(PieceTable());
}

void TdxFootNoteRunInserterBase::FillHistoryItem(TdxLayoutDependentTextRunInsertedHistoryItem& AItem,
                                                 TdxSimpleParagraph* AParagraph, bool AForceVisible,
                                                 int32_t ANewLength, int32_t AStartIndex, int32_t ARunIndex) {
  TdxLayoutDependentTextInserter::FillHistoryItem(AItem, AParagraph, AForceVisible, ANewLength, AStartIndex,
                                                  ARunIndex);
  // The cast relies on CreateHistoryItem returning a note item. Both note inserters override it
  // that way, and any further subclass has to do the same.
  static_cast<TdxFootNoteRunInsertedHistoryItemBase&>(AItem).SetNoteIndex(FNoteIndex);
}

std::unique_ptr<TdxLayoutDependentTextRunInsertedHistoryItem> TdxFootNoteRunInserter::CreateHistoryItem() {
  return std::make_unique<TdxFootNoteRunInsertedHistoryItem>(PieceTable());
}

std::unique_ptr<TdxLayoutDependentTextRunInsertedHistoryItem> TdxEndNoteRunInserter::CreateHistoryItem() {
  return std::make_unique<TdxEndNoteRunInsertedHistoryItem>(PieceTable());
}

// Sections

std::unique_ptr<TdxParagraphRunInsertedHistoryItem>
TdxSectionInserter::CreateInsertParagraphRangeHistoryItem() {
  return std::make_unique<TdxSectionRunInsertedHistoryItem>(PieceTable());
}
