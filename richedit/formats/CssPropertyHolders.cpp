/*
 * Records style values for list levels, borders, tables, rows and images, combines them and writes
 * them into the document model. The setters store a value and raise its flag, and the ones for
 * sizes and the list start first refuse negative numbers. MergeWith builds a new holder through
 * these setters, so the result has flags up just for what one of the two holders had set. CopyFrom
 * bypasses them and overwrites values and flags together, so a flag that is down in the source
 * goes down here too. The apply methods test the flags before they write; the table's width and
 * inner borders also get a fallback when nothing asked for them.
 */
#include "richedit/formats/CssPropertyHolders.h"

#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// The test is strict, so 0 passes. Setters call this before they store anything, which leaves both
// the value and its flag as they were when the error is raised.
void CssHolderCheckNotNegative(int32_t AValue, const char16_t* AName) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(AName, AValue);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// List level

void TdxHtmlListLevelProperties::SetStart(int32_t AValue) {
  // A start of 0 is accepted and -1 raises, with the old start and flag kept.
  CssHolderCheckNotNegative(AValue, u"Start");
  FStart = AValue;
  FUseStart = true;
}

// An explicit false counts as a set value as well: the flag goes up, so false here beats a true
// from the other holder in MergeWith.
void TdxHtmlListLevelProperties::SetLevelPositionIsOutside(bool AValue) {
  FLevelPositionIsOutside = AValue;
  FUseLevelPositionIsOutside = true;
}

void TdxHtmlListLevelProperties::SetFormat(TdxRichEditNumberingFormat AValue) {
  FFormat = AValue;
  FUseFormat = true;
}

void TdxHtmlListLevelProperties::SetBulletFontName(const String& AValue) {
  FBulletFontName = AValue;
  FUseBulletFontName = true;
}

// Assigns fields directly because the setters would raise the flags of values that ASource never
// set.
void TdxHtmlListLevelProperties::CopyFrom(const TdxHtmlListLevelProperties& ASource) {
  FStart = ASource.FStart;
  FLevelPositionIsOutside = ASource.FLevelPositionIsOutside;
  FFormat = ASource.FFormat;
  FBulletFontName = ASource.FBulletFontName;
  FUseStart = ASource.FUseStart;
  FUseFormat = ASource.FUseFormat;
  FUseLevelPositionIsOutside = ASource.FUseLevelPositionIsOutside;
  FUseBulletFontName = ASource.FUseBulletFontName;
}

// Neither operand changes. With a start of 3 here, and a start of 5 plus a format in AOther, the
// result has start 3 and the format of AOther. A value unset in both keeps its default and a
// lowered flag.
std::unique_ptr<TdxHtmlListLevelProperties> TdxHtmlListLevelProperties::MergeWith(
    const TdxHtmlListLevelProperties& AOther) const {
  auto result = std::make_unique<TdxHtmlListLevelProperties>();
  if (FUseFormat)
    result->SetFormat(FFormat);
  else if (AOther.FUseFormat)
    result->SetFormat(AOther.FFormat);
  if (FUseLevelPositionIsOutside)
    result->SetLevelPositionIsOutside(FLevelPositionIsOutside);
  else if (AOther.FUseLevelPositionIsOutside)
    result->SetLevelPositionIsOutside(AOther.FLevelPositionIsOutside);
  // The check inside SetStart cannot raise here: a stored start is either the default 1 or has
  // already passed that check.
  if (FUseStart)
    result->SetStart(FStart);
  else if (AOther.FUseStart)
    result->SetStart(AOther.FStart);
  if (FUseBulletFontName)
    result->SetBulletFontName(FBulletFontName);
  else if (AOther.FUseBulletFontName)
    result->SetBulletFontName(AOther.FBulletFontName);
  return result;
}

// Writes the font name to the character properties of the level and the format and start to its
// list properties. Values with a lowered flag leave the level as it was, so the defaults of this
// holder never overwrite it. The result is the argument itself, handed back for chaining.
TdxListLevel& TdxHtmlListLevelProperties::ApplyPropertiesToListLevel(TdxListLevel& AListLevel) const {
  if (FUseBulletFontName) AListLevel.CharacterProperties()->SetFontName(FBulletFontName);
  if (FUseFormat) AListLevel.ListLevelProperties()->SetFormat(FFormat);
  if (FUseStart) AListLevel.ListLevelProperties()->SetStart(FStart);
  return AListLevel;
}

// ---------------------------------------------------------------------------------------------
// Borders

void TdxHtmlBorderProperty::SetWidth(int32_t AValue) {
  // There is no sign check here, unlike the table, row and image sizes; Apply deals with widths of
  // 0 or less.
  FWidth = AValue;
  FUseWidth = true;
}

void TdxHtmlBorderProperty::SetColor(TdxAlphaColor AValue) {
  FColor = AValue;
  FUseColor = true;
}

void TdxHtmlBorderProperty::SetLineStyle(TdxBorderLineStyle AValue) {
  FLineStyle = AValue;
  FUseLineStyle = true;
}

// The flags travel with the values, so a border that was set here becomes unset again when the
// source is unset.
void TdxHtmlBorderProperty::CopyFrom(const TdxHtmlBorderProperty& ASource) {
  FWidth = ASource.FWidth;
  FColor = ASource.FColor;
  FLineStyle = ASource.FLineStyle;
  FUseWidth = ASource.FUseWidth;
  FUseColor = ASource.FUseColor;
  FUseLineStyle = ASource.FUseLineStyle;
}

// Width, colour and style are chosen independently, so the result can mix both borders. With a
// width of 0 here and a width of 4 plus a line style in AOther, the result has width 0 and that
// style, which Apply then turns into None.
std::unique_ptr<TdxHtmlBorderProperty> TdxHtmlBorderProperty::MergeWith(
    const TdxHtmlBorderProperty& AOther) const {
  auto result = std::make_unique<TdxHtmlBorderProperty>();
  if (FUseLineStyle)
    result->SetLineStyle(FLineStyle);
  else if (AOther.FUseLineStyle)
    result->SetLineStyle(AOther.FLineStyle);
  if (FUseColor)
    result->SetColor(FColor);
  else if (AOther.FUseColor)
    result->SetColor(AOther.FColor);
  if (FUseWidth)
    result->SetWidth(FWidth);
  else if (AOther.FUseWidth)
    result->SetWidth(AOther.FWidth);
  return result;
}

void TdxHtmlBorderProperty::Apply(TdxBorderBase& ABorder) const {
  if (FUseWidth) ABorder.SetWidth(FWidth);
  if (FUseColor) ABorder.SetColor(FColor);
  // The width counts just when it was set. Without the FUseWidth test, the default width of 0
  // would turn a style given on its own into None. So a style alone is applied as it is, a style
  // with width 3 too, and a style with width 0 becomes None. A width of 0 without a style leaves
  // the target's style alone.
  if (FUseLineStyle) ABorder.SetStyle(FUseWidth && FWidth <= 0 ? TdxBorderLineStyle::None : FLineStyle);
}

// Starts with four unset borders, so that the accessors, CopyFrom and MergeWith can dereference
// them without a test.
TdxHtmlBordersProperties::TdxHtmlBordersProperties()
    : FTopBorder(std::make_unique<TdxHtmlBorderProperty>()),
      FLeftBorder(std::make_unique<TdxHtmlBorderProperty>()),
      FBottomBorder(std::make_unique<TdxHtmlBorderProperty>()),
      FRightBorder(std::make_unique<TdxHtmlBorderProperty>()) {}

// Takes ownership of the four borders. They share one type, so the compiler does not notice two
// sides passed in the wrong order.
TdxHtmlBordersProperties::TdxHtmlBordersProperties(std::unique_ptr<TdxHtmlBorderProperty> ATopBorder,
                                                   std::unique_ptr<TdxHtmlBorderProperty> ALeftBorder,
                                                   std::unique_ptr<TdxHtmlBorderProperty> ABottomBorder,
                                                   std::unique_ptr<TdxHtmlBorderProperty> ARightBorder)
    : FTopBorder(std::move(ATopBorder)),
      FLeftBorder(std::move(ALeftBorder)),
      FBottomBorder(std::move(ABottomBorder)),
      FRightBorder(std::move(ARightBorder)) {
  // Tests the members, not the parameters, which are empty once they have been moved from. An
  // error raised here ends the construction, so no object with a missing border comes into being.
  if (!FTopBorder || !FLeftBorder || !FBottomBorder || !FRightBorder)
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"Border", nullptr);
}

// Copies into the existing border objects instead of replacing them, so references handed out
// earlier by TopBorder and the other accessors stay valid.
void TdxHtmlBordersProperties::CopyFrom(const TdxHtmlBordersProperties& ASource) {
  FTopBorder->CopyFrom(*ASource.FTopBorder);
  FLeftBorder->CopyFrom(*ASource.FLeftBorder);
  FBottomBorder->CopyFrom(*ASource.FBottomBorder);
  FRightBorder->CopyFrom(*ASource.FRightBorder);
}

// Each side merges with the same side of the other holder, down to its single values. The results
// are passed in the constructor's order, top, left, bottom, right.
std::unique_ptr<TdxHtmlBordersProperties> TdxHtmlBordersProperties::MergeWith(
    const TdxHtmlBordersProperties& AOther) const {
  return std::make_unique<TdxHtmlBordersProperties>(
      FTopBorder->MergeWith(*AOther.FTopBorder), FLeftBorder->MergeWith(*AOther.FLeftBorder),
      FBottomBorder->MergeWith(*AOther.FBottomBorder), FRightBorder->MergeWith(*AOther.FRightBorder));
}

// One value set on one side is enough to make the whole set count as not default.
bool TdxHtmlBordersProperties::IsDefaultProperties() const {
  return FTopBorder->IsDefaultProperties() && FLeftBorder->IsDefaultProperties() &&
         FBottomBorder->IsDefaultProperties() && FRightBorder->IsDefaultProperties();
}

// ---------------------------------------------------------------------------------------------
// Table

TdxHtmlTableProperties::TdxHtmlTableProperties()
    : FBordersProperties(std::make_unique<TdxHtmlBordersProperties>()) {}

// The check looks at the number alone, whatever its unit. A width of 0 is accepted and counts as
// set.
void TdxHtmlTableProperties::SetWidth(const TdxWidthUnitInfo& AValue) {
  CssHolderCheckNotNegative(AValue.Value(), u"Width");
  FWidth.CopyFrom(AValue);
  FUseWidth = true;
}

void TdxHtmlTableProperties::SetCellMargin(const TdxWidthUnitInfo& AValue) {
  CssHolderCheckNotNegative(AValue.Value(), u"CellMargins");
  FCellMargins.CopyFrom(AValue);
  FUseCellMargins = true;
}

void TdxHtmlTableProperties::SetCellSpacing(const TdxWidthUnitInfo& AValue) {
  CssHolderCheckNotNegative(AValue.Value(), u"CellSpacing");
  FCellSpacing.CopyFrom(AValue);
  FUseCellSpacing = true;
}

void TdxHtmlTableProperties::SetBackgroundColor(TdxAlphaColor AValue) {
  FBackgroundColor = AValue;
  FUseBackgroundColor = true;
}

void TdxHtmlTableProperties::SetTableAlignment(TdxRichEditTableRowAlignment AValue) {
  FTableAlignment = AValue;
  FUseTableAlignment = true;
}

void TdxHtmlTableProperties::SetIndent(const TdxWidthUnitInfo& AValue) {
  FIndent.CopyFrom(AValue);
  FUseIndent = true;
}

// Setting Separate explicitly raises the flag too, so it overrides a Collapse from the other
// holder in MergeWith.
void TdxHtmlTableProperties::SetBorderCollapse(TdxBorderCollapse AValue) {
  FBorderCollapse = AValue;
  FUseBorderCollapse = true;
}

// Replaces the complete state, including the inner-borders switch, which has no flag of its own.
void TdxHtmlTableProperties::CopyFrom(const TdxHtmlTableProperties& ASource) {
  FWidth.CopyFrom(ASource.FWidth);
  FCellMargins.CopyFrom(ASource.FCellMargins);
  FCellSpacing.CopyFrom(ASource.FCellSpacing);
  FBackgroundColor = ASource.FBackgroundColor;
  FSetInnerBorders = ASource.FSetInnerBorders;
  FUseWidth = ASource.FUseWidth;
  FUseCellMargins = ASource.FUseCellMargins;
  // The value is copied in any case, but its flag survives just for a spacing above 0 or one in
  // model units. A used spacing of 5 stays used in any unit, and a used 0 stays used in model
  // units and becomes unused otherwise. MergeWith has no such filter and keeps a used 0.
  FUseCellSpacing = ASource.FUseCellSpacing && (ASource.FCellSpacing.Value() > 0 ||
                                                ASource.FCellSpacing.Type() == TdxWidthUnitType::ModelUnits);
  FUseBackgroundColor = ASource.FUseBackgroundColor;
  FBordersProperties->CopyFrom(*ASource.FBordersProperties);
  FTableAlignment = ASource.FTableAlignment;
  FUseTableAlignment = ASource.FUseTableAlignment;
  FIndent.CopyFrom(ASource.FIndent);
  FUseIndent = ASource.FUseIndent;
  FBorderCollapse = ASource.FBorderCollapse;
  FUseBorderCollapse = ASource.FUseBorderCollapse;
}

// Values of this holder win over those of AOther, one by one. The size setters check again, but
// the stored sizes were checked when they were set.
std::unique_ptr<TdxHtmlTableProperties> TdxHtmlTableProperties::MergeWith(
    const TdxHtmlTableProperties& AOther) const {
  auto result = std::make_unique<TdxHtmlTableProperties>();
  if (FUseWidth)
    result->SetWidth(FWidth);
  else if (AOther.FUseWidth)
    result->SetWidth(AOther.FWidth);
  if (FUseCellMargins)
    result->SetCellMargin(FCellMargins);
  else if (AOther.FUseCellMargins)
    result->SetCellMargin(AOther.FCellMargins);
  if (FUseCellSpacing)
    result->SetCellSpacing(FCellSpacing);
  else if (AOther.FUseCellSpacing)
    result->SetCellSpacing(AOther.FCellSpacing);
  if (FUseBorderCollapse)
    result->SetBorderCollapse(FBorderCollapse);
  else if (AOther.FUseBorderCollapse)
    result->SetBorderCollapse(AOther.FBorderCollapse);
  // The merged borders are a temporary that lives until the end of this statement. That is long
  // enough, since SetBordersProperties copies the values into the borders that the result already
  // owns.
  result->SetBordersProperties(*FBordersProperties->MergeWith(*AOther.FBordersProperties));
  if (FUseBackgroundColor)
    result->SetBackgroundColor(FBackgroundColor);
  else if (AOther.FUseBackgroundColor)
    result->SetBackgroundColor(AOther.FBackgroundColor);
  // This switch has no use flag, so the two holders are joined by "or": a true on either side
  // wins, and a false here cannot turn off a true in AOther.
  if (FSetInnerBorders || AOther.FSetInnerBorders) result->SetSetInnerBorders(true);
  if (FUseTableAlignment)
    result->SetTableAlignment(FTableAlignment);
  else if (AOther.FUseTableAlignment)
    result->SetTableAlignment(AOther.FTableAlignment);
  if (FUseIndent)
    result->SetIndent(FIndent);
  else if (AOther.FUseIndent)
    result->SetIndent(AOther.FIndent);
  return result;
}

// The order matters for the borders: the inner ones are first filled from the outer ones and then
// cleared again unless FSetInnerBorders asks for them.
void TdxHtmlTableProperties::ApplyPropertiesToTable(TdxTableProperties& ATableProperties) const {
  // Without a width the target still gets one, Auto with 0, so a preferred width it held before
  // does not survive.
  if (FUseWidth)
    ATableProperties.PreferredWidth()->CopyFrom(FWidth);
  else
    ATableProperties.PreferredWidth()->CopyFrom(TdxWidthUnitInfo(TdxWidthUnitType::Auto, 0));
  // The holder keeps one margin for the whole table, which is written to all four sides.
  if (FUseCellMargins) {
    TdxCellMargins& margins = *ATableProperties.CellMargins();
    for (TdxMarginUnitBase* side : {margins.Top(), margins.Left(), margins.Bottom(), margins.Right()})
      side->CopyFrom(FCellMargins);
  }
  // Collapsed borders leave no room between the cells.
  if (FUseCellSpacing && !(FUseBorderCollapse && FBorderCollapse == TdxBorderCollapse::Collapse))
    ATableProperties.CellSpacing()->CopyFrom(FCellSpacing);
  TdxTableBorders& borders = *ATableProperties.Borders();
  FBordersProperties->TopBorder().Apply(*borders.TopBorder());
  FBordersProperties->LeftBorder().Apply(*borders.LeftBorder());
  FBordersProperties->RightBorder().Apply(*borders.RightBorder());
  FBordersProperties->BottomBorder().Apply(*borders.BottomBorder());
  // There are no separate values for inner lines. The vertical ones between columns take the left
  // border and the horizontal ones between rows take the top border.
  FBordersProperties->LeftBorder().Apply(*borders.InsideVerticalBorder());
  FBordersProperties->TopBorder().Apply(*borders.InsideHorizontalBorder());
  if (FUseBackgroundColor) ATableProperties.SetBackgroundColor(FBackgroundColor);
  // Undoes the width and style of the inner borders written just above, so this has to stay behind
  // those calls. A colour written there remains, but with style None no line shows.
  if (!FSetInnerBorders) {
    // A braced list needs a single element type, hence the casts to the common base.
    for (TdxBorderBase* inside : {static_cast<TdxBorderBase*>(borders.InsideHorizontalBorder()),
                                  static_cast<TdxBorderBase*>(borders.InsideVerticalBorder())}) {
      inside->SetWidth(0);
      inside->SetStyle(TdxBorderLineStyle::None);
    }
  }
  if (FUseTableAlignment) ATableProperties.SetTableAlignment(FTableAlignment);
  if (FUseIndent) ATableProperties.TableIndent()->CopyFrom(FIndent);
}

// The row holder has a method that writes the same cell property, so when both colours are set the
// later call decides which one the cell keeps.
void TdxHtmlTableProperties::ApplyBackgroundColorToCell(TdxTableCellProperties& ACellProperties) const {
  if (FUseBackgroundColor) ACellProperties.SetBackgroundColor(FBackgroundColor);
}

// Passes the table's colour on as the background of text, for use where character properties are
// filled instead of a cell.
void TdxHtmlTableProperties::ApplyPropertiesToCharacter(IdxCharacterProperties& ACharacterProperties) const {
  if (FUseBackgroundColor) ACharacterProperties.SetBackColor(FBackgroundColor);
}

// The border collapse mode counts as a setting here, even when it was set to Separate. The borders
// are asked last and must be unset on all four sides.
bool TdxHtmlTableProperties::IsDefaultProperties() const {
  return !FUseWidth && !FUseCellMargins && !FUseCellSpacing && !FUseTableAlignment && !FUseIndent &&
         !FUseBorderCollapse && FBordersProperties->IsDefaultProperties();
}

// ---------------------------------------------------------------------------------------------
// Row

void TdxHtmlTableRowProperties::SetHeight(const TdxHeightUnitInfo& AValue) {
  // Refuses negative heights before anything is stored; 0 passes and counts as set.
  CssHolderCheckNotNegative(AValue.Value(), u"Height");
  FHeight.CopyFrom(AValue);
  FUseHeight = true;
}

void TdxHtmlTableRowProperties::SetBackgroundColor(TdxAlphaColor AValue) {
  FBackgroundColor = AValue;
  FUseBackgroundColor = true;
}

void TdxHtmlTableRowProperties::SetVerticalAlignment(TdxVerticalAlignment AValue) {
  FVerticalAlignment = AValue;
  FUseVerticalAlignment = true;
}

// Also carries over lowered flags, so settings made on this row before the copy are gone
// afterwards.
void TdxHtmlTableRowProperties::CopyFrom(const TdxHtmlTableRowProperties& ASource) {
  FHeight.CopyFrom(ASource.FHeight);
  FUseHeight = ASource.FUseHeight;
  FBackgroundColor = ASource.FBackgroundColor;
  FUseBackgroundColor = ASource.FUseBackgroundColor;
  FVerticalAlignment = ASource.FVerticalAlignment;
  FUseVerticalAlignment = ASource.FUseVerticalAlignment;
}

// With a height of 20 here, and a height of 30 plus a background in AOther, the result has height
// 20 and AOther's background. An alignment set in neither stays Top with its flag down.
std::unique_ptr<TdxHtmlTableRowProperties> TdxHtmlTableRowProperties::MergeWith(
    const TdxHtmlTableRowProperties& AOther) const {
  auto result = std::make_unique<TdxHtmlTableRowProperties>();
  if (FUseHeight)
    result->SetHeight(FHeight);
  else if (AOther.FUseHeight)
    result->SetHeight(AOther.FHeight);
  if (FUseBackgroundColor)
    result->SetBackgroundColor(FBackgroundColor);
  else if (AOther.FUseBackgroundColor)
    result->SetBackgroundColor(AOther.FBackgroundColor);
  if (FUseVerticalAlignment)
    result->SetVerticalAlignment(FVerticalAlignment);
  else if (AOther.FUseVerticalAlignment)
    result->SetVerticalAlignment(AOther.FVerticalAlignment);
  return result;
}

// Only the height belongs to the row itself. The colour and the vertical alignment reach the
// document through the two cell methods below, which have to be called for each cell.
void TdxHtmlTableRowProperties::ApplyPropertiesToRow(TdxTableRowProperties& ARowProperties) const {
  if (FUseHeight) ARowProperties.Height()->CopyFrom(FHeight);
}

void TdxHtmlTableRowProperties::ApplyBackgroundColorToCell(TdxTableCellProperties& ACellProperties) const {
  if (FUseBackgroundColor) ACellProperties.SetBackgroundColor(FBackgroundColor);
}

// An alignment that was never set is not written, so the default Top does not replace what the
// cell already has.
void TdxHtmlTableRowProperties::ApplyVerticalAlignmentToCell(TdxTableCellProperties& ACellProperties) const {
  if (FUseVerticalAlignment) ACellProperties.SetVerticalAlignment(FVerticalAlignment);
}

void TdxHtmlTableRowProperties::ApplyPropertiesToCharacter(
    IdxCharacterProperties& ACharacterProperties) const {
  if (FUseBackgroundColor) ACharacterProperties.SetBackColor(FBackgroundColor);
}

// ---------------------------------------------------------------------------------------------
// Image

void TdxHtmlImageProperties::SetWidth(const TdxWidthUnitInfo& AValue) {
  // Checked before the copy, so a refused width leaves the former one in use.
  CssHolderCheckNotNegative(AValue.Value(), u"Width");
  FWidth.CopyFrom(AValue);
  FUseWidth = true;
}

void TdxHtmlImageProperties::SetHeight(const TdxWidthUnitInfo& AValue) {
  CssHolderCheckNotNegative(AValue.Value(), u"Height");
  FHeight.CopyFrom(AValue);
  FUseHeight = true;
}

// Raises the flag for NotSet as well; ResetFloat is the way to make the float unset again.
void TdxHtmlImageProperties::SetCssFloat(TdxHtmlCssFloat AValue) {
  FCssFloat = AValue;
  FUseCssFloat = true;
}

// Both fields go back together. With the flag left up, NotSet would win over the float of another
// holder in MergeWith.
void TdxHtmlImageProperties::ResetFloat() {
  FCssFloat = TdxHtmlCssFloat::NotSet;
  FUseCssFloat = false;
}

// The alignment has no flag and is copied outright, None included.
void TdxHtmlImageProperties::CopyFrom(const TdxHtmlImageProperties& ASource) {
  FWidth.CopyFrom(ASource.FWidth);
  FHeight.CopyFrom(ASource.FHeight);
  FCssFloat = ASource.FCssFloat;
  FUseWidth = ASource.FUseWidth;
  FUseHeight = ASource.FUseHeight;
  FUseCssFloat = ASource.FUseCssFloat;
  FAlignment = ASource.FAlignment;
}

std::unique_ptr<TdxHtmlImageProperties> TdxHtmlImageProperties::MergeWith(
    const TdxHtmlImageProperties& AOther) const {
  auto result = std::make_unique<TdxHtmlImageProperties>();
  if (FUseHeight)
    result->SetHeight(FHeight);
  else if (AOther.FUseHeight)
    result->SetHeight(AOther.FHeight);
  if (FUseWidth)
    result->SetWidth(FWidth);
  else if (AOther.FUseWidth)
    result->SetWidth(AOther.FWidth);
  // With no flag to tell a chosen alignment from an unset one, None here wins even over Left in
  // AOther.
  result->SetAlignment(FAlignment);
  if (FUseCssFloat)
    result->SetCssFloat(FCssFloat);
  else if (AOther.FUseCssFloat)
    result->SetCssFloat(AOther.FCssFloat);
  return result;
}
