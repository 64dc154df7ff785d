/*
 * Checks the value types of the spreadsheet model one by one: area lists, simple vectors, the
 * default palette and the token dimension. Lists are filled from text and vectors from variants,
 * then read back through lookups that give an index, with -1 for no match. The tests stand alone
 * except for the mask matcher, which is shared by the whole binary and so has to be put back after
 * use.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

using platform::Variant;

TEST(TdxSpreadSheetAreaList, TextFormSkipsPiecesThatAreNoReferences) {
  TdxSpreadSheetAreaList list;
  int32_t changes = 0;
  list.OnChange = [&](TdxSpreadSheetAreaList&) { ++changes; };
  list.AssignFromString(u"A1:B2;nonsense;C3;;$D$4:$E$5");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0), (TRect{0, 0, 1, 1}));
  // A rectangle is left, top, right, bottom, counted from 0, so the lone cell C3 becomes 2, 2, 2,
  // 2.
  EXPECT_EQ(list.Items(1), (TRect{2, 2, 2, 2}));
  EXPECT_EQ(list.ToString(), u"A1:B2;C3;D4:E5");
  // Three areas were added, yet the list reports one change for the whole text.
  EXPECT_EQ(changes, 1);
  EXPECT_THROW(list.Items(3), platform::ArgumentOutOfRangeException);
}

TEST(TdxSpreadSheetAreaList, BoundingRectContainsAndIntersects) {
  TdxSpreadSheetAreaList list;
  EXPECT_EQ(list.BoundingRect(), (TRect{0, 0, 0, 0}));
  list.AssignFromString(u"B2:C3;E1:E1");
  // B2:C3 is 1, 1, 2, 2 and E1 is 4, 0, 4, 0; the union takes the smallest left and top and the
  // largest right and bottom.
  EXPECT_EQ(list.BoundingRect(), (TRect{1, 0, 4, 2}));
  list.AssignFromString(u"A1:A10;C1:C10");
  EXPECT_EQ(list.BoundingRect(), (TRect{0, 0, 2, 9}));
  // Contains takes the row first, unlike the rectangles: 9, 2 is C10, and 0, 1 is B1 in the gap.
  EXPECT_TRUE(list.Contains(9, 2));
  EXPECT_FALSE(list.Contains(0, 1));
  EXPECT_TRUE(list.Intersects(TRect{1, 5, 2, 5}));
  EXPECT_FALSE(list.Intersects(TRect{1, 0, 1, 20}));
}

TEST(TdxSpreadSheetAreaList, EqualsNeedsTheSameOrder) {
  TdxSpreadSheetAreaList a, b;
  a.AssignFromString(u"A1;B2");
  b.AssignFromString(u"B2;A1");
  EXPECT_FALSE(a.Equals(b));
  auto clone = a.Clone();
  EXPECT_TRUE(a.Equals(*clone));
}

TEST(TdxSpreadSheetSimpleVector, ItemIndexIgnoresCaseAndBlanksMatchZeroAndEmptyText) {
  TdxSpreadSheetSimpleVector vector;
  vector.Add(Variant(u"Apple"));
  vector.Add(Variant());
  vector.Add(Variant(false));
  vector.Add(Variant(0.0));
  EXPECT_EQ(vector.GetItemIndex(Variant(u"APPLE"), false), 0);
  // The blank at 1 matches before the real zero at 3 is reached.
  EXPECT_EQ(vector.GetItemIndex(Variant(0.0), false), 1);
  EXPECT_EQ(vector.GetItemIndex(Variant(u""), false), 1);
  EXPECT_EQ(vector.GetItemIndex(Variant(u"pear"), false), -1);
  EXPECT_EQ(vector.GetFirstZeroValueIndex(), 3) << "FALSE is skipped";
  EXPECT_THROW(vector.GetItem(4), platform::ArgumentOutOfRangeException);
}

TEST(TdxSpreadSheetSimpleVector, MaskSearchUsesTheInstalledMatcher) {
  TdxSpreadSheetSimpleVector vector;
  vector.Add(Variant(u"carrot"));
  vector.Add(Variant(u"cabbage"));
  // The formula engine, which other tests of this binary install, brings a matcher of its own.
  TdxSpreadSheetVector::TMaskMatcher installed = TdxSpreadSheetVector::SetMaskMatcher(nullptr);
  EXPECT_EQ(vector.GetItemIndex(Variant(u"cab*"), true), -1) << "no matcher, no match";
  TdxSpreadSheetVector::SetMaskMatcher([](const String& APattern, const String& AText) {
    const String prefix = APattern.substr(0, APattern.find(u'*'));
    return AText.rfind(prefix, 0) == 0 ? 1 : 0;
  });
  EXPECT_EQ(vector.GetItemIndex(Variant(u"cab*"), true), 1);
  // Put back what was installed, or later tests would search with this prefix matcher.
  TdxSpreadSheetVector::SetMaskMatcher(installed);
}

TEST(TdxSpreadSheetDefaultPalette, FirstEntryWinsForRepeatedColours) {
  // 000080 (navy, as TColor 0x800000) stands at 10 and 24.
  EXPECT_EQ(GetDefaultPaletteColorIndex(0x800000), 10);
  EXPECT_EQ(GetDefaultPaletteColorIndex(0x0000FF), 2) << "red";
  EXPECT_EQ(GetDefaultPaletteColorIndex(0x123456), -1);
  EXPECT_EQ(dxSpreadSheetDefaultPalette[55], 0x333333);
}

TEST(TdxSpreadSheetFormulaTokenDimension, CountAndEquality) {
  TdxSpreadSheetFormulaTokenDimension a, b;
  a.SetDimension(3, 4);
  b.SetDimension(3, 4);
  EXPECT_EQ(a.Count(), 12);
  EXPECT_TRUE(a == b);
  b.SetDimension(4, 3);
  EXPECT_FALSE(a == b);
}
