/*
 * Checks how table, row and cell properties from several sources are folded into one result. A
 * merged object starts as a snapshot of the first source, and Merge then fills in what is still
 * unset, going by the use flags rather than the values. Sources must therefore be merged from the
 * highest priority down. Some properties are left to the first source alone, and the tests expect
 * those to keep their defaults.
 */
#include <gtest/gtest.h>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/TableMergedProperties.h"

namespace {

// Lets cell properties be made without a real table cell: their constructor takes an owner, and
// this one answers a request for a history item with null.
class TdxNullCellOwner : public IdxCellPropertiesOwner {
 public:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties*) override {
    return nullptr;
  }
};

}  // namespace

TEST(TdxMergedTableCellProperties, EarlierSourcesWinAndUnusedValuesNeverTravel) {
  TdxDocumentModel model;
  TdxNullCellOwner owner;
  TdxTableCellProperties own(model.MainPart(), &owner);
  own.Borders()->TopBorder()->SetWidth(10);
  own.SetShading(TdxShadingPattern::Pct50);
  TdxTableCellProperties style(model.MainPart(), &owner);
  style.Borders()->TopBorder()->SetWidth(30);
  style.Borders()->BottomBorder()->SetWidth(40);
  style.SetForegroundColor(0xFF00FF00);
  style.SetShading(TdxShadingPattern::Solid);
  style.CellMargins()->Left()->SetValue(115);
  style.SetNoWrap(true);
  style.Borders()->TopRightDiagonalBorder()->SetWidth(7);
  style.Borders()->TopRightDiagonalBorder()->ResetBorder();  // a value without its flag

  TdxMergedTableCellProperties merged(own);
  merged.Merge(style);
  const TdxCombinedCellPropertiesInfo& info = merged.Info();
  EXPECT_EQ(info.Borders.TopBorder().Width(), 10);
  EXPECT_EQ(info.Borders.BottomBorder().Width(), 40);
  // Stays 0 and not 7, since the flag and not the stored width decides whether a border is taken.
  EXPECT_EQ(info.Borders.TopRightDiagonalBorder().Width(), 0);
  EXPECT_EQ(info.CellMargins.Left().Value(), 115);
  EXPECT_TRUE(info.GeneralSettings.NoWrap());
  // Shading and the pattern colour stay as the first source set them.
  EXPECT_EQ(info.GeneralSettings.Shading(), TdxShadingPattern::Pct50);
  // The first source sets no foreground colour, yet the gap is not filled from the style, unlike
  // the no-wrap setting above.
  EXPECT_EQ(info.GeneralSettings.ForegroundColor(), 0u);
  EXPECT_FALSE(merged.Options().UseForegroundColor());
  // Compared as a whole so that a flag taken by mistake shows up too: five values were set or
  // taken, and five bits are on.
  EXPECT_EQ(merged.Options().Value(), 0x4000 | 0x400000 | 0x8000 | 0x10 | 0x4);

  // A merged object merges into another merged object by the same rule.
  TdxMergedTableCellProperties outer(style);
  // The order is turned round here: the style comes first, so its 30 beats the 10 that won above.
  outer.Merge(merged);
  EXPECT_EQ(outer.Info().Borders.TopBorder().Width(), 30);
  EXPECT_EQ(outer.Info().GeneralSettings.Shading(), TdxShadingPattern::Solid);
}

TEST(TdxMergedTableProperties, LeavesAlignmentBackgroundAndAvoidDoubleBordersToTheFirstSource) {
  TdxDocumentModel model;
  TdxTableProperties own(model.MainPart());
  own.SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  TdxTableProperties style(model.MainPart());
  style.SetTableLayout(TdxRichEditTableLayoutType::Autofit);
  style.SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  style.SetBackgroundColor(0xFF0000FF);
  style.SetTableStyleRowBandSize(3);
  style.FloatingPosition()->SetTopFromText(50);
  style.Borders()->InsideHorizontalBorder()->SetWidth(12);

  TdxMergedTableProperties merged(own);
  merged.Merge(style);
  const TdxTableGeneralSettingsInfo& settings = merged.Info().GeneralSettings;
  EXPECT_EQ(settings.TableLayout(), TdxRichEditTableLayoutType::Fixed);
  EXPECT_EQ(settings.TableStyleRowBandSize(), 3);
  // The style has Center and the first source sets no alignment, but the result keeps Left and the
  // use flag stays off.
  EXPECT_EQ(settings.TableAlignment(), TdxRichEditTableRowAlignment::Left);
  EXPECT_EQ(settings.BackgroundColor(), 0u);
  EXPECT_FALSE(merged.Options().UseTableAlignment());
  EXPECT_EQ(merged.Info().FloatingPosition.TopFromText(), 50);
  EXPECT_EQ(merged.Info().Borders.InsideHorizontalBorder().Width(), 12);
}

TEST(TdxMergedTableRowProperties, MergesEveryRowProperty) {
  TdxDocumentModel model;
  TdxTableRowProperties own(model.MainPart());
  own.SetGridBefore(1);
  TdxTableRowProperties style(model.MainPart());
  style.SetGridBefore(4);
  style.SetHeader(true);
  style.Height()->SetValue(500);
  style.WidthAfter()->SetValue(60);
  TdxMergedTableRowProperties merged(own);
  merged.Merge(style);
  EXPECT_EQ(merged.Info().GeneralSettings.GridBefore(), 1);
  EXPECT_TRUE(merged.Info().GeneralSettings.Header());
  EXPECT_EQ(merged.Info().Height.Value(), 500);
  EXPECT_EQ(merged.Info().WidthAfter.Value(), 60);
  // The flags are joined by OR, so grid-before, set in both sources, appears once and no flag of
  // the style is lost.
  EXPECT_EQ(merged.Options().Value(), own.Info().Value() | style.Info().Value());
  // The snapshot is a copy: later edits of the source do not reach it.
  style.Height()->SetValue(700);
  EXPECT_EQ(merged.Info().Height.Value(), 500);
}
