#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/NumberingListCalculatorCache.h"
#include "richedit/model/formatting/NumberingListCountersCalculator.h"
#include "richedit/model/formatting/NumberingListHelper.h"

namespace {

using CacheCounters = TdxNumberingListCounters;

// A main text of eight paragraphs over the three default lists (simple 0, bullet 1, multilevel
// 2), with a second numbering list on the simple list's abstract list.
class TdxNumberingListCalculatorCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
    Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, 0));
    Table().InsertParagraphs(0, 7);
  }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxParagraph& Paragraph(int32_t AIndex) { return *Table().Paragraphs()->GetItem(AIndex); }
  // What a calculator counting from the first paragraph says.
  CacheCounters Fresh(int32_t AIndex) {
    TdxAbstractNumberingList* list =
        TdxNumberingListCountersCalculator::GetAbstractNumberingList(Paragraph(AIndex));
    if (!list) return {};
    TdxNumberingListCountersCalculator calculator(list);
    return calculator.CalculateCounters(Paragraph(AIndex));
  }

  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxNumberingListCalculatorCacheTest, CountsOnAndStartsAgainForAnEarlierParagraph) {
  for (int32_t i : {1, 2, 3, 5}) Table().AddParagraphToList(i, 0, 0);
  Table().AddParagraphToList(4, 2, 1);
  TdxNumberingListCalculatorCache& cache = *Table().CalculatorCache();
  EXPECT_EQ(cache.GetRangeListCounters(Paragraph(1)), CacheCounters{1});
  EXPECT_EQ(cache.GetRangeListCounters(Paragraph(3)), CacheCounters{3});
  EXPECT_EQ(cache.LastProcessedParagraphIndex(), 3);
  EXPECT_EQ(cache.GetRangeListCounters(Paragraph(5)), CacheCounters{4});
  // Paragraph 3 after 5: counted again from the first paragraph, not on from 5.
  EXPECT_EQ(cache.GetRangeListCounters(Paragraph(3)), CacheCounters{3});
  EXPECT_EQ(cache.LastProcessedParagraphIndex(), 3);
  // Level 1 of the multilevel list, its level 0 not counted yet and so promoted.
  EXPECT_EQ(cache.GetRangeListCounters(Paragraph(4)), (CacheCounters{1, 1}));
  // A paragraph outside lists has no counters, and the paragraphs before it are not counted twice.
  EXPECT_TRUE(cache.GetRangeListCounters(Paragraph(6)).empty());
  EXPECT_EQ(cache.GetRangeListCounters(Paragraph(5)), CacheCounters{4});
}

TEST_F(TdxNumberingListCalculatorCacheTest, AnEditForgetsWhatWasCounted) {
  for (int32_t i : {1, 3, 5}) Table().AddParagraphToList(i, 0, 0);
  EXPECT_EQ(Table().GetRangeListCounters(Paragraph(5)), CacheCounters{3});
  EXPECT_EQ(Paragraph(5).GetNumberingListText(), u"3.");
  Table().AddParagraphToList(2, 0, 0);
  EXPECT_EQ(Table().GetRangeListCounters(Paragraph(5)), CacheCounters{4});
  Model.Undo();
  EXPECT_EQ(Table().GetRangeListCounters(Paragraph(5)), CacheCounters{3});
  // Inside an open update the counters are counted afresh for every question.
  Model.BeginUpdate();
  Table().AddParagraphToList(4, 0, 0);
  EXPECT_EQ(Table().GetRangeListCounters(Paragraph(5)), CacheCounters{4});
  Table().RemoveParagraphFromList(1);
  EXPECT_EQ(Table().GetRangeListCounters(Paragraph(5)), CacheCounters{3});
  Model.EndUpdate();
  EXPECT_EQ(Table().GetRangeListCounters(Paragraph(5)), CacheCounters{3});
  Table().ResetParagraphs();
  EXPECT_EQ(Table().CalculatorCache()->LastProcessedParagraphIndex(), -1);
}

TEST_F(TdxNumberingListCalculatorCacheTest, AnIndexOutsideTheAbstractListsIsRefused) {
  EXPECT_ANY_THROW(Table().CalculatorCache()->GetCacheItem(99));
  EXPECT_ANY_THROW(Table().CalculatorCache()->GetCacheItem(-1));
  EXPECT_NE(Table().CalculatorCache()->GetCacheItem(2), nullptr);
}

// Random list edits, undos and redos, each followed by questions in random order: the cache
// always answers what counting from the first paragraph answers.
TEST_F(TdxNumberingListCalculatorCacheTest, RandomEditsAndQuestionsMatchAFreshCount) {
  for (uint32_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const int32_t count = Table().Paragraphs()->Count();
    for (int32_t step = 0; step < 60; ++step) {
      const uint32_t action = random() % 10;
      const auto paragraph = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
      if (action < 5) {
        const auto list = static_cast<int32_t>(random() % 4);
        const auto level = static_cast<int32_t>(random() % 3);
        Table().AddParagraphToList(paragraph, list, level);
      } else if (action < 7) {
        if (Paragraph(paragraph).IsInList()) Table().RemoveParagraphFromList(paragraph);
      } else if (action < 9) {
        if (Model.History()->CanUndo()) Model.Undo();
      } else if (Model.History()->CanRedo()) {
        Model.Redo();
      }
      for (int32_t question = 0; question < 6; ++question) {
        const auto index = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
        SCOPED_TRACE(step * 100 + index);
        ASSERT_EQ(Table().GetRangeListCounters(Paragraph(index)), Fresh(index));
      }
    }
  }
}

// The background formatter reads list numbers on its own thread while the view reads them on
// the UI thread: every reader gets the numbers a fresh count gives, however the questions of the
// threads interleave (each question moves the cache on or starts it again).
TEST_F(TdxNumberingListCalculatorCacheTest, ReadersOnSeveralThreadsGetTheNumbersAFreshCountGives) {
  Table().InsertParagraphs(0, 200);
  const int32_t count = Table().Paragraphs()->Count();
  for (int32_t i = 0; i < count; ++i)
    if (i % 5 != 4) Table().AddParagraphToList(i, i % 3 == 0 ? 0 : 2, i % 7 == 0 ? 1 : 0);
  std::vector<CacheCounters> expected;
  for (int32_t i = 0; i < count; ++i) expected.push_back(Fresh(i));
  TdxNumberingListCalculatorCache& cache = *Table().CalculatorCache();
  std::atomic<int32_t> wrong{0};
  std::vector<std::thread> readers;
  for (uint32_t seed = 1; seed <= 4; ++seed)
    readers.emplace_back([&, seed] {
      std::mt19937 random(seed);
      for (int32_t step = 0; step < 400; ++step) {
        // Mostly forward, as a layout reads, with jumps back that start the count again.
        const int32_t index = std::uniform_int_distribution<int32_t>(0, count - 1)(random);
        if (cache.GetRangeListCounters(Paragraph(index)) != expected[static_cast<size_t>(index)]) ++wrong;
      }
    });
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
}
