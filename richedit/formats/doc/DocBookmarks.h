#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/FileInformationBlock.h"

class TdxPieceTable;
class TdxRangePermission;

// A bookmark of a DOC file by character positions: [start, end).
struct TdxDocBookmark {
  int32_t FOriginalStartPosition = 0;
  int32_t FOriginalEndPosition = 0;
  String FName;
};

// The bookmarks of a file: the names (SttbfBkmk), the starts with the index of their end
// (PlcfBkf) and the ends (PlcfBkl). Read from a file, or collected while writing and then written.
class TdxDocBookmarkIterator {
 public:
  // A log position of one story for each object the importer inserted: (character position of
  // the object, log position where it went), in text order.
  using TPositionLog = std::vector<std::pair<int32_t, int32_t>>;

  TdxDocBookmarkIterator() = default;
  // Reads the three tables; a name whose end index is past the names is dropped.
  static TdxDocBookmarkIterator FromFib(const TdxFileInformationBlock& AFib,
                                        TdxDocBinaryReader& ATableReader);

  // Creates the bookmarks that lie in the story [AStoryStart, AStoryEnd] of character positions
  // through the story's position log; the others are left to their own stories.
  void InsertBookmarks(TdxPieceTable& APieceTable, const TPositionLog& APositions, int32_t AStoryStart,
                       int32_t AStoryEnd) const;

  void AddBookmarkStart(const String& AName, int32_t ACharacterPosition);
  void AddBookmarkEnd(const String& AName, int32_t ACharacterPosition);
  // Drops the bookmarks that never ended and builds the tables.
  void Finish(int32_t ALastCharacterPosition);
  void Write(TdxFileInformationBlock& AFib, TdxDocBinaryWriter& AWriter) const;

  const std::vector<TdxDocBookmark>& Bookmarks() const { return FBookmarks; }
  // The built tables, for the tests: names in start order, start positions with the index of
  // their end, end positions (each with the last position appended).
  const std::vector<String>& Names() const { return FNames; }
  const std::vector<std::pair<int32_t, int32_t>>& Starts() const { return FStarts; }
  const std::vector<int32_t>& Ends() const { return FEnds; }

 private:
  std::vector<TdxDocBookmark> FBookmarks;
  // Writing: starts in the order met, the end -1 until it is met.
  std::vector<TdxDocBookmark> FPending;
  std::vector<String> FNames;
  std::vector<std::pair<int32_t, int32_t>> FStarts;
  std::vector<int32_t> FEnds;
};

// The users of range permissions (SttbProtUser): names with a role each; the roles 0xFFFB and
// 0xFFFC mark the editors and the owners.
class TdxUserProtectionStringTable {
 public:
  static constexpr uint16_t EditorsId = 0xFFFB, OwnersId = 0xFFFC, EveryoneId = 0xFFFF;

  // An extra-data size other than 2 raises "Invalid Doc file".
  static TdxUserProtectionStringTable FromStream(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize);
  void Write(TdxDocBinaryWriter& AWriter) const;
  // The users of a permission's user id: the editors, the owners, or the one user of a 1-based
  // index; none for any other id.
  std::vector<String> GetUsersById(int32_t AId) const;
  // The 1-based index of a user, added with role 0 when new.
  uint16_t GetUserIdByName(const String& AName);

  std::vector<String> FUsers;
  std::vector<uint16_t> FRoles;
  std::vector<String> FEditors;
  std::vector<String> FOwners;
};

// A range permission by character positions, as read.
struct TdxDocImportRangePermission {
  String FUserName;
  String FGroup;
  int32_t FOriginalStartPosition = 0;
  int32_t FOriginalEndPosition = 0;
};

// The editable ranges of a protected document: one entry per range with its user id
// (SttbfBkmkProt), starts and ends (PlcfBkfProt, PlcfBklProt) and the users.
class TdxDocRangeEditPermissionIterator {
 public:
  static constexpr const char16_t* EveryoneGroup = u"everyone";

  TdxDocRangeEditPermissionIterator() = default;
  // Only the id 0xFFFF stands for everyone; an id that names no user gives no permission.
  static TdxDocRangeEditPermissionIterator FromFib(const TdxFileInformationBlock& AFib,
                                                   TdxDocBinaryReader& ATableReader);
  // The permissions that lie in the story [AStoryStart, AStoryEnd], as the bookmarks.
  void InsertRangeEditPermissions(TdxPieceTable& APieceTable,
                                  const TdxDocBookmarkIterator::TPositionLog& APositions, int32_t AStoryStart,
                                  int32_t AStoryEnd) const;

  void AddPermissionStart(const TdxRangePermission* APermission, int32_t ACharacterPosition);
  // A permission without a user name is written for everyone only when its group is everyone;
  // other groups cannot be said in the file and are left out.
  void AddPermissionEnd(const TdxRangePermission* APermission, const String& AUserName, const String& AGroup,
                        int32_t ACharacterPosition);
  void Finish(int32_t ALastCharacterPosition);
  void Write(TdxFileInformationBlock& AFib, TdxDocBinaryWriter& AWriter) const;

  const std::vector<TdxDocImportRangePermission>& Permissions() const { return FPermissions; }
  const std::vector<uint16_t>& UserIds() const { return FUserIds; }
  const TdxUserProtectionStringTable& Users() const { return FUsers; }

 private:
  std::vector<TdxDocImportRangePermission> FPermissions;
  std::vector<std::pair<const TdxRangePermission*, int32_t>> FStarts;
  std::vector<uint16_t> FUserIds;
  std::vector<int32_t> FStartPositions;
  std::vector<int32_t> FEndPositions;
  std::vector<int32_t> FEndIndexes;  // of each start, into the sorted ends
  TdxUserProtectionStringTable FUsers;
};
