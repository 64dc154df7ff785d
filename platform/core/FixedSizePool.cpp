#include "platform/core/FixedSizePool.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace platform {

// The head of a slab; the blocks follow it. A free block holds the next free block of its slab.
struct FixedSizePool::Slab {
  Region* Owner;
  Slab* Prev;     // in FPartial
  Slab* Next;     // in FPartial, or in the region's unused slabs
  void* Free;     // the first free block
  size_t Used;    // blocks handed out
  size_t Carved;  // blocks taken from the untouched tail so far
  bool Listed;    // in FPartial

  static constexpr size_t HeadSize() {
    return (sizeof(Slab) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  }
  char* Blocks() { return reinterpret_cast<char*>(this) + HeadSize(); }
};

// SlabsPerRegion slabs in one heap allocation, aligned inside it.
struct FixedSizePool::Region {
  void* Memory;       // as the heap gave it
  char* FirstSlab;    // aligned to SlabSize
  Region* Prev;       // in FRegions
  Region* Next;       // in FRegions
  Slab* UnusedSlabs;  // released slabs, to be used again
  size_t Carved;      // slabs taken from the untouched tail so far
  size_t Used;        // slabs in use
  bool Listed;        // in FRegions

  bool HasRoom() const { return UnusedSlabs != nullptr || Carved < SlabsPerRegion; }
};

namespace {

template <typename T>
void LinkTo(T*& AHead, T* AItem) {
  AItem->Prev = nullptr;
  AItem->Next = AHead;
  if (AHead != nullptr) AHead->Prev = AItem;
  AHead = AItem;
  AItem->Listed = true;
}

template <typename T>
void UnlinkFrom(T*& AHead, T* AItem) {
  if (AItem->Prev != nullptr)
    AItem->Prev->Next = AItem->Next;
  else
    AHead = AItem->Next;
  if (AItem->Next != nullptr) AItem->Next->Prev = AItem->Prev;
  AItem->Prev = AItem->Next = nullptr;
  AItem->Listed = false;
}

}  // namespace

FixedSizePool::FixedSizePool(size_t ABlockSize, bool AUseSlabs) : FUseSlabs(AUseSlabs) {
  const size_t alignment = alignof(void*);
  FBlockSize = ABlockSize < sizeof(void*) ? sizeof(void*) : (ABlockSize + alignment - 1) & ~(alignment - 1);
  FBlocksPerSlab = (SlabSize - Slab::HeadSize()) / FBlockSize;
  if (FBlocksPerSlab == 0) throw std::bad_alloc();
}

FixedSizePool::~FixedSizePool() {
  // Regions with blocks still in use stay: those blocks belong to objects that outlive the pool's
  // owner, and freeing them later must stay valid.
  std::lock_guard<std::mutex> lock(FLock);
  for (Region* region = FRegions; region != nullptr;) {
    Region* next = region->Next;
    if (region->Used == 0) {
      std::free(region->Memory);
      delete region;
    }
    region = next;
  }
  if (FSpare != nullptr) {
    std::free(FSpare->Memory);
    delete FSpare;
  }
}

void FixedSizePool::Link(Slab* ASlab) { LinkTo(FPartial, ASlab); }
void FixedSizePool::Unlink(Slab* ASlab) { UnlinkFrom(FPartial, ASlab); }

FixedSizePool::Slab* FixedSizePool::NewSlab() {
  Region* region = FRegions;
  if (region == nullptr) {
    if (FSpare != nullptr) {
      region = FSpare;
      FSpare = nullptr;
    } else {
      auto fresh = std::make_unique<Region>();
      void* memory = std::malloc((SlabsPerRegion + 1) * SlabSize);
      if (memory == nullptr) throw std::bad_alloc();
      const uintptr_t base = reinterpret_cast<uintptr_t>(memory);
      fresh->Memory = memory;
      fresh->FirstSlab = reinterpret_cast<char*>((base + SlabSize - 1) & ~(uintptr_t{SlabSize} - 1));
      region = fresh.release();
      ++FRegionCount;
    }
    region->UnusedSlabs = nullptr;
    region->Carved = 0;
    region->Used = 0;
    LinkTo(FRegions, region);
  }
  Slab* slab;
  if (region->UnusedSlabs != nullptr) {
    slab = region->UnusedSlabs;
    region->UnusedSlabs = slab->Next;
  } else {
    slab = reinterpret_cast<Slab*>(region->FirstSlab + region->Carved * SlabSize);
    ++region->Carved;
  }
  ++region->Used;
  if (!region->HasRoom()) UnlinkFrom(FRegions, region);
  slab->Owner = region;
  slab->Prev = slab->Next = nullptr;
  slab->Free = nullptr;
  slab->Used = 0;
  slab->Carved = 0;
  slab->Listed = false;
  return slab;
}

void FixedSizePool::ReleaseSlab(Slab* ASlab) noexcept {
  if (ASlab->Listed) Unlink(ASlab);
  Region* region = ASlab->Owner;
  ASlab->Next = region->UnusedSlabs;
  region->UnusedSlabs = ASlab;
  if (!region->Listed) LinkTo(FRegions, region);
  if (--region->Used > 0) return;
  UnlinkFrom(FRegions, region);
  if (FSpare == nullptr) {
    FSpare = region;
    return;
  }
  std::free(region->Memory);
  delete region;
  --FRegionCount;
}

void* FixedSizePool::Allocate() {
  if (!FUseSlabs) {
    void* block = ::operator new(FBlockSize);
    std::lock_guard<std::mutex> lock(FLock);
    ++FBlocksInUse;
    return block;
  }
  std::lock_guard<std::mutex> lock(FLock);
  if (FPartial == nullptr) Link(NewSlab());
  Slab* slab = FPartial;
  void* block;
  if (slab->Free != nullptr) {
    block = slab->Free;
    slab->Free = *static_cast<void**>(block);
  } else {
    // Blocks are carved from the tail only when asked for, so a new slab costs no walk.
    block = slab->Blocks() + slab->Carved * FBlockSize;
    ++slab->Carved;
  }
  ++slab->Used;
  ++FBlocksInUse;
  if (slab->Used == FBlocksPerSlab) Unlink(slab);
  return block;
}

void FixedSizePool::Free(void* ABlock) noexcept {
  if (ABlock == nullptr) return;
  if (!FUseSlabs) {
    ::operator delete(ABlock);
    std::lock_guard<std::mutex> lock(FLock);
    --FBlocksInUse;
    return;
  }
  std::lock_guard<std::mutex> lock(FLock);
  Slab* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(ABlock) & ~(uintptr_t{SlabSize} - 1));
  --FBlocksInUse;
  if (--slab->Used == 0) {
    ReleaseSlab(slab);
    return;
  }
  *static_cast<void**>(ABlock) = slab->Free;
  slab->Free = ABlock;
  if (!slab->Listed) Link(slab);
}

size_t FixedSizePool::RegionCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FRegionCount;
}

size_t FixedSizePool::BlocksInUse() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FBlocksInUse;
}

}  // namespace platform
