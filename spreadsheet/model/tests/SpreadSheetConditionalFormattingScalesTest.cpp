/*
 * Checks the rules that place a cell on a scale: colour scales, data bars and icon sets. Such a
 * rule has stops, a stop turns its type and value into a number taken from the area's data, and
 * that number decides the blend, the bar position or the icon. The tests fill columns with simple
 * numbers so that the expected result can be worked out by hand. The last one examines the shared
 * icon presets and their painted images, which the icon set rules draw on.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/tests/ConditionalFormattingTestSupport.h"

using TValueType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
using TTwoColors = TdxSpreadSheetConditionalFormattingRuleTwoColorScale;
using TThreeColors = TdxSpreadSheetConditionalFormattingRuleThreeColorScale;
using TDataBar = TdxSpreadSheetConditionalFormattingRuleDataBar;
using TIconSet = TdxSpreadSheetConditionalFormattingRuleIconSet;
using TAxis = TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition;

namespace {

// Red is the lowest byte of a TColor and blue the highest of the three, so 0x0000FF is red.
constexpr TColor kScaleRed = 0x0000FF;
constexpr TColor kScaleGreen = 0x00FF00;

// Returns ALast + 1 values. Written from row 0, each value equals its row index, so rows in the
// checks can be read as values.
std::vector<double> ZeroTo(int32_t ALast) {
  std::vector<double> values;
  for (int32_t i = 0; i <= ALast; ++i) values.push_back(i);
  return values;
}

// Writes the stops as "icon@threshold " followed by the preset name. A custom set has an empty
// name, which is why some expected texts end in a space.
std::string Icons(TIconSet* ARule) {
  std::string result;
  for (int32_t i = 0; i < ARule->StopCount(); ++i)
    result += std::to_string(ARule->Stops(i)->IconIndex()) + "@" +
              platform::ToUtf8(ARule->Stops(i)->Value().ToString()) + " ";
  return result + platform::ToUtf8(ARule->PresetName());
}

}  // namespace

// Covers values between the stops, values beyond them and stops whose order is reversed.
TEST(TdxSpreadSheetConditionalFormattingRuleColorScale, BlendsTheStopColours) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, ZeroTo(10));
  auto* rule = book.Sheet->ConditionalFormatting().Add<TTwoColors>(SheetArea(u"A1:A11"));
  rule->MinValue()->SetColor(kScaleRed);
  rule->MaxValue()->SetColor(kScaleGreen);
  // 5 is halfway from 0 to 10, so red and green are both 127.5, rounded up to 128.
  EXPECT_EQ(LookOf(book.Sheet, 5, 0).Background, 0x008080);  // RGB(128, 128, 0)
  EXPECT_EQ(LookOf(book.Sheet, 0, 0).Background, kScaleRed);
  EXPECT_EQ(LookOf(book.Sheet, 10, 0).Background, kScaleGreen);
  rule->MaxValue()->SetValueType(TValueType::cssvtValue);
  rule->MaxValue()->SetValue(platform::Variant(8.0));
  // 9 lies above the stop at 8 and takes that stop's colour; the blend does not run on past it.
  EXPECT_EQ(LookOf(book.Sheet, 9, 0).Background, kScaleGreen);
  EXPECT_DOUBLE_EQ(rule->MaxValue()->ActualValue(), 8);
  // Stops out of order: a value up to the first stop's takes its colour.
  rule->MinValue()->SetValueType(TValueType::cssvtValue);
  rule->MinValue()->SetValue(platform::Variant(9.0));
  rule->MaxValue()->SetValue(platform::Variant(1.0));
  // The minimum stop now stands at 9 and the maximum at 1. As 5 is not above 9, it gets the first
  // colour.
  EXPECT_EQ(rule->CalculateColor(5), kScaleRed);
  EXPECT_EQ(platform::ToUtf8(rule->GetDetails()), "Color Scale");
  EXPECT_EQ(rule->GetStopName(*rule->MaxValue()), u"MaxValue");
  // A stop can be found by its zero-based position, so "Stop1" is the second one, or by its role
  // name.
  EXPECT_EQ(rule->FindStoredChild(u"Stop1"), rule->MaxValue());
  EXPECT_EQ(rule->FindStoredChild(u"MinValue"), rule->MinValue());
}

// Value() is the setting as stored, and ActualValue() is the number it stands for in the area's
// data.
TEST(TdxSpreadSheetConditionalFormattingRuleColorScale, StopsStandForTheirValuesInTheData) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {1, 2, 3, 4});
  FillNumbers(book.Sheet, 1, 0, {0, 200});
  book.Set(u"C1", u"=2*21");
  auto* three = book.Sheet->ConditionalFormatting().Add<TThreeColors>(SheetArea(u"A1:A4"));
  three->MiddleValue()->SetValueType(TValueType::cssvtPercentile);
  EXPECT_EQ(three->MiddleValue()->Value(), platform::Variant(int32_t{50}));  // the even split
  // The 50th percentile of 1, 2, 3, 4 is a number from the data, 3, and not the interpolated 2.5.
  EXPECT_DOUBLE_EQ(three->MiddleValue()->ActualValue(), 3);
  EXPECT_DOUBLE_EQ(three->MinValue()->ActualValue(), 1);
  EXPECT_DOUBLE_EQ(three->MaxValue()->ActualValue(), 4);
  auto* two = book.Sheet->ConditionalFormatting().Add<TTwoColors>(SheetArea(u"B1:B2"));
  // Over B1:B2, which holds 0 and 200, 25 percent stands for 50. A percentage of 140 is kept as
  // 100 and so stands for 200. A text that is no number becomes 0, and a formula given without its
  // equals sign gets one; C1 holds 42, so C1+1 yields 43.
  const struct {
    TValueType Type;
    platform::Variant Given;
    platform::Variant Kept;
    double Actual;
  } stops[] = {
      {TValueType::cssvtPercent, platform::Variant(int32_t{25}), platform::Variant(int32_t{25}), 50},
      {TValueType::cssvtPercent, platform::Variant(int32_t{140}), platform::Variant(int32_t{100}), 200},
      {TValueType::cssvtValue, platform::Variant(String(u"twelve")), platform::Variant(0.0), 0},
      {TValueType::cssvtFormula, platform::Variant(String(u"C1+1")), platform::Variant(String(u"=C1+1")), 43},
      {TValueType::cssvtLimitValue, platform::Variant(platform::VariantNull{}),
       platform::Variant(platform::VariantNull{}), 0},
  };
  for (const auto& stop : stops) {
    // The type is set before the value because it decides how the value is checked and stored: 140
    // is cut to 100 as a percentage.
    two->MinValue()->SetValueType(stop.Type);
    two->MinValue()->SetValue(stop.Given);
    EXPECT_EQ(two->MinValue()->Value(), stop.Kept) << platform::ToUtf8(stop.Kept.ToString());
    EXPECT_DOUBLE_EQ(two->MinValue()->ActualValue(), stop.Actual);
  }
  two->MinValue()->SetValueType(TValueType::cssvtFormula);
  // A formula that does not parse is reported to the caller, and the stop still answers with a
  // number afterwards.
  EXPECT_THROW(two->MinValue()->SetValue(platform::Variant(String(u"=1+"))), EdxSpreadSheetError);
  EXPECT_DOUBLE_EQ(two->MinValue()->ActualValue(), 0);
}

// Positions are fractions of the cell width, with 0 at the left edge and 1 at the right.
TEST(TdxSpreadSheetConditionalFormattingRuleDataBar, PlacesTheBarBetweenTheStops) {
  const struct {
    const char* Name;
    std::vector<double> Values;
    TAxis Axis;
    int32_t Row;
    bool HasBar;
    // With the automatic axis, -5 to 15 spans 20 and zero sits at 5 / 20 = 0.25. With the midpoint
    // axis, both halves use the larger magnitude, 10, so 5 reaches 0.5 + 0.25 = 0.75. Without an
    // axis, the bar is measured from zero and not from the minimum: 4 of 8 gives 0.5.
    float AxisPosition, Position;
  } cases[] = {
      {"automatic axis, the minimum", {-5, 0, 15}, TAxis::dbapAuto, 0, true, 0.25f, 0},
      {"automatic axis, the maximum", {-5, 0, 15}, TAxis::dbapAuto, 2, true, 0.25f, 1},
      {"automatic axis, zero sits on it", {-5, 0, 15}, TAxis::dbapAuto, 1, true, 0.25f, 0.25f},
      {"midpoint, the maximum", {-10, 5}, TAxis::dbapMidpoint, 1, true, 0.5f, 0.75f},
      {"midpoint, the minimum", {-10, 5}, TAxis::dbapMidpoint, 0, true, 0.5f, 0},
      {"no axis", {2, 4, 8}, TAxis::dbapNone, 1, true, 0, 0.5f},
      {"nothing between zero and the maximum: no bar", {0, 0}, TAxis::dbapAuto, 0, false, 0, 0},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Name);
    TSheetEditBook book;
    FillNumbers(book.Sheet, 0, 0, entry.Values);
    auto* rule = book.Sheet->ConditionalFormatting().Add<TDataBar>(SheetArea(u"A1:A10"));
    rule->Style().SetAxisPosition(entry.Axis);
    const TCellLook look = LookOf(book.Sheet, entry.Row, 0);
    EXPECT_EQ(!look.Bar.IsEmpty(), entry.HasBar);
    // Without a bar there are no positions to compare.
    if (!entry.HasBar) continue;
    EXPECT_FLOAT_EQ(look.Bar.AxisPosition, entry.AxisPosition);
    EXPECT_FLOAT_EQ(look.Bar.Position, entry.Position);
  }
}

// The steps build on one another: the stop set halfway through also applies to the direction and
// preview checks.
TEST(TdxSpreadSheetConditionalFormattingRuleDataBar, ColoursDirectionAndHiddenValues) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {-5, 12, 4});
  auto* rule = book.Sheet->ConditionalFormatting().Add<TDataBar>(SheetArea(u"A1:A3"));
  rule->Style().SetNegativeBarColor(0x0000FF);
  // A gradient bar of a negative value fades to white at its far end, the left.
  TCellLook look = LookOf(book.Sheet, 0, 0);
  EXPECT_EQ(look.Bar.Color1, 0xFFFFFF);
  EXPECT_EQ(look.Bar.Color2, 0x0000FF);
  EXPECT_EQ(look.Bar.AxisColor, 0);
  look = LookOf(book.Sheet, 2, 0);
  // The positive value 4 has its full colour on the left and fades towards the right, the mirror
  // image of the negative bar above.
  EXPECT_EQ(look.Bar.Color1, 0x00EF8B00);
  EXPECT_EQ(look.Bar.Color2, 0xFFFFFF);
  EXPECT_TRUE(look.ShowValue);
  // A number stop above the data leaves the larger cells without a bar.
  rule->MaxValue()->SetValueType(TValueType::cssvtValue);
  rule->MaxValue()->SetValue(platform::Variant(10.0));
  // Row 1 holds 12, beyond the stop at 10, and loses its bar. Row 2 holds 4 and keeps one, so it
  // serves for the remaining checks.
  EXPECT_TRUE(LookOf(book.Sheet, 1, 0).Bar.IsEmpty());
  rule->SetShowValue(false);
  look = LookOf(book.Sheet, 2, 0);
  // Hiding the value takes away the number but leaves the bar.
  EXPECT_FALSE(look.Bar.IsEmpty());
  EXPECT_FALSE(look.ShowValue);
  // Right to left: colours and positions mirrored.
  const float position = look.Bar.Position, axis = look.Bar.AxisPosition;
  // The position and the axis were copied first because `look` is overwritten next. Mirroring
  // turns a position p into 1 - p, and the white end of the gradient moves to the left.
  rule->Style().SetDirection(TdxSpreadSheetConditionalFormattingRuleDataBarDirection::dbdRightToLeft);
  look = LookOf(book.Sheet, 2, 0);
  EXPECT_FLOAT_EQ(look.Bar.Position, 1 - position);
  EXPECT_FLOAT_EQ(look.Bar.AxisPosition, 1 - axis);
  EXPECT_EQ(look.Bar.Color1, 0xFFFFFF);
  // Every setting of the style is one undo step of the rule.
  book.Book.History().Undo(1);
  // The last edit was the direction, so one undo step returns it alone to its starting value.
  EXPECT_EQ(rule->Style().Direction(), TdxSpreadSheetConditionalFormattingRuleDataBarDirection::dbdAuto);
  EXPECT_EQ(platform::ToUtf8(rule->GetDetails()), "Data Bar");
  TRecordingCanvas canvas;
  rule->DrawPreview(canvas, TRect{0, 0, 60, 20});
  const std::vector<TRect> columns = canvas.Rects("fill");
  // front() and back() need at least one element, so an empty list has to end the test here.
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(columns.front().Left, 2);
  // With a margin of 2 the bar area is 16 high and ends at 58, and 58 - 16 = 42.
  EXPECT_EQ(columns.back().Right, 42);  // shortened by its height at the far end
}

// The data runs from 0 to 100, so a row index is at once the cell's value and its percentage.
TEST(TdxSpreadSheetConditionalFormattingRuleIconSet, ANewSetIsThreeArrowsOverEvenThirds) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, ZeroTo(100));
  auto* rule = book.Sheet->ConditionalFormatting().Add<TIconSet>(SheetArea(u"A1:A101"));
  // The thresholds are thirds of 100 rounded to whole numbers: 0, 33 and 67.
  EXPECT_EQ(Icons(rule), "2@0 1@33 0@67 3Arrows");
  EXPECT_TRUE(rule->ShowValue());
  const std::pair<int32_t, int32_t> icons[] = {{0, 2}, {32, 2}, {33, 1}, {66, 1}, {67, 0}, {100, 0}};
  // A value equal to a threshold already takes that stop's icon: row 32 still has icon 2, and row
  // 33 has icon 1.
  for (const auto& [row, icon] : icons) EXPECT_EQ(LookOf(book.Sheet, row, 0).IconIndex, icon) << row;
  rule->Stops(0)->SetComparisonOperator(
      TdxSpreadSheetConditionalFormattingRuleIconSetStop::TComparisonOperator::isscoGreaterThan);
  // With "greater than" on the first stop, 0 no longer passes its threshold of 0, and -1 stands
  // for no icon.
  EXPECT_EQ(LookOf(book.Sheet, 0, 0).IconIndex, -1);  // the minimum reaches no threshold
  rule->SetShowValue(false);
  EXPECT_FALSE(LookOf(book.Sheet, 50, 0).ShowValue);
  EXPECT_EQ(platform::ToUtf8(rule->GetDetails()), "Icon Set");
}

// The steps depend on one another, since presets, order and single stops all change the same list.
TEST(TdxSpreadSheetConditionalFormattingRuleIconSet, PresetsOrderAndCustomSets) {
  TSheetEditBook book;
  auto* rule = book.Sheet->ConditionalFormatting().Add<TIconSet>(SheetArea(u"A1:A10"));
  rule->SetPresetName(u"5Rating");
  EXPECT_EQ(Icons(rule), "36@0 37@20 38@40 39@60 40@80 5Rating");
  // An uneven threshold makes it visible whether the next preset keeps the thresholds or resets
  // them.
  rule->Stops(2)->SetValue(platform::Variant(int32_t{45}));
  rule->SetPresetName(u"5Boxes");  // the same count of stops: the thresholds stay
  EXPECT_EQ(Icons(rule), "51@0 50@20 49@45 48@60 47@80 5Boxes");
  rule->SetPresetName(u"3Arrows");
  rule->SetOrder(TIconSet::TOrder::isioReversed);
  // Going from five stops to three has put the thresholds back to even thirds, so the 45 is gone.
  // Reversing the order swaps the icons and leaves the thresholds and the preset name as they
  // were.
  EXPECT_EQ(Icons(rule), "0@0 1@33 2@67 3Arrows");
  rule->Stops(1)->SetIconIndex(41);  // a star: no preset holds it this way
  EXPECT_EQ(Icons(rule), "0@0 41@33 2@67 ");
  rule->SetOrder(TIconSet::TOrder::isioNormal);  // a custom set swaps its ends
  EXPECT_EQ(Icons(rule), "2@0 41@33 0@67 ");
  rule->SetPresetName(u"3arrows");  // names are told apart by case: nothing is found
  EXPECT_EQ(Icons(rule), "2@0 41@33 0@67 ");
  // The count is held within 3 to 5, so 2 becomes 3 and 7 becomes 5.
  for (auto [given, kept] : {std::pair{2, 3}, {4, 4}, {7, 5}}) {
    rule->SetStopCount(given);
    EXPECT_EQ(rule->StopCount(), kept);
  }
  // Going down to three first means that the fourth stop is newly added by the next call.
  rule->SetStopCount(3);
  rule->SetStopCount(4);
  // The new stop gets 75, its place in an even split of four, while the existing ones stay at 0,
  // 33 and 67.
  EXPECT_EQ(rule->Stops(3)->Value(), platform::Variant(int32_t{75}));  // appended as fourth
  rule->Stops(0)->SetIconIndex(99);
  // The icon index is limited to the last of the 52 icons.
  EXPECT_EQ(rule->Stops(0)->IconIndex(), 51);
  // "NoIcons" takes the icons away and leaves the set custom.
  rule->SetPresetName(u"NoIcons");
  EXPECT_EQ(Icons(rule), "-1@0 -1@33 -1@67 -1@75 ");
}

// The set is shared, so this test just reads from it and changes nothing.
TEST(TdxSpreadSheetConditionalFormattingIconSet, ThePresetsAndTheStripOfIcons) {
  TdxSpreadSheetConditionalFormattingIconSet& set = GetSharedConditionalFormattingIconSet();
  TdxSpreadSheetConditionalFormattingIconSetPresets& presets = set.Presets();
  TdxSpreadSheetConditionalFormattingIconSetPreset* preset = nullptr;
  int32_t position = -1;
  // More than one preset has four icons, "4RedToBlack" among them; the search by count settles on
  // "4Arrows". A failed search has to end the test, because `preset` starts out null.
  ASSERT_TRUE(presets.FindByCount(4, preset));
  EXPECT_EQ(preset->Name(), u"4Arrows");
  ASSERT_TRUE(presets.FindByIconIndex(-1, preset, position));
  EXPECT_EQ(preset->Name(), u"NoIcons");
  EXPECT_EQ(position, 0);
  ASSERT_TRUE(presets.FindByIconIndex(9, preset, position));
  EXPECT_EQ(preset->Name(), u"3Signs");
  // The position is the place of the icon within the preset: icon 9 is the third one of "3Signs".
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(presets.FindByName(u"3arrows", preset));
  EXPECT_FALSE(presets.FindByIconIndex(42, preset, position));  // the half star is in no preset
  ASSERT_TRUE(presets.FindByName(u"4RedToBlack", preset));
  EXPECT_EQ(preset->Description(), u"Red to Black");
  // Four icons have indices 0 to 3, so 4 is the first one out of range.
  EXPECT_THROW(preset->GetIconIndex(4), platform::ArgumentOutOfRangeException);
  // 52 icons of 16 x 16, each with something painted on it.
  TdxSpreadSheetConditionalFormattingImageList& icons = set.Icons();
  ASSERT_EQ(icons.Count(), 52);
  EXPECT_EQ(icons.Width(), 16);
  for (int32_t i = 0; i < icons.Count(); ++i) {
    // The top byte of a pixel is its opacity, so a pixel counts as painted when that byte is not
    // zero.
    int32_t painted = 0;
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) painted += (icons.Pixel(i, x, y) >> 24) != 0;
    EXPECT_GT(painted, 10) << "icon " << i;
  }
  // The previews: one per preset but "NoIcons", 100 x 16, icons 21 pixels apart.
  TdxSpreadSheetConditionalFormattingImageList& previews = set.PresetPreviews();
  ASSERT_EQ(previews.Count(), 19);
  EXPECT_EQ(previews.Width(), 100);
  // The second icon of the preview starts at x = 21, so its pixel at 8, 8 must equal the same
  // pixel of icon 1 in the strip.
  EXPECT_EQ(previews.Pixel(0, 21 + 8, 8), icons.Pixel(1, 8, 8));
  EXPECT_EQ(previews.Pixel(0, 70, 8), 0u);  // three icons end at 58
  // A rule's preview: the icons of its stops side by side in the middle.
  TSheetEditBook book;
  auto* rule = book.Sheet->ConditionalFormatting().Add<TIconSet>(SheetArea(u"A1"));
  TRecordingCanvas canvas;
  rule->DrawPreview(canvas, TRect{0, 0, 100, 20});
  // Three icons of 16 at steps of 21 take 58 pixels, so (100 - 58) / 2 = 21 is the left edge and
  // (20 - 16) / 2 = 2 the top.
  EXPECT_EQ(canvas.Rects("image"), (std::vector<TRect>{{21, 2, 37, 18}, {42, 2, 58, 18}, {63, 2, 79, 18}}));
}
