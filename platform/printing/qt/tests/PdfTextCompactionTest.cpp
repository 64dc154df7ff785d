#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QFont>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/PdfDetails.h"
#include "platform/printing/qt/ReportPrinter.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"

namespace {

namespace fs = std::filesystem;

// The file the toolkit's writer makes of a report, before it is finished, and after.
class PdfTextCompactionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::EnsureGuiApplication(); }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }

  static TdxPrinterPage A4() {
    TdxPrinterPage page;
    page.SetPageSize({210000, 297000});
    return page;
  }
  static std::vector<uint8_t> RawPdf(const TdxPrintingReport& AReport, size_t APages) {
    QByteArray bytes;
    {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QPdfWriter writer(&buffer);
      writer.setResolution(300);
      PrintReport(AReport, std::vector<TdxPrinterPage>(APages, A4()), writer, 300);
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  fs::path Save(const std::vector<uint8_t>& APdf, const std::string& AName) {
    const fs::path file = Scratch.Folder / AName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(APdf.data()), static_cast<std::streamsize>(APdf.size()));
    return file;
  }
  // A line of words as the layout hands them over: measured glyphs with the layout's advances,
  // wider than the font's where AExtra is given (justified text), starting at ALeft.
  static void AddLine(TdxOfficeBrick& APage, const TdxPrintingReport& AReport, int32_t AFont,
                      const std::vector<String>& AWords, int32_t ALeft, int32_t ATop, int32_t AGap) {
    const TdxReportFont& font = AReport.Fonts()[static_cast<size_t>(AFont)];
    QFont qfont(QString::fromStdU16String(platform::ResolveFontFamily(font.Name)));
    qfont.setPixelSize(static_cast<int>(font.Size * 300 / 72.0 + 0.5));
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    const QRawFont raw = QRawFont::fromFont(qfont);
    int32_t left = ALeft;
    for (const String& word : AWords) {
      const QString text = QString::fromStdU16String(word);
      const QList<quint32> indexes = raw.glyphIndexesForString(text);
      const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes, QRawFont::KernedAdvances);
      std::vector<uint16_t> glyphs;
      std::vector<int32_t> widths;
      int32_t width = 0;
      for (qsizetype i = 0; i < indexes.size(); ++i) {
        glyphs.push_back(static_cast<uint16_t>(indexes[i]));
        widths.push_back(static_cast<int32_t>(advances[i].x() + 0.5));
        width += widths.back();
      }
      auto brick = std::make_unique<TdxOfficeTextBrick>();
      brick->SetFontIndex(AFont);
      brick->SetBounds({left, ATop, left + width, ATop + 80});
      brick->SetText(word, glyphs.data(), static_cast<int32_t>(glyphs.size()), widths.data());
      APage.AddDataItem(std::move(brick));
      left += width + AGap;
    }
  }

  officeinterop::TScratch Scratch{"pdftextcompaction"};
};

// A page rendered by poppler, as a greyscale picture's bytes.
std::string Render(const fs::path& AFile, int APage) {
  const std::string page = std::to_string(APage);
  return pdftools::RunCommand("pdftoppm -gray -r 150 -f " + page + " -l " + page + " " +
                              pdftools::Quoted(AFile) + " 2>/dev/null");
}

// The inflated content streams of a file, in its order.
std::vector<std::string> ContentStreams(const std::vector<uint8_t>& APdf) {
  const std::string text(APdf.begin(), APdf.end());
  std::vector<std::string> streams;
  for (size_t at = text.find("stream\n"); at != std::string::npos; at = text.find("stream\n", at + 1)) {
    if (at >= 3 && text.compare(at - 3, 3, "end") == 0) continue;
    const size_t end = text.find("\nendstream", at);
    if (end == std::string::npos) break;
    std::string out(4 << 20, '\0');
    uLongf size = out.size();
    const std::string data = text.substr(at + 7, end - at - 7);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                   data.size()) != Z_OK)
      continue;
    out.resize(size);
    if (out.find("BT") != std::string::npos) streams.push_back(out);
  }
  return streams;
}

size_t CountOf(const std::string& AText, const std::string& AWhat) {
  size_t count = 0;
  for (size_t at = AText.find(AWhat); at != std::string::npos; at = AText.find(AWhat, at + 1)) ++count;
  return count;
}

}  // namespace

// Justified and tabbed lines, Cyrillic, bold and italic, colour, a character no font has and a
// picture: the finished file draws the same pixels and gives the same words in the same places,
// in fewer bytes, with a text object per run of items rather than per word.
TEST_F(PdfTextCompactionTest, TheFinishedFileLooksAndReadsAsTheWritersOwn) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  TdxPrintingReport report;
  const int32_t serif = report.AddFont({u"Liberation Serif", 0xFF000000, 12, false, false});
  const int32_t bold = report.AddFont({u"Liberation Serif", 0xFF000000, 12, true, false});
  const int32_t italic = report.AddFont({u"Liberation Sans", 0xFF2040C0, 11, false, true});
  const int32_t large = report.AddFont({u"DejaVu Sans", 0xFF000000, 17, false, false});
  for (int32_t p = 0; p < 2; ++p) {
    TdxOfficeBrick& page = *report.AddPage({0, 0, 2480, 3508});
    for (int32_t line = 0; line < 12; ++line) {
      const int32_t top = 300 + line * 70;
      AddLine(page, report, serif, {u"Justified", u"text", u"AVATAR", u"Wolf"}, 300, top, 40 + line * 3);
      AddLine(page, report, line % 2 ? bold : italic, {u"\u041F\u0440\u0438\u0432\u0435\u0442", u"mixed"},
              1300, top, 25);
      AddLine(page, report, serif, {u"tab"}, 1900, top, 0);
    }
    AddLine(page, report, large, {u"Large", u"\u0442\u0435\u043A\u0441\u0442"}, 300, 1300, 30);
    // Shaped when printed, with two characters no font has.
    auto shaped = std::make_unique<TdxOfficeTextBrick>();
    shaped->SetFontIndex(serif);
    shaped->SetText(u"Box \uE000\uE001 after");
    shaped->SetBounds({300, 1500, 2000, 1580});
    page.AddDataItem(std::move(shaped));
    platform::Bitmap bitmap;
    bitmap.Width = bitmap.Height = 16;
    for (int32_t i = 0; i < 256; ++i)
      bitmap.Pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x010307));
    auto picture = std::make_unique<TdxOfficeImageBrick>(
        platform::EncodeBitmap(bitmap, platform::PictureKind::Png), 0xFFFFFFFF);
    picture->SetBounds({300, 1700, 600, 2000});
    page.AddDataItem(std::move(picture));
  }
  const std::vector<uint8_t> raw = RawPdf(report, 2);
  const std::vector<uint8_t> finished = FinishPdfDetails(raw, {});
  EXPECT_LT(finished.size(), raw.size());
  // The second sheet shares the first one's resources, neither keeps its empty annotations, and
  // the content streams give their lengths themselves.
  const std::string rawText(raw.begin(), raw.end()), finishedText(finished.begin(), finished.end());
  EXPECT_EQ(CountOf(finishedText, " 0 obj"), CountOf(rawText, " 0 obj") - 5);
  EXPECT_EQ(CountOf(finishedText, "/Annots"), 0u);
  const fs::path before = Save(raw, "before.pdf"), after = Save(finished, "after.pdf");
  EXPECT_EQ(pdftools::PageText(after), pdftools::PageText(before));
  EXPECT_NE(pdftools::PageText(after).find("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"),
            std::string::npos);
  EXPECT_NE(pdftools::PageText(after).find("\xEE\x80\x80\xEE\x80\x81"), std::string::npos);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const std::vector<pdftools::WordBox> wordsBefore = pdftools::WordBoxes(before, page);
    const std::vector<pdftools::WordBox> wordsAfter = pdftools::WordBoxes(after, page);
    ASSERT_EQ(wordsAfter.size(), wordsBefore.size());
    ASSERT_GT(wordsBefore.size(), 80u);
    for (size_t i = 0; i < wordsBefore.size(); ++i) {
      EXPECT_NEAR(wordsAfter[i].Left, wordsBefore[i].Left, 0.001);
      EXPECT_NEAR(wordsAfter[i].Right, wordsBefore[i].Right, 0.001);
      EXPECT_NEAR(wordsAfter[i].Top, wordsBefore[i].Top, 0.001);
    }
    // The renderer places glyphs at quarters of a pixel, and the writer's places are often just on
    // such a quarter: a shift of a millionth of an inch may draw a glyph's edge a quarter further,
    // a quarter of its pixels' ink (64 of 255). Any larger difference is a glyph out of place.
    const std::string picture = Render(before, page), picture2 = Render(after, page);
    ASSERT_GT(picture.size(), 1000u);
    ASSERT_EQ(picture2.size(), picture.size());
    size_t ink = 0, differing = 0;
    int largest = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
      const int a = static_cast<uint8_t>(picture[i]), b = static_cast<uint8_t>(picture2[i]);
      ink += a < 250;
      differing += a != b;
      largest = std::max(largest, std::abs(a - b));
    }
    EXPECT_LE(largest, 64);
    EXPECT_LT(differing, ink / 20);
  }
  EXPECT_EQ(pdftools::ImageEncodings(after), pdftools::ImageEncodings(before));
  const std::vector<std::string> streamsBefore = ContentStreams(raw), streamsAfter = ContentStreams(finished);
  ASSERT_EQ(streamsAfter.size(), 2u);
  for (size_t i = 0; i < streamsAfter.size(); ++i) {
    EXPECT_LT(CountOf(streamsAfter[i], "BT"), CountOf(streamsBefore[i], "BT") / 4);
    EXPECT_EQ(CountOf(streamsAfter[i], " Tj"), 0u);
  }
}

// A content stream that does not inflate, or whose length does not add up, is left as it was;
// the rest of the file is still finished.
TEST_F(PdfTextCompactionTest, ADamagedStreamIsLeftAsItWas) {
  TdxPrintingReport report;
  const int32_t serif = report.AddFont({u"Liberation Serif", 0xFF000000, 12, false, false});
  for (int32_t p = 0; p < 2; ++p)
    AddLine(*report.AddPage({0, 0, 2480, 3508}), report, serif, {u"Some", u"words"}, 300, 300, 40);
  const std::vector<uint8_t> raw = RawPdf(report, 2);
  std::string text(raw.begin(), raw.end());
  // The first content stream's data damaged in its middle: still the same length.
  const size_t first = text.find("stream\n") + 7;
  const size_t firstEnd = text.find("\nendstream", first);
  ASSERT_GT(firstEnd - first, 20u);
  for (size_t i = first + 8; i < first + 16; ++i) text[i] = static_cast<char>(text[i] ^ 0x5A);
  const std::string damaged = text.substr(first, firstEnd - first);
  const std::vector<uint8_t> finished = FinishPdfDetails(std::vector<uint8_t>(text.begin(), text.end()), {});
  const std::string out(finished.begin(), finished.end());
  EXPECT_NE(out.find("stream\n" + damaged + "\nendstream"), std::string::npos);
  // The second page's stream was compacted.
  const std::vector<std::string> streams = ContentStreams(finished);
  ASSERT_FALSE(streams.empty());
  EXPECT_EQ(CountOf(streams.back(), " Tj"), 0u);
  EXPECT_GT(CountOf(streams.back(), "TJ"), 0u);
}
