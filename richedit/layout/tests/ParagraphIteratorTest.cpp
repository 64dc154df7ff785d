/*
 * Checks walking a paragraph by character and by box, and measuring the width of laid-out rows.
 * The iterator tests share a paragraph of three two-letter runs and its mark, with a filter that
 * hides chosen runs by index. The character tests watch the result of each step and the position
 * it leads to; the box test adds hand-made boxes, so that the box index can be followed along with
 * run and offset. The width test needs no document, only rows of boxes with given widths.
 */
#include <gtest/gtest.h>

#include <set>

#include "richedit/layout/MaxWidthCalculator.h"
#include "richedit/layout/ParagraphIterator.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

// Hides the runs it is told to.
class TdxRunSetTextFilter : public TdxEmptyTextFilter {
 public:
  TdxRunSetTextFilter(TdxSimplePieceTable* APieceTable, std::set<int32_t> AHidden)
      : TdxEmptyTextFilter(APieceTable), FHidden(std::move(AHidden)) {}
  bool IsRunVisible(int32_t ARunIndex) const override { return !FHidden.count(ARunIndex); }

 private:
  std::set<int32_t> FHidden;
};

class TdxParagraphIteratorTest : public TdxLayoutFixture {
 protected:
  void SetUp() override {
    TdxLayoutFixture::SetUp();
    InsertRuns({u"ab", u"cd", u"ef"});
    // The tests below name runs by index: 0 is "ab", 1 is "cd", 2 is "ef" and 3 the mark. A fatal
    // failure here keeps the test body from running on other indexes.
    ASSERT_EQ(Main().Runs()->Count(), 4);  // three text runs and the paragraph mark
  }
  // The iterator receives a bare pointer to the filter, so the fixture owns the filter and keeps
  // it until the test ends. A second call replaces it; finish with the earlier iterator before
  // that.
  TdxParagraphCharacterIterator Iterate(std::set<int32_t> AHidden) {
    Filter = std::make_unique<TdxRunSetTextFilter>(&Main(), std::move(AHidden));
    return TdxParagraphCharacterIterator(Paragraph(0), &Main(), Filter.get());
  }
  std::unique_ptr<TdxRunSetTextFilter> Filter;
};

TEST_F(TdxParagraphIteratorTest, HiddenRunsArePassedOver) {
  TdxParagraphCharacterIterator iterator = Iterate({1});
  EXPECT_EQ(iterator.CurrentChar(), u'a');
  EXPECT_EQ(iterator.Next(), TdxParagraphIteratorResult::Success);
  EXPECT_EQ(iterator.CurrentChar(), u'b');
  EXPECT_EQ(iterator.Next(), TdxParagraphIteratorResult::RunFinished);  // "cd" is hidden
  EXPECT_EQ(iterator.RunIndex(), 2);
  EXPECT_EQ(iterator.CurrentChar(), u'e');
  // At offset 0 the previous position is the last character of the previous visible run.
  EXPECT_EQ(iterator.GetPreviousPosition(), TdxFormatterPosition(0, 1, 0));
  EXPECT_EQ(iterator.Next(), TdxParagraphIteratorResult::Success);
  EXPECT_EQ(iterator.GetPreviousPosition(), TdxFormatterPosition(2, 0, 0));
  // The last character before the end run, and the end itself, answer Finished.
  EXPECT_EQ(iterator.Next(), TdxParagraphIteratorResult::Finished);
  EXPECT_TRUE(iterator.IsEnd());
  EXPECT_TRUE(iterator.IsParagraphMarkRun());
  EXPECT_EQ(iterator.CurrentChar(), u'\r');
  EXPECT_EQ(iterator.Next(), TdxParagraphIteratorResult::Finished);
}

// The iterator has to skip hidden runs on construction already: no Next is called before the
// position is read.
TEST_F(TdxParagraphIteratorTest, AParagraphWhoseFirstRunsAreHiddenStartsAtTheFirstVisibleRun) {
  TdxParagraphCharacterIterator iterator = Iterate({0, 1});
  EXPECT_EQ(iterator.RunIndex(), 2);
  EXPECT_EQ(iterator.Offset(), 0);
  EXPECT_EQ(iterator.CurrentChar(), u'e');
  EXPECT_FALSE(iterator.IsInlinePictureRun());
  EXPECT_FALSE(iterator.IsFloatingObjectAnchorRun());
  EXPECT_FALSE(iterator.IsParagraphFrame());
}

TEST_F(TdxParagraphIteratorTest, BoxIteratorFollowsTheBoxOfTheCurrentCharacter) {
  TdxSimpleParagraphBoxCollection& boxes = Paragraph(0)->BoxCollection();
  // Run, first offset and last offset of a box, both ends included. Run 2 is split into two boxes,
  // "e" and "f", so that the box can change while the run does not. The order must follow the
  // text, since the expected box indexes are places in this list.
  const int32_t spans[][3] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {2, 1, 1}, {3, 0, 0}};
  for (const auto& span : spans) {
    auto* box = new TdxTextBox();
    box->SetStartPos(TdxFormatterPosition(span[0], span[1], 0));
    box->SetEndPos(TdxFormatterPosition(span[0], span[2], 0));
    boxes.Add(box);
  }
  Filter = std::make_unique<TdxRunSetTextFilter>(&Main(), std::set<int32_t>{});
  TdxParagraphBoxIterator iterator(Paragraph(0), &Main(), Filter.get());
  EXPECT_EQ(iterator.CurrentBox(), boxes.GetItem(0));
  iterator.Next();
  // Offset 1 is still within the first box, which covers offsets 0 to 1.
  EXPECT_EQ(iterator.BoxIndex(), 0);
  iterator.Next();  // into run 1
  EXPECT_EQ(iterator.BoxIndex(), 1);
  iterator.Next();
  iterator.Next();  // run 2, offset 0
  EXPECT_EQ(iterator.BoxIndex(), 2);
  iterator.Next();  // offset 1 lies after the box's end
  EXPECT_EQ(iterator.BoxIndex(), 3);
  EXPECT_EQ(iterator.GetCurrentPosition().BoxIndex, 3);
  EXPECT_EQ(iterator.GetPreviousOffsetPosition(), TdxFormatterPosition(2, 0, 2));
  // Checked on its own as well, so that the box index is covered whether or not comparing
  // positions takes it into account.
  EXPECT_EQ(iterator.GetPreviousOffsetPosition().BoxIndex, 2);
  iterator.NextBox();
  EXPECT_EQ(iterator.BoxIndex(), 4);
  EXPECT_EQ(iterator.RunIndex(), 3);
  iterator.NextBox();  // the last box stays
  EXPECT_EQ(iterator.BoxIndex(), 4);
  // From the mark in run 3 this leads back to the last character of run 2, the "f" at offset 1,
  // which belongs to box 3 and not to box 2 where that run begins.
  EXPECT_EQ(iterator.GetPreviousVisibleRunPosition().BoxIndex, 3);
}

TEST(TdxMaxWidthCalculator, RowsMeasureToTheirLastVisibleBox) {
  TdxRowCollection rows;
  // Places the boxes side by side from x 0, so a box's right edge is the sum of the widths up to
  // and including it.
  const auto addRow = [&](std::initializer_list<std::pair<TdxBox*, int32_t>> ABoxes) {
    auto* row = new TdxRow();
    int32_t x = 0;
    for (auto [box, width] : ABoxes) {
      box->SetBounds(TRect{x, 0, x + width, 10});
      x += width;
      row->Boxes().Add(box);
    }
    rows.Add(row);
  };
  addRow({{new TdxTextBox(), 100}, {new TdxLineBreakBox(), 10}});
  // Right edges are 80 for the text, 130 for the spaces and 140 for the mark. This row decides the
  // maximum width with 130, but by its text alone it falls behind the 100 of the row before.
  addRow({{new TdxTextBox(), 80}, {new TdxSpaceBoxa(), 50}, {new TdxParagraphMarkBox(), 10}});
  addRow({{new TdxParagraphMarkBox(), 10}});  // only a break: skipped
  TdxMaxWidthCalculator calculator;
  EXPECT_EQ(calculator.GetMaxWidth(rows), 130);  // to the right edge of the spaces before the mark
  EXPECT_EQ(calculator.GetMaxRight(rows), 100);  // spaces do not count
  EXPECT_EQ(calculator.GetLastNonLineBreakBox(*rows[2]), nullptr);
  TdxPageAreaCollection areas;
  // With nothing to measure the answer is INT32_MIN, not 0, so a caller must test for it before
  // calculating with the width.
  EXPECT_EQ(calculator.GetMaxWidth(areas), INT32_MIN);
}

}  // namespace
