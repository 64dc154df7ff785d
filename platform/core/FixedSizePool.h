#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace platform {

// Hands out blocks of one size from slabs of 16 KiB. A sheet holds millions of small objects of a
// few kinds (cells, rows); from the general heap each costs a header and the rounding of its
// size class, which for a 40-byte cell is a fifth of it. A block here costs its size.
//
// Each slab is aligned to its own size, so a block finds its slab from its address; a slab keeps
// its free blocks in a list of its own and the count of blocks in use. Slabs come in regions of
// 32 from one plain heap allocation (one slab more, for the alignment: an aligned allocation of
// its own would cost the heap up to twice a slab). A region goes back to the heap as soon as its
// last block is freed, so that closing a workbook gives its memory back; one emptied region is
// kept for the next allocation, so that making and freeing one object again and again does not go
// to the heap each time.
//
// Under AddressSanitizer the blocks come from the general heap by default, so that a use after
// free of a pooled object is still caught there; the pool's own code is tested with slabs forced.
//
// Thread-safe (one lock); blocks may be freed on another thread than they were allocated on.
class FixedSizePool {
 public:
  static constexpr size_t SlabSize = 16 * 1024;
  static constexpr size_t SlabsPerRegion = 32;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool SlabsByDefault = false;
#else
  static constexpr bool SlabsByDefault = true;
#endif

  // ABlockSize is rounded up to a multiple of the pointer alignment; blocks larger than a slab's
  // room raise std::bad_alloc.
  explicit FixedSizePool(size_t ABlockSize, bool AUseSlabs = SlabsByDefault);
  ~FixedSizePool();
  FixedSizePool(const FixedSizePool&) = delete;
  FixedSizePool& operator=(const FixedSizePool&) = delete;

  size_t BlockSize() const { return FBlockSize; }
  // Raises std::bad_alloc when no memory can be had.
  void* Allocate();
  // ABlock must come from Allocate of this pool; none is ignored.
  void Free(void* ABlock) noexcept;

  // For tests: the regions held, and the blocks in use.
  size_t RegionCount() const;
  size_t BlocksInUse() const;

 private:
  struct Slab;
  struct Region;
  Slab* NewSlab();
  void ReleaseSlab(Slab* ASlab) noexcept;
  void Link(Slab* ASlab);
  void Unlink(Slab* ASlab);

  mutable std::mutex FLock;
  size_t FBlockSize;
  size_t FBlocksPerSlab;
  bool FUseSlabs;
  Slab* FPartial = nullptr;    // slabs with at least one free block
  Region* FRegions = nullptr;  // regions with at least one unused slab
  Region* FSpare = nullptr;    // an emptied region kept back
  size_t FRegionCount = 0;
  size_t FBlocksInUse = 0;
};

}  // namespace platform
