#include "richedit/formats/doc/DocBookmarks.h"

#include <algorithm>

#include "richedit/formats/doc/DocStructures.h"
#include "richedit/model/document/PieceTable.h"

namespace {

bool TableReadable(const TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  return ASize > 0 && AOffset >= 0 && AOffset <= AReader.Size() - ASize;
}

// The log position of a character position: inside the object that holds it, counted on from
// where the object went; past the text, none.
int32_t ToLogPosition(const TdxDocBookmarkIterator::TPositionLog& APositions, int32_t ACharacterPosition,
                      int32_t AEndLogPosition) {
  const auto after =
      std::upper_bound(APositions.begin(), APositions.end(), ACharacterPosition,
                       [](int32_t AValue, const auto& AEntry) { return AValue < AEntry.first; });
  if (after == APositions.begin()) return 0;
  const auto& [position, log] = *(after - 1);
  const int32_t limit = after == APositions.end() ? AEndLogPosition : after->second;
  return std::min(log + (ACharacterPosition - position), limit);
}

}  // namespace

TdxDocBookmarkIterator TdxDocBookmarkIterator::FromFib(const TdxFileInformationBlock& AFib,
                                                       TdxDocBinaryReader& ATableReader) {
  TdxDocBookmarkIterator result;
  const TdxDocStringTable names = TdxDocStringTable::FromStream(ATableReader, AFib.BookmarkNamesTableOffset(),
                                                                AFib.BookmarkNamesTableSize());
  if (names.Data.empty()) return result;
  std::vector<int32_t> starts, limits, ends;
  if (TableReadable(ATableReader, AFib.BookmarkStartInfoOffset(), AFib.BookmarkStartInfoSize())) {
    ATableReader.Seek(AFib.BookmarkStartInfoOffset());
    const int64_t count = (int64_t{AFib.BookmarkStartInfoSize()} - 4) / 8;
    for (int64_t i = 0; i <= count; ++i) starts.push_back(ATableReader.ReadInt32());
    for (int64_t i = 0; i < count; ++i) {
      limits.push_back(ATableReader.ReadUInt16());
      ATableReader.Skip(2);  // columns of table bookmarks
    }
  }
  if (TableReadable(ATableReader, AFib.BookmarkEndInfoOffset(), AFib.BookmarkEndInfoSize())) {
    ATableReader.Seek(AFib.BookmarkEndInfoOffset());
    for (int64_t i = 0; i < AFib.BookmarkEndInfoSize() / 4; ++i) ends.push_back(ATableReader.ReadInt32());
  }
  for (size_t i = 0; i < names.Data.size() && i < limits.size(); ++i) {
    const size_t end = static_cast<size_t>(limits[i]);
    if (end >= names.Data.size() || end >= ends.size()) continue;
    result.FBookmarks.push_back({starts[i], ends[end], names.Data[i]});
  }
  return result;
}

void TdxDocBookmarkIterator::InsertBookmarks(TdxPieceTable& APieceTable, const TPositionLog& APositions,
                                             int32_t AMainTextLength) const {
  const int32_t endLog = APieceTable.DocumentEndLogPosition();
  for (const TdxDocBookmark& bookmark : FBookmarks) {
    const int32_t start = bookmark.FOriginalStartPosition, end = bookmark.FOriginalEndPosition;
    if (start < 0 || end < start || end > AMainTextLength || bookmark.FName.empty()) continue;
    const int32_t from = ToLogPosition(APositions, start, endLog);
    const int32_t to = ToLogPosition(APositions, end, endLog);
    if (to < from || APieceTable.ValidateBookmarkName(bookmark.FName) != bookmark.FName) continue;
    APieceTable.CreateBookmarkCore(from, to - from, false, bookmark.FName);
  }
}

void TdxDocBookmarkIterator::AddBookmarkStart(const String& AName, int32_t ACharacterPosition) {
  for (const TdxDocBookmark& pending : FPending)
    if (pending.FName == AName) return;
  FPending.push_back({ACharacterPosition, -1, AName});
}

void TdxDocBookmarkIterator::AddBookmarkEnd(const String& AName, int32_t ACharacterPosition) {
  for (TdxDocBookmark& pending : FPending)
    if (pending.FName == AName && pending.FOriginalEndPosition < 0)
      pending.FOriginalEndPosition = ACharacterPosition;
}

void TdxDocBookmarkIterator::Finish(int32_t ALastCharacterPosition) {
  FBookmarks.clear();
  for (const TdxDocBookmark& pending : FPending)
    if (pending.FOriginalEndPosition >= 0) FBookmarks.push_back(pending);
  FNames.clear();
  FStarts.clear();
  FEnds.clear();
  if (FBookmarks.empty()) return;
  std::stable_sort(FBookmarks.begin(), FBookmarks.end(),
                   [](const TdxDocBookmark& A, const TdxDocBookmark& B) {
                     return A.FOriginalStartPosition < B.FOriginalStartPosition;
                   });
  for (const TdxDocBookmark& bookmark : FBookmarks) FEnds.push_back(bookmark.FOriginalEndPosition);
  std::sort(FEnds.begin(), FEnds.end());
  // Bookmarks that end at one position take its places one after another, in start order.
  std::vector<int32_t> taken(FEnds.size(), 0);
  for (const TdxDocBookmark& bookmark : FBookmarks) {
    const auto first = std::lower_bound(FEnds.begin(), FEnds.end(), bookmark.FOriginalEndPosition);
    const size_t base = static_cast<size_t>(first - FEnds.begin());
    FNames.push_back(bookmark.FName);
    FStarts.emplace_back(bookmark.FOriginalStartPosition, static_cast<int32_t>(base) + taken[base]++);
  }
  FStarts.emplace_back(ALastCharacterPosition, 0);
  FEnds.push_back(ALastCharacterPosition);
}

void TdxDocBookmarkIterator::Write(TdxFileInformationBlock& AFib, TdxDocBinaryWriter& AWriter) const {
  if (FNames.empty()) return;
  TdxDocStringTable names;
  names.Data = FNames;
  int64_t at = AWriter.Position();
  names.Write(AWriter);
  AFib.SetBookmarkNamesTableOffset(static_cast<int32_t>(at));
  AFib.SetBookmarkNamesTableSize(static_cast<int32_t>(AWriter.Position() - at));
  at = AWriter.Position();
  for (const auto& start : FStarts) AWriter.WriteInt32(start.first);
  for (size_t i = 0; i + 1 < FStarts.size(); ++i) {
    AWriter.WriteUInt16(static_cast<uint16_t>(FStarts[i].second));
    AWriter.WriteUInt16(0);
  }
  AFib.SetBookmarkStartInfoOffset(static_cast<int32_t>(at));
  AFib.SetBookmarkStartInfoSize(static_cast<int32_t>(AWriter.Position() - at));
  at = AWriter.Position();
  for (const int32_t end : FEnds) AWriter.WriteInt32(end);
  AFib.SetBookmarkEndInfoOffset(static_cast<int32_t>(at));
  AFib.SetBookmarkEndInfoSize(static_cast<int32_t>(AWriter.Position() - at));
}
