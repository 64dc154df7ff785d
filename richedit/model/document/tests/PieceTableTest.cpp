/*
 * Checks the piece table of a rich-text document model: how bookmarks, range permissions, styles,
 * numbering and fields follow edits, and how undo and redo restore them. The two fixtures build a
 * small text with known positions and then clear the history, so a test counts and undoes just its
 * own steps. Many tests run a table of cases against one model, which means a case has to undo its
 * work before the next one starts. Results are compared as short strings, either of interval
 * bounds or of run texts split by bars. The tests without a fixture build their own model because
 * they need different text or a load in progress.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// A document whose main part holds "0123456789" in one paragraph.
class TdxPieceTableTest : public ::testing::Test {
 protected:
  // Clearing the history makes the ten characters the starting state: Undo cannot remove them, and
  // a test may expect a history count of 0 before its first edit.
  void SetUp() override {
    Table().InsertText(0, u"0123456789");
    Model.History()->Clear();
  }
  // The unchecked downcast relies on the main part being a TdxPieceTable, which the first test
  // confirms with dynamic_cast.
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // Edits start a new run each time, as separate user actions do.
  void Insert(int32_t APosition, const String& AText) {
    Model.ResetMerging();
    Table().InsertText(APosition, AText);
  }
  // The end is the position after the last covered character, so a bookmark made at 3 with length
  // 3 prints as "[3,6]".
  static std::string Bounds(const TdxCustomDocumentInterval& AInterval) {
    return "[" + std::to_string(AInterval.Start()) + "," + std::to_string(AInterval.End()) + "]";
  }
  // Joins the bounds in collection order, so the expected strings also pin the order of the
  // permissions, not just their extents.
  std::string PermissionBounds() {
    std::string result;
    for (int32_t i = 0; i < Table().RangePermissions()->Count(); ++i)
      result += Bounds(*Table().RangePermissions()->GetItem(i));
    return result;
  }
  // Callers dereference the returned pointer inside the call that uses it, so the info is
  // destroyed at the end of that statement, before any check runs.
  static std::unique_ptr<TdxRangePermissionInfo> Info(const String& AUserName,
                                                      const String& AGroup = String()) {
    auto info = std::make_unique<TdxRangePermissionInfo>();
    info->SetUserName(AUserName);
    info->SetGroup(AGroup);
    return info;
  }

  TdxDocumentModel Model;
};

// The ten characters take positions 0 to 9 and the final paragraph mark sits at 10, which is also
// the reported end. A new model holds just that mark, so it counts as empty and ends at 0.
TEST_F(TdxPieceTableTest, TheMainPartIsAFullPieceTableWhoseEndIsTheFinalMark) {
  EXPECT_NE(dynamic_cast<TdxPieceTable*>(Model.MainPieceTable()), nullptr);
  EXPECT_NE(dynamic_cast<TdxParagraph*>(Table().Paragraphs()->First()), nullptr);
  EXPECT_EQ(Table().DocumentEndLogPosition(), 10);
  EXPECT_FALSE(Table().IsEmpty());
  TdxDocumentModel empty;
  EXPECT_TRUE(empty.MainPieceTable()->IsEmpty());
  EXPECT_EQ(empty.MainPieceTable()->DocumentEndLogPosition(), 0);
}

// The bookmark covers [3,6] and two characters are typed. At 0 both bounds shift to [5,8]; at 3 or
// 4 the text falls inside and gives [3,8]; at 6 it lands after the end, so the bounds stay as they
// were.
TEST_F(TdxPieceTableTest, BookmarksGrowAtTheirStartButNotAtTheirEnd) {
  struct Case {
    int32_t Position;
    const char* Expected;
  };
  for (const Case& c :
       {Case{0, "[5,8]"}, Case{3, "[3,8]"}, Case{4, "[3,8]"}, Case{6, "[3,6]"}, Case{8, "[3,6]"}}) {
    SCOPED_TRACE(c.Position);
    TdxBookmark* bookmark = Table().CreateBookmark(3, 3, u"b");
    Insert(c.Position, u"ab");
    EXPECT_EQ(Bounds(*bookmark), c.Expected);
    // This first undo takes back the typing alone. Making the bookmark is a step of its own,
    // undone by the second call, after which the pointer must not be used.
    Model.Undo();
    EXPECT_EQ(Bounds(*bookmark), "[3,6]");
    Model.Undo();
    EXPECT_EQ(Table().Bookmarks()->Count(), 0);
  }
}

// Each case deletes from text with a bookmark at [3,6]. Removing 0 to 2 shifts both bounds by two
// to [1,4]; removing one character inside shortens it to [3,5]; removing 2 to 8 swallows it, and
// it collapses to [2,2] instead of disappearing.
TEST_F(TdxPieceTableTest, DeletionsMoveBookmarksAndUndoPutsTheBoundsBack) {
  struct Case {
    int32_t Position;
    int32_t Length;
    const char* Expected;
  };
  for (const Case& c : {Case{0, 2, "[1,4]"}, Case{4, 1, "[3,5]"}, Case{5, 1, "[3,5]"}, Case{2, 6, "[2,2]"},
                        Case{6, 2, "[3,6]"}}) {
    SCOPED_TRACE(c.Position);
    TdxBookmark* bookmark = Table().CreateBookmark(3, 3, u"b");
    Table().DeleteContent(c.Position, c.Length);
    EXPECT_EQ(Bounds(*bookmark), c.Expected);
    Model.Undo();
    EXPECT_EQ(Bounds(*bookmark), "[3,6]");
    Model.Redo();
    EXPECT_EQ(Bounds(*bookmark), c.Expected);
    // After the redo, one undo reverts the deletion and the next removes the bookmark, so the
    // following case starts with plain text again.
    Model.Undo();
    Model.Undo();
  }
}

// With resolution off, a name that differs from a taken one just in case is accepted as given.
// With it on, the comparison ignores case but the new name keeps its own spelling: "NAME" becomes
// "NAME_1", and "Name" then has to skip to "Name_2" because "NAME_1" already occupies the first
// number.
TEST_F(TdxPieceTableTest, TakenBookmarkNamesAreNumberedOnlyWhenResolutionIsOn) {
  Table().CreateBookmark(0, 1, u"Name");
  EXPECT_EQ(Table().CreateBookmark(1, 1, u"name")->Name(), u"name");
  Model.BookmarkOptions()->SetAllowNameResolution(true);
  EXPECT_EQ(Table().CreateBookmark(2, 1, u"NAME")->Name(), u"NAME_1");
  EXPECT_EQ(Table().CreateBookmark(3, 1, u"Name")->Name(), u"Name_2");
  EXPECT_EQ(Table().CreateBookmark(4, 1, u"Other")->Name(), u"Other");
  // Lookup by name is exact.
  EXPECT_EQ(Table().Bookmarks()->FindByName(u"NAME_1")->Start(), 2);
  EXPECT_EQ(Table().Bookmarks()->FindByName(u"name_1"), nullptr);
}

// The queries take a start and a length. Start 3 with length 5 covers [3,8], which leaves out
// [2,5] since it begins earlier, but keeps [4,8] although it ends exactly on the border.
TEST_F(TdxPieceTableTest, EntireBookmarksLieWhollyInsideTheRange) {
  Table().CreateBookmark(2, 3, u"a");  // [2,5]
  Table().CreateBookmark(4, 4, u"b");  // [4,8]
  Table().CreateBookmark(6, 0, u"c");  // [6,6]
  // Permissions are applied with a start and an end, whereas CreateBookmark takes a start and a
  // length; this one covers [3,6]. The query at 3 with length 3 therefore finds it, and the one at
  // 4 does not.
  Table().ApplyDocumentPermission(3, 6, *Info(u"ann"));
  const auto names = [](const TdxBookmarkBaseList& AList) {
    std::string result;
    for (TdxBookmarkBase* item : AList) result += platform::ToUtf8(static_cast<TdxBookmark*>(item)->Name());
    return result;
  };
  EXPECT_EQ(names(Table().GetEntireBookmarks(2, 6)), "abc");
  EXPECT_EQ(names(Table().GetEntireBookmarks(3, 5)), "bc");
  EXPECT_EQ(names(Table().GetEntireBookmarks(6, 0)), "");  // nothing starts inside an empty range
  EXPECT_EQ(Table().GetEntireRangePermissions(3, 3).size(), 1u);
  EXPECT_EQ(Table().GetEntireRangePermissions(4, 3).size(), 0u);
}

// A leading underscore fails the validity check, yet CreateBookmark still accepts such a name. The
// list without hidden bookmarks leaves out both the underscore name and the unnamed one, so one of
// three remains.
TEST(TdxBookmark, NamesAndHiddenBookmarks) {
  struct Case {
    const char16_t* Name;
    bool Valid;
  };
  for (const Case& c : {Case{u"Chapter_1", true}, Case{u"", true}, Case{u"Глава2", true}, Case{u"1st", false},
                        Case{u"_hidden", false}, Case{u"a-b", false}, Case{u"  ok  ", true}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Name));
    EXPECT_EQ(TdxBookmark::IsNameValid(c.Name), c.Valid);
  }
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.CreateBookmark(0, 0, u"_Toc1");
  table.CreateBookmark(0, 0, u"");
  table.CreateBookmark(0, 0, u"Visible");
  EXPECT_EQ(table.GetBookmarks(false).size(), 1u);
  EXPECT_EQ(table.GetBookmarks(true).size(), 3u);
  EXPECT_FALSE(table.Bookmarks()->GetItem(0)->CanExpand());
}

// Ranges merge per user: ann's [2,5] and [4,8] become [2,8], while bob's overlapping [3,6] stays
// separate. Removing 4 to 5 from ann cuts her range into [2,4] and [5,8] and leaves bob's alone.
TEST_F(TdxPieceTableTest, PermissionsOfOneUserMergeAndSplit) {
  Table().ApplyDocumentPermission(2, 5, *Info(u"ann"));
  Table().ApplyDocumentPermission(4, 8, *Info(u"ann"));
  Table().ApplyDocumentPermission(3, 6, *Info(u"bob"));
  EXPECT_EQ(PermissionBounds(), "[2,8][3,6]");
  Table().RemoveDocumentPermission(4, 5, *Info(u"ann"));
  EXPECT_EQ(PermissionBounds(), "[2,4][3,6][5,8]");
  Table().RemoveDocumentPermission(0, 10, *Info(u"bob"));
  EXPECT_EQ(PermissionBounds(), "[2,4][5,8]");
  // Counted just before the reversed range, which must not record a step; otherwise the first undo
  // below would revert nothing visible and the later expectations would be off by one.
  const int32_t steps = Model.History()->Count();
  Table().ApplyDocumentPermission(7, 3, *Info(u"ann"));  // an end before the start changes nothing
  EXPECT_EQ(Model.History()->Count(), steps);
  Model.Undo();
  EXPECT_EQ(PermissionBounds(), "[2,4][3,6][5,8]");
  Model.Undo();
  EXPECT_EQ(PermissionBounds(), "[2,8][3,6]");
  // These two undos take back bob's permission and then ann's second one, which also splits the
  // merged [2,8] back to [2,5].
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(PermissionBounds(), "[2,5]");
}

TEST(TdxRangePermissionCollectionEx, MergingAddAndSplittingRemove) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  // The text has 25 characters, so the bounds used below, up to 20, are real positions in the
  // document.
  table.InsertText(0, u"0123456789012345678901234");
  const auto make = [&](int32_t AStart, int32_t AEnd) {
    return std::make_unique<TdxRangePermission>(&table, AStart, AEnd);
  };
  const auto bounds = [](const TdxRangePermissionCollectionEx& ASet) {
    std::string result;
    for (int32_t i = 0; i < ASet.Count(); ++i)
      result +=
          "[" + std::to_string(ASet.GetItem(i)->Start()) + "," + std::to_string(ASet.GetItem(i)->End()) + "]";
    return result;
  };
  TdxRangePermissionMergedCollection set(&table);
  set.Add(make(0, 5));
  set.Add(make(12, 20));
  set.Add(make(5, 10));
  // [5,10] merely touches [0,5], and that is enough to merge them. The merged range goes to the
  // end of the collection, so the order here is not by position.
  EXPECT_EQ(bounds(set), "[12,20][0,10]");
  // [13,15] already lies within [12,20], so nothing is added and the result is the index of the
  // covering range.
  EXPECT_EQ(set.Add(make(13, 15)), 0);
  EXPECT_EQ(bounds(set), "[12,20][0,10]");
  // One removal can trim several ranges: [8,14] cuts the front off [12,20] and the back off
  // [0,10].
  set.Remove(make(8, 14));
  EXPECT_EQ(bounds(set), "[14,20][0,8]");
  set.Remove(make(0, 20));
  EXPECT_EQ(bounds(set), "");
}

// Position 5 is both ann's end and bob's start. Without protection the ending range takes the two
// characters and becomes [2,7], pushing bob's to [7,10]. Permissions thus grow at their end, where
// bookmarks do not.
TEST_F(TdxPieceTableTest, TextTypedWherePermissionsMeetJoinsTheEndingOneTheUserHolds) {
  Table().ApplyDocumentPermission(2, 5, *Info(u"ann"));
  Table().ApplyDocumentPermission(5, 8, *Info(u"bob"));
  Insert(5, u"xy");
  EXPECT_EQ(PermissionBounds(), "[2,7][7,10]");
  Model.Undo();
  EXPECT_EQ(PermissionBounds(), "[2,5][5,8]");
  // Under protection only a permission the user holds takes the text.
  Model.EnforceDocumentProtection(u"");
  Model.AuthenticationOptions()->SetUserName(u"bob");
  // Now bob is the user, so ann's range stays at [2,5] and his own start holds still while its end
  // moves from 8 to 10.
  Insert(5, u"xy");
  EXPECT_EQ(PermissionBounds(), "[2,5][5,10]");
}

// The permission's user name is compared with both the name and the e-mail of the current user,
// ignoring case. A group grants access if it is the user's own or "everyone", even when the user
// name does not match; an accented letter is not treated as its plain form.
TEST_F(TdxPieceTableTest, PermissionsAreGrantedByUserEMailOrGroup) {
  struct Case {
    const char16_t* UserName;
    const char16_t* Group;
    bool Granted;
  };
  TdxAuthenticationOptions& options = *Model.AuthenticationOptions();
  options.SetUserName(u"Ann");
  options.SetEMail(u"ann@example.com");
  options.SetGroup(u"Editors");
  for (const Case& c :
       {Case{u"ANN", u"", true}, Case{u"ann@EXAMPLE.com", u"", true}, Case{u"bob", u"everyone", true},
        Case{u"bob", u"editors", true}, Case{u"bob", u"Readers", false}, Case{u"Änn", u"", false}}) {
    SCOPED_TRACE(platform::ToUtf8(c.UserName));
    TdxRangePermission permission(&Table(), 0, 1);
    permission.SetUserName(c.UserName);
    permission.SetGroup(c.Group);
    EXPECT_EQ(Table().IsPermissionGranted(permission), c.Granted);
  }
  options.Reset();
  TdxRangePermission noGroup(&Table(), 0, 1);
  EXPECT_FALSE(Table().IsPermissionGranted(noGroup));  // empty names of the user match nothing
}

TEST_F(TdxPieceTableTest, UnderProtectionOnlyHeldRangesCanBeEdited) {
  Table().ApplyDocumentPermission(2, 6, *Info(u"ann"));
  EXPECT_TRUE(Table().CanEditRange(0, 10));  // no protection
  Model.EnforceDocumentProtection(u"secret");
  // The range lies inside ann's permission, but no user name has been set yet, so holding is
  // decided by the current user and not by the mere presence of a permission.
  EXPECT_FALSE(Table().CanEditRange(3, 4));
  Model.AuthenticationOptions()->SetUserName(u"ann");
  EXPECT_TRUE(Table().CanEditRange(3, 4));
  // Start 2 and length 4 give exactly [2,6], so a range that fills the permission is still
  // editable, while one that starts a single position earlier is refused.
  EXPECT_TRUE(Table().CanEditRangeLength(2, 4));
  EXPECT_FALSE(Table().CanEditRange(1, 4));
  EXPECT_FALSE(Model.CanEditSection(Model.GetSection(0)));
  Model.Selection()->SetStart(1);
  Model.Selection()->SetEnd(4);
  EXPECT_FALSE(Table().CanEditSelection());
  Table().ApplyDocumentPermission(0, 10, *Info(u"", u"Everyone"));
  // Bounds from 0 to 10 satisfy the section check too, although the final mark follows at 10.
  EXPECT_TRUE(Table().CanEditRange(0, 10));
  EXPECT_TRUE(Table().CanEditSelection());
  EXPECT_TRUE(Model.CanEditSection(Model.GetSection(0)));
  Model.Selection()->SetStart(2);
  Model.Selection()->SetEnd(6);
  // Matching needs equal bounds, which only [2,6] has; the other query also accepts [0,10], as it
  // surrounds the selection.
  EXPECT_EQ(Table().ObtainRangePermissionsMatchSelection()->Count(), 1);       // ann's
  EXPECT_EQ(Table().ObtainRangePermissionsWithSelectionInside()->Count(), 2);  // and everyone's
}

// The tests below that use plain TEST cannot reach the fixture's protected helper, hence this free
// function with the same output.
std::string Bounds(const TdxCustomDocumentInterval& AInterval) {
  return "[" + std::to_string(AInterval.Start()) + "," + std::to_string(AInterval.End()) + "]";
}

// "hello " fills 0 to 5, the paragraph mark is at 6 and "world" runs from 7 to 12. The bookmark is
// made before EndSetContent, so its paragraph and run are checked after that call, against a
// position worked out afresh.
TEST(TdxPieceTableLoad, BookmarksMadeWhileLoadingGetTheirPositionsAtTheEnd) {
  TdxDocumentModel model;
  model.BeginSetContent();
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"hello ");
  table.InsertParagraph(6);
  table.InsertText(7, u"world");
  TdxBookmark* bookmark = table.CreateBookmarkCore(7, 5, false, u"w");
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  const TdxDocumentModelPosition expected = TdxDocumentModelPosition::LogPositionToModelPosition(&table, 7);
  EXPECT_EQ(bookmark->Interval().Start().ParagraphIndex(), 1);
  EXPECT_EQ(bookmark->Interval().Start().RunIndex(), expected.RunIndex());
  EXPECT_EQ(bookmark->End(), 12);
  EXPECT_FALSE(table.ShouldForceUpdateIntervals());
  // An ordinary edit after loading must move the bookmark as usual, from [7,12] to [8,13].
  table.InsertText(0, u">");
  EXPECT_EQ(Bounds(*bookmark), "[8,13]");
}

TEST_F(TdxPieceTableTest, RangeOperationsCheckThePositionFirstThenTheLength) {
  TdxRunCharacterStyleModifier modifier(0, true);
  EXPECT_THROW_MESSAGE(Table().ApplyCharacterFormatting(0, 0, modifier), EdxRichEditException,
                       u"'0' is not a valid value for 'length'");
  // Both arguments are bad here, and the error names the position, which shows the order of the
  // checks.
  EXPECT_THROW_MESSAGE(Table().ApplyCharacterFormatting(-1, 0, modifier), EdxRichEditException,
                       u"'-1' is not a valid value for 'logPositionStart'");
  EXPECT_THROW_MESSAGE(Table().ApplyCharacterStyle(2, -3, 0), EdxRichEditException,
                       u"'-3' is not a valid value for 'length'");
  EXPECT_THROW_MESSAGE(Table().ApplyParagraphStyle(-2, 1, 0), EdxRichEditException,
                       u"'-2' is not a valid value for 'logPositionStart'");
  // Refused calls must fail before they open a history step, or the user would get an undo that
  // does nothing.
  EXPECT_EQ(Model.History()->Count(), 0);
}

TEST_F(TdxPieceTableTest, ApplyingACharacterStyleIsOneUndoStep) {
  const int32_t emphasis =
      Model.CharacterStyles()->Add(std::make_unique<TdxCharacterStyle>(&Model, u"Emphasis"));
  // Read after the style is added, so that any step recorded by adding it is not counted as part
  // of applying it.
  const int32_t steps = Model.History()->Count();
  Table().ApplyCharacterStyle(2, 3, emphasis);
  // Styling characters 2 to 4 splits the single run in three; the last piece is the paragraph mark
  // in UTF-8.
  EXPECT_EQ(RunTexts(Table()), "01|234|56789|\xC2\xB6");
  EXPECT_EQ(Table().Runs()->GetItem(1)->CharacterStyleIndex(), emphasis);
  EXPECT_EQ(Model.History()->Count(), steps + 1);
  Model.Undo();
  EXPECT_EQ(Table().Runs()->GetItem(1)->CharacterStyleIndex(), 0);
  // The same style over the whole paragraph text joins the runs again.
  Table().ApplyCharacterStyle(0, 10, 0);
  EXPECT_EQ(RunTexts(Table()), "0123456789|\xC2\xB6");
}

TEST(TdxPieceTableUndo, UndoingADeletionAcrossParagraphsPutsPermissionsBack) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  // Each carriage return takes one position: marks stand at 2, 3, 6 and 13, and "tooopf" starts at
  // 7.
  table.InsertPlainText(0, u"ab\r\rjx\rtooopf\rend");
  auto ann = std::make_unique<TdxRangePermissionInfo>();
  ann->SetUserName(u"ann");
  auto bob = std::make_unique<TdxRangePermissionInfo>();
  bob->SetUserName(u"bob");
  table.ApplyDocumentPermission(3, 3, *ann);
  table.ApplyDocumentPermission(8, 14, *ann);
  table.ApplyDocumentPermission(7, 8, *bob);
  const auto bounds = [&] {
    std::string result;
    for (int32_t i = 0; i < table.RangePermissions()->Count(); ++i)
      result += std::to_string(table.RangePermissions()->GetItem(i)->Start()) + "," +
                std::to_string(table.RangePermissions()->GetItem(i)->End()) + " ";
    return result;
  };
  const std::string before = bounds();
  table.DeleteContent(2, 8);  // from the first mark into "tooopf"
  // Positions 2 to 9 are gone. The ranges [3,3] and [7,8] collapse to 2, and [8,14] becomes [2,6]
  // because its start falls in the gap and its end moves back by eight. Collapsed permissions stay
  // in the collection, so undo has something to restore.
  EXPECT_EQ(bounds(), "2,2 2,2 2,6 ");
  model.Undo();
  EXPECT_EQ(bounds(), before);
}

}  // namespace

namespace {

// Edits made of several smaller ones are still one step for undo and redo.
TEST_F(TdxPieceTableTest, CompoundParagraphEditsAreOneUndoStep) {
  TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
  Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, 0));
  Table().AddNumberingListToParagraph(*Table().Paragraphs()->First(), 0, 1);
  // The paragraph is in a list and its text is bold before either edit, so an undo that restores
  // the text but loses numbering or formatting is caught.
  Table().Runs()->GetItem(0)->SetFontBold(true);
  Model.History()->Clear();
  struct Case {
    const char* Name;
    std::function<void()> Edit;
  };
  for (const Case& c : {Case{"paragraphs", [&] { Table().InsertParagraphs(3, 3); }},
                        Case{"numeration", [&] {
                               Table().DeleteNumerationFromParagraphAndChangeParagraphStyle(
                                   *Table().Paragraphs()->First(), 0);
                             }}}) {
    SCOPED_TRACE(c.Name);
    const std::string before = PlainText(Table());
    c.Edit();
    const std::string after = PlainText(Table());
    // List membership and boldness are recorded rather than asserted, since the two edits may
    // leave them different; redo just has to reach the same state again.
    const bool afterInList = Table().Paragraphs()->First()->IsInList();
    const bool afterBold = Table().Runs()->GetItem(0)->FontBold();
    ASSERT_EQ(Model.History()->Count(), 1);
    Model.Undo();
    EXPECT_EQ(PlainText(Table()), before);
    EXPECT_TRUE(Table().Paragraphs()->First()->IsInList());
    EXPECT_TRUE(Table().Runs()->GetItem(0)->FontBold());
    Model.Redo();
    EXPECT_EQ(PlainText(Table()), after);
    EXPECT_EQ(Table().Paragraphs()->First()->IsInList(), afterInList);
    EXPECT_EQ(Table().Runs()->GetItem(0)->FontBold(), afterBold);
    // Returns to the numbered, bold paragraph for the next case, and the clear drops the redo
    // entry so that its count starts at 0.
    Model.Undo();
    Model.History()->Clear();
  }
}

}  // namespace

namespace {

// "{ab}cd{e}f›gh›": an outer field whose result holds an inner one.
class TdxProcessFieldsTest : public ::testing::Test {
 protected:
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // The arguments are the code's start, its end and the length of the result. The inner field adds
  // three marker characters, so the outer result "cd{e}f›gh" is nine long and starts at 2.
  // Creating them in the other order would need different positions.
  void SetUp() override {
    Table().InsertText(0, u"abcdefgh");
    Inner = Table().CreateFieldWithResult(4, 5, 1);  // abcd{e}f›gh
    Outer = Table().CreateFieldWithResult(0, 2, 9);
    Model.History()->Clear();
    ASSERT_EQ(Inner->Parent(), Outer);
  }
  TdxDocumentModel Model;
  TdxField* Inner = nullptr;
  TdxField* Outer = nullptr;
};

// The callback returns true to keep a field; false replaces it by its result. The inner field is
// visited even when the outer one is dropped, as its markers move into the surrounding text. A
// disabled update on the outer field stops the walk there, so neither field is visited.
TEST_F(TdxProcessFieldsTest, RefusedFieldsKeepTheirResultsAndTheirFieldsAreWalked) {
  const std::string before = RunTexts(Table());
  ASSERT_EQ(before, "{|ab|}|cd|{|e|}|f|\xE2\x80\xBA|gh|\xE2\x80\xBA|\xC2\xB6");
  struct Case {
    const char* Name;
    bool KeepOuter, KeepInner, OuterLocked;
    const char* Expected;
    int32_t Fields;
    std::vector<const char*> Visited;
  };
  // Some entries point into the string "before", which therefore has to outlive this table and
  // stay unchanged.
  const std::vector<Case> cases = {
      {"none kept", false, false, false, "cd|f|gh|\xC2\xB6", 0, {"outer", "inner"}},
      {"outer kept", true, false, false, "{|ab|}|cd|f|gh|\xE2\x80\xBA|\xC2\xB6", 1, {"outer", "inner"}},
      {"inner kept", false, true, false, "cd|{|e|}|f|\xE2\x80\xBA|gh|\xC2\xB6", 1, {"outer", "inner"}},
      {"both kept", true, true, false, before.c_str(), 2, {"outer", "inner"}},
      {"outer's update disabled", false, false, true, before.c_str(), 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set before the history is cleared, so the flag is not part of what the undo below reverts;
    // it is reset by hand at the end of the loop.
    Outer->SetDisableUpdate(c.OuterLocked);
    Model.History()->Clear();
    std::vector<const char*> visited;
    TdxField* outer = Outer;
    TdxField* inner = Inner;
    Table().ProcessFieldsRecursive(nullptr, [&](TdxField* AField) {
      visited.push_back(AField == outer ? "outer" : "inner");
      return AField == outer ? c.KeepOuter : c.KeepInner;
    });
    EXPECT_EQ(RunTexts(Table()), c.Expected);
    EXPECT_EQ(Table().Fields().Count(), c.Fields);
    // Converted to std::string because comparing the const char pointers would compare addresses
    // instead of text.
    EXPECT_EQ(std::vector<std::string>(visited.begin(), visited.end()),
              std::vector<std::string>(c.Visited.begin(), c.Visited.end()));
    if (c.KeepInner && !c.KeepOuter) {
      // A kept inner field whose outer field is gone must become a top-level one, not go on
      // pointing at the removed parent.
      EXPECT_EQ(inner->Parent(), nullptr);
    }
    ExpectConsistent(Table());
    // Removing both fields is still one step, and keeping both may record none, which is why the
    // undo is guarded.
    EXPECT_LE(Model.History()->Count(), 1);
    if (Model.History()->CanUndo()) Model.Undo();
    EXPECT_EQ(RunTexts(Table()), before);
    ASSERT_EQ(Table().Fields().Count(), 2);
    // The fields are looked up again after the undo instead of trusting the old pointers to
    // survive removal. The inner field comes first in the collection, the outer one second.
    Outer = Table().Fields()[1];
    Inner = Table().Fields()[0];
    Outer->SetDisableUpdate(false);
    Model.History()->Clear();
  }
}

}  // namespace
