#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Clipboard.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetViewGraphics.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

using CopiedAreaClipboard = TdxSpreadSheetTableViewClipboardHelper;

class TSheetCopiedAreaFrameTest : public TSheetViewTest {
 protected:
  void SetUp() override {
    TSheetViewTest::SetUp();
    CopiedAreaClipboard::SetClipboard(&Clipboard);
  }
  void TearDown() override {
    CopiedAreaClipboard::SetClipboard(nullptr);
    TSheetViewTest::TearDown();
  }
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, false);
  }
  // The most pixels of the selection colour on one line along the bottom edge of B2:C3's
  // rectangle, the selection being far from it.
  int32_t FramePixels() {
    Select(cxRect(6, 10, 6, 10));
    Relayout();
    const TRect bounds = Layout().GetAreaBounds(cxRect(1, 1, 2, 2));
    const uint32_t colour = dxSpreadSheetColorToArgb(Layout().SelectionParams().Color);
    auto image = Paint();
    int32_t most = 0;
    for (int32_t y = bounds.Bottom - 3; y <= bounds.Bottom + 2; ++y) {
      int32_t count = 0;
      for (int32_t x = bounds.Left + 4; x < bounds.Right - 4; ++x)
        if (image->Pixel(x, y) == colour) ++count;
      most = std::max(most, count);
    }
    return most;
  }
  TdxSpreadSheetClipboardArea& Copied() { return Book.ClipboardArea(); }

  platform::MemoryClipboard Clipboard;
};

TEST_F(TSheetCopiedAreaFrameTest, TheCopiedCellsKeepADashedFrameUntilTheClipboardMovesOn) {
  Sheet().CreateCell(1, 1)->SetAsFloat(1);
  EXPECT_EQ(FramePixels(), 0);
  Select(cxRect(1, 1, 2, 2));
  CopiedAreaClipboard::Copy(&Sheet());
  ASSERT_FALSE(Copied().IsEmpty());
  EXPECT_EQ(Copied().View(), &Sheet());
  EXPECT_EQ(Copied().Area(), cxRect(1, 1, 2, 2));
  const int32_t dashed = FramePixels();
  const TRect bounds = Layout().GetAreaBounds(cxRect(1, 1, 2, 2));
  // Dashes: coloured on part of the edge, not along all of it.
  EXPECT_GT(dashed, 0);
  EXPECT_LT(dashed, bounds.Right - bounds.Left - 8);

  // Esc's clearing of the clipboard takes the frame away.
  CopiedAreaClipboard::ClearClipboard();
  EXPECT_TRUE(Copied().IsEmpty());
  EXPECT_EQ(FramePixels(), 0);

  // So does another program's copy, once the control hears of it.
  Select(cxRect(1, 1, 2, 2));
  CopiedAreaClipboard::Copy(&Sheet());
  ASSERT_FALSE(Copied().IsEmpty());
  Clipboard.SetText(u"elsewhere");
  Control->ClipboardChanged();
  EXPECT_TRUE(Copied().IsEmpty());

  // And a cut, once pasted.
  Select(cxRect(1, 1, 2, 2));
  CopiedAreaClipboard::Cut(&Sheet());
  ASSERT_FALSE(Copied().IsEmpty());
  Select(cxRect(5, 5, 5, 5));
  CopiedAreaClipboard::PasteFromClipboard(&Sheet(), dxSpreadSheetDefaultPasteOptions());
  EXPECT_TRUE(Copied().IsEmpty());
  EXPECT_EQ(FramePixels(), 0);
}

}  // namespace
