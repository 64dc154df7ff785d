#include "richedit/model/formatting/NumberingListCalculatorCache.h"

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/NumberingList.h"

TdxNumberingListCountersCalculator* TdxNumberingListCalculatorCache::GetCacheItem(int32_t AListIndex) {
  const std::lock_guard<std::mutex> lock(FLock);
  return GetCacheItemLocked(AListIndex);
}

TdxNumberingListCountersCalculator* TdxNumberingListCalculatorCache::GetCacheItemLocked(int32_t AListIndex) {
  auto found = FCache.find(AListIndex);
  if (found != FCache.end()) return found->second.get();
  TdxAbstractNumberingList* list = FDocumentModel->AbstractNumberingLists()->GetItem(AListIndex);
  auto calculator = std::make_unique<TdxNumberingListCountersCalculator>(list);
  calculator->BeginCalculateCounters();
  return FCache.emplace(AListIndex, std::move(calculator)).first->second.get();
}

void TdxNumberingListCalculatorCache::Clear() {
  const std::lock_guard<std::mutex> lock(FLock);
  ClearLocked();
}

void TdxNumberingListCalculatorCache::ClearLocked() {
  FCache.clear();
  FLastProcessedParagraphIndex = -1;
}

int32_t TdxNumberingListCalculatorCache::LastProcessedParagraphIndex() const {
  const std::lock_guard<std::mutex> lock(FLock);
  return FLastProcessedParagraphIndex;
}

TdxNumberingListCounters TdxNumberingListCalculatorCache::CalculateUncached(
    const TdxParagraph& AParagraph) const {
  TdxAbstractNumberingList* list = TdxNumberingListCountersCalculator::GetAbstractNumberingList(AParagraph);
  if (!list) return {};
  TdxNumberingListCountersCalculator calculator(list);
  return calculator.CalculateCounters(AParagraph);
}

TdxNumberingListCounters TdxNumberingListCalculatorCache::GetRangeListCounters(
    const TdxParagraph& AParagraph) {
  const std::lock_guard<std::mutex> lock(FLock);
  // Mid-update the text may change between two questions without the cache hearing of it.
  if (FDocumentModel->IsUpdateLocked()) {
    ClearLocked();
    return CalculateUncached(AParagraph);
  }
  if (FUpdateGeneration != FDocumentModel->UpdateGeneration()) {
    ClearLocked();
    FUpdateGeneration = FDocumentModel->UpdateGeneration();
  }
  const int32_t target = AParagraph.Index();
  if (FLastProcessedParagraphIndex >= target) ClearLocked();
  const TdxSimpleParagraphCollection& paragraphs = *AParagraph.SimplePieceTable()->Paragraphs();
  for (int32_t i = FLastProcessedParagraphIndex + 1; i <= target; ++i) {
    const auto* paragraph = static_cast<const TdxParagraph*>(paragraphs.GetItem(i));
    // A list index that points nowhere counts as no list.
    if (TdxNumberingListCountersCalculator::GetAbstractNumberingList(*paragraph) == nullptr) continue;
    const int32_t listIndex = paragraph->GetAbstractNumberingListIndex();
    TdxNumberingListCountersCalculator* calculator = GetCacheItemLocked(listIndex);
    if (TdxNumberingListCountersCalculator::ShouldAdvanceListLevelCounters(*paragraph, calculator->List()))
      calculator->AdvanceListLevelCounters(*paragraph, paragraph->GetListLevelIndex());
    if (i == target) {
      FLastProcessedParagraphIndex = target;
      return calculator->GetActualRangeCounters(paragraph->GetListLevelIndex());
    }
  }
  // A paragraph outside lists: the paragraphs before it are counted all the same, so the next
  // question goes on after it rather than counting them twice.
  if (target > FLastProcessedParagraphIndex) FLastProcessedParagraphIndex = target;
  return {};
}
