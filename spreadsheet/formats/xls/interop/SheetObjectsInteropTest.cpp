// A picture and a comment in workbooks exchanged with LibreOffice: its workbook packages, binary
// workbooks and OpenDocument files open here with both, and ours go through it and come back.
// Runs `soffice --headless --convert-to`; without soffice on the PATH the test is skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/CountedHandle.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/interop/WorkbookInterop.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/testing/SheetObjectsSamples.h"

namespace fs = std::filesystem;
using namespace officeinterop;
using namespace objectstest;

namespace {

int32_t SheetColumnWidth(TdxSpreadSheet& ABook, int32_t AColumn) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  return view != nullptr ? view->Columns().GetItemSize(AColumn) : 0;
}

// The picture and the comment: at 100 x 50 pixels on B2 with its description (unless
// ADescription is false), and on A1. AWidthSlack: pixels the width may be off by.
void ExpectPictureAndComment(TdxSpreadSheet& ABook, int32_t AWidthSlack = 1, bool ADescription = true) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  ASSERT_NE(view, nullptr);
  TdxSpreadSheetPictureContainer* picture = nullptr;
  for (int32_t i = 0; i < view->Containers().Count(); ++i)
    if (auto* found = dynamic_cast<TdxSpreadSheetPictureContainer*>(view->Containers().Items(i)))
      picture = found;
  ASSERT_NE(picture, nullptr);
  const TRect bounds = picture->Calculator().CalculateBounds();
  EXPECT_NEAR(bounds.Width(), 100, AWidthSlack);
  EXPECT_NEAR(bounds.Height(), 50, 1);
  const TRect b2 = TdxSpreadSheetContainerCalculator::CellBounds(view, 1, 1);
  EXPECT_NEAR(bounds.Left, b2.Left, 1);
  EXPECT_NEAR(bounds.Top, b2.Top, 1);
  ASSERT_NE(picture->AnchorPoint1().Cell(), nullptr);
  EXPECT_EQ(picture->AnchorPoint1().Cell()->RowIndex(), 1);
  EXPECT_EQ(picture->AnchorPoint1().Cell()->ColumnIndex(), 1);
  ASSERT_NE(picture->Picture().Image(), nullptr);
  EXPECT_EQ(picture->Picture().Image()->Width(), 100);
  if (ADescription) {
    EXPECT_EQ(platform::ToUtf8(picture->Description()), "A blue picture");
  }
  TdxSpreadSheetCommentContainer* comment = view->Containers().FindCommentContainer(0, 0);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(platform::ToUtf8(comment->Text()), "A note");
}

// The font a text box shows at a character: the last run starting at or before it, or the box's.
const TdxSpreadSheetFontHandle& FontAt(const TdxSpreadSheetCustomTextBox& ABox, int32_t AIndex) {
  const TdxSpreadSheetFontHandle* font = ABox.Font().Handle();
  if (const auto* rich = dynamic_cast<const TdxSpreadSheetFormattedSharedString*>(ABox.Text()))
    for (int32_t i = 0; i < rich->Runs().Count(); ++i) {
      const TdxSpreadSheetFormattedSharedStringRun& run = rich->Runs().Items(i);
      if (run.StartIndex() - 1 <= AIndex)
        font = run.FontHandle() != nullptr ? run.FontHandle() : ABox.Font().Handle();
    }
  return *font;
}

// "Rich text box": bold serif, then "text" in a mono face, then bold serif again. Only what a
// character shows is compared, so a program that splits or joins runs differently still passes.
void ExpectRichTextBox(TdxSpreadSheet& ABook) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  ASSERT_NE(view, nullptr);
  TdxSpreadSheetTextBoxContainer* box = nullptr;
  for (int32_t i = 0; i < view->Containers().Count(); ++i)
    if (auto* found = dynamic_cast<TdxSpreadSheetTextBoxContainer*>(view->Containers().Items(i))) box = found;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(platform::ToUtf8(box->TextBox().TextAsString()), "Rich text box");
  for (int32_t at : {0, 4, 10, 12}) {
    SCOPED_TRACE("character " + std::to_string(at));
    const TdxSpreadSheetFontHandle& font = FontAt(box->TextBox(), at);
    EXPECT_EQ(platform::ToUtf8(font.Name), "DejaVu Serif");
    EXPECT_EQ(font.Size, 14);
    EXPECT_TRUE(font.Style.Contains(TFontStyle::fsBold));
  }
  for (int32_t at : {5, 8}) {
    SCOPED_TRACE("character " + std::to_string(at));
    const TdxSpreadSheetFontHandle& font = FontAt(box->TextBox(), at);
    EXPECT_EQ(platform::ToUtf8(font.Name), "DejaVu Sans Mono");
    EXPECT_EQ(font.Size, 10);
    EXPECT_FALSE(font.Style.Contains(TFontStyle::fsBold));
    EXPECT_TRUE(font.Style.Contains(TFontStyle::fsItalic));
  }
}

TEST(TdxSpreadSheetObjectsInterop, ARichTextBoxKeepsItsFontsThroughLibreOffice) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterXLSFormats();
  TScratch scratch("textbox-interop");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  auto* box = view->Containers().Add<TdxSpreadSheetTextBoxContainer>();
  AnchorTwoCell(*box, view, 1, 1, {0, 0}, 6, 5, {0, 0});
  box->TextBox().Font().SetName(u"DejaVu Serif");
  box->TextBox().Font().SetSize(14);
  box->TextBox().Font().SetStyle(TFontStyles{TFontStyle::fsBold});
  TdxSpreadSheetFonts& fonts = book.CellStyles().Fonts();
  TdxSpreadSheetFontHandle* mono = fonts.CreateFont();
  mono->Assign(*fonts.DefaultFont());
  mono->Name = u"DejaVu Sans Mono";
  mono->Size = 10;
  mono->Style = {};
  mono->Style.Include(TFontStyle::fsItalic);
  mono->CalculateHash();
  mono = fonts.AddFont(mono);
  TdxSpreadSheetFormattedSharedString* rich =
      TdxSpreadSheetFormattedSharedString::CreateObject(u"Rich text box");
  rich->Runs().Add(6, mono);
  rich->Runs().Add(10, box->TextBox().Font().Handle());
  rich->CalculateHash();
  const platform::CountedHandle<TdxSpreadSheetSharedString> text(book.StringTable().Add(rich));
  box->TextBox().SetText(text.Get());
  ExpectRichTextBox(book);

  for (const std::string ours : {"ours.xlsx", "ours.xls"}) {
    const fs::path saved = SaveOurs(scratch, book, ours);
    {
      SCOPED_TRACE(ours + " read back here");
      TdxSpreadSheet copy;
      copy.LoadFromFile(platform::FromUtf8(saved.string()));
      ExpectRichTextBox(copy);
    }
    for (const std::string theirs : {"xlsx", "xls"}) {
      SCOPED_TRACE(ours + " through " + theirs);
      TdxSpreadSheet copy;
      const fs::path folder = scratch.Folder / ("theirs-" + theirs);
      ASSERT_TRUE(Convert(scratch, saved, theirs, folder));
      copy.LoadFromFile(platform::FromUtf8((folder / (saved.stem().string() + "." + theirs)).string()));
      ExpectRichTextBox(copy);
      TdxSpreadSheet again;
      const fs::path resaved = SaveOurs(scratch, copy, "again" + saved.extension().string());
      again.LoadFromFile(platform::FromUtf8(resaved.string()));
      ExpectRichTextBox(again);
    }
  }
}

TEST(TdxSpreadSheetObjectsInterop, APictureAndACommentGoThroughLibreOfficeAndBack) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterXLSFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("objects-interop");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  // The programs measure a column's characters with the digits of different default fonts, so
  // their pixels of one column differ: the picture stays inside a wide column B, from whose left
  // edge both measure alike.
  view->Columns().CreateItem(1)->SetSize(100);
  view->Columns().CreateItem(1)->SetCustomSize(true);
  auto* picture = view->Containers().Add<TdxSpreadSheetPictureContainer>();
  picture->Picture().SetImage(SolidPicture(100, 50, 0xFF2060A0));
  picture->SetAnchorType(TdxSpreadSheetContainerAnchorType::catOneCell);
  picture->AnchorPoint1().SetCell(CellAt(view, 1, 1));
  picture->AnchorPoint2().SetOffset({100, 50});
  picture->SetDescription(u"A blue picture");
  view->Containers().AddCommentContainer(CellAt(view, 0, 0))->SetText(u"A note");
  ExpectPictureAndComment(book);

  for (const std::string ours : {"ours.xlsx", "ours.xls"}) {
    const fs::path saved = SaveOurs(scratch, book, ours);
    for (const std::string theirs : {"xlsx", "xls", "ods"}) {
      SCOPED_TRACE(ours + " through " + theirs);
      TdxSpreadSheet copy;
      const fs::path folder = scratch.Folder / ("theirs-" + theirs);
      ASSERT_TRUE(Convert(scratch, saved, theirs, folder));
      copy.LoadFromFile(platform::FromUtf8((folder / (saved.stem().string() + "." + theirs)).string()));
      // A binary workbook places the picture's end as a fraction of its column, other files in
      // pixels; LibreOffice's pixels of a column are wider than ours, so where it turns one into
      // the other the width moves by that difference.
      const bool fractionToPixels =
          (ours == "ours.xlsx" && theirs == "xls") || (ours == "ours.xls" && theirs == "ods");
      int32_t slack = fractionToPixels ? 6 : 1;
      // Our binary file ends the picture at column C, so it spans column B, which LibreOffice
      // shows wider than we do; its own save comes back at the width it showed, and the
      // picture with it.
      if (ours == "ours.xls" && theirs != "ods") slack = std::abs(SheetColumnWidth(copy, 1) - 100) + 1;
      // LibreOffice writes no descriptions into binary workbooks.
      const bool description = theirs != "xls";
      ExpectPictureAndComment(copy, slack, description);
      // Their file saved by us again reads back with both.
      TdxSpreadSheet again;
      const fs::path resaved = SaveOurs(scratch, copy, "again" + saved.extension().string());
      again.LoadFromFile(platform::FromUtf8(resaved.string()));
      ExpectPictureAndComment(again, slack, description);
    }
  }
}

}  // namespace
