/*
 * Exercises the boxes that a page places beside or inside its text: floating objects, paragraph
 * frames, tabs, numbering and line number boxes. The floating object tests share a small struct
 * that builds a document, an anchor run and a box tied to that run, because the box takes its
 * margins and vertical alignment from the anchor it finds through its piece table and start
 * position. The remaining tests build their boxes directly and check geometry, removal by
 * paragraph range, the text held by a box, and reference counts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/FloatingObjectTestSupport.h"

namespace {

// The floating object box of an anchor at position 2 of "abcd", its bounds at ABounds.
struct TPageBoxesFloating {
  // Declared before the anchor and the box, so it is destroyed after them; Anchor is a borrowed
  // pointer to a run of this model.
  TdxDocumentModel Model;
  TdxFloatingObjectAnchorRun* Anchor = nullptr;
  TdxFloatingObjectBox Box;
  explicit TPageBoxesFloating(const TRect& ABounds) {
    FloatingMainOf(Model)->InsertText(0, u"abcd");
    Anchor = FloatingMainOf(Model)->InsertFloatingObjectAnchor(2);
    Box.SetPieceTable(FloatingMainOf(Model));
    // The run index is read from the anchor after the insertion, since inserting at position 2
    // splits the text "abcd" around the new run.
    Box.SetStartPos(TdxFormatterPosition(Anchor->GetRunIndex(), 0, 0));
    Box.SetBounds(ABounds);
    Box.SetExtendedBounds(ABounds);
    Box.SetContentBounds(ABounds);
    Box.SetActualSizeBounds(ABounds);
  }
};

}  // namespace

TEST(TdxPageLayoutBoxes, RotationsAboutTheCentreAndNoneForWholeTurns) {
  const TRect bounds{10, 20, 31, 41};  // centre (20, 30): halves rounded toward the top-left
  for (float angle : {0.0f, 360.0f, -720.0f})
    EXPECT_FALSE(CreateRotationTransform(bounds, angle).has_value()) << angle;
  const std::optional<TdxGraphicsMatrix> quarter = CreateRotationTransform(bounds, 90);
  ASSERT_TRUE(quarter.has_value());
  EXPECT_EQ(TransformPoint(*quarter, TPoint{20, 30}), (TPoint{20, 30}));
  EXPECT_EQ(TransformPoint(*quarter, TPoint{30, 30}),
            (TPoint{20, 40}));  // right of the centre turns below it
  const std::optional<TdxGraphicsMatrix> back = CreateRotationTransform(bounds, -90);
  // Turning by 90 and then by -90 must return exactly to (13, 27), so neither matrix may lose a
  // unit to rounding.
  EXPECT_EQ(TransformPoint(*back, TransformPoint(*quarter, TPoint{13, 27})), (TPoint{13, 27}));
}

TEST(TdxPageLayoutBoxes, TextBoxContentBoundsKeepAMinimumSize) {
  TPageBoxesFloating floating(TRect{0, 0, 100, 50});
  EXPECT_EQ(floating.Box.GetTextBoxContentBounds(), (TRect{0, 0, 100, 50}));  // a picture: the content bounds
  auto textBox = std::make_unique<TdxTextBoxContentType>(&floating.Model);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(floating.Anchor, std::move(textBox));
  TdxTextBoxProperties& margins = *content->TextBoxProperties();
  // The anchor takes ownership of the content here. The margins reference taken above stays usable
  // because the content object itself does not move, only the pointer to it.
  floating.Anchor->SetContent(std::move(content));
  margins.SetLeftMargin(100000);
  margins.SetRightMargin(100000);
  margins.SetTopMargin(100000);
  margins.SetBottomMargin(100000);
  // The margins together far exceed the 100 by 50 box, so plain subtraction would give a negative
  // size. The result is held at 4 wide and 1 high instead.
  const TRect inner = floating.Box.GetTextBoxContentBounds();
  EXPECT_EQ(inner.Width(), 4);
  EXPECT_EQ(inner.Height(), 1);
}

// A box whose edges lie at the ends of the range (a frame of a hostile border) keeps its inner
// rectangle in the range: its size, past 32 bits, is taken in 64.
TEST(TdxPageLayoutBoxes, TextBoxContentBoundsOfABoxAcrossTheRangeStayInIt) {
  const TRect wide{INT_MIN + 10, INT_MIN + 20, INT_MAX - 10, INT_MAX - 20};
  TPageBoxesFloating floating(wide);
  auto textBox = std::make_unique<TdxTextBoxContentType>(&floating.Model);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(floating.Anchor, std::move(textBox));
  TdxTextBoxProperties& margins = *content->TextBoxProperties();
  floating.Anchor->SetContent(std::move(content));
  margins.SetLeftMargin(0);
  margins.SetRightMargin(0);
  margins.SetTopMargin(0);
  margins.SetBottomMargin(0);
  // With zero margins the inner rectangle must equal the bounds. The width here is 20 less than
  // the whole 32-bit span, so a size kept in int32_t would wrap and shift an edge.
  EXPECT_EQ(floating.Box.GetTextBoxContentBounds(), wide);
}

TEST(TdxPageLayoutBoxes, FloatingObjectsPlacedByAlignmentStayWhenTheColumnMoves) {
  TPageBoxesFloating floating(TRect{0, 100, 50, 150});
  floating.Box.MoveVertically(10);
  EXPECT_EQ(floating.Box.Bounds().Top, 110);
  EXPECT_EQ(floating.Box.ExtendedBounds().Top, 110);
  // From here the vertical place follows from the alignment, so moving by 10 leaves the top at
  // 110.
  floating.Anchor->FloatingObjectProperties()->SetVerticalPositionAlignment(
      TdxRichEditShapeVerticalAlignment::Top);
  floating.Box.MoveVertically(10);
  EXPECT_EQ(floating.Box.Bounds().Top, 110);
  // SetY gives an absolute top and works in spite of the alignment. The height of 50 is kept, so
  // the bottom becomes 350.
  floating.Box.SetY(300);
  EXPECT_EQ(floating.Box.ExtendedBounds(), (TRect{0, 300, 50, 350}));
}

TEST(TdxPageLayoutBoxes, ClearingInvalidatedFramesTakesOnlyTheirParagraphs) {
  TdxDocumentModel model;
  auto* pieces = FloatingMainOf(model);
  struct {
    int32_t From, To;
    std::vector<int32_t> Left;
  } cases[] = {{5, 7, {2, 9}}, {5, INT32_MAX, {2}}, {10, 12, {2, 6, 9}}, {6, 6, {2, 9}}, {0, 1, {2, 6, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.From);
    TdxParagraphFrameBoxCollection frames;
    for (int32_t paragraph : {2, 6, 9}) frames.Add(std::make_unique<TdxParagraphFrameBox>(pieces, paragraph));
    // CreateFrameBox returns a raw pointer that the caller must free, hence the unique_ptr around
    // it.
    EXPECT_EQ(std::unique_ptr<TdxParagraphFrameBox>(frames.Get(0)->CreateFrameBox())->ParagraphIndex(), 2);
    frames.ClearInvalidatedParagraphFrames(c.From, c.To);
    std::vector<int32_t> left;
    for (const TdxParagraphFrameBox* frame : frames) left.push_back(frame->ParagraphIndex());
    EXPECT_EQ(left, c.Left);
  }
}

TEST(TdxPageLayoutBoxes, MarksAndNumbersAnswerAsTheyShould) {
  TdxTabSpaceBox tab;
  EXPECT_EQ(tab.LeaderCount(), -1);
  EXPECT_EQ(tab.MarkCharacter(), 0x2192);
  EXPECT_FALSE(tab.IsNotWhiteSpaceBox());
  TdxPageBreakBox pageBreak;
  EXPECT_TRUE(pageBreak.IsLineBreak() && pageBreak.IsPageBreakBox() && !pageBreak.IsVisible());
  TdxNumberingListBox number;
  number.SetNumberingListText(u"1.");
  // The text lives in the box itself, so no piece table is needed. Such a box has no place in the
  // document text, and asking for its first position throws.
  EXPECT_EQ(number.GetText(nullptr), u"1.");
  EXPECT_THROW(number.GetFirstFormatterPosition(), EdxRichEditException);
  TdxLineNumberBox line(nullptr, nullptr, u"7");
  EXPECT_THROW(line.CreateBox(), platform::NotImplementedException);
  TdxLayoutDependentTextBox layoutText;
  layoutText.SetCalculatedText(u"iv");
  EXPECT_EQ(layoutText.GetText(nullptr), u"iv");

  // The separator is held by a counted reference and shifts with the number.
  const auto held = TdxRefPtr<TdxTabSpaceBox>::Make();
  TdxTabSpaceBox* separator = held.Get();
  {
    TdxNumberingListBoxWithSeparator withSeparator;
    withSeparator.SetSeparatorBox(separator);
    // One reference belongs to held and one to the numbering box.
    EXPECT_EQ(separator->ReferenceCount(), 2);
    withSeparator.SetSeparatorBox(separator);  // the same box: nothing changes
    EXPECT_EQ(separator->ReferenceCount(), 2);
    withSeparator.SetStartPos(TdxFormatterPosition(3, 0, 0));
    separator->SetStartPos(TdxFormatterPosition(4, 0, 0));
    // Both boxes move by the same 2 runs, 3 to 5 and 4 to 6, which keeps the separator next to its
    // number when runs are inserted before them.
    withSeparator.OffsetRunIndices(2);
    EXPECT_EQ(withSeparator.StartPos().RunIndex, 5);
    EXPECT_EQ(separator->StartPos().RunIndex, 6);
  }
  // Leaving the block destroyed the numbering box and released its reference. The raw pointer is
  // still valid because held keeps the last one.
  EXPECT_EQ(separator->ReferenceCount(), 1);
}
