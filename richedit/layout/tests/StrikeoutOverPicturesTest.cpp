// A strike line crosses the struck text of a row, never an inline picture inserted while
// strikethrough was on (the picture takes the run's formatting, and with it the line's type).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/graphics/Picture.h"
#include "richedit/layout/UnderlineCalculators.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/testing/FinalPaintFixture.h"

namespace {

class TdxStrikeoutOverPicturesTest : public TdxFinalPaintFixture {
 protected:
  // "ab", a picture, "cd", struck out with AType from the first character to the last; the row's
  // boxes, the picture's an inline picture box.
  TdxRow* StruckRow(TdxRichEditStrikeoutType AType) {
    InsertRuns({u"abcd"});
    platform::Bitmap bitmap = platform::Bitmap::Filled(40, 20, 0xFF336699u);
    std::unique_ptr<TdxOfficeImage> image =
        TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
    if (!image) throw std::runtime_error("no picture");
    PictureRun = InsertInlinePicture(&Main(), 2, *image)->GetRunIndex();
    TdxRunFontStrikeoutTypeModifier struck(AType);
    Main().ApplyCharacterFormatting(0, 5, struck);
    TdxRow* row = BuildRow(0, 0, 1000);
    for (int32_t i = 0; i < row->Boxes().Count(); ++i) {
      if (row->Boxes()[i]->StartPos().RunIndex != PictureRun) continue;
      auto* picture = new TdxInlinePictureBox();
      picture->SetStartPos(row->Boxes()[i]->StartPos());
      picture->SetEndPos(row->Boxes()[i]->EndPos());
      picture->SetBounds(row->Boxes()[i]->Bounds());
      row->Boxes().SetItem(i, picture);
      PictureBox = i;
    }
    Rows.emplace_back(row);
    return row;
  }
  int32_t PictureRun = -1;
  int32_t PictureBox = -1;
  std::vector<std::unique_ptr<TdxRow>> Rows;
};

TEST_F(TdxStrikeoutOverPicturesTest, TheLineStopsAtThePictureAndGoesOnAfterIt) {
  {
    TdxRow& row = *StruckRow(TdxRichEditStrikeoutType::Double);
    ASSERT_GE(PictureBox, 1);
    TdxStrikeoutCalculator calculator;
    calculator.SetPieceTable(&Main());
    calculator.Calculate(row);
    std::vector<std::pair<int32_t, int32_t>> segments;
    for (int32_t i = 0; i < row.Strikeouts().Count(); ++i)
      segments.emplace_back(
          row.Strikeouts().Items(i)->StartAnchorIndex(),
          row.Strikeouts().Items(i)->StartAnchorIndex() + row.Strikeouts().Items(i)->BoxCount());
    // The text before the picture and after it, each struck; the picture's box in no segment.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0], (std::pair<int32_t, int32_t>{0, PictureBox}));
    EXPECT_EQ(segments[1].first, PictureBox + 1);
    for (const auto& [start, end] : segments) EXPECT_FALSE(start <= PictureBox && PictureBox < end);
    // Its clip stops where the picture starts.
    EXPECT_EQ(row.Strikeouts().Items(0)->ClipBounds().Right, row.Boxes()[PictureBox]->Bounds().Left);
  }
}

}  // namespace
