#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TdxAbstractNumberingList;
class TdxSimpleParagraph;

// Counters are 64-bit: a start number read from a file may be near the top of the 32-bit range
// and a long list counts on from it.
using TdxNumberingListCounters = std::vector<int64_t>;

// Counts the paragraphs of one abstract list, one counter per level: start numbers, the start
// overrides of the numbering lists, restarts of deeper levels and the promotion of higher
// levels not yet counted.
class TdxNumberingListCountersCalculator {
 public:
  explicit TdxNumberingListCountersCalculator(TdxAbstractNumberingList* AList) : FList(AList) {}

  TdxAbstractNumberingList* List() const { return FList; }
  const TdxNumberingListCounters& Counters() const { return FCounters; }
  void SetCounters(const TdxNumberingListCounters& AValue) { FCounters = AValue; }
  int32_t CounterCount() const;

  void BeginCalculateCounters();
  void EndCalculateCounters() {}
  // Whether the paragraph belongs to that abstract list; a paragraph whose list index points
  // nowhere belongs to none.
  static bool ShouldAdvanceListLevelCounters(const TdxSimpleParagraph& AParagraph,
                                             const TdxAbstractNumberingList* AList);
  void AdvanceListLevelCounters(const TdxSimpleParagraph& AParagraph, int32_t AListLevelIndex);
  // The same for a paragraph of numbering list ANumberingListIndex; raises the list error for a
  // list or level index outside the document's lists.
  void AdvanceListLevelCounters(int32_t ANumberingListIndex, int32_t AListLevelIndex);
  // The counters of levels 0 to AListLevelIndex.
  TdxNumberingListCounters GetActualRangeCounters(int32_t AListLevelIndex) const;
  // Counts every paragraph of the paragraph's piece table up to it.
  TdxNumberingListCounters CalculateCounters(const TdxSimpleParagraph& AParagraph);
  // Counts one more paragraph, in document order after one BeginCalculateCounters.
  TdxNumberingListCounters CalculateNextCounters(const TdxSimpleParagraph& AParagraph);

  // The abstract list of a paragraph, none outside lists or for an index that points nowhere.
  static TdxAbstractNumberingList* GetAbstractNumberingList(const TdxSimpleParagraph& AParagraph);

 private:
  TdxNumberingListCounters FCounters;
  TdxAbstractNumberingList* FList;  // not owned
  std::set<int32_t> FUsedListIndex;
};

// The exporters' counters: one calculator per abstract list, fed the numbered paragraphs in
// document order.
class TdxPieceTableNumberingListCountersManager {
 public:
  void BeginCalculateCounters();
  // Empty for a paragraph outside lists.
  TdxNumberingListCounters CalculateNextCounters(const TdxSimpleParagraph& AParagraph);
  void EndCalculateCounters();

 private:
  std::unique_ptr<std::map<TdxAbstractNumberingList*, std::unique_ptr<TdxNumberingListCountersCalculator>>>
      FCalculators;
};
