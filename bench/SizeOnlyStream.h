#pragma once

// A stream that keeps only the size of what is written, so that a writer's figures are its own
// and not those of a growing buffer. Reads give zeros up to that size: a writer that moves what it
// wrote (HTML and the XML document put their style sheet in front of the page) still runs.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/Stream.h"

class TSizeOnlyStream : public platform::Stream {
 public:
  int64_t Read(void* ABuffer, int64_t ACount) override {
    const int64_t count = std::clamp<int64_t>(FSize - FPosition, 0, ACount);
    std::memset(ABuffer, 0, static_cast<size_t>(count));
    FPosition += count;
    return count;
  }
  int64_t Write(const void*, int64_t ACount) override {
    FPosition += ACount;
    FSize = std::max(FSize, FPosition);
    return ACount;
  }
  int64_t Seek(int64_t AOffset, platform::SeekOrigin AOrigin) override {
    const int64_t base = AOrigin == platform::SeekOrigin::Begin     ? 0
                         : AOrigin == platform::SeekOrigin::Current ? FPosition
                                                                    : FSize;
    FPosition = std::max<int64_t>(0, base + AOffset);
    return FPosition;
  }
  int64_t Size() const override { return FSize; }
  void SetSize(int64_t ASize) override { FSize = ASize; }

 private:
  int64_t FPosition = 0;
  int64_t FSize = 0;
};
