#pragma once

// One step of a find or replace sequence: which part of the document is searched now (the
// selection, after it, before it, after or before the caret), the match found there, and where the
// next step starts. The sequence's progress lives in the document's search context.

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/commands/SearchMatchers.h"
#include "richedit/model/editing/SearchContext.h"

class TdxTextSearchProvider;

class IdxTextSearchStateBase {
 public:
  virtual ~IdxTextSearchStateBase() = default;
  virtual TdxSearchScope SearchScope() const = 0;
  virtual bool ShouldSearch() const = 0;
  virtual TdxSearchState Type() const = 0;
  virtual std::unique_ptr<TdxSearchResult> FindNext(int32_t AStartPosition) = 0;
  virtual TdxSearchState GetNextStateType() const = 0;
};

class TdxTextSearchStateBase : public IdxTextSearchStateBase {
 public:
  explicit TdxTextSearchStateBase(TdxTextSearchProvider* ASearchProvider)
      : FSearchProvider(ASearchProvider) {}
  std::unique_ptr<TdxSearchResult> FindNext(int32_t AStartPosition) override;

 protected:
  virtual bool CanContinueSearch(int32_t AStartPosition) const;
  virtual std::unique_ptr<TdxSearchResult> FindCore(int32_t AStartPosition) = 0;
  virtual bool IsPositionInInterval(int32_t AStartPosition) const = 0;

  TdxTextSearchProvider* Provider() const { return FSearchProvider; }
  // The quantities the interval tables speak of.
  int32_t DocStart() const;
  int32_t DocEnd() const;
  int32_t SelectionStart() const;
  int32_t SelectionEnd() const;
  bool StartOfIntervalSearch() const;
  // How far a plain match may straddle the border of a part already searched.
  int32_t Overlap() const;

 private:
  TdxTextSearchProvider* FSearchProvider;  // not owned: the provider owns the state
};

class TdxTextSearchProvider {
 public:
  TdxTextSearchProvider(TdxPieceTable* APieceTable, TdxSearchContext* AContext,
                        TdxSearchParameters* AParameters, int32_t AMaxGuaranteedRegexLength = 128);
  virtual ~TdxTextSearchProvider() = default;
  TdxTextSearchProvider(const TdxTextSearchProvider&) = delete;
  TdxTextSearchProvider& operator=(const TdxTextSearchProvider&) = delete;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  TdxSearchContext* Context() const { return FContext; }
  TdxSearchParameters* Parameters() const { return FParameters; }
  IdxTextSearchStateBase* State() const { return FState.get(); }
  virtual bool Forward() const = 0;

  // The next match of the current scope (the caller owns it), or none when the scope holds no
  // further match or the search is finished; records the outcome in the context.
  std::unique_ptr<TdxRunInfo> FindNextPosition();
  void ChangeState(TdxSearchState ASearchType);
  std::unique_ptr<TdxSearchResult> FindInInterval(int32_t AStart, int32_t AEnd);

  // The visible positions next to a log position (the search moves over visible text only).
  int32_t NextVisiblePosition(int32_t APosition) const;
  int32_t PrevVisiblePosition(int32_t APosition) const;
  // The replacement text for the context's last match (expanded for a regular expression).
  String ReplacementText() const;

 protected:
  virtual std::unique_ptr<TdxSearchStrategy> CreateSearchStrategy();
  virtual int32_t CalculateNextStartAt(const TdxRunInfo& AResult) = 0;
  virtual std::unique_ptr<TdxSearchStrategy> CreateStringSearchStrategy() = 0;
  virtual std::unique_ptr<TdxSearchStrategy> CreateRegexSearchStrategy() = 0;
  virtual void SetState(TdxSearchState ASearchType) = 0;
  // The state being replaced may be the one running (the start state switches from inside its
  // FindNext): it is kept until the provider goes.
  void SetStateObject(std::unique_ptr<IdxTextSearchStateBase> AState) {
    if (FState) FRetiredStates.push_back(std::move(FState));
    FState = std::move(AState);
  }
  int32_t MaxGuaranteedRegexLength() const { return FMaxGuaranteedRegexLength; }

 private:
  TdxPieceTable* FPieceTable;        // not owned
  TdxSearchContext* FContext;        // not owned
  TdxSearchParameters* FParameters;  // not owned
  std::unique_ptr<IdxTextSearchStateBase> FState;
  std::vector<std::unique_ptr<IdxTextSearchStateBase>> FRetiredStates;
  int32_t FMaxGuaranteedRegexLength;
};

class TdxTextSearchForwardProvider : public TdxTextSearchProvider {
 public:
  TdxTextSearchForwardProvider(TdxPieceTable* APieceTable, TdxSearchContext* AContext,
                               TdxSearchParameters* AParameters, int32_t AMaxGuaranteedRegexLength = 128);
  bool Forward() const override { return true; }

 protected:
  int32_t CalculateNextStartAt(const TdxRunInfo& AResult) override;
  std::unique_ptr<TdxSearchStrategy> CreateStringSearchStrategy() override;
  std::unique_ptr<TdxSearchStrategy> CreateRegexSearchStrategy() override;
  void SetState(TdxSearchState ASearchType) override;
};

class TdxTextSearchBackwardProvider : public TdxTextSearchProvider {
 public:
  TdxTextSearchBackwardProvider(TdxPieceTable* APieceTable, TdxSearchContext* AContext,
                                TdxSearchParameters* AParameters, int32_t AMaxGuaranteedRegexLength = 128);
  bool Forward() const override { return false; }

 protected:
  int32_t CalculateNextStartAt(const TdxRunInfo& AResult) override;
  std::unique_ptr<TdxSearchStrategy> CreateStringSearchStrategy() override;
  std::unique_ptr<TdxSearchStrategy> CreateRegexSearchStrategy() override;
  void SetState(TdxSearchState ASearchType) override;
};
