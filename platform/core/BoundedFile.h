#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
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

// The read(2) a bounded read calls; tests put an interrupted or failing one in its place.
using ReadFunction = ssize_t (*)(int AHandle, void* ABuffer, size_t ACount);

// The bytes of a regular file of at most AOptions.MaxBytes bytes, or none. None for a path that is
// not a regular file (a directory, a named pipe or a device is opened without blocking and never
// read), a file over the cap when opened or grown past it while it is read, and a read that fails.
// A read interrupted by a signal goes on where it stopped; a part is never returned as the whole.
std::optional<std::vector<uint8_t>> ReadBoundedFile(const std::string& APath,
                                                    const BoundedReadOptions& AOptions,
                                                    ReadFunction ARead = nullptr);

}  // namespace platform
