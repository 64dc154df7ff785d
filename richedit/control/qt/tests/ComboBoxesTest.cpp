/*
 * Exercises two combo boxes, one for font names and one for border line weights, by filling them
 * through their own methods and reading back items, item data and sample images. The font tests
 * compare the list with what QFontDatabase reports, so they need Carlito, DejaVu Sans Mono and at
 * least seven families installed. The line weight tests pass point sizes through a twips converter
 * and count dark pixels in the samples. The tests share one application object, while each builds
 * boxes of its own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/testing/FormatSettingsScope.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/control/qt/BorderLineWeightComboBox.h"
#include "richedit/control/qt/FontNameComboBox.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Holds the QApplication that Qt requires before a widget can be built, one for the whole suite,
// and a converter from points to twips that each test gets afresh.
class TdxComboBoxesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // An application that already exists is used as it is. Application then stays null, so the
    // teardown deletes nothing and leaves the other owner's object alone.
    if (QApplication::instance() != nullptr) return;
    office_testing::UseHomeOfItsOwn();
    Application = new office_testing::TdxTestApplication("combo");
  }
  static void TearDownTestSuite() {
    delete Application;
    Application = nullptr;
  }
  static QApplication* Application;
  TdxDocumentModelUnitTwipsConverter Twips;
};

QApplication* TdxComboBoxesTest::Application = nullptr;

TEST_F(TdxComboBoxesTest, FontListHoldsTheInstalledFamiliesSorted) {
  TdxRichEditFontNameComboBox box;
  const QStringList names = box.FontNames();
  QStringList families = QFontDatabase::families();
  families.removeDuplicates();
  // Equal sizes after removeDuplicates mean that a family reported twice takes one entry in the
  // box.
  EXPECT_EQ(names.size(), families.size());
  EXPECT_TRUE(names.contains(u"Carlito"_qs));
  for (qsizetype i = 0; i + 1 < names.size(); ++i)
    EXPECT_LE(QString::compare(names[i], names[i + 1], Qt::CaseInsensitive), 0) << i;
  EXPECT_TRUE(box.isEditable());
  // Each name in its own face.
  const int carlito = box.findText(u"Carlito"_qs);
  ASSERT_GE(carlito, 0);
  EXPECT_EQ(box.itemData(carlito, Qt::FontRole).value<QFont>().family(), u"Carlito"_qs);
}

TEST_F(TdxComboBoxesTest, FontListKeepsTheSixMostRecentFontsOnTop) {
  TdxRichEditFontNameComboBox box;
  QStringList all = box.FontNames();
  // Seven fonts are one more than the recent list holds, so that the first chosen is pushed out.
  ASSERT_GE(all.size(), 7);
  // The names come from the copy taken before the first choice, because each choice reorders the
  // box's own list. Afterwards the recent fonts are all[6], all[5] and so on down to all[1].
  for (int i = 0; i < 7; ++i) box.SetFontName(all[i]);
  const QStringList& recent = box.MRUFonts();
  ASSERT_EQ(recent.size(), TdxRichEditFontNameComboBox::DefaultMaxMRUFonts);
  EXPECT_EQ(recent.front(), all[6]);      // the last chosen first
  EXPECT_FALSE(recent.contains(all[0]));  // the oldest went
  EXPECT_EQ(box.FontName(), all[6]);
  // The full list begins with the recent fonts in the same order.
  EXPECT_EQ(box.FontNames().mid(0, 6), recent);
  // Choosing a recent one again moves it to the top without a second entry.
  box.SetFontName(all[3]);
  // all[3] was fourth from the top; it leaves that place for the front.
  EXPECT_EQ(box.MRUFonts().front(), all[3]);
  EXPECT_EQ(box.MRUFonts().count(all[3]), 1);
  // A name the system does not have is shown but not remembered.
  box.SetFontName(u"No Such Face"_qs);
  EXPECT_EQ(box.FontName(), u"No Such Face"_qs);
  EXPECT_FALSE(box.MRUFonts().contains(u"No Such Face"_qs));
  box.SetMaxMRUFonts(2);
  // Lowering the maximum cuts a list that is already longer, without waiting for the next choice.
  EXPECT_EQ(box.MRUFonts().size(), 2);
}

TEST_F(TdxComboBoxesTest, LineWeightItemsCarryTheirWidthInModelUnits) {
  const TdxDefaultFormatSettingsScope settings{platform::FormatSettings{}};  // a decimal point
  TdxBorderLineWeightComboBox box;
  // Points to twips: 0.25 pt is 5, 0.01 pt rounds to 0 and is given 1.
  box.PopulateItems(TdxBorderLineStyle::Single, 0xFF000000u, {0.25f, 0.01f, 1.5f, 6}, Twips);
  ASSERT_EQ(box.count(), 4);
  ASSERT_EQ(box.Images().size(), 4u);
  struct Case {
    int32_t Value;
    const char16_t* Description;
  };
  // A point is 20 twips: 1.5 pt gives 30 and 6 pt gives 120. The text keeps the size as it was
  // passed in, even where the width was raised to 1.
  const Case cases[] = {{5, u"0.25  pt"}, {1, u"0.01  pt"}, {30, u"1.5  pt"}, {120, u"6  pt"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(box.ItemValue(i), cases[i].Value);
    EXPECT_EQ(box.itemText(i), QString::fromUtf16(cases[i].Description));
    EXPECT_EQ(box.itemData(i, TdxBorderLineWeightComboBox::ImageIndexRole).toInt(), i);
    EXPECT_EQ(box.Images()[i].width(), TdxBorderLineWeightComboBox::ImageWidth);
  }
  {
    // The separator is read when the items are filled, so the list is populated again inside this
    // scope.
    const TdxDefaultFormatSettingsScope comma{CommaDecimalSettings()};
    box.PopulateItems(TdxBorderLineStyle::Single, 0xFF000000u, {0.25f}, Twips);
    EXPECT_EQ(box.itemText(0), u"0,25  pt"_qs);  // the user's decimal separator
    // Brings back the four items that the value checks below count on.
    box.PopulateItems(TdxBorderLineStyle::Single, 0xFF000000u, {0.25f, 0.01f, 1.5f, 6}, Twips);
  }
  box.SetValue(30);
  // 30 twips is the 1.5 pt item, third in the list.
  EXPECT_EQ(box.currentIndex(), 2);
  EXPECT_EQ(box.Value(), 30);
  box.SetValue(7);  // no item has it
  // An unknown value clears the selection instead of keeping the 1.5 pt item or taking the nearest
  // one.
  EXPECT_EQ(box.currentIndex(), -1);
  // A new list replaces everything; an empty one leaves nothing.
  box.PopulateItems(TdxBorderLineStyle::Double, 0xFF000000u, {3}, Twips);
  ASSERT_EQ(box.count(), 1);
  // Image indexes start again at 0 with each new list, since the images are replaced too.
  EXPECT_EQ(box.itemData(0, TdxBorderLineWeightComboBox::ImageIndexRole).toInt(), 0);
  box.PopulateItems(TdxBorderLineStyle::Single, 0xFF000000u, {}, Twips);
  EXPECT_EQ(box.count(), 0);
  EXPECT_TRUE(box.Images().empty());
}

// The ink rows of the middle column of a sample.
std::vector<int> SampleInkRows(const QImage& AImage) {
  std::vector<int> rows;
  for (int y = 0; y < AImage.height(); ++y)
    if (qGray(AImage.pixel(AImage.width() / 2, y)) < 128) rows.push_back(y);
  return rows;
}

TEST_F(TdxComboBoxesTest, SamplesShowTheLineAtItsWidth) {
  TdxBorderLineWeightComboBox box;
  box.PopulateItems(TdxBorderLineStyle::Single, 0xFF000000u, {0.75f, 3}, Twips);
  const std::vector<int> thin = SampleInkRows(box.Images()[0]);
  const std::vector<int> thick = SampleInkRows(box.Images()[1]);
  EXPECT_EQ(thin.size(), 1u);   // 0.75 pt is one pixel at 96 dpi
  EXPECT_EQ(thick.size(), 4u);  // 3 pt are four
  // White around the line, black on it, whatever the border's own colour.
  EXPECT_EQ(box.Images()[0].pixel(1, 0), 0xFFFFFFFFu);
  box.PopulateItems(TdxBorderLineStyle::Double, 0xFFFF0000u, {6}, Twips);
  const std::vector<int> doubled = SampleInkRows(box.Images()[0]);
  ASSERT_FALSE(doubled.empty());
  // With ink in rows 2, 3, 6 and 7, say, the span is 6 but the count 4; a solid line would make
  // the two equal.
  EXPECT_GT(doubled.back() - doubled.front() + 1,
            static_cast<int>(doubled.size()));  // a gap between two lines
}

// The ink of a sample's middle row, as runs: (start, length) of each stretch of dark pixels.
std::vector<std::pair<int, int>> InkRuns(const QImage& AImage, int ARow) {
  // Dark pixels at 2, 3 and 6 give (2, 2) and (6, 1).
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < AImage.width(); ++x) {
    const bool dark = qGray(AImage.pixel(x, ARow)) < 128;
    // A run's start plus its length is the next column it could grow into; a dark pixel anywhere
    // else opens a new run.
    if (dark && (runs.empty() || runs.back().first + runs.back().second != x))
      runs.emplace_back(x, 1);
    else if (dark)
      ++runs.back().second;
  }
  return runs;
}

TEST_F(TdxComboBoxesTest, PatternedLinesShowTheirPatternInTheSample) {
  TdxBorderLineWeightComboBox box;
  const struct {
    TdxBorderLineStyle Style;
    bool Broken;
  } cases[] = {{TdxBorderLineStyle::Single, false},
               {TdxBorderLineStyle::Dotted, true},
               {TdxBorderLineStyle::Dashed, true},
               {TdxBorderLineStyle::DotDash, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    box.PopulateItems(c.Style, 0xFF000000u, {1.5f}, Twips);
    const QImage& sample = box.Images()[0];
    // Finds the topmost row with ink, so the check does not depend on where the line sits in the
    // sample. A blank sample ends the search at the height, which the assertion catches.
    int row = 0;
    while (row < sample.height() && InkRuns(sample, row).empty()) ++row;
    ASSERT_LT(row, sample.height());
    const std::vector<std::pair<int, int>> runs = InkRuns(sample, row);
    // A solid line is one stretch across the sample (2 pixels kept free at each end).
    if (c.Broken)
      EXPECT_GT(runs.size(), 2u);
    else
      EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{2, sample.width() - 4}}));
  }
}

TEST_F(TdxComboBoxesTest, FontItemsCarryTheirFontTypesAndTheListFollowsTheChosenTypes) {
  TdxRichEditFontNameComboBox box;
  const int carlito = box.findText("Carlito");
  const int mono = box.findText("DejaVu Sans Mono");
  ASSERT_GE(carlito, 0);
  ASSERT_GE(mono, 0);
  EXPECT_TRUE(box.ItemFontTypes(carlito).Contains(TdxFontType::TrueType));
  EXPECT_FALSE(box.ItemFontTypes(carlito).Contains(TdxFontType::Fixed));
  EXPECT_TRUE(box.ItemFontTypes(mono).Contains(TdxFontType::Fixed));
  // The item stores its font types as an integer of bits, which must agree with what the static
  // lookup gives for the same name.
  EXPECT_EQ(
      box.itemData(mono, TdxRichEditFontNameComboBox::FontTypeRole).toInt(),
      TdxRichEditFontNameComboBox::ToBits(TdxRichEditFontNameComboBox::FontTypesOf("DejaVu Sans Mono")));

  box.SetFontTypes(TdxFontTypes{TdxFontType::Fixed});
  EXPECT_EQ(box.findText("Carlito"), -1);
  ASSERT_GE(box.findText("DejaVu Sans Mono"), 0);
  // Items without text carry no font name and are passed over.
  for (int i = 0; i < box.count(); ++i)
    if (!box.itemText(i).isEmpty()) {
      EXPECT_TRUE(box.ItemFontTypes(i).Contains(TdxFontType::Fixed)) << box.itemText(i).toStdString();
    }
  box.SetFontTypes(TdxFontTypes{});
  // An empty set of types matches no font; it does not mean "no filter".
  EXPECT_TRUE(box.FontNames().isEmpty());
}

TEST_F(TdxComboBoxesTest, TheFontPreviewIsHiddenUnlessAskedFor) {
  TdxRichEditFontNameComboBox box;
  box.show();
  const int carlito = box.findText("Carlito");
  ASSERT_GE(carlito, 0);
  // The signal is emitted by hand, as if the item were highlighted in the open list, so no popup
  // is needed.
  emit box.highlighted(carlito);
  // No preview label exists until one is asked for.
  EXPECT_EQ(box.FontPreview(), nullptr);
  box.SetFontPreviewVisible(true);
  emit box.highlighted(carlito);
  ASSERT_NE(box.FontPreview(), nullptr);
  EXPECT_TRUE(box.FontPreview()->isVisible());
  EXPECT_EQ(box.FontPreview()->font().family(), QString("Carlito"));
  box.SetFontPreviewVisible(false);
  // Switching the preview off hides the label but keeps the object, so the pointer is still there
  // to ask.
  EXPECT_FALSE(box.FontPreview()->isVisible());
}

}  // namespace
