#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "richedit/model/boxes/ParagraphAlignmentCalculator.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/testing/LayoutTestSupport.h"

namespace {

// The break and tab kinds of the full layout, as far as alignment asks them.
class TdxTestSectionMarkBox : public TdxTextBox {
 public:
  bool IsSectionMarkBox() const override { return true; }
  bool IsVisible() const override { return false; }
};

class TdxTestTabBox : public TdxTextBox {
 public:
  bool IsTabSpaceBox() const override { return true; }
};

// A row built from a pattern: a letter is a visible text box of width 10 per letter, '_' a
// single space of minimum width 5, '=' a multi-space box of minimum width 20, '>' a tab of
// width 15, '~' a paragraph mark of width 7 and '|' a section mark.
class TdxAlignmentTest : public ::testing::Test {
 protected:
  void Build(const std::string& APattern, const TRect& ABounds = TRect{100, 0, 300, 20}) {
    Row.SetBounds(ABounds);
    for (char c : APattern) {
      TdxBox* box = nullptr;
      int32_t width = 0;
      if (c == '_' || c == '=') {
        auto* space = c == '_' ? static_cast<TdxBox*>(new TdxSingleSpaceBox()) : new TdxSpaceBoxa();
        dynamic_cast<IdxSpaceBox*>(space)->SetMinWidth(c == '_' ? 5 : 20);
        box = space;
        width = 1;  // a stale width from an earlier pass: placing uses the minimum width
      } else if (c == '>') {
        box = new TdxTestTabBox();
        width = 15;
      } else if (c == '~') {
        box = new TdxParagraphMarkBox();
        width = 7;
      } else if (c == '|') {
        box = new TdxTestSectionMarkBox();
        width = 3;
      } else {
        box = new TdxTextBox();
        width = 10;
      }
      box->SetBounds(TRect{0, 2, width, 18});
      Row.Boxes().Add(box);
    }
  }
  void Align(TdxRichEditParagraphAlignment AAlignment) {
    TdxParagraphAlignmentCalculatorBase::GetAlignmentCalculator(AAlignment).AlignRow(Row);
  }
  // Left and right edges of every box, relative to nothing.
  std::vector<std::pair<int32_t, int32_t>> Edges() const {
    std::vector<std::pair<int32_t, int32_t>> result;
    for (TdxBoxBase* box : Row.Boxes()) result.emplace_back(box->Bounds().Left, box->Bounds().Right);
    return result;
  }
  using Edges_t = std::vector<std::pair<int32_t, int32_t>>;

  TdxRow Row;
};

}  // namespace

TEST_F(TdxAlignmentTest, AnAlignmentOutsideLeftRightAndCenterJustifies) {
  using A = TdxRichEditParagraphAlignment;
  auto calculator = [](A AValue) -> const TdxParagraphAlignmentCalculatorBase& {
    return TdxParagraphAlignmentCalculatorBase::GetAlignmentCalculator(AValue);
  };
  EXPECT_NE(dynamic_cast<const TdxParagraphLeftAlignmentCalculator*>(&calculator(A::Left)), nullptr);
  EXPECT_NE(dynamic_cast<const TdxParagraphRightAlignmentCalculator*>(&calculator(A::Right)), nullptr);
  EXPECT_NE(dynamic_cast<const TdxParagraphCenterAlignmentCalculator*>(&calculator(A::Center)), nullptr);
  EXPECT_NE(dynamic_cast<const TdxParagraphJustifyAlignmentCalculator*>(&calculator(A::Justify)), nullptr);
  EXPECT_NE(dynamic_cast<const TdxParagraphJustifyAlignmentCalculator*>(&calculator(static_cast<A>(7))),
            nullptr);
  EXPECT_EQ(&calculator(A::Left), &calculator(A::Left));  // one instance serves every row
}

TEST_F(TdxAlignmentTest, LeftPlacesBoxesSideBySideAfterTheTextOffset) {
  Build("a_b~");
  Row.SetTextOffset(4);
  Align(TdxRichEditParagraphAlignment::Left);
  EXPECT_EQ(Edges(), (Edges_t{{104, 114}, {114, 119}, {119, 129}, {129, 136}}));
  EXPECT_EQ(Row.Boxes()[0]->Bounds().Top, 2);  // the vertical extent stays
  EXPECT_EQ(Row.Boxes()[0]->Bounds().Bottom, 18);
}

TEST_F(TdxAlignmentTest, RightIgnoresTheTextOffsetAndPutsTrailingMarksAtTheEdge) {
  Build("a_b_~");
  Row.SetTextOffset(40);
  Align(TdxRichEditParagraphAlignment::Right);
  EXPECT_EQ(Edges(), (Edges_t{{275, 285}, {285, 290}, {290, 300}, {300, 305}, {305, 312}}));
}

TEST_F(TdxAlignmentTest, CenterCountsHalfTheTextOffsetAndTrailingMarksFollowTheText) {
  Build("ab_~");
  Row.SetTextOffset(10);
  Align(TdxRichEditParagraphAlignment::Center);
  // (10 + 100 + 300 - 20) div 2 = 195
  EXPECT_EQ(Edges(), (Edges_t{{195, 205}, {205, 215}, {215, 220}, {220, 227}}));
}

TEST_F(TdxAlignmentTest, AnOverflowingRowIsLaidOutFromTheLeft) {
  // 25 letters are 250 units in a row of 200, as the formatter left them.
  Build("aaaaaaaaaaaaaaaaaaaaaaaaa");
  for (int32_t i = 0; i < 25; ++i) Row.Boxes()[i]->SetBounds(TRect{100 + i * 10, 2, 110 + i * 10, 18});
  Row.SetTextOffset(3);
  Align(TdxRichEditParagraphAlignment::Right);
  EXPECT_EQ(Row.Boxes()[0]->Bounds().Left, 103);
  EXPECT_EQ(Row.Boxes().Last()->Bounds().Right, 353);
}

TEST_F(TdxAlignmentTest, WithLayoutDependentTextARowThatFitsFromTheLeftIsRightAligned) {
  // Left-over positions of an earlier pass put the row beyond its right edge; placed from the
  // left the row fits, so right alignment goes on.
  Build("aaaa");
  for (int32_t i = 0; i < 4; ++i) Row.Boxes()[i]->SetBounds(TRect{290 + i * 10, 2, 300 + i * 10, 18});
  Row.SetProcessingFlags({TdxRowProcessingFlag::ProcessLayoutDependentText});
  Align(TdxRichEditParagraphAlignment::Right);
  EXPECT_EQ(Edges(), (Edges_t{{260, 270}, {270, 280}, {280, 290}, {290, 300}}));

  // Without it the row stays where the left placement put it.
  TdxRow other;
  other.SetBounds(TRect{100, 0, 300, 20});
  for (int32_t i = 0; i < 4; ++i)
    other.Boxes().Add(MakeBox<TdxTextBox>(0, i, i, TRect{290 + i * 10, 2, 300 + i * 10, 18}));
  TdxParagraphAlignmentCalculatorBase::GetAlignmentCalculator(TdxRichEditParagraphAlignment::Right)
      .AlignRow(other);
  EXPECT_EQ(other.Boxes()[0]->Bounds().Left, 100);
  EXPECT_EQ(other.Boxes()[3]->Bounds().Right, 140);
}

TEST_F(TdxAlignmentTest, JustifySpreadsTheFreeWidthInProportionToTheSpaces) {
  // Words of 10, spaces of minimum widths 10, 10 and 20 (here: '=' is 20, so two custom ones).
  Build("a_b_c=d", TRect{0, 0, 0, 20});
  dynamic_cast<IdxSpaceBox*>(Row.Boxes()[1])->SetMinWidth(10);
  dynamic_cast<IdxSpaceBox*>(Row.Boxes()[3])->SetMinWidth(10);
  // Text 40 + spaces 40 = 80; a row of 87 leaves 7 to spread: 1, 2 and 4.
  Row.Bounds().Right = 87;
  Align(TdxRichEditParagraphAlignment::Justify);
  EXPECT_EQ(Edges(), (Edges_t{{0, 10}, {10, 21}, {21, 31}, {31, 43}, {43, 53}, {53, 77}, {77, 87}}));
}

TEST_F(TdxAlignmentTest, JustifyLeftAlignsTheLastRowOfAParagraph) {
  for (const char* pattern : {"a_b~", "a_b~_"}) {
    SCOPED_TRACE(pattern);
    Row.Boxes().Clear();
    Build(pattern);
    Row.SetTextOffset(6);
    Align(TdxRichEditParagraphAlignment::Justify);
    EXPECT_EQ(Row.Boxes()[0]->Bounds().Left, 106);
    EXPECT_EQ(Row.Boxes()[1]->Bounds().Width(), 5);
    EXPECT_EQ(Row.Boxes()[2]->Bounds().Left, 121);
  }
}

TEST_F(TdxAlignmentTest, JustifyWithoutSpacesToStretchIsLeftAligned) {
  Build("abc");
  Row.SetTextOffset(2);
  Align(TdxRichEditParagraphAlignment::Justify);
  EXPECT_EQ(Edges(), (Edges_t{{102, 112}, {112, 122}, {122, 132}}));
}

TEST_F(TdxAlignmentTest, JustifyStretchesOnlyAfterTheFirstWordAfterTheLastTab) {
  // a _ > _ b _ c _ : the spaces after the tab and before "b" keep their width.
  Build("a_>_b_c__", TRect{0, 0, 100, 20});
  Align(TdxRichEditParagraphAlignment::Justify);
  // a 0-10, space 10-15, tab 15-30, space 30-35, b 35-45; then one stretchable space before c:
  // free = 100 - 45 - (5 + 10) = 40, all of it to that space.
  EXPECT_EQ(Row.Boxes()[3]->Bounds().Width(), 5);
  EXPECT_EQ(Row.Boxes()[4]->Bounds().Left, 35);
  EXPECT_EQ(Row.Boxes()[5]->Bounds().Width(), 45);
  EXPECT_EQ(Row.Boxes()[6]->Bounds().Right, 100);
  // Trailing spaces start at the right edge.
  EXPECT_EQ(Row.Boxes()[7]->Bounds().Left, 100);
  EXPECT_EQ(Row.Boxes()[8]->Bounds().Left, 105);
}

TEST_F(TdxAlignmentTest, JustifyOfVeryWideRowsNeedsNoMoreThanItsWidths) {
  // Products of a space's width and the free width pass 32 bits.
  Build("a_b_c", TRect{0, 0, 2000000000, 20});
  dynamic_cast<IdxSpaceBox*>(Row.Boxes()[1])->SetMinWidth(100000);
  dynamic_cast<IdxSpaceBox*>(Row.Boxes()[3])->SetMinWidth(300000);
  Align(TdxRichEditParagraphAlignment::Justify);
  const int64_t free = 2000000000 - 30 - 400000;
  EXPECT_EQ(Row.Boxes()[1]->Bounds().Width(), 100000 + free / 4);
  EXPECT_EQ(Row.Boxes()[4]->Bounds().Right, 2000000000);
}

TEST_F(TdxAlignmentTest, ALoneSectionMarkRunsFromTheLonePositionToTheRightEdge) {
  Build("|");
  Align(TdxRichEditParagraphAlignment::Center);
  EXPECT_EQ(Edges(), (Edges_t{{200, 300}}));
  Row.Boxes().Clear();
  Build("ab|");
  Align(TdxRichEditParagraphAlignment::Left);
  EXPECT_EQ(Row.Boxes()[2]->Bounds().Left, 120);
  EXPECT_EQ(Row.Boxes()[2]->Bounds().Right, 300);
  // Text that reaches the edge leaves the mark one unit wide.
  Row.Boxes().Clear();
  Build("aaaaaaaaaaaaaaaaaaaa|");
  Align(TdxRichEditParagraphAlignment::Left);
  EXPECT_EQ(Row.Boxes().Last()->Bounds().Left, 300);
  EXPECT_EQ(Row.Boxes().Last()->Bounds().Width(), 1);
}

TEST_F(TdxAlignmentTest, TheNumberingListBoxEndsWhereTheFirstBoxBegins) {
  Build("ab");
  Row.SetTextOffset(30);
  auto* number = MakeBox<TdxTextBox>(0, 0, 0, TRect{0, 1, 25, 19});
  Row.SetNumberingListBox(number);
  Align(TdxRichEditParagraphAlignment::Left);
  EXPECT_EQ(number->Bounds(), (TRect{105, 1, 130, 19}));
}

TEST_F(TdxAlignmentTest, ARowSplitByFloatingObjectsIsAlignedRangeByRange) {
  Build("ab_cd");
  Row.BoxRanges().Add(std::make_unique<TdxRowBoxRange>(0, 1, TRect{100, 0, 150, 20}));
  Row.BoxRanges().Add(std::make_unique<TdxRowBoxRange>(2, 4, TRect{200, 0, 300, 20}));
  Align(TdxRichEditParagraphAlignment::Right);
  EXPECT_EQ(Edges(), (Edges_t{{130, 140}, {140, 150}, {275, 280}, {280, 290}, {290, 300}}));
}

// Random rows of words and spaces that fit their bounds: justified, the boxes follow one another
// without gaps, every space keeps at least its minimum width, spaces of equal minimum width
// differ by at most one unit, and the last word ends exactly at the right edge.
TEST(TdxParagraphJustifyAlignmentCalculator, RandomRowsFillTheirWidthExactly) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TdxRow row;
    int32_t total = 0;
    const int32_t words = 2 + static_cast<int32_t>(random() % 12);
    for (int32_t w = 0; w < words; ++w) {
      if (w > 0) {
        auto* space = new TdxSingleSpaceBox();
        space->SetMinWidth(random() % 2 ? 6 : 1 + static_cast<int32_t>(random() % 30));
        total += space->MinWidth();
        row.Boxes().Add(space);
      }
      const int32_t width = 1 + static_cast<int32_t>(random() % 50);
      row.Boxes().Add(MakeBox<TdxTextBox>(0, w, w, TRect{0, 0, width, 10}));
      total += width;
    }
    const int32_t left = static_cast<int32_t>(random() % 100) - 50;
    row.SetBounds(TRect{left, 0, left + total + static_cast<int32_t>(random() % 500), 10});
    TdxParagraphAlignmentCalculatorBase::GetAlignmentCalculator(TdxRichEditParagraphAlignment::Justify)
        .AlignRow(row);
    const TdxBoxCollection& boxes = row.Boxes();
    EXPECT_EQ(boxes[0]->Bounds().Left, left);
    EXPECT_EQ(boxes.Last()->Bounds().Right, row.Bounds().Right);
    int32_t sixMin = INT32_MAX;
    int32_t sixMax = INT32_MIN;
    for (int32_t i = 0; i < boxes.Count(); ++i) {
      if (i > 0) {
        ASSERT_EQ(boxes[i]->Bounds().Left, boxes[i - 1]->Bounds().Right) << i;
      }
      if (auto* space = dynamic_cast<TdxSingleSpaceBox*>(boxes[i])) {
        ASSERT_GE(space->Bounds().Width(), space->MinWidth()) << i;
        if (space->MinWidth() == 6) {
          sixMin = std::min(sixMin, space->Bounds().Width());
          sixMax = std::max(sixMax, space->Bounds().Width());
        }
      }
    }
    if (sixMin <= sixMax) {
      EXPECT_LE(sixMax - sixMin, 1);
    }
  }
}
