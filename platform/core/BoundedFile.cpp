#include "platform/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

BoundedRead ReadBoundedFile(const std::string& APath, const BoundedReadOptions& AOptions,
                            std::vector<uint8_t>& AOut, ReadFunction ARead) {
  AOut.clear();
  if (ARead == nullptr) ARead = ::read;
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (AOptions.NoFollow) flags |= O_NOFOLLOW;
  int handle = -1;
  do {
    handle = ::open(APath.c_str(), flags);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return BoundedRead::NotReadable;
  struct stat info {};
  BoundedRead result = BoundedRead::Read;
  if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))
    result = BoundedRead::NotReadable;
  else if (info.st_size > AOptions.MaxBytes)
    result = BoundedRead::TooLarge;
  if (result == BoundedRead::Read) {
    AOut.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[65536];
    for (;;) {
      const ssize_t count = ARead(handle, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        result = BoundedRead::NotReadable;
        break;
      }
      if (count == 0) break;
      if (static_cast<int64_t>(AOut.size()) + count > AOptions.MaxBytes) {  // grown past the cap
        result = BoundedRead::TooLarge;
        break;
      }
      AOut.insert(AOut.end(), buffer, buffer + count);
    }
  }
  ::close(handle);
  if (result != BoundedRead::Read) AOut.clear();
  return result;
}

}  // namespace platform
