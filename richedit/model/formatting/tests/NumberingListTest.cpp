/*
 * Checks paragraph numbering end to end: the default lists, their levels and identifiers, list
 * styles, and the counters and number texts built from them. Most cases share a fixture whose
 * SetUp inserts three default lists into a fresh model, so list and abstract list indices start at
 * 0 to 2 and the next one added is 3. Counter cases assign a list and level to paragraphs, walk
 * the document once with a counters manager and compare the collected vectors. Other cases change
 * the model through its history and then undo and redo, so the order of the changes decides what
 * each step brings back.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/ListIdProvider.h"
#include "richedit/model/formatting/NumberingListCountersCalculator.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

using Counters = TdxNumberingListCounters;

// A document with the three default lists (simple 0, bullet 1, multilevel 2).
class TdxListsTest : public ::testing::Test {
 protected:
  // Runs before each test, so indices 0, 1 and 2 are taken in both collections. The 720 is the
  // indent step of the simple and bullet lists: level i ends up at 720 * (i + 1).
  void SetUp() override {
    TdxDefaultNumberingListHelper::InsertNumberingLists(&Model, *Model.UnitConverter(), 720);
  }
  TdxAbstractNumberingList& Abstract(int32_t AIndex) {
    return *Model.AbstractNumberingLists()->GetItem(AIndex);
  }
  // Casts to a reference, so a level of another type throws std::bad_cast here instead of handing
  // a null pointer to the caller.
  TdxListLevel& Level(int32_t AList, int32_t ALevel) {
    return dynamic_cast<TdxListLevel&>(*Abstract(AList).OwnLevels().GetItem(ALevel));
  }
  // A numbering list on abstract list AAbstract; returns its index.
  int32_t AddList(int32_t AAbstract) {
    // Goes through the history, so each call adds an undo step. The new list lands at the end of
    // the collection, which is why the last index is its own; the first call in a test returns 3.
    Model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&Model, AAbstract));
    return Model.NumberingLists()->Count() - 1;
  }
  // Paragraphs 0..n-1, one per entry: {list index, level}; list -1 = outside lists.
  void MakeParagraphs(const std::vector<std::pair<int32_t, int32_t>>& AItems) {
    TdxSimplePieceTable& table = *Model.MainPieceTable();
    // Starts at 1 because a new document already holds one paragraph; n entries need n - 1
    // insertions. The second loop relies on this when it addresses paragraphs 0 to n - 1.
    for (size_t i = 1; i < AItems.size(); ++i) table.InsertParagraph(0);
    for (size_t i = 0; i < AItems.size(); ++i) {
      TdxSimpleParagraph& paragraph = *table.Paragraphs()->GetItem(static_cast<int32_t>(i));
      // The index is not checked against the existing lists at this point, so a test can plant one
      // such as 99 and see how counting treats it.
      paragraph.SetNumberingListIndexCore(AItems[i].first);
      paragraph.SetListLevelIndexCore(AItems[i].second);
    }
  }
  // Counts the main piece table in document order with a single manager, so lists carry on from
  // one paragraph to the next. A new manager per paragraph would lose the running numbers.
  std::vector<Counters> CountAll() {
    std::vector<Counters> result;
    TdxPieceTableNumberingListCountersManager manager;
    manager.BeginCalculateCounters();
    TdxSimpleParagraphCollection& paragraphs = *Model.MainPieceTable()->Paragraphs();
    for (int32_t i = 0; i < paragraphs.Count(); ++i) {
      Counters counters = manager.CalculateNextCounters(*paragraphs.GetItem(i));
      // Paragraphs that yield no counters leave no gap: five paragraphs of which two are not
      // counted give three entries, so positions in the result are not paragraph indices.
      if (!counters.empty()) result.push_back(counters);
    }
    manager.EndCalculateCounters();
    return result;
  }

  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxListsTest, DefaultListsHaveTheirIndentsFormatsAndFonts) {
  ASSERT_EQ(Model.AbstractNumberingLists()->Count(), 3);
  ASSERT_EQ(Model.NumberingLists()->Count(), 3);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(Model.NumberingLists()->GetItem(i)->AbstractNumberingListIndex(), i);
  using T = TdxRichEditNumberingType;
  EXPECT_EQ(TdxNumberingListHelper::GetListType(Abstract(0)), T::Simple);
  EXPECT_EQ(TdxNumberingListHelper::GetListType(Abstract(1)), T::Bullet);
  EXPECT_EQ(TdxNumberingListHelper::GetListType(Abstract(2)), T::MultiLevel);
  EXPECT_EQ(TdxNumberingListHelper::GetAbstractListIndexByType(*Model.AbstractNumberingLists(), T::Bullet),
            1);
  // The first-line indent grows more slowly than the left one, by taking 360 per level off it:
  // level 1 gives 792 - 360 = 432, level 8 gives 4320 - 2880 = 1440.
  const int32_t multilevelIndents[] = {360, 792, 1224, 1728, 2232, 2736, 3240, 3744, 4320};
  for (int32_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    TdxListLevel& simple = Level(0, i);
    EXPECT_EQ(simple.LeftIndent(), 720 * (i + 1));
    EXPECT_EQ(simple.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
    EXPECT_EQ(simple.FirstLineIndent(), 360);
    // Each simple level shows its own number alone, so level 2 has the pattern "%2:s.". The
    // multilevel list instead chains the numbers from level 0 down, as the check after the loop
    // shows for level 8.
    EXPECT_EQ(simple.ListLevelProperties()->DisplayFormatString(), u"%" + platform::IntToStr(i) + u":s.");
    // Template codes separate the two numbered kinds: simple levels carry one of at least 256,
    // while the multilevel list has 0 on each level.
    EXPECT_GE(simple.ListLevelProperties()->TemplateCode(), 256);
    EXPECT_EQ(simple.ListLevelProperties()->Format(), TdxRichEditNumberingFormat::Decimal);
    TdxListLevel& bullet = Level(1, i);
    EXPECT_EQ(bullet.FontName(), u"Symbol");
    EXPECT_EQ(bullet.LeftIndent(), 720 * (i + 1));
    EXPECT_EQ(bullet.ListLevelProperties()->DisplayFormatString(), i % 2 == 0 ? u"\u00B7" : u"o");
    EXPECT_EQ(bullet.ListLevelProperties()->Format(), TdxRichEditNumberingFormat::Bullet);
    EXPECT_TRUE(bullet.BulletLevel());
    TdxListLevel& multi = Level(2, i);
    EXPECT_EQ(multi.LeftIndent(), multilevelIndents[i]);
    EXPECT_EQ(multi.FirstLineIndent(), multilevelIndents[i] - 360 * i);
    EXPECT_EQ(multi.ListLevelProperties()->TemplateCode(), 0);
  }
  EXPECT_EQ(Level(2, 8).ListLevelProperties()->DisplayFormatString(),
            u"%0:s.%1:s.%2:s.%3:s.%4:s.%5:s.%6:s.%7:s.%8:s.");
  EXPECT_FALSE(Level(0, 0).BulletLevel());
}

// Paragraph 0 names the list itself; paragraphs 1 and 2 have -1 of their own and reach the list
// through their style. The three count as one run, so the style's paragraphs continue with 2 and 3
// instead of starting over.
TEST_F(TdxListsTest, ParagraphsNumberedThroughTheirStyleCount) {
  const int32_t list = AddList(0);
  auto style = std::make_unique<TdxParagraphStyle>(&Model, u"Numbered");
  style->SetNumberingListIndex(list);
  const int32_t styleIndex = Model.ParagraphStyles()->Add(std::move(style));
  // Three paragraphs: own list, the style's list, the style's list again.
  MakeParagraphs({{list, 0}, {-1, 0}, {-1, 0}});
  TdxPieceTable& table = *static_cast<TdxPieceTable*>(Model.MainPieceTable());
  for (int32_t i : {1, 2}) table.Paragraphs()->GetItem(i)->SetParagraphStyleIndex(styleIndex);
  ASSERT_TRUE(table.Paragraphs()->GetItem(2)->IsInList());
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{1}, {2}, {3}}));
  // Asking for one paragraph's counters directly must agree with the full walk over the document.
  EXPECT_EQ(table.GetRangeListCounters(*table.Paragraphs()->GetItem(2)), Counters{3});
}

TEST_F(TdxListsTest, AddingListsIsUndoable) {
  const int32_t before = Model.History()->Count();
  auto list = std::make_unique<TdxAbstractNumberingList>(&Model);
  // Kept for the checks after Undo, when the list is out of the collection. They work because the
  // object outlives its removal: Undo marks it deleted and Redo puts the same pointer back.
  TdxAbstractNumberingList* raw = list.get();
  Model.AddAbstractNumberingListUsingHistory(std::move(list));
  // Refers to the abstract list just added at index 3, so the order matters: the numbering list
  // has to be added second and undone first.
  AddList(3);
  EXPECT_EQ(Model.History()->Count(), before + 2);
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(Model.AbstractNumberingLists()->Count(), 3);
  EXPECT_EQ(Model.NumberingLists()->Count(), 3);
  EXPECT_TRUE(raw->Deleted());
  // A single Redo replays the older of the two steps, which is the abstract list; the numbering
  // list stays undone.
  Model.Redo();
  EXPECT_EQ(Model.AbstractNumberingLists()->Last(), raw);
  EXPECT_FALSE(raw->Deleted());
}

// With three abstract lists the valid indices are 0 to 2, so 3 is the first one refused. The check
// sits in the constructor, before a list could enter the model.
TEST_F(TdxListsTest, NumberingListForAMissingAbstractListIsRefused) {
  EXPECT_THROW_MESSAGE(TdxNumberingList(&Model, 3), EdxRichEditException,
                       u"'3' is not a valid value for 'abstractNumberingListIndex'");
  EXPECT_THROW(TdxNumberingList(&Model, -1), EdxRichEditException);
  EXPECT_THROW(Model.NumberingLists()->GetItem(7), platform::OutOfRangeException);
}

TEST_F(TdxListsTest, ReferenceLevelsReadTheAbstractLevelAndKeepTheirOverride) {
  TdxNumberingList& list = *Model.NumberingLists()->GetItem(0);
  TdxAbstractListLevel& reference = *list.Levels().GetItem(3);
  // Pointer equality: the reference level hands out the abstract level's own properties object, so
  // a write through either one shows in both. Only the start override is stored per numbering
  // list.
  EXPECT_EQ(reference.ListLevelProperties(), Level(0, 3).ListLevelProperties());
  reference.SetNewStart(10);
  reference.SetOverrideStart(true);
  // The new start of 10 stays on the reference level. The shared Start is still 1 and the abstract
  // level's NewStart is still -1, so other lists on the same abstract list are not affected.
  EXPECT_EQ(Level(0, 3).ListLevelProperties()->Start(), 1);
  EXPECT_TRUE(reference.OverrideStart());
  EXPECT_FALSE(Level(0, 3).OverrideStart());
  EXPECT_EQ(Level(0, 3).NewStart(), -1);
  EXPECT_THROW(list.Levels().GetItem(9), platform::OutOfRangeException);
}

TEST_F(TdxListsTest, CloningKeepsOverrideLevelsAndIds) {
  TdxNumberingList& list = *Model.NumberingLists()->GetItem(0);
  // An override level has properties of its own, unlike a reference level, so its start of 5 is
  // not written to the abstract list.
  auto overrideLevel = std::make_unique<TdxOverrideListLevel>(&Model);
  overrideLevel->ListLevelProperties()->SetStart(5);
  overrideLevel->SetOverrideStart(true);
  list.SetLevel(2, std::move(overrideLevel));
  std::unique_ptr<TdxNumberingList> clone = TdxNumberingList::Clone(&list);
  // Yields null if the clone came back with another kind of level; the assertion below stops the
  // test before the pointer is used.
  auto* cloned = dynamic_cast<TdxOverrideListLevel*>(clone->Levels().GetItem(2));
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->ListLevelProperties()->Start(), 5);
  // The OverrideStart flag is not carried into the clone although the level's properties are, and
  // IsEqual still reports the two lists as equal.
  EXPECT_FALSE(cloned->OverrideStart());
  EXPECT_EQ(clone->GetId(), list.GetId());
  EXPECT_TRUE(clone->IsEqual(list));
}

TEST_F(TdxListsTest, IdsAreDrawnOnceAndStayUnique) {
  auto fresh = std::make_unique<TdxAbstractNumberingList>(&Model);
  // GetId reads the stored value and gives -1 while none has been drawn. Id draws one on its first
  // call and returns the same value from then on, so the order of these calls matters.
  EXPECT_EQ(fresh->GetId(), -1);
  const int32_t id = fresh->Id();
  EXPECT_EQ(fresh->Id(), id);
  EXPECT_NE(id, INT32_MAX);
  std::set<int32_t> ids;
  // Calling Id on the default lists may draw their identifiers after the new list's, so the last
  // check proves uniqueness in that order too.
  for (int32_t i = 0; i < 3; ++i) ids.insert(Abstract(i).Id());
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.count(id), 0u);
}

TEST(TdxNumberingListIdProvider, IdsRisePastTheLargestInUse) {
  TdxDocumentModel model;
  // The abstract list must come first, since the numbering lists below refer to index 0 and their
  // constructor refuses an index without an abstract list.
  model.AddAbstractNumberingListUsingHistory(std::make_unique<TdxAbstractNumberingList>(&model));
  EXPECT_EQ(model.NumberingListIdProvider()->GetNextId(), 1);
  model.NumberingListIdProvider()->Reset();
  for (int32_t id : {4, 9}) {
    auto list = std::make_unique<TdxNumberingList>(&model, 0);
    list->SetId(id);
    model.AddNumberingListUsingHistory(std::move(list));
  }
  // One past the largest identifier in use: 4 and 9 give 10. The gaps below 9 are not filled.
  EXPECT_EQ(model.NumberingListIdProvider()->GetNextId(), 10);
  // An id from a file at the top of the range gives a clear error instead of wrapping.
  model.NumberingLists()->GetItem(0)->SetId(INT32_MAX);
  EXPECT_THROW(model.NumberingListIdProvider()->GetNextId(), EdxRichEditException);
}

TEST_F(TdxListsTest, ListTypeConversions) {
  using T = TdxRichEditNumberingType;
  // Converting rewrites the levels in place. From bullet to simple they become decimal and have
  // non-zero template codes; the conversion to multilevel below sets those codes to 0, the same
  // mark the default multilevel list carries.
  TdxNumberingListHelper::SetListType(Abstract(1), T::Simple);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(Level(1, i).ListLevelProperties()->Format(), TdxRichEditNumberingFormat::Decimal);
    EXPECT_NE(Level(1, i).ListLevelProperties()->TemplateCode(), 0);
  }
  TdxNumberingListHelper::SetListType(Abstract(0), T::MultiLevel);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(Level(0, i).ListLevelProperties()->TemplateCode(), 0);
  EXPECT_EQ(TdxNumberingListHelper::GetListType(Abstract(0)), T::MultiLevel);
  // A model without default lists, so no bullet list can be found. The search then throws, naming
  // the type by its number, instead of returning -1.
  TdxDocumentModel empty;
  EXPECT_THROW_MESSAGE(
      TdxNumberingListHelper::GetAbstractListIndexByType(*empty.AbstractNumberingLists(), T::Bullet),
      EdxRichEditException, u"'2' is not a valid value for 'type'");
}

TEST(TdxListLevel, BulletLevelFollowsFormatAndPattern) {
  TdxDocumentModel model;
  TdxListLevel level(&model);
  struct Case {
    String Pattern;
    TdxRichEditNumberingFormat Format;
    bool Bullet;
  };
  // Bullet format makes a bullet level whatever the pattern is. With decimal format the pattern
  // decides: the single plain character counts as a bullet, while the two characters "ab" and a
  // pattern with a placeholder do not.
  const std::vector<Case> cases = {
      {u"%0:s.", TdxRichEditNumberingFormat::Decimal, false},
      {u"\u00B7", TdxRichEditNumberingFormat::Decimal, true},
      {u"ab", TdxRichEditNumberingFormat::Decimal, false},
      {u"ab", TdxRichEditNumberingFormat::Bullet, true},
      {u"%0:s", TdxRichEditNumberingFormat::Bullet, true},
  };
  for (const Case& c : cases) {
    // One level serves all cases, so both properties are written each time; otherwise a case would
    // inherit the format or pattern of the one before.
    level.ListLevelProperties()->SetDisplayFormatString(c.Pattern);
    level.ListLevelProperties()->SetFormat(c.Format);
    EXPECT_EQ(level.BulletLevel(), c.Bullet) << platform::ToUtf8(c.Pattern);
  }
}

TEST_F(TdxListsTest, StyleLevelsAreReadThroughTheStyleAndCyclesStop) {
  auto style = std::make_unique<TdxNumberingListStyle>(&Model, 2, u"Outline");
  Model.NumberingListStyles()->AddNewStyle(std::move(style));
  auto list = std::make_unique<TdxAbstractNumberingList>(&Model);
  TdxAbstractNumberingList* raw = list.get();
  Model.AddAbstractNumberingListUsingHistory(std::move(list));
  raw->SetNumberingStyleReferenceIndex(0);
  // Follows the chain from reference 0 to the style, to numbering list 2 and to its abstract list.
  // The addresses are compared because the levels are shared with that list, not copied from it.
  EXPECT_EQ(&raw->Levels(), &Abstract(2).OwnLevels());
  raw->SetStyleLinkIndex(0);
  // A style link takes precedence over the style reference: with both set, the list reads its own
  // levels.
  EXPECT_EQ(&raw->Levels(), &raw->OwnLevels());
  // The style's own list refers back to the style: a cycle.
  Abstract(2).SetNumberingStyleReferenceIndex(0);
  // Clears the link so that the reference of this list counts again. With the link still set, the
  // last check would pass whatever the reference was.
  raw->SetStyleLinkIndex(-1);
  EXPECT_EQ(&Abstract(2).Levels(), &Abstract(2).OwnLevels());
  // A reference past the styles reads the own levels.
  raw->SetNumberingStyleReferenceIndex(5);
  EXPECT_EQ(&raw->Levels(), &raw->OwnLevels());
}

// A list style and a paragraph of one list take the list into another document by one rule:
// both end up in one list there, with an identifier no other list of it has.
TEST_F(TdxListsTest, AStyleAndAParagraphOfOneListCopyIntoOneListOfTheTarget) {
  Model.NumberingListStyles()->AddNewStyle(std::make_unique<TdxNumberingListStyle>(&Model, 1, u"Bullets"));
  TdxNumberingList& source = *Model.NumberingLists()->GetItem(1);
  TdxDocumentModel target;
  // The target already holds a list of the same levels under another abstract identifier, and
  // under the source list's own identifier.
  auto equalAbstract = std::make_unique<TdxAbstractNumberingList>(&target);
  equalAbstract->CopyFrom(*source.AbstractNumberingList());
  // Keeps the levels equal but makes the abstract identifiers differ, so a match on the levels
  // alone would wrongly pick this list.
  equalAbstract->SetId(source.AbstractNumberingList()->Id() + 1);
  target.AddAbstractNumberingListUsingHistory(std::move(equalAbstract));
  auto equalList = std::make_unique<TdxNumberingList>(&target, 0);
  equalList->SetId(source.Id());
  target.AddNumberingListUsingHistory(std::move(equalList));

  const int32_t style = Model.NumberingListStyles()->GetItem(0)->Copy(&target);
  const int32_t styleList = target.NumberingListStyles()->GetItem(style)->NumberingListIndex();
  // Comes after the style was copied, so the list is already in the target and must be found
  // there. Adding it again would make three lists; the expected two are the one prepared above and
  // one shared copy.
  const int32_t paragraphList = Model.GetNumberingListIndex(&target, 1, INT32_MAX);
  EXPECT_EQ(styleList, paragraphList);
  EXPECT_EQ(target.NumberingLists()->Count(), 2);
  std::set<int32_t> ids;
  for (int32_t i = 0; i < target.NumberingLists()->Count(); ++i)
    EXPECT_TRUE(ids.insert(target.NumberingLists()->GetItem(i)->Id()).second) << i;
}

// Counters

TEST_F(TdxListsTest, CountersFollowLevelsWithRestarts) {
  // Level 1 restarts after each level 0 paragraph: 1, 1.1, 1.2, 2, 2.1. The entry of a level 0
  // paragraph has one number, as deeper counters are left out.
  MakeParagraphs({{2, 0}, {2, 1}, {2, 1}, {2, 0}, {2, 1}});
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{1}, {1, 1}, {1, 2}, {2}, {2, 1}}));
  // A calculator bound to the abstract list finds the numbers of paragraph 4 without the caller
  // walking the paragraphs before it.
  TdxNumberingListCountersCalculator calculator(&Abstract(2));
  EXPECT_EQ(calculator.CalculateCounters(*Model.MainPieceTable()->Paragraphs()->GetItem(4)),
            (Counters{2, 1}));
}

TEST_F(TdxListsTest, StartNumbersAndPromotion) {
  Level(2, 0).ListLevelProperties()->SetStart(5);
  MakeParagraphs({{2, 0}, {2, 0}, {2, 0}});
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{5}, {6}, {7}}));
}

TEST_F(TdxListsTest, AFirstParagraphAtLevelTwoPromotesTheLevelsAbove) {
  // Nothing precedes the paragraph at levels 0 and 1, so those levels are counted in at their
  // start value. The result is 1.1.1 and not 0.0.1.
  MakeParagraphs({{2, 2}});
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{1, 1, 1}}));
}

TEST_F(TdxListsTest, SuppressRestartAndRelativeRestartLevel) {
  // Level 1 now keeps counting across level 0 paragraphs, so the last paragraph is 2.2 where a
  // restart would give 2.1.
  Level(2, 1).ListLevelProperties()->SetSuppressRestart(true);
  MakeParagraphs({{2, 0}, {2, 1}, {2, 0}, {2, 1}});
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{1}, {1, 1}, {2}, {2, 2}}));
}

TEST_F(TdxListsTest, RelativeRestartLevelSkipsTheLevelDirectlyAbove) {
  // Level 2 now restarts on level 0 but not on level 1. After the level 1 paragraph its count goes
  // from 1 to 2, giving 1.2.2; after the next level 0 paragraph it starts again, giving 2.1.1.
  Level(2, 2).ListLevelProperties()->SetRelativeRestartLevel(1);
  MakeParagraphs({{2, 0}, {2, 2}, {2, 1}, {2, 2}, {2, 0}, {2, 2}});
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{1}, {1, 1, 1}, {1, 2}, {1, 2, 2}, {2}, {2, 1, 1}}));
}

TEST_F(TdxListsTest, OverridesApplyOncePerListAndSharedListsContinue) {
  const int32_t a = AddList(2);
  const int32_t b = AddList(2);
  // This is the level of list b alone, so list a has no override although both lists share
  // abstract list 2 and its counters.
  TdxAbstractListLevel& level = *Model.NumberingLists()->GetItem(b)->Levels().GetItem(0);
  level.SetOverrideStart(true);
  level.SetNewStart(10);
  // The first paragraph of b jumps to 10, a goes on with 11, and the second paragraph of b gets 12
  // because its override is already spent. The bullet paragraph counts separately as 1 and does
  // not disturb the next number, 13.
  MakeParagraphs({{a, 0}, {b, 0}, {a, 0}, {b, 0}, {1, 0}, {a, 0}});
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{1}, {10}, {11}, {12}, {1}, {13}}));
}

TEST_F(TdxListsTest, ParagraphsOfOtherListsAndBadIndicesDoNotCount) {
  // List 0 counts on its own, and the paragraphs with 99 and -1 give no counters at all, so the
  // last paragraph of list 2 is still number 2.
  MakeParagraphs({{2, 0}, {0, 0}, {99, 0}, {-1, 0}, {2, 0}});
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{1}, {1}, {2}}));
  TdxNumberingListCountersCalculator calculator(&Abstract(2));
  calculator.BeginCalculateCounters();
  // Through the calculator itself bad indices throw instead of being skipped. Level 9 is one past
  // the last level, 8.
  EXPECT_THROW(calculator.AdvanceListLevelCounters(2, 9), platform::OutOfRangeException);
  EXPECT_THROW(calculator.AdvanceListLevelCounters(99, 0), platform::OutOfRangeException);
}

TEST_F(TdxListsTest, CountersDoNotOverflowNearTheTopOfTheRange) {
  Level(2, 0).ListLevelProperties()->SetStart(INT32_MAX);
  MakeParagraphs({{2, 0}, {2, 0}});
  // The second counter is 2147483648, which needs a counter wider than 32 bits. The cast to
  // int64_t comes before the addition so that the expected value does not overflow either.
  EXPECT_EQ(CountAll(), (std::vector<Counters>{{INT32_MAX}, {int64_t{INT32_MAX} + 1}}));
}

TEST_F(TdxListsTest, CopyingAStyleIntoAnotherDocument) {
  TdxDocumentModel target;
  Model.NumberingListStyles()->AddNewStyle(std::make_unique<TdxNumberingListStyle>(&Model, u"Empty"));
  Model.NumberingListStyles()->AddNewStyle(std::make_unique<TdxNumberingListStyle>(&Model, 1, u"Bullets"));
  // A style without a list is copied as such: it keeps NoListIndex and brings no list into the
  // target, which is why the next style's list gets index 0.
  EXPECT_EQ(Model.NumberingListStyles()->GetItem(0)->Copy(&target), 0);
  EXPECT_EQ(target.NumberingListStyles()->GetItem(0)->NumberingListIndex(),
            TdxNumberingListStyle::NoListIndex);
  EXPECT_EQ(Model.NumberingListStyles()->GetItem(1)->Copy(&target), 1);
  TdxNumberingListStyle& copied = *target.NumberingListStyles()->GetItem(1);
  ASSERT_EQ(copied.NumberingListIndex(), 0);
  EXPECT_EQ(TdxNumberingListHelper::GetListType(*copied.NumberingList()->AbstractNumberingList()),
            TdxRichEditNumberingType::Bullet);
  // A second copy finds the style by name and copies nothing.
  EXPECT_EQ(Model.NumberingListStyles()->GetItem(1)->Copy(&target), 1);
  EXPECT_EQ(target.NumberingLists()->Count(), 1);
  EXPECT_THROW_MESSAGE(TdxNumberingListStyle(&Model, -1, u"x"), EdxRichEditException,
                       u"'-1' is not a valid value for 'ANumberingListIndex'");
  // Asking a style without a list for its list throws; callers check NumberingListIndex first.
  EXPECT_THROW(Model.NumberingListStyles()->GetItem(0)->NumberingList(), platform::OutOfRangeException);
}

TEST_F(TdxListsTest, ListStylesHaveUndoableParentsRefuseLoopsAndAnyCanBeDeleted) {
  TdxNumberingListStyleCollection& styles = *Model.NumberingListStyles();
  // These are raw pointers the test does not delete. Adding C also adds its ancestors A and B, so
  // the one Add call below takes in the whole chain.
  auto* a = new TdxNumberingListStyle(&Model, 0, u"A");
  auto* b = new TdxNumberingListStyle(&Model, 1, u"B");
  auto* c = new TdxNumberingListStyle(&Model, u"C");
  b->SetParent(a);
  c->SetParent(b);
  EXPECT_EQ(styles.Add(c), 2);  // A and B come first, root first
  EXPECT_EQ(styles.IndexOf(a), 0);
  EXPECT_EQ(c->StyleType(), TdxStyleType::NumberingListStyle);
  EXPECT_FALSE(styles.IsNotDefaultStyle(a));
  // CurrentIndex is zero-based, so one more gives the number of steps up to the current position.
  auto undoCount = [&] { return Model.History()->CurrentIndex() + 1; };
  const int32_t added = undoCount();

  const char16_t* const circular = u"Error: invalid parent style assignment caused circular reference";
  // C already descends from A through B, so this would close the loop A, C, B, A. The next line
  // tries the shortest loop, a style as its own parent. Both are refused before anything changes,
  // so parents and undo position stay as they were.
  EXPECT_THROW_MESSAGE(a->SetParent(c), platform::InvalidOperationException, circular);
  EXPECT_THROW_MESSAGE(b->SetParent(b), platform::InvalidOperationException, circular);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(c->Parent(), b);
  EXPECT_EQ(undoCount(), added);

  c->SetParent(a);
  c->SetStyleName(u"C2");
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(c->Parent(), b);
  EXPECT_EQ(c->StyleName(), u"C");

  // A collection without a default style lets its first style go; the children take its parent.
  styles.Delete(a);
  // Deleting A and moving B up to A's parent, here none, form one undo step. A single Undo
  // therefore restores both, and Redo repeats both.
  EXPECT_EQ(undoCount(), added + 1);
  EXPECT_TRUE(a->Deleted());
  // A deleted style keeps its place in the collection, so the indices of the styles after it do
  // not shift.
  EXPECT_EQ(styles.IndexOf(a), 0);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(a->NumberingListIndex(), 0);
  Model.Undo();
  EXPECT_FALSE(a->Deleted());
  EXPECT_EQ(b->Parent(), a);
  Model.Redo();
  EXPECT_TRUE(a->Deleted());
  EXPECT_EQ(b->Parent(), nullptr);
  // Adding it again undeletes it in place.
  EXPECT_EQ(styles.Add(a), 0);
  EXPECT_FALSE(a->Deleted());
}

TEST_F(TdxListsTest, CopyingAListStyleIsOneUndoStepOfTheTarget) {
  TdxDocumentModel target;
  Model.NumberingListStyles()->AddNewStyle(std::make_unique<TdxNumberingListStyle>(&Model, 1, u"Bullets"));
  TdxNumberingListStyle& source = *Model.NumberingListStyles()->GetItem(0);
  ASSERT_EQ(source.Copy(&target), 0);
  EXPECT_EQ(target.NumberingLists()->Count(), 1);
  // One step takes back both the style and the list it brought along. Two separate steps would
  // leave the list behind after this call.
  target.Undo();
  EXPECT_EQ(target.NumberingListStyles()->Count(), 0);
  EXPECT_EQ(target.NumberingLists()->Count(), 0);
  target.Redo();
  EXPECT_EQ(target.NumberingListStyles()->GetItem(0)->NumberingListIndex(), 0);
}

TEST_F(TdxListsTest, IndexCalculatorContinuesTheListOfTheSameType) {
  // Paragraph 1 lies outside lists between a bullet paragraph and a simple one, so each neighbour
  // can be found by asking for its type.
  MakeParagraphs({{1, 0}, {-1, 0}, {0, 0}});
  TdxNumberingListIndexCalculator bullets(&Model, TdxRichEditNumberingType::Bullet);
  // The bullet list is found in the paragraph before, and ContinueList then reports that there is
  // a list to go on with. For the multilevel type neither neighbour matches, so the index is -1
  // and ContinueList is false.
  EXPECT_EQ(bullets.GetListIndex(1, 1), 1);
  EXPECT_TRUE(bullets.ContinueList());
  TdxNumberingListIndexCalculator simple(&Model, TdxRichEditNumberingType::Simple);
  EXPECT_EQ(simple.GetListIndex(1, 1), 0);   // the paragraph after
  EXPECT_EQ(simple.GetListIndex(0, 0), -1);  // at the start only the paragraph after counts
  TdxNumberingListIndexCalculator multi(&Model, TdxRichEditNumberingType::MultiLevel);
  EXPECT_EQ(multi.GetListIndex(1, 2), -1);
  EXPECT_FALSE(multi.ContinueList());
  // Creates both an abstract list and a numbering list on it. Each collection held three entries,
  // so both get index 3, and the new abstract list has another identifier than its template.
  const int32_t created = multi.CreateNewList(Abstract(2));
  EXPECT_EQ(created, 3);
  EXPECT_EQ(Model.NumberingLists()->GetItem(created)->AbstractNumberingListIndex(), 3);
  EXPECT_NE(Abstract(3).GetId(), Abstract(2).GetId());
}

TEST_F(TdxListsTest, NumberTextsFormatEachLevelInItsStyle) {
  const TdxListLevelCollection& levels = Abstract(2).OwnLevels();
  EXPECT_EQ(TdxNumberingListHelper::FormatNumberText(u"%0:s.%1:s", {2, 3}, levels, false), u"2.3");
  Level(2, 0).ListLevelProperties()->SetFormat(TdxRichEditNumberingFormat::UpperRoman);
  Level(2, 1).ListLevelProperties()->SetFormat(TdxRichEditNumberingFormat::LowerLetter);
  EXPECT_EQ(TdxNumberingListHelper::FormatNumberText(u"%0:s.%1:s", {2, 3}, levels, false), u"II.c");
  // With the last argument true the levels' own formats are ignored and the numbers are written as
  // decimals, so II.c reads 2.3 again.
  EXPECT_EQ(TdxNumberingListHelper::FormatNumberText(u"%0:s.%1:s", {2, 3}, levels, true), u"2.3");
  // A third level without a counter: the first level's text.
  EXPECT_EQ(TdxNumberingListHelper::FormatNumberText(u"%0:s.%1:s.%2:s", {2, 3}, levels, false), u"II");
  // With no counters the text is empty; the pattern itself is not shown.
  EXPECT_EQ(TdxNumberingListHelper::FormatNumberText(u"%0:s", {}, levels, false), u"");
  // Printf-style specifiers from a file stay text.
  EXPECT_EQ(TdxNumberingListHelper::FormatNumberText(u"%s%n%0:s", {4}, levels, false), u"%s%nIV");
}

TEST_F(TdxListsTest, LevelFormattingWritesAreUndoableAndRefreshTheMergedValues) {
  TdxListLevel& level = Level(2, 4);
  const int32_t indent = level.LeftIndent();
  EXPECT_FALSE(level.FontBold());
  level.SetFontBold(true);
  level.SetLeftIndent(indent + 100);
  EXPECT_TRUE(level.FontBold());
  EXPECT_EQ(level.LeftIndent(), indent + 100);
  // Each setter made its own undo step, so two calls are needed. Reading the values afterwards
  // checks that the merged formatting follows an undo as well as a write.
  Model.Undo();
  Model.Undo();
  EXPECT_FALSE(level.FontBold());
  EXPECT_EQ(level.LeftIndent(), indent);
}

TEST_F(TdxListsTest, ReferringParagraphsKeepAListAndNewDocumentsHaveNoListStyles) {
  TdxNumberingList& list = *Model.NumberingLists()->GetItem(0);
  EXPECT_TRUE(list.CanRemove());
  // Added and removed calls must come in pairs: a list can be removed once no paragraph refers to
  // it.
  list.OnParagraphAdded();
  EXPECT_FALSE(list.CanRemove());
  list.OnParagraphRemoved();
  EXPECT_TRUE(list.CanRemove());
  EXPECT_EQ(Model.NumberingListStyles()->Count(), 0);
  TdxDocumentModel fresh;
  EXPECT_EQ(fresh.AbstractNumberingLists()->Count(), 0);
  EXPECT_EQ(fresh.NumberingListStyles()->Count(), 0);
}

TEST_F(TdxListsTest, LevelFontFollowsItsCharacterFormatting) {
  TdxListLevel& level = Level(1, 0);
  EXPECT_EQ(level.FontCacheIndex(), -1);  // no layout, no font cache
  auto fonts = std::make_shared<TdxTestFontCache>();
  Model.SetFontCache(fonts);
  // Read again after the cache is set, since the -1 from before must not stick. Bold likewise has
  // to give a new index, so an index held across a formatting change is out of date.
  const int32_t plain = level.FontCacheIndex();
  ASSERT_GE(plain, 0);
  EXPECT_EQ(fonts->Items(plain).Name(), u"Symbol");
  level.SetFontBold(true);
  const int32_t bold = level.FontCacheIndex();
  EXPECT_NE(bold, plain);
  EXPECT_TRUE(fonts->Items(bold).Bold());
}

TEST_F(TdxListsTest, ACalculatorWithoutAListRaisesTheListError) {
  MakeParagraphs({{2, 0}});
  // Building a calculator without a list is allowed; the error comes when counters are asked for.
  // That is why the constructor stands outside the expectation.
  TdxNumberingListCountersCalculator calculator(nullptr);
  EXPECT_THROW(calculator.CalculateCounters(*Model.MainPieceTable()->Paragraphs()->GetItem(0)),
               platform::OutOfRangeException);
}
