/*
 * Turns the style elements of an OpenDocument package into what the control works with: shared
 * cell styles, row, column and table styles, number format codes and print settings. Style
 * elements come in one at a time, and each result goes into a map under its style name. A
 * reference to another style is resolved against those maps at the moment of reading, so number
 * styles and parent styles must come before the cell styles that name them, page layouts before
 * master pages, and master pages before table styles. A cell style is a clone of its parent with
 * the element's own properties laid over it, handed to the reader for sharing. Page settings wait
 * in their style objects until ApplyTo copies them into the print options of a sheet.
 */
#include "spreadsheet/formats/ODSStyles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/text/CharClass.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/ODSHelper.h"
#include "spreadsheet/formats/ODSReader.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

using MT = TdxSpreadSheetMessageType;
using Node = TdxSpreadSheetXMLNode;
using namespace dxods;

namespace {

using TPrintPage = TdxSpreadSheetTableViewOptionsPrintPage;

// Null means the attribute is not there. Callers rely on that to tell "not set", which keeps an
// inherited or default value, from a value that was written.
const std::string* StyleAttr(const Node& ANode, std::string_view AName) {
  return ANode.FindAttrNs(AName, kStyleNamespace);
}

const std::string* FoAttr(const Node& ANode, std::string_view AName) {
  return ANode.FindAttrNs(AName, kFoNamespace);
}

// Splits at bytes up to the space character, so runs of blanks count as one break and a blank text
// gives no words. "0.5pt  solid #000000" gives three. The byte is compared unsigned, otherwise the
// bytes of UTF-8 letters would be negative and pass for blanks. The words are views into AText,
// which must outlive the result.
std::vector<std::string_view> Words(std::string_view AText) {
  std::vector<std::string_view> result;
  size_t at = 0;
  while (at < AText.size()) {
    while (at < AText.size() && static_cast<uint8_t>(AText[at]) <= ' ') ++at;
    const size_t start = at;
    while (at < AText.size() && static_cast<uint8_t>(AText[at]) > ' ') ++at;
    if (at > start) result.push_back(AText.substr(start, at - start));
  }
  return result;
}

// Folds only A to Z; other bytes must match exactly. The sizes are compared first because
// std::equal reads as many characters from B as A has.
bool SameAscii(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           auto lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
           return lower(X) == lower(Y);
         });
}

// A missing attribute counts as the short form.
bool IsLong(const Node& ANode) { return AttrOr(ANode.FindAttrNs("style", kNumberNamespace)) == "long"; }

// A count of digits or places; a code has no use for more than ALimit.
int64_t NumberAttr(const Node& ANode, std::string_view AName, int64_t ALimit = 30) {
  // A missing attribute and a written zero both give 0; where the difference matters, callers ask
  // HasNumberAttr as well.
  const std::string* value = ANode.FindAttrNs(AName, kNumberNamespace);
  if (value == nullptr) return 0;
  int64_t result = 0;
  for (char c : *value) {
    // Reading stops at the first character that is no digit: "12abc" gives 12 and "-3" gives 0, so
    // the result is not negative and can serve as a string length.
    if (c < '0' || c > '9') break;
    // The cap is applied after each digit. With the default limit, "500" goes 5, 30, 30.
    result = std::min<int64_t>(result * 10 + (c - '0'), ALimit);
  }
  return result;
}

bool HasNumberAttr(const Node& ANode, std::string_view AName) {
  return ANode.FindAttrNs(AName, kNumberNamespace) != nullptr;
}

// The integer digits of a number: at least AMinimum zeros, grouped by thousands when asked
// ("#,##0"), and "#" when none is required.
String IntegerDigits(int64_t AMinimum, bool AGrouping) {
  // Without grouping, three required digits give "000".
  if (!AGrouping) return AMinimum > 0 ? String(static_cast<size_t>(AMinimum), u'0') : String(u"#");
  // At least four positions are needed for a separator to have a digit before it. A minimum of 1
  // gives four positions, "###0", and the separator three from the end makes "#,##0"; a minimum of
  // 6 gives "000,000". One separator is enough, since in a format code it groups all the
  // thousands.
  const size_t positions = static_cast<size_t>(std::max<int64_t>(AMinimum, 4));
  String digits(positions - static_cast<size_t>(AMinimum), u'#');
  digits.append(static_cast<size_t>(AMinimum), u'0');
  digits.insert(positions - 3, 1, u',');
  return digits;
}

// The decimals: the required ones as zeros, the others up to the places as "#". Without a
// minimum every place is required.
String DecimalDigits(const Node& ANode) {
  // Four places with a minimum of two give ".00##". The minimum is capped at the places, so the
  // count of "#" below cannot drop under zero. Without places the result is empty and no decimal
  // point is left standing.
  const int64_t places = NumberAttr(ANode, "decimal-places");
  const int64_t required = HasNumberAttr(ANode, "min-decimal-places")
                               ? std::min(NumberAttr(ANode, "min-decimal-places"), places)
                               : places;
  if (places <= 0) return String();
  return u"." + String(static_cast<size_t>(required), u'0') +
         String(static_cast<size_t>(places - required), u'#');
}

// One "," after the digits for each factor of a thousand the value is divided by.
String ScalingCommas(const Node& ANode) {
  // A factor of 1000000 gives two commas: 1000000 becomes 1000, then 1, where the loop ends. A
  // missing factor reads as 0 and adds none.
  int64_t factor = NumberAttr(ANode, "display-factor", int64_t{1} << 60);
  String commas;
  while (factor >= 1000 && commas.size() < 10) {
    commas += u',';
    factor /= 1000;
  }
  return commas;
}

// The text of a header or footer paragraph: spacing elements as what they stand for, fields as
// the text the file gives them. Nesting deeper than any producer writes is cut off, so the walk
// stays shallow whatever the file holds.
void AppendParagraphText(const Node& ANode, String& AText, int32_t ADepth) {
  AText += ANode.TextAsString();
  // The check comes after the element's own text was added, so at the limit that text is kept and
  // only the children are dropped.
  if (ADepth > 32) return;
  for (int32_t i = 0; i < ANode.Count(); ++i) {
    const Node& child = *ANode.Items(i);
    if (child.NamespaceURI() == kTextNamespace && child.LocalName() == "s") {
      // A space element without a count stands for one space. The clamp turns a zero or a text
      // that is no number into one space too, and keeps a huge count from building a huge string.
      const int64_t count = std::clamp<int64_t>(
          [&] {
            const std::string* c = child.FindAttrNs("c", kTextNamespace);
            return c != nullptr ? std::atoll(c->c_str()) : 1;
          }(),
          1, 255);
      AText.append(static_cast<size_t>(count), u' ');
    } else if (child.NamespaceURI() == kTextNamespace && child.LocalName() == "tab") {
      AText += u'\t';
    } else if (child.NamespaceURI() == kTextNamespace && child.LocalName() == "line-break") {
      AText += u"\r\n";
    } else {
      AppendParagraphText(child, AText, ADepth + 1);
    }
  }
}

// Joins the paragraphs with a line break between two of them and none at the ends; other child
// elements are passed over. The flag is needed because testing for an empty result would lose the
// break after an empty first paragraph.
String ParagraphsText(const Node& ANode) {
  String result;
  bool first = true;
  for (int32_t i = 0; i < ANode.Count(); ++i) {
    const Node& child = *ANode.Items(i);
    if (!child.Is("p", kTextNamespace)) continue;
    if (!first) result += u"\r\n";
    first = false;
    AppendParagraphText(child, result, 0);
  }
  return result;
}

// One header or footer element into its three sections; false when it is not shown.
bool ReadHeaderFooter(const Node* ANode, TdxSpreadSheetODSReaderMasterPageStyle::TSections& ASections) {
  // When the result is false, the sections are left as they were. An element without a display
  // attribute is shown.
  if (ANode == nullptr) return false;
  if (const std::string* display = StyleAttr(*ANode, "display");
      display != nullptr && !TdxSpreadSheetODSHelper::StringToBoolean(*display))
    return false;
  const Node* left = ANode->FindChildNs("region-left", kStyleNamespace);
  const Node* center = ANode->FindChildNs("region-center", kStyleNamespace);
  const Node* right = ANode->FindChildNs("region-right", kStyleNamespace);
  // As soon as one region exists, only the regions are read, and those missing leave their
  // sections alone. An element without regions holds its paragraphs directly, and they go to the
  // centre section.
  if (left != nullptr || center != nullptr || right != nullptr) {
    if (left != nullptr) ASections[0] = ParagraphsText(*left);
    if (center != nullptr) ASections[1] = ParagraphsText(*center);
    if (right != nullptr) ASections[2] = ParagraphsText(*right);
  } else {
    ASections[1] = ParagraphsText(*ANode);
  }
  return true;
}

void SetSections(TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& AText,
                 const TdxSpreadSheetODSReaderMasterPageStyle::TSections& ASections) {
  // With nothing to write, the text already in the options is left alone. One filled section is
  // enough to write all three, and the empty ones then clear theirs.
  if (ASections[0].empty() && ASections[1].empty() && ASections[2].empty()) return;
  AText.SetLeftSection(ASections[0]);
  AText.SetCenterSection(ASections[1]);
  AText.SetRightSection(ASections[2]);
}

// The paper sizes a page layout names by its width and height, as the printer's paper ids.
int32_t PaperSizeID(double AWidthInches, double AHeightInches) {
  // Each entry has its shorter side as Width, because the sides are sorted before they are
  // compared. An entry the other way round would never match.
  struct TPaper {
    double Width, Height;  // inches
    int32_t ID;
  };
  static constexpr TPaper kPapers[] = {{8.5, 11, 1},
                                       {8.5, 14, 5},
                                       {7.25, 10.5, 7},
                                       {297 / 25.4, 420 / 25.4, 8},
                                       {210 / 25.4, 297 / 25.4, 9},
                                       {148 / 25.4, 210 / 25.4, 11},
                                       {250 / 25.4, 353 / 25.4, 12},
                                       {182 / 25.4, 257 / 25.4, 13}};
  // Sorting the sides makes a landscape page find the same paper as a portrait one; the
  // orientation is stored apart from the size. The tolerance of 0.04 inch, about a millimetre,
  // takes up the rounding of lengths to whole pixels: 210 mm arrives as 794 / 96 = 8.271 inches
  // instead of 8.268.
  const double shortSide = std::min(AWidthInches, AHeightInches);
  const double longSide = std::max(AWidthInches, AHeightInches);
  for (const TPaper& paper : kPapers)
    if (std::fabs(paper.Width - shortSide) < 0.04 && std::fabs(paper.Height - longSide) < 0.04)
      return paper.ID;
  // Zero stands for a size outside the table, and the page layout then leaves the paper size of
  // the options unchanged.
  return 0;
}

}  // namespace

// --- conversions of attribute texts -------------------------------------------------------
namespace dxods {}  // namespace dxods

namespace {

// Cuts blanks and control characters from both ends. The result is a view into the caller's text,
// not a copy.
std::string_view TrimText(std::string_view AText) {
  while (!AText.empty() && static_cast<uint8_t>(AText.front()) <= ' ') AText.remove_prefix(1);
  while (!AText.empty() && static_cast<uint8_t>(AText.back()) <= ' ') AText.remove_suffix(1);
  return AText;
}

// Reads the whole number at the start and ignores what follows: "12pt" and "12.5pt" both give 12.
// AAny tells a written zero from a text without leading digits, which gives 0 as well. The cap of
// 1000000000 is applied after each digit, so the sum cannot overflow and the result fits 32 bits.
int64_t LeadingDigits(std::string_view AText, bool& AAny) {
  AText = TrimText(AText);
  int64_t value = 0;
  AAny = false;
  for (char c : AText) {
    if (c < '0' || c > '9') break;
    AAny = true;
    value = std::min<int64_t>(value * 10 + (c - '0'), 1000000000);
  }
  return value;
}

}  // namespace

// Gives clNone for "transparent" and clDefault for a text that cannot be read as a colour, so
// callers can tell "no colour" from "unknown". The leading "#" is optional.
TColor TdxSpreadSheetODSHelper::StringToColor(std::string_view AText) {
  AText = TrimText(AText);
  if (AText.empty()) return clDefault;
  if (AText == "transparent") return clNone;
  if (AText.front() == '#') AText.remove_prefix(1);
  uint32_t rgb = 0;
  const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + AText.size(), rgb, 16);
  // Exactly six hex digits are accepted, and the parse must reach the end of the text. "#FF8000"
  // reads as 0xFF8000 and comes out as 0x0080FF, with red moved to the low byte; the short form
  // "#F80" parses as a number but fails on its size.
  if (error != std::errc() || ptr != AText.data() + AText.size() || AText.size() != 6) return clDefault;
  // The text is red, green, blue from the left; a colour holds red in its low byte.
  return static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// APixels is 0 whenever the result is false. A negative length is a success here; ReadLength is
// the one that cuts it to zero.
bool TdxSpreadSheetODSHelper::StringToSize(std::string_view AText, int32_t& APixels) {
  APixels = 0;
  double pixels = 0;
  // The unit helper reports a text it cannot convert by an exception, which is turned into a plain
  // false so that one bad attribute does not end the load.
  try {
    pixels = TdxValueUnitsHelper::ValueToPixelsF(platform::FromUtf8(TrimText(AText)));
  } catch (const platform::Exception&) {
    return false;
  }
  if (!std::isfinite(pixels)) return false;
  // The clamp comes before the cast, because casting a double that does not fit an int32_t is
  // undefined.
  APixels = static_cast<int32_t>(platform::RoundHalfEven(std::clamp(pixels, -1e6, 1e6)));
  return true;
}

int32_t TdxSpreadSheetODSHelper::StringToFontSize(std::string_view AText) {
  bool any = false;
  // Only the whole part counts, so "10.5pt" gives 10. A text without a leading number, or with a
  // zero, gives 8, and sizes above 409 become 409.
  const int64_t size = LeadingDigits(AText, any);
  if (size <= 0) return 8;
  return static_cast<int32_t>(std::min<int64_t>(size, 409));
}

// "85%" gives 85. A text without leading digits gives 0, which a page layout takes as "no scale
// given".
int32_t TdxSpreadSheetODSHelper::StringToPercents(std::string_view AText) {
  bool any = false;
  return static_cast<int32_t>(LeadingDigits(AText, any));
}

TdxSpreadSheetDataAlignHorz TdxSpreadSheetODSHelper::StringToAlignHorz(std::string_view AText) {
  AText = TrimText(AText);
  // "left" and "right" are the absolute forms some producers write beside "start" and "end".
  if (AText == "start" || AText == "left") return TdxSpreadSheetDataAlignHorz::ssahLeft;
  if (AText == "center") return TdxSpreadSheetDataAlignHorz::ssahCenter;
  if (AText == "end" || AText == "right") return TdxSpreadSheetDataAlignHorz::ssahRight;
  if (AText == "justify") return TdxSpreadSheetDataAlignHorz::ssahJustify;
  // Unknown words fall back to the general alignment, where the kind of value decides the side.
  return TdxSpreadSheetDataAlignHorz::ssahGeneral;
}

TdxSpreadSheetDataAlignVert TdxSpreadSheetODSHelper::StringToAlignVert(std::string_view AText) {
  AText = TrimText(AText);
  if (AText == "top") return TdxSpreadSheetDataAlignVert::ssavTop;
  if (AText == "middle") return TdxSpreadSheetDataAlignVert::ssavCenter;
  // Bottom serves for "bottom" and for unknown words alike.
  return TdxSpreadSheetDataAlignVert::ssavBottom;
}

// Takes the first two words of a border text. Only the width words "thick" and "medium" change the
// line; with a measured width, as in "0.5pt solid", the style word alone decides and gives a thin
// line.
TdxSpreadSheetCellBorderStyle TdxSpreadSheetODSHelper::StringToBorderStyle(std::string_view AWidth,
                                                                           std::string_view AStyle) {
  using S = TdxSpreadSheetCellBorderStyle;
  auto lineStyle = [](std::string_view AWord) {
    if (AWord == "dotted") return S::sscbsDotted;
    if (AWord == "dashed") return S::sscbsDashed;
    if (AWord == "solid") return S::sscbsThin;
    if (AWord == "double") return S::sscbsDouble;
    if (AWord == "none" || AWord == "hidden") return S::sscbsNone;
    return S::sscbsDefault;
  };
  // A border of one word, such as "none", arrives in AWidth with no style beside it, so that word
  // is read as the style.
  if (AStyle.empty()) return lineStyle(AWidth);
  if (AWidth == "thick") return S::sscbsThick;
  if (AWidth != "medium") return lineStyle(AStyle);
  // Medium lines have forms of their own for dotted and dashed; solid, double and unknown words
  // all become the plain medium line.
  switch (lineStyle(AStyle)) {
    case S::sscbsDotted:
      return S::sscbsMediumDashDotDot;
    case S::sscbsDashed:
      return S::sscbsMediumDashed;
    case S::sscbsNone:
      return S::sscbsNone;  // a medium line that is not drawn is still no line
    default:
      return S::sscbsMedium;
  }
}

TFontPitch TdxSpreadSheetODSHelper::StringToFontPitch(std::string_view AText) {
  AText = TrimText(AText);
  if (AText == "variable") return TFontPitch::fpVariable;
  if (AText == "fixed") return TFontPitch::fpFixed;
  return TFontPitch::fpDefault;
}

// Takes the words "bold" and "bolder", or a weight that is a whole number from 700 up. "600",
// "normal" and "700x" are not bold.
bool TdxSpreadSheetODSHelper::IsBoldFontStyle(std::string_view AText) {
  AText = TrimText(AText);
  if (AText == "bold" || AText == "bolder") return true;
  int64_t weight = 0;
  const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + AText.size(), weight);
  return error == std::errc() && ptr == AText.data() + AText.size() && weight >= 700;
}

// A whole number is true unless it is zero, so "1" and "-1" are both true. Other texts are
// compared with "true", which makes an empty text false.
bool TdxSpreadSheetODSHelper::StringToBoolean(std::string_view AText) {
  AText = TrimText(AText);
  int64_t number = 0;
  const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + AText.size(), number);
  if (error == std::errc() && ptr == AText.data() + AText.size() && !AText.empty()) return number != 0;
  return dxSameTextUtf8(AText, "true");
}

// --- page layouts and master pages --------------------------------------------------------

void TdxSpreadSheetODSReaderPageLayoutStyle::ApplyTo(TdxSpreadSheetTableViewOptionsPrint& AOptions) const {
  // Page order, centring, first page number, orientation, grid lines and headers are written
  // whatever the layout holds. Margins, paper size and scale are guarded, so the options keep
  // their own values where the file gave none.
  TdxSpreadSheetTableViewOptionsPrintPrinting& printing = AOptions.Printing();
  printing.PageOrder = PageOrder;
  printing.HorizontalCentered = PageCenterHorz;
  printing.VerticalCentered = PageCenterVert;
  TPrintPage& page = AOptions.Page();
  page.SetFirstPageNumber(FirstPageNumber);
  page.SetOrientation(PageOrientation);
  // The four page margins share one flag, while header and footer have one each, because the file
  // gives their heights on separate elements.
  if (MarginsAssigned)
    for (TMargin margin : {TPrintPage::mLeft, TPrintPage::mBottom, TPrintPage::mRight, TPrintPage::mTop})
      page.SetMargin(margin, Margins[margin]);
  if (HeaderMarginAssigned) page.SetMargin(TPrintPage::mHeader, Margins[TPrintPage::mHeader]);
  if (FooterMarginAssigned) page.SetMargin(TPrintPage::mFooter, Margins[TPrintPage::mFooter]);
  if (PaperSize > 0) page.SetPaperSizeID(PaperSize);
  if (Scale > 0) page.SetScale(Scale);
  AOptions.Source().SetGridLines(GridLines);
  AOptions.Source().SetHeaders(Headers);
}

void TdxSpreadSheetODSReaderMasterPageStyle::ApplyTo(TdxSpreadSheetTableViewOptionsPrint& AOptions) const {
  // The texts for all pages need no flag, since SetSections leaves the options alone when the
  // three sections are empty. The texts for even pages are written only if the file shows such a
  // header or footer.
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = AOptions.HeaderFooter();
  SetSections(headerFooter.CommonHeader(), CommonHeader);
  SetSections(headerFooter.CommonFooter(), CommonFooter);
  if (HasEvenPagesHeader) SetSections(headerFooter.EvenPagesHeader(), EvenPagesHeader);
  if (HasEvenPagesFooter) SetSections(headerFooter.EvenPagesFooter(), EvenPagesFooter);
  // The layout is null when the master page named none, or one that had not been read by then.
  if (PageLayout != nullptr) PageLayout->ApplyTo(AOptions);
}

// --- number styles ------------------------------------------------------------------------

String TdxSpreadSheetODSReaderDataFormatConverter::QuoteLiteral(const String& AText) {
  // Quotes are needed only if a character could be read as part of the code: "km" comes out in
  // quotes, while "-" or a single space stays bare. One such character puts the whole text in
  // quotes.
  bool quote = false;
  for (size_t i = 0; i < AText.size(); ++i)
    if (platform::text::IsLetterOrDigit(StringView(AText), i) ||
        String(u"\"#?@*_\\[];").find(AText[i]) != String::npos)
      quote = true;
  if (!quote) return AText;
  String result = u"\"";
  for (Char c : AText) {
    // A quote mark cannot stand inside a quoted run. The text 5" therefore becomes "5"\""": the
    // run is closed, the mark is escaped outside it, and an empty run follows.
    if (c == u'"')
      result += u"\"\\\"\"";  // close the quote, an escaped quote mark, open it again
    else
      result += c;
  }
  return result + u"\"";
}

String TdxSpreadSheetODSReaderDataFormatConverter::Convert(const Node& ANode) {
  // The code is put together part by part in the order of the child elements. A long day, the text
  // "/", a long month, "/" and a long year give "dd/mm/yyyy". Child elements of unknown names add
  // nothing, and the conditions are left to ReadNumberStyle.
  String code;
  // Hours past a day keep counting ("[h]") where the time style does not cut them at 24.
  bool elapsedHours = AttrOr(ANode.FindAttrNs("truncate-on-overflow", kNumberNamespace)) == "false";
  int32_t parts = 0;
  for (int32_t i = 0; i < ANode.Count(); ++i)
    if (ANode.Items(i)->NamespaceURI() == kNumberNamespace) ++parts;
  // Only a plain number style with a single part can be the general number. With a text such as "
  // kg" beside the number, or in a percentage or currency style, the digits are written out
  // instead.
  const bool alone = parts == 1 && ANode.LocalName() == "number-style";
  for (int32_t i = 0; i < ANode.Count(); ++i) {
    const Node& child = *ANode.Items(i);
    const std::string_view name = child.LocalName();
    if (child.NamespaceURI() == kStyleNamespace) {
      if (name != "text-properties") continue;
      // The first eight entries of the palette go by their names, which every reader shows in
      // the same colour; other programs take "[ColorN]" from palettes of their own.
      static const Char* const kNamedColors[] = {u"Black", u"White",  u"Red",     u"Green",
                                                 u"Blue",  u"Yellow", u"Magenta", u"Cyan"};
      // A missing colour attribute reads as clDefault.
      const TColor color = TdxSpreadSheetODSHelper::StringToColor(AttrOr(FoAttr(child, "color")));
      // A code can only name palette entries, so a colour must match one exactly or it is dropped.
      // The first match wins. The code counts from one and the array from zero, so index 8 is
      // written as "[Color9]".
      for (int32_t index = 1; index < dxSpreadSheetDefaultPaletteSize; ++index)
        if (dxSpreadSheetDefaultPalette[index] == color) {
          code += index < 8 ? u"[" + String(kNamedColors[index]) + u"]"
                            : u"[Color" + platform::IntToStr(index + 1) + u"]";
          break;
        }
      continue;
    }
    if (child.NamespaceURI() != kNumberNamespace) continue;
    const bool isLong = IsLong(child);
    const bool grouping = AttrOr(child.FindAttrNs("grouping", kNumberNamespace)) == "true";
    // Two decimal places, one integer digit and grouping give "#,##0.00", and a display factor of
    // 1000 adds a comma at the end. A minimum of five integer digits is not the general number,
    // since "00000" must keep its leading zeros; neither is a written decimal-places of 0.
    if (name == "number") {
      // A number style that is one number without decimal places is the general number.
      if (alone && !HasNumberAttr(child, "decimal-places") && !grouping &&
          NumberAttr(child, "min-integer-digits") <= 1)
        code += u"General";
      else
        code += IntegerDigits(NumberAttr(child, "min-integer-digits"), grouping) + DecimalDigits(child) +
                ScalingCommas(child);
    } else if (name == "scientific-number") {
      // An exponent interval of three writes the mantissa with up to three integer digits.
      const int64_t minimum = NumberAttr(child, "min-integer-digits");
      // With an interval of 3 and one required digit the mantissa is "##0"; two decimals and two
      // exponent digits then make "##0.00E+00". If the interval does not exceed the required
      // digits, or is missing, the plain integer digits stay.
      const int64_t interval = NumberAttr(child, "exponent-interval");
      String integer = IntegerDigits(minimum, false);
      if (interval > minimum)
        integer = String(static_cast<size_t>(interval - std::max<int64_t>(minimum, 0)), u'#') +
                  (minimum > 0 ? String(static_cast<size_t>(minimum), u'0') : String());
      // The sign is forced unless the file says "false": "E+" shows a plus on positive exponents,
      // "E-" only a minus on negative ones.
      const bool sign = AttrOr(child.FindAttrNs("forced-exponent-sign", kNumberNamespace), "true") != "false";
      code +=
          integer + DecimalDigits(child) + (sign ? u"E+" : u"E-") +
          String(static_cast<size_t>(std::max<int64_t>(NumberAttr(child, "min-exponent-digits"), 1)), u'0');
    } else if (name == "fraction") {
      // An integer part is written only if the attribute is there, even as 0: that gives "# ?/?",
      // while without it "?/?" shows 3/2 as an improper fraction.
      if (HasNumberAttr(child, "min-integer-digits"))
        code += IntegerDigits(NumberAttr(child, "min-integer-digits"), grouping) + u" ";
      code +=
          String(static_cast<size_t>(std::max<int64_t>(NumberAttr(child, "min-numerator-digits"), 1)), u'?') +
          u"/";
      // A fixed denominator, as in "# ?/8", takes precedence over a count of digits. Zero or a
      // missing value means there is none.
      if (const int64_t denominator = NumberAttr(child, "denominator-value", 99999); denominator > 0)
        code += platform::IntToStr(denominator);
      else
        code += String(static_cast<size_t>(std::max<int64_t>(NumberAttr(child, "min-denominator-digits"), 1)),
                       u'?');
    } else if (name == "text" || name == "currency-symbol") {
      String text = child.TextAsString();
      // A currency symbol left empty is the one of the style's locale, which a code names by
      // the bracketed currency of no symbol.
      if (name == "currency-symbol" && text.empty())
        text = platform::FormatSettings::Default().CurrencyString;
      // A symbol made of letters, such as "kr", comes out in quotes so that its letters are not
      // read as codes, while "$" stays bare.
      code += QuoteLiteral(text);
    } else if (name == "text-content") {
      code += u"@";
    } else if (name == "day") {
      code += isLong ? u"dd" : u"d";
    } else if (name == "day-of-week") {
      code += isLong ? u"dddd" : u"ddd";
    } else if (name == "month") {
      const std::string* textual = child.FindAttrNs("textual", kNumberNamespace);
      // The month as a name takes three or four letters, the month as a number one or two.
      if (textual != nullptr && TdxSpreadSheetODSHelper::StringToBoolean(*textual))
        code += isLong ? u"mmmm" : u"mmm";
      else
        code += isLong ? u"mm" : u"m";
    } else if (name == "year") {
      code += isLong ? u"yyyy" : u"yy";
    } else if (name == "hours") {
      const String hours = isLong ? u"hh" : u"h";
      code += elapsedHours ? u"[" + hours + u"]" : hours;
      // Only the first hours part is bracketed; a second one in the same style is an ordinary
      // hour.
      elapsedHours = false;
    } else if (name == "minutes") {
      // Minutes use the same letters as months. What reads the code tells them apart by the hours
      // before or the seconds after, so the order of the parts must not change.
      code += isLong ? u"mm" : u"m";
    } else if (name == "seconds") {
      code += isLong ? u"ss" : u"s";
      // Three places give "ss.000" for a long seconds part.
      if (const int64_t places = NumberAttr(child, "decimal-places"); places > 0)
        code += u"." + String(static_cast<size_t>(places), u'0');
    } else if (name == "am-pm") {
      code += u"AM/PM";
    }
  }
  return code;
}

// --- the styles ---------------------------------------------------------------------------

TdxSpreadSheetODSReaderStyles::TdxSpreadSheetODSReaderStyles(TdxSpreadSheetODSReader& AReader)
    : FReader(AReader) {}

TdxSpreadSheetODSReaderStyles::~TdxSpreadSheetODSReaderStyles() = default;

// Tries the internal name first and the display name second, so a style whose internal name equals
// another's display name wins. The pointer is borrowed from the counted handle in the map; whoever
// keeps it longer needs a handle of its own.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetODSReaderStyles::FindCellStyle(std::string_view AName) const {
  const std::string name(AName);
  if (auto it = FCellStyles.find(name); it != FCellStyles.end()) return it->second.Get();
  if (auto display = FDisplayNameMap.find(name); display != FDisplayNameMap.end())
    if (auto it = FCellStyles.find(display->second); it != FCellStyles.end()) return it->second.Get();
  return nullptr;
}

const TdxSpreadSheetODSReaderTableItemStyle* TdxSpreadSheetODSReaderStyles::FindColumnStyle(
    std::string_view AName) const {
  auto it = FColumnStyles.find(std::string(AName));
  return it == FColumnStyles.end() ? nullptr : &it->second;
}

const TdxSpreadSheetODSReaderTableItemStyle* TdxSpreadSheetODSReaderStyles::FindRowStyle(
    std::string_view AName) const {
  auto it = FRowStyles.find(std::string(AName));
  return it == FRowStyles.end() ? nullptr : &it->second;
}

const TdxSpreadSheetODSReaderTableStyle* TdxSpreadSheetODSReaderStyles::FindTableStyle(
    std::string_view AName) const {
  auto it = FTableStyles.find(std::string(AName));
  return it == FTableStyles.end() ? nullptr : &it->second;
}

// The pointer leads to the string in the map. Null means that the style was not read yet, or that
// it gave no code.
const String* TdxSpreadSheetODSReaderStyles::FindDataFormat(std::string_view AName) const {
  auto it = FDataFormats.find(std::string(AName));
  return it == FDataFormats.end() ? nullptr : &it->second;
}

// Elements of other namespaces or names are passed over silently. Master pages do not come this
// way; they are read by ReadMasterStyles.
void TdxSpreadSheetODSReaderStyles::ReadStyleElement(const Node& ANode) {
  if (ANode.NamespaceURI() == kNumberNamespace) {
    ReadNumberStyle(ANode);
  } else if (ANode.NamespaceURI() == kStyleNamespace) {
    if (ANode.LocalName() == "style")
      ReadStyle(ANode);
    else if (ANode.LocalName() == "default-style")
      ReadDefaultStyle(ANode);
    else if (ANode.LocalName() == "page-layout")
      ReadPageLayout(ANode);
  }
}

void TdxSpreadSheetODSReaderStyles::ReadMasterStyles(const Node& ANode) {
  for (int32_t i = 0; i < ANode.Count(); ++i)
    if (ANode.Items(i)->Is("master-page", kStyleNamespace)) ReadMasterPage(*ANode.Items(i));
}

// A length that cannot be read is reported as a warning and counts as 0, so the load goes on. A
// negative length becomes 0 without a message.
int32_t TdxSpreadSheetODSReaderStyles::ReadLength(const std::string& AText) {
  int32_t pixels = 0;
  if (!TdxSpreadSheetODSHelper::StringToSize(AText, pixels)) {
    FReader.DoErrorFmt(platform::GetResourceString(sdxODSErrorInvalidLength), {platform::FromUtf8(AText)},
                       MT::ssmtWarning);
    return 0;
  }
  return std::max(pixels, 0);
}

void TdxSpreadSheetODSReaderStyles::ReadNumberStyle(const Node& ANode) {
  const std::string* name = StyleAttr(ANode, "name");
  // Without a name nothing could refer to the style.
  if (name == nullptr) return;
  const String own = TdxSpreadSheetODSReaderDataFormatConverter::Convert(ANode);
  // A style that gives no code is not stored. A cell style naming it then finds nothing and keeps
  // the number format of its parent.
  if (own.empty()) return;
  // The conditions: each names a style read before, whose code serves the values it matches.
  std::vector<std::pair<std::string, String>> conditions;
  for (int32_t i = 0; i < ANode.Count(); ++i) {
    const Node& map = *ANode.Items(i);
    if (!map.Is("map", kStyleNamespace)) continue;
    // Lower case without spaces is the form the comparisons below expect: "value() >= 0" becomes
    // "value()>=0".
    std::string condition(AttrOr(StyleAttr(map, "condition")));
    std::transform(condition.begin(), condition.end(), condition.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    condition.erase(std::remove(condition.begin(), condition.end(), ' '), condition.end());
    const String* code = FindDataFormat(AttrOr(StyleAttr(map, "apply-style-name")));
    if (code == nullptr) continue;  // a condition over a style that gave no code shows own
    // If a condition is repeated, the first one that gave a code wins.
    if (std::none_of(conditions.begin(), conditions.end(),
                     [&](const auto& A) { return A.first == condition; }))
      conditions.emplace_back(condition, *code);
  }
  // The result points into the conditions list, which must not grow from here on.
  auto find = [&](std::string_view ACondition) -> const String* {
    for (const auto& [condition, code] : conditions)
      if (condition == ACondition) return &code;
    return nullptr;
  };
  // From here the conditions are mapped to the sections of a format code, which stand in a fixed
  // order: positive, negative, zero. Conditions that do not fit that order, such as a threshold of
  // 100, leave the style's own code by itself.
  String code = own;
  if (const String* nonNegative = find("value()>=0")) {
    // The style's own code serves the negative values here. With "0.00" for value()>=0 and an own
    // code of "[Red]-0.00" the result is "0.00;[Red]-0.00".
    code = *nonNegative + u";" + own;
  } else if (const String* nonPositive = find("value()<=0")) {
    code = own + u";" + *nonPositive;
  } else if (const String* positive = find("value()>0"), *negative = find("value()<0"),
             *zero = find("value()=0");
             positive != nullptr && negative != nullptr) {
    // Two of the three cases are given by conditions and the style's own code fills the one left
    // over: zero here, the negatives in the next branch, the positives in the last.
    code = *positive + u";" + *negative + u";" + own;
  } else if (positive != nullptr && zero != nullptr) {
    // The pointers declared in the test of the branch before stay in scope for the rest of the
    // chain, so they can be tested again here.
    code = *positive + u";" + own + u";" + *zero;
  } else if (negative != nullptr && zero != nullptr) {
    code = own + u";" + *negative + u";" + *zero;
  }
  FDataFormats[*name] = code;
}

void TdxSpreadSheetODSReaderStyles::ReadStyle(const Node& ANode) {
  const std::string* name = StyleAttr(ANode, "name");
  if (name == nullptr) return;
  // The family decides only about the cell style further down. Column, row and table styles are
  // recognised by their properties element, and they are stored before the family check ends the
  // method for such styles.
  const std::string_view family = AttrOr(StyleAttr(ANode, "family"));
  if (const Node* p = ANode.FindChildNs("table-column-properties", kStyleNamespace)) {
    TdxSpreadSheetODSReaderTableItemStyle style;
    // ReadLength does not go below zero, so the width ends up between 0 and kMaxColumnWidth.
    // Without the attribute the size stays at the default of the type.
    if (const std::string* width = StyleAttr(*p, "column-width"))
      style.Size = std::min(ReadLength(*width), kMaxColumnWidth);
    FColumnStyles[*name] = style;
  }
  if (const Node* p = ANode.FindChildNs("table-row-properties", kStyleNamespace)) {
    TdxSpreadSheetODSReaderTableItemStyle style;
    if (const std::string* height = StyleAttr(*p, "row-height"))
      style.Size = std::min(ReadLength(*height), kMaxRowHeight);
    // Row height and automatic height are independent: a row can carry a stored height and still
    // be marked to fit its content.
    if (const std::string* optimal = StyleAttr(*p, "use-optimal-row-height"))
      style.AutoSize = TdxSpreadSheetODSHelper::StringToBoolean(*optimal);
    FRowStyles[*name] = style;
  }
  if (const Node* p = ANode.FindChildNs("table-properties", kStyleNamespace)) {
    TdxSpreadSheetODSReaderTableStyle style;
    if (const std::string* display = p->FindAttrNs("display", kTableNamespace))
      style.Visible = TdxSpreadSheetODSHelper::StringToBoolean(*display);
    // The master page is looked up now, not when the sheet is read. If it is not in the map yet,
    // the table style stays without a page style.
    if (const std::string* master = StyleAttr(ANode, "master-page-name"))
      if (auto it = FMasterPages.find(*master); it != FMasterPages.end()) style.PageStyle = it->second;
    FTableStyles[*name] = style;
  }
  // Cell styles, and the text and paragraph styles that runs of rich text name.
  if (!family.empty() && family != "table-cell" && family != "text" && family != "paragraph") return;
  // A parent that was not read before counts as missing; a cell style then falls back to the
  // family default.
  TdxSpreadSheetCellStyleHandle* parent = nullptr;
  if (const std::string* parentName = StyleAttr(ANode, "parent-style-name"))
    parent = FindCellStyle(*parentName);
  // A cell style without a parent builds on its family's default, as the common style "Default"
  // does: producers put the document's font there and nowhere else.
  if (parent == nullptr && family == "table-cell") parent = FDefaultCellStyle.Get();
  TdxSpreadSheetCellStyleHandle* shared = BuildCellStyle(ANode, parent);
  if (shared == nullptr) return;
  // The map holds a counted handle on the shared style. A later style of the same name replaces
  // this one.
  FCellStyles[*name] = platform::CountedHandle<TdxSpreadSheetCellStyleHandle>(shared);
  // Display names are kept beside the internal ones, so FindCellStyle can also resolve a reference
  // that uses the visible name.
  if (const std::string* displayName = StyleAttr(ANode, "display-name");
      displayName != nullptr && !displayName->empty())
    FDisplayNameMap[*displayName] = *name;
}

void TdxSpreadSheetODSReaderStyles::ReadDefaultStyle(const Node& ANode) {
  // Only the default of cells is kept. Styles copy it when they are built, so it must be read
  // before the cell styles without a parent; a later default does not reach those already made.
  if (AttrOr(StyleAttr(ANode, "family")) != "table-cell") return;
  if (TdxSpreadSheetCellStyleHandle* shared = BuildCellStyle(ANode, nullptr))
    FDefaultCellStyle = platform::CountedHandle<TdxSpreadSheetCellStyleHandle>(shared);
}

// Null means there was nothing to build from: no parent, no known number format and no properties.
// With a parent alone the result is a plain copy, which still lets the style be found under its
// own name.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetODSReaderStyles::BuildCellStyle(
    const Node& ANode, TdxSpreadSheetCellStyleHandle* AParent) {
  TdxSpreadSheetCellStyleHandle* parent = AParent;
  const std::string* dataStyle = StyleAttr(ANode, "data-style-name");
  const String* code = dataStyle != nullptr ? FindDataFormat(*dataStyle) : nullptr;
  const Node* cellProperties = ANode.FindChildNs("table-cell-properties", kStyleNamespace);
  const Node* textProperties = ANode.FindChildNs("text-properties", kStyleNamespace);
  const Node* paragraphProperties = ANode.FindChildNs("paragraph-properties", kStyleNamespace);
  if (parent == nullptr && code == nullptr && cellProperties == nullptr && textProperties == nullptr &&
      paragraphProperties == nullptr)
    return nullptr;
  // A child starts as a copy of its parent and keeps what it does not set.
  std::unique_ptr<TdxSpreadSheetCellStyleHandle> style(
      parent != nullptr ? parent->Clone() : FReader.CreateCellStyle(nullptr, nullptr, nullptr, nullptr));
  // A data style that is unknown leaves the cloned number format in place.
  if (code != nullptr) style->SetDataFormat(FReader.AddNumberFormat(*code, -1));
  if (cellProperties != nullptr) ReadCellProperties(*cellProperties, *style);
  if (textProperties != nullptr) ReadTextProperties(*textProperties, *style);
  if (paragraphProperties != nullptr) ReadParagraphProperties(*paragraphProperties, *style);
  // All changes must be made before this point, because the style is shared from here on. The
  // release passes it to AddCellStyle, and only the pointer that comes back may be used
  // afterwards.
  return FReader.AddCellStyle(style.release());
}

void TdxSpreadSheetODSReaderStyles::ReadCellProperties(const Node& ANode,
                                                       TdxSpreadSheetCellStyleHandle& AStyle) {
  // Starts from a new brush and not from the parent's, so "transparent" on a child removes an
  // inherited fill.
  if (const std::string* background = FoAttr(ANode, "background-color")) {
    TdxSpreadSheetBrushHandle* brush = FReader.CreateBrush();
    const TColor color = TdxSpreadSheetODSHelper::StringToColor(*background);
    // A transparent background is no fill at all.
    if (color != clNone) brush->BackgroundColor = color;
    // The hash is taken after the last field is set; a change after it would leave the hash stale.
    brush->CalculateHash();
    AStyle.SetBrush(FReader.AddBrush(brush));
  }
  // The position in this list is the index of the side in BorderStyle and BorderColor, so the
  // order must stay left, top, right, bottom.
  const char* const kSides[] = {"border-left", "border-top", "border-right", "border-bottom"};
  bool bordersSet = FoAttr(ANode, "border") != nullptr;
  // Without a border attribute the handle cloned from the parent is kept, and no new one is made.
  for (const char* side : kSides) bordersSet = bordersSet || FoAttr(ANode, side) != nullptr;
  if (bordersSet) {
    // The parent's borders may be in use by other styles, so a clone is changed. Sides the element
    // does not mention keep the inherited line.
    TdxSpreadSheetBordersHandle* borders =
        AStyle.Borders() != nullptr ? AStyle.Borders()->Clone() : FReader.CreateBorders();
    // "0.06pt solid #ff0000" sets a thin red line. A blank text leaves the side as it is, and a
    // text without a third word leaves the colour.
    auto parse = [&](const std::string& AValue, size_t ASide) {
      const std::vector<std::string_view> words = Words(AValue);
      if (words.empty()) return;
      borders->BorderStyle[ASide] = TdxSpreadSheetODSHelper::StringToBorderStyle(
          words[0], words.size() > 1 ? words[1] : std::string_view());
      if (words.size() > 2) borders->BorderColor[ASide] = TdxSpreadSheetODSHelper::StringToColor(words[2]);
    };
    // The common border is laid on all four sides first and the single sides over it, whatever the
    // order of the attributes. A "border" of solid with "border-top" of none gives three lines.
    if (const std::string* all = FoAttr(ANode, "border"))
      for (size_t side = 0; side < 4; ++side) parse(*all, side);
    for (size_t side = 0; side < 4; ++side)
      if (const std::string* value = FoAttr(ANode, kSides[side])) parse(*value, side);
    borders->CalculateHash();
    AStyle.SetBorders(FReader.AddBorders(borders));
  }
  // The states are changed in a copy and written back once below, so states the element does not
  // mention stay as inherited.
  TdxSpreadSheetCellStates states = AStyle.States();
  auto setState = [&](TdxSpreadSheetCellState AState, bool AValue) {
    if (AValue)
      states.Include(AState);
    else
      states.Exclude(AState);
  };
  if (const std::string* align = StyleAttr(ANode, "vertical-align"))
    AStyle.SetAlignVert(TdxSpreadSheetODSHelper::StringToAlignVert(*align));
  if (const std::string* shrink = StyleAttr(ANode, "shrink-to-fit"))
    setState(TdxSpreadSheetCellState::csShrinkToFit, TdxSpreadSheetODSHelper::StringToBoolean(*shrink));
  // Only the exact word "wrap" turns wrapping on; another value turns an inherited wrap off.
  if (const std::string* wrap = FoAttr(ANode, "wrap-option"))
    setState(TdxSpreadSheetCellState::csWordWrap, *wrap == "wrap");
  if (const std::string* protect = StyleAttr(ANode, "cell-protect")) {
    // A list of words: "none", "hidden-and-protected", or "protected" and "formula-hidden".
    bool locked = false, hidden = false;
    // The attribute replaces both states as a whole. "none" matches no word here, leaves both
    // flags false and so unlocks the cell; "protected" alone also clears an inherited hidden
    // state.
    for (std::string_view word : Words(*protect)) {
      if (word == "hidden-and-protected") locked = hidden = true;
      if (word == "protected") locked = true;
      if (word == "formula-hidden") hidden = true;
    }
    setState(TdxSpreadSheetCellState::csLocked, locked);
    setState(TdxSpreadSheetCellState::csHidden, hidden);
  }
  AStyle.SetStates(states);
  if (const std::string* angle = StyleAttr(ANode, "rotation-angle")) {
    // Degrees counter-clockwise; a cell turns text up by 1 to 90 and down by 91 to 180.
    double degrees = 0;
    // An angle that is no number counts as 0 and sets the text level.
    try {
      degrees = platform::StrToFloat(platform::FromUtf8(*angle), platform::FormatSettings::Invariant());
    } catch (const platform::Exception&) {
      degrees = 0;
    }
    if (std::isfinite(degrees)) {
      // The two remainders bring negative angles into one turn: -45 becomes 315. In the cell's
      // terms 45 stays 45, and 315 becomes 90 + 45 = 135, which is 45 degrees downward. From 91 to
      // 269 degrees the inherited rotation is kept, since a cell has no value for them.
      int64_t value =
          static_cast<int64_t>(platform::RoundHalfEven(std::fmod(std::fmod(degrees, 360) + 360, 360)));
      if (value <= 90)
        AStyle.SetRotation(static_cast<int32_t>(value));
      else if (value >= 270)
        AStyle.SetRotation(static_cast<int32_t>(90 + (360 - value) % 91));
    }
  }
}

void TdxSpreadSheetODSReaderStyles::ReadTextProperties(const Node& ANode,
                                                       TdxSpreadSheetCellStyleHandle& AStyle) {
  // Works on a clone, because the parent's font may be shared with other styles. What the element
  // does not set stays as inherited.
  TdxSpreadSheetFontHandle* font = AStyle.Font() != nullptr ? AStyle.Font()->Clone() : FReader.CreateFont();
  // Bits are cleared as well as set, so a child with the weight "normal" loses the bold of its
  // parent.
  auto setStyle = [&](TFontStyle AStyleBit, bool AValue) {
    if (AValue)
      font->Style.Include(AStyleBit);
    else
      font->Style.Exclude(AStyleBit);
  };
  if (const std::string* color = FoAttr(ANode, "color"))
    font->Color = TdxSpreadSheetODSHelper::StringToColor(*color);
  // A size in percent is relative to another font. It is passed over and the inherited size stays.
  if (const std::string* size = FoAttr(ANode, "font-size");
      size != nullptr && size->find('%') == std::string::npos)
    font->Size = TdxSpreadSheetODSHelper::StringToFontSize(*size);
  // The family as written; without one the font face's name, which producers make from it.
  if (const std::string* family = FoAttr(ANode, "font-family"))
    font->Name = platform::FromUtf8(*family);
  else if (const std::string* face = StyleAttr(ANode, "font-name"))
    font->Name = platform::FromUtf8(*face);
  // Family names with spaces are often written in quotes; one matching pair is removed, so
  // 'Liberation Sans' loses its marks. The check for two characters keeps a lone quote mark from
  // matching itself and making the length negative.
  if (font->Name.size() >= 2 && (font->Name.front() == u'\'' || font->Name.front() == u'"') &&
      font->Name.back() == font->Name.front())
    font->Name = font->Name.substr(1, font->Name.size() - 2);
  if (const std::string* pitch = StyleAttr(ANode, "font-pitch"))
    font->Pitch = TdxSpreadSheetODSHelper::StringToFontPitch(*pitch);
  if (const std::string* italic = FoAttr(ANode, "font-style"))
    setStyle(TFontStyle::fsItalic, *italic == "italic" || *italic == "oblique");
  // All line styles but "none" become the one underline the font has, so a wavy line turns into a
  // plain one.
  if (const std::string* underline = StyleAttr(ANode, "text-underline-style"))
    setStyle(TFontStyle::fsUnderline, *underline != "none");
  if (const std::string* strike = StyleAttr(ANode, "text-line-through-style"))
    setStyle(TFontStyle::fsStrikeOut, *strike != "none");
  if (const std::string* weight = FoAttr(ANode, "font-weight"))
    setStyle(TFontStyle::fsBold, TdxSpreadSheetODSHelper::IsBoldFontStyle(*weight));
  // As with the brush, the hash must cover the final fields, so it comes last before the font is
  // handed over.
  font->CalculateHash();
  AStyle.SetFont(FReader.AddFont(font));
}

void TdxSpreadSheetODSReaderStyles::ReadParagraphProperties(const Node& ANode,
                                                            TdxSpreadSheetCellStyleHandle& AStyle) {
  if (const std::string* align = FoAttr(ANode, "text-align"))
    AStyle.SetAlignHorz(TdxSpreadSheetODSHelper::StringToAlignHorz(*align));
  // The left margin becomes the indent in pixels, and a length that cannot be read gives an indent
  // of 0.
  if (const std::string* margin = FoAttr(ANode, "margin-left"))
    AStyle.SetAlignHorzIndent(ReadLength(*margin));
}

void TdxSpreadSheetODSReaderStyles::ReadPageLayout(const Node& ANode) {
  const std::string* name = StyleAttr(ANode, "name");
  if (name == nullptr) return;
  // The layout is held by a shared pointer, because several master pages may name the same one.
  auto layout = std::make_shared<TdxSpreadSheetODSReaderPageLayoutStyle>();
  // ReadLength gives pixels at 96 to the inch, so the result moves in steps of 1/96 inch: "2cm" is
  // 75.59 pixels, rounded to 76, which is 0.792 inches. Missing and unreadable lengths both give
  // 0.
  auto inches = [&](const std::string* AText) { return AText != nullptr ? ReadLength(*AText) / 96.0 : 0.0; };
  // The height of a header or footer, on its own element or on its properties.
  auto minHeight = [&](const char* AElement, TPrintPage::TMargin AMargin, bool& AAssigned) {
    const Node* element = ANode.FindChildNs(AElement, kStyleNamespace);
    if (element == nullptr) return;
    const std::string* height = FoAttr(*element, "min-height");
    if (height == nullptr)
      if (const Node* p = element->FindChildNs("header-footer-properties", kStyleNamespace))
        height = FoAttr(*p, "min-height");
    // The flag stays false when neither place has a height, and the options keep their own margin.
    if (height == nullptr) return;
    layout->Margins[AMargin] = inches(height);
    AAssigned = true;
  };
  minHeight("header-style", TPrintPage::mHeader, layout->HeaderMarginAssigned);
  minHeight("footer-style", TPrintPage::mFooter, layout->FooterMarginAssigned);
  if (const Node* p = ANode.FindChildNs("page-layout-properties", kStyleNamespace)) {
    const std::string* left = FoAttr(*p, "margin-left");
    const std::string* right = FoAttr(*p, "margin-right");
    const std::string* top = FoAttr(*p, "margin-top");
    const std::string* bottom = FoAttr(*p, "margin-bottom");
    // One margin is enough to set all four, and those not given become 0. A layout with only
    // "margin-top" of 1in gets 1 at the top and 0 on the other sides.
    if (left != nullptr || right != nullptr || top != nullptr || bottom != nullptr) {
      layout->MarginsAssigned = true;
      layout->Margins[TPrintPage::mLeft] = inches(left);
      layout->Margins[TPrintPage::mRight] = inches(right);
      layout->Margins[TPrintPage::mTop] = inches(top);
      layout->Margins[TPrintPage::mBottom] = inches(bottom);
    }
    // When the list is there, what it does not name is switched off explicitly. Without the list
    // both settings keep their defaults, so the file has no say in them.
    if (const std::string* print = StyleAttr(*p, "print")) {
      bool headers = false, grid = false;
      for (std::string_view word : Words(*print)) {
        headers = headers || SameAscii(word, "headers");
        grid = grid || SameAscii(word, "grid");
      }
      layout->Headers = headers ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse;
      layout->GridLines = grid ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse;
    }
    if (const std::string* first = StyleAttr(*p, "first-page-number")) {
      int64_t number = 0;
      // Unlike LeadingDigits, one character that is no digit voids the whole number: "3" gives 3,
      // "continue" and "3a" give 0. Larger numbers stop at 32767.
      for (char c : *first) {
        if (c < '0' || c > '9') {
          number = 0;
          break;
        }
        number = std::min<int64_t>(number * 10 + (c - '0'), 32767);
      }
      layout->FirstPageNumber = static_cast<uint32_t>(number);
    }
    const double width = inches(FoAttr(*p, "page-width")), height = inches(FoAttr(*p, "page-height"));
    // Both sides are needed to find the paper. A missing or unreadable one is 0 and leaves the
    // paper size unset.
    if (width > 0 && height > 0) layout->PaperSize = PaperSizeID(width, height);
    if (const std::string* scale = StyleAttr(*p, "scale-to"))
      layout->Scale = TdxSpreadSheetODSHelper::StringToPercents(*scale);
    // Taken from its own attribute and not from the page's width and height. Words other than
    // "landscape" mean portrait.
    if (const std::string* orientation = StyleAttr(*p, "print-orientation"))
      layout->PageOrientation = SameAscii(*orientation, "landscape")
                                    ? TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape
                                    : TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoPortrait;
    if (const std::string* order = StyleAttr(*p, "print-page-order"))
      layout->PageOrder = SameAscii(*order, "ltr")
                              ? TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown
                              : TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDownThenOver;
    // An attribute that is there sets both directions: "horizontal" also switches vertical
    // centring off, and "none" switches off both.
    if (const std::string* centering = StyleAttr(*p, "table-centering")) {
      const bool both = SameAscii(*centering, "both");
      layout->PageCenterHorz =
          both || SameAscii(*centering, "horizontal") ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse;
      layout->PageCenterVert =
          both || SameAscii(*centering, "vertical") ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse;
    }
  }
  // A later layout of the same name replaces this one in the map, but master pages already read
  // keep the one they hold.
  FPageLayouts[*name] = std::move(layout);
}

void TdxSpreadSheetODSReaderStyles::ReadMasterPage(const Node& ANode) {
  const std::string* name = StyleAttr(ANode, "name");
  if (name == nullptr) return;
  auto master = std::make_shared<TdxSpreadSheetODSReaderMasterPageStyle>();
  master->DisplayName = platform::FromUtf8(AttrOr(StyleAttr(ANode, "display-name")));
  // The layout is resolved now, so it must be in the map already; otherwise the pointer stays null
  // and ApplyTo sets only the header and footer.
  if (auto it = FPageLayouts.find(std::string(AttrOr(StyleAttr(ANode, "page-layout-name"))));
      it != FPageLayouts.end())
    master->PageLayout = it->second;
  // Left pages are the even ones; the plain header and footer serve every other page.
  ReadHeaderFooter(ANode.FindChildNs("header", kStyleNamespace), master->CommonHeader);
  ReadHeaderFooter(ANode.FindChildNs("footer", kStyleNamespace), master->CommonFooter);
  // The result is kept for even pages, so that a header that is missing or switched off leaves the
  // even pages of the options untouched.
  master->HasEvenPagesHeader =
      ReadHeaderFooter(ANode.FindChildNs("header-left", kStyleNamespace), master->EvenPagesHeader);
  master->HasEvenPagesFooter =
      ReadHeaderFooter(ANode.FindChildNs("footer-left", kStyleNamespace), master->EvenPagesFooter);
  FMasterPages[*name] = std::move(master);
}
