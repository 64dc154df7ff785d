/*
 * Gives a spelling engine access to the text of a document. Positions from the engine become model
 * positions in a piece table, a word iterator moves them to word or sentence ends, and the results
 * go back wrapped as document positions. Text is read run by run with hidden runs left out, and
 * edits go through only after the control and the range have been found editable. The as-you-type
 * controller adds the word iterator the base lacks and keeps it until its table or its cached run
 * is reset. The ignore list works on the spell-check state of the active piece table, moving
 * intervals between the misspelled and ignored collections under the shared spell checker lock.
 */
#include "richedit/control/RichEditTextController.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <utility>

#include "platform/text/CharClass.h"
#include "richedit/control/SentencePositionCalculator.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// Builds a random GUID of 38 characters, which fits the buffer of 40 with its terminator. The
// generator is per thread, so concurrent calls share no state and need no lock.
String NewGuidText() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  const uint64_t high = generator();
  const uint64_t low = generator();
  char buffer[40];
  // The masks set the fixed bits of a random (version 4) GUID: the third group keeps 12 random
  // bits and starts with 4, and the fourth keeps 14 and starts with 8, 9, A or B. For example, a
  // low part of 0x0123 in the third group prints as 4123.
  std::snprintf(buffer, sizeof(buffer), "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>((high & 0x0FFF) | 0x4000),
                static_cast<unsigned>(((low >> 48) & 0x3FFF) | 0x8000),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
  return platform::FromUtf8(buffer);
}

bool IsRunShown(TdxSimplePieceTable* APieceTable, int32_t ARunIndex) {
  return APieceTable->VisibleTextFilter()->IsRunVisible(ARunIndex);
}

}  // namespace

// Makes the run index cached by the base iterator readable, which ResetSpellCheck needs to decide
// whether the iterator is stale. The type is complete only in this source file.
class TdxCheckAsYouTypeTextController::TCachingWordIterator : public TdxSpellCheckerWordIterator {
 public:
  using TdxSpellCheckerWordIterator::TdxSpellCheckerWordIterator;
  int32_t CachedRun() const { return CachedRunIndex; }
};

// --- TdxRichEditTextController --------------------------------------------------------------

TdxSimplePieceTable* TdxRichEditTextController::GetPieceTable() const {
  return FControl->DocumentModel()->ActivePieceTable();
}

// The word and sentence walks all go through this virtual, so on a plain base object they raise.
// GetWord, ReplaceWord and DeleteWord do not use it and work without an override.
TdxSpellCheckerWordIterator* TdxRichEditTextController::GetWordIterator(TdxSimplePieceTable*) {
  throw EdxRichEditArgumentException(u"WordIterator is unavailable for base class");
}

// The argument is ignored. A token handed out earlier stops matching in IsFinishPositionRequest,
// so GetTextLength then treats it as ordinary text and answers its length.
void TdxRichEditTextController::SetText(const String&) { FGuid = NewGuidText(); }

bool TdxRichEditTextController::IsControlEditable() const { return FControl && FControl->IsEditable(); }

// A null or empty position becomes log position 0 of APieceTable. Any other keeps the piece table
// it was made for, which need not be APieceTable.
TdxDocumentModelPosition TdxRichEditTextController::ModelPositionOf(const TdxSpellCheckerPositionPtr& APos,
                                                                    TdxSimplePieceTable* APieceTable) const {
  if (!APos) return TdxDocumentModelPosition::LogPositionToModelPosition(APieceTable, 0);
  const TdxDocumentPosition& position = DocumentPositionOf(APos.get());
  if (position.IsEmpty()) return TdxDocumentModelPosition::LogPositionToModelPosition(APieceTable, 0);
  return position.GetActualPosition();
}

// Out-of-range input is clamped, not refused: -5 gives the document start, and a number past the
// end gives the end position.
TdxSpellCheckerPositionPtr TdxRichEditTextController::PositionFromLogPosition(int32_t ALogPosition) const {
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  const int32_t logPosition = std::clamp(ALogPosition, 0, pieceTable->DocumentEndLogPosition());
  return TdxDocumentPosition::Create(
      TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, logPosition));
}

// Like the other three walks below, this answers a new position and leaves APos as it is; a null
// APos walks from the document start.
TdxSpellCheckerPositionPtr TdxRichEditTextController::GetWordStartPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  const TdxDocumentModelPosition position = ModelPositionOf(APos, pieceTable);
  return TdxDocumentPosition::Create(GetWordIterator(pieceTable)->MoveToWordStart(position, true));
}

TdxSpellCheckerPositionPtr TdxRichEditTextController::GetWordFinishPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  const TdxDocumentModelPosition position = ModelPositionOf(APos, pieceTable);
  return TdxDocumentPosition::Create(GetWordIterator(pieceTable)->MoveToWordEnd(position));
}

TdxSpellCheckerPositionPtr TdxRichEditTextController::GetNextPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  return TdxDocumentPosition::Create(
      GetWordIterator(pieceTable)->MoveForward(ModelPositionOf(APos, pieceTable)));
}

TdxSpellCheckerPositionPtr TdxRichEditTextController::GetPrevPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  return TdxDocumentPosition::Create(
      GetWordIterator(pieceTable)->MoveBack(ModelPositionOf(APos, pieceTable)));
}

// Finds the next whole word inside both the caller's range and the spelling area. The end is found
// first and the start is then walked back from it. False means that no acceptable word was found
// or that checking is off.
bool TdxRichEditTextController::GetNextWord(TdxSpellCheckerPositionPtr& AStart,
                                            TdxSpellCheckerPositionPtr& AFinish) {
  if (!IsCheckingEnabled()) return false;
  using TPosition = TdxSpellCheckerPosition<TdxDocumentModelPosition>;
  TdxSpellCheckerPositionPtr start = AStart;
  TdxSpellCheckerPositionPtr finish = AFinish;
  // The range is narrowed to the spelling area: a call for 0..80 with an area of 10..50 searches
  // 10..50. A null start takes the area's start and a null finish the area's finish; without an
  // area the caller's values stand.
  if (FSpellingStart && (!start || TPosition::IsLess(start.get(), FSpellingStart.get())))
    start = FSpellingStart;
  if (FSpellingFinish && (!finish || TPosition::IsGreater(finish.get(), FSpellingFinish.get())))
    finish = FSpellingFinish;
  const TdxSpellCheckerPositionPtr end = GetWordFinishPosition(GetNextPosition(start));
  // A word that runs past the finish is refused as a whole, not cut. With no finish there is no
  // upper limit.
  if (finish && TPosition::IsGreater(end.get(), finish.get())) return false;
  const TdxSpellCheckerPositionPtr begin = GetWordStartPosition(end);
  // The walk back from the end can pass the start when the range begins in the middle of a word;
  // such a partial word is refused too.
  if (start && TPosition::IsLess(begin.get(), start.get())) return false;
  // An empty word is refused, so a caller looping on a true result is never handed a range without
  // text.
  if (!TPosition::IsGreater(end.get(), begin.get())) return false;
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  const TdxDocumentModelPosition b = DocumentPositionOf(begin.get()).GetActualPosition();
  const TdxDocumentModelPosition e = DocumentPositionOf(end.get()).GetActualPosition();
  // Just the runs holding the two ends are tested here. Hidden runs between them do not reject the
  // word; GetWord leaves their text out.
  if (!IsRunShown(pieceTable, b.RunIndex()) || !IsRunShown(pieceTable, e.RunIndex())) return false;
  // The caller's positions are written only on success; after any false they still hold what was
  // passed in.
  AStart = begin;
  AFinish = end;
  return true;
}

// The iterator must walk the table the position belongs to, so the position's own piece table is
// preferred and the active one is used only when it has none. GetSentenceFinishPosition follows
// the same rule.
TdxSpellCheckerPositionPtr TdxRichEditTextController::GetSentenceStartPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  const TdxDocumentModelPosition position = ModelPositionOf(APos, pieceTable);
  auto* iteratorTable = static_cast<TdxSimplePieceTable*>(position.PieceTable());
  TdxSentencePositionCalculator calculator(GetWordIterator(iteratorTable ? iteratorTable : pieceTable));
  return TdxDocumentPosition::Create(calculator.GetSentenceStartPosition(position));
}

TdxSpellCheckerPositionPtr TdxRichEditTextController::GetSentenceFinishPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  const TdxDocumentModelPosition position = ModelPositionOf(APos, pieceTable);
  auto* iteratorTable = static_cast<TdxSimplePieceTable*>(position.PieceTable());
  TdxSentencePositionCalculator calculator(GetWordIterator(iteratorTable ? iteratorTable : pieceTable));
  return TdxDocumentPosition::Create(calculator.GetSentenceEndPosition(position));
}

// Joins the visible text of the half-open range, run by run. With runs "Hel" at 0..3 and "lo" at
// 3..5, the range 1..4 takes "el" from the first and "l" from the second, giving "ell".
String TdxRichEditTextController::GetWord(const TdxSpellCheckerPositionPtr& AStart,
                                          const TdxSpellCheckerPositionPtr& AFinish) {
  const TdxDocumentPosition* start = AsDocumentPosition(AStart.get());
  const TdxDocumentPosition* finish = AsDocumentPosition(AFinish.get());
  if (!start || !finish || start->IsEmpty() || finish->IsEmpty()) return String();
  const TdxDocumentModelPosition p = start->GetActualPosition();
  const TdxDocumentModelPosition q = finish->GetActualPosition();
  // Log positions of different piece tables cannot be compared, so such a pair answers an empty
  // string before any arithmetic is done on them.
  if (!start->IsValid() || !finish->IsValid() || p.PieceTable() != q.PieceTable()) return String();
  if (q.LogPosition() <= p.LogPosition()) return String();
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(p.PieceTable());
  // Offsets are counted from the start of the run that holds each end, because the text is read
  // per run.
  const int32_t pOffset = p.LogPosition() - p.RunStartLogPosition();
  const int32_t qOffset = q.LogPosition() - q.RunStartLogPosition();
  // Only the word's characters are read from the text buffer: a paragraph of one run of millions
  // of characters would otherwise be copied whole for each of its words.
  auto part = [&](int32_t ARunIndex, int32_t AFrom, int32_t ATo) {
    // A hidden run adds nothing, so the result can be shorter than the distance between the two
    // log positions.
    if (!IsRunShown(pieceTable, ARunIndex)) return String();
    const TdxTextRunBase* run = pieceTable->Runs()->GetItem(ARunIndex);
    // The clamps let INT32_MAX stand for "to the end of the run". Using from as the lower bound of
    // to keeps the count from going negative.
    const int32_t from = std::clamp(AFrom, 0, run->Length());
    const int32_t to = std::clamp(ATo, from, run->Length());
    // StartIndex is where the run begins in the piece table's text buffer, so the offset within
    // the run is added to it.
    return pieceTable->TextBuffer().ToString(run->StartIndex() + from, to - from);
  };
  if (p.RunIndex() == q.RunIndex()) return part(p.RunIndex(), pOffset, qOffset);
  String result = part(p.RunIndex(), pOffset, INT32_MAX);
  for (int32_t run = p.RunIndex() + 1; run < q.RunIndex(); ++run) result += part(run, 0, INT32_MAX);
  // The finish is exclusive: at offset 0 the word ended with the run before, and nothing is taken
  // from this one.
  if (qOffset > 0) result += part(q.RunIndex(), 0, qOffset);
  return result;
}

// Reads from the start of the word one step back right up to APos, so anything standing between
// that word and APos is part of the answer.
String TdxRichEditTextController::GetPreviousWord(const TdxSpellCheckerPositionPtr& APos) {
  const TdxSpellCheckerPositionPtr previous = GetPrevPosition(APos);
  if (previous == APos) return String();
  return GetWord(GetWordStartPosition(previous), APos);
}

// Digits count as well: "42" answers true and "--" false. The text comes from GetWord, so letters
// in hidden runs do not count.
bool TdxRichEditTextController::HasLetters(const TdxSpellCheckerPositionPtr& AStart,
                                           const TdxSpellCheckerPositionPtr& AFinish) {
  using TPosition = TdxSpellCheckerPosition<TdxDocumentModelPosition>;
  if (!TPosition::IsLess(AStart.get(), AFinish.get())) return false;
  const String text = GetWord(AStart, AFinish);
  return std::any_of(text.begin(), text.end(), [](Char c) { return platform::text::IsLetterOrDigit(c); });
}

// The table of the start position decides, falling back to the active one. Null positions stand
// for the start of the active table.
bool TdxRichEditTextController::IsRangeEditable(const TdxSpellCheckerPositionPtr& AStart,
                                                const TdxSpellCheckerPositionPtr& AFinish) {
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  const TdxDocumentModelPosition start = ModelPositionOf(AStart, pieceTable);
  const TdxDocumentModelPosition finish = ModelPositionOf(AFinish, pieceTable);
  auto* owner = static_cast<TdxCustomPieceTable*>(start.PieceTable() ? start.PieceTable() : pieceTable);
  return owner->CanEditRange(start.LogPosition(), finish.LogPosition());
}

// Either end may be null, which leaves that side of GetNextWord bounded by its caller alone.
void TdxRichEditTextController::SetSpellingArea(const TdxSpellCheckerPositionPtr& AStart,
                                                const TdxSpellCheckerPositionPtr& AFinish) {
  FSpellingStart = AStart;
  FSpellingFinish = AFinish;
}

// An absent or empty position stands for the document start elsewhere in this class, so a step
// from it is allowed. Otherwise the position must lie before the end of its own piece table.
bool TdxRichEditTextController::CanDoNextStep(const TdxSpellCheckerPositionPtr& APos) const {
  const TdxDocumentPosition* position = AsDocumentPosition(APos.get());
  if (!position || position->IsEmpty()) return true;
  const TdxDocumentModelPosition model = position->GetActualPosition();
  return model.LogPosition() < model.PieceTable()->DocumentEndLogPosition();
}

TdxSpellCheckerPositionPtr TdxRichEditTextController::GetTextLength(const String& AText) const {
  if (!IsFinishPositionRequest(AText)) return TdxPositionOffset::Create(static_cast<int32_t>(AText.size()));
  TdxSimplePieceTable* pieceTable = GetPieceTable();
  return TdxDocumentPosition::Create(
      TdxDocumentModelPosition::FromRunStart(pieceTable, pieceTable->Runs()->Count() - 1));
}

// Widens the range by one white-space character so that no double space is left. Deleting "bad" at
// 2..5 from "a bad word" moves the start to 1 and leaves "a word"; in "bad word" nothing precedes
// it, so the finish moves from 3 to 4 and leaves "word".
void TdxRichEditTextController::PreparePositionsForDelete(TdxDocumentModelPosition& AStart,
                                                          TdxDocumentModelPosition& AFinish) {
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(AStart.PieceTable());
  TdxVisibleCharactersIterator iterator(pieceTable);
  TdxSpellCheckerWordIterator reader(pieceTable);
  if (!iterator.IsStartOfDocument(AStart)) {
    const TdxDocumentModelPosition previous = iterator.MoveBack(AStart);
    if (platform::text::IsWhiteSpace(reader.GetCharacter(previous))) {
      AStart = previous;
      // Only one side is taken: removing both spaces in "a bad word" would join the rest into
      // "aword".
      return;
    }
  }
  // Tried only when no white space precedes the word. The end test comes first because there is no
  // character to read at the document end.
  if (!iterator.IsEndOfDocument(AFinish) && platform::text::IsWhiteSpace(reader.GetCharacter(AFinish)))
    AFinish = iterator.MoveForward(AFinish);
}

bool TdxRichEditTextController::DeleteWord(const TdxSpellCheckerPositionPtr& AStart,
                                           const TdxSpellCheckerPositionPtr& AFinish) {
  const TdxDocumentPosition& startPosition = DocumentPositionOf(AStart.get());
  const TdxDocumentPosition& finishPosition = DocumentPositionOf(AFinish.get());
  TdxDocumentModelPosition start = startPosition.GetActualPosition();
  TdxDocumentModelPosition finish = finishPosition.GetActualPosition();
  // Editing needs a TdxPieceTable; a table that is only a TdxSimplePieceTable fails the cast and
  // the call answers false.
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(start.PieceTable());
  if (!pieceTable || !IsControlEditable()) return false;
  // The widening must come before the edit check, since the extra space is deleted too and has to
  // be editable as well.
  PreparePositionsForDelete(start, finish);
  if (finish.LogPosition() <= start.LogPosition()) return false;
  if (!pieceTable->CanEditRange(start.LogPosition(), finish.LogPosition())) return false;
  pieceTable->DeleteContent(start.LogPosition(), finish.LogPosition() - start.LogPosition(),
                            start.LogPosition() >= pieceTable->DocumentEndLogPosition());
  // The caller's two positions were worked out against the text before the deletion, so they are
  // marked for renewal.
  startPosition.Invalidate();
  finishPosition.Invalidate();
  return true;
}

// Unlike DeleteWord, this leaves the surrounding white space alone. An equal start and finish is
// accepted, and a non-empty AWord is then inserted there.
bool TdxRichEditTextController::ReplaceWord(const TdxSpellCheckerPositionPtr& AStart,
                                            const TdxSpellCheckerPositionPtr& AFinish, const String& AWord) {
  // Compares with the visible text only. Equal text returns before anything is touched, so no
  // needless edit is made and both positions stay valid.
  if (GetWord(AStart, AFinish) == AWord) return false;
  const TdxDocumentPosition& startPosition = DocumentPositionOf(AStart.get());
  const TdxDocumentPosition& finishPosition = DocumentPositionOf(AFinish.get());
  const TdxDocumentModelPosition start = startPosition.GetActualPosition();
  const TdxDocumentModelPosition finish = finishPosition.GetActualPosition();
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(start.PieceTable());
  if (!pieceTable || !IsControlEditable() || finish.LogPosition() < start.LogPosition()) return false;
  if (!pieceTable->CanEditRange(start.LogPosition(), finish.LogPosition())) return false;
  pieceTable->ReplaceText(start.LogPosition(), finish.LogPosition() - start.LogPosition(), AWord);
  startPosition.Invalidate();
  finishPosition.Invalidate();
  return true;
}

// --- TdxCheckAsYouTypeTextController ----------------------------------------------------------

TdxCheckAsYouTypeTextController::TdxCheckAsYouTypeTextController(IdxInnerControl* AControl)
    : TdxRichEditTextController(AControl), FPieceTable(AControl->DocumentModel()->ActivePieceTable()) {}

// Defined here because the unique_ptr can destroy TCachingWordIterator only where that type is
// complete; the header merely declares it.
TdxCheckAsYouTypeTextController::~TdxCheckAsYouTypeTextController() = default;

// The next GetWordIterator call makes a new iterator; pointers obtained earlier dangle from here
// on.
void TdxCheckAsYouTypeTextController::Reset() { FWordIterator.reset(); }

bool TdxCheckAsYouTypeTextController::IsCheckingEnabled() const {
  if (!IsControlEditable()) return false;
  // The shared pointer is held for the rest of the call, so the checker stays alive while its
  // options are read.
  const std::shared_ptr<IdxSpellChecker3> spellChecker = TdxSpellCheckerInstance::CurrentSpellChecker3();
  if (!spellChecker) return false;
  const TdxSpellCheckerCustomCheckAsYouTypeOptions* options = spellChecker->CheckAsYouTypeOptions();
  return options && options->Active();
}

// The iterator is dropped even when the same table is set again, so nothing cached from earlier
// text is carried over.
void TdxCheckAsYouTypeTextController::SetPieceTable(TdxSimplePieceTable* APieceTable) {
  FPieceTable = APieceTable;
  Reset();
}

// The controller owns the iterator. The pointer lasts until Reset, SetPieceTable or a request for
// another table, so callers should use it at once and not store it.
TdxSpellCheckerWordIterator* TdxCheckAsYouTypeTextController::GetWordIterator(
    TdxSimplePieceTable* APieceTable) {
  if (!FWordIterator || FWordIterator->PieceTable() != APieceTable)
    FWordIterator = std::make_unique<TCachingWordIterator>(APieceTable);
  return FWordIterator.get();
}

// Both bounds are inclusive: with run 5 cached, a change to runs 3..5 drops the iterator and one
// to runs 6..9 keeps it.
void TdxCheckAsYouTypeTextController::ResetSpellCheck(int32_t ARunStart, int32_t ARunEnd) {
  if (FWordIterator && FWordIterator->CachedRun() >= ARunStart && FWordIterator->CachedRun() <= ARunEnd)
    Reset();
}

// --- TdxVisibleCharactersIterator ----------------------------------------------------------

bool TdxVisibleCharactersIterator::IsRunVisible(int32_t ARunIndex) {
  // Remembers one answer, since neighbouring characters usually share a run; the initial -1
  // matches no real run. The answer is not renewed when a run's visibility changes, so an iterator
  // is best made afresh for each operation, as PreparePositionsForDelete does.
  if (ARunIndex != FCachedRunIndex) {
    FCachedRunIndex = ARunIndex;
    FIsCachedRunVisible = IsRunShown(PieceTable(), ARunIndex);
  }
  return FIsCachedRunVisible;
}

// Takes one step and, if that lands in a hidden run, jumps on to the next visible position. With a
// hidden run at 3..7 between visible ones, a step from 2 reaches 3 and then goes on to 7.
void TdxVisibleCharactersIterator::MoveForwardCore(TdxDocumentModelPosition& APos) {
  APos.MoveForwardCore();
  // The end is tested first so that the walk can stop there whatever the visibility of the last
  // run.
  if (IsEndOfDocument(APos) || IsRunVisible(APos.RunIndex())) return;
  APos.SetLogPosition(PieceTable()->VisibleTextFilter()->GetNextVisibleLogPosition(APos, false));
  // The jump sets only the log position; the run and the other parts of the position must be
  // brought in line before anyone reads them.
  UpdatePositionByLogPosition(APos);
}

// The mirror of MoveForwardCore: the document start is accepted even if hidden, and any other
// hidden landing place is skipped backwards.
void TdxVisibleCharactersIterator::MoveBackCore(TdxDocumentModelPosition& APos) {
  APos.MoveBackwardCore();
  if (IsStartOfDocument(APos) || IsRunVisible(APos.RunIndex())) return;
  APos.SetLogPosition(PieceTable()->VisibleTextFilter()->GetPrevVisibleLogPosition(APos, false));
  UpdatePositionByLogPosition(APos);
}

// --- TdxIgnoreListManager ----------------------------------------------------------------------

TdxPieceTable* TdxIgnoreListManager::PieceTable() const {
  // Null when the active table is not a TdxPieceTable. Manager and the two collection getters pass
  // the null on, and the operations below then change nothing.
  return dynamic_cast<TdxPieceTable*>(FDocumentModel->ActivePieceTable());
}

TdxRichEditSpellCheckerManager* TdxIgnoreListManager::Manager() const {
  TdxPieceTable* pieceTable = PieceTable();
  return pieceTable ? pieceTable->SpellCheckerManager() : nullptr;
}

// Points into the manager, which keeps ownership. Callers take SpellCheckerLock before asking for
// the list and hold it while using it.
TdxIgnoredList* TdxIgnoreListManager::IgnoredList() const {
  TdxRichEditSpellCheckerManager* manager = Manager();
  return manager ? &manager->IgnoredList() : nullptr;
}

TdxMisspelledIntervalCollection* TdxIgnoreListManager::MisspelledIntervals() const {
  TdxRichEditSpellCheckerManager* manager = Manager();
  return manager ? &manager->MisspelledIntervals() : nullptr;
}

// Marks the whole text as unchecked, then has the model reset its spell check. The lock covers the
// first step only, so callers must have released theirs before coming here.
void TdxIgnoreListManager::RecheckWholeText() {
  TdxPieceTable* pieceTable = PieceTable();
  TdxRichEditSpellCheckerManager* manager = Manager();
  if (!pieceTable || !manager) return;
  {
    const std::lock_guard lock(SpellCheckerLock());
    manager->InitializeUncheckedInterval();
  }
  // The pages are checked again and redrawn; the text is unchecked already.
  FDocumentModel->ResetSpellCheck(pieceTable, 0, INT32_MAX, true);
}

void TdxIgnoreListManager::AddIgnoredInterval(const TdxDocumentPosition& AStart,
                                              const TdxDocumentPosition& AEnd) {
  AddIgnoredInterval(AStart.GetActualLogPosition(), AEnd.GetActualLogPosition());
}

void TdxIgnoreListManager::AddIgnoredInterval(int32_t AStart, int32_t AEnd) {
  const std::lock_guard lock(SpellCheckerLock());
  TdxPieceTable* pieceTable = PieceTable();
  TdxIgnoredList* ignored = IgnoredList();
  TdxMisspelledIntervalCollection* misspelled = MisspelledIntervals();
  if (!pieceTable || !ignored || !misspelled) return;
  // An end equal to the document end is still accepted; empty, reversed and outlying ranges are
  // dropped.
  if (AStart < 0 || AEnd <= AStart || AEnd > pieceTable->DocumentEndLogPosition()) return;
  const int32_t index = misspelled->FindIndexByPosition(AStart);
  if (index >= 0) {
    TdxMisspelledInterval* interval = (*misspelled)[index];
    // The lookup uses the start alone, so both ends are compared. With a misspelling at 10..15,
    // ignoring 10..15 moves it, while ignoring 10..12 leaves it in place and makes a new interval.
    if (interval->Start() == AStart && interval->End() == AEnd) {
      // Extract takes the interval out of one collection and Add gives it to the other, so the
      // same object is never held by both.
      ignored->Add(misspelled->Extract(interval));
      return;
    }
  }
  ignored->Add(TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, AStart),
               TdxDocumentModelPosition::LogPositionToModelPosition(pieceTable, AEnd));
}

void TdxIgnoreListManager::RemoveIgnoredInterval(const TdxDocumentPosition& AStart,
                                                 const TdxDocumentPosition& AEnd) {
  RemoveIgnoredInterval(AStart.GetActualLogPosition(), AEnd.GetActualLogPosition());
}

void TdxIgnoreListManager::RemoveIgnoredInterval(int32_t AStart, int32_t AEnd) {
  const std::lock_guard lock(SpellCheckerLock());
  TdxIgnoredList* ignored = IgnoredList();
  TdxMisspelledIntervalCollection* misspelled = MisspelledIntervals();
  if (!ignored || !misspelled) return;
  const int32_t index = ignored->FindIndexByPosition(AStart);
  if (index < 0) return;
  TdxMisspelledInterval* interval = (*ignored)[index];
  // Only an exact match is restored; a range that merely touches an ignored interval changes
  // nothing.
  if (interval->Start() != AStart || interval->End() != AEnd) return;
  // The same range may already be among the misspellings, hence the add that skips an existing
  // one.
  misspelled->AddIfNotExists(ignored->Extract(interval));
}

void TdxIgnoreListManager::Add(const String& AWord) {
  {
    const std::lock_guard lock(SpellCheckerLock());
    TdxIgnoredList* ignored = IgnoredList();
    // A word already listed returns early, which also saves a recheck of the whole text.
    if (!ignored || ignored->Contains(AWord)) return;
    ignored->Add(AWord);
  }
  // Outside the lock: the recheck is a model update, which waits for the worker.
  RecheckWholeText();
}

namespace {

// The log positions of an occurrence: the engine's document positions, or the plain numbers the
// editing commands hand over; none for an empty or reversed range.
std::optional<std::pair<int32_t, int32_t>> LogRangeOf(const TdxSpellCheckerPositionPtr& AStart,
                                                      const TdxSpellCheckerPositionPtr& AFinish) {
  if (!AStart || !AFinish) return std::nullopt;
  const auto logOf = [](const IdxSpellCheckerPosition& APosition) -> std::optional<int32_t> {
    if (const TdxDocumentPosition* position = AsDocumentPosition(&APosition)) {
      // An empty document position has no place in the text, so it is rejected before its log
      // position is asked for.
      if (position->IsEmpty()) return std::nullopt;
      return position->GetActualLogPosition();
    }
    return APosition.ToInteger();
  };
  const std::optional<int32_t> start = logOf(*AStart);
  const std::optional<int32_t> finish = logOf(*AFinish);
  // Plain numbers 5 and 9 give the pair (5, 9); 9 and 9, or a start of -1, give none.
  if (!start || !finish || *start < 0 || *finish <= *start) return std::nullopt;
  return std::make_pair(*start, *finish);
}

}  // namespace

// The word itself is not used: the range alone identifies the occurrence, and an unusable range is
// passed over silently.
void TdxIgnoreListManager::Add(const String&, const TdxSpellCheckerPositionPtr& AStart,
                               const TdxSpellCheckerPositionPtr& AFinish) {
  if (const auto range = LogRangeOf(AStart, AFinish)) AddIgnoredInterval(range->first, range->second);
}

void TdxIgnoreListManager::Clear() {
  const std::lock_guard lock(SpellCheckerLock());
  if (TdxIgnoredList* ignored = IgnoredList()) ignored->Clear();
}

bool TdxIgnoreListManager::Contains(const String& AWord) {
  const std::lock_guard lock(SpellCheckerLock());
  TdxIgnoredList* ignored = IgnoredList();
  return ignored && ignored->Contains(AWord);
}

bool TdxIgnoreListManager::Contains(const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
                                    const TdxSpellCheckerPositionPtr& AFinish) {
  const auto range = LogRangeOf(AStart, AFinish);
  // An occurrence without a usable range is reported as not ignored, even if its word is on the
  // list.
  if (!range) return false;
  const std::lock_guard lock(SpellCheckerLock());
  TdxIgnoredList* ignored = IgnoredList();
  return ignored && ignored->Contains(range->first, range->second, AWord);
}

// Undoes the ignoring of one occurrence by its range. The word is not used, and a word ignored as
// a whole stays ignored.
void TdxIgnoreListManager::Remove(const String&, const TdxSpellCheckerPositionPtr& AStart,
                                  const TdxSpellCheckerPositionPtr& AFinish) {
  if (const auto range = LogRangeOf(AStart, AFinish)) RemoveIgnoredInterval(range->first, range->second);
}

bool TdxIgnoreListManager::Remove(const String& AWord) {
  {
    const std::lock_guard lock(SpellCheckerLock());
    TdxIgnoredList* ignored = IgnoredList();
    // False when the word was not listed; nothing changed, so no recheck is started.
    if (!ignored || !ignored->Remove(AWord)) return false;
  }
  // Runs after the lock's scope has closed, for the same reason as in Add; occurrences of the word
  // can then be marked again.
  RecheckWholeText();
  return true;
}
