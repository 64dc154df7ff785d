/*
 * Checks that a new layout starts with no pages, unset visible page indices and the two note
 * counters, and how such counters number positions. A TdxCounter gives out consecutive numbers and
 * remembers which position got which, so a repeated position gets its old number back. TdxCounters
 * finds counters by name and passes Reset and ResetFrom on to them.
 */
#include <gtest/gtest.h>

#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/document/DocumentModel.h"

TEST(TdxDocumentLayout, NewLayoutHasTheTwoNoteCounters) {
  TdxDocumentModel model;
  TdxDocumentLayout layout(&model, nullptr);
  EXPECT_EQ(layout.Counters().Count(), 2);
  EXPECT_NE(layout.Counters().GetCounter(u"_counter_footnotes"), nullptr);
  EXPECT_NE(layout.Counters().GetCounter(u"_counter_endnotes"), nullptr);
  EXPECT_EQ(layout.Counters().GetCounter(u"other"), nullptr);
  EXPECT_EQ(layout.FirstVisiblePageIndex(), -1);
  EXPECT_EQ(layout.LastVisiblePageIndex(), -1);
  EXPECT_EQ(layout.Pages().Count(), 0);
  EXPECT_EQ(layout.Measurer(), nullptr);
  std::unique_ptr<TdxDocumentLayoutPosition> position = layout.CreateLayoutPosition(model.MainPart(), 5, 0);
  EXPECT_EQ(position->LogPosition(), 5);
  EXPECT_EQ(position->DocumentLayout(), &layout);
}

TEST(TdxCounter, PositionsKeepTheirNumbersAndResetFromForgetsTheRest) {
  TdxCounter counter;
  counter.Reset();
  EXPECT_EQ(counter.Increment(100), 1);
  EXPECT_EQ(counter.Increment(200), 2);
  EXPECT_EQ(counter.Increment(100), 1);
  counter.Reset();
  for (int32_t position : {10, 20, 30}) counter.Increment(position);
  // No stored position is at or after 31, so the three items stay. LastValue is 4, the next number
  // to give out rather than the last one given.
  counter.ResetFrom(31);
  EXPECT_EQ(counter.Count(), 3);
  EXPECT_EQ(counter.LastValue(), 4);
  // The bound is inclusive: 20 and 30 go, 10 stays. The cut at 15 then finds nothing more, so
  // position 40 gets number 2.
  counter.ResetFrom(20);
  EXPECT_EQ(counter.Count(), 1);
  counter.ResetFrom(15);
  EXPECT_EQ(counter.Count(), 1);
  EXPECT_EQ(counter.Increment(40), 2);
  counter.ResetFrom(0);
  EXPECT_EQ(counter.LastItem(), nullptr);
  EXPECT_EQ(counter.LastValue(), 1);
  TdxCounter empty;
  // Without a Reset first, LastValue is still 0, and ResetFrom on an empty counter does not raise
  // it to 1.
  empty.ResetFrom(5);
  EXPECT_EQ(empty.LastValue(), 0);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(TdxCounters, ResetReachesEveryCounter) {
  TdxCounters counters;
  TdxCounter* first = counters.RegisterCounter(u"a");
  TdxCounter* second = counters.RegisterCounter(u"b");
  first->Reset();
  second->Reset();
  first->Increment(1);
  second->Increment(5);
  second->Increment(9);
  counters.ResetFrom(5);
  EXPECT_EQ(first->Count(), 1);
  EXPECT_EQ(second->Count(), 0);
  counters.Reset();
  EXPECT_EQ(first->Count(), 0);
  counters.UnregisterCounter(u"a");
  counters.UnregisterCounter(u"missing");
  EXPECT_EQ(counters.Count(), 1);
  counters.Clear();
  EXPECT_EQ(counters.GetCounter(u"b"), nullptr);
}
