#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/String.h"

// Append-only UTF-16 text in fixed-size chunks: the text buffer of every piece table and the
// large string builder of the writers. A full chunk never moves or grows, so appending copies
// at most the first chunk's few characters and indexing is two integer operations. The first
// chunk starts small and doubles up to the chunk size: every note, cell and text box has a
// piece table of a few words, and 20,000 notes took 64 KB each for their text.
class TdxChunkedStringBuilder {
 public:
  class TChunk {
   public:
    explicit TChunk(int32_t ACapacity);
    int32_t Capacity() const { return FCapacity; }
    void SetCapacity(int32_t AValue);
    int32_t Length() const { return FLength; }
    void Append(Char ACharacter);
    void Append(const Char* AChars, int32_t ACount);
    void Clear() { FLength = 0; }
    Char GetChar(int32_t AIndex) const { return FBuffer[AIndex]; }
    void SetChar(int32_t AIndex, Char AValue) { FBuffer[AIndex] = AValue; }
    String ToString() const { return String(FBuffer.get(), FLength); }
    String ToString(int32_t AStartIndex, int32_t ALength) const {
      return String(FBuffer.get() + AStartIndex, ALength);
    }
    const Char* Data() const { return FBuffer.get(); }

   private:
    int32_t FCapacity;
    std::unique_ptr<Char[]> FBuffer;
    int32_t FLength = 0;
  };

  static constexpr int32_t DefaultMaxChunkSize = 0x8000;

  TdxChunkedStringBuilder();
  explicit TdxChunkedStringBuilder(StringView AValue);

  int32_t Length() const { return FTotalLength; }
  int32_t MaxChunkSize() const { return FMaxChunkSize; }
  int32_t ChunkCount() const { return static_cast<int32_t>(FChunks.size()); }
  // An index outside [0, ChunkCount()) raises platform::ArgumentOutOfRangeException.
  const TChunk& Chunks(int32_t AIndex) const;

  TdxChunkedStringBuilder& Append(StringView AValue);
  // ACount characters from AStartIndex; a stretch outside AValue raises
  // platform::ArgumentOutOfRangeException and appends nothing.
  TdxChunkedStringBuilder& Append(StringView AValue, int32_t AStartIndex, int32_t ACount);
  TdxChunkedStringBuilder& Append(Char AValue);
  TdxChunkedStringBuilder& Append(uint8_t AValue);
  TdxChunkedStringBuilder& Append(int32_t AValue);
  TdxChunkedStringBuilder& Append(int64_t AValue);
  // Floats go into file syntax, so they are always written with the invariant settings.
  TdxChunkedStringBuilder& Append(double AValue);
  TdxChunkedStringBuilder& Append(float AValue);
  TdxChunkedStringBuilder& AppendLine();
  TdxChunkedStringBuilder& AppendLine(StringView AValue);

  // Indexed access; an index outside the text raises platform::ArgumentOutOfRangeException.
  // Inline where the chunks are all full but the last: the layout reads the text a character at
  // a time, and the chunk is then a shift away.
  Char GetChar(int32_t AIndex) const {
    if (static_cast<uint32_t>(AIndex) < static_cast<uint32_t>(FTotalLength) && !FHasPartialChunks)
      return FChunks[static_cast<size_t>(AIndex / FMaxChunkSize)]->GetChar(AIndex % FMaxChunkSize);
    return GetCharChecked(AIndex);
  }
  void SetChar(int32_t AIndex, Char AValue);

  String ToString() const;
  // A stretch inside the text; one outside raises platform::ArgumentOutOfRangeException.
  String ToString(int32_t AStartIndex, int32_t ALength) const;
  // The whole text in code page 1200 (UTF-16LE), 1201 (UTF-16BE) or 65001 (UTF-8); other code
  // pages raise platform::ArgumentException.
  std::vector<uint8_t> GetBytes(uint32_t ACodePage) const;

  void Clear();

  // Takes over all chunks of AStringBuilder without copying them, which is left empty. The last
  // chunk of this builder need not have been full, so afterwards indexed access walks the chunks
  // instead of computing the position.
  void AppendExistingBuffersUnsafe(TdxChunkedStringBuilder* AStringBuilder);

 private:
  void AppendChars(const Char* AChars, int32_t ACount);
  Char GetCharChecked(int32_t AIndex) const;
  // The chunk and offset of a character index inside the text.
  std::pair<int32_t, int32_t> Locate(int32_t AIndex) const;
  void CheckRange(int32_t AStartIndex, int32_t ALength) const;

  static constexpr int32_t FMaxChunkSize = DefaultMaxChunkSize;
  static constexpr int32_t FirstChunkCapacity = 16;
  std::vector<std::unique_ptr<TChunk>> FChunks;  // owned; never empty
  int32_t FTotalLength = 0;
  bool FHasPartialChunks = false;  // set by AppendExistingBuffersUnsafe
};

// A text writer over a builder. Every write after Close raises platform::InvalidOperationException
// ("writer is closed") and leaves the builder as it was.
class TdxChunkedStringBuilderWriter {
 public:
  explicit TdxChunkedStringBuilderWriter(TdxChunkedStringBuilder* AStringBuilder);

  static constexpr uint32_t EncodingCodePage = 1200;  // UTF-16LE
  uint32_t Encoding() const { return EncodingCodePage; }
  bool IsOpen() const { return FIsOpen; }
  void Close() { FIsOpen = false; }
  void Flush() {}
  TdxChunkedStringBuilder* GetStringBuilder() const { return FStringBuilder; }
  String ToString() const { return FStringBuilder->ToString(); }

  void Write(Char AValue);
  void Write(StringView AValue);
  void Write(StringView ABuffer, int32_t AIndex, int32_t ACount);

  void WriteLine();
  void WriteLine(bool AValue);
  void WriteLine(Char AValue);
  void WriteLine(StringView AValue);
  void WriteLine(const Char* AValue) { WriteLine(StringView(AValue)); }
  void WriteLine(const String& AValue) { WriteLine(StringView(AValue)); }
  void WriteLine(double AValue);
  void WriteLine(float AValue);
  void WriteLine(int32_t AValue);
  void WriteLine(int64_t AValue);
  void WriteLine(uint32_t AValue);
  void WriteLine(uint64_t AValue);
  void WriteLine(StringView AFormat, std::initializer_list<platform::FormatArg> AArgs);
  void WriteLine(StringView ABuffer, int32_t AIndex, int32_t ACount);
  // An object writes nothing, not even a line end.
  template <typename T>
  requires std::is_class_v<T>
  void WriteLine(const T*) { CheckOpen(); }

 private:
  void CheckOpen() const;

  TdxChunkedStringBuilder* FStringBuilder;  // not owned
  bool FIsOpen = true;
};
