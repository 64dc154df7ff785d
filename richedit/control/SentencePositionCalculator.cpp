/*
 * Finds where a sentence starts and ends by walking a document position through the text with a
 * borrowed word iterator. Both directions first look for a candidate boundary, then hand the
 * nearest letters or digits on its two sides to ProcessPunctuation, which decides whether a
 * sentence really breaks between them. An answer that lands on a letter means no break was found,
 * and the walk goes on from there. The Find helpers work on copies of the position and report "no
 * match" with a null position, so their results must be tested with IsValidPosition before use.
 */
#include "richedit/control/SentencePositionCalculator.h"

#include <string_view>

#include "platform/text/CharClass.h"

namespace {

constexpr std::u16string_view SimpleSentenceSeparators = u".!?";
// The paragraph mark, section mark, page break, column break, line break, the tab-free break
// characters and the inline object character of the document model.
constexpr std::u16string_view SpecialSentenceSeparators = u"\u000D\u000E\u000C\u001D\u000B\u0008\uFFFC";

}  // namespace

bool TdxSentencePositionCalculator::IsSimpleSentenceSeparator(Char AChar) {
  return AChar != 0 && SimpleSentenceSeparators.find(AChar) != std::u16string_view::npos;
}

bool TdxSentencePositionCalculator::IsSpecialSentenceSeparator(Char AChar) {
  return AChar != 0 && SpecialSentenceSeparators.find(AChar) != std::u16string_view::npos;
}

// Matches what may stand between words inside a sentence, such as spaces, commas and quotes. Used
// as a skip condition, it halts a walk at the next word and also at a separator, so no boundary is
// jumped over.
bool TdxSentencePositionCalculator::IsNotWordSymbolAndNotSentenceSeparator(Char AChar) {
  return TdxSpellCheckerWordIterator::IsNotLetterOrDigit(AChar) && !IsSentenceSeparator(AChar);
}

bool TdxSentencePositionCalculator::IsUpperCase(Char AChar) {
  if (AChar <= 0x7F) return AChar >= u'A' && AChar <= u'Z';
  return platform::text::IsUpper(AChar);
}

bool TdxSentencePositionCalculator::IsLetter(Char AChar) const { return platform::text::IsLetter(AChar); }

TdxDocumentModelPosition TdxSentencePositionCalculator::FindLetterOrDigitPosition(
    const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  FWordIterator->SkipForward(result, TdxSpellCheckerWordIterator::IsNotLetterOrDigit);
  return result;
}

// Gives the last letter or digit before APos.
TdxDocumentModelPosition TdxSentencePositionCalculator::FindPrevLetterOrDigitPosition(
    const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  // A position on a letter would stop the backward skip at once. Stepping off it first makes the
  // start of "Two" in "One. Two" (5) lead to the "e" at 2.
  if (IsLetter(GetCharacter(result))) FWordIterator->MoveToPrevChar(result);
  FWordIterator->SkipBackward(result, TdxSpellCheckerWordIterator::IsNotLetterOrDigit);
  return result;
}

// The caller must rule out the document start first, as FindAbbreviation does, because there is no
// previous character there.
bool TdxSentencePositionCalculator::PrevCharIsLetter(const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition previous = APos;
  FWordIterator->MoveToPrevChar(previous);
  return IsLetter(GetCharacter(previous));
}

bool TdxSentencePositionCalculator::NextCharIsDot(const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition next = APos;
  FWordIterator->MoveToNextChar(next);
  return IsDot(GetCharacter(next));
}

// Moves APos past the dots on success and leaves it untouched on failure, which lets callers try
// other rules from the same place.
bool TdxSentencePositionCalculator::SkipThreeDots(TdxDocumentModelPosition& APos) {
  if (!IsDot(GetCharacter(APos))) return false;
  TdxDocumentModelPosition position = APos;
  for (int32_t i = 0; i < 2; ++i) {
    FWordIterator->MoveToNextChar(position);
    // Dots cut short by the document end count as a full run.
    if (IsEndOfDocument(position)) break;
    if (!IsDot(GetCharacter(position))) return false;
  }
  FWordIterator->MoveToNextChar(position);
  APos = position;
  return true;
}

// The result is the space behind the dots, not the dots themselves. Four dots in a row do not
// match, since the character after the third is another dot.
TdxDocumentModelPosition TdxSentencePositionCalculator::FindThreeDotsWithSpace(
    const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition position = APos;
  if (SkipThreeDots(position) && IsSpace(GetCharacter(position))) return position;
  return TdxDocumentModelPosition::Null();
}

TdxDocumentModelPosition TdxSentencePositionCalculator::FindSentenceSeparatorAfterThreeDotsWithSpace(
    const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition position = APos;
  FWordIterator->SkipForward(position, IsSpace);
  if (IsSentenceSeparator(GetCharacter(position))) return position;
  return TdxDocumentModelPosition::Null();
}

// Catches a quote or dash that follows the dots and their spaces, so that ProcessPunctuation can
// carry on from it.
TdxDocumentModelPosition TdxSentencePositionCalculator::FindPunctuationAfterThreeDotsWithSpace(
    const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition position = APos;
  FWordIterator->SkipForward(position, IsSpace);
  if (IsNotWordSymbolAndNotSentenceSeparator(GetCharacter(position))) return position;
  return TdxDocumentModelPosition::Null();
}

// Returns the space after the mark, which is the position just behind the sentence. In "?! " the
// question mark does not match but the exclamation mark does.
TdxDocumentModelPosition TdxSentencePositionCalculator::FindSentenceSeparatorWithSpace(
    const TdxDocumentModelPosition& APos) {
  if (!IsSimpleSentenceSeparator(GetCharacter(APos))) return TdxDocumentModelPosition::Null();
  TdxDocumentModelPosition next = APos;
  FWordIterator->MoveToNextChar(next);
  if (IsSpace(GetCharacter(next))) return next;
  return TdxDocumentModelPosition::Null();
}

TdxDocumentModelPosition TdxSentencePositionCalculator::FindAbbreviation(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AFinish) {
  // An abbreviation is one letter with no letter before it and a dot right after it. In "J. Smith"
  // the result is the "S" at 3, a letter, so the callers walk on.
  if (!IsLetter(GetCharacter(AStart)) || (!IsStartOfDocument(AStart) && PrevCharIsLetter(AStart)) ||
      !NextCharIsDot(AStart))
    return TdxDocumentModelPosition::Null();
  TdxDocumentModelPosition position = AStart;
  // A paragraph mark or break between the letter and the next word ends the sentence after all, so
  // the abbreviation is dropped.
  while (position.LogPosition() < AFinish.LogPosition() && !IsEndOfDocument(position)) {
    FWordIterator->MoveToNextChar(position);
    if (IsSpecialSentenceSeparator(GetCharacter(position))) return TdxDocumentModelPosition::Null();
  }
  return AFinish;
}

// AStart is the last letter or digit before the candidate and AFinish the first one after it.
// Returns the place where the sentence ends between them, or AFinish when it does not end there.
TdxDocumentModelPosition TdxSentencePositionCalculator::ProcessPunctuation(
    const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AFinish) {
  if (TdxDocumentModelPosition abbreviation = FindAbbreviation(AStart, AFinish);
      abbreviation.IsValidPosition())
    return abbreviation;
  TdxDocumentModelPosition position = AStart;
  const bool finishIsUpper = IsUpperCase(GetCharacter(AFinish));
  for (;;) {
    if (position.LogPosition() > AFinish.LogPosition() || IsEndOfDocument(position)) return AFinish;
    const Char c = GetCharacter(position);
    if (IsSpecialSentenceSeparator(c)) return position;
    if (!IsSimpleSentenceSeparator(c)) {
      FWordIterator->MoveToNextChar(position);
      continue;
    }
    // Three dots are tried before a single mark because they need more than a space behind them: a
    // separator, or a capital at AFinish. "Wait... Maybe" ends at the space at 7, "Wait... maybe"
    // does not end.
    if (TdxDocumentModelPosition dots = FindThreeDotsWithSpace(position); dots.IsValidPosition()) {
      if (TdxDocumentModelPosition separator = FindSentenceSeparatorAfterThreeDotsWithSpace(dots);
          separator.IsValidPosition())
        return separator;
      if (TdxDocumentModelPosition punctuation = FindPunctuationAfterThreeDotsWithSpace(dots);
          punctuation.IsValidPosition()) {
        // Going on from the punctuation bypasses the capital test below for these dots.
        position = punctuation;
        continue;
      }
      if (finishIsUpper) return dots;
    }
    if (TdxDocumentModelPosition separator = FindSentenceSeparatorWithSpace(position);
        separator.IsValidPosition())
      return separator;
    const int32_t before = position.LogPosition();
    // The dots are passed as one unit. Taken singly, the last dot of "Wait... maybe" has a space
    // behind it and would end the sentence.
    if (SkipThreeDots(position) && position.LogPosition() != before) continue;
    FWordIterator->MoveToNextChar(position);
    // The document end stops the walk above; a move that cannot advance ends it here.
    if (position.LogPosition() == before) return AFinish;
  }
}

// Goes from word end to word end until it meets a separator or the document end. The result is a
// candidate, still to be judged by ProcessPunctuation.
TdxDocumentModelPosition TdxSentencePositionCalculator::GetSentenceEndPositionCore(
    const TdxDocumentModelPosition& APos) {
  if (IsEndOfDocument(APos)) return APos;
  TdxDocumentModelPosition result = FWordIterator->MoveToWordEnd(APos);
  while (!IsEndOfDocument(result) && !IsSentenceSeparator(GetCharacter(result))) {
    const int32_t before = result.LogPosition();
    FWordIterator->SkipForward(result, IsNotWordSymbolAndNotSentenceSeparator);
    result = FWordIterator->MoveToWordEnd(result);
    if (result.LogPosition() == before) FWordIterator->MoveToNextChar(result);  // never stand still
  }
  return result;
}

TdxDocumentModelPosition TdxSentencePositionCalculator::GetSentenceEndPosition(
    const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  for (;;) {
    if (IsEndOfDocument(result)) return result;
    const int32_t before = result.LogPosition();
    result = GetSentenceEndPositionCore(result);
    const TdxDocumentModelPosition start = FindPrevLetterOrDigitPosition(result);
    const TdxDocumentModelPosition finish = FindLetterOrDigitPosition(result);
    result = ProcessPunctuation(start, finish);
    // A letter here is the next word, so the mark was no sentence end and the search resumes from
    // that word.
    if (!IsLetter(GetCharacter(result))) break;
    // A walk that comes back to where it began would repeat itself for ever.
    if (result.LogPosition() <= before) break;
  }
  // The end found may be a mark itself, as in "Wait... !", and the sentence includes it and those
  // directly after it.
  FWordIterator->SkipForward(result, IsSimpleSentenceSeparator);
  return result;
}

// Expects a word start and returns null if another word, not a separator, comes before it. In One.
// "Two" the search from the "T" at 6 goes back to the dot at 3, then forward to the quote at 5,
// which belongs to the new sentence.
TdxDocumentModelPosition TdxSentencePositionCalculator::FindSentenceStart(
    const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  FWordIterator->MoveToPrevChar(result);
  FWordIterator->SkipBackward(result, IsNotWordSymbolAndNotSentenceSeparator);
  if (!IsSentenceSeparator(GetCharacter(result))) return TdxDocumentModelPosition::Null();
  FWordIterator->SkipForward(result, [](Char c) { return IsSentenceSeparator(c) || IsSpace(c); });
  return result;
}

TdxDocumentModelPosition TdxSentencePositionCalculator::GetSentenceStartPositionCore(
    const TdxDocumentModelPosition& APos) {
  if (IsStartOfDocument(APos)) return APos;
  TdxDocumentModelPosition result = FWordIterator->MoveToWordStart(APos, true);
  while (!IsStartOfDocument(result)) {
    if (TdxDocumentModelPosition start = FindSentenceStart(result); start.IsValidPosition()) return start;
    const int32_t before = result.LogPosition();
    // Without this step the word iterator would find the start of the same word again.
    FWordIterator->MoveToPrevChar(result);
    result = FWordIterator->MoveToWordStart(result, true);
    if (result.LogPosition() >= before) FWordIterator->MoveToPrevChar(result);  // never stand still
  }
  return result;
}

TdxDocumentModelPosition TdxSentencePositionCalculator::GetSentenceStartPosition(
    const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  while (!IsStartOfDocument(result)) {
    const int32_t before = result.LogPosition();
    result = GetSentenceStartPositionCore(result);
    if (IsStartOfDocument(result)) break;
    const TdxDocumentModelPosition start = FindPrevLetterOrDigitPosition(result);
    const TdxDocumentModelPosition finish = FindLetterOrDigitPosition(result);
    // The candidate is judged by the same rules as a sentence end, so both directions agree on
    // where sentences meet.
    if (!IsLetter(GetCharacter(ProcessPunctuation(start, finish)))) break;
    // The same guard as at the end: a start that does not move back ends the walk.
    if (start.LogPosition() >= before) break;
    // The boundary was refused, as after "J." in "Mr J. Smith", so the walk continues from the
    // last letter before it.
    result = start;
  }
  return result;
}
