#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/html/HtmlClipboardData.h"

namespace {

std::vector<uint8_t> ClipBytes(const std::string& AText) {
  return std::vector<uint8_t>(AText.begin(), AText.end());
}

// Clipboard data with a header of ten-digit offsets around the page, the fragment being AFragment.
std::string ClipboardBytes(const std::string& ABefore, const std::string& AFragment,
                           const std::string& AAfter) {
  const char* format =
      "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n"
      "SourceURL:http://example.com/a\r\n";
  char probe[512];
  const size_t headerLength = static_cast<size_t>(
      std::snprintf(probe, sizeof probe, format, size_t{0}, size_t{0}, size_t{0}, size_t{0}));
  const size_t start = headerLength;
  const size_t fragmentStart = start + ABefore.size();
  const size_t fragmentEnd = fragmentStart + AFragment.size();
  const size_t end = fragmentEnd + AAfter.size();
  char header[512];
  std::snprintf(header, sizeof header, format, start, end, fragmentStart, fragmentEnd);
  return header + ABefore + AFragment + AAfter;
}

}  // namespace

TEST(TdxHtmlClipboardData, TenDigitOffsetsGiveThePageAndItsFragment) {
  const std::string before = "<html><body>\xC3\xA9t\xC3\xA9 <!--StartFragment-->";
  const std::string fragment = "<b>gr\xC3\xBC\xC3\x9F</b>";
  const std::string bytes = ClipboardBytes(before, fragment, "<!--EndFragment--></body></html>");
  const TdxHtmlClipboardData data(ClipBytes(bytes));
  ASSERT_FALSE(data.IsEmpty());
  EXPECT_EQ(data.SourceUri(), u"http://example.com/a");
  // Character offsets, though the header counts bytes of UTF-8.
  EXPECT_EQ(data.HtmlContent().substr(static_cast<size_t>(data.StartFragment()),
                                      static_cast<size_t>(data.EndFragment() - data.StartFragment())),
            u"<b>gr\u00FC\u00DF</b>");
  // The marks the page already had give way to the two around the fragment.
  EXPECT_EQ(
      TdxHtmlClipboardData::BuildMarkedPage(data.HtmlContent(), data.StartFragment(), data.EndFragment()),
      u"<html><body>\u00E9t\u00E9 <!--StartFragment--><b>gr\u00FC\u00DF</b><!--EndFragment--></body></html>");
}

TEST(TdxHtmlClipboardData, OffsetsOutsideTheDataOrReversedGiveNothing) {
  const std::string page = "<p>x</p>";
  const std::vector<std::string> cases = {
      "StartHTML:0000000040\r\nStartFragment:0000000030\r\nEndFragment:0000000045\r\n" +
          page,  // fragment before page
      "StartHTML:0000000000\r\nStartFragment:0000000050\r\nEndFragment:0000000040\r\n" + page,  // reversed
      "StartHTML:0000000000\r\nStartFragment:0000000000\r\nEndFragment:9999999999\r\n" +
          page,  // past the data
      "StartHTML:-5\r\nStartFragment:-3\r\nEndFragment:-1\r\n" + page,
      "StartHTML:99999999999999999999999999\r\n" + page,
      "Version:0.9\r\n" + page,  // no offsets at all
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_TRUE(TdxHtmlClipboardData(ClipBytes(bytes)).IsEmpty());
  }
  // The data ends at its first NUL: an offset into the block's slack is past it.
  std::string padded =
      "StartHTML:0000000000\r\nStartFragment:0000000000\r\nEndFragment:0000000150\r\n" + page;
  padded.resize(200, '\0');
  EXPECT_TRUE(TdxHtmlClipboardData(ClipBytes(padded)).IsEmpty());
  // Every truncation of good data reads or gives nothing, never more than it holds.
  const std::string good = ClipboardBytes("<html>", "<i>f</i>", "</html>");
  for (size_t n = 0; n <= good.size(); ++n) {
    const TdxHtmlClipboardData data(ClipBytes(good.substr(0, n)));
    EXPECT_LE(data.StartFragment(), data.EndFragment());
    EXPECT_LE(static_cast<size_t>(data.EndFragment()), data.HtmlContent().size());
  }
}

TEST(TdxHtmlClipboardData, HtmlWithoutAHeaderIsPageAndFragmentAtOnce) {
  const TdxHtmlClipboardData data =
      TdxHtmlClipboardData::FromMimeData(ClipBytes("<meta charset=utf-8><b>x</b>"));
  EXPECT_EQ(data.HtmlContent(), u"<meta charset=utf-8><b>x</b>");
  EXPECT_EQ(data.StartFragment(), 0);
  EXPECT_EQ(data.EndFragment(), static_cast<int32_t>(data.HtmlContent().size()));
  // Data with a header still reads its offsets.
  const TdxHtmlClipboardData headed =
      TdxHtmlClipboardData::FromMimeData(ClipBytes(ClipboardBytes("<p>", "y", "</p>")));
  EXPECT_EQ(headed.HtmlContent(), u"<p>y</p>");
  EXPECT_EQ(headed.StartFragment(), 3);
  EXPECT_EQ(headed.EndFragment(), 4);
  // UTF-16 with its byte-order mark, in either order, an odd last byte and a final NUL left out.
  for (const bool little : {true, false}) {
    std::vector<uint8_t> bytes = little ? std::vector<uint8_t>{0xFF, 0xFE} : std::vector<uint8_t>{0xFE, 0xFF};
    for (char16_t ch : std::u16string(u"<b>\u00E9</b>\0junk", 13)) {
      bytes.push_back(static_cast<uint8_t>(little ? ch & 0xFF : ch >> 8));
      bytes.push_back(static_cast<uint8_t>(little ? ch >> 8 : ch & 0xFF));
    }
    bytes.push_back(0x41);
    const TdxHtmlClipboardData wide = TdxHtmlClipboardData::FromMimeData(bytes);
    EXPECT_EQ(wide.HtmlContent(), u"<b>\u00E9</b>");
    EXPECT_EQ(wide.EndFragment(), 8);
  }
}
