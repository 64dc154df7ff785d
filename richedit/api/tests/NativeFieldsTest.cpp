/*
 * Exercises bookmarks, hyperlinks and fields through the API objects a program holds, on a
 * document with an undo history. Most tests make an object, change or undo it, and then compare
 * three things: the collection, the history index and what the held object still answers. A held
 * object whose bookmark, link or field has gone must refuse use instead of reaching into the
 * model, and a write that changes nothing must leave the history index alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeFields.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/editing/Selection.h"

namespace {

class TdxNativeFieldsTest : public apitest::TdxApiTest {
 protected:
  // Reads the code through the field's code range on each call, so the result follows edits, undo
  // and redo.
  std::string CodeOf(const std::shared_ptr<TdxNativeField>& AField) const {
    return platform::ToUtf8(Document->GetText(*AField->CodeRange()));
  }
};

TEST_F(TdxNativeFieldsTest, BookmarkNamesAreTrimmedAndCompareWithoutRegardToCase) {
  SetText(u"one two three");
  const auto bookmarks = Document->Bookmarks();
  const auto a = bookmarks->Create(*Document->CreateRange(0, 3), u"a");
  EXPECT_EQ(platform::ToUtf8(a->Name()), "a");
  EXPECT_EQ(a->Range()->Length(), 3);
  const String duplicate = u"Bookmark with that name already exists in the document";
  // Each spelling comes down to "a" once blanks and tabs are trimmed and case is ignored, so each
  // must collide with the bookmark made above.
  for (const String& name : {String(u"a"), String(u" a"), String(u"A "), String(u"\ta")}) {
    SCOPED_TRACE(platform::ToUtf8(name));
    EXPECT_THROW_MESSAGE(bookmarks->Create(*Document->CreateRange(4, 3), name),
                         platform::InvalidOperationException, duplicate);
  }
  EXPECT_EQ(bookmarks->Count(), 1);
  const auto b = bookmarks->Create(*Document->CreatePosition(4), 3, u"  Second  ");
  EXPECT_EQ(platform::ToUtf8(b->Name()), "Second");
  // The inner bookmarks are compared because the question is whether both objects stand for the
  // same model bookmark.
  EXPECT_EQ(bookmarks->Items(u"SECOND")->InnerBookmark(), b->InnerBookmark());
  EXPECT_EQ(bookmarks->Items(u"missing"), nullptr);
  // The range runs from 2 to 8. It cuts the first bookmark (0 to 3) and holds the second (4 to 7)
  // whole, so one is returned.
  EXPECT_EQ(bookmarks->Get(*Document->CreateRange(2, 6)).size(), 1u);
  // The same name in another piece table is another bookmark.
  const auto header = Header();
  EXPECT_NO_THROW(header->Bookmarks()->Create(*header->CreateRange(0, 2), u"a"));
}

TEST_F(TdxNativeFieldsTest, AnUndoneBookmarkRefusesItsObjectAndRemoveFollowsTheName) {
  SetText(u"one two");
  const auto bookmarks = Document->Bookmarks();
  // Taken after the text is set, so that the difference counts the bookmark's creation alone.
  const int32_t steps = History().CurrentIndex();
  const auto made = bookmarks->Create(*Document->CreateRange(0, 3), u"made");
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  History().Undo();
  EXPECT_EQ(bookmarks->Count(), 0);
  EXPECT_THROW_MESSAGE(made->Name(), platform::InvalidOperationException, u"Error: using deleted bookmark");
  bookmarks->Remove(made);  // gone already: nothing happens
  History().Redo();
  const auto again = bookmarks->Items(u"made");
  ASSERT_NE(again, nullptr);
  // Removal goes through the history too, which is why the undo below brings the bookmark back.
  bookmarks->Remove(again);
  EXPECT_EQ(bookmarks->Count(), 0);
  History().Undo();
  EXPECT_EQ(bookmarks->Count(), 1);
}

TEST_F(TdxNativeFieldsTest, AnObjectWhoseFieldOrBookmarkWentNeverServesALaterOne) {
  SetText(u"one two");
  const auto fields = Document->Fields();
  const auto bookmarks = Document->Bookmarks();
  const auto field = fields->Create(*Document->CreatePosition(0), u"PAGE");
  const auto bookmark = bookmarks->Create(*Document->CreateRange(0, 3), u"mark");
  // Undo runs backwards: the first call takes away the bookmark, the second the field.
  History().Undo();
  History().Undo();
  // A new edit lets the history free both; the next ones may be made at their addresses.
  Document->InsertText(*Document->CreatePosition(0), u"x");
  const auto laterField = fields->Create(*Document->CreatePosition(0), u"PAGE");
  const auto laterBookmark = bookmarks->Create(*Document->CreateRange(0, 3), u"mark");
  EXPECT_FALSE(field->IsValid());
  // Comparing addresses would not be enough here, because the later field may occupy the memory of
  // the earlier one.
  EXPECT_FALSE(field->Equals(laterField.get()));
  EXPECT_THROW_MESSAGE(field->CodeRange(), platform::InvalidOperationException,
                       u"Error: using field paragraph");
  EXPECT_FALSE(bookmark->IsValid());
  EXPECT_THROW_MESSAGE(bookmark->Name(), platform::InvalidOperationException,
                       u"Error: using deleted bookmark");
  EXPECT_TRUE(laterField->Equals(fields->Items(0).get()));
  EXPECT_EQ(platform::ToUtf8(laterBookmark->Name()), "mark");
}

TEST_F(TdxNativeFieldsTest, ABookmarkIsSelectedOnlyInThePartBeingEdited) {
  SetText(u"one two");
  const auto bookmark = Document->Bookmarks()->Create(*Document->CreateRange(4, 3), u"b");
  Document->Bookmarks()->Select(bookmark);
  const auto* selection = dynamic_cast<TdxSelection*>(Model->Selection());
  ASSERT_NE(selection, nullptr);
  // The bookmark starts at 4 and is 3 long, so the selection must run from 4 to 7.
  EXPECT_EQ(selection->NormalizedStart(), 4);
  EXPECT_EQ(selection->NormalizedEnd(), 7);
  const auto header = Header();
  const auto inHeader = header->Bookmarks()->Create(*header->CreateRange(0, 2), u"h");
  EXPECT_THROW_MESSAGE(header->Bookmarks()->Select(inHeader), platform::InvalidOperationException,
                       u"Cannot select a bookmark of inactive SubDocument.");
}

TEST_F(TdxNativeFieldsTest, AHyperlinksInformationRewritesItsCodeInOneUndoStep) {
  SetText(u"see the site here");
  const auto hyperlinks = Document->Hyperlinks();
  const auto link = hyperlinks->Create(*Document->CreateRange(8, 4));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(hyperlinks->Count(), 1);
  const std::string before = CodeOf(link->Field());
  // Taken after the link is made, so that only the address write is counted.
  const int32_t steps = History().CurrentIndex();
  link->SetNavigateUri(u"http://example.org/");
  EXPECT_EQ(platform::ToUtf8(link->NavigateUri()), "http://example.org/");
  EXPECT_NE(CodeOf(link->Field()).find("http://example.org/"), std::string::npos) << CodeOf(link->Field());
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  link->SetNavigateUri(u"http://example.org/");  // the same value records nothing
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  History().Undo();
  EXPECT_EQ(CodeOf(link->Field()), before);
  // The link was created without an address, so undoing the first write leaves it empty again.
  EXPECT_TRUE(link->NavigateUri().empty());
  // Puts the address back, so the tooltip is added to a link that already has one.
  History().Redo();
  link->SetToolTip(u"tip");
  EXPECT_EQ(platform::ToUtf8(hyperlinks->Items(0)->ToolTip()), "tip");
  EXPECT_TRUE(hyperlinks->Items(0)->Equals(link.get()));
  // Removing a hyperlink takes away the link but keeps the words it covered, as the search for
  // "site" shows.
  hyperlinks->Remove(link);
  EXPECT_EQ(hyperlinks->Count(), 0);
  EXPECT_NE(Text().find("site"), std::string::npos);
  EXPECT_THROW_MESSAGE(link->NavigateUri(), platform::InvalidOperationException,
                       u"Error: using deleted hyperlink");
}

TEST_F(TdxNativeFieldsTest, AFieldShowsItsCodeAndLocksByToggles) {
  SetText(u"page: ");
  const auto fields = Document->Fields();
  // Position 6 is just behind the six characters of "page: ".
  const auto field = fields->Create(*Document->CreatePosition(6), u"PAGE");
  ASSERT_EQ(fields->Count(), 1);
  EXPECT_EQ(CodeOf(field), "PAGE");
  EXPECT_EQ(field->Parent(), nullptr);
  const bool codes = field->ShowCodes();
  int32_t steps = History().CurrentIndex();
  // Writing the value the field already has must not add an undo step.
  field->SetShowCodes(codes);
  EXPECT_EQ(History().CurrentIndex(), steps);
  field->SetShowCodes(!codes);
  EXPECT_EQ(field->ShowCodes(), !codes);
  steps = History().CurrentIndex();
  field->SetLocked(true);
  EXPECT_TRUE(fields->Items(0)->Locked());
  EXPECT_GT(History().CurrentIndex(), steps);
  // A range that cuts the field in half does not hold it.
  const int32_t start = field->Range()->Start()->ToInt();
  // Two characters from the field's start end inside the field, so it is left out; the whole
  // document's range holds it.
  EXPECT_EQ(fields->Get(*Document->CreateRange(start, 2)).size(), 0u);
  EXPECT_EQ(fields->Get(*Document->Range()).size(), 1u);
  EXPECT_THROW_MESSAGE(fields->Items(1), platform::OutOfRangeException, u"List index out of bounds (1)");
  // The field's text deleted: its object refuses further use.
  Document->Delete(*field->Range());
  EXPECT_EQ(fields->Count(), 0);
  EXPECT_THROW_MESSAGE(field->Locked(), platform::InvalidOperationException, u"Error: using field paragraph");
  // Asking a deleted field for its parent gives null, unlike asking for its lock, which throws.
  EXPECT_EQ(field->Parent(), nullptr);
}

}  // namespace
