#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"

class TdxMailMergeMemoryRecordSet;

// The recipients of a mail merge from a CSV file: the first row names the columns (the merge
// fields), every later row is one record. Values stay text exactly as written (a number keeps its
// leading zeros); comma is the separator, semicolon where the header has no comma but a
// semicolon. A UTF-8 or UTF-16 file with its mark, UTF-8 without one, else Windows-1251.
// Blank lines are no records; a record with fewer values than columns reads empty in the rest,
// and values past the last column are dropped.
//
// A file that cannot be read, is larger than kVellumoMergeFileLimit, or has no column names
// raises platform::Exception with the reason; nothing is bound then.
inline constexpr int64_t kVellumoMergeFileLimit = int64_t{16} << 20;
inline constexpr int32_t kVellumoMergeColumnLimit = 1024;
std::shared_ptr<TdxMailMergeMemoryRecordSet> dxVellumoReadMergeRecords(const String& APath);
std::shared_ptr<TdxMailMergeMemoryRecordSet> dxVellumoParseMergeRecords(StringView AText);
