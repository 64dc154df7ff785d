#include "platform/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::optional<std::vector<uint8_t>> ReadBoundedFile(const std::string& APath,
                                                    const BoundedReadOptions& AOptions, ReadFunction ARead) {
  if (ARead == nullptr) ARead = ::read;
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (AOptions.NoFollow) flags |= O_NOFOLLOW;
  int handle = -1;
  do {
    handle = ::open(APath.c_str(), flags);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return std::nullopt;
  std::optional<std::vector<uint8_t>> result;
  struct stat info {};
  if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= AOptions.MaxBytes) {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[65536];
    bool whole = false;
    for (;;) {
      const ssize_t count = ARead(handle, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) break;
      if (count == 0) {
        whole = true;
        break;
      }
      if (static_cast<int64_t>(bytes.size()) + count > AOptions.MaxBytes) break;  // grown past the cap
      bytes.insert(bytes.end(), buffer, buffer + count);
    }
    if (whole) result = std::move(bytes);
  }
  ::close(handle);
  return result;
}

}  // namespace platform
