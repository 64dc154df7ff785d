#include "richedit/model/document/DocumentModelIterators.h"

#include <algorithm>

#include "platform/text/CharClass.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"

using dxDocumentModelIterators::InCharacterSet;

TdxDocumentModelPosition TdxPieceTableIterator::MoveBack(const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  if (!IsStartOfDocument(APos)) MoveBackCore(result);
  return result;
}

TdxDocumentModelPosition TdxPieceTableIterator::MoveForward(const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  if (!IsEndOfDocument(APos)) MoveForwardCore(result);
  return result;
}

bool TdxPieceTableIterator::IsStartOfDocument(const TdxDocumentModelPosition& APos) const {
  return APos.LogPosition() == FPieceTable->DocumentStartLogPosition();
}

bool TdxPieceTableIterator::IsEndOfDocument(const TdxDocumentModelPosition& APos) const {
  return APos.LogPosition() >= FPieceTable->DocumentEndLogPosition();
}

bool TdxPieceTableIterator::IsNewElement(const TdxDocumentModelPosition& APos) {
  return SamePosition(MoveForward(MoveBack(APos)), APos);
}

bool TdxPieceTableIterator::SamePosition(const TdxDocumentModelPosition& A,
                                         const TdxDocumentModelPosition& B) {
  return A.LogPosition() == B.LogPosition() && A.ParagraphIndex() == B.ParagraphIndex() &&
         A.PieceTable() == B.PieceTable() && A.RunIndex() == B.RunIndex() &&
         A.RunStartLogPosition() == B.RunStartLogPosition();
}

void TdxPieceTableIterator::UpdatePositionByLogPosition(TdxDocumentModelPosition& APos) const {
  const TdxTextRunCollection& runs = *FPieceTable->Runs();
  const int32_t logPosition = APos.LogPosition();
  if (APos.RunIndex() >= 0 && APos.RunIndex() < runs.Count()) {
    const int32_t runStart = APos.RunStartLogPosition();
    if (logPosition >= runStart && logPosition < runStart + runs.GetItem(APos.RunIndex())->Length() - 1)
      return;
  }
  const TdxSimpleParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  // Bounded by the paragraph list, so a position outside the text settles on the first or last
  // paragraph instead of running off the list.
  int32_t paragraphIndex = std::clamp(APos.ParagraphIndex(), 0, paragraphs.Count() - 1);
  while (paragraphIndex > 0 && logPosition < paragraphs.GetItem(paragraphIndex)->LogPosition())
    --paragraphIndex;
  while (paragraphIndex < paragraphs.Count() - 1 &&
         logPosition > paragraphs.GetItem(paragraphIndex)->EndLogPosition())
    ++paragraphIndex;
  const TdxSimpleParagraph& paragraph = *paragraphs.GetItem(paragraphIndex);
  int32_t runIndex = paragraph.FirstRunIndex();
  int32_t runStart = paragraph.LogPosition();
  while (runIndex < paragraph.LastRunIndex() && runStart + runs.GetItem(runIndex)->Length() <= logPosition) {
    runStart += runs.GetItem(runIndex)->Length();
    ++runIndex;
  }
  APos.SetParagraphIndex(paragraphIndex);
  APos.SetRunIndex(runIndex);
  APos.SetRunStartLogPosition(runStart);
}

void TdxCharactersDocumentModelIterator::MoveBackCore(TdxDocumentModelPosition& APos) {
  StepBackward(APos);
  UpdatePositionByLogPosition(APos);
}

void TdxCharactersDocumentModelIterator::MoveForwardCore(TdxDocumentModelPosition& APos) {
  StepForward(APos);
  UpdatePositionByLogPosition(APos);
}

TdxVisibleCharactersStopAtFieldsDocumentModelIterator::TdxVisibleCharactersStopAtFieldsDocumentModelIterator(
    TdxSimplePieceTable* APieceTable)
    : TdxCharactersDocumentModelIterator(APieceTable), Filter(APieceTable->VisibleTextFilter()) {}

bool TdxVisibleCharactersStopAtFieldsDocumentModelIterator::IsFieldRun(
    const TdxDocumentModelPosition& APos) const {
  const TdxTextRunCollection& runs = *PieceTable()->Runs();
  const int32_t runIndex = APos.RunIndex();
  return runIndex >= 0 && runIndex < runs.Count() && IsFieldMarkRun(runs.GetItem(runIndex));
}

void TdxVisibleCharactersStopAtFieldsDocumentModelIterator::Step(TdxDocumentModelPosition& APos,
                                                                 int32_t ADelta) {
  if (IsFieldRun(APos)) return;
  for (;;) {
    const TdxDocumentModelPosition previous = APos;
    APos.SetLogPosition(APos.LogPosition() + ADelta);
    UpdatePositionByLogPosition(APos);
    if (IsFieldRun(APos)) {
      APos.CopyFrom(previous);
      return;
    }
    if (ADelta > 0 ? IsEndOfDocument(APos) : IsStartOfDocument(APos)) return;
    if (Filter->IsRunVisible(APos.RunIndex())) return;
  }
}

void TdxVisibleCharactersStopAtFieldsDocumentModelIterator::StepForward(TdxDocumentModelPosition& APos) {
  Step(APos, 1);
}

void TdxVisibleCharactersStopAtFieldsDocumentModelIterator::StepBackward(TdxDocumentModelPosition& APos) {
  Step(APos, -1);
}

void TdxParagraphsDocumentModelIterator::MoveBackCore(TdxDocumentModelPosition& APos) {
  const TdxSimpleParagraphCollection& paragraphs = *PieceTable()->Paragraphs();
  // A position past the end belongs to no paragraph; its step back is to the last one's start.
  int32_t paragraphIndex = std::min(APos.ParagraphIndex(), paragraphs.Count() - 1);
  if (APos.ParagraphIndex() < paragraphs.Count() &&
      APos.LogPosition() == paragraphs.GetItem(paragraphIndex)->LogPosition() && paragraphIndex > 0)
    --paragraphIndex;
  const TdxSimpleParagraph& paragraph = *paragraphs.GetItem(paragraphIndex);
  APos.SetParagraphIndex(paragraphIndex);
  APos.SetLogPosition(paragraph.LogPosition());
  APos.SetRunStartLogPosition(paragraph.LogPosition());
  APos.SetRunIndex(paragraph.FirstRunIndex());
}

void TdxParagraphsDocumentModelIterator::MoveForwardCore(TdxDocumentModelPosition& APos) {
  const TdxSimpleParagraphCollection& paragraphs = *PieceTable()->Paragraphs();
  if (APos.ParagraphIndex() >= paragraphs.Count()) return;
  const int32_t paragraphIndex = APos.ParagraphIndex() + 1;
  APos.SetParagraphIndex(paragraphIndex);
  if (paragraphIndex >= paragraphs.Count()) {
    const TdxSimpleParagraph& last = *paragraphs.Last();
    APos.SetLogPosition(last.EndLogPosition() + 1);
    APos.SetRunIndex(last.LastRunIndex() + 1);
  } else {
    const TdxSimpleParagraph& paragraph = *paragraphs.GetItem(paragraphIndex);
    APos.SetLogPosition(paragraph.LogPosition());
    APos.SetRunIndex(paragraph.FirstRunIndex());
  }
  APos.SetRunStartLogPosition(APos.LogPosition());
}

Char TdxWordsDocumentModelIteratorBase::GetCharacter(const TdxDocumentModelPosition& APos) {
  const int32_t runCount = PieceTable()->Runs()->Count();
  // A position past the last run (a paragraph step off the end) reads the last run.
  const int32_t runIndex = std::min(APos.RunIndex(), runCount - 1);
  if (runIndex != CachedRunIndex) {
    CachedRunIndex = runIndex;
    const TdxTextRunBase* run = PieceTable()->Runs()->GetItem(runIndex);
    FCachedRunStart = run->StartIndex();
    FCachedRunLength = run->Length();
  }
  const int32_t logPosition = std::min(APos.LogPosition(), PieceTable()->DocumentEndLogPosition());
  const int32_t runStart =
      runIndex == APos.RunIndex() ? APos.RunStartLogPosition() : PieceTable()->GetRunLogPosition(runIndex);
  int32_t offset = logPosition - runStart;
  const int32_t length = FCachedRunLength;
  if (offset == length && offset > 0) --offset;
  // A position that does not lie in its run reads as no character, which no class holds.
  if (offset < 0 || offset >= length) return 0;
  return PieceTable()->TextBuffer().GetChar(FCachedRunStart + offset);
}

void TdxWordsDocumentModelIteratorBase::SkipForward(TdxPieceTableIterator& AIterator,
                                                    TdxDocumentModelPosition& APos,
                                                    const TdxCharPredicate& APredicate) {
  while (!IsEndOfDocument(APos) && APredicate(GetCharacter(APos))) APos = AIterator.MoveForward(APos);
}

void TdxWordsDocumentModelIteratorBase::SkipBackward(TdxPieceTableIterator& AIterator,
                                                     TdxDocumentModelPosition& APos,
                                                     const TdxCharPredicate& APredicate) {
  while (!IsStartOfDocument(APos) && APredicate(GetCharacter(APos))) APos = AIterator.MoveBack(APos);
}

bool TdxWordsDocumentModelIterator::IsSpace(Char AChar) {
  return InCharacterSet(dxDocumentModelIterators::Spaces, AChar);
}
bool TdxWordsDocumentModelIterator::IsSpecialSymbol(Char AChar) {
  return InCharacterSet(dxDocumentModelIterators::SpecialSymbols, AChar);
}
bool TdxWordsDocumentModelIterator::IsWordsDelimiter(Char AChar) {
  return InCharacterSet(dxDocumentModelIterators::WordsDelimiters, AChar);
}
bool TdxWordsDocumentModelIterator::IsNotNonWordsSymbols(Char AChar) {
  return !InCharacterSet(dxDocumentModelIterators::NonWordsSymbols, AChar);
}

bool TdxWordsDocumentModelIterator::IsAtWord(const TdxDocumentModelPosition& APos) {
  return IsNotNonWordsSymbols(GetCharacter(APos));
}

bool TdxWordsDocumentModelIterator::IsInsideWord(const TdxDocumentModelPosition& APos) {
  return IsAtWord(APos) && !IsNewElement(APos);
}

void TdxWordsDocumentModelIterator::MoveForwardCore(TdxDocumentModelPosition& APos) {
  TdxCharactersDocumentModelIterator characters(PieceTable());
  const Char c = GetCharacter(APos);
  if (IsSpecialSymbol(c)) {
    APos = characters.MoveForward(APos);
    return;
  }
  if (!IsWordsDelimiter(c))
    SkipForward(characters, APos, IsNotNonWordsSymbols);
  else
    SkipForward(characters, APos, IsWordsDelimiter);
  SkipForward(characters, APos, IsSpace);
}

void TdxWordsDocumentModelIterator::MoveBackCore(TdxDocumentModelPosition& APos) {
  TdxCharactersDocumentModelIterator characters(PieceTable());
  APos = characters.MoveBack(APos);
  if (IsSpecialSymbol(GetCharacter(APos))) return;
  SkipBackward(characters, APos, IsSpace);
  const Char c = GetCharacter(APos);
  if (IsSpecialSymbol(c)) {
    if (!IsStartOfDocument(APos)) APos = characters.MoveForward(APos);
    return;
  }
  if (!IsWordsDelimiter(c)) {
    SkipBackward(characters, APos, IsNotNonWordsSymbols);
    if (!(IsStartOfDocument(APos) && IsNotNonWordsSymbols(GetCharacter(APos))))
      APos = characters.MoveForward(APos);
  } else {
    SkipBackward(characters, APos, IsWordsDelimiter);
    if (!(IsStartOfDocument(APos) && IsWordsDelimiter(GetCharacter(APos))))
      APos = characters.MoveForward(APos);
  }
}

TdxVisibleWordsIterator::TdxVisibleWordsIterator(TdxSimplePieceTable* APieceTable)
    : TdxWordsDocumentModelIterator(APieceTable), Filter(APieceTable->VisibleTextFilter()) {}

void TdxVisibleWordsIterator::SkipForward(TdxPieceTableIterator& AIterator, TdxDocumentModelPosition& APos,
                                          const TdxCharPredicate& APredicate) {
  while (!IsEndOfDocument(APos)) {
    if (!APredicate(GetCharacter(APos)) && Filter->IsRunVisible(APos.RunIndex())) break;
    APos = AIterator.MoveForward(APos);
  }
}

void TdxVisibleWordsIterator::SkipBackward(TdxPieceTableIterator& AIterator, TdxDocumentModelPosition& APos,
                                           const TdxCharPredicate& APredicate) {
  while (!IsStartOfDocument(APos)) {
    if (!APredicate(GetCharacter(APos)) && Filter->IsRunVisible(APos.RunIndex())) break;
    APos = AIterator.MoveBack(APos);
  }
}

TdxSpellCheckerWordIterator::TdxSpellCheckerWordIterator(TdxSimplePieceTable* APieceTable)
    : TdxPieceTableIterator(APieceTable), Filter(APieceTable->VisibleTextFilter()) {}

Char TdxSpellCheckerWordIterator::GetCharacter(const TdxDocumentModelPosition& APos) {
  if (APos.RunIndex() < 0 || APos.RunIndex() >= PieceTable()->Runs()->Count()) return 0;
  if (APos.RunIndex() != CachedRunIndex) {
    CachedRunIndex = APos.RunIndex();
    const TdxTextRunBase* run = PieceTable()->Runs()->GetItem(CachedRunIndex);
    FCachedRunStart = run->StartIndex();
    FCachedRunLength = run->Length();
  }
  const int32_t offset = APos.LogPosition() - APos.RunStartLogPosition();
  // A position that does not lie in its run reads as no character: no letter, no separator.
  if (offset < 0 || offset >= FCachedRunLength) return 0;
  return PieceTable()->TextBuffer().GetChar(FCachedRunStart + offset);
}

bool TdxSpellCheckerWordIterator::IsWordsSeparators(Char AChar) {
  return InCharacterSet(dxDocumentModelIterators::WordsSeparators, AChar);
}

bool TdxSpellCheckerWordIterator::IsLetterOrDigit(Char AChar) {
  return platform::text::IsLetterOrDigit(AChar);
}

bool TdxSpellCheckerWordIterator::IsRunVisible(int32_t ARunIndex) const {
  return Filter->IsRunVisible(ARunIndex);
}

bool TdxSpellCheckerWordIterator::MoveToNextRun(TdxDocumentModelPosition& APos, int32_t ARunStartPos) const {
  const TdxTextRunCollection& runs = *PieceTable()->Runs();
  if (APos.RunIndex() + 1 >= runs.Count()) return false;
  APos.SetRunIndex(APos.RunIndex() + 1);
  APos.SetParagraphIndex(runs.GetItem(APos.RunIndex())->Paragraph()->Index());
  APos.SetRunStartLogPosition(ARunStartPos);
  return true;
}

void TdxSpellCheckerWordIterator::MoveToPrevRun(TdxDocumentModelPosition& APos, int32_t ARunEndPos) const {
  const TdxTextRunBase& run = *PieceTable()->Runs()->GetItem(APos.RunIndex() - 1);
  APos.SetRunIndex(APos.RunIndex() - 1);
  APos.SetParagraphIndex(run.Paragraph()->Index());
  APos.SetRunStartLogPosition(ARunEndPos - run.Length() + 1);
}

void TdxSpellCheckerWordIterator::MoveToNextChar(TdxDocumentModelPosition& APos) {
  if (IsEndOfDocument(APos)) return;
  const TdxTextRunCollection& runs = *PieceTable()->Runs();
  APos.SetLogPosition(APos.LogPosition() + 1);
  if (APos.LogPosition() <= APos.GetRunEndLogPosition()) return;
  while (MoveToNextRun(APos, APos.LogPosition())) {
    // The last run (the final paragraph mark) is taken whether visible or not.
    if (APos.RunIndex() == runs.Count() - 1 || IsRunVisible(APos.RunIndex())) return;
    APos.SetLogPosition(APos.LogPosition() + runs.GetItem(APos.RunIndex())->Length());
  }
}

void TdxSpellCheckerWordIterator::MoveToPrevChar(TdxDocumentModelPosition& APos) {
  // The document start has no character before it, even when its run is hidden.
  if (IsStartOfDocument(APos)) return;
  APos.SetLogPosition(APos.LogPosition() - 1);
  if (APos.LogPosition() >= APos.RunStartLogPosition()) return;
  MoveToPrevRun(APos, APos.LogPosition());
  while (APos.RunIndex() > 0 && !IsRunVisible(APos.RunIndex())) {
    APos.SetLogPosition(APos.RunStartLogPosition() - 1);
    MoveToPrevRun(APos, APos.LogPosition());
  }
}

void TdxSpellCheckerWordIterator::SkipInvisibleForward(TdxDocumentModelPosition& APos) {
  if (!IsRunVisible(APos.RunIndex())) MoveToNextChar(APos);
}

void TdxSpellCheckerWordIterator::SkipInvisibleBackward(TdxDocumentModelPosition& APos) {
  if (!IsRunVisible(APos.RunIndex())) MoveToPrevChar(APos);
}

void TdxSpellCheckerWordIterator::SkipForward(TdxDocumentModelPosition& APos,
                                              const TdxCharPredicate& APredicate) {
  while (!IsEndOfDocument(APos) && APredicate(GetCharacter(APos))) MoveToNextChar(APos);
}

void TdxSpellCheckerWordIterator::SkipBackward(TdxDocumentModelPosition& APos,
                                               const TdxCharPredicate& APredicate) {
  while (!IsStartOfDocument(APos) && APredicate(GetCharacter(APos))) MoveToPrevChar(APos);
}

void TdxSpellCheckerWordIterator::MoveToWordEndCore(TdxDocumentModelPosition& APos, bool AWordWithDots) {
  for (;;) {
    SkipForward(APos, IsLetterOrDigit);
    const Char c = GetCharacter(APos);
    if (IsWordsSeparators(c) || IsEndOfDocument(APos)) return;
    TdxDocumentModelPosition next = APos;
    MoveToNextChar(next);
    if (!IsLetterOrDigit(GetCharacter(next))) {
      // A word that already holds a dot takes its final dot too.
      if (AWordWithDots && c == u'.' && !IsEndOfDocument(next)) APos = next;
      return;
    }
    APos = next;
    AWordWithDots = AWordWithDots || c == u'.';
  }
}

void TdxSpellCheckerWordIterator::MoveToWordStartCore(TdxDocumentModelPosition& APos) {
  for (;;) {
    SkipBackward(APos, IsLetterOrDigit);
    if (IsWordsSeparators(GetCharacter(APos))) {
      MoveToNextChar(APos);
      return;
    }
    if (IsStartOfDocument(APos)) return;
    TdxDocumentModelPosition previous = APos;
    MoveToPrevChar(previous);
    if (!IsLetterOrDigit(GetCharacter(previous))) {
      MoveToNextChar(APos);
      return;
    }
    APos = previous;
  }
}

TdxDocumentModelPosition TdxSpellCheckerWordIterator::MoveToWordStart(const TdxDocumentModelPosition& APos,
                                                                      bool ASkipNotLetterOrDigitChar) {
  TdxDocumentModelPosition result = APos;
  SkipInvisibleBackward(result);
  if (!IsLetterOrDigit(GetCharacter(result))) {
    if (!ASkipNotLetterOrDigitChar) return result;
    SkipBackward(result, IsNotLetterOrDigit);
  }
  MoveToWordStartCore(result);
  return result;
}

TdxDocumentModelPosition TdxSpellCheckerWordIterator::MoveToWordEnd(const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  SkipInvisibleForward(result);
  if (!IsEndOfDocument(result)) MoveToWordEndCore(result, false);
  return result;
}

void TdxSpellCheckerWordIterator::MoveToNextWordEnd(TdxDocumentModelPosition& APos) {
  SkipInvisibleForward(APos);
  if (IsEndOfDocument(APos)) return;
  if (!IsLetterOrDigit(GetCharacter(APos))) SkipForward(APos, IsNotLetterOrDigit);
  SkipForward(APos, IsNotWordsSeparators);
  SkipForward(APos, IsNotLetterOrDigit);
  MoveToWordEndCore(APos, false);
}

void TdxSpellCheckerWordIterator::MoveToPrevWordStart(TdxDocumentModelPosition& APos) {
  SkipInvisibleBackward(APos);
  if (IsStartOfDocument(APos)) return;
  if (!IsLetterOrDigit(GetCharacter(APos))) SkipBackward(APos, IsNotLetterOrDigit);
  SkipBackward(APos, IsNotWordsSeparators);
  SkipBackward(APos, IsNotLetterOrDigit);
  MoveToWordStartCore(APos);
}

void TdxSpellCheckerWordIterator::MoveForwardCore(TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition next = APos;
  SkipInvisibleForward(next);
  if (!IsLetterOrDigit(GetCharacter(next))) SkipForward(next, IsNotLetterOrDigit);
  if (IsEndOfDocument(next)) return;
  APos = next;
  MoveToWordEndCore(APos, false);
}

void TdxSpellCheckerWordIterator::MoveBackCore(TdxDocumentModelPosition& APos) {
  SkipInvisibleBackward(APos);
  if (!IsLetterOrDigit(GetCharacter(APos))) SkipBackward(APos, IsNotLetterOrDigit);
  SkipBackward(APos, IsNotWordsSeparators);
  SkipBackward(APos, IsNotLetterOrDigit);
  if (IsStartOfDocument(APos)) return;
  MoveToWordStartCore(APos);
  MoveToWordEndCore(APos, false);
}
