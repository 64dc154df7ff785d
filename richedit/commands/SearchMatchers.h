#pragma once

// Finding one match of a string or a regular expression in the visible text of one piece table,
// between two log positions, forward or backward. Hidden runs are read as if absent; the final
// paragraph mark is never read. Positions handed in and out are log positions.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/String.h"
#include "platform/text/Regex.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/editing/SearchContext.h"

class TdxPieceTable;

// One match: the run info bounding it, owned by the result; none when the search failed.
class TdxSearchResult {
 public:
  TdxSearchResult() = default;
  explicit TdxSearchResult(std::unique_ptr<TdxRunInfo> AValue) : FValue(std::move(AValue)) {}
  virtual ~TdxSearchResult() = default;
  TdxSearchResult(const TdxSearchResult&) = delete;
  TdxSearchResult& operator=(const TdxSearchResult&) = delete;

  TdxRunInfo* Value() const { return FValue.get(); }
  std::unique_ptr<TdxRunInfo> ExtractValue() { return std::move(FValue); }
  bool Success() const { return FValue != nullptr; }
  virtual void Clear() { FValue.reset(); }

 private:
  std::unique_ptr<TdxRunInfo> FValue;
};

// A regular-expression match also keeps the groups, for the replacement's expansion.
class TdxRegexSearchResult : public TdxSearchResult {
 public:
  TdxRegexSearchResult(std::unique_ptr<TdxRunInfo> AValue,
                       std::unique_ptr<TdxBufferedRegexSearchResult> AMatchInfo)
      : TdxSearchResult(std::move(AValue)), FMatchInfo(std::move(AMatchInfo)) {}
  TdxBufferedRegexSearchResult* MatchInfo() const { return FMatchInfo.get(); }
  std::unique_ptr<TdxBufferedRegexSearchResult> ExtractMatchInfo() { return std::move(FMatchInfo); }
  void Clear() override {
    TdxSearchResult::Clear();
    FMatchInfo.reset();
  }

 private:
  std::unique_ptr<TdxBufferedRegexSearchResult> FMatchInfo;
};

// Reads the visible characters of a piece table run by run, in the direction of travel, into a
// buffer that holds only what the caller still needs: index 0 is always the next unread
// character (the backward iterator presents the text reversed). It never reads past its limit
// (forward: characters before ALimit; backward: characters at ALimit or after) nor the piece
// table's final paragraph mark.
class TdxBufferedDocumentCharacterIterator {
 public:
  TdxBufferedDocumentCharacterIterator(TdxPieceTable* APieceTable, int32_t AStartPosition, int32_t ALimit,
                                       bool AForward);
  virtual ~TdxBufferedDocumentCharacterIterator() = default;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  bool Forward() const { return FForward; }
  int32_t BufferLength() const { return static_cast<int32_t>(FBuffer.size()) - FOffset; }
  // Forward: the log position of character 0; backward: the position just after it. Where the
  // buffer is empty, the place the next read starts.
  int32_t CurrentPosition() const;

  // Makes at least AMinLength characters available when the text has them.
  void AppendBuffer(int32_t AMinLength);
  // Consumes ADelta characters (also ones not read yet).
  void ShiftBuffer(int32_t ADelta);
  bool IsCharacterExist(int32_t AIndex) const { return AIndex >= 0 && AIndex < BufferLength(); }
  Char GetCharacters(int32_t AIndex) const { return FBuffer[static_cast<size_t>(FOffset + AIndex)]; }
  // The log position of the character at AIndex (which must exist).
  int32_t LogPositionOf(int32_t AIndex) const;
  // Equal exactly, or after lower-casing both when ignoring case; an object mark (U+FFFC, U+0008)
  // in the text matches only where a plain text run holds it, so typed marks never match pictures.
  bool Compare(int32_t AOffset, Char ACh, bool AIgnoreCase) const;
  static bool Compare(Char ACh1, Char ACh2, bool AIgnoreCase);
  // The character at AIndex stands for an object (a picture, a floating-object anchor), not for
  // a typed character.
  bool IsObjectMark(int32_t AIndex) const;

 private:
  // A piece of one run in the buffer.
  struct TSegment {
    int32_t BufferStart;  // index in FBuffer of its first character (in the order of travel)
    int32_t Length;
    int32_t LogStart;  // log position of that character
    int32_t RunIndex;
  };
  void FillBuffer(int32_t AMinLength);
  void CompactBuffer();
  const TSegment& SegmentOf(int32_t ABufferIndex) const;

  TdxPieceTable* FPieceTable;  // not owned
  bool FForward;
  int32_t FLimit;
  int32_t FLastRunIndex;
  // The next character to read: forward, the run holding it and its log position; backward, the
  // position just after it and the run holding the character before.
  int32_t FReadRunIndex = 0;
  int32_t FReadRunStart = 0;
  int32_t FReadPosition = 0;
  int32_t FPendingSkip = 0;  // characters consumed before they were read
  String FBuffer;
  std::vector<TSegment> FSegments;
  int32_t FOffset = 0;
};

class TdxBufferedDocumentCharacterIteratorForward : public TdxBufferedDocumentCharacterIterator {
 public:
  TdxBufferedDocumentCharacterIteratorForward(TdxPieceTable* APieceTable, int32_t AStart, int32_t AEnd)
      : TdxBufferedDocumentCharacterIterator(APieceTable, AStart, AEnd, true) {}
};

class TdxBufferedDocumentCharacterIteratorBackward : public TdxBufferedDocumentCharacterIterator {
 public:
  TdxBufferedDocumentCharacterIteratorBackward(TdxPieceTable* APieceTable, int32_t AEnd, int32_t AStart)
      : TdxBufferedDocumentCharacterIterator(APieceTable, AEnd, AStart, false) {}
};

// Turbo Boyer-Moore over the visible text. The bad-character table covers every UTF-16 code unit
// so that a lookup is one index; without case sensitivity it holds both casings of the pattern.
class TdxBMTextSearchBase {
 public:
  TdxBMTextSearchBase(TdxPieceTable* APieceTable, bool ACaseSensitive, const String& APattern, bool AForward);
  virtual ~TdxBMTextSearchBase() = default;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  const String& OriginalPattern() const { return FOriginalPattern; }
  bool CaseSensitive() const { return FCaseSensitive; }
  int32_t PatternLength() const { return static_cast<int32_t>(FPattern.size()); }
  // The log positions of the match nearest to AStart (forward) or to AEnd (backward) that lies
  // wholly inside [AStart, AEnd): its start and its end.
  std::optional<std::pair<int32_t, int32_t>> Search(int32_t AStart, int32_t AEnd) const;

 private:
  void PrepareTables();

  TdxPieceTable* FPieceTable;  // not owned
  String FOriginalPattern;
  String FPattern;  // reversed for the backward search
  bool FCaseSensitive;
  bool FForward;
  std::unique_ptr<std::array<int32_t, 65536>> FBadCharacterShiftTable;
  std::vector<int32_t> FGoodSuffixShiftTable;
};

class TdxBMTextSearchForward : public TdxBMTextSearchBase {
 public:
  TdxBMTextSearchForward(TdxPieceTable* APieceTable, bool ACaseSensitive, const String& APattern)
      : TdxBMTextSearchBase(APieceTable, ACaseSensitive, APattern, true) {}
};

class TdxBMTextSearchBackward : public TdxBMTextSearchBase {
 public:
  TdxBMTextSearchBackward(TdxPieceTable* APieceTable, bool ACaseSensitive, const String& APattern)
      : TdxBMTextSearchBase(APieceTable, ACaseSensitive, APattern, false) {}
};

enum class TdxRegexSearchInfo : uint8_t { StartExtended, EndExtended };

// A regular expression over a sliding window of the visible text: the window holds twice the
// guaranteed match length and slides by it, so a match of up to that length is always seen whole.
// One visible character on each side of the interval goes into the window as context (for ^, $,
// \b and look-arounds); no match may include it. Object marks enter the window as U+FFFF, a
// noncharacter, so that a typed U+FFFC or U+0008 never matches a picture.
class TdxBufferedRegexSearchBase {
 public:
  TdxBufferedRegexSearchBase(TdxPieceTable* APieceTable, int32_t AMaxGuaranteedSearchResultLength,
                             std::shared_ptr<const platform::text::Regex> ARegex, bool AForward);
  virtual ~TdxBufferedRegexSearchBase() = default;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  int32_t BufferSize() const { return FBufferSize; }
  int32_t BufferShiftSize() const { return FBufferShiftSize; }
  // The first match (forward) or the last (backward) inside [AStart, AEnd], or none. The result's
  // Offset is the window's first character and its match indices count in the window's text.
  std::unique_ptr<TdxBufferedRegexSearchResult> Match(int32_t AStart, int32_t AEnd);
  // Where the last match lies: its start and end log positions.
  std::pair<int32_t, int32_t> MatchBounds() const { return FLastBounds; }

 private:
  void CalculateSearchBounds(int32_t AStart, int32_t AEnd);
  void FillBuffer(TdxBufferedDocumentCharacterIterator& AIterator);
  bool HasMoreInput(TdxBufferedDocumentCharacterIterator& AIterator) const;
  void DropFront(int32_t ACount);
  void DropBack(int32_t ACount);
  std::unique_ptr<TdxBufferedRegexSearchResult> MakeResult(const platform::text::RegexMatch& AMatch);
  std::unique_ptr<TdxBufferedRegexSearchResult> MatchForward();
  std::unique_ptr<TdxBufferedRegexSearchResult> MatchBackward();
  // The first buffer index inside the interval, and the end of the interval's part of the buffer.
  int32_t FirstAllowedIndex() const;
  int32_t AllowedEnd() const;

  TdxPieceTable* FPieceTable;  // not owned
  std::shared_ptr<const platform::text::Regex> FRegex;
  bool FForward;
  int32_t FBufferSize;
  int32_t FBufferShiftSize;
  String FBuffer;                   // in document order
  std::vector<int32_t> FPositions;  // the log position of each buffer character
  int32_t FBufferOffset = 0;        // characters dropped from the window so far
  platform::Set<TdxRegexSearchInfo, 8> FSearchInfo;
  int32_t FStartPosition = 0;
  int32_t FEndPosition = 0;
  int32_t FMatchStart = 0;  // the interval asked for, without the context characters
  int32_t FMatchEnd = 0;
  std::pair<int32_t, int32_t> FLastBounds{0, 0};
};

class TdxBufferedRegexSearchForward : public TdxBufferedRegexSearchBase {
 public:
  TdxBufferedRegexSearchForward(TdxPieceTable* APieceTable, int32_t ALength,
                                std::shared_ptr<const platform::text::Regex> ARegex)
      : TdxBufferedRegexSearchBase(APieceTable, ALength, std::move(ARegex), true) {}
};

class TdxBufferedRegexSearchBackward : public TdxBufferedRegexSearchBase {
 public:
  TdxBufferedRegexSearchBackward(TdxPieceTable* APieceTable, int32_t ALength,
                                 std::shared_ptr<const platform::text::Regex> ARegex)
      : TdxBufferedRegexSearchBase(APieceTable, ALength, std::move(ARegex), false) {}
};

// Narrows the interval after a candidate the whole-word rule rejected.
class TdxSearchIntervalCalculator {
 public:
  virtual ~TdxSearchIntervalCalculator() = default;
  virtual int32_t CalculateStartPosition(int32_t AStart, int32_t AEnd,
                                         const TdxSearchResult* APrevResult) const = 0;
  virtual int32_t CalculateEndPosition(int32_t AStart, int32_t AEnd,
                                       const TdxSearchResult* APrevResult) const = 0;
};

class TdxSearchIntervalCalculatorForward : public TdxSearchIntervalCalculator {
 public:
  int32_t CalculateStartPosition(int32_t AStart, int32_t AEnd,
                                 const TdxSearchResult* APrevResult) const override;
  int32_t CalculateEndPosition(int32_t AStart, int32_t AEnd,
                               const TdxSearchResult* APrevResult) const override;
};

class TdxSearchIntervalCalculatorBackward : public TdxSearchIntervalCalculator {
 public:
  int32_t CalculateStartPosition(int32_t AStart, int32_t AEnd,
                                 const TdxSearchResult* APrevResult) const override;
  int32_t CalculateEndPosition(int32_t AStart, int32_t AEnd,
                               const TdxSearchResult* APrevResult) const override;
};

// One search of one pattern between two log positions, with the whole-word rule: a candidate
// inside a longer word is skipped and the search goes on past it.
class TdxSearchStrategy {
 public:
  explicit TdxSearchStrategy(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  virtual ~TdxSearchStrategy() = default;
  TdxPieceTable* PieceTable() const { return FPieceTable; }

  // An empty pattern raises "pattern"; a regular expression that does not compile raises the
  // library's message. The result is successful or not, never none.
  std::unique_ptr<TdxSearchResult> Match(const String& APattern, TdxSearchOptions AOptions, int32_t AStart,
                                         int32_t AEnd);

 protected:
  // A paragraph end typed as LF CR searches for the single CR the text holds.
  virtual String PreparePattern(const String& APattern) const;
  virtual void CreateSearcher(const String& APattern, TdxSearchOptions AOptions) = 0;
  virtual std::unique_ptr<TdxSearchIntervalCalculator> CreateIntervalCalculator() const = 0;
  virtual std::unique_ptr<TdxSearchResult> MatchCore(int32_t AStart, int32_t AEnd) = 0;
  virtual bool IsWholeWord(const TdxRunInfo& ARunInfo) const;
  // The stored characters next to a match, without the visibility filter; 0 at the ends.
  Char GetPrevCharacter(int32_t APosition) const;
  Char GetNextCharacter(int32_t APosition) const;
  std::unique_ptr<TdxRunInfo> CreateRunInfo(int32_t AStart, int32_t AEnd) const;

 private:
  TdxPieceTable* FPieceTable;  // not owned
};

class TdxTextSearchByStringStrategy : public TdxSearchStrategy {
 public:
  TdxTextSearchByStringStrategy(TdxPieceTable* APieceTable, bool AForward)
      : TdxSearchStrategy(APieceTable), FForward(AForward) {}

 protected:
  void CreateSearcher(const String& APattern, TdxSearchOptions AOptions) override;
  std::unique_ptr<TdxSearchIntervalCalculator> CreateIntervalCalculator() const override;
  std::unique_ptr<TdxSearchResult> MatchCore(int32_t AStart, int32_t AEnd) override;

 private:
  bool FForward;
  std::unique_ptr<TdxBMTextSearchBase> FSearcher;
};

class TdxTextSearchByStringForwardStrategy : public TdxTextSearchByStringStrategy {
 public:
  explicit TdxTextSearchByStringForwardStrategy(TdxPieceTable* APieceTable)
      : TdxTextSearchByStringStrategy(APieceTable, true) {}
};

class TdxTextSearchByStringBackwardStrategy : public TdxTextSearchByStringStrategy {
 public:
  explicit TdxTextSearchByStringBackwardStrategy(TdxPieceTable* APieceTable)
      : TdxTextSearchByStringStrategy(APieceTable, false) {}
};

class TdxTextSearchByRegexStrategy : public TdxSearchStrategy {
 public:
  // AMaxGuaranteedLength: the longest match the window always sees whole (at least 1).
  TdxTextSearchByRegexStrategy(TdxPieceTable* APieceTable, bool AForward, int32_t AMaxGuaranteedLength = 128)
      : TdxSearchStrategy(APieceTable), FForward(AForward), FMaxGuaranteedLength(AMaxGuaranteedLength) {}

  // The options a pattern is compiled with: UTF-16 with Unicode properties, any newline ends a
  // line; forward also multi-line; caseless unless case-sensitive.
  static platform::text::RegexOptions CompileOptions(bool AForward, TdxSearchOptions AOptions);

 protected:
  void CreateSearcher(const String& APattern, TdxSearchOptions AOptions) override;
  std::unique_ptr<TdxSearchIntervalCalculator> CreateIntervalCalculator() const override;
  std::unique_ptr<TdxSearchResult> MatchCore(int32_t AStart, int32_t AEnd) override;

 private:
  bool FForward;
  int32_t FMaxGuaranteedLength;
  std::unique_ptr<TdxBufferedRegexSearchBase> FSearcher;
};

class TdxTextSearchByRegexForwardStrategy : public TdxTextSearchByRegexStrategy {
 public:
  explicit TdxTextSearchByRegexForwardStrategy(TdxPieceTable* APieceTable, int32_t ALength = 128)
      : TdxTextSearchByRegexStrategy(APieceTable, true, ALength) {}
};

class TdxTextSearchByRegexBackwardStrategy : public TdxTextSearchByRegexStrategy {
 public:
  explicit TdxTextSearchByRegexBackwardStrategy(TdxPieceTable* APieceTable, int32_t ALength = 128)
      : TdxTextSearchByRegexStrategy(APieceTable, false, ALength) {}
};
