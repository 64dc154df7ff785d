#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"

namespace platform {

enum class SeekOrigin : uint8_t { Begin, Current, End };

// The byte stream behind every reader and writer. Read returns the bytes it could read (0 at the
// end); Write writes all or raises IOException.
class Stream {
 public:
  virtual ~Stream() = default;
  virtual int64_t Read(void* ABuffer, int64_t ACount) = 0;
  virtual int64_t Write(const void* ABuffer, int64_t ACount) = 0;
  virtual int64_t Seek(int64_t AOffset, SeekOrigin AOrigin) = 0;  // returns the new position
  virtual int64_t Size() const = 0;
  virtual void SetSize(int64_t ASize) = 0;

  int64_t Position() { return Seek(0, SeekOrigin::Current); }
  void SetPosition(int64_t APosition) { Seek(APosition, SeekOrigin::Begin); }
  // Reads exactly ACount bytes or raises IOException ("Stream read error").
  void ReadBuffer(void* ABuffer, int64_t ACount);
  void WriteBuffer(const void* ABuffer, int64_t ACount) { Write(ABuffer, ACount); }
  // Copies ACount bytes (0: everything from the position to the end) from ASource.
  int64_t CopyFrom(Stream& ASource, int64_t ACount);
  // Everything from the current position to the end.
  std::vector<uint8_t> ReadAll();
};

// A growable in-memory stream. It never grows past MaxSize: a write or SetSize beyond it (a far
// Seek followed by a write, a size read from a file) raises IOException before any allocation.
class MemoryStream : public Stream {
 public:
  static constexpr int64_t MaxSize = int64_t{1} << 32;

  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> AData) : FData(std::move(AData)) {}
  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, SeekOrigin AOrigin) override;
  int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t ASize) override;

  const std::vector<uint8_t>& Data() const { return FData; }
  std::vector<uint8_t>& Data() { return FData; }

 private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

enum class FileMode : uint8_t { OpenRead, OpenReadWrite, Create };

// A file on disk. Opening failures raise IOException naming the file.
class FileStream : public Stream {
 public:
  FileStream(const String& AFileName, FileMode AMode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, SeekOrigin AOrigin) override;
  int64_t Size() const override;
  void SetSize(int64_t ASize) override;
  void Flush();  // fsync: data is on disk when it returns
  // The name the errors of reads and writes give from here on: a safe writer's hidden temporary
  // file is reported as the file the user saves.
  void SetReportedFileName(const String& AFileName) { FFileName = AFileName; }

 private:
  int FHandle = -1;
  String FFileName;
};

// Raises what FileStream says of a path that names a folder, a named pipe, a socket or a device
// (IOException naming the file and what it is); returns for a regular file and for a path that
// names nothing. It asks the file system only (stat) and opens nothing, so it never blocks: for
// the message of a reader that opened the path its own way and was refused.
void CheckIsFile(const String& AFileName);

// Writes a file safely: the content goes to a temporary file beside the target, which replaces
// the target only on Commit(); without Commit (a failure) the target stays as it was. A target
// that is a symbolic link is followed: the file it names is replaced and the link stays. The
// replacement keeps the file's permissions and, where the process may, its owner and group. A
// target that exists but is read-only is refused when the writer is made.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(const String& ATargetFileName);
  ~SafeFileWriter();           // removes the temporary file unless committed; never throws
  platform::Stream& Stream();  // qualified: the member function hides the class name
  void Commit();               // flushes, closes and renames over the target; raises IOException

 private:
  String FTarget;  // the file itself, symbolic links resolved
  String FTemporary;
  std::unique_ptr<FileStream> FStream;
  bool FCommitted = false;
};

}  // namespace platform
