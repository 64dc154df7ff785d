/*
 * Finds words and sentence bounds in one string for the check modes. GetNextWord turns the
 * caller's position into a 1-based index, lets SearchWord skip to the next word, and turns the
 * result back into 0-based offsets with an exclusive finish. The other bounds come from plain
 * walks over white space or sentence delimiters. What ends a word depends on two delimiter sets,
 * one for ordinary words and one for addresses, and on the meaningful characters set from outside.
 */
#include "richedit/spelling/SpellCheckerTextController.h"

#include <algorithm>

#include "platform/text/CharClass.h"
#include "richedit/spelling/SpellCheckerRules.h"

namespace {

// A null position means the start of the text. The sum is done in 64 bits, so adding 1 can't
// overflow.
int64_t IndexOfPosition(const TdxSpellCheckerPositionPtr& APosition) {
  return APosition ? static_cast<int64_t>(APosition->ToInteger()) + 1 : 1;
}

// A plain space doesn't end a sentence, but a tab or a line break does.
bool IsSentenceDelimiter(Char AChar) {
  return AChar == u'.' || (AChar != u' ' && IsSpellingWhiteSpace(AChar));
}

}  // namespace

// Up to 0xFF just the listed codes count; above that the platform's separator test decides.
bool IsSpellingWhiteSpace(Char AChar) {
  switch (AChar) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
      return true;
    default:
      return AChar > 0xFF && platform::text::IsSeparator(AChar);
  }
}

// The zero is added as a string of its own because a literal would end at it. It has to be in both
// sets, as At returns zero outside the text and the scans must stop there.
TdxSpellCheckerTextController::TdxSpellCheckerTextController(const String& AText)
    : TdxSpellCheckCustomSimpleTextController(AText),
      FDelimiters(String(1, u'\0') + u"\t\n\v\r .,<>=!?:;\"()[]{}+|-/\\\u201C\u201D"),
      FUrlDelimiters(String(1, u'\0') + u"\t\n\v\r ,<>!;()[]{}|") {}

Char TdxSpellCheckerTextController::At(int64_t AIndex) const {
  if (AIndex < 1 || AIndex > static_cast<int64_t>(Text().size())) return 0;
  return Text()[static_cast<size_t>(AIndex - 1)];
}

bool TdxSpellCheckerTextController::IsWordChar(Char AChar) const {
  return IsLetterOrDigitChar(AChar) || IsMeaningful(AChar);
}

// Here p is the start of the candidate, q its moving end and n its length. With "(abc) d" from
// index 1, the bracket is skipped and p is 2; the run ends at the space, index 6; q then backs
// over the space and the bracket to 4, and the last scan gives n = 3.
void TdxSpellCheckerTextController::SearchWord(int64_t AIndex, int64_t& AWordStart, int64_t& ALength) const {
  const int64_t e = SpellingAreaFinish();
  int64_t p = AIndex;
  int64_t n = 0;
  String skipped;
  while (true) {
    const int64_t roundStart = p;
    if (p <= e && IsSpellingWhiteSpace(At(p))) {
      while (p < e && IsSpellingWhiteSpace(At(p))) skipped.push_back(At(p++));
    } else {
      while (p <= e && !IsWordChar(At(p))) skipped.push_back(At(p++));
    }
    int64_t q = p;
    while (q <= e && !IsSpellingWhiteSpace(At(q))) ++q;
    const int64_t runEnd = q;
    n = q - p;
    String candidate;
    bool address = false;
    if (n > 0) {
      // Leading delimiters; a meaningful one stays when a word character follows it. The walk
      // may pass the run's end, so the count can go below zero (the run end is kept apart).
      while (p <= e && IsDelimiter(At(p))) {
        // With "-" set as meaningful, "-abc" keeps its first character because a letter follows.
        if (n > 1 && IsMeaningful(At(p)) && (p >= q || IsWordChar(At(p + 1)))) break;
        skipped.push_back(At(p));
        ++p;
        --n;
      }
      while (q >= p && IsDelimiter(At(q)) && !IsMeaningful(At(q))) --q;
      if (q >= p) candidate = Text().substr(static_cast<size_t>(p - 1), static_cast<size_t>(q - p + 1));
      address = !candidate.empty() && (IsUrl(candidate) || IsEmail(candidate));
      // An address is trimmed by the narrower set, so dots, colons and slashes inside it don't
      // split it.
      if (address) {
        while (q >= p && IsUrlDelimiter(At(q))) --q;
        n = q - p + 1;
        candidate = n > 0 ? Text().substr(static_cast<size_t>(p - 1), static_cast<size_t>(n)) : String();
      } else {
        bool onlyDelimiters = true;
        for (Char c : candidate) onlyDelimiters = onlyDelimiters && IsDelimiter(c);
        if (!onlyDelimiters) {
          // Scans again from the front, since the run may hold several words: "red/blue" gives
          // "red" here.
          q = p;
          while (q <= p + n && (!IsDelimiter(At(q)) || IsMeaningful(At(q)))) ++q;
          n = q - p;
          candidate = Text().substr(static_cast<size_t>(p - 1), static_cast<size_t>(n));
        } else {
          candidate.clear();
        }
      }
    }
    // A run that reaches the end of the area ends the search with whatever n holds, zero or less
    // included; GetNextWord takes that as no word.
    if (q >= e) break;
    if (address && (skipped.empty() || IsSpellingWhiteSpace(skipped.back()))) break;
    if (candidate.empty() || n <= 0) {
      // Only delimiters: go on after the run, and always forward.
      skipped += candidate;
      p = std::max(runEnd, roundStart + 1);
      n = 0;
      continue;
    }
    break;
  }
  AWordStart = p;
  ALength = n;
}

bool TdxSpellCheckerTextController::GetNextWord(TdxSpellCheckerPositionPtr& AStart,
                                                TdxSpellCheckerPositionPtr& AFinish) {
  const int64_t s = IndexOfPosition(AStart);
  const int64_t f = IndexOfPosition(AFinish);
  // On failure the caller's positions are left as they were.
  if (s < 1 || f < s || s < SpellingAreaStart() || s > SpellingAreaFinish()) return false;
  int64_t p = 0;
  int64_t n = 0;
  SearchWord(s, p, n);
  if (n <= 0) return false;
  AStart = MakePosition(static_cast<int32_t>(p - 1));
  AFinish = MakePosition(static_cast<int32_t>(p + n - 1));
  return true;
}

// Walks until it stands on white space or the next step would leave the area. From offset 0 of "ab
// cd" with a step of 1 it stops at offset 2, the space.
TdxSpellCheckerPositionPtr TdxSpellCheckerTextController::WordBound(const TdxSpellCheckerPositionPtr& APos,
                                                                    int32_t AStep) const {
  int64_t i = IndexOfPosition(APos);
  const int64_t s = SpellingAreaStart();
  const int64_t e = SpellingAreaFinish();
  while (i + AStep >= s && i + AStep <= e && !IsSpellingWhiteSpace(At(i))) i += AStep;
  return MakePosition(static_cast<int32_t>(i - 1));
}

TdxSpellCheckerPositionPtr TdxSpellCheckerTextController::GetWordStartPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  return WordBound(APos, -1);
}

TdxSpellCheckerPositionPtr TdxSpellCheckerTextController::GetWordFinishPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  return WordBound(APos, 1);
}

// Goes back to the nearest delimiter, then forward over delimiters and spaces. In "A b. C d",
// offset 7 leads back to the full stop and then on to offset 5, the "C". When the walk back
// reaches the first character, the result is 0.
TdxSpellCheckerPositionPtr TdxSpellCheckerTextController::GetSentenceStartPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  int64_t i = std::min<int64_t>(IndexOfPosition(APos), static_cast<int64_t>(Text().size()) + 1);
  while (i > 1 && !IsSentenceDelimiter(At(i))) --i;
  while (i > 1 && i <= static_cast<int64_t>(Text().size()) && (IsSentenceDelimiter(At(i)) || At(i) == u' '))
    ++i;
  return MakePosition(static_cast<int32_t>(i - 1));
}

TdxSpellCheckerPositionPtr TdxSpellCheckerTextController::GetSentenceFinishPosition(
    const TdxSpellCheckerPositionPtr& APos) {
  int64_t i = std::max<int64_t>(IndexOfPosition(APos), 1);
  const auto length = static_cast<int64_t>(Text().size());
  while (i < length && !IsSentenceDelimiter(At(i))) ++i;
  // The 1-based index of the delimiter is also the 0-based offset just after it: "A b. C d" from
  // offset 0 gives 4. An empty text gives 0.
  return MakePosition(static_cast<int32_t>(std::min(i, length)));
}
