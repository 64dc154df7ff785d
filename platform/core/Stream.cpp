#include "platform/core/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/core/CoreTexts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"

namespace platform {

namespace {

constexpr int64_t kCopyChunk = 1 << 16;

String ErrnoText(int AError) { return FromUtf8(std::strerror(AError)); }

// The message names the file in the user's language; the system's reason (strerror) follows the
// process's locale.
[[noreturn]] void ThrowFileError(const ResourceString& AWhat, const String& AFileName, int AError) {
  RegisterCoreTexts();
  throw IOException(GetResourceString(AWhat) + u" \"" + AFileName + u"\". " + ErrnoText(AError));
}

// A path that names a folder, a named pipe, a socket or a device, which no reader or writer of
// ours may open or replace: the message says which it is.
[[noreturn]] void ThrowNotAFile(const String& AFileName, mode_t AMode,
                                const ResourceString& AWhat = sCoreNotAFile) {
  RegisterCoreTexts();
  const ResourceString* kind = &sCoreKindDevice;
  if (S_ISDIR(AMode))
    kind = &sCoreKindFolder;
  else if (S_ISFIFO(AMode))
    kind = &sCoreKindPipe;
  else if (S_ISSOCK(AMode))
    kind = &sCoreKindSocket;
  throw IOException(Format(GetResourceString(AWhat), {AFileName, GetResourceString(*kind)}));
}

// The POSIX name of a file; a NUL inside would silently cut the name short, so it is refused.
std::string NativePath(const ResourceString& AWhat, const String& AFileName) {
  if (AFileName.empty() || AFileName.find(u'\0') != String::npos) ThrowFileError(AWhat, AFileName, EINVAL);
  return ToUtf8(AFileName);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void Stream::ReadBuffer(void* ABuffer, int64_t ACount) {
  if (ACount < 0) throw IOException(u"Stream read error");
  auto* bytes = static_cast<uint8_t*>(ABuffer);
  int64_t done = 0;
  while (done < ACount) {
    const int64_t got = Read(bytes + done, ACount - done);
    if (got <= 0) throw IOException(u"Stream read error");
    done += got;
  }
}

int64_t Stream::CopyFrom(Stream& ASource, int64_t ACount) {
  if (ACount < 0) throw IOException(u"Stream read error");
  const bool all = ACount == 0;
  std::vector<uint8_t> buffer(static_cast<size_t>(all ? kCopyChunk : std::min(ACount, kCopyChunk)));
  int64_t copied = 0;
  while (all || copied < ACount) {
    const int64_t want = all ? kCopyChunk : std::min(ACount - copied, kCopyChunk);
    const int64_t got = ASource.Read(buffer.data(), want);
    if (got <= 0) {
      if (all) break;
      throw IOException(u"Stream read error");
    }
    WriteBuffer(buffer.data(), got);
    copied += got;
  }
  return copied;
}

std::vector<uint8_t> Stream::ReadAll() {
  std::vector<uint8_t> result;
  const int64_t size = Size();
  const int64_t position = Position();
  if (size > position) result.reserve(static_cast<size_t>(size - position));
  uint8_t buffer[kCopyChunk];
  for (;;) {
    const int64_t got = Read(buffer, kCopyChunk);
    if (got <= 0) break;
    result.insert(result.end(), buffer, buffer + got);
  }
  return result;
}

// ---------------------------------------------------------------------------------------------

int64_t MemoryStream::Read(void* ABuffer, int64_t ACount) {
  if (ACount <= 0 || FPosition >= Size()) return 0;
  const int64_t count = std::min(ACount, Size() - FPosition);
  std::memcpy(ABuffer, FData.data() + FPosition, static_cast<size_t>(count));
  FPosition += count;
  return count;
}

int64_t MemoryStream::Write(const void* ABuffer, int64_t ACount) {
  if (ACount < 0) throw IOException(u"Stream write error");
  if (ACount == 0) return 0;
  if (FPosition > MaxSize - ACount || ACount > MaxSize) throw IOException(u"Stream write error");
  const int64_t end = FPosition + ACount;
  if (end > Size()) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, ABuffer, static_cast<size_t>(ACount));
  FPosition = end;
  return ACount;
}

int64_t MemoryStream::Seek(int64_t AOffset, SeekOrigin AOrigin) {
  int64_t base = 0;
  switch (AOrigin) {
    case SeekOrigin::Begin:
      base = 0;
      break;
    case SeekOrigin::Current:
      base = FPosition;
      break;
    case SeekOrigin::End:
      base = Size();
      break;
  }
  if ((AOffset > 0 && base > INT64_MAX - AOffset) || base + AOffset < 0)
    throw IOException(u"Invalid stream position");
  // Seeking past the end is allowed; a later write fills the gap with zeros (or is refused when
  // it would take the stream past MaxSize).
  FPosition = base + AOffset;
  return FPosition;
}

void MemoryStream::SetSize(int64_t ASize) {
  if (ASize < 0 || ASize > MaxSize) throw IOException(u"Invalid stream size");
  FData.resize(static_cast<size_t>(ASize));
  if (FPosition > ASize) FPosition = ASize;
}

// ---------------------------------------------------------------------------------------------

FileStream::FileStream(const String& AFileName, FileMode AMode) : FFileName(AFileName) {
  int flags = O_CLOEXEC;
  const ResourceString* what = &sCoreCannotOpenFile;
  switch (AMode) {
    case FileMode::OpenRead:
      flags |= O_RDONLY;
      break;
    case FileMode::OpenReadWrite:
      flags |= O_RDWR;
      break;
    case FileMode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      what = &sCoreCannotCreateFile;
      break;
  }
  const std::string path = NativePath(*what, AFileName);
  // Opened without blocking, so that a named pipe with no writer (or a device that waits) gives
  // its handle at once, and checked on that handle, so that nothing put at the path between a
  // check and the open is read: only a regular file passes.
  do {
    FHandle = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0666);
  } while (FHandle < 0 && errno == EINTR);
  if (FHandle < 0) {
    // A socket cannot be opened at all, nor a folder for writing: the message says what they are.
    const int error = errno;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) ThrowNotAFile(AFileName, info.st_mode);
    ThrowFileError(*what, AFileName, error);
  }
  struct stat info;
  if (::fstat(FHandle, &info) != 0) {
    const int error = errno;
    ::close(FHandle);
    FHandle = -1;
    ThrowFileError(*what, AFileName, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    ThrowNotAFile(AFileName, info.st_mode);
  }
  const int status = ::fcntl(FHandle, F_GETFL);
  if (status >= 0) ::fcntl(FHandle, F_SETFL, status & ~O_NONBLOCK);
}

void CheckIsFile(const String& AFileName) {
  struct stat info;
  if (AFileName.empty() || AFileName.find(u'\0') != String::npos) return;
  if (::stat(ToUtf8(AFileName).c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    ThrowNotAFile(AFileName, info.st_mode);
}

FileStream::~FileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

int64_t FileStream::Read(void* ABuffer, int64_t ACount) {
  if (ACount <= 0) return 0;
  ssize_t got;
  do {
    got = ::read(FHandle, ABuffer, static_cast<size_t>(std::min<int64_t>(ACount, 1 << 30)));
  } while (got < 0 && errno == EINTR);
  if (got < 0) ThrowFileError(sCoreCannotReadFile, FFileName, errno);
  return got;
}

int64_t FileStream::Write(const void* ABuffer, int64_t ACount) {
  if (ACount < 0) throw IOException(u"Stream write error");
  const auto* bytes = static_cast<const uint8_t*>(ABuffer);
  int64_t done = 0;
  while (done < ACount) {
    const ssize_t put =
        ::write(FHandle, bytes + done, static_cast<size_t>(std::min<int64_t>(ACount - done, 1 << 30)));
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(sCoreCannotWriteFile, FFileName, errno);
    }
    done += put;
  }
  return ACount;
}

int64_t FileStream::Seek(int64_t AOffset, SeekOrigin AOrigin) {
  int whence = SEEK_SET;
  switch (AOrigin) {
    case SeekOrigin::Begin:
      whence = SEEK_SET;
      break;
    case SeekOrigin::Current:
      whence = SEEK_CUR;
      break;
    case SeekOrigin::End:
      whence = SEEK_END;
      break;
  }
  const off_t position = ::lseek(FHandle, static_cast<off_t>(AOffset), whence);
  if (position < 0) throw IOException(u"Invalid stream position");
  return position;
}

int64_t FileStream::Size() const {
  struct stat info;
  if (::fstat(FHandle, &info) != 0) ThrowFileError(sCoreCannotReadFile, FFileName, errno);
  return info.st_size;
}

void FileStream::SetSize(int64_t ASize) {
  if (ASize < 0) throw IOException(u"Invalid stream size");
  if (::ftruncate(FHandle, static_cast<off_t>(ASize)) != 0)
    ThrowFileError(sCoreCannotWriteFile, FFileName, errno);
  // The position ends up no further than the new end, as on a memory stream.
  if (::lseek(FHandle, 0, SEEK_CUR) > ASize) ::lseek(FHandle, static_cast<off_t>(ASize), SEEK_SET);
}

void FileStream::Flush() {
  if (::fsync(FHandle) != 0) ThrowFileError(sCoreCannotWriteFile, FFileName, errno);
}

// ---------------------------------------------------------------------------------------------

namespace {

String FolderOf(const String& AFileName) {
  const size_t slash = AFileName.rfind(u'/');
  return slash == String::npos ? String() : AFileName.substr(0, slash + 1);
}

String NameOf(const String& AFileName) {
  const size_t slash = AFileName.rfind(u'/');
  return slash == String::npos ? AFileName : AFileName.substr(slash + 1);
}

// The file a path names once its symbolic links are followed, also when the last link points to
// a file that does not exist yet (a save then creates that file, not a file in the link's place).
String ResolveLinks(const String& AFileName) {
  String path = AFileName;
  // As many hops as the system allows before it reports a loop.
  for (int32_t hop = 0; hop < 40; ++hop) {
    const std::string native = ToUtf8(path);
    struct stat info;
    if (::lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
    const ssize_t length = ::readlink(native.c_str(), link.data(), link.size());
    if (length < 0) ThrowFileError(sCoreCannotCreateFile, AFileName, errno);
    if (static_cast<size_t>(length) >= link.size())
      ThrowFileError(sCoreCannotCreateFile, AFileName, ENAMETOOLONG);
    link.resize(static_cast<size_t>(length));
    const String next = FromUtf8(link);
    path = !next.empty() && next[0] == u'/' ? next : FolderOf(path) + next;
  }
  ThrowFileError(sCoreCannotCreateFile, AFileName, ELOOP);
}

}  // namespace

SafeFileWriter::SafeFileWriter(const String& ATargetFileName) {
  if (NameOf(ATargetFileName).empty()) ThrowFileError(sCoreCannotCreateFile, ATargetFileName, EISDIR);
  NativePath(sCoreCannotCreateFile, ATargetFileName);
  FTarget = ResolveLinks(ATargetFileName);
  if (NameOf(FTarget).empty()) ThrowFileError(sCoreCannotCreateFile, ATargetFileName, EISDIR);
  struct stat existing;
  if (::stat(ToUtf8(FTarget).c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) ThrowFileError(sCoreCannotCreateFile, ATargetFileName, EISDIR);
    // A named pipe, a socket or a device is never replaced by a file of ours.
    if (!S_ISREG(existing.st_mode)) ThrowNotAFile(ATargetFileName, existing.st_mode, sCoreNotAFileToWrite);
    // Renaming over a read-only file would succeed (the folder is writable), so it is checked
    // here; the write bits count also for a process that may write anything.
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(ToUtf8(FTarget).c_str(), W_OK) != 0)
      ThrowFileError(sCoreCannotCreateFile, ATargetFileName, EACCES);
  }
  const String folder = FolderOf(FTarget);
  const String name = NameOf(FTarget).substr(0, 64);
  static std::atomic<uint32_t> counter{0};
  // A long target name must not push the temporary's name past the file system's limit.
  std::random_device random;
  // O_EXCL makes a name clash an error, never a write into someone else's file; retry a few
  // names before giving up.
  for (int32_t attempt = 0;; ++attempt) {
    const String candidate = folder + u"." + name + u"." + IntToHex(static_cast<uint64_t>(::getpid()), 1) +
                             u"-" + IntToHex(counter.fetch_add(1) ^ (uint64_t{random()} << 16), 1) + u".tmp";
    const std::string path = ToUtf8(candidate);
    const int handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle >= 0) {
      ::close(handle);
      FTemporary = candidate;
      break;
    }
    if (errno != EEXIST || attempt >= 16) ThrowFileError(sCoreCannotCreateFile, ATargetFileName, errno);
  }
  try {
    FStream = std::make_unique<FileStream>(FTemporary, FileMode::OpenReadWrite);
    FStream->SetReportedFileName(ATargetFileName);
  } catch (...) {
    ::unlink(ToUtf8(FTemporary).c_str());
    throw;
  }
}

SafeFileWriter::~SafeFileWriter() {
  FStream.reset();
  if (!FCommitted && !FTemporary.empty()) ::unlink(ToUtf8(FTemporary).c_str());
}

Stream& SafeFileWriter::Stream() {
  if (FCommitted || !FStream) throw InvalidOperationException(u"The file has already been committed");
  return *FStream;
}

void SafeFileWriter::Commit() {
  if (FCommitted) return;
  if (!FStream) throw InvalidOperationException(u"The file has already been committed");
  FStream->Flush();
  FStream.reset();
  // Keep the owner, group and permissions of the file being replaced, so a save does not hand
  // the file to someone else or widen or narrow its access. Changing the owner needs privileges
  // the process may lack; the group alone may still be kept. The mode comes last because a
  // change of owner clears the set-id bits.
  const std::string target = ToUtf8(FTarget);
  const std::string temporary = ToUtf8(FTemporary);
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) {
    if (::chown(temporary.c_str(), info.st_uid, info.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::chown(temporary.c_str(), static_cast<uid_t>(-1), info.st_gid);
    }
    ::chmod(temporary.c_str(), info.st_mode & 07777);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) ThrowFileError(sCoreCannotCreateFile, FTarget, errno);
  FCommitted = true;
  // Make the rename itself durable.
  const String folder = FolderOf(FTarget);
  const int directory =
      ::open(folder.empty() ? "." : ToUtf8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

}  // namespace platform
