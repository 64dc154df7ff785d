#include "richedit/model/document/DocumentModelPosition.h"

#include <algorithm>

#include "richedit/model/document/CustomPieceTable.h"

void TdxDocumentModelPosition::CopyFrom(const TdxDocumentModelPosition& APos) {
  FLogPosition = APos.FLogPosition;
  FParagraphIndex = APos.FParagraphIndex;
  FRunIndex = APos.FRunIndex;
  FRunStartLogPosition = APos.FRunStartLogPosition;
}

void TdxDocumentModelPosition::Update() {
  FParagraphIndex = FPieceTable->FindParagraphIndex(FLogPosition);
  int32_t runIndex = -1;
  FRunStartLogPosition = FPieceTable->FindRunStartLogPosition(
      FPieceTable->Paragraphs()->GetItemBase(FParagraphIndex), FLogPosition, runIndex);
  FRunIndex = runIndex;
}

int32_t TdxDocumentModelPosition::GetRunEndLogPosition() const {
  if (FLogPosition == INT32_MAX) return INT32_MAX;
  return FRunStartLogPosition + FPieceTable->Runs()->GetItem(FRunIndex)->Length() - 1;
}

namespace {
// Where run ARunIndex of the paragraph starts (the paragraph's end for the index after its last
// run), walking from the nearer end of the paragraph. Ranges grow where text is added, at the
// end of the paragraph being written, so a load that reports every run it adds walks a run or
// two each time instead of the whole paragraph before it.
int32_t RunStartInParagraph(const TdxCustomPieceTable& APieceTable, const TdxParagraphBase& AParagraph,
                            int32_t ARunIndex) {
  const int32_t first = AParagraph.FirstRunIndex(), last = AParagraph.LastRunIndex();
  int32_t result;
  if (ARunIndex - first <= last + 1 - ARunIndex) {
    result = AParagraph.LogPosition();
    for (int32_t i = first; i < ARunIndex; ++i) result += APieceTable.Runs()->GetItem(i)->Length();
  } else {
    result = AParagraph.LogPosition() + AParagraph.Length();
    for (int32_t i = last; i >= ARunIndex; --i) result -= APieceTable.Runs()->GetItem(i)->Length();
  }
  return result;
}
}  // namespace

void TdxDocumentModelPosition::SetParagraphStart(int32_t AParagraphIndex) {
  const TdxParagraphBase* paragraph = FPieceTable->Paragraphs()->GetItemBase(AParagraphIndex);
  FLogPosition = paragraph->LogPosition();
  FParagraphIndex = AParagraphIndex;
  FRunIndex = paragraph->FirstRunIndex();
  FRunStartLogPosition = FLogPosition;
}

void TdxDocumentModelPosition::SetParagraphEnd(int32_t AParagraphIndex) {
  const TdxParagraphBase* paragraph = FPieceTable->Paragraphs()->GetItemBase(AParagraphIndex);
  FLogPosition = paragraph->LogPosition() + paragraph->Length();
  FParagraphIndex = AParagraphIndex;
  FRunIndex = paragraph->LastRunIndex();
  FRunStartLogPosition = FLogPosition - FPieceTable->Runs()->GetItem(FRunIndex)->Length();
}

void TdxDocumentModelPosition::SetRunStart(int32_t ARunIndex) {
  const TdxParagraphBase* paragraph = FPieceTable->Runs()->GetItem(ARunIndex)->Paragraph();
  FLogPosition = RunStartInParagraph(*FPieceTable, *paragraph, ARunIndex);
  FParagraphIndex = paragraph->Index();
  FRunIndex = ARunIndex;
  FRunStartLogPosition = FLogPosition;
}

void TdxDocumentModelPosition::SetRunEnd(int32_t ARunIndex) {
  const TdxParagraphBase* paragraph = FPieceTable->Runs()->GetItem(ARunIndex)->Paragraph();
  FLogPosition = RunStartInParagraph(*FPieceTable, *paragraph, ARunIndex + 1);
  FParagraphIndex = paragraph->Index() + (ARunIndex == paragraph->LastRunIndex() ? 1 : 0);
  FRunIndex = ARunIndex + 1;
  FRunStartLogPosition = FLogPosition;
}

TdxDocumentModelPosition TdxDocumentModelPosition::FromParagraphStart(TdxCustomPieceTable* APieceTable,
                                                                      int32_t AParagraphIndex) {
  TdxDocumentModelPosition result(APieceTable);
  result.SetParagraphStart(AParagraphIndex);
  return result;
}

TdxDocumentModelPosition TdxDocumentModelPosition::FromParagraphEnd(TdxCustomPieceTable* APieceTable,
                                                                    int32_t AParagraphIndex) {
  TdxDocumentModelPosition result(APieceTable);
  result.SetParagraphEnd(AParagraphIndex);
  return result;
}

TdxDocumentModelPosition TdxDocumentModelPosition::FromRunStart(TdxCustomPieceTable* APieceTable,
                                                                int32_t ARunIndex) {
  TdxDocumentModelPosition result(APieceTable);
  result.SetRunStart(ARunIndex);
  return result;
}

TdxDocumentModelPosition TdxDocumentModelPosition::FromRunEnd(TdxCustomPieceTable* APieceTable,
                                                              int32_t ARunIndex) {
  TdxDocumentModelPosition result(APieceTable);
  result.SetRunEnd(ARunIndex);
  return result;
}

TdxDocumentModelPosition TdxDocumentModelPosition::FromDocumentEnd(TdxCustomPieceTable* APieceTable) {
  TdxDocumentModelPosition result(APieceTable);
  result.FLogPosition = APieceTable->DocumentEndLogPosition();
  result.FRunStartLogPosition = result.FLogPosition;
  result.FParagraphIndex = APieceTable->Paragraphs()->Count() - 1;
  result.FRunIndex = APieceTable->Runs()->Count() - 1;
  return result;
}

TdxDocumentModelPosition TdxDocumentModelPosition::LogPositionToModelPosition(
    TdxCustomPieceTable* APieceTable, int32_t ALogPosition) {
  TdxDocumentModelPosition result(APieceTable);
  result.FLogPosition = ALogPosition;
  result.Update();
  return result;
}

void TdxDocumentModelPosition::MoveForwardCore() {
  ++FLogPosition;
  if (FLogPosition > GetRunEndLogPosition()) {
    ++FRunIndex;
    FParagraphIndex = FPieceTable->Runs()->GetItem(FRunIndex)->Paragraph()->Index();
    FRunStartLogPosition = FLogPosition;
  }
}

void TdxDocumentModelPosition::MoveBackwardCore() {
  --FLogPosition;
  if (FLogPosition >= FRunStartLogPosition) return;
  if (FRunIndex <= 0) {
    FLogPosition = FRunStartLogPosition;
    return;
  }
  --FRunIndex;
  const TdxRunBase* run = FPieceTable->Runs()->GetItem(FRunIndex);
  FParagraphIndex = run->Paragraph()->Index();
  FRunStartLogPosition = FLogPosition - run->Length() + 1;
}

TdxDocumentModelPosition TdxDocumentModelPosition::MoveForward(const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  result.MoveForwardCore();
  return result;
}

TdxDocumentModelPosition TdxDocumentModelPosition::MoveBackward(const TdxDocumentModelPosition& APos) {
  TdxDocumentModelPosition result = APos;
  result.MoveBackwardCore();
  return result;
}

std::unique_ptr<TdxRunInfo> TdxRunInfo::Clone() const {
  auto result = std::make_unique<TdxRunInfo>(FStart.PieceTable());
  result->CopyFrom(*this);
  return result;
}

// Anchor

bool TdxDocumentModelPositionAnchor::Accepts(TdxCustomPieceTable* APieceTable) {
  FPositionChanged = false;
  return FPosition && APieceTable == FPosition->PieceTable();
}

bool TdxDocumentModelPositionAnchor::IsRemembered(int32_t AId) const {
  return AId != 0 && std::binary_search(FIds->begin(), FIds->end(), AId);
}

void TdxDocumentModelPositionAnchor::Remember(int32_t AId) {
  if (AId == 0) return;
  const auto place = std::lower_bound(FIds->begin(), FIds->end(), AId);
  if (place == FIds->end() || *place != AId) FIds->insert(place, AId);
}

void TdxDocumentModelPositionAnchor::OnRunInserted(TdxCustomPieceTable* APieceTable, int32_t ANewRunIndex,
                                                   int32_t ALength, int32_t AHistoryNotificationId) {
  if (!Accepts(APieceTable)) return;
  TdxDocumentModelPosition& pos = *FPosition;
  if (ANewRunIndex < pos.RunIndex() ||
      (ANewRunIndex == pos.RunIndex() && !IsRemembered(AHistoryNotificationId))) {
    pos.SetRunIndex(pos.RunIndex() + 1);
    pos.SetRunStartLogPosition(pos.RunStartLogPosition() + ALength);
    pos.SetLogPosition(pos.LogPosition() + ALength);
    FPositionChanged = true;
  }
}

void TdxDocumentModelPositionAnchor::OnRunRemoved(TdxCustomPieceTable* APieceTable, int32_t ARunIndex,
                                                  int32_t ALength, int32_t AHistoryNotificationId) {
  if (!Accepts(APieceTable)) return;
  TdxDocumentModelPosition& pos = *FPosition;
  if (ARunIndex < pos.RunIndex()) {
    pos.SetRunIndex(pos.RunIndex() - 1);
    pos.SetRunStartLogPosition(pos.RunStartLogPosition() - ALength);
    pos.SetLogPosition(pos.LogPosition() - ALength);
    FPositionChanged = true;
  } else if (ARunIndex == pos.RunIndex()) {
    if (pos.LogPosition() == pos.RunStartLogPosition()) {
      Remember(AHistoryNotificationId);
    } else {
      pos.SetLogPosition(pos.RunStartLogPosition());
      FPositionChanged = true;
    }
  }
}

void TdxDocumentModelPositionAnchor::OnRunSplit(TdxCustomPieceTable* APieceTable, int32_t ARunIndex,
                                                int32_t ASplitOffset) {
  if (!Accepts(APieceTable)) return;
  TdxDocumentModelPosition& pos = *FPosition;
  if (ARunIndex < pos.RunIndex()) {
    pos.SetRunIndex(pos.RunIndex() + 1);
    FPositionChanged = true;
  } else if (ARunIndex == pos.RunIndex() && pos.GetRunOffset() >= ASplitOffset) {
    pos.SetRunStartLogPosition(pos.RunStartLogPosition() + ASplitOffset);
    pos.SetRunIndex(pos.RunIndex() + 1);
    FPositionChanged = true;
  }
}

void TdxDocumentModelPositionAnchor::OnRunJoined(TdxCustomPieceTable* APieceTable, int32_t AJoinedRunIndex,
                                                 int32_t ASplitOffset, int32_t ATailRunLength) {
  if (!Accepts(APieceTable)) return;
  TdxDocumentModelPosition& pos = *FPosition;
  if (pos.RunIndex() == AJoinedRunIndex + 1) {
    const int32_t joinedLength = ASplitOffset + ATailRunLength;
    pos.SetRunIndex(pos.RunIndex() - 1);
    pos.SetRunStartLogPosition(pos.RunStartLogPosition() + ATailRunLength - joinedLength);
    FPositionChanged = true;
  } else if (pos.RunIndex() > AJoinedRunIndex + 1) {
    pos.SetRunIndex(pos.RunIndex() - 1);
    FPositionChanged = true;
  }
}

void TdxDocumentModelPositionAnchor::OnRunMerged(TdxCustomPieceTable* APieceTable, int32_t ARunIndex,
                                                 int32_t ADeltaRunLength) {
  if (!Accepts(APieceTable)) return;
  TdxDocumentModelPosition& pos = *FPosition;
  if (ARunIndex < pos.RunIndex()) {
    pos.SetLogPosition(pos.LogPosition() + ADeltaRunLength);
    pos.SetRunStartLogPosition(pos.RunStartLogPosition() + ADeltaRunLength);
    FPositionChanged = true;
  }
}

void TdxDocumentModelPositionAnchor::OnRunUnmerged(TdxCustomPieceTable* APieceTable, int32_t ARunIndex,
                                                   int32_t ADeltaRunLength) {
  OnRunMerged(APieceTable, ARunIndex, ADeltaRunLength);
}

void TdxDocumentModelPositionAnchor::OnParagraphInserted(TdxCustomPieceTable* APieceTable,
                                                         int32_t AParagraphIndex, int32_t ARunIndex,
                                                         int32_t AHistoryNotificationId) {
  if (!Accepts(APieceTable)) return;
  TdxDocumentModelPosition& pos = *FPosition;
  if (AParagraphIndex < pos.ParagraphIndex() || ARunIndex < pos.RunIndex() ||
      (ARunIndex == pos.RunIndex() && !IsRemembered(AHistoryNotificationId))) {
    pos.SetParagraphIndex(pos.ParagraphIndex() + 1);
    FPositionChanged = true;
  }
}

void TdxDocumentModelPositionAnchor::OnParagraphRemoved(TdxCustomPieceTable* APieceTable,
                                                        int32_t AParagraphIndex,
                                                        int32_t AHistoryNotificationId) {
  if (!Accepts(APieceTable)) return;
  TdxDocumentModelPosition& pos = *FPosition;
  if (AParagraphIndex < pos.ParagraphIndex()) {
    pos.SetParagraphIndex(std::max(0, pos.ParagraphIndex() - 1));
    FPositionChanged = true;
  } else if (AParagraphIndex == pos.ParagraphIndex()) {
    Remember(AHistoryNotificationId);
  }
}

void TdxDocumentModelPositionAnchor::OnParagraphMerged(TdxCustomPieceTable* APieceTable,
                                                       int32_t AParagraphIndex, int32_t ARunIndex,
                                                       int32_t AHistoryNotificationId) {
  if (!Accepts(APieceTable)) return;
  TdxDocumentModelPosition& pos = *FPosition;
  if (AParagraphIndex < pos.ParagraphIndex() ||
      (AParagraphIndex == pos.ParagraphIndex() && pos.RunIndex() >= ARunIndex)) {
    pos.SetParagraphIndex(std::max(0, pos.ParagraphIndex() - 1));
    FPositionChanged = true;
  } else if (AParagraphIndex + 1 == pos.ParagraphIndex() && ARunIndex == pos.RunIndex()) {
    Remember(AHistoryNotificationId);
  }
}
