#include "richedit/model/formatting/NumberingListCountersCalculator.h"

#include "platform/core/Format.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/NumberingList.h"

namespace {

const IdxReadOnlyListLevelProperties& AbstractLevel(const TdxAbstractNumberingList& AList, int32_t AIndex) {
  return *AList.Levels().GetItem(AIndex)->ListLevelProperties();
}

[[noreturn]] void RaiseCounterLevelOutOfBounds(int32_t AIndex) {
  throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
}

}  // namespace

int32_t TdxNumberingListCountersCalculator::CounterCount() const {
  return FList != nullptr ? FList->Levels().Count() : 0;
}

void TdxNumberingListCountersCalculator::BeginCalculateCounters() {
  const int32_t count = CounterCount();
  FCounters.assign(static_cast<size_t>(count), 0);
  for (int32_t i = 0; i < count; ++i)
    FCounters[static_cast<size_t>(i)] = int64_t{AbstractLevel(*FList, i).Start()} - 1;
  FUsedListIndex.clear();
}

namespace {
// The list a paragraph counts in: its own, or its style's when it has none of its own.
int32_t NumberingListCountersListIndex(const TdxSimpleParagraph& AParagraph) {
  const auto* paragraph = dynamic_cast<const TdxParagraph*>(&AParagraph);
  return paragraph ? paragraph->GetNumberingListIndex() : AParagraph.NumberingListIndex();
}
}  // namespace

TdxAbstractNumberingList* TdxNumberingListCountersCalculator::GetAbstractNumberingList(
    const TdxSimpleParagraph& AParagraph) {
  if (!AParagraph.IsInList()) return nullptr;
  auto* model = dynamic_cast<TdxDocumentModel*>(AParagraph.DocumentModel());
  const int32_t listIndex = NumberingListCountersListIndex(AParagraph);
  if (model == nullptr || !model->NumberingLists()->IsIndexValid(listIndex)) return nullptr;
  TdxNumberingList* list = model->NumberingLists()->GetItem(listIndex);
  if (!model->AbstractNumberingLists()->IsIndexValid(list->AbstractNumberingListIndex())) return nullptr;
  return list->AbstractNumberingList();
}

bool TdxNumberingListCountersCalculator::ShouldAdvanceListLevelCounters(
    const TdxSimpleParagraph& AParagraph, const TdxAbstractNumberingList* AList) {
  TdxAbstractNumberingList* list = GetAbstractNumberingList(AParagraph);
  return list != nullptr && list == AList;
}

void TdxNumberingListCountersCalculator::AdvanceListLevelCounters(const TdxSimpleParagraph& AParagraph,
                                                                  int32_t AListLevelIndex) {
  AdvanceListLevelCounters(NumberingListCountersListIndex(AParagraph), AListLevelIndex);
}

void TdxNumberingListCountersCalculator::AdvanceListLevelCounters(int32_t ANumberingListIndex,
                                                                  int32_t AListLevelIndex) {
  const int32_t count = CounterCount();
  if (AListLevelIndex < 0 || AListLevelIndex >= count) RaiseCounterLevelOutOfBounds(AListLevelIndex);
  if (static_cast<int32_t>(FCounters.size()) != count) BeginCalculateCounters();
  TdxNumberingList* list = FList->DocumentModel()->NumberingLists()->GetItem(ANumberingListIndex);
  const TdxAbstractListLevel* level = list->Levels().GetItem(AListLevelIndex);
  const auto k = static_cast<size_t>(AListLevelIndex);
  if (level->OverrideStart()) {
    if (FUsedListIndex.insert(ANumberingListIndex).second)
      FCounters[k] = level->NewStart();
    else
      ++FCounters[k];
  } else {
    ++FCounters[k];
  }
  for (int32_t i = 0; i < AListLevelIndex; ++i) {
    int64_t& counter = FCounters[static_cast<size_t>(i)];
    if (counter == int64_t{AbstractLevel(*FList, i).Start()} - 1) ++counter;
  }
  std::vector<bool> marks(static_cast<size_t>(count), false);
  marks[k] = true;
  for (int32_t i = AListLevelIndex + 1; i < count; ++i) {
    const IdxReadOnlyListLevelProperties& properties = AbstractLevel(*FList, i);
    if (properties.SuppressRestart()) continue;
    const int64_t j = static_cast<int64_t>(i) - properties.RelativeRestartLevel() - 1;
    if (j >= 0 && j < count && marks[static_cast<size_t>(j)]) {
      FCounters[static_cast<size_t>(i)] = int64_t{properties.Start()} - 1;
      marks[static_cast<size_t>(i)] = true;
    }
  }
}

TdxNumberingListCounters TdxNumberingListCountersCalculator::GetActualRangeCounters(
    int32_t AListLevelIndex) const {
  if (AListLevelIndex < 0 || AListLevelIndex >= static_cast<int32_t>(FCounters.size()))
    RaiseCounterLevelOutOfBounds(AListLevelIndex);
  return TdxNumberingListCounters(FCounters.begin(), FCounters.begin() + AListLevelIndex + 1);
}

TdxNumberingListCounters TdxNumberingListCountersCalculator::CalculateCounters(
    const TdxSimpleParagraph& AParagraph) {
  BeginCalculateCounters();
  const TdxAbstractNumberingList* list = GetAbstractNumberingList(AParagraph);
  const TdxSimpleParagraphCollection& paragraphs = *AParagraph.SimplePieceTable()->Paragraphs();
  const int32_t last = AParagraph.Index();
  for (int32_t i = 0; i <= last; ++i) {
    const TdxSimpleParagraph& paragraph = *paragraphs.GetItem(i);
    if (ShouldAdvanceListLevelCounters(paragraph, list))
      AdvanceListLevelCounters(paragraph, paragraph.GetListLevelIndex());
  }
  EndCalculateCounters();
  return GetActualRangeCounters(AParagraph.GetListLevelIndex());
}

TdxNumberingListCounters TdxNumberingListCountersCalculator::CalculateNextCounters(
    const TdxSimpleParagraph& AParagraph) {
  AdvanceListLevelCounters(AParagraph, AParagraph.GetListLevelIndex());
  return GetActualRangeCounters(AParagraph.GetListLevelIndex());
}

// The exporters' counters

void TdxPieceTableNumberingListCountersManager::BeginCalculateCounters() {
  FCalculators = std::make_unique<
      std::map<TdxAbstractNumberingList*, std::unique_ptr<TdxNumberingListCountersCalculator>>>();
}

TdxNumberingListCounters TdxPieceTableNumberingListCountersManager::CalculateNextCounters(
    const TdxSimpleParagraph& AParagraph) {
  TdxAbstractNumberingList* list = TdxNumberingListCountersCalculator::GetAbstractNumberingList(AParagraph);
  if (list == nullptr) return {};
  if (!FCalculators) BeginCalculateCounters();
  std::unique_ptr<TdxNumberingListCountersCalculator>& calculator = (*FCalculators)[list];
  if (!calculator) {
    calculator = std::make_unique<TdxNumberingListCountersCalculator>(list);
    calculator->BeginCalculateCounters();
  }
  return calculator->CalculateNextCounters(AParagraph);
}

void TdxPieceTableNumberingListCountersManager::EndCalculateCounters() {
  if (!FCalculators) return;
  for (auto& entry : *FCalculators) entry.second->EndCalculateCounters();
  FCalculators.reset();
}
