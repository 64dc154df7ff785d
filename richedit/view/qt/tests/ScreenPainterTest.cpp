/*
 * Draws through the screen painter onto an in-memory image and reads the pixels back, so the
 * checks are about ink that shows, not about calls made. A test opens a TScreen, wraps its
 * QPainter in a TdxRichEditQtPainter within an inner block, draws, lets the wrapper go, ends the
 * QPainter and then looks at the image. Ink is turned into lists of rows or columns, and Runs
 * turns those into lines, dots and gaps. The later tests add the text measurer, whose kept glyph
 * shapes the painter can draw from, and a whole printed page sent through the layout exporter.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/paint/BorderPainters.h"
#include "richedit/layout/paint/GraphicsExporterStrategies.h"
#include "richedit/layout/paint/GraphicsLayoutExporter.h"
#include "richedit/layout/paint/PatternLinePainter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/formatting/PatternLine.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/qt/ScreenPainter.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// A white 96-dpi image and a painter on it.
struct TScreen {
  explicit TScreen(int AWidth, int AHeight) : Image(AWidth, AHeight, QImage::Format_ARGB32) {
    Image.fill(Qt::white);
    // QImage counts in whole dots per metre: 96 / 0.0254 is 3779.5, hence 3780.
    Image.setDotsPerMeterX(3780);  // 96 dpi
    Image.setDotsPerMeterY(3780);
    Painter.begin(&Image);
  }
  // A pixel is ink when darker than middle grey, so the pale fringe of antialiased edges does not
  // count. Coordinates are not checked here: callers must stay within the image.
  bool Ink(int X, int Y) const { return qGray(Image.pixel(X, Y)) < 128; }
  // The rows of a column that carry ink, and the columns of a row.
  std::vector<int> InkRowsAt(int X) const {
    // The rows are listed from the top down, the ascending order that Runs relies on.
    std::vector<int> rows;
    for (int y = 0; y < Image.height(); ++y)
      if (Ink(X, y)) rows.push_back(y);
    return rows;
  }
  std::vector<int> InkColumnsAt(int Y) const {
    std::vector<int> columns;
    for (int x = 0; x < Image.width(); ++x)
      if (Ink(x, Y)) columns.push_back(x);
    return columns;
  }
  // The right and bottom edges are exclusive and the rectangle is cut to the image, so a box that
  // reaches past the page is still counted in part, and an empty one gives 0. A call with (0, y,
  // 200, y + 1) asks about the single row y.
  int InkCount(int ALeft, int ATop, int ARight, int ABottom) const {
    int count = 0;
    for (int y = std::max(0, ATop); y < std::min(Image.height(), ABottom); ++y)
      for (int x = std::max(0, ALeft); x < std::min(Image.width(), ARight); ++x) count += Ink(x, y);
    return count;
  }
  // Call it after the wrapping painter is destroyed and before reading pixels. A second call does
  // nothing.
  void End() {
    if (Painter.isActive()) Painter.end();
  }

  // Declared before the painter, since members are destroyed in reverse order: the QPainter must
  // be gone before the image it paints on.
  QImage Image;
  QPainter Painter;
};

// The runs of consecutive values: {start, length} each.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& AValues) {
  // Expects ascending values. A value that directly follows the last run lengthens it, another one
  // opens a new run: 3, 4, 5, 9 gives {3, 3} and {9, 1}. An empty list gives no runs.
  std::vector<std::pair<int, int>> runs;
  for (int value : AValues) {
    if (!runs.empty() && runs.back().first + runs.back().second == value)
      ++runs.back().second;
    else
      runs.push_back({value, 1});
  }
  return runs;
}

class TdxRichEditQtPainterTest : public ::testing::Test {
 protected:
  // Qt needs a GUI application for fonts and text, so one is set up for the whole suite and
  // released after its last test.
  static void SetUpTestSuite() { platform::EnsureGuiApplication(); }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }
};

// Whole turns in either direction and an angle of 0.00005 degrees count as upright: nothing is
// pushed and the painter reports no transform. Only the quarter turn pushes.
TEST_F(TdxRichEditQtPainterTest, OnlyAnAngleOffTheUprightPushesARotation) {
  struct Case {
    float Angle;
    bool Pushed;
  };
  for (const Case& c :
       {Case{360, false}, Case{720, false}, Case{0.00005f, false}, Case{-360, false}, Case{90, true}}) {
    SCOPED_TRACE(c.Angle);
    TScreen screen(100, 100);
    {
      // At 96 dpi a layout unit is one pixel of the image, so the coordinates below are pixels.
      TdxRichEditQtPainter painter(screen.Painter, 96);
      const bool pushed = painter.TryPushRotationTransform({50, 50}, c.Angle);
      EXPECT_EQ(pushed, c.Pushed);
      EXPECT_EQ(painter.HasTransform(), c.Pushed);
      painter.FillRectangle(kBlack, TRect{30, 48, 70, 52});  // a bar 40 wide, 4 high
      // A pop must match a push: when the try returns false there is nothing to take back.
      if (pushed) painter.PopTransform();
      EXPECT_FALSE(painter.HasTransform());
    }
    screen.End();
    // Upright the bar lies across; turned a quarter it stands.
    EXPECT_EQ(screen.Ink(35, 50), !c.Pushed);
    // Turned about its middle (50, 50), the bar covers x 48 to 52 and y 30 to 70. So (50, 35) has
    // ink and (35, 50) is white, the reverse of the upright case.
    EXPECT_EQ(screen.Ink(50, 35), c.Pushed);
  }
}

// Widths and heights are rounded to the nearest whole pixel, a half going up, but a width above
// zero becomes at least one pixel so that a thin line does not vanish. Zero stays zero.
TEST_F(TdxRichEditQtPainterTest, SnappedWidthsCoverWholePixels) {
  TScreen screen(10, 10);
  // Layout units of 1/300 inch on a 96-dpi screen: 3.125 units to the pixel.
  TdxRichEditQtPainter painter(screen.Painter, 300);
  constexpr float kUnitsPerPixel = 300.0f / 96.0f;
  struct Case {
    float Pixels;
    float Snapped;
  };
  const Case cases[] = {{0, 0}, {0.1f, 1}, {2.5f, 3}, {2.49f, 2}, {1, 1}};
  std::vector<float> widths;
  // The painter takes and returns layout units, so the cases are converted on the way in and back:
  // 0.1 pixel goes in as 0.3125 units and comes out as 3.125, one pixel.
  for (const Case& c : cases) widths.push_back(c.Pixels * kUnitsPerPixel);
  std::vector<float> heights = widths;
  painter.SnapWidths(widths);
  painter.SnapHeights(heights);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Pixels);
    EXPECT_NEAR(widths[i] / kUnitsPerPixel, cases[i].Snapped, 1e-3);
    EXPECT_NEAR(heights[i] / kUnitsPerPixel, cases[i].Snapped, 1e-3);
  }
  // Under a rotation nothing is snapped.
  ASSERT_TRUE(painter.TryPushRotationTransform({0, 0}, 45));
  std::vector<float> rotated{0.1f * kUnitsPerPixel};
  painter.SnapWidths(rotated);
  EXPECT_FLOAT_EQ(rotated[0], 0.1f * kUnitsPerPixel);
  painter.PopTransform();
}

// A 20 by 10 picture is put into a box of the same height that is wider by some pixels. Up to 5
// pixels of difference the picture keeps its own 20 pixels and is not resampled; from 6 on it is
// stretched to the box, here 26.
TEST_F(TdxRichEditQtPainterTest, PictureNearItsSizeIsDrawnAtItsSize) {
  const std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(20, 10, kBlack), platform::PictureKind::Png));
  struct Case {
    int Wider;
    int DrawnWidth;
  };
  for (const Case& c : {Case{4, 20}, Case{5, 20}, Case{6, 26}, Case{0, 20}}) {
    SCOPED_TRACE(c.Wider);
    TScreen screen(80, 40);
    {
      TdxRichEditQtPainter painter(screen.Painter, 96);
      painter.DrawImage(*image, TRect{10, 10, 30 + c.Wider, 20}, TdxImageSizeMode::StretchImage);
    }
    screen.End();
    // Row 15 runs through the middle of the picture. A single run that starts at 10 shows that the
    // left edge stays put, whether or not the picture is stretched.
    const auto runs = Runs(screen.InkColumnsAt(15));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 10);
    EXPECT_EQ(runs[0].second, c.DrawnWidth);
  }
}

// The converter and the painter both work in pixels at 96 dpi, so the thickness of a line's
// rectangle is its thickness on the screen. The two underlines stand apart, around rows 10 and 30,
// and are looked for in separate bands.
TEST_F(TdxRichEditQtPainterTest, UnderlinesKeepTheirPixelPatterns) {
  const std::unique_ptr<TdxDocumentLayoutUnitConverter> converter =
      TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Pixel, 96);
  TScreen screen(200, 60);
  {
    TdxRichEditQtPainter painter(screen.Painter, 96);
    TdxRichEditHorizontalPatternLinePainter lines(&painter, converter.get());
    TdxUnderlineDotted dotted;
    lines.DrawUnderline(&dotted, TRectF{10, 10, 110, 11}, kBlack);  // 1 pixel thick
    TdxUnderlineDouble doubled;
    lines.DrawUnderline(&doubled, TRectF{10, 30, 110, 34}, kBlack);  // 4 pixels
  }
  screen.End();
  // Dots of 2 pixels with gaps of 2, on one row.
  std::vector<int> dottedRows;
  for (int y = 0; y < 25; ++y)
    if (screen.InkCount(0, y, 200, y + 1) > 0) dottedRows.push_back(y);
  ASSERT_EQ(dottedRows.size(), 1u);  // one pixel thick
  const int dotRow = dottedRows.front();
  const auto dots = Runs(screen.InkColumnsAt(dotRow));
  ASSERT_GT(dots.size(), 10u);
  // The last dot is left out, since the end of the line may cut it short. The 100 pixel line has
  // room for some 25 dots at a period of 4.
  for (size_t i = 0; i + 1 < dots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dots[i].second, 2);
    EXPECT_EQ(dots[i + 1].first - (dots[i].first + dots[i].second), 2);
  }
  // Two lines of 1 pixel, 2 pixels apart.
  std::vector<int> doubleRows;
  // Column 60 lies in the middle of the line, well away from both ends.
  for (int y = 25; y < 45; ++y)
    if (screen.Ink(60, y)) doubleRows.push_back(y);
  const auto lines = Runs(doubleRows);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].second, 1);
  EXPECT_EQ(lines[1].second, 1);
  EXPECT_EQ(lines[1].first - (lines[0].first + lines[0].second), 2);
}

// The border is 30 units of 1/300 inch wide, or 9.6 pixels. The fractions split it into a line, a
// gap and a line of a third each, 10 units or 3.2 pixels, so at least 3 whole pixels are expected
// of each part.
TEST_F(TdxRichEditQtPainterTest, CompoundBorderShowsItsLinesAndGap) {
  const std::unique_ptr<TdxDocumentLayoutUnitConverter> converter =
      TdxDocumentLayoutUnitConverter::CreateConverter(TdxDocumentLayoutUnit::Document, 96);
  TScreen screen(300, 100);
  {
    // The 300 given here must agree with the converter's Document unit, as both describe the same
    // layout units.
    TdxRichEditQtPainter painter(screen.Painter, 300);
    TdxRichEditHorizontalPatternLinePainter horizontal(&painter, converter.get());
    TdxRichEditVerticalPatternLinePainter vertical(&painter, converter.get());
    TdxGraphicsPainterWrapper wrapper(&painter, &horizontal, &vertical);
    TdxDoubleBorderPainter border(&wrapper, 30, {0, 1.0f / 3, 2.0f / 3, 1});
    border.DrawHorizontalBorder(kBlack, {60, 90}, 600);
  }
  screen.End();
  // The border runs from unit 60 to 660, about pixel 19 to 211, so column 100 crosses it.
  const auto lines = Runs(screen.InkRowsAt(100));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_GE(lines[0].second, 3);
  EXPECT_GE(lines[1].second, 3);
  EXPECT_GE(lines[1].first - (lines[0].first + lines[0].second), 3);  // the gap
}

// Fixed metrics, so that where the text must stand is known.
class TAlignedFontInfo : public TdxFontInfo {
 public:
  // The size is in half points: the default 24 is 12 points, and 72 is 36.
  explicit TAlignedFontInfo(bool ABold = false, bool AItalic = false, int32_t ADoubleFontSize = 24)
      : TdxFontInfo(u"Carlito", ADoubleFontSize, ABold, AItalic, TdxCharacterFormattingScript::Normal,
                    Metrics()) {}
  // Answers yes for any character, whatever the installed face holds.
  bool CanDrawCharacter(Char) const override { return true; }
  // Static because it is called for the base class's constructor argument, before this object
  // exists. The values do not follow the font size: a 36 point font has the same ascent of 12.
  static TdxFontInfoMetrics Metrics() {
    TdxFontInfoMetrics metrics;
    metrics.Ascent = 12;
    metrics.Descent = 4;
    metrics.LineSpacing = 16;
    return metrics;
  }
};

// The text is drawn in a 400 pixel box and the middle of its ink is compared with the place its
// alignment gives. The 4 pixels of slack leave room for the blank space at the sides of the
// glyphs.
TEST_F(TdxRichEditQtPainterTest, AlignedTextStandsWhereItsFormatSays) {
  const TAlignedFontInfo font;
  struct Case {
    TdxStringAlignment Alignment;
    int Expected;  // the middle of the ink, in pixels
  };
  for (const Case& c : {Case{TdxStringAlignment::Near, -1}, Case{TdxStringAlignment::Center, 200},
                        Case{TdxStringAlignment::Far, -2}}) {
    SCOPED_TRACE(static_cast<int>(c.Alignment));
    TScreen screen(400, 40);
    int width = 0;
    {
      TdxRichEditQtPainter painter(screen.Painter, 96);
      // Measured with the same painter that draws, since the expected place of near and far text
      // depends on the width.
      width = painter.MeasureString(u"MMMM", font).cx;
      TdxStringFormat format;
      format.Alignment = c.Alignment;
      painter.SetTextForeColor(kBlack);
      painter.DrawString(u"MMMM", font, format, TRect{0, 0, 400, 30});
    }
    screen.End();
    const std::vector<int> columns = [&] {
      std::vector<int> all;
      for (int x = 0; x < 400; ++x)
        if (screen.InkCount(x, 0, x + 1, 40) > 0) all.push_back(x);
      return all;
    }();
    ASSERT_FALSE(columns.empty());
    ASSERT_GT(width, 20);
    const int middle = (columns.front() + columns.back()) / 2;
    // The negative values stand for places known only once the text is measured: -1 is half the
    // width from the left edge, -2 half the width from the right. A text 60 wide is expected at 30
    // or at 370; centred text is at 200 whatever its width.
    const int expected = c.Expected == -1 ? width / 2 : c.Expected == -2 ? 400 - width / 2 : c.Expected;
    EXPECT_NEAR(middle, expected, 4);
  }
}

// The face a box was measured in is the face drawn: a bold box is wider and darker than a plain
// one, an italic one leans (its top rows of ink lie right of its bottom rows), in text, in shown
// spaces and in what is measured.
TEST_F(TdxRichEditQtPainterTest, BoldAndItalicBoxesAreDrawnInTheirFaces) {
  struct TPicture {
    int64_t Darkness = 0;  // the sum of 255 - grey over the text
    int Width = 0;
    double Lean = 0;  // mean ink column of the top rows less that of the bottom rows
    int Measured = 0;
    int64_t SpacesDarkness = 0;
  };
  // Draws the same text and space marks in the face asked for and returns what was seen, so that
  // the three faces differ in nothing but their flags. The text keeps to columns 0 to 400 and the
  // marks to 420 to 590, so they can be summed apart.
  const auto draw = [](bool ABold, bool AItalic) {
    const TAlignedFontInfo font(ABold, AItalic, 72);  // 36 points: a lean of some pixels
    TScreen screen(600, 80);
    TPicture picture;
    {
      TdxRichEditQtPainter painter(screen.Painter, 96);
      painter.SetTextForeColor(kBlack);
      painter.DrawString(u"IIIIII", font, TRect{0, 0, 400, 70});
      // Shown whitespace draws each mark in the face too: middle dots, as a visible space.
      painter.DrawSpacesString(u"\u00B7\u00B7\u00B7\u00B7", font, TRect{420, 0, 590, 70});
      picture.Measured = painter.MeasureString(u"IIIIII", font).cx;
    }
    screen.End();
    // Adds up grey levels instead of counting ink, so that antialiased edges weigh in too and a
    // slightly thicker stroke still shows.
    const auto darkness = [&](int ALeft, int ARight) {
      int64_t sum = 0;
      for (int y = 0; y < 80; ++y)
        for (int x = ALeft; x < ARight; ++x) sum += 255 - qGray(screen.Image.pixel(x, y));
      return sum;
    };
    picture.Darkness = darkness(0, 400);
    picture.SpacesDarkness = darkness(410, 600);
    std::vector<int> columns, rows;
    for (int x = 0; x < 400; ++x)
      if (screen.InkCount(x, 0, x + 1, 80) > 0) columns.push_back(x);
    for (int y = 0; y < 80; ++y)
      if (screen.InkCount(0, y, 400, y + 1) > 0) rows.push_back(y);
    if (!columns.empty()) picture.Width = columns.back() - columns.front() + 1;
    // The mean column of the ink between two rows, the lower one exclusive, or 0 if there is none.
    const auto meanColumn = [&](int ATop, int ABottom) {
      double sum = 0;
      int count = 0;
      for (int y = ATop; y < ABottom; ++y)
        for (int x = 0; x < 400; ++x)
          if (screen.Ink(x, y)) sum += x, ++count;
      return count > 0 ? sum / count : 0.0;
    };
    // Compares the top four rows with the bottom four. Text of ten rows or fewer keeps a lean of
    // 0, which fails the italic check below instead of comparing bands that nearly touch.
    if (rows.size() > 10)
      picture.Lean =
          meanColumn(rows.front(), rows.front() + 4) - meanColumn(rows.back() - 3, rows.back() + 1);
    return picture;
  };
  const TPicture plain = draw(false, false);
  const TPicture bold = draw(true, false);
  const TPicture italic = draw(false, true);
  ASSERT_GT(plain.Width, 40);
  // Bold must be darker by at least a quarter, not just by some stray pixels.
  EXPECT_GT(bold.Darkness, plain.Darkness * 5 / 4);
  EXPECT_GT(bold.Width, plain.Width);
  EXPECT_GT(bold.Measured, plain.Measured);
  EXPECT_GT(bold.SpacesDarkness, plain.SpacesDarkness * 5 / 4);
  EXPECT_LT(std::abs(plain.Lean), 1.0);
  EXPECT_GT(italic.Lean, 2.0);
}

// Answers one shape for every text: what a painter draws is then visibly the shape's glyphs.
class TFixedShapeSource : public IdxTextShapeSource {
 public:
  explicit TFixedShapeSource(const platform::ShapedText* AShape) : FShape(AShape) {}
  const platform::ShapedText* GetTextShape(const String&, const TdxFontInfo&) override { return FShape; }

 private:
  // Borrowed, not owned: the shape must outlive this source and the painter that draws from it.
  const platform::ShapedText* FShape;
};

// Only measuring creates a shape. Asking for one before that, or for a text that was not measured,
// gives null, even when that text is the beginning of a measured one.
TEST_F(TdxRichEditQtPainterTest, AMeasuredTextIsShapedOnceAndKeptWithItsMeasurement) {
  const TAlignedFontInfo font;
  TdxMeasuringGraphics graphics(std::make_unique<TdxScreenTextMeasuringDevice>(96));
  TdxDocumentModel model;
  TdxScreenBoxMeasurer measurer(&model, &graphics);
  // Nothing measured, nothing to draw from.
  EXPECT_EQ(measurer.GetTextShape(u"Shaped text", font), nullptr);
  const TSize size = measurer.MeasureText(u"Shaped text", const_cast<TAlignedFontInfo&>(font));
  const platform::ShapedText* shape = measurer.GetTextShape(u"Shaped text", font);
  ASSERT_NE(shape, nullptr);
  // One glyph for each of the 11 characters, the space included.
  EXPECT_EQ(shape->GlyphCount(), 11U);
  // The shape's advances are the measurement's: the box is as wide as the glyphs reach.
  EXPECT_NEAR(shape->Width(), size.cx, 1.0);
  // Compares addresses: the same object must come back, not an equal one.
  EXPECT_EQ(measurer.GetTextShape(u"Shaped text", font), shape);  // kept, not shaped again
  EXPECT_EQ(measurer.GetTextShape(u"Shaped", font), nullptr);     // another text was not measured
  EXPECT_EQ(graphics.OpenDCs(), 0);                               // the device is given back
  // Clearing the cache drops the kept shapes as well, so the pointer taken above is not used after
  // this.
  measurer.ClearTextViewInfoCache();
  EXPECT_EQ(measurer.GetTextShape(u"Shaped text", font), nullptr);
}

// The source deliberately answers with the glyphs of "WWWWWW" for the text "iiiiii". The width of
// the ink then tells which of the two was drawn: wide means the source's runs were used, narrow
// means the text was shaped anew.
TEST_F(TdxRichEditQtPainterTest, TextsAreDrawnFromTheGlyphRunsTheMeasurerKept) {
  const TAlignedFontInfo font(false, false, 48);
  // 24 points at 96 dpi, the same size as the 48 half points of the font above, so that the widths
  // can be compared.
  const platform::Font face(u"Carlito", 24, false, false, 96);
  const std::shared_ptr<const platform::ShapedText> wide = face.Shape(u"WWWWWW");
  ASSERT_GT(wide->Width(), 100);
  TFixedShapeSource source(wide.get());
  // The ink width of "iiiiii" drawn from the source's glyph runs, or shaped anew without them or
  // while the text is turned.
  const auto inkWidth = [&](bool AWithSource, bool ATurned) {
    TScreen screen(400, 100);
    {
      TdxRichEditQtPainter painter(screen.Painter, 96);
      painter.SetTextForeColor(kBlack);
      if (AWithSource) painter.SetTextShapeSource(&source);
      // Half a turn about the text's middle leaves its extent where it was.
      const bool turned = ATurned && painter.TryPushRotationTransform({150, 30}, 180);
      painter.DrawString(u"iiiiii", font, TRect{0, 0, 300, 60});
      if (turned) painter.PopTransform();
    }
    screen.End();
    std::vector<int> columns;
    for (int x = 0; x < 400; ++x)
      if (screen.InkCount(x, 0, x + 1, 100) > 0) columns.push_back(x);
    return columns.empty() ? 0 : columns.back() - columns.front() + 1;
  };
  const int shaped = inkWidth(false, false);
  const int fromRuns = inkWidth(true, false);
  ASSERT_GT(shaped, 10);
  EXPECT_NEAR(fromRuns, wide->Width(), 8);
  EXPECT_GT(fromRuns, shaped * 3);
  // Under a rotation the source is passed over: although it is set, the ink is as narrow as
  // without it.
  EXPECT_NEAR(inkWidth(true, true), shaped, 2);
}

// Draws one text twice at each resolution, once shaped by the painter and once from the measurer's
// kept shape, and compares the bounds of the ink. Both ways must land on the same pixels, give or
// take one or two.
TEST_F(TdxRichEditQtPainterTest, GlyphRunsStandWhereTheTextShapedAnewWouldAtEveryResolution) {
  const TAlignedFontInfo font(false, false, 28);
  for (float dpi : {96.0f, 300.0f, 1440.0f}) {
    SCOPED_TRACE(dpi);
    // A measurer of the layout's resolution, as the view's is.
    TdxMeasuringGraphics graphics(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
    TdxDocumentModel model;
    TdxScreenBoxMeasurer measurer(&model, &graphics);
    const String text = u"Measured words";
    // Must come before drawing from the runs, as the measurer has no shape for a text it has not
    // measured.
    measurer.MeasureText(text, const_cast<TAlignedFontInfo&>(font));
    const auto ink = [&](bool ARuns) {
      TScreen screen(300, 60);
      {
        TdxRichEditQtPainter painter(screen.Painter, dpi, {10, 10});
        painter.SetTextForeColor(kBlack);
        if (ARuns) painter.SetTextShapeSource(&measurer);
        // Turns pixels into layout units: 280 pixels are 875 units at 300 dpi and 4200 at 1440.
        // The box thus covers the same part of the image at each resolution.
        const auto units = [dpi](int APixels) { return static_cast<int32_t>(APixels * dpi / 96); };
        painter.DrawString(text, font, TRect{0, 0, units(280), units(40)});
      }
      screen.End();
      // Starts inside out, so that the first ink pixel sets all four sides. Right and Bottom end
      // up as the last ink column and row, inclusive. An image without ink leaves it inside out,
      // and the width check below fails.
      TRect bounds{INT32_MAX, INT32_MAX, -1, -1};
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x)
          if (screen.Ink(x, y))
            bounds = TRect{std::min(bounds.Left, x), std::min(bounds.Top, y), std::max(bounds.Right, x),
                           std::max(bounds.Bottom, y)};
      return bounds;
    };
    const TRect shaped = ink(false);
    const TRect runs = ink(true);
    ASSERT_GT(shaped.Width(), 50);
    EXPECT_NEAR(runs.Left, shaped.Left, 1);
    EXPECT_NEAR(runs.Right, shaped.Right, 2);
    EXPECT_NEAR(runs.Top, shaped.Top, 1);
    EXPECT_NEAR(runs.Bottom, shaped.Bottom, 1);
  }
}

TEST_F(TdxRichEditQtPainterTest, TextHasItsPointSizeAtEveryLayoutResolution) {
  const TAlignedFontInfo font;  // 12 points
  // The ink height of a capital H, in pixels, is the same whether the layout counts in pixels or
  // in 1/300 inch, and at the origin given.
  std::vector<int> heights;
  for (float dpi : {96.0f, 300.0f}) {
    SCOPED_TRACE(dpi);
    TScreen screen(200, 80);
    {
      // The origin is in pixels of the image, not in layout units: the same margins are checked
      // below at both resolutions.
      TdxRichEditQtPainter painter(screen.Painter, dpi, {20, 10});
      painter.SetTextForeColor(kBlack);
      const auto units = [dpi](int APixels) { return static_cast<int32_t>(APixels * dpi / 96); };
      painter.DrawString(u"H", font, TRect{0, 0, units(100), units(40)});
    }
    screen.End();
    std::vector<int> rows;
    for (int y = 0; y < 80; ++y)
      if (screen.InkCount(0, y, 200, y + 1) > 0) rows.push_back(y);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 10);                  // below the origin
    EXPECT_EQ(screen.InkCount(0, 0, 20, 80), 0);  // right of it
    heights.push_back(rows.back() - rows.front() + 1);
  }
  EXPECT_NEAR(heights[0], heights[1], 1);
  EXPECT_NEAR(heights[0], 11, 2);  // a cap height of about 0.65 em of 16 pixels
}

// Zero, negative and absurdly large resolutions throw.
TEST_F(TdxRichEditQtPainterTest, BadResolutionIsRefused) {
  TScreen screen(10, 10);
  for (float dpi : {0.0f, -96.0f, 1e9f})
    EXPECT_THROW(TdxRichEditQtPainter(screen.Painter, dpi), platform::ArgumentException);
  // The painter is handed back as it came.
  EXPECT_TRUE(screen.Painter.isActive());
  EXPECT_TRUE(screen.Painter.worldTransform().isIdentity());
}

// A document with two paragraphs, a bordered table of two rows and a last paragraph, written as
// DOCX by our writer and read back, as a user's file would be.
std::unique_ptr<TdxDocumentModel> LoadPageDocx() {
  // Cell edges and border widths are in twips, 1/1440 inch: cells end at 4000 and 8000, and
  // borders are 15 wide, one pixel at 96 dpi. Both rows state their cells and borders in full.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Carlito;}}\\f0\\fs24 "
      "First paragraph of the page.\\par Second paragraph of text.\\par"
      "\\trowd\\trgaph108"
      "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\"
      "cellx4000"
      "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\"
      "cellx8000"
      "\\pard\\intbl Cell one\\cell Cell two\\cell\\row"
      "\\trowd\\trgaph108"
      "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\"
      "cellx4000"
      "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\"
      "cellx8000"
      "\\pard\\intbl Cell three\\cell Cell four\\cell\\row"
      "\\pard Last paragraph after the table.\\par}";
  // Returns null as soon as a load or save fails. The RTF and DOCX formats must have been set up
  // by the caller before this.
  TdxDocumentModel source;
  AddDocumentFormatServices(source);
  platform::MemoryStream rtfStream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  if (!LoadDocument(source, rtfStream, TdxRichEditDocumentFormat::Rtf)) return nullptr;
  platform::MemoryStream docx;
  if (!SaveDocument(source, docx, TdxRichEditDocumentFormat::OpenXml)) return nullptr;
  auto model = std::make_unique<TdxDocumentModel>();
  AddDocumentFormatServices(*model);
  platform::MemoryStream docxStream(docx.Data());
  if (!LoadDocument(*model, docxStream, TdxRichEditDocumentFormat::OpenXml)) return nullptr;
  // Switches the layout to 1/300 inch, which the painter's 300 and the pixel conversion in the
  // test below rely on.
  model->SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  return model;
}

TEST_F(TdxRichEditQtPainterTest, PrintedPageOfADocxShowsItsRowsAndTableBorders) {
  // The fixture starts only the GUI application, so the formats are registered here, before the
  // document is loaded.
  InitializeDocumentFormats();
  InitializeRtfFormat();
  InitializeOpenXmlFormat();
  std::unique_ptr<TdxDocumentModel> model = LoadPageDocx();
  ASSERT_NE(model, nullptr);
  TdxBrickDocumentPrinter printer(model.get());
  printer.Format();
  // The layout is handed over to the test and exists only after Format. The page below is a
  // reference into it, so it must stay alive to the end.
  std::unique_ptr<TdxPrintedDocumentLayout> printed = printer.TakeDocumentLayout();
  ASSERT_NE(printed, nullptr);
  ASSERT_EQ(printed->Layout->Pages().Count(), 1);
  TdxPage& page = *printed->Layout->Pages()[0];
  constexpr float kUnitsPerPixel = 300.0f / 96.0f;
  // Drops the fraction, which is why one pixel is added to the image size and to the right and
  // bottom of the row bands: 2551 units are 816.3 pixels and need 817.
  const auto px = [&](int32_t AUnits) { return static_cast<int>(AUnits / kUnitsPerPixel); };
  TScreen screen(px(page.Bounds().Width()) + 1, px(page.Bounds().Height()) + 1);
  {
    TdxRichEditQtPainter painter(screen.Painter, 300);
    TdxScreenOptimizedGraphicsDocumentLayoutExporter exporter(model.get(), 1.0f, TdxTextColors::Default(),
                                                              page.Bounds(), nullptr, &painter);
    page.ExportTo(exporter);
    // Called while the painter is still there, after the page has been exported and before its
    // pixels are read.
    exporter.FinishExport();
  }
  screen.End();
  // Every row of text carries ink inside its own band.
  int rows = 0;
  for (int32_t a = 0; a < page.Areas().Count(); ++a)
    for (int32_t c = 0; c < page.Areas()[a]->Columns().Count(); ++c) {
      const TdxColumn& column = *page.Areas()[a]->Columns()[c];
      for (int32_t r = 0; r < column.Rows().Count(); ++r) {
        const TRect bounds = column.Rows()[r]->Bounds();
        SCOPED_TRACE(r);
        // Asks for more than 20 dark pixels per row, so the sample document must not contain an
        // empty paragraph.
        EXPECT_GT(
            screen.InkCount(px(bounds.Left), px(bounds.Top), px(bounds.Right) + 1, px(bounds.Bottom) + 1),
            20);
        ++rows;
      }
    }
  // Guards the loops above: without rows they would check nothing and pass.
  EXPECT_GE(rows, 3);
  // The table's borders: three long horizontal lines (top, between the rows, bottom).
  int longLines = 0;
  // Takes the longest unbroken run of ink in each pixel row. One cell is 4000 twips or about 267
  // pixels wide, so a border passes the limit of 200 even within a single cell, while strokes of
  // letters stay far below it.
  for (int y = 0; y < screen.Image.height(); ++y) {
    int longest = 0;
    for (const auto& run : Runs(screen.InkColumnsAt(y))) longest = std::max(longest, run.second);
    if (longest > 200) ++longLines;
  }
  EXPECT_GE(longLines, 3);
  // Three borders of up to three pixel rows each.
  EXPECT_LE(longLines, 9);  // lines, not filled areas
}

}  // namespace
