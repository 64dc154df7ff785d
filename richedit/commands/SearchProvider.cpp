#include "richedit/commands/SearchProvider.h"

#include <algorithm>

#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Where a scope state searches, for each state and direction. a is the continuation point; the
// first step of a scope (StartOfIntervalSearch) takes the whole interval.
class TdxScopeSearchState : public TdxTextSearchStateBase {
 public:
  TdxScopeSearchState(TdxTextSearchProvider* AProvider, TdxSearchState AType, bool AForward)
      : TdxTextSearchStateBase(AProvider), FType(AType), FForward(AForward) {}

  TdxSearchState Type() const override { return FType; }

  TdxSearchScope SearchScope() const override {
    switch (FType) {
      case TdxSearchState::FindInSelection:
        return TdxSearchScope::SelectedText;
      case TdxSearchState::FindAfterCaret:
      case TdxSearchState::FindAfterSelection:
        return FForward ? TdxSearchScope::BelowSelectedText : TdxSearchScope::AboveSelectedText;
      default:  // before the caret or the selection
        return FForward ? TdxSearchScope::AboveSelectedText : TdxSearchScope::BelowSelectedText;
    }
  }

  bool ShouldSearch() const override {
    const int32_t ss = SelectionStart();
    const int32_t se = SelectionEnd();
    switch (FType) {
      case TdxSearchState::FindInSelection:
        return ss < se;
      case TdxSearchState::FindAfterCaret:
        return FForward ? se < DocEnd() : DocStart() < ss;
      case TdxSearchState::FindBeforeCaret:
        return FForward ? DocStart() < se : ss < DocEnd();
      case TdxSearchState::FindAfterSelection:
        return FForward ? se < DocEnd() : DocStart() < ss;
      default:  // FindBeforeSelection
        return FForward ? DocStart() < ss : se < DocEnd();
    }
  }

  TdxSearchState GetNextStateType() const override {
    switch (FType) {
      case TdxSearchState::FindInSelection:
        return TdxSearchState::FindAfterSelection;
      case TdxSearchState::FindAfterCaret:
        if (FForward ? SelectionEnd() == DocStart() : SelectionStart() == DocEnd())
          return TdxSearchState::FindFinish;
        return TdxSearchState::FindBeforeCaret;
      case TdxSearchState::FindAfterSelection:
        if (FForward ? SelectionStart() == DocStart() : SelectionEnd() == DocEnd())
          return TdxSearchState::FindFinish;
        return TdxSearchState::FindBeforeSelection;
      default:
        return TdxSearchState::FindFinish;
    }
  }

 protected:
  bool IsPositionInInterval(int32_t A) const override {
    const int32_t ss = SelectionStart();
    const int32_t se = SelectionEnd();
    switch (FType) {
      case TdxSearchState::FindInSelection:
        return FForward ? A < se : ss < A;
      case TdxSearchState::FindAfterCaret:
        return FForward ? A < DocEnd() : A >= DocStart();
      case TdxSearchState::FindBeforeCaret:
        return FForward ? A < se : A >= ss;
      case TdxSearchState::FindAfterSelection:
        return FForward ? A <= DocEnd() : A >= DocStart();
      default:  // FindBeforeSelection
        return FForward ? A < ss : A >= se;
    }
  }

  std::unique_ptr<TdxSearchResult> FindCore(int32_t A) override {
    const bool first = StartOfIntervalSearch();
    const int32_t ss = SelectionStart();
    const int32_t se = SelectionEnd();
    const int32_t c = Overlap();
    const int32_t docStart = DocStart();
    const int32_t docEnd = DocEnd();
    int32_t start = 0;
    int32_t end = 0;
    switch (FType) {
      case TdxSearchState::FindInSelection:
        start = FForward && !first ? A : ss;
        end = !FForward && !first ? A : se;
        break;
      case TdxSearchState::FindAfterCaret:
        if (FForward) {
          start = first ? se : A;
          end = docEnd;
        } else {
          start = docStart;
          end = first ? ss : A;
        }
        break;
      case TdxSearchState::FindBeforeCaret:
        if (FForward) {
          start = first ? docStart : A;
          end = std::min(se + c, docEnd);
        } else {
          start = std::max(ss - c, docStart);
          end = first ? docEnd : A;
        }
        break;
      case TdxSearchState::FindAfterSelection:
        if (FForward) {
          start = first ? std::max(se - c, docStart) : A;
          end = docEnd;
        } else {
          start = docStart;
          end = first ? std::min(ss + c, docEnd) : A;
        }
        break;
      default:  // FindBeforeSelection
        if (FForward) {
          start = first ? docStart : A;
          end = std::min(ss + c, docEnd);
        } else {
          start = std::max(se - c, docStart);
          end = first ? docEnd : A;
        }
        break;
    }
    return Provider()->FindInInterval(start, end);
  }

 private:
  TdxSearchState FType;
  bool FForward;
};

// Chooses the first scope from the parameters and hands the step to it.
class TdxFindStartState : public TdxTextSearchStateBase {
 public:
  using TdxTextSearchStateBase::TdxTextSearchStateBase;
  TdxSearchScope SearchScope() const override { TdxRichEditExceptions::RaiseInternalError(); }
  bool ShouldSearch() const override { return true; }
  TdxSearchState Type() const override { return TdxSearchState::FindStart; }
  TdxSearchState GetNextStateType() const override { TdxRichEditExceptions::RaiseInternalError(); }
  std::unique_ptr<TdxSearchResult> FindNext(int32_t AStartPosition) override {
    TdxTextSearchProvider* provider = Provider();  // the state is replaced by the call below
    provider->ChangeState(provider->Parameters()->FindInSelection() ? TdxSearchState::FindInSelection
                                                                    : TdxSearchState::FindAfterCaret);
    return provider->State()->FindNext(AStartPosition);
  }

 protected:
  std::unique_ptr<TdxSearchResult> FindCore(int32_t) override { TdxRichEditExceptions::RaiseInternalError(); }
  bool IsPositionInInterval(int32_t) const override { return true; }
};

class TdxFindFinishState : public TdxTextSearchStateBase {
 public:
  using TdxTextSearchStateBase::TdxTextSearchStateBase;
  TdxSearchScope SearchScope() const override { TdxRichEditExceptions::RaiseInternalError(); }
  bool ShouldSearch() const override { return false; }
  TdxSearchState Type() const override { return TdxSearchState::FindFinish; }
  TdxSearchState GetNextStateType() const override { return TdxSearchState::FindStart; }

 protected:
  std::unique_ptr<TdxSearchResult> FindCore(int32_t) override { TdxRichEditExceptions::RaiseInternalError(); }
  bool IsPositionInInterval(int32_t) const override { TdxRichEditExceptions::RaiseInternalError(); }
};

std::unique_ptr<IdxTextSearchStateBase> CreateScopeState(TdxTextSearchProvider* AProvider,
                                                         TdxSearchState AType, bool AForward) {
  switch (AType) {
    case TdxSearchState::FindStart:
      return std::make_unique<TdxFindStartState>(AProvider);
    case TdxSearchState::FindFinish:
      return std::make_unique<TdxFindFinishState>(AProvider);
    case TdxSearchState::FindInSelection:
    case TdxSearchState::FindAfterSelection:
    case TdxSearchState::FindBeforeSelection:
    case TdxSearchState::FindAfterCaret:
    case TdxSearchState::FindBeforeCaret:
      return std::make_unique<TdxScopeSearchState>(AProvider, AType, AForward);
  }
  TdxRichEditExceptions::RaiseInternalError();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TdxSearchResult> TdxTextSearchStateBase::FindNext(int32_t AStartPosition) {
  if (ShouldSearch() && CanContinueSearch(AStartPosition)) return FindCore(AStartPosition);
  return std::make_unique<TdxSearchResult>();
}

bool TdxTextSearchStateBase::CanContinueSearch(int32_t AStartPosition) const {
  return StartOfIntervalSearch() || IsPositionInInterval(AStartPosition);
}

int32_t TdxTextSearchStateBase::DocStart() const {
  return FSearchProvider->PieceTable()->DocumentStartLogPosition();
}
int32_t TdxTextSearchStateBase::DocEnd() const {
  return FSearchProvider->PieceTable()->DocumentEndLogPosition();
}
int32_t TdxTextSearchStateBase::SelectionStart() const {
  return FSearchProvider->Context()->StartSelection();
}
int32_t TdxTextSearchStateBase::SelectionEnd() const { return FSearchProvider->Context()->EndSelection(); }
bool TdxTextSearchStateBase::StartOfIntervalSearch() const {
  return FSearchProvider->Context()->StartOfIntervalSearch();
}

int32_t TdxTextSearchStateBase::Overlap() const {
  const TdxSearchParameters* parameters = FSearchProvider->Parameters();
  if (parameters->UseRegularExpression()) return 0;
  return std::max(static_cast<int32_t>(parameters->SearchString().size()) - 1, 0);
}

// ---------------------------------------------------------------------------------------------

TdxTextSearchProvider::TdxTextSearchProvider(TdxPieceTable* APieceTable, TdxSearchContext* AContext,
                                             TdxSearchParameters* AParameters,
                                             int32_t AMaxGuaranteedRegexLength)
    : FPieceTable(APieceTable),
      FContext(AContext),
      FParameters(AParameters),
      FMaxGuaranteedRegexLength(AMaxGuaranteedRegexLength) {}

void TdxTextSearchProvider::ChangeState(TdxSearchState ASearchType) {
  SetState(ASearchType);
  FContext->SetSearchState(ASearchType);
}

std::unique_ptr<TdxSearchStrategy> TdxTextSearchProvider::CreateSearchStrategy() {
  return FParameters->UseRegularExpression() ? CreateRegexSearchStrategy() : CreateStringSearchStrategy();
}

std::unique_ptr<TdxSearchResult> TdxTextSearchProvider::FindInInterval(int32_t AStart, int32_t AEnd) {
  const std::unique_ptr<TdxSearchStrategy> strategy = CreateSearchStrategy();
  return strategy->Match(FParameters->SearchString(), FParameters->SearchOptions(), AStart, AEnd);
}

std::unique_ptr<TdxRunInfo> TdxTextSearchProvider::FindNextPosition() {
  if (FContext->SearchState() == TdxSearchState::FindFinish) return nullptr;
  std::unique_ptr<TdxSearchResult> result = FState->FindNext(FContext->StartAt());
  std::unique_ptr<TdxRunInfo> value;
  if (result->Success()) {
    FContext->SetStartOfIntervalSearch(false);
    auto* regexResult = dynamic_cast<TdxRegexSearchResult*>(result.get());
    // The match's groups first: the next start after a replace depends on the expanded text.
    FContext->SetMatchInfo(regexResult ? regexResult->ExtractMatchInfo() : nullptr);
    FContext->SetStartAt(CalculateNextStartAt(*result->Value()));
    FContext->SetMatchCount(FContext->MatchCount() + 1);
    value = result->ExtractValue();
  } else {
    FContext->SetStartOfIntervalSearch(true);
    FContext->SetSearchState(FState->GetNextStateType());
  }
  if (FState->Type() != TdxSearchState::FindFinish && FState->Type() != TdxSearchState::FindStart)
    FContext->SetSearchScope(FState->SearchScope());
  return value;
}

int32_t TdxTextSearchProvider::NextVisiblePosition(int32_t APosition) const {
  const int32_t next = APosition + 1;
  if (next > FPieceTable->DocumentEndLogPosition()) return next;
  const TdxDocumentModelPosition pos =
      TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, next);
  const TdxVisibleTextFilterBase* filter = FPieceTable->VisibleTextFilter();
  if (filter->IsRunVisible(pos.RunIndex())) return next;
  return filter->GetNextVisibleLogPosition(pos, false);
}

int32_t TdxTextSearchProvider::PrevVisiblePosition(int32_t APosition) const {
  const int32_t previous = APosition - 1;
  if (previous < FPieceTable->DocumentStartLogPosition()) return APosition;
  const TdxDocumentModelPosition pos =
      TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, previous);
  const TdxVisibleTextFilterBase* filter = FPieceTable->VisibleTextFilter();
  if (filter->IsRunVisible(pos.RunIndex())) return previous;
  return filter->GetPrevVisibleLogPosition(pos, false);
}

String TdxTextSearchProvider::ReplacementText() const {
  const TdxBufferedRegexSearchResult* info = FContext->MatchInfo();
  if (FParameters->UseRegularExpression() && info)
    return info->RegEx()->Expand(info->Match(), info->Input(), FParameters->ReplaceString());
  return FParameters->ReplaceString();
}

// ---------------------------------------------------------------------------------------------

TdxTextSearchForwardProvider::TdxTextSearchForwardProvider(TdxPieceTable* APieceTable,
                                                           TdxSearchContext* AContext,
                                                           TdxSearchParameters* AParameters,
                                                           int32_t AMaxGuaranteedRegexLength)
    : TdxTextSearchProvider(APieceTable, AContext, AParameters, AMaxGuaranteedRegexLength) {
  SetState(AContext->SearchState());
}

void TdxTextSearchForwardProvider::SetState(TdxSearchState ASearchType) {
  SetStateObject(CreateScopeState(this, ASearchType, true));
}

std::unique_ptr<TdxSearchStrategy> TdxTextSearchForwardProvider::CreateStringSearchStrategy() {
  return std::make_unique<TdxTextSearchByStringForwardStrategy>(PieceTable());
}

std::unique_ptr<TdxSearchStrategy> TdxTextSearchForwardProvider::CreateRegexSearchStrategy() {
  return std::make_unique<TdxTextSearchByRegexForwardStrategy>(PieceTable(), MaxGuaranteedRegexLength());
}

int32_t TdxTextSearchForwardProvider::CalculateNextStartAt(const TdxRunInfo& AResult) {
  const int32_t start = AResult.Start().LogPosition();
  const int32_t end = AResult.End().LogPosition();
  if (Context()->Action() == TdxSearchAction::Find) {
    if (Parameters()->UseRegularExpression()) return start < end ? end : NextVisiblePosition(end);
    return NextVisiblePosition(start);  // overlapping matches are found
  }
  // After a replacement: behind the inserted text, so that it is not searched again; after an
  // empty match one visible character further, so that x* or ^ cannot match at the same place
  // for ever.
  const int32_t after = start + static_cast<int32_t>(ReplacementText().size());
  return start == end ? NextVisiblePosition(after) : after;
}

TdxTextSearchBackwardProvider::TdxTextSearchBackwardProvider(TdxPieceTable* APieceTable,
                                                             TdxSearchContext* AContext,
                                                             TdxSearchParameters* AParameters,
                                                             int32_t AMaxGuaranteedRegexLength)
    : TdxTextSearchProvider(APieceTable, AContext, AParameters, AMaxGuaranteedRegexLength) {
  SetState(AContext->SearchState());
}

void TdxTextSearchBackwardProvider::SetState(TdxSearchState ASearchType) {
  SetStateObject(CreateScopeState(this, ASearchType, false));
}

std::unique_ptr<TdxSearchStrategy> TdxTextSearchBackwardProvider::CreateStringSearchStrategy() {
  return std::make_unique<TdxTextSearchByStringBackwardStrategy>(PieceTable());
}

std::unique_ptr<TdxSearchStrategy> TdxTextSearchBackwardProvider::CreateRegexSearchStrategy() {
  return std::make_unique<TdxTextSearchByRegexBackwardStrategy>(PieceTable(), MaxGuaranteedRegexLength());
}

int32_t TdxTextSearchBackwardProvider::CalculateNextStartAt(const TdxRunInfo& AResult) {
  const int32_t start = AResult.Start().LogPosition();
  const int32_t end = AResult.End().LogPosition();
  // After a replacement the search goes on before the match start: the replaced text lies at
  // and after it, and the character just before it is still to be searched. An empty match
  // moves one visible character back, so that it cannot repeat.
  if (Context()->Action() != TdxSearchAction::Find) return start < end ? start : PrevVisiblePosition(start);
  if (Parameters()->UseRegularExpression()) return start < end ? start : PrevVisiblePosition(start);
  return PrevVisiblePosition(end);
}
