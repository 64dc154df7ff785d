#include "platform/zip/Zip.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {

namespace {

zip_t* Archive(void* AHandle) { return static_cast<zip_t*>(AHandle); }

String ErrorText(zip_error_t* AError) { return FromUtf8(zip_error_strerror(AError)); }

// The largest ratio a cap takes into account, so that a size times a ratio stays in 64 bits.
constexpr int64_t MaxRatio = 4096;

}  // namespace

// --- ZipEntryStream -----------------------------------------------------------------------

// Inflates one entry while it is read. Every byte produced is counted against the entry's
// declared size, the per-entry cap and the archive's total cap, so a lying header cannot make
// it produce more than the limits allow.
class ZipEntryStream : public Stream {
 public:
  ZipEntryStream(ZipReader* AOwner, int64_t AIndex, zip_file_t* AFile, int64_t ADeclaredSize,
                 int64_t AAllowedSize, String AName)
      : FOwner(AOwner),
        FIndex(AIndex),
        FFile(AFile),
        FDeclaredSize(ADeclaredSize),
        FAllowedSize(AAllowedSize),
        FName(std::move(AName)) {}
  ~ZipEntryStream() override {
    const std::lock_guard<std::recursive_mutex> lock(FOwner->FLock);
    if (FFile) zip_fclose(FFile);
  }

  int64_t Read(void* ABuffer, int64_t ACount) override {
    if (ACount <= 0 || FFile == nullptr) return 0;
    const std::lock_guard<std::recursive_mutex> lock(FOwner->FLock);
    const zip_int64_t got = zip_fread(FFile, ABuffer, static_cast<zip_uint64_t>(ACount));
    if (got < 0)
      throw ZipException(u"The package entry \"" + FName + u"\" is damaged: " +
                         ErrorText(zip_file_get_error(FFile)));
    FPosition += got;
    if (FPosition > FDeclaredSize || FPosition > FAllowedSize)
      throw ZipException(u"The package entry \"" + FName + u"\" is larger than it may be");
    FOwner->Charge(FIndex, FPosition);
    return got;
  }
  int64_t Write(const void*, int64_t) override { throw IOException(u"The package entry is read-only"); }
  int64_t Seek(int64_t AOffset, SeekOrigin AOrigin) override {
    if (AOffset == 0 && AOrigin == SeekOrigin::Current) return FPosition;
    throw IOException(u"The package entry can only be read forward");
  }
  int64_t Size() const override { return FDeclaredSize; }
  void SetSize(int64_t) override { throw IOException(u"The package entry is read-only"); }

 private:
  ZipReader* FOwner;  // not owned
  int64_t FIndex;
  zip_file_t* FFile;
  int64_t FDeclaredSize;
  int64_t FAllowedSize;  // the per-entry cap, lowered by the ratio cap
  int64_t FPosition = 0;
  String FName;
};

// --- ZipReader ----------------------------------------------------------------------------

namespace {

uint16_t Get16(const std::vector<uint8_t>& AData, size_t AAt) {
  return static_cast<uint16_t>(AData[AAt] | (AData[AAt + 1] << 8));
}
uint32_t Get32(const std::vector<uint8_t>& AData, size_t AAt) {
  return static_cast<uint32_t>(Get16(AData, AAt)) | (static_cast<uint32_t>(Get16(AData, AAt + 2)) << 16);
}
uint64_t Get64(const std::vector<uint8_t>& AData, size_t AAt) {
  return static_cast<uint64_t>(Get32(AData, AAt)) | (static_cast<uint64_t>(Get32(AData, AAt + 4)) << 32);
}

}  // namespace

// The end record (and its 64-bit form) names the entry count; the library would read and index
// every entry of the directory before anything could be checked.
void ZipReader::CheckEndRecord() const {
  constexpr size_t kEndRecordSize = 22;
  constexpr size_t kLongestComment = 0xFFFF;
  const size_t lowest =
      FData.size() > kEndRecordSize + kLongestComment ? FData.size() - kEndRecordSize - kLongestComment : 0;
  for (size_t at = FData.size() - kEndRecordSize + 1; at-- > lowest;) {
    if (Get32(FData, at) != 0x06054b50u) continue;
    uint64_t count = std::max(Get16(FData, at + 8), Get16(FData, at + 10));
    if (count == 0xFFFF && at >= 20 && Get32(FData, at - 20) == 0x07064b50u) {
      const uint64_t record = Get64(FData, at - 12);
      if (FData.size() >= 56 && record <= FData.size() - 56 &&
          Get32(FData, static_cast<size_t>(record)) == 0x06064b50u)
        count = std::max(Get64(FData, static_cast<size_t>(record) + 24),
                         Get64(FData, static_cast<size_t>(record) + 32));
    }
    if (count > static_cast<uint64_t>(FLimits.MaxEntryCount))
      throw ZipLimitException(
          ZipLimitException::TKind::EntryCount,
          u"The package holds more than " + IntToStr(FLimits.MaxEntryCount) + u" entries");
    return;  // the library judges the rest
  }
}

void ZipReader::CheckDeclaredSizes() const {
  const zip_int64_t count = zip_get_num_entries(Archive(FArchive), 0);
  int64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(Archive(FArchive), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0)
      continue;  // judged when the entry is read
    total +=
        static_cast<int64_t>(std::min<zip_uint64_t>(stat.size, static_cast<zip_uint64_t>(INT64_MAX / 2)));
    if (total > FTotalBudget)
      throw ZipLimitException(ZipLimitException::TKind::TotalSize,
                              u"The package inflates to more data than a document of its size may hold");
  }
}

ZipReader::ZipReader(std::vector<uint8_t> AData, const ZipLimits& ALimits)
    : FData(std::move(AData)), FLimits(ALimits) {
  // Shorter than an end record is no archive, although the library would open it as an empty one.
  if (FData.size() < 22) throw ZipException(u"The package is not a valid ZIP archive");
  CheckEndRecord();
  FTotalBudget = FLimits.MaxTotalSize;
  if (FLimits.MaxTotalRatio > 0) {
    const int64_t size = static_cast<int64_t>(std::min<size_t>(FData.size(), INT64_MAX / MaxRatio));
    FTotalBudget = std::min(
        FTotalBudget,
        std::max(FLimits.TotalRatioFloor, size * std::min<int64_t>(FLimits.MaxTotalRatio, MaxRatio)));
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(FData.data(), FData.size(), 0, &error);
  if (source == nullptr) {
    const String text = ErrorText(&error);
    zip_error_fini(&error);
    throw ZipException(u"The package cannot be opened: " + text);
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    const String text = ErrorText(&error);
    zip_error_fini(&error);
    throw ZipException(u"The package is not a valid ZIP archive: " + text);
  }
  zip_error_fini(&error);
  FArchive = archive;
  try {
    if (zip_get_num_entries(archive, 0) > FLimits.MaxEntryCount)
      throw ZipLimitException(
          ZipLimitException::TKind::EntryCount,
          u"The package holds more than " + IntToStr(FLimits.MaxEntryCount) + u" entries");
    CheckDeclaredSizes();
  } catch (...) {
    zip_discard(archive);
    FArchive = nullptr;
    throw;
  }
}

ZipReader::ZipReader(Stream& AStream, const ZipLimits& ALimits) : ZipReader(AStream.ReadAll(), ALimits) {}

ZipReader::~ZipReader() {
  if (FArchive) zip_discard(Archive(FArchive));
}

int32_t ZipReader::Count() const {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  return static_cast<int32_t>(zip_get_num_entries(Archive(FArchive), 0));
}

String ZipReader::Name(int32_t AIndex) const {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  const char* name = zip_get_name(Archive(FArchive), static_cast<zip_uint64_t>(AIndex), ZIP_FL_ENC_GUESS);
  return name ? FromUtf8(name) : String();
}

int64_t ZipReader::Locate(const String& AName) const {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  return zip_name_locate(Archive(FArchive), ToUtf8(AName).c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

bool ZipReader::Exists(const String& AName) const { return Locate(AName) >= 0; }

int64_t ZipReader::EntrySize(const String& AName) const {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  const int64_t index = Locate(AName);
  if (index < 0) return -1;
  zip_stat_t stat;
  if (zip_stat_index(Archive(FArchive), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0)
    return -1;
  return static_cast<int64_t>(stat.size);
}

int64_t ZipReader::Inflated(int64_t AIndex) const {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  const auto found = FInflated.find(AIndex);
  return found == FInflated.end() ? 0 : found->second;
}

void ZipReader::Charge(int64_t AIndex, int64_t APosition) {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  int64_t& inflated = FInflated[AIndex];
  if (APosition <= inflated) return;
  FTotalRead += APosition - inflated;
  inflated = APosition;
  if (FTotalRead > FTotalBudget) throw ZipException(u"The package inflates to more data than it may");
}

std::unique_ptr<Stream> ZipReader::Open(const String& AName) {
  const std::lock_guard<std::recursive_mutex> lock(FLock);
  const int64_t index = Locate(AName);
  if (index < 0) throw ZipException(u"The package has no entry \"" + AName + u"\"");
  zip_stat_t stat;
  if (zip_stat_index(Archive(FArchive), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0)
    throw ZipException(u"The package entry \"" + AName + u"\" is damaged");
  // Declared sizes first: nothing is inflated for an entry that says it is too large.
  if (stat.size > static_cast<zip_uint64_t>(FLimits.MaxEntrySize) ||
      static_cast<int64_t>(stat.size) - Inflated(index) > FTotalBudget - FTotalRead)
    throw ZipException(u"The package entry \"" + AName + u"\" is larger than it may be");
  int64_t allowed = FLimits.MaxEntrySize;
  if ((stat.valid & ZIP_STAT_COMP_SIZE) != 0 && FLimits.MaxCompressionRatio > 0) {
    const int64_t stored = static_cast<int64_t>(std::min<zip_uint64_t>(stat.comp_size, INT64_MAX / MaxRatio));
    allowed = std::min(allowed, std::max(FLimits.RatioFloor,
                                         stored * std::min<int64_t>(FLimits.MaxCompressionRatio, MaxRatio)));
    if (static_cast<int64_t>(stat.size) > allowed)
      throw ZipException(u"The package entry \"" + AName + u"\" inflates far more than a document does");
  }
  zip_file_t* file = zip_fopen_index(Archive(FArchive), static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr)
    throw ZipException(u"The package entry \"" + AName + u"\" cannot be read: " +
                       ErrorText(zip_get_error(Archive(FArchive))));
  return std::make_unique<ZipEntryStream>(this, index, file, static_cast<int64_t>(stat.size), allowed, AName);
}

std::vector<uint8_t> ZipReader::Extract(const String& AName) {
  std::unique_ptr<Stream> stream = Open(AName);
  std::vector<uint8_t> result(static_cast<size_t>(stream->Size()));
  int64_t done = 0;
  while (done < static_cast<int64_t>(result.size())) {
    const int64_t got = stream->Read(result.data() + done, static_cast<int64_t>(result.size()) - done);
    if (got == 0) break;
    done += got;
  }
  uint8_t extra;
  if (done != static_cast<int64_t>(result.size()) || stream->Read(&extra, 1) != 0)
    throw ZipException(u"The package entry \"" + AName + u"\" is damaged");
  return result;
}

// --- DeflateStream -------------------------------------------------------------------------

DeflateStream::DeflateStream() : FCrc(static_cast<uint32_t>(crc32(0, nullptr, 0))) {
  auto* stream = new z_stream{};
  // Negative window bits: raw deflate, the form a ZIP entry holds.
  if (deflateInit2(stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    delete stream;
    throw ZipException(u"The package entry cannot be compressed");
  }
  FStream = stream;
}

DeflateStream::~DeflateStream() {
  auto* stream = static_cast<z_stream*>(FStream);
  deflateEnd(stream);
  delete stream;
}

int64_t DeflateStream::Read(void*, int64_t) { throw IOException(u"Stream read error"); }

void DeflateStream::SetSize(int64_t) { throw IOException(u"Stream write error"); }

int64_t DeflateStream::Seek(int64_t AOffset, SeekOrigin AOrigin) {
  // Only asking where the stream stands is possible: written bytes are already deflated.
  const bool stays = AOrigin == SeekOrigin::Begin ? AOffset == FPlainSize : AOffset == 0;
  if (!stays) throw IOException(u"Stream seek error");
  return FPlainSize;
}

void DeflateStream::Deflate(const uint8_t* AData, size_t ASize, bool AFinish) {
  auto* stream = static_cast<z_stream*>(FStream);
  uint8_t buffer[1 << 14];
  size_t done = 0;
  for (;;) {
    // zlib counts in 32 bits: a large write goes in pieces.
    const size_t piece = std::min<size_t>(ASize - done, size_t{1} << 30);
    stream->next_in = const_cast<Bytef*>(AData + done);
    stream->avail_in = static_cast<uInt>(piece);
    const bool last = AFinish && done + piece == ASize;
    int result;
    do {
      stream->next_out = buffer;
      stream->avail_out = sizeof(buffer);
      result = deflate(stream, last ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_ERROR) throw ZipException(u"The package entry cannot be compressed");
      FCompressed.insert(FCompressed.end(), buffer, buffer + (sizeof(buffer) - stream->avail_out));
    } while (stream->avail_out == 0 || (last && result != Z_STREAM_END));
    done += piece;
    if (done == ASize) break;
  }
}

int64_t DeflateStream::Write(const void* ABuffer, int64_t ACount) {
  if (FFinished) throw IOException(u"Stream write error");
  if (ACount <= 0) return 0;
  const auto* data = static_cast<const uint8_t*>(ABuffer);
  const size_t size = static_cast<size_t>(ACount);
  for (size_t done = 0; done < size;) {
    const size_t piece = std::min<size_t>(size - done, size_t{1} << 30);
    FCrc = static_cast<uint32_t>(crc32(FCrc, data + done, static_cast<uInt>(piece)));
    done += piece;
  }
  Deflate(data, size, false);
  FPlainSize += ACount;
  return ACount;
}

void DeflateStream::Finish() {
  if (FFinished) return;
  Deflate(nullptr, 0, true);
  FFinished = true;
}

namespace {

// A source that hands the archive an entry already deflated, with what it must know to store it
// as it is: method, sizes and CRC-32.
struct TDeflatedSource {
  std::vector<uint8_t> Data;
  uint32_t Crc = 0;
  int64_t PlainSize = 0;
  size_t Offset = 0;
  zip_error_t Error;
};

zip_int64_t DeflatedSourceCallback(void* AState, void* AData, zip_uint64_t ALength,
                                   zip_source_cmd_t ACommand) {
  auto* state = static_cast<TDeflatedSource*>(AState);
  switch (ACommand) {
    case ZIP_SOURCE_OPEN:
      state->Offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const size_t count = std::min<size_t>(static_cast<size_t>(ALength), state->Data.size() - state->Offset);
      if (count > 0) std::memcpy(AData, state->Data.data() + state->Offset, count);
      state->Offset += count;
      return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(AData);
      zip_stat_init(stat);
      stat->size = static_cast<zip_uint64_t>(state->PlainSize);
      stat->comp_size = state->Data.size();
      stat->crc = state->Crc;
      stat->comp_method = ZIP_CM_DEFLATE;
      stat->mtime = std::time(nullptr);
      stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&state->Error, AData, ALength);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&state->Error);
      delete state;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&state->Error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

// --- ZipWriter ----------------------------------------------------------------------------

ZipWriter::ZipWriter(Stream& ATarget) : FTarget(&ATarget) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    throw ZipException(u"The package cannot be created");
  }
  zip_source_keep(source);  // the archive's close releases one reference; the copy-out needs it after
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    zip_source_free(source);
    const String text = ErrorText(&error);
    zip_error_fini(&error);
    throw ZipException(u"The package cannot be created: " + text);
  }
  zip_error_fini(&error);
  FSource = source;
  FArchive = archive;
}

ZipWriter::~ZipWriter() {
  if (FArchive) zip_discard(Archive(FArchive));
  if (FSource) zip_source_free(static_cast<zip_source_t*>(FSource));
}

void ZipWriter::ThrowError(const char* AWhat) {
  throw ZipException(FromUtf8(AWhat) + u": " + ErrorText(zip_get_error(Archive(FArchive))));
}

void ZipWriter::Add(const String& AName, const uint8_t* AData, size_t ASize) {
  if (FFinished || FArchive == nullptr) throw ZipException(u"The package is already complete");
  // The archive compresses when it is closed, so it keeps its own copy until then.
  void* copy = nullptr;
  if (ASize > 0) {
    copy = std::malloc(ASize);
    if (copy == nullptr) throw ZipException(u"Not enough memory for the package entry");
    std::memcpy(copy, AData, ASize);
  }
  zip_source_t* entry = zip_source_buffer(Archive(FArchive), copy, ASize, copy != nullptr ? 1 : 0);
  if (entry == nullptr) {
    std::free(copy);
    ThrowError("The package entry cannot be added");
  }
  const zip_int64_t index =
      zip_file_add(Archive(FArchive), ToUtf8(AName).c_str(), entry, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(entry);
    ThrowError("The package entry cannot be added");
  }
  const zip_uint64_t at = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(Archive(FArchive), at, ZIP_CM_DEFLATE, 6) != 0)
    ThrowError("The package entry cannot be compressed");
  zip_file_set_mtime(Archive(FArchive), at, std::time(nullptr), 0);
}

void ZipWriter::AddDeflated(const String& AName, DeflateStream& AData) {
  if (FFinished || FArchive == nullptr) throw ZipException(u"The package is already complete");
  AData.Finish();
  auto* state = new TDeflatedSource;
  zip_error_init(&state->Error);
  state->Crc = AData.Crc32();
  state->PlainSize = AData.PlainSize();
  state->Data = AData.TakeCompressed();
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* entry = zip_source_function(Archive(FArchive), DeflatedSourceCallback, state);
  if (entry == nullptr) {
    zip_error_fini(&state->Error);
    delete state;
    zip_error_fini(&error);
    ThrowError("The package entry cannot be added");
  }
  zip_error_fini(&error);
  const zip_int64_t index =
      zip_file_add(Archive(FArchive), ToUtf8(AName).c_str(), entry, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(entry);  // frees the state through the callback
    ThrowError("The package entry cannot be added");
  }
  const zip_uint64_t at = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(Archive(FArchive), at, ZIP_CM_DEFLATE, 6) != 0)
    ThrowError("The package entry cannot be compressed");
  zip_file_set_mtime(Archive(FArchive), at, std::time(nullptr), 0);
}

void ZipWriter::Finish() {
  if (FFinished) return;
  zip_source_t* source = static_cast<zip_source_t*>(FSource);
  if (zip_close(Archive(FArchive)) != 0) ThrowError("The package cannot be completed");
  FArchive = nullptr;
  if (zip_source_open(source) != 0) throw ZipException(u"The package cannot be completed");
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    const zip_int64_t got = zip_source_read(source, buffer.data(), buffer.size());
    if (got < 0) {
      zip_source_close(source);
      throw ZipException(u"The package cannot be completed");
    }
    if (got == 0) break;
    FTarget->WriteBuffer(buffer.data(), got);
  }
  zip_source_close(source);
  FFinished = true;
}

}  // namespace platform
