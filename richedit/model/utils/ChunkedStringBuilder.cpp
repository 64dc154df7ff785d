#include "richedit/model/utils/ChunkedStringBuilder.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "richedit/model/utils/NumberParsing.h"

// TChunk

TdxChunkedStringBuilder::TChunk::TChunk(int32_t ACapacity)
    : FCapacity(ACapacity), FBuffer(std::make_unique<Char[]>(ACapacity)) {}

void TdxChunkedStringBuilder::TChunk::SetCapacity(int32_t AValue) {
  if (AValue == FCapacity) return;
  auto buffer = std::make_unique<Char[]>(std::max(AValue, 0));
  FLength = std::min(FLength, std::max(AValue, 0));
  std::copy_n(FBuffer.get(), FLength, buffer.get());
  FBuffer = std::move(buffer);
  FCapacity = std::max(AValue, 0);
}

void TdxChunkedStringBuilder::TChunk::Append(Char ACharacter) { FBuffer[FLength++] = ACharacter; }

void TdxChunkedStringBuilder::TChunk::Append(const Char* AChars, int32_t ACount) {
  std::copy_n(AChars, ACount, FBuffer.get() + FLength);
  FLength += ACount;
}

// TdxChunkedStringBuilder

TdxChunkedStringBuilder::TdxChunkedStringBuilder() { Clear(); }

TdxChunkedStringBuilder::TdxChunkedStringBuilder(StringView AValue) : TdxChunkedStringBuilder() {
  Append(AValue);
}

void TdxChunkedStringBuilder::Clear() {
  if (!FChunks.empty()) {
    FChunks.resize(1);
    FChunks.front()->Clear();
  } else {
    FChunks.push_back(std::make_unique<TChunk>(FirstChunkCapacity));
  }
  FTotalLength = 0;
  FHasPartialChunks = false;
}

void TdxChunkedStringBuilder::AppendChars(const Char* AChars, int32_t ACount) {
  if (ACount <= 0) return;
  if (static_cast<int64_t>(FTotalLength) + ACount > INT32_MAX)
    throw platform::ArgumentOutOfRangeException(
        u"The text buffer cannot hold more than 2147483647 characters");
  TChunk* last = FChunks.back().get();
  const int32_t free = FMaxChunkSize - last->Length();
  // A chunk not yet of the full size (the first one) grows to what it is given, at least doubling.
  const int32_t needed = last->Length() + std::min(free, ACount);
  if (needed > last->Capacity())
    last->SetCapacity(std::min(FMaxChunkSize, std::max(needed, 2 * last->Capacity())));
  if (free >= ACount) {
    last->Append(AChars, ACount);
  } else {
    // Make every chunk first, so that running out of memory leaves the text as it was.
    std::vector<std::unique_ptr<TChunk>> added;
    for (int32_t remaining = ACount - free; remaining > 0; remaining -= FMaxChunkSize)
      added.push_back(std::make_unique<TChunk>(FMaxChunkSize));
    FChunks.reserve(FChunks.size() + added.size());
    if (free > 0) last->Append(AChars, free);
    int32_t done = free;
    for (auto& chunk : added) {
      const int32_t part = std::min(ACount - done, FMaxChunkSize);
      chunk->Append(AChars + done, part);
      done += part;
      FChunks.push_back(std::move(chunk));
    }
  }
  FTotalLength += ACount;
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::Append(StringView AValue) {
  if (AValue.size() > static_cast<size_t>(INT32_MAX))
    throw platform::ArgumentOutOfRangeException(
        u"The text buffer cannot hold more than 2147483647 characters");
  AppendChars(AValue.data(), static_cast<int32_t>(AValue.size()));
  return *this;
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::Append(StringView AValue, int32_t AStartIndex,
                                                         int32_t ACount) {
  if (ACount <= 0) return *this;
  if (AStartIndex < 0 || static_cast<size_t>(AStartIndex) + static_cast<size_t>(ACount) > AValue.size())
    throw platform::ArgumentOutOfRangeException(u"The characters to append lie outside the source text");
  AppendChars(AValue.data() + AStartIndex, ACount);
  return *this;
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::Append(Char AValue) {
  AppendChars(&AValue, 1);
  return *this;
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::Append(uint8_t AValue) {
  return Append(platform::IntToStr(AValue));
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::Append(int32_t AValue) {
  return Append(platform::IntToStr(AValue));
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::Append(int64_t AValue) {
  return Append(platform::IntToStr(AValue));
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::Append(double AValue) {
  return Append(platform::FloatToStr(AValue, platform::FormatSettings::Invariant()));
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::Append(float AValue) {
  return Append(SingleToStr(AValue, platform::FormatSettings::Invariant()));
}

TdxChunkedStringBuilder& TdxChunkedStringBuilder::AppendLine() { return Append(StringView(u"\r\n")); }

TdxChunkedStringBuilder& TdxChunkedStringBuilder::AppendLine(StringView AValue) {
  Append(AValue);
  return AppendLine();
}

std::pair<int32_t, int32_t> TdxChunkedStringBuilder::Locate(int32_t AIndex) const {
  if (!FHasPartialChunks) return {AIndex / FMaxChunkSize, AIndex % FMaxChunkSize};
  int32_t chunk = 0;
  while (AIndex >= FChunks[chunk]->Length() && chunk + 1 < ChunkCount()) {
    AIndex -= FChunks[chunk]->Length();
    ++chunk;
  }
  return {chunk, AIndex};
}

void TdxChunkedStringBuilder::CheckRange(int32_t AStartIndex, int32_t ALength) const {
  if (AStartIndex < 0 || ALength < 0 || static_cast<int64_t>(AStartIndex) + ALength > FTotalLength)
    throw platform::ArgumentOutOfRangeException(u"The text position lies outside the text buffer");
}

const TdxChunkedStringBuilder::TChunk& TdxChunkedStringBuilder::Chunks(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ChunkCount())
    throw platform::ArgumentOutOfRangeException(u"Chunk index " + platform::IntToStr(AIndex) +
                                                u" is out of range");
  return *FChunks[static_cast<size_t>(AIndex)];
}

Char TdxChunkedStringBuilder::GetCharChecked(int32_t AIndex) const {
  CheckRange(AIndex, 1);
  const auto [chunk, offset] = Locate(AIndex);
  return FChunks[chunk]->GetChar(offset);
}

void TdxChunkedStringBuilder::SetChar(int32_t AIndex, Char AValue) {
  CheckRange(AIndex, 1);
  const auto [chunk, offset] = Locate(AIndex);
  FChunks[chunk]->SetChar(offset, AValue);
}

String TdxChunkedStringBuilder::ToString() const {
  String result;
  result.reserve(FTotalLength);
  for (const auto& chunk : FChunks) result.append(chunk->Data(), chunk->Length());
  return result;
}

String TdxChunkedStringBuilder::ToString(int32_t AStartIndex, int32_t ALength) const {
  CheckRange(AStartIndex, ALength);
  String result;
  if (ALength == 0) return result;
  result.reserve(ALength);
  auto [chunk, offset] = Locate(AStartIndex);
  int32_t remaining = ALength;
  while (remaining > 0) {
    const TChunk& current = *FChunks[chunk];
    const int32_t part = std::min(remaining, current.Length() - offset);
    result.append(current.Data() + offset, part);
    remaining -= part;
    offset = 0;
    ++chunk;
  }
  return result;
}

std::vector<uint8_t> TdxChunkedStringBuilder::GetBytes(uint32_t ACodePage) const {
  std::vector<uint8_t> result;
  switch (ACodePage) {
    case 1200:
    case 1201: {
      result.reserve(static_cast<size_t>(FTotalLength) * 2);
      const bool bigEndian = ACodePage == 1201;
      for (const auto& chunk : FChunks)
        for (int32_t i = 0; i < chunk->Length(); ++i) {
          const Char c = chunk->GetChar(i);
          const auto low = static_cast<uint8_t>(c & 0xFF), high = static_cast<uint8_t>(c >> 8);
          result.push_back(bigEndian ? high : low);
          result.push_back(bigEndian ? low : high);
        }
      return result;
    }
    case 65001: {
      const std::string utf8 = platform::ToUtf8(ToString());
      return std::vector<uint8_t>(utf8.begin(), utf8.end());
    }
    default:
      throw platform::ArgumentException(u"Code page " + platform::UIntToStr(ACodePage) +
                                        u" is not supported by the text buffer");
  }
}

void TdxChunkedStringBuilder::AppendExistingBuffersUnsafe(TdxChunkedStringBuilder* AStringBuilder) {
  if (!AStringBuilder || AStringBuilder == this || AStringBuilder->FTotalLength <= 0) return;
  if (static_cast<int64_t>(FTotalLength) + AStringBuilder->FTotalLength > INT32_MAX)
    throw platform::ArgumentOutOfRangeException(
        u"The text buffer cannot hold more than 2147483647 characters");
  FChunks.reserve(FChunks.size() + AStringBuilder->FChunks.size());
  // Partial chunks only arise where this builder's last chunk is not full or the other
  // builder's are not; an empty last chunk of ours is simply replaced.
  if (FChunks.back()->Length() == 0) FChunks.pop_back();
  if (!FChunks.empty() && FChunks.back()->Length() != FMaxChunkSize) FHasPartialChunks = true;
  if (AStringBuilder->FHasPartialChunks) FHasPartialChunks = true;
  for (auto& chunk : AStringBuilder->FChunks) FChunks.push_back(std::move(chunk));
  FTotalLength += AStringBuilder->FTotalLength;
  AStringBuilder->FChunks.clear();
  AStringBuilder->Clear();
}

// TdxChunkedStringBuilderWriter

TdxChunkedStringBuilderWriter::TdxChunkedStringBuilderWriter(TdxChunkedStringBuilder* AStringBuilder)
    : FStringBuilder(AStringBuilder) {
  if (!FStringBuilder) throw platform::ArgumentException(u"The writer needs a string builder");
}

void TdxChunkedStringBuilderWriter::CheckOpen() const {
  if (!FIsOpen) throw platform::InvalidOperationException(u"writer is closed");
}

void TdxChunkedStringBuilderWriter::Write(Char AValue) {
  CheckOpen();
  FStringBuilder->Append(AValue);
}

void TdxChunkedStringBuilderWriter::Write(StringView AValue) {
  CheckOpen();
  FStringBuilder->Append(AValue);
}

void TdxChunkedStringBuilderWriter::Write(StringView ABuffer, int32_t AIndex, int32_t ACount) {
  CheckOpen();
  FStringBuilder->Append(ABuffer, AIndex, ACount);
}

void TdxChunkedStringBuilderWriter::WriteLine() {
  CheckOpen();
  FStringBuilder->AppendLine();
}

void TdxChunkedStringBuilderWriter::WriteLine(bool AValue) {
  WriteLine(StringView(AValue ? u"True" : u"False"));
}

void TdxChunkedStringBuilderWriter::WriteLine(Char AValue) {
  CheckOpen();
  FStringBuilder->Append(AValue).AppendLine();
}

void TdxChunkedStringBuilderWriter::WriteLine(StringView AValue) {
  CheckOpen();
  FStringBuilder->AppendLine(AValue);
}

void TdxChunkedStringBuilderWriter::WriteLine(double AValue) {
  CheckOpen();
  FStringBuilder->Append(AValue).AppendLine();
}

void TdxChunkedStringBuilderWriter::WriteLine(float AValue) {
  CheckOpen();
  FStringBuilder->Append(AValue).AppendLine();
}

void TdxChunkedStringBuilderWriter::WriteLine(int32_t AValue) {
  CheckOpen();
  FStringBuilder->Append(AValue).AppendLine();
}

void TdxChunkedStringBuilderWriter::WriteLine(int64_t AValue) {
  CheckOpen();
  FStringBuilder->Append(AValue).AppendLine();
}

void TdxChunkedStringBuilderWriter::WriteLine(uint32_t AValue) {
  CheckOpen();
  FStringBuilder->Append(static_cast<int64_t>(AValue)).AppendLine();
}

void TdxChunkedStringBuilderWriter::WriteLine(uint64_t AValue) {
  CheckOpen();
  FStringBuilder->Append(static_cast<double>(AValue)).AppendLine();
}

void TdxChunkedStringBuilderWriter::WriteLine(StringView AFormat,
                                              std::initializer_list<platform::FormatArg> AArgs) {
  CheckOpen();
  // Format first: a bad format raises before anything reaches the builder.
  const String text = platform::Format(AFormat, AArgs, platform::FormatSettings::Invariant());
  FStringBuilder->AppendLine(text);
}

void TdxChunkedStringBuilderWriter::WriteLine(StringView ABuffer, int32_t AIndex, int32_t ACount) {
  CheckOpen();
  if (ACount > 0 &&
      (AIndex < 0 || static_cast<size_t>(AIndex) + static_cast<size_t>(ACount) > ABuffer.size()))
    throw platform::ArgumentOutOfRangeException(u"The characters to write lie outside the buffer");
  FStringBuilder->Append(ABuffer, AIndex, ACount).AppendLine();
}
