/*
 * Steps through the matches of a text or a regular expression inside a document range and replaces
 * the current one. The text search keeps a pair of bounds that the forward and backward classes
 * narrow in their own way: FindNext updates them, searches, stores the match and moves one bound
 * past it. The regular-expression search keeps no bounds and works out its next start from the
 * range of the last match. Match and group objects turn offsets in the searched text into document
 * positions. Replace acts on the current match, so a successful FindNext has to come first.
 */
#include "richedit/api/NativeSearchResults.h"

#include <algorithm>
#include <limits>

#include "richedit/api/ApiErrors.h"
#include "richedit/commands/SearchMatchers.h"
#include "richedit/model/document/PieceTable.h"

// Text searches

TdxNativeSearchResultBase::TdxNativeSearchResultBase(std::shared_ptr<TdxNativeSubDocument> ADocument,
                                                     TdxDocumentRangePtr ARange, TdxSearchOptions AOptions,
                                                     String AFindText, bool AForward)
    : FDocument(std::move(ADocument)),
      FRange(std::move(ARange)),
      FOptions(AOptions),
      FFindText(std::move(AFindText)),
      FTextSearch(std::make_unique<TdxTextSearchByStringStrategy>(FDocument->PieceTable(), AForward)) {
  // During construction this runs the base version of Reset; neither derived class overrides it.
  Reset();
}

TdxNativeSearchResultBase::~TdxNativeSearchResultBase() = default;

int32_t TdxNativeSearchResultBase::DocumentEnd() const {
  return FDocument->PieceTable()->DocumentEndLogPosition();
}

// Opens the bounds as wide as they go; the next FindNext narrows them to the range, so the search
// starts over from its first end.
void TdxNativeSearchResultBase::Reset() {
  FCurrentResult.reset();
  FStartPosition = 0;
  FEndPosition = std::numeric_limits<int32_t>::max();
}

bool TdxNativeSearchResultBase::FindNext() {
  FDocument->CheckValid();
  // The bounds are worked out again before each search because edits between two calls can move
  // the range and the document end.
  UpdateBounds();
  // The bounds cross once the range is used up. Whenever the search fails, FCurrentResult keeps
  // the previous match.
  if (FEndPosition < FStartPosition || FFindText.empty()) return false;
  const std::unique_ptr<TdxSearchResult> result =
      FTextSearch->Match(FFindText, FOptions, FStartPosition, FEndPosition);
  if (!result || !result->Success()) return false;
  const int32_t start = result->Value()->NormalizedStart().LogPosition();
  const int32_t end = result->Value()->NormalizedEnd().LogPosition();
  FCurrentResult = FDocument->CreateRange(start, end - start);
  MoveAfterMatch(start, end);
  return true;
}

void TdxNativeSearchResultBase::Replace(const String& AReplaceWith) {
  if (!FCurrentResult || FCurrentResult->Length() == 0) return;
  MoveAfterReplace(FDocument->Replace(*FCurrentResult, AReplaceWith));
}

// The start only moves up, which keeps the progress made so far, while the end is read afresh from
// the range and the document.
void TdxNativeSearchResultForward::UpdateBounds() {
  FStartPosition = std::max(FStartPosition, FRange->NormalizedStart()->ToInt());
  FEndPosition = std::min(FRange->NormalizedEnd()->ToInt(), DocumentEnd());
}

// A match from 10 to 13 sets the start to 11, so a match that begins inside it can still be found.
void TdxNativeSearchResultForward::MoveAfterMatch(int32_t AStart, int32_t) { FStartPosition = AStart + 1; }

void TdxNativeSearchResultForward::MoveAfterReplace(int32_t ADelta) { FStartPosition += ADelta; }

// The mirror image of the forward search: the end only moves down and holds the progress, and the
// start is read afresh.
void TdxNativeSearchResultBackward::UpdateBounds() {
  FStartPosition = FRange->NormalizedStart()->ToInt();
  FEndPosition = std::min({FEndPosition, FRange->NormalizedEnd()->ToInt(), DocumentEnd()});
}

// A match from 10 to 13 leaves 12 as the end for the next search.
void TdxNativeSearchResultBackward::MoveAfterMatch(int32_t, int32_t AEnd) { FEndPosition = AEnd - 1; }

// Text in front of the match does not move when the match is replaced, so the length change is not
// needed. With a replacement that begins at 10 the end becomes 9, which keeps the new text out of
// later searches.
void TdxNativeSearchResultBackward::MoveAfterReplace(int32_t) {
  FEndPosition = FCurrentResult->NormalizedStart()->ToInt() - 1;
}

// Groups and matches

TdxDocumentRangePtr TdxNativeGroup::GetRange() const {
  if (!FRange) FRange = FDocument->CreateRange(FPosition, Length());
  return FRange;
}

// Takes over the search result, because the value, the groups and the replacement are all read
// from its match and input later on.
TdxNativeMatch::TdxNativeMatch(std::shared_ptr<TdxNativeSubDocument> ADocument, int32_t AStart, int32_t AEnd,
                               std::unique_ptr<TdxBufferedRegexSearchResult> AResult)
    : FDocument(std::move(ADocument)), FStart(AStart), FEnd(AEnd), FResult(std::move(AResult)) {}

TdxNativeMatch::~TdxNativeMatch() = default;

String TdxNativeMatch::Value() const { return FResult->Match().Value(FResult->Input()); }

int32_t TdxNativeMatch::Length() const { return FResult->Match().Length(); }

TdxDocumentRangePtr TdxNativeMatch::GetRange() const {
  // Over the log positions the match spans: hidden text inside it belongs to the range too.
  if (!FRange) FRange = FDocument->CreateRange(FStart, FEnd - FStart);
  return FRange;
}

int32_t TdxNativeMatch::GroupCount() const { return FResult->Match().GroupCount(); }

// Walks the document from the start of the search window, since hidden text makes positions run
// ahead of character counts. With the window at 20 and hidden text at 21 and 22, index 0 is
// position 20, index 1 is 23 and index 3 is 25.
int32_t TdxNativeMatch::CalculateLogPosition(int32_t AIndex) const {
  TdxPieceTable* pieceTable = FDocument->PieceTable();
  const int32_t offset = FResult->Offset().LogPosition();
  if (AIndex <= 0) return offset;
  TdxBufferedDocumentCharacterIteratorForward iterator(pieceTable, offset,
                                                       pieceTable->DocumentEndLogPosition());
  // One more than the index, because the character at AIndex itself has to be in the buffer.
  iterator.AppendBuffer(AIndex + 1);
  if (iterator.IsCharacterExist(AIndex)) return iterator.LogPositionOf(AIndex);
  // Reached when the text ends before the index, as for an empty group at the very end. With 5
  // characters buffered, index 5 gives the iterator's current position.
  return iterator.CurrentPosition() + std::max(0, AIndex - iterator.BufferLength());
}

std::shared_ptr<TdxNativeGroup> TdxNativeMatch::Groups(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= GroupCount()) RaiseApiListIndexOutOfBounds(AIndex);
  const platform::text::RegexGroup& group = FResult->Match().Group(AIndex);
  // The group's index counts characters of the searched input and has to be converted; a group
  // that took no part has no usable index.
  const int32_t position = group.Success() ? CalculateLogPosition(group.Index) : FStart;
  return std::make_shared<TdxNativeGroup>(FDocument, position,
                                          FResult->Match().Value(FResult->Input(), AIndex));
}

String TdxNativeMatch::Result(const String& AReplacement) const {
  return FResult->RegEx()->Expand(FResult->Match(), FResult->Input(), AReplacement);
}

// Regular-expression searches

TdxNativeRegexSearchResult::TdxNativeRegexSearchResult(std::shared_ptr<TdxNativeSubDocument> ADocument,
                                                       int32_t AMaxGuaranteedSearchResultLength,
                                                       TdxDocumentRangePtr ARange,
                                                       std::shared_ptr<const platform::text::Regex> ARegex)
    : FDocument(std::move(ADocument)),
      FRange(std::move(ARange)),
      FRegex(std::move(ARegex)),
      FSearcher(std::make_unique<TdxBufferedRegexSearchForward>(
          FDocument->PieceTable(), std::max(1, AMaxGuaranteedSearchResultLength), FRegex)) {}

TdxNativeRegexSearchResult::~TdxNativeRegexSearchResult() = default;

std::shared_ptr<TdxNativeMatch> TdxNativeRegexSearchResult::FindFirst(int32_t AStart, int32_t AEnd) {
  const int32_t end = std::min(AEnd, FDocument->PieceTable()->DocumentEndLogPosition());
  // A window with equal ends is still searched; only crossed ends give up here.
  if (end < AStart) return nullptr;
  std::unique_ptr<TdxBufferedRegexSearchResult> result = FSearcher->Match(AStart, end);
  if (!result) return nullptr;
  // Read straight after Match, while the shared searcher still holds the bounds of this search.
  const auto [start, matchEnd] = FSearcher->MatchBounds();
  return std::make_shared<TdxNativeMatch>(FDocument, start, matchEnd, std::move(result));
}

// Returns false without touching FMatch, so after the last match CurrentResult still gives that
// match. Reset clears it and makes the next call start at the beginning of the range.
bool TdxNativeRegexSearchResult::FindNext() {
  FDocument->CheckValid();
  const int32_t rangeStart = FRange->NormalizedStart()->ToInt();
  const int32_t rangeEnd = FRange->NormalizedEnd()->ToInt();
  int32_t from = rangeStart;
  if (FMatch) {
    const TdxDocumentRangePtr current = FMatch->GetRange();
    // Taken from the range and not from the stored end, because the range follows the text through
    // a replacement.
    from = current->NormalizedEnd()->ToInt();
    // Judged by the match itself: a replacement by nothing leaves an empty range behind a match
    // that was not empty.
    if (FMatch->Length() == 0) {
      // An empty match would be found again where it is: the next search starts after the next
      // visible character.
      TdxPieceTable* pieceTable = FDocument->PieceTable();
      TdxBufferedDocumentCharacterIteratorForward iterator(pieceTable, from, rangeEnd);
      iterator.AppendBuffer(1);
      if (!iterator.IsCharacterExist(0)) return false;
      // After an empty match at 10 with hidden text at 10 and 11, the next visible character is at
      // 12 and the search goes on from 13.
      from = iterator.LogPositionOf(0) + 1;
    }
  }
  // Once there is a match, reaching the range end finishes the search, so a pattern that can match
  // nothing is not tried again at the end.
  if (from > rangeEnd || (from == rangeEnd && FMatch && rangeEnd > rangeStart)) return false;
  // An empty range has no matches, even for a pattern that matches empty text.
  if (rangeEnd == rangeStart) return false;
  std::shared_ptr<TdxNativeMatch> match = FindFirst(from, rangeEnd);
  if (!match) return false;
  FMatch = std::move(match);
  return true;
}

// The replacement is expanded against the match first, so group references in it take their text
// from the search input. FMatch stays current afterwards.
void TdxNativeRegexSearchResult::Replace(const String& AReplaceWith) {
  if (!FMatch) return;
  const String replacement = FMatch->Result(AReplaceWith);
  FDocument->Replace(*FMatch->GetRange(), replacement);
}
