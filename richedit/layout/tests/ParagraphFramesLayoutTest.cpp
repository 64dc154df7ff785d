/*
 * Checks how a paragraph frame layout stores frame boxes, looks them up by paragraph or rectangle,
 * drops them from a run onwards and takes their width out of a text row. The fixture builds a text
 * of eight one-letter paragraphs; a helper turns some of them into frames with fixed bounds and
 * registers these, and another feeds frames one after another to the row subtraction. The last
 * test leaves that layout aside and measures a box with the size controller, before and after its
 * paragraph gets a left border.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/layout/ParagraphFramesLayout.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"

namespace {

class TdxParagraphFramesLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    String text;
    for (int32_t i = 0; i < 8; ++i) text += i == 0 ? u"p" : u"\rp";
    Pieces().InsertPlainText(0, text);
  }
  // Frames was given raw pointers to boxes that Boxes keeps referenced, so it is emptied first.
  // Left to the destructors, Boxes would go before Frames, because members are destroyed in
  // reverse order of declaration.
  void TearDown() override {
    Frames.Clear();
    Boxes.clear();
  }
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxParagraph* Paragraph(int32_t AIndex) { return Pieces().Paragraphs()->GetItem(AIndex); }

  // A frame of the paragraphs AFirst..ALast with the given wrapping and extended bounds.
  TdxParagraphFrameBox* AddFrame(int32_t AFirst, int32_t ALast, TdxParagraphFrameTextWrapType AWrap,
                                 const TRect& ABounds) {
    TdxParagraph* paragraph = Paragraph(AFirst);
    paragraph->CreateFrameProperties();
    paragraph->FrameProperties()->SetTextWrapType(AWrap);
    paragraph->FrameProperties()->SetWidth(1000);
    // The raw pointer is taken from the box, not from the vector element, so it stays good when a
    // later call makes Boxes grow.
    TdxParagraphFrameBox* box = Boxes.emplace_back(TdxRefPtr<TdxParagraphFrameBox>::Make(*paragraph)).Get();
    box->SetLastParagraphIndex(ALast);
    box->SetExtendedBounds(ABounds);
    // The start run is what ClearParagraphFrames is compared with later, so a box without it could
    // not be placed in the text.
    box->SetStartPos(TdxFormatterPosition(paragraph->FirstRunIndex(), 0, 0));
    Frames.AddParagraphFrameBox(box);
    return box;
  }
  // Starts from one free area, 0 to 10000, and passes the frames in the order given, with the same
  // processed list and areas going through every call. The order is therefore part of the input.
  // The areas are sorted at the end so that results can be compared with a list written from left
  // to right.
  std::vector<TdxTextArea> Subtract(std::initializer_list<TdxParagraphFrameBox*> AFrames) {
    TdxTextAreaCollectionEx areas;
    areas.Add(TdxTextArea(0, 10000));
    std::vector<TdxParagraphFrameBox*> processed;
    for (TdxParagraphFrameBox* frame : AFrames)
      Frames.ProcessParagraphFrame(frame, processed, areas, TRect{0, 0, 10000, 100});
    areas.Sort();
    return areas.InnerList();
  }

  TdxDocumentModel Model;
  TdxParagraphFramesLayout Frames;
  std::vector<TdxRefPtr<TdxParagraphFrameBox>> Boxes;
};

}  // namespace

TEST_F(TdxParagraphFramesLayoutTest, AFrameHoldsTheParagraphsItSpansOfItsOwnPieceTable) {
  AddFrame(4, 6, TdxParagraphFrameTextWrapType::Around, TRect{0, 0, 100, 100});
  AddFrame(4, 6, TdxParagraphFrameTextWrapType::Around, TRect{0, 0, 100, 100});  // the same paragraph again
  for (int32_t i : {4, 5, 6}) EXPECT_TRUE(Frames.ContainsParagraph(*Paragraph(i))) << i;
  EXPECT_FALSE(Frames.ContainsParagraph(*Paragraph(3)));
  EXPECT_FALSE(Frames.ContainsParagraph(*Paragraph(7)));
  // Spanning a paragraph is not the same as starting there: paragraph 5 is contained, yet only the
  // first paragraph of the span leads to a box. Of the two boxes starting at paragraph 4, the one
  // added first is answered.
  EXPECT_EQ(Frames.GetFloatingObject(*Paragraph(4)), Boxes[0].Get());
  EXPECT_EQ(Frames.GetFloatingObject(*Paragraph(5)), nullptr);
  // A box already held is not added twice, while a second box of the same paragraph was accepted
  // above; hence two items, not one or three.
  Frames.AddParagraphFrameBox(Boxes[0].Get());
  EXPECT_EQ(Frames.Items().Count(), 2);
}

TEST_F(TdxParagraphFramesLayoutTest, WrappingDecidesWhatAFrameTakesFromTheRow) {
  TdxParagraphFrameBox* notBeside =
      AddFrame(1, 1, TdxParagraphFrameTextWrapType::NotBeside, TRect{4000, 0, 5000, 100});
  EXPECT_TRUE(Subtract({notBeside}).empty());
  TdxParagraphFrameBox* earlier =
      AddFrame(2, 2, TdxParagraphFrameTextWrapType::Around, TRect{1000, 0, 2000, 100});
  // The frame at 1000 to 2000 first splits the row into 0 to 1000 and 2000 to 10000. The NotBeside
  // frame at 4000 to 5000 then removes the whole area it lies in, the second one, and leaves the
  // first. Alone, it found one undivided area and left nothing.
  EXPECT_EQ(Subtract({earlier, notBeside}), (std::vector<TdxTextArea>{TdxTextArea(0, 1000)}));
  TdxParagraphFrameBox* none = AddFrame(3, 3, TdxParagraphFrameTextWrapType::None, TRect{6000, 0, 7000, 100});
  EXPECT_EQ(Subtract({none}), (std::vector<TdxTextArea>{TdxTextArea(0, 10000)}));
  EXPECT_EQ(Subtract({earlier}), (std::vector<TdxTextArea>{TdxTextArea(0, 1000), TdxTextArea(2000, 10000)}));
}

TEST_F(TdxParagraphFramesLayoutTest, ClearingFromARunDropsAndUnlocksTheLaterFrames) {
  TdxParagraphFrameBox* first = AddFrame(1, 1, TdxParagraphFrameTextWrapType::Around, TRect{0, 0, 100, 100});
  TdxParagraphFrameBox* second =
      AddFrame(3, 3, TdxParagraphFrameTextWrapType::Around, TRect{0, 200, 100, 300});
  TdxParagraphFrameBox* third =
      AddFrame(5, 5, TdxParagraphFrameTextWrapType::Around, TRect{0, 400, 100, 500});
  // Locked beforehand so that the unlocking of the dropped boxes, and the lock kept by the
  // remaining one, can be seen.
  for (const TdxRefPtr<TdxParagraphFrameBox>& box : Boxes) box->SetLockPosition(true);
  // The frame starting exactly at the given run is dropped too, not only those after it.
  Frames.ClearParagraphFrames(second->StartPos().RunIndex);
  ASSERT_EQ(Frames.Items().Count(), 1);
  EXPECT_EQ(Frames.Items()[0], first);
  EXPECT_TRUE(first->LockPosition());
  EXPECT_FALSE(second->LockPosition());
  EXPECT_FALSE(third->LockPosition());
  // Touching rectangles by X, a flat one included.
  Frames.AddParagraphFrameBox(third);
  // The rectangle has no height and lies at y 100, the bottom edge of the first frame (0 to 100).
  // The third, put back just above, starts at y 400 and is not met.
  EXPECT_EQ(Frames.GetObjectsInRectangle(TRect{0, 100, 1000, 100})->Count(), 1);
}

TEST_F(TdxParagraphFramesLayoutTest, ALeftBorderWidensTheFrameShapeByTheFixedAllowances) {
  TdxParagraph* paragraph = Paragraph(2);
  paragraph->CreateFrameProperties();
  paragraph->FrameProperties()->SetWidth(2000);
  paragraph->FrameProperties()->SetHeight(500);
  paragraph->FrameProperties()->SetHorizontalPadding(99);
  TdxParagraphFrameBox frame(*paragraph);
  TdxFloatingObjectSizeController controller(&Pieces());
  controller.UpdateParagraphFrameBox(frame);
  // No border: no widening, padding or not.
  EXPECT_EQ(frame.ShapeBounds(), (TRect{0, 0, 2000, 500}));
  TdxBorderInfo border;
  border.SetWidth(20);
  border.SetOffset(4);
  border.SetStyle(TdxBorderLineStyle::Single);
  paragraph->ParagraphProperties()->SetLeftBorder(border);
  controller.UpdateParagraphFrameBox(frame);
  // The left edge moves to -69, of which 24 equals the border's width 20 plus its offset 4. The
  // padding of 99 is still set and adds nothing; top, right and bottom stay as they were.
  EXPECT_EQ(frame.ShapeBounds(), (TRect{-(15 + 30 + 24), 0, 2000, 500}));
  EXPECT_EQ(frame.ContentBounds(), (TRect{0, 0, 2000, 500}));
  EXPECT_EQ(frame.ActualBounds(), frame.ShapeBounds());
}
