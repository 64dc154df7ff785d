#include "richedit/model/FieldRuns.h"

#include "richedit/model/SimplePieceTable.h"
#include "richedit/model/utils/Exceptions.h"

// A mark is one character and is never split.
std::unique_ptr<TdxTextRunBase> TdxFieldCodeStartRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

std::unique_ptr<TdxTextRunBase> TdxFieldCodeEndRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

std::unique_ptr<TdxTextRunBase> TdxFieldResultEndRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

template <typename TItem>
void TdxFieldMarkRunInserter<TItem>::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex, int32_t,
                                                   bool AForceVisible) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  auto item = std::make_unique<TItem>(pieceTable);
  item->SetForceVisible(AForceVisible);
  item->SetRunIndex(ARunIndex);
  item->SetStartIndex(pieceTable->TextBuffer().Length() - 1);
  item->SetParagraphIndex(AParagraph->Index());
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
}

template class TdxFieldMarkRunInserter<TdxFieldCodeStartRunInsertedHistoryItem>;
template class TdxFieldMarkRunInserter<TdxFieldCodeEndRunInsertedHistoryItem>;
template class TdxFieldMarkRunInserter<TdxFieldResultEndRunInsertedHistoryItem>;
