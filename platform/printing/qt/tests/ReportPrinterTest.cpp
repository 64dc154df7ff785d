#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPrinter>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "platform/printing/PrintingReport.h"
#include "platform/printing/qt/ReportPrinter.h"
#include "platform/testing/OfficeInterop.h"
#include "platform/testing/PdfTools.h"

namespace {

namespace fs = std::filesystem;

class ReportPrinterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::EnsureGuiApplication(); }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }

  // A page of A4 at 300 dpi (2480 x 3507 units), portrait or landscape.
  static TdxPrinterPage A4(bool ALandscape) {
    TdxPrinterPage page;
    page.SetPageSize({209973, 296926});
    page.SetLandscape(ALandscape);
    page.SetMargins({25400, 25400, 25400, 25400});
    return page;
  }
  static TdxOfficeTextBrick* AddText(TdxOfficeBrick& APage, int32_t AFont, const String& AText,
                                     int32_t ATop) {
    auto brick = std::make_unique<TdxOfficeTextBrick>();
    brick->SetText(AText);
    brick->SetFontIndex(AFont);
    brick->SetBounds({300, ATop, 2000, ATop + 60});
    return APage.AddDataItem(std::move(brick));
  }
  fs::path Save(const std::vector<uint8_t>& APdf) {
    const fs::path file = Scratch.Folder / "report.pdf";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(APdf.data()), static_cast<std::streamsize>(APdf.size()));
    return file;
  }

  officeinterop::TScratch Scratch{"reportprinter"};
};

}  // namespace

TEST_F(ReportPrinterTest, APrinterPageBecomesAFullPageLayoutOfItsPaper) {
  const QPageLayout portrait = ToPageLayout(A4(false));
  EXPECT_EQ(portrait.mode(), QPageLayout::FullPageMode);
  EXPECT_EQ(portrait.pageSize().id(), QPageSize::A4);
  EXPECT_EQ(portrait.fullRectPoints().size(), QSize(595, 842));
  const QPageLayout landscape = ToPageLayout(A4(true));
  EXPECT_EQ(landscape.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(landscape.fullRectPoints().size(), QSize(842, 595));
  EXPECT_NEAR(landscape.margins(QPageLayout::Millimeter).left(), 25.4, 0.01);
  // A paper in inches keeps its unit.
  TdxPrinterPage letter(TdxPrinterPageUnits::Inches);
  letter.SetPageSize({8500, 11000});
  EXPECT_EQ(ToPageLayout(letter).pageSize().id(), QPageSize::Letter);
}

// Text bricks print as glyph runs: those with measured glyphs draw them, those without are shaped
// when printed. Either way the PDF holds the text.
TEST_F(ReportPrinterTest, TextWithAndWithoutGlyphsPrintsAsText) {
  TdxPrintingReport report;
  const int32_t font = report.AddFont({u"Liberation Sans", 0xFF000000, 12, false, false});
  const int32_t bold = report.AddFont({u"Liberation Serif", 0xFF000000, 14, true, true});
  TdxOfficeBrick* first = report.AddPage({0, 0, 2480, 3507});
  AddText(*first, font, u"Shaped here", 300);
  AddText(*first, bold, u"\u041F\u0440\u0438\u0432\u0435\u0442 bold", 400);
  // Glyphs of the face, as a measurer that keeps glyph runs would hand them over.
  QFont qfont("Liberation Sans");
  qfont.setPixelSize(50);
  const QRawFont raw = QRawFont::fromFont(qfont);
  const QString text = "Measured glyphs";
  const QList<quint32> indexes = raw.glyphIndexesForString(text);
  const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
  std::vector<uint16_t> glyphs;
  std::vector<int32_t> widths;
  for (qsizetype i = 0; i < indexes.size(); ++i) {
    glyphs.push_back(static_cast<uint16_t>(indexes[i]));
    widths.push_back(static_cast<int32_t>(advances[i].x() + 0.5));
  }
  TdxOfficeTextBrick* measured = AddText(*first, font, u"Measured glyphs", 500);
  measured->SetText(u"Measured glyphs", glyphs.data(), static_cast<int32_t>(glyphs.size()), widths.data());
  ASSERT_TRUE(measured->HasText());
  TdxOfficeBrick* second = report.AddPage({0, 0, 3507, 2480});
  AddText(*second, font, u"Second sheet", 300);

  const std::vector<uint8_t> pdf = ReportToPdf(report, {A4(false), A4(true)}, 300, u"Report");
  ASSERT_GT(pdf.size(), 5u);
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const fs::path file = Save(pdf);
  EXPECT_EQ(pdftools::PageSizes(file), (std::vector<std::pair<int, int>>{{595, 842}, {842, 595}}));
  EXPECT_EQ(pdftools::Words(pdftools::PageText(file, 1)),
            (std::vector<std::string>{"Shaped", "here", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                                      "bold", "Measured", "glyphs"}));
  EXPECT_EQ(pdftools::Words(pdftools::PageText(file, 2)), (std::vector<std::string>{"Second", "sheet"}));
}

// The file says what the format asks: each sheet's own size (A4 is not 595 x 842 points), the
// subset tag in the names of an embedded subset's fonts, and a picture that came without loss
// kept without loss, a photograph as JPEG.
TEST_F(ReportPrinterTest, ThePdfHasExactSheetsTaggedSubsetsAndLosslessPictures) {
  TdxPrintingReport report;
  const int32_t font = report.AddFont({u"Liberation Serif", 0xFF000000, 12, false, false});
  TdxOfficeBrick* page = report.AddPage({0, 0, 2480, 3507});
  AddText(*page, font, u"Pictures", 300);
  platform::Bitmap bitmap;
  bitmap.Width = bitmap.Height = 16;
  for (int32_t i = 0; i < 256; ++i)
    bitmap.Pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x010307));
  for (platform::PictureKind kind : {platform::PictureKind::Png, platform::PictureKind::Jpeg}) {
    auto picture = std::make_unique<TdxOfficeImageBrick>(platform::EncodeBitmap(bitmap, kind), 0xFFFFFFFF);
    picture->SetBounds({300, kind == platform::PictureKind::Png ? 500 : 800, 500, 700});
    page->AddDataItem(std::move(picture));
  }
  report.AddPage({0, 0, 3507, 2480});
  const std::vector<uint8_t> pdf = ReportToPdf(report, {A4(false), A4(true)}, 300, u"Report");
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const fs::path file = Save(pdf);
  // 209.973 x 296.926 mm
  const std::vector<std::pair<double, double>> sizes = pdftools::ExactPageSizes(file);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_NEAR(sizes[0].first, 595.20, 0.01);
  EXPECT_NEAR(sizes[0].second, 841.68, 0.01);
  EXPECT_NEAR(sizes[1].first, 841.68, 0.01);
  EXPECT_NEAR(sizes[1].second, 595.20, 0.01);
  // The text still stands where it stood, from the sheet's top.
  const std::vector<pdftools::WordBox> words = pdftools::WordBoxes(file, 1);
  ASSERT_FALSE(words.empty());
  EXPECT_NEAR(words[0].Left, 300 * 72.0 / 300, 1);
  EXPECT_NEAR(words[0].Top, 300 * 72.0 / 300, 1);
  const std::vector<pdftools::FontEntry> fonts = pdftools::Fonts(file);
  ASSERT_FALSE(fonts.empty());
  for (const pdftools::FontEntry& entry : fonts) {
    EXPECT_TRUE(entry.Subset) << entry.Name;
    EXPECT_EQ(entry.Name.find('+'), 6u) << entry.Name;
  }
  EXPECT_EQ(pdftools::ImageEncodings(file), (std::vector<std::string>{"image", "jpeg"}));
}

TEST_F(ReportPrinterTest, EveryReportPageNeedsItsPrinterPage) {
  TdxPrintingReport report;
  report.AddPage({0, 0, 100, 100});
  report.AddPage({0, 0, 100, 100});
  EXPECT_THROW(ReportToPdf(report, {A4(false)}, 300), platform::ArgumentException);
  EXPECT_THROW(ReportToPdf(report, {A4(false), A4(false)}, 0), platform::ArgumentException);
  // A file that cannot be written leaves nothing behind.
  const fs::path missing = Scratch.Folder / "missing" / "x.pdf";
  const std::string name = missing.string();
  EXPECT_ANY_THROW(SaveReportAsPdf(report, {A4(false), A4(false)}, 300, platform::FromUtf8(name)));
  EXPECT_FALSE(fs::exists(missing));
}

namespace {

// The columns of a picture where any pixel is darker than mid grey, as (first, last).
std::pair<int, int> InkColumns(const QImage& AImage) {
  int first = -1, last = -1;
  for (int x = 0; x < AImage.width(); ++x)
    for (int y = 0; y < AImage.height(); ++y)
      if (qGray(AImage.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

}  // namespace

// The shaped texts are kept for the whole report: the same word in another font or size on a
// later page must still be shaped in that font.
TEST_F(ReportPrinterTest, TheSameWordInAnotherFontIsDrawnInThatFont) {
  TdxPrintingReport report;
  const int32_t small = report.AddFont({u"Liberation Sans", 0xFF000000, 12, false, false});
  const int32_t large = report.AddFont({u"Liberation Sans", 0xFF000000, 24, true, false});
  AddText(*report.AddPage({0, 0, 2480, 3507}), small, u"Same", 300);
  AddText(*report.AddPage({0, 0, 2480, 3507}), large, u"Same", 300);
  AddText(*report.AddPage({0, 0, 2480, 3507}), small, u"Same", 300);
  TdxReportTextCache cache;
  std::vector<std::pair<int, int>> ink;
  for (int32_t page = 0; page < 3; ++page)
    ink.push_back(InkColumns(ReportPageImage(report, page, 300, 96, &cache)));
  EXPECT_EQ(cache.ShapedCount(), 2u);
  EXPECT_NEAR(ink[0].first, 96, 2);  // the brick starts an inch in
  EXPECT_GT(ink[1].second - ink[1].first, (ink[0].second - ink[0].first) * 3 / 2);
  EXPECT_EQ(ink[2], ink[0]);
  EXPECT_THROW(ReportPageImage(report, 3, 300, 96), platform::OutOfRangeException);
  EXPECT_THROW(ReportPageImage(report, 0, 300, 0), platform::ArgumentException);
  EXPECT_THROW(ReportPageImage(report, 0, 300, 96 * 100), platform::ArgumentException);  // 82000 pixels wide
}

TEST_F(ReportPrinterTest, TheShapedTextsAndFontsStayWithinTheirBounds) {
  TdxReportTextCache cache;
  const TdxReportTextCache::TFontKey font{u"Liberation Sans", 50, false, false};
  for (size_t i = 0; i <= TdxReportTextCache::MaxShapedTexts; ++i) {
    cache.Shaped(font, u"w" + platform::FromUtf8(std::to_string(i)));
    ASSERT_LE(cache.ShapedCount(), TdxReportTextCache::MaxShapedTexts);
  }
  for (int32_t size = 1; size <= static_cast<int32_t>(TdxReportTextCache::MaxFonts) + 10; ++size) {
    cache.Shaped({u"Liberation Serif", size, false, false}, u"w0");
    ASSERT_LE(cache.FontCount(), TdxReportTextCache::MaxFonts);
  }
  // After starting afresh a text is shaped again, whole.
  qsizetype glyphs = 0;
  for (const QGlyphRun& run : cache.Shaped(font, u"w0")) glyphs += run.glyphIndexes().size();
  EXPECT_EQ(glyphs, 2);
}

// A printer given a range of pages in its dialog prints only those: the toolkit leaves the
// skipping to the program.
TEST_F(ReportPrinterTest, APrinterPrintsOnlyItsRangeOfPages) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  TdxPrintingReport report;
  const int32_t font = report.AddFont({u"Liberation Sans", 0xFF000000, 12, false, false});
  std::vector<TdxPrinterPage> pages;
  for (int32_t i = 1; i <= 4; ++i) {
    AddText(*report.AddPage({0, 0, 2480, 3507}), font, platform::FromUtf8("Sheet" + std::to_string(i)), 300);
    pages.push_back(A4(false));
  }
  struct Case {
    int From, To;
    std::vector<std::string> Texts;  // one per printed page; none: nothing printed
  };
  for (const Case& c :
       {Case{2, 3, {"Sheet2", "Sheet3"}}, Case{3, 9, {"Sheet3", "Sheet4"}}, Case{4, 4, {"Sheet4"}},
        Case{0, 0, {"Sheet1", "Sheet2", "Sheet3", "Sheet4"}}, Case{5, 6, {}}}) {
    SCOPED_TRACE(c.From);
    const fs::path file = Scratch.Folder / ("range" + std::to_string(c.From) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    if (c.From > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.From, c.To);
    }
    PrintReport(report, pages, printer, 300);
    if (c.Texts.empty()) {
      EXPECT_FALSE(fs::exists(file));
      continue;
    }
    ASSERT_EQ(pdftools::PageSizes(file).size(), c.Texts.size());
    for (size_t i = 0; i < c.Texts.size(); ++i)
      EXPECT_EQ(pdftools::Words(pdftools::PageText(file, static_cast<int>(i) + 1)),
                std::vector<std::string>{c.Texts[i]});
  }
}

namespace {

// Where a picture of grey pixels has ink (darker than mid grey): its box in pixels, empty where none.
struct TInkBox {
  int Left = -1, Top = -1, Right = -1, Bottom = -1;
  bool Empty() const { return Left < 0; }
};
template <typename TGrey>
TInkBox InkBox(int AWidth, int AHeight, TGrey AGrey) {
  TInkBox box;
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x)
      if (AGrey(x, y) < 128) {
        if (box.Empty()) box = {x, y, x, y};
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

}  // namespace

// Text larger than the toolkit's font engines make (they answer with a font of empty boxes) still
// prints, exported and in the preview: the same letter at 4,000 points stands where, and as large
// as, five times the letter at 800 points. Shaped and measured runs alike; the PDF keeps the text.
TEST_F(ReportPrinterTest, TextLargerThanTheFontEnginesMakePrintsScaledUp) {
  // A document's report: 1440 units to the inch, a sheet of 100 inches square.
  constexpr int32_t kDpi = 1440;
  constexpr int32_t kSide = 100 * kDpi;
  TdxPrinterPage sheet(TdxPrinterPageUnits::Inches);
  sheet.SetPageSize({100000, 100000});
  const auto measured = [](double ASizeInPoints) {
    // The glyph and its advance as the layout measures them, at the report's size.
    QFont qfont("Liberation Sans");
    qfont.setPixelSize(1000);
    const QRawFont raw = QRawFont::fromFont(qfont);
    const QList<quint32> glyphs = raw.glyphIndexesForString("HH");
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    const double scale = ASizeInPoints * kDpi / 72.0 / 1000.0;
    return std::make_pair(std::vector<uint16_t>(glyphs.begin(), glyphs.end()),
                          std::vector<int32_t>{static_cast<int32_t>(std::lround(advances[0].x() * scale)),
                                               static_cast<int32_t>(std::lround(advances[1].x() * scale))});
  };
  for (bool measuredRun : {false, true}) {
    SCOPED_TRACE(measuredRun ? "measured" : "shaped");
    TdxPrintingReport report;
    for (float size : {800.0f, 4000.0f}) {
      const int32_t font = report.AddFont({u"Liberation Sans", 0xFF000000, size, false, false});
      TdxOfficeBrick* page = report.AddPage({0, 0, kSide, kSide});
      TdxOfficeTextBrick* text = AddText(*page, font, u"HH", kDpi);
      text->SetBounds({kDpi, kDpi, kSide, kSide});
      if (measuredRun) {
        const auto [glyphs, widths] = measured(size);
        text->SetText(u"HH", glyphs.data(), 2, widths.data());
      }
    }
    // At 3 pixels an inch both ways: the preview's picture, and the PDF as poppler draws it.
    std::vector<TInkBox> boxes;
    for (int32_t page = 0; page < 2; ++page) {
      const QImage image = ReportPageImage(report, page, kDpi, 3);
      boxes.push_back(
          InkBox(image.width(), image.height(), [&](int x, int y) { return qGray(image.pixel(x, y)); }));
    }
    const std::vector<uint8_t> pdf = ReportToPdf(report, {sheet, sheet}, kDpi);
    // Drawn by poppler's cairo backend: its own rasteriser leaves out any text larger than about
    // 1,450 points, however the file sets it.
    if (pdftools::HavePdfTools() && std::system("command -v pdftocairo >/dev/null 2>&1") == 0) {
      const fs::path file = Save(pdf);
      for (int page = 1; page <= 2; ++page) {
        const fs::path picture = Scratch.Folder / ("page" + std::to_string(page));
        pdftools::RunCommand("pdftocairo -png -gray -singlefile -r 3 -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " " + pdftools::Quoted(file) + " " +
                             pdftools::Quoted(picture) + " 2>/dev/null");
        const QImage image(QString::fromStdString(picture.string() + ".png"));
        ASSERT_EQ(image.width(), 300);
        boxes.push_back(
            InkBox(image.width(), image.height(), [&](int x, int y) { return qGray(image.pixel(x, y)); }));
        EXPECT_EQ(pdftools::Words(pdftools::PageText(file, page)), std::vector<std::string>{"HH"});
      }
    }
    for (size_t i = 0; i + 1 < boxes.size(); i += 2) {
      SCOPED_TRACE(i == 0 ? "preview" : "pdf");
      const TInkBox& small = boxes[i];
      const TInkBox& large = boxes[i + 1];
      ASSERT_FALSE(small.Empty());
      ASSERT_FALSE(large.Empty());
      // From the brick's corner, an inch (3 pixels) in: the ink five times as far and as large.
      EXPECT_NEAR(large.Left - 3, (small.Left - 3) * 5, 6);
      EXPECT_NEAR(large.Top - 3, (small.Top - 3) * 5, 6);
      EXPECT_NEAR(large.Right - 3, (small.Right - 3) * 5, 6);
      EXPECT_NEAR(large.Bottom - 3, (small.Bottom - 3) * 5, 6);
      EXPECT_GT(large.Right - large.Left, 60);  // two letters, each about 40 inches wide
    }
  }
}
