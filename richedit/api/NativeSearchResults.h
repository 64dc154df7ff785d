#pragma once

// The searches a program runs over a range of an API sub-document: a text search that walks
// forward or backward and a regular-expression search that walks forward, each stepping through
// its matches with FindNext and replacing the current one with Replace.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/text/Regex.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/model/editing/SearchContext.h"

class TdxBufferedRegexSearchForward;
class TdxBufferedRegexSearchResult;
class TdxTextSearchByStringStrategy;

class IdxRichEditSearchResult {
 public:
  virtual ~IdxRichEditSearchResult() = default;
  // True when a further match was found; it is then the current result.
  virtual bool FindNext() = 0;
  // The current result replaced by the text; nothing without one or with an empty one.
  virtual void Replace(const String& AReplaceWith) = 0;
  virtual void Reset() = 0;
  virtual TdxDocumentRangePtr CurrentResult() const = 0;
};

// A text search. Forward, its start moves past each match's start; backward, its end moves before
// each match's end: overlapping matches are each visited once.
class TdxNativeSearchResultBase : public IdxRichEditSearchResult {
 public:
  TdxNativeSearchResultBase(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxDocumentRangePtr ARange,
                            TdxSearchOptions AOptions, String AFindText, bool AForward);
  ~TdxNativeSearchResultBase() override;

  bool FindNext() override;
  void Replace(const String& AReplaceWith) override;
  void Reset() override;
  TdxDocumentRangePtr CurrentResult() const override { return FCurrentResult; }

 protected:
  virtual void UpdateBounds() = 0;
  virtual void MoveAfterMatch(int32_t AStart, int32_t AEnd) = 0;
  virtual void MoveAfterReplace(int32_t ADelta) = 0;
  // The document end: the final paragraph mark's position.
  int32_t DocumentEnd() const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxDocumentRangePtr FRange;
  int32_t FStartPosition = 0;
  int32_t FEndPosition = 0;
  TdxDocumentRangePtr FCurrentResult;

 private:
  TdxSearchOptions FOptions;
  String FFindText;
  std::unique_ptr<TdxTextSearchByStringStrategy> FTextSearch;
};

class TdxNativeSearchResultForward : public TdxNativeSearchResultBase {
 public:
  TdxNativeSearchResultForward(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxDocumentRangePtr ARange,
                               TdxSearchOptions AOptions, String AFindText)
      : TdxNativeSearchResultBase(std::move(ADocument), std::move(ARange), AOptions, std::move(AFindText),
                                  true) {}

 protected:
  void UpdateBounds() override;
  void MoveAfterMatch(int32_t AStart, int32_t AEnd) override;
  void MoveAfterReplace(int32_t ADelta) override;
};

class TdxNativeSearchResultBackward : public TdxNativeSearchResultBase {
 public:
  TdxNativeSearchResultBackward(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxDocumentRangePtr ARange,
                                TdxSearchOptions AOptions, String AFindText)
      : TdxNativeSearchResultBase(std::move(ADocument), std::move(ARange), AOptions, std::move(AFindText),
                                  false) {}

 protected:
  void UpdateBounds() override;
  void MoveAfterMatch(int32_t AStart, int32_t AEnd) override;
  void MoveAfterReplace(int32_t ADelta) override;
};

// A group of a regular-expression match, the whole match being group 0.
class TdxNativeGroup {
 public:
  TdxNativeGroup(std::shared_ptr<TdxNativeSubDocument> ADocument, int32_t APosition, String AValue)
      : FDocument(std::move(ADocument)), FPosition(APosition), FValue(std::move(AValue)) {}
  TdxDocumentPositionPtr Position() const { return FDocument->CreatePosition(FPosition); }
  const String& Value() const { return FValue; }
  int32_t Length() const { return static_cast<int32_t>(FValue.size()); }
  // Made on the first request.
  TdxDocumentRangePtr GetRange() const;
  String ToString() const { return FValue; }

 private:
  std::shared_ptr<TdxNativeSubDocument> FDocument;
  int32_t FPosition;
  String FValue;
  mutable TdxDocumentRangePtr FRange;
};

// One match: where it lies, its text, its groups and the expansion of a replacement against it.
class TdxNativeMatch {
 public:
  TdxNativeMatch(std::shared_ptr<TdxNativeSubDocument> ADocument, int32_t AStart, int32_t AEnd,
                 std::unique_ptr<TdxBufferedRegexSearchResult> AResult);
  ~TdxNativeMatch();

  TdxDocumentPositionPtr Position() const { return FDocument->CreatePosition(FStart); }
  String Value() const;
  // The visible characters of the match.
  int32_t Length() const;
  // Made on the first request; follows the text afterwards.
  TdxDocumentRangePtr GetRange() const;
  int32_t GroupCount() const;
  // An index outside the groups raises "List index out of bounds (%d)"; a group that took no
  // part in the match is empty at the match's start.
  std::shared_ptr<TdxNativeGroup> Groups(int32_t AIndex) const;
  String Result(const String& AReplacement) const;

 private:
  // The log position of the character that lies AIndex visible characters into the search window.
  int32_t CalculateLogPosition(int32_t AIndex) const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  int32_t FStart;
  int32_t FEnd;
  std::unique_ptr<TdxBufferedRegexSearchResult> FResult;
  mutable TdxDocumentRangePtr FRange;
};

// A regular-expression search, forward only; each search after a match starts at its end, and
// after an empty match one visible character further, so that a loop over FindNext always ends.
class TdxNativeRegexSearchResult : public IdxRichEditSearchResult {
 public:
  TdxNativeRegexSearchResult(std::shared_ptr<TdxNativeSubDocument> ADocument,
                             int32_t AMaxGuaranteedSearchResultLength, TdxDocumentRangePtr ARange,
                             std::shared_ptr<const platform::text::Regex> ARegex);
  ~TdxNativeRegexSearchResult() override;

  bool FindNext() override;
  void Replace(const String& AReplaceWith) override;
  void Reset() override { FMatch.reset(); }
  TdxDocumentRangePtr CurrentResult() const override { return FMatch ? FMatch->GetRange() : nullptr; }
  const std::shared_ptr<TdxNativeMatch>& Match() const { return FMatch; }

 private:
  std::shared_ptr<TdxNativeMatch> FindFirst(int32_t AStart, int32_t AEnd);

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxDocumentRangePtr FRange;
  std::shared_ptr<const platform::text::Regex> FRegex;
  std::unique_ptr<TdxBufferedRegexSearchForward> FSearcher;
  std::shared_ptr<TdxNativeMatch> FMatch;
};
