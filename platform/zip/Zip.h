#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"

namespace platform {

// A damaged archive, a missing entry, or an entry that inflates past the limits.
class ZipException : public Exception {
  using Exception::Exception;
};

// An archive refused as a whole, before any entry is read, for what its directory declares.
class ZipLimitException : public ZipException {
 public:
  enum class TKind : uint8_t { EntryCount, TotalSize };
  ZipLimitException(TKind AKind, const String& AMessage) : ZipException(AMessage), FKind(AKind) {}
  TKind Kind() const { return FKind; }

 private:
  TKind FKind;
};

// What one archive may make us allocate. An entry's declared size is checked before it is
// inflated and the bytes actually produced are counted while it inflates, so an entry whose
// header lies still stops at the cap.
struct ZipLimits {
  int64_t MaxEntrySize = int64_t{512} << 20;  // uncompressed bytes of one entry
  int64_t MaxEntryCount = 200000;             // checked in the end record, before the directory is read
  // An entry that inflates past RatioFloor bytes may grow at most this many times its stored
  // size. Deflate itself never passes about 1,032 to 1, and a very repetitive document (the same
  // paragraph many thousand times, as a writer may well save) comes close to it, so the cap sits
  // just above what deflate can make: every deflated entry is held by the size caps alone, and
  // only an entry that declares more than its bytes can give (or another method's bomb) is
  // refused by its ratio, before anything is inflated.
  int64_t MaxCompressionRatio = 1100;
  int64_t RatioFloor = int64_t{8} << 20;
  // All entries together: at most MaxTotalSize uncompressed bytes, and, beyond TotalRatioFloor,
  // at most MaxTotalRatio times the size of the archive, so that many entries cannot add up to
  // more than the archive's bytes can give. The sizes the directory declares are checked when the
  // archive is opened, the bytes inflated while entries are read.
  int64_t MaxTotalSize = int64_t{1} << 30;
  int64_t MaxTotalRatio = 1100;
  int64_t TotalRatioFloor = int64_t{64} << 20;
};

// Reads the entries of a ZIP archive held in memory; its entries may be read on several threads at
// once, each stream by one thread. Entry names are compared without regard
// to letter case (package part names are case-insensitive). An archive beyond the entry count or
// the total caps raises ZipLimitException when it is opened.
class ZipReader {
 public:
  explicit ZipReader(std::vector<uint8_t> AData, const ZipLimits& ALimits = ZipLimits());
  // Reads the stream from its position to the end first.
  explicit ZipReader(Stream& AStream, const ZipLimits& ALimits = ZipLimits());
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  int32_t Count() const;
  String Name(int32_t AIndex) const;
  bool Exists(const String& AName) const;
  // The declared uncompressed size; -1 when there is no such entry.
  int64_t EntrySize(const String& AName) const;
  // What all entries together may inflate to (the total caps, for this archive's size); an
  // entry read again counts only beyond what was inflated of it before.
  int64_t TotalBudget() const { return FTotalBudget; }
  // The whole entry; raises ZipException when it is missing, damaged or over the limits.
  std::vector<uint8_t> Extract(const String& AName);
  // A forward-only stream that inflates the entry as it is read, within the same limits; the
  // reader must outlive it.
  std::unique_ptr<Stream> Open(const String& AName);

 private:
  friend class ZipEntryStream;
  int64_t Locate(const String& AName) const;
  // Counts what an entry's stream has inflated against the total cap. Bytes of an entry
  // inflated once already are not counted again: the cap bounds the package's distinct data,
  // and a reader that reads a part twice (a trial, then the real read) needs no more room.
  void Charge(int64_t AIndex, int64_t APosition);
  int64_t Inflated(int64_t AIndex) const;

  void CheckEndRecord() const;
  void CheckDeclaredSizes() const;

  std::vector<uint8_t> FData;
  ZipLimits FLimits;
  // The library's archive is not safe to use from two threads at once; an entry may be read on a
  // worker (the XML read ahead of a large part) while another is opened and read here.
  mutable std::recursive_mutex FLock;
  void* FArchive = nullptr;  // the library's archive handle
  int64_t FTotalRead = 0;
  std::unordered_map<int64_t, int64_t> FInflated;  // by entry index: the most of it inflated
  int64_t FTotalBudget = 0;
};

// Deflates what is written (raw deflate at the default level) into memory, counting the CRC-32
// and the size of the plain bytes, so that a large entry is never held uncompressed. Write only;
// Finish completes the compressed data, after which nothing more is written.
class DeflateStream : public Stream {
 public:
  DeflateStream();
  ~DeflateStream() override;
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  int64_t Read(void* ABuffer, int64_t ACount) override;  // raises: the stream is write only
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, SeekOrigin AOrigin) override;  // tells the plain position only
  int64_t Size() const override { return FPlainSize; }
  void SetSize(int64_t ASize) override;  // raises
  void Finish();
  bool Finished() const { return FFinished; }
  const std::vector<uint8_t>& Compressed() const { return FCompressed; }
  std::vector<uint8_t> TakeCompressed() { return std::move(FCompressed); }
  uint32_t Crc32() const { return FCrc; }
  int64_t PlainSize() const { return FPlainSize; }

 private:
  void Deflate(const uint8_t* AData, size_t ASize, bool AFinish);

  void* FStream = nullptr;  // the deflater's state
  std::vector<uint8_t> FCompressed;
  uint32_t FCrc = 0;
  int64_t FPlainSize = 0;
  bool FFinished = false;
};

// Builds a ZIP archive and writes it to the target stream on Finish. Entries are deflated and
// stored in the order they are added.
class ZipWriter {
 public:
  explicit ZipWriter(Stream& ATarget);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  void Add(const String& AName, const uint8_t* AData, size_t ASize);
  void Add(const String& AName, const std::vector<uint8_t>& AData) { Add(AName, AData.data(), AData.size()); }
  // An entry whose deflated data is ready (a finished DeflateStream): stored as it is, with its
  // CRC-32 and sizes, without being compressed again.
  void AddDeflated(const String& AName, DeflateStream& AData);
  // Completes the archive (central directory and end record) and copies it to the target.
  void Finish();
  bool Finished() const { return FFinished; }

 private:
  [[noreturn]] void ThrowError(const char* AWhat);

  Stream* FTarget;           // not owned
  void* FSource = nullptr;   // the in-memory buffer the archive is built in
  void* FArchive = nullptr;  // the library's archive handle
  bool FFinished = false;
};

}  // namespace platform
