#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/FileInformationBlock.h"

class TdxPieceTable;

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
  // A log position of the main text for each object the importer inserted: (character position
  // of the object, log position where it went), in text order.
  using TPositionLog = std::vector<std::pair<int32_t, int32_t>>;

  TdxDocBookmarkIterator() = default;
  // Reads the three tables; a name whose end index is past the names is dropped.
  static TdxDocBookmarkIterator FromFib(const TdxFileInformationBlock& AFib,
                                        TdxDocBinaryReader& ATableReader);

  // Creates the bookmarks of the main text through the position log; bookmarks outside it are
  // left out.
  void InsertBookmarks(TdxPieceTable& APieceTable, const TPositionLog& APositions,
                       int32_t AMainTextLength) const;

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
