#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// How a bounded read opens and limits its file.
struct BoundedReadOptions {
  int64_t MaxBytes = 0;
  // Refuses a symbolic link as the path's last part: for a path already resolved and checked, so
  // that a link put there afterwards is not followed.
  bool NoFollow = false;
};

// What a bounded read gave.
enum class BoundedRead : uint8_t { Read, NotReadable, TooLarge };

// The read(2) a bounded read calls; tests put an interrupted or failing one in its place.
using ReadFunction = ssize_t (*)(int AHandle, void* ABuffer, size_t ACount);

// Reads a regular file of at most AOptions.MaxBytes bytes into AOut, whole or not at all (AOut is
// left empty unless Read). NotReadable for a path that is not a regular file (a directory, a
// named pipe or a device is opened without blocking and never read) and for a read that fails;
// TooLarge for a file over the cap when opened or grown past it while it is read. A read
// interrupted by a signal goes on where it stopped.
BoundedRead ReadBoundedFile(const std::string& APath, const BoundedReadOptions& AOptions,
                            std::vector<uint8_t>& AOut, ReadFunction ARead = nullptr);

}  // namespace platform
