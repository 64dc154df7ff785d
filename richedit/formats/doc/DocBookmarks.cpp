/*
 * Carries bookmarks and editable ranges between the tables of a DOC file and the document model.
 * On import, FromFib reads the tables at the places the file information block gives, and the
 * Insert methods turn character positions into log positions for one story. On export, starts and
 * ends are collected as they are met, Finish sorts them and links each start to its end, and Write
 * stores the tables and records their offsets and sizes in the block. Finish therefore has to run
 * after the last end and before Write. Both kinds of range share the same position mapping and the
 * same sorting of ends.
 */
#include "richedit/formats/doc/DocBookmarks.h"

#include <algorithm>

#include "platform/core/String.h"
#include "richedit/formats/doc/DocCodeConversions.h"
#include "richedit/formats/doc/DocStructures.h"
#include "richedit/formats/doc/DocTexts.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/PieceTable.h"

namespace {

// An empty table counts as absent. The size is subtracted from the stream length rather than added
// to the offset, so the sum of two large values is never formed.
bool TableReadable(const TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  return ASize > 0 && AOffset >= 0 && AOffset <= AReader.Size() - ASize;
}

// The log position of a character position: inside the object that holds it, counted on from
// where the object went; past the text, none.
int32_t ToLogPosition(const TdxDocBookmarkIterator::TPositionLog& APositions, int32_t ACharacterPosition,
                      int32_t AEndLogPosition) {
  // APositions must be sorted by character position. The search finds the first object that starts
  // after the position, so the entry before it is the one that holds the position.
  const auto after =
      std::upper_bound(APositions.begin(), APositions.end(), ACharacterPosition,
                       [](int32_t AValue, const auto& AEntry) { return AValue < AEntry.first; });
  // The position lies before the first object, or the log is empty.
  if (after == APositions.begin()) return 0;
  const auto& [position, log] = *(after - 1);
  // An object can take fewer log positions than it has characters, so the result stops where the
  // next object went. With entries (10, 8) and (20, 9), position 15 gives 8 + 5 = 13, cut to 9.
  const int32_t limit = after == APositions.end() ? AEndLogPosition : after->second;
  return std::min(log + (ACharacterPosition - position), limit);
}

// Ranges in start order get their ends sorted; each start names its end by its place among
// them, ranges that end at one position taking its places one after another in start order.
std::vector<int32_t> SortEnds(std::vector<int32_t>& AEnds) {
  // Ends {30, 10, 30} become {10, 30, 30} and the result is {1, 0, 2}: the first 30 takes place 1,
  // the second place 2. AEnds is replaced by the sorted list, so a caller that still needs the old
  // order must keep its own copy.
  std::vector<int32_t> sorted = AEnds;
  std::sort(sorted.begin(), sorted.end());
  // Counts the places already given out for each end value, held at the index where that value
  // first occurs in the sorted list.
  std::vector<int32_t> taken(sorted.size(), 0), indexes;
  indexes.reserve(AEnds.size());
  for (const int32_t end : AEnds) {
    const size_t base =
        static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), end) - sorted.begin());
    indexes.push_back(static_cast<int32_t>(base) + taken[base]++);
  }
  AEnds = std::move(sorted);
  return indexes;
}

}  // namespace

TdxDocBookmarkIterator TdxDocBookmarkIterator::FromFib(const TdxFileInformationBlock& AFib,
                                                       TdxDocBinaryReader& ATableReader) {
  TdxDocBookmarkIterator result;
  const TdxDocStringTable names = TdxDocStringTable::FromStream(ATableReader, AFib.BookmarkNamesTableOffset(),
                                                                AFib.BookmarkNamesTableSize());
  // Without names there is nothing to attach the positions to, so the other two tables are not
  // read.
  if (names.Data.empty()) return result;
  std::vector<int32_t> starts, limits, ends;
  if (TableReadable(ATableReader, AFib.BookmarkStartInfoOffset(), AFib.BookmarkStartInfoSize())) {
    ATableReader.Seek(AFib.BookmarkStartInfoOffset());
    // The table holds n + 1 positions of 4 bytes, then n records of 4 bytes: 28 bytes give (28 -
    // 4) / 8 = 3 bookmarks. The position loop runs one step further than the record loop to take
    // in the closing position, without which the records would be read from the wrong place.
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
  // The loop is bounded by limits, which stays empty when the start table is unreadable; starts
  // has one element more, so starts[i] exists for each i reached.
  for (size_t i = 0; i < names.Data.size() && i < limits.size(); ++i) {
    const size_t end = static_cast<size_t>(limits[i]);
    // The index comes from the file and is checked against both lists. The test against the names
    // also keeps a bookmark from taking the closing position as its end.
    if (end >= names.Data.size() || end >= ends.size()) continue;
    result.FBookmarks.push_back({starts[i], ends[end], names.Data[i]});
  }
  return result;
}

void TdxDocBookmarkIterator::InsertBookmarks(TdxPieceTable& APieceTable, const TPositionLog& APositions,
                                             int32_t AStoryStart, int32_t AStoryEnd) const {
  const int32_t endLog = APieceTable.DocumentEndLogPosition();
  for (const TdxDocBookmark& bookmark : FBookmarks) {
    const int32_t start = bookmark.FOriginalStartPosition, end = bookmark.FOriginalEndPosition;
    // Character positions run through all stories of the file, so a bookmark must lie wholly
    // inside this one; reversed and nameless ones are skipped too.
    if (start < AStoryStart || end < start || end > AStoryEnd || bookmark.FName.empty()) continue;
    const int32_t from = ToLogPosition(APositions, start, endLog);
    const int32_t to = ToLogPosition(APositions, end, endLog);
    // A name that validation would change is skipped, not inserted under the changed name.
    if (to < from || APieceTable.ValidateBookmarkName(bookmark.FName) != bookmark.FName) continue;
    // The model takes a start and a length, not an end; a length of 0 is allowed through.
    APieceTable.CreateBookmarkCore(from, to - from, false, bookmark.FName);
  }
}

void TdxDocBookmarkIterator::AddBookmarkStart(const String& AName, int32_t ACharacterPosition) {
  // Names identify bookmarks here, so the first start of a name wins and later ones are ignored.
  for (const TdxDocBookmark& pending : FPending)
    if (pending.FName == AName) return;
  // The -1 marks the bookmark as open. AddBookmarkEnd fills only open ones and Finish drops those
  // still open.
  FPending.push_back({ACharacterPosition, -1, AName});
}

// An end whose name was never started changes nothing, and neither does a second end for the same
// name.
void TdxDocBookmarkIterator::AddBookmarkEnd(const String& AName, int32_t ACharacterPosition) {
  for (TdxDocBookmark& pending : FPending)
    if (pending.FName == AName && pending.FOriginalEndPosition < 0)
      pending.FOriginalEndPosition = ACharacterPosition;
}

void TdxDocBookmarkIterator::Finish(int32_t ALastCharacterPosition) {
  FBookmarks.clear();
  // FPending is left as it is and the tables are rebuilt from empty, so calling this again gives
  // the tables for everything collected so far.
  for (const TdxDocBookmark& pending : FPending)
    if (pending.FOriginalEndPosition >= 0) FBookmarks.push_back(pending);
  FNames.clear();
  FStarts.clear();
  FEnds.clear();
  if (FBookmarks.empty()) return;
  // The sort is stable, so bookmarks that start at one position keep the order in which they were
  // met.
  std::stable_sort(FBookmarks.begin(), FBookmarks.end(),
                   [](const TdxDocBookmark& A, const TdxDocBookmark& B) {
                     return A.FOriginalStartPosition < B.FOriginalStartPosition;
                   });
  for (const TdxDocBookmark& bookmark : FBookmarks) FEnds.push_back(bookmark.FOriginalEndPosition);
  // From here FEnds is in position order and no longer matches FBookmarks by index; indexes holds
  // the link between them.
  const std::vector<int32_t> indexes = SortEnds(FEnds);
  for (size_t i = 0; i < FBookmarks.size(); ++i) {
    FNames.push_back(FBookmarks[i].FName);
    FStarts.emplace_back(FBookmarks[i].FOriginalStartPosition, indexes[i]);
  }
  // Both position tables close with the last character position. FStarts is now one longer than
  // FNames, and the 0 beside the closing start is a filler that Write does not store.
  FStarts.emplace_back(ALastCharacterPosition, 0);
  FEnds.push_back(ALastCharacterPosition);
}

void TdxDocBookmarkIterator::Write(TdxFileInformationBlock& AFib, TdxDocBinaryWriter& AWriter) const {
  // With no bookmarks nothing is written and the block's fields keep their values. The test relies
  // on Finish having filled FNames.
  if (FNames.empty()) return;
  TdxDocStringTable names;
  names.Data = FNames;
  int64_t at = AWriter.Position();
  names.Write(AWriter);
  AFib.SetBookmarkNamesTableOffset(static_cast<int32_t>(at));
  AFib.SetBookmarkNamesTableSize(static_cast<int32_t>(AWriter.Position() - at));
  at = AWriter.Position();
  // All positions come first and the records after them, the order FromFib reads. Two bookmarks
  // take 3 * 4 + 2 * 4 = 20 bytes, and (20 - 4) / 8 gives 2 again.
  for (const auto& start : FStarts) AWriter.WriteInt32(start.first);
  // Stops before the closing entry, which has a position but no record.
  for (size_t i = 0; i + 1 < FStarts.size(); ++i) {
    AWriter.WriteUInt16(static_cast<uint16_t>(FStarts[i].second));
    // Fills the two bytes that FromFib skips as table columns.
    AWriter.WriteUInt16(0);
  }
  AFib.SetBookmarkStartInfoOffset(static_cast<int32_t>(at));
  AFib.SetBookmarkStartInfoSize(static_cast<int32_t>(AWriter.Position() - at));
  at = AWriter.Position();
  // The ends are bare positions without records; a start refers to them by index, so they must be
  // written in the sorted order.
  for (const int32_t end : FEnds) AWriter.WriteInt32(end);
  AFib.SetBookmarkEndInfoOffset(static_cast<int32_t>(at));
  AFib.SetBookmarkEndInfoSize(static_cast<int32_t>(AWriter.Position() - at));
}

TdxUserProtectionStringTable TdxUserProtectionStringTable::FromStream(TdxDocBinaryReader& AReader,
                                                                      int64_t AOffset, int64_t ASize) {
  TdxUserProtectionStringTable table;
  if (!TableReadable(AReader, AOffset, ASize)) return table;
  AReader.Seek(AOffset);
  // The leading 0xFFFF is optional. When it is missing, the word just read was already the count,
  // so the reader goes back to take it again.
  if (AReader.ReadUInt16() != 0xFFFF) AReader.Seek(AOffset);
  const int32_t count = AReader.ReadUInt16();
  if (AReader.ReadUInt16() != 2) ThrowInvalidDocFile();
  const int64_t end = AOffset + ASize;
  // The count is not relied on alone: reading also stops where the table ends, so a count that is
  // too large gives the users that are there.
  for (int32_t i = 0; i < count && AReader.Position() + 2 <= end; ++i) {
    const int32_t length = AReader.ReadUInt16();
    // An entry is its name, 2 bytes a character, and a 2-byte role. Checking both at once means a
    // cut entry adds neither, so FUsers and FRoles stay equal in length.
    if (AReader.Position() + 2 * int64_t{length} + 2 > end) break;
    String name;
    for (int32_t k = 0; k < length; ++k) {
      const Char c = static_cast<Char>(AReader.ReadUInt16());
      // Control characters are left out of the name but still read, so that the role after it is
      // found.
      if (c >= 32) name.push_back(c);
    }
    table.FUsers.push_back(std::move(name));
    table.FRoles.push_back(AReader.ReadUInt16());
  }
  // Editors and owners are copied into their own lists but also stay in FUsers, because ids are
  // 1-based places in the full list and removing a user would shift the ones after it.
  for (size_t i = 0; i < table.FUsers.size(); ++i) {
    if (table.FRoles[i] == EditorsId) table.FEditors.push_back(table.FUsers[i]);
    if (table.FRoles[i] == OwnersId) table.FOwners.push_back(table.FUsers[i]);
  }
  return table;
}

void TdxUserProtectionStringTable::Write(TdxDocBinaryWriter& AWriter) const {
  // No bytes at all are written for an empty list. The caller then records a size of 0, which
  // FromStream takes as no table.
  if (FUsers.empty()) return;
  AWriter.WriteUInt16(0xFFFF);
  AWriter.WriteUInt16(static_cast<uint16_t>(FUsers.size()));
  AWriter.WriteUInt16(2);
  for (size_t i = 0; i < FUsers.size(); ++i) {
    // The length written must be that of the shortened name, since the reader uses it to find the
    // role.
    const String name = FUsers[i].substr(0, 0x7FFF);
    AWriter.WriteUInt16(static_cast<uint16_t>(name.size()));
    for (const Char c : name) AWriter.WriteUInt16(c);
    AWriter.WriteUInt16(FRoles[i]);
  }
}

std::vector<String> TdxUserProtectionStringTable::GetUsersById(int32_t AId) const {
  // The two role ids are tested before the index, so they name a group of users and not a place in
  // the list.
  if (AId == EditorsId) return FEditors;
  if (AId == OwnersId) return FOwners;
  if (AId < 1 || AId > static_cast<int32_t>(FUsers.size())) return {};
  return {FUsers[static_cast<size_t>(AId - 1)]};
}

// Users are only ever appended here, so an id handed out earlier keeps pointing at the same name.
uint16_t TdxUserProtectionStringTable::GetUserIdByName(const String& AName) {
  for (size_t i = 0; i < FUsers.size(); ++i)
    if (FUsers[i] == AName) return static_cast<uint16_t>(i + 1);
  FUsers.push_back(AName);
  FRoles.push_back(0);
  return static_cast<uint16_t>(FUsers.size());
}

TdxDocRangeEditPermissionIterator TdxDocRangeEditPermissionIterator::FromFib(
    const TdxFileInformationBlock& AFib, TdxDocBinaryReader& ATableReader) {
  TdxDocRangeEditPermissionIterator result;
  const int64_t infoOffset = AFib.RangeEditPermissionsInformationOffset();
  const int64_t infoSize = AFib.RangeEditPermissionsInformationSize();
  if (!TableReadable(ATableReader, infoOffset, infoSize)) return result;
  // The entries: a 4-byte count, 8 bytes of extra data each (user id, protection type).
  ATableReader.Seek(infoOffset);
  // As in the user table, the 0xFFFF marker may be missing, and then the count is read from the
  // start again.
  if (ATableReader.ReadUInt16() != 0xFFFF) ATableReader.Seek(infoOffset);
  const uint32_t count = ATableReader.ReadUInt32();
  if (ATableReader.ReadUInt16() != 8) ThrowInvalidDocFile();
  const int64_t infoEnd = infoOffset + infoSize;
  std::vector<uint16_t> ids;
  for (uint32_t i = 0; i < count && ATableReader.Position() + 2 <= infoEnd; ++i) {
    const int64_t length = ATableReader.ReadUInt16();
    // The whole rest of the entry is checked before any of it is read: the name and 8 bytes of
    // extra data. A cut entry ends the list and keeps the ids found before it.
    if (ATableReader.Position() + 2 * length + 8 > infoEnd) break;
    ATableReader.Skip(2 * length);
    ids.push_back(ATableReader.ReadUInt16());
    // Of the 8 extra bytes only the user id is used; the protection type and what follows it are
    // passed over.
    ATableReader.Skip(6);
  }
  std::vector<int32_t> starts, ends;
  std::vector<uint32_t> endIndexes;  // each start's end, by its place in the end table
  const int64_t startOffset = AFib.RangeEditPermissionsStartInfoOffset();
  const int64_t startSize = AFib.RangeEditPermissionsStartInfoSize();
  if (TableReadable(ATableReader, startOffset, startSize) && startSize >= 4) {
    ATableReader.Seek(startOffset);
    // Here n + 1 positions of 4 bytes are followed by n records of 6 bytes, 10 bytes a range: a
    // table of 34 bytes holds (34 - 4) / 10 = 3.
    const int64_t count = (startSize - 4) / 10;
    for (int64_t i = 0; i <= count; ++i) starts.push_back(ATableReader.ReadInt32());
    for (int64_t i = 0; i < count; ++i) {
      endIndexes.push_back(ATableReader.ReadUInt32());
      ATableReader.Skip(2);
    }
  }
  const int64_t endOffset = AFib.RangeEditPermissionsEndInfoOffset();
  const int64_t endSize = AFib.RangeEditPermissionsEndInfoSize();
  if (TableReadable(ATableReader, endOffset, endSize)) {
    ATableReader.Seek(endOffset);
    for (int64_t i = 0; i < endSize / 4; ++i) ends.push_back(ATableReader.ReadInt32());
  }
  const TdxUserProtectionStringTable users = TdxUserProtectionStringTable::FromStream(
      ATableReader, AFib.RangeEditPermissionsUsernamesOffset(), AFib.RangeEditPermissionsUsernamesSize());
  // The three tables are matched by place. When their lengths differ, only places present in all
  // of them give a permission.
  for (size_t i = 0; i < ids.size() && i < starts.size() && i < ends.size(); ++i) {
    // Nested ranges end in another order than they start: a start names its end; one that
    // names none past the table keeps the end of its own place.
    const int32_t end = i < endIndexes.size() && endIndexes[i] < ends.size() ? ends[endIndexes[i]] : ends[i];
    if (ids[i] == TdxUserProtectionStringTable::EveryoneId) {
      result.FPermissions.push_back({String(), EveryoneGroup, starts[i], end});
      continue;
    }
    // An id can stand for several users, as the editors' id does; the range then yields one
    // permission for each of them.
    for (const String& user : users.GetUsersById(ids[i]))
      if (!user.empty()) result.FPermissions.push_back({user, String(), starts[i], end});
  }
  return result;
}

void TdxDocRangeEditPermissionIterator::InsertRangeEditPermissions(
    TdxPieceTable& APieceTable, const TdxDocBookmarkIterator::TPositionLog& APositions, int32_t AStoryStart,
    int32_t AStoryEnd) const {
  const int32_t endLog = APieceTable.DocumentEndLogPosition();
  for (const TdxDocImportRangePermission& permission : FPermissions) {
    const int32_t start = permission.FOriginalStartPosition, end = permission.FOriginalEndPosition;
    if (start < AStoryStart || end < start || end > AStoryEnd) continue;
    TdxRangePermissionInfo info;
    info.SetUserName(permission.FUserName);
    info.SetGroup(permission.FGroup);
    // Unlike a bookmark, a permission is passed as a start and an end position, not as a start and
    // a length.
    APieceTable.ApplyDocumentPermission(ToLogPosition(APositions, start, endLog),
                                        ToLogPosition(APositions, end, endLog), info);
  }
}

void TdxDocRangeEditPermissionIterator::AddPermissionStart(const TdxRangePermission* APermission,
                                                           int32_t ACharacterPosition) {
  // A permission is recognised by its address alone and is not read through the pointer, so the
  // same object must be passed at its start and its end.
  for (const auto& start : FStarts)
    if (start.first == APermission) return;
  FStarts.emplace_back(APermission, ACharacterPosition);
}

void TdxDocRangeEditPermissionIterator::AddPermissionEnd(const TdxRangePermission* APermission,
                                                         const String& AUserName, const String& AGroup,
                                                         int32_t ACharacterPosition) {
  const auto start = std::find_if(FStarts.begin(), FStarts.end(),
                                  [&](const auto& AStart) { return AStart.first == APermission; });
  if (start == FStarts.end()) return;
  uint16_t id = TdxUserProtectionStringTable::EveryoneId;
  // A user name takes precedence over the group. The user is added to the table only at this
  // point, so a permission that never ends leaves no user behind.
  if (!AUserName.empty())
    id = FUsers.GetUserIdByName(AUserName);
  else if (!platform::SameTextAscii(AGroup, EveryoneGroup))
    return;
  // The id, start and end are added together, so one index means the same range in all three lists
  // until Finish.
  FUserIds.push_back(id);
  FStartPositions.push_back(start->second);
  FEndPositions.push_back(ACharacterPosition);
}

void TdxDocRangeEditPermissionIterator::Finish(int32_t ALastCharacterPosition) {
  if (FUserIds.empty()) return;
  // The entries were met at their ends; the start table runs in start order, as any reader
  // walks it, and each start names its end.
  std::vector<size_t> order(FUserIds.size());
  // Sorting a list of places instead of the data lets one order be applied to ids, starts and ends
  // alike. With 10 to 20 nested in 5 to 50, the inner range is met first, yet the result is starts
  // {5, 10}, ends {20, 50} and end indexes {1, 0}.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t A, size_t B) { return FStartPositions[A] < FStartPositions[B]; });
  std::vector<uint16_t> ids;
  std::vector<int32_t> starts, ends;
  for (const size_t i : order) {
    ids.push_back(FUserIds[i]);
    starts.push_back(FStartPositions[i]);
    ends.push_back(FEndPositions[i]);
  }
  // The ends must be in start order at this call, since the result is matched to the starts by
  // place.
  FEndIndexes = SortEnds(ends);
  FUserIds = std::move(ids);
  FStartPositions = std::move(starts);
  FEndPositions = std::move(ends);
  // The closing position is added after the sorting, so no range can be linked to it. Call Finish
  // once: afterwards FEndPositions is in position order, not in the start order that the linking
  // needs.
  FStartPositions.push_back(ALastCharacterPosition);
  FEndPositions.push_back(ALastCharacterPosition);
}

void TdxDocRangeEditPermissionIterator::Write(TdxFileInformationBlock& AFib,
                                              TdxDocBinaryWriter& AWriter) const {
  if (FUserIds.empty()) return;
  int64_t at = AWriter.Position();
  AWriter.WriteUInt16(0xFFFF);
  AWriter.WriteUInt32(static_cast<uint32_t>(FUserIds.size()));
  AWriter.WriteUInt16(8);
  // Each entry is 10 bytes: an empty name's length, then the 8 bytes of extra data announced
  // above, which are the id, the protection type and four zero bytes.
  for (const uint16_t id : FUserIds) {
    AWriter.WriteUInt16(0);  // the entry's name is empty
    AWriter.WriteUInt16(id);
    AWriter.WriteUInt16(TdxDocConversions::WriteRangeProtection(TdxDocumentProtectionType::None));
    AWriter.WriteUInt32(0);
  }
  AFib.SetRangeEditPermissionsInformationOffset(static_cast<int32_t>(at));
  AFib.SetRangeEditPermissionsInformationSize(static_cast<int32_t>(AWriter.Position() - at));
  at = AWriter.Position();
  for (const int32_t position : FStartPositions) AWriter.WriteInt32(position);
  // Counted by FUserIds, because FStartPositions has the closing position as one element more.
  // FEndIndexes is filled only by Finish.
  for (size_t i = 0; i < FUserIds.size(); ++i) {
    AWriter.WriteUInt32(static_cast<uint32_t>(FEndIndexes[i]));
    AWriter.WriteUInt16(0);
  }
  AFib.SetRangeEditPermissionsStartInfoOffset(static_cast<int32_t>(at));
  AFib.SetRangeEditPermissionsStartInfoSize(static_cast<int32_t>(AWriter.Position() - at));
  at = AWriter.Position();
  for (const int32_t position : FEndPositions) AWriter.WriteInt32(position);
  AFib.SetRangeEditPermissionsEndInfoOffset(static_cast<int32_t>(at));
  AFib.SetRangeEditPermissionsEndInfoSize(static_cast<int32_t>(AWriter.Position() - at));
  at = AWriter.Position();
  FUsers.Write(AWriter);
  // These two are set even if no user was written, as when all ranges are for everyone; the size
  // is then 0 and reading finds an empty table.
  AFib.SetRangeEditPermissionsUsernamesOffset(static_cast<int32_t>(at));
  AFib.SetRangeEditPermissionsUsernamesSize(static_cast<int32_t>(AWriter.Position() - at));
}
