#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/formats/doc/DocBookmarks.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/utils/OfficeImage.h"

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

namespace {

using TPermission = std::tuple<std::string, std::string, int32_t, int32_t>;

std::vector<TPermission> PermissionsOf(TdxDocumentModel& AModel) {
  auto& table = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  std::vector<TPermission> result;
  for (int32_t i = 0; i < table.RangePermissions()->Count(); ++i) {
    const TdxRangePermission& permission = *table.RangePermissions()->GetItem(i);
    result.emplace_back(docdocument::Utf8(permission.UserName()), docdocument::Utf8(permission.Group()),
                        permission.Start(), permission.End());
  }
  std::sort(result.begin(), result.end());
  return result;
}

TEST(DocRangePermissionsTest, PermissionsPerUserAndForEveryoneComeBackEqual) {
  TdxDocumentModel source;
  docdocument::LoadRtf(source, "{\\rtf1\\ansi First words of it.\\par Second paragraph here.\\par}");
  auto& table = *static_cast<TdxPieceTable*>(source.MainPieceTable());
  const auto apply = [&](int32_t AStart, int32_t AEnd, const String& AUser, const String& AGroup) {
    TdxRangePermissionInfo info;
    info.SetUserName(AUser);
    info.SetGroup(AGroup);
    table.ApplyDocumentPermission(AStart, AEnd, info);
  };
  apply(0, 5, u"ann@example.com", u"");
  apply(6, 11, u"bob", u"");
  apply(14, 20, u"ann@example.com", u"");
  apply(22, 30, u"", u"everyone");
  const std::vector<TPermission> before = PermissionsOf(source);
  ASSERT_EQ(before.size(), 4u);
  // A group the file cannot name is left out rather than widened to everyone.
  apply(31, 35, u"", u"Editors");
  ASSERT_EQ(PermissionsOf(source).size(), 5u);

  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(source));
  EXPECT_EQ(PermissionsOf(back), before);
}

TEST(DocRangePermissionsTest, UserIdsResolveToEditorsOwnersOneUserOrNoOne) {
  TdxUserProtectionStringTable users;
  for (const auto& [name, role] : {std::pair{u"ann", uint16_t{0xFFFB}}, std::pair{u"bob", uint16_t{0xFFFC}},
                                   std::pair{u"cid", uint16_t{0xFFFB}}, std::pair{u"dan", uint16_t{0}}}) {
    users.FUsers.push_back(name);
    users.FRoles.push_back(role);
  }
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  users.Write(writer);
  const std::vector<uint8_t> data = stream.Data();
  TdxDocBinaryReader reader(data);
  const TdxUserProtectionStringTable read =
      TdxUserProtectionStringTable::FromStream(reader, 0, static_cast<int64_t>(data.size()));
  EXPECT_EQ(read.FEditors, (std::vector<String>{u"ann", u"cid"}));
  EXPECT_EQ(read.FOwners, (std::vector<String>{u"bob"}));
  EXPECT_EQ(read.GetUsersById(0xFFFB), read.FEditors);
  EXPECT_EQ(read.GetUsersById(0xFFFC), read.FOwners);
  EXPECT_EQ(read.GetUsersById(4), (std::vector<String>{u"dan"}));
  for (const int32_t id : {0, 5, 0xFFFE}) EXPECT_TRUE(read.GetUsersById(id).empty()) << id;
  // A wrong extra-data size is a damaged file.
  std::vector<uint8_t> damaged = data;
  docdocument::Put16(damaged, 4, 4);
  TdxDocBinaryReader damagedReader(damaged);
  EXPECT_THROW(
      TdxUserProtectionStringTable::FromStream(damagedReader, 0, static_cast<int64_t>(damaged.size())),
      std::exception);
}

TEST(DocRangePermissionsTest, AnIdOfNoUserGivesNoPermission) {
  TdxDocumentModel source;
  docdocument::LoadRtf(source, "{\\rtf1\\ansi Some words here.\\par}");
  auto& table = *static_cast<TdxPieceTable*>(source.MainPieceTable());
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann");
  table.ApplyDocumentPermission(0, 4, info);
  docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(source));
  const String tableName = streams.contains(u"1Table") ? u"1Table" : u"0Table";
  TdxFileInformationBlock fib;
  {
    TdxDocBinaryReader main(streams[u"WordDocument"]);
    fib.Read(main);
  }
  // The user id of the one entry sits after the marker, count, extra size and empty name.
  const size_t id = static_cast<size_t>(fib.RangeEditPermissionsInformationOffset()) + 2 + 4 + 2 + 2;
  ASSERT_EQ(DocUInt16At(streams[tableName], id), 1);
  for (const uint16_t other : {uint16_t{2}, uint16_t{0xFFFB}, uint16_t{0}}) {
    docdocument::Streams changed = streams;
    docdocument::Put16(changed[tableName], id, other);
    TdxDocumentModel back;
    docdocument::LoadDoc(back, docdocument::PackStreams(changed));
    EXPECT_TRUE(PermissionsOf(back).empty()) << other;
  }
}

}  // namespace

namespace {

// Every byte of the tables of bookmarks and permissions and of the picture data, changed one at a
// time: each load gives a clear error or a document, never a crash or a hang.
TEST(DocAnchoredContentDamageTest, DamagedTablesAndPictureDataAreRefusedOrRead) {
  TdxDocumentModel source;
  docdocument::LoadRtf(source, "{\\rtf1\\ansi One {\\*\\bkmkstart a}two{\\*\\bkmkend a} three four.\\par}");
  {
    std::unique_ptr<TdxOfficeImage> picture =
        TdxOfficeImage::CreateFromBitmap(platform::Bitmap::Filled(3, 2, 0xFF102030u));
    InsertInlinePicture(source.MainPieceTable(), 14, *picture, 50, 50);
  }
  auto& table = *static_cast<TdxPieceTable*>(source.MainPieceTable());
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann");
  table.ApplyDocumentPermission(0, 3, info);
  const docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(source));
  const String tableName = streams.contains(u"1Table") ? u"1Table" : u"0Table";
  TdxFileInformationBlock fib;
  {
    TdxDocBinaryReader main(streams.at(u"WordDocument"));
    fib.Read(main);
  }
  const int64_t from = fib.BookmarkNamesTableOffset();
  const int64_t to = fib.RangeEditPermissionsUsernamesOffset() + fib.RangeEditPermissionsUsernamesSize();
  ASSERT_LT(from, to);
  ASSERT_TRUE(streams.contains(u"Data"));
  std::vector<std::pair<String, size_t>> places;
  for (int64_t at = std::min(from, int64_t{fib.RangeEditPermissionsInformationOffset()}); at < to; ++at)
    places.emplace_back(tableName, static_cast<size_t>(at));
  for (size_t at = 0; at < streams.at(u"Data").size(); ++at) places.emplace_back(u"Data", at);
  for (const auto& [stream, at] : places) {
    for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
      docdocument::Streams changed = streams;
      if (at >= changed[stream].size()) continue;
      changed[stream][at] = value;
      TdxDocumentModel model;
      try {
        docdocument::LoadDoc(model, docdocument::PackStreams(changed));
      } catch (const std::exception& e) {
        EXPECT_STRNE(e.what(), "") << docdocument::Utf8(stream) << " " << at;
      }
    }
  }
}

// Bookmarks and permissions of every story but the main text: (story, name or user, start, end).
using TStoryMark = std::tuple<std::string, std::string, int32_t, int32_t>;

std::vector<TStoryMark> StoryMarksOf(TdxDocumentModel& AModel) {
  std::vector<std::pair<std::string, TdxPieceTable*>> stories;
  stories.emplace_back(
      "header",
      static_cast<TdxPieceTable*>(
          AModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable()));
  for (int32_t i = 0; i < AModel.FootNotes()->Count(); ++i)
    stories.emplace_back("note", AModel.FootNotes()->GetItem(i)->PieceTable());
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  for (int32_t i = 0; i < main.Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i)))
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
        stories.emplace_back("box", box->TextBox()->PieceTable());
  std::vector<TStoryMark> result;
  for (const auto& [story, table] : stories) {
    for (int32_t i = 0; i < table->Bookmarks()->Count(); ++i) {
      const TdxBookmark& bookmark = *table->Bookmarks()->GetItem(i);
      result.emplace_back(story, docdocument::Utf8(bookmark.Name()), bookmark.Start(), bookmark.End());
    }
    for (int32_t i = 0; i < table->RangePermissions()->Count(); ++i) {
      const TdxRangePermission& permission = *table->RangePermissions()->GetItem(i);
      result.emplace_back(story, docdocument::Utf8(permission.UserName()), permission.Start(),
                          permission.End());
    }
  }
  std::sort(result.begin(), result.end());
  return result;
}

TEST(DocBookmarksTest, BookmarksAndPermissionsOutsideTheMainTextComeBackInTheirStories) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
      "{\\header\\pard\\plain Head {\\*\\bkmkstart top}words{\\*\\bkmkend top} here\\par}"
      "\\pard\\plain Body {\\*\\bkmkstart body}text{\\*\\bkmkend body}"
      "{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} A {\\*\\bkmkstart noted}noted{\\*\\bkmkend "
      "noted} "
      "word\\par}} after\\par}";
  TdxDocumentModel source;
  docdocument::LoadRtf(source, rtf);
  auto& main = *static_cast<TdxPieceTable*>(source.MainPieceTable());
  TdxFloatingObjectAnchorRun* anchor = main.InsertFloatingObjectAnchor(0);
  auto story = std::make_unique<TdxTextBoxContentType>(&source);
  story->PieceTable()->InsertPlainText(0, u"Boxed words inside");
  story->PieceTable()->CreateBookmarkCore(6, 5, false, u"boxed");
  TdxPieceTable& boxTable = *story->PieceTable();
  anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(story)));
  anchor->FloatingObjectProperties()->SetActualSize(TSize{1440, 720});
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann@example.com");
  static_cast<TdxPieceTable*>(
      source.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      ->ApplyDocumentPermission(0, 4, info);
  boxTable.ApplyDocumentPermission(0, 5, info);
  const std::vector<TStoryMark> before = StoryMarksOf(source);
  ASSERT_EQ(before.size(), 5u);
  const std::vector<TBookmark> mainBefore = BookmarksOf(source);
  ASSERT_EQ(mainBefore.size(), 1u);

  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(source));
  EXPECT_EQ(StoryMarksOf(back), before);
  EXPECT_EQ(BookmarksOf(back), mainBefore);
}

}  // namespace
