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
// construction, sampled every 100 microseconds on a thread of its own (the code measured runs
// undisturbed). The heap in use is what operator new holds or, when larger, what the allocator
// counts, so that C libraries' own allocations (the XML parser, the ZIP library) are seen too.
class LiveHeapPeakSampler {
 public:
  LiveHeapPeakSampler() : FBase(InUse()), FPeak(FBase), FThread([this] { Run(); }) {}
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

  static int64_t InUse() {
    const struct mallinfo2 info = mallinfo2();
    return std::max(gLiveBytes.load(std::memory_order_relaxed),
                    static_cast<int64_t>(info.uordblks + info.hblkhd));
  }

 private:
  void Run() {
    while (!FDone) {
      FPeak = std::max<int64_t>(FPeak, InUse());
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }

  int64_t FBase;
  std::atomic<int64_t> FPeak;
  std::atomic<bool> FDone{false};
  std::thread FThread;
};
