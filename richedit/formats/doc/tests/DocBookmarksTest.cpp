/*
 * Checks that bookmarks, editing permissions and comments survive the binary Word format. The
 * round-trip tests build a document from RTF, take a sorted list of its marks, save it, load the
 * bytes into a second model and compare the two lists. Other tests drive the table classes
 * directly, or take the saved file apart into named streams, change bytes at offsets found through
 * the file information block, pack it again and load it. That block ties the tables together: it
 * holds the offset and size of each, so it has to be read or filled before a table can be located.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/formats/doc/DocBookmarks.h"
#include "richedit/formats/doc/DocComments.h"
#include "richedit/formats/doc/DocImporter.h"
#include "richedit/formats/doc/FileInformationBlock.h"
#include "richedit/formats/doc/tests/DocDocumentSupport.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/utils/OfficeImage.h"

namespace {

using docdocument::Bytes;
using TBookmark = std::tuple<std::string, int32_t, int32_t>;

// Sorts by name, then start, then end, so that two models compare equal even if their collections
// hold the same bookmarks in a different order. Covers the main text alone; headers, notes and
// boxes go through StoryMarksOf.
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
  // Stops here if the RTF import lost a bookmark; otherwise two equally short lists could compare
  // equal and hide the loss.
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
  // Added last although it starts first, so the expected order of the names shows that they are
  // arranged by start position and not by order of arrival.
  bookmarks.AddBookmarkStart(u"early", 0);
  // second is closed before first at the same position 9. The expected indexes still follow the
  // starts: first takes 0 and second takes 1.
  bookmarks.AddBookmarkEnd(u"second", 9);
  bookmarks.AddBookmarkEnd(u"first", 9);
  bookmarks.AddBookmarkEnd(u"early", 12);
  // Finish settles the tables that the checks below look at. The 40 closes both position lists as
  // a final entry, and open, which has no end by now, drops out of the names as well as the
  // starts.
  bookmarks.Finish(40);
  EXPECT_EQ(bookmarks.Names(), (std::vector<String>{u"early", u"first", u"second"}));
  EXPECT_EQ(bookmarks.Ends(), (std::vector<int32_t>{9, 9, 12, 40}));
  // Each pair is a start position and the index of the matching end in Ends(). early starts at 0
  // and points to index 2, where Ends() holds 12; first and second point to the two separate
  // entries for 9. The last pair is the closing position and belongs to no bookmark.
  const std::vector<std::pair<int32_t, int32_t>> starts{{0, 2}, {2, 0}, {5, 1}, {40, 0}};
  EXPECT_EQ(bookmarks.Starts(), starts);

  // Written and read back: every bookmark finds its own end.
  TdxFileInformationBlock fib;
  platform::MemoryStream stream;
  TdxDocBinaryWriter writer(stream);
  // Write records in fib where the tables went, which is why the same fib is used for both reads
  // and for the descriptor offset below.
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
  // The start table holds its positions first, four of 4 bytes each (0, 2, 5 and the closing 40),
  // so the descriptors begin 16 bytes in. The first one belongs to early; its end index 2 becomes
  // 7, which no end has, and the two other bookmarks remain.
  const size_t descriptors = static_cast<size_t>(fib.BookmarkStartInfoOffset()) + 4 * 4;
  docdocument::Put16(damaged, descriptors, 7);
  TdxDocBinaryReader damagedReader(damaged);
  EXPECT_EQ(TdxDocBookmarkIterator::FromFib(fib, damagedReader).Bookmarks().size(), 2u);
}

}  // namespace

namespace {

using TPermission = std::tuple<std::string, std::string, int32_t, int32_t>;

// Lists user, group and range of each permission in the main text. User and group are both kept,
// so a permission for a user that came back as one for a group would not compare equal.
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

// An editable range of the main text for a user or a group.
void ApplyPermission(TdxDocumentModel& AModel, int32_t AStart, int32_t AEnd, const String& AUser,
                     const String& AGroup) {
  TdxRangePermissionInfo info;
  info.SetUserName(AUser);
  info.SetGroup(AGroup);
  static_cast<TdxPieceTable*>(AModel.MainPieceTable())->ApplyDocumentPermission(AStart, AEnd, info);
}

TEST(DocRangePermissionsTest, PermissionsPerUserAndForEveryoneComeBackEqual) {
  TdxDocumentModel source;
  docdocument::LoadRtf(source, "{\\rtf1\\ansi First words of it.\\par Second paragraph here.\\par}");
  const auto apply = [&](int32_t AStart, int32_t AEnd, const String& AUser, const String& AGroup) {
    ApplyPermission(source, AStart, AEnd, AUser, AGroup);
  };
  apply(0, 5, u"ann@example.com", u"");
  apply(6, 11, u"bob", u"");
  // Runs over the paragraph mark: the first paragraph has 18 characters, its mark is at 18, and 20
  // lies one character into the second. It also gives the same user a second, separate range.
  apply(14, 20, u"ann@example.com", u"");
  apply(22, 30, u"", u"everyone");
  // Taken before the Editors range is added, so this list of four is what the reloaded document
  // has to match, while the source itself goes on to hold five.
  const std::vector<TPermission> before = PermissionsOf(source);
  ASSERT_EQ(before.size(), 4u);
  // A group the file cannot name is left out rather than widened to everyone.
  apply(31, 35, u"", u"Editors");
  ASSERT_EQ(PermissionsOf(source).size(), 5u);

  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(source));
  EXPECT_EQ(PermissionsOf(back), before);
}

// Start order and end order differ here. The starts 0, 5, 12, 20 arrive already ascending, but
// their ends are 30, 10, 25, 25, so the end table has to be arranged separately and each start
// still has to find its own end.
TEST(DocRangePermissionsTest, NestedPermissionsAreWrittenInStartOrderAndComeBackEqual) {
  TdxDocumentModel source;
  docdocument::LoadRtf(source, "{\\rtf1\\ansi First words of it.\\par Second paragraph here.\\par}");
  // An outer range with one inside it, and two ranges that end together.
  for (const auto& [start, end, user, group] :
       {std::tuple{0, 30, u"ann", u""}, std::tuple{5, 10, u"bob", u""}, std::tuple{12, 25, u"", u"everyone"},
        std::tuple{20, 25, u"carl", u""}})
    ApplyPermission(source, start, end, user, group);
  const std::vector<TPermission> before = PermissionsOf(source);
  ASSERT_EQ(before.size(), 4u);
  const Bytes saved = docdocument::SaveDoc(source);
  // The start and end tables each run forward.
  const docdocument::Streams streams = docdocument::ReadStreams(saved);
  TdxDocBinaryReader word(streams.at(u"WordDocument"));
  TdxFileInformationBlock fib;
  fib.Read(word);
  const Bytes& stream = streams.at(u"1Table");
  // Five positions per table: one for each of the four ranges and a closing one. The loop compares
  // neighbours, which makes four comparisons per table, and allows equality because two ranges end
  // at 25.
  for (const auto& [offset, count] :
       {std::pair{static_cast<size_t>(fib.RangeEditPermissionsStartInfoOffset()), size_t{5}},
        std::pair{static_cast<size_t>(fib.RangeEditPermissionsEndInfoOffset()), size_t{5}}})
    for (size_t i = 0; i + 1 < count; ++i)
      EXPECT_LE(static_cast<int32_t>(docdocument::Get32(stream, offset + 4 * i)),
                static_cast<int32_t>(docdocument::Get32(stream, offset + 4 * i + 4)))
          << offset << " " << i;
  TdxDocumentModel back;
  docdocument::LoadDoc(back, saved);
  EXPECT_EQ(PermissionsOf(back), before);
}

// An id is either a role value, which stands for all users holding that role, or the one-based
// place of a single user in the table. With four users, 4 gives dan, while 0 and 5 fall outside
// the list and 0xFFFE matches no role here, so all three give an empty list.
TEST(DocRangePermissionsTest, UserIdsResolveToEditorsOwnersOneUserOrNoOne) {
  TdxUserProtectionStringTable users;
  for (const auto& [name, role] : {std::pair{u"ann", uint16_t{0xFFFB}}, std::pair{u"bob", uint16_t{0xFFFC}},
                                   std::pair{u"cid", uint16_t{0xFFFB}}, std::pair{u"dan", uint16_t{0}}}) {
    // FUsers and FRoles run in parallel: the role at an index belongs to the user at that index,
    // so both lists grow together.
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
  // Byte 4 is where the extra-data size sits, after the two-byte marker and the two-byte count.
  docdocument::Put16(damaged, 4, 4);
  TdxDocBinaryReader damagedReader(damaged);
  EXPECT_THROW(
      TdxUserProtectionStringTable::FromStream(damagedReader, 0, static_cast<int64_t>(damaged.size())),
      std::exception);
}

// Saves one permission for one user, then overwrites its user id in the file. An id that resolves
// to nobody has to drop the permission instead of giving the range to someone else.
TEST(DocRangePermissionsTest, AnIdOfNoUserGivesNoPermission) {
  TdxDocumentModel source;
  docdocument::LoadRtf(source, "{\\rtf1\\ansi Some words here.\\par}");
  auto& table = *static_cast<TdxPieceTable*>(source.MainPieceTable());
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann");
  table.ApplyDocumentPermission(0, 4, info);
  docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(source));
  // The tables may be in either of two streams, so the name is taken from what the saved file
  // contains.
  const String tableName = streams.contains(u"1Table") ? u"1Table" : u"0Table";
  TdxFileInformationBlock fib;
  {
    TdxDocBinaryReader main(streams[u"WordDocument"]);
    fib.Read(main);
  }
  // The user id of the one entry sits after the marker, count, extra size and empty name.
  const size_t id = static_cast<size_t>(fib.RangeEditPermissionsInformationOffset()) + 2 + 4 + 2 + 2;
  // Confirms that the computed offset really hits the id: ann is the first user, so her id is 1.
  // Without this check a shifted layout would have the loop below change some unrelated field.
  ASSERT_EQ(DocUInt16At(streams[tableName], id), 1);
  // Three ways to match no one: 2 is past the single user, 0xFFFB is the editor role, which nobody
  // in this file holds, and 0 lies below the first id. Each round starts from a fresh copy of the
  // streams, so the changes do not add up.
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
  // The span runs from the start of the bookmark names to the end of the permission user names.
  // Tables lying between the two are changed along with them.
  const int64_t from = fib.BookmarkNamesTableOffset();
  const int64_t to = fib.RangeEditPermissionsUsernamesOffset() + fib.RangeEditPermissionsUsernamesSize();
  ASSERT_LT(from, to);
  ASSERT_TRUE(streams.contains(u"Data"));
  std::vector<std::pair<String, size_t>> places;
  // Starts at whichever table comes first, so the permission information is covered even if it was
  // written ahead of the bookmark names.
  for (int64_t at = std::min(from, int64_t{fib.RangeEditPermissionsInformationOffset()}); at < to; ++at)
    places.emplace_back(tableName, static_cast<size_t>(at));
  for (size_t at = 0; at < streams.at(u"Data").size(); ++at) places.emplace_back(u"Data", at);
  // One document takes every load, each replacing what the one before left.
  TdxDocumentModel model;
  for (const auto& [stream, at] : places) {
    for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
      // Copied anew for each value, so every load sees exactly one replaced byte and a failure can
      // be traced to the stream and position in its message.
      docdocument::Streams changed = streams;
      if (at >= changed[stream].size()) continue;
      changed[stream][at] = value;
      try {
        docdocument::LoadDoc(model, docdocument::PackStreams(changed));
      } catch (const std::exception& e) {
        // A refusal is an accepted outcome, but it has to come as a std::exception with a text
        // that is not empty. An exception of another type would escape this handler and fail the
        // test.
        EXPECT_STRNE(e.what(), "") << docdocument::Utf8(stream) << " " << at;
      }
    }
  }
}

// Bookmarks and permissions of every story but the main text: (story, name or user, start, end).
using TStoryMark = std::tuple<std::string, std::string, int32_t, int32_t>;

// Gathers the odd header of the first section, each footnote, and each text box anchored in the
// main text. The document must have that header, since the result of GetObject is used without a
// check. All notes share the label "note" and all boxes "box", so marks are told apart by kind of
// story, name and range, not by which note or box they came from.
std::vector<TStoryMark> StoryMarksOf(TdxDocumentModel& AModel) {
  std::vector<std::pair<std::string, TdxPieceTable*>> stories;
  stories.emplace_back(
      "header",
      static_cast<TdxPieceTable*>(
          AModel.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable()));
  for (int32_t i = 0; i < AModel.FootNotes()->Count(); ++i)
    stories.emplace_back("note", AModel.FootNotes()->GetItem(i)->PieceTable());
  auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
  // Text boxes have no list of their own here; they are reached through the anchor runs in the
  // main text. Runs of other kinds, and anchors whose content is not a text box, fail the casts
  // and are passed over.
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
  // Taken before story is moved from. The move hands over ownership and leaves story null, but the
  // box itself stays where it is, so this reference can still be used for the permission below.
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
  // Two marks in the header (top and the permission), one in the footnote (noted) and two in the
  // box (boxed and the permission).
  ASSERT_EQ(before.size(), 5u);
  // Read after the anchor was inserted at position 0, so the expected range of body already
  // includes the place the anchor takes in the main text.
  const std::vector<TBookmark> mainBefore = BookmarksOf(source);
  ASSERT_EQ(mainBefore.size(), 1u);

  TdxDocumentModel back;
  docdocument::LoadDoc(back, docdocument::SaveDoc(source));
  EXPECT_EQ(StoryMarksOf(back), before);
  EXPECT_EQ(BookmarksOf(back), mainBefore);
}

// Comment tables: two authors, a comment on a range (tag 7) and a reply on its reference
// (tag -1) answering it.
struct TCommentTables {
  // Begins with AOffset zero bytes, so that the offsets in Fib count from the start of this buffer
  // and still hold once the rest is appended to a stream of that length.
  Bytes Table;
  TdxFileInformationBlock Fib;
};

// Builds the tables byte by byte, low byte first. Each one follows the same pattern: note the
// position in at, append the data, then store the offset and the length written since. Nothing may
// be appended between the last value of a table and its size call, or the size would cover it too.
TCommentTables CommentTables(size_t AOffset) {
  TCommentTables result;
  Bytes& t = result.Table;
  t.assign(AOffset, 0);
  const auto put16 = [&](uint16_t AValue) { t.insert(t.end(), {uint8_t(AValue), uint8_t(AValue >> 8)}); };
  const auto put32 = [&](uint32_t AValue) {
    for (int i = 0; i < 4; ++i) t.push_back(uint8_t(AValue >> (8 * i)));
  };
  const auto mark = [&] { return static_cast<int32_t>(t.size()); };
  int32_t at = mark();
  for (const std::u16string name : {u"Ann Author", u"Bob"}) {
    put16(static_cast<uint16_t>(name.size()));
    for (const char16_t c : name) put16(c);
  }
  result.Fib.SetCommentsAuthorTableOffset(at);
  result.Fib.SetCommentsAuthorTableSize(mark() - at);
  at = mark();
  // Marker, entry count and extra-data size, then twelve bytes: two for the length of an empty
  // name and ten of extra data. The first put32 therefore covers the name length and the start of
  // the extra data, and the 7 after it is the tag that the first comment refers to.
  put16(0xFFFF);
  put16(1);
  put16(10);
  put32(0);
  put32(7);
  put32(0);
  result.Fib.SetCommentsNameTableOffset(at);
  result.Fib.SetCommentsNameTableSize(mark() - at);
  at = mark();
  put32(3);   // the range starts at 3
  put32(20);  // last position
  put32(0);   // the index of its end
  result.Fib.SetCommentsFirstTableOffset(at);
  result.Fib.SetCommentsFirstTableSize(mark() - at);
  at = mark();
  // Entry 0 is the end of the range, reached through the index stored in the table before.
  // Together they give 3 to 9; the 20 closes the list.
  put32(9);
  put32(20);
  result.Fib.SetCommentsLimTableOffset(at);
  result.Fib.SetCommentsLimTableSize(mark() - at);
  at = mark();
  // Reference positions of the two comments, 9 and 12, and the closing 20. One fixed-size record
  // per comment follows.
  put32(9);
  put32(12);
  put32(20);
  const auto pre10 = [&](const std::u16string& AInitials, uint16_t AAuthor, int32_t ATag) {
    put16(static_cast<uint16_t>(AInitials.size()));
    // The initials fill nine units whatever their length, with zeros behind them, so that author
    // index and tag sit at the same place in every record.
    for (size_t i = 0; i < 9; ++i) put16(i < AInitials.size() ? AInitials[i] : 0);
    put16(AAuthor);
    put32(0);
    put32(static_cast<uint32_t>(ATag));
  };
  pre10(u"AA", 0, 7);
  // The literal is split because a hex escape takes in every hex digit after it: written in one
  // piece, \x01B would be the single character 0x1B instead of 0x01 followed by B.
  pre10(
      u"B\x01"
      u"B",
      1, -1);
  result.Fib.SetCommentsReferenceOffset(at);
  result.Fib.SetCommentsReferenceSize(mark() - at);
  // These records are written after the size of the reference table was taken, and Fib gets no
  // offset for them, so they have to stay directly behind that table to be found.
  const auto post10 = [&](uint32_t ADate, int32_t ADepth, int32_t AOffset) {
    put32(ADate);
    put16(0);
    put32(static_cast<uint32_t>(ADepth));
    put32(static_cast<uint32_t>(AOffset));
    put32(0);
  };
  post10(0x12345678u, 0, 0);
  // Depth 1 marks a reply, and the offset is relative to its own record: comment 1 plus -1 leads
  // to comment 0.
  post10(0x12345679u, 1, -1);
  return result;
}

TEST(DocCommentsTest, CommentTablesReadWithAuthorsRangesAndReplies) {
  TCommentTables tables = CommentTables(16);
  TdxDocBinaryReader reader(tables.Table);
  const TdxDocCommentsIterator comments = TdxDocCommentsIterator::FromFib(tables.Fib, reader);
  ASSERT_EQ(comments.Authors(), (std::vector<String>{u"Ann Author", u"Bob"}));
  ASSERT_EQ(comments.Comments().size(), 2u);
  const TdxDocComment& first = comments.Comments()[0];
  EXPECT_EQ(first.ReferencePosition, 9);
  EXPECT_EQ(first.Author, u"Ann Author");
  EXPECT_EQ(first.Initials, u"AA");
  EXPECT_EQ(first.Name, u"7");
  EXPECT_EQ(first.Start, 3);
  EXPECT_EQ(first.End, 9);
  EXPECT_EQ(first.DateTime, 0x12345678u);
  const TdxDocComment& reply = comments.Comments()[1];
  EXPECT_EQ(reply.Initials, u"BB");  // control characters removed
  // With tag -1 there is no entry in the name table to give a name or a range, so the name is
  // generated and the range shrinks to the reference position, 12 to 12.
  EXPECT_EQ(reply.Name, u"dxcomment1");
  EXPECT_EQ(reply.Start, 12);
  EXPECT_EQ(reply.End, 12);
  // Compares addresses, so the parent has to be the element inside the iterator's own list and not
  // an equal copy.
  EXPECT_EQ(comments.FindParentComment(1), &first);
  EXPECT_EQ(comments.FindParentComment(0), nullptr);
  // Looks for an exact reference position: 12 belongs to comment 1, while no comment has its
  // reference at 13.
  EXPECT_EQ(comments.GetIndexCharacterPosition(12), 1);
  EXPECT_EQ(comments.GetIndexCharacterPosition(13), -1);
  // Every byte at 0x00 and 0xFF reads inside the stream, and a table past it reads as none.
  for (size_t i = 16; i < tables.Table.size(); ++i)
    for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
      Bytes changed = tables.Table;
      changed[i] = value;
      TdxDocBinaryReader changedReader(changed);
      EXPECT_NO_THROW(TdxDocCommentsIterator::FromFib(tables.Fib, changedReader)) << i;
    }
  tables.Fib.SetCommentsReferenceSize(100000);
  TdxDocBinaryReader again(tables.Table);
  EXPECT_TRUE(TdxDocCommentsIterator::FromFib(tables.Fib, again).Comments().empty());
}

TEST(DocCommentsTest, AFileWithCommentTablesLoadsWithItsTextAndTheComments) {
  TdxDocumentModel source;
  docdocument::LoadRtf(source, "{\\rtf1\\ansi Commented words here.\\par}");
  docdocument::Streams streams = docdocument::ReadStreams(docdocument::SaveDoc(source));
  Bytes& table = streams[u"1Table"];
  // Passing the current length of the table stream makes the new offsets valid in the saved file.
  // The padding of that length is left out when the bytes are appended, as the real tables already
  // fill that place.
  TCommentTables tables = CommentTables(table.size());
  const auto kept = static_cast<std::ptrdiff_t>(table.size());
  table.insert(table.end(), tables.Table.begin() + kept, tables.Table.end());
  Bytes& word = streams[u"WordDocument"];
  TdxDocBinaryReader wordReader(word);
  TdxFileInformationBlock fib;
  fib.Read(wordReader);
  // The block is read from the saved file first and just its comment fields are replaced, so the
  // offsets of the text and the other tables stay as they were saved.
  fib.SetCommentsAuthorTableOffset(tables.Fib.CommentsAuthorTableOffset());
  fib.SetCommentsAuthorTableSize(tables.Fib.CommentsAuthorTableSize());
  fib.SetCommentsNameTableOffset(tables.Fib.CommentsNameTableOffset());
  fib.SetCommentsNameTableSize(tables.Fib.CommentsNameTableSize());
  fib.SetCommentsFirstTableOffset(tables.Fib.CommentsFirstTableOffset());
  fib.SetCommentsFirstTableSize(tables.Fib.CommentsFirstTableSize());
  fib.SetCommentsLimTableOffset(tables.Fib.CommentsLimTableOffset());
  fib.SetCommentsLimTableSize(tables.Fib.CommentsLimTableSize());
  fib.SetCommentsReferenceOffset(tables.Fib.CommentsReferenceOffset());
  fib.SetCommentsReferenceSize(tables.Fib.CommentsReferenceSize());
  platform::MemoryStream fibStream;
  TdxDocBinaryWriter fibWriter(fibStream);
  fib.Write(fibWriter);
  // Overwrites the beginning of the stream in place, where the block was read from. The stream
  // keeps its length, so nothing behind the block moves.
  std::copy(fibStream.Data().begin(), fibStream.Data().end(), word.begin());
  const Bytes file = docdocument::PackStreams(streams);

  TdxDocumentModel model;
  // The builder is run directly here because its comment list is what gets checked; the second
  // load below goes through the ordinary helper and checks that the added tables leave the main
  // text unchanged.
  TdxDocContentBuilder builder(model, nullptr);
  platform::MemoryStream stream(file);
  builder.BuildDocumentContent(stream);
  ASSERT_EQ(builder.Comments().Comments().size(), 2u);
  EXPECT_EQ(builder.Comments().Comments()[1].Author, u"Bob");
  TdxDocumentModel loaded;
  docdocument::LoadDoc(loaded, file);
  EXPECT_EQ(docdocument::PieceTableText(*static_cast<TdxPieceTable*>(loaded.MainPieceTable())),
            docdocument::PieceTableText(*static_cast<TdxPieceTable*>(source.MainPieceTable())));
}

}  // namespace
