/*
 * Turns the values of CSS declarations into character, paragraph, table, row, cell, border, image
 * and list settings gathered in a TdxCssProperties. CreateCssKeywordTable binds each upper-cased
 * property name to a handler, which gets the property's values as text, reads lengths through
 * TdxLengthValueParser and colours through GetCssColor or ParseColorString, and writes the result.
 * Relative lengths (%, em, ex, rem) are not resolved here: the number is stored and its unit goes
 * beside it into RelativeProperties. The colour table and the shared keyword table are built once
 * on first use, while the list of installed fonts can be replaced at run time and is guarded by
 * its own lock.
 */
#include "richedit/formats/html/HtmlCssParser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/graphics/Font.h"
#include "platform/text/Case.h"
#include "richedit/formats/html/HtmlInputPosition.h"
#include "richedit/formats/html/HtmlTagBase.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/formatting/NumberConverter.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/utils/ColorString.h"
#include "richedit/model/utils/DpiSupport.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Changes ASCII letters only, so keywords compare the same way under every locale. Property names
// and installed font names are stored in this form, and a font name has to be passed through it
// again before it is looked up. A letter outside ASCII keeps its case and so matches only when
// written identically.
String CssUpper(StringView AText) {
  String result(AText);
  for (Char& ch : result) ch = platform::AsciiUpperCase(ch);
  return result;
}

String CssLower(StringView AText) {
  String result(AText);
  for (Char& ch : result) ch = platform::AsciiLowerCase(ch);
  return result;
}

// The length test has to come first: without it the subtraction would wrap around for a text
// shorter than the suffix.
bool CssEndsWith(StringView AText, StringView ASuffix) {
  return AText.size() >= ASuffix.size() && AText.substr(AText.size() - ASuffix.size()) == ASuffix;
}

// Parts between single blanks; with ADropEmpty, runs of blanks count as one.
std::vector<String> CssSplitAtBlanks(StringView AText, bool ADropEmpty) {
  std::vector<String> parts;
  size_t start = 0;
  // The bound includes the end of the text, so a trailing blank yields a last empty part and an
  // empty text yields one empty part. "a  b" gives "a", "", "b", or "a", "b" with ADropEmpty, and
  // an empty text with ADropEmpty gives no parts at all.
  while (start <= AText.size()) {
    size_t end = AText.find(u' ', start);
    if (end == StringView::npos) end = AText.size();
    String part(AText.substr(start, end - start));
    if (!ADropEmpty || !part.empty()) parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

// Every pair of blanks becomes one, in a single pass, as a replace-all does.
String CssCollapseBlankPairs(StringView AText) {
  String result;
  result.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u' ' && i + 1 < AText.size() && AText[i + 1] == u' ') {
      result.push_back(u' ');
      // Skips the second blank of the pair, so the next comparison starts behind it. Three blanks
      // therefore become two and four become two: the result can still hold neighbouring blanks.
      ++i;
    } else {
      result.push_back(AText[i]);
    }
  }
  return result;
}

struct TdxCssNamedColor {
  const char16_t* Name;
  uint32_t Rgb;
};

// The macro exists just while the list is included and turns each of its entries into a UTF-16
// name and a colour number. GetCssColor lower-cases the text it looks up, so a name in the list
// can be found only if it is written in lower case.
constexpr TdxCssNamedColor kCssNamedColors[] = {
#define CSS_COLOR(name, rgb) {u## #name, rgb},
#include "richedit/formats/html/HtmlCssColorNames.def"
#undef CSS_COLOR
};

const std::unordered_map<String, TdxAlphaColor>& CssColorTable() {
  static const std::unordered_map<String, TdxAlphaColor> table = [] {
    std::unordered_map<String, TdxAlphaColor> result;
    result.reserve(std::size(kCssNamedColors));
    // The alpha byte is set to opaque here, so that a named black becomes 0xFF000000 and not 0,
    // which several handlers take to mean that no colour was read. If a name occurs twice, emplace
    // keeps its first entry.
    for (const TdxCssNamedColor& entry : kCssNamedColors) result.emplace(entry.Name, 0xFF000000u | entry.Rgb);
    return result;
  }();
  return table;
}

// The process-wide list of font names that TdxHtmlInstalledFonts sets, clears and asks. Lock
// guards both other fields, which have to change together: an empty UpperNames means "no fonts"
// when Filled is true and "not known" when it is false.
struct TdxCssInstalledFontList {
  std::mutex Lock;
  std::unordered_set<String> UpperNames;
  bool Filled = false;  // until a list is given, the font configuration answers
};

TdxCssInstalledFontList& CssInstalledFonts() {
  static TdxCssInstalledFontList list;
  return list;
}

// The model holds a double font size in 16 bits.
constexpr int32_t kCssMaxDoubleFontSize = 0xFFFF;

// Pixels are turned into points with this value. Properties without a unit converter fall back to
// the screen's own resolution.
float CssDpi(const TdxCssProperties& AProperties) {
  const TdxDocumentModelUnitConverter* converter = AProperties.UnitConverter();
  return converter ? converter->ScreenDpi() : GetScreenDpi();
}

float CssPointsToModelF(const TdxCssProperties& AProperties, float APoints) {
  const TdxDocumentModelUnitConverter* converter = AProperties.UnitConverter();
  // Without a converter a model unit is a twentieth of a point, so 12 points give 240. A result
  // that is infinite or not a number becomes 0 before it can reach the rounding or the document.
  const float result = converter ? converter->PointsToModelUnitsF(APoints) : APoints * 20.0f;
  return std::isfinite(result) ? result : 0.0f;
}

int32_t CssPointsToModel(const TdxCssProperties& AProperties, float APoints) {
  return HtmlCssValues::RoundToInt32(CssPointsToModelF(AProperties, APoints));
}

TdxLengthValueParser CssLength(const TdxCssProperties& AProperties, const String& AValue) {
  return TdxLengthValueParser(AValue, CssDpi(AProperties));
}

const String& CssFirst(const std::vector<String>& AValues) { return AValues.front(); }

// ---- fonts ----

bool CssApplyFontStyle(TdxCssProperties& AProperties, const String& AValue) {
  // The result tells whether the word was a font style at all. The font shorthand relies on false
  // to try the same word as the next kind of value, so an unknown word must not be reported as
  // accepted. "inherit" and "initial" are read as "normal".
  const String value = CssLower(AValue);
  if (value == u"inherit" || value == u"initial" || value == u"normal") {
    AProperties.CssCharacterProperties().SetFontItalic(false);
    return true;
  }
  if (value == u"italic" || value == u"oblique") {
    AProperties.CssCharacterProperties().SetFontItalic(true);
    return true;
  }
  return false;
}

bool CssApplyFontWeight(TdxCssProperties& AProperties, const String& AValue) {
  // A number is accepted as a weight whatever it is, but just the nine round hundreds change
  // anything: 100 to 500 switch bold off, 600 to 900 switch it on, and 450 leaves it as it was.
  // "lighter" and "bolder" below are not taken relative to an inherited weight; they mean plain
  // and bold.
  if (std::optional<int64_t> weight = HtmlTagValues::ReadInteger(AValue)) {
    if (*weight == 100 || *weight == 200 || *weight == 300 || *weight == 400 || *weight == 500)
      AProperties.CssCharacterProperties().SetFontBold(false);
    else if (*weight == 600 || *weight == 700 || *weight == 800 || *weight == 900)
      AProperties.CssCharacterProperties().SetFontBold(true);
    return true;
  }
  const String value = CssLower(AValue);
  if (value == u"initial" || value == u"inherit" || value == u"lighter" || value == u"normal") {
    AProperties.CssCharacterProperties().SetFontBold(false);
    return true;
  }
  if (value == u"bold" || value == u"bolder") {
    AProperties.CssCharacterProperties().SetFontBold(true);
    return true;
  }
  return false;
}

bool CssApplyFontVariant(const String& AValue) {
  // Nothing is stored for a variant. The function only recognises the word, so that the font
  // shorthand can step over "small-caps" instead of taking it for a weight or a size.
  const String value = CssLower(AValue);
  return value == u"normal" || value == u"small-caps" || value == u"initial" || value == u"inherit";
}

bool CssApplyFontSize(TdxCssProperties& AProperties, const String& AValue) {
  static const char16_t* const kSizeNames[] = {u"xx-small", u"x-small", u"small",   u"medium",
                                               u"large",    u"x-large", u"xx-large"};
  const String value = CssLower(AValue);
  // The position in the list gives the step on the HTML scale of 1 to 7: "xx-small" is step 1,
  // "medium" step 4 and "xx-large" step 7.
  for (int32_t i = 0; i < 7; ++i) {
    if (value == kSizeNames[i]) {
      AProperties.CssCharacterProperties().SetDoubleFontSize(TdxHtmlFontSize::GetDoubleFontSize(i + 1));
      return true;
    }
  }
  // Both step from the middle of a fresh scale, not from the inherited size.
  if (value == u"larger") {
    AProperties.CssCharacterProperties().SetDoubleFontSize(TdxHtmlFontSize::GetDoubleFontSize(4));
    return true;
  }
  if (value == u"smaller") {
    AProperties.CssCharacterProperties().SetDoubleFontSize(TdxHtmlFontSize::GetDoubleFontSize(2));
    return true;
  }
  if (value == u"inherit" || value == u"initial") return true;
  const TdxLengthValueParser length = CssLength(AProperties, AValue);
  if (!length.Success() || !length.IsDigit()) return false;
  // Zero and negative sizes count as read but leave the font size alone. Others are stored
  // doubled, so 10.5pt becomes 21. For a relative size PointsValue is a percentage: 1.5em arrives
  // as 150 and is stored as 300, which makes sense only together with the unit recorded here. The
  // lower bound of the clamp matters for tiny sizes, as 0.1pt doubles to 0.2 and would round to 0.
  if (length.PointsValue() > 0) {
    AProperties.RelativeProperties().SetUnitRelativeFontSize(length.RelativeUnit());
    const int32_t doubleSize = HtmlCssValues::RoundToInt32(2.0 * length.PointsValue());
    AProperties.CssCharacterProperties().SetDoubleFontSize(std::clamp(doubleSize, 1, kCssMaxDoubleFontSize));
  }
  return true;
}

void CssApplyLineHeight(TdxCssProperties& AProperties, const String& AValue) {
  if (AValue.empty()) return;
  const TdxLengthValueParser length = CssLength(AProperties, AValue);
  // Written as a negated comparison so that a value that is not a number is turned away along with
  // zero and negative ones.
  if (!length.IsDigit() || !(length.Value() > 0)) return;
  TdxParagraphFormattingBase& paragraph = AProperties.CssParagraphProperties();
  // Held to what the paragraph settings allow: 132 lines, or 1584 points.
  constexpr float maxPoints = TdxDocumentValueLimits::MaxLengthTwips / 20.0f;
  // The unit decides the kind of spacing. "1.5" and "150%" both become a multiple of 1.5 lines,
  // while "18pt" becomes a minimum height, so that larger text in the line is not cut off.
  if (length.Unit().empty()) {
    paragraph.SetMultipleLineSpacing(TdxDocumentValueLimits::LineSpacingMultiplier(length.Value()));
  } else if (length.Unit() == u"%") {
    paragraph.SetMultipleLineSpacing(TdxDocumentValueLimits::LineSpacingMultiplier(length.Value() / 100.0));
  } else {
    paragraph.SetLineSpacingType(TdxRichEditParagraphLineSpacing::AtLeast);
    float spacing;
    if (length.IsRelativeUnit()) {
      AProperties.RelativeProperties().SetUnitRelativeLineSpacing(length.RelativeUnit());
      // A relative height keeps its percentage, 120 for 1.2em, and the unit stored with it marks
      // it as such. An absolute height is capped while it is still in points, before the
      // conversion, because the limit is expressed in points.
      spacing = std::min(length.PointsValue(), maxPoints);
    } else {
      spacing = CssPointsToModelF(AProperties, std::min(length.PointsValue(), maxPoints));
    }
    if (std::isfinite(spacing) && spacing >= 0) paragraph.SetLineSpacing(spacing);
  }
}

void CssFontShorthand(TdxCssProperties& AProperties, const String& AText) {
  size_t position = 0;
  // Counts through style, variant, weight, size and family, which are accepted in that order with
  // the first three optional. For "italic bold 12pt/1.5 Times New Roman", "italic" is taken at 0;
  // "bold" is refused at 1 and taken at 2; "12pt/1.5" is taken at 3; the rest is the family. The
  // counter never goes back, so a word out of order is tried only as one of the later kinds.
  int32_t category = 0;
  while (position < AText.size() && category <= 4) {
    size_t end = AText.size();
    // Words end at a blank until the family is reached, which takes all the remaining text.
    // Splitting it as well would break names such as "Times New Roman" apart.
    if (category < 4) {
      end = AText.find(u' ', position);
      if (end == String::npos) end = AText.size();
    }
    const String part = AText.substr(position, end - position);
    position = end + 1;
    // A run of blanks gives empty parts; they are passed over without using up a category.
    if (part.empty()) continue;
    bool accepted = false;
    while (!accepted && category <= 4) {
      switch (category) {
        case 0:
          accepted = CssApplyFontStyle(AProperties, part);
          break;
        case 1:
          accepted = CssApplyFontVariant(part);
          break;
        case 2:
          accepted = CssApplyFontWeight(AProperties, part);
          break;
        case 3: {
          std::vector<String> pieces;
          size_t start = 0;
          while (start <= part.size()) {
            size_t slash = part.find(u'/', start);
            if (slash == String::npos) slash = part.size();
            // Empty pieces are dropped, so "12pt/" is a size without a line height, and a part
            // made of slashes alone leaves no pieces and ends the reading.
            if (slash > start) pieces.push_back(part.substr(start, slash - start));
            start = slash + 1;
          }
          if (pieces.empty()) return;
          // The line height is applied before the size has been checked. If the size then fails to
          // read, the shorthand stops, the family is not looked at, and whatever was applied up to
          // that point stays.
          if (pieces.size() >= 2) CssApplyLineHeight(AProperties, pieces[1]);
          accepted = CssApplyFontSize(AProperties, pieces[0]);
          if (!accepted) return;
          break;
        }
        default:
          HtmlCssValues::ReadFontFamily(part, AProperties.CssCharacterProperties());
          accepted = true;
          break;
      }
      if (!accepted) ++category;
    }
    ++category;
  }
}

// ---- borders ----

std::optional<TdxBorderLineStyle> CssBorderLineStyle(StringView AText) {
  // An empty result means that the word is not a style, which differs from "none": that one is a
  // style and gives Nil. Callers keep the border's present style when the result is empty.
  const String value = CssLower(AText);
  if (value == u"none") return TdxBorderLineStyle::Nil;
  if (value == u"dotted") return TdxBorderLineStyle::Dotted;
  if (value == u"dashed") return TdxBorderLineStyle::Dashed;
  if (value == u"double") return TdxBorderLineStyle::Double;
  if (value == u"inset") return TdxBorderLineStyle::Inset;
  if (value == u"outset") return TdxBorderLineStyle::Outset;
  if (value == u"solid") return TdxBorderLineStyle::Single;
  return std::nullopt;
}

// A pixel count or a length; relative lengths in fiftieths of a percent. Nil when it does not read.
TdxWidthUnitInfo CssPixelsToWidthUnit(const TdxCssProperties& AProperties, const String& AText) {
  String text = AText;
  // A bare whole number is taken as pixels, so "3" reads as "3px". Without the unit the length
  // parser would take it for points.
  if (HtmlTagValues::ReadInteger(text)) text += u"px";
  const TdxLengthValueParser length = CssLength(AProperties, text);
  if (length.Success() && length.IsDigit()) {
    if (length.IsRelativeUnit()) {
      // PointsValue holds whole percents here and each is worth 50 units: 10% gives 500 and 2em,
      // which is 200%, gives 10000. The product is formed in 64 bits because a large 32-bit
      // percentage times 50 would overflow before the clamp could hold it.
      const int64_t value = static_cast<int64_t>(HtmlCssValues::RoundToInt32(length.PointsValue())) * 50;
      return TdxWidthUnitInfo(TdxWidthUnitType::FiftiethsOfPercent,
                              static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX)));
    }
    return TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits,
                            std::max(0, CssPointsToModel(AProperties, length.PointsValue())));
  }
  return TdxWidthUnitInfo(TdxWidthUnitType::Nil, 0);
}

TdxWidthUnitInfo CssBorderWidth(const TdxCssProperties& AProperties, const String& AText) {
  // The three keywords stand for 2, 4 and 6 pixels and are compared as written, without folding
  // the case. Any other text goes on to be read as a number or a length.
  if (AText == u"thin") return CssPixelsToWidthUnit(AProperties, u"2px");
  if (AText == u"medium") return CssPixelsToWidthUnit(AProperties, u"4px");
  if (AText == u"thick") return CssPixelsToWidthUnit(AProperties, u"6px");
  return CssPixelsToWidthUnit(AProperties, AText);
}

void CssImportBorderColor(const String& AText, TdxHtmlBorderProperty& ABorder) {
  if (AText.empty()) return;
  // A result of 0 means that the text gave no colour, and the border keeps the one it has.
  // CssSideBorder depends on this, as it offers every part of its value here, including widths and
  // styles.
  const TdxAlphaColor color = ParseColorString(AText);
  if (color != 0) ABorder.SetColor(color);
}

void CssImportBorderWidth(const TdxCssProperties& AProperties, const String& AText,
                          TdxHtmlBorderProperty& ABorder) {
  const TdxWidthUnitInfo width = CssBorderWidth(AProperties, AText);
  // Nil means that the text was not a width. Returning here keeps words such as "solid" from
  // overwriting a width that an earlier part has set.
  if (width.Type() == TdxWidthUnitType::Nil) return;
  // No wider than a border line may be (12.75 points), as the other formats' readers hold it.
  const int32_t widest =
      CssPointsToModel(AProperties, static_cast<float>(TdxDocumentValueLimits::MaxBorderWidthTwips) / 20.0f);
  ABorder.SetWidth(std::min(width.Value(), widest));
}

void CssSideBorder(TdxCssProperties& AProperties, TdxHtmlBorderProperty& ABorder, const String& AValue) {
  if (AValue.empty()) return;
  String text = CssCollapseBlankPairs(AValue);
  const size_t rgb = text.find(u"rgb");
  // An rgb(...) colour may contain blanks, so it is read and cut out before the text is split.
  // From "1px solid rgb(1, 2, 3)" the colour goes first and "1px solid " is left for the loop. If
  // the closing bracket is missing, everything up to the end of the text counts as the colour.
  if (rgb != String::npos) {
    const size_t close = text.find(u')', rgb);
    const size_t end = close == String::npos ? text.size() : close + 1;
    CssImportBorderColor(text.substr(rgb, end - rgb), ABorder);
    text.erase(rgb, end - rgb);
    if (text.empty()) return;
  }
  for (const String& part : CssSplitAtBlanks(text, false)) {
    // Each part is offered as a width, a style and a colour in turn, and each reader leaves the
    // border alone when the part is not of its kind. That is why the parts may come in any order
    // and any of them may be absent.
    CssImportBorderWidth(AProperties, part, ABorder);
    if (std::optional<TdxBorderLineStyle> style = CssBorderLineStyle(part)) ABorder.SetLineStyle(*style);
    CssImportBorderColor(part, ABorder);
  }
}

// The CSS box rule: one to four values for top, right, bottom, left.
template <typename TApply>
void CssSpreadOverSides(TdxCssProperties& AProperties, const String& AValue, TApply AApply) {
  if (AValue.empty()) return;
  const std::vector<String> parts = CssSplitAtBlanks(CssCollapseBlankPairs(AValue), false);
  if (parts.empty() || parts.size() > 4) return;
  const size_t n = parts.size();
  const String& top = parts[0];
  // A missing side takes the value of the opposite one: with "1px 2px 3px" the left side gets 2px,
  // with "1px 2px" the bottom gets 1px, and with one value all four sides share it. More than four
  // parts are rejected as a whole above, so the borders are never set from part of such a value.
  const String& right = n >= 2 ? parts[1] : parts[0];
  const String& bottom = n >= 3 ? parts[2] : parts[0];
  const String& left = n == 4 ? parts[3] : right;
  TdxHtmlBordersProperties& borders = AProperties.BordersProperties();
  AApply(borders.TopBorder(), top, n);
  AApply(borders.RightBorder(), right, n);
  AApply(borders.BottomBorder(), bottom, n);
  AApply(borders.LeftBorder(), left, n);
}

// ---- margins and padding ----

struct TdxCssMarginLength {
  // In model units when Unit is empty; otherwise a percentage that belongs to the relative unit
  // named there, such as 150 with "em" for 1.5em.
  float Number;
  String Unit;
};

TdxCssMarginLength CssReadMargin(const TdxCssProperties& AProperties, const String& AValue,
                                 int32_t ACurrent) {
  // Starts from the present setting, so that a value that is empty or is not a number, such as
  // "auto", gives the caller back what it already had. "12pt" replaces the number with model
  // units, 240 when there is no converter, and leaves Unit empty.
  TdxCssMarginLength result{static_cast<float>(ACurrent), String()};
  if (AValue.empty()) return result;
  const TdxLengthValueParser length = CssLength(AProperties, AValue);
  if (!length.IsDigit()) return result;
  if (length.IsRelativeUnit()) {
    result.Number = length.PointsValue();
    result.Unit = length.RelativeUnit();
  } else {
    result.Number = CssPointsToModelF(AProperties, length.PointsValue());
  }
  return result;
}

void CssMarginTop(TdxCssProperties& AProperties, const String& AValue) {
  TdxParagraphFormattingBase& paragraph = AProperties.CssParagraphProperties();
  const TdxCssMarginLength margin = CssReadMargin(AProperties, AValue, paragraph.SpacingBefore());
  // The unit is written even when it is empty: an absolute margin has to clear the unit that an
  // earlier relative one left behind, or its number would be taken as a percentage. Spacing cannot
  // be negative, so a margin below zero ends as 0.
  AProperties.RelativeProperties().SetUnitRelativeSpacingBefore(margin.Unit);
  paragraph.SetSpacingBefore(std::max(0, HtmlCssValues::RoundToInt32(margin.Number)));
}

void CssMarginBottom(TdxCssProperties& AProperties, const String& AValue) {
  TdxParagraphFormattingBase& paragraph = AProperties.CssParagraphProperties();
  const TdxCssMarginLength margin = CssReadMargin(AProperties, AValue, paragraph.SpacingAfter());
  AProperties.RelativeProperties().SetUnitRelativeSpacingAfter(margin.Unit);
  paragraph.SetSpacingAfter(std::max(0, HtmlCssValues::RoundToInt32(margin.Number)));
}

void CssMarginLeft(TdxCssProperties& AProperties, const String& AValue) {
  TdxParagraphFormattingBase& paragraph = AProperties.CssParagraphProperties();
  const TdxCssMarginLength margin = CssReadMargin(AProperties, AValue, paragraph.LeftIndent());
  AProperties.RelativeProperties().SetUnitRelativeLeftIndent(margin.Unit);
  const int32_t indent = HtmlCssValues::RoundToInt32(margin.Number);
  // Unlike the spacing above and below, an indent may be negative and is not held at 0. The table
  // gets the same indent, because the properties do not tell whether they will be applied to a
  // paragraph or to a table.
  paragraph.SetLeftIndent(indent);
  AProperties.TableProperties().SetIndent(TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, indent));
}

void CssMarginRight(TdxCssProperties& AProperties, const String& AValue) {
  TdxParagraphFormattingBase& paragraph = AProperties.CssParagraphProperties();
  const TdxCssMarginLength margin = CssReadMargin(AProperties, AValue, paragraph.RightIndent());
  AProperties.RelativeProperties().SetUnitRelativeRightIndent(margin.Unit);
  paragraph.SetRightIndent(HtmlCssValues::RoundToInt32(margin.Number));
}

void CssPadding(TdxCssProperties& AProperties, const String& AValue,
                TdxMarginUnitBase* (TdxCellMargins::*ASide)() const) {
  if (AValue.empty()) return;
  const TdxLengthValueParser length = CssLength(AProperties, AValue);
  // Negative and relative paddings are ignored, and the cell keeps the margin it has. Zero is
  // accepted and sets an explicit margin of 0.
  if (!length.IsDigit() || length.Value() < 0 || length.IsRelativeUnit()) return;
  // ASide is a pointer to the getter of one side, which lets the four padding handlers share this
  // function. The type is set along with the value, as the side may have held a different type
  // before.
  TdxMarginUnitBase* side = (AProperties.CellProperties().CellMargins()->*ASide)();
  side->SetType(TdxWidthUnitType::ModelUnits);
  side->SetValue(std::max(0, CssPointsToModel(AProperties, length.PointsValue())));
}

using TdxCssSideHandler = void (*)(TdxCssProperties&, const String&);

// Bottom, top, left, right: the order in which the sides are applied.
void CssBoxShorthand(TdxCssProperties& AProperties, const String& AValue, TdxCssSideHandler ATop,
                     TdxCssSideHandler ARight, TdxCssSideHandler ABottom, TdxCssSideHandler ALeft) {
  // Empty parts are dropped, so extra blanks do not count towards the limit of four values. The
  // sides are then filled by the box rule and handed to the same functions that serve the single
  // properties: for "0 auto", top and bottom become 0 while left and right receive "auto", which
  // is no length and leaves the indents as they are.
  const std::vector<String> parts = CssSplitAtBlanks(AValue, true);
  if (parts.empty() || parts.size() > 4) return;
  const size_t n = parts.size();
  const String& top = parts[0];
  const String& right = n >= 2 ? parts[1] : parts[0];
  const String& bottom = n >= 3 ? parts[2] : parts[0];
  const String& left = n == 4 ? parts[3] : right;
  ABottom(AProperties, bottom);
  ATop(AProperties, top);
  ALeft(AProperties, left);
  ARight(AProperties, right);
}

void CssPaddingTop(TdxCssProperties& AProperties, const String& AValue) {
  CssPadding(AProperties, AValue, &TdxCellMargins::Top);
}
void CssPaddingRight(TdxCssProperties& AProperties, const String& AValue) {
  CssPadding(AProperties, AValue, &TdxCellMargins::Right);
}
void CssPaddingBottom(TdxCssProperties& AProperties, const String& AValue) {
  CssPadding(AProperties, AValue, &TdxCellMargins::Bottom);
}
void CssPaddingLeft(TdxCssProperties& AProperties, const String& AValue) {
  CssPadding(AProperties, AValue, &TdxCellMargins::Left);
}

// ---- sizes ----

void CssWidth(TdxCssProperties& AProperties, const String& AValue) {
  String text = AValue;
  // Cuts off a trailing "!important" before the length is read. The search runs from the end of
  // the text, so the last mark counts.
  const size_t mark = text.rfind(u'!');
  if (mark != String::npos) text.resize(mark);
  const TdxLengthValueParser length = CssLength(AProperties, text);
  if (!length.IsDigit() || !(length.Value() > 0)) return;
  if (length.IsRelativeUnit()) {
    // A relative width is stored as written, 50 for 50% and 2 for 2em, and not as the percentage
    // that PointsValue would give. It therefore goes with Unit() and not with the scaled number.
    AProperties.RelativeProperties().RelativeWidth = length.Value();
    AProperties.RelativeProperties().SetUnitRelativeWidth(length.Unit());
    return;
  }
  const int32_t width = std::max(0, CssPointsToModel(AProperties, length.PointsValue()));
  // The handler does not know what element the declaration belongs to, so the cell, the table and
  // the picture all receive the width.
  TdxPreferredWidth* preferred = AProperties.CellProperties().PreferredWidth();
  preferred->SetType(TdxWidthUnitType::ModelUnits);
  preferred->SetValue(width);
  AProperties.TableProperties().SetWidth(TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, width));
  AProperties.ImageProperties().SetWidth(TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, width));
}

void CssHeight(TdxCssProperties& AProperties, const String& AValue) {
  const TdxLengthValueParser length = CssLength(AProperties, AValue);
  // Zero passes here, unlike in CssWidth. The row takes the height as a minimum, so its content
  // can still make it taller, while the picture gets it as a plain size.
  if (!length.IsDigit() || length.Value() < 0) return;
  if (length.IsRelativeUnit()) {
    AProperties.RelativeProperties().RelativeHeight = length.Value();
    AProperties.RelativeProperties().SetUnitRelativeHeight(length.Unit());
    return;
  }
  const int32_t height = std::max(0, CssPointsToModel(AProperties, length.PointsValue()));
  AProperties.RowProperties().SetHeight(TdxHeightUnitInfo(height, TdxHeightUnitType::Minimum));
  AProperties.ImageProperties().SetHeight(TdxWidthUnitInfo(TdxWidthUnitType::ModelUnits, height));
}

void CssTextIndent(TdxCssProperties& AProperties, const String& AValue) {
  const TdxLengthValueParser length = CssLength(AProperties, AValue);
  if (!length.IsDigit()) return;
  TdxParagraphFormattingBase& paragraph = AProperties.CssParagraphProperties();
  // The model keeps the direction and the size of the indent apart: -18pt becomes a hanging indent
  // of 18 points, and the sign is removed before the amount is stored. A relative indent keeps its
  // percentage, 200 for 2em, together with its unit.
  paragraph.SetFirstLineIndentType(length.Value() >= 0 ? TdxRichEditParagraphFirstLineIndent::Indented
                                                       : TdxRichEditParagraphFirstLineIndent::Hanging);
  const float magnitude = std::fabs(length.PointsValue());
  if (length.IsRelativeUnit()) {
    AProperties.RelativeProperties().SetUnitRelativeFirstLineIndent(length.RelativeUnit());
    paragraph.SetFirstLineIndent(std::max(0, HtmlCssValues::RoundToInt32(magnitude)));
  } else {
    paragraph.SetFirstLineIndent(std::max(0, CssPointsToModel(AProperties, magnitude)));
  }
}

// ---- lists ----

void CssListStyleType(TdxCssProperties& AProperties, const String& AValue) {
  struct TdxCssListFormat {
    const char16_t* Name;
    TdxRichEditNumberingFormat Format;
    const char16_t* BulletFont;
  };
  // Names are in upper case because the value is upper-cased before the comparison. The three
  // bullet kinds share one format and differ by the font that is set with them; a null font leaves
  // the level's bullet font untouched. A name that is not listed changes nothing.
  static const TdxCssListFormat kFormats[] = {
      {u"DISC", TdxRichEditNumberingFormat::Bullet, u"Symbol"},
      {u"CIRCLE", TdxRichEditNumberingFormat::Bullet, u"Courier New"},
      {u"SQUARE", TdxRichEditNumberingFormat::Bullet, u"Wingdings"},
      {u"DECIMAL", TdxRichEditNumberingFormat::Decimal, nullptr},
      {u"DECIMAL-LEADING-ZERO", TdxRichEditNumberingFormat::DecimalZero, nullptr},
      {u"UPPER-LATIN", TdxRichEditNumberingFormat::UpperLetter, nullptr},
      {u"UPPER-ALPHA", TdxRichEditNumberingFormat::UpperLetter, nullptr},
      {u"LOWER-LATIN", TdxRichEditNumberingFormat::LowerLetter, nullptr},
      {u"LOWER-ALPHA", TdxRichEditNumberingFormat::LowerLetter, nullptr},
      {u"UPPER-ROMAN", TdxRichEditNumberingFormat::UpperRoman, nullptr},
      {u"LOWER-ROMAN", TdxRichEditNumberingFormat::LowerRoman, nullptr},
      {u"HEBREW", TdxRichEditNumberingFormat::Hebrew1, nullptr},
      {u"HIRAGANA", TdxRichEditNumberingFormat::AIUEOHiragana, nullptr},
      {u"KATAKANA", TdxRichEditNumberingFormat::AIUEOFullWidthHiragana, nullptr},
      {u"HIRAGANA-IROHA", TdxRichEditNumberingFormat::Iroha, nullptr},
      {u"KATAKANA-IROHA", TdxRichEditNumberingFormat::IrohaFullWidth, nullptr},
  };
  const String value = CssUpper(AValue);
  for (const TdxCssListFormat& entry : kFormats) {
    if (value != entry.Name) continue;
    AProperties.ListLevelProperties().SetFormat(entry.Format);
    if (entry.BulletFont) AProperties.ListLevelProperties().SetBulletFontName(entry.BulletFont);
    return;
  }
}

// ---- the table ----

using TdxCssFirstValueHandler = void (*)(TdxCssProperties&, const String&);

// Most properties read only their first value; a handler never sees an empty array.
TdxCssPropertiesTranslateHandler CssOnFirst(TdxCssFirstValueHandler AHandler) {
  // The lambda holds a copy of the function pointer and nothing else, so the entry stays valid for
  // as long as the table does.
  return [AHandler](TdxCssProperties& AProperties, const std::vector<String>& AValues) {
    if (!AValues.empty()) AHandler(AProperties, CssFirst(AValues));
  };
}

// Exactly one value, or nothing happens.
TdxCssPropertiesTranslateHandler CssOnSingle(TdxCssFirstValueHandler AHandler) {
  return [AHandler](TdxCssProperties& AProperties, const std::vector<String>& AValues) {
    if (AValues.size() == 1) AHandler(AProperties, AValues[0]);
  };
}

void CssIgnore(TdxCssProperties&, const std::vector<String>&) {}

void CssBackground(TdxCssProperties& AProperties, const String& AValue) {
  // The shorthand may mix a colour with an image, a position or a repeat mode. Parts that give no
  // colour are skipped, and if there are several colours the last one stays. Besides the text,
  // cell and table colours, the paragraph's background is set as well, which CssBackgroundColor
  // does not do.
  for (const String& part : CssSplitAtBlanks(AValue, true)) {
    const TdxAlphaColor color = HtmlCssValues::GetCssColor(part);
    if (color == 0) continue;
    AProperties.CssCharacterProperties().SetBackColor(color);
    AProperties.CssParagraphProperties().SetBackColor(color);
    AProperties.CellProperties().SetBackgroundColor(color);
    AProperties.TableProperties().SetBackgroundColor(color);
  }
}

void CssBackgroundColor(TdxCssProperties& AProperties, const String& AValue) {
  const TdxAlphaColor color = HtmlCssValues::GetCssColor(AValue);
  AProperties.CssCharacterProperties().SetBackColor(color);
  AProperties.CellProperties().SetBackgroundColor(color);
  AProperties.TableProperties().SetBackgroundColor(color);
}

void CssBorderAll(TdxCssProperties& AProperties, const String& AValue) {
  TdxHtmlBordersProperties& borders = AProperties.BordersProperties();
  // Only the top border is read from the text; the other three are copies of it. Anything that the
  // value leaves out, such as the width in "solid red", therefore comes from the top border as it
  // stood before, for all four sides.
  CssSideBorder(AProperties, borders.TopBorder(), AValue);
  borders.LeftBorder().CopyFrom(borders.TopBorder());
  borders.RightBorder().CopyFrom(borders.TopBorder());
  borders.BottomBorder().CopyFrom(borders.TopBorder());
}

// Also serves the colour, style and width properties of this side. That works because
// CssSideBorder tells the kind of each part from its content, not from the property's name. The
// handlers for the other three sides are used in the same way.
void CssBorderTop(TdxCssProperties& AProperties, const String& AValue) {
  CssSideBorder(AProperties, AProperties.BordersProperties().TopBorder(), AValue);
}
void CssBorderRight(TdxCssProperties& AProperties, const String& AValue) {
  CssSideBorder(AProperties, AProperties.BordersProperties().RightBorder(), AValue);
}
void CssBorderBottom(TdxCssProperties& AProperties, const String& AValue) {
  CssSideBorder(AProperties, AProperties.BordersProperties().BottomBorder(), AValue);
}
void CssBorderLeft(TdxCssProperties& AProperties, const String& AValue) {
  CssSideBorder(AProperties, AProperties.BordersProperties().LeftBorder(), AValue);
}

void CssBorderStyles(TdxCssProperties& AProperties, const String& AValue) {
  CssSpreadOverSides(AProperties, AValue, [](TdxHtmlBorderProperty& ABorder, const String& APart, size_t) {
    if (std::optional<TdxBorderLineStyle> style = CssBorderLineStyle(APart)) ABorder.SetLineStyle(*style);
  });
}

void CssBorderColors(TdxCssProperties& AProperties, const String& AValue) {
  CssSpreadOverSides(AProperties, AValue,
                     [&AValue](TdxHtmlBorderProperty& ABorder, const String& APart, size_t ACount) {
                       // One part is the whole text, so that a colour with blanks inside still reads.
                       const TdxAlphaColor color = ParseColorString(ACount == 1 ? AValue : APart);
                       if (color != 0) ABorder.SetColor(color);
                     });
}

void CssBorderWidths(TdxCssProperties& AProperties, const String& AValue) {
  CssSpreadOverSides(AProperties, AValue,
                     [&AProperties](TdxHtmlBorderProperty& ABorder, const String& APart, size_t) {
                       CssImportBorderWidth(AProperties, APart, ABorder);
                     });
}

void CssBorderCollapse(TdxCssProperties& AProperties, const String& AValue) {
  const String value = CssLower(AValue);
  if (value == u"collapse")
    AProperties.TableProperties().SetBorderCollapse(TdxBorderCollapse::Collapse);
  else if (value == u"separate")
    AProperties.TableProperties().SetBorderCollapse(TdxBorderCollapse::Separate);
}

void CssColor(TdxCssProperties& AProperties, const String& AValue) {
  AProperties.CssCharacterProperties().SetForeColor(HtmlCssValues::GetCssColor(AValue));
}

void CssDisplay(TdxCssProperties& AProperties, const String& AValue) {
  if (CssLower(AValue) == u"none") AProperties.CssCharacterProperties().SetHidden(true);
}

void CssFloat(TdxCssProperties& AProperties, const String& AValue) {
  const String value = CssLower(AValue);
  if (value == u"left")
    AProperties.TableProperties().SetTableAlignment(TdxRichEditTableRowAlignment::Left);
  else if (value == u"right")
    AProperties.TableProperties().SetTableAlignment(TdxRichEditTableRowAlignment::Right);
  else if (value == u"center")
    AProperties.TableProperties().SetTableAlignment(TdxRichEditTableRowAlignment::Center);
  else if (value == u"justify")
    AProperties.TableProperties().SetTableAlignment(TdxRichEditTableRowAlignment::Distribute);
  // The picture's float reads only the lower-case keywords.
  if (AValue == u"left")
    AProperties.ImageProperties().SetCssFloat(TdxHtmlCssFloat::Left);
  else if (AValue == u"right")
    AProperties.ImageProperties().SetCssFloat(TdxHtmlCssFloat::Right);
  else if (AValue == u"none")
    AProperties.ImageProperties().SetCssFloat(TdxHtmlCssFloat::None);
}

void CssFontFamily(TdxCssProperties& AProperties, const std::vector<String>& AValues) {
  // Tries the names in the order given and stops at the first one that can be used. ReadFontFamily
  // sets the font name even when it returns false, so if none of the names is installed the last
  // one stays in the properties. A generic family such as "serif" always ends the search.
  for (const String& family : AValues)
    if (HtmlCssValues::ReadFontFamily(family, AProperties.CssCharacterProperties())) return;
}

void CssFontStyleHandler(TdxCssProperties& AProperties, const String& AValue) {
  CssApplyFontStyle(AProperties, AValue);
}
void CssFontWeightHandler(TdxCssProperties& AProperties, const String& AValue) {
  CssApplyFontWeight(AProperties, AValue);
}
void CssFontSizeHandler(TdxCssProperties& AProperties, const String& AValue) {
  CssApplyFontSize(AProperties, AValue);
}

void CssMargin(TdxCssProperties& AProperties, const String& AValue) {
  CssBoxShorthand(AProperties, AValue, CssMarginTop, CssMarginRight, CssMarginBottom, CssMarginLeft);
}
void CssPaddingAll(TdxCssProperties& AProperties, const String& AValue) {
  CssBoxShorthand(AProperties, AValue, CssPaddingTop, CssPaddingRight, CssPaddingBottom, CssPaddingLeft);
}

void CssMarginTopAlt(TdxCssProperties& AProperties, const String& AValue) {
  if (AValue == u"auto") AProperties.CssParagraphProperties().SetBeforeAutoSpacing(true);
}
void CssMarginBottomAlt(TdxCssProperties& AProperties, const String& AValue) {
  if (AValue == u"auto") AProperties.CssParagraphProperties().SetAfterAutoSpacing(true);
}

void CssPagination(TdxCssProperties& AProperties, const std::vector<String>& AValues) {
  for (const String& value : AValues)
    if (value == u"lines-together") AProperties.CssParagraphProperties().SetKeepLinesTogether(true);
}

void CssSpaceRun(TdxCssProperties& AProperties, const std::vector<String>& AValues) {
  // The property counts even without a value, which is then kept as "yes".
  AProperties.RawProperties()[u"mso-spacerun"] = AValues.empty() ? String(u"yes") : AValues[0];
}

// Kept as written for the blocks that place themselves: the division tag reads them back.
void CssPlacement(TdxCssProperties& AProperties, const char16_t* AName, const String& AValue) {
  // "Absolute !important" is stored as "absolute": the mark is cut off first, then the case is
  // folded, and the blank left before the mark is trimmed last. A later declaration of the same
  // property replaces the stored text.
  String value = AValue;
  const size_t mark = value.rfind(u'!');
  if (mark != String::npos) value.resize(mark);
  AProperties.RawProperties()[AName] = platform::Trim(CssLower(value));
}
void CssPosition(TdxCssProperties& AProperties, const String& AValue) {
  CssPlacement(AProperties, u"position", AValue);
}
void CssLeft(TdxCssProperties& AProperties, const String& AValue) {
  CssPlacement(AProperties, u"left", AValue);
}
void CssTop(TdxCssProperties& AProperties, const String& AValue) {
  CssPlacement(AProperties, u"top", AValue);
}

void CssPageBreakAfter(TdxCssProperties& AProperties, const String& AValue) {
  if (AValue == u"avoid") AProperties.CssParagraphProperties().SetKeepWithNext(true);
  // The break belongs to the element, not to its paragraphs: the tag reads it back when it
  // closes. "auto" or "avoid" written later take an earlier break back.
  const String value = platform::text::LowerCase(platform::Trim(AValue));
  // Four ways of asking for a new page are stored as the one word "always", so that a reader of
  // the raw property has a single case to test. "auto" and "avoid" overwrite the entry instead of
  // removing it, and any other word leaves it as it is.
  if (value == u"always" || value == u"page" || value == u"left" || value == u"right")
    AProperties.RawProperties()[u"page-break-after"] = u"always";
  else if (value == u"auto" || value == u"avoid")
    AProperties.RawProperties()[u"page-break-after"] = u"auto";
}
void CssPageBreakBefore(TdxCssProperties& AProperties, const String& AValue) {
  // "page", "left" and "right" (and "break-before: page") start a page as "always" does.
  const String value = platform::text::LowerCase(AValue);
  if (value == u"always" || value == u"page" || value == u"left" || value == u"right")
    AProperties.CssParagraphProperties().SetPageBreakBefore(true);
}
void CssPageBreakInside(TdxCssProperties& AProperties, const String& AValue) {
  if (AValue == u"avoid") AProperties.CssParagraphProperties().SetKeepLinesTogether(true);
}

void CssTextAlign(TdxCssProperties& AProperties, const String& AValue) {
  // Words other than the four below leave the alignment as it was.
  const String value = CssUpper(AValue);
  TdxParagraphFormattingBase& paragraph = AProperties.CssParagraphProperties();
  if (value == u"LEFT")
    paragraph.SetAlignment(TdxRichEditParagraphAlignment::Left);
  else if (value == u"RIGHT")
    paragraph.SetAlignment(TdxRichEditParagraphAlignment::Right);
  else if (value == u"CENTER")
    paragraph.SetAlignment(TdxRichEditParagraphAlignment::Center);
  else if (value == u"JUSTIFY")
    paragraph.SetAlignment(TdxRichEditParagraphAlignment::Justify);
}

void CssTextDecoration(TdxCssProperties& AProperties, const String& AValue) {
  TdxCharacterFormattingBase& character = AProperties.CssCharacterProperties();
  // The words add up and are applied from left to right. "underline line-through" sets both lines;
  // "none" clears both, so "none underline" ends with the underline set and "underline none" with
  // neither.
  for (const String& part : CssSplitAtBlanks(AValue, true)) {
    const String value = CssUpper(part);
    if (value == u"LINE-THROUGH") {
      character.SetFontStrikeoutType(TdxRichEditStrikeoutType::Single);
    } else if (value == u"UNDERLINE") {
      character.SetFontUnderlineType(TdxRichEditUnderlineType::Single);
    } else if (value == u"NONE") {
      character.SetFontUnderlineType(TdxRichEditUnderlineType::None);
      character.SetFontStrikeoutType(TdxRichEditStrikeoutType::None);
    }
  }
}

void CssTextTransform(TdxCssProperties& AProperties, const String& AValue) {
  if (CssLower(AValue) == u"uppercase") AProperties.CssCharacterProperties().SetAllCaps(true);
}

void CssVerticalAlign(TdxCssProperties& AProperties, const String& AValue) {
  const String value = CssLower(AValue);
  // Top is the answer for everything except "middle" and "bottom", including "baseline" and words
  // that are not known, so this property always changes the alignment. Cell and row both get it.
  TdxVerticalAlignment alignment = TdxVerticalAlignment::Top;
  if (value == u"middle")
    alignment = TdxVerticalAlignment::Center;
  else if (value == u"bottom")
    alignment = TdxVerticalAlignment::Bottom;
  AProperties.CellProperties().SetVerticalAlignment(alignment);
  AProperties.RowProperties().SetVerticalAlignment(alignment);
}

void CssWhiteSpace(TdxCssProperties& AProperties, const String& AValue) {
  if (AValue == u"nowrap")
    AProperties.CellProperties().SetNoWrap(true);
  else if (AValue == u"normal")
    AProperties.CellProperties().SetNoWrap(false);
}

void CssLineHeightHandler(TdxCssProperties& AProperties, const String& AValue) {
  CssApplyLineHeight(AProperties, AValue);
}

void CssFontHandler(TdxCssProperties& AProperties, const String& AValue) {
  CssFontShorthand(AProperties, AValue);
}

const TdxCssKeywordTranslatorTable& CssSharedKeywordTable() {
  // Built on the first call, and the language guarantees that this happens once even if several
  // threads arrive together. From then on it is handed out as const and shared by the parsers that
  // use it.
  static const std::unique_ptr<TdxCssKeywordTranslatorTable> table = TdxCssParser::CreateCssKeywordTable();
  return *table;
}

}  // namespace

// ---- TdxLengthValueParser ----

TdxLengthValueParser::TdxLengthValueParser(const String& ALengthValue, float ADpi)
    : FLengthValue(ALengthValue), FDpi(ADpi) {
  // Parsing runs in the body because it needs the text and the resolution, which the initialisers
  // have to set first.
  FSuccess = Parse();
}

TdxLengthValueParser::TdxLengthValueParser(const String& ALengthValue)
    : TdxLengthValueParser(ALengthValue, GetScreenDpi()) {}

// The position in kNames is turned straight into the enumerator: "PX" is at index 4 and gives the
// value 5. The names must therefore stay in the order of the enumerators that follow None;
// inserting one in just one of the two places would shift every later unit.
TdxLengthValueParser::TUnit TdxLengthValueParser::GetUnitType(StringView AValue) {
  static const char16_t* const kNames[] = {u"EM", u"EX", u"PT", u"PC", u"PX", u"IN", u"CM", u"MM"};
  const String value = CssUpper(platform::Trim(AValue));
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (value == kNames[i]) return static_cast<TUnit>(i + 1);
  return TUnit::None;
}

bool TdxLengthValueParser::Parse() {
  if (FLengthValue.empty()) return false;
  StringToValueInfo(FLengthValue, FValueInfo);
  if (FValueInfo == EmptyValueInfo()) return false;
  // Text that is not a number still counts as parsed, but no points are worked out for it. This is
  // why the handlers test IsDigit() before they use a value and do not rely on Success() alone.
  if (!FValueInfo.FIsValidNumber) return true;
  FPointsValue = ConvertToPoints(FValueInfo.FValue, FValueInfo.FUnit);
  // A huge number can overflow to infinity when it is scaled. It is turned into 0 here so that the
  // callers get a finite length.
  if (!std::isfinite(FPointsValue)) FPointsValue = 0;
  // Has to follow ConvertToPoints, which is what fills in FRelativeUnit.
  FIsRelativeUnit = TdxRelativeProperties::IsRelative(FRelativeUnit);
  return true;
}

// Returns points for absolute units and a percentage for relative ones, and as a side effect
// records which relative unit it was: 1.5em gives 150 with "em", 50% gives 50 with "%". An ex
// counts as half an em, so 2ex gives 100.
float TdxLengthValueParser::ConvertToPoints(float AValue, const String& AUnit) {
  const String unit = CssUpper(AUnit);
  if (CssEndsWith(unit, u"%")) {
    FRelativeUnit = u"%";
    return AValue;
  }
  // With no unit, or a single character other than "%", the number is taken as points as it
  // stands.
  if (unit.size() < 2) return AValue;
  // Tested ahead of the switch, which looks at two letters only and would see "RE", an unknown
  // unit.
  if (unit.compare(0, 3, u"REM") == 0) {
    FRelativeUnit = u"rem";
    return AValue * 100;
  }
  // Only the first two letters are compared, so text after the unit does not prevent it from being
  // recognised.
  switch (GetUnitType(StringView(unit).substr(0, 2))) {
    case TUnit::EM:
      FRelativeUnit = u"em";
      return AValue * 100;
    case TUnit::EX:
      FRelativeUnit = u"ex";
      return AValue * 100 / 2;
    case TUnit::PT:
      return AValue;
    case TUnit::PC:
      return AValue * 12;
    case TUnit::PX:
      // At 96 dots per inch 16px is 16 * 72 / 96 = 12 points. A resolution of 0 gives 0 instead of
      // a division by zero.
      return FDpi == 0 ? 0.0f : AValue * 72 / FDpi;
    case TUnit::IN:
      return AValue * 72;
    case TUnit::CM:
      // From centimetres to millimetres, then to inches at 25.4 each, then to points: 2.54cm gives
      // 72.
      return AValue * 10 * 72 / 25.4f;
    case TUnit::MM:
      return AValue * 72 / 25.4f;
    case TUnit::None:
      break;
  }
  // An unknown unit is not an error; its number is taken as points.
  return AValue;
}

// ---- values ----

namespace HtmlCssValues {

TdxAlphaColor GetCssColor(StringView AText) {
  // Names are looked up first and in any letter case. Everything else is passed on in its original
  // spelling to the general colour reader.
  const std::unordered_map<String, TdxAlphaColor>& table = CssColorTable();
  const auto found = table.find(CssLower(AText));
  if (found != table.end()) return found->second;
  return ParseColorString(AText);
}

int32_t CssColorNameCount() { return static_cast<int32_t>(CssColorTable().size()); }

// Sets the font name in every case and returns whether that font can be used. CssFontFamily needs
// the result to decide whether to try the next name, while the font shorthand ignores it and
// accepts the name as it is.
bool ReadFontFamily(StringView AFamily, TdxCharacterFormattingBase& ACharacterProperties) {
  size_t start = 0;
  size_t end = AFamily.size();
  // Blanks and both kinds of quotes are removed from the two ends, in any mixture, so a quoted
  // 'Times New Roman' gives the bare name. Those inside the name stay.
  const auto isTrimmed = [](Char ch) { return ch == u' ' || ch == u'\'' || ch == u'"'; };
  while (start < end && isTrimmed(AFamily[start])) ++start;
  while (end > start && isTrimmed(AFamily[end - 1])) --end;
  String name(AFamily.substr(start, end - start));
  const String lower = CssLower(name);
  static const std::pair<const char16_t*, const char16_t*> kGenericFamilies[] = {
      {u"serif", u"Times New Roman"},
      {u"sans-serif", u"Arial"},
      {u"cursive", u"Comic Sans MS"},
      {u"fantasy", u"Algerian"},
      {u"monospace", u"Courier New"}};
  for (const auto& [generic, fallback] : kGenericFamilies) {
    if (lower != generic) continue;
    // A generic family always has a face: the one the font configuration maps it to.
    String face = platform::MatchFontFamily(lower);
    // The fallback name is used only when the font configuration gives no face for the generic
    // family. Either way the result is true, without asking whether that face is installed.
    ACharacterProperties.SetFontName(face.empty() ? String(fallback) : face);
    return true;
  }
  ACharacterProperties.SetFontName(name);
  return TdxHtmlInstalledFonts::Contains(name);
}

}  // namespace HtmlCssValues

void TdxHtmlInstalledFonts::SetFontNames(const std::vector<String>& ANames) {
  // The set is prepared before the lock is taken, so other threads wait only while it is moved in.
  // Giving an empty list is not the same as clearing it: Filled becomes true and from then on no
  // font counts as installed.
  std::unordered_set<String> names;
  for (const String& name : ANames) names.insert(CssUpper(name));
  TdxCssInstalledFontList& list = CssInstalledFonts();
  std::lock_guard<std::mutex> guard(list.Lock);
  list.UpperNames = std::move(names);
  list.Filled = true;
}

void TdxHtmlInstalledFonts::ClearFontNames() {
  TdxCssInstalledFontList& list = CssInstalledFonts();
  std::lock_guard<std::mutex> guard(list.Lock);
  list.UpperNames.clear();
  // Makes Contains ask the font configuration again.
  list.Filled = false;
}

bool TdxHtmlInstalledFonts::Contains(StringView AName) {
  const String name = CssUpper(AName);
  TdxCssInstalledFontList& list = CssInstalledFonts();
  {
    std::lock_guard<std::mutex> guard(list.Lock);
    // A given list is the whole answer, and the system is not asked about names missing from it.
    // The lock is released at the end of this block, so the query to the platform below does not
    // hold up other threads.
    if (list.Filled) return list.UpperNames.count(name) != 0;
  }
  return platform::IsFontFamilyAvailable(String(AName));
}

// ---- the parser ----

std::unique_ptr<TdxCssKeywordTranslatorTable> TdxCssParser::CreateCssKeywordTable() {
  auto table = std::make_unique<TdxCssKeywordTranslatorTable>();
  // Keys go in upper case, so whoever looks a property up has to fold its name in the same way.
  const auto add = [&table](const char16_t* AName, TdxCssPropertiesTranslateHandler AHandler) {
    table->Add(CssUpper(AName), std::move(AHandler));
  };
  add(u"font-size", CssOnFirst(CssFontSizeHandler));
  add(u"background", CssOnFirst(CssBackground));
  add(u"background-color", CssOnFirst(CssBackgroundColor));
  add(u"border", CssOnFirst(CssBorderAll));
  for (const char16_t* name : {u"border-top", u"border-top-color", u"border-top-style", u"border-top-width"})
    add(name, CssOnFirst(CssBorderTop));
  for (const char16_t* name :
       {u"border-right", u"border-right-color", u"border-right-style", u"border-right-width"})
    add(name, CssOnFirst(CssBorderRight));
  for (const char16_t* name :
       {u"border-bottom", u"border-bottom-color", u"border-bottom-style", u"border-bottom-width"})
    add(name, CssOnFirst(CssBorderBottom));
  for (const char16_t* name :
       {u"border-left", u"border-left-color", u"border-left-style", u"border-left-width"})
    add(name, CssOnFirst(CssBorderLeft));
  add(u"border-style", CssOnFirst(CssBorderStyles));
  add(u"border-color", CssOnFirst(CssBorderColors));
  add(u"border-width", CssOnFirst(CssBorderWidths));
  add(u"border-collapse", CssOnFirst(CssBorderCollapse));
  add(u"color", CssOnFirst(CssColor));
  add(u"display", CssOnFirst(CssDisplay));
  add(u"float", CssOnFirst(CssFloat));
  add(u"font", CssOnFirst(CssFontHandler));
  // Registered without CssOnFirst because it needs the whole list of values to fall back from one
  // font to the next. The same holds for the other handlers here that take a vector.
  add(u"font-family", CssFontFamily);
  add(u"font-style", CssOnFirst(CssFontStyleHandler));
  add(u"font-variant", CssIgnore);
  add(u"font-weight", CssOnFirst(CssFontWeightHandler));
  add(u"height", CssOnFirst(CssHeight));
  add(u"line-height", CssOnFirst(CssLineHeightHandler));
  add(u"list-style-type", CssOnFirst(CssListStyleType));
  add(u"margin", CssOnFirst(CssMargin));
  add(u"margin-top", CssOnFirst(CssMarginTop));
  add(u"margin-bottom", CssOnFirst(CssMarginBottom));
  add(u"margin-left", CssOnFirst(CssMarginLeft));
  add(u"margin-right", CssOnFirst(CssMarginRight));
  add(u"mso-margin-top-alt", CssOnFirst(CssMarginTopAlt));
  add(u"mso-margin-bottom-alt", CssOnFirst(CssMarginBottomAlt));
  add(u"mso-pagination", CssPagination);
  add(u"mso-spacerun", CssSpaceRun);
  add(u"padding", CssOnFirst(CssPaddingAll));
  add(u"padding-top", CssOnFirst(CssPaddingTop));
  add(u"padding-right", CssOnFirst(CssPaddingRight));
  add(u"padding-bottom", CssOnFirst(CssPaddingBottom));
  add(u"padding-left", CssOnFirst(CssPaddingLeft));
  add(u"page-break-after", CssOnFirst(CssPageBreakAfter));
  // The newer "break-after" and "break-before" share the handlers of the older names. Both
  // spellings of a break therefore write to the same setting, and the one applied later wins.
  add(u"break-after", CssOnFirst(CssPageBreakAfter));
  add(u"page-break-before", CssOnFirst(CssPageBreakBefore));
  add(u"break-before", CssOnFirst(CssPageBreakBefore));
  add(u"page-break-inside", CssOnFirst(CssPageBreakInside));
  add(u"text-align", CssOnFirst(CssTextAlign));
  add(u"text-decoration", CssOnFirst(CssTextDecoration));
  add(u"text-indent", CssOnFirst(CssTextIndent));
  // This and the next two act only on exactly one value; a declaration with several is ignored
  // instead of being read by its first.
  add(u"text-transform", CssOnSingle(CssTextTransform));
  add(u"vertical-align", CssOnSingle(CssVerticalAlign));
  add(u"white-space", CssOnSingle(CssWhiteSpace));
  add(u"width", CssOnFirst(CssWidth));
  add(u"position", CssOnFirst(CssPosition));
  add(u"left", CssOnFirst(CssLeft));
  add(u"top", CssOnFirst(CssTop));
  for (const char16_t* name : {u"mso-position-horizontal", u"mso-position-horizontal-relative",
                               u"mso-position-vertical", u"mso-position-vertical-relative"})
    add(name, [name](TdxCssProperties& AProperties, const std::vector<String>& AValues) {
      // The name is captured by value: it points to a literal, which outlives the loop, whereas a
      // reference to the loop variable would not. Each of the four properties is thus stored under
      // its own name.
      if (!AValues.empty()) CssPlacement(AProperties, name, AValues.front());
    });
  // Recognised, so that they are known properties, and without effect on the document.
  for (const char16_t* name : {u"background-attachment",
                               u"background-image",
                               u"background-position",
                               u"background-repeat",
                               u"before",
                               u"border-spacing",
                               u"bottom",
                               u"caption-side",
                               u"clear",
                               u"clip",
                               u"content",
                               u"counter-increment",
                               u"counter-reset",
                               u"cursor",
                               u"direction",
                               u"empty-cells",
                               u"first-child",
                               u"focus",
                               u"hover",
                               u"letter-spacing",
                               u"link",
                               u"list-style",
                               u"list-style-image",
                               u"list-style-position",
                               u"max-height",
                               u"max-width",
                               u"min-height",
                               u"min-width",
                               u"opacity",
                               u"outline",
                               u"outline-color",
                               u"outline-style",
                               u"outline-width",
                               u"overflow",
                               u"quotes",
                               u"right",
                               u"table-layout",
                               u"unicode-bidi",
                               u"visibility",
                               u"visited",
                               u"word-spacing"})
    add(name, CssIgnore);
  return table;
}

const TdxCssKeywordTranslatorTable& TdxCssParser::GetPropertiesTable() const {
  return CssSharedKeywordTable();
}
