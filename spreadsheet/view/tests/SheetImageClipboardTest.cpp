#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

namespace {

using ImageClipboard = TdxSpreadSheetTableViewClipboardHelper;

std::vector<uint8_t> FilledPng(int32_t AWidth, int32_t AHeight, uint32_t AColor) {
  return platform::EncodeBitmap(platform::Bitmap::Filled(AWidth, AHeight, AColor),
                                platform::PictureKind::Png);
}

class TSheetImageClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ImageClipboard::SetClipboard(&Clipboard);
    Book.OptionsBehavior().SetHistory(true);
  }
  void TearDown() override { ImageClipboard::SetClipboard(nullptr); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetPictureContainer* AddPicture(const std::vector<uint8_t>& APng, const TRect& ABounds) {
    auto* picture = static_cast<TdxSpreadSheetPictureContainer*>(
        Sheet().Containers().Add(&dxSpreadSheetContainerFactory<TdxSpreadSheetPictureContainer>));
    picture->Picture().SetImage(APng);
    picture->Calculator().UpdateAnchors(ABounds);
    return picture;
  }
  std::vector<TdxSpreadSheetPictureContainer*> Pictures() {
    std::vector<TdxSpreadSheetPictureContainer*> result;
    for (int32_t i = 0; i < Sheet().Containers().Count(); ++i)
      if (auto* p = dynamic_cast<TdxSpreadSheetPictureContainer*>(Sheet().Containers().Items(i)))
        result.push_back(p);
    return result;
  }
  void FocusCell(int32_t ARow, int32_t AColumn) {
    Sheet().SetFocusedContainer(nullptr);
    Sheet().Selection().Clear();
    Sheet().Selection().Add(cxRect(AColumn, ARow, AColumn, ARow), false);
  }

  platform::MemoryClipboard Clipboard;
  TdxSpreadSheet Book;
};

TEST_F(TSheetImageClipboardTest, AFocusedPictureCopiesAsNativeDataAndAPngOfItsSizeOnTheSheet) {
  // A 4 x 2 picture shown stretched to 40 x 20 pixels.
  TdxSpreadSheetPictureContainer* picture = AddPicture(FilledPng(4, 2, 0xFF2040C0u), cxRect(30, 40, 70, 60));
  Sheet().Selection().Clear();
  Sheet().SetFocusedContainer(picture);
  ImageClipboard::Copy(&Sheet());
  const std::vector<std::string> formats = Clipboard.Formats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), "DXSpreadSheet"), formats.end());
  EXPECT_EQ(std::find(formats.begin(), formats.end(), "text/plain"), formats.end());
  EXPECT_EQ(std::find(formats.begin(), formats.end(), "text/html"), formats.end());
  ASSERT_TRUE(Clipboard.HasFormat("image/png"));
  const platform::Bitmap copied = platform::DecodeBitmap(Clipboard.Data("image/png"));
  EXPECT_EQ(copied.Width, 40);
  EXPECT_EQ(copied.Height, 20);
  EXPECT_EQ(copied.Pixel(39, 19), 0xFF2040C0u);
}

TEST_F(TSheetImageClipboardTest, ACroppedPictureCopiesAsTheSheetShowsIt) {
  // Left half red, right half blue; shown 40 x 20 with its left half cut away (and the same again
  // as an empty strip below it).
  platform::Bitmap halves = platform::Bitmap::Filled(4, 2, 0xFFFF0000u);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 2; x < 4; ++x) halves.Pixels[static_cast<size_t>(y * 4 + x)] = 0xFF0000FFu;
  TdxSpreadSheetPictureContainer* picture =
      AddPicture(platform::EncodeBitmap(halves, platform::PictureKind::Png), cxRect(30, 40, 70, 60));
  picture->Picture().SetCropMargins(TRect{40, 0, 0, -10});
  Sheet().Selection().Clear();
  Sheet().SetFocusedContainer(picture);
  ImageClipboard::Copy(&Sheet());
  ASSERT_TRUE(Clipboard.HasFormat("image/png"));
  const platform::Bitmap copied = platform::DecodeBitmap(Clipboard.Data("image/png"));
  ASSERT_EQ(copied.Width, 40);
  ASSERT_EQ(copied.Height, 20);
  EXPECT_EQ(copied.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(copied.Pixel(39, 9), 0xFF0000FFu);
  EXPECT_EQ(copied.Pixel(20, 15) >> 24, 0u);  // below the picture: nothing
  // Pasted as a picture alone, it is what was shown.
  Clipboard.SetData("image/png", platform::EncodeBitmap(copied, platform::PictureKind::Png));
  FocusCell(5, 5);
  ImageClipboard::PasteFromClipboard(&Sheet(), dxSpreadSheetDefaultPasteOptions());
  TdxSpreadSheetPictureContainer* pasted = Pictures().back();
  ASSERT_NE(pasted, picture);
  EXPECT_EQ(platform::DecodeBitmap(pasted->Picture().Image()->Data()).Pixel(0, 0), 0xFF0000FFu);
}

TEST_F(TSheetImageClipboardTest, AnotherProgramsPngBecomesAFocusedPictureAtTheFocusedCell) {
  Clipboard.SetData("image/png", FilledPng(30, 12, 0xFF00A000u));
  FocusCell(2, 2);
  ImageClipboard::PasteFromClipboard(&Sheet(), dxSpreadSheetDefaultPasteOptions());
  const std::vector<TdxSpreadSheetPictureContainer*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(Sheet().Selection().FocusedContainer(), pictures[0]);
  const TRect cell = TdxSpreadSheetContainerCalculator::CellBounds(&Sheet(), 2, 2);
  const TRect bounds = pictures[0]->Calculator().CalculateBounds();
  EXPECT_EQ(bounds, cxRect(cell.Left, cell.Top, cell.Left + 30, cell.Top + 12));
  EXPECT_EQ(pictures[0]->AnchorType(), TdxSpreadSheetContainerAnchorType::catTwoCell);
  EXPECT_EQ(platform::DecodeBitmap(pictures[0]->Picture().Image()->Data()).Pixel(0, 0), 0xFF00A000u);

  // A second paste lands beside the focused picture, not over it.
  ImageClipboard::PasteFromClipboard(&Sheet(), dxSpreadSheetDefaultPasteOptions());
  ASSERT_EQ(Pictures().size(), 2u);
  const TRect second = Pictures()[1]->Calculator().CalculateBounds();
  EXPECT_EQ(second.Left, bounds.Left + 10);
  EXPECT_EQ(second.Top, bounds.Top + 10);

  // Each paste is one undo step.
  Book.History().Undo();
  EXPECT_EQ(Pictures().size(), 1u);
  Book.History().Undo();
  EXPECT_TRUE(Pictures().empty());
}

TEST_F(TSheetImageClipboardTest, NoPictureComesFromBrokenDataOrIntoASheetThatLocksItsObjects) {
  std::vector<uint8_t> broken = FilledPng(8, 8, 0xFF000000u);
  broken.resize(broken.size() / 2);
  for (const std::vector<uint8_t>& data : {broken, std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}}) {
    Clipboard.SetData("image/png", data);
    FocusCell(0, 0);
    EXPECT_NO_THROW(ImageClipboard::PasteFromClipboard(&Sheet(), dxSpreadSheetDefaultPasteOptions()));
    EXPECT_TRUE(Pictures().empty());
  }
  Clipboard.SetData("image/png", FilledPng(8, 8, 0xFF000000u));
  Sheet().OptionsProtection().SetAllowEditContainers(false);
  Sheet().OptionsProtection().SetProtected(true);
  FocusCell(0, 0);
  ImageClipboard::PasteFromClipboard(&Sheet(), dxSpreadSheetDefaultPasteOptions());
  EXPECT_TRUE(Pictures().empty());
}

}  // namespace
