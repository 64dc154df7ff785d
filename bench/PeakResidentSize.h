#pragma once

// The process's peak resident size, the floor a benchmark's own heap figures are read against.

#include <sys/resource.h>

inline double PeakRssMB() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}
