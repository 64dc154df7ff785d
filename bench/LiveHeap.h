#pragma once

// Live heap bytes of a benchmark binary, counted by replacing the global allocation functions.
// Include this from exactly one source of the binary.

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<int64_t> gLiveBytes{0};

void* operator new(size_t ASize) {
  void* result = std::malloc(ASize == 0 ? 1 : ASize);
  if (!result) throw std::bad_alloc();
  gLiveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(result)), std::memory_order_relaxed);
  return result;
}
// GCC sees the replaced operator new as a mismatched allocator for std::free; they pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* APointer) noexcept {
  if (!APointer) return;
  gLiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(APointer)), std::memory_order_relaxed);
  std::free(APointer);
}
#pragma GCC diagnostic pop
void operator delete(void* APointer, size_t) noexcept { operator delete(APointer); }
