/*
 * Covers paragraph styles, character styles and numbering lists as seen through the API
 * collections. A style is made by CreateNew, filled in while it stands outside the document, and
 * checked when Add puts it into the collection; after that, writes are checked at once. The tests
 * concentrate on refusals that must leave everything as it was: missing lists, parent cycles and
 * styles that are already linked. Style wrappers are made anew for each lookup and compared with
 * Equals, while a numbering list keeps its wrapper.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeNumberingLists.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

class TdxNativeStylesTest : public apitest::TdxApiTest {
 protected:
  // A document of AListCount numbering lists over one abstract list.
  void AddLists(int32_t AListCount) {
    TdxDocumentModel& model = *Model;
    model.AddAbstractNumberingListUsingHistory(std::make_unique<TdxAbstractNumberingList>(&model));
    // The argument is the index of the abstract list; 0 is the one added just above, provided the
    // document had none before.
    for (int32_t i = 0; i < AListCount; ++i) Document->NumberingLists()->CreateNew(0);
  }
  std::shared_ptr<TdxNativeParagraphStyle> AddParagraphStyle(const String& AName) {
    const auto style = Document->ParagraphStyles()->CreateNew();
    style->SetName(AName);
    Document->ParagraphStyles()->Add(style);
    // Returns the style as the collection finds it by name, not the object that was handed to Add.
    return Document->ParagraphStyles()->Items(AName);
  }
};

TEST_F(TdxNativeStylesTest, ANumberingListIndexOutsideTheListsFailsAtAdd) {
  AddLists(3);
  const auto styles = Document->ParagraphStyles();
  const int32_t count = styles->Count();
  const auto style = styles->CreateNew();
  style->SetName(u"Listed");
  style->SetNumberingListIndex(5);  // not checked yet: the style is not in the collection
  // Three lists exist, with indexes 0 to 2, so 5 is refused here and the count stays the same. The
  // rejected style remains usable: with a valid index the same object is added below.
  EXPECT_THROW_MESSAGE(styles->Add(style), platform::InvalidOperationException,
                       u"NumberingListIndex refers to a list that does not exist.");
  EXPECT_EQ(styles->Count(), count);
  style->SetNumberingListIndex(2);
  styles->Add(style);
  EXPECT_EQ(styles->Count(), count + 1);
  // In the collection, the write itself is checked and changes nothing.
  EXPECT_THROW_MESSAGE(styles->Items(u"Listed")->SetNumberingListIndex(3),
                       platform::InvalidOperationException,
                       u"NumberingListIndex refers to a list that does not exist.");
  EXPECT_EQ(styles->Items(u"Listed")->NumberingListIndex(), 2);
}

TEST_F(TdxNativeStylesTest, DeleteThenAddLeavesTheStyleDeletedInItsPlace) {
  const auto style = AddParagraphStyle(u"Gone");
  const auto styles = Document->ParagraphStyles();
  const int32_t count = styles->Count();
  styles->Delete(style);
  EXPECT_TRUE(styles->Items(u"Gone")->IsDeleted());
  // Deleting only marks the style, which keeps its place in the collection. Adding it again
  // neither revives it nor makes a second entry, and records no history step, so the Undo below
  // reaches the delete.
  styles->Add(style);
  EXPECT_TRUE(styles->Items(u"Gone")->IsDeleted());
  EXPECT_EQ(styles->Count(), count);
  History().Undo();  // the delete
  EXPECT_FALSE(styles->Items(u"Gone")->IsDeleted());
}

TEST_F(TdxNativeStylesTest, AParentCycleIsRefusedAndTheParentKept) {
  const auto grandparent = AddParagraphStyle(u"A");
  const auto parent = AddParagraphStyle(u"B");
  const auto child = AddParagraphStyle(u"C");
  parent->SetParent(grandparent);
  child->SetParent(parent);
  // B has parent A and C has parent B, so giving A the parent C would close the circle A, C, B, A.
  // Following the parents of a style would then never end.
  EXPECT_THROW_MESSAGE(grandparent->SetParent(child), platform::InvalidOperationException,
                       u"Error: invalid parent style assignment caused circular reference");
  EXPECT_EQ(grandparent->Parent(), nullptr);
  EXPECT_TRUE(child->Parent()->Equals(parent.get()));
  // A style as its own parent is the shortest such circle.
  EXPECT_THROW_MESSAGE(grandparent->SetParent(grandparent), platform::InvalidOperationException,
                       u"Error: invalid parent style assignment caused circular reference");
}

TEST_F(TdxNativeStylesTest, StylesAreFoundByTheirExactNameAndIndex) {
  AddParagraphStyle(u"Heading Custom");
  const auto styles = Document->ParagraphStyles();
  EXPECT_NE(styles->Items(u"Heading Custom"), nullptr);
  EXPECT_EQ(styles->Items(u"heading custom"), nullptr);
  // The indexes just outside both ends: -1 and the count itself, one past the last style.
  for (int32_t bad : {-1, styles->Count()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(styles->Items(bad), platform::OutOfRangeException,
                         platform::Format(u"List index out of bounds (%d)", {bad}));
  }
  // Two wrappers of one style behave alike.
  EXPECT_TRUE(styles->Items(0)->Equals(styles->Items(0).get()));
  // Each lookup makes a new wrapper, so comparing pointers says nothing about whether two styles
  // are the same.
  EXPECT_NE(styles->Items(0), styles->Items(0));
}

TEST_F(TdxNativeStylesTest, LinkingFollowsTheLinkManager) {
  const auto paragraphStyle = AddParagraphStyle(u"Para");
  const auto characterStyles = Document->CharacterStyles();
  const auto first = characterStyles->CreateNew();
  first->SetName(u"First");
  characterStyles->Add(first);
  const auto second = characterStyles->CreateNew();
  second->SetName(u"Second");
  characterStyles->Add(second);
  first->SetLinkedStyle(paragraphStyle);
  // Setting the link from the character style's side is enough; the paragraph style sees it too.
  EXPECT_TRUE(paragraphStyle->LinkedStyle()->Equals(first.get()));
  // The paragraph style is taken: the second style loses nothing and gains no link.
  second->SetLinkedStyle(paragraphStyle);
  EXPECT_EQ(second->LinkedStyle(), nullptr);
  EXPECT_TRUE(first->LinkedStyle()->Equals(paragraphStyle.get()));
}

TEST_F(TdxNativeStylesTest, NumberingListsAreCreatedOverAnAbstractListAndLookedUpByIndex) {
  AddLists(0);
  const auto lists = Document->NumberingLists();
  const auto a = lists->CreateNew(0);
  const auto b = lists->CreateNew(0);
  // Two lists over the same abstract list are still separate lists with their own indexes.
  EXPECT_NE(a->Index(), b->Index());
  for (const auto& list : {a, b}) {
    EXPECT_EQ(list->AbstractNumberingListIndex(), 0);
    EXPECT_EQ(list->LevelCount(), 9);
  }
  // Compares pointers, unlike the style lookups, where the same index gives a different object
  // each time.
  EXPECT_EQ(lists->Items(a->Index()), a);  // the wrapper is kept
  for (int32_t bad : {-1, lists->Count()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(lists->Items(bad), platform::OutOfRangeException,
                         platform::Format(u"List index out of bounds (%d)", {bad}));
  }
  // Abstract list 0 is the one added above, and 7 names none. This argument check raises its own
  // exception type, not the out of range one used by Items.
  EXPECT_THROW_MESSAGE(lists->CreateNew(7), EdxRichEditException,
                       u"'7' is not a valid value for 'abstractNumberingListIndex'");
  EXPECT_EQ(lists->Count(), 2);
  // The failed CreateNew left no history step, so Undo takes back the second list.
  History().Undo();
  EXPECT_EQ(lists->Count(), 1);
}

}  // namespace
