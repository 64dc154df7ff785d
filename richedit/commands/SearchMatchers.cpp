#include "richedit/commands/SearchMatchers.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/text/Case.h"
#include "platform/text/CharClass.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/document/VisibleTextFilter.h"

namespace {

constexpr Char kObjectMark = 0xFFFC;
constexpr Char kFloatingObjectAnchorMark = 0x0008;
constexpr Char kObjectInRegexWindow = 0xFFFF;

Char RegexWindowCharacter(const TdxBufferedDocumentCharacterIterator& AIterator, int32_t AIndex) {
  return AIterator.IsObjectMark(AIndex) ? kObjectInRegexWindow : AIterator.GetCharacters(AIndex);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buffered character iterator

TdxBufferedDocumentCharacterIterator::TdxBufferedDocumentCharacterIterator(TdxPieceTable* APieceTable,
                                                                           int32_t AStartPosition,
                                                                           int32_t ALimit, bool AForward)
    : FPieceTable(APieceTable), FForward(AForward), FLimit(ALimit) {
  FLastRunIndex = FPieceTable->Runs()->Count() - 1;
  const int32_t docEnd = FPieceTable->DocumentEndLogPosition();
  const int32_t start = std::clamp(AStartPosition, 0, docEnd);
  FReadPosition = start;
  if (FForward) {
    const TdxDocumentModelPosition pos =
        TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, start);
    FReadRunIndex = pos.RunIndex();
    FReadRunStart = pos.RunStartLogPosition();
  } else if (start > 0) {
    const TdxDocumentModelPosition pos =
        TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, start - 1);
    FReadRunIndex = pos.RunIndex();
    FReadRunStart = pos.RunStartLogPosition();
  } else {
    FReadRunIndex = -1;
  }
}

int32_t TdxBufferedDocumentCharacterIterator::CurrentPosition() const {
  if (BufferLength() == 0) return FReadPosition;
  return FForward ? LogPositionOf(0) : LogPositionOf(0) + 1;
}

void TdxBufferedDocumentCharacterIterator::AppendBuffer(int32_t AMinLength) {
  if (AMinLength <= BufferLength()) return;
  if (!FBuffer.empty()) CompactBuffer();
  FillBuffer(AMinLength);
}

void TdxBufferedDocumentCharacterIterator::ShiftBuffer(int32_t ADelta) {
  if (ADelta <= BufferLength()) {
    FOffset += ADelta;
    return;
  }
  FPendingSkip += ADelta - BufferLength();
  FOffset = static_cast<int32_t>(FBuffer.size());
}

void TdxBufferedDocumentCharacterIterator::FillBuffer(int32_t AMinLength) {
  const TdxVisibleTextFilterBase* filter = FPieceTable->VisibleTextFilter();
  const TdxChunkedStringBuilder& text = FPieceTable->TextBuffer();
  if (FForward) {
    while (BufferLength() < AMinLength && FReadRunIndex < FLastRunIndex && FReadPosition < FLimit) {
      const TdxRunBase* run = FPieceTable->Runs()->GetItem(FReadRunIndex);
      const int32_t length = run->Length();
      const int32_t offset = FReadPosition - FReadRunStart;
      const int32_t take = std::min(length - offset, FLimit - FReadPosition);
      if (take > 0 && filter->IsRunVisible(FReadRunIndex)) {
        const int32_t skip = std::min(FPendingSkip, take);
        FPendingSkip -= skip;
        const int32_t count = take - skip;
        if (count > 0) {
          FSegments.push_back(
              {static_cast<int32_t>(FBuffer.size()), count, FReadPosition + skip, FReadRunIndex});
          FBuffer += text.ToString(run->StartIndex() + offset + skip, count);
        }
      }
      if (offset + take >= length) {
        FReadRunStart += length;
        ++FReadRunIndex;
        FReadPosition = FReadRunStart;
      } else {
        FReadPosition += take;
      }
    }
    return;
  }
  while (BufferLength() < AMinLength && FReadRunIndex >= 0 && FReadPosition > FLimit) {
    const TdxRunBase* run = FPieceTable->Runs()->GetItem(FReadRunIndex);
    const int32_t offset = FReadPosition - FReadRunStart;  // characters of the run before the read point
    const int32_t take = std::min(offset, FReadPosition - FLimit);
    if (take > 0 && FReadRunIndex < FLastRunIndex && filter->IsRunVisible(FReadRunIndex)) {
      const int32_t skip = std::min(FPendingSkip, take);
      FPendingSkip -= skip;
      const int32_t count = take - skip;
      if (count > 0) {
        String piece = text.ToString(run->StartIndex() + offset - take, count);
        std::reverse(piece.begin(), piece.end());
        FSegments.push_back(
            {static_cast<int32_t>(FBuffer.size()), count, FReadPosition - skip - 1, FReadRunIndex});
        FBuffer += piece;
      }
    }
    if (take >= offset) {
      FReadPosition = FReadRunStart;
      --FReadRunIndex;
      if (FReadRunIndex >= 0) FReadRunStart -= FPieceTable->Runs()->GetItem(FReadRunIndex)->Length();
    } else {
      FReadPosition -= take;
    }
  }
}

void TdxBufferedDocumentCharacterIterator::CompactBuffer() {
  if (FOffset == 0) return;
  FBuffer.erase(0, static_cast<size_t>(FOffset));
  std::vector<TSegment> kept;
  for (TSegment segment : FSegments) {
    const int32_t end = segment.BufferStart + segment.Length;
    if (end <= FOffset) continue;
    if (segment.BufferStart < FOffset) {
      const int32_t cut = FOffset - segment.BufferStart;
      segment.Length -= cut;
      segment.LogStart += FForward ? cut : -cut;
      segment.BufferStart = FOffset;
    }
    segment.BufferStart -= FOffset;
    kept.push_back(segment);
  }
  FSegments = std::move(kept);
  FOffset = 0;
}

const TdxBufferedDocumentCharacterIterator::TSegment& TdxBufferedDocumentCharacterIterator::SegmentOf(
    int32_t ABufferIndex) const {
  auto it = std::upper_bound(
      FSegments.begin(), FSegments.end(), ABufferIndex,
      [](int32_t AIndex, const TSegment& ASegment) { return AIndex < ASegment.BufferStart; });
  return *(it - 1);
}

int32_t TdxBufferedDocumentCharacterIterator::LogPositionOf(int32_t AIndex) const {
  const int32_t index = FOffset + AIndex;
  const TSegment& segment = SegmentOf(index);
  const int32_t delta = index - segment.BufferStart;
  return FForward ? segment.LogStart + delta : segment.LogStart - delta;
}

bool TdxBufferedDocumentCharacterIterator::Compare(Char ACh1, Char ACh2, bool AIgnoreCase) {
  if (ACh1 == ACh2) return true;
  return AIgnoreCase && platform::text::ToLower(ACh1) == platform::text::ToLower(ACh2);
}

bool TdxBufferedDocumentCharacterIterator::IsObjectMark(int32_t AIndex) const {
  const Char c = GetCharacters(AIndex);
  if (c != kObjectMark && c != kFloatingObjectAnchorMark) return false;
  const TdxRunBase* run = FPieceTable->Runs()->GetItem(SegmentOf(FOffset + AIndex).RunIndex);
  return dynamic_cast<const TdxTextRun*>(run) == nullptr;
}

bool TdxBufferedDocumentCharacterIterator::Compare(int32_t AOffset, Char ACh, bool AIgnoreCase) const {
  return Compare(GetCharacters(AOffset), ACh, AIgnoreCase) && !IsObjectMark(AOffset);
}

// ---------------------------------------------------------------------------------------------
// Turbo Boyer-Moore

TdxBMTextSearchBase::TdxBMTextSearchBase(TdxPieceTable* APieceTable, bool ACaseSensitive,
                                         const String& APattern, bool AForward)
    : FPieceTable(APieceTable),
      FOriginalPattern(APattern),
      FCaseSensitive(ACaseSensitive),
      FForward(AForward) {
  PrepareTables();
}

void TdxBMTextSearchBase::PrepareTables() {
  FPattern = FOriginalPattern;
  if (!FForward) std::reverse(FPattern.begin(), FPattern.end());
  const int32_t m = PatternLength();
  FBadCharacterShiftTable = std::make_unique<std::array<int32_t, 65536>>();
  FBadCharacterShiftTable->fill(m);
  auto applyBadCharacters = [&](const String& APattern) {
    for (int32_t i = 0; i + 1 < m; ++i)
      (*FBadCharacterShiftTable)[APattern[static_cast<size_t>(i)]] = m - 1 - i;
  };
  if (FCaseSensitive) {
    applyBadCharacters(FPattern);
  } else {
    String lower = FPattern;
    String upper = FPattern;
    for (Char& c : lower) c = platform::text::ToLower(c);
    for (Char& c : upper) c = platform::text::ToUpper(c);
    applyBadCharacters(lower);
    applyBadCharacters(upper);
    FPattern = lower;  // compared with both sides lower-cased
  }
  // Suffix lengths, then the good-suffix shifts, as published.
  std::vector<int32_t> suffix(static_cast<size_t>(m), 0);
  if (m > 0) {
    suffix[static_cast<size_t>(m - 1)] = m;
    int32_t g = m - 1;
    int32_t f = m - 1;
    for (int32_t i = m - 2; i >= 0; --i) {
      if (i > g && suffix[static_cast<size_t>(i + m - 1 - f)] < i - g) {
        suffix[static_cast<size_t>(i)] = suffix[static_cast<size_t>(i + m - 1 - f)];
      } else {
        if (i < g) g = i;
        f = i;
        while (g >= 0 && FPattern[static_cast<size_t>(g)] == FPattern[static_cast<size_t>(g + m - 1 - f)])
          --g;
        suffix[static_cast<size_t>(i)] = f - g;
      }
    }
  }
  FGoodSuffixShiftTable.assign(static_cast<size_t>(m), m);
  int32_t j = 0;
  for (int32_t i = m - 1; i >= 0; --i)
    if (suffix[static_cast<size_t>(i)] == i + 1)
      for (; j < m - 1 - i; ++j)
        if (FGoodSuffixShiftTable[static_cast<size_t>(j)] == m)
          FGoodSuffixShiftTable[static_cast<size_t>(j)] = m - 1 - i;
  for (int32_t i = 0; i + 1 < m; ++i)
    FGoodSuffixShiftTable[static_cast<size_t>(m - 1 - suffix[static_cast<size_t>(i)])] = m - 1 - i;
}

std::optional<std::pair<int32_t, int32_t>> TdxBMTextSearchBase::Search(int32_t AStart, int32_t AEnd) const {
  const int32_t m = PatternLength();
  if (m == 0 || AEnd <= AStart) return std::nullopt;
  TdxBufferedDocumentCharacterIterator iterator(FPieceTable, FForward ? AStart : AEnd,
                                                FForward ? AEnd : AStart, FForward);
  const bool ignoreCase = !FCaseSensitive;
  int32_t shift = m;
  int32_t u = 0;
  for (;;) {
    iterator.AppendBuffer(m);
    if (!iterator.IsCharacterExist(m - 1)) return std::nullopt;
    int32_t i = m - 1;
    while (i >= 0 && iterator.Compare(i, FPattern[static_cast<size_t>(i)], ignoreCase)) {
      --i;
      if (u != 0 && i == m - 1 - shift) i -= u;
    }
    if (i < 0) {
      if (FForward) return std::make_pair(iterator.LogPositionOf(0), iterator.LogPositionOf(m - 1) + 1);
      return std::make_pair(iterator.LogPositionOf(m - 1), iterator.LogPositionOf(0) + 1);
    }
    const int32_t v = m - 1 - i;
    const int32_t turbo = u - v;
    const int32_t bad = (*FBadCharacterShiftTable)[iterator.GetCharacters(i)] - m + 1 + i;
    const int32_t good = FGoodSuffixShiftTable[static_cast<size_t>(i)];
    shift = std::max({turbo, bad, good});
    if (shift == good) {
      u = std::min(m - shift, v);
    } else {
      if (turbo < bad) shift = std::max(shift, u + 1);
      u = 0;
    }
    iterator.ShiftBuffer(shift);
  }
}

// ---------------------------------------------------------------------------------------------
// Regular expressions over a sliding window

TdxBufferedRegexSearchBase::TdxBufferedRegexSearchBase(TdxPieceTable* APieceTable,
                                                       int32_t AMaxGuaranteedSearchResultLength,
                                                       std::shared_ptr<const platform::text::Regex> ARegex,
                                                       bool AForward)
    : FPieceTable(APieceTable), FRegex(std::move(ARegex)), FForward(AForward) {
  // A window of at least two characters, so that every slide moves it on.
  FBufferShiftSize = std::max(AMaxGuaranteedSearchResultLength, 1);
  FBufferSize = FBufferShiftSize * 2;
}

void TdxBufferedRegexSearchBase::CalculateSearchBounds(int32_t AStart, int32_t AEnd) {
  FSearchInfo = {};
  const TdxVisibleTextFilterBase* filter = FPieceTable->VisibleTextFilter();
  const int32_t docEnd = FPieceTable->DocumentEndLogPosition();
  FStartPosition = AStart;
  FEndPosition = AEnd;
  if (AStart > 0) {
    FStartPosition = std::max(filter->GetPrevVisibleLogPosition(AStart, false), 0);
    FSearchInfo.Include(TdxRegexSearchInfo::StartExtended);
  }
  if (AEnd < docEnd) {
    FEndPosition = std::min(filter->GetNextVisibleLogPosition(AEnd, false), docEnd);
    FSearchInfo.Include(TdxRegexSearchInfo::EndExtended);
  }
}

bool TdxBufferedRegexSearchBase::HasMoreInput(TdxBufferedDocumentCharacterIterator& AIterator) const {
  AIterator.AppendBuffer(1);
  return AIterator.BufferLength() > 0;
}

void TdxBufferedRegexSearchBase::FillBuffer(TdxBufferedDocumentCharacterIterator& AIterator) {
  const int32_t need = FBufferSize - static_cast<int32_t>(FBuffer.size());
  if (need <= 0) return;
  AIterator.AppendBuffer(need);
  const int32_t count = std::min(need, AIterator.BufferLength());
  if (FForward) {
    for (int32_t i = 0; i < count; ++i) {
      FBuffer.push_back(RegexWindowCharacter(AIterator, i));
      FPositions.push_back(AIterator.LogPositionOf(i));
    }
  } else {
    String prefix(static_cast<size_t>(count), u'\0');
    std::vector<int32_t> positions(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      prefix[static_cast<size_t>(count - 1 - i)] = RegexWindowCharacter(AIterator, i);
      positions[static_cast<size_t>(count - 1 - i)] = AIterator.LogPositionOf(i);
    }
    FBuffer.insert(0, prefix);
    FPositions.insert(FPositions.begin(), positions.begin(), positions.end());
  }
  AIterator.ShiftBuffer(count);
}

void TdxBufferedRegexSearchBase::DropFront(int32_t ACount) {
  FBuffer.erase(0, static_cast<size_t>(ACount));
  FPositions.erase(FPositions.begin(), FPositions.begin() + ACount);
  FBufferOffset += ACount;
}

void TdxBufferedRegexSearchBase::DropBack(int32_t ACount) {
  FBuffer.resize(FBuffer.size() - static_cast<size_t>(ACount));
  FPositions.resize(FPositions.size() - static_cast<size_t>(ACount));
  FBufferOffset += ACount;
}

std::unique_ptr<TdxBufferedRegexSearchResult> TdxBufferedRegexSearchBase::MakeResult(
    const platform::text::RegexMatch& AMatch) {
  const size_t index = static_cast<size_t>(AMatch.Index());
  const int32_t start = index < FPositions.size() ? FPositions[index] : FPositions.back() + 1;
  const int32_t end =
      AMatch.Length() > 0 ? FPositions[index + static_cast<size_t>(AMatch.Length()) - 1] + 1 : start;
  FLastBounds = {start, end};
  return std::make_unique<TdxBufferedRegexSearchResult>(
      FRegex, AMatch, TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, FPositions.front()),
      FBuffer);
}

std::unique_ptr<TdxBufferedRegexSearchResult> TdxBufferedRegexSearchBase::Match(int32_t AStart,
                                                                                int32_t AEnd) {
  // An empty interval finds nothing, also no empty match: a search that steps back to the
  // document start, or on to its end, stops there.
  if (AEnd <= AStart) return nullptr;
  CalculateSearchBounds(AStart, AEnd);
  FBuffer.clear();
  FPositions.clear();
  FBufferOffset = 0;
  FMatchStart = AStart;
  FMatchEnd = AEnd;
  return FForward ? MatchForward() : MatchBackward();
}

int32_t TdxBufferedRegexSearchBase::FirstAllowedIndex() const {
  int32_t index = 0;
  while (index < static_cast<int32_t>(FPositions.size()) &&
         FPositions[static_cast<size_t>(index)] < FMatchStart)
    ++index;
  return index;
}

int32_t TdxBufferedRegexSearchBase::AllowedEnd() const {
  int32_t end = static_cast<int32_t>(FPositions.size());
  while (end > 0 && FPositions[static_cast<size_t>(end - 1)] >= FMatchEnd) --end;
  return end;
}

std::unique_ptr<TdxBufferedRegexSearchResult> TdxBufferedRegexSearchBase::MatchForward() {
  TdxBufferedDocumentCharacterIterator iterator(FPieceTable, FStartPosition, FEndPosition, true);
  int32_t from = 0;
  for (;;) {
    FillBuffer(iterator);
    const int32_t size = static_cast<int32_t>(FBuffer.size());
    if (size == 0) return nullptr;
    const bool more = HasMoreInput(iterator);
    from = std::max(from, FirstAllowedIndex());
    const int32_t allowedEnd = more ? size : AllowedEnd();
    int32_t subjectLength = size;
    std::optional<platform::text::RegexMatch> match;
    while (from <= subjectLength) {
      match = FRegex->Match(StringView(FBuffer).substr(0, static_cast<size_t>(subjectLength)),
                            static_cast<size_t>(from));
      if (!match) break;
      const int32_t end = match->Index() + match->Length();
      if (more && end == size) break;  // may go on beyond the window: slide first
      if (end <= allowedEnd) return MakeResult(*match);
      // It takes the context character after the interval: search the interval alone.
      if (subjectLength == allowedEnd) return nullptr;
      subjectLength = allowedEnd;
      match.reset();
    }
    if (!more) return nullptr;
    int32_t keepFrom;  // the first index still to be tried as a match start
    if (match) {
      keepFrom = match->Index();
      if (keepFrom <= 1) {
        // Longer than the window: this start is given up, the next ones are tried.
        from = keepFrom + 1;
        if (from < size) continue;
        keepFrom = from;
      }
    } else {
      keepFrom = std::max({from, size - FBufferShiftSize, 2});
    }
    // One character stays before the first start, as context.
    const int32_t drop = std::min(keepFrom - 1, size);
    DropFront(drop);
    from = keepFrom - drop;
  }
}

std::unique_ptr<TdxBufferedRegexSearchResult> TdxBufferedRegexSearchBase::MatchBackward() {
  TdxBufferedDocumentCharacterIterator iterator(FPieceTable, FEndPosition, FStartPosition, false);
  for (;;) {
    FillBuffer(iterator);
    const int32_t size = static_cast<int32_t>(FBuffer.size());
    if (size == 0) return nullptr;
    const bool more = HasMoreInput(iterator);
    const bool slid = FBufferOffset > 0;
    int32_t from = FirstAllowedIndex();
    // The first character may belong to a match that starts before the window.
    if (more) from = std::max(from, 1);
    int32_t allowedEnd = AllowedEnd();
    // After a slide the window's end cuts the text: a match reaching it is not seen whole.
    if (slid) allowedEnd = std::min(allowedEnd, size - 1);
    int32_t subjectLength = size;
    for (int32_t attempt = 0; attempt < 2 && from <= subjectLength; ++attempt) {
      const std::vector<platform::text::RegexMatch> matches = FRegex->FindAll(
          StringView(FBuffer).substr(0, static_cast<size_t>(subjectLength)), static_cast<size_t>(from));
      bool tooLong = false;
      for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        if (it->Index() + it->Length() <= allowedEnd) return MakeResult(*it);
        tooLong = true;
      }
      if (!tooLong || slid || subjectLength == allowedEnd) break;
      subjectLength = allowedEnd;  // the context character after the interval is left out
    }
    if (!more) return nullptr;
    DropBack(std::min(FBufferShiftSize, size));
  }
}

// ---------------------------------------------------------------------------------------------
// Interval calculators

int32_t TdxSearchIntervalCalculatorForward::CalculateStartPosition(int32_t AStart, int32_t,
                                                                   const TdxSearchResult* APrevResult) const {
  return APrevResult ? APrevResult->Value()->Start().LogPosition() + 1 : AStart;
}

int32_t TdxSearchIntervalCalculatorForward::CalculateEndPosition(int32_t, int32_t AEnd,
                                                                 const TdxSearchResult*) const {
  return AEnd;
}

int32_t TdxSearchIntervalCalculatorBackward::CalculateStartPosition(int32_t AStart, int32_t,
                                                                    const TdxSearchResult*) const {
  return AStart;
}

int32_t TdxSearchIntervalCalculatorBackward::CalculateEndPosition(int32_t, int32_t AEnd,
                                                                  const TdxSearchResult* APrevResult) const {
  return APrevResult ? APrevResult->Value()->End().LogPosition() - 1 : AEnd;
}

// ---------------------------------------------------------------------------------------------
// Strategies

std::unique_ptr<TdxSearchResult> TdxSearchStrategy::Match(const String& APattern, TdxSearchOptions AOptions,
                                                          int32_t AStart, int32_t AEnd) {
  if (APattern.empty()) throw platform::ArgumentException(u"pattern");
  CreateSearcher(PreparePattern(APattern), AOptions);
  const std::unique_ptr<TdxSearchIntervalCalculator> calculator = CreateIntervalCalculator();
  const bool wholeWord = AOptions.Contains(TdxRichEditSearchOption::WholeWord);
  std::unique_ptr<TdxSearchResult> previous;
  for (;;) {
    const int32_t end = calculator->CalculateEndPosition(AStart, AEnd, previous.get());
    const int32_t start = calculator->CalculateStartPosition(AStart, AEnd, previous.get());
    std::unique_ptr<TdxSearchResult> result = MatchCore(start, end);
    previous.reset();
    if (!result->Success() || !wholeWord || IsWholeWord(*result->Value())) return result;
    previous = std::move(result);
  }
}

String TdxSearchStrategy::PreparePattern(const String& APattern) const {
  String result;
  result.reserve(APattern.size());
  for (size_t i = 0; i < APattern.size(); ++i) {
    if (APattern[i] == u'\n' && i + 1 < APattern.size() && APattern[i + 1] == u'\r') {
      result.push_back(u'\r');
      ++i;
    } else {
      result.push_back(APattern[i]);
    }
  }
  return result;
}

Char TdxSearchStrategy::GetPrevCharacter(int32_t APosition) const {
  if (APosition <= FPieceTable->DocumentStartLogPosition()) return 0;
  const String text = FPieceTable->GetPlainText(APosition - 1, 1);
  return text.empty() ? 0 : text[0];
}

Char TdxSearchStrategy::GetNextCharacter(int32_t APosition) const {
  if (APosition >= FPieceTable->DocumentEndLogPosition()) return 0;
  const String text = FPieceTable->GetPlainText(APosition, 1);
  return text.empty() ? 0 : text[0];
}

bool TdxSearchStrategy::IsWholeWord(const TdxRunInfo& ARunInfo) const {
  const Char before = GetPrevCharacter(ARunInfo.Start().LogPosition());
  if (before != 0 && platform::text::IsLetterOrDigit(before)) return false;
  const Char after = GetNextCharacter(ARunInfo.End().LogPosition());
  return after == 0 || !platform::text::IsLetterOrDigit(after);
}

std::unique_ptr<TdxRunInfo> TdxSearchStrategy::CreateRunInfo(int32_t AStart, int32_t AEnd) const {
  auto result = std::make_unique<TdxRunInfo>(FPieceTable);
  result->Start() = TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, AStart);
  result->End() = TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, AEnd);
  return result;
}

void TdxTextSearchByStringStrategy::CreateSearcher(const String& APattern, TdxSearchOptions AOptions) {
  const bool caseSensitive = AOptions.Contains(TdxRichEditSearchOption::CaseSensitive);
  if (FForward)
    FSearcher = std::make_unique<TdxBMTextSearchForward>(PieceTable(), caseSensitive, APattern);
  else
    FSearcher = std::make_unique<TdxBMTextSearchBackward>(PieceTable(), caseSensitive, APattern);
}

std::unique_ptr<TdxSearchIntervalCalculator> TdxTextSearchByStringStrategy::CreateIntervalCalculator() const {
  if (FForward) return std::make_unique<TdxSearchIntervalCalculatorForward>();
  return std::make_unique<TdxSearchIntervalCalculatorBackward>();
}

std::unique_ptr<TdxSearchResult> TdxTextSearchByStringStrategy::MatchCore(int32_t AStart, int32_t AEnd) {
  const auto bounds = FSearcher->Search(AStart, AEnd);
  if (!bounds) return std::make_unique<TdxSearchResult>();
  return std::make_unique<TdxSearchResult>(CreateRunInfo(bounds->first, bounds->second));
}

platform::text::RegexOptions TdxTextSearchByRegexStrategy::CompileOptions(bool AForward,
                                                                          TdxSearchOptions AOptions) {
  platform::text::RegexOptions options;
  options.Include(platform::text::RegexOption::Utf);
  options.Include(platform::text::RegexOption::AnyNewline);
  if (AForward) options.Include(platform::text::RegexOption::Multiline);
  if (!AOptions.Contains(TdxRichEditSearchOption::CaseSensitive))
    options.Include(platform::text::RegexOption::IgnoreCase);
  return options;
}

void TdxTextSearchByRegexStrategy::CreateSearcher(const String& APattern, TdxSearchOptions AOptions) {
  auto regex = std::make_shared<const platform::text::Regex>(APattern, CompileOptions(FForward, AOptions));
  FSearcher = std::make_unique<TdxBufferedRegexSearchBase>(PieceTable(), FMaxGuaranteedLength,
                                                           std::move(regex), FForward);
}

std::unique_ptr<TdxSearchIntervalCalculator> TdxTextSearchByRegexStrategy::CreateIntervalCalculator() const {
  if (FForward) return std::make_unique<TdxSearchIntervalCalculatorForward>();
  return std::make_unique<TdxSearchIntervalCalculatorBackward>();
}

std::unique_ptr<TdxSearchResult> TdxTextSearchByRegexStrategy::MatchCore(int32_t AStart, int32_t AEnd) {
  std::unique_ptr<TdxBufferedRegexSearchResult> info = FSearcher->Match(AStart, AEnd);
  if (!info) return std::make_unique<TdxSearchResult>();
  const auto bounds = FSearcher->MatchBounds();
  return std::make_unique<TdxRegexSearchResult>(CreateRunInfo(bounds.first, bounds.second), std::move(info));
}
