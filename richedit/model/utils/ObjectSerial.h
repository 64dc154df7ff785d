#pragma once

#include <atomic>
#include <cstdint>

// A number no other model object takes while the program runs. Objects of the document API keep
// a model object's address and look it up before every use; once the object has gone and been
// freed, another one may be made at that address, and only the number tells the two apart.
inline uint64_t NextModelObjectSerial() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
