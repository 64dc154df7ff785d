#pragma once

// Live heap bytes of a benchmark binary, counted by replacing the global allocation functions,
// and a sampler of their peak while something runs. Include this from exactly one source of the
// binary.

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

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

// The highest live heap seen from its construction until Stop, above the live heap at its
// construction, sampled on a thread of its own. The heap in use is what operator new holds or,
// when larger, what the allocator counts, so that C libraries' own allocations (the XML parser,
// the ZIP library) are seen too. Operator new's count is read every 100 microseconds; the
// allocator's only every 50 milliseconds: it walks the allocator's free lists under the lock
// that every allocation of the code measured takes, so that reading it as often disturbed the
// measured time more and more as the heap grew (a 100,000-paragraph load spent a quarter of its
// time waiting for it).
class LiveHeapPeakSampler {
 public:
  LiveHeapPeakSampler() : FBase(InUse()), FPeak(FBase), FThread([this] { Run(); }) {}
  static constexpr int kSamplesPerAllocatorReading = 500;
  ~LiveHeapPeakSampler() { Stop(); }
  LiveHeapPeakSampler(const LiveHeapPeakSampler&) = delete;
  LiveHeapPeakSampler& operator=(const LiveHeapPeakSampler&) = delete;

  int64_t Stop() {
    if (FThread.joinable()) {
      FDone = true;
      FThread.join();
    }
    return std::max<int64_t>(0, FPeak - FBase);
  }

  static int64_t InUse() { return std::max(gLiveBytes.load(std::memory_order_relaxed), AllocatorInUse()); }

 private:
  static int64_t AllocatorInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
  }
  void Run() {
    for (int sample = 1; !FDone; ++sample) {
      int64_t inUse = gLiveBytes.load(std::memory_order_relaxed);
      if (sample % kSamplesPerAllocatorReading == 0) inUse = std::max(inUse, AllocatorInUse());
      FPeak = std::max<int64_t>(FPeak, inUse);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    FPeak = std::max<int64_t>(FPeak, InUse());
  }

  int64_t FBase;
  std::atomic<int64_t> FPeak;
  std::atomic<bool> FDone{false};
  std::thread FThread;
};
