#include "richedit/model/editing/ObjectInserter.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxObjectInserter::TdxObjectInserter(TdxSimplePieceTable* APieceTable)
    : FDocumentModel(APieceTable->DocumentModel()), FPieceTable(APieceTable) {}

void TdxSimplePieceTableObjectInserter::Merge(int32_t, int32_t) {
  TdxRichEditExceptions::RaiseInternalError();
}

// Text

bool TdxSimpleTextInserter::CanMerge(int32_t ALogPosition) const {
  const TdxLastInsertedRunInfo& info = PieceTable()->LastInsertedRunInfo();
  if (ALogPosition != info.LogPosition() || !info.Run()) return false;
  // The run grows over the buffer characters that follow its own, so they must be the ones just
  // appended: after an undo the run may end anywhere before the buffer's end.
  const TdxTextRunBase* run = info.Run();
  return static_cast<int64_t>(run->StartIndex()) + run->Length() ==
         static_cast<int64_t>(PieceTable()->TextBuffer().Length()) - FTextLength;
}

void TdxSimpleTextInserter::Merge(int32_t ALogPosition, int32_t) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  const TdxLastInsertedRunInfo& info = pieceTable->LastInsertedRunInfo();
  // A run that a load appended has no undo step to grow, and needs none: it cannot be undone.
  if (!info.HistoryItem()) {
    pieceTable->GrowRunAppendedOnLoad(ALogPosition, FTextLength);
    return;
  }
  auto item = std::make_unique<TdxTextRunAppendTextHistoryItem>(pieceTable);
  // The paragraph is the run's own: the run ends at ALogPosition, which a caller's paragraph
  // index might not match.
  item->SetParagraphIndex(info.Run()->Paragraph()->Index());
  item->SetRunIndex(info.RunIndex());
  item->SetLogPosition(ALogPosition);
  item->SetTextLength(FTextLength);
  auto* history = dynamic_cast<TdxRichEditDocumentHistory*>(DocumentModel()->History());
  if (!history) {
    DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
    return;
  }
  TdxTextRunAppendTextHistoryItem* raw = history->AddRangeTextAppendedHistoryItem(std::move(item));
  platform::ScopeExit withdraw([history, raw] { history->Withdraw(raw); });
  raw->Execute();
  withdraw.Dismiss();
  // Typed text that folds into the run adds no undo step, so nothing else tells the listeners
  // that the content changed. Raised once the change is complete: a listener that fails then
  // finds the document consistent (undo and redo raise it through the history).
  history->RaiseOperationCompleted();
}

void TdxSimpleTextInserter::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex,
                                          int32_t ALogPosition, bool AForceVisible) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  std::unique_ptr<TdxTextRunInsertedHistoryItem> item = CreateHistoryItem();
  item->SetForceVisible(AForceVisible);
  item->SetRunIndex(ARunIndex);
  item->SetStartIndex(pieceTable->TextBuffer().Length() - FTextLength);
  item->SetNewLength(FTextLength);
  item->SetParagraphIndex(AParagraph->Index());
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  pieceTable->LastInsertedRunInfo().SetLogPosition(ALogPosition + FTextLength);
}

std::unique_ptr<TdxTextRunInsertedHistoryItem> TdxSimpleTextInserter::CreateHistoryItem() {
  return std::make_unique<TdxTextRunInsertedHistoryItem>(PieceTable());
}

// Paragraph marks and separators

std::unique_ptr<TdxParagraphRunInsertedHistoryItem>
TdxParagraphInserter::CreateInsertParagraphRangeHistoryItem() {
  return std::make_unique<TdxParagraphRunInsertedHistoryItem>(PieceTable());
}

void TdxParagraphInserter::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex,
                                         int32_t ALogPosition, bool AForceVisible) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  const int32_t paragraphIndex = AParagraph->Index();
  std::unique_ptr<TdxParagraphRunInsertedHistoryItem> run = CreateInsertParagraphRangeHistoryItem();
  run->SetForceVisible(AForceVisible);
  run->SetRunIndex(ARunIndex);
  run->SetStartIndex(pieceTable->TextBuffer().Length() - 1);
  run->SetParagraphIndex(paragraphIndex);
  DocumentModel()->AddAndExecuteHistoryItem(std::move(run));
  auto split = std::make_unique<TdxParagraphInsertedBaseHistoryItem>(pieceTable);
  split->SetParagraphIndex(paragraphIndex);
  split->SetLogPosition(ALogPosition);
  split->SetParagraphMarkRunIndex(ARunIndex);
  split->SetTableCell(pieceTable->GetParagraphTableCell(paragraphIndex));
  DocumentModel()->AddAndExecuteHistoryItem(std::move(split));
}

void TdxSeparatorTextRunInserter::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t,
                                                bool AForceVisible) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  auto item = std::make_unique<TdxSeparatorRunInsertedHistoryItem>(pieceTable);
  item->SetForceVisible(AForceVisible);
  item->SetRunIndex(ARunIndex);
  item->SetStartIndex(pieceTable->TextBuffer().Length() - 1);
  item->SetParagraphIndex(AParagraph->Index());
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

// Input position

TdxInputPosition::TdxInputPosition(TdxSimplePieceTable* APieceTable) : FPieceTable(APieceTable) {
  FCharacterFormatting = APieceTable->SimpleDocumentModel()->CreateEmptyCharacterFormatting();
  FMergedCharacterFormatting = std::make_unique<TdxCharacterFormattingInfo>();
  FMergedCharacterFormatting->CopyFrom(*FCharacterFormatting->Info());
}

TdxInputPosition::~TdxInputPosition() = default;

TdxCustomDocumentModel* TdxInputPosition::DocumentModel() const { return FPieceTable->DocumentModel(); }

bool TdxInputPosition::IsValidLogPosition(int32_t AValue) const {
  const TdxSimpleParagraph* last = FPieceTable->Paragraphs()->Last();
  return AValue >= 0 && last && AValue < last->LogPosition() + last->Length();
}

bool TdxInputPosition::IsValidParagraphIndex(int32_t AValue) const {
  return AValue >= 0 && AValue < FPieceTable->Paragraphs()->Count();
}

void TdxInputPosition::SetLogPosition(int32_t AValue) {
  if (AValue == FLogPosition) return;
  if (!IsValidLogPosition(AValue)) throw platform::Exception(u"Bad LogPosition");
  FLogPosition = AValue;
}

void TdxInputPosition::SetParagraphIndex(int32_t AValue) {
  if (AValue == FParagraphIndex) return;
  if (!IsValidParagraphIndex(AValue)) throw platform::Exception(u"Bad ParagraphIndex");
  FParagraphIndex = AValue;
}

std::unique_ptr<TdxInputPosition> TdxInputPosition::Clone() const {
  auto result = std::make_unique<TdxInputPosition>(FPieceTable);
  result->CopyFrom(*this);
  return result;
}

void TdxInputPosition::CopyFrom(const TdxInputPosition& AValue) {
  SetLogPosition(AValue.FLogPosition);
  SetParagraphIndex(AValue.FParagraphIndex);
  CopyFormattingFrom(AValue);
}

void TdxInputPosition::CopyFormattingFrom(const TdxInputPosition& AValue) {
  CopyCharacterFormattingFrom(AValue);
  FMergedCharacterFormatting->CopyFrom(*AValue.FMergedCharacterFormatting);
}

void TdxInputPosition::CopyCharacterFormattingFrom(const TdxInputPosition& AValue) {
  FCharacterStyleIndex = AValue.FCharacterStyleIndex;
  FCharacterFormatting->CopyFrom(*AValue.FCharacterFormatting);
}

bool TdxInputPosition::IsHidden() const {
  return FCharacterFormatting->Options().GetValue(TdxRichEditUsedCharacterFormattingOption::UseHidden) &&
         FCharacterFormatting->Info()->Hidden();
}

// Modifiers

template <typename T>
bool TdxRunPropertyModifier<T>::ObtainRunsPropertyValue(TdxSimplePieceTable* APieceTable,
                                                        int32_t ALogPositionStart, int32_t ALength,
                                                        T& AValue) const {
  std::unique_ptr<TdxRunInfo> info = APieceTable->FindRunInfo(ALogPositionStart, ALength);
  const int32_t first = info->Start().RunIndex();
  const int32_t last = info->End().RunIndex();
  AValue = GetRunPropertyValue(APieceTable->Runs()->GetItem(first));
  for (int32_t i = first + 1; i <= last; ++i)
    if (!IsValueEquals(AValue, GetRunPropertyValue(APieceTable->Runs()->GetItem(i)))) return false;
  return true;
}

template class TdxRunPropertyModifier<int32_t>;
template class TdxRunPropertyModifier<bool>;
template class TdxRunPropertyModifier<float>;
template class TdxRunPropertyModifier<String>;
template class TdxRunPropertyModifier<uint32_t>;
template class TdxRunPropertyModifier<TdxRichEditUnderlineType>;
template class TdxRunPropertyModifier<TdxCharacterFormattingScript>;
template class TdxRunPropertyModifier<TdxRichEditStrikeoutType>;

void TdxRunCharacterStyleModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t) {
  TdxHistoryTransaction::Run(ARun->DocumentModel()->History(), [&] {
    if (FResetProperties) ARun->ResetCharacterProperties();
    ARun->SetCharacterStyleIndex(NewValue());
  });
}

int32_t TdxRunCharacterStyleModifier::GetRunPropertyValue(TdxTextRunBase* ARun) const {
  return ARun->CharacterStyleIndex();
}
