#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/formats/CssPropertyHolders.h"
#include "richedit/model/utils/Exceptions.h"

namespace {

constexpr TdxHtmlWidthUnitInfo CssHolderModelUnits(int32_t AValue) {
  return {TdxHtmlWidthUnitType::ModelUnits, AValue};
}

}  // namespace

TEST(TdxHtmlListLevelProperties, MergeTakesTheFirstHoldersUsedValuesAndFillsTheRest) {
  TdxHtmlListLevelProperties first;
  first.SetFormat(TdxHtmlNumberingFormat::UpperRoman);
  TdxHtmlListLevelProperties second;
  second.SetFormat(TdxHtmlNumberingFormat::Bullet);
  second.SetStart(5);

  std::unique_ptr<TdxHtmlListLevelProperties> merged = first.MergeWith(second);
  EXPECT_EQ(merged->Format(), TdxHtmlNumberingFormat::UpperRoman);
  EXPECT_EQ(merged->Start(), 5);
  EXPECT_TRUE(merged->UseFormat());
  EXPECT_TRUE(merged->UseStart());
  EXPECT_FALSE(merged->UseBulletFontName());
  EXPECT_FALSE(merged->UseLevelPositionIsOutside());

  TdxHtmlListLevelTarget level;
  level.Start = 3;
  merged->ApplyPropertiesToListLevel(level);
  EXPECT_EQ(level.Format, TdxHtmlNumberingFormat::UpperRoman);
  EXPECT_EQ(level.Start, 5);
  EXPECT_FALSE(level.UseFontName);  // an unused bullet font leaves the level's font alone

  // The start and the bullet font alone do not make a list level holder non-default.
  TdxHtmlListLevelProperties startOnly;
  startOnly.SetStart(2);
  startOnly.SetBulletFontName(u"Symbol");
  EXPECT_TRUE(startOnly.IsDefaultProperties());
  EXPECT_FALSE(merged->IsDefaultProperties());
}

TEST(TdxHtmlBorderProperty, MergeAndApply) {
  TdxHtmlBorderProperty first;
  first.SetColor(0xFF112233);
  TdxHtmlBorderProperty second;
  second.SetColor(0xFF000000);
  second.SetWidth(30);
  second.SetLineStyle(TdxBorderLineStyle::Double);
  std::unique_ptr<TdxHtmlBorderProperty> merged = first.MergeWith(second);
  EXPECT_EQ(merged->Color(), 0xFF112233u);
  EXPECT_EQ(merged->Width(), 30);
  EXPECT_EQ(merged->LineStyle(), TdxBorderLineStyle::Double);

  TdxBorderInfo border;
  border.SetOffset(7);
  merged->Apply(border);
  EXPECT_EQ(border.Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(border.Width(), 30);
  EXPECT_EQ(border.Color(), 0xFF112233u);
  EXPECT_EQ(border.Offset(), 7);

  // A used width of 0 turns a used line style into no line.
  TdxHtmlBorderProperty zero;
  zero.SetWidth(0);
  zero.SetLineStyle(TdxBorderLineStyle::Single);
  TdxBorderInfo zeroBorder;
  zeroBorder.SetStyle(TdxBorderLineStyle::Thick);
  zero.Apply(zeroBorder);
  EXPECT_EQ(zeroBorder.Style(), TdxBorderLineStyle::None);
  EXPECT_EQ(zeroBorder.Width(), 0);

  // Without a used width the line style applies as it is.
  TdxHtmlBorderProperty styleOnly;
  styleOnly.SetLineStyle(TdxBorderLineStyle::Single);
  TdxBorderInfo styleBorder;
  styleOnly.Apply(styleBorder);
  EXPECT_EQ(styleBorder.Style(), TdxBorderLineStyle::Single);
}

TEST(TdxHtmlTableProperties, MergeFillsEachValueFromTheSecondWhenTheFirstHasNone) {
  TdxHtmlTableProperties first;
  first.SetWidth(CssHolderModelUnits(100));
  first.BordersProperties().TopBorder().SetWidth(10);
  TdxHtmlTableProperties second;
  second.SetWidth(CssHolderModelUnits(200));
  second.SetBorderCollapse(TdxBorderCollapse::Collapse);
  second.BordersProperties().TopBorder().SetWidth(20);
  second.BordersProperties().TopBorder().SetColor(0xFF0000FF);
  second.SetBackgroundColor(0xFF00FF00);
  second.SetSetInnerBorders(true);
  second.SetIndent({TdxHtmlWidthUnitType::ModelUnits, -50});

  std::unique_ptr<TdxHtmlTableProperties> merged = first.MergeWith(second);
  EXPECT_EQ(merged->Width().Value, 100);
  EXPECT_TRUE(merged->UseBorderCollapse());
  EXPECT_EQ(merged->BorderCollapse(), TdxBorderCollapse::Collapse);
  EXPECT_EQ(merged->BordersProperties().TopBorder().Width(), 10);
  EXPECT_EQ(merged->BordersProperties().TopBorder().Color(), 0xFF0000FFu);
  EXPECT_FALSE(merged->BordersProperties().LeftBorder().UseWidth());
  EXPECT_EQ(merged->BackgroundColor(), 0xFF00FF00u);
  EXPECT_TRUE(merged->SetInnerBorders());
  EXPECT_EQ(merged->Indent().Value, -50);
  EXPECT_FALSE(merged->UseCellSpacing());
  EXPECT_FALSE(merged->UseTableAlignment());
}

TEST(TdxHtmlTableProperties, ApplyingWithoutWidthGivesAutoAndClearsTheInsideBorders) {
  TdxHtmlTableProperties table;
  table.BordersProperties().TopBorder().SetLineStyle(TdxBorderLineStyle::Single);
  table.BordersProperties().TopBorder().SetWidth(15);
  table.BordersProperties().LeftBorder().SetLineStyle(TdxBorderLineStyle::Dotted);
  table.BordersProperties().LeftBorder().SetWidth(10);
  table.SetCellMargin(CssHolderModelUnits(40));

  TdxHtmlTableTarget target;
  target.PreferredWidth = CssHolderModelUnits(999);
  table.ApplyPropertiesToTable(target);
  EXPECT_EQ(target.PreferredWidth, (TdxHtmlWidthUnitInfo{TdxHtmlWidthUnitType::Auto, 0}));
  EXPECT_EQ(target.TopBorder.Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(target.TopBorder.Width(), 15);
  EXPECT_EQ(target.LeftBorder.Style(), TdxBorderLineStyle::Dotted);
  for (const TdxBorderInfo* inside : {&target.InsideHorizontalBorder, &target.InsideVerticalBorder}) {
    EXPECT_EQ(inside->Style(), TdxBorderLineStyle::None);
    EXPECT_EQ(inside->Width(), 0);
  }
  for (const TdxHtmlWidthUnitInfo* margin :
       {&target.CellMarginTop, &target.CellMarginLeft, &target.CellMarginBottom, &target.CellMarginRight})
    EXPECT_EQ(margin->Value, 40);

  // With inner borders the inside lines follow the top and left borders.
  table.SetSetInnerBorders(true);
  TdxHtmlTableTarget inner;
  table.ApplyPropertiesToTable(inner);
  EXPECT_EQ(inner.InsideHorizontalBorder.Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(inner.InsideHorizontalBorder.Width(), 15);
  EXPECT_EQ(inner.InsideVerticalBorder.Style(), TdxBorderLineStyle::Dotted);
}

TEST(TdxHtmlTableProperties, CollapsedBordersKeepTheCellSpacingOut) {
  TdxHtmlTableProperties table;
  table.SetCellSpacing(CssHolderModelUnits(30));
  table.SetTableAlignment(TdxHtmlTableRowAlignment::Center);
  TdxHtmlTableTarget separate;
  table.ApplyPropertiesToTable(separate);
  EXPECT_EQ(separate.CellSpacing.Value, 30);
  EXPECT_EQ(separate.TableAlignment, TdxHtmlTableRowAlignment::Center);

  table.SetBorderCollapse(TdxBorderCollapse::Collapse);
  TdxHtmlTableTarget collapsed;
  table.ApplyPropertiesToTable(collapsed);
  EXPECT_EQ(collapsed.CellSpacing.Value, 0);
}

TEST(TdxHtmlTableProperties, CopyKeepsACellSpacingOfZeroOnlyInModelUnits) {
  struct Case {
    TdxHtmlWidthUnitInfo Spacing;
    bool Used;
  };
  const Case cases[] = {
      {{TdxHtmlWidthUnitType::Auto, 0}, false},
      {{TdxHtmlWidthUnitType::Nil, 0}, false},
      {{TdxHtmlWidthUnitType::ModelUnits, 0}, true},
      {{TdxHtmlWidthUnitType::Auto, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Spacing.Type) * 100 + c.Spacing.Value);
    TdxHtmlTableProperties source;
    source.SetCellSpacing(c.Spacing);
    source.SetBackgroundColor(0xFF010203);
    TdxHtmlTableProperties copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.UseCellSpacing(), c.Used);
    EXPECT_EQ(copy.CellSpacing(), c.Spacing);
    EXPECT_TRUE(copy.UseBackgroundColor());
  }
}

TEST(TdxHtmlTableProperties, NegativeSizesAreRefusedAndChangeNothing) {
  TdxHtmlTableProperties table;
  EXPECT_THROW_MESSAGE(table.SetWidth(CssHolderModelUnits(-1)), EdxRichEditException,
                       u"'-1' is not a valid value for 'Width'");
  EXPECT_FALSE(table.UseWidth());
  EXPECT_THROW_MESSAGE(table.SetCellMargin(CssHolderModelUnits(-2)), EdxRichEditException,
                       u"'-2' is not a valid value for 'CellMargins'");
  EXPECT_THROW_MESSAGE(table.SetCellSpacing(CssHolderModelUnits(-3)), EdxRichEditException,
                       u"'-3' is not a valid value for 'CellSpacing'");
  EXPECT_TRUE(table.IsDefaultProperties());

  TdxHtmlTableRowProperties row;
  EXPECT_THROW_MESSAGE(row.SetHeight({TdxHtmlHeightUnitType::Exact, -4}), EdxRichEditException,
                       u"'-4' is not a valid value for 'Height'");
  TdxHtmlImageProperties image;
  EXPECT_THROW_MESSAGE(image.SetWidth(CssHolderModelUnits(-5)), EdxRichEditException,
                       u"'-5' is not a valid value for 'Width'");
  EXPECT_THROW_MESSAGE(image.SetHeight(CssHolderModelUnits(-6)), EdxRichEditException,
                       u"'-6' is not a valid value for 'Height'");
  TdxHtmlListLevelProperties level;
  EXPECT_THROW_MESSAGE(level.SetStart(-7), EdxRichEditException, u"'-7' is not a valid value for 'Start'");
  EXPECT_EQ(level.Start(), 1);
}

TEST(TdxHtmlTableProperties, BackgroundColourReachesCellsAndCharactersButIsNoReasonToKeepASet) {
  TdxHtmlTableProperties table;
  table.SetBackgroundColor(0xFFABCDEF);
  EXPECT_TRUE(table.IsDefaultProperties());
  TdxHtmlTableCellTarget cell;
  table.ApplyBackgroundColorToCell(cell);
  EXPECT_TRUE(cell.UseBackgroundColor());
  EXPECT_EQ(cell.BackgroundColor(), 0xFFABCDEFu);
  TdxCharacterFormattingInfo characters;
  table.ApplyPropertiesToCharacter(characters);
  EXPECT_EQ(characters.BackColor(), 0xFFABCDEFu);

  TdxHtmlTableProperties plain;
  TdxCharacterFormattingInfo untouched;
  plain.ApplyPropertiesToCharacter(untouched);
  EXPECT_EQ(untouched.BackColor(), TdxCharacterFormattingInfo().BackColor());
}

TEST(TdxHtmlTableRowProperties, MergeApplyAndDefault) {
  TdxHtmlTableRowProperties first;
  first.SetVerticalAlignment(TdxHtmlVerticalAlignment::Bottom);
  TdxHtmlTableRowProperties second;
  second.SetHeight({TdxHtmlHeightUnitType::Exact, 300});
  second.SetVerticalAlignment(TdxHtmlVerticalAlignment::Center);
  second.SetBackgroundColor(0xFF102030);
  EXPECT_TRUE(TdxHtmlTableRowProperties().IsDefaultProperties());
  EXPECT_FALSE(first.IsDefaultProperties());

  std::unique_ptr<TdxHtmlTableRowProperties> merged = first.MergeWith(second);
  TdxHtmlTableRowTarget row;
  merged->ApplyPropertiesToRow(row);
  EXPECT_EQ(row.Height, (TdxHtmlHeightUnitInfo{TdxHtmlHeightUnitType::Exact, 300}));
  TdxHtmlTableCellTarget cell;
  merged->ApplyVerticalAlignmentToCell(cell);
  merged->ApplyBackgroundColorToCell(cell);
  EXPECT_EQ(cell.VerticalAlignment(), TdxHtmlVerticalAlignment::Bottom);
  EXPECT_EQ(cell.BackgroundColor(), 0xFF102030u);
  TdxCharacterFormattingInfo characters;
  merged->ApplyPropertiesToCharacter(characters);
  EXPECT_EQ(characters.BackColor(), 0xFF102030u);
}

TEST(TdxHtmlImageProperties, MergeKeepsTheFirstAlignmentAndResetFloatClearsTheFloat) {
  TdxHtmlImageProperties first;
  first.SetWidth(CssHolderModelUnits(10));
  TdxHtmlImageProperties second;
  second.SetWidth(CssHolderModelUnits(20));
  second.SetHeight(CssHolderModelUnits(30));
  second.SetCssFloat(TdxHtmlCssFloat::Right);
  second.SetAlignment(TdxHtmlImageAlignment::Middle);

  std::unique_ptr<TdxHtmlImageProperties> merged = first.MergeWith(second);
  EXPECT_EQ(merged->Width().Value, 10);
  EXPECT_EQ(merged->Height().Value, 30);
  EXPECT_EQ(merged->Alignment(), TdxHtmlImageAlignment::None);
  EXPECT_EQ(merged->CssFloat(), TdxHtmlCssFloat::Right);

  merged->ResetFloat();
  EXPECT_EQ(merged->CssFloat(), TdxHtmlCssFloat::NotSet);
  EXPECT_FALSE(merged->UseCssFloat());

  TdxHtmlImageProperties aligned;
  EXPECT_TRUE(aligned.IsDefaultProperties());
  aligned.SetAlignment(TdxHtmlImageAlignment::Top);
  EXPECT_FALSE(aligned.IsDefaultProperties());
  TdxHtmlImageProperties copy;
  copy.CopyFrom(second);
  EXPECT_EQ(copy.Alignment(), TdxHtmlImageAlignment::Middle);
  EXPECT_TRUE(copy.UseCssFloat());
}

TEST(TdxHtmlBordersProperties, TakesFourBordersAndRefusesAMissingOne) {
  auto top = std::make_unique<TdxHtmlBorderProperty>();
  top->SetWidth(5);
  TdxHtmlBorderProperty* topAddress = top.get();
  TdxHtmlBordersProperties borders(std::move(top), std::make_unique<TdxHtmlBorderProperty>(),
                                   std::make_unique<TdxHtmlBorderProperty>(),
                                   std::make_unique<TdxHtmlBorderProperty>());
  EXPECT_EQ(&borders.TopBorder(), topAddress);
  EXPECT_FALSE(borders.IsDefaultProperties());
  EXPECT_THROW(TdxHtmlBordersProperties(nullptr, std::make_unique<TdxHtmlBorderProperty>(),
                                        std::make_unique<TdxHtmlBorderProperty>(),
                                        std::make_unique<TdxHtmlBorderProperty>()),
               EdxRichEditException);

  TdxHtmlBordersProperties copy;
  copy.CopyFrom(borders);
  EXPECT_EQ(copy.TopBorder().Width(), 5);
  EXPECT_NE(&copy.TopBorder(), topAddress);
}
