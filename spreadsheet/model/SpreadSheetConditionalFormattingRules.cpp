/*
 * Decides which cells a conditional formatting rule applies to and merges the rule's cell style
 * into the display style of a matching cell. The style-based rule owns the style; its descendants
 * each add a test in IsMatch, built either on figures about the rule's area (average, uniqueness,
 * rank) or on one or two formulas evaluated as if they stood in the tested cell. A setter here
 * skips equal values and otherwise wraps the change in BeginUpdate, Changed and EndUpdate. A rule
 * is copied, streamed and exposed as named properties level by level; loading and saving handle
 * the parent's part first, so both sides must keep one field order. Several setters limit or parse
 * a value according to another field, which makes the order of calls in DoAssign and
 * DoLoadFromStream significant.
 */
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/Canvas.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"

namespace {

// Marked noreturn because callers such as ReadOrdinal carry on after the check as if the value
// were good; this must keep throwing.
[[noreturn]] void RaiseRuleCorrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

// The formula text as the rules manager shows it: without its leading "=".
String WithoutPrefix(const String& AText) {
  // Takes off one "=" at most, and the test for an empty text comes first because front() needs at
  // least one character. For example =A1>5 becomes A1>5, while A1>5 comes back as it is.
  return !AText.empty() && AText.front() == u'=' ? AText.substr(1) : AText;
}

// Turns a plain text into a string literal of the formula language, where a quote inside the
// literal is written twice. For example the five characters a"b"c become "a""b""c", which reads
// back as the same five.
String QuoteText(const String& AText) {
  String result = u"\"";
  for (Char c : AText) {
    result += c;
    if (c == u'"') result += c;
  }
  return result + u"\"";
}

// The pen of a border style in the preview: its width and dashes.
struct TBorderPen {
  // Passed to the canvas as the line width when a border side is drawn.
  float Width;
  // Lengths of the dash pattern in drawing order; an empty list stands for a solid line.
  std::vector<float> Dashes;
};

TBorderPen BorderPen(TdxSpreadSheetCellBorderStyle AStyle) {
  using BS = TdxSpreadSheetCellBorderStyle;
  switch (AStyle) {
    case BS::sscbsHair:
    case BS::sscbsDotted:
      return {1, {1, 1}};
    case BS::sscbsDashDotDot:
      return {1, {3, 1, 1, 1, 1, 1}};
    case BS::sscbsDashDot:
      return {1, {3, 1, 1, 1}};
    case BS::sscbsDashed:
      return {1, {3, 1}};
    case BS::sscbsMediumDashDotDot:
      return {2, {3, 1, 1, 1, 1, 1}};
    case BS::sscbsSlantedDashDot:
    case BS::sscbsMediumDashDot:
      return {2, {3, 1, 1, 1}};
    case BS::sscbsMediumDashed:
      return {2, {3, 1}};
    case BS::sscbsMedium:
      return {2, {}};
    case BS::sscbsThick:
    case BS::sscbsDouble:
      return {3, {}};
    default:
      return {1, {}};
  }
}

// Decides whether a formula's result counts as true for a rule. Booleans count as themselves and
// numbers and dates when they differ from zero, so 3 and -1 match and 0 does not. Other kinds of
// value, such as texts and nulls, give false rather than being converted, so a formula that
// returns the text "TRUE" formats nothing.
bool IsTruthyNumber(const platform::Variant& AValue) {
  using VT = platform::VariantType;
  switch (AValue.Type()) {
    case VT::Boolean:
      return AValue.AsBoolean();
    case VT::Int64:
      return AValue.AsInt64() != 0;
    case VT::Double:
      return AValue.AsDouble() != 0;
    case VT::Date:
      return AValue.AsDate().Value != 0;
    default:
      return false;
  }
}

}  // namespace

// --- formula -----------------------------------------------------------------------------------

TdxSpreadSheetCustomView* TdxSpreadSheetConditionalFormattingExpression::View() const {
  // Gives null when the formula has no owner or the owner no collection, so callers have to expect
  // a formula without a view.
  return FOwner != nullptr && FOwner->Owner() != nullptr ? FOwner->Owner()->GetConditionalFormattingView()
                                                         : nullptr;
}

// The workbook's controller computes cell formulas in its recalculation passes only; a rule's
// formula is evaluated on its own instead, as a defined name's is, and so reports no controller.
platform::Variant TdxSpreadSheetConditionalFormattingExpression::Value() {
  // The same formula object serves each cell of the rule in turn, so a result kept from the
  // previous anchor would be wrong for this one. Clearing before the calculation forces a fresh
  // one, and clearing after it leaves nothing behind for the next caller.
  ClearResult();
  platform::Variant value = TdxSpreadSheetCustomFormula::Value();
  ClearResult();
  // An empty result becomes the number 0, so a formula rule treats it as false and a cell value
  // rule compares the cell with 0. A slot with no formula at all is a different case:
  // EvaluateFormula returns Null for it without coming here.
  if (value.IsEmpty()) return platform::Variant(int32_t{0});
  return value;
}

// Calculates the formula as though it stood in the given cell by moving its anchor there for the
// duration of the call. With the home at A1 and the formula =A1>5, evaluating for the cell three
// rows below makes the relative reference read A4. The anchor is state of the shared formula
// object, so calls must not overlap on one formula.
platform::Variant TdxSpreadSheetConditionalFormattingExpression::Evaluate(int32_t ARow, int32_t AColumn,
                                                                          int32_t AHomeRow,
                                                                          int32_t AHomeColumn) {
  SetAnchor(ARow, AColumn);
  UpdateArrayFormulaArea();
  platform::Variant value;
  // The move back to the home cell, with the array area recalculated to fit, is in the final part
  // so that it also happens when the calculation throws. Otherwise the formula would keep the
  // tested cell as its anchor, and its text and later edits would start from the wrong place.
  platform::TryFinally([&] { value = Value(); },
                       [&] {
                         SetAnchor(AHomeRow, AHomeColumn);
                         UpdateArrayFormulaArea();
                       });
  return value;
}

// Builds a formula from text, anchored at the given cell, and hands it to the caller. The anchor
// is set before parsing because relative references in the text are read from that cell.
std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression>
TdxSpreadSheetConditionalFormattingExpression::Parse(TdxSpreadSheetCustomConditionalFormatting* AOwner,
                                                     const String& AText, int32_t AAnchorRow,
                                                     int32_t AAnchorColumn) {
  auto formula = std::make_unique<TdxSpreadSheetConditionalFormattingExpression>(AOwner);
  formula->SetAnchor(AAnchorRow, AAnchorColumn);
  TdxSpreadSheetFormulaController* controller =
      AOwner != nullptr && AOwner->Owner() != nullptr ? AOwner->Owner()->GetFormulaController() : nullptr;
  // Without a controller there is nothing to parse with, so this ends in the invalid reference
  // error carrying the text, not in a null result.
  if (controller == nullptr)
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidReference), {AText, 0}));
  // The controller takes a pointer to the base formula class by reference, so ownership moves into
  // a holder of that type for the call.
  std::unique_ptr<TdxSpreadSheetCustomFormula> holder = std::move(formula);
  controller->ParseFormulaText(AText, holder);
  // The unchecked cast relies on the holder still containing the object created above, or nothing.
  // A parser that put another formula class into the holder would break it; an emptied holder
  // simply yields null.
  return std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression>(
      static_cast<TdxSpreadSheetConditionalFormattingExpression*>(holder.release()));
}

// --- style-based base --------------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingRuleStyleBased::TdxSpreadSheetConditionalFormattingRuleStyleBased(
    TdxSpreadSheetCustomConditionalFormatting* AOwner)
    : TdxSpreadSheetConditionalFormattingCustomRule(AOwner) {
  // The style reports its edits back to this rule. Until this assignment is complete FStyle is
  // null, and StyleChanging uses that to ignore anything announced during construction.
  FStyle = std::make_unique<TdxSpreadSheetConditionalFormattingStyle>(this);
}

TdxSpreadSheetConditionalFormattingRuleStyleBased::~TdxSpreadSheetConditionalFormattingRuleStyleBased() {
  // Resetting the pointer sets FStyle to null before the style is destroyed, so StyleChanging
  // ignores an announcement made on the way out instead of opening a bracket on a dying rule.
  FStyle.reset();
}

// Dereferences the owner, its collection and the controller without a check, so it may be called
// only on a rule that belongs to a collection with a controller.
const TdxSpreadSheetFormatSettings& TdxSpreadSheetConditionalFormattingRuleStyleBased::GetFormatSettings() {
  return FOwner->Owner()->GetFormulaController()->FormatSettings();
}

TdxSpreadSheetCellStyles& TdxSpreadSheetConditionalFormattingRuleStyleBased::GetCellStyles() {
  return FOwner->CellStyles();
}

// One edit of the style announces itself more than once before it ends (when the handle is
// cloned and when the result is shared); the rule opens its bracket at the first and closes it
// when the style reports the change.
void TdxSpreadSheetConditionalFormattingRuleStyleBased::StyleChanging() {
  // Repeated announcements within one edit stop here, which keeps a single BeginUpdate to match
  // the single EndUpdate in StyleChanged. The second test covers the time when the style is being
  // created or destroyed.
  if (FStyleChanging || !FStyle) return;
  FStyleChanging = true;
  BeginUpdate();
}

void TdxSpreadSheetConditionalFormattingRuleStyleBased::StyleChanged() {
  // A change that was not announced beforehand has no open bracket to close, so it is reported
  // directly; calling EndUpdate here would unbalance the count.
  if (!FStyleChanging) {
    Changed();
    return;
  }
  // The flag is cleared before Changed runs, so a further style edit started from within that
  // notification opens a bracket of its own. EndUpdate follows even if Changed throws.
  FStyleChanging = false;
  platform::TryFinally([&] { Changed(); }, [&] { EndUpdate(); });
}

// The position and the cell are ignored here, so each cell that this version is applied to gets
// the same formatting. The helper works from the workbook's default style together with the rule's
// style and changes AStyle in place.
void TdxSpreadSheetConditionalFormattingRuleStyleBased::ApplyToCellStyle(
    TdxSpreadSheetCellDisplayStyle& AStyle, int32_t, int32_t, TdxSpreadSheetCell*) {
  TdxSpreadSheetCellStyleMergeHelper(FOwner->CellStyles().DefaultStyle(), FStyle->Handle())
      .ProcessCellStyle(AStyle);
}

// Paints a sample of the rule's style in layers: the fill first, then the borders, then the sample
// text, so that the later layers are not covered. A font size of zero or less is replaced by 11 to
// keep the sample readable.
void TdxSpreadSheetConditionalFormattingRuleStyleBased::DrawPreview(platform::Canvas& ACanvas,
                                                                    const TRect& ARect) {
  const TdxSpreadSheetCellStyleHandle& style = *FStyle->Handle();
  const TdxSpreadSheetBrushHandle& brush = *style.Brush();
  const uint32_t background = dxSpreadSheetColorToArgb(brush.BackgroundColor, dxSpreadSheetWindowColor);
  if (brush.Style == TdxSpreadSheetCellFillStyle::sscfsSolid)
    ACanvas.FillRectangle(background, ARect);
  else  // the canvas offers one half-tone pattern for every pattern of fills
    ACanvas.FillHatchedRectangle(dxSpreadSheetColorToArgb(brush.ForegroundColor), background, ARect);
  // The right and bottom edges of a rectangle lie just outside it, so they are pulled in by one to
  // keep the border lines within the preview. For a width from 0 to 100 the right border is drawn
  // at 99.
  const TRect r{ARect.Left, ARect.Top, ARect.Right - 1, ARect.Bottom - 1};
  // The end points are listed as left, top, right, bottom and are picked by the ordinal of
  // TcxBorder, so this order has to follow that enumeration.
  const std::pair<TPoint, TPoint> sides[4] = {{{r.Left, r.Top}, {r.Left, r.Bottom}},
                                              {{r.Left, r.Top}, {r.Right, r.Top}},
                                              {{r.Right, r.Top}, {r.Right, r.Bottom}},
                                              {{r.Left, r.Bottom}, {r.Right, r.Bottom}}};
  for (TcxBorder side : dxAllBorders) {
    // One index serves the line's end points as well as the style's arrays of border styles and
    // colours.
    const size_t i = static_cast<size_t>(side);
    const TdxSpreadSheetCellBorderStyle borderStyle = style.Borders()->BorderStyle[i];
    // Both an unset border and an explicit absence of one leave the side undrawn; without this
    // test BorderPen would give them its fallback line of width 1.
    if (borderStyle == TdxSpreadSheetCellBorderStyle::sscbsDefault ||
        borderStyle == TdxSpreadSheetCellBorderStyle::sscbsNone)
      continue;
    const TBorderPen pen = BorderPen(borderStyle);
    const auto& [from, to] = sides[i];
    ACanvas.DrawLines(dxSpreadSheetColorToArgb(style.Borders()->BorderColor[i]), pen.Width,
                      {{static_cast<float>(from.X), static_cast<float>(from.Y)},
                       {static_cast<float>(to.X), static_cast<float>(to.Y)}},
                      pen.Dashes);
  }
  const TdxSpreadSheetFontHandle& font = *style.Font();
  const String text = platform::GetResourceString(sdxPreviewText);
  // The canvas scales points to its own resolution: the sample follows the canvas's scale.
  const float size = static_cast<float>(font.Size > 0 ? font.Size : 11);
  const TSize extent = ACanvas.MeasureString(text, font.Name, size);
  // Centres the text from its measured size. In a rectangle from 0 to 100 a text 40 wide starts at
  // 30; a text 120 wide starts at -10 and so extends equally beyond both sides, since the text's
  // own rectangle is not cut to ARect.
  const int32_t left = (ARect.Left + ARect.Right - extent.cx) / 2;
  const int32_t top = (ARect.Top + ARect.Bottom - extent.cy) / 2;
  ACanvas.DrawString(text, font.Name, size, dxSpreadSheetColorToArgb(font.Color),
                     TRect{left, top, left + extent.cx, top + extent.cy});
}

// Any style-based rule can be the source, whatever its test, so the formatting survives when one
// kind of rule is assigned to another. From a source without a style only the part handled by the
// parent class is taken.
void TdxSpreadSheetConditionalFormattingRuleStyleBased::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  TdxSpreadSheetConditionalFormattingCustomRule::DoAssign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleStyleBased*>(&ASource))
    FStyle->SetHandle(source->FStyle->Handle());
}

// Reads the parent's part and then the style, the order in which DoSaveToStream writes them. The
// style is created in the styles of this rule's owner, so the rule must already have an owner when
// it is loaded.
void TdxSpreadSheetConditionalFormattingRuleStyleBased::DoLoadFromStream(TcxReader& AReader,
                                                                         int64_t ARecordEnd) {
  TdxSpreadSheetConditionalFormattingCustomRule::DoLoadFromStream(AReader, ARecordEnd);
  FStyle->SetHandle(FOwner->CellStyles().CreateStyleFromStream(AReader));
}

void TdxSpreadSheetConditionalFormattingRuleStyleBased::DoSaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetConditionalFormattingCustomRule::DoSaveToStream(AWriter);
  TdxSpreadSheetCellStyles::SaveStyleToStream(*FStyle->Handle(), AWriter);
}

// Checks an enumeration's number from a stream before it is cast; ALast is itself valid. With
// ALast 7 the value 7 passes, while 8 or -1 raises the corrupted document error. Setting a
// property by name is more lenient: there such numbers are brought into range instead.
int32_t TdxSpreadSheetConditionalFormattingRuleStyleBased::ReadOrdinal(int32_t AValue, int32_t ALast) {
  if (AValue < 0 || AValue > ALast) RaiseRuleCorrupted();
  return AValue;
}

namespace {

// The names that GetProperties reports for the style. A name added here also needs a branch in
// GetPropertyValue and SetPropertyValue, or an entry in one of the two tables below; otherwise it
// falls through to the parent class, which is asked about names not recognised here.
constexpr const Char* kStyleProperties[] = {u"FontCharset",
                                            u"FontColor",
                                            u"FontSize",
                                            u"FontName",
                                            u"FontPitch",
                                            u"FontStyleBold",
                                            u"FontStyleItalic",
                                            u"FontStyleUnderline",
                                            u"FontStyleStrikeOut",
                                            u"BrushBackgroundColor",
                                            u"BrushForegroundColor",
                                            u"BrushStyle",
                                            u"BorderLeftColor",
                                            u"BorderLeftStyle",
                                            u"BorderTopColor",
                                            u"BorderTopStyle",
                                            u"BorderRightColor",
                                            u"BorderRightStyle",
                                            u"BorderBottomColor",
                                            u"BorderBottomStyle",
                                            u"FormatCode",
                                            u"FormatCodeID"};

// Ties a property name to one flag of the font style. The getter and the setter both walk this
// table, so they cannot disagree about a flag.
const std::pair<const Char*, TFontStyle> kFontStyleProperties[] = {
    {u"FontStyleBold", TFontStyle::fsBold},
    {u"FontStyleItalic", TFontStyle::fsItalic},
    {u"FontStyleUnderline", TFontStyle::fsUnderline},
    {u"FontStyleStrikeOut", TFontStyle::fsStrikeOut}};

// Holds only the beginning of each name: "Color" or "Style" is appended when comparing, so the
// BorderLeft entry serves BorderLeftColor and BorderLeftStyle.
const std::pair<const Char*, TcxBorder> kBorderProperties[] = {{u"BorderLeft", TcxBorder::bLeft},
                                                               {u"BorderTop", TcxBorder::bTop},
                                                               {u"BorderRight", TcxBorder::bRight},
                                                               {u"BorderBottom", TcxBorder::bBottom}};

}  // namespace

// Appends to the list without clearing it, parent's names first; the derived rules call this and
// then add their own.
void TdxSpreadSheetConditionalFormattingRuleStyleBased::GetProperties(
    std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingCustomRule::GetProperties(AProperties);
  for (const Char* name : kStyleProperties) AProperties.emplace_back(name);
}

// Reads straight from the shared style handle and changes nothing. Enumerations are given as their
// numbers, the same form that SetPropertyValue accepts.
platform::Variant TdxSpreadSheetConditionalFormattingRuleStyleBased::GetPropertyValue(
    const String& AName) const {
  const TdxSpreadSheetCellStyleHandle& style = *FStyle->Handle();
  const TdxSpreadSheetFontHandle& font = *style.Font();
  if (AName == u"FontCharset") return platform::Variant(int32_t{font.Charset});
  if (AName == u"FontColor") return platform::Variant(font.Color);
  if (AName == u"FontSize") return platform::Variant(font.Size);
  if (AName == u"FontName") return platform::Variant(font.Name);
  if (AName == u"FontPitch") return platform::Variant(static_cast<int32_t>(font.Pitch));
  for (const auto& [name, bit] : kFontStyleProperties)
    if (AName == name) return platform::Variant(font.Style.Contains(bit));
  if (AName == u"BrushBackgroundColor") return platform::Variant(style.Brush()->BackgroundColor);
  if (AName == u"BrushForegroundColor") return platform::Variant(style.Brush()->ForegroundColor);
  if (AName == u"BrushStyle") return platform::Variant(static_cast<int32_t>(style.Brush()->Style));
  for (const auto& [name, side] : kBorderProperties) {
    const size_t i = static_cast<size_t>(side);
    if (AName == String(name) + u"Color") return platform::Variant(style.Borders()->BorderColor[i]);
    if (AName == String(name) + u"Style")
      return platform::Variant(static_cast<int32_t>(style.Borders()->BorderStyle[i]));
  }
  if (AName == u"FormatCode") return platform::Variant(style.DataFormat()->FormatCode());
  if (AName == u"FormatCodeID") return platform::Variant(style.DataFormat()->FormatCodeID());
  return TdxSpreadSheetConditionalFormattingCustomRule::GetPropertyValue(AName);
}

// Writes through the style object rather than its handle, because the style is what announces
// edits to the rule. Numbers meant for a charset, a pitch, a fill or a border style are brought
// into range before the cast, so an FontPitch of 9 is stored as 2 and no undefined enumeration
// value results.
void TdxSpreadSheetConditionalFormattingRuleStyleBased::SetPropertyValue(const String& AName,
                                                                         const platform::Variant& AValue) {
  TdxSpreadSheetCellStyle& style = *FStyle;
  // A function rather than a value computed up front, so that the conversion to a number is made
  // only in the branches that need one and a font name or a format code is not put through it.
  auto integer = [&] { return static_cast<int32_t>(AValue.ToInt64()); };
  if (AName == u"FontCharset") {
    style.Font().SetCharset(static_cast<TFontCharset>(std::clamp(integer(), 0, 255)));
  } else if (AName == u"FontColor") {
    style.Font().SetColor(integer());
  } else if (AName == u"FontSize") {
    style.Font().SetSize(integer());
  } else if (AName == u"FontName") {
    style.Font().SetName(AValue.ToString());
  } else if (AName == u"FontPitch") {
    style.Font().SetPitch(static_cast<TFontPitch>(std::clamp(integer(), 0, 2)));
  } else if (AName == u"BrushBackgroundColor") {
    style.Brush().SetBackgroundColor(integer());
  } else if (AName == u"BrushForegroundColor") {
    style.Brush().SetForegroundColor(integer());
  } else if (AName == u"BrushStyle") {
    style.Brush().SetStyle(static_cast<TdxSpreadSheetCellFillStyle>(std::clamp(
        integer(), 0, static_cast<int32_t>(TdxSpreadSheetCellFillStyle::sscfsThinThickCrossHatch))));
  } else if (AName == u"FormatCode") {
    style.DataFormat().SetFormatCode(AValue.ToString());
  } else if (AName == u"FormatCodeID") {
    style.DataFormat().SetFormatCodeID(integer());
  } else {
    for (const auto& [name, bit] : kFontStyleProperties)
      if (AName == name) {
        // The whole set is copied, one flag is changed and the set is written back, so switching
        // bold on leaves an existing italic or underline alone.
        TFontStyles styles = style.Font().Style();
        if (AValue.ToBoolean())
          styles.Include(bit);
        else
          styles.Exclude(bit);
        style.Font().SetStyle(styles);
        return;
      }
    for (const auto& [name, side] : kBorderProperties) {
      if (AName == String(name) + u"Color") {
        style.GetBorder(side).SetColor(integer());
        return;
      }
      if (AName == String(name) + u"Style") {
        // sscbsNone serves as the upper bound here and must stay the last border style for the
        // range to cover them all.
        style.GetBorder(side).SetStyle(static_cast<TdxSpreadSheetCellBorderStyle>(
            std::clamp(integer(), 0, static_cast<int32_t>(TdxSpreadSheetCellBorderStyle::sscbsNone))));
        return;
      }
    }
    TdxSpreadSheetConditionalFormattingCustomRule::SetPropertyValue(AName, AValue);
  }
}

// --- above or below average --------------------------------------------------------------------

void TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::SetComparisonOperator(
    TComparisonOperator AValue) {
  // Leaves early when nothing changes, which avoids a notification and the work that listeners do
  // on it. The setters of the other rules follow the same pattern.
  if (AValue == FComparisonOperator) return;
  BeginUpdate();
  // EndUpdate is in the final part so that an exception from Changed cannot leave the update
  // bracket open.
  platform::TryFinally(
      [&] {
        FComparisonOperator = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::SetStandardDeviationLevel(int32_t AValue) {
  // Brings any number to 1, 2 or 3: -5 becomes 1, 2 stays and 7 becomes 3. This precedes the
  // comparison, so setting 7 when the level is already 3 counts as no change.
  AValue = AValue < 2 ? 1 : AValue > 2 ? 3 : 2;
  if (AValue == FStandardDeviationLevel) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FStandardDeviationLevel = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

// Compares a numeric cell with the average of the rule's area; cells that are not numeric do not
// match. The limits of the two deviation operators are exclusive: with an average of 10, a
// deviation of 2 and level 2, the upper one matches values over 14 and the lower one values under
// 6, but not 14 or 6 themselves. The deviation is requested only for those two operators.
bool TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::IsMatch(int32_t, int32_t,
                                                                         TdxSpreadSheetCell* ACell) {
  if (!IsNumericCell(ACell)) return false;
  const double value = ACell->AsFloat();
  TdxSpreadSheetConditionalFormattingAreaInfo& info = *GetAreaInfo();
  const double average = info.AverageValue();
  switch (FComparisonOperator) {
    case TComparisonOperator::abacoAboveAverage:
      return value > average;
    case TComparisonOperator::abacoAboveOrEqualAverage:
      return value >= average;
    case TComparisonOperator::abacoBelowAverage:
      return value < average;
    case TComparisonOperator::abacoBelowOrEqualAverage:
      return value <= average;
    case TComparisonOperator::abacoAboveAverageOnStandardDeviation:
      return value > average + FStandardDeviationLevel * info.StandardDeviation();
    case TComparisonOperator::abacoBelowAverageOnStandardDeviation:
      return value < average - FStandardDeviationLevel * info.StandardDeviation();
  }
  return false;
}

String TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::GetDetails() const {
  switch (FComparisonOperator) {
    case TComparisonOperator::abacoAboveAverage:
      return platform::GetResourceString(sdxConditionalFormattingAboveAverage);
    case TComparisonOperator::abacoAboveOrEqualAverage:
      return platform::GetResourceString(sdxConditionalFormattingAboveOrEqualAverage);
    case TComparisonOperator::abacoBelowAverage:
      return platform::GetResourceString(sdxConditionalFormattingBelowAverage);
    case TComparisonOperator::abacoBelowOrEqualAverage:
      return platform::GetResourceString(sdxConditionalFormattingBelowOrEqualAverage);
    // The two deviation texts take the level as an argument; for the other operators the level is
    // kept but has no effect on the text or the match.
    case TComparisonOperator::abacoAboveAverageOnStandardDeviation:
      return platform::Format(
          platform::GetResourceString(sdxConditionalFormattingAboveAverageOnStandardDeviation),
          {FStandardDeviationLevel});
    case TComparisonOperator::abacoBelowAverageOnStandardDeviation:
      return platform::Format(
          platform::GetResourceString(sdxConditionalFormattingBelowAverageOnStandardDeviation),
          {FStandardDeviationLevel});
  }
  return String();
}

void TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoAssign(ASource);
  if (const auto* source =
          dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(&ASource)) {
    // Goes through the setters, so differences are announced, and the fields of another rule class
    // are left out because the cast then gives null.
    SetComparisonOperator(source->FComparisonOperator);
    SetStandardDeviationLevel(source->FStandardDeviationLevel);
  }
}

void TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::DoLoadFromStream(TcxReader& AReader,
                                                                                  int64_t ARecordEnd) {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoLoadFromStream(AReader, ARecordEnd);
  // The operator takes one byte and the level a full integer, as written by DoSaveToStream. A bad
  // operator raises an error, whereas a bad level is quietly brought to 1, 2 or 3 by its setter.
  SetComparisonOperator(static_cast<TComparisonOperator>(ReadOrdinal(
      AReader.ReadByte(), static_cast<int32_t>(TComparisonOperator::abacoBelowAverageOnStandardDeviation))));
  SetStandardDeviationLevel(AReader.ReadInteger());
}

void TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::DoSaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoSaveToStream(AWriter);
  AWriter.WriteByte(static_cast<uint8_t>(FComparisonOperator));
  AWriter.WriteInteger(FStandardDeviationLevel);
}

void TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::GetProperties(
    std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::GetProperties(AProperties);
  AProperties.emplace_back(u"ComparisonOperator");
  AProperties.emplace_back(u"StandardDeviationLevel");
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::GetPropertyValue(
    const String& AName) const {
  if (AName == u"ComparisonOperator") return platform::Variant(static_cast<int32_t>(FComparisonOperator));
  if (AName == u"StandardDeviationLevel") return platform::Variant(FStandardDeviationLevel);
  return TdxSpreadSheetConditionalFormattingRuleStyleBased::GetPropertyValue(AName);
}

// Both numbers are limited while still 64 bits wide, so narrowing cannot change their sign or
// size. A level of 5000000000 becomes 1000 and then 3 in the setter, and -7 passes through and
// ends as 1. The operator goes to the nearest valid one, since its setter does no checking.
void TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage::SetPropertyValue(
    const String& AName, const platform::Variant& AValue) {
  if (AName == u"ComparisonOperator")
    SetComparisonOperator(static_cast<TComparisonOperator>(std::clamp<int64_t>(
        AValue.ToInt64(), 0,
        static_cast<int64_t>(TComparisonOperator::abacoBelowAverageOnStandardDeviation))));
  else if (AName == u"StandardDeviationLevel")
    SetStandardDeviationLevel(static_cast<int32_t>(std::clamp<int64_t>(AValue.ToInt64(), -1000, 1000)));
  else
    TdxSpreadSheetConditionalFormattingRuleStyleBased::SetPropertyValue(AName, AValue);
}

// --- formula rule ------------------------------------------------------------------------------

TdxSpreadSheetConditionalFormattingRuleExpression::TdxSpreadSheetConditionalFormattingRuleExpression(
    TdxSpreadSheetCustomConditionalFormatting* AOwner)
    : TdxSpreadSheetConditionalFormattingRuleStyleBased(AOwner) {}

TdxSpreadSheetConditionalFormattingRuleExpression::~TdxSpreadSheetConditionalFormattingRuleExpression() =
    default;

// There are two slots, 0 and 1; an unused slot and an index outside them both give null. The rule
// keeps ownership, so the pointer is good only until SetExpression replaces that slot.
TdxSpreadSheetConditionalFormattingExpression* TdxSpreadSheetConditionalFormattingRuleExpression::GetFormula(
    int32_t AIndex) const {
  return AIndex >= 0 && AIndex < 2 ? FFormulas[static_cast<size_t>(AIndex)].get() : nullptr;
}

// The text is produced from the parsed formula, not remembered from input, so it can differ from
// what was typed. An empty slot gives an empty string, which SetExpression in turn takes as a
// request for no formula.
String TdxSpreadSheetConditionalFormattingRuleExpression::GetExpression(int32_t AIndex) const {
  TdxSpreadSheetConditionalFormattingExpression* formula = GetFormula(AIndex);
  return formula != nullptr ? formula->AsText() : String();
}

// Puts both formulas at the top left cell of the rule's area, their home. Texts are parsed from
// that cell and EvaluateFormula returns to it, so the anchors have to be renewed whenever the area
// may have changed.
void TdxSpreadSheetConditionalFormattingRuleExpression::UpdateAnchors() {
  const TRect area = Area();
  for (auto& formula : FFormulas)
    if (formula) {
      formula->SetAnchor(area.Top, area.Left);
      formula->UpdateArrayFormulaArea();
    }
}

// The plain reading of a text, as a formula seen from the top left cell of the area. The cell
// value rule has a version of its own and falls back on this one.
std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression>
TdxSpreadSheetConditionalFormattingRuleExpression::ParseExpression(const String& AText) {
  const TRect area = Area();
  return TdxSpreadSheetConditionalFormattingExpression::Parse(FOwner, AText, area.Top, area.Left);
}

void TdxSpreadSheetConditionalFormattingRuleExpression::SetExpression(int32_t AIndex, const String& AValue) {
  // The new text is compared with the text generated from the present formula. Writing the same
  // formula in another form therefore counts as a change and is parsed again.
  if (AIndex < 0 || AIndex > 1 || AValue == GetExpression(AIndex)) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        // The slot is emptied first, so an empty text simply removes the formula. If parsing
        // throws, the slot stays empty and Changed is not reached, but the update bracket is still
        // closed.
        FFormulas[static_cast<size_t>(AIndex)].reset();
        if (!AValue.empty()) FFormulas[static_cast<size_t>(AIndex)] = ParseExpression(AValue);
        Changed();
      },
      [&] { EndUpdate(); });
}

// Returns Null for a missing formula and otherwise its value for the given cell. The top left cell
// is passed as home, which matches the place where UpdateAnchors keeps the formulas between
// evaluations.
platform::Variant TdxSpreadSheetConditionalFormattingRuleExpression::EvaluateFormula(int32_t AIndex,
                                                                                     int32_t ARow,
                                                                                     int32_t AColumn) {
  TdxSpreadSheetConditionalFormattingExpression* formula = GetFormula(AIndex);
  if (formula == nullptr) return platform::Variant(platform::VariantNull{});
  const TRect area = Area();
  return formula->Evaluate(ARow, AColumn, area.Top, area.Left);
}

// The formulas are moved before the parent class is told, so that anything recalculated in
// response already sees them at the new top left cell.
void TdxSpreadSheetConditionalFormattingRuleExpression::AreasChanged() {
  UpdateAnchors();
  TdxSpreadSheetConditionalFormattingRuleStyleBased::AreasChanged();
}

// Re-anchors on each reported change, including those of style and operator, before the
// notification goes further; UpdateAnchors simply sets the same anchor again when the area is the
// same.
void TdxSpreadSheetConditionalFormattingRuleExpression::Changed() {
  UpdateAnchors();
  TdxSpreadSheetConditionalFormattingRuleStyleBased::Changed();
}

// The first formula alone decides; the second may be stored but plays no part in this test. The
// cell itself is not looked at, so a position without a cell can match too. The formula =A1>5
// gives a boolean and is used directly, and one giving 3 matches because it is not zero.
bool TdxSpreadSheetConditionalFormattingRuleExpression::IsMatch(int32_t ARow, int32_t AColumn,
                                                                TdxSpreadSheetCell*) {
  if (GetFormula(0) == nullptr) return false;
  return IsTruthyNumber(EvaluateFormula(0, ARow, AColumn));
}

String TdxSpreadSheetConditionalFormattingRuleExpression::DetailsText(int32_t AIndex) const {
  return WithoutPrefix(GetExpression(AIndex));
}

String TdxSpreadSheetConditionalFormattingRuleExpression::GetDetails() const {
  return platform::Format(platform::GetResourceString(sdxConditionalFormattingExpressionRuleDetails),
                          {DetailsText(0)});
}

// Formulas are not shared between rules. The source's texts are parsed again, so the copies belong
// to this rule and are anchored at its own area.
void TdxSpreadSheetConditionalFormattingRuleExpression::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoAssign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleExpression*>(&ASource)) {
    SetExpression(0, source->GetExpression(0));
    SetExpression(1, source->GetExpression(1));
  }
}

void TdxSpreadSheetConditionalFormattingRuleExpression::DoLoadFromStream(TcxReader& AReader,
                                                                         int64_t ARecordEnd) {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoLoadFromStream(AReader, ARecordEnd);
  // Both texts are read before either is applied, so a stream that ends between them leaves the
  // formulas of this rule as they were.
  const String expression = AReader.ReadWideString();
  const String expression2 = AReader.ReadWideString();
  SetExpression(0, expression);
  SetExpression(1, expression2);
}

void TdxSpreadSheetConditionalFormattingRuleExpression::DoSaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoSaveToStream(AWriter);
  // Both texts are written even when a slot is empty, because the reader expects two strings; an
  // empty one loads as no formula.
  AWriter.WriteWideString(GetExpression(0));
  AWriter.WriteWideString(GetExpression(1));
}

void TdxSpreadSheetConditionalFormattingRuleExpression::GetProperties(
    std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::GetProperties(AProperties);
  AProperties.emplace_back(u"Expression");
  AProperties.emplace_back(u"Expression2");
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleExpression::GetPropertyValue(
    const String& AName) const {
  if (AName == u"Expression") return platform::Variant(GetExpression(0));
  if (AName == u"Expression2") return platform::Variant(GetExpression(1));
  return TdxSpreadSheetConditionalFormattingRuleStyleBased::GetPropertyValue(AName);
}

void TdxSpreadSheetConditionalFormattingRuleExpression::SetPropertyValue(const String& AName,
                                                                         const platform::Variant& AValue) {
  // Expression is slot 0 and Expression2 slot 1, as in the getter. An empty value clears the slot,
  // and a text that cannot be parsed may throw from here.
  if (AName == u"Expression")
    SetExpression(0, AValue.ToString());
  else if (AName == u"Expression2")
    SetExpression(1, AValue.ToString());
  else
    TdxSpreadSheetConditionalFormattingRuleStyleBased::SetPropertyValue(AName, AValue);
}

// --- cell value --------------------------------------------------------------------------------

void TdxSpreadSheetConditionalFormattingRuleCellIs::SetComparisonOperator(TComparisonOperator AValue) {
  // Changes the operator but does not read the present formulas again. A text that was quoted
  // under the equal operator stays a text literal after a switch to another operator.
  if (AValue == FComparisonOperator) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FComparisonOperator = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

std::unique_ptr<TdxSpreadSheetConditionalFormattingExpression>
TdxSpreadSheetConditionalFormattingRuleCellIs::ParseExpression(const String& AText) {
  const String text = platform::Trim(AText);
  // Only the equal operator gives plain text special treatment. Under the others, and for a text
  // that starts with "=" after trimming, the untrimmed input goes to the ordinary parser and has
  // to be a valid formula.
  if (FComparisonOperator != TComparisonOperator::cicoEqual || (!text.empty() && text.front() == u'='))
    return TdxSpreadSheetConditionalFormattingRuleExpression::ParseExpression(AText);
  // Equal to a plain text: a formula when the text reads as one that gives a value, else the
  // text itself, so that a rule equal to abc compares with the text abc.
  const TRect area = Area();
  // Trying the text as a formula needs a spreadsheet for the parser; without a view or its
  // spreadsheet the text is quoted straight away.
  TdxSpreadSheetCustomView* view = FOwner->Owner()->GetConditionalFormattingView();
  if (view != nullptr && view->SpreadSheet() != nullptr) {
    auto formula = std::make_unique<TdxSpreadSheetConditionalFormattingExpression>(FOwner);
    formula->SetAnchor(area.Top, area.Left);
    TdxSpreadSheetFormulaParser parser(view->SpreadSheet());
    // Parsing alone is not enough: the formula must also have tokens and give no error code. So 5
    // is kept as the formula =5 and compares as a number, while abc, when it names nothing and
    // yields an error, is dropped here and quoted below.
    if (parser.ParseFormula(u"=" + text, *formula) && formula->ErrorIndex() == 0 &&
        formula->Tokens() != nullptr &&
        formula->GetActualErrorCode() == TdxSpreadSheetFormulaErrorCode::ecNone)
      return formula;
  }
  return TdxSpreadSheetConditionalFormattingRuleExpression::ParseExpression(QuoteText(text));
}

// Gives -1, 0 or 1 for two texts, compared without regard to case, so abc equals ABC. Every other
// pair of types, including a text against a number, is left to the general variant comparison.
int32_t TdxSpreadSheetConditionalFormattingRuleCellIs::CompareValues(const platform::Variant& A,
                                                                     const platform::Variant& B) {
  if (A.Type() == platform::VariantType::String && B.Type() == platform::VariantType::String) {
    const int32_t result = platform::text::AnsiCompareText(A.AsString(), B.AsString());
    return result < 0 ? -1 : result > 0 ? 1 : 0;
  }
  return dxVariantCompare(A, B);
}

bool TdxSpreadSheetConditionalFormattingRuleCellIs::IsMatch(int32_t ARow, int32_t AColumn,
                                                            TdxSpreadSheetCell* ACell) {
  // A position without a cell does not match under any operator, including not equal; a formula
  // rule differs in this.
  if (ACell == nullptr) return false;
  const platform::Variant value = ACell->AsVariant();
  const int32_t first = CompareValues(value, EvaluateFormula(0, ARow, AColumn));
  // Deferred in a function because only the two range operators have a use for the second formula;
  // the others are spared its evaluation.
  auto second = [&] { return CompareValues(value, EvaluateFormula(1, ARow, AColumn)); };
  switch (FComparisonOperator) {
    case TComparisonOperator::cicoEqual:
      return first == 0;
    case TComparisonOperator::cicoNotEqual:
      return first != 0;
    case TComparisonOperator::cicoGreaterThan:
      return first > 0;
    case TComparisonOperator::cicoGreaterThanOrEqual:
      return first >= 0;
    case TComparisonOperator::cicoLessThan:
      return first < 0;
    case TComparisonOperator::cicoLessThanOrEqual:
      return first <= 0;
    case TComparisonOperator::cicoBetween:
    case TComparisonOperator::cicoNotBetween: {
      const int32_t other = second();
      // Accepts the limits in either order and includes both of them. For 5 with limits 10 and 1,
      // first is -1 and other is 1, so the second half holds; for 12 both are 1 and neither half
      // does. The not between operator is the exact opposite, so a value equal to a limit does not
      // match it.
      const bool between = (first >= 0 && other <= 0) || (other >= 0 && first <= 0);
      return FComparisonOperator == TComparisonOperator::cicoBetween ? between : !between;
    }
  }
  return false;
}

String TdxSpreadSheetConditionalFormattingRuleCellIs::GetDetails() const {
  // Indexed by the operator's number, so the entries must follow the order of TComparisonOperator,
  // from between to not equal; a new operator needs its text at the same place.
  const platform::ResourceString* texts[] = {&sdxConditionalFormattingCellIsRuleDetailsBetween,
                                             &sdxConditionalFormattingCellIsRuleDetailsEqual,
                                             &sdxConditionalFormattingCellIsRuleDetailsGreaterThan,
                                             &sdxConditionalFormattingCellIsRuleDetailsGreaterThanOrEqual,
                                             &sdxConditionalFormattingCellIsRuleDetailsLessThan,
                                             &sdxConditionalFormattingCellIsRuleDetailsLessThanOrEqual,
                                             &sdxConditionalFormattingCellIsRuleDetailsNotBetween,
                                             &sdxConditionalFormattingCellIsRuleDetailsNotEqual};
  // Both formula texts are supplied for each operator; the second is empty when that slot has no
  // formula.
  return platform::Format(platform::GetResourceString(*texts[static_cast<size_t>(FComparisonOperator)]),
                          {DetailsText(0), DetailsText(1)});
}

void TdxSpreadSheetConditionalFormattingRuleCellIs::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  // The operator first: it decides how the texts are read.
  if (const auto* source = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleCellIs*>(&ASource))
    SetComparisonOperator(source->FComparisonOperator);
  TdxSpreadSheetConditionalFormattingRuleExpression::DoAssign(ASource);
}

void TdxSpreadSheetConditionalFormattingRuleCellIs::DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd) {
  // The texts were saved as formulas (with "="), which read alike whatever the operator.
  TdxSpreadSheetConditionalFormattingRuleExpression::DoLoadFromStream(AReader, ARecordEnd);
  // The number comes after the two texts in the record, so those have been parsed under the
  // operator the rule had before. The setter then changes the operator without touching them.
  SetComparisonOperator(static_cast<TComparisonOperator>(
      ReadOrdinal(AReader.ReadInteger(), static_cast<int32_t>(TComparisonOperator::cicoNotEqual))));
}

void TdxSpreadSheetConditionalFormattingRuleCellIs::DoSaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetConditionalFormattingRuleExpression::DoSaveToStream(AWriter);
  AWriter.WriteInteger(static_cast<int32_t>(FComparisonOperator));
}

void TdxSpreadSheetConditionalFormattingRuleCellIs::GetProperties(std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingRuleExpression::GetProperties(AProperties);
  AProperties.emplace_back(u"ComparisonOperator");
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleCellIs::GetPropertyValue(const String& AName) const {
  if (AName == u"ComparisonOperator") return platform::Variant(static_cast<int32_t>(FComparisonOperator));
  return TdxSpreadSheetConditionalFormattingRuleExpression::GetPropertyValue(AName);
}

void TdxSpreadSheetConditionalFormattingRuleCellIs::SetPropertyValue(const String& AName,
                                                                     const platform::Variant& AValue) {
  // The nearest valid operator is taken for a number out of range. Since the operator affects how
  // plain text is read, setting it before or after Expression can give different formulas.
  if (AName == u"ComparisonOperator")
    SetComparisonOperator(static_cast<TComparisonOperator>(
        std::clamp<int64_t>(AValue.ToInt64(), 0, static_cast<int64_t>(TComparisonOperator::cicoNotEqual))));
  else
    TdxSpreadSheetConditionalFormattingRuleExpression::SetPropertyValue(AName, AValue);
}

// --- duplicate and unique values ---------------------------------------------------------------

bool TdxSpreadSheetConditionalFormattingRuleDuplicateValues::IsMatch(int32_t, int32_t,
                                                                     TdxSpreadSheetCell* ACell) {
  // Blank cells are left out before the area is asked, so a stretch of empty cells is not marked
  // as duplicates. With the values 1, 1 and 2 in the area, both cells holding 1 match here and the
  // one holding 2 matches the unique rule.
  return ACell != nullptr && !ACell->IsEmpty() && !GetAreaInfo()->IsUniqueValue(ACell->AsVariant());
}

String TdxSpreadSheetConditionalFormattingRuleDuplicateValues::GetDetails() const {
  return platform::GetResourceString(sdxConditionalFormattingDuplicateValuesRuleDetails);
}

bool TdxSpreadSheetConditionalFormattingRuleUniqueValues::IsMatch(int32_t, int32_t,
                                                                  TdxSpreadSheetCell* ACell) {
  // The counterpart of the duplicate test with the same exclusion of blanks, so a blank cell
  // matches neither rule.
  return ACell != nullptr && !ACell->IsEmpty() && GetAreaInfo()->IsUniqueValue(ACell->AsVariant());
}

String TdxSpreadSheetConditionalFormattingRuleUniqueValues::GetDetails() const {
  return platform::GetResourceString(sdxConditionalFormattingUniqueValuesRuleDetails);
}

// --- top and bottom values ---------------------------------------------------------------------

int32_t TdxSpreadSheetConditionalFormattingRuleTopBottomValues::LimitValue(int32_t AValue) const {
  // The range depends on the current value type: 1 to 100 for a percentage and 1 to 1000 for a
  // rank. So 250 is kept as a rank but becomes 100 as a percentage, and 0 becomes 1 in both.
  return std::clamp(AValue, 1, FValueType == TValueType::tbvvtPercent ? 100 : 1000);
}

void TdxSpreadSheetConditionalFormattingRuleTopBottomValues::SetDirection(TDirection AValue) {
  if (AValue == FDirection) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FDirection = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleTopBottomValues::SetValue(int32_t AValue) {
  // Limited before the comparison, so asking for 500 when a percentage already stands at 100 is
  // not reported as a change.
  AValue = LimitValue(AValue);
  if (AValue == FValue) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        FValue = AValue;
        Changed();
      },
      [&] { EndUpdate(); });
}

void TdxSpreadSheetConditionalFormattingRuleTopBottomValues::SetValueType(TValueType AValue) {
  if (AValue == FValueType) return;
  BeginUpdate();
  platform::TryFinally(
      [&] {
        // The type has to be stored first because LimitValue reads it. A rank of 500 turned into a
        // percentage becomes 100, and it stays 100 if the type is switched back.
        FValueType = AValue;
        FValue = LimitValue(FValue);
        Changed();
      },
      [&] { EndUpdate(); });
}

// Converts the setting into a number of values. A rank is used as it stands, even if the area
// holds fewer numbers.
int32_t TdxSpreadSheetConditionalFormattingRuleTopBottomValues::ActualRank() {
  if (FValueType == TValueType::tbvvtRank) return FValue;
  const int64_t count = GetAreaInfo()->NumericValueCount();
  // The product is formed in 64 bits and divided last, with the fraction dropped, and the result
  // is at least 1. For 10 numbers, 25 percent gives 250 / 100 = 2, and 5 percent gives 0, which is
  // raised to 1 so that the rule can still match something.
  return static_cast<int32_t>(std::max<int64_t>(1, count * FValue / 100));
}

bool TdxSpreadSheetConditionalFormattingRuleTopBottomValues::IsMatch(int32_t, int32_t,
                                                                     TdxSpreadSheetCell* ACell) {
  // Blank and non-numeric cells are turned away before any figures of the area are requested, in
  // line with the percentage being taken of the numeric values only.
  if (ACell == nullptr || ACell->IsEmpty() || !ACell->IsNumericValue()) return false;
  const int32_t rank = ActualRank();
  TdxSpreadSheetConditionalFormattingAreaInfo& info = *GetAreaInfo();
  return FDirection == TDirection::tbvdTop ? info.IsTopValue(rank, ACell->AsFloat())
                                           : info.IsBottomValue(rank, ACell->AsFloat());
}

String TdxSpreadSheetConditionalFormattingRuleTopBottomValues::GetDetails() const {
  // Shows the setting as entered, not the rank worked out from it: 10 percent appears as 10%
  // whatever the size of the area.
  String value = platform::IntToStr(FValue);
  if (FValueType == TValueType::tbvvtPercent) value += u"%";
  return platform::Format(
      platform::GetResourceString(FDirection == TDirection::tbvdTop ? sdxConditionalFormattingTopValues
                                                                    : sdxConditionalFormattingBottomValues),
      {value});
}

void TdxSpreadSheetConditionalFormattingRuleTopBottomValues::DoAssign(
    const TdxSpreadSheetCustomConditionalFormattingRule& ASource) {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoAssign(ASource);
  if (const auto* source =
          dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(&ASource)) {
    // The type must come before the value, because SetValue limits by the type in force. If this
    // rule were still a percentage, a source rank of 500 would be cut to 100.
    SetDirection(source->FDirection);
    SetValueType(source->FValueType);
    SetValue(source->FValue);
  }
}

void TdxSpreadSheetConditionalFormattingRuleTopBottomValues::DoLoadFromStream(TcxReader& AReader,
                                                                              int64_t ARecordEnd) {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoLoadFromStream(AReader, ARecordEnd);
  // Direction, type and value are all read before any is applied, in the order they were saved, so
  // an invalid byte raises its error while these three settings still have their former values.
  const auto direction =
      static_cast<TDirection>(ReadOrdinal(AReader.ReadByte(), static_cast<int32_t>(TDirection::tbvdBottom)));
  const auto valueType = static_cast<TValueType>(
      ReadOrdinal(AReader.ReadByte(), static_cast<int32_t>(TValueType::tbvvtPercent)));
  const int32_t value = AReader.ReadInteger();
  SetDirection(direction);
  // Set ahead of the value for the same reason as in DoAssign; the value itself is limited by its
  // setter and raises no error when out of range.
  SetValueType(valueType);
  SetValue(value);
}

void TdxSpreadSheetConditionalFormattingRuleTopBottomValues::DoSaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::DoSaveToStream(AWriter);
  // The enumerations take one byte each and the value a full integer; DoLoadFromStream depends on
  // these widths and this order.
  AWriter.WriteByte(static_cast<uint8_t>(FDirection));
  AWriter.WriteByte(static_cast<uint8_t>(FValueType));
  AWriter.WriteInteger(FValue);
}

void TdxSpreadSheetConditionalFormattingRuleTopBottomValues::GetProperties(
    std::vector<String>& AProperties) const {
  TdxSpreadSheetConditionalFormattingRuleStyleBased::GetProperties(AProperties);
  // ValueType is listed ahead of Value, so code that restores properties in the listed order has
  // the right limit in force when the value arrives.
  for (const Char* name : {u"Direction", u"ValueType", u"Value"}) AProperties.emplace_back(name);
}

platform::Variant TdxSpreadSheetConditionalFormattingRuleTopBottomValues::GetPropertyValue(
    const String& AName) const {
  if (AName == u"Direction") return platform::Variant(static_cast<int32_t>(FDirection));
  if (AName == u"ValueType") return platform::Variant(static_cast<int32_t>(FValueType));
  if (AName == u"Value") return platform::Variant(FValue);
  return TdxSpreadSheetConditionalFormattingRuleStyleBased::GetPropertyValue(AName);
}

void TdxSpreadSheetConditionalFormattingRuleTopBottomValues::SetPropertyValue(
    const String& AName, const platform::Variant& AValue) {
  // Any number other than zero selects bottom or percent, so no range check is needed for the two
  // enumerations. The value is saturated rather than cut to 32 bits: 5000000000 becomes 2147483647
  // and then 1000 or 100 in SetValue, instead of some unrelated number.
  if (AName == u"Direction")
    SetDirection(AValue.ToInt64() != 0 ? TDirection::tbvdBottom : TDirection::tbvdTop);
  else if (AName == u"ValueType")
    SetValueType(AValue.ToInt64() != 0 ? TValueType::tbvvtPercent : TValueType::tbvvtRank);
  else if (AName == u"Value")
    SetValue(platform::SaturateToInt32(AValue.ToInt64()));
  else
    TdxSpreadSheetConditionalFormattingRuleStyleBased::SetPropertyValue(AName, AValue);
}
