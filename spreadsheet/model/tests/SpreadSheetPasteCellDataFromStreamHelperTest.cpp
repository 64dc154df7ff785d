/*
 * Builds clipboard data by hand and checks what the paste helper reads from it and does to a
 * sheet. The data is nested: a section is first written as bytes of its own, then put into the
 * outer stream behind its size. One builder gives a full good sample, which the tests paste as it
 * is, paste into a protected sheet, or damage by cutting, patching or odd arguments. Source and
 * destination are separate workbooks, so whatever arrives has come through the stream.
 */
#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetPasteCellDataFromStreamHelper.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

using Helper = TdxSpreadSheetPasteCellDataFromStreamHelper;

namespace {

// The version reaches only this call's writer, so nested sections can differ from the stream
// around them: cells, comments and objects are written with 7, the styles and the outer stream
// with 13.
std::vector<uint8_t> Bytes(const std::function<void(TcxWriter&)>& AWrite, int32_t AVersion = 13) {
  platform::MemoryStream stream;
  TcxWriter writer(stream, AVersion);
  AWrite(writer);
  return stream.Data();
}

// An empty section is just its size, four zero bytes. The buffer call is left out then, because
// data() of an empty vector may be null.
void WriteSection(TcxWriter& AWriter, const std::vector<uint8_t>& AData) {
  AWriter.WriteInteger(static_cast<int32_t>(AData.size()));
  if (!AData.empty()) AWriter.WriteBuffer(AData.data(), static_cast<int64_t>(AData.size()));
}

// The damage test counts on this order: with the area starting at byte 4, its right edge stands at
// byte 12.
void WriteRect(TcxWriter& AWriter, const TRect& R) {
  for (int32_t value : {R.Left, R.Top, R.Right, R.Bottom}) AWriter.WriteInteger(value);
}

void WriteObjectClass(TcxWriter& AWriter, const std::string& AName) {
  AWriter.WriteInteger(static_cast<int32_t>(AName.size()));
  AWriter.WriteBuffer(AName.data(), static_cast<int64_t>(AName.size()));
}

// Older data of two cells side by side: a styled number with a web link, then an absent
// position; a floating object with a link to a place; a trailer of version 4 with a comment on
// the second position.
std::vector<uint8_t> TwoCells(TSheetEditBook& ASource, const TPoint& ACommentCell = TPoint{1, 0},
                              const TRect& AObjectBounds = TRect{500, 300, 580, 340}) {
  // Z1 is row 0, column 25, outside the area D4:E4 that the stream declares. The paste test still
  // finds the number and its link at the destination, so the source cells' own positions do not
  // matter.
  TdxSpreadSheetCell* number = ASource.Cell(u"Z1");
  number->SetAsFloat(42);
  number->Style().Brush().SetBackgroundColor(0x00FF00);
  const std::vector<uint8_t> styles = Bytes([&](TcxWriter& W) {
    // A table of one style: index 0, used by the cell below, is the only valid one.
    W.WriteInteger(1);
    TdxSpreadSheetCellStyles::SaveStyleToStream(*number->StyleHandle(), W);
  });
  TdxSpreadSheetHyperlink* link = ASource.Sheet->Hyperlinks().Add(0, 25);
  link->SetValue(u"https://example.com/");
  const std::vector<uint8_t> cells = Bytes(
      [&](TcxWriter& W) {
        // Each position opens with two integers and a flag for a cell. If the flag is true, a
        // style index and the cell's data follow. A second flag then tells whether a link follows.
        // The absent position is thus two integers and two false flags, 10 bytes.
        W.WriteInteger(0);
        W.WriteInteger(0);
        W.WriteBoolean(true);
        W.WriteInteger(0);
        number->SaveToStream(W);
        W.WriteBoolean(true);
        link->SaveToStream(W);
        W.WriteInteger(0);
        W.WriteInteger(0);
        W.WriteBoolean(false);
        W.WriteBoolean(false);
      },
      7);
  TdxSpreadSheetCommentContainer* note = ASource.Sheet->Containers().AddCommentContainer(ASource.Cell(u"Z3"));
  note->SetText(u"Note");
  note->SetAuthor(u"Ann");
  note->Calculator().UpdateAnchors(TRect{700, 10, 760, 40});
  const std::vector<uint8_t> comments = Bytes(
      [&](TcxWriter& W) {
        // The comment's cell is relative to the data's top-left corner, column first: {1, 0}
        // pasted at B2 lands on C2.
        W.WriteInteger(ACommentCell.X);
        W.WriteInteger(ACommentCell.Y);
        note->SaveToStream(W);
      },
      7);
  TdxSpreadSheetContainer* object = ASource.Sheet->Containers().Add<TdxSpreadSheetContainer>();
  object->SetName(u"Logo");
  object->SetAnchorType(TdxSpreadSheetContainerAnchorType::catOneCell);
  object->Calculator().UpdateAnchors(TRect{500, 300, 580, 340});
  if (ASource.Book.GetSheetByName(u"Other") == nullptr) ASource.Book.AddSheet(u"Other");
  object->CreateHyperlink()->SetValue(u"=Other!B4");
  const std::vector<uint8_t> objects = Bytes(
      [&](TcxWriter& W) {
        WriteObjectClass(W, "TdxSpreadSheetContainer");
        object->SaveToStream(W);
        // The bounds come from the argument and not from the anchors, so a test can hand in a
        // reversed rectangle while the object itself stays valid.
        WriteRect(W, AObjectBounds);
      },
      7);
  return Bytes([&](TcxWriter& W) {
    // Offsets are fixed up to the styles: this integer at byte 0, the area at 4 to 19, the merged
    // count at 20, the styles size at 24 and the styles from 28. The damage test patches by these
    // numbers, so a field added or moved here must be followed there.
    W.WriteInteger(1);
    WriteRect(W, TRect{3, 3, 4, 3});
    W.WriteInteger(0);  // merged areas
    WriteSection(W, styles);
    WriteSection(W, cells);
    WriteSection(W, objects);
    W.WriteInteger(0);  // array formulas
    W.WriteInteger(2);
    W.WriteInteger(0);
    W.WriteInteger(4);
    WriteRect(W, TRect{3, 3, 4, 3});
    W.WriteByte(2);  // cut
    W.WriteWideString(u"sheet-id");
    W.WriteInteger(3);
    WriteSection(W, comments);
  });
}

}  // namespace

// Each trailer version adds to the one before: 2 has the area, 3 adds the copy mode and the source
// id, 4 adds a comments section. What a version lacks reads back as a plain copy, an empty id and
// no comments.
TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, TrailersGiveCopyModeSourceAndComments) {
  struct TCase {
    int32_t Version;
    TdxSpreadSheetClipboardCopyMode Mode;
    const char16_t* Source;
    size_t Comments;
  } cases[] = {{2, TdxSpreadSheetClipboardCopyMode::ccmCopy, u"", 0},
               {3, TdxSpreadSheetClipboardCopyMode::ccmCut, u"id", 0},
               {4, TdxSpreadSheetClipboardCopyMode::ccmCut, u"id", 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Version);
    platform::MemoryStream stream(Bytes([&](TcxWriter& W) {
      W.WriteInteger(0);  // no data: only the trailer follows
      W.WriteInteger(2);
      W.WriteInteger(0);
      W.WriteInteger(c.Version);
      WriteRect(W, TRect{1, 1, 2, 2});
      if (c.Version >= 3) {
        W.WriteByte(2);
        W.WriteWideString(u"id");
      }
      if (c.Version > 3) {
        W.WriteInteger(3);
        // Two raw bytes, not real comments: Comments() holds the section as bytes, which is why
        // version 4 expects a size of 2.
        WriteSection(W, {7, 8});
      }
    }));
    Helper helper(stream);
    EXPECT_EQ(helper.CopyMode(), c.Mode);
    EXPECT_EQ(helper.SourceSheetID(), c.Source);
    EXPECT_EQ(helper.Comments().size(), c.Comments);
    EXPECT_EQ(helper.OriginalArea(), (TRect{1, 1, 2, 2}));
    EXPECT_THROW_MESSAGE(helper.Copy(), EdxSpreadSheetError, u"Unavailable");
  }
}

// The data is two positions wide and goes to B2, so it covers B2 and C2. The destination is
// prepared so that each effect shows: C2 has a value, a fill and a comment to lose, and A2 and B1
// have borders that touch B2.
TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, PastesCellsStylesAndLinksAndClearsAbsentPositions) {
  TSheetEditBook source;
  platform::MemoryStream stream(TwoCells(source));
  Helper helper(stream);
  EXPECT_EQ(helper.DataArea(), (TRect{3, 3, 4, 3}));
  EXPECT_EQ(helper.CopyMode(), TdxSpreadSheetClipboardCopyMode::ccmCut);
  EXPECT_FALSE(helper.Comments().empty());

  TSheetEditBook book;
  // The destination needs its own sheet of this name: the object's link must resolve to this
  // pointer and not to the source workbook's sheet.
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Other"));
  book.Set(u"C2", u"old");  // stands where the absent position lands
  book.Cell(u"C2")->Style().Brush().SetBackgroundColor(0x0000FF);
  book.Cell(u"A2")->Style().GetBorder(TcxBorder::bRight).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  book.Cell(u"B1")
      ->Style()
      .GetBorder(TcxBorder::bBottom)
      .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsDouble);
  book.Cell(u"B1")->Style().GetBorder(TcxBorder::bBottom).SetColor(0x0000FF);
  book.Sheet->Containers().AddCommentContainer(book.Cell(u"C2"))->SetText(u"replaced");
  helper.Paste(book.Sheet, TPoint{1, 1});
  EXPECT_EQ(book.Text(u"B2"), "42");
  EXPECT_EQ(book.Cell(u"B2")->StyleHandle()->Brush()->BackgroundColor, static_cast<TColor>(0x00FF00));
  ASSERT_NE(book.Sheet->GetCell(1, 2), nullptr);  // cleared, not deleted
  EXPECT_EQ(book.Text(u"C2"), "");
  EXPECT_EQ(book.Sheet->GetCell(1, 2)->StyleHandle(), book.Sheet->GetCellStyles().DefaultStyle());
  ASSERT_NE(book.Sheet->Hyperlinks().FindItem(1, 1), nullptr);
  EXPECT_EQ(book.Sheet->Hyperlinks().FindItem(1, 1)->Area(), (TRect{1, 1, 1, 1}));
  // The pasted cell's sides without a border of their own take the lines of the cells around it.
  TdxSpreadSheetCellStyle& pasted = book.Cell(u"B2")->Style();
  EXPECT_EQ(pasted.GetBorder(TcxBorder::bLeft).Style(), TdxSpreadSheetCellBorderStyle::sscbsThick);
  EXPECT_EQ(pasted.GetBorder(TcxBorder::bTop).Style(), TdxSpreadSheetCellBorderStyle::sscbsDouble);
  EXPECT_EQ(pasted.GetBorder(TcxBorder::bTop).Color(), static_cast<TColor>(0x0000FF));
  EXPECT_EQ(pasted.GetBorder(TcxBorder::bBottom).Style(), TdxSpreadSheetCellBorderStyle::sscbsDefault);
  // The comment lands on its cell, in place of the one there, at its default place by the cell with
  // its own size.
  TdxSpreadSheetContainers& objects = book.Sheet->Containers();
  TdxSpreadSheetCommentContainer* comment = objects.FindCommentContainer(1, 2);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(platform::ToUtf8(comment->Text() + u" by " + comment->Author()), "Note by Ann");
  // The default place gives only the corner. Width and height are those of the source comment: 760
  // - 700 = 60 and 40 - 10 = 30.
  const TRect place = TdxSpreadSheetCommentContainer::GetDefaultPosition(book.Sheet, comment->Cell());
  EXPECT_EQ(comment->Calculator().CalculateBounds(),
            (TRect{place.Left, place.Top, place.Left + 60, place.Top + 30}));
  // The object lands at the destination's top-left with its size, anchored to the cells there,
  // and its link finds the place in this workbook.
  ASSERT_EQ(objects.Count(), 2);
  // A count of two shows that the old comment on C2 is gone. The pasted comment stands first and
  // the object after it, so this index depends on that order.
  TdxSpreadSheetContainer* object = objects.Items(1);
  EXPECT_EQ(platform::ToUtf8(object->Name()), "Logo");
  EXPECT_EQ(object->AnchorType(), TdxSpreadSheetContainerAnchorType::catOneCell);
  const TRect cell = TdxSpreadSheetContainerCalculator::CellBounds(book.Sheet, 1, 1);
  EXPECT_EQ(object->Calculator().CalculateBounds(),
            (TRect{cell.Left, cell.Top, cell.Left + 80, cell.Top + 40}));
  EXPECT_EQ(object->AnchorPoint1().Cell(), book.Sheet->GetCell(1, 1));
  ASSERT_NE(object->Hyperlink(), nullptr);
  auto& target = static_cast<TdxSpreadSheetHyperlinkDocumentReference&>(object->Hyperlink()->Data());
  EXPECT_EQ(target.Sheet, other);
  EXPECT_EQ(target.Area, SheetArea(u"B4"));
  EXPECT_EQ(book.Sheet->Hyperlinks().Count(), 1);  // the object's link is not a cell's

  // The whole paste is one step: one undo brings back the sheet as it was.
  book.Book.History().Undo();
  EXPECT_EQ(book.Text(u"B2"), "");
  EXPECT_EQ(book.Text(u"C2"), "old");
  EXPECT_EQ(book.Cell(u"C2")->StyleHandle()->Brush()->BackgroundColor, static_cast<TColor>(0x0000FF));
  EXPECT_EQ(book.Sheet->Hyperlinks().FindItem(1, 1), nullptr);
  ASSERT_NE(objects.FindCommentContainer(1, 2), nullptr);
  EXPECT_EQ(platform::ToUtf8(objects.FindCommentContainer(1, 2)->Text()), "replaced");
  EXPECT_EQ(objects.Count(), 1);
}

// The assertion on CanEditContainers makes sure that the two settings really forbid editing
// objects before the paste. The one container found afterwards is the comment on C2; the object
// from the same data is dropped without an error.
TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, AProtectedSheetTakesTheCommentsButNoObject) {
  TSheetEditBook source;
  platform::MemoryStream stream(TwoCells(source));
  Helper helper(stream);
  TSheetEditBook book;
  book.Sheet->OptionsProtection().SetProtected(true);
  book.Sheet->OptionsProtection().SetAllowEditContainers(false);
  ASSERT_FALSE(book.Sheet->CanEditContainers());
  helper.Paste(book.Sheet, TPoint{1, 1});
  ASSERT_EQ(book.Sheet->Containers().Count(), 1);
  EXPECT_NE(book.Sheet->Containers().FindCommentContainer(1, 2), nullptr);
  EXPECT_FALSE(book.Cell(u"B2")->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csLocked));
}

TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, ObjectsOfClassesTheModelCannotMakeAreLeftOut) {
  TSheetEditBook source;
  TdxSpreadSheetContainer* object = source.Sheet->Containers().Add<TdxSpreadSheetContainer>();
  const std::vector<uint8_t> objects = Bytes(
      [&](TcxWriter& W) {
        // Pictures, shapes and text boxes are the model's own now; a chart is not.
        WriteObjectClass(W, "TdxSpreadSheetChartContainer");
        // An integer follows the object's data where a known class would have its bounds. Only the
        // section's size lets a reader step over it to the array formula count.
        object->SaveToStream(W);
        W.WriteInteger(12345);  // its own data, which only its class can read
      },
      7);
  platform::MemoryStream stream(Bytes([&](TcxWriter& W) {
    W.WriteInteger(1);
    WriteRect(W, TRect{0, 0, 0, 0});
    W.WriteInteger(0);
    WriteSection(W, {});
    WriteSection(W, {});  // an object alone carries no cells
    WriteSection(W, objects);
    W.WriteInteger(0);
  }));
  Helper helper(stream);
  TSheetEditBook book;
  helper.Paste(book.Sheet, TPoint{2, 2});
  EXPECT_EQ(book.Sheet->Containers().Count(), 0);
  // The area names one position, but with no cells in the data not even a row is made for it.
  EXPECT_EQ(book.Sheet->Rows().Count(), 0);
}

TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, DamagedDataIsRefusedAndTheSheetStaysAsItWas) {
  TSheetEditBook source;
  const std::vector<uint8_t> good = TwoCells(source);
  // Offsets into the good data: the area, the styles count, the first cell's style index.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
  // The first three cuts fall inside the leading integer, right before the merged count, and 12
  // bytes past the start of the styles.
  for (size_t cut : {size_t{3}, size_t{20}, size_t{40}, good.size() - 30})
    damaged.emplace_back("cut at " + std::to_string(cut),
                         std::vector<uint8_t>(good.begin(), good.begin() + cut));
  auto patched = [&](size_t AOffset, int32_t AValue) {
    std::vector<uint8_t> data = good;
    // Lowest byte first: 20000 is 0x4E20 and becomes 20 4E 00 00. The cast to unsigned keeps the
    // shifts well defined for negative values, so -5 becomes FB FF FF FF.
    for (size_t i = 0; i < 4; ++i)
      data[AOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(AValue) >> (8 * i));
    return data;
  };
  // Byte 12 is the area's right edge, and a sheet has 16384 columns.
  damaged.emplace_back("area off the grid", patched(12, 20000));
  damaged.emplace_back("huge merged count", patched(20, 0x7FFFFFFF));
  damaged.emplace_back("negative section", patched(24, -5));
  damaged.emplace_back("style index out of the table", [&] {
    // The style section's size, then the cells section's size, then two integers and the flag.
    const int32_t stylesSize =
        static_cast<int32_t>(good[24] | good[25] << 8 | good[26] << 16 | good[27] << 24);
    // If the styles took 100 bytes, the cells size would be at 128, the cells at 132 and the style
    // index at 132 + 9 = 141.
    return patched(28 + static_cast<size_t>(stylesSize) + 4 + 9, 5);
  }());
  // Each sample gets a source of its own, because the builder adds cells, a link and objects to
  // the workbook it is given.
  TSheetEditBook other1, other2, other3;
  // The data is two columns by one row, so only columns 0 and 1 of row 0 are valid: 2 is one past
  // the end, and row -1 lies above.
  damaged.emplace_back("a comment off the data", TwoCells(other1, TPoint{2, 0}));
  damaged.emplace_back("a comment before the data", TwoCells(other2, TPoint{0, -1}));
  damaged.emplace_back("reversed object bounds", TwoCells(other3, TPoint{1, 0}, TRect{50, 50, 10, 60}));
  for (const auto& [name, data] : damaged) {
    SCOPED_TRACE(name);
    TSheetEditBook book;
    book.Set(u"B2", u"keep");
    // Reading and pasting share one try block, since damage may show in either step. Whichever
    // step refuses, the checks after the block want the sheet unchanged.
    try {
      platform::MemoryStream stream(data);
      Helper helper(stream);
      helper.Paste(book.Sheet, TPoint{1, 1});
      ADD_FAILURE() << "accepted";
    } catch (const EdxSpreadSheetReaderError& e) {
      EXPECT_EQ(platform::ToUtf8(e.Message()), "Document is corrupted");
    }
    EXPECT_EQ(book.Text(u"B2"), "keep");
    EXPECT_EQ(book.Sheet->Hyperlinks().Count(), 0);
    EXPECT_EQ(book.Sheet->Containers().Count(), 0);
  }
}

// Data cut at any byte either pastes (the trailers are optional) or is refused whole: never a
// crash, never a half-pasted sheet.
TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, DataCutAtAnyByteIsRefusedWholeOrPasted) {
  TSheetEditBook source;
  const std::vector<uint8_t> good = TwoCells(source);
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    // A cut that is accepted leaves pasted content behind, which would spoil the checks for the
    // next cut, so each one gets a new workbook.
    TSheetEditBook book;
    book.Set(u"B2", u"keep");
    const std::vector<uint8_t> data(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    try {
      platform::MemoryStream stream(data);
      Helper helper(stream);
      helper.Paste(book.Sheet, TPoint{1, 1});
    } catch (const EdxSpreadSheetReaderError& e) {
      // These checks run only on a refusal; a paste that goes through is not looked at further. An
      // exception of another type is not caught here and fails the test.
      EXPECT_EQ(platform::ToUtf8(e.Message()), "Document is corrupted");
      EXPECT_EQ(book.Text(u"B2"), "keep");
      EXPECT_EQ(book.Sheet->Hyperlinks().Count(), 0);
      EXPECT_EQ(book.Sheet->Containers().Count(), 0);
    }
  }
}
