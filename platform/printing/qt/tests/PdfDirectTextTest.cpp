#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/qt/PdfDetails.h"
#include "platform/printing/qt/PdfDirectText.h"
#include "platform/printing/qt/ReportPrinter.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kDpi = 300;

// What one page shows, drawn on the print canvas.
using TScene = std::function<void(TdxReportPrintCanvas&)>;

// The pages drawn into the toolkit's PDF writer as the export draws them, with the record of the
// export's own text or without (the toolkit writes all text).
void Draw(const std::vector<TScene>& APages, TPdfDirectText* ARecord, std::vector<uint8_t>& ARaw) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    TdxReportTextCache cache;
    for (size_t i = 0; i < APages.size(); ++i) {
      if (i > 0) writer.newPage();
      TdxGraphics graphics(painter);
      TdxReportPrintCanvas canvas(graphics, kDpi, &cache, ARecord, i);
      APages[i](canvas);
    }
    painter.end();
  }
  ARaw.assign(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Export(const std::vector<TScene>& APages, bool AOwnText) {
  TPdfDirectText record;
  std::vector<uint8_t> raw;
  Draw(APages, AOwnText ? &record : nullptr, raw);
  const std::vector<std::pair<double, double>> sizes(APages.size(), {595.28, 841.89});
  return FinishPdfDetails(raw, sizes, AOwnText ? &record : nullptr);
}

// The text with the Latin ligatures' presentation forms written out.
std::string WithoutLigatures(std::string AText) {
  static const std::pair<const char*, const char*> kForms[] = {{"\xEF\xAC\x80", "ff"},
                                                               {"\xEF\xAC\x81", "fi"},
                                                               {"\xEF\xAC\x82", "fl"},
                                                               {"\xEF\xAC\x83", "ffi"},
                                                               {"\xEF\xAC\x84", "ffl"}};
  for (const auto& [form, letters] : kForms)
    for (size_t at = AText.find(form); at != std::string::npos; at = AText.find(form, at))
      AText.replace(at, 3, letters);
  return AText;
}

class PdfDirectTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::EnsureGuiApplication(); }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }

  fs::path Save(const std::vector<uint8_t>& APdf, const std::string& AName) {
    const fs::path file = Scratch.Folder / AName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(APdf.data()), static_cast<std::streamsize>(APdf.size()));
    return file;
  }

  officeinterop::TScratch Scratch{"pdfdirecttext"};
};

// Text in two faces and colours, a box drawn over part of it and text over the box, text the
// toolkit keeps (a colour not opaque, a turned line, a character no font has), and a second page.
const std::vector<TScene>& MixedPages() {
  static const std::vector<TScene> pages = {
      [](TdxReportPrintCanvas& ACanvas) {
        ACanvas.DrawString(u"Plain words in one face", u"Liberation Serif", 12, 0xFF000000,
                           {300, 300, 2000, 360});
        const String bold = u"\u041F\u0440\u0438\u0432\u0435\u0442 bold red";
        platform::CanvasTextRun run;
        run.Text = &bold;
        run.FontName = u"Liberation Sans";
        run.SizeInPoints = 14;
        run.Bold = true;
        ACanvas.DrawTextRun(run, 0xFFCC0000, {300, 400, 2000, 470});
        // Over the first words: what is drawn later covers them.
        ACanvas.FillRectangle(0xFF4060C0, {280, 280, 800, 570});
        ACanvas.DrawString(u"over the box", u"Liberation Serif", 12, 0xFFFFFFFF, {300, 500, 800, 560});
        ACanvas.DrawString(u"half see-through", u"Liberation Sans", 12, 0x80000000, {300, 600, 2000, 660});
        ACanvas.PushRotationTransform({1200, 1200}, 90);
        ACanvas.DrawString(u"turned about", u"Liberation Sans", 12, 0xFF000000, {1200, 1200, 2000, 1260});
        ACanvas.PopTransform();
        ACanvas.DrawString(u"box \uE123 here", u"Liberation Sans", 12, 0xFF000000, {300, 800, 2000, 860});
        ACanvas.DrawString(u"italic tail", u"Liberation Serif", 11, 0xFF006000, {300, 900, 2000, 960});
        ACanvas.DrawString(u"same line", u"Liberation Serif", 11, 0xFF006000, {700, 900, 2000, 960});
      },
      [](TdxReportPrintCanvas& ACanvas) {
        ACanvas.DrawString(u"Second page", u"DejaVu Sans", 16, 0xFF202020, {300, 300, 2000, 380});
        // A window of a grid: moved and scaled, as a sheet's page draws its cells.
        ACanvas.PushWorldTransform(0.5f, {400, 900});
        ACanvas.DrawString(u"scaled cell", u"Liberation Sans", 12, 0xFF000000, {300, 300, 2000, 360});
        ACanvas.DrawString(u"next cell", u"Liberation Sans", 12, 0xFF000000, {300, 400, 2000, 460});
        ACanvas.PopTransform();
        ACanvas.DrawString(u"after the window", u"DejaVu Sans", 12, 0xFF000000, {300, 1500, 2000, 1560});
        // Ligatures, where a face has them, keep their characters.
        ACanvas.DrawString(u"office finally flows", u"DejaVu Serif", 12, 0xFF000000, {300, 1700, 2000, 1760});
        ACanvas.DrawString(u"office finally flows", u"Carlito", 12, 0xFF000000, {300, 1800, 2000, 1860});
      }};
  return pages;
}

}  // namespace

// The runs of one group go where their mark stood: a run after anything else drawn, or after
// text the toolkit writes, begins a group of its own.
TEST_F(PdfDirectTextTest, RunsFollowingOtherDrawingBeginAGroup) {
  TPdfDirectText record;
  std::vector<uint8_t> raw;
  Draw(MixedPages(), &record, raw);
  // Page 1: the two first lines; the line over the box; the two last lines, after the text the
  // toolkit keeps. Page 2: its line, the two cells of the window, the lines after it.
  EXPECT_EQ(record.GroupCount(0), 3u);
  EXPECT_EQ(record.GroupCount(1), 3u);
}

// The export's own text reads and looks as the toolkit's writer would have given it.
TEST_F(PdfDirectTextTest, TheTextReadsAndLooksAsTheToolkitWouldDrawIt) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const fs::path own = Save(Export(MixedPages(), true), "own.pdf");
  const fs::path toolkit = Save(Export(MixedPages(), false), "toolkit.pdf");
  for (int page : {1, 2}) {
    // The toolkit names a ligature by its presentation form (U+FB00 to U+FB04), the export by the
    // characters it joins, as a search for the word needs.
    EXPECT_EQ(pdftools::Words(pdftools::PageText(own, page)),
              pdftools::Words(WithoutLigatures(pdftools::PageText(toolkit, page))))
        << "page " << page;
    const pdftools::GreyPage a = pdftools::RenderPage(own, page, 100, Scratch.Folder / "a");
    const pdftools::GreyPage b = pdftools::RenderPage(toolkit, page, 100, Scratch.Folder / "b");
    ASSERT_GT(a.Width, 0);
    ASSERT_EQ(a.Width, b.Width);
    ASSERT_EQ(a.Height, b.Height);
    size_t ink = 0, differing = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) {
      const int x = static_cast<unsigned char>(a.Pixels[i]), y = static_cast<unsigned char>(b.Pixels[i]);
      if (y < 128) ++ink;
      if (std::abs(x - y) > 96) ++differing;
    }
    EXPECT_GT(ink, 500u) << "page " << page;
    // The rasteriser's hinting may move an edge pixel; a glyph lost, moved or drawn under the box
    // changes hundreds.
    EXPECT_LT(differing, 40u) << "page " << page;
  }
  const std::vector<std::string> words = pdftools::Words(pdftools::PageText(own, 1));
  const std::vector<std::string> second = pdftools::Words(pdftools::PageText(own, 2));
  EXPECT_EQ(second,
            (std::vector<std::string>{"Second", "page", "scaled", "cell", "next", "cell", "after", "the",
                                      "window", "office", "finally", "flows", "office", "finally", "flows"}));
  for (const char* word : {"Plain", "face", "over", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "red",
                           "see-through", "turned", "here", "tail", "line"})
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
  // The faces embedded as subsets, the mark font gone with its marks.
  const std::vector<pdftools::FontEntry> fonts = pdftools::Fonts(own);
  EXPECT_GE(fonts.size(), 3u);
  for (const pdftools::FontEntry& font : fonts) {
    EXPECT_TRUE(font.Subset) << font.Name;
    EXPECT_EQ(font.Name.find('+'), 6u) << font.Name;
    EXPECT_EQ(font.Name.find(TPdfDirectText::MarkFamily), std::string::npos) << font.Name;
  }
}

// A file whose marks are not where the record has its groups cannot take its text: the export
// fails rather than lose it.
TEST_F(PdfDirectTextTest, AFileWithoutTheMarksRaisesTheError) {
  TPdfDirectText record;
  std::vector<uint8_t> withMarks, withoutMarks;
  Draw(MixedPages(), &record, withMarks);
  Draw(MixedPages(), nullptr, withoutMarks);
  const std::vector<std::pair<double, double>> sizes(2, {595.28, 841.89});
  EXPECT_THROW(FinishPdfDetails(withoutMarks, sizes, &record), platform::IOException);
  // Fewer marks than groups: one page's marks cut out.
  const std::vector<TScene> firstOnly(MixedPages().begin(), MixedPages().begin() + 1);
  std::vector<uint8_t> onePage;
  TPdfDirectText other;
  Draw(firstOnly, &other, onePage);
  EXPECT_THROW(FinishPdfDetails(onePage, sizes, &record), platform::IOException);
  EXPECT_THROW(FinishPdfDetails(std::vector<uint8_t>{'%', 'P', 'D', 'F'}, sizes, &record),
               platform::IOException);
  // With its own file the record finishes.
  EXPECT_NO_THROW(FinishPdfDetails(withMarks, sizes, &record));
}

// A font that is no face of a file is left to the toolkit, not read: an invalid font, and the
// font of empty boxes the toolkit gives for a size past its engines' (which has no names).
TEST_F(PdfDirectTextTest, AFontThatIsNoFaceOfAFileIsLeftToTheToolkit) {
  TPdfDirectText record;
  QFont huge("Liberation Sans");
  huge.setPixelSize(70000);
  QFont plain("Liberation Sans");
  plain.setPixelSize(50);
  EXPECT_EQ(record.FaceIndex(QRawFont()), -1);
  EXPECT_EQ(record.FaceIndex(QRawFont::fromFont(huge)), -1);
  EXPECT_EQ(record.FaceIndex(QRawFont::fromFont(plain)), 0);
}
