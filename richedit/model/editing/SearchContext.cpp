#include "richedit/model/editing/SearchContext.h"

#include <memory>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"

namespace {

TdxSearchLogicalAction LogicalActionOf(TdxSearchAction AAction, TdxRichEditSearchDirection ADirection) {
  const bool forward = ADirection == TdxRichEditSearchDirection::Forward;
  if (AAction == TdxSearchAction::ReplaceAll)
    return forward ? TdxSearchLogicalAction::ReplaceAllForward : TdxSearchLogicalAction::ReplaceAllBackward;
  return forward ? TdxSearchLogicalAction::FindReplaceForward : TdxSearchLogicalAction::FindReplaceBackward;
}

}  // namespace

TdxSearchContext::TdxSearchContext(TdxPieceTable* APieceTable)
    : FSearchInfo(std::make_unique<TdxSearchContextInfo>()),
      FPieceTable(APieceTable),
      FDocumentModel(APieceTable->DocumentModel()) {}

TdxSearchContext::~TdxSearchContext() { StopListeningToSelection(); }

int32_t TdxSearchContext::StartSelection() const {
  return FStartSelectionPosition ? FStartSelectionPosition->Position()->LogPosition() : 0;
}

int32_t TdxSearchContext::EndSelection() const {
  return FEndSelectionPosition ? FEndSelectionPosition->Position()->LogPosition() : 0;
}

void TdxSearchContext::BeginSearch(TdxSearchAction AAction, TdxRichEditSearchDirection ADirection) {
  if (FSuspendCount == 0) {
    FAction = AAction;
    FDirection = ADirection;
    const TdxSearchLogicalAction logical = LogicalActionOf(AAction, ADirection);
    if (logical != FLogicalAction) {
      ResetSequence();
      const TdxSimpleSelection* selection = DocumentModel()->Selection();
      const int32_t start = selection != nullptr ? selection->NormalizedStart() : 0;
      const int32_t end = selection != nullptr ? selection->NormalizedEnd() : 0;
      FStartPos = TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, start);
      FEndPos = TdxDocumentModelPosition::LogPositionToModelPosition(FPieceTable, end);
      FStartSelectionPosition = std::make_unique<TdxDocumentModelPositionAnchor>(&FStartPos);
      FEndSelectionPosition = std::make_unique<TdxDocumentModelPositionAnchor>(&FEndPos);
      FLogicalAction = logical;
    }
    StopListeningToSelection();
  }
  ++FSuspendCount;
}

void TdxSearchContext::EndSearch() {
  if (FSuspendCount > 0) --FSuspendCount;
  if (FSuspendCount != 0) return;
  if (SearchState() == TdxSearchState::FindFinish)
    Clear();
  else
    ListenToSelection();
}

void TdxSearchContext::Clear() {
  ResetSequence();
  FLogicalAction = TdxSearchLogicalAction::None;
}

void TdxSearchContext::ResetSequence() {
  FSearchInfo = std::make_unique<TdxSearchContextInfo>();
  FStartSelectionPosition.reset();
  FEndSelectionPosition.reset();
  FMatchInfo.reset();
}

void TdxSearchContext::ListenToSelection() {
  StopListeningToSelection();
  FSelectionToken = DocumentModel()->InnerSelectionChanged.Subscribe([this] {
    // Any change of the selection between commands ends the sequence.
    Clear();
    StopListeningToSelection();
  });
}

void TdxSearchContext::StopListeningToSelection() {
  if (FSelectionToken == 0) return;
  DocumentModel()->InnerSelectionChanged.Unsubscribe(FSelectionToken);
  FSelectionToken = 0;
}

std::unique_ptr<TdxSearchCompleteEventArgs> TdxSearchContext::CreateEventArgs(
    const String& ASearchString, const String& AReplaceString) const {
  auto args = std::make_unique<TdxSearchCompleteEventArgs>(FAction, FDirection, SearchScope());
  args->SetMatchCount(MatchCount());
  args->SetReplaceCount(ReplaceCount());
  args->SetEntireDocument(SearchState() == TdxSearchState::FindFinish);
  args->SetSearchString(ASearchString);
  args->SetReplaceString(AReplaceString);
  return args;
}

template <typename TNotify>
void TdxSearchContext::NotifyAnchors(TNotify ANotify) {
  if (FStartSelectionPosition) ANotify(*FStartSelectionPosition);
  if (FEndSelectionPosition) ANotify(*FEndSelectionPosition);
}

void TdxSearchContext::OnParagraphInserted(TdxCustomPieceTable* APieceTable, int32_t, int32_t AParagraphIndex,
                                           int32_t ARunIndex, const TdxTableCell*, bool, int32_t,
                                           int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnParagraphInserted(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxSearchContext::OnParagraphRemoved(TdxCustomPieceTable* APieceTable, int32_t, int32_t AParagraphIndex,
                                          int32_t, int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnParagraphRemoved(APieceTable, AParagraphIndex, AHistoryNotificationId);
  });
}

void TdxSearchContext::OnParagraphMerged(TdxCustomPieceTable* APieceTable, int32_t, int32_t AParagraphIndex,
                                         int32_t ARunIndex, int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnParagraphMerged(APieceTable, AParagraphIndex, ARunIndex, AHistoryNotificationId);
  });
}

void TdxSearchContext::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t, int32_t ANewRunIndex,
                                     int32_t ALength, int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunInserted(APieceTable, ANewRunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxSearchContext::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                                    int32_t ALength, int32_t AHistoryNotificationId) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunRemoved(APieceTable, ARunIndex, ALength, AHistoryNotificationId);
  });
}

void TdxSearchContext::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                                  int32_t ASplitOffset) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunSplit(APieceTable, ARunIndex, ASplitOffset);
  });
}

void TdxSearchContext::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t, int32_t AJoinedRunIndex,
                                   int32_t ASplitOffset, int32_t ATailRunLength) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunJoined(APieceTable, AJoinedRunIndex, ASplitOffset, ATailRunLength);
  });
}

void TdxSearchContext::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                                   int32_t ADeltaRunLength) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunMerged(APieceTable, ARunIndex, ADeltaRunLength);
  });
}

void TdxSearchContext::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t, int32_t ARunIndex,
                                     int32_t ADeltaRunLength) {
  NotifyAnchors([&](TdxDocumentModelPositionAnchor& AAnchor) {
    AAnchor.OnRunUnmerged(APieceTable, ARunIndex, ADeltaRunLength);
  });
}
