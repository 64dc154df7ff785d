/*
 * Checks the font size list, which works in half points (double font sizes) so that sizes such as
 * 10.5 stay integers, and the text that file dialog filters produce. Sizes are first forced into
 * the allowed range, then stepped up or down through the list and, beyond its end, in tens of
 * points.
 */
#include <gtest/gtest.h>

#include "richedit/model/utils/FileDialogFilter.h"
#include "richedit/model/utils/PredefinedFontSizeCollection.h"

namespace {

TEST(TdxPredefinedFontSizeCollection, SizesAreValidatedInHalfPoints) {
  // 10.25 points are 20.5 half points and become 20; 10.75 are 21.5 and become 22. Both ties go to
  // the even number, so they end on whole points.
  EXPECT_FLOAT_EQ(TdxPredefinedFontSizeCollection::ValidateFontSize(10.25f), 10.0f);
  EXPECT_FLOAT_EQ(TdxPredefinedFontSizeCollection::ValidateFontSize(10.75f), 11.0f);
  EXPECT_FLOAT_EQ(TdxPredefinedFontSizeCollection::ValidateFontSize(0), 1.0f);
  EXPECT_FLOAT_EQ(TdxPredefinedFontSizeCollection::ValidateFontSize(5000), 1638.0f);
  // Far beyond what a 32-bit integer holds, so the limit has to apply before a conversion to
  // integer could overflow.
  EXPECT_FLOAT_EQ(TdxPredefinedFontSizeCollection::ValidateFontSize(1e30f), 1638.0f);
  // The range is 2 to 3276 half points, that is 1 to 1638 points, with both ends allowed.
  EXPECT_EQ(TdxPredefinedFontSizeCollection::ValidateDoubleFontSize(1), 2);
  EXPECT_EQ(TdxPredefinedFontSizeCollection::ValidateDoubleFontSize(3277), 3276);
  EXPECT_EQ(TdxPredefinedFontSizeCollection::ValidateDoubleFontSize(2), 2);
  EXPECT_EQ(TdxPredefinedFontSizeCollection::ValidateDoubleFontSize(3276), 3276);
}

TEST(TdxPredefinedFontSizeCollection, FontSizesStepThroughTheList) {
  const TdxPredefinedFontSizeCollection sizes;
  ASSERT_EQ(sizes.Count(), 16);
  struct Step {
    int32_t From, Next, Previous;  // double font sizes
  };
  // Above 72 points (144) steps go to multiples of ten points: 144 goes up to 160, and 162, which
  // is 81 points, goes up to 180 or down to 160. Going down from 160 returns to 144, not to 70
  // points. At 2 and 3276 the step that would leave the range gives the same size.
  const Step steps[] = {
      {24, 28, 22},    {21, 22, 18}, {14, 16, 12}, {144, 160, 96}, {160, 180, 144},    {162, 180, 160},
      {180, 200, 160}, {26, 28, 24}, {16, 18, 14}, {2, 4, 2},      {3276, 3276, 3260},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.From);
    EXPECT_EQ(sizes.CalculateNextDoubleFontSize(s.From), s.Next);
    EXPECT_EQ(sizes.CalculatePreviousDoubleFontSize(s.From), s.Previous);
  }
  // The result lies strictly below the argument, so 90 gives 80 and not itself.
  EXPECT_EQ(TdxPredefinedFontSizeCollection::PreviousMultipleOfTen(90), 80);
  EXPECT_EQ(TdxPredefinedFontSizeCollection::PreviousMultipleOfTen(81), 80);
}

TEST(TdxFileDialogFilter, FiltersBuildTheDialogsFilterText) {
  EXPECT_EQ(TdxFileDialogFilter::AllFiles().ToString(), u"All Files (*.*)|*.*");
  EXPECT_EQ(TdxFileDialogFilter(u"Rich Text Format", u"rtf").ToString(), u"Rich Text Format (*.rtf)|*.rtf");
  TdxFileDialogFilter html(u"HyperText Markup Language Format", std::vector<String>{u"htm", u"html"});
  EXPECT_EQ(html.ToString(), u"HyperText Markup Language Format (*.htm; *.html)|*.htm; *.html");
  // Without extensions there is no pattern to show, so the description is dropped and the filter
  // reads as all files.
  EXPECT_EQ(TdxFileDialogFilter(u"Nothing", std::vector<String>{}).ToString(), u"All Files (*.*)|*.*");
  EXPECT_EQ(TdxFileDialogFilter::Clone(nullptr), nullptr);
  EXPECT_EQ(TdxFileDialogFilter::Clone(&html)->ToString(), html.ToString());

  TdxFileDialogFilterCollection filters;
  // An empty collection gives empty text; later filters are joined with the same bar that
  // separates a description from its pattern.
  EXPECT_EQ(filters.CreateFilterString(), u"");
  filters.Add(std::make_unique<TdxFileDialogFilter>(u"Rich Text Format", u"rtf"));
  EXPECT_EQ(filters.ToString(), u"Rich Text Format (*.rtf)|*.rtf");
  filters.Add(TdxFileDialogFilter::Clone(&html));
  EXPECT_EQ(filters.ToString(),
            u"Rich Text Format (*.rtf)|*.rtf|HyperText Markup Language Format (*.htm; "
            u"*.html)|*.htm; *.html");
}

}  // namespace
