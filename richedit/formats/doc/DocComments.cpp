#include "richedit/formats/doc/DocComments.h"

#include <algorithm>
#include <map>

namespace {

// A table's bytes when they lie inside the stream; none otherwise.
bool CommentTableInside(const TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  return ASize > 0 && AOffset >= 0 && AOffset <= AReader.Size() - ASize;
}

String WithoutControlCharacters(const String& AText) {
  String result;
  for (const Char c : AText)
    if (c >= 32) result.push_back(c);
  return result;
}

std::vector<String> ReadCommentAuthors(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  std::vector<String> authors;
  if (!CommentTableInside(AReader, AOffset, ASize)) return authors;
  AReader.Seek(AOffset);
  const int64_t end = AOffset + ASize;
  while (AReader.Position() + 2 <= end) {
    const uint16_t length = AReader.ReadUInt16();
    if (AReader.Position() + 2 * int64_t{length} > end) break;
    String author;
    author.reserve(length);
    for (uint16_t i = 0; i < length; ++i) author.push_back(static_cast<Char>(AReader.ReadUInt16()));
    authors.push_back(WithoutControlCharacters(author));
  }
  return authors;
}

// The tags of the commented ranges by their place in the name table.
std::vector<int32_t> ReadCommentTags(TdxDocBinaryReader& AReader, int64_t AOffset, int64_t ASize) {
  std::vector<int32_t> tags;
  if (!CommentTableInside(AReader, AOffset, ASize) || ASize < 6) return tags;
  AReader.Seek(AOffset);
  const int64_t end = AOffset + ASize;
  AReader.Skip(2);  // the extended-table mark
  const int32_t count = std::min<int32_t>(AReader.ReadUInt16(), 16379);
  AReader.Skip(2);  // extra-data size
  for (int32_t i = 0; i < count && AReader.Position() + 12 <= end; ++i) {
    AReader.Skip(4);  // an empty name and its mark
    tags.push_back(AReader.ReadInt32());
    AReader.Skip(4);
  }
  return tags;
}

}  // namespace

TdxDocCommentsIterator TdxDocCommentsIterator::FromFib(const TdxFileInformationBlock& AFib,
                                                       TdxDocBinaryReader& ATableReader) {
  TdxDocCommentsIterator result;
  TdxDocBinaryReader& reader = ATableReader;
  result.FAuthors =
      ReadCommentAuthors(reader, AFib.CommentsAuthorTableOffset(), AFib.CommentsAuthorTableSize());
  const std::vector<int32_t> tags =
      ReadCommentTags(reader, AFib.CommentsNameTableOffset(), AFib.CommentsNameTableSize());

  // The starts (with the index of each one's end) and the ends of the commented ranges.
  std::vector<std::pair<int32_t, int32_t>> starts;
  std::vector<int32_t> ends;
  if (const int64_t offset = AFib.CommentsFirstTableOffset(), size = AFib.CommentsFirstTableSize();
      CommentTableInside(reader, offset, size) && size >= 12) {
    const int64_t count = (size - 4) / 8;
    reader.Seek(offset);
    std::vector<int32_t> positions;
    for (int64_t i = 0; i < count; ++i) positions.push_back(reader.ReadInt32());
    reader.Skip(4);
    for (int64_t i = 0; i < count; ++i)
      starts.emplace_back(reader.ReadInt32(), positions[static_cast<size_t>(i)]);
    // Ordered by the index of their end, so that start i pairs with end i.
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
  }
  if (const int64_t offset = AFib.CommentsLimTableOffset(), size = AFib.CommentsLimTableSize();
      CommentTableInside(reader, offset, size) && size >= 8) {
    reader.Seek(offset);
    for (int64_t i = 0; i < (size - 4) / 4; ++i) ends.push_back(reader.ReadInt32());
  }
  std::map<int32_t, std::pair<int32_t, int32_t>> ranges;  // tag -> range
  for (size_t i = 0; i < starts.size() && i < ends.size() && i < tags.size(); ++i)
    ranges.try_emplace(tags[i], starts[i].second, ends[i]);

  const int64_t offset = AFib.CommentsReferenceOffset(), size = AFib.CommentsReferenceSize();
  if (!CommentTableInside(reader, offset, size) || size < 4 + 34) return result;
  const int64_t count = (size - 4) / 34;
  reader.Seek(offset);
  result.FComments.resize(static_cast<size_t>(count));
  for (TdxDocComment& comment : result.FComments) comment.ReferencePosition = reader.ReadInt32();
  reader.Skip(4);
  for (size_t i = 0; i < result.FComments.size(); ++i) {
    TdxDocComment& comment = result.FComments[i];
    const uint8_t length = std::min<uint8_t>(reader.ReadByte(), 9);
    reader.Skip(1);
    String initials;
    for (int k = 0; k < 9; ++k) {
      const Char c = static_cast<Char>(reader.ReadUInt16());
      if (k < length) initials.push_back(c);
    }
    comment.Initials = WithoutControlCharacters(initials);
    const uint16_t author = reader.ReadUInt16();
    if (author < result.FAuthors.size()) comment.Author = result.FAuthors[author];
    reader.Skip(4);
    const int32_t tag = reader.ReadInt32();
    const auto range = ranges.find(tag);
    if (tag == -1 || range == ranges.end()) {
      // No range: the comment is on its reference.
      comment.Name = String(u"dxcomment") + platform::IntToStr(static_cast<int64_t>(i));
      comment.Start = comment.End = comment.ReferencePosition;
    } else {
      comment.Name = platform::IntToStr(tag);
      comment.Start = range->second.first;
      comment.End = range->second.second;
    }
  }
  // The later records follow the table when the stream holds them.
  if (reader.CanRead(18 * count)) {
    for (TdxDocComment& comment : result.FComments) {
      comment.DateTime = reader.ReadUInt32();
      reader.Skip(2);
      comment.ParentDepth = reader.ReadInt32();
      comment.ParentOffset = reader.ReadInt32();
      reader.Skip(4);
    }
  }
  return result;
}

int32_t TdxDocCommentsIterator::GetIndexCharacterPosition(int32_t ACharacterPosition) const {
  for (size_t i = 0; i < FComments.size(); ++i)
    if (FComments[i].ReferencePosition == ACharacterPosition) return static_cast<int32_t>(i);
  return -1;
}

const TdxDocComment* TdxDocCommentsIterator::FindParentComment(size_t AIndex) const {
  if (AIndex >= FComments.size() || FComments[AIndex].ParentDepth <= 0) return nullptr;
  const int64_t parent = static_cast<int64_t>(AIndex) + FComments[AIndex].ParentOffset;
  if (parent < 0 || parent >= static_cast<int64_t>(FComments.size()) ||
      parent == static_cast<int64_t>(AIndex))
    return nullptr;
  return &FComments[static_cast<size_t>(parent)];
}
