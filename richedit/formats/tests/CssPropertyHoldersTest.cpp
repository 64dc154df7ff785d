/*
 * Tests the holders that carry HTML and CSS values for list levels, borders, tables, rows and
 * images until they are written to a document model. A value goes into a holder through its
 * setter, may pass through a merge or a copy, and is then applied to real model properties. In a
 * merge the holder it is called on wins and the argument fills the gaps, except for the alignment
 * of an image. The checks look at use flags as well as values, because a default value alone does
 * not show whether anything was written. Several targets are given old values first, to show what
 * applying a holder overwrites and what it leaves.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/formats/CssPropertyHolders.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Accepts negative numbers too, as the range is checked by the setters and not here: -50 serves as
// an indent, while -1 is refused as a width.
TdxWidthUnitInfo CssHolderModelUnits(int32_t AValue) { return {TdxWidthUnitType::ModelUnits, AValue}; }

// Cell properties that stand alone, outside any table: the plain history item serves.
class CssHolderCellOwner : public IdxCellPropertiesOwner {
 public:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties*) override {
    return nullptr;
  }
};

}  // namespace

TEST(TdxHtmlListLevelProperties, MergeTakesTheFirstHoldersUsedValuesAndFillsTheRest) {
  TdxHtmlListLevelProperties first;
  // Both holders set a format, and only the second sets a start. The merge must give UpperRoman
  // from the first and 5 from the second.
  first.SetFormat(TdxRichEditNumberingFormat::UpperRoman);
  TdxHtmlListLevelProperties second;
  second.SetFormat(TdxRichEditNumberingFormat::Bullet);
  second.SetStart(5);

  std::unique_ptr<TdxHtmlListLevelProperties> merged = first.MergeWith(second);
  EXPECT_EQ(merged->Format(), TdxRichEditNumberingFormat::UpperRoman);
  EXPECT_EQ(merged->Start(), 5);
  EXPECT_TRUE(merged->UseFormat());
  EXPECT_TRUE(merged->UseStart());
  // What neither holder has set stays unused after the merge, so applying the result cannot write
  // a default over a real value.
  EXPECT_FALSE(merged->UseBulletFontName());
  EXPECT_FALSE(merged->UseLevelPositionIsOutside());

  TdxDocumentModel model;
  TdxListLevel level(&model);
  // An earlier start in the level, which the 5 of the merged holder has to replace.
  level.ListLevelProperties()->SetStart(3);
  // The level that was passed in is returned by reference, not a copy.
  EXPECT_EQ(&merged->ApplyPropertiesToListLevel(level), &level);
  EXPECT_EQ(level.ListLevelProperties()->Format(), TdxRichEditNumberingFormat::UpperRoman);
  EXPECT_EQ(level.ListLevelProperties()->Start(), 5);
  // An unused bullet font leaves the level's font alone.
  EXPECT_FALSE(level.CharacterProperties()->UseFontName());

  TdxHtmlListLevelProperties bullet;
  bullet.SetBulletFontName(u"Symbol");
  // This holder sets only the font, so the start of 5 from the previous call has to remain.
  bullet.ApplyPropertiesToListLevel(level);
  EXPECT_TRUE(level.CharacterProperties()->UseFontName());
  EXPECT_EQ(level.CharacterProperties()->FontName(), u"Symbol");
  EXPECT_EQ(level.ListLevelProperties()->Start(), 5);

  // The start and the bullet font alone do not make a list level holder non-default.
  TdxHtmlListLevelProperties startOnly;
  startOnly.SetStart(2);
  startOnly.SetBulletFontName(u"Symbol");
  EXPECT_TRUE(startOnly.IsDefaultProperties());
  EXPECT_FALSE(merged->IsDefaultProperties());
}

TEST(TdxHtmlBorderProperty, MergeAndApply) {
  TdxHtmlBorderProperty first;
  // The colour is set on both sides and comes from the first; width and line style exist only in
  // the second and come from there.
  first.SetColor(0xFF112233);
  TdxHtmlBorderProperty second;
  second.SetColor(0xFF000000);
  second.SetWidth(30);
  second.SetLineStyle(TdxBorderLineStyle::Double);
  std::unique_ptr<TdxHtmlBorderProperty> merged = first.MergeWith(second);
  EXPECT_EQ(merged->Color(), 0xFF112233u);
  EXPECT_EQ(merged->Width(), 30);
  EXPECT_EQ(merged->LineStyle(), TdxBorderLineStyle::Double);

  TdxDocumentModel model;
  TdxTableProperties target(model.MainPart());
  TdxBorderBase& border = *target.Borders()->TopBorder();
  // The holder has no offset to give, so the 7 has to survive Apply.
  border.SetOffset(7);
  merged->Apply(border);
  EXPECT_EQ(border.Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(border.Width(), 30);
  EXPECT_EQ(border.Color(), 0xFF112233u);
  EXPECT_EQ(border.Offset(), 7);
  // Writing to a single border also marks it as used in the table properties that own it.
  EXPECT_TRUE(target.Borders()->UseTopBorder());

  // A used width of 0 turns a used line style into no line.
  TdxHtmlBorderProperty zero;
  zero.SetWidth(0);
  zero.SetLineStyle(TdxBorderLineStyle::Single);
  TdxBorderBase& zeroBorder = *target.Borders()->LeftBorder();
  // The old Thick style proves that Apply writes None, rather than leaving a border that had no
  // line to begin with.
  zeroBorder.SetStyle(TdxBorderLineStyle::Thick);
  zero.Apply(zeroBorder);
  EXPECT_EQ(zeroBorder.Style(), TdxBorderLineStyle::None);
  EXPECT_EQ(zeroBorder.Width(), 0);

  // Without a used width the line style applies as it is.
  TdxHtmlBorderProperty styleOnly;
  styleOnly.SetLineStyle(TdxBorderLineStyle::Single);
  TdxBorderBase& styleBorder = *target.Borders()->BottomBorder();
  styleBorder.SetWidth(12);
  // The line style is kept because the width of the holder is unused. Reading an unset width as 0
  // would turn this border into no line as well.
  styleOnly.Apply(styleBorder);
  EXPECT_EQ(styleBorder.Width(), 12);
  EXPECT_EQ(styleBorder.Style(), TdxBorderLineStyle::Single);
}

TEST(TdxHtmlTableProperties, MergeFillsEachValueFromTheSecondWhenTheFirstHasNone) {
  TdxHtmlTableProperties first;
  first.SetWidth(CssHolderModelUnits(100));
  // Nested borders are merged value by value, not as a whole: the top border ends up with the
  // width of 10 from here and the colour from the second holder.
  first.BordersProperties().TopBorder().SetWidth(10);
  TdxHtmlTableProperties second;
  second.SetWidth(CssHolderModelUnits(200));
  second.SetBorderCollapse(TdxBorderCollapse::Collapse);
  second.BordersProperties().TopBorder().SetWidth(20);
  second.BordersProperties().TopBorder().SetColor(0xFF0000FF);
  second.SetBackgroundColor(0xFF00FF00);
  second.SetSetInnerBorders(true);
  // An indent may be negative, unlike a width, a cell margin or a cell spacing.
  second.SetIndent(CssHolderModelUnits(-50));

  std::unique_ptr<TdxHtmlTableProperties> merged = first.MergeWith(second);
  EXPECT_EQ(merged->Width().Value(), 100);
  EXPECT_TRUE(merged->UseBorderCollapse());
  EXPECT_EQ(merged->BorderCollapse(), TdxBorderCollapse::Collapse);
  EXPECT_EQ(merged->BordersProperties().TopBorder().Width(), 10);
  EXPECT_EQ(merged->BordersProperties().TopBorder().Color(), 0xFF0000FFu);
  // Neither side touched the left border, and merging the top one must not mark it as used.
  EXPECT_FALSE(merged->BordersProperties().LeftBorder().UseWidth());
  EXPECT_EQ(merged->BackgroundColor(), 0xFF00FF00u);
  EXPECT_TRUE(merged->SetInnerBorders());
  EXPECT_EQ(merged->Indent().Value(), -50);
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

  TdxDocumentModel model;
  TdxTableProperties target(model.MainPart());
  // The target starts with a width and with inside borders, so the checks can tell a reset from
  // values that were default all along. A table without a width is written as auto with 0, and
  // that width counts as used.
  target.PreferredWidth()->CopyFrom(CssHolderModelUnits(999));
  target.Borders()->InsideHorizontalBorder()->SetStyle(TdxBorderLineStyle::Double);
  target.Borders()->InsideVerticalBorder()->SetWidth(20);
  table.ApplyPropertiesToTable(target);
  EXPECT_EQ(target.PreferredWidth()->Type(), TdxWidthUnitType::Auto);
  EXPECT_EQ(target.PreferredWidth()->Value(), 0);
  EXPECT_TRUE(target.UsePreferredWidth());
  EXPECT_EQ(target.Borders()->TopBorder()->Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(target.Borders()->TopBorder()->Width(), 15);
  EXPECT_EQ(target.Borders()->LeftBorder()->Style(), TdxBorderLineStyle::Dotted);
  // The casts give both pointers the same type, which the compiler needs to deduce the type of the
  // braced list.
  for (const TdxBorderBase* inside :
       {static_cast<const TdxBorderBase*>(target.Borders()->InsideHorizontalBorder()),
        static_cast<const TdxBorderBase*>(target.Borders()->InsideVerticalBorder())}) {
    EXPECT_EQ(inside->Style(), TdxBorderLineStyle::None);
    EXPECT_EQ(inside->Width(), 0);
  }
  const TdxCellMargins& margins = *target.CellMargins();
  // The holder has a single cell margin, and applying it writes the 40 to all four sides.
  for (const TdxMarginUnitBase* margin : {margins.Top(), margins.Left(), margins.Bottom(), margins.Right()}) {
    EXPECT_EQ(margin->Type(), TdxWidthUnitType::ModelUnits);
    EXPECT_EQ(margin->Value(), 40);
  }
  EXPECT_TRUE(target.UseTopMargin() && target.UseLeftMargin() && target.UseBottomMargin() &&
              target.UseRightMargin());
  // Unlike the width, an unset cell spacing or indent is not written at all.
  EXPECT_FALSE(target.UseCellSpacing());
  EXPECT_FALSE(target.UseTableIndent());

  // With inner borders the inside lines follow the top and left borders.
  table.SetSetInnerBorders(true);
  // A new target, as the first one already holds inside borders from the earlier call.
  TdxTableProperties inner(model.MainPart());
  table.ApplyPropertiesToTable(inner);
  EXPECT_EQ(inner.Borders()->InsideHorizontalBorder()->Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(inner.Borders()->InsideHorizontalBorder()->Width(), 15);
  EXPECT_EQ(inner.Borders()->InsideVerticalBorder()->Style(), TdxBorderLineStyle::Dotted);
}

TEST(TdxHtmlTableProperties, CollapsedBordersKeepTheCellSpacingOut) {
  TdxHtmlTableProperties table;
  table.SetCellSpacing(CssHolderModelUnits(30));
  table.SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  table.SetIndent(CssHolderModelUnits(-50));
  table.SetBackgroundColor(0xFF445566);
  TdxDocumentModel model;
  TdxTableProperties separate(model.MainPart());
  // The collapse mode is not set yet, so the spacing of 30 is written. The negative indent goes
  // through as it is.
  table.ApplyPropertiesToTable(separate);
  EXPECT_TRUE(separate.UseCellSpacing());
  EXPECT_EQ(separate.CellSpacing()->Value(), 30);
  EXPECT_EQ(separate.TableAlignment(), TdxRichEditTableRowAlignment::Center);
  EXPECT_EQ(separate.TableIndent()->Value(), -50);
  EXPECT_EQ(separate.BackgroundColor(), 0xFF445566u);

  // The holder keeps its spacing of 30 and only the collapse mode changes. The new target then
  // gets no spacing: the value is 0 and its flag is off.
  table.SetBorderCollapse(TdxBorderCollapse::Collapse);
  TdxTableProperties collapsed(model.MainPart());
  table.ApplyPropertiesToTable(collapsed);
  EXPECT_FALSE(collapsed.UseCellSpacing());
  EXPECT_EQ(collapsed.CellSpacing()->Value(), 0);
}

TEST(TdxHtmlTableProperties, CopyKeepsACellSpacingOfZeroOnlyInModelUnits) {
  struct Case {
    TdxWidthUnitType Type;
    int32_t Value;
    bool Used;
  };
  // After a copy the flag depends on type and number together. Auto or Nil with 0 says nothing and
  // counts as unset, 0 in model units is a real spacing of none, and Auto with 5 counts because of
  // its number.
  const Case cases[] = {
      {TdxWidthUnitType::Auto, 0, false},
      {TdxWidthUnitType::Nil, 0, false},
      {TdxWidthUnitType::ModelUnits, 0, true},
      {TdxWidthUnitType::Auto, 5, true},
  };
  for (const Case& c : cases) {
    // Joins type and value into one number that differs for each case; the case with the value 5
    // is the one that ends in 05.
    SCOPED_TRACE(static_cast<int>(c.Type) * 100 + c.Value);
    TdxHtmlTableProperties source;
    source.SetCellSpacing(TdxWidthUnitInfo(c.Type, c.Value));
    source.SetBackgroundColor(0xFF010203);
    TdxHtmlTableProperties copy;
    copy.CopyFrom(source);
    // Only the flag varies. Type and value are copied in each case, even where the flag ends up
    // off.
    EXPECT_EQ(copy.UseCellSpacing(), c.Used);
    EXPECT_EQ(copy.CellSpacing().Type(), c.Type);
    EXPECT_EQ(copy.CellSpacing().Value(), c.Value);
    // A spacing that counts as unset must not keep the rest of the holder from being copied.
    EXPECT_TRUE(copy.UseBackgroundColor());
  }
}

TEST(TdxHtmlTableProperties, NegativeSizesAreRefusedAndChangeNothing) {
  TdxHtmlTableProperties table;
  EXPECT_THROW_MESSAGE(table.SetWidth(CssHolderModelUnits(-1)), EdxRichEditException,
                       u"'-1' is not a valid value for 'Width'");
  // The value is checked before anything is stored, so a caller that catches the exception still
  // has the holder as it was.
  EXPECT_FALSE(table.UseWidth());
  EXPECT_THROW_MESSAGE(table.SetCellMargin(CssHolderModelUnits(-2)), EdxRichEditException,
                       u"'-2' is not a valid value for 'CellMargins'");
  EXPECT_THROW_MESSAGE(table.SetCellSpacing(CssHolderModelUnits(-3)), EdxRichEditException,
                       u"'-3' is not a valid value for 'CellSpacing'");
  EXPECT_TRUE(table.IsDefaultProperties());

  TdxHtmlTableRowProperties row;
  // The height takes its number first and its type second, the other way round from the width.
  EXPECT_THROW_MESSAGE(row.SetHeight(TdxHeightUnitInfo(-4, TdxHeightUnitType::Exact)), EdxRichEditException,
                       u"'-4' is not a valid value for 'Height'");
  TdxHtmlImageProperties image;
  EXPECT_THROW_MESSAGE(image.SetWidth(CssHolderModelUnits(-5)), EdxRichEditException,
                       u"'-5' is not a valid value for 'Width'");
  EXPECT_THROW_MESSAGE(image.SetHeight(CssHolderModelUnits(-6)), EdxRichEditException,
                       u"'-6' is not a valid value for 'Height'");
  TdxHtmlListLevelProperties level;
  EXPECT_THROW_MESSAGE(level.SetStart(-7), EdxRichEditException, u"'-7' is not a valid value for 'Start'");
  // The start is 1 in a new holder, and the refused -7 leaves it there.
  EXPECT_EQ(level.Start(), 1);
}

TEST(TdxHtmlTableProperties, BackgroundColourReachesCellsAndCharactersButIsNoReasonToKeepASet) {
  TdxHtmlTableProperties table;
  table.SetBackgroundColor(0xFFABCDEF);
  // The holder has a colour to apply and is still default, so IsDefaultProperties does not answer
  // whether applying it would change anything.
  EXPECT_TRUE(table.IsDefaultProperties());
  TdxDocumentModel model;
  // Declared before the cell, which is given its address, so that the owner is destroyed last.
  CssHolderCellOwner owner;
  TdxTableCellProperties cell(model.MainPart(), &owner);
  table.ApplyBackgroundColorToCell(cell);
  EXPECT_TRUE(cell.UseBackgroundColor());
  EXPECT_EQ(cell.BackgroundColor(), 0xFFABCDEFu);
  TdxCharacterFormattingInfo characters;
  table.ApplyPropertiesToCharacter(characters);
  EXPECT_EQ(characters.BackColor(), 0xFFABCDEFu);

  TdxHtmlTableProperties plain;
  TdxCharacterFormattingInfo untouched;
  plain.ApplyPropertiesToCharacter(untouched);
  // Compared with a newly made object, so the test does not depend on which colour is the default.
  EXPECT_EQ(untouched.BackColor(), TdxCharacterFormattingInfo().BackColor());
}

TEST(TdxHtmlTableRowProperties, MergeApplyAndDefault) {
  TdxHtmlTableRowProperties first;
  first.SetVerticalAlignment(TdxVerticalAlignment::Bottom);
  TdxHtmlTableRowProperties second;
  second.SetHeight(TdxHeightUnitInfo(300, TdxHeightUnitType::Exact));
  second.SetVerticalAlignment(TdxVerticalAlignment::Center);
  second.SetBackgroundColor(0xFF102030);
  // A vertical alignment is enough to make a row holder non-default.
  EXPECT_TRUE(TdxHtmlTableRowProperties().IsDefaultProperties());
  EXPECT_FALSE(first.IsDefaultProperties());

  // The merged row has Bottom from the first holder, and the height of 300 and the colour from the
  // second.
  std::unique_ptr<TdxHtmlTableRowProperties> merged = first.MergeWith(second);
  TdxDocumentModel model;
  TdxTableRowProperties row(model.MainPart());
  // The height goes to the row itself. Vertical alignment and background reach the cells through
  // calls of their own, further down.
  merged->ApplyPropertiesToRow(row);
  EXPECT_TRUE(row.UseHeight());
  EXPECT_EQ(row.Height()->Type(), TdxHeightUnitType::Exact);
  EXPECT_EQ(row.Height()->Value(), 300);
  CssHolderCellOwner owner;
  TdxTableCellProperties cell(model.MainPart(), &owner);
  // A holder without an alignment leaves the cell unused. This has to run before the merged holder
  // is applied, because the same cell is used for both.
  TdxHtmlTableRowProperties().ApplyVerticalAlignmentToCell(cell);
  EXPECT_FALSE(cell.UseVerticalAlignment());
  merged->ApplyVerticalAlignmentToCell(cell);
  merged->ApplyBackgroundColorToCell(cell);
  EXPECT_TRUE(cell.UseVerticalAlignment());
  EXPECT_EQ(cell.VerticalAlignment(), TdxVerticalAlignment::Bottom);
  EXPECT_EQ(cell.BackgroundColor(), 0xFF102030u);
  TdxCharacterFormattingInfo characters;
  merged->ApplyPropertiesToCharacter(characters);
  EXPECT_EQ(characters.BackColor(), 0xFF102030u);
}

TEST(TdxHtmlImageProperties, MergeKeepsTheFirstAlignmentAndResetFloatClearsTheFloat) {
  // The first holder sets no alignment and no float. The merge fills in the float but keeps the
  // alignment at None, although the second holder has Middle.
  TdxHtmlImageProperties first;
  first.SetWidth(CssHolderModelUnits(10));
  TdxHtmlImageProperties second;
  second.SetWidth(CssHolderModelUnits(20));
  second.SetHeight(CssHolderModelUnits(30));
  second.SetCssFloat(TdxHtmlCssFloat::Right);
  second.SetAlignment(TdxHtmlImageAlignment::Middle);

  std::unique_ptr<TdxHtmlImageProperties> merged = first.MergeWith(second);
  EXPECT_EQ(merged->Width().Value(), 10);
  EXPECT_EQ(merged->Height().Value(), 30);
  EXPECT_EQ(merged->Alignment(), TdxHtmlImageAlignment::None);
  EXPECT_EQ(merged->CssFloat(), TdxHtmlCssFloat::Right);

  // Goes back to NotSet and drops the flag. This differs from None, which would be an explicit
  // choice of no float.
  merged->ResetFloat();
  EXPECT_EQ(merged->CssFloat(), TdxHtmlCssFloat::NotSet);
  EXPECT_FALSE(merged->UseCssFloat());

  TdxHtmlImageProperties aligned;
  EXPECT_TRUE(aligned.IsDefaultProperties());
  // For an image the alignment alone makes the holder non-default.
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
  // Taken before the move, since top is null afterwards. The address shows that the constructor
  // keeps the object it is given and does not copy it.
  TdxHtmlBorderProperty* topAddress = top.get();
  TdxHtmlBordersProperties borders(std::move(top), std::make_unique<TdxHtmlBorderProperty>(),
                                   std::make_unique<TdxHtmlBorderProperty>(),
                                   std::make_unique<TdxHtmlBorderProperty>());
  EXPECT_EQ(&borders.TopBorder(), topAddress);
  EXPECT_FALSE(borders.IsDefaultProperties());
  // A missing border is refused at once, which lets the accessors return references without a
  // check for null. The other three borders are freed by their own pointers when the constructor
  // throws.
  EXPECT_THROW(TdxHtmlBordersProperties(nullptr, std::make_unique<TdxHtmlBorderProperty>(),
                                        std::make_unique<TdxHtmlBorderProperty>(),
                                        std::make_unique<TdxHtmlBorderProperty>()),
               EdxRichEditException);

  TdxHtmlBordersProperties copy;
  // The values are copied into the border objects the copy already owns, so the two sets share
  // nothing and can be changed and destroyed independently.
  copy.CopyFrom(borders);
  EXPECT_EQ(copy.TopBorder().Width(), 5);
  EXPECT_NE(&copy.TopBorder(), topAddress);
}
