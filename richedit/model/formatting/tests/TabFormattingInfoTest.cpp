/*
 * Checks the tab stop list on its own and then inside a document model. The list tests cover
 * adding, which keeps one stop per position in ascending order, and the pair of operations that
 * lay own stops over inherited ones and reduce a full list to its differences from a parent. They
 * also cover lookup and equality. The last two tests set stops on styles, where each real change
 * is an undo step and a child style's stops are resolved over its parent's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/formatting/tests/TabStopTestSupport.h"

namespace {

using Align = TdxRichEditTabAlignmentType;

TdxTabFormattingInfo Tabs(const std::vector<TdxTabInfo>& AStops) { return TdxTabFormattingInfo(AStops); }

TEST(TdxTabFormattingInfo, AddKeepsOneSortedStopPerPosition) {
  TdxTabFormattingInfo tabs;
  tabs.Add(Stop(720));
  tabs.Add(Stop(360));
  tabs.Add(Stop(1440));
  // Adding a second stop at 720 replaces the left-aligned one, so four calls leave three stops and
  // the valid indexes are 0 to 2.
  tabs.Add(Stop(720, Align::Center));
  ASSERT_EQ(tabs.Count(), 3);
  EXPECT_EQ(tabs.GetItem(0).Position(), 360);
  EXPECT_EQ(tabs.GetItem(1).Position(), 720);
  EXPECT_EQ(tabs.GetItem(1).Alignment(), Align::Center);
  EXPECT_EQ(tabs.GetItem(2).Position(), 1440);
  EXPECT_THROW(tabs.GetItem(3), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(tabs.GetItem(-1), platform::ArgumentOutOfRangeException);
}

// Returns the positions in list order without sorting them, so comparing the result checks the
// order as well as the content.
std::vector<int32_t> Positions(const TdxTabFormattingInfo& ATabs) {
  std::vector<int32_t> result;
  for (const TdxTabInfo& tab : ATabs.List()) result.push_back(tab.Position());
  return result;
}

// Stops given in ascending order are appended without a sort; any list not known to ascend (made
// from an unsorted list, copied from one, or changed in place) is still sorted when added to.
TEST(TdxTabFormattingInfo, AddAfterEveryKindOfChangeKeepsTheStopsSorted) {
  TdxTabFormattingInfo ascending;
  for (int32_t i = 1; i <= 1000; ++i) ascending.Add(Stop(i * 10));
  // The stop at 5 goes in front of all the others and moves 500, the fiftieth stop, from index 49
  // to 50. The next call then replaces it there.
  ascending.Add(Stop(5));
  ascending.Add(Stop(500, Align::Right));
  ASSERT_EQ(ascending.Count(), 1001);
  EXPECT_EQ(ascending.GetItem(0).Position(), 5);
  EXPECT_EQ(ascending.GetItem(50).Position(), 500);
  EXPECT_EQ(ascending.GetItem(50).Alignment(), Align::Right);

  // 2000 lies above both stops, so an append that looked only at the last stop would leave 1440
  // ahead of 360.
  TdxTabFormattingInfo unsorted = Tabs({Stop(1440), Stop(360)});
  unsorted.Add(Stop(2000));
  EXPECT_EQ(Positions(unsorted), (std::vector<int32_t>{360, 1440, 2000}));

  TdxTabFormattingInfo copied;
  copied.CopyFrom(Tabs({Stop(900), Stop(100)}));
  copied.Add(Stop(1000));
  EXPECT_EQ(Positions(copied), (std::vector<int32_t>{100, 900, 1000}));

  TdxTabFormattingInfo changed = Tabs({Stop(100), Stop(200)});
  changed.Add(Stop(300));
  // This puts 50 where 300 was, after 200. The 400 added next is larger than everything in the
  // list, so it gives no hint by itself that the order was broken.
  changed.SetItem(2, Stop(50));
  changed.Add(Stop(400));
  EXPECT_EQ(Positions(changed), (std::vector<int32_t>{50, 100, 200, 400}));
  changed.Add(Stop(400, Align::Center));  // the same position replaces the stop there
  EXPECT_EQ(changed.Count(), 4);
  EXPECT_EQ(changed.GetItem(3).Alignment(), Align::Center);
}

// A reader's stops that repeat the last position (a file's positions cut to the largest one), fall
// back between stops or come in descending order: one stop per position, ascending, the last one
// given for a position kept.
TEST(TdxTabFormattingInfo, RepeatedAndFallingPositionsKeepOneSortedStopEach) {
  TdxTabFormattingInfo repeated;
  for (int32_t i = 1; i <= 100; ++i) repeated.Add(Stop(i * 10));
  // The hundredth stop is already at 1000, so these calls replace it a thousand times and the
  // count stays at 100. The last i is 999, which is odd, so the alignment left is Right.
  for (int32_t i = 0; i < 1000; ++i) repeated.Add(Stop(1000, i % 2 ? Align::Right : Align::Center));
  ASSERT_EQ(repeated.Count(), 100);
  EXPECT_EQ(repeated.GetItem(99).Position(), 1000);
  EXPECT_EQ(repeated.GetItem(99).Alignment(), Align::Right);
  // After the long run of repeats, 15 must still find its place between 10 and 20, 20 must be
  // replaced and 1005 must go to the end: 100 stops plus two new ones.
  repeated.Add(Stop(15));
  repeated.Add(Stop(20, Align::Decimal));
  repeated.Add(Stop(1005));
  ASSERT_EQ(repeated.Count(), 102);
  EXPECT_EQ(repeated.GetItem(0).Position(), 10);
  EXPECT_EQ(repeated.GetItem(1).Position(), 15);
  EXPECT_EQ(repeated.GetItem(2).Alignment(), Align::Decimal);
  EXPECT_EQ(repeated.GetItem(101).Position(), 1005);

  TdxTabFormattingInfo descending;
  for (int32_t i = 50; i >= 1; --i) descending.Add(Stop(i * 7));
  descending.Add(Stop(7, Align::Right));
  std::vector<int32_t> expected;
  for (int32_t i = 1; i <= 50; ++i) expected.push_back(i * 7);
  EXPECT_EQ(Positions(descending), expected);
  EXPECT_EQ(descending.GetItem(0).Alignment(), Align::Right);
}

TEST(TdxTabFormattingInfo, MergeAppliesOwnStopsOverInheritedOnes) {
  struct Case {
    const char* Name;
    std::vector<TdxTabInfo> Own, Inherited, Expected;
  };
  // A deleted stop acts only as a mask: an own one cancels the inherited stop at its position, and
  // none is carried into the result.
  const Case cases[] = {
      {"own deleted stop removes the inherited one",
       {Deleted(720)},
       {Stop(720), Stop(1440, Align::Right)},
       {Stop(1440, Align::Right)}},
      {"own stop replaces the inherited one",
       {Stop(720, Align::Center)},
       {Stop(720)},
       {Stop(720, Align::Center)}},
      {"inherited deleted stops never appear", {}, {Deleted(1440)}, {}},
      {"stops of both sorted together",
       {Stop(1080)},
       {Stop(360), Stop(2000)},
       {Stop(360), Stop(1080), Stop(2000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TdxTabFormattingInfo> merged =
        TdxTabFormattingInfo::Merge(Tabs(c.Own), Tabs(c.Inherited));
    // Equals leaves the default flag out, so the stops are also compared directly.
    EXPECT_TRUE(merged->Equals(Tabs(c.Expected)));
    EXPECT_EQ(merged->List(), c.Expected);
  }
}

TEST(TdxTabFormattingInfo, NormalizeTabsKeepsWhatDiffersFromTheParent) {
  // 360 is the same in both lists and drops out, the parent's 720 is missing from the full list
  // and becomes a deleted stop, and 1440 is new and stays.
  std::unique_ptr<TdxTabFormattingInfo> own = TdxTabFormattingInfo::NormalizeTabs(
      Tabs({Stop(360), Stop(1440, Align::Right)}), Tabs({Stop(360), Stop(720)}));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->List(), (std::vector<TdxTabInfo>{Deleted(720), Stop(1440, Align::Right)}));
  // With no parent stops the result is null, not a copy of the list, so a caller has to test the
  // pointer before using it.
  EXPECT_EQ(TdxTabFormattingInfo::NormalizeTabs(Tabs({Stop(360)}), Tabs({})), nullptr);

  // Merging the normalised stops back over the parent gives the full list again.
  const TdxTabFormattingInfo full = Tabs({Stop(100), Stop(720, Align::Decimal), Stop(3000)});
  const TdxTabFormattingInfo parent = Tabs({Stop(100), Stop(720), Stop(1500), Stop(4000)});
  // The parent's 720 has another alignment, so the decimal one must survive as an own stop, and
  // 1500 and 4000 need deleted entries. Otherwise the merge would bring the parent's versions
  // back.
  std::unique_ptr<TdxTabFormattingInfo> reduced = TdxTabFormattingInfo::NormalizeTabs(full, parent);
  EXPECT_TRUE(TdxTabFormattingInfo::Merge(*reduced, parent)->Equals(full));
}

TEST(TdxTabFormattingInfo, FindNextTabAndEquality) {
  const TdxTabFormattingInfo tabs = Tabs({Stop(360), Stop(720), Stop(1080)});
  // The search is strict: from 720 it passes over the stop at 720 itself and gives 1080. With
  // nothing further right the optional is empty.
  ASSERT_TRUE(tabs.FindNextTab(720).has_value());
  EXPECT_EQ(tabs.FindNextTab(720)->Position(), 1080);
  EXPECT_FALSE(Tabs({Stop(360)}).FindNextTab(720).has_value());
  // The default flag takes no part in equality, but the list's own matching sees it.
  const TdxTabFormattingInfo defaults = Tabs({TdxTabInfo::CreateDefault(360)});
  EXPECT_TRUE(defaults.Equals(Tabs({Stop(360)})));
  // Lists that compare equal must hash alike, so the hash has to leave out the default flag too.
  EXPECT_EQ(defaults.GetHashCode(), Tabs({Stop(360)}).GetHashCode());
  EXPECT_FALSE(defaults.Contains(Stop(360)));
  EXPECT_TRUE(defaults.Contains(TdxTabInfo::CreateDefault(360)));
}

TEST(TdxTabProperties, SetTabsIsUndoableAndEmptyOverEmptyRecordsNothing) {
  TdxDocumentModel model(96, 96);
  TdxParagraphStyle* normal = model.ParagraphStyles()->DefaultItem();
  TdxTabProperties& tabs = *normal->Tabs();
  const int32_t undoCount = model.History()->CurrentIndex();
  tabs.SetTabs(TdxTabFormattingInfo());
  EXPECT_EQ(model.History()->CurrentIndex(), undoCount);
  EXPECT_EQ(tabs.Index(), 0);

  tabs.SetTabs(Tabs({Stop(720)}));
  EXPECT_NE(tabs.Index(), 0);
  tabs.SetItem(0, Stop(900, Align::Right));
  EXPECT_EQ(tabs.GetItem(0).Position(), 900);
  tabs.SetItem(0, Stop(900, Align::Right));  // the same stop records nothing
  // Two steps are recorded: setting the list and moving its stop to 900. The two undos below take
  // them back in reverse order, first to 720 and then to no stops.
  EXPECT_EQ(model.History()->CurrentIndex(), undoCount + 2);
  model.Undo();
  EXPECT_EQ(tabs.GetItem(0).Position(), 720);
  model.Undo();
  EXPECT_EQ(tabs.Info().Count(), 0);
}

TEST(TdxTabProperties, StyleTabsMergeAlongTheParentChain) {
  TdxDocumentModel model(96, 96);
  TdxParagraphStyle* normal = model.ParagraphStyles()->DefaultItem();
  normal->Tabs()->SetTabs(Tabs({Stop(720), Stop(1440)}));
  auto child = std::make_unique<TdxParagraphStyle>(&model, u"Child", normal);
  // The pointer is taken first because child gives up the style when it is moved into the
  // collection.
  TdxParagraphStyle* raw = child.get();
  model.ParagraphStyles()->Add(std::move(child));
  EXPECT_EQ(raw->GetTabs()->Count(), 2);
  raw->Tabs()->SetTabs(Tabs({Deleted(720), Stop(2000)}));
  // The parent's 720 is masked, its 1440 comes through and 2000 is the child's own.
  EXPECT_EQ(raw->GetTabs()->List(), (std::vector<TdxTabInfo>{Stop(1440), Stop(2000)}));
  // A new model already holds one paragraph, and with no stops of its own it shows those of the
  // default style.
  EXPECT_EQ(model.MainPieceTable()->Paragraphs()->GetItem(0)->GetTabs()->Count(), 2);
}

}  // namespace
