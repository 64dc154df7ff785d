#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/FixedSizePool.h"

namespace {

// Fills a block with a pattern of its own, so that two blocks that overlap spoil each other.
void Stamp(void* ABlock, size_t ASize, uint8_t AValue) { std::memset(ABlock, AValue, ASize); }
bool HasStamp(const void* ABlock, size_t ASize, uint8_t AValue) {
  const auto* bytes = static_cast<const uint8_t*>(ABlock);
  return std::all_of(bytes, bytes + ASize, [&](uint8_t b) { return b == AValue; });
}

}  // namespace

// Blocks of three regions and more, freed in a shuffled order with new ones taken in between:
// every block stays its own, and once all are freed at most the one kept-back region remains.
TEST(FixedSizePool, BlocksStayDistinctAndEmptySlabsGoBack) {
  for (size_t size : {size_t{8}, size_t{40}, size_t{56}, size_t{1000}}) {
    SCOPED_TRACE(size);
    platform::FixedSizePool pool(size, true);
    const size_t count =
        3 * platform::FixedSizePool::SlabsPerRegion * platform::FixedSizePool::SlabSize / pool.BlockSize() +
        7;
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) {
      blocks.push_back(pool.Allocate());
      Stamp(blocks.back(), pool.BlockSize(), static_cast<uint8_t>(i));
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), count);
    EXPECT_GE(pool.RegionCount(), 3u);
    EXPECT_EQ(pool.BlocksInUse(), count);
    std::mt19937 random(7);
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    // Free half, take a few new ones (which reuse freed room), then check every survivor.
    std::vector<void*> later;
    for (size_t i = 0; i < count / 2; ++i) {
      pool.Free(blocks[order[i]]);
      blocks[order[i]] = nullptr;
    }
    for (size_t i = 0; i < 100; ++i) {
      later.push_back(pool.Allocate());
      Stamp(later.back(), pool.BlockSize(), 0xEE);
    }
    for (size_t i = 0; i < count; ++i)
      if (blocks[i] != nullptr) {
        EXPECT_TRUE(HasStamp(blocks[i], pool.BlockSize(), static_cast<uint8_t>(i))) << i;
      }
    for (void* block : later) EXPECT_TRUE(HasStamp(block, pool.BlockSize(), 0xEE));
    for (void* block : blocks) pool.Free(block);
    for (void* block : later) pool.Free(block);
    EXPECT_EQ(pool.BlocksInUse(), 0u);
    EXPECT_LE(pool.RegionCount(), 1u);
  }
}

// Making and freeing one block again and again keeps using the same region.
TEST(FixedSizePool, OneBlockMadeAndFreedAgainKeepsItsRegion) {
  platform::FixedSizePool pool(40, true);
  void* first = pool.Allocate();
  pool.Free(first);
  for (int i = 0; i < 1000; ++i) {
    void* block = pool.Allocate();
    EXPECT_EQ(block, first);
    pool.Free(block);
  }
  EXPECT_EQ(pool.RegionCount(), 1u);
}

// Without slabs (the default under AddressSanitizer) the blocks are the heap's, still counted.
TEST(FixedSizePool, WithoutSlabsTheHeapGivesTheBlocks) {
  platform::FixedSizePool pool(24, false);
  void* a = pool.Allocate();
  void* b = pool.Allocate();
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.BlocksInUse(), 2u);
  EXPECT_EQ(pool.RegionCount(), 0u);
  pool.Free(a);
  pool.Free(b);
  pool.Free(nullptr);
  EXPECT_EQ(pool.BlocksInUse(), 0u);
}

// Two threads take blocks at once and free each other's: every block stays its own (its stamp
// intact until it is freed), the count of blocks in use is right at the end, and the regions go
// back as on one thread.
TEST(FixedSizePool, TwoThreadsMakeAndFreeEachOthersBlocks) {
  platform::FixedSizePool pool(32, true);
  constexpr int kRounds = 200;
  constexpr int kPerRound = 300;
  std::vector<void*> handed[2];  // blocks a thread made for the other one to free, per round
  std::mutex handover;
  std::atomic<int> spoiled{0};
  auto work = [&](int AThread) {
    std::mt19937 random(static_cast<uint32_t>(AThread + 1));
    std::vector<void*> own;
    for (int round = 0; round < kRounds; ++round) {
      const auto stamp = static_cast<uint8_t>(AThread * 100 + round % 100);
      for (int i = 0; i < kPerRound; ++i) {
        void* block = pool.Allocate();
        Stamp(block, pool.BlockSize(), stamp);
        own.push_back(block);
      }
      for (void* block : own)
        if (!HasStamp(block, pool.BlockSize(), stamp)) ++spoiled;
      std::shuffle(own.begin(), own.end(), random);
      std::vector<void*> theirs;
      {
        std::lock_guard<std::mutex> lock(handover);
        handed[AThread].insert(handed[AThread].end(), own.begin(), own.begin() + kPerRound / 2);
        theirs.swap(handed[1 - AThread]);
      }
      for (auto it = own.begin() + kPerRound / 2; it != own.end(); ++it) pool.Free(*it);
      own.clear();
      for (void* block : theirs) pool.Free(block);
    }
  };
  std::thread first(work, 0);
  std::thread second(work, 1);
  first.join();
  second.join();
  for (auto& rest : handed)
    for (void* block : rest) pool.Free(block);
  EXPECT_EQ(spoiled.load(), 0);
  EXPECT_EQ(pool.BlocksInUse(), 0u);
  EXPECT_LE(pool.RegionCount(), 1u);
}
