#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetPasteCellDataFromStreamHelper.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

using Helper = TdxSpreadSheetPasteCellDataFromStreamHelper;

namespace {

std::vector<uint8_t> Bytes(const std::function<void(TcxWriter&)>& AWrite, int32_t AVersion = 13) {
  platform::MemoryStream stream;
  TcxWriter writer(stream, AVersion);
  AWrite(writer);
  return stream.Data();
}

void WriteSection(TcxWriter& AWriter, const std::vector<uint8_t>& AData) {
  AWriter.WriteInteger(static_cast<int32_t>(AData.size()));
  if (!AData.empty()) AWriter.WriteBuffer(AData.data(), static_cast<int64_t>(AData.size()));
}

void WriteRect(TcxWriter& AWriter, const TRect& R) {
  for (int32_t value : {R.Left, R.Top, R.Right, R.Bottom}) AWriter.WriteInteger(value);
}

// Older data of two cells side by side: a styled number with a web link, then an absent
// position; an array formula over the first; a trailer of version 4 with comments.
std::vector<uint8_t> TwoCells(TSheetEditBook& ASource) {
  TdxSpreadSheetCell* number = ASource.Cell(u"Z1");
  number->SetAsFloat(42);
  number->Style().Brush().SetBackgroundColor(0x00FF00);
  const std::vector<uint8_t> styles = Bytes([&](TcxWriter& W) {
    W.WriteInteger(1);
    TdxSpreadSheetCellStyles::SaveStyleToStream(*number->StyleHandle(), W);
  });
  TdxSpreadSheetHyperlink* link = ASource.Sheet->Hyperlinks().Add(0, 25);
  link->SetValue(u"https://example.com/");
  const std::vector<uint8_t> cells = Bytes(
      [&](TcxWriter& W) {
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
  return Bytes([&](TcxWriter& W) {
    W.WriteInteger(1);
    WriteRect(W, TRect{3, 3, 4, 3});
    W.WriteInteger(0);  // merged areas
    WriteSection(W, styles);
    WriteSection(W, cells);
    WriteSection(W, {});
    W.WriteInteger(0);  // array formulas
    W.WriteInteger(2);
    W.WriteInteger(0);
    W.WriteInteger(4);
    WriteRect(W, TRect{3, 3, 4, 3});
    W.WriteByte(2);  // cut
    W.WriteWideString(u"sheet-id");
    W.WriteInteger(3);
    WriteSection(W, {1, 2, 3});
  });
}

}  // namespace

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

TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, PastesCellsStylesAndLinksAndClearsAbsentPositions) {
  TSheetEditBook source;
  platform::MemoryStream stream(TwoCells(source));
  Helper helper(stream);
  EXPECT_EQ(helper.DataArea(), (TRect{3, 3, 4, 3}));
  EXPECT_EQ(helper.CopyMode(), TdxSpreadSheetClipboardCopyMode::ccmCut);
  EXPECT_EQ(helper.Comments().size(), 3u);

  TSheetEditBook book;
  book.Set(u"C2", u"old");  // stands where the absent position lands
  book.Cell(u"C2")->Style().Brush().SetBackgroundColor(0x0000FF);
  helper.Paste(book.Sheet, TPoint{1, 1});
  EXPECT_EQ(book.Text(u"B2"), "42");
  EXPECT_EQ(book.Cell(u"B2")->StyleHandle()->Brush()->BackgroundColor, static_cast<TColor>(0x00FF00));
  ASSERT_NE(book.Sheet->GetCell(1, 2), nullptr);  // cleared, not deleted
  EXPECT_EQ(book.Text(u"C2"), "");
  EXPECT_EQ(book.Sheet->GetCell(1, 2)->StyleHandle(), book.Sheet->GetCellStyles().DefaultStyle());
  ASSERT_NE(book.Sheet->Hyperlinks().FindItem(1, 1), nullptr);
  EXPECT_EQ(book.Sheet->Hyperlinks().FindItem(1, 1)->Area(), (TRect{1, 1, 1, 1}));
}

TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, DamagedDataIsRefusedAndTheSheetStaysAsItWas) {
  TSheetEditBook source;
  const std::vector<uint8_t> good = TwoCells(source);
  // Offsets into the good data: the area, the styles count, the first cell's style index.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> damaged;
  for (size_t cut : {size_t{3}, size_t{20}, size_t{40}, good.size() - 30})
    damaged.emplace_back("cut at " + std::to_string(cut),
                         std::vector<uint8_t>(good.begin(), good.begin() + cut));
  auto patched = [&](size_t AOffset, int32_t AValue) {
    std::vector<uint8_t> data = good;
    for (size_t i = 0; i < 4; ++i)
      data[AOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(AValue) >> (8 * i));
    return data;
  };
  damaged.emplace_back("area off the grid", patched(12, 20000));
  damaged.emplace_back("huge merged count", patched(20, 0x7FFFFFFF));
  damaged.emplace_back("negative section", patched(24, -5));
  damaged.emplace_back("style index out of the table", [&] {
    // The style section's size, then the cells section's size, then two integers and the flag.
    const int32_t stylesSize =
        static_cast<int32_t>(good[24] | good[25] << 8 | good[26] << 16 | good[27] << 24);
    return patched(28 + static_cast<size_t>(stylesSize) + 4 + 9, 5);
  }());
  for (const auto& [name, data] : damaged) {
    SCOPED_TRACE(name);
    TSheetEditBook book;
    book.Set(u"B2", u"keep");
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
  }
}

// Data cut at any byte either pastes (the trailers are optional) or is refused whole: never a
// crash, never a half-pasted sheet.
TEST(TdxSpreadSheetPasteCellDataFromStreamHelper, DataCutAtAnyByteIsRefusedWholeOrPasted) {
  TSheetEditBook source;
  const std::vector<uint8_t> good = TwoCells(source);
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    TSheetEditBook book;
    book.Set(u"B2", u"keep");
    const std::vector<uint8_t> data(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    try {
      platform::MemoryStream stream(data);
      Helper helper(stream);
      helper.Paste(book.Sheet, TPoint{1, 1});
    } catch (const EdxSpreadSheetReaderError& e) {
      EXPECT_EQ(platform::ToUtf8(e.Message()), "Document is corrupted");
      EXPECT_EQ(book.Text(u"B2"), "keep");
      EXPECT_EQ(book.Sheet->Hyperlinks().Count(), 0);
    }
  }
}
