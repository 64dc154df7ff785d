#pragma once

// What a find-and-replace sequence keeps from one command to the next: its kind and direction,
// the counts, the walk's state, the selection it started from (kept valid through edits) and the
// last regular-expression match.

#include <cstdint>
#include <memory>

#include "platform/core/Events.h"
#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "platform/text/Regex.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"
#include "richedit/model/document/RichEditEventArgs.h"

class TdxPieceTable;
class TdxDocumentModel;

enum class TdxSearchAction : uint8_t { Find = 0, Replace = 1, ReplaceAll = 2 };
enum class TdxRichEditSearchDirection : uint8_t { Forward, Backward };
enum class TdxSearchLogicalAction : uint8_t {
  None = 0,
  FindReplaceForward = 1,
  FindReplaceBackward = 2,
  ReplaceAllForward = 3,
  ReplaceAllBackward = 4,
};
enum class TdxSearchScope : uint8_t {
  None = 0,
  SelectedText = 1,
  AboveSelectedText = 2,
  BelowSelectedText = 3
};
enum class TdxSearchState : uint8_t {
  FindStart = 0,
  FindInSelection = 1,
  FindAfterSelection = 2,
  FindBeforeSelection = 3,
  FindAfterCaret = 4,
  FindBeforeCaret = 5,
  FindFinish = 6,
};
enum class TdxRichEditSearchOption : uint8_t { CaseSensitive = 0, WholeWord = 1 };
using TdxSearchOptions = platform::Set<TdxRichEditSearchOption, 8>;

class TdxSearchParameters {
 public:
  TdxSearchOptions SearchOptions() const { return FSearchOptions; }
  bool CaseSensitive() const { return Has(TdxRichEditSearchOption::CaseSensitive); }
  void SetCaseSensitive(bool AValue) { Include(TdxRichEditSearchOption::CaseSensitive, AValue); }
  bool FindWholeWord() const { return Has(TdxRichEditSearchOption::WholeWord); }
  void SetFindWholeWord(bool AValue) { Include(TdxRichEditSearchOption::WholeWord, AValue); }
  bool FindInSelection() const { return FFindInSelection; }
  void SetFindInSelection(bool AValue) { FFindInSelection = AValue; }
  bool UseRegularExpression() const { return FUseRegularExpression; }
  void SetUseRegularExpression(bool AValue) { FUseRegularExpression = AValue; }
  const String& SearchString() const { return FSearchString; }
  void SetSearchString(const String& AValue) { FSearchString = AValue; }
  const String& ReplaceString() const { return FReplaceString; }
  void SetReplaceString(const String& AValue) { FReplaceString = AValue; }

 private:
  bool Has(TdxRichEditSearchOption AOption) const { return FSearchOptions.Contains(AOption); }
  void Include(TdxRichEditSearchOption AOption, bool AValue) {
    if (AValue)
      FSearchOptions.Include(AOption);
    else
      FSearchOptions.Exclude(AOption);
  }

  TdxSearchOptions FSearchOptions;
  bool FFindInSelection = false;
  bool FUseRegularExpression = false;
  String FSearchString;
  String FReplaceString;
};

struct TdxSearchContextInfo {
  int32_t MatchCount = 0;
  int32_t ReplaceCount = 0;
  bool StartOfIntervalSearch = true;
  int32_t LastResult = 0;
  TdxSearchState SearchState = TdxSearchState::FindStart;
  TdxSearchScope SearchScope = TdxSearchScope::None;
};

class TdxSearchCompleteEventArgs : public TdxCancelEventArgs {
 public:
  TdxSearchCompleteEventArgs(TdxSearchAction AAction, TdxRichEditSearchDirection ADirection,
                             TdxSearchScope ASearchScope)
      : FAction(AAction), FDirection(ADirection), FSearchScope(ASearchScope) {}
  TdxSearchAction Action() const { return FAction; }
  TdxRichEditSearchDirection Direction() const { return FDirection; }
  TdxSearchScope SearchScope() const { return FSearchScope; }
  int32_t MatchCount() const { return FMatchCount; }
  void SetMatchCount(int32_t AValue) { FMatchCount = AValue; }
  int32_t ReplaceCount() const { return FReplaceCount; }
  void SetReplaceCount(int32_t AValue) { FReplaceCount = AValue; }
  const String& SearchString() const { return FSearchString; }
  void SetSearchString(const String& AValue) { FSearchString = AValue; }
  const String& ReplaceString() const { return FReplaceString; }
  void SetReplaceString(const String& AValue) { FReplaceString = AValue; }
  bool EntireDocument() const { return FEntireDocument; }
  void SetEntireDocument(bool AValue) { FEntireDocument = AValue; }
  bool Continue() const { return FContinue; }
  void SetContinue(bool AValue) { FContinue = AValue; }

 private:
  TdxSearchAction FAction;
  TdxRichEditSearchDirection FDirection;
  TdxSearchScope FSearchScope;
  int32_t FMatchCount = 0;
  int32_t FReplaceCount = 0;
  String FSearchString;
  String FReplaceString;
  bool FEntireDocument = false;
  bool FContinue = false;
};

// The last match of a regular-expression search over a buffer of text that begins at Offset: the
// compiled expression is shared with the search that made it, so a later search in the same
// sequence can go on from the match without compiling again.
class TdxBufferedRegexSearchResult {
 public:
  TdxBufferedRegexSearchResult(std::shared_ptr<const platform::text::Regex> ARegEx,
                               const platform::text::RegexMatch& AMatch,
                               const TdxDocumentModelPosition& AOffset, String AInput = String())
      : FRegEx(std::move(ARegEx)), FMatch(AMatch), FOffset(AOffset), FInput(std::move(AInput)) {}
  const std::shared_ptr<const platform::text::Regex>& RegEx() const { return FRegEx; }
  const platform::text::RegexMatch& Match() const { return FMatch; }
  const TdxDocumentModelPosition& Offset() const { return FOffset; }
  // The text the match indices count in (the search window), so that a replacement can be
  // expanded against the groups after the search has moved on.
  const String& Input() const { return FInput; }
  // -1 until the search engine computes where the match lies in the document.
  int32_t AbsolutePosition() const { return FAbsolutePosition; }
  void SetAbsolutePosition(int32_t AValue) { FAbsolutePosition = AValue; }

 private:
  std::shared_ptr<const platform::text::Regex> FRegEx;
  platform::text::RegexMatch FMatch;
  TdxDocumentModelPosition FOffset;
  String FInput;
  int32_t FAbsolutePosition = -1;
};

// One per document. Idle (no sequence), running (inside BeginSearch/EndSearch) or waiting between
// commands, when any change of the selection ends the sequence.
class TdxSearchContext : public IdxDocumentModelStructureChangedListener {
 public:
  explicit TdxSearchContext(TdxPieceTable* APieceTable);
  ~TdxSearchContext() override;
  TdxSearchContext(const TdxSearchContext&) = delete;
  TdxSearchContext& operator=(const TdxSearchContext&) = delete;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  virtual TdxSearchContextInfo& GetSearchInfo() { return *FSearchInfo; }

  TdxSearchLogicalAction LogicalAction() const { return FLogicalAction; }
  TdxSearchAction Action() const { return FAction; }
  TdxRichEditSearchDirection Direction() const { return FDirection; }
  bool IsExecuteLocked() const { return FSuspendCount > 0; }
  bool IsListeningToSelection() const { return FSelectionToken != 0; }

  int32_t MatchCount() const { return FSearchInfo->MatchCount; }
  void SetMatchCount(int32_t AValue) { FSearchInfo->MatchCount = AValue; }
  int32_t ReplaceCount() const { return FSearchInfo->ReplaceCount; }
  void SetReplaceCount(int32_t AValue) { FSearchInfo->ReplaceCount = AValue; }
  bool StartOfIntervalSearch() const { return FSearchInfo->StartOfIntervalSearch; }
  void SetStartOfIntervalSearch(bool AValue) { FSearchInfo->StartOfIntervalSearch = AValue; }
  TdxSearchState SearchState() const { return FSearchInfo->SearchState; }
  void SetSearchState(TdxSearchState AValue) { FSearchInfo->SearchState = AValue; }
  TdxSearchScope SearchScope() const { return FSearchInfo->SearchScope; }
  void SetSearchScope(TdxSearchScope AValue) { FSearchInfo->SearchScope = AValue; }
  int32_t StartAt() const { return FSearchInfo->LastResult; }
  void SetStartAt(int32_t AValue) { FSearchInfo->LastResult = AValue; }
  bool StartOfSearch() const { return SearchState() == TdxSearchState::FindStart; }
  bool EndOfSearch() const { return SearchState() == TdxSearchState::FindFinish; }

  TdxDocumentModelPositionAnchor* StartSelectionAnchor() const { return FStartSelectionPosition.get(); }
  TdxDocumentModelPositionAnchor* EndSelectionAnchor() const { return FEndSelectionPosition.get(); }
  // The log positions the sequence started from, following the edits made since.
  int32_t StartSelection() const;
  int32_t EndSelection() const;
  TdxBufferedRegexSearchResult* MatchInfo() const { return FMatchInfo.get(); }
  void SetMatchInfo(std::unique_ptr<TdxBufferedRegexSearchResult> AValue) { FMatchInfo = std::move(AValue); }

  // Find and replace in one direction share a sequence; another direction or a switch to or from
  // replace-all starts a new one. A nested begin only counts.
  virtual void BeginSearch(TdxSearchAction AAction, TdxRichEditSearchDirection ADirection);
  virtual void EndSearch();
  virtual void StopSearching() { SetSearchState(TdxSearchState::FindFinish); }
  virtual void Clear();
  std::unique_ptr<TdxSearchCompleteEventArgs> CreateEventArgs(const String& ASearchString,
                                                              const String& AReplaceString) const;

  // IdxDocumentModelStructureChangedListener: passed to the two anchors.
  void OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                           int32_t ARunIndex, const TdxTableCell* ACell, bool AIsParagraphMerged,
                           int32_t AActualParagraphIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                          int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t ASectionIndex, int32_t AParagraphIndex,
                         int32_t ARunIndex, int32_t AHistoryNotificationId) override;
  void OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ANewRunIndex,
                     int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                    int32_t ALength, int32_t AHistoryNotificationId) override;
  void OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                  int32_t ASplitOffset) override;
  void OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t AJoinedRunIndex,
                   int32_t ASplitOffset, int32_t ATailRunLength) override;
  void OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                   int32_t ADeltaRunLength) override;
  void OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex, int32_t ARunIndex,
                     int32_t ADeltaRunLength) override;
  void OnFieldRemoved(TdxCustomPieceTable*, int32_t) override {}
  void OnFieldInserted(TdxCustomPieceTable*, int32_t) override {}
  void OnBeginMultipleRunSplit(TdxCustomPieceTable*) override {}
  void OnEndMultipleRunSplit(TdxCustomPieceTable*) override {}

 private:
  void ResetSequence();
  void ListenToSelection();
  void StopListeningToSelection();
  template <typename TNotify>
  void NotifyAnchors(TNotify ANotify);

  std::unique_ptr<TdxSearchContextInfo> FSearchInfo;
  std::unique_ptr<TdxBufferedRegexSearchResult> FMatchInfo;
  std::unique_ptr<TdxDocumentModelPositionAnchor> FStartSelectionPosition;
  std::unique_ptr<TdxDocumentModelPositionAnchor> FEndSelectionPosition;
  TdxPieceTable* FPieceTable;        // not owned
  TdxDocumentModel* FDocumentModel;  // not owned
  TdxSearchLogicalAction FLogicalAction = TdxSearchLogicalAction::None;
  TdxSearchAction FAction = TdxSearchAction::Find;
  TdxRichEditSearchDirection FDirection = TdxRichEditSearchDirection::Forward;
  int32_t FSuspendCount = 0;
  TdxDocumentModelPosition FStartPos;
  TdxDocumentModelPosition FEndPos;
  platform::MulticastEvent<>::Token FSelectionToken = 0;
};
