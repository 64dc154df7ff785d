/*
 * Holds the text of one document part as a buffer that only grows at its end until cleared, with
 * runs naming stretches of that buffer and paragraphs naming ranges of runs. An insertion appends
 * to the buffer first and then merges into the last inserted run or places a new one, splitting a
 * run where needed. Deletions, splits and joins are put through the document history. Structural
 * changes come back through the On... handlers, which shift paragraph positions, then notify
 * intervals, this table's own listeners and the document model. The load methods skip the position
 * search and do the same bookkeeping directly, at the document's end only.
 */
#include "richedit/model/document/SimplePieceTable.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/FastCast.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/editing/SectionHistoryItems.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxSimplePieceTable::TdxSimplePieceTable(TdxCustomDocumentModel* ADocumentModel,
                                         TdxContentTypeBase* AContentType)
    : TdxCustomPieceTable(ADocumentModel, AContentType) {
  // The base class sets up its collections first; the field collection, inserters and filter
  // created afterwards are each handed what they need, most of them a pointer to this object, so
  // they must not outlive it.
  InitializeCollections();
  FFields = CreateFieldCollection();
  FTextInserter = CreateTextInserter();
  FHyperlinkInfos = std::make_unique<TdxHyperlinkInfoCollection>();
  FParagraphInserter = std::make_unique<TdxParagraphInserter>(this);
  FVisibleTextFilter = std::make_unique<TdxVisibleTextFilter>(this);
}

// The helpers are released in an order fixed here, inserters first and fields last, rather than in
// one that depends on how the members are declared. All of it happens before the base class part
// is destroyed.
TdxSimplePieceTable::~TdxSimplePieceTable() {
  FParagraphInserter.reset();
  FTextInserter.reset();
  FVisibleTextFilter.reset();
  FHyperlinkInfos.reset();
  FFields.reset();
}

// Each call builds a new filter, even when the setting does not change, and destroys the former
// one. A pointer or reference to the old filter must not be kept across this call.
void TdxSimplePieceTable::SetShowHiddenText(bool AValue) {
  if (AValue)
    FVisibleTextFilter = std::make_unique<TdxEmptyTextFilter>(this);
  else
    FVisibleTextFilter = std::make_unique<TdxVisibleTextFilter>(this);
}

// Intervals are left alone only while deferred changes exist, they are in set-content mode, and
// the model does not force notification. With no deferred changes the first part is already true,
// so ordinary edits notify.
bool TdxSimplePieceTable::ShouldNotifyIntervals() const {
  const TdxSimpleDocumentModel* model = SimpleDocumentModel();
  const TdxSimpleDocumentModelDeferredChanges* changes = model->DeferredChanges();
  return !(changes && changes->IsSetContentMode()) || model->ForceNotifyStructureChanged();
}

std::unique_ptr<TdxParagraphBaseCollection> TdxSimplePieceTable::CreateParagraphCollection() {
  return std::make_unique<TdxSimpleParagraphCollection>();
}

std::unique_ptr<TdxRunCollection> TdxSimplePieceTable::CreateRunCollection() {
  return std::make_unique<TdxTextRunCollection>();
}

std::unique_ptr<TdxObjectInserter> TdxSimplePieceTable::CreateTextInserter() {
  return std::make_unique<TdxSimpleTextInserter>(this);
}

// A call made in the constructor reaches this class's own factory even if a derived class
// overrides it. Calling this after construction runs the factory again and replaces the inserter,
// along with any text length set on the old one.
void TdxSimplePieceTable::RecreateTextInserter() { FTextInserter = CreateTextInserter(); }

std::unique_ptr<TdxFieldCollectionBase> TdxSimplePieceTable::CreateFieldCollection() {
  return std::make_unique<TdxFieldCollectionBase>(this);
}

std::unique_ptr<TdxSimpleParagraph> TdxSimplePieceTable::CreateParagraph() {
  return std::make_unique<TdxSimpleParagraph>(this);
}

// Deletion in this class does not go through such an operation: DeleteContentCore does the work
// itself. Callers must expect an exception here rather than a null result.
std::unique_ptr<TdxDeleteContentOperationBase> TdxSimplePieceTable::CreateDeleteContentOperation() {
  TdxRichEditExceptions::RaiseNotImplemented();
}

std::unique_ptr<TdxSimpleTextRunsDeletedHistoryItem> TdxSimplePieceTable::CreateTextRunsDeletedHistoryItem() {
  return std::make_unique<TdxSimpleTextRunsDeletedHistoryItem>(this);
}

// The cast is unchecked, so the model passed to the constructor has to be a
// TdxSimpleDocumentModel, although the parameter type accepts a more general one.
TdxSimpleDocumentModel* TdxSimplePieceTable::SimpleDocumentModel() const {
  return static_cast<TdxSimpleDocumentModel*>(DocumentModel());
}

// The record lives in the document model and is looked up for this table on each call. The
// const_cast is needed because the lookup takes a mutable table; the reference returned lets even
// a const caller change the record. Ask again after ResetMerging instead of keeping an older
// reference.
TdxLastInsertedRunInfo& TdxSimplePieceTable::LastInsertedRunInfo() const {
  return SimpleDocumentModel()->LastInsertedTextRunInfoFor(const_cast<TdxSimplePieceTable*>(this));
}

TdxLastInsertedInlinePictureRunInfo& TdxSimplePieceTable::LastInsertedInlinePictureRunInfo() const {
  return SimpleDocumentModel()->LastInsertedPictureRunInfoFor(const_cast<TdxSimplePieceTable*>(this));
}

TdxLastInsertedSeparatorRunInfo& TdxSimplePieceTable::LastInsertedSeparatorRunInfo() const {
  return SimpleDocumentModel()->LastInsertedSeparatorRunInfoFor(const_cast<TdxSimplePieceTable*>(this));
}

// This is the position of the final paragraph mark, not the one after it. Text appended at the end
// is inserted here, before the mark, and a caller that wants an exclusive end including the mark
// has to add 1.
int32_t TdxSimplePieceTable::DocumentEndLogPosition() const {
  const TdxSimpleParagraph* last = Paragraphs()->Last();
  return last ? last->EndLogPosition() : 0;
}

// A single paragraph of length 1 holds nothing but its mark, so it counts as empty. A table with
// no paragraphs at all does not.
bool TdxSimplePieceTable::IsEmpty() const {
  return Paragraphs()->Count() == 1 && Paragraphs()->First()->Length() <= 1;
}

// Only this table is added; the flag has no effect at this level.
void TdxSimplePieceTable::AddPieceTables(std::vector<TdxCustomPieceTable*>& AResult, bool) {
  AResult.push_back(this);
}

// Runs name their text by position in FTextBuffer, so the buffer may be emptied only together with
// the runs, and it goes last here.
void TdxSimplePieceTable::Clear() {
  TdxCustomPieceTable::Clear();
  FFields->Clear();
  FHyperlinkInfos->Clear();
  FTextBuffer.Clear();
}

// The layout engine keeps the per-paragraph layout; the model itself caches none for layout.
void TdxSimplePieceTable::ResetParagraphs(int32_t, int32_t) {}

void TdxSimplePieceTable::ResetFormattingCaches(TdxResetFormattingCacheType AResetFormattingCacheType) {
  // The cast relies on the collection holding only TdxSimpleParagraph objects, the kind that
  // CreateParagraph makes.
  Paragraphs()->ForEach([AResetFormattingCacheType](TdxCustomParagraph* AParagraph) {
    static_cast<TdxSimpleParagraph*>(AParagraph)->ResetCachedIndices(AResetFormattingCacheType);
  });
}

// Text queries

String TdxSimplePieceTable::GetRunText(int32_t ARunIndex) const {
  return Runs()->GetItem(ARunIndex)->GetTextFast(FTextBuffer);
}

String TdxSimplePieceTable::GetRunPlainText(int32_t ARunIndex) const {
  return Runs()->GetItem(ARunIndex)->GetPlainText(FTextBuffer);
}

// Both positions must lie in the same run: the run is taken from AStartPos alone, and only the
// offset of AEndPos is used.
String TdxSimplePieceTable::GetTextFromSingleRun(const TdxFormatterPosition& AStartPos,
                                                 const TdxFormatterPosition& AEndPos) const {
  return Runs()->GetItem(AStartPos.RunIndex)->GetText(FTextBuffer, AStartPos.Offset, AEndPos.Offset);
}

// Collects the text run by run, cutting the first and last run to the range. For position 3 and
// length 4 over runs of lengths 5 and 6, end is 7: the first run gives offsets 3 to 5, the second
// offsets 0 to 2, both ends exclusive. A length of zero or less gives an empty string, and a range
// past the end is cut after the final mark.
String TdxSimplePieceTable::GetPlainText(int32_t ALogPosition, int32_t ALength) const {
  String result;
  if (ALength <= 0) return result;
  // In 64 bits: a length near the maximal integer must clip, not wrap.
  const int32_t end = static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(ALogPosition) + ALength, DocumentEndLogPosition() + 1));
  TdxDocumentModelPosition pos = TdxDocumentModelPosition::LogPositionToModelPosition(
      const_cast<TdxSimplePieceTable*>(this), ALogPosition);
  int32_t runIndex = pos.RunIndex();
  int32_t runStart = pos.RunStartLogPosition();
  while (runIndex < Runs()->Count() && runStart < end) {
    const TdxTextRunBase* run = Runs()->GetItem(runIndex);
    const String text = run->GetPlainText(FTextBuffer);
    // Only the run that contains ALogPosition can start above 0; for later runs the difference is
    // negative and becomes 0.
    const int32_t from = std::max(ALogPosition - runStart, 0);
    const int32_t to = std::min(end - runStart, run->Length());
    if (to > from) result += text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    runStart += run->Length();
    ++runIndex;
  }
  return result;
}

// Insertion commands

void TdxSimplePieceTable::InsertText(int32_t ALogPosition, const String& AText, bool AForceVisible) {
  TdxPieceTableInsertTextAtLogPositionCommand(this, ALogPosition, AText, AForceVisible).Execute();
}

void TdxSimplePieceTable::InsertText(TdxInputPosition& APosition, const String& AText, bool AForceVisible) {
  TdxPieceTableInsertTextAtInputPositionCommand(this, APosition, AText, AForceVisible).Execute();
}

void TdxSimplePieceTable::InsertPlainText(int32_t ALogPosition, const String& AText, bool AForceVisible) {
  TdxPieceTableInsertPlainTextAtLogPositionCommand(this, ALogPosition, AText, AForceVisible).Execute();
}

void TdxSimplePieceTable::InsertPlainText(TdxInputPosition& APosition, const String& AText) {
  TdxPieceTableInsertPlainTextAtInputPositionCommand(this, APosition, AText).Execute();
}

// The command is a named object because the index of the paragraph is read from it after Execute.
// The pointer returned belongs to the paragraph collection, so the caller must not delete it.
TdxSimpleParagraph* TdxSimplePieceTable::InsertParagraph(int32_t ALogPosition, bool AForceVisible) {
  TdxPieceTableInsertParagraphAtLogPositionCommand command(this, ALogPosition, AForceVisible);
  command.Execute();
  return Paragraphs()->GetItem(command.ParagraphIndex());
}

TdxSimpleParagraph* TdxSimplePieceTable::InsertParagraph(TdxInputPosition& AInputPosition,
                                                         int32_t ALogPosition, bool AForceVisible) {
  TdxPieceTableInsertParagraphAtInputPositionCommand command(this, AInputPosition, ALogPosition,
                                                             AForceVisible);
  command.Execute();
  return Paragraphs()->GetItem(command.ParagraphIndex());
}

// Core insertion

int32_t TdxSimplePieceTable::InsertObjectCore(TdxObjectInserter& AInserter, int32_t AParagraphIndex,
                                              int32_t ALogPosition, bool AForceVisible) {
  // The inserted text or mark must already be at the end of the buffer when this runs. If the
  // inserter can continue the last inserted run, that run grows and its index is returned, with no
  // search, split or new run.
  if (AInserter.CanMerge(ALogPosition)) {
    AInserter.Merge(ALogPosition, AParagraphIndex);
    return LastInsertedRunInfo().RunIndex();
  }
  TdxSimpleParagraph* paragraph = Paragraphs()->GetItem(AParagraphIndex);
  int32_t runIndex = -1;
  const int32_t runStart = FindRunStartFromKnown(paragraph, ALogPosition, runIndex);
  // The index starts at -1, so a search that finds no run for the position is caught here before
  // anything is split.
  if (runIndex < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ALogPosition);
  // An insertion inside a run needs a boundary there. With a run starting at 10 and an insertion
  // at 14, the run is split at offset 4 and the new one goes between the halves, at the index
  // after the first half.
  if (ALogPosition != runStart) {
    SplitTextRun(AParagraphIndex, runIndex, ALogPosition - runStart);
    ++runIndex;
  }
  AInserter.PerformInsert(paragraph, runIndex, ALogPosition, AForceVisible);
  return runIndex;
}

// Stores a hint that saves the next insertion a search. The caller vouches that the run starts at
// ALogPosition, as this is not measured here. An index outside the run list just clears the hint.
void TdxSimplePieceTable::SetKnownRunStart(int32_t ALogPosition, int32_t ARunIndex) {
  FKnownRunStart = {};
  if (ARunIndex < 0 || ARunIndex >= Runs()->Count()) return;
  FKnownRunStart = {ALogPosition, ARunIndex, Runs()->GetItem(ARunIndex)};
}

// The hint is used only if it is for this position and the same run object still stands at the
// same index, in the given paragraph. The order of the tests matters: the remembered pointer is
// followed only after it has been found equal to the run now in the list. Any mismatch falls back
// to the normal search.
int32_t TdxSimplePieceTable::FindRunStartFromKnown(const TdxParagraphBase* AParagraph, int32_t ALogPosition,
                                                   int32_t& ARunIndex) const {
  const TKnownRunStart& known = FKnownRunStart;
  if (known.Run == nullptr || known.LogPosition != ALogPosition || known.RunIndex >= Runs()->Count() ||
      Runs()->GetItem(known.RunIndex) != known.Run || known.Run->Paragraph() != AParagraph)
    return FindRunStartLogPosition(AParagraph, ALogPosition, ARunIndex);
  ARunIndex = known.RunIndex;
  return ALogPosition;
}

// Leaves the inserted run as it is, neither formatted nor cut by character set; both are up to the
// caller. The text is appended before the inserter runs, and its length tells the inserter how
// much of the buffer's tail is new.
void TdxSimplePieceTable::InsertTextCoreWithoutSplit(int32_t AParagraphIndex, int32_t ALogPosition,
                                                     const String& AText, bool AForceVisible) {
  FTextBuffer.Append(AText);
  FTextInserter->SetTextLength(static_cast<int32_t>(AText.size()));
  InsertObjectCore(*FTextInserter, AParagraphIndex, ALogPosition, AForceVisible);
}

int32_t TdxSimplePieceTable::InputPositionParagraphIndex(TdxInputPosition& APos) const {
  // The log position decides; a paragraph index that disagrees with it would make the edit
  // shift the lengths of the wrong paragraph.
  const int32_t paragraphIndex = FindParagraphIndex(APos.LogPosition());
  APos.SetParagraphIndex(paragraphIndex);
  return paragraphIndex;
}

// A paragraph index of zero or more is taken as given, while a negative one means it is looked up
// from the log position. The run returned may be an older one that was extended. APos keeps its
// log position, so the caller has to advance it.
TdxTextRunBase* TdxSimplePieceTable::InsertTextCoreUnformatted(TdxInputPosition& APos, const String& AText,
                                                               bool AForceVisible, int32_t AParagraphIndex) {
  if (AParagraphIndex >= 0)
    APos.SetParagraphIndex(AParagraphIndex);
  else
    InputPositionParagraphIndex(APos);
  // Asked before the text is appended: nothing is pending in the buffer yet.
  FTextInserter->SetTextLength(0);
  // Merging would give the new text the formatting of the run before it. If the last run is bold
  // and APos is not, ResetMerging drops the record, so the merge test in InsertObjectCore fails
  // and the text gets its own run. Text that is hidden in APos but forced visible is kept apart in
  // the same way.
  if (FTextInserter->CanMerge(APos.LogPosition())) {
    TdxTextRunBase* last = LastInsertedRunInfo().Run();
    if (!last ||
        !last->MatchFormatting(*APos.CharacterFormatting().Info(), APos.CharacterFormatting().Options(),
                               APos.CharacterStyleIndex()) ||
        (AForceVisible && APos.IsHidden()))
      SimpleDocumentModel()->ResetMerging();
  }
  InsertTextCoreWithoutSplit(APos.ParagraphIndex(), APos.LogPosition(), AText, AForceVisible);
  return LastInsertedRunInfo().Run();
}

void TdxSimplePieceTable::InsertTextCore(TdxInputPosition& APos, const String& AText, bool AForceVisible) {
  TdxTextRunBase* run = InsertTextCoreUnformatted(APos, AText, AForceVisible);
  // Formatting has to be applied before the split by character set, because that split reads the
  // font name from the run.
  if (run) run->ApplyFormatting(APos, AForceVisible);
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  // The split is skipped while content is being set. The run index comes from the record of the
  // last insertion, which also holds after a merge into an existing run.
  if (run && !(model->DeferredChanges() && model->DeferredChanges()->IsSetContentMode()))
    SplitTextRunByCharset(LastInsertedRunInfo().RunIndex());
  // Moves past the inserted text, so that consecutive calls with the same APos append in order:
  // from position 5, three characters lead to 8.
  APos.SetLogPosition(APos.LogPosition() + static_cast<int32_t>(AText.size()));
}

// The split by character set has three outcomes: none while content is being set, a note of the
// run index in the deferred changes while updates are locked, and an immediate split otherwise.
void TdxSimplePieceTable::InsertTextCore(int32_t AParagraphIndex, int32_t ALogPosition, const String& AText,
                                         bool AForceVisible) {
  InsertTextCoreWithoutSplit(AParagraphIndex, ALogPosition, AText, AForceVisible);
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  TdxDocumentModelDeferredChanges* changes = model->DeferredChanges();
  if (changes && changes->IsSetContentMode()) return;
  if (model->IsUpdateLocked() && changes)
    changes->GetRunIndicesForSplit(this).Add(LastInsertedRunInfo().RunIndex());
  else
    SplitTextRunByCharset(LastInsertedRunInfo().RunIndex());
}

void TdxSimplePieceTable::InsertTextCore(int32_t AParagraphIndex, int32_t ALogPosition, Char AText,
                                         bool AForceVisible) {
  InsertTextCore(AParagraphIndex, ALogPosition, String(1, AText), AForceVisible);
}

int32_t TdxSimplePieceTable::InsertParagraphCore(int32_t AParagraphIndex, int32_t ALogPosition,
                                                 bool AForceVisible) {
  // The mark goes into the buffer first because the inserted run refers to it there. The result is
  // the run index of the mark, not a paragraph index.
  FTextBuffer.Append(ParagraphMark);
  return InsertObjectCore(*FParagraphInserter, AParagraphIndex, ALogPosition, AForceVisible);
}

// Corrects the paragraph index in APos but does not move its log position past the new mark,
// unlike the text and separator versions.
int32_t TdxSimplePieceTable::InsertParagraphCore(TdxInputPosition& APos) {
  return InsertParagraphCore(InputPositionParagraphIndex(APos), APos.LogPosition(), false);
}

namespace {

// The style and formatting an inserted run starts with: the nearest text run's before it in its
// paragraph, else the next one's after it, separators passed over (as the insert's undo step
// gives them).
// A load asks this of a plain text run or a paragraph mark at nearly every step: FastCast answers
// from the types it met last, where a dynamic_cast that fails walks the run's class hierarchy.
void InheritNeighbourFormattingOnLoad(TdxTextRunCollection& ARuns, int32_t ARunIndex, TdxTextRunBase& ARun) {
  // The search backwards stops at a paragraph mark, since that belongs to the paragraph before.
  // For runs mark, text, separator, new run, it passes over the separator and inherits from the
  // text.
  for (int32_t index = ARunIndex - 1; index >= 0; --index) {
    TdxTextRunBase* candidate = ARuns.GetItem(index);
    if (platform::FastCast<TdxParagraphRun>(candidate)) break;
    if (!platform::FastCast<TdxSeparatorTextRun>(candidate)) {
      ARun.InheritStyleAndFormattingFromCore(candidate, false);
      return;
    }
  }
  // Reached when nothing but separators stands between the run and the start of its paragraph.
  // Here a paragraph mark is accepted as a source, and on load the final mark stands behind the
  // new run. With no run left to ask, the run keeps the formatting it was created with.
  int32_t index = ARunIndex + 1;
  while (index < ARuns.Count() && platform::FastCast<TdxSeparatorTextRun>(ARuns.GetItem(index))) ++index;
  if (index < ARuns.Count()) ARun.InheritStyleAndFormattingFromCore(ARuns.GetItem(index), false);
}

// The last paragraph, found through the final mark, the last run: the run list answers at once
// where the paragraph tree would descend from its root. The caller checks that the mark is the
// paragraph's last run.
TdxSimpleParagraph* LastParagraphOnLoad(const TdxSimpleParagraphCollection& AParagraphs,
                                        const TdxTextRunCollection& ARuns) {
  auto* paragraph = ARuns.Count() > 0 ? static_cast<TdxSimpleParagraph*>(ARuns.Last()->Paragraph()) : nullptr;
  if (paragraph == nullptr || paragraph->Index() != AParagraphs.Count() - 1)
    TdxRichEditExceptions::RaiseInternalError();
  return paragraph;
}

}  // namespace

// Inserts text directly before the final mark, without a history item for a new run and without
// looking up the position. APos must be at the document's end. The run returned is new or
// extended; as in InsertTextCoreUnformatted, applying the formatting and advancing APos are left
// to the caller.
TdxTextRunBase* TdxSimplePieceTable::AppendTextOnLoad(TdxInputPosition& APos, const String& AText) {
  TdxSimpleParagraphCollection& paragraphs = *Paragraphs();
  TdxTextRunCollection& runs = *Runs();
  const int32_t paragraphIndex = paragraphs.Count() - 1;
  TdxSimpleParagraph* paragraph = LastParagraphOnLoad(paragraphs, runs);
  // The final mark is the last run, and the text goes just before it.
  const int32_t runIndex = runs.Count() - 1;
  // Both conditions are checked before the buffer or the runs change, so a position elsewhere in
  // the document raises an exception and leaves the text as it was.
  if (paragraph->LastRunIndex() != runIndex || APos.LogPosition() != DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInternalError();
  APos.SetParagraphIndex(paragraphIndex);
  const int32_t logPosition = APos.LogPosition();
  const int32_t length = static_cast<int32_t>(AText.size());
  TdxLastInsertedRunInfo& info = LastInsertedRunInfo();
  // Asked before the text is appended: nothing is pending in the buffer yet.
  FTextInserter->SetTextLength(0);
  if (FTextInserter->CanMerge(logPosition)) {
    TdxTextRunBase* last = info.Run();
    if (last->MatchFormatting(*APos.CharacterFormatting().Info(), APos.CharacterFormatting().Options(),
                              APos.CharacterStyleIndex())) {
      FTextBuffer.Append(AText);
      FTextInserter->SetTextLength(length);
      // A run that an undoable insert made grows as that insert's step says.
      if (info.HistoryItem())
        FTextInserter->Merge(logPosition, paragraphIndex);
      else
        GrowRunAppendedOnLoad(logPosition, length);
      return info.Run();
    }
    // The last run has different formatting, so the record is dropped and a new run is made below.
    SimpleDocumentModel()->ResetMerging();
  }
  FTextBuffer.Append(AText);
  // The new text is the tail of the buffer: with 20 characters before and 5 appended, the length
  // is 25 and the run starts at 20.
  auto owned = std::make_unique<TdxTextRun>(paragraph, FTextBuffer.Length() - length, length);
  // The plain pointer is taken before the run is moved into the list, because owned is null
  // afterwards.
  TdxTextRunBase* run = owned.get();
  // The final mark moves up by one index. The neighbours are then found by index, so the
  // inheritance can only follow the insertion.
  runs.Insert(runIndex, std::move(owned));
  InheritNeighbourFormattingOnLoad(runs, runIndex, *run);
  OnRunInserted(this, paragraphIndex, runIndex, length, DocumentModel()->History()->GetNotificationId());
  // Asked again: a reset above leaves the record bound to no piece table.
  TdxLastInsertedRunInfo& inserted = LastInsertedRunInfo();
  inserted.SetRun(run);
  inserted.SetRunIndex(runIndex);
  // The null item marks a run made without a history step; the next append that merges with it
  // then grows it through GrowRunAppendedOnLoad.
  inserted.SetHistoryItem(nullptr);
  run->AfterRunInserted();
  // The recorded position is the end of the text, the place where the next text has to go to
  // continue this run.
  inserted.SetLogPosition(logPosition + length);
  return run;
}

// The text must already be appended to the buffer and must directly follow the run's own text
// there, since only the length changes and the start index stays. No run is added, so run indices
// stay as they are.
void TdxSimplePieceTable::GrowRunAppendedOnLoad(int32_t ALogPosition, int32_t ALength) {
  TdxLastInsertedRunInfo& info = LastInsertedRunInfo();
  TdxTextRunBase* run = info.Run();
  run->SetLength(run->Length() + ALength);
  OnRunMerged(this, run->Paragraph()->Index(), info.RunIndex(), ALength);
  info.SetLogPosition(ALogPosition + ALength);
}

// Adds a paragraph mark before the final one and splits the last paragraph there, without history
// items. The earlier runs and the new mark go to a new paragraph placed before the last one, which
// keeps just the final mark. Returns the run index of the new mark.
int32_t TdxSimplePieceTable::AppendParagraphOnLoad(int32_t ALogPosition) {
  TdxSimpleParagraphCollection& paragraphs = *Paragraphs();
  TdxTextRunCollection& runs = *Runs();
  const int32_t paragraphIndex = paragraphs.Count() - 1;
  TdxSimpleParagraph* paragraph = LastParagraphOnLoad(paragraphs, runs);
  // The new mark goes just before the final one, the last run.
  const int32_t markRunIndex = runs.Count() - 1;
  if (paragraph->LastRunIndex() != markRunIndex || ALogPosition != DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInternalError();
  FTextBuffer.Append(ParagraphMark);
  auto ownedMark = std::make_unique<TdxParagraphRun>(paragraph, FTextBuffer.Length() - 1);
  TdxTextRunBase* mark = ownedMark.get();
  runs.Insert(markRunIndex, std::move(ownedMark));
  InheritNeighbourFormattingOnLoad(runs, markRunIndex, *mark);
  // Text that follows belongs after the new mark. Without the reset it could be merged into the
  // run before the mark.
  SimpleDocumentModel()->ResetMerging();
  TdxDocumentHistory& history = *DocumentModel()->History();
  // Run before the split into paragraphs, so the old paragraph first grows by the mark's length
  // and run; the lengths below rely on that.
  OnRunInserted(this, paragraphIndex, markRunIndex, 1, history.GetNotificationId());
  mark->AfterRunInserted();
  // The paragraph split at the new mark: a new paragraph before the last one takes the runs up to
  // the mark.
  const TdxTableCell* cell = GetParagraphTableCell(paragraphIndex);
  const int32_t sectionIndex = LookupSectionIndexByParagraphIndex(paragraphIndex);
  std::unique_ptr<TdxSimpleParagraph> ownedParagraph = CreateParagraph();
  TdxSimpleParagraph* newParagraph = ownedParagraph.get();
  newParagraph->SetParagraphStyleIndexCore(paragraph->ParagraphStyleIndex());
  // Suppose the paragraph starts at 10 with run 4 holding three characters and the final mark in
  // run 5. The new mark at 13 becomes run 5 and the final mark run 6, for a length of 5. The new
  // paragraph gets position 10, length 4 and runs 4 to 5; the old one is left with position 14,
  // length 1 and run 6.
  const int32_t oldLogPosition = paragraph->LogPosition();
  const int32_t oldFirstRunIndex = paragraph->FirstRunIndex();
  const int32_t newLength = ALogPosition - oldLogPosition + 1;
  newParagraph->SetLength(newLength);
  paragraph->SetRelativeFirstRunIndex(markRunIndex + 1);
  paragraph->SetLength(paragraph->Length() - newLength);
  paragraph->ShiftLogPosition(newLength);
  paragraphs.Insert(paragraphIndex, std::move(ownedParagraph));
  newParagraph->SetRelativeFirstRunIndex(oldFirstRunIndex);
  newParagraph->SetRelativeLastRunIndex(markRunIndex);
  newParagraph->SetRelativeLogPosition(oldLogPosition);
  // Each run points back to its paragraph, and the split and join checks compare against that
  // pointer. The final mark is left out because it stays with the old paragraph.
  for (int32_t i = markRunIndex; i >= oldFirstRunIndex; --i) runs.GetItem(i)->SetParagraph(newParagraph);
  OnParagraphInserted(this, sectionIndex, paragraphIndex, markRunIndex + 1, cell, false, paragraphIndex,
                      history.GetNotificationId());
  newParagraph->InheritStyleAndFormattingFromCore(paragraph);
  return markRunIndex;
}

int32_t TdxSimplePieceTable::InsertSeparatorTextRunCore(int32_t AParagraphIndex, int32_t ALogPosition) {
  FTextBuffer.Append(SeparatorMark);
  TdxSeparatorTextRunInserter inserter(this);
  return InsertObjectCore(inserter, AParagraphIndex, ALogPosition, false);
}

int32_t TdxSimplePieceTable::InsertSeparatorTextRunCore(TdxInputPosition& APos) {
  // The paragraph index is looked up first, which also corrects it in APos before the formatting
  // is applied from there.
  const int32_t runIndex = InsertSeparatorTextRunCore(InputPositionParagraphIndex(APos), APos.LogPosition());
  TdxTextRunBase* run = LastInsertedSeparatorRunInfo().Run();
  if (run) run->ApplyFormatting(APos, false);
  // A separator takes up one log position.
  APos.SetLogPosition(APos.LogPosition() + 1);
  return runIndex;
}

// Deletion

void TdxSimplePieceTable::DeleteContent(int32_t ALogPosition, int32_t ALength) {
  // The end position itself is accepted, but nothing is deleted there, because the length is then
  // cut to 0.
  if (ALogPosition < 0 || ALogPosition > DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ALogPosition);
  if (ALength < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", ALength);
  RunCommand([&] { DeleteContentCore(ALogPosition, ALength); });
}

// The new text is inserted behind the old text, which is deleted afterwards. For position 5 and
// length 3, the text goes in at 8 and then positions 5 to 7 are removed; the insertion lies behind
// that range and so does not move it.
void TdxSimplePieceTable::ReplaceText(int32_t APosition, int32_t ALength, const String& AText) {
  if (APosition < 0) throw platform::Exception(platform::Format(u"position %d", {APosition}));
  if (ALength < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", ALength);
  if (APosition > DocumentEndLogPosition())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", APosition);
  RunCommand([&] {
    // The sum is made in 64 bits so that a huge length cannot wrap, and it is cut to the
    // document's end so that the final mark is not replaced.
    const int32_t insertAt = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(APosition) + ALength, DocumentEndLogPosition()));
    if (!AText.empty()) InsertPlainText(insertAt, AText, false);
    DeleteContentCore(APosition, insertAt - APosition);
  });
}

// A count of zero does nothing, and DeleteContentCore relies on it when a paragraph has only its
// mark in the range. Otherwise the runs go through one history item.
void TdxSimplePieceTable::DeleteRunsInParagraph(int32_t AParagraphIndex, int32_t AFirstRunIndex,
                                                int32_t ACount) {
  if (ACount <= 0) return;
  std::unique_ptr<TdxSimpleTextRunsDeletedHistoryItem> item = CreateTextRunsDeletedHistoryItem();
  item->SetParagraphIndex(AParagraphIndex);
  item->SetRunIndex(AFirstRunIndex);
  item->SetDeletedRunCount(ACount);
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

void TdxSimplePieceTable::DeleteContentCore(int32_t ALogPosition, int32_t ALength) {
  // The final paragraph mark always stays: a piece table keeps at least one paragraph.
  const int32_t length = std::min(ALength, DocumentEndLogPosition() - ALogPosition);
  if (length <= 0) return;
  // Splits the runs at both ends of the range, so that from here on only whole runs are deleted.
  std::unique_ptr<TdxRunInfo> info = ObtainAffectedRunInfo(ALogPosition, length);
  const int32_t firstRun = info->Start().RunIndex();
  const int32_t lastRun = info->End().RunIndex();
  // Fields are handled while the run indices still describe the text before the deletion.
  RemoveFieldsWithMarksInRuns(firstRun, lastRun);
  const int32_t firstParagraph = info->Start().ParagraphIndex();
  const int32_t lastParagraph = info->End().ParagraphIndex();
  ApplyChanges(TdxDocumentModelChangeType::DeleteContent, firstRun, lastRun);
  // Each run and paragraph mark removed would otherwise visit every bookmark and field behind it.
  // A deletion inside another one (a section's end) leaves the counting to the outer one.
  const bool countRemovals = FFieldRemovalsDeferrable && !FDeferringFieldRemovals;
  if (countRemovals) BeginDeferredFieldRemovals(firstRun, lastRun);
  platform::TryFinally(
      [&] {
        RunWithDeferredIntervalShifts([&] {
          // From the last paragraph back, so that the indices of earlier ones stay valid.
          for (int32_t p = lastParagraph; p >= firstParagraph; --p) {
            // Suppose paragraph 2 has runs 4 to 6, paragraph 3 has runs 7 to 9, and runs 5 to 7
            // are deleted. Paragraph 3 loses run 7. In paragraph 2, run 5 goes, the mark moves
            // from 6 to 5, the rest of paragraph 3 is merged in, and the mark at 5 is removed.
            TdxSimpleParagraph* paragraph = Paragraphs()->GetItem(p);
            const int32_t from = std::max(firstRun, paragraph->FirstRunIndex());
            const int32_t markRun = paragraph->LastRunIndex();
            if (lastRun >= markRun) {
              TdxSafeDocumentModelEditor::DeleteSectionEndingAt(this, p);
              DeleteRunsInParagraph(p, from, markRun - from);
              // The mark goes: the paragraph takes the runs of the next one, then the mark is removed.
              TdxSimpleParagraph* next = Paragraphs()->GetItem(p + 1);
              SimpleDocumentModel()->UnsafeEditor()->MergeParagraphs(this, paragraph, next, false);
              // With the runs before it gone, the mark now stands at index from.
              DeleteRunsInParagraph(p, from, 1);
            } else {
              DeleteRunsInParagraph(p, from, lastRun - from + 1);
            }
          }
        });
      },
      [&] {
        // Runs even if the deletion fails, so the table does not stay in counting mode.
        if (countRemovals) EndDeferredFieldRemovals();
      });
}

// Run surgery

namespace {
// The paragraph index travels with the split and join into the paragraph shifts, so a wrong one
// would move the wrong paragraphs.
void CheckRunParagraph(const TdxRunBase& ARun, int32_t AParagraphIndex) {
  if (!ARun.Paragraph() || ARun.Paragraph()->Index() != AParagraphIndex)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"paragraphIndex", AParagraphIndex);
}
}  // namespace

// Tells whether the second run's text begins right where the first one's ends: start 10 with
// length 5 is followed by start 15. The order of the arguments matters, and the sum is made in 64
// bits so that it cannot overflow.
bool TdxSimplePieceTable::AreAdjacentInBuffer(const TdxRunBase& AFirst, const TdxRunBase& ASecond) {
  return static_cast<int64_t>(AFirst.StartIndex()) + AFirst.Length() == ASecond.StartIndex();
}

// The offset must leave at least one character on each side: for a run of length 5, offsets 1 to 4
// are accepted. The checks come before the transaction, so a refused split adds nothing to the
// history.
void TdxSimplePieceTable::SplitTextRun(int32_t AParagraphIndex, int32_t ARunIndex, int32_t AOffset) {
  const TdxTextRunBase* run = Runs()->GetItem(ARunIndex);
  CheckRunParagraph(*run, AParagraphIndex);
  if (AOffset <= 0 || AOffset >= run->Length())
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"offset", AOffset);
  TdxHistoryTransaction::Run(DocumentModel()->History(), [&] {
    auto item = std::make_unique<TdxTextRunSplitHistoryItem>(this);
    item->SetParagraphIndex(AParagraphIndex);
    item->SetRunIndex(ARunIndex);
    item->SetSplitOffset(AOffset);
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  });
}

void TdxSimplePieceTable::JoinTextRuns(int32_t AParagraphIndex, int32_t AFirstRunIndex) {
  const TdxTextRunBase* first = Runs()->GetItem(AFirstRunIndex);
  const TdxTextRunBase* second = Runs()->GetItem(AFirstRunIndex + 1);
  CheckRunParagraph(*first, AParagraphIndex);
  CheckRunParagraph(*second, AParagraphIndex);
  // Checked here as well as by the item, so that a refused join leaves no item in the history.
  if (typeid(*first) != typeid(TdxTextRun) || typeid(*second) != typeid(TdxTextRun)) throw std::bad_cast();
  // A joined run has a single start and length, so its text must be one unbroken stretch of the
  // buffer.
  if (!AreAdjacentInBuffer(*first, *second))
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"firstRunIndex", AFirstRunIndex);
  TdxHistoryTransaction::Run(DocumentModel()->History(), [&] {
    auto item = std::make_unique<TdxTextRunsJoinedHistoryItem>(this);
    item->SetParagraphIndex(AParagraphIndex);
    item->SetRunIndex(AFirstRunIndex);
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  });
}

// Finds the runs of a range and splits them so that the range starts and ends on run boundaries;
// the result describes the runs after the splits. For positions 3 to 6 of a run of ten characters,
// it is split at 7, then at 3, and both ends then name the middle run.
std::unique_ptr<TdxRunInfo> TdxSimplePieceTable::ObtainAffectedRunInfo(int32_t ALogPositionStart,
                                                                       int32_t ALength) {
  std::unique_ptr<TdxRunInfo> result = FindRunInfo(ALogPositionStart, ALength);
  TdxDocumentModelPosition& end = result->End();
  const int32_t endRunLast = end.RunStartLogPosition() + Runs()->GetItem(end.RunIndex())->Length() - 1;
  // The end is split first, because that leaves the start's run index and offset valid. The end
  // position is inclusive, hence the 1 added to the offset.
  if (end.LogPosition() < endRunLast)
    SplitTextRun(end.ParagraphIndex(), end.RunIndex(), end.LogPosition() - end.RunStartLogPosition() + 1);
  TdxDocumentModelPosition& start = result->Start();
  if (start.LogPosition() != start.RunStartLogPosition()) {
    SplitTextRun(start.ParagraphIndex(), start.RunIndex(), start.LogPosition() - start.RunStartLogPosition());
    start.SetRunStartLogPosition(start.LogPosition());
    start.SetRunIndex(start.RunIndex() + 1);
    // The split at the start puts one more run before the end, so its index moves as well, even if
    // both ends were in the same run.
    end.SetRunIndex(end.RunIndex() + 1);
    // If both ends were in one run, the end's run now begins at the start position; otherwise it
    // already began later and the maximum keeps it.
    end.SetRunStartLogPosition(std::max(end.RunStartLogPosition(), start.LogPosition()));
  }
  return result;
}

// Changes whole runs, paragraph marks included, so the range has to be split on run boundaries
// first, as ObtainAffectedRunInfo does. The bounds are taken before each paragraph's runs are
// visited, so the modifier must not add or remove runs.
void TdxSimplePieceTable::ApplyRunModifier(const TdxRunInfo& ARunInfo,
                                           TdxRunPropertyModifierBase& AModifier) {
  const int32_t startRun = ARunInfo.Start().RunIndex();
  const int32_t endRun = ARunInfo.End().RunIndex();
  for (int32_t p = ARunInfo.Start().ParagraphIndex(); p <= ARunInfo.End().ParagraphIndex(); ++p) {
    const TdxSimpleParagraph* paragraph = Paragraphs()->GetItem(p);
    const int32_t from = std::max(startRun, paragraph->FirstRunIndex());
    const int32_t to = std::min(endRun, paragraph->LastRunIndex());
    for (int32_t r = from; r <= to; ++r) AModifier.ModifyTextRun(Runs()->GetItem(r), r);
  }
}

// Works from the back so that a join does not move the indices still to be visited. If runs 4, 5
// and 6 are alike, 6 is joined to 5 and the result to 4. ARunInfo is not updated, so its run
// indices may be out of date afterwards.
void TdxSimplePieceTable::JoinEqualRuns(const TdxRunInfo& ARunInfo) {
  for (int32_t p = ARunInfo.End().ParagraphIndex(); p >= ARunInfo.Start().ParagraphIndex(); --p) {
    const TdxSimpleParagraph* paragraph = Paragraphs()->GetItem(p);
    const int32_t first = std::max(ARunInfo.Start().RunIndex(), paragraph->FirstRunIndex());
    // The paragraph mark is never joined.
    const int32_t last = std::min(ARunInfo.End().RunIndex(), paragraph->LastRunIndex() - 1);
    for (int32_t k = last; k > first; --k) {
      TdxTextRunBase* previous = Runs()->GetItem(k - 1);
      TdxTextRunBase* run = Runs()->GetItem(k);
      // Runs whose texts lie apart in the buffer stay two runs, however alike they look.
      if (previous->CanJoinWith(run) && AreAdjacentInBuffer(*previous, *run)) JoinTextRuns(p, k - 1);
    }
  }
}

// Cuts a run so that characters missing from its font get a substitute font. If substitution is
// off, the provider or character set is absent, or every character is present, the run is left
// whole.
void TdxSimplePieceTable::SplitTextRunByCharset(int32_t ARunIndex) {
  TdxSimpleDocumentModel* model = SimpleDocumentModel();
  if (!model->GetUseFontSubstitution()) return;
  IdxFontCharacterSetProvider* provider = model->FontCharacterSetProvider();
  if (!provider) return;
  TdxTextRunBase* run = Runs()->GetItem(ARunIndex);
  const String runFont = run->FontName();
  const TdxFontCharacterSet* testSet = provider->GetFontCharacterSet(runFont);
  if (!testSet) return;
  // The text is copied before the first split, so the loop below can go by its positions while the
  // runs are being cut.
  const String text = GetRunText(ARunIndex);
  size_t firstMissing = 0;
  while (firstMissing < text.size() && testSet->ContainsChar(text[firstMissing])) ++firstMissing;
  if (firstMissing == text.size()) return;
  const int32_t paragraphIndex = run->Paragraph()->Index();
  int32_t runIndex = ARunIndex;
  // The leading part that the font covers keeps its run; the work goes on in the run behind it.
  if (firstMissing > 0) {
    SplitTextRun(paragraphIndex, runIndex, static_cast<int32_t>(firstMissing));
    ++runIndex;
  }
  // Fonts are set on the runs whatever the document allows its user; the setting comes back
  // afterwards (its change notification may fail, so not from a destructor).
  TdxDocumentCapabilitiesOptions* capabilities = model->DocumentCapabilities();
  const TdxDocumentCapability characterFormatting = capabilities->CharacterFormatting();
  capabilities->SetCharacterFormatting(TdxDocumentCapability::Default);
  platform::TryFinally(
      [&] {
        String currentFont = runFont;
        size_t segmentStart = firstMissing;
        // Take abXYc with X and Y missing. The split above leaves XYc; at X the font changes
        // without a split, as the segment is still empty, and at c the run is split after two
        // characters. XY gets the substitute and c keeps the original font.
        for (size_t i = firstMissing; i < text.size(); ++i) {
          const String font = testSet->ContainsChar(text[i])
                                  ? runFont
                                  : provider->FindSubstituteFont(runFont, text[i], testSet);
          if (font == currentFont) continue;
          if (i > segmentStart) {
            SplitTextRun(paragraphIndex, runIndex, static_cast<int32_t>(i - segmentStart));
            // The font is set after the split, so it reaches only the finished segment and not the
            // text behind it.
            if (currentFont != runFont) Runs()->GetItem(runIndex)->SetFontName(currentFont);
            ++runIndex;
            segmentStart = i;
          }
          currentFont = font;
        }
        // The last segment has no font change behind it to finish it, so it is handled here.
        if (segmentStart < text.size() && currentFont != runFont)
          Runs()->GetItem(runIndex)->SetFontName(currentFont);
      },
      [&] { capabilities->SetCharacterFormatting(characterFormatting); });
}

// Structure handlers

void TdxSimplePieceTable::ShiftParagraphsAfterChange(int32_t AParagraphIndex, int32_t ADeltaLength,
                                                     int32_t ADeltaRunIndex) {
  // Outside a multiple split, every paragraph behind the changed one is shifted at once. Inside
  // one, the shifts add up: a split in paragraph 2 and then one in paragraph 5 moves paragraphs 3
  // to 5 by one run at the second split, and the rest by two at the end. Changes inside the
  // bracket must therefore come in ascending paragraph order.
  TdxSimpleParagraphCollection& paragraphs = *Paragraphs();
  if (FMultipleRunSplitCount > 0) {
    paragraphs.RecalcParagraphsPositionsCore(FLastShiftedParagraphIndex + 1, AParagraphIndex,
                                             FLastDeltaLength, FLastDeltaRunIndex);
  }
  // The paragraph's own position has been brought up to date above, so its last run index can be
  // read and moved by this change alone.
  TdxSimpleParagraph* paragraph = paragraphs.GetItem(AParagraphIndex);
  paragraph->SetLength(paragraph->Length() + ADeltaLength);
  paragraph->SetRelativeLastRunIndexWithoutCheck(paragraph->LastRunIndex() + ADeltaRunIndex);
  if (FMultipleRunSplitCount > 0) {
    FLastShiftedParagraphIndex = AParagraphIndex;
    FLastDeltaLength += ADeltaLength;
    FLastDeltaRunIndex += ADeltaRunIndex;
  } else {
    paragraphs.RecalcParagraphsPositionsCore(AParagraphIndex + 1, paragraphs.Count() - 1, ADeltaLength,
                                             ADeltaRunIndex);
  }
}

// Intervals are told first, then this table's own listeners, then the document model; removal and
// merging keep the same order. Only the intervals can be skipped, through ShouldNotifyIntervals.
void TdxSimplePieceTable::OnParagraphInserted(TdxCustomPieceTable*, int32_t ASectionIndex,
                                              int32_t AParagraphIndex, int32_t ARunIndex,
                                              const TdxTableCell* ACell, bool AIsParagraphMerged,
                                              int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) {
  if (ShouldNotifyIntervals())
    NotifyIntervalsParagraphInserted(ASectionIndex, AParagraphIndex, ARunIndex, ACell, AIsParagraphMerged,
                                     AActualParagraphIndex, AHistoryNotificationId);
  OnParagraphInsertedCore(ASectionIndex, AParagraphIndex, ARunIndex, ACell, AIsParagraphMerged,
                          AActualParagraphIndex, AHistoryNotificationId);
  SimpleDocumentModel()->OnParagraphInserted(this, ASectionIndex, AParagraphIndex, ARunIndex, ACell,
                                             AIsParagraphMerged, AActualParagraphIndex,
                                             AHistoryNotificationId);
}

void TdxSimplePieceTable::OnParagraphRemoved(TdxCustomPieceTable*, int32_t ASectionIndex,
                                             int32_t AParagraphIndex, int32_t ARunIndex,
                                             int32_t AHistoryNotificationId) {
  if (ShouldNotifyIntervals())
    NotifyIntervalsParagraphRemoved(ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  OnParagraphRemovedCore(ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  SimpleDocumentModel()->OnParagraphRemoved(this, ASectionIndex, AParagraphIndex, ARunIndex,
                                            AHistoryNotificationId);
}

void TdxSimplePieceTable::OnParagraphMerged(TdxCustomPieceTable*, int32_t ASectionIndex,
                                            int32_t AParagraphIndex, int32_t ARunIndex,
                                            int32_t AHistoryNotificationId) {
  if (ShouldNotifyIntervals())
    NotifyIntervalsParagraphMerged(ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  OnParagraphMergedCore(ASectionIndex, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  SimpleDocumentModel()->OnParagraphMerged(this, ASectionIndex, AParagraphIndex, ARunIndex,
                                           AHistoryNotificationId);
}

// Paragraphs and field run indices are shifted before anyone is notified, so listeners see
// positions that already count the new run. The run must already be in the list.
void TdxSimplePieceTable::OnRunInserted(TdxCustomPieceTable*, int32_t AParagraphIndex, int32_t ANewRunIndex,
                                        int32_t ALength, int32_t AHistoryNotificationId) {
  ShiftParagraphsAfterChange(AParagraphIndex, ALength, 1);
  ShiftFieldRunIndices(ANewRunIndex, 1);
  if (ShouldNotifyIntervals())
    NotifyIntervalsRunInserted(AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  OnRunInsertedCore(AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
  SimpleDocumentModel()->OnRunInserted(this, AParagraphIndex, ANewRunIndex, ALength, AHistoryNotificationId);
}

void TdxSimplePieceTable::OnRunRemoved(TdxCustomPieceTable*, int32_t AParagraphIndex, int32_t ARunIndex,
                                       int32_t ALength, int32_t AHistoryNotificationId) {
  ShiftParagraphsAfterChange(AParagraphIndex, -ALength, -1);
  // While removals are counted, a run from the deferred range only adds to the count. The upper
  // bound shrinks with each removal: for a range of 5 to 7, the last index still inside is 6 after
  // one removal and 5 after two. A run outside the range shifts the fields at once.
  if (FDeferringFieldRemovals && ARunIndex >= FDeferredFieldRemovalFirst &&
      ARunIndex <= FDeferredFieldRemovalLast - FDeferredFieldRemovals)
    ++FDeferredFieldRemovals;
  else
    ShiftFieldRunIndices(ARunIndex, -1);
  if (ShouldNotifyIntervals())
    NotifyIntervalsRunRemoved(AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  OnRunRemovedCore(AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
  SimpleDocumentModel()->OnRunRemoved(this, AParagraphIndex, ARunIndex, ALength, AHistoryNotificationId);
}

void TdxSimplePieceTable::OnRunSplit(TdxCustomPieceTable*, int32_t AParagraphIndex, int32_t ARunIndex,
                                     int32_t ASplitOffset) {
  // A split leaves the text length as it is and adds one run, so the paragraphs behind keep their
  // log positions and only their run indices move.
  ShiftParagraphsAfterChange(AParagraphIndex, 0, 1);
  ShiftFieldRunIndicesForSplitOrJoin(ARunIndex, 1);
  if (ShouldNotifyIntervals()) NotifyIntervalsRunSplit(AParagraphIndex, ARunIndex, ASplitOffset);
  OnRunSplitCore(AParagraphIndex, ARunIndex, ASplitOffset);
  SimpleDocumentModel()->OnRunSplit(this, AParagraphIndex, ARunIndex, ASplitOffset);
}

// The reverse of OnRunSplit: one run less, the same text length. Fields use the shift meant for
// splits and joins, not the one for removed runs.
void TdxSimplePieceTable::OnRunJoined(TdxCustomPieceTable*, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                                      int32_t ASplitOffset, int32_t ATailRunLength) {
  ShiftParagraphsAfterChange(AParagraphIndex, 0, -1);
  ShiftFieldRunIndicesForSplitOrJoin(AJoinedRunIndex, -1);
  if (ShouldNotifyIntervals())
    NotifyIntervalsRunJoined(AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  OnRunJoinedCore(AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  SimpleDocumentModel()->OnRunJoined(this, AParagraphIndex, AJoinedRunIndex, ASplitOffset, ATailRunLength);
}

void TdxSimplePieceTable::OnRunMerged(TdxCustomPieceTable*, int32_t AParagraphIndex, int32_t ARunIndex,
                                      int32_t ADeltaRunLength) {
  // The run grows in place, so log positions move but run indices do not, and the fields need no
  // shift.
  ShiftParagraphsAfterChange(AParagraphIndex, ADeltaRunLength, 0);
  // A merge reaches the document model before this piece table's own listeners.
  SimpleDocumentModel()->OnRunMerged(this, AParagraphIndex, ARunIndex, ADeltaRunLength);
  if (ShouldNotifyIntervals()) NotifyIntervalsRunMerged(AParagraphIndex, ARunIndex, ADeltaRunLength);
  OnRunMergedCore(AParagraphIndex, ARunIndex, ADeltaRunLength);
}

void TdxSimplePieceTable::OnRunUnmerged(TdxCustomPieceTable*, int32_t AParagraphIndex, int32_t ARunIndex,
                                        int32_t ADeltaRunLength) {
  // The difference is added as it comes, not negated as in OnRunRemoved, so a run that shrinks
  // needs a negative value here.
  ShiftParagraphsAfterChange(AParagraphIndex, ADeltaRunLength, 0);
  SimpleDocumentModel()->OnRunUnmerged(this, AParagraphIndex, ARunIndex, ADeltaRunLength);
  if (ShouldNotifyIntervals()) NotifyIntervalsRunUnmerged(AParagraphIndex, ARunIndex, ADeltaRunLength);
  OnRunUnmergedCore(AParagraphIndex, ARunIndex, ADeltaRunLength);
}

// Hyperlink infos are keyed by field index, so their keys are moved down by one before any
// listener can look one up.
void TdxSimplePieceTable::OnFieldRemoved(TdxCustomPieceTable*, int32_t AFieldIndex) {
  FHyperlinkInfos->RecalcKeys(AFieldIndex, -1);
  OnFieldRemovedCore(AFieldIndex);
  SimpleDocumentModel()->OnFieldRemoved(this, AFieldIndex);
}

// The counterpart of OnFieldRemoved: the keys move up by one before the listeners hear of the new
// field.
void TdxSimplePieceTable::OnFieldInserted(TdxCustomPieceTable*, int32_t AFieldIndex) {
  FHyperlinkInfos->RecalcKeys(AFieldIndex, 1);
  OnFieldInsertedCore(AFieldIndex);
  SimpleDocumentModel()->OnFieldInserted(this, AFieldIndex);
}

// Brackets can be nested. Only the outermost one resets the pending shifts, while each level is
// passed on to the field shifts, the paragraph collection and the document model.
void TdxSimplePieceTable::OnBeginMultipleRunSplit(TdxCustomPieceTable*) {
  BeginDeferredFieldRunShifts();
  if (FMultipleRunSplitCount++ == 0) {
    FLastShiftedParagraphIndex = -1;
    FLastDeltaLength = 0;
    FLastDeltaRunIndex = 0;
  }
  Paragraphs()->OnBeginMultipleRunSplit();
  SimpleDocumentModel()->OnBeginMultipleRunSplit(this);
}

void TdxSimplePieceTable::OnEndMultipleRunSplit(TdxCustomPieceTable*) {
  // An end without a begin is ignored, so the counter does not go below zero.
  if (FMultipleRunSplitCount <= 0) return;
  EndDeferredFieldRunShifts();
  if (--FMultipleRunSplitCount == 0) {
    // Paragraphs behind the last changed one have not been shifted yet and now get the whole sum
    // at once. Until the outermost bracket closes, their positions and run indices are out of
    // date.
    Paragraphs()->RecalcParagraphsPositionsCore(FLastShiftedParagraphIndex + 1, Paragraphs()->Count() - 1,
                                                FLastDeltaLength, FLastDeltaRunIndex);
    FLastDeltaLength = 0;
    FLastDeltaRunIndex = 0;
  }
  Paragraphs()->OnEndMultipleRunSplit();
  SimpleDocumentModel()->OnEndMultipleRunSplit(this);
}
