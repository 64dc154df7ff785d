#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "richedit/formats/doc/DocBookmarks.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/model/editing/Bookmark.h"

namespace {

using TBookmark = std::tuple<std::string, int32_t, int32_t>;

std::vector<TBookmark> BookmarksOf(TdxDocumentModel& AModel) {
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::vector<TBookmark> result;
  for (int32_t i = 0; i < table.Bookmarks()->Count(); ++i) {
    const TdxBookmark& bookmark = *table.Bookmarks()->GetItem(i);
    result.emplace_back(docdocument::Utf8(bookmark.Name()), bookmark.Start(), bookmark.End());
  }
  std::sort(result.begin(), result.end());
  return result;
}

TEST(DocBookmarksTest, BookmarksComeBackAtTheirPlaces) {
  // Overlapping, nested, shared ends, an empty one, one across paragraphs, one after a footnote
  // reference and a symbol, one over the last words.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
      "\\pard\\plain Hello {\\*\\bkmkstart alpha}big {\\*\\bkmkstart beta}wide{\\*\\bkmkend alpha}"
      "{\\*\\bkmkend beta} world{\\*\\bkmkstart empty}{\\*\\bkmkend empty}.\\par"
      "\\pard\\plain Se{\\*\\bkmkstart across}cond\\par Third{\\*\\bkmkend across} part"
      "{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} Note\\par}} and "
      "{\\*\\bkmkstart _hidden}\\u1087?\\u1088?\\u1080?{\\*\\bkmkend _hidden} "
      "{\\*\\bkmkstart last}the end{\\*\\bkmkend last}\\par}";
  TdxDocumentModel source;
  docdocument::LoadRtf(source, rtf);
  const std::vector<TBookmark> before = BookmarksOf(source);
  ASSERT_EQ(before.size(), 6u);
  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(source));
  EXPECT_EQ(BookmarksOf(back), before);
}

TEST(DocBookmarksTest, SharedEndsTakeConsecutiveIndexesAndUnendedBookmarksAreLeftOut) {
  TdxDocBookmarkIterator bookmarks;
  bookmarks.AddBookmarkStart(u"first", 2);
  bookmarks.AddBookmarkStart(u"second", 5);
  bookmarks.AddBookmarkStart(u"open", 6);
  bookmarks.AddBookmarkStart(u"early", 0);
  bookmarks.AddBookmarkEnd(u"second", 9);
  bookmarks.AddBookmarkEnd(u"first", 9);
  bookmarks.AddBookmarkEnd(u"early", 12);
  bookmarks.Finish(40);
  EXPECT_EQ(bookmarks.Names(), (std::vector<String>{u"early", u"first", u"second"}));
  EXPECT_EQ(bookmarks.Ends(), (std::vector<int32_t>{9, 9, 12, 40}));
  const std::vector<std::pair<int32_t, int32_t>> starts{{0, 2}, {2, 0}, {5, 1}, {40, 0}};
  EXPECT_EQ(bookmarks.Starts(), starts);

  // Written and read back: every bookmark finds its own end.
  TdxFileInformationBlock fib;
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  bookmarks.Write(fib, writer);
  const std::vector<uint8_t> table = stream.Data();
  TdxDocBinaryReader reader(table);
  const TdxDocBookmarkIterator read = TdxDocBookmarkIterator::FromFib(fib, reader);
  ASSERT_EQ(read.Bookmarks().size(), 3u);
  for (const TdxDocBookmark& b : read.Bookmarks()) {
    const int32_t expectedEnd = b.FName == u"early" ? 12 : 9;
    EXPECT_EQ(b.FOriginalEndPosition, expectedEnd) << docdocument::Utf8(b.FName);
  }

  // An end index past the names drops that name only.
  std::vector<uint8_t> damaged = table;
  const size_t descriptors = static_cast<size_t>(fib.BookmarkStartInfoOffset()) + 4 * 4;
  docdocument::Put16(damaged, descriptors, 7);
  TdxDocBinaryReader damagedReader(damaged);
  EXPECT_EQ(TdxDocBookmarkIterator::FromFib(fib, damagedReader).Bookmarks().size(), 2u);
}

}  // namespace
