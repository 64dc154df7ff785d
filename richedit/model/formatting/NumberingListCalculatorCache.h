#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "richedit/model/formatting/NumberingListCountersCalculator.h"

class TdxDocumentModel;
class TdxParagraph;

// The list counters of a piece table's paragraphs, counted once in paragraph order: asking for
// paragraph after paragraph, as the layout does, walks each paragraph once. One calculator per
// abstract list keeps the counters reached so far; asking for a paragraph at or before the last
// one counted starts again from the first paragraph.
//
// The counters follow the text only while it does not change: the owner clears the cache when
// its paragraphs are reset, and the cache forgets itself whenever the document has opened an
// update since it was filled; inside an open update nothing is cached at all.
//
// Reading a number changes the cache (it counts on from where it stopped), so every entry point
// takes the cache's lock: the background formatter asks for list numbers on its own thread
// while the view asks on the UI thread.
class TdxNumberingListCalculatorCache {
 public:
  explicit TdxNumberingListCalculatorCache(TdxDocumentModel* ADocumentModel)
      : FDocumentModel(ADocumentModel) {}

  // The counters of levels 0 to the paragraph's level; empty for a paragraph outside lists.
  TdxNumberingListCounters GetRangeListCounters(const TdxParagraph& AParagraph);
  void Clear();
  // The calculator of an abstract list of the document, made (and started) on first use; an
  // index outside the document's abstract lists raises the list-index error.
  TdxNumberingListCountersCalculator* GetCacheItem(int32_t AListIndex);

  int32_t LastProcessedParagraphIndex() const;

 private:
  TdxNumberingListCounters CalculateUncached(const TdxParagraph& AParagraph) const;
  // The same as the public ones, under the lock already taken.
  void ClearLocked();
  TdxNumberingListCountersCalculator* GetCacheItemLocked(int32_t AListIndex);

  mutable std::mutex FLock;

  std::map<int32_t, std::unique_ptr<TdxNumberingListCountersCalculator>> FCache;
  TdxDocumentModel* FDocumentModel;  // not owned
  int32_t FLastProcessedParagraphIndex = -1;
  uint64_t FUpdateGeneration = 0;
};
